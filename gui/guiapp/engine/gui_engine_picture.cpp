// The simulated engine's picture operations: it names every channel, keeps
// for the run the name each channel's record was written with, and keeps no
// other picture setting. The names are read by the GUI thread and may be by
// others (the lists a thread fills): every read and write of them is under
// g_nameLock.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "gui_engine_sim.h"

namespace {

// The channels whose names the engine keeps: the analog channels, then the
// IP channels. An empty kept name is none: the channel has its default name.
constexpr int kNamedChannels = kSimAnalogChannels + IP_CHANNEL_MAX;
constexpr size_t kNameBytes = sizeof PictureConfig::name;

std::mutex g_nameLock;
char g_keptNames[kNamedChannels][kNameBytes];

bool IsNamedChannel(int channel) { return channel >= 1 && channel <= kNamedChannels; }

// The kept name of a channel, its bytes as written; false for none.
bool ReadKeptName(int channel, char (&name)[kNameBytes]) {
    if (!IsNamedChannel(channel)) return false;
    std::lock_guard lock(g_nameLock);
    std::memcpy(name, g_keptNames[channel - 1], kNameBytes);
    return name[0] != '\0';
}

// The picture a channel ships with: every value at the middle level.
constexpr uint8_t kShippedImageLevel = 128;

void SetShippedImage(PictureConfig* config) {
    config->videoEffect.brightness = kShippedImageLevel;
    config->videoEffect.contrast = kShippedImageLevel;
    config->videoEffect.hue = kShippedImageLevel;
    config->videoEffect.saturation = kShippedImageLevel;
}

}  // namespace

void ResetSimPictureNames() {
    std::lock_guard lock(g_nameLock);
    std::memset(g_keptNames, 0, sizeof g_keptNames);
}

// Writes the channel name: the one it was written with, else "Camera %02d"
// with its number. The OSD, detection and image values stay as the caller
// had them, but for those a record never filled leaves at 0, which no page
// offers or no recorder runs with: the OSD shows transparent and steady,
// tamper detection watches at the middle sensitivity, and a picture whose
// four values are all 0 (black) has them at the middle level.
int SimGetPictureConfig(int channel, PictureConfig* config) {
    if (!config) return 0;
    char name[kNameBytes];
    if (ReadKeptName(channel, name)) {
        std::memcpy(config->name, name, kNameBytes);
    } else {
        std::snprintf(name, sizeof name, "Camera %02d", channel);
        SimCopyText(config->name, name);
    }
    if (config->osdAttribute == 0) config->osdAttribute = 2;
    if (config->tamperSensitivity == 0) config->tamperSensitivity = 2;
    const auto& image = config->videoEffect;
    if (image.brightness == 0 && image.contrast == 0 && image.hue == 0 && image.saturation == 0)
        SetShippedImage(config);
    return 0;
}

// Keeps the record's name, its 32 bytes as written (an empty one gives the
// channel its default name again); -1 for a channel the recorder lacks,
// nothing kept.
int SimSetPictureConfig(int /*loginId*/, int channel, const PictureConfig* config) {
    if (!config) return 0;
    if (!IsNamedChannel(channel)) return -1;
    std::lock_guard lock(g_nameLock);
    std::memcpy(g_keptNames[channel - 1], config->name, kNameBytes);
    return 0;
}

// The image adjust's defaults: the shipped picture.
int SimGetDefaultVideoEffect(int /*one*/, PictureConfig* config) {
    if (config) SetShippedImage(config);
    return 0;
}

int SimSetVideoEffect(int /*channel*/, const VideoEffect* /*values*/) { return 0; }
