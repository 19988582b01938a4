// What icons and mouse cursors share: their two images in a DC's pixel
// format (an AND mask and an XOR image, rows top first) made from the rows of
// a Windows icon or cursor file, and their combination with what lies
// beneath. No state, no locks.
//
// Per pixel the result is (beneath AND mask) XOR image. A mask pixel has
// every bit set (keep what lies beneath) or none (show the image). On a
// format with an alpha field the image carries a full alpha exactly where
// the mask is 0 and none where it keeps the pixel beneath: a shown pixel is
// opaque (also the black of a 1-bit image, whose value would otherwise be 0),
// a transparent one leaves every bit beneath as it was, and an inverting one
// touches the colour bits alone.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gdi.h"
#include "graphics.h"

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using MallocPtr = std::unique_ptr<T, FreeDeleter>;

// Bytes per row of the file's images, bottom row first, padded to 4 bytes.
constexpr uint32_t XorRowBytes(int w, int bitsPerPixel) {
    const uint32_t uw = static_cast<uint32_t>(w);
    switch (bitsPerPixel) {
    case 1: return ((uw >> 3) + 3) & ~3u;
    case 4: return ((uw >> 1) + 3) & ~3u;
    default: return (uw + 3) & ~3u;
    }
}
constexpr uint32_t AndRowBytes(int w) { return ((static_cast<uint32_t>(w) >> 3) + 3) & ~3u; }

// The mask value that keeps the pixel beneath.
constexpr Pixel MaskKeepPixel(int bytesPerPixel) {
    return bytesPerPixel >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytesPerPixel)) - 1;
}

// The AND mask from its 1-bit rows (bottom row first, srcPitch bytes each).
void ExpandMaskImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                     uint32_t srcPitch, int w, int h);
// Sets the format's alpha bits in every image pixel that the mask shows and
// clears them in every one whose mask keeps the pixel beneath; nothing for
// formats without alpha.
void MatchImageAlphaToMask(const PixelFormat* format, uint8_t* xorBits, const uint8_t* andBits,
                           uint32_t pitch, int w, int h);
// dst[i] = (dst[i] AND mask[i]) XOR image[i] over n bytes.
void CombineMasked(uint8_t* dst, const uint8_t* mask, const uint8_t* image, size_t n);
