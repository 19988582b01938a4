// Icons: the record with its two images in a DC's pixel format, made from
// raw rows, measured, drawn (scaled when asked) and destroyed; and the image
// helpers that mouse cursors share (icon_image.h). The .ico reader is
// ico_reader.cpp.
//
// Locks: DrawIcon runs in the drawing bracket of its DC (the window's
// clip-info mutex, g_gdiLock and, over the screen, the cursor's lock); an
// icon itself is read-only once made and belongs to its creator.
#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>

#include "bitmap_expand.h"
#include "bitmap_pixel.h"
#include "dc_box.h"
#include "gdi.h"
#include "graphics.h"
#include "icon_image.h"

namespace {

int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The images are laid out a whole number of bytes a pixel; sub-byte formats
// have no such layout.
bool WholeBytePixels(const Surface* s) {
    return s && s->format && s->format->bitsPerPixel >= 8 && s->format->bytesPerPixel >= 1 &&
           s->format->bytesPerPixel <= 4;
}

// The pixel of an image of the icon that screen point (px, py) of the drawn
// box shows: (i * f) >> 16, the rule of the bitmap scalers, so a scaled icon
// looks as ScaleBitmap would make it.
struct IconSampler {
    const Icon* icon;
    int bpp;
    Rect box;     // the drawn box, screen coordinates
    int64_t xf;   // 16.16 source step per drawn pixel
    int64_t yf;
    size_t Offset(int px, int py) const {
        const int64_t sx = ((int64_t{px} - box.left) * xf) >> 16;
        const int64_t sy = ((int64_t{py} - box.top) * yf) >> 16;
        return static_cast<size_t>(sy) * icon->pitch + static_cast<size_t>(sx) * bpp;
    }
    bool OwnSize() const { return xf == int64_t{1} << 16 && yf == int64_t{1} << 16; }
};

// One row of a scaled icon: drawn column c shows source column
// ((first + c) * xf) >> 16, stepped by adding xf rather than multiplying.
template <int B>
void ComposeScaledRow(uint8_t* row, const uint8_t* andRow, const uint8_t* xorRow, int64_t first,
                      int64_t xf, int w) {
    int64_t acc = first * xf;
    for (int c = 0; c < w; ++c, acc += xf) {
        const size_t at = static_cast<size_t>(acc >> 16) * B;
        uint8_t* d = row + static_cast<size_t>(c) * B;
        if constexpr (B == 3) {
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((d[k] & andRow[at + k]) ^ xorRow[at + k]);
        } else {
            // A whole pixel at once: byte by byte the compiler must assume the
            // row may alias the images and reloads after every store.
            using Word = std::conditional_t<B == 1, uint8_t,
                                            std::conditional_t<B == 2, uint16_t, uint32_t>>;
            Word dst, mask, image;
            std::memcpy(&dst, d, B);
            std::memcpy(&mask, andRow + at, B);
            std::memcpy(&image, xorRow + at, B);
            dst = static_cast<Word>((dst & mask) ^ image);
            std::memcpy(d, &dst, B);
        }
    }
}

void ComposeScaledRow(int bpp, uint8_t* row, const uint8_t* andRow, const uint8_t* xorRow,
                      int64_t first, int64_t xf, int w) {
    switch (bpp) {
    case 1: ComposeScaledRow<1>(row, andRow, xorRow, first, xf, w); break;
    case 2: ComposeScaledRow<2>(row, andRow, xorRow, first, xf, w); break;
    case 3: ComposeScaledRow<3>(row, andRow, xorRow, first, xf, w); break;
    default: ComposeScaledRow<4>(row, andRow, xorRow, first, xf, w); break;
    }
}

// Combines the visible part `vis` of the drawn box, already read from the
// surface into `box`, with the icon's images.
void ComposeIcon(const IconSampler& s, const SurfaceRect& vis, Bitmap* box) {
    for (int r = 0; r < vis.h; ++r) {
        uint8_t* row = box->bits + static_cast<size_t>(r) * box->pitch;
        const int py = vis.y + r;
        if (s.OwnSize()) {
            const size_t at = s.Offset(vis.x, py);
            CombineMasked(row, s.icon->andBits + at, s.icon->xorBits + at,
                          static_cast<size_t>(vis.w) * s.bpp);
            continue;
        }
        const size_t rowAt = s.Offset(s.box.left, py);
        ComposeScaledRow(s.bpp, row, s.icon->andBits + rowAt, s.icon->xorBits + rowAt,
                         int64_t{vis.x} - s.box.left, s.xf, vis.w);
    }
}

// Inside the bracket: read what lies under the visible part, combine, and put
// the result back clip rectangle by clip rectangle.
void ComposeAndPut(DeviceContext* dc, const IconSampler& s) {
    const Rect& out = dc->rcOutput;
    const SurfaceRect vis{out.left, out.top, out.right - out.left, out.bottom - out.top};
    FrameSurface target(dc);
    uint32_t pitch = 0;
    const uint32_t size = GetSurfaceBoxSize(target.get(), vis.w, vis.h, &pitch);
    MallocPtr<uint8_t> bits(static_cast<uint8_t*>(size ? std::calloc(size, 1) : nullptr));
    if (!bits) return;
    Bitmap box{};
    box.bits = bits.get();
    box.pitch = pitch;
    if (GetBoxFromSurface(target.get(), &vis, &box) != 0) return;
    ComposeIcon(s, vis, &box);
    for (const ClipRect* r = dc->effClip.head; r && r->rc.top < out.bottom; r = r->next) {
        Rect eff;
        if (!IntersectRect(&eff, &out, &r->rc)) continue;
        target.ClipTo(eff);
        PutIconBox(target.get(), &vis, &box);
    }
}

void DrawPreparedIcon(DeviceContext* dc, int x, int y, int w, int h, const Icon* icon) {
    const Surface* surface = dc->surface;
    if (!WholeBytePixels(surface)) return;
    // An icon made for a DC of another pixel size has rows of another length.
    uint32_t pitch = 0;
    GetSurfaceBoxSize(surface, icon->w, 1, &pitch);
    if (pitch != icon->pitch) return;
    if (w < 1) w = icon->w;
    if (h < 1) h = icon->h;
    int x1 = Clamp(int64_t{x} + w), y1 = Clamp(int64_t{y} + h);
    LogicalToScreen(dc, &x, &y);
    LogicalToScreen(dc, &x1, &y1);
    Rect box = {x, y, x1, y1};
    NormalizeRect(&box);
    const int drawnW = box.right - box.left, drawnH = box.bottom - box.top;
    if (drawnW < 1 || drawnH < 1) return;
    const IconSampler sampler{icon, surface->format->bytesPerPixel, box,
                              (int64_t{icon->w} << 16) / drawnW, (int64_t{icon->h} << 16) / drawnH};
    dc->rcOutput = box;
    if (EnterDCDrawing(dc) != 0) return;
    ComposeAndPut(dc, sampler);
    LeaveDCDrawing(dc);
}

}  // namespace

void ExpandMaskImage(HDC hdc, uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                     uint32_t srcPitch, int w, int h) {
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return;
    const int bpp = dc->surface->format->bytesPerPixel;
    ExpandMonoImage(hdc, dst, dstPitch, src, srcPitch, static_cast<uint32_t>(w),
                    static_cast<uint32_t>(h), MYBMP_ROWS_UP, 0, MaskKeepPixel(bpp));
}

void MatchImageAlphaToMask(const PixelFormat* format, uint8_t* xorBits, const uint8_t* andBits,
                           uint32_t pitch, int w, int h) {
    if (!format->aMask) return;
    const int bpp = format->bytesPerPixel;
    for (int y = 0; y < h; ++y) {
        const size_t row = static_cast<size_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            const size_t at = row + static_cast<size_t>(x) * bpp;
            const Pixel image = ReadPixelBytes(xorBits + at, bpp);
            const bool shown = ReadPixelBytes(andBits + at, bpp) == 0;
            WritePixelBytes(xorBits + at, bpp,
                            shown ? image | format->aMask : image & ~format->aMask);
        }
    }
}

// The cursor is composed this way each time an output passes under it, so
// eight bytes go at a time.
void CombineMasked(uint8_t* dst, const uint8_t* mask, const uint8_t* image, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t d, m, x;
        std::memcpy(&d, dst + i, 8);
        std::memcpy(&m, mask + i, 8);
        std::memcpy(&x, image + i, 8);
        d = (d & m) ^ x;
        std::memcpy(dst + i, &d, 8);
    }
    for (; i < n; ++i) dst[i] = static_cast<uint8_t>((dst[i] & mask[i]) ^ image[i]);
}

HICON CreateIconEx(HDC hdc, int w, int h, const uint8_t* andBits, const uint8_t* xorBits,
                   int bitsPerPixel, const RGBEntry* palette) {
    if (w <= 0 || h <= 0 || w % 16 != 0 || h % 16 != 0 || !andBits || !xorBits) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) return nullptr;
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return nullptr;
    const Surface* surface = dc->surface;
    if (!WholeBytePixels(surface)) return nullptr;
    uint32_t pitch = 0;
    const uint32_t size = GetSurfaceBoxSize(surface, w, h, &pitch);
    if (size == 0) return nullptr;
    MallocPtr<Icon> icon(static_cast<Icon*>(std::calloc(1, sizeof(Icon))));
    MallocPtr<uint8_t> andImage(static_cast<uint8_t*>(std::malloc(size)));
    MallocPtr<uint8_t> xorImage(static_cast<uint8_t*>(std::malloc(size)));
    if (!icon || !andImage || !xorImage) return nullptr;

    const uint32_t uw = static_cast<uint32_t>(w), uh = static_cast<uint32_t>(h);
    ExpandMaskImage(hdc, andImage.get(), pitch, andBits, AndRowBytes(w), w, h);
    const uint32_t xorRow = XorRowBytes(w, bitsPerPixel);
    switch (bitsPerPixel) {
    case 1:
        ExpandMonoImage(hdc, xorImage.get(), pitch, xorBits, xorRow, uw, uh, MYBMP_ROWS_UP, 0,
                        MaskKeepPixel(surface->format->bytesPerPixel));
        break;
    case 4:
        Expand16ColorImage(hdc, xorImage.get(), pitch, xorBits, xorRow, uw, uh, MYBMP_ROWS_UP,
                           palette);
        break;
    default:
        Expand256ColorImage(hdc, xorImage.get(), pitch, xorBits, xorRow, uw, uh, MYBMP_ROWS_UP,
                            palette);
        break;
    }
    MatchImageAlphaToMask(surface->format, xorImage.get(), andImage.get(), pitch, w, h);
    icon->w = w;
    icon->h = h;
    icon->pitch = pitch;
    icon->andBits = andImage.release();
    icon->xorBits = xorImage.release();
    return icon.release();
}

BOOL DestroyIcon(HICON icon) {
    if (!icon) return FALSE;
    std::free(icon->andBits);
    std::free(icon->xorBits);
    std::free(icon);
    return TRUE;
}

BOOL GetIconSize(HICON icon, int* w, int* h) {
    if (!icon) return FALSE;
    if (w) *w = icon->w;
    if (h) *h = icon->h;
    return TRUE;
}

void DrawIcon(HDC hdc, int x, int y, int w, int h, HICON icon) {
    if (!icon || !icon->andBits || !icon->xorBits) return;
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return;
    DrawPreparedIcon(dc, x, y, w, h, icon);
    UnlockDCOutput(dc);
}
