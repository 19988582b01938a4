// A counting fake video driver for the graphics layer's tests: installed as
// the only entry of the driver list (under the name "windib", so InitGAL
// opens it), it records what the graphics layer asks of it and answers as
// the test sets it up.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "graphics.h"
#include "graphics/gal_memory.h"

struct FakeDriver {
    // How it answers.
    int initResult = 0;
    int bitsPerPixel = 32;
    uint32_t rMask = 0xFF0000, gMask = 0x00FF00, bMask = 0x0000FF;
    bool createFails = false;
    bool setModeFails = false;
    int setModeShrink = 0;  // the mode comes out this much smaller
    int32_t anySize = 0;
    // The list-modes answer for a depth; every size at every depth by default.
    std::function<SurfaceRect**(int bitsPerPixel)> modes;

    // What it was asked.
    int creates = 0, inits = 0, setModes = 0, shutdowns = 0, destroys = 0;
    int setColorsCalls = 0, setColorsFirst = -1, setColorsCount = -1;
    std::vector<int> askedDepths;
    int lastModeDepth = 0;
    uint32_t lastModeFlags = 0;
    std::vector<SurfaceRect> pushed;
    int updateCalls = 0;
};

inline FakeDriver* g_fake = nullptr;

namespace fake_driver {

inline int Available() { return 1; }

inline int Init(VideoDevice*, PixelFormat* format) {
    ++g_fake->inits;
    format->bitsPerPixel = static_cast<uint8_t>(g_fake->bitsPerPixel);
    format->rMask = g_fake->rMask;
    format->gMask = g_fake->gMask;
    format->bMask = g_fake->bMask;
    return g_fake->initResult;
}

inline SurfaceRect** ListModes(VideoDevice*, PixelFormat* format, uint32_t) {
    g_fake->askedDepths.push_back(format->bitsPerPixel);
    return g_fake->modes ? g_fake->modes(format->bitsPerPixel) : VIDEO_MODES_ANY;
}

inline void UpdateRects(VideoDevice*, int count, SurfaceRect* rects) {
    ++g_fake->updateCalls;
    g_fake->pushed.insert(g_fake->pushed.end(), rects, rects + count);
}

inline Surface* SetMode(VideoDevice* device, Surface* surface, int w, int h, int depth,
                        uint32_t flags) {
    ++g_fake->setModes;
    g_fake->lastModeDepth = depth;
    g_fake->lastModeFlags = flags;
    if (g_fake->setModeFails) return nullptr;
    w -= g_fake->setModeShrink;
    h -= g_fake->setModeShrink;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    const uint32_t pitch = static_cast<uint32_t>(w) * surface->format->bytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(GalMalloc(static_cast<size_t>(pitch) * h));
    if (!pixels) return nullptr;
    std::memset(pixels, 0xAA, static_cast<size_t>(pitch) * h);  // not yet cleared
    GalFree(surface->pixels);
    surface->flags = 0;
    surface->pixels = pixels;
    surface->w = w;
    surface->h = h;
    surface->pitch = pitch;
    device->UpdateRects = UpdateRects;
    return surface;
}

inline int SetColors(VideoDevice*, int first, int count, const RGBEntry*) {
    ++g_fake->setColorsCalls;
    g_fake->setColorsFirst = first;
    g_fake->setColorsCount = count;
    return 1;
}

inline void Shutdown(VideoDevice*) { ++g_fake->shutdowns; }

inline void Destroy(VideoDevice* device) {
    ++g_fake->destroys;
    GalFree(device);
}

inline VideoDevice* Create(int) {
    ++g_fake->creates;
    if (g_fake->createFails) return nullptr;
    auto* device = GalNew<VideoDevice>();
    device->Init = Init;
    device->ListModes = ListModes;
    device->SetMode = SetMode;
    device->SetColors = SetColors;
    device->Shutdown = Shutdown;
    device->Destroy = Destroy;
    device->anySize = g_fake->anySize;
    return device;
}

inline const VideoBootstrap kBootstrap = {"windib", "counting fake", Available, Create};

}  // namespace fake_driver

// Makes the fake the only driver for the test's lifetime; the device it
// leaves current is quit at the end.
class FakeDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_videoBootstraps;
        g_videoBootstraps = list_;
        g_fake = &fake_;
    }
    void TearDown() override {
        QuitVideo();
        g_videoBootstraps = saved_;
        g_fake = nullptr;
    }

    FakeDriver fake_;

private:
    const VideoBootstrap* const list_[2] = {&fake_driver::kBootstrap, nullptr};
    const VideoBootstrap* const* saved_ = nullptr;
};
