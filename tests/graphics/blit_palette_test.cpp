// Blitters of palettized (8-bit) and 1-bit sources: table lookups into every
// destination size, keys, blends of the palette colours, the bit order and
// row steps of 1-bit rows, and short palettes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "blit_test_util.h"
#include "gal_test_util.h"

namespace {

using blittest::Blend;
using blittest::Pack;
using blittest::Unpack;

// An 8-bit source whose colour i is (i, 255 - i, i * 3).
SurfacePtr RampSource(int w, int h) {
    SurfacePtr s = MakeSurface(w, h, 8);
    // Green falls while red rises, so a lookup that is off by one entry or swaps channels gives
    // another colour. Blue wraps at 256: entry 100 is (100, 155, 44).
    for (int i = 0; i < 256; ++i)
        s->format->palette->colors[i] = RGBEntry{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0};
    return s;
}

// The expected pixel is worked out from the source index with MapRGBToPixel, so the table lookup
// is checked against the mapping of single colours. Where a depth appears twice, the second entry
// sets its own masks, which shows that the table follows the format and not just the depth.
TEST(IndexedBlit, TableIntoEveryDestinationSize) {
    struct Case {
        int depth;
        uint32_t r, g, b, a;
    } cases[] = {{16, 0, 0, 0, 0}, {15, 0, 0, 0, 0},
                 {24, 0, 0, 0, 0}, {24, 0xFF, 0xFF00, 0xFF0000, 0},
                 {32, 0, 0, 0, 0}, {32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF}};
    // A constant seed gives the same indices on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        for (bool keyed : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.depth << " bits r " << std::hex << c.r << (keyed ? " keyed" : ""));
            // Both surfaces are made anew for each pass, so a key set in one pass does not reach
            // the next. Width 37 is odd, which leaves a remainder after any loop that handles 2, 4
            // or 8 pixels at a time.
            SurfacePtr src = RampSource(37, 3);
            SurfacePtr dst = MakeSurface(37, 3, c.depth, c.r, c.g, c.b, c.a);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 37; ++x) {
                    SetPixelAt(src.get(), x, y, rng() & 0xFF);
                    // The background has no zero bytes, so a skipped pixel cannot be mistaken for
                    // one written as black.
                    SetPixelAt(dst.get(), x, y, 0x5A5A5A);
                }
            // Random indices need not include 77. Placing one by hand gives the keyed pass at
            // least one pixel to skip.
            SetPixelAt(src.get(), 4, 1, 77);
            if (keyed) SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 77);
            ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 37; ++x) {
                    const uint32_t i = PixelAt(src.get(), x, y);
                    uint32_t want =
                        MapRGBToPixel(dst->format, uint8_t(i), uint8_t(255 - i), uint8_t(i * 3));
                    // A skipped pixel keeps the background, cut to what the destination can hold:
                    // 0x5A5A for the 15- and 16-bit surfaces, 0x5A5A5A for the others.
                    if (keyed && i == 77)
                        want = 0x5A5A5A & (c.depth == 16 || c.depth == 15 ? 0xFFFF : 0xFFFFFF);
                    // Without an alpha mask the top byte of a written 32-bit pixel is expected to
                    // be 0, whatever MapRGBToPixel puts there. With a mask the mapped value is
                    // compared whole.
                    if (c.depth == 32 && !(keyed && i == 77) && !c.a) want &= 0xFFFFFF;
                    ASSERT_EQ(PixelAt(dst.get(), x, y), want) << x << "," << y << " index " << i;
                }
        }
    }
}

TEST(IndexedBlit, EightBitDestinations) {
    SurfacePtr src = RampSource(4, 1);
    SurfacePtr dst = MakeSurface(4, 1, 8);
    // Source colour i now sits at destination entry 255 - i, so index 60 has to become 195. A
    // plain copy of the indices would leave 60 and fail.
    for (int i = 0; i < 256; ++i)
        dst->format->palette->colors[i] = src->format->palette->colors[255 - i];
    for (int x = 0; x < 4; ++x) SetPixelAt(src.get(), x, 0, x * 60);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    // The blit leaves its choice in the source's map, so the test can check which path ran as well
    // as the pixels it wrote.
    EXPECT_EQ(src->map->record->blitter, BlitIndexedTo8);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(dst.get(), x, 0), 255u - x * 60);

    // Compatible palettes: indices copy unchanged (rows), and keyed blits
    // write the index itself.
    SurfacePtr same = RampSource(4, 1);
    // The same source now goes to a destination with other colours. The choice made for the
    // reversed palette must not be reused, or the indices would come out reversed.
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, same.get(), nullptr), 0);
    EXPECT_EQ(src->map->record->blitter, CopyRowsBlit);
    // Index 60 is at x = 1. That pixel must keep the 9 stored there next, while x = 2 still
    // receives its index 120.
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 60);
    SetPixelAt(same.get(), 1, 0, 9);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, same.get(), nullptr), 0);
    EXPECT_EQ(src->map->record->blitter, BlitIndexedTo8Key);
    EXPECT_EQ(src->map->table, nullptr);
    EXPECT_EQ(PixelAt(same.get(), 1, 0), 9u);
    EXPECT_EQ(PixelAt(same.get(), 2, 0), 120u);
}

TEST(IndexedBlit, KeyAbove255NeverMatches) {
    SurfacePtr src = RampSource(2, 1);
    SurfacePtr dst = MakeSurface(2, 1, 32);
    SetPixelAt(src.get(), 0, 0, 0);
    SetPixelAt(src.get(), 1, 0, 0xFF);
    // The low byte of 0x1FF equals the second pixel's index 0xFF. A blitter that cut the key to
    // eight bits would skip that pixel and leave the destination as it was.
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 0x1FF);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 0x00FF00u);
    // Entry 255 is (255, 0, 253), since 765 wraps to 253, which is 0xFD.
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0xFF00FDu);
}

TEST(IndexedBlit, ShortPaletteReadsBlackPastItsEnd) {
    SurfacePtr src = MakeSurface(3, 1, 8);
    // The palette shrinks to two entries while the pixels can still hold any byte, so indices 200
    // and 255 lie past its end.
    ASSERT_EQ(SetPaletteSize(src->format->palette, 2), 1);
    src->format->palette->colors[1] = RGBEntry{255, 255, 255, 0};
    SetPixelAt(src.get(), 0, 0, 1);
    SetPixelAt(src.get(), 1, 0, 200);
    SetPixelAt(src.get(), 2, 0, 255);
    SurfacePtr dst = MakeSurface(3, 1, 32);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0u);
    EXPECT_EQ(PixelAt(dst.get(), 2, 0), 0u);
    // Blended as well.
    SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 128);
    // Black at alpha 128 over 254 gives 254 + floor(-254 * 128 / 256) = 127, or 0x7F. The bright
    // background proves that the missing entry is blended as black and that the pixel is not
    // skipped.
    SetPixelAt(dst.get(), 2, 0, 0xFEFEFE);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(PixelAt(dst.get(), 2, 0), 0x7F7F7Fu);
}

TEST(IndexedBlit, StatedBlends) {
    // Palette colour (255, 0, 0) with alpha 128 over 0x000000FF.
    for (int depth : {8, 1}) {
        SCOPED_TRACE(depth);
        SurfacePtr src = MakeSurface(1, 1, depth);
        // The single pixel holds index 1, which both depths can store, so the 8-bit and the 1-bit
        // paths have to give the same results.
        src->format->palette->colors[1] = RGBEntry{255, 0, 0, 0};
        SetPixelAt(src.get(), 0, 0, 1);
        SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 128);
        SurfacePtr xrgb = MakeSurface(1, 1, 32);
        SetPixelAt(xrgb.get(), 0, 0, 0xFF);
        ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, xrgb.get(), nullptr), 0);
        // Red is floor(255 * 128 / 256) = 127. Blue is 255 + floor(-127.5) = 255 - 128 = 127.
        // Rounding toward zero would leave blue at 128.
        EXPECT_EQ(PixelAt(xrgb.get(), 0, 0), 0x007F007Fu);
        SurfacePtr argb = MakeSurface(1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        SetPixelAt(argb.get(), 0, 0, 0xFF0000FF);
        ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, argb.get(), nullptr), 0);
        EXPECT_EQ(PixelAt(argb.get(), 0, 0), 0x007F007Fu) << "alpha bits cleared";

        // Alpha 0 keeps the colours and still clears the alpha bits; alpha 1
        // lowers a channel above the source by one and keeps one below it.
        src->format->palette->colors[1] = RGBEntry{100, 100, 100, 0};
        SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 0);
        SetPixelAt(argb.get(), 0, 0, 0xFF3264C8);
        ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, argb.get(), nullptr), 0);
        EXPECT_EQ(PixelAt(argb.get(), 0, 0), 0x003264C8u);
        SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 1);
        // The blit before this one cleared the alpha byte. Setting it again lets the next check
        // show that alpha 1 clears it too.
        SetPixelAt(argb.get(), 0, 0, 0xFF3264C8);
        ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, argb.get(), nullptr), 0);
        // Blue 200 becomes 200 + floor(-100 / 256) = 199, or 0xC7. Red 50 gains floor(50 / 256) =
        // 0 and green 100 equals the source, so both stay.
        EXPECT_EQ(PixelAt(argb.get(), 0, 0), 0x003264C7u);
    }
}

// This runs the blitters directly through the harness, with no surfaces and no blit map, so the
// row skips, alignments and bytes around the rows are checked as well.
TEST(IndexedBlitDifferential, BlendsIntoPackedDestinations) {
    FormatPtr src = MakeFormat(8);
    std::mt19937 rng(11);
    for (int i = 0; i < 256; ++i)
        src->palette->colors[i] = RGBEntry{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0};
    struct Fmt {
        int depth;
        uint32_t r, g, b, a;
    } formats[] = {{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                   {16, 0xF800, 0x7E0, 0x1F, 0},
                   {16, 0xF00, 0xF0, 0xF, 0xF000},
                   {24, 0xFF, 0xFF00, 0xFF0000, 0}};
    for (const Fmt& f : formats) {
        for (bool keyed : {false, true}) {
            for (int alpha : {0, 1, 77, 128, 255}) {
                SCOPED_TRACE(testing::Message()
                             << f.depth << " bits alpha " << alpha << (keyed ? " keyed" : ""));
                FormatPtr dst = MakeFormat(f.depth, f.r, f.g, f.b, f.a);
                // The blitters get their alpha and key from the source format, so writing these
                // fields is enough here. Alpha 255 goes through the blend formula too: 255 over 0
                // gives 254, not 255.
                src->alpha = static_cast<uint8_t>(alpha);
                src->colorKey = 0x42;
                const Palette* pal = src->palette;
                // About a quarter of the source pixels are forced to the key, which random bytes
                // would hit once in 256. Of the 60 trials, the first 40 take widths 1 to 40 and
                // the rest random widths up to 100.
                blittest::Run({src.get(), dst.get(),
                               keyed ? BlitIndexedToPackedAlphaKey : BlitIndexedToPackedAlpha,
                               [&](uint32_t s, uint32_t d) {
                                   // A key match returns the old pixel whole, with its alpha bits.
                                   // A blended pixel is packed from three colour channels, so its
                                   // alpha bits come out 0.
                                   if (keyed && s == 0x42) return d;
                                   const RGBEntry c = pal->colors[s];
                                   const uint32_t r = Blend(Unpack(d, f.r), c.r, alpha);
                                   const uint32_t g = Blend(Unpack(d, f.g), c.g, alpha);
                                   const uint32_t b = Blend(Unpack(d, f.b), c.b, alpha);
                                   return Pack(r, f.r) | Pack(g, f.g) | Pack(b, f.b);
                               },
                               [](std::mt19937& r) { return r() % 4 ? r() : 0x42u; }, nullptr, 60});
            }
        }
    }
}

// ---------------------------------------------------------------------------
// 1-bit sources
// ---------------------------------------------------------------------------

TEST(MonoBlit, RowsOfTenPixels) {
    // Pitch 4: each row reads the top bits of its own bytes.
    SurfacePtr src = MakeSurface(10, 3, 1);
    // These replace the default 1-bit colours, where 0 is white and 1 is black, so here a set bit
    // shows as white.
    src->format->palette->colors[0] = RGBEntry{0, 0, 0, 0};
    src->format->palette->colors[1] = RGBEntry{255, 255, 255, 0};
    // Ten bits of each row are pixels. In row 0 set bits follow them and in rows 1 and 2 clear
    // bits do, so a row step that ran on into the leftover bits would shift the rows below.
    const uint8_t rows[3][4] = {{0b10110011, 0b01111111, 0xFF, 0xFF},
                                {0b01001100, 0b10000000, 0x00, 0x00},
                                {0xFF, 0b11000000, 0x00, 0x00}};
    // Raw bytes are copied so that the test states the bit order itself. Going through SetPixelAt
    // would use the library's own order for the input.
    for (int y = 0; y < 3; ++y) std::memcpy(src->pixels + y * src->pitch, rows[y], 4);
    for (bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed" : "plain");
        // The destination is two columns wider than the source, and its background is neither
        // black nor white. Columns 10 and 11 must keep it, which shows a blit that writes whole
        // groups of eight.
        SurfacePtr dst = MakeSurface(12, 3, 32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 12; ++x) SetPixelAt(dst.get(), x, y, 0x123456);
        // The key stays on the source once set, so the plain pass has to come first.
        if (keyed) SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 1);
        ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
        EXPECT_EQ(src->map->record->blitter, keyed ? BlitMonoTo32Key : BlitMonoTo32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 12; ++x) {
                uint32_t want = 0x123456;
                if (x < 10) {
                    // The leftmost pixel is the highest bit: x = 0 is shifted by 7, and x = 9 is
                    // bit 6 of the second byte.
                    const int bit = (rows[y][x / 8] >> (7 - x % 8)) & 1;
                    if (!(keyed && bit)) want = bit ? 0xFFFFFF : 0;
                }
                EXPECT_EQ(PixelAt(dst.get(), x, y), want) << x << "," << y;
            }
    }
}

TEST(MonoBlit, EveryDestinationSize) {
    SurfacePtr src = MakeSurface(9, 2, 1);  // colour 0 white, 1 black
    // Nine columns put one pixel in a second byte, and the pattern moves by one column from row to
    // row, so reading the wrong row shows.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x) SetPixelAt(src.get(), x, y, (x + y) % 3 == 0);
    for (int depth : {8, 15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        SurfacePtr dst = MakeSurface(9, 2, depth);
        if (depth == 8) {
            // White has to be found at entry 5 and black at entry 0. Entry 6 is nearly black and
            // must not be taken in its place.
            dst->format->palette->colors[5] = RGBEntry{255, 255, 255, 0};
            dst->format->palette->colors[6] = RGBEntry{1, 1, 1, 0};
        }
        ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool black = (x + y) % 3 == 0;
                const uint32_t want = depth == 8 ? (black ? 0u : 5u)
                                                 : MapRGBToPixel(dst->format, black ? 0 : 255,
                                                                 black ? 0 : 255, black ? 0 : 255);
                EXPECT_EQ(PixelAt(dst.get(), x, y), want) << x << "," << y;
            }
    }
    // A palette that begins with the source's two colours takes the bits
    // as indices.
    SurfacePtr dst = MakeSurface(9, 2, 8);
    dst->format->palette->colors[0] = RGBEntry{255, 255, 255, 0};
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(src->map->table, nullptr);
    EXPECT_EQ(src->map->record->blitter, BlitMonoTo8);
    // At x = 0 the sum is 0, so the source bit is 1 and arrives as index 1. At x = 1 the bit is 0.
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 1u);
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0u);
}

TEST(MonoBlit, SixteenColourSourcesKeepTheirColours) {
    SurfacePtr src = MakeSurface(5, 1, 4);
    for (int i = 0; i < 16; ++i)
        src->format->palette->colors[i] = RGBEntry{uint8_t(i * 16), 0, 0, 0};
    for (int x = 0; x < 5; ++x) SetPixelAt(src.get(), x, 0, static_cast<uint32_t>(x * 3 + 1));
    SurfacePtr dst = MakeSurface(4, 1, 32);
    // Starting at column 1 drops the first index. The indices 4, 7, 10 and 13 remain and give reds
    // of 64, 112, 160 and 208.
    SurfaceRect from{1, 0, 4, 1};
    ASSERT_EQ(GAL_UpperBlit(src.get(), &from, dst.get(), nullptr), 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAt(dst.get(), x, 0), static_cast<uint32_t>(((x + 1) * 3 + 1) * 16) << 16);
}

TEST(MonoBlitDifferential, TablesAndBlendsAtEveryBit) {
    // Random rows through the blit path, any start column.
    std::mt19937 rng(21);
    // It has the same masks as the destination surfaces below, so it can map the expected
    // unblended pixels for them.
    FormatPtr argb = MakeFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    for (int trial = 0; trial < 200; ++trial) {
        const int w = 1 + static_cast<int>(rng() % 40);
        // Start columns 0 to 16 reach each bit position within a byte, as well as starts one or
        // two whole bytes in.
        const int x0 = static_cast<int>(rng() % 17);
        // Bit 0 of kind turns the colour key on and bit 1 the alpha, so the four values cover
        // plain, keyed, blended and both together.
        const int kind = static_cast<int>(rng() % 4);
        SurfacePtr src = MakeSurface(x0 + w + static_cast<int>(rng() % 5), 3, 1);
        src->format->palette->colors[0] = RGBEntry{10, 20, 30, 0};
        src->format->palette->colors[1] = RGBEntry{200, 100, 50, 0};
        for (uint32_t i = 0; i < src->pitch * 3; ++i) src->pixels[i] = static_cast<uint8_t>(rng());
        SurfacePtr dst = MakeSurface(w + 2, 3, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        for (uint32_t i = 0; i < dst->pitch * 3; ++i) dst->pixels[i] = static_cast<uint8_t>(rng());
        // Skipped and blended pixels depend on the old destination, which the blit overwrites, so
        // it is copied first.
        std::vector<uint8_t> before(dst->pixels, dst->pixels + dst->pitch * 3);
        const int alpha = static_cast<int>(rng() % 256);
        if (kind & 1) SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, rng() & 1);
        if (kind & 2) SetSurfaceAlpha(src.get(), SURFACE_ALPHA, static_cast<uint8_t>(alpha));
        SurfaceRect from{x0, 0, w, 3};
        // The position alone matters here: the blit is expected to cover w by 3 pixels although
        // this rectangle's size is 0. Columns 0 and w + 1 stay outside and must not change.
        SurfaceRect to{1, 0, 0, 0};
        ASSERT_EQ(GAL_UpperBlit(src.get(), &from, dst.get(), &to), 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w + 2; ++x) {
                uint32_t d;
                std::memcpy(&d, &before[y * dst->pitch + x * 4], 4);
                uint32_t want = d;
                if (x >= 1 && x <= w) {
                    const uint32_t bit = PixelAt(src.get(), x0 + x - 1, y);
                    const RGBEntry c = src->format->palette->colors[bit];
                    if (!((kind & 1) && bit == src->format->colorKey)) {
                        // Through GAL_UpperBlit, alpha 255 is expected to give the plain mapped
                        // colour. The blend formula would turn 255 over 0 into 254.
                        if ((kind & 2) && alpha != 255)
                            want = Pack(Blend(Unpack(d, 0xFF0000), c.r, alpha), 0xFF0000) |
                                   Pack(Blend(Unpack(d, 0xFF00), c.g, alpha), 0xFF00) |
                                   Pack(Blend(Unpack(d, 0xFF), c.b, alpha), 0xFF);
                        else
                            want = MapRGBToPixel(argb.get(), c.r, c.g, c.b);
                    }
                }
                ASSERT_EQ(PixelAt(dst.get(), x, y), want)
                    << "trial " << trial << " x0 " << x0 << " w " << w << " at " << x << "," << y;
            }
    }
}

}  // namespace
