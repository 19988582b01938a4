// A differential harness for blitters: runs a blitter directly on random
// rectangles (widths, heights, row skips and byte alignments of both rows)
// and compares every byte of the destination buffer, the bytes between and
// around the rows included, with a per-pixel rule written out here from the
// channel arithmetic alone.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "graphics.h"
#include "graphics/blit.h"

namespace blittest {

// The rules from the masks alone: a channel unpacks to
// ((p & mask) >> shift) << (8 - width) and packs back the other way.
inline uint32_t Unpack(uint32_t p, uint32_t mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    return ((p & mask) >> shift) << (8 - width);
}

inline uint32_t Pack(uint32_t v, uint32_t mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    return (v >> (8 - width)) << shift;
}

// d + floor((s - d) * a / 256), written with a floor division.
inline uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) {
    const int num = (static_cast<int>(s) - static_cast<int>(d)) * static_cast<int>(a);
    const int q = num >= 0 ? num / 256 : -((-num + 255) / 256);
    return static_cast<uint32_t>(static_cast<int>(d) + q);
}

inline uint32_t Cube(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xE0) | ((g & 0xE0) >> 3) | ((b & 0xC0) >> 6);
}

inline uint32_t LoadBytes(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

inline void StoreBytes(uint8_t* p, int n, uint32_t v) {
    for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

struct Differential {
    const PixelFormat* src;
    const PixelFormat* dst;
    Blitter blitter;
    // New destination value from the source value and the old destination
    // value (return the old one for a skipped pixel).
    std::function<uint32_t(uint32_t s, uint32_t d)> rule;
    // Source pixel values to try; random bits when empty.
    std::function<uint32_t(std::mt19937&)> pixel;
    const uint8_t* table = nullptr;
    int trials = 300;
};

inline void Run(const Differential& t, uint32_t seed = 1) {
    std::mt19937 rng(seed);
    const int sb = t.src->bytesPerPixel;
    const int db = t.dst->bytesPerPixel;
    const uint32_t srcBits = sb == 4 ? 0xFFFFFFFF : (1u << (8 * sb)) - 1;
    for (int trial = 0; trial < t.trials; ++trial) {
        // Widths around the multiples of 8 and 16 that unrolled and vector
        // loops care about, and every alignment of both rows.
        const int w = trial < 40 ? 1 + trial : 1 + static_cast<int>(rng() % 100);
        const int h = 1 + static_cast<int>(rng() % 3);
        const int srcAlign = static_cast<int>(rng() % 4);
        const int dstAlign = static_cast<int>(rng() % 4);
        const int srcSkip = static_cast<int>(rng() % 9);
        const int dstSkip = static_cast<int>(rng() % 9);
        const size_t srcRow = static_cast<size_t>(w) * sb + srcSkip;
        const size_t dstRow = static_cast<size_t>(w) * db + dstSkip;
        std::vector<uint8_t> src(srcAlign + srcRow * h + 8);
        std::vector<uint8_t> dst(dstAlign + dstRow * h + 8);
        for (auto& b : src) b = static_cast<uint8_t>(rng());
        for (auto& b : dst) b = static_cast<uint8_t>(rng());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t v = t.pixel ? t.pixel(rng) : rng();
                StoreBytes(&src[srcAlign + y * srcRow + x * sb], sb, v & srcBits);
            }
        std::vector<uint8_t> expected = dst;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t s = LoadBytes(&src[srcAlign + y * srcRow + x * sb], sb);
                uint8_t* d = &expected[dstAlign + y * dstRow + x * db];
                StoreBytes(d, db, t.rule(s, LoadBytes(d, db)));
            }
        BlitInfo info{};
        info.srcPixels = src.data() + srcAlign;
        info.srcWidth = w;
        info.srcHeight = h;
        info.srcSkip = srcSkip;
        info.dstPixels = dst.data() + dstAlign;
        info.dstWidth = w;
        info.dstHeight = h;
        info.dstSkip = dstSkip;
        info.srcFormat = const_cast<PixelFormat*>(t.src);
        info.table = const_cast<uint8_t*>(t.table);
        info.dstFormat = const_cast<PixelFormat*>(t.dst);
        t.blitter(&info);
        for (size_t i = 0; i < dst.size(); ++i) {
            if (dst[i] != expected[i]) {
                const long at = static_cast<long>(i) - dstAlign;
                ADD_FAILURE() << "w " << w << " h " << h << " alignments " << srcAlign << "/"
                              << dstAlign << " skips " << srcSkip << "/" << dstSkip
                              << ": byte " << at << " (row " << at / static_cast<long>(dstRow)
                              << ", byte " << at % static_cast<long>(dstRow) << ") is 0x"
                              << std::hex << int{dst[i]} << ", want 0x" << int{expected[i]};
                return;
            }
        }
    }
}

}  // namespace blittest
