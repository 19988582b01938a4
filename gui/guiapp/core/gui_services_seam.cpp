// Seam: the application's answers to the window system until its screens
// land. The flags are kept here so that the desktop's checks can be driven;
// the questions answer "no" without showing anything, and the notices do
// nothing. The shutdown, playback, backup, format, area-editor and upgrade
// screens replace these with their own state.
#include <atomic>

#include "gui_services.h"
#include "gui_state.h"

namespace {

struct ServiceFlags {
    std::atomic<HWND> msgBox{HWND_INVALID};
    std::atomic<int> playbackBoxIdle[DISP_DEV_VGA + 1] = {1, 1, 1, 1};
    std::atomic<int> dispSwitchEnabled{1};
    std::atomic<int> resolutionPending{0};
    std::atomic<int> playbackZoomTile{0};
    std::atomic<int> playbackPanelShown{0};
    std::atomic<int> playbackZoomed{0};
    std::atomic<int> backupBusy{0};
    std::atomic<int> formatState{FORMAT_STATE_IDLE};
    std::atomic<int> areaSavedView{0};
    std::atomic<int> areaSavedChannel{0};
    std::atomic<int> upgradeBusy{0};
};

ServiceFlags g_services;

bool ValidDisp(int dispId) { return dispId >= 0 && dispId <= DISP_DEV_VGA; }

}  // namespace

int AskShutdown(HWND) { return 0; }
int RunShutdown(HWND) { return 1; }
void ShowPermissionHint(HWND) {}
int AskOutputSwitch(HWND) { return 0; }
HWND GetPanelOpenWindowEx(int) { return HWND_INVALID; }
void ClosePanelOpenDialog(HWND) {}

void SetMsgBoxWindow(HWND hwnd) { g_services.msgBox = hwnd; }
HWND GetMsgBoxWindow() { return g_services.msgBox; }

void SetPlaybackBoxIdle(int flag, HWND) {
    const int disp = GetCurDispDev();
    if (ValidDisp(disp)) g_services.playbackBoxIdle[disp] = flag;
}

int GetPlaybackBoxIdleEx(int dispId) {
    return ValidDisp(dispId) ? g_services.playbackBoxIdle[dispId].load() : 1;
}

int GetDispSwitchEnabled() { return g_services.dispSwitchEnabled; }
void SetDispSwitchEnabled(int enabled) { g_services.dispSwitchEnabled = enabled; }
int GetResolutionPending() { return g_services.resolutionPending; }
void SetResolutionPending(int pending) { g_services.resolutionPending = pending; }

int IsDispInEditMode(int dispId) {
    switch (GetScreenModeEx(dispId)) {
    case SCREEN_MODE_PTZ:
    case SCREEN_MODE_OSD_EDIT:
    case SCREEN_MODE_MASK_EDIT:
    case SCREEN_MODE_TAMPER_EDIT:
    case SCREEN_MODE_MOTION_EDIT:
    case SCREEN_MODE_PLAYBACK:
    case SCREEN_MODE_ZOOM: return 1;
    default: return 0;
    }
}

int GetPlaybackZoomTile() { return g_services.playbackZoomTile; }
void SetPlaybackZoomTile(int tile) { g_services.playbackZoomTile = tile; }

int IsPlaybackPanelShown() { return g_services.playbackPanelShown; }
void SetPlaybackPanelShown(int shown) { g_services.playbackPanelShown = shown; }
int IsPlaybackZoomed() { return g_services.playbackZoomed; }
void SetPlaybackZoomed(int zoomed) { g_services.playbackZoomed = zoomed; }
void StopPlayback(HWND) {}
int GetBackupBusyFlag() { return g_services.backupBusy; }
void SetBackupBusyFlag(int busy) { g_services.backupBusy = busy; }

int GetFormatState() { return g_services.formatState; }
void SetFormatState(int state) { g_services.formatState = state; }

int GetAreaSetupSavedChannel() { return g_services.areaSavedChannel; }
int GetAreaSetupSavedView() { return g_services.areaSavedView; }
void SetAreaSetupSaved(int view, int channel) {
    g_services.areaSavedView = view;
    g_services.areaSavedChannel = channel;
}

int GetUpgradeBusyFlag() { return g_services.upgradeBusy; }
void SetUpgradeBusyFlag(int busy) { g_services.upgradeBusy = busy; }

void ResetAppServices() {
    g_services.msgBox = HWND_INVALID;
    for (auto& idle : g_services.playbackBoxIdle) idle = 1;
    g_services.dispSwitchEnabled = 1;
    g_services.resolutionPending = 0;
    g_services.playbackZoomTile = 0;
    g_services.playbackPanelShown = 0;
    g_services.playbackZoomed = 0;
    g_services.backupBusy = 0;
    g_services.formatState = FORMAT_STATE_IDLE;
    g_services.areaSavedView = 0;
    g_services.areaSavedChannel = 0;
    g_services.upgradeBusy = 0;
}
