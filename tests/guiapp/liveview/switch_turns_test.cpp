// The output switch a Yes asks for is carried out a moment later by the
// refresh step on the timer thread; the keys typed after the Yes wait for it
// and reach the interface on the output it went to, as keys a second apart
// do. The program runs as a user runs it, the keys entering at the host
// window. The refresh step is held where it is about to switch until the
// keys after the Yes have either been routed or wait at the desktop behind
// the switch, so the order a quick hand makes on a loaded machine is played
// every time. From the live view and from playback, on either output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

#include "gui_state.h"
#include "main_menu.h"
#include "program_fixture.h"
#include "program_screens.h"
#include "window/message_queue.h"
#include "window/window_internal.h"
#include "window/window_use_seam.h"

namespace {

using namespace program_screens;

// The window system's scancodes of the keys looked at.
constexpr int kEnter = 28, kMenuKey = 127, kLeftShift = 42;

// Where the desktop routed each Enter, menu key (F1) and Left Shift: the
// output current then and the window (its key hook, which hands every key
// on to the hook before it).
struct RoutedKey {
    int scancode;
    int output;
    HWND target;
};

class RoutedKeys {
public:
    RoutedKeys() {
        std::lock_guard lock(g_lock);
        g_keys.clear();
        g_kept = RegisterKeyMsgHook(__gui_hwnd_desktop, See);
    }
    ~RoutedKeys() { RegisterKeyMsgHook(__gui_hwnd_desktop, g_kept.load()); }
    RoutedKeys(const RoutedKeys&) = delete;
    RoutedKeys& operator=(const RoutedKeys&) = delete;
    static std::vector<RoutedKey> Of(int scancode) {
        std::lock_guard lock(g_lock);
        std::vector<RoutedKey> out;
        for (const RoutedKey& k : g_keys)
            if (k.scancode == scancode) out.push_back(k);
        return out;
    }

private:
    static int See(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
        const int scancode = static_cast<int>(wParam);
        if (message == MSG_KEYDOWN && (scancode == kEnter || scancode == kMenuKey || scancode == kLeftShift)) {
            std::lock_guard lock(g_lock);
            g_keys.push_back({scancode, GetCurDispDev(), target});
        }
        const MSGHOOK kept = g_kept.load();
        return kept ? kept(hookWindow, target, message, wParam, lParam) : 0;
    }
    static inline std::mutex g_lock;
    static inline std::vector<RoutedKey> g_keys;
    static inline std::atomic<MSGHOOK> g_kept{nullptr};
};

// The refresh step held just before it switches, until the keys after the
// Yes have gone as far as they go without the switch: waiting at the
// desktop behind the switch they owe, or all routed (the Left Shift that
// ends every burst among them) and handled.
class SwitchStepHeld {
public:
    SwitchStepHeld() {
        g_overdue = false;
        g_refreshSwitchHook = Hold;
    }
    ~SwitchStepHeld() { g_refreshSwitchHook = nullptr; }
    SwitchStepHeld(const SwitchStepHeld&) = delete;
    SwitchStepHeld& operator=(const SwitchStepHeld&) = delete;
    static bool Overdue() { return g_overdue; }

private:
    static void Hold() {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        auto gone = [] {
            const bool waitsBehindSwitch = InputActionOwed(InputAction::OutputSwitch) && DesktopHeldInput() > 0;
            const bool allRouted =
                !RoutedKeys::Of(kLeftShift).empty() && DesktopHeldInput() == 0 && !DesktopInputOwed();
            return waitsBehindSwitch || allRouted;
        };
        while (!gone()) {
            if (std::chrono::steady_clock::now() > deadline) {
                g_overdue = true;
                return;
            }
            std::this_thread::sleep_for(milliseconds(1));
        }
    }
    static inline std::atomic<bool> g_overdue{false};
};

struct Start {
    const char* name;
    bool main;
    bool playback;
};
constexpr Start kStarts[] = {
    {"live view, main output", true, false},
    {"live view, second output", false, false},
    {"playback, main output", true, true},
    {"playback, second output", false, true},
};

class SwitchTurnsTest : public LiveViewProgramTest {
protected:
    static int Other(int output) { return output == GetMainDispDev() ? GetCvbsDispDev() : GetMainDispDev(); }
    static bool Playing(int output) { return GetScreenModeEx(output) == SCREEN_MODE_PLAYBACK; }
    // F9 and Enter on its question, unhurried, until output is current.
    static bool ToOutput(int output) {
        for (int tries = 0; tries < 2 && GetCurDispDev() != output; ++tries) {
            PushHostKey(SDL_SCANCODE_F9);
            if (!AnswerSwitchQuestion()) return false;
        }
        return GetCurDispDev() == output && ProgramIdle();
    }
    // The live view on the main output, no box, no playback: Esc closes what
    // is open, and leaves playback where it goes on.
    static bool Home() {
        for (int tries = 0; tries < 4 && !OpenMessageBoxes().empty(); ++tries) {
            PushHostKey(SDL_SCANCODE_ESCAPE);
            SettleProgramInput();
        }
        for (int output : {GetMainDispDev(), GetCvbsDispDev()}) {
            if (!Playing(output)) continue;
            if (!ToOutput(output)) return false;
            PushHostKey(SDL_SCANCODE_ESCAPE);
            if (!WaitFor([output] { return !Playing(output); }, kLimit)) return false;
        }
        return ToOutput(GetMainDispDev()) && OpenMessageBoxes().empty();
    }
    // The start's output current, in playback there when it says so (its
    // question is then a box that does not block, not a modal one).
    static bool Begin(const Start& start) {
        if (!Home() || !ToOutput(start.main ? GetMainDispDev() : GetCvbsDispDev())) return false;
        if (!start.playback) return true;
        PushHostKey(SDL_SCANCODE_F2);
        return WaitFor([] { return Playing(GetCurDispDev()) && GetActiveWindow() != GetPreviewWindow(); }, kLimit) &&
               ProgramIdle();
    }
    // The keys at once, then Left Shift (a key nothing acts on), while the
    // refresh step waits for them as said above; true once the program has
    // handled everything. (The harness's own marker would hook in above the
    // key log: the Shift is the burst's marker.)
    static bool Burst(std::initializer_list<SDL_Scancode> keys) {
        const SwitchStepHeld held;
        for (SDL_Scancode key : keys) PushHostKey(key);
        PushHostKey(SDL_SCANCODE_LSHIFT);
        const bool settled = WaitFor([] { return !RoutedKeys::Of(kLeftShift).empty(); }, kLimit) && ProgramIdle();
        EXPECT_FALSE(SwitchStepHeld::Overdue());
        return settled;
    }
    // On `output` with its live view taking the keys, no box open; playback
    // going on on `played` (0: none).
    static void ExpectEndedOn(int output, int played) {
        EXPECT_EQ(GetCurDispDev(), output);
        EXPECT_TRUE(OpenMessageBoxes().empty());
        for (int o : {GetMainDispDev(), GetCvbsDispDev()}) EXPECT_EQ(Playing(o), o == played) << "output " << o;
        if (!Playing(output)) EXPECT_EQ(GetActiveWindow(), GetPreviewWindow());
    }
};

// F9 Enter F9 Enter before the program has handled the first: the second
// F9 asks on the output the first Yes moved the interface to, and the
// second Yes brings it back, as with the keys a second apart. The second F9
// reached the live view on the output being left, whose question the
// switch then passed by: the interface ended on the other output with no
// box (or, from playback, with the second question left over the bar out
// of sight).
TEST_F(SwitchTurnsTest, TwoQuickYesesGoThereAndBack) {
    for (const Start& start : kStarts) {
        SCOPED_TRACE(start.name);
        ASSERT_TRUE(Begin(start));
        const int first = GetCurDispDev(), other = Other(first);
        const RoutedKeys routed;
        ASSERT_TRUE(Burst({SDL_SCANCODE_F9, SDL_SCANCODE_RETURN, SDL_SCANCODE_F9, SDL_SCANCODE_RETURN}));
        const std::vector<RoutedKey> enters = RoutedKeys::Of(kEnter);
        ASSERT_EQ(enters.size(), 2u);
        EXPECT_EQ(enters[0].output, first);
        EXPECT_EQ(enters[1].output, other) << "the second question was up on the output being left";
        ExpectEndedOn(first, start.playback ? first : 0);
    }
}

// F9 Enter F9: the second question comes up on the output switched to. It
// came up on the output being left, where the switch the first Yes asked
// for was then refused.
TEST_F(SwitchTurnsTest, AQuestionAskedRightAfterAYesComesUpOnTheOtherOutput) {
    for (const Start& start : kStarts) {
        SCOPED_TRACE(start.name);
        ASSERT_TRUE(Begin(start));
        const int first = GetCurDispDev(), other = Other(first);
        const RoutedKeys routed;
        ASSERT_TRUE(Burst({SDL_SCANCODE_F9, SDL_SCANCODE_RETURN, SDL_SCANCODE_F9}));
        EXPECT_EQ(GetCurDispDev(), other);
        const std::vector<RoutedKey> shift = RoutedKeys::Of(kLeftShift);
        ASSERT_EQ(shift.size(), 1u);
        EXPECT_EQ(shift[0].output, other);
        EXPECT_TRUE(IsBox(shift[0].target) && BoxText(shift[0].target) == Caption("preview", "output_switch"))
            << "the question is not what has the keys on the other output";
        PushHostKey(SDL_SCANCODE_ESCAPE);  // No
        ASSERT_TRUE(WaitFor([] { return OpenMessageBoxes().empty(); }, kLimit) && ProgramIdle());
        ExpectEndedOn(other, start.playback ? first : 0);
    }
}

// F9 Enter F1: the menu key reaches the live view on the output switched
// to, which opens the main menu there on the main output and nothing on the
// second. It reached the live view on the output being left (the main menu
// opened there from the main output, and the switch that came while it was
// open was refused).
TEST_F(SwitchTurnsTest, TheMenuKeyRightAfterAYesWorksOnTheOtherOutput) {
    for (const Start& start : kStarts) {
        SCOPED_TRACE(start.name);
        ASSERT_TRUE(Begin(start));
        const int first = GetCurDispDev(), other = Other(first);
        const RoutedKeys routed;
        ASSERT_TRUE(Burst({SDL_SCANCODE_F9, SDL_SCANCODE_RETURN, SDL_SCANCODE_F1}));
        const std::vector<RoutedKey> menuKeys = RoutedKeys::Of(kMenuKey);
        ASSERT_EQ(menuKeys.size(), 1u);
        EXPECT_EQ(menuKeys[0].output, other) << "the menu key was routed on the output being left";
        EXPECT_EQ(menuKeys[0].target, GetPreviewWindow());
        EXPECT_EQ(GetCurDispDev(), other);
        const bool menu = GetMainMenuWindow() != HWND_INVALID;
        EXPECT_EQ(menu, other == GetMainDispDev()) << "the main menu opens on the main output only";
        if (menu) {
            PushHostKey(SDL_SCANCODE_ESCAPE);
            ASSERT_TRUE(WaitFor([] { return GetMainMenuWindow() == HWND_INVALID; }, kLimit));
            ASSERT_TRUE(ProgramIdle());
        }
        ExpectEndedOn(other, start.playback ? first : 0);
    }
}

}  // namespace
