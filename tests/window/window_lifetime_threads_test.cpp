// Queues while windows and threads come and go: producers post, notify and
// send to main windows of four GUI threads (which also send to each other
// from their procedures) while a fifth thread keeps creating, destroying
// and cleaning up main windows of its own that the producers aim at too.
// The desktop runs its minimal loop on a thread of its own. Nothing that
// was accepted for a window that stays is lost, every send is answered, a
// window going away never takes a producer down with it.
#include <atomic>
#include <thread>
#include <vector>

#include "wm_fixture.h"

namespace {

constexpr int kStable = 4;
constexpr int kProducers = 8;
constexpr int kRounds = 1500;

enum : int {
    MSG_COUNT_POST = MSG_USER + 40,
    MSG_COUNT_NOTIFY,
    MSG_DOUBLE,        // answers lParam * 2
    MSG_RELAY,         // sends MSG_DOUBLE to the next stable window
};

struct Tally {
    std::atomic<HWND> stable[kStable] = {};
    std::atomic<int> postedAccepted[kStable] = {};
    std::atomic<int> postedSeen[kStable] = {};
    std::atomic<int> notifiedAccepted[kStable] = {};
    std::atomic<int> notifiedSeen[kStable] = {};
    std::atomic<int> wrongAnswers{0};
    std::atomic<int> sendsAnswered{0};
    std::atomic<int> relaysWrong{0};
    std::atomic<int> churnResults[3] = {};  // 0, -1, -2 from the churned windows
    std::atomic<int> churnOther{0};
    std::atomic<HWND> churn{nullptr};
};
Tally* g_stressTally = nullptr;

int StableIndex(HWND hwnd) {
    for (int i = 0; i < kStable; ++i)
        if (g_stressTally->stable[i].load() == hwnd) return i;
    return -1;
}

LRESULT StableProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    Tally& t = *g_stressTally;
    const int self = StableIndex(hwnd);
    switch (message) {
    case MSG_COUNT_POST: ++t.postedSeen[self]; return 0;
    case MSG_COUNT_NOTIFY: ++t.notifiedSeen[self]; return 0;
    case MSG_DOUBLE: return lParam * 2;
    case MSG_RELAY: {
        // The next window's thread may at this moment be relaying to us.
        HWND next = t.stable[(self + 1) % kStable].load();
        if (SendMessage(next, MSG_DOUBLE, 0, lParam) != lParam * 2) ++t.relaysWrong;
        return lParam + 1;
    }
    }
    return 0;
}

LRESULT ChurnProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_DOUBLE: return lParam * 2;
    case MSG_SIZECHANGING:
        *reinterpret_cast<Rect*>(lParam) = *reinterpret_cast<const Rect*>(wParam);
        return 0;
    }
    return 0;
}

HWND CreateOwnWindow(WNDPROC proc, int x) {
    MainWindowCreateInfo info{};
    info.Caption = "";
    info.WinProc = proc;
    info.Left = x;
    info.Right = x + 20;
    info.Bottom = 20;
    return CreateMainWindow(&info);
}

void CountChurnResult(int r) {
    if (r >= -2 && r <= 0) {
        ++g_stressTally->churnResults[-r];
    } else {
        ++g_stressTally->churnOther;
    }
}

class WindowLifetimeThreads : public WMTest {
protected:
    void SetUp() override {
        WMTest::SetUp();
        if (HasFatalFailure()) return;
        desktop_ = StartTestDesktopThread();
    }

    void TearDown() override {
        PostQuitMessage(__gui_hwnd_desktop);
        desktop_.join();
        g_wmSeen.clear();
        WMTest::TearDown();
    }

    std::thread desktop_;
};

TEST_F(WindowLifetimeThreads, ProducersMeetWindowsAndThreadsComingAndGoing) {
    Tally tally;
    g_stressTally = &tally;

    // Four GUI threads with a window each, looping until their quit.
    std::vector<std::thread> gui;
    std::atomic<int> ready{0};
    for (int i = 0; i < kStable; ++i) {
        gui.emplace_back([&, i] {
            HWND own = CreateOwnWindow(StableProc, 30 * i);
            tally.stable[i] = own;
            ++ready;
            if (own == HWND_INVALID) return;
            Message msg;
            while (GetMessage(&msg, own)) DispatchMessage(&msg);
            // The quit overtakes what is still queued: take the rest.
            while (PeekMessage(&msg, own, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            if (!DestroyMainWindow(own)) ++tally.wrongAnswers;
            MainWindowThreadCleanup(own);
        });
    }
    while (ready.load() < kStable) std::this_thread::yield();
    for (int i = 0; i < kStable; ++i) ASSERT_NE(tally.stable[i].load(), HWND_INVALID);

    // The fifth: windows of a thread of their own, each destroyed and
    // cleaned up (its thread record and queue with it) while aimed at.
    std::atomic<bool> producersDone{false};
    std::atomic<int> churned{0};
    std::thread churner([&] {
        Message msg;
        while (!producersDone.load()) {
            HWND w = CreateOwnWindow(ChurnProc, 200);
            if (w == HWND_INVALID) continue;
            tally.churn = w;
            for (int i = 0; i < 20; ++i)
                while (PeekMessage(&msg, w, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            DestroyMainWindow(w);
            MainWindowThreadCleanup(w);
            ++churned;
        }
        tally.churn = nullptr;
    });

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int round = 0; round < kRounds; ++round) {
                const int target = (p + round) % kStable;
                HWND w = tally.stable[target].load();
                if (PostMessage(w, MSG_COUNT_POST, p, round) == 0) ++tally.postedAccepted[target];
                if (SendNotifyMessage(w, MSG_COUNT_NOTIFY, p, round) == 0)
                    ++tally.notifiedAccepted[target];
                if (round % 16 == 0) {
                    if (SendMessage(w, MSG_DOUBLE, 0, round) == round * 2) {
                        ++tally.sendsAnswered;
                    } else {
                        ++tally.wrongAnswers;
                    }
                }
                if (round % 32 == 5 && SendMessage(w, MSG_RELAY, 0, round) != round + 1)
                    ++tally.wrongAnswers;
                HWND gone = tally.churn.load();
                CountChurnResult(PostMessage(gone, MSG_DOUBLE, 0, round));
                CountChurnResult(SendNotifyMessage(gone, MSG_DOUBLE, 0, round));
                if (round % 8 == 0) {
                    const LRESULT r = SendMessage(gone, MSG_DOUBLE, 0, round);
                    if (r != round * 2 && r != -1 && r != -2) ++tally.churnOther;
                }
            }
        });
    }
    for (std::thread& t : producers) t.join();
    producersDone = true;
    churner.join();
    for (int i = 0; i < kStable; ++i) EXPECT_EQ(PostQuitMessage(tally.stable[i].load()), 0);
    for (std::thread& t : gui) t.join();

    int accepted = 0;
    for (int i = 0; i < kStable; ++i) {
        EXPECT_EQ(tally.postedSeen[i].load(), tally.postedAccepted[i].load()) << i;
        EXPECT_EQ(tally.notifiedSeen[i].load(), tally.notifiedAccepted[i].load()) << i;
        // Notify messages are never refused for room.
        EXPECT_GT(tally.notifiedAccepted[i].load(), 0) << i;
        accepted += tally.postedAccepted[i].load();
    }
    EXPECT_GT(accepted, 0);
    EXPECT_EQ(tally.wrongAnswers.load(), 0);
    EXPECT_EQ(tally.relaysWrong.load(), 0);
    EXPECT_EQ(tally.sendsAnswered.load(), kProducers * ((kRounds + 15) / 16));
    EXPECT_EQ(tally.churnOther.load(), 0);
    EXPECT_GT(churned.load(), 0);
    g_stressTally = nullptr;
}

}  // namespace
