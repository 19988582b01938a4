// The new tool bar: item layout in rows and columns, hit-testing through
// clicks, check buttons, disabled buttons, menu areas, the right-button
// code, texts (cut at a character boundary) and the painting of cells,
// frame, separators and the hot frame in the frame buffer. The cells come
// from our generator's strip (16 x 16 cells; rows play, stop, record;
// columns normal, hot, pressed, disabled).
#include <memory>
#include <string>
#include <vector>

#include "../window/control_fixture.h"
#include "bitmap_files.h"
#include "system_fonts.h"

namespace {

std::vector<int> g_toolbarCodes;
void RecordToolbarCode(HWND, int, int code, DWORD_PTR) { g_toolbarCodes.push_back(code); }

struct CallbackSeen {
    HWND hwnd;
    int id;
    Rect rc;
    int x, y;
};
std::vector<CallbackSeen> g_callbacks;
void RecordCallback(HWND hwnd, int id, const Rect* rc, int x, int y) { g_callbacks.push_back({hwnd, id, *rc, x, y}); }

LPARAM Pack(int x, int y) { return static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }


}  // namespace

class NewToolbar : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_toolbarCodes.clear();
        g_callbacks.clear();
        for (const iconart::ResourceFile& f : iconart::BuildToolbarPictures()) {
            if (f.path != "toolbar/strip.bmp") continue;
            strip_ = f.images.front();
            ASSERT_EQ(LoadBitmapFromMem(HDC_SCREEN, &image_, f.bytes.data(), static_cast<int>(f.bytes.size()), "bmp"),
                      0);
        }
        ASSERT_NE(image_.bits, nullptr);
        FillScreen(0);
        main_ = Main({0, 0, 500, 400});
    }

    void TearDown() override {
        ControlTest::TearDown();
        UnloadBitmap(&image_);
        if (font_) DestroyLogFont(font_);
    }

    // A new tool bar at (10, 20) of 300 x 200 over the strip, `cols` of its
    // columns used (0: the default 4).
    HWND Make(uint32_t style, int cols = 0) {
        NewToolbarImageInfo info{&image_, 3, cols, 16, 16};
        HWND tb = CreateWindowEx("newtoolbar", "", STYLE_VISIBLE | style, 0, 4, 10, 20, 300, 200, main_,
                                 reinterpret_cast<DWORD_PTR>(&info));
        EXPECT_NE(tb, HWND_INVALID);
        SetNotificationCallback(tb, RecordToolbarCode);
        return tb;
    }

    static LRESULT Append(HWND tb, int kind, int id, const char* text = nullptr, int row = 0) {
        NewToolbarItemInfo info{};
        info.flags = kind;
        info.id = id;
        info.text = const_cast<char*>(text);
        info.bmp_cell = row;
        return SendMessage(tb, NTBM_APPENDITEM, 0, reinterpret_cast<LPARAM>(&info));
    }

    // Push 1, push 2, separator 3, push 4, break 5, push 6, check 7.
    static void AppendSample(HWND tb) {
        Append(tb, NTBK_PUSH, 1, "one");
        Append(tb, NTBK_PUSH, 2, "two", 1);
        Append(tb, NTBK_SEPARATOR, 3);
        Append(tb, NTBK_PUSH, 4, "four", 2);
        Append(tb, NTBK_BREAK, 5);
        Append(tb, NTBK_PUSH, 6, "six");
        Append(tb, NTBK_CHECK, 7, "seven");
    }

    // A menu button 21 whose menu area (10, 0) .. (17, 17) of the item goes
    // to RecordCallback.
    static LRESULT AppendMenuButton(HWND tb) {
        NewToolbarItemInfo info{};
        info.flags = NTBK_MENU;
        info.id = 21;
        info.hotspot_proc = RecordCallback;
        info.rc_hotspot = {10, 0, 17, 17};
        return SendMessage(tb, NTBM_APPENDITEM, 0, reinterpret_cast<LPARAM>(&info));
    }

    static NewToolbarData* Data(HWND tb) { return reinterpret_cast<NewToolbarData*>(tb->AddData2); }

    static const NewToolbarItem* Item(HWND tb, int id) {
        for (const NewToolbarItem* i = Data(tb)->head; i; i = i->next)
            if (i->id == id) return i;
        return nullptr;
    }

    static std::vector<Rect> Rects(HWND tb) {
        std::vector<Rect> out;
        for (const NewToolbarItem* i = Data(tb)->head; i; i = i->next) out.push_back(i->rc_item);
        return out;
    }

    static void Down(HWND tb, int x, int y, bool right = false) {
        SendMessage(tb, right ? MSG_RBUTTONDOWN : MSG_LBUTTONDOWN, 0, Pack(x, y));
    }
    // The release comes to the capture, in screen coordinates, as the
    // desktop sends it.
    static void Up(HWND tb, int x, int y, bool right = false) {
        ClientToScreen(tb, &x, &y);
        SendMessage(tb, right ? MSG_RBUTTONUP : MSG_LBUTTONUP, KS_CAPTURED, Pack(x, y));
    }
    static void Click(HWND tb, int x, int y, bool right = false) {
        Down(tb, x, y, right);
        Up(tb, x, y, right);
    }

    static int Flags(HWND tb, int id) {
        NewToolbarItemInfo info{};
        info.which = NTBIF_FLAGS;
        EXPECT_EQ(SendMessage(tb, NTBM_QUERYITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&info)), 0);
        return info.flags;
    }

    Pixel At(HWND tb, int x, int y) {
        ClientToScreen(tb, &x, &y);
        return ScreenPixel(x, y);
    }

    // The strip's pixel (x, y) of cell (col, row), as the screen shows it.
    Pixel Cell(int col, int row, int x, int y) const {
        const iconart::Rgb c = strip_.At(col * 16 + x, row * 16 + y);
        return Rgb(c.r, c.g, c.b);
    }

    // The column of the strip an item shows, judged by its face at (3, 3);
    // -1 when it shows none.
    int ShownColumn(HWND tb, int id) {
        const NewToolbarItem* item = Item(tb, id);
        const Pixel p = At(tb, item->rc_item.left + 3, item->rc_item.top + 3);
        for (int col = 0; col < 4; ++col)
            if (p == Cell(col, item->bmp_cell, 3, 3)) return col;
        return -1;
    }

    void Paint(HWND tb, Pixel background = 0) {
        Pump();
        FillScreen(background);
        InvalidateRect(tb, nullptr, FALSE);
        SendMessage(tb, MSG_PAINT, 0, 0);
    }

    Bitmap image_{};
    iconart::Picture strip_;
    LogFont* font_ = nullptr;
    HWND main_ = nullptr;
};

// ---- Creation, layout, size ----

TEST_F(NewToolbar, CreationTakesTheImageGridWithItsDefaults) {
    ControlClassInfo* c = FindControlClass("newtoolbar");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bkColor, WinElementColors[28]);
    EXPECT_EQ(c->proc, NewToolbarControlProc);

    NewToolbarImageInfo info{&image_, 3, 0, 0, 0};
    HWND tb = CreateWindowEx("newtoolbar", "", STYLE_VISIBLE | NTBS_WRAP, 0, 4, 0, 0, 100, 100, main_,
                             reinterpret_cast<DWORD_PTR>(&info));
    ASSERT_NE(tb, HWND_INVALID);
    EXPECT_EQ(Data(tb)->nr_cols, 4);
    EXPECT_EQ(Data(tb)->w_cell, 64 / 4);
    EXPECT_EQ(Data(tb)->h_cell, 48 / 3);
    EXPECT_EQ(Data(tb)->style & NTBS_WRAP, NTBS_WRAP);
    // A grid of no rows gives cells of no height, not a division by zero.
    NewToolbarImageInfo flat{&image_, 0, 2, 0, 0};
    EXPECT_EQ(SendMessage(tb, NTBM_SETIMAGE, 0, reinterpret_cast<LPARAM>(&flat)), 0);
    EXPECT_EQ(Data(tb)->w_cell, 32);
    EXPECT_EQ(Data(tb)->h_cell, 0);
    EXPECT_EQ(SendMessage(tb, NTBM_SETIMAGE, 0, 0), -1);
    // Without its image record the control is not made.
    EXPECT_EQ(CreateWindowEx("newtoolbar", "", STYLE_VISIBLE, 0, 4, 0, 0, 100, 100, main_, 0), HWND_INVALID);
}

TEST_F(NewToolbar, ItemsFillRowsAndBreaksStartNewOnes) {
    HWND tb = Make(NTBS_WRAP);
    AppendSample(tb);
    EXPECT_EQ(Data(tb)->nr_items, 7);
    EXPECT_EQ(Rects(tb), (std::vector<Rect>{{9, 3, 26, 20},
                                            {28, 3, 45, 20},
                                            {47, 3, 57, 19},
                                            {59, 3, 76, 20},
                                            {9, 22, 9, 22},
                                            {9, 22, 26, 39},
                                            {28, 22, 45, 39}}));
    HWND thin = Make(NTBS_WRAP | NTBS_THINSEPARATOR);
    AppendSample(thin);
    EXPECT_EQ(Item(thin, 3)->rc_item, (Rect{47, 3, 52, 19}));
    EXPECT_EQ(Item(thin, 4)->rc_item, (Rect{54, 3, 71, 20}));
}

TEST_F(NewToolbar, VerticalBarsFillColumns) {
    HWND tb = Make(NTBS_VERTICAL | NTBS_WRAP);
    AppendSample(tb);
    EXPECT_EQ(Rects(tb), (std::vector<Rect>{{3, 9, 20, 26},
                                            {3, 28, 20, 45},
                                            {3, 47, 19, 57},
                                            {3, 59, 20, 76},
                                            {22, 9, 22, 9},
                                            {22, 9, 39, 26},
                                            {22, 28, 39, 45}}));
}

// Texts beside the image widen the button by the text; texts below lower it
// by the font's height. A vertical bar's next column starts after the
// widest text.
TEST_F(NewToolbar, TextsBesideOrBelowShapeTheButtons) {
    ASSERT_TRUE(EnsureSystemFonts());
    HWND beside = Make(NTBS_WRAP | NTBS_TEXT | NTBS_TEXTBESIDE);
    Append(beside, NTBK_PUSH, 1, "one");
    Append(beside, NTBK_PUSH, 2, "twelve");
    HDC hdc = GetClientDC(beside);
    SIZE one{}, twelve{};
    GetTextExtentEx(hdc, "one", -1, &one, GetCurDispDev());
    GetTextExtentEx(hdc, "twelve", -1, &twelve, GetCurDispDev());
    const int fh = GetFontHeight(hdc);
    ReleaseDC(hdc);
    ASSERT_GT(one.cx, 0);
    const int r1 = 9 + 16 + 2 + one.cx + 3;
    EXPECT_EQ(Item(beside, 1)->rc_text, (Rect{27, 3, 27 + one.cx, 20}));
    EXPECT_EQ(Item(beside, 1)->rc_item, (Rect{9, 3, r1, 20}));
    EXPECT_EQ(Item(beside, 2)->rc_item.right, r1 + 2 + 16 + 2 + twelve.cx + 3);

    HWND below = Make(NTBS_WRAP | NTBS_TEXT | NTBS_VERTICAL);
    Append(below, NTBK_PUSH, 1, "one");
    Append(below, NTBK_BREAK, 2);
    Append(below, NTBK_PUSH, 3, "three");
    EXPECT_EQ(Item(below, 1)->rc_text, (Rect{3, 27, 20, 27 + fh}));
    EXPECT_EQ(Item(below, 1)->rc_item, (Rect{3, 9, 20, 27 + fh + 1}));
    EXPECT_EQ(Item(below, 3)->rc_item.left, 22) << "after the widest text of the column";
}

// Horizontal bars are as high as a cell and the frame (and a text line
// below); vertical ones without texts as wide; a wrapping bar keeps the
// size it is given.
TEST_F(NewToolbar, TheSizeFollowsTheCells) {
    ASSERT_TRUE(EnsureSystemFonts());
    const LogFont* font = GetWindowFont(Make(0));
    ASSERT_NE(font, nullptr);
    const int fs = font->size;
    const struct {
        uint32_t style;
        int w, h;
    } cases[] = {
        {0, 300, 22},
        {NTBS_TEXT | NTBS_TEXTBESIDE, 300, 22},
        {NTBS_TEXT, 300, 22 + fs + 2},
        {NTBS_WRAP, 300, 200},
        {NTBS_VERTICAL, 22, 200},
        {NTBS_VERTICAL | NTBS_TEXT, 300, 200},
        {NTBS_VERTICAL | NTBS_WRAP, 300, 200},
    };
    for (const auto& c : cases) {
        HWND tb = Make(c.style);
        Rect rc;
        GetWindowRect(tb, &rc);
        EXPECT_EQ(rc.right - rc.left, c.w) << c.style;
        EXPECT_EQ(rc.bottom - rc.top, c.h) << c.style;
        DestroyWindow(tb);
    }
}

// ---- The mouse ----

// Clicks at points of both layouts: buttons and separators are hit, breaks
// (of no size) and the gaps are not; right and bottom edges are outside.
TEST_F(NewToolbar, ClicksHitButtonsAndSeparatorsInBothDirections) {
    const struct {
        uint32_t style;
        int x, y;
        int id;  // 0: nothing
    } cases[] = {
        {0, 9, 3, 1},      {0, 25, 19, 1},    {0, 26, 3, 0},  {0, 28, 10, 2},  {0, 50, 10, 3},
        {0, 57, 10, 0},    {0, 59, 3, 4},     {0, 9, 21, 0},  {0, 9, 22, 6},   {0, 30, 30, 7},
        {0, 80, 10, 0},    {NTBS_VERTICAL, 3, 9, 1},          {NTBS_VERTICAL, 19, 25, 1},
        {NTBS_VERTICAL, 3, 26, 0},  {NTBS_VERTICAL, 10, 50, 3},   {NTBS_VERTICAL, 19, 50, 0},
        {NTBS_VERTICAL, 21, 9, 0},  {NTBS_VERTICAL, 22, 9, 6},    {NTBS_VERTICAL, 30, 30, 7},
    };
    for (const auto& c : cases) {
        HWND tb = Make(c.style | NTBS_WRAP);
        AppendSample(tb);
        g_toolbarCodes.clear();
        Click(tb, c.x, c.y);
        const std::vector<int> expected = c.id ? std::vector<int>{c.id} : std::vector<int>{};
        EXPECT_EQ(g_toolbarCodes, expected) << c.style << " at " << c.x << ", " << c.y;
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(tb);
    }
}

TEST_F(NewToolbar, CheckButtonsToggleOnLeftClicksOnly) {
    HWND tb = Make(NTBS_WRAP);
    AppendSample(tb);
    Click(tb, 30, 30);
    EXPECT_TRUE(Flags(tb, 7) & NTBIS_CHECKED);
    EXPECT_EQ(Flags(tb, 7) & NTBK_MASK, NTBK_CHECK);
    Click(tb, 30, 30, true);
    EXPECT_TRUE(Flags(tb, 7) & NTBIS_CHECKED) << "the right button does not toggle";
    Click(tb, 30, 30);
    EXPECT_FALSE(Flags(tb, 7) & NTBIS_CHECKED);
    Click(tb, 10, 10, true);
    EXPECT_EQ(g_toolbarCodes, (std::vector<int>{7, 0x8007, 7, 0x8001}));
    EXPECT_FALSE(Flags(tb, 1) & NTBIS_CHECKED) << "push buttons never check";
    EXPECT_EQ(Data(tb)->hot, Item(tb, 1)) << "the clicked item stays hot";
}

TEST_F(NewToolbar, DisabledButtonsAreSilent) {
    HWND tb = Make(NTBS_WRAP);
    AppendSample(tb);
    EXPECT_EQ(SendMessage(tb, NTBM_ENABLEITEM, 7, 0), 0);
    EXPECT_EQ(SendMessage(tb, NTBM_ENABLEITEM, 99, 0), -1);
    EXPECT_TRUE(Flags(tb, 7) & NTBIS_DISABLED);
    Click(tb, 30, 30);
    Click(tb, 30, 30, true);
    SendMessage(tb, MSG_MOUSEMOVE, 0, Pack(30, 30));
    EXPECT_TRUE(g_toolbarCodes.empty());
    EXPECT_EQ(Data(tb)->hot, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(Flags(tb, 7) & NTBIS_CHECKED);
    EXPECT_EQ(SendMessage(tb, NTBM_ENABLEITEM, 7, 1), 0);
    Click(tb, 30, 30);
    EXPECT_EQ(g_toolbarCodes, (std::vector<int>{7}));
}

// A release away from the pressed item clears the hot item and sends
// nothing; a release without a press does nothing.
TEST_F(NewToolbar, ReleasingElsewhereSendsNothing) {
    HWND tb = Make(NTBS_WRAP);
    AppendSample(tb);
    Down(tb, 10, 10);
    EXPECT_EQ(Data(tb)->hot, Item(tb, 1));
    EXPECT_EQ(Data(tb)->pressed, 1);
    Up(tb, 30, 10);
    EXPECT_EQ(Data(tb)->hot, nullptr);
    EXPECT_EQ(Data(tb)->pressed, 0);
    Down(tb, 10, 10);
    Up(tb, 10, 150);
    Up(tb, 10, 10);
    EXPECT_TRUE(g_toolbarCodes.empty());
    // The mouse makes items hot while nothing is held, and leaving clears it.
    SendMessage(tb, MSG_MOUSEMOVE, 0, Pack(30, 10));
    EXPECT_EQ(Data(tb)->hot, Item(tb, 2));
    SendMessage(tb, MSG_MOUSEMOVE, 0, Pack(27, 10));
    EXPECT_EQ(Data(tb)->hot, nullptr);
    SendMessage(tb, MSG_MOUSEMOVE, 0, Pack(30, 10));
    SendMessage(tb, MSG_MOUSEMOVEIN, 0, 0);
    EXPECT_EQ(Data(tb)->hot, nullptr);
}

// The release comes in screen coordinates as documented, with or without
// the flag 0x400 the desktop adds to what it sends the capture: item 7
// answers 7 to the left button and 0x8007 to the right, which does not
// toggle it, and a release away from the item sends nothing. The menu
// area's callback gets the release point as the bar received it.
TEST_F(NewToolbar, TheReleaseIsAScreenPointWithOrWithoutTheCaptureFlag) {
    for (const WPARAM form : {WPARAM{0}, WPARAM{KS_CAPTURED}}) {
        SCOPED_TRACE(form);
        g_toolbarCodes.clear();
        g_callbacks.clear();
        HWND tb = Make(NTBS_WRAP);
        AppendSample(tb);
        ASSERT_EQ(AppendMenuButton(tb), 0);
        const NewToolbarItem* item21 = Item(tb, 21);
        const auto release = [&](int x, int y, bool right) {
            ClientToScreen(tb, &x, &y);
            SendMessage(tb, right ? MSG_RBUTTONUP : MSG_LBUTTONUP, form, Pack(x, y));
        };
        Down(tb, 30, 30);
        release(30, 30, false);
        EXPECT_TRUE(Flags(tb, 7) & NTBIS_CHECKED);
        Down(tb, 30, 30, true);
        release(30, 30, true);
        EXPECT_TRUE(Flags(tb, 7) & NTBIS_CHECKED) << "the right button does not toggle";
        Down(tb, 30, 30);
        release(30, 150, false);
        EXPECT_EQ(Data(tb)->hot, nullptr) << "released away from the item";
        EXPECT_EQ(GetCapture(), nullptr);
        const int mx = item21->rc_item.left + 12, my = item21->rc_item.top + 5;
        Down(tb, mx, my);
        release(mx, my, false);
        EXPECT_EQ(g_toolbarCodes, (std::vector<int>{7, 0x8007}));
        ASSERT_EQ(g_callbacks.size(), 1u);
        int sx = mx, sy = my;
        ClientToScreen(tb, &sx, &sy);
        EXPECT_EQ(g_callbacks[0].x, sx);
        EXPECT_EQ(g_callbacks[0].y, sy);
        DestroyWindow(tb);
    }
}

// A release in a menu button's menu area calls the callback (with the item
// rectangle on the screen and the release point as received) instead of
// notifying; elsewhere on the button it notifies.
TEST_F(NewToolbar, MenuAreasGoToTheCallback) {
    HWND tb = Make(NTBS_WRAP);
    ASSERT_EQ(AppendMenuButton(tb), 0);
    Click(tb, 9 + 12, 8);
    ASSERT_EQ(g_callbacks.size(), 1u);
    int sx = 9, sy = 3, px = 21, py = 8;
    ClientToScreen(tb, &sx, &sy);
    ClientToScreen(tb, &px, &py);
    EXPECT_EQ(g_callbacks[0].hwnd, tb);
    EXPECT_EQ(g_callbacks[0].id, 21);
    EXPECT_EQ(g_callbacks[0].rc, (Rect{sx, sy, sx + 17, sy + 17}));
    EXPECT_EQ(g_callbacks[0].x, px);
    EXPECT_EQ(g_callbacks[0].y, py);
    EXPECT_TRUE(g_toolbarCodes.empty());
    Click(tb, 9 + 5, 8);
    Click(tb, 9 + 12, 8, true);
    EXPECT_EQ(g_toolbarCodes, (std::vector<int>{21}));
    EXPECT_EQ(g_callbacks.size(), 2u) << "the right button reaches the menu area too";
}

// ---- Items' fields and texts ----

TEST_F(NewToolbar, QueryAndChangeByTheMask) {
    HWND tb = Make(NTBS_WRAP);
    NewToolbarItemInfo add{};
    add.flags = NTBK_PUSH;
    add.id = 1;
    add.text = const_cast<char*>("text");
    const std::string longTip(300, 't');
    add.tip = const_cast<char*>(longTip.c_str());
    add.add_data = 9;
    ASSERT_EQ(SendMessage(tb, NTBM_APPENDITEM, 0, reinterpret_cast<LPARAM>(&add)), 0);
    EXPECT_EQ(SendMessage(tb, NTBM_APPENDITEM, 0, 0), -1);

    char text[NTB_TEXT_LEN + 1];
    char tip[NTB_TIP_LEN + 1];
    NewToolbarItemInfo q{};
    q.which = NTBIF_TEXT | NTBIF_TIP | NTBIF_ADDDATA | NTBIF_ID;
    q.text = text;
    q.tip = tip;
    ASSERT_EQ(SendMessage(tb, NTBM_QUERYITEM, 1, reinterpret_cast<LPARAM>(&q)), 0);
    EXPECT_STREQ(text, "text");
    EXPECT_EQ(std::string(tip), longTip.substr(0, NTB_TIP_LEN));
    EXPECT_EQ(q.add_data, 9u);
    EXPECT_EQ(q.id, 1);
    EXPECT_EQ(SendMessage(tb, NTBM_QUERYITEM, 2, reinterpret_cast<LPARAM>(&q)), -1);
    EXPECT_EQ(SendMessage(tb, NTBM_QUERYITEM, 1, 0), -1);

    NewToolbarItemInfo ch{};
    ch.which = NTBIF_ID | NTBIF_CELL;
    ch.id = 5;
    ch.bmp_cell = 2;
    ch.text = const_cast<char*>("ignored");
    ASSERT_EQ(SendMessage(tb, NTBM_CHANGEITEM, 1, reinterpret_cast<LPARAM>(&ch)), 0);
    EXPECT_EQ(SendMessage(tb, NTBM_CHANGEITEM, 1, reinterpret_cast<LPARAM>(&ch)), -1) << "now id 5";
    EXPECT_EQ(Item(tb, 5)->bmp_cell, 2);
    EXPECT_STREQ(Item(tb, 5)->text, "text");
}

// A text over 15 bytes is cut at the last character boundary within them
// and only the stored text is measured; the caller's text is read no
// further than 16 bytes (the sanitizer watches the exact-size copies).
TEST_F(NewToolbar, LongTextsAreCutAtACharacterBoundary) {
    ASSERT_TRUE(EnsureSystemFonts());
    font_ = CreateLogFontByName("rbf-song-rrncnn-16-16-GB2312-0");
    ASSERT_NE(font_, nullptr);
    const std::string pair = "\xB0\xA1";
    const struct {
        std::string text;
        std::string stored;
    } cases[] = {
        {"abcdefghijklmnopqrst", "abcdefghijklmno"},  // 20 bytes
        {"abcdefghijklmnop", "abcdefghijklmno"},      // 16 bytes
        {"abcdefghijklmnopq", "abcdefghijklmno"},     // 17 bytes
        {"abcdefghijklmno", "abcdefghijklmno"},       // 15 bytes: whole
        {"abcdefghijklmn" + pair + "xyz", "abcdefghijklmn"},
        {"abcdefghijklm" + pair + "xyz", "abcdefghijklm" + pair},
        {pair + pair + pair + pair + pair + pair + pair + pair + pair, pair + pair + pair + pair + pair + pair + pair},
    };
    for (uint32_t style : {NTBS_TEXT | NTBS_TEXTBESIDE | NTBS_WRAP, NTBS_WRAP}) {
        HWND tb = Make(style);
        SetWindowFont(tb, font_);
        int id = 0;
        for (const auto& c : cases) {
            auto copy = std::make_unique<char[]>(c.text.size() + 1);
            std::memcpy(copy.get(), c.text.c_str(), c.text.size() + 1);
            ASSERT_EQ(Append(tb, NTBK_PUSH, ++id, copy.get()), 0);
            EXPECT_EQ(std::string(Item(tb, id)->text), c.stored) << c.text;
            if (style & NTBS_TEXT) {
                HDC hdc = GetClientDC(tb);
                SIZE size{};
                GetTextExtentEx(hdc, c.stored.c_str(), -1, &size, GetCurDispDev());
                ReleaseDC(hdc);
                const Rect& t = Item(tb, id)->rc_text;
                EXPECT_EQ(t.right - t.left, size.cx) << "the stored text is measured: " << c.text;
            }
            // A change cuts the same way.
            NewToolbarItemInfo ch{};
            ch.which = NTBIF_TEXT;
            ch.text = copy.get();
            ASSERT_EQ(SendMessage(tb, NTBM_CHANGEITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&ch)), 0);
            EXPECT_EQ(std::string(Item(tb, id)->text), c.stored);
        }
        DestroyWindow(tb);
    }
}

// A text change beside the image lays the bar out again; the items after
// it move with the wider button.
TEST_F(NewToolbar, AChangedTextBesideMovesTheFollowingItems) {
    ASSERT_TRUE(EnsureSystemFonts());
    HWND tb = Make(NTBS_WRAP | NTBS_TEXT | NTBS_TEXTBESIDE);
    Append(tb, NTBK_PUSH, 1, "a");
    Append(tb, NTBK_PUSH, 2, "b");
    const int before = Item(tb, 2)->rc_item.left;
    NewToolbarItemInfo ch{};
    ch.which = NTBIF_TEXT;
    ch.text = const_cast<char*>("a much longer");
    ASSERT_EQ(SendMessage(tb, NTBM_CHANGEITEM, 1, reinterpret_cast<LPARAM>(&ch)), 0);
    EXPECT_EQ(Item(tb, 2)->rc_item.left, Item(tb, 1)->rc_item.right + 2);
    EXPECT_GT(Item(tb, 2)->rc_item.left, before);
}

// A new font lays the texts out again and sizes the bar anew.
TEST_F(NewToolbar, AFontChangeLaysTheBarOutAgain) {
    ASSERT_TRUE(EnsureSystemFonts());
    font_ = CreateLogFontByName("rbf-song-rrncnn-16-16-GB2312-0");
    ASSERT_NE(font_, nullptr);
    HWND tb = Make(NTBS_TEXT);
    Append(tb, NTBK_PUSH, 1, "one");
    Append(tb, NTBK_PUSH, 2, "two");
    ASSERT_NE(GetWindowFont(tb)->size, 16) << "the test needs another size";
    SetWindowFont(tb, font_);
    Pump();
    HDC hdc = GetClientDC(tb);
    const int fh = GetFontHeight(hdc);
    ReleaseDC(hdc);
    EXPECT_EQ(Item(tb, 2)->rc_text, (Rect{28, 21, 45, 21 + fh}));
    EXPECT_EQ(Item(tb, 2)->rc_item.bottom, 21 + fh + 1);
    Rect rc;
    GetWindowRect(tb, &rc);
    EXPECT_EQ(rc.bottom - rc.top, 16 + 6 + 16 + 2);
}

// ---- Painting ----

// Which column of its row a button shows, by its state and the image's
// columns.
TEST_F(NewToolbar, ButtonsShowTheCellOfTheirState) {
    enum State { Normal, Hot, Pressed, Checked, Disabled };
    const struct {
        int cols;
        State state;
        int column;
    } cases[] = {
        {4, Normal, 0},   {4, Hot, 1}, {4, Pressed, 2}, {4, Checked, 2}, {4, Disabled, 3},
        {2, Normal, 0},   {2, Hot, 1}, {2, Pressed, 0}, {2, Checked, 1}, {2, Disabled, 0},
        {3, Pressed, 2},  {3, Checked, 2}, {3, Disabled, 0},
        {1, Hot, 0},      {1, Pressed, 0}, {1, Checked, 0},
    };
    for (const auto& c : cases) {
        HWND tb = Make(NTBS_WRAP, c.cols);
        Append(tb, NTBK_CHECK, 1, nullptr, 1);
        switch (c.state) {
        case Normal: break;
        case Hot: SendMessage(tb, MSG_MOUSEMOVE, 0, Pack(12, 8)); break;
        case Pressed: Down(tb, 12, 8); break;
        case Checked: Click(tb, 12, 8); SendMessage(tb, MSG_MOUSEMOVEIN, 0, 0); break;
        case Disabled: SendMessage(tb, NTBM_ENABLEITEM, 1, 0); break;
        }
        Paint(tb, Rgb(1, 2, 3));
        EXPECT_EQ(ShownColumn(tb, 1), c.column) << c.cols << " columns, state " << c.state;
        // Row 1 (the stop mark) at its place, the whole cell.
        EXPECT_EQ(At(tb, 9 + 8, 3 + 8), Cell(c.column, 1, 8, 8));
        EXPECT_EQ(At(tb, 9 + 15, 3 + 15), Cell(c.column, 1, 15, 15));
        const bool outline = c.cols == 1 && c.state == Checked;
        EXPECT_EQ(At(tb, 9 + 16, 3 + 16) == SysPixelIndex[16], outline) << "the black outline of a checked button";
        if (GetCapture() == tb) Up(tb, 12, 8);
        DestroyWindow(tb);
    }
}

TEST_F(NewToolbar, TheFrameAndGripAreEtched) {
    const Pixel dark = SysPixelIndex[7], white = SysPixelIndex[15];
    HWND h = Make(NTBS_WRAP);
    Paint(h);
    const int R = 299, B = 199;
    for (int x : {0, 150, R}) {
        EXPECT_EQ(At(h, x, 0), dark) << x;
        EXPECT_EQ(At(h, x, 1), white) << x;
        EXPECT_EQ(At(h, x, B - 1), dark) << x;
        EXPECT_EQ(At(h, x, B), white) << x;
    }
    for (int y : {3, 100, B - 4}) {
        EXPECT_EQ(At(h, 2, y), dark) << y;
        EXPECT_EQ(At(h, 3, y), white) << y;
        EXPECT_EQ(At(h, 5, y), dark) << y;
        EXPECT_EQ(At(h, 6, y), white) << y;
        EXPECT_EQ(At(h, 4, y), 0u) << y;
    }
    EXPECT_EQ(At(h, 2, 2), 0u);
    EXPECT_EQ(At(h, 2, B - 3), 0u);
    DestroyWindow(h);

    HWND v = Make(NTBS_WRAP | NTBS_VERTICAL);
    Paint(v);
    for (int y : {0, 100, B}) {
        EXPECT_EQ(At(v, 0, y), dark) << y;
        EXPECT_EQ(At(v, 1, y), white) << y;
        EXPECT_EQ(At(v, R - 1, y), dark) << y;
        EXPECT_EQ(At(v, R, y), white) << y;
    }
    for (int x : {3, 100, R - 4}) {
        EXPECT_EQ(At(v, x, 2), dark) << x;
        EXPECT_EQ(At(v, x, 3), white) << x;
        EXPECT_EQ(At(v, x, 5), dark) << x;
        EXPECT_EQ(At(v, x, 6), white) << x;
    }
}

// Thin separators are etched lines; wide ones are only room.
TEST_F(NewToolbar, ThinSeparatorsAreEtched) {
    const Pixel dark = SysPixelIndex[7], white = SysPixelIndex[15];
    HWND thin = Make(NTBS_WRAP | NTBS_THINSEPARATOR);
    AppendSample(thin);
    Paint(thin);
    // The separator (47, 3, 52, 19).
    for (int y : {3, 10, 19}) EXPECT_EQ(At(thin, 48, y), dark) << y;
    for (int y : {3, 10, 16}) EXPECT_EQ(At(thin, 49, y), white) << y;
    EXPECT_EQ(At(thin, 49, 17), 0u);
    EXPECT_EQ(At(thin, 47, 10), 0u);
    HWND wide = Make(NTBS_WRAP);
    AppendSample(wide);
    Paint(wide);
    for (int x = 47; x < 57; ++x) EXPECT_EQ(At(wide, x, 10), 0u) << x;

    HWND vertical = Make(NTBS_WRAP | NTBS_THINSEPARATOR | NTBS_VERTICAL);
    AppendSample(vertical);
    Paint(vertical);
    // The separator (3, 47, 19, 52): lines from x 3 to its right edge - 6.
    EXPECT_EQ(At(vertical, 3, 48), dark);
    EXPECT_EQ(At(vertical, 13, 48), dark);
    EXPECT_EQ(At(vertical, 14, 48), 0u);
    EXPECT_EQ(At(vertical, 3, 49), white);
}

// Without NTBS_WRAP the painting ends at the first break, but the items
// after it still take clicks.
TEST_F(NewToolbar, WithoutWrapNothingAfterTheFirstBreakIsPainted) {
    ASSERT_TRUE(EnsureSystemFonts());
    for (uint32_t wrap : {0u, NTBS_WRAP}) {
        // Vertical with texts below: the bar keeps its size, so the second
        // column lies inside it.
        HWND tb = Make(NTBS_VERTICAL | NTBS_TEXT | wrap);
        AppendSample(tb);
        Paint(tb);
        const NewToolbarItem* six = Item(tb, 6);
        EXPECT_EQ(ShownColumn(tb, 1), 0);
        EXPECT_EQ(ShownColumn(tb, 6), wrap ? 0 : -1) << wrap;
        g_toolbarCodes.clear();
        Click(tb, six->rc_item.left + 2, six->rc_item.top + 2);
        EXPECT_EQ(g_toolbarCodes, (std::vector<int>{6})) << wrap;
        DestroyWindow(tb);
    }
}

// The hot frame: light top and left, dark bottom and right; the other way
// round while pressed. With texts below it surrounds the image only.
TEST_F(NewToolbar, TheHotFrameFollowsThePress) {
    const Pixel dark = SysPixelIndex[7], white = SysPixelIndex[15];
    HWND tb = Make(NTBS_WRAP | NTBS_HOTFRAME);
    AppendSample(tb);
    SendMessage(tb, MSG_MOUSEMOVE, 0, Pack(12, 8));
    Paint(tb);
    // Item 1 (9, 3, 26, 20): the outline to (25, 19).
    EXPECT_EQ(At(tb, 15, 3), white);
    EXPECT_EQ(At(tb, 9, 10), white);
    EXPECT_EQ(At(tb, 15, 19), dark);
    EXPECT_EQ(At(tb, 25, 10), dark);
    Down(tb, 12, 8);
    Paint(tb);
    EXPECT_EQ(At(tb, 15, 3), dark);
    EXPECT_EQ(At(tb, 25, 10), white);
    Up(tb, 12, 8);
    // Another item is not framed.
    EXPECT_NE(At(tb, 28, 10), white);
    EXPECT_NE(At(tb, 28, 10), dark);
}
