// The X server's pointer for the tests under xvfb-run.
#pragma once

// The default screen's width; 0 without a display.
int XScreenWidthForTest();
// Moves the pointer to (x, y) of the root window; false without a display.
bool WarpXPointerForTest(int x, int y);
