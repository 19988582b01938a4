// Seam: what the window records, the z-order and the window-management
// handlers call in modules that are not built yet. Each stand-in does the
// least its callers need and says what the real module will add; each goes
// when its module lands.
//
// No locks of their own: they run on the desktop thread or the window's
// owner thread, as their callers do.
#include <cctype>
#include <cstring>

#include "window.h"
#include "window/window_internal.h"

// Desktop input routing: the window under the pointer, the window holding
// the buttons and their state. The routing fills them.
HWND g_mouseOverWindow;
HWND g_buttonWindow;
int g_buttonState;

// The IME and soft-keyboard windows show and hide themselves once they exist.
void HideInputHelpers() {}
void SetIpeditSwitchIconVisible(int) {}

// Menus are not built: no window holds one yet.
int DestroyMenu(HMENU) { return 0; }

// The caret module keeps each caret's blink time.
uint32_t GetCaretBlinkTime(HWND) { return 0; }

// Popup tracking: the chain ends, its owner is told and the regions are
// rebuilt; the menu's own end-of-tracking steps come with the menus.
int EndTrackPopupMenu() {
    TrackingMenu* head = g_trackedPopupMenu;
    if (!head) return 0;
    SendNotifyMessage(head->owner, MSG_MENU_TRACKING_ENDED, reinterpret_cast<WPARAM>(head->menuBar),
                      reinterpret_cast<LPARAM>(head->menu));
    g_trackedPopupMenu = nullptr;
    RecalcAllClipRegions();
    return 1;
}

