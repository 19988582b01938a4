// The seed corpus of the image fuzz targets, tests/fuzz/corpus/{bmp,gif,jpeg}/,
// is made by the fixtures of these tests. With SVT_WRITE_FUZZ_SEEDS=1 in the
// environment the test writes the seeds again; otherwise it checks that the
// committed seeds are what the fixtures make (BMP and GIF byte for byte; JPEG,
// whose bytes depend on the library's version, by the decoded picture) and
// that every seed loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_corpus.h"
#include "graphics.h"
#include "image_fixtures.h"
#include "temp_dir.h"

namespace {

using namespace fixtures;

// One corpus file: dir names the folder under the corpus and also decides, through ExtOf, the
// extension the loader is given.
struct Seed {
    std::string dir;
    std::string name;
    std::string bytes;
    std::vector<uint8_t> rgb;  // JPEG only: the picture compressed
};

// The layout s is reused from seed to seed. Most seeds start from a fresh BmpLayout, but
// sixteen_bit and bit_fields_565 build on the seed before them, so moving or editing true_colour
// changes those two as well.
std::vector<Seed> BmpSeeds() {
    std::vector<Seed> seeds;
    auto add = [&](const std::string& name, const BmpLayout& layout) {
        seeds.push_back({"bmp", name + ".bmp", WriteBmp(layout), {}});
    };
    BmpLayout s;
    s.width = 9;
    s.height = 2;
    s.bpp = 1;
    s.palette = GreyPalette(2);
    // Nine one-bit pixels take two bytes, and only the top bit of the second is used: AA 80 is
    // 1,0,1,0,1,0,1,0 and then 1.
    s.pixels = StoreRows({"\xAA\x80", "\x55\x80"});
    add("mono", s);

    s = BmpLayout{};
    s.width = 3;
    s.height = 2;
    s.bpp = 4;
    s.palette = GreyPalette(16);
    // Three four-bit pixels leave the low half of the second byte unused: 12 30 is 1, 2, 3.
    s.pixels = StoreRows({"\x12\x30", "\x45\x60"});
    add("four_bit", s);

    s = BmpLayout{};
    s.width = 5;
    // A negative height marks a BMP whose rows are stored from the top down.
    s.height = -2;
    s.bpp = 8;
    s.palette = GreyPalette(256);
    s.pixels = StoreRows({"\x01\x02\x03\x04\xFF", "\x05\x06\x07\x08\x09"});
    add("eight_bit_top_down", s);

    s = BmpLayout{};
    s.width = 3;
    s.height = 2;
    s.bpp = 24;
    s.pixels =
        StoreRows({"\x01\x02\x03\x04\x05\x06\x07\x08\x09", "\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12"});
    add("true_colour", s);

    s.bpp = 16;
    // The first row contains zero bytes, so it needs an explicit length; as a plain literal it
    // would end at the first of them. Its little-endian pixels are 7FFF, 001F and 7C00: white,
    // blue and red in 5-5-5.
    s.pixels = StoreRows({std::string("\xFF\x7F\x1F\x00\x00\x7C", 6), "\xE0\x03\x10\x42\x01\x01"});
    add("sixteen_bit", s);

    // Size, depth and rows stay those of sixteen_bit; only the masks now say how the same bits
    // split into colours.
    s.compression = 3;
    s.masks = {0xF800, 0x07E0, 0x001F};
    add("bit_fields_565", s);

    s = BmpLayout{};
    s.width = 2;
    s.height = 1;
    s.bpp = 32;
    s.compression = 3;
    s.infoSize = 124;
    s.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // The single row is already eight bytes, a multiple of four, so it needs no row padding. By
    // the masks, 33 22 11 80 is blue 33, green 22, red 11, alpha 80.
    s.pixels = "\x33\x22\x11\x80\x01\x02\x03\x04";
    add("bit_fields_alpha", s);

    s = BmpLayout{};
    s.infoSize = 12;
    s.width = 2;
    s.height = 2;
    s.bpp = 8;
    s.palette = GreyPalette(256);
    s.pixels = StoreRows({std::string("\x00\xFF", 2), "\x10\x20"});
    add("os2", s);

    s = BmpLayout{};
    s.width = 6;
    s.height = 3;
    s.bpp = 8;
    s.compression = 1;
    s.palette = GreyPalette(16);
    // In order: a run of two 5s, three literal pixels 1, 2, 3 with a pad byte, end of line, a jump
    // two right and one row on, a run of two 9s, end of line, end of bitmap. The jump starts in
    // the second row at column 0 and lands in the third at column 2.
    s.pixels = Bytes({0x02, 0x05, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00,
                      0x00, 0x02, 0x02, 0x01, 0x02, 0x09, 0x00, 0x00, 0x00, 0x01});
    add("rle8", s);

    s = BmpLayout{};
    s.width = 5;
    s.height = 2;
    s.bpp = 4;
    s.compression = 2;
    s.palette = GreyPalette(16);
    // A run alternates the two halves of its byte, so 03 12 gives 1, 2, 1 and 02 34 gives 3, 4.
    // The second row is five literal pixels in three bytes, padded to four.
    s.pixels = Bytes({0x03, 0x12, 0x02, 0x34, 0x00, 0x00, 0x00, 0x05, 0x12, 0x34, 0x50, 0x00,
                      0x00, 0x01});
    add("rle4", s);

    // Rows padded past an odd width, as a common tool writes them: 5 pixels
    // encoded as 8.
    s = BmpLayout{};
    s.width = 5;
    s.height = 2;
    s.bpp = 8;
    s.compression = 1;
    s.palette = GreyPalette(16);
    // The first row is three literal pixels and a run of five, the second a run of eight, so both
    // go three pixels past the width.
    s.pixels = Bytes({0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x05, 0x04, 0x00, 0x00,
                      0x08, 0x07, 0x00, 0x01});
    add("rle8_padded_width", s);
    return seeds;
}

// Red wraps at 256 (entry 37 gives 259, stored as 3), but up to 256 entries no two are alike.
std::vector<RGBEntry> ColourMap(int n) {
    std::vector<RGBEntry> map(n);
    for (int i = 0; i < n; ++i) {
        map[i] = RGBEntry{static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 3), 0};
    }
    return map;
}

// Depends on nothing but its arguments, which the byte-for-byte comparison of the GIF seeds relies
// on. Pixel 10 is 100 / 5 + 10 / 9 = 21, before the remainder by colours.
std::vector<uint8_t> Pattern(size_t n, int colours) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((i * i / 5 + i / 9) % colours);
    return out;
}

std::vector<Seed> GifSeeds() {
    std::vector<Seed> seeds;
    auto add = [&](const std::string& name, const GifLayout& layout) {
        seeds.push_back({"gif", name + ".gif", WriteGif(layout), {}});
    };
    GifLayout g;
    g.width = 1;
    g.height = 1;
    g.globalMap = ColourMap(2);
    // Two is the smallest code size GIF allows, even for a map of two colours.
    g.minCodeSize = 2;
    g.transparent = 0;
    g.pixels = {0};
    add("one_pixel_keyed", g);

    g = GifLayout{};
    g.width = 24;
    g.height = 16;
    g.globalMap = ColourMap(256);
    g.pixels = Pattern(24 * 16, 256);
    add("global_map", g);

    g = GifLayout{};
    g.width = 4;
    g.height = 10;
    g.globalMap = ColourMap(16);
    g.minCodeSize = 4;
    g.interlaced = true;
    g.pixels = Pattern(40, 16);
    add("interlaced", g);

    g = GifLayout{};
    g.version = "87a";
    g.width = 7;
    g.height = 5;
    g.globalMap = ColourMap(4);
    g.localMap = ColourMap(32);
    // The code size has to fit the 32 entries of the local map, as the pixels index that one and
    // not the four global colours.
    g.minCodeSize = 5;
    // A comment cut into blocks of 4, 4 and 1 bytes, then an application block whose data are the
    // bytes that open an image, end the file and open an extension. They must be passed over by
    // length, not read as markers.
    g.beforeImage = Bytes({0x21, 0xFE}) + SubBlocks("a comment", 4) + Bytes({0x21, 0xFF, 3}) +
                    "APP" + SubBlocks(",;!", 2);
    g.pixels = Pattern(35, 32);
    add("local_map_extensions", g);
    return seeds;
}

std::vector<Seed> JpegSeeds() {
    std::vector<Seed> seeds;
    auto add = [&](const std::string& name, const JpegLayout& layout, std::vector<uint8_t> rgb) {
        std::vector<uint8_t> samples = rgb;
        // A one-component picture is compressed from every third byte, which loses nothing because
        // the grey pixels have three equal channels. The seed keeps the full triples, since the
        // decoded picture is compared as RGB.
        if (layout.components == 1) {
            samples.clear();
            for (size_t i = 0; i < rgb.size(); i += 3) samples.push_back(rgb[i]);
        }
        seeds.push_back({"jpeg", name + ".jpg", CompressJpeg(layout, samples), rgb});
    };
    add("baseline", JpegLayout{16, 16, 3, 75, false, true}, Quadrants(16, 16));
    add("progressive", JpegLayout{16, 16, 3, 75, true, true}, Quadrants(16, 16));
    std::vector<uint8_t> grey;
    for (int i = 0; i < 16 * 8; ++i)
        grey.insert(grey.end(), 3, static_cast<uint8_t>(40 + (i / 16) * 20));
    add("greyscale", JpegLayout{16, 8, 1, 75, false, true}, grey);
    std::vector<uint8_t> flat;
    // One flat colour, so sharing colour samples between neighbouring pixels cannot blend
    // different colours and push the result past the tolerance.
    for (int i = 0; i < 10 * 7; ++i) flat.insert(flat.end(), {90, 160, 30});
    add("subsampled_odd_size", JpegLayout{10, 7, 3, 75, false, false}, flat);
    return seeds;
}

// The pointer may lead into the seed's own string, so it is good only while the seed lives
// unchanged.
const char* ExtOf(const Seed& seed) { return seed.dir == "jpeg" ? "jpg" : seed.dir.c_str(); }

TEST(FuzzSeeds, CommittedSeedsAreWhatTheFixturesMake) {
    std::vector<Seed> seeds = BmpSeeds();
    for (auto& more : {GifSeeds(), JpegSeeds()})
        seeds.insert(seeds.end(), more.begin(), more.end());

    if (fuzzcorpus::WriteRequested()) {
        // The folders are emptied first, so a seed whose fixture was renamed or removed does not
        // stay behind.
        fuzzcorpus::ClearFolders({"bmp", "gif", "jpeg"});
        for (const Seed& seed : seeds) fuzzcorpus::Write(seed.dir, seed.name, seed.bytes);
        GTEST_SKIP() << "seeds written";
    }
    // The loop below looks only for the files the fixtures name; this count is what finds a file
    // that no fixture makes.
    EXPECT_EQ(fuzzcorpus::CountFiles({"bmp", "gif", "jpeg"}), seeds.size())
        << "a seed without a fixture, or the other way round";

    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.dir + "/" + seed.name);
        const std::string onDisk =
            TempDir::Read((fuzzcorpus::CorpusDir(seed.dir) / seed.name).string());
        ASSERT_FALSE(onDisk.empty());
        Loaded l;
        // The bytes loaded are those on disk, so a committed file is itself shown to load.
        LoadFromMem(&l, onDisk, ExtOf(seed));
        ASSERT_EQ(l.result, 0);
        if (seed.dir != "jpeg") {
            EXPECT_EQ(onDisk, seed.bytes);
            continue;
        }
        // The largest difference in any one channel, taken row by row because a stored row can be
        // longer than its pixels.
        int worst = 0;
        for (uint32_t y = 0; y < l.bmp.h; ++y) {
            for (uint32_t i = 0; i < l.bmp.w * 3; ++i) {
                worst = std::max(worst, std::abs(l.Row(y)[i] - seed.rgb[y * l.bmp.w * 3 + i]));
            }
        }
        EXPECT_LE(worst, 12);
    }
}

}  // namespace
