// A wait for a state another thread brings about. Its budget is one only a
// failing test reaches: a loaded machine (a build beside the tests on the
// same cores) can keep a thread from running for seconds, so a limit of a
// second or two, or a count of short sleeps, fails a sound test there.
#pragma once

#include <chrono>
#include <thread>

inline constexpr std::chrono::milliseconds kStateWait{30000};

// Looks every millisecond until done () holds (true) or limit has passed
// (false).
template <class Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit = kStateWait) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
