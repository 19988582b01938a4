// The graphics layer's start and stop with the host-window thread running:
// rectangles pushed from the drawing thread while input arrives on the
// window thread, and the window stopped and started again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "capture.h"
#include "config.h"
#include "graphics.h"
#include "graphics/host_window.h"

namespace {

TEST(VideoThreads, PushesWhileInputArrivesThenStopAndStartAgain) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(LocateEtcFiles(), 1);
    g_hostCloseHook = [] {};
    HostEvent* mouse = HostCreateEvent("MOUSE");
    HostEvent* key = HostCreateEvent("kbd");
    g_hostMouseEvent.store(mouse);
    g_hostKeyEvent.store(key);

    for (int round = 0; round < 2; ++round) {
        {
            OutputCapture quiet;
            ASSERT_EQ(InitGAL(), 0);
        }
        std::atomic<int> wakes{0};
        std::atomic<bool> done{false};
        // The input engine's side: waits on either event and counts.
        std::thread reader([&] {
            while (!done.load())
                if (HostWaitEither(mouse, key, 20) >= 0) wakes.fetch_add(1);
        });
        std::thread input([] {
            for (int i = 0; i < 200; ++i) {
                SDL_Event e{};
                e.type = SDL_MOUSEMOTION;
                e.motion.x = i;
                e.motion.y = i;
                SDL_PushEvent(&e);
            }
        });
        for (int i = 0; i < 200; ++i) {
            const SurfaceRect box{(i * 5) % 1000, (i * 3) % 740, 24, 24};
            FillSurfaceRect(g_screenSurface, &box, SysPixelIndex[i % 17]);
            UpdateSurfaceRect(g_screenSurface, box.x, box.y, box.w, box.h);
        }
        input.join();
        HostFlush();
        FillSurfaceRect(g_screenSurface, nullptr, SysPixelIndex[14]);
        UpdateSurfaceRect(g_screenSurface, 0, 0, 0, 0);
        std::vector<uint32_t> shown(1024 * 768);
        HostFlush();
        ASSERT_TRUE(HostReadWindow(shown.data(), 1024, 768));
        EXPECT_EQ(shown[384 * 1024 + 512], 0xFFFF00u);
        done.store(true);
        reader.join();
        EXPECT_GT(wakes.load(), 0);
        QuitVideo();
        EXPECT_FALSE(HostWindowRunning());
    }
    g_hostMouseEvent.store(nullptr);
    g_hostKeyEvent.store(nullptr);
    HostCloseEvent(mouse);
    HostCloseEvent(key);
}

// Reads of the window (a request run on the window thread) from two threads
// at once each get their own answer; a read racing the window's stop either
// is answered whole or refused, and never written after it returned.
TEST(VideoThreads, WindowReadsFromTwoThreadsAndAReadRacingTheStop) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(LocateEtcFiles(), 1);
    g_hostCloseHook = [] {};
    {
        OutputCapture quiet;
        ASSERT_EQ(InitGAL(), 0);
    }
    FillSurfaceRect(g_screenSurface, nullptr, SysPixelIndex[14]);
    UpdateSurfaceRect(g_screenSurface, 0, 0, 0, 0);
    HostFlush();
    std::atomic<int> wrong{0};
    auto reads = [&] {
        for (int i = 0; i < 10; ++i) {
            std::vector<uint32_t> shown(1024 * 768);
            if (!HostReadWindow(shown.data(), 1024, 768) || shown[384 * 1024 + 512] != 0xFFFF00u)
                wrong.fetch_add(1);
        }
    };
    std::thread a(reads), b(reads);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);

    std::atomic<bool> refused{false};
    std::thread racer([&] {
        while (!refused.load()) {
            auto shown = std::make_unique<uint32_t[]>(1024 * 768);
            if (!HostReadWindow(shown.get(), 1024, 768)) refused.store(true);
        }  // freed at once: a late write would land in freed memory
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QuitVideo();
    racer.join();
    EXPECT_FALSE(HostWindowRunning());
}

}  // namespace
