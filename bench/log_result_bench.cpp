// The log result list over 10,000 entries: from the engine's search to the
// list's first paint (every row read from the engine and filled, the
// dialog shown). Goal: under a second on the development machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "control.h"
#include "graphics/host_window.h"
#include "app_startup.h"
#include "gui_app.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "log_result_dialog.h"
#include "screen_dialog.h"
#include "window.h"

namespace {

constexpr int kEntries = 10000;

// The start reads "../res/..." and prints its progress: run it from tests/
// with its output thrown away, and go back afterwards.
class QuietStart {
public:
    QuietStart() {
        getcwd(cwd_, sizeof cwd_);
        chdir(SVT_SOURCE_DIR "/tests");
        std::fflush(stdout);
        out_ = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStart() {
        std::fflush(stdout);
        dup2(out_, 1);
        close(out_);
        chdir(cwd_);
    }

private:
    char cwd_[PATH_MAX] = ".";
    int out_ = -1;
};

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
    QuietStart quiet;
    SetCurDispDev(DISP_DEV_VGA);
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
    if (InitGUI(0, nullptr) != 0) {
        state.SkipWithError("InitGUI failed");
        return;
    }
    InitExtendedControls();
    AppStartup();
    MainWindowCreateInfo info{};
    info.Style = STYLE_VISIBLE;
    info.ExStyle = EXSTYLE_FULLSCREEN;
    info.Caption = "live view";
    info.WinProc = DefaultMainWinProc;
    info.Right = 1024;
    info.Bottom = 768;
    HWND host = CreateMainWindow(&info);
    g_engineOps.SearchLog = ServeEntry;
    g_engineOps.GetLogSearchResult = ServeCount;
    g_engineOps.FindRecordFiles = ServeSearch;
    for (auto _ : state) {
        EngineFindRecordFiles(3, 65535, 0, INT_MAX, GetLogSearchResult());
        RunScreenDialog(host, ClosingAfterPaint,
                        {SystemInfo.win_width, SystemInfo.win_height, "", SCREEN_EXSTYLE_FRAMED});
        HostFlush();
    }
    ResetEngineOps();
    DestroyMainWindow(host);
    TerminateExtendedControls();
    TerminateGUI(0);
}
BENCHMARK(BM_LogResultListFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
