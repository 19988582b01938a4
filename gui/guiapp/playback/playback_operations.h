// Playback operations on the current output: start, restart, step, steer and
// stop playback through the engine, keep the output's playback state and the
// bar's buttons in line with what the engine did, and turn the engine's
// playback error numbers into messages. Every engine call gets the current
// display id as its output; "the bar" is the current output's playback bar.
// GUI thread, but for PlaybackPositionCallback, which the engine calls from
// its own thread.
#pragma once

#include "common.h"

// Error numbers of playback (the engine's and our own).
enum PlaybackError {
    PLAYBACK_ERR_FAILED = -1,
    PLAYBACK_ERR_NO_CHANNEL = -5,
    PLAYBACK_ERR_SKIP = -6,
    PLAYBACK_ERR_NO_RIGHT = -7,
    PLAYBACK_ERR_CLOSE_IPC = -8,
    PLAYBACK_ERR_ZOOMED = -11,
    PLAYBACK_ERR_NO_STEP = -12,
    PLAYBACK_ERR_NO_PREV = -14,
    PLAYBACK_ERR_NO_NEXT = -15,
    PLAYBACK_ERR_NOT_TRIGGER = -20,
};

// ---- Messages ----
// Clears the bar's hints and shows the message of an error number.
void ShowPlaybackError(HWND window, int number);
// Takes the output out of the playback mode first (the event results).
void ShowPlaybackErrorAndLeave(HWND window, int number);
// A failed start: for -1 the failed-playback hint by the kept time range,
// else ShowPlaybackError.
void ShowPlaybackStartError(HWND window, int number);

// ---- Starts and steps: 0 or the error number ----
int RestartTimePlayback();
int RestartEventPlayback();
int RestartFilePlayback();
// direction 0 next, 1 previous.
int StepFilePlayback(int direction);
int StepEventPlayback(int direction);
int StepPlaybackDay(int direction);
int StartPanelPlayback();
// The user asked for a start that the engine answered -8: the IP channels of
// the live view must close first. Asks; declined: -8 and nothing shown.
// Accepted: start runs again, the IP channels are hidden, and a second
// failure is shown (the channels come back when no output has a bar);
// start's result.
int RetryWithIpChannelsClosed(HWND window, int (*start)());
// A start from a screen over the live view (a record file's, a device
// file's, the record search's time range): start(context) runs in
// playback mode; a failure leaves the mode and is shown, and -8 is retried
// as above once the user agrees. 0, or the error shown (-8 when declined).
int StartFileWithIpRetry(HWND window, int (*start)(void* context), void* context);

// ---- The bar's transport ----
int PlaybackNextPrevious(HWND bar, int direction);
int StartPlaybackFromStop(HWND bar, int state);
int PlayInDirection(HWND bar, int backward);
int SetPlaybackDirection(HWND window, int backward);
// 0, or -1 when no playback window could be clipped.
int StartPlaybackClip(HWND bar);
// Stops playback on the current output; cut clips are offered for backup
// first (unless the power key is held).
void StopPlayback(HWND bar);
// The window system's stop (desktop thread, output switch and language
// change): the engine stops the output whose bar is given (the current one
// when no output has it) and cut clips are dropped, as with the power key
// held; nothing is asked or drawn, since no box can open on that thread.
void StopPlaybackFromDesktop(HWND bar);
// The clip question when some windows were refused; the answer.
int AskSaveClipRights(HWND bar);
// 1 while either output has a playback bar.
int AnyPlaybackBar();

// The bar's progress line and percentage at the position the engine reports
// for the current output (EnginePlaybackGetPosition: position of end), 0 %
// while it reports none: a playback just started is at its start, whatever
// was found.
void ShowReportedPlaybackPosition(HWND bar);
// The engine's position callback: the second argument is the position, the
// sixth the display id.
void PlaybackPositionCallback(int arg1, int position, int arg3, int arg4, int arg5, int display);
