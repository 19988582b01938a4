// Seam: what the desktop procedure and its thread call in modules that are
// not built yet (the soft keyboard's input modes, output switching and menu
// slots, popup tracking, the system texts, window geometry). Each stand-in
// does the least the desktop needs and says what the real module adds.
// Desktop thread only, like their callers.
#include "window.h"
#include "window/window_internal.h"

// Output switching allows a switch once the switching module says so; the
// key handling reads it.
int g_switchDispEnabled = 1;
// Set by the scroll bars while a part is pressed.
int g_sbButtonHeld;

// The input modes come with the soft keyboard: none is set yet.
int GetInputMode() { return 0; }

// The power key's close comes with output switching: until then the
// current output's screens are told to close the way close-all does.
void PowerKeyCloseAll() { CloseAllMainWindows(); }

// Menu slots are given out by output switching; no screen holds one yet.
void ClearMenuSlots(int) {}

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
