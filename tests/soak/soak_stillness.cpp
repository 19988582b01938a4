// The watchdog's judgement of stillness (soak.h). The watchdog looks every
// 100 ms; a look that comes much later than that says the watchdog itself
// was held (a machine that stopped the whole process a while: swapping, a
// host that paused), and the interface was held as long, through no fault
// of its own: after such a pause its threads had no chance to run before
// the watchdog's look. So the time between two looks counts for at most a
// late look's allowance. A real hang still adds up, a second a look at
// least, on a machine too busy to wake the watchdog on time.
#include "soak.h"

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds kLateLookAllowance(1000);

}  // namespace

SoakStillness::Clock::duration SoakStillness::Look(Clock::time_point now, uint64_t sign) {
    if (sign != sign_) {
        sign_ = sign;
        stood_ = Clock::duration{};
    } else {
        stood_ += std::min<Clock::duration>(now - last_, kLateLookAllowance);
    }
    last_ = now;
    return stood_;
}
