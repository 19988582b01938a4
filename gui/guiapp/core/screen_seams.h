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
//   - the language page and the start-up wizard: OpenLangSelectDialog,
//     OpenStartGuideDialog (the wizard's stand-in does what the wizard does
//     by its end: the input-method and soft-keyboard windows started, the
//     GUI-ready flag raised, the current output back in live view);
//   - the playback selection panel: CreatePlaybackSelectPanel;
//   - the resolution-change confirmation: OpenResolutionConfirmDialog,
//     RestoreResolution (kills the countdown timer on the live-view window
//     and sets the countdown to 0, as the dialog does; the resolution itself
//     is the display settings');
//   - the playback state's selected channels and its request:
//     GetSelectedPlaybackChannels and its family, RunPlaybackRequest (as the
//     playback state will run it);
//   - the picture settings' GetPictureSetChannel (answers -1);
//   - the record search's channel list (GetRecordSearchChannels), the
//     playback bar's ShowPlaybackPanelButton (records its call) and the PTZ
//     settings' preset, cruise and track tables the live view's PTZ menus
//     read (g_ptzPresetSetBits, g_ptzRouteSetBits, g_ptzTrackRecordedBits).
// Each stand-in of the last five groups records its call (TakeSeamCalls).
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
    X(OpenDiskManagerDialog)   \
    X(OpenDeviceFileDialog)    \
    X(OpenSystemInfoDialog)    \
    X(OpenDisplaySetDialog)    \
    X(OpenNetSetDialog)        \
    X(OpenPtzSetDialog)        \
    X(OpenPreviewSetDialog)    \
    X(OpenExceptionSetDialog)  \
    X(OpenUserSetDialog)       \
    X(OpenEditPasswordDialog)  \
    X(OpenEmailSetDialog)
#define SCREEN_SEAM_DECLARE(Name) int Name(HWND owner);
SCREEN_SEAM_OPENERS(SCREEN_SEAM_DECLARE)
#undef SCREEN_SEAM_DECLARE

// The language page and the start-up wizard, modal; 0.
int OpenLangSelectDialog(HWND owner);
int OpenStartGuideDialog(HWND owner);
// The playback channel and date panel; its window (HWND_INVALID: none).
HWND CreatePlaybackSelectPanel(HWND owner);
// The confirmation of a changed main-output resolution, and its undo.
int OpenResolutionConfirmDialog(HWND owner);
int RestoreResolution(HWND dialog);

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

// The camera source, modal over owner; what the picture settings return.
int OpenCameraSourceDialog(HWND owner);

// The exception settings' linkage block and its current record index.
ExceptionConfig* GetExceptionEditState(int* index);
void SetExceptionEditState(ExceptionConfig* block, int index);

// The record search's channel list: 48 entries (channel numbers from 1),
// the first GetRecordSearchChannelCount used. All 0 until the search fills it.
enum { RECORD_SEARCH_CHANNELS = 48 };
int* GetRecordSearchChannels();

// The playback bar's show-panel button (show 0) or hide-panel button (1).
void ShowPlaybackPanelButton(HWND bar, int show);

// What the PTZ settings keep per channel 1..32 (row channel - 1), all zero
// until the PTZ settings set them: the set presets (bit b of byte i =
// preset 8 i + b + 1), the set cruise routes (bit r % 8 of byte r / 8 =
// route r) and the recorded tracks (bit (n - 1) % 8 of byte (n - 1) / 8 =
// track n).
enum { PTZ_PRESET_BITS_BYTES = 33, PTZ_ROUTE_BITS_BYTES = 5, PTZ_TRACK_BITS_BYTES = 2 };
extern uint8_t g_ptzPresetSetBits[PTZ_CHANNEL_MAX][PTZ_PRESET_BITS_BYTES];
extern uint8_t g_ptzRouteSetBits[PTZ_CHANNEL_MAX][PTZ_ROUTE_BITS_BYTES];
extern uint8_t g_ptzTrackRecordedBits[PTZ_CHANNEL_MAX][PTZ_TRACK_BITS_BYTES];

// A stand-in's call, by its name (any thread).
void RecordSeamCall(const char* name);
// The stand-ins called so far, by name, oldest first; clears the list.
std::vector<std::string> TakeSeamCalls();

// Back to the start values (tests).
void ResetScreenSeams();
