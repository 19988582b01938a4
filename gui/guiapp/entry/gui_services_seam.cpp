// Puts back every flag behind the application's answers to the window
// system (gui_services.h), each with the state of the family that keeps it,
// so that a test starts from the program's start.
#include "area_edit_state.h"
#include "backup_progress_dialog.h"
#include "format_dialog.h"
#include "gui_hooks.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "live_layout_state.h"
#include "live_restart.h"
#include "model_checks.h"
#include "picture_set_state.h"
#include "playback_bar_labels.h"
#include "playback_state.h"
#include "ptz_control.h"
#include "ptz_tables.h"
#include "record_search_state.h"
#include "shared_screen_state.h"
#include "shutdown_notice.h"
#include "upgrade_watch.h"


void ResetAppServices() {
    ResetSharedScreenState();
    ResetHintState();
    ResetPtzControl();
    ClearPtzChannelTables(0);
    ResetLiveLayoutState();
    ResetAreaEditState();
    ResetLiveRestartState();
    g_shutdownNoticeKind = -1;
    ResetPanelFlags();
    ResetPlaybackState();
    ResetBarLabels();
    ResetBackupProgressState();
    ResetRecordSearchState();
    SetFormatState(FORMAT_STATE_IDLE);
    ResetPictureSetState();
    SetUpgradeBusyFlag(0);
}
