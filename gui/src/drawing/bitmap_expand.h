// The row expanders: rows of a MyBitmap (1, 4 or 8-bit indices, or 3 and
// 4-byte colours) become pixels of a DC's format, each written little-endian
// in the DC's bytes per pixel. The bitmap loaders and painters use them, and
// so do the icon and cursor makers. Rows are taken top first, or from the
// last source row backwards with MYBMP_ROWS_UP. No state, no locks.
#pragma once

#include <cstdint>

#include "gdi.h"
#include "graphics.h"

// The colours of 4-bit pictures without a palette.
extern const RGBEntry g_defaultPalette16[16];

// Common arguments: the DC (its surface's format), destination rows and
// pitch, source rows and pitch, width and height in pixels, the MyBitmap's
// flags, then the colour argument.

// 1 bit, most significant first: a clear bit gives `clear`, a set bit `set`.
void ExpandMonoImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                     uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags, Pixel clear,
                     Pixel set);
// 4 bits, high nibble first: the palette entry, or g_defaultPalette16's
// without a palette.
void Expand16ColorImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                        uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                        const RGBEntry* palette);
// 8 bits: the palette entry; without a palette the index itself on one-byte
// formats, else the index read as 3-3-2 fields (red the top three bits),
// each field scaled to 0..255.
void Expand256ColorImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                         uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                         const RGBEntry* palette);
// 3 bytes, or 4 with MYBMP_4_BYTES: blue, green, red with MYBMP_ORDER_BGR,
// else red, green, blue. With MYBMP_ALPHA_PIXELS and an alpha format the
// fourth byte is the pixel's alpha in that format; every other pixel is an
// opaque pixel of the DC's format.
void ExpandRGBImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                    uint32_t srcPitch, uint32_t w, uint32_t h, uint32_t flags,
                    const PixelFormat* alphaFormat);

// Converts rows of one picture into a DC's pixels by the expander of the
// picture's depth, with the flags adjusted as that depth needs (24 bits:
// three bytes a pixel; 32 bits: four). The pixel values of a palettized
// picture are mapped once, at its first row, from the palette as it is then.
class PictureRows {
public:
    // palette: NULL, or the picture's 256 entries; alphaFormat: the
    // bitmap's, for 32-bit pictures.
    PictureRows(const PixelFormat* format, const RGBEntry* palette, const PixelFormat* alphaFormat)
        : format_(format), palette_(palette), alphaFormat_(alphaFormat) {}
    // Depths 1, 4, 8, 24 and 32.
    static bool Supports(int depth);
    // false (nothing written) for another depth.
    bool Convert(const MyBitmap* picture, const uint8_t* src, uint32_t srcPitch, uint8_t* dst,
                 uint32_t dstPitch, uint32_t w, uint32_t h);

private:
    const PixelFormat* format_;
    const RGBEntry* palette_;
    const PixelFormat* alphaFormat_;
    bool mapped_ = false;
    Pixel table_[256] = {};
};
