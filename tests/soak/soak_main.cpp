// The soak's entry: the options, the copy of res/ it runs over, the runs of
// the interface on the first thread, and the summary.
//
//   svtsoak [--events N] [--seed S] [--hang-seconds T] [--language-every N] [--in-place]
//
// The seed comes from --seed, else from $SVT_SOAK_SEED, else from the clock;
// it is printed first, so that any run can be played again.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>

#include "config.h"
#include "gui_app.h"
#include "soak.h"
#include "temp_dir.h"

// The sanitizers' hook for the end of a run they stopped; absent (null)
// where no sanitizer is linked.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// A sanitizer report ends the process: the last events go after it, as a
// hang's do, so that the report says what the input was.
const SoakJournal* g_journal = nullptr;

void PrintLastEvents() {
    if (!g_journal) return;
    std::fprintf(stderr, "soak: stopped after event %llu. The last events:\n",
                 static_cast<unsigned long long>(g_journal->Count()));
    for (const std::string& line : g_journal->Last()) std::fprintf(stderr, "  %s\n", line.c_str());
    std::fflush(stderr);
}

bool ParseNumber(const char* text, uint64_t* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || text[0] == '-') return false;
    *out = v;
    return true;
}

uint64_t SeedFromEnvironmentOrClock() {
    uint64_t seed = 0;
    if (ParseNumber(std::getenv("SVT_SOAK_SEED"), &seed)) return seed;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) %
           1000000000ull;
}

// The directory the interface runs from: <build>/bin itself, or bin/ beside
// a scratch copy of <build>/res that goes with the object.
class SoakTree {
public:
    bool Enter(bool inPlace) {
        if (inPlace) return Change(SVT_RUN_DIR);
        std::error_code error;
        fs::copy(SVT_RES_DIR, fs::path(scratch_.Path()) / "res", fs::copy_options::recursive, error);
        if (error) {
            std::fprintf(stderr, "soak: cannot copy %s: %s\n", SVT_RES_DIR, error.message().c_str());
            return false;
        }
        fs::create_directory(fs::path(scratch_.Path()) / "bin", error);
        return Change((fs::path(scratch_.Path()) / "bin").string());
    }

private:
    static bool Change(const std::string& dir) {
        if (chdir(dir.c_str()) == 0) return true;
        std::fprintf(stderr, "soak: cannot enter %s\n", dir.c_str());
        return false;
    }
    TempDir scratch_;
};

// Runs the interface until the driver is done; every close before that is
// a restart (in the language the driver asked for, or as it was when the
// interface closed itself). The result of the last run that failed, or 0.
int RunInterface(SoakRuns& runs, SoakWatchdog& watchdog) {
    for (;;) {
        watchdog.SetChanging(true);
        runs.starts.fetch_add(1);
        const int result = AppMain();
        runs.stopped.fetch_add(1);
        std::lock_guard lock(runs.lock);
        if (result != 0) {
            std::fprintf(stderr, "soak: the interface ended with %d\n", result);
            runs.failed.store(true);
            return result;
        }
        if (runs.finished) return 0;
        if (runs.pendingLanguage != 0 && !SoakWriteLanguage(runs.pendingLanguage)) {
            std::fprintf(stderr, "soak: cannot write language %d into ../res/conf/\n",
                         runs.pendingLanguage);
            runs.failed.store(true);
            return 1;
        }
        runs.pendingLanguage = 0;
    }
}

}  // namespace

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
            options->hangSeconds = static_cast<int>(n);
        } else if (std::strcmp(arg, "--language-every") == 0) {
            options->languageEvery = n;
        } else {
            std::fprintf(stderr, "soak: unknown or out-of-range option %s %s\n", arg, value);
            return false;
        }
    }
    if (!seeded) options->seed = SeedFromEnvironmentOrClock();
    return true;
}

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseSoakOptions(argc, argv, &options)) return 2;
    std::printf("soak: seed %llu, %llu events (replay: --seed %llu)\n",
                static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.events),
                static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    unsetenv("SVTGUI_EXIT_AFTER_FIRST_FRAME");

    SoakTree tree;
    if (!tree.Enter(options.inPlace)) return 2;
    const int languageFound = SoakFileLanguage();
    SoakEngine engine;

    SoakJournal journal;
    g_journal = &journal;
    // No screen looks up what its layout does not hold; a lookup that may
    // fail asks without a line.
    SoakLookupLines lookups(journal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(PrintLastEvents);
    SoakWatchdog watchdog(options, journal);
    SoakRuns runs;
    const auto start = std::chrono::steady_clock::now();
    std::future<SoakTally> driver = std::async(std::launch::async, [&] {
        return RunSoakDriver(options, runs, journal, watchdog);
    });
    const int result = RunInterface(runs, watchdog);
    const SoakTally tally = driver.get();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // In place, the copy keeps the language it had before the soak.
    if (options.inPlace && languageFound > 0 && SoakFileLanguage() != languageFound)
        SoakWriteLanguage(languageFound);
    std::printf("soak: %llu events in %.1f s (seed %llu): %d starts, %d language changes, "
                "%d output switches, %d screens opened by the tour, %d controls aimed at (%d lists "
                "late), %d power-ons after a shutdown, %zu distinct active windows\n",
                static_cast<unsigned long long>(tally.events), seconds,
                static_cast<unsigned long long>(options.seed), runs.starts.load(),
                tally.languageChanges, tally.outputSwitches, tally.screensOpened, tally.controlsAimed,
                tally.controlListsMissed, tally.powerOns, tally.activeWindows);
    const bool lookupsAnswered = lookups.Report();
    if (result != 0 || tally.events != options.events || !lookupsAnswered) {
        std::fprintf(stderr, "soak: FAILED (seed %llu)\n", static_cast<unsigned long long>(options.seed));
        return 1;
    }
    return 0;
}
