// Message queues side by side with SDL2's event queue and a plain mutex +
// condition-variable ring: posting and dispatching a batch of messages on
// one thread (items per second; time_over_sdl2 against SDL_PushEvent and
// SDL_PollEvent of the same batch), a stream of 1e4, 1e5 and 1e6 messages
// posted from another thread to a GUI thread that waits in GetMessage
// (time_over_sdl2 against SDL_PushEvent to a thread waiting in
// SDL_WaitEvent; a full queue is tried again on both sides), and a
// synchronous round trip to another thread (our cross-thread SendMessage;
// SDL_PushEvent answered through an SDL semaphore; a request answered
// through a condition variable); and the wake-up of a sleeping thread by one
// message (see BM_WakeSleepingThread).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "window.h"
#include "window/message_queue.h"

namespace {

LRESULT CountingProc(HWND, int message, WPARAM wParam, LPARAM lParam) {
    return message + static_cast<LRESULT>(wParam) + lParam;
}

// A thread table, a notify heap and a main window of the calling thread.
class QueueWorld {
public:
    QueueWorld() {
        InitFreeQMSGList();
        InitThreadTable();
    }
    ~QueueWorld() {
        TerminateThreadTable();
        DestroyFreeQMSGList();
    }
    QueueWorld(const QueueWorld&) = delete;
    QueueWorld& operator=(const QueueWorld&) = delete;

    // Called on the thread that is to own the window.
    HWND MakeWindow() {
        info_ = NewThreadInfo();
        rec_ = MainWindowRecord{};
        rec_.DataType = WINDOW_DATA_LIVE;
        rec_.WinType = WINDOW_TYPE_MAIN;
        rec_.WinProc = CountingProc;
        rec_.MainWin = &rec_;
        rec_.MsgQueue = info_->queue;
        rec_.OwnerThread = pthread_self();
        info_->firstMainWin = &rec_;
        RegisterWindowHandle(&rec_);  // as creation enters a window in the live-handle table
        return &rec_;
    }
    void DropWindow() {
        UnregisterWindowHandle(&rec_);
        FreeThreadInfo(info_);
        info_ = nullptr;
    }

private:
    ThreadInfo* info_ = nullptr;
    MainWindowRecord rec_{};
};

void BM_PostDispatch(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    QueueWorld world;
    HWND w = world.MakeWindow();
    Message msg;
    LRESULT sum = 0;
    const auto ours = [&] {
        for (int i = 0; i < batch; ++i) PostMessage(w, MSG_USER, i, 1);
        while (PeekMessage(&msg, w, 0, 0, PM_REMOVE)) sum += DispatchMessage(&msg);
    };
    for (auto _ : state) ours();
    if (SDL_Init(SDL_INIT_EVENTS) == 0) {
        SDL_Event ev{};
        ev.type = SDL_RegisterEvents(1);
        SDL_Event out;
        benchratio::Report(state, "sdl2", ours, [&] {
            for (int i = 0; i < batch; ++i) {
                ev.user.code = i;
                SDL_PushEvent(&ev);
            }
            while (SDL_PollEvent(&out)) sum += CountingProc(nullptr, MSG_USER, out.user.code, 1);
        });
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * batch);
    world.DropWindow();
}
BENCHMARK(BM_PostDispatch)->Arg(1)->Arg(32);

// ---- a stream of posts from another thread -------------------------------------

std::atomic<long> g_dispatched{0};

// Waiting for room in a full queue, the same on both sides: polling for a
// moment, then giving the processor away.
class Backoff {
public:
    void Wait() {
        if (++polls_ < 2000) {
            __builtin_ia32_pause();
            return;
        }
        std::this_thread::yield();
    }
    void Reset() { polls_ = 0; }

private:
    int polls_ = 0;
};

LRESULT CountOnGuiThread(HWND, int message, WPARAM, LPARAM) {
    if (message == MSG_USER) g_dispatched.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

// A GUI thread in its message loop, counting what it dispatches.
class GuiThread {
public:
    explicit GuiThread(QueueWorld* world) : thread_([this, world] {
        HWND w = world->MakeWindow();
        w->WinProc = CountOnGuiThread;
        window_ = w;
        Message msg;
        while (GetMessage(&msg, w)) DispatchMessage(&msg);
        world->DropWindow();
    }) {
        while (!window_.load()) std::this_thread::yield();
    }
    ~GuiThread() {
        PostQuitMessage(window_.load());
        thread_.join();
    }
    GuiThread(const GuiThread&) = delete;
    GuiThread& operator=(const GuiThread&) = delete;

    // n messages posted (a full ring tried again) and all of them dispatched.
    void Stream(long n) {
        HWND w = window_.load();
        const long target = g_dispatched.load() + n;
        Backoff backoff;
        for (long i = 0; i < n; ++i) {
            while (PostMessage(w, MSG_USER, static_cast<WPARAM>(i), 1) == -2) backoff.Wait();
            backoff.Reset();
        }
        while (g_dispatched.load() < target) backoff.Wait();
    }

private:
    std::atomic<HWND> window_{nullptr};
    std::thread thread_;
};

// The same with SDL2: a thread waiting in SDL_WaitEvent.
class SdlThread {
public:
    explicit SdlThread(Uint32 type) : type_(type), thread_([this] {
        SDL_Event ev;
        while (SDL_WaitEvent(&ev)) {
            if (ev.type != type_) continue;
            if (ev.user.code < 0) break;
            count_.fetch_add(1, std::memory_order_relaxed);
        }
    }) {}
    ~SdlThread() {
        SDL_Event ev{};
        ev.type = type_;
        ev.user.code = -1;
        while (SDL_PushEvent(&ev) != 1) std::this_thread::yield();
        thread_.join();
    }
    SdlThread(const SdlThread&) = delete;
    SdlThread& operator=(const SdlThread&) = delete;

    void Stream(long n) {
        const long target = count_.load() + n;
        SDL_Event ev{};
        ev.type = type_;
        Backoff backoff;
        for (long i = 0; i < n; ++i) {
            ev.user.code = static_cast<Sint32>(i & 0x3FFFFFFF);
            while (SDL_PushEvent(&ev) != 1) backoff.Wait();
            backoff.Reset();
        }
        while (count_.load() < target) backoff.Wait();
    }

private:
    Uint32 type_;
    std::atomic<long> count_{0};
    std::thread thread_;
};

void BM_PostStream(benchmark::State& state) {
    const long n = state.range(0);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return state.SkipWithError(SDL_GetError());
    {
        QueueWorld world;
        GuiThread gui(&world);
        SdlThread sdl(SDL_RegisterEvents(1));
        for (auto _ : state) gui.Stream(n);
        // Rounds of at least one stream each, alternating.
        const auto t = benchratio::Report(state, "sdl2", [&] { gui.Stream(n); }, [&] { sdl.Stream(n); });
        state.counters["ours_ns_per_message"] = t.ours * 1e9 / static_cast<double>(n);
        state.counters["sdl2_ns_per_message"] = t.theirs * 1e9 / static_cast<double>(n);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PostStream)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlPushPoll(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const Uint32 type = SDL_RegisterEvents(1);
    SDL_Event ev{};
    ev.type = type;
    LRESULT sum = 0;
    SDL_Event out;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            ev.user.code = i;
            SDL_PushEvent(&ev);
        }
        while (SDL_PollEvent(&out)) sum += CountingProc(nullptr, MSG_USER, out.user.code, 1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * batch);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
BENCHMARK(BM_SdlPushPoll)->Arg(1)->Arg(32);

// The textbook queue: a fixed ring under a mutex, a condition variable to
// wake a waiting reader.
class MutexCvQueue {
public:
    bool Push(const Message& m) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const size_t next = (write_ + 1) % ring_.size();
            if (next == read_) return false;
            ring_[write_] = m;
            write_ = next;
        }
        cv_.notify_one();
        return true;
    }
    bool TryPop(Message* m) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (read_ == write_) return false;
        *m = ring_[read_];
        read_ = (read_ + 1) % ring_.size();
        return true;
    }
    void Pop(Message* m) {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return read_ != write_; });
        *m = ring_[read_];
        read_ = (read_ + 1) % ring_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::array<Message, 64> ring_{};
    size_t read_ = 0;
    size_t write_ = 0;
};

void BM_MutexCvPushPop(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    MutexCvQueue q;
    Message msg{};
    LRESULT sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) q.Push(Message{nullptr, MSG_USER, static_cast<WPARAM>(i), 1, 0, nullptr});
        while (q.TryPop(&msg)) sum += CountingProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MutexCvPushPop)->Arg(1)->Arg(32);

// ---- the wake-up of a sleeping thread ------------------------------------------

// A GUI thread in GetMessage over one window of the world until its quit
// message; the window, once it exists (its procedure replaced by proc when
// one is given).
HWND StartGuiLoop(QueueWorld& world, std::thread& gui, WNDPROC proc) {
    std::atomic<HWND> window{nullptr};
    gui = std::thread([&world, &window, proc] {
        HWND w = world.MakeWindow();
        if (proc) w->WinProc = proc;
        window = w;
        Message msg;
        while (GetMessage(&msg, w)) DispatchMessage(&msg);
        world.DropWindow();
    });
    while (!window.load()) std::this_thread::yield();
    return window.load();
}

// One message posted to a thread that sleeps for want of messages, from the
// post to the moment its handler runs: our PostMessage to a GUI thread in
// GetMessage and its window procedure, beside SDL_PushEvent to a thread in
// SDL_WaitEvent and the return of that call. Each sample lets the receiver
// fall asleep first (kSettle), and the two sides alternate sample by sample.
// With range 1 SDL2's video subsystem is started too (under X its driver
// wakes a waiting thread through the display connection; on the event
// subsystem alone SDL2 2.26 waits by polling every millisecond).

using WakeClock = std::chrono::steady_clock;
constexpr auto kSettle = std::chrono::milliseconds(3);

std::atomic<int64_t> g_wokenAt{0};

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(WakeClock::now().time_since_epoch()).count();
}

LRESULT StampOnGuiThread(HWND, int message, WPARAM, LPARAM) {
    if (message == MSG_USER) g_wokenAt.store(NowNs(), std::memory_order_release);
    return 0;
}

// Posts through post() and waits for the receiver's stamp: nanoseconds.
template <class Post>
double OneWake(Post post) {
    std::this_thread::sleep_for(kSettle);
    g_wokenAt.store(0, std::memory_order_relaxed);
    const int64_t start = NowNs();
    post();
    int64_t woken = 0;
    while ((woken = g_wokenAt.load(std::memory_order_acquire)) == 0) std::this_thread::yield();
    return static_cast<double>(woken - start);
}

void BM_WakeSleepingThread(benchmark::State& state) {
    const Uint32 subsystems = SDL_INIT_EVENTS | (state.range(0) ? SDL_INIT_VIDEO : 0);
    if (SDL_Init(subsystems) != 0) return state.SkipWithError(SDL_GetError());
    const Uint32 type = SDL_RegisterEvents(1);
    std::thread sdlWaiter([type] {
        SDL_Event ev;
        while (SDL_WaitEvent(&ev)) {
            if (ev.type != type) continue;
            if (ev.user.code < 0) break;
            g_wokenAt.store(NowNs(), std::memory_order_release);
        }
    });
    {
        QueueWorld world;
        std::thread gui;
        HWND w = StartGuiLoop(world, gui, StampOnGuiThread);
        SDL_Event ev{};
        ev.type = type;
        const auto ours = [&] { return OneWake([&] { PostMessage(w, MSG_USER, 0, 0); }); };
        const auto theirs = [&] { return OneWake([&] { SDL_PushEvent(&ev); }); };
        std::vector<double> a, b;
        for (auto _ : state) {
            if (a.size() % 2 == 0) {
                a.push_back(ours());
                b.push_back(theirs());
            } else {
                b.push_back(theirs());
                a.push_back(ours());
            }
        }
        const double ourNs = benchratio::Median(a), theirNs = benchratio::Median(b);
        state.counters["ours_us"] = ourNs / 1e3;
        state.counters["sdl2_us"] = theirNs / 1e3;
        state.counters["time_over_sdl2"] = theirNs > 0 ? ourNs / theirNs : 0;
        PostQuitMessage(w);
        gui.join();
        ev.user.code = -1;
        SDL_PushEvent(&ev);
        sdlWaiter.join();
    }
    SDL_QuitSubSystem(subsystems);
}
BENCHMARK(BM_WakeSleepingThread)->Arg(0)->Arg(1)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- round trips ---------------------------------------------------------------

void BM_SendRoundTrip(benchmark::State& state) {
    QueueWorld world;
    std::thread gui;
    HWND w = StartGuiLoop(world, gui, nullptr);
    LRESULT sum = 0;
    for (auto _ : state) sum += SendMessage(w, MSG_USER, 1, 2);
    benchmark::DoNotOptimize(sum);
    PostQuitMessage(w);
    gui.join();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendRoundTrip)->UseRealTime();

void BM_SdlRoundTrip(benchmark::State& state) {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const Uint32 type = SDL_RegisterEvents(1);
    SDL_sem* answered = SDL_CreateSemaphore(0);
    std::atomic<bool> ready{false};
    std::thread server([&] {
        ready = true;
        SDL_Event ev;
        while (SDL_WaitEvent(&ev)) {
            if (ev.type != type) continue;
            if (ev.user.code < 0) break;
            *static_cast<LRESULT*>(ev.user.data1) = CountingProc(nullptr, MSG_USER, 1, 2);
            SDL_SemPost(answered);
        }
    });
    while (!ready.load()) std::this_thread::yield();
    SDL_Event ev{};
    ev.type = type;
    LRESULT result = 0;
    LRESULT sum = 0;
    for (auto _ : state) {
        ev.user.code = 0;
        ev.user.data1 = &result;
        SDL_PushEvent(&ev);
        SDL_SemWait(answered);
        sum += result;
    }
    benchmark::DoNotOptimize(sum);
    ev.user.code = -1;
    SDL_PushEvent(&ev);
    server.join();
    SDL_DestroySemaphore(answered);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SdlRoundTrip)->UseRealTime();

void BM_MutexCvRoundTrip(benchmark::State& state) {
    MutexCvQueue requests;
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    LRESULT result = 0;
    std::thread server([&] {
        Message msg;
        for (;;) {
            requests.Pop(&msg);
            if (msg.message < 0) break;
            const LRESULT r = CountingProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            {
                std::lock_guard<std::mutex> lock(mutex);
                result = r;
                done = true;
            }
            cv.notify_one();
        }
    });
    LRESULT sum = 0;
    for (auto _ : state) {
        requests.Push(Message{nullptr, MSG_USER, 1, 2, 0, nullptr});
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return done; });
        done = false;
        sum += result;
    }
    benchmark::DoNotOptimize(sum);
    requests.Push(Message{nullptr, -1, 0, 0, 0, nullptr});
    server.join();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MutexCvRoundTrip)->UseRealTime();

}  // namespace
