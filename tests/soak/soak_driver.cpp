// The soak's driver: random host input pushed into the host window's event
// queue, where the host-window thread takes it as it takes a user's
// (moves, clicks, double clicks and drags; the recorder's keys and the PC's,
// both from the host key table; the output switch and the power key), and
// the language changes between runs of the interface.
//
// Clicks land half of the time where the last frame shows something (a
// point among several whose neighbourhood differs most from it: an edge, a
// text, a button), the rest anywhere: so the screens a click or a key opens
// get clicked in turn, whatever they are. About a quarter of the events aim
// at a control of the window on top instead (the GUI thread lists them), as
// a user works a screen: its buttons, fields, drop-downs, lists and tabs.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config.h"
#include "control_edit.h"
#include "graphics/host_window.h"
#include "program_run.h"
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
// system keys (alt, F10) are never recorded and so never pressed, nor is
// the key that marks the end of the driver's input (WaitForBurst).
struct KeyTables {
    std::vector<SDL_Scancode> recorder, pc;
};

KeyTables MakeKeyTables() {
    KeyTables t;
    for (int code = 1; code < SDL_NUM_SCANCODES; ++code) {
        const auto sc = static_cast<SDL_Scancode>(code);
        if (sc == SDL_SCANCODE_F9 || sc == SDL_SCANCODE_F12 || sc == SDL_SCANCODE_F10 ||
            sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT || sc == kInputMarkerKey)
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
    OutputSwitch, Power, Screen, Typing, Control, Burst,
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
    {Kind::Control, 40},     {Kind::Burst, 3},
};

class Driver {
public:
    Driver(const SoakOptions& options, SoakRuns& runs, SoakJournal& journal, SoakWatchdog& watchdog)
        : options_(options), runs_(runs), journal_(journal), watchdog_(watchdog),
          rng_(options.seed), targets_(rng_), keys_(MakeKeyTables()),
          languages_(SoakLanguageCodes()), password_(SoakKnownPassword()) {}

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
            if (i == options_.strandAfter) Strand(i);
            if (i == options_.hangAfter) Deadlock(i);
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
        case Kind::Control: AimAtControl(i); break;
        case Kind::Burst: Burst(i); break;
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
        ClickAt(i, button, what, targets_.Pick(pointer_));
    }

    // A click, then a few letters and digits for what it focused: the
    // screens' fields (names, addresses, times) get text as a user types it,
    // single random keys seldom made a value a field checks.
    void Type(uint64_t i) {
        Click(i, SDL_BUTTON_LEFT, "left click");
        TypeText(i);
    }

    void DoubleClick(uint64_t i) { DoubleClickAt(i, targets_.Pick(pointer_)); }

    void DoubleClickAt(uint64_t i, Point p) {
        journal_.Add(i, Describe("double click", p));
        Motion(p);
        for (int n = 0; n < 2; ++n) {
            Button(SDL_BUTTON_LEFT, true, p);
            Button(SDL_BUTTON_LEFT, false, p);
        }
        pointer_ = p;
    }

    void ClickAt(uint64_t i, uint8_t button, const char* what, Point p) {
        journal_.Add(i, Describe(what, p));
        Motion(p);
        Button(button, true, p);
        Button(button, false, p);
        pointer_ = p;
    }

    // ---- The controls of the window on top --------------------------------
    //
    // A screen's own buttons, fields, drop-downs, lists and tabs: the GUI
    // thread lists them (SoakListControls) and the driver aims a click, a
    // click and typed text, a walk through a drop-down or a tab at one of
    // them, as input through the host window like every other event. Random
    // clicks hit a screen's small controls seldom, its Exit button as often
    // as any.

    // Class names compare as the window system registers them, in any case.
    static bool Is(const SoakControl& c, const char* name) { return strcasecmp(c.className.c_str(), name) == 0; }

    // Labels and bars take no input worth a click; the buttons that close a
    // screen (IDOK, IDCANCEL) come up less, so that a screen is worked
    // before it goes; a sheet's tabs more, each leads to a page of its own.
    static int Weight(const SoakControl& c) {
        if (Is(c, "static") || Is(c, "progressbar")) return 1;
        if (Is(c, "button") && (c.id == 1 || c.id == 2)) return 2;
        if (Is(c, "propsheet")) return 24;
        return 8;
    }

    const SoakControl& ChooseControl(const std::vector<SoakControl>& controls) {
        int total = 0;
        for (const SoakControl& c : controls) total += Weight(c);
        int pick = targets_.Uniform(0, total - 1);
        for (const SoakControl& c : controls) {
            if (pick < Weight(c)) return c;
            pick -= Weight(c);
        }
        return controls.back();
    }

    Point Inside(const SoakControl& c) {
        return {targets_.Uniform(c.left + 1, c.right - 2), targets_.Uniform(c.top + 1, c.bottom - 2)};
    }

    static Point Centre(const SoakControl& c) { return {(c.left + c.right) / 2, (c.top + c.bottom) / 2}; }

    // Letters and digits, digits more often (times, addresses, ports).
    std::vector<SDL_Scancode> SomeText() {
        std::vector<SDL_Scancode> codes(static_cast<size_t>(targets_.Uniform(1, 8)));
        for (SDL_Scancode& code : codes) {
            const int c = targets_.Uniform(0, 45);
            code = static_cast<SDL_Scancode>(c < 26 ? SDL_SCANCODE_A + c : SDL_SCANCODE_1 + (c - 26) % 10);
        }
        return codes;
    }

    static std::string Names(const std::vector<SDL_Scancode>& codes, const char* between = "") {
        std::string names;
        for (const SDL_Scancode code : codes)
            names += (names.empty() ? "" : between) + std::string(SDL_GetScancodeName(code));
        return names;
    }

    void TypeText(uint64_t i) {
        const std::vector<SDL_Scancode> codes = SomeText();
        for (const SDL_Scancode code : codes) Tap(code);
        journal_.Add(i, "typed " + Names(codes));
    }

    void TapSome(uint64_t i, SDL_Scancode code, int most) {
        const int count = targets_.Uniform(1, most);
        journal_.Add(i, std::string("key ") + SDL_GetScancodeName(code) + " x" + std::to_string(count));
        for (int k = 0; k < count; ++k) Tap(code);
    }

    // The letters and digits of the word, as keys.
    void TypeWord(uint64_t i, const std::string& word) {
        for (const char ch : word) {
            if (ch >= '1' && ch <= '9') Tap(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (ch - '1')));
            else if (ch == '0') Tap(SDL_SCANCODE_0);
            else if (ch >= 'a' && ch <= 'z') Tap(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (ch - 'a')));
        }
        journal_.Add(i, "typed the known password");
    }

    // A field: a click into it, text, and now and then a key that ends it;
    // a password field gets the known password most of the time, cleared
    // first, and Enter after it.
    void WorkField(uint64_t i, const SoakControl& c) {
        ClickAt(i, SDL_BUTTON_LEFT, "click into a field at", Inside(c));
        if ((c.style & ES_PASSWORD) && targets_.Uniform(0, 3) != 0) {
            Tap(SDL_SCANCODE_END);
            for (int k = 0; k < 16; ++k) Tap(SDL_SCANCODE_BACKSPACE);
            TypeWord(i, password_);
            if (targets_.Uniform(0, 1) == 0) Press(i, SDL_SCANCODE_RETURN, "key");
            return;
        }
        if (targets_.Uniform(0, 3) == 0) TapSome(i, SDL_SCANCODE_BACKSPACE, 4);
        TypeText(i);
        static constexpr SDL_Scancode kEnds[] = {SDL_SCANCODE_RETURN, SDL_SCANCODE_TAB, SDL_SCANCODE_DOWN};
        if (targets_.Uniform(0, 2) == 0) Press(i, kEnds[targets_.Uniform(0, 2)], "key");
    }

    // A drop-down or a spin box: its arrows or its field clicked, stepped
    // by the middle button, or walked by the arrow keys and chosen.
    void WorkCombo(uint64_t i, const SoakControl& c) {
        switch (targets_.Uniform(0, 3)) {
        case 0:
            ClickAt(i, SDL_BUTTON_LEFT, "click on a drop-down at", Inside(c));
            break;
        case 1:
            ClickAt(i, SDL_BUTTON_MIDDLE, "middle click on a drop-down at", Inside(c));
            break;
        default:
            ClickAt(i, SDL_BUTTON_LEFT, "click on a drop-down at", Centre(c));
            TapSome(i, targets_.Uniform(0, 2) ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP, 6);
            if (targets_.Uniform(0, 1)) Press(i, SDL_SCANCODE_RETURN, "key");
            break;
        }
    }

    void AimAtControl(uint64_t i) {
        std::vector<SoakControl> controls;
        bool nothingOnTop = false;
        std::string windows;
        const bool listed = SoakListControls(&controls, &nothingOnTop, milliseconds(300), &windows);
        if (!listed) ++tally_.controlListsMissed;
        if (listed) CheckInputTaken(i, nothingOnTop, windows);
        // Nothing on top but the live view (no controls): the next screen
        // of the tour half of the time.
        if (controls.empty()) {
            if (listed && targets_.Uniform(0, 1) == 0)
                OpenScreen(i);
            else
                Click(i, SDL_BUTTON_LEFT, "left click");
            return;
        }
        ++tally_.controlsAimed;
        const SoakControl& c = ChooseControl(controls);
        journal_.Add(i, "aim at " + c.className + " " + std::to_string(c.id));
        if (Is(c, "sledit") || Is(c, "edit") || Is(c, "ipedit")) {
            WorkField(i, c);
        } else if (Is(c, "combobox")) {
            WorkCombo(i, c);
        } else if (Is(c, "propsheet")) {
            // The tabs: the sheet's pages are listed as controls of their own.
            ClickAt(i, SDL_BUTTON_LEFT, "click on a tab at",
                    {targets_.Uniform(c.left + 1, c.right - 2),
                     targets_.Uniform(c.top + 1, std::min(c.bottom - 2, c.top + 28))});
        } else if ((Is(c, "ListView") || Is(c, "listbox")) && targets_.Uniform(0, 2) == 0) {
            DoubleClickAt(i, Inside(c));
        } else if (Is(c, "button") || Is(c, "static") || Is(c, "menubutton")) {
            ClickAt(i, SDL_BUTTON_LEFT, "click on a button at", Centre(c));
        } else {
            ClickAt(i, SDL_BUTTON_LEFT, "click in a control at", Inside(c));
        }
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

    // ---- Bursts --------------------------------------------------------------
    //
    // Input made faster than the screens open and close, as a quick hand or a
    // remote's quick presses make it, over whatever is on top: Return Escape
    // Return Escape; Return and the output switch; a button clicked, a field
    // clicked and text typed at once; and, with the live view on top, a right
    // click on it right after keys that open and close a screen. The desktop
    // routes each input in its turn, once the screens have handled the one
    // before; the driver waits until the burst has been handled, and fails
    // the run when input is left waiting at the desktop, or when that right
    // click did not leave the live view's popup open over the live view.

    static constexpr int kBurstGapMost = 20;  // ms between two inputs of a burst

    void Burst(uint64_t i) {
        ++tally_.bursts;
        std::vector<SoakControl> controls;
        bool nothingOnTop = false, liveViewOnTop = false;
        std::string windows;
        const bool listed = SoakListControls(&controls, &nothingOnTop, milliseconds(300), &windows, &liveViewOnTop);
        if (listed) CheckInputTaken(i, nothingOnTop, windows);
        const int gap = targets_.Uniform(0, kBurstGapMost);
        if (listed && liveViewOnTop && targets_.Uniform(0, 1) == 0) {
            RightClickAfterKeys(i, gap);
            return;
        }
        switch (targets_.Uniform(0, 2)) {
        case 1:
            ++tally_.outputSwitches;
            Keys(i, {SDL_SCANCODE_RETURN, SDL_SCANCODE_F9}, gap);
            break;
        case 2: ClicksAndText(i, controls, gap); break;
        default:
            Keys(i, {SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE}, gap);
            break;
        }
        WaitForBurst(i);
    }

    static std::string Apart(int gap) { return ", " + std::to_string(gap) + " ms apart"; }

    void Keys(uint64_t i, const std::vector<SDL_Scancode>& codes, int gap, const std::string& then = "") {
        journal_.Add(i, "burst: " + Names(codes, " ") + Apart(gap) + then);
        for (size_t k = 0; k < codes.size(); ++k) {
            if (k > 0) std::this_thread::sleep_for(milliseconds(gap));
            Tap(codes[k]);
        }
    }

    // A button of the window on top clicked (its OK closes a box), a field
    // clicked (of that window, else a busy point: the form under a box) and
    // text typed, each `gap` after the other.
    void ClicksAndText(uint64_t i, const std::vector<SoakControl>& controls, int gap) {
        std::vector<const SoakControl*> buttons, fields;
        for (const SoakControl& c : controls) {
            if (Is(c, "button")) buttons.push_back(&c);
            if (Is(c, "sledit") || Is(c, "edit")) fields.push_back(&c);
        }
        const Point button = buttons.empty() ? targets_.Pick(pointer_) : Centre(*OneOf(buttons));
        const Point field = fields.empty() ? targets_.Pick(button) : Inside(*OneOf(fields));
        const std::vector<SDL_Scancode> text = SomeText();
        journal_.Add(i, "burst: " + Describe("a click on a button at", button) +
                            Describe(", a click into a field at", field) + ", typed " + Names(text) + Apart(gap));
        for (const Point p : {button, field}) {
            Motion(p);
            Button(SDL_BUTTON_LEFT, true, p);
            Button(SDL_BUTTON_LEFT, false, p);
            std::this_thread::sleep_for(milliseconds(gap));
        }
        for (const SDL_Scancode code : text) Tap(code);
        pointer_ = field;
    }

    const SoakControl* OneOf(const std::vector<const SoakControl*>& v) {
        return v[static_cast<size_t>(targets_.Uniform(0, static_cast<int>(v.size()) - 1))];
    }

    // With the live view on top in its live screen: keys that open a screen
    // over it and close it again (the menu key and Escape; Return and
    // Escape twice, whose Return starts the sequence or says why it cannot),
    // then a right click on it, all made before the live view has handled
    // the first. The right click's turn comes once the keys have done their
    // work, with the live view on top again: the live view takes the press,
    // its popup is what opens, the release chooses nothing from it, and
    // nothing is left over the live view. First the input made before is
    // handled (the list that found the live view on top may have come
    // before some of it), and an Escape closes a popup left open; the
    // burst is made only if the live view is on top then.
    void RightClickAfterKeys(uint64_t i, int gap) {
        journal_.Add(i, "key Escape (a popup left open closed before a burst over the live view)");
        Tap(SDL_SCANCODE_ESCAPE);
        WaitForBurst(i);
        std::vector<SoakControl> controls;
        bool nothingOnTop = false, liveViewOnTop = false;
        std::string windows;
        if (!SoakListControls(&controls, &nothingOnTop, milliseconds(300), &windows, &liveViewOnTop, true) ||
            !liveViewOnTop || SoakRightClicksSeen().popupOpen || runs_.stopped.load() != stoppedSeen_) {
            journal_.Add(i, "(the live view is not alone on top, or its popup is open: no burst)");
            return;
        }
        const std::string windowsBefore = windows;
        const SoakRightClicks before = SoakRightClicksSeen();
        const Point p = targets_.Any();
        const std::vector<SDL_Scancode> keys =
            targets_.Uniform(0, 2) == 0 ? std::vector<SDL_Scancode>{SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE,
                                                                    SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE}
                                        : std::vector<SDL_Scancode>{SDL_SCANCODE_F1, SDL_SCANCODE_ESCAPE};
        Keys(i, keys, gap, Describe(", then a right click on the live view at", p));
        std::this_thread::sleep_for(milliseconds(gap));
        Motion(p);
        Button(SDL_BUTTON_RIGHT, true, p);
        Button(SDL_BUTTON_RIGHT, false, p);
        pointer_ = p;
        WaitForBurst(i);
        if (runs_.stopped.load() != stoppedSeen_) return;
        if (!SoakListControls(&controls, &nothingOnTop, milliseconds(1000), &windows, &liveViewOnTop, true)) return;
        const SoakRightClicks after = SoakRightClicksSeen();
        // The output switch a Yes asked for earlier is carried out by the
        // refresh step when the screen is quiet, whenever that comes, and
        // ends the popup: such a burst proves nothing.
        if (after.listedOutput != before.listedOutput) {
            journal_.Add(i, "(an output switch asked for before landed during the burst)");
            return;
        }
        // A restart asked outside the main menu (a screen's reboot notice)
        // waits for the main menu's close, which runs the live view's start
        // again: the language page and the wizard come over it then.
        if (after.starts != before.starts) {
            journal_.Add(i, "(the live view's start ran again at the main menu's close: a restart waited for it)");
            return;
        }
        // A resolution change made on the display settings the tour opened
        // over the live view waits for the main menu's close, and the menu
        // key and Escape bring its confirmation: the right click goes to
        // that question, over the live view.
        if (before.resolutionWaits && after.resolutionAsked) {
            journal_.Add(i, "(a resolution change waited for the main menu's close: its confirmation came)");
            return;
        }
        std::string fault;
        if (after.releases <= before.presses)
            fault = after.presses == before.presses ? "the live view did not take the right press"
                                                    : "the live view did not get the right press's release";
        else if (!after.popupOpened)
            fault = "the live view's popup did not open";
        else if (!after.commands.empty())
            fault = "the popup gave the command " + after.commands + " before the release came";
        else if (!liveViewOnTop || !after.popupOpen)
            fault = "the live view is not on top with its popup open";
        if (fault.empty()) {
            ++tally_.rightClicksChecked;
            return;
        }
        SoakAbort("RIGHT CLICK: after " + Names(keys, " ") + " and a right click on the live view (event " +
                      std::to_string(i) + "), " + fault + "; the main windows from the top: " + windows +
                      " (before the burst: " + windowsBefore + "); the live view was given last: " + after.given,
                  options_, journal_);
    }

    // Until the input pushed so far has all been taken (the interface
    // stopping ends it too): a marker key pushed after it has been routed,
    // and no input is held or owed at the desktop. Empty queues tell
    // nothing: on a loaded machine an input the host window's or the event
    // thread's hand holds, or one in the desktop's queue, is in none of them.
    // The driver makes no input meanwhile, so input held at the desktop that
    // does not move on for twice the hang time fails the run: no GUI thread
    // settles, and nothing takes input, though frames are shown and the
    // desktop handles its timers. That time is judged as the watchdog
    // judges stillness: the time the interface's threads waited for a
    // processor is left out, on a machine other work keeps busy. The marker,
    // as any key, puts the on-screen keyboard away.
    void WaitForBurst(uint64_t i) {
        const int marker = PushInputMarker();
        const int limit = 2 * options_.hangSeconds;
        const auto end = Clock::now() + std::chrono::seconds(kSoakChangeSeconds);
        uint64_t moves = 0;
        SoakStillness stillness(Clock::now(), moves);
        SoakProcessorWaits waits;
        waits.Longest(SoakOwnThreads());
        int heldBefore = -1;
        for (int look = 1; !SoakInputTaken(marker) && Clock::now() < end; ++look) {
            if (runs_.stopped.load() != stoppedSeen_) return;
            std::this_thread::sleep_for(milliseconds(5));
            const int held = DesktopHeldInput();
            const bool owed = DesktopInputOwed();
            if ((held == 0 && !owed) || held != heldBefore) ++moves;
            // Judged every 100 ms, as the watchdog judges.
            if (look % 20 == 0 &&
                stillness.Look(Clock::now(), moves, waits.Longest(SoakOwnThreads())) > std::chrono::seconds(limit))
                SoakAbortStuck(SoakStoodStillText("INPUT WAITS: the desktop has held input for its turn", limit,
                                                  stillness.Held()) +
                                   " (" + std::to_string(held) + " events held; a GUI thread owes it an input: " +
                                   (owed ? "yes" : "no") + ")",
                               options_, journal_);
            heldBefore = held;
        }
    }

    // Nothing takes input: no key and no click can do anything any more,
    // so the run fails here, with the replay and the events that led to it.
    // The simulated recorder powers nothing off: a shutdown the input asked
    // for leaves the interface running as before.
    void CheckInputTaken(uint64_t i, bool nothingOnTop, const std::string& windows) {
        if (!inputWatch_.Stranded(nothingOnTop)) return;
        SoakAbort("NOTHING TAKES INPUT: no window is active or shown enabled (" +
                      std::to_string(SoakInputWatch::kSightings) + " looks in a row, the last after event " +
                      std::to_string(i) + "; the main windows from the top: " + windows + ")",
                  options_, journal_);
    }

    // --hang-after: the soak's own deadlock, which the watchdog must report
    // with where each side waits. The input so far is taken first, so that
    // the desktop routes the next key at once, and runs its hook.
    void Deadlock(uint64_t i) {
        WaitForBurst(i);
        journal_.Add(i, "the interface's thread waits for the desktop, whose next input sends it a message "
                        "(--hang-after)");
        if (!SoakDeadlockWithTheDesktop()) return;
        Press(i, SDL_SCANCODE_F6, "key");
        // Then waits for the interface's answer, making no input, as the
        // driver's other waits for it do: nothing is shown or handled any
        // more.
        std::vector<SoakControl> controls;
        bool nothingOnTop = false;
        SoakListControls(&controls, &nothingOnTop, std::chrono::seconds(kSoakChangeSeconds));
    }

    // --strand-after: the soak's own fault, which it must catch (through the
    // same check as any run's, the lists asked for as the aimed events ask).
    void Strand(uint64_t i) {
        journal_.Add(i, "every screen closed and the live view disabled (--strand-after)");
        if (!SoakStrandLiveView()) return;
        const auto end = Clock::now() + std::chrono::seconds(kSoakChangeSeconds);
        while (Clock::now() < end) {
            std::vector<SoakControl> controls;
            bool nothingOnTop = false;
            std::string windows;
            if (SoakListControls(&controls, &nothingOnTop, milliseconds(300), &windows))
                CheckInputTaken(i, nothingOnTop, windows);
            std::this_thread::sleep_for(milliseconds(50));
        }
        journal_.Add(i, "the stranded interface was not seen (--strand-after)");
    }

    // A short pause after every event and a wait for quiet now and then, so
    // that the input queues (the host keeps the newest 64) take it all. A
    // hand waits for a screen that lags far behind it: with more input held
    // at the desktop than anyone types ahead, the driver waits until it is
    // taken (on a machine other work keeps busy, a screen's opening may
    // take a second, and the driver would go on pushing input into its
    // turn until the desktop's limit dropped some).
    void Pace(uint64_t i) {
        constexpr int kHeldAhead = 64;
        std::this_thread::sleep_for(milliseconds(targets_.Uniform(0, 2)));
        if (DesktopHeldInput() >= kHeldAhead) WaitForBurst(i);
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

    // After `stopped` runs have ended: the next run is up once it has made
    // its live view (the host window shows frames before the window
    // system's start has read the language) and its GUI thread answers
    // through the live view's queue. False when no run will come; a run not
    // up within the time of a start fails the soak with its last events.
    bool WaitUntilRunning(int stopped) {
        const SoakRunSigns signs = {
            [this] { return runs_.starts.load(); },
            [this] { return runs_.stopped.load(); },
            [this] { return runs_.failed.load(); },
            [] { return SoakLiveViewMade() && HostWindowRunning(); },
            [](milliseconds most) {
                std::vector<SoakControl> controls;
                bool nothingOnTop = false;
                return SoakListControls(&controls, &nothingOnTop, most);
            },
            [] { return Clock::now(); },
            [] { std::this_thread::sleep_for(milliseconds(5)); },
        };
        switch (WaitForRun(signs, &stopped, std::chrono::seconds(kSoakChangeSeconds))) {
        case SoakRunState::NoRun: return false;
        case SoakRunState::TooLate:
            SoakAbortStuck("STALLED: the interface's start " + std::to_string(stopped + 1) + " was not up within " +
                          std::to_string(kSoakChangeSeconds) + " s (live view made: " +
                          (SoakLiveViewMade() ? "yes" : "no") + ", host window running: " +
                          (HostWindowRunning() ? "yes" : "no") + ")",
                      options_, journal_);
        case SoakRunState::Up: break;
        }
        stoppedSeen_ = stopped;
        // Each run has a desktop of its own, which the marker's hook joins
        // once, before any hook of the soak's own chains to it.
        HookInputMarker();
        watchdog_.SetChanging(false);
        WaitForQuiet(milliseconds(50), milliseconds(1000));
        return true;
    }

    // Closes the running interface, asking again until it has stopped (a
    // close pushed before the window took input is lost with the window);
    // one that does not stop within the time of a stop fails the soak.
    void CloseAndWait() {
        watchdog_.SetChanging(true);
        const int stopped = runs_.stopped.load();
        const auto end = Clock::now() + std::chrono::seconds(kSoakChangeSeconds);
        while (runs_.stopped.load() == stopped && !runs_.failed.load()) {
            if (Clock::now() >= end)
                SoakAbortStuck("STALLED: the interface did not stop within " + std::to_string(kSoakChangeSeconds) +
                              " s of being closed",
                          options_, journal_);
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
        if (SystemInfo.language != code)
            SoakAbort("the interface started in language " + std::to_string(SystemInfo.language) + ", not " +
                          std::to_string(code),
                      options_, journal_);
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
    std::string password_;
    std::vector<size_t> tour_;  // the screens still to open, the next last
    Point pointer_ = {kWidth / 2, kHeight / 2};
    int stoppedSeen_ = 0;
    SoakInputWatch inputWatch_;
    std::set<uintptr_t> active_;
    SoakTally tally_;
};

}  // namespace

SoakTally RunSoakDriver(const SoakOptions& options, SoakRuns& runs, SoakJournal& journal,
                        SoakWatchdog& watchdog) {
    Driver driver(options, runs, journal, watchdog);
    return driver.Run();
}
