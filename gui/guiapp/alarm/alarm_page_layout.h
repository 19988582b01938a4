// What the alarm settings pages place alike: a field right of its label
// (moved right by the widest caption overflow of the page's labels), a
// check box left of its label, the copy button, and the tables the pages
// and the alarm lists show.
//
// Records of "alarmset" and "handle" are the main output's (these windows
// have no layout of their own on the second output). GUI thread only.
#pragma once

#include <span>

#include "common.h"
#include "config.h"
#include "text_helpers.h"

// A name holding a character HasBadNameChar refuses.
inline constexpr int ALARM_NAME_REFUSED = -20;

// Contact types ("alarmset") and output delays ("commons").
extern const TypeTextRow kAlarmContactTypes[2];
extern const TypeTextRow kAlarmDelays[8];
// The labels of the two pages, painted at their records.
extern const char* const kAlarmInLabelKeys[9];
extern const char* const kAlarmOutLabelKeys[5];

struct AlarmFieldPlace {
    int shift;  // how far fields move right for captions wider than their record
};

// The shift for the labels of keys.
AlarmFieldPlace AlarmFieldPlacement(const char* section, std::span<const char* const> keys);
// A control of class at (r.x + r.w + shift, r.y), GetGlobalDefine (0) wide,
// r.h high; NULL when the key is missing or the creation failed.
HWND CreateAlarmField(HWND page, AlarmFieldPlace place, const char* section, const char* key, const char* cls,
                      uint32_t style, int id);
// A check box at (r.x - GetGlobalDefine (1), r.y), that wide, r.h high.
HWND CreateAlarmCheck(HWND page, const char* section, const char* key, uint32_t style, int id);
// The copy button (IDC_COPY_BUTTON, created disabled) with the caption, x,
// w and h - 2 of button, at y; nothing when button is NULL.
void CreateAlarmCopyButton(HWND page, const CtrlInfo* button, int y);

// Reads the name edit id into a 32-byte name field (within 31 bytes, cut on
// a whole character): 0, or ALARM_NAME_REFUSED with the field unchanged.
int ReadAlarmName(HWND page, int id, char (&field)[32]);
// Apply of the settings pages (and the first step of their OK): the right,
// then save (flag 0); a refused save shows its error. 0 when stored, Apply
// then disabled.
int ApplyAlarmPage(HWND page, int (*save)(HWND page, int flag), void (*error)(HWND page, int code));
// Their check before the sheet's OK stores anything (screen_sheet.h): save
// with flag 1, which keeps what the page shows in its own copies only; a
// refusal shows its error. 0, or the refusal.
int CheckAlarmPage(HWND page, int (*save)(HWND page, int flag), void (*error)(HWND page, int code));
