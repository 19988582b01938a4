// Moving the interface between the main (VGA) and the second (CVBS) output,
// the power key's close, the idle output logos and the event hint, and a
// few flags other modules read.
//
// Each output has its own frame (the screen's pixels, the screen's second
// frame) and the host window shows the current one (SetCurDispDev). The
// application has one full-screen window, the live view, which serves both
// outputs: it goes along with the interface, so the output switched to has
// a window to take its input. No switch is carried out while a modal dialog
// is open (the application refuses the key over one with a hint): what an
// output keeps while the other is current is modeless (playback, PTZ
// control), and the live view arrives enabled.
//
// The switch is asked for by the refresh step on the timer thread, but it
// is carried out on the desktop thread: popup tracking, the z-order walks
// and the close-all paths run there, so a switch can never land in the
// middle of one. It is handed over through the interface's thread, in its
// turn among what that thread was asked before, so it lands in the middle
// of none of that thread's work either. The engine's 100 ms pause is taken
// on the asking thread, before the hand-over, so neither is held up by it.
// g_dispSwitchLock is held for the whole switch. The flags are atomics; the
// logo flags are changed only by the two refresh calls, on the thread that
// calls them.
#include <atomic>

#include "config.h"
#include "engine_port.h"
#include "output_state.h"
#include "screen_services.h"
#include "text.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

std::atomic<int> g_switchDispEnabled{1};
pthread_mutex_t g_dispSwitchLock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<int> g_dispSwitching{0};
std::atomic<int> g_mousePresent{0};
std::atomic<int> g_eventHintShown[3];
std::atomic<int> g_outputLogoShown[4];

namespace {

std::atomic<int> g_editDigitMode{0};

constexpr int kScreenModeUpgrade = 12;
constexpr int kScreenModePtz = 2;

bool OnDesktopThread() {
    const pthread_t owner = MainWindowOf(__gui_hwnd_desktop)->OwnerThread;
    return owner && pthread_equal(owner, pthread_self());
}

bool IsBusy() {
    return g_screenServices.GetFormatState() == 1 || g_screenServices.GetBackupBusyFlag() == 1 || g_screenServices.GetUpgradeBusyFlag() == 1 ||
           GetScreenMode() == kScreenModeUpgrade;
}

void Extent(int dispId, int size[2]) {
    size[0] = g_rcScr.right;
    size[1] = g_rcScr.bottom;
    GetScreenExtentEx(dispId, size);
}

void ArrowCursor() { SetCursorIdxEx(0, FALSE); }

void CloseImeForSwitch() {
    HWND ime = g_imeWindow;
    if (!ime || ime == HWND_INVALID || !(ime->Style & STYLE_VISIBLE)) return;
    PostMessage(ime, MSG_IME_SETSTATE, 5, 0);
    ShowWindow(ime, SW_HIDE);
}

// The engine's own cursor follows the interface to the new output.
bool SwapOutputs() {
    const int cur = GetCurDispDev(), mainId = GetMainDispDev(), cvbsId = GetCvbsDispDev();
    const bool mouse = g_mousePresent.load() != 0;
    if (cur == mainId) {
        if (mouse) {
            g_enginePort.ShowMouseCursor(mainId, 0);
            g_enginePort.ShowMouseCursor(cvbsId, 1);
        }
        SetCurDispDev(cvbsId);
        return true;
    }
    if (cur == cvbsId) {
        if (mouse) {
            g_enginePort.ShowMouseCursor(cvbsId, 0);
            g_enginePort.ShowMouseCursor(mainId, 1);
        }
        SetCurDispDev(mainId);
        return true;
    }
    return false;
}

// Screens a language change or the idle timeout left open on the output
// that has just become current are closed now, once. On the desktop thread
// their closes are asked for at once, within the switch: the thread that
// takes the switch's turn (and owes the input that asked for it) gets them
// before the next key is routed, which would otherwise reach a screen about
// to close.
void CloseLeftoverScreens() {
    if (!g_desktopTimers.otherOutputPending) return;
    g_desktopTimers.otherOutputPending = 0;
    if (OnDesktopThread())
        SendMessage(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS, 0, 0);
    else
        PostMessage(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS, 0, 0);
    InvalidateRect(GetTopFullScreenWindow(), nullptr, TRUE);
}

void SettleOnNewOutput() {
    const int dispId = GetCurDispDev();
    const bool onMain = IsCurrentOutputMain();
    int size[2];
    Extent(dispId, size);
    SetCursorPos(size[0] / 2, size[1] / 2);
    SelectFont(HDC_SCREEN, g_SysLogFont[onMain ? 1 : 6]);
    HWND ime = g_imeWindow;
    if (ime && ime != HWND_INVALID) {
        const int boxH = 2 * GetSysFontHeight(onMain ? 1 : 6) + 14;
        const Rect rc = {size[0] - 540, size[1] - 20 - boxH, size[0] - 100, size[1] - 20};
        MoveWindow(ime, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    }
}

// The output just made current shows its own screen: the full-screen window
// that serves both outputs comes along when it has none, every region is
// made for its windows, an output left without an active window activates
// its first, and all its windows paint again whole (into its own frame,
// which the host window now shows; whatever was drawn while the other
// output was current is put right).
void TakeOverNewOutput() {
    BringFullScreenWindowAlong();
    RecalcAllClipRegions();
    const HWND active = GetCurrentActiveWindow();
    if (!active || active == HWND_INVALID || !(active->Style & STYLE_VISIBLE))
        ActivateMainWindow(FirstActivatableWindow());
    PostMessage(__gui_hwnd_desktop, MSG_PAINT, 0, 0);
}

void HidePtzHintOn(int dispId) {
    CtrlInfo* info = nullptr;
    GetCtrlInfo("ptzcontrol", "ptzhint", &info);
    g_enginePort.ShowOutputHint(dispId, info && info->caption ? info->caption : "", 0);
}

bool IsVisibleMenu(HWND w) {
    return (w->Style & STYLE_VISIBLE) && !(w->ExStyle & EXSTYLE_FULLSCREEN);
}

bool ListHoldsMenu(ZOrderInfo* list) {
    pthread_mutex_lock(&g_zorderLock);
    bool found = false;
    for (ZOrderNode* n = list->top; n && !found; n = n->next)
        found = n->hwnd && n->hwnd->WinType == WINDOW_TYPE_MAIN && IsVisibleMenu(n->hwnd);
    pthread_mutex_unlock(&g_zorderLock);
    return found;
}

const DeviceConfig* Config() { return GetDeviceConfig(); }

void ShowLogo(int dispId, int logo) {
    SetOutLogoIdx(dispId, logo);
    g_enginePort.ShowOutputLogo(dispId, 0, 0);
}

void HideLogo(int dispId) { g_enginePort.HideOutputLogo(dispId, 0, 0); }

void RefreshLogo(int dispId, int logo) {
    std::atomic<int>& shown = g_outputLogoShown[dispId];
    const bool free = IsOutputFreeOfMenus(dispId) != 0;
    if (free && !shown.load()) {
        ShowLogo(dispId, logo);
        shown.store(1);
    } else if (!free && shown.load()) {
        HideLogo(dispId);
        shown.store(0);
    }
}

void HideAllHints() {
    for (int id = 1; id <= 3; ++id) {
        if (g_eventHintShown[id - 1].exchange(0)) HideLogo(id);
    }
}

}  // namespace

int EnableSwitchDispDev(int flag) {
    g_switchDispEnabled.store(flag);
    return flag;
}

int CarryOutSwitchDispDev() {
    pthread_mutex_lock(&g_dispSwitchLock);
    // Checked again here: a close-all that began while the request waited
    // has switching turned off until it is done. A modal screen opened
    // meanwhile keeps the interface where it is: its loop holds the GUI
    // thread with its host disabled, so the live view would reach the other
    // output unable to take a key or a click.
    if (!g_switchDispEnabled.load() || IsBusy() || IsModalDialogOpen()) {
        pthread_mutex_unlock(&g_dispSwitchLock);
        return 0;
    }
    g_dispSwitching.store(1);
    EndTrackPopupMenu();
    ResetInputHelperState();
    CloseImeForSwitch();
    if (!SwapOutputs()) {
        ArrowCursor();
        g_dispSwitching.store(0);
        pthread_mutex_unlock(&g_dispSwitchLock);
        return 0;
    }
    TakeOverNewOutput();
    CloseLeftoverScreens();
    SettleOnNewOutput();
    ArrowCursor();
    ReshapePointer();  // what lies under the pointer on the new output
    g_dispSwitching.store(0);
    pthread_mutex_unlock(&g_dispSwitchLock);
    return 1;
}

namespace {

// The input that answered Yes has had its switch, or its refusal.
int SwitchSettled(int result) {
    SettleInputAction(InputAction::OutputSwitch);
    return result;
}

// The interface's thread on another thread than the caller's: HWND_INVALID
// when there is none.
HWND InterfaceTurnWindow() {
    const HWND top = GetTopFullScreenWindow();
    if (top == __gui_hwnd_desktop || !IsLiveWindowHandle(top)) return HWND_INVALID;
    return pthread_equal(GetMainWinThread(top), pthread_self()) ? HWND_INVALID : top;
}

// Switching is off while a screen forbids it or the window system walks its
// lists: the switch is dropped, and a user whose Yes asked for it is told
// why by the interface's thread.
int DropForbiddenSwitch(bool yesAsked) {
    const HWND top = yesAsked ? InterfaceTurnWindow() : HWND_INVALID;
    if (top != HWND_INVALID &&
        PostInputAction(top, MSG_SWITCHOUTPUTTURN, SWITCH_TURN_REFUSED, 0, InputAction::OutputSwitch) == 0)
        return 0;
    return SwitchSettled(0);
}

}  // namespace

int SwitchDispDev() {
    SetSwitchKeyCloseFlag(0);
    const bool yesAsked = TakeSwitchAskedByYes();
    if (!GetGuiReady()) return SwitchSettled(0);
    if (!g_switchDispEnabled.load()) return DropForbiddenSwitch(yesAsked);
    g_enginePort.DelayUs(100000);
    if (OnDesktopThread()) return SwitchSettled(CarryOutSwitchDispDev());
    // The interface's thread takes the switch in its turn, as it takes a
    // key: everything asked of it before (a close the power key asked for
    // its screens, a key typed before) is done on the output it was asked
    // on, and nothing it does is left half done on one output and finished
    // on the other. The input that asked for the switch goes on waiting
    // there, until that thread has taken the switch and what it led to.
    const HWND top = GetTopFullScreenWindow();
    if (top != __gui_hwnd_desktop) {
        if (pthread_equal(GetMainWinThread(top), pthread_self()))
            return SwitchSettled(static_cast<int>(SendMessage(__gui_hwnd_desktop, MSG_DT_SWITCHOUTPUT, 0, 0)));
        const WPARAM turn = yesAsked ? SWITCH_TURN_TELL : 0;
        if (PostInputAction(top, MSG_SWITCHOUTPUTTURN, turn, 0, InputAction::OutputSwitch) == 0) return 1;
    }
    // The desktop takes the switch before it hears that the input's turn
    // is over: both come in its list of notices, in order.
    if (SendNotifyMessage(__gui_hwnd_desktop, MSG_DT_SWITCHOUTPUT, 0, 0) == 0) return SwitchSettled(1);
    // No desktop thread to serialise with (before its start or after its
    // end): nothing walks the lists either.
    return SwitchSettled(CarryOutSwitchDispDev());
}

void PowerKeyCloseAll() {
    HWND top = GetTopFullScreenWindow();
    EnableSwitchDispDev(0);
    SendMessage(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS, 0, 0);
    InvalidateRect(top, nullptr, TRUE);
    SetActiveWindow(top);
    EnableSwitchDispDev(1);
    const int cur = GetCurDispDev();
    ClearMenuSlotsForPowerKey(cur);
    const int mode = GetScreenMode();
    if (mode == 4 || mode == 6 || mode == 7 || mode == 8)
        g_enginePort.StartPreview(cur, g_screenServices.GetAreaSetupSavedView(), g_screenServices.GetAreaSetupSavedChannel());
    else if (mode == kScreenModePtz)
        HidePtzHintOn(cur);
}

int GetMouseState() { return g_mousePresent.load(); }

HWND GetActiveMainWindow() {
    const int cur = GetCurDispDev();
    if (cur == GetMainDispDev()) return g_vgaTopMenuWindow;
    if (cur == GetCvbsDispDev()) return g_cvbsTopMenuWindow;
    return HWND_INVALID;
}

void GetEventHintRect(int dispId, Rect* rc) {
    if (!rc) return;
    *rc = {0, 0, 0, 0};
    if (dispId < 1 || dispId > 3 || !g_eventHintShown[dispId - 1].load()) return;
    int size[2];
    Extent(dispId, size);
    const int h = size[1];
    if (dispId == GetVgaDispDevId())
        *rc = {84, h - 84, 148, h - 20};
    else
        *rc = {72, h - 52, 104, h - 20};
}

int IsOutputHintShown(int dispId) {
    if (dispId < 1 || dispId > 3) return 0;
    return g_eventHintShown[dispId - 1].load() || g_outputLogoShown[dispId].load() ? 1 : 0;
}

int IsOutputFreeOfMenus(int dispId) {
    ZOrderInfo* list = nullptr;
    if (dispId == GetMainDispDev())
        list = &g_vgaZOrder;
    else if (dispId == GetCvbsDispDev())
        list = &g_cvbsZOrder;
    if (list && ListHoldsMenu(list)) return 0;
    return g_screenServices.IsDispInEditMode(dispId) ? 0 : 1;
}

void RefreshOutputLogos() {
    const DeviceConfig* config = Config();
    if (!config || !config->outputHint) {
        for (int id = 1; id <= 3; ++id)
            if (g_outputLogoShown[id].exchange(0)) HideLogo(id);
        return;
    }
    const int vga = GetVgaDispDevId();
    for (int id = 1; id <= 3; ++id) {
        if (id == GetMainDispDev()) {
            RefreshLogo(id, id == vga ? 4 : 8);
        } else if (id == GetCvbsDispDev()) {
            RefreshLogo(id, 9);
        } else if (!g_outputLogoShown[id].load()) {
            ShowLogo(id, id == vga ? 6 : 10);
            g_outputLogoShown[id].store(1);
        }
    }
}

void RefreshEventHint() {
    const DeviceConfig* config = Config();
    const int cur = GetCurDispDev();
    if (!config || !config->eventHint || cur < 1 || cur > 3) {
        HideAllHints();
        return;
    }
    const void* list = nullptr;
    if (!g_enginePort.GetAlarmStatusList(cur, &list)) {
        HideAllHints();
        return;
    }
    std::atomic<int>& shown = g_eventHintShown[cur - 1];
    const bool free = IsOutputFreeOfMenus(cur) != 0;
    if (shown.load()) {
        if (!free) {
            HideLogo(cur);
            shown.store(0);
        }
        return;
    }
    if (!free) return;
    shown.store(1);
    for (int id = 1; id <= 3; ++id)
        if (id != cur && g_eventHintShown[id - 1].exchange(0)) HideLogo(id);
    ShowLogo(cur, cur == GetVgaDispDevId() ? 7 : 11);
}

void FlushScreenRect(int dispId, int left, int top, int right, int bottom) {
    int x = left, y = top, w = right - left, h = bottom - top;
    SetPixelAlign(dispId, &x, &y, &w, &h, 8);
    if (w < 1 || h < 1) return;
    const RefreshRect rc = {0, x, y, w, h};
    pthread_mutex_lock(&g_flushLock);
    g_enginePort.RefreshDisplayRect(dispId, &rc);
    pthread_mutex_unlock(&g_flushLock);
}

int GetEditDigitModeFlag() { return g_editDigitMode.load(); }

int SetEditDigitModeFlag(int flag) {
    g_editDigitMode.store(flag);
    return flag;
}
