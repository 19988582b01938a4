// The simulated engine's picture operations: it names every channel and
// keeps no picture settings of its own.
#include <cstdio>

#include "gui_engine_sim.h"

// Writes the channel name; the OSD, detection and image values stay as the
// caller had them, but for the two a record never filled leaves at 0, which
// no page offers: the OSD shows transparent and steady, and tamper detection
// watches at the middle sensitivity.
int SimGetPictureConfig(int channel, PictureConfig* config) {
    if (!config) return 0;
    char name[sizeof config->name];
    std::snprintf(name, sizeof name, "Camera %02d", channel);
    SimCopyText(config->name, name);
    if (config->osdAttribute == 0) config->osdAttribute = 2;
    if (config->tamperSensitivity == 0) config->tamperSensitivity = 2;
    return 0;
}

int SimSetPictureConfig(int /*loginId*/, int /*channel*/, const PictureConfig* /*config*/) {
    return 0;
}

// The engine has no image defaults of its own to give.
int SimGetDefaultVideoEffect(int /*one*/, PictureConfig* /*config*/) { return 0; }

int SimSetVideoEffect(int /*channel*/, const VideoEffect* /*values*/) { return 0; }
