// Interim blit maps, until the blitters are built: the map record's
// allocation and reset are final, while BlitMappedSurface converts pixel by
// pixel through the colour mapping calls, honouring the source's colour key
// and refusing blends. It serves ConvertSurface and the tests; blit_map.cpp
// replaces this file with the map-driven blitters. No state, no locks.
#include <cstring>

#include "graphics.h"
#include "graphics/gal_memory.h"
#include "graphics/pixel_access.h"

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

namespace {

bool SameLayout(const PixelFormat* a, const PixelFormat* b) {
    if (a->bitsPerPixel != b->bitsPerPixel) return false;
    if (a->palette || b->palette) {
        return a->palette && b->palette && b->palette->count >= a->palette->count &&
               std::memcmp(a->palette->colors, b->palette->colors,
                           static_cast<size_t>(a->palette->count) * sizeof(RGBEntry)) == 0;
    }
    return a->rMask == b->rMask && a->gMask == b->gMask && a->bMask == b->bMask &&
           a->aMask == b->aMask;
}

}  // namespace

int BlitMappedSurface(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect) {
    const PixelFormat* sf = src->format;
    const PixelFormat* df = dst->format;
    const bool keyed = src->flags & SURFACE_COLOR_KEY;
    const bool blends = (src->flags & SURFACE_ALPHA) && (sf->alpha != 255 || sf->aMask);
    if (blends || !src->pixels || !dst->pixels) return -1;
    if (sf->bytesPerPixel < 1 || sf->bytesPerPixel > 4 || df->bytesPerPixel < 1 ||
        df->bytesPerPixel > 4)
        return -1;

    const bool same = SameLayout(sf, df);
    const bool bothAlpha = sf->aMask && df->aMask;
    const uint32_t keyBits = bothAlpha ? ~sf->aMask : ~0u;
    const uint32_t key = sf->colorKey & keyBits;
    for (int y = 0; y < srcRect->h; ++y) {
        for (int x = 0; x < srcRect->w; ++x) {
            const uint32_t p = gal::ReadSurfacePixel(src, srcRect->x + x, srcRect->y + y);
            if (keyed && (p & keyBits) == key) continue;
            uint32_t q = p;
            if (!same) {
                uint8_t r, g, b, a;
                UnmapPixelToRGBA(p, sf, &r, &g, &b, &a);
                q = bothAlpha ? MapRGBAToPixel(df, r, g, b, a) : MapRGBToPixel(df, r, g, b);
            }
            gal::WriteSurfacePixel(dst, dstRect->x + x, dstRect->y + y, q);
        }
    }
    return 0;
}
