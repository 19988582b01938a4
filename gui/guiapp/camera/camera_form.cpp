// The camera screens' form placement (see camera_form.h).
#include "camera_form.h"

#include <algorithm>
#include <cstdio>

#include "control.h"
#include "gdi.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

namespace {
// Places, paints and reads form fields from layout records, so the camera dialogs need only name a
// section and a key. Missing records and controls are tolerated: creation returns HWND_INVALID,
// reading gives an empty string or -1, and filling does nothing.
bool Exists(HWND h) { return h && h != HWND_INVALID; }
}  // namespace

HWND CreateFormField(HWND dialog, const char* section, const char* key, const char* cls, uint32_t style, int id,
                     const char* text, int widthIndex, int y) {
    const CtrlInfo* r = FindOutputRecord(section, key);
    if (!r) return HWND_INVALID;
    // The field begins where its label ends: a label at x 40 and 120 wide puts it at 160. A
    // negative y means the label's own line.
    return CreateWindowEx(cls, text ? text : "", style, 0, id, r->x + r->w, y >= 0 ? y : r->y,
                          GetGlobalDefine(widthIndex), r->h, dialog, 0);
}

HWND CreateFormEdit(HWND dialog, const char* section, const char* key, uint32_t style, int id, int limit,
                    const char* text, int y) {
    HWND edit = CreateFormField(dialog, section, key, "sledit", style, id, text, 0, y);
    if (Exists(edit)) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    return edit;
}

void PaintFormLabels(HWND dialog, const char* section, std::span<const char* const> keys, const char* bandSection) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (const char* key : keys) DrawRecordCaption(hdc, section, key);
    FillBottomBand(dialog, hdc, OutputRecordHeight(bandSection, "hint"));
    EndPaint(dialog, hdc);
}

void ReadBoundedText(HWND dialog, int id, char* out, size_t size, size_t limit) {
    if (size == 0) return;
    // Set before the control is looked up, so the caller gets a valid empty string even if it is
    // missing.
    out[0] = '\0';
    HWND h = GetDlgItem(dialog, id);
    if (!Exists(h)) return;
    char text[256] = "";
    SendMessage(h, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
    // The smaller bound wins and one byte is kept for the terminator: with size 33, a limit of 100
    // keeps at most 32 bytes and a limit of 20 at most 20.
    const size_t keep = CutTextLength(text, std::min(limit, size - 1));
    std::copy_n(text, keep, out);
    out[keep] = '\0';
}

int SelectedValue(HWND dialog, int id) {
    HWND h = GetDlgItem(dialog, id);
    return Exists(h) ? static_cast<int>(SendMessage(h, CB_GETCURINDEX, 0, 0)) : -1;
}

void FillRemoteChannels(HWND dialog, int id, int value) {
    HWND box = GetDlgItem(dialog, id);
    if (!Exists(box)) return;
    for (int n = 1; n <= 4; ++n) {
        char text[12];
        std::snprintf(text, sizeof text, "%d", n);
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
    }
    // A value outside 1..4 selects item 1.
    SendMessage(box, CB_SETCURINDEX, static_cast<WPARAM>(value >= 1 && value <= 4 ? value : 1), 0);
}
