// Playback state per output and the playback items kept once (see
// playback_state.h).
#include "playback_state.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_picture.h"
#include "live_restart.h"
#include "playback_bar_labels.h"
#include "preview_input.h"
#include "record_search_state.h"
#include "window.h"

namespace {

// Keeps playback state in two copies, one for the main output and one for any other, beside a few
// items that exist once for the program. Accessors pick their copy at the time of the call, so a
// sequence of calls belongs to one output only while the current output stays the same. Some
// setters also act outward: flag changes invalidate a label on the bar, and the selected count
// sets the tile count. The functions further down build on these accessors to run engine requests,
// switch between the live and playback screen modes and decide whether channel switching applies.
struct PlaybackDisplayState {
    // One byte wide: the setters cast their int down, which leaves the states 6 to 9 unchanged,
    // while 256 would read back as 0.
    std::atomic<uint8_t> state{PLAYBACK_STOPPED};
    std::atomic<int> reverse{0};
    int audioOn = 1;
    std::atomic<int> panelShown{0};
    std::atomic<int> zoomed{0};
    int forwardPauseShown = 0;
    int backwardPauseShown = 0;
    std::atomic<uint32_t> total{0};
    int year = 0;
    int month = 0;
    int day = 0;
    int resumeTime = 0;
    int savedChannelCount = 0;
    int savedChannels[SELECTED_PLAYBACK_CHANNELS] = {};
    int filePlaybackChannels[SELECTED_PLAYBACK_CHANNELS] = {};
    // Only the first selectedCount entries count; the rest may still hold channels of an earlier,
    // longer selection.
    int selectedChannels[SELECTED_PLAYBACK_CHANNELS] = {};
    int selectedCount = 0;
    // What the output's bar cuts and how it was stopped: each output's bar
    // its own, so that a bar made on the other output leaves them alone.
    int clipping = 1;
    int clipAllPermitted = 1;
    PlaybackClipWindow clipWindows[PLAYBACK_CLIP_WINDOWS] = {};
    int stoppedByButton = 0;

    // Goes field by field because the atomics make the struct impossible to assign from a fresh
    // one. A field added above needs its line here too, or it keeps its old value through a reset.
    void Reset() {
        state = PLAYBACK_STOPPED;
        reverse = 0;
        audioOn = 1;
        panelShown = 0;
        zoomed = 0;
        forwardPauseShown = backwardPauseShown = 0;
        total = 0;
        year = month = day = 0;
        resumeTime = 0;
        savedChannelCount = 0;
        std::fill(std::begin(savedChannels), std::end(savedChannels), 0);
        std::fill(std::begin(filePlaybackChannels), std::end(filePlaybackChannels), 0);
        std::fill(std::begin(selectedChannels), std::end(selectedChannels), 0);
        selectedCount = 0;
        clipping = 1;
        clipAllPermitted = 1;
        std::fill(std::begin(clipWindows), std::end(clipWindows), PlaybackClipWindow{});
        stoppedByButton = 0;
    }
};

// Has plain members only, so ResetPlaybackState can assign a fresh object instead of listing the
// fields.
struct PlaybackGlobals {
    int skipChannel = 0;
    int channelSwitchTime = 0;
    int channelSelectCancelled = 0;
    PlaybackRequest keptRequest = {};
    int digit = 0;  // pending when the live view's g_chanDigitPending is set
};

PlaybackDisplayState g_playbackOutputs[2];  // main, second output
PlaybackGlobals g_playback;

// Any id that is not the main output's lands on entry 1, so no id can index past the array, but
// two different secondary ids share one copy. The main id is asked on every call and not
// remembered.
PlaybackDisplayState& OutputOf(int display) {
    return g_playbackOutputs[display == GetMainDispDev() ? 0 : 1];
}
PlaybackDisplayState& Current() { return OutputOf(GetCurDispDev()); }

// The label of a flag on the current output's bar shows the flag's state.
void InvalidateFlagLabel(int item) {
    // The flags can change while the output has no bar, so the handle is checked before a label is
    // invalidated.
    const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
    if (IsWindowHandle(bar)) InvalidateBarLabel(bar, item);
}

int Clamp48(int count) { return std::clamp(count, 0, static_cast<int>(SELECTED_PLAYBACK_CHANNELS)); }

}  // namespace

int GetPlaybackState() { return Current().state; }
void SetPlaybackState(int state) { Current().state = static_cast<uint8_t>(state); }
int GetPlaybackStateEx(int display) { return OutputOf(display).state; }
void SetPlaybackStateEx(int display, int state) { OutputOf(display).state = static_cast<uint8_t>(state); }

int GetPlaybackReverseEx(int display) { return OutputOf(display).reverse; }
void SetPlaybackReverseEx(int display, int flag) { OutputOf(display).reverse = flag; }
// True for exactly 1, whereas the getter above hands out whatever number was stored.
int IsPlaybackReverseEx(int display) { return OutputOf(display).reverse == 1; }

int IsPlaybackAudioOn() { return Current().audioOn; }
int SetPlaybackAudioOn(int on) {
    if (Current().audioOn == on) return on;
    // Stored before the label is invalidated, so that a repaint finds the new value.
    Current().audioOn = on;
    InvalidateFlagLabel(BAR_LABEL_AUDIO);
    return on;
}

int IsPlaybackPanelShown() { return Current().panelShown; }
void SetPlaybackPanelShown(int shown) {
    if (Current().panelShown == shown) return;
    Current().panelShown = shown;
    InvalidateFlagLabel(BAR_LABEL_PANEL);
}

int IsPlaybackZoomed() { return Current().zoomed; }
// Unlike the flag setters around it this one has no check for an unchanged value: every call
// repaints the picture.
void SetPlaybackZoomed(int zoomed) {
    Current().zoomed = zoomed;
    RepaintPlaybackPicture();  // the tile zoomed in shows alone
}

// Either pointer may be null when the caller wants one of the two flags.
void GetPauseButtonState(int* forward, int* backward) {
    if (forward) *forward = Current().forwardPauseShown;
    if (backward) *backward = Current().backwardPauseShown;
}
void SetPauseButtonState(int forward, int backward) {
    Current().forwardPauseShown = forward;
    Current().backwardPauseShown = backward;
}

uint32_t GetPlaybackTotalEx(int display) { return OutputOf(display).total; }
void SetPlaybackTotal(uint32_t total) { Current().total = total; }

int GetPlaybackYear() { return Current().year; }
int GetPlaybackMonth() { return Current().month; }
int GetPlaybackDay() { return Current().day; }
void SetPlaybackYear(int year) { Current().year = year; }
void SetPlaybackMonth(int month) { Current().month = month; }
void SetPlaybackDay(int day) { Current().day = day; }

int GetPlaybackResumeTime() { return Current().resumeTime; }
void SetPlaybackResumeTime(int time) { Current().resumeTime = time; }

int GetSavedPlaybackChannelCount() { return Current().savedChannelCount; }
void SetSavedPlaybackChannelCount(int count) { Current().savedChannelCount = Clamp48(count); }
// The pointer leads into the copy of the output current at the call and stays with that output
// after a switch. Nothing checks indexes; callers must keep to the 48 entries.
int* GetSavedPlaybackChannels() { return Current().savedChannels; }
int* GetFilePlaybackChannels() { return Current().filePlaybackChannels; }

int* GetSelectedPlaybackChannels() { return Current().selectedChannels; }
int GetSelectedPlaybackChannelCount() { return Current().selectedCount; }
// The clamped count is what reaches the tiles: 60 becomes 48 for both, and -3 becomes 0. The
// channel entries are not touched, so the caller fills them itself.
void SetSelectedPlaybackChannelCount(int count) {
    Current().selectedCount = Clamp48(count);
    SetPlaybackTileCount(Current().selectedCount);
}
void ClearSelectedPlaybackChannels() {
    std::fill(std::begin(Current().selectedChannels), std::end(Current().selectedChannels), 0);
}

int IsPlaybackClipping() { return Current().clipping; }
void SetPlaybackClipping(int flag) {
    if (Current().clipping == flag) return;
    Current().clipping = flag;
    InvalidateFlagLabel(BAR_LABEL_CLIP);
}
int IsClipAllPermitted() { return Current().clipAllPermitted; }
void SetClipAllPermitted(int flag) { Current().clipAllPermitted = flag; }
PlaybackClipWindow* GetPlaybackClipWindows() { return Current().clipWindows; }
void ClearPlaybackClipWindows() {
    std::fill(std::begin(Current().clipWindows), std::end(Current().clipWindows), PlaybackClipWindow{});
}
int GetPlaybackSkipChannel() { return g_playback.skipChannel; }
void SetPlaybackSkipChannel(int channel) { g_playback.skipChannel = channel; }
int IsPlaybackStoppedByButton() { return Current().stoppedByButton; }
void SetPlaybackStoppedByButton(int flag) { Current().stoppedByButton = flag; }
int GetChannelSwitchTime() { return g_playback.channelSwitchTime; }
void SetChannelSwitchTime(int time) { g_playback.channelSwitchTime = time; }
void SetChannelSelectCancelled(int flag) { g_playback.channelSelectCancelled = flag; }
int IsChannelSelectCancelled() { return g_playback.channelSelectCancelled; }

// Copies the whole record, so the caller's may go out of scope afterwards. Null leaves the kept
// request as it was.
void SavePlaybackRequest(const PlaybackRequest* request) {
    if (request) std::memcpy(&g_playback.keptRequest, request, sizeof(PlaybackRequest));
}
// Points at the one kept record, whose contents change with the next save.
const PlaybackRequest* GetSavedPlaybackRequest() { return &g_playback.keptRequest; }

// The digit is written whether or not one is pending, so a caller has to look at the returned flag
// first; 0 can be a typed digit as well as the cleared value.
int GetPendingChannelDigit(int* digit) {
    if (digit) *digit = g_playback.digit;
    return g_chanDigitPending;
}
void SetPendingChannelDigit(int digit) {
    g_chanDigitPending = 1;
    g_playback.digit = digit;
}
void ClearPendingChannelDigit() {
    g_chanDigitPending = 0;
    g_playback.digit = 0;
}

// Only the output of the new bar: the other output's playback, which may go
// on beside it, keeps its direction and its clips.
void ResetPlaybackForBar() {
    // The playback state, the date, the panel flag and the selected channels are left alone, which
    // is where this differs from Reset.
    PlaybackDisplayState& current = Current();
    current.reverse = 0;
    current.stoppedByButton = 0;
    current.clipAllPermitted = 1;
    g_playback.skipChannel = 0;
    current.audioOn = 1;
    // Starts at 0 here although a full reset leaves 1. Written straight to the field, so no label
    // is invalidated.
    current.clipping = 0;
    current.zoomed = 0;
    current.total = 0;
    current.resumeTime = 0;
    current.savedChannelCount = 0;
    std::fill(std::begin(current.savedChannels), std::end(current.savedChannels), 0);
    ClearPlaybackClipWindows();
}

int GetPlaybackOriginKind() {
    int kind = 0;
    HWND first = 0;
    HWND second = 0;
    GetPlaybackOrigin(&kind, &first, &second);
    return kind;
}

int IsRecordSearchChannel(int channel) {
    // The clamp keeps the search inside 48 entries, and a negative count becomes an empty range
    // that finds nothing.
    const int count = std::clamp(GetRecordSearchChannelCount(), 0, static_cast<int>(SELECTED_PLAYBACK_CHANNELS));
    const int* channels = GetRecordSearchChannels();
    return std::find(channels, channels + count, channel) != channels + count ? 1 : 0;
}

int GetPlaybackFileBounds(int display, int channel, int* first, int* last) {
    const int kind = GetPlaybackOriginKind();
    int low = 0;
    int high = 0;
    int result = -1;
    if (kind == PLAYBACK_FROM_SEARCH_RESULT || kind == PLAYBACK_FROM_EVENT) {
        result = 0;
        // With a single channel, or for an event, the files of the play list all belong together,
        // so 5 files give the bounds 1 and 5. With several channels selected the engine is asked
        // for the part of the given channel.
        if (GetSelectedPlaybackChannelCount() == 1 || kind == PLAYBACK_FROM_EVENT) {
            low = 1;
            high = GetPlayFileCount();
        } else {
            EngineGetPlaybackFileIndex(channel, display, &low, &high);
        }
    }
    if (first) *first = low;
    if (last) *last = high;
    return result;
}

// There is one way out, so output switching comes back on after a failed request too. A negative
// result leaves the found-file count of the previous request in place.
int RunPlaybackRequest(PlaybackRequest* request, int output, int* out) {
    EnableDispSwitch(0);
    const int result = EnginePlaybackSetChannels(request, output, out);
    if (result >= 0) SetFoundFileCount(result);
    EnableDispSwitch(1);
    return result;
}

void EnterPlaybackMode() {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    EngineEnterPlaybackMode(GetCurDispDev());
    RepaintPlaybackPicture();  // the channels played in place of the live view's
}

// Also resets the origin and drops the bar's handle: code that needs the playback origin must read
// it before calling this.
void LeavePlaybackMode() {
    SetScreenMode(SCREEN_MODE_LIVE);
    SetPlaybackOrigin(PLAYBACK_FROM_LIVE, HWND_INVALID, HWND_INVALID);
    SetPlaybackBarWindow(HWND_INVALID);
    ApplyLiveLayout(GetCurDispDev(), GetPreviewLayout());
    ResetCurFullScreenChannel();
}

// With VGA as main and current output, the other one is CVBS and the third is 2. With a main
// output that is not VGA, and current, they are CVBS and VGA.
void HideIpChannelsForPlayback(int flag) {
    const int current = GetCurDispDev();
    const int other = current == GetMainDispDev() ? GetCvbsDispDev() : GetMainDispDev();
    // The auxiliary output (2) goes with a VGA main output, else the VGA one.
    const int third = GetMainDispDev() == GetVgaDispDevId() ? 2 : GetVgaDispDevId();
    const int hide = flag ? 1 : 0;
    HideIpChansInLayout(other, hide);
    HideIpChansInLayout(third, hide);
    // The output current now may have been hidden earlier, while a different one was current, so
    // showing has to include it.
    if (!hide) HideIpChansInLayout(current, 0);
}

void ResetPlaybackState() {
    for (PlaybackDisplayState& output : g_playbackOutputs) output.Reset();
    g_playback = PlaybackGlobals{};
    // The pending flag belongs to the live view and lies outside both structures, so it needs its
    // own reset.
    g_chanDigitPending = 0;
}

namespace {

// A paused playback is not idle, so its channels can still be switched.
bool PlaybackIdle() {
    const int state = GetPlaybackState();
    return state == PLAYBACK_STOPPED || state == PLAYBACK_AT_END;
}

}  // namespace

int PlaybackAllowsChanSwitch() {
    if (PlaybackIdle()) return 0;
    int origin = PLAYBACK_FROM_LIVE;
    GetPlaybackOrigin(&origin, nullptr, nullptr);
    if (origin == PLAYBACK_FROM_DEVICE_FILE || origin == PLAYBACK_FROM_LOG) return 0;
    // Counts the channels searched, not those playing: a search over three channels with one of
    // them on screen still allows a switch.
    if (origin == PLAYBACK_FROM_SEARCH_RESULT && GetRecordSearchChannelCount() == 1) return 0;
    return 1;
}

int IsPlaybackChanSelectable(int channel) {
    if (PlaybackIdle() || channel < 1 || channel >= 255) return 0;
    return 1;
}
