// Window timers driven by a manual tick: slots, beats, firing into the
// owners' queues, resetting and killing; the tick's wrap; the host wrappers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "queue_fixture.h"

namespace {

// Feeds ticks in by hand and reads the resulting fires back out of the window thread's queue, so
// no clock or second thread takes part. TimerTick marks the desktop queue on every tenth tick;
// Beat takes that mark and has DispatchTimers advance the slots; Fired then drains what came due.
// The tests share the global slots and tick count and read slots by index, so they need the slots
// empty at the start and the tick on a multiple of ten.
class TimerTest : public QueueTest {
protected:
    // The desktop's queue stands alone: the windows' thread is not the
    // desktop thread.
    void SetUp() override {
        QueueTest::SetUp();
        ASSERT_EQ(InitMsgQueue(&desktopQueue_, 0), 1);
        g_desktopQueue = &desktopQueue_;
    }

    void TearDown() override {
        // g_desktopQueue may still point at this queue while the base tears down, so the queue is
        // destroyed only afterwards.
        QueueTest::TearDown();
        DestroyMsgQueue(&desktopQueue_);
    }

    // True when the ticks gave the desktop a beat; takes it.
    bool TakeDesktopBeat() {
        // The mark is read and cleared under one lock, so a beat is reported once; the next call
        // gives false until another tenth tick.
        pthread_mutex_lock(&desktopQueue_.mutex);
        const bool beat = desktopQueue_.timerMask == 1;
        desktopQueue_.timerMask = 0;
        pthread_mutex_unlock(&desktopQueue_.mutex);
        return beat;
    }

    // One desktop beat as the desktop thread sees it: ten ticks mark the
    // desktop queue, whose MSG_TIMER advances the window timers.
    void Beat() {
        // Nine silent ticks hold only if the count starts on a multiple of ten. A failed ASSERT
        // here leaves Beat, not the test that called it.
        for (int i = 0; i < 9; ++i) {
            TimerTick();
            ASSERT_FALSE(TakeDesktopBeat());
        }
        TimerTick();
        ASSERT_TRUE(TakeDesktopBeat());
        DispatchTimers(1);
    }

    MessageQueue desktopQueue_{};

    // The timer messages pending for a main window's thread, removed.
    static std::vector<std::pair<HWND, int>> Fired(HWND main) {
        // Main windows made by one thread share its queue, so the result can name windows other
        // than the one passed in.
        std::vector<std::pair<HWND, int>> fired;
        Message msg;
        while (PeekMessage(&msg, main, MSG_TIMER, MSG_TIMER, PM_REMOVE)) {
            fired.emplace_back(msg.hwnd, static_cast<int>(msg.wParam));
        }
        return fired;
    }
};

TEST_F(TimerTest, SlotsRefuseDuplicatesAndTheThirtyThird) {
    HWND w = NewMainWindow();
    HWND other = NewMainWindow();
    ASSERT_EQ(SetTimer(w, 1, 5), 1);
    EXPECT_EQ(SetTimer(w, 1, 9), 0);  // the pair exists: untouched
    EXPECT_EQ(g_timerSlots[0]->period, 5u);
    EXPECT_EQ(SetTimer(other, 1, 9), 1);
    // These 30 timers join the two already set, one for each window, and fill all 32 slots.
    for (int id = 2; id <= 31; ++id) ASSERT_EQ(SetTimer(w, id, 1), 1) << id;
    EXPECT_EQ(HaveFreeTimer(), 0);
    EXPECT_EQ(SetTimer(w, 100, 1), 0);
    EXPECT_EQ(IsTimerInstalled(w, 100), 0);
    EXPECT_EQ(IsTimerInstalled(w, 31), 1);

    // A freed slot is taken again, lowest first.
    ASSERT_EQ(KillTimer(w, 3), 1);
    EXPECT_EQ(HaveFreeTimer(), 1);
    ASSERT_EQ(SetTimer(w, 100, 1), 1);
    // Slots 0 and 1 hold id 1 of the two windows, so id 3 of the first stood in slot 3, the only
    // one free for id 100.
    EXPECT_EQ(GetTimerId(3), 100);
    EXPECT_EQ(GetTimerWindow(3), w);
}

TEST_F(TimerTest, WindowsWithoutMainWindowGetNoTimer) {
    HWND w = NewMainWindow();
    TestControl orphan;
    InitTestRecord(&orphan.rec, WINDOW_TYPE_CONTROL);
    for (HWND bad : {HWND(nullptr), HWND_INVALID, __gui_hwnd_desktop, orphan.hwnd()}) {
        EXPECT_EQ(SetTimer(bad, 1, 1), 0);
        EXPECT_EQ(KillTimer(bad, 1), 0);
        EXPECT_EQ(ResetTimer(bad, 1, 1), 0);
    }
    // The record still exists here; taking its handle out of the register is enough for SetTimer
    // to refuse it.
    UnregisterWindowHandle(w);
    EXPECT_EQ(SetTimer(w, 1, 1), 0);
    RegisterWindowHandle(w);
    // The orphan lives on this stack, so its handle has to leave the register before the test
    // returns.
    UnregisterWindowHandle(orphan.hwnd());
    EXPECT_EQ(HaveFreeTimer(), 1);
    EXPECT_EQ(GetTimerWindow(-1), nullptr);
    EXPECT_EQ(GetTimerId(MAX_TIMERS), 0);
}

TEST_F(TimerTest, PeriodCountsDesktopBeats) {
    HWND w = NewMainWindow();
    ASSERT_EQ(SetTimer(w, 9, 5), 1);
    ASSERT_EQ(SetTimer(w, 10, 0), 1);  // period 0: every beat
    std::vector<int> firedAt;
    int everyBeat = 0;
    for (int beat = 1; beat <= 15; ++beat) {
        Beat();
        for (const auto& [hwnd, id] : Fired(w)) {
            EXPECT_EQ(hwnd, w);
            if (id == 9) firedAt.push_back(beat);
            if (id == 10) ++everyBeat;
        }
    }
    EXPECT_EQ(firedAt, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(everyBeat, 15);
    // The tick count runs in ticks, not beats: 15 beats of ten ticks make 150.
    EXPECT_EQ(GetTickCount(), 150u);
}

TEST_F(TimerTest, UnfetchedFiresMergeIntoOneMessage) {
    HWND w = NewMainWindow();
    ASSERT_EQ(SetTimer(w, 1, 1), 1);
    for (int i = 0; i < 3; ++i) Beat();
    EXPECT_EQ(Fired(w).size(), 1u);
}

TEST_F(TimerTest, ResetRestartsTheCountAndDropsAPendingFire) {
    HWND w = NewMainWindow();
    ASSERT_EQ(SetTimer(w, 1, 3), 1);
    for (int i = 0; i < 3; ++i) Beat();  // fired, not fetched
    // The reset comes while a fire is pending: that fire is dropped and the count starts from
    // zero, so the new period of 4 stays silent for three beats and fires on the fourth.
    ASSERT_EQ(ResetTimer(w, 1, 4), 1);
    EXPECT_TRUE(Fired(w).empty());
    for (int i = 0; i < 3; ++i) Beat();
    EXPECT_TRUE(Fired(w).empty());
    Beat();
    EXPECT_EQ(Fired(w).size(), 1u);
    EXPECT_EQ(ResetTimer(w, 2, 1), 0);
}

TEST_F(TimerTest, KillRemovesOneOrAllOfAWindowAndTheirFires) {
    HWND w = NewMainWindow();
    HWND other = NewMainWindow();
    for (int id : {1, 2, 3}) ASSERT_EQ(SetTimer(w, id, 0), 1);
    ASSERT_EQ(SetTimer(other, 1, 0), 1);
    Beat();
    EXPECT_EQ(KillTimer(w, 7), 0);
    EXPECT_EQ(KillTimer(w, 2), 1);
    EXPECT_EQ(IsTimerInstalled(w, 2), 0);
    // Id 0 stands for every timer the window has left, here 1 and 3. The result 1 means success,
    // not a number of timers; with none left, the next call gives 0.
    EXPECT_EQ(KillTimer(w, 0), 1);
    EXPECT_EQ(KillTimer(w, -1), 0);
    EXPECT_EQ(IsTimerInstalled(other, 1), 1);
    // All four timers had fired before the kills, so the single message left shows that killing a
    // timer also withdraws its pending fire.
    const auto fired = Fired(w);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].first, other);
}

TEST_F(TimerTest, ControlTimersReachTheControlThroughItsMainWindow) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    ASSERT_EQ(SetTimer(c, 4, 2), 1);
    Beat();
    Beat();
    Message msg;
    ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.hwnd, c);
    EXPECT_EQ(msg.message, MSG_TIMER);
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_EQ(DispatchMessage(&msg), MSG_TIMER + 1000);
}

TEST_F(TimerTest, TimerOfAWindowThatLostItsMainWindowKeepsCounting) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    ASSERT_EQ(SetTimer(c, 1, 2), 1);
    // Without a main window there is no queue to post to, so five beats raise the count to 5, past
    // the period of 2, without a fire.
    c->MainWin = nullptr;
    for (int i = 0; i < 5; ++i) Beat();
    EXPECT_TRUE(Fired(w).empty());
    EXPECT_EQ(g_timerSlots[0]->count, 5u);
    c->MainWin = w;
    Beat();  // 6 >= 2: fires once and keeps the rest
    EXPECT_EQ(Fired(w).size(), 1u);
    // A fire takes one period off the count instead of clearing it: 6 - 2 = 4.
    EXPECT_EQ(g_timerSlots[0]->count, 4u);
}

TEST_F(TimerTest, TickWrapsAfterTenMillionAndStillBeats) {
    g_tickCount.store(MAX_TICK_COUNT - 1);
    TimerTick();
    EXPECT_EQ(GetTickCount(), MAX_TICK_COUNT);
    EXPECT_TRUE(TakeDesktopBeat());  // 10,000,000 is a beat
    // The count reaches the maximum itself before it wraps to 0, and both are multiples of ten, so
    // two ticks in a row give a beat.
    TimerTick();
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_TRUE(TakeDesktopBeat());
    TimerTick();
    EXPECT_EQ(GetTickCount(), 1u);
    EXPECT_FALSE(TakeDesktopBeat());
}

TEST_F(TimerTest, TerminateFreesEverySlot) {
    HWND w = NewMainWindow();
    ASSERT_EQ(SetTimer(w, 1, 0), 1);
    ASSERT_EQ(SetTimer(w, 2, 0), 1);
    Beat();
    // Both timers have a fire pending here, so the call must drop those as well as the slots.
    TerminateTimer();
    for (TimerSlot* slot : g_timerSlots) EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(Fired(w).empty());
}

TEST(HostWrappers, ChunkedReadStopsAtTheRequestAndAtTheEnd) {
    std::vector<unsigned char> data(3000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    FILE* file = fmemopen(data.data(), data.size(), "rb");
    ASSERT_NE(file, nullptr);
    // The 100 bytes beyond the request keep their filler unless the read writes too far.
    std::vector<unsigned char> buffer(2600, 0xEE);
    EXPECT_EQ(ReadFileChunked(buffer.data(), 1, 2500, file), 2500u);
    EXPECT_EQ(std::memcmp(buffer.data(), data.data(), 2500), 0);
    for (size_t i = 2500; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
    // 500 bytes left: two whole items of 200.
    EXPECT_EQ(ReadFileChunked(buffer.data(), 200, 5, file), 2u);
    // The read before this one also used up the 100 bytes of its incomplete third item, so nothing
    // is left.
    EXPECT_EQ(ReadFileChunked(buffer.data(), 1, 10, file), 0u);
    // Size times count does not fit in size_t here; the call has to return 0 and not read a
    // wrapped length.
    EXPECT_EQ(ReadFileChunked(buffer.data(), SIZE_MAX, 2, file), 0u);
    std::fclose(file);
}

TEST(HostWrappers, ClockCalls) {
    time_t stored = 0;
    const time_t now = GetTimeNow(&stored);
    EXPECT_EQ(now, stored);
    struct tm* local = ConvertToLocalTime(&now);
    ASSERT_NE(local, nullptr);
    // Converting back may normalise the struct in place, so it is given a copy.
    struct tm copy = *local;
    EXPECT_EQ(MakeTimeFromTm(&copy), now);
    TimeOfDay tod{};
    EXPECT_EQ(GetTimeOfDay(&tod, nullptr), 0);
    EXPECT_LE(std::labs(tod.seconds - now), 2);
    // The microseconds come in whole milliseconds, so 999000 is the largest value.
    EXPECT_EQ(tod.microseconds % 1000, 0);
    EXPECT_LT(tod.microseconds, 1000000);
    EXPECT_EQ(DeletePath("/nonexistent"), 1);
}

}  // namespace
