// Seam: the registration of the control classes that are not built yet.
// InitControlClasses stops at the first class that fails to register, so
// each class still to come is registered here under its own name, with the
// cursor and background it will have, and a placeholder procedure that
// hands every message to the default control procedure. A class's entry
// goes when its module lands with its own registration.
//
// Called by InitControlClasses before the desktop thread starts (and by
// InitExtendedControls on the GUI thread, through the desktop).
#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "window.h"
#include "controls/control_classes.h"

namespace {

// A control of a class not built yet: a plain child window.
LRESULT PlaceholderControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

enum : int {
    WEC_CONTROL_DEF = 28,
    WEC_NONE = -1,  // the white system pixel
};

ControlClassDesc PlaceholderDesc(const char* name, int cursor, int colour) {
    ControlClassDesc desc{};
    desc.name = name;
    desc.cursor = GetSystemCursor(cursor);
    desc.bkColor = colour >= 0 ? WinElementColors[colour] : SysPixelIndex[15];
    desc.proc = PlaceholderControlProc;
    return desc;
}

int AddPlaceholder(const char* name, int cursor, int colour) {
    const ControlClassDesc desc = PlaceholderDesc(name, cursor, colour);
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}

}  // namespace


int RegisterListViewControl() {
    ControlClassDesc desc = PlaceholderDesc("ListView", 0, WEC_CONTROL_DEF);
    return RegisterWindowClass(&desc);
}
