// The window tree: the hosting tree of main windows, the child lists of
// controls, the focus chain, and the activation and capture calls, which the
// desktop answers (SendMessage: from another thread they wait for it).
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

namespace {

bool IsDesktop(HWND hwnd) { return hwnd == __gui_hwnd_desktop; }
bool IsUsableWindow(HWND hwnd) { return !IsDesktop(hwnd) && IsLiveWindowHandle(hwnd); }

// A control with a place of its own in the z-order (the desktop, which
// keeps that place, goes on from it).
bool IsLayerWindow(HWND hwnd) {
    return IsUsableWindow(hwnd) && hwnd->WinType == WINDOW_TYPE_CONTROL && (hwnd->ExStyle & EXSTYLE_CTRLLAYER);
}

LRESULT AskDesktop(int message, HWND hwnd, LPARAM lParam = 0) {
    return SendMessage(__gui_hwnd_desktop, message, reinterpret_cast<WPARAM>(hwnd), lParam);
}

HWND AsHandle(LRESULT r) { return reinterpret_cast<HWND>(r); }

// One step of the focus walk: makes hwnd its parent's focus child.
HWND SetFocusInParent(HWND hwnd) {
    HWND parent = hwnd->Parent;
    if (hwnd->WinType == WINDOW_TYPE_MAIN || !parent) return HWND_INVALID;
    HWND old = parent->ActiveChild;
    if (old != hwnd) {
        if (old) SendNotifyMessage(old, MSG_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        parent->ActiveChild = hwnd;
        SendNotifyMessage(hwnd, MSG_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return parent->ActiveChild;
}

}  // namespace

HWND GetHosting(HWND hwnd) {
    if (!IsMainWindow(hwnd)) return HWND_INVALID;
    HWND host = MainWindowOf(hwnd)->Hosting;
    return host ? host : __gui_hwnd_desktop;
}

HWND GetFirstHosted(HWND hwnd) {
    if (!IsMainWindow(hwnd)) return HWND_INVALID;
    return MainWindowOf(hwnd)->FirstHosted;
}

HWND GetNextHosted(HWND host, HWND hosted) {
    if (!IsMainWindow(host)) return HWND_INVALID;
    if (!hosted) return GetFirstHosted(host);
    if (!IsMainWindow(hosted) || MainWindowOf(hosted)->Hosting != host) return HWND_INVALID;
    return MainWindowOf(hosted)->NextHosted;
}

HWND GetNextChild(HWND hwnd, HWND child) {
    if (!IsUsableWindow(hwnd) || child == HWND_INVALID) return HWND_INVALID;
    if (!child) return hwnd->FirstChild;
    if (!IsControl(child) || child->Parent != hwnd) return HWND_INVALID;
    return ControlOf(child)->Next;
}

HWND GetNextMainWindow(HWND hwnd) {
    if (!hwnd || IsDesktop(hwnd)) return AsHandle(AskDesktop(MSG_DT_NEXTMAINWINDOW, nullptr));
    // The walk hands out a layer (an open drop-down's list) where it lies in
    // the z-order, and goes on from it as from a main window: a walk that
    // stopped there missed every screen under an open drop-down.
    if (!IsMainWindow(hwnd) && !IsLayerWindow(hwnd)) return HWND_INVALID;
    return AsHandle(AskDesktop(MSG_DT_NEXTMAINWINDOW, hwnd));
}

HWND SetFocusChild(HWND hwnd) {
    if (!IsUsableWindow(hwnd)) return HWND_INVALID;
    HWND result = SetFocusInParent(hwnd);
    for (HWND w = hwnd->Parent; w && w->WinType != WINDOW_TYPE_MAIN; w = w->Parent)
        SetFocusInParent(w);
    return result;
}

void FocusControlPart(HWND part) {
    if (!IsUsableWindow(part) || part->WinType == WINDOW_TYPE_MAIN || !part->Parent) return;
    for (HWND w = part->Parent; w->WinType != WINDOW_TYPE_MAIN && w->Parent; w = w->Parent)
        if (w->Parent->ActiveChild != w) {
            SetFocusInParent(part);
            return;
        }
    SetFocusChild(part);
}

HWND GetFocusChild(HWND hwnd) {
    if (!IsUsableWindow(hwnd)) return HWND_INVALID;
    return hwnd->ActiveChild;
}

HWND SetNullFocus(HWND hwnd) {
    if (!IsUsableWindow(hwnd)) return HWND_INVALID;
    HWND old = hwnd->ActiveChild;
    if (old) SendNotifyMessage(old, MSG_KILLFOCUS, 0, 0);
    hwnd->ActiveChild = nullptr;
    return old;
}

HWND SetActiveWindow(HWND hwnd) {
    if (!IsMainWindow(hwnd)) return HWND_INVALID;
    return AsHandle(AskDesktop(MSG_DT_SETACTIVE, hwnd));
}

HWND GetActiveWindow(void) { return AsHandle(AskDesktop(MSG_DT_GETACTIVE, nullptr)); }

HWND SetCapture(HWND hwnd) {
    if (hwnd == HWND_INVALID || (hwnd && !IsLiveWindowHandle(hwnd))) return HWND_INVALID;
    // The press that takes the capture is handled before the desktop routes
    // the moves and the release after it, which then go to the capture.
    return AsHandle(AskDesktop(MSG_DT_SETCAPTURE, IsDesktop(hwnd) ? nullptr : hwnd));
}

HWND GetCapture(void) { return AsHandle(AskDesktop(MSG_DT_GETCAPTURE, nullptr)); }

HWND ReleaseCapture(void) { return AsHandle(AskDesktop(MSG_DT_SETCAPTURE, nullptr)); }
