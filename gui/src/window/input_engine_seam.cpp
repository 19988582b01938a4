// Seam: the input engines belong to the window manager's low-level events,
// which replace this file. Until they land, the cursor finds no engine and no
// calibration here; tests install fakes of their own. No locks: the pointers
// are set before the threads that read them start.
#include "window.h"

InputEngine* g_inputEngine = nullptr;
void (*g_mouseCalibrationHook)(int* x, int* y) = nullptr;
