// Seam: the start and stop of the menu and accelerator modules, which land
// with their own records. Until then there is nothing to set up.
#include "window.h"
#include "window/window_internal.h"

int InitMenuSystem() { return 1; }
void TerminateMenuSystem() {}
int InitAccel() { return 1; }
void TerminateAccel() {}
