// Row copies for blits whose formats are identical: rows move as blocks,
// pixels are never looked at. The overlap form serves a surface blitted onto
// itself and walks the rows in the order that keeps unread rows intact.
// Large copies stream their stores past the caches (see blit.h for when);
// the only state is the size from which they do, read once or set by a
// benchmark or test. No locks.
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "graphics.h"
#include "graphics/blit.h"

namespace {

// The last-level cache's size in bytes, 0 when the system does not say.
long LastLevelCacheBytes() {
#if defined(_SC_LEVEL3_CACHE_SIZE) && defined(_SC_LEVEL2_CACHE_SIZE)
    const long l3 = sysconf(_SC_LEVEL3_CACHE_SIZE);
    if (l3 > 0) return l3;
    const long l2 = sysconf(_SC_LEVEL2_CACHE_SIZE);
    if (l2 > 0) return l2;
#endif
    return 0;
}

std::atomic<size_t> g_streamingSet{0};  // 0: the cache's figure

#if GAL_MASKED_STORES
// Streams n bytes (at least 256) to dst in 32-byte stores, which must start
// on a 32-byte boundary: the start up to the first boundary and the tail
// after the last whole step go through the cache. As fast as the C
// library's own streaming copy; 16-byte stores ran a tenth slower.
GAL_AVX2 void StreamBlock(uint8_t* dst, const uint8_t* src, size_t n) {
    const size_t head = (32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31;
    std::memcpy(dst, src, head);
    dst += head;
    src += head;
    n -= head;
    for (; n >= 128; n -= 128, dst += 128, src += 128) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 64));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 96));
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst), a);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + 32), b);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + 64), c);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + 96), d);
    }
    std::memcpy(dst, src, n);
}

// Streamed stores are weakly ordered: they are made visible before the
// caller hands the surface on (to the host window's thread, say).
void EndStreaming() { _mm_sfence(); }

bool CanStream() { return __builtin_cpu_supports("avx2"); }
#else
void StreamBlock(uint8_t* dst, const uint8_t* src, size_t n) { std::memcpy(dst, src, n); }
void EndStreaming() {}
bool CanStream() { return false; }
#endif

// A block of a copy, streamed or through the cache.
void CopyBlock(uint8_t* dst, const uint8_t* src, size_t n, bool streaming) {
    if (streaming && n >= 256)
        StreamBlock(dst, src, n);
    else
        std::memcpy(dst, src, n);
}

}  // namespace

namespace gal {

size_t StreamingCopyBytesFor(long cacheBytes) {
    return cacheBytes > 0 ? static_cast<size_t>(cacheBytes) / 4 : SIZE_MAX;
}

size_t StreamingCopyBytes() {
    const size_t set = g_streamingSet.load(std::memory_order_relaxed);
    if (set != 0) return set;
    static const size_t fromCache = StreamingCopyBytesFor(LastLevelCacheBytes());
    return fromCache;
}

void SetStreamingCopyBytes(size_t bytes) { g_streamingSet.store(bytes, std::memory_order_relaxed); }

}  // namespace gal

void CopyRowsBlit(BlitInfo* info) {
    const int h = info->dstHeight;
    if (info->dstWidth < 1 || h < 1) return;
    const size_t n = static_cast<size_t>(info->dstWidth) * info->dstFormat->bytesPerPixel;
    const uint8_t* src = info->srcPixels;
    uint8_t* dst = info->dstPixels;
    const bool streaming = n * static_cast<size_t>(h) >= gal::StreamingCopyBytes() && CanStream();
    // Rows that follow each other without gaps copy as one block.
    if (info->srcSkip == 0 && info->dstSkip == 0) {
        CopyBlock(dst, src, n * static_cast<size_t>(h), streaming);
    } else {
        const ptrdiff_t srcPitch = static_cast<ptrdiff_t>(n) + info->srcSkip;
        const ptrdiff_t dstPitch = static_cast<ptrdiff_t>(n) + info->dstSkip;
        for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch)
            CopyBlock(dst, src, n, streaming);
    }
    if (streaming) EndStreaming();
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
