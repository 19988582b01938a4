// Configuration family: configuration files, the window system's
// configuration, the layout database and the system resources it names.
#pragma once

#include <cstdint>

#include "common.h"

// The [menuinfo] values of one output.
struct MenuInfo {
    int32_t language;
    int32_t manufactor;
    int32_t win_number;
    int32_t x;
    int32_t y;
    int32_t win_width;
    int32_t win_height;
    int32_t background;
};

extern MenuInfo SystemInfo;    // main output
extern MenuInfo CVBS_SysInfo;  // second output
