// The OSD page of the picture settings: per channel, the channel name, which
// OSD boxes are shown, the date and hour formats and the OSD attribute; the
// box positions are dragged on the live picture (area_setup.h). Edits of
// channels the page copied to wait in a pending table until the next store.
// GUI thread only.
#pragma once

#include "common.h"

enum : int {
    IDC_OSD_CHANNEL = 5152,
    IDC_OSD_NAME = 5153,
    IDC_OSD_SHOW_NAME = 5154,
    IDC_OSD_SHOW_DATE = 5155,
    IDC_OSD_SHOW_WEEK = 5156,
    IDC_OSD_DATE_FORMAT = 5157,
    IDC_OSD_HOUR_FORMAT = 5158,
    IDC_OSD_ATTRIBUTE = 5159,
    IDC_OSD_COPY_TO = 5161,
    IDC_OSD_SET = 4164,
    IDC_OSD_RECORD = 4189,
};

// Bytes of a channel name in the record (the last one is its terminator).
inline constexpr int OSD_NAME_BYTES = 32;

LRESULT OsdPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
// Mode 0 stores (0, -20 a refused character in the name, -1 a channel the
// engine refused, the others written all the same); mode 1 only remembers
// the page's channel in the pending table.
int StoreOsdPage(HWND page, int mode);
// Copies the page's OSD values to channel target (0: every listed channel
// but source); the next store writes them. 0, or the remember step's result.
int CopyOsdPage(HWND page, int source, int target);
// The page's edit copy (the OSD editor's target).
struct PictureConfig* GetOsdEditRecord();
// What the OSD boxes will show as the page's fields stand now: the name
// typed (the edit copy's when the field is empty) and the chosen formats.
struct OsdBoxLook ReadOsdPageLook(HWND page);
