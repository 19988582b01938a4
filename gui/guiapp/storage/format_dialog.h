// Formatting the disks checked in the disk manager, or the removable device
// chosen in the device browser (GetFormatTarget: 1 the disks, 2 the device),
// with a progress bar. The format runs on a worker thread of its own so that
// the dialog keeps painting; GetFormatState tells the window system that a
// format runs (FORMAT_STATE_RUNNING), and then neither the output switch nor
// the idle timeout may take the dialog away.
//
// The worker is joined when the dialog closes and by StopFormatWorker, which
// the program calls before it releases the window system. GUI thread, apart
// from GetFormatState (any thread) and the worker itself.
#pragma once

#include "common.h"
#include "gui_services.h"  // FORMAT_STATE_IDLE, _RUNNING, _DONE

enum { FORMAT_TARGET_DISKS = 1, FORMAT_TARGET_DEVICE = 2 };
enum { IDC_FORMAT_PROMPT = 0, IDC_FORMAT_PROGRESS = 9472 };

// Runs the format dialog modally over host; 0. The caller sets the target
// (SetFormatTarget) and forbids the output switch around the call.
int OpenFormatDialog(HWND host);
LRESULT FormatDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// What a run formats, read as the dialog reads it when it opens (the
// target, the disk list); the state becomes FORMAT_STATE_IDLE.
void PrepareFormat();
// Starts the worker on the checked disks or the chosen device, reporting
// into dialog (HWND_INVALID: into no window); the state becomes
// FORMAT_STATE_RUNNING. Nothing while a run is on.
void StartFormatWorker(HWND dialog);
// The thread's body: formats what the dialog names and reports into it. 0.
int FormatWorker();

// The state byte (FORMAT_STATE_IDLE, _RUNNING, _DONE) in the low 8 bits;
// any thread. The setter is for tests of the window system's checks.
int GetFormatState();
void SetFormatState(int state);
// The progress the bar shows (0..100).
int GetFormatProgress();
// Waits for a running worker to end (the program stops mid-format); nothing
// when none runs.
void StopFormatWorker();
// 1 while a worker thread has not been joined (tests).
int IsFormatWorkerAlive();
