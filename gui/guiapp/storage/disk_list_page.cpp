// The disk manager's list page: every disk with its size, state, property,
// type, free space and group; format, set, add and remove (see
// disk_manager.h).
#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "control.h"
#include "disk_manager.h"
#include "format_dialog.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hdd_set_dialog.h"
#include "hdd_texts.h"
#include "hints.h"
#include "layout_buttons.h"
#include "list_choice.h"
#include "net_hdd_dialog.h"
#include "record_page.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"
#include "window_desktop.h"

// Shows the disks in a checkable list and runs the actions of its buttons on the checked ones.
// FillDiskList reloads the shared disk table from the engine and gives each row its disk's id. A
// change of the checks arrives as a command of the list, upon which ReadSelection rebuilds the
// shared selection mask, and the button handlers work from that mask and not from the list.
// Refilling the list unchecks its rows, so a handler that refills it must afterwards clear the
// mask or check the rows again, or the two no longer agree.
constexpr char kSection[] = "diskmanager";

namespace {

constexpr uint32_t kListStyle = 0x484c4000;
constexpr int kColumnCount = 7;
// These are indexes into the texts that RowTexts writes and into the columns of AddColumns; the
// three must keep the same order.
constexpr int kStateColumn = 2, kFreeColumn = 5;
// Bits 16..23 of the selection: the network disks.
constexpr uint64_t kNetDiskBits = uint64_t{0xFF} << FIRST_NET_DISK_ID;
// With the first network id at 16 this is 0xFFFF, the ids 0..15.
constexpr uint64_t kLocalDiskBits = (uint64_t{1} << FIRST_NET_DISK_ID) - 1;

HWND Item(HWND page, int id) { return GetDlgItem(page, id); }
// A missing window may show as null or as HWND_INVALID, so both are tested before a handle is
// used.
bool Exists(HWND h) { return h && h != HWND_INVALID; }

// Shares the list's width among the columns in whole pixels. At w = 700 the widths are 100, 116,
// 87, 116, 77, 116 and 75, 687 in all, so rounding down keeps them inside the list.
void AddColumns(HWND list, int w) {
    struct Column {
        const char* key;
        int width;
    };
    const Column columns[kColumnCount] = {{"diskname", w / 7}, {"size", w / 6},     {"status", w / 8},
                                          {"diskattr", w / 6}, {"type", w / 9},     {"leftsize", w / 6},
                                          {"group", w / 9 - 2}};
    for (int i = 0; i < kColumnCount; ++i) {
        char caption[HDD_TEXT_LEN] = "";
        // A column without a record or caption is still added, with an empty heading, so the
        // indexes of the later columns do not shift.
        if (const CtrlInfo* r = FindMainRecord(kSection, columns[i].key); r && r->caption)
            CopyTextCut(caption, sizeof caption, r->caption);
        ListViewColumnInfo info{};
        info.index = i;
        info.width = columns[i].width;
        info.text = caption;
        info.flags = i == 0 ? LVCF_CHECKALL : 0;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void SetCell(HWND list, ListViewItem* row, int column, const char* text, uint32_t flags) {
    char copy[HDD_TEXT_LEN];
    CopyTextCut(copy, sizeof copy, text);
    ListViewSubItemInfo cell{};
    cell.flags = flags;
    cell.column = column;
    cell.text = copy;
    cell.textPixel = SysPixelIndex[15];
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// Writes the cells of one disk in column order. The name shown is the id plus one, so the disk of
// id 0 reads "1" and the first network disk, id 16, reads "17".
void RowTexts(const HddInfo& disk, char (&texts)[kColumnCount][HDD_TEXT_LEN]) {
    FormatTextCut(texts[0], HDD_TEXT_LEN, "%d", HddIdOf(disk) + 1);
    char size[SIZE_TEXT_LEN];
    FormatSizeText(size, disk.capacity, "MB");
    CopyTextCut(texts[1], HDD_TEXT_LEN, size);
    FormatHddStateText(texts[2], HDD_TEXT_LEN, disk);
    FormatHddPropertyText(texts[3], HDD_TEXT_LEN, disk);
    FormatHddTypeText(texts[4], HDD_TEXT_LEN, disk);
    FormatSizeText(size, disk.freeSpace, "MB");
    CopyTextCut(texts[5], HDD_TEXT_LEN, size);
    FormatTextCut(texts[6], HDD_TEXT_LEN, "%d", disk.group);
}

void AddDiskRow(HWND list, int index, const HddInfo& disk) {
    ListViewItemInfo info{};
    info.index = index;
    info.height = GetSysCharHeight() + 6;
    // The row carries the disk's id rather than its position in the table; ReadSelection and
    // CheckRowsAgain turn it into a bit of the mask.
    info.itemData = static_cast<DWORD_PTR>(HddIdOf(disk));
    info.flags = LVIF_CHECKCLICK;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    // The answer is the new row's pointer, which SetCell needs to address the cells; with -1 or 0
    // there is no row to fill.
    if (added == -1 || added == 0) return;
    auto* row = reinterpret_cast<ListViewItem*>(added);
    char texts[kColumnCount][HDD_TEXT_LEN];
    RowTexts(disk, texts);
    for (int c = 0; c < kColumnCount; ++c) SetCell(list, row, c, texts[c], c == 0 ? LVFLAG_CHECKBOX : 0);
}

// The list from the engine, every row unchecked.
void FillDiskList(HWND page) {
    HWND list = Item(page, IDC_DISK_LIST);
    if (!Exists(list)) return;
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    const int count = ReloadDiskTable();
    // The rows stay below the count just loaded, so GetDiskRow cannot answer null here.
    for (int row = 0; row < count; ++row) AddDiskRow(list, row, *GetDiskRow(row));
    SendMessage(list, LVM_SETHEADERCHECK, 0, 0);
}

void EnableRemove(HWND page, bool on) { SendDlgItemMessage(page, IDC_DISK_REMOVE, MSG_ENABLE, on ? 1 : 0, 0); }

// The selection from the list's checks; ids above 63 have no bit.
void ReadSelection(HWND page) {
    HWND list = Item(page, IDC_DISK_LIST);
    // The mask is built anew from zero, so a row that was unchecked drops out of it. Disks 1 and
    // 17 checked give 0x20002; its network part is 0x20000, so Remove is enabled, though OnRemove
    // will still refuse because of disk 1.
    uint64_t mask = 0;
    const int rows = Exists(list) ? static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < rows; ++i) {
        auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, i, 0));
        if (!row || SendMessage(list, LVM_GETCHECK, 0, reinterpret_cast<LPARAM>(row)) != 1) continue;
        const auto id = static_cast<int64_t>(row->itemData);
        // Shifting a 64-bit value by 64 or more, or by a negative number, is undefined, hence the
        // range test before the shift.
        if (id >= 0 && id < 64) mask |= uint64_t{1} << id;
    }
    SetSelectedDiskMask(mask);
    EnableRemove(page, (mask & kNetDiskBits) != 0);
}

// The state and free space of every row again, after a format.
void RefreshStateCells(HWND page) {
    HWND list = Item(page, IDC_DISK_LIST);
    const int count = ReloadDiskTable();
    for (int i = 0; i < count; ++i) {
        char texts[kColumnCount][HDD_TEXT_LEN];
        RowTexts(*GetDiskRow(i), texts);
        // Just these two cells are rewritten and no row is deleted, so the checks stay and still
        // match the selection mask.
        for (int column : {kStateColumn, kFreeColumn}) {
            ListViewSubItemInfo cell{};
            cell.row = i;
            cell.column = column;
            cell.text = texts[column];
            SendMessage(list, LVM_SETSUBITEMTEXT, 0, reinterpret_cast<LPARAM>(&cell));
        }
    }
}

// Looks through the table of the last reading, not the list window. One read-only disk among the
// checked ones is enough for OnFormat to refuse the whole format.
bool AnyCheckedReadOnly() {
    const uint64_t mask = GetSelectedDiskMask();
    for (int row = 0; row < GetDiskCount(); ++row) {
        const HddInfo* disk = GetDiskRow(row);
        const int id = HddIdOf(*disk);
        if (id < 64 && ((mask >> id) & 1) && disk->readOnly) return true;
    }
    return false;
}

void OnFormat(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_ADVANCE, 0) == -1) return;
    if (GetSelectedDiskMask() == 0) {
        ShowSelectDiskHint(page);
        return;
    }
    if (AnyCheckedReadOnly()) {
        ShowHint(page, kSection, "readonlydisk");
        return;
    }
    // The target has to be set before the dialog opens, since both its caption and its job are
    // chosen from it. The display switch is turned off for as long as the dialog is open and must
    // be turned on again after it.
    SetFormatTarget(FORMAT_TARGET_DISKS);
    EnableDispSwitch(0);
    OpenFormatDialog(page);
    EnableDispSwitch(1);
    RefreshStateCells(page);
}

int NetDiskCount() {
    int n = 0;
    for (int row = 0; row < GetDiskCount(); ++row)
        if (HddIdOf(*GetDiskRow(row)) >= FIRST_NET_DISK_ID) ++n;
    return n;
}

void OnAdd(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_ADVANCE, 0) != 0) return;
    // The count comes from the table as last loaded, with ids from 16 upwards taken as network
    // disks; at the limit the dialog is not opened at all.
    if (NetDiskCount() >= NET_HDD_COUNT) {
        ShowHint(page, kSection, "maxnas_hint");
        return;
    }
    // The disk highlighted before stays so once the network disk dialog
    // closes.
    const ListChoice chosen = TakeListChoice(Item(page, IDC_DISK_LIST));
    OpenNetHddDialog(page);
    FillDiskList(page);
    RestoreListChoice(Item(page, IDC_DISK_LIST), chosen);
    // The refilled list has no checks, so the old mask would name disks that no longer look
    // chosen, and Format or Set would act on them.
    SetSelectedDiskMask(0);
    EnableRemove(page, false);
    RefreshGroupPage();
}

// Expects OnRemove to have checked the rights, ruled out local disks and asked the user. The work
// runs on the calling thread, so the cursors are changed first and put back at the end.
void RemoveCheckedNetDisks(HWND page) {
    HWND list = Item(page, IDC_DISK_LIST);
    SetWindowCursor(page, GetSystemCursor(9));
    SetWindowCursor(list, GetSystemCursor(9));
    SetPowerKeyDownFlag(1);
    NetHddConfig config{};
    // The settings are read once, before the first removal, and each removal is handed the entry
    // of its own slot.
    EngineGetNetHddConfig(&config);
    uint64_t mask = GetSelectedDiskMask();
    for (int n = 0; n < NET_HDD_COUNT; ++n) {
        // Slot n belongs to disk id 16 + n: the bit of id 18 stands for slot 2 and
        // config.entries[2].
        const uint64_t bit = uint64_t{1} << (FIRST_NET_DISK_ID + n);
        if (!(mask & bit)) continue;
        EngineRemoveNetHdd(GetCurLoginId(), n, &config.entries[n], 1);
        mask &= ~bit;
    }
    SetSelectedDiskMask(mask);
    FillDiskList(page);
    RefreshGroupPage();
    EnableRemove(page, false);
    SetPowerKeyDownFlag(0);
    SetWindowCursor(page, GetSystemCursor(0));
    SetWindowCursor(list, GetSystemCursor(0));
}

void OnRemove(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_ADVANCE, 0) != 0) return;
    const uint64_t mask = GetSelectedDiskMask();
    if (mask == 0) {
        ShowSelectDiskHint(page);
        return;
    }
    // A single local disk in the selection stops the whole removal. Disks 2 and 17 give 0x20004,
    // whose local part is 4, so the hint appears and disk 17 stays too.
    if (mask & kLocalDiskBits) {
        ShowHint(page, kSection, "localhdd");
        return;
    }
    if (AskHint(page, kSection, "remove_hint") == IDNO) return;
    RemoveCheckedNetDisks(page);
}

// Restores the checks after a refill. Rows are matched by disk id because a disk may stand in
// another row after the reload; an id that is gone is passed over.
void CheckRowsAgain(HWND page, uint64_t mask) {
    HWND list = Item(page, IDC_DISK_LIST);
    const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
        auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, i, 0));
        const auto id = row ? static_cast<int64_t>(row->itemData) : -1;
        if (id >= 0 && id < 64 && ((mask >> id) & 1)) SendMessage(list, LVM_CHECKITEM, 0, reinterpret_cast<LPARAM>(row));
    }
}

void OnSet(HWND page) {
    const uint64_t mask = GetSelectedDiskMask();
    if (mask == 0) {
        ShowHint(page, kSection, "sethdd_hint");
        return;
    }
    // Taking away the lowest set bit leaves something only when two or more disks are checked:
    // 0x20002 leaves 0x20000, while 0x20000 alone leaves 0.
    if (mask & (mask - 1)) {
        ShowHint(page, kSection, "sethdd_hint2");
        return;
    }
    // With exactly one bit set, the number of zeros below it is the disk's id: 0x20000 gives 17.
    const int id = std::countr_zero(mask);
    const int row = FindHddRowById(id);
    // A disk that left the list has nothing to set.
    if (row == NO_DISK_ROW) return;
    // The settings dialog learns its disk from this row, so it is set before the dialog opens. The
    // row is an index into the table as it is now, and the refill below reloads that table.
    SetChosenDiskRow(row);
    const ListChoice chosen = TakeListChoice(Item(page, IDC_DISK_LIST));
    OpenHddSetDialog(page);
    FillDiskList(page);
    RestoreListChoice(Item(page, IDC_DISK_LIST), chosen);
    // The mask was not changed, so checking its disks again brings the new rows back in line with
    // it.
    CheckRowsAgain(page, mask);
    EnableRemove(page, id >= FIRST_NET_DISK_ID);
}

void CreateButtons(HWND page) {
    CreateLayoutButtonFit(page, kSection, "format", IDC_DISK_FORMAT, 1, 0, BUTTON_CAPTION_PADDING);
    CreateLayoutButton(page, "commons", "cancel_ok", IDCANCEL, 1);
    // add, remove and set grow leftwards as a group when a caption is wider
    // than its button.
    struct Grown {
        const char* key;
        int id;
        int extra;
    } grown[] = {{"add", IDC_DISK_ADD, 0}, {"remove", IDC_DISK_REMOVE, 0}, {"set", IDC_DISK_SET, 0}};
    for (Grown& g : grown) g.extra = GetCtrlTextOverflow(FindOutputRecord(kSection, g.key), BUTTON_CAPTION_PADDING);
    Rect client{};
    GetClientRect(page, &client);
    int shift = 0;
    // Runs from the last button to the first, adding up the extra widths. With extras of 10, 0 and
    // 20, set moves left by 20 and widens by 20, remove moves by 20, and add moves by 30 and
    // widens by 10, so the gaps between them stay as laid out.
    for (int i = static_cast<int>(std::size(grown)) - 1; i >= 0; --i) {
        shift += grown[i].extra;
        const CtrlInfo* r = FindOutputRecord(kSection, grown[i].key);
        if (!r) continue;
        CreateWindowEx("button", r->caption ? r->caption : "", LAYOUT_BUTTON_STYLE, 0, grown[i].id, r->x - shift,
                       client.bottom - r->h + 1, r->w + grown[i].extra, r->h - 2, page, 0);
    }
    EnableRemove(page, false);
}

// The selection is cleared first because the new list starts unchecked. The list is created before
// FillDiskList, which finds it by its id, and it ends above the bottom band that PaintPage fills
// from the same "hint" height.
void InitPage(HWND page) {
    SetSelectedDiskMask(0);
    SetChosenDiskRow(NO_DISK_ROW);
    Rect client{};
    GetClientRect(page, &client);
    const int hint = OutputRecordHeight(kSection, "hint");
    HWND list = CreateWindowEx("ListView", "", kListStyle, 0, IDC_DISK_LIST, 0, 0, client.right,
                               client.bottom - hint - 2, page, 0);
    if (Exists(list)) AddColumns(list, client.right);
    CreateButtons(page);
    FillDiskList(page);
}

void PaintPage(HWND page) {
    HDC hdc = BeginPaint(page);
    FillBottomBand(page, hdc, OutputRecordHeight(kSection, "hint"));
    EndPaint(page, hdc);
}

void OnCommand(HWND page, int id, int /*code*/) {
    switch (id) {
    // The notification code is ignored, so any command bearing the list's id rereads the checks;
    // the key handlers send one themselves for that purpose.
    case IDC_DISK_LIST: ReadSelection(page); return;
    case IDC_DISK_FORMAT: OnFormat(page); return;
    case IDC_DISK_ADD: OnAdd(page); return;
    case IDC_DISK_REMOVE: OnRemove(page); return;
    case IDC_DISK_SET: OnSet(page); return;
    case IDCANCEL: CloseRecordSheet(page); return;
    default: return;
    }
}

void ToggleHighlighted(HWND page, HWND list) {
    auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETCURRENTITEM, 0, 0));
    if (!row) {
        ShowHint(page, "alarmset", "itemselect");
        return;
    }
    if (SendMessage(list, LVM_GETCHECK, 0, reinterpret_cast<LPARAM>(row)) == 1) {
        SendMessage(list, LVM_UNCHECKITEM, 0, reinterpret_cast<LPARAM>(row));
        // With one row unchecked the list is no longer fully checked, so the header's check is
        // cleared as well.
        SendMessage(list, LVM_SETHEADERCHECK, 0, 0);
    } else {
        SendMessage(list, LVM_CHECKITEM, 0, reinterpret_cast<LPARAM>(row));
    }
    // The selection mask follows the checks only through this command; without it the buttons
    // would act on the old selection.
    SendMessage(page, MSG_COMMAND, IDC_DISK_LIST, 0);
}

// 1 when the key was the page's.
bool OnKey(HWND page, int key) {
    HWND list = Item(page, IDC_DISK_LIST);
    if (!Exists(list)) return false;
    // Toggling one row needs the focus on the list; toggling all rows works wherever the focus is
    // on the page.
    if (key == DISK_KEY_TOGGLE && GetFocusChild(page) == list) {
        ToggleHighlighted(page, list);
        return true;
    }
    if (key == DISK_KEY_TOGGLE_ALL) {
        SendMessage(list, LVM_TOGGLECHECKALL, 0, 0);
        SendMessage(page, MSG_COMMAND, IDC_DISK_LIST, 0);
        return true;
    }
    return false;
}

}  // namespace

LRESULT DiskListPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    // A key that the page has used ends here; the others go on to the common page handling.
    if (message == MSG_KEYDOWN && OnKey(page, static_cast<int>(wParam))) return 0;
    static constexpr RecordPageOps kOps = {InitPage, PaintPage, OnCommand, nullptr, {}};
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}
