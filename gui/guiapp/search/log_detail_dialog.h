// The log entry detail: one entry of the current log search result, field
// by field (time, type, user, remote host, parameter type, the object
// concerned and the description), or, for a disk S.M.A.R.T. entry, the
// disk's serial number, firmware and model with the attribute list. The
// previous and next buttons step through the result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common.h"
#include "gui_engine.h"

inline constexpr int IDC_LOG_DETAIL_FIRST = 7168;  // + i: the value of row i
inline constexpr int IDC_LOG_DETAIL_TIME = 7168;
inline constexpr int IDC_LOG_DETAIL_TYPE = 7169;
inline constexpr int IDC_LOG_DETAIL_USER = 7170;
inline constexpr int IDC_LOG_DETAIL_HOST = 7172;
inline constexpr int IDC_LOG_DETAIL_PARAM = 7173;
inline constexpr int IDC_LOG_DETAIL_OBJECT = 7174;
inline constexpr int IDC_LOG_DETAIL_DESCRIPTION = 7175;
inline constexpr int IDC_LOG_DETAIL_SMART = 4155;
inline constexpr int IDC_LOG_DETAIL_USER_LABEL = 7178;
inline constexpr int IDC_LOG_DETAIL_HOST_LABEL = 7179;
inline constexpr int IDC_LOG_DETAIL_PARAM_LABEL = 7180;
inline constexpr int IDC_LOG_DETAIL_OBJECT_LABEL = 7181;
inline constexpr int IDC_LOG_PREVIOUS = 4097;
inline constexpr int IDC_LOG_NEXT = 4096;

// Room the value texts need, terminator included.
inline constexpr size_t LOG_VALUE_TEXT_LEN = 64;

// The shown entry and where it stands (the dialog is modal: one set).
extern LogSearchResult g_logDetailResult;
extern LogEntry g_logDetailEntry;
extern int g_logDetailIndex;
extern int g_logDetailCount;
extern int g_logDetailWidth;

// Runs the detail of the entry GetSelectedLogIndex names, modal over host.
int OpenLogDetailDialog(HWND host);
LRESULT LogDetailDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Reads entry k of the result and sets every text of the dialog.
void FillLogDetail(HWND dialog, int k);

// The texts of the rows (out holds LOG_VALUE_TEXT_LEN bytes).
// The local user of a local operation ("N/A" when empty), else the remote
// user (possibly empty).
void LogUserText(const LogEntry* entry, char* out);
// The channel's name; "N/A" for a channel that has none.
void LogChannelText(char* out, int channel);
// An alarm input (kind 1) or output (kind 2): "A<-n" / "A->n" below 256,
// "Dc<-n" / "Dc->n" (IP channel c, input or output n) from 256 on; another
// kind gives "".
void FormatAlarmLinkText(char* out, int value, int kind);
// The label and the value of the object row (label holds LOG_VALUE_TEXT_LEN
// bytes too).
void LogObjectText(const LogEntry* entry, char* label, char* value);

// Richer texts of an entry's parameters, for a description written out as
// text (nothing in the screens shows them). Each writes into out (size
// bytes, terminator included), cut on a whole character.
// The channels of a mask (bit c - 1 for channel c): "A%d " for analog
// channels, "D%d " for IP channels.
void FormatLogChannelList(char* out, size_t size, uint64_t channels);
// Alarm inputs by reference (below 256 analog, else IP channel x 256 +
// input): "A<-%d " and "D%d<-%d ".
void FormatLogAlarmInList(char* out, size_t size, const int32_t* inputs, size_t count);
// A 6-byte hardware address as one 48-bit number, first byte highest.
void FormatLogMacNumber(char* out, size_t size, const uint8_t* mac6);
// The entry as lines "<label>: <value>", each ended by "\r\n": time, type,
// user, host, parameter, object and description, as the dialog shows them.
void FormatLogDetailText(char* out, size_t size, const LogEntry* entry);

// The eight columns of a S.M.A.R.T. attribute list w wide.
void AddSmartListColumns(HWND list, int w);
