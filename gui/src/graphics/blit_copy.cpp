// Row copies for blits whose formats are identical: rows move as blocks,
// pixels are never looked at. The overlap form serves a surface blitted onto
// itself and walks the rows in the order that keeps unread rows intact. No
// state, no locks.
#include <cstring>

#include "graphics.h"

void CopyRowsBlit(BlitInfo* info) {
    const int h = info->dstHeight;
    if (info->dstWidth < 1 || h < 1) return;
    const size_t n = static_cast<size_t>(info->dstWidth) * info->dstFormat->bytesPerPixel;
    const uint8_t* src = info->srcPixels;
    uint8_t* dst = info->dstPixels;
    // Rows that follow each other without gaps copy as one block.
    if (info->srcSkip == 0 && info->dstSkip == 0) {
        std::memcpy(dst, src, n * static_cast<size_t>(h));
        return;
    }
    const ptrdiff_t srcPitch = static_cast<ptrdiff_t>(n) + info->srcSkip;
    const ptrdiff_t dstPitch = static_cast<ptrdiff_t>(n) + info->dstSkip;
    for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) std::memcpy(dst, src, n);
}

void CopyRowsOverlapBlit(BlitInfo* info) {
    const int h = info->dstHeight;
    if (info->dstWidth < 1 || h < 1) return;
    const size_t n = static_cast<size_t>(info->dstWidth) * info->dstFormat->bytesPerPixel;
    const ptrdiff_t srcPitch = static_cast<ptrdiff_t>(n) + info->srcSkip;
    const ptrdiff_t dstPitch = static_cast<ptrdiff_t>(n) + info->dstSkip;
    const uint8_t* src = info->srcPixels;
    uint8_t* dst = info->dstPixels;
    if (dst < src) {
        for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) std::memmove(dst, src, n);
        return;
    }
    src += (h - 1) * srcPitch;
    dst += (h - 1) * dstPitch;
    for (int y = 0; y < h; ++y, src -= srcPitch, dst -= dstPitch) std::memmove(dst, src, n);
}
