// The live view's placeholder picture read ahead. The program's start
// decodes the file on a thread of its own while the window system starts
// (the picture does not depend on the screen's format until it is converted
// into it), and the live-view window's creation takes it from there instead
// of reading the file on its way to the first frame. A window made again
// later (a restart, tests) reads the file itself.
//
// Started and taken on the thread that runs the program; no lock beyond the
// thread's join.
#pragma once

#include "gdi.h"

// Starts decoding file on its own thread; nothing when one is pending.
void PrefetchPlaceholderPicture(const char* file);
// Loads file into bmp in the format of hdc: from the pending prefetch of
// the same file (waiting for its thread), else from the file. 0, or the
// loader's error code with bmp left empty.
int LoadPlaceholderPicture(HDC hdc, Bitmap* bmp, const char* file);
// Ends a prefetch nobody took (a start that failed, the program's stop).
void DropPlaceholderPrefetch();
