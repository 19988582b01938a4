// The IP channel dialog: the connection of one IP channel (address, port,
// the camera's own channel, vendor, user name and password), handed over
// by the camera list with SetIpcEditChannel (1, channel from 1).
// GUI thread only.
#pragma once

#include "common.h"

// The controls, one a row.
enum : int {
    IDC_IPCH_NUMBER = 10576,
    IDC_IPCH_ADDR,
    IDC_IPCH_PORT,
    IDC_IPCH_REMOTE,
    IDC_IPCH_VENDOR,
    IDC_IPCH_USER,
    IDC_IPCH_PASSWORD,
};

int OpenIpChannelEditDialog(HWND owner);
LRESULT IpChannelEditDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
