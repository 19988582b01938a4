// The screen DC of the drawing benchmarks, started over a 1024 x 768 x 32
// frame of its own that stands as the screen surface (no video device:
// nothing is pushed to a display).
#pragma once

#include <span>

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

// A DC over a memory surface of the screen's size with the clip-rectangle
// heap of its own, over a fresh state store, clipped to `clip` (none given: the whole surface), its
// handlers chosen and its frame latched as the drawing bracket would.
class BenchMemoryDC {
public:
    explicit BenchMemoryDC(int depth, std::span<const Rect> clip = {}) {
        ResetStateStore();  // the frame is latched for the main output
        InitBlockDataHeap(&g_clipRectHeap, sizeof(ClipRect), 128);
        surface_ = CreateSurface(0, 1024, 768, depth, 0, 0, 0, 0);
        dc_.category = DC_CATEGORY;
        dc_.type = DC_TYPE_MEMORY;
        dc_.surface = surface_;
        dc_.step = 1;
        dc_.devRect = {0, 0, 1024, 768};
        InitClipRgn(&dc_.effClip, &g_clipRectHeap);
        InitClipRgn(&dc_.localClip, &g_clipRectHeap);
        if (clip.empty()) SetClipRgn(&dc_.effClip, &dc_.devRect);
        for (const Rect& r : clip) AddClipRect(&dc_.effClip, &r);
        SelectDCHandlers(&dc_);
        LatchDCFrame(&dc_);
    }
    ~BenchMemoryDC() {
        EmptyClipRgn(&dc_.effClip);
        FreeSurface(surface_);
        DestroyBlockDataHeap(&g_clipRectHeap);
    }
    BenchMemoryDC(const BenchMemoryDC&) = delete;
    BenchMemoryDC& operator=(const BenchMemoryDC&) = delete;
    DeviceContext* dc() { return &dc_; }
    int bpp() const { return surface_->format->bytesPerPixel; }

private:
    Surface* surface_ = nullptr;
    DeviceContext dc_{};
};
