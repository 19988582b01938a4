// The combine control: its child spin-list combo box placed under the
// caption, the caption kept and read back within the caller's buffer, the
// dialog codes Enter toggles, keys and list operations reaching the combo
// box, the codes sent to the parent, and the painted frame and highlight.
#include "combo_fixture.h"

// Adds to the combo box fixture one maker for the control and one way to reach its child. Codes
// from the control go to the shared g_codes list, so Codes() from the base class works here
// unchanged.
class CombineTest : public ComboTest {
protected:
    // The default rectangle is 200 by 60, and the paint and press tests compute their points from
    // those two numbers. The callback is attached after creation and the list cleared, so a test
    // starts with no codes. A failed creation is reported but still returned.
    HWND Combine(uint32_t style = 0, Rect rc = {40, 40, 240, 100}, const char* caption = "Speed") {
        HWND c = CreateWindowEx("combine", caption, STYLE_VISIBLE | style, 0, 12, rc.left, rc.top, rc.right - rc.left,
                                rc.bottom - rc.top, main_, 0);
        EXPECT_NE(c, HWND_INVALID);
        if (c != HWND_INVALID) SetNotificationCallback(c, RecordCode);
        g_codes.clear();
        return c;
    }

    // The handle comes back through the pointer in lParam while the result is only 0. The local
    // starts as null, so a message that writes nothing shows up as a null child.
    static HWND ComboOf(HWND c) {
        HWND combo = nullptr;
        EXPECT_EQ(Send(c, CMBM_GETCOMBOBOX, 0, reinterpret_cast<LPARAM>(&combo)), 0);
        return combo;
    }
};

TEST_F(CombineTest, RegistrationAndTheChildComboBox) {
    ControlClassInfo* cls = FindControlClass("combine");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->bkColor, WinElementColors[36]);

    HWND plain = Combine();
    HWND combo = ComboOf(plain);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ID, 200);
    EXPECT_EQ(combo->Style & 0xFFFF, 0x1002u | CBS_AUTOWRAP) << "a spin list with a read-only field";
    // Six average characters and 20 pixels, rounded down to an even number: a character width of 7
    // gives 62, one of 8 gives 68.
    EXPECT_EQ(combo->Rect.right - combo->Rect.left, (6 * GetSysCharWidth() + 20) & ~1);
    HWND noisy = Combine(CMBS_NOTIFY | STYLE_DISABLED, {40, 120, 240, 180});
    // CMBS_NOTIFY adds one bit to the child, 0x1002 becoming 0x100A. Without it the child would
    // have no codes for the control to pass on.
    EXPECT_EQ(ComboOf(noisy)->Style & 0xFFFF, 0x100Au | CBS_AUTOWRAP);
    EXPECT_NE(ComboOf(noisy)->Style & STYLE_DISABLED, 0u);
}

TEST_F(CombineTest, TheComboBoxLeavesRoomForTheCaption) {
    const int fh = GetSysFontHeight(0);
    const int h = GetSysCharHeight() + 2;
    // The row is centred unless that puts it less than 3 pixels below the caption's line; then it
    // stands at fh + 6. With fh 16 and h 18, a height of 40 gives 11, under 19, so y is 22; a
    // height of 200 gives 91, which rounds down to 90.
    struct Case {
        int height;
        int y;
    } cases[] = {
        {40, (40 - h) / 2 < fh + 3 ? fh + 6 : (40 - h) / 2},    // too low to centre
        {200, (200 - h) / 2 < fh + 3 ? fh + 6 : (200 - h) / 2},  // centred
    };
    // With a small enough font both heights would be centred and the other branch would go
    // untried, so the test stops here instead of passing for nothing.
    ASSERT_LT((40 - h) / 2, fh + 3) << "the first case must leave no room";
    for (const Case& c : cases) {
        HWND box = Combine(0, {40, 40, 240, 40 + c.height});
        HWND combo = ComboOf(box);
        EXPECT_EQ(combo->Rect.top, c.y & ~1) << c.height;
        EXPECT_EQ(combo->Rect.left, ((200 - (combo->Rect.right - combo->Rect.left)) / 2) & ~1);
        DestroyWindow(box);
    }
}

TEST_F(CombineTest, TheCaptionRoundTripStaysInsideTheBuffer) {
    HWND c = Combine();
    char buf[80];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(Send(c, CMBM_GETCAPTION, 80, reinterpret_cast<LPARAM>(buf)), 5);
    EXPECT_STREQ(buf, "Speed");

    const std::string seventy(70, 'c');
    EXPECT_EQ(Send(c, CMBM_SETCAPTION, 0, Text(seventy.c_str())), 0);
    EXPECT_EQ(Send(c, CMBM_GETCAPTION, 80, reinterpret_cast<LPARAM>(buf)), 63) << "63 characters kept";
    EXPECT_EQ(std::string(buf), std::string(63, 'c'));

    // The copy is the size less one for the terminator, at most 63: 10 gives 9, 64 gives 63, and 1
    // leaves only the terminator. Sizes 0 and -4 write nothing; -4 must not be taken for a huge
    // unsigned count. The '#' fill makes any byte written too far visible.
    struct Case {
        int size;
        LRESULT copied;
    } cases[] = {{10, 9}, {1, 0}, {0, 0}, {-4, 0}, {64, 63}};
    for (const Case& k : cases) {
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(Send(c, CMBM_GETCAPTION, static_cast<WPARAM>(k.size), reinterpret_cast<LPARAM>(buf)), k.copied)
            << k.size;
        if (k.size > 0) EXPECT_EQ(buf[k.copied], '\0') << k.size;
        const int end = k.size > 0 ? k.size : 0;
        EXPECT_EQ(buf[end], '#') << "nothing written at or past the buffer's size " << k.size;
    }
    EXPECT_EQ(Send(c, CMBM_SETCAPTION, 0, 0), 0);
    EXPECT_EQ(Send(c, CMBM_GETCAPTION, 80, reinterpret_cast<LPARAM>(buf)), 63) << "NULL changes nothing";
}

TEST_F(CombineTest, EnterTogglesTheDialogCodeAndOtherKeysReachTheComboBox) {
    HWND c = Combine(CMBS_NOTIFY);
    EXPECT_EQ(Send(c, CMBM_ADDSTRING, 0, Text("slow")), 0);
    EXPECT_EQ(Send(c, CMBM_ADDSTRING, 0, Text("fast")), 1);
    // The result is the new item's index, while wParam is its tag. Only this item gets a tag other
    // than 0, so the last step below can tell tag 7 from index 2.
    EXPECT_EQ(Send(c, CMBM_ADDSTRING, 7, Text("max")), 2);
    Send(c, CMBM_SETCURSEL, 0);
    EXPECT_EQ(Send(c, CMBM_GETCURSEL), 0);

    // Enter switches between 0x11 and 0x4015; the two spin flags belong to both states.
    EXPECT_EQ(Send(c, MSG_GETDLGCODE), 0x11 | DLGC_WANTUPDOWN | DLGC_SPINFIELD);
    Send(c, MSG_KEYDOWN, K_ENTER);
    EXPECT_EQ(Send(c, MSG_GETDLGCODE), 0x4015 | DLGC_WANTUPDOWN | DLGC_SPINFIELD);
    Send(c, MSG_KEYDOWN, K_ENTER);
    EXPECT_EQ(Send(c, MSG_GETDLGCODE), 0x11 | DLGC_WANTUPDOWN | DLGC_SPINFIELD);
    Send(c, MSG_KEYDOWN, 180);
    EXPECT_EQ(Send(c, MSG_GETDLGCODE), 0x4015 | DLGC_WANTUPDOWN | DLGC_SPINFIELD) << "the front-panel Enter too";
    Send(c, MSG_KEYDOWN, 180);

    Send(c, MSG_KEYDOWN, K_UP);
    Pump();
    EXPECT_EQ(Send(c, CMBM_GETCURSEL), 1) << "up steps to the next item";
    Send(c, MSG_KEYDOWN, K_UP);
    Pump();
    EXPECT_EQ(Send(c, CMBM_GETCURINDEX), 7) << "the item's tag";
    // Nothing has emptied the list since Combine, so this also proves that adding items, selecting
    // by message and toggling with Enter report nothing.
    EXPECT_EQ(Codes(), (std::vector<int>{CMBN_CHANGED, CMBN_CHANGED}));
}

TEST_F(CombineTest, CodesToTheParentNeedTheNotifyStyle) {
    // The same focus, key and focus loss run with and without the style, so the style alone
    // decides between three codes and none.
    for (uint32_t style : {0u, CMBS_NOTIFY}) {
        HWND c = Combine(style);
        Send(c, CMBM_ADDSTRING, 0, Text("a"));
        Send(c, CMBM_ADDSTRING, 0, Text("b"));
        SetFocusChild(c);  // as the dialog moves the focus
        Pump();
        Send(c, MSG_KEYDOWN, K_DOWN);
        Pump();
        Send(c, MSG_KILLFOCUS);
        const std::vector<int> expected =
            style ? std::vector<int>{CMBN_SETFOCUS, CMBN_CHANGED, CMBN_KILLFOCUS} : std::vector<int>{};
        EXPECT_EQ(Codes(), expected) << style;
        DestroyWindow(c);
    }
}

TEST_F(CombineTest, FrameCaptionAndHighlightArePainted) {
    WinElementColors[35] = Rgb(200, 10, 10);
    WinElementColors[36] = Rgb(10, 10, 200);
    WinElementColors[29] = Rgb(10, 200, 10);
    HWND c = Combine(0, {40, 40, 240, 100});
    // Invalidating only marks the window; UpdateWindow makes it paint at once, so the pixels can
    // be read on the next line.
    auto paint = [&] {
        InvalidateRect(c, nullptr, TRUE);
        UpdateWindow(c, TRUE);
    };
    auto at = [&](int x, int y) {
        ClientToScreen(c, &x, &y);
        return ScreenPixel(x, y);
    };
    // The ground colour is held by the class and the window apart from the table, so the changed
    // entry 36 is handed to the window as well.
    SetWindowBkColor(c, WinElementColors[36]);
    paint();
    EXPECT_EQ(at(0, 10), SysPixelIndex[16]) << "the outline's left edge";
    EXPECT_EQ(at(10, 0), SysPixelIndex[16]) << "its top edge";
    EXPECT_EQ(at(199, 59), Rgb(10, 10, 200)) << "the right and bottom edges lie outside";
    SIZE ext{};
    HDC hdc = GetClientDC(c);
    GetTextExtentEx(hdc, "Speed", 5, &ext, GetCurDispDev());
    ReleaseDC(hdc);
    // The caption is centred in the 200 pixels and its frame stands one pixel outside the text. A
    // text 40 wide starts at 80, with the frame's edges at 79 and 121.
    const int x0 = (200 - ext.cx) / 2;
    EXPECT_EQ(at(x0 - 1, 4 + 1), Rgb(10, 200, 10)) << "the caption frame's left edge";
    EXPECT_EQ(at(x0 + ext.cx + 1, 4 + 1), Rgb(10, 200, 10)) << "its right edge";

    // Hovering also gives the control the focus, so the highlight has two causes. The order of the
    // next messages separates them: leaving ends only the hover, and losing the focus ends the
    // rest.
    Send(c, MSG_MOUSEMOVEIN, 1);
    paint();
    EXPECT_EQ(at(3, 50), Rgb(200, 10, 10)) << "hovered";
    Send(c, MSG_MOUSEMOVEIN, 0);
    paint();
    EXPECT_EQ(at(3, 50), Rgb(200, 10, 10)) << "the pointer gone, the focus it gave stays in sight";
    Send(c, MSG_KILLFOCUS);
    paint();
    EXPECT_EQ(at(3, 50), Rgb(10, 10, 200)) << "until the focus moves on";
    Send(c, MSG_SETFOCUS);
    paint();
    EXPECT_EQ(at(3, 50), Rgb(200, 10, 10)) << "focused";
}

TEST_F(CombineTest, PressesOnTheFieldEndHereAndOtherButtonsAreSwallowed) {
    HWND c = Combine();
    HWND combo = ComboOf(c);
    HWND edit = nullptr, list = nullptr;
    Send(combo, CB_GETCHILDREN, reinterpret_cast<WPARAM>(&edit), reinterpret_cast<LPARAM>(&list));
    ASSERT_NE(edit, nullptr);
    for (int message : {MSG_LBUTTONDBLCLK, MSG_MOUSEMOVE, MSG_RBUTTONDOWN, MSG_RBUTTONDBLCLK})
        EXPECT_EQ(Send(c, message, 0, At(3, 3)), 0) << message;
    // Where the combo box stands in the 200 by 60 control, taken as centred both ways. Added to
    // the field's own corner, it turns a point in the child into one in the control.
    const int dx = (200 - (6 * GetSysCharWidth() + 20)) / 2, dy = (60 - (GetSysCharHeight() + 2)) / 2;
    EXPECT_EQ(Send(c, MSG_LBUTTONDOWN, 0, At(edit->Rect.left + dx + 1, edit->Rect.top + dy + 1)), 0);
}
