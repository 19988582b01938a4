// The GIF reader, over files built byte by byte: the first image with its
// colour maps, LZW decoding, interlacing, transparency, and the diagnostics of
// broken or hostile files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "graphics.h"
#include "image_fixtures.h"

namespace {

using namespace fixtures;

// Pixels go in groups of seven; the first of every three groups is one colour, the other two are
// noise. With 256 colours, pixels 0 to 6 are 0, 7 to 20 are noise and 21 to 27 are 3. The
// generator steps on every pixel and wraps as unsigned arithmetic, so a seed gives the same
// picture each time.
std::vector<uint8_t> Noise(size_t n, int colours, uint32_t seed) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Runs of one colour between noisy stretches exercise both long table
        // strings and the code that is defined by its own use.
        out[i] = (i / 7) % 3 == 0 ? static_cast<uint8_t>((i / 7) % colours)
                                  : static_cast<uint8_t>((seed >> 16) % colours);
    }
    return out;
}

// The seed shifts red alone, which makes two maps of the same size tell apart: entry 0 has red 0
// with seed 0 and red 1 with seed 1.
std::vector<RGBEntry> Map(int n, int seed = 0) {
    std::vector<RGBEntry> map(n);
    for (int i = 0; i < n; ++i) {
        map[i] = RGBEntry{static_cast<uint8_t>(i + seed), static_cast<uint8_t>(3 * i),
                          static_cast<uint8_t>(255 - i), 0};
    }
    return map;
}

// Each pair is a code and its width in bits. Spelling out both lets a test build streams that an
// encoder would not write, and the widths must follow the growth of the decoder's table or the
// later codes are read from the wrong bits.
std::string Codes(const std::vector<std::pair<int, int>>& codes) {
    return SubBlocks(PackCodes(codes));
}

// The image data 44 01, read from the low bit in threes, is 4 (clear), 0 (the pixel) and 5 (end).
// The control extension sets the transparency flag with index 0, so the only pixel is a
// transparent one.
TEST(GifReader, TheClassicOnePixelTransparentFile) {
    const std::string file = Bytes({'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80,
                                    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9,
                                    0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00,
                                    0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01,
                                    0x00, 0x3B});
    ASSERT_EQ(file.size(), 43u);
    Loaded l;
    // A value the file does not contain, so the check of entry 1 below shows that the load has
    // overwritten it.
    l.pal[1] = RGBEntry{9, 9, 9, 9};
    LoadFromMem(&l, file, "gif");
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.bmp.w, 1u);
    EXPECT_EQ(l.bmp.h, 1u);
    EXPECT_EQ(l.bmp.depth, 8);
    // One byte of pixels is padded to a row of four.
    EXPECT_EQ(l.bmp.pitch, 4u);
    EXPECT_EQ(l.bmp.frames, 1);
    EXPECT_EQ(l.bmp.flags, static_cast<uint32_t>(MYBMP_ROWS_DOWN | MYBMP_KEYED));
    EXPECT_EQ(l.bmp.transparent, 0u);
    EXPECT_EQ(l.bmp.bits[0], 0);
    EXPECT_EQ(l.pal[0].r, 255);
    EXPECT_EQ(l.pal[1].r, 0);
}

TEST(GifReader, EncodedPicturesDecodeExactly) {
    struct Case {
        int width, height, colours, minCodeSize;
    } cases[] = {
        {37, 23, 256, 8},   // the table fills and starts over
        {200, 120, 256, 8},
        {16, 9, 4, 2},      // the smallest code size
        {31, 17, 32, 5},
        {19, 7, 2, 11},     // the largest code size the tables hold
        {1, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " s=" << c.minCodeSize);
        GifLayout layout;
        layout.width = static_cast<uint16_t>(c.width);
        layout.height = static_cast<uint16_t>(c.height);
        layout.globalMap = Map(c.colours);
        layout.minCodeSize = c.minCodeSize;
        layout.pixels = Noise(static_cast<size_t>(c.width) * c.height, c.colours, 7);
        const std::string file = WriteGif(layout);

        Loaded l;
        LoadFromMem(&l, file, "gif");
        ASSERT_EQ(l.result, 0);
        bool same = true;
        // Rows are compared one at a time over the picture's width, since the loaded rows may
        // carry padding that the source pixels do not have.
        for (int y = 0; y < c.height; ++y) {
            same &= std::equal(layout.pixels.begin() + y * c.width,
                               layout.pixels.begin() + (y + 1) * c.width, l.Row(y));
        }
        EXPECT_TRUE(same);
        // The last entry of the map shows that the whole map was read: with 32 colours its blue is
        // 255 - 31 = 224.
        EXPECT_EQ(l.pal[c.colours - 1].b, 255 - (c.colours - 1));

        // The same file again through the loader that hands over single rows. Without interlacing
        // they must come from 0 to the last, each exactly once by the count.
        LineLoad lines;
        LoadLines(&lines, file, "gif");
        EXPECT_EQ(lines.result, 0);
        ASSERT_EQ(lines.order.size(), static_cast<size_t>(c.height));
        EXPECT_EQ(lines.order.front(), 0);
        EXPECT_EQ(lines.order.back(), c.height - 1);
        EXPECT_EQ(lines.rows[c.height - 1].substr(0, c.width),
                  std::string(layout.pixels.end() - c.width, layout.pixels.end()));
    }
}

// Rows of an interlaced image are stored pass by pass; each row here holds its
// own number.
GifLayout Interlaced(uint16_t height, const std::vector<int>& storedOrder) {
    GifLayout layout;
    layout.width = 3;
    layout.height = height;
    layout.globalMap = Map(16);
    // Four bits hold indices up to 15, and so do the 16 map entries; as a pixel's index is its row
    // number, heights above 16 would not fit.
    layout.minCodeSize = 4;
    layout.interlaced = true;
    for (int row : storedOrder)
        layout.pixels.insert(layout.pixels.end(), 3, static_cast<uint8_t>(row));
    return layout;
}

// The passes take every eighth row from 0, every eighth from 4, every fourth from 2 and every
// second from 1. For ten rows that is 0, 8, then 4, then 2, 6, then the odd ones. With three rows
// the second pass is empty, and the decoder has to step over it.
TEST(GifReader, InterlacedRowsComeInPassOrder) {
    struct Case {
        uint16_t height;
        std::vector<int> order;
    } cases[] = {
        {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
        {3, {0, 2, 1}},
        {1, {0}},
        {5, {0, 4, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const std::string file = WriteGif(Interlaced(c.height, c.order));
        LineLoad lines;
        LoadLines(&lines, file, "gif");
        EXPECT_EQ(lines.result, 0);
        EXPECT_EQ(lines.order, c.order);

        // Loading the whole image puts each row at its own place, so row y must hold y whatever
        // order the file stores.
        Loaded whole;
        LoadFromMem(&whole, file, "gif");
        ASSERT_EQ(whole.result, 0);
        for (uint32_t y = 0; y < c.height; ++y)
            EXPECT_EQ(RowBytes(whole.bmp, y, 3), std::string(3, static_cast<char>(y)));
    }
}

TEST(GifReader, TransparencyNeedsTheFlagOfTheControlExtension) {
    GifLayout keyed;
    keyed.globalMap = Map(4);
    keyed.minCodeSize = 2;
    keyed.pixels = {3};
    keyed.transparent = 2;
    Loaded a;
    LoadFromMem(&a, WriteGif(keyed), "gif");
    EXPECT_EQ(a.bmp.flags, static_cast<uint32_t>(MYBMP_ROWS_DOWN | MYBMP_KEYED));
    EXPECT_EQ(a.bmp.transparent, 2u);

    GifLayout plain = keyed;
    // With the layout's own key taken out, the handwritten control block is the only one that
    // mentions transparency.
    plain.transparent = -1;
    plain.beforeImage = GraphicControl(0x00, 10, 5);  // index 5 given, flag clear
    Loaded b;
    LoadFromMem(&b, WriteGif(plain), "gif");
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.bmp.flags, static_cast<uint32_t>(MYBMP_ROWS_DOWN));
}

// The local map differs from the global one in size and in red, so a red of 1 in entry 0 can come
// only from the local map. Pixel 200 would lie outside the four global colours.
TEST(GifReader, ALocalMapReplacesTheGlobalOne) {
    GifLayout layout;
    layout.globalMap = Map(4);
    layout.localMap = Map(256, 1);
    layout.pixels = {200};
    Loaded l;
    LoadFromMem(&l, WriteGif(layout), "gif");
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.pal[0].r, 1);
    EXPECT_EQ(l.pal[255].r, 0);  // (255 + 1) & 0xFF
    EXPECT_EQ(l.pal[255].b, 0);
    EXPECT_EQ(l.bmp.bits[0], 200);
}

TEST(GifReader, ExtensionsBeforeTheImageAreSkippedWhole) {
    // Application data full of bytes that look like block markers.
    const std::string application =
        Bytes({0x21, 0xFF, 11}) + "XMP DataXMP" +
        SubBlocks(std::string("<x:a b=',;!'>,,;;!!\x2C\x3B\x21") + std::string(300, ','), 40);
    // 600 bytes make blocks of 255, 255 and 90; 255 is the most that the one-byte length can
    // state.
    const std::string comment = Bytes({0x21, 0xFE}) + SubBlocks(std::string(600, 'c'), 255);
    GifLayout layout;
    layout.width = 2;
    layout.globalMap = Map(4);
    layout.minCodeSize = 2;
    layout.pixels = {1, 2};
    layout.beforeImage = application + comment;
    OutputCapture out;
    Loaded l;
    LoadFromMem(&l, WriteGif(layout), "gif");
    EXPECT_EQ(l.result, 0);
    // The right pixels show that reading resumed exactly at the image descriptor after both
    // extensions.
    EXPECT_EQ(RowBytes(l.bmp, 0, 2), "\x01\x02");
    EXPECT_EQ(out.Err(), "");
}

TEST(GifReader, BrokenHeadersAreRefusedWithTheirLine) {
    GifLayout good;
    good.globalMap = Map(4);
    good.minCodeSize = 2;
    good.pixels = {1};
    const std::string file = WriteGif(good);
    const std::string head = file.substr(0, 13);  // header and screen descriptor
    // Four colours of three bytes follow the 13 bytes of head, so the image descriptor begins at
    // offset 25. The cuts and patches below count from there.
    const std::string map = file.substr(13, 12);
    std::string version88 = file;
    version88[4] = '8';
    std::string lowerCase = file;
    lowerCase[0] = 'g';
    std::string zeroWidth = file;
    // In the descriptor the width comes after the separator byte and two two-byte positions, hence
    // 5 bytes in.
    zeroWidth.replace(25 + 5, 2, std::string(2, '\0'));
    // Guards the offset: if the fixture writer placed anything before the descriptor, the patch
    // would have hit other bytes.
    ASSERT_EQ(zeroWidth[25], 0x2C);
    GifLayout local = good;
    local.localMap = Map(64);
    const std::string localFile = WriteGif(local);

    struct Case {
        const char* name;
        std::string data;
        // An empty line means the file is refused without a word; the result is the same in every
        // case.
        std::string line;
    } cases[] = {
        {"version 88a", version88, "GIF version number is not 87a or 89a\n"},
        {"lower-case signature", lowerCase, ""},
        {"short signature", "GIF8", ""},
        {"screen descriptor", file.substr(0, 9), "bad screen descriptor\n"},
        {"global map", file.substr(0, 20), "bad global colormap\n"},
        {"no block", head + map, "EOF on image data\n"},
        {"trailer first", head + map + "\x3B", "no image \n"},
        {"end after the extension byte", head + map + "\x21", ""},
        {"end inside a comment", head + map + Bytes({0x21, 0xFE, 10, 'a', 'b'}),
         "EOF on image data\n"},
        {"image descriptor", head + map + Bytes({0x2C, 0, 0, 0}), "bad image size\n"},
        {"zero width", zeroWidth, "bad image size\n"},
        {"local map", localFile.substr(0, 25 + 10 + 50), "bad local colormap\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputCapture out;
        Loaded l;
        LoadFromMem(&l, c.data, "gif");
        out.Take();
        EXPECT_EQ(l.result, ERR_BMP_CANT_READ);
        EXPECT_EQ(out.Err(), c.line.empty() ? "" : "__gui_load_gif: " + c.line);
    }
}

// A cut file still counts as loaded. How many rows survive depends on where the cut falls among
// the blocks, so the test takes the number from the row loader and then holds the whole-image load
// to the same rows.
TEST(GifReader, ATruncatedFileKeepsTheRowsDecodedBeforeTheCut) {
    GifLayout layout;
    layout.width = 8;
    layout.height = 8;
    layout.globalMap = Map(256);
    layout.pixels = Noise(64, 256, 3);
    // Small sub-blocks: a block cut short is lost whole, the ones before it are kept.
    layout.imageData = SubBlocks(PackCodes(LzwEncode(layout.pixels, 8)), 16);
    const std::string full = WriteGif(layout);
    const std::string cut = full.substr(0, full.size() - 30);

    OutputCapture out;
    LineLoad lines;
    LoadLines(&lines, cut, "gif");
    Loaded whole;
    LoadFromMem(&whole, cut, "gif");
    out.Take();
    EXPECT_EQ(lines.result, 0);
    EXPECT_EQ(whole.result, 0);
    ASSERT_FALSE(lines.order.empty());
    ASSERT_LT(lines.order.size(), 8u);  // the partial row is not delivered
    const int done = static_cast<int>(lines.order.size());
    for (int y = 0; y < done; ++y) {
        EXPECT_EQ(lines.order[y], y);
        EXPECT_EQ(RowBytes(whole.bmp, y, 8),
                  std::string(layout.pixels.begin() + 8 * y, layout.pixels.begin() + 8 * y + 8));
    }
    EXPECT_EQ(RowBytes(whole.bmp, 7, 8), std::string(8, '\0'));  // never reached, and clean

    // No image data at all after the descriptor.
    const std::string bare = full.substr(0, 13 + 3 * 256 + 10);  // up to the descriptor's end
    // Confirms that the descriptor starts right after the 13 bytes of head and the 768 of the map,
    // so that bare ends with its tenth byte.
    ASSERT_EQ(full[13 + 3 * 256], '\x2C');
    OutputCapture out2;
    Loaded none;
    LoadFromMem(&none, bare, "gif");
    // Here even the code size byte is absent, and the load fails; a file cut later, among its
    // codes, succeeds with what it has.
    EXPECT_EQ(none.result, ERR_BMP_LOAD);
    EXPECT_EQ(out2.Err(), "__gui_load_gif: EOF on image data\n");
}

// Code size 7 makes 128 the clear code and gives codes of 8 bits. The two pixels already decoded
// stay in the image, the rest of the row reads as zero, and the load succeeds with a diagnostic.
TEST(GifReader, CodesAskedForAfterTheDataAreABadDecode) {
    GifLayout layout;
    layout.width = 10;
    layout.globalMap = Map(128);
    layout.minCodeSize = 7;
    layout.imageData = Codes({{128, 8}, {1, 8}, {1, 8}});  // two pixels of ten, no end code
    OutputCapture out;
    Loaded l;
    LoadFromMem(&l, WriteGif(layout), "gif");
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(RowBytes(l.bmp, 0, 4), std::string("\x01\x01\x00\x00", 4));
    EXPECT_EQ(out.Err(), "__gui_load_gif: bad decode\n");
}

TEST(GifReader, AClearCodeStartsTheCodeSizeOver) {
    GifLayout layout;
    layout.width = 5;
    layout.globalMap = Map(4);
    // With code size 2, 4 is clear, 5 is end and new entries start at 6. Code 1 adds entry 6 and
    // code 2 adds entry 7, which fills the eight that 3 bits can address, so code 3 is already 4
    // bits wide. A decoder that kept 4 bits after the clear would misread the last two codes.
    layout.minCodeSize = 2;
    // Four codes grow the table to 8 entries and the code size to 4 bits; after
    // the clear code the next code has 3 bits again.
    layout.imageData = Codes({{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {4, 4}, {1, 3}, {5, 3}});
    Loaded l;
    LoadFromMem(&l, WriteGif(layout), "gif");
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(RowBytes(l.bmp, 0, 5), std::string("\x00\x01\x02\x03\x01", 5));
}

// After a clear, each code from the second on defines the next free entry with the code before it
// as prefix. So 7, 6, 7 gives entry 6 the prefix 7 and entry 7 the prefix 6, and the last 6 would
// be followed round for ever. In the same way 6, 7 makes entry 6 its own prefix. The decoder has
// to stop in both cases.
TEST(GifReader, HostileCodeStreamsStayInsideTheTables) {
    struct Case {
        const char* name;
        // Sizes of 12 and more are refused: the first codes are one bit wider than this, and GIF
        // codes go no further than 12 bits.
        int minCodeSize;
        std::string data;
        int result;
        const char* line;
    } cases[] = {
        {"code size 12", 12, Codes({{0, 12}}), ERR_BMP_LOAD, "bad code size\n"},
        {"code size 255", 255, Codes({{0, 8}}), ERR_BMP_LOAD, "bad code size\n"},
        {"two codes that are each other's prefix", 2,
         Codes({{4, 3}, {7, 3}, {6, 3}, {7, 3}, {6, 4}}), ERR_BMP_LOAD,
         "decoder stack overflow\n"},
        {"a code that is its own prefix", 2, Codes({{4, 3}, {6, 3}, {7, 3}, {6, 3}}), 0,
         "circular table entry\n"},
        {"an end code first", 2, Codes({{4, 3}, {5, 3}}), 0, ""},
        {"an empty data block", 2, std::string(1, '\0'), 0, "bad decode\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifLayout layout;
        // 10,000 pixels are far more than any of these streams supplies, so the decoder cannot
        // finish the picture before it meets the bad code or the end of the data.
        layout.width = 100;
        layout.height = 100;
        layout.globalMap = Map(4);
        layout.minCodeSize = c.minCodeSize;
        layout.imageData = c.data;
        const std::string file = WriteGif(layout);
        OutputCapture out;
        LineLoad lines;
        LoadLines(&lines, file, "gif");
        out.Take();
        EXPECT_EQ(lines.result, c.result);
        EXPECT_EQ(out.Err(), *c.line ? std::string("__gui_load_gif: ") + c.line : "");
    }
}

// Only the first six bytes count, so the dots after GIF89a do no harm, while GIF8 is too short to
// match. Case matters, and so does the version.
TEST(GifReader, SignatureCheck) {
    struct Case {
        std::string data;
        BOOL accepted;
    } cases[] = {{"GIF87a", TRUE}, {"GIF89a....", TRUE}, {"GIF88a", FALSE},
                 {"gif89a", FALSE}, {"GIF8", FALSE}};
    for (const Case& c : cases) {
        ReadWriteStream s;
        // The stream is given the exact length, so GIF8 ends after four bytes. The bytes belong to
        // the case, which outlives the stream.
        VURO_InitMemRW(&s, const_cast<char*>(c.data.data()), static_cast<int>(c.data.size()));
        EXPECT_EQ(CheckGif(&s), c.accepted) << c.data;
    }
}

}  // namespace
