// The tables the application installs in the window system, and the screens'
// functions it installs in the hints below them. The engine port
// takes the Engine<name> entry points, so the window system's calls go
// through g_engineOps (and its call log) like every screen's.
#include "gui_hooks.h"

#include "backup_progress_dialog.h"
#include "engine_port.h"
#include "format_dialog.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "hints.h"
#include "live_layout_state.h"
#include "live_restart.h"
#include "panel_open_dialog.h"
#include "picture_set_state.h"
#include "playback_bar_labels.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "screen_services.h"
#include "shutdown_notice.h"
#include "upgrade_watch.h"

namespace {

constexpr EnginePort kAppEnginePort = {
#define APP_ENGINE_PORT_SLOT(ret, name, params, args) &Engine##name,
    ENGINE_PORT_OPS(APP_ENGINE_PORT_SLOT)
#undef APP_ENGINE_PORT_SLOT
};

constexpr ScreenServices kAppScreenServices = {
    .AskShutdown = AskShutdown,
    .RunShutdown = RunShutdown,
    .ShowPermissionHint = ShowPermissionHint,
    .AskOutputSwitch = AskOutputSwitch,
    .ShowSwitchRefused = ShowSwitchRefused,
    .GetPanelOpenWindowEx = GetPanelOpenWindowEx,
    .ClosePanelOpenDialog = ClosePanelOpenDialog,
    .SetMsgBoxWindow = SetMsgBoxWindow,
    .GetMsgBoxWindow = GetMsgBoxWindow,
    .SetPlaybackBoxIdle = SetPlaybackBoxIdle,
    .GetPlaybackBoxIdleEx = GetPlaybackBoxIdleEx,
    .GetDispSwitchEnabled = GetDispSwitchEnabled,
    .GetResolutionPending = GetResolutionPending,
    .IsDispInEditMode = IsDispInEditMode,
    .GetPlaybackZoomTile = GetPlaybackZoomTile,
    .IsPlaybackPanelShown = IsPlaybackPanelShown,
    .IsPlaybackZoomed = IsPlaybackZoomed,
    .SetPlaybackZoomed = SetPlaybackZoomed,
    .StopPlayback = StopPlaybackFromDesktop,
    .GetBackupBusyFlag = GetBackupBusyFlag,
    .GetFormatState = GetFormatState,
    .GetAreaSetupSavedChannel = GetAreaSetupSavedChannel,
    .GetAreaSetupSavedView = GetAreaSetupSavedView,
    .GetUpgradeBusyFlag = GetUpgradeBusyFlag,
};

constexpr HintScreenOps kAppHintScreens = {
    .clearPlaybackBarHints = ClearPlaybackBarHints,
    .showShutdownNotice = ShowShutdownNotice,
};

}  // namespace

void InstallAppHooks() {
    InstallEnginePort(&kAppEnginePort);
    InstallScreenServices(&kAppScreenServices);
    InstallHintScreenOps(&kAppHintScreens);
}
