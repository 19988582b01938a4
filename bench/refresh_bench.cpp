// The refresh queue: painting threads queue their rectangles and the timer
// thread's pass merges them into one or two boxes for the engine. A batch of
// 1, 16 and 300 rectangles queued and drained per iteration (rectangles per
// second); the engine's repaint call does nothing here.
#include <benchmark/benchmark.h>

#include "engine_port.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

namespace {

int IgnoreRefresh(int, const RefreshRect*) { return 0; }

void BM_RefreshPass(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(0));
    InitFreeQMSGList();
    InitRefreshQueue();
    MainWindowRecord rec{};
    rec.DataType = WINDOW_DATA_LIVE;
    rec.WinType = WINDOW_TYPE_MAIN;
    rec.MainWin = &rec;
    RegisterWindowHandle(&rec);
    EnginePort port{};
    port.RefreshDisplayRect = IgnoreRefresh;
    InstallEnginePort(&port);
    int handed = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            const int x = (i * 37) % 1000, y = (i * 11) % 700;
            SendRefreshMessage(&rec, MSG_REFRESHRECT, MAKELONG(x, y), MAKELONG(x + 24, y + 16));
        }
        handed += HandleRefreshMsgs();
    }
    benchmark::DoNotOptimize(handed);
    state.SetItemsProcessed(state.iterations() * batch);
    InstallEnginePort(nullptr);
    UnregisterWindowHandle(&rec);
    TerminateRefreshQueue();
    DestroyFreeQMSGList();
}
BENCHMARK(BM_RefreshPass)->Arg(1)->Arg(16)->Arg(300);

}  // namespace
