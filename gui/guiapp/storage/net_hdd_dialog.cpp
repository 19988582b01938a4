// The network disk dialog (see net_hdd_dialog.h).
#include "net_hdd_dialog.h"

#include <algorithm>
#include <cstring>

#include "address_text.h"
#include "busy_cursor.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "net_hdd_address.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Adds a network disk to a free entry of the engine's table. InitDialog builds the controls and
// offers the entries not yet configured, and the chosen type shows or hides the iSCSI search
// button and target list. A search leaves its count in g_netHdd, FillIscsiTargetList reads that
// many names, and picking a row copies its name into the path field. The add button runs
// ApplyNetHddAdd; a nonzero code goes to ShowNetHddError and the dialog stays open, while 0 closes
// it.
constexpr char kSection[] = "netset";

namespace {

constexpr int kOk = 4101;
constexpr uint32_t kComboStyle = 0x4800000b;
constexpr uint32_t kAddressStyle = 0x48000221;
constexpr uint32_t kPathStyle = 0x48000000;
constexpr uint32_t kListStyle = 0x404c4000;
constexpr size_t kAddressLen = 64;
constexpr size_t kPathLen = 128;
constexpr const char* kLabelKeys[] = {"nethdd_num", "nethdd_type", "nethdd_ip", "nethdd_dir"};

// The count outlives the search because both the list filling and a later change of type need it.
struct NetHddState {
    int targetsFound = 0;
};
NetHddState g_netHdd;

// Gives "" for a missing record or caption, so callers can format or copy the result without a
// null check.
const char* CaptionOf(const char* key) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    return r && r->caption ? r->caption : "";
}

void Focus(HWND dialog, int id) {
    if (HWND h = GetDlgItem(dialog, id); h && h != HWND_INVALID) SetFocusChild(h);
}

void Show(HWND dialog, int id, bool on) {
    if (HWND h = GetDlgItem(dialog, id); h && h != HWND_INVALID) ShowWindow(h, on ? SW_SHOWNORMAL : SW_HIDE);
}

// Places the field right behind its label, at the record's right edge. A missing record gives
// HWND_INVALID, which is not null, so callers test for both.
HWND CreateField(HWND dialog, const char* key, const char* cls, uint32_t style, int id) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return HWND_INVALID;
    return CreateWindowEx(cls, "", style, 0, id, r->x + r->w, r->y, GetGlobalDefine(0), r->h, dialog, 0);
}

void FillEntryBox(HWND box) {
    const int configured = EngineGetNetHddMask();
    bool first = true;
    for (int n = 0; n < NET_HDD_COUNT; ++n) {
        // Items are added under the table index n and not under their position in the box;
        // ApplyNetHddAdd gets that index back from CB_GETCURINDEX. With entries 0 and 2 configured
        // (mask 5), the first item is n = 1, shown with the number 2, and it becomes the chosen
        // one.
        if ((configured >> n) & 1) continue;
        char text[64];
        FormatTextCut(text, sizeof text, "%s %d", CaptionOf("nethdd_num"), n + 1);
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
        if (first) SendMessage(box, CB_SETCURINDEX, static_cast<WPARAM>(n), 0);
        first = false;
    }
}

void CreateTargetList(HWND dialog) {
    const CtrlInfo* r = FindMainRecord(kSection, "nethdd_iscsi_list");
    if (!r) return;
    HWND list = CreateWindowEx("ListView", "", kListStyle, 0, IDC_NETHDD_TARGETS, r->x, r->y, r->w, r->h, dialog, 0);
    if (!list || list == HWND_INVALID) return;
    const struct {
        const char* key;
        int width;
    } columns[] = {{"iscsi_list_no", r->w / 5}, {"iscsi_list_dirct", r->w * 3 / 4}};
    // The widths take a fifth and three quarters of the list: at 400 pixels that is 80 + 300,
    // leaving 20 free.
    for (int i = 0; i < 2; ++i) {
        char caption[64];
        CopyTextCut(caption, sizeof caption, CaptionOf(columns[i].key));
        ListViewColumnInfo info{};
        info.index = i;
        info.width = columns[i].width;
        info.text = caption;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void InitDialog(HWND dialog) {
    // Drops the count of an earlier opening; otherwise choosing iSCSI would show a target list
    // that is still empty.
    g_netHdd = NetHddState{};
    const int grow = GetCtrlTextOverflow(FindMainRecord(kSection, "add"), 4);
    CreateLayoutButtonFit(dialog, kSection, "add", kOk, 1, -grow, 4);
    MarkFormDefault(dialog, kOk);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    Focus(dialog, IDCANCEL);
    if (HWND box = CreateField(dialog, "nethdd_num", "combobox", kComboStyle, IDC_NETHDD_ENTRY); box && box != HWND_INVALID)
        FillEntryBox(box);
    if (HWND type = CreateField(dialog, "nethdd_type", "combobox", kComboStyle, IDC_NETHDD_TYPE);
        type && type != HWND_INVALID) {
        SendMessage(type, CB_ADDSTRING, NET_HDD_TYPE_NAS, reinterpret_cast<LPARAM>(CaptionOf("nethdd_type_nas")));
        SendMessage(type, CB_ADDSTRING, NET_HDD_TYPE_ISCSI, reinterpret_cast<LPARAM>(CaptionOf("nethdd_type_iscsi")));
        // The dialog starts as NAS, which is why the search button created below is hidden at
        // once.
        SendMessage(type, CB_SETCURINDEX, NET_HDD_TYPE_NAS, 0);
    }
    CreateField(dialog, "nethdd_ip", "ipedit", kAddressStyle, IDC_NETHDD_ADDRESS);
    if (const CtrlInfo* r = FindMainRecord(kSection, "nethdd_iscsi_search")) {
        HWND search = CreateWindowEx("button", r->caption ? r->caption : "", LAYOUT_BUTTON_STYLE, 0, IDC_NETHDD_SEARCH,
                                     r->x, r->y, r->w, r->h - 2, dialog, 0);
        if (search && search != HWND_INVALID) ShowWindow(search, SW_HIDE);
    }
    // The limit of 127 bytes and the end byte exactly fill the kPathLen buffer that ApplyNetHddAdd
    // reads the path into.
    if (HWND path = CreateField(dialog, "nethdd_dir", "sledit", kPathStyle, IDC_NETHDD_PATH); path && path != HWND_INVALID)
        SendMessage(path, EM_LIMITTEXT, NET_HDD_PATH_MAX, 0);
    CreateTargetList(dialog);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (const char* key : kLabelKeys) DrawRecordCaption(hdc, kSection, key);
    FillBottomBand(dialog, hdc, OutputRecordHeight(kSection, "hint"));
    EndPaint(dialog, hdc);
}

int ChosenType(HWND dialog) {
    return static_cast<int>(SendDlgItemMessage(dialog, IDC_NETHDD_TYPE, CB_GETCURINDEX, 0, 0));
}

void OnType(HWND dialog) {
    const bool iscsi = ChosenType(dialog) == NET_HDD_TYPE_ISCSI;
    Show(dialog, IDC_NETHDD_SEARCH, iscsi);
    // The count survives a change to NAS and back, so targets already found show again without a
    // new search.
    Show(dialog, IDC_NETHDD_TARGETS, iscsi && g_netHdd.targetsFound > 0);
}

void OnSearch(HWND dialog) {
    // Held until the function returns, so it spans both the search and the reading of the target
    // names.
    BusyCursor busy;
    char address[kAddressLen] = "";
    GetDlgItemText(dialog, IDC_NETHDD_ADDRESS, address, sizeof address);
    // A negative result counts as no targets: a failed search and an empty one give the same hint,
    // and the stored count is never below 0.
    g_netHdd.targetsFound = std::max(EngineIscsiSearch(address, ISCSI_PORT), 0);
    if (g_netHdd.targetsFound > 0) {
        Show(dialog, IDC_NETHDD_TARGETS, true);
        FillIscsiTargetList(dialog);
    } else {
        Show(dialog, IDC_NETHDD_TARGETS, false);
        ShowHint(dialog, kSection, "nethdd_noiscsi");
    }
}

// A found target clicked: its name becomes the path.
void OnTargetNotify(HWND dialog, int code) {
    if (code != 1 && code != 2) return;
    HWND list = GetDlgItem(dialog, IDC_NETHDD_TARGETS);
    auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETCURRENTITEM, 0, 0));
    // No current item, so the path field keeps its text.
    if (!row) return;
    char name[ISCSI_TARGET_LEN] = "";
    ListViewSubItemInfo cell{};
    cell.column = 1;
    cell.text = name;
    cell.textMax = sizeof name;
    if (SendMessage(list, LVM_GETSUBITEMTEXT, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell)) < 0) return;
    // Forces an end in case the name filled the whole buffer.
    name[sizeof name - 1] = '\0';
    SetDlgItemText(dialog, IDC_NETHDD_PATH, name);
}

void OnAdd(HWND dialog) {
    // The right is checked before any field is read or anything is stored.
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_ADVANCE, 0) != 0) return;
    const int r = ApplyNetHddAdd(dialog);
    if (r != 0) {
        // The dialog stays open with its fields as typed, so the user can correct the one the hint
        // is about.
        ShowNetHddError(dialog, r);
        return;
    }
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_NETHDD_TYPE:
        if (code == CBN_SELCHANGE) OnType(dialog);
        return;
    case IDC_NETHDD_SEARCH: OnSearch(dialog); return;
    case IDC_NETHDD_TARGETS: OnTargetNotify(dialog, code); return;
    case kOk: OnAdd(dialog); return;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); return;
    default: return;
    }
}

// Type and port do not count: the same address and path added once as NAS and once as iSCSI is
// still the same disk. The compare is bounded by the field size, so it cannot run past a path that
// fills its field.
bool SameDisk(const NetHddEntry& a, const NetHddEntry& b) {
    return a.address == b.address && strncmp(a.path, b.path, sizeof a.path) == 0;
}

}  // namespace

// Refills the list from the engine's last search, whose targets are numbered from 1. A name that
// cannot be read ends the loop with -1, and the rows added so far stay. The search is ended last,
// after the names are read, and also when there is no list control.
int FillIscsiTargetList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_NETHDD_TARGETS);
    int result = 0;
    if (list && list != HWND_INVALID) {
        SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        for (int i = 1; i <= g_netHdd.targetsFound; ++i) {
            // The engine writes up to 128 bytes; one more keeps an end.
            char name[ISCSI_TARGET_LEN + 1] = {};
            if (EngineGetIscsiTarget(i, name) != 0) {
                result = -1;
                break;
            }
            ListViewItemInfo info{};
            info.index = i;
            info.height = GetSysCharHeight() + 6;
            const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
            // Without a row handle there is nothing to attach cells to, so this target is skipped
            // and the next one tried.
            if (added == -1 || added == 0) continue;
            char number[12];
            FormatTextCut(number, sizeof number, "%d", i);
            // The order is that of the columns: OnTargetNotify reads the name back from column 1.
            char* texts[] = {number, name};
            for (int c = 0; c < 2; ++c) {
                ListViewSubItemInfo cell{};
                cell.column = c;
                cell.text = texts[c];
                cell.textPixel = SysPixelIndex[15];
                SendMessage(list, LVM_SETSUBITEM, static_cast<WPARAM>(added), reinterpret_cast<LPARAM>(&cell));
            }
        }
    }
    EngineEndIscsiSearch();
    return result;
}

// Reads the whole table, changes entry n in it and writes the whole table back, so the other
// entries keep their values. The field checks all come before the first write: a return of -10,
// -11 or -12 leaves the engine unchanged.
int ApplyNetHddAdd(HWND dialog) {
    NetHddConfig table{};
    EngineGetNetHddConfig(&table);
    // With no free entry the box is empty and names none.
    const int n = static_cast<int>(SendDlgItemMessage(dialog, IDC_NETHDD_ENTRY, CB_GETCURINDEX, 0, 0));
    if (n < 0 || n >= NET_HDD_COUNT) return -1;
    NetHddEntry& entry = table.entries[n];
    const int type = ChosenType(dialog);
    // Whatever is not iSCSI is stored as NAS, including a box with no valid choice.
    entry.type = static_cast<uint8_t>(type == NET_HDD_TYPE_ISCSI ? NET_HDD_TYPE_ISCSI : NET_HDD_TYPE_NAS);
    // Only iSCSI sets the port; for NAS the entry keeps the one the table held.
    if (entry.type == NET_HDD_TYPE_ISCSI) entry.port = ISCSI_PORT;
    char address[kAddressLen] = "";
    GetDlgItemText(dialog, IDC_NETHDD_ADDRESS, address, sizeof address);
    uint32_t word = 0;
    // Both checks are needed: the address field also accepts a six-field form, which the parser
    // refuses because it does not fit the entry's four bytes.
    if (!IsValidIpText(address) || !ParseNetHddAddress(address, &word)) return -10;
    entry.address = word;
    char path[kPathLen] = "";
    GetDlgItemText(dialog, IDC_NETHDD_PATH, path, sizeof path);
    if (!IsSafeNetHddPath(path)) return -11;
    // Cleared first so that nothing of a longer old path remains behind a shorter new one.
    std::memset(entry.path, 0, sizeof entry.path);
    CopyTextCut(entry.path, sizeof entry.path, path);
    // Entries outside the mask are not compared, so leftovers in an unused one cannot count as a
    // duplicate. Entry n is left out because entry refers into the same table and would match
    // itself.
    const int configured = EngineGetNetHddMask();
    for (int other = 0; other < NET_HDD_COUNT; ++other)
        if (((configured >> other) & 1) && SameDisk(table.entries[other], entry) && other != n) return -12;
    // The table is stored before the disk is added from it; if the engine refuses the table, its
    // code is returned with nothing saved and no disk added.
    if (int r = EngineSetNetHddConfig(GetCurLoginId(), &table); r != 0) return r;
    EngineSaveParams();
    if (int r = EngineAddNetHdd(GetCurLoginId(), n, &entry, 1); r != 0) return r;
    return 0;
}

// Shows the hint for a code and, where one field is to blame, puts the focus there. Code -2 is not
// produced by ApplyNetHddAdd itself, so it can only come from the engine calls.
void ShowNetHddError(HWND dialog, int code) {
    switch (code) {
    case -12: ShowHint(dialog, kSection, "nethdd_err_exist"); Focus(dialog, IDC_NETHDD_ADDRESS); return;
    case -11: ShowValidWantedHint(dialog, kSection, "nethdd_dir"); Focus(dialog, IDC_NETHDD_PATH); return;
    case -10: ShowValidWantedHint(dialog, kSection, "nethdd_ip"); Focus(dialog, IDC_NETHDD_ADDRESS); return;
    case -2: ShowHint(dialog, kSection, "nethdd_err_maxiscsi"); Focus(dialog, IDC_NETHDD_TYPE); return;
    case -1: ShowHint(dialog, kSection, "nethdd_err_fail"); return;
    default: return;
    }
}

int OpenNetHddDialog(HWND owner) {
    char caption[64] = {};
    CopyTextCut(caption, sizeof caption, CaptionOf("nethdd_title"));
    return RunScreenDialog(owner, NetHddDlgProc,
                           {CurrentMenuInfo().win_width, CurrentMenuInfo().win_height, caption, SCREEN_EXSTYLE_FRAMED});
}

// For a command the low 16 bits of wParam are the control id and the next 16 the notification
// code: 0x000113E1 is code 1 from control 5089, the type box. After InitDialog the message still
// goes on to the default handling.
LRESULT NetHddDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
