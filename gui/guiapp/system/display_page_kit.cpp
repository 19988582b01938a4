// The display settings pages' common parts (see display_page_kit.h).
#include "display_page_kit.h"

#include <algorithm>

#include "config.h"
#include "control.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "window.h"

namespace {

// Gives the display pages one way to create their buttons, apply, read controls and paint. A page
// passes its own store or apply function, and the helpers decide from a result of 0 whether Apply
// is disabled and the sheet closed. The helpers keep no state of their own.
constexpr char kSection[] = "displayset";
enum { kEditLen = 0, kCheckLen = 1 };

// Folds the two forms of a missing control, HWND_INVALID and null, into null, so callers need one
// test.
HWND Control(HWND page, int id) {
    HWND control = GetDlgItem(page, id);
    return control == HWND_INVALID ? nullptr : control;
}

}  // namespace

void CreateDisplayPageButtons(HWND page) {
    CreateLayoutButton(page, "commons", "ok", IDC_DISPLAY_PAGE_OK, 1);
    CreateLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateLayoutButton(page, "commons", "apply", IDC_DISPLAY_PAGE_APPLY, 0);
}

void EnableDisplayApply(HWND page, int enable) {
    if (HWND apply = Control(page, IDC_DISPLAY_PAGE_APPLY)) SendMessage(apply, MSG_ENABLE, enable ? 1 : 0, 0);
}

HWND DisplaySheetOf(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

int ApplyDisplayPage(HWND page, int (*store)(HWND page)) {
    // A refused store leaves Apply enabled, so the user can correct the page and try again.
    if (store(page) != 0) return -1;
    EnableDisplayApply(page, 0);
    return 0;
}

bool DisplayPageButton(HWND page, int id, int (*apply)(HWND page)) {
    switch (id) {
    case IDC_DISPLAY_PAGE_APPLY: apply(page); return true;
    case IDC_DISPLAY_PAGE_OK:
        // The order matters: apply runs when the sheet has not refused, and the sheet closes when
        // apply returned 0. Otherwise the page stays open.
        if (!SheetRefusesOk(page, id) && apply(page) == 0) SendMessage(DisplaySheetOf(page), MSG_CLOSE, 0, 0);
        return true;
    case IDCANCEL: SendMessage(DisplaySheetOf(page), MSG_CLOSE, 0, 0); return true;
    default: return false;
    }
}

int DisplayListValue(HWND page, int id, int fallback) {
    HWND box = Control(page, id);
    // Asks for the selection first, since the value query alone is not used to tell that nothing
    // is selected.
    if (!box || SendMessage(box, CB_GETCURSEL, 0, 0) < 0) return fallback;
    return static_cast<int>(SendMessage(box, CB_GETCURINDEX, 0, 0));
}

int DisplayCheckValue(HWND page, int id, int fallback) {
    if (!Control(page, id)) return fallback;
    return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0;
}

int DisplayCheckOffset(std::initializer_list<const char*> keys) {
    int offset = 0;
    for (const char* key : keys) offset = std::max(offset, GetCtrlTextOverflow(FindMainRecord(kSection, key), 4));
    const int edit = GetGlobalDefine(kEditLen);
    // Past a third of the field the box jumps to the field's right end. With a field of 150 and a
    // box of 20, an overflow of 40 stays 40, while 60 becomes 130.
    return offset > edit / 3 ? edit - GetGlobalDefine(kCheckLen) : offset;
}

void PaintDisplayPage(HWND page, std::initializer_list<const char*> keys, void (*extra)(HDC hdc)) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    for (const char* key : keys) DrawRecordCaption(hdc, kSection, key);
    if (extra) extra(hdc);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}
