// Seam: the clipped spans of a device context belong to the span module,
// which comes with the device contexts. Until then the line generator's
// diagonal steps have nothing to draw into, and these plot nothing.
#include "dc_span.h"

void DrawDCHSpan(DeviceContext*, int, int, int) {}
void DrawDCVSpan(DeviceContext*, int, int, int) {}
