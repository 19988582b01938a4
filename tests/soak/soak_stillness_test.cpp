// The watchdog's judgement of stillness (SoakStillness, soak.h): the time the
// interface stood still counts what the watchdog saw. A look that comes
// long after the one before says the watchdog itself was held (a machine
// that stopped the whole process for a while), and the interface with it:
// that gap counts no more than a late look's allowance, so a pause of the
// machine is no hang, while a real one is still told on a machine too busy
// to wake the watchdog on time. The time a thread of the interface stood
// ready to run without a processor is left out as well: a machine whose
// processors other work keeps busy makes the interface slow, not still,
// while a deadlock, which waits for no processor, counts in full.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <thread>
#include <vector>

#include "soak.h"

namespace {

using std::chrono::milliseconds;
using Clock = SoakStillness::Clock;

struct Look {
    int gapMs;       // since the look before
    int heldMs = 0;  // the longest wait for a processor meanwhile
    bool alive = false;  // the sign changed at this look
};

struct Case {
    const char* what;
    std::vector<Look> looks;
    int stoodMs;  // what the last look says
    int heldMs;   // and what it left out
};

std::vector<Look> Repeat(int times, Look look) { return std::vector<Look>(static_cast<size_t>(times), look); }

std::vector<Look> Then(std::vector<Look> a, const std::vector<Look>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Case kCases[] = {
    {"still for 5 s, looked at every 100 ms", Repeat(50, {100}), 5000, 0},
    {"the machine held the process for 6 s", {{100}, {100}, {6000}}, 200 + 1000, 0},
    {"held for 6 s, then still for 5 s more", Then({{6000}}, Repeat(40, {100})), 1000 + 4000, 0},
    {"a watchdog woken 2 s late at every look", Repeat(5, {2000}), 5000, 0},
    {"alive at the last look", {{100}, {100}, {100, 0, true}}, 0, 0},
    {"alive, then still", {{100}, {100, 0, true}, {100}, {100}}, 200, 0},
    // A busy machine: the interface's thread got the processor a fifth of
    // the time it was ready to run.
    {"slow on busy processors, 20 s at a fifth", Repeat(200, {100, 80}), 4000, 16000},
    {"a deadlock on busy processors: nothing waits for one", Repeat(50, {100, 0}), 5000, 0},
    {"a wait read longer than the gap counts the gap only", {{100, 250}, {100}}, 100, 100},
    {"the waits left out start again when it moves", Then(Repeat(10, {100, 90}), {{100, 0, true}, {100, 30}}), 70,
     30},
    {"held by the machine while waiting for a processor", {{3000, 2500}, {100}}, 500 + 100, 2500},
};

TEST(SoakStillness, CountsTheTimeTheInterfaceCouldHaveRunAndStoodStill) {
    for (const Case& c : kCases) {
        Clock::time_point now{};
        uint64_t sign = 7;
        SoakStillness stillness(now, sign);
        Clock::duration stood{};
        for (const Look& look : c.looks) {
            now += milliseconds(look.gapMs);
            if (look.alive) ++sign;
            stood = stillness.Look(now, sign, milliseconds(look.heldMs));
        }
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(stood).count(), c.stoodMs) << c.what;
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(stillness.Held()).count(), c.heldMs) << c.what;
    }
}

// The kernel's account is read: two threads that want one processor at
// once, with nothing else to do, wait for it in turn, and the longest of
// their waits comes back; a thread left out is not read.
TEST(SoakProcessorWaits, GivesTheLongestWaitOfAThreadForAProcessor) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &allowed)) ++cpu;
    std::atomic<bool> stop{false};
    std::atomic<int> ready{0};
    std::vector<pid_t> tids(2);
    auto spin = [&](size_t i) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        tids[i] = gettid();
        ready.fetch_add(1);
        while (!stop.load()) {
        }
    };
    SoakProcessorWaits waits;
    std::thread a(spin, 0), b(spin, 1);
    while (ready.load() < 2) std::this_thread::yield();
    waits.Longest({});
    std::this_thread::sleep_for(milliseconds(100));
    const Clock::duration longest = waits.Longest({});
    std::this_thread::sleep_for(milliseconds(100));
    const Clock::duration leftOut = waits.Longest({tids[0], tids[1]});
    stop.store(true);
    a.join();
    b.join();
    // Of 100 ms with two threads on one processor, one waited a good part;
    // the rest of the process (this thread, asleep) a wake's moment.
    EXPECT_GE(longest, milliseconds(20));
    EXPECT_LT(leftOut, longest / 2);
}

}  // namespace
