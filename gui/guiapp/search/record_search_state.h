// What the record search keeps besides its dialog: the channels its last
// request named (the record search channel list, GetRecordSearchChannels,
// and their count), and the time of day the request started and ended at,
// which the one-day bar marks. One copy for the whole program;
// the values stay when the dialog closes and only the request builder
// changes them.
//
// The request builder reads the record search dialog's controls (the
// channel grid, the two filter boxes, the time fields) into a
// PlaybackRequest and hands it to the engine's playback:
//
//     int r = BuildRecordSearchRequest(hDlg, RECORD_SEARCH_PLAY_TIME, 0);
//     if (r == 0 || r == RECORD_SEARCH_TOO_MANY) { ... } else ShowRecordSearchError(hDlg, r);
//
// GUI thread only.
#pragma once

#include "common.h"

// ---- Controls of the record search dialog that the request reads -------------
inline constexpr int IDC_RECORD_FILE_TYPE = 4944;
inline constexpr int IDC_RECORD_FILE_STATUS = 4945;

// ---- Builder modes and results ---------------------------------------------------
enum RecordSearchPlayMode : int {
    RECORD_SEARCH_DAY = 0,        // the whole start day, at most 16 channels, not sent
    RECORD_SEARCH_PLAY_TIME = 1,  // the dialog's start and end time, sent to the engine
};
enum RecordSearchResult : int {
    RECORD_SEARCH_NO_CHANNEL = -1,
    RECORD_SEARCH_BAD_TIME = -2,
    RECORD_SEARCH_NO_FILE = -3,
    RECORD_SEARCH_TOO_MANY = -4,       // more files than can be played; the count is kept
    RECORD_SEARCH_TOO_MANY_KEPT = -8,  // the same when the file count was to be kept
    RECORD_SEARCH_DAY_CHANNELS = -20,  // more than 16 channels for a day
};
inline constexpr int RECORD_SEARCH_DAY_MAX_CHANNELS = 16;
inline constexpr int RECORD_SEARCH_PLAY_LIMIT = 4000;

// The record search's channels: 48 entries (channel numbers from 1), the
// first GetRecordSearchChannelCount() used. The one-day bar and playback
// read them; the live view's playback menu lists them.
enum { RECORD_SEARCH_CHANNELS = 48 };
int* GetRecordSearchChannels();
int GetRecordSearchChannelCount();
void SetRecordSearchChannelCount(int count);
void SetSearchDaySpanStart(int hour, int minute);
void SetSearchDaySpanEnd(int hour, int minute);
// Either pointer may be NULL.
void GetSearchDaySpanStart(int* hour, int* minute);
void GetSearchDaySpanEnd(int* hour, int* minute);

// Builds the request from the dialog's controls and, in
// RECORD_SEARCH_PLAY_TIME, runs it: 0 or a RecordSearchResult.
int BuildRecordSearchRequest(HWND dialog, int playMode, int keepFileCount);
// Readies time playback of the dialog's ticked channels over its range
// (start and stop date and time), as Search reads them: the current output's
// selected channels and their count, the record search's list, the time
// range, and the request (with the dialog's filters) handed to the engine.
// 0, RECORD_SEARCH_NO_CHANNEL or RECORD_SEARCH_BAD_TIME (then nothing goes
// to the engine). The playback itself is started by the caller.
int PrepareRecordSearchPlayback(HWND dialog);
// Shows the hint of a result of BuildRecordSearchRequest.
void ShowRecordSearchError(HWND window, int code);

// Back to the start values (tests).
void ResetRecordSearchState();
