// Seam: the two text-output calls the caption drawing makes. The glyph
// rendering module defines both; this file goes when it lands (the link
// reports both names twice while it stays). Until then captions measure as
// empty (the caller's zeroed extent is left alone) and draw nothing.
#include "window/window_internal.h"

int TextOutLen(HDC, int, int, const char*, int) { return 0; }
void GetTextExtentEx(HDC, const char*, int, SIZE*, int) {}
