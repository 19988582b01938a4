// Every screen a user opens from the main, settings and maintenance menus
// and from the screens those open, each opened as its caller opens it (over
// the row, channel or user the caller hands over). The whole-screen tables
// of this folder (every button answers, Tab walks every form) run over this
// one list, so a new screen is covered by adding its row here.
#pragma once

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
#include "gui_engine.h"
#include "gui_state.h"
#include "hdd_set_dialog.h"
#include "help_dialog.h"
#include "ip_channel_dialog.h"
#include "ipc_search_dialog.h"
#include "log_result_dialog.h"
#include "log_search_dialog.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "manual_record_dialog.h"
#include "name_entry_dialog.h"
#include "net_hdd_dialog.h"
#include "net_set_dialog.h"
#include "password_edit_dialog.h"
#include "picture_set_sheet.h"
#include "preview_set_dialog.h"
#include "ptz_set_dialog.h"
#include "record_search_dialog.h"
#include "record_set_sheet.h"
#include "right_set_dialog.h"
#include "rs232_set_dialog.h"
#include "screen_harness.h"
#include "screen_openers.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"
#include "shutdown_dialog.h"
#include "sys_update_dialog.h"
#include "system_info_dialog.h"
#include "system_menu.h"
#include "user_edit_dialog.h"
#include "user_set_dialog.h"
#include "user_table.h"

namespace menu_screens {

// A modal screen: opening it runs it until it ends.
struct MenuScreen {
    const char* name;  // a test name: letters and digits only
    int (*open)(HWND owner);
};

// The device browser in a mode; without a removable device it says so as
// it opens, and that box is answered.
inline int OpenDeviceBrowser(HWND owner, int mode) {
    SetDevFilesMode(mode);
    if (EngineGetBackupDeviceCount() == 0) AnswerBoxOfOpening(IDOK);
    return OpenDeviceFileDialog(owner);
}
inline int OpenConfigurationFiles(HWND owner) { return OpenDeviceBrowser(owner, DEV_FILES_CONFIG); }
inline int OpenBackupBrowser(HWND owner) { return OpenDeviceBrowser(owner, DEV_FILES_BACKUP); }

// The disk manager's "set" with the first listed disk chosen.
inline int OpenFirstDiskSettings(HWND owner) {
    if (ReloadDiskTable() <= 0) return -1;
    SetChosenDiskRow(0);
    const int result = OpenHddSetDialog(owner);
    ResetDiskManagerState();
    return result;
}

// The screens of one account open over the row the user list names: the
// administrator's, or a free row to add.
inline int OpenUserAdd(HWND owner) {
    SetEditUser(USER_EDIT_ADD, 1);
    return OpenUserEditDialog(owner);
}
inline int OpenAdministratorsEdit(HWND owner) {
    SetEditUser(USER_EDIT_EDIT, 0);
    return OpenUserEditDialog(owner);
}
inline int OpenAdministratorsRights(HWND owner) {
    SetEditUser(USER_EDIT_EDIT, 0);
    return OpenRightSetDialog(owner);
}
inline int OpenAdministratorsChannelRights(HWND owner) {
    SetEditUser(USER_EDIT_EDIT, 0);
    SetChanRightKind(0);
    return OpenChanRightDialog(owner);
}
inline int OpenOwnPassword(HWND owner) {
    SetEditUser(USER_EDIT_OWN_PASSWORD, 0);
    return OpenEditPasswordDialog(owner);
}

// The camera list's add and edit on the first IP channel.
inline int OpenIpChannelAdd(HWND owner) {
    SetIpcEditChannel(0, GetDeviceAbility()->analogChanCount + 1);
    return OpenIpChannelEditDialog(owner);
}
inline int OpenIpChannelEdit(HWND owner) {
    SetIpcEditChannel(1, GetDeviceAbility()->analogChanCount + 1);
    return OpenIpChannelEditDialog(owner);
}

// The picture settings over channel 1, as the camera list opens them on
// its first row.
inline int OpenPictureOfChannelOne(HWND owner) {
    SetIpcEditChannel(0, 1);
    return OpenPictureSetDialog(owner);
}

inline constexpr MenuScreen kMenuScreens[] = {
    {"MainMenu", OpenMainMenu},
    {"SettingsMenu", OpenSystemMenu},
    {"MaintenanceMenu", OpenMaintainMenu},
    {"Shutdown", OpenShutdownDialog},
    {"ManualRecord", OpenManualRecordDialog},
    {"RecordSearch", OpenRecordSearchDialog},
    {"RecordSearchResults", OpenSearchResultDialog},
    {"EventSearch", OpenEventSearchDialog},
    {"EventResults", OpenEventResultDialog},
    {"LogSearch", OpenLogSearchDialog},
    {"LogResults", OpenLogResultDialog},
    {"AlarmOutput", OpenAlarmOutputDialog},
    {"DiskManager", OpenDiskManagerDialog},
    {"DiskSettings", OpenFirstDiskSettings},
    {"BackupName", OpenNameEntryDialog},
    {"NetworkDisks", OpenNetHddDialog},
    {"Help", OpenHelpDialog},
    {"DisplaySettings", OpenDisplaySetDialog},
    {"PictureSettings", OpenPictureSetDialog},
    {"CameraList", OpenCameraSourceDialog},
    {"CameraSearch", OpenIpcSearchDialog},
    {"IpChannelAdd", OpenIpChannelAdd},
    {"IpChannelEdit", OpenIpChannelEdit},
    {"RecordSettings", OpenRecordSetDialog},
    {"NetworkSettings", OpenNetSetDialog},
    {"Ntp", OpenNtpDialog},
    {"HostAndPorts", OpenHostDialog},
    {"Ddns", OpenDdnsDialog},
    {"Pppoe", OpenPppoeDialog},
    {"AlarmSettings", OpenAlarmSourceDialog},
    {"AlarmHandling", OpenAlarmHandleDialog},
    {"AlarmInputs", OpenAlarmSettingsSheet},
    {"AlarmExceptions", OpenAlarmExceptionDialog},
    {"Atm", OpenAtmSetDialog},
    {"PtzSettings", OpenPtzSetDialog},
    {"SerialPort", OpenRs232SetDialog},
    {"LiveViewOutput", OpenPreviewSetDialog},
    {"ChannelSequence", OpenChannelSeqDialog},
    {"AnalogChannelGroup", OpenAnalogGroupDialog},
    {"ExceptionSettings", OpenExceptionSetDialog},
    {"UserAccounts", OpenUserSetDialog},
    {"UserAdd", OpenUserAdd},
    {"UserEdit", OpenAdministratorsEdit},
    {"ChannelRights", OpenAdministratorsChannelRights},
    {"UserRights", OpenAdministratorsRights},
    {"PasswordChange", OpenOwnPassword},
    {"Upgrade", screen_openers::OpenUpgrade},
    {"RestoreDefaults", OpenDefaultSetDialog},
    {"ConfigurationFiles", OpenConfigurationFiles},
    {"BackupBrowser", OpenBackupBrowser},
    {"SystemInformation", OpenSystemInfoDialog},
};

}  // namespace menu_screens
