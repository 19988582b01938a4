// The graphics layer's start and its video devices, on a counting fake
// driver: InitGAL's lines and codes, driver choice, mode search and setting,
// the push rules, shutdown and slave screens.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "capture.h"
#include "config.h"
#include "fake_video_driver.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "temp_dir.h"

namespace {

// Checks the start, mode setting, pushing and shutdown of the graphics layer against a fake driver
// that counts calls and takes its depth, masks, mode lists and failures from the fields of fake_.
// A test sets those fields, starts the layer through InitGAL or StartVideoDevice, then compares
// the shared globals (g_videoDevice, g_screenSurface, SysPixelIndex) and the fake's counters.
// Fields changed after a start shape the next mode or device, which is how a slave gets another
// format than the main screen. Text is compared exactly, so an OutputCapture has to exist before
// the call that prints.
const char kInitLines[] =
    "######## w = 1024, h = 768\n"
    "video_w = 1024, video_h = 768, video_bpp = 32\n"
    "--------end of InitGAL--------\n";

class GraphicsStart : public FakeDriverTest {
protected:
    // The base set-up runs first. A fatal failure here makes gtest skip the test body, so no test
    // runs InitGAL without a configuration that gives the 1024x768 size.
    void SetUp() override {
        FakeDriverTest::SetUp();
        ASSERT_EQ(LocateEtcFiles(), 1);  // ../res/conf/1024x768.cfg
    }
};

TEST_F(GraphicsStart, InitGALPrintsItsLinesAndSetsTheScreen) {
    OutputCapture out;
    ASSERT_EQ(InitGAL(), 0);
    EXPECT_EQ(out.Out(), kInitLines);
    EXPECT_EQ(out.Err(), "");

    ASSERT_NE(g_videoDevice, nullptr);
    EXPECT_STREQ(g_videoDevice->name, "windib");
    ASSERT_NE(g_screenSurface, nullptr);
    // The global and the device share one surface object, and that surface points back at its
    // device. The push functions depend on this back pointer to find a driver.
    EXPECT_EQ(g_screenSurface, g_videoDevice->screen);
    EXPECT_EQ(g_screenSurface->video, g_videoDevice);
    EXPECT_EQ(g_screenSurface->w, 1024);
    EXPECT_EQ(g_screenSurface->h, 768);
    EXPECT_EQ(g_videoDevice->caps.screenFormat, g_screenSurface->format);
    EXPECT_EQ(fake_.lastModeDepth, 32);
    EXPECT_EQ(fake_.lastModeFlags & MODE_HW_PALETTE, 0u);  // dropped above 8 bits

    // The screen was cleared to black after the mode was set.
    const SurfaceRect& clip = g_screenSurface->clipRect;
    EXPECT_EQ(clip.w, 1024);
    EXPECT_EQ(clip.h, 768);
    // The fake hands out pixels holding 0xAA, as the slave test below shows, so zeros in the first
    // and last byte mean that the clear ran over the full 768 rows.
    EXPECT_EQ(g_screenSurface->pixels[0], 0);
    EXPECT_EQ(g_screenSurface->pixels[768 * g_screenSurface->pitch - 1], 0);

    // In a 32-bit format with 8 bits a channel the table entries read directly as 0xRRGGBB.
    EXPECT_EQ(SysPixelIndex[0], 0x000000u);
    EXPECT_EQ(SysPixelIndex[8], 0xC0C0C0u);
    EXPECT_EQ(SysPixelIndex[12], 0xFF0000u);
    EXPECT_EQ(SysPixelIndex[15], 0xFFFFFFu);
    // Entry 16 lies past the sixteen standard colours and holds the same pixel as entry 0.
    EXPECT_EQ(SysPixelIndex[16], SysPixelIndex[0]);
}

TEST_F(GraphicsStart, StandardColoursFollowTheScreenFormat) {
    // A 5-6-5 layout, set before InitGAL because the colour table is computed from the format of
    // the screen that the start creates.
    fake_.bitsPerPixel = 16;
    fake_.rMask = 0xF800;
    fake_.gMask = 0x07E0;
    fake_.bMask = 0x001F;
    OutputCapture out;
    ASSERT_EQ(InitGAL(), 0);
    // Full white fills the three fields: 31 << 11, 63 << 5 and 31 add up to 0xFFFF. Entry 9 is
    // pure blue and fills just the low five bits.
    EXPECT_EQ(SysPixelIndex[15], 0xFFFFu);
    EXPECT_EQ(SysPixelIndex[9], 0x001Fu);
    EXPECT_EQ(SysPixelIndex[4], 0x8000u);  // dark red: 128 >> 3 in the red field
}

TEST_F(GraphicsStart, WithoutTheEngineKeyNothingStarts) {
    TempDir dir;
    const std::string path = dir.Write("main.cfg", "[system]\nial_engine=dummy\n");
    // This has to come after SetUp, which has already located the regular file. InitGAL then reads
    // the temporary one, where gal_engine is absent.
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
    OutputCapture out;
    EXPECT_EQ(InitGAL(), GAL_ERR_CONFIG);
    EXPECT_EQ(out.Out(), "");
    EXPECT_EQ(out.Err(), "");
    // The missing key ends the start before a driver is opened, so there is nothing to shut down
    // and no line to print.
    EXPECT_EQ(fake_.creates, 0);
    EXPECT_EQ(g_videoDevice, nullptr);
    EXPECT_FALSE(HostWindowRunning());
}

TEST_F(GraphicsStart, AnyConfiguredEngineStartsTheHostWindowDriver) {
    TempDir dir;
    // No driver answers to fbcon, as the name test below shows, yet the start opens windib. The
    // key has to be present, but its value does not select the driver.
    const std::string path = dir.Write("main.cfg", "[system]\ngal_engine=fbcon\n");
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
    OutputCapture out;
    EXPECT_EQ(InitGAL(), 0);
    ASSERT_NE(g_videoDevice, nullptr);
    EXPECT_STREQ(g_videoDevice->name, "windib");
}

TEST_F(GraphicsStart, AFailingDriverGivesMinus13AndNoDevice) {
    // The device is created and then fails its own start, so this covers the clean-up of a
    // half-started device, unlike the missing key above, where none is created.
    fake_.initResult = -1;
    OutputCapture out;
    EXPECT_EQ(InitGAL(), GAL_ERR_NO_DRIVER);
    // The line with the width and height is absent too: the driver is started before that line is
    // printed.
    EXPECT_EQ(out.Out(), "");
    EXPECT_EQ(out.Err(), "ZORERA: Does not find matched engine: windib.\n");
    EXPECT_EQ(g_videoDevice, nullptr);
    // A device whose start failed still gets its one shutdown, and is then destroyed.
    EXPECT_EQ(fake_.shutdowns, 1);
    EXPECT_EQ(fake_.destroys, fake_.creates);
}

TEST_F(GraphicsStart, AModeThatCannotBeSetGivesMinus20) {
    // The two cases stop at different points. When setting the mode fails, a depth has been found
    // and the video_w line is already out; when no depth is offered, the search fails before that
    // line. Both end in the same code and the same last message.
    struct Case {
        const char* name;
        bool setModeFails;
        bool refuseModes;
        const char* out;
        const char* err;
    } cases[] = {
        {"set mode fails", true, false,
         "######## w = 1024, h = 768\nvideo_w = 1024, video_h = 768, video_bpp = 32\n", ""},
        {"no depth offered", false, true, "######## w = 1024, h = 768\n",
         "ZORERA: GAL_GetVideoMode error, not supported video mode.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake for each case keeps the earlier failure from carrying over and lets
        // destroys be compared with 1 instead of a running total.
        fake_ = FakeDriver{};
        fake_.setModeFails = c.setModeFails;
        // A null list means that the depth is refused, in contrast to VIDEO_MODES_ANY, which
        // accepts any size.
        if (c.refuseModes) fake_.modes = [](int) -> SurfaceRect** { return nullptr; };
        OutputCapture out;
        EXPECT_EQ(InitGAL(), GAL_ERR_VIDEO_MODE);
        EXPECT_EQ(out.Out(), c.out);
        EXPECT_EQ(out.Err(), std::string(c.err) + "ZORERA: Set video mode failure.\n");
        // The failed start takes the device down again, so the next round can call InitGAL without
        // a QuitVideo in between.
        EXPECT_EQ(g_videoDevice, nullptr);
        EXPECT_EQ(g_screenSurface, nullptr);
        EXPECT_EQ(fake_.destroys, 1);
    }
}

TEST_F(GraphicsStart, QuitVideoReleasesOnceAndClearsTheScreen) {
    OutputCapture out;
    ASSERT_EQ(InitGAL(), 0);
    QuitVideo();
    EXPECT_EQ(g_videoDevice, nullptr);
    EXPECT_EQ(g_screenSurface, nullptr);
    EXPECT_EQ(fake_.shutdowns, 1);
    EXPECT_EQ(fake_.destroys, 1);
    // With no current device the call does nothing, which the unchanged counters show. Callers may
    // therefore quit twice.
    QuitVideo();
    EXPECT_EQ(fake_.shutdowns, 1);
    EXPECT_EQ(fake_.destroys, 1);
}

TEST_F(GraphicsStart, StartingADeviceQuitsTheCurrentOne) {
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    VideoDevice* first = g_videoDevice;
    ASSERT_NE(first->screen, nullptr);
    // Before a mode is set the screen is an empty shell: it has a size of 0x0 and no pixels, but
    // already belongs to its device.
    EXPECT_EQ(first->screen->w, 0);
    EXPECT_EQ(first->screen->pixels, nullptr);
    EXPECT_EQ(first->screen->video, first);
    // The second start destroys the first device, so the pointer kept in first must not be
    // followed after this line. The checks use the counters instead.
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    EXPECT_EQ(fake_.destroys, 1);
    EXPECT_EQ(fake_.creates, 2);
}

TEST_F(GraphicsStart, Accessors) {
    char name[16];
    // Without a device the three accessors return null instead of failing, and the name buffer is
    // not to be read.
    EXPECT_EQ(CopyVideoDriverName(name, sizeof name), nullptr);
    EXPECT_EQ(CurrentScreenSurface(), nullptr);
    EXPECT_EQ(CurrentVideoCapabilities(), nullptr);
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    EXPECT_STREQ(CopyVideoDriverName(name, sizeof name), "windib");
    // Four bytes leave room for three letters and the terminator, so windib is cut to win and
    // stays a valid string.
    char shortName[4];
    EXPECT_STREQ(CopyVideoDriverName(shortName, sizeof shortName), "win");
    EXPECT_EQ(CurrentScreenSurface(), g_videoDevice->screen);
    EXPECT_EQ(CurrentVideoCapabilities()->flags, 0u);
}

// --- Pushing rectangles -------------------------------------------------------

TEST_F(GraphicsStart, UpdateSurfaceRectDropsRectanglesPastTheRightOrBottomEdge) {
    OutputCapture out;
    ASSERT_EQ(InitGAL(), 0);
    // A width or height of 0 is first replaced by the full extent, and then x + w and y + h are
    // held against the screen size. So {10, 10, 0, 0} becomes 1024 wide, ends at 1034 and is
    // dropped. Row 760 with height 8 ends at 768 and passes, while row 761 ends at 769 and does
    // not.
    struct Case {
        int x, y, w, h;
        bool shown;
        SurfaceRect pushed;
    } cases[] = {
        {0, 0, 0, 0, true, {0, 0, 1024, 768}},       // 0 means the whole extent
        {10, 10, 0, 0, false, {}},                   // the full width from x = 10 is too wide
        {1000, 0, 30, 10, false, {}},                // 1030 > 1024
        {994, 0, 30, 10, true, {994, 0, 30, 10}},    // ends exactly at the edge
        {0, 760, 10, 8, true, {0, 760, 10, 8}},
        {0, 761, 10, 8, false, {}},
        {10, 0, INT_MAX, 1, false, {}},              // no wrap-around of x + w
        {-5, -5, 20, 20, true, {-5, -5, 20, 20}},    // negative origins pass; the driver clips
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // The fake adds to its records with each push, so both are emptied to make the counts
        // below belong to this case alone.
        fake_.pushed.clear();
        fake_.updateCalls = 0;
        UpdateSurfaceRect(g_screenSurface, c.x, c.y, c.w, c.h);
        if (!c.shown) {
            EXPECT_EQ(fake_.updateCalls, 0);
            continue;
        }
        ASSERT_EQ(fake_.updateCalls, 1);
        ASSERT_EQ(fake_.pushed.size(), 1u);
        const SurfaceRect& r = fake_.pushed[0];
        EXPECT_EQ(r.x, c.pushed.x);
        EXPECT_EQ(r.y, c.pushed.y);
        EXPECT_EQ(r.w, c.pushed.w);
        EXPECT_EQ(r.h, c.pushed.h);
    }
}

TEST_F(GraphicsStart, SurfacesWithoutADeviceShowNothing) {
    OutputCapture out;
    ASSERT_EQ(InitGAL(), 0);
    // A memory surface has no device of its own. Although a current device exists at this point,
    // pushing this surface must not fall back to it.
    Surface* memory = CreateSurface(0, 64, 64, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(memory, nullptr);
    UpdateSurfaceRect(memory, 0, 0, 0, 0);
    SurfaceRect r{0, 0, 8, 8};
    UpdateVideoRects(memory, 1, &r);
    UpdateSurfaceRect(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(fake_.updateCalls, 0);
    FreeSurface(memory);

    // Unlike UpdateSurfaceRect, this entry point does no edge check: the second rectangle starts
    // at x = 2000 on a 1024 wide screen and still reaches the driver. Both travel in one driver
    // call, so updateCalls is 1 while two rectangles are recorded.
    SurfaceRect two[2] = {{0, 0, 8, 8}, {2000, 0, 8, 8}};
    UpdateVideoRects(g_screenSurface, 2, two);  // handed on as they are
    EXPECT_EQ(fake_.updateCalls, 1);
    ASSERT_EQ(fake_.pushed.size(), 2u);
    EXPECT_EQ(fake_.pushed[1].x, 2000);
}

TEST_F(GraphicsStart, NothingIsPushedBeforeAModeIsSet) {
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    // Zero extents would mean the whole screen, but the shell has no pixels yet, so the push has
    // to stop before the driver.
    UpdateSurfaceRect(g_videoDevice->screen, 0, 0, 0, 0);
    EXPECT_EQ(fake_.updateCalls, 0);
}

// --- Modes --------------------------------------------------------------------

TEST_F(GraphicsStart, ModeSearchTriesTheDepthsInTheirOrderOfPreference) {
    // Refusing every depth makes the search walk its whole list, so the fake records the complete
    // order.
    fake_.modes = [](int) -> SurfaceRect** { return nullptr; };
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    // The requested depth is asked first, then the row of preferences for its byte count, which
    // may name the same depth again. For 32 that gives 32, then 32, 16, 15, 24, 8. A depth of 12
    // takes two bytes, so after 12 it follows the same row as 15 and 16.
    struct Case {
        int depth;
        std::vector<int> asked;
    } cases[] = {
        {8, {8, 8, 16, 15, 32, 24}},
        {15, {15, 16, 15, 32, 24, 8}},
        {16, {16, 16, 15, 32, 24, 8}},
        {24, {24, 24, 32, 16, 15, 8}},
        {32, {32, 32, 16, 15, 24, 8}},
        {12, {12, 16, 15, 32, 24, 8}},  // the row of its byte count
    };
    for (const Case& c : cases) {
        fake_.askedDepths.clear();
        EXPECT_EQ(CheckVideoModeDepth(1024, 768, c.depth, 0), 0);
        EXPECT_EQ(fake_.askedDepths, c.asked) << c.depth;
    }
}

TEST_F(GraphicsStart, ModeSearchFindsTheFirstDepthThatOffersTheSize) {
    // These are static so that the lambda below can use them without a capture.
    static SurfaceRect vga{0, 0, 640, 480}, xga{0, 0, 1024, 768};
    static SurfaceRect* sixteen[] = {&vga, &xga, nullptr};
    // Three kinds of answer are mixed here: 16 bits lists two sizes, 24 bits takes any size, and
    // the other depths are refused.
    fake_.modes = [](int bpp) -> SurfaceRect** {
        if (bpp == 16) return sixteen;
        if (bpp == 24) return VIDEO_MODES_ANY;
        return nullptr;
    };
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    // A listed size has to match exactly: 800x600 is not satisfied by the larger 1024x768 at 16
    // bits, so the search goes on to 24. Depths outside 8 to 32 and a zero width or height give 0,
    // even though 24 bits would accept any size.
    struct Case {
        int w, h, depth, found;
    } cases[] = {
        {1024, 768, 32, 16},  // 32 refused, 16 lists the size
        {640, 480, 16, 16},
        {800, 600, 32, 24},   // not in the list of 16: 15 refused, 24 takes any size
        {800, 600, 16, 24},
        {1024, 768, 7, 0},
        {1024, 768, 33, 0},
        {0, 768, 32, 0},
        {1024, 0, 32, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckVideoModeDepth(c.w, c.h, c.depth, 0), c.found)
            << c.w << "x" << c.h << "-" << c.depth;
    }
    // The depth is passed by pointer and is replaced by the one found, here 32 by 16, while the
    // size stays. On failure the caller's value is left alone, so 7 is still 7 below.
    int w = 1024, h = 768, d = 32;
    EXPECT_EQ(GAL_GetVideoMode(&w, &h, &d, 0), 1);
    EXPECT_EQ(d, 16);
    EXPECT_EQ(w, 1024);
    d = 7;
    EXPECT_EQ(GAL_GetVideoMode(&w, &h, &d, 0), 0);
    EXPECT_EQ(d, 7);
}

TEST_F(GraphicsStart, AnySizeDevicesTakeEveryListedDepth) {
    static SurfaceRect vga{0, 0, 640, 480};
    static SurfaceRect* list[] = {&vga, nullptr};
    fake_.modes = [](int) -> SurfaceRect** { return list; };
    // With this flag the list's sizes no longer matter: 640x480 is the one listed, yet 1024x768 is
    // accepted at the first depth asked. The previous test, without the flag, needs an exact
    // match.
    fake_.anySize = 1;
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    EXPECT_EQ(CheckVideoModeDepth(1024, 768, 32, 0), 32);
}

TEST_F(GraphicsStart, ModesNeedAScreenSurface) {
    // A format is filled in so that the missing device is the one reason for the null results.
    PixelFormat format{};
    format.bitsPerPixel = 32;
    EXPECT_EQ(ListDeviceModes(&format, 0), nullptr);  // no device
    EXPECT_EQ(CheckVideoModeDepth(1024, 768, 32, 0), 0);
    EXPECT_EQ(SetupScreenMode(1024, 768, 32, 0), nullptr);
}

TEST_F(GraphicsStart, DepthZeroTakesTheScreensDepthAndAnyFormat) {
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    OutputCapture out;
    // Depth 0 is resolved before the driver is called: the device's current 32 bits are used, and
    // MODE_ANY_FORMAT is added to the flags the caller passed. The printed line therefore shows
    // 32, not 0.
    Surface* screen = SetupScreenMode(320, 200, 0, 0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(out.Out(), "video_w = 320, video_h = 200, video_bpp = 32\n");
    EXPECT_EQ(fake_.lastModeDepth, 32);
    EXPECT_NE(fake_.lastModeFlags & MODE_ANY_FORMAT, 0u);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 200);
}

TEST_F(GraphicsStart, APalettizedScreenGetsTheColourCube) {
    fake_.bitsPerPixel = 8;
    // An indexed format has no channel masks, since its pixels are palette positions.
    fake_.rMask = fake_.gMask = fake_.bMask = 0;
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    OutputCapture out;
    Surface* screen = SetupScreenMode(64, 32, 8, MODE_HW_PALETTE);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(fake_.lastModeFlags & MODE_HW_PALETTE, 0u);  // kept at 8 bits
    // The palette is sent to the driver in a single call covering entries 0 to 255, not colour by
    // colour.
    EXPECT_EQ(fake_.setColorsCalls, 1);
    EXPECT_EQ(fake_.setColorsFirst, 0);
    EXPECT_EQ(fake_.setColorsCount, 256);
    EXPECT_EQ(screen->format->colorCube, 1);
    // The last entry is the bright end of the cube, the counterpart of black at index 0.
    const RGBEntry& last = screen->format->palette->colors[255];
    EXPECT_EQ(last.r, 255);
    EXPECT_EQ(last.b, 255);
    // Cleared to the cube's black (index 0).
    for (int i = 0; i < 64; ++i) EXPECT_EQ(screen->pixels[i], 0) << i;
}

TEST_F(GraphicsStart, AFailedSetModeKeepsTheOldScreen) {
    ASSERT_EQ(StartVideoDevice("windib", 0), 0);
    // Kept for the comparison below: a failed mode returns null but leaves the earlier surface
    // attached to the device. InitGAL goes further after such a failure and quits the device.
    Surface* old = g_videoDevice->screen;
    fake_.setModeFails = true;
    OutputCapture out;
    EXPECT_EQ(SetupScreenMode(640, 480, 32, 0), nullptr);
    EXPECT_EQ(g_videoDevice->screen, old);
}

// --- Drivers ------------------------------------------------------------------

TEST(VideoDrivers, NamesMatchByTheEntrysNameAsAPrefix) {
    // The comparison runs over the length of the entry's name, not of the request. So windib2
    // matches on its first six letters, while win and the empty string are too short to match. A
    // null request is a separate case and applies no name filter.
    struct Case {
        const char* asked;
        const char* opened;
    } cases[] = {
        {"windib", "windib"},
        {"windib2", "windib"},  // the entry's name is a prefix of the request
        {"win", nullptr},       // the request is shorter than the entry's name
        {"fbcon", nullptr},
        {"", nullptr},
        {nullptr, "windib"},    // the first driver that can make a device
    };
    for (const Case& c : cases) {
        VideoDevice* device = OpenVideoDriver(c.asked);
        if (!c.opened) {
            EXPECT_EQ(device, nullptr) << c.asked;
            continue;
        }
        ASSERT_NE(device, nullptr) << (c.asked ? c.asked : "(null)");
        EXPECT_STREQ(device->name, c.opened);
        // Opening stops short of starting: the device has no screen until StartVideoDevice or
        // CreateSlaveSurface attaches one.
        EXPECT_EQ(device->screen, nullptr);
        EXPECT_EQ(device->caps.flags, 0u);
        // An opened device belongs to the caller, who has to release it through its own Destroy
        // pointer.
        device->Destroy(device);
    }
    EXPECT_FALSE(HostWindowRunning());  // opening a driver starts no window
}

int Unavailable() { return 0; }
int g_secondCreates = 0;
// Counts its calls apart from the fake's own counter, so the test can tell which entry produced
// the device.
VideoDevice* CreateSecond(int) {
    ++g_secondCreates;
    return fake_driver::Create(0);
}

TEST_F(GraphicsStart, ANamedDriverThatFailsIsNotReplacedByTheNext) {
    // This entry has a working create function behind a refusing availability check, so a wrong
    // call to it would show up in fake_.creates.
    const VideoBootstrap off = {"windib", "unavailable", Unavailable, fake_driver::Create};
    const VideoBootstrap failing = {"windib", "fails", fake_driver::Available,
                                    [](int) -> VideoDevice* { return nullptr; }};
    const VideoBootstrap second = {"windib", "second", fake_driver::Available, CreateSecond};
    // The list ends at the null pointer. It holds the addresses of local objects, so it is usable
    // only while this test runs.
    const VideoBootstrap* const list[] = {&off, &failing, &second, nullptr};
    g_videoBootstraps = list;
    g_secondCreates = 0;
    // The first available entry with a matching name decides. The failing one returns null and the
    // search ends there, although the entry after it has the same name and would work.
    EXPECT_EQ(OpenVideoDriver("windib"), nullptr);
    EXPECT_EQ(g_secondCreates, 0);
    EXPECT_EQ(fake_.creates, 0);  // the unavailable entry is skipped

    VideoDevice* any = OpenVideoDriver(nullptr);  // without a name the next one is tried
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(g_secondCreates, 1);
    any->Destroy(any);
}

// --- Slave screens ------------------------------------------------------------

TEST_F(GraphicsStart, SlaveScreensLiveBesideTheCurrentDevice) {
    OutputCapture out;
    ASSERT_EQ(InitGAL(), 0);
    VideoDevice* main = g_videoDevice;
    // Changed after the main screen exists, so the slave's device gets 5-6-5 at 16 bits while the
    // main screen stays at 32.
    fake_.bitsPerPixel = 16;
    fake_.rMask = 0xF800;
    fake_.gMask = 0x07E0;
    fake_.bMask = 0x001F;
    // The mode string reads width x height - depth.
    Surface* slave = CreateSlaveVideo("windib", "720x576-16");
    ASSERT_NE(slave, nullptr);
    EXPECT_EQ(g_videoDevice, main);
    ASSERT_NE(slave->video, nullptr);
    // The slave gets a device of its own, and the surface is both the result and that device's
    // screen. The current device is not replaced.
    EXPECT_NE(slave->video, main);
    EXPECT_EQ(slave->video->screen, slave);
    EXPECT_EQ(slave->w, 720);
    EXPECT_EQ(slave->h, 576);
    EXPECT_EQ(slave->format->bitsPerPixel, 16);
    EXPECT_EQ(slave->clipRect.w, 720);
    EXPECT_EQ(fake_.lastModeDepth, 16);
    EXPECT_EQ(slave->video->caps.screenFormat, slave->format);
    // Not cleared: a slave keeps what its driver gave it.
    EXPECT_EQ(slave->pixels[0], 0xAA);
    // The counter is compared as a difference, so only the slave's shutdown is measured.
    const int shutdowns = fake_.shutdowns;
    DestroySlaveVideo(slave->video);
    EXPECT_EQ(fake_.shutdowns, shutdowns + 1);
    EXPECT_EQ(g_videoDevice, main);
    DestroySlaveVideo(nullptr);
}

TEST_F(GraphicsStart, SlaveModeStringsWithoutBothSeparatorsAreRefused) {
    OutputCapture quiet;
    ASSERT_EQ(InitGAL(), 0);
    quiet.Take();
    struct Case {
        const char* mode;
        bool made;
    } cases[] = {
        {"720x576-16", true},
        {"640x480-32", true},
        {"720576-16", false},
        {"720x576", false},
        {"", false},
        {nullptr, false},
        {"0x576-16", false},                       // width 0 is no mode
        {"720x576-7", false},                      // nor a depth below 8
        {"99999999999999999999x576-16", false},    // saturates instead of overflowing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "(null)");
        // The main device stays open throughout, so the number of devices destroyed is taken
        // before each case and compared as a difference.
        const int destroys = fake_.destroys;
        OutputCapture out;
        Surface* slave = CreateSlaveVideo("windib", c.mode);
        out.Take();
        if (c.made) {
            ASSERT_NE(slave, nullptr);
            DestroySlaveVideo(slave->video);
            continue;
        }
        EXPECT_EQ(slave, nullptr);
        // The device is opened before the mode string is accepted, so every refusal has to close
        // it or it would leak.
        EXPECT_EQ(fake_.destroys, destroys + 1);  // the device is closed again
        // A mode the device cannot give says so first, on the same stream.
        const std::string err = out.Err();
        const std::string last = "ZORERA: Set video mode failure.\n";
        EXPECT_TRUE(err == last || err == "ZORERA: Slave_GetVideoMode error, not supported video mode.\n" + last)
            << err;
        EXPECT_EQ(out.Out(), "");
    }
}

TEST_F(GraphicsStart, SlaveScreensNeedTheMainDeviceToCheckTheirMode) {
    OutputCapture out;
    // The string is well formed, but the mode is checked through the current main device, and none
    // has been started here.
    EXPECT_EQ(CreateSlaveVideo("windib", "720x576-16"), nullptr);
    EXPECT_EQ(out.Out(), "");
    EXPECT_EQ(out.Err(),
              "ZORERA: Slave_GetVideoMode error, not supported video mode.\n"
              "ZORERA: Set video mode failure.\n");
    EXPECT_EQ(fake_.destroys, fake_.creates);
    EXPECT_EQ(CreateSlaveVideo("fbcon", "720x576-16"), nullptr);
}

TEST_F(GraphicsStart, ASlaveModeSmallerThanAskedIsRefused) {
    OutputCapture quiet;
    ASSERT_EQ(InitGAL(), 0);
    quiet.Take();
    // Set after InitGAL so that the main screen gets its full size and just the slave's mode comes
    // out too small.
    fake_.setModeShrink = 1;
    OutputCapture out;
    EXPECT_EQ(CreateSlaveVideo("windib", "720x576-16"), nullptr);
    EXPECT_EQ(out.Err(),
              "ZORERA: Slave video mode smaller than requested.\n"
              "ZORERA: Set video mode failure.\n");
}

TEST_F(GraphicsStart, SlaveDevicesThatCannotStartAreClosed) {
    // The slave's device fails in its own start, before its mode matters. It goes through one
    // shutdown and one destroy, the same path as the main device.
    fake_.initResult = -1;
    EXPECT_EQ(CreateSlaveVideo("windib", "720x576-16"), nullptr);
    EXPECT_EQ(fake_.destroys, 1);
    EXPECT_EQ(fake_.shutdowns, 1);
}

TEST_F(GraphicsStart, SlaveSurfaces) {
    VideoDevice* device = OpenVideoDriver("windib");
    ASSERT_NE(device, nullptr);
    Surface* s = CreateSlaveSurface(device, 720, 576, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 0);  // the size comes with the mode
    EXPECT_EQ(s->h, 0);
    // The alpha flag comes from the non-zero alpha mask in the call above.
    EXPECT_EQ(s->flags, SURFACE_HARDWARE | SURFACE_ALPHA);
    EXPECT_EQ(s->video, device);
    EXPECT_EQ(device->screen, s);
    EXPECT_EQ(device->caps.screenFormat, s->format);
    EXPECT_NE(s->map, nullptr);
    EXPECT_EQ(s->refCount, 1);
    s->refCount = 3;  // freed outright all the same (the leak check would see it)
    FreeSlaveSurface(s);
    FreeSlaveSurface(nullptr);
    // Cleared by hand so that the null check after the failed creation below speaks about that
    // call and not about the surface just freed.
    device->screen = nullptr;

    OutputCapture out;
    // Zero makes the very next allocation fail, and -1 switches the failure off again. The reset
    // has to follow directly, or later allocations would be hit as well.
    GalFailAllocationAfter(0);
    EXPECT_EQ(CreateSlaveSurface(device, 0, 0, 32, 0, 0, 0, 0), nullptr);
    GalFailAllocationAfter(-1);
    EXPECT_EQ(out.Err(), "Out of memory\n");
    EXPECT_EQ(device->screen, nullptr);
    device->Destroy(device);
}

}  // namespace
