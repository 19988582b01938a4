// The record options dialog (see record_options_dialog.h).
#include "record_options_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "hints.h"
#include "layout_buttons.h"
#include "record_stream_page.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Shows five recording options and reads them back into the RecordSchedule that
// GetRecordOptionsCopy returns; nothing here writes to the engine. One row index ties the parts
// together: kLabelKeys, ListOf, FieldValue and the control ids counted from IDC_OPTIONS_PRE_RECORD
// share the same order. Row 2 is the expiry edit field, the other rows are combo boxes. InitDialog
// fills the controls from the copy; OK checks the user's right and then lets ReadRecordOptions
// decide whether the dialog may close.
constexpr char kSection[] = "recordset";

namespace {

constexpr uint32_t kComboStyle = 0x4800000b;
constexpr uint32_t kEditStyle = 0x48000200;

struct OptionList {
    const char* section;
    const TypeTextRow* rows;
    int count;
};

// The second member is what the schedule stores, not the number in the key: preplay_10 is stored
// as 2.
constexpr TypeTextRow kPreRecordRows[] = {{"preplay_0", 0},  {"preplay_5", 1},  {"preplay_10", 2},
                                          {"preplay_15", 3}, {"preplay_20", 4}, {"preplay_25", 5},
                                          {"preplay_30", 6}, {"preplay_max", 7}};
constexpr TypeTextRow kPostRecordRows[] = {{"delay_value_5", 0},   {"delay_value_10", 1},  {"delay_value_30", 2},
                                           {"delay_value_60", 3},  {"delay_value_120", 4}, {"delay_value_300", 5},
                                           {"delay_value_600", 6}};
constexpr TypeTextRow kNoYesRows[] = {{"no", 0}, {"yes", 1}};

// The position here is the row index. Moving or adding a key also means changing ListOf,
// FieldValue, the control ids and the tests for rows 2 and 4.
constexpr const char* kLabelKeys[] = {"time", "delay", "maxday", "redundantrecord", "audiorecord"};
constexpr int kLabelCount = 5;

// Takes the largest overflow of the labels, at least 0, so that every field moves by the same
// amount and the fields stay aligned.
int Overflow() {
    int o = 0;
    for (const char* key : kLabelKeys) o = std::max(o, GetCtrlTextOverflow(FindOutputRecord(kSection, key), 4));
    return o;
}

OptionList ListOf(int i) {
    switch (i) {
    case 0: return {kSection, kPreRecordRows, 8};
    case 1: return {"commons", kPostRecordRows, 7};
    default: return {"commons", kNoYesRows, 2};
    }
}

int FieldValue(const RecordSchedule& o, int i) {
    switch (i) {
    case 0: return static_cast<int>(o.preRecord);
    case 1: return static_cast<int>(o.postRecord);
    case 3: return o.redundancy;
    // Meant for row 4. Row 2 would also end up here, but InitDialog sends it to CreateExpiry
    // instead.
    default: return o.audio;
    }
}

void CreateCombo(HWND dialog, int i, const CtrlInfo& key, int o) {
    // What the shift adds on the left is taken off the width, so the right edge stays put. With x
    // 20, w 100, a field width of 200 and o 12, the box starts at 132, is 188 wide and still ends
    // at 320.
    HWND box = CreateWindowEx("combobox", "", kComboStyle, 0, IDC_OPTIONS_PRE_RECORD + i, key.x + key.w + o, key.y,
                              GetGlobalDefine(0) - o, key.h, dialog, 0);
    if (box == HWND_INVALID || !box) return;
    const OptionList list = ListOf(i);
    for (int r = 0; r < list.count; ++r) {
        const CtrlInfo* item = FindMainRecord(list.section, list.rows[r].key);
        SendMessage(box, CB_ADDSTRING, list.rows[r].value,
                    reinterpret_cast<LPARAM>(item && item->caption ? item->caption : ""));
    }
    SendMessage(box, CB_SETCURINDEX, FieldValue(*GetRecordOptionsCopy(), i), 0);
    // The box is created but hidden. ReadRecordOptions skips it under the same condition, so the
    // audio field keeps its value.
    if (i == 4 && !IsAudioRecordOffered()) ShowWindow(box, SW_HIDE);
}

void CreateExpiry(HWND dialog, const CtrlInfo& key, int o) {
    HWND edit = CreateWindowEx("sledit", "", kEditStyle, 0, IDC_OPTIONS_EXPIRY, key.x + key.w + o, key.y,
                               GetGlobalDefine(0) - o, key.h, dialog, 0);
    if (edit == HWND_INVALID || !edit) return;
    // Four characters keep the typed number at 9999 or below, far inside the range of strtol; the
    // real limit is tested in ReadExpiry.
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(GetRecordOptionsCopy()->expiryDays));
    SetWindowText(edit, text);
}

void InitDialog(HWND dialog) {
    const int o = Overflow();
    CreateOutputLayoutButton(dialog, "commons", "ok", 4101, 1);
    CreateOutputLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    if (HWND cancel = GetDlgItem(dialog, IDCANCEL); cancel && cancel != HWND_INVALID) SetFocusChild(cancel);
    for (int i = 0; i < kLabelCount; ++i) {
        const CtrlInfo* key = FindOutputRecord(kSection, kLabelKeys[i]);
        if (!key) continue;
        if (i == 2)
            CreateExpiry(dialog, *key, o);
        else
            CreateCombo(dialog, i, *key, o);
    }
}

void PaintDialog(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
    for (int i = 0; i < kLabelCount; ++i) {
        // Must use the same condition as the hiding in CreateCombo, or the label would stand
        // without its box.
        if (i == 4 && !IsAudioRecordOffered()) continue;
        if (const CtrlInfo* key = FindOutputRecord(kSection, kLabelKeys[i]); key && key->caption)
            TextOutLen(hdc, key->x, key->y, key->caption, -1);
    }
    if (const CtrlInfo* days = FindOutputRecord(kSection, "days"); days && days->caption)
        TextOutLen(hdc, days->x, days->y, days->caption, -1);
    FillBottomBand(dialog, hdc, OutputRecordHeight("commons", "hint"));
    EndPaint(dialog, hdc);
}

// A box's value into its field; a missing box (its layout key left out)
// leaves the field as it is.
template <class T>
void ReadBox(HWND dialog, int id, T* field) {
    HWND box = GetDlgItem(dialog, id);
    if (!box || box == HWND_INVALID) return;
    const auto v = SendMessage(box, CB_GETCURINDEX, 0, 0);
    // A negative answer means nothing is chosen. It has to be stopped here, since the cast to T
    // could turn it into a valid looking option.
    if (v >= 0) *field = static_cast<T>(v);
}

// The expiry typed: 0 when stored or left alone, -2 when refused.
int ReadExpiry(HWND dialog, RecordSchedule* o) {
    // Zeroed and read one byte short, so the last byte stays a terminator.
    char text[64] = {};
    GetDlgItemText(dialog, IDC_OPTIONS_EXPIRY, text, sizeof text - 1);
    // An empty text is not a number: the stored expiry stays.
    if (text[0] == '\0' || !IsDigitsOnly(text)) return 0;
    const long d = std::strtol(text, nullptr, 10);
    // An unchanged number leaves before the range check: a stored expiry above the limit does not
    // block OK, and a stored 0 does not bring its hint up again.
    if (d == static_cast<long>(o->expiryDays)) return 0;
    // The comparison is on the number, not the text: 0030 passes as 30, 31 is refused.
    if (d > MAX_EXPIRY_DAYS) {
        ShowHint(dialog, kSection, "exceedexpired");
        SetFocusChild(GetDlgItem(dialog, IDC_OPTIONS_EXPIRY));
        return -2;
    }
    o->expiryDays = static_cast<uint32_t>(d);
    // 0 is accepted and already stored here. The hint only informs, and the result stays 0 so that
    // OK goes on.
    if (d == 0) ShowHint(dialog, kSection, "expiredtime");
    return 0;
}

}  // namespace

int ReadRecordOptions(HWND dialog) {
    RecordSchedule* o = GetRecordOptionsCopy();
    ReadBox(dialog, IDC_OPTIONS_PRE_RECORD, &o->preRecord);
    ReadBox(dialog, IDC_OPTIONS_POST_RECORD, &o->postRecord);
    if (ReadExpiry(dialog, o) != 0) return -2;
    ReadBox(dialog, IDC_OPTIONS_REDUNDANCY, &o->redundancy);
    if (IsAudioRecordOffered()) ReadBox(dialog, IDC_OPTIONS_AUDIO, &o->audio);
    return 0;
}

int OpenRecordOptionsDialog(HWND page) {
    const MenuInfo& menu = CurrentMenuInfo();
    RunMenuScreen(page, RecordOptionsDialogProc, kSection, menu, SCREEN_EXSTYLE_FRAMED);
    return 0;
}

LRESULT RecordOptionsDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: PaintDialog(dialog); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); return 0;
        case 4101:
            // Without the right the controls are not read at all. A refused expiry returns -2,
            // which keeps the dialog open with the focus on that field.
            if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) == 0 && ReadRecordOptions(dialog) == 0)
                SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        default: break;
        }
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
