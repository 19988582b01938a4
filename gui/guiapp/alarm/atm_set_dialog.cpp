// The ATM settings form (see atm_set_dialog.h).
#include "atm_set_dialog.h"

#include "control.h"
#include "gdi.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "text.h"
#include "window.h"

// One table, kRows, drives the whole form: Create makes a control for each row that has an id,
// Paint draws the captions of all rows, and AnyFieldText and Default walk the text fields. Places
// and captions come from the layout records of section "atmset". What the user enters lives in the
// controls alone. Each edit makes the dialog procedure work out afresh whether the "default"
// button has anything to clear.
constexpr char kSection[] = "atmset";

namespace {

constexpr int kIdOk = 4101;
constexpr uint32_t kBoxStyle = 0x48000003;
constexpr uint32_t kEditStyle = 0x48000000;

// The key finds the layout record that gives both the caption and the field's place. A heading has
// a null cls, so a loop must test id before it looks at cls[0].
struct AtmRow {
    const char* key;
    int id;  // 0: a heading without a field
    const char* cls;
};
constexpr AtmRow kRows[] = {
    {"input", 5696, "combobox"},         {"atmip", 5697, "sledit"},          {"atmtype", 5698, "combobox"},
    {"symbol", 0, nullptr},              {"symbolstartpos", 5699, "sledit"}, {"symbollength", 5700, "sledit"},
    {"symbolcontent", 5701, "sledit"},   {"cardinfo", 0, nullptr},           {"cardstartpos", 5703, "sledit"},
    {"cardlength", 5704, "sledit"},      {"business", 0, nullptr},           {"businessstartpos", 5706, "sledit"},
    {"businesslength", 5707, "sledit"},
};

// Needs a row with a class, so the caller skips headings first. A missing layout record or a
// failed creation gives nullptr, and the form then opens without that field.
HWND CreateRowField(HWND dialog, const AtmRow& row) {
    const CtrlInfo* r = FindMainRecord(kSection, row.key);
    if (!r) return nullptr;
    // The first letter is enough to tell "combobox" from "sledit". A further class beginning with
    // c would be taken for a box here and in the loops below.
    const int isBox = row.cls[0] == 'c';
    // The field begins where the caption's record ends: a record at x 40 with width 100 puts it at
    // x 140.
    HWND field = CreateWindowEx(row.cls, "", isBox ? kBoxStyle : kEditStyle, 0, row.id, r->x + r->w, r->y,
                                GetGlobalDefine(0), r->h, dialog, 0);
    if (field == HWND_INVALID) return nullptr;
    if (!isBox) SendMessage(field, EM_LIMITTEXT, ATM_TEXT_MAX, 0);
    return field;
}

// Whether any text field holds text: the form is no longer as it opened.
bool AnyFieldText(HWND dialog) {
    for (const AtmRow& row : kRows) {
        if (!row.id || row.cls[0] == 'c') continue;
        // Room for one character and the terminator is enough, since only the presence of text
        // matters.
        char text[2] = {};
        if (GetDlgItemText(dialog, row.id, text, sizeof text) > 0 && text[0] != '\0') return true;
    }
    return false;
}

// "default" gives the form back as every opening shows it: blank.
void Default(HWND dialog) {
    for (const AtmRow& row : kRows)
        if (row.id && row.cls[0] != 'c') SetDlgItemText(dialog, row.id, "");
    // With the fields empty there is nothing left to reset, so the button goes off. The combo
    // boxes are left as they are.
    SendDlgItemMessage(dialog, IDC_ATM_DEFAULT, MSG_ENABLE, 0, 0);
}

void Create(HWND dialog) {
    for (const AtmRow& row : kRows) {
        if (!row.id) continue;
        HWND field = CreateRowField(dialog, row);
        // 5696 is the id of the "input" row, the first field of the form.
        if (field && row.id == 5696) SetFocusChild(field);
    }
    CreateLayoutButton(dialog, kSection, "default", IDC_ATM_DEFAULT, 0);  // the form opens blank
    CreateLayoutButton(dialog, "commons", "ok", kIdOk, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (const AtmRow& row : kRows) {
        const CtrlInfo* r = FindMainRecord(kSection, row.key);
        if (r && r->caption) TextOutLen(hdc, r->x, r->y, r->caption, -1);
    }
    const CtrlInfo* hint = FindMainRecord("diskmanager", "hint");
    FillBottomBand(dialog, hdc, hint ? hint->h : 0);
    EndPaint(dialog, hdc);
}

}  // namespace

int OpenAtmSetDialog(HWND host) {
    return RunMenuScreen(host, AtmSetDlgProc, kSection, SystemInfo, SCREEN_EXSTYLE_FRAMED);
}

LRESULT AtmSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_CREATE: Create(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == kIdOk || id == IDCANCEL) SendMessage(dialog, MSG_CLOSE, 0, 0);
        if (id == IDC_ATM_DEFAULT) Default(dialog);
        // The state is recomputed instead of just switched on, so deleting the last character
        // turns the button off again. The button's own notifications are left out.
        if (static_cast<int>(wParam >> 16) == EN_CHANGED && id != IDC_ATM_DEFAULT)
            SendDlgItemMessage(dialog, IDC_ATM_DEFAULT, MSG_ENABLE, AnyFieldText(dialog), 0);
        break;
    }
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
