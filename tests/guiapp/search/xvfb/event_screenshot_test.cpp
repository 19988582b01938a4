// The event search (its alarm-input list and its motion grid), the search
// progress, and a search over an engine holding alarm and motion events
// with the result list it opens, on a real X server (run under xvfb-run
// with SDL_VIDEODRIVER=x11): a screenshot of the host window taken by xwd
// must show the frame buffer pixel for pixel. With SVT_SHOTS_DIR set, the
// screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../event_fixture.h"
#include "app_messages.h"
#include "control.h"
#include "channel_grid.h"
#include "event_channel_select.h"
#include "event_result_dialog.h"
#include "event_search_dialog.h"
#include "event_search_progress.h"
#include "playback_state.h"
#include "screen_shots.h"
#include "window_shot.h"

namespace {

void FillEngine() {
    GetDeviceAbility()->alarmInCount = 4;
    EventEngine::ipMask = 0b101;  // IP channels 1 and 3
    EventEngine::cameraInputs = {{1, 2}, {3, 1}};
    EventEngine::inputNames = {{0, "Front door"}, {1, "Back door"}, {2, "Window"}, {3, "Garage"},
                               {256, "Gate"},     {257, "Fence"},   {3 * 256, "Yard"}};
    EventEngine::addresses = {{1, "192.168.1.64"}, {3, "192.168.1.66"}};
    const int day = 1765785600;  // 2025-12-15 08:00
    EventEngine::results = {
        MakeEvent(EVENT_TYPE_ALARM_IN, 1u << 0, day + 60, day + 120, 1),
        MakeEvent(EVENT_TYPE_ALARM_IN, 1u << 2 | 1u << 3, day + 900, day + 1000, 3),
        MakeEvent(EVENT_TYPE_ALARM_IN, 1u << 4, day + 3600, day + 3660, 5, 2),
        MakeEvent(EVENT_TYPE_ALARM_IN, 1u << 6, day + 7200, day + 7230, 7, 1),
        MakeEvent(EVENT_TYPE_ALARM_IN, 1u << 1, day + 86400, day + 86500, 2),
    };
}

class EventScreensOnX : public ModalShots<EventScreenTest> {
};

TEST_F(EventScreensOnX, TheSearchTheProgressAndTheResultListShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    FillEngine();
    Shot([&] { return OpenEventSearchDialog(Host()); }, "event_search_alarm");
    Shot([&] { return OpenEventSearchDialog(Host()); }, "event_search_motion", [&](HWND dialog) {
        SendDlgItemMessage(dialog, IDC_EVENT_TYPE, CB_SETCURINDEX, EVENT_TYPE_MOTION, 0);
        SendMessage(dialog, MSG_COMMAND, (CBN_SELCHANGE << 16) | IDC_EVENT_TYPE, 0);
    });
    EventEngine::progress = {40};
    Shot([&] { return OpenEventSearchProgress(Host()); }, "event_progress", [&](HWND progress) {
        FireTimer(progress, TIMER_REFRESH);
    });
    // The search's own button runs the progress, which opens the list.
    EventEngine::progress = {100};
    Shot([&] { return OpenEventSearchDialog(Host()); }, "event_search_after", [&](HWND dialog) {
        OnNextDialog([&](HWND progress) {
            OnNextDialog([&](HWND list) {
                Pump();
                ExpectWindowShowsFrame("event_results");
                SendMessage(list, MSG_CLOSE, 0, 0);
            });
            FireTimer(progress, TIMER_REFRESH);
        });
        ClickControl(dialog, IDC_EVENT_SEARCH);
    });
}

// The channel choice of an alarm event over analog channels 1 and 3 and IP
// channel 3: their boxes can be ticked, the others of the user's cannot.
TEST_F(EventScreensOnX, TheChannelChoiceShowsTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    FillEngine();
    EngineOverride ability(&EngineOps::GetAbility, +[](DeviceAbility* a) {
        a->analogChanCount = 4;
        return 0;
    });
    EventEngine::results[1].sources = 1u << 0 | 1u << 2 | 1u << 6;
    SetPlayFileIndex(2);
    Shot([&] { return OpenEventChannelSelect(Host()); }, "event_channels", [&](HWND dialog) {
        ClickControl(dialog, ChanBoxId(1));
        ClickControl(dialog, ChanBoxId(7));
    });
}

}  // namespace
