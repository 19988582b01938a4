// The start of an area set-up: a set-up button of the picture settings
// hides the sheet and the menus, shows the page's channel full screen and
// hands the page's edit copy to the live-view window, which lets the user
// place the OSD boxes (mode 4), the privacy masks (6), the tamper area (7)
// or the motion grid (8) on the live picture; mode 3 runs the image adjust
// panel instead. The live-view window ends the set-up and shows the sheet
// again; the edited copy reaches the engine with the page's next store.
// GUI thread only.
#pragma once

#include "common.h"

// 0, or -1 when the user may not set parameters (nothing changes then).
int StartAreaSetup(HWND page, int mode);
