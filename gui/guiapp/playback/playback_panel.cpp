// The playback channel and date panel (see playback_panel.h).
#include "playback_panel.h"

#include <algorithm>
#include <ctime>

#include "config.h"
#include "control_list.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "graphics.h"
#include "hints.h"
#include "model_checks.h"
#include "playback_keys.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

namespace {

constexpr char kSection[] = "playback";
constexpr int kIpChannels = 32;

// Keys of the panel besides the window system's (window_dialogs.h).
constexpr int kKeySpace = 57;
constexpr int kKeyHome = 102;
constexpr int kKeyPageUp = 104;
constexpr int kKeyEnd = 107;
constexpr int kKeyPageDown = 109;
constexpr int kKeyPanelOpen = 128;
constexpr int kKeySelect = 147;

// The month and year last marked, once for the program.
struct MarkedMonth {
    int year = 0;
    int month = 0;
};
MarkedMonth g_markedMonth;

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

uint32_t IpChannelMask() {
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    return mask;
}

HWND CurrentPanel() { return GetPbSelectWindow(); }

// The channel lists of the panel's pages, in page order (the analog page, when
// there is one, comes first).
int PanelLists(HWND panel, HWND* lists, int max) {
    if (!IsWindowHandle(panel)) return 0;
    const HWND sheet = GetDlgItem(panel, IDC_PANEL_SHEET);
    if (!IsWindowHandle(sheet)) return 0;
    const int pages = static_cast<int>(SendMessage(sheet, PSM_GETPAGECOUNT, 0, 0));
    int found = 0;
    for (int i = 0; i < pages && found < max; ++i) {
        const auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, i, 0));
        if (!IsWindowHandle(page)) continue;
        const HWND list = GetDlgItem(page, IDC_PANEL_LIST);
        if (IsWindowHandle(list)) lists[found++] = list;
    }
    return found;
}

int RowCount(HWND list) { return std::max(0, static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0))); }
int RowChannel(HWND list, int row) { return static_cast<int>(SendMessage(list, LVM_GETITEMDATA, row, 0)); }
bool RowChecked(HWND list, int row) { return SendMessage(list, LVM_GETCHECK, row, 0) == 1; }

// The first ticked channel of the panel, from its row's own data; 0 none.
int FirstTickedChannel(HWND panel) {
    HWND lists[2] = {};
    const int count = PanelLists(panel, lists, 2);
    for (int l = 0; l < count; ++l)
        for (int row = 0; row < RowCount(lists[l]); ++row)
            if (RowChecked(lists[l], row)) return RowChannel(lists[l], row);
    return 0;
}

HWND Calendar(HWND panel) { return IsWindowHandle(panel) ? GetDlgItem(panel, IDC_PANEL_CALENDAR) : HWND_INVALID; }

void AddChannelRow(HWND list, int channel, const char* name, bool preselect) {
    ListViewItemInfo info{};
    info.index = RowCount(list);
    info.height = GetCurFontHeight() + 6;
    info.itemData = static_cast<DWORD_PTR>(channel);
    info.flags = LVIF_CHECKCLICK;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    if (added == -1 || added == 0) return;
    char text[40] = {};
    CopyTextCut(text, sizeof text, name);
    ListViewSubItemInfo cell{};
    cell.column = 0;
    cell.text = text;
    cell.textPixel = SysPixelIndex[15];
    SendMessage(list, LVM_SETSUBITEM, static_cast<WPARAM>(added), reinterpret_cast<LPARAM>(&cell));
    if (preselect) {
        SendMessage(list, LVM_SELECTITEM, 0, added);
        SendMessage(list, LVM_CHECKITEM, 0, added);
    }
}

// The channel's name from its picture record; fallback when it cannot be read.
void ChannelName(int channel, char* out, size_t size, const char* fallback) {
    PictureConfig picture{};
    if (EngineGetPictureConfig(channel, &picture) != 0) {
        CopyTextCut(out, size, fallback);
        return;
    }
    CopyFieldText(out, size, picture.name, sizeof picture.name);
}

void PanelListNotify(HWND list, int /*id*/, int code, DWORD_PTR row) {
    if (code != LVN_CHECKED && code != LVN_UNCHECKED) return;
    SendMessage(list, LVM_SELECTITEM, static_cast<WPARAM>(row), 0);
    const HWND panel = CurrentPanel();
    const HWND calendar = Calendar(panel);
    if (!IsWindowHandle(calendar)) return;
    MarkPanelCalendar(panel, static_cast<int>(SendMessage(calendar, MCM_GETCURYEAR, 0, 0)),
                      static_cast<int>(SendMessage(calendar, MCM_GETCURMONTH, 0, 0)));
    InvalidateRect(calendar, nullptr, FALSE);
}

HWND CreatePageList(HWND page, const char* headingKey) {
    RefreshUserConfig();
    Rect client{};
    GetClientRect(page, &client);
    const HWND list = CreateWindowEx("ListView", "List View", 0x484C4000, 0, IDC_PANEL_LIST, 0, 0,
                                     client.right - client.left, client.bottom - client.top, page, 0);
    if (!IsWindowHandle(list)) return list;
    SetNotificationCallback(list, PanelListNotify);
    const CtrlInfo* heading = FindMainRecord("searchrecord", headingKey);
    char text[64] = {};
    CopyTextCut(text, sizeof text, heading && heading->caption ? heading->caption : "");
    ListViewColumnInfo column{};
    column.width = client.right - client.left - 12;
    column.text = text;
    SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    return list;
}

void FillAnalogPage(HWND list) {
    const int first = GetSelectedPlaybackChannels()[0];
    for (int channel = 1; channel <= AnalogCount(); ++channel) {
        if (!HasChanRight(USER_RIGHT_LOCAL_PLAYBACK, channel)) continue;
        char name[40] = {};
        ChannelName(channel, name, sizeof name, "");
        AddChannelRow(list, channel, name, channel == first);
    }
}

void FillIpPage(HWND list) {
    const int first = GetSelectedPlaybackChannels()[0];
    const uint32_t mask = IpChannelMask();
    for (int bit = 0; bit < kIpChannels; ++bit) {
        const int channel = AnalogCount() + bit + 1;
        if (!(mask >> bit & 1) || !HasChanRight(USER_RIGHT_LOCAL_PLAYBACK, channel)) continue;
        char name[40] = {};
        ChannelName(channel, name, sizeof name, "IPCamera");
        AddChannelRow(list, channel, name, channel == first);
    }
}

LRESULT PageMessage(HWND page, int message, WPARAM wParam, LPARAM lParam, bool ip) {
    switch (message) {
    case MSG_INITPAGE: {
        const HWND list = CreatePageList(page, ip ? "ipcamera" : "channo_static");
        if (IsWindowHandle(list)) ip ? FillIpPage(list) : FillAnalogPage(list);
        return 0;
    }
    case MSG_SHEETCMD: return 0;
    default: break;
    }
    const bool swallowed = message == 1 || message == 4 || (ip && message == 5);
    if (swallowed && !GetPlaybackBoxIdleEx(GetCurDispDev())) return 0;
    return DefaultPageProc(page, message, wParam, lParam);
}

LRESULT PanelAnalogPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return PageMessage(page, message, wParam, lParam, false);
}

LRESULT PanelIpPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return PageMessage(page, message, wParam, lParam, true);
}

void AddPage(HWND sheet, const char* titleKey, WNDPROC proc, HWND panel) {
    const CtrlInfo* title = FindMainRecord(kSection, titleKey);
    if (!title || !title->caption) return;
    DialogTemplate page{};
    page.caption = title->caption;
    page.icon = reinterpret_cast<HICON>(2);
    page.addData = reinterpret_cast<DWORD_PTR>(panel);
    SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&page), reinterpret_cast<LPARAM>(proc));
}

int CalendarHeight() {
    CtrlInfo* record = nullptr;
    const int found = OnSecondOutputOfVga() ? GetCvbsCtrlInfo(kSection, "calender", &record)
                                            : GetCtrlInfo(kSection, "calender", &record);
    return found && record ? record->h : 0;
}

void InitPanel(HWND panel) {
    SetPbSelectWindow(panel);
    KeepMsgBoxActive();
    Rect client{};
    GetClientRect(panel, &client);
    const int h = CalendarHeight();
    const int w = client.right - client.left;
    const HWND sheet = CreateWindowEx("propsheet", "", 0x08000001, 0, IDC_PANEL_SHEET, 0, 0, w,
                                      client.bottom - client.top - h, panel, 0);
    if (IsWindowHandle(sheet)) {
        if (EngineHasIpChannels() == 0) AddPage(sheet, "select_title_analog", PanelAnalogPageProc, panel);
        if (!IsUrlCameraModel()) AddPage(sheet, "select_title_ipc", PanelIpPageProc, panel);
        SendMessage(sheet, PSM_SETACTIVEINDEX, IsIpChan(GetSelectedPlaybackChannels()[0]) ? 1 : 0, 0);
        ShowWindow(sheet, SW_SHOW);
    }
    const uint32_t style = SystemInfo.language == 2 ? 0x48000009 : 0x4800000B;
    const HWND calendar = CreateWindowEx("MonthCalendar", "monthcalendar", style, 0, IDC_PANEL_CALENDAR, 0,
                                         client.bottom - h, w, h, panel, 0);
    if (!IsWindowHandle(calendar)) return;
    g_markedMonth.month = static_cast<int>(SendMessage(calendar, MCM_GETCURMONTH, 0, 0));
    g_markedMonth.year = static_cast<int>(SendMessage(calendar, MCM_GETCURYEAR, 0, 0));
    MarkPanelCalendar(panel, g_markedMonth.year, g_markedMonth.month);
}

bool IsMouseMessage(int message) {
    return message == 1 || message == 3 || message == 4 || message == 5 || message == 8 || message == 9 ||
           message == 10 || message == 13;
}

// The list of the page the sheet shows.
HWND ShownList(HWND panel) {
    const HWND sheet = GetDlgItem(panel, IDC_PANEL_SHEET);
    if (!IsWindowHandle(sheet)) return HWND_INVALID;
    const auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETACTIVEPAGE, 0, 0));
    return IsWindowHandle(page) ? GetDlgItem(page, IDC_PANEL_LIST) : HWND_INVALID;
}

// The panel shows no focus while the keys are elsewhere: the list's row and
// the calendar's day stay marked as chosen, not as where the keys go.
void ShowNoFocus(HWND panel) {
    const HWND list = ShownList(panel);
    if (IsWindowHandle(list)) SetNullFocus(GetParent(list));
}

// The playback keys go back to the bar (the live view while it is hidden).
void LeavePanel(HWND panel) {
    const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
    ShowNoFocus(panel);
    SetActiveWindow(IsWindowHandle(bar) && IsWindowVisible(bar) ? bar : GetPreviewWindow());
}

// Enter: the ticked channels play on the chosen day, from their start, as
// Play after Stop plays them; with none ticked the playback goes on and
// the user hears why.
void PlayPanelChoice(HWND panel) {
    const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
    if (ReadPanelChannels(nullptr, 0) == 0) {
        ShowHint(panel, kSection, "playback_err_nochan");
        return;
    }
    StopPlayback(bar);
    if (StartPlaybackFromStop(bar, PLAYBACK_STOPPED) == 0) LeavePanel(panel);
}

// The panel's own keys while it has them (it is the active window): the
// arrows, Tab and the list's keys move and tick in it, Select ticks as
// Space does, Enter plays what it shows, Esc and the open key give the keys
// back. True when the key was the panel's.
bool PanelKey(HWND panel, int key, LPARAM lParam) {
    switch (key) {
    case KEY_ESC:
    case kKeyPanelOpen: LeavePanel(panel); return true;
    case KEY_ENTER: PlayPanelChoice(panel); return true;
    case kKeySelect: {
        const HWND list = ShownList(panel);
        if (IsWindowHandle(list) && GetFocusChild(panel) != Calendar(panel))
            SendMessage(list, MSG_KEYDOWN, kKeySpace, 0);
        return true;
    }
    case KEY_TAB: {
        // Two fields, either way round: the list of the page, the calendar.
        const HWND list = ShownList(panel);
        const bool inList = IsWindowHandle(list) && GetFocusChild(panel) != Calendar(panel);
        const HWND next = inList ? Calendar(panel) : list;
        if (!IsWindowHandle(next)) return true;
        SetFocusChild(next);
        // The list lies in a page of the sheet, which keeps it as its focus:
        // let go of it, so that its row shows the focus only while it has it.
        if (inList) ShowNoFocus(panel);
        return true;
    }
    case KEY_UP: case KEY_DOWN: case KEY_LEFT: case KEY_RIGHT:
        // The calendar's day moves with the arrows at once, a week up or
        // down (outside the panel it waits for Enter, which plays here).
        if (GetFocusChild(panel) == Calendar(panel)) {
            SendMessage(Calendar(panel), MSG_KEYDOWN, key, lParam);
            return true;
        }
        DefaultDialogProc(panel, MSG_KEYDOWN, key, lParam);
        return true;
    case kKeySpace:
    case kKeyHome: case kKeyEnd: case kKeyPageUp: case kKeyPageDown:
        DefaultDialogProc(panel, MSG_KEYDOWN, key, lParam);
        return true;
    default: return false;
    }
}

LRESULT PanelKeyDown(HWND panel, WPARAM wParam, LPARAM lParam) {
    const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
    if (GetScreenMode() == SCREEN_MODE_PLAYBACK) {
        if (KeepMsgBoxActive() != 1) return 0;
        if (!PanelKey(panel, static_cast<int>(wParam), lParam)) HandlePlaybackKey(bar, MSG_KEYDOWN, wParam, lParam);
        return 0;
    }
    if (wParam == 1 && !IsPlaybackZoomed() && IsWindowHandle(bar)) SendMessage(bar, MSG_CLOSE, 0, 0);
    if (wParam == 127) {
        const HWND host = GetHosting(panel);
        if (IsWindowHandle(host)) SendMessage(host, MSG_KEYDOWN, 127, 0);
    }
    return DefaultDialogProc(panel, MSG_KEYDOWN, wParam, lParam);
}

LRESULT PlaybackPanelProc(HWND panel, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitPanel(panel); return 0;
    case MSG_KEYDOWN: return PanelKeyDown(panel, wParam, lParam);
    case MSG_PAINT: break;
    case MSG_DESTROY: DestroyAllControls(panel); return 0;
    case MSG_CLOSE:
        SetPbSelectWindow(HWND_INVALID);
        DestroyMainWindowIndirect(panel);
        return 0;
    default: break;
    }
    if (message == 12) return 0;
    if (IsMouseMessage(message) && KeepMsgBoxActive() == 0) return 0;
    return DefaultDialogProc(panel, message, wParam, lParam);
}

// The panel's rectangle on the current output.
Rect PanelRect() {
    const int d = GetGlobalDefine(25);
    const int sw = GetCurScreenWidth();
    const int sh = GetCurScreenHeight();
    const bool vgaMain = GetMainDispDev() == GetVgaDispDevId();
    const bool onVga = GetCurDispDev() == GetVgaDispDevId();
    const int bottom = onVga ? SystemInfo.win_height / 6 : CVBS_SysInfo.win_height / 5 + 60;
    if (vgaMain && onVga) return {sw - d - 4, 0, d + 4, sh - bottom};
    if (vgaMain) return {sw - d * 9 / 11 - 40, 15, d * 9 / 11, sh - bottom - 15};
    return {sw - d - 52, 15, d + 10, sh - bottom - 15};
}

}  // namespace

HWND CreatePlaybackSelectPanel(HWND owner) {
    const Rect rc = PanelRect();  // x, y, width, height
    DialogTemplate panel{};
    panel.style = 0x28400000;
    panel.exStyle = 0x20000000 | EXSTYLE_PANELKEYS;  // its digits are playback's channel keys
    panel.x = rc.left;
    panel.y = rc.top;
    panel.w = rc.right;
    panel.h = rc.bottom;
    char caption[32] = "";
    CopyWindowCaption("playback", caption, sizeof caption);
    panel.caption = caption;
    const HWND created = CreateMainWindowIndirectParam(&panel, owner, PlaybackPanelProc, 0);
    // The bar has the keys until the panel's open key (or a click) gives
    // them to the panel.
    if (IsWindowHandle(created)) ShowNoFocus(created);
    return created;
}

int EnterPlaybackPanel() {
    const HWND panel = CurrentPanel();
    if (!IsWindowHandle(panel) || !IsWindowVisible(panel)) return -1;
    SetActiveWindow(panel);
    const HWND list = ShownList(panel);
    if (!IsWindowHandle(list)) return 0;
    SetFocusChild(list);
    return 0;
}

int ReadPanelChannels(int* channels, int max) {
    HWND lists[2] = {};
    const int count = PanelLists(CurrentPanel(), lists, 2);
    int found = 0;
    for (int l = 0; l < count; ++l) {
        for (int row = 0; row < RowCount(lists[l]); ++row) {
            if (!RowChecked(lists[l], row)) continue;
            const int channel = RowChannel(lists[l], row);
            if (channel < 1 || channel > SELECTED_PLAYBACK_CHANNELS) continue;
            if (channels && found < max) channels[found] = channel;
            ++found;
        }
    }
    return channels ? std::min(found, max) : found;
}

int GetPanelDate(int* year, int* month, int* day) {
    const HWND calendar = Calendar(CurrentPanel());
    if (!IsWindowHandle(calendar)) return -1;
    *year = static_cast<int>(SendMessage(calendar, MCM_GETCURYEAR, 0, 0));
    *month = static_cast<int>(SendMessage(calendar, MCM_GETCURMONTH, 0, 0));
    *day = static_cast<int>(SendMessage(calendar, MCM_GETCURDAY, 0, 0));
    return 0;
}

void SetPanelDate(int year, int month, int day) {
    const HWND calendar = Calendar(CurrentPanel());
    if (!IsWindowHandle(calendar)) return;
    int date[3] = {year, month, day};
    SendMessage(calendar, MCM_SETCURDATE, 0, reinterpret_cast<LPARAM>(date));
}

void TickPanelChannel(int channel) {
    HWND lists[2] = {};
    const int count = PanelLists(CurrentPanel(), lists, 2);
    for (int l = 0; l < count; ++l) {
        for (int row = 0; row < RowCount(lists[l]); ++row) {
            if (RowChecked(lists[l], row)) SendMessage(lists[l], LVM_UNCHECKITEM, row, 0);
            if (RowChannel(lists[l], row) == channel) SendMessage(lists[l], LVM_CHECKITEM, row, 0);
        }
    }
}

int MarkPanelCalendar(HWND panel, int year, int month) {
    const HWND calendar = Calendar(panel);
    if (!IsWindowHandle(calendar) || month < 1 || month > 12) return 0;
    int channel = FirstTickedChannel(panel);
    const int days = GetDaysInMonth(year, month);
    auto markAll = [&](int mark) {
        for (int day = 1; day <= days; ++day) SendMessage(calendar, MCM_SETDAYMARK, month << 16 | day, mark);
    };
    if (channel == 0) {
        markAll(0);
        return 0;
    }
    const int shownYear = static_cast<int>(SendMessage(calendar, MCM_GETCURYEAR, 0, 0));
    const int shownMonth = static_cast<int>(SendMessage(calendar, MCM_GETCURMONTH, 0, 0));
    const int shown = shownYear * 12 + shownMonth - 1;
    const int asked = year * 12 + month - 1;
    if (shown < asked || shown > asked + 11) return 0;
    std::time_t now = GetTimeNow(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int current = (local.tm_year + 1900) * 12 + local.tm_mon;
    if (asked < current - 11 || asked > current) {
        markAll(0);
        return 0;
    }
    for (int day = 1; day <= days; ++day) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_isdst = -1;
        const int start = static_cast<int>(std::mktime(&tm));
        tm.tm_hour = 23;
        tm.tm_min = 59;
        tm.tm_sec = 59;
        tm.tm_isdst = -1;
        const int stop = static_cast<int>(std::mktime(&tm));
        int32_t results[32] = {};  // cleared: the engine may write nothing
        int mark = 0;  // 1 records, 2 an event record among them
        if (EngineFindRecordInTime(results, &channel, 1, start, stop) >= 1) mark = (results[0] & 0x11) ? 2 : 1;
        SendMessage(calendar, MCM_SETDAYMARK, month << 16 | day, mark);
    }
    return 0;
}
