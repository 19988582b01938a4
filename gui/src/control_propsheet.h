// Controls family, the property sheet: tabs over pages.
#pragma once

#include "common.h"

// ---- Property sheet -----------------------------------------------------------
// "propsheet": a row of tabs (top or bottom; equal, fitted or scrolling)
// over one page per tab. A page is a "static" child running the page
// procedure the screen supplies (DefaultPageProc when it gives none),
// filled from a DialogTemplate: caption the tab title, icon the tab icon's
// index in the system bitmap table (0 none), additional data to the page.
// A sheet takes pages while the head width / (page count + 1) is 10 or
// more in the equal and fitted layouts, so a 100-pixel sheet holds 10.
inline constexpr uint32_t PSS_EQUALTABS = 0x0;
inline constexpr uint32_t PSS_FITTABS = 0x1;
inline constexpr uint32_t PSS_SCROLLTABS = 0x2;
inline constexpr uint32_t PSS_BOTTOMTABS = 0x10;

inline constexpr int PSM_GETACTIVEPAGE = 0xF1C0;
inline constexpr int PSM_SETACTIVEINDEX = 0xF1C2;
inline constexpr int PSM_GETPAGE = 0xF1C3;
inline constexpr int PSM_GETACTIVEINDEX = 0xF1C4;
inline constexpr int PSM_GETPAGEINDEX = 0xF1C5;
inline constexpr int PSM_GETPAGECOUNT = 0xF1C6;
inline constexpr int PSM_GETTITLELENGTH = 0xF1C7;
inline constexpr int PSM_GETTITLE = 0xF1C8;
inline constexpr int PSM_SETTITLE = 0xF1C9;
inline constexpr int PSM_SHOWPAGE = 0xF1CA;  // lParam 0 disables the page, 1 enables it
inline constexpr int PSM_ADDPAGE = 0xF1D0;   // wParam the DialogTemplate, lParam the page procedure
inline constexpr int PSM_REMOVEPAGE = 0xF1D1;
inline constexpr int PSM_SHEETCMD = 0xF1D2;

inline constexpr int PSN_PAGECHANGED = 1;

// Messages to the pages.
inline constexpr int MSG_INITPAGE = 297;  // once, after its controls exist; lParam the additional data
inline constexpr int MSG_SHEETCMD = 299;  // relayed by PSM_SHEETCMD

// The key that moves a sheet to its next page.
inline constexpr int PS_NEXTPAGE_KEY = 156;

LRESULT PropSheetControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
