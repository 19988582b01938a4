// The watchdog's judgement of stillness (SoakStillness, soak.h): the time the
// interface stood still counts what the watchdog saw. A look that comes
// long after the one before says the watchdog itself was held (a machine
// that stopped the whole process for a while), and the interface with it:
// that gap counts no more than a late look's allowance, so a pause of the
// machine is no hang, while a real one is still told on a machine too busy
// to wake the watchdog on time.
#include <gtest/gtest.h>

#include <vector>

#include "soak.h"

namespace {

using std::chrono::milliseconds;
using Clock = SoakStillness::Clock;

struct Case {
    const char* what;
    std::vector<int> gapsMs;  // between looks; a negative gap: the sign changed at that look
    int stoodMs;              // what the last look says
};

const Case kCases[] = {
    {"still for 5 s, looked at every 100 ms", std::vector<int>(50, 100), 5000},
    {"the machine held the process for 6 s", {100, 100, 6000}, 200 + 1000},
    {"held for 6 s, then still for 5 s more", [] {
         std::vector<int> gaps{6000};
         gaps.insert(gaps.end(), 40, 100);
         return gaps;
     }(), 1000 + 4000},
    {"a watchdog woken 2 s late at every look", {2000, 2000, 2000, 2000, 2000}, 5000},
    {"alive at the last look", {100, 100, -100}, 0},
    {"alive, then still", {100, -100, 100, 100}, 200},
};

TEST(SoakStillness, CountsTheTimeTheWatchdogSawStandStill) {
    for (const Case& c : kCases) {
        Clock::time_point now{};
        uint64_t sign = 7;
        SoakStillness stillness(now, sign);
        Clock::duration stood{};
        for (int gap : c.gapsMs) {
            now += milliseconds(gap < 0 ? -gap : gap);
            if (gap < 0) ++sign;
            stood = stillness.Look(now, sign);
        }
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(stood).count(), c.stoodMs) << c.what;
    }
}

}  // namespace
