// Row copies for blits whose formats are identical: rows move as blocks,
// pixels are never looked at. The overlap form serves a surface blitted onto
// itself and walks the rows in the order that keeps unread rows intact. No
// state, no locks.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics.h"

namespace {

// A copy larger than the processor's own caches streams its stores past
// them: the destination is not read first only to be overwritten, which
// saves a third of the memory traffic of a screen-sized copy.
constexpr size_t kStreamingBytes = size_t{1} << 20;

void CopyBlock(uint8_t* dst, const uint8_t* src, size_t n, bool streaming) {
#if defined(__SSE2__)
    if (streaming && n >= 256) {
        const size_t head = (16 - (reinterpret_cast<uintptr_t>(dst) & 15)) & 15;
        std::memcpy(dst, src, head);
        dst += head;
        src += head;
        n -= head;
        for (; n >= 64; n -= 64, dst += 64, src += 64) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 48));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst), a);
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 16), b);
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 32), c);
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 48), d);
        }
    }
#else
    (void)streaming;
#endif
    std::memcpy(dst, src, n);
}

void EndStreaming(bool streaming) {
#if defined(__SSE2__)
    // Streamed stores are weakly ordered: make them visible before the
    // caller hands the surface on (to the host window's thread, say).
    if (streaming) _mm_sfence();
#else
    (void)streaming;
#endif
}

}  // namespace

void CopyRowsBlit(BlitInfo* info) {
    const int h = info->dstHeight;
    if (info->dstWidth < 1 || h < 1) return;
    const size_t n = static_cast<size_t>(info->dstWidth) * info->dstFormat->bytesPerPixel;
    const uint8_t* src = info->srcPixels;
    uint8_t* dst = info->dstPixels;
    const bool streaming = n * static_cast<size_t>(h) >= kStreamingBytes;
    // Rows that follow each other without gaps copy as one block.
    if (info->srcSkip == 0 && info->dstSkip == 0) {
        CopyBlock(dst, src, n * static_cast<size_t>(h), streaming);
    } else {
        const ptrdiff_t srcPitch = static_cast<ptrdiff_t>(n) + info->srcSkip;
        const ptrdiff_t dstPitch = static_cast<ptrdiff_t>(n) + info->dstSkip;
        for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch)
            CopyBlock(dst, src, n, streaming);
    }
    EndStreaming(streaming);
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
