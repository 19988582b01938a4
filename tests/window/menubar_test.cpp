// Menu bars: item rectangles and hit-testing, highlighting, and opening the
// popups of bar items, moving between them with the keys.
#include "menu_fixture.h"

namespace {

class MenuBarTest : public MenuTest {
protected:
    HWND w_ = nullptr;
    HMENU bar_ = nullptr;
    void SetUp() override {
        MenuTest::SetUp();
        w_ = Create({100, 100, 500, 400});
        w_->Client.top = 130;  // a 30-pixel band above the client area
        bar_ = CreateMenu();
        AddItem("File", 1, true);
        AddItem("Edit", 2, true);
        MenuItemInfo sep{};
        sep.type = MENU_TYPE_SEPARATOR;
        InsertMenuItem(bar_, 9, TRUE, &sep);
        AddItem("View", 4, true);
        AddItem("Help", 5, false);
        ASSERT_EQ(SetMenu(w_, bar_), nullptr);
        g_wmSeen.clear();
    }
    void AddItem(const char* text, int id, bool withSub) {
        MenuItemInfo info = Text(text, id);
        if (withSub) info.subMenu = StripPopupHead(Popup(2));
        ASSERT_EQ(InsertMenuItem(bar_, 9, TRUE, &info), 0);
    }
    static int Key(int scancode) {
        return TrackingMenuProc(g_trackedPopupMenu, MSG_KEYDOWN, scancode, 0);
    }
};

// Items start 4 pixels (menubaroffx) in and are 10 apart (intermenuitemx):
// File [104, 136), Edit [146, 178), the separator [188, 194), View
// [204, 236); rows from 108 (client top - menubary - menubaroffy) to 130.
TEST_F(MenuBarTest, HitTestingIsRightAndBottomExclusive) {
    struct Case {
        int x, y, want;
    };
    const Case cases[] = {{104, 110, 0}, {135, 110, 0}, {136, 110, -1}, {145, 110, -1},
                          {146, 110, 1}, {204, 129, 3}, {110, 107, -1}, {110, 130, -1},
                          {103, 110, -1}, {470, 110, -1}};
    for (const Case& c : cases) EXPECT_EQ(HitTestMenuBar(w_, c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_EQ(HitTestMenuBar(__gui_hwnd_desktop, 104, 110), -1);
    Rect rc;
    ASSERT_NE(GetMenuBarItemRect(w_, 1, &rc), nullptr);
    EXPECT_EQ(rc.left, 46);
    EXPECT_EQ(rc.top, 8);
    EXPECT_EQ(rc.right, 77);
    EXPECT_EQ(rc.bottom, 29);
    EXPECT_EQ(GetMenuBarItemRect(w_, 5, &rc), nullptr);
}

TEST_F(MenuBarTest, HighlightingDrawsFramesAndSkipsSeparators) {
    FillScreen(0);
    EXPECT_EQ(HiliteMenuBarItem(w_, 2, 1), 1);  // separator: nothing drawn
    EXPECT_EQ(ScreenPixel(100 + 188 - 5, 100 + 8 - 3), 0u);
    EXPECT_EQ(HiliteMenuBarItem(w_, 9, 1), 0);
    ASSERT_EQ(HiliteMenuBarItem(w_, 1, 1), 1);
    // The hover frame of Edit (46..77): its left side light, its bottom
    // dark (its top row lies above the band and is cut).
    EXPECT_EQ(ScreenPixel(100 + 46 - 5, 100 + 10) & 0xFFFFFF, WinElementColors[WEC_3DBOX_LIGHT]);
    EXPECT_EQ(ScreenPixel(100 + 77 + 5, 100 + 29 - 1) & 0xFFFFFF, WinElementColors[WEC_3DBOX_DARK]);
    ASSERT_EQ(HiliteMenuBarItem(w_, 1, 0), 1);  // normal again covers the frame
    EXPECT_EQ(ScreenPixel(100 + 77 + 5, 100 + 29 - 1) & 0xFFFFFF, kBarBk);
    SetMenuBarHilite(w_, 3, 1);
    EXPECT_EQ(GetMenuBarHilite(w_), 3);
}

TEST_F(MenuBarTest, TrackingOpensBarPopupsAndMovesBetweenThem) {
    EXPECT_EQ(TrackMenuBar(w_, 4), MENU_ERR_NOT_MENU);  // Help has no sub menu
    ASSERT_EQ(TrackMenuBar(w_, 0), 0);
    TrackingMenu* root = g_trackedPopupMenu;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->barIndex, 0);
    EXPECT_EQ(root->rc.left, 100 + 4 - 20 / 2);
    EXPECT_EQ(root->rc.top, (100 + 29) & ~1);
    EXPECT_TRUE(Saw(w_, MSG_INITMENUPOPUP, false));
    // An item without sub menu leaves the open popup open.
    EXPECT_EQ(TrackMenuBar(w_, 4), MENU_ERR_NOT_MENU);
    EXPECT_EQ(g_trackedPopupMenu, root);
    // Right on an item without sub menu opens the next bar item's popup.
    Key(108);
    ASSERT_EQ(Key(106), 0);
    ASSERT_NE(g_trackedPopupMenu, nullptr);
    EXPECT_EQ(g_trackedPopupMenu->barIndex, 1);
    // From the last item with a popup, Right wraps past the end to the first.
    ASSERT_EQ(TrackMenuBar(w_, 3), 0);
    Key(108);
    // View is index 3 of five items; the next is Help (4, no popup): the
    // chain ends and nothing opens.
    Key(106);
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
    ASSERT_EQ(TrackMenuBar(w_, 0), 0);
    Key(108);
    // Left on the first bar item goes to the last, which has no popup.
    Key(105);
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
    // Esc at the root ends tracking and tells the owner.
    ASSERT_EQ(TrackMenuBar(w_, 1), 0);
    Pump();
    g_wmSeen.clear();
    Key(1);
    Pump();
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
    EXPECT_TRUE(Saw(w_, MSG_MENU_TRACKING_ENDED, true));
}

TEST_F(MenuBarTest, PaintingFillsTheBandUpToItsEdge) {
    FillScreen(0);
    DrawMenuBar(w_);
    // The band: from the window's left to its right, rows 6..29 (window
    // coordinates); nothing above it.
    EXPECT_EQ(ScreenPixel(100 + 1, 100 + 7) & 0xFFFFFF, kBarBk);
    EXPECT_EQ(ScreenPixel(100 + 398, 100 + 28) & 0xFFFFFF, kBarBk);
    EXPECT_EQ(ScreenPixel(100 + 1, 100 + 5), 0u);
    EXPECT_EQ(ScreenPixel(100 + 1, 100 + 31), 0u);
    // The text of "File" is in the item's box.
    int ink = 0;
    for (int y = 108; y < 130; ++y)
        for (int x = 104; x < 136; ++x) ink += (ScreenPixel(x, y) & 0xFFFFFF) == WinElementColors[WEC_FGC_MENUBAR_NORMAL];
    EXPECT_GT(ink, 0);
}

}  // namespace
