// Playback tiles under a point and the instant playback of one channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "gui_services.h"
#include "gui_state.h"
#include "layout_fixture.h"
#include "live_view_fixture.h"
#include "playback_state.h"
#include "playback_tiles.h"
#include "shared_screen_state.h"

namespace {

using PlaybackTiles = LayoutRowsTest;

// The main output is 1024 x 768: halves at 512 and 384, thirds at 341/682
// and 256/512, quarters at 256/512/768 and 192/384/576.
TEST_F(PlaybackTiles, TheTileUnderAPointWithItsBorders) {
    struct Case {
        int x, y, n, tile;
    } cases[] = {
        {900, 700, 1, 1},   {512, 384, 2, 1},  {513, 384, 2, 2},  {100, 191, 2, -1}, {100, 192, 2, 1},
        {100, 576, 2, 1},   {100, 577, 2, -1}, {511, 383, 4, 1},  {512, 383, 4, 1},  {513, 383, 4, 2},
        {512, 384, 4, 3},   {513, 384, 4, 4},  {511, 384, 3, 3},  {800, 600, 3, -1}, {341, 256, 9, 4},
        {342, 255, 9, 2},   {683, 767, 9, 9},  {682, 767, 9, 8},  {256, 192, 16, 5}, {1023, 767, 16, 16},
        {1023, 767, 15, -1}, {0, 0, 17, -1},   {0, 0, 0, -1},     {0, 0, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaybackTileAt(c.x, c.y, c.n), c.tile) << "(" << c.x << ", " << c.y << ") of " << c.n;
}

TEST_F(PlaybackTiles, ThePointTakesTheSplitViewOrTheTileShownAlone) {
    SetSelectedPlaybackChannelCount(4);  // also the tile count
    SetPlaybackSingleTile(2);
    EXPECT_EQ(PlaybackTileAtPoint(800, 600), 4);
    SetPlaybackTileCount(1);
    EXPECT_EQ(PlaybackTileAtPoint(800, 600), 2);
}

// What the playback picture shows, tile by tile, is what a point there
// picks (the playback menu's zoom acts on the tile under the pointer): the
// split of the channels played in their order, its cells past them empty;
// one tile alone over the whole output; the tile zoomed in alone.
TEST_F(PlaybackTiles, TheTilesShownAreTheTilesUnderAPoint) {
    struct Case {
        const char* what;
        std::vector<int> played;
        int tileCount, singleTile, zoomTile;  // zoomTile 0: not zoomed
        std::vector<int> shown;               // the channel of each tile shown (0: an empty cell)
    } cases[] = {
        {"one channel", {3}, 1, 1, 0, {3}},
        {"two side by side", {1, 3}, 2, 1, 0, {1, 3}},
        {"the second of two alone", {1, 3}, 1, 2, 0, {3}},
        {"three in a 2 x 2 split", {2, 4, 6}, 3, 1, 0, {2, 4, 6, 0}},
        {"five in a 3 x 3 split", {1, 2, 3, 4, 5}, 5, 1, 0, {1, 2, 3, 4, 5, 0, 0, 0, 0}},
        {"ten in a 4 x 4 split", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 1, 0,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0}},
        {"the third of four zoomed in", {1, 3, 5, 7}, 4, 1, 3, {5}},
        {"the tile alone zoomed in", {1, 3, 5, 7}, 1, 4, 1, {7}},
    };
    const int w = GetCurScreenWidth(), h = GetCurScreenHeight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSelectedPlaybackChannels();
        std::copy(c.played.begin(), c.played.end(), GetSelectedPlaybackChannels());
        SetSelectedPlaybackChannelCount(static_cast<int>(c.played.size()));
        SetPlaybackTileCount(c.tileCount);
        SetPlaybackSingleTile(c.singleTile);
        SetPlaybackZoomTile(c.zoomTile);
        SetPlaybackZoomed(c.zoomTile != 0);
        LiveTile tiles[LIVE_MAX_TILES];
        const int count = GetPlaybackTiles(w, h, tiles, LIVE_MAX_TILES);
        ASSERT_EQ(count, static_cast<int>(c.shown.size()));
        int covered = 0;
        for (int t = 0; t < count; ++t) {
            const Rect& rc = tiles[t].rc;
            EXPECT_EQ(tiles[t].channel, c.shown[t]) << "tile " << t;
            covered += (rc.right - rc.left) * (rc.bottom - rc.top);
            if (c.zoomTile != 0) continue;  // the pointer picks on the tiles themselves
            const int picked = PlaybackTileAtPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
            const int want = count == 1 ? c.singleTile : c.shown[t] > 0 ? t + 1 : -1;
            EXPECT_EQ(picked, want) << "the tile under the middle of tile " << t;
        }
        // Side by side, two tiles take the middle half of the height.
        EXPECT_EQ(covered, c.played.size() == 2 && count == 2 ? w * h / 2 : w * h);
    }
    SetPlaybackZoomed(0);
    // More than a split holds: its first 16; no channel: nothing.
    ClearSelectedPlaybackChannels();
    for (int i = 0; i < 20; ++i) GetSelectedPlaybackChannels()[i] = i + 1;
    SetSelectedPlaybackChannelCount(20);
    LiveTile tiles[LIVE_MAX_TILES];
    ASSERT_EQ(GetPlaybackTiles(w, h, tiles, LIVE_MAX_TILES), 16);
    EXPECT_EQ(tiles[15].channel, 16);
    SetSelectedPlaybackChannelCount(0);
    EXPECT_EQ(GetPlaybackTiles(w, h, tiles, LIVE_MAX_TILES), 0);
}

TEST_F(PlaybackTiles, TheEnginesPlaybackValueIsHandedBack) {
    EngineOverride value(&EngineOps::PlaybackGetValue, +[](int) { return 42; });
    EngineCallLog log;
    EXPECT_EQ(SyncPlaybackEngine(1), 0);
    EXPECT_EQ(CallTexts(log.Take()),
              (std::vector<std::string>{"EnginePlaybackGetValue(1)", "EnginePlaybackSetValue(42, 0, 1)"}));
}

class InstantPlayback : public LayoutRowsTest {
protected:
    static PlaybackRequest& Seen() {
        static PlaybackRequest request;
        return request;
    }
    static int& Answer() {
        static int answer;
        return answer;
    }
    static int Take(const PlaybackRequest* request, int, int*) {
        Seen() = *request;
        return Answer();
    }
    void SetUp() override {
        LayoutRowsTest::SetUp();
        Seen() = PlaybackRequest{};
        Answer() = 1;
        take_.emplace(&EngineOps::PlaybackSetChannels, Take);
    }
    void TearDown() override {
        take_.reset();
        LayoutRowsTest::TearDown();
    }
    std::optional<EngineOverride<decltype(EngineOps::PlaybackSetChannels)>> take_;
};

TEST_F(InstantPlayback, TheLastFiveMinutesOfOneChannel) {
    const time_t before = std::time(nullptr);
    EngineCallLog log;
    EXPECT_EQ(StartInstantPlayback(48), 1);
    const time_t after = std::time(nullptr);
    // The desktop thread may still be finishing an earlier test's work.
    const auto calls = CallsOf(log.Take(), {"EnginePlaybackSetChannels"});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "EnginePlaybackSetChannels");
    EXPECT_EQ(calls[0].args[1], "3");       // the current output
    EXPECT_EQ(calls[0].args[2], "(null)");  // no exceeded flag asked
    const PlaybackRequest& r = Seen();
    for (int i = 0; i < PLAYBACK_CHANNEL_MAX; ++i) EXPECT_EQ(r.channels[i], i == 47 ? 1 : 0) << i;
    EXPECT_EQ(r.recordType, PLAYBACK_FILTER_ALL);
    EXPECT_EQ(r.fileStatus, PLAYBACK_FILTER_ALL);
    EXPECT_EQ(r.end - r.start, 300);
    EXPECT_GE(r.end, before);
    EXPECT_LE(r.end, after);
    int start = 0, stop = 0;
    GetPlaybackTimeRange(&start, &stop);
    EXPECT_EQ(start, r.start);
    EXPECT_EQ(stop, r.end);
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 1);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 48);
    EXPECT_EQ(GetPlaybackTileCount(), 1);
    EXPECT_EQ(GetFoundFileCount(), 1);
    EXPECT_EQ(GetDispSwitchEnabled(), 1);  // forbidden only while the engine takes it
}

TEST_F(InstantPlayback, AChannelARequestCannotCarryStartsNothing) {
    SetSelectedPlaybackChannelCount(3);
    GetSelectedPlaybackChannels()[0] = 7;
    EngineCallLog log;
    EXPECT_EQ(StartInstantPlayback(49), -1);
    EXPECT_EQ(StartInstantPlayback(255), -1);
    EXPECT_TRUE(log.TakeWithoutRefreshCalls().empty());
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 3);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 7);
}

TEST_F(InstantPlayback, NoChannelFlagsNothingAndTheEnginesResultComesBack) {
    GetSelectedPlaybackChannels()[0] = 7;
    Answer() = -8;
    EXPECT_EQ(StartInstantPlayback(0), -8);
    for (int flag : Seen().channels) EXPECT_EQ(flag, 0);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 0);  // cleared, and no entry
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 1);
}

}  // namespace
