// The exported text calls over the 8 x 10 test font (every character 8
// pixels wide; "F", "L" and "#" have ink, the rest is blank): strings, the
// other output's font, tab stops, the ellipsis and the extents.
#include <gtest/gtest.h>

#include "text_fixture.h"

namespace {

class TextOutTest : public TextTest {
protected:
    LogFont* UseTestFont(const char* letters = "rrncnn") {
        LoadTestFont();
        LogFont* lf = Font("rbf", "test", "ISO8859-1", letters, 10);
        SelectFont(HDC_SCREEN, lf);
        return lf;
    }
    // The first column at or after x0 on the rows of a line at y that holds
    // ink, or -1.
    static int FirstInkColumn(int x0, int y, int w = 400) {
        for (int x = x0; x < x0 + w; ++x)
            if (Ink(x, y, 1, 10)) return x;
        return -1;
    }
};

TEST_F(TextOutTest, TextOutLenDrawsMeasuresAndMovesTheLastPosition) {
    UseTestFont();
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 100, 50, "FLF", -1), 24);
    EXPECT_EQ(FirstInkColumn(100, 50), 101);
    EXPECT_EQ(Ink(100, 50, 24, 10), 14 + 11 + 14);  // ink pixels of F, L, F
    Point pos;
    GetLastTextOutPos(HDC_SCREEN, &pos);
    EXPECT_EQ(pos.x, 124);
    EXPECT_EQ(pos.y, 50);
    // Only what the length covers; nothing for NULL or an empty text.
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 100, 80, "FLF", 1), 8);
    EXPECT_EQ(Ink(108, 80, 30, 10), 0);
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 100, 100, nullptr, 3), 0);
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 100, 100, "F", 0), 0);
    EXPECT_EQ(Ink(0, 100, 1024, 10), 0);
    // Extra space per character widens every character.
    SetDCAttr(HDC_SCREEN, DC_ATTR_CHAR_EXTRA, 2);
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 100, 120, "FF", 2), 20);
    EXPECT_EQ(FirstInkColumn(109, 120), 111);
    SetDCAttr(HDC_SCREEN, DC_ATTR_CHAR_EXTRA, 0);
}

TEST_F(TextOutTest, WindowDCsDrawInClientCoordinatesThroughTheirVisibleRegion) {
    LogFont* lf = UseTestFont();
    HWND main = MakeMain({200, 200, 400, 300}, {210, 220, 390, 290});
    HDC dc = GetClientDC(main);
    ASSERT_NE(dc, nullptr);
    SelectFont(dc, lf);
    SetDCAttr(dc, DC_ATTR_TEXT_COLOR, kWhite);
    SetDCAttr(dc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    EXPECT_EQ(TextOutLen(dc, 5, 5, "F", 1), 8);
    EXPECT_EQ(FirstInkColumn(210, 225), 216);
    // Only the visible part of the window takes ink; the width is the same.
    SetVisibleRects(main, {{200, 200, 260, 300}});
    EXPECT_EQ(TextOutLen(dc, 40, 40, "####", 4), 32);
    EXPECT_EQ(Ink(250, 260, 10, 10), 100);
    EXPECT_EQ(Ink(260, 260, 30, 10), 0);
    ReleaseDC(dc);
    EXPECT_TRUE(NoDrawingLockHeld(main));
}

TEST_F(TextOutTest, AMappedDCTakesLogicalUnits) {
    LogFont* lf = UseTestFont();
    HDC dc = CreateMemDC(100, 60, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(dc, nullptr);
    SelectFont(dc, lf);
    SetDCAttr(dc, DC_ATTR_TEXT_COLOR, kWhite);
    SetDCAttr(dc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    // One logical unit is two pixels.
    SetDCAttr(dc, DC_ATTR_MAP_MODE, 1);
    dc->viewExtent = {2, 2};
    dc->winExtent = {1, 1};
    EXPECT_EQ(TextOutLen(dc, 5, 5, "FF", 2), 8);
    EXPECT_EQ(GetPixel(dc, 6, 7), kWhite);  // the F's middle bar at pixel (12, 14)
    Point pos;
    GetLastTextOutPos(dc, &pos);
    EXPECT_EQ(pos.x, 13);
    EXPECT_EQ(pos.y, 5);
    Rect rc{5, 5, 30, 20};
    EXPECT_EQ(DrawTextEx2(dc, "FF", -1, &rc, 0, DT_CALCRECT, nullptr), 10);
    EXPECT_EQ(rc.left, 5);
    EXPECT_EQ(rc.right, 13);
    EXPECT_EQ(rc.bottom, 10);
    DeleteMemDC(dc);
}

TEST_F(TextOutTest, TextForTheOtherOutputsPlaybackBarTakesThatOutputsSystemFont) {
    LogFont* lf = UseTestFont();
    // System font 6 (the second output's) is the test font enlarged twice.
    LogFont* big = Font("rbf", "test", "ISO8859-1", "rrnSnn", 20);
    ASSERT_NE(big, nullptr);
    HWND bar = MakeMain({0, 600, 800, 700}, {0, 600, 800, 700});
    SetCurDispDev(GetCvbsDispDev());
    SetPlaybackBarWindow(bar);
    SetCurDispDev(GetMainDispDev());
    HDC dc = GetClientDC(bar);
    SelectFont(dc, lf);
    // Without system fonts the DC's own font measures.
    EXPECT_EQ(TextOutLen(dc, 0, 0, "FF", 2), 16);
    g_SysLogFont[6] = big;
    EXPECT_EQ(TextOutLen(dc, 0, 0, "FF", 2), 32);
    EXPECT_EQ(GetCurFont(dc), lf);
    // Drawing for the other output's bar is held back on this frame.
    EXPECT_EQ(Ink(0, 600, 100, 40), 0);
    // The bar of the current output keeps the DC's font.
    SetCurDispDev(GetCvbsDispDev());
    EXPECT_EQ(TextOutLen(dc, 0, 0, "FF", 2), 16);
    SetCurDispDev(GetMainDispDev());
    ReleaseDC(dc);
    // A bar cleared to 0 does not take the screen DC's text for its own.
    SetCurDispDev(GetCvbsDispDev());
    SetPlaybackBarWindow(nullptr);
    SetCurDispDev(GetMainDispDev());
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 0, 0, "FF", 2), 16);
}

TEST_F(TextOutTest, TabStopsAreDistancesAddedOneAfterTheOther) {
    UseTestFont();
    const int stops[] = {50, 100};
    // F at 0, L at 50, F at 150; the line ends at the stop beyond its last
    // piece, the last stop repeating (250).
    EXPECT_EQ(TabbedTextOutEx(HDC_SCREEN, 0, 0, "F\tL\tF", -1, 2, stops, 0), 250);
    EXPECT_EQ(FirstInkColumn(0, 0), 1);
    EXPECT_EQ(FirstInkColumn(9, 0), 51);
    EXPECT_EQ(FirstInkColumn(59, 0), 151);
    // A further tab takes the last stop again; two tabs in a row move two.
    EXPECT_EQ(TabbedTextOutEx(HDC_SCREEN, 0, 20, "F\tL\tF\tL", -1, 2, stops, 0), 350);
    EXPECT_EQ(FirstInkColumn(159, 20), 251);
    TabbedTextOutEx(HDC_SCREEN, 0, 40, "F\t\tL", -1, 2, stops, 0);
    EXPECT_EQ(FirstInkColumn(9, 40), 151);
    // Lines: each starts again at the origin, one line height lower.
    EXPECT_EQ(TabbedTextOutEx(HDC_SCREEN, 0, 60, "F\tL\nL", -1, 2, stops, 0), 150);
    EXPECT_EQ(FirstInkColumn(0, 70), 1);
}

TEST_F(TextOutTest, ATabWidthOfZeroOrLessStillEndsTheLine) {
    UseTestFont();
    // A last stop of 0 and a DC tab stop of 0: the default width counts as 1,
    // so the text behind a tab starts right after the piece and the line
    // ends one pixel past the last one.
    const int zero[] = {0};
    EXPECT_EQ(TabbedTextOutEx(HDC_SCREEN, 0, 0, "F\tL", -1, 1, zero, 0), 18);
    EXPECT_EQ(FirstInkColumn(8, 0), 10);
    const int negative[] = {-40};
    EXPECT_EQ(TabbedTextOutEx(HDC_SCREEN, 0, 20, "F\tL", -1, 1, negative, 0), 18);
    SetDCAttr(HDC_SCREEN, DC_ATTR_TAB_STOP, 0);
    EXPECT_EQ(TabbedTextOutEx(HDC_SCREEN, 0, 40, "F\tL", -1, 0, nullptr, 0), 18);
    // Far from the origin the stops are counted, not walked one by one.
    EXPECT_EQ(TabbedTextOutEx(HDC_SCREEN, 1000000, 60, "F\tL", -1, 0, nullptr, -1000000), 18);
}

TEST_F(TextOutTest, TabbedTextOutLenDrawsTabsAndLinesAndAdvancesTheLastPosition) {
    UseTestFont();
    SetDCAttr(HDC_SCREEN, DC_ATTR_TAB_STOP, 4);  // 4 x 8 pixels
    TextOutLen(HDC_SCREEN, 0, 0, "F", 1);       // last position (8, 0)
    EXPECT_EQ(TabbedTextOutLen(HDC_SCREEN, 100, 100, "F\tL\nFF", -1), 48);
    EXPECT_EQ(FirstInkColumn(109, 100), 141);
    EXPECT_EQ(FirstInkColumn(100, 110), 101);
    Point pos;
    GetLastTextOutPos(HDC_SCREEN, &pos);
    EXPECT_EQ(pos.x, 8 + 16);  // the last line's width
    EXPECT_EQ(pos.y, 10);      // one line more
    // Each line is underlined on its own base line, tabs included.
    SelectFont(HDC_SCREEN, Font("rbf", "test", "ISO8859-1", "rrncun", 10));
    TabbedTextOutLen(HDC_SCREEN, 0, 200, "F\tF\nF", -1);
    EXPECT_EQ(Ink(0, 209, 100, 1), 8 + 32 + 8 + 1);
    EXPECT_EQ(Ink(0, 219, 100, 1), 8 + 1);
}

TEST_F(TextOutTest, TextOutOmittedCutsWithAnEllipsis) {
    UseTestFont();
    struct Case {
        int max;
        int width;  // what it returns and draws
        int ink;    // ink pixels of the text drawn ("..." has none)
    };
    // "FLFLFL" is 48 wide; "..." 24; F has 14 ink pixels, L 11.
    const Case cases[] = {
        {48, 48, 75},  // fits whole
        {47, 40, 25},  // "FL..."
        {40, 40, 25},
        {39, 32, 14},  // "F..."
        {31, 24, 0},   // first character and "..." do not fit: "..." alone
        {24, 0, 0},    // not even "..."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        FillScreen(kBlack);
        EXPECT_EQ(TextOutOmitted(HDC_SCREEN, 0, 0, "FLFLFL", -1, c.max), c.width);
        EXPECT_EQ(Ink(0, 0, 100, 10), c.ink);
        Point pos;
        GetLastTextOutPos(HDC_SCREEN, &pos);
        if (c.width) {
            EXPECT_EQ(pos.x, c.width);
        }
    }
}

TEST_F(TextOutTest, ExtentsOfPlainAndTabbedText) {
    UseTestFont();
    SetDCAttr(HDC_SCREEN, DC_ATTR_TAB_STOP, 2);
    SetDCAttr(HDC_SCREEN, DC_ATTR_ABOVE_EXTRA, 1);
    SetDCAttr(HDC_SCREEN, DC_ATTR_BELOW_EXTRA, 2);
    EXPECT_EQ(GetFontHeight(HDC_SCREEN), 10);
    EXPECT_EQ(GetMaxFontWidth(HDC_SCREEN), 8);
    SIZE size;
    GetTextExtentEx(HDC_SCREEN, "FLF", -1, &size, GetCurDispDev());
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 13);
    GetTabbedTextExtent(HDC_SCREEN, "F\tF\nFFFFF\rF", -1, &size);
    EXPECT_EQ(size.cx, 40);  // the widest line
    EXPECT_EQ(size.cy, 26);  // two lines: the carriage return adds none

    int count = 0, pos[8], dx[8];
    EXPECT_EQ(GetTextExtentPoint(HDC_SCREEN, "FLFLF", -1, 20, &count, pos, dx, &size), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(dx[1], 8);
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(size.cy, 13);
    // 0 means no limit.
    EXPECT_EQ(GetTextExtentPoint(HDC_SCREEN, "FLFLF", -1, 0, &count, nullptr, nullptr, &size), 5);
    EXPECT_EQ(size.cx, 40);
    // Tabbed: a tab takes the tab width, a line feed starts a line.
    EXPECT_EQ(GetTabbedTextExtentPoint(HDC_SCREEN, "F\tF\nFF", -1, 0, &count, pos, dx, &size), 6);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(dx[2], 24);
    EXPECT_EQ(dx[4], 0);
    EXPECT_EQ(pos[5], 5);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 26);
    EXPECT_EQ(GetTabbedTextExtentPoint(HDC_SCREEN, "F\tF\nFF", -1, 30, &count, nullptr, nullptr,
                                       &size),
              2);
}

TEST_F(TextOutTest, WithoutAFontNothingIsDrawnOrMeasured) {
    SelectFont(HDC_SCREEN, nullptr);  // every system font slot is empty
    ASSERT_EQ(GetCurFont(HDC_SCREEN), nullptr);
    EXPECT_EQ(TextOutLen(HDC_SCREEN, 0, 0, "F", 1), 0);
    EXPECT_EQ(TabbedTextOutLen(HDC_SCREEN, 0, 0, "F", 1), 0);
    EXPECT_EQ(TabbedTextOutEx(HDC_SCREEN, 0, 0, "F", 1, 0, nullptr, 0), 0);
    EXPECT_EQ(TextOutOmitted(HDC_SCREEN, 0, 0, "FFFF", 4, 10), 0);
    Rect rc{0, 0, 100, 100};
    EXPECT_EQ(DrawTextEx2(HDC_SCREEN, "F", 1, &rc, 0, 0, nullptr), -1);
    SIZE size{1, 1};
    GetTextExtentEx(HDC_SCREEN, "F", 1, &size, GetCurDispDev());
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(GetFontHeight(HDC_SCREEN), 0);
}

}  // namespace

namespace {

// The project's own fonts (raw fonts rendered by the build, the TrueType
// faces of Debian's packages) drawing mixed Latin and GB2312 text: every ink
// pixel lies in the box the text measures, for each style.
class ProjectFontsTextTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        hGuiEtc = LoadEtcFile("../res/conf/1024x768.cfg");
        ASSERT_NE(hGuiEtc, nullptr);
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        ASSERT_EQ(LoadTrueTypeFonts(), 1);
        g_SysLogFont[0] = Font("*", "fixed", "ISO8859-1", "rrncnn", 16);
        ASSERT_NE(g_SysLogFont[0], nullptr);
    }
};

TEST_F(ProjectFontsTextTest, InkStaysInTheMeasuredBox) {
    // "Hello, " then the GB2312 characters for "hello world".
    const char* text = "Hello, \xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7 Ag";
    struct Case {
        const char* type;
        const char* family;
        const char* letters;
        int size;
    };
    const Case cases[] = {
        {"ttf", "wqy", "rrncnn", 20}, {"ttf", "wqy", "krncnn", 20}, {"ttf", "wqy", "brncnn", 20},
        {"ttf", "wqy", "rincnn", 20}, {"ttf", "wqy", "rrncun", 20}, {"rbf", "song", "rrncnn", 16},
        {"rbf", "song", "lrncnn", 16}, {"rbf", "song", "rincns", 16},
    };
    int y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + "-" + c.letters);
        LogFont* lf = Font(c.type, c.family, "GB2312-0", c.letters, c.size);
        ASSERT_NE(lf, nullptr);
        SelectFont(HDC_SCREEN, lf);
        SIZE size;
        GetTextExtentEx(HDC_SCREEN, text, -1, &size, GetCurDispDev());
        const int width = TextOutLen(HDC_SCREEN, 20, y, text, -1);
        EXPECT_EQ(width, size.cx);
        EXPECT_GT(width, 10 * c.size / 2);
        // Smoothed and grey glyphs blend: count what is not black.
        int any = 0;
        for (int r = y - 4; r < y + size.cy + 4; ++r)
            for (int x = 0; x < 1024; ++x) any += ScreenPixel(x, r) != kBlack;
        EXPECT_GT(any, 100);
        // A border reaches one pixel further all round; a slant leans right
        // past the last advance by up to half the glyph's height.
        const int margin = c.letters[0] == 'l' ? 1 : 0;
        const int slant = c.letters[1] == 'i' ? (c.size - 1) / 2 : 0;
        int outside = 0;
        for (int r = y - 4; r < y + size.cy + 4; ++r)
            for (int x = 0; x < 1024; ++x) {
                const bool in = x >= 20 - margin && x <= 20 + width + margin + slant &&
                                r >= y - margin && r <= y + size.cy + margin;
                if (!in && ScreenPixel(x, r) != kBlack) ++outside;
            }
        EXPECT_EQ(outside, 0);
        y += size.cy + 8;
    }
    if (const char* dir = std::getenv("SVT_TEXT_DUMP")) WriteSurfaceImage(g_screenSurface, dir);
}

}  // namespace
