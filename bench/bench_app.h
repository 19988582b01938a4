// For the application's benchmarks: the window system and the application's
// start-up as the program runs them (over the build's copy of res/, from its
// bin/ folder, output thrown away), and a full-screen main window that stands
// for the live view as the owner of the screens opened over it.
#pragma once

#include "app_startup.h"
#include "bench_start_scope.h"
#include "control.h"
#include "gui_app.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "window.h"

class BenchApp {
public:
    BenchApp() {
        SetCurDispDev(DISP_DEV_VGA);
        SetMainDispDev(DISP_DEV_VGA);
        SetCvbsDispDev(DISP_DEV_CVBS);
        if (InitGUI(0, nullptr) != 0) return;
        started_ = true;
        InitExtendedControls();
        AppStartup();
        MainWindowCreateInfo info{};
        info.Style = STYLE_VISIBLE;
        info.ExStyle = EXSTYLE_FULLSCREEN;
        info.Caption = "live view";
        info.WinProc = DefaultMainWinProc;
        info.Right = 1024;
        info.Bottom = 768;
        host_ = CreateMainWindow(&info);
    }
    ~BenchApp() {
        ResetEngineOps();
        if (!started_) return;
        if (host_ != HWND_INVALID) {
            DestroyMainWindow(host_);
            MainWindowThreadCleanup(host_);
        }
        TerminateExtendedControls();
        TerminateGUI(0);
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    bool ok() const { return started_ && host_ != HWND_INVALID; }
    HWND host() const { return host_; }

    // Everything waiting for the window's thread, dispatched.
    static void Pump(HWND hwnd) {
        Message msg{};
        while (PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

private:
    StartScope scope_;
    bool started_ = false;
    HWND host_ = HWND_INVALID;
};
