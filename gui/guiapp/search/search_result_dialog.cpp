// The record search's result list (see search_result_dialog.h).
#include "search_result_dialog.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "app_messages.h"
#include "band_static.h"
#include "busy_cursor.h"
#include "config.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "list_slices.h"
#include "playback_bar.h"
#include "process_end.h"
#include "record_search_state.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "select_chan_dialog.h"
#include "device_file_dialog.h"
#include "shared_screen_state.h"
#include "text_helpers.h"
#include "time_zones.h"
#include "window.h"

// Shows the found record files as list rows and lets the user back them up, play them or lock
// them. Opening the dialog creates the controls and a first batch of rows; later batches arrive
// through MSG_RESULT_FILL, with the fill state kept in g_fill until the dialog closes. A row's
// data is its file number, so totals, playback and locking read the record from the engine again
// through that number. The checked files' total goes to the device file browser through the backup
// size kept here. Playing hides this dialog and records it as the playback's origin.
constexpr char kSection[] = "searchresult";

namespace {

constexpr uint32_t kListStyle = 0x484c4008;
constexpr uint32_t kTotalStyle = 0x48000000;
// The order must match kIconKeys, since LoadIcons fills the array by position and Icon reads it by
// these values.
enum { ICON_LOCK_ODD, ICON_LOCK_EVEN, ICON_UNLOCK_ODD, ICON_UNLOCK_EVEN };
constexpr const char* kIconKeys[4] = {"oddfilelock_bmp", "evenfilelock_bmp", "oddfileunlock_bmp",
                                      "evenfileunlock_bmp"};

struct ResultState {
    std::array<Bitmap, 4> icons{};  // pixels belong to the layout database
    // Not tied to an open dialog: it keeps the last stored value until the next
    // SetSearchResultBackupSize.
    int64_t backupSize = 0;         // kilobytes
};
ResultState g_result;

void LoadIcons() {
    // An icon that fails to load is reset to an empty Bitmap, whose null bits make Icon return
    // nullptr, so the cell is drawn without an image.
    for (size_t i = 0; i < g_result.icons.size(); ++i)
        if (GetBmpInfo(kSection, kIconKeys[i], &g_result.icons[i]) != 1) g_result.icons[i] = Bitmap{};
}

Bitmap* Icon(int which) { return g_result.icons[which].bits ? &g_result.icons[which] : nullptr; }

// The lock mark of a file number (from 1): odd numbers take the odd icons.
Bitmap* LockIcon(int file, bool locked) {
    const bool odd = file % 2 == 1;
    return Icon(locked ? (odd ? ICON_LOCK_ODD : ICON_LOCK_EVEN) : (odd ? ICON_UNLOCK_ODD : ICON_UNLOCK_EVEN));
}

HWND List(HWND dialog) {
    // GetDlgItem reports a missing control as HWND_INVALID; turning it into nullptr lets callers
    // use a plain truth test.
    HWND list = GetDlgItem(dialog, IDC_RESULT_LIST);
    return list == HWND_INVALID ? nullptr : list;
}

// Bounds the engine's count for the loops over files: a reported 5000 becomes 4000, and a negative
// count becomes 0.
int FoundFiles() { return std::clamp(GetFoundFileCount(), 0, RECORD_RESULT_ROWS_MAX); }

// Found file `file` (from 1) into r, zeroed first: whether it is a
// recording, one the engine gives with a start time.
bool ReadFoundRecording(int file, RecordFileInfo* r) {
    std::memset(r, 0, sizeof *r);
    // The engine gets the address of this function's own copy of the number, so whatever it writes
    // there does not reach the caller's loop counter.
    return EngineGetRecordFileInfo(&file, r) != -1 && r->start != 0;
}

// A file's record from the engine, zeroed first (it may write nothing).
int ReadFile(int file, RecordFileInfo* record) {
    std::memset(record, 0, sizeof *record);
    return EngineGetRecordFile(GetCurDispDev(), file, record);
}

void AddColumns(HWND list, int w) {
    const bool vga = GetVgaDispDevId() == GetMainDispDev();
    struct Column {
        const char* key;
        int width;
        uint32_t flags;
    };
    // Positions here are the column numbers SetRowCells writes, and the play and lock columns, 5
    // and 6, are also the offsets in RESULT_PLAY_CLICK and RESULT_LOCK_CLICK. Moving a column
    // means changing all of these. With w = 672 on the VGA output the widths are 84, 48, 210, 112,
    // 112, 48 and 48.
    const Column columns[] = {
        {"sequence", vga ? w / 8 : w / 6, LVCF_CHECKALL},
        {"hdd", w / 14, 0},
        {"starttime", vga ? w * 15 / 48 : w * 5 / 12, 0},
        {"stoptime", vga ? w / 6 : w / 5, LVCF_RIGHTALIGN | LVHF_RIGHTALIGN},
        {"recordsize", vga ? w / 6 : w / 5, LVCF_RIGHTALIGN | LVHF_RIGHTALIGN},
        {"record_list_play", w / 14, 0},
        {"record_list_lock", w / 14, 0},
    };
    for (int i = 0; i < 7; ++i) {
        // Starts empty, so a column without a caption in the layout is still added and the later
        // columns keep their numbers.
        char caption[64] = "";
        if (const CtrlInfo* r = FindMainRecord(kSection, columns[i].key); r && r->caption)
            CopyTextCut(caption, sizeof caption, r->caption);
        ListViewColumnInfo info{};
        info.index = i;
        info.width = columns[i].width;
        info.text = caption;
        info.flags = columns[i].flags;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void SetCell(HWND list, ListViewItem* row, int column, const char* text, Bitmap* image) {
    // Sized for a size text and a date-time text together; CopyTextCut gets the buffer size as its
    // limit for longer text.
    char copy[SIZE_TEXT_LEN + DATE_TIME_TEXT_LEN] = "";
    CopyTextCut(copy, sizeof copy, text);
    ListViewSubItemInfo cell{};
    cell.flags = image ? LVFLAG_BITMAP : 0;
    cell.column = column;
    cell.text = copy;
    cell.textPixel = SysPixelIndex[15];
    cell.image = image;
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

Bitmap* PlayIcon(int file) {
    auto* play = static_cast<Bitmap*>(GetResultPlayBitmap());
    if (!play) return nullptr;
    // The bitmaps are read as an array of at least two: index 1 for odd file numbers, index 0 for
    // even ones, matching the odd and even lock icons.
    Bitmap* b = &play[file % 2 == 1 ? 1 : 0];
    return b->bits ? b : nullptr;
}

void SetRowCells(HWND list, ListViewItem* row, int file, const RecordFileInfo& r) {
    char text[DATE_TIME_TEXT_LEN] = "";
    FormatChanName(r.channel, text);
    SetCell(list, row, 0, text, nullptr);
    // The engine counts disks from 0 and the list shows them from 1, so disk 0 reads "1".
    std::snprintf(text, sizeof text, "%d", r.disk + 1);
    SetCell(list, row, 1, text, nullptr);
    FormatDateTimeText(&r.start, 0, text);
    SetCell(list, row, 2, text, nullptr);
    // Only the time of day is shown for the end. gmtime_r splits the value without applying the
    // system's time zone, and using the caller's struct avoids gmtime's shared buffer.
    const time_t stop = r.stop;
    struct tm utc{};
    gmtime_r(&stop, &utc);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", utc.tm_hour, utc.tm_min, utc.tm_sec);
    SetCell(list, row, 3, text, nullptr);
    char size[SIZE_TEXT_LEN];
    // Bytes become whole kilobytes, rounded down: 5,000,000 bytes give 4882.
    FormatSizeText(size, r.size / 1024, "KB");
    SetCell(list, row, 4, size, nullptr);
    SetCell(list, row, 5, "", PlayIcon(file));
    SetCell(list, row, 6, "", LockIcon(file, r.locked != 0));
}

void AddRow(HWND list, int file, const RecordFileInfo& r, bool checked) {
    ListViewItemInfo info{};
    info.index = file - 1;
    info.height = GetCurFontHeight() + 6;
    info.itemData = static_cast<DWORD_PTR>(file);  // the file number, also when files before it were skipped
    info.flags = LVIF_CHECKCLICK;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    // Both results mean there is no row handle, so the file gets no cells and no check mark.
    if (added == -1 || added == 0) return;
    auto* row = reinterpret_cast<ListViewItem*>(added);
    SetRowCells(list, row, file, r);
    // Checked by handle, not by position, because skipped files make the file number differ from
    // the row's place.
    if (checked) SendMessage(list, LVM_CHECKITEM, 0, added);
}

ListViewItem* RowAt(HWND list, int row) {
    const LRESULT r = SendMessage(list, LVM_GETITEMBYINDEX, row, 0);
    return r == -1 ? nullptr : reinterpret_cast<ListViewItem*>(r);
}

// The file number a row shows; row + 1 when the list has no such row.
int FileOfRow(HWND list, int row) {
    // The number comes from the row's item data. If file 2 was skipped, row 1 shows file 3, and
    // row + 1 would name the wrong file.
    ListViewItem* item = list ? RowAt(list, row) : nullptr;
    return item ? static_cast<int>(item->itemData) : row + 1;
}

// The total of the files on the list (only the checked ones when
// checkedOnly), in bytes.
int64_t ListedTotal(HWND list, bool checkedOnly) {
    int64_t total = 0;
    // Counts just the rows added so far; while the list is filling, files still to come are not in
    // the total.
    const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int p = 0; p < rows; ++p) {
        if (checkedOnly && SendMessage(list, LVM_GETCHECK, p, 0) != 1) continue;
        RecordFileInfo r;
        // Each counted row costs one engine read, and a file the engine cannot read adds nothing.
        if (ReadFile(FileOfRow(list, p), &r) == 0) total += r.size;
    }
    return total;
}

void ShowTotal(HWND dialog, const char* sizeText) {
    const CtrlInfo* r = FindMainRecord("backupset", "totalsize");
    if (!r || !r->caption) return;
    char text[SHARED_TEXT_LEN];
    FormatTextCut(text, sizeof text, "%s: %s", r->caption, sizeText);
    SendDlgItemMessage(dialog, IDC_RESULT_TOTAL, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void ShowTotalOf(HWND dialog, int64_t bytes) {
    char size[SIZE_TEXT_LEN];
    FormatBackupSizeText(size, bytes);
    ShowTotal(dialog, size);
}

// A long result opens with its first rows and fills in slices
// (list_slices.h). A row here costs several times a log row, so the slices
// are short: the opening's rows, and one slice with the total counted again
// after it, each take well under a frame on a slow processor, leaving room
// for a click handled between two slices.
constexpr int kRowsAtOpening = 256;
// With 3000 found files and none skipped, the dialog opens with 256 rows and then adds slices of
// 1024, 1024 and 696.
constexpr int kRowsPerSlice = 1024;

struct ResultFill {
    ListSlices slices;     // of the found files the list reads
    bool checked = true;   // rows come checked, unless all were unchecked meanwhile
};
std::unique_ptr<ResultFill>& g_fill = NeverDestroyed<std::unique_ptr<ResultFill>>();  // the open dialog's, for its life

// Matching the window as well as the pointer keeps a message for one dialog from touching the fill
// of another.
ResultFill* FillOf(HWND dialog) { return g_fill && g_fill->slices.dialog == dialog ? g_fill.get() : nullptr; }

// Starts the dialog's filling with its first `rows` rows, every one checked;
// the total of what the list holds follows each slice.
void StartFill(HWND dialog, HWND list, int rows) {
    // Replaces any earlier fill. The add function below captures the raw pointer, which stays
    // valid because the function is stored inside the object it points to.
    g_fill = std::make_unique<ResultFill>();
    ResultFill* fill = g_fill.get();
    fill->slices.dialog = dialog;
    fill->slices.message = MSG_RESULT_FILL;
    fill->slices.perSlice = kRowsPerSlice;
    fill->slices.count = FoundFiles();
    // The index serves directly as the file number, which counts from 1. The checked flag is read
    // for each row, so a change made between two slices applies from the next row on.
    fill->slices.add = [fill](HWND l, int i) {
        DelayEveryTenth(i);
        RecordFileInfo r;
        if (ReadFoundRecording(i, &r)) AddRow(l, i, r, fill->checked);
    };
    fill->slices.afterRows = [dialog](HWND l) { ShowTotalOf(dialog, ListedTotal(l, true)); };
    // The header's box is set to agree with rows that start out checked.
    SendMessage(list, LVM_SETHEADERCHECK, 1, 0);
    StartSlices(list, &fill->slices, rows);
}

void FillMore(HWND dialog) {
    HWND list = List(dialog);
    // A fill message that arrives after the fill was dropped finds nothing here and does nothing.
    if (ResultFill* fill = FillOf(dialog); fill && list) NextSlice(list, &fill->slices);
}

void CreateControls(HWND dialog) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    CreateLayoutButton(dialog, kSection, "backup", IDC_RESULT_BACKUP, 1);
    if (CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    // The list's height leaves room for the bottom band, which Paint draws with this same hint
    // height. With a client height of 600 and a hint of 40 the list is 558 high. Without the hint
    // record there is no list, and InitDialog then starts no fill.
    if (const CtrlInfo* hint = FindOutputRecord("manualrecord", "hint")) {
        HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_RESULT_LIST, 0, 0, rc.right,
                                   rc.bottom - hint->h - 2, dialog, 0);
        if (list && list != HWND_INVALID) {
            AddColumns(list, rc.right - rc.left);
            SetNotificationCallback(list, SearchResultListNotify);
        }
    }
    if (const CtrlInfo* r = FindMainRecord("backupset", "totalsize")) {
        HWND total = CreateWindowEx("static", "", kTotalStyle, 0, IDC_RESULT_TOTAL, r->x, rc.bottom - r->h, r->w, r->h,
                                    dialog, 0);
        SetBandBackground(total);
    }
}

void InitDialog(HWND dialog) {
    SetSearchResultWindow(dialog);
    // Must come before the rows are added, because each row takes its lock icon from this table.
    LoadIcons();
    SetPowerKeyDownFlag(1);
    {
        // The inner scope ends the busy cursor before the power key flag is cleared.
        BusyCursor busy;
        CreateControls(dialog);
        if (HWND list = List(dialog)) StartFill(dialog, list, kRowsAtOpening);
    }
    SetPowerKeyDownFlag(0);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

// The checked files go to the device: their total is what the browser
// checks the device's free space against.
void Backup(HWND dialog) {
    FillSearchResultList(dialog);  // every file, also while the list still fills
    // Summed from the rows after the fill above, then cut to whole kilobytes; without a list the
    // size is 0.
    const int64_t kb = List(dialog) ? ListedTotal(List(dialog), true) / 1024 : 0;
    // The 64-bit size travels as two 32-bit halves, low first, and SetSearchResultBackupSize joins
    // them again.
    SetSearchResultBackupSize(static_cast<uint32_t>(kb), static_cast<uint32_t>(static_cast<uint64_t>(kb) >> 32));
    // Source, mode and size are all stored before the browser opens, so that it finds them in
    // place.
    SetBackupFromClip(0);
    SetDevFilesMode(DEV_FILES_BACKUP);
    SetDevFilesSource(DEV_FILES_FROM_RECORD_RESULTS);
    OpenDeviceFileDialog(dialog);
    SetCursorEx(GetSystemCursor(NORMAL_CURSOR), FALSE);
}

void HideIfOpen(HWND hwnd) {
    // The window is hidden, not destroyed, so it keeps its contents. A null, invalid or already
    // closed handle is skipped.
    if (hwnd && hwnd != HWND_INVALID && IsWindow(hwnd)) ShowWindow(hwnd, SW_HIDE);
}

// The single-channel start with the IP-channel retry: 0 or the error shown.
int StartSingleFile(HWND dialog) {
    return StartFileWithIpRetry(dialog, [](void*) { return RestartFilePlayback(); }, nullptr);
}

}  // namespace

void SetSearchResultBackupSize(uint32_t low, uint32_t high) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 0 give 4294967296 KB.
    g_result.backupSize = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}
int64_t GetSearchResultBackupSize() { return g_result.backupSize; }

void FormatBackupSizeText(char* out, int64_t bytes) {
    std::memset(out, 0, 4);
    // Rounds down for negative values too: -1 gives -1 and -1025 gives -2. Adding 1 before
    // negating keeps the smallest 64-bit value from overflowing.
    const int64_t k = bytes >= 0 ? bytes / 1024 : -((-(bytes + 1)) / 1024) - 1;
    // The unit changes at decimal limits but the division is binary: 100000 KB stays in KB, 100001
    // KB becomes 97 MB, and 1000000001 KB becomes 953 GB.
    if (k > 1000000000) FormatSizeText(out, k / 1048576, "GB");
    else if (k > 100000) FormatSizeText(out, k / 1024, "MB");
    else FormatSizeText(out, k, "KB");
}

void FillSearchResultList(HWND dialog) {
    HWND list = List(dialog);
    if (!list) return;
    if (ResultFill* fill = FillOf(dialog)) {
        // INT_MAX asks for all remaining rows in one go, continuing from where the slices stopped,
        // so rows already listed are not added twice.
        AddSliceRows(list, &fill->slices, INT_MAX);
    } else {
        StartFill(dialog, list, INT_MAX);
    }
}

int HasFoundRecording() {
    RecordFileInfo r;
    const int files = FoundFiles();
    for (int i = 1; i <= files; ++i)
        if (ReadFoundRecording(i, &r)) return 1;
    return 0;
}

void SearchResultListNotify(HWND list, int /*id*/, int code, DWORD_PTR addData) {
    HWND dialog = GetParent(list);
    switch (code) {
    case LVN_CHECKED:
    case LVN_UNCHECKED: ShowTotalOf(dialog, ListedTotal(list, true)); break;
    case LVN_CHECKALL:
    case LVN_UNCHECKALL:
        // Rows still to come follow the header's box.
        if (ResultFill* fill = FillOf(dialog)) fill->checked = code == LVN_CHECKALL;
        if (code == LVN_CHECKALL) ShowTotalOf(dialog, ListedTotal(list, false));
        else ShowTotal(dialog, "0KB");
        break;
    case RESULT_PLAY_CLICK: {
        // A click whose row no longer exists falls back to the first row.
        const int row = RowAt(list, static_cast<int>(addData)) ? static_cast<int>(addData) : 0;
        PlaySearchResultFile(dialog, row);
        break;
    }
    case RESULT_LOCK_CLICK: {
        BusyCursor busy;
        ListViewItem* handle = RowAt(list, static_cast<int>(addData));
        // A missing row passes a null handle, which ToggleSearchResultLock refuses with -1.
        ToggleSearchResultLock(dialog, handle, handle ? static_cast<int>(addData) : 0);
        break;
    }
    default: break;
    }
}

int PlaySearchResultFile(HWND dialog, int row) {
    // One playback per output: while the current output has a playback bar, the click is ignored
    // and counts as success.
    if (GetPlaybackBarWindowEx(GetCurDispDev()) != HWND_INVALID) return 0;
    const int file = FileOfRow(List(dialog), row);
    // Stored before either branch, so the file is already chosen when playback or the channel
    // selection starts.
    SetPlayFileIndex(file);
    if (GetRecordSearchChannelCount() <= 1) {
        RecordFileInfo r;
        ReadFile(file, &r);
        GetSelectedPlaybackChannels()[0] = r.channel;
        SetPlaybackTimeRange(r.start, r.stop);
        SetSelectedPlaybackChannelCount(1);
        // Clears a cancel left by an earlier channel selection, which would otherwise end this
        // start at the check below.
        SetChannelSelectCancelled(0);
        if (const int e = StartSingleFile(dialog); e != 0) return e;
    } else {
        OpenSelectChanDialog(dialog);
    }
    if (IsChannelSelectCancelled()) return 0;
    // Recorded before the windows are hidden, so the playback's origin names both of them. A
    // failed start or a cancelled selection returns earlier and leaves every window visible.
    SetPlaybackOrigin(PLAYBACK_FROM_SEARCH_RESULT, dialog, GetRecordSearchWindow());
    HideIfOpen(dialog);
    HideIfOpen(GetRecordSearchWindow());
    HideIfOpen(GetMainMenuWindow());
    if (HWND live = GetPreviewWindow(); live && live != HWND_INVALID) EnableWindow(live, TRUE);
    CreatePlaybackBar(dialog);
    return 0;
}

int ToggleSearchResultLock(HWND dialog, ListViewItem* rowHandle, int row) {
    HWND list = List(dialog);
    // The handle must be the list's own row at that position.
    if (!list || !rowHandle || RowAt(list, row) != rowHandle) return -1;
    const int file = FileOfRow(list, row);
    RecordFileInfo r;
    if (ReadFile(file, &r) != 0) return -1;
    const int display = GetCurDispDev();
    const bool wasLocked = r.locked != 0;
    // The question is asked only when unlocking and the engine reports the file as locked;
    // answering no leaves the lock unchanged.
    if (wasLocked && EngineIsRecordFileLocked(file, display) != 0 &&
        AskHint(dialog, "searchrecord", "lockexpired") == IDNO)
        return -1;
    if (EngineLockRecordFile(GetCurLoginId(), wasLocked ? 0 : 1, file, display) != 0) return -1;
    // The icon changes only after the engine accepted the new state, so a refusal leaves the row
    // as it was.
    SetCell(list, rowHandle, 6, "", LockIcon(file, !wasLocked));
    SendMessage(list, LVM_SHOWITEM, row, 0);
    return 0;
}

LRESULT SearchResultDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        if ((wParam & 0xFFFF) == IDC_RESULT_BACKUP) Backup(dialog);
        break;
    case MSG_CLOSE:
        // Dropped before EndDialog, so a fill message still waiting finds no fill to continue.
        if (FillOf(dialog)) g_fill.reset();  // closed while it fills: no more files are read
        SetSearchResultWindow(HWND_INVALID);
        EndDialog(dialog, 0);
        return 0;
    case MSG_RESULT_FILL: FillMore(dialog); return 0;
    case MSG_DESTROY:
        // Covers a dialog destroyed without MSG_CLOSE; after a normal close the fill is already
        // gone and this does nothing.
        if (FillOf(dialog)) g_fill.reset();
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenSearchResultDialog(HWND owner) {
    return RunMenuScreen(owner, SearchResultDialogProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}
