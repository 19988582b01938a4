// The soft keyboard made on the test thread over the window-manager
// fixture, with the key boxes of our main configuration file: clicks post
// scancodes to a plain window that records what it gets.
#include <gtest/gtest.h>

#include "config/layout_internal.h"
#include "gui_state.h"
#include "ime_fixture.h"
#include "wm_fixture.h"

namespace {

// The scancodes by key index, as the faces send them.
constexpr int kFull[42] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17, 18,
                           19, 20, 21, 22, 23, 24, 25, 130, 30, 31, 32, 33, 34, 35,
                           36, 37, 38, 58, 44, 45, 46, 47, 48, 49, 50, 14, 57, 28};
// Indexed by key on the digit face, whose order is its own, so the KEY_ names below do not apply
// to it: escape (1) sits at index 9 and enter (28) at index 14.
constexpr int kDigits[15] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 11, 52, 14, 57, 28};
// Positions in kFull and in the key box tables, not scancodes: KEY_A is 22, and kFull[22] is 30,
// the scancode the target gets.
enum { KEY_ESC = 0, KEY_SYMBOL = 21, KEY_A = 22, KEY_CAPS = 31, KEY_ENTER = 41, KEY_ONE = 1 };

// Each test starts with the keyboard shown, caps lock off and an empty message record. The
// configuration paths, top menu windows and auto-repeat are globals that outlive the fixture, so
// whatever a test changes there has to be put back.
class SoftKeyboardTest : public WMTest {
protected:
    void SetUp() override {
        WMTest::SetUp();
        savedMain_ = ETCFILEPATH;
        savedCvbs_ = CVBSETCFILEPATH;
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "../res/conf/1024x768.cfg");
        std::snprintf(CVBSETCFILEPATH, sizeof CVBSETCFILEPATH, "../res/conf/720x576.cfg");
        // The paths must already name the test's files here, since the key boxes come from them.
        // The tests index boxes 0 to 41, so a face with another key count stops the set-up at
        // once.
        layout::LoadSkbMetrics();
        ASSERT_EQ(g_chSkb_num, 42);
        PlaceStockBitmap("SKBctrlbtn_chr", &letters_.bmp);
        PlaceStockBitmap("SKBctrlbtn_num", &digits_.bmp);
        PlaceStockBitmap("capslock_skb", &caps_.bmp);
        skb_ = CreateSoftKeyboardWindow();
        ASSERT_NE(skb_, HWND_INVALID);
        Pump();
        ASSERT_EQ(g_skbWindow, skb_);
        target_ = Create({600, 100, 900, 300});
        // The keyboard knows this window in two ways. Keys follow the top menu window and stop
        // when that is null; mode messages still reach the target set by MSG_SKB_SETTARGET.
        g_vgaTopMenuWindow = target_;
        SendMessage(skb_, MSG_SKB_SETTARGET, reinterpret_cast<WPARAM>(target_), 0);
        SendMessage(skb_, MSG_SKB_SHOW, 0, 0);
        Pump();
        // Drops what creating and showing the windows caused, so that Keys() and Modes() report
        // only the test's own clicks.
        g_wmSeen.clear();
    }

    void TearDown() override {
        // A test may have closed the keyboard itself, so only a live window is closed. The pump
        // lets the close finish, and the thread clean-up is for a handle already destroyed.
        if (GetWindowHandleState(skb_) == WINDOW_HANDLE_LIVE) SendMessage(skb_, MSG_CLOSE, 0, 0);
        Pump();
        if (GetWindowHandleState(skb_) == WINDOW_HANDLE_DESTROYED) MainWindowThreadCleanup(skb_);
        // A test that ends between button down and button up would otherwise leave a key repeating
        // into a window that is gone.
        SetAutoRepeatMessage(nullptr, 0, 0, 0);
        g_vgaTopMenuWindow = nullptr;
        PlaceStockBitmap(nullptr, nullptr);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", savedMain_.c_str());
        std::snprintf(CVBSETCFILEPATH, sizeof CVBSETCFILEPATH, "%s", savedCvbs_.c_str());
        WMTest::TearDown();
    }

    void ClickAt(int x, int y) {
        // Coordinates are relative to the keyboard. The button messages are sent, so they are
        // handled before the call returns; the keys they post reach the target only in the pump.
        SendMessage(skb_, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(x, y));
        SendMessage(skb_, MSG_LBUTTONUP, 0, MAKELPARAM_XY(x, y));
        Pump();
    }
    void Click(int key, bool digits = false) {
        // The flag only selects the box table. The keyboard must already show that face
        // (MSG_SKB_SETSTATE, item 2), or the click lands on whatever key the other face has there.
        // Boxes have their own width but share one height per face.
        const SkbKeyPos& b = digits ? g_nuSkb_Pos[key] : g_chSkb_Pos[key];
        const int h = digits ? g_nuSkb_charh : g_chSkb_charh;
        ClickAt(b.x + b.w / 2, b.y + h / 2);
    }

    // The key-downs the target got: {scancode, lParam}.
    std::vector<std::pair<int, LPARAM>> Keys() const {
        // Counts queued messages only, so a key sent directly instead of posted would be missing
        // here and fail the test.
        std::vector<std::pair<int, LPARAM>> out;
        for (const WmSeen& s : g_wmSeen)
            if (s.hwnd == target_ && s.queued && s.message == MSG_KEYDOWN)
                out.emplace_back(static_cast<int>(s.wParam), s.lParam);
        return out;
    }
    std::vector<WPARAM> Modes() const {
        // Unlike Keys(), this takes mode messages whether they were sent or posted.
        std::vector<WPARAM> out;
        for (const WmSeen& s : g_wmSeen)
            if (s.hwnd == target_ && s.message == MSG_SETINPUTMODE) out.push_back(s.wParam);
        return out;
    }

    // Both faces are the same flat grey and the caps picture is green, so a single pixel tells
    // whether the lit key was drawn over the face.
    TestPicture letters_{482, 188, 0x00303030};
    TestPicture digits_{201, 152, 0x00303030};
    TestPicture caps_{62, 32, 0x0000FF00};
    HWND skb_ = HWND_INVALID;
    HWND target_ = HWND_INVALID;
    std::string savedMain_, savedCvbs_;
};

TEST_F(SoftKeyboardTest, EveryKeyBoxCentreSendsItsScancodeOnBothFaces) {
    std::vector<std::pair<int, LPARAM>> expected;
    for (int k = 0; k < 42; ++k) {
        // Escape and enter hide the keyboard, caps lock and the symbol key
        // change its state: they have tests of their own.
        if (k == KEY_ESC || k == KEY_SYMBOL || k == KEY_CAPS || k == KEY_ENTER) continue;
        Click(k);
        expected.emplace_back(kFull[k], 0);
    }
    EXPECT_EQ(Keys(), expected);

    g_wmSeen.clear();
    expected.clear();
    // Item 2 is the face shown, and 1 selects the digits.
    SendMessage(skb_, MSG_SKB_SETSTATE, 2, 1);
    for (int k = 0; k < 15; ++k) {
        // Skipped by scancode rather than by index, because escape and enter sit elsewhere on this
        // face.
        if (kDigits[k] == 1 || kDigits[k] == 28) continue;
        Click(k, true);
        expected.emplace_back(kDigits[k], 0);
    }
    EXPECT_EQ(Keys(), expected);
    EXPECT_EQ(SendMessage(skb_, MSG_SKB_GETSTATE, 1, 0), 1) << "still shown";
}

TEST_F(SoftKeyboardTest, OnTheSecondOutputTheKeysAreItsBoxes) {
    const int mainId = GetCurDispDev();
    SetCurDispDev(GetCvbsDispDev());
    // While the second output is current, keys go to its own top menu window, so the target has to
    // be registered there too.
    g_cvbsTopMenuWindow = target_;
    std::vector<std::pair<int, LPARAM>> expected;
    for (int k = 0; k < 42; ++k) {
        if (k == KEY_ESC || k == KEY_SYMBOL || k == KEY_CAPS || k == KEY_ENTER) continue;
        const SkbKeyPos& b = g_cvbs_chSkb_Pos[k];
        ClickAt(b.x + b.w / 2, b.y + g_cvbs_chSkb_charh / 2);
        expected.emplace_back(kFull[k], 0);
    }
    SendMessage(skb_, MSG_SKB_SETSTATE, 2, 1);
    for (int k = 0; k < 15; ++k) {
        if (kDigits[k] == 1 || kDigits[k] == 28) continue;
        const SkbKeyPos& b = g_cvbs_nuSkb_Pos[k];
        ClickAt(b.x + b.w / 2, b.y + g_cvbs_nuSkb_charh / 2);
        expected.emplace_back(kDigits[k], 0);
    }
    SetCurDispDev(mainId);
    g_cvbsTopMenuWindow = nullptr;
    EXPECT_EQ(Keys(), expected);
    // The keyboard took the size of the second output's picture on the way.
    EXPECT_EQ(skb_->Rect.left, 0);
    EXPECT_EQ(skb_->Rect.top, 0);
}

TEST_F(SoftKeyboardTest, CapsLockSendsTheCapsFlagAndSwitchesTheTargetsMode) {
    Click(KEY_CAPS);
    EXPECT_EQ(g_skbCapsLock, 1);
    Click(KEY_A);
    Click(KEY_ONE);
    Click(KEY_SYMBOL);
    using K = std::vector<std::pair<int, LPARAM>>;
    // The caps key's own scancode, 58, already carries 0x100: the state changes before the key is
    // posted.
    EXPECT_EQ(Keys(), (K{{58, 0x100}, {30, 0x100}, {2, 0x100}})) << "the symbol key sends no key";
    EXPECT_EQ(g_skbCapsLock, 0) << "the symbol key turns caps lock off";
    // Only turning caps lock on reports a mode; the symbol key clears it without a second message.
    EXPECT_EQ(Modes(), (std::vector<WPARAM>{0x80}));

    g_wmSeen.clear();
    Click(KEY_CAPS);
    Click(KEY_CAPS);
    EXPECT_EQ(Modes(), (std::vector<WPARAM>{0x80, 0x10}));
    EXPECT_EQ(g_skbCapsLock, 0);

    // Escape goes out only with caps lock on.
    g_wmSeen.clear();
    // Caps lock is off after the two clicks above, so this one turns it on and escape is posted
    // with the flag before the keyboard hides.
    Click(KEY_CAPS);
    Click(KEY_ESC);
    EXPECT_EQ(Keys(), (K{{58, 0x100}, {1, 0x100}}));
    EXPECT_EQ(SendMessage(skb_, MSG_SKB_GETSTATE, 1, 0), 0) << "escape hid the keyboard";
    EXPECT_EQ(Modes().back(), 0u);
}

TEST_F(SoftKeyboardTest, BordersAndGapsHitNothing) {
    // A box's edge pixels belong to no key: a hit needs x strictly between a.x and a.x + a.w, and
    // likewise for y. The first four points are the middles of the four edges, the last two lie
    // near the picture's corners.
    const SkbKeyPos& a = g_chSkb_Pos[KEY_A];
    const int h = g_chSkb_charh;
    const struct {
        int x, y;
    } points[] = {{a.x, a.y + h / 2},       {a.x + a.w, a.y + h / 2}, {a.x + a.w / 2, a.y},
                  {a.x + a.w / 2, a.y + h}, {1, 1},                   {479, 185}};
    for (const auto& p : points) ClickAt(p.x, p.y);
    EXPECT_TRUE(Keys().empty());
    ClickAt(a.x + 1, a.y + 1);
    EXPECT_EQ(Keys().size(), 1u) << "one pixel inside is the key";
}

TEST_F(SoftKeyboardTest, WithoutAnActiveWindowNothingIsSentAndEscapeClosesTheKeyboard) {
    g_vgaTopMenuWindow = nullptr;
    Click(KEY_A);
    Click(KEY_CAPS);
    // The second click turns caps lock off again, so escape is tried in its plain state.
    Click(KEY_CAPS);
    EXPECT_TRUE(Keys().empty());
    Click(KEY_ESC);
    EXPECT_EQ(Modes().back(), 0u);
    EXPECT_EQ(g_skbWindow, nullptr) << "the posted close unregistered it";
    EXPECT_NE(GetWindowHandleState(skb_), WINDOW_HANDLE_LIVE);
}

TEST_F(SoftKeyboardTest, BackspaceRepeatsUntilTheButtonIsUp) {
    // Index 39 is backspace, scancode 14. The press is sent without its release, because the
    // repeat can be seen only while the button is down; it is aimed at the target, not at the
    // keyboard.
    const SkbKeyPos& b = g_chSkb_Pos[39];
    SendMessage(skb_, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(b.x + 5, b.y + 5));
    EXPECT_EQ(GetAutoRepeatWindow(), target_);
    AutoRepeatMessage m{};
    ASSERT_EQ(GetAutoRepeatMessage(&m), 1);
    EXPECT_EQ(m.message, MSG_KEYDOWN);
    EXPECT_EQ(m.wParam, 14u);
    SendMessage(skb_, MSG_LBUTTONUP, 0, MAKELPARAM_XY(b.x + 5, b.y + 5));
    EXPECT_EQ(GetAutoRepeatWindow(), nullptr);
}

TEST_F(SoftKeyboardTest, StateItemsHoverAndTheSizeKeptOnScreen) {
    // Item 3 is caps lock, and any non-zero value is stored as 1.
    SendMessage(skb_, MSG_SKB_SETSTATE, 3, 7);
    EXPECT_EQ(g_skbCapsLock, 1);
    EXPECT_EQ(SendMessage(skb_, MSG_SKB_GETSTATE, 3, 0), 0) << "caps lock is not answered";
    SendMessage(skb_, MSG_SKB_SETSTATE, 2, 1);
    EXPECT_EQ(SendMessage(skb_, MSG_SKB_GETSTATE, 2, 0), 1);
    EXPECT_EQ(SendMessage(skb_, MSG_SKB_GETTARGET, 0, 0), reinterpret_cast<LRESULT>(target_));

    // A rectangle that sticks out is moved, never shrunk. On the 1024 x 768 screen, {900, 700,
    // 1100, 800} is 200 x 100, so its left edge becomes 1024 - 200 = 824 and its top 768 - 100 =
    // 668.
    const struct {
        Rect in, out;
    } cases[] = {{{-10, 5, 190, 105}, {0, 5, 200, 105}},
                 {{10, -4, 210, 96}, {10, 0, 210, 100}},
                 {{900, 700, 1100, 800}, {824, 668, 1024, 768}},
                 {{10, 10, 210, 110}, {10, 10, 210, 110}}};
    for (const auto& c : cases) {
        Rect out{};
        SendMessage(skb_, MSG_SIZECHANGING, reinterpret_cast<WPARAM>(&c.in), reinterpret_cast<LPARAM>(&out));
        EXPECT_TRUE(EqualRect(&out, &c.out)) << c.in.left << "," << c.in.top;
    }
    SendMessage(skb_, MSG_SKB_HIDE, 0, 0);
    // Hiding also forgets the target, so a later show needs MSG_SKB_SETTARGET again.
    EXPECT_EQ(SendMessage(skb_, MSG_SKB_GETTARGET, 0, 0), reinterpret_cast<LRESULT>(HWND_INVALID));
}

TEST_F(SoftKeyboardTest, PaintDrawsTheFaceAndTheLitCapsKey) {
    SendMessage(skb_, MSG_SKB_SETSTATE, 3, 1);
    UpdateWindow(skb_, FALSE);
    // Key boxes are relative to the keyboard while ScreenPixel reads the screen, hence the
    // window's corner added to each point.
    const Rect& rc = skb_->Rect;
    const SkbKeyPos& caps = g_chSkb_Pos[KEY_CAPS];
    EXPECT_EQ(ScreenPixel(rc.left + 2, rc.top + 2), 0x00303030u);
    EXPECT_EQ(ScreenPixel(rc.left + caps.x + 3, rc.top + caps.y + 3), 0x0000FF00u);

    // The hovered key gets an outline in light grey.
    const SkbKeyPos& a = g_chSkb_Pos[KEY_A];
    SendMessage(skb_, MSG_MOUSEMOVE, 0, MAKELPARAM_XY(a.x + 4, a.y + 4));
    UpdateWindow(skb_, FALSE);
    // The outline lies on the box's edge pixels; four pixels inside, the face shows through
    // unchanged.
    EXPECT_EQ(ScreenPixel(rc.left + a.x, rc.top + a.y), SysPixelIndex[8]);
    EXPECT_EQ(ScreenPixel(rc.left + a.x + 4, rc.top + a.y + 4), 0x00303030u);
    // Leaving the keyboard takes the outline away.
    SendMessage(skb_, MSG_MOUSEMOVEIN, 0, 0);
    UpdateWindow(skb_, FALSE);
    EXPECT_EQ(ScreenPixel(rc.left + a.x, rc.top + a.y), 0x00303030u);
}

// Says yes when asked whether the window wants the keyboard; everything else goes on to the
// recording procedure, so Modes() still works.
LRESULT WantsSkbProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_WANTSKB) return 1;
    return TestWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(SoftKeyboardTest, ThePointerEnteringTellsTheTargetTheFacesMode) {
    target_->WinProc = WantsSkbProc;
    const struct {
        int face, caps;
        WPARAM mode;
    } cases[] = {{0, 0, 0x10}, {0, 1, 0x80}, {1, 0, 0x20}, {2, 0, 0x40}};
    for (const auto& c : cases) {
        // Both items are set in each case so that nothing carries over from the one before. Caps
        // lock matters to face 0 here, giving 0x80 instead of 0x10.
        SendMessage(skb_, MSG_SKB_SETSTATE, 2, c.face);
        SendMessage(skb_, MSG_SKB_SETSTATE, 3, c.caps);
        g_wmSeen.clear();
        SendMessage(skb_, MSG_MOUSEMOVEIN, 1, 0);
        Pump();
        EXPECT_EQ(Modes(), (std::vector<WPARAM>{c.mode})) << c.face << "/" << c.caps;
    }
    target_->WinProc = TestWindowProc;
    g_wmSeen.clear();
    SendMessage(skb_, MSG_MOUSEMOVEIN, 1, 0);
    Pump();
    EXPECT_TRUE(Modes().empty()) << "a target that wants no keyboard is told nothing";
}

// Runs without the window fixture, so there is no keyboard to notify. The code 0x7 is not one of
// the modes and falls back to 1, as 0x10 gives.
TEST(InputModes, SetInputModeWithoutHelpersOnlyKeepsTheMode) {
    const struct {
        int code, mode;
    } cases[] = {{0x20, 0}, {0x10, 1}, {0x80, 2}, {0x100, 3}, {0x40, 4}, {0x7, 1}};
    for (const auto& c : cases) {
        SetInputMode(c.code);
        EXPECT_EQ(GetInputMode(), c.mode) << c.code;
    }
    // The last case left the mode at 1, so the 0 below shows that hiding the helpers resets it.
    HideInputHelpersEx();
    EXPECT_EQ(GetInputMode(), 0);
}

}  // namespace
