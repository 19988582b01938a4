// Test seam of the text output: every run of text drawn through a device
// context (TextOutLen and the calls built on it, the tabbed calls and
// DrawTextEx2 line by line) is reported with the window of its DC (NULL for
// the screen DC and memory DCs of no window), the box it takes on the screen
// before clipping (the pen's advance wide, its lines high) and its bytes.
// The layout tests measure labels and captions against the controls around
// them with it; the product leaves it NULL. The observer runs on the drawing
// thread inside the DC's output: it must not draw or take a drawing lock.
#pragma once

#include <atomic>

#include "common.h"

using TextRunObserver = void (*)(HWND hwnd, const Rect& box, const char* text, int len);
extern std::atomic<TextRunObserver> g_textRunObserver;
