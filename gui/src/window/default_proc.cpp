// The default window procedures: the table every window procedure ends in,
// the main-window default (keys, window messages, painting and the flush to
// the engine, text and enable messages, idle and caret) and the control
// default; the IME and soft keyboard following a window. The mouse share of
// the main-window default is in default_mouse.cpp.
//
// Runs on the thread that dispatches the window's messages. The paint flush
// takes the window's InvRgn mutex and, inside it, g_flushLock; nothing else
// here is locked (see default_mouse.cpp for the process-wide mouse state).
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "engine_port.h"
#include "output_state.h"
#include "screen_services.h"
#include "text.h"
#include "window.h"
#include "window/ime_internal.h"
#include "window/message_queue.h"
#include "window/skb_place.h"
#include "window/window_internal.h"

WNDPROC __gui_def_proc[3] = {DefaultMainWinProc, DefaultDialogProc, DefaultControlProc};

namespace {

bool IsSet(HWND w) { return w && w != HWND_INVALID; }

HWND FocusChildOf(HWND hwnd) {
    HWND f = hwnd->ActiveChild;
    return IsSet(f) ? f : nullptr;
}

template <class T>
WPARAM W(T* p) { return reinterpret_cast<WPARAM>(p); }

int SignedParam(uintptr_t v) { return static_cast<int>(static_cast<intptr_t>(v)); }

bool InRect(const Rect& rc, int x, int y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// The IME and the soft keyboard never follow a window of their own or one
// whose main window asked to be left alone. A closing helper has already
// left the registry when it destroys its window: were it taken for an
// ordinary window then, the input method would ask the keyboard to hide
// and wait for it while the keyboard may be waiting on the input method.
bool HelpersMayFollow(HWND helper, HWND w) {
    if (!helper || !IsWindow(w)) return false;
    HWND main = GetMainWindowOf(w);
    if (!main) return false;
    return !(main->ExStyle & EXSTYLE_NOINPUTHELPERS) && main != g_imeWindow && main != g_skbWindow &&
           !IsInputHelperWindow(main);
}

// ---- Keys ----

LRESULT KeyMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_KEYDOWN && wParam == 120 && hwnd == GetActiveWindow()) g_screenServices.ShowPermissionHint(hwnd);
    const bool enabled = !(hwnd->Style & STYLE_DISABLED);
    switch (message) {
    case MSG_KEYDOWN:
    case MSG_CHAR:
    case MSG_KEYUP:
    case MSG_KEYLONGPRESS:
    case MSG_KEYALWAYSPRESS:
        if (HWND f = FocusChildOf(hwnd); f && enabled) SendMessage(f, message, wParam, lParam);
        break;
    case MSG_SYSKEYUP:
        if (hwnd->WinType == WINDOW_TYPE_MAIN && enabled && hwnd->Menu) TrackMenuBar(hwnd, 0);
        break;
    default: break;
    }
    return 0;
}

// ---- Window messages ----

void SetCursorFor(HWND hwnd, LPARAM lParam) {
    int code = 0;
    if (ChildAtPoint(hwnd, LOSWORD(lParam), HISWORD(lParam), &code) || !hwnd->Cursor) return;
    HCURSOR def = GetDefaultCursor();
    SetCursorEx(def ? def : hwnd->Cursor, FALSE);
}

bool SkbShown() {
    return g_skbWindow && SendMessage(g_skbWindow, MSG_SKB_GETSTATE, 1, 0) == 1;
}

void MouseActivate(HWND hwnd, WPARAM code) {
    if (hwnd->WinType != WINDOW_TYPE_CONTROL || (hwnd->Style & STYLE_DISABLED) || !hwnd->Parent) return;
    if (code == static_cast<WPARAM>(HT_OUT)) {
        if (SkbShown()) {
            ShowImeForWindow(hwnd, 0);
            ShowSkbForWindow(hwnd, 0, 0);
        }
        return;
    }
    HWND parent = hwnd->Parent;
    if (parent->ActiveChild == hwnd) return;
    HWND old = IsSet(parent->ActiveChild) ? parent->ActiveChild : nullptr;
    if (old) {
        SendNotifyMessage(old, MSG_ACTIVECHANGED, 0, static_cast<LPARAM>(code));
        SendNotifyMessage(old, MSG_KILLFOCUS, W(hwnd), 1);
    }
    parent->ActiveChild = hwnd;
    SendNotifyMessage(hwnd, MSG_ACTIVECHANGED, 1, 0);
    SendNotifyMessage(hwnd, MSG_SETFOCUS, W(old), 1);
}

void PowerKey(HWND hwnd) {
    SetPowerKeyDownFlag(1);
    HWND top = GetTopFullScreenWindow();
    const int mode = GetScreenMode();
    HWND asked = hwnd;
    const bool ptzControl = mode == SCREEN_MODE_PTZ && hwnd == GetPtzCtrlWindow() && !GetPtzMenuOpen();
    if (ptzControl || mode == SCREEN_MODE_PLAYBACK) asked = top;
    if (g_screenServices.AskShutdown(asked) == 6) {
        PowerKeyCloseAll();
        g_screenServices.RunShutdown(top);
    } else if (CountOpenMessageBoxes(true) == 0) {
        SetPowerKeyDownFlag(0);
    }
}

// The key's answer (the question, or the refusal over a screen) is a box
// whose loop serves every window of the thread: a second press that was on
// its way before the box came up would open another box exactly over it,
// and each would need its own Esc. The box already up is the answer to it
// (a press that finds the box up is dealt with at the desktop: the box
// gives way to a new answer, or stays where the screen forbids the switch).
thread_local int g_switchBoxUp = 0;

class SwitchBoxUp {
public:
    SwitchBoxUp() { ++g_switchBoxUp; }
    ~SwitchBoxUp() { --g_switchBoxUp; }
    SwitchBoxUp(const SwitchBoxUp&) = delete;
    SwitchBoxUp& operator=(const SwitchBoxUp&) = delete;
};

void SwitchOutputKey(HWND hwnd) {
    if (g_switchBoxUp) return;
    const SwitchBoxUp up;
    // The question replaces a non-blocking box, which may be hwnd itself:
    // hwnd is read before it, and only through its handle after.
    const bool fullScreen = (hwnd->ExStyle & EXSTYLE_FULLSCREEN) != 0;
    HWND panel = g_screenServices.GetPanelOpenWindowEx(GetCurDispDev());
    int yes;
    if (!IsSet(panel)) {
        yes = g_screenServices.AskOutputSwitch(hwnd);
    } else {
        g_screenServices.ClosePanelOpenDialog(panel);
        yes = g_screenServices.AskOutputSwitch(GetPreviewWindow());
    }
    // The question is modal: what was dispatched while it was up may have
    // closed the window that asked (the PTZ panel closes with its mode), so
    // the switch's repaint goes to the live view then.
    const bool asked = IsLiveWindowHandle(hwnd);
    // A modal question answered No (or dismissed) is over; a non-blocking
    // box asking it over playback is answered later, by the box.
    if (!yes && g_screenServices.GetPlaybackBoxIdleEx(GetCurDispDev()) != 0) SetSwitchKeyCloseFlag(0);
    pthread_mutex_lock(&g_flushLock);
    if (yes) {
        RaiseSwitchRequestLocked();
        InvalidateRect(asked ? hwnd : GetPreviewWindow(), nullptr, FALSE);
    } else {
        DropSwitchRequestLocked();
    }
    pthread_mutex_unlock(&g_flushLock);
    if (!asked) return;
    const int mode = GetScreenMode();
    if (fullScreen && mode != SCREEN_MODE_LIVE && mode != SCREEN_MODE_PLAYBACK &&
        mode != SCREEN_MODE_PTZ)
        PrevInvalidateRect(hwnd, nullptr, TRUE);
}

// The switch the refresh step hands this thread: the desktop carries it out
// now, and a Yes it cannot follow (a screen opened before it came round) is
// answered with why, before the input after the Yes is routed.
void TakeSwitchTurn(HWND hwnd, WPARAM turn) {
    if (turn != SWITCH_TURN_REFUSED && SendMessage(__gui_hwnd_desktop, MSG_DT_SWITCHOUTPUT, 0, 0)) return;
    if (turn != 0) g_screenServices.ShowSwitchRefused(hwnd);
}

LRESULT WindowMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_SETCURSOR: SetCursorFor(hwnd, lParam); break;
    case MSG_HITTEST: {
        const int x = SignedParam(wParam), y = SignedParam(static_cast<uintptr_t>(lParam));
        return InRect(hwnd->Client, x, y) ? HT_CLIENT : NCHitTest(hwnd, x, y);
    }
    case MSG_SIZECHANGED:
        RecalcClientArea(hwnd, reinterpret_cast<const Rect*>(wParam), reinterpret_cast<Rect*>(lParam));
        NotifyClientSize(hwnd);
        break;
    case MSG_QUERYWINDOWRECT:
        if (lParam) *reinterpret_cast<Rect*>(lParam) = hwnd->Rect;
        break;
    case MSG_QUERYCLIENTRECT:
        if (lParam) *reinterpret_cast<Rect*>(lParam) = hwnd->Client;
        break;
    case MSG_SIZECHANGING:
        if (wParam && lParam) *reinterpret_cast<Rect*>(lParam) = *reinterpret_cast<const Rect*>(wParam);
        break;
    case MSG_IMEFOLLOW: ShowImeForWindow(hwnd, static_cast<int>(lParam)); break;
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS:
        if (HWND f = FocusChildOf(hwnd)) SendNotifyMessage(f, message, 0, lParam);
        break;
    case MSG_MOUSEACTIVE: MouseActivate(hwnd, wParam); break;
    case MSG_POWERKEY: PowerKey(hwnd); break;
    case MSG_SWITCHOUTPUTKEY: SwitchOutputKey(hwnd); break;
    case MSG_SWITCHOUTPUTTURN: TakeSwitchTurn(hwnd, wParam); break;
    case MSG_POINTERSHAPE: ShapePointerAt(hwnd, lParam); break;
    case MSG_NCSETCURSOR: SetCursorEx(GetSystemCursor(0), FALSE); break;
    case MSG_MOVETORECT: {
        const int l = LOSWORD(wParam), t = HISWORD(wParam);
        MoveWindow(hwnd, l, t, LOSWORD(lParam) - l, HISWORD(lParam) - t, FALSE);
        break;
    }
    default: break;
    }
    return 0;
}

// ---- Painting and the flush to the engine ----

void FlushRect(int output, Rect rc) {
    int x = rc.left, y = rc.top, w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (!SetPixelAlign(output, &x, &y, &w, &h, 8)) return;
    const RefreshRect refresh = {0, x, y, w, h};
    pthread_mutex_lock(&g_flushLock);
    g_enginePort.RefreshDisplayRect(output, &refresh);
    pthread_mutex_unlock(&g_flushLock);
}

int OtherOutput() { return IsCurrentOutputMain() ? GetCvbsDispDev() : GetMainDispDev(); }

// With full menu transparency some windows go to the engine at once instead
// of through the refresh queue. The output is the current one, but the
// playback bar of the other output is flushed on its own output.
bool FlushesAtOnce(HWND hwnd, int* output) {
    const int cur = GetCurDispDev();
    *output = cur;
    HWND host = MainWindowOf(hwnd)->Hosting;
    HWND curBar = GetPlaybackBarWindowEx(cur);
    HWND otherBar = GetPlaybackBarWindowEx(OtherOutput());
    if (IsSet(otherBar) && hwnd == otherBar && hwnd != curBar) {
        *output = OtherOutput();
        return true;
    }
    if (IsSet(host) && (host->ExStyle & EXSTYLE_FULLSCREEN)) return true;
    if (hwnd == GetPlaybackBarWindowEx(GetMainDispDev())) return true;
    if (IsSet(g_screenServices.GetMsgBoxWindow()) && hwnd == g_screenServices.GetMsgBoxWindow()) return true;
    if (IsSet(curBar) && host == curBar) return true;
    return CoversMenuSlot(&hwnd->Rect) != 0;
}

// The refresh queue remembers the window the rectangle was drawn for.
void QueueRefresh(HWND hwnd, const Rect& rc) {
    SendRefreshMessage(hwnd, MSG_REFRESHRECT,
                       static_cast<WPARAM>(MAKELONG(static_cast<WORD>(rc.left), static_cast<WORD>(rc.top))),
                       static_cast<LPARAM>(MAKELONG(static_cast<WORD>(rc.right), static_cast<WORD>(rc.bottom))));
}

void FlushMainWindow(HWND hwnd) {
    MainWindowRecord* m = MainWindowOf(hwnd);
    const bool full = hwnd->ExStyle & EXSTYLE_FULLSCREEN;
    const bool topmost = hwnd->ExStyle & EXSTYLE_TOPMOST;
    const int cur = GetCurDispDev();
    if (!full && !m->Dirty && !topmost) {
        DeviceConfig* config = GetDeviceConfig();
        const int level = config ? config->display[cur & 3].menuTransparency : 0;
        int output = cur;
        if (level == 7 && FlushesAtOnce(hwnd, &output))
            FlushRect(output, hwnd->Rect);
        else
            QueueRefresh(hwnd, hwnd->Rect);
    } else if (full && m->Dirty && !topmost) {
        Rect rc = g_fullScreenDirtyRect;
        if (IsRectEmpty(&rc)) {
            int size[2] = {g_rcScr.right, g_rcScr.bottom};
            GetScreenExtentEx(cur, size);
            rc = {0, 0, size[0], size[1]};
        }
        FlushRect(cur, rc);
        m->Dirty = 0;
        g_fullScreenDirtyRect = {0, 0, 0, 0};
    } else if (topmost) {
        FlushRect(cur, hwnd->Rect);
    }
    m->RefreshPending = 1;
    if (topmost || IsInCurrentZOrder(hwnd)) UpdateMenuSlotForWindow(hwnd);
}

LRESULT PaintMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_ERASEBKGND:
        if (hwnd->WinType == WINDOW_TYPE_CONTROL && (hwnd->ExStyle & EXSTYLE_TRANSPARENT)) break;
        EraseBackground(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
        break;
    case MSG_PAINT:
        pthread_mutex_lock(&hwnd->InvRgn.lock);
        if (hwnd->WinType == WINDOW_TYPE_MAIN && (hwnd->Style & STYLE_VISIBLE)) FlushMainWindow(hwnd);
        // A window that painted took its region in BeginPaint: what another
        // thread invalidated since (the output switch's repaint, say) stays
        // for the next paint. A window that did not paint has its region
        // emptied, so that it is not asked again and again.
        if (!hwnd->InvRgn.taken) EmptyClipRgn(&hwnd->InvRgn.rgn);
        hwnd->InvRgn.taken = 0;
        pthread_mutex_unlock(&hwnd->InvRgn.lock);
        break;
    case MSG_NCPAINT: NCPaint(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam)); break;
    case MSG_NCACTIVATE: RedrawCaption(hwnd, wParam != 0); break;
    case MSG_ACTIVATE:
        RedrawCaption(hwnd, wParam != 0);
        PostMessage(hwnd, MSG_NCPAINT, 0, 0);
        PostMessage(hwnd, MSG_ERASEBKGND, 0, 0);
        break;
    default: break;
    }
    return 0;
}

// ---- Text, enable and commands ----

// wParam is the size of the buffer: at most size - 1 bytes are copied and
// a terminating zero always follows them.
LRESULT GetText(HWND hwnd, WPARAM size, char* buffer) {
    if (!hwnd->Caption || !buffer || size == 0) return 0;
    const size_t n = std::min(std::strlen(hwnd->Caption), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, hwnd->Caption, n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

void SetText(HWND hwnd, const char* text) {
    if (hwnd->WinType == WINDOW_TYPE_CONTROL) return;
    char* copy = FixStrDup(text ? text : "");
    if (!copy) return;  // the old caption stays rather than none
    FreeFixStr(hwnd->Caption);
    hwnd->Caption = copy;
    HDC hdc = GetDC(hwnd);
    DrawCaption(hwnd, hdc, hwnd == GetActiveWindow());
    ReleaseDC(hdc);
}

LRESULT TextMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_SYSCOMMAND:
        if (wParam == SC_CLOSE) SendNotifyMessage(hwnd, MSG_CLOSE, 0, 0);
        break;
    case MSG_FONTCHANGED: UpdateWindow(hwnd, 1); break;
    case MSG_GETTEXTLENGTH: return hwnd->Caption ? static_cast<LRESULT>(std::strlen(hwnd->Caption)) : 0;
    case MSG_GETTEXT: return GetText(hwnd, wParam, reinterpret_cast<char*>(lParam));
    case MSG_SETTEXT: SetText(hwnd, reinterpret_cast<const char*>(lParam)); break;
    case MSG_ENABLE:
        if (wParam)
            hwnd->Style &= ~STYLE_DISABLED;
        else
            hwnd->Style |= STYLE_DISABLED;
        break;
    default: break;
    }
    return 0;
}

LRESULT SystemMessage(HWND hwnd, int message) {
    if (message == MSG_IDLE) {
        AutoRepeatMessage stored;
        GetAutoRepeatMessage(&stored);
        if (IsSet(stored.hwnd) && IsLiveWindowHandle(stored.hwnd) && GetMainWindowOf(stored.hwnd) == hwnd)
            SendNotifyMessage(stored.hwnd, stored.message, stored.wParam, stored.lParam);
    } else if (message == MSG_CARETBLINK && (hwnd->Style & STYLE_VISIBLE)) {
        BlinkCaret(hwnd);
    }
    return 0;
}

}  // namespace

// ---- The defaults ----

LRESULT DefaultMainWinProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) return 0;
    if (message >= MSG_DT_FIRSTMOUSEMSG && message <= MSG_DT_LASTMOUSEMSG)
        return DefaultMouseMessage(hwnd, message, wParam, lParam);
    if (message >= MSG_FIRSTMOUSEMSG && message <= MSG_LASTNCMOUSEMSG)
        return DefaultMouseMessage(hwnd, message, wParam, lParam);
    if (message >= MSG_FIRSTKEYMSG && message <= MSG_LASTKEYMSG) return KeyMessage(hwnd, message, wParam, lParam);
    if (message >= MSG_FIRSTWINDOWMSG && message <= MSG_LASTWINDOWMSG)
        return WindowMessage(hwnd, message, wParam, lParam);
    if (message >= MSG_FIRSTPAINTMSG && message <= MSG_LASTPAINTMSG)
        return PaintMessage(hwnd, message, wParam, lParam);
    if (message >= MSG_FIRSTCOMMANDMSG && message <= MSG_LASTCOMMANDMSG)
        return TextMessage(hwnd, message, wParam, lParam);
    if (message == MSG_WANTDBLCLK) return DefaultDoubleClickAnswer(hwnd, wParam, lParam);
    if (message >= MSG_FIRSTSYSTEMMSG && message <= MSG_LASTSYSTEMMSG) return SystemMessage(hwnd, message);
    return 0;
}

LRESULT DefaultControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) return 0;
    switch (message) {
    case MSG_SETTEXT: return 0;
    case MSG_SETCURSOR:
        if (!(hwnd->ExStyle & EXSTYLE_NOSETCURSOR)) SetCursorEx(hwnd->Cursor, FALSE);
        return 0;
    case MSG_NCSETCURSOR: SetCursorEx(GetSystemCursor(0), FALSE); return 0;
    default: return __gui_def_proc[0] ? __gui_def_proc[0](hwnd, message, wParam, lParam) : 0;
    }
}

LRESULT DefaultWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    if (IsMainWindow(hwnd))
        proc = __gui_def_proc[0];
    else if (IsControl(hwnd))
        proc = __gui_def_proc[2];
    else if (IsDialog(hwnd))
        proc = __gui_def_proc[1];
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// ---- The IME and the soft keyboard following a window ----

void ShowImeForWindow(HWND hwnd, int show) {
    HelperUse use;
    if (!HelpersMayFollow(g_imeWindow, hwnd)) return;
    if (!CallWindowProcDirect(hwnd, MSG_WANTIME, 0, 0) || !show) {
        SendMessage(g_imeWindow, MSG_IME_HIDE, 0, 0);
        return;
    }
    SendNotifyMessage(g_imeWindow, MSG_IME_SHOW, 0, 0);
    SendNotifyMessage(g_imeWindow, MSG_IME_SETTARGET, W(hwnd), 0);
}

void ShowSkbForWindow(HWND hwnd, int show, int dx) {
    HelperUse use;
    HWND skb = g_skbWindow;
    if (!HelpersMayFollow(skb, hwnd)) return;
    if (!CallWindowProcDirect(hwnd, MSG_WANTSKB, 0, 0) || !show) {
        SendMessage(skb, MSG_SKB_HIDE, 0, 0);
        return;
    }
    // The keyboard chooses its place itself, for the size of whichever face
    // the field is about to ask for, from what lies around the field.
    const SkbSurroundings around = CollectSkbSurroundings(hwnd, dx);
    SendMessage(skb, MSG_SKB_HIDE, 0, 0);
    SendMessage(skb, MSG_SKB_PLACE, 0, reinterpret_cast<LPARAM>(&around));
    SendMessage(skb, MSG_SKB_SHOW, 0, MAKELPARAM_XY(around.field.left - dx, around.field.bottom));
    SendNotifyMessage(skb, MSG_SKB_SETTARGET, W(hwnd), 0);
    if (g_imeWindow) SendNotifyMessage(g_imeWindow, MSG_IME_SETTARGET, W(hwnd), 0);
}
