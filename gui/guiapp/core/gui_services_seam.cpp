// Seam: the application's answers to the window system until its screens
// land. The flags are kept here so that the desktop's checks can be driven,
// and the notices do nothing. The playback flags are the playback state's
// (playback/), the backup busy flag the backup progress dialog's
// (backup/backup_progress_dialog.cpp), the format state the format
// dialog's (storage/format_dialog.cpp), the area set-up's saved channel and
// view the picture settings' (camera/picture_set_state.cpp), the upgrade
// busy byte the upgrade pages' own (system/upgrade_watch.cpp); the questions, the
// message-box state and the output-switch permission are the shared screen
// helpers' (core/), the resolution-pending flag and the playback zoom tile
// the live view's (liveview/), the start-up notice's close the notice's
// (menus/).
#include "area_edit_state.h"
#include "backup_progress_dialog.h"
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
#include "screen_seams.h"
#include "shared_screen_state.h"
#include "shutdown_notice.h"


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
    ResetPlaybackState();
    ResetBarLabels();
    ResetBackupProgressState();
    ResetRecordSearchState();
    SetFormatState(FORMAT_STATE_IDLE);
    ResetPictureSetState();
    SetUpgradeBusyFlag(0);
}
