// What the region module shares inside the drawing layer.
#pragma once

#include "gdi.h"

// Unites the span x1..x2 (inclusive, either order) of row y with the region:
// a copy of the span (one rectangle) when the region is empty. FALSE, with
// the region emptied and the failure reported, when rectangles run out.
BOOL AddSpanToRegion(ClipRegion* rgn, int x1, int x2, int y);
