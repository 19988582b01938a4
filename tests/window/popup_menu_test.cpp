// Popup menus: layout (columns, alignment, the screen edge, even
// coordinates), drawing with its refresh rectangles, and tracking driven by
// scripted input the way the desktop hands it over.
#include <algorithm>

#include "ime_fixture.h"
#include "menu_fixture.h"

namespace {

class PopupTest : public MenuTest {
protected:
    HWND owner_ = nullptr;
    void SetUp() override {
        MenuTest::SetUp();
        owner_ = Create({0, 0, 1024, 768});
        FillScreen(0);
    }
    int Count(int message) {
        Pump();
        return static_cast<int>(std::count_if(g_wmSeen.begin(), g_wmSeen.end(), [&](const WmSeen& s) {
            return s.hwnd == owner_ && s.message == message;
        }));
    }
    WPARAM LastWParam(int message) {
        for (auto it = g_wmSeen.rbegin(); it != g_wmSeen.rend(); ++it)
            if (it->hwnd == owner_ && it->message == message) return it->wParam;
        return ~WPARAM{0};
    }
    static int Key(int scancode) {
        return TrackingMenuProc(g_trackedPopupMenu, MSG_KEYDOWN, scancode, 0);
    }
    static int Mouse(int message, int x, int y) {
        return TrackingMenuProc(g_trackedPopupMenu, message, static_cast<WPARAM>(x), y);
    }
    static TrackingMenu* LastPopup() {
        TrackingMenu* t = g_trackedPopupMenu;
        while (t && t->next) t = t->next;
        return t;
    }
    static int Depth() {
        int n = 0;
        for (TrackingMenu* t = g_trackedPopupMenu; t; t = t->next) ++n;
        return n;
    }
    static constexpr int kEsc = 1, kEnter = 28, kDown = 108, kUp = 103, kRight = 106;
};

// Items of a popup opened from an item list (no title): columns, rows per
// column, and the column bits on the popup and its items.
TEST_F(PopupTest, ItemCountChoosesOneToThreeColumns) {
    struct Case {
        int items, columns, rows;
        uint32_t bits;
    };
    const Case cases[] = {{16, 1, -1, 0},
                          {17, 2, 9, MENU_TYPE_TWOCOLUMNS},
                          {32, 2, 16, MENU_TYPE_TWOCOLUMNS},
                          {33, 3, 11, MENU_TYPE_THREECOLUMNS}};
    for (const Case& c : cases) {
        g_popupRows = -1;
        HMENU list = StripPopupHead(Popup(c.items));
        ASSERT_EQ(TrackPopupMenu(list, TPM_DESTROY, 10, 10, owner_), 0);
        TrackingMenu* t = g_trackedPopupMenu;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(PopupColumns(t->menu), c.columns) << c.items;
        EXPECT_EQ(g_popupRows, c.rows) << c.items;
        for (MenuItem* m = AsItem(list); m; m = m->next)
            EXPECT_EQ(m->type & (MENU_TYPE_TWOCOLUMNS | MENU_TYPE_THREECOLUMNS), c.bits) << c.items;
        // Width: widest text 48 ("item10".."item33") + menuitemoffx 20, per
        // column, + the two side margins; height: rows of 20 (16 + 2 x 2).
        const int textW = c.items >= 10 ? 48 : 40;
        EXPECT_EQ(t->rc.right - t->rc.left, (textW + 20) * c.columns + 8) << c.items;
        // With several columns only the first column's rows count.
        const int rows = c.columns == 1 ? c.items : c.rows;
        EXPECT_EQ(t->rc.bottom - t->rc.top, 4 + 20 * rows + 4) << c.items;
        EndTrackPopupMenu();
        EXPECT_EQ(IsMenu(list), 0);  // TPM_DESTROY
    }
}

// Alignment flags move the popup by its width or height (or half); a popup
// past the right edge ends at it; every coordinate comes out even.
TEST_F(PopupTest, AlignmentScreenEdgeAndEvenCoordinates) {
    // Title 24 + 3 items x 20 + margins 8 = 92 high (h = 93 for the flags);
    // 40 + 20 + 8 = 68 wide.
    struct Case {
        uint32_t flags;
        int x, y;
        Rect want;
    };
    const Case cases[] = {
        {0, 101, 201, {100, 200, 168, 292}},
        {TPM_CENTERX, 301, 201, {266, 200, 334, 292}},
        {TPM_RIGHTX, 301, 201, {232, 200, 300, 292}},
        {TPM_CENTERY, 301, 301, {300, 254, 368, 346}},
        {TPM_BOTTOMY, 301, 301, {300, 208, 368, 300}},
        {0, 1000, 100, {956, 100, 1024, 192}},
        {0, 100, 740, {100, 674, 168, 768}},
    };
    for (const Case& c : cases) {
        HMENU popup = Popup(3);
        ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY | c.flags, c.x, c.y, owner_), 0);
        const Rect rc = g_trackedPopupMenu->rc;
        EXPECT_EQ(rc.left, c.want.left) << c.flags << " " << c.x;
        EXPECT_EQ(rc.top, c.want.top) << c.flags << " " << c.y;
        EXPECT_EQ(rc.right, c.want.right) << c.flags << " " << c.x;
        EXPECT_EQ(rc.bottom, c.want.bottom) << c.flags << " " << c.y;
        for (int v : {rc.left, rc.top, rc.right, rc.bottom}) EXPECT_EQ(v % 2, 0);
        EndTrackPopupMenu();
    }
}

// A sub-popup that does not fit right of its parent opens to its left.
TEST_F(PopupTest, ASubPopupFlipsLeftAtTheScreenEdge) {
    HMENU popup = Popup(3);
    HMENU sub = StripPopupHead(Popup(2));
    AsItem(GetPopupSubMenu(popup))->next->subMenu = AsItem(sub);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 1000, 100, owner_), 0);
    const Rect parent = g_trackedPopupMenu->rc;
    ASSERT_EQ(Key(kDown), 0);
    ASSERT_EQ(Key(kDown), 0);
    ASSERT_EQ(Key(kEnter), 0);
    ASSERT_EQ(Depth(), 2);
    const Rect child = LastPopup()->rc;
    EXPECT_EQ(child.right - child.left, 68);
    EXPECT_EQ(child.left, parent.left - 68);
    // Opened level with its item: the title (24) and one item (20) below the
    // top margin.
    EXPECT_EQ(child.top, parent.top + 4 + 24 + 20);
    EXPECT_EQ(Count(MSG_COMMAND), 0);
    EndTrackPopupMenu();
}

// Drawing reports every area to the engine aligned to 8 pixels; the frame
// shows the item background and a highlighted row its own colour.
TEST_F(PopupTest, DrawingReportsAlignedRectanglesAndPaintsRows) {
    HMENU popup = Popup(3);
    g_menuRefreshes.clear();
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 102, 202, owner_), 0);
    ASSERT_FALSE(g_menuRefreshes.empty());
    ASSERT_EQ(Key(kDown), 0);
    for (const RefreshRect& r : g_menuRefreshes) {
        EXPECT_EQ(r.x % 8, 0);
        EXPECT_EQ(r.y % 2, 0);
        EXPECT_EQ(r.height % 2, 0);
    }
    const Rect rc = g_trackedPopupMenu->rc;
    // Inside the frame, a pixel of item 2's row is the normal background;
    // item 1 (highlighted) shows the highlight background at its left end.
    const int row1 = rc.top + 4 + 24, row2 = row1 + 20;
    EXPECT_EQ(ScreenPixel(rc.left + 5, row1 + 1) & 0xFFFFFF, kHiliteBk);
    EXPECT_EQ(ScreenPixel(rc.left + 5, row2 + 1) & 0xFFFFFF, kItemBk);
    Key(kDown);
    EXPECT_EQ(ScreenPixel(rc.left + 5, row1 + 1) & 0xFFFFFF, kItemBk);
    EXPECT_EQ(ScreenPixel(rc.left + 5, row2 + 1) & 0xFFFFFF, kHiliteBk);
    EndTrackPopupMenu();
}

// Down highlights the first item; Enter chooses it: one MSG_COMMAND with its
// id, after the popup has told its owner it was hidden and closed.
TEST_F(PopupTest, DownAndEnterChooseOnce) {
    HMENU popup = Popup(3);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 100, 100, owner_), 0);
    EXPECT_EQ(Count(MSG_INITMENUPOPUP), 1);
    EXPECT_EQ(Key(kUp), 0);  // nothing highlighted: Up does nothing
    EXPECT_EQ(g_trackedPopupMenu->hilited, nullptr);
    ASSERT_EQ(Key(kDown), 0);
    ASSERT_EQ(Key(kEnter), 0);
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
    EXPECT_EQ(Count(MSG_COMMAND), 1);
    EXPECT_EQ(LastWParam(MSG_COMMAND), 1u);
    EXPECT_EQ(Count(MSG_MENU_HIDDEN), 1);
    EXPECT_EQ(Count(MSG_MENU_CLOSED), 1);
    EXPECT_EQ(IsMenu(popup), 0);
}

// Disabled items and separators are never chosen; Down steps over
// separators and wraps to the first item.
TEST_F(PopupTest, DisabledItemsAndSeparatorsChooseNothing) {
    HMENU popup = Popup(2);
    MenuItemInfo sep{};
    sep.type = MENU_TYPE_SEPARATOR;
    ASSERT_EQ(InsertMenuItem(popup, 1, TRUE, &sep), 0);
    EnableMenuItem(popup, 2, MENU_STATE_DISABLED);
    ASSERT_EQ(TrackPopupMenu(popup, 0, 100, 100, owner_), 0);
    Key(kDown);
    EXPECT_EQ(g_trackedPopupMenu->hilited->id, 1);
    Key(kDown);
    EXPECT_EQ(g_trackedPopupMenu->hilited->id, 2);  // the separator stepped over
    Key(kEnter);
    EXPECT_NE(g_trackedPopupMenu, nullptr);
    Key(kDown);
    EXPECT_EQ(g_trackedPopupMenu->hilited->id, 1);
    EXPECT_EQ(Count(MSG_COMMAND), 0);
    EndTrackPopupMenu();
    DestroyMenu(popup);
}

// A left release on a highlighted item chooses it; a right release on the
// same item chooses nothing; a release passes on in every case.
TEST_F(PopupTest, OnlyALeftReleaseChooses) {
    HMENU popup = Popup(3);
    ASSERT_EQ(TrackPopupMenu(popup, 0, 100, 100, owner_), 0);
    const Rect rc = g_trackedPopupMenu->rc;
    const int x = rc.left + 10, y = rc.top + 4 + 24 + 20 + 5;  // item 2
    EXPECT_EQ(Mouse(MSG_MOUSEMOVE, x, y), 0);
    EXPECT_EQ(g_trackedPopupMenu->hilited->id, 2);
    EXPECT_EQ(Mouse(MSG_RBUTTONDOWN, x, y), 0);
    EXPECT_EQ(Mouse(MSG_RBUTTONUP, x, y), 1);
    EXPECT_NE(g_trackedPopupMenu, nullptr);
    EXPECT_EQ(Mouse(MSG_LBUTTONDBLCLK, x, y), 0);
    EXPECT_EQ(Count(MSG_COMMAND), 0);
    // Off every popup the highlight goes; back on the same item it returns.
    Mouse(MSG_MOUSEMOVE, 900, 700);
    EXPECT_EQ(g_trackedPopupMenu->hilited, nullptr);
    Mouse(MSG_MOUSEMOVE, x, y);
    EXPECT_EQ(g_trackedPopupMenu->hilited->id, 2);
    EXPECT_EQ(Mouse(MSG_LBUTTONUP, x, y), 1);
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
    EXPECT_EQ(Count(MSG_COMMAND), 1);
    EXPECT_EQ(LastWParam(MSG_COMMAND), 2u);
    DestroyMenu(popup);
}

// Esc in a sub-popup closes only it; Esc on the root ends tracking the
// normal way: the owner is told and a TPM_DESTROY popup goes.
TEST_F(PopupTest, EscClosesTheDeepestPopupAndEndsAtTheRoot) {
    HMENU popup = Popup(3);
    HMENU sub = StripPopupHead(Popup(2));
    AsItem(GetPopupSubMenu(popup))->subMenu = AsItem(sub);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY | TPM_SYSCMD, 100, 100, owner_), 0);
    Key(kDown);
    ASSERT_EQ(Key(kRight), 0);
    ASSERT_EQ(Depth(), 2);
    Key(kDown);
    ASSERT_EQ(Key(kEsc), 0);
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Count(MSG_MENU_CLOSED), 1);
    EXPECT_EQ(Count(MSG_MENU_TRACKING_ENDED), 0);
    ASSERT_EQ(Key(kEsc), 0);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(Count(MSG_MENU_TRACKING_ENDED), 1);
    EXPECT_EQ(Count(MSG_MENU_CLOSED), 2);
    EXPECT_EQ(Count(MSG_MENU_HIDDEN), 2);
    EXPECT_EQ(Count(MSG_SYSCOMMAND), 0);
    EXPECT_EQ(IsMenu(popup), 0);
    EXPECT_EQ(IsMenu(sub), 0);
}

// A press outside every popup ends tracking and passes on (result 1), so it
// reaches the window beneath; a press inside is consumed.
TEST_F(PopupTest, AnOutsidePressClosesTheChainAndPassesOn) {
    HMENU popup = Popup(3);
    HMENU sub = StripPopupHead(Popup(2));
    AsItem(GetPopupSubMenu(popup))->subMenu = AsItem(sub);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 100, 100, owner_), 0);
    const Rect rc = g_trackedPopupMenu->rc;
    Mouse(MSG_MOUSEMOVE, rc.left + 10, rc.top + 4 + 24 + 5);  // opens the sub menu
    ASSERT_EQ(Depth(), 2);
    EXPECT_EQ(Mouse(MSG_LBUTTONDOWN, rc.left + 10, rc.top + 10), 0);
    EXPECT_EQ(Depth(), 2);
    EXPECT_EQ(Mouse(MSG_LBUTTONDOWN, 800, 600), 1);
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(Count(MSG_MENU_TRACKING_ENDED), 1);
    EXPECT_EQ(Count(MSG_COMMAND), 0);
    EXPECT_EQ(IsMenu(popup), 0);
}

TEST_F(PopupTest, BadPopupsAreRefusedAfterClosingTheOpenOne) {
    HMENU popup = Popup(1);
    ASSERT_EQ(TrackPopupMenu(popup, 0, 100, 100, owner_), 0);
    int junk[8] = {};
    EXPECT_EQ(TrackPopupMenu(nullptr, 0, 0, 0, owner_), MENU_ERR_NOT_MENU);
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
    EXPECT_EQ(TrackPopupMenu(reinterpret_cast<HMENU>(junk), 0, 0, 0, owner_), MENU_ERR_NOT_MENU);
    DestroyMenu(popup);
}

// A popup takes a free menu slot aligned to 2 pixels and gives it back.
TEST_F(PopupTest, APopupTakesAndReleasesAMenuSlot) {
    MenuSlotTable* tab = MenuSlotsOf(GetCurDispDev());
    *tab = MenuSlotTable{};
    HMENU popup = Popup(3);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 101, 201, owner_), 0);
    EXPECT_EQ(g_trackedPopupMenu->slot, 0);
    EXPECT_EQ(tab->shown[0], 1);
    EXPECT_EQ(tab->x[0], 100);
    EXPECT_EQ(tab->w[0], 68);
    EndTrackPopupMenu();
    EXPECT_EQ(tab->shown[0], 0);
    EXPECT_EQ(tab->w[0], 0);
    // Inside a shown slot a popup takes none.
    *tab = MenuSlotTable{};
    tab->shown[1] = 1;
    tab->x[1] = 0;
    tab->y[1] = 0;
    tab->w[1] = 1024;
    tab->h[1] = 768;
    popup = Popup(3);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 100, 100, owner_), 0);
    EXPECT_EQ(g_trackedPopupMenu->slot, -1);
    EndTrackPopupMenu();
    *tab = MenuSlotTable{};
}

TEST_F(PopupTest, LongTextsAreCutToTheirColumnAtAnEvenByteCount) {
    HMENU popup = Popup(1);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 100, 100, owner_), 0);
    TrackingMenu* t = g_trackedPopupMenu;
    MenuItem item{};
    item.typeData = const_cast<char*>("a text far wider than the popup itself");
    char buffer[128];
    FitItemText(buffer, t, &item);
    // Room 68 / 8 per "W" = 8, even, minus 2: 6 bytes and "...".
    EXPECT_STREQ(buffer, "a text...");
    item.typeData = const_cast<char*>("short");
    FitItemText(buffer, t, &item);
    EXPECT_STREQ(buffer, "short");
    EndTrackPopupMenu();
}

}  // namespace

namespace {

// Through the desktop procedure: with a popup open, an outside press closes
// it and still reaches the window under the pointer; a press on the popup
// reaches no window.
TEST_F(PopupTest, TheDesktopRoutesAnOutsidePressToTheWindowBeneath) {
    HMENU popup = Popup(3);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 100, 100, owner_), 0);
    const Rect rc = g_trackedPopupMenu->rc;
    Pump();
    g_wmSeen.clear();
    DesktopWinProc(__gui_hwnd_desktop, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(rc.left + 5, rc.top + 5));
    Pump();
    EXPECT_NE(g_trackedPopupMenu, nullptr);
    EXPECT_FALSE(Saw(owner_, MSG_DT_MOUSEOFF + MSG_LBUTTONDOWN, true));
    DesktopWinProc(__gui_hwnd_desktop, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(700, 500));
    Pump();
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
    EXPECT_TRUE(Saw(owner_, MSG_DT_MOUSEOFF + MSG_LBUTTONDOWN, true));
    EXPECT_EQ(IsMenu(popup), 0);
}

}  // namespace

namespace {

// A popup taller than the screen shows a down-arrow box at the bottom; the
// pointer in it scrolls one item, which brings the up arrow.
TEST_F(PopupTest, AnOverTallPopupScrollsByItsArrowBoxes) {
    SetMetric(WM_MENUITEMY, 60);  // rows of 64
    HMENU list = StripPopupHead(Popup(14));
    ASSERT_EQ(TrackPopupMenu(list, TPM_DESTROY, 100, 0, owner_), 0);
    TrackingMenu* t = g_trackedPopupMenu;
    EXPECT_EQ(t->rc.top, 0);
    EXPECT_GT(t->rc.bottom, 768);
    ASSERT_EQ(t->downArrow, 1);
    const int f = GetSysFontHeight(4);
    EXPECT_EQ(t->downBox.top, 768 - f);
    EXPECT_EQ(t->downBox.bottom, 768);
    EXPECT_EQ(t->itemArea.bottom, 768 - f);
    EXPECT_EQ(t->firstVisible, AsItem(list));
    EXPECT_EQ(Mouse(MSG_MOUSEMOVE, t->rc.left + 10, 768 - 1), 0);
    EXPECT_EQ(t->firstVisible, AsItem(list)->next);
    EXPECT_EQ(t->upArrow, 1);
    EXPECT_EQ(t->upBox.bottom, f);
    // Back up: the first record again, drawn whole from the top.
    EXPECT_EQ(Mouse(MSG_MOUSEMOVE, t->rc.left + 10, 1), 0);
    EXPECT_EQ(t->firstVisible, AsItem(list));
    EXPECT_EQ(t->upArrow, 0);
    EndTrackPopupMenu();
}

}  // namespace

namespace {

// The mark before an item: the dot for a checked radio item, the check for
// a checked plain one, none unchecked; a bitmap-and-text item always shows
// its own bitmap. Pixel (6, 4) is ink in the dot and background in the
// check.
TEST_F(PopupTest, MarksFollowTheCheckAndRadioBits) {
    MenuItem item{};
    item.state = MENU_STATE_CHECKED;
    item.type = MENU_TYPE_RADIO;
    const Bitmap* dot = GetItemCheckBitmap(&item);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(GetPixelInBitmap(dot, 6, 4), kItemFg);
    EXPECT_EQ(GetPixelInBitmap(dot, 0, 0), kItemBk);
    item.type = MENU_TYPE_TEXT;
    item.state |= MENU_STATE_HILITE;
    const Bitmap* check = GetItemCheckBitmap(&item);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(GetPixelInBitmap(check, 6, 4), kHiliteBk);
    EXPECT_EQ(GetPixelInBitmap(check, 12, 1), kHiliteFg);
    item.state = 0;
    EXPECT_EQ(GetItemCheckBitmap(&item), nullptr);
    Bitmap own{}, ownChecked{};
    item.type = MENU_TYPE_BMPTEXT;
    item.uncheckedBmp = &own;
    item.checkedBmp = &ownChecked;
    EXPECT_EQ(GetItemCheckBitmap(&item), &own);
    item.state = MENU_STATE_CHECKED;
    EXPECT_EQ(GetItemCheckBitmap(&item), &ownChecked);
    EXPECT_EQ(GetMenuMarkBitmap(4, false), nullptr);
}

// The rightmost ink in a popup's row, from the popup's left: where its
// text ends (a mark stands left of the text).
int TextInkEnd(const Rect& rc, int rowTop, int rowH, Pixel ink) {
    for (int x = rc.right - 1; x >= rc.left; --x)
        for (int y = rowTop; y < rowTop + rowH; ++y)
            if ((PixelAt(g_screenSurface, x, y) & 0xFFFFFF) == ink) return x - rc.left;
    return -1;
}

// A checked item shows its mark in a column every text of the popup keeps
// free: the texts of all items start (and, being equal, end) at one x, and
// the popup is widened by that column so the texts still end inside it.
TEST_F(PopupTest, TextsOfAPopupWithAMarkStartAtOneX) {
    for (bool checked : {false, true}) {
        MenuItemInfo head = Text("title");
        HMENU popup = CreatePopupMenu(&head);
        for (int i = 1; i <= 3; ++i) {
            MenuItemInfo item = Text("FLF", i);  // glyphs the test font draws
            if (checked && i == 2) item.state = MENU_STATE_CHECKED;
            ASSERT_EQ(InsertMenuItem(popup, 3, TRUE, &item), 0);
        }
        FillScreen(0);
        ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 100, 200, owner_), 0);
        const Rect rc = g_trackedPopupMenu->rc;
        const int row1 = rc.top + 4 + 24;
        std::vector<int> ends;
        for (int i = 0; i < 3; ++i) ends.push_back(TextInkEnd(rc, row1 + 20 * i, 20, kItemFg));
        ASSERT_GT(ends[0], 0);
        EXPECT_EQ(ends, (std::vector<int>{ends[0], ends[0], ends[0]})) << (checked ? "checked" : "plain");
        // The texts end inside the popup's right margin, also with the
        // mark column.
        EXPECT_LT(ends[0], rc.right - rc.left - 4) << "the texts end inside the popup";
        EndTrackPopupMenu();
    }
}

// The frame's corner pictures are cut to the frame's margin: a picture
// larger than the margin draws nothing outside the popup, so closing it
// (which repaints only the popup's rectangle) leaves no fragments.
TEST_F(PopupTest, CornerPicturesStayInsideThePopup) {
    TestPicture corner(8, 8, 0xC01020);
    for (const char* name : {"corners_lt", "corners_rt", "corners_lb", "corners_rb"})
        ASSERT_EQ(PlaceStockBitmap(name, &corner.bmp), 1);
    FillScreen(0);
    HMENU popup = Popup(3);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 100, 200, owner_), 0);
    const Rect rc = g_trackedPopupMenu->rc;
    int outside = 0, cornerInside = 0;
    for (int y = rc.top - 6; y < rc.bottom + 6; ++y)
        for (int x = rc.left - 6; x < rc.right + 6; ++x) {
            const bool in = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
            const bool lit = (ScreenPixel(x, y) & 0xFFFFFF) == 0xC01020;
            if (lit && !in) ++outside;
            if (lit && in) ++cornerInside;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(cornerInside, 0) << "the corners are drawn";
    EndTrackPopupMenu();
    PlaceStockBitmap(nullptr, nullptr);
}

}  // namespace
