// The exception settings: for each kind of device exception (disk full,
// disk error, cable broken, ...) whether the recorder beeps, reports to the
// alarm centre, sends an e-mail and switches alarm outputs.
//
// The dialog edits a copy of the engine's 32-record exception block and
// stores the whole block on Apply or OK. Leaving a kind keeps its boxes in
// the copy; nothing reaches the engine before Apply or OK.
//
// "All" (kind 255) edits one record of its own, started from the record of
// the kind shown when it was chosen; Apply copies it to every kind the box
// offers. The alarm-output chooser (mode ALARM_CHOOSER_EXCEPTION) edits the
// record GetExceptionEditRecord names. GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

inline constexpr int EXCEPTION_ALL_KINDS = 255;
// The current index while "All" is chosen (outside the block's records).
inline constexpr int EXCEPTION_ALL_INDEX = EXCEPTION_ALL_KINDS - 1;

// Modal over parent; 0.
int OpenExceptionSetDialog(HWND parent);
LRESULT ExceptionSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// Reads the boxes into the record being edited (with its outputs kept);
// stash 1 keeps it in the copy, 0 stores the block (with "All", the record
// goes to every offered kind first) and saves the parameters. Always 0.
int ReadExceptionLinkage(HWND dialog, int stash);

// The edited block and, in index, the current record index (kind - 1, or
// EXCEPTION_ALL_INDEX while "All" is chosen).
ExceptionConfig* GetExceptionEditState(int* index);
// The record the dialog's boxes and the chooser edit now: the current kind's
// record of the block, or the one record of "All"; NULL for any other index.
AlarmLinkage* GetExceptionEditRecord();
// Replaces the edited block and current index (the opening does this from
// the engine; tests and callers that edit without the dialog use it).
void SetExceptionEditState(const ExceptionConfig& block, int index);
