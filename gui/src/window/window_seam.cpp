// Seam: the window records, the desktop and the window tree belong to the
// window manager, which replaces this file. Until it lands, the device
// contexts get the least they read of it: the desktop record with its
// visible region, the screen rectangle, the clip-info lookup, the parent and
// main-window tests, the control test of the controls subsystem, and the
// handle checks and main-window lookup that the message queues make.
//
// g_desktopClipInfo's mutex guards its region and age, as for every window.
#include "control.h"
#include "gdi.h"
#include "window.h"
#include "window/message_queue.h"

Rect g_rcScr = {0, 0, 1024, 768};

GlobalClipInfo g_desktopClipInfo = {
    PTHREAD_MUTEX_INITIALIZER,
    {CLIPRGN_EMPTY, {0, 0, 0, 0}, nullptr, nullptr, &g_clipRectHeap},
    0,
};

namespace {

MainWindowRecord MakeDesktopRecord() {
    MainWindowRecord rec{};
    rec.DataType = WINDOW_DATA_LIVE;
    rec.WinType = WINDOW_TYPE_DESKTOP;
    rec.Rect = {0, 0, 1024, 768};
    rec.Client = {0, 0, 1024, 768};
    rec.Style = STYLE_VISIBLE;
    rec.PrivCDC = HDC_SCREEN;
    rec.InvRgn.lock = PTHREAD_MUTEX_INITIALIZER;
    InitClipRgn(&rec.InvRgn.rgn, &g_clipRectHeap);
    rec.GlobalClip = &g_desktopClipInfo;
    return rec;
}

// Queue and owner come from the desktop thread once it has started.
MainWindowRecord g_desktopRecord = MakeDesktopRecord();

bool IsLiveWindow(HWND hwnd) {
    return GetWindowDataType(hwnd) == WINDOW_DATA_LIVE;
}

}  // namespace

HWND __gui_hwnd_desktop = [] {
    g_desktopRecord.MainWin = &g_desktopRecord;
    return &g_desktopRecord;
}();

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

HWND GetMainWindowHandle(HWND hwnd) {
    if (!IsLiveWindow(hwnd)) return HWND_INVALID;
    return hwnd->MainWin;
}

int GetWindowDataType(HWND hwnd) {
    if (!hwnd || hwnd == HWND_INVALID) return 0;
    const int type = hwnd->DataType;
    return type == WINDOW_DATA_LIVE || type == WINDOW_DATA_DESTROYED ? type : 0;
}

HWND GetControlFromHandle(HWND hwnd) {
    if (hwnd && hwnd != HWND_INVALID && hwnd->WinType == WINDOW_TYPE_CONTROL) return hwnd;
    return nullptr;
}

// The z-order lists come with the desktop; until then no output has a
// full-screen window for the queues' paint search to fall back to.
HWND GetOtherFullScreenWindow(int /*dispId*/) { return nullptr; }
