// What the camera screens' forms place alike: a field right of its label
// record, the labels painted in white over the dark bottom band, and the
// text of a field read within a bound. GUI thread only.
#pragma once

#include <span>

#include "common.h"
#include "dialog_fields.h"

// A control of class at (label x + label w, y), GetGlobalDefine (widthIndex)
// wide and the label's h high, with caption text; y is the label's own y
// unless given (>= 0). HWND_INVALID when the label key is missing.
HWND CreateFormField(HWND dialog, const char* section, const char* key, const char* cls, uint32_t style, int id,
                     const char* text, int widthIndex = 0, int y = -1);
// A text field (sledit) as above with a length limit.
HWND CreateFormEdit(HWND dialog, const char* section, const char* key, uint32_t style, int id, int limit,
                    const char* text, int y = -1);
// The labels of keys at their records in white, then the dark band as high
// as (bandSection, "hint").
void PaintFormLabels(HWND dialog, const char* section, std::span<const char* const> keys, const char* bandSection);
// The text of control id into out (size bytes, at most limit bytes, cut on
// a whole character). FocusField and the account dialogs' reading are in
// dialog_fields.h.
void ReadBoundedText(HWND dialog, int id, char* out, size_t size, size_t limit);
// The value of a combobox's selected item (CB_GETCURINDEX); -1 without one.
int SelectedValue(HWND dialog, int id);
// The items "1".."4" with their numbers as values; value selected.
void FillRemoteChannels(HWND dialog, int id, int value);
