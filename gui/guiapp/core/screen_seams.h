// Stand-ins for screens that are not built yet, used by the shared screen
// helpers. Each keeps the name and the contract of the real function and is
// replaced (removed from screen_seams.cpp) when its screen lands:
//   - the playback bar: ClearPlaybackBarHints;
//   - the playback state per output: GetPlaybackState / SetPlaybackState;
//   - the record search: GetRecordSearchChannelCount / SetRecordSearchChannelCount;
//   - the screens the main, maintenance and settings menus open (each runs
//     nothing and answers 0), and the live view's restart helpers the main
//     menu calls when it closes (NotifyLiveViewResume, EndLangSwitch,
//     ConfirmResolutionChange: ConfirmResolutionChange clears the pending
//     flag, as the real one does after its dialog).
// Each stand-in of the second group records its call (TakeSeamCalls).
#pragma once

#include <string>
#include <vector>

#include "common.h"

// Clears the playback bar's button hints (nothing to clear without a bar).
void ClearPlaybackBarHints(HWND bar);

// The current output's playback state.
enum PlaybackState : int {
    PLAYBACK_STOPPED = 6,
    PLAYBACK_PLAYING = 7,
    PLAYBACK_PAUSED = 8,
    PLAYBACK_AT_END = 9,
};
int GetPlaybackState();
void SetPlaybackState(int state);

// The channel count of the record search.
int GetRecordSearchChannelCount();
void SetRecordSearchChannelCount(int count);

// Screens the menus open, modal over owner; each answers 0.
#define SCREEN_SEAM_OPENERS(X) \
    X(OpenManualRecordDialog)  \
    X(OpenRecordSearchDialog)  \
    X(OpenEventSearchDialog)   \
    X(OpenAlarmOutputDialog)   \
    X(OpenDiskManagerDialog)   \
    X(OpenHelpDialog)          \
    X(OpenHelp09PanelDialog)   \
    X(OpenSysUpdateDialog)     \
    X(OpenLogSearchDialog)     \
    X(OpenDefaultSetDialog)    \
    X(OpenDeviceFileDialog)    \
    X(OpenSystemInfoDialog)    \
    X(OpenDisplaySetDialog)    \
    X(OpenPictureSetDialog)    \
    X(OpenCameraSourceDialog)  \
    X(OpenRecordSetDialog)     \
    X(OpenNetSetDialog)        \
    X(OpenAlarmSourceDialog)   \
    X(OpenPtzSetDialog)        \
    X(OpenRs232SetDialog)      \
    X(OpenPreviewSetDialog)    \
    X(OpenExceptionSetDialog)  \
    X(OpenUserSetDialog)       \
    X(OpenEditPasswordDialog)
#define SCREEN_SEAM_DECLARE(Name) int Name(HWND owner);
SCREEN_SEAM_OPENERS(SCREEN_SEAM_DECLARE)
#undef SCREEN_SEAM_DECLARE

// The live view's answers when a menu hands the screen back to it.
int NotifyLiveViewResume();
int EndLangSwitch(int rebuildMenus);
int ConfirmResolutionChange();

// A stand-in's call, by its name (any thread).
void RecordSeamCall(const char* name);
// The stand-ins called so far, by name, oldest first; clears the list.
std::vector<std::string> TakeSeamCalls();

// Back to the start values (tests).
void ResetScreenSeams();
