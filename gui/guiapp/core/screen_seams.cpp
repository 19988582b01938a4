// Stand-ins for the playback bar, the playback state, the record search, the
// shutdown notice and the login dialog until those screens land (see
// screen_seams.h). GUI thread only.
#include "screen_seams.h"

#include "gui_state.h"

int g_shutdownNoticeKind = -1;

namespace {

struct SeamValues {
    int playbackState[2] = {PLAYBACK_STOPPED, PLAYBACK_STOPPED};  // main, other output
    int recordSearchChannels = 0;
};
SeamValues g_seams;

int& CurrentPlaybackState() {
    return g_seams.playbackState[GetCurDispDev() == GetMainDispDev() ? 0 : 1];
}

}  // namespace

void ClearPlaybackBarHints(HWND /*bar*/) {}

int GetPlaybackState() { return CurrentPlaybackState(); }
void SetPlaybackState(int state) { CurrentPlaybackState() = state; }

int GetRecordSearchChannelCount() { return g_seams.recordSearchChannels; }
void SetRecordSearchChannelCount(int count) { g_seams.recordSearchChannels = count; }

int ShowShutdownNotice(HWND /*owner*/, int kind) {
    g_shutdownNoticeKind = kind;
    return 0;
}

int OpenLoginDialog(HWND /*owner*/) { return 0; }

void ResetScreenSeams() {
    g_seams = SeamValues{};
    g_shutdownNoticeKind = -1;
}
