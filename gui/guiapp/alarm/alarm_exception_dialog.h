// The alarm and exception status list: the alarms and exceptions active on
// the output the user looks at, with the channel, alarm input, disk and
// remote address each kind has. A snapshot taken at opening; read-only.
//
// The one screen of the alarm family that takes the current output's menu
// size and, on the second output, that output's layout records.
// GUI thread only.
#pragma once

#include <cstddef>
#include <functional>

#include "common.h"
#include "gui_engine.h"

// At most this many entries are listed (the engine's count is outside data).
inline constexpr int ALARM_STATUS_MAX_ROWS = 1024;
inline constexpr size_t ALARM_STATUS_CELL_LEN = 80;

// Event kinds of the entries. The channel events name the channel (from 1)
// in the entry's value, an alarm input event the input (from 1; IP channel
// c's input n as c * 256 + n).
enum AlarmEventKind : int {
    EVENT_HDFULL = 0,
    EVENT_HDERROR = 1,
    EVENT_NETBROKEN = 2,
    EVENT_IPCONFLICT = 3,
    EVENT_ILLEGALACCESS = 4,
    EVENT_VIEXCEPTION = 5,
    EVENT_LOSS = 7,
    EVENT_ALARMIN = 9,
    EVENT_TAMPER = 10,
    EVENT_MOTION = 11,
};

// Calls visit with each entry of the engine's status list of an output, in
// order: at most ALARM_STATUS_MAX_ROWS, and none past the first the engine
// cannot give. The number of entries visited.
int ForEachAlarmStatusEntry(int output, const std::function<void(const AlarmStatusEntry& entry)>& visit);

// Modal on the current output; 0.
int OpenAlarmExceptionDialog(HWND parent);
LRESULT AlarmExceptionDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Fills the list once from the engine's status list of the current output.
void FillAlarmExceptionList(HWND dialog);

// The five cells of one entry: event, channel, alarm input, disk, address
// (ALARM_STATUS_CELL_LEN bytes each).
struct AlarmStatusCells {
    char text[5][ALARM_STATUS_CELL_LEN];
};
void FormatAlarmStatusCells(const AlarmStatusEntry& entry, AlarmStatusCells* cells);
