// Bitmaps in a DC's format: set-up, whole pictures converted by the row
// expanders (palettes, frames, keys, alpha), image files loaded line by line,
// and pictures painted while they decode, at their own size or stretched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../graphics/image_fixtures.h"
#include "bitmap_check.h"
#include "draw_check.h"
#include "drawing/bitmap_load.h"
#include "gdi.h"
#include "temp_dir.h"

namespace {

using fixtures::BmpLayout;
using fixtures::GifLayout;
using fixtures::WriteBmp;
using fixtures::WriteGif;

// A bitmap released with UnloadBitmap when the test ends.
struct Loaded {
    Bitmap bm{};
    ~Loaded() { UnloadBitmap(&bm); }
};

Pixel Rgb(uint8_t r, uint8_t g, uint8_t b) { return RGB2Pixel(HDC_SCREEN, r, g, b); }

// A top-down 24-bit BMP of w x h whose pixel (x, y) is colour(x, y).
std::string Bmp24(int w, int h, uint32_t (*colour)(int, int)) {
    BmpLayout layout;
    layout.width = w;
    layout.height = -h;
    layout.bpp = 24;
    std::string pixels;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            row.push_back(static_cast<char>(c & 0xFF));
            row.push_back(static_cast<char>((c >> 8) & 0xFF));
            row.push_back(static_cast<char>((c >> 16) & 0xFF));
        }
        row.resize((row.size() + 3) / 4 * 4, '\0');
        pixels += row;
    }
    layout.pixels = pixels;
    return WriteBmp(layout);
}

uint32_t Gradient(int x, int y) { return static_cast<uint32_t>((x * 37) << 16 | (y * 23) << 8 | (x + y)); }

// A GIF of w x h indices whose palette gives entries `key` and `twin` the
// same colour.
std::string SharedKeyGif(int w, int h, int key, int twin) {
    GifLayout gif;
    gif.width = static_cast<uint16_t>(w);
    gif.height = static_cast<uint16_t>(h);
    gif.globalMap.resize(16);
    for (int i = 0; i < 16; ++i)
        gif.globalMap[i] = {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 16), 7, 0};
    gif.globalMap[key] = gif.globalMap[twin];
    gif.transparent = key;
    gif.minCodeSize = 4;
    for (int i = 0; i < w * h; ++i) gif.pixels.push_back(static_cast<uint8_t>(i % 16));
    return WriteGif(gif);
}

class Bitmaps : public DrawTest {};

TEST_F(Bitmaps, InitBitmapChecksTheCallersRowsOrMakesItsOwn) {
    std::vector<uint8_t> rows(40 * 3);
    Bitmap bm{};
    EXPECT_FALSE(InitBitmap(HDC_SCREEN, 10, 3, 39, rows.data(), &bm));  // 10 x 4 bytes > 39
    EXPECT_FALSE(InitBitmap(HDC_SCREEN, 10, 3, 0, rows.data(), &bm));
    EXPECT_FALSE(InitBitmap(HDC_SCREEN, 0, 3, 0, nullptr, &bm));
    EXPECT_FALSE(InitBitmap(HDC_SCREEN, 3, 0, 0, nullptr, &bm));
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 10, 3, 40, rows.data(), &bm));
    EXPECT_EQ(bm.bits, rows.data());
    EXPECT_EQ(bm.pitch, 40u);
    EXPECT_EQ(bm.bytesPerPixel, 4);
    EXPECT_EQ(bm.depth, 32);
    EXPECT_EQ(bm.type, 0);

    Loaded own;
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 7, 5, 0, nullptr, &own.bm));
    ASSERT_NE(own.bm.bits, nullptr);
    EXPECT_EQ(own.bm.pitch % 4, 0u);
    EXPECT_GE(own.bm.pitch, 28u);
    own.bm.bits[own.bm.pitch * 5 - 1] = 1;  // the rows are all there
}

TEST_F(Bitmaps, PixelFormatOfBitmapsWithAlphaPixels) {
    Bitmap bm{};
    bm.type = BITMAP_ALPHA_PIXELS;
    ASSERT_TRUE(InitBitmapPixelFormat(HDC_SCREEN, &bm));
    // The 32-bit screen has no alpha channel: the bitmap gets a format.
    ASSERT_NE(bm.alphaPixelFormat, nullptr);
    EXPECT_NE(bm.alphaPixelFormat, g_screenDC.surface->format);
    EXPECT_EQ(bm.alphaPixelFormat->aMask, 0x000000FFu);
    EXPECT_EQ(bm.alphaPixelFormat->rMask, 0xFF000000u);
    EXPECT_TRUE(bm.type & BITMAP_OWN_FORMAT);
    DeleteBitmapAlphaPixel(&bm);
    EXPECT_EQ(bm.alphaPixelFormat, nullptr);
    EXPECT_FALSE(bm.type & BITMAP_OWN_FORMAT);

    Bitmap plain{};
    plain.alphaPixelFormat = g_screenDC.surface->format;
    ASSERT_TRUE(InitBitmapPixelFormat(HDC_SCREEN, &plain));
    EXPECT_EQ(plain.alphaPixelFormat, nullptr);
}

TEST_F(Bitmaps, ExpandersMapEveryDepthAndPaletteRule) {
    // 4 bits without a palette: the 16 default colours; index 7 is silver.
    const uint8_t nibbles[] = {0x07, 0xF9};
    MyBitmap four{};
    four.depth = 4;
    four.w = 4;
    four.h = 1;
    four.pitch = 4;
    four.flags = MYBMP_ROWS_DOWN;
    four.frames = 1;
    std::vector<uint8_t> fourBits(4, 0);
    std::memcpy(fourBits.data(), nibbles, 2);
    four.bits = fourBits.data();
    Loaded a;
    ASSERT_EQ(ExpandMyBitmap(HDC_SCREEN, &a.bm, &four, nullptr, 0), 0);
    EXPECT_EQ(GetPixelInBitmap(&a.bm, 0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(GetPixelInBitmap(&a.bm, 1, 0), Rgb(192, 192, 192));
    EXPECT_EQ(GetPixelInBitmap(&a.bm, 2, 0), Rgb(255, 255, 255));
    EXPECT_EQ(GetPixelInBitmap(&a.bm, 3, 0), Rgb(255, 0, 0));

    // 8 bits without a palette: 3-3-2 fields scaled to the full range, so
    // that 0xFF is white rather than nearly black.
    uint8_t indices[4] = {0xFF, 0xE0, 0x1C, 0x03};
    MyBitmap eight = four;
    eight.depth = 8;
    eight.bits = indices;
    Loaded b;
    ASSERT_EQ(ExpandMyBitmap(HDC_SCREEN, &b.bm, &eight, nullptr, 0), 0);
    EXPECT_EQ(GetPixelInBitmap(&b.bm, 0, 0), Rgb(255, 255, 255));
    EXPECT_EQ(GetPixelInBitmap(&b.bm, 1, 0), Rgb(255, 0, 0));
    EXPECT_EQ(GetPixelInBitmap(&b.bm, 2, 0), Rgb(0, 255, 0));
    EXPECT_EQ(GetPixelInBitmap(&b.bm, 3, 0), Rgb(0, 0, 255));

    // 1 bit with a palette, rows stored bottom-up.
    uint8_t mono[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    const RGBEntry pal[2] = {{10, 20, 30, 0}, {200, 100, 50, 0}};
    MyBitmap one = four;
    one.depth = 1;
    one.w = 2;
    one.h = 2;
    one.flags = MYBMP_ROWS_UP;
    one.bits = mono;
    Loaded c;
    ASSERT_EQ(ExpandMyBitmap(HDC_SCREEN, &c.bm, &one, pal, 0), 0);
    EXPECT_EQ(GetPixelInBitmap(&c.bm, 0, 0), Rgb(10, 20, 30));   // top row: the second stored
    EXPECT_EQ(GetPixelInBitmap(&c.bm, 1, 0), Rgb(200, 100, 50));
    EXPECT_EQ(GetPixelInBitmap(&c.bm, 0, 1), Rgb(200, 100, 50));

    // 24 and 32 bits in either byte order.
    uint8_t rgb[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    MyBitmap deep = four;
    deep.w = 2;
    deep.bits = rgb;
    for (auto [depth, order, p0, p1] : {std::tuple{24, MYBMP_ORDER_RGB, Rgb(1, 2, 3), Rgb(4, 5, 6)},
                                         std::tuple{24, MYBMP_ORDER_BGR, Rgb(3, 2, 1), Rgb(6, 5, 4)},
                                         std::tuple{32, MYBMP_ORDER_RGB, Rgb(1, 2, 3), Rgb(5, 6, 7)},
                                         std::tuple{32, MYBMP_ORDER_BGR, Rgb(3, 2, 1), Rgb(7, 6, 5)}}) {
        deep.depth = static_cast<uint8_t>(depth);
        deep.flags = static_cast<uint32_t>(order);
        Loaded d;
        ASSERT_EQ(ExpandMyBitmap(HDC_SCREEN, &d.bm, &deep, nullptr, 0), 0);
        EXPECT_EQ(GetPixelInBitmap(&d.bm, 0, 0), p0) << depth << " " << order;
        EXPECT_EQ(GetPixelInBitmap(&d.bm, 1, 0), p1) << depth << " " << order;
    }
}

TEST_F(Bitmaps, ThreeByteRowsOfEveryWidthKeepEachPixelAndStayInTheirRows) {
    // Rows of 1 to 21 pixels, packed with no padding in a buffer of exactly
    // their size (a read past the last row is AddressSanitizer's), both byte
    // orders, stored top-down and bottom-up: four pixels go at a time while
    // sixteen bytes are left in the row, the rest one by one.
    for (uint32_t w = 1; w <= 21; ++w) {
        for (const uint32_t order : {MYBMP_ORDER_RGB, MYBMP_ORDER_BGR}) {
            for (const uint32_t rows : {MYBMP_ROWS_DOWN, MYBMP_ROWS_UP}) {
                constexpr uint32_t kRows = 3;
                std::vector<uint8_t> bytes(size_t{3} * w * kRows);
                for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(7 * i + 1);
                MyBitmap picture{};
                picture.depth = 24;
                picture.flags = order | rows;
                picture.w = w;
                picture.h = kRows;
                picture.pitch = 3 * w;
                picture.frames = 1;
                picture.bits = bytes.data();
                Loaded got;
                ASSERT_EQ(ExpandMyBitmap(HDC_SCREEN, &got.bm, &picture, nullptr, 0), 0);
                for (uint32_t y = 0; y < kRows; ++y) {
                    const uint32_t stored = rows == MYBMP_ROWS_UP ? kRows - 1 - y : y;
                    for (uint32_t x = 0; x < w; ++x) {
                        const uint8_t* p = &bytes[(stored * w + x) * 3];
                        const Pixel want = order == MYBMP_ORDER_RGB ? Rgb(p[0], p[1], p[2]) : Rgb(p[2], p[1], p[0]);
                        ASSERT_EQ(GetPixelInBitmap(&got.bm, static_cast<int>(x), static_cast<int>(y)), want)
                            << "width " << w << " order " << order << " rows " << rows << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(Bitmaps, ColoursOnDCsOfOtherFormats) {
    // 2, 3 and 4-byte DCs other than the screen's: the colour packing must
    // equal the DC's own colour mapping.
    struct Format {
        int depth;
        uint32_t r, g, b;
    } formats[] = {{16, 0xF800, 0x07E0, 0x001F}, {24, 0x0000FF, 0x00FF00, 0xFF0000},
                   {32, 0x000000FF, 0x0000FF00, 0x00FF0000}, {8, 0, 0, 0}};
    uint8_t rgb[9] = {200, 100, 50, 1, 2, 250, 255, 255, 255};
    MyBitmap picture{};
    picture.depth = 24;
    picture.flags = MYBMP_ORDER_RGB;
    picture.w = 3;
    picture.h = 1;
    picture.pitch = 12;
    picture.bits = rgb;
    for (const Format& f : formats) {
        HDC dc = CreateMemDC(4, 4, f.depth, 0, f.r, f.g, f.b, 0);
        ASSERT_NE(dc, nullptr) << f.depth;
        Loaded bm;
        ASSERT_EQ(ExpandMyBitmap(dc, &bm.bm, &picture, nullptr, 0), 0);
        EXPECT_EQ(bm.bm.bytesPerPixel, (f.depth + 7) / 8);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetPixelInBitmap(&bm.bm, x, 0), RGB2Pixel(dc, rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]))
                << f.depth << " pixel " << x;
        DeleteMemDC(dc);
    }
}

TEST_F(Bitmaps, ExpandMyBitmapFramesAndUnsupportedDepths) {
    uint8_t frames[8] = {0x11, 0, 0, 0, 0x22, 0, 0, 0};
    RGBEntry pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    MyBitmap picture{};
    picture.depth = 8;
    picture.w = 1;
    picture.h = 1;
    picture.pitch = 4;
    picture.size = 4;
    picture.frames = 2;
    picture.bits = frames;
    for (auto [frame, value] : {std::pair{1, 0x22}, {0, 0x11}, {2, 0x11}, {-1, 0x11}}) {
        Loaded bm;
        ASSERT_EQ(ExpandMyBitmap(HDC_SCREEN, &bm.bm, &picture, pal, frame), 0);
        EXPECT_EQ(GetPixelInBitmap(&bm.bm, 0, 0), Rgb(value, value, value)) << frame;
    }
    picture.depth = 16;
    Loaded bad;
    EXPECT_EQ(ExpandMyBitmap(HDC_SCREEN, &bad.bm, &picture, nullptr, 0), ERR_BMP_NOT_SUPPORTED);
    EXPECT_EQ(bad.bm.bits, nullptr);
    EXPECT_EQ(bad.bm.alphaPixelFormat, nullptr);
}

TEST_F(Bitmaps, KeysAlphaValuesAndAlphaPixels) {
    // A keyed 24-bit BGR picture whose transparent colour is 0xFF0000 keys
    // out pure red.
    uint8_t bgr[8] = {0, 0, 255, 0, 255, 0, 0, 0};
    MyBitmap picture{};
    picture.depth = 24;
    picture.w = 2;
    picture.h = 1;
    picture.pitch = 8;
    picture.frames = 1;
    picture.bits = bgr;
    picture.flags = MYBMP_ORDER_BGR | MYBMP_KEYED | MYBMP_ALPHA_VALUE;
    picture.transparent = 0xFF0000;
    picture.alpha = 77;
    Loaded keyed;
    ASSERT_EQ(ExpandMyBitmap(HDC_SCREEN, &keyed.bm, &picture, nullptr, 0), 0);
    EXPECT_EQ(keyed.bm.type, BITMAP_COLOR_KEY | BITMAP_ALPHA_VALUE);
    EXPECT_EQ(keyed.bm.colorKey, Rgb(255, 0, 0));
    EXPECT_EQ(GetPixelInBitmap(&keyed.bm, 0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(keyed.bm.alpha, 77);

    // 32-bit pixels with their own alpha blend as they are drawn.
    uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    MyBitmap alpha = picture;
    alpha.depth = 32;
    alpha.flags = MYBMP_ORDER_RGB | MYBMP_ALPHA_PIXELS;
    alpha.bits = rgba;
    Loaded blended;
    ASSERT_EQ(ExpandMyBitmap(HDC_SCREEN, &blended.bm, &alpha, nullptr, 0), 0);
    EXPECT_EQ(blended.bm.type, BITMAP_ALPHA_PIXELS | BITMAP_OWN_FORMAT);
    ASSERT_NE(blended.bm.alphaPixelFormat, nullptr);
    FillScreen(Rgb(0, 255, 0));
    ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 0, 0, 0, 0, &blended.bm));
    uint8_t r, g, b;
    Pixel2RGB(HDC_SCREEN, ScreenPixel(0, 0), &r, &g, &b);  // opaque red over green
    EXPECT_NEAR(r, 255, 2);
    EXPECT_NEAR(g, 0, 2);
    Pixel2RGB(HDC_SCREEN, ScreenPixel(1, 0), &r, &g, &b);  // half blue over green
    EXPECT_NEAR(g, 127, 2);
    EXPECT_NEAR(b, 128, 2);
}

TEST_F(Bitmaps, AGifKeySharedWithAnotherEntryIsMadeUnique) {
    const std::string gif = SharedKeyGif(16, 4, 3, 9);
    Loaded first, second;
    ASSERT_EQ(LoadBitmapFromMem(HDC_SCREEN, &first.bm, gif.data(), static_cast<int>(gif.size()), "gif"), 0);
    ASSERT_TRUE(first.bm.type & BITMAP_COLOR_KEY);
    for (uint32_t y = 0; y < first.bm.h; ++y)
        for (uint32_t x = 0; x < first.bm.w; ++x) {
            const bool key = (y * 16 + x) % 16 == 3;
            EXPECT_EQ(GetPixelInBitmap(&first.bm, x, y) == first.bm.colorKey, key) << x << "," << y;
        }
    // The twin keeps its colour, and the choice is the same every time.
    EXPECT_EQ(GetPixelInBitmap(&first.bm, 9, 0), Rgb(9 * 16, 255 - 9 * 16, 7));
    ASSERT_EQ(LoadBitmapFromMem(HDC_SCREEN, &second.bm, gif.data(), static_cast<int>(gif.size()), "gif"), 0);
    EXPECT_EQ(second.bm.colorKey, first.bm.colorKey);

    // Drawn, the key pixels show what was there.
    FillScreen(0x00ABCDEF);
    ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 0, 0, 0, 0, &first.bm));
    EXPECT_EQ(ScreenPixel(3, 0), 0x00ABCDEFu);
    EXPECT_EQ(ScreenPixel(9, 0), Rgb(9 * 16, 255 - 9 * 16, 7));
}

TEST_F(Bitmaps, LoadingFromFilesAndBlocksAndTheirFailures) {
    TempDir dir;
    const std::string bmp = Bmp24(7, 5, Gradient);
    const std::string path = dir.Write("picture.bmp", bmp);
    Loaded loaded;
    ASSERT_EQ(LoadBitmapFromFile(HDC_SCREEN, &loaded.bm, path.c_str()), 0);
    EXPECT_EQ(loaded.bm.w, 7u);
    EXPECT_EQ(loaded.bm.h, 5u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const uint32_t c = Gradient(x, y);
            EXPECT_EQ(GetPixelInBitmap(&loaded.bm, x, y), Rgb(c >> 16, (c >> 8) & 0xFF, c & 0xFF));
        }

    // Failures before the load starts leave the bitmap alone.
    Bitmap untouched{};
    untouched.w = 99;
    const std::string noDot = dir.Write("picture", bmp);
    OutputCapture quiet;
    EXPECT_EQ(LoadBitmapFromFile(HDC_SCREEN, &untouched, noDot.c_str()), ERR_BMP_UNKNOWN_TYPE);
    EXPECT_EQ(LoadBitmapFromFile(HDC_SCREEN, &untouched, dir.File("gone.bmp").c_str()), ERR_BMP_FILEIO);
    EXPECT_EQ(LoadBitmapFromMem(HDC_SCREEN, &untouched, bmp.data(), static_cast<int>(bmp.size()), "tga"),
              ERR_BMP_LOAD_SL);
    EXPECT_EQ(LoadBitmapFromMem(HDC_SCREEN, &untouched, "GIF", 3, "gif"), ERR_BMP_LOAD_SL);
    EXPECT_EQ(untouched.w, 99u);
    EXPECT_EQ(untouched.bits, nullptr);

    // A picture cut short fails during the load: no bits are left.
    const std::string cut = SharedKeyGif(16, 4, 3, 9).substr(0, 60);
    Loaded broken;
    EXPECT_LT(LoadBitmapFromMem(HDC_SCREEN, &broken.bm, cut.data(), static_cast<int>(cut.size()), "gif"), 0);
    EXPECT_EQ(broken.bm.bits, nullptr);
    EXPECT_EQ(broken.bm.alphaPixelFormat, nullptr);
}

// A picture converted whole goes into bits that are not zeroed first: what
// the conversion does not write (each row's padding past its pixels, the rows
// a cut picture never delivers) must still read as zero, as it did from
// zeroed bits. (Under AddressSanitizer new blocks are filled with 0xBE, so a
// byte left unwritten shows.) A 16-bit DC pads a row of 7 pixels by 2 bytes.
TEST_F(Bitmaps, WhatAWholeConversionDoesNotWriteReadsAsZero) {
    GifLayout gif;
    gif.width = 7;
    gif.height = 8;
    gif.globalMap = fixtures::GreyPalette(16);
    gif.minCodeSize = 4;
    for (int i = 0; i < 7 * 8; ++i) gif.pixels.push_back(static_cast<uint8_t>(i % 16));
    // Small sub-blocks: the cut loses the last rows whole.
    gif.imageData = fixtures::SubBlocks(fixtures::PackCodes(fixtures::LzwEncode(gif.pixels, 4)), 8);
    const std::string whole = WriteGif(gif);
    const std::string cut = whole.substr(0, whole.size() - 12);
    MyBitmap picture{};
    RGBEntry palette[256] = {};
    ASSERT_EQ(LoadMyBitmapFromMem(&picture, palette, whole.data(), static_cast<int>(whole.size()), "gif"), 0);

    HDC dc16 = CreateMemDC(8, 8, 16, 0, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(dc16, nullptr);
    struct Case {
        const char* name;
        HDC dc;
        const std::string* file;  // null: ExpandMyBitmap of the picture
    } cases[] = {
        {"loaded, 16 bits", dc16, &whole},  {"loaded cut short, 16 bits", dc16, &cut},
        {"loaded cut short, the screen", HDC_SCREEN, &cut}, {"expanded, 16 bits", dc16, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputCapture quiet;
        Loaded got;
        const int result = c.file ? LoadBitmapFromMem(c.dc, &got.bm, c.file->data(),
                                                      static_cast<int>(c.file->size()), "gif")
                                  : ExpandMyBitmap(c.dc, &got.bm, &picture, palette, 0);
        ASSERT_EQ(result, 0);
        ASSERT_EQ(got.bm.h, 8u);
        const size_t pixels = size_t{7} * got.bm.bytesPerPixel;
        // No entry of the palette maps to 0: a row delivered has no 0 pixel.
        uint32_t rowsShown = 0;
        for (uint32_t y = 0; y < 8; ++y) {
            const int row = static_cast<int>(y);
            const uint8_t* bytes = got.bm.bits + size_t{y} * got.bm.pitch;
            const bool shown = GetPixelInBitmap(&got.bm, 0, row) != 0;
            rowsShown += shown ? 1 : 0;
            for (int x = 0; shown && x < 7; ++x) {
                const RGBEntry& e = palette[picture.bits[y * picture.pitch + static_cast<uint32_t>(x)]];
                EXPECT_EQ(GetPixelInBitmap(&got.bm, x, row), RGB2Pixel(c.dc, e.r, e.g, e.b)) << x << "," << y;
            }
            if (!shown) EXPECT_EQ(std::count(bytes, bytes + got.bm.pitch, 0), got.bm.pitch) << "row " << y;
            EXPECT_EQ(std::count(bytes + pixels, bytes + got.bm.pitch, 0), got.bm.pitch - pixels) << "row " << y;
        }
        if (c.file == &cut) {
            EXPECT_GT(rowsShown, 0u);
            EXPECT_LT(rowsShown, 8u);
        } else {
            EXPECT_EQ(rowsShown, 8u);
        }
    }
    DeleteMemDC(dc16);
    UnloadMyBitmap(&picture);
}

// A picture painted line by line needs one row in the DC's format: one far
// too large to hold whole (10 GB at 32 bits) is still set up, with one row;
// loaded whole it is refused.
TEST_F(Bitmaps, OneLineSetUpNeedsOnlyARow) {
    MyBitmap picture{};
    picture.depth = 8;
    picture.w = 600000;
    picture.h = 4500;
    picture.pitch = 600000;
    RGBEntry palette[256] = {};
    Bitmap row{};
    ASSERT_EQ(InitBitmapFromMyBitmap(HDCToDC(HDC_SCREEN), &row, &picture, palette, false), 0);
    EXPECT_NE(row.bits, nullptr);
    EXPECT_EQ(row.pitch, 600000u * 4);
    ReleaseBitmap(&row);
    Bitmap whole{};
    EXPECT_EQ(InitBitmapFromMyBitmap(HDCToDC(HDC_SCREEN), &whole, &picture, palette, true), ERR_BMP_MEM);
    EXPECT_EQ(whole.bits, nullptr);
}

TEST_F(Bitmaps, PaintingEqualsLoadingAndDrawing) {
    TempDir dir;
    fixtures::JpegLayout jpeg;
    jpeg.width = 24;
    jpeg.height = 16;
    const std::vector<std::pair<std::string, std::string>> pictures = {
        {"a.bmp", Bmp24(9, 6, Gradient)},
        {"b.gif", SharedKeyGif(16, 5, 3, 9)},
        {"c.jpg", fixtures::CompressJpeg(jpeg, fixtures::Quadrants(24, 16))},
    };
    for (const auto& [name, data] : pictures) {
        const std::string path = dir.Write(name, data);
        FillScreen(0x00102030);
        Loaded loaded;
        ASSERT_EQ(LoadBitmapFromFile(HDC_SCREEN, &loaded.bm, path.c_str()), 0) << name;
        ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 40, 30, 0, 0, &loaded.bm));
        const std::vector<uint32_t> drawn = Snapshot({0, 0, 100, 100});
        FillScreen(0x00102030);
        Pushed();
        ASSERT_EQ(PaintImageFromFile(HDC_SCREEN, 40, 30, path.c_str()), 0) << name;
        EXPECT_EQ(Snapshot({0, 0, 100, 100}), drawn) << name;
        EXPECT_FALSE(Pushed().empty());
        FillScreen(0x00102030);
        ASSERT_EQ(PaintImageFromMem(HDC_SCREEN, 40, 30, data.data(), static_cast<int>(data.size()),
                                    name.substr(2).c_str()),
                  0);
        EXPECT_EQ(Snapshot({0, 0, 100, 100}), drawn) << name;
        EXPECT_TRUE(NoDrawingLockHeld());
    }
    EXPECT_EQ(PaintImageFromFile(HDC_SCREEN, 0, 0, "nodot"), ERR_BMP_UNKNOWN_TYPE);
}

// A picture painted while it decodes goes row by row straight into the frame
// where the row lies whole inside one visible rectangle, and through the
// box put where it does not: either way the frame shows what loading it and
// drawing it through the same DC shows, and nothing hidden changes.
TEST_F(Bitmaps, PaintingPartlyHiddenOrOffTheScreenEqualsLoadingAndDrawing) {
    fixtures::JpegLayout layout;
    layout.width = 40;
    layout.height = 24;
    const std::string jpeg = fixtures::CompressJpeg(layout, fixtures::Textured(40, 24));
    const int right = g_screenSurface->w;
    struct Case {
        const char* what;
        Rect window;
        std::vector<Rect> visible;  // screen coordinates
        Point at;                   // in the window
        uint32_t rop;
    } cases[] = {
        {"wholly visible", {100, 100, 200, 200}, {{100, 100, 200, 200}}, {10, 10}, RASTER_COPY},
        {"rows 8 to 15 half hidden by a window over them",
         {100, 100, 200, 200},
         {{100, 100, 200, 118}, {100, 118, 130, 126}, {100, 126, 200, 200}},
         {10, 10},
         RASTER_COPY},
        {"a column hidden in every row",
         {100, 100, 200, 200},
         {{100, 100, 125, 200}, {127, 100, 200, 200}},
         {10, 10},
         RASTER_COPY},
        {"running off the screen's right edge",
         {right - 30, 100, right + 70, 200},
         {{right - 30, 100, right + 70, 200}},
         {10, 10},
         RASTER_COPY},
        {"drawn with XOR", {100, 100, 200, 200}, {{100, 100, 200, 200}}, {10, 10}, RASTER_XOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND main = MakeMain(c.window, c.window);
        GlobalClipInfo* info = GetWindowClipInfo(main);
        EmptyClipRgn(&info->crgn);
        for (const Rect& rc : c.visible) AddClipRect(&info->crgn, &rc);
        ++info->age;
        HDC hdc = GetClientDC(main);
        SetRasterOperation(hdc, c.rop);
        const Rect area{c.window.left - 8, c.window.top - 8, std::min(c.window.right, right), c.window.bottom + 8};
        Loaded loaded;
        ASSERT_EQ(LoadBitmapFromMem(hdc, &loaded.bm, jpeg.data(), static_cast<int>(jpeg.size()), "jpg"), 0);
        FillScreen(0x00405060);
        ASSERT_TRUE(FillBoxWithBitmap(hdc, c.at.x, c.at.y, 0, 0, &loaded.bm));
        const std::vector<uint32_t> drawn = Snapshot(area);
        FillScreen(0x00405060);
        ASSERT_EQ(PaintImageFromMem(hdc, c.at.x, c.at.y, jpeg.data(), static_cast<int>(jpeg.size()), "jpg"), 0);
        const std::vector<uint32_t> painted = Snapshot(area);
        size_t differing = 0, background = 0;
        for (size_t i = 0; i < painted.size(); ++i) {
            differing += painted[i] != drawn[i];
            background += painted[i] == 0x00405060u;
        }
        EXPECT_EQ(differing, 0u);
        EXPECT_LT(background, painted.size()) << "something was drawn";
        ReleaseDC(hdc);
        EXPECT_TRUE(NoDrawingLockHeld(main));
    }
}

// Line-by-line loads take JPEG colour in four bytes a pixel; on every DC
// format they must give the pixels that the three-byte rows of a whole
// picture give.
TEST_F(Bitmaps, FourByteJpegRowsEqualThreeByteRowsOnEveryFormat) {
    struct Format {
        const char* name;
        int depth;
        uint32_t r, g, b, a;
    } formats[] = {{"screen", 0, 0, 0, 0, 0},
                   {"argb8888", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                   {"xbgr8888", 32, 0xFF, 0xFF00, 0xFF0000, 0},
                   {"rgb565", 16, 0xF800, 0x07E0, 0x001F, 0},
                   {"bgr888", 24, 0xFF, 0xFF00, 0xFF0000, 0}};
    fixtures::JpegLayout layout;
    layout.width = 37;  // eight-pixel steps and a tail
    layout.height = 11;
    layout.quality = 85;
    layout.fullChroma = false;
    const std::string jpeg = fixtures::CompressJpeg(layout, fixtures::Textured(37, 11));
    fixtures::Loaded whole;
    fixtures::LoadFromMem(&whole, jpeg, "jpg");
    ASSERT_EQ(whole.result, 0);
    ASSERT_EQ(whole.bmp.depth, 24);
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        HDC dc = f.depth ? CreateMemDC(40, 12, f.depth, 0, f.r, f.g, f.b, f.a) : HDC_SCREEN;
        if (f.depth) ASSERT_NE(dc, nullptr);
        Loaded fromRows, fromWhole;
        ASSERT_EQ(LoadBitmapFromMem(dc, &fromRows.bm, jpeg.data(), static_cast<int>(jpeg.size()), "jpg"), 0);
        ASSERT_EQ(ExpandMyBitmap(dc, &fromWhole.bm, &whole.bmp, whole.pal, 0), 0);
        ASSERT_EQ(fromRows.bm.pitch, fromWhole.bm.pitch);
        const size_t rowBytes = size_t{37} * fromRows.bm.bytesPerPixel;
        for (int y = 0; y < 11; ++y)
            EXPECT_EQ(0, std::memcmp(fromRows.bm.bits + y * fromRows.bm.pitch,
                                     fromWhole.bm.bits + y * fromWhole.bm.pitch, rowBytes))
                << "row " << y;
        if (f.depth) DeleteMemDC(dc);
    }
}

TEST_F(Bitmaps, APaintingOutsideTheClipRegionDecodesNothing) {
    HWND main = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    HDC hdc = GetClientDC(main);
    const std::string bmp = Bmp24(8, 8, Gradient);
    ReadWriteStream stream;
    VURO_InitMemRW(&stream, const_cast<char*>(bmp.data()), static_cast<int>(bmp.size()));
    EXPECT_EQ(PaintImageEx(hdc, 200, 200, &stream, "bmp"), ERR_BMP_OTHER);
    // Only the headers were read.
    EXPECT_LT(stream.seek(&stream, 0, SEEK_CUR), static_cast<int32_t>(bmp.size()));
    EXPECT_TRUE(Lit({0, 0, 300, 300}).empty());
    main->Style &= ~STYLE_VISIBLE;
    EXPECT_EQ(PaintImageFromMem(hdc, 0, 0, bmp.data(), static_cast<int>(bmp.size()), "bmp"), ERR_BMP_OTHER);
    EXPECT_EQ(StretchPaintImageFromMem(hdc, 0, 0, 5, 5, bmp.data(), static_cast<int>(bmp.size()), "bmp"),
              ERR_BMP_OTHER);
    EXPECT_TRUE(NoDrawingLockHeld(main));
    ReleaseDC(hdc);
}

// The colour of source row y of the stretch pictures.
uint32_t RowColour(int, int y) { return static_cast<uint32_t>(0x100000 * (y + 1) + 0x40); }

TEST_F(Bitmaps, StretchedPaintingFollowsTheRowMap) {
    struct Case {
        int from, to;
        std::vector<int> shown;  // the source row of each destination row
    } cases[] = {
        {2, 4, {0, 0, 0, 1}},
        {4, 2, {1, 3}},
        {3, 6, {0, 0, 0, 1, 1, 2}},
        {6, 3, {1, 3, 5}},
        {5, 5, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const std::string bmp = Bmp24(3, c.from, RowColour);
        FillScreen(0);
        ASSERT_EQ(StretchPaintImageFromMem(HDC_SCREEN, 10, 10, 3, c.to, bmp.data(),
                                           static_cast<int>(bmp.size()), "bmp"),
                  0);
        for (int d = 0; d < c.to; ++d) {
            const uint32_t col = RowColour(0, c.shown[d]);
            EXPECT_EQ(ScreenPixel(11, 10 + d), Rgb(col >> 16, (col >> 8) & 0xFF, col & 0xFF))
                << c.from << " -> " << c.to << ", row " << d;
        }
        EXPECT_EQ(ScreenPixel(11, 10 + c.to), 0u);
    }
}

TEST_F(Bitmaps, StretchedPaintingStepsColumnsToTheNearestPixel) {
    const std::string bmp = Bmp24(4, 2, Gradient);
    ASSERT_EQ(StretchPaintImageFromMem(HDC_SCREEN, 0, 0, 10, 2, bmp.data(), static_cast<int>(bmp.size()), "bmp"), 0);
    const int64_t step = (int64_t{4} << 16) / 10;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint32_t c = Gradient(static_cast<int>((x * step) >> 16), y);
            EXPECT_EQ(ScreenPixel(x, y), Rgb(c >> 16, (c >> 8) & 0xFF, c & 0xFF)) << x << "," << y;
        }

    // A width or height below 1 returns at once, reading nothing.
    ReadWriteStream stream;
    VURO_InitMemRW(&stream, const_cast<char*>(bmp.data()), static_cast<int>(bmp.size()));
    EXPECT_EQ(StretchPaintImageEx(HDC_SCREEN, 0, 0, 0, 5, &stream, "bmp"), 0);
    EXPECT_EQ(StretchPaintImageEx(HDC_SCREEN, 0, 0, 5, -1, &stream, "bmp"), 0);
    EXPECT_EQ(stream.seek(&stream, 0, SEEK_CUR), 0);
}

}  // namespace
