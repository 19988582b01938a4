// The arming schedule page (see linkage_schedule_page.h).
#include "linkage_schedule_page.h"

#include <algorithm>

#include "control.h"
#include "copy_button.h"
#include "hints.h"
#include "layout_buttons.h"
#include "linkage_record.h"
#include "record_page.h"
#include "schedule_segments.h"
#include "screen_dialog.h"
#include "time_grid.h"
#include "user_rights.h"
#include "window.h"

// The time grid shows one day of the schedule, and g_day remembers which. Switching days reads the
// grid into the source record first, so edits to several days gather there. Apply reads the day on
// show and then renews the backup, which makes the applied state the one Cancel returns to.
// Copying writes the grid's segments to other days in the record and leaves the backup alone.
constexpr char kSection[] = "pictureset";

namespace {

constexpr int kIdOk = 4101;
constexpr int kIdApply = 4185;
constexpr uint32_t kChoiceStyle = 0x4800000b;
constexpr uint32_t kCopyStyle = 0x4c020000;
// The position is the day's number in the schedule. "allweek" is offered only by the copy box,
// which asks for 8 entries where the day box asks for 7.
constexpr const char* kDayKeys[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "allweek"};

// The day whose segments are in the grid, 0 for Monday. It must change only after the grid has
// been read, or the segments would be stored under the wrong day.
int g_day = 0;

void Enable(HWND page, int id, int on) { SendDlgItemMessage(page, id, MSG_ENABLE, on ? 1 : 0, 0); }
int Selection(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, CB_GETCURSEL, 0, 0)); }

void CreateDayBox(HWND page, const char* key, int id, int days, int selection) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return;
    CreateWindowEx("combobox", "", kChoiceStyle, 0, id, r->x + r->w, r->y, GetGlobalDefine(0), r->h, page, 0);
    for (int d = 0; d < days; ++d) {
        const CtrlInfo* cap = FindMainRecord("commons", kDayKeys[d]);
        SendDlgItemMessage(page, id, CB_ADDSTRING, d, reinterpret_cast<LPARAM>(cap && cap->caption ? cap->caption : ""));
    }
    SendDlgItemMessage(page, id, CB_SETCURSEL, selection, 0);
}

void InitPage(HWND page) {
    g_day = 0;
    CreateOutputLayoutButton(page, "commons", "ok", kIdOk, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateDayBox(page, "settime", IDC_LINKAGE_DAY, 7, 0);
    if (const CtrlInfo* anchor = FindMainRecord(kSection, "settime")) CreateTimeGrid(page, *anchor, TIME_GRID_SCHEDULE_PAGE);
    // The grid's boxes must exist before the first day can be shown in them.
    ShowLinkageScheduleDay(page, 0);
    CreateDayBox(page, "timecopy", IDC_LINKAGE_COPY_TO, 8, LINKAGE_ALL_WEEK);
    const CtrlInfo* copy = FindMainRecord(kSection, "copy");
    const CtrlInfo* row = FindMainRecord(kSection, "timecopy");
    // The button takes its x from the "copy" record but its y from "timecopy", which lines it up
    // with the box beside it. Both records are needed.
    if (copy && row)
        CreateWindowEx("button", copy->caption ? copy->caption : "", kCopyStyle, 0, IDC_COPY_BUTTON, copy->x, row->y,
                       copy->w, copy->h - 2, page, 0);
    EnableCopyButton(page, IDC_LINKAGE_DAY, 2);
    CreateOutputLayoutButton(page, "commons", "apply", kIdApply, 0);
}

void Paint(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    DrawRecordCaption(hdc, kSection, "settime");
    DrawRecordCaption(hdc, kSection, "timecopy");
    if (const CtrlInfo* anchor = FindMainRecord(kSection, "settime"))
        PaintTimeGridLabels(hdc, *anchor, TIME_GRID_SCHEDULE_PAGE);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

int RightRefused(HWND page) { return CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0; }

// A copy reaches only the record, so Apply is enabled to let the user keep it. A refusal by the
// segments shows its hint and leaves both buttons as they were.
void OnCopy(HWND page) {
    if (RightRefused(page)) return;
    const int r = CopyLinkageScheduleDay(page, Selection(page, IDC_LINKAGE_DAY), Selection(page, IDC_LINKAGE_COPY_TO));
    if (r != 0) {
        ShowScheduleSegmentError(page, r);
        return;
    }
    Enable(page, IDC_COPY_BUTTON, 0);
    Enable(page, kIdApply, 1);
}

// The shown day read into the record only (flag 1) or kept (flag 0): 0, or
// the segments' refusal after its hint.
int ReadShownDay(HWND page, int flag) {
    const int r = ReadLinkageSchedule(page, flag);
    if (r != 0) ShowScheduleSegmentError(page, r);
    return r;
}

// Flag 1 does not renew the backup, so Cancel can still undo what this read put into the record.
int CheckPage(HWND page) { return ReadShownDay(page, 1); }

// Apply, and the first step of OK: 0 when stored.
int ApplyPage(HWND page) {
    // The right is tested first, and the short circuit then skips the read, so a refused user
    // changes nothing in the record.
    if (RightRefused(page) || ReadShownDay(page, 0) != 0) return -1;
    Enable(page, kIdApply, 0);
    EnableCopyButton(page, IDC_LINKAGE_DAY, 2);
    return 0;
}

void OnCommand(HWND page, int id, int code) {
    // The grid's boxes have consecutive ids, so one range test covers them all. Only an edit
    // counts as a change; their other notifications are dropped.
    if (id >= IDC_SEGMENT_FIRST_SPIN && id < IDC_SEGMENT_FIRST_SPIN + TIME_GRID_BOXES) {
        if (code != CBN_EDITCHANGE) return;
        LimitTimeGridMinute(page, id);
        Enable(page, kIdApply, 1);
        EnableCopyButton(page, IDC_LINKAGE_DAY, 2);
        return;
    }
    switch (id) {
    case IDC_LINKAGE_DAY:
        if (code == CBN_SELCHANGE && SwitchLinkageScheduleDay(page, Selection(page, id)) == 0)
            EnableCopyButton(page, IDC_LINKAGE_DAY, 2);
        return;
    case IDC_LINKAGE_COPY_TO:
        if (code == CBN_SELCHANGE) EnableCopyButton(page, IDC_LINKAGE_DAY, 2);
        return;
    case IDC_COPY_BUTTON: OnCopy(page); return;
    case kIdOk:
        // OK closes the sheet only once the day has been stored. A missing right or bad segments
        // leave it open for correction.
        if (ApplyPage(page) == 0) CloseRecordSheet(page);
        return;
    case kIdApply: ApplyPage(page); return;
    case IDCANCEL: CancelLinkageSheet(page); return;
    default: return;
    }
}

constexpr RecordPageOps kOps = {InitPage, Paint, OnCommand, nullptr, {CheckPage, ApplyPage}};

}  // namespace

LRESULT LinkageSchedulePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}

// Does nothing without a record or for a day outside the schedule. The caller's array must hold
// SCHEDULE_SEGMENTS entries.
void StoreLinkageScheduleDay(int day, const ScheduleSegment* segments) {
    const LinkageParts parts = GetLinkageParts();
    if (!parts.schedule || !segments || day < 0 || day >= SCHEDULE_DAYS) return;
    std::copy(segments, segments + SCHEDULE_SEGMENTS, parts.schedule->day[day]);
}

void ShowLinkageScheduleDay(HWND page, int day) {
    const LinkageParts parts = GetLinkageParts();
    if (!parts.schedule || day < 0 || day >= SCHEDULE_DAYS) return;
    ShowTimeGridDay(page, parts.schedule->day[day]);
}

int ReadLinkageSchedule(HWND page, int flag) {
    ScheduleSegment segs[SCHEDULE_SEGMENTS]{};
    // The grid is read into a local array first, so refused segments leave the record untouched.
    if (const int r = ReadScheduleSegments(page, segs, SCHEDULE_SEGMENTS); r != 0) return r;
    for (int d = 0; d < SCHEDULE_DAYS; ++d)
        if (g_day == LINKAGE_ALL_WEEK || d == g_day) StoreLinkageScheduleDay(d, segs);
    // Comes after the store so that the backup includes the new segments. It covers the whole
    // record, not just the schedule.
    if (flag == 0) BackupLinkageRecord(1);
    return 0;
}

int SwitchLinkageScheduleDay(HWND page, int day) {
    if (const int r = ReadLinkageSchedule(page, 1); r != 0) {
        // The box has already moved to the new day, so on a refusal it is set back to the day
        // whose segments are still in the grid.
        SendDlgItemMessage(page, IDC_LINKAGE_DAY, CB_SETCURSEL, g_day, 0);
        ShowScheduleSegmentError(page, r);
        return -1;
    }
    // A selection of -1 becomes day 0, which keeps g_day a valid index for the next read.
    g_day = std::clamp(day, 0, SCHEDULE_DAYS - 1);
    ShowLinkageScheduleDay(page, g_day);
    return 0;
}

int CopyLinkageScheduleDay(HWND page, int from, int to) {
    if (from == to) {
        ShowHint(page, kSection, "samedate");
        return 0;
    }
    ScheduleSegment segs[SCHEDULE_SEGMENTS]{};
    // The source is the grid, not the stored day, so edits that have not been read into the record
    // yet are copied as well.
    if (const int r = ReadScheduleSegments(page, segs, SCHEDULE_SEGMENTS); r != 0) return r;
    // For the whole week the source day is passed over: from 0, days 1 and up are written. Its own
    // segments stay in the grid and are stored by the next read.
    for (int d = 0; d < SCHEDULE_DAYS; ++d)
        if (to == LINKAGE_ALL_WEEK ? d != from : d == to) StoreLinkageScheduleDay(d, segs);
    return 0;
}
