// Palettes: copies and ranges, and the logical and physical palette changes
// of surfaces.
#include <gtest/gtest.h>

#include <vector>

#include "gal_test_util.h"

namespace {

// Makes n grey entries counting up from base, so a colour tells which entry it came from: in
// Ramp(16, 100), entry 4 holds 104. The cast to a byte would wrap past 255, and the tests stay
// below that.
std::vector<RGBEntry> Ramp(int n, int base = 0) {
    std::vector<RGBEntry> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<uint8_t>(base + i);
        v[static_cast<size_t>(i)] = RGBEntry{c, c, c, 0};
    }
    return v;
}

TEST(Palette, CopyAndStoreClipToThePalette) {
    std::vector<RGBEntry> colours = Ramp(16, 100);
    // The palette points into the vector, so what StorePaletteEntries writes further down can be
    // read back from colours.
    Palette palette{16, colours.data()};
    // A range running off the end is shortened: start 10, count 20 leaves 16 - 10 = 6 entries. A
    // negative start is moved to 0 without shortening the count, so -3 with 4 still copies four
    // entries, beginning at 100.
    struct Case {
        int start, count;
        int copied;
        int firstValue;  // colour of the first copied entry
    } cases[] = {
        {0, 16, 16, 100}, {4, 4, 4, 104},  {10, 20, 6, 110},  {-3, 4, 4, 100},
        {15, 1, 1, 115},  {16, 1, 0, -1},  {1000, 1, 0, -1},  {0, 0, 0, -1},
        {0, -5, 0, -1},
    };
    for (const Case& c : cases) {
        // The filler value 1 is outside the ramp's 100..115, so the slot just after the copied
        // ones reveals a write too many. With 32 slots that check has room even after a full copy
        // of 16.
        std::vector<RGBEntry> out(32, RGBEntry{1, 1, 1, 1});
        EXPECT_EQ(CopyPaletteEntries(&palette, c.start, c.count, out.data()), c.copied)
            << c.start << "+" << c.count;
        if (c.copied) {
            EXPECT_EQ(out[0].r, c.firstValue);
        }
        EXPECT_EQ(out[static_cast<size_t>(c.copied)].r, 1) << "wrote past the count";
    }
    EXPECT_EQ(CopyPaletteEntries(nullptr, 0, 4, colours.data()), 0);
    EXPECT_EQ(CopyPaletteEntries(&palette, 0, 4, nullptr), 0);

    std::vector<RGBEntry> in = Ramp(8, 7);
    // Entries 12..15 take 7, 8, 9 and 10, and the other four inputs are dropped. Entry 11 must
    // keep its old 111.
    EXPECT_EQ(StorePaletteEntries(&palette, 12, 8, in.data()), 4);
    EXPECT_EQ(colours[12].r, 7);
    EXPECT_EQ(colours[15].r, 10);
    EXPECT_EQ(colours[11].r, 111);
    EXPECT_EQ(StorePaletteEntries(&palette, 16, 1, in.data()), 0);
}

TEST(Palette, CreateResizeAndGamma) {
    std::vector<RGBEntry> colours = Ramp(4, 50);
    Palette palette{4, colours.data()};
    Palette* copy = CreatePalette(&palette);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->count, 4);
    // The copy has its own colour array, so resizing and freeing it leaves the vector alone.
    EXPECT_NE(copy->colors, colours.data());
    EXPECT_EQ(copy->colors[3].r, 53);

    EXPECT_EQ(SetPaletteSize(copy, 0), 0);
    EXPECT_EQ(SetPaletteSize(nullptr, 4), 0);
    ASSERT_EQ(SetPaletteSize(copy, 10), 1);
    EXPECT_EQ(copy->count, 10);
    EXPECT_EQ(copy->colors[3].r, 53);
    EXPECT_EQ(copy->colors[9].r, 0) << "new entries are black";
    FreePalette(copy);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);

    // Three tables of 256 values lie one after another, for red, green and blue. The high byte of
    // a value is the result: red 10 reads (255 - 10) << 8 and gives 245. Green's low byte of 0xFF
    // must be dropped, not rounded up, so 20 stays 20.
    std::vector<uint16_t> tables(768);
    for (int i = 0; i < 256; ++i) {
        tables[static_cast<size_t>(i)] = static_cast<uint16_t>((255 - i) << 8);
        tables[static_cast<size_t>(256 + i)] = static_cast<uint16_t>(i << 8 | 0xFF);
        tables[static_cast<size_t>(512 + i)] = 0x4000;
    }
    RGBEntry in[1] = {{10, 20, 30, 9}};
    // Source and destination are the same array, so the conversion must also work in place.
    ApplyGammaTables(tables.data(), in, in, 1);
    EXPECT_EQ(in[0].r, 245);
    EXPECT_EQ(in[0].g, 20);
    EXPECT_EQ(in[0].b, 0x40);
    EXPECT_EQ(in[0].a, 9);
}

class SurfacePalette : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so the call counts start afresh.
    FakeVideoDevice device;
};

TEST_F(SurfacePalette, CountIsCutToThePalette) {
    SurfacePtr s = MakeSurface(4, 4, 8);
    std::vector<RGBEntry> colours = Ramp(10, 1);
    s->format->colorCube = 1;
    const uint32_t version = s->formatVersion;
    // 250 + 10 passes 256, so six entries are stored, yet the answer is 0: here 0 means that not
    // all of the request fitted, not that nothing changed. Entry 255 gets the sixth colour, 6.
    EXPECT_EQ(SetSurfacePalette(s.get(), PALETTE_LOGICAL, colours.data(), 250, 10), 0);
    const Palette* p = s->format->palette;
    EXPECT_EQ(p->colors[249].r, 0);
    EXPECT_EQ(p->colors[250].r, 1);
    EXPECT_EQ(p->colors[255].r, 6);
    EXPECT_EQ(s->format->colorCube, 0);
    EXPECT_GT(s->formatVersion, version);
    // A memory surface shows on no device: nothing reaches the display.
    EXPECT_EQ(device.setColorsCalls, 0);

    EXPECT_EQ(SetSurfaceColors(s.get(), colours.data(), 0, 10), 1);
    EXPECT_EQ(p->colors[9].r, 10);
}

TEST_F(SurfacePalette, IndexesOutsideThePaletteAreRefused) {
    SurfacePtr s = MakeSurface(4, 4, 4);
    std::vector<RGBEntry> colours = Ramp(4, 9);
    const uint32_t version = s->formatVersion;
    for (int first : {-1, 16, 300, -100000}) {
        EXPECT_EQ(SetSurfacePalette(s.get(), PALETTE_LOGICAL, colours.data(), first, 4), 0)
            << first;
    }
    EXPECT_EQ(SetSurfacePalette(s.get(), PALETTE_LOGICAL, colours.data(), 0, 0), 0);
    EXPECT_EQ(s->formatVersion, version) << "nothing changed";
    // The refused colours begin at 9, so a stray store would show against the black palette.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(s->format->palette->colors[i].r, 0);

    // A palette made smaller than its depth bounds the range too.
    ASSERT_EQ(SetPaletteSize(s->format->palette, 8), 1);
    // Entries 6 and 7 take 9 and 10, and the rest is cut off, which again gives 0.
    EXPECT_EQ(SetSurfacePalette(s.get(), PALETTE_LOGICAL, colours.data(), 6, 4), 0);
    EXPECT_EQ(s->format->palette->colors[7].r, 10);
    EXPECT_EQ(SetSurfacePalette(s.get(), PALETTE_LOGICAL, colours.data(), 8, 1), 0);
}

TEST_F(SurfacePalette, WithoutDeviceOrPalette) {
    SurfacePtr s8 = MakeSurface(2, 2, 8);
    SurfacePtr s32 = MakeSurface(2, 2, 32);
    std::vector<RGBEntry> colours = Ramp(4);
    EXPECT_EQ(SetSurfacePalette(s32.get(), PALETTE_LOGICAL, colours.data(), 0, 4), 0);
    // The checks here are EXPECT, which carry on after a failure, so the device pointer is put
    // back in either case.
    g_videoDevice = nullptr;
    EXPECT_EQ(SetSurfacePalette(s8.get(), PALETTE_LOGICAL, colours.data(), 0, 4), 0);
    g_videoDevice = device.device();
}

TEST_F(SurfacePalette, DeviceSurfacesReachTheDisplay) {
    SurfacePtr s = MakeSurface(2, 2, 8);
    // Tying the surface to the device is what lets its palette changes reach the display.
    s->video = device.device();
    std::vector<RGBEntry> colours = Ramp(4, 40);

    // Without MODE_HW_PALETTE both palettes change whatever was asked.
    EXPECT_EQ(SetSurfacePalette(s.get(), PALETTE_PHYSICAL, colours.data(), 2, 4), 1);
    EXPECT_EQ(s->format->palette->colors[2].r, 40);
    EXPECT_EQ(device.setColorsCalls, 1);
    EXPECT_EQ(device.lastFirst, 2);
    EXPECT_EQ(device.lastCount, 4);
    EXPECT_EQ(device.device()->physicalPalette, nullptr);

    // With it, a physical-only change keeps a copy of what the display got.
    s->flags |= MODE_HW_PALETTE;
    std::vector<RGBEntry> more = Ramp(2, 90);
    EXPECT_EQ(SetSurfacePalette(s.get(), PALETTE_PHYSICAL, more.data(), 0, 2), 1);
    const Palette* phys = device.device()->physicalPalette;
    ASSERT_TRUE(phys);
    // The physical palette starts as a full copy of the logical one, and the two new colours are
    // then laid over entries 0 and 1.
    EXPECT_EQ(phys->count, 256);
    EXPECT_EQ(phys->colors[0].r, 90);
    EXPECT_EQ(phys->colors[2].r, 40) << "copied from the logical palette";
    EXPECT_EQ(s->format->palette->colors[0].r, 0) << "logical palette untouched";

    // When the display refuses the colours, that answer becomes the result of the call.
    device.setColorsAnswer = 0;
    EXPECT_EQ(SetSurfacePalette(s.get(), PALETTE_PHYSICAL, more.data(), 0, 2), 0);
}

}  // namespace
