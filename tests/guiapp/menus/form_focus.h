// Where the keys of a screen go, for the key tables of this folder: the form
// Tab walks (the dialog, or the page on show of the sheet it holds), its
// fields and their reading order, and the control of it that has the focus.
#pragma once

#include <string>
#include <vector>

#include "control.h"
#include "window.h"

namespace form_focus {

inline bool IsShownSheet(HWND c) {
    const ControlClassInfo* cls = ControlOf(c)->ClassInfo;
    return cls && std::string(cls->name) == "PROPSHEET" && (c->Style & STYLE_VISIBLE);
}

// The form Tab walks: the dialog, or the page on show of the sheet it holds.
inline HWND FormOf(HWND dialog) {
    for (HWND c = dialog->FirstChild; c; c = ControlOf(c)->Next)
        if (IsShownSheet(c)) {
            auto page = reinterpret_cast<HWND>(SendMessage(c, PSM_GETACTIVEPAGE, 0, 0));
            if (page && page != HWND_INVALID) return page;
        }
    return dialog;
}

// The pages of the sheet the dialog holds, 1 for a plain form.
inline int PageCount(HWND dialog) {
    for (HWND c = dialog->FirstChild; c; c = ControlOf(c)->Next)
        if (IsShownSheet(c)) return static_cast<int>(SendMessage(c, PSM_GETPAGECOUNT, 0, 0));
    return 1;
}

// The form's focused control, or NULL.
inline HWND Focused(HWND form) {
    HWND f = GetFocusChild(form);
    return f == HWND_INVALID ? nullptr : f;
}

// What a user can move to: shown, enabled, not a label.
inline std::vector<HWND> FieldsOf(HWND form) {
    std::vector<HWND> out;
    for (HWND c = form->FirstChild; c; c = ControlOf(c)->Next)
        if ((c->Style & STYLE_VISIBLE) && !(c->Style & STYLE_DISABLED) &&
            !(SendMessage(c, MSG_GETDLGCODE, 0, 0) & DLGC_STATIC))
            out.push_back(c);
    return out;
}

// b comes after a in reading order: on a row further down, or on the same
// row (its top within a's upper half, or a's within its) further right.
inline bool ReadsAfter(HWND a, HWND b) {
    const Rect& ra = a->Rect;
    const Rect& rb = b->Rect;
    const bool sameRow = (rb.top >= ra.top && rb.top < ra.top + (ra.bottom - ra.top + 1) / 2) ||
                         (ra.top >= rb.top && ra.top < rb.top + (rb.bottom - rb.top + 1) / 2);
    return sameRow ? rb.left > ra.left : rb.top > ra.top;
}

inline std::string Where(HWND c) {
    return "id " + std::to_string(c->ID) + " at (" + std::to_string(c->Rect.left) + ", " +
           std::to_string(c->Rect.top) + ")";
}

}  // namespace form_focus
