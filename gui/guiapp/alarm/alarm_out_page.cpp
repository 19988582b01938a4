// The alarm output page (see alarm_out_page.h).
#include "alarm_out_page.h"

#include <algorithm>
#include <cstring>

#include "alarm_in_page.h"
#include "alarm_numbers.h"
#include "alarm_page_layout.h"
#include "alarm_pending.h"
#include "control.h"
#include "copy_button.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "output_state.h"
#include "record_page.h"
#include "schedule_segments.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "time_grid.h"
#include "user_rights.h"
#include "window.h"

// Edits one alarm output at a time in a shared page state: name, delay and weekly schedule sit in
// an edit copy, and changes to other outputs wait in a pending table. Choosing another output
// first reads the controls into the edit copy and keeps it as pending, then loads the new one from
// the table or, failing that, from the engine. Copying goes through the same table. OK and Apply
// write the edit copy and the table to the engine, and a changed schedule leads to a question
// about a reboot.
constexpr char kSection[] = "alarmset";

namespace {

constexpr int kIdOk = 4101;
constexpr int kIdApply = 4185;
constexpr uint32_t kListStyle = 0x4800004b;
constexpr uint32_t kChoiceStyle = 0x4800000b;
constexpr uint32_t kEditStyle = 0x48000000;
constexpr const char* kDayKeys[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "allweek"};

// One static instance serves the page, so its contents outlast the window; InitPage resets it on
// each opening. current is an alarm number, while the engine and the pending table take current -
// 1.
struct OutPageState {
    AlarmOutConfig edit{};
    int current = 1;
    int day = ALARM_WHOLE_WEEK;
    int gridTouched = 0;  // a grid box changed since the grid was filled
    AlarmPendingTable<AlarmOutConfig, ALARMOUT_PENDING_MAX> pending;
};
OutPageState g_out;

void Enable(HWND page, int id, int on) { SendDlgItemMessage(page, id, MSG_ENABLE, on ? 1 : 0, 0); }
// Gives the value stored with the chosen item, not its place in the box. For output 3 of IP
// channel 2 that is 515.
int Value(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, CB_GETCURINDEX, 0, 0)); }

void ReadEngineRecord(int index, AlarmOutConfig* record) {
    std::memset(record, 0, sizeof *record);  // the engine may write nothing
    EngineGetAlarmOutConfig(index, record);
}

void AddCaptions(HWND page, int id, const char* section, std::span<const TypeTextRow> rows) {
    for (const TypeTextRow& row : rows) {
        const CtrlInfo* cap = FindMainRecord(section, row.key);
        SendDlgItemMessage(page, id, CB_ADDSTRING, row.value,
                           reinterpret_cast<LPARAM>(cap && cap->caption ? cap->caption : ""));
    }
}

// The item value equals the key's place, so the values 0 to 6 can index the schedule's days
// directly and the whole week follows as 7.
void AddDays(HWND page) {
    for (int d = 0; d < 8; ++d) {
        const CtrlInfo* cap = FindMainRecord("commons", kDayKeys[d]);
        SendDlgItemMessage(page, IDC_ALARMOUT_DAY, CB_ADDSTRING, d,
                           reinterpret_cast<LPARAM>(cap && cap->caption ? cap->caption : ""));
    }
    SendDlgItemMessage(page, IDC_ALARMOUT_DAY, CB_SETCURINDEX, ALARM_WHOLE_WEEK, 0);
}

void CreateFields(HWND page) {
    const AlarmFieldPlace place = AlarmFieldPlacement(kSection, kAlarmOutLabelKeys);
    CreateAlarmField(page, place, kSection, "outnum", "combobox", kListStyle, IDC_ALARMOUT_NUMBER);
    AddAlarmNumberItems(page, IDC_ALARMOUT_NUMBER, ALARM_OUTPUTS);
    SendDlgItemMessage(page, IDC_ALARMOUT_NUMBER, CB_SETCURINDEX, g_out.current, 0);
    // The limit is 33 - 2 = 31 bytes, which leaves room for the end mark in the 32-byte name
    // field.
    if (HWND name = CreateAlarmField(page, place, kSection, "alarmdevice_out", "sledit", kEditStyle, IDC_ALARMOUT_NAME))
        SendMessage(name, EM_LIMITTEXT, ALARM_NAME_LEN - 2, 0);
    CreateAlarmField(page, place, kSection, "delay", "combobox", kChoiceStyle, IDC_ALARMOUT_DELAY);
    AddCaptions(page, IDC_ALARMOUT_DELAY, "commons", kAlarmDelays);
    CreateAlarmField(page, place, kSection, "alarmout_laytime", "combobox", kChoiceStyle, IDC_ALARMOUT_DAY);
    AddDays(page);
    if (const CtrlInfo* anchor = FindMainRecord(kSection, "alarmout_laytime"))
        CreateTimeGrid(page, *anchor, TIME_GRID_OUTPUT_PAGE);
    CreateAlarmField(page, place, kSection, "outcopy", "combobox", kListStyle, IDC_ALARMOUT_COPY_TO);
    AddAllItem(page, IDC_ALARMOUT_COPY_TO);
    AddAlarmNumberItems(page, IDC_ALARMOUT_COPY_TO, ALARM_OUTPUTS);
    // This selects by position, unlike the value-based calls above: "all" was added first, so it
    // is the starting target.
    SendDlgItemMessage(page, IDC_ALARMOUT_COPY_TO, CB_SETCURSEL, 0, 0);
}

void InitPage(HWND page) {
    g_out.pending.Clear();
    int mode = 0;
    int index = 0;
    GetAlarmEditItem(&mode, &index);
    // The requested output counts only in mode 1 with a valid index; otherwise the page opens on
    // the first local output.
    if (mode != 1 || index < 0) index = 0;
    g_out.current = index + 1;
    g_out.day = ALARM_WHOLE_WEEK;
    ReadEngineRecord(g_out.current - 1, &g_out.edit);
    CreateOutputLayoutButton(page, "commons", "ok", kIdOk, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateFields(page);
    // The controls must exist by now, since this fills them; the pending table was cleared above,
    // so the values come from the engine.
    ShowAlarmOut(page, g_out.current);
    if (const CtrlInfo* copy = FindMainRecord(kSection, "copybutton_out")) CreateAlarmCopyButton(page, copy, copy->y);
    EnableCopyButton(page, IDC_ALARMOUT_NUMBER, 1);
    CreateOutputLayoutButton(page, "commons", "apply", kIdApply, 0);
}

void Paint(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    for (const char* key : kAlarmOutLabelKeys) DrawRecordCaption(hdc, kSection, key);
    if (const CtrlInfo* anchor = FindMainRecord(kSection, "alarmout_laytime"))
        PaintTimeGridLabels(hdc, *anchor, TIME_GRID_OUTPUT_PAGE);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

void Touched(HWND page) {
    Enable(page, kIdApply, 1);
    EnableCopyButton(page, IDC_ALARMOUT_NUMBER, 1);
}

// The box already shows the new output while the edit copy and g_out.current still belong to the
// old one. The old one is saved under its own index before current moves on.
void OnOutputChosen(HWND page) {
    const int v = Value(page, IDC_ALARMOUT_NUMBER);
    if (const int r = SaveAlarmOutSettings(page, 1); r != 0) {
        ShowAlarmOutError(page, r);
        // On a refused name or schedule the box goes back to the old output, so box and edit copy
        // agree and the user can correct the entry.
        SendDlgItemMessage(page, IDC_ALARMOUT_NUMBER, CB_SETCURINDEX, g_out.current, 0);
        return;
    }
    g_out.current = v;
    ShowAlarmOut(page, v);
    EnableCopyButton(page, IDC_ALARMOUT_NUMBER, 1);
    Enable(page, IDC_ALARMOUT_NAME, 1);
}

void OnDayChosen(HWND page) {
    const int v = Value(page, IDC_ALARMOUT_DAY);
    if (v == ALARM_WHOLE_WEEK) {
        Enable(page, kIdApply, 1);
        return;
    }
    // The day being left is read and checked first; if its times are refused, the day box returns
    // to that day and the grid keeps what was typed.
    if (const int r = SwitchAlarmOutScheduleDay(page, v); r != 0) {
        ShowAlarmOutError(page, r);
        SendDlgItemMessage(page, IDC_ALARMOUT_DAY, CB_SETCURINDEX, g_out.day, 0);
    }
    EnableCopyButton(page, IDC_ALARMOUT_NUMBER, 1);
}

void OnCopy(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) == -1) return;
    const int t = Value(page, IDC_ALARMOUT_COPY_TO);
    // Copying an output to itself is refused with a hint. "All" has value 0, so it passes this
    // test.
    if (t == g_out.current) {
        ShowHint(page, kSection, "samealarmno");
        return;
    }
    if (const int r = CopyAlarmOutSettings(page, g_out.current, t); r != 0) {
        ShowAlarmOutError(page, r);
        return;
    }
    // The copy has only reached the pending table, so Apply is enabled to write it. The copy
    // button stays off until an edit or a new choice turns it on again.
    Enable(page, IDC_COPY_BUTTON, 0);
    Enable(page, kIdApply, 1);
}

int CheckPage(HWND page) { return CheckAlarmPage(page, SaveAlarmOutSettings, ShowAlarmOutError); }
int ApplyPage(HWND page) { return ApplyAlarmPage(page, SaveAlarmOutSettings, ShowAlarmOutError); }

void OnCommand(HWND page, int id, int code) {
    // The time grid boxes have consecutive ids, so one range test covers them all. The minute is
    // limited before the change is marked, and gridTouched later tells whether a whole-week edit
    // took place.
    if (id >= IDC_SEGMENT_FIRST_SPIN && id < IDC_SEGMENT_FIRST_SPIN + TIME_GRID_BOXES) {
        if (code != CBN_EDITCHANGE) return;
        LimitTimeGridMinute(page, id);
        g_out.gridTouched = 1;
        Touched(page);
        return;
    }
    switch (id) {
    case IDC_ALARMOUT_NUMBER:
        if (code == CBN_SELCHANGE) OnOutputChosen(page);
        return;
    case IDC_ALARMOUT_NAME:
        if (code == EN_CHANGE) Touched(page);
        return;
    case IDC_ALARMOUT_DELAY:
        if (code == CBN_SELCHANGE) Touched(page);
        return;
    case IDC_ALARMOUT_DAY:
        if (code == CBN_SELCHANGE) OnDayChosen(page);
        return;
    case IDC_ALARMOUT_COPY_TO:
        if (code == CBN_SELCHANGE) EnableCopyButton(page, IDC_ALARMOUT_NUMBER, 1);
        return;
    case IDC_COPY_BUTTON: OnCopy(page); return;
    case kIdOk:
        // The sheet stays open when saving was refused, leaving the entry on screen for
        // correction.
        if (ApplyPage(page) == 0) CloseRecordSheet(page);
        return;
    case kIdApply: ApplyPage(page); return;
    case IDCANCEL: CloseRecordSheet(page); return;
    default: return;
    }
}

constexpr RecordPageOps kOps = {InitPage, Paint, OnCommand, nullptr, {CheckPage, ApplyPage}};

// Compares the schedule with the engine's present one before overwriting it, as the old values are
// gone afterwards. reboot is only ever raised here, so one changed output among several is enough.
void WriteOutput(int index, const AlarmOutConfig& record, int* reboot) {
    AlarmOutConfig old;
    ReadEngineRecord(index, &old);
    if (std::memcmp(&record.schedule, &old.schedule, sizeof old.schedule) != 0) *reboot = 1;
    EngineSetAlarmOutConfig(GetCurLoginId(), index, &record);
}

}  // namespace

LRESULT AlarmOutPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}

// A pending record wins over the engine's, otherwise edits made before switching away would vanish
// from view. The chosen day is kept from one output to the next.
void ShowAlarmOut(HWND page, int number) {
    if (const auto* e = g_out.pending.Find(number - 1))
        g_out.edit = e->record;
    else
        ReadEngineRecord(number - 1, &g_out.edit);
    char name[ALARM_NAME_LEN];
    CopyFieldText(name, sizeof name, g_out.edit.name, sizeof g_out.edit.name);
    SetDlgItemText(page, IDC_ALARMOUT_NAME, name);
    SendDlgItemMessage(page, IDC_ALARMOUT_DELAY, CB_SETCURINDEX, g_out.edit.delay, 0);
    ShowAlarmOutScheduleDay(page, g_out.day);
}

void ShowAlarmOutScheduleDay(HWND page, int day) {
    // The whole week has no row of its own in the schedule, so it shows day 0, Monday.
    const int shown = day >= 0 && day < SCHEDULE_DAYS ? day : 0;
    ShowTimeGridDay(page, g_out.edit.schedule.day[shown]);
    // Cleared after the grid is filled, so change messages raised by the filling itself do not
    // count as an edit.
    g_out.gridTouched = 0;
}

// Reads the grid into one day of the edit copy, or into all seven for the whole week. The times
// are checked in a local array first, so a refused grid leaves the schedule as it was.
int ReadAlarmOutScheduleDay(HWND page, int day) {
    // The whole week shows Monday: it is copied over the week only once edited.
    if (day == ALARM_WHOLE_WEEK && !g_out.gridTouched) return 0;
    ScheduleSegment segs[SCHEDULE_SEGMENTS]{};
    if (const int r = ReadScheduleSegments(page, segs, SCHEDULE_SEGMENTS); r != 0) return r;
    for (int d = 0; d < SCHEDULE_DAYS; ++d)
        if (day == ALARM_WHOLE_WEEK || d == day) std::copy(segs, segs + SCHEDULE_SEGMENTS, g_out.edit.schedule.day[d]);
    return 0;
}

int SwitchAlarmOutScheduleDay(HWND page, int day) {
    if (day == ALARM_WHOLE_WEEK || day < 0 || day > ALARM_WHOLE_WEEK) return 0;
    // The grid is shared by all days, so the old day's times must be taken out before the new day
    // is shown.
    if (const int r = ReadAlarmOutScheduleDay(page, g_out.day); r != 0) return r;
    ShowAlarmOutScheduleDay(page, day);
    // Moves on only after a successful read; until then g_out.day names the day that the grid
    // still holds.
    g_out.day = day;
    return 0;
}

// Flag 1 only parks the edit copy in the pending table, for switching and copying; other values
// write everything to the engine. In both cases the controls are read first, and an error code
// returns before anything is parked or written.
int SaveAlarmOutSettings(HWND page, int flag) {
    if (const int r = ReadAlarmName(page, IDC_ALARMOUT_NAME, g_out.edit.name); r != 0) return r;
    // The clamp keeps the delay within the eight choices 0 to 7, so a negative result from the box
    // is stored as 0.
    g_out.edit.delay = static_cast<uint32_t>(std::clamp(Value(page, IDC_ALARMOUT_DELAY), 0, 7));
    if (const int r = ReadAlarmOutScheduleDay(page, g_out.day); r != 0) return r;
    const int index = g_out.current - 1;
    if (flag == 1) {
        g_out.pending.Keep(index, g_out.edit);
        return 0;
    }
    int reboot = 0;
    WriteOutput(index, g_out.edit, &reboot);
    for (const auto& e : g_out.pending.entries) {
        // Entries are filled from the front, so the first unused one ends the table.
        if (!e.inUse) break;
        // The current output may also have an older pending entry from an earlier switch or copy.
        // It is skipped, or it would overwrite the edit copy just written.
        if (e.index != index) WriteOutput(e.index, e.record, &reboot);
    }
    // Runs once after all records are set, and the table is cleared only then, so a later Apply
    // does not write old entries again.
    EngineSaveParams();
    g_out.pending.Clear();
    // Asked once at the end, however many schedules changed, when all settings have been handed
    // over for saving.
    if (reboot) AskDisplayReboot(page);
    return 0;
}

int CopyAlarmOutSettings(HWND page, int current, int target) {
    // Saving with flag 1 brings the edit copy up to date with the controls; a refused entry stops
    // the copy before a target is changed.
    if (const int r = SaveAlarmOutSettings(page, 1); r != 0) return r;
    if (target != 0) {
        // The target keeps its own name, for which the engine's read function is passed along;
        // delay and schedule come from the edit copy.
        g_out.pending.CopyKeepingName(target - 1, g_out.edit, EngineGetAlarmOutConfig);
        return 0;
    }
    // For "all" the current output is left out, as its own edit copy is the source.
    for (const int number : ListAlarmNumbers(ALARM_OUTPUTS))
        if (number != current) g_out.pending.CopyKeepingName(number - 1, g_out.edit, EngineGetAlarmOutConfig);
    return 0;
}

void ShowAlarmOutError(HWND page, int code) {
    if (code == ALARM_NAME_REFUSED) {
        ShowNameHint(page, kSection, "alarmdevice");
        // The focus goes to the name box so the refused character can be corrected at once. Codes
        // other than this one come from the schedule check and are shown by its own routine.
        if (HWND name = GetDlgItem(page, IDC_ALARMOUT_NAME); name && name != HWND_INVALID) SetFocusChild(name);
        return;
    }
    ShowScheduleSegmentError(page, code);
}
