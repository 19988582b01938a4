// The logos placed through the engine: the record handed over, the layer and
// type, the lines for out-of-range numbers, and the second output placed by
// its own size (PAL and NTSC).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "capture.h"
#include "engine_fixture.h"
#include "gdi.h"

namespace {

// Swaps two engine operations for recorders, so the placing code runs for real and the record it
// would hand to the engine lands in g_placed instead. Each test loops over a table: it clears
// g_placed, captures the printed output, makes one call and compares the stored arguments with the
// row. The fixture puts the recorders in after the base set-up and takes them out before the base
// tear-down. Both recorders share g_placed, so it must be cleared before each call for the count
// of 1 to hold.
struct Placed {
    int calls = 0;
    // zero starts at -1, so a check against 0 passes only if a recorder really stored a 0.
    int display = 0, logo = 0, layer = 0, type = 0, zero = -1;
    LogoRect rect{};
};
Placed g_placed;

int RecordLogo(int logo, const LogoRect* rect, int zero, int type) {
    ++g_placed.calls;
    g_placed.logo = logo;
    // Copied by value, because the checks run after the call has returned and the caller's record
    // may be gone by then.
    g_placed.rect = *rect;
    g_placed.zero = zero;
    g_placed.type = type;
    return 0;
}

int RecordOutputLogo(int display, const LogoRect* rect, int logo, int layer) {
    ++g_placed.calls;
    g_placed.display = display;
    g_placed.rect = *rect;
    g_placed.logo = logo;
    g_placed.layer = layer;
    return 0;
}

// Also checks the fixed part of the record: the four reserved fields must be 0 and the field named
// one must be 1.
bool SameRect(const LogoRect& r, int x, int y, int w, int h) {
    return r.x == x && r.y == y && r.width == w && r.height == h && r.reserved[0] == 0 && r.reserved[1] == 0 &&
           r.reserved[2] == 0 && r.reserved[3] == 0 && r.one == 1;
}

class OutputLogos : public EngineStateTest {
protected:
    // After the fixture has put the engine's own operations back.
    void SetUp() override {
        EngineStateTest::SetUp();
        g_placed = Placed{};
        logo_.emplace(&EngineOps::SetLogo, RecordLogo);
        output_.emplace(&EngineOps::SetOutputLogo, RecordOutputLogo);
    }
    void TearDown() override {
        output_.reset();
        logo_.reset();
        EngineStateTest::TearDown();
    }
    // Optional, so that each override begins in SetUp and ends in TearDown rather than living as
    // long as the fixture object.
    std::optional<EngineOverride<decltype(EngineOps::SetLogo)>> logo_;
    std::optional<EngineOverride<decltype(EngineOps::SetOutputLogo)>> output_;
};

TEST_F(OutputLogos, RecordLogosSitAtTheTopRight) {
    // Types 5 and 0 print the line and are placed as type 1 with the logo number unchanged. Type 3
    // is twice as wide, reaching column 576 + 64 = 640.
    struct Case {
        int type, logo;
        const char* line;
        int wantType, wantWidth;
    } cases[] = {
        {1, 7, "", 1, 32},
        {2, 3, "", 2, 32},
        {3, 9, "", 3, 64},
        {5, 2, "Error bmpIdx 5, Set it to be LOGO_RECORD!\n", 1, 32},
        {0, 2, "Error bmpIdx 0, Set it to be LOGO_RECORD!\n", 1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ", " << c.logo);
        g_placed = Placed{};
        OutputCapture out;
        EXPECT_EQ(SetLogoIdx(c.type, c.logo), 1);
        EXPECT_EQ(out.Out(), c.line);
        EXPECT_EQ(g_placed.calls, 1);
        EXPECT_EQ(g_placed.logo, c.logo);
        EXPECT_EQ(g_placed.type, c.wantType);
        EXPECT_EQ(g_placed.zero, 0);
        EXPECT_TRUE(SameRect(g_placed.rect, 576, 32, c.wantWidth, 32));
    }
}

// The main output places 64 x 64 logos 84 rows above its bottom; any other
// output 32 x 32 logos 52 rows above the bottom of its own screen.
TEST_F(OutputLogos, OutputLogosSitAtTheBottomLeftOfTheirOutput) {
    // The rows follow from the screen height: 576 - 52 = 524 for PAL and 480 - 52 = 428 for NTSC.
    // Neighbouring places are one logo side apart, 20 + 64 = 84 and 40 + 32 = 72. Refused numbers
    // 12 and 3 become logo 4.
    struct Case {
        int display, logo, standard;
        const char* line;
        int wantLogo, x, y, side, layer;
    } cases[] = {
        {DISP_DEV_VGA, 12, VIDEO_STANDARD_PAL, "Error bmpIdx 12, Set it to be LOGO_VOUT_MAIN!\n", 4, 20, 684, 64, 2},
        {DISP_DEV_VGA, 7, VIDEO_STANDARD_PAL, "", 7, 84, 684, 64, 1},
        {DISP_DEV_VGA, 11, VIDEO_STANDARD_PAL, "", 11, 20, 684, 64, 1},
        {DISP_DEV_CVBS, 5, VIDEO_STANDARD_PAL, "", 5, 40, 524, 32, 2},
        {DISP_DEV_CVBS, 11, VIDEO_STANDARD_PAL, "", 11, 72, 524, 32, 1},
        {DISP_DEV_CVBS, 11, VIDEO_STANDARD_NTSC, "", 11, 72, 428, 32, 1},
        {DISP_DEV_CVBS, 3, VIDEO_STANDARD_NTSC, "Error bmpIdx 3, Set it to be LOGO_VOUT_MAIN!\n", 4, 40, 428, 32,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display << ", " << c.logo << ", standard " << c.standard);
        // Static because the replacement below must convert to a plain function pointer and so
        // cannot capture; it reads the case's standard from here.
        static int standard;
        standard = c.standard;
        EngineOverride config(&EngineOps::GetDeviceConfig, +[](DeviceConfig* out) {
            *out = DeviceConfig{};
            out->display[1].videoStandard = static_cast<uint8_t>(standard);
            return 0;
        });
        g_placed = Placed{};
        OutputCapture out;
        EXPECT_EQ(SetOutLogoIdx(c.display, c.logo), 1);
        EXPECT_EQ(out.Out(), c.line);
        EXPECT_EQ(g_placed.calls, 1);
        EXPECT_EQ(g_placed.display, c.display);
        EXPECT_EQ(g_placed.logo, c.wantLogo);
        EXPECT_EQ(g_placed.layer, c.layer);
        EXPECT_TRUE(SameRect(g_placed.rect, c.x, c.y, c.side, c.side))
            << g_placed.rect.x << "," << g_placed.rect.y << " " << g_placed.rect.width;
    }
}

}  // namespace
