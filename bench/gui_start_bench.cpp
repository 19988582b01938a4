// The window system's start to its first frame on the host window, and an
// injected click to the frame that shows the cursor at the click; and the
// whole program as a process, from its start to the last present of its
// first whole frame and to its stop after it, with what it cost, beside a
// minimal SDL2 program that shows one frame (under X only), and beside
// another build of the program when one is named.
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
#include <string_view>
#include <thread>
#include <utility>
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
    double wall = 0;      // seconds from the start to the exit
    double cpu = 0;       // user and system seconds of the process
    double faults = 0;    // its page faults
    double shown = 0;     // seconds from the start to the end of its first frame's last present
    double startCpu = -1;     // processor seconds until then, as the process says (-1: it does not)
    double startFaults = -1;  // page faults until then
    bool ok = false;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// The number after `line` in the output; -1 when it has none.
long long NumberAfter(const std::string& output, std::string_view line) {
    const size_t at = output.find(line);
    return at == std::string::npos ? -1 : std::atoll(output.c_str() + at + line.size());
}

// Runs path from dir as the program's own headless runs do
// (SVTGUI_EXIT_AFTER_FIRST_FRAME=1), its errors thrown away and its output
// read for the time its first frame was shown ("First frame on the window:
// <n> ns", the monotonic clock) and what it had cost by then ("Processor
// time to the first frame: <n> ns, page faults: <n>").
ProcessTimes RunProcess(const std::string& path, const std::string& dir) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (chdir(dir.c_str()) != 0 || null < 0) _exit(127);
        dup2(out[1], 1);
        dup2(null, 2);
        setenv("SVTGUI_EXIT_AFTER_FIRST_FRAME", "1", 1);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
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
    t.faults = static_cast<double>(usage.ru_minflt + usage.ru_majflt);
    const long long shown = NumberAfter(output, "First frame on the window: ");
    const long long started = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    t.shown = static_cast<double>(shown - started) * 1e-9;
    if (const long long cpu = NumberAfter(output, "Processor time to the first frame: "); cpu >= 0) {
        t.startCpu = static_cast<double>(cpu) * 1e-9;
        t.startFaults = static_cast<double>(NumberAfter(output, " ns, page faults: "));
    }
    t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && shown > started;
    return t;
}

// One process run again and again, and what its runs took.
struct Runs {
    Runs(std::string program, std::string folder) : path(std::move(program)), dir(std::move(folder)) {}

    std::string path;
    std::string dir;
    std::vector<double> wall, cpu, faults, shown, startCpu, startFaults;

    bool Run() {
        const ProcessTimes t = RunProcess(path, dir);
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
        faults.push_back(t.faults);
        shown.push_back(t.shown);
        if (t.startCpu >= 0) {
            startCpu.push_back(t.startCpu);
            startFaults.push_back(t.startFaults);
        }
        return t.ok;
    }
};

// One run of each a sample, in turns that rotate which goes first. The
// goal's figure is first_frame_over_sdl2: from the start to the end of the
// last present of the first whole frame (the program's live view; the
// anchor's one frame), ours over the anchor's, medians. Beside it the
// processor time and page faults until then (start_cpu_ms, start_faults,
// start_cpu_over_sdl2), and the whole run to the exit: wall time
// (time_over_sdl2), processor time (cpu_over_sdl2) and page faults. With
// SVT_BENCH_EARLIER_PROGRAM naming another build's guiapp (the tree before
// a change, built beside this one), that program takes its turn too, run
// from its own folder, and earlier_* gives its figures and *_over_earlier
// ours over them (it may not say what its start cost).
void BM_ProgramFirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0]) return state.SkipWithError("no X display (DISPLAY)");
    std::vector<Runs> runs;
    runs.emplace_back(SVT_PROGRAM, SVT_RUN_DIR);
    runs.emplace_back(SVT_SDL_FIRST_FRAME, ".");
    const char* earlier = std::getenv("SVT_BENCH_EARLIER_PROGRAM");
    if (earlier && earlier[0]) {
        const std::string path = earlier;
        const size_t slash = path.rfind('/');
        runs.emplace_back(path, slash == std::string::npos ? "." : path.substr(0, slash));
    }
    bool ok = true;
    size_t turn = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < runs.size(); ++i) ok = runs[(turn + i) % runs.size()].Run() && ok;
        ++turn;
    }
    if (!ok) state.SkipWithError("a process failed or did not say when its frame was shown");
    using benchratio::Median;
    const Runs& ours = runs[0];
    const Runs& sdl = runs[1];
    state.counters["first_frame_ms"] = Median(ours.shown) * 1e3;
    state.counters["sdl2_first_frame_ms"] = Median(sdl.shown) * 1e3;
    state.counters["first_frame_over_sdl2"] = Median(ours.shown) / Median(sdl.shown);
    state.counters["start_cpu_ms"] = Median(ours.startCpu) * 1e3;
    state.counters["sdl2_start_cpu_ms"] = Median(sdl.startCpu) * 1e3;
    state.counters["start_cpu_over_sdl2"] = Median(ours.startCpu) / Median(sdl.startCpu);
    state.counters["start_faults"] = Median(ours.startFaults);
    state.counters["sdl2_start_faults"] = Median(sdl.startFaults);
    state.counters["ours_ms"] = Median(ours.wall) * 1e3;
    state.counters["sdl2_ms"] = Median(sdl.wall) * 1e3;
    state.counters["ours_cpu_ms"] = Median(ours.cpu) * 1e3;
    state.counters["sdl2_cpu_ms"] = Median(sdl.cpu) * 1e3;
    state.counters["ours_faults"] = Median(ours.faults);
    state.counters["sdl2_faults"] = Median(sdl.faults);
    state.counters["time_over_sdl2"] = Median(ours.wall) / Median(sdl.wall);
    state.counters["cpu_over_sdl2"] = Median(ours.cpu) / Median(sdl.cpu);
    if (runs.size() < 3) return;
    const Runs& before = runs[2];
    state.counters["earlier_first_frame_ms"] = Median(before.shown) * 1e3;
    state.counters["earlier_cpu_ms"] = Median(before.cpu) * 1e3;
    state.counters["earlier_faults"] = Median(before.faults);
    state.counters["first_frame_over_earlier"] = Median(ours.shown) / Median(before.shown);
    state.counters["cpu_over_earlier"] = Median(ours.cpu) / Median(before.cpu);
    state.counters["faults_over_earlier"] = Median(ours.faults) / Median(before.faults);
    if (before.startCpu.empty()) return;
    state.counters["earlier_start_cpu_ms"] = Median(before.startCpu) * 1e3;
    state.counters["earlier_start_faults"] = Median(before.startFaults);
    state.counters["start_cpu_over_earlier"] = Median(ours.startCpu) / Median(before.startCpu);
}
BENCHMARK(BM_ProgramFirstFrame)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
