// The box loops of the drawing layer and the bitmap box drawing: a box
// filled with the DC's current pixel or put from a bitmap, clip rectangle by
// clip rectangle; and a bitmap drawn row by row between BeginBitmapBox and
// EndBitmapBox (the image painters draw each row as it is decoded). The text
// output uses the two loops for its glyph boxes.
//
// The loops run inside the drawing bracket: the caller holds the window's
// clip-info mutex, g_gdiLock and, over the screen, the cursor's lock, and has
// set the DC's output rect. A bitmap box drawing holds all of them from
// BeginBitmapBox to EndBitmapBox.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gdi.h"
#include "graphics.h"

// One row of pixels for the length of a drawing call: up to a screen row
// lives in the object (on the caller's stack), a longer one comes from the
// heap, once per call.
class BoxRowBuffer {
public:
    BoxRowBuffer() = default;
    BoxRowBuffer(const BoxRowBuffer&) = delete;
    BoxRowBuffer& operator=(const BoxRowBuffer&) = delete;
    // NULL when a longer row cannot be had.
    uint8_t* Get(size_t bytes) {
        if (bytes <= kLocalBytes) return local_;
        heap_.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
        return heap_.get();
    }
    void Release() { heap_.reset(); }

private:
    static constexpr size_t kLocalBytes = 4096;
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    alignas(8) uint8_t local_[kLocalBytes];
    std::unique_ptr<uint8_t, Free> heap_;
};

// What BeginBitmapBox sets up for the rows that follow; its caller keeps it
// until EndBitmapBox.
struct BitmapBoxContext {
    DeviceContext* dc = nullptr;
    Rect box{};                    // screen coordinates
    SurfaceRect area{};            // the same box as x, y, w, h
    const Bitmap* bitmap = nullptr;
    uint8_t* rowBuffer = nullptr;  // one scaled row; NULL when drawn at its own size
    uint8_t* runBuffer = nullptr;  // BITMAP_RLE bitmaps: one run expanded
    uint32_t savedBkMode = 0;
    BoxRowBuffer rowStore;
    BoxRowBuffer runStore;
};

// The surface the loops write through: the DC's own, or, while the DC draws
// into the second output's frame, a view of it over that frame. Made inside
// the bracket, after the frame was latched. The loops narrow its clip
// rectangle to one clip rectangle at a time; the surface gets its own clip
// rectangle back when the object goes.
class FrameSurface {
public:
    explicit FrameSurface(DeviceContext* dc);
    ~FrameSurface() { target_->clipRect = savedClip_; }
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;
    Surface* get() { return target_; }
    // Clips the surface to one rectangle of the region.
    void ClipTo(const Rect& eff) {
        const SurfaceRect clip{eff.left, eff.top, eff.right - eff.left, eff.bottom - eff.top};
        SetSurfaceClipRect(target_, &clip);
    }

private:
    Surface view_{};
    Surface* target_;
    SurfaceRect savedClip_;
};

// Fills box ∩ output rect ∩ clip region with the DC's current pixel. Raster
// operations other than copy fill output rect ∩ region through the
// draw-line handler. Nothing for the other output's playback bar (copy).
void FillDCBox(DeviceContext* dc, const SurfaceRect* box);
// Puts the bitmap at box (its bits hold the box's pixels from its top-left;
// the box never reaches past the bitmap) through the clip region: copies
// honour its colour key and alpha; other raster operations go through the
// put-line handler, which leaves out the skip pixel in transparent mode. A
// bitmap whose pixel size is not the DC's draws nothing.
void PutDCBox(DeviceContext* dc, const SurfaceRect* box, const Bitmap* bitmap);

// Enters the bracket for the bitmap at (x, y) scaled to w x h (below 1: its
// own size; BITMAP_RLE bitmaps always at their own size), with the brush
// colour current, the colour key as skip pixel and, for keyed bitmaps, the
// background mode transparent. The DC, or NULL (nothing held, background mode
// as it was) when the bitmap is empty or not in the DC's pixel size, the DC
// cannot be drawn on, the box lies outside the clip region, or memory runs
// out.
DeviceContext* BeginBitmapBox(HDC hdc, int x, int y, int w, int h, const Bitmap* bitmap,
                              BitmapBoxContext* ctx);
// Puts a one-row bitmap as row y of the box.
void PutBitmapBoxRow(DeviceContext* dc, const Bitmap* row, BitmapBoxContext* ctx, int y);
// Where row y of the box may be written straight into the frame, for a
// caller that makes the box's rows one by one (a picture decoded line by
// line): the frame's bytes under the row when the DC copies, the row bitmap
// is copied as it is (no colour key, no alpha) at the box's own width,
// nothing is held back for the other output, and the whole row lies inside
// one rectangle of the clip region and of the frame. The caller then writes
// the row's pixels there in the DC's format, as PutBitmapBoxRow would have
// put them, and saves their copy. NULL otherwise: the row goes through
// PutBitmapBoxRow.
uint8_t* BitmapBoxRowInFrame(DeviceContext* dc, const Bitmap* row, const BitmapBoxContext* ctx, int y);
// Gives the background mode back and leaves the bracket.
void EndBitmapBox(DeviceContext* dc, const Bitmap* bitmap, BitmapBoxContext* ctx);
