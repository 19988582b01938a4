// The screen extent of the outputs and the alignment of dirty rectangles.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "window.h"

namespace {

// Checks the size reported for each output and the clipping and alignment of a rectangle against
// that size. The extent tests read sizes from the active device configuration, while the later
// alignment tests fill in a pending configuration, which takes over once its valid flag is set.
class ScreenExtent : public EngineStateTest {};

TEST_F(ScreenExtent, EveryOutputAnswers) {
    int size[2] = {-1, -1};
    EXPECT_EQ(GetScreenExtentEx(DISP_DEV_VGA, size), 3);
    EXPECT_EQ(size[0], 1024);
    EXPECT_EQ(size[1], 768);

    // Reset so that sizes left by the previous call cannot pass for an answer.
    size[0] = size[1] = -1;
    EXPECT_EQ(GetScreenExtentEx(DISP_DEV_CVBS, size), 3);
    EXPECT_EQ(size[0], 704);
    EXPECT_EQ(size[1], 576);

    DeviceConfig config{};
    config.display[1].videoStandard = VIDEO_STANDARD_NTSC;
    EngineSetDeviceConfig(0, &config);
    GetScreenExtentEx(DISP_DEV_CVBS, size);
    EXPECT_EQ(size[1], 480);
}

TEST_F(ScreenExtent, PixelAlign) {
    // Inputs come first, then the expected rectangle and result. In the first row x 13..23 widens
    // to 8..24 and y 7..12 to 6..12, so columns snap to 8 and rows to 2. A negative origin moves
    // to 0 with the size kept: width 10 from x -5 becomes 16, not 8.
    struct Case {
        int id, x, y, w, h;
        int ex, ey, ew, eh, result;
    } cases[] = {
        {3, 13, 7, 10, 5, 8, 6, 16, 6, 1},
        {3, 0, 0, 1024, 768, 0, 0, 1024, 768, 1},
        {3, -5, -3, 10, 10, 0, 0, 16, 10, 1},
        {3, 1100, 10, 20, 20, 1024, 10, 0, 20, 0},     // past the right edge
        {3, 1020, 766, 20, 20, 1016, 766, 8, 2, 1},    // cut to the screen
        {3, 8, 8, 0, 0, 8, 8, 0, 0, 0},
        {1, 700, 570, 40, 40, 696, 570, 8, 6, 1},      // the second output's size
        {3, 0, 0, 2147483647, 2147483647, 0, 0, 1024, 768, 1},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(SetPixelAlign(c.id, &x, &y, &w, &h, 8), c.result) << c.x << "," << c.y;
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
    }
}

TEST_F(ScreenExtent, PixelAlignUsesAValidPendingConfiguration) {
    PendingDeviceConfig* pending = GetPendingDeviceConfig();
    pending->valid = 1;
    pending->config.output[DISP_DEV_VGA - 1].mode = 1;  // 800 x 600
    int x = 790, y = 590, w = 40, h = 40;
    // The right edge 830 is cut to 800, leaving 784..800; at 1024 x 768 the width would be 48 and
    // the height 40.
    EXPECT_EQ(SetPixelAlign(DISP_DEV_VGA, &x, &y, &w, &h, 8), 1);
    EXPECT_EQ(x, 784);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 10);
}

// The pending configuration sizes the output that was asked for, whichever
// output is current.
TEST_F(ScreenExtent, PixelAlignWithPendingConfigurationSizesTheGivenOutput) {
    PendingDeviceConfig* pending = GetPendingDeviceConfig();
    pending->valid = 1;
    pending->config.output[DISP_DEV_VGA - 1].mode = 1;  // 800 x 600
    pending->config.display[1].videoStandard = VIDEO_STANDARD_PAL;
    // The current output must differ from the one asked for, or sizing by the wrong one would go
    // unnoticed.
    ASSERT_EQ(GetCurDispDev(), DISP_DEV_VGA);
    int x = 900, y = 560, w = 200, h = 40;
    EXPECT_EQ(SetPixelAlign(DISP_DEV_CVBS, &x, &y, &w, &h, 8), 0);  // beyond 704
    EXPECT_EQ(x, 704);
    EXPECT_EQ(w, 0);
    x = 690, y = 560, w = 40, h = 40;
    EXPECT_EQ(SetPixelAlign(DISP_DEV_CVBS, &x, &y, &w, &h, 8), 1);
    EXPECT_EQ(x, 688);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);  // cut at 576, not at 600
}

}  // namespace
