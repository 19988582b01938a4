// Surfaces: creation over own or given pixels and release, the clip
// rectangle, colour key and per-surface alpha, and format conversion. A
// surface has no lock: the drawing code holds the GDI lock around every
// change of a shared surface.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "graphics.h"
#include "graphics/gal_memory.h"
#include "graphics/pixel_access.h"

namespace {

// Video memory is tried only when the screen itself lives there and the
// device can blit the requested key and alpha in hardware.
bool TriesVideoMemory(uint32_t flags) {
    const VideoDevice* device = g_videoDevice;
    if (!device || !device->screen || !(device->screen->flags & SURFACE_HARDWARE)) return false;
    if (flags & (SURFACE_COLOR_KEY | SURFACE_ALPHA)) flags |= SURFACE_HARDWARE;
    if ((flags & SURFACE_COLOR_KEY) && !(device->caps.flags & CAP_HW_BLIT_KEY))
        flags &= ~SURFACE_HARDWARE;
    if ((flags & SURFACE_ALPHA) && !(device->caps.flags & CAP_HW_BLIT_ALPHA))
        flags &= ~SURFACE_HARDWARE;
    return (flags & SURFACE_HARDWARE) != 0;
}

// Releases a surface whatever its reference count (creation failures).
void DestroySurface(Surface* s) {
    if (s->flags & SURFACE_RLE_ACTIVE) DecodeSurfaceRle(s, 0);
    FreePixelFormat(s->format);
    FreeBlitMap(s->map);
    if (s->flags & SURFACE_HARDWARE) {
        VideoDevice* device = s->video ? s->video : g_videoDevice;
        if (device && device->FreeHWSurface) device->FreeHWSurface(device, s);
    }
    if (!(s->flags & SURFACE_PIXELS_NOT_OWNED)) {
        GalFree(s->pixels);
        GalFree(s->secondFrame);
    }
    GalFree(s);
}

// Format versions are drawn from one sequence for all surfaces, so that a
// blit map that remembers a freed destination never takes a new surface at
// the same address for it. All ones is the mark of a reset map.
std::atomic<uint32_t> g_nextFormatVersion{0};

uint32_t NextFormatVersion() {
    uint32_t v = g_nextFormatVersion.fetch_add(1, std::memory_order_relaxed);
    if (v == 0xFFFFFFFF) v = g_nextFormatVersion.fetch_add(1, std::memory_order_relaxed);
    return v;
}

uint64_t PitchFor(const PixelFormat* f, int64_t w) {
    return gal::AlignPitch(gal::RowBytes(f, w));
}

bool FitsBuffer(uint64_t pitch, int64_t h) {
    return pitch <= gal::kMaxBufferBytes && h >= 0 &&
           (pitch == 0 || static_cast<uint64_t>(h) <= gal::kMaxBufferBytes / pitch);
}

}  // namespace

uint32_t CalcSurfacePitch(const Surface* surface) {
    // Wide arithmetic: a 16-bit pitch wraps for wide surfaces and gives an
    // undersized buffer.
    const uint64_t pitch = PitchFor(surface->format, surface->w);
    return pitch <= gal::kMaxBufferBytes ? static_cast<uint32_t>(pitch) : 0;
}

Surface* CreateSurface(uint32_t flags, int width, int height, int depth, uint32_t rMask,
                       uint32_t gMask, uint32_t bMask, uint32_t aMask) {
    if (width < 0 || height < 0) return nullptr;
    const bool video = TriesVideoMemory(flags);
    auto* s = GalNew<Surface>();
    if (!s) {
        GalReportOutOfMemory();
        return nullptr;
    }
    s->video = video ? g_videoDevice : nullptr;
    if (video) {
        const PixelFormat* sf = g_videoDevice->screen->format;
        depth = sf->bitsPerPixel;
        rMask = sf->rMask;
        gMask = sf->gMask;
        bMask = sf->bMask;
        aMask = sf->aMask;
    }
    s->format = AllocPixelFormat(depth, rMask, gMask, bMask, aMask);
    if (!s->format) {
        GalFree(s);
        return nullptr;
    }
    if (aMask) s->flags |= SURFACE_ALPHA;
    s->formatVersion = NextFormatVersion();
    s->w = width;
    s->h = height;
    s->clipRect = SurfaceRect{0, 0, width, height};

    const uint64_t pitch = PitchFor(s->format, width);
    if (!FitsBuffer(pitch, height)) {
        GalReportOutOfMemory();
        DestroySurface(s);
        return nullptr;
    }
    s->pitch = static_cast<uint32_t>(pitch);

    if (video && g_videoDevice->AllocHWSurface &&
        g_videoDevice->AllocHWSurface(g_videoDevice, s) >= 0) {
        s->flags |= SURFACE_HARDWARE;
    } else if (width != 0 && height != 0) {
        s->pixels = static_cast<uint8_t*>(GalCalloc(static_cast<size_t>(height), pitch));
        if (!s->pixels) {
            GalReportOutOfMemory();
            DestroySurface(s);
            return nullptr;
        }
        s->flags &= ~SURFACE_HARDWARE;
    }

    s->map = AllocBlitMap();
    if (!s->map) {
        DestroySurface(s);
        return nullptr;
    }
    s->refCount = 1;
    return s;
}

Surface* CreateSurfaceFromPixels(void* pixels, int width, int height, int depth,
                                 uint32_t pitch, uint32_t rMask, uint32_t gMask,
                                 uint32_t bMask, uint32_t aMask) {
    if (width < 0 || height < 0) return nullptr;
    Surface* s = CreateSurface(0, 0, 0, depth, rMask, gMask, bMask, aMask);
    if (!s) return nullptr;
    // The buffer's size is the caller's, but a pitch shorter than a row would
    // make every fill run into the next row and past the last one.
    if (gal::RowBytes(s->format, width) > pitch || !FitsBuffer(pitch, height)) {
        DestroySurface(s);
        return nullptr;
    }
    s->flags |= SURFACE_PIXELS_NOT_OWNED;
    s->pixels = static_cast<uint8_t*>(pixels);
    s->w = width;
    s->h = height;
    s->pitch = pitch;
    s->clipRect = SurfaceRect{0, 0, width, height};
    return s;
}

void FreeSurface(Surface* surface) {
    if (!surface) return;
    if (g_videoDevice && surface == g_videoDevice->screen) return;
    if (--surface->refCount > 0) return;
    DestroySurface(surface);
}

void MarkSurfaceFormatChanged(Surface* surface) {
    surface->formatVersion = NextFormatVersion();
    ResetBlitMap(surface->map);
}

int ReplaceSurfaceFormat(Surface* surface, int depth, uint32_t rMask, uint32_t gMask,
                         uint32_t bMask, uint32_t aMask) {
    if (!surface) return -1;
    PixelFormat* format = AllocPixelFormat(depth, rMask, gMask, bMask, aMask);
    if (!format) return -1;
    // The buffer keeps its pitch: a deeper format would overrun its rows.
    // Runs are laid out for the old format: the pixels come back first.
    if (gal::RowBytes(format, surface->w) > surface->pitch || LockSurface(surface) < 0) {
        FreePixelFormat(format);
        return -1;
    }
    FreePixelFormat(surface->format);
    surface->format = format;
    MarkSurfaceFormatChanged(surface);
    return 0;
}

int IntersectSurfaceRect(const SurfaceRect* a, const SurfaceRect* b, SurfaceRect* out) {
    // 64-bit ends: x + w of a caller's rectangle can pass INT32_MAX.
    const int64_t x = std::max(a->x, b->x);
    const int64_t y = std::max(a->y, b->y);
    const int64_t right = std::min(int64_t{a->x} + a->w, int64_t{b->x} + b->w);
    const int64_t bottom = std::min(int64_t{a->y} + a->h, int64_t{b->y} + b->h);
    out->x = static_cast<int32_t>(x);
    out->y = static_cast<int32_t>(y);
    out->w = right > x ? static_cast<int32_t>(right - x) : 0;
    out->h = bottom > y ? static_cast<int32_t>(bottom - y) : 0;
    return out->w != 0 && out->h != 0;
}

int SetSurfaceClipRect(Surface* surface, const SurfaceRect* rect) {
    if (!surface) return 0;
    const SurfaceRect bounds{0, 0, surface->w, surface->h};
    if (!rect) {
        surface->clipRect = bounds;
        return 1;
    }
    return IntersectSurfaceRect(rect, &bounds, &surface->clipRect);
}

void GetSurfaceClipRect(const Surface* surface, SurfaceRect* rect) {
    if (surface && rect) *rect = surface->clipRect;
}

int SetSurfaceColorKey(Surface* surface, uint32_t flags, Pixel key) {
    if (!surface) return 0;
    uint32_t wanted = 0;
    if (flags & SURFACE_COLOR_KEY) {
        wanted = SURFACE_COLOR_KEY;
        if (flags & (SURFACE_RLE_ALLOWED | SURFACE_RLE_ACTIVE)) wanted |= SURFACE_RLE_ALLOWED;
    }
    const uint32_t current = surface->flags & (SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED);
    if (current == wanted && key == surface->format->colorKey) return 0;

    if (surface->flags & SURFACE_RLE_ACTIVE) DecodeSurfaceRle(surface, 1);
    // Runs that could not be decoded (no memory) are decoded later by the
    // kind of encoding the colour-key flag names: a change that would set
    // or clear it is refused. A new key over colour-key runs is harmless:
    // their transparent pixels come back as the new key.
    if ((surface->flags & SURFACE_RLE_ACTIVE) &&
        ((surface->flags & SURFACE_COLOR_KEY) != (wanted & SURFACE_COLOR_KEY)))
        return -1;
    if (wanted) {
        surface->flags |= SURFACE_COLOR_KEY;
        surface->format->colorKey = key;
        if (surface->flags & SURFACE_HW_ACCELERATED) {
            VideoDevice* device = g_videoDevice;
            if (!device || !device->SetHWColorKey || device->SetHWColorKey(device, surface, key) < 0)
                surface->flags &= ~SURFACE_HW_ACCELERATED;
        }
        if (wanted & SURFACE_RLE_ALLOWED)
            surface->flags |= SURFACE_RLE_ALLOWED;
        else
            surface->flags &= ~SURFACE_RLE_ALLOWED;
    } else {
        surface->flags &= ~(SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED);
        surface->format->colorKey = 0;
    }
    ResetBlitMap(surface->map);
    return 0;
}

int SetSurfaceAlpha(Surface* surface, uint32_t flags, uint8_t alpha) {
    if (!surface) return 0;
    const uint32_t oldFlags = surface->flags;
    const uint8_t oldAlpha = surface->format->alpha;
    uint32_t wanted = 0;
    if (flags & SURFACE_ALPHA) {
        wanted = SURFACE_ALPHA;
        if (flags & (SURFACE_RLE_ALLOWED | SURFACE_RLE_ACTIVE)) wanted |= SURFACE_RLE_ALLOWED;
    }
    const uint32_t current = surface->flags & (SURFACE_ALPHA | SURFACE_RLE_ALLOWED);
    if (current == wanted && (wanted == 0 || alpha == surface->format->alpha)) return 0;

    if (!(wanted & SURFACE_RLE_ALLOWED) && (surface->flags & SURFACE_RLE_ACTIVE))
        DecodeSurfaceRle(surface, 1);
    if (wanted) {
        surface->flags |= SURFACE_ALPHA;
        surface->format->alpha = alpha;
        if (surface->flags & SURFACE_HW_ACCELERATED) {
            VideoDevice* device = g_videoDevice;
            if (!device || !device->SetHWAlpha || device->SetHWAlpha(device, surface, alpha) < 0)
                surface->flags &= ~SURFACE_HW_ACCELERATED;
        }
        if (wanted & SURFACE_RLE_ALLOWED)
            surface->flags |= SURFACE_RLE_ALLOWED;
        else
            surface->flags &= ~SURFACE_RLE_ALLOWED;
    } else {
        surface->flags &= ~SURFACE_ALPHA;
        surface->format->alpha = 255;
    }
    if ((surface->flags & SURFACE_HW_ACCELERATED) || surface->flags != oldFlags ||
        ((oldAlpha == 255) != (alpha == 255)))
        ResetBlitMap(surface->map);
    return 0;
}

namespace {

bool PaletteIsAllBlack(const Palette* palette) {
    for (int i = 0; i < palette->count; ++i) {
        const RGBEntry& c = palette->colors[i];
        if (c.r || c.g || c.b) return false;
    }
    return true;
}

// The new surface takes the target's palette, at the target's size.
bool CopyTargetPalette(Surface* converted, const Palette* target) {
    Palette* palette = converted->format->palette;
    if (!palette) return true;
    if (palette->count != target->count && !SetPaletteSize(palette, target->count)) return false;
    std::memcpy(palette->colors, target->colors,
                static_cast<size_t>(target->count) * sizeof(RGBEntry));
    return true;
}

}  // namespace

Surface* ConvertSurface(Surface* surface, const PixelFormat* format, uint32_t flags) {
    if (!surface || !format) return nullptr;
    if (format->palette && PaletteIsAllBlack(format->palette)) {
        std::fputs("ZORERA: Empty destination palette.\n", stderr);
        return nullptr;
    }
    Surface* converted = CreateSurface(flags, surface->w, surface->h, format->bitsPerPixel,
                                       format->rMask, format->gMask, format->bMask,
                                       format->aMask);
    if (!converted) return nullptr;
    if (format->palette && !CopyTargetPalette(converted, format->palette)) {
        GalReportOutOfMemory();
        FreeSurface(converted);
        return nullptr;
    }

    // A key the target cannot express as transparency is taken off for the
    // copy and put back on both sides afterwards; with an alpha target and no
    // key asked for, keyed pixels are skipped and stay transparent.
    const uint32_t keep = SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED;
    bool movedKey = false;
    uint32_t keyFlags = 0;
    Pixel key = 0;
    if ((surface->flags & SURFACE_COLOR_KEY) && ((flags & SURFACE_COLOR_KEY) || !format->aMask)) {
        movedKey = true;
        keyFlags = surface->flags & keep;
        key = surface->format->colorKey;
        SetSurfaceColorKey(surface, 0, 0);
    }
    bool movedAlpha = false;
    uint32_t alphaFlags = 0;
    uint8_t alpha = 255;
    if (surface->flags & SURFACE_ALPHA) {
        movedAlpha = true;
        alphaFlags = surface->flags & (SURFACE_ALPHA | SURFACE_RLE_ALLOWED);
        alpha = surface->format->alpha;
        SetSurfaceAlpha(surface, 0, 0);
    }

    SurfaceRect srcRect{0, 0, surface->w, surface->h};
    SurfaceRect dstRect = srcRect;
    int result = 0;
    if (surface->w > 0 && surface->h > 0)
        result = BlitMappedSurface(surface, &srcRect, converted, &dstRect);
    converted->clipRect = surface->clipRect;

    if (movedKey) {
        uint8_t r, g, b;
        UnmapPixelToRGB(key, surface->format, &r, &g, &b);
        SetSurfaceColorKey(converted, keyFlags | (flags & SURFACE_RLE_ALLOWED),
                           MapRGBToPixel(converted->format, r, g, b));
        SetSurfaceColorKey(surface, keyFlags, key);
    }
    if (movedAlpha) {
        SetSurfaceAlpha(converted, alphaFlags | (flags & SURFACE_RLE_ALLOWED), alpha);
        SetSurfaceAlpha(surface, alphaFlags, alpha);
    }
    // A copy that failed would hand back a black surface as if converted.
    if (result < 0) {
        FreeSurface(converted);
        return nullptr;
    }
    return converted;
}

Surface* ConvertToScreenFormat(Surface* surface) {
    const Surface* screen = g_videoDevice ? g_videoDevice->screen : nullptr;
    if (!screen) {
        std::fputs("ZEZERO: No video mode has been set.\n", stderr);
        return nullptr;
    }
    const uint32_t flags =
        (screen->flags & SURFACE_HARDWARE) |
        (surface->flags & (SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED | SURFACE_ALPHA));
    return ConvertSurface(surface, screen->format, flags);
}

Surface* ConvertToScreenAlphaFormat(Surface* surface) {
    const Surface* screen = g_videoDevice ? g_videoDevice->screen : nullptr;
    if (!screen) {
        std::fputs("ZORERA: No video mode has been set.\n", stderr);
        return nullptr;
    }
    // Keep the screen's red/blue order so that the blend writes need no swap.
    const PixelFormat* sf = screen->format;
    const bool blueHigh =
        (sf->bytesPerPixel == 2 && sf->rMask == 0x1F &&
         (sf->bMask == 0xF800 || sf->bMask == 0x7C00)) ||
        ((sf->bytesPerPixel == 3 || sf->bytesPerPixel == 4) && sf->rMask == 0xFF &&
         sf->bMask == 0xFF0000);
    PixelFormat* format = AllocPixelFormat(32, blueHigh ? 0xFF : 0xFF0000, 0xFF00,
                                           blueHigh ? 0xFF0000 : 0xFF, 0xFF000000);
    if (!format) return nullptr;
    const uint32_t flags = (screen->flags & SURFACE_HARDWARE) |
                           (surface->flags & (SURFACE_RLE_ALLOWED | SURFACE_ALPHA));
    Surface* converted = ConvertSurface(surface, format, flags);
    FreePixelFormat(format);
    return converted;
}
