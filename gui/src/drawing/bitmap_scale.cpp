// The two DDA scalers of bitmaps and ScaleBitmap. A scaler walks the
// destination rows with a 16.16 source position and hands each finished row
// to its caller; a row that shows the same source row as the one before is
// handed over again without being scaled twice. No state, no locks: callers
// hold what they draw into.
#include <cstdint>
#include <cstring>

#include "gdi.h"

namespace {

// One row: pixel i of dst takes pixel (i * xf) >> 16 of src.
using RowScaler = void (*)(uint8_t* dst, const uint8_t* src, int w, int64_t xf);

template <int Bpp>
void ScaleRow(uint8_t* dst, const uint8_t* src, int w, int64_t xf) {
    if (xf == int64_t{1} << 16) {
        std::memcpy(dst, src, static_cast<size_t>(w) * Bpp);
        return;
    }
    int64_t xp = 0;
    for (int i = 0; i < w; ++i, xp += xf, dst += Bpp)
        std::memcpy(dst, src + (xp >> 16) * Bpp, Bpp);
}

RowScaler ScalerFor(int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return ScaleRow<1>;
    case 2: return ScaleRow<2>;
    case 3: return ScaleRow<3>;
    case 4: return ScaleRow<4>;
    default: return nullptr;
    }
}

// Factors in 16.16, from 64-bit products: a tall source times 65536 would
// wrap in 32 bits.
int64_t Factor(uint32_t from, int to) { return (int64_t{from} << 16) / to; }

bool Scalable(const Bitmap* src) {
    return src && src->bits && src->w > 0 && src->h > 0 && ScalerFor(src->bytesPerPixel);
}

// Walks the destination rows in the order of `rowAt` (destination row of the
// k-th step) and `sourceAt` (source row for a 16.16 position), scaling a row
// only when the source row changes.
template <typename RowAt, typename SourceAt>
void WalkRows(void* context, const Bitmap* src, int w, int h, ScalerRowBufferProc rowBuffer,
              ScalerRowDoneProc rowDone, RowAt rowAt, SourceAt sourceAt) {
    const RowScaler scale = ScalerFor(src->bytesPerPixel);
    const int64_t xf = Factor(src->w, w);
    const int64_t yf = Factor(src->h, h);
    int64_t pos = 0;
    int k = 0;
    while (k < h) {
        auto* buffer = static_cast<uint8_t*>(rowBuffer(context, rowAt(k)));
        if (!buffer) return;
        scale(buffer, src->bits + static_cast<size_t>(sourceAt(pos)) * src->pitch, w, xf);
        rowDone(context, buffer, rowAt(k++));
        while (k < h) {
            const int64_t next = pos + yf;
            const bool newRow = (next >> 16) != (pos >> 16);
            pos = next;
            if (newRow) break;
            rowDone(context, buffer, rowAt(k++));
        }
    }
}

struct ScaleInto {
    Bitmap* dst;
    int lastRow;
};

void* DestinationRow(void* context, int y) {
    auto* s = static_cast<ScaleInto*>(context);
    s->lastRow = y;
    return s->dst->bits + static_cast<size_t>(y) * s->dst->pitch;
}

// A row scaled straight into its place needs no copy; a repeated one is
// copied from there.
void CopyRepeatedRow(void* context, const void* row, int y) {
    auto* s = static_cast<ScaleInto*>(context);
    if (y == s->lastRow) return;
    std::memcpy(s->dst->bits + static_cast<size_t>(y) * s->dst->pitch, row, s->dst->pitch);
}

}  // namespace

BOOL BitmapDDAScaler(void* context, const Bitmap* src, int w, int h,
                     ScalerRowBufferProc rowBuffer, ScalerRowDoneProc rowDone) {
    if (w < 1 || h < 1) return FALSE;
    if (!Scalable(src)) return TRUE;
    WalkRows(
        context, src, w, h, rowBuffer, rowDone, [](int k) { return k; },
        [](int64_t pos) { return pos >> 16; });
    return TRUE;
}

BOOL BitmapDDAScaler2(void* context, const Bitmap* src, int w, int h,
                      ScalerRowBufferProc rowBuffer, ScalerRowDoneProc rowDone) {
    if (w < 1 || h < 1 || !Scalable(src)) return TRUE;
    const int64_t lastSource = int64_t{src->h} - 1;
    WalkRows(
        context, src, w, h, rowBuffer, rowDone, [h](int k) { return h - 1 - k; },
        [lastSource](int64_t pos) { return lastSource - (pos >> 16); });
    return TRUE;
}

BOOL ScaleBitmap(Bitmap* dst, const Bitmap* src) {
    if (!dst || !src) return FALSE;
    if (dst->w == 0 || dst->h == 0) return TRUE;
    if (dst->bytesPerPixel != src->bytesPerPixel || !dst->bits) return FALSE;
    if (dst->w > INT32_MAX || dst->h > INT32_MAX) return FALSE;
    ScaleInto into{dst, -1};
    BitmapDDAScaler(&into, src, static_cast<int>(dst->w), static_cast<int>(dst->h),
                    DestinationRow, CopyRepeatedRow);
    return TRUE;
}
