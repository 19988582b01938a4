// The copy button's enabling (see copy_button.h).
#include "copy_button.h"

#include <optional>

#include "control.h"
#include "window.h"

namespace {

// The entry of the channel being edited, from which nothing is copied.
int ReferenceEntry(int kind) { return kind == 2 ? 7 : 0; }

// The combo's entry; none for a missing combo.
std::optional<LRESULT> ComboEntry(HWND dialog, int comboId) {
    HWND combo = GetDlgItem(dialog, comboId);
    if (!combo) return std::nullopt;
    return SendMessage(combo, CB_GETCURINDEX, 0, 0);
}

void TellCopyButton(HWND dialog, bool enable) {
    HWND button = GetDlgItem(dialog, IDC_COPY_BUTTON);
    if (button) SendMessage(button, MSG_ENABLE, enable ? 1 : 0, 0);
}

}  // namespace

void EnableCopyButton(HWND dialog, int comboId, int kind) {
    const std::optional<LRESULT> entry = ComboEntry(dialog, comboId);
    if (entry && *entry != ReferenceEntry(kind)) TellCopyButton(dialog, true);
}

void UpdateCopyButton(HWND dialog, int comboId, int kind) {
    const std::optional<LRESULT> entry = ComboEntry(dialog, comboId);
    if (entry) TellCopyButton(dialog, *entry != ReferenceEntry(kind));
}

void UpdateCopyButtonPair(HWND dialog, int comboA, int comboB) {
    const std::optional<LRESULT> entry = ComboEntry(dialog, comboA);
    if (!entry) return;
    TellCopyButton(dialog, *entry != 0 && !IsSpecialComboEntry(dialog, comboA) &&
                               !IsSpecialComboEntry(dialog, comboB));
}

int IsSpecialComboEntry(HWND /*dialog*/, int /*comboId*/) { return 0; }
