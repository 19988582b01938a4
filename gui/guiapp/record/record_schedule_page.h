// The weekly record schedule page ("workday") of the record settings: the
// channel's week as seven coloured bars (one colour per record type), the
// edit dialog that changes it, and copying it to other channels.
//
// The page keeps one edit copy: the whole 500-byte record of the channel
// shown. The edit dialog writes straight through to the engine, so the page
// has no pending changes. Every write reads the target's record first and
// replaces only the schedule part (CopyScheduleTimes): the record options of
// a target stay as they were. GUI thread only.
#pragma once

#include "common.h"
#include "gdi.h"
#include "gui_engine.h"

enum : int {
    IDC_SCHEDULE_EDIT = 4204,
    IDC_SCHEDULE_CHANNEL = 5632,
    IDC_SCHEDULE_COPY_TO = 5648,
};

LRESULT RecordSchedulePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
// The schedule page while the sheet is open, else HWND_INVALID.
HWND GetRecordSchedulePage();
// The channel's record into the edit copy (zeroed first): 0, or -1 after
// the "ipcamerahint" box.
int LoadScheduleOfChannel(HWND page, int channel);
// Writes the edit copy's schedule into the channel of the page's channel
// box (every listed channel when it is 0): 0 or -1.
int SaveScheduleOfChannel(HWND page);
// 0 or -1 (a failed read, or a failed write after which the others were
// still written and "setparamerror" shown).
int CopyScheduleToChannels(HWND page, int source, int target);
// The schedule part (enable, all-day entries, segments) of source into
// target; the record options of target stay.
void CopyScheduleTimes(const RecordSchedule* source, RecordSchedule* target);
// The page's edit copy.
RecordSchedule* GetScheduleEditCopy();

// The colour of a record type; -1 for the split type 3 (nothing set), 0
// otherwise (an unknown code leaves the brush as it was).
int SetRecordTypeBrush(HDC hdc, int code);
// Paints one type's bar (type 3: motion over alarm, each half the height).
void FillRecordTypeBar(HDC hdc, int type, int x, int y, int w, int h);
