// The line generator with its two span operations passed in: the exported
// LineGenerator draws its diagonal steps through a device context's clipped
// spans; tests pass recorders instead.
//
// A diagonal line is also available as a walk that can start at any step:
// the generator's error term has a closed form, so a piece of the line cut
// out by a clip rectangle is stepped with exactly the state the whole line
// has there, and draws exactly the whole line's pixels inside it.
#pragma once

#include <cstdint>

#include "gdi.h"

struct LineSpanOps {
    SpanProc hspan; // (context, x1, x2, y): pixels x1 to x2 on row y
    SpanProc vspan; // (context, y1, y2, x): rows y1 to y2 - 1 of column x
};

void LineGeneratorWith(void* context, int x1, int y1, int x2, int y2, LineStepProc step,
                       const LineSpanOps& spans);

// A diagonal segment as the generator walks it: `major` steps along x when
// |dx| >= |dy| (each plotting the pixel reached and its right-hand
// neighbour), else along y (each plotting the pixel reached). Step 0 is the
// start, which no step of its own plots.
struct LineWalk {
    int64_t x1, y1;
    int64_t major, minor; // the absolute differences along the major and minor axis
    int sx, sy;           // +1 or -1
    bool xMajor;
};

// Position and error term after some steps.
struct LineWalkState {
    int64_t x, y, e;
};

// False for a segment that is a point or parallel to an axis: the generator
// steps those through its callback and never walks them.
bool MakeLineWalk(int x1, int y1, int x2, int y2, LineWalk* walk);
// The state after k steps, 0 <= k <= major.
LineWalkState LineWalkAt(const LineWalk& walk, int64_t k);
// The first and last step (1 to major) that plot a pixel inside rc; the
// steps between them all do. False when no step does.
bool LineWalkStepsIn(const LineWalk& walk, const Rect& rc, int64_t* first, int64_t* last);
// Takes `count` steps from `state`, handing each step's pixels to the spans.
void LineWalkRun(void* context, const LineWalk& walk, LineWalkState state, int64_t count,
                 const LineSpanOps& spans);
