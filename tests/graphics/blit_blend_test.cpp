// Blending blitters: the stated blends, and every fast path and generic
// blender against the per-channel rule (the 16-bit paths against the same
// rule on raw fields with a 5-bit alpha) on random pixels, widths and
// alignments.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "blit_test_util.h"
#include "gal_test_util.h"

namespace {

using blittest::Blend;
using blittest::Cube;
using blittest::Pack;
using blittest::Unpack;

// Both pixels are written anew on each call, so one pair of surfaces can serve several cases. The
// null rectangles blit the whole surface. Going through GAL_UpperBlit leaves the chosen blitter in
// src->map->record, which callers read afterwards.
uint32_t BlitOne(SurfacePtr& src, SurfacePtr& dst, uint32_t p, uint32_t d) {
    SetPixelAt(src.get(), 0, 0, p);
    SetPixelAt(dst.get(), 0, 0, d);
    EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    return PixelAt(dst.get(), 0, 0);
}

TEST(BlendBlit, StatedSurfaceAlpha32) {
    SurfacePtr src = MakeSurface(1, 1, 32);
    SurfacePtr dst = MakeSurface(1, 1, 32);
    SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 128);
    // Each channel is d + floor((s - d) * alpha / 256). Red gives floor(127.5) = 127; blue gives
    // 255 + floor(-127.5) = 127. Truncating toward zero would leave blue at 128. The top byte
    // comes out as FF although neither pixel had it set.
    EXPECT_EQ(BlitOne(src, dst, 0x00FF0000, 0x000000FF), 0xFF7F007Fu);
    SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 64);
    // At 64, red is floor(63.75) = 63 (3F) and blue is 255 - 64 = 191 (BF).
    EXPECT_EQ(BlitOne(src, dst, 0x00FF0000, 0x000000FF), 0xFF3F00BFu);
    EXPECT_EQ(src->map->record->blitter, BlitRgb32SurfaceAlpha);
    SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 200);
    EXPECT_EQ(BlitOne(src, dst, 0xFFFFFF, 0), 0xFFC7C7C7u);
    // The generic blender writes the constant alpha: 0 without an alpha mask.
    SurfacePtr bgr = MakeSurface(1, 1, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    EXPECT_EQ(BlitOne(src, bgr, 0xFFFFFF, 0xFF000000), 0x00C7C7C7u);
    EXPECT_EQ(src->map->record->blitter, BlitPackedSurfaceAlpha);
}

TEST(BlendBlit, StatedAlphaChannel32) {
    SurfacePtr src = MakeSurface(1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    SurfacePtr dst = MakeSurface(1, 1, 32);
    // The alpha is taken from the source pixel, while the destination's top byte, 0x12 here, is
    // kept and not blended.
    EXPECT_EQ(BlitOne(src, dst, 0x80FF0000, 0x120000FF), 0x127F007Fu);
    EXPECT_EQ(src->map->record->blitter, BlitArgbToRgb32AlphaChannel);
    // Alpha 255 is a plain copy on this path: the blend would turn A1 into A0, since 161 * 255 /
    // 256 is 160.4. Alpha 0, in the next case, leaves the destination as it was.
    EXPECT_EQ(BlitOne(src, dst, 0xFFA1B2C3, 0x55000000), 0x55A1B2C3u);
    EXPECT_EQ(BlitOne(src, dst, 0x00A1B2C3, 0x5512EF34), 0x5512EF34u);
    // The generic blender: opaque ends one short of a higher source channel,
    // and the destination's own alpha stays.
    SurfacePtr rgb24 = MakeSurface(1, 1, 24);
    // Red and blue are floor(255 * 255 / 256) = 254 (FE). Green falls from 255 by the rounded-up
    // 255 and so reaches exactly 0.
    EXPECT_EQ(BlitOne(src, rgb24, 0xFFFF00FF, 0x00FF00), 0xFE00FEu);
    EXPECT_EQ(src->map->record->blitter, BlitPackedAlphaChannel);
    SurfacePtr abgr4444 = MakeSurface(1, 1, 16, 0xF, 0xF0, 0xF00, 0xF000);
    // Alpha 0x40 takes a quarter off the destination's blue, F to B. Red is full on both sides and
    // stays F, and the alpha field stays 5.
    EXPECT_EQ(BlitOne(src, abgr4444, 0x40FF0000, 0x5F0F), 0x5B0Fu);
}

TEST(BlendBlit, StatedSixteenBit) {
    SurfacePtr s565 = MakeSurface(1, 1, 16);
    SurfacePtr d565 = MakeSurface(1, 1, 16);
    SetSurfaceAlpha(s565.get(), SURFACE_ALPHA, 128);
    // The alpha is cut to 5 bits, 128 >> 3 = 16. Red is floor(31 * 16 / 32) = 15 and blue is 31 +
    // floor(-15.5) = 15, which pack to 780F.
    EXPECT_EQ(BlitOne(s565, d565, 0xF800, 0x001F), 0x780Fu);
    SetSurfaceAlpha(s565.get(), SURFACE_ALPHA, 64);
    EXPECT_EQ(BlitOne(s565, d565, 0xF800, 0x001F), 0x3817u);
    EXPECT_EQ(s565->map->record->blitter, BlitRgb565SurfaceAlpha);
    SetSurfaceAlpha(s565.get(), SURFACE_ALPHA, 250);
    // Surface alpha 250 becomes 31, which still blends: 31 * 31 / 32 gives 30 and, for green, 63 *
    // 31 / 32 gives 61. White over black therefore ends just below white.
    EXPECT_EQ(BlitOne(s565, d565, 0xFFFF, 0), 0xF7BEu);

    SurfacePtr argb = MakeSurface(1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    EXPECT_EQ(BlitOne(argb, d565, 0x80FF0000, 0x001F), 0x780Fu);
    EXPECT_EQ(argb->map->record->blitter, BlitArgb8888ToRgb565AlphaChannel);
    EXPECT_EQ(BlitOne(argb, d565, 0xFFFF0000, 0x001F), 0xF800u);
    // With an alpha channel, 5-bit alpha 31 is a copy, so F8 is the lowest alpha that keeps white
    // whole. F7 in the next case is 30, giving 29 for red and blue and 59 for green, or EF7D.
    EXPECT_EQ(BlitOne(argb, d565, 0xF8FFFFFF, 0), 0xFFFFu);
    EXPECT_EQ(BlitOne(argb, d565, 0xF7FFFFFF, 0), 0xEF7Du);
    SurfacePtr d555 = MakeSurface(1, 1, 15);
    EXPECT_EQ(BlitOne(argb, d555, 0x80FF0000, 0x001F), 0x3C0Fu);

    // RGB555 at 50%: an unused top bit in the source does not reach red.
    SurfacePtr s555 = MakeSurface(1, 1, 15);
    SetSurfaceAlpha(s555.get(), SURFACE_ALPHA, 128);
    EXPECT_EQ(BlitOne(s555, d555, 0xFC00, 0x0000), 0x3C00u);
    // The top bit survives only because both pixels have it set; blue 31 blended with 31 stays 31.
    EXPECT_EQ(BlitOne(s555, d555, 0x801F, 0x801F), 0x801Fu);
}

TEST(BlendBlit, KeysWithAlpha) {
    // Per-surface alpha honours the key (all bits); the alpha channel
    // ignores it.
    SurfacePtr src = MakeSurface(1, 1, 32);
    SurfacePtr dst = MakeSurface(1, 1, 32);
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 0x123456);
    SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 100);
    EXPECT_EQ(BlitOne(src, dst, 0x123456, 0xABCDEF), 0xABCDEFu);
    EXPECT_EQ(src->map->record->blitter, BlitPackedSurfaceAlphaKey);
    // One bit away from the key is enough for the pixel to be blended.
    EXPECT_NE(BlitOne(src, dst, 0x123457, 0xABCDEF), 0xABCDEFu);

    SurfacePtr argb = MakeSurface(1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    SetSurfaceColorKey(argb.get(), SURFACE_COLOR_KEY, 0xFF123456);
    // The pixel equals the key in all 32 bits and is still drawn. Its alpha of 255 copies the
    // colour, under the destination's zero top byte.
    EXPECT_EQ(BlitOne(argb, dst, 0xFF123456, 0xABCDEF), 0x123456u);
}

TEST(BlendBlit, IntoEightBits) {
    SurfacePtr src = MakeSurface(2, 1, 32);
    SurfacePtr dst = MakeSurface(2, 1, 8);
    FillColorCubePalette(dst->format->palette->colors, 8);
    // The blend needs the destination's colour, so its index is first looked up in the palette.
    // The blended colour is then turned into a colour cube index.
    SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 128);
    SetPixelAt(src.get(), 0, 0, 0xFFFFFF);
    SetPixelAt(src.get(), 1, 0, 0xFF0000);
    SetPixelAt(dst.get(), 0, 0, 0x00);  // black
    SetPixelAt(dst.get(), 1, 0, 0x03);  // (0, 0, 255)
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(src->map->record->blitter, BlitPackedToIndexedSurfaceAlpha);
    // The destination palette is the colour cube itself, so cube indices are stored without a
    // translation table.
    EXPECT_EQ(src->map->table, nullptr);
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), Cube(127, 127, 127));
    // Red over blue gives 127 in both channels, as in the 32-bit case, before the colour is
    // reduced to a cube index.
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), Cube(127, 0, 127));
}

// ---------------------------------------------------------------------------
// Differential
// ---------------------------------------------------------------------------

struct Fmt {
    int depth;
    // Channel masks within the pixel value; a is 0 where the format has no alpha channel.
    uint32_t r, g, b, a;
};
constexpr Fmt kXrgb{32, 0xFF0000, 0xFF00, 0xFF, 0};
constexpr Fmt kXbgr{32, 0xFF, 0xFF00, 0xFF0000, 0};
constexpr Fmt kArgb{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
constexpr Fmt kAbgr{32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000};
constexpr Fmt kRgba{32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF};
constexpr Fmt k565{16, 0xF800, 0x7E0, 0x1F, 0};
constexpr Fmt kBgr565{16, 0x1F, 0x7E0, 0xF800, 0};
constexpr Fmt k555{15, 0x7C00, 0x3E0, 0x1F, 0};
constexpr Fmt kBgr555{15, 0x1F, 0x3E0, 0x7C00, 0};
constexpr Fmt k4444{16, 0xF00, 0xF0, 0xF, 0xF000};
constexpr Fmt kRgb24{24, 0xFF0000, 0xFF00, 0xFF, 0};

FormatPtr Make(const Fmt& f) {
    return MakeFormat(f.depth, f.r, f.g, f.b, f.a);
}

// The values sit on both sides of the steps: 7 and 8 become 5-bit alpha 0 and 1, 247 and 248
// become 30 and 31, and 127 and 129 surround the separate 50% blend.
const int kAlphas[] = {0, 1, 7, 8, 64, 127, 128, 129, 200, 247, 248, 254};

// Source pixels with a third of the alphas at the ends of the range.
uint32_t AlphaPixel(std::mt19937& rng) {
    const uint32_t p = rng();
    switch (rng() % 6) {
    // The forced byte is the top one, which is the alpha of ARGB and ABGR. In RGBA it is red, so
    // there the alpha stays random.
    case 0: return p | 0xFF000000;
    case 1: return p & 0x00FFFFFF;
    default: return p;
    }
}

// Only the colour channels are blended. Alpha and unused bits come back as 0, and each caller adds
// what its blitter leaves there.
uint32_t BlendPixel(uint32_t s, uint32_t d, const Fmt& sf, const Fmt& df, uint32_t a) {
    return Pack(Blend(Unpack(d, df.r), Unpack(s, sf.r), a), df.r) |
           Pack(Blend(Unpack(d, df.g), Unpack(s, sf.g), a), df.g) |
           Pack(Blend(Unpack(d, df.b), Unpack(s, sf.b), a), df.b);
}

// The 50% blend of 16-bit pixels as one masked sum: each field's lowest bit
// cleared, the halves added, the bit both had put back. On RGB555 the unused
// top bit stays set where both pixels have it.
uint32_t HalfFormula(uint32_t s, uint32_t d, uint32_t m) {
    // Clearing the lowest bits keeps the shift from pushing them into the field below. Fields 5
    // and 3 give (4 + 2) / 2 + 1 = 4; fields 5 and 2 give 3, the floor of 3.5. The sum may need 17
    // bits, which uint32_t holds until the shift.
    return ((((s & m) + (d & m)) >> 1) + (s & d & ~m)) & 0xFFFF;
}

// The 16-bit rule on raw fields: f_d + floor((f_s - f_d) * a5 / 32).
uint32_t BlendFields(uint32_t s, uint32_t d, const Fmt& f, uint32_t a5) {
    uint32_t out = 0;
    for (uint32_t mask : {f.r, f.g, f.b}) {
        const int shift = std::countr_zero(mask);
        const int fs = static_cast<int>((s & mask) >> shift);
        const int fd = static_cast<int>((d & mask) >> shift);
        const int num = (fs - fd) * static_cast<int>(a5);
        // Integer division truncates toward zero, so negative differences are rounded down by
        // hand. For 0 over 31 at a5 = 16, num is -496 and q is -(527 / 32) = -16, leaving 15.
        const int q = num >= 0 ? num / 32 : -((-num + 31) / 32);
        // With a5 from 0 to 31 the result lies between fd and fs, so it can't spill into the next
        // field.
        out |= static_cast<uint32_t>(fd + q) << shift;
    }
    return out;
}

TEST(BlendBlitDifferential, SurfaceAlphaFastPaths) {
    for (int alpha : kAlphas) {
        SCOPED_TRACE(alpha);
        for (const Fmt& f : {kXrgb, kXbgr}) {
            FormatPtr s = Make(f), d = Make(f);
            // The alpha goes straight into the format, because the blitter under test is named
            // here and not chosen by a surface map.
            s->alpha = static_cast<uint8_t>(alpha);
            blittest::Run({s.get(),
                           d.get(),
                           BlitRgb32SurfaceAlpha,
                           [&](uint32_t sp, uint32_t dp) {
                               // One blitter serves both channel orders, and it sets the top byte
                               // to FF whatever the pixels held there.
                               return BlendPixel(sp, dp, f, f, alpha) | 0xFF000000;
                           },
                           {}});
        }
        for (const Fmt& f : {k565, k555}) {
            FormatPtr s = Make(f), d = Make(f);
            s->alpha = static_cast<uint8_t>(alpha);
            const bool is565 = f.g == 0x7E0;
            // 128 takes the 50% blend, which is floor((s + d) / 2) per field.
            const uint32_t a5 = alpha == 128 ? 16 : alpha >> 3;
            blittest::Run({s.get(),
                           d.get(),
                           is565 ? BlitRgb565SurfaceAlpha : BlitRgb555SurfaceAlpha,
                           [&](uint32_t sp, uint32_t dp) {
                               // Only the 50% blend on RGB555 can leave the unused top bit set,
                               // and only where both pixels have it. At other alphas the expected
                               // bit is 0.
                               const uint32_t top = alpha == 128 && !is565
                                                        ? HalfFormula(sp, dp, 0x7BDE) & 0x8000
                                                        : 0;
                               return BlendFields(sp, dp, f, a5) | top;
                           },
                           {}});
        }
    }
}

TEST(BlendBlitDifferential, HalfBlends) {
    FormatPtr x = Make(kXrgb);
    blittest::Run(
        {x.get(),
         x.get(),
         BlitRgb32HalfAlpha,
         [&](uint32_t s, uint32_t d) { return BlendPixel(s, d, kXrgb, kXrgb, 128) | 0xFF000000; },
         {}});
    for (const Fmt& f : {k565, k555}) {
        FormatPtr s = Make(f);
        blittest::Run({s.get(),
                       s.get(),
                       [](BlitInfo* info) {
                           // Blit16HalfAlpha takes the mask as a second argument, so this wrapper
                           // gives it the one-argument form of a blitter. Each mask has the lowest
                           // bit of every field cleared; the RGB555 mask also leaves out the
                           // unused top bit.
                           Blit16HalfAlpha(info, info->srcFormat->gMask == 0x7E0 ? 0xF7DE : 0x7BDE);
                       },
                       [&](uint32_t sp, uint32_t dp) {
                           return BlendFields(sp, dp, f, 16) |
                                  (f.g == 0x3E0 ? HalfFormula(sp, dp, 0x7BDE) & 0x8000 : 0);
                       },
                       {}});
    }
}

TEST(BlendBlitDifferential, AlphaChannelFastPaths) {
    struct Case {
        const char* what;
        Fmt s, d;
        Blitter blitter;
    } cases[] = {
        {"argb onto xrgb", kArgb, kXrgb, BlitArgbToRgb32AlphaChannel},
        {"abgr onto abgr", kAbgr, kAbgr, BlitArgbToRgb32AlphaChannel},
        {"argb onto 565", kArgb, k565, BlitArgb8888ToRgb565AlphaChannel},
        {"abgr onto bgr565", kAbgr, kBgr565, BlitArgb8888ToRgb565AlphaChannel},
        {"argb onto 555", kArgb, k555, BlitArgb8888ToRgb555AlphaChannel},
        {"abgr onto bgr555", kAbgr, kBgr555, BlitArgb8888ToRgb555AlphaChannel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormatPtr s = Make(c.s), d = Make(c.d);
        const bool wide = c.d.depth == 32;
        blittest::Run({s.get(), d.get(), c.blitter,
                       [&](uint32_t sp, uint32_t dp) {
                           // Holds for each case above, as all their sources keep alpha in the top
                           // byte.
                           const uint32_t a = sp >> 24;
                           if (wide) {
                               const uint32_t top = dp & 0xFF000000;
                               // The 32-bit cases have the same channel order on both sides, so an
                               // opaque pixel can be copied without unpacking its channels.
                               if (a == 255) return (sp & 0xFFFFFF) | top;
                               return BlendPixel(sp, dp, c.s, c.d, a) | top;
                           }
                           // The source in the destination's fields: the top
                           // bits of each channel.
                           const uint32_t fields = Pack(Unpack(sp, c.s.r), c.d.r) |
                                                   Pack(Unpack(sp, c.s.g), c.d.g) |
                                                   Pack(Unpack(sp, c.s.b), c.d.b);
                           // Alphas 248 to 255 all count as opaque here; blending at 31/32 would
                           // lose a step from a full field over black.
                           if ((a >> 3) == 31) return fields;
                           return BlendFields(fields, dp, c.d, a >> 3);
                       },
                       AlphaPixel});
    }
}

TEST(BlendBlitDifferential, GenericBlenders) {
    struct Case {
        const char* what;
        Fmt s, d;
    } cases[] = {
        {"xrgb onto 565", kXrgb, k565},  {"565 onto xbgr", k565, kXbgr},
        {"24 onto 4444", kRgb24, k4444}, {"xrgb onto 24", kXrgb, kRgb24},
        {"565 onto argb", k565, kArgb},  {"555 onto 565", k555, k565},
    };
    for (const Case& c : cases) {
        // 255 has no shortcut in the generic blenders: white over black ends at 254, so the plain
        // formula is expected for every alpha.
        for (int alpha : {0, 1, 100, 128, 255}) {
            for (bool keyed : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.what << " alpha " << alpha << (keyed ? " keyed" : ""));
                FormatPtr s = Make(c.s), d = Make(c.d);
                s->alpha = static_cast<uint8_t>(alpha);
                // The key is cut to the source's depth, 0x5678 for the 15- and 16-bit formats, so
                // that a pixel can equal it. The 64-bit 1 keeps the shift by 32 defined.
                const uint32_t key = 0x00345678 & ((1ull << c.s.depth) - 1);
                // The key is set in the unkeyed runs too, where pixels equal to it must still be
                // blended.
                s->colorKey = key;
                // A destination with an alpha mask gets full alpha, such as F000 for 4444,
                // whatever it held before. Without a mask nothing is added.
                const uint32_t constant = c.d.a ? Pack(255, c.d.a) : 0;
                // The pixel generator returns the key about one time in four; random 32-bit values
                // would almost never hit it.
                blittest::Run(
                    {s.get(), d.get(), keyed ? BlitPackedSurfaceAlphaKey : BlitPackedSurfaceAlpha,
                     [&](uint32_t sp, uint32_t dp) {
                         if (keyed && sp == key) return dp;
                         uint32_t out = BlendPixel(sp, dp, c.s, c.d, alpha) | constant;
                         if (c.d.depth == 24) out &= 0xFFFFFF;
                         return out;
                     },
                     [&](std::mt19937& rng) { return rng() % 4 ? rng() : key; }, nullptr, 100});
            }
        }
    }
    struct ChannelCase {
        const char* what;
        Fmt s, d;
    } channels[] = {
        {"4444 onto xrgb", k4444, kXrgb}, {"argb onto 4444", kArgb, k4444},
        {"rgba onto 24", kRgba, kRgb24},  {"abgr onto 565", kAbgr, k565},
        {"argb onto rgba", kArgb, kRgba},
    };
    for (const ChannelCase& c : channels) {
        SCOPED_TRACE(c.what);
        FormatPtr s = Make(c.s), d = Make(c.d);
        blittest::Run({s.get(), d.get(), BlitPackedAlphaChannel,
                       [&](uint32_t sp, uint32_t dp) {
                           // Alpha is read through the source's own mask, since it is the low byte
                           // in RGBA and four bits in 4444. The destination's alpha bits pass
                           // through unchanged, and there is no copy at 255.
                           return BlendPixel(sp, dp, c.s, c.d, Unpack(sp, c.s.a)) | (dp & c.d.a);
                       },
                       AlphaPixel});
    }
}

TEST(BlendBlitDifferential, IntoEightBits) {
    FormatPtr d = MakeFormat(8);
    // A fixed seed gives the same palette in each run, so a failure can be repeated.
    std::mt19937 rng(9);
    for (int i = 0; i < 256; ++i)
        d->palette->colors[i] = RGBEntry{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0};
    ASSERT_EQ(SetPaletteSize(d->palette, 200), 1);  // indices past it read as black
    std::vector<uint8_t> table(256);
    // 255 - i never equals i, so a blitter that skips the table gets every blended pixel wrong.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
    const Palette* pal = d->palette;
    auto colour = [&](uint32_t i) { return i < 200 ? pal->colors[i] : RGBEntry{0, 0, 0, 0}; };
    struct Case {
        const char* what;
        Fmt s;
        Blitter blitter;
        // keyed makes pixels equal to the key leave the destination alone; channel takes alpha
        // from the pixel in place of the surface's 77.
        bool keyed, channel;
    } cases[] = {
        {"surface alpha", kXrgb, BlitPackedToIndexedSurfaceAlpha, false, false},
        {"surface alpha keyed", k565, BlitPackedToIndexedSurfaceAlphaKey, true, false},
        {"alpha channel", kArgb, BlitPackedToIndexedAlphaChannel, false, true},
        {"4444 channel", k4444, BlitPackedToIndexedAlphaChannel, false, true},
    };
    for (const Case& c : cases) {
        for (bool withTable : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (withTable ? " table" : ""));
            FormatPtr s = Make(c.s);
            s->alpha = 77;
            s->colorKey = 0x1234;
            blittest::Run({s.get(), d.get(), c.blitter,
                           [&](uint32_t sp, uint32_t dp) {
                               // A keyed pixel keeps the destination index as it is, and the table
                               // isn't applied to it.
                               if (c.keyed && sp == 0x1234) return dp;
                               const uint32_t a = c.channel ? Unpack(sp, c.s.a) : 77;
                               // The destination index is read through the palette, but the result
                               // is a cube index and not the nearest of these random palette
                               // colours. Only the table, where there is one, maps it further.
                               const RGBEntry e = colour(dp);
                               const uint32_t i = Cube(Blend(e.r, Unpack(sp, c.s.r), a),
                                                       Blend(e.g, Unpack(sp, c.s.g), a),
                                                       Blend(e.b, Unpack(sp, c.s.b), a));
                               return withTable ? uint32_t{table[i]} : i;
                           },
                           [](std::mt19937& r) { return r() % 4 ? r() : 0x1234u; },
                           withTable ? table.data() : nullptr, 100});
        }
    }
}

}  // namespace
