// Bitmaps in a DC's pixel format: their set-up (InitBitmap,
// InitBitmapPixelFormat), a MyBitmap converted whole (ExpandMyBitmap), image
// files and blocks loaded straight into a Bitmap line by line (LoadBitmapEx
// and its forms, also into a pixel format given instead of a DC's), and
// their release. A picture's key colour is made unique among its palette's
// colours by a generator of the call's own, so that the same picture always
// loads the same way on any thread. A picture converted whole is converted
// into unzeroed bits, and only what the conversion left unwritten is
// cleared.
//
// No locks: a bitmap being set up or loaded belongs to the caller, and the
// DC is only asked for its pixel format.
#include "bitmap_load.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bitmap_expand.h"
#include "graphics/gal_memory.h"
#include "graphics/pixel_access.h"

namespace {

const PixelFormat* FormatOf(const DeviceContext* dc) { return dc->surface->format; }

// The masks of the formats made for pixels with their own alpha.
struct AlphaMasks {
    uint32_t r, g, b, a;
};

bool AlphaMasksFor(int depth, AlphaMasks* m) {
    switch (depth) {
    case 16: *m = {0xF000, 0x0F00, 0x00F0, 0x000F}; return true;
    case 24: *m = {0xFC0000, 0x03F000, 0x000FC0, 0x00003F}; return true;
    case 32: *m = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}; return true;
    default: return false;
    }
}

// The key colour of a picture: a palette entry, or (deeper pictures) a
// packed colour with red high in BGR order and low otherwise.
RGBEntry KeyColour(const MyBitmap* picture, const RGBEntry* palette) {
    const uint32_t t = picture->transparent;
    if (palette && picture->depth <= 8) return palette[t & 0xFF];
    const uint8_t low = t & 0xFF, mid = (t >> 8) & 0xFF, high = (t >> 16) & 0xFF;
    if ((picture->flags & MYBMP_ORDER_MASK) == MYBMP_ORDER_BGR) return {high, mid, low, 0};
    return {low, mid, high, 0};
}

// The per-pixel alpha format of a 32-bit picture on this DC, or why not.
int SetAlphaFormat(const PixelFormat* f, Bitmap* bitmap) {
    if (f->bitsPerPixel <= 8) {
        // Palettized DCs have no alpha channel to blend with: the pixels are
        // the DC's own.
        bitmap->alphaPixelFormat = const_cast<PixelFormat*>(f);
        return 0;
    }
    AlphaMasks m;
    if (f->aMask)
        m = {f->rMask, f->gMask, f->bMask, f->aMask};
    else if (!AlphaMasksFor(f->bitsPerPixel, &m))
        return 0;  // a depth without an alpha layout: the pixels are drawn opaque
    bitmap->alphaPixelFormat = AllocPixelFormat(32, m.r, m.g, m.b, m.a);
    if (!bitmap->alphaPixelFormat) return ERR_BMP_MEM;
    bitmap->type |= BITMAP_ALPHA_PIXELS | BITMAP_OWN_FORMAT;
    return 0;
}

struct LoadLines {
    Bitmap* bitmap;
    PictureRows rows;
    std::vector<bool> reached;  // the rows the reader handed over
};

void LoadBitmapLineCallback(void* context, MyBitmap* picture, int y) {
    auto* load = static_cast<LoadLines*>(context);
    Bitmap* bitmap = load->bitmap;
    if (y < 0 || static_cast<uint32_t>(y) >= bitmap->h) return;
    load->rows.Convert(picture, picture->bits, picture->pitch,
                       bitmap->bits + static_cast<size_t>(y) * bitmap->pitch, bitmap->pitch,
                       picture->w, 1);
    load->reached[static_cast<size_t>(y)] = true;
}

// How the bits of a bitmap being set up start: zeroed, or as they come for
// a caller that converts every row into them (then ClearUnwritten).
enum class Bits { Zeroed, Converted };

// The bytes of a bitmap converted whole that the conversion did not write:
// each row's padding past its pixels, and the rows a reader never handed
// over (reached: null when every row was converted). Formats of less than a
// byte a pixel are set up zeroed instead.
void ClearUnwritten(Bitmap* bitmap, const std::vector<bool>* reached) {
    if (bitmap->depth < 8) return;
    const size_t pixels = size_t{bitmap->w} * bitmap->bytesPerPixel;
    for (uint32_t y = 0; y < bitmap->h; ++y) {
        uint8_t* row = bitmap->bits + size_t{y} * bitmap->pitch;
        if (reached && !(*reached)[y])
            std::memset(row, 0, bitmap->pitch);
        else if (pixels < bitmap->pitch)
            std::memset(row + pixels, 0, bitmap->pitch - pixels);
    }
}

// InitBitmapFromMyBitmap in a pixel format rather than a DC's.
int InitBitmapInFormat(const PixelFormat* f, Bitmap* bitmap, const MyBitmap* picture,
                       RGBEntry* palette, bool whole, Bits bits) {
    bitmap->type = 0;
    bitmap->depth = f->bitsPerPixel;
    bitmap->bytesPerPixel = f->bytesPerPixel;
    bitmap->alphaPixelFormat = nullptr;
    bitmap->bits = nullptr;
    // A picture painted line by line needs one row of the DC's format, not
    // the whole: only that row's size is asked for, so a picture too large to
    // hold whole can still be painted.
    uint32_t pitch = 0;
    const int rows = whole ? static_cast<int>(std::min<uint32_t>(picture->h, INT32_MAX)) : 1;
    const uint32_t size = picture->w <= INT32_MAX && picture->h <= INT32_MAX
                              ? gal::BoxSize(f, static_cast<int>(picture->w), rows, &pitch)
                              : 0;
    if (size == 0) return ERR_BMP_MEM;
    const bool zeroed = bits == Bits::Zeroed || f->bitsPerPixel < 8;
    bitmap->bits = static_cast<uint8_t*>(zeroed ? PixelCalloc(size) : PixelAlloc(size));
    if (!bitmap->bits) return ERR_BMP_MEM;
    bitmap->w = picture->w;
    bitmap->h = picture->h;
    bitmap->pitch = pitch;

    bitmap->colorKey = 0;
    if (picture->flags & MYBMP_KEYED) {
        bitmap->type |= BITMAP_COLOR_KEY;
        RGBEntry unique;
        if (palette && picture->depth <= 8 && MakeUniqueKeyColor(f, picture, palette, &unique))
            palette[picture->transparent & 0xFF] = unique;
        const RGBEntry key = KeyColour(picture, palette);
        bitmap->colorKey = MapRGBToPixel(f, key.r, key.g, key.b);
    }
    bitmap->alpha = 0;
    if (picture->flags & MYBMP_ALPHA_VALUE) {
        bitmap->type |= BITMAP_ALPHA_VALUE;
        bitmap->alpha = picture->alpha;
    }
    if ((picture->flags & MYBMP_ALPHA_PIXELS) && picture->depth == 32 &&
        SetAlphaFormat(f, bitmap) != 0) {
        ReleaseBitmap(bitmap);
        return ERR_BMP_MEM;
    }
    return 0;
}

// LoadBitmapEx in a pixel format; ERR_BMP_OTHER without one.
int LoadInFormat(const PixelFormat* format, Bitmap* bitmap, ReadWriteStream* stream,
                 const char* ext) {
    if (!format) return ERR_BMP_OTHER;
    MyBitmap picture{};
    RGBEntry palette[256] = {};
    ImageLoadHandle* handle =
        InitMyBitmapSLEx(stream, ext, &picture, palette, MYBMP_PREFER_4_BYTES);
    if (!handle) return ERR_BMP_LOAD_SL;
    int result = InitBitmapInFormat(format, bitmap, &picture, palette, true, Bits::Converted);
    if (result != 0) {
        CleanupMyBitmapSL(&picture, handle);
        return result;
    }
    LoadLines load{bitmap, PictureRows(format, palette, bitmap->alphaPixelFormat),
                   std::vector<bool>(bitmap->h, false)};
    result = LoadMyBitmapSL(stream, handle, &picture, LoadBitmapLineCallback, &load);
    CleanupMyBitmapSL(&picture, handle);
    if (result != 0)
        ReleaseBitmap(bitmap);
    else
        ClearUnwritten(bitmap, &load.reached);
    return result;
}

// LoadBitmapFromFile in a pixel format (null: ERR_BMP_OTHER once the file is open).
int LoadFileInFormat(const PixelFormat* format, Bitmap* bitmap, const char* fileName) {
    const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    if (!dot) return ERR_BMP_UNKNOWN_TYPE;
    ReadWriteStream* stream = VURO_RWFromFile(fileName, "rb");
    if (!stream) return ERR_BMP_FILEIO;
    const int result = LoadInFormat(format, bitmap, stream, dot + 1);
    stream->close(stream);
    return result;
}

const PixelFormat* FormatOfHdc(HDC hdc) {
    const DeviceContext* dc = HDCToDC(hdc);
    return dc ? FormatOf(dc) : nullptr;
}

}  // namespace

bool MakeUniqueKeyColor(const PixelFormat* format, const MyBitmap* picture,
                        const RGBEntry* palette, RGBEntry* found) {
    if (!palette || !(picture->flags & MYBMP_KEYED) || picture->depth < 2 || picture->depth > 8)
        return false;
    const int n = 1 << picture->depth;
    const int key = static_cast<int>(picture->transparent & 0xFF);
    if (key >= n) return false;
    Pixel values[256];
    for (int i = 0; i < n; ++i)
        values[i] = MapRGBToPixel(format, palette[i].r, palette[i].g, palette[i].b);
    bool shared = false;
    for (int i = 0; i < n && !shared; ++i) shared = i != key && values[i] == values[key];
    if (!shared) return false;
    // The generator is the call's own: the process-wide one would make the
    // key depend on whatever else drew random numbers, and is not safe to
    // share between threads.
    std::minstd_rand generator(0x5EED0000u ^ (static_cast<uint32_t>(n) << 8) ^
                               static_cast<uint32_t>(key));
    for (int attempt = 0; attempt < 256; ++attempt) {
        const RGBEntry c = {static_cast<uint8_t>(generator()), static_cast<uint8_t>(generator()),
                            static_cast<uint8_t>(generator()), 0};
        const Pixel v = MapRGBToPixel(format, c.r, c.g, c.b);
        bool unique = true;
        for (int i = 0; i < n && unique; ++i) unique = values[i] != v;
        if (unique) {
            *found = c;
            return true;
        }
    }
    return false;
}

void ReleaseBitmap(Bitmap* bitmap) {
    DeleteBitmapAlphaPixel(bitmap);
    std::free(bitmap->bits);
    bitmap->bits = nullptr;
}

int InitBitmapFromMyBitmap(DeviceContext* dc, Bitmap* bitmap, const MyBitmap* picture,
                           RGBEntry* palette, bool whole) {
    return InitBitmapInFormat(FormatOf(dc), bitmap, picture, palette, whole, Bits::Zeroed);
}

BOOL InitBitmap(HDC hdc, uint32_t w, uint32_t h, uint32_t pitch, uint8_t* bits, Bitmap* bitmap) {
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc || !bitmap || w == 0 || h == 0) return FALSE;
    const PixelFormat* f = FormatOf(dc);
    if (bits) {
        if (pitch == 0 || uint64_t{w} * f->bytesPerPixel > pitch) return FALSE;
        bitmap->bits = bits;
        bitmap->pitch = pitch;
    } else {
        if (w > INT32_MAX || h > INT32_MAX) return FALSE;
        uint32_t rowBytes = 0;
        const uint32_t size =
            GetSurfaceBoxSize(dc->surface, static_cast<int>(w), static_cast<int>(h), &rowBytes);
        auto* fresh = size ? static_cast<uint8_t*>(PixelCalloc(size)) : nullptr;
        if (!fresh) return FALSE;
        bitmap->bits = fresh;
        bitmap->pitch = rowBytes;
    }
    bitmap->type = 0;
    bitmap->alpha = 0;
    bitmap->colorKey = 0;
    bitmap->w = w;
    bitmap->h = h;
    bitmap->depth = f->bitsPerPixel;
    bitmap->bytesPerPixel = f->bytesPerPixel;
    bitmap->alphaPixelFormat = nullptr;
    return TRUE;
}

BOOL InitBitmapPixelFormat(HDC hdc, Bitmap* bitmap) {
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc || !bitmap) return FALSE;
    const PixelFormat* f = FormatOf(dc);
    bitmap->depth = f->bitsPerPixel;
    bitmap->bytesPerPixel = f->bytesPerPixel;
    if (!(bitmap->type & BITMAP_ALPHA_PIXELS)) {
        bitmap->alphaPixelFormat = nullptr;
        return TRUE;
    }
    if (f->aMask || f->bitsPerPixel <= 8) {
        bitmap->alphaPixelFormat = const_cast<PixelFormat*>(f);
        return TRUE;
    }
    AlphaMasks m;
    if (!AlphaMasksFor(f->bitsPerPixel, &m)) return FALSE;
    bitmap->alphaPixelFormat = AllocPixelFormat(f->bitsPerPixel, m.r, m.g, m.b, m.a);
    if (!bitmap->alphaPixelFormat) return FALSE;
    bitmap->type |= BITMAP_OWN_FORMAT;
    return TRUE;
}

int ExpandMyBitmap(HDC hdc, Bitmap* bitmap, const MyBitmap* picture, const RGBEntry* palette,
                   int frame) {
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return ERR_BMP_OTHER;
    // The caller's palette stays as it is: the key colour is made unique in
    // a copy.
    RGBEntry copy[256] = {};
    RGBEntry* pal = nullptr;
    if (palette && picture->depth <= 8) {
        std::memcpy(copy, palette, sizeof(RGBEntry) * (size_t{1} << picture->depth));
        pal = copy;
    }
    const int result = InitBitmapInFormat(FormatOf(dc), bitmap, picture, pal, true, Bits::Converted);
    if (result != 0) return result;
    if (!PictureRows::Supports(picture->depth)) {
        ReleaseBitmap(bitmap);
        return ERR_BMP_NOT_SUPPORTED;
    }
    const uint8_t* src = picture->bits;
    if (frame > 0 && frame < picture->frames) src += static_cast<size_t>(frame) * picture->size;
    PictureRows rows(FormatOf(dc), pal, bitmap->alphaPixelFormat);
    rows.Convert(picture, src, picture->pitch, bitmap->bits, bitmap->pitch, picture->w, picture->h);
    ClearUnwritten(bitmap, nullptr);
    return 0;
}

int LoadBitmapEx(HDC hdc, Bitmap* bitmap, ReadWriteStream* stream, const char* ext) {
    return LoadInFormat(FormatOfHdc(hdc), bitmap, stream, ext);
}

int LoadBitmapFromFile(HDC hdc, Bitmap* bitmap, const char* fileName) {
    return LoadFileInFormat(FormatOfHdc(hdc), bitmap, fileName);
}

int LoadBitmapFromFileInFormat(const PixelFormat* format, Bitmap* bitmap, const char* fileName) {
    return format ? LoadFileInFormat(format, bitmap, fileName) : ERR_BMP_OTHER;
}

BOOL DCHasPixelFormat(HDC hdc, const PixelFormat* format) {
    const PixelFormat* f = FormatOfHdc(hdc);
    if (!f || !format || f->bitsPerPixel <= 8) return FALSE;
    const bool same = f->bitsPerPixel == format->bitsPerPixel &&
                      f->bytesPerPixel == format->bytesPerPixel && f->rMask == format->rMask &&
                      f->gMask == format->gMask && f->bMask == format->bMask &&
                      f->aMask == format->aMask;
    return same ? TRUE : FALSE;
}

int LoadBitmapFromMem(HDC hdc, Bitmap* bitmap, const void* mem, int size, const char* ext) {
    // The readers only read from the block.
    ReadWriteStream* stream = VURO_RWFromMem(const_cast<void*>(mem), size);
    if (!stream) return ERR_BMP_MEM;
    const int result = LoadBitmapEx(hdc, bitmap, stream, ext);
    stream->close(stream);
    return result;
}

void DeleteBitmapAlphaPixel(Bitmap* bitmap) {
    if (!bitmap || !(bitmap->type & BITMAP_OWN_FORMAT)) return;
    FreePixelFormat(bitmap->alphaPixelFormat);
    bitmap->alphaPixelFormat = nullptr;
    bitmap->type &= static_cast<uint8_t>(~BITMAP_OWN_FORMAT);
}

void UnloadBitmap(Bitmap* bitmap) {
    if (!bitmap) return;
    ReleaseBitmap(bitmap);
}
