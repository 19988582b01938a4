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

void SetIpeditSwitchIconVisible(int) {}

