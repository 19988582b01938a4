// Packed-pixel conversion blitters: the stated conversions, the RGB565 to
// 32-bit tables for every pixel value, and every fast and generic path
// against the per-channel rule on random pixels, widths and alignments.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "blit_test_util.h"
#include "gal_test_util.h"

namespace {

using blittest::Cube;
using blittest::Pack;
using blittest::Unpack;

// Blits a 1 x 1 surface of src's format holding p onto a 1 x 1 surface of
// dst's format holding d and returns the destination pixel.
uint32_t BlitPackedOne(SurfacePtr& src, SurfacePtr& dst, uint32_t p, uint32_t d = 0) {
    // The old destination value d lets keyed tests see whether the pixel was drawn at all. The
    // source keeps its map after the call, so callers can look up the chosen blitter there.
    SetPixelAt(src.get(), 0, 0, p);
    SetPixelAt(dst.get(), 0, 0, d);
    EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    return PixelAt(dst.get(), 0, 0);
}

// Fixed inputs with their results written out, so that an error shared by the blitters and the
// reference function further down would still be noticed.
TEST(PackedBlit, StatedConversions) {
    SurfacePtr xrgb = MakeSurface(1, 1, 32);
    SurfacePtr rgb565 = MakeSurface(1, 1, 16);
    SurfacePtr rgb555 = MakeSurface(1, 1, 15);
    // 0xA1B2C3 gives 20, 44 and 24 in 565: 0xA000 + 0x0580 + 0x0018 = 0xA598. With five bits of
    // green it gives 20, 22 and 24, which is 0x52D8. The last row shows that the unused top byte
    // has no effect.
    struct {
        uint32_t in, out565, out555;
    } down[] = {
        {0x00A1B2C3, 0xA598, 0x52D8}, {0x00FFFFFF, 0xFFFF, 0x7FFF}, {0xFF00FF00, 0x07E0, 0x03E0}};
    for (auto c : down) {
        EXPECT_EQ(BlitPackedOne(xrgb, rgb565, c.in), c.out565) << std::hex << c.in;
        EXPECT_EQ(BlitPackedOne(xrgb, rgb555, c.in), c.out555) << std::hex << c.in;
    }
    // The two destinations alternate, so the source's map is rebuilt at each call, and the last
    // one built is for 555.
    EXPECT_EQ(xrgb->map->record->blitter, BlitXrgb8888ToRgb555);

    SurfacePtr argb = MakeSurface(1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    SurfacePtr rgba = MakeSurface(1, 1, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF);
    // Full green comes out as 0xFE, not 0xFF: the tables scale its upper three bits to 226 and add
    // 4 for each step of the lower three, 226 + 28 = 254.
    EXPECT_EQ(BlitPackedOne(rgb565, argb, 0xFFFF), 0xFFFFFEFFu);
    EXPECT_EQ(BlitPackedOne(rgb565, argb, 0x0841), 0xFF080808u);
    EXPECT_EQ(BlitPackedOne(rgb565, argb, 0x07E0), 0xFF00FE00u);
    // Half scale: 16 of 31 gives 131 (0x83) for red and blue, and 32 of 63 gives 129 (0x81) for
    // green.
    EXPECT_EQ(BlitPackedOne(rgb565, argb, 0x8410), 0xFF838183u);
    EXPECT_EQ(BlitPackedOne(rgb565, rgba, 0xF800), 0xFF0000FFu);

    // The generic path keeps no low bits.
    SurfacePtr rgb24 = MakeSurface(1, 1, 24);
    // 31 shifted up by 3 is 0xF8 and 63 shifted up by 2 is 0xFC, so white loses a little through
    // this path, unlike red and blue through the tables.
    BlitPackedOne(rgb565, rgb24, 0xFFFF);
    EXPECT_EQ(rgb24->pixels[0], 0xF8);
    EXPECT_EQ(rgb24->pixels[1], 0xFC);
    EXPECT_EQ(rgb24->pixels[2], 0xF8);

    // Alpha: constant 255 from a source without one, copied when both have it.
    EXPECT_EQ(BlitPackedOne(rgb24, argb, 0x123456), 0xFF123456u);
    SurfacePtr argb4444 = MakeSurface(1, 1, 16, 0xF00, 0xF0, 0xF, 0xF000);
    // The mask leaves the alpha nibble alone, which is the top of the constant 255.
    EXPECT_EQ(BlitPackedOne(xrgb, argb4444, 0x00FFFFFF) & 0xF000, 0xF000u);
    SetSurfaceAlpha(argb4444.get(), 0, 0);  // copied, not blended
    // Each 4-bit value moves into the upper half of its byte and the lower half stays 0, so alpha
    // A becomes A0 and not AA.
    EXPECT_EQ(BlitPackedOne(argb4444, argb, 0xA123), 0xA0102030u);
    EXPECT_EQ(argb4444->map->record->blitter, BlitPackedToPackedCopyAlpha);
}

// Whether the source's alpha bits take part in the key comparison depends on the blitter, and so
// on the destination: the same source pixel is drawn onto a format without alpha and skipped in
// the other two cases.
TEST(PackedBlit, KeyComparisonWithAndWithoutAlphaBits) {
    const uint32_t key = 0x11223344;
    const uint32_t nearKey = 0xEE223344;  // differs only in the alpha bits
    struct Case {
        const char* what;
        int dstDepth;
        uint32_t dr, dg, db, da;
        Blitter blitter;
        bool drawn;
    } cases[] = {
        {"raw comparison", 32, 0, 0, 0, 0, BlitPackedToPackedKey, true},
        {"both with alpha", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, BlitPackedToPackedKeyCopyAlpha,
         false},
        {"into 8 bits", 8, 0, 0, 0, 0, BlitPackedToIndexedKey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr src = MakeSurface(1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        SurfacePtr dst = MakeSurface(1, 1, c.dstDepth, c.dr, c.dg, c.db, c.da);
        if (dst->format->palette) FillColorCubePalette(dst->format->palette->colors, 8);
        // Blending is switched off because a source with an alpha mask would otherwise get an
        // alpha blitter instead of a keyed one.
        SetSurfaceAlpha(src.get(), 0, 0);
        SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, key);
        // 0x5A is the old destination value; finding it again means that the pixel was skipped.
        const uint32_t out = BlitPackedOne(src, dst, nearKey, 0x5A);
        EXPECT_EQ(src->map->record->blitter, c.blitter);
        EXPECT_EQ(out != 0x5A, c.drawn);
        EXPECT_EQ(BlitPackedOne(src, dst, key, 0x5A), 0x5Au) << "the key itself is never drawn";
    }
    SurfacePtr src = MakeSurface(1, 1, 16, 0xF00, 0xF0, 0xF, 0xF000);
    SurfacePtr dst = MakeSurface(1, 1, 16, 0xF00, 0xF0, 0xF, 0xF000);
    SetSurfaceAlpha(src.get(), 0, 0);
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 0x1234);
    // 0xF234 and the key 0x1234 differ in the alpha nibble alone, which this blitter leaves out of
    // the comparison, so the pixel counts as the key.
    EXPECT_EQ(BlitPackedOne(src, dst, 0xF234, 0x5A), 0x5Au);
    EXPECT_EQ(src->map->record->blitter, Blit16To16Key);
    // One step of blue away from the key is enough to be drawn, and the 16 bits arrive unchanged.
    EXPECT_EQ(BlitPackedOne(src, dst, 0x1235, 0x5A), 0x1235u);
}

// When the palette starts with the colour cube, the cube index is already the palette index, so
// the map carries no table and the direct blitter is chosen.
TEST(PackedBlit, CubeIndicesWithoutATable) {
    SurfacePtr src = MakeSurface(2, 1, 32);
    SurfacePtr dst = MakeSurface(2, 1, 8);
    FillColorCubePalette(dst->format->palette->colors, 8);
    SetPixelAt(src.get(), 0, 0, 0xFFFFFF);
    SetPixelAt(src.get(), 1, 0, 0x808080);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(src->map->table, nullptr);
    EXPECT_EQ(src->map->record->blitter, BlitXrgb8888ToCube);
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 0xFFu);
    // The index holds three bits of red, three of green and two of blue. 0x80 gives 4, 4 and 2, so
    // binary 100 100 10, which is 0x92.
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0x92u);
}

// The four channel orders, as the chooser's table lists them.
struct Order {
    uint32_t r, g, b, a;
    Blitter blitter;
};
// The position in this list is also the index into g_rgb565To32Tables in the test below, so the
// rows must stay in the order of those tables.
const Order kOrders[] = {
    {0xFF0000, 0xFF00, 0xFF, 0xFF000000, BlitRgb565ToArgb8888},
    {0xFF, 0xFF00, 0xFF0000, 0xFF000000, BlitRgb565ToAbgr8888},
    {0xFF000000, 0xFF0000, 0xFF00, 0xFF, BlitRgb565ToRgba8888},
    {0xFF00, 0xFF0000, 0xFF000000, 0xFF, BlitRgb565ToBgra8888},
};

// Checks the tables and the blitters separately against the same formula, so a failure shows which
// of the two is wrong.
TEST(PackedBlit, Rgb565To32TablesForEveryPixel) {
    // One row of 65536 pixels holds each 16-bit value exactly once, at the index equal to that
    // value.
    std::vector<uint16_t> src(65536);
    for (uint32_t v = 0; v < 65536; ++v) src[v] = static_cast<uint16_t>(v);
    std::vector<uint32_t> out(65536);
    FormatPtr f565 = MakeFormat(16);
    for (int o = 0; o < 4; ++o) {
        SCOPED_TRACE(o);
        const Order& order = kOrders[o];
        const auto& table = g_rgb565To32Tables[o];
        FormatPtr f32 = MakeFormat(32, order.r, order.g, order.b, order.a);
        // Filled in by hand, so the blitter runs without surfaces or a map. The fields not set
        // here stay zero.
        BlitInfo info{};
        info.srcPixels = reinterpret_cast<uint8_t*>(src.data());
        info.dstPixels = reinterpret_cast<uint8_t*>(out.data());
        info.dstWidth = 65536;
        info.dstHeight = 1;
        info.srcFormat = f565.get();
        info.dstFormat = f32.get();
        order.blitter(&info);
        int wrong = 0;
        for (uint32_t v = 0; v < 65536 && wrong < 5; ++v) {
            const uint32_t r5 = v >> 11, g6 = (v >> 5) & 0x3F, b5 = v & 0x1F;
            const uint32_t r = 255 * r5 / 31, b = 255 * b5 / 31;
            // Green's six bits straddle the two bytes of the pixel, three in each, and the formula
            // rounds the upper part on its own because the two parts come from separate lookups.
            const uint32_t g = 255 * 8 * (g6 >> 3) / 63 + 4 * (g6 & 7);
            const uint32_t want =
                Pack(r, order.r) | Pack(g, order.g) | Pack(b, order.b) | Pack(255, order.a);
            // The two halves are interleaved: even slots are indexed by the pixel's low byte, odd
            // slots by its high byte. For 0x07E0 the high byte 07 contributes green 226 and the
            // low byte E0 contributes 28.
            const uint32_t sum = table[2 * (v & 0xFF)] + table[2 * (v >> 8) + 1];
            if (sum != want || out[v] != want) {
                ++wrong;
                ADD_FAILURE() << std::hex << v << ": table " << sum << ", blitter " << out[v]
                              << ", want " << want;
            }
        }
    }
}

// The chooser walks these rows until one fits, so a list has to end in a row that fits whatever is
// left.
TEST(PackedBlit, ChooserTableRows) {
    for (int bytes = 1; bytes <= 4; ++bytes) {
        const PackedBlitRow* row = g_packedBlitTable[bytes - 1];
        // A red mask of 0 ends the list. Without such a row this walk, which has no other limit,
        // would run past the table.
        while (row->srcR != 0) {
            EXPECT_EQ(row->features, 0u);
            EXPECT_EQ(row->aux, nullptr);
            ++row;
        }
        // The closing row carries the generic converter, the fallback when no special row matched.
        EXPECT_EQ(row->blitter, BlitPackedToPacked) << bytes;
    }
    // A 565 source onto ARGB with an alpha mask: the row gives constant
    // alpha; with alpha in both the copy-alpha converter serves.
    SurfacePtr src = MakeSurface(1, 1, 16, 0xF800, 0x7E0, 0x1F, 0);
    SurfacePtr argb = MakeSurface(1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, argb.get(), nullptr), 0);
    EXPECT_EQ(src->map->record->blitter, BlitRgb565ToArgb8888);
}

// ---------------------------------------------------------------------------
// Differential: every path against the per-channel rule.
// ---------------------------------------------------------------------------

struct PackedFmt {
    int depth;
    uint32_t r, g, b, a;
};
constexpr PackedFmt kPackedXrgb{32, 0xFF0000, 0xFF00, 0xFF, 0};
constexpr PackedFmt kPackedArgb{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
constexpr PackedFmt kPackedAbgr{32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000};
constexpr PackedFmt kPackedRgba{32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF};
constexpr PackedFmt kPacked565{16, 0xF800, 0x7E0, 0x1F, 0};
// Depth 15 and no alpha, as opposed to the next format, which has the same colour masks but a
// depth of 16 with the top bit as alpha.
constexpr PackedFmt kPacked555{15, 0x7C00, 0x3E0, 0x1F, 0};
constexpr PackedFmt k1555{16, 0x7C00, 0x3E0, 0x1F, 0x8000};
constexpr PackedFmt kPacked4444{16, 0xF00, 0xF0, 0xF, 0xF000};
constexpr PackedFmt kPackedRgb24{24, 0xFF0000, 0xFF00, 0xFF, 0};
constexpr PackedFmt kBgr24{24, 0xFF, 0xFF00, 0xFF0000, 0};

FormatPtr MakePacked(const PackedFmt& f) {
    return MakeFormat(f.depth, f.r, f.g, f.b, f.a);
}

// The generic conversion of one pixel: unpack colours (and alpha when it is
// copied), pack with the destination's masks; a 3-byte destination takes
// each colour byte where its mask lies.
uint32_t Convert(uint32_t p, const PackedFmt& s, const PackedFmt& d, bool copyAlpha, uint32_t old) {
    const uint32_t r = Unpack(p, s.r), g = Unpack(p, s.g), b = Unpack(p, s.b);
    // A 24-bit destination has no room for alpha, so the colours are the whole result.
    if (d.depth == 24) return Pack(r, d.r) | Pack(g, d.g) | Pack(b, d.b);
    // Without copying, a destination that has alpha bits gets them all set: 565 to 1555 sets
    // 0x8000.
    const uint32_t a = copyAlpha ? Unpack(p, s.a) : (d.a ? 255 : 0);
    (void)old;
    return Pack(r, d.r) | Pack(g, d.g) | Pack(b, d.b) | Pack(a, d.a);
}

// Source pixels: random, with a quarter of them the key (in a keyed test)
// or the key with other alpha bits.
std::function<uint32_t(std::mt19937&)> KeyedPixels(uint32_t key, uint32_t alphaMask) {
    // Captures by value, because the returned function is used after this call has ended.
    return [=](std::mt19937& rng) -> uint32_t {
        switch (rng() % 8) {
        case 0: return key;
        // Replaces just the alpha bits by random ones. With an alpha mask of 0 nothing is replaced
        // and the result is the key itself.
        case 1: return (key & ~alphaMask) | (rng() & alphaMask);
        default: return rng();
        }
    };
}

// The blitter is named in each case and handed to the runner directly, not chosen by a map, so the
// generic converters can be tried on pairs of formats at will.
TEST(PackedBlitDifferential, Conversions) {
    struct Case {
        const char* what;
        PackedFmt s, d;
        Blitter blitter;
        bool copyAlpha;
    } cases[] = {
        {"xrgb to 565", kPackedXrgb, kPacked565, BlitXrgb8888ToRgb565, false},
        {"xrgb to 555", kPackedXrgb, kPacked555, BlitXrgb8888ToRgb555, false},
        {"xrgb to argb", kPackedXrgb, kPackedArgb, BlitPackedToPacked, false},
        {"argb to xrgb", kPackedArgb, kPackedXrgb, BlitPackedToPacked, false},
        {"565 to 1555", kPacked565, k1555, BlitPackedToPacked, false},
        {"565 to 24", kPacked565, kPackedRgb24, BlitPackedToPacked, false},
        {"bgr24 to 565", kBgr24, kPacked565, BlitPackedToPacked, false},
        {"24 to abgr", kPackedRgb24, kPackedAbgr, BlitPackedToPacked, false},
        {"argb to rgba", kPackedArgb, kPackedRgba, BlitPackedToPacked, false},
        {"4444 to argb", kPacked4444, kPackedArgb, BlitPackedToPackedCopyAlpha, true},
        {"argb to 1555", kPackedArgb, k1555, BlitPackedToPackedCopyAlpha, true},
        {"rgba to abgr", kPackedRgba, kPackedAbgr, BlitPackedToPackedCopyAlpha, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormatPtr s = MakePacked(c.s), d = MakePacked(c.d);
        // The runner gets both formats, the blitter and a function that computes the expected
        // pixel from the source pixel and the old destination.
        blittest::Run(
            {s.get(),
             d.get(),
             c.blitter,
             [&](uint32_t p, uint32_t old) { return Convert(p, c.s, c.d, c.copyAlpha, old); },
             {}});
    }
}

// Expected results use the old destination pixel wherever the source matches the key, so a blitter
// that writes the key, or skips too much, differs from the reference.
TEST(PackedBlitDifferential, KeyedConversions) {
    struct Case {
        const char* what;
        PackedFmt s, d;
        Blitter blitter;
        bool maskedKey;  // compared without the source's alpha bits
    } cases[] = {
        {"same 32-bit", kPackedXrgb, kPackedXrgb, BlitPackedToPackedKey, false},
        {"argb onto xrgb", kPackedArgb, kPackedXrgb, BlitPackedToPackedKey, false},
        {"xrgb onto argb", kPackedXrgb, kPackedArgb, BlitPackedToPackedKey, false},
        {"same 565", kPacked565, kPacked565, BlitPackedToPackedKey, false},
        {"565 to 32", kPacked565, kPackedXrgb, BlitPackedToPackedKey, false},
        {"32 to 24", kPackedXrgb, kBgr24, BlitPackedToPackedKey, false},
        {"argb to 4444", kPackedArgb, kPacked4444, BlitPackedToPackedKeyCopyAlpha, true},
        {"1555 to 1555", k1555, k1555, Blit16To16Key, true},
        {"565 to 565", kPacked565, kPacked565, Blit16To16Key, true},
    };
    // The 32-bit copies between formats alike run with masked stores where
    // the processor has them, and as a vector walk elsewhere: both.
    OnBothKeyedPaths([&](bool masked) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (masked ? "" : ", vector walk"));
            FormatPtr s = MakePacked(c.s), d = MakePacked(c.d);
            // Both keys have alpha bits set where the source has some, so masked and raw
            // comparison lead to different results. In 1555, 0x9234 and 0x1234 count as the same
            // key when masked.
            const uint32_t key = c.s.depth == 32 ? 0x80402010 : 0x9234;
            // Set on the format, since no surface takes part here.
            s->colorKey = key;
            // For a source without alpha the complement of 0 is all ones, and the masked
            // comparison becomes the raw one.
            const uint32_t keyBits = c.maskedKey ? ~c.s.a : ~0u;
            const bool copyAlpha = c.blitter == BlitPackedToPackedKeyCopyAlpha;
            const bool raw = c.blitter == Blit16To16Key;
            blittest::Run({s.get(), d.get(), c.blitter,
                           [&](uint32_t p, uint32_t old) {
                               if ((p & keyBits) == (key & keyBits)) return old;
                               // Blit16To16Key copies the pixel as it is, including its alpha bit,
                               // while the other blitters go through the conversion.
                               return raw ? p : Convert(p, c.s, c.d, copyAlpha, old);
                           },
                           KeyedPixels(key, c.s.a)});
        }
    });
}

TEST(PackedBlitDifferential, IntoEightBits) {
    std::vector<uint8_t> table(256);
    // Taken modulo 256 this gives a different value for each index and leaves none in place (0
    // becomes 3, 1 becomes 10), so a blitter that skips the table is wrong at every pixel it
    // draws.
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i * 7 + 3);
    FormatPtr d = MakeFormat(8);
    struct Case {
        const char* what;
        PackedFmt s;
        Blitter blitter;
        bool useTable, keyed;
    } cases[] = {
        {"xrgb direct", kPackedXrgb, BlitXrgb8888ToCube, false, false},
        {"xrgb through the table", kPackedXrgb, BlitXrgb8888ToIndexed, true, false},
        {"565 direct", kPacked565, BlitPackedToIndexed, false, false},
        {"bgr24 through the table", kBgr24, BlitPackedToIndexed, true, false},
        {"argb keyed", kPackedArgb, BlitPackedToIndexedKey, true, true},
        {"4444 keyed direct", kPacked4444, BlitPackedToIndexedKey, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormatPtr s = MakePacked(c.s);
        const uint32_t key = c.s.depth == 16 ? 0x1234 : 0x00C0FFEE;
        // Set in the unkeyed cases too, where the source also contains key pixels; those blitters
        // have to draw them like others.
        s->colorKey = key;
        blittest::Run({s.get(), d.get(), c.blitter,
                       [&](uint32_t p, uint32_t old) {
                           // The source's alpha bits are left out on both sides, so a pixel that
                           // differs from the key in alpha alone keeps the old index.
                           if (c.keyed && (p & ~c.s.a) == (key & ~c.s.a)) return old;
                           // The colours are widened to 8 bits before the cube index is formed,
                           // which lets the same rule serve 16, 24 and 32-bit sources.
                           const uint32_t i =
                               Cube(Unpack(p, c.s.r), Unpack(p, c.s.g), Unpack(p, c.s.b));
                           return c.useTable ? uint32_t{table[i]} : i;
                       },
                       KeyedPixels(key, c.s.a), c.useTable ? table.data() : nullptr});
    }
}

}  // namespace
