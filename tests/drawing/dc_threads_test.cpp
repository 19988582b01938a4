// Device contexts under threads: two threads draw through window DCs of
// their own (taken from and given back to the pool each round) while a third
// changes the windows' visible regions as the window manager does. Under
// ThreadSanitizer this checks the bracket's lock order and that every frame
// access is guarded; afterwards every pixel must lie where its window was
// allowed to draw.
#include "dc_fixture.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

class DCThreads : public DCTest {};

void DrawRounds(HWND hwnd, Pixel colour, std::atomic<int>* drawn) {
    for (int i = 0; i < 1500; ++i) {
        HDC hdc = GetClientDC(hwnd);
        if (!hdc) continue;  // the pool is shared with the other thread
        SetPixel(hdc, i % 100, (i / 100) % 100, colour);
        if (i % 25 == 0) {
            const Rect area = {i % 90, i % 80, i % 90 + 10, i % 80 + 20};
            int w = 0, h = 0, pitch = 0;
            if (uint8_t* p = LockDC(hdc, &area, &w, &h, &pitch)) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) std::memcpy(p + y * pitch + x * 4, &colour, 4);
                UnlockDC(hdc);
            }
        }
        if (GetPixel(hdc, 0, 0) == colour) drawn->fetch_add(1, std::memory_order_relaxed);
        ReleaseDC(hdc);
    }
}

TEST_F(DCThreads, TwoDrawersAndAClipChangerKeepToTheirWindows) {
    HWND left = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    HWND right = MakeMain({200, 0, 300, 100}, {200, 0, 300, 100});
    std::atomic<bool> done{false};
    std::atomic<int> drawn{0};

    std::thread changer([&] {
        for (int i = 0; !done.load(); ++i) {
            const int cut = 10 + i % 80;
            SetVisibleRects(left, {{0, 0, cut, 100}, {cut + 5, 0, 100, 50}});
            SetVisibleRects(right, {{200, cut, 300, 100}});
            std::this_thread::yield();
        }
        SetVisibleRects(left, {{0, 0, 100, 100}});
        SetVisibleRects(right, {{200, 0, 300, 100}});
    });
    std::thread a(DrawRounds, left, Pixel{0x00AA0000}, &drawn);
    std::thread b(DrawRounds, right, Pixel{0x000000BB}, &drawn);
    a.join();
    b.join();
    done.store(true);
    changer.join();

    EXPECT_GT(drawn.load(), 0);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint32_t p = ScreenPixel(x, y);
            if (x < 100 && y < 100)
                EXPECT_TRUE(p == 0 || p == 0xAA0000) << x << "," << y;
            else if (x >= 200 && x < 300 && y < 100)
                EXPECT_TRUE(p == 0 || p == 0xBB) << x << "," << y;
            else
                ASSERT_EQ(p, 0u) << x << "," << y;
        }
    }
    EXPECT_TRUE(NoDrawingLockHeld(left));
    EXPECT_TRUE(NoDrawingLockHeld(right));
    for (const DeviceContext& dc : g_dcPool) EXPECT_EQ(dc.inUse, 0u);
}

// Threads make, draw on and delete memory DCs of their own while the table
// of live DCs grows past its first block and hands freed records out again:
// every handle a thread holds stays live and keeps what it drew.
TEST_F(DCThreads, MemoryDCsMadeAndDeletedOnManyThreadsStayTheirOwn) {
    auto rounds = [](Pixel colour, std::atomic<int>* bad) {
        std::vector<HDC> held;
        for (int i = 0; i < 200; ++i) {
            HDC hdc = CreateMemDC(4, 4, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
            if (!hdc) {
                bad->fetch_add(1);
                continue;
            }
            SetPixel(hdc, 1, 1, colour);
            held.push_back(hdc);
            if (i % 3 == 0) {  // give one back now and then
                HDC gone = held.front();
                held.erase(held.begin());
                DeleteMemDC(gone);
            }
        }
        for (HDC hdc : held) {
            if (GetPixel(hdc, 1, 1) != colour) bad->fetch_add(1);
            DeleteMemDC(hdc);
        }
    };
    std::atomic<int> bad{0};
    std::thread a(rounds, Pixel{0x112233}, &bad), b(rounds, Pixel{0x445566}, &bad),
        c(rounds, Pixel{0x778899}, &bad);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
