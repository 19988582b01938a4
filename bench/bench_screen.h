// The screen DC of the drawing benchmarks, started over a 1024 x 768 x 32
// frame of its own that stands as the screen surface (no video device:
// nothing is pushed to a display).
#pragma once

#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"

class BenchScreen {
public:
    BenchScreen() {
        ResetStateStore();
        surface_ = CreateSurface(0, 1024, 768, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        g_screenSurface = surface_;
        InitGDI(surface_);
    }
    ~BenchScreen() {
        TerminateGDI();
        g_screenSurface = nullptr;
        FreeSurface(surface_);
    }
    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;

private:
    Surface* surface_ = nullptr;
};
