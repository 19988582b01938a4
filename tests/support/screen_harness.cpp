// The screen-test harness (see screen_harness.h).
//
// Input goes in where the host window puts it: key records and the "kbd"
// event for keys, SDL events to the host window's thread for the mouse. To
// know when an input has gone all the way, a marker key (scancode 86, which
// no screen uses) follows it on the same road; the desktop hands every key
// to the key hook first, where the harness's hook counts the marker and
// keeps it from every window. Once the marker has been counted, everything
// before it has been posted to its window, and pumping the GUI thread's
// queue until it is empty handles it.
//
// Modal loops run on the test thread; the harness reaches into them with
// one message of its own to the host window, the watcher: it is queued
// before every message the harness dispatches, so any modal loop that a
// dispatch starts finds it. The watcher answers a modal message box (a
// scripted answer, or a failure and the close choice for an unscripted
// box), runs the steps scripted for a new dialog, and queues itself again
// while scripts are pending.
#include "screen_harness.h"

#include <SDL.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <thread>

#include "capture.h"
#include "config.h"
#include "config/layout_internal.h"
#include "control.h"
#include "engine_fixture.h"
#include "frame_dump.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "app_startup.h"
#include "gui_app.h"
#include "gui_engine_seam.h"
#include "gui_hooks.h"
#include "gui_services.h"
#include "gui_state.h"
#include "key_scancodes.h"
#include "screen_dialog.h"
#include "sdl_events.h"
#include "shared_screen_state.h"
#include "text.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

namespace {

constexpr int MSG_HARNESS_WATCH = MSG_USER + 0x7F0;
constexpr int kMarkerScancode = 86;  // the host's key left of Z on ISO keyboards
// Only a failing test waits this long; a loaded machine (a parallel sanitizer
// build) can keep the desktop thread from routing a key for seconds.
constexpr std::chrono::milliseconds kInputWait{30000};
constexpr uint32_t kDoubleClickTicks = 35;  // a little over the configured 300 ms

struct BoxScript {
    int answer;  // kAnsweredByInput: the test's own input answers it
    std::function<void(HWND)> look;
};
constexpr int kAnsweredByInput = -1;

// A window as it was seen, so a new window at an old address is new.
struct SeenWindow {
    HWND hwnd;
    uint32_t generation;
};

struct DialogScript {
    std::function<void(HWND)> steps;
    std::vector<SeenWindow> before;  // the windows that existed when it was scripted
};

// ExpectNoScreen's watch: the screens that opened since before, which no
// dialog script took.
struct ScreenGuard {
    std::vector<SeenWindow> before;
    std::vector<std::string> opened;  // their captions
};

struct Harness {
    bool started = false;
    HWND hosts[2] = {HWND_INVALID, HWND_INVALID};  // main output, second output
    MSGHOOK previousKeyHook = nullptr;
    MSGHOOK previousMouseHook = nullptr;
    std::atomic<int> pressesRouted{0};  // button-downs and double clicks the desktop routed (no capture held)
    std::atomic<int> markersSeen{0};     // routed by the desktop
    std::atomic<int> markersArrived{0};  // come to the desktop, routed or waiting for their turn
    int markersSent = 0;
    bool screenBusy = false;  // WhileScreenBusy: input is queued at the desktop, the GUI thread handles nothing
    bool inputUnread = false; // WhileInputUnread: input is pushed to the host window, the event thread reads nothing
    uint8_t heldButton = 0;   // the button a press left down (SDL_BUTTON_LEFT ...), 0 none
    std::chrono::milliseconds inputWait = kInputWait;
    // Scripts begun (a dialog's steps, a box's answer and look):
    // the test's own code, run inside whatever dispatch met their window.
    uint64_t scriptsBegun = 0;
    uint32_t lastClickTick = 0;
    bool clicked = false;
    uint32_t lastPressTick = 0;  // the window system's tick the last press was made at
    bool pressed = false;
    bool pointerParked = false;
    std::atomic<bool> watcherQueued{false};
    std::atomic<HWND> watchHost{HWND_INVALID};  // hosts[0], for the watchdog
    std::deque<BoxScript> boxScripts;
    std::deque<DialogScript> dialogScripts;
    std::vector<ScreenGuard*> guards;  // innermost last
    int catchingBoxes = 0;             // CatchReactions runs: unscripted boxes are answered, not failed
    std::vector<HarnessBox> boxes;
    std::vector<HWND> dialogsRunning;  // dialogs whose steps run now
    std::vector<HWND> boxesLookedAt;   // boxes whose script looks at them now
    std::vector<SeenWindow> boxesLeft; // boxes left to the test's input
    std::vector<SeenWindow> kept;      // windows that stay like the hosts
    std::vector<std::pair<HWND, std::vector<int>>> received;  // by recording window
};

Harness g_harness;

// Everything but the marker count, which the desktop's hook keeps counting.
void ForgetHarness() {
    Harness& h = g_harness;
    h.started = false;
    h.hosts[0] = h.hosts[1] = HWND_INVALID;
    h.previousKeyHook = nullptr;
    h.previousMouseHook = nullptr;
    h.markersSent = h.markersSeen.load();
    h.screenBusy = false;
    h.inputUnread = false;
    h.heldButton = 0;
    h.lastClickTick = 0;
    h.clicked = false;
    h.lastPressTick = 0;
    h.pressed = false;
    h.pointerParked = false;
    h.watcherQueued = false;
    h.watchHost = HWND_INVALID;
    h.boxScripts.clear();
    h.dialogScripts.clear();
    h.guards.clear();
    h.catchingBoxes = 0;
    h.boxes.clear();
    h.dialogsRunning.clear();
    h.boxesLookedAt.clear();
    h.boxesLeft.clear();
    h.kept.clear();
    h.received.clear();
}

// ---- Windows of the test thread ----

bool OwnedHere(HWND w) {
    return IsLiveWindowHandle(w) && w->WinType == WINDOW_TYPE_MAIN &&
           pthread_equal(MainWindowOf(w)->OwnerThread, pthread_self());
}

bool WasSeen(const std::vector<SeenWindow>& seen, HWND w);

bool IsHost(HWND w) {
    return w == g_harness.hosts[0] || w == g_harness.hosts[1] || WasSeen(g_harness.kept, w);
}

// The test thread's main windows, the current output's topmost first.
std::vector<HWND> OwnMainWindows() {
    std::vector<HWND> out;
    pthread_mutex_lock(&g_zorderLock);
    ZOrderInfo* current = CurrentZOrder();
    ZOrderInfo* other = current == &g_vgaZOrder ? &g_cvbsZOrder : &g_vgaZOrder;
    for (ZOrderInfo* list : {&g_topmostZOrder, current, other})
        for (ZOrderNode* n = list->top; n; n = n->next)
            if (n->hwnd && OwnedHere(n->hwnd)) out.push_back(n->hwnd);
    pthread_mutex_unlock(&g_zorderLock);
    return out;
}

std::vector<SeenWindow> Snapshot() {
    std::vector<SeenWindow> seen;
    for (HWND w : OwnMainWindows()) seen.push_back({w, GetWindowGeneration(w)});
    return seen;
}

bool WasSeen(const std::vector<SeenWindow>& seen, HWND w) {
    for (const SeenWindow& s : seen)
        if (s.hwnd == w && s.generation == GetWindowGeneration(w)) return true;
    return false;
}

bool IsNonBlockingBox(HWND w) {
    return w == GetMsgBoxWindowEx(GetMainDispDev()) || w == GetMsgBoxWindowEx(GetCvbsDispDev());
}

bool IsMessageBox(HWND w) { return (w->Style & STYLE_MSGBOX) != 0; }

// The message of a box: its last static without an id (an icon comes first).
std::string TextOfBox(HWND box) {
    std::string text;
    if (!IsLiveWindowHandle(box)) return text;
    for (HWND c = box->FirstChild; c; c = ControlOf(c)->Next)
        if (c->ID == 0 && c->Caption) text = c->Caption;
    return text;
}

bool IsBoxLookedAt(HWND w) {
    for (HWND b : g_harness.boxesLookedAt)
        if (b == w) return true;
    return false;
}

// A box a script looks at pumps the queue while it looks; the watcher that
// comes round then must leave that box to its script.
HWND FindModalBox() {
    for (HWND w : OwnMainWindows())
        if (IsMessageBox(w) && (w->Style & STYLE_VISIBLE) && !IsNonBlockingBox(w) && !IsBoxLookedAt(w) &&
            !WasSeen(g_harness.boxesLeft, w))
            return w;
    return nullptr;
}

bool IsRunningDialog(HWND w) {
    for (HWND d : g_harness.dialogsRunning)
        if (d == w) return true;
    return false;
}

bool IsNewScreen(HWND w, const std::vector<SeenWindow>& before) {
    return !IsHost(w) && !IsMessageBox(w) && !IsRunningDialog(w) && !WasSeen(before, w);
}

HWND FindNewScreen(const std::vector<SeenWindow>& before) {
    for (HWND w : OwnMainWindows())
        if (IsNewScreen(w, before)) return w;
    return nullptr;
}

std::string CaptionText(HWND w) {
    const char* caption = GetWindowCaption(w);
    return caption ? caption : "";
}

// Ends a window the way its user would, then for good.
void CloseWindow(HWND w) {
    const uint32_t generation = GetWindowGeneration(w);
    auto alive = [&] { return IsLiveWindowHandle(w) && GetWindowGeneration(w) == generation; };
    SendMessage(w, MSG_CLOSE, 0, 0);
    if (alive() && !EndDialog(w, IDCANCEL) && alive() && DestroyMainWindow(w)) MainWindowThreadCleanup(w);
}

// ---- The watcher ----

// Queues the watcher unless it is queued already; any thread.
void ArmWatcher() {
    const HWND host = g_harness.watchHost.load();
    if (host == HWND_INVALID || g_harness.watcherQueued.exchange(true)) return;
    if (PostMessage(host, MSG_HARNESS_WATCH, 0, 0) != 0) g_harness.watcherQueued = false;
}

// A modal loop that a test entered by a direct call, with the watcher
// already used up, would wait for ever: the watchdog queues the watcher
// again every 50 ms.
class Watchdog {
public:
    void Start() {
        stop_ = false;
        thread_ = std::thread([this] {
            std::unique_lock lock(lock_);
            while (!woken_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; })) ArmWatcher();
        });
    }
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(lock_);
            stop_ = true;
        }
        woken_.notify_all();
        thread_.join();
    }

private:
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable woken_;
    bool stop_ = false;
};

Watchdog g_watchdog;

// Lets a box paint itself before a test looks at it.
void PaintPending() {
    Message msg;
    while (PeekMessage(&msg, g_harness.hosts[0], 0, 0, PM_REMOVE)) {
        if (msg.message == MSG_HARNESS_WATCH && msg.hwnd == g_harness.hosts[0]) {
            g_harness.watcherQueued = false;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    HostFlush();
}

// A wait of the test thread for the window system, with the time it may
// take. What the GUI thread handles meanwhile is dispatched from inside the
// wait, and a dispatch may meet a modal screen that the input opened: the
// steps scripted for it, the test's own code with waits of its own, then
// run inside this wait, on a loaded machine for longer than the whole time
// allowed. A pump that began a script is therefore not counted; every other
// pump is, so a GUI thread kept busy does not stretch the wait.
class InputWait {
public:
    InputWait() : deadline_(Clock::now() + g_harness.inputWait) {}
    template <class PumpFn>
    void Pump(PumpFn pump) {
        const auto start = Clock::now();
        const uint64_t scripts = g_harness.scriptsBegun;
        pump();
        if (g_harness.scriptsBegun != scripts) deadline_ += Clock::now() - start;
    }
    bool Over() const { return Clock::now() > deadline_; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline_;
};

// Input sent before a box opened reaches its windows before the box is
// answered, as it does under a hand slower than the desktop thread: the
// power key's own key-down, routed after the key's question was posted,
// must find the question still open.
void CatchUpInput() {
    InputWait wait;
    while (g_harness.markersSeen.load() < g_harness.markersSent && !wait.Over()) {
        wait.Pump(PaintPending);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    PaintPending();
}

void AnswerBox(HWND box) {
    if (g_harness.boxScripts.empty() || g_harness.boxScripts.front().answer != kAnsweredByInput) CatchUpInput();
    HarnessBox seen{GetWindowCaption(box) ? GetWindowCaption(box) : "", TextOfBox(box), 0};
    if (g_harness.boxScripts.empty() && g_harness.catchingBoxes > 0) {
        // The least a box can be answered with: no, cancel, or its one button.
        for (int id : {IDNO, IDCANCEL, IDOK}) {
            if (GetDlgItem(box, id) == nullptr || GetDlgItem(box, id) == HWND_INVALID) continue;
            seen.answer = id;
            break;
        }
        g_harness.boxes.push_back(seen);
        if (seen.answer == 0) SendMessage(box, MSG_CLOSE, 0, 0);
        else SendMessage(box, MSG_COMMAND, static_cast<WPARAM>(seen.answer), 0);
        return;
    }
    if (g_harness.boxScripts.empty()) {
        ADD_FAILURE() << "A message box nobody expected: \"" << seen.caption << "\": \"" << seen.text << "\"";
        g_harness.boxes.push_back(seen);
        SendMessage(box, MSG_CLOSE, 0, 0);
        return;
    }
    BoxScript script = std::move(g_harness.boxScripts.front());
    g_harness.boxScripts.pop_front();
    seen.answer = script.answer;
    g_harness.boxes.push_back(seen);
    if (script.answer == kAnsweredByInput) {
        // The box waits for input the test has made or makes next; input
        // made before it opened is not caught up first: it reaches the box.
        g_harness.boxesLeft.push_back({box, GetWindowGeneration(box)});
        return;
    }
    const uint32_t generation = GetWindowGeneration(box);
    if (script.look) {
        PaintPending();
        g_harness.boxesLookedAt.push_back(box);
        script.look(box);
        g_harness.boxesLookedAt.pop_back();
    }
    if (!IsLiveWindowHandle(box) || GetWindowGeneration(box) != generation) return;  // the look ended it
    if (GetDlgItem(box, script.answer) == nullptr) {
        ADD_FAILURE() << "The box \"" << seen.text << "\" has no button " << script.answer;
        SendMessage(box, MSG_CLOSE, 0, 0);
        return;
    }
    SendMessage(box, MSG_COMMAND, static_cast<WPARAM>(script.answer), 0);
}

void RunDialogScript(HWND dialog) {
    DialogScript script = std::move(g_harness.dialogScripts.front());
    g_harness.dialogScripts.pop_front();
    const uint32_t generation = GetWindowGeneration(dialog);
    g_harness.dialogsRunning.push_back(dialog);
    PaintPending();
    script.steps(dialog);
    g_harness.dialogsRunning.pop_back();
    if (IsLiveWindowHandle(dialog) && GetWindowGeneration(dialog) == generation) CloseWindow(dialog);
}

// A screen that opened under the guard's watch: noted and closed.
bool CatchUnscriptedScreen(ScreenGuard& guard) {
    const HWND screen = FindNewScreen(guard.before);
    if (!screen) return false;
    guard.opened.push_back(CaptionText(screen));
    CloseWindow(screen);
    return true;
}

void OnWatcher() {
    g_harness.watcherQueued = false;
    bool acted = false;
    if (HWND box = FindModalBox()) {
        ++g_harness.scriptsBegun;
        AnswerBox(box);
        acted = true;
    } else if (HWND dialog = g_harness.dialogScripts.empty()
                                 ? nullptr
                                 : FindNewScreen(g_harness.dialogScripts.front().before)) {
        ++g_harness.scriptsBegun;
        RunDialogScript(dialog);
        acted = true;
    } else if (!g_harness.guards.empty()) {
        acted = CatchUnscriptedScreen(*g_harness.guards.back());
    }
    if (acted) ArmWatcher();  // the next box of the same road
}

LRESULT HostProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_HARNESS_WATCH: OnWatcher(); return 0;
    case MSG_CLOSE: return 0;  // the live view stays for the whole run
    default: return DefaultMainWinProc(hwnd, message, wParam, lParam);
    }
}

LRESULT RecordingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message >= MSG_USER)
        for (auto& [window, messages] : g_harness.received)
            if (window == hwnd) messages.push_back(message);
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

// ---- Pumping and input ----

// Handles what waits on the GUI thread until nothing (or only the watcher)
// does; how many messages other than the watcher it handled.
int PumpQueue() {
    int watchersInARow = 0, handled = 0;
    for (int round = 0; round < 100000; ++round) {
        Message msg;
        if (!PeekMessage(&msg, g_harness.hosts[0], 0, 0, PM_REMOVE)) return handled;
        if (msg.message == MSG_HARNESS_WATCH && msg.hwnd == g_harness.hosts[0]) {
            DispatchMessage(&msg);
            if (++watchersInARow >= 2) return handled;  // only the watcher goes round
            continue;
        }
        watchersInARow = 0;
        ++handled;
        ArmWatcher();
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    ADD_FAILURE() << "The GUI thread never became idle";
    return handled;
}

int MarkerHook(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
    if (static_cast<int>(wParam) == kMarkerScancode && (message == MSG_KEYDOWN || message == MSG_KEYUP)) {
        if (message == MSG_KEYUP) g_harness.markersSeen.fetch_add(1);
        return 1;
    }
    MSGHOOK previous = g_harness.previousKeyHook;
    return previous ? previous(__gui_hwnd_desktop, target, message, wParam, lParam) : 0;
}

void ArrivalHook(const Message& msg) {
    if (msg.message == MSG_KEYUP && static_cast<int>(msg.wParam) == kMarkerScancode)
        g_harness.markersArrived.fetch_add(1);
}

// A press the window system read as the second half of a double click is
// routed as one: the click has come through all the same.
int PressHook(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_LBUTTONDOWN || message == MSG_RBUTTONDOWN || message == MSG_LBUTTONDBLCLK ||
        message == MSG_RBUTTONDBLCLK)
        g_harness.pressesRouted.fetch_add(1);
    MSGHOOK previous = g_harness.previousMouseHook;
    return previous ? previous(hookWindow, target, message, wParam, lParam) : 0;
}

void RecordKey(int scancode, bool down) {
    const auto high = static_cast<uint16_t>((scancode & 0xFF) | (down ? 0 : 0xC000));
    SetHostKeyRecord(0, high, 0, down ? 1 : 0, 0);
    HostSignalEvent(g_hostKeyEvent.load());
}

void PushSdl(SDL_Event event) {
    if (SDL_PushEvent(&event) != 1) ADD_FAILURE() << "SDL_PushEvent: " << SDL_GetError();
}

// An event the host window takes as had at the window system's tick (its
// clock, which a loaded machine's timer thread lets fall behind SDL's):
// stamped as many 10 ms back as the clock has gone on since. A push stamps
// the time of the push, while SDL's queue keeps the stamp it is given; an
// event the window ignores, pushed after it, wakes the window's thread,
// which waits outside SDL.
void PushSdlAtTick(SDL_Event event, uint32_t tick) {
    const uint32_t now = g_tickCount.load();
    event.common.timestamp = SDL_GetTicks() - (now > tick ? (now - tick) * 10 : 0);
    if (SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0) != 1) ADD_FAILURE() << "SDL_PeepEvents: " << SDL_GetError();
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    PushSdl(wake);
}

void PushSdlMarkerHalf(Uint32 type) { PushSdl(SdlKey(type, SDL_SCANCODE_NONUSBACKSLASH)); }

void PushSdlMarker() {
    PushSdlMarkerHalf(SDL_KEYDOWN);
    PushSdlMarkerHalf(SDL_KEYUP);
}

// Waits until the marker sent last has come through the desktop, handling
// what reaches the GUI thread meanwhile (the desktop routes each input once
// the one before it has been handled), then pumps until idle. While the
// screen is busy nothing is handled: the wait ends when the marker has
// reached the desktop, where it and the input before it wait their turn.
void SettleInput() {
    const int wanted = ++g_harness.markersSent;
    std::atomic<int>& count = g_harness.screenBusy ? g_harness.markersArrived : g_harness.markersSeen;
    InputWait wait;
    while (count.load() < wanted) {
        if (!g_harness.screenBusy) wait.Pump(PumpQueue);
        if (count.load() < wanted && wait.Over()) {
            ADD_FAILURE() << "Input did not come through the desktop";
            g_harness.markersSent = g_harness.markersSeen.load();
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!g_harness.screenBusy) PumpQueue();
}

void SettleKeys() {
    if (g_harness.inputUnread) {
        ADD_FAILURE() << "A key made while the event thread is held is recorded before the mouse's input";
        return;
    }
    RecordKey(kMarkerScancode, true);
    RecordKey(kMarkerScancode, false);
    SettleInput();
}

void SettleMouse() {
    if (g_harness.inputUnread) return;  // read with the rest, after act
    PushSdlMarker();
    SettleInput();
}

// The event thread's hold: wanted by ReaderHold, held by the thread.
struct ReaderHoldState {
    std::mutex lock;
    std::condition_variable woken;
    bool wanted = false;
    bool held = false;
};
ReaderHoldState g_readerHold;

// Holds the event thread before its next wait for input, for the life of
// the object or until Release: what the host window records meanwhile waits
// unread.
class ReaderHold {
public:
    ReaderHold() {
        {
            std::lock_guard lock(g_readerHold.lock);
            g_readerHold.wanted = true;
        }
        g_eventWaitHook.store(Hold);
        // A wait under way ends (a read that finds nothing queued), and the
        // thread comes round to the hook.
        HostSignalEvent(g_hostMouseEvent.load());
        std::unique_lock lock(g_readerHold.lock);
        held_ = g_readerHold.woken.wait_for(lock, g_harness.inputWait, [] { return g_readerHold.held; });
    }
    ~ReaderHold() { Release(); }
    ReaderHold(const ReaderHold&) = delete;
    ReaderHold& operator=(const ReaderHold&) = delete;

    bool Held() const { return held_; }
    void Release() {
        {
            std::lock_guard lock(g_readerHold.lock);
            g_readerHold.wanted = false;
        }
        g_readerHold.woken.notify_all();
        g_eventWaitHook.store(nullptr);
    }

private:
    static void Hold() {
        std::unique_lock lock(g_readerHold.lock);
        if (!g_readerHold.wanted) return;
        g_readerHold.held = true;
        g_readerHold.woken.notify_all();
        g_readerHold.woken.wait(lock, [] { return !g_readerHold.wanted; });
        g_readerHold.held = false;
    }
    bool held_ = false;
};

// Whether the host window has recorded the marker's press (pushed last).
bool MarkerPressRecorded() {
    const HostKeyRecord record = GetHostKeyRecord();
    return record.pressed == 1 && record.scan >> 16 == HostKeyWordHigh(SDL_SCANCODE_NONUSBACKSLASH, false, false);
}

// The desktop and the input helpers have done everything they were given:
// each sleeps on its queue with nothing waiting there (the GUI thread's
// queue, the test's own, always holds the watcher inside a modal loop), and
// the desktop holds no input for its turn.
bool HelpersAsleep() {
    if (DesktopHeldInput() > 0) return false;
    for (HWND w : {__gui_hwnd_desktop, static_cast<HWND>(g_skbWindow), static_cast<HWND>(g_imeWindow)})
        if (w && w != HWND_INVALID && IsLiveWindowHandle(w) && !QueueOwnerAsleep(w)) return false;
    return true;
}

// The click pushed last has come all the way: its press was routed by the
// desktop, and the host window and the event thread have its release.
bool ClickCameThrough(int pressesWanted) {
    return g_harness.pressesRouted.load() >= pressesWanted && g_hostMouseButtons.load() == 0 &&
           (GetShiftKeyStatus() & (KS_LEFTBUTTON | KS_RIGHTBUTTON)) == 0;
}

// Pumps until the click has come through, done () holds, and then the
// desktop and the input helpers have gone to sleep with nothing more to
// do (done () may ask them: that is waited out, without asking again) and
// the GUI thread has nothing left either.
bool PumpUntil(const std::function<bool()>& done, int pressesWanted) {
    InputWait wait;
    for (;;) {
        wait.Pump(PumpQueue);
        if (ClickCameThrough(pressesWanted) && done()) {
            while (!HelpersAsleep() && !wait.Over()) {
                wait.Pump(PumpQueue);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (HelpersAsleep() && PumpQueue() == 0 && HelpersAsleep()) return true;
        }
        if (wait.Over()) {
            ADD_FAILURE() << "The click did not do what was awaited";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// quick: the press may follow the last one within the double-click time.
// done: the click is seen through by what it does (PumpUntil) instead of
// by the marker after each half.
// Two clicks within the double-click time would make a double click: the
// window system's clock is moved on past it instead of waiting.
void KeepApartFromLastClick() {
    auto tooSoon = [] { return g_harness.clicked && g_tickCount.load() - g_harness.lastClickTick < kDoubleClickTicks; };
    for (int tries = 0; tooSoon() && tries < 4; ++tries) g_tickCount.fetch_add(kDoubleClickTicks);
    while (tooSoon()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void PushPointer(int x, int y) { PushSdl(SdlMotion(x, y)); }

// quick: a press the host had right after the press before, as a quick
// hand makes it, however long the test took to see that one through (a
// loaded machine takes seconds): at the tick that press was made at.
void PushButtonHalf(uint8_t button, Uint32 type, int x, int y, bool quick = false) {
    g_harness.heldButton = type == SDL_MOUSEBUTTONDOWN ? button : 0;
    const SDL_Event event = SdlButton(type, button, x, y);
    if (type != SDL_MOUSEBUTTONDOWN) {
        PushSdl(event);
    } else if (quick && g_harness.pressed) {
        PushSdlAtTick(event, g_harness.lastPressTick);
    } else {
        g_harness.lastPressTick = g_tickCount.load();
        g_harness.pressed = true;
        PushSdl(event);
    }
}

// A hand lets go of a button before it presses again: a click made while a
// press is being handled (steps in a dialog the press of a double click
// opened) comes after that press's release.
void LetGoOfHeldButton(int x, int y) {
    if (!g_harness.heldButton) return;
    PushButtonHalf(g_harness.heldButton, SDL_MOUSEBUTTONUP, x, y);
    SettleMouse();
}

bool PushButton(uint8_t button, int x, int y, bool quick = false, const std::function<bool()>* done = nullptr) {
    LetGoOfHeldButton(x, y);
    if (!quick) KeepApartFromLastClick();
    const int pressesWanted = g_harness.pressesRouted.load() + 1;
    // Without the marker between them, the pointer comes first, as a hand
    // moves it there before it presses.
    if (done) PushPointer(x, y);
    // Each half settles before the next: a press is handled (a button takes
    // the capture) before its release comes, as with a hand on the mouse.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        // A press let go of already (by a click in what it opened) has no
        // release left to make.
        if (type == SDL_MOUSEBUTTONUP && g_harness.heldButton != button) {
            if (!done) SettleMouse();
            continue;
        }
        PushButtonHalf(button, type, x, y, quick);
        // The press counts from when it was handled: a click made while the
        // release is being handled (in a dialog the release opened) is a
        // click of its own, not the second half of a double click.
        if (type == SDL_MOUSEBUTTONDOWN) {
            g_harness.lastClickTick = g_tickCount.load();
            g_harness.clicked = true;
        }
        if (!done) SettleMouse();
    }
    const bool seen = !done || PumpUntil(*done, pressesWanted);
    g_harness.lastClickTick = g_tickCount.load();
    g_harness.clicked = true;
    return seen;
}

// Whatever input a test left waiting at the desktop for its turn is
// handled in the test that made it, never in the next.
void HandleHeldInput() {
    InputWait wait;
    while (DesktopHeldInput() > 0 || DesktopInputOwed()) {
        wait.Pump(PumpQueue);
        if ((DesktopHeldInput() > 0 || DesktopInputOwed()) && wait.Over()) {
            ADD_FAILURE() << "Input still waits at the desktop: " << DesktopHeldInput() << " events";
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// ---- Start, reset and stop ----

HWND CreateHost(int dispId) {
    int size[2] = {1024, 768};
    GetScreenExtentEx(dispId, size);
    MainWindowCreateInfo info{};
    info.Style = STYLE_VISIBLE;
    info.ExStyle = EXSTYLE_FULLSCREEN;
    info.Caption = "live view";
    info.Hosting = nullptr;
    info.WinProc = HostProc;
    info.Right = size[0];
    info.Bottom = size[1];
    HWND host = CreateMainWindow(&info);
    if (host != HWND_INVALID) ShowWindow(host, SW_SHOWNORMAL);
    return host;
}

HWND& HostSlot(int dispId) { return g_harness.hosts[dispId == GetMainDispDev() ? 0 : 1]; }

HWND HostOf(int dispId) {
    HWND& slot = HostSlot(dispId);
    if (!IsLiveWindowHandle(slot)) slot = CreateHost(dispId);
    if (slot != HWND_INVALID && g_harness.watchHost.load() == HWND_INVALID) g_harness.watchHost = slot;
    return slot;
}

void ResetApplication() {
    ResetEngineAndState();
    ResetAppServices();
    SetPowerKeyDownFlag(0);
    EnableSwitchDispDev(1);
    SetCurDispDev(DISP_DEV_VGA);
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
}

bool StartWindowSystem() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ResetApplication();
    {
        OutputCapture quiet;
        if (InitGUI(0, nullptr) != 0) {
            quiet.Take();
            ADD_FAILURE() << "The window system did not start:\n" << quiet.Err();
            return false;
        }
    }
    InitExtendedControls();
    ForgetHarness();
    g_harness.started = true;
    g_harness.previousKeyHook = RegisterKeyMsgHook(__gui_hwnd_desktop, MarkerHook);
    g_harness.previousMouseHook = RegisterMouseMsgHook(__gui_hwnd_desktop, PressHook);
    g_inputArrivalHook = ArrivalHook;
    g_watchdog.Start();
    return true;
}

// The screens a test left open: boxes first (their close resets the
// playback flags), then every other window but the hosts.
void CloseLeftovers() {
    for (int round = 0; round < 8; ++round) {
        std::vector<HWND> left;
        for (HWND w : OwnMainWindows())
            if (!IsHost(w)) left.push_back(w);
        if (left.empty()) return;
        std::stable_partition(left.begin(), left.end(), IsMessageBox);
        CloseWindow(left.front());
        PumpQueue();
    }
}

}  // namespace

// ---- The fixture ----

void ScreenTest::SetUp() {
    // A fatal failure: the body never runs on a window system that is not
    // there (it would only pile up follow-on failures).
    if (!g_harness.started && !StartWindowSystem()) FAIL() << "no window system: the test is not run";
    ResetApplication();
    g_harness.boxScripts.clear();
    g_harness.dialogScripts.clear();
    g_harness.boxes.clear();
    g_harness.received.clear();
    ASSERT_EQ(AppStartup(), 1);
    SetGuiReady(1);
    HWND host = HostOf(GetMainDispDev());
    ASSERT_NE(host, HWND_INVALID);
    SetPreviewWindow(host);
    SetActiveWindow(host);
    Pump();
    // The pointer starts at the screen's centre, over every box: it waits
    // in a corner until a test moves it.
    if (!g_harness.pointerParked) {
        MoveMouse(1016, 760);
        g_harness.pointerParked = true;
    }
}

void ScreenTest::TearDown() {
    if (!g_harness.started) return;
    HandleHeldInput();
    PumpQueue();
    CloseLeftovers();
    if (!g_harness.boxScripts.empty())
        ADD_FAILURE() << g_harness.boxScripts.size() << " scripted box answer(s) were never used";
    if (!g_harness.dialogScripts.empty())
        ADD_FAILURE() << g_harness.dialogScripts.size() << " scripted dialog(s) never opened";
    g_harness.boxScripts.clear();
    g_harness.dialogScripts.clear();
    SetCurDispDev(GetMainDispDev());
    PumpQueue();
}

HWND ScreenTest::Host() const { return HostSlot(GetCurDispDev()); }

void ScreenTest::KeyDown(int scancode) {
    RecordKey(scancode, true);
    SettleKeys();
}

void ScreenTest::KeyUp(int scancode) {
    RecordKey(scancode, false);
    SettleKeys();
}

void ScreenTest::PressKey(int scancode) {
    KeyDown(scancode);
    KeyUp(scancode);
}

bool ScreenTest::Enabled(HWND window, int id) {
    HWND h = GetDlgItem(window, id);
    return h && h != HWND_INVALID && IsWindowEnabled(h);
}

bool ScreenTest::Checked(HWND window, int id) {
    return SendDlgItemMessage(window, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string ScreenTest::Text(HWND window, int id) {
    char buf[128] = {};
    SendDlgItemMessage(window, id, MSG_GETTEXT, sizeof buf - 1, reinterpret_cast<LPARAM>(buf));
    return buf;
}

int ScreenTest::Value(HWND window, int id) {
    return static_cast<int>(SendDlgItemMessage(window, id, CB_GETCURINDEX, 0, 0));
}

void ScreenTest::MoveMouse(int x, int y) {
    PushPointer(x, y);
    SettleMouse();
}

void ScreenTest::Click(int x, int y) { PushButton(SDL_BUTTON_LEFT, x, y); }

void ScreenTest::ClicksInARow(int x, int y, int count) {
    MoveMouse(x, y);
    for (int i = 0; i < count; ++i) PushButton(SDL_BUTTON_LEFT, x, y, i > 0);
}

void ScreenTest::Type(const std::string& keys) {
    for (char c : keys)
        if (const int scancode = ScancodeOf(c)) PressKey(scancode);
}
void ScreenTest::RightClick(int x, int y) { PushButton(SDL_BUTTON_RIGHT, x, y); }

bool ScreenTest::ClickUntil(int x, int y, const std::function<bool()>& done, bool quick) {
    return PushButton(SDL_BUTTON_LEFT, x, y, quick, &done);
}

void ScreenTest::Press(int x, int y) {
    LetGoOfHeldButton(x, y);
    KeepApartFromLastClick();
    PushPointer(x, y);
    PushButtonHalf(SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN, x, y);
    g_harness.lastClickTick = g_tickCount.load();
    g_harness.clicked = true;
    SettleMouse();
}

void ScreenTest::PressUntil(int x, int y, const std::function<bool(const Message&)>& stop) {
    LetGoOfHeldButton(x, y);
    KeepApartFromLastClick();
    const int routed = g_harness.pressesRouted.load() + 1;
    PushPointer(x, y);
    PushButtonHalf(SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN, x, y);
    g_harness.lastClickTick = g_tickCount.load();
    g_harness.clicked = true;
    // The desktop routes the press once the move before it has been
    // handled: what waits is handled until then, and nothing after it (the
    // hook counts the press before the desktop posts it).
    InputWait wait;
    Message msg;
    while (g_harness.pressesRouted.load() < routed) {
        if (PeekMessage(&msg, g_harness.hosts[0], 0, 0, PM_NOREMOVE)) {
            if (g_harness.pressesRouted.load() >= routed) break;
            if (!PeekMessage(&msg, g_harness.hosts[0], 0, 0, PM_REMOVE)) continue;
            if (msg.message != MSG_HARNESS_WATCH || msg.hwnd != g_harness.hosts[0]) {
                ArmWatcher();
                TranslateMessage(&msg);
            }
            DispatchMessage(&msg);
            continue;
        }
        if (wait.Over()) {
            ADD_FAILURE() << "The press did not come through the desktop";
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // What the desktop posted for the press is in the queue now; each
    // message it leads to is queued before the one that led to it is done.
    while (PeekMessage(&msg, g_harness.hosts[0], 0, 0, PM_NOREMOVE) && !stop(msg)) {
        if (!PeekMessage(&msg, g_harness.hosts[0], 0, 0, PM_REMOVE)) break;
        if (msg.message != MSG_HARNESS_WATCH || msg.hwnd != g_harness.hosts[0]) {
            ArmWatcher();
            TranslateMessage(&msg);
        }
        DispatchMessage(&msg);
    }
}

void ScreenTest::Release(int x, int y) {
    PushButtonHalf(SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP, x, y);
    SettleMouse();
    g_harness.lastClickTick = g_tickCount.load();
}

void ScreenTest::WhileScreenBusy(const std::function<void()>& act) {
    g_harness.screenBusy = true;
    act();
    g_harness.screenBusy = false;
    // The screen gets to it: each input is routed in its turn.
    InputWait wait;
    while (g_harness.markersSeen.load() < g_harness.markersSent) {
        wait.Pump(PumpQueue);
        if (g_harness.markersSeen.load() < g_harness.markersSent && wait.Over()) {
            ADD_FAILURE() << "Input queued while the screen was busy did not come through";
            g_harness.markersSent = g_harness.markersSeen.load();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    PumpQueue();
}

void ScreenTest::WhileInputUnread(const std::function<void()>& act) {
    ReaderHold reader;
    if (!reader.Held()) {
        ADD_FAILURE() << "The event thread did not come to its hold";
        return;
    }
    g_harness.inputUnread = true;
    act();
    g_harness.inputUnread = false;
    // The marker's press comes last: once the window has it, it has
    // everything act made, and only then is any of it read.
    PushSdlMarkerHalf(SDL_KEYDOWN);
    InputWait wait;
    while (!MarkerPressRecorded() && !wait.Over()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!MarkerPressRecorded()) ADD_FAILURE() << "The host window did not record the input";
    reader.Release();
    PushSdlMarkerHalf(SDL_KEYUP);
    SettleInput();
}

Rect ScreenTest::ScreenRectOf(HWND hwnd) {
    Rect rc{};
    GetClientRect(hwnd, &rc);
    ClientToScreen(hwnd, &rc.left, &rc.top);
    ClientToScreen(hwnd, &rc.right, &rc.bottom);
    return rc;
}

Point ScreenTest::CentreOf(HWND hwnd) {
    const Rect rc = ScreenRectOf(hwnd);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void ScreenTest::ClickControl(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    const Point at = CentreOf(control);
    Click(at.x, at.y);
}

void ScreenTest::Pump() { PumpQueue(); }

void ScreenTest::FireTimer(HWND hwnd, int id) {
    PostMessage(hwnd, MSG_TIMER, static_cast<WPARAM>(id), static_cast<LPARAM>(g_tickCount.load()));
    PumpQueue();
}

void ScreenTest::AnswerNextBox(int id, std::function<void(HWND)> look) {
    g_harness.boxScripts.push_back({id, std::move(look)});
    ArmWatcher();
}

void ScreenTest::LeaveNextBoxToInput() {
    g_harness.boxScripts.push_back({kAnsweredByInput, {}});
    ArmWatcher();
}

void ScreenTest::HandleInputMade() { CatchUpInput(); }

void AnswerBoxOfOpening(int id) {
    g_harness.boxScripts.push_back({id, {}});
    ArmWatcher();
}

const std::vector<HarnessBox>& ScreenTest::Boxes() const { return g_harness.boxes; }

std::string ScreenTest::BoxText(HWND box) { return TextOfBox(box); }

std::vector<HWND> ScreenTest::OpenBoxes() {
    std::vector<HWND> boxes;
    for (HWND w : OwnMainWindows())
        if (IsMessageBox(w)) boxes.push_back(w);
    return boxes;
}

void ScreenTest::KeepWindow(HWND hwnd) {
    if (!WasSeen(g_harness.kept, hwnd)) g_harness.kept.push_back({hwnd, GetWindowGeneration(hwnd)});
}

HWND ScreenTest::OpenWindow(Rect rc, WNDPROC proc, const char* caption) {
    MainWindowCreateInfo info{};
    info.Style = STYLE_VISIBLE;
    info.Caption = caption;
    info.Hosting = Host();
    info.WinProc = proc;
    info.Left = rc.left;
    info.Top = rc.top;
    info.Right = rc.right;
    info.Bottom = rc.bottom;
    HWND w = CreateMainWindow(&info);
    EXPECT_NE(w, HWND_INVALID) << "no window " << caption;
    if (w != HWND_INVALID) ShowWindow(w, SW_SHOWNORMAL);
    PumpQueue();
    return w;
}

HWND ScreenTest::OpenRecordingWindow(Rect rc, const char* caption) {
    HWND w = OpenWindow(rc, RecordingProc, caption);
    if (w != HWND_INVALID) g_harness.received.push_back({w, {}});
    return w;
}

std::vector<int> ScreenTest::Received(HWND hwnd) {
    for (const auto& [window, messages] : g_harness.received)
        if (window == hwnd) return messages;
    return {};
}

int ScreenTest::OpenDialog(WNDPROC proc, Rect rc) {
    DialogTemplate t{};
    t.style = 0x28400000;
    t.exStyle = 0x20000000;
    t.x = rc.left;
    t.y = rc.top;
    t.w = rc.right - rc.left;
    t.h = rc.bottom - rc.top;
    t.caption = "dialog";
    return DialogBoxIndirectParam(&t, Host(), proc, 0);
}

int ScreenTest::RunModal(const std::function<int()>& open, std::function<void(HWND)> steps) {
    OnNextDialog(std::move(steps));
    const size_t pending = g_harness.dialogScripts.size();
    const int result = open();
    if (g_harness.dialogScripts.size() >= pending) {
        ADD_FAILURE() << "The screen opened no dialog";
        g_harness.dialogScripts.pop_back();
    }
    PumpQueue();
    return result;
}

void ScreenTest::OnNextDialog(std::function<void(HWND)> steps) {
    g_harness.dialogScripts.push_back({std::move(steps), Snapshot()});
    ArmWatcher();
}

namespace {

// The captions of the screens act opened, each closed again.
std::vector<std::string> ScreensOpenedBy(const std::function<void()>& act) {
    ScreenGuard guard{Snapshot(), {}};
    g_harness.guards.push_back(&guard);
    ArmWatcher();
    act();
    PumpQueue();
    for (int round = 0; round < 8 && CatchUnscriptedScreen(guard); ++round) PumpQueue();  // windows without a loop
    g_harness.guards.pop_back();
    return guard.opened;
}

}  // namespace

void ScreenTest::ExpectNoScreen(const std::function<void()>& act) {
    for (const std::string& caption : ScreensOpenedBy(act)) ADD_FAILURE() << "A screen opened: \"" << caption << "\"";
}

ScreenTest::Reactions ScreenTest::CatchReactions(const std::function<void()>& act) {
    const size_t before = g_harness.boxes.size();
    ++g_harness.catchingBoxes;
    Reactions reactions;
    reactions.screens = ScreensOpenedBy(act);
    --g_harness.catchingBoxes;
    reactions.boxes.assign(g_harness.boxes.begin() + static_cast<std::ptrdiff_t>(before), g_harness.boxes.end());
    return reactions;
}

void ScreenTest::UseOutput(int dispId) {
    SetCurDispDev(dispId);
    HWND host = HostOf(dispId);
    ASSERT_NE(host, HWND_INVALID);
    SetActiveWindow(host);
    PumpQueue();
}

uint32_t ScreenTest::Pixel(int x, int y) { return ShownFramePixel(x, y); }

std::vector<uint32_t> ScreenTest::Pixels(const Rect& rc) {
    std::vector<uint32_t> pixels;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
}

std::string ScreenTest::Caption(const char* section, const char* key) {
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo(section, key, &info) != 1 || !info || !info->caption) return "";
    return info->caption;
}

InputWaitScope::InputWaitScope(std::chrono::milliseconds wait) : saved_(g_harness.inputWait) {
    g_harness.inputWait = wait;
}
InputWaitScope::~InputWaitScope() { g_harness.inputWait = saved_; }

LanguageScope::LanguageScope(int code) : saved_(SystemInfo.language) { SystemInfo.language = code; }
LanguageScope::~LanguageScope() { SystemInfo.language = saved_; }

namespace {

// The interface's language changed as the display settings change it.
void ChangeInterfaceLanguage(int code) {
    if (code == SystemInfo.language) return;
    OutputCapture quiet;
    GetDeviceConfig()->language = static_cast<uint32_t>(code);
    EXPECT_EQ(SetValueToGuiEtc("menuinfo", "language", std::to_string(code).c_str()), 0) << "language " << code;
}

}  // namespace

InterfaceLanguageScope::InterfaceLanguageScope(int index) : saved_(SystemInfo.language) {
    ChangeInterfaceLanguage(LangIndexToCode(index));
}
InterfaceLanguageScope::~InterfaceLanguageScope() { ChangeInterfaceLanguage(saved_); }

CaptionOverride::CaptionOverride(const char* section, const char* key, std::string caption)
    : caption_(std::move(caption)) {
    if (GetCtrlInfo(section, key, &info_) != 1 || !info_) {
        ADD_FAILURE() << "no control " << section << " / " << key << " to give a caption";
        info_ = nullptr;
        return;
    }
    saved_ = info_->caption;
    info_->caption = caption_.data();
    layout::CheckCaptionFormats();
}

CaptionOverride::~CaptionOverride() {
    if (!info_) return;
    info_->caption = saved_;
    layout::CheckCaptionFormats();
}

void StopScreenHarness() {
    if (!g_harness.started) return;
    g_watchdog.Stop();
    g_inputArrivalHook = nullptr;
    RegisterKeyMsgHook(__gui_hwnd_desktop, g_harness.previousKeyHook);
    RegisterMouseMsgHook(__gui_hwnd_desktop, g_harness.previousMouseHook);
    // A live view made by a test starts the input helpers' threads: they end
    // before the window system does, as they do when the program stops.
    StopInputHelpers();
    TerminateExtendedControls();
    OutputCapture quiet;
    TerminateGUI(0);
    ForgetHarness();
}

namespace {

// The window system goes down with the program's last test.
class HarnessEnvironment : public ::testing::Environment {
public:
    void TearDown() override { StopScreenHarness(); }
};
[[maybe_unused]] const ::testing::Environment* const g_harnessEnvironment =
    ::testing::AddGlobalTestEnvironment(new HarnessEnvironment);

}  // namespace

// ---- Resource lint ----

namespace {

std::string LookupProblems(const std::vector<LayoutLookup>& lookups, const std::string& where) {
    std::string problems;
    for (const LayoutLookup& l : lookups) {
        OutputCapture capture;
        CtrlInfo* info = nullptr;
        const int found = GetCtrlInfo(l.section, l.key, &info);
        // On the second output a screen looks its records up there
        // (FindOutputRecord): that lookup answers without a line too.
        const CtrlInfo* shown = GetCurDispDev() == GetMainDispDev() ? info : FindOutputRecord(l.section, l.key);
        capture.Take();
        const bool empty = found != 1 || !info || !info->caption || !info->caption[0] || !shown ||
                           !shown->caption || !shown->caption[0];
        if (empty || !capture.Out().empty() || !capture.Err().empty())
            problems += where + ": " + l.section + " / " + l.key + (empty ? " has no caption" : "") +
                        capture.Out() + capture.Err() + "\n";
    }
    return problems;
}

// Every language whose captions can be loaded: the first two, and each
// further one with a caption file.
std::vector<int> LanguageCodes() {
    std::vector<int> codes = {LangIndexToCode(0), LangIndexToCode(1)};
    for (int index = 2; index < LANG_COUNT; ++index) {
        char path[64];
        std::snprintf(path, sizeof path, "../res/string/gui_value%d.cfg", index);
        if (std::filesystem::exists(path)) codes.push_back(LangIndexToCode(index));
    }
    return codes;
}

std::string LayoutProblemsOf(int dispId, const std::vector<LayoutLookup>& lookups) {
    const std::string file = dispId == DISP_DEV_VGA ? "1024x768.cfg" : "720x576.cfg";
    std::string problems;
    const MenuInfo savedMain = SystemInfo, savedCvbs = CVBS_SysInfo;
    SetCurDispDev(dispId);
    OutputCapture build;
    const bool built = InitEtcFiles() == 1 && InitWinInfo() == 1;
    build.Take();
    if (!built) {
        problems = file + ": the layout does not build\n" + build.Err();
    } else {
        UnloadGuiEtcFiles();
        for (int code : LanguageCodes()) {
            SystemInfo.language = code;
            OutputCapture reload;
            const bool loaded = ReloadWinCaptions() == 1;
            reload.Take();
            const std::string where = file + " language " + std::to_string(code);
            if (!loaded) problems += where + ": captions do not load\n" + reload.Err();
            else problems += LookupProblems(lookups, where);
        }
    }
    FreeWinInfo();
    TermEtcFiles();
    ETCFILEPATH[0] = '\0';
    CVBSETCFILEPATH[0] = '\0';
    SystemInfo = savedMain;
    CVBS_SysInfo = savedCvbs;
    return problems;
}

}  // namespace

void ExpectLayoutLookups(const std::vector<LayoutLookup>& lookups) {
    StopScreenHarness();
    ASSERT_TRUE(InitFixStr());
    ResetApplication();
    std::string problems;
    for (int dispId : {DISP_DEV_VGA, DISP_DEV_CVBS}) problems += LayoutProblemsOf(dispId, lookups);
    ResetApplication();
    TermFixStr();
    EXPECT_EQ(problems, "");
}
