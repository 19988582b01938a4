// The language page: the first screen of a start that runs the start-up
// wizard. Another language chosen here is stored (device configuration, the
// main configuration file, the engine), every window closes and the layout's
// captions and fonts are loaded again in the new language; the program goes
// on without a restart. GUI thread only.
#pragma once

#include "common.h"

inline constexpr int IDC_LANG_LIST = 5148;
// The style of a language list: a drop-down list that notifies and draws
// each language's name in that language's list font (CBS_LANGFONT), since
// every name is written in its own language's charset.
inline constexpr uint32_t LANG_LIST_STYLE = 0x4800080B;

// Runs the page over owner; what DialogBoxIndirectParam returns.
int OpenLangSelectDialog(HWND owner);
LRESULT LangSelectDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// Fills a language list box: one entry a language that has a name, tagged
// with its index + 1, and selects the entry of SystemInfo's language.
void FillLanguageList(HWND box);
// The language code of the list's selected entry; -1 when none is selected.
int SelectedLanguageCode(HWND box);
