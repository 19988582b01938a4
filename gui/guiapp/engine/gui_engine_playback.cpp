// The simulated engine's playback operations. A playback starts at once and
// plays nothing: its total, position and file count are 0, so the playback
// bar shows an empty time line, and the position callback is never called.
// Out values the engine owns (handles, positions, indexes) are written as 0 so
// that no caller reads a value it never set. The engine keeps each output's
// speed as it was told (faster, slower or set), from normal at every start
// and stop.
#include <array>
#include <atomic>

#include "gui_engine_sim.h"

namespace {

// Speed codes: 0 the highest ("XMAX") .. 3 x2, 4 normal, 5 x1/2 .. 7 x1/8,
// 8 single frame.
constexpr int kSpeedFastest = 0;
constexpr int kSpeedNormal = 4;
constexpr int kSpeedSlowest = 7;
constexpr int kSpeedSingleFrame = 8;
constexpr int kOutputs = 4;  // output ids 0..3

std::array<std::atomic<int>, kOutputs> g_speeds{kSpeedNormal, kSpeedNormal, kSpeedNormal, kSpeedNormal};

std::atomic<int>* SpeedOf(int outputId) {
    return outputId >= 0 && outputId < kOutputs ? &g_speeds[static_cast<size_t>(outputId)] : nullptr;
}

void ResetSpeed(int outputId) {
    if (std::atomic<int>* speed = SpeedOf(outputId)) *speed = kSpeedNormal;
}

// One step towards `step` (-1 faster, +1 slower); -1 at the end of the range
// or for an output the engine does not have.
int StepSpeed(int outputId, int step) {
    std::atomic<int>* speed = SpeedOf(outputId);
    if (!speed) return -1;
    int now = speed->load();
    if (now == kSpeedSingleFrame) now = kSpeedNormal;  // single frames go on at normal speed
    const int next = now + step;
    if (next < kSpeedFastest || next > kSpeedSlowest) return -1;
    *speed = next;
    return 0;
}

void SetOut(int* value) {
    if (value) *value = 0;
}

}  // namespace

void ResetSimPlaybackSpeeds() {
    for (auto& speed : g_speeds) speed = kSpeedNormal;
}

int SimPlaybackInit(int outputId) {
    ResetSpeed(outputId);
    return 0;
}

int SimPlaybackStartByFile(int /*loginId*/, int /*fileIndex*/, const int32_t* /*channels*/,
                           int /*channelCount*/, int /*outputId*/, int* handle, int /*forward*/) {
    SetOut(handle);
    return 0;
}

int SimPlaybackStartByTime(int /*loginId*/, const int32_t* /*channels*/, int /*channelCount*/,
                           int /*start*/, int /*end*/, int /*outputId*/, int* handle) {
    SetOut(handle);
    return 0;
}

int SimPlaybackStartLocalFile(const char* /*path*/, int /*outputId*/, int* handle) {
    SetOut(handle);
    return 0;
}

// Nothing plays, so there is no position to report: the callback is neither
// kept nor called.
int SimPlaybackSetPosCallback(EnginePlaybackPosCallback /*callback*/, int /*outputId*/) {
    return 0;
}

int SimPlaybackStop(int outputId) {
    ResetSpeed(outputId);
    return 0;
}

int SimPlaybackPause(int /*outputId*/) { return 0; }

int SimPlaybackFaster(int outputId) { return StepSpeed(outputId, -1); }

int SimPlaybackSlower(int outputId) { return StepSpeed(outputId, +1); }

// A code outside 0..8 is refused (-1), the speed unchanged.
int SimPlaybackSetSpeed(int speed, int outputId) {
    std::atomic<int>* kept = SpeedOf(outputId);
    if (!kept || speed < kSpeedFastest || speed > kSpeedSingleFrame) return -1;
    *kept = speed;
    return 0;
}

int SimPlaybackGetSpeed(int outputId) {
    const std::atomic<int>* speed = SpeedOf(outputId);
    return speed ? speed->load() : kSpeedNormal;
}

int SimPlaybackSetReverse(int /*backward*/, int /*outputId*/) { return 0; }

int SimPlaybackSeekTime(int /*time*/, int /*outputId*/) { return 0; }

int SimPlaybackStepForward(int /*outputId*/) { return 0; }

int SimPlaybackStepBackward(int /*outputId*/) { return 0; }

int SimPlaybackSetAudio(int /*on*/, int /*outputId*/) { return 0; }

int SimPlaybackGetTotalTime(int /*outputId*/) { return 0; }

int SimPlaybackGetCurrentTime(int /*outputId*/) { return 0; }

int SimPlaybackGetPosition(int* position, int* end, int /*outputId*/) {
    SetOut(position);
    SetOut(end);
    return 0;
}

int SimPlaybackGetFileCount(int /*outputId*/) { return 0; }

// The file record is the screen's; the engine fills nothing of it.
int SimPlaybackGetFileInfo(PlaybackFileInfo* /*info*/, int /*index*/, int /*outputId*/) {
    return 0;
}

int SimPlaybackCheckRecord(int /*channel*/, int /*start*/, int /*end*/, int /*time*/,
                           int /*outputId*/) {
    return 0;
}

int SimPlaybackGetWindowChannel(int /*window*/, int /*outputId*/) { return 0; }

// The tile is in and out: the engine keeps the caller's choice.
int SimPlaybackShowSingleWindow(int* /*tile*/, int /*one*/, int /*outputId*/) { return 0; }

int SimPlaybackShowAllWindows(int /*outputId*/) { return 0; }

int SimPlaybackStartClip(int /*window*/, int /*outputId*/) { return 0; }

int SimPlaybackStopClip(int /*outputId*/) { return 0; }

int SimPlaybackIsClipFull(int /*outputId*/) { return 0; }

int SimPlaybackGetClipCount(int /*outputId*/) { return 0; }

uint64_t SimPlaybackGetClipSize(int /*outputId*/) { return 0; }

int SimPlaybackClearClips(int /*outputId*/) { return 0; }

int SimPlaybackZoomOff(int /*zoomWindow*/, int /*outputId*/) { return 0; }

int SimPlaybackMoveZoom(int /*zoom*/, int /*x*/, int /*y*/, int /*start*/) { return 0; }

// One file is taken, and never more than can be played.
int SimPlaybackSetChannels(const PlaybackRequest* /*request*/, int /*outputId*/, int* tooMany) {
    SetOut(tooMany);
    return 1;
}

int SimPlaybackPrepare(int /*channel*/) { return 0; }

int SimPlaybackGetSourceLimit() { return 0; }

int SimPlaybackGetValue(int /*outputId*/) { return 0; }

int SimPlaybackSetValue(int /*value*/, int /*zero*/, int /*outputId*/) { return 0; }

int SimEnterPlaybackMode(int /*outputId*/) { return 0; }

int SimGetPlaybackFileIndex(int /*first*/, int /*outputId*/, int* index, int* count) {
    SetOut(index);
    SetOut(count);
    return 0;
}
