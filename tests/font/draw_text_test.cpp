// DrawTextEx2 over the 8 x 10 test font (8 pixels a character, lines 10
// high): alignment, single lines, word and character breaks, indent, tabs,
// clipping, the rectangle it calculates and the first line's information.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text_fixture.h"

namespace {

class DrawTextTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        LoadTestFont();
        lf_ = Font("rbf", "test", "ISO8859-1", "rrncnn", 10);
        SelectFont(HDC_SCREEN, lf_);
    }
    // The first column with ink on the ten rows from y, from x0 on; -1.
    static int FirstInk(int x0, int y) {
        for (int x = x0; x < x0 + 600; ++x)
            if (Ink(x, y, 1, 10)) return x;
        return -1;
    }
    LogFont* lf_ = nullptr;
};

// Ink pixels of the test font's glyphs.
int TextInk(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == 'F' ? 14 : c == 'L' ? 11 : c == '#' ? 80 : 0;
    return n;
}

struct LineAt {
    int x, y;  // top-left of the line's first glyph
};

struct DrawCase {
    const char* name;
    const char* text;
    Rect rc;
    int indent;
    uint32_t format;
    int result;
    std::vector<LineAt> lines;
    int ink;  // -1: the ink of the whole text
};

TEST_F(DrawTextTest, FormatsTextIntoItsRectangle) {
    const DrawCase cases[] = {
        {"left", "FL", {100, 100, 300, 200}, 0, 0, 10, {{100, 100}}, -1},
        {"centred", "FL", {100, 100, 300, 200}, 0, DT_CENTER, 10, {{192, 100}}, -1},
        {"right", "FL", {100, 100, 300, 200}, 0, DT_RIGHT, 10, {{284, 100}}, -1},
        // (40 - 10) / 2 below the top; the font's size above the bottom.
        {"vertical centre", "FL", {100, 100, 300, 140}, 0, DT_SINGLELINE | DT_VCENTER, 10,
         {{100, 115}}, -1},
        {"bottom", "FL", {100, 100, 300, 140}, 0, DT_SINGLELINE | DT_BOTTOM, 10, {{100, 130}}, -1},
        // "FL " fills the 24 pixels; "LF" would pass them.
        {"word break", "FL LF", {100, 100, 124, 200}, 0, DT_WORDBREAK, 20,
         {{100, 100}, {100, 110}}, -1},
        // Without word break a word that passes the width still ends its line.
        // (and is cut at the rectangle).
        {"no word break", "FL LF", {100, 100, 124, 200}, 0, 0, 10, {{100, 100}}, 25},
        // A word wider than the rectangle is cut by characters.
        {"long word", "FFFFFF", {100, 100, 120, 200}, 0, DT_WORDBREAK, 30,
         {{100, 100}, {100, 110}, {100, 120}}, -1},
        {"narrower than a character", "FF", {100, 100, 104, 200}, 0, DT_WORDBREAK, 20,
         {{100, 100}, {100, 110}}, 22},
        {"character break", "FLFLF", {100, 100, 120, 200}, 0, DT_CHARBREAK, 30,
         {{100, 100}, {100, 110}, {100, 120}}, -1},
        {"line ends", "F\nL\rF", {100, 100, 300, 200}, 0, 0, 30,
         {{100, 100}, {100, 110}, {100, 120}}, -1},
        {"indent", "FL LF", {100, 100, 140, 200}, 16, DT_WORDBREAK, 20,
         {{116, 100}, {100, 110}}, -1},
        // An indent that leaves no room skips the first line.
        {"indent past the width", "FL", {100, 100, 140, 200}, 40, 0, 10, {{100, 110}}, -1},
        {"expanded tabs", "F\tL", {100, 100, 300, 200}, 0, DT_EXPANDTABS | DT_TABSTOP | (2u << 16),
         10, {{100, 100}, {124, 100}}, -1},
        // The line is cut at the rectangle unless it may pass it.
        {"clipped", "####", {100, 100, 116, 200}, 0, DT_SINGLELINE, 10, {{100, 100}}, 160},
        {"not clipped", "####", {100, 100, 116, 200}, 0, DT_SINGLELINE | DT_NOCLIP, 10,
         {{100, 100}}, 320},
        {"zero height", "FL", {100, 100, 300, 100}, 0, 0, -1, {}, 0},
        {"zero width", "FL", {100, 100, 100, 200}, 0, 0, -1, {}, 0},
        {"empty text", "", {100, 100, 300, 200}, 0, 0, -1, {}, 0},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillScreen(kBlack);
        Rect rc = c.rc;
        EXPECT_EQ(DrawTextEx2(HDC_SCREEN, c.text, -1, &rc, c.indent, c.format, nullptr), c.result);
        // "F" and "L" have ink from their second column, "#" from its first.
        const int lead = c.text[0] == '#' ? 0 : 1;
        for (const LineAt& line : c.lines) EXPECT_EQ(FirstInk(line.x - 7, line.y), line.x + lead);
        EXPECT_EQ(Ink(0, 0, 500, 300), c.ink < 0 ? TextInk(c.text) : c.ink)
            << DumpScreenForTest(std::string("drawtext_") + c.name);
    }
}

// The lines a word break makes of text in a width of `chars` characters,
// each line as the first line's information gives it.
std::vector<std::string> WrappedLines(const std::string& text, int chars) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        Rect rc{0, 0, 8 * chars, 200};
        DTFIRSTLINE first{};
        if (DrawTextEx2(HDC_SCREEN, text.c_str() + at, static_cast<int>(text.size() - at), &rc, 0, DT_WORDBREAK,
                        &first) != 0 || first.nr_chars <= 0)
            break;
        lines.push_back(text.substr(at, static_cast<size_t>(first.nr_chars)));
        at += static_cast<size_t>(first.nr_chars);
    }
    return lines;
}

// A word break never splits a parenthesised group, nor a number from the
// word before it ("(error 2)", "Channel 3", "files: 3"), while the two fit
// on a line; what is wider than a line breaks as words do, and a text with
// no such pair breaks as before.
TEST_F(DrawTextTest, AWordBreakKeepsANumberWithItsWordAndAGroupWhole) {
    const struct {
        const char* name;
        const char* text;
        int chars;
        std::vector<std::string> lines;
    } cases[] = {
        {"group", "sent (error 2)", 12, {"sent ", "(error 2)"}},
        {"group and its full stop", "sent (error 2). Retry", 12, {"sent ", "(error 2). ", "Retry"}},
        {"word and number", "on Channel 3 now", 11, {"on ", "Channel 3 ", "now"}},
        {"after a colon", "see files: 12", 12, {"see ", "files: 12"}},
        {"group wider than a line", "(FFFFFFFFFF 2)", 8, {"(FFFFFFF", "FFF 2)"}},
        {"number and word wider than a line", "FFFFFFFF 2", 8, {"FFFFFFFF ", "2"}},
        {"a group left open", "ab (cd ef", 6, {"ab (cd ", "ef"}},
        {"a digit in a word", "ab 3rd", 4, {"ab ", "3rd"}},
        {"no number", "FL LF", 3, {"FL ", "LF"}},
    };
    for (const auto& c : cases) EXPECT_EQ(WrappedLines(c.text, c.chars), c.lines) << c.name;
    // Drawn as measured: "(error 2)" is the second line, "F" and "L" of
    // "FL (LF 2)" are on it too.
    Rect rc{100, 100, 100 + 8 * 7, 200};
    EXPECT_EQ(DrawTextEx2(HDC_SCREEN, "FL (LF 2)", -1, &rc, 0, DT_WORDBREAK, nullptr), 20);
    EXPECT_EQ(Ink(100, 100, 56, 10), TextInk("FL"));
    EXPECT_EQ(Ink(100, 110, 56, 10), TextInk("LF"));
}

TEST_F(DrawTextTest, CalculatingTheRectangleDrawsNothing) {
    Rect rc{100, 100, 124, 200};
    EXPECT_EQ(DrawTextEx2(HDC_SCREEN, "FL LF", -1, &rc, 0, DT_WORDBREAK | DT_CALCRECT, nullptr),
              20);
    // The union of the lines "FL " (24 wide) and "LF" (16).
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.top, 100);
    EXPECT_EQ(rc.right, 124);
    EXPECT_EQ(rc.bottom, 120);
    EXPECT_EQ(Ink(0, 0, 500, 300), 0);
    rc = {100, 100, 300, 200};
    EXPECT_EQ(DrawTextEx2(HDC_SCREEN, "FL", -1, &rc, 0, DT_CENTER | DT_CALCRECT, nullptr), 10);
    EXPECT_EQ(rc.left, 192);
    EXPECT_EQ(rc.right, 208);
}

TEST_F(DrawTextTest, TheFirstLinesInformationIsGivenInsteadOfDrawing) {
    Rect rc{100, 100, 124, 200};
    DTFIRSTLINE first{};
    EXPECT_EQ(DrawTextEx2(HDC_SCREEN, "FL LF", -1, &rc, 0, DT_WORDBREAK | DT_RIGHT, &first), 0);
    EXPECT_EQ(first.nr_chars, 3);
    EXPECT_EQ(first.startx, 100);
    EXPECT_EQ(first.starty, 100);
    EXPECT_EQ(first.width, 24);
    EXPECT_EQ(first.height, 10);
    EXPECT_EQ(Ink(0, 0, 500, 300), 0);
}

TEST_F(DrawTextTest, WindowDCsTakeClientCoordinatesAndMoveTheLastPosition) {
    HWND main = MakeMain({200, 200, 400, 300}, {200, 200, 400, 300});
    HDC dc = GetClientDC(main);
    SelectFont(dc, lf_);
    SetDCAttr(dc, DC_ATTR_TEXT_COLOR, kWhite);
    SetDCAttr(dc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    Rect rc{10, 10, 34, 80};
    EXPECT_EQ(DrawTextEx2(dc, "FL LF", -1, &rc, 0, DT_WORDBREAK, nullptr), 20);
    EXPECT_EQ(FirstInk(150, 210), 211);
    EXPECT_EQ(FirstInk(150, 220), 211);
    Point pos;
    GetLastTextOutPos(dc, &pos);
    EXPECT_EQ(pos.x, 26);  // the end of "LF"
    EXPECT_EQ(pos.y, 20);
    // A hidden window draws nothing and still counts its lines.
    main->Style &= ~STYLE_VISIBLE;
    FillScreen(kBlack);
    EXPECT_EQ(DrawTextEx2(dc, "FL LF", -1, &rc, 0, DT_WORDBREAK, nullptr), 20);
    EXPECT_EQ(Ink(0, 0, 500, 400), 0);
    ReleaseDC(dc);
    EXPECT_TRUE(NoDrawingLockHeld(main));
}

}  // namespace

namespace {

// Random bytes in a font of two charsets (GB2312 pairs, Latin bytes, stray
// lead bytes, zero bytes, tabs and line ends) through every format, into
// rectangles from nothing to wide: every call ends, takes whole lines and
// draws only inside what it may.
TEST_F(DrawTextTest, RandomTextAlwaysEndsInWholeLines) {
    AddCountingFont("ttf-cnta-rrncnn-0-0-ISO8859-1", 3, false);
    AddCountingFont("ttf-cntm-rrncnn-0-0-GB2312-0", 5, true);
    g_SysLogFont[0] = lf_;
    LogFont* mixed = Font("ttf", "cntm", "GB2312-0", "rrncnn", 12);
    ASSERT_NE(mixed, nullptr);
    SelectFont(HDC_SCREEN, mixed);
    std::mt19937 rng(30);
    const unsigned char pool[] = {'a', ' ', '\t', '\n', '\r', 0, 0xB0, 0xA1, 0xC4, 0xE3, 0x80, 0xFF};
    for (int round = 0; round < 300; ++round) {
        std::string text(rng() % 40, '\0');
        for (char& c : text) c = static_cast<char>(pool[rng() % sizeof pool]);
        const int w = static_cast<int>(rng() % 60), h = static_cast<int>(rng() % 60);
        const uint32_t format = rng() & (DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM |
                                         DT_WORDBREAK | DT_SINGLELINE | DT_EXPANDTABS |
                                         DT_NOCLIP | DT_CHARBREAK);
        FillScreen(kBlack);
        Rect rc{300, 300, 300 + w, 300 + h};
        OutputCapture quiet;
        const int result = DrawTextEx2(HDC_SCREEN, text.data(), static_cast<int>(text.size()), &rc,
                                       static_cast<int>(rng() % 20), format, nullptr);
        SCOPED_TRACE(round);
        if (text.empty() || w == 0 || h == 0) {
            EXPECT_EQ(result, -1);
            continue;
        }
        EXPECT_GE(result, 0);
        EXPECT_EQ(result % GetFontHeight(HDC_SCREEN), 0);
        if (!(format & DT_NOCLIP)) {
            EXPECT_EQ(Ink(0, 0, 1024, 300) + Ink(0, 0, 300, 768), 0);
        }
    }
}

}  // namespace
