// Seam: a picture file loaded into a Bitmap for the layout database, until
// the drawing layer's bitmap loading exists. The image readers decode the
// file; every pixel becomes a 32-bit pixel of the screen (ScreenPixel) when
// the screen has 4 bytes a pixel, else 0xRRGGBB. Colour keys and whole-bitmap
// alpha are kept; per-pixel alpha is dropped (the pictures draw opaque).
#include <cstdlib>

#include "config/layout_internal.h"
#include "graphics.h"

namespace {

constexpr uint64_t kMaxBitmapBytes = 64u << 20;

Pixel BitmapPixel(uint8_t r, uint8_t g, uint8_t b) {
    const bool screen32 = g_screenSurface != nullptr && g_screenSurface->format != nullptr &&
                          g_screenSurface->format->bytesPerPixel == 4;
    if (screen32) return layout::ScreenPixel(r, g, b);
    return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | b;
}

// The colour of pixel x of a decoded row.
RGBEntry SourceColour(const MyBitmap& my, const RGBEntry* pal, const uint8_t* row, uint32_t x) {
    switch (my.depth) {
    case 1:
        return pal[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4:
        return pal[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
    case 8:
        return pal[row[x]];
    default: {
        const uint8_t* p = row + x * (my.depth == 24 ? 3 : 4);
        const bool bgr = (my.flags & MYBMP_ORDER_MASK) == MYBMP_ORDER_BGR;
        return bgr ? RGBEntry{p[2], p[1], p[0], 0} : RGBEntry{p[0], p[1], p[2], 0};
    }
    }
}

RGBEntry KeyColour(const MyBitmap& my, const RGBEntry* pal) {
    if (my.depth <= 8) return pal[my.transparent & 0xFF];
    const uint8_t lo = my.transparent & 0xFF;
    const uint8_t mid = (my.transparent >> 8) & 0xFF;
    const uint8_t hi = (my.transparent >> 16) & 0xFF;
    const bool bgr = (my.flags & MYBMP_ORDER_MASK) == MYBMP_ORDER_BGR;
    return bgr ? RGBEntry{hi, mid, lo, 0} : RGBEntry{lo, mid, hi, 0};
}

int Convert(const MyBitmap& my, const RGBEntry* pal, Bitmap* bmp) {
    if (my.depth != 1 && my.depth != 4 && my.depth != 8 && my.depth != 24 && my.depth != 32)
        return ERR_BMP_NOT_SUPPORTED;
    const uint64_t bytes = static_cast<uint64_t>(my.w) * my.h * 4;
    if (my.w == 0 || my.h == 0 || bytes > kMaxBitmapBytes) return ERR_BMP_MEM;
    auto* bits = static_cast<uint8_t*>(std::malloc(bytes));
    if (bits == nullptr) return ERR_BMP_MEM;

    const bool up = (my.flags & MYBMP_ROWS_UP) != 0;
    for (uint32_t y = 0; y < my.h; ++y) {
        const uint8_t* row = my.bits + static_cast<size_t>(up ? my.h - 1 - y : y) * my.pitch;
        auto* out = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * my.w * 4);
        for (uint32_t x = 0; x < my.w; ++x) {
            const RGBEntry c = SourceColour(my, pal, row, x);
            out[x] = BitmapPixel(c.r, c.g, c.b);
        }
    }
    *bmp = Bitmap{};
    bmp->depth = 32;
    bmp->bytesPerPixel = 4;
    bmp->w = my.w;
    bmp->h = my.h;
    bmp->pitch = my.w * 4;
    bmp->bits = bits;
    if (my.flags & MYBMP_KEYED) {
        const RGBEntry key = KeyColour(my, pal);
        bmp->type |= BITMAP_COLOR_KEY;
        bmp->colorKey = BitmapPixel(key.r, key.g, key.b);
    }
    if (my.flags & MYBMP_ALPHA_VALUE) {
        bmp->type |= BITMAP_ALPHA_VALUE;
        bmp->alpha = my.alpha;
    }
    return ERR_BMP_OK;
}

}  // namespace

namespace layout {

int LoadLayoutBitmap(Bitmap* bmp, const char* path) {
    MyBitmap my{};
    RGBEntry pal[256] = {};
    int rc = LoadMyBitmapFromFile(&my, pal, path);
    if (rc == ERR_BMP_OK) rc = Convert(my, pal, bmp);
    UnloadMyBitmap(&my);
    return rc;
}

void FreeLayoutBitmap(Bitmap* bmp) {
    std::free(bmp->bits);
    if ((bmp->type & BITMAP_OWN_FORMAT) && bmp->alphaPixelFormat != nullptr)
        FreePixelFormat(bmp->alphaPixelFormat);
    *bmp = Bitmap{};
}

}  // namespace layout
