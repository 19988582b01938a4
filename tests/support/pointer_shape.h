// The pointer as the frame shows it: the window system draws its cursor
// into the frame buffer, so a frame tells which cursor stands at the
// pointer. A cursor is drawn there when every pixel its AND mask makes
// opaque (black in the mask) shows the cursor's own colour, read through
// the screen's pixel format.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "gdi.h"
#include "graphics.h"
#include "graphics/pixel_access.h"

namespace pointer_shape {

inline constexpr int kArrow = 0;     // system cursor 0
inline constexpr int kTextBeam = 1;  // system cursor 1, over text fields

// A 32 x 32 box of the cursor's (its AND mask or XOR image) as a surface in
// the screen's format, for reading its pixels.
inline Surface BoxView(uint8_t* bits) {
    Surface box = *g_screenSurface;
    uint32_t pitch = 0;
    GetSurfaceBoxSize(g_screenSurface, CURSOR_SIZE, CURSOR_SIZE, &pitch);
    box.w = box.h = CURSOR_SIZE;
    box.pitch = pitch;
    box.pixels = bits;
    box.secondFrame = nullptr;
    box.pixelOffset = 0;
    return box;
}

inline uint32_t Rgb(const Surface& box, int x, int y) {
    uint8_t r = 0, g = 0, b = 0;
    UnmapPixelToRGB(gal::ReadSurfacePixel(&box, x, y), box.format, &r, &g, &b);
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// Whether the frame (rgbAt gives 0xRRGGBB at a point of it, w x h) shows
// system cursor index with its hot spot at (x, y).
inline bool CursorDrawnAt(const std::function<uint32_t(int, int)>& rgbAt, int w, int h, int index, int x, int y) {
    const HCURSOR c = GetSystemCursor(index);
    if (!c || !g_screenSurface) return false;
    const Surface andBox = BoxView(c->andBits), xorBox = BoxView(c->xorBits);
    int opaque = 0;
    for (int row = 0; row < CURSOR_SIZE; ++row)
        for (int col = 0; col < CURSOR_SIZE; ++col) {
            const int fx = x - c->hotX + col, fy = y - c->hotY + row;
            if (fx < 0 || fy < 0 || fx >= w || fy >= h || Rgb(andBox, col, row) != 0) continue;
            if (rgbAt(fx, fy) != Rgb(xorBox, col, row)) return false;
            ++opaque;
        }
    return opaque > 0;
}

// The one of the given system cursors the frame shows at (x, y), -1 when
// it shows none of them, or more than one.
inline int CursorShownAt(const std::function<uint32_t(int, int)>& rgbAt, int w, int h, int x, int y,
                         std::initializer_list<int> indexes = {kArrow, kTextBeam}) {
    int shown = -1;
    for (int index : indexes) {
        if (!CursorDrawnAt(rgbAt, w, h, index, x, y)) continue;
        if (shown != -1) return -1;
        shown = index;
    }
    return shown;
}

}  // namespace pointer_shape
