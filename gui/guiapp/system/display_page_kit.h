// What the pages of the display settings share: their bottom buttons, the
// apply button's state, the labels and dark band they paint, the values of
// their list boxes and the sheet they close. GUI thread only.
#pragma once

#include <initializer_list>

#include "common.h"

inline constexpr int IDC_DISPLAY_PAGE_OK = 4101;
inline constexpr int IDC_DISPLAY_PAGE_APPLY = 4185;
// The message a sheet sends a page it leaves; a page answers 1.
inline constexpr int MSG_DISPLAY_PAGE_LEAVE = 298;

// OK, Cancel and the disabled Apply of "commons" along the page's bottom.
void CreateDisplayPageButtons(HWND page);
void EnableDisplayApply(HWND page, int enable);
// The dialog of the sheet the page belongs to (its additional data).
HWND DisplaySheetOf(HWND page);

// A page's Apply: store (0 when stored), then Apply disabled. 0 when stored.
int ApplyDisplayPage(HWND page, int (*store)(HWND page));
// The buttons every page has: Apply runs apply (ApplyDisplayPage), OK
// first lets the sheet check and store its other pages (screen_sheet.h),
// then runs apply and closes the sheet, cancel closes it. false for any
// other control.
bool DisplayPageButton(HWND page, int id, int (*apply)(HWND page));

// The item value of a list box, or fallback when the box is missing or has
// no entry selected.
int DisplayListValue(HWND page, int id, int fallback);
// 1 when the check box is checked, 0 when not, fallback when it is missing.
int DisplayCheckValue(HWND page, int id, int fallback);

// How far the check boxes of the rows move right so that their captions
// fit: the largest overflow of the rows' captions, capped so that the box
// stays within a field's width.
int DisplayCheckOffset(std::initializer_list<const char*> keys);

// The labels of "displayset" in white and the dark band as high as
// ("manualrecord", "hint"); extra, when given, draws the page's own marks
// in the same paint.
void PaintDisplayPage(HWND page, std::initializer_list<const char*> keys, void (*extra)(HDC hdc) = nullptr);
