// The box loops (fill and put, clip rectangle by clip rectangle) and the
// bitmap box drawing that FillBoxWithBitmap and the image painters build on.
// Copies go through the graphics layer's surface fill and box put, which
// clip to the surface's clip rectangle; other raster operations go through
// the DC's handlers.
//
// Locks: the caller's drawing bracket (see dc_box.h); BeginBitmapBox takes
// it and EndBitmapBox releases it.
#include "dc_box.h"

#include <algorithm>
#include <climits>

#include "dc_span.h"
#include "graphics/pixel_access.h"
#include "second_output.h"

namespace {

// Sums are formed in 64 bits and saturate here: x = 2147483000 with w = 1000 ends at INT_MAX
// instead of wrapping to a negative edge.
int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

Rect ToRect(const SurfaceRect& r) {
    return {r.x, r.y, Clamp(int64_t{r.x} + r.w), Clamp(int64_t{r.y} + r.h)};
}

// Rows of the effective region that can meet the output rect.
template <typename Body>
void ForEachClipRect(DeviceContext* dc, Body body) {
    // Relies on the region being ordered by top edge: the first rectangle starting at or below the
    // output's bottom ends the walk, since none after it can meet the output.
    for (const ClipRect* r = dc->effClip.head; r && r->rc.top < dc->rcOutput.bottom; r = r->next) {
        Rect eff;
        if (IntersectRect(&eff, &dc->rcOutput, &r->rc)) body(eff);
    }
}

// Rows of a rectangle through a handler, moving down the frame between rows
// (never past the last one).
template <typename Row>
void ForEachRow(DeviceContext* dc, const Rect& eff, Row row) {
    // For eff.top = 10 and eff.bottom = 13, rows 10, 11 and 12 are drawn with two steps between
    // them.
    dc->moveTo(dc, eff.left, eff.top);
    for (int y = eff.top; y < eff.bottom; ++y) {
        row(y);
        if (y + 1 < eff.bottom) StepDCRows(dc, 1);
    }
}

}  // namespace

// Starts with the DC's own surface and its clip rectangle, and switches both to the view only when
// the latched frame is a different buffer.
FrameSurface::FrameSurface(DeviceContext* dc)
    : target_(dc->surface), savedClip_(dc->surface->clipRect) {
    const Surface* s = dc->surface;
    if (!dc->frame || dc->frame == s->pixels) return;
    view_ = *s;
    // The view's pixels are the plain bytes of dc->frame, so flags describing how the original
    // surface stores its pixels must not carry over.
    view_.flags &= ~(SURFACE_HARDWARE | SURFACE_HW_ACCELERATED | SURFACE_RLE_ACTIVE);
    view_.pixels = dc->frame;
    view_.secondFrame = nullptr;
    view_.pixelOffset = 0;
    view_.pitch = static_cast<uint32_t>(dc->frameRowBytes);
    // The right and bottom edges serve as width and height, so screen coordinates index the frame
    // without an offset.
    view_.w = dc->frameRect.right;
    view_.h = dc->frameRect.bottom;
    view_.clipRect = {0, 0, view_.w, view_.h};
    // The destructor writes this back to the view; the DC's own surface keeps its clip rectangle
    // untouched in this case.
    savedClip_ = view_.clipRect;
    target_ = &view_;
}

void FillDCBox(DeviceContext* dc, const SurfaceRect* box) {
    if (dc->rop != RASTER_COPY) {
        dc->step = 1;
        ForEachClipRect(dc, [dc](const Rect& eff) {
            ForEachRow(dc, eff, [&](int) { dc->drawHLine(dc, eff.right - eff.left); });
        });
        return;
    }
    const bool heldBack = IsOnOtherDisplayBar(BoxBarTestWindow(dc));
    FrameSurface target(dc);
    ForEachClipRect(dc, [&](const Rect& eff) {
        // The whole box is passed every time and the clip does the cutting: a box spanning 0 to
        // 100 over rectangles 0 to 40 and 60 to 100 is filled twice, each time only inside one of
        // them.
        target.ClipTo(eff);
        if (!heldBack) FillSurfaceRect(target.get(), box, dc->curPixel);
    });
}

void PutDCBox(DeviceContext* dc, const SurfaceRect* box, const Bitmap* bitmap) {
    if (!bitmap || !bitmap->bits || bitmap->bytesPerPixel != dc->surface->format->bytesPerPixel)
        return;
    SurfaceRect at = *box;
    // Compared in 64 bits because the bitmap's size is unsigned; a negative box size stays
    // negative and is caught just below.
    at.w = static_cast<int32_t>(std::min<int64_t>(at.w, bitmap->w));
    at.h = static_cast<int32_t>(std::min<int64_t>(at.h, bitmap->h));
    if (at.w <= 0 || at.h <= 0) return;

    if (dc->rop != RASTER_COPY) {
        dc->step = 1;
        const Rect area = ToRect(at);
        const int bpp = bitmap->bytesPerPixel;
        ForEachClipRect(dc, [&](Rect eff) {
            // The output rect may be larger than the box; without this cut the offsets below could
            // point before or past the bitmap's pixels.
            if (!IntersectRect(&eff, &eff, &area)) return;
            // With the box at (10, 20) and eff starting at (14, 23), reading starts three pitches
            // down and four pixels in, 16 bytes at 4 bytes per pixel.
            const uint8_t* src = bitmap->bits + static_cast<size_t>(eff.top - at.y) * bitmap->pitch +
                                 static_cast<size_t>(eff.left - at.x) * bpp;
            ForEachRow(dc, eff, [&](int) {
                dc->putHLine(dc, src, eff.right - eff.left);
                src += bitmap->pitch;
            });
        });
        return;
    }
    const bool heldBack = IsOnOtherDisplayBar(BoxBarTestWindow(dc));
    FrameSurface target(dc);
    ForEachClipRect(dc, [&](const Rect& eff) {
        target.ClipTo(eff);
        if (heldBack)
            PutBoxToOtherDisplay(target.get(), &at, bitmap, OtherDisplayId());
        else
            PutBoxToSurface(target.get(), &at, bitmap);
    });
}

DeviceContext* BeginBitmapBox(HDC hdc, int x, int y, int w, int h, const Bitmap* bitmap,
                              BitmapBoxContext* ctx) {
    if (!bitmap || bitmap->w == 0 || bitmap->h == 0 || !bitmap->bits) return nullptr;
    if (bitmap->w > INT32_MAX || bitmap->h > INT32_MAX) return nullptr;
    // From here a window DC's clip-info mutex is held: each failure below must release it, while
    // success leaves that to EndBitmapBox.
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return nullptr;
    const int bpp = dc->surface->format->bytesPerPixel;
    // The rows and the put loops are laid out in the DC's pixel size.
    if (bitmap->bytesPerPixel != bpp) {
        UnlockDCOutput(dc);
        return nullptr;
    }
    ctx->rowBuffer = nullptr;
    ctx->runBuffer = nullptr;
    const int bw = static_cast<int>(bitmap->w), bh = static_cast<int>(bitmap->h);
    if (bitmap->type & BITMAP_RLE) {
        ctx->runBuffer = ctx->runStore.Get(static_cast<size_t>(bw) * bpp);
        w = bw;
        h = bh;
    } else {
        if (w < 1) w = bw;
        if (h < 1) h = bh;
    }
    // Both corners are mapped and the size is taken again from the result, so the mapping itself
    // can cause scaling: a 50 pixel bitmap whose box maps to 100 pixels gets a row buffer.
    // Normalizing handles axes that come out reversed.
    int x1 = Clamp(int64_t{x} + w), y1 = Clamp(int64_t{y} + h);
    LogicalToScreen(dc, &x, &y);
    LogicalToScreen(dc, &x1, &y1);
    Rect rc = {x, y, x1, y1};
    NormalizeRect(&rc);
    dc->rcOutput = rc;
    w = rc.right - rc.left;
    h = rc.bottom - rc.top;
    ctx->dc = dc;
    ctx->box = rc;
    ctx->bitmap = bitmap;
    const bool scaled = !(bitmap->type & BITMAP_RLE) && (w != bw || h != bh);
    if (scaled) ctx->rowBuffer = ctx->rowStore.Get(static_cast<size_t>(bpp) * w);
    const bool buffersOk =
        (!scaled || ctx->rowBuffer) && (!(bitmap->type & BITMAP_RLE) || ctx->runBuffer);

    dc->step = 1;
    dc->curClipRect = nullptr;
    dc->curPixel = dc->attrs[DC_ATTR_BRUSH_COLOR];
    dc->skipPixel = bitmap->colorKey;
    ctx->savedBkMode = dc->attrs[DC_ATTR_BK_MODE];
    if (bitmap->type & BITMAP_COLOR_KEY) dc->attrs[DC_ATTR_BK_MODE] = BM_TRANSPARENT;
    // Buffers are checked first, so a failed allocation never enters the bracket and both failures
    // share the exit below.
    if (buffersOk && EnterDCDrawing(dc) == 0) {
        // Keeps the unclipped box, although entering the bracket has cut rcOutput: with a top of
        // -5, row 5 still lands on screen row 0.
        ctx->area = {rc.left, rc.top, w, h};
        return dc;
    }
    dc->attrs[DC_ATTR_BK_MODE] = ctx->savedBkMode;
    UnlockDCOutput(dc);
    ctx->rowStore.Release();
    ctx->runStore.Release();
    return nullptr;
}

// The row becomes a box one pixel high, so PutDCBox does the clipping and a row outside the output
// draws nothing.
void PutBitmapBoxRow(DeviceContext* dc, const Bitmap* row, BitmapBoxContext* ctx, int y) {
    const SurfaceRect at{ctx->area.x, Clamp(int64_t{ctx->area.y} + y), ctx->area.w, 1};
    PutDCBox(dc, &at, row);
}

uint8_t* BitmapBoxRowInFrame(DeviceContext* dc, const Bitmap* row, const BitmapBoxContext* ctx, int y) {
    constexpr uint32_t kBlended = BITMAP_COLOR_KEY | BITMAP_ALPHA_VALUE | BITMAP_ALPHA_PIXELS;
    // A row or run buffer means the rows are scaled or expanded first, so they cannot be made in
    // place.
    if (dc->rop != RASTER_COPY || (row->type & kBlended) || ctx->rowBuffer || ctx->runBuffer) return nullptr;
    if (row->bytesPerPixel != dc->surface->format->bytesPerPixel || int64_t{row->w} != ctx->area.w ||
        gal::IsPackedDepth(dc->surface->format->bitsPerPixel))
        return nullptr;
    const int64_t top = int64_t{ctx->area.y} + y;
    const int64_t left = ctx->area.x, right = left + ctx->area.w;
    const Rect& out = dc->rcOutput;
    if (top < out.top || top >= out.bottom || left < out.left || right > out.right) return nullptr;
    bool inside = false;
    // One rectangle must hold the entire row: a row from 0 to 100 covered by 0 to 50 and 50 to 100
    // is still refused.
    for (const ClipRect* r = dc->effClip.head; r && !inside; r = r->next)
        inside = r->rc.left <= left && right <= r->rc.right && r->rc.top <= top && top < r->rc.bottom;
    if (!inside || IsOnOtherDisplayBar(BoxBarTestWindow(dc))) return nullptr;
    FrameSurface target(dc);
    Surface* s = target.get();
    if (left < 0 || top < 0 || right > s->w || top >= s->h) return nullptr;
    if (LockSurface(s) != 0 || !s->pixels) return nullptr;
    // The address stays usable after target goes, because the view only borrows the frame's
    // memory.
    return s->pixels + static_cast<size_t>(top) * s->pitch + static_cast<size_t>(left) * s->format->bytesPerPixel;
}

void EndBitmapBox(DeviceContext* dc, const Bitmap*, BitmapBoxContext* ctx) {
    dc->attrs[DC_ATTR_BK_MODE] = ctx->savedBkMode;
    // Locks go in the reverse of the order taken: the drawing locks first, the window's clip-info
    // mutex last.
    LeaveDCDrawing(dc);
    ctx->rowStore.Release();
    ctx->runStore.Release();
    UnlockDCOutput(dc);
}
