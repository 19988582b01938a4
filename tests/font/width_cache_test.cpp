// The character-width caches over counting fonts that measure through glyph
// boxes (as TrueType fonts do): each font and each character keeps its own
// width, a cached character asks the driver for nothing, and the start and
// the language change clear and fill them.
#include <gtest/gtest.h>

#include "text_fixture.h"

namespace {

class WidthCacheTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        a_ = AddCountingFont("ttf-cnta-rrncnn-0-0-ISO8859-1", 10, false);
        b_ = AddCountingFont("ttf-cntb-rrncnn-0-0-ISO8859-1", 20, false);
        m_ = AddCountingFont("ttf-cntm-rrncnn-0-0-GB2312-0", 30, true);
        fa_ = Font("ttf", "cnta", "ISO8859-1", "rrncnn", 16);
        fb_ = Font("ttf", "cntb", "ISO8859-1", "rrncnn", 16);
        g_SysLogFont[0] = fa_;  // the single-byte half of multi-byte fonts
        fm_ = Font("ttf", "cntm", "GB2312-0", "rrncnn", 16);
        ASSERT_TRUE(fa_ && fb_ && fm_);
        ASSERT_EQ(fm_->mbc_devfont, m_);
    }
    int Width(LogFont* lf, const char* text, int dispId = GetMainDispDev()) {
        SelectFont(HDC_SCREEN, lf);
        SIZE size;
        GetTextExtentEx(HDC_SCREEN, text, -1, &size, dispId);
        return size.cx;
    }
    static int Boxes(DevFont* df) { return counting_font::Of(df).boxes; }
    int AllBoxes() const { return Boxes(a_) + Boxes(b_) + Boxes(m_); }

    DevFont *a_ = nullptr, *b_ = nullptr, *m_ = nullptr;
    LogFont *fa_ = nullptr, *fb_ = nullptr, *fm_ = nullptr;
};

TEST_F(WidthCacheTest, EveryFontAndCharacterMeasuresWithItsOwnWidth) {
    // The first byte 0xB0 measured first with one font must not answer for
    // another font, nor for a two-byte character starting with it.
    EXPECT_EQ(Width(fa_, "\xB0"), 10);
    EXPECT_EQ(Width(fb_, "\xB0"), 20);
    EXPECT_EQ(Width(fm_, "\xB0\xA1"), 50);
    EXPECT_EQ(Width(fm_, "A\xB0\xA1" "B"), 11 + 50 + 12);
    // Asked again, from the caches: the same answers.
    EXPECT_EQ(Width(fa_, "\xB0"), 10);
    EXPECT_EQ(Width(fb_, "\xB0"), 20);
    EXPECT_EQ(Width(fm_, "\xB0\xA1\xB0\xA1"), 100);
    // A bold request on a font that is not bold adds a column.
    LogFont* bold = Font("ttf", "cnta", "ISO8859-1", "brncnn", 16);
    EXPECT_EQ(Width(bold, "\xB0"), 11);
}

TEST_F(WidthCacheTest, ACachedCharacterAsksTheDriverForNothing) {
    EXPECT_EQ(Width(fa_, "ABC"), 11 + 12 + 13);
    EXPECT_EQ(Boxes(a_), 3);
    EXPECT_EQ(Width(fa_, "CBA"), 36);
    EXPECT_EQ(Boxes(a_), 3);
    // Each output keeps its own table.
    EXPECT_EQ(Width(fa_, "ABC", GetCvbsDispDev()), 36);
    EXPECT_EQ(Boxes(a_), 6);
    EXPECT_EQ(Width(fa_, "ABC", GetCvbsDispDev()), 36);
    EXPECT_EQ(Boxes(a_), 6);
    // A language change forgets the upper half of the one-byte characters.
    EXPECT_EQ(Width(fa_, "A\xE9"), 11 + 11);
    EXPECT_EQ(Boxes(a_), 7);
    EXPECT_EQ(InitTextBitmapBuffer(), 1);
    EXPECT_EQ(Width(fa_, "A\xE9"), 22);
    EXPECT_EQ(Boxes(a_), 8);
    // A font's widths go with it; clearing forgets everything.
    ForgetFontCaches(fa_);
    EXPECT_EQ(Width(fa_, "A"), 11);
    EXPECT_EQ(Boxes(a_), 9);
    EXPECT_EQ(ClearCharWidthCaches(), 1);
    EXPECT_EQ(Width(fa_, "A"), 11);
    EXPECT_EQ(Boxes(a_), 10);
}

TEST_F(WidthCacheTest, TheSystemTextFontsAreMeasuredInAtStart) {
    // Empty slots: nothing to measure, and no failure.
    EXPECT_EQ(InitTTFFontWidth(1), 1);
    EXPECT_EQ(AllBoxes(), 0);
    g_SysLogFont[4] = fa_;
    g_SysLogFont[6] = fb_;
    EXPECT_EQ(InitTTFFontWidth(0), 1);
    EXPECT_EQ(Boxes(a_), 128);
    EXPECT_EQ(Boxes(b_), 128);
    EXPECT_EQ(InitTTFFontWidth(1), 1);
    EXPECT_EQ(Boxes(a_), 128 + 256);
    EXPECT_EQ(Boxes(b_), 128 + 256);
    // Every one-byte character of the main output's text font and of the
    // second output's is now answered without the driver.
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    Width(fa_, all.c_str(), GetMainDispDev());
    Width(fb_, all.c_str(), GetCvbsDispDev());
    EXPECT_EQ(AllBoxes(), 2 * (128 + 256));
}

TEST_F(WidthCacheTest, FontsWithoutGlyphBoxesAnswerFromTheirDriver) {
    LoadRawFonts({{"rbf-test-rrncnn-8-10-ISO8859-1", RawFontFile(8, 10, 256, TestGlyphs())},
                  {"rbf-heavy-brncnn-8-10-ISO8859-1", RawFontFile(8, 10, 256, TestGlyphs())}});
    EXPECT_EQ(Width(Font("rbf", "test", "ISO8859-1", "rrncnn", 10), "FF"), 16);
    // Synthetic bold adds one column a character; a bold device font none.
    EXPECT_EQ(Width(Font("rbf", "test", "ISO8859-1", "brncnn", 10), "FF"), 18);
    EXPECT_EQ(Width(Font("rbf", "heavy", "ISO8859-1", "brncnn", 10), "FF"), 16);
}

}  // namespace

namespace {

// Glyphs of fonts with glyph boxes are kept after their first drawing, so
// text drawn again asks the driver for nothing; kerning fonts are asked
// every time, and a font's destruction drops what was kept.
TEST_F(WidthCacheTest, GlyphsOfFontsWithBoxesAreKept) {
    SelectFont(HDC_SCREEN, fa_);
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 10, 10, "AB", 2), 23);
    const int first = Boxes(a_);
    EXPECT_EQ(first, 4);  // measured (2) and drawn (2)
    const int ink = Ink(0, 0, 100, 40);
    EXPECT_GT(ink, 0);
    FillScreen(kBlack);
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 10, 10, "AB", 2), 23);
    EXPECT_EQ(Boxes(a_), first);
    EXPECT_EQ(Ink(0, 0, 100, 40), ink);  // the same pixels from memory
    // A bold request draws the kept glyph one column wider.
    LogFont* bold = Font("ttf", "cnta", "ISO8859-1", "brncnn", 16);
    SelectFont(HDC_SCREEN, bold);
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 10, 50, "A", 1), 12);

    LogFont* kerned = Font("ttf", "cnta", "ISO8859-1", "rrnKnn", 16);
    SelectFont(HDC_SCREEN, kerned);
    const int before = Boxes(a_);
    TextOutLen(HDC_SCREEN, 10, 10, "AB", 2);
    TextOutLen(HDC_SCREEN, 10, 10, "AB", 2);
    EXPECT_EQ(Boxes(a_), before + 2 + 2 + 2);  // measured once, drawn twice

    SelectFont(HDC_SCREEN, fa_);
    ForgetFontCaches(kerned);
    const int kept = Boxes(a_);
    TextOutLen(HDC_SCREEN, 10, 10, "AB", 2);
    EXPECT_EQ(Boxes(a_), kept + 2);  // widths still cached, glyphs asked again
}

}  // namespace
