// The result lists' slices (see list_slices.h).
#include "list_slices.h"

#include "window.h"

void PaintWhatWaits(HWND dialog) {
    Message msg{};
    for (int n = 0; n < 64 && PeekMessage(&msg, dialog, MSG_PAINT, MSG_PAINT, PM_REMOVE) == 1; ++n)
        DispatchMessage(&msg);
}
