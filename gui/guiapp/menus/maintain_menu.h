// The maintenance menu: five picture buttons (upgrade, log, defaults,
// configuration files, system information) over the hint bar, opened from
// the main menu. It loads its own pictures when it opens. GUI thread only.
#pragma once

#include "common.h"

enum MaintainMenuButton : int {
    IDC_MAINTAIN_UPDATE = 4784,
    IDC_MAINTAIN_LOG,
    IDC_MAINTAIN_DEFAULT,
    IDC_MAINTAIN_CONFIGURATION,
    IDC_MAINTAIN_INFO,
};
inline constexpr int MAINTAIN_MENU_BUTTONS = 5;
// The exit button's id.
inline constexpr int IDC_MAINTAIN_EXIT = 4104;

int OpenMaintainMenu(HWND owner);
LRESULT MaintainMenuProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// As DoMainMenuCommand.
int DoMaintainMenuCommand(HWND dialog, int id, int code);
// The pictures the menu loads: normal ones then selected ones.
extern const char* const kMaintainMenuBitmapKeys[2 * MAINTAIN_MENU_BUTTONS];
