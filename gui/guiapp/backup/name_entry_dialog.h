// The name entry of the search-result screens: one line of up to 32
// characters, refused when empty (after trimming blanks) or when it holds
// a character a file name may not. The name stays for GetNameEntryText
// after OK; cancel leaves it empty.
#pragma once

#include <cstddef>

#include "common.h"

inline constexpr int IDC_NAME_ENTRY_OK = 4101;
inline constexpr int IDC_NAME_ENTRY_EDIT = 4099;
inline constexpr size_t NAME_ENTRY_LEN = 64;
inline constexpr int NAME_ENTRY_MAX_CHARS = 32;

// Runs the dialog modally over owner; 0.
int OpenNameEntryDialog(HWND owner);
LRESULT NameEntryDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// The name last confirmed ("" after cancel).
const char* GetNameEntryText();
