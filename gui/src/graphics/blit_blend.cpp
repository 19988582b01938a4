// Blending blitters for sources of 2 to 4 bytes per pixel: the per-surface
// alpha (optionally keyed) and the per-pixel alpha channel, each with a
// generic per-channel blender, and the fast paths of 32-bit and 16-bit RGB
// (red and blue in one multiply, 16-bit fields in the spread form, the 50%
// blends without multiplies). Every path gives d + floor((s - d) * a / 256)
// per channel, the 16-bit ones the same with a 5-bit alpha on the raw
// fields. No state.
#include "graphics.h"
#include "graphics/blit.h"

using gal::BlendChannel;
using gal::BlendRgb32;
using gal::BlendRows;
using gal::BlendSpread;
using gal::HalfRgb32;
using gal::kSpread555;
using gal::kSpread565;
using gal::Spread;
using gal::ForEachPixel;
using gal::Load;
using gal::PackedLayout;
using gal::Select;
using gal::Store;
using gal::Unpack;

namespace {

// The blend runs on signed ints because s - d can be negative: d = 200, s = 100, a = 64 gives 200
// - 25 = 175.
inline uint32_t Blend8(uint32_t d, uint32_t s, int a) {
    return static_cast<uint32_t>(BlendChannel(static_cast<int>(d), static_cast<int>(s), a));
}

// ---------------------------------------------------------------------------
// Generic blenders
// ---------------------------------------------------------------------------

template <int Src, int Dst, bool Keyed>
void SurfaceAlphaGeneric(const BlitInfo* info) {
    const PixelFormat* sf = info->srcFormat;
    const PackedLayout s(sf), d(info->dstFormat);
    const int a = sf->alpha;
    const uint32_t key = sf->colorKey;
    // The written pixel becomes opaque where the destination has alpha bits; without an alpha mask
    // the value is 0.
    const uint32_t alpha = info->dstFormat->aMask ? 255 : 0;
    ForEachPixel<Src, Dst>(info, [=](const uint8_t* sp, uint8_t* dp) {
        const uint32_t p = Load<Src>(sp);
        if constexpr (Keyed) {
            // The key is compared with the whole raw pixel, before any channel is unpacked. The
            // return leaves the lambda, so it skips this one pixel and the walk goes on.
            if (p == key) return;
        }
        const uint32_t q = Load<Dst>(dp);
        gal::StoreRGBA<Dst>(dp, d, Blend8(Unpack(q, d.r), Unpack(p, s.r), a),
                            Blend8(Unpack(q, d.g), Unpack(p, s.g), a),
                            Blend8(Unpack(q, d.b), Unpack(p, s.b), a), alpha);
    });
}

// Takes the weight from each source pixel's own alpha field and writes the destination's alpha
// back as it was, where the surface-alpha version above replaces it.
template <int Src, int Dst>
void AlphaChannelGeneric(const BlitInfo* info) {
    const PackedLayout s(info->srcFormat), d(info->dstFormat);
    ForEachPixel<Src, Dst>(info, [=](const uint8_t* sp, uint8_t* dp) {
        const uint32_t p = Load<Src>(sp);
        const uint32_t q = Load<Dst>(dp);
        const int a = static_cast<int>(Unpack(p, s.a));
        gal::StoreRGBA<Dst>(dp, d, Blend8(Unpack(q, d.r), Unpack(p, s.r), a),
                            Blend8(Unpack(q, d.g), Unpack(p, s.g), a),
                            Blend8(Unpack(q, d.b), Unpack(p, s.b), a), Unpack(q, d.a));
    });
}

// Into an 8-bit destination: the destination's colour is its palette entry,
// the result the cube index of the blend (through the colour table when
// there is one).
template <int Src, bool Keyed, bool Channel>
void BlendToIndexed(const BlitInfo* info) {
    const PixelFormat* sf = info->srcFormat;
    const PackedLayout s(sf);
    const Palette* palette = info->dstFormat->palette;
    const uint8_t* table = info->table;
    const int surfaceAlpha = sf->alpha;
    const uint32_t key = sf->colorKey;
    ForEachPixel<Src, 1>(info, [=](const uint8_t* sp, uint8_t* dp) {
        const uint32_t p = Load<Src>(sp);
        if constexpr (Keyed) {
            if (p == key) return;
        }
        // Channel is a compile-time choice, so the per-pixel test costs nothing at run time;
        // surfaceAlpha is ignored when it is true.
        const int a = Channel ? static_cast<int>(Unpack(p, s.a)) : surfaceAlpha;
        const RGBEntry c = SourceColor(palette, *dp);
        // The blend ends as a colour cube index, not a palette index. The map's table turns one
        // into the other; a null table means that the destination palette already holds the cube
        // in order.
        const uint32_t i =
            gal::CubeIndex(Blend8(c.r, Unpack(p, s.r), a), Blend8(c.g, Unpack(p, s.g), a),
                           Blend8(c.b, Unpack(p, s.b), a));
        *dp = table ? table[i] : static_cast<uint8_t>(i);
    });
}

// Turns the two run-time pixel sizes into types whose ::value is a constant, so the body can use
// them as template arguments. The body is compiled for each pairing of sizes.
template <typename Body>
void BySizes(const BlitInfo* info, Body body) {
    gal::ByPackedSize(info->srcFormat->bytesPerPixel, [&](auto s) {
        gal::ByPackedSize(info->dstFormat->bytesPerPixel, [&](auto d) { body(s, d); });
    });
}

// Shared by RGB565 and RGB555; SpreadMask and halfMask must describe the same layout. Spreading
// moves green to the upper half of a 32-bit word, which leaves room above each field for one
// multiply by a 5-bit weight.
template <uint32_t SpreadMask>
GAL_INLINE void Rgb16SurfaceAlpha(BlitInfo* info, uint16_t halfMask) {
    const uint32_t alpha = info->srcFormat->alpha;
    if (alpha == 128) {
        Blit16HalfAlpha(info, halfMask);
        return;
    }
    // Only 32 weights remain: alpha 100 becomes 12, and an alpha below 8 becomes 0, which leaves
    // the destination's colour unchanged.
    const uint32_t a5 = alpha >> 3;
    BlendRows<2, 2>(info, [=](auto s, auto d) GAL_OP {
        return BlendSpread(Spread(s, SpreadMask), Spread(d, SpreadMask), a5, SpreadMask);
    });
}

// Alpha masks are left out of the comparison; callers that depend on alpha test it themselves.
bool HasFields(const PixelFormat* f, uint32_t r, uint32_t g, uint32_t b) {
    return f->rMask == r && f->gMask == g && f->bMask == b;
}

// An ARGB source on RGB565/555 or an ABGR source on BGR565/555: the source's
// low byte goes to the destination's low field, its third byte to the high
// one.
bool IsArgbOn16(const PixelFormat* s, const PixelFormat* d) {
    // Only one end field is compared, because the blends work by bit position and do not care
    // whether it is red or blue. The caller checks that the destination has 2 bytes per pixel and
    // tells 565 from 555 by its green mask.
    return s->bytesPerPixel == 4 && s->aMask == 0xFF000000 && s->gMask == 0xFF00 &&
           ((s->rMask == 0xFF && d->rMask == 0x1F) || (s->bMask == 0xFF && d->bMask == 0x1F));
}

// ---------------------------------------------------------------------------
// The rows of the fast paths, built for AVX2 as well; the blitters below
// call them.
// ---------------------------------------------------------------------------

GAL_VECTOR_CLONES void BlitRgb32HalfAlphaRows(BlitInfo* info) {
    BlendRows<4, 4>(info, [](auto s, auto d) GAL_OP { return HalfRgb32(s, d) | 0xFF000000; });
}

GAL_VECTOR_CLONES void BlitRgb32SurfaceAlphaRows(BlitInfo* info) {
    const uint32_t a = info->srcFormat->alpha;
    // Half weight has its own loop with the same result: for s = 5 and d = 2 both 2 + floor(3 *
    // 128 / 256) and floor(7 / 2) give 3.
    if (a == 128) {
        BlitRgb32HalfAlpha(info);
        return;
    }
    BlendRows<4, 4>(info, [=](auto s, auto d) GAL_OP { return BlendRgb32(s, d, a) | 0xFF000000; });
}

GAL_VECTOR_CLONES void BlitArgbToRgb32AlphaChannelRows(BlitInfo* info) {
    BlendRows<4, 4>(info, [](auto s, auto d) GAL_OP {
        const auto a = s >> 24;
        const auto top = d & 0xFF000000;
        // Opaque pixels bypass the formula, which would fall one short: s = 255 over d = 0 at a =
        // 255 gives 254. The source's alpha is masked off there so that it cannot mix with the
        // destination's top byte.
        return Select(a == 255, s & 0xFFFFFF, BlendRgb32(s, d, a)) | top;
    });
}

GAL_VECTOR_CLONES void Blit16HalfAlphaRows(BlitInfo* info, uint16_t mask) {
    const uint32_t m = mask;
    BlendRows<2, 2>(info, [=](auto s, auto d) GAL_OP { return gal::Half16(s, d, m); });
}

GAL_VECTOR_CLONES void BlitRgb565SurfaceAlphaRows(BlitInfo* info) {
    Rgb16SurfaceAlpha<kSpread565>(info, gal::kHalfMask565);
}

GAL_VECTOR_CLONES void BlitRgb555SurfaceAlphaRows(BlitInfo* info) {
    // The unused top bit stays out of the halved sum: with it in, a source
    // or destination that has it set carries into the top bit of red.
    Rgb16SurfaceAlpha<kSpread555>(info, gal::kHalfMask555);
}

GAL_VECTOR_CLONES void BlitArgb8888ToRgb565AlphaChannelRows(BlitInfo* info) {
    BlendRows<4, 2>(info, [](auto s, auto d) GAL_OP {
        // The top five alpha bits are the weight, so alphas 248 to 255 all count as opaque and 0
        // to 7 leave the destination as it is.
        const auto a5 = s >> 27;
        // The plain 565 pixel, for example 0xFFFF8040 becomes 0xF800 | 0x400 | 0x8 = 0xFC08. It is
        // needed because weight 31 of 32 would turn a full field of 31 over 0 into 30.
        const auto opaque = ((s >> 8) & 0xF800) | ((s >> 5) & 0x7E0) | ((s >> 3) & 0x1F);
        // The same fields built directly in spread form: green in bits 21 to 26, red in 11 to 15,
        // blue in 0 to 4. Green's largest product, 63 * 31 = 1953, fits the 11 bits from 21 up.
        const auto spread = ((s & 0xFC00) << 11) + ((s >> 8) & 0xF800) + ((s >> 3) & 0x1F);
        return Select(a5 == 31, opaque, BlendSpread(spread, Spread(d, kSpread565), a5, kSpread565));
    });
}

GAL_VECTOR_CLONES void BlitArgb8888ToRgb555AlphaChannelRows(BlitInfo* info) {
    BlendRows<4, 2>(info, [](auto s, auto d) GAL_OP {
        const auto a5 = s >> 27;
        // With five green bits, red and green each land one bit lower than in 565: 0xFFFF8040
        // becomes 0x7C00 | 0x200 | 0x8 = 0x7E08.
        const auto opaque = ((s >> 9) & 0x7C00) | ((s >> 6) & 0x3E0) | ((s >> 3) & 0x1F);
        const auto spread = ((s & 0xF800) << 10) + ((s >> 9) & 0x7C00) + ((s >> 3) & 0x1F);
        return Select(a5 == 31, opaque, BlendSpread(spread, Spread(d, kSpread555), a5, kSpread555));
    });
}

}  // namespace

// ---------------------------------------------------------------------------
// Blitters
// ---------------------------------------------------------------------------

void BlitPackedSurfaceAlpha(BlitInfo* info) {
    BySizes(info, [&](auto s, auto d) {
        SurfaceAlphaGeneric<decltype(s)::value, decltype(d)::value, false>(info);
    });
}

void BlitPackedSurfaceAlphaKey(BlitInfo* info) {
    BySizes(info, [&](auto s, auto d) {
        SurfaceAlphaGeneric<decltype(s)::value, decltype(d)::value, true>(info);
    });
}

void BlitPackedAlphaChannel(BlitInfo* info) {
    BySizes(info, [&](auto s, auto d) {
        AlphaChannelGeneric<decltype(s)::value, decltype(d)::value>(info);
    });
}

void BlitPackedToIndexedSurfaceAlpha(BlitInfo* info) {
    // The destination is one byte per pixel here, so only the source's size needs dispatching.
    gal::ByPackedSize(info->srcFormat->bytesPerPixel,
                      [&](auto s) { BlendToIndexed<decltype(s)::value, false, false>(info); });
}

void BlitPackedToIndexedSurfaceAlphaKey(BlitInfo* info) {
    gal::ByPackedSize(info->srcFormat->bytesPerPixel,
                      [&](auto s) { BlendToIndexed<decltype(s)::value, true, false>(info); });
}

void BlitPackedToIndexedAlphaChannel(BlitInfo* info) {
    gal::ByPackedSize(info->srcFormat->bytesPerPixel,
                      [&](auto s) { BlendToIndexed<decltype(s)::value, false, true>(info); });
}

void BlitRgb32HalfAlpha(BlitInfo* info) {
    BlitRgb32HalfAlphaRows(info);
}

void BlitRgb32SurfaceAlpha(BlitInfo* info) {
    BlitRgb32SurfaceAlphaRows(info);
}

void BlitArgbToRgb32AlphaChannel(BlitInfo* info) {
    BlitArgbToRgb32AlphaChannelRows(info);
}

// The mask must fit the pixel layout of both surfaces, as the loop itself does not look at the
// formats' masks.
void Blit16HalfAlpha(BlitInfo* info, uint16_t mask) {
    Blit16HalfAlphaRows(info, mask);
}

void BlitRgb565SurfaceAlpha(BlitInfo* info) {
    BlitRgb565SurfaceAlphaRows(info);
}

void BlitRgb555SurfaceAlpha(BlitInfo* info) {
    BlitRgb555SurfaceAlphaRows(info);
}

void BlitArgb8888ToRgb565AlphaChannel(BlitInfo* info) {
    BlitArgb8888ToRgb565AlphaChannelRows(info);
}

void BlitArgb8888ToRgb555AlphaChannel(BlitInfo* info) {
    BlitArgb8888ToRgb555AlphaChannelRows(info);
}

// Tries the narrow fast paths first and falls back to the generic blenders. The map must already
// have its destination, which is read here without a test.
Blitter SelectAlphaBlitter(Surface* src, int kind) {
    const BlitMap* map = src->map;
    const PixelFormat* s = src->format;
    const PixelFormat* d = map->dst->format;
    const int n = d->bytesPerPixel;
    if (!s->aMask) {
        // Keyed sources leave before the fast paths, none of which compares a key.
        if (src->flags & SURFACE_COLOR_KEY)
            return n == 1 ? BlitPackedToIndexedSurfaceAlphaKey : BlitPackedSurfaceAlphaKey;
        if (n == 1) return BlitPackedToIndexedSurfaceAlpha;
        // Identity means equal depth and masks, so the source is 16-bit too and the green mask
        // alone tells the layouts apart.
        if (n == 2 && map->identity) {
            if (d->gMask == 0x7E0) return BlitRgb565SurfaceAlpha;
            if (d->gMask == 0x3E0) return BlitRgb555SurfaceAlpha;
        }
        // The colour must fill exactly the low three bytes, since the fast path overwrites the top
        // byte with 255.
        if (n == 4 && s->bytesPerPixel == 4 && HasFields(s, d->rMask, d->gMask, d->bMask) &&
            (s->rMask | s->gMask | s->bMask) == 0xFFFFFF)
            return BlitRgb32SurfaceAlpha;
        return BlitPackedSurfaceAlpha;
    }
    if (n == 1) return BlitPackedToIndexedAlphaChannel;
    if (n == 2 && IsArgbOn16(s, d)) {
        if (d->gMask == 0x7E0) return BlitArgb8888ToRgb565AlphaChannel;
        if (d->gMask == 0x3E0) return BlitArgb8888ToRgb555AlphaChannel;
    }
    // The fast path reads the weight from the top byte and blends the rest in place, so the alpha
    // must lie there and the colour masks must agree.
    if (n == 4 && s->bytesPerPixel == 4 && s->aMask == 0xFF000000 &&
        HasFields(s, d->rMask, d->gMask, d->bMask))
        return BlitArgbToRgb32AlphaChannel;
    return BlitPackedAlphaChannel;
}
