// The record search's result list at 100, 1,000 and 4,000 found files (4,000
// is the most it shows): the dialog from its opening to the list's first
// paint (every file read from the engine, its row filled and checked, the
// total of the checked files shown), and a click on one row's check box to
// the repaint it asks for (the total of the checked files counted again).
// Goal: both within a frame (16.7 ms) at 4,000 rows, and growing linearly.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

#include "bench_app.h"
#include "config.h"
#include "control.h"
#include "screen_dialog.h"
#include "search_result_dialog.h"

namespace {

int g_files = 0;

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
    return ServeFile(0, handle ? *static_cast<int*>(handle) : 0, file);
}

// What runs once the list has painted for the first time; then the dialog
// closes.
std::function<void(HWND dialog)> g_afterFirstPaint;
constexpr int kRun = MSG_USER + 1;

LRESULT Measured(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    if (message == kRun) {
        if (g_afterFirstPaint) g_afterFirstPaint(dialog);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return 0;
    }
    const LRESULT result = SearchResultDialogProc(dialog, message, wParam, lParam);
    if (message == MSG_PAINT) PostMessage(dialog, kRun, 0, 0);
    return result;
}

void Open(HWND host) { RunMenuScreen(host, Measured, "searchresult", SystemInfo, SCREEN_EXSTYLE_FRAMED); }

class ResultWorld {
public:
    explicit ResultWorld(int files) {
        g_files = files;
        SetFoundFileCount(files);
        g_engineOps.GetRecordFile = ServeFile;
        g_engineOps.GetRecordFileInfo = ServeFileInfo;
    }
    ~ResultWorld() { g_afterFirstPaint = nullptr; }
    ResultWorld(const ResultWorld&) = delete;
    ResultWorld& operator=(const ResultWorld&) = delete;

    BenchApp app;
};

void BM_SearchResultOpen(benchmark::State& state) {
    ResultWorld world(static_cast<int>(state.range(0)));
    if (!world.app.ok()) return state.SkipWithError("InitGUI failed");
    for (auto _ : state) Open(world.app.host());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SearchResultOpen)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A press and release on the check box of one of the first rows (unchecked,
// then checked again), and the paints that follow.
void BM_SearchResultCheckClick(benchmark::State& state) {
    ResultWorld world(static_cast<int>(state.range(0)));
    if (!world.app.ok()) return state.SkipWithError("InitGUI failed");
    bool clicked = false;
    g_afterFirstPaint = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_RESULT_LIST);
        if (!list || list == HWND_INVALID) return;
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
    Open(world.app.host());
    if (!clicked) state.SkipWithError("the list did not open whole");
}
BENCHMARK(BM_SearchResultCheckClick)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
