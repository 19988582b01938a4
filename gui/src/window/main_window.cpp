// Main windows: creation with its fixed message order, destruction (the
// record waits as destroyed until its owner's clean-up frees it), the clean-up
// itself, the immediate repaint and the thread helpers.
//
// Creation and destruction run on the creating (owner) thread; their desktop
// steps are SendMessage calls that the desktop thread serves.
#include <cstdlib>
#include <vector>

#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

namespace {

constexpr ScrollBarInfo kShownBar = {0, 100, 0, 0, 0, 10, 0};
constexpr ScrollBarInfo kNoBar = {0, 0, 0, 0, 0, 0, SBS_DISABLED | SBS_HIDDEN};

// What one creation allocated, released together when a step fails.
struct CreationParts {
    MainWindowRecord* rec = nullptr;
    ThreadInfo* newThread = nullptr;  // made by this call
    bool registered = false;

    void Release() {
        if (!rec) return;
        if (registered) UnregisterWindowHandle(rec);
        std::free(rec->ZNode);
        FreeFixStr(rec->Caption);
        if (newThread) FreeThreadInfo(newThread);
        ReleaseMsgQueue(rec->MsgQueue);
        std::free(rec);
        rec = nullptr;
    }
};

void AdjustRect(MainWindowCreateInfo* info) {
    if (info->ExStyle & EXSTYLE_FULLSCREEN) {
        info->Right = 1024;
        info->Bottom = 768;
    }
    info->Left &= ~1;
    info->Top &= ~1;
    info->Right &= ~1;
    info->Bottom &= ~1;
}

// Host and queue (steps 3 to 5): false when the window cannot get a queue.
bool ChooseHostAndQueue(MainWindowRecord* rec, const MainWindowCreateInfo* info,
                        CreationParts* parts) {
    HWND given = info->Hosting;
    bool hostFullScreen = false;
    if (!given || given == __gui_hwnd_desktop) {
        ThreadInfo* thread = GetThreadInfo(pthread_self());
        if (thread) {
            // The desktop thread's record names the desktop as its first
            // window: its main windows are hosted by the desktop (NULL).
            HWND first = thread->firstMainWin;
            rec->Hosting = first == __gui_hwnd_desktop ? nullptr : first;
            hostFullScreen = rec->Hosting && (rec->Hosting->ExStyle & EXSTYLE_FULLSCREEN);
        } else {
            thread = NewThreadInfo();
            if (!thread) return false;
            parts->newThread = thread;
            thread->firstMainWin = rec;
        }
        rec->MsgQueue = thread->queue;
        rec->ThreadRec = thread;
        RetainMsgQueue(rec->MsgQueue);
    } else {
        // The host may belong to another thread, which may be closing it.
        WindowUseSection use;
        HWND main = GetMainWindowOf(given);
        MessageQueue* queue = main ? GetWindowMsgQueue(main) : nullptr;
        if (!queue) return false;
        rec->MsgQueue = queue;
        rec->Hosting = main;
        RetainMsgQueue(queue);
        hostFullScreen = (main->ExStyle & EXSTYLE_FULLSCREEN) != 0;
    }
    if (!IsCurrentOutputMain() && hostFullScreen)
        rec->Hosting = GetOtherFullScreenWindow(GetMainDispDev());
    return true;
}

void FillRecord(MainWindowRecord* rec, const MainWindowCreateInfo* info) {
    rec->DataType = WINDOW_DATA_LIVE;
    rec->WinType = WINDOW_TYPE_MAIN;
    rec->MainWin = rec;
    rec->MenuSlot = -1;
    rec->OwnerThread = pthread_self();
    rec->Style = info->Style;
    rec->ExStyle = info->ExStyle;
    rec->Menu = info->Menu;
    rec->Cursor = info->Cursor;
    rec->Icon = info->Icon;
    rec->WinProc = info->WinProc;
    rec->BkColor = info->BkColor;
    rec->AddData = info->AddData;
    rec->Font = g_SysLogFont[1];
    rec->VScroll = (info->Style & STYLE_VSCROLL) ? kShownBar : kNoBar;
    rec->HScroll = (info->Style & STYLE_HSCROLL) ? kShownBar : kNoBar;
    // Regions are bound to their heaps here, so that a window the desktop
    // never added still frees nothing it does not own.
    InitClipRgn(&rec->ClipInfo.crgn, &g_visibleRgnHeap);
    InitClipRgn(&rec->InvRgn.rgn, &g_invalidRgnHeap);
}

LRESULT Send(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(hwnd, message, wParam, lParam);
}

template <class T>
WPARAM W(T* p) { return reinterpret_cast<WPARAM>(p); }
template <class T>
LPARAM L(T* p) { return reinterpret_cast<LPARAM>(p); }

// The hosted windows are listed before any goes: destroying one may close
// or free another, so each is judged by its handle when its turn comes, and
// one whose destruction is already under way is left to it.
void DestroyHosted(HWND hwnd) {
    std::vector<HWND> hosted;
    for (HWND w = MainWindowOf(hwnd)->FirstHosted; w; w = MainWindowOf(w)->NextHosted) hosted.push_back(w);
    for (HWND w : hosted) {
        if (!IsMainWindow(w) || MainWindowOf(w)->Destroying) continue;
        // A modal dialog ends (its loop cleans it up); a modeless one, which
        // EndDialog refuses, goes as any other hosted window.
        if (IsDialog(w) && EndDialog(w, 2)) continue;
        if (DestroyMainWindow(w)) MainWindowThreadCleanup(w);
    }
}

void FreeWindowParts(HWND hwnd) {
    MainWindowRecord* m = MainWindowOf(hwnd);
    std::free(m->ZNode);
    m->ZNode = nullptr;
    if (m->PrivCDC) DeletePrivateDC(m->PrivCDC);
    m->PrivCDC = nullptr;
    FreeFixStr(m->Caption);
    m->Caption = nullptr;
    if (m->Menu) DestroyMenu(m->Menu);
    if (m->SysMenu) DestroyMenu(m->SysMenu);
    m->Menu = m->SysMenu = nullptr;
    FreeWindowCaret(hwnd);
    EmptyClipRgn(&m->ClipInfo.crgn);
    EmptyClipRgn(&m->InvRgn.rgn);
    FreeElementAttrs(hwnd);
    pthread_mutex_destroy(&m->ClipInfo.lock);
    pthread_mutex_destroy(&m->InvRgn.lock);
}

// Only the window the thread record names as its first releases it (a
// host-less window of the desktop thread shares the desktop's record).
bool ReleasesThreadRecord(HWND hwnd) {
    const MainWindowRecord* m = MainWindowOf(hwnd);
    return !m->Hosting && m->ThreadRec && m->ThreadRec->firstMainWin == hwnd;
}

// The clean-up of a destroyed main window.
void FreeMainWindowRecord(HWND hwnd) {
    MainWindowRecord* m = MainWindowOf(hwnd);
    // Other threads may have found the record before it was destroyed:
    // unregistering waits until they are done with it and its queue.
    UnregisterWindowHandle(hwnd);
    // From then on the thread is gone: its queue refuses every producer.
    if (ReleasesThreadRecord(hwnd)) FreeThreadInfo(m->ThreadRec);
    ReleaseMsgQueue(m->MsgQueue);
    std::free(m);
}

}  // namespace

HWND CreateMainWindow(MainWindowCreateInfo* info) {
    if (!info) return HWND_INVALID;
    CreationParts parts;
    parts.rec = static_cast<MainWindowRecord*>(std::calloc(1, sizeof(MainWindowRecord)));
    MainWindowRecord* rec = parts.rec;
    if (!rec) return HWND_INVALID;
    AdjustRect(info);
    FillRecord(rec, info);
    rec->Caption = FixStrDup(info->Caption ? info->Caption : "");
    rec->ZNode = static_cast<ZOrderNode*>(std::calloc(1, sizeof(ZOrderNode)));
    if (!rec->Caption || !rec->ZNode || !ChooseHostAndQueue(rec, info, &parts)) {
        parts.Release();
        return HWND_INVALID;
    }
    parts.registered = RegisterWindowHandle(rec) != 0;
    if (!parts.registered || Send(rec, MSG_NCCREATE, 0, L(info)) != 0) {
        parts.Release();
        return HWND_INVALID;
    }
    Send(rec, MSG_SIZECHANGING, W(&info->Left), L(&rec->Rect));
    Send(rec, MSG_SIZECHANGED, W(&rec->Rect), 0);
    rec->GlobalClip = &rec->ClipInfo;
    Send(__gui_hwnd_desktop, MSG_DT_ADDMAINWINDOW, W(static_cast<WindowRecord*>(rec)), L(rec->ZNode));
    if (Send(rec, MSG_CREATE, 0, L(info)) != 0) {
        Send(__gui_hwnd_desktop, MSG_DT_REMOVEMAINWINDOW, W(static_cast<WindowRecord*>(rec)), 0);
        // What the desktop queued for it (activation, paint) must not reach
        // a freed record.
        MarkWindowHandleDestroyed(rec);
        ThrowAwayMessages(rec);
        EmptyClipRgn(&rec->ClipInfo.crgn);
        EmptyClipRgn(&rec->InvRgn.rgn);
        pthread_mutex_destroy(&rec->ClipInfo.lock);
        pthread_mutex_destroy(&rec->InvRgn.lock);
        parts.Release();
        return HWND_INVALID;
    }
    rec->PrivCDC = (rec->ExStyle & EXSTYLE_PRIVATEDC) ? CreatePrivateClientDC(rec) : nullptr;
    return rec;
}

namespace {

// What ending a main window takes, full-screen or not: 0 when it refused
// MSG_DESTROY. The keys the desktop posted to the window before it left
// the z-order were typed after whatever ends it: they go on to the window
// that has the keys now, ahead of those typed later.
BOOL EndMainWindow(HWND hwnd, HWND successor = nullptr) {
    MainWindowRecord* m = MainWindowOf(hwnd);
    if (m->Destroying) return FALSE;
    m->Destroying = 1;
    if (SendMessage(hwnd, MSG_DESTROY, 0, 0) != 0) {
        m->Destroying = 0;
        return FALSE;
    }
    HideInputHelpers();
    SetIpeditSwitchIconVisible(0);
    ShowSkbForWindow(hwnd, 0, 0);
    DestroyAllControls(hwnd);
    DestroyHosted(hwnd);
    KillTimer(hwnd, 0);
    SendMessage(__gui_hwnd_desktop, MSG_DT_REMOVEMAINWINDOW, reinterpret_cast<WPARAM>(hwnd),
                reinterpret_cast<LPARAM>(successor));
    if (MainWindowOf(hwnd)->MenuSlot >= 0) ReleaseMenuSlotOnDestroy(hwnd);
    hwnd->DataType = WINDOW_DATA_DESTROYED;
    MarkWindowHandleDestroyed(hwnd);
    ForgetAutoRepeatWindow(hwnd);
    ThrowAwayMessages(hwnd);
    FreeWindowParts(hwnd);
    return TRUE;
}

}  // namespace

BOOL DestroyMainWindow(HWND hwnd) {
    if (!IsMainWindow(hwnd) || (hwnd->ExStyle & EXSTYLE_FULLSCREEN)) return FALSE;
    return EndMainWindow(hwnd);
}

BOOL DestroyMainWindowFor(HWND hwnd, HWND successor) {
    if (!IsMainWindow(hwnd) || (hwnd->ExStyle & EXSTYLE_FULLSCREEN)) return FALSE;
    return EndMainWindow(hwnd, IsMainWindow(successor) ? successor : nullptr);
}

BOOL DestroyFullScreenWindow(HWND hwnd) {
    if (!IsMainWindow(hwnd) || !(hwnd->ExStyle & EXSTYLE_FULLSCREEN)) return FALSE;
    return EndMainWindow(hwnd);
}

void MainWindowThreadCleanup(HWND hwnd) {
    const int state = GetWindowHandleState(hwnd);
    // A clean-up asked for from within the window's own destruction (a close
    // it caused): whoever began the destruction frees the record after it.
    if (state == WINDOW_HANDLE_LIVE && hwnd->WinType == WINDOW_TYPE_MAIN && MainWindowOf(hwnd)->Destroying) return;
    if (state != WINDOW_HANDLE_DESTROYED) {
        std::fprintf(stderr,
                     "SvtGUI Warning: Unexpected calling of (MainWindowThreadCleanup); "
                     "Window (%p) not destroyed yet!\n",
                     static_cast<void*>(hwnd));
        return;
    }
    FreeMainWindowRecord(hwnd);
}

namespace {

void FreeMainWindowLeftAtStop(HWND hwnd) {
    if (GetWindowHandleState(hwnd) == WINDOW_HANDLE_LIVE) {
        hwnd->DataType = WINDOW_DATA_DESTROYED;
        MarkWindowHandleDestroyed(hwnd);
        FreeWindowParts(hwnd);
    }
    FreeMainWindowRecord(hwnd);
}

}  // namespace

void FreeMainWindowsLeftAtStop(const std::vector<HWND>& mains) {
    // A thread's record goes with its first window, which the others name:
    // that one goes last.
    std::vector<HWND> firsts;
    std::vector<HWND> others;
    for (HWND hwnd : mains) (ReleasesThreadRecord(hwnd) ? firsts : others).push_back(hwnd);
    for (HWND hwnd : others) FreeMainWindowLeftAtStop(hwnd);
    for (HWND hwnd : firsts) FreeMainWindowLeftAtStop(hwnd);
}

void DestroyMainWindowsOfThread() {
    const pthread_t self = pthread_self();
    // The order of the turns: hosted and other windows, full-screen windows,
    // and last the window whose clean-up frees the thread's record, which
    // the others name until they are freed.
    const auto turn = [](HWND hwnd) {
        if (ReleasesThreadRecord(hwnd)) return 2;
        return (hwnd->ExStyle & EXSTYLE_FULLSCREEN) ? 1 : 0;
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (HWND hwnd : RegisteredWindowHandles()) {
            if (!IsMainWindow(hwnd) || MainWindowOf(hwnd)->Destroying) continue;
            if (!pthread_equal(MainWindowOf(hwnd)->OwnerThread, self) || turn(hwnd) != pass) continue;
            const BOOL ended = (hwnd->ExStyle & EXSTYLE_FULLSCREEN) ? DestroyFullScreenWindow(hwnd)
                                                                     : DestroyMainWindow(hwnd);
            if (ended) MainWindowThreadCleanup(hwnd);
        }
    }
}

LRESULT UpdateWindow(HWND hwnd, BOOL erase) {
    if (hwnd == __gui_hwnd_desktop || !IsLiveWindowHandle(hwnd)) return 0;
    if (erase) CallWindowProcDirect(hwnd, MSG_SIZECHANGED, 0, 0);
    CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
    InvalidateRect(PaintTargetOf(hwnd), nullptr, erase);
    return SendMessage(hwnd, MSG_PAINT, 0, reinterpret_cast<LPARAM>(&hwnd->InvRgn.rgn));
}

int CreateThreadForMainWindow(pthread_t* thread, pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
    // Threads of main windows are joined by WaitMainWindowClose, so they are
    // made joinable, with the platform's default stack.
    return pthread_create(thread, attr, start, arg);
}

int WaitMainWindowClose(HWND hwnd, void** result) {
    if (!IsMainWindow(hwnd)) return -1;
    return pthread_join(GetMainWinThread(hwnd), result);
}
