// Repainting a screen of controls in the running window system (InitGUI
// over the host-window driver, the program's configuration and fonts): a
// 1024 x 768 main window holding 20 controls (8 skinned push buttons, 6
// statics, 6 single-line edits) invalidated whole and painted, from
// InvalidateRect to the last MSG_PAINT dispatched, beside a memset of the
// frame; and a character typed into an edit and taken back with Backspace,
// each key to its repaint.
//
// The repaint runs over SDL's dummy driver (/driver:0) and over X
// (/driver:1, skipped without a DISPLAY), so the two stand side by side.
// Two ratios each: time_over_memset on the painting thread's CPU clock (its
// own work), wall_over_memset on the wall clock, which also counts any time
// the painting thread waits for the host thread's copy of the frame to the
// window (that copy itself runs on the host thread; pin the run to two
// cores or more so that the two threads do not take turns on one). And per
// repaint: waits, the times the painting thread slept (on a lock, say), and
// wakes, the times it woke the host thread (under X a write to the display
// connection).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.h"
#include "bench_ratio.h"
#include "bench_start_scope.h"
#include "config.h"
#include "control.h"
#include "gdi.h"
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

    bool ok() const { return main_ != HWND_INVALID && edits_.size() == 6; }
    HWND edit() const { return edits_[2]; }
    HWND main() const { return main_; }

    void Repaint() {
        InvalidateRect(main_, nullptr, TRUE);
        BenchApp::Pump(main_);
    }
    // One key to the edit, and everything it asks for.
    void Key(int message, WPARAM code) {
        SendMessage(edit(), message, code, 0);
        BenchApp::Pump(main_);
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
            CreateWindowEx("button", buttons[i], STYLE_VISIBLE | STYLE_TABSTOP | BS_PUSHBUTTON, 0,
                           300 + i, 60 + 118 * i, 660, 104, 28, main_, 0);
        }
        SetFocusChild(edit());
    }

    StartScope scope_;
    bool started_ = false;
    HWND main_ = HWND_INVALID;
    std::vector<HWND> edits_;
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

// Counts the events pushed to the host window's thread that are not input:
// its wake-ups (an event watch runs on the thread that pushes).
int CountWake(void* count, SDL_Event* event) {
    if (event->type >= SDL_USEREVENT) static_cast<std::atomic<long>*>(count)->fetch_add(1);
    return 0;
}

void BM_RepaintTwentyControls(benchmark::State& state) {
    const auto driver = static_cast<Driver>(state.range(0));
    state.SetLabel(driver == kX11 ? "x11" : "dummy");
    const char* display = std::getenv("DISPLAY");
    if (driver == kX11 && (!display || !*display))
        return state.SkipWithError("no X display (DISPLAY is not set)");
    DriverScope scope(driver);
    // SDL's X driver now and then fails to open the display again in a
    // process that closed it before (the runs before this one): a start
    // that failed is tried again.
    std::unique_ptr<ControlScreen> screen;
    for (int attempt = 0; attempt < 3 && !(screen && screen->ok()); ++attempt) {
        screen.reset();
        screen = std::make_unique<ControlScreen>();
    }
    if (!screen->ok()) return state.SkipWithError("the window system or the window did not start");
    std::atomic<long> wakes{0};
    SDL_AddEventWatch(CountWake, &wakes);
    const long waitsBefore = ThreadWaits();
    for (auto _ : state) screen->Repaint();
    const auto perRepaint = [&](long n) {
        return static_cast<double>(n) / static_cast<double>(state.iterations());
    };
    // How often the painting thread slept in a repaint (on a lock the host
    // thread held while it copied, say), and how often it woke that thread.
    state.counters["waits"] = perRepaint(ThreadWaits() - waitsBefore);
    SDL_DelEventWatch(CountWake, &wakes);
    state.counters["wakes"] = perRepaint(wakes.load());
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

}  // namespace
