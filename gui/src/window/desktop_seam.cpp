// Seam: what the desktop procedure and its thread call in modules that are
// not built yet (the system texts). Each stand-in does the least the
// desktop needs and says what the real module adds.
// Desktop thread only, like their callers.
#include "window.h"
#include "window/window_internal.h"

// Set by the scroll bars while a part is pressed.
int g_sbButtonHeld;

// The system-text table comes with the message boxes.
void ResetSystemTexts() {}
