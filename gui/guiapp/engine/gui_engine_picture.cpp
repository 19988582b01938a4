// The simulated engine's picture operations: it names every channel and
// keeps no picture settings of its own.
#include <cstdio>

#include "gui_engine_sim.h"

namespace {

// The picture a channel ships with: every value at the middle level.
constexpr uint8_t kShippedImageLevel = 128;

void SetShippedImage(PictureConfig* config) {
    config->videoEffect.brightness = kShippedImageLevel;
    config->videoEffect.contrast = kShippedImageLevel;
    config->videoEffect.hue = kShippedImageLevel;
    config->videoEffect.saturation = kShippedImageLevel;
}

}  // namespace

// Writes the channel name; the OSD, detection and image values stay as the
// caller had them, but for those a record never filled leaves at 0, which
// no page offers or no recorder runs with: the OSD shows transparent and
// steady, tamper detection watches at the middle sensitivity, and a picture
// whose four values are all 0 (black) has them at the middle level.
int SimGetPictureConfig(int channel, PictureConfig* config) {
    if (!config) return 0;
    char name[sizeof config->name];
    std::snprintf(name, sizeof name, "Camera %02d", channel);
    SimCopyText(config->name, name);
    if (config->osdAttribute == 0) config->osdAttribute = 2;
    if (config->tamperSensitivity == 0) config->tamperSensitivity = 2;
    const auto& image = config->videoEffect;
    if (image.brightness == 0 && image.contrast == 0 && image.hue == 0 && image.saturation == 0)
        SetShippedImage(config);
    return 0;
}

int SimSetPictureConfig(int /*loginId*/, int /*channel*/, const PictureConfig* /*config*/) {
    return 0;
}

// The image adjust's defaults: the shipped picture.
int SimGetDefaultVideoEffect(int /*one*/, PictureConfig* config) {
    if (config) SetShippedImage(config);
    return 0;
}

int SimSetVideoEffect(int /*channel*/, const VideoEffect* /*values*/) { return 0; }
