// The program stopped with screens left open, as a user leaves them (AppMain,
// keys and clicks entering at the host window, the host window closed at the
// end): the stop destroys them as a close does, so that what they own (the
// PTZ menu's state) is freed with them and nothing leaks.
#include <SDL.h>
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "ptz_control.h"
#include "ptz_menu.h"

// LeakSanitizer's check on demand; absent (null) where it is not linked.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

TEST_F(LiveViewProgramTest, TheStopDestroysThePtzScreensLeftOpenOnTheSecondOutput) {
    PushHostKey(SDL_SCANCODE_F9);
    ASSERT_TRUE(AnswerSwitchQuestion()) << "F9 did not move the interface to the second output";
    PushHostKey(SDL_SCANCODE_F4);
    ASSERT_TRUE(WaitFor([] { return GetPtzCtrlWindow() != HWND_INVALID; })) << "no PTZ panel";
    const HWND preset = GetDlgItem(GetPtzCtrlWindow(), IDC_PTZ_PRESET);
    ASSERT_TRUE(preset && preset != HWND_INVALID);
    Rect rc{};
    GetWindowRect(preset, &rc);
    int x = (rc.right - rc.left) / 2, y = (rc.bottom - rc.top) / 2;
    WindowToScreen(preset, &x, &y);
    PushHostClick(x, y, SDL_BUTTON_LEFT);
    ASSERT_TRUE(WaitFor([] { return GetPtzMenuWindow() != HWND_INVALID; })) << "no PTZ menu";
    ASSERT_NE(PtzMenuStateOf(GetPtzMenuWindow()), nullptr);

    program_.reset();  // the host window closed with both screens up
    if (__lsan_do_recoverable_leak_check) EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "a screen's state leaked";
}

}  // namespace
