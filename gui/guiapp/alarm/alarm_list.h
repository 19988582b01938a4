// The list views of the alarm source pages and the alarm-output chooser:
// the list over the client area above the bottom band, its columns from
// "alarmset" captions, and rows that carry their alarm's engine index (the
// row's data word, read back from the highlighted row). GUI thread only.
#pragma once

#include <cstdint>
#include <span>

#include "common.h"

inline constexpr int IDC_ALARM_LIST = 4155;
inline constexpr int ALARM_LIST_SELECT_KEY = 147;
inline constexpr int ALARM_LIST_TOGGLE_ALL_KEY = 155;

struct ListViewItem;

// The list, 0, 0, client width, client height - the "diskmanager"/"hint"
// height - 2; NULL when it could not be made.
HWND CreateAlarmList(HWND dialog, uint32_t style);
// Appends a column with the caption of (section, key).
void AddAlarmListColumn(HWND list, int index, const char* key, int width, uint32_t flags,
                        const char* section = "alarmset");
// Appends a row for engine index rowNumber with its cells (white text);
// NULL when the list refused it.
ListViewItem* AddAlarmListRow(HWND list, int position, int rowNumber, uint32_t flags,
                              std::span<const char* const> cells);
// Rewrites the cells of the row at position.
void SetAlarmListCells(HWND list, int position, std::span<const char* const> cells);
// The highlighted row's engine index; 0 when no row is highlighted.
int GetSelectedAlarmRow(HWND list, int* rowNumber);
// The bottom band of the alarm lists (as high as "diskmanager"/"hint").
void PaintAlarmListBand(HWND dialog);
