// Seam: what the window records, the z-order and the window-management
// handlers call in modules that are not built yet. Each stand-in does the
// least its callers need and says what the real module will add; each goes
// when its module lands.
//
// No locks of their own: they run on the desktop thread or the window's
// owner thread, as their callers do.
#include <cctype>
#include <cstring>

#include "control.h"
#include "window.h"
#include "window/window_internal.h"

// Desktop input routing: the window under the pointer, the window holding
// the buttons and their state. The routing fills them.
HWND g_mouseOverWindow;
HWND g_buttonWindow;
int g_buttonState;

// The IME and soft-keyboard windows show and hide themselves once they exist.
void HideInputHelpers() {}
void SetIpeditSwitchIconVisible(int) {}

// Controls are destroyed with their own module; until then a main window has
// none of its own making.
void DestroyAllControls(HWND) {}

// Ending a modal dialog: the code goes to the result the dialog loop keeps
// in AddData2 and the dialog is destroyed; the host's re-enabling comes with
// the dialogs.
BOOL EndDialog(HWND hwnd, int code) {
    if (!IsMainWindow(hwnd)) return FALSE;
    int* result = reinterpret_cast<int*>(hwnd->AddData2);
    if (!result) return FALSE;
    *result = code;
    DestroyMainWindow(hwnd);
    return TRUE;
}

// Output switching waits for region walks once it exists.
void EnableSwitchDispDev(int) {}

// Menu slots are given out by the output-switching module; no window holds
// one yet.
void ReleaseMenuSlot(HWND hwnd) { MainWindowOf(hwnd)->MenuSlot = -1; }


// System bitmaps, icons and window metrics come from the configuration's
// resource module; their tables stay as they are until then.
int LoadSystemBitmapsAndIcons() { return 1; }
void FreeSystemBitmapsAndIcons() {}
int LoadMainWinMetrics(void*) { return 1; }

// Invalidation: the area joins the window's invalid region (clipped to the
// client area) and the window's thread is told to paint. The erase flag and
// the transparent controls' hand-over to their parents come with painting.
BOOL InvalidateRect(HWND hwnd, const Rect* rc, BOOL) {
    if (hwnd == __gui_hwnd_desktop || !IsLiveWindowHandle(hwnd)) return FALSE;
    const Rect client = {0, 0, hwnd->Client.right - hwnd->Client.left,
                         hwnd->Client.bottom - hwnd->Client.top};
    Rect area = rc ? *rc : client;
    if (!IntersectRect(&area, &area, &client)) return TRUE;
    pthread_mutex_lock(&hwnd->InvRgn.lock);
    if (hwnd->InvRgn.lockCount == 0) AddClipRect(&hwnd->InvRgn.rgn, &area);
    pthread_mutex_unlock(&hwnd->InvRgn.lock);
    PostMessage(hwnd, MSG_PAINT, 0, 0);
    return TRUE;
}

// The control-class registry answers the class messages once it exists.
int AddNewControlClass(const ControlClassDesc*) { return -1; }
int DeleteControlClass(const char*) { return -1; }
ControlClassInfo* FindControlClass(const char*) { return nullptr; }
int CopyControlClassInfo(ControlClassDesc*, int) { return -1; }
