// The host window's display: it is shown on a screen or the start says why
// not. These tests start X servers of their own (and run without
// xvfb-run, with SDL_VIDEODRIVER unset unless a case sets it): a display
// nobody serves, one that drops the first connection and then comes up,
// and the headless driver a test asks for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <future>
#include <string>

#include "capture.h"
#include "graphics/host_window.h"
#include "wait_until.h"
#include "x_display.h"

namespace {

// The environment the program reads, set for one case and put back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class HostDisplay : public ::testing::Test {
protected:
    void SetUp() override { g_hostCloseHook = [] {}; }
    void TearDown() override { HostWindowStop(); }
    const std::string display_ = UnusedXDisplay();
    ScopedEnv displayEnv_{"DISPLAY", display_.c_str()};
    ScopedEnv noDriver_{"SDL_VIDEODRIVER", nullptr};
};

// Nothing serves the display: the start waits the time it is given, says
// so in a line that names the display and how to run without one, fails,
// and leaves no thread and no SDL running (before, SDL's offscreen driver
// took the window and the start succeeded with no window anywhere).
TEST_F(HostDisplay, NoDisplayIsWaitedForThenNamedAndTheStartFails) {
    ScopedEnv wait("SVTGUI_DISPLAY_WAIT", "0.3");
    OutputCapture lines;
    EXPECT_EQ(HostWindowStart("SvtGUI", 1024, 768), -1);
    lines.Take();
    EXPECT_FALSE(HostWindowRunning());
    EXPECT_EQ(SDL_WasInit(0), 0u);
    EXPECT_NE(lines.Err().find("the display " + display_ + " does not answer; waiting up to 0.3 s"), std::string::npos)
        << lines.Err();
    EXPECT_NE(lines.Err().find("no display at " + display_ + ": the window cannot be shown"), std::string::npos)
        << lines.Err();
    EXPECT_NE(lines.Err().find("xvfb-run ./run.sh"), std::string::npos) << lines.Err();
    EXPECT_EQ(lines.Out().find("Couldn't create window"), std::string::npos) << "one line says why";
}

// With no wait allowed the start fails at once with the same line, and
// without one.
TEST_F(HostDisplay, NoWaitAllowedFailsAtOnce) {
    ScopedEnv wait("SVTGUI_DISPLAY_WAIT", "0");
    OutputCapture lines;
    EXPECT_EQ(HostWindowStart("SvtGUI", 1024, 768), -1);
    EXPECT_EQ(lines.Err().find("waiting"), std::string::npos) << lines.Err();
    EXPECT_NE(lines.Err().find("no display at " + display_), std::string::npos) << lines.Err();
}

// The display drops the first connection, as an X server resetting after
// its last client drops one made meanwhile, and then its server comes up
// while the start waits: the window shows there (before, the start took
// the offscreen driver at the first refusal).
TEST_F(HostDisplay, ADisplayThatDropsAConnectionAndComesUpDuringTheWaitShowsTheWindow) {
    ScopedEnv wait("SVTGUI_DISPLAY_WAIT", "60");
    DroppingListener listener(display_);
    ASSERT_TRUE(listener.Listening());
    pid_t server = -1;
    auto serve = std::async(std::launch::async, [&] {
        const bool dropped = listener.DropFirstConnection();
        if (dropped) server = StartXServer(display_);
        return dropped;
    });
    OutputCapture lines;
    const int started = HostWindowStart("SvtGUI", 1024, 768);
    lines.Take();
    const bool dropped = serve.get();
    EXPECT_TRUE(dropped) << "the start never connected to the display";
    EXPECT_EQ(started, 0) << lines.Err();
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_TRUE(WaitUntil([&] { return XWindowViewable(display_, "SvtGUI"); }));
    EXPECT_NE(lines.Err().find("the display " + display_ + " does not answer"), std::string::npos) << lines.Err();
    HostWindowStop();
    StopXServer(server);
}

// SDL_VIDEODRIVER names the driver: the tests' headless "dummy" runs with
// no display, at once and without a line.
TEST_F(HostDisplay, TheDriverSDLVideoDriverNamesIsTakenWithoutADisplay) {
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    OutputCapture lines;
    EXPECT_EQ(HostWindowStart("SvtGUI", 1024, 768), 0);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    lines.Take();
    EXPECT_EQ(lines.Err(), "");
}

}  // namespace
