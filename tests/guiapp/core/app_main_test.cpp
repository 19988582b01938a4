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

// Closes the running program and gives its result; -1 when it did not end.
// Closing is asked again until the program ends: a close that comes before
// the window exists has nobody to hear it.
int CloseAndWait(std::future<int>& run) {
    for (int i = 0; i < 500; ++i) {
        if (run.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready) return run.get();
        if (HostWindowRunning()) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    return -1;
}

TEST(AppMain, ClosingTheHostWindowStopsEverythingAndReturnsZero) {
    StopScreenHarness();  // a screen test of this program may have started it
    OutputCapture quiet;
    std::future<int> run = std::async(std::launch::async, AppMain);
    const int result = CloseAndWait(run);
    quiet.Take();
    EXPECT_EQ(result, 0) << quiet.Err();
    EXPECT_NE(quiet.Out().find("End of InitGUI!!"), std::string::npos);
    EXPECT_FALSE(HostWindowRunning());
}

// A program may run the interface again after a close (the soak restarts it
// in another language): the second run waits for a close of its own instead
// of ending on the first one's.
TEST(AppMain, ASecondRunWaitsForItsOwnClose) {
    StopScreenHarness();
    OutputCapture quiet;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const uint64_t framesBefore = g_hostFramesShown.load();
        std::future<int> run = std::async(std::launch::async, AppMain);
        // Running once its first frame is on the window, and still running
        // a while after.
        while (g_hostFramesShown.load() == framesBefore &&
               run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        }
        EXPECT_EQ(run.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
        EXPECT_EQ(CloseAndWait(run), 0);
    }
}

}  // namespace
