// The PTZ menu's cruise page: one route of the PTZ channel as a table of
// all presets with their place in the route, dwell time and speed; it starts
// and stops the route, clears it, writes the checked presets out as the
// route, and opens the key point dialog (ptz_keypoint_dialog.cpp). The
// route shown and the channel are its menu's (PtzMenuState); the rows are
// found in the list itself whenever they are needed.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "busy_cursor.h"
#include "control_list.h"
#include "control_propsheet.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "ptz_menu.h"
#include "ptz_page_common.h"
#include "ptz_pages.h"
#include "ptz_tables.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

namespace {

enum {
    IDC_CRUISE_CLEAR = 4179,
    IDC_CRUISE_ROUTE = 4873,
    IDC_CRUISE_START = 4146,
    IDC_CRUISE_SET = 4164,
    IDC_CRUISE_ADD = 4188,
};

constexpr uint32_t kRouteStyle = 0x4800000B;
constexpr int kNotifyDoubleClick = 9;
constexpr int kScrollBarRoom = 24;
constexpr int kNameRoom = 12;  // a cell's text keeps 2 pixels on its left and its gap on its right

HWND List(HWND page) { return GetDlgItem(page, IDC_PTZ_LIST); }
// The page's additional data holds the menu's window handle, which is how the page reaches both
// the shared state and the window it closes.
HWND MenuOf(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

// What the page's menu keeps for it: the channel and the route shown.
PtzMenuState& MenuState(HWND page) {
    if (PtzMenuState* state = PtzMenuStateOf(MenuOf(page))) return *state;
    // A page outside a PTZ menu shows route 1 of the current output's channel.
    static PtzMenuState alone;
    // The struct is rebuilt on each call, so it follows the current channel, and what a caller
    // writes through the reference lasts until the next call.
    alone = PtzMenuState{GetCurPtzChannel(), 0, page};
    return alone;
}
int PageChannel(HWND page) { return MenuState(page).channel; }
// Routes are counted from 0 here and in the tables; the box and the questions show the number plus
// one.
int PageRoute(HWND page) { return MenuState(page).cruiseRoute; }

// The row of preset p (row p - 1), from the list itself; NULL when none.
ListViewItem* PresetRow(HWND list, int preset) {
    // Without this test preset 0 would ask the list for item -1.
    if (preset < 1) return nullptr;
    return reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, preset - 1, 0));
}

// A missing list or row counts as unchecked, so the loops over the presets need no test of their
// own.
int IsRowChecked(HWND page, int preset) {
    const HWND list = List(page);
    ListViewItem* row = IsPtzWindow(list) ? PresetRow(list, preset) : nullptr;
    return row != nullptr && SendMessage(list, LVM_GETCHECK, 0, reinterpret_cast<LPARAM>(row)) == 1;
}

// Finds the button by its id and passes over one that does not exist, so a button has to be
// created before its state is set.
void SetButtonEnabled(HWND page, int id, int on) {
    const HWND button = GetDlgItem(page, id);
    if (IsPtzWindow(button)) SendMessage(button, MSG_ENABLE, on, 0);
}

// One button both starts and stops; its caption follows the running flag, so this has to run after
// each change of that flag.
void SetStartText(HWND page) {
    const HWND button = GetDlgItem(page, IDC_CRUISE_START);
    if (IsPtzWindow(button))
        SetWindowText(button, PtzMenuCaption(GetChanCruiseRunning() ? "stopcruise" : "startcruise"));
}

void UpdateButtons(HWND page, int ch) {
    UpdateCruiseSetButton(page, ch);
    UpdateCruiseAddButton(page, ch);
    UpdateCruiseClearButton(page, ch);
}

// The cells that follow from the preset's point in the route and whether
// the preset is set: "Set", the key point, the dwell time and the speed.
void SetPointCells(HWND list, ListViewItem* row, int ch, int route, int p) {
    char text[128];
    PtzYesNoText(IsPtzPresetSet(ch, p), text, sizeof text);
    SetPtzListCell(list, row, 2, text);
    const CruisePoint* point = FindCruisePoint(ch, route, p);
    const int keyPoint = point == nullptr ? 0 : point->keyPoint;
    // Only a place of 1 and up is written: 3 shows as "3", while 0 and the negative marks leave
    // the cell blank.
    if (keyPoint > 0) std::snprintf(text, sizeof text, "%d", keyPoint);
    else std::snprintf(text, sizeof text, " ");
    SetPtzListCell(list, row, 3, text);
    for (int column = 4; column <= 5; ++column) {
        const int value = column == 4 ? GetShownCruiseTime(ch, p, route) : GetShownCruiseSpeed(ch, p, route);
        // A negative value means there is nothing to show and leaves a blank; a real 0 is written
        // as "0".
        if (value >= 0) std::snprintf(text, sizeof text, "%d", value);
        else std::snprintf(text, sizeof text, " ");
        SetPtzListCell(list, row, column, text);
    }
}

// Fills one new row and checks it when its point is selected. allChecked is only ever cleared
// here, so after a run over all rows it is true just when none was left unchecked: with presets 1
// and 3 selected out of three, row 2 clears it.
void AddCells(HWND list, ListViewItem* row, int ch, int route, int p, bool& allChecked) {
    char text[128];
    std::snprintf(text, sizeof text, "%02d", p);
    SetPtzListCell(list, row, 0, text);
    const CruisePoint* point = FindCruisePoint(ch, route, p);
    if (point != nullptr && point->selected == 1 && row != nullptr)
        SendMessage(list, LVM_CHECKITEM, 0, reinterpret_cast<LPARAM>(row));
    else
        allChecked = false;
    FormatNumberedName(text, sizeof text, PtzMenuCaption("preset_static"), p);
    SetPtzListCell(list, row, 1, text);
    SetPointCells(list, row, ch, route, p);
}

// On a channel without key points the field serves as a mark: whatever is not already the in-route
// mark, a 0 or an old number, becomes the not-in-route mark. This changes the stored route, not
// just the cells.
void ResetKeyPoints(int ch, int route) {
    if (!HasNoKeyPoints(ch)) return;
    const int count = PtzPresetLimit(ch);
    for (int p = 1; p <= count; ++p) {
        CruisePoint* point = FindCruisePoint(ch, route, p);
        if (point != nullptr && point->keyPoint != PTZ_KEYPOINT_IN_ROUTE) point->keyPoint = PTZ_KEYPOINT_NOT_IN_ROUTE;
    }
}

void CreateRouteSelector(HWND page, int ch, int route) {
    const CtrlInfo* label = FindOutputRecord(kPtzMenuSection, "cruiseroad");
    if (label == nullptr) return;
    int w = GetGlobalDefine(0);
    // The box shrinks to three fifths here, for example from 200 to 120 pixels.
    if (OnSecondOutputOfVga()) w = w * 3 / 5;
    const HWND box = CreateWindowEx("combobox", "", kRouteStyle, 0, IDC_CRUISE_ROUTE,
                                    label->x + label->w + GetCtrlTextOverflow(label, 4), label->y, w, label->h, page, 0);
    if (!IsPtzWindow(box)) return;
    const int routes = PtzRouteLimit(ch);
    char text[16];
    // The routes go in by ascending number, so the box's selection index is the route counted from
    // 0; ChooseRoute relies on this.
    for (int r = 1; r <= routes; ++r) {
        std::snprintf(text, sizeof text, "%2d", r);
        SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessage(box, CB_SETCURSEL, route, 0);
}

void CreateList(HWND page) {
    const CtrlInfo* label = FindOutputRecord(kPtzMenuSection, "cruiseroad");
    const int cancelH = OutputRecordHeight(kPtzMenuSection, "cancel_ok");
    // The list starts 6 pixels below the route label, or near the top of the page when the label
    // has no record.
    const int y = label ? label->y + label->h + 6 : 2;
    const HWND list = CreatePtzPageList(page, y, PtzPageHeight(page) - 2 * cancelH - 6 - 14);
    if (!IsPtzWindow(list)) return;
    static constexpr const char* kColumns[] = {"sequence", "presetname", "enabled", "keypointno", "cruisetime",
                                               "cruisespeed"};
    int widths[6];
    for (int i = 0; i < 6; ++i) widths[i] = MeasureTextWidth(PtzMenuCaption(kColumns[i]), 0) + (i == 0 ? 50 : 10);
    // The names' column holds the longest name ("Preset 128") whatever the
    // width of its heading; the list's spare width, less its scroll bar,
    // goes to the columns in equal parts.
    char longest[64];
    // The limit is raised to at least 1 so that a channel without presets still measures a proper
    // name.
    FormatNumberedName(longest, sizeof longest, PtzMenuCaption("preset_static"), std::max(PtzPresetLimit(PageChannel(page)), 1));
    widths[1] = std::max(widths[1], MeasureTextWidth(longest, kNameRoom));
    int sum = 0;
    for (int w : widths) sum += w;
    // With a page 700 wide and columns adding up to 550, (700 - 550 - 24) / 6 gives each column 21
    // more pixels. Columns already too wide get 0 rather than a negative share, so none falls
    // below its measured width.
    const int spare = std::max(PtzPageWidth(page) - sum - kScrollBarRoom, 0) / 6;
    for (int i = 0; i < 6; ++i) AddPtzListColumn(list, kColumns[i], widths[i] + spare, i == 0);
}

// Builds the page in a fixed order: the route is chosen first because the box and the rows read
// it, the list exists before it is filled, and each button exists before its state is set.
void InitPage(HWND page) {
    PtzMenuState& state = MenuState(page);
    const int ch = state.channel;
    state.cruisePage = page;
    state.cruiseRoute = 0;
    const int routes = PtzRouteLimit(ch);
    for (int r = 0; r < routes; ++r) {
        // The page opens on the first route marked as running, or on route 0 when none is. The
        // stop button acts on the route shown, so it then stops the one in motion.
        if (IsPtzRouteRunning(ch, r)) {
            state.cruiseRoute = r;
            break;
        }
    }
    // The route's box and list first: the sheet gives a page's first control
    // the focus, and the page opens on its top field, not on a button of the
    // bottom row that an early Enter would press (Clear).
    CreateRouteSelector(page, ch, state.cruiseRoute);
    CreateList(page);
    FillCruiseList(page);
    ResetKeyPoints(ch, state.cruiseRoute);
    CreatePtzPageButton(page, "presetclear", IDC_CRUISE_CLEAR, 1);
    // The update looks the button up by id, so it follows the creation; the same holds for the
    // buttons below.
    UpdateCruiseClearButton(page, ch);
    CreatePtzPageButton(page, "cancel_ok", IDCANCEL, 1);
    CreatePtzPageButton(page, "startcruise", IDC_CRUISE_START, 1);
    SetStartText(page);
    CreatePtzPageButton(page, "set", IDC_CRUISE_SET, 1);
    UpdateCruiseSetButton(page, ch);
    CreatePtzPageButton(page, "add", IDC_CRUISE_ADD, 1);
    UpdateCruiseAddButton(page, ch);
}

// Turns the shown route on or off. The engine call, the running flag and the route's own flag
// belong together: InitPage finds a running route by the last, while the buttons go by the running
// flag.
void StartOrStop(HWND page, int ch) {
    const int route = PageRoute(page);
    if (GetChanCruiseRunning()) {
        EnginePtzStopCruise(ch, route);
        SetChanCruiseRunning(0);
        SetPtzRouteRunning(ch, route, 0);
    } else {
        EnginePtzStartCruise(ch, route);
        SetChanCruiseRunning(1);
        SetPtzRouteRunning(ch, route, 1);
    }
    // Caption and buttons both read the running flag, so they are refreshed after it has changed.
    SetStartText(page);
    UpdateButtons(page, ch);
}

// The same condition as in UpdateCruiseSetButton, negated: a double click on a row must not open a
// dialog that the disabled Set button withholds. Change the two together.
bool KeyPointEditable(int ch) {
    if (IsPtzPresetPointMode(ch) || GetChanCruiseRunning()) return false;
    // A channel without key points can still be edited as long as its speed or its dwell time is
    // adjustable.
    return !(HasNoKeyPoints(ch) && IsCruiseSpeedFixed(ch) && IsCruiseTimeFixed(ch));
}

// The route caption format with the route's number; "" when the caption
// is missing or not a format of one number.
void FormatRouteQuestion(const char* key, int route, char* out, size_t size) {
    out[0] = '\0';
    const char* format = GetCtrlFormat(kPtzMenuSection, key);
    if (format != nullptr) FormatTextCut(out, size, format, route + 1);
}

void ClearRoute(HWND page, int ch) {
    // The button is disabled in this case too; the test here keeps the command itself from going
    // through.
    if (IsCruiseClearUnsupported(ch)) return;
    const int shown = PageRoute(page);
    char question[128];
    FormatRouteQuestion("clearhint2", shown, question, sizeof question);
    // Answer 7 leaves the route alone; any other answer goes on to clear it.
    if (AskHintText(page, question) == 7) return;
    BusyCursor busy;
    ClearCruiseRouteInEngine(ch, shown);
    SetPtzRouteSet(ch, shown, 0);
    // The stored route is emptied before the list is rebuilt, because FillCruiseList takes the
    // check marks and cells from it.
    if (CruiseRoute* route = FindCruiseRoute(ch, shown)) *route = CruiseRoute{};
    SendMessage(List(page), LVM_DELETEALLITEMS, 0, 0);
    FillCruiseList(page);
}

// Writes the checked rows out as the shown route. The selection is tested first because the
// writing begins by clearing the route in the engine, and a refused selection must leave the old
// route there.
void AddRoute(HWND page, int ch) {
    if (!EnginePtzCanRunCruise(ch)) return;
    const int route = PageRoute(page);
    const int check = CheckCruiseSelection(page, ch, route);
    if (check == -2) {
        ShowHint(page, kPtzMenuSection, "keypointfirst");
        return;
    }
    if (check == -1) {
        ShowHint(page, kPtzMenuSection, "selectkeypoint");
        return;
    }
    {
        // The inner block ends the busy cursor before the closing hint comes up.
        BusyCursor busy;
        // The lock is held over the whole rewrite, so another holder of it never meets a route
        // that is cleared but only half written.
        pthread_mutex_lock(&g_cruiseLock);
        WriteCruiseRouteToEngine(page, ch, route);
        pthread_mutex_unlock(&g_cruiseLock);
    }
    ShowHint(page, kPtzMenuSection, "keypointfinish");
}

// Switches the page to the route picked in the box. A running cruise has to be stopped first, with
// the user's consent, since the start button works on whichever route is shown.
void ChooseRoute(HWND page, int ch) {
    PtzMenuState& state = MenuState(page);
    const HWND box = GetDlgItem(page, IDC_CRUISE_ROUTE);
    const int chosen = static_cast<int>(SendMessage(box, CB_GETCURSEL, 0, 0));
    if (GetChanCruiseRunning()) {
        char question[128];
        FormatRouteQuestion("stopcruisehint", state.cruiseRoute, question, sizeof question);
        if (AskHintText(page, question) == 7) {
            // The box already shows the new choice, so a refusal sets it back to the route still
            // held in the state.
            SendMessage(box, CB_SETCURSEL, state.cruiseRoute, 0);
            return;
        }
        EnginePtzStop(ch);
        SetChanCruiseRunning(0);
        SetStartText(page);
        // This needs the old route, so it comes before the state takes the new one.
        SetPtzRouteRunning(ch, state.cruiseRoute, 0);
    }
    // A box without a selection reports a negative index, which falls back to route 0 instead of
    // reaching the tables.
    state.cruiseRoute = chosen >= 0 && chosen < PTZ_ROUTE_MAX ? chosen : 0;
    RefreshCruiseList(page);
    UpdateButtons(page, ch);
}

void OnCommand(HWND page, int id, int code) {
    const int ch = PageChannel(page);
    switch (id) {
    case IDOK:
    case IDCANCEL:
        // Both ids close the whole menu, not just this page. Nothing is stored on the way out:
        // checks not yet written with Add are dropped.
        SendMessage(MenuOf(page), MSG_CLOSE, 0, 0);
        break;
    case IDC_CRUISE_START: StartOrStop(page, ch); break;
    case IDC_CRUISE_SET:
        // -50 means that no row was selected, so the user is asked to pick one.
        if (OpenKeyPointDialogForSelection(page) == -50) ShowHint(page, "alarmset", "itemselect");
        break;
    case IDC_PTZ_LIST:
        // The list sends other notifications under the same id; only a double click opens the
        // dialog.
        if (code == kNotifyDoubleClick && KeyPointEditable(ch)) OpenKeyPointDialogForSelection(page);
        break;
    case IDC_CRUISE_CLEAR: ClearRoute(page, ch); break;
    case IDC_CRUISE_ADD: AddRoute(page, ch); break;
    case IDC_CRUISE_ROUTE:
        if (code == CBN_SELCHANGE) ChooseRoute(page, ch);
        break;
    default: break;
    }
}

void OnKeyDown(HWND page, int key) {
    const HWND list = List(page);
    // This key flips all checks wherever the focus is, while the one below works on the current
    // row and only with the focus in the list.
    if (key == 189) {
        SendMessage(list, LVM_TOGGLECHECKALL, 0, 0);
        return;
    }
    if (key != 147 || GetFocusChild(page) != list) return;
    int position = 0;
    auto* row = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_GETCURRENTITEM, 0,
                                                            reinterpret_cast<LPARAM>(&position)));
    if (row == nullptr) {
        ShowHint(page, "alarmset", "itemselect");
        return;
    }
    // position starts at 0, so a list that reports no place for the row leaves its check
    // unchanged.
    if (position < 1) return;
    const LRESULT checked = SendMessage(list, LVM_GETCHECK, 0, reinterpret_cast<LPARAM>(row));
    SendMessage(list, checked == 1 ? LVM_UNCHECKITEM : LVM_CHECKITEM, 0, reinterpret_cast<LPARAM>(row));
}

void Paint(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    // The route label is painted on the page, not created as a control; CreateRouteSelector puts
    // the box to its right from the same record.
    DrawRecordCaption(hdc, kPtzMenuSection, "cruiseroad");
    FillBottomBand(page, hdc, PtzHintBandHeight());
    EndPaint(page, hdc);
}

}  // namespace

// Appends one row per preset and does not empty the list, so callers delete the old rows first or
// pass a list just created. Presets have to go in from 1 upwards, because PresetRow finds preset p
// as item p - 1.
void FillCruiseList(HWND page) {
    const HWND list = List(page);
    if (!IsPtzWindow(list)) return;
    const int ch = PageChannel(page);
    const int route = PageRoute(page);
    const int count = PtzPresetLimit(ch);
    bool allChecked = true;
    // Drawing is held back while the rows go in and must be switched on again below, so no return
    // may come between the two.
    SendMessage(list, LVM_DISABLEFLUSH, 0, 0);
    for (int p = 1; p <= count; ++p) AddCells(list, AddPtzListRow(list, p, LVIF_CHECKCLICK), ch, route, p, allChecked);
    SendMessage(list, LVM_ENABLEFLUSH, 0, 0);
    // The heading's check can be set only now, once all rows have had their say in allChecked.
    SendMessage(list, LVM_SETHEADERCHECK, allChecked ? 1 : 0, 0);
}

// Rebuilds the rows for the route now in the state, so a caller changes the state first. Returns
// -1 without a channel and leaves the list as it was. Checks that were not written to the route
// are lost.
int RefreshCruiseList(HWND page) {
    const int ch = PageChannel(page);
    if (ch < 1) return -1;
    SendMessage(List(page), LVM_DELETEALLITEMS, 0, 0);
    FillCruiseList(page);
    ResetKeyPoints(ch, PageRoute(page));
    return 0;
}

// Rewrites the cells that depend on the stored point, for one preset or, with 0 or less, for all.
// The check marks stay, so a selection not yet written survives a change made in the dialog.
void ShowCruisePresetRows(HWND page, int preset) {
    const HWND list = IsPtzWindow(page) ? List(page) : HWND_INVALID;
    if (!IsPtzWindow(list)) return;
    const int ch = PageChannel(page);
    const int route = PageRoute(page);
    const int count = PtzPresetLimit(ch);
    const int first = preset > 0 ? preset : 1;
    // A preset beyond the limit makes an empty range: 300 on a channel of 128 runs from 300 to 128
    // and touches no row.
    const int last = preset > 0 ? std::min(preset, count) : count;
    for (int p = first; p <= last; ++p)
        if (ListViewItem* row = PresetRow(list, p)) SetPointCells(list, row, ch, route, p);
}

// Set is off during a cruise, in preset point mode, and where key point, speed and dwell time all
// leave nothing to edit. The state is returned even when the button is missing.
int UpdateCruiseSetButton(HWND page, int ch) {
    const int on = GetChanCruiseRunning() || IsPtzPresetPointMode(ch) ||
                           (HasNoKeyPoints(ch) && IsCruiseSpeedFixed(ch) && IsCruiseTimeFixed(ch))
                       ? 0
                       : 1;
    SetButtonEnabled(page, IDC_CRUISE_SET, on);
    return on;
}

// AddRoute tests the engine's ability again, but relies on this button for the running cruise.
int UpdateCruiseAddButton(HWND page, int ch) {
    const int on = GetChanCruiseRunning() || !EnginePtzCanRunCruise(ch) ? 0 : 1;
    SetButtonEnabled(page, IDC_CRUISE_ADD, on);
    return on;
}

int UpdateCruiseClearButton(HWND page, int ch) {
    const int on = GetChanCruiseRunning() || IsCruiseClearUnsupported(ch) ? 0 : 1;
    SetButtonEnabled(page, IDC_CRUISE_CLEAR, on);
    return on;
}

// Returns 0 when all checked rows are usable, -1 when none is checked, and -2 at the first
// unusable one. With presets 1 and 4 checked and only 4 lacking its key point, the result is -2
// although 1 alone would pass.
int CheckCruiseSelection(HWND page, int ch, int route) {
    int result = -1;
    const int count = PtzPresetLimit(ch);
    for (int p = 1; p <= count; ++p) {
        if (!IsRowChecked(page, p)) continue;
        const CruisePoint* point = FindCruisePoint(ch, route, p);
        // A preset without a stored point is judged as key point 0.
        if (!IsCruisePointUsable(ch, point == nullptr ? 0 : point->keyPoint)) return -2;
        result = 0;
    }
    return result;
}

int OpenKeyPointDialogForSelection(HWND page) {
    const int preset = GetPtzListSelection(List(page));
    if (preset == 0) return -50;
    // Mode 1 says that the request comes from this page; the dialog then stores the point without
    // marking the preset as set.
    OpenKeyPointDialog(MenuOf(page), 1, preset);
    return 0;
}

// Replaces the engine's route by the checked rows and records in each stored point whether it is
// part of it. The caller holds g_cruiseLock and has tested the selection.
void WriteCruiseRouteToEngine(HWND page, int ch, int route) {
    // Clearing first removes points that were in the route before and are no longer checked.
    ClearCruiseRouteInEngine(ch, route);
    // The answer is kept, so that the begin and end calls are either both made or both left out.
    const bool edit = EnginePtzNeedsCruiseEdit(ch) != 0;
    if (edit) EnginePtzBeginCruiseEdit(ch, route);
    SetPtzRouteSet(ch, route, 1);
    const int count = PtzPresetLimit(ch);
    for (int p = 1; p <= count; ++p) {
        CruisePoint* point = FindCruisePoint(ch, route, p);
        // This leaves the loop but not the function, so an edit that was begun is still ended
        // below.
        if (point == nullptr) break;
        const int k = point->keyPoint;
        if (!IsRowChecked(page, p) || !IsCruisePointUsable(ch, k)) {
            // Points left out are marked too; otherwise the next fill of the list would check them
            // again.
            point->selected = 0;
            continue;
        }
        point->selected = 1;
        const int speed = GetCruisePointSpeed(ch, route, p);
        const int dwell = GetCruisePointTime(ch, route, p);
        // The engine takes the key point before the route and the preset.
        EnginePtzSetKeyPoint(ch, k, route, p, speed, dwell);
        // Speed and dwell time already went with the key point; an engine with separate calls for
        // them gets them once more.
        if (EnginePtzHasKeyPointTime(ch)) EnginePtzSetKeyPointTime(ch, k, route, p, dwell);
        if (EnginePtzHasKeyPointSpeed(ch)) EnginePtzSetKeyPointSpeed(ch, k, route, p, speed);
    }
    if (edit) EnginePtzEndCruiseEdit(ch, route);
}

LRESULT PtzCruisePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page); break;
    // Painting is finished here, so this message does not reach the default procedure as the
    // others do.
    case MSG_PAINT: Paint(page); return 0;
    case MSG_COMMAND: OnCommand(page, LOWORD(wParam), HIWORD(wParam)); break;
    case MSG_KEYDOWN: OnKeyDown(page, static_cast<int>(wParam)); break;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
