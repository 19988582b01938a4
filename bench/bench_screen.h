// The screen DC of the drawing benchmarks, started over a 1024 x 768 x 32
// frame of its own that stands as the screen surface (no video device:
// nothing is pushed to a display).
#pragma once

#include <span>

#include "gdi.h"
#include "graphics.h"
#include "output_state.h"

class BenchScreen {
public:
    BenchScreen() {
        ResetOutputState();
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

// A memory DC of the screen's size made as callers make one (so every
// drawing call checks its handle as it would in the program), over a fresh
// state store and the screen above, clipped to `clip` (none given: the whole
// surface).
class BenchMemoryDC {
public:
    explicit BenchMemoryDC(int depth, std::span<const Rect> clip = {}) {
        ResetOutputState();  // the frame is latched for the main output
        dc_ = CreateMemDC(1024, 768, depth, 0, 0, 0, 0, 0);
        if (clip.empty()) return;
        EmptyClipRgn(&dc_->effClip);
        for (const Rect& r : clip) AddClipRect(&dc_->effClip, &r);
    }
    ~BenchMemoryDC() { DeleteMemDC(dc_); }
    BenchMemoryDC(const BenchMemoryDC&) = delete;
    BenchMemoryDC& operator=(const BenchMemoryDC&) = delete;
    DeviceContext* dc() { return dc_; }
    int bpp() const { return dc_->surface->format->bytesPerPixel; }

private:
    BenchScreen screen_;
    DeviceContext* dc_ = nullptr;
};
