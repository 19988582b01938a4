// The simulated engine's PTZ operations: a camera with 128 presets, one
// cruise route and one track, whose movement commands all succeed, which
// can clear its presets (as a recorder ships) and offers none of the
// optional cruise and track functions. The decoder record and the copy
// record are not kept.
#include "gui_engine_sim.h"

namespace {

constexpr int kSimPresets = 128;
constexpr int kSimCruises = 1;
constexpr int kSimTracks = 1;
constexpr int kSimCruiseLimit = 255;  // highest dwell time and speed
constexpr uint8_t kSimAddressMin = 0;
constexpr uint8_t kSimAddressMax = 255;
constexpr int kSimDefaultProtocol = 1;
constexpr char kSimMakerProtocol[] = "SELVANTOR";

}  // namespace

int SimGetPtzPresetCount(int /*channel*/) { return kSimPresets; }

int SimGetPtzCruiseCount(int /*channel*/) { return kSimCruises; }

int SimGetPtzTrackCount(int /*channel*/) { return kSimTracks; }

// Below 1: routes carry no key points.
int SimGetPtzKeyPointCount(int /*channel*/) { return 0; }

int SimGetPtzCruiseTimeMin(int /*channel*/) { return 0; }

int SimGetPtzCruiseTimeMax(int /*channel*/) { return kSimCruiseLimit; }

int SimGetPtzCruiseSpeedMin(int /*channel*/) { return 0; }

int SimGetPtzCruiseSpeedMax(int /*channel*/) { return kSimCruiseLimit; }

uint8_t SimGetPtzAddressMin(int /*protocol*/) { return kSimAddressMin; }

uint8_t SimGetPtzAddressMax(int /*protocol*/) { return kSimAddressMax; }

int SimPtzPresetHoldsTime(int /*channel*/) { return 1; }

int SimPtzPresetHoldsSpeed(int /*channel*/) { return 1; }

int SimPtzNeedsCruiseEdit(int /*channel*/) { return 1; }

int SimPtzCanClearCruise(int /*channel*/) { return 0; }

int SimPtzCanDeleteKeyPoint(int /*channel*/) { return 0; }

int SimPtzCanRunCruise(int /*channel*/) { return 0; }

int SimPtzCanClearPreset(int /*channel*/) { return 1; }

int SimPtzCanRecordTrack(int /*channel*/) { return 0; }

int SimPtzHasKeyPointSpeed(int /*channel*/) { return 0; }

int SimPtzHasKeyPointTime(int /*channel*/) { return 0; }

int SimPtzUp(int /*channel*/, int /*speed*/, int /*start*/) { return 1; }

int SimPtzDown(int /*channel*/, int /*speed*/, int /*start*/) { return 1; }

int SimPtzLeft(int /*channel*/, int /*speed*/, int /*start*/) { return 1; }

int SimPtzRight(int /*channel*/, int /*speed*/, int /*start*/) { return 1; }

int SimPtzLeftUp(int /*channel*/, int /*speed*/, int /*start*/) { return 1; }

int SimPtzRightUp(int /*channel*/, int /*speed*/, int /*start*/) { return 1; }

int SimPtzLeftDown(int /*channel*/, int /*speed*/, int /*start*/) { return 1; }

int SimPtzRightDown(int /*channel*/, int /*speed*/, int /*start*/) { return 1; }

int SimPtzZoomIn(int /*channel*/, int /*start*/) { return 1; }

int SimPtzZoomOut(int /*channel*/, int /*start*/) { return 1; }

int SimPtzFocusNear(int /*channel*/, int /*start*/) { return 1; }

int SimPtzFocusFar(int /*channel*/, int /*start*/) { return 1; }

int SimPtzIrisOpen(int /*channel*/, int /*start*/) { return 1; }

int SimPtzIrisClose(int /*channel*/, int /*start*/) { return 1; }

int SimPtzStop(int /*channel*/) { return 1; }

int SimPtzSetAuto(int /*channel*/, int /*speed*/, int /*on*/) { return 1; }

int SimPtzSetLight(int /*channel*/, int /*on*/) { return 1; }

int SimPtzSetWiper(int /*channel*/, int /*on*/) { return 1; }

int SimPtzGotoPreset(int /*channel*/, int /*preset*/) { return 1; }

int SimPtzSetKeyPoint(int /*channel*/, int /*keyPoint*/, int /*route*/, int /*preset*/,
                      int /*speed*/, int /*dwell*/) {
    return 1;
}

int SimPtzSetKeyPointSpeed(int /*channel*/, int /*keyPoint*/, int /*route*/, int /*preset*/,
                           int /*speed*/) {
    return 0;
}

int SimPtzSetKeyPointTime(int /*channel*/, int /*keyPoint*/, int /*route*/, int /*preset*/,
                          int /*dwell*/) {
    return 0;
}

int SimPtzDeleteKeyPoint(int /*channel*/, int /*preset*/, int /*route*/, int /*keyPoint*/) {
    return 1;
}

int SimPtzClearCruise(int /*channel*/, int /*route*/) { return 1; }

void SimPtzBeginCruiseEdit(int /*channel*/, int /*route*/) {}

void SimPtzEndCruiseEdit(int /*channel*/, int /*route*/) {}

int SimPtzStartCruise(int /*channel*/, int /*route*/) { return 1; }

int SimPtzStopCruise(int /*channel*/, int /*route*/) { return 1; }

int SimPtzStartTrackRecord(int /*channel*/, int /*track*/) { return 1; }

int SimPtzStopTrackRecord(int /*channel*/, int /*track*/) { return 1; }

int SimPtzRunTrack(int /*channel*/, int /*track*/) { return 1; }

int SimPtzCenterOnPoint(int /*ptz*/, int /*x*/, int /*y*/) { return 1; }

int SimPtzZoomToRect(int /*ptz*/, int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/) { return 1; }

void SimPtzEndControl(int /*outputId*/) {}

// The direction of a drag from the first to the second point, in screen
// coordinates (y grows downwards): 1 left-up, 2 right-up, 3 left-down,
// 4 right-down, 5 left, 6 up, 7 right, 8 down, 0 the same point.
int SimPtzGetDirection(int x0, int y0, int x1, int y1) {
    // Indexed by [sign of dy + 1][sign of dx + 1].
    static constexpr int kDirection[3][3] = {
        {1, 6, 2},
        {5, 0, 7},
        {3, 8, 4},
    };
    auto sign = [](int from, int to) { return (to > from) - (to < from); };
    return kDirection[sign(y0, y1) + 1][sign(x0, x1) + 1];
}

// Sets the protocol of the channel's decoder to the maker's, whose name it
// writes into row 0 of the protocol list; the serial settings and the
// address stay as the caller had them, but for a line never set up (50 baud
// and 5 bits, both the first of their lists), which runs as a recorder ships
// it: 9600 baud, 8 data bits.
int SimGetPtzDecoderConfig(int /*channel*/, PtzDecoderConfig* config) {
    if (config && config->baudRate == 0 && config->dataBits == 0) {
        config->baudRate = SERIAL_BAUD_9600;
        config->dataBits = SERIAL_DATA_BITS_8;
    }
    if (config) config->protocol = kSimDefaultProtocol;
    SimStoreProtocolName(0, kSimMakerProtocol);
    return 0;
}

int SimSetPtzDecoderConfig(int /*loginId*/, int /*channel*/, const PtzDecoderConfig* /*config*/) {
    return 0;
}

// There are no common settings to give: the record stays as the caller had it.
int SimGetPtzCopyConfig(PtzDecoderConfig* /*config*/) { return 0; }

void SimApplyPtzProtocol(int /*channel*/, int /*protocol*/) {}
