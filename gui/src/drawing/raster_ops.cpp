// The pixel handlers of device contexts: set-pixel, draw-line and put-line
// for each raster operation and pixel size, move-to and step-x for each pixel
// size. A DC holds the five that fit its raster operation and surface, so
// the inner loops decide nothing per pixel. They write at the DC's current
// pixel address inside the drawing bracket, under g_gdiLock.
#include <cstring>

#include "gdi.h"
#include "graphics.h"

namespace {

// 1, 2 and 4-byte pixels are native values; a 3-byte pixel is its low 16
// bits followed by bits 16 to 23, compared by its low 24 bits.
template <int Bpp>
inline uint32_t Load(const uint8_t* p) {
    if constexpr (Bpp == 1) {
        return *p;
    } else if constexpr (Bpp == 2) {
        // Going through memcpy makes the read valid at any address, so a pixel need not be aligned
        // to its own size.
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (Bpp == 3) {
        uint16_t lo;
        std::memcpy(&lo, p, 2);
        // On a little-endian machine the bytes 34 12 56 load as 0x561234; the top byte of the
        // result is zero.
        return lo | (static_cast<uint32_t>(p[2]) << 16);
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template <int Bpp>
inline void Store(uint8_t* p, uint32_t v) {
    if constexpr (Bpp == 1) {
        *p = static_cast<uint8_t>(v);
    } else if constexpr (Bpp == 2) {
        const uint16_t x = static_cast<uint16_t>(v);
        std::memcpy(p, &x, 2);
    } else if constexpr (Bpp == 3) {
        const uint16_t lo = static_cast<uint16_t>(v);
        std::memcpy(p, &lo, 2);
        // Bits 24 to 31 of the value are dropped. A 4-byte store here would overwrite the first
        // byte of the next pixel.
        p[2] = static_cast<uint8_t>(v >> 16);
    } else {
        std::memcpy(p, &v, 4);
    }
}

template <int Bpp>
inline bool SamePixel(uint32_t a, uint32_t b) {
    // The unused top byte must not decide: 0xFF123456 and 0x00123456 are the same 3-byte pixel.
    if constexpr (Bpp == 3) return ((a ^ b) & 0xFFFFFF) == 0;
    else if constexpr (Bpp == 2) return static_cast<uint16_t>(a) == static_cast<uint16_t>(b);
    else if constexpr (Bpp == 1) return static_cast<uint8_t>(a) == static_cast<uint8_t>(b);
    else return a == b;
}

// Works on all 32 bits whatever the pixel size; Store cuts the result down to the bytes the pixel
// has.
template <uint32_t Rop>
inline uint32_t Combine(uint32_t old, uint32_t value) {
    if constexpr (Rop == RASTER_AND) return old & value;
    else if constexpr (Rop == RASTER_OR) return old | value;
    else if constexpr (Rop == RASTER_XOR) return old ^ value;
    else return value;
}

template <uint32_t Rop, int Bpp>
inline void Put(uint8_t* p, uint32_t value) {
    // A plain copy never reads the old pixel; the other operations need it as their left operand.
    if constexpr (Rop == RASTER_COPY) Store<Bpp>(p, value);
    else Store<Bpp>(p, Combine<Rop>(Load<Bpp>(p), value));
}

template <uint32_t Rop, int Bpp>
void SetPixelHandler(DeviceContext* dc) {
    Put<Rop, Bpp>(dc->curPixelAddr, dc->curPixel);
}

// A zero fill of whole aligned words goes out as 32-bit stores.
void FillZero(uint8_t* p, size_t bytes) {
    if ((reinterpret_cast<uintptr_t>(p) & 3) == 0 && (bytes & 3) == 0) {
        const uint32_t zero = 0;
        for (size_t i = 0; i < bytes; i += 4) std::memcpy(p + i, &zero, 4);
        return;
    }
    std::memset(p, 0, bytes);
}

// Returns false with nothing written when no shortcut applies, and DrawHLineHandler then runs its
// own loop.
template <int Bpp>
bool FastCopyLine(uint8_t* p, uint32_t value, int n) {
    if constexpr (Bpp == 1) {
        std::memset(p, static_cast<uint8_t>(value), static_cast<size_t>(n));
        return true;
    } else if constexpr (Bpp == 4) {
        for (int k = 0; k < n; ++k) std::memcpy(p + 4 * k, &value, 4);
        return true;
    } else {
        // With 2 or 3 bytes a pixel, only zero is handled here as a plain byte fill.
        if (value != 0) return false;
        FillZero(p, static_cast<size_t>(n) * Bpp);
        return true;
    }
}

template <uint32_t Rop, int Bpp>
void DrawHLineHandler(DeviceContext* dc, int n) {
    if (n <= 0) return;
    uint8_t* p = dc->curPixelAddr;
    const uint32_t value = dc->curPixel;
    // A step of zero would never end the loop below, so zero and negative steps count as 1.
    const int step = dc->step > 0 ? dc->step : 1;
    if (Rop == RASTER_COPY && step == 1 && FastCopyLine<Bpp>(p, value, n)) return;
    if (step == 1) {
        // A unit stride lets the compiler run the loop over whole vectors.
        for (int k = 0; k < n; ++k) Put<Rop, Bpp>(p + k * Bpp, value);
        return;
    }
    // n is the width covered, not the number of pixels written: n = 10 with step 4 writes pixels
    // 0, 4 and 8.
    for (int k = 0; k < n; k += step) Put<Rop, Bpp>(p + k * Bpp, value);
}

template <uint32_t Rop, int Bpp>
void PutHLineHandler(DeviceContext* dc, const uint8_t* src, int n) {
    if (n <= 0) return;
    uint8_t* p = dc->curPixelAddr;
    const int step = dc->step > 0 ? dc->step : 1;
    const bool transparent = dc->attrs[DC_ATTR_BK_MODE] == BM_TRANSPARENT;
    if (!transparent) {
        if (Rop == RASTER_COPY && step == 1) {
            // memmove rather than memcpy, so a source that overlaps the destination row is still
            // copied correctly.
            std::memmove(p, src, static_cast<size_t>(n) * Bpp);
            return;
        }
        // The step applies to source and destination alike: source pixel k lands on row pixel k,
        // and those between are passed over.
        for (int k = 0; k < n; k += step) Put<Rop, Bpp>(p + k * Bpp, Load<Bpp>(src + k * Bpp));
        return;
    }
    const uint32_t skip = dc->skipPixel;
    for (int k = 0; k < n; k += step) {
        const uint32_t value = Load<Bpp>(src + k * Bpp);
        // The source value is tested before the raster operation, and a skipped pixel still takes
        // up its place in the row.
        if (!SamePixel<Bpp>(value, skip)) Put<Rop, Bpp>(p + k * Bpp, value);
    }
}

template <int Bpp>
void MoveToHandler(DeviceContext* dc, int x, int y) {
    // Widening before the multiplication keeps large offsets from overflowing int. Nothing is
    // clipped here, so the caller must pass a position inside the frame.
    dc->curPixelAddr = dc->frame + static_cast<ptrdiff_t>(y) * dc->frameRowBytes +
                       static_cast<ptrdiff_t>(x) * Bpp;
}

template <int Bpp>
void StepXHandler(DeviceContext* dc, int n) {
    dc->curPixelAddr += static_cast<ptrdiff_t>(n) * Bpp;
}

// Pixel sizes ascend within a row and operations follow the order of the rows; the index computed
// in SelectDCHandlers depends on both.
#define SVT_ROP_ROW(T, rop) T<rop, 1>, T<rop, 2>, T<rop, 3>, T<rop, 4>
#define SVT_ROP_TABLE(T)                                                            \
    {SVT_ROP_ROW(T, RASTER_COPY), SVT_ROP_ROW(T, RASTER_AND), SVT_ROP_ROW(T, RASTER_OR), \
     SVT_ROP_ROW(T, RASTER_XOR)}

}  // namespace

const SetPixelOp g_setPixelOps[16] = SVT_ROP_TABLE(SetPixelHandler);
const DrawHLineOp g_drawHLineOps[16] = SVT_ROP_TABLE(DrawHLineHandler);
const PutHLineOp g_putHLineOps[16] = SVT_ROP_TABLE(PutHLineHandler);
const MoveToOp g_moveToOps[4] = {MoveToHandler<1>, MoveToHandler<2>, MoveToHandler<3>,
                                 MoveToHandler<4>};
const StepXOp g_stepXOps[4] = {StepXHandler<1>, StepXHandler<2>, StepXHandler<3>,
                               StepXHandler<4>};

#undef SVT_ROP_TABLE
#undef SVT_ROP_ROW

// Has to run again whenever the surface's format or the raster operation changes, as ConvertMemDC
// does after swapping the surface; otherwise the handlers would step and write with the old pixel
// size.
void SelectDCHandlers(DeviceContext* dc) {
    int bpp = dc->surface->format->bytesPerPixel;
    // Keeps the index inside the tables: any other size gets the 1-byte handlers, as an unknown
    // raster operation gets plain copy.
    if (bpp < 1 || bpp > 4) bpp = 1;
    const uint32_t rop = dc->rop <= RASTER_XOR ? dc->rop : RASTER_COPY;
    // Four entries per operation: row 2 with 3-byte pixels gives 2 * 4 + 3 - 1 = 10. The move and
    // step tables depend on pixel size alone.
    const int index = static_cast<int>(rop) * 4 + bpp - 1;
    dc->setPixel = g_setPixelOps[index];
    dc->drawHLine = g_drawHLineOps[index];
    dc->putHLine = g_putHLineOps[index];
    dc->moveTo = g_moveToOps[bpp - 1];
    dc->stepX = g_stepXOps[bpp - 1];
}
