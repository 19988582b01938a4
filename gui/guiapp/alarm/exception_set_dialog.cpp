// The exception settings dialog (see exception_set_dialog.h).
#include "exception_set_dialog.h"

#include <array>
#include <cstring>
#include <span>

#include "alarm_out_chooser.h"
#include "alarm_page_layout.h"
#include "control.h"
#include "email_set_dialog.h"
#include "gdi.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Four check boxes show one linkage record at a time from g_exception, which the opening fills
// before the dialog is created. GetExceptionEditRecord turns the current index into that record,
// and the code that reads the boxes goes through it. A change of kind first reads the boxes into
// the record being left, then shows the next one. Apply and OK both run Store, which checks the
// user's right before ReadExceptionLinkage writes anything.
constexpr char kSection[] = "alarmset";

namespace {

constexpr int kIdKind = 5726;
constexpr int kIdOutputs = 4187;
constexpr int kIdEmail = 4200;
constexpr int kIdApply = 4185;
constexpr int kIdOk = 4101;
constexpr uint32_t kChoiceStyle = 0x4800000b;
constexpr uint32_t kCheckStyle = 0x48000003;
constexpr uint32_t kButtonStyle = 0x48000000;

// Ties a check box to its layout key and its bit in the record's actions. ShowRecord and
// ReadExceptionLinkage walk the same table, so a new box needs only a row here to be shown and
// read, plus a case in OnCommand to enable Apply.
struct LinkageBox {
    int id;
    const char* key;
    uint32_t bit;
};
constexpr LinkageBox kBoxes[] = {{5727, "audio", ALARM_ACTION_AUDIO},
                                 {5728, "exupload", ALARM_ACTION_UPLOAD},
                                 {5729, "sendemail", ALARM_ACTION_EMAIL},
                                 {5730, "exalarmout", ALARM_ACTION_ALARM_OUT}};
// Must stay equal to the id of the "exalarmout" row above, because this box also switches the
// outputs button.
constexpr int kIdAlarmOutBox = 5730;
constexpr const char* kLabelKeys[] = {"exceptiontype", "audio", "exupload", "sendemail", "exalarmout"};

// The code is the value the combo box carries for the entry. Less one, it is the index of the
// kind's record in the block, except for "All", which has no record there.
struct ExceptionKind {
    const char* key;
    int code;
    int localOnly;  // offered only on a device without IP channels
};
// The order here is the order in the box, but the codes have a gap: "recerror" is 13 and uses
// kinds[12]. Records must therefore be found by code, not by row.
constexpr ExceptionKind kKinds[] = {{"recordall", EXCEPTION_ALL_KINDS, 0},
                                    {"hdfull", 1, 0},
                                    {"hderror", 2, 0},
                                    {"netbroken", 3, 0},
                                    {"ipconflict", 4, 0},
                                    {"illegalaccess", 5, 0},
                                    {"viexception", 6, 1},
                                    {"vidismatch", 7, 1},
                                    {"recerror", 13, 0}};

struct ExceptionEdit {
    ExceptionConfig block{};
    AlarmLinkage all{};  // the record "All" edits
    int index = 0;
};
// A single instance serves the dialog, the chooser and outside callers, so only one edit can be
// under way at a time.
ExceptionEdit g_exception;

// Used both to fill the box and to spread "All", so a kind that the user cannot see here is not
// overwritten by it.
int Offered(const ExceptionKind& kind) { return !kind.localOnly || EngineHasIpChannels() == 0; }

void EnableApply(HWND dialog) { SendDlgItemMessage(dialog, kIdApply, MSG_ENABLE, 1, 0); }
int IsChecked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void ShowRecord(HWND dialog, const AlarmLinkage& record) {
    for (const LinkageBox& box : kBoxes)
        SendDlgItemMessage(dialog, box.id, BM_SETCHECK, (record.actions & box.bit) ? BST_CHECKED : BST_UNCHECKED, 0);
    // The outputs button follows the alarm-output bit, as it does when the user clicks that box.
    SendDlgItemMessage(dialog, kIdOutputs, MSG_ENABLE, (record.actions & ALARM_ACTION_ALARM_OUT) ? 1 : 0, 0);
}

void AddKinds(HWND dialog) {
    for (const ExceptionKind& kind : kKinds) {
        if (!Offered(kind)) continue;
        const CtrlInfo* cap = FindMainRecord("searchlog", kind.key);
        SendDlgItemMessage(dialog, kIdKind, CB_ADDSTRING, kind.code,
                           reinterpret_cast<LPARAM>(cap && cap->caption ? cap->caption : ""));
    }
    // Selects by code, not by position: 1 is "hdfull", which matches index 0 set at the opening
    // and the kinds[0] record that InitDialog shows.
    SendDlgItemMessage(dialog, kIdKind, CB_SETCURINDEX, 1, 0);
}

// The chooser button sits right of the "exalarmout" caption when that is
// wider than its record; its right edge stays where the layout put it.
void CreateOutputsButton(HWND dialog) {
    const CtrlInfo* r = FindMainRecord(kSection, "alarmoutset");
    if (!r) return;
    const int overflow = GetCtrlTextOverflow(FindMainRecord(kSection, "exalarmout"), 4);
    // With a record at x 300, width 100 and an overflow of 20, the button starts at 320 and is 80
    // wide, so it still ends at 400.
    CreateWindowEx("button", r->caption ? r->caption : "", kButtonStyle, 0, kIdOutputs, r->x + overflow, r->y,
                   r->w - overflow, r->h, dialog, 0);
}

void InitDialog(HWND dialog) {
    CreateAlarmField(dialog, AlarmFieldPlace{0}, kSection, "exceptiontype", "combobox", kChoiceStyle, kIdKind);
    for (const LinkageBox& box : kBoxes) CreateAlarmCheck(dialog, kSection, box.key, kCheckStyle, box.id);
    CreateOutputsButton(dialog);
    CreateOutputLayoutButton(dialog, kSection, "email_set", kIdEmail, 1);
    CreateOutputLayoutButton(dialog, "commons", "apply", kIdApply, 0);
    CreateOutputLayoutButton(dialog, "commons", "ok", kIdOk, 1);
    if (CreateOutputLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1))
        SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    // Filling the box and setting the checks send messages to the controls, so both come after all
    // of them have been created.
    AddKinds(dialog);
    ShowRecord(dialog, g_exception.block.kinds[0]);
}

// Every offered kind but "All" gets the record.
void CopyToEveryKind(const AlarmLinkage& record) {
    for (const ExceptionKind& kind : kKinds)
        if (kind.code != EXCEPTION_ALL_KINDS && Offered(kind)) g_exception.block.kinds[kind.code - 1] = record;
}

void OnKindChange(HWND dialog) {
    // Keeps the boxes of the kind being left. Under "All" they belong to no record of the block,
    // so nothing is read.
    if (g_exception.index != EXCEPTION_ALL_INDEX) ReadExceptionLinkage(dialog, 1);
    const int code = static_cast<int>(SendDlgItemMessage(dialog, kIdKind, CB_GETCURINDEX, 0, 0));
    if (code == EXCEPTION_ALL_KINDS) {
        // Must run before the index changes, while GetExceptionEditRecord still names the kind on
        // show. The boxes already display this record and need no redraw.
        if (const AlarmLinkage* shown = GetExceptionEditRecord()) g_exception.all = *shown;
        g_exception.index = EXCEPTION_ALL_INDEX;
        // Choosing "All" is a change in itself: applying it now, with no box touched, would give
        // the shown record to every offered kind.
        EnableApply(dialog);
        return;
    }
    if (code < 1 || code > EXCEPTION_KIND_COUNT) return;  // not a value this box offers
    g_exception.index = code - 1;
    ShowRecord(dialog, g_exception.block.kinds[g_exception.index]);
}

void Store(HWND dialog, int close) {
    // The right is checked before the boxes are read, so a refusal leaves the copy as it was and
    // the dialog open.
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return;
    if (ReadExceptionLinkage(dialog, 0) != 0) return;
    if (close)
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    else
        SendDlgItemMessage(dialog, kIdApply, MSG_ENABLE, 0, 0);
}

void OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case kIdKind:
        if (code == CBN_SELCHANGE) OnKindChange(dialog);
        return;
    case kIdAlarmOutBox:
        SendDlgItemMessage(dialog, kIdOutputs, MSG_ENABLE, IsChecked(dialog, kIdAlarmOutBox), 0);
        EnableApply(dialog);
        return;
    case 5727:
    case 5728:
    case 5729: EnableApply(dialog); return;
    case kIdOutputs:
        // The mode has to be set before the chooser opens, as it selects the record the chooser
        // edits.
        SetAlarmOutChooserMode(ALARM_CHOOSER_EXCEPTION);
        OpenAlarmOutChooser(dialog);
        // The chooser's result is not looked at, so Apply is enabled however it was left. The
        // e-mail dialog below is treated the same way.
        EnableApply(dialog);
        return;
    case kIdEmail:
        OpenEmailSetDialog(dialog);
        EnableApply(dialog);
        return;
    case kIdApply: Store(dialog, 0); return;
    case kIdOk: Store(dialog, 1); return;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); return;
    default: return;
    }
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (const char* key : kLabelKeys) {
        const CtrlInfo* r = FindMainRecord(kSection, key);
        if (r && r->caption) TextOutLen(hdc, r->x, r->y, r->caption, -1);
    }
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

// Reads the boxes into a record carrying the current record's outputs;
// stash keeps it in the copy, otherwise it goes to the engine (with "All",
// to every offered kind). Always 0: the engine's answers are not checked.
int ReadExceptionLinkage(HWND dialog, int stash) {
    AlarmLinkage* current = GetExceptionEditRecord();
    if (!current) return 0;
    // Starting from the whole current record keeps the outputs the chooser wrote into it. Only
    // actions is rebuilt: with "audio" and "sendemail" checked it becomes ALARM_ACTION_AUDIO |
    // ALARM_ACTION_EMAIL.
    AlarmLinkage record = *current;
    record.actions = 0;
    for (const LinkageBox& box : kBoxes)
        if (IsChecked(dialog, box.id)) record.actions |= box.bit;
    *current = record;
    if (stash) return 0;
    // The spread comes before the engine call, because the record of "All" is not part of the
    // block that is sent.
    if (g_exception.index == EXCEPTION_ALL_INDEX) CopyToEveryKind(record);
    EngineSetExceptionConfig(GetCurLoginId(), &g_exception.block);
    EngineSaveParams();
    return 0;
}

ExceptionConfig* GetExceptionEditState(int* index) {
    if (index) *index = g_exception.index;
    return &g_exception.block;
}

AlarmLinkage* GetExceptionEditRecord() {
    // This test comes before the range check, since the index of "All", 254, lies outside the
    // block and would otherwise give nullptr.
    if (g_exception.index == EXCEPTION_ALL_INDEX) return &g_exception.all;
    if (g_exception.index < 0 || g_exception.index >= EXCEPTION_KIND_COUNT) return nullptr;
    return &g_exception.block.kinds[g_exception.index];
}

// The record of "All" is cleared too, so nothing from an earlier edit stays in it.
void SetExceptionEditState(const ExceptionConfig& block, int index) {
    g_exception.block = block;
    g_exception.all = AlarmLinkage{};
    g_exception.index = index;
}

int OpenExceptionSetDialog(HWND parent) {
    ExceptionConfig block;
    std::memset(&block, 0, sizeof block);  // the engine may write nothing
    EngineGetExceptionConfig(&block);
    // Has to come before the dialog runs, because InitDialog shows the first record straight from
    // this state.
    SetExceptionEditState(block, 0);
    const CtrlInfo* title = FindMainRecord("systemmenu", "exception");
    char caption[64] = {};
    CopyTextCut(caption, sizeof caption, title && title->caption ? title->caption : "");
    RunScreenDialog(parent, ExceptionSetDlgProc,
                    {CurrentMenuInfo().win_width, CurrentMenuInfo().win_height, caption, SCREEN_EXSTYLE_FRAMED});
    return 0;
}

LRESULT ExceptionSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
