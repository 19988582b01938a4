// What every modal screen does the same way: its dialog template built in
// code and centred on the current output's screen, its layout records looked
// up on the output it shows on, and the dark band along its bottom.
//
//     const CtrlInfo* ok = FindOutputRecord(kSection, "ok");  // NULL: leave it out
//     return RunScreenDialog(owner, proc, {w, h, caption, SCREEN_EXSTYLE});
//
// A record the layout lacks is NULL here (the lookup prints its own line);
// the screen leaves out what it would have made of it. GUI thread only.
#pragma once

#include <cstdint>

#include "common.h"
#include "config.h"
#include "window.h"

inline constexpr uint32_t SCREEN_STYLE = 0x28400000;
inline constexpr uint32_t SCREEN_EXSTYLE = 0x20000000;
// The search, result and device-browser dialogs and the start-up notice.
inline constexpr uint32_t SCREEN_EXSTYLE_FRAMED = 0x32000000;

// The keys that open a list's current row where a double click opens it:
// the remote's Select (147) and Enter, so that a keyboard reaches what the
// row holds without going round by a button.
inline constexpr int SCREEN_KEY_SELECT = 147;
inline bool OpensListRow(int scancode) { return scancode == SCREEN_KEY_SELECT || scancode == 28; }

struct ScreenDialogSize {
    int w;
    int h;
    const char* caption;  // NULL: none
    uint32_t exStyle;
};
// Runs proc as a modal dialog of that size centred on the current output's
// screen (or in the given screen size); what DialogBoxIndirectParam returns.
int RunScreenDialog(HWND owner, WNDPROC proc, const ScreenDialogSize& size);
int RunScreenDialogIn(HWND owner, WNDPROC proc, const ScreenDialogSize& size, int screenW, int screenH);

// The record of (section, key) on the main output; NULL when missing.
const CtrlInfo* FindMainRecord(const char* section, const char* key);
// The same on the current output: on the second output the record of its
// own layout, for the windows that have one there (HasCvbsLayout), else the
// main output's.
const CtrlInfo* FindOutputRecord(const char* section, const char* key);
// Its h, 0 when missing.
int OutputRecordHeight(const char* section, const char* key);
// The caption of window section `section` into out (size bytes), "" when
// the section is missing.
void CopyWindowCaption(const char* section, char* out, size_t size);
// The menu area of the current output: SystemInfo on the VGA display, else
// CVBS_SysInfo.
const MenuInfo& CurrentMenuInfo();
// RunScreenDialog for a screen as large as the menu area `menu`, captioned
// with the window caption of its layout section.
int RunMenuScreen(HWND owner, WNDPROC proc, const char* section, const MenuInfo& menu, uint32_t exStyle);
// 1 while the VGA display is the main output and the current output is the
// other one (the second output's screens are smaller then).
int OnSecondOutputOfVga();

// The screens' text colours: white text on the menu background.
void SetScreenTextColours(HDC hdc);
// Draws the caption of (section, key) of the current output at its place;
// nothing for a missing record.
void DrawRecordCaption(HDC hdc, const char* section, const char* key);

// Fills the screens' dark band (RGB 40, 39, 37), h high, along the bottom of
// the client area.
void FillBottomBand(HWND hwnd, HDC hdc, int h);
