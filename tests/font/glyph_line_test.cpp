// Kept glyphs put in batches against the same text drawn glyph by glyph as
// bitmaps (each in a bracket of its own, its bitmap built for the call):
// a page of mixed text (text_page.h) must come out byte for byte the same
// on every kind of frame, cold and warm, with a cache budget too small for
// the page, and on the second output's frame. Also: characters whose shape
// depends on their neighbours are never taken from the cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font/text_render.h"
#include "graphics/gal_memory.h"
#include "gui_state.h"
#include "text_fixture.h"
#include "text_page.h"

namespace {

class GlyphLineTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        if (hGuiEtc) UnloadEtcFile(hGuiEtc);
        hGuiEtc = LoadEtcFile(dir_.Write("page.cfg", text_page::FontConfig()).c_str());
        ASSERT_NE(hGuiEtc, nullptr);
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        ASSERT_EQ(LoadTrueTypeFonts(), 1);
        fonts_ = text_page::MakeFonts();
        for (size_t i = 0; i < fonts_.size(); ++i) {
            ASSERT_NE(fonts_[i], nullptr) << "font " << i << " of the page";
            made_.push_back(fonts_[i]);
        }
    }
    void TearDown() override {
        SetGlyphLineByGlyph(false);
        SetGlyphCacheBudget(kDefaultBudget);
        TextTest::TearDown();
    }

    // The page drawn into hdc, glyph by glyph or with kept glyphs.
    std::vector<uint8_t> Draw(HDC hdc, int w, int h, const Surface* s, bool byGlyph) {
        SetGlyphLineByGlyph(byGlyph);
        text_page::DrawPage(hdc, w, h, fonts_, first_);
        SetGlyphLineByGlyph(false);
        return text_page::SurfaceBytes(s);
    }

    // Reference, cold and warm drawing of the page compared byte for byte.
    void ExpectSamePage(HDC hdc, int w, int h, const Surface* s, const char* name) {
        const std::vector<uint8_t> reference = Draw(hdc, w, h, s, true);
        FlushGlyphCache(false);
        const std::vector<uint8_t> cold = Draw(hdc, w, h, s, false);
        const std::vector<uint8_t> warm = Draw(hdc, w, h, s, false);
        ASSERT_FALSE(reference.empty()) << name;
        EXPECT_EQ(FirstDifference(reference, cold), -1) << name << ": cold";
        EXPECT_EQ(FirstDifference(reference, warm), -1) << name << ": warm";
    }

    static long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size()) return 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return static_cast<long>(i);
        return -1;
    }

    static constexpr size_t kDefaultBudget = size_t{2} << 20;
    std::vector<LogFont*> fonts_;
    size_t first_ = 0;  // the page's first font
};

// The screen holds six fonts of the page at a time: five screens show them
// all.
TEST_F(GlyphLineTest, TheScreenShowsThePageAsGlyphBitmapsDrewIt) {
    for (first_ = 0; first_ < fonts_.size(); first_ += 6) {
        SCOPED_TRACE("from font " + std::to_string(first_));
        ExpectSamePage(HDC_SCREEN, 1024, 768, g_screenSurface, "screen");
    }
}

// Each memory DC a case of its own: 32 bits with and without alpha, 24, 16
// and 8 bits, and 32 bits clipped to three rectangles.
class GlyphLineFrameTest : public GlyphLineTest, public testing::WithParamInterface<int> {};

TEST_P(GlyphLineFrameTest, MemoryDCsShowThePageAsGlyphBitmapsDrewIt) {
    std::vector<text_page::PageDC> dcs = text_page::MakeMemoryDCs();
    const text_page::PageDC& d = dcs[static_cast<size_t>(GetParam())];
    ASSERT_NE(d.hdc, nullptr) << d.name;
    ExpectSamePage(d.hdc, d.w, d.h, d.hdc->surface, d.name);
    for (const text_page::PageDC& each : dcs) DeleteMemDC(each.hdc);
}

INSTANTIATE_TEST_SUITE_P(Frames, GlyphLineFrameTest, testing::Range(0, 6));

TEST_F(GlyphLineTest, ABudgetBelowOnePageEvictsAndDrawsTheSame) {
    // A few dozen glyphs: every line evicts, and a long line fills the
    // budget with glyphs its own batch holds.
    SetGlyphCacheBudget(8 * 1024);
    for (first_ = 0; first_ < fonts_.size(); first_ += 6)
        ExpectSamePage(HDC_SCREEN, 1024, 768, g_screenSurface, "screen, small budget");
    EXPECT_LE(GetGlyphCacheBytes(), size_t{8 * 1024});
    EXPECT_GT(GetGlyphCacheBytes(), 0u);
}

TEST_F(GlyphLineTest, TheSecondOutputsFrameShowsThePageAsGlyphBitmapsDrewIt) {
    const size_t bytes = size_t{SECOND_FRAME_ROW_BYTES} * SECOND_FRAME_HEIGHT;
    g_screenSurface->secondFrame = static_cast<uint8_t*>(GalCalloc(1, bytes));
    ASSERT_NE(g_screenSurface->secondFrame, nullptr);
    SetCurDispDev(GetCvbsDispDev());
    const auto frame = [&] {
        const uint8_t* f = g_screenSurface->secondFrame;
        return std::vector<uint8_t>(f, f + bytes);
    };
    SetGlyphLineByGlyph(true);
    text_page::DrawPage(HDC_SCREEN, 1024, 768, fonts_);
    const std::vector<uint8_t> reference = frame();
    SetGlyphLineByGlyph(false);
    text_page::DrawPage(HDC_SCREEN, 1024, 768, fonts_);
    const std::vector<uint8_t> kept = frame();
    SetCurDispDev(GetMainDispDev());
    GalFree(g_screenSurface->secondFrame);
    g_screenSurface->secondFrame = nullptr;
    EXPECT_EQ(FirstDifference(reference, kept), -1);
    EXPECT_NE(FirstDifference(reference, std::vector<uint8_t>(bytes, 0)), -1) << "nothing drawn";
}

// Arabic letters take their initial, medial, final or isolated form from
// their neighbours: the byte alone does not name the glyph, so a form drawn
// once must not stand in for another later.
TEST_F(TextTest, ArabicLettersTakeTheirFormFromTheTextEachTime) {
    hGuiEtc = LoadEtcFile(dir_.Write("arabic.cfg", std::string("[truetypefonts]\nfont_number=1\n"
                                                               "name0=ttf-dejavu-rrncnn-0-0-ISO8859-6\nfontfile0=") +
                                                       text_page::kLatinFace + "\n")
                              .c_str());
    ASSERT_NE(hGuiEtc, nullptr);
    ASSERT_EQ(LoadTrueTypeFonts(), 1);
    LogFont* lf = Font("ttf", "dejavu", "ISO8859-6", "rrncnn", 24);
    ASSERT_NE(lf, nullptr);
    SelectFont(HDC_SCREEN, lf);
    const char* beh3 = "\xC8\xC8\xC8";  // initial, medial and final beh
    const auto crop = [] { return Crop(100, 100, 80, 30); };

    SetGlyphLineByGlyph(true);
    TextOutLen(HDC_SCREEN, 100, 100, beh3, 3);
    SetGlyphLineByGlyph(false);
    const std::string joined = crop();
    FillScreen(kBlack);
    // The isolated form first, then the three.
    TextOutLen(HDC_SCREEN, 300, 300, beh3, 1);
    TextOutLen(HDC_SCREEN, 100, 100, beh3, 3);
    EXPECT_EQ(crop(), joined);
    EXPECT_GT(Ink(100, 100, 80, 30), 0);
}

}  // namespace
