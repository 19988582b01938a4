// Colours of the layout as pixels of the screen. The layout is read after the
// screen DC exists; a database built without one (tests, tools) takes the
// colour as a 32-bit 0xRRGGBB pixel, the format the host-window driver sets.
#include "config/layout_internal.h"
#include "gdi.h"

namespace layout {

Pixel ScreenPixel(uint8_t r, uint8_t g, uint8_t b) {
    if (g_screenDC.surface != nullptr) return RGB2Pixel(HDC_SCREEN, r, g, b);
    return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | b;
}

}  // namespace layout
