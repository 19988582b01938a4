// What the blit modules share: the pixel conventions every blitter follows
// (reading, unpacking, packing, the colour-cube index), the row walk over a
// BlitInfo, the choosers that the blit map calls and the blitters
// themselves, which the tests drive one by one. Nothing here has state; the
// tables are constant after their first use.
//
// Rounding is part of the contract: a channel unpacks as
// ((p & mask) >> shift) << loss with no replication of its top bits, packs
// as (v >> loss) << shift, and a blend is d + floor((s - d) * a / 256).
// Every fast path gives exactly what these rules give.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "graphics.h"
#include "graphics/pixel_access.h"
#include "graphics/pixel_vector.h"


namespace gal {

// Copies of a blit's rows that store past the processor's caches. A copy
// too large for the last-level cache to keep saves a third of its memory
// traffic so (no destination line is read in only to be overwritten); one
// the cache holds runs at memory's speed instead of the cache's, two to
// three times slower, and leaves its destination to be read back from
// memory by whoever reads it next (the host window's copy of the frame).
// As the C library's memcpy does, a copy streams from a quarter of the
// last-level cache up; where the cache size is unknown, or the processor
// lacks AVX2 (whose 32-byte stores it streams with), none does.
//
// The bytes of a copy from which it streams, for a last-level cache of
// cacheBytes (0 or less: unknown; then SIZE_MAX, never).
size_t StreamingCopyBytesFor(long cacheBytes);
// The bytes from which copies stream on this processor: the last-level
// cache's figure, read once (the level 3 size, else level 2's), unless set.
size_t StreamingCopyBytes();
// Sets the bytes from which copies stream, for benchmarks and tests (1:
// every copy large enough to stream, SIZE_MAX: none); 0 returns to the
// cache's figure.
void SetStreamingCopyBytes(size_t bytes);

// 3-3-2 index of 8-bit channels. Channels wider than 8 bits (a format with
// a long mask) would reach past the 256 entries of a colour table; the
// index is kept to a byte.
inline uint32_t CubeIndex(uint32_t r, uint32_t g, uint32_t b) {
    return ((r & 0xE0) | ((g >> 5) << 2) | (b >> 6)) & 0xFF;
}


// The packed blend rules of 16- and 32-bit RGB, shared by the blending
// blitters and the run-length-encoded blits so that both give the same
// pixels.
//
// Each takes one pixel (uint32_t) or eight (Lanes) with the same
// arithmetic; an alpha or mask argument may be one value for all lanes.
//
// 32-bit: red and blue share one multiply. The wrapped difference borrows
// from the red lane exactly as much as the floor of the blue term needs, so
// both lanes come out as the per-channel blend; bits 24..31 come out 0.
template <typename T, typename A>
GAL_INLINE T BlendRgb32(T s, T d, A a) {
    const T drb = d & 0xFF00FF;
    const T dg = d & 0xFF00;
    const T rb = (drb + ((((s & 0xFF00FF) - drb) * a) >> 8)) & 0xFF00FF;
    const T g = (dg + ((((s & 0xFF00) - dg) * a) >> 8)) & 0xFF00;
    return rb | g;
}

// BlendRgb32 at alpha 128 without a multiply.
template <typename T>
GAL_INLINE T HalfRgb32(T s, T d) {
    return (((s & 0xFEFEFE) + (d & 0xFEFEFE)) >> 1) + (s & d & 0x010101);
}

// 16-bit: the spread form moves green into the upper half so that every
// field has free bits above it, and one multiply by a 5-bit alpha blends all
// three fields.
inline constexpr uint32_t kSpread565 = 0x07E0F81F;
inline constexpr uint32_t kSpread555 = 0x03E07C1F;

template <typename T>
GAL_INLINE T Spread(T v, uint32_t mask) {
    return (v | (v << 16)) & mask;
}

// Blends spread values and folds the result back to 16 bits.
template <typename T, typename A>
GAL_INLINE T BlendSpread(T s, T d, A a5, uint32_t mask) {
    const T r = (d + (((s - d) * a5) >> 5)) & mask;
    return (r | (r >> 16)) & 0xFFFF;
}

// The floor of the average of each field of two 16-bit pixels; mask holds
// every field bit but the lowest of each (0xF7DE for 565, 0x7BDE for 555,
// which keeps 555's unused top bit from carrying into red).
inline constexpr uint16_t kHalfMask565 = 0xF7DE;
inline constexpr uint16_t kHalfMask555 = 0x7BDE;

template <typename T>
GAL_INLINE T Half16(T s, T d, uint32_t mask) {
    const uint32_t low = ~mask & 0xFFFF;
    return ((((s & mask) + (d & mask)) >> 1) + (s & d & low)) & 0xFFFF;
}

// Walks the rectangle of a blit: op(src, dst) for each of the W x H pixels,
// left to right, rows stepped by the skips. The blit map never calls a
// blitter for an empty rectangle; the guard keeps a direct call harmless.
template <int SrcBytes, int DstBytes, typename PixelOp>
inline void ForEachPixel(const BlitInfo* info, PixelOp op) {
    const int w = info->dstWidth;
    const int h = info->dstHeight;
    if (w < 1 || h < 1) return;
    const uint8_t* src = info->srcPixels;
    uint8_t* dst = info->dstPixels;
    const ptrdiff_t srcPitch = ptrdiff_t{w} * SrcBytes + info->srcSkip;
    const ptrdiff_t dstPitch = ptrdiff_t{w} * DstBytes + info->dstSkip;
    for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
        const uint8_t* s = src;
        uint8_t* d = dst;
        for (int x = 0; x < w; ++x, s += SrcBytes, d += DstBytes) op(s, d);
    }
}

// The vector row walks over a BlitInfo (pixel sizes 1, 2 and 4): each
// operation is a generic lambda taking one pixel or eight (see
// pixel_vector.h); the blitters that run them are built for AVX2 as well.
//
// op(s, d) gives the new destination value from the source and destination
// pixel values.
template <int Src, int Dst, typename PixelOp>
GAL_INLINE void BlendRows(const BlitInfo* info, PixelOp op) {
    const int w = info->dstWidth;
    BlendBox<Src, Dst>(info->dstPixels, ptrdiff_t{w} * Dst + info->dstSkip, info->srcPixels,
                       ptrdiff_t{w} * Src + info->srcSkip, w, info->dstHeight, op);
}

// op(p) gives the destination value of every source pixel.
template <int Src, int Dst, typename PixelOp>
GAL_INLINE void MapRows(const BlitInfo* info, PixelOp op) {
    const int w = info->dstWidth;
    MapBox<Src, Dst>(info->dstPixels, ptrdiff_t{w} * Dst + info->dstSkip, info->srcPixels,
                     ptrdiff_t{w} * Src + info->srcSkip, w, info->dstHeight, op);
}

// As MapRows, but a pixel for which skip(p) holds keeps its destination
// value. The destination is read and written back rather than branched
// around, so the loop has no stores that depend on the data.
template <int Src, int Dst, typename SkipOp, typename PixelOp>
GAL_INLINE void MapRowsKeyed(const BlitInfo* info, SkipOp skip, PixelOp op) {
    BlendRows<Src, Dst>(info, [=](auto p, auto old) GAL_OP {
        return Select(skip(p), old, op(p));
    });
}

// Runs body with a pixel size of 2, 3 or 4 bytes as a compile-time constant;
// other sizes run nothing.
template <typename Body>
inline void ByPackedSize(int bytes, Body body) {
    switch (bytes) {
    case 2: body(std::integral_constant<int, 2>{}); break;
    case 3: body(std::integral_constant<int, 3>{}); break;
    case 4: body(std::integral_constant<int, 4>{}); break;
    default: break;
    }
}

}  // namespace gal

// ---------------------------------------------------------------------------
// Blit kinds and the choosers the blit map asks (source surface, kind); each
// reads the format of the source map's destination and returns a blitter or
// null.
// ---------------------------------------------------------------------------

inline constexpr int BLIT_KIND_KEY = 0x1;
inline constexpr int BLIT_KIND_BLEND = 0x2;

Blitter SelectPackedBlitter(Surface* src, int kind);
Blitter SelectIndexedBlitter(Surface* src, int kind);
Blitter SelectMonoBlitter(Surface* src, int kind);
Blitter SelectAlphaBlitter(Surface* src, int kind);

// Run-length-encoded blits of an encoded source (blit functions).
int BlitRleSurface(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect);
int BlitRleAlphaSurface(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect);

// ---------------------------------------------------------------------------
// Packed sources (2 to 4 bytes per pixel)
// ---------------------------------------------------------------------------

// One special case of the packed chooser. alphaCaps: bit 0 the blitter
// writes a constant destination alpha, bit 1 it copies the source's.
struct PackedBlitRow {
    uint32_t srcR, srcG, srcB;
    int32_t dstBytes;
    uint32_t dstR, dstG, dstB;
    uint32_t features;  // processor features the row needs; none needs any
    void* aux;
    Blitter blitter;
    uint32_t alphaCaps;
};

// Rows for source bytes per pixel 1 to 4, each list ending with a row whose
// srcR is 0 and whose blitter is BlitPackedToPacked.
extern const PackedBlitRow* const g_packedBlitTable[4];

// Per channel order (ARGB, ABGR, RGBA, BGRA): 256 pairs {contribution as the
// low byte, contribution as the high byte} of an RGB565 pixel; a pixel v
// converts to table[2 * (v & 0xFF)] + table[2 * (v >> 8) + 1].
extern const std::array<std::array<uint32_t, 512>, 4> g_rgb565To32Tables;

void BlitPackedToPacked(BlitInfo* info);
void BlitPackedToPackedCopyAlpha(BlitInfo* info);
void BlitPackedToPackedKey(BlitInfo* info);
void BlitPackedToPackedKeyCopyAlpha(BlitInfo* info);
void Blit16To16Key(BlitInfo* info);
void BlitPackedToIndexed(BlitInfo* info);
void BlitPackedToIndexedKey(BlitInfo* info);
void BlitXrgb8888ToRgb565(BlitInfo* info);
void BlitXrgb8888ToRgb555(BlitInfo* info);
void BlitRgb565ToArgb8888(BlitInfo* info);
void BlitRgb565ToAbgr8888(BlitInfo* info);
void BlitRgb565ToRgba8888(BlitInfo* info);
void BlitRgb565ToBgra8888(BlitInfo* info);
void BlitXrgb8888ToCube(BlitInfo* info);
void BlitXrgb8888ToIndexed(BlitInfo* info);

// ---------------------------------------------------------------------------
// Palettized (8-bit) and 1-bit sources
// ---------------------------------------------------------------------------

// Indexed by the destination's bytes per pixel; entry 0 is null.
extern const Blitter g_indexedBlitters[5];
extern const Blitter g_indexedKeyBlitters[5];
extern const Blitter g_monoBlitters[5];
extern const Blitter g_monoKeyBlitters[5];

void BlitIndexedTo8(BlitInfo* info);
void BlitIndexedTo16(BlitInfo* info);
void BlitIndexedTo24(BlitInfo* info);
void BlitIndexedTo32(BlitInfo* info);
void BlitIndexedTo8Key(BlitInfo* info);
void BlitIndexedTo16Key(BlitInfo* info);
void BlitIndexedTo24Key(BlitInfo* info);
void BlitIndexedTo32Key(BlitInfo* info);
void BlitIndexedToPackedAlpha(BlitInfo* info);
void BlitIndexedToPackedAlphaKey(BlitInfo* info);

void BlitMonoTo8(BlitInfo* info);
void BlitMonoTo16(BlitInfo* info);
void BlitMonoTo24(BlitInfo* info);
void BlitMonoTo32(BlitInfo* info);
void BlitMonoTo8Key(BlitInfo* info);
void BlitMonoTo16Key(BlitInfo* info);
void BlitMonoTo24Key(BlitInfo* info);
void BlitMonoTo32Key(BlitInfo* info);
void BlitMonoToPackedAlpha(BlitInfo* info);
void BlitMonoToPackedAlphaKey(BlitInfo* info);

// The source colour of index i: black beyond the end of a palette, whose
// count can be below 2^depth.
inline RGBEntry SourceColor(const Palette* palette, uint32_t i) {
    if (palette && palette->colors && i < static_cast<uint32_t>(palette->count))
        return palette->colors[i];
    return RGBEntry{0, 0, 0, 0};
}

// ---------------------------------------------------------------------------
// Blending (2 to 4 bytes per pixel sources)
// ---------------------------------------------------------------------------

void BlitPackedToIndexedSurfaceAlphaKey(BlitInfo* info);
void BlitPackedSurfaceAlphaKey(BlitInfo* info);
void BlitPackedToIndexedSurfaceAlpha(BlitInfo* info);
void BlitRgb565SurfaceAlpha(BlitInfo* info);
void BlitRgb555SurfaceAlpha(BlitInfo* info);
void BlitRgb32SurfaceAlpha(BlitInfo* info);
void BlitPackedSurfaceAlpha(BlitInfo* info);
void BlitPackedToIndexedAlphaChannel(BlitInfo* info);
void BlitArgb8888ToRgb565AlphaChannel(BlitInfo* info);
void BlitArgb8888ToRgb555AlphaChannel(BlitInfo* info);
void BlitArgbToRgb32AlphaChannel(BlitInfo* info);
void BlitPackedAlphaChannel(BlitInfo* info);
// The 50% blends the per-surface paths take for alpha 128.
void Blit16HalfAlpha(BlitInfo* info, uint16_t mask);
void BlitRgb32HalfAlpha(BlitInfo* info);
