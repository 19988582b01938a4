// Rectangle fills: byte order, clipping, and a guard-byte fixture showing
// that every width touches exactly its pixels at every depth.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gal_test_util.h"

namespace {

// Checks rectangle fills byte by byte against an expected image worked out from the rectangle, the
// pixel size and the fill value. Most tests first cover the whole buffer, row padding included,
// with this guard value or a known pattern, so a store outside the rectangle shows up as well as a
// missing one inside. The buffer must be reset before each fill, or the pixels of the last one
// would count as errors. The last test checks when a fill goes to the video device instead.
constexpr uint8_t kGuard = 0xA5;

// Byte i of a pixel value, least significant first.
uint8_t ValueByte(Pixel v, int i) {
    return static_cast<uint8_t>(v >> (8 * i));
}

TEST(SurfaceFill, ThreeBytePixelsLowByteFirst) {
    SurfacePtr s = MakeSurface(3, 2, 24);
    // The top byte 0xFF has no place in a three-byte pixel and must not spill into the next one.
    ASSERT_EQ(FillSurfaceRect(s.get(), nullptr, 0xFF0A0B0C), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = s->pixels + y * s->pitch + x * 3;
            EXPECT_EQ(p[0], 0x0C);
            EXPECT_EQ(p[1], 0x0B);
            EXPECT_EQ(p[2], 0x0A);
        }
    // Three pixels take 9 bytes of a 12-byte pitch, so byte 9 is the first padding byte of row 0.
    EXPECT_EQ(s->pixels[9], 0) << "row padding untouched";
}

TEST(SurfaceFill, ClippedToTheClipRectangle) {
    SurfacePtr s = MakeSurface(10, 10, 32);
    SurfaceRect clip{2, 2, 4, 4};
    SetSurfaceClipRect(s.get(), &clip);
    // Columns 7 to 9 do not meet the clip's columns 2 to 5. An empty result is still a success,
    // returning 0.
    SurfaceRect outside{7, 0, 3, 10};
    EXPECT_EQ(FillSurfaceRect(s.get(), &outside, 0xFFFFFF), 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(PixelAt(s.get(), x, y), 0u);

    SurfaceRect part{0, 0, 4, 4};
    // Only columns and rows 2 to 3 of this rectangle lie in the clip; the second fill then covers
    // them along with the rest of it.
    FillSurfaceRect(s.get(), &part, 0x010203);
    FillSurfaceRect(s.get(), nullptr, 0x111111);  // null: the whole clip rectangle
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inClip = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(PixelAt(s.get(), x, y), inClip ? 0x111111u : 0u) << x << "," << y;
        }
}

TEST(SurfaceFill, EveryWidthTouchesExactlyItsPixels) {
    // The first value has four different bytes, so a shifted pattern shows; the other two repeat
    // one byte, where a plain byte fill gives the same result.
    const Pixel values[] = {0x11223344, 0x07070707, 0};
    for (int depth : {8, 16, 24, 32}) {
        for (int width : {40, 41}) {  // 40: whole rows are one run at every depth
            SurfacePtr s = MakeSurface(width, 4, depth);
            const int bpp = s->format->bytesPerPixel;
            const size_t size = static_cast<size_t>(s->h) * s->pitch;
            for (Pixel v : values) {
                auto check = [&](int x0, int y0, int w, int h) {
                    // Painting the padding too lets the loop below judge every byte of the buffer,
                    // not only the pixels.
                    std::memset(s->pixels, kGuard, size);
                    SurfaceRect r{x0, y0, w, h};
                    FillSurfaceRect(s.get(), &r, v);
                    for (size_t i = 0; i < size; ++i) {
                        const int y = static_cast<int>(i / s->pitch);
                        const int col = static_cast<int>(i % s->pitch);
                        const bool inside = y >= y0 && y < y0 + h && col >= x0 * bpp &&
                                            col < (x0 + w) * bpp;
                        const uint8_t expected =
                            inside ? (depth == 8 ? ValueByte(v, 0) : ValueByte(v, col % bpp))
                                   : kGuard;
                        ASSERT_EQ(s->pixels[i], expected)
                            << "depth " << depth << " width " << width << " rect " << x0 << ","
                            << y0 << " " << w << "x" << h << " byte " << i;
                    }
                };
                // Starts 0 to 3 reach each byte alignment within a 32-bit word at depths 8 and 24,
                // and widths up to 17 cover runs shorter and longer than several words. Rows 0 and
                // 3 are left out of the rectangle, to catch a fill that takes a row too many.
                for (int x0 = 0; x0 < 4; ++x0)
                    for (int w = 1; w <= 17; ++w) check(x0, 1, w, 2);
                check(0, 0, width, 4);
            }
        }
    }
}

// Runs of a few kilobytes and more take another store path, which starts
// at an aligned address inside the run and ends with an overlapping word:
// the pattern must keep its phase from any start and stop at the last pixel.
TEST(SurfaceFill, LongRunsKeepThePatternFromAnyStartToTheLastPixel) {
    const struct {
        int depth;
        Pixel value;
    } cases[] = {{16, 0x1234}, {32, 0x11223344}};
    for (const auto& c : cases) {
        SurfacePtr s = MakeSurface(1100, 3, c.depth);
        const int bpp = s->format->bytesPerPixel;
        const size_t size = static_cast<size_t>(s->h) * s->pitch;
        // The shortest run, 1029 pixels, is 2058 bytes at 16 bits. The odd starts put it at byte
        // offsets such as 2, 6 and 10, which are not multiples of 4.
        const SurfaceRect rects[] = {{0, 0, 1100, 3}, {1, 1, 1030, 1}, {3, 0, 1097, 2},
                                     {5, 1, 1061, 2}, {7, 2, 1093, 1}, {13, 0, 1029, 3}};
        for (const SurfaceRect& r : rects) {
            std::memset(s->pixels, kGuard, size);
            FillSurfaceRect(s.get(), &r, c.value);
            int wrong = 0;
            for (size_t i = 0; i < size; ++i) {
                const int y = static_cast<int>(i / s->pitch);
                const int col = static_cast<int>(i % s->pitch);
                const bool inside =
                    y >= r.y && y < r.y + r.h && col >= r.x * bpp && col < (r.x + r.w) * bpp;
                // Mismatches are counted, so a bad fill gives one message for its rectangle and
                // the remaining rectangles still run.
                wrong += s->pixels[i] != (inside ? ValueByte(c.value, col % bpp) : kGuard);
            }
            EXPECT_EQ(wrong, 0) << "depth " << c.depth << " rect " << r.x << "," << r.y << " "
                                << r.w << "x" << r.h;
        }
    }
}

TEST(SurfaceFill, PackedDepthsFillOnlyTheirBits) {
    struct Case {
        int depth;
        Pixel value;
    } cases[] = {{1, 1}, {1, 0}, {4, 0xB}, {4, 0x3F}};
    for (const Case& c : cases) {
        SurfacePtr s = MakeSurface(40, 3, c.depth);
        const size_t size = static_cast<size_t>(s->h) * s->pitch;
        std::vector<uint8_t> before(size);
        // A varied background is needed here because several pixels share a byte: a fill that
        // spoils a neighbour's bits would be missed on some uniform backgrounds.
        for (size_t i = 0; i < size; ++i) before[i] = static_cast<uint8_t>(i * 37 + 11);
        for (int x0 = 0; x0 < 10; ++x0) {
            for (int w = 1; w <= 17; ++w) {
                std::memcpy(s->pixels, before.data(), size);
                SurfaceRect r{x0, 1, w, 1};
                FillSurfaceRect(s.get(), &r, c.value);
                // Bits above the depth are dropped: at depth 4 the value 0x3F must be stored as
                // 0xF, without leaking into the pixel beside it.
                const uint32_t expected = c.value & ((1u << c.depth) - 1);
                for (int y = 0; y < 3; ++y) {
                    const uint8_t* row = s->pixels + y * s->pitch;
                    const uint8_t* old = before.data() + y * s->pitch;
                    for (int x = 0; x < 40; ++x) {
                        const bool inside = y == 1 && x >= x0 && x < x0 + w;
                        ASSERT_EQ(gal::LoadPackedPixel(row, x, c.depth),
                                  inside ? expected : gal::LoadPackedPixel(old, x, c.depth))
                            << "depth " << c.depth << " rect " << x0 << "+" << w << " x " << x;
                    }
                    // The row's padding bytes stay as they were.
                    const size_t used = static_cast<size_t>((40 * c.depth + 7) / 8);
                    // At depth 1 the 40 pixels use 5 of 8 bytes, so bytes 5 to 7 are compared; at
                    // depth 4 they use 20 bytes, the full pitch, and nothing is left to check.
                    for (size_t i = used; i < s->pitch; ++i) ASSERT_EQ(row[i], old[i]);
                }
            }
        }
    }
}

TEST(SurfaceFill, HardwareSurfacesAskTheDevice) {
    FakeVideoDevice device;
    SurfacePtr s = MakeSurface(8, 8, 32);
    s->flags |= SURFACE_HARDWARE;
    // Clipped to the 8x8 surface this becomes x 0, y 3, 3 wide and 5 high. Pixel (2, 7) is its
    // last corner, and the device must be handed the clipped numbers.
    SurfaceRect r{-2, 3, 5, 100};
    // Without the capability the pixels are filled here.
    EXPECT_EQ(FillSurfaceRect(s.get(), &r, 1), 0);
    EXPECT_EQ(device.fillCalls, 0);
    EXPECT_EQ(PixelAt(s.get(), 2, 7), 1u);

    device.device()->caps.flags = CAP_HW_FILL;
    // The 7 is the device's result handed back to the caller; the software fill above returned 0.
    EXPECT_EQ(FillSurfaceRect(s.get(), &r, 2), 7);
    EXPECT_EQ(device.fillCalls, 1);
    EXPECT_EQ(device.lastFill.x, 0);
    EXPECT_EQ(device.lastFill.y, 3);
    EXPECT_EQ(device.lastFill.w, 3);
    EXPECT_EQ(device.lastFill.h, 5);
    // The flag goes before s is released, so that the release sees an ordinary memory surface.
    s->flags &= ~SURFACE_HARDWARE;
}

}  // namespace
