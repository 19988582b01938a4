// The second output's rules: bitmaps to planar studio-range YUV, and the
// playback-bar test that holds back drawing aimed at the other output's bar.
#include "dc_fixture.h"

#include <vector>

#include "drawing/second_output.h"

namespace {

// Checks converting bitmaps to planar YUV and deciding which windows have their drawing held back
// for the current output. The conversion tests build a bitmap over memory they own, convert it
// into a guarded buffer, then read the Y plane, the U plane and the V plane at offsets computed
// from the width and height. The playback-bar tests register one bar window per output, switch the
// current output, and ask whether a window is the other output's bar. The current output is shared
// state, so each expectation depends on the last switch before it.
class YUVConversion : public DCTest {
protected:
    // A 32-bit bitmap of the screen's format, every pixel `fill`.
    struct TestBitmap {
        Bitmap bmp{};
        std::vector<uint32_t> pixels;
        TestBitmap(uint32_t w, uint32_t h, uint32_t fill) : pixels(w * h, fill) {
            bmp.depth = 32;
            bmp.bytesPerPixel = 4;
            bmp.w = w;
            bmp.h = h;
            bmp.pitch = w * 4;
            // The bitmap borrows the vector's storage, so a copied TestBitmap would still point at
            // the original's pixels. Use it in place and keep it alive through the conversion.
            bmp.bits = reinterpret_cast<uint8_t*>(pixels.data());
        }
    };
    static std::vector<uint8_t> Convert(const Bitmap& bmp) {
        // The length comes from the size function under test, so a converter that writes more than
        // that function promises changes the 0xEE tail.
        std::vector<uint8_t> out(GetYUVBufferSize(&bmp) + 8, 0xEE);  // 8 guard bytes
        GetYUVFromBitmap(&bmp, out.data());
        return out;
    }
};

TEST_F(YUVConversion, PlanesHoldOneSamplePerWholeTwoByTwoBlock) {
    const struct {
        // Luma is w * h; each chroma plane is (w / 2) * (h / 2) with both halves rounded down. 5x2
        // gives 10 and 2 * 1 = 2, so 14 bytes in total; 1x1 has no chroma at all.
        uint32_t w, h, luma, chroma;
    } cases[] = {{3, 3, 9, 1}, {4, 4, 16, 4}, {5, 2, 10, 2}, {1, 1, 1, 0}};
    for (const auto& c : cases) {
        TestBitmap t(c.w, c.h, 0xFFFFFF);
        EXPECT_EQ(GetYUVBufferSize(&t.bmp), c.luma + 2 * c.chroma);
        const auto out = Convert(t.bmp);
        for (uint32_t i = 0; i < c.luma; ++i) EXPECT_EQ(out[i], 235) << c.w << "x" << c.h;
        for (uint32_t i = 0; i < 2 * c.chroma; ++i) EXPECT_EQ(out[c.luma + i], 128);
        for (size_t i = c.luma + 2 * c.chroma; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
    }
}

TEST_F(YUVConversion, StudioRangeValuesOfKnownColours) {
    const struct {
        uint32_t rgb;
        int y, u, v;
    } cases[] = {
        {0x000000, 16, 128, 128},
        {0xFFFFFF, 235, 128, 128},
        {0xFF0000, 82, 90, 240},   // red
        {0x0000FF, 41, 240, 110},  // blue
    };
    for (const auto& c : cases) {
        TestBitmap t(2, 2, c.rgb);
        const auto out = Convert(t.bmp);
        EXPECT_EQ(out[0], c.y) << std::hex << c.rgb;
        // A 2x2 bitmap has four luma bytes, so its single U sample is at 4 and its V sample at 5.
        EXPECT_EQ(out[4], c.u) << std::hex << c.rgb;
        EXPECT_EQ(out[5], c.v) << std::hex << c.rgb;
    }
}

TEST_F(YUVConversion, SamplesComeFromTheTopLeftPixelAndKeyedPixelsAreZero) {
    TestBitmap t(4, 2, 0xFFFFFF);
    // Averaging the block would mix in white or the key; U and V of 128 alone can't tell, but the
    // keyed block beside it must give 0.
    t.pixels[0] = 0x000000;  // sample 0 comes from here alone
    t.pixels[1] = 0x123456;  // the key
    t.pixels[2] = 0x123456;  // and the top-left pixel of sample 1
    t.bmp.type = BITMAP_COLOR_KEY;
    t.bmp.colorKey = 0x123456;
    const auto out = Convert(t.bmp);
    // Keyed luma is 0, distinct from black's 16, which lies below the studio range.
    const std::vector<uint8_t> want = {16, 0, 0, 235, 235, 235, 235, 235,  // Y
                                       128, 0,                             // U
                                       128, 0};                            // V
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 12), want);
}

TEST_F(YUVConversion, NarrowerPixelsAreReadByTheirSizeInTheScreenFormat) {
    // Three-byte pixels, rows padded: white in the 32-bit screen format.
    std::vector<uint8_t> bits = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0, 0,
                                 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};
    Bitmap bmp{};
    bmp.bytesPerPixel = 3;
    bmp.w = 2;
    bmp.h = 2;
    // Two pixels take 6 bytes and the row 8, so a reader that ignores the pitch would start the
    // second row in the padding.
    bmp.pitch = 8;
    bmp.bits = bits.data();
    const auto out = Convert(bmp);
    EXPECT_EQ((std::vector<uint8_t>(out.begin(), out.begin() + 4)),
              (std::vector<uint8_t>{235, 16, 16, 235}));

    bmp.bytesPerPixel = 5;  // no such pixel: read as 0
    const auto zero = Convert(bmp);
    // A pixel read as 0 is black and gives 16, not the 0 of a keyed pixel.
    EXPECT_EQ(zero[0], 16);
    LoadGetYUVFromBitmap(nullptr);
}

class PlaybackBars : public DCTest {
protected:
    void SetUp() override {
        DCTest::SetUp();
        SetMainDispDev(DISP_DEV_VGA);
        SetCvbsDispDev(DISP_DEV_CVBS);
    }
    // The bar is registered for whichever output is current, so the switch must come first; the
    // saved output is restored so that callers see no change.
    void SetBar(int dispId, HWND bar) {
        const int saved = GetCurDispDev();
        SetCurDispDev(dispId);
        SetPlaybackBarWindow(bar);
        SetCurDispDev(saved);
    }
};

TEST_F(PlaybackBars, DrawingForTheOtherOutputsBarIsHeldBack) {
    HWND vgaBar = MakeMain({0, 600, 1024, 768}, {0, 600, 1024, 768});
    HWND cvbsBar = MakeMain({0, 400, 704, 576}, {0, 400, 704, 576});
    HWND button = MakeControl(cvbsBar, {10, 10, 50, 40}, {10, 10, 50, 40});
    HWND other = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    SetBar(DISP_DEV_VGA, vgaBar);
    SetBar(DISP_DEV_CVBS, cvbsBar);

    const struct {
        int current;
        HWND hwnd;
        BOOL heldBack;
    } cases[] = {
        {DISP_DEV_VGA, cvbsBar, TRUE},  {DISP_DEV_VGA, vgaBar, FALSE},
        {DISP_DEV_CVBS, cvbsBar, FALSE}, {DISP_DEV_CVBS, vgaBar, TRUE},
        {DISP_DEV_VGA, other, FALSE},   {DISP_DEV_VGA, nullptr, FALSE},
        {DISP_DEV_VGA, HWND_INVALID, FALSE},
    };
    for (const auto& c : cases) {
        SetCurDispDev(c.current);
        EXPECT_EQ(IsOnOtherDisplayBar(c.hwnd), c.heldBack) << c.current;
    }

    // LineTo tests the parent of a control on the bar, the box calls a main
    // window itself.
    SetCurDispDev(DISP_DEV_VGA);
    EXPECT_EQ(OtherDisplayId(), DISP_DEV_CVBS);
    HDC onBar = GetClientDC(button);
    // The button itself is not a registered bar, so the parent has to be found before the bar test
    // can match.
    EXPECT_EQ(LineBarTestWindow(onBar), cvbsBar);
    EXPECT_EQ(BoxBarTestWindow(onBar), cvbsBar);
    EXPECT_TRUE(IsOnOtherDisplayBar(LineBarTestWindow(onBar)));
    HDC bar = GetClientDC(cvbsBar);
    EXPECT_EQ(LineBarTestWindow(bar), nullptr);
    EXPECT_EQ(BoxBarTestWindow(bar), cvbsBar);
    EXPECT_EQ(BoxBarTestWindow(&g_screenDC), nullptr);
    SetCurDispDev(DISP_DEV_CVBS);
    EXPECT_EQ(OtherDisplayId(), DISP_DEV_VGA);
    EXPECT_FALSE(IsOnOtherDisplayBar(LineBarTestWindow(onBar)));
    ReleaseDC(onBar);
    ReleaseDC(bar);
}

TEST_F(PlaybackBars, WithoutBarsNothingIsHeldBack) {
    HWND main = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    for (int current : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
        SetCurDispDev(current);
        EXPECT_FALSE(IsOnOtherDisplayBar(main));
        EXPECT_FALSE(IsOnOtherDisplayBar(HWND_INVALID));
    }
}

}  // namespace
