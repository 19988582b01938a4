// The window system's start and stop: InitGUI brings every module up in
// order, each before the modules that use it, and starts the desktop's
// threads (desktop, timer, event, a start-only one and the engine-event
// one); TerminateGUI stops and joins every one of those threads before it
// releases anything, and destroys the three start locks last, so no thread
// ever runs over a freed module or lock.
//
// The event thread is the only producer of input messages: it waits on the
// input engine, reads low-level events and posts them to the desktop queue.
// g_startLock guards nothing but the thread bookkeeping of start and stop,
// which run on the application's first thread (or the desktop thread for
// ExitGUISafely (-1)).
#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <thread>

#include "config.h"
#include "control.h"
#include "engine_port.h"
#include "gdi.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "output_state.h"
#include "process_end.h"
#include "text.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

int g_initGuiFailStep = -1;
std::atomic<void (*)()> g_eventWaitHook{nullptr};

namespace {

struct StartedThread {
    pthread_t id{};
    bool running = false;
};

StartedThread g_eventThread;
StartedThread g_fourthThread;
StartedThread g_engineEventThread;
std::atomic<bool> g_stopThreads{false};
sem_t g_engineEventSem;
bool g_engineEventSemMade = false;
bool g_locksMade = false;
// Position of the last mouse button event (event thread only).
int g_lastButtonX = 0;
int g_lastButtonY = 0;

// The last start step that passed (the desktop's step also when it failed
// halfway): a stop after a failed start releases only what started.
int g_stepsPassed = 0;

bool Injected(int step) { return g_initGuiFailStep == step; }
bool Passed(int step) { return g_stepsPassed >= step; }

// A start step's outcome: a module that came up counts as started (the stop
// releases it) even when a test makes its step fail.
bool Step(int step, bool ok) {
    if (ok) g_stepsPassed = step;
    return ok && !Injected(step);
}

void CreateStartLocks() {
    if (g_locksMade) return;  // a start that failed early keeps them
    pthread_mutex_init(&g_flushLock, nullptr);
    pthread_mutex_init(&g_dispSwitchLock, nullptr);
    pthread_mutex_init(&g_textOutLock, nullptr);
    g_locksMade = true;
}

// The locks are statics that modules also take outside a started window
// system (tests drive them one by one): each is destroyed and made anew,
// back in the state it had before the start.
void DestroyStartLocks() {
    if (!g_locksMade) return;
    for (pthread_mutex_t* lock : {&g_flushLock, &g_dispSwitchLock, &g_textOutLock}) {
        pthread_mutex_destroy(lock);
        pthread_mutex_init(lock, nullptr);
    }
    g_locksMade = false;
}

// ---- The event thread and its two companions ----

struct ThreadStart {
    sem_t* started;
};

void* EventThread(void* arg) {
    sem_post(static_cast<ThreadStart*>(arg)->started);
    g_enginePort.DelayUs(800000);
    LowLevelEvent event{};
    while (!g_stopThreads.load(std::memory_order_acquire)) {
        if (void (*hook)() = g_eventWaitHook.load(std::memory_order_acquire)) hook();
        InputEngine* engine = g_inputEngine;
        if (!engine || !engine->waitEvent) break;
        EventTimeout timeout = g_eventTimeout;
        const int which = engine->waitEvent(INPUT_MOUSE | INPUT_KEYBOARD, nullptr, nullptr,
                                            nullptr, &timeout);
        if (g_stopThreads.load(std::memory_order_acquire)) break;
        if (which < 0) {
            // A closed event answers at once: do not spin on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        event.status = 0;
        if ((which & INPUT_MOUSE) && ReadLowLevelEvent(INPUT_MOUSE, &event))
            LowLevelEventToMessage(&event);
        if ((which & INPUT_KEYBOARD) && ReadLowLevelEvent(INPUT_KEYBOARD, &event))
            LowLevelEventToMessage(&event);
        if (which == 0 && ReadLowLevelEvent(0, &event)) LowLevelEventToMessage(&event);
    }
    return nullptr;
}

void* FourthThread(void* arg) {
    sem_post(static_cast<ThreadStart*>(arg)->started);
    return nullptr;
}

// Each wake asks the engine for one event record and has it handled. The
// stop's wake fetches nothing: the record could reach a stopped system.
void* EngineEventThread(void* arg) {
    sem_post(static_cast<ThreadStart*>(arg)->started);
    for (;;) {
        while (sem_wait(&g_engineEventSem) != 0) {
        }
        if (g_stopThreads.load(std::memory_order_acquire)) break;
        EngineEvent event{};
        if (g_enginePort.FetchEvent(&event) != 0) g_enginePort.ProcessEvent(&event);
    }
    return nullptr;
}

// Starts fn and waits for its start signal; false when it cannot start.
bool StartWithHandshake(StartedThread* t, void* (*fn)(void*), sem_t* started) {
    ThreadStart start{started};
    if (pthread_create(&t->id, nullptr, fn, &start) != 0) return false;
    while (sem_wait(started) != 0) {
    }
    t->running = true;
    return true;
}

void JoinThread(StartedThread* t) {
    if (!t->running) return;
    pthread_join(t->id, nullptr);
    t->running = false;
}

// Stops and joins the event, fourth and engine-event threads: both waiting
// threads are woken first, since neither would wake on its own.
void StopInputThreads() {
    g_stopThreads.store(true, std::memory_order_release);
    if (g_eventThread.running) {
        HostSignalEvent(g_hostMouseEvent.load());
        JoinThread(&g_eventThread);
    }
    JoinThread(&g_fourthThread);
    if (g_engineEventThread.running) {
        sem_post(&g_engineEventSem);
        JoinThread(&g_engineEventThread);
    }
    if (g_engineEventSemMade) {
        sem_destroy(&g_engineEventSem);
        g_engineEventSemMade = false;
    }
}

bool OnDesktopThread() {
    return g_desktopThreadInfo && pthread_equal(g_desktopThreadInfo->thread, pthread_self());
}

// Every thread the start made, stopped and joined (the desktop thread only
// when the caller is not the desktop thread itself).
void StopAllThreads() {
    // The beat marks the desktop's queue, which the desktop thread's end
    // frees: the beat stops first.
    StopTimerThread();
    if (!OnDesktopThread()) StopDesktopThread();
    StopInputThreads();
    TerminateTimer();
}

int StartDesktopThreads() {
    if (!InitDesktop() || Injected(100)) {
        std::fputs("DESKTOP: Init Desktop error!\n", stderr);
        return 0;
    }
    if (!InitFreeQMSGList()) {
        std::fputs("DESKTOP: Init free QMSG list error!\n", stderr);
        return 0;
    }
    if (!InitThreadTable()) {
        std::fputs("DESKTOP: Init thread hash table erorr!\n", stderr);
        return 0;
    }
    sem_t started;
    sem_init(&started, 0, 0);
    sem_init(&g_engineEventSem, 0, 0);
    g_engineEventSemMade = true;
    g_stopThreads.store(false);
    g_lastButtonX = g_lastButtonY = 0;
    // A thread that cannot start never posts: the start fails instead of
    // waiting for it.
    const bool ok = StartDesktopThread() == 1 && StartTimerThread() == 1 &&
                    StartWithHandshake(&g_eventThread, EventThread, &started) &&
                    StartWithHandshake(&g_fourthThread, FourthThread, &started) &&
                    StartWithHandshake(&g_engineEventThread, EngineEventThread, &started);
    sem_destroy(&started);
    if (!ok) std::fputs("DESKTOP: Can not start the desktop threads!\n", stderr);
    return ok ? 1 : 0;
}

// Windows the application left open (a full-screen window cannot be
// destroyed, and what it hosts stays with it) go with the stop: none of
// their handles is live in the next start, and their regions leave the heaps
// before the heaps go. A clean exit leaves none. The controls go before the
// main windows that hold them, each told first (directly: no thread is left
// to queue to) so that it frees what it keeps; each record is read before
// any is freed.
void ReleaseWindowsLeftAtStop() {
    std::vector<HWND> controls;
    std::vector<HWND> mains;
    for (HWND hwnd : RegisteredWindowHandles())
        (hwnd->WinType == WINDOW_TYPE_CONTROL ? controls : mains).push_back(hwnd);
    if (controls.empty() && mains.empty()) return;
    std::fprintf(stderr, "SvtGUI Warning: %zu windows left open at the stop are freed.\n",
                 controls.size() + mains.size());
    for (HWND hwnd : controls) CallWindowProcDirect(hwnd, MSG_DESTROY, 0, 0);
    for (HWND hwnd : controls) FreeControlRecord(hwnd);
    FreeMainWindowsLeftAtStop(mains);
}

// Every module that the start brought up, in the stop's order; the caller
// has stopped every thread. The locks are left to the caller, for last.
void ReleaseStartedModules() {
    if (Passed(16)) ReleaseWindowsLeftAtStop();
    TerminateRefreshQueue();
    if (Passed(6)) TerminateGDIFonts();
    // The cursor erases itself under g_gdiLock, which the DCs' stop destroys.
    if (Passed(12)) TerminateCursor();
    if (Passed(7)) TerminateGDI();
    if (Passed(11)) TerminateLowLevelEvents();
    QuitVideo();
    if (Passed(9)) FreeWinInfo();
    if (Passed(16)) {
        TerminateThreadTable();
        TerminateTimer();
        TerminateDesktop();
        DestroyFreeQMSGList();
    }
    if (Passed(15)) TerminateAccel();
    if (Passed(14)) TerminateControlClasses();
    if (Passed(13)) TerminateMenuSystem();
    TermEtcFiles();
    if (Passed(1)) TermFixStr();
    g_stepsPassed = 0;
}

// ---- InitGUI's failures ----

// Besides the graphics layer, whatever started is released too, before the
// locks it uses are destroyed: left running, it would hold freed locks.
int FailB(int result) {
    StopAllThreads();
    QuitVideo();
    std::fprintf(stderr, "InitGUI failure when using %s as cfg file.\n", ETCFILEPATH);
    ReleaseStartedModules();
    DestroyStartLocks();
    return result;
}

int FailA(int result) {
    std::fputs("failure\n", stdout);
    std::fflush(stdout);
    StopAllThreads();
    TerminateLowLevelEvents();
    return FailB(result);
}

int GalFailure(int code) {
    switch (code) {
    case -22: std::fputs("GDI: No graphics engine defined!\n", stderr); return 1;
    case -20: std::fputs("GDI: Can not initialize graphics engine!\n", stderr); return 1;
    case -18: std::fputs("GDI: Reading configuration failure!\n", stderr); return 1;
    case -13: std::fputs("GDI: Can not get graphics engine information!\n", stderr); return 1;
    default: return 0;
    }
}

void PreloadBothOutputsStockBitmaps() {
    PreloadStockBitmaps(0);
    if (GetCurDispDev() == GetMainDispDev()) {
        SetCurDispDev(GetCvbsDispDev());
        PreloadStockBitmaps(1);
        SetCurDispDev(GetMainDispDev());
    }
}

// Steps 19 to 23: what the start sets up once everything runs.
void SettleScreen() {
    SetKeyboardLayout("default");
    SetCursorEx(GetSystemCursor(0), FALSE);
    SetCursorPos(g_rcScr.right / 2, g_rcScr.bottom / 2);
    for (int id = 1; id <= GetVgaDispDevId(); ++id) g_enginePort.ShowMouseCursor(id, 0);
    if (CountInputDevices("/dev/input") > 1) {
        g_mousePresent.store(1);
        g_enginePort.ShowMouseCursor(GetCurDispDev(), 1);
    }
    UnloadGuiEtcFiles();
}

// Steps 1 to 4; 0 when all passed, else InitGUI's result.
int StartConfigurationAndGraphics() {
    PrestartVideo();
    if (!Step(1, InitFixStr())) {
        std::fputs("DESKTOP: Init Fixed String module failure!\n", stderr);
        CancelVideoPrestart();
        return 1;
    }
    if (!Step(2, InitEtcFiles())) {
        std::fputs("DESKTOP: Initialization of misc things failure!\n", stderr);
        CancelVideoPrestart();
        return 1;
    }
    const int gal = Injected(3) ? -20 : InitGAL();
    if (GalFailure(gal)) {
        CancelVideoPrestart();
        return 2;
    }
    g_stepsPassed = 3;
    std::setlocale(LC_ALL, "C");
    __gui_def_proc[0] = DefaultMainWinProc;
    __gui_def_proc[1] = DefaultDialogProc;
    __gui_def_proc[2] = DefaultControlProc;
    if (!ReinitEtcFiles() || Injected(4)) {
        std::fputs("DESKTOP: ReInitialization of misc things failure!\n", stderr);
        return 3;
    }
    return 0;
}

// Steps 5 to 11 (clean-up B); 0 when all passed.
int StartDrawingAndResources() {
    LoadMouseParams();
    if (!Step(6, InitGDIFonts())) {
        std::fputs("DESKTOP: Initialization of GDI failure!\n", stderr);
        return 5;
    }
    if (!Step(7, InitGDI(g_screenSurface))) {
        std::fputs("Can not initialize screen DC!\n", stderr);
        return 6;
    }
    if (!LoadWindowElementColors() || Injected(8)) {
        std::fputs("DESKTOP: Can not initialize colors of window element!\n", stderr);
        return 7;
    }
    if (!Step(9, InitWinInfo())) {
        std::fputs("CFGFILE: Can not initialize window/dialog infos!\n", stderr);
        return 8;
    }
    PreloadBothOutputsStockBitmaps();
    if (!Step(11, InitLowLevelEvents())) {
        std::fputs("DESKTOP: Low level event initialization failure!\n", stderr);
        return 9;
    }
    return 0;
}

// Steps 12 to 18 (clean-up A); 0 when all passed.
int StartWindowManager() {
    if (!Step(12, InitCursor())) {
        std::fputs("DESKTOP: Count not initialize mouse cursor support!\n", stderr);
        return 10;
    }
    if (!Step(13, InitMenuSystem())) {
        std::fputs("DESKTOP: Init Menu module failure!\n", stderr);
        return 11;
    }
    if (!Step(14, InitControlClasses())) {
        std::fputs("DESKTOP: Init Control Class failure!\n", stderr);
        return 12;
    }
    if (!Step(15, InitAccel())) {
        std::fputs("DESKTOP: Init Accelerator failure!\n", stderr);
        return 13;
    }
    // The refresh queue is made before the timer thread that drains it
    // starts, so its pointer is never written while that thread reads it;
    // its failure still counts in its own place.
    const bool refreshQueueMade = InitRefreshQueue() != 0;
    g_stepsPassed = 16;  // whatever part of the desktop's start ran is released
    if (!StartDesktopThreads() || Injected(16)) return 14;
    if (!InitTTFFontWidth(1) || Injected(17)) return 15;
    if (!refreshQueueMade || Injected(18)) return 15;
    return 0;
}

// Steps 24 and 25; 0 when both passed.
int StartLanguage() {
    if (IsLangReloadPending() || Injected(24)) {
        LoadConfiguredLanguage();
        if (!ReloadWinCaptions() || Injected(24)) {
            std::fputs("CFGFILE: Can not reload window/dialog infos!\n", stderr);
            return 15;
        }
    }
    if (!InitLangBoxStrings() || Injected(25)) {
        std::fputs("CFGFILE: Can not init langbox string!\n", stderr);
        g_enginePort.DelayUs(1000000);
        return 15;
    }
    return 0;
}

}  // namespace

void WakeEngineEventThread() {
    // Only while the thread runs: the semaphore exists from the threads'
    // start to their stop, both on the application's first thread.
    if (g_engineEventThread.running && g_engineEventSemMade) sem_post(&g_engineEventSem);
}

// The recorder counts the devices plugged in under the path; here the input
// is the host window's, whose mouse and keyboard are always there while the
// "Win" engine reads them (the "dummy" engine reads none).
int CountInputDevices(const char*) {
    const InputEngine* engine = g_inputEngine;
    return engine && engine->name && std::strcmp(engine->name, "Win") == 0 ? 2 : 0;
}

namespace {

// The key-status word of a button event with the buttons as they stood
// before it.
WPARAM ButtonsBefore(int event, WPARAM status) {
    switch (event) {
    case LLE_MOUSE_LEFTUP: return status | KS_LEFTBUTTON;
    case LLE_MOUSE_RIGHTUP: return status | KS_RIGHTBUTTON;
    case LLE_MOUSE_LEFTDOWN:
    case LLE_MOUSE_LEFTDBLCLK: return status & ~static_cast<WPARAM>(KS_LEFTBUTTON);
    case LLE_MOUSE_RIGHTDOWN:
    case LLE_MOUSE_RIGHTDBLCLK: return status & ~static_cast<WPARAM>(KS_RIGHTBUTTON);
    default: return status;
    }
}

}  // namespace

void LowLevelEventToMessage(const LowLevelEvent* event) {
    MessageQueue* queue = g_desktopQueue;
    if (!queue || !event) return;
    Message msg{};
    msg.hwnd = __gui_hwnd_desktop;
    msg.time = g_tickCount.load(std::memory_order_relaxed);
    switch (event->type) {
    case LLE_TYPE_IDLE: {
        const int mode = GetScreenMode();
        AutoRepeatMessage repeat;
        if ((mode == 0 || mode == 1 || mode == 11) && !GetAutoRepeatMessage(&repeat)) return;
        msg.message = MSG_EVENTIDLE;
        msg.wParam = static_cast<WPARAM>(event->count);
        break;
    }
    case LLE_TYPE_KEY:
        switch (event->event) {
        case LLE_KEY_DOWN: msg.message = MSG_KEYDOWN; break;
        case LLE_KEY_UP: msg.message = MSG_KEYUP; break;
        case LLE_KEY_LONGPRESS: msg.message = MSG_KEYLONGPRESS; break;
        case LLE_KEY_ALWAYSPRESS: msg.message = MSG_KEYALWAYSPRESS; break;
        default: return;
        }
        msg.wParam = static_cast<WPARAM>(event->x);
        msg.lParam = static_cast<LPARAM>(static_cast<uint32_t>(event->y));
        break;
    case LLE_TYPE_MOUSE: {
        switch (event->event) {
        case LLE_MOUSE_MOVED: msg.message = MSG_MOUSEMOVE; break;
        case LLE_MOUSE_LEFTDOWN: msg.message = MSG_LBUTTONDOWN; break;
        case LLE_MOUSE_LEFTUP: msg.message = MSG_LBUTTONUP; break;
        case LLE_MOUSE_LEFTDBLCLK: msg.message = MSG_LBUTTONDBLCLK; break;
        case LLE_MOUSE_RIGHTDOWN: msg.message = MSG_RBUTTONDOWN; break;
        case LLE_MOUSE_RIGHTUP: msg.message = MSG_RBUTTONUP; break;
        case LLE_MOUSE_RIGHTDBLCLK: msg.message = MSG_RBUTTONDBLCLK; break;
        case LLE_MOUSE_THIRDDOWN: msg.message = MSG_MBUTTONDOWN; break;
        case LLE_MOUSE_THIRDUP: msg.message = MSG_MBUTTONUP; break;
        default: return;
        }
        msg.wParam = static_cast<WPARAM>(static_cast<uint32_t>(event->keyStatus));
        msg.lParam = static_cast<LPARAM>((static_cast<uint32_t>(event->y) & 0xFFFF) << 16 |
                                         (static_cast<uint32_t>(event->x) & 0xFFFF));
        if (event->event != LLE_MOUSE_MOVED &&
            (event->x != g_lastButtonX || event->y != g_lastButtonY)) {
            // The pointer went there with the buttons as they were before
            // this change: the move before a release is still a drag.
            Message move = msg;
            move.message = MSG_MOUSEMOVE;
            move.wParam = ButtonsBefore(event->event, msg.wParam);
            InsertPostedMessage(queue, move, TRUE);
            g_lastButtonX = event->x;
            g_lastButtonY = event->y;
        }
        break;
    }
    default: return;
    }
    InsertPostedMessage(queue, msg, TRUE);
}

int InitGUI(int, const char**) {
    g_stepsPassed = 0;
    CreateStartLocks();
    if (int result = StartConfigurationAndGraphics()) return result;
    if (int result = StartDrawingAndResources()) return FailB(result);
    if (int result = StartWindowManager()) return FailA(result);
    SettleScreen();
    if (int result = StartLanguage()) return FailA(result);
    std::fputs("End of InitGUI!!\n", stdout);
    std::fflush(stdout);
    return 0;
}

void TerminateGUI(int) {
    // What the caller's screens own goes with them, while the desktop runs.
    if (g_desktopThreadInfo && !OnDesktopThread()) DestroyMainWindowsOfThread();
    // Threads first, so nothing runs over what is released below; the
    // desktop thread (unless it is the caller) ends on MSG_DT_ENDSESSION.
    StopAllThreads();
    ReleaseStartedModules();
    DestroyStartLocks();
}

void ExitGUISafely(int code) {
    const bool fromDesktop = OnDesktopThread();
    TerminateGUI(code < 1 ? code : -code);
    if (fromDesktop) {
        // The desktop thread's own loop would go on over what was just
        // released: the process ends here, with its output flushed.
        EndProcessAtOnce(code < 0 ? 0 : code);
    }
}

int ReinitDesktopEx(BOOL flag) {
    return SendMessage(__gui_hwnd_desktop, MSG_DT_REINIT, static_cast<WPARAM>(flag), 0) == 0 ? 1
                                                                                                : 0;
}
