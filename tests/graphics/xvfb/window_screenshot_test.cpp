// The real host window on an X server (run under xvfb-run with
// SDL_VIDEODRIVER=x11): after the graphics layer has started and the frame
// buffer holds a known picture, a screenshot of the window taken by the X
// server's own tools (xwd) must show that picture, pixel for pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "capture.h"
#include "config.h"
#include "frame_dump.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "graphics/pixel_access.h"
#include "temp_dir.h"
#include "wait_until.h"
#include "x_display.h"
#include "x_pointer.h"
#include "xwd_image.h"

namespace {

using xwd::Screenshot;
using xwd::XwdImage;

// Colour bars over the top half, a gradient over the bottom half, and a
// marker box in each corner, so that an offset, a flip, a swapped channel or
// a stale region all show.
uint32_t Picture(int x, int y) {
    static const uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                     0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    if (x < 16 && y < 16) return 0xFF8000;
    if (x >= 1008 && y >= 752) return 0x0080FF;
    if (y < 384) return bars[x / 128];
    return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF));
}

int Mismatches(const XwdImage& shot, int* firstX, int* firstY) {
    int bad = 0;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            if (shot.rgb[static_cast<size_t>(y) * shot.width + x] == Picture(x, y)) continue;
            if (bad++ == 0) {
                *firstX = x;
                *firstY = y;
            }
        }
    }
    return bad;
}

TEST(HostWindowOnX, AScreenshotOfTheWindowShowsTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    ASSERT_EQ(LocateEtcFiles(), 1);
    g_hostCloseHook = [] {};
    {
        OutputCapture quiet;
        ASSERT_EQ(InitGAL(), 0);
    }
    Surface* screen = g_screenSurface;
    ASSERT_EQ(screen->w, 1024);
    ASSERT_EQ(screen->h, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const uint32_t c = Picture(x, y);
            gal::WriteSurfacePixel(screen, x, y, MapRGBToPixel(screen->format, c >> 16, c >> 8, c));
        }
    UpdateSurfaceRect(screen, 0, 0, 0, 0);
    HostFlush();

    TempDir dir;
    XwdImage shot;
    int bad = -1, x = 0, y = 0;
    // The X server draws what the window thread sent in its own time: give
    // it a moment before taking the picture as final.
    for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!Screenshot(dir.File("shot.xwd"), &shot)) continue;
        if (shot.width < 1024 || shot.height < 768) continue;
        bad = Mismatches(shot, &x, &y);
    }
    ASSERT_GE(shot.width, 1024) << "no screenshot of the window";
    ASSERT_GE(shot.height, 768);
    // What the window showed and what the frame held, for a look at a
    // failure: in SVT_FRAME_DIR when set, else the temporary folder.
    if (bad != 0) {
        const char* out = std::getenv("SVT_FRAME_DIR");
        const std::string base = out ? out : std::filesystem::temp_directory_path().string();
        WriteRgbImage(shot.rgb, shot.width, shot.height, base + "/xvfb_window.png");
        WriteSurfaceImage(screen, base + "/xvfb_frame.png");
        std::printf("screenshot and frame written to %s/xvfb_{window,frame}.png\n", base.c_str());
    }
    EXPECT_EQ(bad, 0) << "first difference at " << x << "," << y << ": window 0x" << std::hex
                      << shot.rgb[static_cast<size_t>(y) * shot.width + x] << ", frame 0x"
                      << Picture(x, y);
    QuitVideo();
    EXPECT_FALSE(HostWindowRunning());
}

// The pointer moved on an X screen larger than the window (this test's
// server is 1280 x 1024) arrives at the same place in the window: the
// window sits at the screen's origin, so screen and window points agree.
TEST(HostWindowOnX, APointerMovedOnTheScreenArrivesWhereItIs) {
    ASSERT_EQ(LocateEtcFiles(), 1);
    g_hostCloseHook = [] {};
    {
        OutputCapture quiet;
        ASSERT_EQ(InitGAL(), 0);
    }
    ASSERT_GT(XScreenWidthForTest(), 1024) << "run on a screen wider than the window";
    struct Case {
        int x, y;
    } cases[] = {{800, 300}, {100, 700}, {1000, 20}, {512, 384}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WarpXPointerForTest(c.x, c.y));
        int x = -1, y = -1;
        for (int i = 0; i < 200; ++i) {
            GetHostPointerPos(&x, &y);
            if (x == c.x && y == c.y) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(x, c.x) << c.x << "," << c.y;
        EXPECT_EQ(y, c.y) << c.x << "," << c.y;
    }
    QuitVideo();
}

// On a display without a window manager (a recorder's own output) the
// window takes the keyboard's focus when it is shown; when another
// client's window that took the focus closes, the focus goes to no window
// and no key would reach the program, so a press in the window takes the
// focus back, and the keys typed next arrive. All through the X server's
// own input.
TEST(HostWindowOnX, TheWindowTakesTheKeysWhenShownAndAgainOnAPress) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display) << "run under xvfb-run";
    ASSERT_EQ(LocateEtcFiles(), 1);
    g_hostCloseHook = [] {};
    {
        OutputCapture quiet;
        ASSERT_EQ(InitGAL(), 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return XFocusOnWindow(display, "SvtGUI"); })) << "no focus when shown";
    ASSERT_TRUE(XFocusTakenAndDropped(display));
    ASSERT_TRUE(XFocusOnNone(display));
    ASSERT_TRUE(XClick(display, 300, 200)) << "no XTEST on the server";
    EXPECT_TRUE(WaitUntil([&] { return XFocusOnWindow(display, "SvtGUI"); })) << "no focus after a press";
    ClearHostInputQueues();
    ASSERT_TRUE(XTypeKey(display, "a"));
    bool arrived = false;
    EXPECT_TRUE(WaitUntil([&] {
        HostKeyRecord key{};
        bool more = false;
        while (TakeHostKeyRecord(&key, &more))
            if ((key.scan >> 16 & 0xFF) == 0x1E && key.pressed) arrived = true;
        return arrived;
    })) << "the key typed after the press did not reach the window";
    QuitVideo();
}

}  // namespace
