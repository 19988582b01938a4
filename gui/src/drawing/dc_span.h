// Clipped spans of a device context: horizontal and vertical runs of pixels
// clipped against the context's effective region and output rect, plotted
// with its raster-operation handlers. They run inside the drawing bracket and
// take screen coordinates.
#pragma once

#include "common.h"

// Plots x1 to x2 inclusive on row y; nothing when x1 == x2.
void DrawDCHSpan(DeviceContext* dc, int x1, int x2, int y);
// Plots rows min(y1, y2) to max(y1, y2) - 1 of column x; nothing when y1 == y2.
void DrawDCVSpan(DeviceContext* dc, int y1, int y2, int x);
