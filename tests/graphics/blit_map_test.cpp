// Blit maps: GAL_UpperBlit's clipping and diagnostics, map building and the
// blitter it chooses, rebuilding on changes, row copies within one surface,
// colour tables, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "capture.h"
#include "gal_test_util.h"
#include "graphics/blit.h"

namespace {

// A 32-bit surface whose pixel (x, y) holds y << 16 | x.
SurfacePtr NumberedSurface(int w, int h) {
    SurfacePtr s = MakeSurface(w, h, 32);
    // Each pixel names its own coordinates, so a single read of a drawn pixel tells which source
    // pixel landed there: (10, 15) reads back as 0x000F000A.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixelAt(s.get(), x, y, static_cast<uint32_t>(y << 16 | x));
    return s;
}

// Each case checks the rectangle reported back, its first and last pixel, and the area around it.
// Clipping that moves the source start and the destination start by different amounts shows up in
// the corner pixels even when the reported rectangle is right.
TEST(GalUpperBlit, ClipsToSourceAndDestinationClip) {
    // The width and height of dstPos stay 0 because the size comes from the source rectangle. In
    // "clip inset" the 30 x 30 block at (10, 10) covers columns and rows 10 to 39; the clip leaves
    // columns 20 to 24 and rows 25 to 39, so 5 x 15 is drawn and the source start moves by the
    // same 10 and 15. In "negative source origin" the ten missing columns and rows push the
    // destination to (10, 10) and leave 40 x 40.
    struct Case {
        const char* what;
        bool useSrcRect;
        SurfaceRect src;
        SurfaceRect dstPos;
        SurfaceRect clip;  // of the 100 x 100 destination
        SurfaceRect drawn;
        int srcX, srcY;  // source pixel at the first drawn pixel
    } cases[] = {
        {"negative source origin",
         true,
         {-10, -10, 50, 50},
         {0, 0, 0, 0},
         {0, 0, 100, 100},
         {10, 10, 40, 40},
         0,
         0},
        {"left of the clip", false, {}, {-5, 0, 0, 0}, {0, 0, 100, 100}, {0, 0, 95, 100}, 5, 0},
        {"clip inset",
         true,
         {0, 0, 30, 30},
         {10, 10, 0, 0},
         {20, 25, 5, 100},
         {20, 25, 5, 15},
         10,
         15},
        {"source past its right edge",
         true,
         {90, 95, 50, 50},
         {0, 0, 0, 0},
         {0, 0, 100, 100},
         {0, 0, 10, 5},
         90,
         95},
        {"over the bottom right",
         true,
         {0, 0, 100, 100},
         {60, 70, 0, 0},
         {0, 0, 100, 100},
         {60, 70, 40, 30},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr src = NumberedSurface(100, 100);
        // A new destination per case, so that pixels drawn by an earlier case cannot be counted as
        // strays.
        SurfacePtr dst = MakeSurface(100, 100, 32);
        SetSurfaceClipRect(dst.get(), &c.clip);
        // Copies, because the table is const while the blit takes its rectangles through non-const
        // pointers and writes to the destination one.
        SurfaceRect srcRect = c.src;
        SurfaceRect dstRect = c.dstPos;
        ASSERT_EQ(GAL_UpperBlit(src.get(), c.useSrcRect ? &srcRect : nullptr, dst.get(), &dstRect),
                  0);
        // On return the destination rectangle holds what was drawn after clipping, not what was
        // asked for.
        EXPECT_EQ(dstRect.x, c.drawn.x);
        EXPECT_EQ(dstRect.y, c.drawn.y);
        EXPECT_EQ(dstRect.w, c.drawn.w);
        EXPECT_EQ(dstRect.h, c.drawn.h);
        EXPECT_EQ(PixelAt(dst.get(), c.drawn.x, c.drawn.y),
                  static_cast<uint32_t>(c.srcY << 16 | c.srcX));
        // Both are inclusive, hence the - 1. For "clip inset" the last pixel is (24, 39) and must
        // hold source pixel (14, 29).
        const int lastX = c.drawn.x + c.drawn.w - 1, lastY = c.drawn.y + c.drawn.h - 1;
        EXPECT_EQ(PixelAt(dst.get(), lastX, lastY),
                  static_cast<uint32_t>((c.srcY + c.drawn.h - 1) << 16 | (c.srcX + c.drawn.w - 1)));
        // Nothing outside the drawn rectangle.
        int outside = 0;
        // Strays are counted and checked once, so a misplaced blit gives one failure per case
        // instead of thousands.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if ((x < c.drawn.x || x > lastX || y < c.drawn.y || y > lastY) &&
                    PixelAt(dst.get(), x, y) != 0)
                    ++outside;
        EXPECT_EQ(outside, 0);
    }
}

// A blit that is clipped away entirely is a success, not an error: it returns 0 and reports an
// empty rectangle. The map must stay unbuilt, which pins the order inside the blit: clipping is
// settled before a map is looked at.
TEST(GalUpperBlit, NothingLeftDrawsNothingAndKeepsTheMap) {
    SurfacePtr src = NumberedSurface(10, 10);
    SurfacePtr dst = MakeSurface(20, 20, 32);
    SurfaceRect clip{0, 0, 8, 8};
    SetSurfaceClipRect(dst.get(), &clip);
    // The clip covers columns and rows 0 to 7. The first position starts at column 8, just past
    // it; the second lies below; the third puts the 10-pixel-wide source on columns -10 to -1,
    // just left of it.
    const SurfaceRect outsides[] = {{8, 0, 5, 5}, {0, 30, 5, 5}, {-10, 0, 5, 5}};
    // Taken by value, since the blit overwrites the rectangle.
    for (SurfaceRect r : outsides) {
        EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), &r), 0);
        EXPECT_EQ(r.w, 0);
        EXPECT_EQ(r.h, 0);
        EXPECT_EQ(src->map->dst, nullptr) << "no map was built";
    }
    // One zero side is enough to make a source rectangle empty, whatever the other side says.
    SurfaceRect empty{3, 3, 0, 4};
    SurfaceRect at{0, 0, 0, 0};
    EXPECT_EQ(GAL_UpperBlit(src.get(), &empty, dst.get(), &at), 0);
    EXPECT_EQ(at.w, 0);
    // Null destination rectangle: position 0, 0.
    EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    // The 8 x 8 clip still applies here, so (7, 7) is the last pixel drawn although the source
    // reaches to (9, 9).
    EXPECT_EQ(PixelAt(dst.get(), 7, 7), 7u << 16 | 7u);
    EXPECT_EQ(PixelAt(dst.get(), 8, 8), 0u);
}

// Either surface may be the missing one, and the message is the same for both, so the two calls
// must leave the same line twice.
TEST(GalUpperBlit, NullSurfaces) {
    SurfacePtr s = MakeSurface(4, 4, 32);
    OutputCapture capture;
    EXPECT_EQ(GAL_UpperBlit(nullptr, nullptr, s.get(), nullptr), -1);
    EXPECT_EQ(GAL_UpperBlit(s.get(), nullptr, nullptr, nullptr), -1);
    // The captured text is read after Take, here and in the other tests that capture output.
    capture.Take();
    EXPECT_EQ(capture.Err(),
              "ZORERA: GAL_UpperBlit: passed a NULL surface.\n"
              "ZORERA: GAL_UpperBlit: passed a NULL surface.\n");
}

// Pairs of depths and flags for which no blitter exists. The refusal has to come before any
// drawing and must leave no half-built map behind, otherwise a later blit could find a map without
// a blitter.
TEST(GalUpperBlit, UnsupportedCombination) {
    struct Case {
        const char* what;
        int srcDepth, dstDepth;
        uint32_t flags;
    } cases[] = {
        {"packed into 1 bit", 32, 1, 0},
        {"packed keyed into 4 bits", 16, 4, SURFACE_COLOR_KEY},
        {"packed blended into 1 bit", 32, 1, SURFACE_ALPHA},
        {"8-bit blended into 8-bit", 8, 8, SURFACE_ALPHA},
        {"1-bit blended into 8-bit", 1, 8, SURFACE_ALPHA},
        {"8-bit into 1 bit", 8, 1, 0},
        {"packed into 5 bytes", 32, 40, 0},
        {"5 bytes into packed", 40, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr src = MakeSurface(8, 8, c.srcDepth);
        SurfacePtr dst = MakeSurface(8, 8, c.dstDepth);
        // Entry 1 is set differently in the two palettes, so an 8-bit pair cannot pass as two
        // identical formats. Palettes that differ call for a translation table, which makes the
        // check for a null table below meaningful.
        if (src->format->palette) src->format->palette->colors[1] = RGBEntry{9, 9, 9, 0};
        if (dst->format->palette) dst->format->palette->colors[1] = RGBEntry{1, 2, 3, 0};
        if (c.flags & SURFACE_COLOR_KEY) SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 1);
        if (c.flags & SURFACE_ALPHA) SetSurfaceAlpha(src.get(), SURFACE_ALPHA, 100);
        // Eight whole rows including their padding, taken before the blit, to show that a refused
        // blit writes no byte of the destination.
        std::vector<uint8_t> before(dst->pixels, dst->pixels + dst->pitch * 8);
        OutputCapture capture;
        SurfaceRect r{0, 0, 0, 0};
        EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), &r), -1);
        capture.Take();
        EXPECT_EQ(capture.Err(), "ZEZERO: Blit combination not supported.\n");
        EXPECT_EQ(src->map->dst, nullptr) << "the map is left reset";
        EXPECT_EQ(src->map->table, nullptr);
        EXPECT_EQ(std::memcmp(before.data(), dst->pixels, before.size()), 0);
    }
}

// Formats that differ only in where green and blue sit are converted, not
// copied: a copy would swap the two.
TEST(BlitMap, GreenAndBlueSwappedAreConverted) {
    SurfacePtr src = MakeSurface(2, 1, 32, 0xFF0000, 0x0000FF, 0x00FF00);
    SurfacePtr dst = MakeSurface(2, 1, 32, 0xFF0000, 0x00FF00, 0x0000FF);
    SetPixelAt(src.get(), 0, 0, 0x123456);  // red 12, green 56, blue 34
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    // The destination has green in the middle byte and blue in the lowest, so 12, 56, 34 is the
    // order that keeps the colours; a plain copy would leave 0x123456.
    EXPECT_EQ(PixelAt(dst.get(), 0, 0), 0x125634u);
}

// Walks the choice of blitter through the public blit, one row per decision, then blits again to
// show that the choice is kept.
TEST(BlitMap, ChoosesTheBlitterOnce) {
    // Zero masks ask for the default layout of the depth. The identity column speaks of the pixel
    // formats alone: it stays 1 for a keyed or blended blit between equal formats, although the
    // blitter then differs from CopyRowsBlit. Surface alpha of 255 without an alpha mask is a
    // plain copy. The fast alpha blitters for 16 bits need red and blue on the same sides in both
    // formats: ARGB onto 565 has one, ABGR onto 565 falls back to BlitPackedAlphaChannel.
    struct Case {
        const char* what;
        int srcDepth;
        uint32_t sr, sg, sb, sa;
        int dstDepth;
        uint32_t dr, dg, db, da;
        uint32_t flags;
        uint8_t alpha;
        int identity;
        Blitter blitter;
    } cases[] = {
        {"same 32-bit", 32, 0xFF0000, 0xFF00, 0xFF, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, 0, 255, 1,
         CopyRowsBlit},
        {"green and blue swapped", 32, 0xFF0000, 0xFF, 0xFF00, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, 0,
         255, 0, BlitPackedToPacked},
        {"565 to 555", 16, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 255, 0, BlitPackedToPacked},
        {"alpha 255 without mask", 32, 0, 0, 0, 0, 32, 0, 0, 0, 0, SURFACE_ALPHA, 255, 1,
         CopyRowsBlit},
        {"keyed 565", 16, 0, 0, 0, 0, 16, 0, 0, 0, 0, SURFACE_COLOR_KEY, 255, 1, Blit16To16Key},
        {"keyed 32", 32, 0, 0, 0, 0, 32, 0, 0, 0, 0, SURFACE_COLOR_KEY, 255, 1,
         BlitPackedToPackedKey},
        {"keyed argb", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 32, 0xFF0000, 0xFF00, 0xFF,
         0xFF000000, SURFACE_COLOR_KEY, 255, 1, BlitPackedToPackedKeyCopyAlpha},
        {"keyed into 8 bits", 32, 0, 0, 0, 0, 8, 0, 0, 0, 0, SURFACE_COLOR_KEY, 255, 0,
         BlitPackedToIndexedKey},
        {"32 to 565", 32, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 255, 0, BlitXrgb8888ToRgb565},
        {"32 to 555", 32, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 255, 0, BlitXrgb8888ToRgb555},
        {"565 to xrgb", 16, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 255, 0, BlitRgb565ToArgb8888},
        {"565 to abgr", 16, 0, 0, 0, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 0, 255, 0,
         BlitRgb565ToAbgr8888},
        {"565 to rgba", 16, 0, 0, 0, 0, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF, 0, 255, 0,
         BlitRgb565ToRgba8888},
        {"565 to bgra", 16, 0, 0, 0, 0, 32, 0xFF00, 0xFF0000, 0xFF000000, 0, 0, 255, 0,
         BlitRgb565ToBgra8888},
        {"argb4444 to argb", 16, 0xF00, 0xF0, 0xF, 0xF000, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000,
         0, 255, 0, BlitPackedToPackedCopyAlpha},
        {"24 to 32", 24, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 255, 0, BlitPackedToPacked},
        {"32 to 8 bits", 32, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 255, 0, BlitXrgb8888ToIndexed},
        {"565 to 8 bits", 16, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 255, 0, BlitPackedToIndexed},
        {"surface alpha 32", 32, 0, 0, 0, 0, 32, 0, 0, 0, 0, SURFACE_ALPHA, 100, 1,
         BlitRgb32SurfaceAlpha},
        {"surface alpha keyed", 32, 0, 0, 0, 0, 32, 0, 0, 0, 0, SURFACE_ALPHA | SURFACE_COLOR_KEY,
         100, 1, BlitPackedSurfaceAlphaKey},
        {"surface alpha 565", 16, 0, 0, 0, 0, 16, 0, 0, 0, 0, SURFACE_ALPHA, 100, 1,
         BlitRgb565SurfaceAlpha},
        {"surface alpha 555", 15, 0, 0, 0, 0, 15, 0, 0, 0, 0, SURFACE_ALPHA, 100, 1,
         BlitRgb555SurfaceAlpha},
        {"surface alpha 32 to 565", 32, 0, 0, 0, 0, 16, 0, 0, 0, 0, SURFACE_ALPHA, 100, 0,
         BlitPackedSurfaceAlpha},
        {"surface alpha into 8 bits", 32, 0, 0, 0, 0, 8, 0, 0, 0, 0, SURFACE_ALPHA, 100, 0,
         BlitPackedToIndexedSurfaceAlpha},
        {"argb onto xrgb", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 32, 0xFF0000, 0xFF00, 0xFF, 0,
         SURFACE_ALPHA, 255, 0, BlitArgbToRgb32AlphaChannel},
        {"argb onto 565", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 16, 0, 0, 0, 0, SURFACE_ALPHA,
         255, 0, BlitArgb8888ToRgb565AlphaChannel},
        {"abgr onto bgr555", 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 15, 0x1F, 0x3E0, 0x7C00, 0,
         SURFACE_ALPHA, 255, 0, BlitArgb8888ToRgb555AlphaChannel},
        {"abgr onto 565", 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 16, 0, 0, 0, 0, SURFACE_ALPHA,
         255, 0, BlitPackedAlphaChannel},
        {"argb keyed onto 24", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 24, 0, 0, 0, 0,
         SURFACE_COLOR_KEY | SURFACE_ALPHA, 255, 0, BlitPackedAlphaChannel},
        {"argb into 8 bits", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 8, 0, 0, 0, 0, SURFACE_ALPHA,
         255, 0, BlitPackedToIndexedAlphaChannel},
        {"8 bits to 32", 8, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 255, 0, BlitIndexedTo32},
        {"8 bits keyed to 24", 8, 0, 0, 0, 0, 24, 0, 0, 0, 0, SURFACE_COLOR_KEY, 255, 0,
         BlitIndexedTo24Key},
        {"8 bits blended", 8, 0, 0, 0, 0, 16, 0, 0, 0, 0, SURFACE_ALPHA, 7, 0,
         BlitIndexedToPackedAlpha},
        {"1 bit to 8 bits", 1, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 255, 0, BlitMonoTo8},
        {"1 bit keyed blended", 1, 0, 0, 0, 0, 32, 0, 0, 0, 0, SURFACE_ALPHA | SURFACE_COLOR_KEY, 9,
         0, BlitMonoToPackedAlphaKey},
        {"4 bits keyed to 16", 4, 0, 0, 0, 0, 16, 0, 0, 0, 0, SURFACE_COLOR_KEY, 255, 0,
         BlitMonoTo16Key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr src = MakeSurface(4, 4, c.srcDepth, c.sr, c.sg, c.sb, c.sa);
        SurfacePtr dst = MakeSurface(4, 4, c.dstDepth, c.dr, c.dg, c.db, c.da);
        // This colour does not belong at index 7 of the colour cube, so the destination palette
        // cannot pass for the cube. The packed sources then need a table, and "32 to 8 bits" gets
        // BlitXrgb8888ToIndexed rather than BlitXrgb8888ToCube.
        if (dst->format->palette) dst->format->palette->colors[7] = RGBEntry{5, 5, 5, 0};
        if (c.flags & SURFACE_COLOR_KEY) SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 3);
        // A surface made with an alpha mask blends until its alpha is off.
        SetSurfaceAlpha(src.get(), c.flags & SURFACE_ALPHA, c.alpha);
        ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
        EXPECT_EQ(src->map->dst, dst.get());
        EXPECT_EQ(src->map->identity, c.identity);
        EXPECT_EQ(src->map->record->blitter, c.blitter);
        // The map's entry point is the same for every case here; what varies is the blitter in the
        // record behind it.
        EXPECT_EQ(src->map->swBlit, RunSoftwareBlit);
        // A second blit keeps the map and its table.
        const uint8_t* table = src->map->table;
        // Comparing the table pointer shows that it was not built anew. For cases that need no
        // table both pointers are null.
        ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
        EXPECT_EQ(src->map->table, table);
    }
}

// The map lives in the source surface and caches what it was built from. Each step changes one of
// those inputs, the colour key, the destination or the destination's format, and the next blit
// must notice it.
TEST(BlitMap, RebuildsAfterChanges) {
    SurfacePtr src = MakeSurface(2, 1, 32);
    SurfacePtr dst = MakeSurface(2, 1, 32);
    SurfacePtr other = MakeSurface(2, 1, 16);
    SetPixelAt(src.get(), 0, 0, 0x112233);
    SetPixelAt(src.get(), 1, 0, 0x445566);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(src->map->record->blitter, CopyRowsBlit);

    // A new colour key resets the map; the next blit rebuilds it keyed.
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 0x445566);
    // A null destination marks the map as reset, so it matches no destination and the next blit
    // builds it again.
    EXPECT_EQ(src->map->dst, nullptr);
    // A marker under the source pixel that equals the key. It has to survive the keyed blit, since
    // key pixels are skipped.
    SetPixelAt(dst.get(), 1, 0, 0xABCDEF);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(src->map->record->blitter, BlitPackedToPackedKey);
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0xABCDEFu);
    // The key moves to the other pixel. Pixel 1 no longer matches it and is now drawn over the
    // marker; a map kept with the old key would skip it again.
    SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 0x112233);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0x445566u);

    // Another destination, and back after its format changed.
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, other.get(), nullptr), 0);
    // A map serves one destination at a time, so blitting elsewhere replaces it.
    EXPECT_EQ(src->map->dst, other.get());
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    // The surface keeps its address, so the destination pointer in the map still matches; the
    // changed format version is what tells the map that it is out of date.
    ASSERT_EQ(ReplaceSurfaceFormat(dst.get(), 16, 0, 0, 0, 0), 0);
    ASSERT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
    EXPECT_EQ(src->map->formatVersion, dst->formatVersion);
    // 0x445566 in 565 is 8, 21 and 12 for red, green and blue: 0x4000 + 0x02A0 + 0x000C = 0x42AC.
    EXPECT_EQ(PixelAt(dst.get(), 1, 0), 0x42ACu) << "converted into the new format";
}

// A device that takes over blits of identical formats into its surfaces.
struct HardwareBlits {
    // The counters are static because the device's hooks are plain functions that get no object to
    // count in. They run on from case to case unless they are set back.
    static int calls;
    static int checks;
    // Counts the call and draws nothing; the test looks at who was called, not at pixels.
    static int Blit(Surface*, SurfaceRect*, Surface*, SurfaceRect*) {
        ++calls;
        return 0;
    }
    // Called while the map is built. Setting the flag and the hwBlit hook on the source is how the
    // device claims the blit; returning without them would leave it to the software.
    static int Check(VideoDevice*, Surface* src, Surface*) {
        ++checks;
        src->flags |= SURFACE_HW_ACCELERATED;
        src->map->hwBlit = Blit;
        return 0;
    }
};
int HardwareBlits::calls = 0;
int HardwareBlits::checks = 0;

// The device is asked just for pairs it could serve: its capability flag must be there, a keyed
// source needs the key capability as well, and the formats must be the same.
TEST(BlitMap, HardwareBlitsWhereTheDeviceTakesThem) {
    VideoDevice device{};
    device.CheckHWBlit = HardwareBlits::Check;
    struct Case {
        const char* what;
        uint32_t caps;
        int srcDepth;
        bool keyed;
        bool hardware;
    } cases[] = {
        {"capable", CAP_SW_BLIT, 32, false, true},
        {"no capability", 0, 32, false, false},
        {"key without key capability", CAP_SW_BLIT, 32, true, false},
        {"key capability", CAP_SW_BLIT | CAP_SW_BLIT_KEY, 32, true, true},
        {"conversion", CAP_SW_BLIT, 16, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back for each case, since the expected counts are per blit.
        HardwareBlits::calls = HardwareBlits::checks = 0;
        device.caps.flags = c.caps;
        SurfacePtr src = MakeSurface(4, 4, c.srcDepth);
        SurfacePtr dst = MakeSurface(4, 4, 32);
        // The destination is made an ordinary surface first and then dressed up as one that
        // belongs to the device.
        dst->flags |= SURFACE_HARDWARE;
        dst->video = &device;
        if (c.keyed) SetSurfaceColorKey(src.get(), SURFACE_COLOR_KEY, 1);
        EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0);
        // When a condition fails the hook is not called at all, so the count is 0 rather than a
        // call that is turned down.
        EXPECT_EQ(HardwareBlits::checks, c.hardware ? 1 : 0);
        EXPECT_EQ(HardwareBlits::calls, c.hardware ? 1 : 0);
        EXPECT_EQ((src->flags & SURFACE_HW_ACCELERATED) != 0, c.hardware);
        // The software blitter is chosen all the same.
        EXPECT_NE(src->map->record->blitter, nullptr);
        // Undone before the surface is freed at the end of the loop body: its pixels came from
        // MakeSurface and not from this device.
        dst->flags &= ~SURFACE_HARDWARE;
        dst->video = nullptr;
    }
}

TEST(BlitMap, NewSurfacesNeverMatchAStaleMap) {
    // A map remembers its destination by address and format version; a
    // surface made later at a recycled address must not match it.
    SurfacePtr a = MakeSurface(1, 1, 32);
    SurfacePtr b = MakeSurface(1, 1, 32);
    EXPECT_NE(a->formatVersion, b->formatVersion);
    const uint32_t before = b->formatVersion;
    // The new version must also differ from the one b holds. Counting per surface would not do, as
    // a's count could step onto b's number.
    MarkSurfaceFormatChanged(a.get());
    EXPECT_NE(a->formatVersion, before);
    EXPECT_NE(a->formatVersion, 0xFFFFFFFFu);
}

// A surface blitted onto itself ends as a memmove of its rows would leave it.
TEST(BlitMap, OverlappingSelfBlitEqualsMemmove) {
    // The cases move the block down, up, diagonally and sideways, and once onto itself. In the
    // first, rows 0 to 9 go to rows 3 to 12; copied from the top, row 3 would be overwritten
    // before it is read, so the rows have to go from the bottom. The second needs the opposite
    // order.
    struct Case {
        SurfaceRect from;
        int toX, toY;
    } cases[] = {
        {{0, 0, 20, 10}, 0, 3}, {{0, 3, 20, 10}, 0, 0}, {{2, 2, 10, 9}, 5, 4},
        {{5, 3, 10, 10}, 2, 2}, {{0, 0, 15, 13}, 3, 0}, {{3, 0, 15, 13}, 0, 0},
        {{1, 1, 18, 11}, 2, 2}, {{4, 4, 4, 4}, 4, 4},
    };
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (int depth : {32, 24, 16, 8}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << depth << " bits from " << c.from.x << "," << c.from.y
                                            << " to " << c.toX << "," << c.toY);
            SurfacePtr s = MakeSurface(20, 13, depth);
            const size_t size = size_t{s->pitch} * 13;
            // The padding at the row ends is filled too, so a copy that spills into it is caught
            // by the comparison of the whole buffer.
            for (size_t i = 0; i < size; ++i) s->pixels[i] = static_cast<uint8_t>(rng());
            // Reference: copy the rows through a temporary (what memmove
            // guarantees for overlapping ranges).
            std::vector<uint8_t> expected(s->pixels, s->pixels + size);
            const int bpp = s->format->bytesPerPixel;
            std::vector<uint8_t> rows(size);
            std::memmove(rows.data(), s->pixels, size);
            // Reads from the untouched copy in rows and writes to expected, so no source row can
            // have been overwritten already. That makes the order of the rows irrelevant for the
            // reference.
            for (int y = 0; y < c.from.h; ++y)
                std::memmove(&expected[(c.toY + y) * s->pitch + c.toX * bpp],
                             &rows[(c.from.y + y) * s->pitch + c.from.x * bpp],
                             static_cast<size_t>(c.from.w) * bpp);
            SurfaceRect from = c.from;
            SurfaceRect to{c.toX, c.toY, 0, 0};
            ASSERT_EQ(GAL_UpperBlit(s.get(), &from, s.get(), &to), 0);
            // Source and destination being one surface is enough for this blitter, even where the
            // two blocks coincide.
            EXPECT_EQ(s->map->record->blitter, CopyRowsOverlapBlit);
            EXPECT_EQ(std::memcmp(expected.data(), s->pixels, size), 0);
        }
    }
}

// The row length in bytes must come from the rectangle's width and not from either pitch; a copy
// that is too long would damage the filler to the right of the block.
TEST(BlitMap, CopyRowsCopiesOnlyTheRectangle) {
    SurfacePtr src = MakeSurface(7, 5, 24);
    SurfacePtr dst = MakeSurface(9, 6, 24);
    for (uint32_t i = 0; i < src->pitch * 5; ++i) src->pixels[i] = static_cast<uint8_t>(i + 1);
    // Filler that an untouched pixel reads back as 0xEEEEEE.
    std::memset(dst->pixels, 0xEE, dst->pitch * 6);
    SurfaceRect from{1, 1, 5, 3};
    SurfaceRect to{2, 2, 0, 0};
    ASSERT_EQ(GAL_UpperBlit(src.get(), &from, dst.get(), &to), 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            // Columns 2 to 6 and rows 2 to 4 are the 5 x 3 block. It was taken from (1, 1) and put
            // at (2, 2), hence the - 1 in both directions when looking up the source.
            const bool inside = x >= 2 && x < 7 && y >= 2 && y < 5;
            const uint32_t want = inside ? PixelAt(src.get(), x - 1, y - 1) : 0xEEEEEEu;
            EXPECT_EQ(PixelAt(dst.get(), x, y), want) << x << "," << y;
        }
}

// The size from which copies stream, set for a scope.
class StreamingFrom {
public:
    // The threshold is global to the process, so every copy made while this object lives is
    // affected.
    explicit StreamingFrom(size_t bytes) { gal::SetStreamingCopyBytes(bytes); }
    // Setting 0 brings back the threshold derived from the cache, not the value that was set
    // before, so nested scopes would not restore the outer one.
    ~StreamingFrom() { gal::SetStreamingCopyBytes(0); }
    // A copy would reset the threshold in its destructor while the first object is still in scope.
    StreamingFrom(const StreamingFrom&) = delete;
    StreamingFrom& operator=(const StreamingFrom&) = delete;
};

TEST(BlitMap, CopiesStreamFromAQuarterOfTheLastLevelCache) {
    // 3,145,728 bytes, or 3 MiB, which is exactly a quarter of 12 MiB.
    constexpr size_t kFrame = 1024 * 768 * 4;
    struct Case {
        // Signed, because sysconf returns a long and uses -1 for an unknown value.
        long cache;
        bool frameStreams;
    } cases[] = {
        {0, false},                // unknown: never
        {-1, false},               // what sysconf says when it cannot tell
        {36 << 20, false},         // a server's cache keeps the frame
        {512L << 20, false},       // a virtual machine's that says it is huge
        {4 << 20, true},           // a small cache does not
        {12 << 20, true},          // exactly a quarter streams
        {(12 << 20) + 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cache);
        // A copy streams when it is at least as large as the threshold. At 12 MiB the two are
        // equal and the frame streams; four bytes more of cache raise the threshold to 3,145,729,
        // one byte above the frame.
        EXPECT_EQ(kFrame >= gal::StreamingCopyBytesFor(c.cache), c.frameStreams);
    }
    // What a benchmark or test sets holds until it is reset to the cache's.
    const size_t own = gal::StreamingCopyBytes();
    {
        StreamingFrom everything(1);
        EXPECT_EQ(gal::StreamingCopyBytes(), 1u);
    }
    EXPECT_EQ(gal::StreamingCopyBytes(), own);
}

TEST(BlitMap, LargeCopiesMatchTheSourceStreamedOrNot) {
    // Whole surfaces copy as one block, inset rectangles row by row, at any
    // byte alignment of the rows, with stores through the caches and past
    // them.
    std::mt19937 rng(8);
    SurfacePtr src = MakeSurface(1024, 400, 32);
    for (uint32_t i = 0; i < src->pitch * 400; ++i) src->pixels[i] = static_cast<uint8_t>(rng());
    // A streamingFrom of 1 makes all these copies stream, and SIZE_MAX makes none of them do so.
    // The odd offsets and widths at 24 bits start rows at addresses that are not a multiple of the
    // store size.
    struct Case {
        SurfaceRect from;
        int toX, toY;
        int depth;
        size_t streamingFrom;
    } cases[] = {{{0, 0, 1024, 400}, 0, 0, 32, 1},
                 {{3, 1, 1000, 390}, 5, 7, 32, 1},
                 {{0, 0, 1024, 400}, 0, 0, 24, 1},
                 {{1, 2, 1021, 397}, 3, 1, 24, 1},
                 {{1, 0, 87, 3}, 2, 1, 24, 1},  // rows of 261 bytes: a head, whole steps, a tail
                 {{0, 0, 1024, 400}, 0, 0, 32, SIZE_MAX},
                 {{1, 2, 1021, 397}, 3, 1, 24, SIZE_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits at " << c.toX << "," << c.toY
                                        << (c.streamingFrom == 1 ? ", streamed" : ", cached"));
        // Has to be alive during the blit below; its destructor at the end of the loop body sets
        // the threshold back.
        StreamingFrom streaming(c.streamingFrom);
        // Null for 32 bits, where the shared source is used directly. At 24 bits a second surface
        // is filled from the same random bytes; its rows are shorter, so the source buffer has
        // enough of them.
        SurfacePtr from = c.depth == 32 ? nullptr : MakeSurface(1024, 400, c.depth);
        Surface* s = src.get();
        if (from) {
            std::memcpy(from->pixels, src->pixels, from->pitch * 400);
            s = from.get();
        }
        // Larger than the source, which leaves a border that must stay 0 around each block.
        SurfacePtr dst = MakeSurface(1030, 410, c.depth);
        SurfaceRect r = c.from;
        SurfaceRect to{c.toX, c.toY, 0, 0};
        ASSERT_EQ(GAL_UpperBlit(s, &r, dst.get(), &to), 0);
        EXPECT_EQ(s->map->record->blitter, CopyRowsBlit);
        const int bpp = c.depth / 8;
        int wrong = 0;
        for (int y = 0; y < 410; ++y) {
            const bool rowIn = y >= c.toY && y < c.toY + c.from.h;
            // Looking stops after three wrong pixels, since a broken copy could otherwise report
            // hundreds of thousands.
            for (int x = 0; x < 1030 && wrong < 3; ++x) {
                const bool in = rowIn && x >= c.toX && x < c.toX + c.from.w;
                const uint32_t want =
                    in ? PixelAt(s, c.from.x + x - c.toX, c.from.y + y - c.toY) : 0;
                if (PixelAt(dst.get(), x, y) != want) {
                    ++wrong;
                    ADD_FAILURE() << x << "," << y << " bpp " << bpp;
                }
            }
        }
    }
}

// Covers the tables directly, without a blit: index to index, index to pixel, and packed colour to
// index through the cube.
TEST(BlitMap, PaletteTables) {
    FormatPtr src = MakeFormat(8);
    FormatPtr dst = MakeFormat(8);
    for (int i = 0; i < 256; ++i) {
        src->palette->colors[i] = RGBEntry{uint8_t(i), uint8_t(i), uint8_t(i), 0};
        dst->palette->colors[i] = src->palette->colors[i];
    }
    int identity = -1;
    // A null table with identity 1 means that no translation is needed. The identity flag is what
    // separates this from a failed allocation.
    EXPECT_EQ(MapPaletteToPalette(src->palette, dst->palette, &identity), nullptr);
    EXPECT_EQ(identity, 1);
    // The fourth bytes count too.
    dst->palette->colors[9].a = 1;
    uint8_t* table = MapPaletteToPalette(src->palette, dst->palette, &identity);
    ASSERT_TRUE(table);
    EXPECT_EQ(identity, 0);
    // The table has to exist now, yet these entries still lead to their own index, as the colours
    // themselves are unchanged.
    EXPECT_EQ(table[9], 9);
    EXPECT_EQ(table[200], 200);
    // The caller owns the returned table and frees it.
    GalFree(table);

    // A short source palette still gives all 256 entries, black past its end.
    ASSERT_EQ(SetPaletteSize(src->palette, 3), 1);
    // Black moves from index 0 to index 17. Entries past the source's end must therefore say 17,
    // which a table merely filled with zeros would not.
    dst->palette->colors[0] = RGBEntry{1, 1, 1, 0};
    dst->palette->colors[17] = RGBEntry{0, 0, 0, 0};
    // The identity result is optional and may be null.
    table = MapPaletteToPalette(src->palette, dst->palette, nullptr);
    ASSERT_TRUE(table);
    EXPECT_EQ(table[2], 2);
    EXPECT_EQ(table[3], 17);
    EXPECT_EQ(table[255], 17);
    GalFree(table);

    FormatPtr argb = MakeFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    FormatPtr f565 = MakeFormat(16);
    FormatPtr bgr24 = MakeFormat(24, 0xFF, 0xFF00, 0xFF0000);
    src->palette->colors[1] = RGBEntry{0x12, 0x34, 0x56, 0};
    uint8_t* t32 = MapPaletteToPixels(src->palette, argb.get());
    uint8_t* t16 = MapPaletteToPixels(src->palette, f565.get());
    uint8_t* t24 = MapPaletteToPixels(src->palette, bgr24.get());
    ASSERT_TRUE(t32 && t16 && t24);
    // Four bytes per entry, so entry 1 starts at byte 4. Its alpha is 255 although the palette's
    // fourth byte is 0.
    EXPECT_EQ(gal::Load<4>(t32 + 4), 0xFF123456u);
    EXPECT_EQ(gal::Load<4>(t32 + 4 * 200), 0xFF000000u) << "black past the palette";
    EXPECT_EQ(gal::Load<2>(t16 + 2), MapRGBToPixel(f565.get(), 0x12, 0x34, 0x56));
    // The 24-bit table also steps by four bytes, not three, so entry 1 starts at byte 4. Red comes
    // first because its mask is the lowest byte.
    EXPECT_EQ(t24[4], 0x12);
    EXPECT_EQ(t24[5], 0x34);
    EXPECT_EQ(t24[6], 0x56);
    GalFree(t32);
    GalFree(t16);
    GalFree(t24);

    // The cube onto a palette that starts with the cube: no table needed.
    FormatPtr cube = MakeFormat(8);
    FillColorCubePalette(cube->palette->colors, 8);
    EXPECT_EQ(MapCubeToPalette(argb.get(), cube->palette, &identity), nullptr);
    EXPECT_EQ(identity, 1);
}

TEST(BlitMap, TableAllocationFailureFailsTheBlit) {
    SurfacePtr src = MakeSurface(2, 2, 8);
    SurfacePtr dst = MakeSurface(2, 2, 32);
    OutputCapture capture;
    // Armed after the surfaces and the capture exist, so the allocation that fails is one the blit
    // makes for its 8-bit to 32-bit table.
    GalFailAllocationAfter(0);
    EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), -1);
    // Switched off again before anything else allocates.
    GalFailAllocationAfter(-1);
    capture.Take();
    EXPECT_EQ(capture.Err(), "Out of memory\n");
    // The map must not keep the destination, or the next blit would take it as built and run
    // without its table.
    EXPECT_EQ(src->map->dst, nullptr);
    EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), 0) << "the next blit retries";
}

TEST(BlitMap, SubBytePixelsAreNotCopiedAsBytes) {
    // Identical 1-bit formats: a byte copy of w "pixels" per row would run
    // past the rows; the blit is refused instead.
    SurfacePtr src = MakeSurface(64, 2, 1);
    SurfacePtr dst = MakeSurface(64, 2, 1);
    OutputCapture capture;
    // A row of 64 pixels takes 8 bytes here, so copying one byte per pixel would cover eight times
    // the row.
    EXPECT_EQ(GAL_UpperBlit(src.get(), nullptr, dst.get(), nullptr), -1);
    capture.Take();
    EXPECT_EQ(capture.Err(), "ZEZERO: Blit combination not supported.\n");
}

TEST(BlitMap, OneBitSourceStartsAtItsBit) {
    // Columns 10 to 21 of a 1-bit source whose bits alternate in pairs.
    SurfacePtr src = MakeSurface(24, 2, 1);
    src->format->palette->colors[0] = RGBEntry{0, 0, 0, 0};
    src->format->palette->colors[1] = RGBEntry{255, 255, 255, 0};
    // Row 0 reads 0, 0, 1, 1 and so on, and row 1 is the same pattern one column further on, so a
    // start that is off by a bit or a row changes the result.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 24; ++x) SetPixelAt(src.get(), x, y, ((x + y) >> 1) & 1);
    SurfacePtr dst = MakeSurface(12, 2, 32);
    // Column 10 is the third pixel of the second byte, and the block ends at column 21 in the
    // third byte. Starting at the byte's edge, column 8, would give black first where white is
    // expected.
    SurfaceRect from{10, 0, 12, 2};
    ASSERT_EQ(GAL_UpperBlit(src.get(), &from, dst.get(), nullptr), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(PixelAt(dst.get(), x, y), ((x + 10 + y) >> 1) & 1 ? 0xFFFFFFu : 0u)
                << x << "," << y;
}

}  // namespace
