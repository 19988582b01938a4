// The per-channel PTZ set-up tables and the rules by which the PTZ menu's
// pages read and store route points (see ptz_tables.h).
#include "ptz_tables.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gui_engine.h"
#include "shared_screen_state.h"

// Keeps, for each channel, which presets, routes and tracks are set or running, along with the
// points of the cruise routes, and works out which speed and dwell time apply to a point. Channels
// count from 1 and use slot ch - 1; a channel outside the tables reads as 0 or a null pointer, and
// writes to it are ignored. Speed and dwell live in one of two places, per preset or per route
// point, and IsPtzPresetPointMode decides which for both StoreCruisePoint and the readers.
// ClearPtzChannelTables empties one channel or all of them.
uint8_t g_ptzPresetSetBits[PTZ_TABLE_CHANNELS][PTZ_PRESET_BIT_BYTES] = {};
// Speed in byte 0 and dwell time in byte 1 of each preset. Used in place of the route points' own
// values while IsPtzPresetPointMode holds.
uint8_t g_ptzPresetPointValues[PTZ_TABLE_CHANNELS][PTZ_PRESET_MAX][2] = {};
// To be reached through FindCruiseRoute, which notes that the channel was used. ClearChannel skips
// channels without that note, so a direct write here could survive a clear.
CruiseRoute g_ptzCruiseRoutes[PTZ_TABLE_CHANNELS][PTZ_ROUTE_MAX] = {};
uint8_t g_ptzRouteSetBits[PTZ_TABLE_CHANNELS][PTZ_ROUTE_BIT_BYTES] = {};
uint8_t g_ptzRouteRunBits[PTZ_TABLE_CHANNELS][PTZ_ROUTE_BIT_BYTES] = {};
uint8_t g_ptzTrackRecordedBits[PTZ_TABLE_CHANNELS][PTZ_TRACK_BIT_BYTES] = {};
uint8_t g_ptzTrackRunBits[PTZ_TABLE_CHANNELS][PTZ_TRACK_BIT_BYTES] = {};

namespace {

// Channels whose routes FindCruiseRoute handed out since their last clear.
bool g_cruiseRoutesHandedOut[PTZ_TABLE_CHANNELS] = {};
// The track each channel records (from 1; 0 none).
uint8_t g_trackBeingRecorded[PTZ_TABLE_CHANNELS] = {};

// Bit `index` (from 0) of a channel's bit row of `bytes` bytes; NULL when
// the channel or the index lies outside.
template <size_t Bytes>
uint8_t* BitByte(uint8_t (&table)[PTZ_TABLE_CHANNELS][Bytes], int ch, int index) {
    if (!IsPtzTableChannel(ch) || index < 0 || index >= static_cast<int>(Bytes) * 8) return nullptr;
    return &table[ch - 1][index / 8];
}

template <size_t Bytes>
int ReadBit(uint8_t (&table)[PTZ_TABLE_CHANNELS][Bytes], int ch, int index) {
    const uint8_t* byte = BitByte(table, ch, index);
    // Bits count from the lowest: index 10 is bit 2 of byte 1.
    return byte != nullptr && (*byte >> (index % 8) & 1) != 0;
}

template <size_t Bytes>
void WriteBit(uint8_t (&table)[PTZ_TABLE_CHANNELS][Bytes], int ch, int index, int on) {
    uint8_t* byte = BitByte(table, ch, index);
    if (byte == nullptr) return;
    const auto mask = static_cast<uint8_t>(1u << (index % 8));
    *byte = on ? static_cast<uint8_t>(*byte | mask) : static_cast<uint8_t>(*byte & ~mask);
}

// Keeps a count reported by the engine within the given limit, so that loops running up to it stay
// inside the tables; a negative count becomes 0.
int CutCount(int count, int limit) { return std::clamp(count, 0, limit); }

// Presets and tracks count from 1, routes from 0. That is why the bit functions below subtract 1
// for the first two and pass a route as it is.
bool IsPreset(int preset) { return preset >= 1 && preset <= PTZ_PRESET_MAX; }
bool IsRoute(int route) { return route >= 0 && route < PTZ_ROUTE_MAX; }
bool IsTrack(int track) { return track >= 1 && track <= PTZ_TRACK_MAX; }

const uint8_t* PresetValues(int ch, int preset) {
    if (!IsPtzTableChannel(ch) || !IsPreset(preset)) return nullptr;
    return g_ptzPresetPointValues[ch - 1][preset - 1];
}

// Index 0 speed, 1 dwell time.
int PointValue(int ch, int route, int preset, int which) {
    if (IsPtzPresetPointMode(ch)) {
        const uint8_t* values = PresetValues(ch, preset);
        return values == nullptr ? 0 : values[which];
    }
    // Even this read marks the channel's routes as handed out, so the next clear zeroes them.
    const CruisePoint* point = FindCruisePoint(ch, route, preset);
    if (point == nullptr) return 0;
    return which == 0 ? point->speed : point->dwell;
}

int ShownValue(int ch, int preset, int route, bool fixed, int which) {
    const CruisePoint* point = FindCruisePoint(ch, route, preset);
    const int keyPoint = point == nullptr ? 0 : point->keyPoint;
    // The result -1 means that there is no value to show. A fixed speed or time always gives it,
    // because there is nothing to choose.
    if (fixed) return -1;
    if (IsPtzPresetPointMode(ch)) return IsPtzPresetSet(ch, preset) ? PointValue(ch, route, preset, which) : -1;
    if (keyPoint < 1) {
        // A key point below 1 normally means that the preset is not part of the route. Channels
        // without key points are the exception: there StoreCruisePoint marks a member with
        // PTZ_KEYPOINT_IN_ROUTE.
        return HasNoKeyPoints(ch) && keyPoint == PTZ_KEYPOINT_IN_ROUTE ? PointValue(ch, route, preset, which) : -1;
    }
    return PointValue(ch, route, preset, which);
}

void ClearChannel(int slot) {
    std::memset(g_ptzPresetSetBits[slot], 0, sizeof g_ptzPresetSetBits[slot]);
    std::memset(g_ptzPresetPointValues[slot], 0, sizeof g_ptzPresetPointValues[slot]);
    // The rest holds nothing yet: writing zeros over it would only make the
    // kernel give the process those pages (a clear of every channel ends
    // each run).
    if (std::exchange(g_cruiseRoutesHandedOut[slot], false))
        std::memset(g_ptzCruiseRoutes[slot], 0, sizeof g_ptzCruiseRoutes[slot]);
    std::memset(g_ptzRouteSetBits[slot], 0, sizeof g_ptzRouteSetBits[slot]);
    std::memset(g_ptzRouteRunBits[slot], 0, sizeof g_ptzRouteRunBits[slot]);
    std::memset(g_ptzTrackRecordedBits[slot], 0, sizeof g_ptzTrackRecordedBits[slot]);
    std::memset(g_ptzTrackRunBits[slot], 0, sizeof g_ptzTrackRunBits[slot]);
    g_trackBeingRecorded[slot] = 0;
}

}  // namespace

int IsPtzTableChannel(int ch) { return ch >= 1 && ch <= PTZ_TABLE_CHANNELS; }

int IsPtzPresetSet(int ch, int preset) { return IsPreset(preset) && ReadBit(g_ptzPresetSetBits, ch, preset - 1); }
void SetPtzPresetSet(int ch, int preset, int on) {
    if (!IsPreset(preset)) return;
    WriteBit(g_ptzPresetSetBits, ch, preset - 1, on);
    // Dropping a preset also drops its speed and dwell time, so a preset set again later starts
    // from 0 and not from old values.
    if (on == 0 && IsPtzTableChannel(ch)) std::memset(g_ptzPresetPointValues[ch - 1][preset - 1], 0, 2);
}
int IsPtzRouteSet(int ch, int route) { return IsRoute(route) && ReadBit(g_ptzRouteSetBits, ch, route); }
void SetPtzRouteSet(int ch, int route, int on) {
    if (IsRoute(route)) WriteBit(g_ptzRouteSetBits, ch, route, on);
}
int IsPtzRouteRunning(int ch, int route) { return IsRoute(route) && ReadBit(g_ptzRouteRunBits, ch, route); }
void SetPtzRouteRunning(int ch, int route, int on) {
    if (IsRoute(route)) WriteBit(g_ptzRouteRunBits, ch, route, on);
}
int IsPtzTrackRecorded(int ch, int track) { return IsTrack(track) && ReadBit(g_ptzTrackRecordedBits, ch, track - 1); }
void SetPtzTrackRecorded(int ch, int track, int on) {
    if (IsTrack(track)) WriteBit(g_ptzTrackRecordedBits, ch, track - 1, on);
}
int IsPtzTrackRunning(int ch, int track) { return IsTrack(track) && ReadBit(g_ptzTrackRunBits, ch, track - 1); }
void SetPtzTrackRunning(int ch, int track, int on) {
    if (IsTrack(track)) WriteBit(g_ptzTrackRunBits, ch, track - 1, on);
}
void ClearPtzTrackRunning(int ch) {
    if (IsPtzTableChannel(ch)) std::memset(g_ptzTrackRunBits[ch - 1], 0, sizeof g_ptzTrackRunBits[ch - 1]);
}

// Track 0 is refused, so the number stays until another track is recorded or the channel is
// cleared.
void SetPtzTrackBeingRecorded(int ch, int track) {
    if (IsPtzTableChannel(ch) && IsTrack(track)) g_trackBeingRecorded[ch - 1] = static_cast<uint8_t>(track);
}
int GetPtzTrackBeingRecorded(int ch) { return IsPtzTableChannel(ch) ? g_trackBeingRecorded[ch - 1] : 0; }

CruiseRoute* FindCruiseRoute(int ch, int route) {
    if (!IsPtzTableChannel(ch) || !IsRoute(route)) return nullptr;
    // Set on every call because the caller may write through the pointer. A clear resets it, so
    // fetch the pointer again after a clear: writes through an old one are not noted.
    g_cruiseRoutesHandedOut[ch - 1] = true;
    return &g_ptzCruiseRoutes[ch - 1][route];
}

CruisePoint* FindCruisePoint(int ch, int route, int preset) {
    CruiseRoute* record = FindCruiseRoute(ch, route);
    if (record == nullptr || !IsPreset(preset)) return nullptr;
    return &record->points[preset - 1];
}

int PtzPresetLimit(int ch) { return CutCount(EngineGetPtzPresetCount(ch), PTZ_PRESET_MAX); }
int PtzRouteLimit(int ch) { return CutCount(EngineGetPtzCruiseCount(ch), PTZ_ROUTE_MAX); }
int PtzTrackLimit(int ch) { return CutCount(EngineGetPtzTrackCount(ch), PTZ_TRACK_SHOWN); }
int PtzKeyPointLimit(int ch) { return CutCount(EngineGetPtzKeyPointCount(ch), PTZ_KEYPOINT_MAX); }

int IsPtzPresetPointMode(int ch) { return EnginePtzPresetHoldsTime(ch) != 0 || EnginePtzPresetHoldsSpeed(ch) != 0; }

int IsCruisePointUsable(int ch, int keyPoint) { return IsPtzPresetPointMode(ch) == 1 || keyPoint != 0; }

// Either way is enough, and they are the same two that ClearCruiseRouteInEngine tries.
int IsCruiseClearUnsupported(int ch) {
    return EnginePtzCanClearCruise(ch) != 0 || EnginePtzCanDeleteKeyPoint(ch) != 0 ? 0 : 1;
}

// Equal bounds leave only one possible speed, so GetShownCruiseSpeed reports -1 for such a
// channel.
int IsCruiseSpeedFixed(int ch) {
    const int max = EngineGetPtzCruiseSpeedMax(ch);
    return max == EngineGetPtzCruiseSpeedMin(ch);
}

int IsCruiseTimeFixed(int ch) {
    const int max = EngineGetPtzCruiseTimeMax(ch);
    return max == EngineGetPtzCruiseTimeMin(ch);
}

int HasNoKeyPoints(int ch) { return EngineGetPtzKeyPointCount(ch) < 1; }

int GetCruisePointKeyPoint(CruiseRoute route, int preset) {
    return IsPreset(preset) ? route.points[preset - 1].keyPoint : 0;
}

int GetCruisePointSpeed(int ch, int route, int preset) { return PointValue(ch, route, preset, 0); }
int GetCruisePointTime(int ch, int route, int preset) { return PointValue(ch, route, preset, 1); }

// Takes the preset before the route, the reverse of GetCruisePointTime. Both are plain ints, so
// the compiler does not notice a swap.
int GetShownCruiseTime(int ch, int preset, int route) {
    return ShownValue(ch, preset, route, IsCruiseTimeFixed(ch) != 0, 1);
}

int GetShownCruiseSpeed(int ch, int preset, int route) {
    return ShownValue(ch, preset, route, IsCruiseSpeedFixed(ch) != 0, 0);
}

void StoreCruisePoint(int ch, int route, int keyPoint, int preset, int speed, int dwell, int /*mode*/) {
    CruisePoint* point = FindCruisePoint(ch, route, preset);
    // A point that was found also proves that channel and preset are in range, which the direct
    // indexing below depends on.
    if (point == nullptr) return;
    point->preset = static_cast<uint8_t>(preset);
    if (IsPtzPresetPointMode(ch)) {
        point->keyPoint = static_cast<int16_t>(keyPoint);
        // These values belong to the preset, so changing them in one route changes them in every
        // route of the channel that uses it. Only the low byte is kept: 300 would be stored as 44.
        g_ptzPresetPointValues[ch - 1][preset - 1][0] = static_cast<uint8_t>(speed);
        g_ptzPresetPointValues[ch - 1][preset - 1][1] = static_cast<uint8_t>(dwell);
        return;
    }
    point->keyPoint = static_cast<int16_t>(HasNoKeyPoints(ch) ? PTZ_KEYPOINT_IN_ROUTE : keyPoint);
    point->dwell = static_cast<uint8_t>(dwell);
    point->speed = static_cast<uint8_t>(speed);
}

// Prefers clearing the whole route in one call and otherwise deletes its key points one by one; -1
// means the decoder offers neither. Only the engine is told: the route's points and bits in these
// tables stay.
int ClearCruiseRouteInEngine(int ch, int route) {
    if (EnginePtzCanClearCruise(ch)) {
        EnginePtzClearCruise(ch, route);
        return 0;
    }
    if (!EnginePtzCanDeleteKeyPoint(ch)) return -1;
    const int keyPoints = PtzKeyPointLimit(ch);
    for (int i = 1; i <= keyPoints; ++i) {
        // The preset byte stored for preset i + 1; 0 when it was never stored.
        const CruisePoint* point = FindCruisePoint(ch, route, i + 1);
        EnginePtzDeleteKeyPoint(ch, point == nullptr ? 0 : point->preset, route, i);
    }
    return 0;
}

void ClearPtzChannelTables(int ch) {
    // Channel 0 stands for all channels. Any other number outside the tables clears nothing here
    // but is still passed on to ClearChanPtzRunStates.
    if (ch == 0) {
        for (int slot = 0; slot < PTZ_TABLE_CHANNELS; ++slot) ClearChannel(slot);
    } else if (IsPtzTableChannel(ch)) {
        ClearChannel(ch - 1);
    }
    ClearChanPtzRunStates(ch);
}
