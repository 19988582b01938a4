// The default window procedures: mouse conversion and routing to children,
// focus, hover, the default capture, the non-client mouse, keys, text
// messages, idle re-queueing and the paint flush.
#include <cstring>

#include "engine_fixture.h"
#include "geometry_fixture.h"
#include "gui_engine_seam.h"
#include "gui_services.h"
#include "window/skb_place.h"

namespace {

constexpr uint32_t kCaptioned = STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER;

// Main window Rect (100, 100, 400, 300): client (102, 126, 398, 298).
class DefaultProc : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        main_ = Main({100, 100, 400, 300}, kCaptioned);
        // a: (10, 10, 60, 60), client (12, 12, 58, 58); b: (80, 10, 140, 60),
        // client (82, 12, 138, 58); both with a 2-pixel border.
        a_ = Child(main_, {10, 10, 60, 60}, STYLE_VISIBLE | STYLE_BORDER);
        b_ = Child(main_, {80, 10, 140, 60}, STYLE_VISIBLE | STYLE_BORDER);
        Pump();
        g_wmSeen.clear();
    }

    // Takes what is queued for the test thread without dispatching it; paint
    // marks are left out.
    std::vector<Message> Drain() {
        std::vector<Message> out;
        Message msg;
        while (PeekMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE))
            if (msg.message != MSG_PAINT) out.push_back(msg);
        return out;
    }

    static LPARAM Pt(int x, int y) { return MAKELPARAM_XY(x, y); }

    // (x, y) in the main window's client coordinates, as the desktop would
    // post it: the mouse message + 224 with screen coordinates.
    void MouseAt(int message, int x, int y) {
        PostAndPump(main_, message + MSG_DT_MOUSEOFF, 0, Pt(x + 102, y + 126));
    }

    static WPARAM H(HWND w) { return reinterpret_cast<WPARAM>(w); }

    HWND main_ = nullptr, a_ = nullptr, b_ = nullptr;
};

struct Expect {
    int message;
    WPARAM wParam;
    LPARAM lParam;
};

LRESULT TakesDoubleClicks(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_WANTDBLCLK) return 1;
    return RecordingMainProc(hwnd, message, wParam, lParam);
}

void ExpectQueue(const std::vector<Message>& got, HWND hwnd, const std::vector<Expect>& want) {
    std::vector<Message> mine;
    for (const Message& m : got)
        if (m.hwnd == hwnd) mine.push_back(m);
    ASSERT_EQ(mine.size(), want.size());
    size_t i = 0;
    for (const Expect& e : want) {
        EXPECT_EQ(mine[i].message, e.message) << i;
        EXPECT_EQ(mine[i].wParam, e.wParam) << i;
        EXPECT_EQ(mine[i].lParam, e.lParam) << i;
        ++i;
    }
}

TEST_F(DefaultProc, ScreenMouseBecomesClientOrNonClientMessages) {
    const LPARAM inClient = Pt(300, 200), onCaption = Pt(250, 110);
    const LPARAM clientPt = Pt(300 - 102, 200 - 126);
    struct Case {
        int message;
        LPARAM at;
        std::vector<Expect> posted;
    } cases[] = {
        {MSG_LBUTTONDOWN, inClient, {{MSG_LBUTTONDOWN, 7, clientPt}}},
        {MSG_RBUTTONUP, onCaption, {{MSG_NCRBUTTONUP, HT_CAPTION, onCaption}}},
        {MSG_MOUSEMOVE, inClient,
         {{MSG_SETCURSOR, HT_CLIENT, clientPt}, {MSG_NCMOUSEMOVE, HT_CLIENT, inClient}, {MSG_MOUSEMOVE, 7, clientPt}}},
        // A window without a double click of its own (nor a child there
        // with one) takes the second press as a press.
        {MSG_LBUTTONDBLCLK, inClient, {{MSG_LBUTTONDOWN, 7, clientPt}}},
        {MSG_RBUTTONDBLCLK, inClient, {{MSG_RBUTTONDOWN, 7, clientPt}}},
        {MSG_LBUTTONDBLCLK, onCaption, {{MSG_NCLBUTTONDBLCLK, HT_CAPTION, onCaption}}},
        {MSG_MBUTTONUP, inClient, {{MSG_MBUTTONUP, 7, clientPt}}},
        {MSG_MBUTTONUP, onCaption, {}},
        // Over a child the main window still gets the client form.
        {MSG_LBUTTONUP, Pt(102 + 20, 126 + 20), {{MSG_LBUTTONUP, 7, Pt(20, 20)}}},
    };
    for (const Case& c : cases) {
        CallWindowProcDirect(main_, c.message + MSG_DT_MOUSEOFF, 7, c.at);
        ExpectQueue(Drain(), main_, c.posted);
    }
    // One that acts on double clicks gets them as they are.
    main_->WinProc = TakesDoubleClicks;
    CallWindowProcDirect(main_, MSG_LBUTTONDBLCLK + MSG_DT_MOUSEOFF, 7, inClient);
    ExpectQueue(Drain(), main_, {{MSG_NCLBUTTONDBLCLK, HT_CLIENT, inClient}, {MSG_LBUTTONDBLCLK, 7, clientPt}});
    main_->WinProc = RecordingMainProc;
}

TEST_F(DefaultProc, ClickOnAChildArrivesInItsCoordinatesAndMovesTheFocus) {
    main_->ActiveChild = a_;
    MouseAt(MSG_LBUTTONDOWN, 90, 20);
    auto down = SeenOf(b_, MSG_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].lParam, Pt(8, 8));
    EXPECT_EQ(main_->ActiveChild, b_);

    auto activeA = SeenOf(a_, MSG_ACTIVECHANGED);
    ASSERT_EQ(activeA.size(), 1u);
    EXPECT_EQ(activeA[0].wParam, 0u);
    auto killA = SeenOf(a_, MSG_KILLFOCUS);
    ASSERT_EQ(killA.size(), 1u);
    EXPECT_EQ(killA[0].wParam, H(b_));
    EXPECT_EQ(killA[0].lParam, 1);
    auto setB = SeenOf(b_, MSG_SETFOCUS);
    ASSERT_EQ(setB.size(), 1u);
    EXPECT_EQ(setB[0].wParam, H(a_));
    EXPECT_EQ(setB[0].lParam, 1);
    // The activation comes before the click itself.
    std::vector<int> order = QueuedTo(b_);
    auto at = [&](int m) { return std::find(order.begin(), order.end(), m) - order.begin(); };
    EXPECT_LT(at(MSG_MOUSEACTIVE), at(MSG_LBUTTONDOWN));
}

TEST_F(DefaultProc, ClickOnADisabledChildCountsAsEmptyClientArea) {
    main_->ActiveChild = a_;
    b_->Style |= STYLE_DISABLED;
    MouseAt(MSG_LBUTTONDOWN, 90, 20);
    EXPECT_TRUE(QueuedTo(b_).empty());
    EXPECT_EQ(main_->ActiveChild, a_);
    auto active = SeenOf(a_, MSG_MOUSEACTIVE);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].wParam, static_cast<WPARAM>(HT_OUT));
    auto nc = SeenOf(a_, MSG_NCLBUTTONDOWN);
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(HT_OUT));
    EXPECT_EQ(nc[0].lParam, Pt(90, 20));
}

TEST_F(DefaultProc, MovingFromOneChildToAnotherTellsBothFirst) {
    MouseAt(MSG_MOUSEMOVE, 20, 20);
    EXPECT_EQ(main_->HoverChild, a_);
    g_wmSeen.clear();
    MouseAt(MSG_MOUSEMOVE, 90, 20);
    EXPECT_EQ(main_->HoverChild, b_);

    auto inA = SeenOf(a_, MSG_MOUSEMOVEIN);
    ASSERT_EQ(inA.size(), 1u);
    EXPECT_EQ(inA[0].wParam, 0u);
    EXPECT_EQ(inA[0].lParam, reinterpret_cast<LPARAM>(b_));
    auto ncA = SeenOf(a_, MSG_NCMOUSEMOVE);
    ASSERT_EQ(ncA.size(), 1u);
    EXPECT_EQ(ncA[0].wParam, static_cast<WPARAM>(HT_OUT));
    std::vector<int> seenB = QueuedTo(b_);
    EXPECT_EQ(seenB, (std::vector<int>{MSG_MOUSEMOVEIN, MSG_SETCURSOR, MSG_NCMOUSEMOVE, MSG_MOUSEMOVE}));
    auto inB = SeenOf(b_, MSG_MOUSEMOVEIN);
    EXPECT_EQ(inB[0].wParam, 1u);
    EXPECT_EQ(inB[0].lParam, reinterpret_cast<LPARAM>(a_));
    EXPECT_EQ(SeenOf(b_, MSG_MOUSEMOVE)[0].lParam, Pt(8, 8));

    g_wmSeen.clear();
    MouseAt(MSG_MOUSEMOVE, 200, 100);  // empty client area
    EXPECT_EQ(main_->HoverChild, nullptr);
    EXPECT_EQ(SeenOf(b_, MSG_MOUSEMOVEIN).size(), 1u);
}

// While captured the messages carry screen coordinates, wherever the
// pointer is: as the desktop routes them (KS_CAPTURED and the buttons) and
// as they are documented (sent without either).
TEST_F(DefaultProc, PressOnAScrollBarCapturesUntilTheButtonIsReleased) {
    const struct {
        const char* what;
        WPARAM move, release;
    } forms[] = {
        {"routed by the desktop", KS_CAPTURED | KS_LEFTBUTTON, KS_CAPTURED},
        {"sent as documented", 0, 0},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        // c: (160, 10, 260, 110), its vertical bar (244, 10, 260, 110).
        HWND c = Child(main_, {160, 10, 260, 110}, STYLE_VISIBLE | STYLE_VSCROLL);
        MouseAt(MSG_LBUTTONDOWN, 250, 50);
        EXPECT_EQ(g_defCaptureChild, c);
        EXPECT_EQ(GetCapture(), main_);
        auto down = SeenOf(c, MSG_NCLBUTTONDOWN);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].wParam, static_cast<WPARAM>(HT_VSCROLL));

        g_wmSeen.clear();
        PostAndPump(main_, MSG_MOUSEMOVE, f.move, Pt(102 + 250, 126 + 80));
        PostAndPump(main_, MSG_MOUSEMOVE, f.move, Pt(900, 700));
        auto moves = SeenOf(c, MSG_NCMOUSEMOVE);
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[0].wParam, static_cast<WPARAM>(HT_VSCROLL));
        EXPECT_EQ(moves[0].lParam, Pt(250, 80));
        EXPECT_NE(moves[1].wParam, static_cast<WPARAM>(HT_VSCROLL));
        EXPECT_TRUE(SeenOf(c, MSG_MOUSEMOVE).empty());

        PostAndPump(main_, MSG_LBUTTONUP, f.release, Pt(900, 700));
        EXPECT_EQ(SeenOf(c, MSG_NCLBUTTONUP).size(), 1u);
        EXPECT_EQ(g_defCaptureChild, nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(c);
    }
}

// The release of a press on a scroll bar that went elsewhere (the capture
// was taken from the window meanwhile): the first move without the button
// ends what the press began, as the release would have.
TEST_F(DefaultProc, AMoveWithoutTheButtonEndsTheScrollBarsCaptureAsItsRelease) {
    HWND c = Child(main_, {160, 10, 260, 110}, STYLE_VISIBLE | STYLE_VSCROLL);
    MouseAt(MSG_LBUTTONDOWN, 250, 50);
    ASSERT_EQ(g_defCaptureChild, c);
    g_wmSeen.clear();
    PostAndPump(main_, MSG_MOUSEMOVE, KS_CAPTURED, Pt(102 + 250, 126 + 80));
    EXPECT_TRUE(SeenOf(c, MSG_NCMOUSEMOVE).empty());
    EXPECT_EQ(SeenOf(c, MSG_NCLBUTTONUP).size(), 1u);
    EXPECT_EQ(g_defCaptureChild, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);

    // The capture taken from the window: the move it routes itself, in its
    // own coordinates and without the button, ends the drag too.
    MouseAt(MSG_LBUTTONDOWN, 250, 50);
    ASSERT_EQ(g_defCaptureChild, c);
    ReleaseCapture();
    g_wmSeen.clear();
    MouseAt(MSG_MOUSEMOVE, 250, 80);
    EXPECT_TRUE(SeenOf(c, MSG_NCMOUSEMOVE).empty());
    EXPECT_EQ(SeenOf(c, MSG_NCLBUTTONUP).size(), 1u);
    EXPECT_EQ(g_defCaptureChild, nullptr);
}

TEST_F(DefaultProc, TheDefaultCaptureEndsWithItsWindow) {
    HWND c = Child(main_, {160, 10, 260, 110}, STYLE_VISIBLE | STYLE_VSCROLL);
    MouseAt(MSG_LBUTTONDOWN, 250, 50);
    ASSERT_EQ(g_defCaptureChild, c);
    ReleaseDefaultCapture(b_);  // another window: nothing
    EXPECT_EQ(g_defCaptureChild, c);
    ReleaseDefaultCapture(main_);
    EXPECT_EQ(g_defCaptureChild, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    Message move;
    EXPECT_EQ(PeekPostMessage(&move, __gui_hwnd_desktop, MSG_MOUSEMOVE, MSG_MOUSEMOVE, PM_REMOVE), 1)
        << "the pointer's window is looked up again";

    // A capture child that is gone no longer takes the input.
    MouseAt(MSG_LBUTTONDOWN, 250, 50);
    ASSERT_EQ(g_defCaptureChild, c);
    UnregisterWindowHandle(c);
    g_wmSeen.clear();
    PostAndPump(main_, MSG_MOUSEMOVE, 0, Pt(20, 20));
    EXPECT_EQ(g_defCaptureChild, nullptr);
    EXPECT_EQ(main_->HoverChild, a_);
    RegisterWindowHandle(c);
}

TEST_F(DefaultProc, CaptionBoxesActOnlyWhenReleasedOverThePressedBox) {
    struct Case {
        int down, up;
        int queued;  // message the window gets, 0 none
    } cases[] = {
        {HT_CLOSEBUTTON, HT_CLOSEBUTTON, MSG_CLOSE},
        {HT_BOX1BUTTON, HT_BOX1BUTTON, MSG_CAPBOX1},
        {HT_BOX2BUTTON, HT_BOX2BUTTON, MSG_CAPBOX2},
        {HT_CLOSEBUTTON, HT_BOX1BUTTON, 0},
        {HT_CAPTION, HT_CAPTION, 0},
    };
    for (const Case& c : cases) {
        g_wmSeen.clear();
        PostAndPump(main_, MSG_NCLBUTTONDOWN, c.down, Pt(390, 110));
        EXPECT_EQ(g_ncButtonDown, (c.down & 0x20) ? 0 : c.down) << "caption and frame never start a press";
        PostAndPump(main_, MSG_NCLBUTTONUP, c.up, Pt(390, 110));
        EXPECT_EQ(g_ncButtonDown, 0);
        for (int m : {MSG_CLOSE, MSG_CAPBOX1, MSG_CAPBOX2})
            EXPECT_EQ(Saw(main_, m, true), m == c.queued) << c.down << "/" << c.up << " " << m;
    }

    // Leaving the pressed box and coming back follows the pointer.
    PostAndPump(main_, MSG_NCLBUTTONDOWN, HT_CLOSEBUTTON, Pt(390, 110));
    PostAndPump(main_, MSG_NCMOUSEMOVE, HT_CAPTION, Pt(250, 110));
    EXPECT_EQ(g_ncButtonCurrent, HT_CAPTION);
    PostAndPump(main_, MSG_NCMOUSEMOVE, HT_CLOSEBUTTON, Pt(390, 110));
    EXPECT_EQ(g_ncButtonCurrent, HT_CLOSEBUTTON);
}

TEST_F(DefaultProc, CaptionDoubleClickClosesOrdinaryWindowsOnly) {
    HWND full = Main({0, 0, 1024, 768}, kCaptioned, EXSTYLE_FULLSCREEN);
    g_wmSeen.clear();
    PostAndPump(main_, MSG_LBUTTONDBLCLK + MSG_DT_MOUSEOFF, 0, Pt(250, 110));
    EXPECT_TRUE(Saw(main_, MSG_CLOSE, true));
    PostAndPump(full, MSG_LBUTTONDBLCLK + MSG_DT_MOUSEOFF, 0, Pt(500, 10));
    EXPECT_TRUE(Saw(full, MSG_NCLBUTTONDBLCLK, true));
    EXPECT_FALSE(Saw(full, MSG_CLOSE, true));
}

TEST_F(DefaultProc, ThirdButtonReachesOnlyClientChildren) {
    MouseAt(MSG_MBUTTONDOWN, 20, 20);
    EXPECT_EQ(main_->HoverChild, a_);
    EXPECT_EQ(QueuedTo(a_), (std::vector<int>{MSG_SETCURSOR, MSG_MBUTTONDOWN}));
}

TEST_F(DefaultProc, GetTextCopiesAtMostTheBufferSizeLessOne) {
    ASSERT_TRUE(SetWindowCaption(main_, "abcde"));
    struct Case {
        WPARAM size;
        const char* text;
        LRESULT result;
    } cases[] = {{3, "ab", 2}, {6, "abcde", 5}, {100, "abcde", 5}, {1, "", 0}, {0, "####", 0}};
    for (const Case& c : cases) {
        char buffer[8];
        std::memset(buffer, '#', sizeof buffer);
        buffer[4] = '\0';
        EXPECT_EQ(SendMessage(main_, MSG_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.result) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
    }
    char small[3];
    EXPECT_EQ(GetWindowText(main_, small, sizeof small), 2);
    EXPECT_STREQ(small, "ab");
    EXPECT_EQ(SendMessage(main_, MSG_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(SendMessage(a_, MSG_GETTEXT, 8, reinterpret_cast<LPARAM>(small)), 0);  // no caption
}

TEST_F(DefaultProc, SetTextReplacesMainCaptionsButNotControlOnes) {
    a_->Caption = FixStrDup("ctl");
    EXPECT_EQ(SendMessage(a_, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("new")), 0);
    EXPECT_STREQ(a_->Caption, "ctl");
    EXPECT_EQ(DefaultWindowProc(a_, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("new")), 0);
    EXPECT_STREQ(a_->Caption, "ctl");
    FreeFixStr(a_->Caption);
    a_->Caption = nullptr;

    EXPECT_EQ(SendMessage(main_, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("renamed")), 0);
    EXPECT_STREQ(GetWindowCaption(main_), "renamed");
}

TEST_F(DefaultProc, KeysGoToTheFocusChildOfAnEnabledWindow) {
    main_->ActiveChild = b_;
    SendMessage(main_, MSG_KEYDOWN, 30, 0);
    SendMessage(main_, MSG_CHAR, 'a', 0);
    EXPECT_EQ(SeenBy(b_), (std::vector<int>{MSG_KEYDOWN, MSG_CHAR}));
    g_wmSeen.clear();
    main_->Style |= STYLE_DISABLED;
    SendMessage(main_, MSG_KEYDOWN, 30, 0);
    EXPECT_TRUE(SeenBy(b_).empty());
}

TEST_F(DefaultProc, IdleRequeuesTheAutoRepeatMessageToItsOwnMainWindowOnly) {
    HWND other = Main({500, 100, 700, 300});
    Pump();
    SetAutoRepeatMessage(a_, MSG_USER + 3, 4, 5);
    g_wmSeen.clear();
    PostAndPump(other, MSG_IDLE, 0, 0);
    EXPECT_FALSE(Saw(a_, MSG_USER + 3, true));
    PostAndPump(main_, MSG_IDLE, 0, 0);
    auto got = SeenOf(a_, MSG_USER + 3);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 4u);
    EXPECT_EQ(got[0].lParam, 5);
}

TEST_F(DefaultProc, ClickOnAnEditWithoutASoftKeyboardStillFocusesIt) {
    ControlClassInfo sledit{};
    std::strcpy(sledit.name, "SLEDIT");
    HWND edit = Child(main_, {10, 100, 200, 130}, STYLE_VISIBLE | STYLE_BORDER, &sledit);
    ASSERT_EQ(g_skbWindow, nullptr);
    MouseAt(MSG_LBUTTONDOWN, 50, 110);
    EXPECT_EQ(main_->ActiveChild, edit);
    EXPECT_EQ(SeenOf(edit, MSG_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(SeenOf(edit, MSG_WANTSKB).empty());
}

// A keyboard that places itself as the soft keyboard does, from the
// surroundings the window manager hands it.
LRESULT PlacingKeyboardProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_SKB_PLACE && lParam) {
        const SkbSpot spot = ChooseSkbSpot(*reinterpret_cast<const SkbSurroundings*>(lParam), 200, 100);
        MoveWindow(hwnd, spot.x, spot.y, 200, 100, TRUE);
    }
    return RecordingMainProc(hwnd, message, wParam, lParam);
}

// The keyboard goes below an edit unless it would touch the input method's
// corner of the screen (1024 x 768: x 484..924, y 702..748 with 16-pixel
// system characters); then it goes above the edit.
TEST_F(DefaultProc, SoftKeyboardFollowsAClickedEditAndAvoidsTheImeArea) {
    ControlClassInfo sledit{};
    std::strcpy(sledit.name, "SLEDIT");
    HWND skb = Main({0, 0, 200, 100}, 0);
    skb->WinProc = PlacingKeyboardProc;
    g_skbWindow = skb;
    HWND edit = Child(main_, {10, 100, 200, 130}, STYLE_VISIBLE, &sledit);
    edit->AddData = GT_WANT_HELPERS;
    g_wmSeen.clear();

    MouseAt(MSG_LBUTTONDOWN, 50, 110);
    EXPECT_EQ(main_->ActiveChild, edit);
    EXPECT_EQ(skb->Rect, (Rect{112, 256 + 2, 312, 358}));
    auto shown = SeenOf(skb, MSG_SKB_SHOW);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lParam, Pt(112, 256));
    auto target = SeenOf(skb, MSG_SKB_SETTARGET);
    ASSERT_FALSE(target.empty());
    EXPECT_EQ(target.back().wParam, H(edit));
    // The edit hands its own press on to the default procedure, which finds
    // no child of the edit under it: the keyboard stays.
    EXPECT_EQ(SeenOf(edit, MSG_LBUTTONDOWN).size(), 1u);
    const std::vector<int> skbSaw = SeenBy(skb);
    const auto lastShow = std::find(skbSaw.rbegin(), skbSaw.rend(), MSG_SKB_SHOW);
    EXPECT_EQ(std::find(skbSaw.rbegin(), lastShow, MSG_SKB_HIDE), lastShow) << "hidden after it was shown";

    HWND low = Main({500, 600, 1000, 760});
    HWND lowEdit = Child(low, {100, 100, 300, 120}, STYLE_VISIBLE, &sledit);
    lowEdit->AddData = GT_WANT_HELPERS;
    ShowSkbForWindow(lowEdit, 1, 0);
    // Below the edit it would leave the screen: it stands beside or above
    // it, clear of the edit and of the input method's area.
    const Rect lowRc = {600, 700, 800, 720};
    const Rect ime = CollectSkbSurroundings(lowEdit, 0).imeArea;
    const Rect& k = skb->Rect;
    EXPECT_LE(k.bottom, 768);
    EXPECT_FALSE(k.left < lowRc.right && lowRc.left < k.right && k.top < lowRc.bottom && lowRc.top < k.bottom);
    EXPECT_FALSE(k.left <= ime.right && ime.left <= k.right && k.top <= ime.bottom && ime.top <= k.bottom);

    // A window that does not want the keyboard sends it away.
    g_wmSeen.clear();
    ShowSkbForWindow(a_, 1, 0);
    EXPECT_TRUE(Saw(skb, MSG_SKB_HIDE, false));
    EXPECT_TRUE(SeenOf(skb, MSG_SKB_SHOW).empty());
    g_skbWindow = nullptr;
}

TEST_F(DefaultProc, ImeFollowsWindowsThatWantIt) {
    HWND ime = Main({0, 0, 200, 60}, 0);
    g_imeWindow = ime;
    HWND quiet = Main({300, 300, 500, 400}, STYLE_VISIBLE, EXSTYLE_NOINPUTHELPERS);
    HWND quietEdit = Child(quiet, {0, 0, 50, 20});
    quietEdit->AddData = GT_WANT_HELPERS;
    a_->AddData = GT_WANT_HELPERS;
    Pump();
    struct Case {
        HWND window;
        int show;
        std::vector<int> imeGets;
    } cases[] = {
        {a_, 1, {MSG_IME_SHOW, MSG_IME_SETTARGET}},
        {a_, 0, {MSG_IME_HIDE}},
        {b_, 1, {MSG_IME_HIDE}},  // does not want it
        {quietEdit, 1, {}},       // its main window keeps the helpers away
        {ime, 1, {}},             // never for the IME itself
    };
    for (const Case& c : cases) {
        g_wmSeen.clear();
        ShowImeForWindow(c.window, c.show);
        Pump();
        EXPECT_EQ(SeenBy(ime), c.imeGets) << c.window;
    }
    g_imeWindow = nullptr;
}

TEST_F(DefaultProc, PowerKeyClearsItsFlagUnlessTheUserSaidYes) {
    SendMessage(main_, MSG_POWERKEY, 0, 0);  // the stand-in question answers no
    EXPECT_EQ(GetPowerKeyDownFlag(), 0);
    NoteMessageBoxOpen(main_, true);  // a modeless box open over the screens keeps it raised
    SendMessage(main_, MSG_POWERKEY, 0, 0);
    EXPECT_EQ(GetPowerKeyDownFlag(), 1);
    NoteMessageBoxClosed(main_);
    SetPowerKeyDownFlag(0);

    g_refreshSwitchRequest = 1;
    SetSwitchKeyCloseFlag(1);  // the switch key asked
    SendMessage(main_, MSG_SWITCHOUTPUTKEY, 0, 0);  // answered no
    EXPECT_EQ(g_refreshSwitchRequest, 0);
    EXPECT_EQ(GetSwitchKeyCloseFlag(), 0) << "the question is over";
}

// The output switch's question is modal: what it dispatches may close the
// window that asked (the PTZ panel closes with its mode), and the key's
// handling touches nothing of that window after the answer.
HWND g_closedByTheQuestion = nullptr;
int CloseAndAnswerYes(HWND) {
    DestroyMainWindow(g_closedByTheQuestion);
    MainWindowThreadCleanup(g_closedByTheQuestion);
    return 1;
}

TEST_F(DefaultProc, TheSwitchKeyLeavesAWindowItsQuestionClosed) {
    g_closedByTheQuestion = Main({0, 0, 200, 100}, kCaptioned);
    const ScreenServices saved = g_screenServices;
    g_screenServices.AskOutputSwitch = CloseAndAnswerYes;
    SendMessage(g_closedByTheQuestion, MSG_SWITCHOUTPUTKEY, 0, 0);
    g_screenServices = saved;
    EXPECT_FALSE(IsLiveWindowHandle(g_closedByTheQuestion));
    pthread_mutex_lock(&g_flushLock);
    g_refreshSwitchRequest = 0;
    pthread_mutex_unlock(&g_flushLock);
}

TEST_F(DefaultProc, WindowMessagesAnsweredByTheDefault) {
    // MSG_MOVETORECT: both corners as signed halves.
    const WPARAM from = MAKELONG(static_cast<WORD>(-20), 40);
    const LPARAM to = MAKELONG(180, 140);
    SendMessage(main_, MSG_MOVETORECT, from, to);
    EXPECT_EQ(main_->Rect, (Rect{-20, 40, 180, 140}));

    Rect proposed = {1, 2, 3, 4}, result{};
    SendMessage(a_, MSG_SIZECHANGING, reinterpret_cast<WPARAM>(&proposed), reinterpret_cast<LPARAM>(&result));
    EXPECT_EQ(result, proposed);
    SendMessage(a_, MSG_QUERYWINDOWRECT, 0, reinterpret_cast<LPARAM>(&result));
    EXPECT_EQ(result, (Rect{10, 10, 60, 60}));

    // Focus messages pass on to the focus child.
    main_->ActiveChild = b_;
    SendMessage(main_, MSG_SETFOCUS, 0, 9);
    Pump();
    auto focus = SeenOf(b_, MSG_SETFOCUS);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].lParam, 9);

    // SC_CLOSE queues a close.
    g_wmSeen.clear();
    SendMessage(main_, MSG_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_TRUE(Saw(main_, MSG_CLOSE, true));
}

TEST_F(DefaultProc, DefaultWindowProcPicksTheDefaultByKind) {
    EXPECT_EQ(DefaultWindowProc(main_, MSG_HITTEST, 250, 110), HT_CAPTION);
    EXPECT_EQ(DefaultWindowProc(a_, MSG_HITTEST, 30, 30), HT_CLIENT);
    EXPECT_EQ(DefaultWindowProc(HWND_INVALID, MSG_HITTEST, 0, 0), 0);
    Rect rc{};
    DefaultWindowProc(a_, MSG_QUERYCLIENTRECT, 0, reinterpret_cast<LPARAM>(&rc));
    EXPECT_EQ(rc, (Rect{12, 12, 58, 58}));
}

// A topmost window's paint goes to the engine at once, aligned to 8 pixels.
TEST_F(DefaultProc, PaintOfATopmostWindowIsFlushedAligned) {
    static std::vector<RefreshRect> flushed;
    flushed.clear();
    EngineOverride capture(&EngineOps::RefreshDisplayRect, +[](int, const RefreshRect* rc) {
        flushed.push_back(*rc);
        return 0;
    });
    HWND top = Main({13, 21, 113, 71}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    Pump();
    flushed.clear();
    const Rect dirty = {0, 0, 10, 10};
    pthread_mutex_lock(&top->InvRgn.lock);
    AddClipRect(&top->InvRgn.rgn, &dirty);
    pthread_mutex_unlock(&top->InvRgn.lock);
    CallWindowProcDirect(top, MSG_PAINT, 0, 0);
    ASSERT_EQ(flushed.size(), 1u);
    // (12, 20, 112, 70) from creation's even corners, aligned: x 8, w 104.
    EXPECT_EQ(flushed[0].x, 8);
    EXPECT_EQ(flushed[0].y, 20);
    EXPECT_EQ(flushed[0].width, 104);
    EXPECT_EQ(flushed[0].height, 50);
    EXPECT_TRUE(InvalidOf(top).empty());
    EXPECT_EQ(MainWindowOf(top)->RefreshPending, 1u);
}

// With full menu transparency (level 7) the open message box goes to the
// engine at once; other windows and other levels wait for the refresh queue.
// A dirty full-screen window flushes the whole screen once.
TEST_F(DefaultProc, PaintFlushFollowsTransparencyAndFullScreenDirt) {
    static std::vector<RefreshRect> flushed;
    EngineOverride capture(&EngineOps::RefreshDisplayRect, +[](int, const RefreshRect* rc) {
        flushed.push_back(*rc);
        return 0;
    });
    HWND box = Main({200, 200, 400, 300});
    Pump();
    SetMsgBoxWindow(box);
    struct Case {
        uint8_t level;
        HWND window;
        size_t flushes;
    } cases[] = {{7, box, 1}, {0, box, 0}, {7, main_, 0}};
    for (const Case& c : cases) {
        ResetMenuSlots();  // no window covers a slot yet
        GetDeviceConfig()->display[GetCurDispDev()].menuTransparency = c.level;
        flushed.clear();
        CallWindowProcDirect(c.window, MSG_PAINT, 0, 0);
        EXPECT_EQ(flushed.size(), c.flushes) << int(c.level);
        EXPECT_EQ(MainWindowOf(c.window)->RefreshPending, 1u);
    }
    // The box's paint gave it a menu slot; main_ lies over that slot, so with
    // level 7 it goes to the engine at once.
    CallWindowProcDirect(box, MSG_PAINT, 0, 0);
    flushed.clear();
    CallWindowProcDirect(main_, MSG_PAINT, 0, 0);
    EXPECT_EQ(flushed.size(), 1u);
    ResetMenuSlots();
    SetMsgBoxWindow(HWND_INVALID);
    GetDeviceConfig()->display[GetCurDispDev()].menuTransparency = 0;

    HWND full = Main({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    Pump();
    MainWindowOf(full)->Dirty = 1;
    flushed.clear();
    CallWindowProcDirect(full, MSG_PAINT, 0, 0);
    ASSERT_EQ(flushed.size(), 1u);
    EXPECT_EQ(flushed[0].width, 1024);
    EXPECT_EQ(flushed[0].height, 768);
    EXPECT_EQ(MainWindowOf(full)->Dirty, 0u);
    flushed.clear();
    CallWindowProcDirect(full, MSG_PAINT, 0, 0);  // clean: nothing to flush
    EXPECT_TRUE(flushed.empty());
}

TEST_F(DefaultProc, MovingAComboBoxHidesItsDropDownFirst) {
    static HWND dropDown;
    ControlClassInfo combo{};
    std::strcpy(combo.name, "COMBOBOX");
    HWND box = Child(main_, {10, 100, 110, 120}, STYLE_VISIBLE, &combo);
    dropDown = Child(main_, {10, 120, 110, 200}, STYLE_VISIBLE);
    box->WinProc = [](HWND hwnd, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == CB_GETCHILDREN) {
            *reinterpret_cast<HWND*>(wParam) = nullptr;
            *reinterpret_cast<HWND*>(lParam) = dropDown;
            return 0;
        }
        return RecordingControlProc(hwnd, message, wParam, lParam);
    };
    EXPECT_EQ(MoveWindow(box, 20, 100, 100, 20, FALSE), 1);
    EXPECT_FALSE(dropDown->Style & STYLE_VISIBLE);
    EXPECT_EQ(box->Rect, (Rect{20, 100, 120, 120}));
}

}  // namespace
