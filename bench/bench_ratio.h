// Our time against an anchor's (memcpy, memset, SDL2, pixman, another of
// our paths), measured so that a busy, shared machine affects both alike:
// rounds of about 20 ms alternate between the two (ABBA order, so neither
// always runs first), and the ratio is the median of our round times over
// the median of theirs. Reported as counters named "time_over_<anchor>":
// below 1 ours is faster, above 1 slower; plain numbers without a unit.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace benchratio {

// What a round is timed by: the wall clock, or the CPU time of the calling
// thread alone (for work whose other threads, such as the host window's
// flush, are not part of what is measured).
enum class RoundClock { Wall, Thread };

inline double ClockSeconds(RoundClock clock) {
    if (clock == RoundClock::Wall)
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds per call over one round of about `seconds`.
inline double RoundSeconds(const std::function<void()>& call, double seconds = 0.02,
                           RoundClock clock = RoundClock::Wall) {
    int reps = 0;
    const double start = ClockSeconds(clock);
    double t = 0;
    do {
        call();
        benchmark::ClobberMemory();
        ++reps;
        t = ClockSeconds(clock) - start;
    } while (t < seconds);
    return t / reps;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

struct Times {
    double ours = 0;    // median seconds per call
    double theirs = 0;  // median seconds per call
    double Ratio() const { return theirs > 0 ? ours / theirs : 0; }
};

inline Times Interleaved(const std::function<void()>& ours, const std::function<void()>& theirs,
                         int rounds = 10, RoundClock clock = RoundClock::Wall) {
    ours();
    theirs();
    std::vector<double> a, b;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            a.push_back(RoundSeconds(ours, 0.02, clock));
            b.push_back(RoundSeconds(theirs, 0.02, clock));
        } else {
            b.push_back(RoundSeconds(theirs, 0.02, clock));
            a.push_back(RoundSeconds(ours, 0.02, clock));
        }
    }
    return {Median(a), Median(b)};
}

// Sets "time_over_<anchor>" and returns the medians.
inline Times Report(benchmark::State& state, const std::string& anchor,
                    const std::function<void()>& ours, const std::function<void()>& theirs,
                    RoundClock clock = RoundClock::Wall) {
    const Times t = Interleaved(ours, theirs, 10, clock);
    state.counters["time_over_" + anchor] = t.Ratio();
    return t;
}

}  // namespace benchratio
