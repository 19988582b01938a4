// The video drivers that the graphics layer's driver list names.
#pragma once

#include "graphics.h"

// "windib": the frame buffer shown in the host window (windib.cpp).
extern const VideoBootstrap g_windibBootstrap;
