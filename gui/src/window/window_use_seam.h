// Test seam of the window records reached from other threads: a thread
// that reads a record another thread may free can be held at the point
// where it has found the record alive and is about to read it, and a test
// can see a freer waiting for the readers (WaitForWindowUsers) before it
// lets the held thread go on. The product leaves the hook NULL.
#pragma once

#include "window.h"

// Called by the refresh step on the timer thread with the last refreshed
// main window, found alive, before it reads and clears its refresh flag.
extern void (*g_refreshStepReadHook)(HWND hwnd);

// The WaitForWindowUsers calls under way (frees waiting for the readers).
int WindowFreersWaiting();

// Called by the refresh step on the timer thread just before it carries out
// a pending output switch (SwitchDispDev): a test holds the switch there
// while input is made.
extern void (*g_refreshSwitchHook)();
