// Blits of run-length-encoded surfaces: the colour-key runs and the
// per-pixel-alpha runs, each whole-width or clipped to a narrower source
// rectangle. Skipped pixels cost one record read and are never touched,
// stored opaque runs are block copies, and translucent pixels take the
// packed 565, 555 and 888 rules (one multiply a pixel, none at alpha 128)
// shared with the blending blitters, so an encoded blit draws the same
// pixels as the plain one. No state, no locks, no allocation.
#include <algorithm>
#include <cstring>

#include "graphics.h"
#include "graphics/blit.h"
#include "graphics/rle.h"

namespace {

using gal::Load;
using gal::Store;
using rle::ReadCount;

template <int CountWidth>
inline bool AtEnd(const uint8_t* p) {
    return ReadCount(p, CountWidth) == 0 && ReadCount(p + CountWidth, CountWidth) == 0;
}

// Passes over one line of records; returns the first record of the next.
template <int CountWidth, int PixelBytes>
inline const uint8_t* SkipSection(const uint8_t* p, int width) {
    for (int x = 0; x < width;) {
        const uint32_t skip = ReadCount(p, CountWidth);
        const uint32_t copy = ReadCount(p + CountWidth, CountWidth);
        p += 2 * CountWidth + static_cast<size_t>(copy) * PixelBytes;
        x += static_cast<int>(skip + copy);
    }
    return p;
}

// Draws one line of records. A run at column x goes to row + x pixels;
// clipped, each run is cut to [left, right) and placed relative to left.
// op(dst, stored, n) handles n stored pixels.
template <int CountWidth, int PixelBytes, int DstBytes, bool Clipped, typename RunOp>
inline const uint8_t* DrawSection(const uint8_t* p, int width, int left, int right, uint8_t* row,
                                  RunOp& op) {
    for (int x = 0; x < width;) {
        const uint32_t skip = ReadCount(p, CountWidth);
        const int copy = static_cast<int>(ReadCount(p + CountWidth, CountWidth));
        p += 2 * CountWidth;
        x += static_cast<int>(skip);
        if constexpr (Clipped) {
            const int start = std::max(x, left);
            const int end = std::min(x + copy, right);
            if (start < end)
                op(row + static_cast<size_t>(start - left) * DstBytes,
                   p + static_cast<size_t>(start - x) * PixelBytes, end - start);
        } else if (copy) {
            op(row + static_cast<size_t>(x) * DstBytes, p, copy);
        }
        p += static_cast<size_t>(copy) * PixelBytes;
        x += copy;
    }
    return p;
}

// ---------------------------------------------------------------------------
// Run operations: what becomes of n stored pixels over the destination.
// ---------------------------------------------------------------------------

[[gnu::noinline]] void CopyLong(uint8_t* d, const uint8_t* s, size_t n) {
    std::memcpy(d, s, n);
}

template <size_t N>
inline void CopyFixed(uint8_t* d, const uint8_t* s) {
    std::memcpy(d, s, N);
}

// Stored runs are mostly short: an inlined string move would cost more to
// start than such a copy takes, so short runs are moved in overlapping
// fixed-size pieces and only long ones go to memcpy.
inline void CopyBytes(uint8_t* d, const uint8_t* s, size_t n) {
    if (n <= 16) {
        if (n >= 8) {
            CopyFixed<8>(d, s);
            CopyFixed<8>(d + n - 8, s + n - 8);
        } else if (n >= 4) {
            CopyFixed<4>(d, s);
            CopyFixed<4>(d + n - 4, s + n - 4);
        } else if (n >= 2) {
            CopyFixed<2>(d, s);
            CopyFixed<2>(d + n - 2, s + n - 2);
        } else if (n == 1) {
            *d = *s;
        }
    } else if (n <= 128) {
        for (size_t i = 0; i + 16 < n; i += 16) CopyFixed<16>(d + i, s + i);
        CopyFixed<16>(d + n - 16, s + n - 16);
    } else {
        CopyLong(d, s, n);
    }
}

template <int Bytes>
struct CopyRun {
    void operator()(uint8_t* d, const uint8_t* s, int n) const {
        CopyBytes(d, s, static_cast<size_t>(n) * Bytes);
    }
};

struct HalfRun16 {
    uint32_t mask;
    void operator()(uint8_t* d, const uint8_t* s, int n) const {
        for (int i = 0; i < n; ++i)
            Store<2>(d + 2 * i, gal::Half16(Load<2>(s + 2 * i), Load<2>(d + 2 * i), mask));
    }
};

struct PackedRun16 {
    uint32_t spread;
    uint32_t a5;
    void operator()(uint8_t* d, const uint8_t* s, int n) const {
        for (int i = 0; i < n; ++i) {
            const uint32_t sv = gal::Spread(Load<2>(s + 2 * i), spread);
            const uint32_t dv = gal::Spread(Load<2>(d + 2 * i), spread);
            Store<2>(d + 2 * i, gal::BlendSpread(sv, dv, a5, spread));
        }
    }
};

struct HalfRun888 {
    void operator()(uint8_t* d, const uint8_t* s, int n) const {
        for (int i = 0; i < n; ++i)
            Store<4>(d + 4 * i, gal::HalfRgb32(Load<4>(s + 4 * i), Load<4>(d + 4 * i)));
    }
};

struct PackedRun888 {
    uint32_t alpha;
    void operator()(uint8_t* d, const uint8_t* s, int n) const {
        for (int i = 0; i < n; ++i)
            Store<4>(d + 4 * i, gal::BlendRgb32(Load<4>(s + 4 * i), Load<4>(d + 4 * i), alpha));
    }
};

// Any other format: channels widened, blended and packed back from red,
// green and blue alone, so every other bit of the pixel becomes 0.
template <int Bytes>
struct GeneralRun {
    gal::PackedLayout f;
    int alpha;
    void operator()(uint8_t* d, const uint8_t* s, int n) const {
        for (int i = 0; i < n; ++i) {
            const uint32_t sv = Load<Bytes>(s + Bytes * i);
            const uint32_t dv = Load<Bytes>(d + Bytes * i);
            const auto blend = [&](const gal::ChannelCodec& c) {
                const int v = gal::BlendChannel(static_cast<int>(gal::Unpack(dv, c)),
                                                static_cast<int>(gal::Unpack(sv, c)), alpha);
                return gal::Pack(static_cast<uint32_t>(v), c);
            };
            Store<Bytes>(d + Bytes * i, blend(f.r) | blend(f.g) | blend(f.b));
        }
    }
};

// Translucent words of the per-pixel-alpha encoding over a 16-bit
// destination: the 5-bit alpha sits in bits 5..9, outside the spread mask.
struct TranslucentRun16 {
    uint32_t spread;
    void operator()(uint8_t* d, const uint8_t* s, int n) const {
        for (int i = 0; i < n; ++i) {
            const uint32_t w = Load<4>(s + 4 * i);
            const uint32_t dv = gal::Spread(Load<2>(d + 2 * i), spread);
            Store<2>(d + 2 * i, gal::BlendSpread(w & spread, dv, (w & 0x03E0) >> 5, spread));
        }
    }
};

struct TranslucentRun32 {
    void operator()(uint8_t* d, const uint8_t* s, int n) const {
        for (int i = 0; i < n; ++i) {
            const uint32_t w = Load<4>(s + 4 * i);
            Store<4>(d + 4 * i, gal::BlendRgb32(w, Load<4>(d + 4 * i), w >> 24));
        }
    }
};

// ---------------------------------------------------------------------------
// Colour-key blocks
// ---------------------------------------------------------------------------

struct KeyBlit {
    const uint8_t* p;  // the first line to draw
    int width;         // of the source surface
    SurfaceRect area;  // of the source
    uint8_t* row;      // where the first line's column area.x goes
    size_t pitch;
};

template <int Bytes, bool Clipped, typename RunOp>
void DrawKeyLines(const KeyBlit& b, RunOp op) {
    constexpr int kCount = Bytes == 4 ? 2 : 1;
    const uint8_t* p = b.p;
    uint8_t* row = b.row;
    const int left = Clipped ? b.area.x : 0;
    const int right = left + b.area.w;
    for (int y = 0; y < b.area.h && !AtEnd<kCount>(p); ++y, row += b.pitch)
        p = DrawSection<kCount, Bytes, Bytes, Clipped>(p, b.width, left, right, row, op);
}

// The whole-width walk, or the clipped one for a narrower rectangle.
template <int Bytes, typename RunOp>
void DrawKeyRuns(const KeyBlit& b, RunOp op) {
    if (b.area.x != 0 || b.area.w != b.width)
        DrawKeyLines<Bytes, true>(b, op);
    else
        DrawKeyLines<Bytes, false>(b, op);
}

bool HasMask(const PixelFormat* f, uint32_t mask) {
    return f->gMask == mask || f->rMask == mask || f->bMask == mask;
}

// The rule of a surface alpha below 255 by pixel size and format; one-byte
// pixels are not blended (the blit map never asks).
template <int Bytes>
void BlendKeyRuns(const KeyBlit& b, const PixelFormat* f, uint32_t alpha) {
    const uint32_t masks = f->rMask | f->gMask | f->bMask;
    if constexpr (Bytes == 2) {
        if (masks == 0xFFFF && HasMask(f, 0x07E0)) {
            if (alpha == 128) return DrawKeyRuns<2>(b, HalfRun16{gal::kHalfMask565});
            return DrawKeyRuns<2>(b, PackedRun16{gal::kSpread565, alpha >> 3});
        }
        if (masks == 0x7FFF && HasMask(f, 0x03E0)) {
            if (alpha == 128) return DrawKeyRuns<2>(b, HalfRun16{gal::kHalfMask555});
            return DrawKeyRuns<2>(b, PackedRun16{gal::kSpread555, alpha >> 3});
        }
    } else if constexpr (Bytes == 4) {
        if (masks == 0x00FFFFFF && HasMask(f, 0xFF00)) {
            if (alpha == 128) return DrawKeyRuns<4>(b, HalfRun888{});
            return DrawKeyRuns<4>(b, PackedRun888{alpha});
        }
    }
    DrawKeyRuns<Bytes>(b, GeneralRun<Bytes>{gal::PackedLayout(f), static_cast<int>(alpha)});
}

const uint8_t* SkipKeyLines(const uint8_t* p, int lines, int width, int bytes) {
    for (int y = 0; y < lines; ++y) {
        switch (bytes) {
        case 1:
            if (AtEnd<1>(p)) return nullptr;
            p = SkipSection<1, 1>(p, width);
            break;
        case 2:
            if (AtEnd<1>(p)) return nullptr;
            p = SkipSection<1, 2>(p, width);
            break;
        case 3:
            if (AtEnd<1>(p)) return nullptr;
            p = SkipSection<1, 3>(p, width);
            break;
        default:
            if (AtEnd<2>(p)) return nullptr;
            p = SkipSection<2, 4>(p, width);
            break;
        }
    }
    return p;
}

// ---------------------------------------------------------------------------
// Per-pixel-alpha blocks
// ---------------------------------------------------------------------------

struct AlphaBlit {
    const uint8_t* block;  // alignment gaps count from its start
    const uint8_t* p;
    int width;
    SurfaceRect area;
    uint8_t* row;
    size_t pitch;
};

// A line is its opaque section, the alignment gap over a 2-byte
// destination, and its translucent section.
template <int DstBytes>
const uint8_t* SkipAlphaLine(const uint8_t* block, const uint8_t* p, int width) {
    constexpr int kOpaqueCount = DstBytes == 2 ? 1 : 2;
    p = SkipSection<kOpaqueCount, DstBytes>(p, width);
    if constexpr (DstBytes == 2) p += rle::AlignmentGap(static_cast<size_t>(p - block));
    return SkipSection<rle::kTranslucentCountWidth, rle::kTranslucentBytes>(p, width);
}

template <int DstBytes, bool Clipped, typename TranslucentOp>
void DrawAlphaLines(const AlphaBlit& b, TranslucentOp translucent) {
    constexpr int kOpaqueCount = DstBytes == 2 ? 1 : 2;
    CopyRun<DstBytes> opaque;
    const uint8_t* p = b.p;
    uint8_t* row = b.row;
    const int left = Clipped ? b.area.x : 0;
    const int right = left + b.area.w;
    for (int y = 0; y < b.area.h && !AtEnd<kOpaqueCount>(p); ++y, row += b.pitch) {
        p = DrawSection<kOpaqueCount, DstBytes, DstBytes, Clipped>(p, b.width, left, right, row,
                                                                   opaque);
        if constexpr (DstBytes == 2) p += rle::AlignmentGap(static_cast<size_t>(p - b.block));
        p = DrawSection<rle::kTranslucentCountWidth, rle::kTranslucentBytes, DstBytes, Clipped>(
            p, b.width, left, right, row, translucent);
    }
}

template <int DstBytes, typename TranslucentOp>
void DrawAlphaRuns(AlphaBlit b, TranslucentOp translucent) {
    constexpr int kOpaqueCount = DstBytes == 2 ? 1 : 2;
    for (int y = 0; y < b.area.y; ++y) {
        if (AtEnd<kOpaqueCount>(b.p)) return;
        b.p = SkipAlphaLine<DstBytes>(b.block, b.p, b.width);
    }
    if (b.area.x != 0 || b.area.w != b.width)
        DrawAlphaLines<DstBytes, true>(b, translucent);
    else
        DrawAlphaLines<DstBytes, false>(b, translucent);
}

uint8_t* DestinationRow(Surface* dst, const SurfaceRect* dstRect) {
    return dst->pixels + dst->pixelOffset + static_cast<size_t>(dstRect->y) * dst->pitch +
           static_cast<size_t>(dstRect->x) * dst->format->bytesPerPixel;
}

}  // namespace

void rle::DrawColorKeyRuns(const uint8_t* block, int width, const PixelFormat* format,
                           const SurfaceRect& area, Surface* dst, int dx, int dy,
                           uint32_t alpha) {
    const int bytes = format->bytesPerPixel;
    const uint8_t* p = SkipKeyLines(block, area.y, width, bytes);
    if (!p) return;
    const SurfaceRect at{dx, dy, 0, 0};
    const KeyBlit b{p, width, area, DestinationRow(dst, &at), dst->pitch};
    if (alpha == 255) {
        switch (bytes) {
        case 1: return DrawKeyRuns<1>(b, CopyRun<1>{});
        case 2: return DrawKeyRuns<2>(b, CopyRun<2>{});
        case 3: return DrawKeyRuns<3>(b, CopyRun<3>{});
        default: return DrawKeyRuns<4>(b, CopyRun<4>{});
        }
    }
    switch (bytes) {
    case 2: return BlendKeyRuns<2>(b, format, alpha);
    case 3: return BlendKeyRuns<3>(b, format, alpha);
    case 4: return BlendKeyRuns<4>(b, format, alpha);
    default: return;
    }
}

int BlitRleSurface(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect) {
    rle::EncodedDestination encoded(dst);
    if (!encoded.ok()) return -1;
    const uint8_t* block = rle::BlockOf(src);
    // Decoded since its map was chosen (a blit onto itself decodes it as the
    // destination): the pixels are back, and the plain blitter serves.
    if (!block) return RunSoftwareBlit(src, srcRect, dst, dstRect);
    if (!dst->pixels) return -1;
    const uint32_t alpha = (src->flags & SURFACE_ALPHA) ? src->format->alpha : 255;
    rle::DrawColorKeyRuns(block, src->w, src->format, *srcRect, dst, dstRect->x, dstRect->y,
                          alpha);
    return 0;
}

int BlitRleAlphaSurface(Surface* src, SurfaceRect* srcRect, Surface* dst, SurfaceRect* dstRect) {
    rle::EncodedDestination encoded(dst);
    if (!encoded.ok()) return -1;
    const uint8_t* block = rle::BlockOf(src);
    if (!block) return RunSoftwareBlit(src, srcRect, dst, dstRect);
    if (!dst->pixels) return -1;
    const rle::RleTargetFormat target = rle::ReadHeader(block);
    const PixelFormat* df = dst->format;
    // The block is in the format of the destination it was made for.
    if (target.bytesPerPixel != df->bytesPerPixel) return 0;
    const AlphaBlit b{block, block + rle::kHeaderBytes, src->w, *srcRect,
                      DestinationRow(dst, dstRect), dst->pitch};
    if (df->bytesPerPixel == 2) {
        const uint32_t spread = HasMask(df, 0x07E0) ? gal::kSpread565 : gal::kSpread555;
        DrawAlphaRuns<2>(b, TranslucentRun16{spread});
    } else if (df->bytesPerPixel == 4) {
        DrawAlphaRuns<4>(b, TranslucentRun32{});
    }
    return 0;
}
