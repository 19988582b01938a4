// The alarm input page (see alarm_in_page.h).
#include "alarm_in_page.h"

#include <algorithm>
#include <cstring>

#include "alarm_handle_sheet.h"
#include "alarm_numbers.h"
#include "alarm_page_layout.h"
#include "alarm_pending.h"
#include "control.h"
#include "copy_button.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "output_state.h"
#include "record_page.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Edits one alarm input at a time in a working copy and gathers changes to several inputs before
// they reach the engine. Switching to another input reads the controls into g_in.edit, files it in
// the pending table and loads the next record from that table or, failing that, from the engine.
// Copies land in the pending table too, while the handling sheet changes g_in.edit directly.
// SaveAlarmInSettings finally writes the shown record and then the pending ones. The PTZ boxes
// show a single channel's slot of the record, so they must be stored before another channel is
// loaded into them.
constexpr char kSection[] = "alarmset";

namespace {

constexpr int kIdOk = 4101;
constexpr int kIdApply = 4185;
constexpr uint32_t kListStyle = 0x4800004b;
constexpr uint32_t kChoiceStyle = 0x4800000b;
constexpr uint32_t kEditStyle = 0x48000000;
constexpr uint32_t kCheckStyle = 0x48000003;
constexpr uint32_t kRadioCheckStyle = 0x48000009;
constexpr uint32_t kSpinStyle = 0x4c000009;
constexpr uint32_t kButtonStyle = 0x4c020000;

struct InPageState {
    // Working copy of the shown input. The handling sheet works on it through a pointer, so it
    // must stay in place while that sheet is open.
    AlarmInConfig edit{};
    // Counts from 1, as the number box does; the engine and the pending table take current - 1.
    int current = 1;
    int ptz = 0;       // the chosen PTZ channel, 0 = "all"
    int firstPtz = 0;  // the first channel of the PTZ box, 0 = none
    // Edited records not yet written, keyed by index from 0. Emptied when the page opens and after
    // a full save.
    AlarmPendingTable<AlarmInConfig, ALARMIN_PENDING_MAX> pending;
};
// A single instance, so two alarm input pages cannot be open at once.
InPageState g_in;

int PresetCount(int c) { return EngineGetPtzPresetCount(c); }
int CruiseCount(int c) { return EngineGetPtzCruiseCount(c); }
int TrackCount(int c) { return EngineGetPtzTrackCount(c); }

// The three PTZ actions: check box, number box, engine count and arrays.
struct PtzActionRow {
    int check;
    int spin;
    int (*count)(int channel);
    // Pointers to the record's per-channel arrays, which let one loop serve all three actions.
    // Channel c uses element c - 1.
    uint8_t (AlarmInConfig::*enable)[PTZ_LINK_CHANNELS];
    uint8_t (AlarmInConfig::*number)[PTZ_LINK_CHANNELS];
};
// The order is fixed: CreateFields pairs these rows with its key arrays by index, and OnCommand
// passes 0, 1 and 2 to OnPtzCheck.
constexpr PtzActionRow kPtzActions[] = {
    {IDC_ALARMIN_PRESET, IDC_ALARMIN_PRESET_NO, PresetCount, &AlarmInConfig::presetEnable, &AlarmInConfig::presetNo},
    {IDC_ALARMIN_CRUISE, IDC_ALARMIN_CRUISE_NO, CruiseCount, &AlarmInConfig::cruiseEnable, &AlarmInConfig::cruiseNo},
    {IDC_ALARMIN_TRACK, IDC_ALARMIN_TRACK_NO, TrackCount, &AlarmInConfig::trackEnable, &AlarmInConfig::trackNo},
};

// Guards the index c - 1 into the PTZ arrays. Channel 0, which means "all" or none, fails the test
// as well.
bool IsPtzSlot(int c) { return c >= 1 && c <= PTZ_LINK_CHANNELS; }

void Enable(HWND page, int id, int on) { SendDlgItemMessage(page, id, MSG_ENABLE, on ? 1 : 0, 0); }
void Check(HWND page, int id, int on) { SendDlgItemMessage(page, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }
int Checked(HWND page, int id) { return SendDlgItemMessage(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
// Gives the value attached to the chosen item, not its position in the list: an input number, or a
// PTZ channel with 0 for "all".
int Value(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, CB_GETCURINDEX, 0, 0)); }

void ReadEngineRecord(int index, AlarmInConfig* record) {
    std::memset(record, 0, sizeof *record);  // the engine may write nothing
    EngineGetAlarmInConfig(index, record);
}

// ---- Creation ---------------------------------------------------------------

void AddContactTypes(HWND page) {
    for (const TypeTextRow& row : kAlarmContactTypes) {
        const CtrlInfo* cap = FindMainRecord(kSection, row.key);
        SendDlgItemMessage(page, IDC_ALARMIN_TYPE, CB_ADDSTRING, row.value,
                           reinterpret_cast<LPARAM>(cap && cap->caption ? cap->caption : ""));
    }
}

// shown is the number the user reads, channel the one stored with the item. With 16 analog
// channels, IP camera 1 is shown as 1 but is channel 17.
void AddPtzChannel(HWND page, const char* section, const char* key, int shown, int channel) {
    const CtrlInfo* cap = FindMainRecord(section, key);
    char text[64];
    FormatTextCut(text, sizeof text, "%s %d", cap && cap->caption ? cap->caption : "", shown);
    SendDlgItemMessage(page, IDC_ALARMIN_PTZ, CB_ADDSTRING, static_cast<WPARAM>(channel),
                       reinterpret_cast<LPARAM>(text));
    // Keeps the first channel added, so it matches the first item after "all".
    if (!g_in.firstPtz) g_in.firstPtz = channel;
}

// Only the channels the PTZ actions can be kept for (1..32) are offered.
void FillPtzChannels(HWND page) {
    // Goes in first and takes position 0, so CB_SETCURSEL with 1 below picks the first real
    // channel, the same one as firstPtz.
    AddAllItem(page, IDC_ALARMIN_PTZ);
    const DeviceAbility* ability = GetDeviceAbility();
    const int analog = ability->analogChanCount;
    // Analog channels are offered only when the engine reports no IP channels. The loop starts at
    // 1 even if firstChannel is 0.
    if (EngineHasIpChannels() == 0)
        for (int c = std::max<int>(ability->firstChannel, 1); c <= analog && IsPtzSlot(c); ++c)
            if (EngineIsAnalogChannelEnabled(c) != 0) AddPtzChannel(page, "manualrecord", "channo_static", c, c);
    const uint32_t mask = AlarmIpChannelMask();
    // Stops at the last slot the record has: with 16 analog channels and 32 slots, IP channel 16
    // is the last one offered.
    for (int k = 1; k <= ALARM_IP_CHANNELS && IsPtzSlot(analog + k); ++k)
        if ((mask & (1u << (k - 1))) && EngineIsIpChannelOnline(k) != 0)
            AddPtzChannel(page, "ptzset", "ipcamera", k, analog + k);
    SendDlgItemMessage(page, IDC_ALARMIN_PTZ, CB_SETCURSEL, 1, 0);
    g_in.ptz = g_in.firstPtz;
    if (!g_in.firstPtz) Enable(page, IDC_ALARMIN_PTZ, 0);
}

void CreateFields(HWND page) {
    const AlarmFieldPlace place = AlarmFieldPlacement(kSection, kAlarmInLabelKeys);
    CreateAlarmField(page, place, kSection, "alarmnum", "combobox", kListStyle, IDC_ALARMIN_NUMBER);
    AddAlarmNumberItems(page, IDC_ALARMIN_NUMBER, ALARM_INPUTS);
    SendDlgItemMessage(page, IDC_ALARMIN_NUMBER, CB_SETCURINDEX, g_in.current, 0);
    if (HWND name = CreateAlarmField(page, place, kSection, "alarmdevice", "sledit", kEditStyle, IDC_ALARMIN_NAME))
        SendMessage(name, EM_LIMITTEXT, ALARM_NAME_LEN - 2, 0);
    CreateAlarmField(page, place, kSection, "alarmtype", "combobox", kChoiceStyle, IDC_ALARMIN_TYPE);
    AddContactTypes(page);
    CreateAlarmCheck(page, kSection, "alarmhandle", kCheckStyle, IDC_ALARMIN_HANDLING);
    if (const CtrlInfo* r = FindMainRecord(kSection, "handle_type"))
        CreateWindowEx("button", r->caption ? r->caption : "", kButtonStyle, 0, IDC_ALARMIN_HANDLE,
                       r->x + r->w - GetGlobalDefine(1), r->y, GetGlobalDefine(0), r->h, page, 0);
    CreateAlarmField(page, place, kSection, "ptzchan", "combobox", kListStyle, IDC_ALARMIN_PTZ);
    FillPtzChannels(page);
    const char* checks[] = {"preset", "cruise", "track"};
    const char* spins[] = {"preset_combobox", "cruise_combobox", "track_combobox"};
    for (int i = 0; i < 3; ++i) {
        CreateAlarmCheck(page, kSection, checks[i], kRadioCheckStyle, kPtzActions[i].check);
        CreateAlarmField(page, place, kSection, spins[i], "combobox", kSpinStyle, kPtzActions[i].spin);
    }
    CreateAlarmField(page, place, kSection, "copy", "combobox", kListStyle, IDC_ALARMIN_COPY_TO);
    AddAllItem(page, IDC_ALARMIN_COPY_TO);
    AddAlarmNumberItems(page, IDC_ALARMIN_COPY_TO, ALARM_INPUTS);
    SendDlgItemMessage(page, IDC_ALARMIN_COPY_TO, CB_SETCURSEL, 0, 0);
}

void InitPage(HWND page) {
    g_in.pending.Clear();
    // firstPtz must be 0 before CreateFields, because AddPtzChannel sets it only while it is 0; a
    // value left from an earlier opening would otherwise stay.
    g_in.ptz = g_in.firstPtz = 0;
    std::memset(&g_in.edit, 0, sizeof g_in.edit);
    int mode = 0;
    int index = 0;
    GetAlarmEditItem(&mode, &index);
    // A remembered item of another mode, or a negative index, falls back to the first input.
    if (mode != 0 || index < 0) index = 0;
    g_in.current = index + 1;
    ReadEngineRecord(g_in.current - 1, &g_in.edit);
    CreateOutputLayoutButton(page, "commons", "ok", kIdOk, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateFields(page);
    // Follows CreateFields because it fills the controls made there and needs firstPtz to be
    // known.
    ShowAlarmIn(page, g_in.current);
    if (const CtrlInfo* copyRow = FindMainRecord(kSection, "copy"))
        CreateAlarmCopyButton(page, FindMainRecord("pictureset", "copy"), copyRow->y);
    UpdateCopyButton(page, IDC_ALARMIN_NUMBER, 1);
    CreateOutputLayoutButton(page, "commons", "apply", kIdApply, 0);
}

void Paint(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    for (const char* key : kAlarmInLabelKeys) DrawRecordCaption(hdc, kSection, key);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

// ---- Commands ---------------------------------------------------------------

void Touched(HWND page) {
    Enable(page, kIdApply, 1);
    UpdateCopyButton(page, IDC_ALARMIN_NUMBER, 1);
}

void OnInputChosen(HWND page) {
    const int v = Value(page, IDC_ALARMIN_NUMBER);
    // Flag 1 only files the edits as pending. If the name is refused, the number box is put back
    // to g_in.current so that it still matches the record on show.
    if (const int r = SaveAlarmInSettings(page, 1); r != 0) {
        ShowAlarmInError(page, r);
        SendDlgItemMessage(page, IDC_ALARMIN_NUMBER, CB_SETCURINDEX, g_in.current, 0);
        return;
    }
    // May change only after the save above, which files the edits under the old number.
    g_in.current = v;
    ShowAlarmIn(page, v);
    Enable(page, IDC_ALARMIN_NAME, 1);
    UpdateCopyButton(page, IDC_ALARMIN_NUMBER, 1);
}

void OnPtzChosen(HWND page) {
    // The boxes still show the old channel at this point, so they are stored under g_in.ptz before
    // it changes. Leaving "all" stores nothing here; its values are written when the whole page is
    // read.
    if (g_in.ptz != 0) StorePtzLinkage(page, g_in.ptz, &g_in.edit);
    const int v = Value(page, IDC_ALARMIN_PTZ);
    g_in.ptz = v;
    // Choosing "all" leaves the boxes as they are, and their state is what a later store writes to
    // the channels.
    if (v != 0) LoadPtzLinkage(page, v);
}

// Behaves as a radio group that may also be empty: ticking one action unticks the other two, and
// unticking it leaves none. Only the ticked action has its number box enabled.
void OnPtzCheck(HWND page, int row) {
    if (Checked(page, kPtzActions[row].check)) {
        for (int i = 0; i < 3; ++i) {
            if (i != row) Check(page, kPtzActions[i].check, 0);
            Enable(page, kPtzActions[i].spin, i == row);
        }
    } else {
        Enable(page, kPtzActions[row].spin, 0);
    }
    Touched(page);
}

void OnHandle(HWND page) {
    // The record and its source have to be set before the sheet opens, as it takes neither as an
    // argument. Its changes go straight into g_in.edit and are kept until the page is saved or
    // another record is loaded.
    SetAlarmInEditParam(&g_in.edit);
    SetLinkageSource(g_in.current, LINKAGE_SOURCE_ALARMIN);
    OpenAlarmHandleDialog(page);
    // Runs however the sheet was closed, since OpenAlarmHandleDialog returns 0 in every case.
    Enable(page, kIdApply, 1);
}

void OnCopy(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) == -1) return;
    const int t = Value(page, IDC_ALARMIN_COPY_TO);
    const int r = CopyAlarmInSettings(page, g_in.current, t);
    if (r == 0) {
        // The copy has only reached the pending table, so Apply must be available to write it.
        Enable(page, kIdApply, 1);
        Enable(page, IDC_COPY_BUTTON, 0);
    } else {
        ShowAlarmInError(page, r);
    }
}

int CheckPage(HWND page) { return CheckAlarmPage(page, SaveAlarmInSettings, ShowAlarmInError); }
int ApplyPage(HWND page) { return ApplyAlarmPage(page, SaveAlarmInSettings, ShowAlarmInError); }

void OnCommand(HWND page, int id, int code) {
    switch (id) {
    case IDC_ALARMIN_NUMBER:
        if (code == CBN_SELCHANGE) OnInputChosen(page);
        return;
    case IDC_ALARMIN_NAME:
        if (code == EN_CHANGE) Touched(page);
        return;
    case IDC_ALARMIN_TYPE:
    case IDC_ALARMIN_PRESET_NO:
    case IDC_ALARMIN_CRUISE_NO:
    case IDC_ALARMIN_TRACK_NO:
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) Touched(page);
        return;
    case IDC_ALARMIN_HANDLING:
        // The handling sheet can be opened only while handling is ticked.
        Enable(page, IDC_ALARMIN_HANDLE, Checked(page, IDC_ALARMIN_HANDLING));
        Touched(page);
        return;
    case IDC_ALARMIN_PTZ:
        if (code == CBN_SELCHANGE) OnPtzChosen(page);
        return;
    case IDC_ALARMIN_PRESET: OnPtzCheck(page, 0); return;
    case IDC_ALARMIN_CRUISE: OnPtzCheck(page, 1); return;
    case IDC_ALARMIN_TRACK: OnPtzCheck(page, 2); return;
    case IDC_ALARMIN_COPY_TO:
        if (code == CBN_SELCHANGE) UpdateCopyButton(page, IDC_ALARMIN_NUMBER, 1);
        return;
    case IDC_ALARMIN_HANDLE: OnHandle(page); return;
    case IDC_COPY_BUTTON: OnCopy(page); return;
    case kIdOk:
        // A refused name makes the apply fail, and the page then stays open for it to be
        // corrected.
        if (ApplyPage(page) == 0) CloseRecordSheet(page);
        return;
    case kIdApply: ApplyPage(page); return;
    // Nothing needs undoing: edits not yet applied live only in g_in, which InitPage resets at the
    // next opening.
    case IDCANCEL: CloseRecordSheet(page); return;
    default: return;
    }
}

constexpr RecordPageOps kOps = {InitPage, Paint, OnCommand, nullptr, {CheckPage, ApplyPage}};

// Writes one record and notes what the change asks for.
void WriteInput(int index, const AlarmInConfig& record, int* reboot, int* ipcHint) {
    AlarmInConfig old;
    // Must come before the write, or the comparisons below would find no change.
    ReadEngineRecord(index, &old);
    EngineSetAlarmInConfig(GetCurLoginId(), index, &record);
    // A changed contact type asks for the camera hint on an IP channel's input and for a reboot on
    // a local one. The flags are set but never cleared here, so one pair can gather the results of
    // several writes.
    if (record.type != old.type) (AlarmIpChannel(index + 1) ? *ipcHint : *reboot) = 1;
    // Compares byte by byte, so any difference in the schedule asks for a reboot.
    if (std::memcmp(&record.schedule, &old.schedule, sizeof old.schedule) != 0) *reboot = 1;
}

}  // namespace

LRESULT AlarmInPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}

void ShowAlarmIn(HWND page, int number) {
    // While "all" is chosen the boxes show the first channel's linkage, as there is no slot for
    // "all".
    const int channel = g_in.ptz ? g_in.ptz : g_in.firstPtz;
    // A pending record comes first, because the engine does not have those edits yet.
    if (const auto* e = g_in.pending.Find(number - 1))
        g_in.edit = e->record;
    else
        ReadEngineRecord(number - 1, &g_in.edit);
    char name[ALARM_NAME_LEN];
    CopyFieldText(name, sizeof name, g_in.edit.name, sizeof g_in.edit.name);
    SetDlgItemText(page, IDC_ALARMIN_NAME, name);
    Enable(page, IDC_ALARMIN_TYPE, 1);
    SendDlgItemMessage(page, IDC_ALARMIN_TYPE, CB_SETCURINDEX, g_in.edit.type, 0);
    Check(page, IDC_ALARMIN_HANDLING, g_in.edit.handling != 0);
    Enable(page, IDC_ALARMIN_HANDLE, g_in.edit.handling != 0);
    // Reads g_in.edit, so it must follow the loading above.
    LoadPtzLinkage(page, channel);
}

void LoadPtzLinkage(HWND page, int channel) {
    if (!g_in.firstPtz) Enable(page, IDC_ALARMIN_PTZ, 0);
    // Also covers 0, which arrives when the PTZ box holds no channel.
    if (!IsPtzSlot(channel)) return;
    // Goes before the loop, which then overrides the ticks of actions the channel does not offer.
    ShowPtzLinkChecks(page, &g_in.edit, channel);
    for (const PtzActionRow& a : kPtzActions) {
        const int n = a.count(channel);
        if (n < 1) {
            Check(page, a.check, 0);
            Enable(page, a.check, 0);
            Enable(page, a.spin, 0);
            continue;
        }
        Enable(page, a.check, 1);
        // The upper limit is the channel's own count, cut to the cap that StorePtzLinkage applies
        // before it narrows the number to a byte.
        SendDlgItemMessage(page, a.spin, CB_SETSPINRANGE, 1, std::min(n, ALARM_PTZ_NUMBER_MAX));
        SendDlgItemMessage(page, a.spin, CB_SETSPINVALUE, (g_in.edit.*a.number)[channel - 1], 0);
    }
}

void ShowPtzLinkChecks(HWND page, const AlarmInConfig* record, int channel) {
    if (!record || !IsPtzSlot(channel)) return;
    for (int i = 0; i < 3; ++i) {
        const PtzActionRow& a = kPtzActions[i];
        // If several actions are enabled in the record, the last row wins the tick: with preset
        // and track both set, the first pass ticks preset and the third leaves only track ticked.
        if ((record->*a.enable)[channel - 1]) {
            for (int j = 0; j < 3; ++j) Check(page, kPtzActions[j].check, j == i);
            Enable(page, a.spin, 1);
        } else {
            Check(page, a.check, 0);
            Enable(page, a.spin, 0);
        }
    }
}

void StorePtzLinkage(HWND page, int channel, AlarmInConfig* record) {
    if (!record) return;
    uint8_t on[3];
    uint8_t number[3];
    // The controls are read once, ahead of any writing, so "all" gives each channel it reaches the
    // same values.
    for (int i = 0; i < 3; ++i) {
        on[i] = Checked(page, kPtzActions[i].check) ? 1 : 0;
        const LRESULT v = SendDlgItemMessage(page, kPtzActions[i].spin, CB_GETSPINVALUE, 0, 0);
        number[i] = static_cast<uint8_t>(std::clamp<LRESULT>(v, 0, ALARM_PTZ_NUMBER_MAX));
    }
    auto write = [&](int c) {
        // Drops channels without a slot, which lets the loops below run past PTZ_LINK_CHANNELS.
        if (!IsPtzSlot(c)) return;
        for (int i = 0; i < 3; ++i) {
            (record->*kPtzActions[i].enable)[c - 1] = on[i];
            (record->*kPtzActions[i].number)[c - 1] = number[i];
        }
    };
    if (channel != 0) {
        write(channel);
        return;
    }
    const int analog = GetDeviceAbility()->analogChanCount;
    // "All" reaches the enabled analog channels and the IP channels that are both in the mask and
    // online; the other slots keep their values. With 16 analog channels, IP channel 2 is channel
    // 18 and uses element 17.
    for (int c = 1; c <= analog; ++c)
        if (EngineIsAnalogChannelEnabled(c) != 0) write(c);
    const uint32_t mask = AlarmIpChannelMask();
    for (int k = 1; k <= ALARM_IP_CHANNELS; ++k)
        if ((mask & (1u << (k - 1))) && EngineIsIpChannelOnline(k) != 0) write(analog + k);
}

int ReadAlarmInControls(HWND page, AlarmInConfig* record) {
    if (!record) return 0;
    // Comes first so that a refused name returns before the type, handling or PTZ slots of the
    // record are touched.
    if (const int r = ReadAlarmName(page, IDC_ALARMIN_NAME, record->name); r != 0) return r;
    // Stored by list position: the second item gives 1, and anything else, including no selection,
    // gives 0.
    record->type = static_cast<uint8_t>(SendDlgItemMessage(page, IDC_ALARMIN_TYPE, CB_GETCURSEL, 0, 0) == 1);
    record->handling = Checked(page, IDC_ALARMIN_HANDLING) ? 1 : 0;
    // With g_in.ptz at 0 this writes the boxes to all the channels that "all" reaches.
    StorePtzLinkage(page, g_in.ptz, record);
    return 0;
}

int CopyAlarmInSettings(HWND page, int current, int target) {
    // Shows a hint but returns 0, so the caller treats it like a finished copy.
    if (target == current) {
        ShowHint(page, kSection, "samealarmno");
        return 0;
    }
    // The source is what the controls show now, so edits that were not applied are copied as well.
    if (const int r = ReadAlarmInControls(page, &g_in.edit); r != 0) return r;
    if (target != 0) {
        g_in.pending.CopyKeepingName(target - 1, g_in.edit, EngineGetAlarmInConfig);
        return 0;
    }
    // Target 0 means all inputs. The current one is not singled out here; a full save writes it
    // from g_in.edit and skips its pending entry.
    for (const int number : ListAlarmNumbers(ALARM_INPUTS)) g_in.pending.CopyKeepingName(number - 1, g_in.edit, EngineGetAlarmInConfig);
    return 0;
}

int SaveAlarmInSettings(HWND page, int flag) {
    if (const int r = ReadAlarmInControls(page, &g_in.edit); r != 0) return r;
    const int index = g_in.current - 1;
    // Flag 1 stops here: the record is filed as pending and the engine stays untouched.
    if (flag == 1) {
        g_in.pending.Keep(index, g_in.edit);
        return 0;
    }
    int reboot = 0;
    int ipcHint = 0;
    // The shown input is written from g_in.edit, which was just read from the controls; a pending
    // entry for the same index could be older, so the loop passes over it.
    WriteInput(index, g_in.edit, &reboot, &ipcHint);
    for (const auto& e : g_in.pending.entries) {
        // Relies on the entries in use standing together at the front of the table.
        if (!e.inUse) break;
        if (e.index != index) WriteInput(e.index, e.record, &reboot, &ipcHint);
    }
    // One call after all the writes covers the shown and the pending records together.
    EngineSaveParams();
    EngineApplyAlarmInConfig(index, &g_in.edit);
    // Only after the writes, which read from this table. g_in.edit stays, so the page can go on
    // showing the current input.
    g_in.pending.Clear();
    // The prompts come after the parameters have been saved, so a reboot accepted here does not
    // come ahead of that.
    if (ipcHint) ShowIpcRebootHint(page);
    if (reboot) AskDisplayReboot(page);
    return 0;
}

void ShowAlarmInError(HWND page, int code) {
    // Codes other than a refused name are passed over without a message.
    if (code != ALARM_NAME_REFUSED) return;
    ShowNameHint(page, kSection, "alarmdevice");
    if (HWND name = GetDlgItem(page, IDC_ALARMIN_NAME); name && name != HWND_INVALID) SetFocusChild(name);
}
