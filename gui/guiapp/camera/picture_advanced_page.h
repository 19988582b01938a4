// The advanced page of the picture settings: per channel the privacy-mask,
// tamper, motion and video-loss switches, the on-screen set-up of their
// areas and the image adjust panel (area_setup.h), the alarm linkage of the
// three detections, copies to other channels and the store. Edits of
// channels copied to wait in a pending table until the next store.
// GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

enum : int {
    IDC_ADV_CHANNEL = 5280,
    IDC_ADV_IMAGE_ADJUST = 4159,
    IDC_ADV_MASKS = 5282,
    IDC_ADV_TAMPER = 5283,
    IDC_ADV_MOTION = 5284,
    IDC_ADV_VIDEO_LOSS = 5285,
    IDC_ADV_COPY_TO = 5286,
    IDC_ADV_MASK_SET = 5298,
    IDC_ADV_TAMPER_SET = 5299,
    IDC_ADV_MOTION_SET = 5300,
    IDC_ADV_TAMPER_LINK = 5315,
    IDC_ADV_MOTION_LINK = 5316,
    IDC_ADV_LOSS_LINK = 5317,
};

LRESULT PictureAdvancedPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
// Mode 0 stores (0, or -1 when the engine refused a channel: the others are
// written all the same and the refused ones stay pending); mode 1 only
// remembers the page's channel in the pending table.
int StoreAdvancedPage(HWND page, int mode);
// Copies the page's detection settings to target (0: every listed channel
// but source); each target keeps its own motion record-channel mask.
void CopyAdvancedPage(HWND page, int source, int target);
// Loads channel into the page (its pending edits, else the engine's record).
void LoadAdvancedPage(HWND page, int channel);
// The OSD page chose a channel: the advanced page shows it too.
void FollowOsdChannel(int channel);
// The page's edit copy (the target of the area set-up and the image adjust).
PictureConfig* GetAdvancedEditRecord();
