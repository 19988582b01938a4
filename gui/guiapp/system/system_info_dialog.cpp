// The system information sheet, its device page and its network page (see
// system_info_dialog.h).
#include "system_info_dialog.h"

#include <cstring>

#include "address_text.h"
#include "control.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "model_checks.h"
#include "output_state.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

constexpr char kSection[] = "systeminform";

namespace {

constexpr uint32_t kSheetStyle = 0x08000002;
constexpr int kSheetQuery = 298;
constexpr int kTextLen = 128;
constexpr char kModelSeries[] = "SvtGUI";
constexpr char kMainVersion[] = "V1.0.0,Build 101115";
constexpr char kCodeVersion[] = "V1.0,Build 101115";
// The serial-number text sits at the start of the capability record.
constexpr size_t kSerialLen = 48;
// The room a value keeps from the page's right edge.
constexpr int kValueMargin = 20;

constexpr SheetPage kPages[] = {{"systeminfo", DevicePageProc},          {"chanstatus", ChanStatusPageProc},
                                {"recordstatus", RecordStatusPageProc},  {"alarminoutstatus", AlarmStatusPageProc},
                                {"networkstatus", NetworkStatusPageProc}, {"hdiskstatus", DiskStatusPageProc}};

int g_nameShift = 0;
int g_modelShift = 0;

bool Exists(HWND h) { return h && h != HWND_INVALID; }

void CloseSheet(HWND page) {
    const auto dialog = reinterpret_cast<HWND>(GetWindowAdditionalData(page));
    if (Exists(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void InitSheet(HWND dialog) {
    HWND sheet = CreateScreenSheet(dialog, IDC_SYSINFO_SHEET, kSheetStyle, kSection, kPages, 0);
    if (Exists(sheet) && HasUsableChannel(32) == 0) {
        SendMessage(sheet, PSM_SHOWPAGE, SYSINFO_PAGE_RECORD, 0);
        SendMessage(sheet, PSM_SHOWPAGE, SYSINFO_PAGE_CHANNELS, 0);
    }
}

void RefreshAbility() {
    DeviceAbility fresh{};
    EngineGetAbility(&fresh);
    *GetDeviceAbility() = fresh;
}

void FocusCloseButton(HWND page) {
    HWND close = GetDlgItem(page, IDCANCEL);
    if (Exists(close)) SetFocusChild(close);
}

void CreateCloseButton(HWND page) {
    CreateLayoutButton(page, "commons", "cancel_ok", IDCANCEL, 1);
    FocusCloseButton(page);
}

// The pitch of the device page's rows on the current output.
int RowPitch() { return GetCurDispDev() == GetVgaDispDevId() ? 30 : 24; }

// The shift a value earns when it fits its record on one line: a record laid
// out two rows high (for a value that would not fit one) leaves a row free,
// and the rows below move up by it. A record one row high leaves none: the
// rows below stay where the layout has them, and no row comes to lie over
// another.
int FitShift(const CtrlInfo& r, const char* text) {
    if (r.h < 2 * RowPitch()) return 0;
    SIZE size{};
    GetTextExtentEx(HDC_SCREEN, text, -1, &size, GetCurDispDev());
    return r.w < size.cx ? 0 : RowPitch();
}

// The name the device was given (Display, Advanced), from the record the
// engine keeps; the engine answers its default name for a record without
// one.
void DeviceName(char (&text)[kTextLen]) {
    DeviceConfig device{};
    EngineGetDeviceConfig(&device);
    CopyFieldText(text, sizeof text, device.deviceName, sizeof device.deviceName);
}

void InitDevicePage(HWND page) {
    g_nameShift = 0;
    g_modelShift = 0;
    RefreshAbility();
    CreateCloseButton(page);
    char text[kTextLen];
    DeviceName(text);
    if (const CtrlInfo* r = FindMainRecord(kSection, "sysinform_devicename")) g_nameShift = FitShift(*r, text);
    if (const CtrlInfo* r = FindMainRecord(kSection, "sysinform_model")) g_modelShift = FitShift(*r, kModelSeries);
}

// A value on one line from x to the page's right margin, whole, or cut with
// "..." where it cannot fit: it never wraps onto a line its row has no room
// for.
void DrawValue(HWND page, HDC hdc, int x, int y, const char* value) {
    if (!value || !value[0]) return;
    Rect client{};
    GetClientRect(page, &client);
    const int room = client.right - kValueMargin - x;
    if (room > 0) TextOutOmitted(hdc, x, y, value, -1, room);
}

// A label's row: its caption, and its value at the right of its record.
void DrawRow(HWND page, HDC hdc, const char* key, int shift, const char* value) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return;
    if (r->caption) TextOutLen(hdc, r->x, r->y - shift, r->caption, -1);
    DrawValue(page, hdc, r->x + r->w, r->y - shift, value);
}

// A value with a place of its own in the layout.
void DrawPlacedValue(HWND page, HDC hdc, const char* key, int shift, const char* value) {
    if (const CtrlInfo* r = FindMainRecord(kSection, key)) DrawValue(page, hdc, r->x, r->y - shift, value);
}

void PaintDevicePage(HWND page) {
    RefreshAbility();
    char serial[kSerialLen + 1];
    CopyFieldText(serial, sizeof serial, reinterpret_cast<const char*>(GetDeviceAbility()->reserved0), kSerialLen);
    char name[kTextLen];
    DeviceName(name);
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    const int lower = g_nameShift + g_modelShift;
    DrawRow(page, hdc, "devicename", 0, nullptr);
    DrawPlacedValue(page, hdc, "sysinform_devicename", 0, name);
    DrawRow(page, hdc, "series", g_nameShift, nullptr);
    DrawPlacedValue(page, hdc, "sysinform_model", g_nameShift, kModelSeries);
    DrawRow(page, hdc, "sequence", lower, serial);
    DrawRow(page, hdc, "mainversion", lower, kMainVersion);
    DrawRow(page, hdc, "codeversion", lower, kCodeVersion);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

// ---- Network page ---------------------------------------------------------------

// The rows in order, each named by its "netset" caption. The DDNS and NTP
// switches read as their settings screens name them: the status captions of
// PPPoE and DHCP named them once, so that two rows read alike.
struct NetRow {
    const char* key;
    bool heading;
};
constexpr NetRow kNetRows[36] = {
    {"baseset", true},          {"ip", false},
    {"mask", false},            {"gateway", false},
    {"dnsserver1ip", false},    {"dnsserver2ip", false},
    {"multicastip", false},     {"serviceport", false},
    {"httpport", false},        {"DDNS", true},
    {"ddnsenable", false},      {"ddnstype", false},
    {"ddnsip", false},          {"domainname", false},
    {"ddnsuser", false},        {"NTP", true},
    {"ntpenable", false},       {"interval", false},
    {"ntpserver", false},       {"ntpport", false},
    {"email", true},            {"email_base_senderaddr", false},
    {"email_base_recieveraddr", false}, {"email_base_recieveraddr", false},
    {"email_base_recieveraddr", false}, {"netstatus_dhcp", true},
    {"netstatus_dhcp_status", false}, {"netstatus_dhcp_ipaddr", false},
    {"netstatus_dhcp_maskaddr", false}, {"netstatus_dhcp_gateway", false},
    {"netstatus_pppoe", true},  {"netstatus_pppoe_status", false},
    {"netstatus_pppoe_ipaddr", false}, {"netstatus_pppoe_maskaddr", false},
    {"netstatus_pppoe_gateway", false}, {"netstatus_pppoe_user", false},
};

const TypeTextRow kNoYes[] = {{"no", 0}, {"yes", 1}};
const TypeTextRow kDdnsTypes[] = {
    {"ddns_type_IPServer", 0}, {"ddns_type_DynDns", 1}, {"ddns_type_peanuthull", 2}, {"ddns_type_noip", 3}};

// What the network page shows, read once per fill. No password field of
// these records is ever read into a row.
struct NetView {
    NetConfig net;
    NetServiceConfig service;
    EmailConfig email;
    int dhcp;
    int pppoe;
};

NetView ReadNetView() {
    NetView v{};
    EngineGetNetConfig(&v.net);
    EngineGetNetServiceConfig(&v.service);
    EngineGetEmailConfig(&v.email);
    v.dhcp = EngineGetDhcpState();
    v.pppoe = EngineGetPppoeState();
    return v;
}

void NoYes(int flag, char* out) { LookupTypeText("commons", kNoYes, 2, flag ? 1 : 0, out, kTextLen); }

void Field(char* out, const char* field, size_t size) { CopyFieldText(out, kTextLen, field, size); }

void DdnsValue(const NetView& v, int row, char* out) {
    const unsigned type = v.service.ddnsType;
    if (type >= DDNS_TYPE_COUNT) return;
    const DdnsEntry& e = v.service.ddns[type];
    if (row == 12) Field(out, e.server, sizeof e.server);
    if (row == 13) Field(out, e.domain, sizeof e.domain);
    if (row == 14) Field(out, e.user, sizeof e.user);
}

void StatusValue(const NetView& v, int row, char* out) {
    const bool dhcp = v.dhcp != 0;
    const bool pppoe = v.pppoe != 0;
    switch (row) {
    case 26: NoYes(v.dhcp, out); break;
    case 27: if (!dhcp) CopyTextCut(out, kTextLen, NotAvailableText()); break;  // no engine operation tells it
    case 28: CopyTextCut(out, kTextLen, dhcp ? FormatIpAddr2(EngineGetDhcpNetmask()) : NotAvailableText()); break;
    case 29: CopyTextCut(out, kTextLen, dhcp ? FormatIpAddr2(EngineGetGateway()) : NotAvailableText()); break;
    case 31: NoYes(v.pppoe, out); break;
    case 32: CopyTextCut(out, kTextLen, pppoe ? FormatIpAddr2(EngineGetPppoeIp()) : NotAvailableText()); break;
    case 33: CopyTextCut(out, kTextLen, pppoe ? FormatIpAddr2(EngineGetPppoeNetmask()) : NotAvailableText()); break;
    case 34: CopyTextCut(out, kTextLen, pppoe ? FormatIpAddr2(EngineGetGateway()) : NotAvailableText()); break;
    case 35:
        if (pppoe) Field(out, v.net.pppoeUser, sizeof v.net.pppoeUser);
        else CopyTextCut(out, kTextLen, NotAvailableText());
        break;
    default: break;
    }
}

// An address the user has not set (0) shows as an empty row.
void AddressOrEmpty(uint32_t address, char* out) {
    if (address != 0) CopyTextCut(out, kTextLen, FormatIpAddr(address));
}

void NetValue(const NetView& v, int row, char* out) {
    out[0] = '\0';
    switch (row) {
    case 1: CopyTextCut(out, kTextLen, FormatIpAddr(v.net.ipAddress)); break;
    case 2: CopyTextCut(out, kTextLen, FormatIpAddr(v.net.subnetMask)); break;
    case 3: CopyTextCut(out, kTextLen, FormatIpAddr(v.net.gateway)); break;
    case 4: AddressOrEmpty(v.net.dnsServer1, out); break;
    case 5: AddressOrEmpty(v.net.dnsServer2, out); break;
    case 6: AddressOrEmpty(v.net.multicastIp, out); break;
    case 7: FormatTextCut(out, kTextLen, "%d", v.net.servicePort); break;
    case 8: FormatTextCut(out, kTextLen, "%d", v.net.httpPort); break;
    case 10: NoYes(v.service.ddnsEnabled, out); break;
    case 11: LookupTypeText("netset", kDdnsTypes, 4, v.service.ddnsType, out, kTextLen); break;
    case 12: case 13: case 14: DdnsValue(v, row, out); break;
    case 15: case 20: case 25: case 30: CopyTextCut(out, kTextLen, " "); break;
    case 16: NoYes(v.service.ntpEnabled, out); break;
    case 17: {
        const CtrlInfo* r = FindMainRecord("netset", "minute");
        FormatTextCut(out, kTextLen, "%d %s", v.service.ntpInterval, r && r->caption ? r->caption : "");
        break;
    }
    case 18: Field(out, v.service.ntpServer, sizeof v.service.ntpServer); break;
    case 19: FormatTextCut(out, kTextLen, "%d", v.service.ntpPort); break;
    case 21: Field(out, v.email.senderAddress, sizeof v.email.senderAddress); break;
    case 22: case 23: case 24: {
        const EmailReceiver& r = v.email.receivers[row - 22];
        Field(out, r.address, sizeof r.address);
        break;
    }
    default: StatusValue(v, row, out); break;
    }
}

void SetCell(HWND list, ListViewItem* row, int column, const char* text, int pixel) {
    char copy[kTextLen];
    CopyTextCut(copy, sizeof copy, text);
    ListViewSubItemInfo cell{};
    cell.column = column;
    cell.text = copy;
    cell.textPixel = SysPixelIndex[pixel];
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void FillNetworkList(HWND list) {
    const NetView v = ReadNetView();
    for (int i = 0; i < 36; ++i) {
        ListViewItemInfo info{};
        info.index = i;
        info.height = GetSysCharHeight() + 6;
        // A heading names the rows below it: nothing to choose, so the keys
        // and clicks pass it by (a current row's orange would hide its grey).
        if (kNetRows[i].heading) info.flags = LVIF_HEADING;
        const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
        if (added == -1 || added == 0) continue;
        auto* row = reinterpret_cast<ListViewItem*>(added);
        const CtrlInfo* r = FindMainRecord("netset", kNetRows[i].key);
        char label[kTextLen] = "";
        const char* caption = r && r->caption ? r->caption : "";
        if (i >= 22 && i <= 24) FormatNumberedName(label, sizeof label, caption, i - 21);
        else CopyTextCut(label, sizeof label, caption);
        SetCell(list, row, 0, label, kNetRows[i].heading ? SYSINFO_GREY : 15);
        char value[kTextLen];
        NetValue(v, i, value);
        SetCell(list, row, 1, value, 15);
    }
}

void AddColumn(HWND list, const char* section, const char* key, int width) {
    char caption[kTextLen] = "";
    if (const CtrlInfo* r = FindMainRecord(section, key); r && r->caption) CopyTextCut(caption, sizeof caption, r->caption);
    ListViewColumnInfo info{};
    info.index = static_cast<int>(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0));
    info.width = width;
    info.text = caption;
    SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
}

void InitNetworkPage(HWND page) {
    Rect client{};
    GetClientRect(page, &client);
    HWND list = CreateSysInfoList(page, "diskmanager");
    FocusCloseButton(page);
    if (!Exists(list)) return;
    AddColumn(list, "diskmanager", "type", client.right * 2 / 5);
    AddColumn(list, kSection, "status", client.right * 3 / 5 - 20);
    FillNetworkList(list);
}

void PaintBand(HWND page, const char* section, const char* key) {
    HDC hdc = BeginPaint(page);
    FillBottomBand(page, hdc, OutputRecordHeight(section, key));
    EndPaint(page, hdc);
}

LRESULT CommonPageMessage(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kSheetQuery: return 1;
    case MSG_SHEETCMD: return 0;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {
            CloseSheet(page);
            return 0;
        }
        break;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}

}  // namespace

void GetSysInfoRowShifts(int* nameShift, int* modelShift) {
    if (nameShift) *nameShift = g_nameShift;
    if (modelShift) *modelShift = g_modelShift;
}

LRESULT DevicePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitDevicePage(page); return 0;
    case MSG_PAINT: PaintDevicePage(page); return 0;
    default: return CommonPageMessage(page, message, wParam, lParam);
    }
}

LRESULT NetworkStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitNetworkPage(page); return 0;
    case MSG_PAINT: PaintBand(page, "diskmanager", "hint"); return 0;
    default: return CommonPageMessage(page, message, wParam, lParam);
    }
}

LRESULT SystemInfoDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitSheet(dialog); break;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenSystemInfoDialog(HWND owner) {
    return RunMenuScreen(owner, SystemInfoDlgProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}
