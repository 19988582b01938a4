// Box transfers: the choice of loop, clipping, and the five loops checked
// against a model written from the pixel rules (widen without replication,
// blend d + floor((s - d) * A / 256), pack per format), at every pixel size
// and at widths around the eight-pixel step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "capture.h"
#include "gal_test_util.h"
#include "gdi.h"

namespace {

// ----- the model -----------------------------------------------------------

uint32_t ModelRead(const uint8_t* p, int bpp) {
    // Bytes go in with the lowest first, so p[0] lands in bits 0 to 7. The cast comes before the
    // shift because p[3] << 24 as a signed int could reach the sign bit.
    uint32_t v = 0;
    for (int i = 0; i < bpp; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// The low bits that the format lacks stay 0. A 5-bit 31 with loss 3 widens to 248, not 255, and a
// 4-bit 15 with loss 4 to 240.
int ModelWiden(uint32_t p, uint32_t mask, int shift, int loss) {
    return static_cast<int>(((p & mask) >> shift) << loss);
}

// The quotient must round down for negative differences too. With d 255, s 0 and a 255, -65025 /
// 256 is -254.004, which floor takes to -255 and so to a result of 0; rounding toward zero would
// leave 1.
int ModelBlend(int d, int s, int a) {
    return d + static_cast<int>(std::floor((s - d) * a / 256.0));
}

// Takes channels as 8-bit values and packs them by dropping the low bits of each. In the
// three-byte formats each channel fills one whole byte, so shift / 8 is its byte index: a shift of
// 16 writes p[2]. Alpha is not stored there.
void ModelWrite(uint8_t* p, const PixelFormat* f, int r, int g, int b, int a) {
    if (f->bytesPerPixel == 3) {
        p[f->rShift / 8] = static_cast<uint8_t>(r);
        p[f->gShift / 8] = static_cast<uint8_t>(g);
        p[f->bShift / 8] = static_cast<uint8_t>(b);
        return;
    }
    // A surface format without alpha needs an aLoss of at least 8 here, so that 255 >> 8 gives 0.
    // With a smaller loss the alpha term would be ORed into other bits of the pixel.
    const uint32_t v = ((static_cast<uint32_t>(r) >> f->rLoss) << f->rShift) |
                       ((static_cast<uint32_t>(g) >> f->gLoss) << f->gShift) |
                       ((static_cast<uint32_t>(b) >> f->bLoss) << f->bShift) |
                       ((static_cast<uint32_t>(a) >> f->aLoss) << f->aShift);
    for (int i = 0; i < f->bytesPerPixel; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Name() uses these values as indices into its table, so the order must match there. A new loop
// also needs its flags in Type(), its rule in ModelPixel() and an entry in kLoops.
enum class Loop { AlphaChannel, AlphaChannelKey, AlphaValue, AlphaValueKey, ColorKey, Copy };

// Works out one pixel in place: d must still hold the old destination, since the blending loops
// read it before they write. bm supplies the key, the constant alpha and the per-pixel alpha
// format; its bits are not used, because the caller passes s.
void ModelPixel(Loop loop, const PixelFormat* sf, const Bitmap& bm, const uint8_t* s,
                uint8_t* d) {
    const int bpp = sf->bytesPerPixel;
    const uint32_t p = ModelRead(s, bpp);
    if (loop == Loop::Copy) {
        std::memcpy(d, s, static_cast<size_t>(bpp));
        return;
    }
    // One-byte pixels have no channels to blend or repack, so the keyed loop moves the raw byte
    // and the four alpha loops leave d as it was. The key is compared as a full 32-bit value, so
    // one above 255 equals no pixel.
    if (bpp == 1) {
        if (loop == Loop::ColorKey && p != bm.colorKey) *d = *s;
        return;
    }
    const PixelFormat* af = bm.alphaPixelFormat;
    switch (loop) {
    case Loop::AlphaChannelKey:
        // The alpha bits are cleared in the pixel but not in the key. Pixels that differ only in
        // alpha are therefore skipped together, while a key with alpha bits of its own matches
        // nothing in this loop.
        if ((p & ~af->aMask) == bm.colorKey) return;
        [[fallthrough]];
    case Loop::AlphaChannel: {
        const uint32_t q = ModelRead(d, bpp);
        // The source pixel is decoded with the masks of af and the destination with those of sf,
        // as the two may order their channels differently. The result is stored with alpha 255,
        // whatever alpha the source had.
        const int a = ModelWiden(p, af->aMask, af->aShift, af->aLoss);
        ModelWrite(d, sf,
                   ModelBlend(ModelWiden(q, sf->rMask, sf->rShift, sf->rLoss),
                              ModelWiden(p, af->rMask, af->rShift, af->rLoss), a),
                   ModelBlend(ModelWiden(q, sf->gMask, sf->gShift, sf->gLoss),
                              ModelWiden(p, af->gMask, af->gShift, af->gLoss), a),
                   ModelBlend(ModelWiden(q, sf->bMask, sf->bShift, sf->bLoss),
                              ModelWiden(p, af->bMask, af->bShift, af->bLoss), a),
                   255);
        return;
    }
    case Loop::AlphaValueKey:
        if (p == bm.colorKey) return;
        [[fallthrough]];
    // Source and destination share the surface format here, so any alpha bits in the source pixel
    // are ignored. The constant alpha is both the blend factor and the alpha that is stored, so 64
    // leaves 0x40 in an 8-bit alpha field.
    case Loop::AlphaValue: {
        const uint32_t q = ModelRead(d, bpp);
        const int a = bm.alpha;
        ModelWrite(d, sf,
                   ModelBlend(ModelWiden(q, sf->rMask, sf->rShift, sf->rLoss),
                              ModelWiden(p, sf->rMask, sf->rShift, sf->rLoss), a),
                   ModelBlend(ModelWiden(q, sf->gMask, sf->gShift, sf->gLoss),
                              ModelWiden(p, sf->gMask, sf->gShift, sf->gLoss), a),
                   ModelBlend(ModelWiden(q, sf->bMask, sf->bShift, sf->bLoss),
                              ModelWiden(p, sf->bMask, sf->bShift, sf->bLoss), a),
                   a);
        return;
    }
    // Unlike Copy, a keyed pixel is unpacked and packed again, so its own alpha bits are replaced
    // by opaque ones, and bits that belong to no channel are not carried over.
    case Loop::ColorKey:
        if (p == bm.colorKey) return;
        ModelWrite(d, sf, ModelWiden(p, sf->rMask, sf->rShift, sf->rLoss),
                   ModelWiden(p, sf->gMask, sf->gShift, sf->gLoss),
                   ModelWiden(p, sf->bMask, sf->bShift, sf->bLoss), 255);
        return;
    case Loop::Copy: return;
    }
}

// ----- fixtures ------------------------------------------------------------

// A bitmap with its own pixel buffer, sized exactly, so that ASan sees any
// read past its rows.
struct TestBitmap {
    // bm.bits points into storage, so a copy of this struct would still point at the first one's
    // buffer, and anything that makes storage grow would leave bits dangling.
    Bitmap bm{};
    std::vector<uint8_t> storage;

    TestBitmap(int w, int h, int bpp, int depth = 0) {
        bm.w = static_cast<uint32_t>(w);
        bm.h = static_cast<uint32_t>(h);
        bm.bytesPerPixel = static_cast<uint8_t>(bpp);
        // A depth of 0 stands for bytes per pixel times 8. The packed-depth test passes its own
        // value to get a bitmap that says depth 1 with one byte per pixel.
        bm.depth = static_cast<uint8_t>(depth ? depth : bpp * 8);
        // Rows have no padding, so one pixel too many in the last row already leaves the buffer.
        // The resize also fills the pixels with 0.
        bm.pitch = static_cast<uint32_t>(w * bpp);
        storage.resize(static_cast<size_t>(h) * bm.pitch);
        bm.bits = storage.data();
    }
    // There is no bounds check, and the coordinates are converted to unsigned in the sum, so x and
    // y must lie inside the bitmap.
    uint8_t* At(int x, int y) { return bm.bits + y * bm.pitch + x * bm.bytesPerPixel; }
};

uint8_t Type(Loop loop) {
    switch (loop) {
    case Loop::AlphaChannel: return BITMAP_ALPHA_PIXELS;
    case Loop::AlphaChannelKey: return BITMAP_ALPHA_PIXELS | BITMAP_COLOR_KEY;
    case Loop::AlphaValue: return BITMAP_ALPHA_VALUE;
    case Loop::AlphaValueKey: return BITMAP_ALPHA_VALUE | BITMAP_COLOR_KEY;
    case Loop::ColorKey: return BITMAP_COLOR_KEY;
    case Loop::Copy: return 0;
    }
    return 0;
}

const char* Name(Loop loop) {
    static const char* names[] = {"AlphaChannel", "AlphaChannelKey", "AlphaValue",
                                  "AlphaValueKey", "ColorKey", "Copy"};
    return names[static_cast<int>(loop)];
}

// The first four masks describe the surface, with a of 0 for a surface without alpha. The second
// four describe how the bitmap's pixels are read when they carry their own alpha.
struct FormatCase {
    const char* name;
    int depth;
    uint32_t r, g, b, a;
    // The per-pixel alpha format used with this surface.
    uint32_t ar, ag, ab, aa;
};

// Several rows give the bitmap another channel order than the surface, so a loop that decoded both
// with the same masks would give wrong colours. The 24-bit rows use four 6-bit channels, whose
// fields cross byte borders.
const FormatCase kFormats[] = {
    {"xrgb8888", 32, 0xFF0000, 0xFF00, 0xFF, 0, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {"xrgb8888/rgba", 32, 0xFF0000, 0xFF00, 0xFF, 0, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
    {"xbgr8888", 32, 0xFF, 0xFF00, 0xFF0000, 0, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {"argb8888", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
    {"rgba8888", 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {"rgb565", 16, 0xF800, 0x07E0, 0x001F, 0, 0xF000, 0x0F00, 0x00F0, 0x000F},
    {"rgb555", 15, 0x7C00, 0x03E0, 0x001F, 0, 0xF000, 0x0F00, 0x00F0, 0x000F},
    {"argb4444", 16, 0x0F00, 0x00F0, 0x000F, 0xF000, 0xF000, 0x0F00, 0x00F0, 0x000F},
    {"rgb888", 24, 0xFF0000, 0xFF00, 0xFF, 0, 0xFC0000, 0x03F000, 0x000FC0, 0x00003F},
    {"bgr888", 24, 0xFF, 0xFF00, 0xFF0000, 0, 0xFC0000, 0x03F000, 0x000FC0, 0x00003F},
    {"8 bit", 8, 0, 0, 0, 0, 0, 0, 0, 0},
};

const Loop kLoops[] = {Loop::AlphaChannel, Loop::AlphaChannelKey, Loop::AlphaValue,
                       Loop::AlphaValueKey, Loop::ColorKey, Loop::Copy};

// ----- tests ---------------------------------------------------------------

TEST(BoxTransfer, LoopsFollowThePixelRulesAtEveryWidth) {
    // The fixed seed gives the same bytes in each run, so a failing case can be repeated.
    std::mt19937 rng(1234);
    // 1, 2 and 7 stay below one step of eight, 8 and 16 end exactly on a step, and 9, 17 and 33
    // leave a single pixel over.
    const int widths[] = {1, 2, 7, 8, 9, 15, 16, 17, 33};
    // The 32-bit keyed put runs with masked stores where the processor has
    // them, and as a vector walk elsewhere: the second pass runs that walk.
    OnBothKeyedPaths([&](bool masked) {
        for (const FormatCase& fc : kFormats) {
            // The box goes to column 3, row 1 and is at most 33 by 3, which leaves free pixels on
            // all four sides. A write outside the box then shows up as a changed byte.
            SurfacePtr surface = MakeSurface(40, 5, fc.depth, fc.r, fc.g, fc.b, fc.a);
            // The 15-bit surface gets a 16-bit alpha format, because the 4444 masks use all
            // sixteen bits.
            FormatPtr alphaFormat = MakeFormat(fc.depth == 15 ? 16 : fc.depth, fc.ar, fc.ag, fc.ab, fc.aa);
            const int bpp = surface->format->bytesPerPixel;
            const size_t size = static_cast<size_t>(surface->h) * surface->pitch;
            for (Loop loop : kLoops) {
                if (!masked && loop != Loop::ColorKey) continue;
                for (int w : widths) {
                    SCOPED_TRACE(testing::Message() << fc.name << " " << Name(loop) << " w " << w
                                                    << (masked ? "" : ", vector walk"));
                    TestBitmap box(w, 3, bpp);
                    for (uint8_t& b : box.storage) b = static_cast<uint8_t>(rng());
                    // Some pixels equal the key exactly, some only outside the
                    // colour bits.
                    box.bm.colorKey = ModelRead(box.At(0, 0), bpp);
                    // Puts a key pixel at the very end of a row, where the widths that are no
                    // multiple of eight have their leftover pixels.
                    if (w > 2) std::memcpy(box.At(w - 1, 1), box.At(0, 0), static_cast<size_t>(bpp));
                    if (w > 3 && bpp > 1) {
                        std::memcpy(box.At(2, 2), box.At(0, 0), static_cast<size_t>(bpp));
                        // The last byte is the highest one, so in a 32-bit pixel this flips bit
                        // 24. That is outside the colours in xrgb8888, yet it makes the pixel
                        // differ from the key when all bits are compared.
                        box.At(2, 2)[bpp - 1] ^= 0x01;
                    }
                    box.bm.alpha = static_cast<uint8_t>(rng());
                    box.bm.type = Type(loop);
                    box.bm.alphaPixelFormat =
                        (loop == Loop::AlphaChannel || loop == Loop::AlphaChannelKey)
                            ? alphaFormat.get()
                            : nullptr;

                    for (size_t i = 0; i < size; ++i) surface->pixels[i] = static_cast<uint8_t>(rng());
                    // The copy must be taken before the put, because the model blends into the old
                    // destination pixels. It covers the whole buffer, including any padding at the
                    // row ends.
                    std::vector<uint8_t> expected(surface->pixels, surface->pixels + size);
                    // In a refused case the model is not run, so expected stays equal to the old
                    // contents and the comparison below also checks that a put returning -1
                    // changed nothing.
                    const bool refused = bpp == 1 && loop != Loop::ColorKey && loop != Loop::Copy;
                    if (!refused) {
                        for (int y = 0; y < 3; ++y)
                            for (int x = 0; x < w; ++x)
                                ModelPixel(loop, surface->format, box.bm, box.At(x, y),
                                           expected.data() + (y + 1) * surface->pitch + (x + 3) * bpp);
                    }
                    SurfaceRect at{3, 1, w, 3};
                    EXPECT_EQ(PutBoxToSurface(surface.get(), &at, &box.bm), refused ? -1 : 0);
                    // ASSERT_EQ returns from the lambda at the first wrong byte, which keeps one
                    // bad loop from reporting thousands of them.
                    for (size_t i = 0; i < size; ++i)
                        ASSERT_EQ(surface->pixels[i], expected[i])
                            << "byte " << i << " (row " << i / surface->pitch << ")";
                }
            }
        }
    });
}

TEST(BoxTransfer, StatedBlendResults) {
    SurfacePtr screen = MakeSurface(4, 1, 32);
    FormatPtr argb = MakeFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    TestBitmap box(4, 1, 4);
    // In order: opaque red, opaque black, a colour with alpha 0, and opaque white. For red over 0
    // the sum is floor(255 * 255 / 256) = 254, or 0xFE, so even full alpha does not reach the
    // source value.
    const uint32_t src[4] = {0xFFFF0000, 0xFF000000, 0x00FF00FF, 0xFFFFFFFF};
    const uint32_t dst[4] = {0x000000, 0xFF0000, 0x123456, 0x000000};
    std::memcpy(box.bm.bits, src, sizeof src);
    std::memcpy(screen->pixels, dst, sizeof dst);
    box.bm.type = BITMAP_ALPHA_PIXELS;
    box.bm.alphaPixelFormat = argb.get();
    ASSERT_EQ(PutBoxToSurface(screen.get(), nullptr, &box.bm), 0);
    EXPECT_EQ(PixelAt(screen.get(), 0, 0), 0xFE0000u) << "255 over 0 at A 255 gives 254";
    EXPECT_EQ(PixelAt(screen.get(), 1, 0), 0x000000u) << "0 over 255 gives 0";
    EXPECT_EQ(PixelAt(screen.get(), 2, 0), 0x123456u) << "alpha 0 leaves the destination";
    EXPECT_EQ(PixelAt(screen.get(), 3, 0), 0xFEFEFEu);

    // A 4-bit alpha of 15 widens to 240 and never covers the destination.
    SurfacePtr s16 = MakeSurface(1, 1, 16);
    FormatPtr f4444 = MakeFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
    TestBitmap b16(1, 1, 2);
    const uint16_t white = 0xFFFF;
    std::memcpy(b16.bm.bits, &white, 2);
    b16.bm.type = BITMAP_ALPHA_PIXELS;
    b16.bm.alphaPixelFormat = f4444.get();
    PutBoxToSurface(s16.get(), nullptr, &b16.bm);
    uint8_t r, g, b;
    UnmapPixelToRGB(PixelAt(s16.get(), 0, 0), s16->format, &r, &g, &b);
    // 225 is 11100001 in binary. Dropping the low two or three bits gives 224 either way, so a
    // 6-bit green and a 5-bit red agree.
    EXPECT_EQ(r, 224) << "floor(240 * 240 / 256) = 225, packed to 5 bits";
    EXPECT_EQ(g, 224);

    // A whole-bitmap alpha on the 32-bit screen leaves the top byte 0.
    TestBitmap value(1, 1, 4);
    const uint32_t red = 0xFFFF0000;
    std::memcpy(value.bm.bits, &red, 4);
    value.bm.type = BITMAP_ALPHA_VALUE;
    value.bm.alpha = 128;
    // Pixel 0 still holds the result of the first blend and must be cleared, as the next one reads
    // it. Red then comes to floor(255 * 128 / 256) = 127, or 0x7F.
    std::memset(screen->pixels, 0, 4);
    PutBoxToSurface(screen.get(), nullptr, &value.bm);
    EXPECT_EQ(PixelAt(screen.get(), 0, 0), 0x7F0000u);
}

TEST(BoxTransfer, KeysCompareTheRightBits) {
    SurfacePtr argb = MakeSurface(3, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    FormatPtr own = MakeFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    TestBitmap box(3, 1, 4);
    // Same colour as the key with other alpha bits, and a different colour.
    const uint32_t src[3] = {0x80102030, 0x00102030, 0xFF102031};
    std::memcpy(box.bm.bits, src, sizeof src);
    box.bm.colorKey = 0x00102030;

    box.bm.type = BITMAP_ALPHA_PIXELS | BITMAP_COLOR_KEY;
    box.bm.alphaPixelFormat = own.get();
    PutBoxToSurface(argb.get(), nullptr, &box.bm);
    EXPECT_EQ(PixelAt(argb.get(), 0, 0), 0u) << "skipped whatever its alpha bits";
    EXPECT_EQ(PixelAt(argb.get(), 1, 0), 0u);
    EXPECT_NE(PixelAt(argb.get(), 2, 0), 0u);

    // The key of the surface-format loops compares every bit.
    std::memset(argb->pixels, 0, 12);
    box.bm.type = BITMAP_COLOR_KEY;
    box.bm.alphaPixelFormat = nullptr;
    PutBoxToSurface(argb.get(), nullptr, &box.bm);
    EXPECT_EQ(PixelAt(argb.get(), 0, 0), 0xFF102030u) << "drawn, with opaque alpha";
    EXPECT_EQ(PixelAt(argb.get(), 1, 0), 0u);

    std::memset(argb->pixels, 0, 12);
    // Here too the whole pixel is compared, so 0x80102030 is not the key. It blends over 0 to
    // 0xFF0F1F2F, since 16 * 255 / 256 rounds down to 15.
    box.bm.type = BITMAP_COLOR_KEY | BITMAP_ALPHA_VALUE;
    box.bm.alpha = 255;
    PutBoxToSurface(argb.get(), nullptr, &box.bm);
    EXPECT_NE(PixelAt(argb.get(), 0, 0), 0u);
    EXPECT_EQ(PixelAt(argb.get(), 1, 0), 0u);
}

// The two format records have equal masks, so the cases differ by which record the bitmap points
// to. With its own record only the alpha pixels flag starts a blend; with the surface's record
// only the alpha value flag does.
TEST(BoxTransfer, ChoiceOfLoop) {
    SurfacePtr s = MakeSurface(1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    FormatPtr own = MakeFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    const uint32_t pixel = 0x80FF0000;  // red at half alpha
    struct Case {
        const char* name;
        uint8_t type;
        bool ownFormat;  // else the surface's own record
        uint32_t key;
        uint32_t expected;
    } cases[] = {
        {"own format blends per pixel", BITMAP_ALPHA_PIXELS, true, 1, 0xFF7F0000},
        {"own format ignores the alpha value", BITMAP_ALPHA_PIXELS | BITMAP_ALPHA_VALUE, true, 1,
         0xFF7F0000},
        {"own format without alpha pixels copies", BITMAP_ALPHA_VALUE, true, 1, 0x80FF0000},
        {"shared format copies alpha bits", BITMAP_ALPHA_PIXELS, false, 1, 0x80FF0000},
        {"shared format takes the alpha value", BITMAP_ALPHA_PIXELS | BITMAP_ALPHA_VALUE, false, 1,
         0x403F0000},
        {"keyed", BITMAP_COLOR_KEY, false, pixel, 0},
        {"plain", 0, false, pixel, 0x80FF0000},
    };
    for (const Case& c : cases) {
        // Each case has to start from 0, because the blends read the destination and the keyed
        // case expects to find it unchanged.
        std::memset(s->pixels, 0, 4);
        TestBitmap box(1, 1, 4);
        std::memcpy(box.bm.bits, &pixel, 4);
        box.bm.type = c.type;
        box.bm.alpha = 64;
        box.bm.colorKey = c.key;
        box.bm.alphaPixelFormat = c.ownFormat ? own.get() : s->format;
        PutBoxToSurface(s.get(), nullptr, &box.bm);
        EXPECT_EQ(PixelAt(s.get(), 0, 0), c.expected) << c.name;
    }
}

TEST(BoxTransfer, OneBytePixels) {
    SurfacePtr s = MakeSurface(4, 1, 8);
    TestBitmap box(4, 1, 1);
    const uint8_t src[4] = {1, 2, 3, 2};
    std::memcpy(box.bm.bits, src, 4);
    // The OR of two flags is an int, so it is cast back: a braced list in a range-for needs
    // elements of one type.
    for (uint8_t type : {BITMAP_ALPHA_VALUE, uint8_t(BITMAP_ALPHA_VALUE | BITMAP_COLOR_KEY)}) {
        box.bm.type = type;
        EXPECT_EQ(PutBoxToSurface(s.get(), nullptr, &box.bm), -1);
        EXPECT_EQ(PixelAt(s.get(), 0, 0), 0u);
    }
    box.bm.type = BITMAP_COLOR_KEY;
    box.bm.colorKey = 2;
    EXPECT_EQ(PutBoxToSurface(s.get(), nullptr, &box.bm), 0);
    EXPECT_EQ(PixelAt(s.get(), 0, 0), 1u);
    EXPECT_EQ(PixelAt(s.get(), 1, 0), 0u);
    EXPECT_EQ(PixelAt(s.get(), 2, 0), 3u);
    // The low byte of 0x102 is 2, so a key cut down to one byte would skip pixel 1 again and leave
    // the 0 from the put before.
    box.bm.colorKey = 0x102;  // above 255: matches no byte
    PutBoxToSurface(s.get(), nullptr, &box.bm);
    EXPECT_EQ(PixelAt(s.get(), 1, 0), 2u);
}

TEST(BoxTransfer, ClippingAgainstSurfaceAndBitmap) {
    SurfacePtr s = MakeSurface(40, 40, 32);
    TestBitmap box(32, 32, 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Each pixel gets a value that names its place, and the + 1 keeps the first one from
            // being 0. A 0 on the surface thus means that nothing was drawn there.
            const uint32_t v = static_cast<uint32_t>(y << 8 | x) + 1;
            std::memcpy(box.At(x, y), &v, 4);
        }
    auto source = [](int x, int y) { return static_cast<uint32_t>(y << 8 | x) + 1; };

    // The cut moves the start inside the bitmap as well: surface pixel (0, 0) shows bitmap pixel
    // (8, 8), and 32 - 8 = 24 columns and rows remain.
    SurfaceRect at{-8, -8, 32, 32};
    ASSERT_EQ(PutBoxToSurface(s.get(), &at, &box.bm), 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(PixelAt(s.get(), x, y), (x < 24 && y < 24) ? source(x + 8, y + 8) : 0u)
                << x << "," << y;

    // Wider and taller than the bitmap and cut on the left and top: the box
    // ends at the bitmap's edges (ASan checks that no row is read past).
    FillSurfaceRect(s.get(), nullptr, 0);
    // The rectangle reaches column 49, but the bitmap ends after 32 - 10 = 22 columns and 32 - 4 =
    // 28 rows. The rest of the surface stays 0.
    SurfaceRect wide{-10, -4, 60, 60};
    ASSERT_EQ(PutBoxToSurface(s.get(), &wide, &box.bm), 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(PixelAt(s.get(), x, y), (x < 22 && y < 28) ? source(x + 10, y + 4) : 0u)
                << x << "," << y;

    // Cut by the clip rectangle; nothing when the cut starts past the bitmap.
    FillSurfaceRect(s.get(), nullptr, 0);
    // The clip starts at 30 and the bitmap ends at 31, so only a corner of two by two pixels is
    // drawn.
    SurfaceRect clip{30, 30, 10, 10};
    SetSurfaceClipRect(s.get(), &clip);
    SurfaceRect near{0, 0, 40, 40};
    EXPECT_EQ(PutBoxToSurface(s.get(), &near, &box.bm), 0);
    EXPECT_EQ(PixelAt(s.get(), 31, 31), source(31, 31));
    EXPECT_EQ(PixelAt(s.get(), 32, 32), 0u);
    FillSurfaceRect(s.get(), nullptr, 0);
    // A box that is clipped away entirely still returns 0, so the return value does not tell
    // whether pixels were drawn.
    SurfaceRect far{-5, -5, 40, 40};
    EXPECT_EQ(PutBoxToSurface(s.get(), &far, &box.bm), 0);
    EXPECT_EQ(PixelAt(s.get(), 30, 30), 0u) << "dx 35 is past the bitmap";

    // Without a rectangle the bitmap sits at the origin, drawn in the clip.
    SetSurfaceClipRect(s.get(), nullptr);
    SurfaceRect inner{4, 4, 4, 4};
    SetSurfaceClipRect(s.get(), &inner);
    PutBoxToSurface(s.get(), nullptr, &box.bm);
    EXPECT_EQ(PixelAt(s.get(), 4, 4), source(4, 4));
    EXPECT_EQ(PixelAt(s.get(), 3, 3), 0u);
    EXPECT_EQ(PixelAt(s.get(), 8, 8), 0u);

    // Another pixel size draws nothing.
    SetSurfaceClipRect(s.get(), nullptr);
    FillSurfaceRect(s.get(), nullptr, 0);
    TestBitmap small(4, 4, 2);
    // Nonzero bytes are needed for the check to mean something, as a bitmap of zeros would look
    // the same as no drawing. The length is unchanged, so bits still points at the buffer.
    small.storage.assign(small.storage.size(), 0xFF);
    EXPECT_EQ(PutBoxToSurface(s.get(), nullptr, &small.bm), 0);
    EXPECT_EQ(PixelAt(s.get(), 0, 0), 0u);
}

// A keyed picture whose width was raised past its rows (a size kept from
// another picture): the box is refused, not read past each row and past the
// last (ASan sees the read past the buffer of exactly h rows).
TEST(BoxTransfer, ABitmapWiderThanItsRowsIsRefused) {
    SurfacePtr s = MakeSurface(40, 40, 32);
    for (uint8_t type : {uint8_t{0}, uint8_t{BITMAP_COLOR_KEY}}) {
        SCOPED_TRACE(static_cast<int>(type));
        TestBitmap box(8, 4, 4);
        box.storage.assign(box.storage.size(), 0x7F);
        box.bm.type = type;
        box.bm.colorKey = 0x00FF00FF;
        // Only w changes. The pitch stays at 32 bytes, room for 8 pixels, while 24 pixels would
        // need 96.
        box.bm.w = 24;
        FillSurfaceRect(s.get(), nullptr, 0);
        SurfaceRect at{0, 0, 24, 4};
        EXPECT_EQ(PutBoxToSurface(s.get(), &at, &box.bm), 0);
        EXPECT_EQ(PixelAt(s.get(), 0, 0), 0u) << "nothing is drawn";
        box.bm.w = 8;
        // The rectangle is still 24 wide, but with w back at 8 the box simply ends at the bitmap's
        // edge. Pixel (7, 3) is the last one in the buffer.
        EXPECT_EQ(PutBoxToSurface(s.get(), &at, &box.bm), 0);
        EXPECT_NE(PixelAt(s.get(), 7, 3), 0u) << "its own width is drawn";
    }
}

TEST(BoxTransfer, GetBoxClipsToTheSurface) {
    SurfacePtr s = MakeSurface(100, 100, 32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) SetPixelAt(s.get(), x, y, static_cast<uint32_t>(y * 1000 + x + 1));
    SurfaceRect clip{50, 50, 1, 1};
    SetSurfaceClipRect(s.get(), &clip);  // not used: the bounds are

    Bitmap bm{};
    // A leftover type is set on purpose, to check that the get resets it to 0 and the later put
    // copies without a key.
    bm.type = BITMAP_COLOR_KEY;
    // Five of the ten columns lie left of the surface. The bitmap keeps the full size asked for,
    // with those columns 0, so surface column 0 lands in bitmap column 5.
    SurfaceRect r{-5, 0, 10, 10};
    ASSERT_EQ(GetBoxFromSurface(s.get(), &r, &bm), 0);
    ASSERT_TRUE(bm.bits);
    EXPECT_EQ(bm.type, 0);
    EXPECT_EQ(bm.depth, 32);
    EXPECT_EQ(bm.bytesPerPixel, 4);
    EXPECT_EQ(bm.w, 10u);
    EXPECT_EQ(bm.h, 10u);
    EXPECT_EQ(bm.pitch, 40u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            uint32_t v;
            std::memcpy(&v, bm.bits + y * bm.pitch + x * 4, 4);
            EXPECT_EQ(v, x < 5 ? 0u : static_cast<uint32_t>(y * 1000 + (x - 5) + 1))
                << x << "," << y;
        }
    // The box goes back where it came from.
    SetSurfaceClipRect(s.get(), nullptr);
    FillSurfaceRect(s.get(), nullptr, 0);
    PutBoxToSurface(s.get(), &r, &bm);
    // The same rectangle cuts the five empty columns off again, so bitmap column 9 returns to
    // surface column 4: 9 * 1000 + 4 + 1 = 9005.
    EXPECT_EQ(PixelAt(s.get(), 4, 9), 9005u);
    EXPECT_EQ(PixelAt(s.get(), 5, 0), 0u);
    // The pixel buffer belongs to the caller after a successful get and is released with free.
    free(bm.bits);

    Bitmap none{};
    SurfaceRect empty{0, 0, 0, 10};
    EXPECT_EQ(GetBoxFromSurface(s.get(), &empty, &none), -1);
    // A box wholly off the surface is no error, but it yields no buffer either, so a return of 0
    // alone does not mean that bits can be read.
    SurfaceRect away{200, 0, 10, 10};
    EXPECT_EQ(GetBoxFromSurface(s.get(), &away, &none), 0);
    EXPECT_EQ(none.bits, nullptr);

    OutputCapture capture;
    GalFailAllocationAfter(0);
    EXPECT_EQ(GetBoxFromSurface(s.get(), &r, &none), -1);
    // The failure is switched off again before the captured output is taken, so that it cannot hit
    // later allocations.
    GalFailAllocationAfter(-1);
    capture.Take();
    EXPECT_EQ(capture.Err(), "Out of memory\n");

    uint32_t pitch = 1;
    EXPECT_EQ(GetSurfaceBoxSize(s.get(), 3, 2, &pitch), 24u);
    EXPECT_EQ(pitch, 12u);
    SurfacePtr s1 = MakeSurface(8, 8, 1);
    // 33 pixels of one bit need 5 bytes, which round up to a pitch of 8, and two rows make 16.
    EXPECT_EQ(GetSurfaceBoxSize(s1.get(), 33, 2, &pitch), 16u);
    EXPECT_EQ(pitch, 8u);
    // 0x40000000 pixels of 4 bytes make 2 to the power of 32 bytes per row, which does not fit in
    // 32 bits, so the size comes back as 0.
    EXPECT_EQ(GetSurfaceBoxSize(s.get(), 0x40000000, 4, &pitch), 0u);
}

TEST(BoxTransfer, PackedDepthsMovePixelsNotBytes) {
    for (int depth : {1, 4}) {
        SCOPED_TRACE(depth);
        SurfacePtr s = MakeSurface(37, 5, depth);
        const uint32_t top = (1u << depth) - 1;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x) SetPixelAt(s.get(), x, y, static_cast<uint32_t>(x * 7 + y) & top);

        Bitmap bm{};
        // Column 3 starts inside a byte at both depths, so the get has to shift pixels into place.
        // The 13 pixels take 13 or 52 bits, that is 2 or 7 bytes, padded to a pitch of 4 or 8.
        SurfaceRect r{3, 1, 13, 3};
        ASSERT_EQ(GetBoxFromSurface(s.get(), &r, &bm), 0);
        EXPECT_EQ(bm.depth, depth);
        EXPECT_EQ(bm.pitch, depth == 1 ? 4u : 8u);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(gal::LoadPackedPixel(bm.bits + y * bm.pitch, x, depth),
                          PixelAt(s.get(), x + 3, y + 1));

        // Put it back one pixel over on a cleared surface; with a key, the
        // key's pixels are skipped.
        FillSurfaceRect(s.get(), nullptr, 0);
        SurfaceRect at{20, 2, 13, 3};
        bm.type = BITMAP_COLOR_KEY;
        bm.colorKey = 1;
        ASSERT_EQ(PutBoxToSurface(s.get(), &at, &bm), 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x) {
                const bool inside = x >= 20 && x < 33 && y >= 2 && y < 5;
                uint32_t expected = 0;
                if (inside) {
                    // Surface column x shows bitmap column x - 20, which was read from column x -
                    // 20 + 3 = x - 17. Rows work the same way: y - 2 + 1 = y - 1.
                    const uint32_t v = static_cast<uint32_t>((x - 17) * 7 + (y - 1)) & top;
                    // The surface was cleared, so a skipped key pixel reads as 0. At depth 1 this
                    // makes the whole box 0, while depth 4 keeps its other values.
                    expected = v == 1 ? 0 : v;
                }
                ASSERT_EQ(PixelAt(s.get(), x, y), expected) << x << "," << y;
            }
        bm.type = BITMAP_ALPHA_VALUE;
        EXPECT_EQ(PutBoxToSurface(s.get(), &at, &bm), -1);

        // An 8-bit bitmap is not read as packed pixels, nor the reverse.
        bm.type = 0;
        bm.depth = 8;
        // The stored pixel for (21, 2) is 1 at depth 1 and 13 at depth 4, and type 0 skips
        // nothing, so a 0 there shows that the mismatched depth stopped the put.
        FillSurfaceRect(s.get(), nullptr, 0);
        EXPECT_EQ(PutBoxToSurface(s.get(), &at, &bm), 0);
        EXPECT_EQ(PixelAt(s.get(), 21, 2), 0u);
        free(bm.bits);
    }
    SurfacePtr s8 = MakeSurface(16, 1, 8);
    TestBitmap packed(16, 1, 1, 1);
    packed.storage.assign(packed.storage.size(), 0xFF);
    // Sixteen one-bit pixels fill 2 bytes, padded to 4, so the pitch is that of a packed row. The
    // bytes per pixel match the 8-bit surface, which leaves the depth to tell the two apart.
    packed.bm.pitch = 4;
    EXPECT_EQ(PutBoxToSurface(s8.get(), nullptr, &packed.bm), 0);
    EXPECT_EQ(PixelAt(s8.get(), 0, 0), 0u);
}

}  // namespace
