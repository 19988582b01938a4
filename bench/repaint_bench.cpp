// Repainting a screen of controls in the running window system (InitGUI
// over the host-window driver, the program's configuration and fonts): a
// 1024 x 768 main window holding 20 controls (8 skinned push buttons, 6
// statics, 6 single-line edits) invalidated whole and painted, from
// InvalidateRect to the last MSG_PAINT dispatched, beside a memset of the
// frame (time_over_memset, both on the painting thread's CPU clock); and a
// character typed into an edit and taken
// back with Backspace, each key to its repaint. The host window's flush of
// the frame is not part of either (the host thread does it apart). Run with
// SDL_VIDEODRIVER=dummy on a machine without a display.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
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

void BM_RepaintTwentyControls(benchmark::State& state) {
    ControlScreen screen;
    if (!screen.ok()) return state.SkipWithError("the window system or the window did not start");
    for (auto _ : state) screen.Repaint();
    std::vector<uint8_t> frame(1024 * 768 * 4);
    uint8_t fill = 0;
    // Both timed on this thread's CPU clock: the host thread's copy of the
    // frame onto the window runs beside the paint and is not part of it.
    const auto t = benchratio::Report(
        state, "memset", [&] { screen.Repaint(); },
        [&] {
            std::memset(frame.data(), ++fill, frame.size());
            benchmark::DoNotOptimize(frame.data());
        },
        benchratio::RoundClock::Thread);
    state.counters["ours_us"] = t.ours * 1e6;
    state.counters["memset_us"] = t.theirs * 1e6;
}
BENCHMARK(BM_RepaintTwentyControls)->Unit(benchmark::kMicrosecond);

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
