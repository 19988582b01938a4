// Bitmaps for the drawing tests: a bitmap over a vector of exactly its rows
// (so ASan sees any access past them), filled by a function of (x, y).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gdi.h"

struct TestBitmap {
    std::vector<uint8_t> bytes;
    Bitmap bm{};

    TestBitmap(uint32_t w, uint32_t h, int bpp = 4, uint32_t pitch = 0) {
        if (pitch == 0) pitch = w * static_cast<uint32_t>(bpp);
        bytes.assign(static_cast<size_t>(pitch) * h, 0);
        bm.depth = static_cast<uint8_t>(bpp * 8);
        bm.bytesPerPixel = static_cast<uint8_t>(bpp);
        bm.w = w;
        bm.h = h;
        bm.pitch = pitch;
        bm.bits = bytes.data();
    }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;

    TestBitmap& Fill(const std::function<uint32_t(int, int)>& pixel) {
        for (uint32_t y = 0; y < bm.h; ++y)
            for (uint32_t x = 0; x < bm.w; ++x)
                SetPixelInBitmap(&bm, static_cast<int>(x), static_cast<int>(y),
                                 pixel(static_cast<int>(x), static_cast<int>(y)));
        return *this;
    }
    uint32_t At(int x, int y) const { return GetPixelInBitmap(&bm, x, y); }
};
