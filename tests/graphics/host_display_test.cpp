// Which video drivers the host window is offered, and how long a display
// that does not answer is waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "capture.h"
#include "graphics/host_display.h"

namespace {

// Only drivers that show the frame somewhere a user sees it; SDL's
// offscreen driver (the one it fell back to where no display answered,
// drawing into memory nobody sees) never.
TEST(HostDisplayDrivers, OnlyThoseThatShowAFrameAreOffered) {
    const std::vector<std::string> sdl = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
    struct Case {
        std::vector<std::string> available;
        bool wayland;
        const char* offered;
    } cases[] = {
        {sdl, false, "x11,KMSDRM"},
        {sdl, true, "x11,wayland,KMSDRM"},
        {{"wayland", "x11"}, true, "wayland,x11"},  // SDL's order is kept
        {{"offscreen", "dummy", "evdev"}, true, ""},
        {{}, true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HostShowingDrivers(c.available, c.wayland), c.offered) << c.offered;
}

// SDL_VIDEODRIVER names one driver or a list of them, each taken as SDL
// takes it, without its case: a start asks for a driver SDL lacks only when
// it has none of them (and then fails at once instead of waiting for a
// display).
TEST(HostDisplayDrivers, AWantedDriverIsOneSDLHasOrNone) {
    const std::vector<std::string> sdl = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
    struct Case {
        const char* wanted;
        bool has;
    } cases[] = {
        {"x11", true},        {"X11", true},           {"kmsdrm", true},         {"dummy", true},
        {"nonsense", false},  {"x1", false},           {"x111", false},          {"x11 ", false},
        {"nonsense,dummy", true}, {",x11", true},      {"nonsense,,other", false}, {",", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HostHasVideoDriver(c.wanted, sdl), c.has) << c.wanted;
    EXPECT_FALSE(HostHasVideoDriver("x11", {}));
}

TEST(HostDisplayDrivers, TheWaitIsTheSecondsGivenOrTenWithALineForNonsense) {
    using std::chrono::milliseconds;
    struct Case {
        const char* value;
        milliseconds wait;
        bool line;
    } cases[] = {
        {nullptr, milliseconds(10000), false}, {"", milliseconds(10000), false},
        {"0", milliseconds(0), false},         {"2.5", milliseconds(2500), false},
        {"3600", milliseconds(3600000), false}, {"3601", milliseconds(10000), true},
        {"-1", milliseconds(10000), true},     {"ten", milliseconds(10000), true},
        {"5s", milliseconds(10000), true},     {"nan", milliseconds(10000), true},
        {"1e999", milliseconds(10000), true},
    };
    for (const Case& c : cases) {
        OutputCapture lines;
        EXPECT_EQ(HostDisplayWaitLimit(c.value).count(), c.wait.count()) << (c.value ? c.value : "unset");
        lines.Take();
        EXPECT_EQ(lines.Err().find("SVTGUI_DISPLAY_WAIT") != std::string::npos, c.line)
            << (c.value ? c.value : "unset") << ": " << lines.Err();
    }
}

}  // namespace
