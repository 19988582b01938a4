// Glyphs in the frame buffer: the test font's "F" drawn plain, bold, italic,
// with a border, flipped, underlined and struck out, compared with crops of
// the screen written out as text ('#' text colour, 'o' background colour,
// '.' the black screen).
#include <gtest/gtest.h>

#include "text_fixture.h"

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
