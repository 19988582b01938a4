// Input in its turn: the desktop routes a key, a button or a move only once
// every GUI thread that the input before it reached has handled it, and
// chooses its window then, by the activation, the capture and the pointer's
// window at that moment. A Return that opens a screen, an Esc or an OK that
// closes a box, a right press that opens a popup: what the event did is in
// place before the next one is routed, however far the user typed ahead.
//
// While the desktop routes an input message, every queue it posts or
// notifies to (the desktop's own aside) owes the input: its flag is raised
// and the count of queues owing goes up. A thread whose queue owes passes
// the debt on to every other queue it posts to meanwhile (a key to the input
// method, its composition to the field), so the whole cascade is waited
// for. A queue settles when its owner fetches with nothing sent, notified
// or posted left to take: it is waiting for input, in its main loop or a
// modal one. When the count reaches 0 the desktop is told, and routes what
// it holds, one event at a time, until an event is owed again.
//
// Some input asks for something that another thread carries out later by
// itself: a Yes to the output question raises a request that the refresh
// step on the timer thread carries out up to a pass or two later. The
// thread handling the input owes the action while it carries the input, so
// the input's turn lasts until the action is done: the key after it is
// routed on the output the interface went to. The carrier settles the
// action when it is done or refused, or hands the debt on to the queue of
// the thread that finishes it (the switch's turn on the interface's
// thread). An action nobody carries out is forgiven with the queues'
// debts, by the same valve.
//
// A burst beyond what the desktop holds is dropped, but never half of a
// pair: the release of a press that went in (routed or held) follows it
// past the limit, and the release of a press that was dropped goes with it,
// so no window sees a release without its press or keeps the capture, or a
// key down, that the release would have ended. Moves and the repeats of a
// held key merge at the tail.
//
// The held events and what was let in of each key and button are changed
// by the desktop thread alone, the held events under their lock so that a
// report of a hang can copy them; the flags are guarded by their queues'
// mutexes, the count and the owed actions are atomic.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

#include "process_end.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

namespace {

// Far more than any hand types ahead; moves and repeats merge, so these are
// keys and buttons. A burst beyond it is dropped, with one line. Past it
// only what keeps the pairs whole and the pointer's place gets in: while
// the desktop holds that much, one release per key and button at most (its
// press went in before), and a move after each, some 520 events more.
inline constexpr size_t kMaxHeldInput = 512;

std::atomic<int> g_queuesOwing{0};
std::atomic<int> g_heldCount{0};
thread_local bool t_routingInput = false;

std::deque<Message>& g_held = NeverDestroyed<std::deque<Message>>();  // changed by the desktop thread only, under g_heldLock
std::mutex g_heldLock;
bool g_droppedReported = false;
// Since when the input held has waited: its first came, or the last routed.
std::chrono::steady_clock::time_point g_heldSince;

std::atomic_ref<bool> OwedFlag(MessageQueue* q) { return std::atomic_ref<bool>(q->inputOwed); }

bool IsMove(const Message& m) { return m.message == MSG_MOUSEMOVE; }

// What the desktop let in of each key (by scancode) and button: up (its
// release went in, or nothing of it came yet), in (its press went in and
// its release has not come), dropped (its press was dropped at the limit).
enum class Pair : uint8_t { kUp, kIn, kDropped };
inline constexpr int kKeySlots = 256;
enum { kLeftSlot = kKeySlots, kRightSlot, kMiddleSlot, kPairSlots };
std::array<Pair, kPairSlots> g_pairs{};  // desktop thread only

struct PairHalf {
    int slot = -1;  // -1: not half of a pair
    bool press = false;
};

// A double click is the press its release ends. A key message from
// elsewhere with a code beyond the scancodes pairs with nothing.
PairHalf HalfOf(const Message& m) {
    switch (m.message) {
    case MSG_KEYDOWN:
    case MSG_KEYUP:
        if (m.wParam >= static_cast<WPARAM>(kKeySlots)) return {};
        return {static_cast<int>(m.wParam), m.message == MSG_KEYDOWN};
    case MSG_LBUTTONDOWN:
    case MSG_LBUTTONDBLCLK: return {kLeftSlot, true};
    case MSG_LBUTTONUP: return {kLeftSlot, false};
    case MSG_RBUTTONDOWN:
    case MSG_RBUTTONDBLCLK: return {kRightSlot, true};
    case MSG_RBUTTONUP: return {kRightSlot, false};
    case MSG_MBUTTONDOWN: return {kMiddleSlot, true};
    case MSG_MBUTTONUP: return {kMiddleSlot, false};
    default: return {};
    }
}

// Whether msg goes in, routed or held (room: below the limit), noting what
// that makes of its pair. A release of a press that went in always does; a
// release of a dropped press never does; one whose press came before the
// desktop began to count (a key held through a new session) takes its
// chance as anything else. A press of a key already in (a repeat that did
// not merge) dropped at the limit leaves the key in: its release follows.
bool LetIn(const Message& msg, bool room) {
    const PairHalf half = HalfOf(msg);
    if (half.slot < 0) return room;
    Pair& pair = g_pairs[static_cast<size_t>(half.slot)];
    if (!half.press) {
        const bool in = pair == Pair::kIn || (pair == Pair::kUp && room);
        pair = Pair::kUp;
        return in;
    }
    if (room) {
        pair = Pair::kIn;
        return true;
    }
    if (pair != Pair::kIn) pair = Pair::kDropped;
    return false;
}

// Moves: only the newest position counts. Past the limit a move merges
// into the move at the tail whatever buttons it tells of (the tail's, as
// the windows know them, stay), so the pointer still ends where the mouse
// did.
//
// Repeats: a key-down of the key whose key-down is at the tail (its press
// or a repeat; its release would stand between them) is a repeat, whether
// the input engine marked it (KS_REPEATED) or the host repeated the key.
// It merges: the step at the tail stands for it. A key held down on a
// screen that has stopped taking input would otherwise pile up its repeats,
// 20 a second, and the screen, back, would run through every one of them,
// the selection sailing on long after the hand let go; as a desktop
// coalesces autorepeat for a client that is behind, the screen takes the
// next step when it is ready, and a held arrow moves as fast as the screen
// follows and stops where the user sees it stop. Keys typed ahead, each
// pressed and released, never merge.
bool MergesAtTail(const Message& msg, bool room) {
    if (g_held.empty()) return false;
    Message& tail = g_held.back();
    if (IsMove(msg) && IsMove(tail) && (tail.wParam == msg.wParam || !room)) {
        tail.lParam = msg.lParam;
        tail.time = msg.time;
        return true;
    }
    return msg.message == MSG_KEYDOWN && tail.message == MSG_KEYDOWN && tail.wParam == msg.wParam;
}

void ReportDropped() {
    if (!g_droppedReported)
        std::fprintf(stderr, "DESKTOP: %zu input events wait for the screens; input dropped\n", g_held.size());
    g_droppedReported = true;
}

void Hold(const Message& msg) {
    std::lock_guard lock(g_heldLock);
    const bool room = g_held.size() < kMaxHeldInput;
    if (MergesAtTail(msg, room)) return;
    // Past the limit a move that did not merge follows a release let in,
    // or the event that reached the limit: it goes in, and the moves after
    // it merge into it.
    const bool in = LetIn(msg, room) || IsMove(msg);
    if (!in) {
        if (!room) ReportDropped();  // the release of a dropped press was reported with it
        return;
    }
    if (g_held.empty()) g_heldSince = std::chrono::steady_clock::now();
    g_held.push_back(msg);
    g_heldCount.store(static_cast<int>(g_held.size()), std::memory_order_release);
}

void Route(const Message& msg) {
    g_heldSince = std::chrono::steady_clock::now();
    t_routingInput = true;
    DesktopWinProc(__gui_hwnd_desktop, msg.message, msg.wParam, msg.lParam);
    t_routingInput = false;
}

std::atomic<uint32_t> g_actionsOwed{0};  // a bit per InputAction
thread_local bool t_handingOnAction = false;

bool Owed() {
    return g_queuesOwing.load(std::memory_order_acquire) > 0 || g_actionsOwed.load(std::memory_order_acquire) != 0;
}

// Every queue's debt forgotten. The queues are gathered under the table's
// mutex (ListedThreadQueues) and cleared under their own, one at a time; the section keeps a
// queue whose thread ends meanwhile until it is done.
void ForgiveOwedInput() {
    WindowUseSection use;
    const std::vector<MessageQueue*> queues = ListedThreadQueues();
    for (MessageQueue* q : queues) {
        pthread_mutex_lock(&q->mutex);
        OwedFlag(q).store(false, std::memory_order_release);
        pthread_mutex_unlock(&q->mutex);
    }
    g_queuesOwing.store(0, std::memory_order_release);
    g_actionsOwed.store(0, std::memory_order_release);
}

uint32_t ActionBit(InputAction action) { return 1u << static_cast<unsigned>(action); }

}  // namespace

bool CallerCarriesInput() {
    if (t_routingInput || t_handingOnAction) return true;
    const ThreadInfo* self = GetCallerThreadInfo();
    return self && self->queue && OwedFlag(self->queue).load(std::memory_order_acquire);
}

bool IsGatedInput(int message) {
    return (message >= MSG_FIRSTMOUSEMSG && message <= MSG_LASTMOUSEMSG) ||
           (message >= MSG_FIRSTKEYMSG && message <= MSG_LASTKEYMSG);
}

void MarkInputOwedLocked(MessageQueue* q) {
    if (q == g_desktopQueue || q->closed) return;
    if (OwedFlag(q).load(std::memory_order_relaxed)) return;
    OwedFlag(q).store(true, std::memory_order_release);
    g_queuesOwing.fetch_add(1, std::memory_order_acq_rel);
}

bool SettleOwedInputLocked(MessageQueue* q) {
    if (!OwedFlag(q).load(std::memory_order_relaxed)) return false;
    OwedFlag(q).store(false, std::memory_order_release);
    // Never below 0: a gate reset for a new session forgets the old debts.
    int owing = g_queuesOwing.load(std::memory_order_acquire);
    while (owing > 0 && !g_queuesOwing.compare_exchange_weak(owing, owing - 1, std::memory_order_acq_rel)) {
    }
    return owing == 1;
}

void TellDesktopInputSettled() {
    if (g_desktopQueue) SendNotifyMessage(__gui_hwnd_desktop, MSG_DT_INPUTSETTLED, 0, 0);
}

std::atomic<InputArrivalHook> g_inputArrivalHook{nullptr};

void GateDesktopInput(const Message& msg) {
    if (InputArrivalHook hook = g_inputArrivalHook.load(std::memory_order_acquire)) hook(msg);
    if (g_held.empty() && !Owed()) {
        if (LetIn(msg, true)) Route(msg);
        return;
    }
    Hold(msg);
}

void RouteHeldInput() {
    while (!g_held.empty() && !Owed()) {
        const Message next = g_held.front();
        {
            std::lock_guard lock(g_heldLock);
            g_held.pop_front();
        }
        g_heldCount.store(static_cast<int>(g_held.size()), std::memory_order_release);
        Route(next);
    }
    if (g_held.empty()) g_droppedReported = false;
}

std::atomic<int> g_inputTurnLimitMs{60000};

void CheckHeldInputAge() {
    if (g_held.empty() || !Owed()) return;
    const auto waited = std::chrono::steady_clock::now() - g_heldSince;
    if (waited < std::chrono::milliseconds(g_inputTurnLimitMs.load(std::memory_order_relaxed))) return;
    std::fprintf(stderr, "DESKTOP: %zu input events waited %lld ms for the screens; they go on\n", g_held.size(),
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
    ForgiveOwedInput();
    RouteHeldInput();
}

int DesktopHeldInput() { return g_heldCount.load(std::memory_order_acquire); }

bool DesktopInputOwed() { return Owed(); }

std::vector<Message> DesktopHeldInputList() {
    std::lock_guard lock(g_heldLock);
    return {g_held.begin(), g_held.end()};
}

int DesktopQueuesOwing() { return g_queuesOwing.load(std::memory_order_acquire); }

void ResetInputGate() {
    {
        std::lock_guard lock(g_heldLock);
        g_held.clear();
    }
    g_heldCount.store(0, std::memory_order_release);
    g_queuesOwing.store(0, std::memory_order_release);
    g_actionsOwed.store(0, std::memory_order_release);
    g_droppedReported = false;
    g_pairs.fill(Pair::kUp);  // a new session: no key or button is down for it
}

bool OweInputAction(InputAction action) {
    if (!CallerCarriesInput()) return false;
    g_actionsOwed.fetch_or(ActionBit(action), std::memory_order_acq_rel);
    return true;
}

bool InputActionOwed(InputAction action) {
    return (g_actionsOwed.load(std::memory_order_acquire) & ActionBit(action)) != 0;
}

void SettleInputAction(InputAction action) {
    const uint32_t before = g_actionsOwed.fetch_and(~ActionBit(action), std::memory_order_acq_rel);
    if ((before & ActionBit(action)) && !Owed()) TellDesktopInputSettled();
}

int PostInputAction(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, InputAction action) {
    // The queue owes before the action is settled: the desktop never sees
    // the input's turn over in between.
    t_handingOnAction = InputActionOwed(action);
    const int posted = PostMessage(hwnd, message, wParam, lParam);
    t_handingOnAction = false;
    if (posted == 0) SettleInputAction(action);
    return posted;
}
