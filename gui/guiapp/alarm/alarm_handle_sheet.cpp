// The alarm handling sheet and its record-channel and action pages (see
// alarm_handle_sheet.h).
#include "alarm_handle_sheet.h"

#include "alarm_out_chooser.h"
#include "alarm_sheet_pages.h"
#include "channel_grid.h"
#include "control.h"
#include "email_set_dialog.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "linkage_schedule_page.h"
#include "record_page.h"
#include "screen_dialog.h"
#include "user_rights.h"
#include "window.h"

// Edits one linkage record in place through a sheet of two or three pages. OpenAlarmHandleDialog
// fixes the kind of source, and InitSheet takes a backup and picks the pages by that kind. The
// channel and action pages each load their controls from GetLinkageParts and, on OK or Apply, go
// through StorePage to a reader that rebuilds their part of the record from the controls. Each of
// these two pages is a RecordPageOps table that DispatchRecordPage drives. The pages share the
// record, its backup and the linkage kind, so all three must be in place before a page is created.
constexpr char kSection[] = "handle";

namespace {

constexpr int kIdOk = 4101;
constexpr int kIdApply = 4185;
constexpr uint32_t kCheckStyle = 0x48000003;
constexpr uint32_t kChooseStyle = 0x48000000;

// The channel page must stay first: InitSheet leaves it out by taking subspan(1).
constexpr AlarmSheetPage kAllPages[] = {{kSection, "channel", LinkageChannelPageProc},
                                        {"pictureset", "laytime", LinkageSchedulePageProc},
                                        {kSection, "handletype", LinkageActionPageProc}};

void Enable(HWND page, int id, int on) { SendDlgItemMessage(page, id, MSG_ENABLE, on ? 1 : 0, 0); }
int Checked(HWND page, int id) { return SendDlgItemMessage(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void Check(HWND page, int id, int on) { SendDlgItemMessage(page, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

int HasChannelPage(int kind) { return kind == LINKAGE_SOURCE_ALARMIN || kind == LINKAGE_SOURCE_MOTION; }

void InitSheet(HWND dialog) {
    // Taken before a page can change the record, so that Cancel has a state to go back to.
    BackupLinkageRecord(1);
    const std::span<const AlarmSheetPage> pages(kAllPages);
    HWND sheet = CreateAlarmSheet(dialog, IDC_HANDLE_SHEET, HasChannelPage(GetLinkageKind()) ? pages : pages.subspan(1));
    if (sheet) SendMessage(sheet, PSM_SETACTIVEINDEX, 0, 0);
}

// The page buttons' store: the right, then the page's controls; Apply is
// disabled after. 0 when stored.
int StorePage(HWND page, int (*read)(HWND page, int flag)) {
    // The order matters: without the right the controls are not read and the record stays as it
    // was. Flag 0 makes the reader renew the backup, so a later Cancel returns to this point.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0 || read(page, 0) != 0) return -1;
    Enable(page, kIdApply, 0);
    return 0;
}

// Expects only OK, Apply or Cancel, since any id but Cancel stores; the callers filter for that.
// OK closes the sheet only after a successful store, so a refused right leaves it open.
void OnStoreCommand(HWND page, int id, int (*read)(HWND page, int flag)) {
    if (id == IDCANCEL) {
        CancelLinkageSheet(page);
        return;
    }
    if (StorePage(page, read) == 0 && id == kIdOk) CloseRecordSheet(page);
}

// ---- Record-channel page ------------------------------------------------------

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

void InitChannelPage(HWND page) {
    DeviceAbility ability{};
    // The shared ability record is replaced only when the engine answers with 0; otherwise the
    // former counts stay in use. AnalogCount reads this record, and the meaning of the box ids
    // depends on it.
    if (EngineGetAbility(&ability) == 0) *GetDeviceAbility() = ability;
    const LinkageParts parts = GetLinkageParts();
    // Bit i stands for channel i + 1. A source without a channel mask starts with no channel
    // ticked.
    const uint64_t mask = parts.recordChannels ? *parts.recordChannels : 0;
    // The box helpers take the mask in two halves: channel 33 is bit 32 of the mask and so bit 0
    // of hi.
    const auto lo = static_cast<uint32_t>(mask);
    const auto hi = static_cast<uint32_t>(mask >> 32);
    CreateOutputLayoutButton(page, "commons", "ok", kIdOk, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    if (EngineHasIpChannels() == 0) {
        CreateChanCheckBoxes(page, 0xFFFFFFFF, 0xFFFFFFFF);
        SetChanCheckBoxes(page, lo, hi, 1);
    } else {
        CreateIpChanCheckBoxes(page, 0xFFFFFFFF, 0xFFFFFFFF);
        SetIpChanCheckBoxes(page, lo, hi);
    }
    CreateOutputLayoutButton(page, "commons", "apply", kIdApply, 0);
}

void PaintChannelPage(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    // Must test the same condition as InitChannelPage, or the labels would belong to the other
    // kind of boxes.
    if (EngineHasIpChannels() == 0)
        DrawChanCheckBoxLabels(hdc, 0xFFFFFFFF, 0xFFFFFFFF);
    else
        DrawIpChanCheckBoxLabels(hdc, 0xFFFFFFFF, 0xFFFFFFFF);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

// Box ids run on without a gap, analog channels first and then 32 IP channels. With 16 analog
// channels, IDC_CHAN_BOX_FIRST + 15 is analog channel 16 and IDC_CHAN_BOX_FIRST + 16 is IP channel
// 1.
void OnChannelCommand(HWND page, int id, int /*code*/) {
    const int analog = AnalogCount();
    if (id == IDC_CHAN_ALL_ANALOG) {
        const int on = Checked(page, id);
        // Analog channels that are not enabled keep their tick state here.
        for (int i = 0; i < analog; ++i)
            if (EngineIsAnalogChannelEnabled(i + 1) != 0) Check(page, IDC_CHAN_BOX_FIRST + i, on);
        Enable(page, kIdApply, 1);
        return;
    }
    if (id == IDC_CHAN_ALL_IP) {
        const int on = Checked(page, id);
        // Addresses all 32 boxes without asking which IP channels exist; ReadLinkageChannels
        // filters by the engine's mask when it stores.
        for (int k = 0; k < 32; ++k) Check(page, IDC_CHAN_BOX_FIRST + analog + k, on);
        Enable(page, kIdApply, 1);
        return;
    }
    // Only unticking is passed on to the row's box: ticking the last channel by hand does not tick
    // it.
    if (id >= IDC_CHAN_BOX_FIRST && id < IDC_CHAN_BOX_FIRST + analog + 32) {
        // Any unticked channel means its row is no longer all ticked.
        if (!Checked(page, id)) Check(page, id - IDC_CHAN_BOX_FIRST < analog ? IDC_CHAN_ALL_ANALOG : IDC_CHAN_ALL_IP, 0);
        Enable(page, kIdApply, 1);
        return;
    }
    if (id == kIdOk || id == kIdApply || id == IDCANCEL) OnStoreCommand(page, id, ReadLinkageChannels);
}

int ApplyChannelPage(HWND page) { return StorePage(page, ReadLinkageChannels); }

// The inner pair holds check and apply. The check is null, as ReadLinkageChannels has no value to
// refuse and returns 0 in every case.
constexpr RecordPageOps kChannelOps = {InitChannelPage, PaintChannelPage, OnChannelCommand, nullptr,
                                       {nullptr, ApplyChannelPage}};

// ---- Action page ----------------------------------------------------------------

struct ActionBox {
    // This action's bit in the record's actions word, tested when the page is created and set
    // again when it is stored.
    uint32_t bit;
    // Names the layout record that places the box and supplies the caption drawn beside it.
    const char* key;
    int id;
};
// Creation, painting and reading all walk this table. A new action also needs a case in
// OnActionCommand, or ticking it will not enable Apply.
constexpr ActionBox kActions[] = {{ALARM_ACTION_POPUP, "popscreen", IDC_ACTION_POPSCREEN},
                                  {ALARM_ACTION_AUDIO, "audioout", IDC_ACTION_AUDIOOUT},
                                  {ALARM_ACTION_UPLOAD, "uptocenter", IDC_ACTION_UPLOAD},
                                  {ALARM_ACTION_EMAIL, "sendemail", IDC_ACTION_EMAIL},
                                  {ALARM_ACTION_ALARM_OUT, "triggeralarmout", IDC_ACTION_ALARMOUT}};

void CreateChooseButton(HWND page, uint32_t bits) {
    const CtrlInfo* r = FindMainRecord(kSection, "alarmoutset");
    if (!r) return;
    // A caption that runs over by o pushes the button right by o and narrows it by the same
    // amount, so the right edge stays put: with o = 10, x grows by 10 and the width shrinks by 10.
    const int o = GetCtrlTextOverflow(FindMainRecord(kSection, "triggeralarmout"), 4);
    CreateWindowEx("button", r->caption ? r->caption : "", kChooseStyle, 0, IDC_ACTION_CHOOSE_OUTPUTS, r->x + r->w + o,
                   r->y, GetGlobalDefine(0) - o, r->h, page, 0);
    // Choosing outputs makes sense only while the alarm output action is ticked; OnActionCommand
    // keeps the button in step afterwards.
    Enable(page, IDC_ACTION_CHOOSE_OUTPUTS, (bits & ALARM_ACTION_ALARM_OUT) != 0);
}

void InitActionPage(HWND page) {
    const LinkageParts parts = GetLinkageParts();
    const uint32_t bits = parts.linkage ? parts.linkage->actions : 0;
    CreateOutputLayoutButton(page, "commons", "ok", kIdOk, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    const int b = GetGlobalDefine(1);
    for (const ActionBox& a : kActions) {
        const CtrlInfo* r = FindMainRecord(kSection, a.key);
        if (!r) continue;
        // The box is b wide and ends at r->x, where the record begins. Its own text is empty
        // because PaintActionPage draws the caption.
        CreateWindowEx("button", "", kCheckStyle, 0, a.id, r->x - b, r->y, b, r->h, page, 0);
        Check(page, a.id, (bits & a.bit) != 0);
    }
    CreateChooseButton(page, bits);
    CreateLayoutButton(page, kSection, "email_set", IDC_ACTION_EMAIL_SET, 1);
    CreateOutputLayoutButton(page, "commons", "apply", kIdApply, 0);
}

void PaintActionPage(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    for (const ActionBox& a : kActions) DrawRecordCaption(hdc, kSection, a.key);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

void OnActionCommand(HWND page, int id, int /*code*/) {
    switch (id) {
    case IDC_ACTION_POPSCREEN:
    case IDC_ACTION_AUDIOOUT:
    case IDC_ACTION_UPLOAD:
    case IDC_ACTION_EMAIL: Enable(page, kIdApply, 1); return;
    case IDC_ACTION_ALARMOUT:
        Enable(page, IDC_ACTION_CHOOSE_OUTPUTS, Checked(page, id));
        Enable(page, kIdApply, 1);
        return;
    case IDC_ACTION_CHOOSE_OUTPUTS:
        // The chooser takes its mode from shared state, so this has to come before the opening.
        // Any kind other than an alarm input uses the detection mode.
        SetAlarmOutChooserMode(GetLinkageKind() == LINKAGE_SOURCE_ALARMIN ? ALARM_CHOOSER_ALARMIN
                                                                          : ALARM_CHOOSER_DETECTION);
        if (OpenAlarmOutChooser(page) == 0) Enable(page, kIdApply, 1);
        return;
    case IDC_ACTION_EMAIL_SET:
        if (OpenEmailSetDialog(page) == 0) Enable(page, kIdApply, 1);
        return;
    case kIdOk:
    case kIdApply:
    case IDCANCEL: OnStoreCommand(page, id, ReadLinkageActions); return;
    default: return;
    }
}

int ApplyActionPage(HWND page) { return StorePage(page, ReadLinkageActions); }

constexpr RecordPageOps kActionOps = {InitActionPage, PaintActionPage, OnActionCommand, nullptr,
                                      {nullptr, ApplyActionPage}};

}  // namespace

int OpenAlarmHandleDialog(HWND host) {
    int number = 0;
    int kind = 0;
    GetLinkageSource(&number, &kind);
    // Has to be set before the screen runs: InitSheet chooses the pages by it and the action page
    // the chooser's mode.
    SetLinkageKind(kind);
    RunMenuScreen(host, AlarmHandleSheetProc, kSection, CurrentMenuInfo(), SCREEN_EXSTYLE);
    return 0;
}

LRESULT AlarmHandleSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    // OK belongs to the pages here: only Cancel (and MSG_CLOSE) end the sheet.
    if (message == MSG_COMMAND && static_cast<int>(wParam & 0xFFFF) == kIdOk) return 0;
    return AlarmSheetDialogProc(dialog, message, wParam, lParam, InitSheet);
}

LRESULT LinkageChannelPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return DispatchRecordPage(kChannelOps, page, message, wParam, lParam);
}

LRESULT LinkageActionPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return DispatchRecordPage(kActionOps, page, message, wParam, lParam);
}

// Builds the mask from nothing, so the stored value replaces the old one whole instead of being
// merged with it.
int ReadLinkageChannels(HWND page, int flag) {
    const int analog = AnalogCount();
    uint64_t mask = 0;
    for (int i = 0; i < analog && i < 64; ++i)
        if (Checked(page, IDC_CHAN_BOX_FIRST + i)) mask |= uint64_t{1} << i;
    uint32_t ipMask = 0;
    // ipMask starts at 0, so if the engine writes nothing no IP channel is stored.
    EngineGetIpChannelMask(&ipMask);
    // IP channels follow the analog ones: with 16 analog channels, k = 1 is bit 16 and k = 32 is
    // bit 47. The test against 64 keeps the shift defined, and a ticked box whose channel is not
    // in ipMask is left out.
    for (int k = 1; k <= 32; ++k) {
        const int bit = analog + k - 1;
        if ((ipMask & (1u << (k - 1))) && bit < 64 && Checked(page, IDC_CHAN_BOX_FIRST + bit)) mask |= uint64_t{1} << bit;
    }
    const LinkageParts parts = GetLinkageParts();
    if (parts.recordChannels) *parts.recordChannels = mask;
    // Any other flag stores without moving the point that Cancel returns to.
    if (flag == 0) BackupLinkageRecord(1);
    return 0;
}

// The actions word is built anew from the boxes, so a bit that has no row in kActions is 0 after a
// store.
int ReadLinkageActions(HWND page, int flag) {
    uint32_t bits = 0;
    for (const ActionBox& a : kActions)
        if (Checked(page, a.id)) bits |= a.bit;
    const LinkageParts parts = GetLinkageParts();
    if (parts.linkage) parts.linkage->actions = bits;
    if (flag == 0) BackupLinkageRecord(1);
    return 0;
}
