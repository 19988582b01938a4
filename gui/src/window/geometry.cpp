// Window geometry: showing, hiding, enabling and moving windows, the
// coordinate conversions, client-to-window sizes, the window under the
// cursor, the stored auto-repeat message, the invalidation of a window with
// its children and Rectangle2.
//
// Main windows and layered controls are shown, hidden, enabled and moved by
// the desktop (its thread serves the SendMessage calls made here); ordinary
// controls change here, on the caller's thread. Each invalid region is
// changed under its own mutex only. The stored auto-repeat message is set by
// the scroll bars' and the soft keyboard's threads and read by the idle
// handling and the event thread: g_autoRepeatLock keeps its four fields
// together (nothing else is taken while it is held).
#include <cstring>
#include <mutex>
#include <strings.h>

#include "output_state.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

namespace {

AutoRepeatMessage g_autoRepeatMsg;
std::mutex g_autoRepeatLock;

bool IsLayered(HWND w) { return w->WinType == WINDOW_TYPE_CONTROL && (w->ExStyle & EXSTYLE_CTRLLAYER); }
bool IsVisibleBit(HWND w) { return w && w != HWND_INVALID && (w->Style & STYLE_VISIBLE); }

template <class T>
WPARAM W(T* p) { return reinterpret_cast<WPARAM>(p); }
template <class T>
LPARAM L(T* p) { return reinterpret_cast<LPARAM>(p); }

LRESULT ToDesktop(int message, HWND hwnd, LPARAM lParam) {
    return SendMessage(__gui_hwnd_desktop, message, W(static_cast<WindowRecord*>(hwnd)), lParam);
}

Rect ClientArea(HWND w) {
    return {0, 0, w->Client.right - w->Client.left, w->Client.bottom - w->Client.top};
}

Rect Offset(const Rect& rc, int dx, int dy) {
    return {rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
}

Rect MakeEven(const Rect& rc) {
    return {rc.left & ~1, rc.top & ~1, rc.right & ~1, rc.bottom & ~1};
}

int ShowMainWindowCmd(HWND hwnd, int command) {
    if (hwnd->ExStyle & EXSTYLE_FULLSCREEN) return 0;
    switch (command) {
    case SW_HIDE:
        TidyMenuSlotsForHide();
        if (MainWindowOf(hwnd)->MenuSlot >= 0) ReleaseMenuSlot(hwnd);
        if (!(hwnd->ExStyle & EXSTYLE_TOPMOST)) HideInputHelpers();
        ToDesktop(MSG_DT_HIDEWINDOW, hwnd, 0);
        break;
    case SW_SHOW: ToDesktop(MSG_DT_SHOWWINDOW, hwnd, 0); break;
    case SW_SHOWNORMAL: ToDesktop(MSG_DT_SHOWACTIVATE, hwnd, 0); break;
    default: break;
    }
    return 1;
}

void ShowOrdinaryControl(HWND hwnd, int command) {
    const bool visible = hwnd->Style & STYLE_VISIBLE;
    if ((command == SW_SHOW || command == SW_SHOWNORMAL) && !visible) {
        hwnd->Style |= STYLE_VISIBLE;
        CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
        InvalidateRect(hwnd, nullptr, TRUE);
    } else if (command == SW_HIDE && visible) {
        hwnd->Style &= ~STYLE_VISIBLE;
        InvalidateRect(hwnd->Parent, &hwnd->Rect, TRUE);
    }
}

bool IsComboBox(HWND hwnd) {
    const char* name = GetClassName(hwnd);
    return name && strcasecmp(name, "combobox") == 0;
}

// A control moved inside its visible parent: the parent repaints where the
// control was and where its old size now lies, with the control itself out
// of the way so that the erase does not skip it.
void RepaintParentAroundMove(HWND hwnd, const Rect& oldRect) {
    HWND parent = hwnd->Parent;
    if (!IsVisibleBit(hwnd) || !IsVisibleBit(parent) || parent->InvRgn.lockCount != 0) return;
    hwnd->Style &= ~STYLE_VISIBLE;
    InvalidateRect(parent, &oldRect, TRUE);
    const Rect moved = {hwnd->Rect.left, hwnd->Rect.top,
                        hwnd->Rect.left + (oldRect.right - oldRect.left),
                        hwnd->Rect.top + (oldRect.bottom - oldRect.top)};
    InvalidateRect(parent, &moved, TRUE);
    hwnd->Style |= STYLE_VISIBLE;
}

void ResetPrivateDCAges(HWND hwnd) {
    if (hwnd->PrivCDC && hwnd->PrivCDC != HDC_SCREEN) hwnd->PrivCDC->age = -1;
    for (HWND c = hwnd->FirstChild; c; c = ControlOf(c)->Next) ResetPrivateDCAges(c);
}

// Adds a rectangle (client coordinates, normalised; NULL the whole client
// area) to a window's invalid region, unless the region is locked.
void AddToInvalidRegion(HWND hwnd, const Rect* rc) {
    InvalidRegionInfo& inv = hwnd->InvRgn;
    pthread_mutex_lock(&inv.lock);
    if (inv.lockCount == 0) {
        const Rect client = ClientArea(hwnd);
        if (!rc || IsCovered(&client, rc)) {
            SetClipRgn(&inv.rgn, &client);
        } else {
            Rect part;
            if (IntersectRect(&part, rc, &client)) AddClipRect(&inv.rgn, &part);
        }
    }
    pthread_mutex_unlock(&inv.lock);
}

// rc in the parent's client coordinates, or NULL for everything.
void InvalidateChildren(HWND parent, const Rect* rc) {
    for (HWND c = parent->FirstChild; c; c = ControlOf(c)->Next) {
        if (!(c->Style & STYLE_VISIBLE) || (c->ExStyle & EXSTYLE_CTRLLAYER)) continue;
        if (!rc) {
            CallWindowProcDirect(c, MSG_NCPAINT, 0, 0);
            AddToInvalidRegion(c, nullptr);
            CallWindowProcDirect(c, MSG_ERASEBKGND, 0, 0);
            InvalidateChildren(c, nullptr);
            continue;
        }
        Rect part;
        if (IntersectRect(&part, rc, &c->Rect)) {
            part = Offset(part, -c->Rect.left, -c->Rect.top);
            CallWindowProcDirect(c, MSG_NCPAINT, 0, L(&part));
        }
        if (IntersectRect(&part, rc, &c->Client)) {
            part = Offset(part, -c->Client.left, -c->Client.top);
            AddToInvalidRegion(c, &part);
            CallWindowProcDirect(c, MSG_ERASEBKGND, 0, L(&part));
        }
        const Rect inChild = Offset(*rc, -c->Client.left, -c->Client.top);
        InvalidateChildren(c, &inChild);
    }
}

void InvalidateMainWindowRect(HWND hwnd, const Rect* rc, BOOL erase) {
    hwnd = PaintTargetOf(hwnd);
    // The region's own lock orders this with a BeginPaint that is taking it
    // (AddToInvalidRegion): a look at lockCount from here, without that
    // lock, could drop an invalidation made while another thread paints.
    if (!hwnd || hwnd == HWND_INVALID) return;
    // Erased before the area becomes invalid, as a control's is: the window's
    // thread may take the region and paint the moment it is added, and an
    // erase after that paint would wipe it with nothing left to paint again.
    if (erase) {
        if (rc) {
            Rect screen = Offset(*rc, hwnd->Client.left, hwnd->Client.top);
            CallWindowProcDirect(hwnd, MSG_ERASEBKGND, 0, L(&screen));
        } else {
            CallWindowProcDirect(hwnd, MSG_ERASEBKGND, 0, 0);
        }
    }
    AddToInvalidRegion(hwnd, rc);
    InvalidateChildren(hwnd, rc);
}

void InvalidateControlRect(HWND hwnd, const Rect* rc, BOOL erase) {
    if (erase) {
        if (!rc) {
            CallWindowProcDirect(hwnd, MSG_ERASEBKGND, 0, 0);
        } else {
            const Rect client = ClientArea(hwnd);
            Rect part;
            if (IntersectRect(&part, rc, &client)) CallWindowProcDirect(hwnd, MSG_ERASEBKGND, 0, L(&part));
        }
    }
    AddToInvalidRegion(hwnd, rc);
    InvalidateChildren(hwnd, rc);
}

int FrameWidthOf(uint32_t style) {
    if (style & STYLE_BORDER) return WinMainMetrics[WMM_BORDER];
    if (style & STYLE_THICKFRAME) return WinMainMetrics[WMM_THICKFRAME];
    if (style & STYLE_THINFRAME) return WinMainMetrics[WMM_THINFRAME];
    return 0;
}

}  // namespace

// ---- Showing, enabling ----

int ShowWindow(HWND hwnd, int command) {
    if (!IsWindow(hwnd)) return 0;
    if (hwnd->WinType == WINDOW_TYPE_MAIN) {
        if (!ShowMainWindowCmd(hwnd, command)) return 0;
    } else if (IsLayered(hwnd)) {
        if (command == SW_SHOW)
            ToDesktop(MSG_DT_SHOWLAYER, hwnd, command);
        else if (command == SW_HIDE)
            ToDesktop(MSG_DT_HIDELAYER, hwnd, command);
        else
            return 0;
    } else {
        ShowOrdinaryControl(hwnd, command);
    }
    if (hwnd->WinType == WINDOW_TYPE_CONTROL && command == SW_HIDE && hwnd->Parent &&
        hwnd->Parent->ActiveChild == hwnd) {
        SendNotifyMessage(hwnd, MSG_KILLFOCUS, 0, 0);
        hwnd->Parent->ActiveChild = nullptr;
    }
    SendNotifyMessage(hwnd, MSG_SHOWWINDOW, static_cast<WPARAM>(command), 0);
    return 1;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    if (!IsWindow(hwnd)) return 0;
    BOOL result;
    if (hwnd->WinType == WINDOW_TYPE_MAIN)
        result = static_cast<BOOL>(ToDesktop(MSG_DT_ENABLEWINDOW, hwnd, enable));
    else
        result = (hwnd->Style & STYLE_DISABLED) ? 0 : 1;
    SendNotifyMessage(hwnd, MSG_ENABLE, static_cast<WPARAM>(enable), 0);
    return result;
}

BOOL IsWindowEnabled(HWND hwnd) {
    if (!IsWindow(hwnd)) return 0;
    return (hwnd->Style & STYLE_DISABLED) ? 0 : 1;
}

uint32_t IsWindowVisible(HWND hwnd) {
    if (!IsWindow(hwnd)) return 0;
    for (HWND w = hwnd; w; w = w->Parent)
        if (!(w->Style & STYLE_VISIBLE)) return 0;
    return hwnd->Style & STYLE_VISIBLE;
}

// ---- Moving ----

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (!IsWindow(hwnd)) return 0;
    Rect proposed = {x, y, x + width, y + height};
    Rect result = proposed;
    SendMessage(hwnd, MSG_SIZECHANGING, W(&proposed), L(&result));
    if (EqualRect(&result, &hwnd->Rect)) return 0;

    if (hwnd->WinType == WINDOW_TYPE_CONTROL && IsComboBox(hwnd)) {
        HWND first = nullptr, second = nullptr;
        SendMessage(hwnd, CB_GETCHILDREN, W(&first), L(&second));
        if (second) ShowWindow(second, SW_HIDE);
    }

    const Rect oldRect = hwnd->Rect;
    if (hwnd->WinType == WINDOW_TYPE_MAIN || IsLayered(hwnd)) {
        result = MakeEven(result);
        if (hwnd->WinType == WINDOW_TYPE_MAIN) {
            const int slot = MainWindowOf(hwnd)->MenuSlot;
            if (slot >= 0 && slot <= 2) ReleaseMenuSlot(hwnd);
        }
        ToDesktop(MSG_DT_MOVEWINDOW, hwnd, L(&result));
        const bool resized = (result.right - result.left != oldRect.right - oldRect.left) ||
                             (result.bottom - result.top != oldRect.bottom - oldRect.top);
        if (resized && (hwnd->Style & STYLE_VISIBLE)) repaint = TRUE;
    } else {
        Rect even = MakeEven(result);
        SendMessage(hwnd, MSG_SIZECHANGED, W(&even), L(&result));
        RepaintParentAroundMove(hwnd, oldRect);
    }
    ResetPrivateDCAges(hwnd);
    CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
    if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
    return 1;
}

BOOL GetWindowRect(HWND hwnd, Rect* rc) {
    if (!IsWindow(hwnd) || !rc) return 0;
    *rc = hwnd->Rect;
    return 1;
}

BOOL GetClientRect(HWND hwnd, Rect* rc) {
    if (!rc) return 0;
    if (hwnd == __gui_hwnd_desktop) {
        *rc = g_rcScr;
        return 1;
    }
    if (!IsWindow(hwnd)) return 0;
    *rc = ClientArea(hwnd);
    return 1;
}

// ---- Coordinates ----

void ScreenToClient(HWND hwnd, int* x, int* y) {
    if (!IsLiveWindowHandle(hwnd) || !x || !y) return;
    for (HWND w = hwnd; w; w = w->Parent) {
        *x -= w->Client.left;
        *y -= w->Client.top;
    }
}

LPARAM ClientMousePoint(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (!(wParam & KS_CAPTURED)) return lParam;
    int x = LOSWORD(lParam), y = HISWORD(lParam);
    ScreenToClient(hwnd, &x, &y);
    return MAKELPARAM_XY(x, y);
}

LPARAM CaptureClientPoint(HWND hwnd, LPARAM lParam) { return ClientMousePoint(hwnd, KS_CAPTURED, lParam); }

BOOL CaptureMoveWithButton(WPARAM wParam) {
    return !(wParam & KS_CAPTURED) || (wParam & KS_LEFTBUTTON) ? TRUE : FALSE;
}

void ClientToScreen(HWND hwnd, int* x, int* y) {
    if (!IsLiveWindowHandle(hwnd) || !x || !y) return;
    for (HWND w = hwnd; w; w = w->Parent) {
        *x += w->Client.left;
        *y += w->Client.top;
    }
}

void ScreenToWindow(HWND hwnd, int* x, int* y) {
    if (!IsLiveWindowHandle(hwnd) || !x || !y) return;
    *x -= hwnd->Rect.left;
    *y -= hwnd->Rect.top;
    for (HWND w = hwnd->Parent; w; w = w->Parent) {
        *x -= w->Client.left;
        *y -= w->Client.top;
    }
}

void WindowToScreen(HWND hwnd, int* x, int* y) {
    if (!IsLiveWindowHandle(hwnd) || !x || !y) return;
    *x += hwnd->Rect.left;
    *y += hwnd->Rect.top;
    for (HWND w = hwnd->Parent; w; w = w->Parent) {
        *x += w->Client.left;
        *y += w->Client.top;
    }
}

int GetWindowFrameWidth(uint32_t style) { return FrameWidthOf(style); }

int ClientWidthToWindowWidth(uint32_t style, int width) {
    int w = width + 2 * FrameWidthOf(style);
    if (style & STYLE_VSCROLL) w += WinMainMetrics[WMM_CXVSCROLL];
    return w;
}

int ClientHeightToWindowHeight(uint32_t style, int height, BOOL hasMenu) {
    int h = height + 2 * FrameWidthOf(style);
    if (style & STYLE_CAPTION) h += GetCaptionHeight();
    if (style & STYLE_HSCROLL) h += WinMainMetrics[WMM_CYHSCROLL];
    if (hasMenu) h += WinMainMetrics[WMM_MENUBARY] + 2 * WinMainMetrics[WMM_MENUBAROFFY];
    return h;
}

// ---- The window under the cursor ----

HWND GetWindowUnderCursor(void) {
    Point pt;
    GetCursorPos(&pt);
    HWND hwnd = GetMainWindowAtPoint(pt.x, pt.y);
    if (!hwnd) return nullptr;
    for (;;) {
        int x = pt.x, y = pt.y;
        ScreenToClient(hwnd, &x, &y);
        int code = 0;
        HWND child = ChildAtPoint(hwnd, x, y, &code);
        if (!child) return hwnd;
        hwnd = child;
    }
}

// ---- Auto-repeat ----

// The window may be another thread's (the soft keyboard's key target): it
// is judged under the lock, and a window going is marked destroyed before
// it is forgotten here, so none is stored after its forgetting.
void SetAutoRepeatMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> lock(g_autoRepeatLock);
    if (hwnd && !IsLiveWindowHandle(hwnd)) return;
    g_autoRepeatMsg = hwnd ? AutoRepeatMessage{hwnd, message, wParam, lParam} : AutoRepeatMessage{};
}

HWND GetAutoRepeatWindow(void) {
    std::lock_guard<std::mutex> lock(g_autoRepeatLock);
    HWND w = g_autoRepeatMsg.hwnd;
    return w == HWND_INVALID ? nullptr : w;
}

int GetAutoRepeatMessage(AutoRepeatMessage* out) {
    std::lock_guard<std::mutex> lock(g_autoRepeatLock);
    if (out) *out = g_autoRepeatMsg;
    return g_autoRepeatMsg.hwnd ? 1 : 0;
}

void ForgetAutoRepeatWindow(HWND hwnd) {
    if (!hwnd) return;
    std::lock_guard<std::mutex> lock(g_autoRepeatLock);
    HWND stored = g_autoRepeatMsg.hwnd;
    if (!stored) return;
    // A destroyed main window takes its controls with it.
    if (stored == hwnd || (IsKnownWindowHandle(stored) && stored->MainWin == hwnd)) g_autoRepeatMsg = {};
}

// ---- Invalidation with children ----

void InvalidateWindowRect(HWND hwnd, const Rect* rc, BOOL erase) {
    if (!IsWindow(hwnd)) return;
    Rect norm;
    const Rect* area = nullptr;
    if (rc) {
        norm = *rc;
        NormalizeRect(&norm);
        area = &norm;
    }
    if (hwnd->WinType == WINDOW_TYPE_MAIN)
        InvalidateMainWindowRect(hwnd, area, erase);
    else
        InvalidateControlRect(hwnd, area, erase);
}

// ---- Drawing ----

void Rectangle2(HDC hdc, int left, int top, int right, int bottom) {
    const uint32_t brush = GetDCAttr(hdc, DC_ATTR_BRUSH_COLOR);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, GetDCAttr(hdc, DC_ATTR_PEN_COLOR));
    FillBox(hdc, left, top, 2, bottom - top);
    FillBox(hdc, left, top, right - left, 2);
    FillBox(hdc, right, top, 2, bottom - top + 1);
    FillBox(hdc, left, bottom, right - left, 2);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, brush);
}
