// The record schedule's edit dialog: one day at a time, or the whole week
// (day 7): the enable switch, an all-day switch with its record type, or up
// to eight time segments each with a record type. OK and Apply write the
// page's edit copy through to the engine for the page's channel.
//
// The dialog opens on the whole week showing Monday's entries; until the
// user changes a day control or chooses a day, OK and Apply store only the
// enable switch, so Monday is never copied over the week unasked.
// GUI thread only.
#pragma once

#include "common.h"

enum : int {
    IDC_SCHEDULE_ENABLE = 5888,
    IDC_SCHEDULE_DAY = 5889,
    IDC_SCHEDULE_ALL_DAY = 5890,
    IDC_SCHEDULE_ALL_DAY_TYPE = 5891,
    IDC_SCHEDULE_SEGMENT_TYPE = 5892,  // + segment 0..7
};

inline constexpr int SCHEDULE_WHOLE_WEEK = 7;

int OpenScheduleEditDialog(HWND page);
LRESULT ScheduleEditDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Shows day 0..6 of the edit copy; nothing for 7.
void ShowScheduleDay(HWND dialog, int day);
// Stores the controls into the current day of the edit copy: 0 or the
// segment check's code. refresh 0 also takes the result as the cancel copy.
int ReadScheduleDay(HWND dialog, int refresh);
// Chooses day 0..6 or the whole week (7): what the controls hold is stored
// into the day left first (into every day when the whole week is left after
// typing for it) and the day chosen is shown; a bad segment is refused with
// its code and the day stays.
int SwitchScheduleDay(HWND dialog, int day);
// Disables the segment rows while the all-day switch is on.
void EnableSegmentControls(HWND dialog, int allDay);
// The client x of the separator after spin box j (0..2) of a segment row:
// ":" after the hour boxes, "--" after the start minute box, centred in the
// gap between the two boxes.
int ScheduleEditSeparatorX(int box);
// The five record types, value = code.
void FillRecordTypeList(HWND dialog, int id);
