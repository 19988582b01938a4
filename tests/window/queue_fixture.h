// Main windows and controls with recording procedures over real queues,
// for the message-queue and timer tests. Records are built by hand: the
// window manager's creation calls are not needed to drive a queue.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "window.h"
#include "window/message_queue.h"

// What a procedure saw.
struct SeenMessage {
    HWND hwnd;
    int message;
    WPARAM wParam;
    LPARAM lParam;
};

// A procedure that records every message and answers message + 1000.
inline std::mutex g_seenLock;
inline std::vector<SeenMessage> g_seen;

inline LRESULT RecordingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> lock(g_seenLock);
    g_seen.push_back({hwnd, message, wParam, lParam});
    return message + 1000;
}

struct TestMainWindow {
    MainWindowRecord rec{};
    HWND hwnd() { return &rec; }
};

struct TestControl {
    ControlRecord rec{};
    HWND hwnd() { return &rec; }
};

// Rectangles of the test windows' invalid regions.
inline BlockDataHeap g_testRectHeap;

inline void InitTestRecord(WindowRecord* rec, int16_t type) {
    rec->DataType = WINDOW_DATA_LIVE;
    rec->WinType = type;
    rec->InvRgn.lock = PTHREAD_MUTEX_INITIALIZER;
    InitClipRgn(&rec->InvRgn.rgn, &g_testRectHeap);
    rec->WinProc = RecordingProc;
    RegisterWindowHandle(rec);  // as creation enters a window in the live-handle table
}

class QueueTest : public ::testing::Test {
public:
    // For helpers of the tests, which are not the fixture's members.
    HWND NewMainWindowOfForTest(ThreadInfo* info) { return NewMainWindowOf(info); }

protected:
    void SetUp() override {
        InitBlockDataHeap(&g_testRectHeap, sizeof(ClipRect), 16);
        ASSERT_TRUE(InitFreeQMSGList());
        ASSERT_TRUE(InitThreadTable());
        {
            std::lock_guard<std::mutex> lock(g_seenLock);
            g_seen.clear();
        }
        desktopSaved_ = *static_cast<MainWindowRecord*>(__gui_hwnd_desktop);
    }

    void TearDown() override {
        TerminateTimer();
        for (auto& w : mains_) {
            EmptyClipRgn(&w->rec.InvRgn.rgn);
            UnregisterWindowHandle(w->hwnd());
        }
        for (auto& c : controls_) {
            EmptyClipRgn(&c->rec.InvRgn.rgn);
            UnregisterWindowHandle(c->hwnd());
        }
        for (ThreadInfo* info : infos_) FreeThreadInfo(info);
        *static_cast<MainWindowRecord*>(__gui_hwnd_desktop) = desktopSaved_;
        g_desktopThreadInfo = nullptr;
        g_desktopQueue = nullptr;
        InvalidateThreadInfoCache();
        g_tickCount.store(0);
        TerminateThreadTable();
        DestroyFreeQMSGList();
        DestroyBlockDataHeap(&g_testRectHeap);
    }

    // A thread record for the calling thread (once) and a main window of it;
    // the first such window hosts the thread's later ones.
    HWND NewMainWindow() {
        ThreadInfo* info = GetThreadInfo(pthread_self());
        if (!info) {
            info = NewThreadInfo();
            infos_.push_back(info);
        }
        return NewMainWindowOf(info);
    }

    // A main window owned by the thread of `info` (made on that thread).
    HWND NewMainWindowOf(ThreadInfo* info) {
        mains_.push_back(std::make_unique<TestMainWindow>());
        MainWindowRecord* rec = &mains_.back()->rec;
        InitTestRecord(rec, WINDOW_TYPE_MAIN);
        rec->MainWin = rec;
        rec->MsgQueue = info->queue;
        rec->OwnerThread = info->thread;
        if (!info->firstMainWin) {
            info->firstMainWin = rec;
            rec->ThreadRec = info;
        } else {
            auto* host = static_cast<MainWindowRecord*>(info->firstMainWin);
            rec->Hosting = host;
            rec->NextHosted = host->FirstHosted;
            host->FirstHosted = rec;
        }
        return rec;
    }

    // A control appended to the parent's child list.
    HWND NewControl(HWND parent) {
        controls_.push_back(std::make_unique<TestControl>());
        ControlRecord* rec = &controls_.back()->rec;
        InitTestRecord(rec, WINDOW_TYPE_CONTROL);
        rec->Parent = parent;
        rec->MainWin = parent->MainWin;
        if (!parent->FirstChild) {
            parent->FirstChild = rec;
        } else {
            HWND last = parent->FirstChild;
            while (static_cast<ControlRecord*>(last)->Next) last = static_cast<ControlRecord*>(last)->Next;
            static_cast<ControlRecord*>(last)->Next = rec;
            rec->Prev = last;
        }
        return rec;
    }

    // Makes the calling thread the desktop thread: the desktop record gets
    // its queue and owner, as the desktop thread sets them at its start.
    void BecomeDesktopThread() {
        ThreadInfo* info = NewThreadInfo();
        ASSERT_NE(info, nullptr);
        infos_.push_back(info);
        auto* desk = static_cast<MainWindowRecord*>(__gui_hwnd_desktop);
        desk->MsgQueue = info->queue;
        desk->OwnerThread = info->thread;
        desk->WinProc = RecordingProc;
        info->firstMainWin = desk;
        g_desktopThreadInfo = info;
        g_desktopQueue = info->queue;
        InvalidateThreadInfoCache();
    }

    // A thread record made on another thread, freed by the fixture.
    void Adopt(ThreadInfo* info) { infos_.push_back(info); }

    static MessageQueue* QueueOf(HWND hwnd) { return GetWindowMsgQueue(hwnd); }

    static std::vector<SeenMessage> Seen() {
        std::lock_guard<std::mutex> lock(g_seenLock);
        return g_seen;
    }

    // Fetches and dispatches until nothing is pending; the numbers fetched.
    static std::vector<int> Drain(HWND hwnd) {
        std::vector<int> numbers;
        Message msg;
        while (PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE)) {
            numbers.push_back(msg.message);
            DispatchMessage(&msg);
        }
        return numbers;
    }

private:
    std::vector<std::unique_ptr<TestMainWindow>> mains_;
    std::vector<std::unique_ptr<TestControl>> controls_;
    std::vector<ThreadInfo*> infos_;
    MainWindowRecord desktopSaved_{};
};
