// The PTZ set-up tables: what the cruise list shows for a point under each
// kind of channel, the store of a point, the clearing of a route in the
// engine (in the engine's argument order) and of a channel, and that
// nothing outside the tables is read or written.
#include <cstring>

#include "ptz_fixture.h"

namespace {

// Sets the channel profile to chosen abilities and limits, calls the table functions directly
// without any window, and checks the global arrays, the returned values or the logged engine
// calls. The tables are shared by all tests, so they are cleared before and after each one.
// Channels and presets count from 1 in calls and from 0 in the arrays, while routes count from 0
// in both: preset 7 of channel 4 is at [3][6].
class PtzTablesTest : public EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        g_ptzProfile = PtzProfile{};
        profile_.emplace();
        // Channel 0 means all channels.
        ClearPtzChannelTables(0);
    }
    void TearDown() override {
        ClearPtzChannelTables(0);
        profile_.reset();
        EngineStateTest::TearDown();
    }
    // Eight presets share a byte, lowest bit first: preset 7 is bit 6 of byte 0, preset 9 is bit 0
    // of byte 1.
    static void SetPresetBit(int ch, int p) { g_ptzPresetSetBits[ch - 1][(p - 1) / 8] |= 1u << ((p - 1) % 8); }

private:
    std::optional<PtzProfileScope> profile_;
};

// With values kept per preset, the preset's bit decides whether they show. Otherwise the point's
// own key point decides: the in-route marker where the channel has no key points, a number above 0
// where it has. A range with no spread shows nothing, even for a preset that is set.
TEST_F(PtzTablesTest, ShownTimeAndSpeedFollowTheChannelKind) {
    struct Case {
        const char* name;
        int holds;     // values kept per preset
        int keyPoints;
        int fixed;     // highest == lowest time and speed
        int keyPoint;  // of the point
        bool presetSet;
        bool shown;
    };
    const Case cases[] = {
        {"per preset, bit set", 1, 0, 0, 0, true, true},
        {"per preset, bit clear", 1, 0, 0, 0, false, false},
        {"no key points, in route", 0, 0, 0, PTZ_KEYPOINT_IN_ROUTE, false, true},
        {"no key points, not in route", 0, 0, 0, PTZ_KEYPOINT_NOT_IN_ROUTE, false, false},
        {"no key points, never stored", 0, 0, 0, 0, false, false},
        {"key points, placed", 0, 8, 0, 3, false, true},
        {"key points, not placed", 0, 8, 0, 0, false, false},
        {"fixed range", 1, 0, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the preset bit of the case before, which would otherwise make "bit clear"
        // show its values.
        ClearPtzChannelTables(0);
        g_ptzProfile.holdsTime = g_ptzProfile.holdsSpeed = c.holds;
        g_ptzProfile.keyPoints = c.keyPoints;
        g_ptzProfile.timeMax = g_ptzProfile.speedMax = c.fixed ? 0 : 255;
        CruisePoint* point = FindCruisePoint(4, 0, 7);
        ASSERT_NE(point, nullptr);
        point->keyPoint = static_cast<int16_t>(c.keyPoint);
        point->speed = 11, point->dwell = 22;
        // Index 0 is the speed and index 1 the time. The four numbers all differ, so a result
        // tells both its source and whether the two were swapped: a time of 44 is the preset's, 22
        // the point's.
        g_ptzPresetPointValues[3][6][0] = 33, g_ptzPresetPointValues[3][6][1] = 44;
        if (c.presetSet) SetPresetBit(4, 7);
        const int time = GetShownCruiseTime(4, 7, 0);
        const int speed = GetShownCruiseSpeed(4, 7, 0);
        if (!c.shown) {
            EXPECT_EQ(time, -1);
            EXPECT_EQ(speed, -1);
        } else {
            EXPECT_EQ(time, c.holds ? 44 : 22);
            EXPECT_EQ(speed, c.holds ? 33 : 11);
        }
    }
}

TEST_F(PtzTablesTest, StoreKeepsPerPresetValuesApartFromThePoint) {
    StoreCruisePoint(3, 1, 5, 9, 70, 80, 1);
    const CruisePoint* point = FindCruisePoint(3, 1, 9);
    EXPECT_EQ(point->preset, 9);
    EXPECT_EQ(point->keyPoint, 5);
    EXPECT_EQ(point->speed, 0) << "the point's own values stay";
    // Channel 3, preset 9.
    EXPECT_EQ(g_ptzPresetPointValues[2][8][0], 70);
    EXPECT_EQ(g_ptzPresetPointValues[2][8][1], 80);

    g_ptzProfile.holdsTime = g_ptzProfile.holdsSpeed = 0;  // values in the route, no key points
    StoreCruisePoint(3, 1, 5, 10, 71, 81, 0);
    point = FindCruisePoint(3, 1, 10);
    // The 5 passed in is not kept; the marker replaces it, as there are no key points to number.
    EXPECT_EQ(point->keyPoint, PTZ_KEYPOINT_IN_ROUTE);
    EXPECT_EQ(point->speed, 71);
    EXPECT_EQ(point->dwell, 81);
}

TEST_F(PtzTablesTest, OutsideTheTablesNothingIsReadOrWritten) {
    const CruiseRoute before = g_ptzCruiseRoutes[31][31];
    // The tables hold 32 channels, so 33 is the first past the end, and 0 would land one before
    // the start.
    for (int ch : {-2, 0, 33, 40, 48}) {
        SCOPED_TRACE(ch);
        StoreCruisePoint(ch, 0, 1, 1, 5, 5, 1);
        SetPtzRouteSet(ch, 0, 1);
        SetPtzTrackRecorded(ch, 1, 1);
        EXPECT_EQ(IsPtzRouteSet(ch, 0), 0);
        EXPECT_EQ(IsPtzTrackRecorded(ch, 1), 0);
        EXPECT_EQ(FindCruisePoint(ch, 0, 1), nullptr);
        EXPECT_EQ(GetCruisePointTime(ch, 0, 1), 0);
    }
    // Presets run from 1 to 256, so 0 and 257 are the nearest misses on either side.
    for (int p : {0, 257, -1}) EXPECT_EQ(FindCruisePoint(1, 0, p), nullptr);
    for (int r : {-1, 32}) EXPECT_EQ(FindCruiseRoute(1, r), nullptr);
    SetPtzTrackRecorded(1, 17, 1);
    EXPECT_EQ(IsPtzTrackRecorded(1, 17), 0);
    // The last route of the last channel is the one a write slightly out of range would be likely
    // to hit.
    EXPECT_EQ(std::memcmp(&before, &g_ptzCruiseRoutes[31][31], sizeof before), 0);
    EXPECT_EQ(GetCruisePointKeyPoint(g_ptzCruiseRoutes[0][0], 0), 0);
}

TEST_F(PtzTablesTest, EngineCountsAreCutToTheTables) {
    g_ptzProfile.presets = 100000, g_ptzProfile.routes = 999, g_ptzProfile.tracks = 12, g_ptzProfile.keyPoints = 4000;
    EXPECT_EQ(PtzPresetLimit(1), PTZ_PRESET_MAX);
    EXPECT_EQ(PtzRouteLimit(1), PTZ_ROUTE_MAX);
    EXPECT_EQ(PtzTrackLimit(1), PTZ_TRACK_SHOWN);
    EXPECT_EQ(PtzKeyPointLimit(1), PTZ_KEYPOINT_MAX);
    // A negative count becomes 0, so loops up to the limit do not run.
    g_ptzProfile.presets = -5;
    EXPECT_EQ(PtzPresetLimit(1), 0);
}

TEST_F(PtzTablesTest, ClearingARouteUsesWhatTheChannelOffers) {
    EngineCallLog log;
    // With neither way of clearing on offer the call fails, and nothing is sent to the engine.
    EXPECT_EQ(ClearCruiseRouteInEngine(2, 0), -1);
    EXPECT_TRUE(PtzLines(log.Take(), "EnginePtzClear").empty());
    EXPECT_TRUE(PtzLines(log.Take(), "EnginePtzDelete").empty());

    g_ptzProfile.canDeleteKeyPoint = 1;
    g_ptzProfile.keyPoints = 3;
    // Route 1, key point 1, preset 2.
    StoreCruisePoint(2, 1, 1, 2, 0, 0, 1);  // preset 2 stored, preset 3 and 4 never
    log.Take();
    EXPECT_EQ(ClearCruiseRouteInEngine(2, 1), 0);
    // The engine takes channel, preset, route, key point, while the store takes channel, route,
    // key point, preset. All three key points are deleted, and those without a preset send 0.
    const std::vector<std::string> expected = {"EnginePtzDeleteKeyPoint 2 2 1 1", "EnginePtzDeleteKeyPoint 2 0 1 2",
                                               "EnginePtzDeleteKeyPoint 2 0 1 3"};
    EXPECT_EQ(PtzLines(log.Take(), "EnginePtzDelete"), expected);

    // With this ability the whole route goes in one call, even though single key points could be
    // deleted too.
    g_ptzProfile.canClearCruise = 1;
    EXPECT_EQ(ClearCruiseRouteInEngine(2, 1), 0);
    EXPECT_EQ(PtzLines(log.Take(), "EnginePtzClearCruise"), std::vector<std::string>{"EnginePtzClearCruise 2 1"});
}

TEST_F(PtzTablesTest, ClearingAChannelClearsItsTablesAndRunFlags) {
    for (int ch : {1, 2}) {
        SetPresetBit(ch, 3);
        StoreCruisePoint(ch, 0, 1, 3, 1, 1, 1);
        SetPtzRouteRunning(ch, 0, 1);
        SetPtzTrackRunning(ch, 2, 1);
    }
    // The cruise flag set next belongs to the current channel, so clearing channel 1 has to reset
    // it and clearing 33 must not.
    SetCurPtzChannel(1);
    SetChanCruiseRunning(1);
    ClearPtzChannelTables(33);
    EXPECT_EQ(IsPtzPresetSet(1, 3), 1) << "33 changes nothing";
    EXPECT_EQ(GetChanCruiseRunning(), 1);
    ClearPtzChannelTables(1);
    EXPECT_EQ(IsPtzPresetSet(1, 3), 0);
    EXPECT_EQ(IsPtzRouteRunning(1, 0), 0);
    EXPECT_EQ(IsPtzTrackRunning(1, 2), 0);
    EXPECT_EQ(FindCruisePoint(1, 0, 3)->preset, 0);
    EXPECT_EQ(GetChanCruiseRunning(), 0);
    EXPECT_EQ(IsPtzPresetSet(2, 3), 1) << "another channel keeps its tables";
    ClearPtzChannelTables(0);
    EXPECT_EQ(IsPtzPresetSet(2, 3), 0);
    EXPECT_EQ(IsPtzTrackRunning(2, 2), 0);
}

}  // namespace
