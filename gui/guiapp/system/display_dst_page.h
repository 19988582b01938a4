// The daylight-saving page of the display settings: on/off, the start and
// end of summer time (month, week of the month, weekday, hour) and the
// bias. Apply and OK store what the page shows (after the settings right is
// checked). Not offered in simplified Chinese. GUI thread only.
#pragma once

#include "common.h"

enum DisplayDstIds {
    IDC_DST_ENABLE = 5152,
    IDC_DST_START_MONTH = 5153,
    IDC_DST_START_WEEK = 5154,
    IDC_DST_START_WEEKDAY = 5155,
    IDC_DST_START_HOUR = 5156,
    IDC_DST_END_MONTH = 5157,
    IDC_DST_END_WEEK = 5158,
    IDC_DST_END_WEEKDAY = 5159,
    IDC_DST_END_HOUR = 5160,
    IDC_DST_BIAS = 5161,
};

LRESULT DisplayDstPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);

// The bias entry (0..3 for 30, 60, 90, 120 minutes) a stored bias selects:
// 1 below 30, else bias / 30 - 1; -1 (no entry) above 120.
int DstBiasEntry(uint32_t bias);
