// Blits of run-length-encoded surfaces: the stated results of the packed
// and half rules, the general rule and the alpha sections' top bytes, the
// rows the end marker stands for, clipping inside a run, and a
// differential check against the plain keyed and alpha blitters at random
// source rectangles, positions and destination clips.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "gal_test_util.h"
#include "graphics/blit.h"
#include "rle_test_util.h"

namespace {

using rletest::Paint;

constexpr uint32_t kArgb[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};

// Channel masks for MakeSurface. Four zeros ask for the defaults of the depth, which is why m565
// and xrgb can look the same in the first test below.
struct Masks {
    uint32_t r, g, b, a;
};

// One source pixel blitted onto one destination pixel through the
// encoded keyed blit with the given surface alpha.
uint32_t KeyedOver(int depth, Masks m, uint32_t s, uint32_t d, int alpha) {
    // Pixel 0 is the one under test and pixel 1 holds the colour key, so each call checks a drawn
    // and a skipped pixel together.
    SurfacePtr src = MakeSurface(2, 1, depth, m.r, m.g, m.b, m.a);
    // Starts with surface alpha off, so blending happens only if the alpha argument turns it on
    // further down.
    SetSurfaceAlpha(src.get(), 0, 0);
    SetPixelAt(src.get(), 0, 0, s);
    // The key is 1, or 2 when the tested pixel is itself 1. Otherwise that pixel would be
    // transparent and never drawn.
    SetPixelAt(src.get(), 1, 0, s == 1 ? 2 : 1);
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, s == 1 ? 2 : 1);
    if (alpha >= 0) SetSurfaceAlpha(src.get(), SURFACE_ALPHA | SURFACE_RLE_ALLOWED, alpha);
    SurfacePtr dst = MakeSurface(2, 1, depth, m.r, m.g, m.b, m.a);
    SetPixelAt(dst.get(), 0, 0, d);
    // A marker under the keyed pixel, cut to the depth. The shift is done on 64 bits because
    // shifting a 32-bit value by 32 is undefined.
    SetPixelAt(dst.get(), 1, 0, 0x5A5A5A5A & ((1ull << depth) - 1));
    SurfaceRect at{0, 0, 0, 0};
    EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), &at), 0);
    // A plain blitter could produce the same colour, so the flag is checked to show that the
    // source really was encoded.
    EXPECT_TRUE(src->flags & SURFACE_RLE_ACTIVE);
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0x5A5A5A5Au & ((1ull << depth) - 1))
        << "the keyed pixel is not written";
    return PixelAt(dst.get(), 0, 0);
}

TEST(RleKeyedBlit, StatedResults) {
    const Masks m565{0, 0, 0, 0};
    const Masks m555{0x7C00, 0x3E0, 0x1F, 0};
    const Masks bgr565{0x1F, 0x7E0, 0xF800, 0};
    const Masks xrgb{0, 0, 0, 0};
    struct Case {
        const char* what;
        int depth;
        Masks m;
        uint32_t s, d;
        int alpha;  // -1: no surface alpha
        uint32_t want;
    };
    // The blend is d + ((s - d) * alpha >> n), rounded down. For 16 bits alpha is first cut to its
    // top five bits and n is 5: alpha 8 counts as 1 of 32, so green going up from 0 gains 63 / 32
    // = 1, and going down from 63 loses 2, leaving 61. For 8-bit channels n is 8: red from 255 to
    // 0 at alpha 100 moves by -99.6, rounded to -100, and leaves 0x9B. Alpha 255 is a copy.
    const Case cases[] = {
        {"no surface alpha: copied", 16, m565, 0x1234, 0xFFFF, -1, 0x1234},
        {"surface alpha 255: copied", 16, m565, 0x1234, 0xFFFF, 255, 0x1234},
        {"565 half", 16, m565, 0xFFFF, 0x0000, 128, 0x7BEF},
        {"565 alpha 8, up", 16, m565, 0xFFFF, 0x0000, 8, 0x0020},
        {"565 alpha 8, down", 16, m565, 0x0000, 0xFFFF, 8, 0xF7BE},
        {"bgr565 alpha 8", 16, bgr565, 0x0000, 0xFFFF, 8, 0xF7BE},
        {"555 half", 16, m555, 0x7FFF, 0x0000, 128, 0x3DEF},
        {"555 alpha 64", 16, m555, 0x7C00, 0x001F, 64, 0x1C17},
        {"555 half: the unused top bit stays out of red", 16, m555, 0x8000, 0x0000, 128, 0},
        {"888 half", 32, xrgb, 0xFFFFFF, 0x000000, 128, 0x7F7F7F},
        {"888 surface alpha 255: copied", 32, xrgb, 0xFF00FF, 0x00FF00, 255, 0xFF00FF},
        {"888 alpha 1", 32, xrgb, 0xFFFFFF, 0x000000, 1, 0x000000},
        {"888 alpha 100", 32, xrgb, 0x00FF80, 0xFF0040, 100, 0x9B6359},
        {"24-bit general", 24, xrgb, 0xFFFFFF, 0x000000, 128, 0x7F7F7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeyedOver(c.depth, c.m, c.s, c.d, c.alpha), c.want);
    }
}

TEST(RleKeyedBlit, BlendedPixelsKeepOnlyTheirColourFields) {
    struct Case {
        const char* what;
        Masks m;
        uint32_t s, d, want;
    };
    // Both cases give 127 (0x7F) in each colour, as 255 * 128 >> 8. The alpha field ends as 0
    // although source and destination both had it full.
    const Case cases[] = {
        {"argb: the packed 888 rule clears the top byte", {kArgb[0], kArgb[1], kArgb[2], kArgb[3]},
         0xFFFFFFFF, 0xFF000000, 0x007F7F7F},
        {"rgba: the general rule clears the alpha field", {0xFF000000, 0xFF0000, 0xFF00, 0xFF},
         0xFFFFFFFF, 0x000000FF, 0x7F7F7F00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Encoded directly, then given a surface alpha that keeps it encoded:
        // formats the blit map would not hand to this blitter.
        SurfacePtr src = MakeSurface(2, 1, 32, c.m.r, c.m.g, c.m.b, c.m.a);
        SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0);
        SetPixelAt(src.get(), 0, 0, c.s);
        ASSERT_EQ(EncodeSurfaceRle(src.get()), 0);
        SetSurfaceAlpha(src.get(), SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 128);
        ASSERT_TRUE(src->flags & SURFACE_RLE_ACTIVE);
        SurfacePtr dst = MakeSurface(2, 1, 32, c.m.r, c.m.g, c.m.b, c.m.a);
        SetPixelAt(dst.get(), 0, 0, c.d);
        // The blitter is called directly here and gets rectangles with their sizes filled in,
        // where the calls to GAL_UpperBlit pass a destination size of 0 and give just a position.
        SurfaceRect from{0, 0, 2, 1};
        SurfaceRect to{0, 0, 2, 1};
        ASSERT_EQ(BlitRleSurface(src.get(), &from, dst.get(), &to), 0);
        EXPECT_EQ(PixelAt(dst.get(), 0, 0), c.want);
    }
}

TEST(RleKeyedBlit, OneBytePixelsAreNotBlended) {
    SurfacePtr src = MakeSurface(3, 1, 8);
    // Pixels 1, 2 and 3 avoid the key 0, so none of them is skipped as transparent.
    Paint(src.get(), [](int x, int) { return static_cast<uint32_t>(x + 1); });
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0);
    ASSERT_EQ(EncodeSurfaceRle(src.get()), 0);
    SetSurfaceAlpha(src.get(), SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 100);
    SurfacePtr dst = MakeSurface(3, 1, 8);
    SurfaceRect from{0, 0, 3, 1};
    SurfaceRect to{0, 0, 3, 1};
    // The call reports success but draws nothing: a plain copy would leave 1, 2 and 3 in the
    // destination instead of 0.
    ASSERT_EQ(BlitRleSurface(src.get(), &from, dst.get(), &to), 0);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(dst.get(), x, 0), 0u);
}

TEST(RleKeyedBlit, RowsPastTheLastStoredOneAreLeftAlone) {
    // Rows 0 and 1 hold pixels; rows 2..5 are blank and not stored.
    SurfacePtr src = MakeSurface(6, 6, 16);
    // Row 0 holds 0x1111 and row 1 holds 0x2222. Column 0 and the lower rows hold the key.
    Paint(src.get(), [](int x, int y) { return y < 2 && x > 0 ? 0x1111u * (y + 1) : 0u; });
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0);
    SurfacePtr dst = MakeSurface(6, 6, 16);
    FillSurfaceRect(dst.get(), nullptr, 0xAAAA);
    SurfaceRect below{0, 3, 6, 3};
    SurfaceRect at{0, 0, 0, 0};
    // The rectangle covers rows 3 to 5, all past the last stored row, so the decoder meets the end
    // marker before it reaches them and must still report success. This call also leaves the
    // source encoded, which the direct call to the blitter further down relies on.
    ASSERT_EQ(GAL_UpperBlit(src.get(), &below, dst.get(), &at), 0);
    ASSERT_TRUE(src->flags & SURFACE_RLE_ACTIVE);
    SurfaceRect whole{0, 0, 6, 6};
    SurfaceRect origin{0, 0, 6, 6};
    ASSERT_EQ(BlitRleSurface(src.get(), &whole, dst.get(), &origin), 0);
    // The fill 0xAAAA must survive in column 0 and from row 2 down. Had the first blit drawn
    // anything there, it would show here too.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(PixelAt(dst.get(), x, y), y < 2 && x > 0 ? 0x1111u * (y + 1) : 0xAAAAu)
                << x << "," << y;
}

TEST(RleKeyedBlit, AClipInsideARunDrawsOnlyItsPart) {
    SurfacePtr src = MakeSurface(12, 2, 32);
    // One run covers columns 2 to 9 of both rows. A pixel's value gives its own position, with the
    // column in the low byte and the row above it.
    Paint(src.get(), [](int x, int y) { return x >= 2 && x < 10 ? 0x100u * y + x : 0u; });
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0);
    SurfacePtr dst = MakeSurface(8, 2, 32);
    FillSurfaceRect(dst.get(), nullptr, 0xEEEEEE);
    // Columns 4 to 6 begin and end inside the run, so the blitter has to skip its first two pixels
    // and stop before its last three.
    SurfaceRect from{4, 0, 3, 2};
    SurfaceRect at{1, 0, 0, 0};
    ASSERT_EQ(GAL_UpperBlit(src.get(), &from, dst.get(), &at), 0);
    // The map records which blitter was picked for this pair of surfaces.
    ASSERT_EQ(src->map->swBlit, BlitRleSurface);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            // Source column 4 lands on column 1, an offset of 3: in row 1, destination pixel 1
            // must be 0x104. Pixels on either side keep the fill.
            const uint32_t want = x >= 1 && x < 4 ? 0x100u * y + (x + 3) : 0xEEEEEEu;
            ASSERT_EQ(PixelAt(dst.get(), x, y), want) << x << "," << y;
        }
}

TEST(RleAlphaBlit, TopByteAndTheSmallestAlpha) {
    // Over 32 bits opaque pixels carry 255 in the top byte, blended ones 0.
    SurfacePtr src = MakeSurface(3, 1, 32, kArgb[0], kArgb[1], kArgb[2], kArgb[3]);
    SetSurfaceAlpha(src.get(), SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 255);
    SetPixelAt(src.get(), 0, 0, 0xFF102030);
    SetPixelAt(src.get(), 1, 0, 0x80FFFFFF);
    SetPixelAt(src.get(), 2, 0, 0x00FFFFFF);
    SurfacePtr dst = MakeSurface(3, 1, 32);
    // The top byte 0x55 shows how a pixel was treated: 0xFF after an opaque copy, 0 after a blend,
    // and still 0x55 where the transparent source pixel was skipped.
    FillSurfaceRect(dst.get(), nullptr, 0x55000000);
    SurfaceRect at{0, 0, 0, 0};
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), &at), 0);
    ASSERT_EQ(src->map->swBlit, BlitRleAlphaSurface);
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 0xFF102030u);
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0x007F7F7Fu);
    EXPECT_EQ(PixelAt(dst.get(), 2, 0), 0x55000000u);

    // Over 16 bits alpha 1..7 keeps 0 in its top 5 bits: nothing changes.
    SurfacePtr faint = MakeSurface(8, 1, 32, kArgb[0], kArgb[1], kArgb[2], kArgb[3]);
    SetSurfaceAlpha(faint.get(), SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 255);
    // Pixel x is white with alpha x, so alphas 0 to 7 are tried in one row. 7 >> 3 is 0, while 8
    // would be the first to have any effect.
    Paint(faint.get(), [](int x, int) { return static_cast<uint32_t>(x) << 24 | 0xFFFFFF; });
    SurfacePtr screen = MakeSurface(8, 1, 16);
    FillSurfaceRect(screen.get(), nullptr, 0x1234);
    ASSERT_EQ(GAL_UpperBlit(faint.get(), nullptr, screen.get(), &at), 0);
    ASSERT_EQ(faint->map->swBlit, BlitRleAlphaSurface);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(PixelAt(screen.get(), x, 0), 0x1234u) << x;
}

// ---------------------------------------------------------------------------
// Differential: the encoded blit against the plain blit of the same pixels
// ---------------------------------------------------------------------------

struct DiffCase {
    const char* what;
    int depth;
    Masks src;
    int dstDepth;
    Masks dst;
    bool keyed;
    int alpha;  // surface alpha; -1 none; per-pixel alpha when src.a and not keyed
    uint32_t pixelBits;    // bits a stored or destination pixel may have
    uint32_t compareBits;  // bits of the destination compared
    bool skipAlpha248;     // the plain 16-bit blend treats alpha 248..254 as opaque
};

// Depth 32 is handled apart because shifting a 32-bit 1 by 32 is undefined.
uint32_t Bits(int depth) {
    return depth == 32 ? 0xFFFFFFFF : (1u << depth) - 1;
}

// Builds two sources with equal pixels, of which one may be encoded, and two equal destinations,
// then makes the same twelve blits on both sides and compares after each. The destinations are not
// reset between blits, so comparing each time points to the first blit that differs.
void RunDifferential(const DiffCase& c, uint32_t seed) {
    // The C++ standard fixes the sequence of mt19937, so the seed in the trace is enough to repeat
    // a failure. Adding or moving a draw changes every case after it.
    std::mt19937 rng(seed);
    // An alpha channel in the source counts only when there is no colour key.
    const bool perPixel = c.src.a && !c.keyed;
    // Widths go up to 520, so a row can be longer than a single byte can count.
    const int w = 1 + static_cast<int>(rng() % 520);
    const int h = 1 + static_cast<int>(rng() % 24);
    SurfacePtr rle = MakeSurface(w, h, c.depth, c.src.r, c.src.g, c.src.b, c.src.a);
    SurfacePtr plain = MakeSurface(w, h, c.depth, c.src.r, c.src.g, c.src.b, c.src.a);
    const uint32_t key = rng() & c.pixelBits;
    // The key is compared without the alpha field. With argb masks, a pixel 0xFF345678 matches the
    // key 0x12345678.
    const uint32_t keyBits = ~c.src.a;
    // Makes one pixel for the inside of a run. The alpha is placed in the top byte, so a case with
    // per-pixel alpha needs its alpha mask at 0xFF000000.
    auto stored = [&](std::mt19937& r) -> uint32_t {
        if (perPixel) {
            uint32_t a;
            // One draw in four is forced to 255, since opaque pixels would otherwise be rare.
            // Where the case asks for it, 248 to 254 are drawn again: 250 >> 3 is 31, which still
            // blends at 31 of 32 while the plain blend copies.
            do a = r() % 4 == 0 ? 255 : r() % 256;
            while (c.skipAlpha248 && a >= 248 && a <= 254);
            return a << 24 | (r() & 0xFFFFFF);
        }
        uint32_t v;
        // Draws again until the pixel differs from the key, because a match would put a
        // transparent hole in the run.
        do v = r() & c.pixelBits;
        while ((v & keyBits) == (key & keyBits));
        return v;
    };
    // The gaps between runs hold the key, or 0 with per-pixel alpha, where an alpha of 0 is fully
    // transparent.
    rletest::PaintRuns(rle.get(), rng, perPixel ? 0 : key, stored);
    // Has to come before the blits, which encode the first surface. Both surfaces have the same
    // size and depth, so one block covers the rows and their padding.
    std::memcpy(plain->pixels, rle->pixels, static_cast<size_t>(h) * rle->pitch);
    for (Surface* s : {rle.get(), plain.get()}) {
        // The permission to encode is the single difference between the two sources.
        const uint32_t allow = s == rle.get() ? SURFACE_RLE_ALLOWED : 0;
        // Clears any alpha setting first. In the case with argb masks, a key and no surface alpha,
        // this keeps the alpha channel from being used for blending.
        SetSurfaceAlpha(s, 0, 0);
        if (c.keyed) SetSurfaceColorKey(s, SURFACE_COLOR_KEY | allow, key);
        if (perPixel)
            SetSurfaceAlpha(s, SURFACE_ALPHA | allow, 255);
        else if (c.alpha >= 0)
            SetSurfaceAlpha(s, SURFACE_ALPHA | allow, static_cast<uint8_t>(c.alpha));
    }

    const int dw = 1 + static_cast<int>(rng() % 400);
    const int dh = 1 + static_cast<int>(rng() % 30);
    SurfacePtr a = MakeSurface(dw, dh, c.dstDepth, c.dst.r, c.dst.g, c.dst.b, c.dst.a);
    SurfacePtr b = MakeSurface(dw, dh, c.dstDepth, c.dst.r, c.dst.g, c.dst.b, c.dst.a);
    // Destination pixels use only the bits of their format: the plain
    // blends clear bits outside the colour fields even where alpha is 0.
    const PixelFormat* df = a->format;
    const uint32_t fields = df->rMask | df->gMask | df->bMask | df->aMask;
    // An indexed format has no masks, so the full depth is used instead. For 555 the masks leave
    // the top bit at 0.
    const uint32_t dstBits = fields ? fields : Bits(c.dstDepth);
    Paint(a.get(), [&](int, int) { return rng() & dstBits; });
    std::memcpy(b->pixels, a->pixels, static_cast<size_t>(dh) * a->pitch);
    // Half of the seeds set a clip. It may start two pixels outside the destination, reach past
    // its far edge or have no width at all, and both destinations must get the same one.
    if (rng() % 2) {
        const SurfaceRect clip{static_cast<int>(rng() % dw) - 2, static_cast<int>(rng() % dh) - 2,
                               static_cast<int>(rng() % (dw + 4)),
                               static_cast<int>(rng() % (dh + 4))};
        SetSurfaceClipRect(a.get(), &clip);
        SetSurfaceClipRect(b.get(), &clip);
    }

    // Gives 0 to n - 1. The cast makes n unsigned to match the generator.
    const auto random = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    for (int blit = 0; blit < 12; ++blit) {
        // The rectangle may start up to 4 columns or 2 rows before the source, run past its end or
        // be empty. Initialisers in braces are evaluated left to right, so the draws come in the
        // same order with any compiler.
        SurfaceRect from{random(w + 8) - 4, random(h + 4) - 2, random(w + 8), random(h + 4)};
        // Full width but height h from a random row, so the part below the last row has to be
        // clipped.
        if (rng() % 3 == 0) from = {0, random(h), w, h};  // whole lines
        const bool whole = rng() % 5 == 0;
        // The position runs from -w to dw - 1 across, and likewise down, so a source can lie
        // completely off the left or top edge.
        SurfaceRect at{random(dw + w) - w, random(dh + h) - h, 0, 0};
        // Each call gets its own rectangles because the blit writes the clipped result into the
        // destination one, and those results are compared below.
        SurfaceRect fromB = from, atB = at;
        const int ra = GAL_UpperBlit(rle.get(), whole ? nullptr : &from, a.get(), &at);
        const int rb = GAL_UpperBlit(plain.get(), whole ? nullptr : &fromB, b.get(), &atB);
        ASSERT_EQ(ra, rb);
        ASSERT_EQ(ra, 0);
        ASSERT_EQ(at.x, atB.x);
        ASSERT_EQ(at.y, atB.y);
        ASSERT_EQ(at.w, atB.w);
        ASSERT_EQ(at.h, atB.h);
        // If clipping left nothing to draw, the source may still be unencoded, so the path is
        // checked only when something was drawn. Without the check, both sides could run the plain
        // blitter and agree.
        if (at.w > 0) {
            ASSERT_TRUE(rle->flags & SURFACE_RLE_ACTIVE);
            ASSERT_EQ(rle->map->swBlit, perPixel ? BlitRleAlphaSurface : BlitRleSurface);
        }
        // Compares the entire destination, not just the drawn part, so a write outside the clip is
        // found as well.
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                ASSERT_EQ(PixelAt(a.get(), x, y) & c.compareBits,
                          PixelAt(b.get(), x, y) & c.compareBits)
                    << "blit " << blit << " at " << x << "," << y << " source " << w << "x" << h
                    << " rect " << from.x << "," << from.y << " " << from.w << "x" << from.h;
    }
}

TEST(RleDifferential, EncodedBlitsDrawWhatThePlainBlitsDraw) {
    const Masks argb{kArgb[0], kArgb[1], kArgb[2], kArgb[3]};
    const Masks abgr{0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    const Masks xrgb{0xFF0000, 0xFF00, 0xFF, 0};
    const Masks xbgr{0xFF, 0xFF00, 0xFF0000, 0};
    const Masks rgbx{0xFF000000, 0xFF0000, 0xFF00, 0};
    const Masks m565{0xF800, 0x7E0, 0x1F, 0};
    const Masks bgr565{0x1F, 0x7E0, 0xF800, 0};
    const Masks m555{0x7C00, 0x3E0, 0x1F, 0};
    const Masks none{0, 0, 0, 0};
    // The unused bits differ by case. 555 pixels are made from 0x7FFF but compared over 0xFFFF, so
    // the top bit must stay clear. The last two cases leave out the top byte, which the encoded
    // alpha blit sets to 255 or 0 by its own rule.
    const DiffCase cases[] = {
        {"8-bit keyed", 8, none, 8, none, true, -1, 0xFF, 0xFF, false},
        {"565 keyed", 16, m565, 16, m565, true, -1, 0xFFFF, 0xFFFF, false},
        {"565 keyed, alpha 128", 16, m565, 16, m565, true, 128, 0xFFFF, 0xFFFF, false},
        {"565 keyed, alpha 72", 16, m565, 16, m565, true, 72, 0xFFFF, 0xFFFF, false},
        {"bgr565 keyed, alpha 200", 16, bgr565, 16, bgr565, true, 200, 0xFFFF, 0xFFFF, false},
        {"555 keyed, alpha 128", 16, m555, 16, m555, true, 128, 0x7FFF, 0xFFFF, false},
        {"555 keyed, alpha 16", 16, m555, 16, m555, true, 16, 0x7FFF, 0xFFFF, false},
        {"24-bit keyed", 24, none, 24, none, true, -1, 0xFFFFFF, 0xFFFFFF, false},
        {"24-bit keyed, alpha 99", 24, none, 24, none, true, 99, 0xFFFFFF, 0xFFFFFF, false},
        {"xrgb keyed", 32, xrgb, 32, xrgb, true, -1, 0xFFFFFF, 0xFFFFFFFF, false},
        {"xrgb keyed, alpha 128", 32, xrgb, 32, xrgb, true, 128, 0xFFFFFF, 0xFFFFFFFF, false},
        {"xrgb keyed, alpha 201", 32, xrgb, 32, xrgb, true, 201, 0xFFFFFF, 0xFFFFFFFF, false},
        {"rgbx keyed, alpha 77", 32, rgbx, 32, rgbx, true, 77, 0xFFFFFF00, 0xFFFFFFFF, false},
        {"argb keyed, alpha off", 32, argb, 32, argb, true, -1, 0xFFFFFFFF, 0xFFFFFFFF, false},
        {"argb over 565", 32, argb, 16, m565, false, -1, 0xFFFFFFFF, 0xFFFF, true},
        {"argb over 555", 32, argb, 16, m555, false, -1, 0xFFFFFFFF, 0xFFFF, true},
        {"abgr over bgr565", 32, abgr, 16, bgr565, false, -1, 0xFFFFFFFF, 0xFFFF, true},
        {"argb over xrgb", 32, argb, 32, xrgb, false, -1, 0xFFFFFFFF, 0xFFFFFF, false},
        {"abgr over xbgr", 32, abgr, 32, xbgr, false, -1, 0xFFFFFFFF, 0xFFFFFF, false},
    };
    for (const DiffCase& c : cases) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(::testing::Message() << c.what << " seed " << seed);
            RunDifferential(c, seed);
            // A failed ASSERT returns from RunDifferential alone, so the loop has to stop itself
            // or it would go on through the remaining seeds and cases.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
