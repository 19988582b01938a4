// The soak's screen tour: now and then, while no screen is open over the
// live view, the driver opens one of the screens a user reaches through the
// main, settings and maintenance menus, as the menu's button does (after
// the live view's login), or sends the live view one of its popup menu's
// commands, and the random input that follows goes to what opened.
// Random clicks alone seldom get that deep: a menu's screens open two or
// three clicks down, and Escape or a stray click closes them again first.
//
// The live view's window procedure is wrapped (once per start of the
// interface) so that the opener runs on the GUI thread, inside the live
// view's message loop, as the popup menu's "main menu" command runs there.
#include <atomic>
#include <climits>
#include <iterator>

#include "alarm_exception_dialog.h"
#include "alarm_handle_sheet.h"
#include "alarm_output_dialog.h"
#include "alarm_settings_sheet.h"
#include "alarm_source_dialog.h"
#include "analog_group_dialog.h"
#include "atm_set_dialog.h"
#include "camera_source_dialog.h"
#include "channel_seq_dialog.h"
#include "default_set_dialog.h"
#include "device_file_dialog.h"
#include "disk_manager.h"
#include "display_set_sheet.h"
#include "event_result_dialog.h"
#include "event_search_dialog.h"
#include "exception_set_dialog.h"
#include "hdd_set_dialog.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "help_dialog.h"
#include "ip_channel_dialog.h"
#include "ipc_search_dialog.h"
#include "lang_select_dialog.h"
#include "log_result_dialog.h"
#include "log_search_dialog.h"
#include "login_dialog.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "manual_record_dialog.h"
#include "name_entry_dialog.h"
#include "net_hdd_dialog.h"
#include "net_set_dialog.h"
#include "output_state.h"
#include "password_edit_dialog.h"
#include "picture_set_sheet.h"
#include "playback_state.h"
#include "preview_set_dialog.h"
#include "ptz_set_dialog.h"
#include "record_search_dialog.h"
#include "record_set_sheet.h"
#include "right_set_dialog.h"
#include "rs232_set_dialog.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"
#include "shutdown_dialog.h"
#include "soak.h"
#include "start_guide.h"
#include "sys_update_dialog.h"
#include "system_info_dialog.h"
#include "system_menu.h"
#include "user_edit_dialog.h"
#include "user_rights.h"
#include "user_set_dialog.h"
#include "video_adjust_panel.h"
#include "window.h"

namespace {

// The soak's own message to the live view: wParam the tour's screen.
constexpr int MSG_SOAK_OPEN_SCREEN = MSG_USER + 0x3F0;

// The maintenance menu's "configuration" button.
int OpenConfigurationFiles(HWND owner) {
    SetDevFilesMode(DEV_FILES_CONFIG);
    return OpenDeviceFileDialog(owner);
}

// The result lists as their search buttons open them, after a search over
// every channel and type that found the engine's files and log entries: the
// clicks seldom fill a search screen's fields well enough to find anything.
int OpenFoundRecordFiles(HWND owner) {
    PlaybackRequest request{};
    for (int32_t& channel : request.channels) channel = 1;
    request.recordType = PLAYBACK_FILTER_ALL;
    request.fileStatus = PLAYBACK_FILTER_ALL;
    request.end = INT32_MAX;
    const int files = RunPlaybackRequest(&request, GetCurDispDev(), nullptr);
    if (files <= 0) return -1;
    SetPlayFileCount(files);
    return OpenSearchResultDialog(owner);
}

int OpenFoundLogEntries(HWND owner) {
    LogSearchResult* result = GetLogSearchResult();
    EngineFindRecordFiles(0, 0, 0, INT32_MAX, result);
    return result->count > 0 ? OpenLogResultDialog(owner) : -1;
}

struct TourScreen {
    const char* name;
    int (*open)(HWND owner);
    int command = 0;  // else a command of the live view's popup menu, sent as the menu sends it
};

// The live view's popup commands, the menus themselves and the screens
// their buttons open, every screen family among them, and the screens those
// open that clicks seldom reach; the rest is left to the clicks.
constexpr TourScreen kScreens[] = {
    {"instant playback", nullptr, 4355},
    {"PTZ control", nullptr, 4356},
    {"zoom", nullptr, 4357},
    {"sequence", nullptr, 4359},
    {"start-up wizard", OpenStartGuideDialog},
    {"language page", OpenLangSelectDialog},
    {"image adjust", OpenVideoAdjustDialog},
    {"main menu", OpenMainMenu},
    {"settings menu", OpenSystemMenu},
    {"maintenance menu", OpenMaintainMenu},
    {"login", OpenLoginDialog},
    {"shutdown", OpenShutdownDialog},
    {"manual record", OpenManualRecordDialog},
    {"record search", OpenRecordSearchDialog},
    {"record search results", OpenSearchResultDialog},
    {"found record files", OpenFoundRecordFiles},
    {"event search", OpenEventSearchDialog},
    {"event results", OpenEventResultDialog},
    {"found log entries", OpenFoundLogEntries},
    {"alarm output", OpenAlarmOutputDialog},
    {"disk manager", OpenDiskManagerDialog},
    {"disk settings", OpenHddSetDialog},
    {"backup name", OpenNameEntryDialog},
    {"network disks", OpenNetHddDialog},
    {"help", OpenHelpDialog},
    {"display settings", OpenDisplaySetDialog},
    {"picture settings", OpenPictureSetDialog},
    {"camera list", OpenCameraSourceDialog},
    {"network camera search", OpenIpcSearchDialog},
    {"IP channel", OpenIpChannelEditDialog},
    {"record settings", OpenRecordSetDialog},
    {"network settings", OpenNetSetDialog},
    {"NTP", OpenNtpDialog},
    {"host and ports", OpenHostDialog},
    {"DDNS", OpenDdnsDialog},
    {"PPPoE", OpenPppoeDialog},
    {"alarm settings", OpenAlarmSourceDialog},
    {"alarm handling", OpenAlarmHandleDialog},
    {"alarm inputs", OpenAlarmSettingsSheet},
    {"alarm exceptions", OpenAlarmExceptionDialog},
    {"ATM", OpenAtmSetDialog},
    {"PTZ settings", OpenPtzSetDialog},
    {"serial port", OpenRs232SetDialog},
    {"live-view output", OpenPreviewSetDialog},
    {"channel sequence", OpenChannelSeqDialog},
    {"analog channel group", OpenAnalogGroupDialog},
    {"exception settings", OpenExceptionSetDialog},
    {"user accounts", OpenUserSetDialog},
    {"user edit", OpenUserEditDialog},
    {"channel rights", OpenChanRightDialog},
    {"user rights", OpenRightSetDialog},
    {"password change", OpenEditPasswordDialog},
    {"upgrade", OpenSysUpdateDialog},
    {"log search", OpenLogSearchDialog},
    {"restore defaults", OpenDefaultSetDialog},
    {"configuration files", OpenConfigurationFiles},
    {"system information", OpenSystemInfoDialog},
};

std::atomic<WNDPROC> g_liveViewProc{nullptr};

LRESULT TourLiveViewProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_SOAK_OPEN_SCREEN) {
        if (wParam < std::size(kScreens) && kScreens[wParam].open && RequireLogin(hwnd))
            kScreens[wParam].open(hwnd);
        return 0;
    }
    return g_liveViewProc.load()(hwnd, message, wParam, lParam);
}

}  // namespace

size_t SoakTourScreens() { return std::size(kScreens); }

const char* SoakTourScreenName(size_t index) {
    return index < std::size(kScreens) ? kScreens[index].name : "";
}

bool SoakOpenTourScreen(size_t index) {
    const HWND live = GetPreviewWindow();
    // A modal screen over the live view disables it, as its owner.
    if (index >= std::size(kScreens) || !live || live == HWND_INVALID || !IsWindowEnabled(live))
        return false;
    if (kScreens[index].command != 0)
        return PostMessage(live, MSG_COMMAND, static_cast<WPARAM>(kScreens[index].command), 0) == 0;
    // Every start of the interface makes a new live-view window.
    const WNDPROC proc = GetWindowCallbackProc(live);
    if (!proc) return false;
    if (proc != TourLiveViewProc) {
        g_liveViewProc.store(proc);
        SetWindowCallbackProc(live, TourLiveViewProc);
    }
    return PostMessage(live, MSG_SOAK_OPEN_SCREEN, static_cast<WPARAM>(index), 0) == 0;
}
