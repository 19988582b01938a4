// The live view meeting input made faster than it opens and closes what the
// input asks for: a right press opens its menu before the keys after it are
// routed, so they work the menu; a right click after a burst that opened
// and closed the main menu opens the live view's own menu; keys after the
// key that leaves playback reach the live view. The live view is held busy
// while the whole burst is made, then gets to it.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "gui_state.h"
#include "live_layout_state.h"
#include "live_view_fixture.h"
#include "playback_state.h"
#include "preview_keys.h"
#include "shared_screen_state.h"
#include "window/window_internal.h"

namespace {

constexpr int kEsc = 1;

// The windows the desktop routed Esc's presses to, while it lives (its key
// hook, which hands every key on to the hook before it).
class EscTargets {
public:
    EscTargets() {
        g_targets = {};
        g_kept = RegisterKeyMsgHook(__gui_hwnd_desktop, See);
    }
    ~EscTargets() { RegisterKeyMsgHook(__gui_hwnd_desktop, g_kept.load()); }
    EscTargets(const EscTargets&) = delete;
    EscTargets& operator=(const EscTargets&) = delete;
    std::vector<HWND> Take() {
        std::lock_guard lock(g_lock);
        return std::exchange(g_targets, {});
    }

private:
    static int See(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
        if (message == MSG_KEYDOWN && wParam == static_cast<WPARAM>(kEsc)) {
            std::lock_guard lock(g_lock);
            g_targets.push_back(target);
        }
        const MSGHOOK kept = g_kept.load();
        return kept ? kept(hookWindow, target, message, wParam, lParam) : 0;
    }
    static inline std::mutex g_lock;
    static inline std::vector<HWND> g_targets;
    static inline std::atomic<MSGHOOK> g_kept{nullptr};
};

class LiveInputTurnsTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        if (IsMenuPopup()) SendMessage(__gui_hwnd_desktop, MSG_MENU_ENDTRACK, 0, 1);
        const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        if (bar != HWND_INVALID && bar) SendMessage(bar, MSG_CLOSE, 0, 0);
        SetScreenMode(SCREEN_MODE_LIVE);
        Pump();
        LiveViewTest::TearDown();
    }
    // The live view's own menu is up (not a screen over the live view).
    bool LiveMenuUp() const {
        return IsMenuPopup() && g_trackedPopupMenu->owner == View() && CountOpenModalDialogs(nullptr) == 0;
    }
};

// A right press opens the menu; Esc made right after it closes the menu,
// and the layout key after that reaches the live view.
TEST_F(LiveInputTurnsTest, KeysAfterARightPressWorkTheMenuItOpened) {
    const int layout = GetPreviewLayout();
    WhileScreenBusy([&] {
        RightClick(300, 200);
        PressKey(kEsc);
        PressKey(PANEL_KEY_MULTI);
    });
    EXPECT_FALSE(IsMenuPopup()) << "Esc did not reach the menu";
    EXPECT_NE(GetPreviewLayout(), layout) << "the layout key did not reach the live view";
}

// The menu key, Esc and a right click made before the live view has handled
// the first: the main menu opens and closes, and the right click opens the
// live view's menu, not the main menu's item under the pointer.
TEST_F(LiveInputTurnsTest, ARightClickAfterABurstOpensTheLiveViewsMenu) {
    EscTargets seen;
    WhileScreenBusy([&] {
        PressKey(PANEL_KEY_MENU);
        PressKey(kEsc);
        RightClick(300, 200);
    });
    const std::vector<HWND> targets = seen.Take();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_NE(targets[0], View()) << "the Esc reached the live view, not the main menu the menu key opened";
    EXPECT_EQ(GetMainMenuWindow(), HWND_INVALID) << "the main menu is still open";
    EXPECT_TRUE(LiveMenuUp()) << "the right click did not open the live view's menu";
    EXPECT_EQ(GetActiveWindow(), View());
}

// Playback from the play key; Esc leaves it and the layout key made at once
// reaches the live view it went back to.
TEST_F(LiveInputTurnsTest, KeysAfterTheKeyThatLeavesPlaybackReachTheLiveView) {
    PressKey(PANEL_KEY_PLAY);
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    ASSERT_NE(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
    const int layout = GetPreviewLayout();
    WhileScreenBusy([&] {
        PressKey(kEsc);
        PressKey(PANEL_KEY_MULTI);
    });
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE) << "Esc did not leave playback";
    EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
    EXPECT_NE(GetPreviewLayout(), layout) << "the layout key did not reach the live view";
    EXPECT_EQ(GetActiveWindow(), View());
}

// A key pressed twice that opens a screen from the live view, and Esc, all
// before the live view has handled the first: the second press reaches the
// screen the first opened (which has no use for it), so one Esc closes the
// one screen, and the live view has the keys again.
TEST_F(LiveInputTurnsTest, AKeyPressedTwiceOpensItsScreenOnce) {
    const struct {
        const char* name;
        int key;
    } cases[] = {{"Menu", PANEL_KEY_MENU}, {"Record", PANEL_KEY_RECORD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EscTargets seen;
        WhileScreenBusy([&] {
            PressKey(c.key);
            PressKey(c.key);
            PressKey(kEsc);
        });
        const std::vector<HWND> targets = seen.Take();
        ASSERT_EQ(targets.size(), 1u);
        EXPECT_NE(targets[0], View()) << "the Esc reached the live view, not the screen the key opened";
        EXPECT_EQ(CountOpenModalDialogs(nullptr), 0) << "a second screen is left open";
        EXPECT_EQ(GetActiveWindow(), View());
    }
}

}  // namespace
