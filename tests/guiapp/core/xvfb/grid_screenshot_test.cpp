// The channel grid and a bottom row of layout buttons on a real X server
// (run under xvfb-run with SDL_VIDEODRIVER=x11): a test dialog built from the
// shared helpers the way a screen builds itself (16 analog channels, two of
// them disabled, 20 IP channels in two rows, a row of fitted buttons, one of
// them disabled, on the dark bottom band), and a screenshot of the host
// window taken by xwd must show the frame buffer pixel for pixel. With
// SVT_SHOTS_DIR set, the screenshot is kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "channel_grid.h"
#include "config.h"
#include "engine_fixture.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "screen_harness.h"
#include "window_shot.h"

namespace {

constexpr uint32_t kAll = 0xFFFFFFFFu;
// Every channel but analog 7 and IP channel 2 (channel 18).
constexpr uint32_t kTickedLo = ~(1u << 6) & ~(1u << 17), kTickedHi = kAll;
constexpr int kFormatId = 4154, kEraseId = 4155;

int TwentyIpChannels(uint32_t* mask) {
    *mask = 0xFFFFF;
    return 0;
}

int ThreeAndFourDisabled(int channel) { return channel >= 1 && channel <= 16 && channel != 3 && channel != 4; }

int BandHeight() {
    CtrlInfo* info = nullptr;
    return GetCtrlInfo("searchresult", "format", &info) == 1 ? info->h : 0;
}

LRESULT GridDialogProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: {
        CreateChanCheckBoxes(hwnd, kAll, kAll);
        SetChanCheckBoxes(hwnd, kTickedLo, kTickedHi, 1);
        // Both keys stand at one x (the button changes its caption between
        // them), so the row is spread by offsets of its own.
        int shift = -400;
        shift += CreateLayoutButtonFit(hwnd, "searchresult", "format", kFormatId, 1, shift, 4);
        CreateLayoutButtonFit(hwnd, "searchresult", "erase", kEraseId, 0, shift + 130, 4);
        CreateLayoutButton(hwnd, "searchresult", "erase", IDCANCEL, 1);
        return 0;
    }
    case MSG_PAINT: {
        HDC hdc = BeginPaint(hwnd);
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
        SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
        DrawChanCheckBoxLabels(hdc, kAll, kAll);
        Rect client{};
        GetClientRect(hwnd, &client);
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, 40, 39, 37));
        const int band = BandHeight();
        FillBox(hdc, 0, client.bottom - band, client.right, band);
        EndPaint(hwnd, hdc);
        return 0;
    }
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

class GridOnX : public ScreenTest {};

TEST_F(GridOnX, AFullGridWithTwoIpRowsAndARowOfLayoutButtonsShowsTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    EngineOverride ip(&EngineOps::GetIpChannelMask, TwentyIpChannels);
    EngineOverride enabled(&EngineOps::IsAnalogChannelEnabled, ThreeAndFourDisabled);
    CaptionOverride wide("searchresult", "format", "Format the removable device");
    RunModal([&] { return OpenDialog(GridDialogProc, {112, 84, 912, 684}); }, [&](HWND dialog) {
        Pump();
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, ChanBoxId(36))));  // IP channel 20, third row
        EXPECT_EQ(SendDlgItemMessage(dialog, ChanBoxId(7), BM_GETCHECK, 0, 0), 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, ChanBoxId(3))));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kEraseId)));
        ExpectWindowShowsFrame("channel_grid");
    });
}

}  // namespace
