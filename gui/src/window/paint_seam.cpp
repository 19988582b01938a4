// Seam: what painting calls in modules that are not built yet (the list
// view's flush switch). Each stand-in does the least painting needs and says
// what the real module adds; each goes when its module lands.
//
// They run on the painting thread, inside BeginPaint and EndPaint.
#include "window.h"
#include "window/window_internal.h"

// The list view holds its flush back while it repaints in bulk; until it
// lands the flush is always on, as it is at start.
int GetListViewFlushEnabled() { return 1; }
