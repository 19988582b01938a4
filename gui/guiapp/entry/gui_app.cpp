// The application entry (see gui_app.h).
#include "gui_app.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app_startup.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "window.h"

#include "gui_engine.h"
#include "gui_hooks.h"
#include "gui_services.h"
#include "gui_state.h"
#include "placeholder_prefetch.h"
#include "start_cost.h"
#include "preview_window.h"
#include "temp_channel.h"
#include "format_dialog.h"
#include "upgrade_watch.h"

AppEntryOps g_appEntryOps = {InitGUI, InitExtendedControls, AppStartup, CreateMainWindow};

namespace {

// A start-up thread still running when the window system stops would touch
// what the stop frees.
constexpr int kStartupWaitMs = 10000;

// SVTGUI_EXIT_AFTER_FIRST_FRAME=1: stop once the live view's first frame is
// on the window (headless runs, start-up timing).
bool ExitAfterFirstFrame() {
    const char* value = std::getenv("SVTGUI_EXIT_AFTER_FIRST_FRAME");
    return value && value[0] == '1';
}

// Closing the host window ends the main loop, as the desktop's quit key
// does; the stop then runs on this thread. A close that comes while the
// start is still under way (the window is up from the graphics layer's
// start on, the loop only once the live view is made) is kept until the
// loop runs and ends it at once: the start finishes, opens nothing, and the
// program stops as after any close. What closing did before comes back
// when AppMain returns.
std::atomic<bool> g_mainLoopRuns{false};
std::atomic<bool> g_closedBeforeTheLoop{false};

void QuitOnHostClose() {
    if (g_mainLoopRuns.load()) {
        RequestGuiQuit();
        return;
    }
    g_closedBeforeTheLoop.store(true);
    // The loop may have come meanwhile: whichever side sees both asks.
    if (g_mainLoopRuns.load() && g_closedBeforeTheLoop.exchange(false)) RequestGuiQuit();
}

// From here a close ends the loop at once; one kept since the start does now.
void MainLoopRuns() {
    g_mainLoopRuns.store(true);
    if (g_closedBeforeTheLoop.exchange(false)) RequestGuiQuit();
}

// The placeholder picture is decoded while the window system starts; a
// start that fails, and every stop, ends a decode nobody took.
class PlaceholderPrefetchScope {
public:
    PlaceholderPrefetchScope() { PrefetchPlaceholderPicture(kLiveViewPictureFile); }
    ~PlaceholderPrefetchScope() { DropPlaceholderPrefetch(); }
    PlaceholderPrefetchScope(const PlaceholderPrefetchScope&) = delete;
    PlaceholderPrefetchScope& operator=(const PlaceholderPrefetchScope&) = delete;
};

class HostCloseHookScope {
public:
    HostCloseHookScope() : saved_(g_hostCloseHook) { g_hostCloseHook = QuitOnHostClose; }
    ~HostCloseHookScope() { g_hostCloseHook = saved_; }
    HostCloseHookScope(const HostCloseHookScope&) = delete;
    HostCloseHookScope& operator=(const HostCloseHookScope&) = delete;

private:
    void (*saved_)();
};

// What one run kept (its windows' handles, each output's playback and
// screen mode, the login, the screens' flags) ends with its stop: the next
// start in this process begins as the program's first one does, and no
// handle of this run reaches the next.
void ForgetTheRun() {
    ResetAppServices();
    ResetStateStore();
}

// What a failed start had brought up goes down again, so the process never
// ends under the window system's threads.
int StopAfterFailure(int code, bool extendedControls) {
    if (extendedControls) TerminateExtendedControls();
    TerminateGUI(0);
    ForgetTheRun();
    return code;
}

// The first frame is on the window: the program says when its last copy to
// the display ended (the monotonic clock, which a benchmark that started the
// program reads too) and what the start cost its threads (processor time
// and page faults so far), and stops as a closed host window stops it, which
// also ends a dialog open over the live view.
void QuitAfterFirstFrame() {
    std::chrono::steady_clock::time_point shownAt;
    HostFlush(&shownAt);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(shownAt.time_since_epoch());
    std::printf("First frame on the window: %lld ns\n", static_cast<long long>(ns.count()));
    PrintStartCost();
    std::fflush(stdout);
    RequestGuiQuit();
}

void RunMessageLoop(HWND preview) {
    Message msg;
    while (GetMessage(&msg, preview)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// A start-up thread may still wait in SendMessage on the live view when the
// loop has ended (the host window closed before the wizard ran): it gets its
// answer here instead of the wizard, so it ends before the window system
// stops. False when one still runs after the wait.
bool EndStartupThreads(HWND preview) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartupWaitMs);
    while (GetPreviewStartupRunning() > 0) {
        ThrowAwayMessages(preview);
        if (std::chrono::steady_clock::now() > deadline) return false;
        WaitPreviewStartupEnd(1);
    }
    return true;
}

}  // namespace

MainWindowCreateInfo* FillPreviewCreateInfo(MainWindowCreateInfo* info) {
    *info = MainWindowCreateInfo{};
    info->Style = STYLE_VISIBLE;
    info->ExStyle = EXSTYLE_FULLSCREEN | EXSTYLE_PANELKEYS;  // its digits are channel keys
    info->Caption = "";
    info->Menu = 0;
    info->Cursor = GetSystemCursor(0);
    info->Icon = 0;
    info->Hosting = __gui_hwnd_desktop;
    info->WinProc = PreviewWindowProc;
    info->Left = 0;
    info->Top = 0;
    info->Right = GetCurScreenWidth();
    info->Bottom = GetCurScreenHeight();
    info->BkColor = SysPixelIndex[0];
    info->AddData = 0;
    return info;
}

void ResetAppEntryOps() { g_appEntryOps = {InitGUI, InitExtendedControls, AppStartup, CreateMainWindow}; }

int AppMain() {
    InstallAppHooks();
    SetCurDispDev(DISP_DEV_VGA);
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
    InitAppMutex();
    g_mainLoopRuns.store(false);
    g_closedBeforeTheLoop.store(false);
    HostCloseHookScope closeHook;
    PlaceholderPrefetchScope placeholder;
    if (g_appEntryOps.initGui(0, nullptr) != 0) return 1;
    if (g_appEntryOps.initExtendedControls() == 0) return StopAfterFailure(2, false);
    if (g_appEntryOps.startup() == 0) return StopAfterFailure(3, true);
    MainWindowCreateInfo info;
    SetLiveViewFirstFrameHook(ExitAfterFirstFrame() ? QuitAfterFirstFrame : nullptr);
    const HWND preview = g_appEntryOps.createMainWindow(FillPreviewCreateInfo(&info));
    if (preview == HWND_INVALID) {
        std::fputs("Create Preview Window Failure!\n", stderr);
        return StopAfterFailure(3, true);
    }
    MainLoopRuns();
    RunMessageLoop(preview);
    g_mainLoopRuns.store(false);
    SetLiveViewFirstFrameHook(nullptr);
    // A quit (the host window closed, the first frame with
    // SVTGUI_EXIT_AFTER_FIRST_FRAME) ends the loop with the live view still
    // up: it closes as when the user closes it, so its menus and picture go
    // as they do then.
    if (IsMainWindow(preview)) SendMessage(preview, MSG_CLOSE, 0, 0);
    // A running upgrade's watcher posts to its page: it ends before the
    // windows do.
    TerminateUpgradeWatch();
    // A format still running writes into its dialog: it ends first too.
    StopFormatWorker();
    if (!EndStartupThreads(preview)) std::fputs("The start-up thread did not end!\n", stderr);
    // The live view is full-screen and stays for the whole run, so closing
    // it does not end it: the run's end does, and its thread's cleanup then
    // frees it with the thread's queue.
    DestroyFullScreenWindow(preview);
    MainWindowThreadCleanup(preview);
    StopInputHelpers();
    TerminateExtendedControls();
    TerminateGUI(0);
    ForgetTheRun();
    return 0;
}
