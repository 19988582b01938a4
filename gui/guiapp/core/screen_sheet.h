// The property sheet of a settings screen: a "propsheet" over the dialog's
// client area (5 pixels taller, so that its frame leaves the dialog's
// bottom edge) with one page per layout key the screen's section has, each
// page captioned by its key and given the dialog as its additional data.
// GUI thread only.
#pragma once

#include <cstdint>
#include <span>

#include "common.h"
#include "control_class.h"

struct SheetPage {
    const char* key;  // the layout key of the page's tab caption
    WNDPROC proc;
};

// Creates the sheet (control id, style without STYLE_VISIBLE) and its pages,
// shows page 0; tabIcon, when not 0, is the tabs' system picture. The sheet,
// or HWND_INVALID when it could not be made.
HWND CreateScreenSheet(HWND dialog, int id, uint32_t style, const char* section, std::span<const SheetPage> pages,
                       intptr_t tabIcon);
