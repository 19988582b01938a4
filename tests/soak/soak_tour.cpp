// The soak's screen tour: now and then, while the live view is the active
// window, the driver opens one of the screens a user reaches through the
// main, settings and maintenance menus, as the menu's button does (after
// the live view's login), and the random input that follows goes to it.
// Random clicks alone seldom get that deep: a menu's screens open two or
// three clicks down, and Escape or a stray click closes them again first.
//
// The live view's window procedure is wrapped (once per start of the
// interface) so that the opener runs on the GUI thread, inside the live
// view's message loop, as the popup menu's "main menu" command runs there.
#include <atomic>
#include <iterator>

#include "alarm_exception_dialog.h"
#include "alarm_output_dialog.h"
#include "alarm_source_dialog.h"
#include "atm_set_dialog.h"
#include "camera_source_dialog.h"
#include "default_set_dialog.h"
#include "device_file_dialog.h"
#include "disk_manager.h"
#include "display_set_sheet.h"
#include "event_search_dialog.h"
#include "exception_set_dialog.h"
#include "help_dialog.h"
#include "ip_channel_dialog.h"
#include "ipc_search_dialog.h"
#include "log_search_dialog.h"
#include "login_dialog.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "manual_record_dialog.h"
#include "net_hdd_dialog.h"
#include "net_set_dialog.h"
#include "output_state.h"
#include "password_edit_dialog.h"
#include "picture_set_sheet.h"
#include "preview_set_dialog.h"
#include "ptz_set_dialog.h"
#include "record_search_dialog.h"
#include "record_set_sheet.h"
#include "right_set_dialog.h"
#include "rs232_set_dialog.h"
#include "shared_screen_state.h"
#include "shutdown_dialog.h"
#include "soak.h"
#include "sys_update_dialog.h"
#include "system_info_dialog.h"
#include "system_menu.h"
#include "user_rights.h"
#include "user_set_dialog.h"
#include "window.h"

namespace {

// The soak's own message to the live view: wParam the tour's screen.
constexpr int MSG_SOAK_OPEN_SCREEN = MSG_USER + 0x3F0;

// The maintenance menu's "configuration" button.
int OpenConfigurationFiles(HWND owner) {
    SetDevFilesMode(DEV_FILES_CONFIG);
    return OpenDeviceFileDialog(owner);
}

struct TourScreen {
    const char* name;
    int (*open)(HWND owner);
};

// The menus themselves and the screens their buttons open, every screen
// family among them; what those screens open in turn is left to the clicks.
constexpr TourScreen kScreens[] = {
    {"main menu", OpenMainMenu},
    {"settings menu", OpenSystemMenu},
    {"maintenance menu", OpenMaintainMenu},
    {"login", OpenLoginDialog},
    {"shutdown", OpenShutdownDialog},
    {"manual record", OpenManualRecordDialog},
    {"record search", OpenRecordSearchDialog},
    {"event search", OpenEventSearchDialog},
    {"alarm output", OpenAlarmOutputDialog},
    {"disk manager", OpenDiskManagerDialog},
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
    {"alarm exceptions", OpenAlarmExceptionDialog},
    {"ATM", OpenAtmSetDialog},
    {"PTZ settings", OpenPtzSetDialog},
    {"serial port", OpenRs232SetDialog},
    {"live-view output", OpenPreviewSetDialog},
    {"exception settings", OpenExceptionSetDialog},
    {"user accounts", OpenUserSetDialog},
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
        if (wParam < std::size(kScreens) && RequireLogin(hwnd)) kScreens[wParam].open(hwnd);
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
    if (index >= std::size(kScreens) || !live || live == HWND_INVALID || GetActiveWindow() != live)
        return false;
    // Every start of the interface makes a new live-view window.
    const WNDPROC proc = GetWindowCallbackProc(live);
    if (!proc) return false;
    if (proc != TourLiveViewProc) {
        g_liveViewProc.store(proc);
        SetWindowCallbackProc(live, TourLiveViewProc);
    }
    return PostMessage(live, MSG_SOAK_OPEN_SCREEN, static_cast<WPARAM>(index), 0) == 0;
}
