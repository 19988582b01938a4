// The current video device and its screen, which the graphics layer's start
// sets; until that start is built nothing opens a device and both stay null.
// video.cpp replaces this file.
#include "graphics.h"

VideoDevice* g_videoDevice = nullptr;
Surface* g_screenSurface = nullptr;
