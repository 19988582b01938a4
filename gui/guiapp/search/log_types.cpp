// The log's type tables and texts (see log_types.h).
#include "log_types.h"

#include <array>
#include <cstring>

#include "config.h"
#include "control.h"
#include "gui_engine.h"
#include "model_checks.h"
#include "text_helpers.h"
#include "window.h"

// Gives the type numbers of log entries their captions and fills the combo boxes of the log
// search. The tables pair a layout key with a number; a caption is read from the layout each time
// it is needed. The search offers rows fitted to the recorder through OfferedMinorRows, while
// entry texts come from the full tables through MinorTableOf, so an entry whose type is not
// offered still gets its name. The tables are constant, so the spans handed out stay good.
constexpr char kSection[] = "searchlog";

namespace {

constexpr TypeTextRow kMajor[] = {
    {"recordall", 65535}, {"majoralarm", 1}, {"majorexception", 2}, {"majoroperation", 3}, {"majorinform", 4},
};

constexpr TypeTextRow kAlarm[] = {
    {"recordall", 65535},           {"alarmin", 1},           {"alarmout", 2},
    {"minormotdectstart", 3},       {"minormotdectstop", 4},  {"minorhidealarmstart", 5},
    {"minorhidealarmstop", 6},
};

constexpr TypeTextRow kException[] = {
    {"recordall", 65535}, {"vilost", 33},     {"vierror", 42},   {"illegalaccess", 34},
    {"hdfull", 35},       {"hderror", 36},    {"ipconflict", 38}, {"netbroken", 39},
    {"recerror", 40},     {"ipcdisconnect", 41}, {"except_ipcconflict", 43},
};

constexpr TypeTextRow kOperation[] = {
    {"recordall", 65535},         {"startdvr", 65},            {"stopdvr", 66},
    {"stopabnormal", 67},         {"localrebootdvr", 68},      {"locallogin", 80},
    {"locallogout", 81},          {"localcfg", 82},            {"localupdate", 90},
    {"localstartrec", 85},        {"localstoprec", 86},        {"localptzctrl", 87},
    {"locallockfile", 96},        {"localunlockfile", 97},     {"localmanualalarm", 98},
    {"localformathdd", 92},       {"localipcadd", 99},         {"localipcdel", 100},
    {"localipcset", 101},         {"localplayfile", 83},       {"localplaytime", 84},
    {"localcfgoutput", 93},       {"localcfginput", 94},       {"localrecfileoutput", 91},
    {"localaddnas", 106},         {"localdelnas", 107},        {"localsetnas", 108},
    {"remotestop", 131},          {"remotereboot", 123},       {"remotelogin", 112},
    {"remotelogout", 113},        {"remotecfgparam", 119},     {"remoteupgrade", 126},
    {"remotestartrec", 114},      {"remotestoprec", 115},      {"remoteptzctrl", 129},
    {"remotelockfile", 132},      {"remoteunlockfile", 133},   {"remotemanualalarm", 137},
    {"remoteformat", 130},        {"remoteipcadd", 138},       {"remoteipcdel", 139},
    {"remoteipcset", 140},        {"remoteplayfile", 127},     {"remoteplaytime", 128},
    {"remotecfgoutput", 134},     {"remotecfginput", 135},     {"remotegetparam", 118},
    {"remotegetstatus", 120},     {"remotestarttranschan", 116}, {"remotestoptranschan", 117},
    {"startvt", 124},             {"stopvt", 125},             {"remotearm", 121},
    {"remotedisarm", 122},        {"remoteaddnas", 142},       {"remotedelnas", 143},
    {"remotesetnas", 144},
};
// Adding or dropping a row stops the build until this count is changed with it.
static_assert(std::size(kOperation) == 58);

constexpr TypeTextRow kInformation[] = {
    {"recordall", 65535},     {"inform_hddinform", 161}, {"inform_hddsmart", 162}, {"inform_recstart", 163},
    {"inform_recstop", 164},  {"inform_recoverdue", 165}, {"inform_nethdd", 168},
};

// The values are the powers of two from 1 to 65536, and unlike the tables above there is no
// "recordall" row.
constexpr TypeTextRow kParameter[] = {
    {"param_videoout", 1},      {"param_image", 2},        {"param_encode", 4},       {"param_network", 8},
    {"param_alarm", 16},        {"param_exception", 32},   {"param_decoder", 64},     {"param_rs232", 128},
    {"param_preview", 256},     {"param_security", 512},   {"param_datetime", 1024},  {"param_frametype", 2048},
    {"param_harddisk", 4096},   {"param_autoboot", 8192},  {"param_holiday", 16384},  {"param_ipc", 32768},
    {"param_device", 65536},
};

// A table less the rows of the given keys, built once.
template <size_t N, size_t M>
constexpr std::array<TypeTextRow, N - M> Without(const TypeTextRow (&rows)[N], const char* const (&keys)[M]) {
    // The size counts on each key matching exactly one row. An unknown key would leave a row too
    // many and the last one would be lost; a key matching twice would leave an empty row at the
    // end.
    std::array<TypeTextRow, N - M> out{};
    size_t n = 0;
    for (const TypeTextRow& row : rows) {
        bool dropped = false;
        // The string_view compares the characters; two plain pointers would compare addresses.
        for (const char* key : keys) dropped = dropped || std::string_view(row.key) == key;
        if (!dropped && n < out.size()) out[n++] = row;
    }
    return out;
}

constexpr const char* kNoViError[] = {"vierror"};
constexpr const char* kNoIpcException[] = {"ipcdisconnect", "except_ipcconflict"};
constexpr const char* kNoIpcOperation[] = {"localipcadd",  "localipcdel",  "localipcset",
                                           "remoteipcadd", "remoteipcdel", "remoteipcset"};

// Of the 11 exception rows these keep 10 and 9, and of the 58 operation rows 52; "recordall" stays
// in each.
constexpr auto kExceptionIpc = Without(kException, kNoViError);
constexpr auto kExceptionUrl = Without(kException, kNoIpcException);
constexpr auto kOperationUrl = Without(kOperation, kNoIpcOperation);

// The one entry of a minor combo for "all" major types.
constexpr TypeTextRow kAllOnly[] = {{"recordall", 65535}};

void CopyCaption(const char* section, const char* key, char* out) {
    // Emptied first, so a key without a record gives an empty text and not what the buffer held
    // before.
    out[0] = '\0';
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo(section, key, &info) == 1 && info) CopyTextCut(out, LOG_TYPE_TEXT_LEN, info->caption);
}

std::span<const TypeTextRow> MinorTableOf(int major) {
    switch (major) {
    case LOG_MAJOR_ALARM: return kAlarm;
    case LOG_MAJOR_EXCEPTION: return kException;
    case LOG_MAJOR_OPERATION: return kOperation;
    case LOG_MAJOR_INFORMATION: return kInformation;
    default: return {};
    }
}

// The minor rows the search offers for a major type on this recorder.
std::span<const TypeTextRow> OfferedMinorRows(int major) {
    switch (major) {
    case LOG_MAJOR_ALARM: return kAlarm;
    case LOG_MAJOR_EXCEPTION:
        // Asked before the IP channels: a URL camera model that has them too still gets this
        // table, which keeps "vierror".
        if (IsUrlCameraModel()) return kExceptionUrl;
        if (EngineHasIpChannels() != 0) return kExceptionIpc;
        return kException;
    // The two tables have different types, an array object and a plain array, so one side is made
    // a span to give both a common type.
    case LOG_MAJOR_OPERATION: return IsUrlCameraModel() ? std::span<const TypeTextRow>(kOperationUrl) : kOperation;
    case LOG_MAJOR_INFORMATION: return kInformation;
    default: return {};
    }
}

}  // namespace

std::span<const TypeTextRow> GetLogTypeTable(LogTypeTable table) {
    switch (table) {
    case LOG_TABLE_MAJOR: return kMajor;
    case LOG_TABLE_ALARM: return kAlarm;
    case LOG_TABLE_EXCEPTION: return kException;
    case LOG_TABLE_EXCEPTION_IPC: return kExceptionIpc;
    case LOG_TABLE_EXCEPTION_URL: return kExceptionUrl;
    case LOG_TABLE_OPERATION: return kOperation;
    case LOG_TABLE_OPERATION_URL: return kOperationUrl;
    case LOG_TABLE_INFORMATION: return kInformation;
    case LOG_TABLE_PARAMETER: return kParameter;
    // LOG_TABLE_COUNT and any other number end here with an empty span.
    default: return {};
    }
}

void LogMajorTypeText(int major, char* out) {
    if (!out) return;
    LookupTypeText(kSection, kMajor, static_cast<int>(std::size(kMajor)), major, out, LOG_TYPE_TEXT_LEN);
}

void LogMinorTypeText(const LogEntry* entry, char* out) {
    if (!out) return;
    out[0] = '\0';
    if (!entry) return;
    // "All" has no minor table of its own; the alarm table serves only for its "recordall" row.
    if (entry->major == LOG_TYPE_ALL) {
        LookupTypeText(kSection, kAlarm, static_cast<int>(std::size(kAlarm)), LOG_TYPE_ALL, out, LOG_TYPE_TEXT_LEN);
        return;
    }
    const std::span<const TypeTextRow> rows = MinorTableOf(entry->major);
    if (rows.empty()) return;
    LookupTypeText(kSection, rows.data(), static_cast<int>(rows.size()), entry->minor, out, LOG_TYPE_TEXT_LEN);
}

void LogParamTypeText(const LogEntry* entry, char* out) {
    if (!out) return;
    out[0] = '\0';
    if (!entry) return;
    // A reply of 0 means a row was found and the extra type no longer counts: parameter type 16
    // gives "param_alarm" whatever the extra type. Any other reply lets the switch below replace
    // the text.
    if (LookupTypeText(kSection, kParameter, static_cast<int>(std::size(kParameter)), entry->paramType, out,
                       LOG_TYPE_TEXT_LEN) == 0)
        return;
    switch (entry->extraType) {
    case 5: CopyCaption(kSection, "param_hddcycle", out); break;
    case 4:
    case 9:
    case 0x11000009: CopyCaption(kSection, "param_recplan", out); break;
    default: CopyTextCut(out, LOG_TYPE_TEXT_LEN, NotAvailableText()); break;
    }
}

void AddTypeRowsToCombo(HWND combo, std::span<const TypeTextRow> rows, const char* section) {
    for (const TypeTextRow& row : rows) {
        char caption[LOG_TYPE_TEXT_LEN];
        CopyCaption(section, row.key, caption);
        // The value goes along as the row's own number, which CB_SETCURINDEX and CB_GETCURINDEX
        // then use; the search hands that number to the engine.
        SendMessage(combo, CB_ADDSTRING, static_cast<WPARAM>(row.value), reinterpret_cast<LPARAM>(caption));
    }
}

void AddTypeRowsToCombo(HWND combo, std::span<const TypeTextRow> rows) {
    AddTypeRowsToCombo(combo, rows, kSection);
}

void FillMinorTypeCombo(HWND dialog, int major) {
    HWND combo = GetDlgItem(dialog, IDC_LOG_MINOR_TYPE);
    if (!combo) return;
    const LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
    // The count is read once, as it shrinks with each deletion, and the next row moves up to
    // position 0: 7 rows take 7 deletions of row 0.
    for (LRESULT i = 0; i < count; ++i) SendMessage(combo, CB_DELETESTRING, 0, 0);
    if (major == LOG_TYPE_ALL)
        AddTypeRowsToCombo(combo, kAllOnly, "searchrecord");
    else
        AddTypeRowsToCombo(combo, OfferedMinorRows(major));
    // Works for each known major type because the tables offered all hold a 65535 row; for an
    // unknown one the box is empty.
    SendMessage(combo, CB_SETCURINDEX, LOG_TYPE_ALL, 0);
}
