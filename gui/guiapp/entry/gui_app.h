// The application entry: AppMain brings up the window system, reads the
// recorder's records (app_startup.h), creates the full-screen live-view
// window and runs its message loop until the window closes.
#pragma once

#include "common.h"
#include "window.h"

// The process exit code: 0 after a normal stop; 1 the window system did not
// start; 2 the extension controls were not registered; 3 the application's
// start-up failed or the live-view window was not created. Whatever failed,
// what had started is stopped again before AppMain returns. Closing the host
// window ends the loop as the live view's close does (0).
// SVTGUI_EXIT_AFTER_FIRST_FRAME=1: the program stops by itself once the live
// view's first frame is on the host window, after the line "First frame on
// the window: <n> ns" on the standard output, n the monotonic clock when the
// last copy of that frame to the display ended.
int AppMain();

// The live-view window's creation record: visible, full screen on the
// current output, no caption, the arrow cursor, hosted by the desktop,
// PreviewWindowProc, black background. Returns info.
MainWindowCreateInfo* FillPreviewCreateInfo(MainWindowCreateInfo* info);

// The window-system steps AppMain takes, one slot each; tests put failing
// ones in a slot to reach each way out.
struct AppEntryOps {
    int (*initGui)(int argc, const char** argv);
    int (*initExtendedControls)();
    int (*startup)();
    HWND (*createMainWindow)(MainWindowCreateInfo* info);
};
extern AppEntryOps g_appEntryOps;
// The slots back to the real steps.
void ResetAppEntryOps();
