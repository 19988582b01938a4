// The soak's command line and the arguments that play a run again: every
// option that changes what a run does, so that a failure in a CI log is
// replayed from the log alone.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "soak.h"

namespace {

// Takes the text only if all of it is a decimal number that fits; null, empty or trailing
// characters fail, and *out is written only on success.
bool ParseNumber(const char* text, uint64_t* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    // strtoull signals overflow through errno but never clears it, so an older error would
    // otherwise reject a good number.
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // "12x" leaves end at the x. The sign needs its own test because strtoull accepts "-1" and
    // wraps it to the largest value.
    if (errno != 0 || *end != '\0' || text[0] == '-') return false;
    *out = v;
    return true;
}

// An unset or unparsable variable falls through to the clock, whose count is cut to at most nine
// digits.
uint64_t SeedFromEnvironmentOrClock() {
    uint64_t seed = 0;
    if (ParseNumber(std::getenv("SVT_SOAK_SEED"), &seed)) return seed;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) %
           1000000000ull;
}

}  // namespace

// Options not given keep the caller's values, and a repeated one takes its last value. On false,
// options before the bad one have already been stored.
bool ParseSoakOptions(int argc, char** argv, SoakOptions* options) {
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        uint64_t n = 0;
        if (std::strcmp(arg, "--in-place") == 0) {
            options->inPlace = true;
            continue;
        }
        // Runs before the name is checked, so value is not null in anything below.
        if (!ParseNumber(value, &n)) {
            std::fprintf(stderr, "soak: %s needs a number\n", arg);
            return false;
        }
        ++i;
        if (std::strcmp(arg, "--events") == 0) {
            options->events = n;
        } else if (std::strcmp(arg, "--seed") == 0) {
            options->seed = n;
            seeded = true;
        } else if (std::strcmp(arg, "--hang-seconds") == 0 && n >= 1 && n <= 3600) {
            // 0 or 3601 fails the range test in this condition and ends in the last branch as out
            // of range.
            options->hangSeconds = static_cast<int>(n);
        } else if (std::strcmp(arg, "--language-every") == 0) {
            options->languageEvery = n;
        } else if (std::strcmp(arg, "--strand-after") == 0) {
            options->strandAfter = n;
        } else if (std::strcmp(arg, "--hang-after") == 0) {
            options->hangAfter = n;
        } else {
            std::fprintf(stderr, "soak: unknown or out-of-range option %s %s\n", arg, value);
            return false;
        }
    }
    // The flag, not the value, decides, so "--seed 0" is kept.
    if (!seeded) options->seed = SeedFromEnvironmentOrClock();
    return true;
}

// The names written here must stay those ParseSoakOptions compares with, or the printed replay is
// refused.
std::string SoakReplayArgs(const SoakOptions& options) {
    std::string args = "--seed " + std::to_string(options.seed) + " --events " + std::to_string(options.events) +
                       " --language-every " + std::to_string(options.languageEvery) + " --hang-seconds " +
                       std::to_string(options.hangSeconds);
    if (options.inPlace) args += " --in-place";
    if (options.strandAfter != 0) args += " --strand-after " + std::to_string(options.strandAfter);
    if (options.hangAfter != 0) args += " --hang-after " + std::to_string(options.hangAfter);
    return args;
}

std::string SoakReportText(const std::string& what, const SoakOptions& options, uint64_t eventsDone,
                           const std::vector<std::string>& lastEvents) {
    std::string text = "soak: " + what + ", after event " + std::to_string(eventsDone) + " of " +
                       std::to_string(options.events) + " (seed " + std::to_string(options.seed) +
                       "; replay: svtsoak " + SoakReplayArgs(options) + "). The last events:\n";
    for (const std::string& line : lastEvents) text += "  " + line + "\n";
    return text;
}
