// Run-length encoding of surfaces: the colour-key and per-pixel-alpha
// encoders, the decoders that rebuild the pixels, and LockSurface, which
// makes an encoded surface's pixels current before they are written. The
// block of an encoded surface lives in its blit map's blitter record; the
// surface and its map are changed in place with no lock of their own (the
// drawing bracket serialises callers).
//
// Encoding is a one-time pass per blit map: the worst-case block is
// allocated once and shrunk to what was written.
#include <algorithm>
#include <cstring>

#include "graphics.h"
#include "graphics/blit.h"
#include "graphics/gal_memory.h"
#include "graphics/rle.h"

using rle::RleTargetFormat;

const rle::PixelReader g_rlePixelReaders[4] = {rle::ReadPixel8, rle::ReadPixel16,
                                               rle::ReadPixel24, rle::ReadPixel32};

namespace rle {

uint32_t ReadPixel8(const uint8_t* p) {
    return gal::Load<1>(p);
}

uint32_t ReadPixel16(const uint8_t* p) {
    return gal::Load<2>(p);
}

uint32_t ReadPixel24(const uint8_t* p) {
    return gal::Load<3>(p);
}

uint32_t ReadPixel32(const uint8_t* p) {
    return gal::Load<4>(p);
}

namespace {

// A channel of the 32-bit source: its 8 bits, as the encoder takes them.
inline uint32_t SourceChannel(uint32_t p, uint32_t mask, uint8_t shift) {
    return (p & mask) >> shift;
}

inline uint32_t SourceAlpha(uint32_t p, const PixelFormat* f) {
    return (p & f->aMask) >> f->aShift;
}

// The red, green and blue fields of a stored pixel in the target format.
inline uint32_t TargetColour(uint32_t p, const PixelFormat* s, const RleTargetFormat* d) {
    return ((SourceChannel(p, s->rMask, s->rShift) >> d->rLoss) << d->rShift) |
           ((SourceChannel(p, s->gMask, s->gShift) >> d->gLoss) << d->gShift) |
           ((SourceChannel(p, s->bMask, s->bShift) >> d->bLoss) << d->bShift);
}

// A stored pixel back in the surface's own format: channels widened from
// the target's fields, packed by the surface's.
inline uint32_t SurfacePixel(uint32_t v, uint32_t alpha, const RleTargetFormat* s,
                             const PixelFormat* d) {
    const uint32_t r = ((v & s->rMask) >> s->rShift) << s->rLoss;
    const uint32_t g = ((v & s->gMask) >> s->gShift) << s->gLoss;
    const uint32_t b = ((v & s->bMask) >> s->bShift) << s->bLoss;
    return ((r >> d->rLoss) << d->rShift) | ((g >> d->gLoss) << d->gShift) |
           ((b >> d->bLoss) << d->bShift) | ((alpha >> d->aLoss) << d->aShift);
}

// The 32-bit word of a translucent pixel over a 16-bit target: green moved
// up by 16 and the top 5 bits of alpha in the gap it left (bits 5..9), so
// that the blit needs one multiply per pixel.
template <uint32_t Green, uint32_t RedBlue>
size_t CopyTranslucent16(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                         const RleTargetFormat* dst) {
    for (int i = 0; i < count; ++i) {
        const uint32_t p = gal::Load<4>(in + 4 * i);
        const uint32_t v = TargetColour(p, src, dst);
        const uint32_t a = SourceAlpha(p, src);
        gal::Store<4>(out + 4 * i, ((v & Green) << 16) | (v & RedBlue) | ((a << 2) & Green));
    }
    return size_t{4} * static_cast<size_t>(count);
}

}  // namespace

size_t CopyOpaque16(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                    const RleTargetFormat* dst) {
    for (int i = 0; i < count; ++i)
        gal::Store<2>(out + 2 * i, TargetColour(gal::Load<4>(in + 4 * i), src, dst));
    return size_t{2} * static_cast<size_t>(count);
}

size_t CopyTranslucent565(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                          const RleTargetFormat* dst) {
    return CopyTranslucent16<0x07E0, 0xF81F>(out, in, count, src, dst);
}

size_t CopyTranslucent555(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                          const RleTargetFormat* dst) {
    return CopyTranslucent16<0x03E0, 0xFC1F>(out, in, count, src, dst);
}

size_t CopyPixels32(uint8_t* out, const uint8_t* in, int count, const PixelFormat* src,
                    const RleTargetFormat* dst) {
    for (int i = 0; i < count; ++i) {
        const uint32_t p = gal::Load<4>(in + 4 * i);
        gal::Store<4>(out + 4 * i, TargetColour(p, src, dst) | (SourceAlpha(p, src) << 24));
    }
    return size_t{4} * static_cast<size_t>(count);
}

size_t UncopyOpaque16(uint8_t* out, const uint8_t* in, int count, const RleTargetFormat* src,
                      const PixelFormat* dst) {
    for (int i = 0; i < count; ++i)
        gal::Store<4>(out + 4 * i, SurfacePixel(gal::Load<2>(in + 2 * i), 255, src, dst));
    return size_t{2} * static_cast<size_t>(count);
}

size_t UncopyTranslucent16(uint8_t* out, const uint8_t* in, int count,
                           const RleTargetFormat* src, const PixelFormat* dst) {
    for (int i = 0; i < count; ++i) {
        const uint32_t w = gal::Load<4>(in + 4 * i);
        // The header's masks cover the low half only, so the upper half left
        // in the value does no harm.
        const uint32_t p = (w & ~0x03E0u) | (w >> 16);
        gal::Store<4>(out + 4 * i, SurfacePixel(p, (w & 0x03E0) >> 2, src, dst));
    }
    return size_t{4} * static_cast<size_t>(count);
}

size_t UncopyPixels32(uint8_t* out, const uint8_t* in, int count, const RleTargetFormat* src,
                      const PixelFormat* dst) {
    for (int i = 0; i < count; ++i) {
        const uint32_t w = gal::Load<4>(in + 4 * i);
        gal::Store<4>(out + 4 * i, SurfacePixel(w, w >> 24, src, dst));
    }
    return size_t{4} * static_cast<size_t>(count);
}

}  // namespace rle

namespace {

using rle::ReadCount;
using rle::WriteCount;

uint8_t* WriteRecord(uint8_t* out, int countWidth, uint32_t skip, uint32_t copy) {
    WriteCount(out, countWidth, skip);
    WriteCount(out + countWidth, countWidth, copy);
    return out + 2 * countWidth;
}

// One skip and the stored run after it, as records of at most `max` each:
// (max, 0) while more than max pixels are left to skip, then (skip, first
// part of the run), then (0, rest) records. emit(out, x, n) writes the n
// stored pixels from column x and gives the bytes it wrote.
template <typename Emit>
uint8_t* WriteRunPair(uint8_t* out, int countWidth, uint32_t max, uint32_t skip, int x,
                      uint32_t run, Emit& emit) {
    for (; skip > max; skip -= max) out = WriteRecord(out, countWidth, max, 0);
    uint32_t n = std::min(run, max);
    out = WriteRecord(out, countWidth, skip, n);
    for (;;) {
        out += emit(out, x, n);
        x += static_cast<int>(n);
        run -= n;
        if (run == 0) return out;
        n = std::min(run, max);
        out = WriteRecord(out, countWidth, 0, n);
    }
}

// One line (or one section of it) as alternating maximal runs of skipped
// and stored pixels; *blank tells whether a single skip covered the line.
template <typename Stored, typename Emit>
uint8_t* EncodeLine(uint8_t* out, int width, int countWidth, uint32_t max, Stored stored,
                    Emit emit, bool* blank) {
    *blank = false;
    int x = 0;
    while (x < width) {
        const int skipStart = x;
        while (x < width && !stored(x)) ++x;
        const int runStart = x;
        while (x < width && stored(x)) ++x;
        if (skipStart == 0 && runStart == width) *blank = true;
        out = WriteRunPair(out, countWidth, max, static_cast<uint32_t>(runStart - skipStart),
                           runStart, static_cast<uint32_t>(x - runStart), emit);
    }
    return out;
}

// Frees what an encoded surface no longer needs and hands its block, shrunk
// to `used` bytes where possible, to the blit map.
void StoreBlock(Surface* s, uint8_t* block, size_t used) {
    if (!(s->flags & (SURFACE_PIXELS_NOT_OWNED | SURFACE_HARDWARE))) {
        GalFree(s->pixels);
        s->pixels = nullptr;
    }
    if (auto* shrunk = static_cast<uint8_t*>(GalRealloc(block, used))) block = shrunk;
    s->map->record->aux = block;
}

uint8_t* AllocBlock(uint64_t bytes) {
    auto* block = static_cast<uint8_t*>(GalMalloc(static_cast<size_t>(bytes)));
    if (!block) GalReportOutOfMemory();
    return block;
}

int EncodeColorKeyRle(Surface* s) {
    const PixelFormat* f = s->format;
    const int bpp = f->bytesPerPixel;
    const uint64_t w = static_cast<uint64_t>(s->w);
    const uint64_t h = static_cast<uint64_t>(s->h);
    uint64_t worst;
    if (bpp == 1)
        worst = h * 3 * (w / 2 + 1) + 2;
    else if (bpp == 4)
        worst = h * (4 * w + 4 * (w / 65535) + 4) + 4;
    else
        worst = h * (bpp * w + 2 * (w / 255) + 2) + 2;
    uint8_t* block = AllocBlock(worst);
    if (!block) return -1;

    const uint32_t keyBits = ~f->aMask;
    const uint32_t key = f->colorKey & keyBits;
    const rle::PixelReader read = g_rlePixelReaders[bpp - 1];
    const int countWidth = rle::KeyCountWidth(bpp);
    const uint32_t max = rle::KeyMaxCount(bpp);
    uint8_t* out = block;
    uint8_t* lastRowEnd = block;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = s->pixels + s->pixelOffset + static_cast<size_t>(y) * s->pitch;
        auto stored = [&](int x) { return (read(row + x * bpp) & keyBits) != key; };
        auto emit = [&](uint8_t* o, int x, uint32_t n) {
            const size_t bytes = size_t{n} * static_cast<size_t>(bpp);
            std::memcpy(o, row + static_cast<size_t>(x) * bpp, bytes);
            return bytes;
        };
        bool blank;
        out = EncodeLine(out, s->w, countWidth, max, stored, emit, &blank);
        if (!blank) lastRowEnd = out;
    }
    out = WriteRecord(lastRowEnd, countWidth, 0, 0);
    StoreBlock(s, block, static_cast<size_t>(out - block));
    return 0;
}

struct AlphaCopiers {
    rle::Copier opaque;
    rle::Copier translucent;
};

bool HasMask(const PixelFormat* f, uint32_t mask) {
    return f->gMask == mask || f->rMask == mask || f->bMask == mask;
}

// The destinations the per-pixel-alpha encoding serves: 565, 555 and 32-bit
// RGB with a free top byte.
bool ChooseCopiers(const PixelFormat* d, AlphaCopiers* copiers) {
    const uint32_t masks = d->rMask | d->gMask | d->bMask;
    if (d->bytesPerPixel == 2) {
        if (masks == 0xFFFF && HasMask(d, 0x07E0)) {
            *copiers = {rle::CopyOpaque16, rle::CopyTranslucent565};
            return true;
        }
        if (masks == 0x7FFF && HasMask(d, 0x03E0)) {
            *copiers = {rle::CopyOpaque16, rle::CopyTranslucent555};
            return true;
        }
        return false;
    }
    // The top byte must be free: stored pixels carry their alpha there, and
    // blended ones leave it 0.
    if (d->bytesPerPixel == 4 && (masks | d->aMask) == 0x00FFFFFF) {
        *copiers = {rle::CopyPixels32, rle::CopyPixels32};
        return true;
    }
    return false;
}

RleTargetFormat TargetFormatOf(const PixelFormat* d) {
    return RleTargetFormat{d->bytesPerPixel, d->rLoss,  d->gLoss,  d->bLoss,
                           d->rShift,        d->gShift, d->bShift, d->aShift,
                           d->rMask,         d->gMask,  d->bMask,  d->aMask};
}

int EncodeAlphaRle(Surface* s) {
    const Surface* dst = s->map->dst;
    if (!dst) return -1;
    const PixelFormat* sf = s->format;
    if (sf->bitsPerPixel != 32) return -1;
    AlphaCopiers copiers;
    if (!ChooseCopiers(dst->format, &copiers)) return -1;

    const int dstBytes = dst->format->bytesPerPixel;
    const uint64_t w = static_cast<uint64_t>(s->w);
    const uint64_t h = static_cast<uint64_t>(s->h);
    const uint64_t worst = rle::kHeaderBytes + (dstBytes == 2 ? h * (6 * (w + 1) + 2) + 2
                                                              : h * 8 * (w + 1) + 4);
    uint8_t* block = AllocBlock(worst);
    if (!block) return -1;
    const RleTargetFormat target = TargetFormatOf(dst->format);
    std::memcpy(block, &target, sizeof target);

    const int opaqueWidth = rle::OpaqueCountWidth(dstBytes);
    const size_t rowStep = s->pitch / 4 * 4;
    uint8_t* out = block + rle::kHeaderBytes;
    uint8_t* lastRowEnd = out;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = s->pixels + s->pixelOffset + static_cast<size_t>(y) * rowStep;
        auto alphaAt = [&](int x) { return rle::SourceAlpha(gal::Load<4>(row + 4 * x), sf); };
        auto opaque = [&](int x) { return alphaAt(x) == 255; };
        auto translucent = [&](int x) {
            const uint32_t a = alphaAt(x);
            return a >= 1 && a <= 254;
        };
        auto emitOpaque = [&](uint8_t* o, int x, uint32_t n) {
            return copiers.opaque(o, row + 4 * x, static_cast<int>(n), sf, &target);
        };
        auto emitTranslucent = [&](uint8_t* o, int x, uint32_t n) {
            return copiers.translucent(o, row + 4 * x, static_cast<int>(n), sf, &target);
        };
        bool opaqueBlank, translucentBlank;
        out = EncodeLine(out, s->w, opaqueWidth, rle::kMaxByteCount, opaque, emitOpaque,
                         &opaqueBlank);
        if (dstBytes == 2) {
            const size_t gap = rle::AlignmentGap(static_cast<size_t>(out - block));
            std::memset(out, 0, gap);
            out += gap;
        }
        out = EncodeLine(out, s->w, rle::kTranslucentCountWidth, rle::kMaxWordCount,
                         translucent, emitTranslucent, &translucentBlank);
        if (!(opaqueBlank && translucentBlank)) lastRowEnd = out;
    }
    out = WriteRecord(lastRowEnd, opaqueWidth, 0, 0);
    StoreBlock(s, block, static_cast<size_t>(out - block));
    return 0;
}

bool IsEndMarker(const uint8_t* p, int countWidth) {
    return ReadCount(p, countWidth) == 0 && ReadCount(p + countWidth, countWidth) == 0;
}

// One section of a per-pixel-alpha line back into a row of 32-bit pixels.
const uint8_t* UncopySection(const uint8_t* p, uint8_t* row, int width, int countWidth,
                             rle::Uncopier uncopy, const RleTargetFormat* target,
                             const PixelFormat* format) {
    for (int x = 0; x < width;) {
        const uint32_t skip = ReadCount(p, countWidth);
        const uint32_t copy = ReadCount(p + countWidth, countWidth);
        p += 2 * countWidth;
        x += static_cast<int>(skip);
        p += uncopy(row + static_cast<size_t>(x) * 4, p, static_cast<int>(copy), target, format);
        x += static_cast<int>(copy);
    }
    return p;
}

// The pixels of a surface about to be rebuilt: its own buffer when it still
// has one, else a new one of h x pitch bytes (null when that fails).
uint8_t* RebuildBuffer(Surface* s, bool zeroed) {
    const size_t bytes = static_cast<size_t>(s->h) * s->pitch;
    if (s->pixels) {
        if (zeroed) std::memset(s->pixels, 0, bytes);
        return s->pixels;
    }
    void* buffer = zeroed ? GalCalloc(static_cast<size_t>(s->h), s->pitch) : GalMalloc(bytes);
    if (!buffer) GalReportOutOfMemory();
    return static_cast<uint8_t*>(buffer);
}

// Transparent pixels come back as the colour key, over the whole surface:
// the clip rectangle is opened for the fill so that pixels outside it are
// not left undefined.
bool DecodeColorKeyRle(Surface* s, const uint8_t* block) {
    uint8_t* pixels = RebuildBuffer(s, false);
    if (!pixels) return false;
    s->pixels = pixels;
    const SurfaceRect clip = s->clipRect;
    s->clipRect = SurfaceRect{0, 0, s->w, s->h};
    FillSurfaceRect(s, nullptr, s->format->colorKey);
    s->clipRect = clip;
    rle::DrawColorKeyRuns(block, s->w, s->format, SurfaceRect{0, 0, s->w, s->h}, s, 0, 0, 255);
    return true;
}

// Transparent pixels come back as 0, colour and alpha.
bool DecodeAlphaRle(Surface* s, const uint8_t* block) {
    uint8_t* pixels = RebuildBuffer(s, true);
    if (!pixels) return false;
    s->pixels = pixels;
    const RleTargetFormat target = rle::ReadHeader(block);
    const int dstBytes = target.bytesPerPixel;
    if (dstBytes != 2 && dstBytes != 4) return true;
    const int opaqueWidth = rle::OpaqueCountWidth(dstBytes);
    const rle::Uncopier opaque = dstBytes == 2 ? rle::UncopyOpaque16 : rle::UncopyPixels32;
    const rle::Uncopier translucent =
        dstBytes == 2 ? rle::UncopyTranslucent16 : rle::UncopyPixels32;
    const size_t rowStep = s->pitch / 4 * 4;
    const uint8_t* p = block + rle::kHeaderBytes;
    for (int y = 0; y < s->h && !IsEndMarker(p, opaqueWidth); ++y) {
        uint8_t* row = pixels + s->pixelOffset + static_cast<size_t>(y) * rowStep;
        p = UncopySection(p, row, s->w, opaqueWidth, opaque, &target, s->format);
        if (dstBytes == 2) p += rle::AlignmentGap(static_cast<size_t>(p - block));
        p = UncopySection(p, row, s->w, rle::kTranslucentCountWidth, translucent, &target,
                          s->format);
    }
    return true;
}

}  // namespace

int EncodeSurfaceRle(Surface* surface) {
    if (!surface) return -1;
    if (surface->flags & SURFACE_RLE_ACTIVE) {
        DecodeSurfaceRle(surface, 1);
        // Pixels that could not be rebuilt cannot be encoded again.
        if (surface->flags & SURFACE_RLE_ACTIVE) return -1;
    }
    const PixelFormat* f = surface->format;
    if (f->bitsPerPixel < 8 || f->bytesPerPixel > 4) return -1;
    if (!surface->pixels || !surface->map || !surface->map->record) return -1;
    int result;
    if (surface->flags & SURFACE_COLOR_KEY)
        result = EncodeColorKeyRle(surface);
    else if ((surface->flags & SURFACE_ALPHA) && f->aMask)
        result = EncodeAlphaRle(surface);
    else
        return -1;  // a surface alpha alone is never encoded
    if (result < 0) return -1;
    surface->flags |= SURFACE_RLE_ACTIVE;
    return 0;
}

void DecodeSurfaceRle(Surface* surface, int recode) {
    if (!surface || !(surface->flags & SURFACE_RLE_ACTIVE)) return;
    surface->flags &= ~SURFACE_RLE_ACTIVE;
    BlitterRecord* record = surface->map ? surface->map->record : nullptr;
    auto* block = record ? static_cast<uint8_t*>(record->aux) : nullptr;
    if (!block) return;
    if (recode && !(surface->flags & (SURFACE_PIXELS_NOT_OWNED | SURFACE_HARDWARE))) {
        const bool rebuilt = (surface->flags & SURFACE_COLOR_KEY)
                                 ? DecodeColorKeyRle(surface, block)
                                 : DecodeAlphaRle(surface, block);
        if (!rebuilt) {
            // No memory for the pixels: the block still holds the picture,
            // so the surface stays encoded rather than lose it.
            surface->flags |= SURFACE_RLE_ACTIVE;
            return;
        }
    }
    GalFree(block);
    record->aux = nullptr;
}

int LockSurface(Surface* surface) {
    if (!surface) return -1;
    if (!(surface->flags & SURFACE_RLE_ACTIVE)) return 0;
    DecodeSurfaceRle(surface, 1);
    if (surface->flags & SURFACE_RLE_ACTIVE) return -1;
    // The runs no longer match what is about to be drawn: the next blit
    // chooses its blitter again and encodes the new pixels.
    ResetBlitMap(surface->map);
    return 0;
}
