// The refresh queue: painted screen rectangles waiting for the engine, which
// the timer thread drains every 60 ms into at most two boxes per pass (one
// per 127 rectangles of a burst), and the staging of a requested output
// switch between two passes.
//
// Locks: the refresh queue's mutex guards its notify list and state; the
// timer thread holds it only while it detaches one entry, never while it
// calls the engine or the switch. The request is raised under g_flushLock by
// the threads that ask for a switch; the three switch variables are atomics.
// g_lastRefreshMainWindow belongs to the timer thread; the window it names
// belongs to another thread, which may free it at any moment, so the step
// reads that record only inside a use section, never while it switches.
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine_port.h"
#include "output_state.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"
#include "window/window_use_seam.h"

pthread_mutex_t g_flushLock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<int> g_refreshSwitchRequest{0};
std::atomic<int> g_refreshSwitchPending{0};
MessageQueue* g_refreshQueue;
HWND g_lastRefreshMainWindow;
void (*g_refreshStepReadHook)(HWND hwnd);
void (*g_refreshSwitchHook)();

namespace {
// A Yes raised the request (not only the window system's own callers).
std::atomic<bool> g_switchAskedByYes{false};
}  // namespace

namespace {

MessageQueue g_refreshQueueStore;
// The generation g_lastRefreshMainWindow had when it was recorded: a handle
// that died and was reused meanwhile is another window.
uint32_t g_lastRefreshGeneration;

constexpr int kBatchLimit = 127;

struct RefreshBatch {
    std::array<Rect, kBatchLimit + 1> rects;
    int count = 0;
    Rect bound{};
};

void Widen(Rect* box, const Rect& rc) {
    if (rc.left < box->left) box->left = rc.left;
    if (rc.top < box->top) box->top = rc.top;
    if (rc.right > box->right) box->right = rc.right;
    if (rc.bottom > box->bottom) box->bottom = rc.bottom;
}

// An empty box that any rectangle of the screen widens.
Rect OpenBox(int width, int height) { return {width, height, 0, 0}; }

void CurrentExtent(int size[2]) {
    size[0] = g_rcScr.right;
    size[1] = g_rcScr.bottom;
    GetScreenExtentEx(GetCurDispDev(), size);
}

// The last refreshed main window while it still lives, else NULL. Called
// inside a use section, which the record outlives.
HWND LastMainWindow() {
    HWND w = g_lastRefreshMainWindow;
    if (!w || w == HWND_INVALID || !GetMainWindowFromHandle(w)) return nullptr;
    return GetWindowGeneration(w) == g_lastRefreshGeneration ? w : nullptr;
}

bool LastWindowRecorded() {
    return g_lastRefreshMainWindow && g_lastRefreshMainWindow != HWND_INVALID;
}

std::atomic_ref<uint32_t> PendingOf(HWND w) {
    return std::atomic_ref<uint32_t>(MainWindowOf(w)->RefreshPending);
}

bool IsTopmost(HWND w) { return (w->ExStyle & EXSTYLE_TOPMOST) != 0; }

// Takes the last refreshed window's refresh flag (reading it clears it);
// false when the window is gone or had no refresh pending, else whether it
// is topmost goes to *topmost.
bool TakeLastWindowPending(bool* topmost) {
    WindowUseSection use;
    HWND w = LastMainWindow();
    if (!w) return false;
    if (g_refreshStepReadHook) g_refreshStepReadHook(w);
    if (!PendingOf(w).exchange(0)) return false;
    *topmost = IsTopmost(w);
    return true;
}

void Announce(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// Every switch the step makes goes through here (SwitchDispDev settles
// what the answer's input owes, on every path).
void CarryOutSwitch() {
    if (g_refreshSwitchHook) g_refreshSwitchHook();
    SwitchDispDev();
}

// A request becomes pending now, or a pending switch is carried out.
void StageSwitch(bool announce) {
    if (g_refreshSwitchRequest.exchange(0)) {
        g_refreshSwitchPending.store(1);
    } else if (g_refreshSwitchPending.load()) {
        if (announce) Announce("~~~~ switch 22\n");
        CarryOutSwitch();
        g_refreshSwitchPending.store(0);
    }
}

// A pass that found the queue empty: a request made while the screen was
// still being refreshed is accepted now and carried out one quiet pass
// later, so that the old output's last picture is complete.
void QuietSwitchStep() {
    if (!LastWindowRecorded()) {
        StageSwitch(false);
        return;
    }
    bool topmost = false;
    if (!TakeLastWindowPending(&topmost)) {
        StageSwitch(true);
        return;
    }
    g_lastRefreshMainWindow = nullptr;
    if (!topmost && g_refreshSwitchRequest.exchange(0)) {
        Announce("~~~~ switch 11\n");
        g_refreshSwitchPending.store(1);
    } else if (g_refreshSwitchPending.load()) {
        Announce("~~~~ switch 22\n");
        CarryOutSwitch();
        g_refreshSwitchPending.store(0);
    }
}

// Nothing was ever queued: a request is carried out at once.
void NeverUsedSwitchStep() {
    bool topmost = false;
    if (LastWindowRecorded() && TakeLastWindowPending(&topmost)) g_lastRefreshMainWindow = nullptr;
    if (g_refreshSwitchRequest.exchange(0)) CarryOutSwitch();
}

// The head entry of the refresh queue, detached; NULL when the list is
// empty.
QMSG* TakeEntry(MessageQueue* q) {
    pthread_mutex_lock(&q->mutex);
    QMSG* node = q->notifyHead;
    if (node) {
        q->notifyHead = node->next;
        if (!q->notifyHead) q->notifyTail = nullptr;
    }
    pthread_mutex_unlock(&q->mutex);
    return node;
}

bool EverUsed(MessageQueue* q) {
    pthread_mutex_lock(&q->mutex);
    const bool used = (q->state & QS_NOTIFYMSG) != 0;
    pthread_mutex_unlock(&q->mutex);
    return used;
}

Rect Unpack(const Message& msg) {
    return {static_cast<int>(LOWORD(msg.wParam)), static_cast<int>(HIWORD(msg.wParam)),
            static_cast<int>(LOWORD(static_cast<uintptr_t>(msg.lParam))),
            static_cast<int>(HIWORD(static_cast<uintptr_t>(msg.lParam)))};
}

// The window of a queued rectangle may have gone since it was queued.
void RememberIfMainWindow(HWND hwnd) {
    WindowUseSection use;
    if (!IsMainWindow(hwnd)) return;
    g_lastRefreshMainWindow = hwnd;
    g_lastRefreshGeneration = GetWindowGeneration(hwnd);
}

void Collect(RefreshBatch* batch, const Message& msg) {
    const Rect rc = Unpack(msg);
    Widen(&batch->bound, rc);
    batch->rects[batch->count++] = rc;
    if (msg.hwnd != __gui_hwnd_desktop) RememberIfMainWindow(msg.hwnd);
    // A burst goes out every 127 rectangles; the box keeps growing, so each
    // flush covers everything the pass has collected so far.
    if (batch->count == kBatchLimit) {
        FlushRefreshRect(batch->bound.left, batch->bound.top, batch->bound.right, batch->bound.bottom);
        batch->count = 0;
    }
}

void FlushBox(const Rect& box) {
    if (box.right > box.left && box.bottom > box.top)
        FlushRefreshRect(box.left, box.top, box.right, box.bottom);
}

// A few rectangles go out as a near and a far box, so that two small
// areas at opposite ends of the screen do not repaint all between them.
void FlushSplit(const RefreshBatch& batch) {
    Rect nearBox = batch.rects[0];
    Rect farBox = OpenBox(g_rcScr.right, g_rcScr.bottom);
    for (int i = 0; i < batch.count; ++i) {
        const Rect& rc = batch.rects[i];
        Widen(IsRefreshRectFar(&rc, &nearBox) ? &farBox : &nearBox, rc);
    }
    FlushBox(nearBox);
    FlushBox(farBox);
}

}  // namespace

int InitRefreshQueue() {
    if (g_refreshQueue) return 1;
    if (!InitMsgQueue(&g_refreshQueueStore, DEF_MSGQUEUE_LEN)) return 0;
    g_refreshQueue = &g_refreshQueueStore;
    return 1;
}

void TerminateRefreshQueue() {
    if (!g_refreshQueue) return;
    MessageQueue* q = g_refreshQueue;
    g_refreshQueue = nullptr;
    DestroyMsgQueue(q);
    g_lastRefreshMainWindow = nullptr;
    g_refreshSwitchRequest.store(0);
    g_refreshSwitchPending.store(0);
    g_switchAskedByYes.store(false);
    SettleInputAction(InputAction::OutputSwitch);  // no switch will come
}

void RaiseSwitchRequestLocked() {
    g_refreshSwitchRequest.store(1);
    g_switchAskedByYes.store(true);
    OweInputAction(InputAction::OutputSwitch);
}

void DropSwitchRequestLocked() {
    g_refreshSwitchRequest.store(0);
    if (g_refreshSwitchPending.load()) return;  // accepted already: it comes
    g_switchAskedByYes.store(false);
    SettleInputAction(InputAction::OutputSwitch);
}

bool TakeSwitchAskedByYes() { return g_switchAskedByYes.exchange(false); }

int SendRefreshMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    // Only rectangles are queued: anything else would stop every later pass
    // at the head of the list.
    if (GetWindowDataType(hwnd) != WINDOW_DATA_LIVE || message != MSG_REFRESHRECT) return -1;
    MessageQueue* q = g_refreshQueue;
    if (!q) return -1;
    auto* node = static_cast<QMSG*>(BlockDataAlloc(&g_freeQMSGList));
    if (!node) return -1;
    node->msg = Message{hwnd, message, wParam, lParam, 0, nullptr};
    node->next = nullptr;
    pthread_mutex_lock(&q->mutex);
    if (q->notifyHead)
        q->notifyTail->next = node;
    else
        q->notifyHead = node;
    q->notifyTail = node;
    q->state |= QS_NOTIFYMSG;
    pthread_mutex_unlock(&q->mutex);
    return 0;
}

BOOL IsRefreshRectFar(const Rect* a, const Rect* b) {
    if (DoesIntersect(a, b)) return FALSE;
    if (std::abs(a->left - b->left) > 700) return TRUE;
    return std::abs(a->top - b->top) > 200 ? TRUE : FALSE;
}

void FlushRefreshRect(int left, int top, int right, int bottom) {
    // Alignment would widen a degenerate box into a real one.
    if (right <= left || bottom <= top) return;
    const int output = GetCurDispDev();
    int x = left, y = top, w = right - left, h = bottom - top;
    SetPixelAlign(output, &x, &y, &w, &h, 8);
    if (w <= 0 || h <= 0) return;
    const RefreshRect rc = {0, x, y, w, h};
    g_enginePort.RefreshDisplayRect(output, &rc);
}

int HandleRefreshMsgs() {
    RetryDeferredPaints();
    MessageQueue* q = g_refreshQueue;
    if (!q || !EverUsed(q)) {
        NeverUsedSwitchStep();
        return 0;
    }
    QMSG* node = TakeEntry(q);
    if (!node) {
        QuietSwitchStep();
        return 0;
    }
    int size[2];
    CurrentExtent(size);
    RefreshBatch batch;
    batch.bound = OpenBox(size[0], size[1]);
    for (; node; node = TakeEntry(q)) {
        Collect(&batch, node->msg);
        BlockDataFree(&g_freeQMSGList, node);
    }
    if (batch.count == 1 || batch.count >= 20)
        FlushRefreshRect(batch.bound.left, batch.bound.top, batch.bound.right, batch.bound.bottom);
    else if (batch.count >= 2)
        FlushSplit(batch);
    return 1;
}
