// The per-channel PTZ set-up tables: which presets, cruise routes and tracks
// of a channel are set, the points of every route, and what runs. They live
// for the whole run, are never saved, and are the same for both outputs. The
// PTZ menu's pages edit them; the live view's PTZ sub-menus read them.
//
// The tables hold channels 1..PTZ_TABLE_CHANNELS (slot channel - 1). The
// PTZ channel itself may be -2 (none) or up to 48: every accessor here reads
// nothing set and writes nothing for a channel outside the tables, and
// preset, route and track numbers outside their limits are refused the same
// way. Engine counts are cut to the limits with the Ptz...Limit helpers
// before a page loops over them. GUI thread only: no lock.
#pragma once

#include <cstdint>

#include "common.h"

enum {
    PTZ_TABLE_CHANNELS = 32,
    PTZ_PRESET_MAX = 256,
    PTZ_ROUTE_MAX = 32,
    PTZ_TRACK_MAX = 16,
    PTZ_TRACK_SHOWN = 8,
    PTZ_KEYPOINT_MAX = 255,
    PTZ_PRESET_BIT_BYTES = 33,
    PTZ_ROUTE_BIT_BYTES = 5,
    PTZ_TRACK_BIT_BYTES = 2,
};

// Key point numbers of a route point on a channel without key points.
enum { PTZ_KEYPOINT_IN_ROUTE = -2, PTZ_KEYPOINT_NOT_IN_ROUTE = -3 };

#pragma pack(push, 1)
struct CruisePoint {
    int16_t keyPoint;  // place in the route; 0 none (-2 / -3 without key points)
    uint8_t preset;    // the preset this entry belongs to; 0 never stored
    uint8_t speed;
    uint8_t dwell;
    uint8_t selected;  // 1: checked when the route was last written out
};
#pragma pack(pop)
static_assert(sizeof(CruisePoint) == 6);

// A route, stored by preset: entry p - 1 belongs to preset p.
struct CruiseRoute {
    CruisePoint points[PTZ_PRESET_MAX];
};
static_assert(sizeof(CruiseRoute) == 1536);

// The tables, slot channel - 1 (check the channel with IsPtzTableChannel).
extern uint8_t g_ptzPresetSetBits[PTZ_TABLE_CHANNELS][PTZ_PRESET_BIT_BYTES];
extern uint8_t g_ptzPresetPointValues[PTZ_TABLE_CHANNELS][PTZ_PRESET_MAX][2];  // {speed, dwell}
extern CruiseRoute g_ptzCruiseRoutes[PTZ_TABLE_CHANNELS][PTZ_ROUTE_MAX];
extern uint8_t g_ptzRouteSetBits[PTZ_TABLE_CHANNELS][PTZ_ROUTE_BIT_BYTES];
extern uint8_t g_ptzRouteRunBits[PTZ_TABLE_CHANNELS][PTZ_ROUTE_BIT_BYTES];
extern uint8_t g_ptzTrackRecordedBits[PTZ_TABLE_CHANNELS][PTZ_TRACK_BIT_BYTES];
extern uint8_t g_ptzTrackRunBits[PTZ_TABLE_CHANNELS][PTZ_TRACK_BIT_BYTES];

// 1 for a channel the tables hold (1..PTZ_TABLE_CHANNELS).
int IsPtzTableChannel(int ch);

// Bit reads and writes; a channel or number outside the tables reads 0 and
// writes nothing. Presets and tracks count from 1, routes from 0.
int IsPtzPresetSet(int ch, int preset);
// A preset cleared forgets its speed and dwell time as well.
void SetPtzPresetSet(int ch, int preset, int on);
int IsPtzRouteSet(int ch, int route);
void SetPtzRouteSet(int ch, int route, int on);
int IsPtzRouteRunning(int ch, int route);
void SetPtzRouteRunning(int ch, int route, int on);
int IsPtzTrackRecorded(int ch, int track);
void SetPtzTrackRecorded(int ch, int track, int on);
int IsPtzTrackRunning(int ch, int track);
void SetPtzTrackRunning(int ch, int track, int on);
void ClearPtzTrackRunning(int ch);
// The track whose recording started last on the channel (from 1; 0 none):
// the one a stop of the recording ends.
void SetPtzTrackBeingRecorded(int ch, int track);
int GetPtzTrackBeingRecorded(int ch);

// A route of the tables; NULL outside them. The routes (1.5 MB, most of it
// never touched in a run) are reached through these two only: a clear
// writes only the channels they have handed out since the last one.
CruiseRoute* FindCruiseRoute(int ch, int route);
// Point p of a route; NULL outside the tables.
CruisePoint* FindCruisePoint(int ch, int route, int preset);

// The engine's counts for ch, cut to the table limits (0 when below 0).
int PtzPresetLimit(int ch);
int PtzRouteLimit(int ch);
int PtzTrackLimit(int ch);  // also at most the 8 tracks the pages show
int PtzKeyPointLimit(int ch);

// Channel capabilities.
int IsPtzPresetPointMode(int ch);
int IsCruisePointUsable(int ch, int keyPoint);
int IsCruiseClearUnsupported(int ch);
int IsCruiseSpeedFixed(int ch);
int IsCruiseTimeFixed(int ch);
int HasNoKeyPoints(int ch);

// Point accessors. GetCruisePointKeyPoint reads entry p - 1 of the record
// (0 for a preset outside 1..256).
int GetCruisePointKeyPoint(CruiseRoute route, int preset);
int GetCruisePointSpeed(int ch, int route, int preset);
int GetCruisePointTime(int ch, int route, int preset);
// What the cruise list shows; -1 for nothing.
int GetShownCruiseTime(int ch, int preset, int route);
int GetShownCruiseSpeed(int ch, int preset, int route);

// Stores one point; mode (0 preset page, 1 cruise page) is not used.
void StoreCruisePoint(int ch, int route, int keyPoint, int preset, int speed, int dwell, int mode);
// Removes a route from the engine: 0 done, -1 when the channel has no way.
int ClearCruiseRouteInEngine(int ch, int route);
// Clears the tables and run flags of ch (1..32) or of every channel (0).
void ClearPtzChannelTables(int ch);
