// The soak's driver: random host input pushed into the host window's event
// queue, where the host-window thread takes it as it takes a user's
// (moves, clicks, double clicks and drags; the recorder's keys and the PC's,
// both from the host key table; the output switch and the power key), and
// the language changes between runs of the interface.
//
// Clicks land half of the time where the last frame shows something (a
// point among several whose neighbourhood differs most from it: an edge, a
// text, a button), the rest anywhere: so the screens a click or a key opens
// get clicked in turn, whatever they are.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config.h"
#include "graphics/host_window.h"
#include "preview_window.h"
#include "soak.h"
#include "window.h"
#include "window/message_queue.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Point {
    int x, y;
};

std::string Describe(const char* what, Point p) {
    return std::string(what) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// ---- Host input ----------------------------------------------------------

void Push(SDL_Event event) { SDL_PushEvent(&event); }

void Motion(Point p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = p.x;
    e.motion.y = p.y;
    Push(e);
}

void Button(uint8_t button, bool down, Point p) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = p.x;
    e.button.y = p.y;
    Push(e);
}

void Key(SDL_Scancode code, bool down, bool repeat = false, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    Push(e);
}

void Tap(SDL_Scancode code, uint16_t mod = 0) {
    Key(code, true, false, mod);
    Key(code, false, false, mod);
}

// The host keys the window records, from its own key table: the recorder's
// keys (front panel and remote) and the PC keys that are none of them. The
// output switch and the power key are events of their own; the host's
// system keys (alt, F10) are never recorded and so never pressed.
struct KeyTables {
    std::vector<SDL_Scancode> recorder, pc;
};

KeyTables MakeKeyTables() {
    KeyTables t;
    for (int code = 1; code < SDL_NUM_SCANCODES; ++code) {
        const auto sc = static_cast<SDL_Scancode>(code);
        if (sc == SDL_SCANCODE_F9 || sc == SDL_SCANCODE_F12 || sc == SDL_SCANCODE_F10 ||
            sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT)
            continue;
        if (HostPanelKeyCode(code) != 0)
            t.recorder.push_back(sc);
        else if (HostScanWordHigh(code, false, false) != 0)
            t.pc.push_back(sc);
    }
    return t;
}

// ---- Where to click ---------------------------------------------------------

class Targets {
public:
    explicit Targets(std::mt19937_64& rng) : rng_(rng), frame_(size_t{kWidth} * kHeight) {}

    void Refresh() { fresh_ = HostReadWindow(frame_.data(), kWidth, kHeight); }

    Point Any() { return {Uniform(0, kWidth - 1), Uniform(0, kHeight - 1)}; }

    // Half of the time a busy point of the last frame away from the
    // pointer (the drawn cursor is busy too), else any point.
    Point Pick(Point pointer) {
        if (!fresh_ || Uniform(0, 1) == 0) return Any();
        Point best = Any();
        int bestScore = -1;
        for (int i = 0; i < 24; ++i) {
            const Point p = {Uniform(8, kWidth - 9), Uniform(8, kHeight - 9)};
            if (std::abs(p.x - pointer.x) < 40 && std::abs(p.y - pointer.y) < 40) continue;
            const int score = Busyness(p);
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
        return best;
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

private:
    static int Distance(uint32_t a, uint32_t b) {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        return d;
    }

    int Busyness(Point p) const {
        const uint32_t centre = frame_[static_cast<size_t>(p.y) * kWidth + p.x];
        int score = 0;
        for (int dy = -6; dy <= 6; dy += 3)
            for (int dx = -6; dx <= 6; dx += 3)
                score += Distance(centre, frame_[static_cast<size_t>(p.y + dy) * kWidth + p.x + dx]);
        return score;
    }

    std::mt19937_64& rng_;
    std::vector<uint32_t> frame_;
    bool fresh_ = false;
};

// ---- The events --------------------------------------------------------------

enum class Kind {
    Move, Click, RightClick, DoubleClick, Drag, MiddleClick,
    RecorderKey, HeldKey, PcKey, ShiftedKey, Escape, Enter,
    OutputSwitch, Power, Screen, Typing,
};

struct Weighted {
    Kind kind;
    int weight;
};

constexpr Weighted kMix[] = {
    {Kind::Move, 12},        {Kind::Click, 22},     {Kind::RightClick, 6},   {Kind::DoubleClick, 4},
    {Kind::Drag, 5},         {Kind::MiddleClick, 1}, {Kind::RecorderKey, 22}, {Kind::HeldKey, 3},
    {Kind::PcKey, 12},       {Kind::ShiftedKey, 3}, {Kind::Escape, 4},       {Kind::Enter, 4},
    {Kind::OutputSwitch, 2}, {Kind::Power, 1},       {Kind::Screen, 3},       {Kind::Typing, 6},
};

class Driver {
public:
    Driver(const SoakOptions& options, SoakRuns& runs, SoakJournal& journal, SoakWatchdog& watchdog)
        : options_(options), runs_(runs), journal_(journal), watchdog_(watchdog),
          rng_(options.seed), targets_(rng_), keys_(MakeKeyTables()),
          languages_(SoakLanguageCodes()) {}

    SoakTally Run() {
        if (!WaitUntilRunning(0)) return tally_;
        for (uint64_t i = 1; i <= options_.events; ++i) {
            if (runs_.stopped.load() != stoppedSeen_) {
                journal_.Add(i, "the interface closed itself; it starts again");
                if (!WaitUntilRunning(runs_.stopped.load())) return tally_;
            }
            if (options_.languageEvery && i % options_.languageEvery == 0 && i < options_.events &&
                !ChangeLanguage(i))
                return tally_;
            if (i % 8 == 1) targets_.Refresh();
            One(i);
            tally_.events = i;
            if (i % kProgressEvery == 0) Progress(i);
            Pace(i);
        }
        Finish();
        tally_.activeWindows = active_.size();
        return tally_;
    }

private:
    void One(uint64_t i) {
        const Kind kind = Choose();
        switch (kind) {
        case Kind::Move: MoveTo(i, targets_.Pick(pointer_)); break;
        case Kind::Click: Click(i, SDL_BUTTON_LEFT, "left click"); break;
        case Kind::RightClick: Click(i, SDL_BUTTON_RIGHT, "right click"); break;
        case Kind::MiddleClick: Click(i, SDL_BUTTON_MIDDLE, "middle click"); break;
        case Kind::DoubleClick: DoubleClick(i); break;
        case Kind::Drag: Drag(i); break;
        case Kind::RecorderKey: Press(i, From(keys_.recorder), "recorder key"); break;
        case Kind::PcKey: Press(i, From(keys_.pc), "key"); break;
        case Kind::HeldKey: Hold(i, From(keys_.recorder)); break;
        case Kind::ShiftedKey: Shifted(i, From(keys_.pc)); break;
        case Kind::Escape: Press(i, SDL_SCANCODE_ESCAPE, "key"); break;
        case Kind::Enter: Press(i, SDL_SCANCODE_RETURN, "key"); break;
        case Kind::OutputSwitch:
            ++tally_.outputSwitches;
            Press(i, SDL_SCANCODE_F9, "output switch");
            break;
        case Kind::Power: Press(i, SDL_SCANCODE_F12, "power key"); break;
        case Kind::Screen: OpenScreen(i); break;
        case Kind::Typing: Type(i); break;
        }
    }

    // A line now and then, so that a long run's log shows how far it got.
    static constexpr uint64_t kProgressEvery = 10000;
    void Progress(uint64_t i) const {
        std::printf("soak: %llu of %llu events, %d starts (seed %llu)\n", static_cast<unsigned long long>(i),
                    static_cast<unsigned long long>(options_.events), runs_.starts.load(),
                    static_cast<unsigned long long>(options_.seed));
        std::fflush(stdout);
    }

    Kind Choose() {
        int total = 0;
        for (const Weighted& w : kMix) total += w.weight;
        int pick = targets_.Uniform(0, total - 1);
        for (const Weighted& w : kMix) {
            if (pick < w.weight) return w.kind;
            pick -= w.weight;
        }
        return Kind::Move;
    }

    SDL_Scancode From(const std::vector<SDL_Scancode>& keys) {
        return keys[static_cast<size_t>(targets_.Uniform(0, static_cast<int>(keys.size()) - 1))];
    }

    void MoveTo(uint64_t i, Point to) {
        journal_.Add(i, Describe("move to", to));
        const int steps = targets_.Uniform(1, 4);
        for (int s = 1; s <= steps; ++s)
            Motion({pointer_.x + (to.x - pointer_.x) * s / steps, pointer_.y + (to.y - pointer_.y) * s / steps});
        pointer_ = to;
    }

    void Click(uint64_t i, uint8_t button, const char* what) {
        const Point p = targets_.Pick(pointer_);
        journal_.Add(i, Describe(what, p));
        Motion(p);
        Button(button, true, p);
        Button(button, false, p);
        pointer_ = p;
    }

    // A click, then a few letters and digits for what it focused: the
    // screens' fields (names, addresses, times) get text as a user types it,
    // single random keys seldom made a value a field checks.
    void Type(uint64_t i) {
        Click(i, SDL_BUTTON_LEFT, "left click");
        const int count = targets_.Uniform(2, 8);
        std::string typed;
        for (int k = 0; k < count; ++k) {
            const int c = targets_.Uniform(0, 35);
            const auto code = static_cast<SDL_Scancode>(c < 26 ? SDL_SCANCODE_A + c : SDL_SCANCODE_1 + (c - 26));
            typed += SDL_GetScancodeName(code);
            Tap(code);
        }
        journal_.Add(i, "typed " + typed);
    }

    void DoubleClick(uint64_t i) {
        const Point p = targets_.Pick(pointer_);
        journal_.Add(i, Describe("double click", p));
        Motion(p);
        for (int n = 0; n < 2; ++n) {
            Button(SDL_BUTTON_LEFT, true, p);
            Button(SDL_BUTTON_LEFT, false, p);
        }
        pointer_ = p;
    }

    void Drag(uint64_t i) {
        const Point from = targets_.Pick(pointer_), to = targets_.Any();
        journal_.Add(i, Describe("drag from", from) + Describe(" to", to));
        Motion(from);
        Button(SDL_BUTTON_LEFT, true, from);
        const int steps = targets_.Uniform(3, 8);
        for (int s = 1; s <= steps; ++s) {
            Motion({from.x + (to.x - from.x) * s / steps, from.y + (to.y - from.y) * s / steps});
            std::this_thread::sleep_for(milliseconds(targets_.Uniform(0, 3)));
        }
        Button(SDL_BUTTON_LEFT, false, to);
        pointer_ = to;
    }

    void Press(uint64_t i, SDL_Scancode code, const char* what) {
        journal_.Add(i, std::string(what) + " " + SDL_GetScancodeName(code));
        Tap(code);
    }

    // The next screen of the tour over the live view, each once in a random
    // order before any again; while another screen is up, Escape instead,
    // which leads back towards the live view.
    void OpenScreen(uint64_t i) {
        if (tour_.empty()) {
            for (size_t s = 0; s < SoakTourScreens(); ++s) tour_.push_back(s);
            std::shuffle(tour_.begin(), tour_.end(), rng_);
        }
        if (!SoakOpenTourScreen(tour_.back())) {
            Press(i, SDL_SCANCODE_ESCAPE, "key");
            return;
        }
        journal_.Add(i, std::string("open ") + SoakTourScreenName(tour_.back()));
        tour_.pop_back();
        ++tally_.screensOpened;
    }

    // Held down long enough for the repeats the host gives a held key.
    void Hold(uint64_t i, SDL_Scancode code) {
        const int repeats = targets_.Uniform(2, 12);
        journal_.Add(i, std::string("held key ") + SDL_GetScancodeName(code) + " x" + std::to_string(repeats));
        Key(code, true);
        for (int r = 0; r < repeats; ++r) {
            std::this_thread::sleep_for(milliseconds(20));
            Key(code, true, true);
        }
        Key(code, false);
    }

    void Shifted(uint64_t i, SDL_Scancode code) {
        journal_.Add(i, std::string("shift + ") + SDL_GetScancodeName(code));
        Key(SDL_SCANCODE_LSHIFT, true, false, KMOD_LSHIFT);
        Tap(code, KMOD_LSHIFT);
        Key(SDL_SCANCODE_LSHIFT, false);
    }

    // A short pause after every event and a wait for quiet now and then, so
    // that the input queues (the host keeps the newest 64) take it all.
    void Pace(uint64_t i) {
        std::this_thread::sleep_for(milliseconds(targets_.Uniform(0, 2)));
        if (i % 16 == 0) WaitForQuiet(milliseconds(20), milliseconds(300));
        if (i % 10 == 0 && HostWindowRunning() && runs_.stopped.load() == stoppedSeen_) {
            const HWND active = GetActiveWindow();
            if (active && active != HWND_INVALID) active_.insert(reinterpret_cast<uintptr_t>(active));
        }
    }

    static uint64_t SignOfLife() { return g_hostFramesShown.load() + g_messagesHandled.load(); }

    static void WaitForQuiet(milliseconds quiet, milliseconds most) {
        const auto end = Clock::now() + most;
        uint64_t seen = SignOfLife();
        auto since = Clock::now();
        while (Clock::now() < end) {
            std::this_thread::sleep_for(milliseconds(2));
            const uint64_t now = SignOfLife();
            if (now != seen) {
                seen = now;
                since = Clock::now();
            } else if (Clock::now() - since >= quiet) {
                return;
            }
        }
    }

    // The run after `stopped` ended ones has begun and its live view painted.
    bool RunPainted(int stopped) const {
        return runs_.starts.load() > stopped && GetLiveViewPaintCount() > runs_.paintsAtStart.load();
    }

    // After `stopped` runs have ended: the next run is up once its live view
    // has painted (its start is over then, the language read) and its host
    // window shows a frame drawn after that. A frame alone can come early in
    // the start, with a pause longer than the quiet wait after it. False
    // when no run will come.
    bool WaitUntilRunning(int stopped) {
        while (runs_.stopped.load() < stopped && !runs_.failed.load())
            std::this_thread::sleep_for(milliseconds(5));
        const uint64_t frames = g_hostFramesShown.load();
        while (!(HostWindowRunning() && g_hostFramesShown.load() > frames && RunPainted(stopped) &&
                 runs_.stopped.load() == stopped)) {
            if (runs_.failed.load()) return false;
            if (runs_.stopped.load() != stopped) stopped = runs_.stopped.load();
            std::this_thread::sleep_for(milliseconds(5));
        }
        stoppedSeen_ = stopped;
        watchdog_.SetChanging(false);
        WaitForQuiet(milliseconds(50), milliseconds(1000));
        return true;
    }

    // Closes the running interface, asking again until it has stopped (a
    // close pushed before the window took input is lost with the window).
    void CloseAndWait() {
        watchdog_.SetChanging(true);
        const int stopped = runs_.stopped.load();
        while (runs_.stopped.load() == stopped && !runs_.failed.load()) {
            if (HostWindowRunning()) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                Push(quit);
            }
            for (int n = 0; n < 100 && runs_.stopped.load() == stopped; ++n)
                std::this_thread::sleep_for(milliseconds(5));
        }
    }

    // False when the interface did not come back.
    bool ChangeLanguage(uint64_t i) {
        const int now = SystemInfo.language;
        std::vector<int> others;
        for (int code : languages_)
            if (code != now) others.push_back(code);
        if (others.empty()) return true;
        const int code = From(others);
        journal_.Add(i, "language " + std::to_string(code) + " (the interface starts again in it)");
        {
            std::lock_guard lock(runs_.lock);
            runs_.pendingLanguage = code;
        }
        CloseAndWait();
        if (!WaitUntilRunning(runs_.stopped.load())) return false;
        ++tally_.languageChanges;
        if (SystemInfo.language != code) {
            std::fprintf(stderr, "soak: the interface started in language %d, not %d (seed %llu)\n",
                         SystemInfo.language, code, static_cast<unsigned long long>(options_.seed));
            std::fflush(stderr);
            std::abort();
        }
        return true;
    }

    int From(const std::vector<int>& v) {
        return v[static_cast<size_t>(targets_.Uniform(0, static_cast<int>(v.size()) - 1))];
    }

    void Finish() {
        {
            std::lock_guard lock(runs_.lock);
            runs_.finished = true;
        }
        CloseAndWait();
    }

    const SoakOptions& options_;
    SoakRuns& runs_;
    SoakJournal& journal_;
    SoakWatchdog& watchdog_;
    std::mt19937_64 rng_;
    Targets targets_;
    KeyTables keys_;
    std::vector<int> languages_;
    std::vector<size_t> tour_;  // the screens still to open, the next last
    Point pointer_ = {kWidth / 2, kHeight / 2};
    int stoppedSeen_ = 0;
    std::set<uintptr_t> active_;
    SoakTally tally_;
};

}  // namespace

SoakTally RunSoakDriver(const SoakOptions& options, SoakRuns& runs, SoakJournal& journal,
                        SoakWatchdog& watchdog) {
    Driver driver(options, runs, journal, watchdog);
    return driver.Run();
}
