// The record search's result list at 100, 1,000 and 4,000 found files (4,000
// is the most it shows): from its opening to the end of the list's first
// paint (the dialog shown with its first rows, each read from the engine,
// filled and checked, and the total of the checked files), and a click on
// one row's check box of the whole list to the repaint it asks for (the
// total of the checked files counted again). Goal: both within a frame
// (16.7 ms) at 4,000 rows. Beside the opening: filled_ms, from the opening
// to the last file read (the rows after the first ones come in slices after
// the first paint), which grows linearly with the rows, and slice_ms, the
// longest slice: what a click made while the list fills may wait for before
// it is handled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

#include "app_messages.h"
#include "bench_app.h"
#include "config.h"
#include "control.h"
#include "graphics/host_window.h"
#include "list_first_paint.h"
#include "screen_dialog.h"
#include "search_result_dialog.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_files = 0;
bool g_measureFill = false;  // the time the last file is read, when a filling is measured
Clock::time_point g_opened, g_filled;
double g_longestSlice = 0;  // seconds

int ServeFile(int, int index, RecordFileInfo* file) {
    if (index < 1 || index > g_files) return -1;
    std::memset(file, 0, sizeof *file);
    file->channel = static_cast<uint8_t>(1 + index % 16);
    file->start = 1765785600 + 600 * index;
    file->stop = file->start + 599;
    file->size = 64u * 1024 * 1024 + static_cast<uint32_t>(index);
    file->locked = index % 7 == 0;
    return 0;
}

int ServeFileInfo(void* handle, RecordFileInfo* file) {
    const int index = handle ? *static_cast<int*>(handle) : 0;
    if (g_measureFill && index == g_files) {
        g_filled = Clock::now();
        g_measureFill = false;
    }
    return ServeFile(0, index, file);
}

// What runs once the list has painted for the first time (on the dialog's
// thread, from a message posted then); then the dialog closes.
std::function<void(HWND dialog)> g_afterFirstPaint;
constexpr int kRun = MSG_USER + 0x100;

// The result dialog, its list's first paint timed, its slices timed; after the first
// paint it runs g_afterFirstPaint, or waits for the last file when the
// filling is measured, and closes.
LRESULT Measured(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    if (message == kRun) {
        if (g_afterFirstPaint) g_afterFirstPaint(dialog);
        if (g_measureFill) {
            PostMessage(dialog, kRun, 0, 0);  // behind the next slice
            return 0;
        }
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return 0;
    }
    const Clock::time_point start = Clock::now();
    const LRESULT result = SearchResultDialogProc(dialog, message, wParam, lParam);
    if (message == MSG_RESULT_FILL)
        g_longestSlice = std::max(g_longestSlice, std::chrono::duration<double>(Clock::now() - start).count());
    if (message == MSG_INITDIALOG)
        listpaint::Watch(dialog, IDC_RESULT_LIST, [](HWND list) { PostMessage(GetParent(list), kRun, 0, 0); });
    return result;
}

// Opens the list and returns the seconds from the opening to the end of the
// list's first paint.
double OpenToFirstPaint(HWND host) {
    g_opened = Clock::now();
    listpaint::g_painted = g_opened;
    RunMenuScreen(host, Measured, "searchresult", SystemInfo, SCREEN_EXSTYLE_FRAMED);
    HostFlush();
    return std::chrono::duration<double>(listpaint::g_painted - g_opened).count();
}

class ResultWorld {
public:
    explicit ResultWorld(int files) {
        g_files = files;
        SetFoundFileCount(files);
        g_engineOps.GetRecordFile = ServeFile;
        g_engineOps.GetRecordFileInfo = ServeFileInfo;
    }
    ~ResultWorld() {
        g_afterFirstPaint = nullptr;
        g_measureFill = false;
    }
    ResultWorld(const ResultWorld&) = delete;
    ResultWorld& operator=(const ResultWorld&) = delete;

    BenchApp app;
};

void BM_SearchResultOpen(benchmark::State& state) {
    ResultWorld world(static_cast<int>(state.range(0)));
    if (!world.app.ok()) return state.SkipWithError("InitGUI failed");
    // Once before: the rows' memory then comes from the heap as it does when
    // the list is opened again (first_open_ms is that first opening).
    const double first = OpenToFirstPaint(world.app.host());
    // The whole list filled twice, the second time measured.
    for (int round = 0; round < 2; ++round) {
        g_measureFill = true;
        g_longestSlice = 0;
        OpenToFirstPaint(world.app.host());
    }
    state.counters["filled_ms"] = std::chrono::duration<double, std::milli>(g_filled - g_opened).count();
    state.counters["slice_ms"] = g_longestSlice * 1e3;
    for (auto _ : state) state.SetIterationTime(OpenToFirstPaint(world.app.host()));
    state.counters["first_open_ms"] = first * 1e3;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SearchResultOpen)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A press and release on the check box of one of the first rows of the whole
// list (unchecked, then checked again), and the paints that follow.
void BM_SearchResultCheckClick(benchmark::State& state) {
    ResultWorld world(static_cast<int>(state.range(0)));
    if (!world.app.ok()) return state.SkipWithError("InitGUI failed");
    bool clicked = false;
    g_afterFirstPaint = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_RESULT_LIST);
        if (!list || list == HWND_INVALID) return;
        BenchApp::Pump(dialog);  // the rest of the rows
        const int header = GetCurFontHeight() + 7, row = GetCurFontHeight() + 6;
        int i = 0;
        for (auto _ : state) {
            const LPARAM at = MAKELPARAM_XY(6, header + row * (i++ % 8) + row / 2);
            SendMessage(list, MSG_LBUTTONDOWN, 0, at);
            SendMessage(list, MSG_LBUTTONUP, 0, at);
            BenchApp::Pump(dialog);
        }
        clicked = SendMessage(list, LVM_GETITEMCOUNT, 0, 0) == state.range(0);
    };
    OpenToFirstPaint(world.app.host());
    if (!clicked) state.SkipWithError("the list did not open whole");
}
BENCHMARK(BM_SearchResultCheckClick)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
