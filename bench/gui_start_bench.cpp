// The window system's start to its first frame on the host window, and an
// injected click to the frame that shows the cursor at the click; and the
// whole program as a process, from its start to the last present of its
// first whole frame and to its stop after it, beside a minimal SDL2 program
// that shows one frame (under X only).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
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
    double wall = 0;   // seconds from the start to the exit
    double cpu = 0;    // user and system seconds of the process
    double shown = 0;  // seconds from the start to the end of its first frame's last present
    bool ok = false;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// The monotonic clock's nanoseconds in the line "First frame on the window:
// <n> ns" of the output; -1 when it has none.
long long ShownAt(const std::string& output) {
    static constexpr char kLine[] = "First frame on the window: ";
    const size_t at = output.find(kLine);
    return at == std::string::npos ? -1 : std::atoll(output.c_str() + at + sizeof kLine - 1);
}

// Runs path from dir as the program's own headless runs do
// (SVTGUI_EXIT_AFTER_FIRST_FRAME=1), its errors thrown away and its output
// read for the time its first frame was shown.
ProcessTimes RunProcess(const char* path, const char* dir) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (chdir(dir) != 0 || null < 0) _exit(127);
        dup2(out[1], 1);
        dup2(null, 2);
        setenv("SVTGUI_EXIT_AFTER_FIRST_FRAME", "1", 1);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char chunk[4096];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) != 0;) {
        if (n > 0) output.append(chunk, static_cast<size_t>(n));
        else if (errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    ProcessTimes t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    const long long shown = ShownAt(output);
    const long long started = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    t.shown = static_cast<double>(shown - started) * 1e-9;
    t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && shown > started;
    return t;
}

// One run of each a sample, alternating which goes first. The goal's figure
// is first_frame_over_sdl2: from the start to the end of the last present of
// the first whole frame (the program's live view; the anchor's one frame),
// ours over the anchor's, medians. Beside it the whole run to the exit, wall
// time (time_over_sdl2) and processor time (cpu_over_sdl2).
void BM_ProgramFirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0]) return state.SkipWithError("no X display (DISPLAY)");
    std::vector<double> oursWall, oursCpu, oursShown, sdlWall, sdlCpu, sdlShown;
    auto one = [&](bool program) {
        const ProcessTimes t = program ? RunProcess(SVT_PROGRAM, SVT_RUN_DIR) : RunProcess(SVT_SDL_FIRST_FRAME, ".");
        (program ? oursWall : sdlWall).push_back(t.wall);
        (program ? oursCpu : sdlCpu).push_back(t.cpu);
        (program ? oursShown : sdlShown).push_back(t.shown);
        return t.ok;
    };
    bool ok = true;
    for (auto _ : state) {
        const bool programFirst = oursWall.size() % 2 == 0;
        ok = one(programFirst) && one(!programFirst) && ok;
    }
    if (!ok) state.SkipWithError("a process failed or did not say when its frame was shown");
    using benchratio::Median;
    state.counters["first_frame_ms"] = Median(oursShown) * 1e3;
    state.counters["sdl2_first_frame_ms"] = Median(sdlShown) * 1e3;
    state.counters["first_frame_over_sdl2"] = Median(oursShown) / Median(sdlShown);
    state.counters["ours_ms"] = Median(oursWall) * 1e3;
    state.counters["sdl2_ms"] = Median(sdlWall) * 1e3;
    state.counters["ours_cpu_ms"] = Median(oursCpu) * 1e3;
    state.counters["sdl2_cpu_ms"] = Median(sdlCpu) * 1e3;
    state.counters["time_over_sdl2"] = Median(oursWall) / Median(sdlWall);
    state.counters["cpu_over_sdl2"] = Median(oursCpu) / Median(sdlCpu);
}
BENCHMARK(BM_ProgramFirstFrame)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
