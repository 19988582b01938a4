// The live view's layouts: the conversions, the channels the layout rows
// give, and what switching, paging and showing one channel hand to the
// engine, checked through the engine's call log.
#include <gtest/gtest.h>

#include "gui_state.h"
#include "layout_fixture.h"
#include "live_layouts.h"
#include "live_view_fixture.h"

namespace {

class LiveLayouts : public LayoutRowsTest {
protected:
    static std::vector<std::string> PreviewCalls(EngineCallLog& log) {
        return CallTexts(CallsOf(log.Take(), {"EngineStartPreview", "EnginePreviewNextPage", "EnginePreviewPrevPage",
                                              "EngineShowSingleChannel", "EngineStopPreview"}));
    }
};

TEST_F(LiveLayouts, StoredCodesBecomeLayoutIdsAndIdsTileCounts) {
    struct Case {
        int code, id, tiles;
    } cases[] = {{1, LIVE_LAYOUT_1, 1},  {2, LIVE_LAYOUT_4, 4},  {3, LIVE_LAYOUT_6, 6}, {4, LIVE_LAYOUT_8, 8},
                 {5, LIVE_LAYOUT_9, 9},  {6, LIVE_LAYOUT_16, 16}, {0, LIVE_LAYOUT_1, 1}, {7, LIVE_LAYOUT_1, 1},
                 {255, LIVE_LAYOUT_1, 1}, {-1, LIVE_LAYOUT_1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutCodeToId(c.code), c.id) << "code " << c.code;
        EXPECT_EQ(LayoutIdToTileCount(c.id), c.tiles) << "id " << c.id;
    }
    // No layout: the device's analog channel count.
    GetDeviceAbility()->analogChanCount = 8;
    EXPECT_EQ(LayoutIdToTileCount(LIVE_LAYOUT_NONE), 8);
    EXPECT_EQ(LayoutIdToTileCount(0), 8);
}

TEST_F(LiveLayouts, TheFirstChannelComesFromTheRowOfTheStoredCode) {
    Config(3).layout = PREVIEW_LAYOUT_6;  // row 3
    SetRow(3, 3, {});
    Config(3).rows[3][5] = 6;  // channel 7 in tile 5
    EXPECT_EQ(GetFirstLayoutChannel(3), 7);
    SetRow(3, 3, {});
    EXPECT_EQ(GetFirstLayoutChannel(3), LIVE_ROW_EMPTY);
    // A code past the rows names no row at all.
    Config(3).layout = 9;
    EXPECT_EQ(GetFirstLayoutChannel(3), LIVE_ROW_EMPTY);
    Config(1).layout = 0;
    SetRow(1, 0, {12});
    EXPECT_EQ(GetFirstLayoutChannel(1), 12);
}

TEST_F(LiveLayouts, APageReadsTheRowTheEngineNamesAndARowOutsideTheRecordIsEmpty) {
    const int row = EngineGetLayoutType(4);
    SetRow(3, row, {});
    Config(3).rows[row][1] = 8;  // tile 0 empty, then channels 9 and 3
    Config(3).rows[row][2] = 2;
    EXPECT_EQ(GetPageFirstChannel(3, 4), LIVE_PAGE_EMPTY);
    EXPECT_EQ(GetPageFirstUsedChannel(3, 4), 9);
    // One tile: the output's PTZ channel, whatever the rows hold.
    SetCurPtzChannel(5);
    EXPECT_EQ(GetPageFirstChannel(3, 1), 5);
    EXPECT_EQ(GetPageFirstUsedChannel(3, 1), 5);

    EngineOverride rowEight(&EngineOps::GetLayoutType, +[](int) { return 8; });
    EXPECT_EQ(GetPageFirstChannel(3, 4), LIVE_PAGE_EMPTY);
    EXPECT_EQ(GetPageFirstUsedChannel(3, 4), LIVE_PAGE_EMPTY);
    EngineOverride rowBelow(&EngineOps::GetLayoutType, +[](int) { return -1; });
    EXPECT_EQ(GetPageFirstUsedChannel(3, 16), LIVE_PAGE_EMPTY);
}

TEST_F(LiveLayouts, AFirstUsedChannelWithoutTheRecordIsMinusOne) {
    EngineOverride refused(&EngineOps::GetPreviewConfig, +[](int, PreviewConfig*) { return -1; });
    EXPECT_EQ(GetPageFirstUsedChannel(3, 9), -1);
    EXPECT_EQ(GetPageFirstChannel(3, 9), LIVE_PAGE_EMPTY);
}

TEST_F(LiveLayouts, SwitchingStartsTheLayoutAtTheFirstChannelOfItsStoredRow) {
    Config(3).layout = PREVIEW_LAYOUT_4;
    SetRow(3, 2, {});
    Config(3).rows[2][1] = 1;  // the first used tile is channel 2
    struct Case {
        int id;
        std::vector<std::string> calls;
        int layoutAfter;
    } cases[] = {
        // The engine answers 1: no next page.
        {LIVE_LAYOUT_1, {"EngineStartPreview(3, 1, 2)"}, LIVE_LAYOUT_1},
        {LIVE_LAYOUT_4, {"EngineStartPreview(3, 4, 2)"}, LIVE_LAYOUT_4},
        {LIVE_LAYOUT_6, {"EngineStartPreview(3, 6, 2)"}, LIVE_LAYOUT_6},
        {LIVE_LAYOUT_8, {"EngineStartPreview(3, 8, 2)"}, LIVE_LAYOUT_8},
        {LIVE_LAYOUT_9, {"EngineStartPreview(3, 9, 2)"}, LIVE_LAYOUT_9},
        {LIVE_LAYOUT_16, {"EngineStartPreview(3, 16, 2)"}, LIVE_LAYOUT_16},
        {LIVE_LAYOUT_NONE, {}, LIVE_LAYOUT_9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetPreviewLayout(LIVE_LAYOUT_9);
        SetSelectedTileChannel(3, 0);
        EngineCallLog log;
        EXPECT_EQ(SwitchLiveLayout(c.id), 0);
        EXPECT_EQ(PreviewCalls(log), c.calls);
        EXPECT_EQ(GetPreviewLayout(), c.layoutAfter);
        EXPECT_EQ(GetSelectedTileChannel(3), 2);
        EXPECT_EQ(GetCurFullScreenChannel(), FULL_SCREEN_NONE);
    }
    // A start that succeeds (0) goes on with the next page for one channel.
    EngineOverride started(&EngineOps::StartPreview, +[](int, int, int) { return 0; });
    EngineCallLog log;
    SwitchLiveLayout(LIVE_LAYOUT_1);
    EXPECT_EQ(PreviewCalls(log),
              (std::vector<std::string>{"EngineStartPreview(3, 1, 2)", "EnginePreviewNextPage(3, 1)"}));
}

TEST_F(LiveLayouts, SwitchingChangesNothingOnAnEmptyRowOrOutsideLiveView) {
    Config(3).layout = PREVIEW_LAYOUT_9;
    SetRow(3, 5, {});
    SetPreviewLayout(LIVE_LAYOUT_4);
    SetSelectedTileChannel(3, 7);
    EngineCallLog log;
    EXPECT_EQ(SwitchLiveLayout(LIVE_LAYOUT_16), 0);
    EXPECT_TRUE(PreviewCalls(log).empty());
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_4);
    EXPECT_EQ(GetSelectedTileChannel(3), 7);

    SetRow(3, 5, {3});
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    EXPECT_EQ(SwitchLiveLayout(LIVE_LAYOUT_16), 0);
    EXPECT_TRUE(log.TakeWithoutRefreshCalls().empty());  // not even the rows are read
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_4);
}

TEST_F(LiveLayouts, SteppingAPageCallsTheOperationAndPicksTheSelectedChannel) {
    SetCurPtzChannel(4);
    SetSequenceStateEx(12, 3);
    {
        EngineCallLog log;
        StepLivePage(LIVE_LAYOUT_1, 3, EnginePreviewNextPage);
        EXPECT_EQ(PreviewCalls(log), (std::vector<std::string>{"EnginePreviewNextPage(3, 1)"}));
    }
    EXPECT_EQ(GetSequenceStateEx(3), 2);  // the temporary channel ends
    EXPECT_EQ(GetSelectedTileChannel(3), 4);
    {
        EngineCallLog log;
        StepLivePage(LIVE_LAYOUT_16, 3, EnginePreviewPrevPage);
        EXPECT_EQ(PreviewCalls(log), (std::vector<std::string>{"EnginePreviewPrevPage(3, 1)"}));
    }
    EXPECT_EQ(GetSelectedTileChannel(3), 4);
    {
        EngineCallLog log;
        StepLivePage(LIVE_LAYOUT_NONE, 3, EnginePreviewNextPage);
        EXPECT_TRUE(PreviewCalls(log).empty());
    }
    EXPECT_EQ(GetSelectedTileChannel(3), 0);
    // Playback: nothing at all.
    SetScreenModeEx(SCREEN_MODE_PLAYBACK, 3);
    SetSelectedTileChannel(3, 9);
    EngineCallLog log;
    StepLivePage(LIVE_LAYOUT_4, 3, EnginePreviewNextPage);
    EXPECT_TRUE(log.TakeWithoutRefreshCalls().empty());
    EXPECT_EQ(GetSelectedTileChannel(3), 9);
}

TEST_F(LiveLayouts, OneChannelFullScreenRemembersTheMultiTileLayout) {
    SetPreviewLayout(LIVE_LAYOUT_9);
    {
        EngineCallLog log;
        ShowChannelFullScreen(6);
        EXPECT_EQ(PreviewCalls(log), (std::vector<std::string>{"EngineStartPreview(3, 1, 6)"}));
    }
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_1);
    EXPECT_EQ(GetSavedLiveLayoutEx(3), LIVE_LAYOUT_9);
    EXPECT_EQ(GetSelectedTileChannel(3), 6);
    ShowChannelFullScreen(7);  // the saved layout stays the first one
    EXPECT_EQ(GetSavedLiveLayoutEx(3), LIVE_LAYOUT_9);

    SetScreenMode(SCREEN_MODE_PTZ);
    {
        EngineCallLog log;
        ShowChannelFullScreen(3);
        EXPECT_EQ(PreviewCalls(log), (std::vector<std::string>{"EngineShowSingleChannel(3, 3)"}));
    }
    EXPECT_EQ(GetSelectedTileChannel(3), 7);
    SetScreenMode(SCREEN_MODE_ZOOM);
    EngineCallLog log;
    ShowChannelFullScreen(3);
    EXPECT_TRUE(log.TakeWithoutRefreshCalls().empty());
}

TEST_F(LiveLayouts, TheLayoutKeyCyclesByTheTotalChannelCount) {
    // 16 analog channels and the engine's 16 IP channels: every layout.
    std::vector<int> seen = {LIVE_LAYOUT_1};
    for (int i = 0; i < 6; ++i) seen.push_back(NextLiveLayout(seen.back()));
    EXPECT_EQ(seen, (std::vector<int>{LIVE_LAYOUT_1, LIVE_LAYOUT_4, LIVE_LAYOUT_6, LIVE_LAYOUT_8, LIVE_LAYOUT_9,
                                      LIVE_LAYOUT_16, LIVE_LAYOUT_1}));
    EXPECT_EQ(NextLiveLayout(LIVE_LAYOUT_NONE), 0);
    EXPECT_EQ(NextLiveLayout(0), 0);
    // Fewer channels than the next layout has tiles: back to one (the count
    // is 16 plus the engine's IP count).
    static int ipCount;
    EngineOverride ip(&EngineOps::GetIpChannelCount, +[] { return ipCount; });
    struct Case {
        int ip, from, to;
    } cases[] = {{-12, LIVE_LAYOUT_4, LIVE_LAYOUT_1}, {-11, LIVE_LAYOUT_4, LIVE_LAYOUT_6},
                 {-10, LIVE_LAYOUT_6, LIVE_LAYOUT_1}, {-9, LIVE_LAYOUT_6, LIVE_LAYOUT_8},
                 {-7, LIVE_LAYOUT_9, LIVE_LAYOUT_1},  {-6, LIVE_LAYOUT_9, LIVE_LAYOUT_16},
                 {-15, LIVE_LAYOUT_8, LIVE_LAYOUT_9}};
    for (const Case& c : cases) {
        ipCount = c.ip;
        EXPECT_EQ(NextLiveLayout(c.from), c.to) << "total " << 16 + c.ip << " from " << c.from;
    }
}

TEST_F(LiveLayouts, ApplyingEndsATemporaryChannelAndStartsTheSelectedOne) {
    SetSequenceStateEx(11, 1);
    SetSelectedTileChannel(1, 3);
    EngineCallLog log;
    EXPECT_EQ(ApplyLiveLayout(1, LIVE_LAYOUT_8), 0);
    EXPECT_EQ(PreviewCalls(log), (std::vector<std::string>{"EngineStartPreview(1, 8, 3)"}));
    EXPECT_EQ(GetSequenceStateEx(1), 1);
}

TEST_F(LiveLayouts, TheStoredLayoutBecomesTheSavedOne) {
    Config(3).layout = PREVIEW_LAYOUT_4;
    Config(1).layout = 0;
    EXPECT_EQ(ApplyStoredLayout(3), 0);
    EXPECT_EQ(ApplyStoredLayout(1), 0);
    EXPECT_EQ(GetSavedLiveLayoutEx(3), LIVE_LAYOUT_4);
    EXPECT_EQ(GetSavedLiveLayoutEx(1), LIVE_LAYOUT_1);
    // Output 2 shares the second output's values.
    SetSelectedTileChannel(2, 5);
    EXPECT_EQ(GetSelectedTileChannel(1), 5);
}

TEST_F(LiveLayouts, EveryPointOfTheLiveViewIsChannelOne) {
    for (Point p : {Point{0, 0}, Point{1023, 767}, Point{-5, 9000}}) EXPECT_EQ(GetChannelAtPoint(p.x, p.y), 1);
}

}  // namespace
