// Pixel formats: masks, shifts and losses; colours to pixels and back; the
// colour cube; nearest palette colours; studio-range YUV.
#include <gtest/gtest.h>

#include "capture.h"
#include "gal_test_util.h"

namespace {

TEST(PixelFormat, MasksShiftsAndLosses) {
    struct Case {
        const char* name;
        int depth;
        // The masks asked for. Zeros for red, green and blue pick the defaults of the depth.
        uint32_t in[4];
        uint32_t mask[4];
        // A shift is the position of the channel's lowest bit and a loss is 8 minus its width.
        // Green in 565 has mask 0x07E0: lowest bit 5 and six bits wide, so shift 5 and loss 2. An
        // absent channel has shift 0 and loses all 8 bits.
        uint8_t shift[4];
        uint8_t loss[4];
        // Bits rounded up to whole bytes, so depths 12 and 15 both take 2.
        uint8_t bytes;
    } cases[] = {
        {"32 default", 32, {0, 0, 0, 0}, {0xFF0000, 0xFF00, 0xFF, 0}, {16, 8, 0, 0}, {0, 0, 0, 8}, 4},
        {"32 argb", 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {16, 8, 0, 24}, {0, 0, 0, 0}, 4},
        {"32 rgba", 32, {0xFF000000, 0xFF0000, 0xFF00, 0xFF},
         {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, {24, 16, 8, 0}, {0, 0, 0, 0}, 4},
        {"24 default", 24, {0, 0, 0, 0}, {0xFF0000, 0xFF00, 0xFF, 0}, {16, 8, 0, 0}, {0, 0, 0, 8}, 3},
        {"16 default 565", 16, {0, 0, 0, 0}, {0xF800, 0x07E0, 0x001F, 0}, {11, 5, 0, 0}, {3, 2, 3, 8}, 2},
        {"16 4444", 16, {0xF000, 0x0F00, 0x00F0, 0x000F}, {0xF000, 0x0F00, 0x00F0, 0x000F},
         {12, 8, 4, 0}, {4, 4, 4, 4}, 2},
        {"15 default 555", 15, {0, 0, 0, 0}, {0x7C00, 0x03E0, 0x001F, 0}, {10, 5, 0, 0}, {3, 3, 3, 8}, 2},
        {"12 default 444", 12, {0, 0, 0, 0}, {0xF00, 0xF0, 0xF, 0}, {8, 4, 0, 0}, {4, 4, 4, 8}, 2},
        // Default masks leave a given alpha channel alone.
        {"32 default + alpha", 32, {0, 0, 0, 0xFF000000}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         {16, 8, 0, 24}, {0, 0, 0, 0}, 4},
        // A channel wider than 8 bits keeps loss 0 instead of wrapping to 254.
        {"30-bit channels", 32, {0x3FF00000, 0xFFC00, 0x3FF, 0}, {0x3FF00000, 0xFFC00, 0x3FF, 0},
         {20, 10, 0, 0}, {0, 0, 0, 8}, 4},
        {"8 palettized", 8, {0xE0, 0x1C, 0x03, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {8, 8, 8, 8}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormatPtr f = MakeFormat(c.depth, c.in[0], c.in[1], c.in[2], c.in[3]);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->bitsPerPixel, c.depth);
        EXPECT_EQ(f->bytesPerPixel, c.bytes);
        EXPECT_EQ(f->rMask, c.mask[0]);
        EXPECT_EQ(f->gMask, c.mask[1]);
        EXPECT_EQ(f->bMask, c.mask[2]);
        EXPECT_EQ(f->aMask, c.mask[3]);
        EXPECT_EQ(f->rShift, c.shift[0]);
        EXPECT_EQ(f->gShift, c.shift[1]);
        EXPECT_EQ(f->bShift, c.shift[2]);
        EXPECT_EQ(f->aShift, c.shift[3]);
        EXPECT_EQ(f->rLoss, c.loss[0]);
        EXPECT_EQ(f->gLoss, c.loss[1]);
        EXPECT_EQ(f->bLoss, c.loss[2]);
        EXPECT_EQ(f->aLoss, c.loss[3]);
        EXPECT_EQ(f->alpha, 255);
        EXPECT_EQ(f->colorCube, 0);
        // Depth 8 is the one indexed depth in this table. Its masks come out as 0 even though some
        // were passed in.
        EXPECT_EQ(f->palette != nullptr, c.depth == 8);
    }
}

// An indexed depth gets 2 to the power of depth entries, black except for entry 0 of the 1-bit
// palette.
TEST(PixelFormat, PalettesOfTheIndexedDepths) {
    struct Case {
        int depth;
        int count;
    } cases[] = {{1, 2}, {4, 16}, {8, 256}};
    for (const Case& c : cases) {
        FormatPtr f = MakeFormat(c.depth);
        ASSERT_TRUE(f && f->palette);
        ASSERT_EQ(f->palette->count, c.count);
        for (int i = 0; i < c.count; ++i) {
            const RGBEntry e = f->palette->colors[i];
            const int expected = (c.depth == 1 && i == 0) ? 255 : 0;  // 1 bit: white, black
            EXPECT_EQ(e.r, expected) << c.depth << " " << i;
            EXPECT_EQ(e.g, expected);
            EXPECT_EQ(e.b, expected);
        }
    }
}

TEST(PixelFormat, ColoursToPixelsAndBack) {
    FormatPtr x888 = MakeFormat(32);
    FormatPtr a888 = MakeFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    FormatPtr f565 = MakeFormat(16);
    FormatPtr f555 = MakeFormat(15);
    FormatPtr f4444 = MakeFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
    // The masks run the other way round here, with red in the lowest byte, so 0x0A, 0x0B, 0x0C
    // packs to 0x0C0B0A.
    FormatPtr rgb24 = MakeFormat(24, 0xFF, 0xFF00, 0xFF0000, 0);

    struct Pack {
        const char* name;
        const PixelFormat* f;
        uint8_t r, g, b, a;
        // Chooses the function under test. Without alpha the a column is unused and MapRGBToPixel
        // fills the alpha field completely, so black in a888 becomes 0xFF000000.
        bool withAlpha;
        Pixel expected;
    } packs[] = {
        {"565 white", f565.get(), 255, 255, 255, 0, false, 0xFFFF},
        {"565 below one step", f565.get(), 7, 3, 7, 0, false, 0x0000},
        {"565 red", f565.get(), 255, 0, 0, 0, false, 0xF800},
        {"565 green", f565.get(), 0, 255, 0, 0, false, 0x07E0},
        {"555 blue", f555.get(), 0, 0, 255, 0, false, 0x001F},
        {"x888", x888.get(), 0x12, 0x34, 0x56, 0, false, 0x123456},
        {"a888 is opaque", a888.get(), 0, 0, 0, 0, false, 0xFF000000},
        {"a888 with alpha", a888.get(), 1, 2, 3, 0x80, true, 0x80010203},
        {"4444 half alpha", f4444.get(), 255, 255, 255, 128, true, 0xFFF8},
        {"4444 opaque by default", f4444.get(), 0, 0, 0, 0, false, 0x000F},
        {"24 bit, red low", rgb24.get(), 0x0A, 0x0B, 0x0C, 0, false, 0x0C0B0A},
    };
    // Packing drops the low bits of a channel without rounding. In 565 the colour 7, 3, 7 becomes
    // 7 >> 3 = 0, 3 >> 2 = 0 and 0 again, hence pixel 0. Alpha 128 in 4444 becomes 128 >> 4 = 8,
    // the last digit of 0xFFF8.
    for (const Pack& c : packs) {
        const Pixel p = c.withAlpha ? MapRGBAToPixel(c.f, c.r, c.g, c.b, c.a)
                                    : MapRGBToPixel(c.f, c.r, c.g, c.b);
        EXPECT_EQ(p, c.expected) << c.name;
    }

    // Unpacking shifts a field back up and leaves the lost bits 0, so white does not return as
    // 255: five bits give 31 << 3 = 248, six give 63 << 2 = 252 and four give 15 << 4 = 240. A
    // format with no alpha mask reports alpha 255.
    struct Unpack {
        const char* name;
        const PixelFormat* f;
        Pixel p;
        uint8_t r, g, b, a;
    } unpacks[] = {
        {"565 white", f565.get(), 0xFFFF, 248, 252, 248, 255},
        {"555 white", f555.get(), 0x7FFF, 248, 248, 248, 255},
        {"4444 alpha 15", f4444.get(), 0xFFFF, 240, 240, 240, 240},
        {"4444 alpha 8", f4444.get(), 0x1238, 16, 32, 48, 128},
        {"a888", a888.get(), 0x7F102030, 0x10, 0x20, 0x30, 0x7F},
        {"x888 top byte ignored", x888.get(), 0xAB102030, 0x10, 0x20, 0x30, 255},
    };
    for (const Unpack& c : unpacks) {
        // The outputs start at 1, a value no case expects, so one that was never written is
        // noticed.
        uint8_t r = 1, g = 1, b = 1, a = 1;
        UnmapPixelToRGBA(c.p, c.f, &r, &g, &b, &a);
        EXPECT_EQ(r, c.r) << c.name;
        EXPECT_EQ(g, c.g) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
        EXPECT_EQ(a, c.a) << c.name;
        UnmapPixelToRGB(c.p, c.f, &r, &g, &b);
        EXPECT_EQ(r, c.r) << c.name;
    }
}

TEST(PixelFormat, ColourCube) {
    RGBEntry cube[256];
    // Marks the fourth byte, which the fill must leave as it finds it.
    for (RGBEntry& e : cube) e.a = 0x5A;
    FillColorCubePalette(cube, 8);
    // Eight steps of 255 / 7, rounded to the nearest: step 2 is 72.86 and becomes 73. An index
    // holds red in its top three bits, green in the next three and blue in the last two, so blue
    // has four steps of 85.
    const uint8_t levels[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(cube[i].r, levels[i >> 5]) << i;
        EXPECT_EQ(cube[i].g, levels[(i >> 2) & 7]) << i;
        EXPECT_EQ(cube[i].b, (i & 3) * 85) << i;
        EXPECT_EQ(cube[i].a, 0x5A) << "fourth byte untouched";
        // Each cube colour maps back to its own index.
        EXPECT_EQ(ColorCubeIndex(8, cube[i].r, cube[i].g, cube[i].b), i);
    }
    EXPECT_EQ(ColorCubeIndex(8, 255, 255, 255), 0xFF);
    // 0x20 >> 5 is 1, 0x40 >> 5 is 2 and 0x80 >> 6 is 2, which makes 1 << 5 | 2 << 2 | 2 = 0x2A.
    EXPECT_EQ(ColorCubeIndex(8, 0x20, 0x40, 0x80), 0x2A);
    // The cube exists for depth 8 alone among the depths tried here. Others give index 0, and the
    // fill below writes nothing, since entry 255 of a cube would be white.
    EXPECT_EQ(ColorCubeIndex(16, 255, 255, 255), 0);
    EXPECT_EQ(ColorCubeIndex(4, 255, 255, 255), 0);

    RGBEntry untouched[256] = {};
    FillColorCubePalette(untouched, 16);
    EXPECT_EQ(untouched[255].r, 0);
}

TEST(PixelFormat, NearestPaletteColour) {
    // Entries 0 and 2 are both black so that a tie can occur.
    RGBEntry colours[3] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
    Palette palette{3, colours};
    EXPECT_EQ(NearestPaletteIndex(&palette, 0, 0, 0), 0);
    // 200 is 55 away from white and 200 from black. For 100 the distances are 155 and 100, so
    // black wins.
    EXPECT_EQ(NearestPaletteIndex(&palette, 200, 200, 200), 1);
    EXPECT_EQ(NearestPaletteIndex(&palette, 100, 100, 100), 0);  // ties keep the lower index

    // The array behind this palette does hold white, but a count of 0 keeps it from being looked
    // at. The answer 0 is therefore also what a caller gets when there is no colour to choose
    // from.
    Palette empty{0, colours};
    EXPECT_EQ(NearestPaletteIndex(&empty, 255, 255, 255), 0);
    EXPECT_EQ(NearestIndexInPalette(nullptr, 255, 255, 255), 0);
}

TEST(PixelFormat, PalettizedMapping) {
    FormatPtr f = MakeFormat(8);
    FillColorCubePalette(f->palette->colors, 8);
    // The cube's own pure red sits at 0xE0, so after this line two entries match it exactly.
    f->palette->colors[7] = RGBEntry{255, 0, 0, 0};
    // Without the cube flag the palette is searched: pure red is entry 7,
    // the first exact match.
    EXPECT_EQ(MapRGBToPixel(f.get(), 255, 0, 0), 7u);
    // With the flag set the index is computed from the colour and the planted entry 7 is passed
    // over. The flag is thus valid only while the palette really holds the cube.
    f->colorCube = 1;
    EXPECT_EQ(MapRGBToPixel(f.get(), 255, 0, 0), 0xE0u);
    EXPECT_EQ(MapRGBAToPixel(f.get(), 255, 0, 0, 0), 0xE0u);

    uint8_t r, g, b, a;
    // The way back reads the palette even with the flag set: entry 7 of an unchanged cube would
    // have red 0.
    UnmapPixelToRGBA(7, f.get(), &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(a, 255);
}

TEST(PixelFormat, IndexBeyondThePaletteReadsBlack) {
    FormatPtr f = MakeFormat(4);
    // The grey fill tells a real entry apart from the black given for an index past the end. The
    // fourth byte is 0 here, yet alpha still reads 255 below.
    for (int i = 0; i < 16; ++i) f->palette->colors[i] = RGBEntry{200, 200, 200, 0};
    struct Case {
        Pixel p;
        uint8_t expected;
    } cases[] = {{15, 200}, {16, 0}, {255, 0}, {0xFFFFFFFF, 0}};
    for (const Case& c : cases) {
        uint8_t r = 1, g = 1, b = 1, a = 1;
        UnmapPixelToRGBA(c.p, f.get(), &r, &g, &b, &a);
        EXPECT_EQ(r, c.expected) << c.p;
        EXPECT_EQ(g, c.expected) << c.p;
        EXPECT_EQ(b, c.expected) << c.p;
        EXPECT_EQ(a, 255);
    }
}

// Luma runs from 16 to 235 and the two colour values from 16 to 240, with 128 as neutral, which is
// why black and white differ in y alone.
TEST(PixelFormat, StudioYUV) {
    struct Case {
        uint8_t r, g, b;
        uint8_t y, u, v;
    } cases[] = {
        {0, 0, 0, 16, 128, 128},       {255, 255, 255, 235, 128, 128},
        {255, 0, 0, 82, 90, 240},      {0, 255, 0, 144, 54, 35},
        {0, 0, 255, 41, 240, 110},
    };
    for (const Case& c : cases) {
        uint8_t y, u, v;
        RGBToStudioYUV(c.r, c.g, c.b, &y, &u, &v);
        EXPECT_EQ(y, c.y) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(u, c.u);
        EXPECT_EQ(v, c.v);
    }
    // Every input stays inside the studio range.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                uint8_t y, u, v;
                // 255 is 17 times 15, so the loops reach both ends of each channel as well as the
                // steps between.
                RGBToStudioYUV(r, g, b, &y, &u, &v);
                ASSERT_GE(y, 16);
                ASSERT_LE(y, 235);
                ASSERT_GE(u, 16);
                ASSERT_LE(u, 240);
                ASSERT_GE(v, 16);
                ASSERT_LE(v, 240);
            }

    FormatPtr f565 = MakeFormat(16);
    uint8_t y, u, v;
    ConvertPixelToYUV(0xF800, f565.get(), &y, &u, &v);
    uint8_t ey, eu, ev;
    // Red in 0xF800 unpacks to 248, not 255, so the expected values must come from 248.
    RGBToStudioYUV(248, 0, 0, &ey, &eu, &ev);
    EXPECT_EQ(y, ey);
    EXPECT_EQ(u, eu);
    EXPECT_EQ(v, ev);
}

// Depths the record cannot hold (it keeps bits in a byte) would wrap into
// pixels of 0 bytes or a depth unlike their byte count: refused, and so are
// surfaces of them.
TEST(PixelFormat, DepthsTheRecordCannotHoldAreRefused) {
    // Kept in a byte, 256 would become 0 and 264 would become 8, which looks like an ordinary
    // indexed depth.
    for (int depth : {0, -1, -15, 256, 264}) {
        OutputCapture capture;
        EXPECT_EQ(AllocPixelFormat(depth, 0, 0, 0, 0), nullptr) << depth;
        EXPECT_EQ(CreateSurface(0, 8, 8, depth, 0, 0, 0, 0), nullptr) << depth;
        capture.Take();
        // The message is searched for instead of compared whole, as two refused calls run under
        // one capture.
        EXPECT_NE(capture.Err().find("GAL: Unsupported pixel depth " + std::to_string(depth) + "."),
                  std::string::npos);
    }
}

TEST(PixelFormat, AllocationFailuresLeaveNothing) {
    for (int depth : {8, 32}) {
        // The callback reports whether the allocation got through. On success it must free the
        // format itself, and on failure it expects a null result with the out of memory message.
        const int tries = FailEachAllocation([&] {
            OutputCapture capture;
            PixelFormat* f = AllocPixelFormat(depth, 0, 0, 0, 0);
            capture.Take();
            if (f) {
                FreePixelFormat(f);
                return true;
            }
            EXPECT_EQ(capture.Err(), "Out of memory\n");
            return false;
        });
        // Depth 32 has no palette and needs 1. The palette accounts for the two more at depth 8.
        EXPECT_EQ(tries, depth == 8 ? 3 : 1) << depth;
    }
}

}  // namespace
