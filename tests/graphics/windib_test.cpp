// The host-window driver under SDL's dummy video driver: the graphics
// layer's start on it, what the window shows, the host depths, the input it
// records, closing the window and a failed window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "capture.h"
#include "config.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "graphics/pixel_access.h"
#include "wait_until.h"

namespace {

// Runs the host-window driver itself and compares what is drawn with what the window shows. A test
// starts the layer, draws into g_screenSurface, pushes rectangles and reads the window back
// through Shown, which flushes first because the window copies at its own pace. Input takes the
// opposite way: an SDL event is pushed, HostWaitEither waits for the mouse or key signal, and the
// recorded state is read after that. The events must outlive the window, so the layer is stopped
// before they are closed.
std::atomic<bool> g_closed{false};

class Windib : public ::testing::Test {
protected:
    // The last argument of setenv keeps a video driver that the environment already names, so the
    // tests can also be run on another one.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(LocateEtcFiles(), 1);
        g_hostCloseHook = [] { g_closed.store(true); };
        // What the input engine's start does: the two events, unsignalled.
        mouse_ = HostCreateEvent("MOUSE");
        key_ = HostCreateEvent("kbd");
        // The events are published before a test starts the window, so input that arrives right
        // away already has something to signal.
        g_hostMouseEvent.store(mouse_);
        g_hostKeyEvent.store(key_);
    }
    // The order matters. QuitVideo stops the window first, then the global pointers are cleared,
    // and the events are closed last; otherwise the window could signal an event that is already
    // gone. The depth override goes back to 0 so that it does not reach the next test.
    void TearDown() override {
        QuitVideo();
        g_hostDepthOverride.store(0);
        g_hostMouseEvent.store(nullptr);
        g_hostKeyEvent.store(nullptr);
        HostCloseEvent(mouse_);
        HostCloseEvent(key_);
    }

    // For tests that do not compare the start's lines: the capture swallows them and the result
    // code is passed on.
    static int Start() {
        OutputCapture quiet;
        return InitGAL();
    }

    // What the window's client area shows, as 0xRRGGBB.
    static std::vector<uint32_t> Shown() {
        // Pushed rectangles are copied by the window later, so reading without this flush could
        // return an older picture.
        HostFlush();
        std::vector<uint32_t> shown(1024 * 768);
        // A failed read is reported as an empty vector. Callers check for that before they index,
        // or they would read past its end.
        if (!HostReadWindow(shown.data(), 1024, 768)) shown.clear();
        return shown;
    }

    // The push must return 1, since SDL returns 0 for a filtered event and a negative value on
    // error. The assertion leaves only this helper, so the test itself goes on to its wait.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    // First in HostWaitEither, which returns 0 when this one is signalled, 1 for key_ and -1 when
    // the time runs out.
    HostEvent* mouse_ = nullptr;
    HostEvent* key_ = nullptr;
};

// The value changes by 7 for a step right and by 13 for a step down, so a picture shifted by one
// pixel or row does not match. The largest value on a 1024x768 screen is 1023 * 7 + 767 * 13 =
// 17132, far below the mask.
uint32_t Pattern(int x, int y) { return static_cast<uint32_t>((x * 7 + y * 13) & 0xFFFFFF); }

// Maps each value through the screen's own format and writes it to the frame only. Nothing shows
// in the window until the caller pushes.
void DrawPattern(Surface* screen) {
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x)
            gal::WriteSurfacePixel(screen, x, y,
                                   MapRGBToPixel(screen->format, Pattern(x, y) >> 16,
                                                 Pattern(x, y) >> 8, Pattern(x, y)));
}

TEST_F(Windib, TheScreenIsTheWindowsFrameBuffer) {
    OutputCapture out;
    ASSERT_EQ(InitGAL(), 0);
    EXPECT_EQ(out.Out(),
              "######## w = 1024, h = 768\n"
              "video_w = 1024, video_h = 768, video_bpp = 32\n"
              "--------end of InitGAL--------\n");
    EXPECT_EQ(out.Err(), "");
    EXPECT_TRUE(HostWindowRunning());

    Surface* screen = g_screenSurface;
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(g_videoDevice->name, "windib");
    EXPECT_EQ(screen->w, 1024);
    EXPECT_EQ(screen->h, 768);
    // 1024 pixels of 4 bytes each, with no padding at the end of a row.
    EXPECT_EQ(screen->pitch, 4096u);
    EXPECT_EQ(screen->lineWidth, 1024);
    EXPECT_EQ(screen->format->bitsPerPixel, 32);
    EXPECT_EQ(screen->format->bytesPerPixel, 4);
    EXPECT_EQ(screen->format->rMask, 0xFF0000u);
    EXPECT_EQ(screen->format->gMask, 0x00FF00u);
    EXPECT_EQ(screen->format->bMask, 0x0000FFu);
    // The pixels are the driver's frame memory, so the surface must not release them as its own.
    EXPECT_EQ(screen->flags & SURFACE_PIXELS_NOT_OWNED, SURFACE_PIXELS_NOT_OWNED);
    EXPECT_EQ(g_videoDevice->caps.flags, 0u);
    EXPECT_EQ(SysPixelIndex[15], 0xFFFFFFu);
    EXPECT_EQ(SysPixelIndex[16], SysPixelIndex[0]);

    DrawPattern(screen);
    UpdateSurfaceRect(screen, 0, 0, 0, 0);
    const std::vector<uint32_t> shown = Shown();
    ASSERT_EQ(shown.size(), 1024u * 768u);
    // The first pixel in memory is the window's top-left pixel.
    for (int y = 0; y < 768; y += 17)
        for (int x = 0; x < 1024; x += 23)
            ASSERT_EQ(shown[y * 1024 + x], Pattern(x, y)) << x << "," << y;
    // Checked separately because the steps of 17 and 23 end at row 765 and column 1012 and miss
    // the last corner.
    EXPECT_EQ(shown[767 * 1024 + 1023], Pattern(1023, 767));
}

TEST_F(Windib, RectanglesPartlyOffTheFrameAreClippedNotDropped) {
    ASSERT_EQ(Start(), 0);
    Surface* screen = g_screenSurface;
    UpdateSurfaceRect(screen, 0, 0, 0, 0);  // black everywhere
    HostFlush();  // the window copies at its own pace: let it take the black first
    DrawPattern(screen);
    // Cut to the frame, the first covers columns 0 to 1023 of rows 700 to 767, and the second
    // columns 1000 to 1023 of rows 0 to 19. UpdateSurfaceRect would drop the first, as -50 + 2000
    // is past 1024, so they go through UpdateVideoRects.
    SurfaceRect rects[2] = {{-50, 700, 2000, 500}, {1000, -10, 100, 30}};
    UpdateVideoRects(screen, 2, rects);
    const std::vector<uint32_t> shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[700 * 1024 + 0], Pattern(0, 700));
    EXPECT_EQ(shown[767 * 1024 + 1023], Pattern(1023, 767));
    EXPECT_EQ(shown[0 * 1024 + 1000], Pattern(1000, 0));
    EXPECT_EQ(shown[19 * 1024 + 1023], Pattern(1023, 19));
    // Row 699 lies just above the first rectangle and row 20 just below the second. The pattern is
    // not black at either point, so a rectangle one row too large would show.
    EXPECT_EQ(shown[699 * 1024 + 10], 0u);  // outside both: not pushed
    EXPECT_EQ(shown[20 * 1024 + 1000], 0u);
}

TEST_F(Windib, TheScreenFormatFollowsTheHostDepth) {
    // Host depths 15 and 16 keep two bytes a pixel, which makes the pitch 1024 * 2 = 2048. They
    // differ in the green field: five bits for 15, hence white 0x7FFF, and six for 16, hence
    // 0xFFFF. The other depths give a 32-bit screen.
    struct Case {
        int hostDepth;
        int bitsPerPixel;
        uint32_t pitch, rMask, gMask, bMask;
        uint32_t white;
    } cases[] = {
        {32, 32, 4096, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
        {16, 16, 2048, 0xF800, 0x07E0, 0x001F, 0xFFFF},
        {15, 16, 2048, 0x7C00, 0x03E0, 0x001F, 0x7FFF},       // 2 bytes a pixel, not 1
        {24, 32, 4096, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},  // falls back to 32 bits
        {8, 32, 4096, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
        {12, 32, 4096, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},  // a depth of no known kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostDepth);
        // The running layer is stopped before the override changes, so that the next start builds
        // its frame for the new depth.
        QuitVideo();
        g_hostDepthOverride.store(c.hostDepth);
        ASSERT_EQ(Start(), 0);
        const Surface* screen = g_screenSurface;
        EXPECT_EQ(screen->format->bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(screen->pitch, c.pitch);
        EXPECT_EQ(screen->format->rMask, c.rMask);
        EXPECT_EQ(screen->format->gMask, c.gMask);
        EXPECT_EQ(screen->format->bMask, c.bMask);
        EXPECT_EQ(SysPixelIndex[15], c.white);

        // Red at the top left, green at the bottom right, as the window shows them.
        gal::WriteSurfacePixel(g_screenSurface, 0, 0, SysPixelIndex[12]);
        gal::WriteSurfacePixel(g_screenSurface, 1023, 767, SysPixelIndex[10]);
        UpdateSurfaceRect(g_screenSurface, 0, 0, 0, 0);
        const std::vector<uint32_t> shown = Shown();
        ASSERT_FALSE(shown.empty());
        // The mask compares the top five bits of each channel, because a 15- or 16-bit frame
        // cannot keep the lower three. Full red may come back as F8 or FF and passes either way.
        EXPECT_EQ(shown[0] & 0xF8F8F8, 0xF80000u);
        EXPECT_EQ(shown[767 * 1024 + 1023] & 0xF8F8F8, 0x00F800u);
        EXPECT_EQ(shown[1], 0u);
    }
}

TEST_F(Windib, SettingAModeAgainMakesANewFrame) {
    ASSERT_EQ(Start(), 0);
    OutputCapture out;
    Surface* screen = SetupScreenMode(800, 600, 32, 0);
    // The surface object stays the same while its size, pitch and frame change, so holders of
    // g_screenSurface need no new pointer. Pixel addresses taken earlier do not carry over.
    ASSERT_EQ(screen, g_screenSurface);
    EXPECT_EQ(screen->w, 800);
    EXPECT_EQ(screen->pitch, 3200u);
    DrawPattern(screen);
    UpdateSurfaceRect(screen, 0, 0, 0, 0);
    const std::vector<uint32_t> shown = Shown();
    ASSERT_FALSE(shown.empty());
    // Shown reads the full window, so a row is still 1024 entries long although the screen is now
    // 800 wide.
    EXPECT_EQ(shown[599 * 1024 + 799], Pattern(799, 599));
}

TEST_F(Windib, QuitVideoClosesTheWindowAndTheLayerStartsAgain) {
    ASSERT_EQ(Start(), 0);
    QuitVideo();
    EXPECT_FALSE(HostWindowRunning());
    EXPECT_EQ(g_screenSurface, nullptr);
    EXPECT_FALSE(g_closed.load());  // stopping is not closing: the process goes on
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(HostWindowRunning());
    FillSurfaceRect(g_screenSurface, nullptr, SysPixelIndex[9]);
    UpdateSurfaceRect(g_screenSurface, 0, 0, 0, 0);
    const std::vector<uint32_t> shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[500 * 1024 + 500], 0x0000FFu);
}

TEST_F(Windib, ASlaveScreenGetsAFrameOfItsOwn) {
    ASSERT_EQ(Start(), 0);
    // Kept to show that creating the slave neither moves the main frame nor shares it.
    uint8_t* mainPixels = g_screenSurface->pixels;
    FillSurfaceRect(g_screenSurface, nullptr, SysPixelIndex[10]);
    UpdateSurfaceRect(g_screenSurface, 0, 0, 0, 0);

    OutputCapture out;
    Surface* slave = CreateSlaveVideo("windib", "720x576-16");
    ASSERT_NE(slave, nullptr);
    EXPECT_EQ(g_screenSurface->pixels, mainPixels);
    EXPECT_NE(slave->pixels, nullptr);
    EXPECT_NE(slave->pixels, mainPixels);
    EXPECT_EQ(slave->w, 720);
    // Red on the slave against green on the main screen: if the slave's push reached the window,
    // the pixel at 100,100 would turn red. The colour is mapped through the slave's 16-bit format,
    // since SysPixelIndex follows the main screen.
    FillSurfaceRect(slave, nullptr, MapRGBToPixel(slave->format, 255, 0, 0));
    UpdateSurfaceRect(slave, 0, 0, 0, 0);  // shows nowhere
    std::vector<uint32_t> shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[100 * 1024 + 100], 0x00FF00u);

    DestroySlaveVideo(slave->video);
    // The main device still uses the window, so closing a slave must not stop it.
    EXPECT_TRUE(HostWindowRunning());
    UpdateSurfaceRect(g_screenSurface, 0, 0, 0, 0);
    shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[100 * 1024 + 100], 0x00FF00u);
}

// --- Input ------------------------------------------------------------------

TEST_F(Windib, AKeyWithShiftGivesItsScanBitsModifiersAndPressedFlag) {
    ASSERT_EQ(Start(), 0);
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_A;
    down.key.keysym.mod = KMOD_RSHIFT;
    // The shift state is set in SDL's global state as well as in the event, so both sources agree.
    SDL_SetModState(KMOD_RSHIFT);
    Push(down);
    ASSERT_EQ(HostWaitEither(mouse_, key_, 2000), 1);
    HostKeyRecord record = GetHostKeyRecord();
    // The scan code of the A key sits in bits 16 to 23, and the low 16 bits stay clear.
    EXPECT_EQ((record.scan >> 16) & 0xFF, 0x1Eu);
    EXPECT_EQ(record.scan & 0xFFFF, 0u);
    EXPECT_EQ(record.modifiers, static_cast<uint32_t>(HOST_MOD_SHIFT));
    EXPECT_EQ(record.pressed, 1);
    EXPECT_EQ(record.last, 0);
    // Without this reset, shift would still count as held and the F12 record below could not have
    // zero modifiers.
    SDL_SetModState(KMOD_NONE);

    // A recorder key: the power key on F12, down then up.
    SDL_Event power{};
    power.type = SDL_KEYDOWN;
    power.key.keysym.scancode = SDL_SCANCODE_F12;
    Push(power);
    ASSERT_EQ(HostWaitEither(mouse_, key_, 2000), 1);
    record = GetHostKeyRecord();
    EXPECT_EQ((record.scan >> 16) & 0xFF, 120u);
    EXPECT_EQ(record.modifiers, 0u);
    EXPECT_EQ(record.pressed, 1);
    // A release signals the key event too. Its record keeps the scan code, and only the pressed
    // flag tells it from the press.
    power.type = SDL_KEYUP;
    Push(power);
    ASSERT_EQ(HostWaitEither(mouse_, key_, 2000), 1);
    record = GetHostKeyRecord();
    EXPECT_EQ((record.scan >> 16) & 0xFF, 120u);
    EXPECT_EQ(record.pressed, 0);
}

TEST_F(Windib, ButtonsGiveThePartsStates) {
    ASSERT_EQ(Start(), 0);
    auto button = [](Uint32 type, Uint8 which) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = 300;
        e.button.y = 200;
        return e;
    };
    // The state names the last button pressed and is not a mask of held ones: right pressed while
    // left is held gives 2, not 3. Any release gives 0, even with the right button still down.
    struct Step {
        Uint32 type;
        Uint8 button;
        int32_t state;
    } steps[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2},  // the left one still held
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 4},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0},
    };
    for (const Step& s : steps) {
        Push(button(s.type, s.button));
        ASSERT_EQ(HostWaitEither(mouse_, key_, 2000), 0);
        EXPECT_EQ(g_hostMouseButtons.load(), s.state);
        // The wait above has used up the signal, so a second wait with no timeout finds nothing.
        // This also keeps one step's signal from satisfying the next.
        EXPECT_EQ(HostWaitEither(mouse_, key_, 0), -1);  // one signal each
    }
}

// --- Closing and failing ----------------------------------------------------------

TEST(WindibExit, ClosingTheWindowEndsTheProcessWithStatusZero) {
    // This style runs the test binary anew for the child process instead of continuing from a
    // fork, which matters for code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each way to miss the expected exit has its own status: 2 for the configuration, 3 for the
    // start, and 4 when the close hook has not ended the process within kStateWait.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            g_hostCloseHook = [] { std::exit(0); };
            if (LocateEtcFiles() != 1) std::_Exit(2);
            OutputCapture quiet;
            if (InitGAL() != 0) std::_Exit(3);
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&close);
            std::this_thread::sleep_for(kStateWait);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WindibExit, AWindowThatCannotBeMadeFailsTheStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Here setenv does replace an existing value, since a usable driver from the environment would
    // let the start succeed. The child exits with 0 only if the code is right and no device,
    // screen or window is left. The message is matched on stderr as a regular expression, so its
    // final dot is escaped.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            if (LocateEtcFiles() != 1) std::_Exit(2);
            const int result = InitGAL();
            const bool clean = g_videoDevice == nullptr && g_screenSurface == nullptr &&
                               !HostWindowRunning();
            std::fflush(stdout);
            std::_Exit(result == GAL_ERR_NO_DRIVER && clean ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "ZORERA: Does not find matched engine: windib\\.");
}

}  // namespace
