// The property sheet of a settings screen: a "propsheet" over the dialog's
// client area (5 pixels taller, so that its frame leaves the dialog's
// bottom edge) with one page per layout key the screen's section has, each
// page captioned by its key and given the dialog as its additional data.
//
// Each page of a settings sheet has its own OK, Cancel and Apply; Apply is
// enabled while the page holds edits not yet stored. OK stands for the
// whole sheet, though: it stores the edits of every page, and refuses them
// all while one page's edits would be refused. A page takes part by
// answering MSG_SHEETCMD with AnswerSheetCommand and by letting
// SheetRefusesOk see its OK first:
//
//     case MSG_SHEETCMD: return AnswerSheetCommand(page, wParam, {CheckPage, ApplyPage});
//     case MSG_COMMAND:
//         if (SheetRefusesOk(page, LOWORD(wParam))) return 0;  // stays open on the refused page
//         ...the page's own OK stores its edits and closes the sheet
//
// GUI thread only.
#pragma once

#include <cstdint>
#include <span>

#include "common.h"
#include "control_class.h"

struct SheetPage {
    const char* key;  // the layout key of the page's tab caption
    WNDPROC proc;
};

// Creates the sheet (control id, style without STYLE_VISIBLE) and its pages,
// shows page 0; tabIcon, when not 0, is the tabs' system picture. The sheet,
// or HWND_INVALID when it could not be made.
HWND CreateScreenSheet(HWND dialog, int id, uint32_t style, const char* section, std::span<const SheetPage> pages,
                       intptr_t tabIcon);

// ---- OK of a settings sheet ---------------------------------------------------
inline constexpr int SHEET_OK_ID = 4101;
inline constexpr int SHEET_APPLY_ID = 4185;  // enabled while its page holds edits
// What the sheet asks a page through MSG_SHEETCMD (wParam).
inline constexpr WPARAM SHEET_CHECK_EDITS = 1;  // 0 when they may be stored
inline constexpr WPARAM SHEET_STORE_EDITS = 2;  // 0 when stored

struct SheetPageChecks {
    // Checks what the page shows as its Apply does, without storing it: 0,
    // or non-zero after the refusal's hint with the focus on the field.
    // NULL: the page refuses nothing.
    int (*check)(HWND page);
    // The page's Apply (the right, the store, Apply disabled): 0 when stored.
    // NULL: the page has nothing to store.
    int (*apply)(HWND page);
};
// A page's answer to MSG_SHEETCMD: the result of its check or Apply for
// the two commands above, 0 for any other.
LRESULT AnswerSheetCommand(HWND page, WPARAM command, const SheetPageChecks& checks);

// Command id pressed on page: for OK, the page and then every other page of
// its sheet that holds edits are checked, each made the current page
// first, and only when none refuses are the other pages' edits stored, in
// tab order. true when the OK is refused: the sheet stays open on the page
// that refused (its field focused by its check). false for any other
// command, for a page outside a sheet, and when the page may go on to store
// its own edits and close the sheet.
bool SheetRefusesOk(HWND page, int id);
