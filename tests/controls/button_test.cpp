// The "button" class: state changes of the auto kinds, BM_CLICK, dialog
// codes, radio groups, notifications, the missing-skin lines, and the
// skinned push button read back from the frame buffer.
#include "../window/control_fixture.h"
#include "capture.h"
#include "frame_dump.h"
#include "config.h"
#include "system_fonts.h"

namespace {

struct Notified {
    int id;
    int code;
};
// A global, because RecordButtonNote is a plain callback with no route to the fixture. It outlives
// a single test, so SetUp empties it, and tests clear it again just before the step whose
// notifications they check.
std::vector<Notified> g_buttonNotes;

void RecordButtonNote(HWND, int id, int code, DWORD_PTR) { g_buttonNotes.push_back({id, code}); }

// Drops the ids and keeps the order of arrival, so a comparison with a literal list checks the
// sequence as well as the set of codes.
std::vector<int> Codes() {
    std::vector<int> out;
    for (const Notified& n : g_buttonNotes) out.push_back(n.code);
    return out;
}

}  // namespace

// Tests create buttons under main_, send them messages directly and read the result from three
// places: the button's own answers, g_buttonNotes and the screen pixels. Pump and PaintNow mark
// the points where pending work or painting has to be done before the next check.
class ButtonTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_buttonNotes.clear();
        FillScreen(0);
        // main_ is the parent of the buttons and the origin for their screen coordinates, so it
        // has to exist before Button or Click is called.
        main_ = Main({0, 0, 300, 200});
    }

    // kind is ORed into the window style, so callers can add flags such as BS_NOTIFY to it. rc
    // holds edges, not sizes: the default {10, 10, 70, 40} becomes a window 60 wide and 30 high.
    // The default id is 7, so tests that look buttons up by id must pass distinct ones.
    HWND Button(uint32_t kind, Rect rc = {10, 10, 70, 40}, const char* caption = "", int id = 7,
                DWORD_PTR data = 0) {
        HWND b = CreateWindowEx("button", caption, STYLE_VISIBLE | kind, 0, id, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, main_, data);
        EXPECT_NE(b, HWND_INVALID);
        // The callback is attached after creation, so a notification sent while the window is
        // being created is not recorded.
        if (b != HWND_INVALID) SetNotificationCallback(b, RecordButtonNote);
        return b;
    }

    // A press and a release at the button's centre (or at the screen point
    // given), as the desktop delivers them: the release goes to the capture
    // the press took, in screen coordinates.
    void ClickAt(HWND b, int sx, int sy) {
        SendMessage(b, MSG_LBUTTONDOWN, 0, 0);
        // y goes into the high 16 bits and x into the low 16. The mask stops the sign bits of a
        // negative x from overwriting y. For the point (40, 25) the value is 0x00190028.
        SendMessage(b, MSG_LBUTTONUP, KS_CAPTURED, static_cast<LPARAM>((sy << 16) | (sx & 0xFFFF)));
    }
    void Click(HWND b) {
        // Client is relative to the main window's client area, hence the conversion through main_
        // and not through b. A client area of {10, 10, 70, 40} gives the centre (40, 25) before
        // the conversion.
        int x = (b->Client.left + b->Client.right) / 2, y = (b->Client.top + b->Client.bottom) / 2;
        ClientToScreen(main_, &x, &y);
        ClickAt(b, x, y);
    }

    // Paints what is invalid in the control now, as the main window's loop
    // would.
    static void PaintNow(HWND b) { SendMessage(b, MSG_PAINT, 0, 0); }

    // Every skin the class fetches, each piece of one colour.
    void PlaceAllSkins() {
        MakeSkin("button", 48, 16, 9, 9, 9);
        MakeSkin("checkbox", 32, 32, 10, 10, 10);
        MakeSkin("radiobutton", 32, 48, 11, 11, 11);
        MakeSkin("onoff", 80, 40, 12, 12, 12);
        MakeSkin("onoffSel", 80, 20, 13, 13, 13);
        // The six push button pieces have six different colours, so one pixel tells which piece
        // was drawn there. The normal pieces are 30 high and the highlighted ones 24, which lets
        // the size test tell which set decides the height.
        MakeSkin("pushbutton_l", 6, 30, 200, 0, 0);
        MakeSkin("pushbutton_m", 2, 30, 0, 200, 0);
        MakeSkin("pushbutton_r", 6, 30, 0, 0, 200);
        MakeSkin("pushbutton_hilite_l", 6, 24, 200, 200, 0);
        MakeSkin("pushbutton_hilite_m", 2, 24, 0, 200, 200);
        MakeSkin("pushbutton_hilite_r", 6, 24, 200, 0, 200);
        MakeSkin("button_arrow", 60, 40, 14, 14, 14);
    }

    HWND main_ = nullptr;
};

TEST_F(ButtonTest, AutoThreeStateCyclesOnClicksWhileClickMessageSwapsTheEnds) {
    HWND b = Button(BS_AUTO3STATE);
    std::vector<LRESULT> seen;
    // Four clicks, one more than there are states, so the step from 2 back to 0 and the restart at
    // 1 are both covered.
    for (int i = 0; i < 4; ++i) {
        Click(b);
        seen.push_back(SendMessage(b, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ(seen, (std::vector<LRESULT>{1, 2, 0, 1}));

    // BM_CLICK follows other rules than the mouse for BS_AUTO3STATE: 0 becomes 2, 2 becomes 0 and
    // 1 stays, where a real click takes 0 to 1. The kinds without "AUTO", apart from BS_ONOFF,
    // keep their state but still report BN_CLICKED.
    struct Case {
        uint32_t kind;
        WPARAM from;
        LRESULT after;
    } cases[] = {
        {BS_AUTO3STATE, 0, 2}, {BS_AUTO3STATE, 1, 1}, {BS_AUTO3STATE, 2, 0},
        {BS_AUTOCHECKBOX, 0, 1}, {BS_AUTOCHECKBOX, 1, 0}, {BS_AUTORADIOBUTTON, 1, 0},
        {BS_ONOFF, 0, 1},       {BS_CHECKBOX, 1, 1},     {BS_RADIOBUTTON, 0, 0},
        {BS_3STATE, 2, 2},
    };
    for (const Case& c : cases) {
        HWND x = Button(c.kind, {100, 10, 140, 30});
        SendMessage(x, BM_SETCHECK, c.from, 0);
        // Cleared after BM_SETCHECK, so that the list compared below holds just what BM_CLICK
        // caused.
        g_buttonNotes.clear();
        SendMessage(x, BM_CLICK, 0, 0);
        EXPECT_EQ(SendMessage(x, BM_GETCHECK, 0, 0), c.after) << "kind " << c.kind << " from " << c.from;
        EXPECT_EQ(Codes(), std::vector<int>{BN_CLICKED}) << "kind " << c.kind;
        DestroyWindow(x);
    }
}

TEST_F(ButtonTest, DialogCodesFollowTheKind) {
    // Kinds and codes are written as numbers, so the test also fails if a style constant is
    // renumbered and the class follows it.
    const std::pair<uint32_t, LRESULT> cases[] = {
        {0, 0x200}, {13, 0x200}, {1, 0x100}, {2, 0x2008}, {3, 0x2008}, {12, 0x2008},
        {4, 0x2400}, {9, 0x2400}, {5, 0x800}, {6, 0x800}, {7, 0}, {10, 0}, {14, 0},
    };
    for (const auto& [kind, code] : cases) {
        HWND b = Button(kind, {0, 0, 30, 20}, "x", 7, kind == 10 ? 0 : 0);
        EXPECT_EQ(SendMessage(b, MSG_GETDLGCODE, 0, 0), code) << "kind " << kind;
        DestroyWindow(b);
    }
}

// A push button greyed while it has the focus (a Default that has done its
// work) keeps it: greying moves no focus. It goes on showing it, also after
// its main window lost the focus to a box and had it back, and takes no key:
// Enter and Space press nothing. A button greyed without the focus shows
// none.
TEST_F(ButtonTest, AButtonGreyedUnderTheFocusKeepsItShowsItAndTakesNoKey) {
    PlaceAllSkins();
    HWND def = Button(BS_PUSHBUTTON, {200, 10, 260, 30}, "Default", 1);
    HWND slider = Ctl(main_, {10, 40, 180, 60}, 0x11 | DLGC_WANTLEFTRIGHT, STYLE_VISIBLE, 2);
    HWND ok = Button(BS_PUSHBUTTON, {200, 70, 260, 90}, "OK", 3);
    ASSERT_NE(slider, HWND_INVALID);
    // Paints the button, then copies its whole window rectangle from the screen row by row, 60 x
    // 20 = 1200 pixels for "Default". Comparing two results therefore notices a change anywhere in
    // the button. Rect is relative to main_, like Client.
    const auto look = [&](HWND b) {
        PaintNow(b);
        int x = b->Rect.left, y = b->Rect.top;
        ClientToScreen(main_, &x, &y);
        std::vector<Pixel> pixels;
        for (int dy = 0; dy < b->Rect.bottom - b->Rect.top; ++dy)
            for (int dx = 0; dx < b->Rect.right - b->Rect.left; ++dx) pixels.push_back(ScreenPixel(x + dx, y + dy));
        return pixels;
    };
    // Takes the reference picture of a greyed button without the focus. The button is then enabled
    // again before it gets the focus, so that the second greying happens under the focus, which is
    // the case being tested.
    SendMessage(def, MSG_ENABLE, 0, 0);
    const auto greyed = look(def);
    SendMessage(def, MSG_ENABLE, 1, 0);
    SetFocusChild(def);
    SendMessage(def, MSG_ENABLE, 0, 0);
    EXPECT_EQ(GetFocusChild(main_), def) << "the focus stays";
    // An exact comparison: besides the focus bit, neither a pushed bit nor a check may be set.
    EXPECT_EQ(SendMessage(def, BM_GETSTATE, 0, 0), BST_FOCUS);
    const auto focused = look(def);
    EXPECT_NE(focused, greyed) << "the greyed button shows the focus";
    g_buttonNotes.clear();
    // 57 is the Space key.
    for (const int key : {KEY_ENTER, 57}) {
        SendMessage(def, MSG_KEYDOWN, key, 0);
        SendMessage(def, MSG_KEYUP, key, 0);
    }
    EXPECT_TRUE(g_buttonNotes.empty()) << "a greyed button takes no key";
    // A press that had been accepted halfway could leave the capture behind without any
    // notification, so it is checked separately.
    EXPECT_EQ(GetCapture(), nullptr);
    // Sent to the button itself, without moving the focus child of main_. This imitates the main
    // window losing the focus as a whole; the MSG_SETFOCUS below is its return.
    SendMessage(def, MSG_KILLFOCUS, 0, 0);
    EXPECT_EQ(look(def), greyed) << "a box over the screen took the focus";
    SendMessage(def, MSG_SETFOCUS, 0, 0);
    EXPECT_EQ(look(def), focused) << "and gave it back";
    // This time the focus really moves to another child, so the greyed button has to lose its
    // focus look for good.
    SetFocusChild(ok);
    Pump();
    EXPECT_EQ(look(def), greyed) << "the focus moved on";
}

TEST_F(ButtonTest, RadioButtonsNeverTouchTheirSiblings) {
    HWND r1 = Button(BS_AUTORADIOBUTTON, {10, 10, 60, 30}, "a", 11);
    HWND r2 = Button(BS_AUTORADIOBUTTON, {10, 40, 60, 60}, "b", 12);
    HWND r3 = Button(BS_RADIOBUTTON, {10, 70, 60, 90}, "c", 13);
    // Both buttons end up checked: clicking r2 does not clear r1. Grouping is not done by this
    // class, so code that wants one choice must clear the others itself.
    Click(r1);
    Click(r2);
    EXPECT_EQ(IsDlgButtonChecked(main_, 11), 1);
    EXPECT_EQ(IsDlgButtonChecked(main_, 12), 1);
    Click(r2);
    EXPECT_EQ(IsDlgButtonChecked(main_, 12), 0) << "a checked auto radio button unchecks itself";
    EXPECT_EQ(IsDlgButtonChecked(main_, 11), 1);

    // The range 11 to 13 includes button 11, which is checked at this point. It stays checked, so
    // the first and last ids do not cause any clearing here.
    CheckRadioButton(main_, 11, 13, 13);
    EXPECT_EQ(IsDlgButtonChecked(main_, 13), 1);
    EXPECT_EQ(IsDlgButtonChecked(main_, 11), 1) << "only the named button changes";
    // r3 is already checked, so an unchanged 1 shows that the click did not toggle it as it would
    // an auto radio button.
    Click(r3);
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 1) << "a plain radio button is set only by messages";

    CheckDlgButton(main_, 11, 0);
    EXPECT_EQ(IsDlgButtonChecked(main_, 11), 0);
}

TEST_F(ButtonTest, SetCheckRespectsDisabledBoxesExceptThreeState) {
    HWND box = Button(BS_AUTOCHECKBOX, {10, 10, 60, 30});
    HWND three = Button(BS_3STATE, {10, 40, 60, 60});
    SendMessage(box, BM_SETCHECK, 1, 0);
    EnableWindow(box, FALSE);
    // Pump handles what is pending after EnableWindow, so the state is read when the change has
    // taken effect.
    Pump();
    EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 0) << "disabling clears the check";
    EXPECT_EQ(SendMessage(box, BM_SETCHECK, 1, 0), 0);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0) << "a disabled box keeps its state";
    EnableWindow(box, TRUE);
    Pump();
    // Enabling does not bring back the check that disabling removed.
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0);

    EnableWindow(three, FALSE);
    Pump();
    // Unlike the check box above, the three-state button takes a new value while disabled. The
    // next call offers 7, which is refused, and the answer is the state that was kept, 2.
    SendMessage(three, BM_SETCHECK, 2, 0);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 2);
    EXPECT_EQ(SendMessage(three, BM_SETCHECK, 7, 0), 2) << "out-of-range values change nothing";
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 2);
}

TEST_F(ButtonTest, PressAndReleaseNotifyAsTheStyleAsks) {
    HWND plain = Button(BS_AUTOCHECKBOX, {10, 10, 60, 30});
    // Without BS_NOTIFY the press and release codes are left out and just the click is reported.
    Click(plain);
    EXPECT_EQ(Codes(), std::vector<int>{BN_CLICKED});

    HWND b = Button(BS_AUTOCHECKBOX | BS_NOTIFY, {10, 40, 60, 60});
    g_buttonNotes.clear();
    Click(b);
    EXPECT_EQ(Codes(), (std::vector<int>{BN_PUSHED, BN_UNPUSHED, BN_CLICKED}));
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);

    // Released outside: unpushed, no click, state kept.
    g_buttonNotes.clear();
    // The point lies far outside the button's {10, 40, 60, 60}. The release must still give the
    // capture back, or later mouse input would keep going to this button.
    ClickAt(b, 250, 150);
    EXPECT_EQ(Codes(), (std::vector<int>{BN_PUSHED, BN_UNPUSHED}));
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(GetCapture(), nullptr);

    // The release is a screen point as documented, sent without the
    // capture's flag too: the button's own area counts, right and bottom
    // edges excluded.
    const int w = b->Client.right - b->Client.left, h = b->Client.bottom - b->Client.top;
    struct Routed {
        int x, y;
        bool clicks;
    } routed[] = {{w / 2, h / 2, true}, {0, 0, true}, {w - 1, h - 1, true}, {w, h / 2, false}, {w / 2, -1, false}};
    for (const Routed& r : routed) {
        g_buttonNotes.clear();
        SendMessage(b, MSG_LBUTTONDOWN, 0, 0);
        int x = r.x, y = r.y;
        // Converted through b, because these points are relative to the button, while Click starts
        // from coordinates relative to main_.
        ClientToScreen(b, &x, &y);
        SendMessage(b, MSG_LBUTTONUP, 0, static_cast<LPARAM>((y << 16) | (x & 0xFFFF)));
        const std::vector<int> want = r.clicks ? std::vector<int>{BN_PUSHED, BN_UNPUSHED, BN_CLICKED}
                                               : std::vector<int>{BN_PUSHED, BN_UNPUSHED};
        EXPECT_EQ(Codes(), want) << r.x << "," << r.y;
        EXPECT_EQ(GetCapture(), nullptr);
    }

    // Keys: Space and Enter press every kind, 147 only kinds 3, 9 and 12.
    struct Case {
        uint32_t kind;
        WPARAM key;
        bool presses;
    } cases[] = {{BS_PUSHBUTTON, 57, true}, {BS_PUSHBUTTON, KEY_ENTER, true}, {BS_PUSHBUTTON, 147, false},
                 {BS_AUTOCHECKBOX, 147, true}, {BS_ONOFF, 147, true},      {BS_CHECKBOX, 147, false}};
    for (const Case& c : cases) {
        HWND k = Button(c.kind | BS_NOTIFY, {100, 10, 140, 30});
        g_buttonNotes.clear();
        SendMessage(k, MSG_KEYDOWN, c.key, 0);
        SendMessage(k, MSG_KEYUP, c.key, 0);
        // The order differs from the mouse: a key reports BN_CLICKED before BN_UNPUSHED, a mouse
        // release after it. A handler that relies on the order has to allow for both.
        const std::vector<int> want = c.presses ? std::vector<int>{BN_PUSHED, BN_CLICKED, BN_UNPUSHED}
                                                : std::vector<int>{};
        EXPECT_EQ(Codes(), want) << "kind " << c.kind << " key " << c.key;
        DestroyWindow(k);
    }
}

TEST_F(ButtonTest, PlusAndMinusSetCheckBoxesWithoutNotifying) {
    // BS_NOTIFY is set so that the empty list at the end cannot be explained by a missing style.
    HWND b = Button(BS_CHECKBOX | BS_NOTIFY);
    SendMessage(b, MSG_CHAR, '+', 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    SendMessage(b, MSG_CHAR, '-', 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
    // The low byte is '=' but the high byte is not zero. The box is unchecked at this point, so
    // the check would show up if the class looked at the low byte alone.
    SendMessage(b, MSG_CHAR, '=' | 0x100, 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0) << "a double-byte character is no key";
    EXPECT_TRUE(g_buttonNotes.empty());
}

TEST_F(ButtonTest, ImagesAndStylesByMessage) {
    // Only the size is filled in and there are no pixels behind it, so this picture must not be
    // painted; the test neither pumps nor paints. It is also a local, so the button has to let go
    // of it before the test ends.
    Bitmap pic{};
    pic.w = 4;
    pic.h = 4;
    HWND b = Button(BS_PUSHBUTTON);
    // 99 is a marker that shows whether BM_GETIMAGE wrote through the pointer.
    int type = 99;
    EXPECT_EQ(SendMessage(b, BM_GETIMAGE, reinterpret_cast<WPARAM>(&type), 0), 0);
    EXPECT_EQ(type, 99) << "nothing written without BS_BITMAP";
    // BM_SETIMAGE returns the picture that was there before: 0 here, and &pic when the later call
    // with type 2 and no picture removes it. The query after that passes a null type pointer,
    // which is accepted.
    EXPECT_EQ(SendMessage(b, BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(&pic)), 0);
    EXPECT_EQ(SendMessage(b, BM_GETIMAGE, reinterpret_cast<WPARAM>(&type), 0), reinterpret_cast<LRESULT>(&pic));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(SendMessage(b, BM_SETIMAGE, 2, 0), reinterpret_cast<LRESULT>(&pic));
    EXPECT_EQ(SendMessage(b, BM_GETIMAGE, 0, 0), 0);

    // BM_SETSTATE also answers with the previous state, so setting 1 returns 0 and setting 0
    // returns BST_PUSHED.
    EXPECT_EQ(SendMessage(b, BM_SETSTATE, 1, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_SETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED));
    // Only the low 16 bits of the style are replaced. STYLE_VISIBLE lies above them and must
    // survive.
    SendMessage(b, BM_SETSTYLE, BS_AUTOCHECKBOX, 0);
    EXPECT_EQ(b->Style & 0xFFFF, BS_AUTOCHECKBOX);
    EXPECT_TRUE(b->Style & STYLE_VISIBLE);
}

TEST_F(ButtonTest, MissingSkinsPrintTheirLineAndTheClassGoesOn) {
    // No configuration: only the skins placed here exist.
    char saved[ETC_PATH_LEN];
    // ETCFILEPATH is global, so it is put back at the end. The checks in between are EXPECTs,
    // since a failing ASSERT would return before the restore.
    std::memcpy(saved, ETCFILEPATH, sizeof saved);
    std::snprintf(ETCFILEPATH, ETC_PATH_LEN, "%s", "no-such.cfg");
    // Drops skins that are already loaded, so that the next button has to look for them again and
    // meets the missing file. The same call at the end keeps this test's skins from staying around
    // for later ones.
    FreeStockBitmaps();
    const std::string error = "Load stock bitmap of Button Error!!\n";
    {
        OutputCapture out;
        HWND b = Button(BS_PUSHBUTTON);
        EXPECT_NE(b, HWND_INVALID);
        Pump();
        out.Take();
        const std::string line = "GetStockBitmap failure! STOCKBMP_BUTTON\n" + error;
        EXPECT_EQ(out.Out().substr(0, line.size()), line);
        // The first two lines are compared as text; the length must then be a multiple of them.
        // Two rounds give exactly twice the length, and a stray extra message would normally break
        // the multiple.
        EXPECT_EQ(out.Out().size() % line.size(), 0u) << "the same two lines at creation and paint";
    }
    // With these five in place the first skin still missing is the normal left end of the push
    // button, so the first line printed below names that one.
    MakeSkin("button", 48, 16, 9, 9, 9);
    MakeSkin("checkbox", 32, 32, 10, 10, 10);
    MakeSkin("radiobutton", 32, 48, 11, 11, 11);
    MakeSkin("onoff", 80, 40, 12, 12, 12);
    MakeSkin("onoffSel", 80, 20, 13, 13, 13);
    {
        OutputCapture out;
        HWND b = Button(BS_AUTOCHECKBOX, {10, 50, 70, 80});
        SendMessage(b, BM_CLICK, 0, 0);
        Pump();
        out.Take();
        const std::string line = "GetStockBitmap failure! STOCKBMP_PUSHBTN_L_NORMAL\n" + error;
        EXPECT_EQ(out.Out().substr(0, line.size()), line);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1) << "the class works without its skins";
    }
    // A caption bitmap button without its picture refuses its size.
    OutputCapture err;
    // The last argument, 0, is where the picture would be passed. The message is looked for in the
    // error output, unlike the skin lines, which go to standard output.
    CreateWindowEx("button", "x", STYLE_VISIBLE | BS_CAPTIONBITMAP, 0, 3, 0, 0, 20, 20, main_, 0);
    err.Take();
    EXPECT_NE(err.Err().find("Please Set the Normal Bitmap of MAINWIN_BUTTON!"), std::string::npos);
    std::memcpy(ETCFILEPATH, saved, sizeof saved);
    FreeStockBitmaps();
}

TEST_F(ButtonTest, SizesComeFromTheSkins) {
    PlaceAllSkins();
    // Each button is asked for at 60 x 50, so any other number in w or h comes from a skin. The
    // on/off size 40 x 20 is half of its 80 x 40 sheet each way, and the arrow's 20 x 20 is a
    // third by a half of 60 x 40. A check box takes only its height from the skin, a radio button
    // both sizes.
    struct Case {
        uint32_t style;
        int w, h;
    } cases[] = {
        {BS_PUSHBUTTON | BS_REALSIZE, 60, 24},  // the highlighted left end's height
        {BS_PUSHBUTTON, 60, 50},
        {BS_CHECKBOX, 60, 16},
        {BS_CHECKBOX | 0x400, 60, 50},
        {BS_AUTORADIOBUTTON, 16, 16},
        {BS_ONOFF, 40, 20},
        {BS_ARROW, 20, 20},
    };
    for (const Case& c : cases) {
        HWND b = CreateWindowEx("button", "", STYLE_VISIBLE | c.style, 0, 1, 5, 5, 60, 50, main_, 0);
        ASSERT_NE(b, HWND_INVALID);
        EXPECT_EQ(b->Rect.right - b->Rect.left, c.w) << std::hex << c.style;
        EXPECT_EQ(b->Rect.bottom - b->Rect.top, c.h) << std::hex << c.style;
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, SkinnedPushButtonInTheFrameBuffer) {
    PlaceAllSkins();
    HWND b = Button(BS_PUSHBUTTON, {10, 10, 50, 40}, "");
    Pump();
    PaintNow(b);
    int ox = 10, oy = 10;
    ClientToScreen(main_, &ox, &oy);
    const Pixel red = Rgb(200, 0, 0), green = Rgb(0, 200, 0), blue = Rgb(0, 0, 200);
    // 40 wide: left end 0..5, (40 - 12) / 2 = 14 middle pieces 6..33, right end 34..39.
    auto row = [&](int y) {
        return std::vector<Pixel>{ScreenPixel(ox, oy + y), ScreenPixel(ox + 5, oy + y), ScreenPixel(ox + 6, oy + y),
                                  ScreenPixel(ox + 33, oy + y), ScreenPixel(ox + 34, oy + y),
                                  ScreenPixel(ox + 39, oy + y)};
    };
    EXPECT_EQ(row(5), (std::vector<Pixel>{red, red, green, green, blue, blue})) << DumpScreenForTest("button_normal");

    // Pressed with the mouse: pushed and focused, so the highlighted pieces,
    // drawn at the press.
    SendMessage(b, MSG_LBUTTONDOWN, 0, 0);
    // The press itself must leave an invalid region behind, because PaintNow paints only what is
    // invalid.
    EXPECT_NE(b->InvRgn.rgn.head, nullptr) << "the press asks for its repaint";
    PaintNow(b);
    const Pixel hl = Rgb(200, 200, 0), hm = Rgb(0, 200, 200), hr = Rgb(200, 0, 200);
    EXPECT_EQ(row(5), (std::vector<Pixel>{hl, hl, hm, hm, hr, hr})) << DumpScreenForTest("button_pressed");
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
    // No button-up is sent in this test, so the capture taken by the press has to be released by
    // hand.
    ReleaseCapture();
}

TEST_F(ButtonTest, DisabledPushButtonKeepsNormalPiecesAndGreysItsCaption) {
    PlaceAllSkins();
    // Without a font no caption would be drawn and the pixel counts below would mean nothing, so
    // the test stops here.
    ASSERT_TRUE(EnsureSystemFonts());
    // Entry 30 is the greyed caption colour and entry 23 the normal one. Both get values that no
    // skin piece uses, so every matching pixel found below comes from the caption.
    WinElementColors[30] = Rgb(1, 250, 1);
    WinElementColors[23] = Rgb(250, 1, 1);
    HWND b = Button(BS_PUSHBUTTON, {10, 10, 110, 40}, "MMMM");
    // The focus is given before disabling, since a focused button would otherwise use the
    // highlighted pieces. That makes the normal ends checked below a real result of the disabled
    // state.
    SendMessage(b, MSG_SETFOCUS, 0, 0);
    EnableWindow(b, FALSE);
    Pump();
    PaintNow(b);
    Pump();
    int ox = 10, oy = 10;
    ClientToScreen(main_, &ox, &oy);
    EXPECT_EQ(ScreenPixel(ox + 1, oy + 1), Rgb(200, 0, 0)) << "normal left end, not the highlighted one";
    EXPECT_EQ(ScreenPixel(ox + 99, oy + 1), Rgb(0, 0, 200));
    // Counts exact matches over the whole 100 x 30 button. One greyed pixel is enough, but not a
    // single one may have the normal caption colour.
    int disabled = 0, normal = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            const Pixel p = ScreenPixel(ox + x, oy + y);
            disabled += p == WinElementColors[30];
            normal += p == WinElementColors[23];
        }
    EXPECT_GT(disabled, 0) << DumpScreenForTest("button_disabled");
    EXPECT_EQ(normal, 0);

}
