// Message queues side by side with SDL2's event queue and a plain mutex +
// condition-variable ring: posting and dispatching a batch of messages on
// one thread (items per second), and a synchronous round trip to another
// thread (our cross-thread SendMessage; SDL_PushEvent answered through an
// SDL semaphore; a request answered through a condition variable).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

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
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) PostMessage(w, MSG_USER, i, 1);
        while (PeekMessage(&msg, w, 0, 0, PM_REMOVE)) sum += DispatchMessage(&msg);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * batch);
    world.DropWindow();
}
BENCHMARK(BM_PostDispatch)->Arg(1)->Arg(32);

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

// ---- round trips ---------------------------------------------------------------

void BM_SendRoundTrip(benchmark::State& state) {
    QueueWorld world;
    std::atomic<HWND> window{nullptr};
    std::thread gui([&] {
        HWND w = world.MakeWindow();
        window = w;
        Message msg;
        while (GetMessage(&msg, w)) DispatchMessage(&msg);
        world.DropWindow();
    });
    while (!window.load()) std::this_thread::yield();
    HWND w = window.load();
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
