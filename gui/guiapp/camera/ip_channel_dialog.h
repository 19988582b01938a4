// The IP channel dialog: the connection of one IP channel (address, port,
// the camera's own channel, vendor, user name and password), handed over
// by the camera list with SetIpcEditChannel (1, channel from 1).
// GUI thread only.
#pragma once

#include "common.h"

enum : int {
    IDC_IPCH_FIRST = 10576,  // + row (number, address, port, remote channel, vendor, user, password)
};

int OpenIpChannelEditDialog(HWND owner);
LRESULT IpChannelEditDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
