// Seam: what the desktop procedure and its thread call in modules that are
// not built yet (popup tracking, the system texts, window geometry). Each stand-in
// does the least the desktop needs and says what the real module adds.
// Desktop thread only, like their callers.
#include "window.h"
#include "window/window_internal.h"

// Set by the scroll bars while a part is pressed.
int g_sbButtonHeld;


// The system-text table comes with the message boxes.
void ResetSystemTexts() {}

// ShowWindow and MoveWindow come with the window geometry; the desktop's
// own handlers do what they will ask of it.
void HideHelperWindow(HWND hwnd) {
    DispatchDesktopWindowMessage(MSG_DT_HIDEWINDOW, reinterpret_cast<WPARAM>(hwnd), 0);
}

void MoveHelperWindow(HWND hwnd, const Rect* rc) {
    DispatchDesktopWindowMessage(MSG_DT_MOVEWINDOW, reinterpret_cast<WPARAM>(hwnd),
                                 reinterpret_cast<LPARAM>(rc));
}
