// Bitmap pixel utilities: one pixel read and written at the edges, a colour
// replaced by the bitmap's own pixel size, and the two in-place flips.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bitmap_check.h"
#include "dc_fixture.h"
#include "drawing/bitmap_pixel.h"
#include "gdi.h"

namespace {

TEST(BitmapPixels, ReadsAndWritesStopAtTheEdges) {
    TestBitmap t(4, 3, 3);
    struct Case {
        int x, y;
    } outside[] = {{4, 0}, {0, 3}, {-1, 0}, {0, -1}, {INT32_MIN, 0}, {100000, 1}};
    for (const Case& c : outside) {
        EXPECT_EQ(GetPixelInBitmap(&t.bm, c.x, c.y), 0u) << c.x << "," << c.y;
        EXPECT_FALSE(SetPixelInBitmap(&t.bm, c.x, c.y, 0xFFFFFF)) << c.x << "," << c.y;
    }
    EXPECT_EQ(t.bytes, std::vector<uint8_t>(t.bytes.size(), 0));

    // The last pixel of a 3-byte bitmap is exactly its last three bytes.
    EXPECT_TRUE(SetPixelInBitmap(&t.bm, 3, 2, 0xAB123456));
    EXPECT_EQ(t.bytes[t.bytes.size() - 3], 0x56);
    EXPECT_EQ(t.bytes[t.bytes.size() - 2], 0x34);
    EXPECT_EQ(t.bytes[t.bytes.size() - 1], 0x12);
    EXPECT_EQ(t.bytes[t.bytes.size() - 4], 0);
    EXPECT_EQ(GetPixelInBitmap(&t.bm, 3, 2), 0x123456u);
}

TEST(BitmapPixels, PixelBytesAreLittleEndianForEverySize) {
    uint8_t buf[5] = {};
    for (int bpp = 1; bpp <= 4; ++bpp) {
        std::memset(buf, 0xEE, sizeof buf);
        EXPECT_EQ(WritePixelBytes(buf, bpp, 0x44332211), buf + bpp);
        const uint8_t expect[4] = {0x11, 0x22, 0x33, 0x44};
        EXPECT_EQ(std::memcmp(buf, expect, bpp), 0) << bpp;
        EXPECT_EQ(buf[bpp], 0xEE) << bpp;  // nothing past the pixel
        EXPECT_EQ(ReadPixelBytes(buf, bpp), 0x44332211u & (bpp == 4 ? ~0u : (1u << 8 * bpp) - 1));
    }
    EXPECT_EQ(ReadPixelBytes(buf, 5), 0u);
    EXPECT_EQ(WritePixelBytes(buf, 0, 1), buf);
}

class ReplaceColour : public DCTest {};

TEST_F(ReplaceColour, WalksTheBitmapByItsOwnPixelSize) {
    // A 16-bit bitmap on the 32-bit screen DC: stepping by the DC's four
    // bytes would leave half of it unchanged and run past its rows.
    ASSERT_EQ(g_screenDC.surface->format->bytesPerPixel, 4);
    TestBitmap t(5, 3, 2);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) SetPixelInBitmap(&t.bm, x, y, (x + y) % 2 ? 0x001F : 0xF800);
    ReplaceBitmapColor(HDC_SCREEN, &t.bm, 0x1001F, 0x07E0);  // bits beyond 16: no match
    EXPECT_EQ(GetPixelInBitmap(&t.bm, 1, 0), 0x001Fu);
    ReplaceBitmapColor(HDC_SCREEN, &t.bm, 0x001F, 0x07E0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(GetPixelInBitmap(&t.bm, x, y), (x + y) % 2 ? 0x07E0u : 0xF800u) << x << "," << y;
}

TEST(BitmapPixels, ReplaceComparesWholeThreeBytePixels) {
    TestBitmap t(3, 1, 3);
    SetPixelInBitmap(&t.bm, 0, 0, 0x00FF00);
    SetPixelInBitmap(&t.bm, 1, 0, 0x01FF00);
    SetPixelInBitmap(&t.bm, 2, 0, 0x00FF00);
    ReplaceBitmapColor(HDC_SCREEN, &t.bm, 0x00FF00, 0xAA123456);
    EXPECT_EQ(GetPixelInBitmap(&t.bm, 0, 0), 0x123456u);
    EXPECT_EQ(GetPixelInBitmap(&t.bm, 1, 0), 0x01FF00u);
    EXPECT_EQ(GetPixelInBitmap(&t.bm, 2, 0), 0x123456u);
}

TEST(BitmapPixels, FlipsMirrorAndTwiceGiveTheBitmapBack) {
    for (int bpp = 1; bpp <= 4; ++bpp) {
        // Rows padded to 4 bytes; the padding holds a marker.
        const uint32_t w = 3, h = 3, pitch = (w * bpp + 3) / 4 * 4 + 4;
        TestBitmap t(w, h, bpp, pitch);
        for (size_t i = 0; i < t.bytes.size(); ++i) t.bytes[i] = 0x5A;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) SetPixelInBitmap(&t.bm, x, y, 10 * y + x + 1);
        const std::vector<uint8_t> before = t.bytes;
        std::vector<uint8_t> buffer(pitch, 0xC3);

        FlipBitmapHorz(&t.bm, buffer.data());
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                EXPECT_EQ(GetPixelInBitmap(&t.bm, x, y), 10 * y + (w - 1 - x) + 1) << bpp;
        for (uint32_t y = 0; y < h; ++y)
            EXPECT_EQ(t.bytes[y * pitch + pitch - 1], 0x5A) << "padding kept, bpp " << bpp;
        FlipBitmapHorz(&t.bm, buffer.data());
        EXPECT_EQ(t.bytes, before) << bpp;

        FlipBitmapVert(&t.bm, buffer.data());
        EXPECT_EQ(GetPixelInBitmap(&t.bm, 0, 0), 21u) << bpp;
        EXPECT_EQ(GetPixelInBitmap(&t.bm, 0, 1), 11u) << bpp;  // the middle row stays
        EXPECT_EQ(GetPixelInBitmap(&t.bm, 2, 2), 3u) << bpp;
        FlipBitmapVert(&t.bm, buffer.data());
        EXPECT_EQ(t.bytes, before) << bpp;
    }
}

}  // namespace
