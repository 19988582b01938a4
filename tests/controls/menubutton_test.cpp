// The menu button: its registration, the item list (positions, sorted
// order, deletion around the current item, the pool), the popup of all
// items with the notifications of a choice, the pointer and the painting.
#include <string>
#include <vector>

#include "../window/control_fixture.h"
#include "controls/control_classes.h"
#include "system_fonts.h"
#include "window/menu_internal.h"

namespace {

std::vector<int> g_menuButtonCodes;
void RecordMenuButtonCode(HWND, int, int code, DWORD_PTR) { g_menuButtonCodes.push_back(code); }

int Reversed(const char* a, const char* b, size_t n) { return std::strncmp(b, a, n); }

constexpr int kEsc = 1, kEnter = 28, kDown = 108;

}  // namespace

class MenuButton : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_menuButtonCodes.clear();
        main_ = Main({0, 0, 400, 300});
    }

    // A menu button at (10, 20), 200 x 30, with its items appended in order.
    HWND Make(uint32_t style = 0, const std::vector<const char*>& items = {}, const char* caption = "pick") {
        HWND mb = CreateWindowEx("menubutton", caption, STYLE_VISIBLE | style, 0, 9, 10, 20, 200, 30, main_, 0);
        EXPECT_NE(mb, HWND_INVALID);
        for (const char* s : items) Insert(mb, s);
        SetNotificationCallback(mb, RecordMenuButtonCode);
        g_menuButtonCodes.clear();
        return mb;
    }

    static LRESULT Send(HWND mb, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(mb, message, wParam, lParam);
    }

    static LRESULT Insert(HWND mb, const char* text, int position = -1, Bitmap* bmp = nullptr, DWORD_PTR data = 0) {
        MenuButtonItem item{0, text, bmp, data};
        return Send(mb, MBM_INSERTENTRY, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
    }

    static std::vector<std::string> Texts(HWND mb) {
        std::vector<std::string> out;
        for (const MenuButtonEntry* e = Data(mb)->first; e; e = e->next) out.emplace_back(e->text);
        return out;
    }

    static MenuButtonData* Data(HWND mb) { return reinterpret_cast<MenuButtonData*>(mb->AddData2); }

    // A left press and release at a point of the control's client area (the
    // release to the capture, in screen coordinates, as the desktop sends it
    // with `capture` its status bits; 0 as the messages are documented).
    static void Click(HWND mb, int x, int y, WPARAM capture = KS_CAPTURED) {
        Send(mb, MSG_LBUTTONDOWN, 0, static_cast<LPARAM>(y << 16 | x));
        int sx = x, sy = y;
        ClientToScreen(mb, &sx, &sy);
        Send(mb, MSG_LBUTTONUP, capture, static_cast<LPARAM>((sy & 0xFFFF) << 16 | (sx & 0xFFFF)));
    }

    static int Key(int scancode) { return TrackingMenuProc(g_trackedPopupMenu, MSG_KEYDOWN, scancode, 0); }

    Pixel At(HWND mb, int x, int y) {
        ClientToScreen(mb, &x, &y);
        return ScreenPixel(x, y);
    }

    void Paint(HWND mb) {
        Pump();
        FillScreen(0);
        InvalidateRect(mb, nullptr, FALSE);
        Send(mb, MSG_PAINT);
    }

    HWND main_ = nullptr;
};

// ---- Registration and life ----

TEST_F(MenuButton, RegistrationNeedsTheDownArrow) {
    ControlClassInfo* c = FindControlClass("menubutton");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bkColor, WinElementColors[22]);
    EXPECT_EQ(c->cursor, GetSystemCursor(0));
    EXPECT_EQ(c->proc, MenuButtonControlProc);

    TerminateControlClasses();
    const Bitmap none{};  // an empty picture, as a failed load leaves it
    ASSERT_EQ(PlaceStockBitmap("downarrow", &none), 1);
    EXPECT_EQ(RegisterMenuButtonControl(), 0);
    EXPECT_EQ(FindControlClass("menubutton"), nullptr);
    EXPECT_EQ(InitControlClasses(), 0) << "the start fails without it";
    PlaceStockBitmap("downarrow", nullptr);
}

// An empty button: no selection, and every index is refused.
TEST_F(MenuButton, AnEmptyButtonHasNoSelectionAndRefusesIndexes) {
    HWND mb = Make();
    const MenuButtonData* d = Data(mb);
    EXPECT_EQ(d->poolSize, 5);
    EXPECT_EQ(d->count, 0);
    EXPECT_EQ(Send(mb, MBM_GETSELECTION), MB_NO_SELECTION);
    MenuButtonItem item{MBIF_TEXT, "x", nullptr, 0};
    for (int index : {-1, 0, 1}) {
        EXPECT_EQ(Send(mb, MBM_SETSELECTION, static_cast<WPARAM>(index)), MB_NO_SELECTION) << index;
        EXPECT_EQ(Send(mb, MBM_DELETEENTRY, static_cast<WPARAM>(index)), MB_INV_ENTRY) << index;
        EXPECT_EQ(Send(mb, MBM_GETENTRY, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)), MB_INV_ENTRY);
        EXPECT_EQ(Send(mb, MBM_SETENTRY, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)), MB_INV_ENTRY);
    }
    EXPECT_EQ(Send(mb, MBM_GETSELECTION), MB_NO_SELECTION);
    EXPECT_TRUE(g_menuButtonCodes.empty());
}

TEST_F(MenuButton, SelectionAndDeletionOutOfRange) {
    HWND mb = Make(0, {"a", "b", "c"});
    EXPECT_EQ(Send(mb, MBM_SETSELECTION, 1), MB_NO_SELECTION);
    for (int index : {-1, 3, 100}) {
        EXPECT_EQ(Send(mb, MBM_SETSELECTION, static_cast<WPARAM>(index)), 1) << "previous index, nothing changed";
        EXPECT_EQ(Send(mb, MBM_DELETEENTRY, static_cast<WPARAM>(index)), MB_INV_ENTRY) << index;
    }
    EXPECT_EQ(Send(mb, MBM_GETSELECTION), 1);
    EXPECT_EQ(Texts(mb), (std::vector<std::string>{"a", "b", "c"}));
}

// ---- Inserting ----

TEST_F(MenuButton, UnsortedInsertionTakesThePositionOrAppends) {
    HWND mb = Make();
    const struct {
        const char* text;
        int position;
        int index;
    } steps[] = {{"a", -1, 0}, {"b", 7, 1}, {"c", 0, 0}, {"d", 2, 2}, {"e", 4, 4}, {"f", -5, 5}};
    for (const auto& s : steps) EXPECT_EQ(Insert(mb, s.text, s.position), s.index) << s.text;
    EXPECT_EQ(Texts(mb), (std::vector<std::string>{"c", "a", "d", "b", "e", "f"}));
}

// Sorted lists ignore the position: a new item goes before the first later
// item that is not smaller, and at the head only when it is smaller than
// the first. The first item into an empty list is the head.
TEST_F(MenuButton, SortedInsertionOrder) {
    const struct {
        std::vector<const char*> before;
        const char* text;
        int index;
        std::vector<std::string> after;
    } cases[] = {
        {{}, "m", 0, {"m"}},
        {{"a", "c"}, "b", 1, {"a", "b", "c"}},
        {{"a", "c"}, "a", 1, {"a", "a", "c"}},
        {{"b", "c"}, "a", 0, {"a", "b", "c"}},
        {{"a", "c"}, "c", 1, {"a", "c", "c"}},
        {{"a", "c"}, "z", 2, {"a", "c", "z"}},
    };
    for (const auto& c : cases) {
        HWND mb = Make(MBS_SORTED);
        for (const char* s : c.before) Insert(mb, s);
        EXPECT_EQ(Insert(mb, c.text, 0), c.index) << c.text;
        EXPECT_EQ(Texts(mb), c.after) << c.text;
        DestroyWindow(mb);
    }
}

TEST_F(MenuButton, TheComparisonChangesOnlyWhileTheListIsEmpty) {
    HWND mb = Make(MBS_SORTED);
    EXPECT_EQ(Send(mb, MBM_SETCOMPARE, 0, 0), MB_ERR_COMPARE) << "NULL is refused";
    EXPECT_EQ(Send(mb, MBM_SETCOMPARE, 0, reinterpret_cast<LPARAM>(Reversed)), MB_OKAY);
    for (const char* s : {"b", "a", "c"}) Insert(mb, s);
    EXPECT_EQ(Texts(mb), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(Send(mb, MBM_SETCOMPARE, 0, reinterpret_cast<LPARAM>(std::strncmp)), MB_ERR_COMPARE);
    EXPECT_EQ(Data(mb)->compare, Reversed);
}

// ---- Deleting, the pool, entries ----

TEST_F(MenuButton, DeletionKeepsTheSameItemCurrent) {
    const struct {
        int current;
        int deleted;
        int after;
    } cases[] = {
        {2, 0, 1},  // an item before the current one: the same item stays current
        {2, 1, 1},
        {1, 2, 1},  // after it: nothing changes
        {0, 0, MB_NO_SELECTION},
        {2, 2, MB_NO_SELECTION},
        {MB_NO_SELECTION, 1, MB_NO_SELECTION},
    };
    for (const auto& c : cases) {
        HWND mb = Make(0, {"a", "b", "c", "d"});
        Send(mb, MBM_SETSELECTION, static_cast<WPARAM>(c.current));
        EXPECT_EQ(Send(mb, MBM_DELETEENTRY, static_cast<WPARAM>(c.deleted)), MB_OKAY);
        EXPECT_EQ(Send(mb, MBM_GETSELECTION), c.after) << c.current << " delete " << c.deleted;
        EXPECT_EQ(Data(mb)->count, 3);
        DestroyWindow(mb);
    }
}

TEST_F(MenuButton, TheSixthItemComesFromTheHeapAndPoolItemsReturn) {
    HWND mb = Make(0, {"1", "2", "3", "4", "5", "6"});
    const MenuButtonData* d = Data(mb);
    auto inPool = [d](const MenuButtonEntry* e) { return e >= d->poolStart && e < d->poolEnd; };
    EXPECT_EQ(d->freeList, nullptr);
    const MenuButtonEntry* sixth = d->first->next->next->next->next->next;
    EXPECT_FALSE(inPool(sixth));
    EXPECT_EQ(Send(mb, MBM_DELETEENTRY, 5), MB_OKAY);  // freed (the sanitizer watches)
    EXPECT_EQ(d->freeList, nullptr);
    const MenuButtonEntry* second = d->first->next;
    EXPECT_EQ(Send(mb, MBM_DELETEENTRY, 1), MB_OKAY);
    EXPECT_EQ(d->freeList, second) << "a pool item goes back to the free list";
    Send(mb, MBM_SETSELECTION, 2);
    EXPECT_EQ(Send(mb, MBM_CLEARENTRIES), MB_OKAY);
    int free = 0;
    for (const MenuButtonEntry* e = d->freeList; e; e = e->next) ++free;
    EXPECT_EQ(free, 5);
    EXPECT_EQ(d->count, 0);
    EXPECT_EQ(Send(mb, MBM_GETSELECTION), MB_NO_SELECTION);
    for (const char* s : {"a", "b", "c", "d", "e", "f", "g"}) Insert(mb, s);  // left to MSG_DESTROY
}

TEST_F(MenuButton, EntriesAreCopiedInAndLentOutByTheirFields) {
    HWND mb = Make();
    Bitmap bmp{};
    std::string text = "first";
    EXPECT_EQ(Insert(mb, text.c_str(), -1, &bmp, 77), 0);
    EXPECT_EQ(Insert(mb, nullptr), 1);
    text[0] = 'X';  // the item holds its own copy

    MenuButtonItem out{MBIF_TEXT | MBIF_BITMAP | MBIF_DATA, nullptr, nullptr, 0};
    ASSERT_EQ(Send(mb, MBM_GETENTRY, 0, reinterpret_cast<LPARAM>(&out)), MB_OKAY);
    EXPECT_STREQ(out.text, "first");
    EXPECT_EQ(out.text, Data(mb)->first->text) << "the item's own text, not a copy";
    EXPECT_EQ(out.bmp, &bmp);
    EXPECT_EQ(out.data, 77u);
    ASSERT_EQ(Send(mb, MBM_GETENTRY, 1, reinterpret_cast<LPARAM>(&out)), MB_OKAY);
    EXPECT_STREQ(out.text, "") << "no text is the empty string";

    // Only the fields named change.
    MenuButtonItem set{MBIF_DATA, "ignored", nullptr, 5};
    ASSERT_EQ(Send(mb, MBM_SETENTRY, 0, reinterpret_cast<LPARAM>(&set)), MB_OKAY);
    set = {MBIF_TEXT, "second", nullptr, 0};
    ASSERT_EQ(Send(mb, MBM_SETENTRY, 0, reinterpret_cast<LPARAM>(&set)), MB_OKAY);
    out = {MBIF_DATA | MBIF_BITMAP, "untouched", nullptr, 0};
    ASSERT_EQ(Send(mb, MBM_GETENTRY, 0, reinterpret_cast<LPARAM>(&out)), MB_OKAY);
    EXPECT_STREQ(out.text, "untouched");
    EXPECT_EQ(out.bmp, &bmp);
    EXPECT_EQ(out.data, 5u);
    EXPECT_EQ(Texts(mb)[0], "second");
}

// ---- The popup ----

class MenuButtonPopup : public MenuButton {
protected:
    void SetUp() override {
        MenuButton::SetUp();
        ASSERT_TRUE(EnsureSystemFonts());
    }
    // Opens the popup with the space bar; the popup tracked, or NULL.
    TrackingMenu* Open(HWND mb) {
        Send(mb, MSG_CHAR, ' ');
        return g_trackedPopupMenu;
    }
    static std::vector<int> Codes() { return g_menuButtonCodes; }
};

TEST_F(MenuButtonPopup, ChoosingAnotherItemChangesTheSelection) {
    HWND mb = Make(0, {"a", "b", "c"});
    Send(mb, MBM_SETSELECTION, 0);
    TrackingMenu* t = Open(mb);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->owner, mb);
    EXPECT_NE(Data(mb)->popup, nullptr);
    int x = 0, y = 0;
    ClientToScreen(mb, &x, &y);
    EXPECT_EQ(t->rc.left, x & ~1);
    EXPECT_EQ(Codes(), (std::vector<int>{MBN_MENUOPEN}));
    Key(kDown);
    Key(kDown);
    Key(kEnter);  // "b"
    Pump();
    // The menu system reports the popup closed before it hands over the
    // choice, so the close comes first.
    EXPECT_EQ(Codes(), (std::vector<int>{MBN_MENUOPEN, MBN_MENUCLOSE, MBN_SELCHANGE, MBN_CHOSEN}));
    EXPECT_EQ(Send(mb, MBM_GETSELECTION), 1);
    EXPECT_EQ(Data(mb)->popup, nullptr);
}

TEST_F(MenuButtonPopup, ChoosingTheCurrentItemOnlyReportsTheChoice) {
    HWND mb = Make(0, {"a", "b"});
    Send(mb, MBM_SETSELECTION, 0);
    ASSERT_NE(Open(mb), nullptr);
    Key(kDown);
    Key(kEnter);
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{MBN_MENUOPEN, MBN_MENUCLOSE, MBN_CHOSEN}));
    EXPECT_EQ(Send(mb, MBM_GETSELECTION), 0);

    // Esc chooses nothing.
    g_menuButtonCodes.clear();
    ASSERT_NE(Open(mb), nullptr);
    Key(kEsc);
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{MBN_MENUOPEN, MBN_MENUCLOSE}));
    // A command for an id outside the list is ignored.
    Send(mb, MSG_COMMAND, MB_ITEM_ID_BASE + 2);
    Send(mb, MSG_COMMAND, MB_ITEM_ID_BASE - 1);
    EXPECT_EQ(Codes(), (std::vector<int>{MBN_MENUOPEN, MBN_MENUCLOSE}));
}

// The popup's items: title the caption, ids from 100, the type by what the
// item has.
TEST_F(MenuButtonPopup, ThePopupListsEveryItemByItsKind) {
    HWND mb = Make(0, {}, "Channel");
    Bitmap bmp{};
    Insert(mb, "text");
    Insert(mb, "both", -1, &bmp);
    Insert(mb, nullptr, -1, &bmp);
    ASSERT_NE(Open(mb), nullptr);
    HMENU popup = Data(mb)->popup;
    EXPECT_STREQ(static_cast<const char*>(AsItem(popup)->typeData), "Channel") << "the title";
    HMENU items = GetPopupSubMenu(popup);
    ASSERT_EQ(GetMenuItemCount(items), 3);
    const struct {
        int id;
        uint32_t type;
    } expected[] = {{100, MENU_TYPE_TEXT}, {101, MENU_TYPE_BMPTEXT}, {102, MENU_TYPE_BITMAP}};
    for (int i = 0; i < 3; ++i) {
        MenuItemInfo info{};
        char text[16] = {};
        info.mask = MENU_INFO_TYPE | MENU_INFO_ID;
        info.typeData = text;
        info.cch = sizeof text;
        ASSERT_EQ(GetMenuItemInfo(items, i, TRUE, &info), 0);
        EXPECT_EQ(info.id, expected[i].id);
        EXPECT_EQ(info.type & 0xFFFFF, expected[i].type) << i;
    }
    Key(kEsc);
    Pump();
}

TEST_F(MenuButtonPopup, NothingOpensWithoutItemsOrForAnItemOfNothing) {
    HWND mb = Make();
    EXPECT_EQ(Open(mb), nullptr);
    Insert(mb, "a");
    Insert(mb, "");
    EXPECT_EQ(Open(mb), nullptr) << "an item with neither text nor bitmap";
    EXPECT_EQ(Data(mb)->popup, nullptr);
    EXPECT_TRUE(g_menuButtonCodes.empty());
    Send(mb, MSG_CHAR, 'x');
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
}

TEST_F(MenuButtonPopup, DestroyingTheButtonWhileItsPopupIsOpenEndsThePopup) {
    HWND mb = Make(0, {"a", "b"});
    ASSERT_NE(Open(mb), nullptr);
    EXPECT_TRUE(DestroyWindow(mb));
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
    Pump();  // the close notice finds the button gone
}

// While its popup is open a button opens no second one (the first would be
// left to a close notice that then destroys the popup being tracked).
TEST_F(MenuButtonPopup, OnePopupAtATime) {
    HWND mb = Make(0, {"a", "b"});
    TrackingMenu* t = Open(mb);
    ASSERT_NE(t, nullptr);
    HMENU popup = Data(mb)->popup;
    EXPECT_EQ(Open(mb), t);
    Pump();
    EXPECT_EQ(Data(mb)->popup, popup);
    EXPECT_EQ(g_menuButtonCodes, (std::vector<int>{MBN_MENUOPEN}));
    Key(kDown);
    Key(kEnter);
    Pump();
    EXPECT_EQ(g_menuButtonCodes, (std::vector<int>{MBN_MENUOPEN, MBN_MENUCLOSE, MBN_SELCHANGE, MBN_CHOSEN}));
    EXPECT_EQ(IsMenu(popup), 0);
}

// The arrow opens the popup; the rest of the frame reports a body click;
// a release outside, or without the press, does nothing.
TEST_F(MenuButtonPopup, ThePointerOpensThePopupOnTheArrow) {
    for (uint32_t style : {0u, MBS_ARROWLEFT}) {
        HWND mb = Make(style, {"a"});
        const int arrowX = style ? 4 : 179;  // 200 wide: text to 175, arrow from 179
        for (const WPARAM form : {WPARAM{KS_CAPTURED}, WPARAM{0}}) {  // the release as documented too
            Click(mb, arrowX + 15, 19, form);  // the arrow's last column and row
            EXPECT_NE(g_trackedPopupMenu, nullptr) << style << " " << form;
            Key(kEsc);
            Pump();
        }
        g_menuButtonCodes.clear();
        Click(mb, arrowX + 16, 14);  // just right of the arrow
        Click(mb, arrowX, 7, 0);     // just above it
        EXPECT_EQ(g_menuButtonCodes, (std::vector<int>{MBN_BODYCLICK, MBN_BODYCLICK})) << style;
        EXPECT_EQ(g_trackedPopupMenu, nullptr);
        g_menuButtonCodes.clear();
        Click(mb, 199, 14);   // outside the frame (right edge reduced by one)
        Click(mb, 100, -5);   // outside the control
        int sx = arrowX + 2, sy = 14;
        ClientToScreen(mb, &sx, &sy);
        Send(mb, MSG_LBUTTONUP, KS_CAPTURED, static_cast<LPARAM>(sy << 16 | sx));  // no press
        EXPECT_TRUE(g_menuButtonCodes.empty()) << style;
        EXPECT_EQ(g_trackedPopupMenu, nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(mb);
    }
}

// ---- Painting ----

// The arrow at its rectangle's corner at its own size; an item's bitmap
// beside it, on the text's side.
TEST_F(MenuButton, PaintsTheArrowAndTheItemBitmapBesideIt) {
    Bitmap green{};
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 10, 10, 0, nullptr, &green));
    FillBitmap(green, 0, 10, Rgb(0, 200, 0));
    const Pixel magenta = Rgb(200, 0, 200);
    const struct {
        uint32_t style;
        int arrowX;
        int bitmapX;
    } cases[] = {
        {0, 179, 179 - 10 - 4},
        {MBS_ARROWLEFT, 4, 20 + 4},
        {MBS_FLAT, 179, 165},
    };
    for (const auto& c : cases) {
        HWND mb = Make(c.style);
        Insert(mb, "", -1, &green);
        Send(mb, MBM_SETSELECTION, 0);
        Paint(mb);
        // Arrow 16 x 12 at y (29 - 12) / 2 = 8; bitmap 10 x 10 at (4 + 25 - 10) / 2 = 9.
        EXPECT_EQ(At(mb, c.arrowX, 8), magenta) << c.style;
        EXPECT_EQ(At(mb, c.arrowX + 15, 19), magenta);
        EXPECT_NE(At(mb, c.arrowX - 1, 8), magenta);
        EXPECT_NE(At(mb, c.arrowX + 16, 19), magenta);
        EXPECT_NE(At(mb, c.arrowX, 20), magenta);
        EXPECT_EQ(At(mb, c.bitmapX, 9), Rgb(0, 200, 0)) << c.style;
        EXPECT_EQ(At(mb, c.bitmapX + 9, 18), Rgb(0, 200, 0));
        EXPECT_NE(At(mb, c.bitmapX - 1, 9), Rgb(0, 200, 0));
        EXPECT_NE(At(mb, c.bitmapX, 19), Rgb(0, 200, 0));
        // The raised frame is drawn unless the button is flat.
        const bool framed = At(mb, 0, 0) != 0 || At(mb, 199, 29) != 0;
        EXPECT_EQ(framed, c.style != MBS_FLAT) << c.style;
        DestroyWindow(mb);
    }
    UnloadBitmap(&green);
}

// Without a current item the caption shows; a disabled button draws it in
// the disabled colour over a white shadow.
TEST_F(MenuButton, TheCaptionShowsInTheControlColours) {
    ASSERT_TRUE(EnsureSystemFonts());
    WinElementColors[29] = Rgb(250, 1, 1);
    WinElementColors[30] = Rgb(1, 250, 1);
    const Pixel white = SysPixelIndex[15];
    auto count = [&](HWND mb, Pixel p) {
        int n = 0;
        for (int y = 4; y < 26; ++y)
            for (int x = 0; x < 176; ++x) n += At(mb, x, y) == p;
        return n;
    };
    HWND mb = Make(MBS_FLAT, {}, "MMMM");
    Paint(mb);
    EXPECT_GT(count(mb, WinElementColors[29]), 0);
    EXPECT_EQ(count(mb, WinElementColors[30]), 0);
    EnableWindow(mb, FALSE);
    Paint(mb);
    EXPECT_EQ(count(mb, WinElementColors[29]), 0);
    EXPECT_GT(count(mb, WinElementColors[30]), 0);
    EXPECT_GT(count(mb, white), 0);
    // Only the text rectangle (from x 6) holds text.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_NE(At(mb, x, y), WinElementColors[30]) << x << "," << y;
}
