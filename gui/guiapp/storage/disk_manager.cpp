// The disk manager's sheet and the state its pages and dialogs share (see
// disk_manager.h).
#include "disk_manager.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "control.h"
#include "gui_engine.h"
#include "hdd_texts.h"
#include "model_checks.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "window.h"

// Runs the sheet that holds the three disk pages and keeps the state they share: the disk table,
// its count, the selection, the chosen row and the group page's window. The state is reset before
// the pages are created and again on closing, so nothing carries over between two openings. Row
// numbers are valid only until the next ReloadDiskTable, whereas disk ids can be looked up again
// with FindHddRowById.
constexpr char kSection[] = "diskmanager";

namespace {

constexpr uint32_t kSheetStyle = 0x08000001;
// The position of "channelset" in kPages, counted from 0; it must follow if the pages are
// reordered.
constexpr int kGroupPageIndex = 2;

struct DiskManagerState {
    std::array<HddInfo, DISK_TABLE_ROWS> table{};
    int count = 0;
    int chosenRow = NO_DISK_ROW;
    uint64_t selected = 0;
    HWND groupPage = HWND_INVALID;
};
DiskManagerState g_diskManager;

constexpr SheetPage kPages[] = {
    {"baseset", DiskListPageProc}, {"disk_advance", SmartPageProc}, {"channelset", GroupChannelsPageProc}};

void InitSheet(HWND dialog) {
    HWND sheet = CreateScreenSheet(dialog, IDC_DISK_SHEET, kSheetStyle, kSection, kPages, 0);
    // Without a channel to record there is nothing to give to a group.
    if (sheet != HWND_INVALID && HasUsableChannel(32) == 0) SendMessage(sheet, PSM_SHOWPAGE, kGroupPageIndex, 0);
}

}  // namespace

int OpenDiskManagerDialog(HWND owner) {
    return RunMenuScreen(owner, DiskManagerDlgProc, kSection, CurrentMenuInfo(), SCREEN_EXSTYLE_FRAMED);
}

LRESULT DiskManagerDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The reset has to come before InitSheet, or it would wipe what the pages store while they are
    // being created.
    case MSG_INITDIALOG: ResetDiskManagerState(); InitSheet(dialog); break;
    case MSG_CLOSE:
        ResetDiskManagerState();
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

uint64_t GetSelectedDiskMask() { return g_diskManager.selected; }
void SetSelectedDiskMask(uint64_t mask) { g_diskManager.selected = mask; }
int GetChosenDiskRow() { return g_diskManager.chosenRow; }
void SetChosenDiskRow(int row) { g_diskManager.chosenRow = row; }

// Searches only the rows below the count, since rows beyond it are zeroed and would look like a
// disk.
int FindHddRowById(int id) {
    for (int row = 0; row < g_diskManager.count; ++row)
        if (HddIdOf(g_diskManager.table[static_cast<size_t>(row)]) == id) return row;
    return NO_DISK_ROW;
}

int GetDiskCount() { return g_diskManager.count; }

int ReadDiskList(HddInfo* table) {
    std::memset(table, 0, sizeof(HddInfo) * DISK_TABLE_ROWS);  // the engine may write nothing
    // A negative answer becomes 0, and 40 would become 33, the size of the table.
    return std::clamp(EngineGetHddList(table), 0, DISK_TABLE_ROWS);
}

int ReloadDiskTable() {
    g_diskManager.count = ReadDiskList(g_diskManager.table.data());
    return g_diskManager.count;
}

HddInfo* GetDiskRow(int row) {
    if (row < 0 || row >= g_diskManager.count) return nullptr;
    return &g_diskManager.table[static_cast<size_t>(row)];
}

void SetGroupPage(HWND page) { g_diskManager.groupPage = page; }

void ResetDiskManagerState() { g_diskManager = DiskManagerState{}; }
HWND GetGroupPage() { return g_diskManager.groupPage; }
