// The upgrade sheet: a local page that asks the engine to upgrade from a
// file on a removable device, and an FTP page naming a server. While an
// upgrade runs (the busy byte, upgrade_watch.h) the sheet cannot be
// cancelled or closed from its caption. GUI thread only.
#pragma once

#include "common.h"

enum SysUpdateControl : int {
    IDC_UPDATE_SHEET = 4143,
    IDC_UPDATE_START = 4142,     // "update" on both pages
    IDC_UPDATE_DEVICE = 4195,    // reads the device list again
    IDC_UPDATE_PROGRESS = 9472,
    IDC_UPDATE_TEXT = 9471,      // "updating" above the local page's bar
    IDC_UPDATE_FTP_LABEL = 9470,  // the FTP page's label above its bar
    IDC_UPDATE_FTP_ADDRESS = 4100,
};
// The longest FTP server address the field takes.
inline constexpr int FTP_ADDRESS_CHARS = 32;

// Runs the sheet over owner; what DialogBoxIndirectParam returns.
int OpenSysUpdateDialog(HWND owner);
LRESULT SysUpdateDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT LocalUpdatePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT FtpUpdatePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
