// The "propsheet" class: pages added from templates and removed, the active
// page and its focus, the page limit, tab choice by mouse, key and message,
// disabled pages, commands routed to the pages, the scrolling row with its
// buttons, and the tabs read back from the frame buffer.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "../window/control_fixture.h"
#include "frame_dump.h"
#include "gui_state.h"
#include "system_fonts.h"

namespace {

std::vector<int> g_sheetNotes;
void RecordSheetNote(HWND, int, int code, DWORD_PTR) { g_sheetNotes.push_back(code); }

struct PageSeen {
    HWND page;
    int message;
    WPARAM wParam;
    LPARAM lParam;
    int children;  // the page's controls when it came
};
std::vector<PageSeen> g_pageSeen;

// A page answers MSG_SHEETCMD with 1 when wParam is its additional data.
LRESULT TestPageProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITPAGE || message == MSG_SHEETCMD) {
        int children = 0;
        for (HWND c = hwnd->FirstChild; c; c = ControlOf(c)->Next) ++children;
        g_pageSeen.push_back({hwnd, message, wParam, lParam, children});
        if (message == MSG_SHEETCMD) return wParam == hwnd->AddData ? 1 : 0;
        return 0;
    }
    return DefaultPageProc(hwnd, message, wParam, lParam);
}

}  // namespace

class PropSheetTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_sheetNotes.clear();
        g_pageSeen.clear();
        FillScreen(0);
        main_ = Main({0, 0, 500, 400});
        Pump();
    }

    void TearDown() override {
        for (Bitmap* b : {&SystemBitmap[2], &SystemCvbsBitmap[2]}) {
            UnloadBitmap(b);
            *b = {};
        }
        SetCurDispDev(DISP_DEV_VGA);
        ControlTest::TearDown();
    }

    HWND Sheet(uint32_t style, Rect rc = {10, 10, 310, 210}) {
        HWND s = CreateWindowEx("propsheet", "", STYLE_VISIBLE | style, 0, 3, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, main_, 0);
        EXPECT_NE(s, HWND_INVALID);
        if (s != HWND_INVALID) SetNotificationCallback(s, RecordSheetNote);
        return s;
    }

    // A page of two buttons (the first with id 100 + data) titled `title`.
    LRESULT Add(HWND sheet, const char* title, DWORD_PTR data = 0, int icon = 0) {
        ControlTemplate controls[2] = {
            {"button", STYLE_VISIBLE | BS_PUSHBUTTON, 10, 10, 60, 24, static_cast<int32_t>(100 + data), "a", 0, 0},
            {"button", STYLE_VISIBLE | BS_PUSHBUTTON, 80, 10, 60, 24, 200, "b", 0, 0},
        };
        DialogTemplate t{};
        t.caption = title;
        t.icon = reinterpret_cast<HICON>(static_cast<intptr_t>(icon));
        t.controlCount = 2;
        t.controls = controls;
        t.addData = data;
        return SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&t), reinterpret_cast<LPARAM>(TestPageProc));
    }

    static HWND Page(HWND sheet, int index) {
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, static_cast<WPARAM>(index), 0));
    }
    static LRESULT ActiveIndex(HWND sheet) { return SendMessage(sheet, PSM_GETACTIVEINDEX, 0, 0); }
    static LPARAM Point(int x, int y) { return static_cast<LPARAM>((y << 16) | (x & 0xFFFF)); }

    // The pages whose windows are visible.
    static std::vector<int> Shown(HWND sheet) {
        std::vector<int> out;
        const int n = static_cast<int>(SendMessage(sheet, PSM_GETPAGECOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            if (Page(sheet, i)->Style & STYLE_VISIBLE) out.push_back(i);
        return out;
    }

    static void PaintNow(HWND s) {
        InvalidateRect(s, nullptr, TRUE);
        SendMessage(s, MSG_PAINT, 0, 0);
    }

    Pixel At(HWND s, int x, int y) const {
        int sx = s->Client.left + x, sy = s->Client.top + y;
        ClientToScreen(main_, &sx, &sy);
        return ScreenPixel(sx, sy);
    }

    static int HeadBottom() {
        return std::max(GetSysFontHeight(5), static_cast<int>(WinMainMetrics[WMM_ICONY])) + 8;
    }

    void SetIcon(Bitmap* slot, uint8_t r, uint8_t g, uint8_t b) {
        ASSERT_TRUE(InitBitmap(HDC_SCREEN, 6, 6, 0, nullptr, slot));
        FillBitmap(*slot, 0, 6, RGB2Pixel(HDC_SCREEN, r, g, b));
    }

    HWND main_ = nullptr;
};

TEST_F(PropSheetTest, EmptySheetAnswersNoneAndPaintsOnlyItsHead) {
    HWND s = Sheet(0);
    EXPECT_EQ(SendMessage(s, PSM_GETPAGECOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(s, PSM_GETACTIVEPAGE, 0, 0), -1);
    EXPECT_EQ(ActiveIndex(s), -1);
    const int queries[] = {PSM_GETPAGE, PSM_SETACTIVEINDEX, PSM_GETTITLELENGTH, PSM_REMOVEPAGE, PSM_SETTITLE,
                           PSM_SHOWPAGE};
    for (int q : queries) EXPECT_EQ(SendMessage(s, q, 0, 0), -1) << std::hex << q;
    char buffer[8];
    EXPECT_EQ(SendMessage(s, PSM_GETTITLE, 0, reinterpret_cast<LPARAM>(buffer)), -1);
    EXPECT_EQ(SendMessage(s, PSM_SHEETCMD, 1, 0), 0);
    EXPECT_EQ(SendMessage(s, MSG_GETDLGCODE, 0, 0), 7);
    SendMessage(s, MSG_KEYDOWN, PS_NEXTPAGE_KEY, 0);
    EXPECT_EQ(ActiveIndex(s), -1);
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(5, 5));
    const Pixel below = At(s, 100, 150);
    PaintNow(s);
    EXPECT_EQ(At(s, 5, 5), Rgb(32, 32, 32)) << DumpScreenForTest("sheet_empty");
    EXPECT_EQ(At(s, 299, HeadBottom() - 1), Rgb(32, 32, 32));
    EXPECT_EQ(At(s, 100, 150), below) << "nothing but the head is drawn";
    EXPECT_TRUE(g_sheetNotes.empty());
}

TEST_F(PropSheetTest, AddedPagesBecomeActiveWithTheirControlsAndFocus) {
    HWND s = Sheet(0);
    for (int i = 0; i < 3; ++i) {
        const std::string title = "page " + std::to_string(i);
        EXPECT_EQ(Add(s, title.c_str(), static_cast<DWORD_PTR>(i + 1)), i);
        EXPECT_EQ(ActiveIndex(s), i);
        EXPECT_EQ(Shown(s), std::vector<int>{i}) << "only the active page shows";
    }
    EXPECT_EQ(g_sheetNotes, (std::vector<int>{PSN_PAGECHANGED, PSN_PAGECHANGED, PSN_PAGECHANGED}));
    ASSERT_EQ(g_pageSeen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_pageSeen[i].message, MSG_INITPAGE);
        EXPECT_EQ(g_pageSeen[i].page, Page(s, i));
        EXPECT_EQ(g_pageSeen[i].lParam, i + 1) << "the template's additional data";
        EXPECT_EQ(g_pageSeen[i].children, 2) << "sent after the controls exist";
    }
    HWND page = Page(s, 2);
    EXPECT_EQ(strcasecmp(GetClassName(page), "static"), 0);
    EXPECT_EQ(page->WinProc, TestPageProc);
    // At (2, head bottom), 4 narrower and 2 + head bottom lower than the
    // sheet (made even as every control's box).
    const int hb = HeadBottom();
    EXPECT_EQ(page->Rect.left, 2);
    EXPECT_EQ(page->Rect.top, hb & ~1);
    EXPECT_EQ(page->Rect.right, 298);
    EXPECT_EQ(page->Rect.bottom, (hb & ~1) + ((198 - hb) & ~1));
    EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, 103)) << "the focus goes to the first control";
    EXPECT_TRUE(GetDlgItem(page, 200)->Style & STYLE_CHILD);
    EXPECT_EQ(SendMessage(s, PSM_GETACTIVEPAGE, 0, 0), reinterpret_cast<LRESULT>(page));
    EXPECT_EQ(SendMessage(s, PSM_GETPAGEINDEX, reinterpret_cast<WPARAM>(Page(s, 1)), 0), 1);
    EXPECT_EQ(SendMessage(s, PSM_GETPAGEINDEX, reinterpret_cast<WPARAM>(main_), 0), -1);

    char title[16];
    EXPECT_EQ(SendMessage(s, PSM_GETTITLELENGTH, 1, 0), 6);
    EXPECT_EQ(SendMessage(s, PSM_GETTITLE, 1, reinterpret_cast<LPARAM>(title)), 0);
    EXPECT_STREQ(title, "page 1");
    EXPECT_EQ(SendMessage(s, PSM_SETTITLE, 1, reinterpret_cast<LPARAM>("other")), 0);
    EXPECT_EQ(SendMessage(s, PSM_GETTITLE, 1, reinterpret_cast<LPARAM>(title)), 0);
    EXPECT_STREQ(title, "other");
    EXPECT_EQ(SendMessage(s, PSM_SETTITLE, 1, 0), 0);
    EXPECT_EQ(SendMessage(s, PSM_GETTITLELENGTH, 1, 0), 0);

    // The active page is chosen by message; the active one or no such page
    // is refused.
    g_sheetNotes.clear();
    EXPECT_EQ(SendMessage(s, PSM_SETACTIVEINDEX, 0, 0), 0);
    EXPECT_EQ(Shown(s), std::vector<int>{0});
    EXPECT_EQ(SendMessage(s, PSM_SETACTIVEINDEX, 0, 0), -1);
    EXPECT_EQ(SendMessage(s, PSM_SETACTIVEINDEX, 3, 0), -1);
    EXPECT_EQ(g_sheetNotes, std::vector<int>{PSN_PAGECHANGED});
}

// A sheet made as the screens make theirs: each page shown as it is added,
// then the first again, all at once. The drop-down that the second page gave
// its focus hears of it only after the first page is on show again (the
// notice is queued): it takes its field's focus without pulling the sheet's
// back to its hidden page, where the keys would then go.
TEST_F(PropSheetTest, APageShownAndLeftAtOnceKeepsNoFocusOfTheSheet) {
    HWND s = Sheet(0);
    ASSERT_EQ(Add(s, "buttons", 1), 0);
    ControlTemplate box[2] = {
        {"combobox", STYLE_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 24, 300, "", 0, 0},
        {"button", STYLE_VISIBLE | BS_PUSHBUTTON, 140, 10, 60, 24, 301, "b", 0, 0},
    };
    DialogTemplate t{};
    t.caption = "drop-down";
    t.controlCount = 2;
    t.controls = box;
    ASSERT_EQ(SendMessage(s, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&t), reinterpret_cast<LPARAM>(TestPageProc)), 1);
    SendMessage(s, PSM_SETACTIVEINDEX, 0, 0);
    Pump();
    EXPECT_EQ(GetFocusChild(s), Page(s, 0)) << "the sheet's focus is on the page on show";
    EXPECT_EQ(GetFocusChild(Page(s, 0)), GetDlgItem(Page(s, 0), 101));
    EXPECT_EQ(GetFocusChild(Page(s, 1)), GetDlgItem(Page(s, 1), 300)) << "the hidden page keeps its own focus";
}

TEST_F(PropSheetTest, BadTemplatesLeaveNothingBehind) {
    HWND s = Sheet(0);
    ASSERT_EQ(Add(s, "kept"), 0);
    g_sheetNotes.clear();
    DialogTemplate noArray{};
    noArray.caption = "x";
    noArray.controlCount = 2;
    EXPECT_EQ(SendMessage(s, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&noArray), 0), -1);
    ControlTemplate bad[2] = {{"button", STYLE_VISIBLE, 0, 0, 20, 20, 1, "a", 0, 0},
                              {"no-such-class", STYLE_VISIBLE, 0, 30, 20, 20, 2, "b", 0, 0}};
    DialogTemplate badClass{};
    badClass.caption = "y";
    badClass.controlCount = 2;
    badClass.controls = bad;
    EXPECT_EQ(SendMessage(s, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&badClass), 0), -1);
    EXPECT_EQ(SendMessage(s, PSM_ADDPAGE, 0, 0), -1);
    EXPECT_EQ(SendMessage(s, PSM_GETPAGECOUNT, 0, 0), 1);
    EXPECT_EQ(Children(s).size(), 1u) << "no page window left";
    EXPECT_EQ(ActiveIndex(s), 0);
    EXPECT_TRUE(g_sheetNotes.empty());

    // A template without controls is a page; without a procedure it runs
    // the default page procedure.
    DialogTemplate empty{};
    EXPECT_EQ(SendMessage(s, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&empty), 0), 1);
    EXPECT_EQ(Page(s, 1)->WinProc, DefaultPageProc);
    EXPECT_EQ(SendMessage(s, PSM_GETTITLELENGTH, 1, 0), 0);
}

// Equal and fitted sheets take pages while each would get 10 pixels: a
// 100-pixel sheet takes ten.
TEST_F(PropSheetTest, NarrowSheetsTakePagesWhileTabsGetTenPixels) {
    for (uint32_t layout : {PSS_EQUALTABS, PSS_FITTABS}) {
        HWND s = Sheet(layout, {10, 10, 110, 110});
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Add(s, "t"), i) << "layout " << layout;
        EXPECT_EQ(Add(s, "t"), -1) << "layout " << layout;
        EXPECT_EQ(SendMessage(s, PSM_GETPAGECOUNT, 0, 0), 10);
        EXPECT_EQ(Children(s).size(), 10u);
        // Ten tabs of 10: the last one's tab is hit at x 95.
        SendMessage(s, PSM_SETACTIVEINDEX, 0, 0);
        SendMessage(s, MSG_LBUTTONDOWN, 0, Point(95, 5));
        EXPECT_EQ(ActiveIndex(s), 9) << "layout " << layout;
        DestroyWindow(s);
    }
    HWND scrolling = Sheet(PSS_SCROLLTABS, {10, 10, 110, 110});
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Add(scrolling, "t"), i);
}

TEST_F(PropSheetTest, RemovingPagesMovesTheActivePage) {
    HWND s = Sheet(0);
    for (int i = 0; i < 4; ++i) Add(s, "p", static_cast<DWORD_PTR>(i));
    HWND third = Page(s, 2);
    g_sheetNotes.clear();
    EXPECT_EQ(SendMessage(s, PSM_REMOVEPAGE, 1, 0), 0);
    EXPECT_EQ(ActiveIndex(s), 2) << "the active page keeps its place in the list";
    EXPECT_EQ(Page(s, 1), third);
    EXPECT_TRUE(g_sheetNotes.empty());
    EXPECT_EQ(SendMessage(s, PSM_REMOVEPAGE, 2, 0), 0);
    EXPECT_EQ(ActiveIndex(s), 0) << "removing the active page activates the first";
    EXPECT_EQ(Shown(s), std::vector<int>{0});
    EXPECT_EQ(g_sheetNotes, std::vector<int>{PSN_PAGECHANGED});
    EXPECT_EQ(SendMessage(s, PSM_REMOVEPAGE, 5, 0), -1);
    EXPECT_EQ(SendMessage(s, PSM_REMOVEPAGE, 0, 0), 0);
    EXPECT_EQ(SendMessage(s, PSM_REMOVEPAGE, 0, 0), 0);
    EXPECT_EQ(SendMessage(s, PSM_GETPAGECOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(s, PSM_GETACTIVEPAGE, 0, 0), -1);
    EXPECT_TRUE(Children(s).empty());

    // Scrolling: the next page (or the one before the last) takes over,
    // and nobody is told.
    HWND row = Sheet(PSS_SCROLLTABS, {10, 220, 310, 390});
    for (int i = 0; i < 4; ++i) Add(row, "p", static_cast<DWORD_PTR>(i));
    SendMessage(row, PSM_SETACTIVEINDEX, 1, 0);
    g_sheetNotes.clear();
    HWND after = Page(row, 2);
    SendMessage(row, PSM_REMOVEPAGE, 1, 0);
    EXPECT_EQ(SendMessage(row, PSM_GETACTIVEPAGE, 0, 0), reinterpret_cast<LRESULT>(after));
    SendMessage(row, PSM_SETACTIVEINDEX, 2, 0);
    g_sheetNotes.clear();
    SendMessage(row, PSM_REMOVEPAGE, 2, 0);
    EXPECT_EQ(ActiveIndex(row), 1);
    EXPECT_TRUE(Page(row, 1)->Style & STYLE_VISIBLE);
    EXPECT_TRUE(g_sheetNotes.empty());
}

TEST_F(PropSheetTest, DisabledPagesCannotBeChosen) {
    HWND s = Sheet(0);  // 300 wide, 3 pages: tabs of 80
    for (int i = 0; i < 3; ++i) Add(s, "p");
    SendMessage(s, PSM_SETACTIVEINDEX, 0, 0);
    EXPECT_EQ(SendMessage(s, PSM_SHOWPAGE, 1, 0), 0);
    EXPECT_EQ(SendMessage(s, PSM_SHOWPAGE, 1, 0), -1) << "no change";
    EXPECT_EQ(SendMessage(s, PSM_SETACTIVEINDEX, 1, 0), -1);
    g_sheetNotes.clear();
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(100, 5));
    EXPECT_EQ(ActiveIndex(s), 0) << "a disabled tab swallows the click";
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(100, HeadBottom() + 5));
    EXPECT_EQ(ActiveIndex(s), 0) << "below the head is no tab";
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(170, 5));
    EXPECT_EQ(ActiveIndex(s), 2);
    EXPECT_EQ(g_sheetNotes, std::vector<int>{PSN_PAGECHANGED});

    // The next-page key skips it and wraps.
    EXPECT_EQ(SendMessage(s, MSG_KEYDOWN, PS_NEXTPAGE_KEY, 0), 0);
    EXPECT_EQ(ActiveIndex(s), 0);
    EXPECT_EQ(SendMessage(s, MSG_KEYDOWN, PS_NEXTPAGE_KEY, 0), 0);
    EXPECT_EQ(ActiveIndex(s), 2);

    // Disabling the active page moves to the next, or to the first from the last.
    EXPECT_EQ(SendMessage(s, PSM_SHOWPAGE, 2, 0), 0);
    EXPECT_EQ(ActiveIndex(s), 0);
    EXPECT_EQ(Shown(s), std::vector<int>{0});
    EXPECT_EQ(SendMessage(s, PSM_SHOWPAGE, 1, 1), 0);
    EXPECT_EQ(SendMessage(s, PSM_SETACTIVEINDEX, 1, 0), 0);
}

TEST_F(PropSheetTest, SheetCommandsStopAtTheFirstPageThatAnswers) {
    HWND s = Sheet(0);
    for (DWORD_PTR data : {7, 8, 9, 8}) Add(s, "p", data);
    g_pageSeen.clear();
    EXPECT_EQ(SendMessage(s, PSM_SHEETCMD, 8, 55), 2);
    ASSERT_EQ(g_pageSeen.size(), 2u) << "the pages after the answer are not asked";
    EXPECT_EQ(g_pageSeen[0].page, Page(s, 0));
    EXPECT_EQ(g_pageSeen[1].lParam, 55);
    g_pageSeen.clear();
    EXPECT_EQ(SendMessage(s, PSM_SHEETCMD, 1, 0), 0);
    EXPECT_EQ(g_pageSeen.size(), 4u) << "every page asked when none answers";
    EXPECT_EQ(SendMessage(s, PSM_SHEETCMD, 9, 0), 3);
}

TEST_F(PropSheetTest, TabsScrollWhenTitlesDoNotFit) {
    ASSERT_TRUE(EnsureSystemFonts());
    // 200 wide with 16-pixel buttons: 168 for the tabs.
    HWND s = Sheet(PSS_SCROLLTABS, {10, 10, 210, 150});
    for (int i = 0; i < 4; ++i) Add(s, "Recording schedule");
    ASSERT_EQ(ActiveIndex(s), 3);
    PaintNow(s);
    const int sb = 16;
    const Pixel grey = SysPixelIndex[7], white = SysPixelIndex[15];
    const int top = 0, headBottom = HeadBottom();
    // The arrows' first columns: left at sb - 4, right at 200 - sb + 4.
    EXPECT_EQ(At(s, sb - 4, top + 7), white) << DumpScreenForTest("sheet_scroll_last");
    EXPECT_EQ(At(s, 200 - sb + 4, top + 7), grey) << "the last page is active";
    EXPECT_EQ(At(s, 200 - sb / 2 + 6, headBottom - 3), Rgb(32, 32, 32));
    // The active tab lies in the row between the buttons.
    bool activeShown = false;
    for (int x = sb; x < 200 - sb; ++x) activeShown |= At(s, x, headBottom - 2) == WinElementColors[35];
    EXPECT_TRUE(activeShown);

    // The right button on the last page does nothing; the left one goes back.
    g_sheetNotes.clear();
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(200 - sb / 2, 5));
    EXPECT_EQ(ActiveIndex(s), 3);
    EXPECT_TRUE(g_sheetNotes.empty());
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(sb / 2, 5));
    EXPECT_EQ(ActiveIndex(s), 2);
    EXPECT_EQ(g_sheetNotes, std::vector<int>{PSN_PAGECHANGED});

    // The key wraps from the last page to the first.
    SendMessage(s, PSM_SETACTIVEINDEX, 3, 0);
    EXPECT_EQ(SendMessage(s, MSG_KEYDOWN, PS_NEXTPAGE_KEY, 0), 0);
    EXPECT_EQ(ActiveIndex(s), 0);
    EXPECT_EQ(Shown(s), std::vector<int>{0});

    // On the first page the left button changes nothing but the head is
    // repainted, with the left arrow grey.
    g_sheetNotes.clear();
    SendMessage(s, MSG_PAINT, 0, 0);
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(sb / 2, 5));
    EXPECT_EQ(ActiveIndex(s), 0);
    EXPECT_TRUE(g_sheetNotes.empty());
    EXPECT_FALSE(InvalidOf(s).empty());
    SendMessage(s, MSG_PAINT, 0, 0);
    EXPECT_EQ(At(s, sb - 4, top + 7), grey) << DumpScreenForTest("sheet_scroll_first");
    EXPECT_EQ(At(s, 200 - sb + 4, top + 7), white);

    // A tab cut by the right button moves the row on to it.
    HDC hdc = GetClientDC(s);
    SelectFont(hdc, s->Font);
    SIZE size{};
    GetTextExtentEx(hdc, "Recording schedule", -1, &size, GetCurDispDev());
    ReleaseDC(hdc);
    const int tab = std::min(static_cast<int>(size.cx) + 8, 200 - 2 * sb);
    ASSERT_GT(sb + 2 * tab, 200 - 2 * sb) << "the second tab is cut";
    g_sheetNotes.clear();
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(sb + tab + 2, 5));
    EXPECT_EQ(ActiveIndex(s), 1);
    EXPECT_EQ(g_sheetNotes, std::vector<int>{PSN_PAGECHANGED});

    // Titles that fit: no buttons, and a click on a tab chooses it.
    HWND fits = Sheet(PSS_SCROLLTABS, {10, 200, 410, 300});
    Add(fits, "a");
    Add(fits, "b");
    PaintNow(fits);
    EXPECT_NE(At(fits, sb - 4, 7), white);
    EXPECT_NE(At(fits, sb - 4, 7), grey);
    SendMessage(fits, MSG_LBUTTONDOWN, 0, Point(3, 5));
    EXPECT_EQ(ActiveIndex(fits), 0);
}

TEST_F(PropSheetTest, TabsInTheFrameBuffer) {
    ASSERT_TRUE(EnsureSystemFonts());
    WinElementColors[30] = Rgb(250, 0, 250);
    const Pixel dark = Rgb(32, 32, 32), active = WinElementColors[35], other = WinElementColors[36];
    HWND s = Sheet(0);  // tabs of 80: spans 0..80, 79..159, 158..238
    for (int i = 0; i < 3; ++i) Add(s, "MMMM");
    SendMessage(s, PSM_SETACTIVEINDEX, 1, 0);
    SendMessage(s, PSM_SHOWPAGE, 2, 0);
    PaintNow(s);
    const int hb = HeadBottom();
    EXPECT_EQ(At(s, 0, 5), dark) << DumpScreenForTest("sheet_tabs");
    EXPECT_EQ(At(s, 2, 5), dark);
    EXPECT_EQ(At(s, 3, 5), other);
    EXPECT_EQ(At(s, 3, 0), dark) << "an inactive top tab starts a row down";
    EXPECT_EQ(At(s, 79, 5), other);
    EXPECT_EQ(At(s, 80, 5), dark) << "the separator";
    EXPECT_EQ(At(s, 82, 0), active);
    EXPECT_EQ(At(s, 158, hb - 1), active);
    EXPECT_EQ(At(s, 161, 2), other);
    EXPECT_EQ(At(s, 250, 5), dark) << "past the last tab";
    int greyed = 0;
    for (int y = 0; y < hb; ++y)
        for (int x = 0; x < 300; ++x) greyed += At(s, x, y) == WinElementColors[30] ? (x >= 158 ? 1 : 1000) : 0;
    EXPECT_GT(greyed, 0);
    EXPECT_LT(greyed, 1000) << "only the disabled page's title is greyed";

    // Bottom tabs: the head along the bottom edge, pages from (2, 2).
    HWND b = Sheet(PSS_BOTTOMTABS, {10, 220, 310, 380});
    Add(b, "x");
    const int headTop = 160 - WinMainMetrics[WMM_ICONY] - 8;
    EXPECT_EQ(Page(b, 0)->Rect.top, 2);
    EXPECT_EQ(Page(b, 0)->Rect.bottom, 158);
    PaintNow(b);
    EXPECT_EQ(At(b, 270, headTop + 1), dark) << DumpScreenForTest("sheet_bottom");
    EXPECT_EQ(At(b, 5, headTop + 2), active);
}

// A tab made to fit its title shows the whole title: ink of its last
// letter lies past the width of the title without it.
TEST_F(PropSheetTest, FittedTabsShowTheirWholeTitles) {
    ASSERT_TRUE(EnsureSystemFonts());
    HWND s = Sheet(PSS_FITTABS, {10, 10, 410, 210});
    const char* titles[] = {"Alarm Input", "Schedule"};
    for (const char* t : titles) Add(s, t);
    PaintNow(s);
    HDC hdc = GetClientDC(s);
    SelectFont(hdc, s->Font);
    auto width = [&](const std::string& text) {
        SIZE size{};
        GetTextExtentEx(hdc, text.c_str(), -1, &size, GetCurDispDev());
        return static_cast<int>(size.cx);
    };
    const Pixel fills[] = {WinElementColors[35], WinElementColors[36], Rgb(32, 32, 32)};
    int left = 0;
    for (const std::string title : titles) {
        const int full = width(title), right = left + full + 8;
        const int withoutLast = width(title.substr(0, title.size() - 1));
        int ink = -1;
        for (int y = 0; y < HeadBottom(); ++y)
            for (int x = left + 3; x < right; ++x)
                if (std::find(std::begin(fills), std::end(fills), At(s, x, y)) == std::end(fills)) ink = std::max(ink, x);
        EXPECT_GT(ink, left + 4 + withoutLast) << title << DumpScreenForTest("sheet_fitted");
        left = right;
    }
    ReleaseDC(hdc);
}

TEST_F(PropSheetTest, TabIconsComeFromTheTableOfTheDisplayDrawn) {
    SetIcon(&SystemBitmap[2], 200, 0, 0);
    SetIcon(&SystemCvbsBitmap[2], 0, 0, 200);
    HWND s = Sheet(PSS_FITTABS);
    Add(s, nullptr, 0, 2);
    Add(s, nullptr, 0, 2);
    PaintNow(s);
    // Each tab: icon 6 + 2 = 8, at least 10 wide; the icon at (left + 5, 5).
    EXPECT_EQ(At(s, 5, 5), Rgb(200, 0, 0)) << DumpScreenForTest("sheet_icons");
    EXPECT_EQ(At(s, 14, 5), Rgb(200, 0, 0)) << "the second tab starts at 9";
    SetCurDispDev(DISP_DEV_CVBS);
    PaintNow(s);
    SetCurDispDev(DISP_DEV_VGA);
    EXPECT_EQ(At(s, 5, 5), Rgb(0, 0, 200)) << DumpScreenForTest("sheet_icons_cvbs");
}

TEST_F(PropSheetTest, PagesAndTabsFollowAResize) {
    HWND s = Sheet(0);  // 300 x 200
    for (int i = 0; i < 2; ++i) Add(s, "p");
    ASSERT_TRUE(MoveWindow(s, 10, 10, 400, 300, TRUE));
    Pump();
    const int hb = HeadBottom();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Page(s, i)->Rect.right, 398) << i;
        EXPECT_EQ(Page(s, i)->Rect.bottom, (hb & ~1) + ((298 - hb) & ~1)) << i;
    }
    // Two tabs of 8 x 400 / 20 = 160: the second begins at 160.
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(150, 5));
    EXPECT_EQ(ActiveIndex(s), 0);
    SendMessage(s, MSG_LBUTTONDOWN, 0, Point(165, 5));
    EXPECT_EQ(ActiveIndex(s), 1);
}
