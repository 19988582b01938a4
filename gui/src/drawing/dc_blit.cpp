// Blits between device contexts: BitBlt copies a rectangle through the
// graphics layer's blit, clip rectangle by clip rectangle of the
// destination; StretchBlt resizes it row by row through the destination's
// put-line handler.
//
// Only the destination runs in the drawing bracket (its window's clip-info
// mutex, g_gdiLock, the cursor's lock over the screen); the source DC is read
// without its window's lock. When the source is the screen and the
// destination is not, the cursor is kept off the source area as well.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "cursor_hook.h"
#include "dc_box.h"
#include "dc_internal.h"
#include "dc_span.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"
#include "scratch.h"

namespace {

int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

Rect RectAt(int x, int y, int w, int h) {
    return {x, y, Clamp(int64_t{x} + w), Clamp(int64_t{y} + h)};
}

int DeviceWidth(const DeviceContext* dc) { return dc->devRect.right - dc->devRect.left; }
int DeviceHeight(const DeviceContext* dc) { return dc->devRect.bottom - dc->devRect.top; }

// What both blits share: the output rects of the two DCs and the cursor kept
// off a screen source while the destination (on another surface) is drawn.
class BlitBracket {
public:
    BlitBracket(DeviceContext* src, DeviceContext* dst, const Rect& s, const Rect& d)
        : src_(src), dst_(dst) {
        same_ = src->surface == dst->surface;
        if (same_)
            GetBoundRect(&dst->rcOutput, &s, &d);
        else
            dst->rcOutput = d;
        guardSource_ = !same_ && src->surface == g_screenSurface;
        if (guardSource_) src->rcOutput = s;
    }
    bool Enter() {
        if (EnterDCDrawing(dst_) != 0) return false;
        entered_ = true;
        if (guardSource_) SetCursorForOutput(CURSOR_OUTPUT_BEGIN, src_);
        return true;
    }
    ~BlitBracket() {
        if (!entered_) return;
        if (guardSource_) SetCursorForOutput(CURSOR_OUTPUT_END, src_);
        LeaveDCDrawing(dst_);
    }
    BlitBracket(const BlitBracket&) = delete;
    BlitBracket& operator=(const BlitBracket&) = delete;
    bool SameSurface() const { return same_; }

private:
    DeviceContext* src_;
    DeviceContext* dst_;
    bool same_ = false;
    bool guardSource_ = false;
    bool entered_ = false;
};

void BlitThrough(Surface* from, Surface* to, const Rect& output, const ClipRect* r, SurfaceRect fromRect,
                 SurfaceRect toRect) {
    Rect eff;
    if (!IntersectRect(&eff, &output, &r->rc)) return;
    const SurfaceRect clip{eff.left, eff.top, eff.right - eff.left, eff.bottom - eff.top};
    SetSurfaceClipRect(to, &clip);
    GAL_UpperBlit(from, &fromRect, to, &toRect);
}

// What a blit reads from a DC: the surface's own pixels, or, while the
// second output is current, the second output's frame over it (as the
// destination's frame is latched), so that a copy on that output reads
// what that output shows.
class SourceFrame {
public:
    explicit SourceFrame(DeviceContext* src) : surface_(src->surface) {
        if (!DrawsOnSecondFrame(src->surface)) return;
        view_ = SecondFrameView(src->surface);
        surface_ = &view_;
    }
    SourceFrame(const SourceFrame&) = delete;
    SourceFrame& operator=(const SourceFrame&) = delete;
    Surface* get() { return surface_; }

private:
    Surface view_{};
    Surface* surface_;
};

// ---- StretchBlt ---------------------------------------------------------------

struct StretchRows {
    DeviceContext* dst;
    int dx, dy, dw;
    uint8_t* row;
    bool bottomUp;
};

void* StretchRowBuffer(void* context, int) { return static_cast<StretchRows*>(context)->row; }

void StretchRowOutput(void* context, const void* row, int y) {
    auto* s = static_cast<StretchRows*>(context);
    DeviceContext* dc = s->dst;
    // The band search walks forwards from its last find; bottom-up rows
    // start it afresh.
    if (s->bottomUp) dc->curClipRect = nullptr;
    const int rowY = s->dy + y;
    const ClipRect* band = FindDCBand(dc, rowY);
    if (!band) return;
    const Rect line = {s->dx, rowY, Clamp(int64_t{s->dx} + s->dw), rowY + 1};
    const int bpp = dc->surface->format->bytesPerPixel;
    const auto* pixels = static_cast<const uint8_t*>(row);
    for (const ClipRect* r = band; r && r->rc.top == band->rc.top; r = r->next) {
        Rect eff;
        if (!IntersectRect(&eff, &line, &r->rc) || !IntersectRect(&eff, &eff, &dc->rcOutput))
            continue;
        dc->moveTo(dc, eff.left, eff.top);
        dc->putHLine(dc, pixels + static_cast<ptrdiff_t>(bpp) * (eff.left - s->dx),
                     eff.right - eff.left);
    }
}

// The source area as a bitmap over the surface's pixels, kept inside the
// surface: a window reaching past the screen's edge has no pixels there.
bool SourceArea(Surface* surface, Rect s, Bitmap* area) {
    const Rect bounds = {0, 0, surface->w, surface->h};
    if (!IntersectRect(&s, &s, &bounds) || !surface->pixels) return false;
    const PixelFormat* f = surface->format;
    *area = Bitmap{};
    area->depth = f->bitsPerPixel;
    area->bytesPerPixel = f->bytesPerPixel;
    area->w = static_cast<uint32_t>(s.right - s.left);
    area->h = static_cast<uint32_t>(s.bottom - s.top);
    area->pitch = surface->pitch;
    area->bits = surface->pixels + static_cast<size_t>(s.top) * surface->pitch +
                 static_cast<size_t>(s.left) * f->bytesPerPixel;
    return true;
}

// Walks a banded clip region in the order a move within one surface needs,
// so that no rectangle reads what another one already wrote: bands bottom
// up for a move downwards, and within a band (whose rectangles share their
// rows) right to left for a move to the right.
template <typename Visit>
void ForEachInMoveOrder(const ClipRegion& rgn, bool bottomUp, bool rightToLeft, Visit visit) {
    auto band = [&](const ClipRect* first, const ClipRect* last) {
        if (rightToLeft) {
            for (const ClipRect* r = last;; r = r->prev) {
                visit(r);
                if (r == first) break;
            }
        } else {
            for (const ClipRect* r = first;; r = r->next) {
                visit(r);
                if (r == last) break;
            }
        }
    };
    if (bottomUp) {
        for (const ClipRect* last = rgn.tail; last;) {
            const ClipRect* first = last;
            while (first->prev && first->prev->rc.top == last->rc.top) first = first->prev;
            band(first, last);
            last = first->prev;
        }
    } else {
        for (const ClipRect* first = rgn.head; first;) {
            const ClipRect* last = first;
            while (last->next && last->next->rc.top == first->rc.top) last = last->next;
            band(first, last);
            first = last->next;
        }
    }
}

// Moves the area's rows into a packed buffer of its own and points the area
// at it.
void CopyArea(Bitmap* area, uint8_t* buffer) {
    const size_t rowBytes = static_cast<size_t>(area->w) * area->bytesPerPixel;
    for (uint32_t y = 0; y < area->h; ++y)
        std::memcpy(buffer + y * rowBytes, area->bits + static_cast<size_t>(y) * area->pitch,
                    rowBytes);
    area->bits = buffer;
    area->pitch = static_cast<uint32_t>(rowBytes);
}

}  // namespace

void BitBlt(HDC hsrc, int sx, int sy, int sw, int sh, HDC hdst, int dx, int dy, uint32_t) {
    DeviceContext* src = HDCToDC(hsrc);
    if (!src) return;
    DeviceContext* dst = PrepareDCOutput(hdst);
    if (!dst) return;
    if (sw < 1) sw = DeviceWidth(src);
    if (sh < 1) sh = DeviceHeight(src);
    DeviceToScreen(src, &sx, &sy);
    DeviceToScreen(dst, &dx, &dy);
    const Rect s = RectAt(sx, sy, sw, sh);
    const Rect d = RectAt(dx, dy, sw, sh);
    {
        BlitBracket bracket(src, dst, s, d);
        if (bracket.Enter()) {
            const SurfaceRect from{sx, sy, sw, sh}, to{dx, dy, sw, sh};
            // The destination's frame (the second output's while it is
            // current), narrowed rectangle by rectangle, as every drawing
            // path writes it; a move within one surface reads the same frame.
            FrameSurface target(dst);
            SourceFrame source(src);
            const bool same = bracket.SameSurface();
            Surface* reads = same ? target.get() : source.get();
            ForEachInMoveOrder(dst->effClip, same && sy < dy, same && sx < dx, [&](const ClipRect* r) {
                BlitThrough(reads, target.get(), dst->rcOutput, r, from, to);
            });
        }
    }
    UnlockDCOutput(dst);
}

void StretchBlt(HDC hsrc, int sx, int sy, int sw, int sh, HDC hdst, int dx, int dy, int dw,
                int dh, uint32_t) {
    DeviceContext* src = HDCToDC(hsrc);
    if (!src) return;
    DeviceContext* dst = PrepareDCOutput(hdst);
    if (!dst) return;
    const PixelFormat* sf = src->surface->format;
    const PixelFormat* df = dst->surface->format;
    const int srcW = DeviceWidth(src), srcH = DeviceHeight(src);
    const int dstW = DeviceWidth(dst), dstH = DeviceHeight(dst);
    sx = std::max(sx, 0);
    sy = std::max(sy, 0);
    dx = std::max(dx, 0);
    dy = std::max(dy, 0);
    // Sub-byte pixels share bytes: the row scaler moves whole bytes.
    if (sf->bitsPerPixel != df->bitsPerPixel || sf->bitsPerPixel < 8 || sx >= srcW ||
        sy >= srcH || dx >= dstW || dy >= dstH) {
        UnlockDCOutput(dst);
        return;
    }
    if (sw < 1 || sw > srcW - sx) sw = srcW - sx;
    if (sh < 1 || sh > srcH - sy) sh = srcH - sy;
    if (dw < 1 || dw > dstW - dx) dw = dstW - dx;
    if (dh < 1 || dh > dstH - dy) dh = dstH - dy;
    DeviceToScreen(src, &sx, &sy);
    DeviceToScreen(dst, &dx, &dy);
    const Rect s = RectAt(sx, sy, sw, sh);
    const Rect d = RectAt(dx, dy, dw, dh);

    ScratchArray<uint8_t, 4096> row(static_cast<size_t>(df->bytesPerPixel) * dw);
    if (row.ok()) {
        dst->step = 1;
        dst->curClipRect = nullptr;
        BlitBracket bracket(src, dst, s, d);
        Bitmap area;
        // Inside the bracket: the source's encoded pixels come back first.
        if (bracket.Enter() && LockSurface(src->surface) == 0 &&
            SourceArea(src->surface, s, &area)) {
            StretchRows rows{dst, dx, dy, dw, row.data(), false};
            if (bracket.SameSurface() && DoesIntersect(&s, &d)) {
                // Overlapping areas of one surface: a stretch writes rows
                // faster than it reads them, so no row order keeps every
                // source row intact; the scaler reads a copy of the area.
                ScratchArray<uint8_t, 1> copy(static_cast<size_t>(area.w) * area.bytesPerPixel *
                                              area.h);
                if (copy.ok()) {
                    CopyArea(&area, copy.data());
                    rows.bottomUp = true;
                    BitmapDDAScaler2(&rows, &area, dw, dh, StretchRowBuffer, StretchRowOutput);
                }
            } else {
                BitmapDDAScaler(&rows, &area, dw, dh, StretchRowBuffer, StretchRowOutput);
            }
        }
    }
    UnlockDCOutput(dst);
}
