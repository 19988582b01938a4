// The log's type tables: the keyed rows that name each major, minor and
// parameter type number of a log entry (captions of layout section
// "searchlog"), the texts the result list and the detail dialog show for an
// entry, and the minor-type combo box of the log search.
//
// 65535 stands for "all" in every table. A number no row holds reads
// "Unknown Type Value: <number>". The tables are constant; GUI thread only
// for what touches the layout or a dialog.
#pragma once

#include <cstddef>
#include <span>

#include "common.h"
#include "gui_engine.h"
#include "text_helpers.h"

inline constexpr int LOG_TYPE_ALL = 65535;
inline constexpr int LOG_MAJOR_ALARM = 1;
inline constexpr int LOG_MAJOR_EXCEPTION = 2;
inline constexpr int LOG_MAJOR_OPERATION = 3;
inline constexpr int LOG_MAJOR_INFORMATION = 4;
// The disk S.M.A.R.T. information entry.
inline constexpr int LOG_MINOR_HDD_SMART = 162;

// The combo boxes of the log search.
inline constexpr int IDC_LOG_MAJOR_TYPE = 5025;
inline constexpr int IDC_LOG_MINOR_TYPE = 5026;

// Room every type text needs, terminator included.
inline constexpr size_t LOG_TYPE_TEXT_LEN = 64;

// The tables (rows in the order the combo boxes list them).
enum LogTypeTable {
    LOG_TABLE_MAJOR,
    LOG_TABLE_ALARM,
    LOG_TABLE_EXCEPTION,          // full
    LOG_TABLE_EXCEPTION_IPC,      // recorders with IP channels: no "vierror"
    LOG_TABLE_EXCEPTION_URL,      // URL camera models: no IP-camera rows
    LOG_TABLE_OPERATION,          // full
    LOG_TABLE_OPERATION_URL,      // URL camera models: no IP-camera rows
    LOG_TABLE_INFORMATION,
    LOG_TABLE_PARAMETER,
    LOG_TABLE_COUNT
};
std::span<const TypeTextRow> GetLogTypeTable(LogTypeTable table);

// The caption of the major type (out holds LOG_TYPE_TEXT_LEN bytes).
void LogMajorTypeText(int major, char* out);
// The minor type text of the entry by its major type; major 65535 gives the
// caption of "recordall", any other major outside 1..4 nothing.
void LogMinorTypeText(const LogEntry* entry, char* out);
// The parameter type text of the entry; a type no row holds falls back on
// "param_hddcycle" (extra type 5), "param_recplan" (4, 9, 0x11000009) or
// "N/A".
void LogParamTypeText(const LogEntry* entry, char* out);

// Refills combo box 5026 of the dialog with the minor types of the major
// type and selects "all".
void FillMinorTypeCombo(HWND dialog, int major);
// Adds the rows of a table to a combo box (wParam the value, lParam the
// caption).
void AddTypeRowsToCombo(HWND combo, std::span<const TypeTextRow> rows);
// The same with the captions of another section.
void AddTypeRowsToCombo(HWND combo, std::span<const TypeTextRow> rows, const char* section);
