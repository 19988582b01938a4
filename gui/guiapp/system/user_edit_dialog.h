// The add/edit-user dialog over the row SetEditUser names: the account's
// name (typed when adding, shown when editing), password and confirmation,
// level, bound MAC address, and the rights button. OK writes the whole
// user table; cancel re-reads it from the engine, dropping every change
// made in memory (rights, level defaults). GUI thread only.
#pragma once

#include "common.h"

enum UserEditControl : int {
    IDC_USEREDIT_OK = 4101,
    IDC_USEREDIT_RIGHTS = 4163,
    IDC_USEREDIT_NAME = 5760,
    IDC_USEREDIT_PASSWORD = 5761,
    IDC_USEREDIT_CONFIRM = 5762,
    IDC_USEREDIT_LEVEL = 5763,
    IDC_USEREDIT_MAC = 5764,
};

// What ReadUserEditDialog refuses.
enum UserEditError : int {
    USER_EDIT_PASSWORD_MISMATCH = -3,
    USER_EDIT_NAME_EMPTY = -4,
    USER_EDIT_NAME_CHARS = -5,
    USER_EDIT_NAME_USED = -6,
    USER_EDIT_PASSWORD_EMPTY = -7,  // a new account needs a password
};

// Runs the dialog over owner; -1 without a row to edit, else what
// DialogBoxIndirectParam returns.
int OpenUserEditDialog(HWND owner);
LRESULT UserEditDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Checks the fields and puts them into the edited row: 0 or a UserEditError
// (nothing changed then).
int ReadUserEditDialog(HWND dialog);
// The hint of a refusal, with the focus on the field to mend.
void ShowUserEditError(HWND dialog, int code);
