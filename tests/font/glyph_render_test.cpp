// Glyphs in the frame buffer: the test font's "F" drawn plain, bold, italic,
// with a border, flipped, underlined and struck out, compared with crops of
// the screen written out as text ('#' text colour, 'o' background colour,
// '.' the black screen).
#include <gtest/gtest.h>

#include "text_fixture.h"
#include "ttf_builder.h"

namespace {

struct GoldenCase {
    const char* name;
    const char* letters;  // style letters of the logical font
    int bkMode;
    Rect crop;            // x, y, w, h of the crop
    std::string golden;
};

class GlyphRenderTest : public TextTest {};

// The glyph's top-left is at (10, 20): the base line lies at y 29 (ascent 9).
TEST_F(GlyphRenderTest, StylesOfOneGlyphMatchTheirGoldens) {
    LoadTestFont();
    const GoldenCase cases[] = {
        {"plain", "rrncnn", BM_TRANSPARENT, {9, 19, 11, 12},
         Rows({"...........",
               "...........",
               "..#####....",
               "..#........",
               "..#........",
               "..####.....",
               "..#........",
               "..#........",
               "..#........",
               "...........",
               "...........",
               "..........."})},
        {"bold", "brncnn", BM_TRANSPARENT, {9, 19, 11, 12},
         Rows({"...........",
               "...........",
               "..######...",
               "..##.......",
               "..##.......",
               "..#####....",
               "..##.......",
               "..##.......",
               "..##.......",
               "...........",
               "...........",
               "..........."})},
        // Row r of 10 starts (10 - r) / 2 pixels to the right; 4 slant
        // columns, so the top row's fifth shift is cut at the box.
        {"italic", "rincnn", BM_TRANSPARENT, {9, 19, 14, 12},
         Rows({"..............",
               "..............",
               "......#####...",
               "......#.......",
               ".....#........",
               ".....####.....",
               "....#.........",
               "....#.........",
               "...#..........",
               "..............",
               "..............",
               ".............."})},
        {"border", "lrncnn", BM_TRANSPARENT, {9, 19, 11, 12},
         Rows({"...........",
               "..ooooo....",
               ".o#####o...",
               ".o#oooo....",
               ".o#ooo.....",
               ".o####o....",
               ".o#ooo.....",
               ".o#o.......",
               ".o#o.......",
               "..o........",
               "...........",
               "..........."})},
        {"mirrored", "rrHcnn", BM_TRANSPARENT, {9, 19, 11, 12},
         Rows({"...........",
               "...........",
               "...#####...",
               ".......#...",
               ".......#...",
               "....####...",
               ".......#...",
               ".......#...",
               ".......#...",
               "...........",
               "...........",
               "..........."})},
        // Upside down and hung 4 rows lower (2 x 9 - 10 - 9 / 2).
        {"upside down", "rrVcnn", BM_TRANSPARENT, {9, 19, 11, 16},
         Rows({"...........",
               "...........",
               "...........",
               "...........",
               "...........",
               "...........",
               "...........",
               "..#........",
               "..#........",
               "..#........",
               "..####.....",
               "..#........",
               "..#........",
               "..#####....",
               "...........",
               "..........."})},
        // Along the base line from the start to the pen, both ends included.
        {"underline", "rrncun", BM_TRANSPARENT, {9, 19, 11, 12},
         Rows({"...........",
               "...........",
               "..#####....",
               "..#........",
               "..#........",
               "..####.....",
               "..#........",
               "..#........",
               "..#........",
               "...........",
               ".#########.",
               "..........."})},
        // At base line + descent - size / 2.
        {"strike-out", "rrncns", BM_TRANSPARENT, {9, 19, 11, 12},
         Rows({"...........",
               "...........",
               "..#####....",
               "..#........",
               "..#........",
               "..####.....",
               ".#########.",
               "..#........",
               "..#........",
               "...........",
               "...........",
               "..........."})},
        // An opaque background paints the glyph's whole cell.
        {"opaque", "rrncnn", BM_OPAQUE, {9, 19, 11, 12},
         Rows({"...........",
               ".oooooooo..",
               ".o#####oo..",
               ".o#oooooo..",
               ".o#oooooo..",
               ".o####ooo..",
               ".o#oooooo..",
               ".o#oooooo..",
               ".o#oooooo..",
               ".oooooooo..",
               ".oooooooo..",
               "..........."})},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillScreen(kBlack);
        LogFont* lf = Font("rbf", "test", "ISO8859-1", c.letters, 10);
        ASSERT_NE(lf, nullptr);
        SelectFont(HDC_SCREEN, lf);
        SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, static_cast<uint32_t>(c.bkMode));
        TextOutLen(HDC_SCREEN, 10, 20, "F", 1);
        EXPECT_EQ(Crop(c.crop.left, c.crop.top, c.crop.right, c.crop.bottom), c.golden)
            << DumpScreenForTest(std::string("glyph_") + c.name);
    }
}

}  // namespace

namespace {

TEST_F(GlyphRenderTest, AWholeNumberScaleEnlargesEveryPixel) {
    LoadTestFont();
    SelectFont(HDC_SCREEN, Font("rbf", "test", "ISO8859-1", "rrncnn", 10));
    TextOutLen(HDC_SCREEN, 10, 20, "F", 1);
    const std::string plain = Crop(10, 20, 8, 10);
    FillScreen(kBlack);
    LogFont* big = Font("rbf", "test", "ISO8859-1", "rrnSnn", 20);
    ASSERT_EQ(big->sbc_scale, 2);
    SelectFont(HDC_SCREEN, big);
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 10, 20, "F", 1), 16);
    std::string doubled;
    for (size_t start = 0; start < plain.size(); start += 9) {
        std::string row;
        for (int c = 0; c < 8; ++c) row += std::string(2, plain[start + c]);
        doubled += (doubled.empty() ? "" : "\n") + row + "\n" + row;
    }
    EXPECT_EQ(Crop(10, 20, 16, 20), doubled);
}

TEST_F(GlyphRenderTest, SmoothingBlendsTheEdgesOfA1BitGlyph) {
    LoadTestFont();
    // Weight "k" asks for grey glyphs; the raw font has none, so its 1-bit
    // glyph is smoothed: ink at full strength, a clear pixel 3/16 a side
    // neighbour and 1/16 a corner neighbour.
    SelectFont(HDC_SCREEN, Font("rbf", "test", "ISO8859-1", "krncnn", 10));
    TextOutLen(HDC_SCREEN, 10, 20, "F", 1);
    EXPECT_GE(ScreenPixel(11, 21) & 0xFF, 0xFEu);  // ink
    // Left of the stem: one side and two corner neighbours.
    EXPECT_NEAR(ScreenPixel(10, 23) & 0xFF, 5 * 16, 2);
    // Above the stem's top-left pixel: one corner neighbour.
    EXPECT_NEAR(ScreenPixel(10, 20) & 0xFF, 16, 2);
    EXPECT_EQ(ScreenPixel(16, 27), kBlack);  // touches nothing
}

TEST_F(GlyphRenderTest, AnOpaqueBackgroundPaintsTheWholeAdvanceCell) {
    // A counting font's box is one pixel narrower than its advance; the
    // opaque cell still reaches the next pen, from the ascent down over the
    // font's height.
    AddCountingFont("ttf-cnta-rrncnn-0-0-ISO8859-1", 10, false);
    LogFont* lf = Font("ttf", "cnta", "ISO8859-1", "rrncnn", 12);
    SelectFont(HDC_SCREEN, lf);
    SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, BM_OPAQUE);
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 10, 20, "A", 1), 11);
    EXPECT_EQ(Crop(9, 19, 13, 1), ".............");
    EXPECT_EQ(Crop(9, 20, 13, 1), ".##########o.");
    EXPECT_EQ(Crop(9, 31, 13, 1), ".##########o.");
    EXPECT_EQ(Crop(9, 32, 13, 1), ".............");
    // Transparent: only the text pixels change.
    FillScreen(kBlack);
    SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    TextOutLen(HDC_SCREEN, 10, 20, "A", 1);
    EXPECT_EQ(Crop(9, 20, 13, 1), ".##########..");
}

TEST_F(GlyphRenderTest, TheSameTextAtEveryPixelSize) {
    LoadTestFont();
    LogFont* lf = Font("rbf", "test", "ISO8859-1", "rrncun", 10);
    struct Depth {
        int bits;
        uint32_t r, g, b;
    };
    const Depth depths[] = {{16, 0xF800, 0x07E0, 0x001F}, {24, 0xFF0000, 0xFF00, 0xFF},
                            {32, 0xFF0000, 0xFF00, 0xFF}};
    for (const Depth& d : depths) {
        SCOPED_TRACE(d.bits);
        HDC dc = CreateMemDC(64, 32, d.bits, 0, d.r, d.g, d.b, 0);
        ASSERT_NE(dc, nullptr);
        SelectFont(dc, lf);
        const Pixel white = RGB2Pixel(dc, 255, 255, 255);
        SetDCAttr(dc, DC_ATTR_TEXT_COLOR, white);
        SetDCAttr(dc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
        EXPECT_EQ(TextOutLen(dc, 4, 4, "FL", 2), 16);
        int ink = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) ink += GetPixel(dc, x, y) == white;
        EXPECT_EQ(ink, 14 + 11 + 17);  // F, L and the underline below them
        EXPECT_EQ(GetPixel(dc, 5, 5), white);
        DeleteMemDC(dc);
    }
}

}  // namespace

namespace {

TEST_F(GlyphRenderTest, GreyGlyphsOfTheDriverBecomeTheTextColour) {
    // The test face's "A" is a filled box of 20 x 35 pixels at size 50: every
    // grey level is full, bold repeats the last column.
    const std::string path = dir_.Write("font.ttf", ttf::Build(ttf::TestFont()));
    hGuiEtc = LoadEtcFile(
        dir_.Write("main.cfg", "[truetypefonts]\nfont_number=1\nname0=ttf-test-rrncnn-0-0-ISO8859-1"
                               "\nfontfile0=" + path + "\n")
            .c_str());
    ASSERT_EQ(LoadTrueTypeFonts(), 1);
    struct Case {
        const char* letters;
        int columns;
    };
    for (const Case& c : {Case{"krncnn", 20}, Case{"drncnn", 21}}) {
        SCOPED_TRACE(c.letters);
        FillScreen(kBlack);
        SelectFont(HDC_SCREEN, Font("ttf", "test", "ISO8859-1", c.letters, 50));
        TextOutLen(HDC_SCREEN, 100, 100, "A", 1);
        int full = 0, other = 0;
        for (int y = 80; y < 180; ++y)
            for (int x = 90; x < 160; ++x) {
                const uint32_t p = ScreenPixel(x, y);
                if ((p & 0xFF) >= 0xFE && (p >> 16) >= 0xFE) ++full;
                else if (p != kBlack) ++other;
            }
        EXPECT_EQ(full, c.columns * 35);
        EXPECT_EQ(other, 0);
    }
}

}  // namespace
