// The keys given back to the screens under a mode (see screen_return.h).
#include "screen_return.h"

#include "window.h"
#include "window_dialogs.h"

namespace {

bool IsOpen(HWND hwnd) { return hwnd && hwnd != HWND_INVALID && IsWindow(hwnd); }

}  // namespace

bool ReturnKeysToScreens(HWND live, std::initializer_list<HWND> screens) {
    if (!IsOpen(live)) return false;
    // Disabled again only under a modal screen whose end enables it: one
    // hosted elsewhere (by the other output's window after a switch) would
    // end without a look at the live view.
    const HWND modal = ReturnHostToModalDialog(live);
    HWND top = modal ? modal : live;
    for (HWND screen : screens) {
        if (!IsOpen(screen)) continue;
        ShowWindow(screen, SW_SHOW);
        top = screen;
    }
    SetActiveWindow(top);
    return modal != nullptr;
}
