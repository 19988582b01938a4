// The rules of the second output that the drawing layer applies: the
// playback-bar test of the drawing primitives, and bitmaps converted to the
// planar studio-range YUV of the video outputs. The frame a DC draws into on
// either output is the device contexts' (LatchDCFrame).
//
// No locks: the bar windows and display ids are atomics of the output state,
// and a bitmap being converted belongs to the caller.
#include "second_output.h"

#include "graphics.h"
#include "graphics/pixel_access.h"
#include "output_state.h"
#include "window.h"

namespace {

bool IsBar(HWND hwnd, int dispId) {
    const HWND bar = GetPlaybackBarWindowEx(dispId);
    return bar != HWND_INVALID && bar == hwnd;
}

// 1 to 4-byte pixels as the bitmap stores them; other sizes read as 0.
uint32_t ReadBitmapPixel(const uint8_t* p, int bytesPerPixel) {
    return bytesPerPixel >= 1 && bytesPerPixel <= 4 ? gal::LoadPixel(p, bytesPerPixel) : 0;
}

}  // namespace

HWND LineBarTestWindow(const DeviceContext* dc) { return GetParent(dc->hwnd); }

HWND BoxBarTestWindow(const DeviceContext* dc) {
    if (!dc->hwnd || IsMainWindow(dc->hwnd)) return dc->hwnd;
    return GetParent(dc->hwnd);
}

BOOL IsOnOtherDisplayBar(HWND hwnd) {
    const bool onBar = IsBar(hwnd, GetMainDispDev()) || IsBar(hwnd, GetCvbsDispDev());
    return onBar && GetPlaybackBarWindowEx(GetCurDispDev()) != hwnd;
}

int OtherDisplayId(void) {
    return GetCurDispDev() == GetMainDispDev() ? GetCvbsDispDev() : GetMainDispDev();
}

uint32_t GetYUVBufferSize(const Bitmap* bitmap) {
    const uint64_t luma = uint64_t{bitmap->w} * bitmap->h;
    const uint64_t chroma = uint64_t{bitmap->w / 2} * (bitmap->h / 2);
    const uint64_t total = luma + 2 * chroma;
    return total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
}

void GetYUVFromBitmap(const Bitmap* bitmap, uint8_t* out) {
    const Surface* screen = g_screenDC.surface;
    if (!screen || !bitmap->bits) return;
    const PixelFormat* format = screen->format;
    const uint32_t w = bitmap->w, h = bitmap->h;
    const uint64_t luma = uint64_t{w} * h;
    uint8_t* const uPlane = out + luma;
    uint8_t* const vPlane = uPlane + uint64_t{w / 2} * (h / 2);
    const bool keyed = (bitmap->type & BITMAP_COLOR_KEY) != 0;
    const int bpp = bitmap->bytesPerPixel;
    uint64_t yOut = 0, k = 0;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = bitmap->bits + uint64_t{y} * bitmap->pitch;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t value = ReadBitmapPixel(row + uint64_t{x} * bpp, bpp);
            const bool transparent = keyed && value == bitmap->colorKey;
            uint8_t Y = 0, U = 0, V = 0;
            if (!transparent) ConvertPixelToYUV(value, format, &Y, &U, &V);
            out[yOut++] = Y;
            // Each chroma sample is the top-left pixel of its 2 x 2 block; an
            // odd last column or row gives none.
            if ((x & 1) == 0 && (y & 1) == 0 && x != w - 1 && y != h - 1) {
                uPlane[k] = U;
                vPlane[k] = V;
                ++k;
            }
        }
    }
}

void LoadGetYUVFromBitmap(void*) {}
