// The "copy" button of the settings pages that copy one channel's settings
// to others: a combo box chooses the channel to copy to, and the button is
// enabled once the choice differs from the page's reference entry (the
// channel being edited: entry 0, or entry 7 on the pages of kind 2).
//
// The combo's choice is read with CB_GETCURINDEX; the button is told with
// MSG_ENABLE. A page calls these from its combo's CBN_SELCHANGE and after it
// refills the combo:
//
//     case IDC_CHANNEL:
//         if (code == CBN_SELCHANGE) UpdateCopyButton(hDlg, IDC_COPYTO, 0);
//
// A missing button or combo is left alone. GUI thread only.
#pragma once

#include "common.h"
#include "config.h"

inline constexpr int IDC_COPY_BUTTON = 4169;

// The copy button (IDC_COPY_BUTTON) of page at record's x and y, as high as
// record's h - 2, in style: as wide as the record, or wider to the right
// where its caption needs the room (a translation). The button, or
// HWND_INVALID (no record, or the window system refused it).
HWND CreateCopyButton(HWND page, const CtrlInfo* record, int y, uint32_t style);

// Enables the copy button when the combo's entry is not the reference
// entry; never disables it.
void EnableCopyButton(HWND dialog, int comboId, int kind);
// Enables the copy button when the combo's entry is not the reference
// entry, disables it otherwise.
void UpdateCopyButton(HWND dialog, int comboId, int kind);
// Pages with two choosers: enabled while combo A is not on its first entry
// and neither combo is on a special entry, disabled otherwise.
void UpdateCopyButtonPair(HWND dialog, int comboA, int comboB);
// Whether the combo's entry is one a copy may not start from: no combo has
// such an entry on this recorder, so 0.
int IsSpecialComboEntry(HWND dialog, int comboId);
