// Windows family: windows, messages, dialogs, menus, input and the start and
// stop of the window system.
#pragma once

#include "common.h"

// Writes the width and height of an output into size[0] and size[1];
// returns 3.
int GetScreenExtentEx(int dispId, int* size);

// Aligns a dirty rectangle of an output for the engine (x to a multiple of
// align, y and height to even) and clips it to the output's screen. Returns 1
// when the result is not empty.
int SetPixelAlign(int dispId, int* x, int* y, int* w, int* h, int align);
