// The engine's position callback runs on the engine's own thread: it reads
// the total and writes the state byte of the output it names while the GUI
// thread starts, pauses and stops playback on both outputs. The desktop
// thread reads the panel and zoom flags meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gui_state.h"
#include "playback_operations.h"
#include "playback_state.h"

namespace {

TEST(PlaybackStateThreads, ThePositionCallbackRunsBesideTheGuiThread) {
    ResetStateStore();
    ResetPlaybackState();
    SetCurDispDev(DISP_DEV_VGA);
    std::atomic<bool> done{false};
    std::atomic<int> strays{0};
    std::thread engine([&] {
        int position = 0;
        while (!done.load()) {
            for (int display : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
                PlaybackPositionCallback(0, position % 120, 0, 0, 0, display);
                const int state = GetPlaybackStateEx(display);
                if (state < PLAYBACK_STOPPED || state > PLAYBACK_AT_END) ++strays;
            }
            ++position;
        }
    });
    std::thread desktop([&] {
        while (!done.load()) {
            const int panel = IsPlaybackPanelShown();
            const int zoomed = IsPlaybackZoomed();
            if ((panel != 0 && panel != 1) || (zoomed != 0 && zoomed != 1)) ++strays;
        }
    });
    for (int i = 0; i < 20000; ++i) {
        SetPlaybackTotal(static_cast<uint32_t>(i % 3 == 0 ? 0 : 100));
        SetPlaybackState(i % 2 ? PLAYBACK_PAUSED : PLAYBACK_PLAYING);
        SetPlaybackReverseEx(DISP_DEV_CVBS, i % 2);
        SetPlaybackPanelShown(i % 2);
        SetPlaybackZoomed(i % 2);
    }
    done = true;
    engine.join();
    desktop.join();
    EXPECT_EQ(strays.load(), 0);
    ResetPlaybackState();
}

}  // namespace
