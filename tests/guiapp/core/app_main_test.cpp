// The program's entry as a user runs it: the window system starts, the
// desktop shows, and closing the host window ends the program with 0 while
// the desktop, timer and event threads run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "capture.h"
#include "graphics/host_window.h"
#include "gui_app.h"
#include "screen_harness.h"

namespace {

TEST(AppMain, ClosingTheHostWindowStopsEverythingAndReturnsZero) {
    StopScreenHarness();  // a screen test of this program may have started it
    OutputCapture quiet;
    std::future<int> run = std::async(std::launch::async, AppMain);
    // Closing is asked again until the program ends: a close that comes
    // before the window exists has nobody to hear it.
    int result = -1;
    for (int i = 0; i < 500; ++i) {
        if (run.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready) {
            result = run.get();
            break;
        }
        if (HostWindowRunning()) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    quiet.Take();
    EXPECT_EQ(result, 0) << quiet.Err();
    EXPECT_NE(quiet.Out().find("End of InitGUI!!"), std::string::npos);
    EXPECT_FALSE(HostWindowRunning());
}

}  // namespace
