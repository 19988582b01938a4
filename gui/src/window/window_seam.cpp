// Seam: the window records, the desktop and the window tree belong to the
// window manager, which replaces this file. Until it lands, the device
// contexts get the least they read of it: the desktop record with its
// visible region, the screen rectangle, the clip-info lookup, the parent and
// main-window tests, and the control test of the controls subsystem.
//
// g_desktopClipInfo's mutex guards its region and age, as for every window.
#include "control.h"
#include "gdi.h"
#include "window.h"

Rect g_rcScr = {0, 0, 1024, 768};

GlobalClipInfo g_desktopClipInfo = {
    PTHREAD_MUTEX_INITIALIZER,
    {CLIPRGN_EMPTY, {0, 0, 0, 0}, nullptr, nullptr, &g_clipRectHeap},
    0,
};

namespace {

WindowRecord g_desktopRecord = {
    WINDOW_DATA_LIVE,
    WINDOW_TYPE_DESKTOP,
    {0, 0, 1024, 768},
    {0, 0, 1024, 768},
    STYLE_VISIBLE,
    0,
    HDC_SCREEN,
    &g_desktopClipInfo,
    &g_desktopRecord,
    nullptr,
    nullptr,
};

bool IsLiveWindow(HWND hwnd) {
    return hwnd && hwnd != HWND_INVALID && hwnd->DataType == WINDOW_DATA_LIVE;
}

}  // namespace

HWND __gui_hwnd_desktop = &g_desktopRecord;

GlobalClipInfo* GetWindowClipInfo(HWND hwnd) {
    return hwnd && hwnd != HWND_INVALID ? hwnd->GlobalClip : nullptr;
}

HWND GetParent(HWND hwnd) {
    if (!IsLiveWindow(hwnd)) return HWND_INVALID;
    return hwnd->Parent;
}

BOOL IsMainWindow(HWND hwnd) {
    if (!IsLiveWindow(hwnd) || hwnd == __gui_hwnd_desktop) return FALSE;
    return hwnd->WinType == WINDOW_TYPE_MAIN;
}

HWND GetControlFromHandle(HWND hwnd) {
    if (hwnd && hwnd != HWND_INVALID && hwnd->WinType == WINDOW_TYPE_CONTROL) return hwnd;
    return nullptr;
}
