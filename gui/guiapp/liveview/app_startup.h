// The application's start-up: AppStartup reads the recorder's records
// through the engine before the live-view window exists, and
// PreviewStartupThread, started once by the live-view window's creation,
// decides between the start-up wizard and ordinary operation.
#pragma once

#include "common.h"

// The device records (capabilities, users, device configuration), the
// administrator's login on both outputs, the date format and mouse speed,
// each output's stored live-view layout, the shared result-list pictures and
// the time zone of the device clock. 1; 0 when the engine refuses the
// administrator's login (nothing can be stored without a login id).
int AppStartup();

// Thread function (the argument is ignored; returns 0): when the engine asks
// for the wizard, sends MSG_START_GUIDE to the live-view window and waits
// until the wizard is over; otherwise tells the engine the live view
// resumes, starts the input-method and soft-keyboard windows (a failure
// prints its line on standard output and start-up goes on) and raises the
// GUI-ready flag.
void* PreviewStartupThread(void* argument);

// The same decision when the interface restarts, on the live view's own
// thread: the wizard is asked for by a message posted to the live view, so
// the input that restarted the interface (the Esc that closed the main
// menu) waits for the language page, and the key after it reaches the page,
// not the live view under it.
void RunRestartStartup(HWND live);

// How the thread reaches the window system: the two input helpers and the
// synchronous send to the live view. Tests put failing or recording ones here.
struct PreviewStartupOps {
    HWND (*startIme)(HWND hosting);
    HWND (*startSkb)(HWND hosting);
    LRESULT (*sendMessage)(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
};
extern PreviewStartupOps g_previewStartupOps;
// The slots back to the real calls.
void ResetPreviewStartupOps();

// Starts the input-method and the soft-keyboard windows (each on a thread of
// its own; a failure prints its line on standard output) and remembers them:
// the start-up thread calls it, and so does the end of the start-up wizard.
void StartInputHelpers();
// Closes the input helpers that StartInputHelpers started and waits (a
// bounded time) until their threads have let their windows go: the entry
// calls it before the window system stops, which would leave them running.
void StopInputHelpers();

// Starts PreviewStartupThread detached (the live-view window's creation).
void StartPreviewStartupThread();
// Start-up threads that have not ended yet. The entry waits for them before
// it stops the window system; tests wait for them too, handling their own
// messages meanwhile (in the wizard's case the thread waits for the GUI
// thread).
int GetPreviewStartupRunning();
// Waits until no start-up thread runs; false when one still runs after
// timeoutMs. Only for a GUI thread whose live-view window is gone (a thread
// waiting on it is answered then).
bool WaitPreviewStartupEnd(int timeoutMs);

// Reads one value of the main configuration into buffer (at most length
// bytes, terminator included): from the loaded copy while there is one, else
// from the file. 0 found, negative not found.
int GetAppEtcValue(const char* section, const char* key, char* buffer, int length);
