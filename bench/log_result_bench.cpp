// The log result list over 1,000, 10,000 and 65,535 entries (65,535 is the
// most it shows): from the engine's search to the list's first paint (the
// dialog shown with its first rows). Goal: within a frame (16.7 ms) at
// 65,535 rows. Beside it, filled_ms: from the search to the last row added
// (the rest of the rows come in slices after the first paint), which grows
// linearly with the rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>

#include "bench_app.h"
#include "config.h"
#include "control.h"
#include "graphics/host_window.h"
#include "list_first_paint.h"
#include "log_result_dialog.h"
#include "screen_dialog.h"
#include "window.h"

namespace {

int g_entries = 0;

// The time the last entry was read, when a filling is measured.
bool g_measureFill = false;
std::chrono::steady_clock::time_point g_filled;

void ServeEntry(LogEntry* entry, const LogSearchResult*, int index, int) {
    if (g_measureFill && index == g_entries) {
        g_filled = std::chrono::steady_clock::now();
        g_measureFill = false;
        PostMessage(g_logResultWindow, MSG_CLOSE, 0, 0);
    }
    entry->time = 1765785600 + index;
    entry->major = 1 + index % 4;
    entry->minor = entry->major == 3 ? 112 : 1;
    entry->paramType = 8;
}

void ServeCount(LogSearchResult* result) { result->count = g_entries; }

int ServeSearch(int, int, int, int, void* handle) {
    static_cast<LogSearchResult*>(handle)->count = g_entries;
    return 0;
}

// The time the list was opened.
std::chrono::steady_clock::time_point g_opened;

// The result list's dialog, with its list's first paint timed: unless the
// filling is measured, that paint closes the dialog.
LRESULT MeasuredDialog(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = LogResultDialogProc(dialog, message, wParam, lParam);
    if (message == MSG_INITDIALOG) {
        listpaint::Watch(dialog, IDC_LOG_LIST, [](HWND list) {
            if (!g_measureFill) PostMessage(GetParent(list), MSG_CLOSE, 0, 0);
        });
    }
    return result;
}

// Opens the list over the engine's result and returns the seconds from the
// opening to the end of the list's first paint (the closing that follows is
// not counted).
double OpenToFirstPaint(HWND host) {
    EngineFindRecordFiles(3, 65535, 0, INT_MAX, GetLogSearchResult());
    g_opened = std::chrono::steady_clock::now();
    listpaint::g_painted = g_opened;
    RunScreenDialog(host, MeasuredDialog, {SystemInfo.win_width, SystemInfo.win_height, "", SCREEN_EXSTYLE_FRAMED});
    HostFlush();
    return std::chrono::duration<double>(listpaint::g_painted - g_opened).count();
}

void BM_LogResultListFirstPaint(benchmark::State& state) {
    g_entries = static_cast<int>(state.range(0));
    BenchApp app;
    if (!app.ok()) return state.SkipWithError("InitGUI failed");
    g_engineOps.SearchLog = ServeEntry;
    g_engineOps.GetLogSearchResult = ServeCount;
    g_engineOps.FindRecordFiles = ServeSearch;
    // Once before: the rows' memory then comes from the heap as it does
    // when the list is opened again, not from pages the process never
    // touched (the first opening's cost on this machine, up to 13 us a
    // page).
    const double first = OpenToFirstPaint(app.host());
    // The whole list filled twice, the second time measured: its rows'
    // memory then comes from the heap too.
    for (int round = 0; round < 2; ++round) {
        g_measureFill = true;
        OpenToFirstPaint(app.host());
    }
    state.counters["filled_ms"] = std::chrono::duration<double, std::milli>(g_filled - g_opened).count();
    for (auto _ : state) state.SetIterationTime(OpenToFirstPaint(app.host()));
    state.counters["first_open_ms"] = first * 1e3;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LogResultListFirstPaint)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(LOG_RESULT_ROWS_MAX)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
