// Seam: what the geometry, the non-client area and the default procedures
// call in modules that are not built yet (the scroll bars' drawing, the
// edits' input-mode icons, the message boxes). Each stand-in does the least its callers need
// and says what the real module adds; each goes when its module lands.
//
// No locks of their own; they run on the thread of the window they serve.
#include <cstring>

#include "window.h"
#include "window/window_internal.h"

// ---- Scroll bars ----
// The bars' numbers and tracking are the scroll-bar module's; their drawing
// comes with it later (no bar is drawn until then).
int g_hsbState;
int g_vsbState;

void DrawScrollBars(HWND, HDC) {}

// ---- Edits and input helpers ----
void SetSleditSwitchIconVisible(int) {}

// ---- Message boxes ----
// Set while the modeless message box is open; the message boxes keep it.
int g_modelessBoxOpen;
