// The record options dialog the stream page opens: pre-record, post-record,
// expiry days, redundancy and audio of the page's current channel. It edits
// the stream page's options copy (GetRecordOptionsCopy); the engine sees the
// options only with the stream page's Apply or OK. GUI thread only.
#pragma once

#include "common.h"

enum : int {
    IDC_OPTIONS_PRE_RECORD = 5104,
    IDC_OPTIONS_POST_RECORD = 5105,
    IDC_OPTIONS_EXPIRY = 5106,
    IDC_OPTIONS_REDUNDANCY = 5107,
    IDC_OPTIONS_AUDIO = 5108,
};

inline constexpr int MAX_EXPIRY_DAYS = 30;

// Runs the dialog modally over the stream page; 0.
int OpenRecordOptionsDialog(HWND page);
LRESULT RecordOptionsDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Reads the boxes into the options copy: 0, or -2 for an expiry above 30
// (hint shown, focus on the field).
int ReadRecordOptions(HWND dialog);
