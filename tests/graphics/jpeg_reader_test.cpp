// The JPEG reader, over pictures compressed with libjpeg by the test itself:
// decoding within a small tolerance, the signature test, early ends, and
// corrupt data that must give a negative result instead of ending the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "graphics/image_types.h"
#include "graphics.h"
#include "image_fixtures.h"

namespace {

using namespace fixtures;

// The largest difference between a decoded picture and its source samples.
int MaxError(const MyBitmap& bmp, const std::vector<uint8_t>& rgb) {
    int worst = 0;
    // Picture rows are pitch bytes apart while the source rows are packed, so each side has its
    // own step; a picture 10 wide has 30 sample bytes in a row of 32, and the padding is not
    // compared.
    const size_t rowBytes = static_cast<size_t>(bmp.w) * 3;
    for (uint32_t y = 0; y < bmp.h; ++y) {
        for (size_t i = 0; i < rowBytes; ++i) {
            int d = std::abs(bmp.bits[y * bmp.pitch + i] - rgb[y * rowBytes + i]);
            worst = std::max(worst, d);
        }
    }
    return worst;
}

// One colour throughout leaves chroma subsampling nothing to blur, so the odd-sized case can keep
// the tolerance of the others.
std::vector<uint8_t> Flat(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

TEST(JpegReader, DecodesWithinASmallTolerance) {
    struct Case {
        const char* name;
        JpegLayout layout;
        std::vector<uint8_t> rgb;
        uint32_t pitch;
        int tolerance;
    };
    std::vector<uint8_t> grey(16 * 8);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(40 + (i / 16) * 20);
    std::vector<uint8_t> greyAsRgb;
    for (uint8_t v : grey) greyAsRgb.insert(greyAsRgb.end(), {v, v, v});

    // The pitches are three bytes a pixel rounded up to a multiple of four: 16 * 3 = 48 needs no
    // padding, 10 * 3 = 30 becomes 32.
    Case cases[] = {
        {"baseline quadrants", JpegLayout{16, 16, 3, 95, false, true}, Quadrants(16, 16), 48, 6},
        {"progressive quadrants", JpegLayout{32, 16, 3, 95, true, true}, Quadrants(32, 16), 96, 6},
        {"odd size, subsampled", JpegLayout{10, 7, 3, 90, false, false}, Flat(10, 7, 90, 160, 30),
         32, 6},
        {"greyscale", JpegLayout{16, 8, 1, 95, false, true}, greyAsRgb, 48, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = CompressJpeg(c.layout, c.layout.components == 1 ? grey : c.rgb);
        Loaded l;
        LoadFromMem(&l, file, "jpg");
        ASSERT_EQ(l.result, 0);
        EXPECT_EQ(l.bmp.w, static_cast<uint32_t>(c.layout.width));
        EXPECT_EQ(l.bmp.h, static_cast<uint32_t>(c.layout.height));
        EXPECT_EQ(l.bmp.depth, 24);
        EXPECT_EQ(l.bmp.pitch, c.pitch);
        EXPECT_EQ(l.bmp.frames, 1);
        EXPECT_EQ(l.bmp.flags,
                  static_cast<uint32_t>(MYBMP_ORDER_RGB | MYBMP_ROWS_DOWN | MYBMP_3_BYTES));
        EXPECT_LE(MaxError(l.bmp, c.rgb), c.tolerance);

        LineLoad lines;
        LoadLines(&lines, file, "jpeg");
        EXPECT_EQ(lines.result, 0);
        std::vector<int> order;
        for (int y = 0; y < c.layout.height; ++y) order.push_back(y);
        EXPECT_EQ(lines.order, order);
        // Unlike the comparison with the source, this one allows no tolerance and covers the full
        // pitch: both ways of loading must give the same bytes.
        EXPECT_EQ(lines.rows[c.layout.height - 1],
                  RowBytes(l.bmp, c.layout.height - 1, l.bmp.pitch));
    }
}

// A line-by-line caller that prefers four bytes a pixel gets blue, green,
// red, 255 with the very colours of the three-byte decode, whatever the
// layout; palettized screens keep their indices.
TEST(JpegReader, FourByteRowsCarryTheColoursOfThreeByteRows) {
    std::vector<uint8_t> grey(19 * 9);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 7);
    const struct {
        const char* name;
        JpegLayout layout;
    } cases[] = {
        {"full chroma", JpegLayout{24, 16, 3, 90, false, true}},
        {"subsampled, odd size", JpegLayout{37, 13, 3, 85, false, false}},
        {"progressive", JpegLayout{40, 24, 3, 80, true, false}},
        {"greyscale", JpegLayout{19, 9, 1, 90, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JpegLayout& l = c.layout;
        const std::string file =
            CompressJpeg(l, l.components == 1 ? grey : Textured(l.width, l.height));
        LineLoad three, four;
        LoadLines(&three, file, "jpg");
        LoadLines(&four, file, "jpg", MYBMP_PREFER_4_BYTES);
        ASSERT_EQ(three.result, 0);
        ASSERT_EQ(four.result, 0);
        EXPECT_EQ(four.bmp.depth, 32);
        EXPECT_EQ(four.bmp.flags, static_cast<uint32_t>(MYBMP_ORDER_BGR | MYBMP_ROWS_DOWN |
                                                        MYBMP_4_BYTES | MYBMP_LOAD_ONE_LINE));
        ASSERT_EQ(four.rows.size(), static_cast<size_t>(l.height));
        // Mismatches are counted and checked once, so a wrong decode gives one failure instead of
        // one for each pixel.
        int wrong = 0;
        for (int y = 0; y < l.height; ++y) {
            const std::string& t = three.rows[y];
            const std::string& f = four.rows[y];
            for (int x = 0; x < l.width; ++x) {
                // Pixel 2 lies at bytes 6 to 8 of the three-byte row and 8 to 11 of the four-byte
                // one, where it must read as bytes 8, 7, 6 and then 255.
                const char want[4] = {t[3 * x + 2], t[3 * x + 1], t[3 * x], '\xFF'};
                wrong += std::memcmp(&f[4 * x], want, 4) != 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // This test has no fixture to restore the hook, so it is put back by hand straight after the
    // load and before the checks.
    auto savedDepth = g_imageScreenDepth.load();
    g_imageScreenDepth = [] { return 8; };
    LineLoad indices;
    LoadLines(&indices, CompressJpeg(JpegLayout{}, Quadrants(16, 16)), "jpg", MYBMP_PREFER_4_BYTES);
    g_imageScreenDepth = savedDepth;
    EXPECT_EQ(indices.result, 0);
    EXPECT_EQ(indices.bmp.depth, 8);
}

// The name sits at bytes 6 to 9: "JFIF" after E0 and "Exif" after E1 are accepted, "jfif" is
// refused. A table marker DB right after the start needs no name. Ten bytes are enough to decide,
// four are not, even when all four are right.
TEST(JpegReader, SignatureTest) {
    struct Case {
        std::string head;
        BOOL accepted;
    } cases[] = {
        {Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}) + "JFIF" + std::string(1, '\0'), TRUE},
        {Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0x12, 0x34}) + "Exif" + std::string(2, '\0'), TRUE},
        {Bytes({0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 1, 2, 3, 4}), TRUE},
        {Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}) + "jfif" + std::string(1, '\0'), FALSE},
        {Bytes({0xFF, 0xD8, 0xFF, 0xE2, 0x00, 0x10}) + "ICC_", FALSE},
        {Bytes({0xFF, 0xD9, 0xFF, 0xE0, 0x00, 0x10}) + "JFIF", FALSE},
        {Bytes({0xFF, 0xD8, 0xFF, 0xDB}), FALSE},  // too short to tell
    };
    for (const Case& c : cases) {
        ReadWriteStream s;
        VURO_InitMemRW(&s, const_cast<char*>(c.head.data()), static_cast<int>(c.head.size()));
        EXPECT_EQ(CheckJpeg(&s), c.accepted) << testing::PrintToString(c.head);
    }

    const std::string file = CompressJpeg(JpegLayout{}, Quadrants(16, 16));
    ReadWriteStream s;
    VURO_InitMemRW(&s, const_cast<char*>(file.data()), static_cast<int>(file.size()));
    EXPECT_STREQ(CheckBitmapType(&s), "jpg");

    std::string lower = file;
    // Offset 6 is past the start marker, the E0 marker and the two length bytes. Only the name
    // changes, so nothing but the signature test can refuse the file.
    lower.replace(6, 4, "jfif");
    OutputCapture out;
    Loaded refused;
    LoadFromMem(&refused, lower, "jpg");
    EXPECT_EQ(refused.result, ERR_BMP_CANT_READ);
    EXPECT_EQ(out.Err(), "__gui_load_jpeg: not a JFIF or Exif file\n");
}

TEST(JpegReader, StartsAtTheMarkerWhereverTheStreamIs) {
    const std::vector<uint8_t> rgb = Quadrants(16, 16);
    const std::string data = "prefix of another file" + CompressJpeg(JpegLayout{}, rgb);
    ReadWriteStream s;
    VURO_InitMemRW(&s, const_cast<char*>(data.data()), static_cast<int>(data.size()));
    // 22 is the length of the prefix, so reading starts at the JPEG's first byte; a reader that
    // rewound to 0 would meet the text instead.
    s.seek(&s, 22, SEEK_SET);
    MyBitmap bmp{};
    RGBEntry pal[256];
    ASSERT_EQ(LoadMyBitmapEx(&bmp, pal, &s, "jpg"), 0);
    EXPECT_LE(MaxError(bmp, rgb), 6);
    UnloadMyBitmap(&bmp);
}

TEST(JpegReader, ACutFileLoadsWithTheLibrarysWarning) {
    // Busy rows, so that most of the file is scan data: the first rows flat red.
    std::vector<uint8_t> rgb = Quadrants(64, 64);
    uint32_t seed = 1;
    // The noise starts at row 8 and leaves the first eight rows, one row of JPEG blocks, as
    // Quadrants made them. The fixed seed gives the same file on each run.
    for (size_t i = 64 * 8 * 3; i < rgb.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so the sample is taken from
        // bits 16 to 23.
        rgb[i] = static_cast<uint8_t>(seed >> 16);
    }
    const std::string file = CompressJpeg(JpegLayout{64, 64, 3, 95, false, true}, rgb);
    const std::string cut = file.substr(0, file.size() * 6 / 10);
    // The cut has to fall after the scan marker: without one the load fails, as the "no scan" case
    // below shows, instead of ending in a warning.
    ASSERT_NE(cut.find(std::string("\xFF\xDA", 2)), std::string::npos);
    OutputCapture out;
    Loaded l;
    LoadFromMem(&l, cut, "jpg");
    LineLoad lines;
    LoadLines(&lines, cut, "jpg");
    out.Take();
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(lines.result, 0);
    EXPECT_EQ(lines.order.size(), 64u);
    EXPECT_EQ(out.Err(), "Premature end of JPEG file\nPremature end of JPEG file\n");
    // The top rows came before the cut.
    EXPECT_LE(std::abs(l.bmp.bits[0] - 220), 6);
}

// Files the library cannot decode: a negative result, the library's message,
// and the process goes on.
TEST(JpegReader, CorruptDataGivesANegativeResult) {
    // A complete header segment: its length 0x10 = 16 covers the two length bytes, the four
    // letters and the ten bytes after them, so whatever a case appends is read from a segment
    // boundary.
    const std::string jfif = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}) + "JFIF" +
                             Bytes({0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00});
    // A frame header with one component, then a scan header with no data after it. Height comes
    // before width, high byte first; the lengths 0x0B and 0x08 count themselves, so they must
    // change with the fields.
    auto sof = [](int precision, int width, int height) {
        return Bytes({0xFF, 0xC0, 0x00, 0x0B, precision, height >> 8, height & 0xFF, width >> 8,
                      width & 0xFF, 0x01, 0x01, 0x11, 0x00}) +
               Bytes({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    };
    const std::string good = CompressJpeg(JpegLayout{}, Quadrants(16, 16));
    // The text ends just before the scan marker, so the tables and the frame header are intact.
    // Were the marker not found, npos would keep the whole file and the case would load.
    std::string sosLess = good.substr(0, good.find(std::string("\xFF\xDA", 2)));

    struct Case {
        const char* name;
        std::string data;
        const char* message;  // the library's fatal line
    } cases[] = {
        {"garbage after the header", jfif + std::string(200, '\x5A'),
         "JPEG datastream contains no image\n"},
        {"only the signature", Bytes({0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 1, 2, 3, 4}), "\n"},
        {"twelve-bit samples", jfif + sof(12, 8, 8), "Unsupported JPEG data precision 12\n"},
        {"zero width", jfif + sof(8, 0, 8), "Empty JPEG image (DNL not supported)\n"},
        {"no scan", sosLess, "Invalid JPEG file structure: missing SOS marker\n"},
        // A comment whose length runs some 64 KB past the data: the skip ends
        // at the end of the data, an odd or an even number of bytes short.
        {"marker past the end, odd", jfif + Bytes({0xFF, 0xFE, 0xFF, 0xFF}) + "abc",
         "JPEG datastream contains no image\n"},
        {"marker past the end, even", jfif + Bytes({0xFF, 0xFE, 0xFF, 0xFF}) + "abcd",
         "JPEG datastream contains no image\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputCapture out;
        Loaded whole;
        LoadFromMem(&whole, c.data, "jpg");
        LineLoad lines;
        LoadLines(&lines, c.data, "jpg");
        out.Take();
        EXPECT_EQ(whole.result, ERR_BMP_CANT_READ);
        EXPECT_FALSE(lines.started);
        // The message is only searched for, since both loads write to the same text; the "\n" case
        // asks for no more than some line.
        EXPECT_NE(out.Err().find(c.message), std::string::npos) << out.Err();
    }
}

TEST(JpegReader, PalettizedScreensGetIndicesOfTheirFullRangePalette) {
    auto savedDepth = g_imageScreenDepth.load();
    auto savedPalette = g_imageScreenPalette.load();
    g_imageScreenDepth = [] { return 8; };
    g_imageScreenPalette = [](RGBEntry* colours, int count) {
        // Every entry but the two reds set below stays green, so a pixel matched to anything else
        // shows up as a wrong index.
        for (int i = 0; i < count; ++i) colours[i] = RGBEntry{0, 255, 0, 0};
        colours[0] = RGBEntry{255, 0, 0, 0};
        colours[1] = RGBEntry{64, 0, 0, 0};
        return count;
    };

    // Left block bright red, right block dark red: with the palette read as
    // 0..63 samples both would pick entry 0.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 8; ++y) {
        // The colour edge at x = 8 lies on the border of two 8 x 8 blocks, so each block is flat
        // and no ringing shifts a pixel to the other red.
        for (int x = 0; x < 16; ++x) {
            rgb.insert(rgb.end(), {static_cast<uint8_t>(x < 8 ? 255 : 64), 0, 0});
        }
    }
    const std::string file = CompressJpeg(JpegLayout{16, 8, 3, 100, false, true}, rgb);
    Loaded l;
    LoadFromMem(&l, file, "jpg");
    // Both hooks go back before the first ASSERT, which returns at once on failure and would leave
    // an 8-bit screen to later tests.
    g_imageScreenDepth = savedDepth;
    g_imageScreenPalette = savedPalette;

    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.bmp.depth, 8);
    EXPECT_EQ(l.bmp.pitch, 16u);
    EXPECT_EQ(l.bmp.flags, static_cast<uint32_t>(MYBMP_ORDER_RGB | MYBMP_ROWS_DOWN));
    int wrong = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) wrong += l.Row(y)[x] != (x < 8 ? 0 : 1);
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
