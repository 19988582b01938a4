// The selected removable device, the browser's file list and buttons (see
// backup_device.h). Every engine record is cleared before the engine fills
// it, and its texts are read within their fields: the engine's records are
// outside data. GUI thread only.
#include "backup_device.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "busy_cursor.h"
#include "config.h"
#include "gdi.h"
#include "gui_engine.h"
#include "hints.h"
#include "shared_screen_state.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// Keeps track of which removable device or partition is selected and serves the file browser that
// shows it. FillBackupDevCombo resets g_state, lists the devices and records the selection when it
// reaches the wanted entry; the path checks, the ready check and the buttons then read that state.
// SelectBackupDev is the full sequence: list, check, clear the file list, show the buttons.
// GetSelectedDevFile turns the current row into a full path and refuses one that would lead out of
// the mount path.
constexpr char kSection[] = "searchresult";
constexpr int kShow = SW_SHOWNORMAL;  // 256
constexpr size_t kNameText = 1025;    // a file name and its terminator, at most

// The selection shared by all functions here; callers outside get it through a const pointer.
BackupDevState g_state;

// Bounds a count from the engine before it drives a loop; a negative one becomes 0.
int ClampCount(int count, int max) { return std::clamp(count, 0, max); }

// Answers -1 when the dialog has no file list, so callers need no check of their own.
LRESULT ToList(HWND dialog, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
    HWND list = GetDlgItem(dialog, IDC_BACKUP_FILE_LIST);
    return list ? SendMessage(list, message, wParam, lParam) : -1;
}

// ---- Reading the engine's records ----

// The device's kind into typeText; 1 for a disc.
int ReadDeviceKind(int device) {
    char kind[BACKUP_KIND_TEXT_LEN] = {};
    const int disc = EngineGetBackupDeviceKind(device, kind);
    CopyFieldText(g_state.typeText, sizeof g_state.typeText, kind, sizeof kind);
    // Only a positive answer means a disc; 0 and negative ones count as no disc.
    return disc > 0 ? 1 : 0;
}

// The mount path when it fits rootPath whole (a path is never cut).
bool MountPathFits(const BackupPartitionInfo& part) {
    // The strict comparison leaves room for the terminator. A path that fills its whole field
    // without one is measured by the field's size.
    return strnlen(part.mountPath, sizeof part.mountPath) < sizeof g_state.rootPath;
}

// Used for a device that reports no partitions. Partition 0 and an empty root path mark that case,
// and IsBelowRoot refuses an empty root, so no file path can be built on such a device.
void SelectDevice(int device) {
    g_state.devIndex = device;
    g_state.partition = 0;
    g_state.isDisc = ReadDeviceKind(device);
    g_state.rootPath[0] = '\0';
}

// Sets the fields together after the length check, so a refused partition leaves the state as the
// reset made it.
void SelectPartition(int device, int partition, const BackupPartitionInfo& part) {
    if (!MountPathFits(part)) return;  // listed, but no device counts as selected
    g_state.devIndex = device;
    g_state.partition = partition;
    g_state.isDisc = ReadDeviceKind(device);
    const size_t length = strnlen(part.mountPath, sizeof part.mountPath);
    std::memcpy(g_state.rootPath, part.mountPath, length);
    g_state.rootPath[length] = '\0';
}

// N is the size of the record's field. The extra byte makes room for a terminator when the field
// is completely filled.
template <size_t N>
void AddEntry(HWND combo, const char (&field)[N]) {
    char text[N + 1];
    CopyFieldText(text, sizeof text, field, N);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Reads the count once and deletes entry 0 that many times, because the remaining entries move up
// after each deletion.
void ClearCombo(HWND combo) {
    for (LRESULT n = SendMessage(combo, CB_GETCOUNT, 0, 0); n > 0; --n) SendMessage(combo, CB_DELETESTRING, 0, 0);
}

// Lists one device (or its readable partitions) from entry on, selecting
// entry n; the next entry.
int ListDevice(HWND combo, int device, int entry, int n) {
    BackupDeviceInfo info{};
    // A device that can't be read takes no entry, so the following ones move up in the numbering.
    if (EngineGetBackupDeviceInfo(device, &info) != 0) return entry;
    const int partitions = ClampCount(info.partitionCount, BACKUP_PARTITION_MAX);
    if (partitions == 0) {
        if (entry == n) SelectDevice(device);
        AddEntry(combo, info.name);
        return entry + 1;
    }
    // Partitions count from 1. If device 1 has no partitions and device 2 has partitions 1 and 3
    // readable, the entries are 0, 1 and 2, and n = 2 selects partition 3 of device 2.
    for (int p = 1; p <= partitions; ++p) {
        BackupPartitionInfo part{};
        if (EngineGetBackupPartitionInfo(device, p, &part) != 0) continue;
        if (entry == n) SelectPartition(device, p, part);
        AddEntry(combo, part.name);
        ++entry;
    }
    return entry;
}

// The index test comes first, so the engine isn't asked about a device when none is selected.
bool DeviceReady() { return g_state.devIndex >= 1 && EngineCheckBackupDevice(g_state.devIndex) != 0; }

// ---- Paths of the file list ----

bool IsSafeName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// No step of the path is "." or "..".
bool HasNoDotSteps(std::string_view path) {
    // Strips leading slashes, then takes the text up to the next slash as one step. In "/a//../b"
    // the first step is "a" and the second is "..", which is refused; names that merely start with
    // a dot, such as ".a", pass.
    while (!path.empty()) {
        const size_t start = path.find_first_not_of('/');
        if (start == std::string_view::npos) break;
        path = path.substr(start);
        const std::string_view step = path.substr(0, path.find('/'));
        if (step == "." || step == "..") return false;
        path = path.substr(step.size());
    }
    return true;
}

// An absolute root, and a folder at it or below it, step by step.
bool IsBelowRoot(std::string_view root, std::string_view folder) {
    // Without the dot test, a folder could start with the root and still climb out of it.
    if (root.empty() || root.front() != '/' || !HasNoDotSteps(folder)) return false;
    if (folder.substr(0, root.size()) != root) return false;
    // A matching prefix isn't enough: for root "/mnt/usb" the folder "/mnt/usb2/x" leaves "2/x"
    // and is refused, while "/mnt/usb/x" leaves "/x" and passes. The last test covers a root that
    // ends in a slash, where the rest starts with a name.
    const std::string_view rest = folder.substr(root.size());
    return rest.empty() || rest.front() == '/' || root.back() == '/';
}

// The name in column 0 of a row of the list; false when it does not fit.
bool RowName(HWND list, ListViewItem* row, char* out, size_t size) {
    ListViewSubItemInfo cell{};
    cell.column = 0;
    const LRESULT length = SendMessage(list, LVM_GETSUBITEMTEXTLEN, reinterpret_cast<WPARAM>(row),
                                       reinterpret_cast<LPARAM>(&cell));
    // The length is asked for first, so a name too long for the buffer is refused rather than cut;
    // a cut name could point to a different file.
    if (length < 0 || static_cast<size_t>(length) >= size) return false;
    cell.text = out;
    cell.textMax = static_cast<int32_t>(size);
    return SendMessage(list, LVM_GETSUBITEMTEXT, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell)) == 0;
}

// Writes to pathOut only after every check has passed. Folders are sorted out first, since they
// have no file path to give, and the name is read before the path rules are applied to it.
int SelectedFilePath(HWND list, ListViewItem* row, char* pathOut, size_t size) {
    if (SendMessage(list, LVM_GETITEMDATA, 0, reinterpret_cast<LPARAM>(row)) & DEV_FILE_ROW_FOLDER)
        return DEV_FILE_IS_FOLDER;
    char name[kNameText];
    if (!RowName(list, row, name, sizeof name)) return DEV_FILE_PATH_TOO_LONG;
    const std::string_view folder = g_state.inSubFolder ? g_state.folderPath : g_state.rootPath;
    if (!IsSafeName(name) || !IsBelowRoot(g_state.rootPath, folder)) return DEV_FILE_OUTSIDE_ROOT;
    const bool slash = !folder.empty() && folder.back() == '/';
    // Folder "/mnt/usb" and name "a.cfg" give 8 + 1 + 5 = 14, so size must be at least 15 to hold
    // the terminator.
    const size_t length = folder.size() + (slash ? 0 : 1) + std::strlen(name);
    if (length >= size) return DEV_FILE_PATH_TOO_LONG;
    std::memcpy(pathOut, folder.data(), folder.size());
    size_t at = folder.size();
    if (!slash) pathOut[at++] = '/';
    // The added 1 copies the name's terminator as well.
    std::memcpy(pathOut + at, name, std::strlen(name) + 1);
    return 0;
}

// Returns null when the layout has no such entry or the entry has no caption; callers handle both
// in the same way.
const char* Caption(const char* key) {
    CtrlInfo* info = nullptr;
    return GetCtrlInfo(kSection, key, &info) == 1 && info->caption ? info->caption : nullptr;
}

// Ids the dialog doesn't have are skipped, so one list can serve dialogs with different buttons.
void ShowControls(HWND dialog, std::initializer_list<int> ids, bool show) {
    for (int id : ids)
        if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, show ? kShow : SW_HIDE);
}

}  // namespace

// ---- Selection state ----

const BackupDevState* GetBackupDevState() { return &g_state; }

// Drops the selection and the paths and counts the devices anew. The limit also bounds the loop in
// FillBackupDevCombo.
int ResetBackupDevState() {
    g_state = BackupDevState{};
    g_state.devCount = ClampCount(EngineGetBackupDeviceCount(), BACKUP_DEVICE_MAX);
    return 0;
}

int GetBackupDevIndex() { return g_state.devIndex; }
int GetBackupDevPartition() { return g_state.partition; }
int GetBackupDevIsDisc() { return g_state.isDisc; }
const char* GetBackupFolderPath() { return g_state.folderPath; }

// An empty mount path means not mounted, and so does a partition whose record can't be read.
int IsBackupPartitionMounted(int device, int partition) {
    BackupPartitionInfo part{};
    if (EngineGetBackupPartitionInfo(device, partition, &part) != 0) return 0;
    return part.mountPath[0] != '\0' ? 1 : 0;
}

// The selection is made while the entries are listed, not from the combo afterwards. If n lies
// past the last entry, or the dialog has no combo, the state stays as the reset left it, with
// nothing selected.
int FillBackupDevCombo(HWND dialog, int n) {
    ResetBackupDevState();
    HWND combo = GetDlgItem(dialog, IDC_BACKUP_DEV_COMBO);
    if (!combo) return 0;
    ClearCombo(combo);
    int entry = 0;
    for (int d = 1; d <= g_state.devCount; ++d) entry = ListDevice(combo, d, entry, n);
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(n), 0);
    return 0;
}

// With no device at all there is nothing to select, checked or not: the
// user hears why, as from every other button of the browser.
int SelectBackupDev(HWND dialog, int n, int check) {
    // Lives until the function returns, so it spans the device queries and the list update.
    BusyCursor busy;
    FillBackupDevCombo(dialog, n);
    // With check 0, a device that is listed but not ready is still accepted; without any device
    // the call fails either way.
    if (g_state.devCount == 0 || (check && !DeviceReady())) {
        ShowNoDeviceHint(dialog);
        ResetBackupListAndSize(dialog);
        return BACKUP_DEV_NOT_READY;
    }
    // Comes after the listing, because the buttons below depend on the disc flag that the listing
    // sets.
    ClearBackupFileList(dialog, g_state.rootPath, 1);
    ShowBackupDevButtons(dialog);
    return 0;
}

int CheckBackupDevReady(HWND dialog, int /*id*/) {
    return DeviceReady() ? 0 : ShowNoDeviceError(dialog);
}

// Returns the code along with the hint, so a caller can pass it straight on as its own result.
int ShowNoDeviceError(HWND parent) {
    ShowNoDeviceHint(parent);
    return BACKUP_DEV_NOT_READY;
}

// Uses the count from the last reset and doesn't ask the engine again. The window is shown first
// so that it is already up when the hint opens over it.
void SayWhenNoBackupDevice(HWND window) {
    if (g_state.devCount != 0) return;
    ShowWindow(window, SW_SHOWNORMAL);
    ShowNoDeviceHint(window);
}

// ---- File list ----

int AddFileListColumns(HWND dialog, int listId, int listWidth) {
    HWND list = GetDlgItem(dialog, listId);
    if (!list) return -1;
    struct Column {
        const char* key;
        int width;
        LVSORTCOMPARE compare;
        uint32_t flags;
    };
    // The widths are shares of the list, each term divided on its own. For a width of 840 they are
    // 245, 168, 140 and 256, 809 in all, which leaves 31 free. Only the file name has a compare
    // function.
    const Column columns[] = {
        {"filename", listWidth / 4 + listWidth / 24, CompareFileNames, 0},
        {"filesize", listWidth / 5, nullptr, LVCF_RIGHTALIGN | LVHF_RIGHTALIGN},
        {"filetype", listWidth / 6, nullptr, 0},
        {"modify", listWidth / 3 - listWidth / 35, nullptr, 0},
    };
    // A missing caption still gives a valid text, so the column is added and the ones after it
    // keep their indexes.
    static char empty[] = "";
    int index = 0;
    for (const Column& c : columns) {
        ListViewColumnInfo info{};
        info.index = index++;
        info.width = c.width;
        const char* caption = Caption(c.key);
        info.text = caption ? const_cast<char*>(caption) : empty;  // the list copies it
        info.compare = c.compare;
        info.flags = c.flags;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
    return 0;
}

// The callback gets only the two rows, so the list is found through the current file list dialog;
// without it all rows count as equal. Names are compared by byte value, which puts "B" before "a".
int CompareFileNames(ListViewItem* a, ListViewItem* b, ListViewSortInfo* /*info*/) {
    HWND list = GetDlgItem(GetFileListDialog(), IDC_BACKUP_FILE_LIST);
    if (!list) return 0;
    char nameA[kNameText] = {}, nameB[kNameText] = {};  // a longer name is compared by its start
    ListViewSubItemInfo cell{};
    cell.column = 0;
    cell.textMax = static_cast<int32_t>(kNameText);
    cell.text = nameA;
    SendMessage(list, LVM_GETSUBITEMTEXT, reinterpret_cast<WPARAM>(a), reinterpret_cast<LPARAM>(&cell));
    cell.text = nameB;
    SendMessage(list, LVM_GETSUBITEMTEXT, reinterpret_cast<WPARAM>(b), reinterpret_cast<LPARAM>(&cell));
    return std::strcmp(nameA, nameB);
}

// Removes the rows and rewrites the free size from the stored value; the path and root arguments
// have no effect.
int ClearBackupFileList(HWND dialog, const char* /*path*/, int /*isRoot*/) {
    ToList(dialog, LVM_DELETEALLITEMS);
    DecorateFileList(GetDlgItem(dialog, IDC_BACKUP_FILE_LIST));
    RefreshFileListInfo(dialog);
    return 0;
}

// Used when no device can be used. Unlike ClearBackupFileList it also sets the stored free size to
// 0, so the number of the previous device can't be shown or used later.
int ResetBackupListAndSize(HWND dialog) {
    ToList(dialog, LVM_DELETEALLITEMS);
    if (HWND size = GetDlgItem(dialog, IDC_BACKUP_FREE_SIZE))
        SendMessage(size, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("0MB"));
    SetBackupDevFreeSize(0, 0);
    return 0;
}

int GetSelectedDevFile(HWND dialog, char* pathOut, size_t size) {
    // A buffer of size 0 couldn't even hold the terminator that the next line writes.
    if (!pathOut || size == 0) return DEV_FILE_PATH_TOO_LONG;
    pathOut[0] = '\0';
    HWND list = GetDlgItem(dialog, IDC_BACKUP_FILE_LIST);
    if (!list) return DEV_FILE_NONE_SELECTED;
    auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETCURRENTITEM, 0, 0));
    if (!row) return DEV_FILE_NONE_SELECTED;
    const int result = SelectedFilePath(list, row, pathOut, size);
    // On any failure the caller finds an empty text, even if it ignores the code.
    if (result != 0) pathOut[0] = '\0';
    return result;
}

void DecorateFileList(HWND /*list*/) {}

// The free size as the backup's room check reads it.
int RefreshFileListInfo(HWND dialog) {
    HWND size = GetDlgItem(dialog, IDC_BACKUP_FREE_SIZE);
    if (!size || size == HWND_INVALID) return 0;
    char text[SIZE_TEXT_LEN];
    FormatSizeText(text, GetBackupDevFreeSize(), "MB");
    SendMessage(size, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return 0;
}
void HandleFileListKey(HWND /*list*/, int /*id*/, int /*code*/, DWORD_PTR /*addData*/) {}
int DeleteSelectedDevFile(HWND /*dialog*/) { return 0; }
int RereadDiscFreeSize() { return 0; }

// ---- Buttons ----

void ShowBackupDevButtons(HWND dialog) {
    const bool notDisc = g_state.isDisc == 0;
    switch (GetDevFilesMode()) {
    case DEV_FILES_CONFIG:
        ShowControls(dialog, {IDC_BACKUP_NEW, IDC_BACKUP_DELETE, IDC_BACKUP_EXPORT, IDC_BACKUP_IMPORT}, notDisc);
        break;
    case DEV_FILES_UPGRADE: ShowControls(dialog, {IDC_UPGRADE_FILE}, notDisc); break;
    case DEV_FILES_LOG_EXPORT:
        ShowControls(dialog, {IDC_BACKUP_NEW, IDC_BACKUP_EXPORT, IDC_BACKUP_DELETE}, notDisc);
        break;
    case DEV_FILES_BACKUP: {
        // Formatting and starting a backup are offered for discs too; only the caption of the
        // first changes, to the "erase" text for a disc.
        ShowControls(dialog, {IDC_BACKUP_FORMAT, IDC_BACKUP_START}, true);
        ShowControls(dialog, {IDC_BACKUP_NEW, IDC_BACKUP_DELETE}, notDisc);
        const char* caption = Caption(notDisc ? "format" : "erase");
        HWND format = GetDlgItem(dialog, IDC_BACKUP_FORMAT);
        if (format && caption) SendMessage(format, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(caption));
        break;
    }
    default: break;
    }
}
