// "The selected removable device" that the device file browser, the upgrade
// page and the format dialog share: the device chosen in the browser's
// combo box (possibly one partition of it) with its mount path, the engine's
// kind text and whether it is a disc; the browser's file list columns and
// clearing; which of the browser's buttons each browser mode shows. The
// values the opening screen hands over (mode, clip flag, source, free size,
// file-list dialog) are in shared_screen_state.h.
//
// The combo lists, in order, each partition the engine can read of each
// device, or the device itself when it has no partitions; entry n (from 0)
// is selected by FillBackupDevCombo and SelectBackupDev. A device counts as
// ready only when one is selected (devIndex 1 or more) and the engine says
// so (EngineCheckBackupDevice). A partition whose mount path does not fit
// rootPath is listed but cannot be selected: choosing it leaves devIndex 0.
//
// The engine's texts are read within their record fields and cut on whole
// characters; device and partition counts are taken up to
// BACKUP_DEVICE_MAX and BACKUP_PARTITION_MAX (a negative count is none).
//
// Listing a device's files is not part of this recorder: the file list stays
// empty, and the helpers that would fill, decorate or change it do nothing.
// A row of the file list, when there is one, holds the entry's name in
// column 0 and DEV_FILE_ROW_FOLDER in its data word for a folder.
//
// Typical browser code:
//
//     case IDC_BACKUP_DEV_COMBO:
//         if (code == CBN_SELCHANGE)
//             SelectBackupDev(hDlg, SendDlgItemMessage(hDlg, IDC_BACKUP_DEV_COMBO, CB_GETCURSEL, 0, 0), 1);
//     case IDC_BACKUP_IMPORT: {
//         if (CheckBackupDevReady(hDlg, id) != 0) break;   // the hint was shown
//         char path[1025] = {};
//         int r = GetSelectedDevFile(hDlg, path, sizeof path);
//         if (r == DEV_FILE_NONE_SELECTED) ...; else if (r == DEV_FILE_IS_FOLDER) ...; else if (r) break;
//
// GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common.h"
#include "control.h"

// ---- Controls of a device file list dialog -------------------------------------
inline constexpr int IDC_BACKUP_DEV_COMBO = 9217;
inline constexpr int IDC_BACKUP_FILE_LIST = 4155;
inline constexpr int IDC_BACKUP_FREE_SIZE = 9216;
inline constexpr int IDC_BACKUP_NEW = 4181;
inline constexpr int IDC_BACKUP_DELETE = 4144;
inline constexpr int IDC_BACKUP_EXPORT = 4174;
inline constexpr int IDC_BACKUP_IMPORT = 4175;
inline constexpr int IDC_BACKUP_FORMAT = 4154;
inline constexpr int IDC_BACKUP_START = 4153;
inline constexpr int IDC_UPGRADE_FILE = 4142;  // the upgrade page's file control

// ---- Results ----------------------------------------------------------------------
inline constexpr int BACKUP_DEV_NOT_READY = -31;
inline constexpr int DEV_FILE_NONE_SELECTED = -50;
inline constexpr int DEV_FILE_IS_FOLDER = -51;
inline constexpr int DEV_FILE_PATH_TOO_LONG = -52;  // the path does not fit the caller's buffer
inline constexpr int DEV_FILE_OUTSIDE_ROOT = -53;   // a name or folder that leaves the device

inline constexpr uint32_t DEV_FILE_ROW_FOLDER = 1;

inline constexpr int BACKUP_DEVICE_MAX = 16;
inline constexpr int BACKUP_PARTITION_MAX = 16;
inline constexpr size_t BACKUP_PATH_LEN = 128;

// ---- Selection state ---------------------------------------------------------------
struct BackupDevState {
    int isDisc;       // the selected device is a disc: "erase" for "format", no folders
    int inSubFolder;  // the list shows a folder below the device root
    int devIndex;     // the selected device, from 1; 0 none
    int partition;    // the selected partition, from 1; 0 for a device without partitions
    int devCount;     // the removable devices the engine reported
    char rootPath[BACKUP_PATH_LEN];    // mount path of the selected partition ("" without)
    char folderPath[BACKUP_PATH_LEN];  // full path of the folder the list shows, below rootPath
    char typeText[BACKUP_PATH_LEN];    // the engine's kind text of the device
};

// The state as it stands (read only; changed by the functions below).
const BackupDevState* GetBackupDevState();
// Clears the selection and texts and reads the device count again. 0.
int ResetBackupDevState();
int GetBackupDevIndex();
int GetBackupDevPartition();
int GetBackupDevIsDisc();
// The folder the list shows (nothing calls it yet).
const char* GetBackupFolderPath();
// 1 when the partition's information can be read and names a mount path.
int IsBackupPartitionMounted(int device, int partition);

// Rebuilds combo IDC_BACKUP_DEV_COMBO from the engine and selects entry n. 0.
int FillBackupDevCombo(HWND dialog, int n);
// FillBackupDevCombo under the busy cursor, then the (empty) file list and
// the mode's buttons. With no device at all, or with check non-zero and the
// device not ready: the no-device hint, an empty list, "0MB", and
// BACKUP_DEV_NOT_READY. 0 otherwise.
int SelectBackupDev(HWND dialog, int n, int check);
// 0 when a device is selected and ready; else the no-device hint and
// BACKUP_DEV_NOT_READY (the caller shows nothing more). id is the control
// that asked.
int CheckBackupDevReady(HWND dialog, int id);
// The no-device hint ("searchresult" / "nodeviceerrorhint"); BACKUP_DEV_NOT_READY.
int ShowNoDeviceError(HWND parent);
// A device browser (the browser of files, the upgrade's local page) that
// opens on no removable device at all tells the user so, over the window
// as it opens (shown first, so that the box stands over it): an empty
// device list is no list to choose from.
void SayWhenNoBackupDevice(HWND window);

// ---- File list ------------------------------------------------------------------------
// Adds the four columns ("searchresult": "filename" sorted by name,
// "filesize" right-aligned, "filetype", "modify") sized from the list's
// width. 0; -1 without the list.
int AddFileListColumns(HWND dialog, int listId, int listWidth);
// The name sort of column 0: strcmp of the two rows' names in the file list
// of GetFileListDialog (0 without it).
int CompareFileNames(ListViewItem* a, ListViewItem* b, ListViewSortInfo* info);
// Empties the list, then decorates and refreshes it. path and isRoot say
// which folder is listed. 0.
int ClearBackupFileList(HWND dialog, const char* path, int isRoot);
// Empties the list, shows "0MB" as the free size and forgets the free size. 0.
int ResetBackupListAndSize(HWND dialog);
// The full path of the selected file into pathOut (size bytes, terminator
// included): 0; DEV_FILE_NONE_SELECTED when no row is selected,
// DEV_FILE_IS_FOLDER for a folder, DEV_FILE_PATH_TOO_LONG when the path does
// not fit, DEV_FILE_OUTSIDE_ROOT for a name or folder that would leave the
// selected device ("..", "/", a folder not below rootPath). pathOut is ""
// on every refusal.
int GetSelectedDevFile(HWND dialog, char* pathOut, size_t size);
// Nothing to do while the list stays empty.
void DecorateFileList(HWND list);
// Shows the free size (GetBackupDevFreeSize, "MB") in IDC_BACKUP_FREE_SIZE. 0.
int RefreshFileListInfo(HWND dialog);
// The list's notification callback; the browser also calls it for scancode
// 147 while the list has the focus.
void HandleFileListKey(HWND list, int id, int code, DWORD_PTR addData);
int DeleteSelectedDevFile(HWND dialog);  // 0
// Called when a disc reports no free space, before it is read again. 0.
int RereadDiscFreeSize();

// ---- Buttons ----------------------------------------------------------------------------
// Shows or hides the browser's buttons for the device-files mode and the
// disc flag; in the backup mode the format button reads "erase" for a disc.
void ShowBackupDevButtons(HWND dialog);
