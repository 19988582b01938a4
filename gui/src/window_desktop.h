// Windows family, the desktop: input routing, the desktop thread, closing
// every screen, and the start and stop of the window system.
#pragma once

#include "common.h"
#include "window_input.h"

// ---- The desktop: input routing, its thread and closing all screens --------
// The desktop thread runs DesktopWinProc for every message of the desktop
// queue: the input the event thread posts (keys: wParam the scancode,
// lParam the key status; mouse: wParam the status, lParam y << 16 | x), the
// timer beats and the window-management requests of other threads.

// A key or mouse hook: (hook window, target, message, wParam, lParam);
// non-zero keeps the message from its target.
typedef int (*MSGHOOK)(HWND hookWindow, HWND target, int message, WPARAM wParam,
                       LPARAM lParam);

inline constexpr int MSG_DT_QUITSTOP = 1;  // MSG_DT_ENDSESSION wParam: the program quits

LRESULT DesktopWinProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// The previous hook; one of each kind, a new one replaces the old.
MSGHOOK RegisterKeyMsgHook(HWND hookWindow, MSGHOOK hook);
MSGHOOK RegisterMouseMsgHook(HWND hookWindow, MSGHOOK hook);

// While set, the desktop ignores the power key. Each returns the flag.
int SetPowerKeyDownFlag(int flag);
int GetPowerKeyDownFlag();
int SetSwitchKeyCloseFlag(int flag);
int GetSwitchKeyCloseFlag();

// Closes every screen of both outputs for a language change (any thread
// but the desktop's); the live views of editors and playback restart.
void CloseAllWinsByChangeLang();

// Ctrl+Alt+Backspace asks the program to quit: a MSG_QUIT goes to the
// live-view window's thread, whose loop ends. A modal loop that ends on a
// quit while this is set must post the quit again, so that it reaches the
// main loop.
void RequestGuiQuit();
int IsGuiQuitRequested();

// Starts the desktop thread and waits until its session has started; 1, or
// 0 when the thread or its queue could not be made.
int StartDesktopThread();
// Ends the desktop session (even with windows left: the program quits) and
// waits for the thread. Nothing when it is not running.
void StopDesktopThread();

// ---- Start and stop of the window system ---------------------------------
// InitGUI runs on the application's first thread before any other window
// system thread exists; TerminateGUI stops and joins every thread the start
// made before it releases the modules.

// 0 when the window system is up; the failed step's result otherwise (a
// line on the standard error stream first). Both arguments are ignored.
int InitGUI(int argc, const char** argv);
// how >= 0 waits for the desktop thread to end (it is sent the end of its
// session); called on the desktop thread, it does not wait for itself.
void TerminateGUI(int how);
// TerminateGUI (code below 1 as it is, else negated). On the desktop thread
// the process then ends with its output flushed.
void ExitGUISafely(int code);
// 1 when the desktop answers MSG_DT_REINIT (wParam flag) with 0.
int ReinitDesktopEx(BOOL flag);
// The event thread's conversion: one low-level event into the desktop
// queue's posted ring (a button at a new place is preceded by a move).
void LowLevelEventToMessage(const LowLevelEvent* event);
// The input devices the running input engine reads (path is the recorder's
// and is not looked at): the host window's mouse and keyboard, 2, for "Win";
// 0 for "dummy" or no engine. More than one means a mouse is present.
int CountInputDevices(const char* path);
// Test seam: the start step (1..25, 100 the desktop's own start) that
// InitGUI takes as failed; -1 none.
extern int g_initGuiFailStep;
