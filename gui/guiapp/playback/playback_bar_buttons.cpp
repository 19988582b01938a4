// The playback bar's buttons and speed text (see playback_bar_buttons.h).
#include "playback_bar_buttons.h"

#include <cstdio>
#include <cstring>

#include "control_bar.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// Looked up afresh on each call, so functions that take no bar act on whichever output is current
// at that moment.
HWND CurrentBar() { return GetPlaybackBarWindowEx(GetCurDispDev()); }

}  // namespace

// The other functions here change the bar's buttons through this call. Both handles are checked,
// so a bar that is closed or lacks the control is skipped and callers need no test of their own.
void ShowBarItem(HWND bar, int id, bool shown) {
    if (!IsWindowHandle(bar)) return;
    const HWND item = GetDlgItem(bar, id);
    if (IsWindowHandle(item)) ShowWindow(item, shown ? SW_SHOW : SW_HIDE);
}

int IsBarItemShown(HWND bar, int id) {
    if (!IsWindowHandle(bar)) return 0;
    const HWND item = GetDlgItem(bar, id);
    return IsWindowHandle(item) && IsWindowVisible(item) ? 1 : 0;
}

// The normal and the greyed look are two separate controls, and exactly one is meant to be
// visible. Both are switched in the same call to keep that so.
void SetPlaybackButtonDisabled(int disabled, int id, int disabledId) {
    const HWND bar = CurrentBar();
    ShowBarItem(bar, id, disabled == 0);
    ShowBarItem(bar, disabledId, disabled != 0);
}

void DisablePlaybackFileButtons(int index, bool backward) {
    int first = 0;
    int last = 0;
    // The bounds are those of the first selected channel, even when several are selected.
    GetPlaybackFileBounds(GetCurDispDev(), GetSelectedPlaybackChannels()[0], &first, &last);
    // With bounds 2 to 5, index 2 disables only the previous button and index 5 only the next one.
    // With a single file, first equals last and both are disabled.
    SetPlaybackButtonDisabled(first >= index, IDC_PB_PREV_FILE, IDC_PB_PREV_FILE_DISABLED);
    SetPlaybackButtonDisabled(index >= last, IDC_PB_NEXT_FILE, IDC_PB_NEXT_FILE_DISABLED);
    if (backward)
        SetPlaybackButtonDisabled(GetSelectedPlaybackChannelCount() != 1, IDC_PB_BACK_PLAY, IDC_PB_BACK_PLAY_DISABLED);
}

int ShowPlaybackPanelButton(HWND bar, int shown) {
    if (GetPlaybackOriginKind() != PLAYBACK_FROM_LIVE) return -1;
    ShowBarItem(bar, IDC_PB_HIDE_PANEL, shown != 0);
    ShowBarItem(bar, IDC_PB_SHOW_PANEL, shown == 0);
    return 0;
}

void ShowPlaybackAudioButton(HWND bar, int on) {
    if (on) {
        ShowBarItem(bar, IDC_PB_NO_SOUND, false);
        ShowBarItem(bar, IDC_PB_NO_SOUND_DISABLED, false);
        ShowBarItem(bar, IDC_PB_SOUND, true);
        return;
    }
    ShowBarItem(bar, IDC_PB_SOUND, false);
    // The direction matters only when sound is off: exactly one of the two no-sound images is then
    // shown, and the sound button is already hidden.
    const bool backward = IsPlaybackReverseEx(GetCurDispDev()) != 0;
    ShowBarItem(bar, IDC_PB_NO_SOUND, !backward);
    ShowBarItem(bar, IDC_PB_NO_SOUND_DISABLED, backward);
}

void ShowPlaybackPlayButtons(HWND bar) {
    // With several channels selected the backward play button is left as it is, not hidden.
    if (GetSelectedPlaybackChannelCount() == 1) ShowBarItem(bar, IDC_PB_BACK_PLAY, true);
    ShowBarItem(bar, IDC_PB_PLAY, true);
    ShowBarItem(bar, IDC_PB_BACK_PAUSE, false);
    ShowBarItem(bar, IDC_PB_PAUSE, false);
    // The stored pair must follow the visible buttons, because BarLabelKey picks the play or pause
    // caption from it.
    SetPauseButtonState(0, 0);
}

void ShowForwardPauseButton(HWND bar) {
    if (GetSelectedPlaybackChannelCount() == 1) ShowBarItem(bar, IDC_PB_BACK_PLAY, true);
    ShowBarItem(bar, IDC_PB_PAUSE, true);
    ShowBarItem(bar, IDC_PB_BACK_PAUSE, false);
    ShowBarItem(bar, IDC_PB_PLAY, false);
    SetPauseButtonState(1, 0);
}

void ShowBackwardPauseButton(HWND bar) {
    ShowBarItem(bar, IDC_PB_PLAY, true);
    ShowBarItem(bar, IDC_PB_BACK_PAUSE, true);
    ShowBarItem(bar, IDC_PB_PAUSE, false);
    // Hidden whatever the number of channels, since the backward pause button stands in for it.
    ShowBarItem(bar, IDC_PB_BACK_PLAY, false);
    SetPauseButtonState(0, 1);
}

void ResetClipButton(HWND bar) {
    if (GetPlaybackOriginKind() == PLAYBACK_FROM_DEVICE_FILE || GetCurDispDev() != DISP_DEV_VGA) return;
    SetPlaybackClipping(0);
    ShowBarItem(bar, IDC_PB_END_CLIP, false);
    ShowBarItem(bar, IDC_PB_START_CLIP, true);
}

void SetBarProgress(HWND bar, int percent) {
    if (!IsWindowHandle(bar)) return;
    const HWND track = GetDlgItem(bar, IDC_PB_PROGRESS);
    if (IsWindowHandle(track)) SendMessage(track, TBM_SETPOS, percent, 0);
}

// A missing bar or trackbar also gives 0, so callers cannot tell it from a position at the start.
int GetBarProgress(HWND bar) {
    if (!IsWindowHandle(bar)) return 0;
    const HWND track = GetDlgItem(bar, IDC_PB_PROGRESS);
    return IsWindowHandle(track) ? static_cast<int>(SendMessage(track, TBM_GETPOS, 0, 0)) : 0;
}

namespace {

// SendMessage returns only after the label has handled the text, so callers can pass a local
// buffer.
void SetBarText(HWND bar, int id, const char* text) {
    if (!IsWindowHandle(bar)) return;
    const HWND label = GetDlgItem(bar, id);
    if (IsWindowHandle(label)) SendMessage(label, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace

void ShowBarPercent(HWND bar, int percent) {
    // The longest int takes 11 characters, so with the percent sign and the terminator 13 of the
    // 16 bytes are used.
    char text[16] = {};
    std::snprintf(text, sizeof text, "%d%%", percent);
    SetBarText(bar, IDC_PB_PERCENT, text);
}

void FormatPlaybackSpeed(int code, char* text) {
    if (!text) return;
    // Code 7 has no case and keeps this label, as does any other unlisted code. That includes 4,
    // so callers must treat normal speed themselves.
    const char* label = "X1/8";
    switch (code) {
    case 0: label = "XMAX"; break;
    case 1: label = "X8"; break;
    case 2: label = "X4"; break;
    case 3: label = "X2"; break;
    case 5: label = "X1/2"; break;
    case 6: label = "X1/4"; break;
    case 8: {
        const CtrlInfo* single = FindMainRecord("playback", "singlehint");
        // Returning here leaves the caller's buffer untouched, which is why both callers clear
        // theirs first.
        if (!single || !single->caption) return;
        label = single->caption;
        break;
    }
    default: break;
    }
    CopyTextCut(text, PLAYBACK_SPEED_TEXT_LEN, label);
}

void ShowPlaybackSpeed(int code) {
    char label[PLAYBACK_SPEED_TEXT_LEN] = {};  // cleared: the format may write nothing
    FormatPlaybackSpeed(code, label);
    EngineShowOutputText(GetCurDispDev(), label, code == 4 ? 0 : 1);
    ShowBarSpeed(CurrentBar(), code);
}

void ShowBarSpeed(HWND bar, int code) {
    char label[PLAYBACK_SPEED_TEXT_LEN] = {};
    // At code 4 the label stays empty, and sending it erases the speed shown before.
    if (code != 4) FormatPlaybackSpeed(code, label);
    SetBarText(bar, IDC_PB_SPEED, label);
}
