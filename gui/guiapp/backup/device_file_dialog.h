// The removable-device file browser: every transfer between the recorder
// and a USB disk or disc. The screen that opens it sets the device-files
// mode first (shared_screen_state.h): configuration import and export
// (maintenance menu), log export (log results) or record backup (record
// results, playback clip); the browser's caption and buttons follow the
// mode. The device list and selection are backup_device.h's; the copy runs
// under the backup progress dialog.
//
// Rights are checked where the browser acts: import and export need
// USER_RIGHT_LOCAL_SETPARAM, start backup and format USER_RIGHT_LOCAL_BACKUP.
// Every transfer needs a selected, ready device (else the no-device hint
// alone).
#pragma once

#include <cstddef>

#include "common.h"

inline constexpr int IDC_BROWSER_DEVICE = 4195;
inline constexpr int IDC_BROWSER_PLAY = 4147;
// The buffers the selected file's path is read into, terminator included.
inline constexpr size_t IMPORT_PATH_SIZE = 1025;
inline constexpr size_t DEVICE_FILE_PATH_SIZE = 129;

struct DeviceFileState {
    char path[DEVICE_FILE_PATH_SIZE];  // the device file chosen for playback
    int kind;                          // the device-files mode the browser opened with
};
DeviceFileState* GetDeviceFileState();

// Runs the browser modally over owner; 0.
int OpenDeviceFileDialog(HWND owner);
LRESULT DeviceFileDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
