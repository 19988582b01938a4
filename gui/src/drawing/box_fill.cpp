// Box fills and bitmap drawing of device contexts: FillBox in the brush
// colour, FillBoxWithBitmap at the bitmap's size, scaled or from its runs,
// FillBoxWithBitmapPart for a window of a virtually scaled bitmap, and
// GetBitmapFromDC reading a rectangle back. Scaled bitmaps are drawn row by
// row as the scaler hands them over, each row through the band of the clip
// region it lies in.
//
// Each call runs in the drawing bracket: the window's clip-info mutex
// (window DCs) around the whole call, g_gdiLock and the cursor's lock around
// the drawing. The background mode a keyed bitmap switches to transparent is
// given back on every path.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "bitmap_pixel.h"
#include "dc_box.h"
#include "dc_span.h"
#include "gdi.h"
#include "graphics.h"

namespace {

int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The logical box (x, y, w, h) in screen coordinates, normalised.
Rect ScreenBox(const DeviceContext* dc, int x, int y, int w, int h) {
    int x1 = Clamp(int64_t{x} + w), y1 = Clamp(int64_t{y} + h);
    LogicalToScreen(dc, &x, &y);
    LogicalToScreen(dc, &x1, &y1);
    Rect rc = {x, y, x1, y1};
    NormalizeRect(&rc);
    return rc;
}

// A one-row bitmap over a scaled row, with the source bitmap's flags, key
// and alpha, so that the box put keys and blends it as the whole.
Bitmap RowOf(const Bitmap* source, uint8_t* row, int w) {
    Bitmap one = *source;
    one.w = static_cast<uint32_t>(w);
    one.h = 1;
    one.pitch = static_cast<uint32_t>(w) * source->bytesPerPixel;
    one.bits = row;
    return one;
}

// Puts one scaled row whose pixel 0 lies at screen column `left` over
// screen row `y`, limited to [x0, x1), through the band of the row.
void PutScaledRow(DeviceContext* dc, const Bitmap* source, const uint8_t* row, int left, int y,
                  int x0, int x1) {
    const ClipRect* band = FindDCBand(dc, y);
    if (!band) return;
    const Rect line = {x0, y, x1, y + 1};
    const int bpp = source->bytesPerPixel;
    if (dc->rop != RASTER_COPY) {
        for (const ClipRect* r = band; r && r->rc.top == band->rc.top; r = r->next) {
            Rect eff;
            if (!IntersectRect(&eff, &line, &r->rc) || !IntersectRect(&eff, &eff, &dc->rcOutput))
                continue;
            dc->moveTo(dc, eff.left, eff.top);
            dc->putHLine(dc, row + static_cast<ptrdiff_t>(bpp) * (eff.left - left),
                         eff.right - eff.left);
        }
        return;
    }
    Bitmap one = RowOf(source, const_cast<uint8_t*>(row) + static_cast<ptrdiff_t>(bpp) * (x0 - left),
                       x1 - x0);
    const SurfaceRect at{x0, y, x1 - x0, 1};
    FrameSurface target(dc);
    for (const ClipRect* r = band; r && r->rc.top == band->rc.top; r = r->next) {
        Rect eff;
        if (!IntersectRect(&eff, &line, &r->rc) || !IntersectRect(&eff, &eff, &dc->rcOutput))
            continue;
        target.ClipTo(eff);
        PutBoxToSurface(target.get(), &at, &one);
    }
}

void* BoxRowBufferOf(void* context, int) { return static_cast<BitmapBoxContext*>(context)->rowBuffer; }

void ScaledRowOutput(void* context, const void* row, int y) {
    auto* ctx = static_cast<BitmapBoxContext*>(context);
    PutScaledRow(ctx->dc, ctx->bitmap, static_cast<const uint8_t*>(row), ctx->box.left,
                 ctx->box.top + y, ctx->box.left, ctx->box.right);
}

// ---- run-length-encoded bitmaps ------------------------------------------------

// Runs of a BITMAP_RLE bitmap: per row, runs of {skip count, pixel count,
// one pixel value unless the pixel count is 0}; counts are one byte each, or
// two bytes little-endian for 4-byte pixels. A row ends when its counts
// reach the width or at a run of two zero counts. The runs take at most
// h x pitch bytes; reading stops there.
class RunReader {
public:
    explicit RunReader(const Bitmap* bitmap)
        : p_(bitmap->bits),
          end_(bitmap->bits + static_cast<size_t>(bitmap->pitch) * bitmap->h),
          countBytes_(bitmap->bytesPerPixel == 4 ? 2 : 1),
          bpp_(bitmap->bytesPerPixel) {}
    // False at the end of the runs.
    bool Next(uint32_t* skip, uint32_t* count, uint32_t* value) {
        if (end_ - p_ < 2 * countBytes_) return false;
        *skip = Count();
        *count = Count();
        if (*count == 0) return true;
        if (end_ - p_ < bpp_) return false;
        *value = ReadPixelBytes(p_, bpp_);
        p_ += bpp_;
        return true;
    }

private:
    uint32_t Count() {
        const uint32_t n = countBytes_ == 2 ? static_cast<uint32_t>(p_[0] | (p_[1] << 8)) : p_[0];
        p_ += countBytes_;
        return n;
    }
    const uint8_t* p_;
    const uint8_t* end_;
    ptrdiff_t countBytes_;
    int bpp_;
};

void DrawRuns(DeviceContext* dc, BitmapBoxContext* ctx) {
    const Bitmap* bitmap = ctx->bitmap;
    const int bpp = bitmap->bytesPerPixel;
    Bitmap one = *bitmap;
    one.type &= static_cast<uint8_t>(~BITMAP_RLE);
    one.h = 1;
    one.bits = ctx->runBuffer;
    RunReader runs(bitmap);
    for (uint32_t row = 0; row < bitmap->h; ++row) {
        uint32_t x = 0, skip = 0, count = 0, value = 0;
        while (x < bitmap->w) {
            if (!runs.Next(&skip, &count, &value)) return;
            if (skip == 0 && count == 0) break;
            x += std::min(skip, bitmap->w - x);
            const uint32_t n = std::min(count, bitmap->w - x);
            if (n == 0) continue;
            uint8_t* out = ctx->runBuffer;
            for (uint32_t i = 0; i < n; ++i) out = WritePixelBytes(out, bpp, value);
            one.w = n;
            one.pitch = n * bpp;
            const SurfaceRect at{Clamp(int64_t{ctx->area.x} + x), Clamp(int64_t{ctx->area.y} + row),
                                 static_cast<int>(n), 1};
            PutDCBox(dc, &at, &one);
            x += n;
        }
    }
}

// ---- FillBoxWithBitmapPart -------------------------------------------------------

struct PartRows {
    DeviceContext* dc;
    const Bitmap* bitmap;
    SurfaceRect box;
    int xo, yo;
    uint8_t* row;
};

void* PartRowBuffer(void* context, int) { return static_cast<PartRows*>(context)->row; }

void PartRowOutput(void* context, const void* row, int y) {
    auto* p = static_cast<PartRows*>(context);
    if (y < p->yo || y - p->yo >= p->box.h) return;
    const int left = Clamp(int64_t{p->box.x} - p->xo);
    PutScaledRow(p->dc, p->bitmap, static_cast<const uint8_t*>(row), left, p->box.y + y - p->yo,
                 p->box.x, Clamp(int64_t{p->box.x} + p->box.w));
}

}  // namespace

void FillBox(HDC hdc, int x, int y, int w, int h) {
    if (w < 1 || h < 1) return;
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return;
    const Rect rc = ScreenBox(dc, x, y, w, h);
    dc->rcOutput = rc;
    dc->curPixel = dc->attrs[DC_ATTR_BRUSH_COLOR];
    dc->curClipRect = nullptr;
    dc->step = 1;
    if (EnterDCDrawing(dc) == 0) {
        const SurfaceRect box{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
        FillDCBox(dc, &box);
        LeaveDCDrawing(dc);
    }
    UnlockDCOutput(dc);
}

namespace {

// A caller's buffer (bits and pitch given) is written with the box as it
// stands: its bitmap must be at least as large as the box, with rows long
// enough for it. A bitmap without bits or pitch gets a buffer of the box's
// size.
bool CallersBitmapHolds(const Surface* surface, const Bitmap& bitmap, const SurfaceRect& area) {
    if (!bitmap.bits || bitmap.pitch == 0) return true;
    if (area.w <= 0 || area.h <= 0) return true;  // nothing is written
    uint32_t rowPitch = 0;
    GetSurfaceBoxSize(surface, area.w, 1, &rowPitch);
    return static_cast<uint32_t>(area.w) <= bitmap.w && static_cast<uint32_t>(area.h) <= bitmap.h &&
           rowPitch != 0 && rowPitch <= bitmap.pitch;
}

}  // namespace

BOOL GetBitmapFromDC(HDC hdc, int x, int y, int w, int h, Bitmap* bitmap) {
    if (!bitmap) return FALSE;
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return FALSE;
    const bool window = dc->type == DC_TYPE_WINDOW;
    if (window) {
        if (!dc->clipInfo) return FALSE;
        pthread_mutex_lock(&dc->clipInfo->lock);
        RecalcDCClipRegion(dc, FALSE);  // a hidden window is read all the same
    }
    const Rect rc = ScreenBox(dc, x, y, w, h);
    dc->rcOutput = rc;
    const SurfaceRect area{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    if (!CallersBitmapHolds(dc->surface, *bitmap, area)) {
        if (window) pthread_mutex_unlock(&dc->clipInfo->lock);
        return FALSE;
    }
    EnterDCDrawingUnclipped(dc);
    const int result = GetBoxFromSurface(dc->surface, &area, bitmap);
    LeaveDCDrawing(dc);
    if (window) pthread_mutex_unlock(&dc->clipInfo->lock);
    return result == 0 ? TRUE : FALSE;
}

BOOL FillBoxWithBitmap(HDC hdc, int x, int y, int w, int h, const Bitmap* bitmap) {
    BitmapBoxContext ctx;
    DeviceContext* dc = BeginBitmapBox(hdc, x, y, w, h, bitmap, &ctx);
    if (!dc) return FALSE;
    if (bitmap->type & BITMAP_RLE)
        DrawRuns(dc, &ctx);
    else if (!ctx.rowBuffer)
        PutDCBox(dc, &ctx.area, bitmap);
    else
        BitmapDDAScaler(&ctx, bitmap, ctx.area.w, ctx.area.h, BoxRowBufferOf, ScaledRowOutput);
    EndBitmapBox(dc, bitmap, &ctx);
    return TRUE;
}

BOOL FillBoxWithBitmapPart(HDC hdc, int x, int y, int w, int h, int bw, int bh,
                           const Bitmap* bitmap, int xo, int yo) {
    if (!bitmap || bitmap->w == 0 || bitmap->h == 0 || !bitmap->bits ||
        (bitmap->type & BITMAP_RLE) || bitmap->w > INT32_MAX || bitmap->h > INT32_MAX)
        return FALSE;
    // A hidden window takes the part without drawing it; a dead handle is
    // refused.
    if (!HDCToDC(hdc)) return FALSE;
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return TRUE;
    const int bpp = dc->surface->format->bytesPerPixel;
    const Rect rc = ScreenBox(dc, x, y, w, h);
    dc->rcOutput = rc;
    const SurfaceRect box{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    if (bw < 1) bw = static_cast<int>(bitmap->w);
    if (bh < 1) bh = static_cast<int>(bitmap->h);
    const bool fits = xo >= 0 && yo >= 0 && int64_t{bw} >= int64_t{xo} + box.w &&
                      int64_t{bh} >= int64_t{yo} + box.h;
    const bool scaled = bw != static_cast<int>(bitmap->w) || bh != static_cast<int>(bitmap->h);
    BoxRowBuffer store;
    uint8_t* row = scaled && fits ? store.Get(static_cast<size_t>(bpp) * bw) : nullptr;
    // A bitmap in another pixel size would be read past its rows.
    if (!fits || bitmap->bytesPerPixel != bpp || (scaled && !row)) {
        UnlockDCOutput(dc);
        return FALSE;
    }
    dc->step = 1;
    dc->curClipRect = nullptr;
    dc->curPixel = dc->attrs[DC_ATTR_BRUSH_COLOR];
    dc->skipPixel = bitmap->colorKey;
    const uint32_t savedBkMode = dc->attrs[DC_ATTR_BK_MODE];
    if (bitmap->type & BITMAP_COLOR_KEY) dc->attrs[DC_ATTR_BK_MODE] = BM_TRANSPARENT;
    if (EnterDCDrawing(dc) == 0) {
        if (!scaled) {
            Bitmap part = *bitmap;
            part.bits += static_cast<size_t>(bpp) * xo + static_cast<size_t>(bitmap->pitch) * yo;
            part.w -= static_cast<uint32_t>(xo);
            part.h -= static_cast<uint32_t>(yo);
            PutDCBox(dc, &box, &part);
        } else {
            PartRows rows{dc, bitmap, box, xo, yo, row};
            BitmapDDAScaler(&rows, bitmap, bw, bh, PartRowBuffer, PartRowOutput);
        }
        LeaveDCDrawing(dc);
    }
    dc->attrs[DC_ATTR_BK_MODE] = savedBkMode;
    UnlockDCOutput(dc);
    return TRUE;
}
