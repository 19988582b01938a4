// Run-length encoding of surfaces: the byte layouts of both encodings,
// decode(encode(s)) against the original for random keyed and alpha
// surfaces, the refusals, and the life cycle (encoded by a blit, decoded
// by key, alpha, format and pixel changes, out of memory on both sides).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "capture.h"
#include "gal_test_util.h"
#include "gdi.h"
#include "graphics/blit.h"
#include "rle_test_util.h"

namespace {

using rletest::BlockIs;
using rletest::Bytes;
using rletest::Paint;

// Red, green, blue and alpha masks in the order MakeSurface takes them. Alpha sits in the top
// byte, so literals such as 0x64ABCDEF below read as alpha 0x64 and colour ABCDEF.
constexpr uint32_t kRleArgb[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};

// Sets the key and the permission to encode but does not encode; that waits for EncodeSurfaceRle
// or a blit. Tests paint after this call and before encoding, because an encoded surface that owns
// its buffer has null pixels. Masks left at 0 select the default layout for the depth, 565 for 16
// bits.
SurfacePtr Keyed(int w, int h, int depth, uint32_t key, uint32_t r = 0, uint32_t g = 0,
                 uint32_t b = 0, uint32_t a = 0) {
    SurfacePtr s = MakeSurface(w, h, depth, r, g, b, a);
    SetSurfaceColorKey(s.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, key);
    return s;
}

// Surface alpha is 255, so only the alpha byte of each pixel decides between transparent,
// translucent and opaque.
SurfacePtr Argb(int w, int h) {
    SurfacePtr s = MakeSurface(w, h, 32, kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]);
    SetSurfaceAlpha(s.get(), SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 255);
    return s;
}

// Encodes an alpha surface for dst the way a blit does.
void EncodeFor(Surface* src, Surface* dst) {
    SurfaceRect at{0, 0, 0, 0};
    // A fatal assertion returns only from this helper, not from the test that called it, so a
    // failed blit shows up again in the caller's own checks.
    ASSERT_EQ(GAL_UpperBlit(src, nullptr, dst, &at), 0);
}

// Row by row, so pixel (x, y) is element y * w + x. The tests call it only while the surface is
// plain: before encoding, or after something has decoded it.
std::vector<uint32_t> PixelsOf(const Surface* s) {
    std::vector<uint32_t> v;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) v.push_back(PixelAt(s, x, y));
    return v;
}

// ---------------------------------------------------------------------------
// Colour-key layouts
// ---------------------------------------------------------------------------

TEST(RleColorKeyLayout, LongRunsAreSplitAndTrailingBlankLinesDropped) {
    // 300 transparent, 300 stored, 10 transparent; then two blank lines.
    SurfacePtr s = Keyed(610, 3, 8, 0);
    // One-byte counts stop at 255, so 300 transparent pixels become skips of 255 and 45, and 300
    // stored ones become runs of 255 and 45. The second skip shares its record with the first run,
    // giving (255,0), (45,255), (0,45).
    Paint(s.get(), [](int x, int y) { return y == 0 && x >= 300 && x < 600 ? 9u : 0u; });
    ASSERT_EQ(EncodeSurfaceRle(s.get()), 0);
    Bytes want;
    want.Rec1(255, 0).Rec1(45, 255).Pixels(9, 1, 255).Rec1(0, 45).Pixels(9, 1, 45);
    // The closing skip brings the row to 255 + 45 + 255 + 45 + 10 = 610 pixels. The two blank rows
    // leave no records, and (0,0) ends the block.
    want.Rec1(10, 0).Rec1(0, 0);
    EXPECT_TRUE(BlockIs(s.get(), want));
    EXPECT_EQ(s->pixels, nullptr) << "an owned buffer is released while encoded";
}

TEST(RleColorKeyLayout, RecordsOfEveryPixelSize) {
    // A non-zero aMask makes the test build the surface with explicit masks; with 0 it uses the
    // default layout of the depth.
    struct Case {
        const char* what;
        int w, h, depth;
        uint32_t key, aMask;
        std::vector<uint32_t> pixels;  // row by row
        Bytes want;
    };
    // In the blank-line row, the first row is empty but followed by pixels, so it costs a (4,0)
    // record, while the empty last row costs nothing. In the last row, 0x7F123456 and 0xFF123456
    // both match the key 0x00123456 in their colour bits and are skipped; 0x80123457 is stored
    // whole, alpha byte included.
    const Case cases[] = {
        {"fully transparent: the end marker alone", 5, 2, 16, 0x1234, 0,
         std::vector<uint32_t>(10, 0x1234), Bytes().Rec1(0, 0)},
        {"blank line inside is kept", 4, 3, 8, 0, 0, {0, 0, 0, 0, 0, 7, 7, 0, 0, 0, 0, 0},
         Bytes().Rec1(4, 0).Rec1(1, 2).Pixels(7, 1, 2).Rec1(1, 0).Rec1(0, 0)},
        {"16 bits", 3, 1, 16, 0xF81F, 0, {0x1234, 0xF81F, 0xABCD},
         Bytes().Rec1(0, 1).Pixel(0x1234, 2).Rec1(1, 1).Pixel(0xABCD, 2).Rec1(0, 0)},
        {"24 bits", 3, 1, 24, 0xFF00FF, 0, {0xFF00FF, 0x112233, 0x445566},
         Bytes().Rec1(1, 2).Pixel(0x112233, 3).Pixel(0x445566, 3).Rec1(0, 0)},
        {"32 bits: 2-byte counts", 3, 1, 32, 0xFF00FF, 0, {0x010203, 0xFF00FF, 0xFF00FF},
         Bytes().Rec2(0, 1).Pixel(0x010203, 4).Rec2(2, 0).Rec2(0, 0)},
        {"key bits only: alpha takes no part", 3, 1, 32, 0x00123456, 0xFF000000,
         {0x7F123456, 0xFF123456, 0x80123457},
         Bytes().Rec2(2, 1).Pixel(0x80123457, 4).Rec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr s = Keyed(c.w, c.h, c.depth, c.key, 0, 0, 0, 0);
        // Replaces the surface just made, since the alpha mask has to be part of the format before
        // the key is compared with any pixel.
        if (c.aMask) s = Keyed(c.w, c.h, c.depth, c.key, kRleArgb[0], kRleArgb[1], kRleArgb[2], c.aMask);
        Paint(s.get(), [&](int x, int y) { return c.pixels[static_cast<size_t>(y * c.w + x)]; });
        ASSERT_EQ(EncodeSurfaceRle(s.get()), 0);
        EXPECT_TRUE(BlockIs(s.get(), c.want));
    }
}

// Four-byte pixels have two-byte counts, so the split comes at 65535: 70000 = 65535 + 4465. One
// surface puts the long stretch in the skip count and the other in the run count.
TEST(RleColorKeyLayout, FourBytePixelsSplitAt65535) {
    constexpr int kW = 70001;
    SurfacePtr skip = Keyed(kW, 1, 32, 0);
    // Only the last pixel is written. The other 70000 must already equal the key 0, so this relies
    // on MakeSurface handing out zeroed pixels.
    SetPixelAt(skip.get(), kW - 1, 0, 0xABCDEF);
    ASSERT_EQ(EncodeSurfaceRle(skip.get()), 0);
    EXPECT_TRUE(BlockIs(skip.get(),
                        Bytes().Rec2(65535, 0).Rec2(4465, 1).Pixel(0xABCDEF, 4).Rec2(0, 0)));

    SurfacePtr run = Keyed(kW, 1, 32, 0);
    Paint(run.get(), [](int x, int) { return x == 0 ? 0u : 5u; });
    ASSERT_EQ(EncodeSurfaceRle(run.get()), 0);
    Bytes want;
    // The single transparent pixel shares a record with the first 65535 stored ones; the remaining
    // 4465 follow with a skip of 0.
    want.Rec2(1, 65535).Pixels(5, 4, 65535).Rec2(0, 4465).Pixels(5, 4, 4465).Rec2(0, 0);
    EXPECT_TRUE(BlockIs(run.get(), want));
}

// ---------------------------------------------------------------------------
// Per-pixel-alpha layouts
// ---------------------------------------------------------------------------

TEST(RleAlphaLayout, SectionsOver565) {
    // Alpha 0 is in neither section, 1 and 254 are translucent (5-bit
    // alpha 0 and 31), 255 is opaque. Colour FF8040 is 565 0xFC08.
    SurfacePtr src = Argb(4, 2);
    // In the opaque section three pixels are skipped and one is stored as plain 565. In the
    // translucent section one is skipped, two are stored and a (1,0) record completes the row.
    const uint32_t row[4] = {0x00FF8040, 0x01FF8040, 0xFEFF8040, 0xFFFF8040};
    Paint(src.get(), [&](int x, int y) { return y == 0 ? row[x] : 0u; });
    SurfacePtr dst = MakeSurface(4, 2, 16);
    EncodeFor(src.get(), dst.get());
    Bytes want;
    want.Header(dst->format).Rec1(3, 1).Pixel(0xFC08, 2);
    // A translucent pixel takes 32 bits: green moves to the upper half, red and blue stay in the
    // lower, and the 5-bit alpha fills bits 5 to 9, which green has left. For 0xFC08 that gives
    // 0x0400F808 with alpha 0; alpha 254 >> 3 = 31 adds 0x3E0, giving 0x0400FBE8.
    want.Rec2(1, 2).Pixel(0x0400F808, 4).Pixel(0x0400FBE8, 4).Rec2(1, 0).Rec1(0, 0);
    EXPECT_TRUE(BlockIs(src.get(), want));
}

TEST(RleAlphaLayout, GapBeforeTheTranslucentSection) {
    // The opaque section ends 2 bytes past a multiple of 4: two bytes of gap.
    SurfacePtr src = Argb(3, 1);
    // Opaque blue, transparent, half-transparent blue: the opaque section is a record and a pixel
    // (4 bytes) plus a skip of 2 (2 bytes), 6 bytes in all. The translucent section starts on a
    // multiple of 4, hence the padding.
    const uint32_t row[3] = {0xFF0000FF, 0x00000000, 0x800000FF};
    Paint(src.get(), [&](int x, int) { return row[x]; });
    SurfacePtr dst = MakeSurface(3, 1, 16, 0x7C00, 0x03E0, 0x001F);
    EncodeFor(src.get(), dst.get());
    Bytes want;
    want.Header(dst->format).Rec1(0, 1).Pixel(0x001F, 2).Rec1(2, 0).Zeros(2);
    // Alpha 0x80 >> 3 = 16, shifted to bit 5, is 0x200; with blue 0x1F and no green the pixel is
    // 0x0000021F.
    want.Rec2(2, 1).Pixel(0x0000021F, 4).Rec1(0, 0);
    EXPECT_TRUE(BlockIs(src.get(), want));
}

TEST(RleAlphaLayout, SectionsOver32Bits) {
    SurfacePtr src = Argb(3, 1);
    // Over 32 bits the translucent pixel keeps its full alpha of 0x64. Records and pixels are all
    // 4 bytes long here, so no gap can arise between the sections. The middle pixel is white but
    // has alpha 0, so its colour appears nowhere.
    const uint32_t row[3] = {0xFF123456, 0x00FFFFFF, 0x64ABCDEF};
    Paint(src.get(), [&](int x, int) { return row[x]; });
    SurfacePtr dst = MakeSurface(3, 1, 32);
    EncodeFor(src.get(), dst.get());
    Bytes want;
    want.Header(dst->format).Rec2(0, 1).Pixel(0xFF123456, 4).Rec2(2, 0);
    want.Rec2(2, 1).Pixel(0x64ABCDEF, 4).Rec2(0, 0);
    EXPECT_TRUE(BlockIs(src.get(), want));
}

TEST(RleAlphaLayout, FullyTransparentIsHeaderAndEndMarker) {
    SurfacePtr src = Argb(20, 4);
    // The colours differ from column to column but the alpha byte stays 0, so this shows that
    // transparency is decided by alpha and not by a pixel value of 0.
    Paint(src.get(), [](int x, int) { return static_cast<uint32_t>(x) * 0x010101; });
    SurfacePtr dst = MakeSurface(20, 4, 16);
    EncodeFor(src.get(), dst.get());
    EXPECT_TRUE(BlockIs(src.get(), Bytes().Header(dst->format).Rec1(0, 0)));
}

// ---------------------------------------------------------------------------
// Refusals
// ---------------------------------------------------------------------------

TEST(RleEncode, RefusedSurfacesStayPlain) {
    struct Case {
        const char* what;
        int depth;
        uint32_t aMask;
        uint32_t flags;  // SetSurfaceColorKey / SetSurfaceAlpha flags
    };
    // Each row must be refused by EncodeSurfaceRle itself, because it is called directly and no
    // blit has chosen a destination. The alpha row with a mask is of a kind that is encoded
    // elsewhere here once a blit supplies a destination format.
    const Case cases[] = {
        {"4 bits per pixel", 4, 0, SURFACE_COLOR_KEY},
        {"1 bit per pixel", 1, 0, SURFACE_COLOR_KEY},
        {"surface alpha without key or alpha mask", 16, 0, SURFACE_ALPHA},
        {"per-pixel alpha with no destination yet", 32, 0xFF000000, SURFACE_ALPHA},
        {"neither key nor alpha", 16, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr s = MakeSurface(8, 4, c.depth, c.aMask ? kRleArgb[0] : 0,
                                   c.aMask ? kRleArgb[1] : 0, c.aMask ? kRleArgb[2] : 0, c.aMask);
        // Clears any alpha state the new surface starts with, so that only the flags of the row
        // are in force.
        SetSurfaceAlpha(s.get(), 0, 0);
        // Key 1 is a value that even a 1-bit surface can hold.
        if (c.flags & SURFACE_COLOR_KEY)
            SetSurfaceColorKey(s.get(), c.flags | SURFACE_RLE_ALLOWED, 1);
        if (c.flags & SURFACE_ALPHA) SetSurfaceAlpha(s.get(), c.flags | SURFACE_RLE_ALLOWED, 100);
        // Taken after the setters and just before the attempt, so the comparisons below show that
        // a refusal changes neither the flags nor the pixel buffer.
        uint8_t* pixels = s->pixels;
        const uint32_t flags = s->flags;
        EXPECT_EQ(EncodeSurfaceRle(s.get()), -1);
        EXPECT_EQ(s->flags, flags);
        EXPECT_EQ(s->pixels, pixels);
        EXPECT_EQ(s->map->record->aux, nullptr);
    }
}

// The blit has to succeed although encoding is allowed but impossible: the source stays plain,
// keeps its pixels and is drawn by RunSoftwareBlit.
TEST(RleEncode, AlphaBlitsTheEncodingCannotServeUseThePlainBlitter) {
    struct Case {
        const char* what;
        int srcDepth;
        uint32_t src[4];
        int dstDepth;
        uint32_t dst[4];
    };
    // The rows cover a source that is not 32 bits deep, destinations of 24 and 8 bits, a 32-bit
    // destination with its own alpha, and a 16-bit layout that is neither 565 nor 555. Empty masks
    // mean the default layout of the depth.
    const Case cases[] = {
        {"16-bit source", 16, {0x0F00, 0xF0, 0x0F, 0xF000}, 16, {}},
        {"24-bit destination", 32, {kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]}, 24, {}},
        {"32-bit destination with alpha", 32, {kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]}, 32,
         {kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]}},
        {"16-bit 4444 destination", 32, {kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]}, 16,
         {0x0F00, 0xF0, 0x0F, 0}},
        {"8-bit destination", 32, {kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]}, 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr src = MakeSurface(6, 3, c.srcDepth, c.src[0], c.src[1], c.src[2], c.src[3]);
        SetSurfaceAlpha(src.get(), SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 255);
        SurfacePtr dst = MakeSurface(6, 3, c.dstDepth, c.dst[0], c.dst[1], c.dst[2], c.dst[3]);
        SurfaceRect at{0, 0, 0, 0};
        EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), &at), 0);
        EXPECT_FALSE(src->flags & SURFACE_RLE_ACTIVE);
        EXPECT_NE(src->pixels, nullptr);
        EXPECT_EQ(src->map->swBlit, RunSoftwareBlit);
    }
}

// ---------------------------------------------------------------------------
// decode(encode(s))
// ---------------------------------------------------------------------------

TEST(RleRoundTrip, KeyedSurfacesComeBackWithTheKeyWhereTransparent) {
    // Checks pixel by pixel that a stored pixel comes back exactly and a transparent one comes
    // back as the full key value, whatever alpha bits it had before.
    struct Format {
        const char* what;
        int depth;
        uint32_t r, g, b, a;
    };
    const Format formats[] = {
        {"8", 8, 0, 0, 0, 0},           {"565", 16, 0, 0, 0, 0},
        {"555", 16, 0x7C00, 0x3E0, 0x1F, 0}, {"24", 24, 0, 0, 0, 0},
        {"xrgb", 32, 0, 0, 0, 0},       {"argb", 32, kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]},
    };
    // The seed is fixed and std::mt19937 gives the same sequence everywhere, so a failure repeats.
    // One generator serves all formats and widths, so adding or moving an entry changes the
    // pictures of those after it.
    std::mt19937 rng(7);
    for (const Format& f : formats) {
        // 255 and 256 lie on either side of the largest one-byte count, and a run across 613
        // pixels can need three records (255 + 255 + 103). Width 1 makes every row a single pixel.
        for (int w : {1, 3, 255, 256, 300, 613}) {
            SCOPED_TRACE(::testing::Message() << f.what << " width " << w);
            SurfacePtr s = MakeSurface(w, 1 + static_cast<int>(rng() % 9), f.depth, f.r, f.g,
                                       f.b, f.a);
            SetSurfaceAlpha(s.get(), 0, 0);
            // Depth 32 is handled apart because shifting a 32-bit value by 32 is undefined.
            const uint32_t bits = f.depth == 32 ? 0xFFFFFFFF : (1u << f.depth) - 1;
            // The bits that decide transparency: everything but the alpha mask. For argb that is
            // 0x00FFFFFF, for the other formats all bits of the pixel.
            const uint32_t keyBits = ~f.a & bits;
            const uint32_t key = rng() & bits;
            SetSurfaceColorKey(s.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, key);
            // Transparent pixels differ from the key in their alpha bits now
            // and then; stored ones differ in their key bits.
            rletest::PaintRuns(s.get(), rng, key, [&](std::mt19937& r) {
                uint32_t v;
                // Draws again while the colour equals the key's, so that the runs meant to be
                // stored really are stored; at 8 bits about one draw in 256 would match.
                do v = r() & bits;
                while ((v & keyBits) == (key & keyBits));
                return v;
            });
            // Guarantees one pixel that matches the key in colour and differs in every alpha bit.
            // With key 0x12345678 it is 0xED345678, which must be treated as transparent and come
            // back as 0x12345678.
            if (f.a) SetPixelAt(s.get(), 0, 0, (key & keyBits) | (~key & f.a));
            // The snapshot has to precede the encoding, which releases the pixels.
            const std::vector<uint32_t> before = PixelsOf(s.get());

            ASSERT_EQ(EncodeSurfaceRle(s.get()), 0);
            EXPECT_EQ(s->pixels, nullptr);
            DecodeSurfaceRle(s.get(), 1);
            ASSERT_FALSE(s->flags & SURFACE_RLE_ACTIVE);
            ASSERT_NE(s->pixels, nullptr);
            EXPECT_EQ(s->map->record->aux, nullptr);
            const std::vector<uint32_t> after = PixelsOf(s.get());
            for (size_t i = 0; i < before.size(); ++i) {
                // Transparency is worked out again from the original pixel, so the check does not
                // depend on how the random runs were laid out.
                const bool transparent = (before[i] & keyBits) == (key & keyBits);
                ASSERT_EQ(after[i], transparent ? key : before[i]) << "pixel " << i;
            }
        }
    }
}

// What a pixel of the per-pixel-alpha encoding decodes to: transparent
// pixels become 0, colours keep the destination's bits per channel
// (widened without replication), translucent alpha its top 5 bits over 16
// bits.
uint32_t ThroughTarget(uint32_t p, int rBits, int gBits, int bBits, bool alpha5) {
    // Alpha 0 returns early because transparent pixels lose their colour too. That differs from
    // alphas 1 to 7 over 16 bits, whose alpha drops to 0 while the colour stays.
    const uint32_t a = p >> 24;
    if (a == 0) return 0;
    // Clears the low bits and the channels above: keep(0xFF, 5) is 0xF8 and keep(0xFF, 6) is 0xFC.
    // The final & 0xFF is needed because the callers shift the pixel down without masking it.
    const auto keep = [](uint32_t c, int bits) { return c & (0xFFu << (8 - bits)) & 0xFF; };
    const uint32_t r = keep(p >> 16, rBits), g = keep(p >> 8, gBits), b = keep(p, bBits);
    // Opaque pixels come from their own section and return with 255, where cutting to five bits
    // would give 0xF8. Alpha 254, being translucent, does become 0xF8.
    const uint32_t a2 = a == 255 || !alpha5 ? a : a & 0xF8;
    return a2 << 24 | r << 16 | g << 8 | b;
}

TEST(RleRoundTrip, AlphaSurfacesComeBackThroughTheDestinationFormat) {
    struct Target {
        const char* what;
        int depth;
        uint32_t r, g, b;
        int rBits, gBits, bBits;
    };
    // The bit counts must agree with the masks beside them, since they feed ThroughTarget. The
    // swapped layouts show that the channels are found through the masks and not by fixed
    // positions.
    const Target targets[] = {
        {"xrgb", 32, 0xFF0000, 0xFF00, 0xFF, 8, 8, 8},
        {"xbgr", 32, 0xFF, 0xFF00, 0xFF0000, 8, 8, 8},
        {"565", 16, 0xF800, 0x07E0, 0x1F, 5, 6, 5},
        {"bgr565", 16, 0x1F, 0x07E0, 0xF800, 5, 6, 5},
        {"555", 16, 0x7C00, 0x03E0, 0x1F, 5, 5, 5},
    };
    std::mt19937 rng(11);
    // Values at the ends and on both sides of 5-bit steps: 7 and 8 give 0 and 1 after >> 3, 247
    // and 248 give 30 and 31. 254 is the largest alpha that still counts as translucent.
    const uint32_t alphas[] = {0, 1, 7, 8, 127, 128, 200, 247, 248, 254, 255};
    for (const Target& t : targets) {
        for (int w : {1, 2, 3, 255, 256, 400}) {
            SCOPED_TRACE(::testing::Message() << t.what << " width " << w);
            SurfacePtr src = Argb(w, 1 + static_cast<int>(rng() % 8));
            rletest::PaintRuns(src.get(), rng, 0, [&](std::mt19937& r) {
                // About two thirds of the pixels are opaque, so long opaque runs occur between
                // translucent ones. A drawn alpha of 0 is possible too and puts holes inside the
                // painted runs.
                const uint32_t a = r() % 3 ? 255 : alphas[r() % std::size(alphas)];
                return a << 24 | (r() & 0xFFFFFF);
            });
            const std::vector<uint32_t> before = PixelsOf(src.get());
            // The destination has 2 rows while the source has up to 8. The comparison below covers
            // all source rows, so the encoding must hold the whole surface and not just the part
            // this blit can show.
            SurfacePtr dst = MakeSurface(w, 2, t.depth, t.r, t.g, t.b);
            EncodeFor(src.get(), dst.get());
            ASSERT_TRUE(src->flags & SURFACE_RLE_ACTIVE);
            ASSERT_EQ(src->map->swBlit, BlitRleAlphaSurface);
            DecodeSurfaceRle(src.get(), 1);
            const std::vector<uint32_t> after = PixelsOf(src.get());
            for (size_t i = 0; i < before.size(); ++i)
                ASSERT_EQ(after[i],
                          ThroughTarget(before[i], t.rBits, t.gBits, t.bBits, t.depth == 16))
                    << "pixel " << i << " was " << std::hex << before[i];
        }
    }
}

// The expected values are written out as literals, so this also catches a mistake shared by the
// decoder and ThroughTarget. White keeps 5, 6 and 5 bits: F8, FC, F8.
TEST(RleRoundTrip, StatedLossOver565) {
    SurfacePtr src = Argb(2, 1);
    SetPixelAt(src.get(), 0, 0, 0xFFFFFFFF);
    SetPixelAt(src.get(), 1, 0, 0x07FFFFFF);
    SurfacePtr dst = MakeSurface(2, 1, 16);
    EncodeFor(src.get(), dst.get());
    DecodeSurfaceRle(src.get(), 1);
    EXPECT_EQ(PixelAt(src.get(), 0, 0), 0xFFF8FCF8u);
    EXPECT_EQ(PixelAt(src.get(), 1, 0), 0x00F8FCF8u) << "alpha 7 keeps 0 in its top 5 bits";
}

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

TEST(RleLifeCycle, BlitsEncodeOnlyWhenAllowedAndServed) {
    // A null expected function stands for three things checked together: not encoded, drawn by
    // RunSoftwareBlit, and pixels still present.
    struct Case {
        const char* what;
        int srcDepth;
        uint32_t src[4];
        uint32_t keyFlags;    // 0: no key
        uint32_t alphaFlags;  // 0: alpha cleared
        int dstDepth;
        BlitFunction expected;  // null: stays plain
    };
    // Colour-key runs serve a blit only between identical formats, with or without surface alpha.
    // Alpha runs are made for the destination's format, so there a conversion from 32 to 16 bits
    // is served. A key together with per-pixel alpha fits neither encoding.
    const Case cases[] = {
        {"keyed, identical formats", 16, {}, SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0, 16,
         BlitRleSurface},
        {"keyed with surface alpha", 32, {}, SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED,
         SURFACE_ALPHA, 32, BlitRleSurface},
        {"keyed without permission", 16, {}, SURFACE_COLOR_KEY, 0, 16, nullptr},
        {"keyed, converting", 16, {}, SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0, 32, nullptr},
        {"per-pixel alpha", 32, {kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]}, 0,
         SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 16, BlitRleAlphaSurface},
        {"per-pixel alpha with a key", 32, {kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]},
         SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 32,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr src = MakeSurface(8, 8, c.srcDepth, c.src[0], c.src[1], c.src[2], c.src[3]);
        // Alpha has to be set before the key: a SetSurfaceAlpha call without SURFACE_RLE_ALLOWED
        // withdraws the permission to encode, which would undo the key's flag in the second row.
        SetSurfaceAlpha(src.get(), c.alphaFlags, 100);
        if (c.keyFlags) SetSurfaceColorKey(src.get(), c.keyFlags, 0);
        SurfacePtr dst = MakeSurface(8, 8, c.dstDepth);
        SurfaceRect at{0, 0, 0, 0};
        ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), &at), 0);
        EXPECT_EQ(static_cast<bool>(src->flags & SURFACE_RLE_ACTIVE), c.expected != nullptr);
        EXPECT_EQ(src->map->swBlit, c.expected ? c.expected : RunSoftwareBlit);
        EXPECT_EQ(src->pixels == nullptr, c.expected != nullptr);
    }
}

TEST(RleLifeCycle, CallersPixelsStayAndAreNotRebuilt) {
    // Declared before the surface, which works directly on this memory, so the vector is destroyed
    // after it.
    std::vector<uint16_t> pixels(16 * 4, 0x1111);
    pixels[5] = 0xF81F;
    // The pitch is given in bytes: 16 pixels of 2 bytes make 32.
    SurfacePtr s(CreateSurfaceFromPixels(pixels.data(), 16, 4, 16, 32, 0, 0, 0, 0));
    SetSurfaceColorKey(s.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0xF81F);
    ASSERT_EQ(EncodeSurfaceRle(s.get()), 0);
    // A buffer that belongs to the caller stays attached while the surface is encoded; only owned
    // buffers are released. Decoding then leaves the pointer as it was and detaches the block.
    EXPECT_EQ(s->pixels, reinterpret_cast<uint8_t*>(pixels.data()));
    DecodeSurfaceRle(s.get(), 1);
    EXPECT_FALSE(s->flags & SURFACE_RLE_ACTIVE);
    EXPECT_EQ(s->pixels, reinterpret_cast<uint8_t*>(pixels.data()));
    EXPECT_EQ(pixels[5], 0xF81F);
    EXPECT_EQ(s->map->record->aux, nullptr);
}

// A keyed 565 sprite of 16 x 8 encoded by a blit, with its pixels and the
// destination of that blit.
struct EncodedSprite {
    SurfacePtr s = Keyed(16, 8, 16, 0xF81F);
    SurfacePtr screen = MakeSurface(16, 8, 16);
    std::vector<uint32_t> pixels;

    EncodedSprite() {
        // Where x + y is a multiple of 3 the pixel is the key, so (0, 0) is transparent. Elsewhere
        // the value is 0x1000 + x + 16 * y, from 0x1001 at (1, 0) up to 0x107F, each different and
        // none equal to the key, so a misplaced pixel is noticed.
        Paint(s.get(), [](int x, int y) { return (x + y) % 3 ? 0x1000u + x + 16 * y : 0xF81Fu; });
        // Copied before the blit, because the blit encodes the sprite and releases its pixels.
        pixels = PixelsOf(s.get());
        Blit();
    }
    // A separate void method because fatal gtest assertions contain a return with a value of type
    // void and cannot stand in a constructor. A failure here does not end the test, so several
    // tests assert SURFACE_RLE_ACTIVE themselves.
    void Blit() {
        SurfaceRect at{0, 0, 0, 0};
        ASSERT_EQ(GAL_UpperBlit(s.get(), nullptr, screen.get(), &at), 0);
    }
};

TEST(RleLifeCycle, KeyAndAlphaChangesDecode) {
    {
        SCOPED_TRACE("a new key");
        EncodedSprite e;
        ASSERT_TRUE(e.s->flags & SURFACE_RLE_ACTIVE);
        SetSurfaceColorKey(e.s.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0x1000);
        EXPECT_FALSE(e.s->flags & SURFACE_RLE_ACTIVE);
        // The transparent pixels still hold the old key 0xF81F: the surface is decoded before the
        // new key takes effect. DecodingWithoutMemoryKeepsTheRuns shows the other outcome, when
        // that decoding fails.
        EXPECT_EQ(PixelsOf(e.s.get()), e.pixels);
        e.Blit();
        EXPECT_TRUE(e.s->flags & SURFACE_RLE_ACTIVE) << "the next blit encodes again";
    }
    {
        SCOPED_TRACE("alpha without permission to stay encoded");
        EncodedSprite e;
        // Leaving out SURFACE_RLE_ALLOWED both decodes the surface and withdraws the permission,
        // so later blits will not encode it again.
        SetSurfaceAlpha(e.s.get(), SURFACE_ALPHA, 128);
        EXPECT_FALSE(e.s->flags & (SURFACE_RLE_ACTIVE | SURFACE_RLE_ALLOWED));
        EXPECT_EQ(PixelsOf(e.s.get()), e.pixels);
    }
    {
        SCOPED_TRACE("alpha with permission: still encoded, and blended by the next blit");
        EncodedSprite e;
        SetSurfaceAlpha(e.s.get(), SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 128);
        EXPECT_TRUE(e.s->flags & SURFACE_RLE_ACTIVE);
        // In 565 terms 0x1001 is (2, 0, 1) and 0x0842 is (1, 2, 2). Averaging and rounding down
        // gives (1, 1, 1), which is 0x0821.
        FillSurfaceRect(e.screen.get(), nullptr, 0x0842);
        e.Blit();
        EXPECT_EQ(e.s->map->swBlit, BlitRleSurface);
        EXPECT_EQ(PixelAt(e.screen.get(), 1, 0), 0x0821u) << "half of 0x1001 and 0x0842";
        EXPECT_EQ(PixelAt(e.screen.get(), 0, 0), 0x0842u) << "transparent";
    }
}

TEST(RleLifeCycle, WritesAndReadsOfThePixelsDecodeFirst) {
    // Each operation gets a freshly encoded sprite and may change only pixel (0, 0); at00 is that
    // pixel's value afterwards, 0xF81F if the operation does not write.
    struct Case {
        const char* what;
        std::function<void(Surface*)> op;
        uint32_t at00;  // pixel (0, 0) afterwards
    };
    const Case cases[] = {
        {"fill",
         [](Surface* s) {
             const SurfaceRect r{0, 0, 1, 1};
             FillSurfaceRect(s, &r, 0x2222);
         },
         0x2222},
        {"box put",
         [](Surface* s) {
             // One 16-bit pixel with a pitch of 2 bytes, which lands at (0, 0) as no rectangle is
             // given.
             uint16_t px = 0x3333;
             Bitmap bmp{};
             bmp.bytesPerPixel = 2;
             bmp.depth = 16;
             bmp.w = bmp.h = 1;
             bmp.pitch = 2;
             bmp.bits = reinterpret_cast<uint8_t*>(&px);
             PutBoxToSurface(s, nullptr, &bmp);
         },
         0x3333},
        {"box read",
         [](Surface* s) {
             Bitmap bmp{};
             SurfaceRect r{0, 0, 2, 1};
             ASSERT_EQ(GetBoxFromSurface(s, &r, &bmp), 0);
             // Byte 2 is the low byte of the second 16-bit pixel in little-endian order: 0xF81F is
             // stored as 1F F8 and 0x1001 as 01 10.
             EXPECT_EQ(bmp.bits[2], 0x01);  // pixel 1 of the sprite: 0x1001
             // GetBoxFromSurface allocates the buffer for the empty bitmap, and the caller has to
             // free it.
             std::free(bmp.bits);
         },
         0xF81F},
        {"format change",
         [](Surface* s) { ASSERT_EQ(ReplaceSurfaceFormat(s, 16, 0x7C00, 0x3E0, 0x1F, 0), 0); },
         0xF81F},
        {"lock", [](Surface* s) { ASSERT_EQ(LockSurface(s), 0); }, 0xF81F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncodedSprite e;
        ASSERT_TRUE(e.s->flags & SURFACE_RLE_ACTIVE);
        c.op(e.s.get());
        EXPECT_FALSE(e.s->flags & SURFACE_RLE_ACTIVE);
        ASSERT_NE(e.s->pixels, nullptr);
        EXPECT_EQ(PixelAt(e.s.get(), 0, 0), c.at00);
        // The neighbour that no operation touches proves that the picture was restored before the
        // write, and not merely given a new buffer.
        EXPECT_EQ(PixelAt(e.s.get(), 1, 0), e.pixels[1]);
    }
}

TEST(RleLifeCycle, DrawingIntoCallersPixelsReachesTheNextBlit) {
    // The runs of a surface over the caller's pixels would otherwise keep
    // showing the picture as it was when encoded.
    std::vector<uint16_t> pixels(8 * 2, 0xF81F);
    SurfacePtr s(CreateSurfaceFromPixels(pixels.data(), 8, 2, 16, 16, 0, 0, 0, 0));
    SetSurfaceColorKey(s.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0xF81F);
    SurfacePtr screen = MakeSurface(8, 2, 16);
    SurfaceRect at{0, 0, 0, 0};
    ASSERT_EQ(GAL_UpperBlit(s.get(), nullptr, screen.get(), &at), 0);
    ASSERT_TRUE(s->flags & SURFACE_RLE_ACTIVE);
    // Covers columns 2 to 4 of the second row. (3, 1) lies inside and must reach the screen; (1,
    // 1) lies outside, is still transparent and leaves the screen at 0.
    const SurfaceRect box{2, 1, 3, 1};
    FillSurfaceRect(s.get(), &box, 0x4444);
    at = {0, 0, 0, 0};
    ASSERT_EQ(GAL_UpperBlit(s.get(), nullptr, screen.get(), &at), 0);
    EXPECT_TRUE(s->flags & SURFACE_RLE_ACTIVE);
    EXPECT_EQ(PixelAt(screen.get(), 3, 1), 0x4444u);
    EXPECT_EQ(PixelAt(screen.get(), 1, 1), 0u);
}

TEST(RleLifeCycle, BlitsOntoAnEncodedSurfaceLandAndItIsEncodedAgain) {
    struct Case {
        const char* what;
        bool sourceEncoded;
        bool self;
    };
    // Writing needs a decoded target, and afterwards the target must be encoded again without a
    // blit from it. For the self blit the same surface is source and target, so one decoding has
    // to serve both roles.
    const Case cases[] = {
        {"from a plain surface", false, false},
        {"from an encoded surface", true, false},
        {"onto itself", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EncodedSprite target;
        ASSERT_TRUE(target.s->flags & SURFACE_RLE_ACTIVE);
        // Another keyed sprite: 0x0A0A with its key at (2, 1).
        SurfacePtr other = Keyed(8, 4, 16, 0x07E0);
        Paint(other.get(), [](int x, int y) { return x == 2 && y == 1 ? 0x07E0u : 0x0A0Au; });
        if (c.sourceEncoded) {
            ASSERT_EQ(EncodeSurfaceRle(other.get()), 0);
        }
        // The source pixel as it was before the blit. For the self blit this may come from the
        // snapshot, because source columns 1 to 4 and target columns 8 to 11 do not overlap.
        const auto source = [&](int x, int y) -> uint32_t {
            if (!c.self) return x == 2 && y == 1 ? 0x07E0 : 0x0A0A;
            return target.pixels[static_cast<size_t>(y * 16 + x)];
        };
        const uint32_t key = c.self ? 0xF81F : 0x07E0;
        // Columns 1..4, rows 0..3 of the source to 8..11, 2..5.
        SurfaceRect from{1, 0, 4, 4};
        SurfaceRect to{8, 2, 0, 0};
        ASSERT_EQ(GAL_UpperBlit(c.self ? target.s.get() : other.get(), &from, target.s.get(), &to),
                  0);
        EXPECT_TRUE(target.s->flags & SURFACE_RLE_ACTIVE);
        DecodeSurfaceRle(target.s.get(), 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                uint32_t want = target.pixels[static_cast<size_t>(y * 16 + x)];
                const bool inside = x >= 8 && x < 12 && y >= 2 && y < 6;
                // Target (x, y) takes source (x - 7, y - 2), since column 1 lands on 8 and row 0
                // on 2. The other sprite's key pixel (2, 1) falls on (9, 3), where the target must
                // keep its own value.
                if (inside && source(x - 7, y - 2) != key) want = source(x - 7, y - 2);
                ASSERT_EQ(PixelAt(target.s.get(), x, y), want) << x << "," << y;
            }
    }
}

// Per-pixel alpha runs are made for the destination of the surface's last
// blit. Written into after that destination is gone, the surface is decoded
// and stays plain until its next blit encodes it for a live destination.
TEST(RleLifeCycle, AnAlphaSurfaceWrittenAfterItsLastDestinationIsFreed) {
    SurfacePtr a = Argb(8, 4);
    Paint(a.get(), [](int x, int y) { return (x + y) % 2 ? 0xFF112233u : 0x00000000u; });
    {
        // Lives only in this block, so when it ends the runs of the surface still refer to a
        // format whose surface no longer exists.
        SurfacePtr gone = MakeSurface(8, 4, 16, 0xF800, 0x07E0, 0x1F);
        EncodeFor(a.get(), gone.get());
        ASSERT_TRUE(a->flags & SURFACE_RLE_ACTIVE);
    }
    SurfacePtr c = MakeSurface(4, 4, 32, kRleArgb[0], kRleArgb[1], kRleArgb[2], kRleArgb[3]);
    Paint(c.get(), [](int, int) { return 0xFF445566u; });
    // Puts the four columns of the source on columns 2 to 5.
    SurfaceRect at{2, 0, 0, 0};
    ASSERT_EQ(GAL_UpperBlit(c.get(), nullptr, a.get(), &at), 0);
    EXPECT_FALSE(a->flags & SURFACE_RLE_ACTIVE);
    // Blended over the opaque (2, 1); the destination keeps its alpha.
    EXPECT_EQ(PixelAt(a.get(), 2, 1), 0xFF445566u);

    SurfacePtr next = MakeSurface(8, 4, 32, kRleArgb[0], kRleArgb[1], kRleArgb[2]);
    EncodeFor(a.get(), next.get());
    EXPECT_TRUE(a->flags & SURFACE_RLE_ACTIVE) << "encoded again for the live destination";
    // The destination has no alpha mask, so its top byte is left out of the comparison.
    EXPECT_EQ(PixelAt(next.get(), 2, 1) & 0xFFFFFF, 0x445566u);
    EXPECT_EQ(PixelAt(next.get(), 0, 0), 0u) << "transparent";
}

// Runs that cannot be decoded (no memory) are all the picture there is: a
// key change that would make them read by the other encoding's rules is
// refused, and so is a blit that must choose a blitter over them; both
// leave the runs to be decoded whole once there is memory again.
TEST(RleOutOfMemory, UndecodableRunsAreNeitherMisreadNorReplaced) {
    struct Case {
        const char* what;
        bool alpha;     // per-pixel alpha runs, else colour-key runs
        bool blit;      // a blit to a new destination, else a key change
    };
    // The first two rows try to change which encoding's rules the flags call for; the last two
    // need a different destination format. All four would need the pixels, which cannot be rebuilt
    // while allocation fails.
    const Case cases[] = {
        {"a key over alpha runs", true, false},
        {"no key over colour-key runs", false, false},
        {"a blit of alpha runs to another format", true, true},
        {"a blit of colour-key runs to another format", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr s = c.alpha ? Argb(16, 4) : Keyed(16, 4, 32, 0, kRleArgb[0], kRleArgb[1], kRleArgb[2]);
        Paint(s.get(), [&](int x, int y) {
            // The factor is at most 63, giving 0x0A0B0C + 0x3F7EBD = 0x4989C9, so no channel
            // overflows and the alpha byte is not touched. The value is also never 0, which would
            // make it transparent.
            const uint32_t colour = 0x0A0B0C + 0x10203u * static_cast<uint32_t>(x + 16 * y);
            if (x < 2 || (x + y) % 7 == 0) return 0u;  // transparent either way
            return c.alpha ? 0xFF000000u | colour : colour;
        });
        const std::vector<uint32_t> before = PixelsOf(s.get());
        // Has the format the keyed surface needs for its runs. It also keeps 8 bits per channel,
        // and the painted pixels are either opaque or wholly 0, so the alpha runs lose nothing and
        // can be compared exactly.
        SurfacePtr first = MakeSurface(16, 4, 32, kRleArgb[0], kRleArgb[1], kRleArgb[2]);
        EncodeFor(s.get(), first.get());
        ASSERT_TRUE(s->flags & SURFACE_RLE_ACTIVE);
        const uint32_t flags = s->flags;

        SurfacePtr other = MakeSurface(16, 4, 16, 0xF800, 0x07E0, 0x1F);
        {
            OutputCapture quiet;
            // With 0 the next allocation already fails; -1 restores normal allocation. The result
            // is stored and checked only after that, so that the failure mode does not leak into
            // the assertions or into later tests.
            GalFailAllocationAfter(0);
            const int result = c.blit ? GAL_UpperBlit(s.get(), nullptr, other.get(), nullptr)
                                      : SetSurfaceColorKey(s.get(), c.alpha ? SURFACE_COLOR_KEY : 0, 0);
            GalFailAllocationAfter(-1);
            EXPECT_EQ(result, -1);
        }
        EXPECT_EQ(s->flags, flags);
        // Locking decodes, and with memory available again it must bring back the picture from
        // before the refused call.
        ASSERT_EQ(LockSurface(s.get()), 0);
        EXPECT_EQ(PixelsOf(s.get()), before);
    }
}

TEST(RleOutOfMemory, EncodingFailsCleanlyAndThePlainBlitServes) {
    // Built while memory is available, so its screen was drawn from runs. The final comparison
    // therefore also shows that the plain blitter and the run blitter draw the same picture.
    EncodedSprite reference;
    SurfacePtr s = Keyed(16, 8, 16, 0xF81F);
    Paint(s.get(), [&](int x, int y) { return reference.pixels[static_cast<size_t>(y * 16 + x)]; });
    SurfacePtr screen = MakeSurface(16, 8, 16);
    OutputCapture out;
    GalFailAllocationAfter(0);
    SurfaceRect at{0, 0, 0, 0};
    const int result = GAL_UpperBlit(s.get(), nullptr, screen.get(), &at);
    GalFailAllocationAfter(-1);
    EXPECT_EQ(out.Err(), "Out of memory\n");
    // Failing to encode is not a failed blit: the message is printed once, the source keeps its
    // pixels and the picture is still drawn.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(s->flags & SURFACE_RLE_ACTIVE);
    EXPECT_NE(s->pixels, nullptr);
    EXPECT_EQ(PixelsOf(screen.get()), PixelsOf(reference.screen.get()));
}

TEST(RleOutOfMemory, ABlockThatCannotShrinkIsKept) {
    SurfacePtr s = Keyed(16, 8, 16, 0xF81F);
    Paint(s.get(), [](int x, int) { return x < 8 ? 0xF81Fu : 0x1234u; });
    const std::vector<uint32_t> before = PixelsOf(s.get());
    // Lets the first allocation through and makes the second fail. The block then stays at its
    // original size, and encoding still reports success.
    GalFailAllocationAfter(1);  // the block, then its shrinking
    const int result = EncodeSurfaceRle(s.get());
    GalFailAllocationAfter(-1);
    ASSERT_EQ(result, 0);
    DecodeSurfaceRle(s.get(), 1);
    EXPECT_EQ(PixelsOf(s.get()), before);
}

TEST(RleOutOfMemory, DecodingWithoutMemoryKeepsTheRuns) {
    EncodedSprite e;
    ASSERT_TRUE(e.s->flags & SURFACE_RLE_ACTIVE);
    {
        OutputCapture out;
        GalFailAllocationAfter(0);
        EXPECT_EQ(LockSurface(e.s.get()), -1);
        GalFailAllocationAfter(-1);
        EXPECT_EQ(out.Err(), "Out of memory\n");
    }
    EXPECT_TRUE(e.s->flags & SURFACE_RLE_ACTIVE);
    // No pixel buffer exists at this point, so the runs are the only copy of the picture and a
    // failed decode must not drop them.
    EXPECT_EQ(e.s->pixels, nullptr);
    {
        OutputCapture out;
        GalFailAllocationAfter(0);
        EXPECT_EQ(FillSurfaceRect(e.s.get(), nullptr, 0x1234), 0);  // nothing to fill into
        GalFailAllocationAfter(-1);
        EXPECT_EQ(out.Err(), "Out of memory\n");
    }
    EXPECT_TRUE(e.s->flags & SURFACE_RLE_ACTIVE);
    {
        OutputCapture out;
        GalFailAllocationAfter(0);
        // Unlike the refused changes in UndecodableRunsAreNeitherMisreadNorReplaced, this one goes
        // from one key to another, so the runs keep their meaning and the new key can be adopted
        // without decoding them.
        SetSurfaceColorKey(e.s.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0x1001);
        GalFailAllocationAfter(-1);
        EXPECT_EQ(out.Err(), "Out of memory\n");
    }
    EXPECT_TRUE(e.s->flags & SURFACE_RLE_ACTIVE);
    // With memory again the old runs come back, transparent as the new key.
    e.Blit();
    DecodeSurfaceRle(e.s.get(), 1);
    const std::vector<uint32_t> after = PixelsOf(e.s.get());
    // Runs record where transparent pixels lie, not their value, so decoding fills them with the
    // current key: 0xF81F becomes 0x1001. Stored pixels are unchanged, including (1, 0), which
    // held 0x1001 all along.
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], e.pixels[i] == 0xF81F ? 0x1001 : e.pixels[i]) << i;
}

}  // namespace
