// A skin piece repeated along a row in one call against the same copies
// drawn one FillBoxWithBitmap after another: byte for byte the same frame
// for pieces keyed anywhere, pieces narrower than the step, pieces without a
// key, on 32- and 16-bit DCs and through a clip region; and the cases the
// one call refuses, which draw nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../drawing/dc_fixture.h"
#include "controls/skin_strip.h"

namespace {

// Piece rows: '.' the key, a letter a colour of its own.
struct PieceCase {
    const char* name;
    std::vector<std::string> rows;
    bool keyed;
    int count, step;
};

class SkinStripTest : public DCTest {
protected:
    void TearDown() override {
        FreeSkinStrips();
        DCTest::TearDown();
    }

    static Pixel Colour(HDC hdc, char c) {
        if (c == '.') return RGB2Pixel(hdc, 255, 0, 255);
        return RGB2Pixel(hdc, static_cast<uint8_t>(c * 37), static_cast<uint8_t>(c * 11),
                         static_cast<uint8_t>(200 - c));
    }

    // The piece in the DC's format; its bits live in `bits`.
    static Bitmap Piece(HDC hdc, const PieceCase& c, std::vector<uint8_t>* bits) {
        Bitmap b{};
        const uint32_t w = static_cast<uint32_t>(c.rows[0].size());
        const uint32_t h = static_cast<uint32_t>(c.rows.size());
        const int bpp = hdc->surface->format->bytesPerPixel;
        const uint32_t pitch = (w * bpp + 3) & ~3u;
        bits->assign(static_cast<size_t>(pitch) * h, 0);
        EXPECT_TRUE(InitBitmap(hdc, w, h, pitch, bits->data(), &b));
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const Pixel v = Colour(hdc, c.rows[y][x]);
                std::memcpy(bits->data() + y * pitch + x * bpp, &v, static_cast<size_t>(bpp));
            }
        if (c.keyed) {
            b.type = BITMAP_COLOR_KEY;
            b.colorKey = Colour(hdc, '.');
        }
        return b;
    }

    // Stripes under the skin, so that what the key leaves shows.
    static void Background(HDC hdc) {
        for (int x = 0; x < 120; x += 3) {
            SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, static_cast<uint8_t>(x * 2), 90, 30));
            FillBox(hdc, x, 0, 3, 40);
        }
    }

    static std::vector<uint8_t> Bytes(HDC hdc) {
        const Surface* s = hdc->surface;
        return std::vector<uint8_t>(s->pixels, s->pixels + static_cast<size_t>(s->pitch) * s->h);
    }

    static void ExpectSameAsCopies(HDC hdc, const PieceCase& c) {
        std::vector<uint8_t> bits;
        const Bitmap piece = Piece(hdc, c, &bits);
        Background(hdc);
        for (int i = 0; i < c.count; ++i) FillBoxWithBitmap(hdc, 5 + c.step * i, 7, 0, 0, &piece);
        const std::vector<uint8_t> copies = Bytes(hdc);
        Background(hdc);
        ASSERT_TRUE(DrawSkinRepeat(hdc, 5, 7, c.count, c.step, &piece)) << c.name;
        EXPECT_EQ(Bytes(hdc), copies) << c.name;
        // Kept: the second call draws the same from the strip made by the first.
        Background(hdc);
        ASSERT_TRUE(DrawSkinRepeat(hdc, 5, 7, c.count, c.step, &piece)) << c.name;
        EXPECT_EQ(Bytes(hdc), copies) << c.name << " (kept strip)";
    }

    static std::vector<PieceCase> Cases() {
        return {
            {"push skin: key at the top-left only", {".abcdefg", "hhhhhhhh", "iiiiiiii"}, true, 12, 2},
            {"keys in several columns", {"a.b.c", ".d.e.", "f..gh", "....."}, true, 9, 2},
            {"narrower than the step", {"a", ".", "b"}, true, 6, 2},
            {"no key", {"abc", "def"}, false, 5, 2},
            {"wider steps", {"ab.cd", "efg.h"}, true, 4, 3},
            {"one copy", {"ab.", "c.d"}, true, 1, 2},
        };
    }
};

TEST_F(SkinStripTest, OneCallDrawsWhatTheCopiesDrew) {
    HDC dc32 = CreateMemDC(120, 40, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    HDC dc16 = CreateMemDC(120, 40, 16, 0, 0xF800, 0x7E0, 0x1F, 0);
    ASSERT_NE(dc32, nullptr);
    ASSERT_NE(dc16, nullptr);
    for (const PieceCase& c : Cases()) {
        ExpectSameAsCopies(dc32, c);
        ExpectSameAsCopies(dc16, c);
    }
    DeleteMemDC(dc32);
    DeleteMemDC(dc16);
}

TEST_F(SkinStripTest, OneCallDrawsWhatTheCopiesDrewThroughAClipRegion) {
    HDC dc = CreateMemDC(120, 40, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(dc, nullptr);
    const Rect a{0, 0, 14, 40}, b{20, 5, 33, 9};
    SelectClipRect(dc, &a);
    IncludeClipRect(dc, &b);
    ExpectSameAsCopies(dc, Cases()[1]);
    DeleteMemDC(dc);
}

TEST_F(SkinStripTest, RefusedCasesDrawNothing) {
    HDC dc = CreateMemDC(120, 40, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(dc, nullptr);
    std::vector<uint8_t> bits;
    Background(dc);
    const std::vector<uint8_t> before = Bytes(dc);
    // Columns no copy covers, and no key to leave them out with.
    Bitmap narrow = Piece(dc, {"", {"a", "b"}, false, 0, 0}, &bits);
    EXPECT_FALSE(DrawSkinRepeat(dc, 0, 0, 5, 2, &narrow));
    // Alpha: copies over each other blend, one picture would not.
    Bitmap blended = Piece(dc, {"", {"ab", "cd"}, true, 0, 0}, &bits);
    blended.type |= BITMAP_ALPHA_VALUE;
    blended.alpha = 128;
    EXPECT_FALSE(DrawSkinRepeat(dc, 0, 0, 5, 2, &blended));
    // Another raster operation combines the copies.
    Bitmap plain = Piece(dc, {"", {"ab", "cd"}, true, 0, 0}, &bits);
    SetRasterOperation(dc, RASTER_XOR);
    EXPECT_FALSE(DrawSkinRepeat(dc, 0, 0, 5, 2, &plain));
    SetRasterOperation(dc, RASTER_COPY);
    // Nothing to repeat, and a row too wide to keep.
    EXPECT_FALSE(DrawSkinRepeat(dc, 0, 0, 0, 2, &plain));
    EXPECT_FALSE(DrawSkinRepeat(dc, 0, 0, 5, 0, &plain));
    EXPECT_FALSE(DrawSkinRepeat(dc, 0, 0, 5000, 2, &plain));
    EXPECT_FALSE(DrawSkinRepeat(dc, 0, 0, 5, 2, nullptr));
    EXPECT_EQ(Bytes(dc), before);
    DeleteMemDC(dc);
}

}  // namespace
