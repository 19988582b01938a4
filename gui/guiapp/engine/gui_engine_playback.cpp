// The simulated engine's playback operations. A playback starts at once and
// plays nothing: its total, position and file count are 0, so the playback
// bar shows an empty time line, and the position callback is never called.
// Out values the engine owns (handles, positions, indexes) are written as 0 so
// that no caller reads a value it never set.
#include "gui_engine_sim.h"

namespace {

void SetOut(int* value) {
    if (value) *value = 0;
}

}  // namespace

int SimPlaybackInit(int /*outputId*/) { return 0; }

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

int SimPlaybackStop(int /*outputId*/) { return 0; }

int SimPlaybackPause(int /*outputId*/) { return 0; }

int SimPlaybackFaster(int /*outputId*/) { return 0; }

int SimPlaybackSlower(int /*outputId*/) { return 0; }

int SimPlaybackSetSpeed(int /*speed*/, int /*outputId*/) { return 0; }

int SimPlaybackGetSpeed(int /*outputId*/) { return 0; }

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
