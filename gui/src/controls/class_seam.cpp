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
    WEC_3DBOX_LIGHT = 24,
    WEC_CONTROL_DEF = 28,
    WEC_HILIGHT_LOSTFOCUS = 36,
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

int RegisterSleditClass() { return AddPlaceholder("sledit", 1, WEC_3DBOX_LIGHT); }
int RegisterProgressBarControl() { return AddPlaceholder("progressbar", 0, WEC_CONTROL_DEF); }
int RegisterTrackBarControl() { return AddPlaceholder("trackbar", 0, WEC_CONTROL_DEF); }
int RegisterComboboxControl() { return AddPlaceholder("combobox", 0, WEC_CONTROL_DEF); }
int RegisterIpeditClass() { return AddPlaceholder("ipedit", 1, WEC_CONTROL_DEF); }
int RegisterCombineControl() { return AddPlaceholder("combine", 0, WEC_HILIGHT_LOSTFOCUS); }
int RegisterPropSheetControl() { return AddPlaceholder("propsheet", 0, WEC_NONE); }
