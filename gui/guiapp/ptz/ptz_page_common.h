// What the PTZ menu's three pages share: their bottom-row buttons, the list
// they show, the row they act on and the dark band they paint.
#pragma once

#include "common.h"
#include "config.h"
#include "control_listview.h"
#include "window_dialogs.h"

// The pages' layout section.
inline constexpr char kPtzMenuSection[] = "ptzmenu";

// A bottom-row button of a page from its "ptzmenu" record of the current
// output, moved left by shiftLeft and widened by widen; the button or
// HWND_INVALID.
HWND CreatePtzPageButton(HWND page, const char* key, int id, int enabled, int shiftLeft = 0, int widen = 0);
// The list of a page at (0, y), the page's width, h high.
HWND CreatePtzPageList(HWND page, int y, int h);
// A column of the list with the caption of a "ptzmenu" key (main output).
void AddPtzListColumn(HWND list, const char* key, int width, int checkColumn);
// One row at position `position`, its cells filled later; NULL on failure.
ListViewItem* AddPtzListRow(HWND list, int position, uint32_t flags);
void SetPtzListCell(HWND list, ListViewItem* row, int column, const char* text);
// The highlighted row's position (from 1; raised to 1 when below), 0 when
// no row is highlighted.
int GetPtzListSelection(HWND list);
// The caption of a "ptzmenu" key of the main output ("" when missing).
const char* PtzMenuCaption(const char* key);
// The "commons" "yes" / "no" text.
void PtzYesNoText(int yes, char* out, size_t size);
// The height of the pages' dark band: ("netset", "hint") of the main
// layout, which the second output shares.
int PtzHintBandHeight();
// The dark band along the bottom of a page, as high as ("netset", "hint").
void PaintPtzPageBand(HWND page);
// The page's width and height.
int PtzPageWidth(HWND page);
int PtzPageHeight(HWND page);
// The template of a PTZ window without controls: the screens' style, the
// given ex-style and caption, at rc.
DialogTemplate PtzWindowTemplate(const Rect& rc, uint32_t exStyle, const char* caption);
// 1 for a real window handle.
inline bool IsPtzWindow(HWND hwnd) { return hwnd != HWND_INVALID && hwnd != nullptr; }
