// Helpers for the tests of run-length-encoded surfaces: expected blocks
// written record by record, access to an encoded surface's block, and
// random sprites with long transparent and stored runs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "gal_test_util.h"

namespace rletest {

// An expected block, built in the order the encoder writes it.
class Bytes {
public:
    Bytes& Count1(uint32_t n) {
        b_.push_back(static_cast<uint8_t>(n));
        return *this;
    }
    Bytes& Count2(uint32_t n) {
        b_.push_back(static_cast<uint8_t>(n));
        b_.push_back(static_cast<uint8_t>(n >> 8));
        return *this;
    }
    Bytes& Rec1(uint32_t skip, uint32_t copy) { return Count1(skip).Count1(copy); }
    Bytes& Rec2(uint32_t skip, uint32_t copy) { return Count2(skip).Count2(copy); }
    Bytes& Pixel(uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& Pixels(uint32_t v, int bytes, int n) {
        for (int i = 0; i < n; ++i) Pixel(v, bytes);
        return *this;
    }
    Bytes& Zeros(int n) {
        b_.insert(b_.end(), static_cast<size_t>(n), 0);
        return *this;
    }
    // The per-pixel-alpha header of a destination format.
    Bytes& Header(const PixelFormat* d) {
        const uint8_t head[8] = {d->bytesPerPixel, d->rLoss,  d->gLoss,  d->bLoss,
                                 d->rShift,        d->gShift, d->bShift, d->aShift};
        b_.insert(b_.end(), head, head + 8);
        return Pixel(d->rMask, 4).Pixel(d->gMask, 4).Pixel(d->bMask, 4).Pixel(d->aMask, 4);
    }
    const std::vector<uint8_t>& bytes() const { return b_; }

private:
    std::vector<uint8_t> b_;
};

inline const uint8_t* BlockOf(const Surface* s) {
    return static_cast<const uint8_t*>(s->map->record->aux);
}

// The first differing byte of the encoded block, or none.
inline ::testing::AssertionResult BlockIs(const Surface* s, const Bytes& expected) {
    if (!(s->flags & SURFACE_RLE_ACTIVE))
        return ::testing::AssertionFailure() << "the surface is not encoded";
    const uint8_t* block = BlockOf(s);
    if (!block) return ::testing::AssertionFailure() << "no block";
    const auto& want = expected.bytes();
    for (size_t i = 0; i < want.size(); ++i)
        if (block[i] != want[i])
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int{block[i]} << ", want " << int{want[i]};
    return ::testing::AssertionSuccess();
}

// Fills every pixel with value(x, y).
template <typename Value>
void Paint(Surface* s, Value value) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) SetPixelAt(s, x, y, value(x, y));
}

// A sprite of runs: alternating transparent and stored runs whose lengths
// reach past the 255-pixel records, a blank line now and then, and blank
// lines at the bottom. stored(rng) gives a stored pixel value.
template <typename Stored>
void PaintRuns(Surface* s, std::mt19937& rng, uint32_t transparent, Stored stored) {
    const int blankBottom = static_cast<int>(rng() % 3);
    for (int y = 0; y < s->h; ++y) {
        const bool blank = y >= s->h - blankBottom || rng() % 7 == 0;
        int x = 0;
        bool on = rng() % 2;
        while (x < s->w) {
            const int len = 1 + static_cast<int>(rng() % 4 == 0 ? rng() % 400 : rng() % 6);
            for (int i = 0; i < len && x < s->w; ++i, ++x)
                SetPixelAt(s, x, y, on && !blank ? stored(rng) : transparent);
            on = !on;
        }
    }
}

}  // namespace rletest
