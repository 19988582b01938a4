// Pixel formats: their allocation and the mapping between colours and pixel
// values in both directions, the 3-3-2 colour cube and studio-range YUV.
// No state and no locks: a format belongs to its surface or its caller.
#include <bit>
#include <climits>
#include <cstdio>

#include "graphics.h"
#include "graphics/gal_memory.h"

namespace {

// Shift = lowest set bit, loss = 8 minus the run of ones from there. A run
// wider than 8 bits would make the loss negative (a shift by 248 later), so
// such a channel keeps its low 8 bits instead.
void DescribeMask(uint32_t mask, uint8_t* shift, uint8_t* loss) {
    if (mask == 0) {
        *shift = 0;
        *loss = 8;
        return;
    }
    const int low = std::countr_zero(mask);
    const int run = std::countr_one(mask >> low);
    *shift = static_cast<uint8_t>(low);
    *loss = static_cast<uint8_t>(run >= 8 ? 0 : 8 - run);
}

Palette* AllocPalette(int count) {
    auto* palette = GalNew<Palette>();
    if (!palette) return nullptr;
    palette->colors = static_cast<RGBEntry*>(GalCalloc(static_cast<size_t>(count),
                                                       sizeof(RGBEntry)));
    if (!palette->colors) {
        GalFree(palette);
        return nullptr;
    }
    palette->count = count;
    return palette;
}

// Spreads the depth (at most 24 bits) over red, green and blue, green taking
// the odd bits: 5-5-5, 5-6-5, 4-4-4, 8-8-8.
void MakeDefaultMasks(PixelFormat* f, int depth) {
    const int d = depth > 24 ? 24 : depth;
    const int g = d / 3;
    const int extra = d % 3;
    f->rLoss = static_cast<uint8_t>(8 - g);
    f->gLoss = static_cast<uint8_t>(8 - g - extra);
    f->bLoss = static_cast<uint8_t>(8 - g);
    f->rShift = static_cast<uint8_t>(extra + 2 * g);
    f->gShift = static_cast<uint8_t>(g);
    f->bShift = 0;
    f->rMask = (0xFFu >> f->rLoss) << f->rShift;
    f->gMask = (0xFFu >> f->gLoss) << f->gShift;
    f->bMask = (0xFFu >> f->bLoss) << f->bShift;
}

inline uint8_t Widen(Pixel pixel, uint32_t mask, uint8_t shift, uint8_t loss) {
    return static_cast<uint8_t>(((pixel & mask) >> shift) << loss);
}

}  // namespace

PixelFormat* AllocPixelFormat(int depth, uint32_t rMask, uint32_t gMask, uint32_t bMask,
                              uint32_t aMask) {
    // The record holds depths of 1 to 255 bits; any other would wrap into a
    // pixel of 0 bytes or a depth unlike its byte count, which the blitters
    // index their tables by.
    if (depth < 1 || depth > 255) {
        std::fprintf(stderr, "GAL: Unsupported pixel depth %d.\n", depth);
        return nullptr;
    }
    auto* f = GalNew<PixelFormat>();
    if (!f) {
        GalReportOutOfMemory();
        return nullptr;
    }
    f->alpha = 255;
    f->bitsPerPixel = static_cast<uint8_t>(depth);
    f->bytesPerPixel = static_cast<uint8_t>((depth + 7) / 8);

    if (depth == 1 || depth == 4 || depth == 8) {
        f->palette = AllocPalette(1 << depth);
        if (!f->palette) {
            GalFree(f);
            GalReportOutOfMemory();
            return nullptr;
        }
        if (depth == 1) f->palette->colors[0] = RGBEntry{255, 255, 255, 0};
        f->rLoss = f->gLoss = f->bLoss = f->aLoss = 8;
        return f;
    }

    DescribeMask(rMask, &f->rShift, &f->rLoss);
    DescribeMask(gMask, &f->gShift, &f->gLoss);
    DescribeMask(bMask, &f->bShift, &f->bLoss);
    DescribeMask(aMask, &f->aShift, &f->aLoss);
    f->rMask = rMask;
    f->gMask = gMask;
    f->bMask = bMask;
    f->aMask = aMask;
    if (depth > 8 && rMask == 0 && gMask == 0 && bMask == 0) MakeDefaultMasks(f, depth);
    return f;
}

void FreePixelFormat(PixelFormat* format) {
    if (!format) return;
    if (format->palette) {
        GalFree(format->palette->colors);
        GalFree(format->palette);
    }
    GalFree(format);
}

void FillColorCubePalette(RGBEntry* colors, int depth) {
    if (depth != 8 || !colors) return;
    for (int i = 0; i < 256; ++i) {
        const int r3 = i & 0xE0;
        const int g3 = (i << 3) & 0xE0;
        colors[i].r = static_cast<uint8_t>(r3 | (r3 >> 3) | (r3 >> 6));
        colors[i].g = static_cast<uint8_t>(g3 | (g3 >> 3) | (g3 >> 6));
        colors[i].b = static_cast<uint8_t>((i & 3) * 85);
    }
}

uint8_t ColorCubeIndex(int depth, uint8_t r, uint8_t g, uint8_t b) {
    if (depth != 8) return 0;
    return static_cast<uint8_t>((r & 0xE0) | ((g & 0xE0) >> 3) | ((b & 0xC0) >> 6));
}

int NearestPaletteIndex(const Palette* palette, uint8_t r, uint8_t g, uint8_t b) {
    if (!palette || !palette->colors) return 0;
    unsigned best = UINT_MAX;
    int index = 0;
    for (int i = 0; i < palette->count; ++i) {
        const RGBEntry& c = palette->colors[i];
        const int dr = c.r - r, dg = c.g - g, db = c.b - b;
        const unsigned d = static_cast<unsigned>(dr * dr + dg * dg + db * db);
        if (d < best) {
            best = d;
            index = i;
            if (d == 0) break;
        }
    }
    return index;
}

int NearestIndexInPalette(const Palette* palette, uint8_t r, uint8_t g, uint8_t b) {
    return palette ? NearestPaletteIndex(palette, r, g, b) : 0;
}

Pixel MapRGBToPixel(const PixelFormat* f, uint8_t r, uint8_t g, uint8_t b) {
    if (!f->palette) {
        return (static_cast<Pixel>(r >> f->rLoss) << f->rShift) |
               (static_cast<Pixel>(g >> f->gLoss) << f->gShift) |
               (static_cast<Pixel>(b >> f->bLoss) << f->bShift) | f->aMask;
    }
    if (f->colorCube) return ColorCubeIndex(f->bitsPerPixel, r, g, b);
    return static_cast<uint8_t>(NearestPaletteIndex(f->palette, r, g, b));
}

Pixel MapRGBAToPixel(const PixelFormat* f, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (f->palette) return MapRGBToPixel(f, r, g, b);
    return (static_cast<Pixel>(r >> f->rLoss) << f->rShift) |
           (static_cast<Pixel>(g >> f->gLoss) << f->gShift) |
           (static_cast<Pixel>(b >> f->bLoss) << f->bShift) |
           ((static_cast<Pixel>(a >> f->aLoss) << f->aShift) & f->aMask);
}

void UnmapPixelToRGBA(Pixel pixel, const PixelFormat* f, uint8_t* r, uint8_t* g, uint8_t* b,
                      uint8_t* a) {
    if (f->palette) {
        // The index comes from pixel data, which need not match the palette's
        // size; an index outside it reads as black rather than past the end.
        const Palette* p = f->palette;
        if (p->colors && pixel < static_cast<uint32_t>(p->count > 0 ? p->count : 0)) {
            *r = p->colors[pixel].r;
            *g = p->colors[pixel].g;
            *b = p->colors[pixel].b;
        } else {
            *r = *g = *b = 0;
        }
        *a = 255;
        return;
    }
    *r = Widen(pixel, f->rMask, f->rShift, f->rLoss);
    *g = Widen(pixel, f->gMask, f->gShift, f->gLoss);
    *b = Widen(pixel, f->bMask, f->bShift, f->bLoss);
    *a = f->aMask ? Widen(pixel, f->aMask, f->aShift, f->aLoss) : 255;
}

void UnmapPixelToRGB(Pixel pixel, const PixelFormat* f, uint8_t* r, uint8_t* g, uint8_t* b) {
    uint8_t a;
    UnmapPixelToRGBA(pixel, f, r, g, b, &a);
}

void RGBToStudioYUV(uint8_t r, uint8_t g, uint8_t b, uint8_t* y, uint8_t* u, uint8_t* v) {
    const int rs = r * 219 / 255 + 16;
    const int gs = g * 219 / 255 + 16;
    const int bs = b * 219 / 255 + 16;
    *y = static_cast<uint8_t>((2991 * rs + 5849 * gs + 1159 * bs + 5000) / 10000);
    *u = static_cast<uint8_t>((5097 * bs - 1725 * rs - 3373 * gs + 1285000) / 10000);
    *v = static_cast<uint8_t>((5097 * rs - 4254 * gs - 843 * bs + 1285000) / 10000);
}

void ConvertPixelToYUV(Pixel pixel, const PixelFormat* format, uint8_t* y, uint8_t* u,
                       uint8_t* v) {
    uint8_t r, g, b;
    UnmapPixelToRGB(pixel, format, &r, &g, &b);
    RGBToStudioYUV(r, g, b, y, u, v);
}
