// The loops shared by the blitters of palettized sources: the walk over the
// source's indices (whole bytes for 8-bit sources, bit fields read from the
// most significant bit for sub-byte ones), the colour-table writes and the
// blend of a palette colour into a packed destination. Included by
// blit_palette.cpp and blit_1bit.cpp only.
#pragma once

#include <cstring>

#include "graphics/blit.h"

namespace gal {

// op(index, dst) for each of the W x H pixels. Sub-byte rows start at the
// blit's bit offset and are stepped by the source pitch, which the skip
// gives as if every pixel took one byte.
template <int Bits, int Dst, typename PixelOp>
inline void ForEachIndex(const BlitInfo* info, PixelOp op) {
    const int w = info->dstWidth;
    const int h = info->dstHeight;
    if (w < 1 || h < 1) return;
    const uint8_t* src = info->srcPixels;
    uint8_t* dst = info->dstPixels;
    const ptrdiff_t srcPitch = ptrdiff_t{w} + info->srcSkip;
    const ptrdiff_t dstPitch = ptrdiff_t{w} * Dst + info->dstSkip;
    const int first = Bits == 8 ? 0 : info->srcBitOffset;
    for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
        for (int x = 0; x < w; ++x) {
            uint32_t index;
            if constexpr (Bits == 8) {
                index = src[x];
            } else {
                const int bit = first + x * Bits;
                index = (src[bit >> 3] >> (8 - Bits - (bit & 7))) & ((1u << Bits) - 1);
            }
            op(index, dst + x * Dst);
        }
    }
}

// The destination pixel of an index from the colour table: one byte (or the
// index itself without a table), a 16-bit entry, the first three bytes of a
// 4-byte entry, or a 32-bit entry.
template <int Bits, int Dst, bool Keyed>
inline void TableBlit(const BlitInfo* info) {
    const uint8_t* table = info->table;
    const uint32_t key = info->srcFormat->colorKey;
    if (Dst > 1 && !table) return;  // the map always builds one for these
    ForEachIndex<Bits, Dst>(info, [=](uint32_t i, uint8_t* d) {
        if constexpr (Keyed) {
            if (i == key) return;
        }
        if constexpr (Dst == 1)
            *d = table ? table[i] : static_cast<uint8_t>(i);
        else if constexpr (Dst == 2)
            std::memcpy(d, table + 2 * i, 2);
        else
            std::memcpy(d, table + 4 * i, Dst);
    });
}

// The source's palette colour blended with the per-surface alpha into the
// destination's colour; the destination's alpha bits become 0.
template <int Bits, int Dst, bool Keyed>
inline void BlendIndexedInto(const BlitInfo* info) {
    const PixelFormat* sf = info->srcFormat;
    const Palette* palette = sf->palette;
    const PackedLayout d(info->dstFormat);
    const int alpha = sf->alpha;
    const uint32_t key = sf->colorKey;
    ForEachIndex<Bits, Dst>(info, [=](uint32_t i, uint8_t* dp) {
        if constexpr (Keyed) {
            if (i == key) return;
        }
        const RGBEntry c = SourceColor(palette, i);
        const uint32_t q = Load<Dst>(dp);
        StoreRGB<Dst>(
            dp, d,
            static_cast<uint32_t>(BlendChannel(static_cast<int>(Unpack(q, d.r)), c.r, alpha)),
            static_cast<uint32_t>(BlendChannel(static_cast<int>(Unpack(q, d.g)), c.g, alpha)),
            static_cast<uint32_t>(BlendChannel(static_cast<int>(Unpack(q, d.b)), c.b, alpha)));
    });
}

template <int Bits, bool Keyed>
inline void BlendIndexed(const BlitInfo* info) {
    ByPackedSize(info->dstFormat->bytesPerPixel,
                 [&](auto d) { BlendIndexedInto<Bits, decltype(d)::value, Keyed>(info); });
}

// Picks from the four arrays of a source kind by blit kind and the
// destination's bytes per pixel (0 below 8 bits per pixel).
inline Blitter SelectByKind(const Surface* src, int kind, const Blitter* plain,
                            const Blitter* keyed, Blitter blend, Blitter blendKeyed) {
    const BlitMap* map = src->map;
    if (!map->dst) return nullptr;
    const PixelFormat* d = map->dst->format;
    const int n = d->bitsPerPixel >= 8 ? d->bytesPerPixel : 0;
    if (n > 4) return nullptr;  // past the arrays: no blitter writes such pixels
    switch (kind) {
    case 0: return plain[n];
    case BLIT_KIND_KEY: return keyed[n];
    case BLIT_KIND_BLEND: return n >= 2 ? blend : nullptr;
    case BLIT_KIND_KEY | BLIT_KIND_BLEND: return n >= 2 ? blendKeyed : nullptr;
    default: return nullptr;
    }
}

}  // namespace gal
