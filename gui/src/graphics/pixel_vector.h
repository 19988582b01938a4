// Eight pixels at a time: the vector types and row walks of the hot pixel
// loops (blits, box transfers, fills, row conversions). The loops are
// written with the compiler's vector extensions, so they are vector code at
// every optimisation level rather than wherever the auto-vectoriser happens
// to find them; the functions that run them are built twice on x86-64
// (baseline and AVX2) and the loader picks the one the processor runs.
//
// A pixel operation is written once as a generic lambda: called with a
// uint32_t it handles one pixel (the row's tail), called with a Lanes it
// handles eight, with the same arithmetic, so both give the same pixels.
// Conditions inside it use Select, which is a branch on one pixel and a
// blend of lane masks on eight.
//
// One loop has no form in the vector extensions: the 32-bit colour-keyed
// rows, which are written with AVX2's masked stores (KeyedRows32) and
// chosen at run time where the processor has them. The only state is the
// switch tests use to run the vector walk in their place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define GAL_MASKED_STORES 1
#define GAL_AVX2 __attribute__((target("avx2")))
#endif

// Only file-local functions are cloned: the address of a cloned function
// differs from file to file, and blitters are told apart by their
// addresses. ThreadSanitizer builds keep one copy: the loader runs the
// clone resolver while relocating, before the sanitizer's runtime is up, and
// the instrumented resolver crashes there.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__)
#define GAL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GAL_VECTOR_CLONES
#endif

// The row walks and pixel operations must be inlined into the cloned
// function that calls them: a call out of the AVX2 clone lands in the
// baseline body, which takes its 32-byte vector arguments on the stack
// where the clone passes them in registers (garbage or a crash, seen at -O0
// where nothing else is inlined). Functions take GAL_INLINE; the lambdas
// that are pixel operations take GAL_OP after their parameters.
#define GAL_INLINE inline __attribute__((always_inline))
#define GAL_OP __attribute__((always_inline))

namespace gal {

inline constexpr int kLanes = 8;

using Lanes = uint32_t __attribute__((vector_size(32)));
using Lanes16 = uint16_t __attribute__((vector_size(16)));
using Lanes8 = uint8_t __attribute__((vector_size(8)));

template <typename T>
inline constexpr bool kIsLanes = std::is_same_v<T, Lanes>;

// m ? a : b; m is a bool for one pixel, a lane mask (all ones or zero per
// lane, as comparisons give) for eight.
template <typename M, typename T>
GAL_INLINE T Select(M m, T a, T b) {
    return m ? a : b;
}

// Eight pixels of Bytes (1, 2 or 4) bytes each, widened to 32-bit lanes.
template <int Bytes>
GAL_INLINE Lanes LoadLanes(const uint8_t* p) {
    if constexpr (Bytes == 4) {
        Lanes v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else if constexpr (Bytes == 2) {
        Lanes16 v;
        std::memcpy(&v, p, sizeof v);
        return __builtin_convertvector(v, Lanes);
    } else {
        static_assert(Bytes == 1);
        Lanes8 v;
        std::memcpy(&v, p, sizeof v);
        return __builtin_convertvector(v, Lanes);
    }
}

// The low Bytes bytes of each lane, as eight pixels.
template <int Bytes>
GAL_INLINE void StoreLanes(uint8_t* p, Lanes v) {
    if constexpr (Bytes == 4) {
        std::memcpy(p, &v, sizeof v);
    } else if constexpr (Bytes == 2) {
        const Lanes16 n = __builtin_convertvector(v, Lanes16);
        std::memcpy(p, &n, sizeof n);
    } else {
        static_assert(Bytes == 1);
        const Lanes8 n = __builtin_convertvector(v, Lanes8);
        std::memcpy(p, &n, sizeof n);
    }
}

template <int Bytes>
GAL_INLINE uint32_t LoadOne(const uint8_t* p) {
    if constexpr (Bytes == 4) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else if constexpr (Bytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else {
        return *p;
    }
}

template <int Bytes>
GAL_INLINE void StoreOne(uint8_t* p, uint32_t v) {
    if constexpr (Bytes == 4) {
        std::memcpy(p, &v, 4);
    } else if constexpr (Bytes == 2) {
        const uint16_t n = static_cast<uint16_t>(v);
        std::memcpy(p, &n, 2);
    } else {
        *p = static_cast<uint8_t>(v);
    }
}

// One row: dst[x] = op(src[x], dst[x]) for x < w, eight pixels a step and
// the last w mod 8 one by one.
template <int Src, int Dst, typename PixelOp>
GAL_INLINE void BlendRow(uint8_t* dst, const uint8_t* src, int w, PixelOp op) {
    int x = 0;
    for (; x + kLanes <= w; x += kLanes)
        StoreLanes<Dst>(dst + x * Dst, op(LoadLanes<Src>(src + x * Src), LoadLanes<Dst>(dst + x * Dst)));
    for (; x < w; ++x)
        StoreOne<Dst>(dst + x * Dst, op(LoadOne<Src>(src + x * Src), LoadOne<Dst>(dst + x * Dst)));
}

// w x h pixels, rows stepped by the pitches.
template <int Src, int Dst, typename PixelOp>
GAL_INLINE void BlendBox(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src,
                         ptrdiff_t srcPitch, int w, int h, PixelOp op) {
    if (w < 1 || h < 1) return;
    for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) BlendRow<Src, Dst>(dst, src, w, op);
}

// As BlendBox for an operation that does not read the destination.
template <int Src, int Dst, typename PixelOp>
GAL_INLINE void MapBox(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch,
                       int w, int h, PixelOp op) {
    if (w < 1 || h < 1) return;
    for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
        int x = 0;
        for (; x + kLanes <= w; x += kLanes)
            StoreLanes<Dst>(dst + x * Dst, op(LoadLanes<Src>(src + x * Src)));
        for (; x < w; ++x) StoreOne<Dst>(dst + x * Dst, op(LoadOne<Src>(src + x * Src)));
    }
}

#if GAL_MASKED_STORES
// Eight pixels p onto d: the lanes of `in` that do not hold the key, as
// (p & keep) | fill.
GAL_AVX2 inline void PutUnkeyed8(uint8_t* d, __m256i p, __m256i in, __m256i key, __m256i keep, __m256i fill) {
    const __m256i write = _mm256_andnot_si256(_mm256_cmpeq_epi32(p, key), in);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d), write, _mm256_or_si256(_mm256_and_si256(p, keep), fill));
}

GAL_AVX2 inline void KeyedRows32Avx2(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch,
                                     int w, int h, uint32_t key, uint32_t keep, uint32_t fill) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i kp = _mm256_set1_epi32(static_cast<int>(keep));
    const __m256i f = _mm256_set1_epi32(static_cast<int>(fill));
    const __m256i all = _mm256_set1_epi32(-1);
    // The row's last w mod 8 pixels take the lanes below that count.
    const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(w % 8), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
        int x = 0;
        // Sixteen pixels (a cache line) a step, then eight. A masked store
        // fetches its line only when it runs: the line eight ahead is
        // asked for early (an address past the row is only a hint).
        for (; x + 16 <= w; x += 16) {
            __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(dst + x * 4) + 512), 1);
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4 + 32));
            PutUnkeyed8(dst + x * 4, a, all, k, kp, f);
            PutUnkeyed8(dst + x * 4 + 32, b, all, k, kp, f);
        }
        for (; x + 8 <= w; x += 8)
            PutUnkeyed8(dst + x * 4, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4)), all, k, kp, f);
        // Read and written through the tail's lanes only: nothing past the
        // row is touched.
        if (x < w)
            PutUnkeyed8(dst + x * 4, _mm256_maskload_epi32(reinterpret_cast<const int*>(src + x * 4), tail), tail, k,
                        kp, f);
    }
}
#endif

// Whether KeyedRows32 may use masked stores where the processor has them;
// tests turn it off to run the vector walk of processors without AVX2.
inline bool g_keyedMaskedStores = true;

// The colour-keyed rows of 32-bit pixels: dst = (p & keep) | fill for each
// source pixel p that is not the key, w x h pixels, rows stepped by the
// pitches. Written with AVX2's masked stores, which leave the key's pixels
// of the destination alone without reading them (a select reads every
// destination pixel to write it back: a third more memory traffic than a
// copy); false, with nothing done, on a processor without AVX2, where the
// caller's vector walk serves.
inline bool KeyedRows32(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* src, ptrdiff_t srcPitch, int w, int h,
                        uint32_t key, uint32_t keep, uint32_t fill) {
#if GAL_MASKED_STORES
    if (!g_keyedMaskedStores || !__builtin_cpu_supports("avx2")) return false;
    if (w >= 1 && h >= 1) KeyedRows32Avx2(dst, dstPitch, src, srcPitch, w, h, key, keep, fill);
    return true;
#else
    (void)dst, (void)dstPitch, (void)src, (void)srcPitch, (void)w, (void)h, (void)key, (void)keep, (void)fill;
    return false;
#endif
}

}  // namespace gal
