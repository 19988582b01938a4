// What the run-length encoder, the run-length-encoded blits and the blit map
// share: the layout of the encoded block, the readers, copiers and
// un-copiers of the encoder, the drawing of colour-key runs that decoding
// reuses, and the bracket around writes into an encoded destination. No
// state, no locks.
//
// A block is a byte stream of records {skip count, copy count, copy count
// pixels}; counts are little-endian. A line is complete when its records
// reach the surface width; a record of two zero counts at the start of a
// line ends the block and stands for every line after it (all transparent).
// The colour-key encoding stores the surface's own pixels; the
// per-pixel-alpha encoding starts with an RleTargetFormat header and stores,
// per line, an opaque section (alpha 255) and a translucent one (alpha 1 to
// 254) in the format of the destination the block was made for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics.h"

namespace rle {

// Largest counts: 1-byte counts, and the 2-byte counts of 4-byte key pixels
// and of translucent sections.
inline constexpr uint32_t kMaxByteCount = 255;
inline constexpr uint32_t kMaxWordCount = 65535;

inline uint32_t ReadCount(const uint8_t* p, int width) {
    return width == 1 ? p[0] : static_cast<uint32_t>(p[0] | (p[1] << 8));
}

inline void WriteCount(uint8_t* p, int width, uint32_t n) {
    p[0] = static_cast<uint8_t>(n);
    if (width == 2) p[1] = static_cast<uint8_t>(n >> 8);
}

// Count width of the colour-key encoding for a pixel size.
inline int KeyCountWidth(int bytesPerPixel) {
    return bytesPerPixel == 4 ? 2 : 1;
}

inline uint32_t KeyMaxCount(int bytesPerPixel) {
    return bytesPerPixel == 4 ? kMaxWordCount : kMaxByteCount;
}

// The header of a per-pixel-alpha block: the destination format its pixels
// are stored in.
struct RleTargetFormat {
    uint8_t bytesPerPixel;  // 2 or 4
    uint8_t rLoss, gLoss, bLoss;
    uint8_t rShift, gShift, bShift, aShift;
    uint32_t rMask, gMask, bMask, aMask;
};
static_assert(sizeof(RleTargetFormat) == 24);
static_assert(offsetof(RleTargetFormat, rLoss) == 1);
static_assert(offsetof(RleTargetFormat, bShift) == 6);
static_assert(offsetof(RleTargetFormat, aShift) == 7);
static_assert(offsetof(RleTargetFormat, rMask) == 8);
static_assert(offsetof(RleTargetFormat, gMask) == 12);
static_assert(offsetof(RleTargetFormat, bMask) == 16);
static_assert(offsetof(RleTargetFormat, aMask) == 20);

inline constexpr size_t kHeaderBytes = sizeof(RleTargetFormat);

inline RleTargetFormat ReadHeader(const uint8_t* block) {
    RleTargetFormat h;
    std::memcpy(&h, block, sizeof h);
    return h;
}

// The opaque section's counts: 1 byte over a 2-byte destination, 2 bytes
// over a 4-byte one (no count above 255 either way). Translucent sections
// always have 2-byte counts and 4-byte pixels.
inline int OpaqueCountWidth(int dstBytes) {
    return dstBytes == 2 ? 1 : 2;
}

inline constexpr int kTranslucentCountWidth = 2;
inline constexpr int kTranslucentBytes = 4;

// After an opaque section over a 2-byte destination: two bytes that bring
// the translucent section to a multiple of 4 from the start of the block.
inline size_t AlignmentGap(size_t offset) {
    return offset % 4 == 2 ? 2 : 0;
}

// Encoder tables. A reader gives the pixel at an address; a copier turns
// count 32-bit source pixels into stored ones and gives the bytes written;
// an un-copier turns count stored pixels back into the surface's 32-bit
// format and gives the bytes consumed.
using PixelReader = uint32_t (*)(const uint8_t* p);
using Copier = size_t (*)(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                          const RleTargetFormat* dst);
using Uncopier = size_t (*)(uint8_t* out, const uint8_t* in, int count,
                            const RleTargetFormat* src, const PixelFormat* dst);

uint32_t ReadPixel8(const uint8_t* p);
uint32_t ReadPixel16(const uint8_t* p);
uint32_t ReadPixel24(const uint8_t* p);  // three bytes, little-endian
uint32_t ReadPixel32(const uint8_t* p);

size_t CopyOpaque16(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                    const RleTargetFormat* dst);
size_t CopyTranslucent565(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                          const RleTargetFormat* dst);
size_t CopyTranslucent555(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                          const RleTargetFormat* dst);
size_t CopyPixels32(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                    const RleTargetFormat* dst);
size_t UncopyOpaque16(uint8_t* out, const uint8_t* in, int count, const RleTargetFormat* src,
                      const PixelFormat* dst);
size_t UncopyTranslucent16(uint8_t* out, const uint8_t* in, int count,
                           const RleTargetFormat* src, const PixelFormat* dst);
size_t UncopyPixels32(uint8_t* out, const uint8_t* in, int count, const RleTargetFormat* src,
                      const PixelFormat* dst);

// The block of an encoded surface, or null when it has none.
inline const uint8_t* BlockOf(const Surface* s) {
    if (!(s->flags & SURFACE_RLE_ACTIVE) || !s->map || !s->map->record) return nullptr;
    return static_cast<const uint8_t*>(s->map->record->aux);
}

// Draws the rectangle `area` of a colour-key block whose lines are `width`
// pixels of `format` into dst with its top-left pixel at (dx, dy), blending
// stored pixels with alpha (255: copied). The caller has clipped both
// rectangles.
void DrawColorKeyRuns(const uint8_t* block, int width, const PixelFormat* format,
                      const SurfaceRect& area, Surface* dst, int dx, int dy, uint32_t alpha);

// Around a write into a destination that may be encoded: the destination
// is decoded first, so that the write reaches its pixels. Colour-key runs
// depend on the surface alone and are made again afterwards. Per-pixel
// alpha runs are made for the surface of its own last blit, which may be
// freed by now: its blit map is reset instead, and the next blit from it
// chooses a blitter and encodes again for a live destination. ok() is false
// when its pixels could not be rebuilt.
class EncodedDestination {
public:
    explicit EncodedDestination(Surface* dst) : dst_(dst) {
        if (!(dst->flags & SURFACE_RLE_ACTIVE)) return;
        DecodeSurfaceRle(dst, 1);
        ok_ = !(dst->flags & SURFACE_RLE_ACTIVE);
        if (!ok_) return;
        if (dst->flags & SURFACE_COLOR_KEY)
            reencode_ = true;
        else
            ResetBlitMap(dst->map);
    }
    ~EncodedDestination() {
        if (reencode_ && !(dst_->flags & SURFACE_RLE_ACTIVE)) EncodeSurfaceRle(dst_);
    }
    EncodedDestination(const EncodedDestination&) = delete;
    EncodedDestination& operator=(const EncodedDestination&) = delete;

    bool ok() const { return ok_; }

private:
    Surface* dst_;
    bool ok_ = true;
    bool reencode_ = false;
};

}  // namespace rle

// The pixel readers of the colour-key encoder by bytes per pixel minus one.
extern const rle::PixelReader g_rlePixelReaders[4];
