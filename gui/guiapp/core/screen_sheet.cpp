// Settings screens' property sheets (see screen_sheet.h).
#include "screen_sheet.h"

#include "control.h"
#include "screen_dialog.h"
#include "window.h"

namespace {

// Folds both empty answers, null and HWND_INVALID, into nullptr, so callers need a single test.
HWND PageAt(HWND sheet, int index) {
    const auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, static_cast<WPARAM>(index), 0));
    return page && page != HWND_INVALID ? page : nullptr;
}

// A page without an Apply button counts as holding no edits, so SheetRefusesOk neither checks nor
// stores it.
bool HoldsEdits(HWND page) {
    HWND apply = GetDlgItem(page, SHEET_APPLY_ID);
    return apply && apply != HWND_INVALID && IsWindowEnabled(apply);
}

// The page is made the current one first, so that a refusal shows over it
// and leaves the sheet there.
bool Refused(HWND sheet, int index, HWND page, WPARAM command) {
    SendMessage(sheet, PSM_SETACTIVEINDEX, static_cast<WPARAM>(index), 0);
    return SendMessage(page, MSG_SHEETCMD, command, 0) != 0;
}

}  // namespace

HWND CreateScreenSheet(HWND dialog, int id, uint32_t style, const char* section, std::span<const SheetPage> pages,
                       intptr_t tabIcon) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    HWND sheet = CreateWindowEx("propsheet", "", style | STYLE_VISIBLE, 0, id, 0, 0, rc.right, rc.bottom + 5, dialog, 0);
    if (sheet == HWND_INVALID || !sheet) return HWND_INVALID;
    for (const SheetPage& page : pages) {
        const CtrlInfo* key = FindOutputRecord(section, page.key);
        // A key the section lacks adds no page, and later pages move up. With keys A, B and C and
        // no record for B, C becomes page 1, so a page index must not be used as an index into
        // pages.
        if (!key) continue;
        DialogTemplate t{};
        t.caption = key->caption ? key->caption : "";
        t.icon = reinterpret_cast<HICON>(tabIcon);
        t.addData = reinterpret_cast<DWORD_PTR>(dialog);
        SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&t), reinterpret_cast<LPARAM>(page.proc));
    }
    SendMessage(sheet, PSM_SETACTIVEINDEX, 0, 0);
    return sheet;
}

LRESULT AnswerSheetCommand(HWND page, WPARAM command, const SheetPageChecks& checks) {
    // A function left out answers 0, which SheetRefusesOk reads as consent.
    if (command == SHEET_CHECK_EDITS) return checks.check ? checks.check(page) : 0;
    if (command == SHEET_STORE_EDITS) return checks.apply ? checks.apply(page) : 0;
    return 0;
}

bool SheetRefusesOk(HWND page, int id) {
    if (id != SHEET_OK_ID || !page || page == HWND_INVALID) return false;
    HWND sheet = GetParent(page);
    const LRESULT own = SendMessage(sheet, PSM_GETPAGEINDEX, reinterpret_cast<WPARAM>(page), 0);
    // Asking for the page back by its index proves that the parent really is a sheet holding it. A
    // parent that answers 0 to a message it doesn't know would otherwise pass as a sheet with this
    // page first.
    if (own < 0 || PageAt(sheet, static_cast<int>(own)) != page) return false;
    // The pressed page is checked even when its Apply is disabled, and needs no page switch first.
    if (SendMessage(page, MSG_SHEETCMD, SHEET_CHECK_EDITS, 0) != 0) return true;
    const int count = static_cast<int>(SendMessage(sheet, PSM_GETPAGECOUNT, 0, 0));
    // Every check first: nothing is stored while one page would refuse.
    for (const WPARAM command : {SHEET_CHECK_EDITS, SHEET_STORE_EDITS}) {
        for (int i = 0; i < count; ++i) {
            HWND other = PageAt(sheet, i);
            // The pressed page is left out of both rounds because its own OK handler stores its
            // edits later. With OK on page 1 and edits on 0 and 2, the order is check 0, check 2,
            // store 0, store 2.
            if (!other || other == page || !HoldsEdits(other)) continue;
            if (Refused(sheet, i, other, command)) return true;
        }
    }
    // Refused switched the sheet to each page it asked, so the pressed page is brought back before
    // its handler goes on.
    SendMessage(sheet, PSM_SETACTIVEINDEX, static_cast<WPARAM>(own), 0);
    return false;
}
