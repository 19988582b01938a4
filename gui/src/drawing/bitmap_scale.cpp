// The two DDA scalers of bitmaps, ScaleBitmap and the averaging
// ScaleBitmapEx. A scaler walks the destination rows with a 16.16 source
// position and hands each finished row to its caller; a row that shows the
// same source row as the one before is handed over again without being
// scaled twice. No state, no locks: callers hold what they draw into.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bitmap_pixel.h"
#include "gdi.h"
#include "graphics.h"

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

// ---- Averaging ----------------------------------------------------------------
//
// Source pixel x covers [x * to, (x + 1) * to) and destination pixel i covers
// [i * from, (i + 1) * from) on one axis measured in the same units; a
// destination pixel takes every source pixel it overlaps, weighted by the
// overlap, and the weights of one destination pixel add up to `from`.

struct Tap {
    uint32_t at;      // source pixel
    uint32_t weight;  // overlap with the destination pixel
};

// The taps of every destination pixel of an axis, in order, with the index
// of each pixel's first tap (first[i] .. first[i + 1]).
struct AxisTaps {
    std::vector<Tap> taps;
    std::vector<uint32_t> first;
};

AxisTaps TapsOf(uint32_t from, uint32_t to) {
    AxisTaps axis;
    axis.first.reserve(to + 1);
    for (uint32_t i = 0; i < to; ++i) {
        axis.first.push_back(static_cast<uint32_t>(axis.taps.size()));
        const uint64_t lo = uint64_t{i} * from, hi = lo + from;
        for (uint64_t x = lo / to; x < from && x * to < hi; ++x) {
            const uint64_t overlap = std::min(hi, (x + 1) * to) - std::max(lo, x * to);
            axis.taps.push_back({static_cast<uint32_t>(x), static_cast<uint32_t>(overlap)});
        }
    }
    axis.first.push_back(static_cast<uint32_t>(axis.taps.size()));
    return axis;
}

// The channels of a true-colour format, each a mask and its shift.
struct Channels {
    std::array<uint32_t, 4> mask;
    std::array<uint8_t, 4> shift;
};

Channels ChannelsOf(const PixelFormat& f) {
    return {{f.rMask, f.gMask, f.bMask, f.aMask}, {f.rShift, f.gShift, f.bShift, f.aShift}};
}

using Sums = std::vector<std::array<uint64_t, 4>>;

// One source row summed into the destination's columns, weighted.
void SumRow(const Bitmap* src, uint32_t y, const AxisTaps& columns, const Channels& c, Sums* out) {
    const uint8_t* row = src->bits + static_cast<size_t>(y) * src->pitch;
    for (size_t i = 0; i + 1 < columns.first.size(); ++i) {
        std::array<uint64_t, 4> sum{};
        for (uint32_t t = columns.first[i]; t < columns.first[i + 1]; ++t) {
            const Tap& tap = columns.taps[t];
            const uint32_t p = ReadPixelBytes(row + static_cast<size_t>(tap.at) * src->bytesPerPixel, src->bytesPerPixel);
            for (int k = 0; k < 4; ++k) sum[k] += uint64_t{(p & c.mask[k]) >> c.shift[k]} * tap.weight;
        }
        (*out)[i] = sum;
    }
}

void AverageInto(Bitmap* dst, const Bitmap* src, const Channels& c) {
    const AxisTaps columns = TapsOf(src->w, dst->w);
    const AxisTaps rows = TapsOf(src->h, dst->h);
    const uint64_t area = uint64_t{src->w} * src->h;
    Sums line(dst->w), acc(dst->w);
    for (uint32_t j = 0; j < dst->h; ++j) {
        std::fill(acc.begin(), acc.end(), std::array<uint64_t, 4>{});
        for (uint32_t t = rows.first[j]; t < rows.first[j + 1]; ++t) {
            SumRow(src, rows.taps[t].at, columns, c, &line);
            for (uint32_t i = 0; i < dst->w; ++i)
                for (int k = 0; k < 4; ++k) acc[i][k] += line[i][k] * rows.taps[t].weight;
        }
        uint8_t* out = dst->bits + static_cast<size_t>(j) * dst->pitch;
        for (uint32_t i = 0; i < dst->w; ++i) {
            uint32_t p = 0;
            for (int k = 0; k < 4; ++k)
                p |= static_cast<uint32_t>(((acc[i][k] + area / 2) / area) << c.shift[k]) & c.mask[k];
            out = WritePixelBytes(out, dst->bytesPerPixel, p);
        }
    }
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

BOOL ScaleBitmapEx(HDC hdc, Bitmap* dst, const Bitmap* src) {
    const DeviceContext* dc = HDCToDC(hdc);
    const PixelFormat* f = dc && dc->surface ? dc->surface->format : nullptr;
    const bool shrinks = dst && src && (dst->w < src->w || dst->h < src->h);
    const bool averages = f && !f->palette && f->bytesPerPixel >= 2 && !(src && (src->type & BITMAP_COLOR_KEY));
    if (!shrinks || !averages || dst->w == 0 || dst->h == 0 || !Scalable(src)) return ScaleBitmap(dst, src);
    if (dst->bytesPerPixel != src->bytesPerPixel || src->bytesPerPixel != f->bytesPerPixel || !dst->bits) return FALSE;
    AverageInto(dst, src, ChannelsOf(*f));
    return TRUE;
}
