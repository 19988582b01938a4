// The picture settings: a modal sheet with the OSD page (osd_page.h) and the
// advanced page (picture_advanced_page.h), opened from the settings menu and
// the camera list. GetPictureSetWindow answers the sheet while it runs.
// GUI thread only.
#pragma once

#include "common.h"
#include "record_channel_list.h"

enum : int {
    IDC_PICTURE_SHEET = 4143,
    IDC_PICTURE_APPLY = 4185,
    IDC_PICTURE_COPY = 4169,
};

// Runs the sheet over host; its end code (0).
int OpenPictureSetDialog(HWND host);
LRESULT PictureSetSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// The dialog of the sheet a page belongs to (the page's additional data).
HWND PictureSheetOf(HWND page);
// The pages' channel lists: the channels of ListRecordChannels (analog ones
// only when the engine has no IP channels), each with its channel number as
// value; with all, the "all" entry (value 0) first.
void FillPictureChannels(HWND page, int id, int all);
// The channels a copy from source to target reaches: target, or for 0
// every listed channel (analog ones whatever the list shows) but source.
RecordChannelList PictureCopyTargets(int source, int target);
