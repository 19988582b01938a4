// The random-input soak: the real interface (AppMain) started headless on
// SDL's dummy driver and fed random but valid host input through the host
// window's own event path, with a watchdog that fails the run when the
// interface stands still. The soak knows few screens by name: it clicks where
// the frame shows something, aims at the controls of the window on top and
// presses the recorder's keys, so whatever the program shows is driven; its
// tour opens the menus' screens.
//
// Threads: the process's first thread runs AppMain (the GUI thread), again
// after every restart; the driver thread feeds the input; the watchdog
// thread watches the frames shown and the messages handled.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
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
    // The soak's check of itself: after this many events every screen is
    // closed and the live view disabled under none, as a close in the wrong
    // order once left it, and the run must fail for it; 0 never.
    uint64_t strandAfter = 0;
    // The check of the hang's report: after this many events the
    // interface's thread waits for the desktop while the desktop waits for
    // it, and the run must fail with the report of both; 0 never.
    uint64_t hangAfter = 0;
};

// Parses the command line; false (after a line) on a bad one.
bool ParseSoakOptions(int argc, char** argv, SoakOptions* options);
// The arguments that play the run of these options again, every option that
// changes what the run does: "--seed S --events N --language-every L
// --hang-seconds T", " --in-place" when set, " --strand-after E" and
// " --hang-after E" when not 0.
std::string SoakReplayArgs(const SoakOptions& options);
// The report of a run that failed or was stopped: "soak: <what>, after event
// N of M (seed S; replay: svtsoak <SoakReplayArgs>). The last events:", then
// each event on a line of its own.
std::string SoakReportText(const std::string& what, const SoakOptions& options, uint64_t eventsDone,
                           const std::vector<std::string>& lastEvents);

// What the first thread and the driver tell each other about the runs of
// the interface.
struct SoakRuns {
    std::mutex lock;
    int pendingLanguage = 0;       // written into the main file before the next start
    bool finished = false;         // the driver is done: no start after this close
    std::atomic<int> starts{0};    // AppMain calls so far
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

// The layout lookups that failed while the object lived
// (soak_lookup_lines.cpp): the process's standard error goes through a
// stream of the object's, which writes every byte on at once and keeps the
// layout database's failure lines, each with the event after which it first
// came. One object at a time, on the first thread.
class SoakLookupLines {
public:
    explicit SoakLookupLines(const SoakJournal& journal);
    ~SoakLookupLines();
    SoakLookupLines(const SoakLookupLines&) = delete;
    SoakLookupLines& operator=(const SoakLookupLines&) = delete;

    struct Seen {
        uint64_t count = 0;
        uint64_t firstEvent = 0;
    };
    std::map<std::string, Seen> Lines() const;
    // True when there were none; else false after printing them.
    bool Report() const;

private:
    static ssize_t Write(void* cookie, const char* data, size_t size);
    void Scan(std::string_view text);

    const SoakJournal& journal_;
    FILE* stream_ = nullptr;
    FILE* saved_ = nullptr;
    mutable std::mutex lock_;
    std::string pending_;  // the start of a line not yet ended
    std::map<std::string, Seen> seen_;
};

// A start (fonts, layout, bitmaps) or a stop (every thread joined) of the
// interface may take this long, most of all under the sanitizers on a busy
// machine; longer than this, it hangs.
constexpr int kSoakChangeSeconds = 60;

// Writes SoakReportText of the journal to the standard error.
void SoakReport(const std::string& what, const SoakOptions& options, const SoakJournal& journal);
// Ends the process (abort) after SoakReport.
[[noreturn]] void SoakAbort(const std::string& what, const SoakOptions& options, const SoakJournal& journal);
// The same for a run that stands still or waits: after SoakReport, where it
// stands (SoakThreadsReport). Should the report itself get stuck, the
// process ends a minute later all the same.
[[noreturn]] void SoakAbortStuck(const std::string& what, const SoakOptions& options, const SoakJournal& journal);

// The threads of a run that stands still: the window system's own account
// of its GUI threads (DescribeGuiThreads: the send each waits on, the queues
// that owe the desktop an input and the main windows they serve, the input
// the desktop holds), then every thread's stack, the soak's threads and the
// desktop named by their roles.
std::string SoakThreadsReport();
// Names the calling thread's role in that report.
void SoakNameThread(const std::string& role);
// The soak's own threads (the driver, the watchdog): those whose role
// begins so. The rest are the interface's, whose waits for a processor the
// judgement of stillness leaves out.
inline constexpr std::string_view kSoakOwnRole = "the soak's ";
std::vector<pid_t> SoakOwnThreads();

// Every thread's stack (soak_stacks.cpp), each under "  thread <kernel id>
// "<its name>" (<role>):", a frame a line ("    #0 0x... in <function>
// <file>:<line>"); the roles as given. Each thread is asked by a signal and
// walks its own stack in the handler; one that does not answer within a
// moment is named so. The frames get files and lines from the sanitizer's
// symbolizer (SoakStacksNameLines), else the names of exported functions.
std::string SoakThreadStacks(const std::map<pid_t, std::string>& roles);
bool SoakStacksNameLines();

// How long the interface has stood still, judged at the watchdog's looks
// (soak_stillness.cpp): the time its sign of life (frames shown and
// messages handled) has not changed, less the time the machine held it.
class SoakStillness {
public:
    using Clock = std::chrono::steady_clock;
    SoakStillness(Clock::time_point start, uint64_t sign) : last_(start), sign_(sign) {}
    // The time stood still at a look at now, with the sign read then and
    // the longest time one of the interface's threads stood ready to run
    // without a processor since the look before (SoakProcessorWaits).
    Clock::duration Look(Clock::time_point now, uint64_t sign, Clock::duration held = {});
    // What was left out of that for the processors' waits, since the sign
    // last changed.
    Clock::duration Held() const { return held_; }

private:
    Clock::time_point last_;
    uint64_t sign_;
    Clock::duration stood_{};
    Clock::duration held_{};
};

// The kernel's account of the time each thread of the process stood ready
// to run and waited for a processor (/proc/self/task/*/schedstat). Each
// call gives the longest such wait of one thread since the call before,
// the threads `skip` names left out (a thread seen for the first time
// counts from then on); 0 where the kernel keeps no such account.
class SoakProcessorWaits {
public:
    SoakStillness::Clock::duration Longest(const std::vector<pid_t>& skip);

private:
    std::map<pid_t, uint64_t> waited_;  // ns, by thread
};

// "HANG: no frame shown and no message handled for 5 s", and the time the
// judgement left out when there was some: "(not counting 12.3 s in which
// a thread of the interface waited for a processor)".
std::string SoakStoodStillText(const std::string& what, int seconds, SoakStillness::Clock::duration held);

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
    [[noreturn]] void Fail(int seconds, SoakStillness::Clock::duration held) const;

    const SoakOptions& options_;
    const SoakJournal& journal_;
    std::atomic<bool> changing_{true};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::thread deaf_;  // --hang-after: a thread that blocks every signal
};
// Where that thread waits, named in the report's stacks.
void SoakDeafThreadWaits(const std::atomic<bool>& stop);

// The driver: feeds options.events random events, with the language
// changes, then closes the interface for good. Runs on a thread of its own.
struct SoakTally {
    uint64_t events = 0;
    int languageChanges = 0;
    int outputSwitches = 0;
    int screensOpened = 0;  // by the screen tour
    int controlsAimed = 0;  // events aimed at a control of the window on top
    int controlListsMissed = 0;  // asked for, not answered in time
    size_t activeWindows = 0;  // distinct active main windows seen
    int bursts = 0;            // input made faster than the screens take it
    int rightClicksChecked = 0;  // bursts' right clicks the live view's popup answered
};
SoakTally RunSoakDriver(const SoakOptions& options, SoakRuns& runs, SoakJournal& journal,
                        SoakWatchdog& watchdog);

// What the driver looks at while a run of the interface comes up, read
// afresh at every look (soak_wait.cpp).
struct SoakRunSigns {
    std::function<int()> started;  // AppMain calls begun so far
    std::function<int()> stopped;  // AppMain calls returned so far
    std::function<bool()> failed;  // a run failed: no next one comes
    // The running interface has made its live view and its host window
    // runs.
    std::function<bool()> made;
    // The GUI thread answered a request posted to the live view within the
    // time: its loop runs, whatever screen it is in.
    std::function<bool(std::chrono::milliseconds)> answers;
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void()> pause;  // between two looks
};

enum class SoakRunState {
    Up,       // the run is up and takes input
    NoRun,    // a run failed: none will come
    TooLate,  // not up within the time
};

// Waits until the run of the interface after the `*stopped` that have ended
// is up, or one that started meanwhile ended too (then the next one; *stopped
// counts the ends seen); gives up after `most`. It ends on the running
// interface's own answer and never on a frame, which an interface that has
// drawn everything it shows before the first look never sends.
SoakRunState WaitForRun(const SoakRunSigns& signs, int* stopped, std::chrono::milliseconds most);

// Whether the input the driver pushed before the marker (PushInputMarker,
// program_run.h) has all been taken (soak_wait.cpp): the desktop has routed
// the marker, each input before it in its turn, and holds none for its turn
// and no GUI thread owes it one. The queues alone cannot tell: an input the
// host window or the event thread has taken from one queue and not yet put
// into the next, or one in the desktop's queue while a loaded machine holds
// the desktop thread, is in none of them.
bool SoakInputTaken(int marker);

// The screen tour (soak_tour.cpp): the screens a user opens through the
// menus and the live view's popup commands, by index. SoakOpenTourScreen
// asks the GUI thread to open one over the live view, as its menu's button
// does, which it does only where a user could: with the live view alone on
// top in its live screen. False (nothing asked) while a modal screen has
// disabled the live view.
size_t SoakTourScreens();
const char* SoakTourScreenName(size_t index);
bool SoakOpenTourScreen(size_t index);

// The running interface has made its live view (after its window system's
// start: the host window shows frames before that, in the last language).
bool SoakLiveViewMade();

// A control of the window on top (the active main window) as the GUI thread
// listed it: its rectangle on the screen, cut to the window's, its class,
// style and identifier.
struct SoakControl {
    int left, top, right, bottom;
    std::string className;
    uint32_t style;
    int id;
};
// Asks the GUI thread (through the live view's queue, as the tour does) for
// the visible controls of the window on top that take input, depth first,
// and whether no window at all takes input (no screen is active or shown
// enabled, and the live view is disabled: no key and no click does
// anything); false when no answer came within `most` (no live view, a start
// or a stop under way, or a loop that runs no posted message). With
// nothing on top, `windows` (when given) names the main windows from the
// top: caption, shown or hidden, disabled (`describeAlways`: whatever is
// on top); `liveViewOnTop` (when given) tells whether the live view itself
// is on top with no other main window shown (a click anywhere lands on it).
bool SoakListControls(std::vector<SoakControl>* controls, bool* nothingOnTop, std::chrono::milliseconds most,
                      std::string* windows = nullptr, bool* liveViewOnTop = nullptr, bool describeAlways = false);

// The live view's right button as its GUI thread saw it (soak_tour.cpp). A
// right press the live view takes on its live screen opens its popup menu,
// and the release of that press chooses nothing from it.
struct SoakRightClicks {
    uint64_t presses = 0;   // right presses the live view took on its live screen
    uint64_t releases = 0;  // the releases of such presses it got
    // As the last of those releases found it: its press opened the popup;
    // the commands the live view was given from a popup meanwhile ("4358").
    bool popupOpened = false;
    std::string commands;
    bool popupOpen = false;  // a popup of the live view is open now
    int listedOutput = 0;    // the interface's output at the last list of controls
    uint64_t starts = 0;     // the live view's starts (its start-up's wizard message)
    // A resolution change waits for the main menu's close to be confirmed
    // (the tour opens the display settings straight over the live view).
    bool resolutionWaits = false;
    bool resolutionAsked = false;  // its confirmation is open
    // The last keys, right buttons, commands and popups the live view was
    // given, with the screen mode then, for a failed check's report.
    std::string given;
};
SoakRightClicks SoakRightClicksSeen();

// The fault of --strand-after, on the GUI thread: every screen closed (as
// the power key closes them), then the live view disabled with nothing
// left to enable it again. False when it could not be asked.
bool SoakStrandLiveView();

// The fault of --hang-after: the GUI thread, asked through the live view,
// has the desktop send the live view a message as it routes the next input
// (a hook of the desktop's), and waits, serving no message, until that send
// has come back; so each waits for the other. False when it could not be
// asked.
bool SoakDeadlockWithTheDesktop();
// Where the two wait, named in the report's stacks.
void SoakWaitForTheDesktopsSend();
void SoakSendFromTheDesktop();

// Whether the interface has been left with nothing taking input: true once
// the control lists found nothing on top this many times in a row while the
// input went on (a window system between two screens may show none for a
// moment; a stranded one shows none for good).
class SoakInputWatch {
public:
    static constexpr int kSightings = 3;
    bool Stranded(bool nothingOnTop) {
        seen_ = nothingOnTop ? seen_ + 1 : 0;
        return seen_ >= kSightings;
    }

private:
    int seen_ = 0;
};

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

// The engine's default account's password, as the user who set the
// recorder up knows it: typed now and then into a password field, so that
// a login (asked again after a lock or with the operation password on) lets
// the tour's screens open.
std::string SoakKnownPassword();

// The caption indexes whose captions the copy of res/ holds: 0 and 1 in the
// configuration files, the others in "../res/string/gui_value<i>.cfg".
std::vector<int> SoakLanguageCodes();
// The [menuinfo] language of the main configuration file; 0 when unreadable.
int SoakFileLanguage();
// Writes the code into the main configuration file as the language page
// does; false when the write failed.
bool SoakWriteLanguage(int code);
