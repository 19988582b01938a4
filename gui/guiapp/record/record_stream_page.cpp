// The record stream page (see record_stream_page.h).
#include "record_stream_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>

#include "control.h"
#include "copy_button.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "live_restart.h"
#include "hints.h"
#include "ipc_compress_ability.h"
#include "layout_buttons.h"
#include "record_page.h"
#include "model_checks.h"
#include "record_channel_list.h"
#include "record_options_dialog.h"
#include "record_schedule_page.h"
#include "record_stream_tables.h"
#include "screen_dialog.h"
#include "picture_set_state.h"
#include "shared_screen_state.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Edits one channel's three compression records and its record options in the edit copy g_stream,
// with lists taken from fixed tables or, for an IP camera, from its ability blocks. Only one kind
// is on screen at a time, so ReadStreamControls must bring the controls into the copy before the
// kind or the channel changes. Leaving a channel or copying to others only stages records in
// memory; Apply and OK write the shown channel and the pending ones through WriteAll. Loading has
// a fixed order: ability blocks, records, enabling, then the values of the shown kind.
constexpr char kSection[] = "recordset";

namespace {

constexpr uint32_t kComboStyle = 0x4800000b;
constexpr uint32_t kChannelComboStyle = 0x4800004b;
constexpr uint32_t kEditStyle = 0x48000200;
constexpr uint32_t kButtonStyle = 0x48020000;

// One channel's unwritten set, kept at index channel - 1. Only pending makes an entry count, so
// zeroing the table empties it.
struct StagedChannel {
    CompressConfig records[STREAM_KIND_COUNT];
    RecordSchedule options;
    int pending;
};

// What the bitrate list and the typed field held at the last switch between them, so that going
// back and forth loses neither. Until valid is set, the side not yet used gets a derived or
// default value.
struct BitrateMemory {
    int listValue;
    int kbps;
    int valid;
};

// State of the single page. InitPage resets it, which also drops staged channels and remembered
// bitrates of an earlier opening.
struct StreamPageState {
    int channel = 1;
    int kind = STREAM_KIND_NORMAL;
    // 1 while the typed field stands in for the bitrate list. ReadBitrateControl goes by this flag
    // and not by the windows, so change it through ShowBitrateMode, which keeps flag and
    // visibility in step.
    int custom = 0;
    int customAllowed = 1;
    int audioOffered = 1;
    // The record of the current kind can lag behind the controls until ReadStreamControls runs;
    // the other two kinds are current here.
    CompressConfig records[STREAM_KIND_COUNT]{};
    RecordSchedule options{};
    StagedChannel staged[STREAM_STAGED_CHANNELS]{};
    BitrateMemory memory[STREAM_KIND_COUNT][STREAM_STAGED_CHANNELS]{};
    IpcAbilityBlocks blocks{};
};

StreamPageState g_stream;

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }
bool IsIp(int channel) { return IsAnalogChan(channel) == 0; }
int IpNumber(int channel) { return channel - AnalogCount(); }

// A kind outside the three falls back to the normal stream, so the result can index the record and
// memory arrays.
int KindIndex(int kind) { return kind >= 0 && kind < STREAM_KIND_COUNT ? kind : STREAM_KIND_NORMAL; }

// ---- Engine records --------------------------------------------------------

int GetCompress(int kind, int channel, CompressConfig* config) {
    *config = CompressConfig{};
    switch (kind) {
    case STREAM_KIND_EVENT: return EngineGetEventCompress(channel, config);
    case STREAM_KIND_SUB: return EngineGetSubStreamCompress(channel, config);
    default: return EngineGetRecordCompress(channel, config);
    }
}

int SetCompress(int kind, int channel, const CompressConfig* config) {
    switch (kind) {
    case STREAM_KIND_EVENT: return EngineSetEventCompress(GetCurLoginId(), channel, config);
    case STREAM_KIND_SUB: return EngineSetSubStreamCompress(GetCurLoginId(), channel, config);
    default: return EngineSetRecordCompress(GetCurLoginId(), channel, config);
    }
}

// The three records and the options of a channel; 0 or the first failure.
int ReadChannelRecords(int channel, CompressConfig* records, RecordSchedule* options) {
    // Stops at the first failing kind; the kinds read before it are then already overwritten in
    // the caller's array.
    for (int kind = 0; kind < STREAM_KIND_COUNT; ++kind)
        if (GetCompress(kind, channel, &records[kind]) != 0) return -1;
    *options = RecordSchedule{};
    return EngineGetRecordSchedule(channel, options) != 0 ? -1 : 0;
}

uint32_t IpCameraType(int channel) {
    IpChannelConfig config{};
    int state = 0;
    EngineGetIpChannelConfig(IpNumber(channel), &config, &state);
    return config.cameraType;
}

// Must run before a channel's lists are filled, since they read these blocks. Clearing first keeps
// the previous camera's abilities out: an analog channel or a failed query leaves the blocks
// empty.
void LoadIpBlocks(int channel) {
    g_stream.blocks = IpcAbilityBlocks{};
    if (!IsIp(channel)) return;
    static IpcCompressAbility record;
    // The record is static and keeps the last camera's data between calls, hence the clearing
    // before each query.
    std::memset(&record, 0, sizeof record);
    if (EngineGetIpChannelCompressAbility(IpNumber(channel), &record) == 0)
        SplitIpcCompressAbility(&record, &g_stream.blocks);
}

const IpcAbilityBlock& Block(int index) { return g_stream.blocks.block[index]; }

// ---- Combo boxes -----------------------------------------------------------

HWND Item(HWND page, int id) { return GetDlgItem(page, id); }

// The value travels with the entry as wParam. BoxValue and SelectValue work with that value, while
// CB_GETCURSEL and CB_SETCURSEL work with positions, so the two ways must not be mixed on one box
// where they differ.
void AddItem(HWND page, int id, const char* text, int value) {
    SendDlgItemMessage(page, id, CB_ADDSTRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(text ? text : ""));
}

// A row without a caption still adds an empty entry, so positions keep matching the rows. With
// byPosition each entry carries 0 and the choice must be set and read by position, as for the
// quality box.
void AddCaptionItems(HWND page, int id, const TypeTextRow* rows, int count, int byPosition) {
    for (int i = 0; i < count; ++i) {
        const CtrlInfo* info = FindOutputRecord(kSection, rows[i].key);
        AddItem(page, id, info && info->caption ? info->caption : "", byPosition ? 0 : rows[i].value);
    }
}

void ResetBox(HWND page, int id) { SendDlgItemMessage(page, id, CB_RESETCONTENT, 0, 0); }
int BoxValue(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, CB_GETCURINDEX, 0, 0)); }
// A box's value as a record byte or word; a box that is missing or has no
// choice (an IP camera offering no list) leaves the field as it is.
template <class T>
void ReadBox(HWND page, int id, T* field) {
    HWND box = Item(page, id);
    if (!box || box == HWND_INVALID) return;
    const int v = BoxValue(page, id);
    if (v >= 0) *field = static_cast<T>(v);
}
void SelectValue(HWND page, int id, int value) { SendDlgItemMessage(page, id, CB_SETCURINDEX, value, 0); }
void Enable(HWND page, int id, int on) { SendDlgItemMessage(page, id, MSG_ENABLE, on ? 1 : 0, 0); }
void Show(HWND page, int id, int on) {
    if (HWND h = Item(page, id); h && h != HWND_INVALID) ShowWindow(h, on ? SW_SHOW : SW_HIDE);
}

// The entries of a block, each shown with the caption of its value (or its
// own text when rows is NULL).
void AddBlockItems(HWND page, int id, const IpcAbilityBlock& block, const TypeTextRow* rows, int count,
                   int skipMinusOne) {
    for (int i = 0; i < block.count && i < IPC_BLOCK_MAX_ENTRIES; ++i) {
        const IpcAbilityEntry& e = block.entries[i];
        // In the bitrate block -1 is not a rate: EnableStreamControls takes it as permission to
        // type one, so the list leaves it out.
        if (skipMinusOne && e.value == -1) continue;
        char text[64] = {};
        if (rows)
            LookupTypeText(kSection, rows, count, e.value, text, sizeof text);
        else
            CopyTextCut(text, sizeof text, e.text);
        AddItem(page, id, text, e.value);
    }
}

// ---- List fillers ------------------------------------------------------------

void FillStreamKindList(HWND page, int channel) {
    ResetBox(page, IDC_STREAM_KIND);
    if (IsIp(channel))
        AddBlockItems(page, IDC_STREAM_KIND, Block(IPC_BLOCK_STREAM_KINDS), kStreamKindRows, 3, 0);
    else
        AddCaptionItems(page, IDC_STREAM_KIND, kStreamKindRows, 3, 0);
}

void FillStreamTypeList(HWND page) {
    ResetBox(page, IDC_STREAM_TYPE);
    AddCaptionItems(page, IDC_STREAM_TYPE, kStreamTypeRows, 2, 0);
}

// Index of the first table row to offer; the rows after it are offered too. Maximum code 3 gives
// row 2 of the high table, leaving 5 - 2 = 3 entries, and row 1 of the other, leaving 4 - 1 = 3.
// The sub stream starts at a fixed row that leaves two entries in either table, and an unlisted
// code leaves only the last row.
int AnalogResolutionRow(int channel, int kind, bool high) {
    if (high) {
        if (kind == STREAM_KIND_SUB) return 3;
        switch (EngineGetChannelMaxResolution(channel)) {
        case 2: return 0;
        case 1: return 1;
        case 3: return 2;
        case 0: return 3;
        default: return 4;
        }
    }
    if (kind == STREAM_KIND_SUB) return 2;
    switch (EngineGetChannelMaxResolution(channel)) {
    case 2: return 0;
    case 3: return 1;
    case 0: return 2;
    default: return 3;
    }
}

void FillResolutionList(HWND page, int channel, int kind) {
    ResetBox(page, IDC_STREAM_RESOLUTION);
    if (IsIp(channel)) {
        const int block = kind == STREAM_KIND_SUB     ? IPC_BLOCK_RES_SUB
                          : kind == STREAM_KIND_EVENT ? IPC_BLOCK_RES_EVENT
                                                      : IPC_BLOCK_RES_NORMAL;
        // No caption table is passed, so the entries show the camera's own text.
        AddBlockItems(page, IDC_STREAM_RESOLUTION, Block(block), nullptr, 0, 0);
        return;
    }
    const bool high = EngineSupportsHighResolution() != 0;
    const TypeTextRow* rows = high ? kResolutionHighRows : kResolutionRows;
    const int count = high ? 5 : 4;
    const int first = AnalogResolutionRow(channel, kind, high);
    AddCaptionItems(page, IDC_STREAM_RESOLUTION, rows + first, count - first, 0);
}

void FillBitrateTypeList(HWND page, int channel) {
    ResetBox(page, IDC_STREAM_RATE_TYPE);
    if (IsIp(channel))
        AddBlockItems(page, IDC_STREAM_RATE_TYPE, Block(IPC_BLOCK_BITRATE_TYPES), kBitrateTypeRows, 2, 0);
    else
        AddCaptionItems(page, IDC_STREAM_RATE_TYPE, kBitrateTypeRows, 2, 0);
}

void FillQualityList(HWND page) {
    ResetBox(page, IDC_STREAM_QUALITY);
    AddCaptionItems(page, IDC_STREAM_QUALITY, kQualityRows, 6, 1);
}

// For an analog channel the resolution value decides where the offered rates begin. An IP camera's
// rates come from its block and do not depend on it.
void FillFrameRateList(HWND page, int channel, int resolution) {
    ResetBox(page, IDC_STREAM_FRAME_RATE);
    if (IsIp(channel)) {
        AddBlockItems(page, IDC_STREAM_FRAME_RATE, Block(IPC_BLOCK_FRAME_RATES), kFrameRateRows, FRAME_RATE_ROWS, 0);
        return;
    }
    uint8_t list[64] = {};  // the engine's list itself is not used
    const int first = AnalogFrameRateStart(EngineGetFrameRateList(list, EngineGetChannelResolution(resolution)));
    // The last row is included, hence the + 1; a start of 2, for example, leaves out only rows 0
    // and 1.
    AddCaptionItems(page, IDC_STREAM_FRAME_RATE, kFrameRateRows + first, ANALOG_FRAME_RATE_LAST + 1 - first, 0);
}

void FillBitrateList(HWND page, int channel) {
    ResetBox(page, IDC_STREAM_BITRATE);
    if (IsIp(channel)) {
        AddBlockItems(page, IDC_STREAM_BITRATE, Block(IPC_BLOCK_BITRATES), kBitrateCaptionRows, BITRATE_CAPTION_ROWS,
                      1);
        return;
    }
    for (const AnalogBitrate& b : kAnalogBitrates) AddItem(page, IDC_STREAM_BITRATE, b.text, b.value);
}

// ---- Showing a record ------------------------------------------------------

void SetSwitchCaption(HWND page, int custom) {
    const CtrlInfo* info = FindOutputRecord(kSection, custom ? "general" : "define");
    if (HWND h = Item(page, IDC_STREAM_RATE_SWITCH); h && h != HWND_INVALID)
        SetWindowText(h, info && info->caption ? info->caption : "");
}

void ShowBitrateMode(HWND page, int custom) {
    g_stream.custom = custom;
    Show(page, IDC_STREAM_BITRATE, !custom);
    Show(page, IDC_STREAM_CUSTOM_RATE, custom);
    SetSwitchCaption(page, custom);
}

void SetCustomText(HWND page, long kbps) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", kbps);
    SetDlgItemText(page, IDC_STREAM_CUSTOM_RATE, text);
}

// Hands back through shown the resolution really selected, which the frame rate list needs.
// Special camera types share one resolution between main and event stream, so the event box is
// locked. When that main resolution is itself special, the sub stream is pinned to 1, whatever its
// record says.
void ShowResolution(HWND page, int channel, int kind, CompressConfig* w0, int* shown) {
    FillResolutionList(page, channel, kind);
    Enable(page, IDC_STREAM_RESOLUTION, 1);
    SelectValue(page, IDC_STREAM_RESOLUTION, w0->resolution);
    *shown = w0->resolution;
    if (!IsIp(channel)) return;
    const int special = IsSpecialIpcType(static_cast<int>(IpCameraType(channel)));
    if (kind == STREAM_KIND_EVENT && special) Enable(page, IDC_STREAM_RESOLUTION, 0);
    if (kind == STREAM_KIND_SUB && special &&
        IsSpecialResolution(g_stream.records[STREAM_KIND_NORMAL].resolution)) {
        SelectValue(page, IDC_STREAM_RESOLUTION, 1);
        Enable(page, IDC_STREAM_RESOLUTION, 0);
        *shown = 1;
    }
}

void ShowStreamConfig(HWND page, int kind, const CompressConfig& record) {
    const int c = g_stream.channel;
    CompressConfig w0 = record;
    FillStreamTypeList(page);
    // The event stream of an IP camera takes the main stream's type when written, so its box is
    // locked.
    Enable(page, IDC_STREAM_TYPE, !(IsIp(c) && kind == STREAM_KIND_EVENT));
    SelectValue(page, IDC_STREAM_TYPE, record.streamType);
    int shown = record.resolution;
    ShowResolution(page, c, kind, &w0, &shown);
    FillBitrateTypeList(page, c);
    SelectValue(page, IDC_STREAM_RATE_TYPE, record.bitrateType);
    FillQualityList(page);
    Enable(page, IDC_STREAM_QUALITY, record.bitrateType != 1);
    // The quality entries carry no values of their own; the record holds the position in the list.
    SendDlgItemMessage(page, IDC_STREAM_QUALITY, CB_SETCURSEL, record.quality, 0);
    // Uses shown and not the record's resolution, since a pinned sub stream shows 1 in place of
    // its stored value.
    FillFrameRateList(page, c, shown);
    SelectValue(page, IDC_STREAM_FRAME_RATE, static_cast<int>(record.frameRate));
    // A typed rate carries the flag and the kbps shifted left. Clearing the flag and shifting
    // right undoes the packing in ReadBitrateControl, so 700 comes back as 700. The list stays
    // unfilled in this branch; SwitchBitrateMode fills it when the user goes back to it.
    if (record.bitrate & COMPRESS_BITRATE_CUSTOM) {
        ShowBitrateMode(page, 1);
        SetCustomText(page, static_cast<long>((record.bitrate & ~COMPRESS_BITRATE_CUSTOM) >> COMPRESS_BITRATE_SHIFT));
    } else {
        ShowBitrateMode(page, 0);
        FillBitrateList(page, c);
        SelectValue(page, IDC_STREAM_BITRATE, static_cast<int>(record.bitrate));
    }
}

// Copying is offered only on a device without IP channels and from an analog channel. Edits pass
// through here, which turns the copy button on again after CopyCommand has turned it off.
void EnableStreamCopy(HWND page, int channel) {
    const int on = EngineHasIpChannels() == 0 && EngineIsAnalogChannel(channel) != 0;
    Enable(page, IDC_STREAM_COPY_TO, on);
    Enable(page, IDC_COPY_BUTTON, on);
}

// Sets the starting state and must run before ShowStreamConfig, which then locks single boxes for
// the shown record; in the other order those locks would be lost. It reads g_stream.kind, so the
// kind has to be set first.
void EnableStreamControls(HWND page, int channel) {
    if (!IsIp(channel)) {
        // Walks the ids themselves, so the boxes from stream type to bitrate must keep consecutive
        // ids.
        for (int id = IDC_STREAM_TYPE; id <= IDC_STREAM_BITRATE; ++id) Enable(page, id, 1);
        g_stream.customAllowed = 1;
    } else {
        Enable(page, IDC_STREAM_TYPE, 1);
        Enable(page, IDC_STREAM_QUALITY, 1);
        const int res = g_stream.kind == STREAM_KIND_SUB     ? IPC_BLOCK_RES_SUB
                        : g_stream.kind == STREAM_KIND_EVENT ? IPC_BLOCK_RES_EVENT
                                                             : IPC_BLOCK_RES_NORMAL;
        Enable(page, IDC_STREAM_RESOLUTION, Block(res).count > 0);
        Enable(page, IDC_STREAM_RATE_TYPE, Block(IPC_BLOCK_BITRATE_TYPES).count > 0);
        Enable(page, IDC_STREAM_FRAME_RATE, Block(IPC_BLOCK_FRAME_RATES).count > 0);
        Enable(page, IDC_STREAM_BITRATE, Block(IPC_BLOCK_BITRATES).count > 0);
        // Typing a rate is allowed on an IP camera only if its bitrate block lists the value -1.
        g_stream.customAllowed = IpcBlockHasValue(Block(IPC_BLOCK_BITRATES), -1);
    }
    Enable(page, IDC_STREAM_CUSTOM_RATE, g_stream.customAllowed);
    Enable(page, IDC_STREAM_RATE_SWITCH, g_stream.customAllowed);
    EnableStreamCopy(page, channel);
}

void EnableApply(HWND page, int on) { Enable(page, IDC_SETTINGS_APPLY, on); }

// ---- Reading the controls ------------------------------------------------------

long CustomKbps(HWND page) {
    char text[16] = {};
    GetDlgItemText(page, IDC_STREAM_CUSTOM_RATE, text, sizeof text - 1);
    // Empty or non-numeric text gives -1, which is below the minimum of 32 in ReadBitrateControl
    // and so gets the same range hint as a number that is too small.
    if (text[0] == '\0' || !IsDigitsOnly(text)) return -1;
    return std::strtol(text, nullptr, 10);
}

// In typed mode a rate outside 32 to the channel's maximum shows the hint, moves the focus to the
// field and returns -2 with the record's bitrate unchanged. List mode returns 0, even when nothing
// is chosen.
int ReadBitrateControl(HWND page, int channel, CompressConfig* record) {
    if (!g_stream.custom) {
        ReadBox(page, IDC_STREAM_BITRATE, &record->bitrate);
        return 0;
    }
    const int max = EngineGetMaxBitrate(channel, 1);
    const long kbps = CustomKbps(page);
    if (kbps < 32 || kbps > max) {
        ShowIntRangeHint(page, kSection, "ratelimit", 32, max);
        SetFocusChild(Item(page, IDC_STREAM_CUSTOM_RATE));
        return -2;
    }
    record->bitrate = COMPRESS_BITRATE_CUSTOM + (static_cast<uint32_t>(kbps) << COMPRESS_BITRATE_SHIFT);
    return 0;
}

// On an IP camera the main and event streams share the stream type, and on special types the
// resolution as well, so an edit of either goes into both records at once. A special resolution
// also sets the sub stream to 1. Analog channels and the sub stream change only their own record.
void ReadTypeAndResolution(HWND page, int c, CompressConfig* r) {
    ReadBox(page, IDC_STREAM_TYPE, &r->streamType);
    ReadBox(page, IDC_STREAM_RESOLUTION, &r->resolution);
    if (!IsIp(c) || g_stream.kind == STREAM_KIND_SUB) return;
    g_stream.records[STREAM_KIND_NORMAL].streamType = r->streamType;
    g_stream.records[STREAM_KIND_EVENT].streamType = r->streamType;
    if (!IsSpecialIpcType(static_cast<int>(IpCameraType(c)))) return;
    g_stream.records[STREAM_KIND_NORMAL].resolution = r->resolution;
    g_stream.records[STREAM_KIND_EVENT].resolution = r->resolution;
    if (IsSpecialResolution(r->resolution)) g_stream.records[STREAM_KIND_SUB].resolution = 1;
}

// ---- Staging and writing ------------------------------------------------------

StagedChannel* Staged(int channel) {
    // Null for channel 0, which stands for all channels as a copy target, and for numbers past the
    // table; callers then stage nothing.
    return channel >= 1 && channel <= STREAM_STAGED_CHANNELS ? &g_stream.staged[channel - 1] : nullptr;
}

// The schedule page writes to the engine at once, so the schedule part held on this page can be
// out of date, and writing it back would undo those edits. If the read fails, the record keeps the
// schedule it had.
void OverlayEngineSchedule(int channel, RecordSchedule* record) {
    RecordSchedule own{};
    if (EngineGetRecordSchedule(channel, &own) == 0) CopyScheduleTimes(&own, record);
}

// Takes the options field by field from the source and the schedule from the target itself.
// Assigning the whole record would hand the source's weekly schedule to the target.
void StageRecordOptions(int channel, RecordSchedule* staged, const RecordSchedule& options) {
    staged->postRecord = options.postRecord;
    staged->preRecord = options.preRecord;
    staged->expiryDays = options.expiryDays;
    staged->reserved0 = options.reserved0;
    staged->redundancy = options.redundancy;
    staged->audio = options.audio;
    OverlayEngineSchedule(channel, staged);
}

// Writes one channel's records; previews is set when a resolution or frame
// rate differs from what the engine holds. 0, or -1 when a write failed.
int WriteChannel(int ch, CompressConfig* records, RecordSchedule* options, int* previews) {
    // This comparison must come before the writes, after which the engine would already hold the
    // new values. The flag is only set and never cleared here, so one flag gathers the result of
    // several channels.
    for (int kind = 0; kind < STREAM_KIND_COUNT; ++kind) {
        CompressConfig stored{};
        GetCompress(kind, ch, &stored);
        if (stored.resolution != records[kind].resolution || stored.frameRate != records[kind].frameRate)
            *previews = 1;
    }
    if (IsIp(ch)) {
        records[STREAM_KIND_EVENT].streamType = records[STREAM_KIND_NORMAL].streamType;
        if (IsSpecialIpcType(static_cast<int>(IpCameraType(ch))))
            records[STREAM_KIND_EVENT].resolution = records[STREAM_KIND_NORMAL].resolution;
    }
    // A failed write does not stop the remaining ones; the channel is reported as failed once,
    // however many of its records were refused.
    int failed = 0;
    for (int kind : {STREAM_KIND_NORMAL, STREAM_KIND_EVENT, STREAM_KIND_SUB})
        if (SetCompress(kind, ch, &records[kind]) != 0) failed = 1;
    OverlayEngineSchedule(ch, options);
    if (EngineSetRecordSchedule(GetCurLoginId(), ch, options) != 0) failed = 1;
    return failed ? -1 : 0;
}

// Writes the shown channel, then the pending ones, and refreshes the previews at most once at the
// end. Failed channels are collected into one text and shown last.
void WriteAll(HWND page) {
    const int ch = BoxValue(page, IDC_STREAM_CHANNEL);
    char failures[STREAM_FAILURE_TEXT_LEN] = {};
    int previews = 0;
    if (ch >= 1 && WriteChannel(ch, g_stream.records, &g_stream.options, &previews) != 0)
        AppendFailedChannel(failures, sizeof failures, ch);
    for (int c = 1; c <= STREAM_STAGED_CHANNELS; ++c) {
        StagedChannel& s = g_stream.staged[c - 1];
        // The shown channel was already written from the edit copy, which is newer than what may
        // be staged for it.
        if (!s.pending || c == ch) continue;
        if (WriteChannel(c, s.records, &s.options, &previews) != 0) AppendFailedChannel(failures, sizeof failures, c);
    }
    EngineSaveParams();
    // Reads back what the engine now holds, which after a failed write can differ from what was
    // asked for.
    if (ch >= 1) ReadChannelRecords(ch, g_stream.records, &g_stream.options);
    // Clears failed channels too, so the next Apply does not try them again.
    std::memset(g_stream.staged, 0, sizeof g_stream.staged);
    if (previews) RefreshAllPreviews();
    if (failures[0]) ShowIpcNoSourceHint(page, failures);
}

// ---- Creation --------------------------------------------------------------------

// The page's labels, each painted at its record's place with its field
// after it.
constexpr const char* kLabelKeys[] = {"channelsel", "videoparam", "streamtype", "display", "ratetype",
                                      "quality",    "framerate",  "ratelimit",  "advanceset", "copy"};

// How far the column of fields moves right so that the longest label keeps
// its room (translations).
int FieldShift() {
    // One shift serves the whole column: overflows of 0, 12 and 30 move all fields by 30, which
    // keeps them aligned. Starting from 0 means the column never moves left.
    int shift = 0;
    for (const char* key : kLabelKeys)
        shift = std::max(shift, LabelsOverflow({FindOutputRecord(kSection, key)}));
    return shift;
}

// The field begins where its label's record ends: x 20, width 100 and a shift of 30 put it at 150.
// Without a layout record no window is made and HWND_INVALID comes back, which callers test before
// they add to the field.
HWND CreateField(HWND page, const char* key, int id, const char* cls, uint32_t style) {
    const CtrlInfo* info = FindOutputRecord(kSection, key);
    if (!info) return HWND_INVALID;
    return CreateWindowEx(cls, "", style, 0, id, info->x + info->w + FieldShift(), info->y, GetGlobalDefine(0),
                          info->h, page, 0);
}

int FirstListedChannel(HWND page) {
    SendDlgItemMessage(page, IDC_STREAM_CHANNEL, CB_SETCURSEL, 0, 0);
    return BoxValue(page, IDC_STREAM_CHANNEL);
}

// When the user comes from the picture settings, the page opens on the channel chosen there. A
// channel of 0 or below falls back to the first one listed.
int StartingChannel(HWND page) {
    const int first = FirstListedChannel(page);
    int start = first;
    if (GetRecordSetOrigin() == 1 && GetPictureSetChannel() >= 0) start = GetPictureSetChannel();
    if (start == 0) start = first;
    SelectValue(page, IDC_STREAM_CHANNEL, start);
    return start;
}

void CreateSwitchButton(HWND page) {
    const CtrlInfo* define = FindOutputRecord(kSection, "define");
    if (!define) return;
    // The caption changes with the mode, so the button is widened for the longer of the two. Half
    // of the extra width goes to the left to keep it centred: x 300, width 60 and an overflow of
    // 20 give x 290, width 80.
    const int o = std::max(GetCtrlTextOverflow(define, BUTTON_CAPTION_PADDING),
                           GetCtrlTextOverflow(FindOutputRecord(kSection, "general"), BUTTON_CAPTION_PADDING));
    CreateWindowEx("button", define->caption ? define->caption : "", kButtonStyle, 0, IDC_STREAM_RATE_SWITCH,
                   define->x - o / 2, define->y, define->w + o, define->h - 2, page, 0);
}

void CreateOptionControls(HWND page) {
    CreateField(page, "videoparam", IDC_STREAM_KIND, "combobox", kComboStyle);
    CreateField(page, "streamtype", IDC_STREAM_TYPE, "combobox", kComboStyle);
    CreateField(page, "display", IDC_STREAM_RESOLUTION, "combobox", kComboStyle);
    CreateField(page, "ratetype", IDC_STREAM_RATE_TYPE, "combobox", kComboStyle);
    CreateField(page, "quality", IDC_STREAM_QUALITY, "combobox", kComboStyle);
    CreateField(page, "framerate", IDC_STREAM_FRAME_RATE, "combobox", kComboStyle);
    if (CreateField(page, "ratelimit", IDC_STREAM_BITRATE, "combobox", kComboStyle) != HWND_INVALID) {
        // The typed field uses the same layout record as the list and lies exactly over it, so
        // only one may be visible. It starts hidden, matching custom = 0.
        HWND edit = CreateField(page, "ratelimit", IDC_STREAM_CUSTOM_RATE, "sledit", kEditStyle);
        if (edit != HWND_INVALID) {
            // Eight digits match the cap of 99999999 in SwitchBitrateMode and fit the buffer in
            // CustomKbps.
            SendMessage(edit, EM_LIMITTEXT, 8, 0);
            ShowWindow(edit, SW_HIDE);
        }
        CreateSwitchButton(page);
    }
    if (const CtrlInfo* set = FindOutputRecord(kSection, "advanceset")) {
        const CtrlInfo* caption = FindMainRecord("pictureset", "set");
        CreateWindowEx("button", caption && caption->caption ? caption->caption : "", kButtonStyle, 0,
                       IDC_STREAM_OPTIONS, set->x + set->w + FieldShift(), set->y, GetGlobalDefine(0), set->h - 2,
                       page, 0);
    }
    if (CreateField(page, "copy", IDC_STREAM_COPY_TO, "combobox", kChannelComboStyle) != HWND_INVALID) {
        const CtrlInfo* all = FindMainRecord("manualrecord", "all_static");
        SendDlgItemMessage(page, IDC_STREAM_COPY_TO, CB_ADDALLITEM, 0,
                           reinterpret_cast<LPARAM>(all && all->caption ? all->caption : ""));
        // With IP channels present copying stays disabled, so the single channels are not listed.
        if (EngineHasIpChannels() == 0) AddRecordChannelItems(page, IDC_STREAM_COPY_TO, 1, 0);
        SendDlgItemMessage(page, IDC_STREAM_COPY_TO, CB_SETCURSEL, 0, 0);
    }
    if (const CtrlInfo* copy = FindOutputRecord(kSection, "copybutton"))
        CreateCopyButton(page, copy, copy->y, kButtonStyle);
}

void InitPage(HWND page) {
    g_stream = StreamPageState{};
    CreateOutputLayoutButton(page, "commons", "ok", IDC_SETTINGS_OK, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateField(page, "channelsel", IDC_STREAM_CHANNEL, "combobox", kChannelComboStyle);
    AddRecordChannelItems(page, IDC_STREAM_CHANNEL, EngineHasIpChannels() == 0, 1);
    g_stream.channel = StartingChannel(page);
    // If the channel cannot be read, the page is left with OK, Cancel and the channel box, because
    // the option controls are created only further down.
    if (ReadChannelRecords(g_stream.channel, g_stream.records, &g_stream.options) != 0) {
        ShowIpcRecordHint(page);
        return;
    }
    // LoadStreamChannel at the end needs both the blocks and the option controls in place: it
    // fills the controls from the blocks. With nothing staged yet, it reads the records from the
    // engine again.
    LoadIpBlocks(g_stream.channel);
    CreateOptionControls(page);
    CreateOutputLayoutButton(page, "commons", "apply", IDC_SETTINGS_APPLY, 0);
    LoadStreamChannel(page, g_stream.channel);
}

// ---- Painting -----------------------------------------------------------------

void PaintPage(HWND page) {
    HDC hdc = BeginPaint(page);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
    // The labels are painted text, not controls. FieldShift measures the same key list, so a key
    // added there is both drawn and given room.
    for (const char* key : kLabelKeys)
        if (const CtrlInfo* info = FindOutputRecord(kSection, key); info && info->caption)
            TextOutLen(hdc, info->x, info->y, info->caption, -1);
    FillBottomBand(page, hdc, OutputRecordHeight("commons", "hint"));
    EndPaint(page, hdc);
}

// ---- Commands ------------------------------------------------------------------

void SwitchBitrateMode(HWND page) {
    // Each kind of each channel has its own memory, which lasts until the page is created anew;
    // applying does not clear it.
    BitrateMemory& m = g_stream.memory[KindIndex(g_stream.kind)][std::clamp(g_stream.channel, 1, 48) - 1];
    if (!g_stream.custom) {
        m.listValue = BoxValue(page, IDC_STREAM_BITRATE);
        // The first switch starts the typed field from the rate chosen in the list. Later switches
        // bring back the typed number: type 700, go to the list and return, and 700 is shown
        // again.
        if (!m.valid) {
            m.valid = 1;
            m.kbps = BitrateKbpsOfValue(m.listValue);
        }
        SetCustomText(page, m.kbps);
        ShowBitrateMode(page, 1);
    } else {
        // The list must be filled before an entry is selected, since a record with a typed rate is
        // shown without filling it.
        FillBitrateList(page, g_stream.channel);
        const long typed = CustomKbps(page);
        m.kbps = typed < 0 ? 0 : static_cast<int>(std::min(typed, 99999999L));
        // The record was opened with a typed rate, so there is no earlier list choice to return to
        // and the default is selected.
        if (!m.valid) {
            m.valid = 1;
            m.listValue = DEFAULT_BITRATE_VALUE;
        }
        SelectValue(page, IDC_STREAM_BITRATE, m.listValue);
        ShowBitrateMode(page, 0);
    }
    EnableApply(page, 1);
    EnableStreamCopy(page, g_stream.channel);
}

// Stages the channel being left, so g_stream.channel must keep the old number until
// ApplyStreamPage has run, while v already holds the new one. If the typed rate is refused, the
// box goes back to the old channel and nothing else changes.
void ChangeChannel(HWND page) {
    const int v = BoxValue(page, IDC_STREAM_CHANNEL);
    if (ApplyStreamPage(page, 1) != 0) {
        SelectValue(page, IDC_STREAM_CHANNEL, g_stream.channel);
        return;
    }
    // An open schedule page follows to the same channel, so both pages show one channel.
    if (HWND schedule = GetRecordSchedulePage(); schedule && schedule != HWND_INVALID && IsWindow(schedule)) {
        SelectValue(schedule, IDC_SCHEDULE_CHANNEL, v);
        LoadScheduleOfChannel(schedule, v);
    }
    g_stream.channel = v;
    LoadIpBlocks(v);
    LoadStreamChannel(page, v);
    // The channel just left is now waiting to be written, so Apply is turned on even if the new
    // channel is not edited.
    EnableApply(page, 1);
    EnableStreamCopy(page, v);
}

void OpenOptions(HWND page) {
    // Audio is offered only with stream type 3. The value is taken from the box because the record
    // can lag behind it.
    g_stream.audioOffered = BoxValue(page, IDC_STREAM_TYPE) == 3;
    if (OpenRecordOptionsDialog(page) == 0) EnableApply(page, 1);
    EnableStreamCopy(page, g_stream.channel);
}

void CopyCommand(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return;
    const int s = BoxValue(page, IDC_STREAM_CHANNEL);
    if (s == 0) return;
    if (CopyStreamToChannels(page, s, BoxValue(page, IDC_STREAM_COPY_TO)) != 0) return;
    // The copy is only staged, so Apply is turned on to write it. The copy button stays off until
    // another edit or target choice turns it on again.
    Enable(page, IDC_COPY_BUTTON, 0);
    EnableApply(page, 1);
}

// Apply, and the first step of OK: 0 when stored.
int ApplyPage(HWND page) {
    // A missing right ends here with -1 before the controls are read, so nothing is staged or
    // written.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return -1;
    if (ApplyStreamPage(page, 0) != 0) return -2;
    EnableApply(page, 0);
    EnableStreamCopy(page, g_stream.channel);
    return 0;
}

// Cases that break out of the switch are edits and turn Apply on at the end. Cases that return
// either handle the buttons themselves or change no setting, so a new edit control must break.
void OnCommand(HWND page, int id, int code) {
    switch (id) {
    case IDC_STREAM_CHANNEL:
        if (code == CBN_SELCHANGE) ChangeChannel(page);
        return;
    case IDC_STREAM_KIND:
        // An invalid typed rate blocks the switch; the box is then set back to the kind still on
        // screen.
        if (code == CBN_SELCHANGE && SwitchStreamKind(page, BoxValue(page, IDC_STREAM_KIND)) != 0)
            SelectValue(page, IDC_STREAM_KIND, g_stream.kind);
        return;
    case IDC_STREAM_RESOLUTION:
        if (code != CBN_SELCHANGE) return;
        // On an analog channel the new resolution can move the start of the rate list and drop the
        // old choice, so the first entry is selected.
        FillFrameRateList(page, g_stream.channel, BoxValue(page, IDC_STREAM_RESOLUTION));
        SendDlgItemMessage(page, IDC_STREAM_FRAME_RATE, CB_SETCURSEL, 0, 0);
        break;
    case IDC_STREAM_RATE_TYPE:
        if (code != CBN_SELCHANGE) return;
        Enable(page, IDC_STREAM_QUALITY, BoxValue(page, IDC_STREAM_RATE_TYPE) != 1);
        break;
    case IDC_STREAM_TYPE:
    case IDC_STREAM_QUALITY:
    case IDC_STREAM_FRAME_RATE:
    case IDC_STREAM_BITRATE:
        if (code != CBN_SELCHANGE) return;
        break;
    case IDC_STREAM_CUSTOM_RATE:
        if (code != EN_CHANGE && code != 3) return;
        break;
    case IDC_STREAM_COPY_TO:
        if (code == CBN_SELCHANGE) EnableStreamCopy(page, g_stream.channel);
        return;
    case IDC_STREAM_OPTIONS: OpenOptions(page); return;
    case IDC_STREAM_RATE_SWITCH: SwitchBitrateMode(page); return;
    case IDC_COPY_BUTTON: CopyCommand(page); return;
    case IDC_SETTINGS_APPLY: ApplyPage(page); return;
    case IDC_SETTINGS_OK:
        // ApplyPage also returns 0 when some channels could not be written, so the sheet closes
        // after WriteAll has named them in its hint.
        if (ApplyPage(page) == 0) CloseRecordSheet(page);
        return;
    case IDCANCEL: CloseRecordSheet(page); return;
    default: return;
    }
    EnableApply(page, 1);
    EnableStreamCopy(page, g_stream.channel);
}

}  // namespace

// ---- Exported -------------------------------------------------------------------

RecordSchedule* GetRecordOptionsCopy() { return &g_stream.options; }
// Holds the answer from the last time the options were opened, and 1 before that.
int IsAudioRecordOffered() { return g_stream.audioOffered; }

// A row outside the table, such as -1, gives 0, so the full list is offered and the remaining row
// count stays positive.
int AnalogFrameRateStart(int engineRow) {
    return engineRow >= 0 && engineRow <= ANALOG_FRAME_RATE_LAST ? engineRow : 0;
}

// Adds the whole name or nothing and returns 1 or 0 accordingly. With 16 analog channels, channel
// 18 becomes "D2 ", which needs 4 bytes with its terminator. A text with no terminator within size
// counts as full.
int AppendFailedChannel(char* text, size_t size, int channel) {
    if (!text || size == 0) return 0;
    char name[24];
    if (IsIp(channel))
        std::snprintf(name, sizeof name, "D%d ", IpNumber(channel));
    else
        std::snprintf(name, sizeof name, "A%d ", channel);
    const size_t used = strnlen(text, size);
    if (used + std::strlen(name) + 1 > size) return 0;
    std::memcpy(text + used, name, std::strlen(name) + 1);
    return 1;
}

// Staged records win over the engine's, so coming back to a channel shows the edits not yet
// written. The page always returns to the normal stream, and the kind is set before
// EnableStreamControls because that reads it. A failed read returns -1 with the controls still as
// they were.
int LoadStreamChannel(HWND page, int channel) {
    StagedChannel* staged = Staged(channel);
    if (staged && staged->pending) {
        std::memcpy(g_stream.records, staged->records, sizeof g_stream.records);
        g_stream.options = staged->options;
    } else if (ReadChannelRecords(channel, g_stream.records, &g_stream.options) != 0) {
        ShowIpcRecordHint(page);
        return -1;
    }
    FillStreamKindList(page, channel);
    SelectValue(page, IDC_STREAM_KIND, STREAM_KIND_NORMAL);
    g_stream.kind = STREAM_KIND_NORMAL;
    EnableStreamControls(page, channel);
    ShowStreamConfig(page, STREAM_KIND_NORMAL, g_stream.records[STREAM_KIND_NORMAL]);
    return 0;
}

// Stores the controls into the record of the current channel and kind, so it must run before
// either changes. The bitrate comes last as the only part that can fail; on -2 the other fields
// are already in the edit copy.
int ReadStreamControls(HWND page) {
    const int c = g_stream.channel;
    CompressConfig& r = g_stream.records[KindIndex(g_stream.kind)];
    ReadTypeAndResolution(page, c, &r);
    ReadBox(page, IDC_STREAM_RATE_TYPE, &r.bitrateType);
    const int quality = static_cast<int>(SendDlgItemMessage(page, IDC_STREAM_QUALITY, CB_GETCURSEL, 0, 0));
    if (quality >= 0) r.quality = static_cast<uint8_t>(quality);
    ReadBox(page, IDC_STREAM_FRAME_RATE, &r.frameRate);
    return ReadBitrateControl(page, c, &r);
}

// Reads under the old kind first and sets the new one only after that. Reversed, the values on
// screen would land in the wrong record. Nothing is staged, since all three kinds live in the edit
// copy.
int SwitchStreamKind(HWND page, int kind) {
    if (ReadStreamControls(page) != 0) return -2;
    ShowStreamConfig(page, kind, g_stream.records[KindIndex(kind)]);
    g_stream.kind = KindIndex(kind);
    EnableApply(page, 1);
    EnableStreamCopy(page, g_stream.channel);
    return 0;
}

// With stage set, the channel is kept in memory and marked pending whether or not anything was
// edited, so the next Apply writes each channel visited. Without it, everything is written. The
// only failure returned is -2 for an invalid rate; failed writes are shown by WriteAll.
int ApplyStreamPage(HWND page, int stage) {
    if (ReadStreamControls(page) != 0) return -2;
    if (stage) {
        if (StagedChannel* s = Staged(g_stream.channel)) {
            s->pending = 1;
            s->options = g_stream.options;
            std::memcpy(s->records, g_stream.records, sizeof s->records);
        }
        return 0;
    }
    WriteAll(page);
    return 0;
}

int CopyStreamToChannels(HWND page, int source, int target) {
    if (source == target) {
        ShowHint(page, "pictureset", "samechan");
        return -1;
    }
    // Takes in the current controls first, so edits not yet applied are part of the copy.
    if (ReadStreamControls(page) != 0) return -2;
    auto stage = [&](int channel) {
        StagedChannel* s = Staged(channel);
        if (!s) return;
        s->pending = 1;
        StageRecordOptions(channel, &s->options, g_stream.options);
        // All three kinds go to the target, not just the one on screen, and replace what was
        // staged for it before.
        std::memcpy(s->records, g_stream.records, sizeof s->records);
    };
    if (target != 0) {
        stage(target);
        return 0;
    }
    // Target 0 stages the listed channels one by one, each with its own schedule.
    const RecordChannelList list = ListRecordChannels(1, 0, source);
    for (int i = 0; i < list.count; ++i) stage(list.channels[i]);
    return 0;
}

// ReadStreamControls and ApplyPage are handed over with the handlers, so both must keep returning
// 0 for success and non-zero for a refusal.
LRESULT RecordStreamPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    static constexpr RecordPageOps kOps = {InitPage, PaintPage, OnCommand, nullptr, {ReadStreamControls, ApplyPage}};
    return DispatchRecordPage(kOps, page, message, wParam, lParam);
}
