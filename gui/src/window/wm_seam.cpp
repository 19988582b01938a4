// Seam: what the window records, the z-order and the window-management
// handlers call in modules that are not built yet. Each stand-in does the
// least its callers need and says what the real module will add; each goes
// when its module lands.
//
// No locks of their own: they run on the desktop thread or the window's
// owner thread, as their callers do.
#include <cctype>
#include <cstring>

#include "control.h"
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

// Controls are destroyed with their own module; until then a main window has
// none of its own making.
void DestroyAllControls(HWND) {}

// Ending a modal dialog: the code goes to the result the dialog loop keeps
// in AddData2 and the dialog is destroyed; the host's re-enabling comes with
// the dialogs.
BOOL EndDialog(HWND hwnd, int code) {
    if (!IsMainWindow(hwnd)) return FALSE;
    int* result = reinterpret_cast<int*>(hwnd->AddData2);
    if (!result) return FALSE;
    *result = code;
    DestroyMainWindow(hwnd);
    return TRUE;
}



// The control-class registry answers the class messages once it exists.
int AddNewControlClass(const ControlClassDesc*) { return -1; }
int DeleteControlClass(const char*) { return -1; }
ControlClassInfo* FindControlClass(const char*) { return nullptr; }
int CopyControlClassInfo(ControlClassDesc*, int) { return -1; }
