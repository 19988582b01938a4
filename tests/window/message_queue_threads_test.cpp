// Queues across threads: synchronous sends and their cancellation, the
// fetch order with a waiting sender, the desktop as receiver, senders
// answered when a queue goes away, the timer thread's start and stop, a
// stress run of several producers against one GUI thread, eight posting
// threads waking a GUI thread that sleeps between their bursts, and eight
// posters streaming while the messages taken out in one pass are cancelled.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "queue_fixture.h"
#include "wait_until.h"

namespace {

using QueueThreadsTest = QueueTest;

// The sends waiting in the queue: none, one, or two and more.
int SyncsWaiting(MessageQueue* q) {
    pthread_mutex_lock(&q->mutex);
    const int waiting = q->syncHead == nullptr ? 0 : q->syncHead->next == nullptr ? 1 : 2;
    pthread_mutex_unlock(&q->mutex);
    return waiting;
}

// Waits (bounded) until the queue holds a message sent from another thread.
bool WaitForSync(MessageQueue* q) {
    return WaitUntil([q] { return SyncsWaiting(q) > 0; });
}

TEST_F(QueueThreadsTest, CrossThreadSendReturnsTheReceiversResult) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    std::atomic<LRESULT> result{0};
    std::thread sender([&] { result = SendMessage(c, MSG_USER + 5, 6, 7); });
    ASSERT_TRUE(WaitForSync(QueueOf(w)));

    Message msg;
    ASSERT_EQ(GetMessage(&msg, w), 1);
    EXPECT_EQ(msg.hwnd, c);
    EXPECT_NE(msg.sync, nullptr);
    EXPECT_EQ(DispatchMessage(&msg), MSG_USER + 5 + 1000);
    sender.join();
    EXPECT_EQ(result.load(), MSG_USER + 5 + 1000);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].lParam, 7);
}

// A sender always gets an answer, also when the receiver has no procedure
// or went away after its message was queued.
TEST_F(QueueThreadsTest, SendToAReceiverThatCannotAnswerReturnsMinusOne) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    for (int variant = 0; variant < 2; ++variant) {
        std::atomic<LRESULT> result{0};
        std::thread sender([&] { result = SendMessage(c, MSG_USER, 0, 0); });
        ASSERT_TRUE(WaitForSync(QueueOf(w)));
        if (variant == 0) c->WinProc = nullptr;
        if (variant == 1) {
            c->DataType = 0;
            UnregisterWindowHandle(c);
        }
        Message msg;
        ASSERT_EQ(GetMessage(&msg, w), 1);
        EXPECT_EQ(DispatchMessage(&msg), -1);
        sender.join();
        EXPECT_EQ(result.load(), -1) << variant;
        c->WinProc = RecordingProc;
        c->DataType = WINDOW_DATA_LIVE;
        RegisterWindowHandle(c);
    }
    EXPECT_TRUE(Seen().empty());
}

TEST_F(QueueThreadsTest, CancelledSendReturnsMinusTwo) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    HWND other = NewMainWindow();
    std::atomic<LRESULT> toControl{0};
    std::atomic<LRESULT> toOther{0};
    std::thread first([&] { toControl = SendMessage(c, MSG_USER, 0, 0); });
    ASSERT_TRUE(WaitForSync(QueueOf(w)));
    std::thread second([&] { toOther = SendMessage(other, MSG_USER + 1, 0, 0); });
    // Both wait in the list; the main window's cancellation answers only its own.
    ASSERT_TRUE(WaitUntil([&] { return SyncsWaiting(QueueOf(w)) == 2; }));
    EXPECT_EQ(ThrowAwayMessages(w), 1);
    first.join();
    EXPECT_EQ(toControl.load(), -2);
    EXPECT_EQ(Drain(w), (std::vector<int>{MSG_USER + 1}));
    second.join();
    EXPECT_EQ(toOther.load(), MSG_USER + 1 + 1000);
    // The list is usable again after an unlink at its head.
    std::thread third([&] { toOther = SendMessage(w, MSG_USER + 2, 0, 0); });
    ASSERT_TRUE(WaitForSync(QueueOf(w)));
    EXPECT_EQ(Drain(w), (std::vector<int>{MSG_USER + 2}));
    third.join();
    EXPECT_EQ(toOther.load(), MSG_USER + 2 + 1000);
}

TEST_F(QueueThreadsTest, SyncComesAfterQuitAndBeforeEverythingElse) {
    HWND w = NewMainWindow();
    std::atomic<LRESULT> result{0};
    ASSERT_EQ(SetTimer(w, 3, 0), 1);
    DispatchTimers(1);
    SetClipRgn(&w->InvRgn.rgn, [] {
        static const Rect rc{0, 0, 4, 4};
        return &rc;
    }());
    ASSERT_EQ(PostMessage(w, MSG_PAINT, 0, 0), 0);
    ASSERT_EQ(PostMessage(w, MSG_USER + 1, 0, 0), 0);
    ASSERT_EQ(SendNotifyMessage(w, MSG_USER + 2, 0, 0), 0);
    std::thread sender([&] { result = SendMessage(w, MSG_USER + 3, 0, 0); });
    ASSERT_TRUE(WaitForSync(QueueOf(w)));
    ASSERT_EQ(PostQuitMessage(w), 0);

    Message msg;
    std::vector<int> order;
    EXPECT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 0);
    order.push_back(msg.message);
    // A peek that leaves the sent message queued does not carry its sender.
    ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_NOREMOVE), 1);
    EXPECT_EQ(msg.message, MSG_USER + 3);
    EXPECT_EQ(msg.sync, nullptr);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
        order.push_back(msg.message);
        if (msg.message == MSG_PAINT) EmptyClipRgn(&w->InvRgn.rgn);
        DispatchMessage(&msg);
    }
    sender.join();
    EXPECT_EQ(result.load(), MSG_USER + 3 + 1000);
    EXPECT_EQ(order, (std::vector<int>{MSG_QUIT, MSG_USER + 3, MSG_USER + 2, MSG_USER + 1,
                                       MSG_PAINT, MSG_TIMER}));
}

TEST_F(QueueThreadsTest, SendingToTheDesktopWaitsForTheDesktopThread) {
    BecomeDesktopThread();
    std::atomic<bool> returned{false};
    std::atomic<LRESULT> result{0};
    std::thread sender([&] {
        result = SendMessage(__gui_hwnd_desktop, MSG_DT_GETACTIVE, 0, 0);
        returned = true;
    });
    ASSERT_TRUE(WaitForSync(g_desktopQueue));
    EXPECT_FALSE(returned.load());
    Message msg;
    ASSERT_EQ(GetMessage(&msg, __gui_hwnd_desktop), 1);
    EXPECT_EQ(msg.message, MSG_DT_GETACTIVE);
    DispatchMessage(&msg);
    sender.join();
    EXPECT_EQ(result.load(), MSG_DT_GETACTIVE + 1000);
}

TEST_F(QueueThreadsTest, DestroyingAQueueAnswersItsWaitingSenders) {
    MessageQueue q;
    ASSERT_EQ(InitMsgQueue(&q, 0), 1);
    TestMainWindow w;
    InitTestRecord(&w.rec, WINDOW_TYPE_MAIN);
    w.rec.MainWin = w.hwnd();
    w.rec.MsgQueue = &q;
    w.rec.OwnerThread = pthread_self();
    std::atomic<LRESULT> result{0};
    std::thread sender([&] { result = SendMessage(w.hwnd(), MSG_USER, 0, 0); });
    ASSERT_TRUE(WaitForSync(&q));
    DestroyMsgQueue(&q);
    sender.join();
    EXPECT_EQ(result.load(), -2);
    UnregisterWindowHandle(w.hwnd());
}

TEST_F(QueueThreadsTest, TimerThreadTicksUntilStopped) {
    MessageQueue desktopQueue;
    ASSERT_EQ(InitMsgQueue(&desktopQueue, 0), 1);
    g_desktopQueue = &desktopQueue;
    ASSERT_EQ(StartTimerThread(), 1);
    EXPECT_TRUE(WaitUntil([&] {
        pthread_mutex_lock(&desktopQueue.mutex);
        const bool beat = desktopQueue.timerMask == 1;
        pthread_mutex_unlock(&desktopQueue.mutex);
        return beat;
    }));
    TerminateTimer();
    const uint32_t stopped = GetTickCount();
    EXPECT_GE(stopped, 10u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(GetTickCount(), stopped);
    g_desktopQueue = nullptr;
    DestroyMsgQueue(&desktopQueue);
}

// Several threads post, notify and send to one GUI thread while a minimal
// desktop fires its timer. Every accepted post arrives, in its producer's
// order; nothing else is lost; every send is answered.
struct StressTally {
    std::atomic<int> accepted[4] = {};
    std::atomic<int> dropped{0};
    std::atomic<int> sendsAnswered{0};
    int lastPosted[4] = {-1, -1, -1, -1};  // GUI thread only
    int lastNotified[4] = {-1, -1, -1, -1};
    int posted[4] = {};
    int notified[4] = {};
    int sent = 0;
    int timers = 0;
    bool outOfOrder = false;
};
StressTally* g_tally = nullptr;

LRESULT StressProc(HWND, int message, WPARAM wParam, LPARAM lParam) {
    StressTally& t = *g_tally;
    const int producer = static_cast<int>(wParam);
    const int seq = static_cast<int>(lParam);
    switch (message) {
    case MSG_USER:
        if (seq <= t.lastPosted[producer]) t.outOfOrder = true;
        t.lastPosted[producer] = seq;
        ++t.posted[producer];
        return 0;
    case MSG_USER + 1:
        if (seq != t.lastNotified[producer] + 1) t.outOfOrder = true;
        t.lastNotified[producer] = seq;
        ++t.notified[producer];
        return 0;
    case MSG_USER + 2:
        ++t.sent;
        return seq * 2;
    case MSG_TIMER:
        ++t.timers;
        return 0;
    }
    return 0;
}

TEST_F(QueueThreadsTest, StressSeveralProducersOneGuiThread) {
    constexpr int kProducers = 4;
    constexpr int kRounds = 3000;
    StressTally tally;
    g_tally = &tally;
    HWND w = NewMainWindow();
    w->WinProc = StressProc;
    ASSERT_EQ(SetTimer(w, 1, 0), 1);

    std::atomic<bool> stop{false};
    std::thread desktop([&] {
        while (!stop.load()) {
            DispatchTimers(1);
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kRounds; ++i) {
                const int r = PostMessage(w, MSG_USER, p, i);
                if (r == 0) {
                    ++tally.accepted[p];
                } else {
                    EXPECT_EQ(r, -2);
                    ++tally.dropped;
                }
                EXPECT_EQ(SendNotifyMessage(w, MSG_USER + 1, p, i), 0);
                if (i % 50 == 0 && SendMessage(w, MSG_USER + 2, p, i) == i * 2) ++tally.sendsAnswered;
            }
        });
    }
    std::thread closer([&] {
        for (std::thread& t : producers) t.join();
        stop = true;
        PostQuitMessage(w);
    });

    Message msg;
    while (GetMessage(&msg, w)) DispatchMessage(&msg);
    closer.join();
    desktop.join();
    // The quit overtakes what is still queued: take the rest.
    while (PeekMessage(&msg, w, 0, 0, PM_REMOVE)) DispatchMessage(&msg);

    EXPECT_FALSE(tally.outOfOrder);
    int accepted = 0;
    for (int p = 0; p < kProducers; ++p) {
        EXPECT_EQ(tally.posted[p], tally.accepted[p].load()) << p;
        EXPECT_EQ(tally.notified[p], kRounds) << p;
        accepted += tally.accepted[p];
    }
    EXPECT_EQ(accepted + tally.dropped.load(), kProducers * kRounds);
    EXPECT_EQ(tally.sent, kProducers * (kRounds / 50));
    EXPECT_EQ(tally.sendsAnswered.load(), kProducers * (kRounds / 50));
    EXPECT_GT(tally.timers, 0);
    g_tally = nullptr;
}

// ---- GUI threads sending to each other ------------------------------------------

// Runs the body on a thread and waits (bounded) for it to end. A deadlock
// cannot be undone from the outside: the process ends with a line instead
// of hanging the run.
void RunOrDie(const char* what, std::function<void()> body) {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::thread worker([&] {
        body();
        std::lock_guard<std::mutex> guard(lock);
        finished = true;
        done.notify_all();
    });
    std::unique_lock<std::mutex> guard(lock);
    if (!done.wait_for(guard, std::chrono::seconds(30), [&] { return finished; })) {
        std::fprintf(stderr, "%s: deadlocked\n", what);
        std::_Exit(3);
    }
    guard.unlock();
    worker.join();
}

// A GUI thread of the test: its own thread record and main window, a loop
// until it is told to quit. The window's procedure is the caller's.
class GuiThread {
public:
    GuiThread(QueueTest* fixture, WNDPROC proc) {
        std::atomic<bool> ready{false};
        thread_ = std::thread([&, fixture, proc] {
            ThreadInfo* info = NewThreadInfo();
            hwnd_ = fixture->NewMainWindowOfForTest(info);
            hwnd_->WinProc = proc;
            info_ = info;
            ready = true;
            Message msg;
            while (GetMessage(&msg, hwnd_)) DispatchMessage(&msg);
        });
        while (!ready) std::this_thread::yield();
    }
    ~GuiThread() { Stop(); }
    void Stop() {
        if (!thread_.joinable()) return;
        PostQuitMessage(hwnd_);
        thread_.join();
    }
    HWND hwnd() const { return hwnd_; }
    ThreadInfo* info() const { return info_; }

private:
    std::thread thread_;
    HWND hwnd_ = nullptr;
    ThreadInfo* info_ = nullptr;
};

std::atomic<HWND> g_peer[2];

// Window i answers MSG_USER + 20 by sending MSG_USER + 21 to the other
// window (another GUI thread, which is itself waiting in a send to it).
LRESULT PingPongProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    const int self = hwnd == g_peer[0].load() ? 0 : 1;
    switch (message) {
    case MSG_USER + 20: return SendMessage(g_peer[1 - self].load(), MSG_USER + 21, wParam, 0) + 1;
    case MSG_USER + 21: return static_cast<LRESULT>(wParam) * 10 + self;
    }
    return 0;
}

// Two GUI threads that send to each other at the same time, each from the
// procedure serving the other's message: each serves what is sent to it
// while it waits for its own answer.
TEST_F(QueueThreadsTest, GuiThreadsSendingToEachOtherServeEachOthersMessages) {
    GuiThread a(this, PingPongProc);
    GuiThread b(this, PingPongProc);
    g_peer[0] = a.hwnd();
    g_peer[1] = b.hwnd();
    Adopt(a.info());
    Adopt(b.info());
    std::atomic<LRESULT> fromA{0};
    std::atomic<LRESULT> fromB{0};
    RunOrDie("ping-pong", [&] {
        // Both GUI threads are asked at once (notify messages reach their
        // loops), so each ends up waiting on the other.
        for (int round = 1; round <= 50; ++round) {
            std::atomic<LRESULT> ra{-99};
            std::atomic<LRESULT> rb{-99};
            std::thread sa([&] { ra = SendMessage(a.hwnd(), MSG_USER + 20, round, 0); });
            std::thread sb([&] { rb = SendMessage(b.hwnd(), MSG_USER + 20, round, 0); });
            sa.join();
            sb.join();
            // a asked b (self 1): round * 10 + 1, plus one; b asked a.
            if (ra != round * 10 + 1 + 1 || rb != round * 10 + 0 + 1) {
                fromA = ra.load();
                fromB = rb.load();
                return;
            }
        }
        fromA = fromB = 1;
    });
    EXPECT_EQ(fromA.load(), 1);
    EXPECT_EQ(fromB.load(), 1);
    a.Stop();
    b.Stop();
}

// A GUI thread sending to a window of its own queue whose record names
// another owner (a window hosted on a foreign queue) serves the message
// itself instead of waiting for ever.
TEST_F(QueueThreadsTest, ASendToTheSendersOwnQueueIsServedByItsWait) {
    std::atomic<LRESULT> result{0};
    RunOrDie("own queue", [&] {
        ThreadInfo* info = NewThreadInfo();
        Adopt(info);
        HWND first = NewMainWindowOf(info);
        HWND foreign = NewMainWindowOf(info);
        MainWindowOf(foreign)->OwnerThread = pthread_t{};  // another owner
        (void)first;
        result = SendMessage(foreign, MSG_USER + 7, 0, 0);
    });
    EXPECT_EQ(result.load(), MSG_USER + 7 + 1000);
}

// ---- a queue whose thread is gone ---------------------------------------------------

// Once a thread's record is freed its queue is closed: every producer is
// refused, also through windows whose records still name the queue, and
// senders that were waiting are answered.
TEST_F(QueueThreadsTest, AWindowWhoseThreadIsGoneRefusesEveryProducer) {
    // The owner stays until the end: a thread started after it ended could
    // get its id, and would then pass for the owner.
    std::atomic<ThreadInfo*> made{nullptr};
    std::atomic<bool> done{false};
    std::thread owner([&] {
        made = NewThreadInfo();
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!made) std::this_thread::yield();
    ThreadInfo* info = made;
    HWND w = NewMainWindowOf(info);
    MessageQueue* q = info->queue;
    RetainMsgQueue(q);  // as CreateMainWindow does for its record
    std::atomic<LRESULT> waiting{0};
    std::thread sender([&] { waiting = SendMessage(w, MSG_USER, 0, 0); });
    ASSERT_TRUE(WaitForSync(q));
    ASSERT_EQ(PostMessage(w, MSG_USER + 1, 0, 0), 0);

    FreeThreadInfo(info);  // the thread's clean-up
    sender.join();
    EXPECT_EQ(waiting.load(), -2);
    EXPECT_EQ(PostMessage(w, MSG_USER, 0, 0), -1);
    EXPECT_EQ(PostMessage(w, MSG_PAINT, 0, 0), -1);
    EXPECT_EQ(SendNotifyMessage(w, MSG_USER, 0, 0), -1);
    EXPECT_EQ(PostQuitMessage(w), -1);
    LRESULT sent = 0;
    std::thread late([&] { sent = SendMessage(w, MSG_USER, 0, 0); });
    late.join();
    EXPECT_EQ(sent, -1);
    // The window's record was the last to name the queue: it goes with it.
    MainWindowOf(w)->MsgQueue = nullptr;
    ReleaseMsgQueue(q);
    EXPECT_TRUE(Seen().empty());
    done = true;
    owner.join();
}

// Eight threads post bursts to a GUI thread, each burst once the GUI thread
// has taken everything before it, so the GUI thread falls asleep between
// bursts and is woken by whichever poster comes first. Every post arrives
// in its poster's order (a full ring is tried again), the GUI thread never
// stays asleep over waiting messages, and no wake is posted for a thread
// that was not asleep: the semaphore is back at 0 when the loop ends.
struct BurstTally {
    int last[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::atomic<long> taken{0};
    bool outOfOrder = false;
};
BurstTally* g_burst = nullptr;

LRESULT BurstProc(HWND, int message, WPARAM wParam, LPARAM lParam) {
    if (message != MSG_USER) return 0;
    BurstTally& t = *g_burst;
    const int poster = static_cast<int>(wParam), seq = static_cast<int>(lParam);
    if (seq != t.last[poster] + 1) t.outOfOrder = true;
    t.last[poster] = seq;
    t.taken.fetch_add(1, std::memory_order_release);
    return 0;
}

TEST_F(QueueThreadsTest, EightPostersWakeASleepingGuiThreadAndNothingElse) {
    constexpr int kPosters = 8;
    constexpr int kBursts = 40;
    constexpr int kBurst = 25;
    BurstTally tally;
    g_burst = &tally;
    HWND w = NewMainWindow();
    w->WinProc = BurstProc;
    MessageQueue* q = GetWindowMsgQueue(w);
    ASSERT_NE(q, nullptr);

    std::atomic<int> burstsDone{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int b = 0; b < kBursts; ++b) {
                // All posters' earlier bursts taken: the GUI thread idles.
                while (tally.taken.load(std::memory_order_acquire) < long{b} * kPosters * kBurst)
                    std::this_thread::yield();
                for (int i = 0; i < kBurst; ++i)
                    while (PostMessage(w, MSG_USER, p, b * kBurst + i) == -2) std::this_thread::yield();
                burstsDone.fetch_add(1);
            }
        });
    }
    // A lost wake would leave the GUI thread asleep over waiting messages:
    // the watchdog notes it and wakes the thread, so the test ends either way.
    std::atomic<bool> stalled{false}, finished{false};
    std::thread watchdog([&] {
        long last = -1;
        int still = 0;
        while (!finished.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const long now = tally.taken.load();
            still = now == last && HavePendingMessage(w) ? still + 1 : 0;
            last = now;
            if (still == 100) {
                stalled = true;
                WakeMsgQueue(q);
                pthread_mutex_lock(&q->mutex);
                ++q->sleepers;  // a wake for the stuck wait, whatever the count says
                pthread_mutex_unlock(&q->mutex);
                WakeMsgQueue(q);
            }
        }
    });
    std::thread closer([&] {
        for (std::thread& t : posters) t.join();
        while (tally.taken.load() < long{kPosters} * kBursts * kBurst) std::this_thread::yield();
        PostQuitMessage(w);
    });

    Message msg;
    while (GetMessage(&msg, w)) DispatchMessage(&msg);
    closer.join();
    finished = true;
    watchdog.join();

    EXPECT_FALSE(stalled.load()) << "the GUI thread slept over waiting messages";
    EXPECT_FALSE(tally.outOfOrder);
    EXPECT_EQ(tally.taken.load(), long{kPosters} * kBursts * kBurst);
    for (int p = 0; p < kPosters; ++p) EXPECT_EQ(tally.last[p], kBursts * kBurst - 1) << p;
    int value = -1;
    sem_getvalue(&q->semaphore, &value);
    EXPECT_EQ(value, 0) << "a wake was posted for a thread that was not asleep";
    g_burst = nullptr;
}

// ---- a batch of posted messages cancelled while it is handed out ---------------

constexpr int kStreamPosters = 8;

struct StreamTally {
    int mainCount[kStreamPosters] = {};
    int lastMain[kStreamPosters];
    int lastControl[kStreamPosters];
    long controlDispatched = 0;
    long cancelledFetched = 0;
    bool outOfOrder = false;
    std::atomic<long> thrown{0};
    HWND control = nullptr;
    StreamTally() {
        for (int& v : lastMain) v = -1;
        for (int& v : lastControl) v = -1;
    }
};
StreamTally* g_stream = nullptr;

LRESULT StreamProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message != MSG_USER) return 0;
    StreamTally& t = *g_stream;
    const int poster = static_cast<int>(wParam), seq = static_cast<int>(lParam);
    int& last = hwnd == t.control ? t.lastControl[poster] : t.lastMain[poster];
    if (seq <= last) t.outOfOrder = true;
    last = seq;
    if (hwnd == t.control) {
        ++t.controlDispatched;
    } else if (++t.mainCount[poster] % 400 == 0) {
        // Cancelling from inside a dispatch, with the rest of a pass waiting.
        t.thrown += ThrowAwayMessages(t.control);
    }
    return 0;
}

// Every message to the window arrives, in each poster's order; every one to
// the control is either dispatched (in order) or counted by exactly one
// cancelling, and a cancelled one is still fetched once, to nobody.
TEST_F(QueueThreadsTest, EightPostersStreamWhileTheirMessagesAreCancelled) {
    constexpr int kEach = 3000;
    StreamTally tally;
    g_stream = &tally;
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    w->WinProc = StreamProc;
    c->WinProc = StreamProc;
    tally.control = c;

    std::vector<std::thread> posters;
    for (int p = 0; p < kStreamPosters; ++p) {
        posters.emplace_back([w, c, p] {
            for (int i = 0; i < kEach; ++i)
                while (PostMessage(i % 3 == 0 ? c : w, MSG_USER, p, i) == -2) std::this_thread::yield();
        });
    }
    std::atomic<bool> postersDone{false};
    std::thread canceller([&] {
        while (!postersDone.load()) {
            tally.thrown += ThrowAwayMessages(c);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread closer([&] {
        for (std::thread& t : posters) t.join();
        postersDone = true;
        canceller.join();
        PostQuitMessage(w);
    });

    Message msg;
    const auto take = [&] {
        if (msg.hwnd == HWND_INVALID) ++tally.cancelledFetched;
        DispatchMessage(&msg);
    };
    while (GetMessage(&msg, w)) take();
    closer.join();
    // The quit overtakes what is still queued: take the rest.
    while (PeekMessage(&msg, w, 0, 0, PM_REMOVE)) take();

    EXPECT_FALSE(tally.outOfOrder);
    const int toControl = (kEach + 2) / 3;
    for (int p = 0; p < kStreamPosters; ++p) {
        EXPECT_EQ(tally.mainCount[p], kEach - toControl) << p;
        EXPECT_EQ(tally.lastMain[p], kEach - 1) << p;
    }
    EXPECT_EQ(tally.controlDispatched + tally.thrown.load(), long{kStreamPosters} * toControl);
    EXPECT_EQ(tally.cancelledFetched, tally.thrown.load());
    g_stream = nullptr;
}

}  // namespace
