// Rectangle fills of surfaces. The hot path of clearing and filling boxes:
// a repeating pattern is written with vector stores (memset when every byte
// of the pixel is equal); a rectangle that spans whole rows is filled as one
// run, any other copies its first row on to the rest. No allocation, no state, no
// locks.
#include <bit>
#include <cstdint>
#include <cstring>

#include "graphics.h"
#include "graphics/pixel_access.h"
#include "graphics/pixel_vector.h"

namespace {

using Wide = uint64_t __attribute__((vector_size(32)));

GAL_INLINE void StoreWide(uint8_t* p, Wide v) {
    std::memcpy(p, &v, sizeof v);
}

// The 8 bytes of a pattern of period 1, 2, 4 or 8 that start `offset`
// bytes into it (pixels are little-endian).
inline uint64_t PatternAt(uint64_t pattern, size_t offset) {
    return std::rotr(pattern, static_cast<int>(8 * (offset & 7)));
}

// Runs from this length on go through the string store instruction on
// x86-64, as the C library's memset does: the processor then writes whole
// cache lines without reading them first, which saves the reads of a frame
// that is not in the cache. It runs at full speed from a 64-byte boundary,
// so the run's head up to one is stored with vector stores first, and its
// last few bytes with one overlapping word.
#if defined(__x86_64__) && defined(__GNUC__)
inline constexpr size_t kStringStoreBytes = 2048;

GAL_INLINE void StoreStringRun(uint8_t* p, size_t n, uint64_t pattern, Wide v) {
    const size_t head = (64 - (reinterpret_cast<uintptr_t>(p) & 63)) & 63;
    StoreWide(p, v);
    StoreWide(p + 32, v);
    uint8_t* q = p + head;
    size_t words = (n - head) / 8;
    asm volatile("rep stosq" : "+D"(q), "+c"(words) : "a"(PatternAt(pattern, head)) : "memory");
    const uint64_t last = PatternAt(pattern, n - 8);
    std::memcpy(p + n - 8, &last, 8);
}
#else
inline constexpr size_t kStringStoreBytes = SIZE_MAX;

GAL_INLINE void StoreStringRun(uint8_t*, size_t, uint64_t, Wide) {}
#endif

// Pattern of period 1, 2, 4 or 8 bytes starting at the run's first byte:
// long runs as above, others with the widest vector stores the processor
// has (as memset does): 32 bytes a store on AVX2, two 16-byte stores on the
// baseline.
GAL_VECTOR_CLONES void FillPattern8(uint8_t* p, size_t n, uint64_t pattern) {
    const Wide v = {pattern, pattern, pattern, pattern};
    if (n >= kStringStoreBytes) {
        StoreStringRun(p, n, pattern, v);
        return;
    }
    size_t i = 0;
    for (; i + 128 <= n; i += 128) {
        StoreWide(p + i, v);
        StoreWide(p + i + 32, v);
        StoreWide(p + i + 64, v);
        StoreWide(p + i + 96, v);
    }
    for (; i + 32 <= n; i += 32) StoreWide(p + i, v);
    for (; i + 8 <= n; i += 8) std::memcpy(p + i, &pattern, 8);
    std::memcpy(p + i, &pattern, n - i);
}

// Three-byte pixels repeat every 24 bytes, so three 32-byte stores cover
// four periods.
GAL_VECTOR_CLONES void FillPattern24(uint8_t* p, size_t n, const uint64_t pattern[3]) {
    const uint64_t a = pattern[0], b = pattern[1], c = pattern[2];
    const Wide v0 = {a, b, c, a}, v1 = {b, c, a, b}, v2 = {c, a, b, c};
    size_t i = 0;
    for (; i + 96 <= n; i += 96) {
        StoreWide(p + i, v0);
        StoreWide(p + i + 32, v1);
        StoreWide(p + i + 64, v2);
    }
    for (; i + 24 <= n; i += 24) std::memcpy(p + i, pattern, 24);
    std::memcpy(p + i, pattern, n - i);
}

// 1- and 4-bit rows: only the bits of the rectangle's pixels change, so the
// neighbours sharing the edge bytes keep theirs.
void FillPackedRow(uint8_t* row, int x, int w, int bits, Pixel pixel) {
    const uint32_t value = pixel & ((1u << bits) - 1);
    const uint8_t pattern = static_cast<uint8_t>(bits == 1 ? (value ? 0xFF : 0x00) : value * 0x11);
    uint64_t bit = static_cast<uint64_t>(x) * bits;
    const uint64_t end = bit + static_cast<uint64_t>(w) * bits;
    while (bit < end && (bit & 7)) {
        gal::StorePackedPixel(row, static_cast<int64_t>(bit / bits), bits, value);
        bit += bits;
    }
    const uint64_t wholeBytes = (end - bit) / 8;
    std::memset(row + bit / 8, pattern, wholeBytes);
    bit += wholeBytes * 8;
    for (; bit < end; bit += bits)
        gal::StorePackedPixel(row, static_cast<int64_t>(bit / bits), bits, value);
}

struct RowFiller {
    int bytesPerPixel;
    bool useMemset;
    uint8_t byte;
    uint64_t pattern[3];

    RowFiller(int bpp, Pixel pixel, bool palettized) : bytesPerPixel(bpp) {
        uint8_t b[4];
        std::memcpy(b, &pixel, 4);  // little-endian: least significant byte first
        byte = b[0];
        useMemset = palettized || pixel == 0 || bpp == 1 ||
                    (bpp == 2 && b[0] == b[1]) ||
                    (bpp == 3 && b[0] == b[1] && b[1] == b[2]) ||
                    (bpp == 4 && b[0] == b[1] && b[1] == b[2] && b[2] == b[3]);
        uint8_t bytes[24];
        for (int i = 0; i < 24; ++i) bytes[i] = b[i % (bpp == 3 ? 3 : (bpp == 2 ? 2 : 4))];
        std::memcpy(pattern, bytes, 24);
    }

    void Pattern(uint8_t* p, size_t n) const {
        if (bytesPerPixel == 3)
            FillPattern24(p, n, pattern);
        else
            FillPattern8(p, n, pattern[0]);
    }

    void Fill(uint8_t* p, size_t n) const {
        if (useMemset)
            std::memset(p, byte, n);
        else
            Pattern(p, n);
    }

    // Rows of a rectangle: long rows of a pattern of 8 bytes or less are
    // stored row by row with the string stores; other rows are filled once
    // and copied from the first while it sits in the cache, so the C
    // library's wide stores do most of the work.
    void FillRows(uint8_t* row, size_t rowBytes, size_t pitch, int rows) const {
        if (useMemset) {
            for (int y = 0; y < rows; ++y, row += pitch) std::memset(row, byte, rowBytes);
            return;
        }
        if (bytesPerPixel != 3 && rowBytes >= kStringStoreBytes) {
            for (int y = 0; y < rows; ++y, row += pitch) Pattern(row, rowBytes);
            return;
        }
        Fill(row, rowBytes);
        const uint8_t* first = row;
        for (int y = 1; y < rows; ++y) std::memcpy(row += pitch, first, rowBytes);
    }
};

}  // namespace

int FillSurfaceRect(Surface* surface, const SurfaceRect* rect, Pixel pixel) {
    if (!surface || !surface->format) return 0;
    VideoDevice* device = surface->video ? surface->video : g_videoDevice;
    SurfaceRect area = gal::ClipWithinBounds(surface);
    if (rect && !IntersectSurfaceRect(rect, &area, &area)) return 0;
    if (area.w <= 0 || area.h <= 0) return 0;

    if ((surface->flags & SURFACE_HARDWARE) && device && (device->caps.flags & CAP_HW_FILL) &&
        device->FillHWRect)
        return device->FillHWRect(device, surface, &area, pixel);
    LockSurface(surface);
    if (!surface->pixels) return 0;

    const PixelFormat* f = surface->format;
    uint8_t* row = surface->pixels + static_cast<size_t>(area.y) * surface->pitch;
    if (gal::IsPackedDepth(f->bitsPerPixel)) {
        for (int y = 0; y < area.h; ++y, row += surface->pitch)
            FillPackedRow(row, area.x, area.w, f->bitsPerPixel, pixel);
        return 0;
    }
    const int bpp = f->bytesPerPixel;
    if (bpp < 1 || bpp > 4) return 0;
    const RowFiller filler(bpp, pixel, f->palette != nullptr);
    row += static_cast<size_t>(area.x) * bpp;
    const size_t rowBytes = static_cast<size_t>(area.w) * bpp;
    if (rowBytes == surface->pitch) {
        filler.Fill(row, rowBytes * static_cast<size_t>(area.h));
        return 0;
    }
    filler.FillRows(row, rowBytes, surface->pitch, area.h);
    return 0;
}
