// The camera list: every channel with its source, address, port and
// connection; the hub that opens the network camera search, the IP channel
// dialog, a channel's picture settings and the analog channel group dialog,
// and deletes IP channels. Opened by the settings menu (editable) and the
// start-up wizard (not editable: SetCamSourceEditable (0) first).
// GUI thread only.
#pragma once

#include "common.h"

enum : int {
    IDC_CAMSRC_LIST = 4155,
    IDC_CAMSRC_GROUP = 4224,
    IDC_CAMSRC_DELETE = 4144,
    IDC_CAMSRC_IPCHANNEL = 4198,
    IDC_CAMSRC_SEARCH = 4188,
    IDC_CAMSRC_EDIT = 4164,
};

// Runs the camera list over owner; its end code (0).
int OpenCameraSourceDialog(HWND owner);
LRESULT CamSourceDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// The list's notifications (selection, double click).
void CamSourceListNotify(HWND list, int id, int code, DWORD_PTR addData);
