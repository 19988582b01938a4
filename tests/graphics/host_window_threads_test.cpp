// The hand-over between a drawing thread and the host-window thread: what
// was drawn before a rectangle was queued reaches the window whole, a
// drawing thread goes on drawing and queueing while the host thread copies
// from the frame, what is queued wakes the host thread (no time-out ever
// finds work that should have woken it: g_hostMissedWakeUps counts that),
// and what answers input is copied without the 4 ms pace. Under
// ThreadSanitizer too (the first test has the sanitizer watch the host
// thread's reads of the frame).
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include "graphics/host_window.h"
#include "wait_until.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Box {
    int x, y, w, h;
};

void FillBox(uint8_t* frame, int pitch, const Box& b, uint32_t colour) {
    for (int y = b.y; y < b.y + b.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(frame + static_cast<size_t>(y) * pitch);
        for (int x = b.x; x < b.x + b.w; ++x) row[x] = colour;
    }
}

void Queue(const Box& b) {
    const int rect[1][4] = {{b.x, b.y, b.w, b.h}};
    HostUpdateRects(rect, 1);
}

// The pixels of the box on the window that are not the colour (0 when the
// box shows whole).
int WrongPixels(const std::vector<uint32_t>& window, const Box& b, uint32_t colour) {
    int wrong = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) wrong += window[static_cast<size_t>(y) * kWidth + x] != colour;
    return wrong;
}

std::vector<uint32_t> ReadWindow() {
    HostFlush();
    std::vector<uint32_t> shown(static_cast<size_t>(kWidth) * kHeight);
    EXPECT_TRUE(HostReadWindow(shown.data(), kWidth, kHeight));
    return shown;
}

// Spins until the flag is set, 30 s at most (false then).
bool SpinUntil(const std::atomic<bool>& flag) {
    const auto limit = std::chrono::steady_clock::now() + kStateWait;
    while (!flag.load(std::memory_order_relaxed)) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
    }
    return true;
}

// Holds the host thread in its next copy (the copy hook runs there) until
// released, for 10 s at most so that a drawing thread stuck behind the copy
// fails the test instead of hanging it. The flags are relaxed on purpose:
// they put the two threads in order in time without ordering their memory,
// so for ThreadSanitizer the drawing that follows meets the copy as drawing
// that merely happens to come after it.
struct CopyGate {
    std::atomic<bool> armed{false};
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};

    static CopyGate& Get() {
        static CopyGate gate;
        return gate;
    }
    static void Hook() {
        CopyGate& g = Get();
        if (!g.armed.exchange(false, std::memory_order_relaxed)) return;
        g.held.store(true, std::memory_order_relaxed);
        SpinUntil(g.released);
        g.held.store(false, std::memory_order_relaxed);
    }
    void Arm() {
        released.store(false, std::memory_order_relaxed);
        armed.store(true, std::memory_order_relaxed);
    }
    bool WaitUntilHeld() const { return SpinUntil(held); }
    bool StillHeld() const { return held.load(std::memory_order_relaxed); }
    void Release() { released.store(true, std::memory_order_relaxed); }
};

class HostWindowThreads : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        g_hostCloseHook = [] {};
        ASSERT_EQ(HostWindowStart("SvtGUI", kWidth, kHeight), 0);
        const HostFrameFormat format{32, 0xFF0000, 0x00FF00, 0x0000FF};
        frame_ = HostSetFrameBuffer(kWidth, kHeight, format, &pitch_);
        ASSERT_NE(frame_, nullptr);
        ReadWindow();  // whatever the window's start asked for is done
        missedBefore_ = g_hostMissedWakeUps.load();
    }
    void TearDown() override {
        g_hostCopyWatched.store(false);
        g_hostCopyHook.store(nullptr);
        CopyGate::Get().Release();
        HostWindowStop();
        HostFreeFrameBuffer();
    }

    // Work the host thread found only when its sleep timed out, since SetUp.
    uint64_t Missed() const { return g_hostMissedWakeUps.load() - missedBefore_; }
    // Draws and queues the box, and holds the host thread in its copy of it
    // (false when no copy came).
    bool HoldInCopyOf(const Box& b, uint32_t colour) {
        CopyGate::Get().Arm();
        g_hostCopyHook.store(CopyGate::Hook);
        FillBox(frame_, pitch_, b, colour);
        Queue(b);
        return CopyGate::Get().WaitUntilHeld();
    }

    uint8_t* frame_ = nullptr;
    int pitch_ = 0;
    uint64_t missedBefore_ = 0;
};

// A thread draws 48 boxes apart from each other, queueing each as it is
// drawn and letting the window catch up now and then, while the host thread
// copies at its own pace: every box is on the window whole, in its colour.
// ThreadSanitizer watches the host thread's reads here (no box is drawn
// twice, so no copy meets drawing): a copy not ordered after the drawing of
// the box it copies is its report. The boxes start 8 bytes off a 16-byte
// boundary, where SDL copies rows with memcpy, which the sanitizer sees (its
// own aligned row copy it does not).
TEST_F(HostWindowThreads, WhatADrawingThreadDrewBeforeItsUpdateReachesTheWindowWhole) {
    g_hostCopyWatched.store(true);
    const auto boxOf = [](int i) { return Box{10 + (i % 8) * 124, 8 + (i / 8) * 126, 120, 120}; };
    const auto colourOf = [](int i) { return static_cast<uint32_t>(0x203040 + i * 0x030507) & 0xFFFFFF; };
    std::thread drawer([&] {
        for (int i = 0; i < 48; ++i) {
            FillBox(frame_, pitch_, boxOf(i), colourOf(i));
            Queue(boxOf(i));
            if (i % 8 == 7) HostFlush();
        }
    });
    drawer.join();
    const std::vector<uint32_t> shown = ReadWindow();
    for (int i = 0; i < 48; ++i) EXPECT_EQ(WrongPixels(shown, boxOf(i), colourOf(i)), 0) << "box " << i;
    EXPECT_EQ(WrongPixels(shown, Box{0, 0, kWidth, 8}, 0), 0) << "above the boxes, nothing was drawn";
}

// With the host thread held in its copy of a box, a drawing thread draws
// over that box again and elsewhere and queues both: neither the drawing nor
// the queueing waits for the copy to end. Once the copy ends, the window
// shows what was drawn last, whole. The drawing over the box races with the
// copy's reads, as the window's design allows (a half-drawn frame, mended by
// the next copy); ThreadSanitizer must not call it a fault (the box is
// placed as above, so that the sanitizer would see the reads).
TEST_F(HostWindowThreads, DrawingAndQueueingGoOnWhileTheHostThreadCopies) {
    const Box copied{102, 100, 200, 100}, elsewhere{602, 400, 160, 120};
    CopyGate& gate = CopyGate::Get();
    ASSERT_TRUE(HoldInCopyOf(copied, 0x112233)) << "the host thread never copied the box";

    FillBox(frame_, pitch_, copied, 0x445566);  // over the rectangle being copied
    FillBox(frame_, pitch_, elsewhere, 0x778899);
    Queue(copied);
    Queue(elsewhere);
    const bool copyStillRunning = gate.StillHeld();
    gate.Release();
    EXPECT_TRUE(copyStillRunning) << "queueing a rectangle waited for the host thread's copy";

    const std::vector<uint32_t> shown = ReadWindow();
    EXPECT_EQ(WrongPixels(shown, copied, 0x445566), 0);
    EXPECT_EQ(WrongPixels(shown, elsewhere, 0x778899), 0);
}

// A box queued while the host thread sleeps with nothing to do wakes it: no
// time-out ends the sleep first (a wake-up lost). It queues until a box was
// queued to a sleeping thread (the wake-up count moved): one drawn within
// 4 ms of the last copy waits for the pace instead.
TEST_F(HostWindowThreads, ABoxQueuedWhileTheThreadSleepsWakesIt) {
    const Box box{102, 100, 200, 100};
    bool woken = false;
    for (int attempt = 0; attempt < 100 && !woken; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(6));  // past the pace, asleep
        const uint64_t wakeUps = g_hostWakeUps.load();
        FillBox(frame_, pitch_, box, 0x112233 + attempt);
        Queue(box);
        HostWaitShown();
        woken = g_hostWakeUps.load() > wakeUps;
        EXPECT_EQ(WrongPixels(ReadWindow(), box, 0x112233 + attempt), 0);
    }
    EXPECT_TRUE(woken) << "no box was queued while the host thread slept";
    EXPECT_EQ(Missed(), 0u) << "a time-out found a box waiting";
}

// Input (a key, here pushed into SDL's queue as the window gets it) makes
// what is drawn next the answer to it: a box queued while the host thread
// copies another is copied right after that copy, without waiting for the
// 4 ms that drawing answering no input waits. The key comes while the copy
// is held, so that the answer's time has not run out however slow the run.
TEST_F(HostWindowThreads, WhileTheWindowAnswersInputWhatIsDrawnIsCopiedWithoutThePace) {
    const Box first{102, 100, 200, 100}, second{602, 400, 160, 120};
    ASSERT_TRUE(HoldInCopyOf(first, 0x445566)) << "the host thread never copied the box";
    FillBox(frame_, pitch_, second, 0x778899);
    Queue(second);
    ClearHostInputQueues();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    const uint64_t pacedBefore = g_hostPacedWaits.load();
    CopyGate::Get().Release();
    HostWaitShown();
    EXPECT_EQ(g_hostPacedWaits.load(), pacedBefore) << "the answer waited for the pace";
    HostKeyRecord record{};
    bool more = false;
    EXPECT_TRUE(TakeHostKeyRecord(&record, &more)) << "the key did not reach the window";
    const std::vector<uint32_t> shown = ReadWindow();
    EXPECT_EQ(WrongPixels(shown, first, 0x445566), 0);
    EXPECT_EQ(WrongPixels(shown, second, 0x778899), 0);
    EXPECT_EQ(Missed(), 0u);
}

// The stop ends the host thread by a wake-up, whether the thread sleeps or
// is held in a copy when the stop comes.
TEST_F(HostWindowThreads, TheStopEndsTheThreadAsleepOrCopying) {
    for (const bool copying : {false, true}) {
        SCOPED_TRACE(copying ? "held in a copy" : "asleep");
        if (copying) {
            ASSERT_EQ(HostWindowStart("SvtGUI", kWidth, kHeight), 0);
            missedBefore_ = g_hostMissedWakeUps.load();
            ASSERT_TRUE(HoldInCopyOf(Box{8, 8, 100, 100}, 0x102030));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // time to fall asleep
        }
        auto stop = std::async(std::launch::async, HostWindowStop);
        if (copying) CopyGate::Get().Release();
        ASSERT_EQ(stop.wait_for(std::chrono::seconds(30)), std::future_status::ready)
            << "the stop did not end the host thread";
        EXPECT_FALSE(HostWindowRunning());
        EXPECT_EQ(Missed(), 0u) << "a time-out found the stop";
        g_hostCopyHook.store(nullptr);
    }
}

// Four threads queue boxes in bursts with pauses between them, so that the
// host thread often falls asleep between bursts and is woken by any of
// them, now and then while another is in its copy or waits for the pace,
// and now and then one waits for the window, hurried or not: every box
// reaches the window in its last colour, and no time-out ever found work
// that should have woken the thread.
TEST_F(HostWindowThreads, NoWakeUpIsLostWhileThreadsQueueInBursts) {
    constexpr int kThreads = 4, kBursts = 150, kBoxes = 6;
    const auto boxOf = [](int thread, int i) { return Box{8 + thread * 250, 8 + i * 120, 240, 110}; };
    const auto colourOf = [](int thread, int burst, int i) {
        return static_cast<uint32_t>(0x101010 + thread * 0x200000 + burst * 0x0301 + i * 0x0A) & 0xFFFFFF;
    };
    std::vector<std::thread> drawers;
    for (int t = 0; t < kThreads; ++t) {
        drawers.emplace_back([&, t] {
            std::minstd_rand random(static_cast<unsigned>(t + 1));
            for (int burst = 0; burst < kBursts; ++burst) {
                for (int i = 0; i < 1 + static_cast<int>(random() % 3); ++i) {
                    const int at = static_cast<int>(random() % kBoxes);
                    FillBox(frame_, pitch_, boxOf(t, at), colourOf(t, burst, at));
                    Queue(boxOf(t, at));
                }
                if (burst % 16 == 15) HostWaitShown();
                if (burst % 50 == 49) HostFlush();
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
            }
            // The last colour of every box, drawn and queued once more.
            for (int at = 0; at < kBoxes; ++at) {
                FillBox(frame_, pitch_, boxOf(t, at), colourOf(t, kBursts, at));
                Queue(boxOf(t, at));
            }
        });
    }
    for (std::thread& d : drawers) d.join();
    HostWaitShown();
    const std::vector<uint32_t> shown = ReadWindow();
    for (int t = 0; t < kThreads; ++t)
        for (int at = 0; at < kBoxes; ++at)
            EXPECT_EQ(WrongPixels(shown, boxOf(t, at), colourOf(t, kBursts, at)), 0) << "thread " << t << ", box " << at;
    EXPECT_EQ(Missed(), 0u) << "a time-out found a box waiting";
}

}  // namespace
