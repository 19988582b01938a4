// The backup progress dialog: while records are copied to a removable
// device it shows the file count and a progress bar, then the end state,
// and lets the user cancel (never a disc write that has begun).
//
// The copy itself is the engine's. The backup side drives the dialog:
// StartBackupProgressPoll starts the dialog's poll timer (each tick reads
// EngineGetBackupProgress), SetBackupBusyFlag (1) while it copies, and at
// the end SetBackupResultIndex with the end state and MSG_TASK_STATE to
// the dialog (GetBackupProgressWindow). The overwrite answer tells it
// whether the user agreed to overwrite files already on the device.
//
// The end state, and the dialog's close, end the copy for the interface:
// the busy flag goes back to 0. While a disc is written the cancel button
// is greyed (a disc write is not interrupted).
//
// The busy flag is read by the window system's output switch from the
// desktop thread; everything else belongs to the GUI thread.
#pragma once

#include "common.h"

inline constexpr int IDC_BACKUP_PROGRESS_TEXT = 0;
inline constexpr int IDC_BACKUP_PROGRESS_BAR = 9472;
// The poll timer of the dialog.
inline constexpr int TIMER_BACKUP_PROGRESS = 9490;
inline constexpr int BACKUP_PROGRESS_PERIOD = 100;  // ticks of 10 ms

// The end states, indexes of the "formating" result keys.
enum BackupResult : int {
    BACKUP_RESULT_OK = 0,
    BACKUP_RESULT_FAIL = 1,
    BACKUP_RESULT_CANCEL = 2,
    BACKUP_RESULT_NO_SPACE = 3,
    BACKUP_RESULT_NO_DEVICE = 4,
    BACKUP_RESULT_DUPLICATE = 5,      // some files exist: the user is asked
    BACKUP_RESULT_DUPLICATE_ALL = 6,
    BACKUP_RESULT_NOT_MOUNTED = 7,
};

// Runs the dialog modally over owner; 0.
int OpenBackupProgressDialog(HWND owner);
LRESULT BackupProgressProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// 1 while a backup copies (the output switch waits). The setter also greys
// or gives back the open dialog's cancel (GUI thread).
int GetBackupBusyFlag();
void SetBackupBusyFlag(int busy);
// The end state MSG_TASK_STATE shows (-1: none yet).
void SetBackupResultIndex(int index);
int GetBackupResultIndex();
// 1 when the user agreed to overwrite files already on the device.
int GetBackupOverwriteAnswer();
// The open dialog (HWND_INVALID: none).
HWND GetBackupProgressWindow();
// Starts the poll timer on the open dialog: 0, -1 without one.
int StartBackupProgressPoll();

// Back to the start values (tests).
void ResetBackupProgressState();
