// Clipped spans of a device context: horizontal and vertical runs of pixels
// clipped against the context's effective region and output rect, plotted
// with its raster-operation handlers. They run inside the drawing bracket,
// after the caller has set the context's current pixel, step and output rect
// and cleared its current clip rect, and take screen coordinates.
#pragma once

#include "gdi.h"

// The first rectangle of the band at or after y, cached as the DC's current
// clip rect; NULL (and the cache cleared) when y lies above or below the
// region. In a gap between bands the band found holds no row y.
ClipRect* FindDCBand(DeviceContext* dc, int y);
// Clips the span x .. x + w - 1 on row y to rc; TRUE when pixels remain.
BOOL ClipHSpanToRect(const Rect* rc, int* x, int y, int* w);
// Plots x1 to x2 inclusive on row y; nothing when x1 == x2. With step 2 only
// even columns are plotted, and a run that starts on an odd column starts
// one later and ends one earlier.
void DrawDCHSpan(DeviceContext* dc, int x1, int x2, int y);
// Plots rows min(y1, y2) to max(y1, y2) - 1 of column x; nothing when
// y1 == y2. With step 2 only even rows, as DrawDCHSpan.
void DrawDCVSpan(DeviceContext* dc, int y1, int y2, int x);
// From the current pixel address downwards, one pixel every step rows while
// n > 0, n counting down by the step. No clipping.
void DrawDCVRun(DeviceContext* dc, int n);
// Moves the current pixel address n rows of the frame down.
void StepDCRows(DeviceContext* dc, int n);
// Step callback of LineGenerator over a device context (the context): moves
// the current pixel address by (dx, dy) and plots there. No clipping: the
// caller clips the line first.
void StepDCLine(void* dc, int dx, int dy);
// Plots screen point (x, y) without clipping of its own.
void DrawDCPixelAt(DeviceContext* dc, int x, int y);
