// The host window closed while the program's start is still under way, as a
// user closes it (the window's close entering at the host window): the
// program ends by itself with status 0, as after a close in its run, and
// nothing more opens (AppMain, the start held where the close comes).
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "app_startup.h"
#include "graphics/host_window.h"
#include "gui_app.h"
#include "program_run.h"
#include "window.h"

namespace {

std::atomic<bool> s_closeSeen{false};
void (*s_programCloseHook)() = nullptr;

void CloseSeen() {
    s_programCloseHook();
    s_closeSeen.store(true);
}

// On the program's thread, in the middle of its start: the user closes the
// window, and the start goes on once the program has taken the close. The
// program's own hook is in place from before its start; the test's wraps it
// for this one close (set before the close is pushed, which the host
// thread takes after it).
void CloseTheWindowAndGoOn() {
    s_closeSeen.store(false);
    s_programCloseHook = g_hostCloseHook;
    g_hostCloseHook = CloseSeen;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    const bool seen = WaitFor([] { return s_closeSeen.load(); });
    g_hostCloseHook = s_programCloseHook;
    EXPECT_TRUE(seen) << "the close never reached the program";
}

int StartupAfterAClose() {
    CloseTheWindowAndGoOn();
    return AppStartup();
}

HWND LiveViewMadeThenAClose(MainWindowCreateInfo* info) {
    const HWND preview = CreateMainWindow(info);
    CloseTheWindowAndGoOn();
    return preview;
}

// Closed after the window system's start, before the application's (and
// so before the live view and its loop exist): before, the close was lost
// ("DESKTOP: no main loop to quit"), the language page came up over the
// live view and the program ran on. Closed once the live view is made, just
// before its loop runs: the loop ends at once.
TEST(ProgramStartClose, TheWindowClosedWhileTheProgramStartsEndsItWithStatusZero) {
    struct Moment {
        const char* what;
        int (*startup)();
        HWND (*createMainWindow)(MainWindowCreateInfo*);
    } moments[] = {
        {"before the application's start", StartupAfterAClose, nullptr},
        {"before the live view's loop", nullptr, LiveViewMadeThenAClose},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        ProgramSession program;
        if (m.startup) g_appEntryOps.startup = m.startup;
        if (m.createMainWindow) g_appEntryOps.createMainWindow = m.createMainWindow;
        program.Start();
        const std::optional<int> status = program.EndsBy(kProgramWait);
        ASSERT_TRUE(status.has_value()) << "the program runs on after the close";
        EXPECT_EQ(*status, 0);
        EXPECT_FALSE(HostWindowRunning());
    }
}

}  // namespace
