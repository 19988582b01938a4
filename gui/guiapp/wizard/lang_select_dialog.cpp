// The language page (see lang_select_dialog.h).
#include "lang_select_dialog.h"

#include <cstdio>

#include "config.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "live_restart.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

// Lets the user choose the menu language and starts the switch to it. InitDialog puts the screen
// into guide mode and builds the list, and OK and cancel both leave through MSG_CLOSE. Confirm
// stores a changed language and begins the switch before it asks for the close, and Close
// completes it once the dialog has ended. List entries carry the language index plus 1, a rule
// that FillLanguageList and SelectedLanguageCode share.
constexpr char kSection[] = "startguide";

namespace {

constexpr char kLabelSection[] = "displayset";
constexpr uint32_t kLabelStyle = 0x48000000;
constexpr uint32_t kButtonStyle = 0x48020000;
constexpr int kEditLen = 0;  // layout constant cv_edit_len

// A bottom button placed by a record of this section, captioned by another.
HWND CreateGuideButton(HWND dialog, const char* key, const char* caption, int id) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return HWND_INVALID;
    Rect client{};
    GetClientRect(dialog, &client);
    return CreateWindowEx("button", caption ? caption : "", kButtonStyle, 0, id, r->x, client.bottom - r->h + 1, r->w,
                          r->h - 2, dialog, 0);
}

void CreateLanguageRow(HWND dialog) {
    const CtrlInfo* label = FindMainRecord(kLabelSection, "language");
    if (!label) return;
    const CtrlInfo* base = FindMainRecord(kSection, "guide_static");
    // Without the base record the row starts at the client area's corner.
    const int x0 = base ? base->x : 0;
    const int y0 = base ? base->y : 0;
    const char* caption = label->caption ? label->caption : "";
    // The list follows the measured caption, so a longer translation pushes it right. With x0 30
    // and a text 80 wide, the label ends at 120 and the list starts at 130.
    const int textW = MeasureTextWidth(caption, 0);
    CreateWindowEx("static", caption, kLabelStyle, 0, 0, x0, y0, textW + 10, label->h, dialog, 0);
    const HWND box = CreateWindowEx("combobox", "", LANG_LIST_STYLE, 0, IDC_LANG_LIST, x0 + textW + 20, y0,
                                    GetGlobalDefine(kEditLen), label->h, dialog, 0);
    if (box != HWND_INVALID) FillLanguageList(box);
}

void InitDialog(HWND dialog) {
    SetScreenMode(SCREEN_MODE_GUIDE);
    SetGuiReady(1);
    CreateLanguageRow(dialog);
    const CtrlInfo* ok = FindMainRecord("commons", "OK");
    // Stands in the place of the wizard's next button but carries the common OK caption.
    const HWND confirm = CreateGuideButton(dialog, "guide_nextstep", ok ? ok->caption : "", IDOK);
    const CtrlInfo* cancel = FindMainRecord(kSection, "guide_cancel");
    CreateGuideButton(dialog, "guide_cancel", cancel ? cancel->caption : "", IDCANCEL);
    if (confirm != HWND_INVALID) SetFocusChild(confirm);
    WizardConfig wizard{};
    EngineGetWizardConfig(&wizard);
}

// Stores the chosen language and starts the switch; a list without a
// selection, or the language stored already, changes nothing.
void Confirm(HWND dialog) {
    const HWND box = GetDlgItem(dialog, IDC_LANG_LIST);
    // A missing box counts as no selection.
    const int code = box != HWND_INVALID && box ? SelectedLanguageCode(box) : -1;
    DeviceConfig* config = GetDeviceConfig();
    // Indexes are compared, not codes, so two codes with the same index count as the same
    // language; the test for code > 0 drops the -1 of an empty selection.
    if (code > 0 && LangCodeToIndex(code) != LangCodeToIndex(static_cast<int>(config->language))) {
        config->language = static_cast<uint32_t>(code);
        char text[16];
        std::snprintf(text, sizeof text, "%d", code);
        SetValueToEtcFile(ETCFILEPATH, "menuinfo", "language", text);
        EngineSetDeviceConfig(GetCurLoginId(), config);
        EngineSaveParams();
        // Must come before the close message, because Close asks GetLangSwitching whether there is
        // a switch to finish.
        BeginLangSwitch();
    }
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void Close(HWND dialog) {
    if (!EndDialog(dialog, 0)) std::printf("%s:%d EndDialog error\n", __FILE__, __LINE__);
    // Runs after EndDialog, and also when EndDialog failed, which is only printed.
    if (GetLangSwitching()) EndLangSwitch(1);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight(kSection, "guide_hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

// Invalid or unnamed languages are left out without renumbering: if index 2 is skipped, the values
// run 1, 2, 4, and 4 still means index 3. The current language is selected by this value, not by
// its place in the list.
void FillLanguageList(HWND box) {
    for (int value = 1; value <= LANG_BOX_STRINGS; ++value) {
        const char* name = nullptr;
        if (!IsValidLangIndex(value - 1) || !GetLangBoxString(value - 1, &name) || !name) continue;
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(name));
    }
    SendMessage(box, CB_SETCURINDEX, static_cast<WPARAM>(LangCodeToIndex(SystemInfo.language) + 1), 0);
}

// Reverses the numbering of FillLanguageList: value 4 gives the code of index 3. Anything outside
// 1 to LANG_BOX_STRINGS, such as no selection, gives -1.
int SelectedLanguageCode(HWND box) {
    const int value = static_cast<int>(SendMessage(box, CB_GETCURINDEX, 0, 0));
    if (value < 1 || value > LANG_BOX_STRINGS) return -1;
    return LangIndexToCode(value - 1);
}

LRESULT LangSelectDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDOK: Confirm(dialog); return 0;
        case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); return 0;
        // Other commands go on to the default procedure.
        default: break;
        }
        break;
    case MSG_CLOSE: Close(dialog); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenLangSelectDialog(HWND owner) {
    const MenuInfo& menu = CurrentMenuInfo();
    const CtrlInfo* title = FindMainRecord(kSection, "guidetitle");
    // Takes three quarters of the current menu's width and height; a missing title record or
    // caption gives an empty title.
    return RunScreenDialog(owner, LangSelectDlgProc,
                           {menu.win_width * 3 / 4, menu.win_height * 3 / 4,
                            title && title->caption ? title->caption : "", SCREEN_EXSTYLE});
}
