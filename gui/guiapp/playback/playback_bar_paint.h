// Painting of the playback bar: its frame from the bar bitmaps, the record
// legend and the time bar of the played files. GUI thread.
#pragma once

#include "common.h"

// The bar's layout values, recomputed on creation and on every paint: the
// row top Y, the title x R and the first transport x X0.
struct BarLayout {
    int y;
    int r;
    int x0;
};
BarLayout ComputeBarLayout(HWND bar);
void PaintPlaybackBar(HWND bar);
