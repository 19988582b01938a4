// Placement shared by the alarm settings pages (see alarm_page_layout.h).
#include "alarm_page_layout.h"

#include <algorithm>

#include <cstring>

#include "copy_button.h"
#include "gui_engine.h"
#include "record_page.h"
#include "user_rights.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

namespace {
// Gives the alarm settings pages one way to place controls from layout records, to read a name,
// and to save. A page first gets its shift from AlarmFieldPlacement and passes it to each
// CreateAlarmField call, so its fields stay aligned. Saving goes through the page's own save
// function, whose flag tells a real store (0) from a check (1).
constexpr uint32_t kCopyButtonStyle = 0x4c020000;
constexpr int kApplyId = 4185;
}  // namespace

const TypeTextRow kAlarmContactTypes[2] = {{"normallyopen", 0}, {"normallyclose", 1}};
const TypeTextRow kAlarmDelays[8] = {{"delay_value_5", 0},   {"delay_value_10", 1},  {"delay_value_30", 2},
                                     {"delay_value_60", 3},  {"delay_value_120", 4}, {"delay_value_300", 5},
                                     {"delay_value_600", 6}, {"delay_value_manual", 7}};
const char* const kAlarmInLabelKeys[9] = {"alarmnum", "alarmdevice", "alarmtype", "alarmhandle", "ptzchan",
                                          "preset",   "cruise",      "track",     "copy"};
const char* const kAlarmOutLabelKeys[5] = {"outnum", "alarmdevice_out", "delay", "alarmout_laytime", "outcopy"};

AlarmFieldPlace AlarmFieldPlacement(const char* section, std::span<const char* const> keys) {
    // Starting at 0 means that fields never move left. Example: overflows of 0, 12 and 5 shift
    // every field by 12.
    int shift = 0;
    for (const char* key : keys)
        shift = std::max(shift, LabelsOverflow({FindMainRecord(section, key)}));
    return {shift};
}

HWND CreateAlarmField(HWND page, AlarmFieldPlace place, const char* section, const char* key, const char* cls,
                      uint32_t style, int id) {
    const CtrlInfo* r = FindMainRecord(section, key);
    if (!r) return nullptr;
    // Example: a label at x 100, 80 wide, with a shift of 12 puts the field at x 192.
    HWND field = CreateWindowEx(cls, "", style, 0, id, r->x + r->w + place.shift, r->y, GetGlobalDefine(0), r->h,
                                page, 0);
    return field == HWND_INVALID ? nullptr : field;
}

HWND CreateAlarmCheck(HWND page, const char* section, const char* key, uint32_t style, int id) {
    const CtrlInfo* r = FindMainRecord(section, key);
    if (!r) return nullptr;
    const int b = GetGlobalDefine(1);
    HWND box = CreateWindowEx("button", "", style, 0, id, r->x - b, r->y, b, r->h, page, 0);
    return box == HWND_INVALID ? nullptr : box;
}

void CreateAlarmCopyButton(HWND page, const CtrlInfo* button, int y) {
    CreateCopyButton(page, button, y, kCopyButtonStyle);
}

int ReadAlarmName(HWND page, int id, char (&field)[32]) {
    char name[sizeof field] = {};
    SendDlgItemMessage(page, id, MSG_GETTEXT, sizeof name, reinterpret_cast<LPARAM>(name));
    name[sizeof name - 1] = '\0';
    // The check comes before the field is touched, so a refused name leaves the old one whole.
    if (HasBadNameChar(name)) return ALARM_NAME_REFUSED;
    // Clears all 32 bytes so that no tail of a longer old name stays behind the new one.
    std::memset(field, 0, sizeof field);
    CopyTextCut(field, sizeof field, name);
    return 0;
}

int ApplyAlarmPage(HWND page, int (*save)(HWND page, int flag), void (*error)(HWND page, int code)) {
    // A missing right returns -1 without calling error, and nothing is saved.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) == -1) return -1;
    if (const int r = save(page, 0); r != 0) {
        error(page, r);
        return r;
    }
    // Reached only after a successful save; after a refusal Apply stays as it was, so the user can
    // correct the entry and try again.
    SendDlgItemMessage(page, kApplyId, MSG_ENABLE, 0, 0);
    return 0;
}

int CheckAlarmPage(HWND page, int (*save)(HWND page, int flag), void (*error)(HWND page, int code)) {
    const int r = save(page, 1);
    if (r != 0) error(page, r);
    return r;
}
