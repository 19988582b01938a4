// The live-view window's right button, key routing and power key (see
// preview_input.h). The popup commands are preview_commands.cpp, the keys
// themselves preview_keys.cpp.
#include "preview_input.h"

#include "config.h"
#include "gdi.h"
#include "live_restart.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "login_dialog.h"
#include "playback_keys.h"
#include "playback_state.h"
#include "preview_keys.h"
#include "preview_popups.h"
#include "ptz_control.h"
#include "preview_window.h"
#include "shared_screen_state.h"
#include "user_rights.h"
#include "window_desktop.h"
#include "window_menus.h"
#include "window_paint.h"

int g_chanDigitPending = 0;

namespace {

bool OnMainOutput() { return GetCurDispDev() == GetMainDispDev(); }

bool PtzDragging() { return GetPtzDragState() == 1 || GetPtzDragState() == 2; }

void Track(HMENU menu, HWND hwnd) {
    if (menu) TrackPopupMenu(menu, 0, g_popupPoint.x, g_popupPoint.y, hwnd);
}

const char* PtzHintCaption() {
    CtrlInfo* info = nullptr;
    return GetCtrlInfo("ptzcontrol", "ptzhint", &info) == 1 && info ? info->caption : nullptr;
}

// A right click ends a PTZ drag: the panel comes back.
void EndPtzDrag() {
    SetPtzDragState(0);
    SetCursorEx(GetSystemCursor(0), 0);
    if (!GetMouseState()) return;
    if (const char* hint = PtzHintCaption()) EngineShowOutputHint(GetCurDispDev(), hint, 0);
    const HWND panel = GetPtzCtrlWindow();
    if (panel != HWND_INVALID) ShowWindow(panel, SW_SHOW);
    const HWND menu = GetPtzMenuWindow();
    if (GetPtzMenuOpen() && menu != HWND_INVALID) ShowWindow(menu, SW_SHOW);
}

void PtzPopup(HWND hwnd) {
    if (PtzDragging()) {
        EndPtzDrag();
        return;
    }
    if (GetPtzMenuOpen()) return;
    const HMENU menu = OnMainOutput() ? g_previewMenus.ptzMain : g_previewMenus.ptzCvbs;
    RefreshPtzChannelSubmenu(menu);
    RefreshPtzPresetSubmenu(menu);
    RefreshPtzCruiseSubmenu(menu);
    RefreshPtzTrackSubmenu(menu);
    Track(menu, hwnd);
}

void Rebuild(HMENU& menu, HMENU built) {
    if (menu) DestroyMenu(menu);
    menu = built;
}

void LivePopup(HWND hwnd, LPARAM lParam) {
    if (OnMainOutput()) {
        if (GetPicEditActive()) return;
        Rebuild(g_previewMenus.liveMain, BuildLivePopupVga(lParam));
        Track(g_previewMenus.liveMain, hwnd);
    } else {
        Rebuild(g_previewMenus.liveCvbs, BuildLivePopupCvbs());
        Track(g_previewMenus.liveCvbs, hwnd);
    }
    SetChanMenuDirty(0);
}

// The editor and zoom menus exist on the main output only.
void MainOnlyPopup(HWND hwnd, int mode) {
    PreviewMenus& m = g_previewMenus;
    switch (mode) {
    case SCREEN_MODE_OSD_EDIT: Track(m.osd, hwnd); break;
    case SCREEN_MODE_TAMPER_EDIT: Track(m.tamper, hwnd); break;
    case SCREEN_MODE_MASK_EDIT: Track(m.mask, hwnd); break;
    case SCREEN_MODE_MOTION_EDIT:
        Rebuild(m.motion, BuildMotionPopup());
        Track(m.motion, hwnd);
        break;
    case SCREEN_MODE_ZOOM: Track(m.zoom, hwnd); break;
    default: break;
    }
}

// The key handler of the PTZ screen: the channel keys stay the live view's
// unless a preset number is being keyed in or the PTZ menu is up.
void PtzKey(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const int scancode = static_cast<int>(wParam);
    const bool channelKey = scancode >= PANEL_KEY_CHANNEL_1 && scancode <= PANEL_KEY_CHANNEL_16;
    if (channelKey && !IsPtzPresetEntryActive() && !GetPtzMenuOpen())
        HandlePreviewKey(hwnd, MSG_KEYDOWN, wParam, lParam);
    else
        HandlePtzKey(hwnd, MSG_KEYDOWN, scancode, lParam);
}

// The shutdown question after the login and the right check; true when the
// device goes down.
bool AskAndShutDown(HWND hwnd) {
    SetLoginState(1);
    RefreshUserConfig();
    const int user = GetCurUserIndex();
    const UserRow* row = user >= 0 && user < USER_COUNT ? &GetUserConfig()->rows[user] : nullptr;
    if (!(row && (row->rights & USER_RIGHT_LOCAL_SHUTDOWN)) && !IsAdminUser(user)) {
        ShowPermissionHint(hwnd);
        NotifyLiveViewResume();
        return false;
    }
    g_questionOpen = 0;
    SetMsgBoxWindow(HWND_INVALID);
    SetPlaybackBoxIdle(0, GetPlaybackBarWindowEx(GetCurDispDev()));
    SetPowerKeyDownFlag(1);
    if (AskShutdown(hwnd) == IDYES) {
        RunShutdown(hwnd);
        return true;
    }
    if (GetScreenMode() != SCREEN_MODE_PLAYBACK) SetPowerKeyDownFlag(0);
    return false;
}

}  // namespace

bool HandlePreviewLButtonDown() {
    switch (GetScreenMode()) {
    case SCREEN_MODE_PTZ: return KeepPtzBoxActive() != 0;
    case SCREEN_MODE_PLAYBACK: return KeepMsgBoxActive() != 0;
    default: return true;
    }
}

bool HandlePreviewRButtonDown(HWND hwnd, LPARAM lParam) {
    g_popupPoint = {static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF)};
    if (GetLangSwitching()) {
        SetLangSwitching(0);
        RebuildPreviewPopups();
    }
    const int mode = GetScreenMode();
    switch (mode) {
    case SCREEN_MODE_PTZ:
        if (!KeepPtzBoxActive()) return false;
        PtzPopup(hwnd);
        break;
    case SCREEN_MODE_PLAYBACK:
        if (!KeepMsgBoxActive()) return false;
        if (IsPlaybackZoomed()) {
            if (OnMainOutput()) Track(g_previewMenus.zoom, hwnd);
        } else {
            ShowPlaybackPopup(GetCurDispDev(), hwnd);
        }
        break;
    case SCREEN_MODE_LIVE: LivePopup(hwnd, lParam); break;
    default:
        if (OnMainOutput()) MainOnlyPopup(hwnd, mode);
        break;
    }
    return true;
}

bool HandlePreviewKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (!GetGuiReady()) return false;
    switch (GetScreenMode()) {
    case SCREEN_MODE_PLAYBACK:
        // A box over playback keeps the keys.
        if (!KeepMsgBoxActive()) return false;
        HandlePlaybackKey(GetPlaybackBarWindowEx(GetCurDispDev()), MSG_KEYDOWN, wParam, lParam);
        break;
    case SCREEN_MODE_PTZ:
        // A mouse drag of the PTZ screen keeps the keys while a mouse is there.
        if (PtzDragging()) {
            if (GetMouseState()) return false;
            SetPtzDragState(0);
        }
        PtzKey(hwnd, wParam, lParam);
        break;
    default: HandlePreviewKey(hwnd, MSG_KEYDOWN, wParam, lParam); break;
    }
    return true;
}

void HandlePreviewPowerKey(HWND hwnd) {
    // Every screen the key finds stays on screen when the device does not
    // go down, so its mode comes back then (zoom ends here all the same).
    int found = GetScreenMode();
    if (found == SCREEN_MODE_ZOOM) {
        EndLiveZoom(hwnd);
        found = SCREEN_MODE_LIVE;
    }
    SetScreenMode(SCREEN_MODE_LIVE);
    if (!RequireLogin(hwnd)) {
        SetPowerKeyDownFlag(0);
        SetScreenMode(found);
        return;
    }
    if (!AskAndShutDown(hwnd)) SetScreenMode(found);
}
