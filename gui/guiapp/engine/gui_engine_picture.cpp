// The simulated engine's picture operations: it names every channel and
// keeps no picture settings of its own.
#include <cstdio>

#include "gui_engine_sim.h"

// Writes only the channel name; the OSD, detection and image values stay as
// the caller had them.
int SimGetPictureConfig(int channel, PictureConfig* config) {
    if (!config) return 0;
    char name[sizeof config->name];
    std::snprintf(name, sizeof name, "Camera %02d", channel);
    SimCopyText(config->name, name);
    return 0;
}

int SimSetPictureConfig(int /*loginId*/, int /*channel*/, const PictureConfig* /*config*/) {
    return 0;
}

// The engine has no image defaults of its own to give.
int SimGetDefaultVideoEffect(int /*one*/, PictureConfig* /*config*/) { return 0; }

int SimSetVideoEffect(int /*channel*/, const VideoEffect* /*values*/) { return 0; }
