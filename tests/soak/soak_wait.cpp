// The driver's wait for a run of the interface to come up (soak.h). A run
// is up once it has begun after the ends already seen, has made its live
// view with its host window running, and its GUI thread answers a request
// posted to the live view. A frame is no sign: a start that has drawn its
// first screen (the language page) before the driver's first look shows no
// further one while it waits for input, and a wait for one never ended.
#include "soak.h"

#include "program_run.h"
#include "window/message_queue.h"

SoakRunState WaitForRun(const SoakRunSigns& signs, int* stopped, std::chrono::milliseconds most) {
    // The answer is awaited a little at a time, so that a run that ends or
    // fails meanwhile is seen.
    constexpr std::chrono::milliseconds kAnswerSlice(100);
    const auto end = signs.now() + most;
    for (;;) {
        if (signs.failed()) return SoakRunState::NoRun;
        const int ended = signs.stopped();
        if (ended > *stopped) *stopped = ended;
        if (signs.started() > *stopped && signs.made() && signs.answers(kAnswerSlice) &&
            signs.stopped() == *stopped)
            return SoakRunState::Up;
        if (signs.now() >= end) return SoakRunState::TooLate;
        signs.pause();
    }
}

bool SoakInputTaken(int marker) {
    return InputMarkerRouted(marker) && DesktopHeldInput() == 0 && !DesktopInputOwed();
}
