// The watchdog's judgement of stillness (soak.h). The watchdog looks every
// 100 ms; a look that comes much later than that says the watchdog itself
// was held (a machine that stopped the whole process a while: swapping, a
// host that paused), and the interface was held as long, through no fault
// of its own: after such a pause its threads had no chance to run before
// the watchdog's look. So the time between two looks counts for at most a
// late look's allowance. A real hang still adds up, a second a look at
// least, on a machine too busy to wake the watchdog on time.
//
// On a machine whose processors other work keeps busy, the interface's
// threads wait for one again and again: a screen that opens in a few
// milliseconds of the processor's time hands work between the interface's
// thread and the desktop a few hundred times, and each hand-over waits for
// a processor. Such a stretch is slow, not still: the time a thread of the
// interface stood ready to run without a processor, the longest such wait
// of one thread between two looks, is left out. A deadlock waits for no
// processor and counts in full; a thread spinning for ever counts at the
// share of the processor it gets.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "soak.h"

namespace {

constexpr std::chrono::milliseconds kLateLookAllowance(1000);

}  // namespace

SoakStillness::Clock::duration SoakStillness::Look(Clock::time_point now, uint64_t sign, Clock::duration held) {
    if (sign != sign_) {
        sign_ = sign;
        stood_ = held_ = Clock::duration{};
    } else {
        const Clock::duration gap = now - last_;
        const Clock::duration left = std::clamp(held, Clock::duration{}, gap);
        held_ += left;
        stood_ += std::min<Clock::duration>(gap - left, kLateLookAllowance);
    }
    last_ = now;
    return stood_;
}

SoakStillness::Clock::duration SoakProcessorWaits::Longest(const std::vector<pid_t>& skip) {
    std::map<pid_t, uint64_t> now;
    uint64_t longest = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return {};
    while (const dirent* entry = readdir(dir)) {
        const pid_t tid = std::atoi(entry->d_name);
        if (tid <= 0 || std::find(skip.begin(), skip.end(), tid) != skip.end()) continue;
        // "time on a processor, time waiting for one, slices", nanoseconds.
        std::ifstream in(std::string("/proc/self/task/") + entry->d_name + "/schedstat");
        uint64_t ran = 0, waited = 0;
        if (!(in >> ran >> waited)) continue;
        now[tid] = waited;
        const auto before = waited_.find(tid);
        if (before != waited_.end() && waited > before->second) longest = std::max(longest, waited - before->second);
    }
    closedir(dir);
    waited_ = std::move(now);
    return std::chrono::duration_cast<SoakStillness::Clock::duration>(std::chrono::nanoseconds(longest));
}

std::string SoakStoodStillText(const std::string& what, int seconds, SoakStillness::Clock::duration held) {
    std::string text = what + " for " + std::to_string(seconds) + " s";
    const double heldSeconds = std::chrono::duration<double>(held).count();
    if (heldSeconds < 0.05) return text;
    char more[128];
    std::snprintf(more, sizeof more, " (not counting %.1f s in which a thread of the interface waited for a processor)",
                  heldSeconds);
    return text + more;
}
