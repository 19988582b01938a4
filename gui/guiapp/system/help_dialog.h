// The help sheets: for each front-panel model a sheet of four pages (the
// panel keys, the playback keys, the playback tool bar and the PTZ keys),
// each a picture of the panel or the tool bar above a scrolled list of
// numbered texts, one per numbered key in the picture. The standard sheet
// and the second panel model's sheet share the tool-bar page. GUI thread
// only.
#pragma once

#include <cstddef>
#include <span>

#include "common.h"

inline constexpr int IDC_HELP_SHEET = 4143;
// The scrolled panes of the four pages, in page order.
inline constexpr int IDC_HELP_PANE_FIRST = 12448;
// The help text's limits: a line (its "\n" included) and the whole text.
inline constexpr size_t HELP_LINE_LEN = 127;
inline constexpr size_t HELP_TEXT_LEN = 2047;

// The sheets, modal over owner; what DialogBoxIndirectParam returns.
int OpenHelpDialog(HWND owner);
int OpenHelp09PanelDialog(HWND owner);
LRESULT HelpDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT Help09DlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT HelpContainerProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
LRESULT Help09ContainerProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// The pages.
LRESULT HelpPanelPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT HelpPlaybackPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT HelpToolPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT HelpPtzPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT Help09PanelPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT Help09PlaybackPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT Help09PtzPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);

// The text of a key list: "<n>: <caption>\n" for each key of section "help"
// with a caption, n its 1-based place in the list; with lastUnnumbered the
// last key adds "<caption>\n". Each line is cut to HELP_LINE_LEN bytes and
// the text to `size` - 1 bytes (at most HELP_TEXT_LEN), both on a whole
// character. Returns the text's length.
size_t BuildHelpText(std::span<const char* const> keys, bool lastUnnumbered, char* out, size_t size);
