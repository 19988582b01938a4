// The live view's placeholder picture read ahead. The program's start
// loads the file on a thread of its own while the window system starts,
// into the screen's pixels as the screen has them on every host but a 15-
// or 16-bit one, and the live-view window's creation takes that bitmap as
// it is instead of reading the file on its way to the first frame; on a
// screen of another format it reads the file. A window made again later (a
// restart, tests) reads the file itself.
//
// Started and taken on the thread that runs the program; no lock beyond the
// thread's join.
#pragma once

#include "gdi.h"

// Starts loading file on its own thread; nothing when one is pending.
void PrefetchPlaceholderPicture(const char* file);
// Loads file into bmp in the format of hdc: the pending prefetch of the
// same file (waiting for its thread) where hdc has the format it was loaded
// in, else from the file. 0, or the loader's error code with bmp left
// empty.
int LoadPlaceholderPicture(HDC hdc, Bitmap* bmp, const char* file);
// Ends a prefetch nobody took (a start that failed, the program's stop).
void DropPlaceholderPrefetch();
