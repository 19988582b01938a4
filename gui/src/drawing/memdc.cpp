// Memory DCs and slave screens. A memory DC draws into a surface of its own:
// a new one in any format of 8 bits or more, one in another DC's format, or
// one wrapped around a bitmap's pixels without copying them. A slave screen
// DC draws into the screen surface of a second video device. Both are
// records of their own, freed by their delete calls.
//
// Surfaces are made, converted and re-keyed under g_gdiLock (blits of other
// threads may be reading them); a DC's other fields belong to the thread
// that uses it. Drawing into a memory DC takes only g_gdiLock.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dc_internal.h"
#include "gdi.h"
#include "graphics.h"
#include "window.h"

namespace {

struct Masks {
    uint32_t r, g, b, a;
};

class GdiLock {
public:
    GdiLock() { pthread_mutex_lock(&g_gdiLock); }
    ~GdiLock() { pthread_mutex_unlock(&g_gdiLock); }
    GdiLock(const GdiLock&) = delete;
    GdiLock& operator=(const GdiLock&) = delete;
};

// A new DC record and the surface `make` creates under g_gdiLock; false,
// with nothing held, when either cannot be had.
template <typename Make>
bool NewRecordAndSurface(Make make, DeviceContext** dc, Surface** surface) {
    *dc = NewDCRecord();
    if (!*dc) return false;
    {
        GdiLock lock;
        *surface = make();
    }
    if (*surface) return true;
    FreeDCRecord(*dc);
    *dc = nullptr;
    return false;
}

// The drawing handlers address whole bytes: surfaces of 1 and 4 bits a pixel
// would be written past their rows.
bool DrawableDepth(int depth) { return depth >= 8; }

// The device rect and its effective region: the whole surface.
void SetWholeSurfaceClip(DeviceContext* dc, int w, int h) {
    InitClipRgn(&dc->localClip, &g_clipRectHeap);
    dc->localClipSet = 0;
    InitClipRgn(&dc->effClip, &g_clipRectHeap);
    dc->clipInfo = nullptr;
    dc->age = 0;
    dc->devRect = {0, 0, w, h};
    SetClipRgn(&dc->effClip, &dc->devRect);
}

// A memory DC over `surface` with a window DC's attributes.
HDC FinishMemDC(DeviceContext* dc, Surface* surface, int w, int h) {
    dc->category = DC_CATEGORY;
    dc->type = DC_TYPE_MEMORY;
    dc->inUse = 1;
    dc->surface = surface;
    SetWholeSurfaceClip(dc, w, h);
    InitWindowDC(dc, __gui_hwnd_desktop, 0);
    return dc;
}

void CopyReferencePalette(Surface* surface, const DeviceContext* reference) {
    const PixelFormat* rf = reference->surface->format;
    const int depth = surface->format->bitsPerPixel;
    if (depth > 8 || !rf->palette || !rf->palette->colors) return;
    const int count = std::min(1 << depth, rf->palette->count);
    SetSurfacePalette(surface, PALETTE_LOGICAL, rf->palette->colors, 0, count);
}

void ApplyBitmapAlphaAndKey(Surface* surface, bool alphaValue, uint8_t alpha, bool keyed,
                            Pixel key) {
    if (alphaValue) SetSurfaceAlpha(surface, SURFACE_ALPHA | SURFACE_RLE_ACTIVE, alpha);
    if (keyed) SetSurfaceColorKey(surface, SURFACE_COLOR_KEY | SURFACE_RLE_ACTIVE, key);
}

// Masks for a Bitmap with BITMAP_ALPHA_PIXELS, by depth.
bool BitmapAlphaMasks(int depth, Masks* m) {
    switch (depth) {
    case 8: *m = {0, 0, 0, 0}; return true;
    case 16: *m = {0xF000, 0x0F00, 0x00F0, 0x000F}; return true;
    case 24: *m = {0xFC0000, 0x03F000, 0x000FC0, 0x00003F}; return true;
    case 32: *m = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}; return true;
    default: return false;
    }
}

// Masks for the pixels of a MyBitmap. 24- and 32-bit colours are bytes in
// memory (red, green, blue or blue, green, red, then alpha), and surfaces
// read pixels as little-endian values: the first byte is the low one.
bool MyBitmapMasks(const MyBitmap* picture, Masks* m) {
    const bool alpha = picture->flags & MYBMP_ALPHA_PIXELS;
    const bool bgr = (picture->flags & MYBMP_ORDER_MASK) == MYBMP_ORDER_BGR;
    switch (picture->depth) {
    case 8: *m = {0, 0, 0, 0}; return true;
    case 24:
        if (alpha) {
            // Packed 6-bit fields rather than bytes.
            *m = bgr ? Masks{0x000FC0, 0x03F000, 0xFC0000, 0x00003F}
                     : Masks{0xFC0000, 0x03F000, 0x000FC0, 0x00003F};
        } else {
            *m = bgr ? Masks{0xFF0000, 0x00FF00, 0x0000FF, 0} : Masks{0x0000FF, 0x00FF00, 0xFF0000, 0};
        }
        return true;
    case 32:
        *m = bgr ? Masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0} : Masks{0x000000FF, 0x0000FF00, 0x00FF0000, 0};
        if (alpha) m->a = 0xFF000000;
        return true;
    default: return false;
    }
}

void ReleaseDCParts(DeviceContext* dc) {
    if (dc->alphaFormat) FreePixelFormat(dc->alphaFormat);
    dc->alphaFormat = nullptr;
    EmptyClipRgn(&dc->localClip);
    dc->localClipSet = 0;
    EmptyClipRgn(&dc->effClip);
}

}  // namespace

HDC CreateMemDC(int width, int height, int depth, uint32_t flags, uint32_t rMask, uint32_t gMask,
                uint32_t bMask, uint32_t aMask) {
    if (!DrawableDepth(depth)) return nullptr;
    DeviceContext* dc;
    Surface* surface;
    auto make = [&] { return CreateSurface(flags, width, height, depth, rMask, gMask, bMask, aMask); };
    if (!NewRecordAndSurface(make, &dc, &surface)) return nullptr;
    return FinishMemDC(dc, surface, width, height);
}

HDC CreateCompatibleDCEx(HDC hdc, int width, int height) {
    const DeviceContext* ref = HDCToDC(hdc);
    if (!ref) return nullptr;
    const PixelFormat* rf = ref->surface->format;
    if (!DrawableDepth(rf->bitsPerPixel)) return nullptr;
    if (width < 1 || height < 1) {
        width = ref->devRect.right - ref->devRect.left;
        height = ref->devRect.bottom - ref->devRect.top;
    }
    DeviceContext* dc;
    Surface* surface;
    auto make = [&] {
        return CreateSurface(SURFACE_HARDWARE, width, height, rf->bitsPerPixel, rf->rMask,
                             rf->gMask, rf->bMask, rf->aMask);
    };
    if (!NewRecordAndSurface(make, &dc, &surface)) return nullptr;
    CopyReferencePalette(surface, ref);
    // The reference's attributes, font, mapping, raster operation, step,
    // handlers and text tables; its regions and frame stay its own.
    *dc = *ref;
    dc->category = DC_CATEGORY;
    dc->type = DC_TYPE_MEMORY;
    dc->inUse = 1;
    dc->surface = surface;
    dc->alphaFormat = nullptr;
    dc->curClipRect = nullptr;
    SetWholeSurfaceClip(dc, width, height);
    LatchDCFrame(dc);
    dc->curPixelAddr = dc->frame;
    return dc;
}

HDC CreateMemDCFromBitmap(HDC hdc, const Bitmap* bitmap) {
    if (!bitmap || !bitmap->bits || !DrawableDepth(bitmap->depth)) return nullptr;
    const DeviceContext* ref = HDCToDC(hdc);
    if (!ref) return nullptr;
    Masks m;
    if (bitmap->type & BITMAP_ALPHA_PIXELS) {
        if (!BitmapAlphaMasks(bitmap->depth, &m)) return nullptr;
    } else {
        const PixelFormat* rf = ref->surface->format;
        m = {rf->rMask, rf->gMask, rf->bMask, rf->aMask};
    }
    if (bitmap->w > INT32_MAX || bitmap->h > INT32_MAX) return nullptr;
    const int w = static_cast<int>(bitmap->w), h = static_cast<int>(bitmap->h);
    DeviceContext* dc;
    Surface* surface;
    auto make = [&] {
        return CreateSurfaceFromPixels(bitmap->bits, w, h, bitmap->depth, bitmap->pitch, m.r, m.g,
                                       m.b, m.a);
    };
    if (!NewRecordAndSurface(make, &dc, &surface)) return nullptr;
    CopyReferencePalette(surface, ref);
    ApplyBitmapAlphaAndKey(surface, bitmap->type & BITMAP_ALPHA_VALUE, bitmap->alpha,
                           bitmap->type & BITMAP_COLOR_KEY, bitmap->colorKey);
    return FinishMemDC(dc, surface, w, h);
}

HDC CreateMemDCFromMyBitmap(const MyBitmap* picture, const RGBEntry* palette) {
    if (!picture || !picture->bits || (picture->flags & MYBMP_ROWS_UP)) return nullptr;
    Masks m;
    if (!MyBitmapMasks(picture, &m) || picture->w > INT32_MAX || picture->h > INT32_MAX)
        return nullptr;
    const int w = static_cast<int>(picture->w), h = static_cast<int>(picture->h);
    DeviceContext* dc;
    Surface* surface;
    auto make = [&] {
        return CreateSurfaceFromPixels(picture->bits, w, h, picture->depth, picture->pitch, m.r,
                                       m.g, m.b, m.a);
    };
    if (!NewRecordAndSurface(make, &dc, &surface)) return nullptr;
    if (picture->depth <= 8 && palette)
        SetSurfacePalette(surface, PALETTE_LOGICAL, palette, 0, 1 << picture->depth);
    ApplyBitmapAlphaAndKey(surface, picture->flags & MYBMP_ALPHA_VALUE, picture->alpha,
                           picture->flags & MYBMP_KEYED, picture->transparent);
    return FinishMemDC(dc, surface, w, h);
}

BOOL ConvertMemDC(HDC memDC, HDC refDC, uint32_t flags) {
    DeviceContext* dc = HDCToDC(memDC);
    const DeviceContext* ref = HDCToDC(refDC);
    if (!dc || !ref || dc->type != DC_TYPE_MEMORY || !DrawableDepth(ref->surface->format->bitsPerPixel))
        return FALSE;
    Surface* converted;
    {
        GdiLock lock;
        converted = ConvertSurface(dc->surface, ref->surface->format, flags | SURFACE_RLE_ACTIVE);
        if (!converted) return FALSE;
        FreeSurface(dc->surface);
        dc->surface = converted;
    }
    // The handlers, the frame and the alpha format follow the new pixels.
    SelectDCHandlers(dc);
    LatchDCFrame(dc);
    dc->curPixelAddr = dc->frame;
    if (dc->alphaFormat) FreePixelFormat(dc->alphaFormat);
    dc->alphaFormat = nullptr;
    return TRUE;
}

BOOL SetMemDCAlpha(HDC memDC, uint32_t flags, uint8_t alpha) {
    DeviceContext* dc = HDCToDC(memDC);
    if (!dc || dc->type != DC_TYPE_MEMORY) return FALSE;
    GdiLock lock;
    return SetSurfaceAlpha(dc->surface, flags, alpha) == 0 ? TRUE : FALSE;
}

BOOL SetMemDCColorKey(HDC memDC, uint32_t flags, Pixel key) {
    DeviceContext* dc = HDCToDC(memDC);
    if (!dc || dc->type != DC_TYPE_MEMORY) return FALSE;
    GdiLock lock;
    return SetSurfaceColorKey(dc->surface, flags, key) == 0 ? TRUE : FALSE;
}

void DeleteMemDC(HDC memDC) {
    DeviceContext* dc = memDC ? HDCToDC(memDC) : nullptr;
    if (!dc || dc->type != DC_TYPE_MEMORY) return;
    {
        GdiLock lock;
        FreeSurface(dc->surface);
    }
    ReleaseDCParts(dc);
    FreeDCRecord(dc);
}

HDC InitSlaveScreen(const char* driver, const char* mode) {
    DeviceContext* dc = NewDCRecord();
    Surface* screen = dc ? CreateSlaveVideo(driver, mode) : nullptr;
    if (screen && !DrawableDepth(screen->format->bitsPerPixel)) {
        DestroySlaveVideo(screen->video);
        screen = nullptr;
    }
    if (!screen) {
        if (dc) FreeDCRecord(dc);
        std::fprintf(stderr, "RUVIZE: Can not init the slave screen: %s (%s)\n",
                     driver ? driver : "(null)", mode ? mode : "(null)");
        return nullptr;
    }
    InitScreenDC(dc, screen);
    return dc;
}

void TerminateSlaveScreen(HDC hdc) {
    DeviceContext* dc = hdc ? HDCToDC(hdc) : nullptr;
    if (!dc || dc == &g_screenDC || dc->type != DC_TYPE_SCREEN) return;
    ReleaseDCParts(dc);
    DestroySlaveVideo(dc->surface->video);
    FreeDCRecord(dc);
}
