// Boxes of pixels between surfaces and bitmaps: reading a rectangle of a
// surface into a bitmap, and putting a bitmap onto a surface through the
// plain row copy or one of the box transfer loops. No state and no locks:
// the drawing bracket serialises the surface.
#include <algorithm>
#include <cstring>

#include "gdi.h"
#include "graphics.h"
#include "graphics/box_transfer.h"
#include "graphics/gal_memory.h"
#include "graphics/pixel_access.h"

namespace {

enum class BoxLoop { Copy, AlphaChannel, AlphaChannelKey, AlphaValue, AlphaValueKey, ColorKey };

// A bitmap with an alpha format of its own blends per pixel and ignores its
// alpha value; one that shares the surface's format is copied, keyed or
// blended by its other flags.
BoxLoop ChooseBoxLoop(const Surface* surface, const Bitmap* bitmap) {
    const bool key = bitmap->type & BITMAP_COLOR_KEY;
    if (bitmap->alphaPixelFormat && bitmap->alphaPixelFormat != surface->format) {
        if (!(bitmap->type & BITMAP_ALPHA_PIXELS)) return BoxLoop::Copy;
        return key ? BoxLoop::AlphaChannelKey : BoxLoop::AlphaChannel;
    }
    const bool value = bitmap->type & BITMAP_ALPHA_VALUE;
    if (value) return key ? BoxLoop::AlphaValueKey : BoxLoop::AlphaValue;
    return key ? BoxLoop::ColorKey : BoxLoop::Copy;
}

void CopyRows(uint8_t* dst, size_t dstPitch, const uint8_t* src, size_t srcPitch,
              size_t rowBytes, int h) {
    for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) std::memcpy(dst, src, rowBytes);
}

// 1- and 4-bit surfaces hold several pixels a byte, so boxes move pixel by
// pixel: a byte-wise copy of w bytes would run past rows of (w + 7) / 8.
void CopyPackedBox(uint8_t* dst, size_t dstPitch, int64_t dstX, const uint8_t* src,
                   size_t srcPitch, int64_t srcX, int w, int h, int bits, bool keyed,
                   uint32_t key) {
    for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
        for (int i = 0; i < w; ++i) {
            const uint32_t v = gal::LoadPackedPixel(src, srcX + i, bits);
            if (keyed && v == key) continue;
            gal::StorePackedPixel(dst, dstX + i, bits, v);
        }
    }
}

int RunBoxLoop(BoxLoop loop, Surface* surface, uint8_t* dst, const uint8_t* src, int w, int h,
               const Bitmap* bitmap) {
    switch (loop) {
    case BoxLoop::AlphaChannel: return PutBoxAlphaChannel(surface, dst, src, w, h, bitmap);
    case BoxLoop::AlphaChannelKey: return PutBoxAlphaChannelKey(surface, dst, src, w, h, bitmap);
    case BoxLoop::AlphaValue: return PutBoxAlphaValue(surface, dst, src, w, h, bitmap);
    case BoxLoop::AlphaValueKey: return PutBoxAlphaValueKey(surface, dst, src, w, h, bitmap);
    case BoxLoop::ColorKey: return PutBoxColorKey(surface, dst, src, w, h, bitmap);
    case BoxLoop::Copy: break;
    }
    CopyRows(dst, surface->pitch, src, bitmap->pitch,
             static_cast<size_t>(w) * surface->format->bytesPerPixel, h);
    return 0;
}

// A bitmap of 1 to 7 bits a pixel has packed rows even when its bytes per
// pixel match the surface's; read as whole bytes it would run past them.
bool DepthsAgree(const Surface* surface, const Bitmap* bitmap) {
    const int surfaceBits = surface->format->bitsPerPixel;
    if (gal::IsPackedDepth(surfaceBits)) return bitmap->depth == surfaceBits;
    return bitmap->depth == 0 || bitmap->depth >= 8;
}

// Rows shorter than the bitmap's width (a width set apart from its rows)
// would have the box read past each row into the next and past the last.
bool RowsHoldWidth(const Surface* surface, const Bitmap* bitmap) {
    if (gal::IsPackedDepth(surface->format->bitsPerPixel)) return true;  // rows of bits, read pixel by pixel
    return uint64_t{bitmap->w} * surface->format->bytesPerPixel <= bitmap->pitch;
}

}  // namespace

uint32_t GetSurfaceBoxSize(const Surface* surface, int w, int h, uint32_t* pitch) {
    return gal::BoxSize(surface->format, w, h, pitch);
}

int GetBoxFromSurface(Surface* surface, const SurfaceRect* rect, Bitmap* bitmap) {
    if (!surface || !surface->format || !rect || !bitmap) return -1;
    if (rect->w <= 0 || rect->h <= 0) return -1;
    const PixelFormat* f = surface->format;
    bitmap->type = 0;
    bitmap->depth = f->bitsPerPixel;
    bitmap->bytesPerPixel = f->bytesPerPixel;
    bitmap->w = static_cast<uint32_t>(rect->w);
    bitmap->h = static_cast<uint32_t>(rect->h);
    bitmap->alphaPixelFormat = nullptr;

    const SurfaceRect bounds{0, 0, surface->w, surface->h};
    SurfaceRect part;
    if (!IntersectSurfaceRect(rect, &bounds, &part)) return 0;

    if (bitmap->pitch == 0 || !bitmap->bits) {
        uint32_t pitch = 0;
        const uint32_t size = GetSurfaceBoxSize(surface, rect->w, rect->h, &pitch);
        // Zeroed: the part of the box outside the surface is never copied.
        auto* bits = size ? static_cast<uint8_t*>(GalCalloc(size, 1)) : nullptr;
        if (!bits) {
            GalReportOutOfMemory();
            return -1;
        }
        bitmap->bits = bits;
        bitmap->pitch = pitch;
    }
    LockSurface(surface);
    if (!surface->pixels) return 0;

    const int64_t boxX = int64_t{part.x} - rect->x;
    const int64_t boxY = int64_t{part.y} - rect->y;
    const uint8_t* src = surface->pixels + static_cast<size_t>(part.y) * surface->pitch;
    uint8_t* dst = bitmap->bits + static_cast<size_t>(boxY) * bitmap->pitch;
    if (gal::IsPackedDepth(f->bitsPerPixel)) {
        CopyPackedBox(dst, bitmap->pitch, boxX, src, surface->pitch, part.x, part.w, part.h,
                      f->bitsPerPixel, false, 0);
        return 0;
    }
    CopyRows(dst + static_cast<size_t>(boxX) * f->bytesPerPixel, bitmap->pitch,
             src + static_cast<size_t>(part.x) * f->bytesPerPixel, surface->pitch,
             static_cast<size_t>(part.w) * f->bytesPerPixel, part.h);
    return 0;
}

int PutBoxToSurface(Surface* surface, const SurfaceRect* rect, const Bitmap* bitmap) {
    if (!surface || !surface->format || !bitmap) return 0;
    const SurfaceRect clip = gal::ClipWithinBounds(surface);
    SurfaceRect at;
    int64_t dx, dy;
    if (rect) {
        if (!IntersectSurfaceRect(rect, &clip, &at)) return 0;
        dx = int64_t{at.x} - rect->x;
        dy = int64_t{at.y} - rect->y;
    } else {
        at = clip;
        if (at.w <= 0 || at.h <= 0) return 0;
        dx = at.x;
        dy = at.y;
    }
    const PixelFormat* f = surface->format;
    if (dx >= bitmap->w || dy >= bitmap->h || bitmap->bytesPerPixel != f->bytesPerPixel)
        return 0;
    if (!bitmap->bits || !DepthsAgree(surface, bitmap) || !RowsHoldWidth(surface, bitmap)) return 0;
    LockSurface(surface);
    if (!surface->pixels) return 0;

    // The box ends at the bitmap's right and bottom edges: a rectangle cut on
    // the left or top would otherwise read past the bitmap's rows.
    const int w = static_cast<int>(std::min<int64_t>(at.w, int64_t{bitmap->w} - dx));
    const int h = static_cast<int>(std::min<int64_t>(at.h, int64_t{bitmap->h} - dy));
    const BoxLoop loop = ChooseBoxLoop(surface, bitmap);
    const uint8_t* srcRow = bitmap->bits + static_cast<size_t>(dy) * bitmap->pitch;
    uint8_t* dstRow = surface->pixels + static_cast<size_t>(at.y) * surface->pitch;

    if (gal::IsPackedDepth(f->bitsPerPixel)) {
        if (loop != BoxLoop::Copy && loop != BoxLoop::ColorKey) return -1;
        CopyPackedBox(dstRow, surface->pitch, at.x, srcRow, bitmap->pitch, dx, w, h,
                      f->bitsPerPixel, loop == BoxLoop::ColorKey, bitmap->colorKey);
        return 0;
    }
    const size_t bpp = f->bytesPerPixel;
    return RunBoxLoop(loop, surface, dstRow + static_cast<size_t>(at.x) * bpp,
                      srcRow + static_cast<size_t>(dx) * bpp, w, h, bitmap);
}

// An icon arrives already combined with what lay beneath it: it goes on the
// surface as a plain box.
int PutIconBox(Surface* surface, const SurfaceRect* rect, const Bitmap* bitmap) {
    return PutBoxToSurface(surface, rect, bitmap);
}

int PutBoxToOtherDisplay(Surface*, const SurfaceRect*, const Bitmap*, int) {
    return 0;
}
