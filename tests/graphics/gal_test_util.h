// Helpers for the graphics tests: owning handles for surfaces and formats, a
// fake video device installed as the current one, and pixel access.
#pragma once

#include <memory>
#include <vector>

#include "graphics.h"
#include "graphics/gal_memory.h"
#include "graphics/pixel_access.h"
#include "graphics/pixel_vector.h"

struct SurfaceDeleter {
    void operator()(Surface* s) const { FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<Surface, SurfaceDeleter>;

struct FormatDeleter {
    void operator()(PixelFormat* f) const { FreePixelFormat(f); }
};
using FormatPtr = std::unique_ptr<PixelFormat, FormatDeleter>;

inline SurfacePtr MakeSurface(int w, int h, int depth, uint32_t r = 0, uint32_t g = 0,
                              uint32_t b = 0, uint32_t a = 0) {
    return SurfacePtr(CreateSurface(0, w, h, depth, r, g, b, a));
}

inline FormatPtr MakeFormat(int depth, uint32_t r = 0, uint32_t g = 0, uint32_t b = 0,
                            uint32_t a = 0) {
    return FormatPtr(AllocPixelFormat(depth, r, g, b, a));
}

// Runs body(masked) twice: with the 32-bit colour-keyed rows written by
// masked stores (where the processor has them), then by the vector walk of
// processors without AVX2. The masked stores are on again afterwards, also
// after a failed assertion in body.
template <typename Body>
void OnBothKeyedPaths(Body body) {
    struct Restore {
        ~Restore() { gal::g_keyedMaskedStores = true; }
    } restore;
    for (const bool masked : {true, false}) {
        gal::g_keyedMaskedStores = masked;
        body(masked);
    }
}

inline uint32_t PixelAt(const Surface* s, int x, int y) {
    return gal::ReadSurfacePixel(s, x, y);
}

inline void SetPixelAt(Surface* s, int x, int y, uint32_t v) {
    gal::WriteSurfacePixel(s, x, y, v);
}

// A video device with the slots the surface and palette code calls, made the
// current device for the lifetime of the object.
class FakeVideoDevice {
public:
    FakeVideoDevice() {
        device_.name = "fake";
        device_.SetColors = &SetColors;
        device_.FillHWRect = &FillHWRect;
        device_.driverData = this;
        saved_ = g_videoDevice;
        g_videoDevice = &device_;
    }
    ~FakeVideoDevice() {
        g_videoDevice = saved_;
        if (device_.physicalPalette) FreePalette(device_.physicalPalette);
    }
    FakeVideoDevice(const FakeVideoDevice&) = delete;
    FakeVideoDevice& operator=(const FakeVideoDevice&) = delete;

    VideoDevice* device() { return &device_; }

    int setColorsAnswer = 1;
    int setColorsCalls = 0;
    int lastFirst = -1;
    int lastCount = -1;
    int fillCalls = 0;
    SurfaceRect lastFill{};

private:
    static FakeVideoDevice* Self(VideoDevice* d) {
        return static_cast<FakeVideoDevice*>(d->driverData);
    }
    static int SetColors(VideoDevice* d, int first, int count, const RGBEntry*) {
        FakeVideoDevice* self = Self(d);
        ++self->setColorsCalls;
        self->lastFirst = first;
        self->lastCount = count;
        return self->setColorsAnswer;
    }
    static int FillHWRect(VideoDevice* d, Surface*, SurfaceRect* rect, Pixel) {
        FakeVideoDevice* self = Self(d);
        ++self->fillCalls;
        self->lastFill = *rect;
        return 7;
    }

    VideoDevice device_{};
    VideoDevice* saved_ = nullptr;
};

// Makes the next allocations of the graphics layer fail, one at a time,
// until the operation succeeds; returns how many failures were tried.
template <typename Op>
int FailEachAllocation(Op op) {
    for (int n = 0; n < 64; ++n) {
        GalFailAllocationAfter(n);
        const bool ok = op();
        GalFailAllocationAfter(-1);
        if (ok) return n;
    }
    return -1;
}
