// Repainting a screen of controls in the running window system (InitGUI
// over the host-window driver, the program's configuration and fonts): a
// 1024 x 768 main window holding 20 controls (8 skinned push buttons, 6
// statics, 6 single-line edits) invalidated whole and painted, from
// InvalidateRect to the last MSG_PAINT dispatched, beside a memset of the
// frame; a character typed into an edit and taken back with Backspace,
// each key to its repaint; and, under X, a press on one of the push buttons
// from the X event to the present that shows it down, beside the same press
// sent to a minimal SDL2 program.
//
// The repaint runs over SDL's dummy driver (/driver:0) and over X
// (/driver:1, skipped without a DISPLAY), so the two stand side by side.
// Two ratios each: time_over_memset on the painting thread's CPU clock (its
// own work), wall_over_memset on the wall clock, which also counts any time
// the painting thread waits for the host thread's copy of the frame to the
// window (that copy itself runs on the host thread; pin the run to two
// cores or more so that the two threads do not take turns on one). And per
// repaint: waits, the times the painting thread slept (on a lock, say), and
// wakes, the times it woke the host thread.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_app.h"
#include "bench_ratio.h"
#if SVT_HAVE_X11
#include "bench_x_input.h"
#endif
#include "bench_start_scope.h"
#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics/host_window.h"
#include "gui_state.h"
#include "window.h"

namespace {

// PC scan codes of the keys that place the caret; Backspace comes as the
// character 8.
constexpr WPARAM kHome = 102, kRight = 106;

class ControlScreen {
public:
    ControlScreen() {
        SetCurDispDev(DISP_DEV_VGA);
        SetMainDispDev(DISP_DEV_VGA);
        SetCvbsDispDev(DISP_DEV_CVBS);
        if (InitGUI(0, nullptr) != 0) return;
        started_ = true;
        ReinitDesktopEx(FALSE);
        MainWindowCreateInfo info{};
        info.Style = STYLE_VISIBLE;
        info.Caption = "controls";
        info.WinProc = DefaultMainWinProc;
        info.Right = 1024;
        info.Bottom = 768;
        info.BkColor = WinElementColors[28];  // bkc_control_def
        main_ = CreateMainWindow(&info);
        if (main_ == HWND_INVALID) return;
        ShowWindow(main_, SW_SHOWNORMAL);
        AddControls();
        BenchApp::Pump(main_);
    }
    ~ControlScreen() {
        if (main_ != HWND_INVALID) {
            DestroyAllControls(main_);
            DestroyMainWindow(main_);
            MainWindowThreadCleanup(main_);
        }
        if (started_) TerminateGUI(0);
    }
    ControlScreen(const ControlScreen&) = delete;
    ControlScreen& operator=(const ControlScreen&) = delete;

    bool ok() const { return main_ != HWND_INVALID && edits_.size() == 6 && buttons_.size() == 8; }
    HWND edit() const { return edits_[2]; }
    HWND main() const { return main_; }
    HWND button() const { return buttons_[0]; }
    // The middle of button(), in the frame.
    static constexpr int kButtonX = 60 + 52, kButtonY = 660 + 14;

    void Repaint() {
        InvalidateRect(main_, nullptr, TRUE);
        BenchApp::Pump(main_);
    }
    // One key to the edit, and everything it asks for.
    void Key(int message, WPARAM code) {
        SendMessage(edit(), message, code, 0);
        BenchApp::Pump(main_);
    }
    // Runs the window's loop until button() is down (or up) and everything
    // that asked for is dispatched; false when the deadline passes first (a
    // timer of the window's wakes the loop to look).
    bool UntilButton(bool down, std::chrono::steady_clock::time_point deadline) {
        const auto isDown = [&] { return (SendMessage(button(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; };
        Message msg{};
        while (isDown() != down) {
            if (std::chrono::steady_clock::now() > deadline || !GetMessage(&msg, main_)) return false;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        BenchApp::Pump(main_);
        return true;
    }

private:
    void AddControls() {
        static const char* const labels[] = {"Channel", "Record mode", "Frame rate",
                                             "Resolution", "Bit rate",  "Schedule"};
        static const char* const texts[] = {"Camera 01 front gate", "Always", "25",
                                            "1024 x 768",           "2048 kbps", "00:00-23:59"};
        static const char* const buttons[] = {"Apply", "OK",   "Cancel", "Default",
                                              "Copy",  "Prev", "Next",   "Exit"};
        for (int i = 0; i < 6; ++i) {
            const int y = 60 + 70 * i;
            CreateWindowEx("static", labels[i], STYLE_VISIBLE | SS_LEFT, 0, 100 + i, 80, y, 240, 30,
                           main_, 0);
            HWND e = CreateWindowEx("sledit", texts[i], STYLE_VISIBLE | STYLE_BORDER | STYLE_TABSTOP,
                                    0, 200 + i, 340, y, 400, 30, main_, 0);
            if (e != HWND_INVALID) edits_.push_back(e);
        }
        for (int i = 0; i < 8; ++i) {
            HWND b = CreateWindowEx("button", buttons[i], STYLE_VISIBLE | STYLE_TABSTOP | BS_PUSHBUTTON,
                                    0, 300 + i, 60 + 118 * i, 660, 104, 28, main_, 0);
            if (b != HWND_INVALID) buttons_.push_back(b);
        }
        SetFocusChild(edit());
    }

    StartScope scope_;
    bool started_ = false;
    HWND main_ = HWND_INVALID;
    std::vector<HWND> edits_;
    std::vector<HWND> buttons_;
};

// The host window's driver of a run: SDL's dummy driver or X.
enum Driver { kDummy, kX11 };

// Sets SDL_VIDEODRIVER for the starts of the host window while it lives (the
// window's thread reads it when it starts SDL's video) and puts the old
// value back.
class DriverScope {
public:
    explicit DriverScope(Driver driver) {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("SDL_VIDEODRIVER", driver == kX11 ? "x11" : "dummy", 1);
    }
    ~DriverScope() {
        if (hadOld_) setenv("SDL_VIDEODRIVER", old_.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }
    DriverScope(const DriverScope&) = delete;
    DriverScope& operator=(const DriverScope&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

// Voluntary context switches of the calling thread: the times it slept,
// on a lock or otherwise.
long ThreadWaits() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// SDL's X driver now and then fails to open the display again in a process
// that closed it before (the runs before this one): a start that failed is
// tried again. Null when none started.
std::unique_ptr<ControlScreen> StartControlScreen() {
    std::unique_ptr<ControlScreen> screen;
    for (int attempt = 0; attempt < 3 && !(screen && screen->ok()); ++attempt) {
        screen.reset();
        screen = std::make_unique<ControlScreen>();
    }
    if (!screen->ok()) screen.reset();
    return screen;
}

void BM_RepaintTwentyControls(benchmark::State& state) {
    const auto driver = static_cast<Driver>(state.range(0));
    state.SetLabel(driver == kX11 ? "x11" : "dummy");
    const char* display = std::getenv("DISPLAY");
    if (driver == kX11 && (!display || !*display))
        return state.SkipWithError("no X display (DISPLAY is not set)");
    DriverScope scope(driver);
    std::unique_ptr<ControlScreen> screen = StartControlScreen();
    if (!screen) return state.SkipWithError("the window system or the window did not start");
    const uint64_t wakesBefore = g_hostWakeUps.load();
    const long waitsBefore = ThreadWaits();
    for (auto _ : state) screen->Repaint();
    const auto perRepaint = [&](long n) {
        return static_cast<double>(n) / static_cast<double>(state.iterations());
    };
    // How often the painting thread slept in a repaint (on a lock the host
    // thread held while it copied, say), and how often it woke that thread.
    state.counters["waits"] = perRepaint(ThreadWaits() - waitsBefore);
    state.counters["wakes"] = perRepaint(static_cast<long>(g_hostWakeUps.load() - wakesBefore));
    std::vector<uint8_t> frame(1024 * 768 * 4);
    uint8_t fill = 0;
    const auto repaint = [&] { screen->Repaint(); };
    const auto memset = [&] {
        std::memset(frame.data(), ++fill, frame.size());
        benchmark::DoNotOptimize(frame.data());
    };
    const auto cpu = benchratio::Interleaved(repaint, memset, 10, benchratio::RoundClock::Thread);
    const auto wall = benchratio::Interleaved(repaint, memset, 10, benchratio::RoundClock::Wall);
    state.counters["time_over_memset"] = cpu.Ratio();
    state.counters["wall_over_memset"] = wall.Ratio();
    state.counters["ours_us"] = cpu.ours * 1e6;
    state.counters["ours_wall_us"] = wall.ours * 1e6;
    state.counters["memset_us"] = cpu.theirs * 1e6;
}
BENCHMARK(BM_RepaintTwentyControls)->ArgName("driver")->Arg(kDummy)->Arg(kX11)->Unit(benchmark::kMicrosecond);

// A character in the middle of the edit's text and its Backspace: two keys
// an iteration.
void BM_KeyIntoEdit(benchmark::State& state) {
    ControlScreen screen;
    if (!screen.ok()) return state.SkipWithError("the window system or the window did not start");
    screen.Key(MSG_KEYDOWN, kHome);
    for (int i = 0; i < 3; ++i) screen.Key(MSG_KEYDOWN, kRight);
    for (auto _ : state) {
        screen.Key(MSG_CHAR, 'x');
        screen.Key(MSG_CHAR, 8);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeyIntoEdit)->Unit(benchmark::kMicrosecond);

#if SVT_HAVE_X11

// The minimal SDL2 program beside ours (bench/sdl_press_frame.cpp): it
// writes the time of each present to a pipe.
class PressAnchor {
public:
    PressAnchor() {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            execl(SVT_SDL_PRESS_FRAME, SVT_SDL_PRESS_FRAME, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        times_ = out[0];
        int64_t ready = 0;
        ok_ = pid_ > 0 && NextPresent(&ready);
    }
    ~PressAnchor() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (times_ >= 0) close(times_);
    }
    PressAnchor(const PressAnchor&) = delete;
    PressAnchor& operator=(const PressAnchor&) = delete;

    bool ok() const { return ok_; }
    // The time of its next present (the monotonic clock, ns); false when
    // none comes within 5 s.
    bool NextPresent(int64_t* ns) {
        pollfd p{times_, POLLIN, 0};
        return poll(&p, 1, 5000) == 1 && read(times_, ns, sizeof *ns) == static_cast<ssize_t>(sizeof *ns);
    }

private:
    pid_t pid_ = -1;
    int times_ = -1;
    bool ok_ = false;
};

int64_t Nanoseconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

constexpr int kPressesARound = 20;

// A press on a push button of the control screen, from the X event sent to
// the host window to the end of the present that shows the button down (the
// host thread's copy to the display), beside the same press sent to
// sdl_press_frame, from the event to the end of its present. Each iteration
// is a round of 20 presses and releases on each window, in turn. Medians of
// the presses: ours_us, sdl2_us and time_over_sdl2. Under X only; the screen
// must be wider than 1,030 pixels for the anchor's window to show.
// /input:1 pushes our presses (and the pointer's move before each) into the
// host window's queue from the benchmark's thread with SDL_PushEvent, as the
// tests' screen harness does; the anchor still gets X events.
enum { kXEvents = 0, kPushed = 1 };

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void BM_PressToPresent(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return state.SkipWithError("no X display (DISPLAY is not set)");
    DriverScope scope(kX11);
    std::unique_ptr<ControlScreen> screen = StartControlScreen();
    if (!screen) return state.SkipWithError("the window system or the window did not start");
    XInput x;
    PressAnchor anchor;
    const unsigned long ours = x.ok() ? x.Find("SvtGUI") : 0;
    const unsigned long theirs = x.ok() ? x.Find("sdl_press_frame") : 0;
    if (!anchor.ok() || !ours || !theirs) return state.SkipWithError("no window to send the presses to");
    SetTimer(screen->main(), 1, 10);  // the loop looks at its deadline every second
    // Each press comes, as a user's click does, right after the pointer
    // moved onto the button (to one of two places on it in turn), so that
    // the window may still be drawing the moved cursor when the press comes.
    int sample = 0;
    const bool pushed = state.range(0) == kPushed;
    // One press and release: the press's time to its present, or a negative
    // one when it did not come.
    const auto pressOurs = [&] {
        const int bx = ControlScreen::kButtonX + (sample % 2 ? 20 : -20), by = ControlScreen::kButtonY;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        if (pushed)
            PushMouse(SDL_MOUSEMOTION, bx, by);
        else
            x.Warp(ours, bx, by);
        const int64_t sent = Nanoseconds(std::chrono::steady_clock::now());
        if (pushed)
            PushMouse(SDL_MOUSEBUTTONDOWN, bx, by);
        else
            x.Button(ours, true, bx, by);
        std::chrono::steady_clock::time_point shown;
        if (!screen->UntilButton(true, deadline)) return -1.0;
        HostWaitShown(&shown);
        if (pushed)
            PushMouse(SDL_MOUSEBUTTONUP, bx, by);
        else
            x.Button(ours, false, bx, by);
        if (!screen->UntilButton(false, deadline)) return -1.0;
        HostWaitShown();
        return static_cast<double>(Nanoseconds(shown) - sent);
    };
    const auto pressTheirs = [&] {
        const int bx = 52 + (sample % 2 ? 20 : -20), by = 14;
        x.Move(theirs, bx, by);
        const int64_t sent = Nanoseconds(std::chrono::steady_clock::now());
        int64_t shown = 0, up = 0;
        x.Button(theirs, true, bx, by);
        if (!anchor.NextPresent(&shown)) return -1.0;
        x.Button(theirs, false, bx, by);
        if (!anchor.NextPresent(&up)) return -1.0;
        return static_cast<double>(shown - sent);
    };
    // Rounds of presses on one window, the two windows in turn (ABBA order):
    // the window pressed has the keyboard's focus, as under a window manager
    // (SDL's window with the focus grabs the pointer while a button is held).
    std::vector<double> oursNs, theirsNs;
    bool ok = true;
    const auto round = [&](bool program) {
        x.Focus(program ? ours : theirs);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; ok && i < kPressesARound; ++i, ++sample) {
            const double t = program ? pressOurs() : pressTheirs();
            ok = t >= 0;
            (program ? oursNs : theirsNs).push_back(t);
        }
    };
    int rounds = 0;
    for (auto _ : state) {
        const bool oursFirst = rounds++ % 2 == 0;
        round(oursFirst);
        round(!oursFirst);
        if (!ok) break;
    }
    KillTimer(screen->main(), 1);
    if (!ok) return state.SkipWithError("a press did not reach its window");
    using benchratio::Median;
    state.counters["ours_us"] = Median(oursNs) * 1e-3;
    state.counters["sdl2_us"] = Median(theirsNs) * 1e-3;
    state.counters["time_over_sdl2"] = Median(oursNs) / Median(theirsNs);
}
BENCHMARK(BM_PressToPresent)
    ->ArgName("input")
    ->Arg(kXEvents)
    ->Arg(kPushed)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

#endif  // SVT_HAVE_X11

}  // namespace
