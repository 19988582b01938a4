// The advanced page of the picture settings (see picture_advanced_page.h).
#include "picture_advanced_page.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "alarm_handle_sheet.h"
#include "area_setup.h"
#include "control.h"
#include "copy_button.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "model_checks.h"
#include "picture_set_sheet.h"
#include "picture_set_state.h"
#include "record_channel_list.h"
#include "record_page.h"
#include "screen_dialog.h"
#include "user_rights.h"
#include "window.h"

// Runs the page where a channel's detection switches, areas and alarm linkage are edited and
// stored. Two copies of the shown channel live in g_adv: the full edit record, which the linkage
// dialog and the area set-up are given, and the detection extract taken from it. LoadAdvancedPage
// fills both and sets the check boxes. StoreAdvancedPage takes the extract again, lays the boxes
// over it, and Store merges it into a freshly read engine record. Copies wait in the pending
// table. The channel stored is the area set-up's, not the list's, so the two must be kept in step.
constexpr char kSection[] = "pictureset";

namespace {

constexpr int kIdOk = 4101;
constexpr uint32_t kListStyle = 0x4800004b;
constexpr uint32_t kCheckStyle = 0x48000003;
constexpr uint32_t kButtonStyle = 0x48020000;
constexpr uint32_t kButtonOffStyle = 0x4c020000;

constexpr const char* kLabelKeys[] = {"channelsel", "videoturn", "shelter", "shelteralarm",
                                      "movealarm",  "lossalarm", "osdcopy"};

struct AdvancedPending {
    DetectionSettings detection;
    // Nonzero while the extract waits for a store or was refused by one; LoadAdvancedPage then
    // prefers it to the engine's record.
    uint32_t pending;
};

struct AdvancedPageState {
    PictureConfig edit{};
    DetectionSettings detection{};
    HWND page = nullptr;
    std::array<AdvancedPending, PICTURE_CHANNELS> pending{};
};
AdvancedPageState g_adv;

// Channel 1 is entry 0. Channel 0, which stands for all channels, and numbers above
// PICTURE_CHANNELS have no entry, so a caller whose channel is not already bounded must test for
// null.
AdvancedPending* PendingOf(int channel) {
    if (channel < 1 || channel > PICTURE_CHANNELS) return nullptr;
    return &g_adv.pending[channel - 1];
}

void Enable(HWND page, int id, int on) { SendDlgItemMessage(page, id, MSG_ENABLE, on ? 1 : 0, 0); }
void Check(HWND page, int id, int on) { SendDlgItemMessage(page, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
int Checked(HWND page, int id) { return SendDlgItemMessage(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
// For the two channel lists the callers take this value as the channel number itself, with 0
// meaning all channels.
int Value(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, CB_GETCURINDEX, 0, 0)); }

// A detection switch, the buttons that follow it, and its set-up mode.
struct SwitchRow {
    int check;
    const char* key;
    int setButton;  // 0: none
    int linkButton;  // 0: none
};
constexpr SwitchRow kSwitches[] = {
    {IDC_ADV_MASKS, "shelter", IDC_ADV_MASK_SET, 0},
    {IDC_ADV_TAMPER, "shelteralarm", IDC_ADV_TAMPER_SET, IDC_ADV_TAMPER_LINK},
    {IDC_ADV_MOTION, "movealarm", IDC_ADV_MOTION_SET, IDC_ADV_MOTION_LINK},
    {IDC_ADV_VIDEO_LOSS, "lossalarm", 0, IDC_ADV_LOSS_LINK},
};

// The state is read back from the check box, not from g_adv, so the box must be set before this
// runs.
void FollowSwitch(HWND page, const SwitchRow& row) {
    const int on = Checked(page, row.check);
    if (row.setButton) Enable(page, row.setButton, on);
    if (row.linkButton) Enable(page, row.linkButton, on);
}

// ---- Creation ---------------------------------------------------------------

const char* CaptionOf(const char* key) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    return r && r->caption ? r->caption : "";
}

void CreateRowButtons(HWND page, const SwitchRow& row, int hw) {
    const CtrlInfo* r = FindOutputRecord(kSection, row.key);
    if (!r) return;
    // The button takes its column from the "locationset" record but its height on the page from
    // the switch's own row, so one layout record serves several rows.
    if (const CtrlInfo* set = FindOutputRecord(kSection, "locationset"); set && row.setButton)
        CreateWindowEx("button", CaptionOf("locationset"), kButtonOffStyle, 0, row.setButton, set->x + set->w, r->y,
                       GetGlobalDefine(0), set->h - 2, page, 0);
    // hw is the room the caption lacks. Half of it goes to the left so that the button stays
    // centred on its record: with x 300, w 80 and hw 20 it spans 290 to 390, and the centre
    // remains 340.
    if (const CtrlInfo* link = FindOutputRecord(kSection, "handletype"); link && row.linkButton)
        CreateWindowEx("button", CaptionOf("handletype"), kButtonOffStyle, 0, row.linkButton, link->x - hw / 2, r->y,
                       link->w + hw, r->h - 2, page, 0);
}

void CreateChannelBox(HWND page, const CtrlInfo& r) {
    CreateWindowEx("combobox", "", kListStyle, 0, IDC_ADV_CHANNEL, r.x + r.w, r.y, GetGlobalDefine(0), r.h, page, 0);
    // Without this layout record the list stays empty and the default channel stays at the -1 set
    // by InitPage.
    if (!FindMainRecord("manualrecord", "channo_static")) return;
    FillPictureChannels(page, IDC_ADV_CHANNEL, 0);
    // The flags match those FillPictureChannels passes on, so the default channel is taken from
    // the same selection the list shows. Store falls back on that default when channel 0 is
    // stored.
    const RecordChannelList list = ListRecordChannels(EngineHasIpChannels() == 0, 1, 0);
    if (list.count > 0) SetPictureDefaultChannel(list.channels[0]);
}

void CreateControls(HWND page, int hw) {
    if (const CtrlInfo* r = FindOutputRecord(kSection, "channelsel")) CreateChannelBox(page, *r);
    if (const CtrlInfo* r = FindOutputRecord(kSection, "videoturn"))
        CreateWindowEx("button", CaptionOf("set"), kButtonStyle, 0, IDC_ADV_IMAGE_ADJUST, r->x + r->w, r->y,
                       GetGlobalDefine(0), r->h - 2, page, 0);
    for (const SwitchRow& row : kSwitches) {
        const CtrlInfo* r = FindOutputRecord(kSection, row.key);
        if (!r) continue;
        // The box sits in the space left of the caption, one box width before the record's x; the
        // caption itself is drawn by Paint.
        CreateWindowEx("button", "", kCheckStyle, 0, row.check, r->x - GetGlobalDefine(1), r->y, GetGlobalDefine(1),
                       r->h, page, 0);
        CreateRowButtons(page, row, hw);
    }
    if (const CtrlInfo* r = FindOutputRecord(kSection, "osdcopy")) {
        CreateWindowEx("combobox", "", kListStyle, 0, IDC_ADV_COPY_TO, r->x + r->w, r->y, GetGlobalDefine(0), r->h,
                       page, 0);
        FillPictureChannels(page, IDC_ADV_COPY_TO, 1);
        SendDlgItemMessage(page, IDC_ADV_COPY_TO, CB_SETCURSEL, 0, 0);
    }
    if (const CtrlInfo* copy = FindOutputRecord(kSection, "copy"))
        CreateWindowEx("button", CaptionOf("copy"), kButtonOffStyle, 0, IDC_PICTURE_COPY, copy->x, copy->y, copy->w,
                       copy->h - 2, page, 0);
}

// A URL camera model starts on the default channel, which CreateChannelBox sets, so the controls
// must be created first. Otherwise the start channel comes from the IPC edit state, and the mode
// read with it is not used.
int StartChannel() {
    if (IsUrlCameraModel()) return GetPictureDefaultChannel();
    int mode = 0;
    int channel = 0;
    GetIpcEditChannel(&mode, &channel);
    return channel;
}

void InitPage(HWND page) {
    const int hw = GetCtrlTextOverflow(FindOutputRecord(kSection, "handletype"), 4);
    g_adv.page = page;
    // Must come before CreateControls, which puts the first listed channel here; resetting later
    // would lose it.
    SetPictureDefaultChannel(-1);
    // g_adv outlives the page window, so copies left unstored when the page was last open are
    // dropped here.
    g_adv.pending.fill(AdvancedPending{});
    CreateLayoutButton(page, "commons", "ok", kIdOk, 1);
    CreateLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateControls(page, hw);
    const int channel = StartChannel();
    SetAreaSetupChannel(channel);
    SendDlgItemMessage(page, IDC_ADV_CHANNEL, CB_SETCURINDEX, static_cast<WPARAM>(channel), 0);
    if (ReadPictureRecord(channel, &g_adv.edit) != 0) ShowIpcRecordHint(page);
    g_adv.detection = TakeDetectionSettings(g_adv.edit);
    CreateLayoutButton(page, "commons", "apply", IDC_PICTURE_APPLY, 0);
    // Comes last because it sets the check boxes and enables buttons, which must exist by then.
    LoadAdvancedPage(page, channel);
}

void Paint(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    for (const char* key : kLabelKeys) DrawRecordCaption(hdc, kSection, key);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

void Destroy(HWND page) {
    // The comparison keeps the destruction of an older page window from clearing the handle of a
    // newer one.
    if (g_adv.page == page) g_adv.page = nullptr;
}

// ---- Store ----------------------------------------------------------------------

struct StoreMarks {
    bool refused = false;
    bool schedulesChanged = false;
};

// Reads the channel's record into record, puts the extract into it and
// writes it; a refusal marks the store and leaves the extract pending.
void WriteChannel(int channel, const DetectionSettings& d, PictureConfig* record, StoreMarks* marks) {
    ReadPictureRecord(channel, record);
    // Compared before the extract is put in; afterwards the record would hold the new schedules
    // and the change could not be seen.
    if (DetectionSchedulesDiffer(d, *record)) marks->schedulesChanged = true;
    PutDetectionSettings(d, record);
    AdvancedPending* p = PendingOf(channel);
    if (EngineSetPictureConfig(GetCurLoginId(), channel, record) != 0) {
        marks->refused = true;
        if (p) *p = {d, 1};
        return;
    }
    // The engine now holds these settings, so a waiting copy for this channel is done with.
    if (p) *p = AdvancedPending{};
}

void WritePending(int skip, StoreMarks* marks) {
    for (int c = 1; c <= PICTURE_CHANNELS; ++c) {
        AdvancedPending* p = PendingOf(c);
        // The page's channel is skipped because Store has just written it; if it was refused, its
        // entry is pending again and would be sent twice. PendingOf cannot return null here, as
        // the loop stays within its range.
        if (c == skip || !p->pending) continue;
        PictureConfig record{};
        // Copied out because WriteChannel overwrites or clears this same table entry while it
        // still holds a reference to the extract.
        const DetectionSettings d = p->detection;
        WriteChannel(c, d, &record, marks);
    }
}

StoreMarks Store(int channel) {
    StoreMarks marks;
    if (channel != 0) {
        const DetectionSettings d = g_adv.detection;
        // The edit copy serves as the record buffer: it is refilled from the engine and then given
        // the extract, so a refusal leaves it holding the fresh record with the user's detection
        // settings.
        WriteChannel(channel, d, &g_adv.edit, &marks);
        WritePending(channel, &marks);
    } else {
        const RecordChannelList list = ListRecordChannels(1, 1, 0);
        for (int i = 0; i < list.count; ++i) {
            PictureConfig record{};
            WriteChannel(list.channels[i], g_adv.detection, &record, &marks);
        }
    }
    // Saved once after the whole batch, also when a channel was refused, since the others have
    // been written.
    EngineSaveParams();
    // A refused page channel keeps its edits in the edit copy.
    const bool keep = channel != 0 && PendingOf(channel) && PendingOf(channel)->pending;
    if (!keep) ReadPictureRecord(channel != 0 ? channel : GetPictureDefaultChannel(), &g_adv.edit);
    g_adv.detection = TakeDetectionSettings(g_adv.edit);
    return marks;
}

// ---- Commands ---------------------------------------------------------------

void Changed(HWND page) {
    Enable(page, IDC_PICTURE_APPLY, 1);
    UpdateCopyButtonPair(page, IDC_ADV_CHANNEL, IDC_ADV_COPY_TO);
}

void OnChannelChosen(HWND page) {
    const int channel = Value(page, IDC_ADV_CHANNEL);
    SetAreaSetupChannel(channel);
    // For channel 0 nothing is loaded: the page keeps the values it shows, and a store then writes
    // them to the listed channels. Copying is off because there is no single source.
    if (channel == 0)
        Enable(page, IDC_PICTURE_COPY, 0);
    else
        LoadAdvancedPage(page, channel);
}

void OnSwitch(HWND page, int id) {
    for (const SwitchRow& row : kSwitches)
        if (row.check == id) FollowSwitch(page, row);
    Changed(page);
}

void OnLinkage(HWND page, int id) {
    // The dialog is pointed at the edit copy and told which detection's button was pressed before
    // it opens; StoreAdvancedPage later picks up the linkage from that copy.
    SetPicEditParam(&g_adv.edit);
    SetLinkageSource(GetAreaSetupChannel(), id);
    OpenAlarmHandleDialog(page);
    Changed(page);
}

void OnCopy(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0 || GetAreaSetupChannel() == 0) return;
    CopyAdvancedPage(page, GetAreaSetupChannel(), Value(page, IDC_ADV_COPY_TO));
    // The copy has reached only the pending table, so Apply must be available to write it.
    Enable(page, IDC_PICTURE_APPLY, 1);
    Enable(page, IDC_PICTURE_COPY, 0);
}

// Apply, and the first step of OK: 0 when stored.
int ApplyPage(HWND page) {
    // The right is checked first, so without it nothing is read from the page or written.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0 || StoreAdvancedPage(page, 0) != 0) return -1;
    Enable(page, IDC_PICTURE_APPLY, 0);
    UpdateCopyButtonPair(page, IDC_ADV_CHANNEL, IDC_ADV_COPY_TO);
    return 0;
}

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_ADV_CHANNEL:
        if (code == CBN_SELCHANGE) OnChannelChosen(page);
        break;
    case IDC_ADV_MASKS:
    case IDC_ADV_TAMPER:
    case IDC_ADV_MOTION:
    case IDC_ADV_VIDEO_LOSS: OnSwitch(page, id); break;
    case IDC_ADV_COPY_TO:
        if (code == CBN_SELCHANGE) UpdateCopyButtonPair(page, IDC_ADV_CHANNEL, IDC_ADV_COPY_TO);
        break;
    case IDC_ADV_MASK_SET: StartAreaSetup(page, SCREEN_MODE_MASK_EDIT); break;
    case IDC_ADV_TAMPER_SET: StartAreaSetup(page, SCREEN_MODE_TAMPER_EDIT); break;
    case IDC_ADV_MOTION_SET: StartAreaSetup(page, SCREEN_MODE_MOTION_EDIT); break;
    case IDC_ADV_IMAGE_ADJUST: StartAreaSetup(page, SCREEN_MODE_IMAGE_ADJUST); break;
    case IDC_ADV_TAMPER_LINK:
    case IDC_ADV_MOTION_LINK:
    case IDC_ADV_LOSS_LINK: OnLinkage(page, id); break;
    case IDC_PICTURE_COPY: OnCopy(page); break;
    case IDC_PICTURE_APPLY: ApplyPage(page); break;
    case kIdOk:
        // A refused store leaves the sheet open, with the refused edits still pending.
        if (ApplyPage(page) == 0) CloseRecordSheet(page);
        break;
    case IDCANCEL: CloseRecordSheet(page); break;
    default: break;
    }
}

constexpr RecordPageOps kOps = {InitPage, Paint, Command, Destroy, {nullptr, ApplyPage}};

}  // namespace

LRESULT PictureAdvancedPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}

void LoadAdvancedPage(HWND page, int channel) {
    if (AdvancedPending* p = PendingOf(channel); p && p->pending) {
        PutDetectionSettings(p->detection, &g_adv.edit);
    } else if (ReadPictureRecord(channel, &g_adv.edit) != 0) {
        ShowIpcRecordHint(page);
        // Cleared so that the page does not go on showing the previous channel's settings after a
        // failed read.
        std::memset(&g_adv.edit, 0, sizeof g_adv.edit);
    }
    const DetectionSettings& d = g_adv.detection = TakeDetectionSettings(g_adv.edit);
    for (int id : {IDC_ADV_IMAGE_ADJUST, IDC_ADV_MASKS, IDC_ADV_TAMPER, IDC_ADV_VIDEO_LOSS, IDC_ADV_COPY_TO})
        Enable(page, id, 1);
    UpdateCopyButtonPair(page, IDC_ADV_CHANNEL, IDC_ADV_COPY_TO);
    Check(page, IDC_ADV_MASKS, DetectionMasksOn(d) != 0);
    Check(page, IDC_ADV_TAMPER, DetectionTamperOn(d) != 0);
    Check(page, IDC_ADV_MOTION, DetectionMotionOn(d) != 0);
    Check(page, IDC_ADV_VIDEO_LOSS, DetectionVideoLossOn(d) != 0);
    // Runs after the boxes are set, because FollowSwitch reads them.
    for (const SwitchRow& row : kSwitches) FollowSwitch(page, row);
}

int StoreAdvancedPage(HWND page, int mode) {
    // Order matters: the extract is taken from the edit copy first, to collect area and linkage
    // edits, and the switches are laid over it. The other way round, the copy's old switches would
    // win.
    g_adv.detection = TakeDetectionSettings(g_adv.edit);
    SetDetectionSwitches(&g_adv.detection, Checked(page, IDC_ADV_MASKS), Checked(page, IDC_ADV_TAMPER),
                         Checked(page, IDC_ADV_MOTION), Checked(page, IDC_ADV_VIDEO_LOSS));
    const int channel = GetAreaSetupChannel();
    if (mode == 1) {
        // With channel 0 there is no entry, so nothing is remembered and the result is still 0.
        if (AdvancedPending* p = PendingOf(channel)) *p = {g_adv.detection, 1};
        return 0;
    }
    const StoreMarks marks = Store(channel);
    if (marks.refused) {
        ShowSetParamErrorHint(page);
        return -1;
    }
    if (marks.schedulesChanged) AskDisplayReboot(page);
    return 0;
}

void CopyAdvancedPage(HWND page, int source, int target) {
    if (source == target) {
        ShowHint(page, kSection, "samechan");
        return;
    }
    // Brings g_adv.detection up to date with the boxes and the edit copy before it is handed out,
    // and leaves the source channel pending as well.
    StoreAdvancedPage(page, 1);
    auto copyTo = [](int c) {
        AdvancedPending* p = PendingOf(c);
        if (!p) return;
        uint64_t mask = 0;
        // The target's own mask must be fetched before its entry is overwritten: from its waiting
        // extract if there is one, since that is newer than the engine's record, else from the
        // engine.
        if (p->pending) {
            mask = DetectionMotionRecordChannels(p->detection);
        } else {
            PictureConfig record{};
            ReadPictureRecord(c, &record);
            mask = record.motionRecordChannels;
        }
        *p = {g_adv.detection, 1};
        SetDetectionMotionRecordChannels(&p->detection, mask);
    };
    const RecordChannelList targets = PictureCopyTargets(source, target);
    for (int i = 0; i < targets.count; ++i) copyTo(targets.channels[i]);
}

void FollowOsdChannel(int channel) {
    HWND page = g_adv.page;
    // The OSD page can choose a channel while this page has no window.
    if (!page || !IsWindow(page)) return;
    SendDlgItemMessage(page, IDC_ADV_CHANNEL, CB_SETCURINDEX, static_cast<WPARAM>(channel), 0);
    if (channel != 0) LoadAdvancedPage(page, channel);
    SetAreaSetupChannel(channel);
    Enable(page, IDC_PICTURE_APPLY, 1);
    // Set after the load, whose copy button update would otherwise have the last word.
    Enable(page, IDC_PICTURE_COPY, channel != 0);
}

PictureConfig* GetAdvancedEditRecord() { return &g_adv.edit; }
