// Handles that name no live device context: a memory or private DC used after
// its delete call, a pooled DC after its release, and made-up handles. Every
// exported call refuses them with its failure result and touches nothing
// (AddressSanitizer sees any read of a freed record).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../graphics/image_fixtures.h"
#include "bitmap_check.h"
#include "draw_check.h"
#include "gdi.h"
#include "text.h"

namespace {

class DeadHandles : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        victim_ = CreateMemDC(16, 16, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(victim_, nullptr);
        FillSurfaceRect(victim_->surface, nullptr, 0);
    }
    void TearDown() override {
        DeleteMemDC(victim_);
        DrawTest::TearDown();
    }

    // Every kind of exported call on `bad`; nothing may reach the screen or
    // the live memory DC, and no lock may stay held.
    void ExpectRefused(HDC bad) {
        SetPixel(bad, 1, 1, 0xFFFFFF);
        EXPECT_EQ(SetPixelRGB(bad, 2, 2, 255, 255, 255), 0u);
        MoveTo(bad, 0, 0);
        LineTo(bad, 9, 9);
        Rectangle(bad, 0, 0, 9, 9);
        FocusRect(bad, 0, 0, 9, 9);
        DrawHVDotLine(bad, 0, 3, 9, 1);
        FillBox(bad, 0, 0, 9, 9);
        const Point tri[3] = {{0, 0}, {9, 0}, {0, 9}};
        EXPECT_FALSE(FillPolygon(bad, tri, 3));

        BitBlt(victim_, 0, 0, 8, 8, bad, 0, 0, 0);
        BitBlt(bad, 0, 0, 8, 8, victim_, 0, 0, 0);
        BitBlt(bad, 0, 0, 8, 8, HDC_SCREEN, 0, 0, 0);
        StretchBlt(victim_, 0, 0, 8, 8, bad, 0, 0, 16, 16, 0);
        StretchBlt(bad, 0, 0, 8, 8, victim_, 0, 0, 16, 16, 0);

        EXPECT_EQ(SetDCAttr(bad, DC_ATTR_PEN_COLOR, 0xFFFFFF), 0u);
        EXPECT_EQ(GetDCAttr(bad, DC_ATTR_TAB_STOP), 0u);
        EXPECT_EQ(SetRasterOperation(bad, RASTER_XOR), RASTER_COPY);
        EXPECT_EQ(GetRasterOperation(bad), RASTER_COPY);
        EXPECT_EQ(SelectFont(bad, nullptr), nullptr);
        EXPECT_EQ(GetCurFont(bad), nullptr);
        EXPECT_EQ(GetGDCapability(bad, GDCAP_HPIXEL), -1);
        EXPECT_EQ(RGB2Pixel(bad, 255, 255, 255), 0u);
        uint8_t r = 7, g = 7, b = 7;
        Pixel2RGB(bad, 0xFFFFFF, &r, &g, &b);
        EXPECT_EQ(r + g + b, 0);
        EXPECT_EQ(GetPixel(bad, 1, 1), 0u);
        RGBEntry entry{};
        EXPECT_EQ(GetPalette(bad, 0, 1, &entry), 0);
        EXPECT_EQ(SetPalette(bad, 0, 1, &entry), 0);

        const Rect rc = {0, 0, 4, 4};
        SelectClipRect(bad, &rc);
        ExcludeClipRect(bad, &rc);
        IncludeClipRect(bad, &rc);
        ClipRectIntersect(bad, &rc);
        Rect bound = {1, 1, 1, 1};
        GetBoundsRect(bad, &bound);
        EXPECT_EQ(bound, (Rect{0, 0, 0, 0}));
        EXPECT_FALSE(PtVisible(bad, 1, 1));
        EXPECT_FALSE(RectVisible(bad, &rc));
        EXPECT_EQ(LockDC(bad, nullptr, nullptr, nullptr, nullptr), nullptr);
        UnlockDC(bad);  // must not give back locks it never took

        EXPECT_EQ(CreateCompatibleDCEx(bad, 4, 4), nullptr);
        TestBitmap pixels(4, 4);
        pixels.Fill([](int, int) { return 0xFFFFFFu; });
        EXPECT_EQ(CreateMemDCFromBitmap(bad, &pixels.bm), nullptr);
        EXPECT_FALSE(ConvertMemDC(bad, HDC_SCREEN, 0));
        EXPECT_FALSE(ConvertMemDC(victim_, bad, 0));
        EXPECT_FALSE(SetMemDCAlpha(bad, SURFACE_ALPHA, 10));
        EXPECT_FALSE(SetMemDCColorKey(bad, SURFACE_COLOR_KEY, 1));

        EXPECT_FALSE(FillBoxWithBitmap(bad, 0, 0, 4, 4, &pixels.bm));
        EXPECT_FALSE(FillBoxWithBitmapPart(bad, 0, 0, 4, 4, 0, 0, &pixels.bm, 0, 0));
        TestBitmap out(4, 4);
        EXPECT_FALSE(GetBitmapFromDC(bad, 0, 0, 4, 4, &out.bm));
        Bitmap fresh{};
        EXPECT_FALSE(InitBitmap(bad, 4, 4, 0, nullptr, &fresh));
        const std::string bmp = WhiteBmp();
        EXPECT_EQ(LoadBitmapFromMem(bad, &fresh, bmp.data(), static_cast<int>(bmp.size()), "bmp"),
                  ERR_BMP_OTHER);
        EXPECT_EQ(PaintImageFromMem(bad, 0, 0, bmp.data(), static_cast<int>(bmp.size()), "bmp"),
                  ERR_BMP_OTHER);
        EXPECT_EQ(StretchPaintImageFromMem(bad, 0, 0, 8, 8, bmp.data(),
                                           static_cast<int>(bmp.size()), "bmp"),
                  ERR_BMP_OTHER);

        std::vector<uint8_t> andBits(16 * 4, 0), xorBits(16 * 4, 0xFF);
        EXPECT_EQ(CreateIconEx(bad, 16, 16, andBits.data(), xorBits.data(), 1, nullptr), nullptr);
        HICON icon = CreateIconEx(HDC_SCREEN, 16, 16, andBits.data(), xorBits.data(), 1, nullptr);
        ASSERT_NE(icon, nullptr);
        DrawIcon(bad, 0, 0, 16, 16, icon);
        DestroyIcon(icon);

        // Text output and measuring: nothing drawn, every answer empty.
        const int tabs[1] = {16};
        EXPECT_EQ(TextOutLen(bad, 0, 0, "Fa", 2), 0);
        EXPECT_EQ(TabbedTextOutLen(bad, 0, 0, "F\ta", 3), 0);
        EXPECT_EQ(TabbedTextOutEx(bad, 0, 0, "F\ta\nb", 5, 1, tabs, 0), 0);
        EXPECT_EQ(TextOutOmitted(bad, 0, 0, "Fabcdef", 7, 10), 0);
        Rect textBox = {0, 0, 40, 40};
        EXPECT_EQ(DrawTextEx2(bad, "Fa b", 4, &textBox, 0, DT_WORDBREAK, nullptr), -1);
        EXPECT_EQ(GetFontHeight(bad), 0);
        EXPECT_EQ(GetMaxFontWidth(bad), 0);
        SIZE size{7, 7};
        GetTextExtentEx(bad, "Fa", 2, &size, 3);
        EXPECT_EQ(size.cx + size.cy, 0);
        size = {7, 7};
        GetTabbedTextExtent(bad, "F\ta", 3, &size);
        EXPECT_EQ(size.cx + size.cy, 0);
        int fit = 7, pos[4] = {}, dx[4] = {};
        size = {7, 7};
        EXPECT_EQ(GetTextExtentPoint(bad, "Fab", 3, 100, &fit, pos, dx, &size), 0);
        EXPECT_EQ(fit + size.cx + size.cy, 0);
        fit = 7;
        EXPECT_EQ(GetTabbedTextExtentPoint(bad, "F\tb", 3, 100, &fit, pos, dx, &size), 0);
        EXPECT_EQ(fit, 0);
        Point last{7, 7};
        GetLastTextOutPos(bad, &last);
        EXPECT_EQ(last.x + last.y, 0);

        // The delete and release calls of every kind leave it alone too.
        ReleaseDC(bad);
        DeletePrivateDC(bad);
        DeleteMemDC(bad);
        TerminateSlaveScreen(bad);

        EXPECT_TRUE(Lit({0, 0, 40, 40}).empty());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(PixelAt(victim_->surface, x, y), 0u) << x << "," << y;
        EXPECT_TRUE(NoDrawingLockHeld());
    }

    static std::string WhiteBmp() {
        fixtures::BmpLayout layout;
        layout.width = 4;
        layout.height = 4;
        layout.pixels = fixtures::StoreRows(std::vector<std::string>(4, std::string(12, '\xFF')));
        return fixtures::WriteBmp(layout);
    }

    HDC victim_ = nullptr;
};

TEST_F(DeadHandles, ADeletedMemoryDCIsRefusedByEveryCall) {
    HDC mem = CreateMemDC(16, 16, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(mem, nullptr);
    SetPixel(mem, 1, 1, 0x123456);
    EXPECT_EQ(GetPixel(mem, 1, 1), 0x123456u);
    DeleteMemDC(mem);
    ExpectRefused(mem);
}

TEST_F(DeadHandles, MadeUpHandlesAreRefusedByEveryCall) {
    // A record that looks like the live memory DC in every field: without the
    // table it would draw into that DC's pixels.
    DeviceContext forged = *victim_;
    ExpectRefused(&forged);
    // An address that holds no record at all, and one just inside the pool.
    ExpectRefused(reinterpret_cast<HDC>(uintptr_t{0x1000}));
    ExpectRefused(reinterpret_cast<HDC>(reinterpret_cast<uint8_t*>(&g_dcPool[1]) + 8));
}

TEST_F(DeadHandles, ReleasedPooledAndDeletedPrivateDCsAreRefused) {
    HWND main = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    HDC pooled = GetClientDC(main);
    HDC priv = CreatePrivateDC(main);
    ASSERT_NE(pooled, nullptr);
    ASSERT_NE(priv, nullptr);
    for (HDC hdc : {pooled, priv}) {
        SetPixel(hdc, 3, 3, 0xABCDEF);
        EXPECT_EQ(ScreenPixel(3, 3), 0xABCDEFu);
        Clear({0, 0, 100, 100});
    }
    ReleaseDC(pooled);
    DeletePrivateDC(priv);
    ExpectRefused(pooled);
    ExpectRefused(priv);
}

// Records are handed out again as late as possible: a handle kept past its
// delete does not name the next DC made.
TEST_F(DeadHandles, AFreedRecordIsNotTheNextOneMade) {
    HDC first = CreateMemDC(4, 4, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(first, nullptr);
    DeleteMemDC(first);
    HDC second = CreateMemDC(4, 4, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(GetDCAttr(first, DC_ATTR_TAB_STOP), 0u);
    EXPECT_EQ(GetDCAttr(second, DC_ATTR_TAB_STOP), 8u);
    DeleteMemDC(second);
}

// Many DCs at once reach past the first block of records; all stay live
// until deleted, and none after.
TEST_F(DeadHandles, ManyLiveDCsAreAllKnown) {
    std::vector<HDC> dcs;
    for (int i = 0; i < 200; ++i) {
        dcs.push_back(CreateMemDC(2, 2, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0));
        ASSERT_NE(dcs.back(), nullptr);
    }
    for (HDC hdc : dcs) EXPECT_EQ(GetGDCapability(hdc, GDCAP_HPIXEL), 2);
    for (HDC hdc : dcs) DeleteMemDC(hdc);
    for (HDC hdc : dcs) EXPECT_EQ(GetGDCapability(hdc, GDCAP_HPIXEL), -1);
}

}  // namespace
