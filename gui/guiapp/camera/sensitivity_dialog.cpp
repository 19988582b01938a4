// The detection sensitivity dialog (see sensitivity_dialog.h).
#include "sensitivity_dialog.h"

#include <span>

#include "control.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "window.h"

// Lets the user pick the motion or tamper sensitivity of the picture record under edit; the screen
// mode decides which one. Opening fills the list for that mode and selects the stored value. OK
// looks up mode and record again and writes the choice into that record in memory, without storing
// it in the engine. Both buttons end in MSG_CLOSE, which enables the preview window again.
constexpr char kSection[] = "sensityset";

namespace {

constexpr int kIdOk = 4101;
constexpr uint32_t kChoiceStyle = 0x48000003;

struct Choice {
    const char* key;
    int value;
};
// Motion entries stand for the stored byte + 1 (off: 255 + 1).
constexpr Choice kMotionChoices[] = {
    {"sensity_motion_highest", 6}, {"sensity_motion_higher", 5}, {"sensity_motion_middle", 4},
    {"sensity_motion_low", 3},     {"sensity_motion_lower", 2},  {"sensity_motion_lowest", 1},
    {"sensity_motion_off", 256},
};
// Tamper values are stored as listed, without the shift by one that motion uses.
constexpr Choice kTamperChoices[] = {
    {"sensity_maskalarm_high", 3}, {"sensity_maskalarm_middle", 2}, {"sensity_maskalarm_low", 1}};

struct SensitivityState {
    // Whether the box shows one of the mode's entries: a stored value
    // outside them shows none, and OK then leaves the record alone.
    bool chosen = false;
};
SensitivityState g_sensitivity;

// Other screen modes get an empty span, so the list stays empty and IsChoice accepts nothing.
std::span<const Choice> ChoicesOf(int mode) {
    if (mode == SCREEN_MODE_MOTION_EDIT) return kMotionChoices;
    if (mode == SCREEN_MODE_TAMPER_EDIT) return kTamperChoices;
    return {};
}

int ShownValue(int mode, const PictureConfig* record) {
    if (!record) return -1;
    // The sum is an int, so a stored byte of 255 becomes 256 and matches the off entry instead of
    // wrapping to 0. A stored 5 shows as 6.
    if (mode == SCREEN_MODE_MOTION_EDIT) return record->motionSensitivity + 1;
    if (mode == SCREEN_MODE_TAMPER_EDIT) return record->tamperSensitivity;
    // -1 is in neither list, so a missing record or another mode leaves the box without a
    // selection.
    return -1;
}

bool IsChoice(int mode, int value) {
    for (const Choice& c : ChoicesOf(mode))
        if (c.value == value) return true;
    return false;
}

PictureConfig* Record() { return static_cast<PictureConfig*>(GetPicEditParam()); }

// OK and Cancel on the bottom band, where the layout puts them.
void CreateButtons(HWND dialog) {
    CreateOutputLayoutButton(dialog, kSection, "ok", kIdOk, 1);
    if (CreateOutputLayoutButton(dialog, kSection, "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
}

void CreateChoices(HWND dialog) {
    const CtrlInfo* r = FindOutputRecord(kSection, "sensity");
    if (!r) return;
    // The box moves right by the overflow and shrinks by the same amount, so its right edge stays
    // put: an overflow of 20 shifts it by 20 and takes 20 off its width.
    const int o = GetCtrlTextOverflow(r, 4);
    HWND box = CreateWindowEx("combobox", "", kChoiceStyle, 0, IDC_SENSITIVITY, r->x + r->w + o, r->y,
                              GetGlobalDefine(0) - o, r->h, dialog, 0);
    if (!box || box == HWND_INVALID) return;
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    const int mode = GetScreenMode();
    for (const Choice& c : ChoicesOf(mode)) {
        const CtrlInfo* cap = FindMainRecord(kSection, c.key);
        // A record without a caption still adds an entry, with empty text; only a missing record
        // drops the choice.
        if (cap) SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(c.value), reinterpret_cast<LPARAM>(cap->caption ? cap->caption : ""));
    }
    const int shown = ShownValue(mode, Record());
    // A motion byte of 100 gives 101, which is not listed: nothing is selected and chosen stays
    // false.
    g_sensitivity.chosen = IsChoice(mode, shown);
    if (g_sensitivity.chosen) SendMessage(box, CB_SETCURINDEX, static_cast<WPARAM>(shown), 0);
}

void InitDialog(HWND dialog) {
    g_sensitivity = SensitivityState{};
    CreateButtons(dialog);
    CreateChoices(dialog);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    DrawRecordCaption(hdc, kSection, "sensity");
    FillBottomBand(dialog, hdc, OutputRecordHeight(kSection, "ok"));
    EndPaint(dialog, hdc);
}

void StoreChoice(HWND dialog) {
    PictureConfig* record = Record();
    const int mode = GetScreenMode();
    // Without this check, OK on a box that shows nothing could replace a stored value the list
    // does not know.
    if (!record || !g_sensitivity.chosen) return;
    const int v = static_cast<int>(SendDlgItemMessage(dialog, IDC_SENSITIVITY, CB_GETCURINDEX, 0, 0));
    // Also rejects a selection that is not an entry of the current mode, so the casts below see
    // listed values only.
    if (!IsChoice(mode, v)) return;
    // Reverses the shift of ShownValue: 6 is stored as 5, and the off entry 256 as 255, which fits
    // the byte again.
    if (mode == SCREEN_MODE_MOTION_EDIT) record->motionSensitivity = static_cast<uint8_t>(v - 1);
    if (mode == SCREEN_MODE_TAMPER_EDIT) record->tamperSensitivity = static_cast<uint16_t>(v);
}

void Command(HWND dialog, int id, int code) {
    // Once the user picks an entry, OK may write, even if the stored value was outside the list.
    if (id == IDC_SENSITIVITY && code == CBN_SELCHANGE) g_sensitivity.chosen = true;
    if (id == kIdOk) {
        StoreChoice(dialog);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    }
    if (id == IDCANCEL) SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void Close(HWND dialog) {
    HWND host = GetPreviewWindow();
    const bool live = host && host != HWND_INVALID;
    // Enabled before the dialog ends, so the preview window can take input again once the dialog
    // is gone.
    if (live) EnableWindow(host, TRUE);
    EndDialog(dialog, 0);
    // The preview is redrawn after the dialog has ended, except when the screen mode is already
    // the idle return.
    if (live && GetScreenMode() != SCREEN_MODE_IDLE_RETURN) PrevInvalidateRect(host, nullptr, TRUE);
}

}  // namespace

// Captioned like every other screen, so that the user sees what it sets.
int OpenSensitivityDialog(HWND /*window*/) {
    char caption[32] = {};
    CopyWindowCaption(kSection, caption, sizeof caption);
    // Takes two thirds of the screen each way, so 1920 by 1080 gives 1280 by 720. The owner is the
    // preview window, whatever window the caller passes.
    return RunScreenDialog(GetPreviewWindow(), SensitivityDialogProc,
                           {SystemInfo.win_width * 2 / 3, SystemInfo.win_height * 2 / 3, caption, SCREEN_EXSTYLE});
}

LRESULT SensitivityDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        Command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_CLOSE: Close(dialog); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
