// The window system's start to its first frame on the host window, and an
// injected click to the frame that shows the cursor at the click.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>

#include "bench_start_scope.h"
#include "gdi.h"
#include "graphics/host_window.h"
#include "output_state.h"
#include "window.h"

namespace {

bool StartToFirstFrame() {
    SetCurDispDev(DISP_DEV_VGA);
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
    if (InitGUI(0, nullptr) != 0) return false;
    ReinitDesktopEx(FALSE);  // answered after the desktop's first repaint
    HostFlush();
    return true;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    StartScope scope;
    for (auto _ : state) {
        if (!StartToFirstFrame()) {
            state.SkipWithError("InitGUI failed");
            break;
        }
        state.PauseTiming();
        TerminateGUI(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void BM_ClickToFrame(benchmark::State& state) {
    StartScope scope;
    if (!StartToFirstFrame()) {
        state.SkipWithError("InitGUI failed");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + (i++ % 2) * 400, y = 300;
        PushButton(SDL_MOUSEBUTTONDOWN, x, y);
        PushButton(SDL_MOUSEBUTTONUP, x, y);
        // The event thread moves the cursor; the flush puts that on the window.
        Point at{};
        for (int spin = 0; spin < 200000; ++spin) {
            GetCursorPos(&at);
            if (at.x == x && at.y == y) break;
            std::this_thread::yield();
        }
        HostFlush();
        if (at.x != x) {
            state.SkipWithError("the click did not reach the cursor");
            break;
        }
    }
    TerminateGUI(0);
}
BENCHMARK(BM_ClickToFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
