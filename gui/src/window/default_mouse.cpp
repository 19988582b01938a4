// The mouse share of the default main-window procedure: the desktop's
// screen-coordinate messages turned into client and non-client messages,
// client input routed to the child under the pointer (focus, hover, the
// default capture, the soft keyboard and IME following the clicked control)
// and the non-client mouse (menu bar, scroll bars, caption boxes, system
// menu).
//
// The process-wide state below is not locked: the desktop thread posts mouse
// input to one window at a time, so it is handled serially.
#include <strings.h>

#include "window.h"
#include "window/message_queue.h"
#include "window/skb_place.h"
#include "window/window_internal.h"

HWND g_defCaptureChild;
HWND g_defCaptureMain;
int g_ncButtonDown;
int g_ncButtonCurrent;

namespace {

bool IsSet(HWND w) { return w && w != HWND_INVALID; }

bool IsMiss(int code) { return code == HT_OUT || code == HT_TRANSPARENT; }

template <class T>
WPARAM W(T* p) { return reinterpret_cast<WPARAM>(p); }
template <class T>
LPARAM L(T* p) { return reinterpret_cast<LPARAM>(p); }

int AskHitTest(HWND w, int x, int y) {
    return static_cast<int>(CallWindowProcDirect(w, MSG_HITTEST, static_cast<WPARAM>(static_cast<intptr_t>(x)),
                                                 static_cast<LPARAM>(y)));
}

bool ClassIs(HWND w, const char* name) {
    const char* cls = GetClassName(w);
    return cls && strcasecmp(cls, name) == 0;
}

// What a mouse message becomes (the client's, the non-client's, the
// control's) is handled before the next input: the desktop routes that only
// once this thread has nothing more queued.
void Post(HWND w, int message, WPARAM wParam, LPARAM lParam) { PostMessage(w, message, wParam, lParam); }

// ---- Screen coordinates to client and non-client messages ----

bool IsDoubleClick(int message) { return message == MSG_LBUTTONDBLCLK || message == MSG_RBUTTONDBLCLK; }

// A second press within the double-click time is a double click only where
// the window (or the control there) does something with one; anywhere else
// (a spin arrow, a button, a check box, a key of the soft keyboard) it is
// one more click.
bool WantsDoubleClick(HWND hwnd, int message, LPARAM clientPt) {
    return CallWindowProcDirect(hwnd, MSG_WANTDBLCLK, static_cast<WPARAM>(message), clientPt) == 1;
}

LRESULT ScreenMouse(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    const int x = LOSWORD(lParam), y = HISWORD(lParam);
    const int cx = x - hwnd->Client.left, cy = y - hwnd->Client.top;
    // Over a child the window's own client area is hit, whatever part of
    // the child lies there; the routing asks the child again.
    int code = HT_CLIENT;
    if (!ChildAtPoint(hwnd, cx, cy, nullptr)) code = AskHitTest(hwnd, x, y);
    int client = message - MSG_DT_MOUSEOFF;
    const LPARAM clientPt = MAKELPARAM_XY(cx, cy);
    const bool inClient = code == HT_CLIENT;
    if (inClient && IsDoubleClick(client) && !WantsDoubleClick(hwnd, client, clientPt))
        client -= MSG_LBUTTONDBLCLK - MSG_LBUTTONDOWN;
    const int nonClient = client + MSG_NCMOUSEOFF;
    switch (client) {
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONUP:
    case MSG_RBUTTONDOWN:
    case MSG_RBUTTONUP:
        if (inClient)
            Post(hwnd, client, wParam, clientPt);
        else
            Post(hwnd, nonClient, static_cast<WPARAM>(code), lParam);
        break;
    case MSG_MBUTTONUP:
        // The third button's release has no non-client form.
        if (inClient) Post(hwnd, client, wParam, clientPt);
        break;
    default:
        if (!inClient) {
            Post(hwnd, nonClient, static_cast<WPARAM>(code), lParam);
            break;
        }
        if (client == MSG_MOUSEMOVE) Post(hwnd, MSG_SETCURSOR, HT_CLIENT, clientPt);
        Post(hwnd, nonClient, HT_CLIENT, lParam);
        Post(hwnd, client, wParam, clientPt);
        break;
    }
    return 0;
}

// ---- Client mouse routing ----

struct Routing {
    HWND hwnd;
    int message;
    WPARAM wParam;
    HWND target;
    int code;
    LPARAM windowPt;  // the window's client coordinates
    LPARAM childPt;   // relative to the target's client origin
    // The buttons in wParam are the pointer's: the desktop's capture message
    // or one the window routed itself (a message sent to the capture
    // directly may carry none).
    bool buttonsKnown;
};

HWND SkbTarget() {
    if (!g_skbWindow) return nullptr;
    HWND t = reinterpret_cast<HWND>(SendMessage(g_skbWindow, MSG_SKB_GETTARGET, 0, 0));
    if (t == HWND_INVALID || !IsSet(t) || IsMainWindow(t)) return nullptr;
    return t;
}

bool SkbShown() { return g_skbWindow && SendMessage(g_skbWindow, MSG_SKB_GETSTATE, 1, 0) != 0; }

// A click in a child's client area: edits bring the soft keyboard, other
// controls send the input helpers away.
void ClientPressFollowers(const Routing& r) {
    HWND t = r.target;
    HWND skbTarget = SkbTarget();
    Post(t, r.message, r.wParam, r.childPt);
    const bool shown = SkbShown();
    if (t == skbTarget && shown) {
        // Where the screen had no room to leave every field clear, a click
        // on the field served puts the keyboard away, and what it covered
        // can be clicked; anywhere else the click only moves the caret.
        if (g_skbCoversFields && r.message == MSG_LBUTTONDOWN) ShowSkbForWindow(t, 0, 0);
        return;
    }
    if (ClassIs(t, "SLEDIT") || ClassIs(t, "IPEDIT")) {
        if (r.message != MSG_LBUTTONDOWN || !g_skbWindow) return;
        if (!shown) {
            SetSleditSwitchIconVisible(0);
            ResetInputHelperState();
            ShowSkbForWindow(t, 1, 0);
            SendNotifyMessage(g_skbWindow, MSG_SKB_SETTARGET, W(t), 0);
        } else {
            ShowImeForWindow(t, 0);
            ShowSkbForWindow(t, 1, 0);
        }
        return;
    }
    if (ClassIs(t, "PROPSHEET") || ClassIs(t, "STATIC")) return;
    ShowSkbForWindow(t, 0, 0);
    ShowImeForWindow(t, 0);
}

void PressWithTarget(const Routing& r) {
    HWND t = r.target;
    SendNotifyMessage(t, MSG_MOUSEACTIVE, static_cast<WPARAM>(r.code), 0);
    if (r.code == HT_CLIENT) {
        ClientPressFollowers(r);
        return;
    }
    if (r.message == MSG_LBUTTONDOWN && (r.code & 0x10)) {
        SetCapture(r.hwnd);
        g_defCaptureMain = r.hwnd;
        g_defCaptureChild = t;
    } else {
        g_defCaptureChild = nullptr;
    }
    Post(t, r.message + MSG_NCMOUSEOFF, static_cast<WPARAM>(r.code), r.windowPt);
    ShowSkbForWindow(t, 0, 0);
    ShowImeForWindow(t, 0);
}

// A control that takes the soft keyboard, pressed where it has no child:
// that is its own press, which its main window has just routed to it and
// placed the helpers for (an edit hands it on to here after taking the
// caret).
bool PressedOwnEdit(HWND hwnd) {
    return hwnd->WinType == WINDOW_TYPE_CONTROL && CallWindowProcDirect(hwnd, MSG_WANTSKB, 0, 0) != 0;
}

// A press on no child: the focus child is told the press went elsewhere.
void PressWithoutTarget(const Routing& r) {
    HWND f = r.hwnd->ActiveChild;
    if (IsSet(f)) {
        HWND skbTarget = g_skbWindow ? reinterpret_cast<HWND>(SendMessage(g_skbWindow, MSG_SKB_GETTARGET, 0, 0))
                                     : HWND_INVALID;
        SendNotifyMessage(f, MSG_MOUSEACTIVE, HT_OUT, 0);
        Post(f, r.message + MSG_NCMOUSEOFF, HT_OUT, r.windowPt);
        if (ClassIs(f, "IPEDIT") && (f->Style & 0x2)) {
            SetIpeditSwitchIconVisible(0);
            InvalidateRect(f, nullptr, TRUE);
        }
        if (IsWindow(skbTarget)) Post(skbTarget, MSG_SETINPUTMODE, 0, 0);
    }
    if ((g_skbWindow || g_imeWindow) && PressedOwnEdit(r.hwnd)) return;
    ShowSkbForWindow(r.hwnd, 0, 0);
    ShowImeForWindow(r.hwnd, 0);
}

// Releases and double clicks: to the target in its own form, else to the
// focus child as a press elsewhere.
void ToTargetOrFocus(const Routing& r) {
    if (r.target) {
        if (r.code == HT_CLIENT)
            Post(r.target, r.message, r.wParam, r.childPt);
        else
            Post(r.target, r.message + MSG_NCMOUSEOFF, static_cast<WPARAM>(r.code), r.windowPt);
        return;
    }
    HWND f = r.hwnd->ActiveChild;
    if (IsSet(f)) Post(f, r.message + MSG_NCMOUSEOFF, HT_OUT, r.windowPt);
}

void Move(Routing& r) {
    if (g_defCaptureChild) {
        // A move without the button: its release went elsewhere (the capture
        // was taken from the window meanwhile); it ends what the press began
        // as the release would have.
        if (r.buttonsKnown && !(r.wParam & KS_LEFTBUTTON)) {
            Post(g_defCaptureChild, MSG_NCLBUTTONUP, static_cast<WPARAM>(r.code), r.windowPt);
            ReleaseCapture();
            g_defCaptureChild = g_defCaptureMain = nullptr;
            return;
        }
        Post(g_defCaptureChild, MSG_NCMOUSEMOVE, static_cast<WPARAM>(r.code), r.windowPt);
        return;
    }
    HWND t = r.target;
    HWND old = r.hwnd->HoverChild;
    if (t != old) {
        if (IsSet(old)) {
            Post(old, MSG_MOUSEMOVEIN, 0, L(t));
            Post(old, MSG_NCMOUSEMOVE, HT_OUT, r.windowPt);
        }
        if (t) Post(t, MSG_MOUSEMOVEIN, 1, L(IsSet(old) ? old : nullptr));
        r.hwnd->HoverChild = t;
    }
    if (!t) return;
    if (r.code == HT_CLIENT) {
        Post(t, MSG_SETCURSOR, 0, r.childPt);
        Post(t, MSG_NCMOUSEMOVE, HT_CLIENT, r.windowPt);
        Post(t, r.message, r.wParam, r.childPt);
    } else {
        Post(t, MSG_NCSETCURSOR, static_cast<WPARAM>(r.code), r.windowPt);
        Post(t, MSG_NCMOUSEMOVE, static_cast<WPARAM>(r.code), r.windowPt);
    }
}

LRESULT ClientMouse(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    int x = LOSWORD(lParam), y = HISWORD(lParam);
    Routing r{hwnd, message, wParam, nullptr, 0, 0, 0, true};
    // A capture child that went away without giving the capture back would
    // swallow every later message.
    if (g_defCaptureChild && !IsWindow(g_defCaptureChild)) ReleaseDefaultCapture(nullptr);
    if (g_defCaptureChild) {
        // While the desktop's capture is held the messages carry screen
        // coordinates, the desktop's with KS_CAPTURED; one the window routed
        // itself (the capture was taken from it meanwhile) carries its own.
        const bool captured = (wParam & KS_CAPTURED) || GetCapture() == hwnd;
        if (captured) ScreenToClient(g_defCaptureMain, &x, &y);
        r.buttonsKnown = (wParam & KS_CAPTURED) || !captured;
        r.code = AskHitTest(g_defCaptureChild, x, y);
    } else {
        r.target = ChildAtPoint(hwnd, x, y, &r.code);
        if (r.target && (r.target->Style & STYLE_DISABLED)) r.target = nullptr;
    }
    r.windowPt = MAKELPARAM_XY(x, y);
    if (r.target) r.childPt = MAKELPARAM_XY(x - r.target->Client.left, y - r.target->Client.top);

    switch (message) {
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN:
        if (r.target)
            PressWithTarget(r);
        else
            PressWithoutTarget(r);
        break;
    case MSG_LBUTTONUP:
    case MSG_RBUTTONUP:
        if (g_defCaptureChild && message == MSG_LBUTTONUP) {
            Post(g_defCaptureChild, MSG_NCLBUTTONUP, static_cast<WPARAM>(r.code), r.windowPt);
            ReleaseCapture();
            g_defCaptureChild = g_defCaptureMain = nullptr;
            break;
        }
        ToTargetOrFocus(r);
        break;
    case MSG_LBUTTONDBLCLK:
    case MSG_RBUTTONDBLCLK: ToTargetOrFocus(r); break;
    case MSG_MOUSEMOVE: Move(r); break;
    default:  // the third button
        if (g_defCaptureChild) {
            Post(g_defCaptureChild, message, static_cast<WPARAM>(r.code), r.windowPt);
            break;
        }
        hwnd->HoverChild = r.target;
        if (r.target && r.code == HT_CLIENT) {
            Post(r.target, MSG_SETCURSOR, 0, r.childPt);
            Post(r.target, message, wParam, r.childPt);
        }
        break;
    }
    return 0;
}

// ---- Non-client mouse ----

void HoverMenuBar(HWND hwnd, int code, int x, int y) {
    if (hwnd->WinType != WINDOW_TYPE_MAIN || !hwnd->Menu) return;
    const int lit = GetMenuBarHilite(hwnd);
    if (code == HT_OUT) {
        if (lit >= 0) HiliteMenuBarItem(hwnd, lit, 0);
        return;
    }
    const int pos = HitTestMenuBar(hwnd, x, y);
    if (pos == lit) return;
    if (lit >= 0) HiliteMenuBarItem(hwnd, lit, 0);
    if (pos >= 0) {
        HiliteMenuBarItem(hwnd, pos, 1);
        SetMenuBarHilite(hwnd, pos, 1);
    } else {
        SetMenuBarHilite(hwnd, -1, 0);
    }
}

void OpenSystemMenu(HWND hwnd, int x, int y) {
    if (hwnd->SysMenu) TrackPopupMenu(hwnd->SysMenu, 0x2000, x, y, hwnd);
}

void NonClientButtonUp(HWND hwnd, int code, int x, int y) {
    if (!(g_ncButtonDown & 0x20) && g_ncButtonDown == code) {
        switch (code) {
        case HT_ICON: OpenSystemMenu(hwnd, x, y); break;
        case HT_CLOSEBUTTON: SendNotifyMessage(hwnd, MSG_CLOSE, 0, 0); break;
        case HT_BOX1BUTTON: SendNotifyMessage(hwnd, MSG_CAPBOX1, 0, 0); break;
        case HT_BOX2BUTTON: SendNotifyMessage(hwnd, MSG_CAPBOX2, 0, 0); break;
        default: break;
        }
    }
    g_ncButtonDown = g_ncButtonCurrent = 0;
}

void NonClientMove(HWND hwnd, int code, LPARAM lParam) {
    HWND hover = hwnd->HoverChild;
    if (IsSet(hover) && code == HT_OUT) {
        HWND main = GetMainWindowOf(hwnd);
        if (main && ((main->ExStyle & EXSTYLE_TOPMOST) || IsInCurrentZOrder(main))) {
            Post(hover, MSG_MOUSEMOVEIN, 0, 0);
            Post(hover, MSG_NCMOUSEMOVE, HT_OUT, lParam);
        }
        hwnd->HoverChild = nullptr;
    }
    if (g_ncButtonDown) {
        const bool leaving = g_ncButtonCurrent == g_ncButtonDown && code != g_ncButtonDown;
        if (leaving || code == g_ncButtonDown) g_ncButtonCurrent = code;
    } else if (code != HT_CLIENT) {
        Post(hwnd, MSG_NCSETCURSOR, static_cast<WPARAM>(code), lParam);
    }
}

// Scroll-bar tracking sees every non-client message first.
bool ScrollBarsTook(HWND hwnd, int message, int x, int y) {
    for (int bar = 0; bar < 2; ++bar) {
        const uint32_t bit = bar == 0 ? STYLE_HSCROLL : STYLE_VSCROLL;
        if (!(hwnd->Style & bit)) continue;
        const int answer = bar == 0 ? TrackHScrollBar(hwnd, message, x, y) : TrackVScrollBar(hwnd, message, x, y);
        if (answer == 1) return true;
        if (answer == -1) {
            g_ncButtonDown = g_ncButtonCurrent = 0;
            return true;
        }
    }
    return false;
}

LRESULT NonClientMouse(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    const int code = static_cast<int>(wParam);
    const int x = LOSWORD(lParam), y = HISWORD(lParam);
    if (message == MSG_NCMOUSEMOVE) HoverMenuBar(hwnd, code, x, y);
    if (ScrollBarsTook(hwnd, message, x, y)) return 0;
    switch (message) {
    case MSG_NCLBUTTONDOWN:
        if (code == HT_MENUBAR && hwnd->WinType == WINDOW_TYPE_MAIN) {
            const int pos = HitTestMenuBar(hwnd, x, y);
            if (pos >= 0) TrackMenuBar(hwnd, pos);
            break;
        }
        if (!(code & 0x20)) g_ncButtonDown = g_ncButtonCurrent = code;
        break;
    case MSG_NCLBUTTONUP: NonClientButtonUp(hwnd, code, x, y); break;
    case MSG_NCLBUTTONDBLCLK:
        if (code == HT_CAPTION && !(hwnd->ExStyle & EXSTYLE_FULLSCREEN)) SendNotifyMessage(hwnd, MSG_CLOSE, 0, 0);
        break;
    case MSG_NCMOUSEMOVE: NonClientMove(hwnd, code, lParam); break;
    case MSG_NCRBUTTONUP:
        if (code == HT_CAPTION) OpenSystemMenu(hwnd, x, y);
        break;
    default: break;
    }
    return 0;
}

}  // namespace

HWND ChildAtPoint(HWND hwnd, int x, int y, int* code) {
    int dummy = 0;
    if (!code) code = &dummy;
    if (!IsLiveWindowHandle(hwnd)) return nullptr;
    HWND layer = hwnd->LayerChild;
    if (IsSet(layer)) {
        if (IsSet(layer->LayerChild)) {
            *code = HT_CLIENT;
            return layer;
        }
        const int answer = AskHitTest(layer, x, y);
        if (IsMiss(answer)) return nullptr;
        *code = answer;
        return layer;
    }
    for (HWND c = hwnd->FirstChild; c; c = ControlOf(c)->Next) {
        if (!(c->Style & STYLE_VISIBLE)) continue;
        const Rect& rc = c->Rect;
        if (x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom) continue;
        const int answer = AskHitTest(c, x, y);
        if (IsMiss(answer)) continue;
        *code = answer;
        return c;
    }
    return nullptr;
}

LRESULT DefaultDoubleClickAnswer(HWND hwnd, WPARAM message, LPARAM lParam) {
    const int x = LOSWORD(lParam), y = HISWORD(lParam);
    int code = 0;
    HWND child = ChildAtPoint(hwnd, x, y, &code);
    // A control's scroll bar takes every press as a press.
    if (!child || code != HT_CLIENT || (child->Style & STYLE_DISABLED)) return 0;
    const LPARAM childPt = MAKELPARAM_XY(x - child->Client.left, y - child->Client.top);
    return CallWindowProcDirect(child, MSG_WANTDBLCLK, message, childPt) == 1 ? 1 : 0;
}

void ShapePointerAt(HWND hwnd, LPARAM screenPt) {
    const int sx = LOSWORD(screenPt), sy = HISWORD(screenPt);
    int x = sx - hwnd->Client.left, y = sy - hwnd->Client.top;
    if (!ChildAtPoint(hwnd, x, y, nullptr)) {
        const int code = AskHitTest(hwnd, sx, sy);
        if (IsMiss(code)) return;
        if (code != HT_CLIENT) {
            SendMessage(hwnd, MSG_NCSETCURSOR, static_cast<WPARAM>(code), screenPt);
            return;
        }
        SendMessage(hwnd, MSG_SETCURSOR, HT_CLIENT, MAKELPARAM_XY(x, y));
        return;
    }
    // Down to the innermost enabled child there, as moves are routed.
    HWND w = hwnd;
    for (;;) {
        int code = 0;
        HWND child = ChildAtPoint(w, x, y, &code);
        if (!child || (child->Style & STYLE_DISABLED)) break;
        if (code != HT_CLIENT) {
            SendMessage(child, MSG_NCSETCURSOR, static_cast<WPARAM>(code), MAKELPARAM_XY(x, y));
            return;
        }
        x -= child->Client.left;
        y -= child->Client.top;
        w = child;
    }
    SendMessage(w, MSG_SETCURSOR, w == hwnd ? HT_CLIENT : 0, MAKELPARAM_XY(x, y));
}

LRESULT DefaultMouseMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message >= MSG_DT_FIRSTMOUSEMSG && message <= MSG_DT_LASTMOUSEMSG)
        return ScreenMouse(hwnd, message, wParam, lParam);
    if (message >= MSG_FIRSTMOUSEMSG && message <= MSG_LASTMOUSEMSG) return ClientMouse(hwnd, message, wParam, lParam);
    return NonClientMouse(hwnd, message, wParam, lParam);
}

void ReleaseDefaultCapture(HWND hwnd) {
    if (hwnd) {
        HWND child = g_defCaptureChild;
        if (!child) return;
        const bool holds = hwnd == child || hwnd == g_defCaptureMain ||
                           (IsKnownWindowHandle(child) && child->MainWin == hwnd);
        if (!holds) return;
    }
    ReleaseCapture();
    g_defCaptureChild = nullptr;
    Point pt;
    GetCursorPos(&pt);
    PostMessage(__gui_hwnd_desktop, MSG_MOUSEMOVE, 0, MAKELPARAM_XY(pt.x, pt.y));
}
