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
    // One tile: the channel chosen to be shown alone, else the output's PTZ
    // channel, whatever the rows hold.
    SetCurPtzChannel(5);
    EXPECT_EQ(GetPageFirstChannel(3, 1), 5);
    EXPECT_EQ(GetPageFirstUsedChannel(3, 1), 5);
    SetSelectedTileChannel(3, 11);
    EXPECT_EQ(GetPageFirstChannel(3, 1), 11);
    EXPECT_EQ(GetPageFirstUsedChannel(3, 1), 11);
    SetSelectedTileChannel(3, 0);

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

// The next and previous screen keys step the page the output shows (the
// engine keeps its own page of the same steps): a multi-tile layout goes
// through the pages that hold a channel of its row and round, its first
// channel becoming the selected one; the single layout goes through the
// channels of its row. The channel under a point follows the page shown.
TEST_F(LiveLayouts, SteppingAPageShowsTheNextPageAndPicksItsFirstChannel) {
    SetSequenceStateEx(12, 3);
    {
        EngineCallLog log;
        SetPreviewLayout(LIVE_LAYOUT_4);
        StepLivePage(LIVE_LAYOUT_4, 3, EnginePreviewNextPage);
        EXPECT_EQ(PreviewCalls(log), (std::vector<std::string>{"EnginePreviewNextPage(3, 1)"}));
    }
    EXPECT_EQ(GetSequenceStateEx(3), 2);  // the temporary channel ends
    // The engine's rows: channels 1..16 in order. 16 channels in 4 tiles are
    // four pages; 9 tiles two, the second with 7 channels and 2 empty tiles.
    const struct {
        int layout;
        LivePageOp op;
        int page, selected, topLeft, bottomRight;
    } steps[] = {
        {LIVE_LAYOUT_4, EnginePreviewNextPage, 2, 9, 9, 12},  // from page 1 (channels 5..8)
        {LIVE_LAYOUT_4, EnginePreviewNextPage, 3, 13, 13, 16},
        {LIVE_LAYOUT_4, EnginePreviewNextPage, 0, 1, 1, 4},  // round to the first
        {LIVE_LAYOUT_4, EnginePreviewPrevPage, 3, 13, 13, 16},
        {LIVE_LAYOUT_9, EnginePreviewNextPage, 1, 10, 10, LIVE_NO_TILE},
        {LIVE_LAYOUT_9, EnginePreviewNextPage, 0, 1, 1, 9},
        {LIVE_LAYOUT_16, EnginePreviewNextPage, 0, 1, 1, 16},  // one page only
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.layout) + " to page " + std::to_string(s.page));
        SetPreviewLayout(s.layout);
        StepLivePage(s.layout, 3, s.op);
        EXPECT_EQ(GetLivePage(3, LayoutIdToTileCount(s.layout)), s.page);
        EXPECT_EQ(GetSelectedTileChannel(3), s.selected);
        EXPECT_EQ(GetChannelAtPoint(5, 5), s.topLeft);
        EXPECT_EQ(GetChannelAtPoint(1020, 765), s.bottomRight);
    }
    // Another layout starts at its first page again.
    SetScreenMode(SCREEN_MODE_LIVE);
    SwitchLiveLayout(LIVE_LAYOUT_4);
    EXPECT_EQ(GetChannelAtPoint(5, 5), 1);

    // The single layout: the next and previous channel of its row, round.
    SetPreviewLayout(LIVE_LAYOUT_1);
    SetSelectedTileChannel(3, 15);
    const struct {
        LivePageOp op;
        int channel;
    } singles[] = {{EnginePreviewNextPage, 16}, {EnginePreviewNextPage, 1}, {EnginePreviewPrevPage, 16}};
    for (const auto& single : singles) {
        StepLivePage(LIVE_LAYOUT_1, 3, single.op);
        EXPECT_EQ(GetSelectedTileChannel(3), single.channel);
        EXPECT_EQ(GetChannelAtPoint(500, 400), single.channel);
    }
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

// The tiles of each layout on the main output (1024 x 768) and on the second
// output (704 x 576), the 6- and 8-tile layouts' large tile among them; grid
// lines belong to the tile after them.
TEST_F(LiveLayouts, TheTileUnderAPointFollowsTheLayoutsGrid) {
    struct Case {
        int layout, x, y, w, h, tile;
    } cases[] = {
        {LIVE_LAYOUT_1, 0, 0, 1024, 768, 0},      {LIVE_LAYOUT_1, 1023, 767, 1024, 768, 0},
        {LIVE_LAYOUT_4, 511, 383, 1024, 768, 0},  {LIVE_LAYOUT_4, 512, 383, 1024, 768, 1},
        {LIVE_LAYOUT_4, 511, 384, 1024, 768, 2},  {LIVE_LAYOUT_4, 1000, 700, 1024, 768, 3},
        {LIVE_LAYOUT_9, 340, 255, 1024, 768, 0},  {LIVE_LAYOUT_9, 341, 256, 1024, 768, 4},
        {LIVE_LAYOUT_9, 682, 100, 1024, 768, 2},  {LIVE_LAYOUT_9, 681, 511, 1024, 768, 4},
        {LIVE_LAYOUT_9, 682, 512, 1024, 768, 8},  {LIVE_LAYOUT_16, 255, 191, 1024, 768, 0},
        {LIVE_LAYOUT_16, 256, 192, 1024, 768, 5}, {LIVE_LAYOUT_16, 768, 576, 1024, 768, 15},
        {LIVE_LAYOUT_16, 600, 100, 1024, 768, 2}, {LIVE_LAYOUT_16, 100, 600, 1024, 768, 12},
        // 6 tiles: the top-left 2 x 2 cells are tile 0.
        {LIVE_LAYOUT_6, 10, 10, 1024, 768, 0},    {LIVE_LAYOUT_6, 681, 511, 1024, 768, 0},
        {LIVE_LAYOUT_6, 682, 0, 1024, 768, 1},    {LIVE_LAYOUT_6, 682, 256, 1024, 768, 2},
        {LIVE_LAYOUT_6, 0, 512, 1024, 768, 3},    {LIVE_LAYOUT_6, 341, 767, 1024, 768, 4},
        {LIVE_LAYOUT_6, 1023, 767, 1024, 768, 5},
        // 8 tiles: the top-left 3 x 3 cells are tile 0.
        {LIVE_LAYOUT_8, 0, 0, 1024, 768, 0},      {LIVE_LAYOUT_8, 767, 575, 1024, 768, 0},
        {LIVE_LAYOUT_8, 768, 0, 1024, 768, 1},    {LIVE_LAYOUT_8, 768, 192, 1024, 768, 2},
        {LIVE_LAYOUT_8, 1023, 575, 1024, 768, 3}, {LIVE_LAYOUT_8, 0, 576, 1024, 768, 4},
        {LIVE_LAYOUT_8, 767, 576, 1024, 768, 6},  {LIVE_LAYOUT_8, 768, 767, 1024, 768, 7},
        // The second output's grid.
        {LIVE_LAYOUT_4, 351, 287, 704, 576, 0},   {LIVE_LAYOUT_4, 352, 288, 704, 576, 3},
        {LIVE_LAYOUT_8, 527, 431, 704, 576, 0},   {LIVE_LAYOUT_8, 528, 431, 704, 576, 3},
        // Outside the output, or no layout: no tile.
        {LIVE_LAYOUT_4, -1, 10, 1024, 768, -1},   {LIVE_LAYOUT_4, 1024, 10, 1024, 768, -1},
        {LIVE_LAYOUT_16, 10, 768, 1024, 768, -1}, {LIVE_LAYOUT_4, 710, 10, 704, 576, -1},
        {LIVE_LAYOUT_NONE, 10, 10, 1024, 768, -1}, {0, 10, 10, 1024, 768, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveTileAt(c.layout, c.x, c.y, c.w, c.h), c.tile) << c.layout << " at " << c.x << "," << c.y;
}

// The channel under a point is the one its tile shows in the output's
// layout row: tile t of the 16-tile page shows channel 16 - t here.
TEST_F(LiveLayouts, TheChannelUnderAPointIsItsTilesChannel) {
    for (int tiles : {4, 6, 8, 9, 16}) {
        const int row = EngineGetLayoutType(tiles);
        SetRow(3, row, {});
        for (int t = 0; t < tiles; ++t) Config(3).rows[row][t] = static_cast<uint8_t>(15 - t);
    }
    struct Case {
        int layout, x, y, channel;
    } cases[] = {
        {LIVE_LAYOUT_4, 100, 100, 16},  {LIVE_LAYOUT_4, 900, 700, 13}, {LIVE_LAYOUT_9, 500, 400, 12},
        {LIVE_LAYOUT_16, 900, 100, 13}, {LIVE_LAYOUT_16, 10, 760, 4},  {LIVE_LAYOUT_6, 600, 400, 16},
        {LIVE_LAYOUT_6, 900, 400, 14},  {LIVE_LAYOUT_8, 700, 500, 16}, {LIVE_LAYOUT_8, 1000, 700, 9},
        {LIVE_LAYOUT_4, 1024, 100, LIVE_NO_TILE},
    };
    for (const Case& c : cases) {
        SetPreviewLayout(c.layout);
        EXPECT_EQ(GetChannelAtPoint(c.x, c.y), c.channel) << c.layout << " at " << c.x << "," << c.y;
    }
    // An empty tile shows no channel.
    SetPreviewLayout(LIVE_LAYOUT_4);
    Config(3).rows[EngineGetLayoutType(4)][3] = PREVIEW_TILE_EMPTY;
    EXPECT_EQ(GetChannelAtPoint(900, 700), LIVE_NO_TILE);
    // The single layout shows the channel chosen last, wherever the point.
    SetPreviewLayout(LIVE_LAYOUT_1);
    SetSelectedTileChannel(3, 7);
    EXPECT_EQ(GetChannelAtPoint(900, 700), 7);
}

}  // namespace
