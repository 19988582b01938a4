// Pixels and colour values of device contexts: colours to pixel values of a
// DC's surface and back, and single pixels set through the drawing bracket
// (clip region and raster operation) or read from the surface.
//
// SetPixel takes the bracket's locks. GetPixel holds the window's clip-info
// mutex (window DCs) and reads the frame under g_gdiLock, so a read never
// races a drawing thread's write; the cursor's own lock is taken inside the
// cursor module.
#include "cursor_hook.h"
#include "gdi.h"
#include "graphics.h"
#include "graphics/pixel_access.h"

namespace {

// NULL for a handle that names no live DC.
const PixelFormat* FormatOf(HDC hdc) {
    const DeviceContext* dc = HDCToDC(hdc);
    return dc ? dc->surface->format : nullptr;
}

template <typename... Out>
void ClearOut(Out*... out) {
    ((out ? void(*out = 0) : void()), ...);
}

bool Inside(const Rect& rc, int x, int y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

Pixel ReadSurfacePixel(const Surface* s, int x, int y) {
    const int bpp = s->format->bytesPerPixel;
    const uint8_t* p = s->pixels + static_cast<ptrdiff_t>(y) * s->pitch +
                       static_cast<ptrdiff_t>(x) * bpp;
    return gal::LoadPixel(p, bpp);
}

}  // namespace

Pixel RGB2Pixel(HDC hdc, uint8_t r, uint8_t g, uint8_t b) {
    const PixelFormat* f = FormatOf(hdc);
    return f ? MapRGBToPixel(f, r, g, b) : 0;
}

Pixel RGBA2Pixel(HDC hdc, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const PixelFormat* f = FormatOf(hdc);
    return f ? MapRGBAToPixel(f, r, g, b, a) : 0;
}

void Pixel2RGB(HDC hdc, Pixel pixel, uint8_t* r, uint8_t* g, uint8_t* b) {
    if (const PixelFormat* f = FormatOf(hdc))
        UnmapPixelToRGB(pixel, f, r, g, b);
    else
        ClearOut(r, g, b);
}

void Pixel2RGBA(HDC hdc, Pixel pixel, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
    if (const PixelFormat* f = FormatOf(hdc))
        UnmapPixelToRGBA(pixel, f, r, g, b, a);
    else
        ClearOut(r, g, b, a);
}

void SetPixel(HDC hdc, int x, int y, Pixel pixel) {
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return;
    LogicalToScreen(dc, &x, &y);
    dc->curPixel = pixel;
    dc->curClipRect = nullptr;
    dc->rcOutput = {x - 1, y - 1, x + 1, y + 1};
    if (EnterDCDrawing(dc) == 0) {
        if (Inside(dc->rcOutput, x, y) && PtInRegion(&dc->effClip, x, y)) {
            dc->moveTo(dc, x, y);
            dc->setPixel(dc);
        }
        LeaveDCDrawing(dc);
    }
    UnlockDCOutput(dc);
}

Pixel SetPixelRGB(HDC hdc, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    const Pixel pixel = RGB2Pixel(hdc, r, g, b);
    SetPixel(hdc, x, y, pixel);
    return pixel;
}

Pixel SetPixelRGBA(HDC hdc, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const Pixel pixel = RGBA2Pixel(hdc, r, g, b, a);
    SetPixel(hdc, x, y, pixel);
    return pixel;
}

Pixel GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return 0;
    const bool window = dc->type == DC_TYPE_WINDOW;
    if (window) {
        if (!dc->clipInfo) return 0;
        pthread_mutex_lock(&dc->clipInfo->lock);
        RecalcDCClipRegion(dc, FALSE);  // a hidden window is read all the same
    }
    LogicalToScreen(dc, &x, &y);
    Pixel result = 0;
    const Surface* s = dc->surface;
    // A window may reach past the screen's edges; only the surface is read.
    const Rect surface = {0, 0, s->w, s->h};
    if (Inside(dc->devRect, x, y) && Inside(surface, x, y)) {
        Pixel under = 0;
        // g_gdiLock before the cursor's: the cursor cannot move onto the
        // point between the look under it and the read of the surface.
        pthread_mutex_lock(&g_gdiLock);
        // The cursor stands on the screen surface alone: a slave screen's
        // pixels are never under it.
        if (dc->type != DC_TYPE_MEMORY && s == g_screenSurface &&
            GetPixelUnderCursor(x, y, &under)) {
            result = under;
        } else if (LockSurface(dc->surface) == 0 && s->pixels) {
            // A memory DC's encoded surface has its pixels only in runs.
            result = ReadSurfacePixel(s, x, y);
        }
        pthread_mutex_unlock(&g_gdiLock);
    }
    if (window) pthread_mutex_unlock(&dc->clipInfo->lock);
    return result;
}

Pixel GetPixelRGB(HDC hdc, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) {
    const Pixel pixel = GetPixel(hdc, x, y);
    Pixel2RGB(hdc, pixel, r, g, b);
    return pixel;
}

Pixel GetPixelRGBA(HDC hdc, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
    const Pixel pixel = GetPixel(hdc, x, y);
    Pixel2RGBA(hdc, pixel, r, g, b, a);
    return pixel;
}
