// The random-input soak: the real interface (AppMain) started headless on
// SDL's dummy driver and fed random but valid host input through the host
// window's own event path, with a watchdog that fails the run when the
// interface stands still. The soak knows no screen by name: it clicks where
// the frame shows something and presses the recorder's keys, so whatever the
// program shows is driven.
//
// Threads: the process's first thread runs AppMain (the GUI thread), again
// after every restart; the driver thread feeds the input; the watchdog
// thread watches the frames shown and the messages handled.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

struct SoakOptions {
    uint64_t events = 3000;
    uint64_t seed = 0;
    int hangSeconds = 5;
    // Every this many events the interface is closed, the main file is given
    // another language and the interface starts again in it; 0 never.
    uint64_t languageEvery = 1000;
    // Over the build tree's copy of res/ from <build>/bin, as ./run.sh runs
    // the program, instead of a scratch copy of it.
    bool inPlace = false;
};

// Parses the command line; false (after a line) on a bad one.
bool ParseSoakOptions(int argc, char** argv, SoakOptions* options);

// What the first thread and the driver tell each other about the runs of
// the interface.
struct SoakRuns {
    std::mutex lock;
    int pendingLanguage = 0;       // written into the main file before the next start
    bool finished = false;         // the driver is done: no start after this close
    std::atomic<int> starts{0};    // AppMain calls so far
    // The live view's paints when the last run began (written before starts
    // counts it): the run is up once there are more.
    std::atomic<int> paintsAtStart{0};
    std::atomic<int> stopped{0};   // AppMain returns so far
    std::atomic<bool> failed{false};  // a run failed: there is no next one
};

// The last events, for the report of a failure.
class SoakJournal {
public:
    void Add(uint64_t index, std::string text);
    std::vector<std::string> Last() const;
    uint64_t Count() const { return count_.load(); }

private:
    static constexpr size_t kKept = 24;
    mutable std::mutex lock_;
    std::vector<std::string> ring_;
    std::atomic<uint64_t> count_{0};
};

// Fails the process (abort) with the seed, the event count and the last
// events when neither a frame was shown nor a message handled for the
// given time; a start or a stop of the interface may take longer.
class SoakWatchdog {
public:
    SoakWatchdog(const SoakOptions& options, const SoakJournal& journal);
    ~SoakWatchdog();
    SoakWatchdog(const SoakWatchdog&) = delete;
    SoakWatchdog& operator=(const SoakWatchdog&) = delete;

    // While true (a start or a stop under way) the longer limit holds.
    void SetChanging(bool changing) { changing_.store(changing); }

private:
    void Run();
    [[noreturn]] void Fail(int seconds) const;

    const SoakOptions& options_;
    const SoakJournal& journal_;
    std::atomic<bool> changing_{true};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The driver: feeds options.events random events, with the language
// changes, then closes the interface for good. Runs on a thread of its own.
struct SoakTally {
    uint64_t events = 0;
    int languageChanges = 0;
    int outputSwitches = 0;
    int screensOpened = 0;  // by the screen tour
    size_t activeWindows = 0;  // distinct active main windows seen
};
SoakTally RunSoakDriver(const SoakOptions& options, SoakRuns& runs, SoakJournal& journal,
                        SoakWatchdog& watchdog);

// The screen tour (soak_tour.cpp): the screens a user opens through the
// menus, by index. SoakOpenTourScreen asks the GUI thread to open one over
// the live view, as its menu's button does; false (nothing asked) while a
// screen is open over the live view.
size_t SoakTourScreens();
const char* SoakTourScreenName(size_t index);
bool SoakOpenTourScreen(size_t index);

// The engine's answers with data (soak_engine.cpp): disks, record files, a
// log, event results and a USB stick, through the engine override seam for
// the life of the object.
class SoakEngine {
public:
    SoakEngine();
    ~SoakEngine();
    SoakEngine(const SoakEngine&) = delete;
    SoakEngine& operator=(const SoakEngine&) = delete;
};

// The caption indexes whose captions the copy of res/ holds: 0 and 1 in the
// configuration files, the others in "../res/string/gui_value<i>.cfg".
std::vector<int> SoakLanguageCodes();
// The [menuinfo] language of the main configuration file; 0 when unreadable.
int SoakFileLanguage();
// Writes the code into the main configuration file as the language page
// does; false when the write failed.
bool SoakWriteLanguage(int code);
