// The log result list over 10,000 entries: from the engine's search to the
// list's first paint (every row read from the engine and filled, the
// dialog shown). Goal: under a second on the development machine.
#include <benchmark/benchmark.h>

#include <climits>

#include "bench_app.h"
#include "config.h"
#include "control.h"
#include "graphics/host_window.h"
#include "log_result_dialog.h"
#include "screen_dialog.h"

namespace {

constexpr int kEntries = 10000;

void ServeEntry(LogEntry* entry, const LogSearchResult*, int index, int) {
    entry->time = 1765785600 + index;
    entry->major = 1 + index % 4;
    entry->minor = entry->major == 3 ? 112 : 1;
    entry->paramType = 8;
}

void ServeCount(LogSearchResult* result) { result->count = kEntries; }

int ServeSearch(int, int, int, int, void* handle) {
    static_cast<LogSearchResult*>(handle)->count = kEntries;
    return 0;
}

// The result list, closed once its first paint is done.
LRESULT ClosingAfterPaint(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = LogResultDialogProc(dialog, message, wParam, lParam);
    if (message == MSG_PAINT) PostMessage(dialog, MSG_CLOSE, 0, 0);
    return result;
}

void BM_LogResultListFirstPaint(benchmark::State& state) {
    BenchApp app;
    if (!app.ok()) return state.SkipWithError("InitGUI failed");
    g_engineOps.SearchLog = ServeEntry;
    g_engineOps.GetLogSearchResult = ServeCount;
    g_engineOps.FindRecordFiles = ServeSearch;
    for (auto _ : state) {
        EngineFindRecordFiles(3, 65535, 0, INT_MAX, GetLogSearchResult());
        RunScreenDialog(app.host(), ClosingAfterPaint,
                        {SystemInfo.win_width, SystemInfo.win_height, "", SCREEN_EXSTYLE_FRAMED});
        HostFlush();
    }
}
BENCHMARK(BM_LogResultListFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
