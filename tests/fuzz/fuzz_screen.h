// The screen the drawing fuzz targets draw on: a 320 x 240 x 32 frame that
// stands as the screen surface (cursors are made in its format and only over
// it), with the screen DC over it, made on the first input and kept for the
// run.
#pragma once

#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"

namespace fuzz {

inline void StartScreen() {
    static bool started = false;
    if (started) return;
    started = true;
    ResetStateStore();
    Surface* frame = CreateSurface(0, 320, 240, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (!frame) __builtin_trap();
    g_screenSurface = frame;
    if (!InitGDI(frame)) __builtin_trap();
}

}  // namespace fuzz
