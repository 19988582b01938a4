// The line generator with its two span operations passed in: the exported
// LineGenerator draws its diagonal steps through a device context's clipped
// spans; tests pass recorders instead.
#pragma once

#include "gdi.h"

struct LineSpanOps {
    SpanProc hspan; // (context, x1, x2, y): pixels x1 to x2 on row y
    SpanProc vspan; // (context, y1, y2, x): rows y1 to y2 - 1 of column x
};

void LineGeneratorWith(void* context, int x1, int y1, int x2, int y2, LineStepProc step,
                       const LineSpanOps& spans);
