// The removable-device file browser (see device_file_dialog.h).
#include "device_file_dialog.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "backup_device.h"
#include "backup_progress_dialog.h"
#include "busy_cursor.h"
#include "config.h"
#include "control.h"
#include "format_dialog.h"
#include "gdi.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "playback_bar.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"
#include "shutdown_notice.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Runs a modal browser over a removable device, whose buttons depend on the mode it was opened in:
// configuration import and export, log export, or backup with playback, deletion and formatting.
// OpenDeviceFileDialog stores the mode in g_deviceFile before the window exists, InitDialog builds
// the controls from it, and OnCommand sends each button to its action. The actions check the
// device first and share the device state behind GetBackupDevState; those that change the device
// refresh the list afterwards. Close ends the engine's backup session and closes its devices
// before the dialog ends.
constexpr char kSection[] = "searchresult";

namespace {

constexpr uint32_t kComboStyle = 0x4800000B;
constexpr uint32_t kListStyle = 0x484C0000;
constexpr uint32_t kHiddenButton = 0x40020000;
constexpr uint32_t kFreeSizeStyle = 0x48000000;
constexpr int kEditLen = 0;  // layout constant cv_edit_len
constexpr int kFileListKey = 147;

// Import and Export pass the row counts of these two tables as plain numbers, 7 and 3, so a new
// row needs its count raised there too.
const TypeTextRow kImportErrors[] = {{"importerror", 1},   {"nofile", 2},       {"nodevice", 3},
                                     {"errornomemory", 4}, {"errormistype", 5}, {"errormislang", 6},
                                     {"errordataerr", 7}};
const TypeTextRow kExportErrors[] = {{"exporterror", 1}, {"nospace", 2}, {"nodevice", 3}};

// The path outlives Play because StartLocalFileOnce reads the file name from here rather than from
// its context.
DeviceFileState g_deviceFile{};

int ClientBottom(HWND dialog) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    return rc.bottom;
}

// A bottom-row button of (section, key), moved right by shift; a caption
// wider than the button (a translation) widens it on both sides, into the
// gaps of the row.
void CreateBottomButton(HWND dialog, const char* section, const char* key, int id, uint32_t style, int shift = 0) {
    const CtrlInfo* r = FindMainRecord(section, key);
    if (!r) return;
    // Half of the extra width goes to each side: an overflow of 12 starts the button 6 further
    // left and makes it 12 wider.
    const int grow = GetCtrlTextOverflow(r, BUTTON_CAPTION_PADDING);
    CreateWindowEx("button", r->caption ? r->caption : "", style, 0, id, r->x + shift - grow / 2,
                   ClientBottom(dialog) - r->h + 1, r->w + grow, r->h - 2, dialog, 0);
}

void CreateDeviceChooser(HWND dialog) {
    const CtrlInfo* r = FindMainRecord(kSection, "device");
    if (!r) return;
    const char* caption = r->caption ? r->caption : "";
    const int w = std::max(r->w - 2, MeasureTextWidth(caption, 4));
    CreateWindowEx("button", caption, LAYOUT_BUTTON_STYLE, 0, IDC_BROWSER_DEVICE, r->x, r->y, w, r->h - 2, dialog, 0);
    const int overflow = GetCtrlTextOverflow(r, 4);
    // The combo box starts further right by the caption's overflow and is narrower by the same
    // amount, so its right edge stays put whatever the translation. With an edit length of 200 and
    // an overflow of 30 it is 150 - 30 = 120 wide.
    CreateWindowEx("combobox", "", kComboStyle, 0, IDC_BACKUP_DEV_COMBO, r->x + r->w + overflow + 20, r->y,
                   GetGlobalDefine(kEditLen) * 3 / 4 - overflow, r->h, dialog, 0);
    // The combo box has to exist by now, since it is filled through the dialog.
    FillBackupDevCombo(dialog, 0);
}

void CreateFileList(HWND dialog) {
    const CtrlInfo* hint = FindMainRecord("manualrecord", "hint");
    if (!hint) return;
    Rect rc{};
    GetClientRect(dialog, &rc);
    // The list fills the space between the top hint and a bottom band of the same height, which
    // Paint fills and the buttons stand in. With a hint at y 30, 30 high, in a client area 600
    // high, the list starts at 64 and is 506 high, ending at 570.
    const int y = hint->y + hint->h + 4;
    HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_BACKUP_FILE_LIST, 0, y, rc.right,
                               rc.bottom - hint->h - y, dialog, 0);
    if (!list || list == HWND_INVALID) return;
    SetNotificationCallback(list, HandleFileListKey);
    AddFileListColumns(dialog, IDC_BACKUP_FILE_LIST, rc.right);
    const BackupDevState* s = GetBackupDevState();
    // Rows are decorated only when a device was found and its root path is known; otherwise the
    // list keeps just its columns.
    if (s->devCount != 0 && s->rootPath[0] != '\0') DecorateFileList(list);
}

void CreateFreeSize(HWND dialog) {
    const CtrlInfo* r = FindMainRecord("configuration", "leftsize");
    if (r) {
        // Paint draws the label as plain text at r->x, so the value starts after the wider of the
        // record's width and the measured caption, and a long translation is not covered.
        const int label = std::max(static_cast<int>(r->w), MeasureTextWidth(r->caption, 4));
        CreateWindowEx("static", "", kFreeSizeStyle, 0, IDC_BACKUP_FREE_SIZE, r->x + label, r->y, r->w, r->h, dialog,
                       0);
    }
    RefreshFileListInfo(dialog);
}

const char* FolderSection(int mode) {
    return mode == DEV_FILES_CONFIG ? "configuration" : mode == DEV_FILES_LOG_EXPORT ? "loghandle" : kSection;
}

void CreateModeButtons(HWND dialog, int mode) {
    if (mode == DEV_FILES_CONFIG || mode == DEV_FILES_LOG_EXPORT) {
        CreateBottomButton(dialog, FolderSection(mode), "new", IDC_BACKUP_NEW, kHiddenButton);
        CreateBottomButton(dialog, FolderSection(mode), "delete", IDC_BACKUP_DELETE, kHiddenButton);
        if (mode == DEV_FILES_CONFIG)
            CreateBottomButton(dialog, "configuration", "import", IDC_BACKUP_IMPORT, kHiddenButton);
        CreateBottomButton(dialog, "configuration", "export", IDC_BACKUP_EXPORT, kHiddenButton);
    } else if (mode == DEV_FILES_BACKUP) {
        const bool clip = GetBackupFromClip() == 1;
        const CtrlInfo* play = FindMainRecord(kSection, "play");
        // A clip's backup gets no play button, so "new" and "delete" move right by its width plus
        // 2 to close the gap.
        const int shift = clip && play ? play->w + 2 : 0;
        CreateBottomButton(dialog, kSection, "new", IDC_BACKUP_NEW, LAYOUT_BUTTON_STYLE, shift);
        CreateBottomButton(dialog, kSection, "delete", IDC_BACKUP_DELETE, LAYOUT_BUTTON_STYLE, shift);
        if (!clip) CreateBottomButton(dialog, kSection, "play", IDC_BROWSER_PLAY, LAYOUT_BUTTON_STYLE);
        CreateBottomButton(dialog, kSection, "format", IDC_BACKUP_FORMAT, kHiddenButton);
        CreateBottomButton(dialog, kSection, "startbackup", IDC_BACKUP_START, kHiddenButton);
    }
    CreateBottomButton(dialog, "commons", "cancel", IDCANCEL, LAYOUT_BUTTON_STYLE);
    if (HWND cancel = GetDlgItem(dialog, IDCANCEL); cancel && cancel != HWND_INVALID) SetFocusChild(cancel);
    // Runs last, once all buttons of the mode exist.
    ShowBackupDevButtons(dialog);
}

// The device state is reset before the controls are built, because CreateFileList reads the device
// count and root path from it. Only the path of g_deviceFile is cleared: the kind was set by
// OpenDeviceFileDialog and still chooses the buttons below.
void InitDialog(HWND dialog) {
    SetFileListDialog(dialog);
    ResetBackupDevState();
    std::memset(g_deviceFile.path, 0, sizeof g_deviceFile.path);
    CreateDeviceChooser(dialog);
    CreateFileList(dialog);
    CreateFreeSize(dialog);
    CreateModeButtons(dialog, g_deviceFile.kind);
    SayWhenNoBackupDevice(dialog);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    if (const CtrlInfo* r = FindMainRecord("configuration", "leftsize"); r && r->caption)
        TextOutLen(hdc, r->x, r->y, r->caption, -1);
    FillBottomBand(dialog, hdc, FindMainRecord("manualrecord", "hint") ? FindMainRecord("manualrecord", "hint")->h : 0);
    EndPaint(dialog, hdc);
}

void NormalCursor() { SetCursorEx(GetSystemCursor(NORMAL_CURSOR), FALSE); }

// The selected file into path; 0, or the hint of a missing choice shown
// and non-zero.
int SelectedFile(HWND dialog, char* path, size_t size) {
    // A code other than these two would be returned without a hint; callers stop on anything but
    // 0.
    const int r = GetSelectedDevFile(dialog, path, size);
    if (r == DEV_FILE_NONE_SELECTED) ShowHint(dialog, "alarmset", "itemselect");
    else if (r == DEV_FILE_IS_FOLDER) ShowHint(dialog, "sysupdate", "opfolder");
    return r;
}

void ShowTypeText(HWND dialog, const TypeTextRow* table, int count, int code) {
    char text[SHARED_TEXT_LEN] = "";
    LookupTypeText("configuration", table, count, code, text, sizeof text);
    ShowHintText(dialog, text);
}

void Import(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return;
    if (CheckBackupDevReady(dialog, IDC_BACKUP_IMPORT) != 0) return;
    char path[IMPORT_PATH_SIZE] = {};
    if (SelectedFile(dialog, path, sizeof path) != 0) return;
    // Anything but a clear yes (a question over playback answers -1) keeps
    // the configuration: an import restarts the recorder.
    if (AskHint(dialog, "configuration", "importok") != IDYES) return;
    const int r = EngineImportConfig(GetCurLoginId(), path);
    if (r != 0) {
        ShowTypeText(dialog, kImportErrors, 7, r);
        return;
    }
    // The flag stays raised, unlike after a backup or a format, because a successful import leads
    // straight to the shutdown notice.
    SetPowerKeyDownFlag(1);
    ShowShutdownNotice(dialog, 1);
}

void Export(HWND dialog) {
    LogSearchResult* log = GetLogSearchResult();
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return;
    if (CheckBackupDevReady(dialog, IDC_BACKUP_EXPORT) != 0) return;
    // Declared after the checks, so their hints appear without it; it lasts until the function
    // returns, early error returns included.
    BusyCursor busy;
    const BackupDevState* s = GetBackupDevState();
    if (g_deviceFile.kind == DEV_FILES_CONFIG) {
        const int r = EngineExportConfig(GetCurLoginId(), s->rootPath, s->folderPath);
        if (r != 0) {
            ShowTypeText(dialog, kExportErrors, 3, r);
            return;
        }
    } else if (g_deviceFile.kind == DEV_FILES_LOG_EXPORT) {
        if (EngineExportLog(s->devIndex, s->partition, s->folderPath, log) != 0) {
            ShowHint(dialog, "searchlog", "log_backup_err");
            return;
        }
    }
    if (g_deviceFile.kind == DEV_FILES_CONFIG || g_deviceFile.kind == DEV_FILES_LOG_EXPORT)
        ShowHint(dialog, "configuration", "exportsuccess");
    // The last argument is 1 at the device's root and 0 inside a subfolder, the same pairing as in
    // StartBackup.
    ClearBackupFileList(dialog, s->folderPath, s->inSubFolder ? 0 : 1);
}

// Whether the device lacks room for `needKb` kilobytes (its free size is
// in megabytes; a free size too large to scale always has room).
bool TooLittleRoom(int64_t freeMb, int64_t needKb) {
    // The multiplication below would overflow above this limit. Equal sizes count as enough room:
    // 2 MB free is 2048 KB, which holds 2048 but not 2049.
    if (freeMb > INT64_MAX / 1024) return false;
    return freeMb * 1024 < needKb;
}

void StartBackup(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_BACKUP, 0) != 0) return;
    if (CheckBackupDevReady(dialog, IDC_BACKUP_START) != 0) return;
    // The chosen position is kept because the combo box is refilled after a disc was written, and
    // the same entry should be selected again.
    const int n = static_cast<int>(SendDlgItemMessage(dialog, IDC_BACKUP_DEV_COMBO, CB_GETCURSEL, 0, 0));
    const uint64_t extra = EngineGetBackupExtraSize() / 1024;
    // The extra size is divided by 1024 to match the kilobytes of the search result, so 10240 adds
    // 10. Capping it at half the signed range keeps the cast from turning negative and leaves
    // headroom for the sum.
    const int64_t needKb = GetSearchResultBackupSize() + static_cast<int64_t>(std::min<uint64_t>(extra, INT64_MAX / 2));
    int64_t freeMb = GetBackupDevFreeSize();
    // A disc that reports 0 is read once more before it is judged, as 0 would fail any backup that
    // needs room.
    if (freeMb == 0 && GetBackupDevIsDisc()) {
        RereadDiscFreeSize();
        freeMb = GetBackupDevFreeSize();
    }
    if (TooLittleRoom(freeMb, needKb)) {
        ShowHint(dialog, "formating", "nospace");
        return;
    }
    // Output switching and the power key are held for as long as the modal progress dialog is
    // open. Both must be given back after it, on whatever end state it closed, so no return may be
    // added in between.
    EnableDispSwitch(0);
    SetPowerKeyDownFlag(1);
    OpenBackupProgressDialog(dialog);
    EnableDispSwitch(1);
    SetPowerKeyDownFlag(0);
    BusyCursor busy;
    const BackupDevState* s = GetBackupDevState();
    if (GetBackupDevIsDisc()) {
        EngineRescanBackupDevice(s->devIndex, s->partition);
        FillBackupDevCombo(dialog, n);
    }
    // The list is refreshed even after a failed or cancelled backup, since some files may have
    // been written by then.
    if (s->inSubFolder) ClearBackupFileList(dialog, s->folderPath, 0);
    else ClearBackupFileList(dialog, s->rootPath, 1);
}

void Format(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_BACKUP, 0) != 0) return;
    if (CheckBackupDevReady(dialog, IDC_BACKUP_FORMAT) != 0) return;
    const int n = static_cast<int>(SendDlgItemMessage(dialog, IDC_BACKUP_DEV_COMBO, CB_GETCURSEL, 0, 0));
    SetFormatTarget(2);
    // Copied to locals so that the release before the format and the rescan after it name the same
    // device, whatever the combo refill in between does to the selection.
    const int device = GetBackupDevIndex(), partition = GetBackupDevPartition();
    EngineReleaseBackupDevice(device, partition);
    EnableDispSwitch(0);
    SetPowerKeyDownFlag(1);
    OpenFormatDialog(dialog);
    SetPowerKeyDownFlag(0);
    EnableDispSwitch(1);
    BusyCursor busy;
    FillBackupDevCombo(dialog, n);
    EngineRescanBackupDevice(device, partition);
    // Goes back to the root even from a subfolder, because a format removes the folder that was
    // shown.
    ClearBackupFileList(dialog, GetBackupDevState()->rootPath, 1);
}

struct LocalFileStart {
    int output;
    int handle;
};

// Has the callback shape StartFileWithIpRetry expects, so the start can be repeated with the same
// output; the engine's code is returned unchanged for the retry to judge.
int StartLocalFileOnce(void* context) {
    auto* start = static_cast<LocalFileStart*>(context);
    return EnginePlaybackStartLocalFile(g_deviceFile.path, start->output, &start->handle);
}

// The local file's start with the IP-channel retry: 0, or the error shown.
int StartLocalFile(HWND dialog, int output) {
    // The output is initialised and the channel count set to 1 before the first attempt; a retry
    // repeats only the start itself.
    EnginePlaybackInit(output);
    SetSelectedPlaybackChannelCount(1);
    LocalFileStart start{output, 0};
    return StartFileWithIpRetry(dialog, StartLocalFileOnce, &start);
}

// Accepts null, HWND_INVALID and handles of windows already destroyed, so callers can pass any
// screen without knowing whether it is open.
void HideIfOpen(HWND hwnd) {
    if (hwnd && hwnd != HWND_INVALID && IsWindow(hwnd)) ShowWindow(hwnd, SW_HIDE);
}

// The browser and the screens under it make way for the playback bar.
void HandOverToPlayback(HWND dialog) {
    // Each case records the browser and the result window beneath it as the playback's origin. The
    // windows are only hidden, not ended, so those handles stay usable.
    switch (GetDevFilesSource()) {
    case DEV_FILES_FROM_EVENT_RESULTS:
        SetPlaybackOrigin(PLAYBACK_FROM_DEVICE_FILE, dialog, GetEventResultWindow());
        HideIfOpen(dialog);
        break;
    case DEV_FILES_FROM_BACKUP_LIST:
        SetPlaybackOrigin(PLAYBACK_FROM_DEVICE_FILE, dialog, GetBackupListWindow());
        HideIfOpen(dialog);
        HideIfOpen(GetBackupListWindow());
        break;
    default:
        SetPlaybackOrigin(PLAYBACK_FROM_DEVICE_FILE, dialog, GetSearchResultWindow());
        HideIfOpen(dialog);
        HideIfOpen(GetSearchResultWindow());
        HideIfOpen(GetRecordSearchWindow());
        break;
    }
    // Covers both the event results and the backup list, which is why the event case above hides
    // nothing but the browser.
    if (GetDevFilesSource() != DEV_FILES_FROM_RECORD_RESULTS) {
        HideIfOpen(GetEventResultWindow());
        HideIfOpen(GetEventSearchWindow());
    }
    HideIfOpen(GetMainMenuWindow());
    if (HWND live = GetPreviewWindow(); live && live != HWND_INVALID) EnableWindow(live, TRUE);
    CreatePlaybackBar(dialog);
}

void Play(HWND dialog) {
    const int output = GetCurDispDev();
    // An output has at most one playback bar; while it exists, the button does nothing.
    if (GetPlaybackBarWindowEx(output) != HWND_INVALID) return;
    if (CheckBackupDevReady(dialog, IDC_BROWSER_PLAY) != 0) return;
    // Cleared first, so that a failed selection does not leave the file of an earlier playback in
    // the shared state.
    std::memset(g_deviceFile.path, 0, sizeof g_deviceFile.path);
    if (SelectedFile(dialog, g_deviceFile.path, sizeof g_deviceFile.path) != 0) return;
    // On failure the browser stays open and no window has been hidden yet.
    if (StartLocalFile(dialog, output) != 0) return;
    HandOverToPlayback(dialog);
}

// Output switching and the power key wait while a device is changed. A
// missing device or file is named first, as the other buttons name it.
void DeleteFile(HWND dialog) {
    if (CheckBackupDevReady(dialog, IDC_BACKUP_DELETE) != 0) return;
    char path[IMPORT_PATH_SIZE] = {};
    if (SelectedFile(dialog, path, sizeof path) != 0) return;
    EnableDispSwitch(0);
    SetPowerKeyDownFlag(1);
    // Finds the selection itself from the dialog; the path read above serves only to turn away a
    // missing choice or a folder.
    DeleteSelectedDevFile(dialog);
    EnableDispSwitch(1);
    SetPowerKeyDownFlag(0);
}

void OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_BROWSER_DEVICE: SelectBackupDev(dialog, 0, 0); break;
    case IDC_BACKUP_DEV_COMBO:
        // Other notifications of the combo box are ignored, so the device is not selected anew
        // until the choice changes.
        if (code == CBN_SELCHANGE)
            SelectBackupDev(dialog, static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)), 1);
        break;
    case IDC_BACKUP_NEW: ShowNoDeviceError(dialog); break;
    case IDC_BACKUP_DELETE: DeleteFile(dialog); break;
    case IDC_BACKUP_IMPORT: Import(dialog); break;
    case IDC_BACKUP_EXPORT: Export(dialog); break;
    case IDC_BACKUP_START: StartBackup(dialog); break;
    case IDC_BACKUP_FORMAT: Format(dialog); break;
    case IDC_BROWSER_PLAY: Play(dialog); break;
    default: break;
    }
}

void Close(HWND dialog) {
    EngineEndBackupSession(GetCurDispDev());
    // A playback clip's backup goes back to the playback it came from.
    if (GetHosting(dialog) == GetPreviewWindow()) SetScreenMode(SCREEN_MODE_PLAYBACK);
    EngineCloseBackupDevices();
    EndDialog(dialog, 0);
}

void BrowserCaption(int mode, char* out, size_t size) {
    // An unknown mode or a missing layout record therefore gives an empty caption instead of an
    // unset buffer.
    out[0] = '\0';
    const CtrlInfo* r = nullptr;
    switch (mode) {
    case DEV_FILES_CONFIG: CopyWindowCaption("configuration", out, size); return;
    case DEV_FILES_LOG_EXPORT: r = FindMainRecord("searchlog", "loghandle_title"); break;
    case DEV_FILES_BACKUP: r = FindMainRecord(kSection, "backup"); break;
    default: return;
    }
    if (r && r->caption) CopyTextCut(out, size, r->caption);
}

}  // namespace

// Hands out the live state, not a copy: it changes with the next opening or playback.
DeviceFileState* GetDeviceFileState() { return &g_deviceFile; }

LRESULT DeviceFileDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_KEYDOWN:
        if (static_cast<int>(wParam) == kFileListKey) {
            HWND list = GetDlgItem(dialog, IDC_BACKUP_FILE_LIST);
            // The key reaches the dialog here, so it is passed to the list's own handler as if the
            // list had reported it, but only while the list has the focus.
            if (list && list != HWND_INVALID && GetFocusChild(dialog) == list)
                HandleFileListKey(list, IDC_BACKUP_FILE_LIST, LVN_KEYDOWN, kFileListKey);
        }
        break;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {
            // Cancel goes through MSG_CLOSE, so the engine's session and devices are released by
            // Close on either way out.
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        // The low 16 bits carry the control id and the high 16 the notification: 0x00010005 is
        // code 1 from control 5.
        OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        break;
    case MSG_CLOSE: Close(dialog); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenDeviceFileDialog(HWND owner) {
    NormalCursor();
    // The counterpart is in Close, which sets playback mode again when the preview window hosts
    // the dialog.
    if (owner && owner == GetPreviewWindow()) SetScreenMode(SCREEN_MODE_LIVE);
    // Must be set before RunScreenDialog, since the caption and InitDialog's buttons both depend
    // on it.
    g_deviceFile.kind = GetDevFilesMode();
    char caption[SHARED_TEXT_LEN];
    BrowserCaption(g_deviceFile.kind, caption, sizeof caption);
    return RunScreenDialog(owner, DeviceFileDialogProc,
                           {SystemInfo.win_width, SystemInfo.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
