// The copy button's enabling (see copy_button.h).
#include "copy_button.h"

#include <optional>

#include "control.h"
#include "layout_buttons.h"
#include "window.h"

namespace {

// The entry of the channel being edited, from which nothing is copied.
int ReferenceEntry(int kind) { return kind == 2 ? 7 : 0; }

// The combo's entry; none for a missing combo.
std::optional<LRESULT> ComboEntry(HWND dialog, int comboId) {
    HWND combo = GetDlgItem(dialog, comboId);
    // An empty result keeps a missing combo apart from entry 0, which is a real choice.
    if (!combo) return std::nullopt;
    return SendMessage(combo, CB_GETCURINDEX, 0, 0);
}

void TellCopyButton(HWND dialog, bool enable) {
    HWND button = GetDlgItem(dialog, IDC_COPY_BUTTON);
    if (button) SendMessage(button, MSG_ENABLE, enable ? 1 : 0, 0);
}

}  // namespace

HWND CreateCopyButton(HWND page, const CtrlInfo* record, int y, uint32_t style) {
    if (!record) return HWND_INVALID;
    // The overflow is added to the record's width, so a record 80 wide whose caption needs 12 more
    // gives a button 92 wide.
    const int w = record->w + GetCtrlTextOverflow(record, BUTTON_CAPTION_PADDING);
    return CreateWindowEx("button", record->caption ? record->caption : "", style, 0, IDC_COPY_BUTTON, record->x, y, w,
                          record->h - 2, page, 0);
}

void EnableCopyButton(HWND dialog, int comboId, int kind) {
    const std::optional<LRESULT> entry = ComboEntry(dialog, comboId);
    // The test for a value comes first because an empty optional must not be dereferenced. With
    // kind 2, entry 0 enables the button, while entry 7 sends nothing and leaves its state as it
    // was.
    if (entry && *entry != ReferenceEntry(kind)) TellCopyButton(dialog, true);
}

void UpdateCopyButton(HWND dialog, int comboId, int kind) {
    const std::optional<LRESULT> entry = ComboEntry(dialog, comboId);
    // Both outcomes are sent: with kind 0, entry 3 sends 1 and entry 0 sends 0.
    if (entry) TellCopyButton(dialog, *entry != ReferenceEntry(kind));
}

void UpdateCopyButtonPair(HWND dialog, int comboA, int comboB) {
    const std::optional<LRESULT> entry = ComboEntry(dialog, comboA);
    if (!entry) return;
    // The reference here is entry 0 whatever the page's kind. As IsSpecialComboEntry answers 0,
    // combo A alone decides.
    TellCopyButton(dialog, *entry != 0 && !IsSpecialComboEntry(dialog, comboA) &&
                               !IsSpecialComboEntry(dialog, comboB));
}

int IsSpecialComboEntry(HWND /*dialog*/, int /*comboId*/) { return 0; }
