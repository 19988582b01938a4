// The main menu: nine picture buttons (manual record, record search, event
// search, alarm output, disks, settings, maintenance, help, shutdown) in a
// 3 x 3 grid over the hint bar. Each button checks the user's right where a
// right is needed, then opens its screen modally over the menu; a refused
// right shows the permission hint and leaves the menu open.
//
// Closing the menu hands the screen back to the live view: the live view is
// resumed, a language change under way is finished and a resolution change
// waiting for its confirmation is asked about. GUI thread only.
#pragma once

#include "common.h"

enum MainMenuButton : int {
    IDC_MAIN_RECORD = 4784,
    IDC_MAIN_SEARCH,
    IDC_MAIN_EVENT_SEARCH,
    IDC_MAIN_ALARM,
    IDC_MAIN_DISK,
    IDC_MAIN_CONFIG,
    IDC_MAIN_MAINTENANCE,
    IDC_MAIN_HELP,
    IDC_MAIN_SHUTDOWN,
};
inline constexpr int MAIN_MENU_BUTTONS = 9;

int OpenMainMenu(HWND owner);
LRESULT MainMenuProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// A button's action (code 0) or its hint (BN_SETFOCUS / BN_KILLFOCUS); -1
// when the user's right is refused (the hint is shown), else 0.
int DoMainMenuCommand(HWND dialog, int id, int code);
