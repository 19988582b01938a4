// Buttons made from the layout database, and the measure that lets a row of
// them grow to fit its captions.
//
// Most screens end with a row of push buttons along the bottom of the
// dialog (OK, Cancel, Apply, ...). Their captions, x and sizes come from the
// screen's layout section; their y is always the dialog's bottom: the
// button's top is at client bottom - h + 1 and it is h - 2 high, so it sits
// inside the dark band the screen paints there (as high as its "hint" key).
// A key missing from the layout leaves its button out (the lookup prints its
// own diagnostic line).
//
// A row whose captions may be wider than the layout planned (translations)
// is built with CreateLayoutButtonFit, adding each returned widening to the
// next button's offset:
//
//     int shift = 0;
//     shift += CreateLayoutButtonFit(hDlg, kSection, "play", IDC_PLAY, 1, shift, 4);
//     shift += CreateLayoutButtonFit(hDlg, kSection, "backup", IDC_BACKUP, 1, shift, 4);
//     CreateLayoutButtonFit(hDlg, "commons", "cancel", IDCANCEL, 1, shift, 4);
//
// Fields placed after a label use GetCtrlTextOverflow the same way (the
// label's record and LABEL_FIELD_GAP): the field moves right by the overflow;
// a column of fields moves by the largest overflow of its labels
// (LabelsOverflow), so that it stays a column.
//
// GUI thread only; nothing here keeps state.
#pragma once

#include <initializer_list>

#include "common.h"
#include "config.h"

// Room between a label's text and the field placed after it, and between a
// push button's caption and each side of the button, in every language.
inline constexpr int LABEL_FIELD_GAP = 8;
inline constexpr int BUTTON_CAPTION_MARGIN = 3;
// What a push button needs beyond its caption's width for that margin: its
// caption box leaves 2 pixels on the left and 1 on the right, a focused or
// pressed button draws its caption 1 pixel further right, and a control's
// width loses its lowest bit (CreateWindowEx places controls on even pixels).
inline constexpr int BUTTON_CAPTION_PADDING = 2 * BUTTON_CAPTION_MARGIN + 3;

// Styles of a bottom-row button: visible child tab stop, and the same
// created disabled.
inline constexpr uint32_t LAYOUT_BUTTON_STYLE = 0x48020000;
inline constexpr uint32_t LAYOUT_BUTTON_STYLE_DISABLED = 0x4C020000;

// A "button" with the caption of (section, key) at the key's x on the
// bottom row of parent, w wide, enabled unless enabled is 0. 1 when the
// button was created; 0 when the key is missing or the creation failed.
// The "ok" key's button is its form's default (BS_FORMDEFAULT): Enter in a
// text field or spin box of the form presses it, on every screen.
int CreateLayoutButton(HWND parent, const char* section, const char* key, int id, int enabled);

// Makes the form's button id its default, as the layout's OK is: for a form
// whose confirming button is another (Search, Add, Upgrade) or is not made
// from the layout.
void MarkFormDefault(HWND form, int id);

// The same with the key's record of the current output (FindOutputRecord):
// on the second output, a window with a layout of its own there places the
// button by that layout.
int CreateOutputLayoutButton(HWND parent, const char* section, const char* key, int id, int enabled);

// The same at xOffset + the key's x, widened by GetCtrlTextOverflow (the
// key's record, extra). Returns the widening (0 when the key is missing),
// also when the window system refused the button, so that the rest of the
// row keeps its place.
int CreateLayoutButtonFit(HWND parent, const char* section, const char* key, int id, int enabled,
                          int xOffset, int extra);

// How many pixels the record's caption, measured with MeasureTextWidth
// (caption, extra), is wider than the record's w; 0 when it fits, when the
// record is NULL or has no caption.
int GetCtrlTextOverflow(const CtrlInfo* record, int extra);

// The largest GetCtrlTextOverflow (label, LABEL_FIELD_GAP) of the labels
// (NULL ones are left out), rounded up to an even count: how far the fields
// placed after them move right (a control's place loses its lowest bit).
int LabelsOverflow(std::initializer_list<const CtrlInfo*> labels);
