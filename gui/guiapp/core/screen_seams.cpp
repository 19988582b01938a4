// Stand-ins for the playback bar, the playback state, the record search and
// the screens the menus open until those screens land (see screen_seams.h).
// GUI thread only, but for the call list.
#include "screen_seams.h"

#include <mutex>

#include "gui_services.h"
#include "gui_state.h"

namespace {

std::mutex g_callsLock;
std::vector<std::string> g_calls;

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

#define SCREEN_SEAM_DEFINE(Name) \
    int Name(HWND) {             \
        RecordSeamCall(#Name);   \
        return 0;                \
    }
SCREEN_SEAM_OPENERS(SCREEN_SEAM_DEFINE)
#undef SCREEN_SEAM_DEFINE

int NotifyLiveViewResume() {
    RecordSeamCall("NotifyLiveViewResume");
    return 0;
}

int EndLangSwitch(int /*rebuildMenus*/) {
    RecordSeamCall("EndLangSwitch");
    SetLangSwitching(0);
    return 0;
}

int ConfirmResolutionChange() {
    RecordSeamCall("ConfirmResolutionChange");
    SetResolutionPending(0);
    return 0;
}

void RecordSeamCall(const char* name) {
    std::lock_guard<std::mutex> lock(g_callsLock);
    g_calls.emplace_back(name ? name : "");
}

std::vector<std::string> TakeSeamCalls() {
    std::lock_guard<std::mutex> lock(g_callsLock);
    std::vector<std::string> calls;
    calls.swap(g_calls);
    return calls;
}

void ResetScreenSeams() {
    g_seams = SeamValues{};
    TakeSeamCalls();
}
