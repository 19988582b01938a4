// The record schedule's edit dialog (see schedule_edit_dialog.h).
#include "schedule_edit_dialog.h"

#include <cstring>

#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "record_schedule_page.h"
#include "schedule_segments.h"
#include "screen_dialog.h"
#include "shown_time.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Runs the dialog that edits one channel's record schedule through the copy returned by
// GetScheduleEditCopy(). ShowScheduleDay moves a day from that copy into the controls and
// ReadScheduleDay moves the controls back, while SwitchScheduleDay joins the two when another day
// is chosen. Apply and OK read the controls and then save for the owner page; Cancel puts back the
// copy kept in g_edit. g_edit.day names the day the controls belong to, so it must change only
// after the old day has been read.
constexpr char kSection[] = "recordset";

namespace {

constexpr uint32_t kCheckStyle = 0x48000003;
constexpr uint32_t kComboStyle = 0x4800000b;
constexpr uint32_t kSpinStyle = 0x4c000009;
constexpr uint32_t kTypeStyle = 0x4c00000b;
constexpr int kApply = 4185;
constexpr int kOk = 4101;

// The second member is the type code stored in the schedule; FillRecordTypeList passes it along
// with each caption.
constexpr TypeTextRow kTypeRows[] = {{"recordtype_time", 0},
                                     {"recordtype_motion", 1},
                                     {"recordtype_alarm", 2},
                                     {"recordtype_motionalarm", 3},
                                     {"recordtype_motion_alarm", 4}};
// The position is the day number, because the list's selection is used directly as the day: 0 is
// Monday and 7, the last row, equals SCHEDULE_WHOLE_WEEK.
constexpr const char* kDayKeys[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "allweek"};

// The two flags differ on purpose. weekTouched decides whether a read may write the whole week at
// all, and stays set until the dialog is opened again. weekTyped is cleared once the controls'
// content is stored, so leaving the week does not copy it to every day without new typing.
struct EditState {
    RecordSchedule cancelCopy{};
    int day = SCHEDULE_WHOLE_WEEK;
    int weekTouched = 0;  // a day control changed or a day chosen
    int weekTyped = 0;    // a day control changed while the whole week is chosen
    HWND owner = HWND_INVALID;
};
EditState g_edit;

// Taken off the row height on displays other than the VGA one. Creation and painting both use it,
// so the texts stay on their rows.
int SpinGap() { return GetCurDispDev() != GetVgaDispDevId() ? 2 : 0; }

// The extra width the type caption needs over the English word. The type boxes move right by this
// amount and shrink by the same, which keeps their right edge: a caption 50 wide against 30 gives
// 20. A shorter caption gives 0, not a negative shift.
int TypeWiden() {
    const CtrlInfo* type = FindOutputRecord(kSection, "recordtype");
    if (!type || !type->caption) return 0;
    const int e = MeasureTextWidth(type->caption, 0) - MeasureTextWidth("Type", 0);
    return e > 0 ? e : 0;
}

void Enable(HWND dialog, int id, int on) { SendDlgItemMessage(dialog, id, MSG_ENABLE, on ? 1 : 0, 0); }
int Checked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
int BoxValue(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURINDEX, 0, 0)); }
void SetSpin(HWND dialog, int id, int value) { SendDlgItemMessage(dialog, id, CB_SETSPINVALUE, value, 0); }
void SetSpinRange(HWND dialog, int id, int max) { SendDlgItemMessage(dialog, id, CB_SETSPINRANGE, 0, max); }

HWND Create(HWND dialog, const char* cls, uint32_t style, int id, int x, int y, int w, int h, const char* text = "") {
    return CreateWindowEx(cls, text, style, 0, id, x, y, w, h, dialog, 0);
}

// A control whose layout record is not found is left out. The enable switch is set here rather
// than in ShowScheduleDay because it belongs to the whole schedule, not to a day.
void CreateTopControls(HWND dialog, int e) {
    const int g1 = GetGlobalDefine(1);
    if (const CtrlInfo* k = FindOutputRecord(kSection, "startrecord")) {
        Create(dialog, "button", kCheckStyle, IDC_SCHEDULE_ENABLE, k->x - g1, k->y, g1, k->h);
        if (GetScheduleEditCopy()->enabled) SendDlgItemMessage(dialog, IDC_SCHEDULE_ENABLE, BM_SETCHECK, 1, 0);
    }
    if (const CtrlInfo* k = FindOutputRecord(kSection, "day")) {
        Create(dialog, "combobox", kComboStyle, IDC_SCHEDULE_DAY, k->x + k->w, k->y, GetGlobalDefine(0), k->h);
        for (const char* key : kDayKeys) {
            const CtrlInfo* cap = FindMainRecord("commons", key);
            SendDlgItemMessage(dialog, IDC_SCHEDULE_DAY, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(cap && cap->caption ? cap->caption : ""));
        }
        SendDlgItemMessage(dialog, IDC_SCHEDULE_DAY, CB_SETCURSEL, SCHEDULE_WHOLE_WEEK, 0);
    }
    if (const CtrlInfo* k = FindOutputRecord(kSection, "alldayrecord"))
        Create(dialog, "button", kCheckStyle, IDC_SCHEDULE_ALL_DAY, k->x - g1, k->y, g1, k->h);
    if (const CtrlInfo* k = FindOutputRecord(kSection, "alldayrecord_type")) {
        Create(dialog, "combobox", kComboStyle, IDC_SCHEDULE_ALL_DAY_TYPE, GetGlobalDefine(10) + e + k->x - 20, k->y,
               GetGlobalDefine(9) - e, k->h);
        FillRecordTypeList(dialog, IDC_SCHEDULE_ALL_DAY_TYPE);
    }
}

// The x of a segment row's four spin boxes (start hour, start minute, stop
// hour, stop minute); each is GetGlobalDefine(8) wide.
void SpinColumns(const CtrlInfo& k, int (&xs)[4]) {
    // With k.x 100, a box width of 40 and a character size of 12, the boxes start at 110, 160, 214
    // and 264. The gaps are then 10, 14 and 10; the middle one grows with the character size to
    // make room for "--".
    const int g8 = GetGlobalDefine(8);
    const int c = GetCurCharSize();
    xs[0] = k.x + 10;
    xs[1] = k.x + g8 + 20;
    xs[2] = k.x + 2 * g8 + 2 * c + 10;
    xs[3] = k.x + 3 * g8 + 2 * c + 20;
}

// What stands after spin box j of a row: ":" after the hours, "--" between
// start and stop.
const char* SeparatorText(int box) { return box == 1 ? "--" : ":"; }

void CreateSegmentRows(HWND dialog, int e) {
    const CtrlInfo* k = FindOutputRecord(kSection, "starttime");
    if (!k) return;
    const int g8 = GetGlobalDefine(8);
    int xs[4];
    SpinColumns(*k, xs);
    for (int i = 0; i < SCHEDULE_SEGMENTS; ++i) {
        const int y = k->y + i * (GetGlobalDefine(7) - SpinGap());
        for (int j = 0; j < 4; ++j) {
            // Four consecutive ids per row, so row 2's stop minute is the first id plus 11.
            // OnCommand and LimitMinute rely on this layout.
            const int id = IDC_SEGMENT_FIRST_SPIN + 4 * i + j;
            ShowClockDigits(Create(dialog, "combobox", kSpinStyle, id, xs[j], y, g8, k->h, "0"));
            // Even columns are hours and go up to 24, so that a segment can end at midnight as
            // 24:00; odd columns are minutes.
            SetSpinRange(dialog, id, j % 2 == 0 ? 24 : 59);
        }
        Create(dialog, "combobox", kTypeStyle, IDC_SCHEDULE_SEGMENT_TYPE + i, GetGlobalDefine(10) + e + k->x + 10, y,
               GetGlobalDefine(9) - e, k->h);
        FillRecordTypeList(dialog, IDC_SCHEDULE_SEGMENT_TYPE + i);
    }
}

void InitDialog(HWND dialog) {
    // Taken before any control can change the edit copy, so Cancel can restore the state at
    // opening.
    g_edit.cancelCopy = *GetScheduleEditCopy();
    g_edit.day = SCHEDULE_WHOLE_WEEK;
    g_edit.weekTouched = 0;
    g_edit.weekTyped = 0;
    CreateOutputLayoutButton(dialog, "commons", "apply", kApply, 0);
    CreateOutputLayoutButton(dialog, "commons", "ok", kOk, 1);
    CreateOutputLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    if (HWND cancel = GetDlgItem(dialog, IDCANCEL); cancel && cancel != HWND_INVALID) SetFocusChild(cancel);
    const int e = TypeWiden();
    CreateTopControls(dialog, e);
    CreateSegmentRows(dialog, e);
    // Fills the controls with Monday's entries while g_edit.day remains the whole week. With
    // weekTouched still 0, ReadScheduleDay will not take them for the week.
    ShowScheduleDay(dialog, 0);
}

void PaintText(HDC hdc, int x, int y, const char* text) {
    if (text) TextOutLen(hdc, x, y, text, -1);
}

// Draws only captions, row numbers and separators; the boxes are child controls. Positions come
// from the same layout records as in creation, so a change of one must be made in the other.
void PaintDialog(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
    for (const char* key : {"startrecord", "day", "alldayrecord"})
        if (const CtrlInfo* k = FindOutputRecord(kSection, key)) PaintText(hdc, k->x, k->y, k->caption);
    const CtrlInfo* type = FindOutputRecord(kSection, "recordtype");
    const char* typeText = type ? type->caption : nullptr;
    if (const CtrlInfo* all = FindOutputRecord(kSection, "alldayrecord"))
        PaintText(hdc, all->x + GetGlobalDefine(13) - 30, all->y, typeText);
    if (const CtrlInfo* k = FindOutputRecord(kSection, "starttime")) {
        const int c = GetCurCharSize();
        for (int i = 0; i < SCHEDULE_SEGMENTS; ++i) {
            const int y = k->y + i * (GetGlobalDefine(7) - SpinGap());
            const int line = FieldTextTop(hdc, y, k->h);  // the row's values' line
            char number[8];
            FormatTextCut(number, sizeof number, "%d", i + 1);
            PaintText(hdc, k->x - c / 2, line, number);
            // Four boxes leave three gaps, hence three separators per row.
            for (int j = 0; j < 3; ++j) PaintText(hdc, ScheduleEditSeparatorX(j), line, SeparatorText(j));
            PaintText(hdc, k->x + GetGlobalDefine(13), y, typeText);
        }
    }
    FillBottomBand(dialog, hdc, OutputRecordHeight("commons", "hint"));
    EndPaint(dialog, hdc);
}

// The minute box has the id after its hour box. At hour 24 only minute 0 is allowed, so 24:00 is
// the latest time; any other hour gives 0..59 back.
void LimitMinute(HWND dialog, int hourId) {
    const int hour = static_cast<int>(SendDlgItemMessage(dialog, hourId, CB_GETSPINVALUE, 0, 0));
    SetSpinRange(dialog, hourId + 1, hour == 24 ? 0 : 59);
}

// What is typed with the whole week chosen is the week's: it goes to every
// day when another day is chosen, as a day's typing goes to that day.
void DayControlChanged(HWND dialog) {
    g_edit.weekTouched = 1;
    if (g_edit.day == SCHEDULE_WHOLE_WEEK) g_edit.weekTyped = 1;
    Enable(dialog, kApply, 1);
}

// The order matters: the user right is checked first, then the controls are read, and only then is
// the schedule saved. A failure at any step shows its message and leaves the dialog open.
void Store(HWND dialog, int close) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return;
    // Passing refresh 0 makes the stored state the new cancel copy, so Cancel after Apply goes
    // back to what was applied, not to the state at opening.
    if (const int code = ReadScheduleDay(dialog, 0); code != 0) {
        ShowScheduleSegmentError(dialog, code);
        return;
    }
    if (SaveScheduleOfChannel(g_edit.owner) != 0) {
        ShowSetParamErrorHint(dialog);
        return;
    }
    if (close)
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    else
        Enable(dialog, kApply, 0);
}

void OnCommand(HWND dialog, int id, int code) {
    // Covers the 32 spin boxes, eight rows of four. An even offset is an hour box, whose change
    // also resets the limit of the minute box beside it.
    if (id >= IDC_SEGMENT_FIRST_SPIN && id < IDC_SEGMENT_FIRST_SPIN + 32) {
        if (code != CBN_EDITCHANGE) return;
        if ((id - IDC_SEGMENT_FIRST_SPIN) % 2 == 0) LimitMinute(dialog, id);
        DayControlChanged(dialog);
        return;
    }
    // The all-day type and the eight segment types have consecutive ids, so one range test covers
    // all nine lists.
    if (id >= IDC_SCHEDULE_ALL_DAY_TYPE && id < IDC_SCHEDULE_SEGMENT_TYPE + 8) {
        if (code != CBN_SELCHANGE) return;
        DayControlChanged(dialog);
        return;
    }
    switch (id) {
    case kApply: Store(dialog, 0); return;
    case kOk: Store(dialog, 1); return;
    // Switching days has already written into the shared edit copy, so closing alone would keep
    // those edits; the saved copy is put back first.
    case IDCANCEL:
        *GetScheduleEditCopy() = g_edit.cancelCopy;
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return;
    // Does not mark the week as touched, so flipping only this switch on the opening view stores
    // no day entries.
    case IDC_SCHEDULE_ENABLE: Enable(dialog, kApply, 1); return;
    case IDC_SCHEDULE_DAY: {
        if (code != CBN_SELCHANGE) return;
        const int day = static_cast<int>(SendDlgItemMessage(dialog, IDC_SCHEDULE_DAY, CB_GETCURSEL, 0, 0));
        if (const int r = SwitchScheduleDay(dialog, day); r != 0) {
            // A refused switch leaves g_edit.day unchanged, so the list is set back to the day
            // whose values the controls still hold.
            SendDlgItemMessage(dialog, IDC_SCHEDULE_DAY, CB_SETCURSEL, g_edit.day, 0);
            ShowScheduleSegmentError(dialog, r);
        }
        return;
    }
    case IDC_SCHEDULE_ALL_DAY:
        EnableSegmentControls(dialog, Checked(dialog, IDC_SCHEDULE_ALL_DAY));
        DayControlChanged(dialog);
        return;
    default: return;
    }
}

// Writes the checked times, and the types straight from the lists, into one day. Clearing the
// all-day flag makes the segments count; the all-day type is left as it was.
void WriteDay(RecordSchedule* r, int d, const ScheduleSegment* segs, HWND dialog) {
    r->allDay[d].allDay = 0;
    for (int s = 0; s < SCHEDULE_SEGMENTS; ++s) {
        r->segments[d][s].time = segs[s];
        r->segments[d][s].type = static_cast<uint8_t>(BoxValue(dialog, IDC_SCHEDULE_SEGMENT_TYPE + s));
    }
}

}  // namespace

// Uses the same columns as the spin boxes, so the separators follow them. Box 3 is refused because
// no box follows it.
int ScheduleEditSeparatorX(int box) {
    const CtrlInfo* k = FindOutputRecord(kSection, "starttime");
    if (!k || box < 0 || box > 2) return 0;
    int xs[4];
    SpinColumns(*k, xs);
    return SegmentSeparatorX(SeparatorText(box), xs[box] + GetGlobalDefine(8), xs[box + 1]);
}

// The list is emptied first, so filling it again does not double the rows. A missing caption still
// adds an empty row, which keeps every code present.
void FillRecordTypeList(HWND dialog, int id) {
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (const TypeTextRow& row : kTypeRows) {
        const CtrlInfo* cap = FindMainRecord("searchrecord", row.key);
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, row.value,
                           reinterpret_cast<LPARAM>(cap && cap->caption ? cap->caption : ""));
    }
}

void EnableSegmentControls(HWND dialog, int allDay) {
    for (int id = IDC_SEGMENT_FIRST_SPIN; id < IDC_SEGMENT_FIRST_SPIN + 32; ++id) Enable(dialog, id, !allDay);
    for (int s = 0; s < SCHEDULE_SEGMENTS; ++s) Enable(dialog, IDC_SCHEDULE_SEGMENT_TYPE + s, !allDay);
}

// Day 7 is ignored because the whole week has no entries of its own. g_edit.day is not changed
// here; the caller does that.
void ShowScheduleDay(HWND dialog, int day) {
    if (day < 0 || day >= SCHEDULE_DAYS) return;
    const RecordSchedule& r = *GetScheduleEditCopy();
    const int allDay = r.allDay[day].allDay != 0;
    SendDlgItemMessage(dialog, IDC_SCHEDULE_ALL_DAY, BM_SETCHECK, allDay ? 1 : 0, 0);
    if (allDay)
        SendDlgItemMessage(dialog, IDC_SCHEDULE_ALL_DAY_TYPE, CB_SETCURINDEX, r.allDay[day].type, 0);
    else
        SendDlgItemMessage(dialog, IDC_SCHEDULE_ALL_DAY_TYPE, CB_SETCURSEL, 0, 0);
    for (int s = 0; s < SCHEDULE_SEGMENTS; ++s) {
        const RecordSegment& seg = r.segments[day][s];
        const int id = IDC_SEGMENT_FIRST_SPIN + 4 * s;
        SetSpin(dialog, id, seg.time.startHour);
        // The range is set before the minute, so a limit of 0 left by an earlier hour of 24 is
        // lifted before the new minute goes in.
        SetSpinRange(dialog, id + 1, seg.time.startHour == 24 ? 0 : 59);
        SetSpin(dialog, id + 1, seg.time.startMinute);
        SetSpin(dialog, id + 2, seg.time.stopHour);
        SetSpinRange(dialog, id + 3, seg.time.stopHour == 24 ? 0 : 59);
        SetSpin(dialog, id + 3, seg.time.stopMinute);
        SendDlgItemMessage(dialog, IDC_SCHEDULE_SEGMENT_TYPE + s, CB_SETCURINDEX, seg.type, 0);
    }
    EnableSegmentControls(dialog, allDay);
}

// The enable switch is stored even when the week is untouched or a segment is then refused. Day
// entries are written only after the check passes, so a refused segment leaves every day as it
// was.
int ReadScheduleDay(HWND dialog, int refresh) {
    RecordSchedule* r = GetScheduleEditCopy();
    r->enabled = Checked(dialog, IDC_SCHEDULE_ENABLE) ? 1 : 0;
    const int d = g_edit.day;
    // The week as first shown is Monday's: it is taken only once edited.
    const bool days = d != SCHEDULE_WHOLE_WEEK || g_edit.weekTouched;
    // For day 2 only Wednesday is written, for day 7 all seven days. The segments are kept in this
    // branch, so they reappear when all-day is switched off later.
    if (days && Checked(dialog, IDC_SCHEDULE_ALL_DAY)) {
        const uint8_t t = static_cast<uint8_t>(BoxValue(dialog, IDC_SCHEDULE_ALL_DAY_TYPE));
        for (int k = 0; k < SCHEDULE_DAYS; ++k)
            if (d == SCHEDULE_WHOLE_WEEK || k == d) r->allDay[k] = {1, t, r->allDay[k].reserved};
    } else if (days) {
        // Read into a local array so that the check covers all rows before any day is changed.
        ScheduleSegment segs[SCHEDULE_SEGMENTS]{};
        if (const int code = ReadScheduleSegments(dialog, segs, SCHEDULE_SEGMENTS); code != 0) return code;
        for (int k = 0; k < SCHEDULE_DAYS; ++k)
            if (d == SCHEDULE_WHOLE_WEEK || k == d) WriteDay(r, k, segs, dialog);
    }
    // Day switches pass 1, so Cancel still undoes them; only storing moves the cancel point.
    if (!refresh) g_edit.cancelCopy = *r;
    return 0;
}

int SwitchScheduleDay(HWND dialog, int day) {
    if (day < 0 || day > SCHEDULE_WHOLE_WEEK) return 0;
    // The controls keep showing the day just left. From Wednesday, its entries are stored into
    // Wednesday first; with weekTouched now 1, a following OK writes what is shown to all seven
    // days.
    if (day == SCHEDULE_WHOLE_WEEK) {
        if (const int code = ReadScheduleDay(dialog, 1); code != 0) return code;
        g_edit.day = SCHEDULE_WHOLE_WEEK;
        g_edit.weekTouched = 1;
        g_edit.weekTyped = 0;  // what the controls show now is stored
        Enable(dialog, kApply, 1);
        return 0;
    }
    // Leaving the whole week: what was typed for it is stored into every
    // day first (a bad segment is refused and the week stays chosen), so the
    // day chosen shows it; the week as first shown (Monday's) is not copied.
    if (g_edit.day == SCHEDULE_WHOLE_WEEK) {
        if (g_edit.weekTyped) {
            if (const int code = ReadScheduleDay(dialog, 1); code != 0) return code;
            g_edit.weekTyped = 0;
        }
        ShowScheduleDay(dialog, day);
        g_edit.day = day;
        return 0;
    }
    // Reading must come before g_edit.day changes, since ReadScheduleDay stores into the day named
    // there; the other way round, the old day's entries would land in the new day.
    if (const int code = ReadScheduleDay(dialog, 1); code != 0) return code;
    g_edit.day = day;
    ShowScheduleDay(dialog, day);
    Enable(dialog, kApply, 1);
    return 0;
}

int OpenScheduleEditDialog(HWND page) {
    // Set before the dialog runs, because InitDialog leaves it alone and Store needs it to save
    // for the right page.
    g_edit.owner = page;
    RunMenuScreen(page, ScheduleEditDialogProc, kSection, CurrentMenuInfo(), SCREEN_EXSTYLE_FRAMED);
    return 0;
}

// For a command the low 16 bits of wParam hold the control id and the high 16 bits the
// notification code. MSG_CLOSE does not restore the edit copy, since OK closes this way too; only
// the Cancel command does.
LRESULT ScheduleEditDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: PaintDialog(dialog); return 0;
    case MSG_COMMAND:
        OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
