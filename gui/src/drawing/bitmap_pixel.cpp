// Bitmap pixel utilities: one pixel read or written, every pixel of one
// value replaced, and bitmaps mirrored in place. They work on the caller's
// bitmap without a device context's bracket and take no lock: a bitmap
// belongs to whoever holds it.
#include "bitmap_pixel.h"

#include <cstring>

#include "gdi.h"

namespace {

// The address of (x, y), or NULL outside the bitmap: negative coordinates
// are tested as signed, the others as unsigned against the size.
uint8_t* PixelAddress(const Bitmap* bitmap, int x, int y) {
    if (!bitmap || !bitmap->bits || x < 0 || y < 0) return nullptr;
    if (static_cast<uint32_t>(x) >= bitmap->w || static_cast<uint32_t>(y) >= bitmap->h)
        return nullptr;
    return bitmap->bits + static_cast<size_t>(y) * bitmap->pitch +
           static_cast<size_t>(x) * bitmap->bytesPerPixel;
}

template <int Bpp>
void ReplaceRows(const Bitmap* bitmap, uint32_t from, uint32_t to) {
    // An old value with bits beyond the pixel's size can never match.
    if constexpr (Bpp < 4) {
        if ((from >> (8 * Bpp)) != 0) return;
    }
    for (uint32_t y = 0; y < bitmap->h; ++y) {
        uint8_t* p = bitmap->bits + static_cast<size_t>(y) * bitmap->pitch;
        for (uint32_t x = 0; x < bitmap->w; ++x, p += Bpp)
            if (ReadPixelBytes(p, Bpp) == from) WritePixelBytes(p, Bpp, to);
    }
}

}  // namespace

Pixel GetPixelInBitmap(const Bitmap* bitmap, int x, int y) {
    const uint8_t* p = PixelAddress(bitmap, x, y);
    return p ? ReadPixelBytes(p, bitmap->bytesPerPixel) : 0;
}

BOOL SetPixelInBitmap(const Bitmap* bitmap, int x, int y, Pixel pixel) {
    uint8_t* p = PixelAddress(bitmap, x, y);
    if (!p) return FALSE;
    WritePixelBytes(p, bitmap->bytesPerPixel, pixel);
    return TRUE;
}

void ReplaceBitmapColor(HDC, Bitmap* bitmap, Pixel oldPixel, Pixel newPixel) {
    if (!bitmap || !bitmap->bits) return;
    // The bitmap's own pixel size: a bitmap narrower than the DC's pixels
    // would otherwise be walked past the end of its rows.
    switch (bitmap->bytesPerPixel) {
    case 1: ReplaceRows<1>(bitmap, oldPixel, newPixel); break;
    case 2: ReplaceRows<2>(bitmap, oldPixel, newPixel); break;
    case 3: ReplaceRows<3>(bitmap, oldPixel, newPixel); break;
    case 4: ReplaceRows<4>(bitmap, oldPixel, newPixel); break;
    default: break;
    }
}

void FlipBitmapHorz(Bitmap* bitmap, uint8_t* buffer) {
    if (!bitmap || !bitmap->bits || !buffer) return;
    const int bpp = bitmap->bytesPerPixel;
    if (bpp < 1 || bpp > 4) return;
    // Only the row's pixels go back: the padding after them keeps its bytes.
    const size_t rowBytes = static_cast<size_t>(bitmap->w) * bpp;
    for (uint32_t y = 0; y < bitmap->h; ++y) {
        uint8_t* row = bitmap->bits + static_cast<size_t>(y) * bitmap->pitch;
        uint8_t* out = buffer;
        for (size_t x = bitmap->w; x-- > 0;)
            out = WritePixelBytes(out, bpp, ReadPixelBytes(row + x * bpp, bpp));
        std::memcpy(row, buffer, rowBytes);
    }
}

void FlipBitmapVert(Bitmap* bitmap, uint8_t* buffer) {
    if (!bitmap || !bitmap->bits || !buffer) return;
    const size_t pitch = bitmap->pitch;
    for (uint32_t i = 0; i < bitmap->h / 2; ++i) {
        uint8_t* top = bitmap->bits + i * pitch;
        uint8_t* bottom = bitmap->bits + (bitmap->h - 1 - i) * pitch;
        std::memcpy(buffer, top, pitch);
        std::memcpy(top, bottom, pitch);
        std::memcpy(bottom, buffer, pitch);
    }
}
