// Window-manager tests: the device contexts over the fake driver, real
// queues and thread records, and a minimal desktop procedure that hands the
// window-management messages to their handlers. The test thread plays the
// desktop thread (SendMessage to the desktop calls the procedure directly)
// and owns the windows it creates, whose queued messages it pumps itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../drawing/dc_fixture.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

// What a procedure saw; `queued` marks messages that came through a queue.
struct WmSeen {
    HWND hwnd;
    int message;
    WPARAM wParam;
    LPARAM lParam;
    bool queued;
};

inline std::vector<WmSeen> g_wmSeen;
inline std::mutex g_wmSeenLock;  // the desktop may run on a thread of its own
inline std::atomic<bool> g_wmDispatching{false};

inline void WmRecord(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> lock(g_wmSeenLock);
    g_wmSeen.push_back({hwnd, message, wParam, lParam, g_wmDispatching});
}

// Behaviour of a test window, chosen by its AddData bits.
enum : DWORD_PTR {
    WM_REFUSE_NCCREATE = 0x1,
    WM_REFUSE_CREATE = 0x2,
    WM_REFUSE_DESTROY = 0x4,
    WM_IS_DIALOG = 0x8,
};

// What the default procedures will do for creation and sizing: copy the
// proposed rectangle; the client area is the whole window.
inline LRESULT TestWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WmRecord(hwnd, message, wParam, lParam);
    const DWORD_PTR flags = hwnd->AddData;
    switch (message) {
    case MSG_NCCREATE: return (flags & WM_REFUSE_NCCREATE) ? 1 : 0;
    case MSG_CREATE: return (flags & WM_REFUSE_CREATE) ? 1 : 0;
    case MSG_DESTROY: return (flags & WM_REFUSE_DESTROY) ? 1 : 0;
    case MSG_ISDIALOG: return (flags & WM_IS_DIALOG) ? 1 : 0;
    case MSG_SIZECHANGING:
        *reinterpret_cast<Rect*>(lParam) = *reinterpret_cast<const Rect*>(wParam);
        return 0;
    case MSG_SIZECHANGED:
        if (wParam) hwnd->Rect = *reinterpret_cast<const Rect*>(wParam);
        hwnd->Client = hwnd->Rect;
        return 0;
    default: return 0;
    }
}

// The desktop procedure's share that this module provides.
inline LRESULT TestDesktopProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WmRecord(hwnd, message, wParam, lParam);
    if (message >= MSG_FIRSTWINDOWMGMTMSG && message <= MSG_LASTWINDOWMGMTMSG)
        return DispatchDesktopWindowMessage(message, wParam, lParam);
    LRESULT result = 0;
    HandleDesktopManagementMessage(message, wParam, lParam, &result);
    return result;
}

// A minimal desktop loop on a thread of its own (in the desktop thread's
// place in threaded tests): the desktop record takes the thread's queue
// and, when given, the procedure; the loop ends on a quit posted to the
// desktop. Returns once the queue takes messages.
inline std::thread StartTestDesktopThread(WNDPROC proc = nullptr) {
    std::atomic<bool> ready{false};
    std::thread desktop([&ready, proc] {
        ThreadInfo* info = NewThreadInfo();
        MainWindowRecord* desk = MainWindowOf(__gui_hwnd_desktop);
        desk->MsgQueue = info->queue;
        desk->OwnerThread = pthread_self();
        if (proc) desk->WinProc = proc;
        info->firstMainWin = desk;
        g_desktopThreadInfo = info;
        g_desktopQueue = info->queue;
        ready = true;
        Message msg;
        while (GetMessage(&msg, __gui_hwnd_desktop)) DispatchMessage(&msg);
        g_desktopThreadInfo = nullptr;
        g_desktopQueue = nullptr;
        FreeThreadInfo(info);
    });
    while (!ready) std::this_thread::yield();
    return desktop;
}

class WMTest : public DCTest {
protected:
    void SetUp() override {
        DCTest::SetUp();
        g_wmSeen.clear();
        // What a full-screen window dirtied and the menu slots the windows
        // took outlive the windows of a test.
        g_fullScreenDirtyRect = {0, 0, 0, 0};
        ResetMenuSlots();
        ASSERT_TRUE(InitFreeQMSGList());
        ASSERT_TRUE(InitThreadTable());
        desktopSaved_ = *MainWindowOf(__gui_hwnd_desktop);
        {
            OutputCapture quiet;
            ASSERT_EQ(InitDesktop(), 1);
        }
        ASSERT_EQ(InitMsgQueue(&desktopQueue_, 0), 1);
        ASSERT_NE(InitMenuSystem(), 0);
        ASSERT_NE(InitAccel(), 0);
        MainWindowRecord* desk = MainWindowOf(__gui_hwnd_desktop);
        desk->WinProc = TestDesktopProc;
        desk->OwnerThread = pthread_self();
        desk->MsgQueue = &desktopQueue_;
    }

    void TearDown() override {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) ForceDestroy(*it);
        created_.clear();
        g_wmSeen.clear();
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        TerminateAccel();
        TerminateMenuSystem();
        TerminateDesktop();
        *MainWindowOf(__gui_hwnd_desktop) = desktopSaved_;
        DestroyMsgQueue(&desktopQueue_);
        TerminateThreadTable();
        DestroyFreeQMSGList();
        g_imeWindow = g_skbWindow = nullptr;
        g_msgBoxShown = 0;
        DCTest::TearDown();
    }

    // A main window of the test thread; kept for the clean-up unless the
    // creation failed.
    HWND Create(Rect rc, uint32_t style = STYLE_VISIBLE, uint32_t exStyle = 0,
                HWND host = nullptr, DWORD_PTR flags = 0) {
        MainWindowCreateInfo info{};
        info.Style = style;
        info.ExStyle = exStyle;
        info.Caption = "test";
        info.Hosting = host;
        info.WinProc = TestWindowProc;
        info.Left = rc.left;
        info.Top = rc.top;
        info.Right = rc.right;
        info.Bottom = rc.bottom;
        info.AddData = flags;
        HWND hwnd = CreateMainWindow(&info);
        if (hwnd != HWND_INVALID) created_.push_back(hwnd);
        return hwnd;
    }

    // Destroys and frees a window even when it is full-screen; nothing for
    // a window already gone.
    void ForceDestroy(HWND hwnd) {
        if (GetWindowHandleState(hwnd) == WINDOW_HANDLE_LIVE) {
            hwnd->ExStyle &= ~EXSTYLE_FULLSCREEN;
            hwnd->AddData &= ~WM_REFUSE_DESTROY;
            DestroyMainWindow(hwnd);
        }
        if (GetWindowHandleState(hwnd) == WINDOW_HANDLE_DESTROYED) MainWindowThreadCleanup(hwnd);
    }

    // Destroys a window the test made and forgets it.
    void Destroy(HWND hwnd) {
        ForceDestroy(hwnd);
        created_.erase(std::remove(created_.begin(), created_.end(), hwnd), created_.end());
    }

    // After StopDesktopThread: the desktop runs on the test thread again, as
    // the fixture's clean-up needs it, with no hooks left from the run.
    void TakeDesktopBack() {
        MainWindowRecord* desk = MainWindowOf(__gui_hwnd_desktop);
        desk->WinProc = TestDesktopProc;
        desk->OwnerThread = pthread_self();
        desk->MsgQueue = &desktopQueue_;
        g_keyHook = g_mouseHook = nullptr;
        g_keyHookWindow = g_mouseHookWindow = nullptr;
    }

    // Dispatches everything queued for the test thread's windows.
    void Pump() {
        Message msg;
        g_wmDispatching = true;
        while (PeekMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        g_wmDispatching = false;
    }

    // The messages a window saw, in order, as numbers.
    static std::vector<int> SeenBy(HWND hwnd) {
        std::vector<int> out;
        for (const WmSeen& s : g_wmSeen)
            if (s.hwnd == hwnd) out.push_back(s.message);
        return out;
    }

    static bool Saw(HWND hwnd, int message, bool queued) {
        return std::any_of(g_wmSeen.begin(), g_wmSeen.end(), [&](const WmSeen& s) {
            return s.hwnd == hwnd && s.message == message && s.queued == queued;
        });
    }

    static LRESULT ToDesktop(int message, HWND hwnd, LPARAM lParam = 0) {
        return SendMessage(__gui_hwnd_desktop, message, reinterpret_cast<WPARAM>(hwnd), lParam);
    }

    static HWND Active() { return GetActiveWindow(); }

    // The visible region of a window as its rectangles.
    static std::vector<Rect> Region(HWND hwnd) {
        std::vector<Rect> out;
        for (ClipRect* cr = hwnd->GlobalClip->crgn.head; cr; cr = cr->next) out.push_back(cr->rc);
        return out;
    }

    static std::vector<Rect> InvalidOf(HWND hwnd) {
        std::vector<Rect> out;
        for (ClipRect* cr = hwnd->InvRgn.rgn.head; cr; cr = cr->next) out.push_back(cr->rc);
        return out;
    }

    MessageQueue desktopQueue_{};
    MainWindowRecord desktopSaved_{};
    std::vector<HWND> created_;
};
