// The window system's start to its first frame on the host window, and an
// injected click to the frame that shows the cursor at the click; and the
// whole program as a process, from its start to its stop after the first
// frame, beside a minimal SDL2 program that shows one frame (under X only).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench_ratio.h"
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

// ---- Whole processes ---------------------------------------------------------

struct ProcessTimes {
    double wall = 0;  // seconds from the start to the exit
    double cpu = 0;   // user and system seconds of the process
    bool ok = false;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs path from dir with its output thrown away, as the program's own
// headless runs do (SVTGUI_EXIT_AFTER_FIRST_FRAME=1).
ProcessTimes RunProcess(const char* path, const char* dir) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (chdir(dir) != 0 || null < 0) _exit(127);
        dup2(null, 1);
        dup2(null, 2);
        setenv("SVTGUI_EXIT_AFTER_FIRST_FRAME", "1", 1);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    ProcessTimes t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

// One run of each a sample, alternating which goes first; wall time and
// processor time as ratios of the medians (time_over_sdl2, cpu_over_sdl2).
void BM_ProgramFirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0]) return state.SkipWithError("no X display (DISPLAY)");
    std::vector<double> oursWall, oursCpu, sdlWall, sdlCpu;
    auto one = [&](bool program) {
        const ProcessTimes t = program ? RunProcess(SVT_PROGRAM, SVT_RUN_DIR) : RunProcess(SVT_SDL_FIRST_FRAME, ".");
        (program ? oursWall : sdlWall).push_back(t.wall);
        (program ? oursCpu : sdlCpu).push_back(t.cpu);
        return t.ok;
    };
    bool ok = true;
    for (auto _ : state) {
        const bool programFirst = oursWall.size() % 2 == 0;
        ok = one(programFirst) && one(!programFirst) && ok;
    }
    if (!ok) state.SkipWithError("a process failed");
    using benchratio::Median;
    state.counters["ours_ms"] = Median(oursWall) * 1e3;
    state.counters["sdl2_ms"] = Median(sdlWall) * 1e3;
    state.counters["ours_cpu_ms"] = Median(oursCpu) * 1e3;
    state.counters["sdl2_cpu_ms"] = Median(sdlCpu) * 1e3;
    state.counters["time_over_sdl2"] = Median(oursWall) / Median(sdlWall);
    state.counters["cpu_over_sdl2"] = Median(oursCpu) / Median(sdlCpu);
}
BENCHMARK(BM_ProgramFirstFrame)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
