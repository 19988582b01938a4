// The administrator's account list: every used row of the user table with
// its number, name, level and bound MAC address, and the buttons that add,
// delete and edit accounts. Editing one's own row opens the password change
// instead of the account dialog. GUI thread only.
#pragma once

#include "common.h"

enum UserSetControl : int {
    IDC_USER_LIST = 4155,
    IDC_USER_ADD = 4160,
    IDC_USER_DELETE = 4161,
    IDC_USER_EDIT = 4162,
};

// Runs the list over owner; what DialogBoxIndirectParam returns.
int OpenUserSetDialog(HWND owner);
LRESULT UserSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Refills the list from the cached table. 0.
int FillUserList(HWND dialog);
// Edits the highlighted row (row 0 when none is): 0, or -1 when the current
// user may not edit it (the permission hint shown).
int EditSelectedUser(HWND dialog);
void UserListNotify(HWND list, int id, int code, DWORD_PTR addData);
