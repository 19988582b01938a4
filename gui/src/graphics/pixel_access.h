// Reading and writing pixels in memory and the row layout of surfaces,
// shared by the surface, fill, box-transfer and blit modules. Pixels of 2 to
// 4 bytes are little-endian values; 1- and 4-bit pixels are packed with the
// first pixel in the most significant bits of a byte.
#pragma once

#include <cstdint>
#include <cstring>

#include "graphics.h"

namespace gal {

// Every offset into a surface's or box's buffer fits a signed 32-bit int, as
// the drawing code computes them; larger buffers are refused.
inline constexpr uint64_t kMaxBufferBytes = 0x7FFFFFFF;

inline bool IsPackedDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4;
}

// Bytes that w pixels occupy in a row, unaligned.
inline uint64_t RowBytes(const PixelFormat* f, int64_t w) {
    if (w <= 0) return 0;
    const uint64_t n = static_cast<uint64_t>(w) * f->bytesPerPixel;
    if (f->bitsPerPixel == 1) return (n + 7) / 8;
    if (f->bitsPerPixel == 4) return (n + 1) / 2;
    return n;
}

inline uint64_t AlignPitch(uint64_t rowBytes) {
    return (rowBytes + 3) & ~uint64_t{3};
}

// Bytes of a w x h box of pixels of f, rows aligned, with its pitch; 0 (and
// a pitch of 0) for a box that kMaxBufferBytes would not hold.
inline uint32_t BoxSize(const PixelFormat* f, int w, int h, uint32_t* pitch) {
    const uint64_t boxPitch = AlignPitch(RowBytes(f, w));
    const uint64_t size = h > 0 ? boxPitch * static_cast<uint64_t>(h) : 0;
    const bool fits = boxPitch <= kMaxBufferBytes && size <= kMaxBufferBytes;
    if (pitch) *pitch = fits ? static_cast<uint32_t>(boxPitch) : 0;
    return fits ? static_cast<uint32_t>(size) : 0;
}

inline uint32_t LoadPixel(const uint8_t* p, int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return p[0];
    case 2: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 3: return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    case 4: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default: return 0;
    }
}

inline void StorePixel(uint8_t* p, int bytesPerPixel, uint32_t v) {
    switch (bytesPerPixel) {
    case 1: p[0] = static_cast<uint8_t>(v); break;
    case 2: {
        const uint16_t x = static_cast<uint16_t>(v);
        std::memcpy(p, &x, 2);
        break;
    }
    case 3:
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        break;
    case 4: std::memcpy(p, &v, 4); break;
    default: break;
    }
}

inline uint32_t LoadPackedPixel(const uint8_t* row, int64_t x, int bits) {
    const uint64_t bit = static_cast<uint64_t>(x) * bits;
    const int shift = 8 - bits - static_cast<int>(bit & 7);
    return (row[bit >> 3] >> shift) & ((1u << bits) - 1);
}

inline void StorePackedPixel(uint8_t* row, int64_t x, int bits, uint32_t v) {
    const uint64_t bit = static_cast<uint64_t>(x) * bits;
    const int shift = 8 - bits - static_cast<int>(bit & 7);
    const uint8_t mask = static_cast<uint8_t>(((1u << bits) - 1) << shift);
    uint8_t& b = row[bit >> 3];
    b = static_cast<uint8_t>((b & ~mask) | ((v << shift) & mask));
}

// The pixel at (x, y) of a surface with a buffer, whatever its depth.
inline uint32_t ReadSurfacePixel(const Surface* s, int x, int y) {
    const uint8_t* row = s->pixels + s->pixelOffset + static_cast<size_t>(y) * s->pitch;
    if (IsPackedDepth(s->format->bitsPerPixel))
        return LoadPackedPixel(row, x, s->format->bitsPerPixel);
    return LoadPixel(row + static_cast<size_t>(x) * s->format->bytesPerPixel,
                     s->format->bytesPerPixel);
}

inline void WriteSurfacePixel(Surface* s, int x, int y, uint32_t v) {
    uint8_t* row = s->pixels + s->pixelOffset + static_cast<size_t>(y) * s->pitch;
    if (IsPackedDepth(s->format->bitsPerPixel))
        StorePackedPixel(row, x, s->format->bitsPerPixel, v);
    else
        StorePixel(row + static_cast<size_t>(x) * s->format->bytesPerPixel,
                   s->format->bytesPerPixel, v);
}

// The surface's clip rectangle, kept inside its bounds.
inline SurfaceRect ClipWithinBounds(const Surface* s) {
    const SurfaceRect bounds{0, 0, s->w, s->h};
    SurfaceRect r;
    IntersectSurfaceRect(&s->clipRect, &bounds, &r);
    return r;
}

// Channel rules of the graphics layer: a channel is unpacked as
// ((pixel & mask) >> shift) << loss, without replicating its top bits, and
// packed as (value >> loss) << shift.
struct ChannelCodec {
    uint32_t mask;
    uint8_t shift;
    uint8_t loss;
};

inline uint32_t Unpack(uint32_t pixel, ChannelCodec c) {
    return ((pixel & c.mask) >> c.shift) << c.loss;
}

inline uint32_t Pack(uint32_t value, ChannelCodec c) {
    return (value >> c.loss) << c.shift;
}

// d + floor((s - d) * a / 256); the arithmetic shift floors negative terms.
inline int BlendChannel(int d, int s, int a) {
    return d + (((s - d) * a) >> 8);
}

// What pixel loops read of a format, copied once per call so that stores
// through byte pointers do not force a reload of the format record for
// every pixel.
struct PackedLayout {
    ChannelCodec r, g, b, a;
    // Where a 3-byte pixel keeps each channel; a shift beyond the third byte
    // lands in a scratch byte rather than in the next pixel.
    uint8_t rByte, gByte, bByte;

    PackedLayout() : r{}, g{}, b{}, a{}, rByte(0), gByte(0), bByte(0) {}
    explicit PackedLayout(const PixelFormat* f)
        : r{f->rMask, f->rShift, f->rLoss},
          g{f->gMask, f->gShift, f->gLoss},
          b{f->bMask, f->bShift, f->bLoss},
          a{f->aMask, f->aShift, f->aLoss},
          rByte(static_cast<uint8_t>(f->rShift / 8 < 3 ? f->rShift / 8 : 3)),
          gByte(static_cast<uint8_t>(f->gShift / 8 < 3 ? f->gShift / 8 : 3)),
          bByte(static_cast<uint8_t>(f->bShift / 8 < 3 ? f->bShift / 8 : 3)) {}
};

template <int Bytes>
inline uint32_t Load(const uint8_t* p) {
    if constexpr (Bytes == 1) {
        return p[0];
    } else if constexpr (Bytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (Bytes == 3) {
        return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template <int Bytes>
inline void Store(uint8_t* p, uint32_t v) {
    if constexpr (Bytes == 1) {
        p[0] = static_cast<uint8_t>(v);
    } else if constexpr (Bytes == 2) {
        const uint16_t x = static_cast<uint16_t>(v);
        std::memcpy(p, &x, 2);
    } else if constexpr (Bytes == 3) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
    } else {
        std::memcpy(p, &v, 4);
    }
}

// Packs 8-bit channels into a pixel of Bytes bytes. 3-byte pixels take the
// three colour bytes where the shifts put them and never an alpha; the other
// bytes of such a pixel are left as they were.
template <int Bytes>
inline void StoreRGBA(uint8_t* p, const PackedLayout& f, uint32_t r, uint32_t g, uint32_t b,
                      uint32_t a) {
    if constexpr (Bytes == 3) {
        uint8_t px[4] = {p[0], p[1], p[2], 0};
        px[f.rByte] = static_cast<uint8_t>(r);
        px[f.gByte] = static_cast<uint8_t>(g);
        px[f.bByte] = static_cast<uint8_t>(b);
        std::memcpy(p, px, 3);
    } else {
        Store<Bytes>(p, Pack(r, f.r) | Pack(g, f.g) | Pack(b, f.b) | Pack(a, f.a));
    }
}

template <int Bytes>
inline void StoreRGB(uint8_t* p, const PackedLayout& f, uint32_t r, uint32_t g, uint32_t b) {
    if constexpr (Bytes == 3) {
        StoreRGBA<3>(p, f, r, g, b, 0);
    } else {
        Store<Bytes>(p, Pack(r, f.r) | Pack(g, f.g) | Pack(b, f.b));
    }
}

}  // namespace gal
