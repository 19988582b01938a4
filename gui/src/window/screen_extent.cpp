// The screen extent of an output and the alignment of dirty rectangles for
// the engine. Both answer for the output they are given: the second output
// has a size of its own (its video standard's), never the main output's.
#include "window.h"

#include <algorithm>

#include "engine_port.h"
#include "output_state.h"

int GetScreenExtentEx(int dispId, int* size) {
    DeviceConfig config{};
    g_enginePort.GetDeviceConfig(&config);
    if (dispId == DISP_DEV_VGA) {
        size[0] = 1024;
        size[1] = 768;
    } else {
        // Every other output answers with its video standard's size, so no
        // caller is left with an unwritten extent.
        GetDispScreenSize(config, dispId, size);
    }
    return 3;
}

int SetPixelAlign(int dispId, int* x, int* y, int* w, int* h, int align) {
    int screen[2] = {0, 0};
    const PendingDeviceConfig* pending = GetPendingDeviceConfig();
    if (pending->valid)
        GetDispScreenSize(pending->config, dispId, screen);
    else
        GetScreenExtentEx(dispId, screen);
    if (align < 1) align = 1;

    // Wide arithmetic: callers pass whatever a window rectangle holds.
    const long long a = align;
    long long lx = std::max(*x, 0), ly = std::max(*y, 0);
    long long x0 = lx / a * a, y0 = ly & ~1LL;
    long long lw = *w + (lx - x0), lh = *h + (ly - y0);
    lw = (lw + a - 1) / a * a;
    lh = (lh + 1) & ~1LL;
    x0 = std::min<long long>(x0, screen[0]);
    y0 = std::min<long long>(y0, screen[1]);
    lw = std::clamp<long long>(lw, 0, screen[0] - x0);
    lh = std::clamp<long long>(lh, 0, screen[1] - y0);
    *x = static_cast<int>(x0);
    *y = static_cast<int>(y0);
    *w = static_cast<int>(lw);
    *h = static_cast<int>(lh);
    return *w != 0 && *h != 0;
}
