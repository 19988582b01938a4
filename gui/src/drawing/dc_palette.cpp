// The palettes of device contexts: a DC's palette is the palette of its
// surface's format; the screen DC's changes go to the device. Callers hold
// no lock; palettes change during start-up and screen set-up only.
#include "gdi.h"
#include "graphics.h"

int GetPalette(HDC hdc, int start, int count, RGBEntry* colors) {
    const DeviceContext* dc = HDCToDC(hdc);
    return dc ? CopyPaletteEntries(dc->surface->format->palette, start, count, colors) : 0;
}

int SetPalette(HDC hdc, int start, int count, const RGBEntry* colors) {
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return 0;
    const int which = dc->type == DC_TYPE_SCREEN ? PALETTE_PHYSICAL : PALETTE_LOGICAL;
    return SetSurfacePalette(dc->surface, which, colors, start, count);
}

int SetColorfulPalette(HDC hdc) {
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc || dc->surface->format->bitsPerPixel != 8) return 0;
    Surface* surface = dc->surface;
    RGBEntry colors[256] = {};
    FillColorCubePalette(colors, 8);
    SetSurfaceColors(surface, colors, 0, 256);
    return 0;
}

Palette* GetDefaultPalette(void) { return g_screenDC.surface->format->palette; }

Pixel MapRGBForDC(HDC hdc, uint8_t r, uint8_t g, uint8_t b) { return RGB2Pixel(hdc, r, g, b); }
