// What the playback tests share: the screen harness with a 16-analog device,
// the engine's playback answers and the call log read by operation.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "gui_state.h"
#include "live_view_fixture.h"
#include "playback_state.h"
#include "screen_harness.h"

// Local midnight of a day (a day out of its month's range is carried over).
inline int LocalMidnight(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return static_cast<int>(std::mktime(&tm));
}

class PlaybackTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GetDeviceAbility()->analogChanCount = 16;
    }
    // Selects channels 1..n in order (channel numbers as given).
    static void Select(std::initializer_list<int> channels) {
        ClearSelectedPlaybackChannels();
        int i = 0;
        for (int c : channels) GetSelectedPlaybackChannels()[i++] = c;
        SetSelectedPlaybackChannelCount(i);
    }
    // The texts of the modal boxes answered so far.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const HarnessBox& box : Boxes()) texts.push_back(box.text);
        return texts;
    }
    static std::vector<std::string> Ops(const std::vector<EngineCallRecord>& calls) {
        std::vector<std::string> ops;
        for (const EngineCallRecord& c : calls) ops.push_back(c.op);
        return ops;
    }
    static int Count(const std::vector<EngineCallRecord>& calls, const std::string& op) {
        int n = 0;
        for (const EngineCallRecord& c : calls) n += c.op == op;
        return n;
    }
    static int Midnight(int year, int month, int day) { return LocalMidnight(year, month, day); }
};
