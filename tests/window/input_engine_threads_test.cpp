// The "Win" engine between threads: the event thread waits on the host's
// events while the host side writes its records, and other threads read the
// key status at the same time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "capture.h"
#include "config.h"
#include "graphics/host_window.h"
#include "temp_dir.h"
#include "window.h"

namespace {

class WinEngineThreads : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(saved_, ETCFILEPATH, sizeof saved_);
        const std::string path = dir_.Write(
            "main.cfg", "[system]\ngal_engine=windib\nial_engine=Win\nmdev=/dev/mouse\nmtype=imps2\n");
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
        OutputCapture quiet;
        ASSERT_EQ(InitLowLevelEvents(), 1);
    }
    void TearDown() override {
        if (g_inputEngine) TerminateLowLevelEvents();
        g_inputEngine = nullptr;
        std::memcpy(ETCFILEPATH, saved_, sizeof saved_);
    }
    static int Wait() {
        return g_inputEngine->waitEvent(INPUT_MOUSE | INPUT_KEYBOARD, nullptr, nullptr, nullptr,
                                        &g_eventTimeout);
    }

    TempDir dir_;
    char saved_[ETC_PATH_LEN];
};

// The host side writes a key record and signals; the event thread reads the
// key it names. Meanwhile another thread polls the key status.
TEST_F(WinEngineThreads, KeysReachTheEventThread) {
    constexpr int kKeys = 200;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            (void)GetShiftKeyStatus();
            (void)GetKeyStatus(0x1E);
            (void)GetKeyStatus(0x1000);
        }
    });
    std::atomic<int> read{0};
    // A wake can find the queue empty (a signal that arrives after the
    // record it announces was already taken on an earlier wake), so the
    // thread reads until it has every key rather than a count of wakes.
    std::thread eventThread([&] {
        while (read.load() < 2 * kKeys) {
            if (Wait() != INPUT_KEYBOARD) break;
            LowLevelEvent e{};
            if (ReadLowLevelEvent(INPUT_KEYBOARD, &e) && e.x == 0x1E) read.fetch_add(1);
        }
    });
    // Bursts of key messages, each written and signalled while the event
    // thread may be reading the one before.
    constexpr int kBurst = 10;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool lost = false;
    for (int i = 0; i < kKeys && !lost; i += kBurst / 2) {
        for (int j = 0; j < kBurst; ++j) {
            const bool down = j % 2 == 0;
            SetHostKeyRecord(0, down ? 0x1E : 0xC01E, 0, down ? 1 : 0, 0);
            HostSignalEvent(g_hostKeyEvent.load());
        }
        const int target = 2 * i + kBurst;
        while (read.load() < target && !lost) {
            lost = std::chrono::steady_clock::now() > deadline;
            std::this_thread::yield();
        }
    }
    // Closing the events ends a wait that no record will answer.
    if (lost) StopHostInputEngine();
    eventThread.join();
    done.store(true);
    reader.join();
    EXPECT_EQ(read.load(), 2 * kKeys);
}

TEST_F(WinEngineThreads, StoppingTheEngineEndsAWait) {
    std::atomic<int> result{-100};
    std::thread eventThread([&] { result.store(Wait()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(result.load(), -100) << "still waiting";
    TerminateLowLevelEvents();
    eventThread.join();
    EXPECT_EQ(result.load(), 0);
    g_inputEngine = nullptr;
}

}  // namespace
