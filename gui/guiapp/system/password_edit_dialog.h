// The password change of the logged-in user's own row (SetEditUser names
// it): the old password, the new one twice and, for the administrator, the
// MAC address bound to the account. OK writes the whole user table. GUI
// thread only.
#pragma once

#include "common.h"

enum PasswordEditControl : int {
    IDC_PASSWD_OK = 4101,
    IDC_PASSWD_NAME = 5760,
    IDC_PASSWD_OLD = 5761,
    IDC_PASSWD_NEW = 5762,
    IDC_PASSWD_CONFIRM = 5763,
    IDC_PASSWD_MAC = 5764,
};

enum PasswordEditError : int {
    PASSWORD_EDIT_OLD_WRONG = -2,
    PASSWORD_EDIT_MISMATCH = -3,
    PASSWORD_EDIT_EMPTY = -4,  // the new password left empty
};

// Runs the dialog over owner; -1 without a row to edit, else what
// DialogBoxIndirectParam returns.
int OpenEditPasswordDialog(HWND owner);
LRESULT PasswordEditDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Checks the fields and puts the new password (and the administrator's
// MAC) into the row: 0 or a PasswordEditError (nothing changed then).
int ReadPasswordEditDialog(HWND dialog);
void ShowPasswordEditError(HWND dialog, int code);
