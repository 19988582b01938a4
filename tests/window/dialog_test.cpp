// Dialogs: the modal loop with its result and host, modeless dialogs, the
// default dialog procedure's navigation and default button, and the
// dialog-item helpers, on test controls whose dialog codes the tests choose.
#include <climits>
#include <cstdlib>

#include "control_fixture.h"

namespace {

constexpr int MSG_TEST_END = MSG_USER + 1;     // ends the dialog with wParam
constexpr int MSG_TEST_DESTROY = MSG_USER + 2;  // destroys it without EndDialog

// What the dialog saw and the host's state while it ran.
struct DialogRun {
    std::vector<WPARAM> posts;  // key downs posted at MSG_INITDIALOG
    bool hostDisabled = false;
    bool sawClose = false;
    HWND dialog = nullptr;
};
DialogRun g_run;

LRESULT RecordingDialogProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WmRecord(hwnd, message, wParam, lParam);
    switch (message) {
    case MSG_INITDIALOG:
        g_run.dialog = hwnd;
        for (WPARAM key : g_run.posts) PostMessage(hwnd, MSG_KEYDOWN, key, 0);
        PostMessage(hwnd, MSG_TEST_END, 9, 0);
        return 1;
    case MSG_TEST_END: {
        HWND host = MainWindowOf(hwnd)->Hosting;
        g_run.hostDisabled = host && (host->Style & STYLE_DISABLED) && (host->ExStyle & EXSTYLE_MODALDISABLED);
        EndDialog(hwnd, static_cast<int>(wParam));
        return 0;
    }
    case MSG_TEST_DESTROY: DestroyMainWindow(hwnd); return 0;
    case MSG_CLOSE: g_run.sawClose = true; break;
    default: break;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// A dialog that notes what it gets and leaves it to the default procedure.
LRESULT NotedDialogProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WmRecord(hwnd, message, wParam, lParam);
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

}  // namespace

class Dialogs : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_run = {};
    }

    // A template of test controls at 20-pixel steps.
    DialogTemplate Template(std::vector<ControlTemplate>& controls) {
        DialogTemplate t{};
        t.style = STYLE_VISIBLE;
        t.x = 100;
        t.y = 100;
        t.w = 300;
        t.h = 200;
        t.caption = "dialog";
        t.controlCount = static_cast<int>(controls.size());
        t.controls = controls.data();
        return t;
    }

    static ControlTemplate Item(int id, DWORD_PTR code, uint32_t style = STYLE_VISIBLE | STYLE_TABSTOP,
                                const char* cls = "testctl") {
        return {cls, style, 0, id * 20, 100, 16, id, "", code, 0};
    }

    HWND Modeless(std::vector<ControlTemplate>& controls) {
        DialogTemplate t = Template(controls);
        HWND d = CreateMainWindowIndirectParam(&t, nullptr, DefaultDialogProc, 0);
        if (d != HWND_INVALID) created_.push_back(d);
        return d;
    }

    static int Focus(HWND d) {
        HWND f = GetFocusChild(d);
        return f ? f->ID : 0;
    }
};

TEST_F(Dialogs, AModalDialogReturnsItsEndCodeAndGivesTheHostBack) {
    HWND host = Main({0, 0, 600, 500});
    std::vector<ControlTemplate> controls = {Item(1, 0)};
    DialogTemplate t = Template(controls);
    EXPECT_EQ(DialogBoxIndirectParam(&t, host, RecordingDialogProc, 0), 9);
    EXPECT_TRUE(g_run.hostDisabled) << "disabled and marked while the dialog runs";
    EXPECT_FALSE(host->Style & STYLE_DISABLED);
    EXPECT_FALSE(host->ExStyle & EXSTYLE_MODALDISABLED);
    EXPECT_EQ(GetWindowHandleState(g_run.dialog), WINDOW_HANDLE_UNKNOWN) << "cleaned up";
    EXPECT_EQ(EndDialog(host, 1), FALSE) << "not a modal dialog";

    t.controls = nullptr;
    EXPECT_EQ(DialogBoxIndirectParam(&t, host, RecordingDialogProc, 0), -1);
    std::vector<ControlTemplate> broken = {Item(1, 0), Item(2, 0, STYLE_VISIBLE, "nosuchclass")};
    DialogTemplate bad = Template(broken);
    EXPECT_EQ(DialogBoxIndirectParam(&bad, host, RecordingDialogProc, 0), -1) << "a control that fails";
}

TEST_F(Dialogs, EscapeEndsWithTheCancelControlOrAsksToClose) {
    HWND host = Main({0, 0, 600, 500});
    struct Case {
        std::vector<ControlTemplate> controls;
        int result;
        bool close;
    } cases[] = {
        {{Item(1, 0), Item(IDCANCEL, DLGC_PUSHBUTTON)}, IDCANCEL, false},
        {{Item(1, 0)}, 9, true},  // no id 2: MSG_CLOSE, and the dialog stays
        // A disabled cancel control takes the command but does not end it.
        {{Item(IDCANCEL, 0, STYLE_VISIBLE | STYLE_DISABLED)}, 9, false},
    };
    for (Case& c : cases) {
        g_run = {};
        g_run.posts = {KEY_ESC};
        g_msgBoxShown = 1;
        DialogTemplate t = Template(c.controls);
        EXPECT_EQ(DialogBoxIndirectParam(&t, host, RecordingDialogProc, 0), c.result);
        EXPECT_EQ(g_run.sawClose, c.close);
        EXPECT_EQ(g_msgBoxShown, 0);
    }
}

TEST_F(Dialogs, ADialogDestroyedWithoutEndDialogReturnsCancel) {
    std::vector<ControlTemplate> none;
    DialogTemplate t = Template(none);
    auto proc = [](HWND hwnd, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == MSG_INITDIALOG) PostMessage(hwnd, MSG_TEST_DESTROY, 0, 0);
        if (message == MSG_TEST_DESTROY) {
            DestroyMainWindow(hwnd);
            return 0;
        }
        return DefaultDialogProc(hwnd, message, wParam, lParam);
    };
    EXPECT_EQ(DialogBoxIndirectParam(&t, nullptr, proc, 0), IDCANCEL);
}

// A quit that reaches the loop while the dialog is open ends the dialog as
// a cancel: the host is given back and the record does not outlive the
// loop.
TEST_F(Dialogs, AQuitEndsTheLoopAndClosesTheDialog) {
    HWND host = Main({0, 0, 600, 500});
    std::vector<ControlTemplate> none;
    DialogTemplate t = Template(none);
    auto proc = [](HWND hwnd, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == MSG_INITDIALOG) {
            g_run.dialog = hwnd;
            PostQuitMessage(hwnd);
        }
        return DefaultDialogProc(hwnd, message, wParam, lParam);
    };
    ASSERT_FALSE(IsGuiQuitRequested());
    EXPECT_EQ(DialogBoxIndirectParam(&t, host, proc, 0), IDCANCEL);
    EXPECT_EQ(GetWindowHandleState(g_run.dialog), WINDOW_HANDLE_UNKNOWN);
    EXPECT_FALSE(host->Style & STYLE_DISABLED);
    EXPECT_FALSE(host->ExStyle & EXSTYLE_MODALDISABLED);
    Message msg{};
    PeekMessage(&msg, host, 0, 0, PM_REMOVE);
    EXPECT_NE(msg.message, MSG_QUIT) << "a quit nobody asked the program for is not passed on";
}

// What the output switch asks: a dialog run modally counts while its window
// lives, shown or hidden, nested ones each; one destroyed no longer counts
// though its loop has not yet ended.
TEST_F(Dialogs, ModalDialogsCountWhileTheirWindowsLive) {
    static std::vector<int> s_counts;
    static DialogTemplate s_inner;
    s_counts.clear();
    std::vector<ControlTemplate> none;
    DialogTemplate outer = Template(none);
    s_inner = Template(none);
    static const WNDPROC innerProc = [](HWND hwnd, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == MSG_INITDIALOG) PostMessage(hwnd, MSG_TEST_DESTROY, 0, 0);
        if (message != MSG_TEST_DESTROY) return DefaultDialogProc(hwnd, message, wParam, lParam);
        s_counts.push_back(CountOpenModalDialogs(nullptr));
        s_counts.push_back(CountOpenModalDialogs(hwnd));
        DestroyMainWindow(hwnd);
        s_counts.push_back(CountOpenModalDialogs(nullptr));
        return 0;
    };
    auto outerProc = [](HWND hwnd, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == MSG_INITDIALOG) PostMessage(hwnd, MSG_TEST_END, 0, 0);
        if (message != MSG_TEST_END) return DefaultDialogProc(hwnd, message, wParam, lParam);
        ShowWindow(hwnd, SW_HIDE);
        s_counts.push_back(IsModalDialogOpen());
        DialogBoxIndirectParam(&s_inner, hwnd, innerProc, 0);
        s_counts.push_back(CountOpenModalDialogs(nullptr));
        EndDialog(hwnd, IDOK);
        s_counts.push_back(CountOpenModalDialogs(nullptr));
        return 0;
    };
    HWND host = Main({0, 0, 600, 500});
    EXPECT_EQ(IsModalDialogOpen(), 0);
    EXPECT_EQ(DialogBoxIndirectParam(&outer, host, outerProc, 0), IDOK);
    EXPECT_EQ(s_counts, (std::vector<int>{1, 2, 1, 1, 1, 0}));
    EXPECT_EQ(IsModalDialogOpen(), 0);
}

TEST_F(Dialogs, KeysWaitingAtTheHeadOfTheHostsRingAreDropped) {
    HWND host = Main({0, 0, 600, 500});
    PostMessage(host, MSG_KEYDOWN, 30, 0);
    PostMessage(host, MSG_KEYUP, 30, 0);
    PostMessage(host, MSG_USER, 0, 0);
    PostMessage(host, MSG_KEYDOWN, 31, 0);
    g_wmSeen.clear();
    std::vector<ControlTemplate> none;
    DialogTemplate t = Template(none);
    EXPECT_EQ(DialogBoxIndirectParam(&t, host, RecordingDialogProc, 0), 9);
    const auto downs = SeenOf(host, MSG_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u) << "the key behind another message stays";
    EXPECT_EQ(downs[0].wParam, 31u);
    EXPECT_TRUE(SeenOf(host, MSG_KEYUP).empty());
    EXPECT_EQ(SeenOf(host, MSG_USER).size(), 1u);
}

TEST_F(Dialogs, TabWrapsAndSkipsWhatIsNoTabStop) {
    const uint32_t plain = STYLE_VISIBLE;
    std::vector<ControlTemplate> controls = {Item(1, 0), Item(2, 0, plain), Item(3, 0),
                                             Item(4, 0, STYLE_VISIBLE | STYLE_TABSTOP | STYLE_DISABLED),
                                             Item(5, 0, STYLE_TABSTOP)};
    HWND d = Modeless(controls);
    ASSERT_NE(d, HWND_INVALID);
    EXPECT_EQ(Children(d).size(), 5u) << "the controls are made once";
    struct Step {
        uint32_t shift;
        int focus;
    } steps[] = {{0, 3}, {0, 1}, {KS_LEFTSHIFT, 3}, {KS_RIGHTSHIFT, 1}, {KS_RIGHTSHIFT, 3}};
    SetFocusChild(GetDlgItem(d, 1));
    for (const Step& s : steps) {
        SendMessage(d, MSG_KEYDOWN, KEY_TAB, s.shift);
        EXPECT_EQ(Focus(d), s.focus) << s.shift;
    }

    std::vector<ControlTemplate> one = {Item(1, 0), Item(2, 0, plain)};
    HWND single = Modeless(one);
    EXPECT_EQ(Focus(single), 0) << "no initial focus without a non-zero MSG_INITDIALOG answer";
    SetFocusChild(GetDlgItem(single, 1));
    SendMessage(single, MSG_KEYDOWN, KEY_TAB, 0);
    EXPECT_EQ(Focus(single), 1);

    std::vector<ControlTemplate> wants = {Item(1, DLGC_WANTTAB), Item(2, 0)};
    HWND tabber = Modeless(wants);
    SetFocusChild(GetDlgItem(tabber, 1));
    SendMessage(tabber, MSG_KEYDOWN, KEY_TAB, 0);
    EXPECT_EQ(Focus(tabber), 1) << "a control that takes Tab keeps the focus";
    EXPECT_EQ(SeenOf(GetDlgItem(tabber, 1), MSG_KEYDOWN).size(), 1u) << "and gets the key";
}

// A form that marks no tab stops (no screen of the application does): Tab
// walks its fields in reading order, not in the order they were made, and
// leaves even a control that takes every key.
TEST_F(Dialogs, WithoutTabStopsTabWalksTheFieldsInReadingOrder) {
    auto at = [](int id, DWORD_PTR code, int x, int y, int h) {
        return ControlTemplate{"testctl", STYLE_VISIBLE, x, y, 80, h, id, "", code, 0};
    };
    std::vector<ControlTemplate> controls = {
        at(1, 0, 200, 60, 20),
        at(2, DLGC_WANTALLKEYS, 20, 60, 20),  // a field being edited
        at(3, 0, 20, 20, 16),
        at(4, 0, 120, 26, 30),  // a taller button: its top in 3's upper half, the same row
        at(5, DLGC_STATIC, 20, 100, 20),
    };
    HWND d = Modeless(controls);
    ASSERT_NE(d, HWND_INVALID);
    struct Step {
        uint32_t shift;
        int focus;
    } steps[] = {{0, 3}, {0, 4}, {0, 2}, {0, 1}, {0, 3}, {KS_LEFTSHIFT, 1}, {KS_LEFTSHIFT, 2}, {KS_RIGHTSHIFT, 4}};
    for (const Step& s : steps) {
        SendMessage(d, MSG_KEYDOWN, KEY_TAB, s.shift);
        EXPECT_EQ(Focus(d), s.focus) << s.shift;
    }
    EXPECT_EQ(SeenOf(GetDlgItem(d, 2), MSG_KEYDOWN).size(), 0u) << "Tab never reached the greedy control";
}

// The arrows across a field walk the same reading order as Tab (Down and
// Right on, Up and Left back), whatever order the controls were made in;
// where the form marks tab stops, Tab keeps to them and the arrows still
// reach every field.
TEST_F(Dialogs, TheArrowsAcrossAFieldWalkTheFieldsInReadingOrder) {
    for (const uint32_t stop : {0u, STYLE_TABSTOP}) {
        SCOPED_TRACE(stop ? "tab stops marked" : "no tab stops");
        auto at = [stop](int id, int x, int y, bool tabStop) {
            return ControlTemplate{"testctl", STYLE_VISIBLE | (tabStop ? stop : 0u), x, y, 80, 20, id, "", 0, 0};
        };
        // Made in the order 1, 2, 3, 4; read as 3, 4 (row one), 2, 1 (row two).
        std::vector<ControlTemplate> controls = {at(1, 200, 60, true), at(2, 20, 60, false), at(3, 20, 20, true),
                                                 at(4, 120, 20, true)};
        HWND d = Modeless(controls);
        ASSERT_NE(d, HWND_INVALID);
        SetFocusChild(GetDlgItem(d, 3));
        struct Step {
            int key;
            int focus;
        } steps[] = {{KEY_DOWN, 4}, {KEY_DOWN, 2}, {KEY_RIGHT, 1}, {KEY_DOWN, 3},
                     {KEY_UP, 1},   {KEY_LEFT, 2}, {KEY_UP, 4},    {KEY_LEFT, 3}};
        for (const Step& s : steps) {
            SendMessage(d, MSG_KEYDOWN, static_cast<WPARAM>(s.key), 0);
            EXPECT_EQ(Focus(d), s.focus) << s.key;
        }
        // Tab: every field, or only the tab stops (2 is none), in the same order.
        std::vector<int> tabbed;
        for (int i = 0; i < 4; ++i) {
            SendMessage(d, MSG_KEYDOWN, KEY_TAB, 0);
            tabbed.push_back(Focus(d));
        }
        EXPECT_EQ(tabbed, stop ? (std::vector<int>{4, 1, 3, 4}) : (std::vector<int>{4, 2, 1, 3}));
    }
}

// Enter in a field (here a spin box's code) presses the default button the
// form names, or without one moves on as Tab does; Up and Down are the spin
// box's own. In a list, which takes Up and Down too, Enter is the list's.
TEST_F(Dialogs, EnterInAFieldPressesTheDefaultButtonOrMovesOn) {
    std::vector<ControlTemplate> controls = {
        {"testctl", STYLE_VISIBLE, 20, 20, 80, 20, 1, "", DLGC_WANTUPDOWN | DLGC_SPINFIELD, 0},
        {"testctl", STYLE_VISIBLE, 20, 60, 80, 20, 2, "", 0, 0},
        {"testctl", STYLE_VISIBLE | 0x1, 20, 100, 80, 20, 3, "", DLGC_PUSHBUTTON, 0},
        {"testctl", STYLE_VISIBLE, 20, 140, 80, 20, 4, "", 0x19 | DLGC_WANTUPDOWN, 0},
    };
    DialogTemplate t = Template(controls);
    HWND d = CreateMainWindowIndirectParam(&t, nullptr, NotedDialogProc, 0);
    ASSERT_NE(d, HWND_INVALID);
    created_.push_back(d);
    SetFocusChild(GetDlgItem(d, 1));
    g_wmSeen.clear();
    for (int key : {KEY_UP, KEY_DOWN}) SendMessage(d, MSG_KEYDOWN, static_cast<WPARAM>(key), 0);
    EXPECT_EQ(Focus(d), 1);
    EXPECT_EQ(SeenOf(GetDlgItem(d, 1), MSG_KEYDOWN).size(), 2u) << "the spin box got both";
    SendMessage(d, MSG_KEYDOWN, KEY_ENTER, 0);
    EXPECT_EQ(Focus(d), 1);
    EXPECT_EQ(SeenOf(GetDlgItem(d, 3), MSG_KEYDOWN).size(), 0u);
    bool pressed = false;
    for (const auto& m : SeenOf(d, MSG_COMMAND)) pressed = pressed || m.wParam == 3;
    EXPECT_TRUE(pressed) << "the default button's command";
    SetFocusChild(GetDlgItem(d, 4));
    g_wmSeen.clear();
    SendMessage(d, MSG_KEYDOWN, KEY_ENTER, 0);
    EXPECT_EQ(Focus(d), 4);
    EXPECT_TRUE(SeenOf(d, MSG_COMMAND).empty()) << "a list is no field";
    EXPECT_EQ(SeenOf(GetDlgItem(d, 4), MSG_KEYDOWN).size(), 1u);
    SetFocusChild(GetDlgItem(d, 1));

    // Without a default (or with it disabled) Enter moves on; on a plain
    // control it is the control's.
    GetDlgItem(d, 3)->Style |= STYLE_DISABLED;
    SendMessage(d, MSG_KEYDOWN, KEY_ENTER, 0);
    EXPECT_EQ(Focus(d), 2);
    g_wmSeen.clear();
    SendMessage(d, MSG_KEYDOWN, KEY_ENTER, 0);
    EXPECT_EQ(Focus(d), 2);
    EXPECT_EQ(SeenOf(GetDlgItem(d, 2), MSG_KEYDOWN).size(), 1u);
}

// The arrows along a spin box, a list or a slider are its own as soon as it
// has the focus; the two across it move the focus as on any control.
TEST_F(Dialogs, TheArrowsAlongAControlAreItsOwnAndTheOthersMoveOn) {
    const struct {
        const char* what;
        DWORD_PTR code;
        bool upDown, leftRight;  // which pairs reach the control
    } kinds[] = {
        {"plain control", 0, false, false},
        {"spin box", DLGC_WANTUPDOWN | DLGC_SPINFIELD, true, false},
        {"list", 0x19 | DLGC_WANTUPDOWN, true, false},
        {"slider", 0x11 | DLGC_WANTLEFTRIGHT, false, true},
        {"upright slider", 0x11 | DLGC_WANTUPDOWN, true, false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        std::vector<ControlTemplate> controls = {Item(1, 0), Item(2, k.code), Item(3, 0)};
        HWND d = Modeless(controls);
        HWND c = GetDlgItem(d, 2);
        for (const int key : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}) {
            SetFocusChild(c);
            g_wmSeen.clear();
            SendMessage(d, MSG_KEYDOWN, static_cast<WPARAM>(key), 0);
            const bool own = (key == KEY_UP || key == KEY_DOWN) ? k.upDown : k.leftRight;
            const bool back = key == KEY_UP || key == KEY_LEFT;
            EXPECT_EQ(Focus(d), own ? 2 : back ? 1 : 3) << key;
            EXPECT_EQ(SeenOf(c, MSG_KEYDOWN).size(), own ? 1u : 0u) << key;
        }
    }
}

TEST_F(Dialogs, ArrowsSkipStaticsDisabledAndHiddenControlsAndWrap) {
    std::vector<ControlTemplate> controls = {Item(1, 0), Item(2, DLGC_STATIC), Item(3, 0, 0),
                                             Item(4, 0, STYLE_VISIBLE | STYLE_DISABLED), Item(5, 0)};
    HWND d = Modeless(controls);
    SetFocusChild(GetDlgItem(d, 1));
    struct Step {
        int key;
        int focus;
    } steps[] = {{KEY_DOWN, 5}, {KEY_RIGHT, 1}, {KEY_UP, 5}, {KEY_LEFT, 1}};
    for (const Step& s : steps) {
        SendMessage(d, MSG_KEYDOWN, static_cast<WPARAM>(s.key), 0);
        EXPECT_EQ(Focus(d), s.focus) << s.key;
    }
    // From a static the group moves nothing.
    SetFocusChild(GetDlgItem(d, 2));
    SendMessage(d, MSG_KEYDOWN, KEY_DOWN, 0);
    EXPECT_EQ(Focus(d), 2);

    // A control that takes every key gets the arrows itself.
    std::vector<ControlTemplate> greedy = {Item(1, DLGC_WANTALLKEYS), Item(2, 0)};
    HWND g = Modeless(greedy);
    SetFocusChild(GetDlgItem(g, 1));
    SendMessage(g, MSG_KEYDOWN, KEY_DOWN, 0);
    EXPECT_EQ(Focus(g), 1);

    std::vector<ControlTemplate> statics = {Item(1, DLGC_STATIC), Item(2, DLGC_STATIC)};
    HWND s = Modeless(statics);
    EXPECT_EQ(GetNextDlgGroupItem(s, nullptr, FALSE), nullptr) << "every child skipped";
    EXPECT_EQ(GetNextDlgTabItem(s, nullptr, FALSE), GetDlgItem(s, 1));
}

TEST_F(Dialogs, TheDefaultPushButtonMovesByIdentifier) {
    std::vector<ControlTemplate> controls = {Item(1, DLGC_PUSHBUTTON, STYLE_VISIBLE | 0x1),
                                             Item(2, DLGC_PUSHBUTTON), Item(3, DLGC_STATIC)};
    HWND d = Modeless(controls);
    EXPECT_EQ(SendMessage(d, MSG_DLG_GETDEFID, 0, 0), 1);
    EXPECT_EQ(GetFirstPushButton(d), GetDlgItem(d, 2)) << "the default one answers its own code";
    EXPECT_EQ(SendMessage(d, MSG_DLG_SETDEFID, 2, 0), reinterpret_cast<LRESULT>(GetDlgItem(d, 1)));
    EXPECT_EQ(SendMessage(d, MSG_DLG_GETDEFID, 0, 0), 2);
    EXPECT_FALSE(GetDlgItem(d, 1)->Style & 0x1);
    SendMessage(d, MSG_DLG_SETDEFID, 3, 0);
    EXPECT_EQ(SendMessage(d, MSG_DLG_GETDEFID, 0, 0), 2) << "a static cannot be the default";
    EXPECT_EQ(SendMessage(d, MSG_DLG_SETDEFID, 99, 0), reinterpret_cast<LRESULT>(GetDlgItem(d, 2)));
    EXPECT_EQ(SendMessage(d, MSG_DLG_GETDEFID, 0, 0), 0) << "an unknown id leaves no default";
    EXPECT_EQ(SendMessage(d, MSG_ISDIALOG, 0, 0), 1);
    EXPECT_TRUE(IsDialog(d));
}

TEST_F(Dialogs, ItemNumbersReadAndWriteWithOneMeaningOfTheFlag) {
    std::vector<ControlTemplate> controls = {Item(1, 0)};
    HWND d = Modeless(controls);
    struct Case {
        const char* text;
        BOOL isUnsigned;
        long value;
        BOOL ok;
    } cases[] = {
        {"0x1F", 0, 31, 1}, {"-5", 0, -5, 1}, {"017", 0, 15, 1},   {"42", 1, 42, 1},
        {"", 0, 0, 0},      {"abc", 0, 0, 0}, {"12ab", 0, 12, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetDlgItemText(d, 1, c.text));
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(d, 1, &ok, c.isUnsigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    BOOL ok = -1;
    EXPECT_EQ(GetDlgItemInt(d, 99, &ok, FALSE), 0);
    EXPECT_EQ(ok, FALSE);

    struct RoundTrip {
        long value;
        BOOL isUnsigned;
        const char* text;
    } trips[] = {{-5, FALSE, "-5"}, {7, TRUE, "7"}, {-1, TRUE, "18446744073709551615"}, {LONG_MIN, FALSE, "-9223372036854775808"}};
    for (const RoundTrip& r : trips) {
        EXPECT_TRUE(SetDlgItemInt(d, 1, r.value, r.isUnsigned));
        char text[100];
        EXPECT_EQ(GetDlgItemText(d, 1, text, sizeof text), static_cast<int>(std::strlen(r.text)));
        EXPECT_STREQ(text, r.text);
        EXPECT_EQ(GetDlgItemInt(d, 1, &ok, r.isUnsigned), r.value) << r.text;
        EXPECT_TRUE(ok);
    }
    EXPECT_FALSE(SetDlgItemInt(d, 99, 1, FALSE));
}

TEST_F(Dialogs, ItemTextsAndButtons) {
    std::vector<ControlTemplate> controls = {Item(1, 0), Item(2, DLGC_RADIO), Item(3, DLGC_CHECKBOX),
                                             Item(4, DLGC_RADIO)};
    HWND d = Modeless(controls);
    ASSERT_TRUE(SetDlgItemText(d, 1, "whole text"));
    int length = 0;
    char* copy = GetDlgItemText2(d, 1, &length);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "whole text") << "the last character too";
    EXPECT_EQ(length, 10);
    std::free(copy);
    EXPECT_EQ(GetDlgItemText2(d, 99, &length), nullptr);
    EXPECT_EQ(length, -1);
    SetDlgItemText(d, 1, "");
    EXPECT_EQ(GetDlgItemText2(d, 1, &length), nullptr);
    EXPECT_EQ(length, 0);
    char small[4];
    SetDlgItemText(d, 1, "abcdef");
    EXPECT_EQ(GetDlgItemText(d, 1, small, sizeof small), 3);
    EXPECT_STREQ(small, "abc");

    CheckDlgButton(d, 2, 5);
    CheckDlgButton(d, 3, 2);
    EXPECT_EQ(IsDlgButtonChecked(d, 2), 1) << "a radio button takes 0 or 1";
    EXPECT_EQ(IsDlgButtonChecked(d, 3), 2) << "a check box takes the value";
    g_wmSeen.clear();
    EXPECT_EQ(CheckDlgButton(d, 1, 1), 0);
    EXPECT_TRUE(SeenOf(GetDlgItem(d, 1), BM_SETCHECK).empty()) << "neither kind of button";
    CheckRadioButton(d, 2, 4, 4);
    EXPECT_EQ(IsDlgButtonChecked(d, 4), 1);
    EXPECT_EQ(IsDlgButtonChecked(d, 2), 1) << "the others are the caller's to uncheck";
    EXPECT_EQ(IsDlgButtonChecked(d, 99), -1);
    EXPECT_EQ(SendDlgItemMessage(d, 99, BM_GETCHECK, 0, 0), -1);
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, 3)), 3);
    EXPECT_EQ(GetDlgCtrlID(HWND_INVALID), -1);
    EXPECT_EQ(GetDlgItem(HWND_INVALID, 1), nullptr);
    EXPECT_EQ(SetMsgBoxShowFlag(1), 1);
    EXPECT_EQ(GetMsgBoxShowFlag(), 1);
    SetMsgBoxShowFlag(0);
}
