// Icons: the .ico reader (index clamping, the checks of every header field,
// sizes against what the file holds, from files and from memory), the images
// made in a DC's format, and DrawIcon on the screen, scaled, clipped, and on
// a memory DC with an alpha channel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw_check.h"
#include "gdi.h"
#include "icon_fixture.h"
#include "temp_dir.h"

namespace {

using iconfix::IcoFile;
using iconfix::Pattern;
using iconfix::Picture;

struct IconDeleter {
    void operator()(Icon* icon) const { DestroyIcon(icon); }
};
using IconPtr = std::unique_ptr<Icon, IconDeleter>;

struct MemDCDeleter {
    void operator()(DeviceContext* dc) const { DeleteMemDC(dc); }
};
using MemDC = std::unique_ptr<DeviceContext, MemDCDeleter>;

IconPtr FromMem(const std::string& bytes, int index = 0, HDC hdc = HDC_SCREEN) {
    return IconPtr(LoadIconFromMem(hdc, bytes.data(), static_cast<int>(bytes.size()), index));
}

uint32_t PixelOf(const Icon* icon, const uint8_t* bits, int x, int y, int bpp) {
    uint32_t v = 0;
    std::memcpy(&v, bits + static_cast<size_t>(y) * icon->pitch + static_cast<size_t>(x) * bpp, bpp);
    return v;
}

class Icons : public DrawTest {
protected:
    // Every pixel of the icon's images is what the picture says, in the DC's
    // format: an opaque pixel has mask 0 and the colour; a kept one mask all
    // ones and image 0.
    static void ExpectImages(const Icon* icon, const Picture& p, HDC hdc = HDC_SCREEN) {
        ASSERT_NE(icon, nullptr);
        ASSERT_EQ(icon->w, p.w);
        ASSERT_EQ(icon->h, p.h);
        const int bpp = HDCToDC(hdc)->surface->format->bytesPerPixel;
        const uint32_t ones = bpp == 4 ? 0xFFFFFFFFu : (1u << (8 * bpp)) - 1;
        for (int y = 0; y < p.h; ++y) {
            for (int x = 0; x < p.w; ++x) {
                const uint32_t mask = PixelOf(icon, icon->andBits, x, y, bpp);
                const uint32_t image = PixelOf(icon, icon->xorBits, x, y, bpp);
                if (p.Keeps(x, y)) {
                    ASSERT_EQ(mask, ones) << x << "," << y;
                    ASSERT_EQ(image, 0u) << x << "," << y;
                } else {
                    const RGBEntry c = p.Colour(p.IndexAt(x, y));
                    const uint32_t want =
                        p.bits == 1 ? (p.IndexAt(x, y) ? ones : 0) : RGB2Pixel(hdc, c.r, c.g, c.b);
                    ASSERT_EQ(mask, 0u) << x << "," << y;
                    ASSERT_EQ(image, want) << x << "," << y;
                }
            }
        }
    }
};

// A file of two images, 32 x 32 at 8 bits and 16 x 16 at 4 bits: the index
// asked for is clamped to them, and each image reads back as written.
TEST_F(Icons, TheIndexIsClampedToTheImagesOfTheFile) {
    const Picture large = Pattern(32, 32, 8), small = Pattern(16, 16, 4);
    const std::string file = IcoFile({large, small});
    struct Case {
        int index;
        const Picture* want;
    } cases[] = {{0, &large}, {1, &small}, {5, &small}, {-3, &large}, {65535, &small}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        IconPtr icon = FromMem(file, c.index);
        ExpectImages(icon.get(), *c.want);
    }
    // The same through a file.
    TempDir dir;
    const std::string path = dir.Write("two.ico", file);
    IconPtr fromFile(LoadIconFromFile(HDC_SCREEN, path.c_str(), 1));
    ExpectImages(fromFile.get(), small);
    EXPECT_EQ(LoadIconFromFile(HDC_SCREEN, dir.File("missing.ico").c_str(), 0), nullptr);
}

TEST_F(Icons, EveryDepthReadsItsRowsBottomFirst) {
    for (int bits : {1, 4, 8}) {
        for (int side : {16, 32, 48}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << side);
            const Picture p = Pattern(side, side, bits);
            IconPtr icon = FromMem(IcoFile({p}));
            ExpectImages(icon.get(), p);
        }
    }
}

// Each header field the reader checks, one wrong at a time; every other
// field stays valid, so only that one can be the reason.
TEST_F(Icons, EntriesAndHeadersOutsideTheFormatAreRefused) {
    struct Case {
        const char* what;
        void (*spoil)(Picture&);
        bool loads;
    } cases[] = {
        {"as written", [](Picture&) {}, true},
        {"24 x 24 entry", [](Picture& p) { p.entryW = p.entryH = 24; }, false},
        {"24 wide", [](Picture& p) { p.entryW = 24; }, false},
        {"width 0 (256)", [](Picture& p) { p.entryW = 0; }, false},
        {"8 colours", [](Picture& p) { p.colours = 8; }, false},
        {"2 colours at 8 bits", [](Picture& p) { p.colours = 2; }, true},
        {"entry planes 0", [](Picture& p) { p.entryPlanes = 0; }, true},
        {"entry planes 2", [](Picture& p) { p.entryPlanes = 2; }, false},
        {"entry 9 bits", [](Picture& p) { p.entryBits = 9; }, false},
        {"header planes 0", [](Picture& p) { p.headerPlanes = 0; }, false},
        {"header 0 bits", [](Picture& p) { p.headerBits = 0; }, false},
        {"header 2 bits", [](Picture& p) { p.headerBits = 2; }, false},
        {"header 3 bits", [](Picture& p) { p.headerBits = 3; }, false},
        {"header 5 bits", [](Picture& p) { p.headerBits = 5; }, false},
        {"header 6 bits", [](Picture& p) { p.headerBits = 6; }, false},
        {"header 7 bits", [](Picture& p) { p.headerBits = 7; }, false},
        {"header 16 bits", [](Picture& p) { p.headerBits = 16; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture p = Pattern(16, 16, 8);
        c.spoil(p);
        IconPtr icon = FromMem(IcoFile({p}));
        EXPECT_EQ(icon != nullptr, c.loads);
    }
}

// A 1-bit 32 x 32 image holds 256 bytes of image data (128 of XOR image and
// 128 of mask): one byte short anywhere in the file is refused, as are
// offsets past its end, an empty directory and another file type.
TEST_F(Icons, SizesAndOffsetsAreCheckedAgainstTheFile) {
    const Picture p = Pattern(32, 32, 1);
    const std::string file = IcoFile({p});
    ASSERT_EQ(file.size(), 6u + 16u + 40u + 8u + 256u);
    ExpectImages(FromMem(file).get(), p);
    for (size_t cut = 0; cut < file.size(); ++cut) {
        const std::string shorter = file.substr(0, cut);
        ASSERT_EQ(FromMem(shorter), nullptr) << cut << " bytes";
    }
    // The offset of the image (bytes 18..21 of the file) past the end.
    std::string far = file;
    far[18 + 3] = 0x7F;
    EXPECT_EQ(FromMem(far), nullptr);
    std::string none = file;
    none[4] = 0;  // no images
    EXPECT_EQ(FromMem(none), nullptr);
    EXPECT_EQ(FromMem(IcoFile({p}, 2)), nullptr) << "a cursor file";
    EXPECT_EQ(LoadIconFromMem(HDC_SCREEN, nullptr, 100, 0), nullptr);
    EXPECT_EQ(LoadIconFromMem(HDC_SCREEN, file.data(), -1, 0), nullptr);

    // A file with one byte too few, read from disk.
    TempDir dir;
    const std::string path = dir.Write("short.ico", file.substr(0, file.size() - 1));
    EXPECT_EQ(LoadIconFromFile(HDC_SCREEN, path.c_str(), 0), nullptr);
}

TEST_F(Icons, CreateIconExRefusesSizesAndDepthsWithoutALayout) {
    const Picture p = Pattern(16, 16, 8);
    const std::string xorRows = iconfix::XorRows(p), andRows = iconfix::AndRows(p);
    auto make = [&](int w, int h, int bits, const uint8_t* andBits, const uint8_t* xorBits) {
        return IconPtr(CreateIconEx(HDC_SCREEN, w, h, andBits, xorBits, bits, p.palette.data()));
    };
    const auto* a = reinterpret_cast<const uint8_t*>(andRows.data());
    const auto* x = reinterpret_cast<const uint8_t*>(xorRows.data());
    ExpectImages(make(16, 16, 8, a, x).get(), p);
    EXPECT_EQ(make(24, 16, 8, a, x), nullptr);
    EXPECT_EQ(make(16, 0, 8, a, x), nullptr);
    EXPECT_EQ(make(-16, 16, 8, a, x), nullptr);
    for (int bits : {0, 2, 3, 5, 6, 7, 16}) EXPECT_EQ(make(16, 16, bits, a, x), nullptr) << bits;
    EXPECT_EQ(make(16, 16, 8, nullptr, x), nullptr);
    EXPECT_EQ(make(16, 16, 8, a, nullptr), nullptr);
}

TEST_F(Icons, SizeQueriesAndDestroyTakeNull) {
    IconPtr icon = FromMem(IcoFile({Pattern(32, 16, 4)}));
    ASSERT_TRUE(icon);
    int w = 0, h = 0;
    EXPECT_TRUE(GetIconSize(icon.get(), &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    EXPECT_TRUE(GetIconSize(icon.get(), nullptr, nullptr));
    EXPECT_FALSE(GetIconSize(nullptr, &w, &h));
    EXPECT_FALSE(DestroyIcon(nullptr));
    EXPECT_TRUE(DestroyIcon(icon.release()));
}

// What the screen shows after DrawIcon: each drawn pixel combined from the
// icon pixel it shows, (beneath AND mask) XOR image.
class DrawnIcons : public Icons {
protected:
    static uint32_t Expected(const Icon* icon, int sx, int sy, uint32_t beneath) {
        return (beneath & PixelOf(icon, icon->andBits, sx, sy, 4)) ^ PixelOf(icon, icon->xorBits, sx, sy, 4);
    }
    // A screen of distinct pixels, so a misplaced box shows.
    static uint32_t Beneath(int x, int y) { return 0x00010203u * static_cast<uint32_t>(x + 7 * y) & 0x00FFFFFF; }
    static void PaintBeneath() {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) SetPixelAt(g_screenSurface, x, y, Beneath(x, y));
    }
};

TEST_F(DrawnIcons, AtItsOwnSizeEachPixelKeepsShowsOrInvertsWhatLiesBeneath) {
    Picture p = Pattern(32, 32, 1);
    // One kept pixel with a set image bit: it inverts what lies beneath.
    p.index[5 * 32 + 5] = 1;
    p.mask[5 * 32 + 5] = 1;
    IconPtr icon = FromMem(IcoFile({p}));
    ASSERT_TRUE(icon);
    PaintBeneath();
    fake_.pushed.clear();
    DrawIcon(HDC_SCREEN, 40, 50, 0, 0, icon.get());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(ScreenPixel(40 + x, 50 + y), Expected(icon.get(), x, y, Beneath(40 + x, 50 + y)))
                << x << "," << y;
    EXPECT_EQ(ScreenPixel(45, 55), ~Beneath(45, 55)) << "inverted";
    EXPECT_EQ(ScreenPixel(40, 50), Beneath(40, 50)) << "kept";
    EXPECT_EQ(ScreenPixel(39, 50), Beneath(39, 50));
    EXPECT_EQ(ScreenPixel(72, 50), Beneath(72, 50));
    ASSERT_EQ(fake_.pushed.size(), 1u);
    EXPECT_EQ(fake_.pushed[0], (SurfaceRect{40, 50, 32, 32}));
    EXPECT_TRUE(NoDrawingLockHeld());
}

// 64 x 64 for a 32 x 32 icon: both images scaled, each icon pixel a 2 x 2
// block; 48 x 16 samples by the scalers' rule.
TEST_F(DrawnIcons, ScaledBothImagesFollowTheScalersRule) {
    IconPtr icon = FromMem(IcoFile({Pattern(32, 32, 8)}));
    ASSERT_TRUE(icon);
    struct Case {
        int w, h;
    } cases[] = {{64, 64}, {48, 16}, {7, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        PaintBeneath();
        DrawIcon(HDC_SCREEN, 10, 20, c.w, c.h, icon.get());
        const int64_t xf = (int64_t{32} << 16) / c.w, yf = (int64_t{32} << 16) / c.h;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(ScreenPixel(10 + x, 20 + y),
                          Expected(icon.get(), static_cast<int>((x * xf) >> 16), static_cast<int>((y * yf) >> 16),
                                   Beneath(10 + x, 20 + y)))
                    << x << "," << y;
        EXPECT_EQ(ScreenPixel(10 + c.w, 20), Beneath(10 + c.w, 20));
    }
}

// Scaled on memory DCs of 1, 2 and 3 bytes a pixel: every byte of the box is
// (beneath AND mask) XOR image of the icon pixel the scalers' rule picks, and
// every byte around the box is untouched.
TEST_F(DrawnIcons, ScaledOnEveryPixelSize) {
    struct Case {
        int depth;
        uint32_t r, g, b;
    } cases[] = {{8, 0xE0, 0x1C, 0x03}, {16, 0xF800, 0x07E0, 0x001F}, {24, 0xFF0000, 0x00FF00, 0x0000FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " bits");
        MemDC dc(CreateMemDC(64, 48, c.depth, 0, c.r, c.g, c.b, 0));
        ASSERT_TRUE(dc);
        IconPtr icon = FromMem(IcoFile({Pattern(16, 16, 4)}), 0, dc.get());
        ASSERT_TRUE(icon);
        Surface* surface = dc->surface;
        const int bpp = surface->format->bytesPerPixel;
        const size_t bytes = static_cast<size_t>(surface->pitch) * surface->h;
        for (size_t i = 0; i < bytes; ++i) surface->pixels[i] = static_cast<uint8_t>(i * 13 + 7);
        const std::vector<uint8_t> before(surface->pixels, surface->pixels + bytes);

        const Rect box = {5, 3, 45, 27};  // 40 x 24 for 16 x 16
        DrawIcon(dc.get(), box.left, box.top, 40, 24, icon.get());
        const int64_t xf = (int64_t{16} << 16) / 40, yf = (int64_t{16} << 16) / 24;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                const size_t sx = inside ? static_cast<size_t>(((x - box.left) * xf) >> 16) : 0;
                const size_t sy = inside ? static_cast<size_t>(((y - box.top) * yf) >> 16) : 0;
                for (int k = 0; k < bpp; ++k) {
                    const size_t at = static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(x) * bpp + k;
                    const size_t src = sy * icon->pitch + sx * bpp + k;
                    const uint8_t want = inside ? static_cast<uint8_t>((before[at] & icon->andBits[src]) ^
                                                                       icon->xorBits[src])
                                                : before[at];
                    ASSERT_EQ(surface->pixels[at], want) << x << "," << y << " byte " << k;
                }
            }
        }
    }
}

// Through a window DC whose visible region leaves a hole, and partly off the
// window's left edge: the icon stays aligned with its box, nothing is drawn
// outside the region.
TEST_F(DrawnIcons, ThroughAClipRegionAndPastTheEdgesTheIconStaysAligned) {
    IconPtr icon = FromMem(IcoFile({Pattern(32, 32, 4)}));
    ASSERT_TRUE(icon);
    HWND w = MakeMain({20, 20, 180, 180}, {20, 20, 180, 180});
    SetVisibleRects(w, {{20, 20, 180, 40}, {20, 40, 30, 180}, {40, 40, 180, 180}});  // hole at x 30..39
    HDC dc = GetClientDC(w);
    ASSERT_NE(dc, nullptr);
    PaintBeneath();
    DrawIcon(dc, -8, 2, 0, 0, icon.get());  // screen box (12, 22) .. (44, 54)
    for (int y = 22; y < 54; ++y) {
        for (int x = 12; x < 44; ++x) {
            const bool visible = x >= 20 && (y < 40 || x < 30 || x >= 40);
            const uint32_t want = visible ? Expected(icon.get(), x - 12, y - 22, Beneath(x, y)) : Beneath(x, y);
            ASSERT_EQ(ScreenPixel(x, y), want) << x << "," << y;
        }
    }
    ReleaseDC(dc);
    EXPECT_TRUE(NoDrawingLockHeld(w));
}

TEST_F(DrawnIcons, AnIconMadeForAnotherPixelSizeIsNotDrawn) {
    MemDC deep16(CreateMemDC(64, 64, 16, 0, 0xF800, 0x07E0, 0x001F, 0));
    ASSERT_TRUE(deep16);
    const std::string file = IcoFile({Pattern(32, 32, 8)});
    IconPtr icon16 = FromMem(file, 0, deep16.get());
    ASSERT_TRUE(icon16);
    EXPECT_EQ(icon16->pitch, 64u);
    FillScreen(0x123456);
    fake_.pushed.clear();
    DrawIcon(HDC_SCREEN, 0, 0, 0, 0, icon16.get());
    EXPECT_EQ(ScreenPixel(0, 0), 0x123456u);
    EXPECT_EQ(ScreenPixel(31, 31), 0x123456u);
    EXPECT_TRUE(fake_.pushed.empty());
    // On its own DC it draws.
    DrawIcon(deep16.get(), 0, 0, 0, 0, icon16.get());
    EXPECT_NE(GetPixel(deep16.get(), 1, 0), 0u);
}

// On a memory DC with an alpha channel: kept pixels leave every bit beneath
// (alpha included), shown ones are opaque, inverting ones invert the colour
// and keep the alpha beneath.
TEST_F(DrawnIcons, OnAFormatWithAlphaTheMaskKeepsTheAlphaBeneath) {
    MemDC alpha(CreateMemDC(64, 64, 32, 0, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000));
    ASSERT_TRUE(alpha);
    Picture p = Pattern(16, 16, 1);
    p.index[3 * 16 + 3] = 1;
    p.mask[3 * 16 + 3] = 1;
    IconPtr icon = FromMem(IcoFile({p}), 0, alpha.get());
    ASSERT_TRUE(icon);
    const uint32_t beneath = 0x80336699;  // half transparent
    SetDCAttr(alpha.get(), DC_ATTR_BRUSH_COLOR, beneath);
    FillBox(alpha.get(), 0, 0, 64, 64);
    DrawIcon(alpha.get(), 8, 8, 0, 0, icon.get());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint32_t got = GetPixel(alpha.get(), 8 + x, 8 + y);
            if (x == 3 && y == 3)
                ASSERT_EQ(got, 0x80000000u | (~beneath & 0x00FFFFFF)) << "inverted, alpha kept";
            else if (p.Keeps(x, y))
                ASSERT_EQ(got, beneath) << x << "," << y;
            else
                ASSERT_EQ(got, p.IndexAt(x, y) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    }
}

}  // namespace
