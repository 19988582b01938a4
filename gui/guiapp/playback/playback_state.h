// Playback state: one PlaybackDisplayState and one list of selected playback
// channels per output, the few playback items kept once for the program, and
// the two transitions into and out of the playback screen mode.
//
// Every accessor without an output id works on the current output's copy
// (the main copy when GetCurDispDev() is GetMainDispDev(), else the second
// copy); an accessor ending in Ex takes the output id and picks the same way.
//
// GUI thread, but for the words the engine's position callback reads and
// writes from its own thread (the state byte and the total) and the flags the
// desktop thread reads (panel shown, zoomed): those are atomics.
#pragma once

#include <cstdint>

#include "common.h"
#include "gui_engine.h"

enum PlaybackState : int {
    PLAYBACK_STOPPED = 6,
    PLAYBACK_PLAYING = 7,
    PLAYBACK_PAUSED = 8,
    PLAYBACK_AT_END = 9,
};

// Channel lists of playback hold 48 entries (channel numbers from 1).
enum { SELECTED_PLAYBACK_CHANNELS = 48, PLAYBACK_CLIP_WINDOWS = 48 };

// ---- Per output ----
int GetPlaybackState();
void SetPlaybackState(int state);
int GetPlaybackStateEx(int display);
void SetPlaybackStateEx(int display, int state);

int GetPlaybackReverseEx(int display);
void SetPlaybackReverseEx(int display, int flag);
int IsPlaybackReverseEx(int display);

// The setters of the audio, panel and clipping flags return at once when the
// value is unchanged; else they store it and, when the output has a playback
// bar, invalidate the bar's label of the flag (items 12, 10 and 13).
int IsPlaybackAudioOn();
int SetPlaybackAudioOn(int on);
int IsPlaybackPanelShown();
void SetPlaybackPanelShown(int shown);
int IsPlaybackZoomed();
void SetPlaybackZoomed(int zoomed);

void GetPauseButtonState(int* forward, int* backward);
void SetPauseButtonState(int forward, int backward);

uint32_t GetPlaybackTotalEx(int display);
void SetPlaybackTotal(uint32_t total);

int GetPlaybackYear();
int GetPlaybackMonth();
int GetPlaybackDay();
void SetPlaybackYear(int year);
void SetPlaybackMonth(int month);
void SetPlaybackDay(int day);

int GetPlaybackResumeTime();
void SetPlaybackResumeTime(int time);

// Kept before a next/previous step, put back when the step is cancelled.
int GetSavedPlaybackChannelCount();
void SetSavedPlaybackChannelCount(int count);
int* GetSavedPlaybackChannels();  // 48 entries
// The channels of the running file playback (48 entries).
int* GetFilePlaybackChannels();

// The selected playback channels: 48 entries, the first `count` used.
// Setting the count (clamped to 0..48) also sets the output's playback tile
// count. Clearing zeroes the entries and keeps the count.
int* GetSelectedPlaybackChannels();
int GetSelectedPlaybackChannelCount();
void SetSelectedPlaybackChannelCount(int count);
void ClearSelectedPlaybackChannels();

// The current output's clips and how its bar last stopped: a bar on each
// output keeps its own.
int IsPlaybackClipping();
void SetPlaybackClipping(int flag);
int IsClipAllPermitted();
void SetClipAllPermitted(int flag);
struct PlaybackClipWindow {
    int permitted;
    int channel;
};
// Playback window w (1..48) is entry w - 1.
PlaybackClipWindow* GetPlaybackClipWindows();
void ClearPlaybackClipWindows();
int IsPlaybackStoppedByButton();
void SetPlaybackStoppedByButton(int flag);

// ---- Once for the program ----
int GetPlaybackSkipChannel();
void SetPlaybackSkipChannel(int channel);
int GetChannelSwitchTime();
void SetChannelSwitchTime(int time);
// 1 while a channel selection for playback is open or was cancelled.
void SetChannelSelectCancelled(int flag);
int IsChannelSelectCancelled();
void SavePlaybackRequest(const PlaybackRequest* request);
const PlaybackRequest* GetSavedPlaybackRequest();
// The pending first digit of a two-key channel number, one for the live view
// and playback: answers the pending flag and writes the digit.
int GetPendingChannelDigit(int* digit);
void SetPendingChannelDigit(int digit);
void ClearPendingChannelDigit();

// What a new playback bar resets on its own output (reverse, stopped by
// button, clip all permitted, audio, clipping, zoom, total, resume time,
// the saved channels, the clip windows) and the skip channel; the other
// output's playback keeps its own.
void ResetPlaybackForBar();

// The kind of origin playback was entered from (PLAYBACK_FROM_*).
int GetPlaybackOriginKind();
// Whether the playback channel items apply now: 0 while playback is stopped
// or at its end, for device-file and log playback, and for a record-search
// result played from a one-channel search.
int PlaybackAllowsChanSwitch();
// 0 while playback is stopped or at its end, or for a channel below 1 or
// from 255 on; else 1.
int IsPlaybackChanSelectable(int channel);
// 1 for a window handle that names a window (neither 0 nor HWND_INVALID).
inline bool IsWindowHandle(HWND hwnd) { return hwnd != 0 && hwnd != HWND_INVALID; }

// ---- Record search channels ----
// 1 when the channel is among the record search's first
// GetRecordSearchChannelCount() channels.
int IsRecordSearchChannel(int channel);

// ---- Operations on the state ----
// For record-file and event playback: the file bounds of a channel (the
// first and last play-file index) and 0; -1 and (0, 0) for other origins.
int GetPlaybackFileBounds(int display, int channel, int* first, int* last);
// Hands a playback request to the engine with output switching forbidden
// meanwhile; the engine's result (>= 0: the files found, also stored with
// SetFoundFileCount). out may be NULL.
int RunPlaybackRequest(PlaybackRequest* request, int output, int* out);
// Puts the current output into the playback screen mode, and takes it out
// back to its live layout.
void EnterPlaybackMode();
void LeavePlaybackMode();
// flag 1: hides the IP channels of the outputs other than the current one;
// flag 0 shows them again on those and on the current output.
void HideIpChannelsForPlayback(int flag);

// Everything back to its start value (tests).
void ResetPlaybackState();
