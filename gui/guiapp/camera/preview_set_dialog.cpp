// The live-view output settings (see preview_set_dialog.h).
#include "preview_set_dialog.h"

#include <algorithm>
#include <array>
#include <span>

#include "busy_cursor.h"
#include "channel_seq_dialog.h"
#include "control.h"
#include "gdi.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_restart.h"
#include "live_sequence.h"
#include "output_state.h"
#include "screen_dialog.h"
#include "user_rights.h"
#include "window.h"

// Edits the live-view settings of one output at a time on edit copies of its two records, while
// changes to other outputs wait in pending slots. Choosing another output parks the current
// controls in a slot and loads the new output from its slot or, if that is clean, from the engine.
// Apply and OK check the user right, store the current output and every dirty slot, then save,
// adjust the sequences and restart outputs 1 to 3. The IP channel counts prefer pending edits to
// stored records, so the slots have to be emptied when the dialog closes.
constexpr char kSection[] = "previewset";

namespace {

constexpr int kOutputs = 4;  // ids 0 (auxiliary) .. 3
constexpr uint32_t kBoxStyle = 0x4800000B;
// Differs from kBoxStyle only in bit 0x04000000. Controls made this way stay disabled until
// FillControls sends them MSG_ENABLE, which it does for outputs other than 0.
constexpr uint32_t kBoxStyleDisabled = 0x4C00000B;
constexpr uint32_t kCheckStyleDisabled = 0x4C000003;

// One slot for each output, indexed by output id; its records mean something only while dirty is
// set.
struct PreviewPending {
    PreviewConfig preview;
    EventOutputConfig event;
    int dirty;
};

struct PreviewSetState {
    PreviewConfig edit{};
    EventOutputConfig event{};
    int output = 0;  // the output the edit copies belong to
    std::array<PreviewPending, kOutputs> pending{};
};
PreviewSetState g_previewSet;

// The value is what the list messages work with, not the position: without an auxiliary output the
// first entry of the output list has value 1.
struct Choice {
    const char* key;
    int value;
};
// Output 0 is left out because FillOutputs adds it only when the engine reports an auxiliary
// output.
constexpr Choice kOutputChoices[] = {
    {"output_mainout", 1}, {"output_viceout", 2}, {"output_vga", 3}};
// The order matters: FillLayoutModeList offers the first n entries, so larger layouts must stay at
// the end.
constexpr Choice kLayoutChoices[] = {{"mode_screen1", 1}, {"mode_screen4", 2}, {"mode_screen6", 3},
                                     {"mode_screen8", 4}, {"mode_screen9", 5}, {"mode_screen16", 6}};
// The values are the codes kept in the record, not the times in the key names: dwelltime_20 is
// stored as 3. A new entry also needs the upper limit 6 in ReadControls raised.
constexpr Choice kDwellChoices[] = {{"dwelltime_no", 0}, {"dwelltime_5", 1},   {"dwelltime_10", 2},
                                    {"dwelltime_20", 3}, {"dwelltime_60", 4},  {"dwelltime_120", 5},
                                    {"dwelltime_300", 6}};
constexpr Choice kSwitchChoices[] = {{"switchtime_1", 1}, {"switchtime_2", 2}, {"switchtime_3", 3},
                                     {"switchtime_4", 4}, {"switchtime_5", 5}, {"switchtime_6", 6},
                                     {"switchtime_7", 7}, {"switchtime_8", 8}, {"switchtime_9", 9},
                                     {"switchtime_10", 10}};

// The labels in row order; the controls of rows 0..6 stand right of them.
constexpr const char* kLabelKeys[] = {"outchannel", "previewmode", "turntime", "channelseq",
                                      "audiopreview", "alarmout", "delay"};

// A control that could not be made may be null or HWND_INVALID; the helpers below then do nothing
// or return a neutral value.
bool Exists(HWND h) { return h && h != HWND_INVALID; }
bool ValidOutput(int output) { return output >= 0 && output < kOutputs; }

void AddChoice(HWND box, const char* key, int value) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    // An entry without a caption is left out of the list, so its value cannot be chosen there.
    if (!r || !r->caption) return;
    SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(r->caption));
}

void FillChoices(HWND dialog, int id, std::span<const Choice> choices) {
    HWND box = GetDlgItem(dialog, id);
    if (!Exists(box)) return;
    for (const Choice& c : choices) AddChoice(box, c.key, c.value);
}

void FillOutputs(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    if (!Exists(box)) return;
    if (EngineGetAuxOutputCount() != 0) AddChoice(box, "output_auxoutput", 0);
    for (const Choice& c : kOutputChoices) AddChoice(box, c.key, c.value);
}

// Gives -1 for a missing box, a value that the range checks in ReadControls and SwitchOutput
// reject.
int Selected(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    return Exists(box) ? static_cast<int>(SendMessage(box, CB_GETCURINDEX, 0, 0)) : -1;
}

void Select(HWND dialog, int id, int value) {
    HWND box = GetDlgItem(dialog, id);
    if (Exists(box)) SendMessage(box, CB_SETCURINDEX, static_cast<WPARAM>(value), 0);
}

int Checked(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    return Exists(box) && SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void EnableApply(HWND dialog, int on) {
    HWND apply = GetDlgItem(dialog, IDC_PREVIEW_APPLY);
    if (Exists(apply)) EnableWindow(apply, on);
}

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

// The controls right of their labels: combo boxes and the check box.
HWND CreateRowControl(HWND dialog, const char* key, const char* cls, uint32_t style, int id, const char* caption,
                      int widthIndex) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    if (!r) return HWND_INVALID;
    // The control begins where its label ends: a record at x 40 with width 120 puts it at x 160.
    // Only the width comes from the global defines.
    return CreateWindowEx(cls, caption, style, 0, id, r->x + r->w, r->y, GetGlobalDefine(widthIndex), r->h, dialog, 0);
}

void CreateControls(HWND dialog) {
    CreateRowControl(dialog, "outchannel", "combobox", kBoxStyleDisabled, IDC_PREVIEW_OUTPUT, "", 0);
    CreateRowControl(dialog, "previewmode", "combobox", kBoxStyle, IDC_PREVIEW_MODE, "", 0);
    CreateRowControl(dialog, "turntime", "combobox", kBoxStyle, IDC_PREVIEW_DWELL, "", 0);
    // The button's text is borrowed from another section; without that record the button is made
    // with an empty caption.
    const CtrlInfo* set = FindOutputRecord("pictureset", "set");
    CreateRowControl(dialog, "channelseq", "button", LAYOUT_BUTTON_STYLE, IDC_PREVIEW_SEQUENCE,
                     set && set->caption ? set->caption : "", 0);
    CreateRowControl(dialog, "audiopreview", "button", kCheckStyleDisabled, IDC_PREVIEW_AUDIO, "", 1);
    CreateRowControl(dialog, "alarmout", "combobox", kBoxStyleDisabled, IDC_PREVIEW_ALARMOUT, "", 0);
    CreateRowControl(dialog, "delay", "combobox", kBoxStyle, IDC_PREVIEW_SWITCH, "", 0);
    CreateLayoutButton(dialog, "commons", "apply", IDC_PREVIEW_APPLY, 0);
    CreateLayoutButton(dialog, "commons", "ok", IDOK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
}

void FillControls(HWND dialog) {
    FillOutputs(dialog, IDC_PREVIEW_OUTPUT);
    FillChoices(dialog, IDC_PREVIEW_DWELL, kDwellChoices);
    FillOutputs(dialog, IDC_PREVIEW_ALARMOUT);
    FillChoices(dialog, IDC_PREVIEW_SWITCH, kSwitchChoices);
    FillLayoutModeList(dialog, IDC_PREVIEW_MODE);
    Select(dialog, IDC_PREVIEW_OUTPUT, g_previewSet.output);
    Select(dialog, IDC_PREVIEW_ALARMOUT, g_previewSet.event.alarmOut);
    // For the auxiliary output these three controls stay disabled, so the dialog cannot leave
    // output 0 through its list.
    if (g_previewSet.output != 0) {
        for (int id : {IDC_PREVIEW_OUTPUT, IDC_PREVIEW_AUDIO, IDC_PREVIEW_ALARMOUT}) {
            HWND h = GetDlgItem(dialog, id);
            if (Exists(h)) SendMessage(h, MSG_ENABLE, 1, 0);
        }
    }
    // Comes last because the lists must hold their entries before values are selected in them. The
    // slots are empty at this point, so the records are read from the engine.
    LoadPreviewSetOutput(dialog, g_previewSet.output);
}

void InitDialog(HWND dialog) {
    // Drops the edit copies and slots of an earlier run before anything is loaded.
    g_previewSet = PreviewSetState{};
    const int output = GetCurDispDev();
    // A current output outside 0..3 falls back to output 1, since the value is used as an index
    // into the pending slots.
    g_previewSet.output = ValidOutput(output) ? output : 1;
    EngineGetPreviewConfig(g_previewSet.output, &g_previewSet.edit);
    // Must precede FillControls, which selects the alarm output from this copy.
    EngineGetEventOutputConfig(g_previewSet.output, &g_previewSet.event);
    CreateControls(dialog);
    FillControls(dialog);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (Exists(cancel)) SetFocusChild(cancel);
}

// The controls into the edit copies.
void ReadControls(HWND dialog) {
    PreviewConfig& e = g_previewSet.edit;
    // A selection out of range, such as -1 from a missing box, keeps the value already in the edit
    // copy. The other lists below follow the same rule.
    if (const int mode = Selected(dialog, IDC_PREVIEW_MODE); mode >= 1 && mode <= PREVIEW_LAYOUT_16)
        e.layout = static_cast<uint8_t>(mode);
    if (const int dwell = Selected(dialog, IDC_PREVIEW_DWELL); dwell >= 0 && dwell <= 6)
        e.dwellTime = static_cast<uint16_t>(dwell);
    e.audio = static_cast<uint8_t>(Checked(dialog, IDC_PREVIEW_AUDIO));
    if (const int out = Selected(dialog, IDC_PREVIEW_ALARMOUT); ValidOutput(out))
        g_previewSet.event.alarmOut = static_cast<uint16_t>(out);
    if (const int delay = Selected(dialog, IDC_PREVIEW_SWITCH); delay >= 1 && delay <= 10)
        g_previewSet.event.delay = static_cast<uint16_t>(delay);
}

// Stores one output's records; the first refusal, else 0.
int StoreOutput(int output, PreviewConfig& preview, const EventOutputConfig& event) {
    // Takes the record by a pointer through which it can be changed, so it runs before the engine
    // write and preview is not const.
    SaveLayoutForIpHide(output, &preview);
    const int stored = EngineSetPreviewConfig(GetCurLoginId(), output, &preview);
    // Written even when the preview record was refused; if both are refused, the preview record's
    // error is returned.
    const int events = EngineSetEventOutputConfig(GetCurLoginId(), output, &event);
    return stored != 0 ? stored : events;
}

// Switches an output's sequence with its dwell time crossing zero; a
// sequence held (state 2 and up) stays as it is.
void FollowDwellChange(int output, int oldDwell, int newDwell) {
    // Dwell 3 to 0 is a stop and 0 to 2 a start; 2 to 4 is neither and leaves the menu text and
    // sequence state alone.
    const bool stopped = oldDwell != 0 && newDwell == 0;
    const bool started = oldDwell == 0 && newDwell != 0;
    if (!stopped && !started) return;
    if (output == GetMainDispDev()) SetSequenceMenuText(stopped ? 1 : 0);
    if (GetSequenceStateEx(output) < 2) SetSequenceStateEx(stopped ? 0 : 1, output);
}

void RestartOutput(int output) {
    if (output == GetCurDispDev()) ResetCurFullScreenChannel();
    const int first = GetFirstLayoutChannel(output);
    const bool live = GetScreenModeEx(output) == SCREEN_MODE_LIVE;
    if (first == LIVE_ROW_EMPTY && live) EngineStopPreview(output);
    PreviewConfig stored{};
    // Reads the record back, so the layout follows what the engine holds now rather than the edit
    // copy.
    EngineGetPreviewConfig(output, &stored);
    const int id = LayoutCodeToId(stored.layout);
    // The tile count is derived in two steps, from the stored layout code to the layout id and
    // from that to the number of tiles. An output that is not in live mode gets its new layout
    // below without a preview being started.
    if (first != LIVE_ROW_EMPTY && live) EngineStartPreview(output, LayoutIdToTileCount(id), first);
    SetPreviewLayoutEx(output, id);
    // With main output 1 the selection is set on outputs 1 and 2; with main output 3 it is set on
    // 1 and 3.
    const bool select = output == 1 || (output == 3 && output == GetMainDispDev()) ||
                        (output == 2 && GetMainDispDev() == 1);
    if (select) SetSelectedTileChannel(output, first);
}

int StoreAll() {
    const int target = g_previewSet.output;
    int result = StoreOutput(target, g_previewSet.edit, g_previewSet.event);
    for (int k = 0; k < kOutputs; ++k) {
        PreviewPending& p = g_previewSet.pending[k];
        // The output being edited was stored from the edit copies above; its slot may hold an
        // older stash from before the user came back to it, which must not overwrite them.
        if (k == target || !p.dirty) continue;
        const int r = StoreOutput(k, p.preview, p.event);
        // A refusal does not stop the loop: the remaining outputs are still stored, and the first
        // error is the one reported.
        if (result == 0) result = r;
    }
    return result;
}

}  // namespace

// Points into the dialog's own state. The address stays the same, but the content is replaced when
// another output is loaded.
PreviewConfig* GetPreviewSetEditCopy() { return &g_previewSet.edit; }
int GetPreviewSetOutput() { return g_previewSet.output; }

int ApplyPreviewSet(HWND dialog, int stash) {
    if (!IsWindow(dialog)) return -1;
    std::array<PreviewConfig, kOutputs> old{};
    // Has to be read before StoreAll overwrites the records, because FollowDwellChange needs the
    // dwell times from before.
    for (int k = 1; k < kOutputs; ++k) EngineGetPreviewConfig(k, &old[k]);
    ReadControls(dialog);
    if (stash) {
        // Marked dirty without comparing, so an output that was merely visited is stored again
        // with the others.
        g_previewSet.pending[g_previewSet.output] = {g_previewSet.edit, g_previewSet.event, 1};
        return 0;
    }
    const int result = StoreAll();
    if (result != 0) return result;  // the pending edits stay for another try
    EngineSaveParams();
    for (PreviewPending& p : g_previewSet.pending) p = PreviewPending{};
    for (int k = 1; k < kOutputs; ++k) {
        PreviewConfig now{};
        // Compares with what the engine kept, not with what was asked for.
        EngineGetPreviewConfig(k, &now);
        FollowDwellChange(k, old[k].dwellTime, now.dwellTime);
        // A running sequence takes its new dwell time from now on.
        SyncLiveSequence(k);
    }
    for (int k = 3; k >= 1; --k) RestartOutput(k);
    ApplyStoredLayout(GetMainDispDev());
    // The second output is VGA, or CVBS when VGA is already the main one.
    ApplyStoredLayout(GetMainDispDev() == DISP_DEV_VGA ? DISP_DEV_CVBS : DISP_DEV_VGA);
    return 0;
}

void LoadPreviewSetOutput(HWND dialog, int output) {
    if (!IsWindow(dialog) || !ValidOutput(output)) return;
    const PreviewPending& p = g_previewSet.pending[output];
    // Unsaved edits win over the stored record, so switching back to an output shows what the user
    // had entered.
    if (p.dirty) {
        g_previewSet.edit = p.preview;
        g_previewSet.event = p.event;
    } else {
        // Cleared first because the engine results are not checked: if a read writes nothing, the
        // copies hold defaults instead of the previous output's values.
        g_previewSet.edit = PreviewConfig{};
        g_previewSet.event = EventOutputConfig{};
        EngineGetPreviewConfig(output, &g_previewSet.edit);
        EngineGetEventOutputConfig(output, &g_previewSet.event);
    }
    g_previewSet.output = output;
    // The auxiliary output shows layout 1 whatever its record holds, and the next ReadControls
    // takes that 1 into the edit copy.
    Select(dialog, IDC_PREVIEW_MODE, output == 0 ? 1 : g_previewSet.edit.layout);
    Select(dialog, IDC_PREVIEW_DWELL, g_previewSet.edit.dwellTime);
    if (output != 0) {
        HWND audio = GetDlgItem(dialog, IDC_PREVIEW_AUDIO);
        if (Exists(audio)) SendMessage(audio, BM_SETCHECK, g_previewSet.edit.audio ? BST_CHECKED : 0, 0);
    }
    Select(dialog, IDC_PREVIEW_ALARMOUT, g_previewSet.event.alarmOut);
    Select(dialog, IDC_PREVIEW_SWITCH, g_previewSet.event.delay);
}

void FillLayoutModeList(HWND dialog, int id) {
    if (!IsWindow(dialog)) return;
    HWND box = GetDlgItem(dialog, id);
    if (!Exists(box)) return;
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    // Counts the fixed maximum of analog channels, not the number the device reports, plus at most
    // 32 IP channels.
    const int total = std::clamp(EngineGetIpChannelCount(), 0, 32) + MAX_ANALOG_CHANNELS;
    // A total of 4 offers two layouts, 6 offers three, 7 to 9 offer five, and 10 or more offer all
    // six.
    const int n = total <= 4 ? 2 : total <= 6 ? 3 : total <= 9 ? 5 : 6;
    for (int i = 0; i < n; ++i) AddChoice(box, kLayoutChoices[i].key, kLayoutChoices[i].value);
}

int CountIpChansInSlots(int from, int to, int row, const PreviewConfig& record) {
    if (from > PREVIEW_ROW_TILES) return -1;
    if (row < 0 || row >= PREVIEW_ROW_COUNT) return 0;
    const int analog = AnalogCount();
    int count = 0;
    // The range is cut to the row: a start below 0 counts from 0, and a start of 32 passes the
    // check above but finds no slots and gives 0.
    for (int s = std::max(from, 0); s < std::min(to, static_cast<int>(PREVIEW_ROW_TILES)); ++s) {
        const int v = record.rows[row][s];
        // Tiles number analog channels first, from 0: with 16 analog channels, 15 is analog and 16
        // is the first IP channel. The empty mark has to be excluded separately, as it may also
        // lie above the analog range.
        if (v >= analog && v != PREVIEW_TILE_EMPTY) ++count;
    }
    return count;
}

int MaxIpChansPerPage(int row, const PreviewConfig& record) {
    // Row 3 is paged by 6 tiles and row 5 by 9; any other row is paged by 16.
    const int page = row == 3 ? 6 : row == 5 ? 9 : 16;
    int most = 0;
    // With 6 tiles the pages start at 0, 6, 12 and so on up to 30; the last one covers only slots
    // 30 and 31, because the count stops at the end of the row.
    for (int from = 0; from < PREVIEW_ROW_TILES; from += page)
        most = std::max(most, CountIpChansInSlots(from, from + page, row, record));
    return most;
}

int MaxIpChansShown(const PreviewConfig& record) {
    // Takes the largest of the three layouts, not their sum.
    return std::max({MaxIpChansPerPage(3, record), MaxIpChansPerPage(5, record), MaxIpChansPerPage(6, record)});
}

int CountIpChansOtherOutputs(int output) {
    int sum = 0;
    // Output 0 is not counted, so for output 1 this adds 2 and 3, and for output 0 it adds all
    // three. The caller has to add the count of the output it asks about.
    for (int k = 1; k < kOutputs; ++k) {
        if (k == output) continue;
        const PreviewPending& p = g_previewSet.pending[k];
        PreviewConfig record{};
        if (p.dirty)
            record = p.preview;
        else
            EngineGetPreviewConfig(k, &record);
        sum += MaxIpChansShown(record);
    }
    return sum;
}

namespace {

void Store(HWND dialog, int close) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return;
    if (ApplyPreviewSet(dialog, 0) != 0) {
        ShowSetParamErrorHint(dialog);
        // Keeps Apply usable after a refusal, so the user can try again with the edits still in
        // place.
        EnableApply(dialog, 1);
        return;
    }
    if (close)
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    else
        EnableApply(dialog, 0);
}

// Another output chosen: the edits of the one being edited wait in its
// pending slot, and the chosen one's settings come up.
void SwitchOutput(HWND dialog) {
    const int chosen = Selected(dialog, IDC_PREVIEW_OUTPUT);
    if (!ValidOutput(chosen) || chosen == g_previewSet.output) return;
    // Must run before the load, which overwrites both edit copies and the current output number.
    ApplyPreviewSet(dialog, 1);
    LoadPreviewSetOutput(dialog, chosen);
}

void OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDOK: Store(dialog, 1); break;
    case IDC_PREVIEW_APPLY: Store(dialog, 0); break;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
    case IDC_PREVIEW_SEQUENCE:
        OpenChannelSeqDialog(dialog);
        // The sequence dialog works directly on the edit copy, so Apply is enabled without finding
        // out whether a tile was changed.
        EnableApply(dialog, 1);
        break;
    case IDC_PREVIEW_OUTPUT:
        if (code == CBN_SELCHANGE) SwitchOutput(dialog);
        break;
    case IDC_PREVIEW_DWELL:
    case IDC_PREVIEW_ALARMOUT:
    case IDC_PREVIEW_SWITCH:
        if (code == CBN_SELCHANGE) EnableApply(dialog, 1);
        break;
    case IDC_PREVIEW_AUDIO: EnableApply(dialog, 1); break;
    default: break;
    }
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (const char* key : kLabelKeys) DrawRecordCaption(hdc, kSection, key);
    FillBottomBand(dialog, hdc, OutputRecordHeight("diskmanager", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

LRESULT PreviewSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    // The low 16 bits of wParam carry the control id, the high bits the notification code.
    case MSG_COMMAND: OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); return 0;
    case MSG_CLOSE:
        // Edits left unapplied must not count against the IP preview
        // capacity once the dialog is gone.
        for (PreviewPending& p : g_previewSet.pending) p = PreviewPending{};
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenPreviewSetDialog(HWND owner) {
    const MenuInfo& menu = SystemInfo;
    return RunMenuScreen(owner, PreviewSetDlgProc, kSection, menu, SCREEN_EXSTYLE_FRAMED);
}
