// The ATM settings form: a choice of input, the ATM's address, a choice of
// ATM type, and the start position, length and content of the symbol, card
// and business fields of the ATM's messages. A form only: it reads and
// stores nothing, its boxes have no entries, its fields start blank and OK
// closes it like Cancel. No screen opens it yet. GUI thread only.
#pragma once

#include "common.h"

inline constexpr int ATM_TEXT_MAX = 32;
inline constexpr int IDC_ATM_DEFAULT = 4206;

// Modal over host, at the main output's menu size; 0 for every way out.
int OpenAtmSetDialog(HWND host);
LRESULT AtmSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
