// The account dialogs' field helpers (see dialog_fields.h).
#include "dialog_fields.h"

#include <cstring>

#include "window.h"

namespace {

// Looks up a dialog's field by id and turns a null handle into HWND_INVALID, so the helpers that
// read, empty and focus a field have one value to test before they send it anything.
HWND Field(HWND dialog, int id) {
    HWND field = GetDlgItem(dialog, id);
    return field && field != HWND_INVALID ? field : HWND_INVALID;
}

}  // namespace

void ReadFieldText(HWND dialog, int id, char* out, int size) {
    if (!out || size <= 0) return;
    // Clearing comes before the lookup, so a missing field still leaves an empty string.
    std::memset(out, 0, static_cast<size_t>(size));
    if (HWND field = Field(dialog, id); field != HWND_INVALID)
        SendMessage(field, MSG_GETTEXT, static_cast<WPARAM>(size - 1), reinterpret_cast<LPARAM>(out));
}

void EmptyField(HWND dialog, int id) {
    if (HWND field = Field(dialog, id); field != HWND_INVALID) SetWindowText(field, "");
}

void FocusField(HWND dialog, int id) {
    if (HWND field = Field(dialog, id); field != HWND_INVALID) SetFocusChild(field);
}
