// Restarts of the live view: hiding and showing IP channels in the layout
// rows, the restart of every output, the engine's resume notice.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "gui_state.h"
#include "layout_fixture.h"
#include "live_layouts.h"
#include "live_restart.h"
#include "live_view_fixture.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

namespace {

// Fills the layout rows of outputs 1 to 3 with a mix of analog, IP and empty tiles, and lets the
// code under test write changed rows back through a replaced engine call. The tests hide or show
// IP channels, then compare the rows byte for byte with a copy taken before and read the engine's
// call log for starts, stops and saves.
class IpHiding : public LayoutRowsTest {
protected:
    // The engine keeps what it is given, as the recorder does.
    static int Apply(int output, const PreviewConfig* config) {
        // The whole struct is copied, so a later Config(output) reads back exactly what was
        // applied, with the layout as well as the rows.
        Config(output) = *config;
        return 0;
    }
    void SetUp() override {
        LayoutRowsTest::SetUp();
        // Set after the base SetUp and dropped before the base TearDown; the optional is there to
        // give the override that shorter life.
        apply_.emplace(&EngineOps::ApplyLayoutPages, Apply);
        // Rows 0..7 of outputs 1..3: analog channels, IP channels (17 and
        // up: bytes 16 and up) and empty tiles, different per output.
        for (int output = 1; output <= 3; ++output)
            for (int r = 0; r < PREVIEW_ROW_COUNT; ++r)
                for (int t = 0; t < PREVIEW_ROW_TILES; ++t)
                    Config(output).rows[r][t] = static_cast<uint8_t>((t * 7 + r * 3 + output * 5) % 40 == 39
                                                                         ? PREVIEW_TILE_EMPTY
                                                                         : (t * 7 + r * 3 + output * 5) % 40);
    }
    // A byte is the channel number less one, so channel 17 is byte 16, the first IP one. The empty
    // mark has to be ruled out by itself, since its value is above 16 too.
    static bool HoldsIp(const PreviewConfig& c, int row) {
        for (uint8_t byte : c.rows[row])
            if (byte != PREVIEW_TILE_EMPTY && byte >= 16) return true;
        return false;
    }
    void TearDown() override {
        apply_.reset();
        LayoutRowsTest::TearDown();
    }
    std::optional<EngineOverride<decltype(EngineOps::ApplyLayoutPages)>> apply_;
};

TEST_F(IpHiding, HidingAndShowingRestoreRowsOneToSevenByteForByte) {
    // A copy, not a reference: Config(3) itself changes when the channels are hidden. Row 1 starts
    // with (0 + 3 + 15) % 40 = 18, an IP byte, so there is something to hide.
    const PreviewConfig original = Config(3);
    ASSERT_TRUE(HoldsIp(original, 1));
    EXPECT_EQ(HideIpChansInLayout(3, 1), 0);
    const PreviewConfig hidden = Config(3);
    for (int r = 1; r < PREVIEW_ROW_COUNT; ++r) EXPECT_FALSE(HoldsIp(hidden, r)) << "row " << r;
    EXPECT_EQ(std::memcmp(hidden.rows[0], original.rows[0], PREVIEW_ROW_TILES), 0);  // row 0 is no layout's
    EXPECT_EQ(hidden.layout, original.layout);
    // Asked again: already hidden, nothing happens.
    EngineCallLog again;
    // The log was opened after the first hide, so it holds the calls of this second one alone.
    EXPECT_EQ(HideIpChansInLayout(3, 1), -1);
    EXPECT_TRUE(CallsOf(again.Take(), {"EngineApplyLayoutPages", "EngineStartPreview"}).empty());

    EngineCallLog log;
    EXPECT_EQ(HideIpChansInLayout(3, 0), 0);
    EXPECT_EQ(std::memcmp(&Config(3), &original, sizeof original), 0);
    // Showing the channels again saves the parameters once.
    EXPECT_EQ(CallsOf(log.Take(), {"EngineSaveParams"}).size(), 1u);
    EXPECT_EQ(HideIpChansInLayout(3, 0), -1);
}

// The calls are nested: hide 1, hide 2, show 2, show 1. If the outputs shared one backup, output
// 2's rows would overwrite output 1's and the last call would bring back the wrong ones. The rows
// must differ at the start, or the mix-up would go unnoticed.
TEST_F(IpHiding, EveryOutputKeepsItsOwnRows) {
    const PreviewConfig one = Config(1), two = Config(2);
    ASSERT_NE(std::memcmp(one.rows[1], two.rows[1], PREVIEW_ROW_TILES), 0);
    EXPECT_EQ(HideIpChansInLayout(1, 1), 0);
    EXPECT_EQ(HideIpChansInLayout(2, 1), 0);
    EXPECT_EQ(HideIpChansInLayout(2, 0), 0);
    EXPECT_EQ(HideIpChansInLayout(1, 0), 0);
    EXPECT_EQ(std::memcmp(&Config(1), &one, sizeof one), 0);
    EXPECT_EQ(std::memcmp(&Config(2), &two, sizeof two), 0);
    // Outputs run from 1 to 3; numbers on either side are refused with -1.
    for (int output : {0, 4, -1}) EXPECT_EQ(HideIpChansInLayout(output, 1), -1) << output;
}

TEST_F(IpHiding, TheLiveViewRestartsInTheStoredLayoutAtItsFirstChannel) {
    Config(3).layout = PREVIEW_LAYOUT_9;
    // Row 5 is the row of the 9-tile layout. With 17 and 18 hidden the first channel left is 4, so
    // the start reads output 3, 9 tiles, channel 4, and the selection moves from 9 to 4.
    SetRow(3, 5, {17, 18, 4});  // two IP channels, then channel 4
    SetSelectedTileChannel(3, 9);
    EngineCallLog log;
    EXPECT_EQ(HideIpChansInLayout(3, 1), 0);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EngineStartPreview", "EngineStopPreview"})),
              (std::vector<std::string>{"EngineStartPreview(3, 9, 4)"}));
    EXPECT_EQ(GetPreviewLayoutEx(3), LIVE_LAYOUT_9);
    EXPECT_EQ(GetSelectedTileChannel(3), 4);
    // Output 2 keeps no selected channel of its own.
    SetSelectedTileChannel(2, 9);
    Config(2).layout = PREVIEW_LAYOUT_4;
    SetRow(2, 2, {5});
    HideIpChansInLayout(2, 1);
    // The row's first channel is 5, yet the selection stays at 9.
    EXPECT_EQ(GetSelectedTileChannel(2), 9);
}

// All three channels of the 4-tile row are above 16, so hiding leaves no channel to start with.
// The output is stopped instead, and its selected channel and current layout stay as they were;
// the call still returns 0.
TEST_F(IpHiding, ARowOfIpChannelsOnlyLeavesTheViewStopped) {
    Config(1).layout = PREVIEW_LAYOUT_4;
    SetRow(1, 2, {17, 20, 32});
    SetSelectedTileChannel(1, 6);
    SetPreviewLayoutEx(1, LIVE_LAYOUT_16);
    EngineCallLog log;
    EXPECT_EQ(HideIpChansInLayout(1, 1), 0);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EngineStartPreview", "EngineStopPreview"})),
              (std::vector<std::string>{"EngineStopPreview(1)"}));
    EXPECT_EQ(GetSelectedTileChannel(1), 6);
    EXPECT_EQ(GetPreviewLayoutEx(1), LIVE_LAYOUT_16);
}

TEST_F(IpHiding, OutsideLiveViewTheRowsChangeButNothingRestarts) {
    SetScreenModeEx(SCREEN_MODE_PLAYBACK, 3);
    EngineCallLog log;
    EXPECT_EQ(HideIpChansInLayout(3, 1), 0);
    EXPECT_FALSE(HoldsIp(Config(3), 2));
    EXPECT_TRUE(CallsOf(log.Take(), {"EngineStartPreview", "EngineStopPreview"}).empty());
}

TEST_F(IpHiding, EditedRowsAreSavedAndHiddenWhileTheOutputHidesIp) {
    PreviewConfig edited = Config(3);
    // Makes the engine's row 1 differ from the edited one. Without this the comparison at the end
    // would also pass if the rows came back from the engine instead of from the saved edit.
    SetRow(3, 1, {});  // what the engine still holds
    SaveLayoutForIpHide(3, &edited);
    EXPECT_TRUE(HoldsIp(edited, 1));  // shown: nothing taken out
    HideIpChansInLayout(3, 1);
    PreviewConfig next = edited;
    // The config is changed in place: the IP channels are taken out of next, while the full rows
    // are kept for the next show.
    SaveLayoutForIpHide(3, &next);
    EXPECT_FALSE(HoldsIp(next, 1));
    // Showing again brings the edited rows back.
    HideIpChansInLayout(3, 0);
    for (int r = 1; r < PREVIEW_ROW_COUNT; ++r)
        EXPECT_EQ(std::memcmp(Config(3).rows[r], edited.rows[r], PREVIEW_ROW_TILES), 0) << "row " << r;
}

using LayoutChannels = LayoutRowsTest;

TEST_F(LayoutChannels, AChannelIsInTheLayoutWhenRowOneHoldsIt) {
    SetRow(2, 1, {3, 40, 255});
    EXPECT_EQ(IsChanInLayout(2, 3), 1);
    EXPECT_EQ(IsChanInLayout(2, 40), 1);
    // The highest channel a tile can hold: byte 254, one below the empty mark.
    EXPECT_EQ(IsChanInLayout(2, 255), 1);
    EXPECT_EQ(IsChanInLayout(2, 4), 0);
    // 256 would be the byte of an empty tile.
    EXPECT_EQ(IsChanInLayout(2, 256), 0);
    // Less one, channel 0 would be -1, which as a byte is 255, the empty mark again.
    EXPECT_EQ(IsChanInLayout(2, 0), 0);
    EXPECT_EQ(IsChanShownInLayout(2, 3), 1);
    // Channel 3 still sits in row 1, but being disabled it no longer counts as shown.
    EngineOverride disabled(&EngineOps::IsAnalogChannelEnabled, +[](int channel) { return channel == 3 ? 0 : 1; });
    EXPECT_EQ(IsChanShownInLayout(2, 3), 0);
    EXPECT_EQ(IsChanShownInLayout(2, 40), 1);
}

class RefreshAll : public LayoutRowsTest {
protected:
    // Gives starts and stops in the order they were made. Taking them empties the log, so each
    // call covers what happened since the one before.
    static std::vector<std::string> Starts(EngineCallLog& log) {
        return CallTexts(CallsOf(log.Take(), {"EngineStartPreview", "EngineStopPreview"}));
    }
};

TEST_F(RefreshAll, EveryOutputStopsAndThoseInLiveViewStartAgain) {
    // The PTZ channel belongs to the current output, so each is selected before its channel is
    // set. Those channels, 7 and 2, are the ones the restart uses.
    SetCurDispDev(1);
    SetCurPtzChannel(7);
    SetCurDispDev(3);
    SetCurPtzChannel(2);
    EngineCallLog log;
    EXPECT_EQ(RefreshAllPreviews(), 0);
    // All three outputs stop before the first start, and output 3 starts ahead of output 1.
    EXPECT_EQ(Starts(log), (std::vector<std::string>{"EngineStopPreview(1)", "EngineStopPreview(2)",
                                                     "EngineStopPreview(3)", "EngineStartPreview(3, 1, 2)",
                                                     "EngineStartPreview(1, 1, 7)"}));
    EXPECT_EQ(GetSelectedTileChannel(3), 2);
    EXPECT_EQ(GetSelectedTileChannel(1), 7);
    // The second output in playback, the main one in the guide.
    SetScreenModeEx(SCREEN_MODE_PLAYBACK, 1);
    // The guide counts as live view here: output 3 starts again, while output 1 in playback is
    // just stopped.
    SetScreenModeEx(SCREEN_MODE_GUIDE, 3);
    RefreshAllPreviews();
    EXPECT_EQ(Starts(log), (std::vector<std::string>{"EngineStopPreview(1)", "EngineStopPreview(2)",
                                                     "EngineStopPreview(3)", "EngineStartPreview(3, 1, 2)"}));
}

TEST_F(RefreshAll, TheAuxiliaryOutputStartsInItsLayoutUnlessItsRowIsEmpty) {
    EngineOverride aux(&EngineOps::HasAuxOutput, +[] { return 1; });
    // Outputs 1 and 3 are put in playback so that a start can come from output 2 alone.
    SetScreenModeEx(SCREEN_MODE_PLAYBACK, 1);
    SetScreenModeEx(SCREEN_MODE_PLAYBACK, 3);
    Config(2).layout = PREVIEW_LAYOUT_8;
    SetRow(2, 4, {9});
    EngineCallLog log;
    RefreshAllPreviews();
    EXPECT_EQ(Starts(log), (std::vector<std::string>{"EngineStopPreview(1)", "EngineStopPreview(2)",
                                                     "EngineStopPreview(3)", "EngineStartPreview(2, 8, 9)"}));
    Config(2).layout = PREVIEW_LAYOUT_1;
    SetRow(2, 1, {11});
    RefreshAllPreviews();
    // The one-tile layout reads row 1, as the 8-tile layout read row 4 above.
    EXPECT_EQ(Starts(log).back(), "EngineStartPreview(2, 1, 11)");
    SetRow(2, 1, {});
    RefreshAllPreviews();
    EXPECT_EQ(Starts(log), (std::vector<std::string>{"EngineStopPreview(1)", "EngineStopPreview(2)",
                                                     "EngineStopPreview(3)"}));
}

TEST_F(RefreshAll, TheResumeNoticeGoesOnlyWithTheOperationPassword) {
    // Static, so the lambda can read it without a capture and still convert to a plain function
    // pointer.
    static int answer = 7;
    EngineOverride resume(&EngineOps::ResumeLiveView, +[](int, int, int, int, int) { return answer; });
    SetCurUserLogin(0, 12);
    EngineCallLog log;
    // Without the operation password the result is 0 and the engine isn't called; with it the
    // engine's own answer, 7, comes back.
    EXPECT_EQ(NotifyLiveViewResume(), 0);
    EXPECT_TRUE(CallsOf(log.Take(), {"EngineResumeLiveView"}).empty());
    DeviceConfig config{};
    EngineGetDeviceConfig(&config);
    config.opPassword = 1;
    EngineSetDeviceConfig(0, &config);
    EXPECT_EQ(NotifyLiveViewResume(), 7);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EngineResumeLiveView"})),
              (std::vector<std::string>{"EngineResumeLiveView(1, 12, 0, 0, 0)"}));
}

// ---- Resolution change ----

// A screen over the live view that counts the closes it is asked for.
int g_closesAsked = 0;
LRESULT ScreenProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    // Counted, then passed on, so the default handling of the close still takes place.
    if (message == MSG_CLOSE) ++g_closesAsked;
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

class ResolutionChange : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The counter is a global and outlives a test, so it starts from zero each time.
        g_closesAsked = 0;
    }
    void TearDown() override {
        // The restart state is also kept outside the fixture; a change left pending would carry
        // over into the next test.
        ResetLiveRestartState();
        ScreenTest::TearDown();
    }
};

TEST_F(ResolutionChange, EveryScreenClosesTheLiveViewRestartsAndTheChangeWaitsForConfirmation) {
    OpenWindow({100, 100, 400, 300}, ScreenProc);
    SetCurPtzChannel(5);
    EngineCallLog log;
    EXPECT_EQ(ApplyResolutionChange(), 0);
    Pump();
    EXPECT_EQ(g_closesAsked, 1);
    // The view restarts with the PTZ channel set above, alone on output 3, with no stop before it.
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EngineStartPreview", "EngineStopPreview"})),
              (std::vector<std::string>{"EngineStartPreview(3, 1, 5)"}));
    EXPECT_EQ(GetCurFullScreenChannel(), FULL_SCREEN_NONE);
    EXPECT_EQ(GetResolutionPending(), 1);
    int confirmations = 0;
    // The handler must be in place before the confirmation is asked for: it presses OK while
    // ConfirmResolutionChange is still running, and the pending flag falls once that returns.
    OnNextDialog([&](HWND dialog) {
        ++confirmations;
        EXPECT_EQ(GetResolutionPending(), 1) << "pending while the confirmation is open";
        EXPECT_EQ(GetResolutionConfirmWindow(), dialog);
        ClickControl(dialog, IDOK);
    });
    EXPECT_EQ(ConfirmResolutionChange(), 0);
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(GetResolutionPending(), 0);
}

TEST_F(ResolutionChange, TheLanguageSwitchClosesEveryScreenAndRaisesItsFlags) {
    OpenWindow({100, 100, 400, 300}, ScreenProc);
    const int language = SystemInfo.language;
    // Picks a language other than the current one, so the switch has a change to carry over into
    // SystemInfo.
    GetDeviceConfig()->language = language == 1 ? 0 : 1;
    EXPECT_EQ(BeginLangSwitch(), 0);
    Pump();
    EXPECT_EQ(static_cast<uint32_t>(SystemInfo.language), GetDeviceConfig()->language);
    EXPECT_EQ(GetLangSwitchState(), 1);
    EXPECT_EQ(GetLangSwitching(), 1);
    EXPECT_EQ(g_closesAsked, 1);
    // Back as it was; the end of the switch writes the main configuration
    // file, which the language page's own tests cover.
    SystemInfo.language = language;
    // Both flags are still raised after BeginLangSwitch returns, so the test lowers them itself.
    SetLangSwitchState(0);
    SetLangSwitching(0);
}

}  // namespace
