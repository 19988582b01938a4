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
#include "window.h"

constexpr char kSection[] = "diskmanager";

namespace {

constexpr uint32_t kSheetStyle = 0x08000001;
constexpr int kGroupPageIndex = 2;

struct DiskManagerState {
    std::array<HddInfo, DISK_TABLE_ROWS> table{};
    int count = 0;
    int chosenRow = NO_DISK_ROW;
    uint64_t selected = 0;
    HWND groupPage = HWND_INVALID;
};
DiskManagerState g_diskManager;

struct PageEntry {
    const char* key;
    WNDPROC proc;
};
constexpr PageEntry kPages[] = {
    {"baseset", DiskListPageProc}, {"disk_advance", SmartPageProc}, {"channelset", GroupChannelsPageProc}};

void InitSheet(HWND dialog) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    HWND sheet = CreateWindowEx("propsheet", "", kSheetStyle | STYLE_VISIBLE, 0, IDC_DISK_SHEET, 0, 0, rc.right,
                                rc.bottom + 5, dialog, 0);
    if (sheet == HWND_INVALID || !sheet) return;
    for (const PageEntry& page : kPages) {
        const CtrlInfo* key = FindOutputRecord(kSection, page.key);
        DialogTemplate t{};
        t.caption = key && key->caption ? key->caption : "";
        t.addData = reinterpret_cast<DWORD_PTR>(dialog);
        SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&t), reinterpret_cast<LPARAM>(page.proc));
    }
    SendMessage(sheet, PSM_SETACTIVEINDEX, 0, 0);
    // Without a channel to record there is nothing to give to a group.
    if (HasUsableChannel(32) == 0) SendMessage(sheet, PSM_SHOWPAGE, kGroupPageIndex, 0);
}

}  // namespace

int OpenDiskManagerDialog(HWND owner) {
    char caption[64] = {};
    CopyWindowCaption(kSection, caption, sizeof caption);
    return RunScreenDialog(owner, DiskManagerDlgProc,
                           {CurrentMenuInfo().win_width, CurrentMenuInfo().win_height, caption, SCREEN_EXSTYLE_FRAMED});
}

LRESULT DiskManagerDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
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

int FindHddRowById(int id) {
    for (int row = 0; row < g_diskManager.count; ++row)
        if (HddIdOf(g_diskManager.table[static_cast<size_t>(row)]) == id) return row;
    return NO_DISK_ROW;
}

int GetDiskCount() { return g_diskManager.count; }

int ReadDiskList(HddInfo* table) {
    std::memset(table, 0, sizeof(HddInfo) * DISK_TABLE_ROWS);  // the engine may write nothing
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
