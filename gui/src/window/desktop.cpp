// The desktop procedure: the order in which the desktop takes its messages
// and the routing of key and mouse input to windows (hooks, popup menus,
// the power and output-switch keys, Alt combinations, the IME window,
// capture, activation by a click), the desktop's session messages, its
// repaint of every screen, and the timer beat with the caret blink.
//
// Runs only on the desktop thread; the routing state below is that
// thread's alone. Windows are reached by posts (which never block) and
// notify messages; the hooks and the popup's tracking run on this thread.
#include <strings.h>

#include <cstdio>

#include "config.h"
#include "engine_port.h"
#include "output_state.h"
#include "screen_services.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

// The window under the pointer at the last move, the window holding the
// buttons since the last button-down and the buttons held.
HWND g_mouseOverWindow;
HWND g_buttonWindow;
int g_buttonState;
int g_altKeyDown;
int g_altKeyUsed;
std::atomic<int> g_powerKeyDown;
std::atomic<int> g_switchKeyClose;
uint32_t g_caretElapsed;

namespace {

enum {
    SCANCODE_ESC = 1,
    SCANCODE_BACKSPACE = 14,
    SCANCODE_TAB = 15,
    SCANCODE_POWER = 120,
    SCANCODE_SWITCHOUTPUT = 157,
};
enum { BUTTON_LEFT = 1, BUTTON_RIGHT = 2 };
inline constexpr int ARROW_CURSOR = 0;

bool IsUsable(HWND w) { return w && w != HWND_INVALID; }
bool IsVisible(HWND w) { return IsUsable(w) && (w->Style & STYLE_VISIBLE); }
bool IsDisabled(HWND w) { return w->Style & STYLE_DISABLED; }
bool IsKeyMessage(int m) { return m >= MSG_FIRSTKEYMSG && m <= MSG_LASTKEYMSG; }
bool IsAltScancode(int s) { return s == SCANCODE_LEFTALT || s == SCANCODE_RIGHTALT; }
HWND Desktop() { return __gui_hwnd_desktop; }

void EndPopups() {
    if (g_trackedPopupMenu) EndTrackPopupMenu();
}

void ArrowCursor() { SetCursorIdxEx(ARROW_CURSOR, FALSE); }

void DefaultCursor() {
    if (HCURSOR cursor = GetDefaultCursor()) SetCursorEx(cursor, FALSE);
}

// ---- Input helpers ----

// Any key hides a visible soft keyboard and puts the IME window out of
// the way, except in the modes where the IME window takes the keys. In
// Chinese mode the keys typed on the PC keyboard are the composition
// itself: it ends only with what ends it (Escape in the IME window, a new
// target, a mode change), never with the next key.
// Whether the soft keyboard was up.
bool HideHelpersForKey() {
    bool keyboardWasUp = false;
    if (IsLiveWindowHandle(g_skbWindow) && IsVisible(g_skbWindow)) {
        PostMessage(g_skbWindow, MSG_SKB_SETSTATE, 1, 0);
        ShowWindow(g_skbWindow, SW_HIDE);
        keyboardWasUp = true;
    }
    if (IsLiveWindowHandle(g_imeWindow) && IsVisible(g_imeWindow)) {
        const int mode = GetInputMode();
        if (mode != 3 && mode != 4) {
            PostMessage(g_imeWindow, MSG_IME_SETSTATE, 5, 0);
            ShowWindow(g_imeWindow, SW_HIDE);
        }
    }
    return keyboardWasUp;
}

// Esc while the soft keyboard (or keypad) is up only puts it away, as Esc
// on an open drop-down only closes the list: the screen under it keeps what
// was typed. The key's repeats while it is held and its release go with it;
// the next Esc acts on the screen.
bool g_escPutKeyboardAway;

bool KeyboardTookEsc(int message, WPARAM wParam, bool keyboardWasUp) {
    if (static_cast<int>(wParam) != SCANCODE_ESC) {
        // Another key came down: the Esc is no longer held (its release may
        // have gone to another program), and the next one is a new Esc.
        if (message == MSG_KEYDOWN) g_escPutKeyboardAway = false;
        return false;
    }
    if (message == MSG_KEYDOWN) {
        if (keyboardWasUp) g_escPutKeyboardAway = true;
        return g_escPutKeyboardAway;
    }
    if (message == MSG_KEYUP && g_escPutKeyboardAway) {
        g_escPutKeyboardAway = false;
        return true;
    }
    return false;
}

// ---- Output mode changed ----

void PlaceImeWindow() {
    if (!IsLiveWindowHandle(g_imeWindow)) return;
    int size[2] = {g_rcScr.right - g_rcScr.left, g_rcScr.bottom - g_rcScr.top};
    GetScreenExtentEx(GetCurDispDev(), size);
    const int fontHeight = GetSysFontHeight(IsCurrentOutputMain() ? 1 : 6);
    const int h = 2 * fontHeight + 14;
    const int left = size[0] - 540, top = size[1] - 20 - h;
    const Rect rc = {left, top, left + 440, top + h};
    MoveWindow(g_imeWindow, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

bool LayoutRowEmpty(const PreviewConfig& config) {
    const int row = config.layout >= 1 && config.layout <= PREVIEW_ROW_COUNT ? config.layout - 1 : 0;
    for (uint8_t tile : config.rows[row])
        if (tile != PREVIEW_TILE_EMPTY) return false;
    return true;
}

LRESULT OutputModeChanged(WPARAM wParam) {
    PlaceImeWindow();
    for (int disp = 1; disp <= GetVgaDispDevId(); ++disp) {
        PreviewConfig config{};
        g_enginePort.GetPreviewConfig(disp, &config);
        if (GetScreenModeEx(disp) == SCREEN_MODE_PLAYBACK) continue;
        const bool isVga = disp == GetVgaDispDevId();
        if ((wParam == 0) != isVga) continue;
        const int count = GetCurLayoutWindowCount();
        if (count >= 1 && LayoutRowEmpty(config))
            g_enginePort.PreviewEmptyLayout(count, disp, GetCurPtzChannel());
    }
    return 0;
}

// ---- The power and output-switch keys ----

// true: the key goes no further. The key acts on a press: a key held
// through its question repeats, and a repeat asks nothing again.
bool PowerKeyDropped(int message, DWORD status) {
    if (message == MSG_KEYUP) return true;
    if (message != MSG_KEYDOWN) return false;
    if (status & KS_REPEATED) return true;
    if (g_enginePort.IsUpgrading() || g_enginePort.IsFormatting()) return true;
    if (IsCurrentOutputMain() && g_screenServices.GetResolutionPending() && GetScreenMode() == SCREEN_MODE_GUIDE)
        return true;
    if (g_powerKeyDown) return true;
    g_powerKeyDown = 1;
    PowerKeyCloseAll();
    ArrowCursor();
    PostMessage(GetPreviewWindow(), MSG_POWERKEY, 0, 0);
    return false;
}

// The key goes to the window on top, whose answer (the application's
// AskOutputSwitch) asks the question or says why the interface stays.
void PassSwitchKeyToActiveWindow() {
    EndPopups();
    const HWND active = GetCurrentActiveWindow();
    if (IsVisible(active)) PostMessage(active, MSG_SWITCHOUTPUTKEY, 0, 0);
}

// true: consumed; false: a key-down in PTZ control goes on as an ordinary key.
bool SwitchOutputKey(int message) {
    if (message != MSG_KEYDOWN) return true;
    if (!GetGuiReady()) return true;
    const int mode = GetScreenMode();
    if (!g_screenServices.GetDispSwitchEnabled()) {
        // A screen that must not be left (an area editor, image adjust, a
        // copy or a format) forbids the switch: the key reaches it, and it
        // says so. A question that forbids it is answered first.
        if (mode != SCREEN_MODE_PTZ && !GetTopMessageBox()) PassSwitchKeyToActiveWindow();
        return true;
    }
    if (!g_switchDispEnabled) return true;
    if (mode != SCREEN_MODE_PTZ) {
        // The box on top gives way (a question answered as its Esc answers
        // it), and the window under it answers the key: the question over
        // the live view, or one refusal over any other screen; the key never
        // stacks a box on a box, its own answer included.
        CloseTopMessageBox();
        g_switchKeyClose = 1;
    }
    if (mode == SCREEN_MODE_PLAYBACK) {
        if (!IsUsable(GetPlaybackBarWindowEx(GetCurDispDev()))) return true;
        if (g_screenServices.IsPlaybackPanelShown() && !IsUsable(GetPbSelectWindow())) return true;
    }
    g_enginePort.DelayUs(100000);
    const HWND login = GetLoginWindow();
    if (GetLoginState() == 0 && login != HWND_INVALID) {
        SetLoginState(0);
        PostMessage(login, MSG_CLOSE, 0, 0);
        PostMessage(GetTopFullScreenWindow(), MSG_SWITCHOUTPUTKEY, 0, 0);
        return true;
    }
    if (mode == SCREEN_MODE_PTZ) return false;
    PassSwitchKeyToActiveWindow();
    return true;
}

// ---- Keys ----

// Alt+Tab and Alt+Esc; true when the key was used up.
bool AltCombination(int message, int scancode) {
    if (message == MSG_KEYDOWN && scancode == SCANCODE_TAB) {
        g_altKeyUsed = 1;
        EndPopups();
        HWND next = NextVisibleMainWindow(GetCurrentActiveWindow());
        if (next) {
            if (!(next->ExStyle & EXSTYLE_FULLSCREEN)) RaiseMainWindow(next, RAISE_ALTTAB, 0);
            ActivateMainWindow(next);
        }
        return true;
    }
    if (message == MSG_KEYDOWN && scancode == SCANCODE_ESC) {
        g_altKeyUsed = 1;
        HWND active = GetCurrentActiveWindow();
        if (!IsUsable(active)) return false;
        if (IsCurrentOutputMain()) std::fprintf(stderr, "Will be Closed: %p.\n", static_cast<void*>(active));
        PostMessage(active, MSG_CLOSE, 0, 0);
        return true;
    }
    return message == MSG_KEYUP && g_altKeyUsed;
}

void DeliverKey(HWND target, int message, int scancode, DWORD status) {
    if (CallKeyMsgHook(target, message, scancode, status) == 0)
        PostMessage(target, message, scancode, status);
}

LRESULT KeyMessage(int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CHAR) {
        HWND active = GetCurrentActiveWindow();
        if (IsUsable(active)) PostMessage(active, message, wParam, lParam);
        return 0;
    }
    if (do_drag_drop_window(message, 0, 0)) return 0;
    if (static_cast<int>(wParam) == SCANCODE_POWER && PowerKeyDropped(message, static_cast<DWORD>(lParam))) return 0;
    const DWORD status = static_cast<DWORD>(lParam);
    if (g_trackedPopupMenu && !TrackingMenuProc(g_trackedPopupMenu, message, wParam, lParam)) {
        CallKeyMsgHook(Desktop(), message, wParam, lParam);
        return 0;
    }
    RouteKeyMessage(message, static_cast<int>(wParam), status);
    return 0;
}

// ---- Mouse ----

struct MouseTarget {
    HWND hit;     // what lies under the pointer
    HWND target;  // its main window for a layered control
    bool layer;
};

void PostForm(HWND hwnd, int message, DWORD status, LPARAM pos) {
    PostMessage(hwnd, message + MSG_DT_MOUSEOFF, status, pos);
}

int ButtonBit(int message) {
    return message == MSG_RBUTTONDOWN || message == MSG_RBUTTONUP || message == MSG_RBUTTONDBLCLK
               ? BUTTON_RIGHT
               : BUTTON_LEFT;
}

void ButtonDown(const MouseTarget& t, int message, DWORD status, LPARAM pos) {
    const int bit = ButtonBit(message);
    if (g_buttonWindow) {
        PostForm(g_buttonWindow, message, status, pos);
        g_buttonState |= bit;
        return;
    }
    if (!t.target) {
        ActivateMainWindow(nullptr);
        PostForm(Desktop(), message, status, pos);
        g_buttonState = 0;
        return;
    }
    EndPopups();
    if (IsDisabled(t.target)) {
        Ping();
        return;
    }
    if (!t.layer) {
        const bool wasActive = GetCurrentActiveWindow() == t.target;
        if (!IsTopOfZOrder(t.target) && !(t.target->ExStyle & EXSTYLE_FULLSCREEN))
            RaiseMainWindow(t.target, RAISE_MOUSE, pos);
        ActivateMainWindow(t.target);
        if (!wasActive) SendNotifyMessage(t.target, MSG_MOUSEACTIVE, 0, 0);
    }
    PostForm(t.target, message, status, pos);
    g_buttonWindow = t.target;
    g_buttonState = bit;
}

void DoubleClick(const MouseTarget& t, int message, DWORD status, LPARAM pos) {
    const int bit = ButtonBit(message);
    if (g_buttonWindow) {
        PostForm(g_buttonWindow, message, status, pos);
        g_buttonState |= bit;
    } else if (!t.target) {
        PostForm(Desktop(), message, status, pos);
        g_buttonState = 0;
    } else if (IsDisabled(t.target)) {
        Ping();
    } else {
        PostForm(t.target, message, status, pos);
        g_buttonWindow = t.target;
        g_buttonState = bit;
    }
}

void ButtonUp(const MouseTarget& t, int message, DWORD status, LPARAM pos) {
    const int bit = ButtonBit(message);
    // A release of the button that is not held, while the other one is.
    if (g_buttonState == (BUTTON_LEFT | BUTTON_RIGHT) - bit) return;
    if (g_buttonWindow) {
        PostForm(g_buttonWindow, message, status, pos);
        g_buttonState &= ~bit;
        if (!g_buttonState) g_buttonWindow = nullptr;
    } else if (!t.hit) {
        PostForm(Desktop(), message, status, pos);
    }
}

void MouseMove(const MouseTarget& t, DWORD status, LPARAM pos) {
    if (g_buttonWindow) {
        PostForm(g_buttonWindow, MSG_MOUSEMOVE, status, pos);
        return;
    }
    if (t.target != g_mouseOverWindow) {
        HWND old = g_mouseOverWindow;
        if (old) {
            PostMessage(old, MSG_MOUSEMOVEIN, 0, reinterpret_cast<LPARAM>(t.target));
            PostMessage(old, MSG_NCMOUSEMOVE, 1, pos);
        }
        if (t.target)
            PostMessage(t.target, MSG_MOUSEMOVEIN, 1, reinterpret_cast<LPARAM>(old));
        else
            ArrowCursor();
        g_mouseOverWindow = t.target;
    }
    if (!t.target)
        PostForm(Desktop(), MSG_MOUSEMOVE, status, pos);
    else if (IsDisabled(t.target))
        DefaultCursor();
    else
        PostForm(t.target, MSG_MOUSEMOVE, status, pos);
}

void MiddleButton(const MouseTarget& t, int message, DWORD status, LPARAM pos) {
    if (g_buttonWindow) {
        PostForm(g_buttonWindow, message, status, pos);
        return;
    }
    g_mouseOverWindow = t.target;
    if (t.target && IsDisabled(t.target)) {
        DefaultCursor();
        return;
    }
    PostForm(t.target ? t.target : Desktop(), message, status, pos);
}

LRESULT MouseMessage(int message, WPARAM wParam, LPARAM lParam) {
    const int x = LOSWORD(lParam), y = HISWORD(lParam);
    if (do_drag_drop_window(message, x, y)) return 0;
    if (g_trackedPopupMenu &&
        !TrackingMenuProc(g_trackedPopupMenu, message, static_cast<WPARAM>(x), y)) {
        CallMouseMsgHook(Desktop(), message, wParam, lParam);
        return 0;
    }
    RouteMouseMessage(message, static_cast<DWORD>(wParam), x, y);
    return 0;
}

// ---- Painting every screen ----

void RepaintWindow(HWND w, const Rect* area) {
    if (!area) {
        CallWindowProcDirect(w, MSG_NCPAINT, 0, 0);
        InvalidateRect(PaintTargetOf(w), nullptr, TRUE);
        return;
    }
    Rect part;
    if (!IntersectRect(&part, &w->Rect, area)) return;
    Rect inWindow = {part.left - w->Rect.left, part.top - w->Rect.top, part.right - w->Rect.left,
                     part.bottom - w->Rect.top};
    CallWindowProcDirect(w, MSG_NCPAINT, 0, reinterpret_cast<LPARAM>(&inWindow));
    Rect inClient;
    if (!IntersectRect(&inClient, &part, &w->Client)) return;
    inClient = {inClient.left - w->Client.left, inClient.top - w->Client.top,
                inClient.right - w->Client.left, inClient.bottom - w->Client.top};
    InvalidateRect(PaintTargetOf(w), &inClient, TRUE);
}

LRESULT PaintAll(WPARAM wParam, LPARAM lParam) {
    const Rect rc = {LOSWORD(wParam), HISWORD(wParam), LOSWORD(lParam), HISWORD(lParam)};
    const bool all = rc.top == rc.bottom || rc.left == rc.right;
    EndPopups();
    for (ZOrderInfo* list : {&g_topmostZOrder, CurrentZOrder()})
        for (ZOrderNode* n = list->top; n; n = n->next) {
            HWND w = n->hwnd;
            if (!IsVisible(w) || w->WinType != WINDOW_TYPE_MAIN) continue;
            RepaintWindow(w, all ? nullptr : &rc);
        }
    return 0;
}

// ---- Session ----

LRESULT StartSession() {
    ResetSysTextTable();
    g_desktopDC = CreatePrivateDC(Desktop());
    if (GetBgPicturePosition() >= 0 && LoadBgPicture())
        ComputeBgPictureOrigin(GetBgPicturePosition(), static_cast<int>(g_bgPicture.w),
                               static_cast<int>(g_bgPicture.h), &g_bgPictureX, &g_bgPictureY);
    return 0;
}

LRESULT EndSession(WPARAM wParam) {
    const bool windowsLeft = g_topmostZOrder.top || CurrentZOrder()->top;
    // The program quitting ends the session whatever is still open: the
    // stop waits for this thread and nothing else would end it.
    if (windowsLeft && wParam != MSG_DT_QUITSTOP) return 0;
    if (g_desktopDC) DeletePrivateDC(g_desktopDC);
    g_desktopDC = nullptr;
    UnloadBgPicture();
    PostQuitMessage(Desktop());
    return 1;
}

// ---- Timer beat and caret ----

bool CaretMayBlink() {
    HWND caret = g_caretWindow;
    if (!IsLiveWindowHandle(caret) || !IsControl(caret)) return false;
    if (GetMainWindowOf(caret) != GetCurrentActiveWindow()) return false;
    if (g_caretElapsed < g_caretBlinkTime) return false;
    const char* cls = GetClassName(caret);
    return !cls || strcasecmp(cls, "listview") != 0;
}

LRESULT TimerBeat() {
    DispatchTimers(1);
    if (g_tickCount.load(std::memory_order_relaxed) % 10 != 0) return 0;
    g_caretElapsed += 100;
    if (g_caretWindow && CaretMayBlink()) {
        PostMessage(g_caretWindow, MSG_CARETBLINK, 0, 0);
        g_caretElapsed = 0;
    }
    return 0;
}

LRESULT OtherMessage(int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_PAINT: return PaintAll(wParam, lParam);
    case MSG_DT_STARTSESSION: return StartSession();
    case MSG_DT_ENDSESSION: return EndSession(wParam);
    case MSG_DT_REINIT:
        if (wParam) ResetSysTextTable();
        return 0;
    case MSG_EVENTIDLE: BroadcastMessage(MSG_IDLE, wParam, 0); return 0;
    case MSG_TIMER: return TimerBeat();
    case MSG_DT_SETTOPMENUWINDOW:
        if (!IsMainWindow(reinterpret_cast<HWND>(wParam))) return -1;
        SetCurrentActiveWindow(reinterpret_cast<HWND>(wParam));
        return 0;
    case MSG_DT_SWITCHOUTPUT: return CarryOutSwitchDispDev();
    default: break;
    }
    LRESULT result = 0;
    HandleDesktopManagementMessage(message, wParam, lParam, &result);
    return result;
}

}  // namespace

// ---- Hooks ----

int CallKeyMsgHook(HWND target, int message, WPARAM wParam, LPARAM lParam) {
    auto hook = reinterpret_cast<MSGHOOK>(g_keyHook);
    return hook ? hook(g_keyHookWindow, target, message, wParam, lParam) : 0;
}

int CallMouseMsgHook(HWND target, int message, WPARAM wParam, LPARAM lParam) {
    auto hook = reinterpret_cast<MSGHOOK>(g_mouseHook);
    return hook ? hook(g_mouseHookWindow, target, message, wParam, lParam) : 0;
}

MSGHOOK RegisterKeyMsgHook(HWND hookWindow, MSGHOOK hook) {
    return reinterpret_cast<MSGHOOK>(SendMessage(Desktop(), MSG_DT_REGKEYHOOK,
                                                 reinterpret_cast<WPARAM>(hookWindow),
                                                 reinterpret_cast<LPARAM>(hook)));
}

MSGHOOK RegisterMouseMsgHook(HWND hookWindow, MSGHOOK hook) {
    return reinterpret_cast<MSGHOOK>(SendMessage(Desktop(), MSG_DT_REGMOUSEHOOK,
                                                 reinterpret_cast<WPARAM>(hookWindow),
                                                 reinterpret_cast<LPARAM>(hook)));
}

// ---- Routing ----

void RouteKeyMessage(int message, int scancode, DWORD status) {
    if (message == MSG_KEYDOWN && (status & KS_ALT) && (status & KS_CTRL)) {
        if (scancode == SCANCODE_BACKSPACE) RequestGuiQuit();
        return;
    }
    if (IsAltScancode(scancode)) {
        if (message == MSG_KEYDOWN) {
            g_altKeyDown = 1;
            return;
        }
        g_altKeyDown = 0;
        if (g_altKeyUsed) {
            g_altKeyUsed = 0;
            return;
        }
    }
    if (g_altKeyDown && AltCombination(message, scancode)) return;
    if (IsAltScancode(scancode) || g_altKeyDown) {
        message = message == MSG_KEYDOWN ? MSG_SYSKEYDOWN : MSG_SYSKEYUP;
        if (message == MSG_SYSKEYUP) g_altKeyDown = 0;
    }
    HWND active = GetCurrentActiveWindow();
    if (IsLiveWindowHandle(g_imeWindow) && IsVisible(g_imeWindow)) {
        // The click before the key has been handled (a new field served,
        // or the input method put away) before the key is routed.
        if (IsUsable(active) && CallKeyMsgHook(g_imeWindow, message, scancode, status) == 0)
            PostMessage(g_imeWindow, message, scancode, status);
        return;
    }
    // A disabled window takes no key, as it takes no click: one that holds
    // the activation for a moment (a hidden screen shown again under its
    // running dialog) would act on a key meant for the dialog.
    if (!IsUsable(active) || IsDisabled(active)) {
        CallKeyMsgHook(Desktop(), message, scancode, status);
        return;
    }
    DeliverKey(active, message, scancode, status);
}

namespace {

bool PointerOwned() { return g_trackedPopupMenu || g_captureWindow || g_buttonWindow || GetDraggedWindow(); }

MouseTarget TargetAt(int x, int y) {
    MouseTarget t{GetMainWindowAtPoint(x, y), nullptr, false};
    t.layer = t.hit && t.hit->WinType == WINDOW_TYPE_CONTROL;
    t.target = t.layer ? GetMainWindowOf(t.hit) : t.hit;
    return t;
}

}  // namespace

void RouteMouseMessage(int message, DWORD status, int x, int y) {
    const LPARAM pos = MAKELPARAM_XY(x, y);
    if (message == MSG_LBUTTONUP && g_sbButtonHeld) {
        g_sbButtonHeld = 0;
        ArrowCursor();
    }
    if (g_captureWindow) {
        PostMessage(g_captureWindow, message, status | KS_CAPTURED, pos);
        return;
    }
    const MouseTarget t = TargetAt(x, y);
    if (CallMouseMsgHook(t.hit, message, status, pos) == 1) return;
    switch (message) {
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN: ButtonDown(t, message, status, pos); break;
    case MSG_LBUTTONDBLCLK:
    case MSG_RBUTTONDBLCLK: DoubleClick(t, message, status, pos); break;
    case MSG_LBUTTONUP:
    case MSG_RBUTTONUP: ButtonUp(t, message, status, pos); break;
    case MSG_MOUSEMOVE: MouseMove(t, status, pos); break;
    case MSG_MBUTTONDOWN:
    case MSG_MBUTTONUP: MiddleButton(t, message, status, pos); break;
    default: break;
    }
}

void RoutePointerStill() {
    if (PointerOwned()) return;
    Point pt{};
    GetCursorPos(&pt);
    MouseMove(TargetAt(pt.x, pt.y), 0, MAKELPARAM_XY(pt.x, pt.y));
}

// As a move there sets it: the arrow over no window, the default cursor
// over a disabled one, else the window's own answer, told as a notice (it
// stands before no key waiting in the window's ring).
void ReshapePointer() {
    if (PointerOwned()) return;
    Point pt{};
    GetCursorPos(&pt);
    const HWND target = TargetAt(pt.x, pt.y).target;
    if (!target)
        ArrowCursor();
    else if (IsDisabled(target))
        DefaultCursor();
    else
        SendNotifyMessage(target, MSG_POINTERSHAPE, 0, MAKELPARAM_XY(pt.x, pt.y));
}

// ---- The procedure ----

LRESULT DesktopWinProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_INVALID) return 0;
    if (IsKeyMessage(message) && KeyboardTookEsc(message, wParam, HideHelpersForKey())) return 0;
    if (message == MSG_DT_OUTPUTMODECHANGED) return OutputModeChanged(wParam);
    if (message >= MSG_FIRSTWINDOWMGMTMSG && message <= MSG_FIRSTWINDOWMGMTMSG + 31)
        return DispatchDesktopWindowMessage(message, wParam, lParam);
    if ((message == MSG_KEYDOWN || message == MSG_KEYUP) &&
        static_cast<int>(wParam) == SCANCODE_SWITCHOUTPUT && SwitchOutputKey(message))
        return 0;
    if (IsKeyMessage(message)) return KeyMessage(message, wParam, lParam);
    if (message >= MSG_FIRSTMOUSEMSG && message <= MSG_LASTNCMOUSEMSG)
        return MouseMessage(message, wParam, lParam);
    return OtherMessage(message, wParam, lParam);
}

// ---- Flags ----

int SetPowerKeyDownFlag(int flag) { return g_powerKeyDown = flag; }
int GetPowerKeyDownFlag() { return g_powerKeyDown; }
int SetSwitchKeyCloseFlag(int flag) { return g_switchKeyClose = flag; }
int GetSwitchKeyCloseFlag() { return g_switchKeyClose; }
