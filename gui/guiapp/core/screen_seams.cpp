// Stand-ins for the screens that are not built yet (see screen_seams.h).
// GUI thread only, but for the call list.
#include "screen_seams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include "app_messages.h"
#include "app_startup.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "preview_input.h"
#include "preview_window.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

struct SelectedChannels {
    int channels[SELECTED_PLAYBACK_CHANNELS] = {};
    int count = 0;
};

struct SeamValues {
    int playbackState[2] = {PLAYBACK_STOPPED, PLAYBACK_STOPPED};  // main, other output
    int recordSearchChannels = 0;
    SelectedChannels selected[2];  // main, other output
    int audioOn[2] = {0, 0};
    int pendingDigit = 0;
    ExceptionConfig* exceptionBlock = nullptr;
    int exceptionIndex = -1;
};
SeamValues g_seams;

std::mutex g_callsLock;
std::vector<std::string> g_calls;

int CurrentIndex() { return GetCurDispDev() == GetMainDispDev() ? 0 : 1; }
int& CurrentPlaybackState() { return g_seams.playbackState[CurrentIndex()]; }
SelectedChannels& CurrentSelected() { return g_seams.selected[CurrentIndex()]; }

void Record(const char* name) { RecordSeamCall(name); }

}  // namespace

void ClearPlaybackBarHints(HWND /*bar*/) {}

int GetPlaybackState() { return CurrentPlaybackState(); }
void SetPlaybackState(int state) { CurrentPlaybackState() = state; }

int GetRecordSearchChannelCount() { return g_seams.recordSearchChannels; }
void SetRecordSearchChannelCount(int count) { g_seams.recordSearchChannels = count; }

int SetPlaybackAudioOn(int on) {
    RecordSeamCall("SetPlaybackAudioOn");
    g_seams.audioOn[CurrentIndex()] = on;
    return on;
}
int IsPlaybackAudioOn() { return g_seams.audioOn[CurrentIndex()]; }

HWND CreatePlaybackBar(HWND /*owner*/) {
    RecordSeamCall("CreatePlaybackBar");
    return HWND_INVALID;
}

#define SCREEN_SEAM_DEFINE(Name) \
    int Name(HWND) {             \
        RecordSeamCall(#Name);   \
        return 0;                \
    }
SCREEN_SEAM_OPENERS(SCREEN_SEAM_DEFINE)
#undef SCREEN_SEAM_DEFINE

int OpenStartGuideDialog(HWND /*owner*/) {
    Record("OpenStartGuideDialog");
    // What the wizard's pages leave behind when it ends.
    StartInputHelpers();
    SetGuiReady(1);
    SetScreenMode(SCREEN_MODE_LIVE);
    return 0;
}

int OpenVideoAdjustDialog(HWND /*owner*/) {
    Record("OpenVideoAdjustDialog");
    return 0;
}

HWND CreatePlaybackSelectPanel(HWND /*owner*/) {
    Record("CreatePlaybackSelectPanel");
    return HWND_INVALID;
}

int GetOsdEditChannel() {
    int channel = 0;
    GetPicEditTarget(&channel);
    return channel;
}

int GetAreaSetupChannel() { return GetOsdEditChannel(); }

int* GetSelectedPlaybackChannels() { return CurrentSelected().channels; }
int GetSelectedPlaybackChannelCount() { return CurrentSelected().count; }

void SetSelectedPlaybackChannelCount(int count) {
    CurrentSelected().count = std::clamp(count, 0, static_cast<int>(SELECTED_PLAYBACK_CHANNELS));
    SetPlaybackTileCount(count);
}

void ClearSelectedPlaybackChannels() {
    std::fill(std::begin(CurrentSelected().channels), std::end(CurrentSelected().channels), 0);
}

int RunPlaybackRequest(PlaybackRequest* request, int output, int* exceeded) {
    Record("RunPlaybackRequest");
    EnableDispSwitch(0);
    const int result = EnginePlaybackSetChannels(request, output, exceeded);
    if (result >= 0) SetFoundFileCount(result);
    EnableDispSwitch(1);
    return result;
}

int GetPictureSetChannel() { return -1; }

int OpenSensitivityDialog(HWND /*owner*/) {
    Record("OpenSensitivityDialog");
    return 0;
}

int OpenAlarmExceptionDialog(HWND /*owner*/) {
    Record("OpenAlarmExceptionDialog");
    return 0;
}

int HandlePlaybackKey(HWND /*bar*/, int /*message*/, WPARAM /*key*/, LPARAM /*status*/) {
    Record("HandlePlaybackKey");
    return 0;
}

int ShowPlaybackPanelButton(HWND /*bar*/, int /*shown*/) {
    Record("ShowPlaybackPanelButton");
    return 0;
}

// The flag is the live view's, which the PTZ panel clears too.
int GetPendingChannelDigit(int* digit) {
    if (digit) *digit = g_seams.pendingDigit;
    return g_chanDigitPending;
}

void SetPendingChannelDigit(int digit) {
    g_seams.pendingDigit = digit;
    g_chanDigitPending = 1;
}

void ClearPendingChannelDigit() { g_seams.pendingDigit = g_chanDigitPending = 0; }

namespace {
int g_recordSearchChannelList[RECORD_SEARCH_CHANNELS] = {};
}  // namespace

int* GetRecordSearchChannels() { return g_recordSearchChannelList; }


void RecordSeamCall(const char* name) {
    std::lock_guard lock(g_callsLock);
    g_calls.emplace_back(name);
}

std::vector<std::string> TakeSeamCalls() {
    std::lock_guard lock(g_callsLock);
    std::vector<std::string> calls;
    calls.swap(g_calls);
    return calls;
}

ExceptionConfig* GetExceptionEditState(int* index) {
    Record("GetExceptionEditState");
    if (index) *index = g_seams.exceptionIndex;
    return g_seams.exceptionBlock;
}

void SetExceptionEditState(ExceptionConfig* block, int index) {
    g_seams.exceptionBlock = block;
    g_seams.exceptionIndex = index;
}

void ResetScreenSeams() {
    g_seams = SeamValues{};
    g_chanDigitPending = 0;
    std::memset(g_recordSearchChannelList, 0, sizeof g_recordSearchChannelList);
    TakeSeamCalls();
}
