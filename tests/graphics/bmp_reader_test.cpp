// The BMP reader, over files written by the test's own small writer: every
// header, depth and compression, the row order, and refused or broken files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture.h"
#include "graphics.h"
#include "image_fixtures.h"

namespace {

using namespace fixtures;

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The characters are taken as unsigned because a plain char may be negative from 0x80 up, and
    // would then index before the digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// Loads the file whole and line by line and checks both against the rows
// expected (top row first, the leading bytes of each row).
void ExpectRows(const std::string& file, const std::vector<std::string>& rows,
                std::vector<int> order = {}) {
    Loaded whole;
    LoadFromMem(&whole, file, "bmp");
    // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on
    // with its next statement.
    ASSERT_EQ(whole.result, 0);
    ASSERT_EQ(whole.bmp.h, rows.size());
    for (size_t y = 0; y < rows.size(); ++y) {
        // The comparison covers as many bytes as the expected row has. Padding is checked only
        // where a test includes it in its rows.
        EXPECT_EQ(Hex(RowBytes(whole.bmp, y, rows[y].size())), Hex(rows[y])) << "row " << y;
    }

    LineLoad lines;
    LoadLines(&lines, file, "bmp");
    ASSERT_TRUE(lines.started);
    EXPECT_EQ(lines.result, 0);
    // With no order given, the lines have to arrive bottom row first, as BMP files normally store
    // them: 2, 1, 0 for three rows.
    if (order.empty()) {
        for (int y = static_cast<int>(rows.size()) - 1; y >= 0; --y) order.push_back(y);
    }
    EXPECT_EQ(lines.order, order);
    for (size_t y = 0; y < rows.size(); ++y) {
        EXPECT_EQ(Hex(lines.rows[static_cast<int>(y)].substr(0, rows[y].size())), Hex(rows[y]))
            << "line " << y;
    }
}

TEST(BmpReader, UncompressedDepthsAreCopiedAsStored) {
    struct Case {
        uint16_t bpp;
        int32_t width;
        int paletteSize;
        std::vector<std::string> rows;  // top first, as stored before padding
        uint32_t pitch;
        uint32_t flags;
    } cases[] = {
        {1, 9, 2, {"\xAA\x80", "\x55\x80"}, 4, MYBMP_3_BYTES},
        {4, 3, 16, {"\x12\x30", "\x45\x60"}, 4, MYBMP_3_BYTES},
        {8, 5, 256, {"\x01\x02\x03\x04\xFF", "\x05\x06\x07\x08\x09"}, 8, MYBMP_3_BYTES},
        {24, 3, 0, {"\x01\x02\x03\x04\x05\x06\x07\x08\x09", "\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12"},
         12, MYBMP_3_BYTES},
        {32, 2, 0, {"\x01\x02\x03\x04\x05\x06\x07\x08", "\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"}, 8,
         MYBMP_4_BYTES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        BmpLayout layout;
        layout.width = c.width;
        layout.height = 2;
        layout.bpp = c.bpp;
        layout.palette = GreyPalette(c.paletteSize);
        layout.pixels = StoreRows(c.rows);
        const std::string file = WriteBmp(layout);
        ExpectRows(file, c.rows);

        Loaded l;
        // This marks the entry just past the colour table, which the load must leave alone. With
        // no table that is entry 0. With 256 colours the index wraps to 0, where the table
        // overwrites the mark and the loop below checks the result.
        l.pal[c.paletteSize % 256] = RGBEntry{1, 2, 3, 4};
        LoadFromMem(&l, file, "bmp");
        EXPECT_EQ(l.bmp.depth, c.bpp);
        // Rows are rounded up to a multiple of 4 bytes: nine 1-bit pixels take 2 bytes and a pitch
        // of 4, and three 24-bit pixels take 9 bytes and a pitch of 12.
        EXPECT_EQ(l.bmp.pitch, c.pitch);
        EXPECT_EQ(l.bmp.frames, 1);
        EXPECT_EQ(l.bmp.flags, MYBMP_ORDER_BGR | MYBMP_ROWS_DOWN | c.flags);
        for (int i = 0; i < c.paletteSize; ++i) {
            EXPECT_EQ(l.pal[i].r, layout.palette[i].r);
            EXPECT_EQ(l.pal[i].g, layout.palette[i].g);
            EXPECT_EQ(l.pal[i].b, layout.palette[i].b);
        }
        if (c.paletteSize < 256) {
            EXPECT_EQ(l.pal[c.paletteSize].r, 1);  // beyond the table
        }
    }
}

// Values are given top row first and written low byte first. StoreRows then turns them into the
// padded rows of the file.
std::string Pixels16(const std::vector<std::vector<uint16_t>>& topFirst) {
    std::vector<std::string> rows;
    for (const auto& values : topFirst) {
        std::string row;
        for (uint16_t v : values) PutLE16(row, v);
        rows.push_back(row);
    }
    return StoreRows(rows);
}

TEST(BmpReader, SixteenBitPixelsAreWidenedToBlueGreenRed) {
    BmpLayout layout;
    layout.width = 3;  // 6 bytes a row and 2 of padding
    layout.height = 2;
    layout.bpp = 16;
    // Without masks the pixels are read as 5-5-5, and each channel moves to the top of its byte:
    // 31 becomes 0xF8 and 16 becomes 0x80. So 0x7C00, pure red, comes out as 00 00 F8, and 0x4210
    // as 80 80 80.
    layout.pixels = Pixels16({{0x7FFF, 0x001F, 0x7C00}, {0x03E0, 0x0000, 0x4210}});
    const std::string file = WriteBmp(layout);
    // The lengths are given because the rows contain zero bytes, at which a string built from a
    // bare literal would end.
    ExpectRows(file, {std::string("\xF8\xF8\xF8\xF8\x00\x00\x00\x00\xF8", 9),
                      std::string("\x00\xF8\x00\x00\x00\x00\x80\x80\x80", 9)});
    Loaded l;
    LoadFromMem(&l, file, "bmp");
    // The loaded depth is that of the widened pixels, not the file's 16. Three pixels take 9
    // bytes, which the pitch rounds up to 12.
    EXPECT_EQ(l.bmp.depth, 24);
    EXPECT_EQ(l.bmp.pitch, 12u);
    EXPECT_EQ(l.bmp.flags,
              static_cast<uint32_t>(MYBMP_ORDER_BGR | MYBMP_ROWS_DOWN | MYBMP_3_BYTES));
}

TEST(BmpReader, BitFieldsAreDecodedWithTheirMasks) {
    // Six-bit green widens to 0xFC where a five-bit channel reaches 0xF8, and a full ten-bit
    // channel gives 0xFF. The 32-bit results have a fourth byte: the alpha value where there is a
    // mask for it, as with 0x80 here, and 0 where there is none.
    struct Case {
        const char* name;
        uint32_t infoSize;
        uint16_t bpp;
        std::vector<uint32_t> masks;
        std::vector<uint32_t> values;  // one row
        std::string expected;
    } cases[] = {
        {"565 after a 40-byte header", 40, 16, {0xF800, 0x07E0, 0x001F},
         {0xFFFF, 0xF800, 0x07E0}, std::string("\xF8\xFC\xF8\x00\x00\xF8\x00\xFC\x00", 9)},
        {"565 inside a version 4 header", 108, 16, {0xF800, 0x07E0, 0x001F, 0},
         {0x001F, 0xFFFF}, std::string("\xF8\x00\x00\xF8\xFC\xF8", 6)},
        {"555 as bit fields", 40, 16, {0x7C00, 0x03E0, 0x001F}, {0x7FFF},
         "\xF8\xF8\xF8"},
        {"32 bits with alpha in a version 5 header", 124, 32,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {0x80112233},
         "\x33\x22\x11\x80"},
        {"10-bit channels", 40, 32, {0x3FF00000, 0x000FFC00, 0x000003FF},
         {0x3FF00000 | 0x000003FF}, std::string("\xFF\x00\xFF\x00", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpLayout layout;
        // The width follows from the number of values, and there is one row, so the row order
        // plays no part in these cases.
        layout.width = static_cast<int32_t>(c.values.size());
        layout.height = 1;
        layout.bpp = c.bpp;
        // Compression 3 marks bit fields, which makes the reader take the channel positions from
        // the masks.
        layout.compression = 3;
        layout.infoSize = c.infoSize;
        layout.masks = c.masks;
        std::string row;
        for (uint32_t v : c.values) {
            if (c.bpp == 16) {
                PutLE16(row, v);
            } else {
                PutLE32(row, v);
            }
        }
        layout.pixels = StoreRows({row});
        ExpectRows(WriteBmp(layout), {c.expected});
    }
}

TEST(BmpReader, Os2HeaderWithAFullColourTable) {
    BmpLayout layout;
    // The 12-byte header goes with colour entries of 3 bytes instead of 4, so the pixels begin at
    // 14 + 12 + 768 = 794.
    layout.infoSize = 12;
    layout.width = 2;
    layout.height = 2;
    layout.bpp = 8;
    layout.palette = GreyPalette(256);
    layout.pixels = StoreRows({std::string("\x00\xFF", 2), "\x10\x20"});
    const std::string file = WriteBmp(layout);
    ASSERT_EQ(file.size(), 794u + 8u);  // pixel data at 794: 256 entries of 3 bytes
    ExpectRows(file, {std::string("\x00\xFF", 2), "\x10\x20"});
    Loaded l;
    LoadFromMem(&l, file, "bmp");
    // The last entry is the one to check: if entries were read as 4 bytes each, the error would
    // have grown to 255 bytes by here.
    EXPECT_EQ(l.pal[255].r, 255);
    EXPECT_EQ(l.pal[255].g, 0);
    EXPECT_EQ(l.pal[255].b, 255);
}

TEST(BmpReader, TopDownFilesAreReadTopFirst) {
    BmpLayout layout;
    layout.width = 1;
    // A negative height means that the rows are stored from the top down.
    layout.height = -3;
    layout.bpp = 8;
    layout.palette = GreyPalette(4);
    // The rows are written by hand in file order, each padded to 4 bytes. StoreRows is not used
    // because it lays rows out bottom first.
    layout.pixels = std::string("\x01\0\0\0\x02\0\0\0\x03\0\0\0", 12);
    ExpectRows(WriteBmp(layout), {"\x01", "\x02", "\x03"}, {0, 1, 2});
}

TEST(BmpReader, ColourTablesLongerThanThePaletteAreSkipped) {
    BmpLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.bpp = 8;
    // An 8-bit pixel can name 256 colours, so the file holds 44 entries more than the palette has
    // room for.
    layout.palette = GreyPalette(300);
    layout.pixels = StoreRows({"\x07\x09"});
    const std::string file = WriteBmp(layout);

    // A palette array of exactly 256 entries on the heap, so that a write past
    // it is caught.
    auto pal = std::make_unique<RGBEntry[]>(256);
    MyBitmap bmp{};
    ASSERT_EQ(
        LoadMyBitmapFromMem(&bmp, pal.get(), file.data(), static_cast<int>(file.size()), "bmp"), 0);
    // These two values show that the pixels are found behind all 300 entries and not straight
    // after the 256 that fit.
    EXPECT_EQ(bmp.bits[0], 7);
    EXPECT_EQ(bmp.bits[1], 9);
    EXPECT_EQ(pal[255].b, 255);  // entry 255 of the file, not 299
    // The bitmap was filled by calling the loader directly and not through a Loaded, so the test
    // releases it itself.
    UnloadMyBitmap(&bmp);
}

TEST(BmpReader, Rle8RunsLiteralsAndPadding) {
    BmpLayout layout;
    layout.width = 4;
    layout.height = 3;
    layout.bpp = 8;
    layout.compression = 1;
    layout.palette = GreyPalette(256);
    layout.pixels =
        Bytes({0x03, 0x41, 0x00, 0x00,                          // bottom row: run, end of line
               0x00, 0x03, 0x41, 0x42, 0x43, 0x00, 0x00, 0x00,  // odd literal and its pad
               0x00, 0x04, 0x41, 0x42, 0x43, 0x44,              // even literal, no pad
               0x00, 0x01});                                    // end of bitmap
    // Columns that no code fills stay 0, such as the fourth one after the run and the literal of
    // three. If the literal's pad byte were not skipped, the codes after it would be read one byte
    // out of step.
    ExpectRows(WriteBmp(layout), {"\x41\x42\x43\x44", std::string("\x41\x42\x43\x00", 4),
                                std::string("\x41\x41\x41\x00", 4)});
}

TEST(BmpReader, Rle8EndOfBitmapStopsTheRows) {
    BmpLayout layout;
    layout.width = 2;
    layout.height = 3;
    layout.bpp = 8;
    layout.compression = 1;
    // A run of two fills the bottom row, then the end code arrives. The run of 9s behind it must
    // not be decoded.
    layout.pixels = Bytes({0x02, 0x07, 0x00, 0x01, 0x02, 0x09});
    const std::string file = WriteBmp(layout);

    Loaded whole;
    LoadFromMem(&whole, file, "bmp");
    ASSERT_EQ(whole.result, 0);
    EXPECT_EQ(RowBytes(whole.bmp, 2, 2), "\x07\x07");
    EXPECT_EQ(RowBytes(whole.bmp, 0, 2), std::string(2, '\0'));  // never decoded, and clean

    LineLoad lines;
    LoadLines(&lines, file, "bmp");
    EXPECT_EQ(lines.result, 0);
    EXPECT_EQ(lines.order, std::vector<int>{2});  // the row of the end code, then nothing
}

TEST(BmpReader, RleDeltasMoveRightAndUp) {
    BmpLayout layout;
    layout.width = 6;
    layout.height = 3;
    layout.bpp = 8;
    layout.compression = 1;
    layout.pixels = Bytes({0x01, 0x05,              // bottom row: one pixel
                         0x00, 0x02, 0x02, 0x01,  // two right, one row up
                         0x02, 0x09, 0x00, 0x00,  // two pixels there, end of line
                         0x00, 0x01});
    // The string is built with a count, since a "\0" literal would convert to an empty string.
    const std::string z(1, '\0');
    // After one pixel the position is column 1. The delta moves it to column 3 of the row above,
    // where the two 9s land in columns 3 and 4. The row that was left is still delivered, and so
    // is the empty top row in which the end code stands.
    ExpectRows(WriteBmp(layout), {z + z + z + z + z + z, z + z + z + "\x09\x09" + z,
                                "\x05" + z + z + z + z + z});
}

TEST(BmpReader, Rle4RunsAlternateFromTheirFirstPixel) {
    BmpLayout layout;
    layout.width = 5;
    layout.height = 2;
    layout.bpp = 4;
    layout.compression = 2;
    layout.palette = GreyPalette(16);
    layout.pixels = Bytes({0x03, 0x12, 0x02, 0x34, 0x00, 0x00,        // bottom: 1 2 1 | 3 4
                         0x00, 0x05, 0x12, 0x34, 0x50, 0x00,        // top: literal 1 2 3 4 5
                         0x00, 0x01});
    // Two pixels share a byte, the left one in the high half. The first run ends after three
    // pixels, so the second starts in a low half, yet it still begins with its own first value: 1
    // 2 1 3 4 packs to 12 13 40.
    ExpectRows(WriteBmp(layout), {std::string("\x12\x34\x50", 3), std::string("\x12\x13\x40", 3)});
}

TEST(BmpReader, CorruptRleStreamsStopAtTheRow) {
    struct Case {
        const char* name;
        std::string data;
        const char* line;
    } cases[] = {
        {"delta past the top row", Bytes({0x00, 0x02, 0x00, 0x05}),
         "__gui_load_bmp: corrupt RLE data\n"},
        {"data ends inside a row", Bytes({0x02, 0x01}), "__gui_load_bmp: RLE data ends early\n"},
        {"data ends inside a literal", Bytes({0x00, 0x04, 1, 2}),
         "__gui_load_bmp: RLE data ends early\n"},
    };
    // A jump of five rows leaves a picture of three. The other two streams stop without an end
    // code, one after a complete run and one with two of its literal's four pixels missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpLayout layout;
        layout.width = 4;  // a one-line buffer of exactly 4 bytes: a write past it is caught
        layout.height = 3;
        layout.bpp = 8;
        layout.compression = 1;
        layout.pixels = c.data;
        const std::string file = WriteBmp(layout);
        // The capture is in place before both loads, so it collects the message of each.
        OutputCapture out;
        LineLoad lines;
        LoadLines(&lines, file, "bmp");
        Loaded whole;
        LoadFromMem(&whole, file, "bmp");
        out.Take();
        // The headers are in order and the failure comes while rows are decoded, so the result is
        // ERR_BMP_OTHER and not the ERR_BMP_CANT_READ of a refused header.
        EXPECT_EQ(lines.result, ERR_BMP_OTHER);
        EXPECT_EQ(whole.result, ERR_BMP_OTHER);
        EXPECT_EQ(out.Err(), std::string(c.line) + c.line);
    }
}

// What runs, literals and deltas put past the width is dropped and the row
// goes on to its end of line; the rows are 4 pixels wide over a one-line
// buffer of exactly 4 bytes, so a write past it is caught.
TEST(BmpReader, RlePastTheWidthIsClippedAndTheRowGoesOn) {
    const std::string z(1, '\0');
    struct Case {
        const char* name;
        uint16_t bpp;
        std::string data;  // the bottom row, then one more row and the end
        std::string bottom;
    } cases[] = {
        {"RLE8 run", 8, Bytes({0x06, 0x01, 0x00, 0x00}), "\x01\x01\x01\x01"},
        {"RLE8 literal", 8, Bytes({0x00, 0x05, 1, 2, 3, 4, 5, 0, 0x00, 0x00}), "\x01\x02\x03\x04"},
        {"RLE8 run after a delta past the row", 8, Bytes({0x02, 0x01, 0x00, 0x02, 0x03, 0x00, 0x02, 0x07, 0x00, 0x00}),
         "\x01\x01" + z + z},
        {"RLE8 codes after the width", 8, Bytes({0x04, 0x03, 0x02, 0x04, 0x00, 0x03, 1, 2, 3, 0, 0x00, 0x00}),
         "\x03\x03\x03\x03"},
        // Eight nibbles wide: 4 bytes.
        {"RLE4 run", 4, Bytes({0x0B, 0x12, 0x00, 0x00}), "\x12\x12\x12\x12"},
        {"RLE4 literal", 4, Bytes({0x00, 0x0A, 0x12, 0x34, 0x56, 0x78, 0x9A, 0x00, 0x00, 0x00}),
         "\x12\x34\x56\x78"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpLayout layout;
        // Eight 4-bit pixels take the same 4 bytes as four 8-bit ones, so both kinds fill the
        // buffer exactly.
        layout.width = c.bpp == 8 ? 4 : 8;
        layout.height = 2;
        layout.bpp = c.bpp;
        layout.compression = c.bpp == 8 ? 1 : 2;
        layout.palette = GreyPalette(c.bpp == 8 ? 256 : 16);
        // Each stream goes on with the same short top row. If dropped pixels left the reader at
        // the wrong byte, or the row ended early, this row would come out wrong.
        layout.pixels = c.data + Bytes({0x02, 0x55, 0x00, 0x01});
        // The run of two pixels fills two bytes at 8 bits but a single one at 4 bits.
        const std::string top = c.bpp == 8 ? "\x55\x55" + z + z : "\x55" + z + z + z;
        ExpectRows(WriteBmp(layout), {top, c.bottom});
    }
}

// A tool that pads every row of an 8-bit RLE picture to a multiple of 4
// pixels: 97 columns encoded as 100. The picture loads and shows its 97
// columns; the row's padding bytes stay 0.
TEST(BmpReader, Rle8RowsPaddedPastAnOddWidthLoad) {
    constexpr int kWidth = 97, kHeight = 5;
    std::string data;
    for (int y = 0; y < kHeight; ++y) {
        data += Bytes({0x00, 60});  // a literal of 60 pixels
        for (int x = 0; x < 60; ++x) data.push_back(static_cast<char>(x + y));
        data += Bytes({40, 200 + y});  // a run of 40: 3 past the width
        // The last row closes with the end of the bitmap in place of an end of line.
        data += y == kHeight - 1 ? Bytes({0x00, 0x01}) : Bytes({0x00, 0x00});
    }
    BmpLayout layout;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.bpp = 8;
    layout.compression = 1;
    layout.palette = GreyPalette(256);
    layout.pixels = data;
    std::vector<std::string> rows;
    // Row y = 0 is stored first and is therefore the bottom row, so the expected rows are built
    // from the highest y down.
    for (int y = kHeight - 1; y >= 0; --y) {  // top row first: the last stored
        std::string row;
        for (int x = 0; x < 60; ++x) row.push_back(static_cast<char>(x + y));
        row += std::string(kWidth - 60, static_cast<char>(200 + y));
        // A row of 97 bytes is padded to 100. Adding the three zeros to the comparison shows that
        // the dropped end of the run did not spill into the padding.
        row += std::string(3, '\0');
        rows.push_back(row);
    }
    ExpectRows(WriteBmp(layout), rows);
}

TEST(BmpReader, CompressionsItCannotDecodeGiveMinus9) {
    struct Case {
        uint16_t bpp;
        uint32_t compression;
        int32_t height;
    } cases[] = {{8, 4, 1}, {8, 5, 1}, {24, 1, 1}, {8, 2, 1}, {8, 3, 1}, {8, 1, -1}};
    // Some of these codes are known but do not fit the picture: RLE8 with 24 bits, RLE4 with 8
    // bits, bit fields with 8 bits, and RLE in a top-down file.
    for (const Case& c : cases) {
        BmpLayout layout;
        layout.bpp = c.bpp;
        layout.compression = c.compression;
        layout.height = c.height;
        // The masks are supplied so that the refusal comes from the depth and not from a header
        // that lacks them.
        if (c.compression == 3) layout.masks = {0xF800, 0x07E0, 0x001F};
        layout.pixels = std::string(8, '\0');
        OutputCapture out;
        Loaded l;
        LoadFromMem(&l, WriteBmp(layout), "bmp");
        EXPECT_EQ(l.result, ERR_BMP_OTHER) << c.bpp << " " << c.compression;
        EXPECT_EQ(out.Err(), "__gui_load_bmp: unsupported compression\n");
    }
}

TEST(BmpReader, BadHeadersAreRefusedWithALine) {
    // It starts from a well-formed 2 x 2 file and applies one case's change, so that each refusal
    // can be traced to that change.
    auto with = [](auto change) {
        BmpLayout layout;
        layout.width = 2;
        layout.height = 2;
        layout.bpp = 8;
        layout.palette = GreyPalette(4);
        layout.pixels = std::string(8, '\x01');
        change(layout);
        return WriteBmp(layout);
    };
    std::string badSignature = with([](BmpLayout&) {});
    badSignature[1] = 'A';
    std::string oddInfoSize = with([](BmpLayout&) {});
    // The information header's size follows the 14-byte file header. 20 fits inside the file but
    // is no size the reader knows.
    oddInfoSize[14] = 20;
    std::string hugeInfoSize = with([](BmpLayout&) {});
    // Stored low byte first, this is 0xFFFFFFF0. It lies far past the end of the file, but read as
    // a signed number it would be -16 and pass a simple upper limit.
    hugeInfoSize.replace(14, 4, "\xF0\xFF\xFF\xFF");

    // The lowest height needs its own case because its positive counterpart does not fit in 32
    // bits, so it cannot simply be negated like other top-down heights.
    struct Case {
        const char* name;
        std::string file;
        const char* line;
    } cases[] = {
        {"signature", badSignature, "not a BMP file"},
        {"short file", "BM\x10", "not a BMP file"},
        {"information header size", oddInfoSize, "unknown information header"},
        {"header past the end", hugeInfoSize, "bad information header"},
        {"truncated header", with([](BmpLayout&) {}).substr(0, 30), "bad information header"},
        {"zero width", with([](BmpLayout& s) { s.width = 0; }), "bad image size"},
        {"zero height", with([](BmpLayout& s) { s.height = 0; }), "bad image size"},
        {"negative width", with([](BmpLayout& s) { s.width = -4; }), "bad image size"},
        {"lowest height", with([](BmpLayout& s) { s.height = INT32_MIN; }), "bad image size"},
        // Sizes past the picture size limit name themselves on a line first.
        {"picture too large", with([](BmpLayout& s) {
             // This picture needs 14,700,000,000 bytes, more than 32 bits can hold, so the size
             // has to be worked out in a wider type to be compared with the limit.
             s.width = s.height = 70000;
             s.bpp = 24;
         }),
         "picture of 70000 x 70000 pixels is over the size limit of 67108864 bytes\n"
         "__gui_load_bmp: bad image size"},
        {"row too large", with([](BmpLayout& s) {
             // A single row needs 8,589,934,588 bytes here. Cut to 32 bits, that is 0xFFFFFFFC, or
             // -4 as a signed number.
             s.width = 0x7FFFFFFF;
             s.height = 1;
             s.bpp = 32;
         }),
         "picture of 2147483647 x 1 pixels is over the size limit of 67108864 bytes\n"
         "__gui_load_bmp: bad image size"},
        {"zero bits per pixel", with([](BmpLayout& s) { s.bpp = 0; }), "bad bits per pixel"},
        {"64 bits per pixel", with([](BmpLayout& s) { s.bpp = 64; }), "bad bits per pixel"},
        // Rows of depths the format does not lay out would be read with the
        // wrong stride.
        {"2 bits per pixel", with([](BmpLayout& s) { s.bpp = 2; }), "bad bits per pixel"},
        {"12 bits per pixel", with([](BmpLayout& s) { s.bpp = 12; }), "bad bits per pixel"},
        {"data inside the headers", with([](BmpLayout& s) { s.dataOffset = 20; }),
         "bad colour table"},
        {"colour table past the end",
         with([](BmpLayout& s) { s.dataOffset = 2000; }).substr(0, 100), "bad colour table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputCapture out;
        Loaded l;
        LoadFromMem(&l, c.file, "bmp");
        LineLoad lines;
        LoadLines(&lines, c.file, "bmp");
        out.Take();
        EXPECT_EQ(l.result, ERR_BMP_CANT_READ);
        EXPECT_EQ(l.bmp.bits, nullptr);
        // The refusal has to come before line loading starts, so the caller is not asked to take
        // any rows.
        EXPECT_FALSE(lines.started);
        const std::string line = std::string("__gui_load_bmp: ") + c.line + "\n";
        // The file is loaded twice, whole and by lines, and each attempt prints its own message.
        EXPECT_EQ(out.Err(), line + line);
    }
}

// Uncompressed rows say how many bytes the pixels take: a file shorter than
// that is refused before any row is read or any buffer allocated.
TEST(BmpReader, AFileShorterThanItsPixelDataIsRefusedAtTheHeader) {
    // Three 24-bit pixels take 9 bytes, padded to 12, so the full pixel data is 36 bytes.
    BmpLayout layout;
    layout.width = 3;
    layout.height = 3;
    layout.bpp = 24;
    layout.pixels =
        StoreRows({std::string(9, '\x03'), std::string(9, '\x02'), std::string(9, '\x01')});

    BmpLayout cut = layout;
    cut.pixels = layout.pixels.substr(0, 12 + 5);  // the bottom row and part of the next
    // Sixteen-bit rows (read through the masks) are checked the same way.
    BmpLayout cut16 = layout;
    cut16.bpp = 16;
    // Rows of 6 bytes are padded to 8. Even without the last padding 8 + 8 + 6 = 22 bytes are
    // needed, and 21 are given.
    cut16.pixels = std::string(8 + 8 + 5, '\x10');
    for (const BmpLayout* l : {&cut, &cut16}) {
        SCOPED_TRACE(l->bpp);
        OutputCapture out;
        LineLoad lines;
        LoadLines(&lines, WriteBmp(*l), "bmp");
        Loaded whole;
        LoadFromMem(&whole, WriteBmp(*l), "bmp");
        out.Take();
        EXPECT_FALSE(lines.started);
        EXPECT_EQ(whole.result, ERR_BMP_CANT_READ);
        EXPECT_EQ(whole.bmp.bits, nullptr);
        EXPECT_EQ(out.Err(), "__gui_load_bmp: file shorter than its pixel data\n"
                             "__gui_load_bmp: file shorter than its pixel data\n");
    }

    // A last row that lacks only its padding is still whole.
    BmpLayout unpadded = layout;
    // This leaves 33 bytes, which is 12 + 12 + 9: two padded rows and the bare pixels of the last
    // one.
    unpadded.pixels.resize(layout.pixels.size() - 3);
    Loaded ok;
    LoadFromMem(&ok, WriteBmp(unpadded), "bmp");
    EXPECT_EQ(ok.result, 0);
    // The top row is stored last, so it is the one without padding, and it must still load in
    // full.
    EXPECT_EQ(RowBytes(ok.bmp, 0, 9), std::string(9, '\x03'));
}

}  // namespace
