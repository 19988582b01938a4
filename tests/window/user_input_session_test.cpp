// A user's hands on the window system, end to end (the whole system with
// its threads, input posted to the desktop as the event thread posts it):
// keys typed from field to field land in the field that has the focus and
// the fields left behind drop their input-mode icon; an address field
// takes '.' and Backspace across its parts; Esc on an open drop-down closes
// the list before it reaches the dialog; quick clicks on controls without a
// double-click action of their own each count, while lists and edits keep
// their double click.
//
// Not in a *_threads_test program, for the reasons user_session_test.cpp
// gives.
#include <algorithm>

#include "combo_probe.h"
#include "session_fixture.h"

namespace {

int NoteCount(int id, int code) {
    const std::vector<int> notes = NotesOf(id);
    return static_cast<int>(std::count(notes.begin(), notes.end(), code));
}

class UserInput : public SessionTest {
protected:
    void SetUp() override { ForgetNotes(); }

    // Clicks at one place in quick succession, as the event thread reports
    // them: every second press within the double-click time comes as a
    // double click.
    void QuickClicks(Point at, int count) {
        for (int i = 0; i < count; ++i) {
            MoveTo(at.x, at.y);
            PostInput(i % 2 ? MSG_LBUTTONDBLCLK : MSG_LBUTTONDOWN, KS_LEFTBUTTON, MAKELPARAM_XY(at.x, at.y));
            Release(at.x, at.y);
            Settle();
        }
    }

    // The strip at the right end of a field where its input-mode icon
    // stands.
    static std::vector<uint32_t> IconStrip(HWND edit) {
        const Rect rc = ScreenRectOf(edit);
        return FrameRect({rc.right - 16, rc.top + 2, rc.right - 1, rc.bottom - 2});
    }
};

// ---- Keys go to the focused field only -----------------------------------------------

TEST_F(UserInput, KeysLandInTheFieldClickedLastAndTheOthersDropTheirIcon) {
    constexpr int kSmtp = 101, kName = 102, kAddress = 103, kUntouched = 104;
    StartSession(1);
    StartInputHelpers();
    auto field = [](int y, int id) {
        return ControlTemplate{"sledit", STYLE_VISIBLE | STYLE_TABSTOP, 20, y, 200, 24, id, "", 0, 0};
    };
    HWND d = OpenDialog({150, 60, 650, 400},
                        {field(20, kSmtp), field(56, kName), field(92, kAddress), field(128, kUntouched)},
                        NotingDialogProc);
    ASSERT_NE(d, HWND_INVALID);
    const struct {
        int id;
        const char* keys;
    } steps[] = {{kSmtp, "abc"}, {kName, "def"}, {kAddress, "ghi"}, {kSmtp, "jkl"}};
    for (const auto& s : steps) {
        const Point at = CentreOf(GetDlgItem(d, s.id));
        Click(at.x, at.y);
        ASSERT_EQ(GetFocusChild(d), GetDlgItem(d, s.id));
        Type(s.keys);
        EXPECT_EQ(GetFocusChild(d), GetDlgItem(d, s.id)) << "after typing " << s.keys;
    }
    EXPECT_EQ(TextOf(GetDlgItem(d, kSmtp)), "abcjkl");
    EXPECT_EQ(TextOf(GetDlgItem(d, kName)), "def");
    EXPECT_EQ(TextOf(GetDlgItem(d, kAddress)), "ghi");
    EXPECT_EQ(TextOf(GetDlgItem(d, kUntouched)), "");
    // Only the field with the focus shows an input mode and its icon.
    for (int id : {kName, kAddress})
        EXPECT_EQ(SendMessage(GetDlgItem(d, id), MSG_GETINPUTMODE, 0, 0), 0) << id;
    EXPECT_NE(SendMessage(GetDlgItem(d, kSmtp), MSG_GETINPUTMODE, 0, 0), 0);
    ParkPointer();
    const std::vector<uint32_t> plain = IconStrip(GetDlgItem(d, kUntouched));
    for (int id : {kName, kAddress})
        EXPECT_EQ(IconStrip(GetDlgItem(d, id)), plain) << id << DumpScreenForTest("left_fields_icons");
    EXPECT_NE(IconStrip(GetDlgItem(d, kSmtp)), plain);
}

// ---- An address field takes '.' ---------------------------------------------------------

TEST_F(UserInput, AnAddressFieldMovesOnWithDotsAndBackWithBackspace) {
    constexpr int kAddressField = 101, kOther = 102;
    StartSession(1);
    const struct {
        const char* what;
        bool enterFirst;
        const char* shown;  // what the field holds when the dialog opens
        const char* keys;
        const char* address;
    } cases[] = {
        {"dots after the panel's Enter", true, "", "10.0.0.5", "10.0.0.5"},
        {"straight after the click", false, "", "10.0.0.5", "10.0.0.5"},
        {"a space as a dot", true, "", "10 20.30 40", "10.20.30.40"},
        {"a third digit moves on", true, "", "1921680.1", "192.168.0.1"},
        {"a dot in an empty part stays", true, "", ".7", "7..."},
        {"Backspace in an empty part goes back with the part selected", true, "", "192.168\b\b\b\b10.1", "10.1.."},
        // A third digit has already moved on: the dot typed after it out of
        // habit stays in the part the focus went to, whatever it holds.
        {"a dot after a third digit, over an address", true, ".168.1.10", "223.1.1.1", "223.1.1.1"},
        {"the same straight after the click", false, ".168.1.10", "223.1.1.1", "223.1.1.1"},
        {"a dot after a third digit, in empty parts", true, "", "223.1.1.1", "223.1.1.1"},
        {"a second dot moves on", true, ".168.1.10", "223..5", "223.168.5.10"},
        {"a dot after a digit typed over the part moves on", true, ".168.1.10", "2235.6", "223.5.6.10"},
    };
    for (const auto& c : cases) {
        HWND d = OpenDialog({200, 100, 600, 300},
                            {{"ipedit", STYLE_VISIBLE | STYLE_TABSTOP | IPS_IPV4, 20, 20, 200, 24, kAddressField,
                              c.shown, 0, 0},
                             {"button", STYLE_VISIBLE | STYLE_TABSTOP | BS_PUSHBUTTON, 20, 80, 100, 28, kOther, "OK",
                              0, 0}},
                            NotingDialogProc);
        ASSERT_NE(d, HWND_INVALID);
        HWND ip = GetDlgItem(d, kAddressField);
        const Point at = CentreOf(GetDlgItem(ip, 100));  // the first part
        Click(at.x, at.y);
        // Editing first started by the panel's Enter (the keypad's): the PC's
        // Enter in a field moves on to the next field.
        if (c.enterFirst) Key(180);
        Type(c.keys);
        char text[32] = {};
        SendMessage(ip, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, c.address) << c.what;
        EXPECT_EQ(ClosesAsked(), 0) << c.what;
        DestroyMainWindow(d);
        MainWindowThreadCleanup(d);
        windows_.pop_back();
    }
}

// Delete removes the digit after the caret, as Backspace removes the one
// before it: right after the click (not editing) and while editing.
TEST_F(UserInput, DeleteInAnAddressFieldRemovesTheDigitAfterTheCaret) {
    constexpr int kAddressField = 101, kOther = 102;
    constexpr int kHome = 102, kLeft = 105, kEnd = 107, kDelete = 111, kPanelEnter = 180;
    StartSession(1);
    const struct {
        const char* what;
        uint32_t kind;
        std::vector<int> keys;  // after the click; '1'.. as their scan codes
        const char* address;
        const char* before = "";
    } cases[] = {
        // Two digits: a third would move on to the next part.
        {"Home, then Delete", IPS_IPV4, {2, 3, kHome, kDelete}, "2..."},
        {"twice", IPS_IPV4, {2, 3, kHome, kDelete, kDelete}, "..."},
        {"at the end nothing", IPS_IPV4, {2, 3, kEnd, kDelete}, "12..."},
        {"while editing, after Left", IPS_IPV4, {kPanelEnter, 2, 3, kLeft, kDelete}, "1..."},
        // The pair clicked is selected whole: Home puts the caret before it.
        {"a MAC part", IPS_MAC, {kHome, kDelete}, "0b:34:56:78:9a:bc", "ab:34:56:78:9a:bc"},
    };
    for (const auto& c : cases) {
        HWND d = OpenDialog({200, 100, 600, 300},
                            {{"ipedit", STYLE_VISIBLE | STYLE_TABSTOP | c.kind, 20, 20, 300, 24, kAddressField,
                              c.before, 0, 0},
                             {"button", STYLE_VISIBLE | STYLE_TABSTOP | BS_PUSHBUTTON, 20, 80, 100, 28, kOther, "OK",
                              0, 0}},
                            NotingDialogProc);
        ASSERT_NE(d, HWND_INVALID);
        HWND ip = GetDlgItem(d, kAddressField);
        const Point at = CentreOf(GetDlgItem(ip, 100));
        Click(at.x, at.y);
        for (int k : c.keys) {
            Key(k);
            Settle();
        }
        char text[32] = {};
        SendMessage(ip, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, c.address) << c.what;
        DestroyMainWindow(d);
        MainWindowThreadCleanup(d);
        windows_.pop_back();
    }
}

// ---- Esc on an open drop-down ------------------------------------------------------------

TEST_F(UserInput, EscClosesAnOpenDropDownFirstAndTheDialogSecond) {
    constexpr int kCombo = 101, kDate = 102;
    StartSession(1);
    HWND d = OpenDialog({200, 100, 700, 500},
                        {{"combobox", STYLE_VISIBLE | STYLE_TABSTOP | CBS_DROPDOWNLIST | CBS_NOTIFY, 20, 20, 200, 24,
                          kCombo, "", 0, 0},
                         {"combobox", STYLE_VISIBLE | STYLE_TABSTOP | CBS_DATE | CBS_NOTIFY, 260, 20, 200, 24, kDate,
                          "", 0, 0}},
                        NotingDialogProc);
    ASSERT_NE(d, HWND_INVALID);
    HWND combo = GetDlgItem(d, kCombo);
    FillCombo(combo, {"All", "Alarm", "Exception"}, 1);
    Settle();
    for (int id : {kCombo, kDate}) {
        HWND cb = GetDlgItem(d, id);
        const Point button = ComboButtonA(cb);
        Click(button.x, button.y);
        ASSERT_TRUE(DroppedDown(cb)) << id << DumpScreenForTest("dropped");
        Key(1);
        Settle();
        EXPECT_FALSE(DroppedDown(cb)) << id;
        EXPECT_EQ(ClosesAsked(), 0) << id << ": the first Esc closes the drop-down only";
        EXPECT_EQ(NoteCount(id, CBN_CLOSEUP), id == kCombo ? 1 : 0) << id;
        Key(1);
        Settle();
        EXPECT_EQ(ClosesAsked(), 1) << id << ": the second Esc acts on the dialog";
        ForgetNotes();
    }
    EXPECT_EQ(TextOf(combo), "Alarm") << "the field keeps its value";
    // Opened with the mouse, the list takes the arrows and Enter picks.
    const Point button = ComboButtonA(combo);
    Click(button.x, button.y);
    Key(108);  // Down
    Settle();
    EXPECT_TRUE(DroppedDown(combo));
    EXPECT_EQ(TextOf(combo), "Exception");
    Key(28);
    Settle();
    EXPECT_FALSE(DroppedDown(combo));
    EXPECT_EQ(TextOf(combo), "Exception");
    EXPECT_EQ(ClosesAsked(), 0);
}

// ---- A button greyed under the focus ------------------------------------------------------

// Every push button from id 201 on greys itself once it has done its work,
// as Copy, Default and Apply do.
LRESULT SelfGreyingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (message == MSG_COMMAND && id >= 201) EnableWindow(GetDlgItem(hwnd, id), FALSE);
    return NotingDialogProc(hwnd, message, wParam, lParam);
}

// A button greyed under the focus keeps it, wherever it stands: three
// Enters press nothing, neither the form's OK (the default button), nor a
// button after it, nor the greyed one; they open no list and tick nothing.
// Tab and Down go on to the field after its place in reading order, Shift+Tab
// and Up back to the one before it. The focus went on to the next button,
// then to a drop-down list, and on a form without one to OK, whose Enter
// closed the form.
TEST_F(UserInput, AButtonGreyedUnderTheFocusKeepsItAndEnterPressesNothing) {
    constexpr int kTarget = 101, kNext = 102, kCheck = 103, kDate = 104, kText = 105;
    constexpr int kCopy = 201, kDefault = 202, kApply = 203, kTop = 204, kOk = 1;
    const uint32_t button = STYLE_VISIBLE | STYLE_TABSTOP | BS_PUSHBUTTON;
    const uint32_t list = STYLE_VISIBLE | STYLE_TABSTOP | CBS_DROPDOWNLIST | CBS_NOTIFY;
    const struct {
        const char* what;
        int pressed;
        int before, after;  // the fields around its place
    } cases[] = {
        {"Copy, between two lists", kCopy, kTarget, kNext},
        {"Default, under a check box, a date and a text field", kDefault, kText, kApply},
        {"Apply, before OK", kApply, kDefault, kOk},
        {"a button above every field", kTop, kOk, kTarget},
    };
    StartSession(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND d = OpenDialog({150, 60, 750, 560},
                            {{"button", button, 360, 10, 100, 28, kTop, "Top", 0, 0},
                             {"combobox", list, 20, 60, 200, 24, kTarget, "", 0, 0},
                             {"button", button, 240, 58, 100, 28, kCopy, "Copy", 0, 0},
                             {"combobox", list, 360, 60, 200, 24, kNext, "", 0, 0},
                             {"button", STYLE_VISIBLE | STYLE_TABSTOP | BS_AUTOCHECKBOX, 20, 110, 24, 24, kCheck, "",
                              0, 0},
                             {"combobox", STYLE_VISIBLE | STYLE_TABSTOP | CBS_DATE, 20, 150, 200, 24, kDate, "", 0, 0},
                             {"sledit", STYLE_VISIBLE | STYLE_TABSTOP, 20, 190, 200, 24, kText, "", 0, 0},
                             {"button", button, 20, 440, 100, 28, kDefault, "Default", 0, 0},
                             {"button", button, 140, 440, 100, 28, kApply, "Apply", 0, 0},
                             {"button", button | BS_FORMDEFAULT, 260, 440, 100, 28, kOk, "OK", 0, 0}},
                            SelfGreyingProc);
        ASSERT_NE(d, HWND_INVALID);
        for (int id : {kTarget, kNext}) FillCombo(GetDlgItem(d, id), {"All", "Channel 1"}, 0);
        Settle();
        const HWND pressed = GetDlgItem(d, c.pressed);
        const auto clickAndGrey = [&] {
            EnableWindow(pressed, TRUE);
            Settle();
            const Point at = CentreOf(pressed);
            Click(at.x, at.y);
            ParkPointer();
            Settle();
        };
        clickAndGrey();
        ASSERT_FALSE(IsWindowEnabled(pressed));
        EXPECT_EQ(GetFocusChild(d), pressed) << "the focus went to " << GetDlgCtrlID(GetFocusChild(d));
        ForgetNotes();
        for (int i = 0; i < 3; ++i) {
            Key(KEY_ENTER);
            Settle();
        }
        for (int id : {kCopy, kDefault, kApply, kTop, kOk}) EXPECT_TRUE(NotesOf(id).empty()) << "Enter pressed " << id;
        for (int id : {kTarget, kNext}) EXPECT_FALSE(DroppedDown(GetDlgItem(d, id))) << "Enter opened list " << id;
        EXPECT_EQ(SendMessage(GetDlgItem(d, kCheck), BM_GETCHECK, 0, 0), 0);
        EXPECT_EQ(GetFocusChild(d), pressed);
        const struct {
            int key;
            DWORD status;
            int to;
        } moves[] = {{KEY_TAB, 0, c.after}, {KEY_TAB, KS_SHIFT, c.before}, {KEY_DOWN, 0, c.after}, {KEY_UP, 0, c.before}};
        for (const auto& m : moves) {
            clickAndGrey();
            Key(m.key, m.status);
            Settle();
            EXPECT_EQ(GetFocusChild(d), GetDlgItem(d, m.to))
                << "key " << m.key << " went to " << GetDlgCtrlID(GetFocusChild(d));
        }
        DestroyMainWindow(d);
        MainWindowThreadCleanup(d);
        windows_.pop_back();
    }
}

// ---- Every click counts -------------------------------------------------------------------

TEST_F(UserInput, QuickClicksCountOnControlsWithoutADoubleClickOfTheirOwn) {
    constexpr int kButton = 101, kCheck = 102, kSpin = 103, kList = 104, kEdit = 105, kMarks = 106;
    StartSession(1);
    HWND d = OpenDialog(
        {150, 60, 750, 460},
        {{"button", STYLE_VISIBLE | BS_PUSHBUTTON, 20, 20, 120, 30, kButton, "Press", 0, 0},
         {"button", STYLE_VISIBLE | BS_AUTOCHECKBOX, 20, 70, 160, 24, kCheck, "Check", 0, 0},
         {"combobox", STYLE_VISIBLE | CBS_SPINNUMBER | CBS_NOTIFY, 20, 120, 80, 24, kSpin, "", 0, 0},
         {"listbox", STYLE_VISIBLE | LBS_NOTIFY, 300, 20, 200, 120, kList, "", 0, 0},
         {"sledit", STYLE_VISIBLE | ES_NOSWITCHICON, 300, 200, 200, 24, kEdit, "one two", 0, 0},
         {"listbox", STYLE_VISIBLE | LBS_NOTIFY | LBS_CHECKBOX | LBS_AUTOCHECK, 300, 260, 200, 80, kMarks, "", 0, 0}},
        NotingDialogProc);
    ASSERT_NE(d, HWND_INVALID);
    HWND spin = GetDlgItem(d, kSpin);
    SendMessage(spin, CB_SETSPINRANGE, 0, 100);
    SendMessage(spin, CB_SETSPINVALUE, 0, 0);
    HWND list = GetDlgItem(d, kList);
    for (const char* item : {"first", "second"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    Settle();

    QuickClicks(CentreOf(GetDlgItem(d, kButton)), 5);
    EXPECT_EQ(NoteCount(kButton, BN_CLICKED), 5);
    QuickClicks(CentreOf(GetDlgItem(d, kCheck)), 5);
    EXPECT_EQ(NoteCount(kCheck, BN_CLICKED), 5);
    EXPECT_EQ(SendMessage(GetDlgItem(d, kCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
    QuickClicks(ComboButtonA(spin), 5);  // the up arrow
    EXPECT_EQ(SendMessage(spin, CB_GETSPINVALUE, 0, 0), 5);

    // A list and an edit keep their double click.
    const int rowH = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    int lx = 20, ly = rowH / 2;
    ClientToScreen(list, &lx, &ly);
    QuickClicks({lx, ly}, 2);
    EXPECT_EQ(NoteCount(kList, LBN_DBLCLK), 1);
    QuickClicks(CentreOf(GetDlgItem(d, kEdit)), 2);
    EXPECT_EQ(NoteCount(kEdit, EN_DBLCLK), 1);

    // A check list's mark toggles on every press; its text keeps the double
    // click.
    HWND marks = GetDlgItem(d, kMarks);
    ListboxItemInfo item{"marked", 0, nullptr};
    SendMessage(marks, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&item));
    Settle();
    const int markH = static_cast<int>(SendMessage(marks, LB_GETITEMHEIGHT, 0, 0));
    int mx = 5, my = markH / 2;
    ClientToScreen(marks, &mx, &my);
    for (int n : {2, 3}) {
        SendMessage(marks, LB_SETCHECKMARK, 0, 0);
        ForgetNotes();
        QuickClicks({mx, my}, n);
        EXPECT_EQ(NoteCount(kMarks, LBN_CLICKCHECKMARK), n);
        EXPECT_EQ(SendMessage(marks, LB_GETCHECKMARK, 0, 0), n % 2) << n << " clicks";
        EXPECT_EQ(NoteCount(kMarks, LBN_DBLCLK), 0);
    }
    ForgetNotes();
    QuickClicks({mx + 60, my}, 2);
    EXPECT_EQ(NoteCount(kMarks, LBN_DBLCLK), 1);
}

// A new tool bar's click through the input path: the press takes the
// capture and the release comes to it in screen coordinates, whether it
// reached the desktop after the press was handled or was queued behind it
// (the screen busy); item 7 answers 7 to the left button and 0x8007 to the
// right.
TEST_F(UserInput, AToolBarClickGivesItsCommandHoweverItsReleaseIsQueued) {
    constexpr int kBar = 107;
    StartSession(1);
    HWND d = OpenDialog({150, 60, 750, 460}, {}, NotingDialogProc);
    ASSERT_NE(d, HWND_INVALID);
    std::vector<uint8_t> pixels(64 * 4 * 48);
    Bitmap strip{};
    strip.depth = 32;
    strip.bytesPerPixel = 4;
    strip.w = 64;
    strip.h = 48;
    strip.pitch = 64 * 4;
    strip.bits = pixels.data();
    NewToolbarImageInfo image{&strip, 3, 4, 16, 16};
    HWND bar = CreateWindowEx("newtoolbar", "", STYLE_VISIBLE | NTBS_WRAP, 0, kBar, 40, 60, 300, 200, d,
                              reinterpret_cast<DWORD_PTR>(&image));
    ASSERT_NE(bar, HWND_INVALID);
    for (int id : {1, 7}) {
        NewToolbarItemInfo item{};
        item.flags = id == 7 ? NTBK_CHECK : NTBK_PUSH;
        item.id = id;
        SendMessage(bar, NTBM_APPENDITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    Settle();
    int x = 30, y = 10;  // the second item, 7
    ClientToScreen(bar, &x, &y);
    const LPARAM at = MAKELPARAM_XY(x, y);
    const struct {
        const char* what;
        int down, up;
        WPARAM held;
        bool queued;
        int code;
    } clicks[] = {
        {"left, released after the press was handled", MSG_LBUTTONDOWN, MSG_LBUTTONUP, KS_LEFTBUTTON, false, 7},
        {"left, released behind the press", MSG_LBUTTONDOWN, MSG_LBUTTONUP, KS_LEFTBUTTON, true, 7},
        {"right, released after the press was handled", MSG_RBUTTONDOWN, MSG_RBUTTONUP, KS_RIGHTBUTTON, false,
         0x8007},
        {"right, released behind the press", MSG_RBUTTONDOWN, MSG_RBUTTONUP, KS_RIGHTBUTTON, true, 0x8007},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        ForgetNotes();
        MoveTo(x, y);
        PostInput(c.down, c.held, at);
        if (!c.queued) Settle();
        PostInput(c.up, 0, at);
        Settle();
        EXPECT_EQ(NotesOf(kBar), std::vector<int>{c.code});
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

}  // namespace
