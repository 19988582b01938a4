// The start and end time of the record, event and log searches, read from
// the search dialog's date box and its hour, minute and second spin boxes.
//
// The dialog holds a date combo box (kind CBS_DATE) and three spin combo
// boxes for each end of the range, with the ids below. The record filled is
// a struct tm cleared first, then year, month (0..11), day, hour, minute
// and second; the year is less 1900 unless fullYear is non-zero (for the
// engine's records that keep the full year):
//
//     struct tm start;
//     ReadSearchStartTime(&start, hDlg, 0);
//     time_t from = mktime(&start);
//
// The date box is asked for the year first: that also puts a mistyped date
// back to the one it showed before, so the month and day read next belong to
// it. A date box without a date gives a year of -1 (less 1900 when asked).
// GUI thread only.
#pragma once

#include <ctime>

#include "common.h"

inline constexpr int IDC_SEARCH_START_DATE = 4946;
inline constexpr int IDC_SEARCH_START_HOUR = 4949;
inline constexpr int IDC_SEARCH_START_MINUTE = 4950;
inline constexpr int IDC_SEARCH_START_SECOND = 4951;
inline constexpr int IDC_SEARCH_END_DATE = 4952;
inline constexpr int IDC_SEARCH_END_HOUR = 4955;
inline constexpr int IDC_SEARCH_END_MINUTE = 4956;
inline constexpr int IDC_SEARCH_END_SECOND = 4957;

// 0; -1 and nothing read for a NULL record.
int ReadSearchStartTime(struct tm* tm, HWND dialog, int fullYear);
int ReadSearchEndTime(struct tm* tm, HWND dialog, int fullYear);
