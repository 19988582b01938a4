// Control helpers: notifications, frame pixel patterns, skinned boxes, the
// erasers and the default page procedure. The fixture gives element colour
// i the pixel RGB(0, 0, 10 + i), so a frame reads back as letters.
#include <map>

#include "../window/control_fixture.h"
#include "frame_dump.h"

namespace {

// Holds the arguments of one callback call, so that a test can check each of them after the call
// has returned.
struct HelperNotified {
    HWND hwnd;
    int id;
    int code;
    DWORD_PTR data;
};
// Callbacks append here in call order. It outlives a single test, so SetUp clears it before each
// one.
std::vector<HelperNotified> g_notified;

void RecordNotify(HWND hwnd, int id, int code, DWORD_PTR data) { g_notified.push_back({hwnd, id, code, data}); }

// The message is recorded before the default procedure runs, so it is seen whatever that procedure
// then does with it.
LRESULT PageTestProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WmRecord(hwnd, message, wParam, lParam);
    return DefaultPageProc(hwnd, message, wParam, lParam);
}

// Differs from PageTestProc only in the default procedure it ends in, so a test can send both
// classes the same key and compare.
LRESULT ContainerTestProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WmRecord(hwnd, message, wParam, lParam);
    return DefaultContainerDlgProc(hwnd, message, wParam, lParam);
}

}  // namespace

class CtrlHelpers : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_notified.clear();
        // Black must be on the screen before a test draws, because Picture shows black as '.',
        // which the expected pictures use for untouched pixels.
        FillScreen(0);
        for (const char* name : {"testpage", "testbox"}) {
            ControlClassDesc desc{};
            desc.name = name;
            // The fifth letter tells the two names apart: 'p' in "testpage", 'b' in "testbox".
            desc.proc = name[4] == 'p' ? PageTestProc : ContainerTestProc;
            ASSERT_EQ(AddNewControlClass(&desc), 0);
        }
    }

    // The w x h pixels at (x, y) of the screen as letters: element colours
    // N normal, R reverse, L light, D dark, F flat border; f the fill pixel,
    // . black, A B C the skin's thirds, ? anything else.
    std::vector<std::string> Picture(int x, int y, int w, int h) const {
        // The lookup needs every key to be a different pixel value: of two equal ones the map
        // would keep a single letter. It is built anew on each call, from the element colours as
        // they are then.
        const std::map<Pixel, char> letters = {
            {WinElementColors[22], 'N'}, {WinElementColors[23], 'R'}, {WinElementColors[24], 'L'},
            {WinElementColors[25], 'D'}, {WinElementColors[26], 'F'}, {Fill(), 'f'},
            {Rgb(0, 0, 0), '.'},         {Rgb(200, 0, 0), 'A'},       {Rgb(0, 200, 0), 'B'},
            {Rgb(0, 0, 200), 'C'}};
        std::vector<std::string> out;
        for (int j = 0; j < h; ++j) {
            std::string row;
            for (int i = 0; i < w; ++i) {
                // Out[j][i] is the screen pixel (x + i, y + j), so the expected pictures read like
                // the screen, top row first.
                auto it = letters.find(ScreenPixel(x + i, y + j));
                row += it == letters.end() ? '?' : it->second;
            }
            out.push_back(row);
        }
        return out;
    }

    // Static, because the frame cases call it from lambdas that become plain function pointers and
    // so cannot capture the fixture.
    static Pixel Fill() { return Rgb(250, 250, 0); }

    // A skin of w x h in three equal colour parts, across (horizontal) or
    // down.
    Bitmap* Skin(int w, int h, bool horizontal) {
        // The fixture's list owns the bitmap; the caller gets a pointer to it and frees nothing.
        Bitmap& bmp = skins_.emplace_back();
        EXPECT_TRUE(InitBitmap(HDC_SCREEN, w, h, 0, nullptr, &bmp));
        const Pixel parts[] = {Rgb(200, 0, 0), Rgb(0, 200, 0), Rgb(0, 0, 200)};
        for (int y = 0; y < h; ++y) {
            // The pitch counts bytes, so the row's address is worked out before the cast to 32-bit
            // pixels.
            auto* row = reinterpret_cast<uint32_t*>(bmp.bits + y * bmp.pitch);
            for (int x = 0; x < w; ++x) {
                // With w = 9 a third is 3 pixels, so x = 0..2, 3..5 and 6..8 give parts 0, 1 and
                // 2. Below 3 the third would be 0 and the division fail, so all is part 0. With w
                // = 10, x = 9 gives 3, which the bound below turns into 2.
                const int part = horizontal ? (w >= 3 ? x / (w / 3) : 0) : (h >= 3 ? y / (h / 3) : 0);
                row[x] = parts[std::min(part, 2)];
            }
        }
        return &bmp;
    }
};

TEST_F(CtrlHelpers, NotificationsPackCodeAndIdOrGoToTheCallback) {
    HWND main = Main({0, 0, 200, 200});
    HWND c = Ctl(main, {0, 0, 20, 20});
    // Drops what creating the windows recorded, so that the count below is of this notification
    // alone.
    g_wmSeen.clear();
    // Both numbers have a bit above the low 16: the id 0x10007 becomes 0x0007 in the low half, the
    // code 0x12345 becomes 0x2345 in the high half.
    NotifyParentEx(c, 0x10007, 0x12345, 99);
    Pump();
    const auto commands = SeenOf(main, MSG_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 0x23450007u) << "the low 16 bits of each";
    EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(c));
    EXPECT_TRUE(commands[0].queued) << "a notify message";

    g_wmSeen.clear();
    SetNotificationCallback(c, RecordNotify);
    NotifyParentEx(c, 3, 4, 99);
    // Commands are queued, so without this the check for none would pass even if one had been sent
    // beside the callback.
    Pump();
    EXPECT_TRUE(SeenOf(main, MSG_COMMAND).empty());
    ASSERT_EQ(g_notified.size(), 1u);
    EXPECT_EQ(g_notified[0].hwnd, c);
    EXPECT_EQ(g_notified[0].id, 3);
    EXPECT_EQ(g_notified[0].code, 4);
    EXPECT_EQ(g_notified[0].data, 99u);
    NotifyParentEx(HWND_INVALID, 1, 1, 0);  // nothing to tell
}

TEST_F(CtrlHelpers, ThreeDimensionalFramesDrawTheirEdgesInOrder) {
    // The size is the side of the square read back from (10, 10). It takes in the far corner's own
    // row and column, which the sunken frames paint and most raised ones leave black.
    struct Case {
        const char* name;
        void (*draw)(HDC);
        int size;
        std::vector<std::string> picture;
    } cases[] = {
        {"thick raised filled", [](HDC dc) { Draw3DThickFrameEx(dc, nullptr, 10, 10, 17, 17, FRAME_FILL, Fill()); }, 8,
         {"DDDDDDR.", "DLLLLLR.", "DLfffDR.", "DLfffDR.", "DLfffDR.", "DLDDDDR.", "RRRRRRR.", "........"}},
        {"thick sunken filled",
         [](HDC dc) { Draw3DThickFrameEx(dc, nullptr, 10, 10, 17, 17, FRAME_SUNKEN | FRAME_FILL, Fill()); }, 8,
         {"DDDDDDDL", "DNNNNNNL", "DNffffNL", "DNffffNL", "DNffffNL", "DNffffNL", "DNNNNNNL", "LLLLLLLL"}},
        {"thin raised filled", [](HDC dc) { Draw3DThinFrameEx(dc, nullptr, 10, 10, 15, 15, FRAME_FILL, Fill()); }, 6,
         {"LLLLLL", "Lfff.D", "Lfff.D", "Lfff.D", "L....D", "LDDDDD"}},
        {"thin sunken", [](HDC dc) { Draw3DThinFrameEx(dc, nullptr, 10, 10, 15, 15, FRAME_SUNKEN, Fill()); }, 6,
         {"DDDDDD", "D....L", "D....L", "D....L", "D....L", "DLLLLL"}},
        {"border", [](HDC dc) { Draw3DBorderEx(dc, nullptr, 10, 10, 16, 16); }, 7,
         {"DDDDD..", "DLLLDL.", "DL..DL.", "DL..DL.", "DDDDDL.", ".LLLLL.", "......."}},
        {"control raised, corners swapped",
         [](HDC dc) { Draw3DControlFrameEx(dc, nullptr, 15, 15, 10, 10, 0, Fill()); }, 6,
         {"LLLLLR", "L...DR", "L...DR", "L...DR", "LDDDDR", "RRRRRR"}},
        {"control sunken filled",
         [](HDC dc) { Draw3DControlFrameEx(dc, nullptr, 10, 10, 15, 15, FRAME_SUNKEN | FRAME_FILL, Fill()); }, 6,
         {"RRRRRL", "RDDDNL", "RDffNL", "RDffNL", "RNNNNL", "LLLLLL"}},
    };
    for (const Case& c : cases) {
        // Each case starts on black, or the edges of the frame before would show in its picture.
        FillScreen(0);
        c.draw(HDC_SCREEN);
        EXPECT_EQ(Picture(10, 10, c.size, c.size), c.picture) << c.name;
    }
    // Drawn the other way round, the control frame is the same.
    FillScreen(0);
    Draw3DControlFrameEx(HDC_SCREEN, nullptr, 10, 10, 15, 15, 0, Fill());
    // Index 5 is the case with swapped corners, so a case added before it in the table must change
    // this number.
    EXPECT_EQ(Picture(10, 10, 6, 6), cases[5].picture);
}

TEST_F(CtrlHelpers, FlatFramesCutTheirCornersOnlyWhenAsked) {
    FillScreen(0);
    // A corner of 2 leaves out two pixels at each end of the top row and one in the row below. The
    // fill colour is passed but FRAME_FILL is not, so the inside stays black.
    DrawFlatControlFrameEx(HDC_SCREEN, nullptr, 10, 10, 18, 18, 2, 0, Fill());
    EXPECT_EQ(Picture(10, 10, 9, 9), (std::vector<std::string>{"..FFFF...", ".F....F..", "F......F.", "F......F.",
                                                                "F......F.", "F......F.", ".F....F..", "..FFFF...",
                                                                "........."}))
        << "the raised form pulls right and bottom in by one";
    // Neither zero nor a negative corner cuts anything. The corners are also given in reverse
    // here, and 10..14 still comes out as a square five pixels wide.
    for (int corner : {0, -3}) {
        FillScreen(0);
        DrawFlatControlFrameEx(HDC_SCREEN, nullptr, 14, 14, 10, 10, corner, FRAME_FILL, Fill());
        EXPECT_EQ(Picture(10, 10, 6, 6),
                  (std::vector<std::string>{"FFFFF.", "FfffF.", "FfffF.", "FfffF.", "FFFFF.", "......"}))
            << corner;
    }
}

TEST_F(CtrlHelpers, SkinnedBoxesRepeatTheMiddleThird) {
    FillScreen(0);
    const Bitmap* across = Skin(9, 2, true);
    Rect wide = {0, 0, 20, 2};
    // The ends take 3 pixels each, which leaves 14 of the 20 for the middle: four whole repeats of
    // 3 and a cut one of 2. The picture is one pixel wider than the box, to show that nothing is
    // drawn past it.
    DrawBoxFromBitmap(HDC_SCREEN, &wide, across, TRUE, FALSE);
    EXPECT_EQ(Picture(0, 0, 21, 1)[0], "AAABBBBBBBBBBBBBBCCC.");
    FillScreen(0);
    Rect narrow = {0, 0, 4, 2};
    // The first third covers x = 0..2 and the last x = 1..3; the last is on top, so one A remains.
    DrawBoxFromBitmap(HDC_SCREEN, &narrow, across, TRUE, FALSE);
    EXPECT_EQ(Picture(0, 0, 5, 1)[0], "ACCC.") << "first and last third only, overlapping";

    FillScreen(0);
    const Bitmap* down = Skin(2, 9, false);
    Rect tall = {0, 0, 2, 8};
    // The same rule downwards: 8 rows less two ends of 3 leave 2 for the middle.
    DrawBoxFromBitmap(HDC_SCREEN, &tall, down, FALSE, FALSE);
    std::string column;
    for (const std::string& row : Picture(0, 0, 1, 9)) column += row;
    EXPECT_EQ(column, "AAABBCCC.");

    // Skins too small to have three parts draw nothing (and return).
    FillScreen(0);
    // A third of 2 is 0 in whole numbers, so repeating a middle part of that size would never
    // advance.
    DrawBoxFromBitmap(HDC_SCREEN, &wide, Skin(2, 2, true), TRUE, FALSE);
    DrawBoxFromBitmap(HDC_SCREEN, &tall, Skin(2, 2, false), FALSE, FALSE);
    EXPECT_EQ(Picture(0, 0, 4, 2), (std::vector<std::string>{"....", "...."}));
}

TEST_F(CtrlHelpers, ErasersFillTheClientAreaByState) {
    HWND main = Main({100, 100, 180, 140});
    Pump();
    const Pixel top = Rgb(75, 80, 76), bottom = Rgb(59, 59, 59);
    // The window is 40 pixels high, so the two tones meet at screen row 120. The samples lie on
    // both sides of that line and at the outer edges; an eraser with one colour has it in both
    // fields.
    struct Case {
        int (*erase)(HWND, HDC, const Rect*);
        bool disabled;
        Pixel upper, lower;
    } cases[] = {
        {EraseBkgndSolid, false, SysPixelIndex[16], SysPixelIndex[16]},
        {EraseBkgndSolid, true, WinElementColors[4], WinElementColors[4]},
        {EraseBkgndTwoTone, false, top, bottom},
        {EraseBkgndTwoToneCaret, false, top, bottom},
        {EraseBkgndTwoToneCaret, true, WinElementColors[4], WinElementColors[4]},
        {EraseBkgndTwoTone3D, false, top, bottom},
        {EraseBkgndTwoTone3D, true, WinElementColors[22], WinElementColors[22]},
    };
    for (const Case& c : cases) {
        // White marks the pixels an eraser leaves alone, which the two checks just outside the
        // window rely on.
        FillScreen(Rgb(255, 255, 255));
        // All cases share one window, so the bit is set or cleared each time; otherwise a disabled
        // case would carry over to the next.
        if (c.disabled)
            main->Style |= STYLE_DISABLED;
        else
            main->Style &= ~STYLE_DISABLED;
        EXPECT_EQ(c.erase(main, HDC_SCREEN, nullptr), 0);  // 0: a client DC of its own
        EXPECT_EQ(ScreenPixel(100, 100), c.upper);
        EXPECT_EQ(ScreenPixel(179, 119), c.upper);
        EXPECT_EQ(ScreenPixel(100, 120), c.lower);
        EXPECT_EQ(ScreenPixel(179, 139), c.lower);
        // The right and bottom bounds are exclusive: 180 and 140 are the first column and row
        // outside the window.
        EXPECT_EQ(ScreenPixel(180, 139), Rgb(255, 255, 255));
        EXPECT_EQ(ScreenPixel(179, 140), Rgb(255, 255, 255));
    }
    main->Style &= ~STYLE_DISABLED;
    // Every pooled DC is back.
    std::vector<HDC> dcs;
    // The DCs are held together, since releasing each at once could hand out the same one again
    // and hide others that never came back.
    for (int i = 0; i < 16; ++i) dcs.push_back(GetClientDC(main));
    for (HDC dc : dcs) EXPECT_NE(dc, nullptr);
    for (HDC dc : dcs) ReleaseDC(dc);

    FillScreen(Rgb(255, 255, 255));
    HDC dc = GetClientDC(main);
    const Rect part = {0, 0, 10, 10};
    // The rectangle is in client coordinates: 0..9 is 100..109 on the screen. The DC is the
    // caller's here, so the test releases it itself.
    EraseBkgndTwoTone(main, dc, &part);
    ReleaseDC(dc);
    EXPECT_EQ(ScreenPixel(109, 109), top);
    EXPECT_EQ(ScreenPixel(110, 109), Rgb(255, 255, 255)) << "clipped to the rectangle";

    FillScreen(Rgb(255, 255, 255));
    main->ExStyle |= EXSTYLE_TRANSPARENT;
    EraseBkgndSolid(main, HDC_SCREEN, nullptr);
    EXPECT_EQ(ScreenPixel(110, 110), Rgb(255, 255, 255)) << "a transparent window is not erased";
}

TEST_F(CtrlHelpers, PageKeysNavigateAndReachTheDefaultButton) {
    HWND main = Main({0, 0, 400, 300});
    HWND page = CreateWindowEx("testpage", "", STYLE_VISIBLE, 0, 50, 0, 0, 300, 200, main, 0);
    ASSERT_NE(page, HWND_INVALID);
    const uint32_t tab = STYLE_VISIBLE | STYLE_TABSTOP;
    HWND a = Ctl(page, {0, 10, 50, 30}, DLGC_SPINFIELD, tab, 1);  // a field
    HWND b = Ctl(page, {0, 40, 50, 60}, DLGC_STATIC, STYLE_VISIBLE, 2);
    // The style bit 0x1 makes this the default push button; it is cleared further down to test a
    // page without one.
    HWND ok = Ctl(page, {0, 70, 50, 90}, DLGC_PUSHBUTTON, tab | 0x1, 3);
    SetFocusChild(a);
    // Keys go to the page and not to the focused control, so a MSG_KEYDOWN seen at a child was
    // passed on by the page. Pump lets queued commands arrive before the checks.
    auto key = [&](int scancode, LPARAM status = 0) {
        g_wmSeen.clear();
        SendMessage(page, MSG_KEYDOWN, static_cast<WPARAM>(scancode), status);
        Pump();
    };
    // A command has the id in the low half of wParam and the code in the high half, so a plain 3
    // is id 3 with code 0.
    auto commands = [&] {
        std::vector<WPARAM> out;
        for (const WmSeen& s : SeenOf(page, MSG_COMMAND)) out.push_back(s.wParam);
        return out;
    };

    key(KEY_ESC);
    EXPECT_EQ(commands(), (std::vector<WPARAM>{IDCANCEL}));
    key(KEY_ENTER);
    EXPECT_EQ(commands(), (std::vector<WPARAM>{3})) << "Enter in a field reaches the default push button";
    key(KEY_TAB, KS_LEFTSHIFT);
    EXPECT_EQ(GetFocusChild(page), ok) << "Shift+Tab wraps backwards";
    key(KEY_ENTER);
    EXPECT_TRUE(commands().empty()) << "the focused default button takes Enter itself";
    EXPECT_EQ(SeenOf(ok, MSG_KEYDOWN).size(), 1u);
    HWND box = Ctl(page, {120, 70, 170, 90}, 0, tab, 7);  // a check box, a drop-down
    SetFocusChild(box);
    key(KEY_ENTER);
    EXPECT_TRUE(commands().empty()) << "Enter on a control that is no field is the control's";
    EXPECT_EQ(SeenOf(box, MSG_KEYDOWN).size(), 1u);
    // The control is a tab stop, so it has to go before the Tab and Down checks below, which
    // expect only the field and the default button.
    DestroyWindow(box);
    HWND push = Ctl(page, {60, 70, 110, 90}, DLGC_PUSHBUTTON, tab, 4);
    SetFocusChild(push);
    key(KEY_ENTER);
    EXPECT_TRUE(commands().empty()) << "a push button takes Enter itself";
    EXPECT_EQ(SeenOf(push, MSG_KEYDOWN).size(), 1u);
    DestroyWindow(push);
    SetFocusChild(ok);
    key(KEY_TAB);
    EXPECT_EQ(GetFocusChild(page), a);
    key(KEY_DOWN);
    EXPECT_EQ(GetFocusChild(page), ok) << "the static is skipped";

    EXPECT_EQ(SendMessage(page, MSG_DLG_GETDEFID, 0, 0), 3);
    EXPECT_EQ(SendMessage(page, MSG_DLG_SETDEFID, 2, 0), 0) << "a static: the default procedure's answer";
    // The refused id 2 must not have replaced the default.
    EXPECT_EQ(SendMessage(page, MSG_DLG_GETDEFID, 0, 0), 3);
    ok->Style &= ~0x1u;
    SetFocusChild(a);
    key(KEY_ENTER);
    EXPECT_TRUE(commands().empty()) << "no default push button";
    EXPECT_EQ(GetFocusChild(page), ok) << "Enter in the field moves on as Tab does";
    (void)b;

    // The arrows along a slider are its own, those across it move on; a
    // list's are Up and Down.
    HWND slider = Ctl(page, {60, 10, 110, 30}, 0x11 | DLGC_WANTLEFTRIGHT, tab, 5);
    HWND list = Ctl(page, {120, 10, 170, 30}, 0x19 | DLGC_WANTUPDOWN, tab, 6);
    for (HWND c : {slider, list}) {
        for (const int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN}) {
            // A key that is not the control's own moves the focus away, so it is put back before
            // each key.
            SetFocusChild(c);
            key(k);
            // Focus and forwarding must agree: an own key stays and reaches the control once, any
            // other moves the focus and never reaches it.
            const bool own = c == slider ? (k == KEY_LEFT || k == KEY_RIGHT) : (k == KEY_UP || k == KEY_DOWN);
            EXPECT_EQ(GetFocusChild(page) == c, own) << c->ID << " key " << k;
            EXPECT_EQ(SeenOf(c, MSG_KEYDOWN).size(), own ? 1u : 0u) << c->ID << " key " << k;
        }
    }
}

TEST_F(CtrlHelpers, AContainerPassesEscapeOnWithoutAFocusChild) {
    HWND main = Main({0, 0, 400, 300});
    HWND box = CreateWindowEx("testbox", "", STYLE_VISIBLE, 0, 50, 0, 0, 300, 200, main, 0);
    HWND page = CreateWindowEx("testpage", "", STYLE_VISIBLE, 0, 51, 0, 0, 300, 200, main, 0);
    for (HWND w : {box, page}) {
        g_wmSeen.clear();
        // Neither window has been given a focus child. The page answers Escape with a command to
        // itself, the container with none.
        SendMessage(w, MSG_KEYDOWN, KEY_ESC, 0);
        EXPECT_EQ(SeenOf(w, MSG_COMMAND).size(), w == page ? 1u : 0u);
    }
}

TEST_F(CtrlHelpers, APagePaintsItsSeparator) {
    HWND main = Main({0, 0, 400, 300});
    HWND page = CreateWindowEx("testpage", "", STYLE_VISIBLE, 0, 50, 20, 40, 100, 60, main, 0);
    Pump();
    // Black goes over whatever was painted when the page was made, so only the MSG_PAINT sent
    // below can bring the line back.
    FillScreen(0);
    InvalidateRect(page, nullptr, FALSE);
    SendMessage(page, MSG_PAINT, 0, 0);
    const Pixel line = WinElementColors[35];
    EXPECT_EQ(ScreenPixel(20, 40), line);
    // The page covers x = 20..119 from y = 40 down. The line is two rows thick, 40 and 41, and
    // runs the page's full width.
    EXPECT_EQ(ScreenPixel(119, 41), line);
    EXPECT_NE(ScreenPixel(20, 42), line);
    EXPECT_NE(ScreenPixel(120, 40), line) << "inside the page";
    if (HasFailure()) DumpScreenForTest("page_separator");
}
