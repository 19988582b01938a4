// Stand-ins for screens that are not built yet, used by the shared screen
// helpers. Each keeps the name and the contract of the real function and is
// replaced (removed from screen_seams.cpp) when its screen lands:
//   - the playback bar: ClearPlaybackBarHints;
//   - the playback state per output: GetPlaybackState / SetPlaybackState;
//   - the record search: GetRecordSearchChannelCount / SetRecordSearchChannelCount;
//   - the playback state per output: the audio flag (SetPlaybackAudioOn),
//     and the playback bar's CreatePlaybackBar (each records its call);
//   - the screens the main, maintenance and settings menus open (each runs
//     nothing and answers 0);
//   - the start-up wizard: OpenStartGuideDialog (the wizard's stand-in does what the wizard does
//     by its end: the input-method and soft-keyboard windows started, the
//     GUI-ready flag raised, the current output back in live view);
//   - the image adjust panel: OpenVideoAdjustDialog; the playback selection
//     panel: CreatePlaybackSelectPanel;
//   - the picture settings' channels: GetOsdEditChannel, GetAreaSetupChannel
//     (the channel of the edit target, SetPicEditTarget);
//   - the playback state's selected channels and its request:
//     GetSelectedPlaybackChannels and its family, RunPlaybackRequest (as the
//     playback state will run it);
//   - the picture settings' GetPictureSetChannel (answers -1);
//   - the detection sensitivity panel (OpenSensitivityDialog) and the alarm
//     and exception status list (OpenAlarmExceptionDialog);
//   - the playback keys (HandlePlaybackKey), the bar's panel buttons
//     (ShowPlaybackPanelButton) and the pending first digit of a two-key
//     channel number that the live view, playback and PTZ share (its flag
//     is g_chanDigitPending of preview_input.h);
//   - the record search's channel list (GetRecordSearchChannels).
// Each stand-in of the last seven groups records its call (TakeSeamCalls).
#pragma once

#include <string>
#include <vector>

#include "common.h"
#include "gui_engine.h"
#include "gui_state.h"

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

// The current output's playback audio flag (0 at start).
int SetPlaybackAudioOn(int on);
int IsPlaybackAudioOn();
// The playback bar over owner: HWND_INVALID (no bar is made).
HWND CreatePlaybackBar(HWND owner);

// Screens the menus open, modal over owner; each answers 0.
#define SCREEN_SEAM_OPENERS(X) \
    X(OpenRecordSearchDialog)  \
    X(OpenEventSearchDialog)   \
    X(OpenAlarmOutputDialog)   \
    X(OpenDeviceFileDialog)    \
    X(OpenSystemInfoDialog)    \
    X(OpenPictureSetDialog)    \
    X(OpenCameraSourceDialog)  \
    X(OpenNetSetDialog)        \
    X(OpenPreviewSetDialog)    \
    X(OpenExceptionSetDialog)  \
    X(OpenUserSetDialog)       \
    X(OpenEditPasswordDialog)  \
    X(OpenEmailSetDialog)
#define SCREEN_SEAM_DECLARE(Name) int Name(HWND owner);
SCREEN_SEAM_OPENERS(SCREEN_SEAM_DECLARE)
#undef SCREEN_SEAM_DECLARE

// The start-up wizard, modal; 0.
int OpenStartGuideDialog(HWND owner);
// The image adjust panel, modal; 0.
int OpenVideoAdjustDialog(HWND owner);
// The playback channel and date panel; its window (HWND_INVALID: none).
HWND CreatePlaybackSelectPanel(HWND owner);

// The channel whose OSD boxes are edited and the channel of the mask, tamper
// and motion editors.
int GetOsdEditChannel();
int GetAreaSetupChannel();

// The current output's selected playback channels: 48 entries (channel
// numbers from 1), the first `count` used. Setting the count also sets the
// output's playback tile count.
enum { SELECTED_PLAYBACK_CHANNELS = 48 };
int* GetSelectedPlaybackChannels();
int GetSelectedPlaybackChannelCount();
void SetSelectedPlaybackChannelCount(int count);
void ClearSelectedPlaybackChannels();
// Hands a playback request to the engine with output switching forbidden
// meanwhile; the engine's result (>= 0: the files found, also stored with
// SetFoundFileCount).
int RunPlaybackRequest(PlaybackRequest* request, int output, int* exceeded);

// The channel the picture settings show, which the record settings start
// on when opened from there; -1 (none) until the picture settings exist.
int GetPictureSetChannel();

// The detection sensitivity panel and the alarm and exception status list,
// modal; 0.
int OpenSensitivityDialog(HWND owner);
int OpenAlarmExceptionDialog(HWND owner);

// The playback keys of the live view in SCREEN_MODE_PLAYBACK (bar: the
// current output's playback bar). 0.
int HandlePlaybackKey(HWND bar, int message, WPARAM key, LPARAM status);
// The bar's show-panel (shown 0) or hide-panel (shown 1) button; 0.
int ShowPlaybackPanelButton(HWND bar, int shown);

// The pending first digit of a two-key channel number, one for the live
// view and playback: the pending flag, with the digit written to *digit.
int GetPendingChannelDigit(int* digit);
void SetPendingChannelDigit(int digit);
void ClearPendingChannelDigit();

// The exception settings' linkage block and its current record index.
ExceptionConfig* GetExceptionEditState(int* index);
void SetExceptionEditState(ExceptionConfig* block, int index);

// The record search's channel list: 48 entries (channel numbers from 1),
// the first GetRecordSearchChannelCount used. All 0 until the search fills it.
enum { RECORD_SEARCH_CHANNELS = 48 };
int* GetRecordSearchChannels();


// A stand-in's call, by its name (any thread).
void RecordSeamCall(const char* name);
// The stand-ins called so far, by name, oldest first; clears the list.
std::vector<std::string> TakeSeamCalls();

// Back to the start values (tests).
void ResetScreenSeams();
