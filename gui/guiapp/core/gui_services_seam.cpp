// Seam: the application's answers to the window system until its screens
// land. The flags are kept here so that the desktop's checks can be driven,
// and the notices do nothing. The format state is the format dialog's
// (storage/format_dialog.cpp). The playback, backup and area-editor
// screens replace these with their own state (the upgrade busy byte is the
// upgrade pages' own, system/upgrade_watch.cpp); the questions, the
// message-box state and the output-switch permission are the shared screen
// helpers' (core/), the resolution-pending flag and the playback zoom tile
// the live view's (liveview/), the start-up notice's close the notice's
// (menus/).
#include <atomic>

#include "area_edit_state.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "live_layout_state.h"
#include "live_restart.h"
#include "model_checks.h"
#include "picture_set_state.h"
#include "ptz_control.h"
#include "ptz_tables.h"
#include "screen_seams.h"
#include "shared_screen_state.h"
#include "shutdown_notice.h"

namespace {

struct ServiceFlags {
    std::atomic<int> playbackPanelShown{0};
    std::atomic<int> playbackZoomed{0};
    std::atomic<int> backupBusy{0};
};

ServiceFlags g_services;

}  // namespace

int IsPlaybackPanelShown() { return g_services.playbackPanelShown; }
void SetPlaybackPanelShown(int shown) { g_services.playbackPanelShown = shown; }
int IsPlaybackZoomed() { return g_services.playbackZoomed; }
void SetPlaybackZoomed(int zoomed) { g_services.playbackZoomed = zoomed; }
void StopPlayback(HWND) {}
int GetBackupBusyFlag() { return g_services.backupBusy; }
void SetBackupBusyFlag(int busy) { g_services.backupBusy = busy; }



void ResetAppServices() {
    ResetSharedScreenState();
    ResetHintState();
    ResetScreenSeams();
    ResetPtzControl();
    ClearPtzChannelTables(0);
    ResetLiveLayoutState();
    ResetAreaEditState();
    ResetLiveRestartState();
    g_shutdownNoticeKind = -1;
    ResetPanelFlags();
    g_services.playbackPanelShown = 0;
    g_services.playbackZoomed = 0;
    g_services.backupBusy = 0;
    SetFormatState(FORMAT_STATE_IDLE);
    ResetPictureSetState();
    SetUpgradeBusyFlag(0);
}
