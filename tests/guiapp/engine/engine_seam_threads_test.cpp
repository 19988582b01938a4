// Engine calls from several threads at once, as the GUI, desktop and timer
// threads make them: the call log keeps every call whole, and the engine's
// store is written and read without a torn record.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "gui_engine.h"

namespace {

class EngineSeamThreads : public EngineStateTest {};

TEST_F(EngineSeamThreads, CallLogKeepsEveryCallOfEveryThread) {
    constexpr int kThreads = 4;
    constexpr int kCalls = 300;
    EngineCallLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kCalls; ++i) {
                RefreshRect rect{0, 8 * i, 2 * t, 64, 32};
                EngineRefreshDisplayRect(t % 2 ? DISP_DEV_CVBS : DISP_DEV_VGA, &rect);
                EngineGetPtzPresetCount(t + 1);
            }
        });
    }
    for (auto& thread : threads) thread.join();

    auto calls = log.Take();
    ASSERT_EQ(calls.size(), size_t{2 * kThreads * kCalls});
    for (const auto& call : calls) {
        if (call.op == "EngineRefreshDisplayRect") {
            ASSERT_EQ(call.args.size(), 2u);
            EXPECT_EQ(call.args[1].size(), 2 * sizeof(RefreshRect));
        } else {
            ASSERT_EQ(call.op, "EngineGetPtzPresetCount");
            EXPECT_EQ(call.result, 128);
        }
    }
}

// The PTZ settings read a decoder (which names row 0 of the protocol list)
// while another thread refills the list.
TEST_F(EngineSeamThreads, ProtocolRowsWrittenFromTwoThreads) {
    std::thread decoders([] {
        for (int i = 0; i < 2000; ++i) {
            PtzDecoderConfig config{};
            EngineGetPtzDecoderConfig(1 + i % 16, &config);
        }
    });
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(EngineGetPtzProtocolCount(), 3);
    decoders.join();
    EXPECT_STREQ(GetPtzProtocolList()->rows[0].name, "SELVANTOR");
}

}  // namespace
