// Engine calls from several threads at once, as the GUI, desktop and timer
// threads make them: the call log keeps every call whole, and the engine's
// store is written and read without a torn record.
#include <gtest/gtest.h>

#include <atomic>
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

// The desktop thread reads an output's layout record (and a screen on
// another thread a camera's name) while the GUI thread stores another: each
// read gives one record written, whole.
TEST_F(EngineSeamThreads, LayoutsAndNamesAreReadWholeWhileWritten) {
    PreviewConfig layouts[2];
    PictureConfig pictures[2];
    for (int k = 0; k < 2; ++k) {
        std::memset(&layouts[k], k ? 0x22 : 0x11, sizeof layouts[k]);
        layouts[k].layout = static_cast<uint8_t>(k ? PREVIEW_LAYOUT_4 : PREVIEW_LAYOUT_9);
        pictures[k] = PictureConfig{};
        std::memset(pictures[k].name, k ? 'b' : 'a', sizeof pictures[k].name);
    }
    EngineSetPreviewConfig(1, 3, &layouts[0]);
    EngineSetPictureConfig(1, 5, &pictures[0]);
    std::atomic<int> torn{0};
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            PreviewConfig layout{};
            EngineGetPreviewConfig(3, &layout);
            PictureConfig picture{};
            EngineGetPictureConfig(5, &picture);
            const bool wholeLayout = std::memcmp(&layout, &layouts[0], sizeof layout) == 0 ||
                                     std::memcmp(&layout, &layouts[1], sizeof layout) == 0;
            const bool wholeName = std::memcmp(picture.name, pictures[0].name, sizeof picture.name) == 0 ||
                                   std::memcmp(picture.name, pictures[1].name, sizeof picture.name) == 0;
            torn += !wholeLayout + !wholeName;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        EngineSetPreviewConfig(1, 3, &layouts[i % 2]);
        EngineSetPictureConfig(1, 5, &pictures[i % 2]);
    }
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

}  // namespace
