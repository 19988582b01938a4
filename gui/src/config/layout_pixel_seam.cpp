// Seam: a colour as a pixel of the screen, until the device contexts offer
// RGB2Pixel on the screen DC. With a screen surface the graphics core maps
// the colour in the screen's format; before the graphics layer has started
// the colour is taken as a 32-bit 0xRRGGBB pixel, the format the host-window
// driver always sets.
#include "config/layout_internal.h"
#include "graphics.h"

namespace layout {

Pixel ScreenPixel(uint8_t r, uint8_t g, uint8_t b) {
    if (g_screenSurface != nullptr && g_screenSurface->format != nullptr)
        return MapRGBToPixel(g_screenSurface->format, r, g, b);
    return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | b;
}

}  // namespace layout
