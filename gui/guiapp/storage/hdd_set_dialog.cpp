// The HDD settings dialog (see hdd_set_dialog.h).
#include "hdd_set_dialog.h"

#include <algorithm>
#include <cstring>

#include "address_text.h"
#include "control.h"
#include "disk_manager.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hdd_texts.h"
#include "hints.h"
#include "layout_buttons.h"
#include "net_hdd_address.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Changes one disk's property (redundant, read-only or read-write), its HDD group and, for a
// network disk, its address and path. InitDialog records the chosen row, the disk id and the
// network configuration in g_hddSet, which the later steps share, so only one such dialog can be
// open at a time. On OK, ApplyHddSet first runs the checks, which collect the differences in an
// HddChange, and then sends the disk settings, the network entry and the request to save to the
// engine, in that order. A nonzero result keeps the dialog open and goes to ShowHddSetError.
constexpr char kSection[] = "hddset";

namespace {

constexpr int kOk = 4101;
constexpr uint32_t kRadioStyle = 0x48000009;
constexpr uint32_t kAddressStyle = 0x48000221;
constexpr uint32_t kPathStyle = 0x48000000;
constexpr size_t kFieldLen = 128;
// Runs parallel to kPropertyKeys: entry i of one belongs to entry i of the other, so both must be
// reordered together.
constexpr int kPropertyIds[] = {IDC_HDDSET_REDUNDANT, IDC_HDDSET_READONLY, IDC_HDDSET_READWRITE};
constexpr const char* kPropertyKeys[] = {"property_redundancy", "property_readonly", "property_readwrite"};
constexpr const char* kLabelKeys[] = {"hddnum", "property", "property_redundancy", "property_readonly",
                                      "property_readwrite", "group"};

// The defaults mean "no disk": with id -1 EntryOf gives -1, and IsNetDisk is false. config is the
// copy read at opening; it fills the fields and is the base of the edited entry.
struct HddSetState {
    int row = NO_DISK_ROW;
    int id = -1;
    NetHddConfig config{};
};
HddSetState g_hddSet;

// The network-disk entry of the disk, -1 for every other disk: only ids
// 16..23 name one.
int EntryOf(int id) { return id >= FIRST_NET_DISK_ID && id < NET_DISK_IDS_END ? id - FIRST_NET_DISK_ID : -1; }
bool IsNetDisk() { return EntryOf(g_hddSet.id) >= 0; }

bool Checked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { SendDlgItemMessage(dialog, id, BM_SETCHECK, on ? 1 : 0, 0); }
void Focus(HWND dialog, int id) {
    if (HWND h = GetDlgItem(dialog, id); h && h != HWND_INVALID) SetFocusChild(h);
}

void CreatePropertyRadios(HWND dialog, const HddInfo& disk) {
    const int d = GetGlobalDefine(1);
    for (int i = 0; i < 3; ++i)
        if (const CtrlInfo* r = FindMainRecord(kSection, kPropertyKeys[i]))
            CreateWindowEx("button", "", kRadioStyle, 0, kPropertyIds[i], r->x - d, r->y, d, r->h, dialog, 0);
    // Redundancy wins over read-only, so exactly one radio starts ticked even if a disk carries
    // both flags.
    const int on = disk.redundancy ? IDC_HDDSET_REDUNDANT : disk.readOnly ? IDC_HDDSET_READONLY : IDC_HDDSET_READWRITE;
    Check(dialog, on, true);
}

void CreateGroupBoxes(HWND dialog, const HddInfo& disk) {
    const CtrlInfo* group = FindMainRecord(kSection, "group");
    const CtrlInfo* place = FindMainRecord(kSection, "group_control");
    if (!group || !place) return;
    const int d = GetGlobalDefine(1);
    for (int k = 0; k < HDD_GROUP_COUNT; ++k) {
        // The offset (k - 1) * d puts the first box one cell left of the caption's x: with x 300
        // and d 40 the boxes start at 260, 300, 340 and so on. Paint spaces the group numbers by
        // the same formula, so the two must change together.
        CreateWindowEx("button", "", kRadioStyle, 0, IDC_HDDSET_GROUP_FIRST + k, (k - 1) * d + group->x, place->y, d,
                       group->h, dialog, 0);
        // Groups count from 1 and boxes from 0; a disk whose group is 0 leaves them all unticked.
        if (disk.group == k + 1) Check(dialog, IDC_HDDSET_GROUP_FIRST + k, true);
    }
}

// How far the address and path fields move right for the wider of their
// labels.
int FieldShift() {
    // Both fields take the same shift and so stay aligned: overflows of 12 and 30 move both by 30.
    return std::max(GetCtrlTextOverflow(FindMainRecord(kSection, "nethdd_ip"), 4),
                    GetCtrlTextOverflow(FindMainRecord(kSection, "nethdd_dir"), 4));
}

// Both fields are created for every disk but hidden unless it is a network disk; Paint leaves out
// their captions by the same test.
void CreateNetFields(HWND dialog) {
    const int shift = FieldShift();
    const NetHddEntry* entry = IsNetDisk() ? &g_hddSet.config.entries[EntryOf(g_hddSet.id)] : nullptr;
    if (const CtrlInfo* r = FindMainRecord(kSection, "nethdd_ip")) {
        char text[kFieldLen] = "";
        if (entry) FormatNetHddAddress(entry->address, text, sizeof text);
        HWND field = CreateWindowEx("ipedit", text, kAddressStyle, 0, IDC_HDDSET_ADDRESS, r->x + r->w + shift, r->y,
                                    GetGlobalDefine(0), r->h, dialog, 0);
        if (field && field != HWND_INVALID && !entry) ShowWindow(field, SW_HIDE);
    }
    if (const CtrlInfo* r = FindMainRecord(kSection, "nethdd_dir")) {
        char text[kFieldLen] = "";
        if (entry) CopyFieldText(text, sizeof text, entry->path, sizeof entry->path);
        HWND field = CreateWindowEx("sledit", text, kPathStyle, 0, IDC_HDDSET_PATH, r->x + r->w + shift, r->y,
                                    GetGlobalDefine(0), r->h, dialog, 0);
        if (field && field != HWND_INVALID) {
            SendMessage(field, EM_LIMITTEXT, NET_HDD_PATH_MAX, 0);
            if (!entry) ShowWindow(field, SW_HIDE);
        }
    }
}

void InitDialog(HWND dialog) {
    // Drops what an earlier opening left behind. If the row has no disk, the return below leaves
    // the id at -1 and the dialog without controls.
    g_hddSet = HddSetState{};
    g_hddSet.row = GetChosenDiskRow();
    const HddInfo* disk = GetDiskRow(g_hddSet.row);
    if (!disk) return;
    g_hddSet.id = HddIdOf(*disk);
    EngineGetNetHddConfig(&g_hddSet.config);
    CreateLayoutButton(dialog, "commons", "ok", kOk, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    Focus(dialog, IDCANCEL);
    if (const CtrlInfo* r = FindMainRecord(kSection, "hddnum")) {
        char number[16];
        // Ids count from 0 and the shown number from 1, so id 0 reads "1".
        FormatTextCut(number, sizeof number, "%d", g_hddSet.id + 1);
        CreateWindowEx("static", number, 0x48000000, 0, 0, r->x + r->w, r->y, r->w, r->h, dialog, 0);
    }
    CreatePropertyRadios(dialog, *disk);
    CreateGroupBoxes(dialog, *disk);
    CreateNetFields(dialog);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (const char* key : kLabelKeys) DrawRecordCaption(hdc, kSection, key);
    if (IsNetDisk()) {
        DrawRecordCaption(hdc, kSection, "nethdd_ip");
        DrawRecordCaption(hdc, kSection, "nethdd_dir");
    }
    if (const CtrlInfo* numbers = FindMainRecord(kSection, "group_number")) {
        const int d = GetGlobalDefine(1);
        for (int k = 0; k < HDD_GROUP_COUNT; ++k) {
            char text[8];
            FormatTextCut(text, sizeof text, "%d", k + 1);
            TextOutLen(hdc, d * (k - 1) + numbers->x, numbers->y, text, -1);
        }
    }
    FillBottomBand(dialog, hdc, OutputRecordHeight("formatdisk", "hint"));
    EndPaint(dialog, hdc);
}

// One of a set of radio buttons was pressed: it alone stays on.
void OnRadio(HWND dialog, int pressed, int first, int count) {
    // A press can find the radio already on and switch it off. The others are then off anyway, and
    // the last line ticks it again, so a set never ends up without a choice.
    if (Checked(dialog, pressed))
        for (int id = first; id < first + count; ++id)
            if (id != pressed) Check(dialog, id, false);
    Check(dialog, pressed, true);
}

void OnOk(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_ADVANCE, 0) != 0) return;
    SetWindowCursor(dialog, GetSystemCursor(9));
    const int r = ApplyHddSet(dialog);
    // The cursor is put back before the result is looked at, so it is normal again under an error
    // hint as well as on closing.
    SetWindowCursor(dialog, GetSystemCursor(0));
    if (r != 0) {
        ShowHddSetError(dialog, r);
        return;
    }
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void OnCommand(HWND dialog, int id) {
    // The range test and the count of 3 in OnRadio need the three property ids to be consecutive,
    // with IDC_HDDSET_REDUNDANT first.
    if (id >= IDC_HDDSET_REDUNDANT && id <= IDC_HDDSET_READWRITE) {
        OnRadio(dialog, id, IDC_HDDSET_REDUNDANT, 3);
        return;
    }
    if (id >= IDC_HDDSET_GROUP_FIRST && id < IDC_HDDSET_GROUP_FIRST + HDD_GROUP_COUNT) {
        OnRadio(dialog, id, IDC_HDDSET_GROUP_FIRST, HDD_GROUP_COUNT);
        return;
    }
    if (id == kOk) OnOk(dialog);
    if (id == IDCANCEL) SendMessage(dialog, MSG_CLOSE, 0, 0);
}

// ---- The checks and the store ------------------------------------------------

struct HddChange {
    // The checks fill these fields, and StoreDisk and ApplyHddSet read them to decide which engine
    // calls are needed.
    bool propertyChanged = false;
    // Worked out only when the redundant radio is ticked; otherwise it stays false and says
    // nothing about the other disks.
    bool otherPlainDisk = false;
    bool groupChanged = false;
    // 0 until CheckGroup finds a ticked box, then 1..HDD_GROUP_COUNT.
    int newGroup = 0;
    bool entryChanged = false;
    NetHddEntry entry{};
};

// Looks for a disk other than the chosen one that is neither redundant nor read-only. With a
// single disk in the list the answer is false, so that disk cannot be made redundant.
bool AnotherPlainDisk(int chosen) {
    for (int row = 0; row < GetDiskCount(); ++row) {
        const HddInfo* disk = GetDiskRow(row);
        if (row != chosen && !disk->redundancy && !disk->readOnly) return true;
    }
    return false;
}

// Compares the radios with the disk's flags and returns -13 when the disk would become redundant
// with no plain disk beside it. Either flag can mark the change: going from redundant to read-only
// alters both.
int CheckProperty(HWND dialog, HddInfo* disk, HddChange* change) {
    const uint16_t redundant = Checked(dialog, IDC_HDDSET_REDUNDANT) ? 1 : 0;
    change->propertyChanged |= redundant != disk->redundancy;
    disk->redundancy = redundant;
    if (redundant) {
        change->otherPlainDisk = AnotherPlainDisk(g_hddSet.row);
        if (!change->otherPlainDisk) return -13;
    }
    const int16_t readOnly = Checked(dialog, IDC_HDDSET_READONLY) ? 1 : 0;
    change->propertyChanged |= readOnly != disk->readOnly;
    disk->readOnly = readOnly;
    if (Checked(dialog, IDC_HDDSET_READWRITE)) {
        disk->redundancy = 0;
        disk->readOnly = 0;
    }
    return 0;
}

int CheckGroup(HWND dialog, const HddInfo& disk, HddChange* change) {
    // The first ticked box ends the search: box 2 gives group 3. An unchanged group returns
    // without the question; a refusal gives -14, which stops ApplyHddSet before StoreDisk.
    for (int k = 0; k < HDD_GROUP_COUNT && change->newGroup == 0; ++k)
        if (Checked(dialog, IDC_HDDSET_GROUP_FIRST + k)) change->newGroup = k + 1;
    if (change->newGroup == disk.group) return 0;
    if (AskHint(dialog, kSection, "setgroupinfo") != IDYES) return -14;
    change->groupChanged = true;
    return 0;
}

// Call it only for a network disk: n indexes the entries unchecked and would be -1 for another
// disk. The edited entry starts from the copy made at opening, so fields the dialog does not show
// are carried along, while changes are judged against the configuration read afresh here.
int CheckNetEntry(HWND dialog, HddChange* change) {
    const int n = EntryOf(g_hddSet.id);
    NetHddConfig current{};
    EngineGetNetHddConfig(&current);
    NetHddEntry& entry = change->entry;
    entry = g_hddSet.config.entries[n];
    char address[kFieldLen] = "";
    GetDlgItemText(dialog, IDC_HDDSET_ADDRESS, address, sizeof address);
    uint32_t word = 0;
    if (!IsValidIpText(address) || !ParseNetHddAddress(address, &word)) return -15;
    entry.address = word;
    change->entryChanged |= word != current.entries[n].address;
    char path[kFieldLen] = "";
    GetDlgItemText(dialog, IDC_HDDSET_PATH, path, sizeof path);
    if (!IsSafeNetHddPath(path)) return -16;
    // The whole field is zeroed first because memcmp below compares all of it: going from
    // "/data/video" to "/data" would otherwise leave the old tail behind the terminator.
    std::memset(entry.path, 0, sizeof entry.path);
    CopyTextCut(entry.path, sizeof entry.path, path);
    change->entryChanged |= std::memcmp(entry.path, current.entries[n].path, sizeof entry.path) != 0;
    if (!change->entryChanged) return 0;
    const int mask = EngineGetNetHddMask();
    for (int other = 0; other < NET_HDD_COUNT; ++other) {
        // Only entries in use, by their bit in the mask, can clash. The same address with another
        // path is allowed; address and path must both match for -17.
        if (other == n || !((mask >> other) & 1)) continue;
        const NetHddEntry& e = current.entries[other];
        if (e.address == entry.address && strncmp(e.path, entry.path, sizeof e.path) == 0) return -17;
    }
    return 0;
}

uint64_t GroupChannels(int group) {
    uint64_t mask = 0;
    // A failed read counts as a group without channels.
    return EngineGetHddGroupChannels(group, &mask) == 0 ? mask : 0;
}

void StoreDisk(const HddInfo& disk, int oldGroup, const HddChange& change) {
    const int login = GetCurLoginId();
    const int id = g_hddSet.id;
    // Output switching stays off until the last line turns it on again, so a return added in
    // between would leave it off.
    EnableDispSwitch(0);
    // The property is sent even if it did not change; only the begin and apply calls below depend
    // on propertyChanged. A redundant disk gets here with otherPlainDisk set, since CheckProperty
    // has already turned away the other case.
    if (disk.redundancy && change.otherPlainDisk)
        EngineSetHddRedundant(login, id, 0, 1);
    else if (disk.readOnly)
        EngineSetHddReadOnly(login, id, 0, 1);
    else if (!disk.redundancy)
        EngineSetHddReadWrite(login, id, 0, 1);
    if (change.propertyChanged) {
        EngineBeginHddChange();
        // An id of 64 or more would be an undefined shift, so it yields an empty mask. Id 40
        // becomes bit 8 of the high word.
        const uint64_t bit = id < 64 ? uint64_t{1} << id : 0;
        EngineApplyHddChange(static_cast<uint32_t>(bit), static_cast<uint32_t>(bit >> 32));
    }
    if (change.groupChanged) {
        // The old group's channels must be read before the disk moves. The XOR keeps the channels
        // that belong to just one of the two groups: 0x0F and 0x3C give 0x33, which is channels 1,
        // 2, 5 and 6.
        uint64_t moved = GroupChannels(oldGroup);
        EngineSetHddGroup(login, id, 0, change.newGroup, 1);
        moved ^= GroupChannels(change.newGroup);
        EngineUpdateGroupChannels(static_cast<uint32_t>(moved), static_cast<uint32_t>(moved >> 32));
        // The move can change what an open group page shows, so it is reloaded after the engine
        // has the new group.
        RefreshGroupPage();
    }
    EnableDispSwitch(1);
}

}  // namespace

// Returns 0, -1 if the row no longer has a disk, a check's code (-13 to -17) or the engine's
// result for the network entry. All checks come before StoreDisk, so a refused input or a declined
// question sends no setting to the engine.
int ApplyHddSet(HWND dialog) {
    HddInfo* disk = GetDiskRow(g_hddSet.row);
    if (!disk) return -1;
    HddChange change;
    const int oldGroup = disk->group;
    if (int r = CheckProperty(dialog, disk, &change); r != 0) return r;
    if (int r = CheckGroup(dialog, *disk, &change); r != 0) return r;
    if (IsNetDisk())
        if (int r = CheckNetEntry(dialog, &change); r != 0) return r;
    StoreDisk(*disk, oldGroup, change);
    if (change.entryChanged) {
        const int r = EngineModifyNetHdd(GetCurLoginId(), EntryOf(g_hddSet.id), &change.entry, 1);
        if (r != 0) return r;
    }
    EngineSaveParams();
    return 0;
}

// Shows the hint for a code and, where a control is to blame, moves the focus to it. The checks
// never return -2; it can only come from EngineModifyNetHdd. Code -14 stays silent because the
// user has just answered the question.
void ShowHddSetError(HWND dialog, int code) {
    switch (code) {
    case -17: ShowHint(dialog, "netset", "nethdd_err_exist"); Focus(dialog, IDC_HDDSET_ADDRESS); return;
    case -16: ShowValidWantedHint(dialog, kSection, "nethdd_dir"); Focus(dialog, IDC_HDDSET_PATH); return;
    case -15: ShowValidWantedHint(dialog, kSection, "nethdd_ip"); Focus(dialog, IDC_HDDSET_ADDRESS); return;
    case -13: ShowHint(dialog, kSection, "redunderror"); Focus(dialog, IDC_HDDSET_REDUNDANT); return;
    case -2: ShowHint(dialog, "netset", "nethdd_err_maxiscsi"); return;
    default: return;
    }
}

int OpenHddSetDialog(HWND owner) {
    // Without a listed disk there is nothing to set.
    if (!GetDiskRow(GetChosenDiskRow())) return -1;
    return RunMenuScreen(owner, HddSetDlgProc, kSection, CurrentMenuInfo(), SCREEN_EXSTYLE);
}

LRESULT HddSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND: OnCommand(dialog, static_cast<int>(wParam & 0xFFFF)); return 0;
    // OK and Cancel both end here with result 0, so the result does not tell them apart.
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
