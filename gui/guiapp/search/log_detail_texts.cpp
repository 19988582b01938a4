// The texts of the log entry detail's rows (see log_detail_dialog.h): the
// user, the channel, alarm inputs and outputs and the object an entry
// concerns. Every text of the entry is read within its field.
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <initializer_list>
#include <string>

#include "address_text.h"
#include "config.h"
#include "control.h"
#include "gui_state.h"
#include "log_detail_dialog.h"
#include "log_types.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "time_zones.h"
#include "window.h"

// Turns a log entry into the label and value texts of the detail's rows, with captions from the
// layout and values chosen by the entry's major, minor and extra types. LogObjectText picks the
// object row and leaves operations to OperationObject; FormatLogDetailText joins such row texts
// into lines, carrying a count of the bytes used. Separately, AddSmartListColumns sizes and adds
// the attribute list's columns. Nothing is kept here between calls: results go to the caller's
// buffers, and the row helpers that take no size rely on LOG_VALUE_TEXT_LEN bytes.
constexpr char kSection[] = "searchlog";

namespace {

// Copies into out, where the dialog's function of the same name returns the record's own text. A
// missing record leaves "".
void CaptionOf(const char* key, char* out) {
    out[0] = '\0';
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo(kSection, key, &info) == 1 && info) CopyTextCut(out, LOG_VALUE_TEXT_LEN, info->caption);
}

void DiskText(const LogEntry* entry, char* out) { FormatTextCut(out, LOG_VALUE_TEXT_LEN, "%d", entry->disk); }

bool Among(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

// The transmission (116, 117) and voice (124, 125) channel rows: captions
// for channels 1 and 2 only.
void ChannelKindText(const LogEntry* entry, const char* first, const char* second, char* out) {
    // Another channel, such as 0 or 3, leaves the value empty; "N/A" is not used here.
    out[0] = '\0';
    if (entry->channel == 1) CaptionOf(first, out);
    if (entry->channel == 2) CaptionOf(second, out);
}

// The minor type is tried first and the extra type only when no list holds it: minor 98 with extra
// type 100 names the alarm output, not the input. What matches nothing falls back to the channel.
// A minor type belongs in one list, as the first match ends the search.
void OperationObject(const LogEntry* e, char* label, char* value) {
    if (Among(e->minor, {92, 106, 107, 108, 130, 142, 143, 144})) {
        CaptionOf("harddiskno", label);
        DiskText(e, value);
    } else if (Among(e->minor, {98, 137})) {
        CaptionOf("alarmoutno", label);
        FormatAlarmLinkText(value, e->alarmOut, 2);
    } else if (Among(e->minor, {116, 117})) {
        CaptionOf("transchan", label);
        ChannelKindText(e, "trans_type1", "trans_type2", value);
    } else if (Among(e->minor, {124, 125})) {
        CaptionOf("voicechan", label);
        // The voice captions count from 0 and the channels from 1, so channel 1 takes
        // voicechan_type0.
        ChannelKindText(e, "voicechan_type0", "voicechan_type1", value);
    } else if (e->extraType == 100) {
        CaptionOf("alarminno", label);
        FormatAlarmLinkText(value, e->alarmIn, 1);
    } else if (e->extraType == 101) {
        CaptionOf("alarmoutno", label);
        FormatAlarmLinkText(value, e->alarmOut, 2);
    } else {
        CaptionOf("channelno", label);
        LogChannelText(value, e->channel);
    }
}

}  // namespace

void LogUserText(const LogEntry* entry, char* out) {
    if (!out) return;
    // Emptied before the entry is checked, so a null entry still leaves a terminated text.
    out[0] = '\0';
    if (!entry) return;
    if (entry->remoteHost != 0) {
        CopyFieldText(out, LOG_VALUE_TEXT_LEN, entry->remoteUser, sizeof entry->remoteUser);
        return;
    }
    CopyFieldText(out, LOG_VALUE_TEXT_LEN, entry->localUser, sizeof entry->localUser);
    if (out[0] == '\0') CopyTextCut(out, LOG_VALUE_TEXT_LEN, NotAvailableText());
}

void LogChannelText(char* out, int channel) {
    if (!out) return;
    // The name is built in a buffer of the size meant for channel names, then cut to the row's
    // length. A result other than 0 from FormatChanName means there is no name.
    char name[CHAN_NAME_TEXT_LEN] = "";
    if (FormatChanName(channel, name) != 0) {
        CopyTextCut(out, LOG_VALUE_TEXT_LEN, NotAvailableText());
        return;
    }
    CopyTextCut(out, LOG_VALUE_TEXT_LEN, name);
}

void FormatAlarmLinkText(char* out, int value, int kind) {
    if (!out) return;
    out[0] = '\0';
    if (kind != 1 && kind != 2) return;
    const char* arrow = kind == 1 ? "<-" : "->";
    // For kind 1, 5 gives "A<-5" and 256 gives "D1<-0"; for kind 2, 515 gives "D2->3", as 515 = 2
    // * 256 + 3.
    if (value < 256)
        FormatTextCut(out, LOG_VALUE_TEXT_LEN, "A%s%d", arrow, value);
    else
        FormatTextCut(out, LOG_VALUE_TEXT_LEN, "D%d%s%d", value / 256, arrow, value % 256);
}

void LogObjectText(const LogEntry* entry, char* label, char* value) {
    if (!label || !value) return;
    label[0] = value[0] = '\0';
    if (!entry) return;
    const LogEntry& e = *entry;
    // For alarms the minor types 1 and 2 match the kinds FormatAlarmLinkText expects, so e.minor
    // is passed on as the kind.
    if (e.major == LOG_MAJOR_ALARM && (e.minor == 1 || e.minor == 2)) {
        CaptionOf(e.minor == 1 ? "alarminno" : "alarmoutno", label);
        FormatAlarmLinkText(value, e.minor == 1 ? e.alarmIn : e.alarmOut, e.minor);
        return;
    }
    // Major and minor are tested as a pair: minor 35 is a disk matter under an exception, but
    // under information it falls through to the channel row.
    const bool disk = (e.major == LOG_MAJOR_EXCEPTION && Among(e.minor, {35, 36})) ||
                      (e.major == LOG_MAJOR_INFORMATION && Among(e.minor, {161, 162, 168}));
    if (disk) {
        CaptionOf("harddiskno", label);
        DiskText(&e, value);
        return;
    }
    if (e.major == LOG_MAJOR_OPERATION) {
        OperationObject(&e, label, value);
        return;
    }
    CaptionOf("channelno", label);
    LogChannelText(value, e.channel);
}

namespace {

// Appends a piece to out (size bytes) while it fits whole, cut on a whole
// character otherwise; the bytes now used.
size_t Append(char* out, size_t size, size_t used, const char* piece) {
    // A piece needs room for at least one byte and the terminator: with size 16 and 15 used,
    // nothing more is added.
    if (used + 1 >= size) return used;
    // The count leaves out the terminator, so the next piece starts on it and overwrites it.
    return used + CopyTextCut(out + used, size - used, piece);
}

// Moves *used on past label, value and line end, so calls in sequence build up one text.
void LineOf(char* out, size_t size, size_t* used, const char* label, const char* value) {
    // The 4 extra bytes cover ": ", so a label of full length is not cut.
    char head[LOG_VALUE_TEXT_LEN + 4];
    FormatTextCut(head, sizeof head, "%s: ", label);
    *used = Append(out, size, *used, head);
    *used = Append(out, size, *used, value);
    *used = Append(out, size, *used, "\r\n");
}

}  // namespace

void FormatLogChannelList(char* out, size_t size, uint64_t channels) {
    if (!out || size == 0) return;
    out[0] = '\0';
    const int analog = GetDeviceAbility()->analogChanCount;
    size_t used = 0;
    for (int c = 1; c <= 64; ++c) {
        // With 4 analog channels, the mask 0x21 has bits 0 and 5 set, that is channels 1 and 6,
        // and gives "A1 D2 ".
        if (!(channels >> (c - 1) & 1u)) continue;
        char piece[16];
        if (c <= analog)
            FormatTextCut(piece, sizeof piece, "A%d ", c);
        else
            FormatTextCut(piece, sizeof piece, "D%d ", c - analog);
        used = Append(out, size, used, piece);
    }
}

void FormatLogAlarmInList(char* out, size_t size, const int32_t* inputs, size_t count) {
    if (!out || size == 0) return;
    out[0] = '\0';
    size_t used = 0;
    // A null inputs gives "" whatever count says. The values 3 and 515 give "A<-3 D2<-3 ".
    for (size_t i = 0; inputs && i < count; ++i) {
        char piece[32];
        if (inputs[i] < 256)
            FormatTextCut(piece, sizeof piece, "A<-%d ", inputs[i]);
        else
            FormatTextCut(piece, sizeof piece, "D%d<-%d ", inputs[i] / 256, inputs[i] % 256);
        used = Append(out, size, used, piece);
    }
}

void FormatLogMacNumber(char* out, size_t size, const uint8_t* mac6) {
    if (!out || size == 0) return;
    uint64_t n = 0;
    // Each step moves the number up a byte: 00 00 00 00 01 02 becomes 1 * 256 + 2 = 258. A null
    // address gives "0".
    for (int i = 0; mac6 && i < 6; ++i) n = n << 8 | mac6[i];
    FormatTextCut(out, size, "%" PRIu64, n);
}

void FormatLogDetailText(char* out, size_t size, const LogEntry* entry) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!entry) return;
    const LogEntry& e = *entry;
    size_t used = 0;
    // Both buffers serve line after line; LineOf must take them into out before the next texts
    // overwrite them.
    char label[LOG_VALUE_TEXT_LEN], value[LOG_VALUE_TEXT_LEN];
    char when[DATE_TIME_TEXT_LEN];
    FormatDateTimeText(&e.time, 0, when);
    CaptionOf("recordtime", label);
    LineOf(out, size, &used, label, when);
    CaptionOf("detailtype", label);
    LogMinorTypeText(&e, value);
    LineOf(out, size, &used, label, value);
    CaptionOf(e.remoteHost == 0 ? "panelusername" : "netusername", label);
    LogUserText(&e, value);
    LineOf(out, size, &used, label, value);
    CaptionOf("hostaddr", label);
    LineOf(out, size, &used, label, e.remoteHost == 0 ? NotAvailableText() : FormatIpAddr(e.remoteHost));
    CaptionOf("paratype", label);
    LogParamTypeText(&e, value);
    LineOf(out, size, &used, label, value);
    // Sets label and value together, since the entry decides both, so no caption is fetched first.
    LogObjectText(&e, label, value);
    LineOf(out, size, &used, label, value);
    // The description promises no terminator: read within its field.
    std::string description(LOG_DESCRIPTION_LEN + 1, '\0');
    CopyFieldText(description.data(), description.size(), e.description, sizeof e.description);
    CaptionOf("description", label);
    // Passed as c_str() so that it ends at the copied text's terminator; the string itself has the
    // full field length.
    LineOf(out, size, &used, label, e.descriptionLength == 0 ? NotAvailableText() : description.c_str());
}

void AddSmartListColumns(HWND list, int w) {
    if (!list) return;
    struct Column {
        const char* key;  // of the disk manager's captions
        int width;
        char caption[LOG_VALUE_TEXT_LEN];
    };
    // For w = 600 the starting widths are 60, 200, 60, 100, 85, 80, 120 and 80.
    Column columns[] = {
        {"smart_id", w / 10, {}},    {"smart_attribute", w / 3, {}},  {"smart_flags", w / 10, {}},
        {"smart_threshold", w / 6, {}}, {"smart_value", w / 7, {}},   {"smart_worst", 2 * w / 15, {}},
        {"smart_raw", w / 5, {}},    {"smart_status", 2 * w / 15, {}},
    };
    // Each column is at least as wide as its heading, or the headings of a
    // language with long words run into each other; the attribute names'
    // column, the widest, gives back what the others took, down to its own
    // heading.
    constexpr int kHeadingRoom = 14;
    // The position of smart_attribute in columns; it must follow if the rows are reordered.
    constexpr size_t kNames = 1;
    int taken = 0;
    for (Column& c : columns) {
        const CtrlInfo* record = FindMainRecord("diskmanager", c.key);
        CopyTextCut(c.caption, sizeof c.caption, record != nullptr ? record->caption : nullptr);
        const int needed = MeasureTextWidth(c.caption, kHeadingRoom);
        // The names' column goes through this too: widened from 200 to 230 it adds 30 to taken,
        // and the maximum below brings it back to the 230 its heading needs.
        if (needed > c.width) taken += needed - c.width, c.width = needed;
    }
    Column& names = columns[kNames];
    // If the other columns took 25, a names' column of 200 shrinks to 175, or to 190 if its
    // heading needs that much.
    names.width = std::max(names.width - taken, MeasureTextWidth(names.caption, kHeadingRoom));
    int index = 0;
    // A second pass, because the names' column is sent second but its width depends on the columns
    // after it.
    for (Column& c : columns) {
        ListViewColumnInfo info{};
        info.index = index++;
        info.width = c.width;
        info.text = c.caption;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}
