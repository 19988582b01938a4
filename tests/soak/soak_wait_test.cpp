// The soak driver's wait for a run of the interface (soak_wait.cpp), over a
// scripted interface on a clock of its own: each case says what the run
// counters, the live view and the GUI thread's answers are from which moment
// on, and what the wait must end with, and when.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "soak.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// What the interface shows from `from` on (milliseconds of the fake clock).
struct WaitStep {
    int from;
    int started, stopped;
    bool made;     // live view made, host window running
    bool answers;  // the GUI thread answers a request through the live view
    bool failed = false;
};

struct WaitCase {
    const char* name;
    int stoppedBefore;  // the ends the driver has seen
    std::vector<WaitStep> steps;
    SoakRunState want;
    int wantStopped;
    int doneBy;  // the wait has ended by then (fake milliseconds)
};

class ScriptedRun {
public:
    explicit ScriptedRun(const std::vector<WaitStep>& steps) : steps_(steps) {}

    SoakRunSigns Signs() {
        return {
            [this] { return Now().started; },
            [this] { return Now().stopped; },
            [this] { return Now().failed; },
            [this] { return Now().made; },
            [this](milliseconds most) {
                // A request nobody answers costs its whole time.
                if (Now().answers) {
                    elapsed_ += milliseconds(1);
                    return true;
                }
                elapsed_ += most;
                return false;
            },
            [this] { return Clock::time_point(elapsed_); },
            [this] { elapsed_ += milliseconds(5); },
        };
    }

    int Elapsed() const { return static_cast<int>(elapsed_.count()); }

private:
    const WaitStep& Now() const {
        const WaitStep* now = &steps_.front();
        for (const WaitStep& s : steps_)
            if (s.from <= elapsed_.count()) now = &s;
        return *now;
    }

    std::vector<WaitStep> steps_;
    milliseconds elapsed_{0};
};

const char* StateName(SoakRunState s) {
    switch (s) {
    case SoakRunState::Up: return "Up";
    case SoakRunState::NoRun: return "NoRun";
    case SoakRunState::TooLate: return "TooLate";
    }
    return "?";
}

TEST(SoakWaitTest, TheWaitEndsOnTheRunsOwnSignsOrOnItsBound) {
    const std::vector<WaitCase> cases = {
        // Seeds 90210 and 555123 in the coverage tree: the start drew the
        // language page before the first look and waits for input; no frame
        // comes any more, the GUI thread answers.
        {"up and idle before the first look", 1, {{0, 2, 1, true, true}}, SoakRunState::Up, 1, 10},
        {"up after a start that takes a while", 1,
         {{0, 1, 1, false, false}, {300, 2, 1, false, false}, {900, 2, 1, true, false}, {1200, 2, 1, true, true}},
         SoakRunState::Up, 1, 1400},
        // The last run's live view is still registered while the next one
        // has not begun: not up until the next one answers.
        {"the last run's live view before the next start", 1,
         {{0, 1, 1, true, true}, {400, 2, 1, true, true}}, SoakRunState::Up, 1, 500},
        // It closed itself during its start: the one after it counts.
        {"a run that ends during its start", 0,
         {{0, 1, 0, true, false}, {500, 1, 1, false, false}, {700, 2, 1, true, true}}, SoakRunState::Up, 1, 800},
        {"a run that failed", 1, {{0, 1, 1, false, false}, {200, 2, 2, false, false, true}}, SoakRunState::NoRun, 1,
         300},
        // A GUI thread in a loop that runs no posted message, and a start
        // that never makes its live view: the bound ends the wait.
        {"a loop that never answers", 1, {{0, 2, 1, true, false}}, SoakRunState::TooLate, 1, 3000 + 200},
        {"no live view ever", 1, {{0, 2, 1, false, false}}, SoakRunState::TooLate, 1, 3000 + 200},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run(c.steps);
        int stopped = c.stoppedBefore;
        const SoakRunState got = WaitForRun(run.Signs(), &stopped, milliseconds(3000));
        EXPECT_STREQ(StateName(got), StateName(c.want));
        EXPECT_EQ(stopped, c.wantStopped);
        EXPECT_LE(run.Elapsed(), c.doneBy);
        if (c.want == SoakRunState::TooLate) EXPECT_GE(run.Elapsed(), 3000) << "gave up before its time";
    }
}

}  // namespace
