// The account table the user screens edit: the cached UserConfig
// (GetUserConfig), changed in place and written whole to the engine after
// every completed change. Used rows are contiguous from row 0 (the
// administrator), so a list position is the row's index.
//
// Names of outside rows fill up to their 32 bytes without a terminator:
// every read and comparison here stays inside the field. GUI thread only.
#pragma once

#include <cstddef>

#include "common.h"
#include "gui_engine.h"

// The edit modes SetEditUser hands the user dialogs.
enum UserEditMode : int {
    USER_EDIT_ADD = 0,
    USER_EDIT_EDIT = 2,
    USER_EDIT_OWN_PASSWORD = 3,
};

// Writes the cached table to the engine with the current login and saves the
// parameters when the write succeeded; the engine's result of the write.
int SaveUserConfig(HWND dialog);
// The cached row of index 0..31; NULL outside.
UserRow* UserRowAt(int index);
// 1 when the row holds an account (its name is not empty).
int IsUsedUserRow(const UserRow& row);
// The first row with an empty name; -1 when all 32 are used.
int FindFreeUserRow(const UserConfig& users);
// Another row than `except` whose name equals name (compared inside the
// 32-byte field); its index or -1.
int FindUserByName(const UserConfig& users, const char* name, int except);
// Clears row (1..31) and moves the later rows up one place; row 31 ends
// empty. -1 for the administrator's row or an index outside the table.
int RemoveUserRow(UserConfig& users, int row);
// The row's name as a terminated text (out: size bytes).
void CopyUserName(char* out, size_t size, const UserRow& row);
