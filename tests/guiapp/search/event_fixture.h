// What the event screens' tests share: an engine holding alarm inputs, IP
// cameras and a set of events found (given through the engine override
// seam), and the condition it was handed.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "event_condition.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "screen_harness.h"

// Plays the engine for the event screens: static functions with the signatures of the engine's
// operations answer from static data that a test fills in. EventScreenTest::SetUp resets that data
// and puts the functions into g_engineOps, and TearDown takes them out again. What the screens
// hand over comes back through conditions and polls. As the data is shared by the tests of a
// program, a test must fill it after SetUp has run.
struct EventEngine {
    static inline uint32_t ipMask = 0;
    static inline std::map<int, int> cameraInputs;  // IP channel -> input count the engine reports
    static inline std::map<int, std::string> addresses;
    static inline std::map<int, std::string> inputNames;  // engine index -> name
    static inline std::vector<EventSearchResult> results;
    static inline std::vector<int> failingResults;  // 1-based indexes answered -1
    static inline std::vector<int> progress;  // answered in turn; the last repeats
    static inline size_t polls = 0;
    static inline std::vector<EventSearchCondition> conditions;
    // Makes the stubs that honour it answer 0 without touching their outputs, which shows whether
    // a caller prepared its variables. Count, Progress and Users ignore it.
    static inline bool writeNothing = false;
    static inline UserConfig users{};

    static int Mask(uint32_t* mask) {
        if (mask && !writeNothing) *mask = ipMask;
        return 0;
    }
    static int AlarmCount(int camera, int* inputs, int* outputs) {
        if (writeNothing) return 0;
        auto it = cameraInputs.find(camera);
        if (inputs) *inputs = it == cameraInputs.end() ? 0 : it->second;
        if (outputs) *outputs = 0;
        return 0;
    }
    static int Camera(int camera, IpChannelConfig* config, int*) {
        if (writeNothing || !config) return 0;
        auto it = addresses.find(camera);
        // Copies the characters without a terminating zero and cuts them at the field's size, so
        // the caller's record must be zeroed first and a name that fills the field has no end
        // mark. AlarmIn does the same.
        if (it != addresses.end()) std::memcpy(config->address, it->second.data(),
                                               std::min(sizeof config->address, it->second.size()));
        return 0;
    }
    static int AlarmIn(int index, AlarmInConfig* config) {
        if (writeNothing || !config) return 0;
        auto it = inputNames.find(index);
        if (it != inputNames.end()) std::memcpy(config->name, it->second.data(),
                                                std::min(sizeof config->name, it->second.size()));
        return 0;
    }
    static int Count(int, int) { return static_cast<int>(results.size()); }
    static int Result(int, int index, EventSearchResult* r) {
        // Failing indexes are looked at first, so they answer -1 even with writeNothing set. An
        // index outside 1..size answers 0 and leaves the record as it was.
        for (int f : failingResults)
            if (f == index) return -1;
        if (writeNothing || !r) return 0;
        if (index >= 1 && index <= static_cast<int>(results.size())) *r = results[index - 1];
        return 0;
    }
    static int Progress(int) {
        if (progress.empty()) return 100;
        // With {10, 60, 100} the polls get 10, 60, 100 and then 100 again. An empty list means
        // finished at once, and such polls are not counted.
        const int p = progress[std::min(polls, progress.size() - 1)];
        ++polls;
        return p;
    }
    static int TakeCondition(int, const EventSearchCondition* c) {
        if (c) conditions.push_back(*c);
        return 0;
    }
    static int Users(UserConfig* u) {
        if (u) *u = users;
        return 0;
    }
    static void Reset() {
        ipMask = 0;
        cameraInputs.clear();
        addresses.clear();
        inputNames.clear();
        results.clear();
        failingResults.clear();
        progress.clear();
        polls = 0;
        conditions.clear();
        writeNothing = false;
        users = UserConfig{};
        std::strcpy(users.rows[0].name, "admin");
        users.rows[0].chanMask[3] = ~0ull;
    }
};

class EventScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        EventEngine::Reset();
        GetDeviceAbility()->analogChanCount = 4;
        GetDeviceAbility()->alarmInCount = 2;
        g_engineOps.GetIpChannelMask = EventEngine::Mask;
        g_engineOps.GetIpChannelAlarmCount = EventEngine::AlarmCount;
        g_engineOps.GetIpChannelConfig = EventEngine::Camera;
        g_engineOps.GetAlarmInConfig = EventEngine::AlarmIn;
        g_engineOps.GetSearchResultCount = EventEngine::Count;
        g_engineOps.GetSearchResult = EventEngine::Result;
        g_engineOps.GetEventSearchProgress = EventEngine::Progress;
        g_engineOps.SetEventSearchCondition = EventEngine::TakeCondition;
        g_engineOps.GetUserConfig = EventEngine::Users;
    }
    // The screens go down first, while their engine calls still reach the stubs. Then the
    // operations are reset, and the data last.
    void TearDown() override {
        ScreenTest::TearDown();
        ResetEngineOps();
        EventEngine::Reset();
    }
};

inline EventSearchResult MakeEvent(int type, uint64_t sources, int start, int end, int source, int ipInput = 0) {
    EventSearchResult e;
    // Zeroes the whole record first, so fields not set below, and padding, hold no stray values.
    std::memset(&e, 0, sizeof e);
    e.type = static_cast<uint16_t>(type);
    e.sources = sources;
    e.start = start;
    e.end = end;
    e.source = source;
    e.ipInput = ipInput;
    return e;
}
