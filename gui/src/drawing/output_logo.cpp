// The recorder's logos on its video outputs: the record logos of the live
// view and the logo at the bottom left of each output, placed through the
// engine. No state, no locks.
#include <cstdio>

#include "engine_port.h"
#include "gdi.h"
#include "output_state.h"
#include "window.h"

namespace {

LogoRect PlacedAt(int x, int y, int w, int h) {
    LogoRect rect{};
    rect.x = x;
    rect.y = y;
    rect.width = w;
    rect.height = h;
    rect.one = 1;
    return rect;
}

}  // namespace

int SetLogoIdx(int type, int logo) {
    if (type < LOGO_RECORD || type > LOGO_TYPE_LAST) {
        std::printf("Error bmpIdx %d, Set it to be LOGO_RECORD!\n", type);
        type = LOGO_RECORD;
    }
    const LogoRect rect = PlacedAt(576, 32, type == LOGO_TYPE_LAST ? 64 : 32, 32);
    g_enginePort.SetLogo(logo, &rect, 0, type);
    return 1;
}

int SetOutLogoIdx(int dispId, int logo) {
    if (logo < LOGO_VOUT_MAIN || logo > LOGO_VOUT_LAST) {
        std::printf("Error bmpIdx %d, Set it to be LOGO_VOUT_MAIN!\n", logo);
        logo = LOGO_VOUT_MAIN;
    }
    // An output whose size is not known has no bottom to place the logo
    // against.
    int size[2] = {0, 0};
    GetScreenExtentEx(dispId, size);
    if (size[0] <= 0 || size[1] <= 0) {
        std::fprintf(stderr, "SvtGUI Warning: no screen size for output %d, logo %d not placed\n",
                     dispId, logo);
        return 0;
    }
    LogoRect rect;
    if (dispId == GetVgaDispDevId())
        rect = PlacedAt(logo == 7 ? 84 : 20, size[1] - 84, 64, 64);
    else
        rect = PlacedAt(logo == 11 ? 72 : 40, size[1] - 52, 32, 32);
    const int layer = (logo == 7 || logo == 11) ? 1 : 2;
    g_enginePort.SetOutputLogo(dispId, &rect, logo, layer);
    return 1;
}
