// Blit maps: the clipping of GAL_UpperBlit, the map a source surface keeps
// for its last destination (colour table, identity flag, chosen routines)
// and the software blit that feeds the chosen blitter one BlitInfo. The map
// is built once per source-destination pair and again only when the
// destination or its format changes, so a blit costs one clipping pass and
// one call. No locks: a map belongs to its source surface, and the drawing
// bracket holds the locks around blits of shared surfaces.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics.h"
#include "graphics/blit.h"
#include "graphics/gal_memory.h"
#include "graphics/pixel_access.h"
#include "graphics/rle.h"

namespace {

// Every colour table covers the 256 values a one-byte source pixel can take.
constexpr int kTableEntries = 256;

int BlitKind(const Surface* src) {
    int kind = 0;
    if (src->flags & SURFACE_COLOR_KEY) kind |= BLIT_KIND_KEY;
    if ((src->flags & SURFACE_ALPHA) && (src->format->alpha != 255 || src->format->aMask))
        kind |= BLIT_KIND_BLEND;
    return kind;
}

// Asks the device that would do the work whether it can take over a blit
// of identical formats; its check may install the map's hardware blit and
// set SURFACE_HW_ACCELERATED on the source.
void CheckHardwareBlit(Surface* src, Surface* dst) {
    VideoDevice* sd = src->video;
    VideoDevice* dd = dst->video;
    if (sd && dd && sd != dd) return;
    if (!(dst->flags & SURFACE_HARDWARE)) return;
    const bool keyed = src->flags & SURFACE_COLOR_KEY;
    const bool alpha = src->flags & SURFACE_ALPHA;
    VideoDevice* device;
    uint32_t need;
    if (src->flags & SURFACE_HARDWARE) {
        device = sd;
        need = CAP_HW_BLIT | (keyed ? CAP_HW_BLIT_KEY : 0) | (alpha ? CAP_HW_BLIT_ALPHA : 0);
    } else {
        device = dd;
        need = CAP_SW_BLIT | (keyed ? CAP_SW_BLIT_KEY : 0) | (alpha ? CAP_SW_BLIT_ALPHA : 0);
    }
    if (!device || (device->caps.flags & need) != need || !device->CheckHWBlit) return;
    device->CheckHWBlit(device, src, dst);
}

// An encoded source whose blit is a plain key (or a key with a surface
// alpha) or a per-pixel alpha alone is blitted from its runs.
void ChooseRleBlit(Surface* src, int kind) {
    BlitMap* map = src->map;
    const bool alphaMask = src->format->aMask != 0;
    if (map->identity && (kind == BLIT_KIND_KEY ||
                          (kind == (BLIT_KIND_KEY | BLIT_KIND_BLEND) && !alphaMask))) {
        if (EncodeSurfaceRle(src) == 0) map->swBlit = BlitRleSurface;
    } else if (kind == BLIT_KIND_BLEND && alphaMask) {
        if (EncodeSurfaceRle(src) == 0) map->swBlit = BlitRleAlphaSurface;
    }
}

uint8_t* AllocTable(size_t bytes) {
    auto* table = static_cast<uint8_t*>(GalMalloc(bytes));
    if (!table) GalReportOutOfMemory();
    return table;
}

}  // namespace

BlitMap* AllocBlitMap() {
    auto* map = GalNew<BlitMap>();
    auto* record = map ? GalNew<BlitterRecord>() : nullptr;
    if (!record) {
        GalFree(map);
        GalReportOutOfMemory();
        return nullptr;
    }
    map->record = record;
    return map;
}

void ResetBlitMap(BlitMap* map) {
    if (!map) return;
    map->dst = nullptr;
    map->formatVersion = 0xFFFFFFFF;
    GalFree(map->table);
    map->table = nullptr;
}

void FreeBlitMap(BlitMap* map) {
    if (!map) return;
    ResetBlitMap(map);
    GalFree(map->record);
    GalFree(map);
}

uint8_t* MapPaletteToPalette(const Palette* src, const Palette* dst, int* identity) {
    if (identity) *identity = 0;
    if (!src || !dst || !src->colors || !dst->colors) return nullptr;
    const int count = std::max(src->count, 0);
    if (identity && dst->count >= count &&
        std::memcmp(dst->colors, src->colors, static_cast<size_t>(count) * sizeof(RGBEntry)) ==
            0) {
        *identity = 1;
        return nullptr;
    }
    uint8_t* table = AllocTable(kTableEntries);
    if (!table) return nullptr;
    const int known = std::min(count, kTableEntries);
    for (int i = 0; i < known; ++i) {
        const RGBEntry& c = src->colors[i];
        table[i] = static_cast<uint8_t>(NearestPaletteIndex(dst, c.r, c.g, c.b));
    }
    // Indices past the palette stand for black.
    if (known < kTableEntries)
        std::memset(table + known, NearestPaletteIndex(dst, 0, 0, 0),
                    static_cast<size_t>(kTableEntries - known));
    return table;
}

uint8_t* MapPaletteToPixels(const Palette* src, const PixelFormat* dst) {
    if (!src || !dst) return nullptr;
    const bool twoBytes = dst->bytesPerPixel == 2;
    const size_t entry = twoBytes ? 2 : 4;
    uint8_t* table = AllocTable(kTableEntries * entry);
    if (!table) return nullptr;
    const gal::PackedLayout d(dst);
    const uint32_t alpha = dst->aMask ? 255 : 0;
    for (int i = 0; i < kTableEntries; ++i) {
        const RGBEntry c = SourceColor(src, static_cast<uint32_t>(i));
        uint8_t* e = table + i * entry;
        if (dst->bytesPerPixel == 3) {
            // The entry is the pixel as it lies in memory; byte 3 only ever
            // receives a channel whose shift lies beyond a 3-byte pixel.
            uint8_t px[4] = {0, 0, 0, 0};
            px[std::min(dst->rShift / 8, 3)] = c.r;
            px[std::min(dst->gShift / 8, 3)] = c.g;
            px[std::min(dst->bShift / 8, 3)] = c.b;
            std::memcpy(e, px, 4);
        } else {
            const uint32_t v = gal::Pack(c.r, d.r) | gal::Pack(c.g, d.g) | gal::Pack(c.b, d.b) |
                               gal::Pack(alpha, d.a);
            if (twoBytes)
                gal::Store<2>(e, v);
            else
                gal::Store<4>(e, v);
        }
    }
    return table;
}

uint8_t* MapCubeToPalette(const PixelFormat*, const Palette* dst, int* identity) {
    RGBEntry colors[kTableEntries] = {};
    FillColorCubePalette(colors, 8);
    const Palette cube{kTableEntries, colors};
    return MapPaletteToPalette(&cube, dst, identity);
}

namespace {

// An encoded source is decoded before a blitter is chosen for it. Without
// memory for its pixels the runs are all the picture there is: no blitter is
// chosen over them (a blitter's table would take their place in the
// record), the map is left reset, and the next blit tries again.
bool DecodedForChoosing(Surface* src) {
    if (!(src->flags & SURFACE_RLE_ACTIVE)) return true;
    DecodeSurfaceRle(src, 1);
    if (!(src->flags & SURFACE_RLE_ACTIVE)) return true;
    ResetBlitMap(src->map);
    return false;
}

}  // namespace

int BuildBlitMap(Surface* src, Surface* dst) {
    BlitMap* map = src->map;
    ResetBlitMap(map);
    map->identity = 0;
    if (!DecodedForChoosing(src)) return -1;

    const PixelFormat* sf = src->format;
    const PixelFormat* df = dst->format;
    int identity = 0;
    if (sf->bytesPerPixel == 1 && df->bytesPerPixel == 1) {
        if ((src->flags & SURFACE_HARDWARE) && (dst->flags & SURFACE_HARDWARE))
            identity = 1;
        else
            map->table = MapPaletteToPalette(sf->palette, df->palette, &identity);
        if (!identity && !map->table) return -1;
        if (sf->bitsPerPixel != df->bitsPerPixel) identity = 0;
    } else if (sf->bytesPerPixel == 1) {
        // A one-byte source without a palette has no colours to convert.
        if (!sf->palette) return -1;
        map->table = MapPaletteToPixels(sf->palette, df);
        if (!map->table) return -1;
    } else if (df->bytesPerPixel == 1) {
        map->table = MapCubeToPalette(sf, df->palette, &identity);
        if (!identity && !map->table) return -1;
        // No table now means that the cube index is the destination index.
        identity = 0;
    } else {
        // Every mask is compared: formats that differ only in green and blue
        // would have those two swapped by a plain copy.
        identity = sf->bitsPerPixel == df->bitsPerPixel && sf->rMask == df->rMask &&
                   sf->gMask == df->gMask && sf->bMask == df->bMask && sf->aMask == df->aMask;
    }
    map->identity = identity;
    map->dst = dst;
    map->formatVersion = dst->formatVersion;
    return ChooseBlitter(src);
}

int ChooseBlitter(Surface* src) {
    BlitMap* map = src->map;
    Surface* dst = map->dst;
    if (!DecodedForChoosing(src)) return -1;
    map->swBlit = nullptr;
    src->flags &= ~SURFACE_HW_ACCELERATED;
    if (map->identity && dst) CheckHardwareBlit(src, dst);

    const int kind = BlitKind(src);
    const PixelFormat* sf = src->format;
    Blitter blitter = nullptr;
    if (!dst) {
        blitter = nullptr;
    } else if (map->identity && kind == 0 && sf->bitsPerPixel >= 8) {
        // Sub-byte pixels are not whole bytes: a byte copy of w "pixels"
        // would run far past their rows, so those take the chooser below.
        blitter = dst == src ? CopyRowsOverlapBlit : CopyRowsBlit;
    } else if (sf->bitsPerPixel < 8) {
        blitter = SelectMonoBlitter(src, kind);
    } else if (sf->bytesPerPixel == 1) {
        blitter = SelectIndexedBlitter(src, kind);
    } else if (sf->bytesPerPixel <= 4) {
        blitter = SelectPackedBlitter(src, kind);
    }
    map->record->blitter = blitter;
    if (!blitter) {
        ResetBlitMap(map);
        std::fputs("ZEZERO: Blit combination not supported.\n", stderr);
        return -1;
    }
    if ((src->flags & SURFACE_RLE_ALLOWED) && !(src->flags & SURFACE_HW_ACCELERATED))
        ChooseRleBlit(src, kind);
    if (!map->swBlit) map->swBlit = RunSoftwareBlit;
    return 0;
}

int BlitMappedSurface(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect) {
    BlitMap* map = src->map;
    if (map->dst != dst || map->formatVersion != dst->formatVersion) {
        if (BuildBlitMap(src, dst) < 0) return -1;
    }
    // A device that flags a surface accelerated without giving a routine
    // leaves the software blit in charge.
    if ((src->flags & SURFACE_HW_ACCELERATED) && map->hwBlit)
        return map->hwBlit(src, srcRect, dst, dstRect);
    return map->swBlit ? map->swBlit(src, srcRect, dst, dstRect) : -1;
}

int RunSoftwareBlit(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect) {
    // An encoded destination is written through its pixels and encoded
    // again afterwards; it has no buffer until it is decoded.
    rle::EncodedDestination encoded(dst);
    if (!encoded.ok()) return -1;
    if (!src->pixels || !dst->pixels) return -1;  // video-memory surfaces have no buffer here
    if (srcRect->w != 0 && srcRect->h != 0) {
        const PixelFormat* sf = src->format;
        const PixelFormat* df = dst->format;
        BlitInfo info{};
        // Full-width offsets: 16-bit coordinates would wrap on rows of more
        // than 65535 pixels.
        uint8_t* srcRow =
            src->pixels + src->pixelOffset + static_cast<size_t>(srcRect->y) * src->pitch;
        if (sf->bitsPerPixel < 8) {
            // Rows of sub-byte pixels start at the bit of their first pixel.
            const size_t bit = static_cast<size_t>(srcRect->x) * sf->bitsPerPixel;
            info.srcPixels = srcRow + bit / 8;
            info.srcBitOffset = static_cast<int32_t>(bit % 8);
        } else {
            info.srcPixels = srcRow + static_cast<size_t>(srcRect->x) * sf->bytesPerPixel;
        }
        info.srcWidth = srcRect->w;
        info.srcHeight = srcRect->h;
        info.srcSkip = static_cast<int32_t>(int64_t{src->pitch} -
                                            int64_t{srcRect->w} * sf->bytesPerPixel);
        info.dstPixels = dst->pixels + dst->pixelOffset +
                         static_cast<size_t>(dstRect->y) * dst->pitch +
                         static_cast<size_t>(dstRect->x) * df->bytesPerPixel;
        info.dstWidth = dstRect->w;
        info.dstHeight = dstRect->h;
        info.dstSkip = static_cast<int32_t>(int64_t{dst->pitch} -
                                            int64_t{dstRect->w} * df->bytesPerPixel);
        info.aux = src->map->record->aux;
        info.srcFormat = src->format;
        info.table = src->map->table;
        info.dstFormat = dst->format;
        src->map->record->blitter(&info);
    }
    return 0;
}

int GAL_UpperBlit(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect) {
    if (!src || !dst) {
        std::fputs("ZORERA: GAL_UpperBlit: passed a NULL surface.\n", stderr);
        return -1;
    }
    SurfaceRect origin{0, 0, 0, 0};
    SurfaceRect* out = dstRect ? dstRect : &origin;

    // 64-bit arithmetic: a caller's x + w can pass INT32_MAX.
    int64_t sx = 0, sy = 0, w = src->w, h = src->h;
    int64_t dx = out->x, dy = out->y;
    if (srcRect) {
        sx = srcRect->x;
        sy = srcRect->y;
        w = srcRect->w;
        h = srcRect->h;
        if (sx < 0) {
            w += sx;
            dx -= sx;
            sx = 0;
        }
        w = std::min(w, int64_t{src->w} - sx);
        if (sy < 0) {
            h += sy;
            dy -= sy;
            sy = 0;
        }
        h = std::min(h, int64_t{src->h} - sy);
    }

    // The clip rectangle, kept inside the destination's bounds.
    const SurfaceRect k = gal::ClipWithinBounds(dst);
    if (k.x > dx) {
        const int64_t cut = k.x - dx;
        w -= cut;
        dx += cut;
        sx += cut;
    }
    if (dx + w > int64_t{k.x} + k.w) w = int64_t{k.x} + k.w - dx;
    if (k.y > dy) {
        const int64_t cut = k.y - dy;
        h -= cut;
        dy += cut;
        sy += cut;
    }
    if (dy + h > int64_t{k.y} + k.h) h = int64_t{k.y} + k.h - dy;

    if (w > 0 && h > 0) {
        out->x = static_cast<int32_t>(dx);
        out->y = static_cast<int32_t>(dy);
        out->w = static_cast<int32_t>(w);
        out->h = static_cast<int32_t>(h);
        SurfaceRect sr{static_cast<int32_t>(sx), static_cast<int32_t>(sy), out->w, out->h};
        return BlitMappedSurface(src, &sr, dst, out);
    }
    out->w = 0;
    out->h = 0;
    return 0;
}
