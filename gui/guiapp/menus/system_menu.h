// The settings menu: ten picture buttons, one per settings screen, in rows
// of four over the main menu's hint bar. It checks no rights itself: each
// settings screen checks the right to change parameters when it applies.
// Two buttons follow the device and the user: the picture button opens the
// camera source unless the recorder is a URL-camera model, and a user other
// than the administrator gets his own password in place of the user list.
// GUI thread only.
#pragma once

#include "common.h"

enum SystemMenuButton : int {
    IDC_SYS_DISPLAY = 6400,
    IDC_SYS_PICTURE,
    IDC_SYS_RECORD,
    IDC_SYS_NETWORK,
    IDC_SYS_ALARM,
    IDC_SYS_PTZ,
    IDC_SYS_RS232,
    IDC_SYS_PREVIEW,
    IDC_SYS_EXCEPTION,
    IDC_SYS_USER,
};
inline constexpr int SYSTEM_MENU_BUTTONS = 10;
inline constexpr int IDC_SYS_EXIT = 4104;

int OpenSystemMenu(HWND owner);
LRESULT SystemMenuProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// A button's action (code 0) or its hint (BN_SETFOCUS / BN_KILLFOCUS); 0.
int DoSystemMenuCommand(HWND dialog, int id, int code);
