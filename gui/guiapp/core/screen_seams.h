// Stand-ins for screens that are not built yet, used by the shared screen
// helpers. Each keeps the name and the contract of the real function and is
// replaced (removed from screen_seams.cpp) when its screen lands:
//   - the playback bar: ClearPlaybackBarHints;
//   - the playback state per output: GetPlaybackState / SetPlaybackState;
//   - the record search: GetRecordSearchChannelCount / SetRecordSearchChannelCount;
//   - the shutdown notice: ShowShutdownNotice (records the kind it was asked
//     for in g_shutdownNoticeKind and opens nothing);
//   - the login dialog: OpenLoginDialog (leaves the login state as it is, so
//     a test decides the outcome with SetLoginState).
#pragma once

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

// The kind of the last notice asked for: 0 shutdown, 1 reboot, 2 reboot after
// an upgrade; -1 before any.
extern int g_shutdownNoticeKind;
int ShowShutdownNotice(HWND owner, int kind);

// Runs the login dialog; the login state (GetLoginState) tells the outcome.
int OpenLoginDialog(HWND owner);

// Back to the start values (tests).
void ResetScreenSeams();
