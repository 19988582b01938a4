// The network camera search and the network parameters of a found device
// (see ipc_search_dialog.h).
#include "ipc_search_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "address_text.h"
#include "busy_cursor.h"
#include "camera_form.h"
#include "control.h"
#include "control_listview.h"
#include "graphics.h"
#include "process_end.h"
#include "text.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "list_choice.h"
#include "output_state.h"
#include "preview_set_dialog.h"
#include "screen_dialog.h"
#include "user_rights.h"
#include "window.h"

// Searches the network for cameras, lists what was found, and turns a chosen entry or typed values
// into a new IP channel; a second dialog changes the network parameters of a listed device.
// RefreshIpcSearch fills g_result, and the rows, the add form and the parameters dialog refer to
// it by entry number from 1, with g_search.selected naming the current entry. OK reads the form,
// stores the channel in the engine and then places it in the main output's sequence. A new search
// replaces g_result and rebuilds the rows, so an entry number holds only until then.
constexpr char kSection[] = "ipcameraset";

// The row order is the order in the vendor box, while the number is the vendor value that records
// and checks use. The two differ: the third row carries 5.
const TypeTextRow IpcVendorTable[IPC_VENDORS] = {
    {"ipc_selvantor", 0}, {"ipc_axis", 3}, {"ipc_bosch", 5}, {"ipc_panasonic", 1}, {"ipc_sanyo", 4}, {"ipc_sony", 2},
};

namespace {

constexpr uint32_t kListStyle = 0x484C0000;
constexpr uint32_t kGridBoxStyle = 0x4800004B;
constexpr uint32_t kBoxStyle = 0x4800000B;
constexpr uint32_t kAddrStyle = 0x48000100;
constexpr uint32_t kDigitsStyle = 0x48000200;
constexpr uint32_t kTextStyle = 0x48000000;
constexpr uint32_t kPasswordStyle = 0x48000020;
constexpr uint32_t kIpv4Style = 0x48000221;
constexpr uint32_t kMaskStyle = 0x48000241;
constexpr int kCellLen = 128;
constexpr int kPortMin = 1;
constexpr int kPortMax = 65535;

struct SearchState {
    HWND dialog = HWND_INVALID;
    int selected = 0;  // the entry (from 1) the form and the parameters dialog use; 0 none
    // Kept in step with the vendor box by FillFormFromEntry and OnSearchCommand, because ReadForm
    // takes the vendor from here.
    int vendor = 0;    // the add form's vendor
    // The rows' address texts (the rows' additional data), freed with the rows.
    std::deque<std::string> rowAddresses;
};
SearchState& g_search = NeverDestroyed<SearchState>();
IpcSearchResult g_result{};  // every search overwrites it

// The captions PaintFormLabels draws for the add form; the keys are those CreateForm uses for its
// controls.
constexpr const char* kFormKeys[] = {"ipchannel", "ipaddr", "manageport", "channelport", "title_factory",
                                     "title_username", "password"};
// The index of a key is also the offset of its control from IDC_NETPARAM_FIRST: "ipaddr_menu" is
// key 2 and control IDC_NETPARAM_FIRST + 2.
constexpr const char* kNetParamKeys[] = {"ipchannel_menu", "macaddr_menu", "ipaddr_menu", "maskaddr_menu",
                                         "manageport_menu", "password_menu"};

bool Exists(HWND h) { return h && h != HWND_INVALID; }
HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_IPCS_LIST); }

// Entry n (from 1) of the last search, copied whole; false when the engine
// has none.
bool ReadEntry(int n, IpcSearchEntry& entry) {
    // The row limit applies here as in FillIpcSearchList, so an entry too far down to be listed
    // cannot be read either.
    if (n < 1 || n > g_result.count || n > IPC_SEARCH_MAX_ROWS) return false;
    const void* item = EngineGetListItem(g_result.list, n);
    if (!item) return false;
    // A full copy lets a caller go on using the entry after the result list has been replaced.
    std::memcpy(&entry, item, sizeof entry);
    return true;
}

void SetText(HWND dialog, int id, const char* text) {
    HWND h = GetDlgItem(dialog, id);
    if (Exists(h)) SetWindowText(h, text);
}

// The decimal port of a field: -1 for anything but 1..5 digits.
int ReadPort(HWND dialog, int id) {
    char text[8];
    ReadBoundedText(dialog, id, text, sizeof text, 5);
    // The -1 lies below kPortMin, so callers need just their range test to refuse bad text.
    if (!IsDigitsOnly(text)) return -1;
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

// A dotted quad typed into an address field, first octet high.
uint32_t ParseDottedQuad(const char* text) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Fewer than four numbers give 0 and not a partial address.
    if (std::sscanf(text, "%u.%u.%u.%u", &a, &b, &c, &d) != 4) return 0;
    return (a & 0xFF) << 24 | (b & 0xFF) << 16 | (c & 0xFF) << 8 | (d & 0xFF);
}

// ---- The add form ----

void FillFreeIpChannels(HWND dialog) {
    HWND box = GetDlgItem(dialog, IDC_IPCS_CHANNEL);
    if (!Exists(box)) return;
    uint32_t mask[2] = {};
    EngineGetIpChannelMask(mask);
    // One 32-bit mask word is tested, so the clamp keeps the shift below within 0..31.
    const int count = std::clamp(EngineGetIpChannelCount(), 0, 32);
    int first = 0;
    for (int n = 1; n <= count; ++n) {
        // A set bit is a channel in use. With bits 0, 1 and 3 set, D3 is the first one offered and
        // becomes the selection.
        if (mask[0] >> (n - 1) & 1) continue;
        char text[8];
        std::snprintf(text, sizeof text, "D%d", n);
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
        if (first == 0) first = n;
    }
    // Selects by the value n, not by list position. With no free channel the box stays empty.
    if (first != 0) SendMessage(box, CB_SETCURINDEX, static_cast<WPARAM>(first), 0);
}

void CreateForm(HWND dialog) {
    CreateFormField(dialog, kSection, "ipchannel", "combobox", kGridBoxStyle, IDC_IPCS_CHANNEL, "");
    CreateFormEdit(dialog, kSection, "ipaddr", kAddrStyle, IDC_IPCS_ADDR, 48, "");
    // This port and the user name below are the defaults of vendor 0, the vendor selected when the
    // form opens.
    CreateFormEdit(dialog, kSection, "manageport", kDigitsStyle, IDC_IPCS_PORT, 5, "8000");
    CreateFormField(dialog, kSection, "channelport", "combobox", kBoxStyle, IDC_IPCS_REMOTE, "");
    CreateFormField(dialog, kSection, "title_factory", "combobox", kBoxStyle, IDC_IPCS_VENDOR, "");
    CreateFormEdit(dialog, kSection, "title_username", kTextStyle, IDC_IPCS_USER, 32, "admin");
    CreateFormEdit(dialog, kSection, "password", kPasswordStyle, IDC_IPCS_PASSWORD, 16, "");
    FillFreeIpChannels(dialog);
    FillRemoteChannels(dialog, IDC_IPCS_REMOTE, 1);
    FillIpcVendorList(dialog, IDC_IPCS_VENDOR, 0);
}

void FillFormFromEntry(HWND dialog, const IpcSearchEntry& entry) {
    SetText(dialog, IDC_IPCS_ADDR, FormatIpAddr2(entry.address));
    char port[16];
    std::snprintf(port, sizeof port, "%d", static_cast<int>(entry.port));
    SetText(dialog, IDC_IPCS_PORT, port);
    // Stored along with the box selection; otherwise ReadForm would check and save the vendor
    // chosen before.
    g_search.vendor = entry.vendor;
    SendDlgItemMessage(dialog, IDC_IPCS_VENDOR, CB_SETCURINDEX, entry.vendor, 0);
    char user[32];
    // The search supplies address, port and vendor, while the user name is the vendor's default.
    // The password and both channel boxes keep what they hold.
    GetIpcDefaultUser(entry.vendor, user, sizeof user);
    SetText(dialog, IDC_IPCS_USER, user);
}

// ---- The result list ----

int CompareIpcAddrItems(ListViewItem* a, ListViewItem* b, ListViewSortInfo* /*info*/) {
    auto text = [](ListViewItem* item) {
        // A missing item or text compares as an empty string, so strcmp gets valid pointers and
        // such rows sort first.
        const char* t = item ? reinterpret_cast<const char*>(item->itemData) : nullptr;
        return t ? t : "";
    };
    return std::strcmp(text(a), text(b));
}

void AddColumns(HWND list, int w) {
    struct Column {
        const char* section;
        const char* key;
        int width;
        bool sorted;
    };
    // The widths add up to about 2.2 times w, so the columns extend well past the visible part of
    // the list.
    const Column columns[] = {
        {"userset", "sequence", w / 12, false},           {kSection, "ipaddr", w / 4, true},
        {kSection, "channum", w / 7, false},              {kSection, "devtype", w / 6, false},
        {kSection, "factory", w / 5, false},              {"systeminform", "sequence", w / 4, false},
        {kSection, "maskaddr_menu", w / 4, true},         {kSection, "macaddr_menu", w / 3, false},
        {kSection, "manageport_menu", w / 5, false},      {"systeminform", "mainversion", w / 3, false},
    };
    // The index follows the table order, and SetEntryCells addresses the same columns by number,
    // so a new column has to be added in both places.
    int index = 0;
    for (const Column& c : columns) {
        char caption[kCellLen] = "";
        if (const CtrlInfo* r = FindMainRecord(c.section, c.key); r && r->caption)
            CopyTextCut(caption, sizeof caption, r->caption);
        ListViewColumnInfo info{};
        info.index = index++;
        info.width = c.width;
        info.text = caption;
        info.compare = c.sorted ? CompareIpcAddrItems : nullptr;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void SetCell(HWND list, ListViewItem* row, int column, const char* text) {
    char copy[kCellLen];
    CopyTextCut(copy, sizeof copy, text);
    ListViewSubItemInfo cell{};
    cell.column = column;
    cell.text = copy;
    cell.textPixel = SysPixelIndex[15];
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void SetEntryCells(HWND list, ListViewItem* row, int n, const IpcSearchEntry& e) {
    char text[kCellLen];
    std::snprintf(text, sizeof text, "%d", n);
    SetCell(list, row, 0, text);
    SetCell(list, row, 1, FormatIpAddr2(e.address));
    std::snprintf(text, sizeof text, "%d", e.channels);
    SetCell(list, row, 2, text);
    SetCell(list, row, 3, FormatIpcDeviceType(e.deviceType));
    LookupTypeText(kSection, IpcVendorTable, IPC_VENDORS, e.vendor, text, sizeof text);
    SetCell(list, row, 4, text);
    // Serial number and firmware come from the device: never past their fields.
    CopyFieldText(text, sizeof text, e.serial, sizeof e.serial);
    SetCell(list, row, 5, text);
    // The mask is formatted from its four bytes in stored order, without going through an integer.
    SetCell(list, row, 6, FormatIpv4Bytes(std::span<const unsigned char, 4>(e.netmask, 4)).c_str());
    char mac[MAC_TEXT_LEN];
    FormatMacText(mac, e.mac);
    SetCell(list, row, 7, mac);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(e.port));
    SetCell(list, row, 8, text);
    CopyFieldText(text, sizeof text, e.firmware, sizeof e.firmware);
    SetCell(list, row, 9, text);
}

void AddEntryRow(HWND list, int n, const IpcSearchEntry& e) {
    // The row keeps a bare pointer to this text, so the string must outlive the row and stay put.
    // Adding at the end of a deque does not move the elements already there, as a growing vector
    // would.
    g_search.rowAddresses.emplace_back(FormatIpAddr2(e.address));
    ListViewItemInfo info{};
    // Rows count from 0 and entries from 1; SelectedEntry adds the 1 back.
    info.index = n - 1;
    info.height = GetCurFontHeight() + 6;
    info.itemData = reinterpret_cast<DWORD_PTR>(g_search.rowAddresses.back().c_str());
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    // Both values mean that no row was made. The text then stays unused in rowAddresses until
    // ClearRows.
    if (added == -1 || added == 0) return;
    SetEntryCells(list, reinterpret_cast<ListViewItem*>(added), n, e);
}

void ClearRows(HWND list) {
    // The rows go before the strings, because each row points into rowAddresses.
    if (Exists(list)) SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    g_search.rowAddresses.clear();
    g_search.selected = 0;
}

void FillIpcSearchList(HWND dialog) {
    HWND list = List(dialog);
    if (!Exists(list)) return;
    const int count = std::min(g_result.count, IPC_SEARCH_MAX_ROWS);
    for (int n = 1; n <= count; ++n) {
        // Drawing is held back while several rows are added and released before the last one. Both
        // switches come before ReadEntry, so an unreadable last entry cannot leave the list
        // frozen; a single row needs neither.
        if (count > 1 && n == 1) SendMessage(list, LVM_DISABLEFLUSH, 0, 0);
        if (count > 1 && n == count) SendMessage(list, LVM_ENABLEFLUSH, 0, 0);
        IpcSearchEntry entry{};
        if (!ReadEntry(n, entry)) continue;
        if (n == 1) {
            // The first entry is chosen without a click, so the form is filled right after a
            // search. If it cannot be read, selected stays 0.
            g_search.selected = 1;
            FillFormFromEntry(dialog, entry);
        }
        AddEntryRow(list, n, entry);
    }
}

// The entry (from 1) of the highlighted row; 0 when none is highlighted.
int SelectedEntry(HWND dialog) {
    HWND list = List(dialog);
    int index = -1;
    const LRESULT row = Exists(list) ? SendMessage(list, LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&index)) : 0;
    // Needs both a row and an index: index 2 gives entry 3, and a missing list gives 0.
    return row == 0 || index < 0 ? 0 : index + 1;
}

// ---- Adding from the form ----

struct FormValues {
    // The IP channel to occupy, from 1; the camera's own channel is in record.cameraChannel.
    int channel = 0;
    IpChannelConfig record{};
};

// An address typed in digits and dots is an IP address, and each of its
// fields must lie within 0..255 as in the address controls; any other text
// names the camera's host. 0, or -1 after the refusal's hint.
int CheckFormAddress(HWND dialog, const char* text) {
    // One character other than a digit or dot makes the text a host name, which is accepted here
    // without further checks.
    if (std::strspn(text, "0123456789.") != std::strlen(text)) return 0;
    for (const char* p = text; *p;) {
        int value = 0;
        // The cap stops a long run of digits from overflowing: the largest intermediate value is
        // 99999 * 10 + 9 = 999999.
        for (; *p >= '0' && *p <= '9'; ++p) value = std::min(value * 10 + (*p - '0'), 99999);
        if (value > 255) {
            ShowValueRangeHint(dialog, value, 0, 255);
            return -1;
        }
        // Just digits and dots get this far, so each pass consumes at least one character and the
        // loop ends.
        if (*p == '.') ++p;
    }
    // The loop judges numbers, not shape; a text such as "10.1.2" passes it and is left to this
    // check.
    if (IsValidIpText(text)) return 0;
    ShowValidWantedHint(dialog, kSection, "ipaddr");
    return -1;
}

// Reads the form in field order; the refused field's id, else 0.
int ReadForm(HWND dialog, FormValues& v) {
    v.channel = SelectedValue(dialog, IDC_IPCS_CHANNEL);
    // Also catches a box without a selection, as when no IP channel is free.
    if (v.channel < 1 || v.channel > 32) {
        ShowValidWantedHint(dialog, kSection, "ipchannel");
        return IDC_IPCS_CHANNEL;
    }
    ReadBoundedText(dialog, IDC_IPCS_ADDR, v.record.address, sizeof v.record.address, 64);
    if (v.record.address[0] == '\0') {
        ShowValidWantedHint(dialog, kSection, "ipaddr");
        return IDC_IPCS_ADDR;
    }
    // CheckFormAddress has already shown its hint, so just the field to focus is returned.
    if (CheckFormAddress(dialog, v.record.address) != 0) return IDC_IPCS_ADDR;
    const int port = ReadPort(dialog, IDC_IPCS_PORT);
    if (port < kPortMin || port > kPortMax) {
        ShowIntRangeHint(dialog, kSection, "manageport", kPortMin, kPortMax);
        return IDC_IPCS_PORT;
    }
    if (!CheckIpcPort(g_search.vendor, port)) {
        ShowIpcPortError(dialog, g_search.vendor);
        return IDC_IPCS_PORT;
    }
    v.record.port = port;
    v.record.cameraChannel = static_cast<uint8_t>(std::clamp(SelectedValue(dialog, IDC_IPCS_REMOTE), 1, 4));
    v.record.vendor = static_cast<uint16_t>(g_search.vendor);
    ReadBoundedText(dialog, IDC_IPCS_USER, v.record.user, sizeof v.record.user, 32);
    // Read after the last check, so a refused form leaves no password in v.
    ReadBoundedText(dialog, IDC_IPCS_PASSWORD, v.record.password, sizeof v.record.password, 16);
    v.record.reserved1 = 0;
    return 0;
}

// The new channel goes into the first empty slot of the main output's
// sequence that keeps the IP channels shown within the device's capacity.
void PlaceInMainSequence(int channelValue) {
    const int main = GetMainDispDev();
    PreviewConfig record{};
    EngineGetPreviewConfig(main, &record);
    const int capacity = GetDeviceAbility()->chanCapacity;
    for (int s = 0; s < PREVIEW_ROW_TILES; ++s) {
        // Row 1 decides whether a slot is free, and the channel then goes into that slot in each
        // row from 1 up, so the layouts stay alike.
        if (record.rows[1][s] != PREVIEW_TILE_EMPTY) continue;
        for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) record.rows[row][s] = static_cast<uint8_t>(channelValue);
        // The first slot that keeps the total within capacity ends the search. The other outputs
        // count too: 5 here and 3 elsewhere just fit a capacity of 8.
        if (MaxIpChansShown(record) + CountIpChansOtherOutputs(main) <= capacity) break;
        // Over capacity the slot is emptied again before the next one is tried. If none fits, the
        // channel exists but stands in no slot.
        for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) record.rows[row][s] = PREVIEW_TILE_EMPTY;
    }
    EngineSetPreviewConfig(GetCurLoginId(), main, &record);
    // Saving follows the set call, so the saved parameters include the new sequence.
    EngineSaveParams();
}

void ShowAddRefusal(HWND dialog, int result) {
    switch (result) {
    case -1: ShowHint(dialog, kSection, "sethint"); break;
    case -4: ShowHint(dialog, kSection, "ipcadd_conflict"); break;
    case -7: ShowValidWantedHint(dialog, kSection, "ipaddr"); break;
    // Other results bring no hint; the user is just returned to the address field.
    default: break;
    }
    FocusField(dialog, IDC_IPCS_ADDR);
}

// ---- The search dialog ----

void CreateSearchControls(HWND dialog) {
    Rect client{};
    GetClientRect(dialog, &client);
    // The record is tested only for presence: without it no list is created, and the functions
    // that use the list check for that.
    if (FindOutputRecord("diskmanager", "hint")) {
        const CtrlInfo* channel = FindOutputRecord(kSection, "ipchannel");
        // The list ends 10 pixels above the first form row, or above the bottom edge when that row
        // has no record.
        const int h = (channel ? channel->y : client.bottom) - 10;
        HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_IPCS_LIST, 0, 0, client.right, h,
                                   dialog, 0);
        if (Exists(list)) {
            // List events go straight to IpcSearchListNotify and do not pass through
            // OnSearchCommand.
            SetNotificationCallback(list, IpcSearchListNotify);
            AddColumns(list, client.right);
        }
    }
    CreateForm(dialog);
    CreateLayoutButton(dialog, kSection, "refresh", IDC_IPCS_REFRESH, 1);
    CreateLayoutButton(dialog, "commons", "ok", IDOK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    FocusField(dialog, IDCANCEL);
}

void OnSearchOk(HWND dialog) {
    // The right is checked before the form is read, so a user without it sees no field hints.
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_CAMERA, 0) != 0) return;
    if (AddIpcFromSearchForm(dialog) == 0) SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void OnSearchCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_IPCS_REFRESH: RefreshIpcSearch(dialog); break;
    case IDC_IPCS_VENDOR:
        if (code != CBN_SELCHANGE) break;
        g_search.vendor = std::max(SelectedValue(dialog, IDC_IPCS_VENDOR), 0);
        // Overwrites a typed port or user name, which belonged to the vendor selected before.
        ApplyIpcVendorDefaults(dialog, IDC_IPCS_PORT, IDC_IPCS_USER, g_search.vendor);
        break;
    case IDOK: OnSearchOk(dialog); break;
    case IDCANCEL:
        // Tells the caller that no channel was added; a successful OK leaves the new channel
        // number there instead.
        SetIpcEditChannel(0, 0);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    default: break;
    }
}

// ---- The network-parameter dialog ----

struct NetParams {
    uint8_t mac[6] = {};
    // The first octet is in the high byte, as ParseDottedQuad returns it; the same holds for mask.
    uint32_t address = 0;
    uint32_t mask = 0;
    int port = 0;
    // Sixteen characters and the terminator.
    char password[17] = "";
};

int ReadNetParams(HWND dialog, NetParams& p) {
    char text[64];
    // The MAC address comes back from a static control, so it is the one the search found and not
    // a user entry.
    ReadBoundedText(dialog, IDC_NETPARAM_FIRST + 1, text, sizeof text, 32);
    ParseMacText(text, p.mac);
    const int address = CheckIpEditValue(dialog, IDC_NETPARAM_FIRST + 2);
    if (address != 0) {
        ShowIpCheckHint(dialog, address);
        return IDC_NETPARAM_FIRST + 2;
    }
    ReadBoundedText(dialog, IDC_NETPARAM_FIRST + 3, text, sizeof text, 32);
    // Three bare dots are an address field with no octets typed and count as no mask, like an
    // empty text.
    if (std::strcmp(text, "...") == 0 || text[0] == '\0' || !IsValidIpText(text)) {
        ShowValidWantedHint(dialog, kSection, "maskaddr_menu");
        return IDC_NETPARAM_FIRST + 3;
    }
    p.mask = ParseDottedQuad(text);
    // Read here but judged further down, so errors in the address or mask are reported before one
    // in the port.
    p.port = ReadPort(dialog, IDC_NETPARAM_FIRST + 4);
    ReadBoundedText(dialog, IDC_NETPARAM_FIRST + 5, p.password, sizeof p.password, 16);
    // The host part can be split off only with a valid mask, so this follows the mask check. The
    // focus goes to the address, the field to be corrected.
    const int host = CheckIpHostPart(dialog, IDC_NETPARAM_FIRST + 2, IDC_NETPARAM_FIRST + 3);
    if (host == IP_CHECK_HOST_ZERO || host == IP_CHECK_HOST_ONES) {
        ShowIpCheckHint(dialog, host);
        return IDC_NETPARAM_FIRST + 2;
    }
    if (p.port < kPortMin || p.port > kPortMax) {
        ShowIntRangeHint(dialog, kSection, "manageport_menu", kPortMin, kPortMax);
        return IDC_NETPARAM_FIRST + 4;
    }
    // The buffer last held the mask, so the address is fetched again now that its checks have
    // passed.
    ReadBoundedText(dialog, IDC_NETPARAM_FIRST + 2, text, sizeof text, 32);
    p.address = ParseDottedQuad(text);
    return 0;
}

// OK of the parameters dialog; 1 when it may close.
int ApplyIpcNetParams(HWND dialog) {
    IpcSearchEntry entry{};
    // Without a readable entry there is no device to change, so the dialog may close.
    if (!ReadEntry(g_search.selected, entry)) return 1;
    NetParams p;
    if (const int refused = ReadNetParams(dialog, p); refused != 0) {
        FocusField(dialog, refused);
        return 0;
    }
    // Uses the vendor of the found device; the add form may have been switched to another one.
    if (!CheckIpcPort(entry.vendor, p.port)) {
        ShowIpcPortError(dialog, entry.vendor);
        FocusField(dialog, IDC_NETPARAM_FIRST + 4);
        return 0;
    }
    // The values the search returned in passBack and passBackBytes go back to the engine
    // unchanged, beside the edited parameters.
    const int result = EngineTestIpc(entry.vendor, p.password, p.address, p.mask, p.port, p.mac,
                                     entry.passBackBytes[0], entry.passBackBytes[1], entry.passBack[1],
                                     entry.passBack[2], entry.passBack[0], 1);
    switch (result) {
    case 0: ShowHint(dialog, kSection, "sucess_menu"); return 1;
    // The password field is emptied and focused for another try. Only result 0 lets the dialog
    // close; the failures keep the other entries for a correction.
    case -1:
        ShowHint(dialog, kSection, "passwdfail_menu");
        SetText(dialog, IDC_NETPARAM_FIRST + 5, "");
        FocusField(dialog, IDC_NETPARAM_FIRST + 5);
        return 0;
    case -2: ShowHint(dialog, kSection, "netfail_menu"); return 0;
    case -3: ShowHint(dialog, kSection, "notsupport_menu"); return 0;
    default: ShowHint(dialog, kSection, "fail_menu"); return 0;
    }
}

void CreateNetParamControls(HWND dialog) {
    CreateLayoutButton(dialog, kSection, "ok_menu", IDOK, 1);
    CreateLayoutButton(dialog, kSection, "cancel_menu", IDCANCEL, 1);
    FocusField(dialog, IDCANCEL);
    IpcSearchEntry e{};
    // The buttons were created first, so the dialog can still be closed when the entry cannot be
    // read.
    if (!ReadEntry(g_search.selected, e)) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", g_search.selected);
    CreateFormField(dialog, kSection, "ipchannel_menu", "static", 0x48000000, IDC_NETPARAM_FIRST, text);
    char mac[MAC_TEXT_LEN];
    FormatMacText(mac, e.mac);
    CreateFormField(dialog, kSection, "macaddr_menu", "static", 0x48000000, IDC_NETPARAM_FIRST + 1, mac);
    const char* address = FormatIpAddr2(e.address);
    // An all-zero address opens as an empty field; the mask below is treated the same way.
    CreateFormField(dialog, kSection, "ipaddr_menu", "ipedit", kIpv4Style, IDC_NETPARAM_FIRST + 2,
                    std::strcmp(address, "0.0.0.0") == 0 ? "" : address);
    const std::string mask = FormatIpv4Bytes(std::span<const unsigned char, 4>(e.netmask, 4));
    CreateFormField(dialog, kSection, "maskaddr_menu", "ipedit", kMaskStyle, IDC_NETPARAM_FIRST + 3,
                    mask == "0.0.0.0" ? "" : mask.c_str());
    std::snprintf(text, sizeof text, "%d", static_cast<int>(e.port));
    CreateFormEdit(dialog, kSection, "manageport_menu", kDigitsStyle, IDC_NETPARAM_FIRST + 4, 5, text);
    CreateFormEdit(dialog, kSection, "password_menu", kPasswordStyle, IDC_NETPARAM_FIRST + 5, 16, "");
}

}  // namespace

int GetIpcDefaultPort(int vendor) { return vendor == 0 ? 8000 : 80; }

void GetIpcDefaultUser(int vendor, char* text, size_t size) {
    CopyTextCut(text, size, vendor == 3 ? "root" : vendor == 5 ? "service" : "admin");
}

const char* FormatIpcDeviceType(unsigned code) {
    // The upper limits 0x2000 and 0x10000 are exclusive, while those on the next line are
    // inclusive: 0x1005 gives "IPC", 0x380 gives "DVS", 0x2100 "IP Dome", and a code in no range
    // "DVR".
    if ((code >= 0x1000 && code < 0x2000) || (code >= 0x9000 && code < 0x10000)) return "IPC";
    if ((code >= 0x300 && code <= 0x380) || (code >= 0x29 && code <= 0x34)) return "DVS";
    if (code >= 0x2000 && code < 0x3000) return "IP Dome";
    return "DVR";
}

std::string FormatIpv4Bytes(std::span<const unsigned char, 4> bytes) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

void FillIpcVendorList(HWND dialog, int id, int vendor) {
    if (!IsWindow(dialog)) return;
    HWND box = GetDlgItem(dialog, id);
    if (!Exists(box)) return;
    for (const TypeTextRow& row : IpcVendorTable) {
        const CtrlInfo* r = FindOutputRecord(kSection, row.key);
        // A vendor without a caption is left out of the box. The others are unaffected, since
        // entries are found by value and not by position.
        if (!r || !r->caption) continue;
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(row.value), reinterpret_cast<LPARAM>(r->caption));
    }
    // Selects by vendor value: 5 picks the entry from the third table row.
    SendMessage(box, CB_SETCURINDEX, static_cast<WPARAM>(vendor), 0);
}

void ApplyIpcVendorDefaults(HWND dialog, int portId, int userId, int vendor) {
    if (!IsWindow(dialog)) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", GetIpcDefaultPort(vendor));
    SetText(dialog, portId, text);
    GetIpcDefaultUser(vendor, text, sizeof text);
    SetText(dialog, userId, text);
}

// A search that lists no camera says so, as the record and log searches
// do: an empty list alone looked like a button that did nothing.
void RefreshIpcSearch(HWND dialog) {
    if (!IsWindow(dialog)) return;
    {
        // Lives to the end of this inner block, so the busy cursor is gone before the hint below
        // appears.
        BusyCursor busy;
        // The earlier result is cleared before the same structure is filled again.
        EngineClearIpcSearch(&g_result);
        EngineSearchIpcs(&g_result);
        // A failed search becomes a count of 0, so later code can test the count alone.
        if (g_result.count < 0 || !g_result.list) g_result.count = 0;
        // Also resets selected, which would otherwise name an entry of the previous search.
        ClearRows(List(dialog));
        FillIpcSearchList(dialog);
    }
    const HWND list = List(dialog);
    // A missing list leads to the same hint as an empty one.
    if (!Exists(list) || SendMessage(list, LVM_GETITEMCOUNT, 0, 0) == 0) ShowHint(dialog, kSection, "noipc_hint");
}

void IpcSearchListNotify(HWND list, int /*id*/, int code, DWORD_PTR /*addData*/) {
    if (!IsWindow(list)) return;
    HWND dialog = GetParent(list);
    const int entry = SelectedEntry(dialog);
    // An event without a highlighted row changes nothing, so the form keeps its contents.
    if (entry == 0) return;
    // Code 2 is treated like a click: the row becomes the current entry and fills the form.
    if (code == 2 || code == LVN_ITEMCLICK) {
        IpcSearchEntry e{};
        if (g_result.count > 0 && ReadEntry(entry, e)) {
            g_search.selected = entry;
            FillFormFromEntry(dialog, e);
        }
    } else if (code == LVN_ITEMDBCLK) {
        if (g_result.count <= 0) return;
        g_search.selected = entry;
        // Taken before the refresh, which deletes the rows and selects entry 1.
        const ListChoice chosen = TakeListChoice(list);
        OpenIpcNetParamDialog(dialog);
        // Runs after cancel as well, so the list reflects the device's present address and port.
        RefreshIpcSearch(dialog);
        // The row the parameters were opened for stays chosen, with the
        // form showing it, as a click on it would.
        IpcSearchEntry e{};
        // chosen.value counts from 0, so a value of 2 reads entry 3. If the row cannot be
        // restored, the first entry chosen by the refresh stays.
        if (RestoreListChoice(List(dialog), chosen) && ReadEntry(chosen.value + 1, e)) {
            g_search.selected = chosen.value + 1;
            FillFormFromEntry(dialog, e);
        }
    }
}

int AddIpcFromSearchForm(HWND dialog) {
    if (!IsWindow(dialog)) return -1;
    FormValues v;
    if (const int refused = ReadForm(dialog, v); refused != 0) {
        FocusField(dialog, refused);
        return -1;
    }
    // Set before the engine call and taken back on a refusal; after success it tells the caller
    // which channel was added.
    SetIpcEditChannel(0, v.channel);
    const int result = EngineSetIpChannelConfig(GetCurLoginId(), v.channel, &v.record, 1);
    // Cleared before the result is tested, so a refusal leaves no password behind either.
    std::memset(v.record.password, 0, sizeof v.record.password);
    if (result != 0) {
        SetIpcEditChannel(0, 0);
        ShowAddRefusal(dialog, result);
        return result;
    }
    // Converts to the numbering of the sequence: with 16 analog channels IP channel 3 is stored as
    // 16 + 3 - 1 = 18.
    PlaceInMainSequence(GetDeviceAbility()->analogChanCount + v.channel - 1);
    return 0;
}

LRESULT IpcSearchDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG:
        // Resets the vendor to 0, matching the defaults CreateForm is about to enter.
        g_search = SearchState{};
        g_search.dialog = dialog;
        // Opening starts no search; the list stays empty until the refresh button is pressed.
        CreateSearchControls(dialog);
        break;
    case MSG_PAINT: PaintFormLabels(dialog, kSection, kFormKeys, "diskmanager"); return 0;
    case MSG_KEYDOWN:
        // The key counts as a double click only while the list has the focus, so typing in the
        // form does not open the parameters dialog.
        if (OpensListRow(static_cast<int>(wParam)) && Exists(List(dialog)) && GetFocusChild(dialog) == List(dialog)) {
            IpcSearchListNotify(List(dialog), IDC_IPCS_LIST, LVN_ITEMDBCLK, 0);
            return 0;
        }
        break;
    case MSG_COMMAND:
        OnSearchCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
        return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY:
        // Done while the list control still exists, so its rows are gone before their address
        // texts are freed.
        ClearRows(List(dialog));
        g_search.dialog = HWND_INVALID;
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

LRESULT IpcNetParamDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: CreateNetParamControls(dialog); break;
    case MSG_PAINT: PaintFormLabels(dialog, kSection, kNetParamKeys, "netset"); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDOK:
            // The right is tested first and stops the evaluation, so without it nothing is sent to
            // the device.
            if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) == 0 && ApplyIpcNetParams(dialog))
                SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); return 0;
        default: return 0;
        }
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenIpcSearchDialog(HWND owner) {
    const MenuInfo& menu = SystemInfo;
    return RunMenuScreen(owner, IpcSearchDlgProc, kSection, menu, SCREEN_EXSTYLE_FRAMED);
}

int OpenIpcNetParamDialog(HWND owner) {
    if (g_result.count <= 0) return -1;  // nothing found: nothing to change
    const MenuInfo& menu = SystemInfo;
    char caption[32];
    CopyWindowCaption(kSection, caption, sizeof caption);
    // Smaller than the search screen it opens over: a 1280 x 720 screen gives 1024 x 576.
    return RunScreenDialog(owner, IpcNetParamDlgProc,
                           {menu.win_width * 4 / 5, menu.win_height * 4 / 5, caption, SCREEN_EXSTYLE});
}
