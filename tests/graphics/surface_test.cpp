// Surfaces: creation and pitch, release, clipping, colour key and alpha,
// format conversion.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "capture.h"
#include "gal_test_util.h"

namespace {

// Checks a surface through its life: creation with a computed pitch, wrapping of a caller's
// pixels, release, clip rectangle, colour key, alpha and conversion to other formats. Several
// tests watch the surface's blit map, which caches its last destination: they plant a pointer in
// map->dst and see whether a change of state clears it. Conversions run with the source's key and
// alpha put aside and restored afterwards, also when the copy fails. Tests that need a screen put
// one into a fake video device and must take it out again before the surface is released.
TEST(Surface, PitchAndBuffer) {
    struct Case {
        int w, h, depth;
        uint32_t pitch;
    } cases[] = {
        {10, 3, 8, 12},  {10, 3, 1, 4},   {3, 3, 4, 4},     {5, 2, 24, 16},
        {1, 1, 1, 4},    {32, 1, 1, 4},   {33, 1, 1, 8},    {8, 1, 4, 4},
        {9, 1, 4, 8},    {1, 1, 8, 4},    {3, 1, 24, 12},   {1, 1, 24, 4},
        {7, 1, 16, 16},  {1024, 768, 32, 4096},
        // A 16-bit pitch computation wraps here (80000 & 0xFFFF = 14464).
        {20000, 2, 32, 80000},
        {16384, 1, 32, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.depth);
        SurfacePtr s = MakeSurface(c.w, c.h, c.depth);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->pitch, c.pitch);
        // Working the pitch out again from the finished surface must agree with what creation
        // stored.
        EXPECT_EQ(CalcSurfacePitch(s.get()), c.pitch);
        ASSERT_TRUE(s->pixels);
        // The whole buffer is there and zeroed (ASan checks the extent).
        const size_t size = static_cast<size_t>(c.h) * c.pitch;
        for (size_t i = 0; i < size; ++i) ASSERT_EQ(s->pixels[i], 0) << i;
        EXPECT_EQ(s->clipRect.w, c.w);
        EXPECT_EQ(s->clipRect.h, c.h);
        EXPECT_EQ(s->refCount, 1);
        EXPECT_TRUE(s->map);
        EXPECT_EQ(s->lineWidth, 0);
        EXPECT_EQ(s->video, nullptr);
    }

    SurfacePtr s8 = MakeSurface(10, 3, 8);
    ASSERT_TRUE(s8->format->palette);
    EXPECT_EQ(s8->format->palette->count, 256);
    SurfacePtr s24 = MakeSurface(5, 2, 24);
    // No masks were given, so these are the defaults for 24 bits, with red in the high byte.
    EXPECT_EQ(s24->format->rMask, 0xFF0000u);
    EXPECT_EQ(s24->format->gMask, 0xFF00u);
    EXPECT_EQ(s24->format->bMask, 0xFFu);
}

TEST(Surface, SizesThatCannotBeAddressedAreRefused) {
    struct Case {
        int w, h, depth;
    } cases[] = {
        {INT_MAX, 1, 32}, {65536, 65536, 32}, {1 << 29, 4, 8}, {1, INT_MAX, 32},
    };
    for (const Case& c : cases) {
        OutputCapture capture;
        Surface* s = CreateSurface(0, c.w, c.h, c.depth, 0, 0, 0, 0);
        capture.Take();
        EXPECT_EQ(s, nullptr) << c.w << "x" << c.h;
        EXPECT_EQ(capture.Err(), "Out of memory\n");
        // Does nothing on the expected null, and avoids a leak if a surface was made after all.
        FreeSurface(s);
    }
    EXPECT_EQ(CreateSurface(0, -1, 10, 32, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(CreateSurface(0, 10, -1, 32, 0, 0, 0, 0), nullptr);
}

TEST(Surface, EmptyAndFlags) {
    SurfacePtr empty = MakeSurface(0, 5, 32);
    ASSERT_TRUE(empty);
    // A surface without area is valid but has no buffer, so code that touches pixels must cope
    // with null; the fill does so by finding an empty clip rectangle.
    EXPECT_EQ(empty->pixels, nullptr);
    EXPECT_EQ(empty->clipRect.w, 0);
    EXPECT_EQ(FillSurfaceRect(empty.get(), nullptr, 0xFFFFFFFF), 0);

    // The alpha flag comes from the non-zero alpha mask, while the colour-key flag asked for is
    // dropped: a key is set only through SetSurfaceColorKey.
    SurfacePtr alpha(CreateSurface(SURFACE_COLOR_KEY, 2, 2, 32, 0xFF0000, 0xFF00, 0xFF,
                                   0xFF000000));
    EXPECT_EQ(alpha->flags, SURFACE_ALPHA) << "requested flags are not stored";
}

TEST(Surface, WrappedPixelsStayTheCallers) {
    uint32_t pixels[4 * 3] = {};
    Surface* s = CreateSurfaceFromPixels(pixels, 4, 3, 32, 16, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->flags & SURFACE_PIXELS_NOT_OWNED);
    EXPECT_EQ(s->pixels, reinterpret_cast<uint8_t*>(pixels));
    EXPECT_EQ(s->pitch, 16u);
    EXPECT_EQ(s->clipRect.w, 4);
    EXPECT_EQ(s->clipRect.h, 3);
    // Writes through to the caller's array, whose last element, index 11, is checked after the
    // surface is gone.
    FillSurfaceRect(s, nullptr, 0x123456);
    FreeSurface(s);  // a stack buffer: freeing it would abort under ASan
    EXPECT_EQ(pixels[11], 0x123456u);

    // A pitch shorter than a row would make fills overrun the caller's rows.
    EXPECT_EQ(CreateSurfaceFromPixels(pixels, 4, 3, 32, 12, 0, 0, 0, 0), nullptr);
    // Seventeen one-bit pixels need 3 bytes and do not fit in 2; sixteen fit exactly. A pitch
    // given by the caller need not be a multiple of 4.
    EXPECT_EQ(CreateSurfaceFromPixels(pixels, 17, 1, 1, 2, 0, 0, 0, 0), nullptr);
    Surface* bits = CreateSurfaceFromPixels(pixels, 16, 3, 1, 2, 0, 0, 0, 0);
    EXPECT_TRUE(bits);
    FreeSurface(bits);
}

TEST(Surface, ReleaseRules) {
    FreeSurface(nullptr);
    Surface* s = CreateSurface(0, 4, 4, 32, 0, 0, 0, 0);
    // Stands for a second owner: the first release only lowers the count, so s may still be read
    // on the next line.
    s->refCount = 2;
    FreeSurface(s);
    EXPECT_EQ(s->refCount, 1);
    FreeSurface(s);  // last reference: ASan reports a leak otherwise

    FakeVideoDevice device;
    Surface* screen = CreateSurface(0, 4, 4, 32, 0, 0, 0, 0);
    device.device()->screen = screen;
    FreeSurface(screen);
    EXPECT_EQ(screen->refCount, 1) << "the current screen is not released here";
    // Once the device no longer names it as the screen, the same call does free it.
    device.device()->screen = nullptr;
    FreeSurface(screen);
}

TEST(Surface, CreationFailuresLeaveNothing) {
    // Runs creation again and again with a different allocation failing. The function returns true
    // once a surface was made, and otherwise checks that the failure gave null and the message;
    // whatever was allocated before the failing step has to be freed by CreateSurface itself.
    const int tries = FailEachAllocation([] {
        OutputCapture capture;
        Surface* s = CreateSurface(0, 8, 8, 8, 0, 0, 0, 0);
        capture.Take();
        if (s) {
            FreeSurface(s);
            return true;
        }
        EXPECT_EQ(capture.Err(), "Out of memory\n");
        return false;
    });
    // record, format, palette record, colours, pixels, map, blitter record
    EXPECT_EQ(tries, 7);
}

TEST(Surface, ClipRectangle) {
    SurfacePtr s = MakeSurface(100, 50, 32);
    struct Case {
        SurfaceRect in;
        int result;
        SurfaceRect clip;
    } cases[] = {
        {{90, 40, 20, 20}, 1, {90, 40, 10, 10}},
        {{100, 0, 5, 5}, 0, {100, 0, 0, 5}},
        {{-10, -10, 20, 20}, 1, {0, 0, 10, 10}},
        {{10, 10, 0, 5}, 0, {10, 10, 0, 5}},
        {{INT_MAX - 5, 0, INT_MAX, 10}, 0, {INT_MAX - 5, 0, 0, 10}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetSurfaceClipRect(s.get(), &c.in), c.result) << c.in.x << "," << c.in.y;
        SurfaceRect got{};
        GetSurfaceClipRect(s.get(), &got);
        EXPECT_EQ(got.x, c.clip.x);
        EXPECT_EQ(got.y, c.clip.y);
        EXPECT_EQ(got.w, c.clip.w);
        EXPECT_EQ(got.h, c.clip.h);
    }
    // A null rectangle restores the whole surface as the clip; a null surface is refused with 0.
    EXPECT_EQ(SetSurfaceClipRect(s.get(), nullptr), 1);
    EXPECT_EQ(s->clipRect.w, 100);
    EXPECT_EQ(SetSurfaceClipRect(nullptr, nullptr), 0);

    // Far ends that overflow 32 bits still intersect correctly.
    SurfaceRect a{2000000000, 0, 2000000000, 1};
    SurfaceRect b{2100000000, 0, 100, 1};
    SurfaceRect out{};
    EXPECT_EQ(IntersectSurfaceRect(&a, &b, &out), 1);
    EXPECT_EQ(out.x, 2100000000);
    EXPECT_EQ(out.w, 100);
}

TEST(Surface, ColourKey) {
    SurfacePtr s = MakeSurface(4, 4, 16);
    Surface* marker = s.get();
    SetSurfaceColorKey(s.get(), SURFACE_COLOR_KEY, 0x1234);
    EXPECT_EQ(s->flags & (SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED), SURFACE_COLOR_KEY);
    EXPECT_EQ(s->format->colorKey, 0x1234u);

    // Planting a destination makes the cached map look in use; whether it survives shows if a call
    // threw the map away.
    s->map->dst = marker;  // as if blitted since
    EXPECT_EQ(SetSurfaceColorKey(s.get(), SURFACE_COLOR_KEY, 0x1234), 0);
    EXPECT_EQ(s->map->dst, marker) << "the same key keeps the blit map";
    SetSurfaceColorKey(s.get(), SURFACE_COLOR_KEY, 0x4321);
    EXPECT_EQ(s->map->dst, nullptr);
    // Dropping the map also resets the version it was built for, so it cannot pass for a match
    // with a destination's current version.
    EXPECT_EQ(s->map->formatVersion, 0xFFFFFFFFu);

    // Callers may pass either RLE flag, but it is stored as permission only. The active flag means
    // that the pixels are already encoded, which setting a key does not do.
    SetSurfaceColorKey(s.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ACTIVE, 0x4321);
    EXPECT_EQ(s->flags & (SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED),
              SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED);
    EXPECT_FALSE(s->flags & SURFACE_RLE_ACTIVE);

    s->flags |= SURFACE_HW_ACCELERATED;
    SetSurfaceColorKey(s.get(), SURFACE_COLOR_KEY, 0x1111);
    EXPECT_FALSE(s->flags & SURFACE_HW_ACCELERATED) << "no device can key it";

    // Without the key flag the value passed is ignored: the stored key becomes 0, and the RLE
    // permission goes too, unlike when alpha is cleared.
    SetSurfaceColorKey(s.get(), 0, 0x1111);
    EXPECT_EQ(s->flags & (SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED), 0u);
    EXPECT_EQ(s->format->colorKey, 0u);
}

TEST(Surface, Alpha) {
    SurfacePtr s = MakeSurface(4, 4, 32);
    Surface* marker = s.get();
    s->map->dst = marker;
    SetSurfaceAlpha(s.get(), SURFACE_ALPHA, 255);
    EXPECT_TRUE(s->flags & SURFACE_ALPHA);
    EXPECT_EQ(s->format->alpha, 255);
    EXPECT_EQ(s->map->dst, nullptr) << "flags changed";

    s->map->dst = marker;
    SetSurfaceAlpha(s.get(), SURFACE_ALPHA, 255);
    EXPECT_EQ(s->map->dst, marker) << "nothing changed";
    // 255 is opaque and 100 is not, so a different blitter may be needed and the map must go.
    SetSurfaceAlpha(s.get(), SURFACE_ALPHA, 100);
    EXPECT_EQ(s->format->alpha, 100);
    EXPECT_EQ(s->map->dst, nullptr) << "leaving 255";
    s->map->dst = marker;
    // The new value is still stored in the format; only the cached map is left as it was.
    SetSurfaceAlpha(s.get(), SURFACE_ALPHA, 90);
    EXPECT_EQ(s->map->dst, marker) << "between two translucent values the map stays";

    SetSurfaceAlpha(s.get(), SURFACE_ALPHA | SURFACE_RLE_ALLOWED, 90);
    EXPECT_TRUE(s->flags & SURFACE_RLE_ALLOWED);

    // The alpha argument 0 is ignored when the flag is absent, and the value returns to opaque
    // 255.
    SetSurfaceAlpha(s.get(), 0, 0);
    EXPECT_FALSE(s->flags & SURFACE_ALPHA);
    EXPECT_TRUE(s->flags & SURFACE_RLE_ALLOWED) << "clearing leaves the permission";
    EXPECT_EQ(s->format->alpha, 255);
}

TEST(Surface, FormatChangeInvalidatesMaps) {
    SurfacePtr s = MakeSurface(4, 4, 8);
    s->map->dst = s.get();
    const uint32_t version = s->formatVersion;
    // The version number is how a map built for this surface as destination can be found stale;
    // the surface's own map is dropped at once.
    MarkSurfaceFormatChanged(s.get());
    EXPECT_EQ(s->formatVersion, version + 1);
    EXPECT_EQ(s->map->dst, nullptr);

    // Same row length: accepted. Longer rows than the buffer has: refused.
    SurfacePtr t = MakeSurface(4, 4, 32);
    EXPECT_EQ(ReplaceSurfaceFormat(t.get(), 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), 0);
    EXPECT_EQ(t->format->rMask, 0xFFu);
    // Rows of 8 bytes fit easily in the existing pitch of 16, so a narrower format is accepted as
    // well.
    EXPECT_EQ(ReplaceSurfaceFormat(t.get(), 16, 0, 0, 0, 0), 0);
    SurfacePtr u = MakeSurface(4, 4, 8);
    // Four 32-bit pixels need 16 bytes, but the pitch is 4. The refusal must come before the old
    // format is touched.
    EXPECT_EQ(ReplaceSurfaceFormat(u.get(), 32, 0, 0, 0, 0), -1);
    EXPECT_EQ(u->format->bitsPerPixel, 8);
}

TEST(Surface, ConvertBetweenPackedFormats) {
    SurfacePtr src = MakeSurface(3, 2, 32);
    SetPixelAt(src.get(), 0, 0, 0xFF0000);
    SetPixelAt(src.get(), 1, 0, 0x00FF00);
    SetPixelAt(src.get(), 2, 1, 0x123456);
    // Pixel (1, 0) has the key colour on purpose: a copy made with the key still on would skip it
    // and leave 0.
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 0x00FF00);
    SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 128);
    SetSurfaceClipRect(src.get(), nullptr);
    SurfaceRect clip{1, 0, 2, 2};
    // The clip excludes column 0, yet pixel (0, 0) is expected in the result: conversion copies
    // the whole surface and then carries the clip over.
    SetSurfaceClipRect(src.get(), &clip);

    FormatPtr f565 = MakeFormat(16);
    SurfacePtr out(ConvertSurface(src.get(), f565.get(), SURFACE_COLOR_KEY));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->format->bitsPerPixel, 16);
    EXPECT_EQ(PixelAt(out.get(), 0, 0), 0xF800u);
    EXPECT_EQ(PixelAt(out.get(), 1, 0), 0x07E0u) << "the key was off for the copy";
    EXPECT_EQ(PixelAt(out.get(), 2, 1), MapRGBToPixel(f565.get(), 0x12, 0x34, 0x56));
    EXPECT_EQ(out->clipRect.x, 1);
    EXPECT_EQ(out->clipRect.w, 2);
    // Key and alpha move to the copy, mapped, and come back on the source.
    EXPECT_TRUE(out->flags & SURFACE_COLOR_KEY);
    EXPECT_EQ(out->format->colorKey, 0x07E0u);
    EXPECT_TRUE(out->flags & SURFACE_ALPHA);
    EXPECT_EQ(out->format->alpha, 128);
    EXPECT_TRUE(src->flags & SURFACE_COLOR_KEY);
    EXPECT_EQ(src->format->colorKey, 0x00FF00u);
    EXPECT_TRUE(src->flags & SURFACE_ALPHA);
    EXPECT_EQ(src->format->alpha, 128);
}

TEST(Surface, ConvertKeyedIntoAlphaLeavesKeyedPixelsTransparent) {
    SurfacePtr src = MakeSurface(2, 1, 32);
    SetPixelAt(src.get(), 0, 0, 0x00FF00);
    SetPixelAt(src.get(), 1, 0, 0x0000FF);
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 0x00FF00);
    FormatPtr argb = MakeFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    SurfacePtr out(ConvertSurface(src.get(), argb.get(), 0));
    ASSERT_TRUE(out);
    // The keyed pixel is skipped and keeps the zero, and so the zero alpha, that a new buffer
    // starts with. The other pixel is copied with full alpha.
    EXPECT_EQ(PixelAt(out.get(), 0, 0), 0u);
    EXPECT_EQ(PixelAt(out.get(), 1, 0), 0xFF0000FFu);
    EXPECT_FALSE(out->flags & SURFACE_COLOR_KEY);
}

TEST(Surface, ConvertIntoPalettes) {
    SurfacePtr src = MakeSurface(3, 1, 32);
    SetPixelAt(src.get(), 0, 0, 0xFFFFFF);
    SetPixelAt(src.get(), 1, 0, 0x101010);
    SetPixelAt(src.get(), 2, 0, 0x303030);

    FormatPtr black = MakeFormat(8);
    OutputCapture capture;
    // A palette with nothing but black could only turn every pixel black, so the conversion is
    // refused.
    EXPECT_EQ(ConvertSurface(src.get(), black.get(), 0), nullptr);
    capture.Take();
    EXPECT_EQ(capture.Err(), "ZORERA: Empty destination palette.\n");

    FormatPtr grey = MakeFormat(8);
    // Shrinks the palette to three entries. Entry 0 is left black, so with the two set below each
    // source pixel has its own best match.
    ASSERT_EQ(SetPaletteSize(grey->palette, 3), 1);
    grey->palette->colors[1] = RGBEntry{255, 255, 255, 0};
    grey->palette->colors[2] = RGBEntry{40, 40, 40, 0};
    SurfacePtr out(ConvertSurface(src.get(), grey.get(), 0));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->format->palette->count, 3);
    // Packed colours reach a palette through their 3-3-2 cube colour:
    // 0x101010 is cube black, 0x303030 cube (36, 36, 0).
    EXPECT_EQ(PixelAt(out.get(), 0, 0), 1u);
    EXPECT_EQ(PixelAt(out.get(), 1, 0), 0u);
    // By squared distance (36, 36, 0) is 16 + 16 + 1600 = 1632 from grey 40 and 1296 + 1296 = 2592
    // from black, so entry 2 is the nearer.
    EXPECT_EQ(PixelAt(out.get(), 2, 0), 2u);
}

TEST(Surface, ConvertThatCannotCopyFails) {
    // No blitter reads five-byte pixels.
    SurfacePtr src = MakeSurface(2, 2, 40);
    ASSERT_TRUE(src);
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 5);
    FormatPtr f565 = MakeFormat(16);
    OutputCapture capture;
    EXPECT_EQ(ConvertSurface(src.get(), f565.get(), 0), nullptr);
    capture.Take();
    EXPECT_TRUE(src->flags & SURFACE_COLOR_KEY) << "the key is back";
    EXPECT_EQ(src->format->colorKey, 5u);
}

TEST(Surface, ConvertToTheScreen) {
    SurfacePtr src = MakeSurface(1, 1, 16);
    OutputCapture capture;
    EXPECT_EQ(ConvertToScreenFormat(src.get()), nullptr);
    EXPECT_EQ(ConvertToScreenAlphaFormat(src.get()), nullptr);
    capture.Take();
    EXPECT_EQ(capture.Err(),
              "ZEZERO: No video mode has been set.\nZORERA: No video mode has been set.\n");

    FakeVideoDevice device;
    struct Case {
        uint32_t r, g, b;
        int depth;
        uint32_t alphaR, alphaB;
    } cases[] = {
        {0xFF0000, 0xFF00, 0xFF, 32, 0xFF0000, 0xFF},
        {0xFF, 0xFF00, 0xFF0000, 32, 0xFF, 0xFF0000},
        {0x1F, 0x7E0, 0xF800, 16, 0xFF, 0xFF0000},
        {0xF800, 0x7E0, 0x1F, 16, 0xFF0000, 0xFF},
    };
    for (const Case& c : cases) {
        SurfacePtr screen = MakeSurface(4, 4, c.depth, c.r, c.g, c.b);
        device.device()->screen = screen.get();
        // Full red in RGB565, whatever the layout of the screen in this round.
        SetPixelAt(src.get(), 0, 0, 0xF800);
        SurfacePtr same(ConvertToScreenFormat(src.get()));
        ASSERT_TRUE(same);
        EXPECT_EQ(same->format->rMask, c.r);
        SurfacePtr alpha(ConvertToScreenAlphaFormat(src.get()));
        ASSERT_TRUE(alpha);
        EXPECT_EQ(alpha->format->bitsPerPixel, 32);
        EXPECT_EQ(alpha->format->aMask, 0xFF000000u);
        EXPECT_EQ(alpha->format->rMask, c.alphaR);
        EXPECT_EQ(alpha->format->bMask, c.alphaB);
        uint8_t r, g, b, a;
        UnmapPixelToRGBA(PixelAt(alpha.get(), 0, 0), alpha->format, &r, &g, &b, &a);
        // The five-bit maximum 31 must become 255; a plain shift left by 3 would give 248.
        EXPECT_EQ(r, 255) << "RGB565 into 32 bits spreads red over 0..255";
        EXPECT_EQ(a, 255);
        // The screen pointer is cleared before the SurfacePtr goes out of scope, because the
        // current screen is not released and would leak.
        device.device()->screen = nullptr;
    }
}

}  // namespace
