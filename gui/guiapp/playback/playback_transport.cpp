// The playback bar's transport: next/previous, play from stop, direction and
// clips (see playback_operations.h).
#include <algorithm>

#include "caption_format.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "live_layout_state.h"
#include "playback_bar_buttons.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "device_file_dialog.h"
#include "shared_screen_state.h"
#include "user_rights.h"
#include "window.h"

namespace {

// Carries out the bar's transport buttons: stepping, starting from stop, changing direction and
// cutting clips. The origin of the playback decides which step or start function runs, and the
// engine's answer then decides which buttons, hints and state follow. All of it works on the
// current output through the shared playback state. A step first saves the channels and the resume
// time, because the step itself may replace them.
constexpr char kSection[] = "playback";

int Output() { return GetCurDispDev(); }

void SaveSelectedChannels() {
    SetSavedPlaybackChannelCount(GetSelectedPlaybackChannelCount());
    // Copies all 48 entries whatever the count is, so the saved list matches the selection entry
    // for entry.
    std::copy_n(GetSelectedPlaybackChannels(), SELECTED_PLAYBACK_CHANNELS, GetSavedPlaybackChannels());
}

int StepByOrigin(int direction) {
    switch (GetPlaybackOriginKind()) {
    case PLAYBACK_FROM_SEARCH_RESULT: return StepFilePlayback(direction);
    case PLAYBACK_FROM_EVENT: return StepEventPlayback(direction);
    case PLAYBACK_FROM_LIVE: return StepPlaybackDay(direction);
    // Origins without a neighbour to step to, such as a device file, end here.
    default: return PLAYBACK_ERR_NO_STEP;
    }
}

// A start on the user's request; -8 asks to close the IP channels first.
// *spoken tells whether the answer has been shown already (the retry shows
// its own failure; a declined question says nothing).
int StartWithRetry(HWND bar, int (*start)(), bool* spoken) {
    const int result = start();
    *spoken = result == PLAYBACK_ERR_CLOSE_IPC;
    // The start function is passed on as a pointer so that the same start can be repeated once the
    // IP channels are closed.
    if (result == PLAYBACK_ERR_CLOSE_IPC) return RetryWithIpChannelsClosed(bar, start);
    return result;
}

int StartDeviceFile(HWND bar) {
    int detail = 0;
    const int result = EnginePlaybackStartLocalFile(GetDeviceFileState()->path, Output(), &detail);
    // Stored before the error is shown and also on success, so that no detail of an earlier
    // failure lingers.
    SetPlaybackErrDetail(detail);
    if (result != 0) {
        ShowPlaybackError(bar, result);
        return result;
    }
    // The total is set before the callback is registered, since the callback runs on the engine's
    // thread and uses the total.
    SetPlaybackTotal(static_cast<uint32_t>(EnginePlaybackGetTotalTime(Output())));
    EnginePlaybackSetPosCallback(PlaybackPositionCallback, Output());
    return 0;
}

// A device file reports its own errors and returns directly. Live playback has its own error
// display, and the remaining kinds share the one at the end. A failure already shown is not shown
// twice.
int StartByOrigin(HWND bar) {
    bool spoken = false;
    int result = 0;
    switch (GetPlaybackOriginKind()) {
    case PLAYBACK_FROM_SEARCH_RESULT: result = StartWithRetry(bar, RestartFilePlayback, &spoken); break;
    case PLAYBACK_FROM_EVENT: result = StartWithRetry(bar, RestartEventPlayback, &spoken); break;
    case PLAYBACK_FROM_DEVICE_FILE: return StartDeviceFile(bar);
    case PLAYBACK_FROM_LIVE:
        result = StartWithRetry(bar, StartPanelPlayback, &spoken);
        if (result != 0 && !spoken) ShowPlaybackStartError(bar, result);
        return result;
    default: result = StartWithRetry(bar, RestartTimePlayback, &spoken); break;
    }
    if (result != 0 && !spoken) ShowPlaybackError(bar, result);
    return result;
}

// Ends a pause before the direction changes.
void EndPause() {
    // Leaves the stored state at paused; PlayInDirection sets it to playing afterwards.
    if (GetPlaybackState() == PLAYBACK_PAUSED) EnginePlaybackPause(Output());
}

}  // namespace

int PlaybackNextPrevious(HWND bar, int direction) {
    if (IsPlaybackZoomed()) return PLAYBACK_ERR_ZOOMED;
    // Read before the step, while the old playback still has a position. After a cancelled channel
    // selection the time kept earlier stays.
    if (!IsChannelSelectCancelled()) SetPlaybackResumeTime(EnginePlaybackGetCurrentTime(Output()));
    SaveSelectedChannels();
    const int result = StepByOrigin(direction);
    // Returned without a message and with the buttons unchanged; the caller sees the code.
    if (result == PLAYBACK_ERR_NO_STEP) return result;
    if (result != 0) {
        if (GetPlaybackOriginKind() == PLAYBACK_FROM_LIVE) ShowPlaybackPlayButtons(bar);
        ShowPlaybackError(bar, result);
        return result;
    }
    ShowForwardPauseButton(bar);
    SetPlaybackState(PLAYBACK_PLAYING);
    // A successful step runs forward, even when the playback before it ran backward.
    SetPlaybackReverseEx(Output(), 0);
    const int kind = GetPlaybackOriginKind();
    if (kind == PLAYBACK_FROM_SEARCH_RESULT || kind == PLAYBACK_FROM_EVENT)
        DisablePlaybackFileButtons(GetPlayFileIndex(), false);
    return 0;
}

int StartPlaybackFromStop(HWND bar, int state) {
    if (state != PLAYBACK_STOPPED) return PLAYBACK_ERR_NO_CHANNEL;
    // State, buttons and panel change only after the start has succeeded, so a failure leaves the
    // bar as it was.
    const int result = StartByOrigin(bar);
    if (result != 0) return result;
    SetPlaybackState(PLAYBACK_PLAYING);
    SetPlaybackAudioOn(1);
    ShowForwardPauseButton(bar);
    // The panel's window, its shown flag and the bar's panel button are changed together, so that
    // they agree.
    if (GetPbSelectShownEx(Output())) {
        const HWND panel = GetPbSelectWindow();
        if (panel != 0 && panel != HWND_INVALID) ShowWindow(panel, SW_HIDE);
        SetPbSelectShownEx(Output(), 0);
        ShowPlaybackPanelButton(bar, 0);
    }
    if (bar != 0 && bar != HWND_INVALID) InvalidateRect(bar, nullptr, FALSE);
    // Comes after the start, which can have changed the selection.
    SetPlaybackTileCount(GetSelectedPlaybackChannelCount());
    return 0;
}

int SetPlaybackDirection(HWND window, int backward) {
    const int result = EnginePlaybackSetReverse(backward, Output());
    // Going forward counts as done whatever the engine answers. For backward, 0 is success, a
    // negative value picks an error text, and a positive value goes into the caption as a channel
    // limit: 4 yields the text with 4 in it.
    if (result == 0 || backward == 0) {
        SetPlaybackReverseEx(Output(), backward != 0);
        ShowPlaybackSpeed(EnginePlaybackGetSpeed(Output()));
        return 0;
    }
    if (result < 0) {
        const char* key = result == -3   ? "playback_err_backward_nosource"
                          : result == -2 ? "playback_error_changemode"
                                         : "playback_err_backward_fail";
        ShowHint(window, kSection, key);
        return result;
    }
    char text[128] = {};
    FormatLayoutCaption(text, sizeof text, kSection, "maxchan_backplay", result);
    ShowHintText(window, text);
    return result;
}

int PlayInDirection(HWND bar, int backward) {
    int result = 0;
    if (backward) {
        // Backward play needs a running playback with no more than one selected channel.
        if (GetSelectedPlaybackChannelCount() > 1 || GetPlaybackState() == PLAYBACK_STOPPED) return -1;
        EndPause();
        result = SetPlaybackDirection(bar, 1);
        if (result == 0) {
            ShowBackwardPauseButton(bar);
            // Shows the audio button as off but leaves the stored audio flag alone, so that going
            // forward again brings back the user's choice.
            ShowPlaybackAudioButton(bar, 0);
        }
    } else {
        if (GetPlaybackState() == PLAYBACK_STOPPED) {
            result = StartPlaybackFromStop(bar, PLAYBACK_STOPPED);
        } else {
            EndPause();
            result = SetPlaybackDirection(bar, 0);
        }
        if (result == 0) {
            ShowForwardPauseButton(bar);
            ShowPlaybackAudioButton(bar, IsPlaybackAudioOn());
        }
    }
    SetPlaybackState(PLAYBACK_PLAYING);
    return result;
}

int StartPlaybackClip(HWND bar) {
    RefreshUserConfig();
    ClearPlaybackClipWindows();
    const int user = GetCurUserIndex();
    const bool admin = user == 0;
    // An index outside the table gives a null row, which the checks below treat as having no
    // rights.
    const UserRow* row = user >= 0 && user < USER_COUNT ? &GetUserConfig()->rows[user] : nullptr;
    const bool mayBackup = admin || (row && (row->rights & USER_RIGHT_LOCAL_BACKUP));
    PlaybackClipWindow* windows = GetPlaybackClipWindows();
    const int count = std::min(GetSelectedPlaybackChannelCount(), static_cast<int>(PLAYBACK_CLIP_WINDOWS));
    int playing = 0;
    int examined = 0;
    int refused = 0;
    int started = 0;
    for (int i = 1; i <= count; ++i) {
        const int channel = EnginePlaybackGetWindowChannel(i, Output());
        // The windows are taken to be filled from 1 without gaps, so the first empty one ends the
        // loop.
        if (channel < 1) break;
        ++playing;
        // Without the general backup right no single channel needs checking. Leaving here keeps
        // examined and refused both at 0, which the comparison after the loop turns into the
        // permission hint.
        if (!mayBackup) {
            SetClipAllPermitted(0);
            break;
        }
        ++examined;
        // Bit channel - 1 of the mask is the channel's right: channel 1 is bit 0 and channel 64 is
        // bit 63. Higher channels would shift past the mask, so they are open to user 0 only.
        const bool permitted =
            admin || (row && channel <= 64 && (row->chanMask[CHAN_RIGHT_LOCAL_BACKUP] >> (channel - 1) & 1));
        if (permitted) {
            EnginePlaybackStartClip(i, Output());
            windows[i - 1] = {1, channel};
            ++started;
        } else {
            SetClipAllPermitted(0);
            windows[i - 1] = {0, channel};
            ++refused;
        }
    }
    // Nothing to cut is no missing right: the user hears what is missing.
    if (playing == 0) {
        ShowHint(bar, kSection, "clip_nochan");
        ClearPlaybackClipWindows();
        return -1;
    }
    // Holds for 0 of 0 and for 3 of 3 refused. With 1 of 3 refused the other two clips run on, and
    // the refused window stays recorded as not permitted.
    if (refused == examined) {
        ShowPermissionHint(bar);
        ClearPlaybackClipWindows();
        return -1;
    }
    if (started > 0) ResetClipButton(bar);
    return 0;
}
