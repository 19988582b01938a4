// The soak's entry: the options, the copy of res/ it runs over, the runs of
// the interface on the first thread, and the summary.
//
//   svtsoak [--events N] [--seed S] [--hang-seconds T] [--language-every N] [--in-place]
//           [--strand-after E] [--hang-after E]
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

// A sanitizer report ends the process: the seed, the replay and the last
// events go after it, as a hang's do, so that the report says what the input
// was. The report may come after main has returned (the leak check runs at
// the exit), so what it reads lives as long as the process: the journal is
// never destroyed.
SoakOptions g_options;
const SoakJournal* g_journal = nullptr;

// Storage whose object is never destroyed.
template <class T>
union Lasting {
    T value;
    Lasting() : value() {}
    ~Lasting() {}
};
Lasting<SoakJournal> g_journalStore;

void ReportAfterSanitizer() {
    if (g_journal) SoakReport("stopped by the sanitizer's report above", g_options, *g_journal);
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

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseSoakOptions(argc, argv, &options)) return 2;
    std::printf("soak: seed %llu, %llu events (replay: svtsoak %s)\n", static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.events), SoakReplayArgs(options).c_str());
    std::fflush(stdout);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    unsetenv("SVTGUI_EXIT_AFTER_FIRST_FRAME");

    SoakTree tree;
    if (!tree.Enter(options.inPlace)) return 2;
    const int languageFound = SoakFileLanguage();
    SoakEngine engine;

    SoakJournal& journal = g_journalStore.value;  // see g_journal
    g_options = options;
    g_journal = &journal;
    // No screen looks up what its layout does not hold; a lookup that may
    // fail asks without a line.
    SoakLookupLines lookups(journal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(ReportAfterSanitizer);
    SoakWatchdog watchdog(options, journal);
    SoakRuns runs;
    const auto start = std::chrono::steady_clock::now();
    SoakNameThread("the first thread: the interface's (AppMain)");
    std::future<SoakTally> driver = std::async(std::launch::async, [&] {
        SoakNameThread("the soak's driver");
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
                "late), %zu distinct active windows, %d bursts (%d right clicks on the live view "
                "checked)\n",
                static_cast<unsigned long long>(tally.events), seconds,
                static_cast<unsigned long long>(options.seed), runs.starts.load(),
                tally.languageChanges, tally.outputSwitches, tally.screensOpened, tally.controlsAimed,
                tally.controlListsMissed, tally.activeWindows, tally.bursts, tally.rightClicksChecked);
    const bool lookupsAnswered = lookups.Report();
    if (result != 0 || tally.events != options.events || !lookupsAnswered) {
        SoakReport("FAILED", options, journal);
        return 1;
    }
    return 0;
}
