// Bitmaps under threads: two threads load the same keyed picture, draw it,
// paint pictures while they decode and blit out of memory DCs into windows
// of their own. Under ThreadSanitizer this checks that loading shares no
// state (the unique key colour comes from a generator of each call's own:
// every load gets the same key) and that painting keeps the drawing locks.
#include "dc_fixture.h"

#include <atomic>
#include <thread>
#include <vector>

#include "../graphics/image_fixtures.h"

namespace {

class BitmapThreads : public DCTest {};

std::string KeyedGif() {
    fixtures::GifLayout gif;
    gif.width = 16;
    gif.height = 8;
    gif.globalMap.resize(16);
    for (int i = 0; i < 16; ++i) gif.globalMap[i] = {static_cast<uint8_t>(i * 16), 40, 90, 0};
    gif.globalMap[5] = gif.globalMap[11];  // the key shares its colour
    gif.transparent = 5;
    gif.minCodeSize = 4;
    for (int i = 0; i < 16 * 8; ++i) gif.pixels.push_back(static_cast<uint8_t>(i % 16));
    return fixtures::WriteGif(gif);
}

void Rounds(HWND hwnd, const std::string& gif, std::vector<Pixel>* keys) {
    HDC memory = CreateMemDC(16, 8, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    for (int i = 0; i < 60; ++i) {
        Bitmap bmp{};
        if (LoadBitmapFromMem(HDC_SCREEN, &bmp, gif.data(), static_cast<int>(gif.size()), "gif") == 0) {
            keys->push_back(bmp.colorKey);
            HDC hdc = GetClientDC(hwnd);
            if (hdc) {
                FillBoxWithBitmap(hdc, i % 20, i % 30, 0, 0, &bmp);
                FillBoxWithBitmap(hdc, 0, 0, 40, 20, &bmp);
                PaintImageFromMem(hdc, i % 7, 40, gif.data(), static_cast<int>(gif.size()), "gif");
                FillBoxWithBitmap(memory, 0, 0, 0, 0, &bmp);
                BitBlt(memory, 0, 0, 0, 0, hdc, 50, 50, 0);
                ReleaseDC(hdc);
            }
        }
        UnloadBitmap(&bmp);
    }
    DeleteMemDC(memory);
}

TEST_F(BitmapThreads, LoadsPaintsAndBlitsOnTwoThreads) {
    HWND left = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    HWND right = MakeMain({200, 0, 300, 100}, {200, 0, 300, 100});
    const std::string gif = KeyedGif();
    std::vector<Pixel> leftKeys, rightKeys;
    std::thread a(Rounds, left, std::cref(gif), &leftKeys);
    std::thread b(Rounds, right, std::cref(gif), &rightKeys);
    a.join();
    b.join();
    ASSERT_EQ(leftKeys.size(), 60u);
    ASSERT_EQ(rightKeys.size(), 60u);
    for (Pixel k : leftKeys) EXPECT_EQ(k, leftKeys[0]);
    for (Pixel k : rightKeys) EXPECT_EQ(k, leftKeys[0]);
    // Nothing was drawn outside the two windows.
    for (int y = 0; y < 120; ++y)
        for (int x = 100; x < 200; ++x) ASSERT_EQ(ScreenPixel(x, y), 0u) << x << "," << y;
    EXPECT_TRUE(NoDrawingLockHeld(left));
    EXPECT_TRUE(NoDrawingLockHeld(right));
}

}  // namespace
