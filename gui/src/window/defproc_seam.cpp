// Seam: what the geometry, the non-client area and the default procedures
// call in modules that are not built yet (the edits' input-mode icons). Each
// stand-in does the least its callers need and says what the real module
// adds; each goes when its module lands.
//
// No locks of their own; they run on the thread of the window they serve.
#include <cstring>

#include "window.h"
#include "window/window_internal.h"

// ---- Edits and input helpers ----
void ResetInputHelperState() {}
