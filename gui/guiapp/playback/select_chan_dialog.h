// The record-file channel dialog: when a record file of a search over
// several channels is played, the user picks which of the searched channels
// play beside the file's own one. Only the record search's channels can be
// ticked, and the file's channel stays ticked; OK starts file playback of
// the ticked channels on the current output. GUI thread.
#pragma once

#include "common.h"

enum { IDC_SELECTCHAN_OK = 4101, IDC_SELECTCHAN_BOX_BASE = 61449 };

// Modal over owner; the dialog's result. The channel-select-cancelled flag
// is 0 afterwards only when playback started.
int OpenSelectChanDialog(HWND owner);
LRESULT SelectChanDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Rebuilds the selected playback channels from the ticks: the file's
// channel first, then every other ticked record-search channel; 0.
int CollectSelectChanChecks(HWND dialog);
