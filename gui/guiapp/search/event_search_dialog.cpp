// The event search dialog (see event_search_dialog.h).
#include "event_search_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "busy_cursor.h"
#include "channel_grid.h"
#include "config.h"
#include "control.h"
#include "event_condition.h"
#include "event_search_progress.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "log_types.h"
#include "process_end.h"
#include "screen_dialog.h"
#include "search_time.h"
#include "shared_screen_state.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

// Lets the user choose an event type, a time range and the sources, and turns them into the global
// search condition. The dialog creates both source pickers at the start, the alarm-input list and
// the motion channel grid, and the type combo only switches which one is visible. The search
// button reads the controls into a choice, has the condition built from it, and on success copies
// it to the global and opens the progress dialog. The grid's captions and numbers are painted by
// the dialog itself, so they must follow the same layout rules as the boxes.
constexpr char kSection[] = "searchevent";

int g_eventSearchType = EVENT_TYPE_ALARM_IN;

namespace {

constexpr uint32_t kTypeComboStyle = 0x4800000B;
constexpr uint32_t kListStyle = 0x484C4008;
constexpr uint32_t kDisabledBoxStyle = 0x4C000003;
constexpr int kCheckAllColumn = 16;  // LVCF_CHECKALL
constexpr int kCheckRow = 4;         // LVIF_CHECKCLICK
constexpr int kUnhandledResult = 1;

enum { kCheckboxLen = 1, kCheckboxHeight = 2, kFirstBoxOffset = 4, kEditLen = 0 };

constexpr TypeTextRow kEventTypes[] = {
    {"eventtype_alarm", EVENT_TYPE_ALARM_IN},
    {"eventtype_motion", EVENT_TYPE_MOTION},
};

// The list's rows, in the order of the sources (row r is source r).
std::vector<ListViewItem*>& g_inputRows = NeverDestroyed<std::vector<ListViewItem*>>();

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

// The mask starts at 0, so if the engine writes nothing the dialog behaves as if there were no IP
// channels.
uint32_t IpMask() {
    uint32_t mask = 0;
    EngineGetIpChannelMask(&mask);
    return mask;
}

int RowStep() { return GetVgaDispDevId() == GetMainDispDev() ? 40 : 30; }

HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_EVENT_INPUT_LIST); }

const CtrlInfo* Record(const char* key) { return FindOutputRecord(kSection, key); }

// ---- The motion grid ----------------------------------------------------------

HWND CreateBox(HWND dialog, int id, int x, int y, uint32_t style) {
    const int h = Record("event_analog_static") ? Record("event_analog_static")->h : 24;
    return CreateWindowEx("button", "", style, 0, id, x, y, GetGlobalDefine(kCheckboxLen), h, dialog, 0);
}

// The left edge of the grid's box in column i: boxes and their numbers
// both go by it, so each number stands centred over its own box.
int GridBoxX(int i) {
    // The box creation and DrawChannelNumbers both pass the drawn column here, not the channel
    // number. Changing the offset or pitch in one place therefore moves boxes and numbers
    // together.
    const CtrlInfo* r = Record("event_analog_static");
    return (r ? r->x : 0) + GetGlobalDefine(kFirstBoxOffset) + ChanGridPitch() * i;
}

void CreateMotionGrid(HWND dialog) {
    const CtrlInfo* r = Record("event_analog_static");
    if (!r) return;
    int gx = 0;
    GetChanGridOrigin(&gx, nullptr);
    // The analog row exists only when the engine has no IP channels. Code that later walks the
    // analog ids must cope with missing windows, as ShowMotionGrid, SetRowChecks and IsChecked do.
    // PaintGridLabels tests the same condition before drawing the row's texts.
    if (!EngineHasIpChannels()) {
        CreateBox(dialog, IDC_CHAN_ALL_ANALOG, gx, r->y, CHAN_BOX_STYLE);
        CheckDlgButton(dialog, IDC_CHAN_ALL_ANALOG, 1);
        for (int n = 0; n < std::min(AnalogCount(), CHAN_GRID_ROW_BOXES); ++n) {
            HWND box = CreateBox(dialog, IDC_CHAN_BOX_FIRST + n, GridBoxX(n), r->y, kDisabledBoxStyle);
            SendMessage(box, MSG_ENABLE, 1, 0);
            SendMessage(box, BM_SETCHECK, 1, 0);
        }
    }
    // The IP row lies two row steps below the analog one, 80 or 60 pixels, and keeps that place
    // even when the analog row is absent. PaintGridLabels uses the same distance.
    const int y = r->y + 2 * RowStep();
    CreateBox(dialog, IDC_CHAN_ALL_IP, gx, y, CHAN_BOX_STYLE);
    CheckDlgButton(dialog, IDC_CHAN_ALL_IP, 1);
    const uint32_t mask = IpMask();
    // The all-IP box is created before this test and merely hidden, and ShowMotionGrid returns
    // early on an empty mask so that it stays hidden.
    if (mask == 0) {
        ShowWindow(GetDlgItem(dialog, IDC_CHAN_ALL_IP), SW_HIDE);
        return;
    }
    // k walks the channels and i the drawn columns, so gaps in the mask leave no gaps on screen.
    // With mask binary 1010, k = 1 and k = 3 take columns 0 and 1. The id still follows k: with 16
    // analog channels, k = 3 gets IDC_CHAN_BOX_FIRST + 19, which ReadChoice turns back into bit
    // 19.
    int i = 0;
    for (int k = 0; k < EVENT_IP_CHANNELS && i < CHAN_GRID_ROW_BOXES; ++k) {
        if (!(mask >> k & 1)) continue;
        const int id = IDC_CHAN_BOX_FIRST + AnalogCount() + k;
        CreateBox(dialog, id, GridBoxX(i++), y, CHAN_BOX_STYLE);
        CheckDlgButton(dialog, id, 1);
    }
}

void ShowMotionGrid(HWND dialog, bool shown) {
    const int how = shown ? SW_SHOW : SW_HIDE;
    auto show = [&](int id) {
        if (HWND box = GetDlgItem(dialog, id)) ShowWindow(box, how);
    };
    show(IDC_CHAN_ALL_ANALOG);
    for (int n = 0; n < AnalogCount(); ++n) show(IDC_CHAN_BOX_FIRST + n);
    const uint32_t mask = IpMask();
    if (mask == 0) return;
    show(IDC_CHAN_ALL_IP);
    for (int k = 0; k < EVENT_IP_CHANNELS; ++k)
        if (mask >> k & 1) show(IDC_CHAN_BOX_FIRST + AnalogCount() + k);
}

// Goes through consecutive ids and skips those without a window, so callers may pass the whole IP
// range although boxes exist only for channels in the mask.
void SetRowChecks(HWND dialog, int first, int count, int checked) {
    for (int i = 0; i < count; ++i)
        if (HWND box = GetDlgItem(dialog, IDC_CHAN_BOX_FIRST + first + i)) SendMessage(box, BM_SETCHECK, checked, 0);
}

// A missing box counts as unchecked, which lets ReadChoice probe every possible channel id without
// knowing which boxes were created.
int IsChecked(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    return box ? static_cast<int>(SendMessage(box, BM_GETCHECK, 0, 0)) : 0;
}

// ---- The alarm-input list ------------------------------------------------------

void AddColumns(HWND list, int w) {
    struct Column {
        const char* key;
        int width;
        uint32_t flags;
    };
    // The widths add up to 31/32 of the list: at w = 640 they are 160, 280 and 180, leaving 20
    // pixels unused.
    const Column columns[] = {{"sequence", w / 4, kCheckAllColumn}, {"alarmin_name", 7 * w / 16, 0},
                              {"ipaddr", 9 * w / 32, 0}};
    for (int i = 0; i < 3; ++i) {
        char caption[64] = "";
        if (const CtrlInfo* r = FindMainRecord("advancesearch", columns[i].key); r && r->caption)
            CopyTextCut(caption, sizeof caption, r->caption);
        ListViewColumnInfo info{};
        info.index = i;
        info.width = columns[i].width;
        info.text = caption;
        info.flags = columns[i].flags;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void SetCell(HWND list, ListViewItem* row, int column, char* text) {
    ListViewSubItemInfo cell{};
    cell.column = column;
    cell.text = text;
    cell.textPixel = SysPixelIndex[15];
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

ListViewItem* AddInputRow(HWND list, int number, char* label, char* name, char* address) {
    ListViewItemInfo info{};
    info.index = number;
    info.height = GetSysCharHeight() + 6;
    info.flags = kCheckRow;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    // Both 0 and -1 count as failure, and the caller receives null instead of an unusable row
    // pointer. FillInputList stores that null too, so later rows keep their positions.
    if (added == -1 || added == 0) return nullptr;
    auto* row = reinterpret_cast<ListViewItem*>(added);
    SetCell(list, row, 0, label);
    SetCell(list, row, 1, name);
    SetCell(list, row, 2, address);
    return row;
}

void InputName(int index, char* out, size_t size) {
    AlarmInConfig config;
    std::memset(&config, 0, sizeof config);
    EngineGetAlarmInConfig(index, &config);
    CopyFieldText(out, size, config.name, sizeof config.name);
}

void CameraAddress(int camera, char* out, size_t size) {
    IpChannelConfig config;
    std::memset(&config, 0, sizeof config);
    int state = 0;
    EngineGetIpChannelConfig(camera, &config, &state);
    CopyFieldText(out, size, config.address, sizeof config.address);
}

// Adds one row per source in the order CollectEventAlarmSources gives, and pushes one entry to
// g_inputRows for each, even when adding the row failed. That one-to-one order is what lets
// ReadChoice pair row r with source r; skipping or sorting rows here would attach the checks to
// the wrong inputs.
void FillInputList(HWND list) {
    g_inputRows.clear();
    const EventAlarmSources sources = CollectEventAlarmSources();
    char local[64] = "";
    if (const CtrlInfo* r = FindMainRecord("ipcameraset", "local"); r && r->caption)
        CopyTextCut(local, sizeof local, r->caption);
    int camera = 0;
    char address[68] = "";
    for (const EventAlarmSource& s : sources.rows) {
        char label[24], name[36];
        if (s.camera == 0) {
            std::snprintf(label, sizeof label, "A<-%d", s.input);
            InputName(s.input - 1, name, sizeof name);
            g_inputRows.push_back(AddInputRow(list, static_cast<int>(g_inputRows.size()), label, name, local));
            continue;
        }
        // The address is read again only when the camera differs from the previous row's, so
        // consecutive inputs of one camera share a single engine call. Starting from 0 forces the
        // read for the first camera, as camera 0 stands for the recorder's own inputs.
        if (s.camera != camera) CameraAddress(camera = s.camera, address, sizeof address);
        std::snprintf(label, sizeof label, "D%d<-%d", s.camera, s.input);
        // The engine's input index holds the camera above the low 8 bits and the input, from 0,
        // within them: camera 2, input 3 gives 2 * 256 + 2 = 514. The recorder's own inputs use
        // input - 1 alone.
        InputName(s.camera * 256 + s.input - 1, name, sizeof name);
        g_inputRows.push_back(AddInputRow(list, static_cast<int>(g_inputRows.size()), label, name, address));
    }
    SendMessage(list, LVM_TOGGLECHECKALL, 0, 0);
}

void CreateInputList(HWND dialog) {
    const CtrlInfo* r = Record("event_advhint");
    if (!r) return;
    HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_EVENT_INPUT_LIST, r->x, r->y, r->w, r->h,
                               dialog, 0);
    if (!list || list == HWND_INVALID) return;
    AddColumns(list, r->w);
    FillInputList(list);
}

// An index past the filled list or a row that could not be added reads as unchecked, so neither a
// null nor a stray pointer is sent to the list control.
bool RowChecked(HWND list, size_t row) {
    return row < g_inputRows.size() && g_inputRows[row] &&
           SendMessage(list, LVM_GETCHECK, 0, reinterpret_cast<LPARAM>(g_inputRows[row])) == 1;
}

// ---- Opening and the event type ---------------------------------------------

void CreateTypeCombo(HWND dialog) {
    const CtrlInfo* r = Record("event_type");
    if (!r) return;
    HWND combo = CreateWindowEx("combobox", "", kTypeComboStyle, 0, IDC_EVENT_TYPE, r->x + r->w, r->y,
                                GetGlobalDefine(kEditLen), r->h, dialog, 0);
    if (!combo || combo == HWND_INVALID) return;
    // Deletes entry 0 each time, since the remaining entries move up after a deletion. The count
    // is read once and only limits the number of rounds.
    for (LRESULT n = SendMessage(combo, CB_GETCOUNT, 0, 0); n > 0; --n) SendMessage(combo, CB_DELETESTRING, 0, 0);
    AddTypeRowsToCombo(combo, kEventTypes, kSection);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
}

// Resets the type and the kept condition on each opening, so nothing carries over from an earlier
// search. The window is registered first because the progress dialog later fetches it as the host
// of the result list. The grid is created and then hidden, matching the alarm-input type that the
// dialog starts with.
void InitDialog(HWND dialog) {
    SetEventSearchWindow(dialog);
    DeviceAbility ability;
    std::memset(&ability, 0, sizeof ability);
    EngineGetAbility(&ability);
    g_eventSearchType = EVENT_TYPE_ALARM_IN;
    std::memset(&g_eventSearchCondition, 0, sizeof g_eventSearchCondition);
    CreateLayoutButton(dialog, kSection, "search", IDC_EVENT_SEARCH, 1);
    MarkFormDefault(dialog, IDC_EVENT_SEARCH);
    if (CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    CreateTypeCombo(dialog);
    CreateSearchTimeFields(dialog, kSection, "event_start_time", 0);
    CreateSearchTimeFields(dialog, kSection, "event_stop_time", 1);
    CreateMotionGrid(dialog);
    ShowMotionGrid(dialog, false);
    CreateInputList(dialog);
}

// Hides both pickers before showing the one for the current type, so they never overlap. The full
// repaint is needed because the grid's numbers and captions are drawn in Paint and are not windows
// that SW_HIDE could remove.
void ShowEventType(HWND dialog) {
    HWND list = List(dialog);
    if (list) ShowWindow(list, SW_HIDE);
    ShowMotionGrid(dialog, false);
    if (g_eventSearchType == EVENT_TYPE_ALARM_IN && list) ShowWindow(list, SW_SHOW);
    if (g_eventSearchType == EVENT_TYPE_MOTION) ShowMotionGrid(dialog, true);
    InvalidateRect(dialog, nullptr, TRUE);
}

// ---- The search ---------------------------------------------------------------

time_t ReadTime(HWND dialog, bool end, const char* label) {
    struct tm when;
    if (end) {
        ReadSearchEndTime(&when, dialog, 0);
    } else {
        ReadSearchStartTime(&when, dialog, 0);
    }
    // mktime takes the fields as local time, while the log line prints the same instant in UTC.
    // The two differ by the time zone's offset, and the returned seconds are what the search uses.
    const time_t seconds = mktime(&when);
    struct tm utc {};
    gmtime_r(&seconds, &utc);
    std::printf("%s: %ld[%d-%d-%d %d:%d:%d]\n", label, static_cast<long>(seconds), utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return seconds;
}

// Reads the controls of both pickers whatever the type, since the hidden one keeps its checks. The
// type goes along in the choice for BuildEventSearchCondition. The sources must be the same object
// later given to that function, because rowChecked has one entry per source, in order.
EventSearchChoice ReadChoice(HWND dialog, const EventAlarmSources& sources) {
    EventSearchChoice choice;
    choice.type = static_cast<int>(SendDlgItemMessage(dialog, IDC_EVENT_TYPE, CB_GETCURINDEX, 0, 0) & 0xFFFF);
    choice.start = ReadTime(dialog, false, "---search start time");
    choice.end = ReadTime(dialog, true, "---search end time");
    HWND list = List(dialog);
    for (size_t row = 0; row < sources.rows.size(); ++row) choice.rowChecked.push_back(RowChecked(list, row));
    // The box's id offset is the channel's bit: with 16 analog channels, the first IP channel is
    // offset 16 and so bit 16. Absent boxes add nothing.
    for (int n = 0; n < EVENT_CHANNEL_BITS; ++n)
        if (IsChecked(dialog, IDC_CHAN_BOX_FIRST + n) == 1) choice.motionChannels |= uint64_t{1} << n;
    return choice;
}

void ShowBuildError(HWND dialog, int result) {
    switch (result) {
    case EVENT_COND_END_BEFORE_START: ShowHint(dialog, kSection, "timehint"); break;
    case EVENT_COND_NO_CHANNEL: ShowHint(dialog, kSection, "event_notriggerchan"); break;
    case EVENT_COND_NO_INPUT: ShowHint(dialog, kSection, "event_noalarmin"); break;
    default: ShowHintText(dialog, "Unknown Error Value!!!"); break;
    }
}

// Builds the condition in a local and copies it to the global only on success, so a refused choice
// shows its hint and leaves the previous condition untouched. The copy has to come before the
// progress dialog opens, which hands the global condition to the engine.
void Search(HWND dialog) {
    BusyCursor busy;
    const EventAlarmSources sources = CollectEventAlarmSources();
    EventSearchCondition condition;
    const int result = BuildEventSearchCondition(ReadChoice(dialog, sources), sources, &condition);
    if (result != 0) {
        ShowBuildError(dialog, result);
        return;
    }
    std::memcpy(&g_eventSearchCondition, &condition, sizeof condition);
    OpenEventSearchProgress(dialog);
}

// ---- Commands, keys and painting -------------------------------------------------

void OnChannelBox(HWND dialog, int id) {
    const int analog = AnalogCount();
    if (id == IDC_CHAN_ALL_ANALOG) {
        SetRowChecks(dialog, 0, analog, IsChecked(dialog, id) == 1);
    } else if (id == IDC_CHAN_ALL_IP) {
        SetRowChecks(dialog, analog, EVENT_IP_CHANNELS, IsChecked(dialog, id) == 1);
    } else if ((id >= IDC_CHAN_BOX_FIRST && id <= IDC_CHAN_BOX_FIRST + 19) || id == IDC_CHAN_BOX_FIRST + 48) {
        if (IsChecked(dialog, id) == 1) return;
        CheckDlgButton(dialog, id - IDC_CHAN_BOX_FIRST < analog ? IDC_CHAN_ALL_ANALOG : IDC_CHAN_ALL_IP, 0);
    }
}

void OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_EVENT_SEARCH: Search(dialog); break;
    case IDC_EVENT_TYPE:
        // Other notifications of the combo are ignored, so the pickers are switched and repainted
        // only when the selection changes.
        if (code != CBN_SELCHANGE) break;
        g_eventSearchType = static_cast<int>(SendDlgItemMessage(dialog, IDC_EVENT_TYPE, CB_GETCURINDEX, 0, 0));
        ShowEventType(dialog);
        break;
    default: OnChannelBox(dialog, id); break;
    }
}

void ToggleSelectedRow(HWND dialog, HWND list) {
    // Starts at -1 so that a list which reports a row without writing its index is left alone by
    // the test below. No current row at all gives the hint instead.
    int index = -1;
    const LRESULT row = SendMessage(list, LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&index));
    if (row == 0 || row == -1) {
        ShowHint(dialog, "alarmset", "itemselect");
        return;
    }
    if (index < 0) return;
    if (SendMessage(list, LVM_GETCHECK, 0, row) == 1) {
        SendMessage(list, LVM_LOCKCHECKALL, 0, 0);
        SendMessage(list, LVM_UNCHECKITEM, 0, row);
    } else {
        SendMessage(list, LVM_CHECKITEM, 0, row);
    }
}

// The row key needs the focus on the list, because it acts on the list's current row. The
// toggle-all key works from any control, but only for alarm inputs, as otherwise it would change
// checks in a hidden list.
void OnKey(HWND dialog, int key) {
    HWND list = List(dialog);
    if (!list) return;
    if (key == EVENT_KEY_TOGGLE_ROW && GetFocusChild(dialog) == list) ToggleSelectedRow(dialog, list);
    if (key == EVENT_KEY_TOGGLE_ALL && g_eventSearchType == EVENT_TYPE_ALARM_IN)
        SendMessage(list, LVM_TOGGLECHECKALL, 0, 0);
}

// Accepts null because Caption returns it when a layout record or its text is missing; that label
// is then left out.
void DrawText(HDC hdc, int x, int y, const char* text) {
    if (text) TextOutLen(hdc, x, y, text, -1);
}

const char* Caption(const char* key) {
    const CtrlInfo* r = Record(key);
    return r ? r->caption : nullptr;
}

// Repeats the column counting of CreateMotionGrid: set bits take consecutive columns up to
// CHAN_GRID_ROW_BOXES. If the two loops differ, numbers stand over the wrong boxes. Half the
// text's width is taken off the centre, so one-digit and two-digit numbers are both centred.
void DrawChannelNumbers(HDC hdc, int y, uint32_t channels, int firstNumber) {
    int i = 0;
    for (int k = 0; k < 32 && i < CHAN_GRID_ROW_BOXES; ++k) {
        if (!(channels >> k & 1)) continue;
        char number[8];
        std::snprintf(number, sizeof number, "%d", firstNumber + k);
        SIZE size{};
        GetTextExtentEx(hdc, number, -1, &size, GetCurDispDev());
        DrawText(hdc, ChanGridNumberCentre(GridBoxX(i++)) - size.cx / 2, y, number);
    }
}

void PaintGridLabels(HDC hdc) {
    const CtrlInfo* r = Record("event_analog");
    if (!r) return;
    int gx = 0, s = 0;
    GetChanGridOrigin(&gx, &s);
    s /= 2;
    const int step = RowStep();
    const int analog = AnalogCount();
    if (!EngineHasIpChannels() && analog != 0) {
        // Shifting a 32-bit 1 by 32 is undefined, hence the separate case for 32 or more channels.
        // For 4 channels the mask is (1 << 4) - 1 = 15, giving the numbers 1 to 4.
        DrawChannelNumbers(hdc, r->y, analog >= 32 ? 0xFFFFFFFFu : (1u << analog) - 1, 1);
        DrawText(hdc, r->x - s, r->y, r->caption);
        DrawText(hdc, gx, r->y, Caption("event_all_analog"));
        DrawText(hdc, r->x - s, r->y + step, Caption("event_analog_static"));
    }
    if (const uint32_t mask = IpMask()) {
        // Four text lines in all: analog numbers at r->y, the analog box caption one step down,
        // then IP numbers and the IP box caption at two and three steps. With a step of 30 these
        // are 0, 30, 60 and 90 pixels.
        DrawChannelNumbers(hdc, r->y + 2 * step, mask, 1);
        DrawText(hdc, r->x - s, r->y + 2 * step, Caption("event_ipcamera"));
        DrawText(hdc, gx, r->y + 2 * step, Caption("event_all_ipc"));
        DrawText(hdc, r->x - s, r->y + 3 * step, Caption("event_ipc_static"));
    }
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    DrawRecordCaption(hdc, kSection, "event_type");
    PaintSearchTimeLabel(hdc, kSection, "event_start_time");
    PaintSearchTimeLabel(hdc, kSection, "event_stop_time");
    if (g_eventSearchType == EVENT_TYPE_MOTION) PaintGridLabels(hdc);
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

LRESULT EventSearchDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        // The low 16 bits of wParam carry the control's id and the next 16 its notification code.
        // A cancel goes through here too and then on to the default procedure, since this case
        // breaks instead of returning.
        OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        if ((wParam & 0xFFFF) == IDCANCEL) SetEventSearchWindow(HWND_INVALID);  // ends with 2 below
        break;
    case MSG_KEYDOWN: OnKey(dialog, static_cast<int>(wParam)); break;
    case MSG_CLOSE:
        SetEventSearchWindow(HWND_INVALID);
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY:
        // The entries point to rows of the list control, so they are forgotten before its window
        // is destroyed.
        g_inputRows.clear();
        DestroyAllControls(dialog);
        return 0;
    case 298: return kUnhandledResult;
    case 299: return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenEventSearchDialog(HWND host) {
    return RunMenuScreen(host, EventSearchDialogProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}
