// Conversion blitters for sources of 2, 3 or 4 bytes per pixel: the packed
// chooser with its table of special cases, the generic converters (plain,
// keyed, with the source's alpha copied), the converters into 8-bit
// palettized destinations, and the fast rows for 32-bit RGB into 16-bit
// RGB, 16-bit RGB into the four 32-bit channel orders and 32-bit RGB into
// the colour cube. The generic converters take a plain mask path when both
// formats place their colours alike, which gives the same pixels as
// unpacking and packing. No state; the tables are constant.
#include <array>
#include <cstddef>

#include "graphics.h"
#include "graphics/blit.h"

using gal::ForEachPixel;
using gal::Load;
using gal::MapRows;
using gal::MapRowsKeyed;
using gal::PackedLayout;
using gal::Store;
using gal::Unpack;

namespace {

// ---------------------------------------------------------------------------
// Generic converters
// ---------------------------------------------------------------------------

enum class Mode { kPlain, kCopyAlpha, kKey, kKeyCopyAlpha };

// The alpha a destination gets when the source brings none.
uint32_t AlphaConstant(const PixelFormat* d) {
    return d->aMask ? 255 : 0;
}

template <int Src, int Dst, Mode M>
void ConvertGeneric(const BlitInfo* info) {
    const PixelFormat* sf = info->srcFormat;
    const PackedLayout s(sf), d(info->dstFormat);
    const uint32_t alpha = AlphaConstant(info->dstFormat);
    // Keyed without the alpha bits, or every bit compared.
    const uint32_t keyBits = M == Mode::kKeyCopyAlpha ? ~sf->aMask : ~0u;
    const uint32_t key = sf->colorKey & keyBits;
    ForEachPixel<Src, Dst>(info, [=](const uint8_t* sp, uint8_t* dp) {
        const uint32_t p = Load<Src>(sp);
        if constexpr (M == Mode::kKey || M == Mode::kKeyCopyAlpha) {
            if ((p & keyBits) == key) return;
        }
        const uint32_t a =
            (M == Mode::kCopyAlpha || M == Mode::kKeyCopyAlpha) ? Unpack(p, s.a) : alpha;
        gal::StoreRGBA<Dst>(dp, d, Unpack(p, s.r), Unpack(p, s.g), Unpack(p, s.b), a);
    });
}

template <Mode M>
void ConvertGenericBySize(const BlitInfo* info) {
    gal::ByPackedSize(info->srcFormat->bytesPerPixel, [&](auto s) {
        gal::ByPackedSize(info->dstFormat->bytesPerPixel, [&](auto d) {
            ConvertGeneric<decltype(s)::value, decltype(d)::value, M>(info);
        });
    });
}

// Both formats of 2 or 4 bytes with the same colour masks: unpacking and
// packing a channel gives back its bits, so a pixel converts to its colour
// bits plus the destination's constant alpha bits.
bool SameColourBits(const PixelFormat* s, const PixelFormat* d) {
    return s->bytesPerPixel == d->bytesPerPixel &&
           (s->bytesPerPixel == 2 || s->bytesPerPixel == 4) && s->rMask == d->rMask &&
           s->gMask == d->gMask && s->bMask == d->bMask;
}

template <bool Keyed>
GAL_INLINE void ConvertSameColourBits(const BlitInfo* info) {
    const PixelFormat* sf = info->srcFormat;
    const PixelFormat* df = info->dstFormat;
    const uint32_t keep = sf->rMask | sf->gMask | sf->bMask;
    const uint32_t fill = gal::Pack(AlphaConstant(df), PackedLayout(df).a);
    const uint32_t key = sf->colorKey;
    auto convert = [=](auto p) GAL_OP { return (p & keep) | fill; };
    auto skip = [=](auto p) GAL_OP { return p == key; };
    if (sf->bytesPerPixel == 4) {
        if constexpr (Keyed)
            MapRowsKeyed<4, 4>(info, skip, convert);
        else
            MapRows<4, 4>(info, convert);
    } else {
        if constexpr (Keyed)
            MapRowsKeyed<2, 2>(info, skip, convert);
        else
            MapRows<2, 2>(info, convert);
    }
}

// ---------------------------------------------------------------------------
// Into 8-bit palettized destinations
// ---------------------------------------------------------------------------

template <int Src, bool Keyed>
void ConvertToIndexed(const BlitInfo* info) {
    const PixelFormat* sf = info->srcFormat;
    const PackedLayout s(sf);
    const uint8_t* table = info->table;
    const uint32_t keyBits = ~sf->aMask;
    const uint32_t key = sf->colorKey & keyBits;
    ForEachPixel<Src, 1>(info, [=](const uint8_t* sp, uint8_t* dp) {
        const uint32_t p = Load<Src>(sp);
        if constexpr (Keyed) {
            if ((p & keyBits) == key) return;
        }
        const uint32_t i = gal::CubeIndex(Unpack(p, s.r), Unpack(p, s.g), Unpack(p, s.b));
        *dp = table ? table[i] : static_cast<uint8_t>(i);
    });
}

template <bool Keyed>
void ConvertToIndexedBySize(const BlitInfo* info) {
    gal::ByPackedSize(info->srcFormat->bytesPerPixel,
                      [&](auto s) { ConvertToIndexed<decltype(s)::value, Keyed>(info); });
}

template <typename T>
GAL_INLINE T Xrgb8888Cube(T p) {
    return ((p & 0xE00000) >> 16) | ((p & 0xE000) >> 11) | ((p & 0xC0) >> 6);
}

// ---------------------------------------------------------------------------
// RGB565 into 32-bit channel orders
// ---------------------------------------------------------------------------

// Destination channel shifts of the four orders, in the order of the table
// rows: ARGB, ABGR, RGBA, BGRA. Alpha takes the byte no colour covers.
struct ChannelOrder {
    int r, g, b, a;
};
constexpr ChannelOrder kOrders[4] = {
    {16, 8, 0, 24}, {0, 8, 16, 24}, {24, 16, 8, 0}, {8, 16, 24, 0}};

// 8-bit channels of an RGB565 pixel: red and blue spread 5 bits over 0..255
// with floor(255 x v / 31); green takes its top 3 bits the same way over
// 0..226 and adds its low 3 bits four to a step. Each channel lies in one
// byte of the pixel, so the low and high bytes contribute separately.
constexpr uint32_t Spread5(uint32_t v) {
    return 255 * v / 31;
}
constexpr uint32_t GreenHigh(uint32_t top3) {
    return 255 * 8 * top3 / 63;
}

using Rgb565Tables = std::array<std::array<uint32_t, 512>, 4>;

constexpr Rgb565Tables MakeRgb565Tables() {
    Rgb565Tables t{};
    for (int o = 0; o < 4; ++o) {
        const ChannelOrder& c = kOrders[o];
        for (uint32_t v = 0; v < 256; ++v) {
            // Low byte: blue (bits 0-4) and the low green bits (5-7).
            t[o][2 * v] = (Spread5(v & 0x1F) << c.b) + ((4 * (v >> 5)) << c.g);
            // High byte: the high green bits (0-2) and red (3-7), plus alpha.
            t[o][2 * v + 1] = (Spread5(v >> 3) << c.r) + (GreenHigh(v & 7) << c.g) + (255u << c.a);
        }
    }
    return t;
}

// The same sums computed per pixel in 16-bit arithmetic, which vectorises
// where the two table reads would not: (v x 1053) >> 7 equals
// floor(255 x v / 31) for v < 32 and (t x 259) >> 3 equals
// floor(2040 x t / 63) for t < 8. The tests hold this against the tables for
// every pixel value.
template <int Order, typename T>
GAL_INLINE T Rgb565To32(T v) {
    constexpr ChannelOrder c = kOrders[Order];
    const T r = ((v >> 11) * 1053) >> 7;
    const T g = ((((v >> 8) & 7) * 259) >> 3) + ((v >> 3) & 0x1C);
    const T b = ((v & 0x1F) * 1053) >> 7;
    return (r << c.r) | (g << c.g) | (b << c.b) | (255u << c.a);
}

template <int Order>
GAL_INLINE void BlitRgb565To32(const BlitInfo* info) {
    MapRows<2, 4>(info, [](auto v) GAL_OP { return Rgb565To32<Order>(v); });
}

// ---------------------------------------------------------------------------
// The chooser's table
// ---------------------------------------------------------------------------

constexpr PackedBlitRow kTerminalRow{0, 0, 0, 0, 0, 0, 0, 0, nullptr, BlitPackedToPacked, 0};

constexpr PackedBlitRow kRows1[] = {kTerminalRow};
constexpr PackedBlitRow kRows2[] = {
    {0xF800, 0x7E0, 0x1F, 4, 0xFF0000, 0xFF00, 0xFF, 0, nullptr, BlitRgb565ToArgb8888, 1},
    {0xF800, 0x7E0, 0x1F, 4, 0xFF, 0xFF00, 0xFF0000, 0, nullptr, BlitRgb565ToAbgr8888, 1},
    {0xF800, 0x7E0, 0x1F, 4, 0xFF000000, 0xFF0000, 0xFF00, 0, nullptr, BlitRgb565ToRgba8888, 1},
    {0xF800, 0x7E0, 0x1F, 4, 0xFF00, 0xFF0000, 0xFF000000, 0, nullptr, BlitRgb565ToBgra8888, 1},
    kTerminalRow,
};
constexpr PackedBlitRow kRows3[] = {kTerminalRow};
constexpr PackedBlitRow kRows4[] = {
    {0xFF0000, 0xFF00, 0xFF, 2, 0xF800, 0x7E0, 0x1F, 0, nullptr, BlitXrgb8888ToRgb565, 0},
    {0xFF0000, 0xFF00, 0xFF, 2, 0x7C00, 0x3E0, 0x1F, 0, nullptr, BlitXrgb8888ToRgb555, 0},
    kTerminalRow,
};

const PackedBlitRow* FindPackedRow(const PixelFormat* s, const PixelFormat* d, uint32_t need) {
    const PackedBlitRow* row = g_packedBlitTable[s->bytesPerPixel - 1];
    for (; row->srcR != 0; ++row) {
        if (row->srcR == s->rMask && row->srcG == s->gMask && row->srcB == s->bMask &&
            row->dstBytes == d->bytesPerPixel && row->dstR == d->rMask && row->dstG == d->gMask &&
            row->dstB == d->bMask && (need & row->alphaCaps) == need && row->features == 0)
            break;
    }
    return row;
}

bool IsXrgb8888(const PixelFormat* f) {
    return f->bytesPerPixel == 4 && f->rMask == 0xFF0000 && f->gMask == 0xFF00 && f->bMask == 0xFF;
}

// ---------------------------------------------------------------------------
// The rows of the fast paths, built for AVX2 as well; the blitters below
// call them.
// ---------------------------------------------------------------------------

GAL_VECTOR_CLONES void BlitPackedToPackedRows(BlitInfo* info) {
    if (SameColourBits(info->srcFormat, info->dstFormat))
        ConvertSameColourBits<false>(info);
    else
        ConvertGenericBySize<Mode::kPlain>(info);
}

GAL_VECTOR_CLONES void BlitPackedToPackedKeyRows(BlitInfo* info) {
    if (SameColourBits(info->srcFormat, info->dstFormat))
        ConvertSameColourBits<true>(info);
    else
        ConvertGenericBySize<Mode::kKey>(info);
}

GAL_VECTOR_CLONES void Blit16To16KeyRows(BlitInfo* info) {
    const PixelFormat* sf = info->srcFormat;
    const uint32_t keyBits = ~sf->aMask & 0xFFFF;
    const uint32_t key = sf->colorKey & keyBits;
    MapRowsKeyed<2, 2>(
        info, [=](auto p) GAL_OP { return (p & keyBits) == key; }, [](auto p) GAL_OP { return p; });
}

GAL_VECTOR_CLONES void BlitXrgb8888ToRgb565Rows(BlitInfo* info) {
    MapRows<4, 2>(info, [](auto p) GAL_OP {
        return ((p & 0xF80000) >> 8) | ((p & 0xFC00) >> 5) | ((p & 0xF8) >> 3);
    });
}

GAL_VECTOR_CLONES void BlitXrgb8888ToRgb555Rows(BlitInfo* info) {
    MapRows<4, 2>(info, [](auto p) GAL_OP {
        return ((p & 0xF80000) >> 9) | ((p & 0xF800) >> 6) | ((p & 0xF8) >> 3);
    });
}

GAL_VECTOR_CLONES void BlitRgb565ToArgb8888Rows(BlitInfo* info) {
    BlitRgb565To32<0>(info);
}

GAL_VECTOR_CLONES void BlitRgb565ToAbgr8888Rows(BlitInfo* info) {
    BlitRgb565To32<1>(info);
}

GAL_VECTOR_CLONES void BlitRgb565ToRgba8888Rows(BlitInfo* info) {
    BlitRgb565To32<2>(info);
}

GAL_VECTOR_CLONES void BlitRgb565ToBgra8888Rows(BlitInfo* info) {
    BlitRgb565To32<3>(info);
}

GAL_VECTOR_CLONES void BlitXrgb8888ToCubeRows(BlitInfo* info) {
    const uint8_t* table = info->table;
    // A table look-up per pixel has no vector form; the walk goes one by one.
    if (table)
        ForEachPixel<4, 1>(info, [=](const uint8_t* s, uint8_t* d) { *d = table[Xrgb8888Cube(Load<4>(s))]; });
    else
        MapRows<4, 1>(info, [](auto p) GAL_OP { return Xrgb8888Cube(p); });
}

// The 32-bit keyed copy between formats that place their colours alike
// with masked stores (gal::KeyedRows32); false when the formats or the
// processor do not allow it.
bool KeyedCopy32(const BlitInfo* info) {
    const PixelFormat* sf = info->srcFormat;
    const PixelFormat* df = info->dstFormat;
    if (sf->bytesPerPixel != 4 || !SameColourBits(sf, df)) return false;
    const int w = info->dstWidth;
    return gal::KeyedRows32(info->dstPixels, ptrdiff_t{w} * 4 + info->dstSkip, info->srcPixels,
                            ptrdiff_t{w} * 4 + info->srcSkip, w, info->dstHeight, sf->colorKey,
                            sf->rMask | sf->gMask | sf->bMask, gal::Pack(AlphaConstant(df), PackedLayout(df).a));
}

}  // namespace

const PackedBlitRow* const g_packedBlitTable[4] = {kRows1, kRows2, kRows3, kRows4};

constexpr Rgb565Tables g_rgb565To32Tables = MakeRgb565Tables();

// ---------------------------------------------------------------------------
// Blitters
// ---------------------------------------------------------------------------

void BlitPackedToPacked(BlitInfo* info) {
    BlitPackedToPackedRows(info);
}

void BlitPackedToPackedCopyAlpha(BlitInfo* info) {
    ConvertGenericBySize<Mode::kCopyAlpha>(info);
}

void BlitPackedToPackedKey(BlitInfo* info) {
    if (!KeyedCopy32(info)) BlitPackedToPackedKeyRows(info);
}

void BlitPackedToPackedKeyCopyAlpha(BlitInfo* info) {
    ConvertGenericBySize<Mode::kKeyCopyAlpha>(info);
}

void Blit16To16Key(BlitInfo* info) {
    Blit16To16KeyRows(info);
}

void BlitPackedToIndexed(BlitInfo* info) {
    ConvertToIndexedBySize<false>(info);
}

void BlitPackedToIndexedKey(BlitInfo* info) {
    ConvertToIndexedBySize<true>(info);
}

void BlitXrgb8888ToRgb565(BlitInfo* info) {
    BlitXrgb8888ToRgb565Rows(info);
}

void BlitXrgb8888ToRgb555(BlitInfo* info) {
    BlitXrgb8888ToRgb555Rows(info);
}

void BlitRgb565ToArgb8888(BlitInfo* info) {
    BlitRgb565ToArgb8888Rows(info);
}

void BlitRgb565ToAbgr8888(BlitInfo* info) {
    BlitRgb565ToAbgr8888Rows(info);
}

void BlitRgb565ToRgba8888(BlitInfo* info) {
    BlitRgb565ToRgba8888Rows(info);
}

void BlitRgb565ToBgra8888(BlitInfo* info) {
    BlitRgb565ToBgra8888Rows(info);
}

void BlitXrgb8888ToCube(BlitInfo* info) {
    BlitXrgb8888ToCubeRows(info);
}

void BlitXrgb8888ToIndexed(BlitInfo* info) {
    BlitXrgb8888ToCube(info);
}

Blitter SelectPackedBlitter(Surface* src, int kind) {
    const BlitMap* map = src->map;
    if (!map->dst) return nullptr;
    const PixelFormat* s = src->format;
    const PixelFormat* d = map->dst->format;
    // Blends into sub-byte destinations would write whole bytes into packed
    // rows; they are refused like the plain blits. No blitter writes pixels
    // of more than 4 bytes.
    if (d->bitsPerPixel < 8 || d->bytesPerPixel > 4) return nullptr;
    if (kind & BLIT_KIND_BLEND) return SelectAlphaBlitter(src, kind);
    if (kind == BLIT_KIND_KEY) {
        if (s->bytesPerPixel == 2 && map->identity) return Blit16To16Key;
        if (d->bytesPerPixel == 1) return BlitPackedToIndexedKey;
        if (s->aMask && d->aMask) return BlitPackedToPackedKeyCopyAlpha;
        return BlitPackedToPackedKey;
    }
    if (d->bitsPerPixel == 8) {
        if (IsXrgb8888(s)) return map->table ? BlitXrgb8888ToIndexed : BlitXrgb8888ToCube;
        return BlitPackedToIndexed;
    }
    const uint32_t need = !d->aMask ? 0 : !s->aMask ? 1 : 2;
    const PackedBlitRow* row = FindPackedRow(s, d, need);
    src->map->record->aux = row->aux;
    if (need == 2 && row->blitter == BlitPackedToPacked) return BlitPackedToPackedCopyAlpha;
    return row->blitter;
}
