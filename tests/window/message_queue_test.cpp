// Message queues on one thread: the posted ring, mouse-move coalescing,
// fetch order and ranges, paint and timer flags, quitting, cancelling,
// dispatching and the thread table.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "queue_fixture.h"

namespace {

using MessageQueueTest = QueueTest;

// The rectangle is taken by value so that callers can pass a braced list, while SetClipRgn still
// gets an address to read from.
void SetRegion(ClipRegion* rgn, Rect rc) { SetClipRgn(rgn, &rc); }

// A ring of length n takes n - 1 messages: the default of 64 holds 63, and the length of 4 in
// QueueRecordsFreeWhatTheyHold holds 3. A full ring answers -2, which keeps it apart from the -1
// given for a window that cannot be posted to.
TEST_F(MessageQueueTest, RingHoldsSixtyThreeAndDeliversThemInOrder) {
    HWND w = NewMainWindow();
    // Each message carries its index in three forms, message, wParam and negated lParam, so a
    // lost, repeated or swapped entry shows in the loop that reads them back.
    for (int i = 0; i < 63; ++i) {
        ASSERT_EQ(PostMessage(w, MSG_USER + i, i, -i), 0) << i;
    }
    EXPECT_EQ(PostMessage(w, MSG_USER + 63, 63, 0), -2);

    Message msg;
    for (int i = 0; i < 63; ++i) {
        ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1) << i;
        EXPECT_EQ(msg.hwnd, w);
        EXPECT_EQ(msg.message, MSG_USER + i);
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(msg.lParam, -i);
        // A posted message has no sender waiting for a result, so its sync pointer must be null.
        EXPECT_EQ(msg.sync, nullptr);
    }
    EXPECT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 0);
    // Wrapped round: the ring takes another full load.
    for (int i = 0; i < 63; ++i) ASSERT_EQ(PostMessage(w, MSG_USER, 0, 0), 0);
    EXPECT_EQ(PostMessage(w, MSG_USER, 0, 0), -2);
}

TEST_F(MessageQueueTest, PostingRefusesWindowsWithoutQueue) {
    HWND w = NewMainWindow();
    TestMainWindow noQueue;
    InitTestRecord(&noQueue.rec, WINDOW_TYPE_MAIN);
    noQueue.rec.MainWin = noQueue.hwnd();
    TestMainWindow dead;
    // Copying the live record also copies its queue pointer, so only the zero DataType is left to
    // make the calls refuse this window.
    dead.rec = *static_cast<MainWindowRecord*>(w);
    dead.rec.DataType = 0;
    dead.rec.MainWin = dead.hwnd();

    for (HWND bad : {HWND(nullptr), HWND_INVALID, noQueue.hwnd(), dead.hwnd()}) {
        EXPECT_EQ(PostMessage(bad, MSG_USER, 0, 0), -1);
        EXPECT_EQ(SendNotifyMessage(bad, MSG_USER, 0, 0), -1);
        EXPECT_EQ(SendMessage(bad, MSG_USER, 0, 0), -1);
        EXPECT_EQ(PostQuitMessage(bad), -1);
        EXPECT_EQ(ThrowAwayMessages(bad), -1);
    }
    // The record lives on this stack frame, so its handle must be out of the registry before the
    // test returns.
    UnregisterWindowHandle(noQueue.hwnd());
    // The copied record shares the queue of w, so a post that got through by way of it would show
    // up here.
    EXPECT_EQ(HavePendingMessage(w), 0);
}

TEST_F(MessageQueueTest, DesktopMouseMovesCoalesceEvenWithTheRingFull) {
    BecomeDesktopThread();
    HWND desk = __gui_hwnd_desktop;
    MessageQueue* q = QueueOf(desk);
    ASSERT_EQ(PostMessage(desk, MSG_MOUSEMOVE, 4, MAKELPARAM_XY(1, 1)), 0);
    ASSERT_EQ(PostMessage(desk, MSG_MOUSEMOVE, 4, MAKELPARAM_XY(2, 2)), 0);
    // Both moves have the same wParam, so the second overwrites the position of the first and the
    // write position advances only once.
    EXPECT_EQ(q->writePos - q->readPos, 1);
    // Different buttons start a new entry.
    ASSERT_EQ(PostMessage(desk, MSG_MOUSEMOVE, 0, MAKELPARAM_XY(3, 3)), 0);
    EXPECT_EQ(q->writePos - q->readPos, 2);
    // The loop ends on the first refusal. The two moves already queued leave space for 61 button
    // messages, which makes 63.
    while (PostMessage(desk, MSG_LBUTTONDOWN, 0, 0) == 0) {
    }
    // A move merges only into the newest entry. That is now a button message, so the move needs a
    // slot of its own and finds none.
    ASSERT_EQ(PostMessage(desk, MSG_MOUSEMOVE, 0, MAKELPARAM_XY(9, 9)), -2);
    ASSERT_EQ(PostMessage(desk, MSG_MOUSEMOVE, 0, MAKELPARAM_XY(10, 10)), -2);

    // With a move newest, the full ring still takes the next position.
    Message msg;
    // Removing one message frees one place. The move to (20, 20) fills it, and the move to (21,
    // 22) then merges into that entry although the ring is full again.
    ASSERT_EQ(PeekMessage(&msg, desk, 0, 0, PM_REMOVE), 1);
    ASSERT_EQ(PostMessage(desk, MSG_MOUSEMOVE, 0, MAKELPARAM_XY(20, 20)), 0);
    ASSERT_EQ(PostMessage(desk, MSG_MOUSEMOVE, 0, MAKELPARAM_XY(21, 22)), 0);
    int last = -1;
    LPARAM lastPos = 0;
    int count = 0;
    while (PeekMessage(&msg, desk, 0, 0, PM_REMOVE)) {
        last = msg.message;
        lastPos = msg.lParam;
        ++count;
    }
    // 63 queued, less the one fetched, plus the one move entry, gives 63 again. A separate entry
    // for (21, 22) would have been refused above.
    EXPECT_EQ(count, 63);
    EXPECT_EQ(last, MSG_MOUSEMOVE);
    // The two coordinates differ so that swapped low and high words would be noticed.
    EXPECT_EQ(LOSWORD(lastPos), 21);
    EXPECT_EQ(HISWORD(lastPos), 22);
}

// Both moves have the same wParam and would merge on the desktop's queue. A main window gets each
// of them, in order.
TEST_F(MessageQueueTest, MouseMovesToMainWindowsAreNotCoalesced) {
    HWND w = NewMainWindow();
    ASSERT_EQ(PostMessage(w, MSG_MOUSEMOVE, 0, 1), 0);
    ASSERT_EQ(PostMessage(w, MSG_MOUSEMOVE, 0, 2), 0);
    EXPECT_EQ(Drain(w), (std::vector<int>{MSG_MOUSEMOVE, MSG_MOUSEMOVE}));
}

// Everything queued at once comes back quit first, then notify, posted,
// paint and timer, whatever the order of arrival. (Sync messages need a
// second thread: see the threaded tests.)
TEST_F(MessageQueueTest, SourcesAreServedInPriorityOrder) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    // The timer is set on the control but is fetched through the main window, whose queue the
    // control shares. DispatchTimers then makes it due.
    ASSERT_EQ(SetTimer(c, 7, 0), 1);
    DispatchTimers(1);
    SetRegion(&c->InvRgn.rgn, {0, 0, 8, 8});
    // The paint request goes to w, yet the fetch will name c, because the window is looked up by
    // its invalid region at fetch time.
    ASSERT_EQ(PostMessage(w, MSG_PAINT, 0, 0), 0);
    ASSERT_EQ(PostMessage(w, MSG_USER + 1, 0, 0), 0);
    ASSERT_EQ(SendNotifyMessage(w, MSG_USER + 2, 0, 0), 0);
    ASSERT_EQ(PostQuitMessage(w), 0);

    Message msg;
    // Fetching a quit returns 0, just like finding nothing. Only msg.message, MSG_QUIT here and 0
    // at the end of the test, tells the two apart.
    EXPECT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 0);
    EXPECT_EQ(msg.message, MSG_QUIT);
    EXPECT_EQ(msg.hwnd, w);
    ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, MSG_USER + 2);
    ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, MSG_USER + 1);
    ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, MSG_PAINT);
    EXPECT_EQ(msg.hwnd, c);
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&c->InvRgn));
    // Painting validates; until then the window is named again.
    EmptyClipRgn(&c->InvRgn.rgn);
    ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, MSG_TIMER);
    EXPECT_EQ(msg.hwnd, c);
    // For a timer message wParam carries the timer's id, the 7 given to SetTimer.
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 0);
    EXPECT_EQ(msg.message, 0);
}

TEST_F(MessageQueueTest, RangesPickOnlyTheHeadOfEachSource) {
    HWND w = NewMainWindow();
    const struct {
        int first, last;
        int expected;  // message fetched, 0 for none
    } cases[] = {
        {0, 0, MSG_USER + 5},            // everything passes: the notify head
        {-3, 0, MSG_USER + 5},
        {0, 100, 0},                     // first below 1 with last set: nothing
        {MSG_USER, MSG_USER + 1, MSG_USER},  // notify head fails, posted head passes
        {MSG_USER + 1, MSG_USER + 1, 0},     // a later ring entry is never looked at
        {MSG_USER + 9, MSG_USER + 5, 0},     // last below first
        {MSG_PAINT, MSG_PAINT, MSG_PAINT},
        {MSG_TIMER, MSG_TIMER, 0},
    };
    // Each case starts from the same load: one notify message, two posted ones and a paint. For
    // the range MSG_USER to MSG_USER + 1, the notify head MSG_USER + 5 fails, the posted head
    // MSG_USER passes, and the paint is not reached.
    for (const auto& c : cases) {
        ASSERT_EQ(SendNotifyMessage(w, MSG_USER + 5, 0, 0), 0);
        ASSERT_EQ(PostMessage(w, MSG_USER, 0, 0), 0);
        ASSERT_EQ(PostMessage(w, MSG_USER + 1, 0, 0), 0);
        SetRegion(&w->InvRgn.rgn, {0, 0, 2, 2});
        ASSERT_EQ(PostMessage(w, MSG_PAINT, 0, 0), 0);

        Message msg;
        const int got = PeekMessageEx(&msg, w, c.first, c.last, FALSE, PM_REMOVE);
        EXPECT_EQ(got, c.expected ? 1 : 0) << c.first << ".." << c.last;
        // When no source passes, message must read 0, so a stale value is not mistaken for a
        // fetched one.
        EXPECT_EQ(msg.message, c.expected) << c.first << ".." << c.last;

        // Fetches go on returning MSG_PAINT while a window is invalid, so the region has to be
        // emptied before the queue can run dry for the next case.
        EmptyClipRgn(&w->InvRgn.rgn);
        Drain(w);
    }
}

// Quit is a count, not a flag: two posts need two removing fetches. The range 0 to 100 lets no
// other message through, as the range test shows, but it does not hold back a quit.
TEST_F(MessageQueueTest, QuitIgnoresRangesAndCountsEachPost) {
    HWND w = NewMainWindow();
    ASSERT_EQ(PostQuitMessage(w), 0);
    ASSERT_EQ(PostQuitMessage(w), 0);
    Message msg;
    EXPECT_EQ(PeekMessageEx(&msg, w, 0, 100, FALSE, PM_NOREMOVE), 0);
    EXPECT_EQ(msg.message, MSG_QUIT);
    EXPECT_EQ(PeekMessageEx(&msg, w, 0, 100, FALSE, 2), 0);  // 2 is not "remove"
    // Neither peek above used up a quit, so both are still there for the two GetMessage calls.
    EXPECT_EQ(GetMessage(&msg, w), 0);
    EXPECT_EQ(msg.message, MSG_QUIT);
    EXPECT_EQ(GetMessage(&msg, w), 0);
    EXPECT_EQ(msg.message, MSG_QUIT);
    EXPECT_EQ(HavePendingMessage(w), 0);
    EXPECT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 0);
    EXPECT_EQ(msg.message, 0);
}

TEST_F(MessageQueueTest, FetchRefusesControlsAndThreadsWithoutQueue) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    ASSERT_EQ(PostMessage(c, MSG_USER, 0, 0), 0);  // a control posts through its main window
    Message msg;
    // The queue behind the control does hold a message. The refusal is about the window passed in,
    // and the message stays for the fetch through w further down.
    EXPECT_EQ(PeekMessageEx(&msg, c, 0, 0, FALSE, PM_REMOVE), 0);
    EXPECT_EQ(GetMessage(&msg, c), 0);
    EXPECT_EQ(PeekMessage(nullptr, w, 0, 0, PM_REMOVE), 0);
    EXPECT_EQ(GetMessage(&msg, HWND_INVALID), 0);
    EXPECT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.hwnd, c);

    // The desktop is a valid fetch window, but this thread is not the
    // desktop's and has its own record: it is served its own queue.
    ASSERT_EQ(PostMessage(w, MSG_USER + 1, 0, 0), 0);
    EXPECT_EQ(PeekMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, MSG_USER + 1);
}

TEST_F(MessageQueueTest, PaintIsAFlagAndNamesTheWindowThatIsInvalid) {
    HWND w = NewMainWindow();
    HWND c1 = NewControl(w);
    HWND c2 = NewControl(w);
    HWND grandchild = NewControl(c1);
    HWND hosted = NewMainWindow();
    // A window hosted by a hosted window (a message box over a dialog),
    // with a child of its own.
    HWND nested = NewMainWindow();
    // This takes nested off the head of the list of windows hosted by w. The next lines hang it
    // under hosted, so the search has to go down a second level of hosting to find it.
    MainWindowOf(w)->FirstHosted = MainWindowOf(nested)->NextHosted;
    MainWindowOf(nested)->NextHosted = nullptr;
    MainWindowOf(nested)->Hosting = hosted;
    MainWindowOf(hosted)->FirstHosted = nested;
    HWND nestedChild = NewControl(nested);
    MessageQueue* q = QueueOf(w);

    EXPECT_EQ(PostMessage(c2, MSG_PAINT, 0, 0), 0);
    // A paint request takes no ring slot, so the positions stay equal. Posting to the control c2
    // marks the queue it shares with w.
    EXPECT_EQ(q->writePos, q->readPos);
    Message msg;
    // Nothing invalid: the flag goes and nothing is returned.
    EXPECT_EQ(PeekMessage(&msg, w, 0, 0, PM_NOREMOVE), 0);
    // The flag is cleared even though the peek was made with PM_NOREMOVE, since a search that
    // finds nothing invalid has answered the request.
    EXPECT_EQ(q->state & QS_PAINT, 0u);

    // Depth first through the children, then the hosted windows, each with
    // the windows it hosts in turn.
    const struct {
        HWND invalid;
    } order[] = {{nestedChild}, {nested}, {hosted}, {c2}, {grandchild}, {w}};
    // The windows are listed from last to first in search order and none is validated in between.
    // Each newly invalid window must therefore win over all those still invalid from earlier
    // rounds.
    for (const auto& o : order) {
        SetRegion(&o.invalid->InvRgn.rgn, {0, 0, 4, 4});
        ASSERT_EQ(PostMessage(w, MSG_PAINT, 0, 0), 0);
        ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
        EXPECT_EQ(msg.hwnd, o.invalid);
        EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&o.invalid->InvRgn));
    }
    // The earliest in that order wins while several are invalid.
    ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.hwnd, w);
    EmptyClipRgn(&w->InvRgn.rgn);
    ASSERT_EQ(PeekMessage(&msg, w, 0, 0, PM_REMOVE), 1);
    // With w valid again the search moves on to c1, which was never invalid, and then to the child
    // of c1, before it gets to c2.
    EXPECT_EQ(msg.hwnd, grandchild);
}

TEST_F(MessageQueueTest, DesktopGetsItsOwnPaintAndTimerBeats) {
    BecomeDesktopThread();
    HWND desk = __gui_hwnd_desktop;
    ASSERT_EQ(PostMessage(desk, MSG_PAINT, 0, 0), 0);
    // Ten ticks still end in a single MSG_TIMER, as the last peek of the test finds nothing more.
    for (int i = 0; i < 10; ++i) TimerTick();
    Message msg;
    ASSERT_EQ(PeekMessage(&msg, desk, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.hwnd, desk);
    EXPECT_EQ(msg.message, MSG_PAINT);
    // The desktop's paint needs no invalid region and names none, so lParam is 0 where other
    // windows get the address of their region.
    EXPECT_EQ(msg.lParam, 0);
    ASSERT_EQ(PeekMessage(&msg, desk, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, MSG_TIMER);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(PeekMessage(&msg, desk, 0, 0, PM_REMOVE), 0);
}

TEST_F(MessageQueueTest, SendingToOwnWindowCallsItDirectly) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    // The fixture's window procedure answers with the message number plus 1000, so this value
    // proves that the procedure ran and that its result came back to the sender.
    EXPECT_EQ(SendMessage(c, MSG_USER + 3, 4, 5), MSG_USER + 3 + 1000);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].hwnd, c);
    EXPECT_EQ(Seen()[0].wParam, 4u);
    // A send within the thread bypasses the queue, so nothing may be left behind in it.
    EXPECT_EQ(HavePendingMessage(w), 0);

    // Without a procedure there is nobody to call, and both ways of calling the window must answer
    // -1.
    c->WinProc = nullptr;
    EXPECT_EQ(SendMessage(c, MSG_USER, 0, 0), -1);
    EXPECT_EQ(CallWindowProcDirect(c, MSG_USER, 0, 0), -1);
}

TEST_F(MessageQueueTest, DispatchReachesOnlyLiveReceivers) {
    HWND w = NewMainWindow();
    Message msg{w, MSG_USER, 1, 2, 0, nullptr};
    EXPECT_EQ(DispatchMessage(&msg), MSG_USER + 1000);
    for (HWND bad : {HWND(nullptr), HWND_INVALID}) {
        msg.hwnd = bad;
        EXPECT_EQ(DispatchMessage(&msg), -1);
    }
    msg.hwnd = w;
    w->WinProc = nullptr;
    EXPECT_EQ(DispatchMessage(&msg), -1);
    EXPECT_EQ(DispatchMessage(nullptr), -1);
    // Only the first dispatch reached a procedure. The null handle, HWND_INVALID, the missing
    // procedure and the null message were all turned away.
    EXPECT_EQ(Seen().size(), 1u);
}

TEST_F(MessageQueueTest, ThrowAwayCancelsAWindowAndItsControlsOnly) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    HWND other = NewMainWindow();
    ASSERT_EQ(PostMessage(w, MSG_USER + 1, 0, 0), 0);
    ASSERT_EQ(PostMessage(other, MSG_USER + 2, 0, 0), 0);
    ASSERT_EQ(PostMessage(c, MSG_USER + 3, 0, 0), 0);
    ASSERT_EQ(SendNotifyMessage(c, MSG_USER + 4, 0, 0), 0);
    ASSERT_EQ(SendNotifyMessage(other, MSG_USER + 5, 0, 0), 0);
    ASSERT_EQ(SetTimer(c, 1, 0), 1);
    ASSERT_EQ(SetTimer(other, 1, 0), 1);
    DispatchTimers(1);

    // The three are the posted messages for w and c and the notify message for c. The due timer of
    // c is cancelled as well but is not counted.
    EXPECT_EQ(ThrowAwayMessages(w), 3);
    // A control alone cancels only its own.
    ASSERT_EQ(PostMessage(w, MSG_USER + 6, 0, 0), 0);
    ASSERT_EQ(PostMessage(c, MSG_USER + 7, 0, 0), 0);
    // Only MSG_USER + 7 is left to cancel for c. MSG_USER + 6 belongs to its parent and must
    // survive.
    EXPECT_EQ(ThrowAwayMessages(c), 1);

    // Cancelled entries are still fetched, and dispatched to nobody.
    Message msg;
    std::vector<int> delivered;
    int cancelled = 0;
    // All windows of a thread share one queue, so fetching through w also brings the messages of
    // the other main window.
    while (PeekMessage(&msg, w, 0, 0, PM_REMOVE)) {
        if (msg.hwnd == HWND_INVALID) {
            ++cancelled;
            EXPECT_EQ(DispatchMessage(&msg), -1);
        } else {
            delivered.push_back(msg.message);
            EXPECT_NE(DispatchMessage(&msg), -1);
        }
    }
    // Three cancelled through w and one through c. A cancelled entry keeps its place in the queue
    // and only its window becomes HWND_INVALID.
    EXPECT_EQ(cancelled, 4);
    // Usual source order: notify, then posted in order of arrival, then timer. The single
    // MSG_TIMER is the other window's, as the timer of c is gone.
    EXPECT_EQ(delivered, (std::vector<int>{MSG_USER + 5, MSG_USER + 2, MSG_USER + 6, MSG_TIMER}));
    for (const SeenMessage& s : Seen()) EXPECT_NE(s.hwnd, c);
}

TEST_F(MessageQueueTest, DestroyedMainWindowsStillCancelAndQuit) {
    HWND w = NewMainWindow();
    ASSERT_EQ(PostMessage(w, MSG_USER, 0, 0), 0);
    // Destruction shows in two places, the record's DataType and the handle registry, so the test
    // changes both and later restores both.
    w->DataType = WINDOW_DATA_DESTROYED;
    MarkWindowHandleDestroyed(w);
    EXPECT_EQ(PostMessage(w, MSG_USER, 0, 0), -1);
    // New posts are refused, but cancelling must still reach the queue so that no message for the
    // dying window is delivered.
    EXPECT_EQ(ThrowAwayMessages(w), 1);
    EXPECT_EQ(PostQuitMessage(w), 0);
    w->DataType = WINDOW_DATA_LIVE;
    RegisterWindowHandle(w);
    Message msg;
    // The cancelled message is still queued, and the quit is served ahead of it.
    EXPECT_EQ(GetMessage(&msg, w), 0);
    EXPECT_EQ(msg.message, MSG_QUIT);
}

TEST_F(MessageQueueTest, PeekPostMessageLooksAtTheOldestPostedOnly) {
    HWND w = NewMainWindow();
    ASSERT_EQ(SendNotifyMessage(w, MSG_USER + 9, 0, 0), 0);
    ASSERT_EQ(PostMessage(w, MSG_KEYDOWN, 30, 0), 0);
    ASSERT_EQ(PostMessage(w, MSG_USER, 0, 0), 0);
    Message msg;
    // The oldest posted message is the key press. It fails this range, and the matching MSG_USER
    // behind it is not considered.
    EXPECT_EQ(PeekPostMessage(&msg, w, MSG_USER, MSG_USER, PM_REMOVE), 0);
    EXPECT_EQ(PeekPostMessage(&msg, w, MSG_KEYDOWN, MSG_KEYUP, PM_NOREMOVE), 1);
    EXPECT_EQ(msg.wParam, 30u);
    EXPECT_EQ(PeekPostMessage(&msg, w, MSG_KEYDOWN, MSG_KEYUP, PM_REMOVE), 1);
    EXPECT_EQ(PeekPostMessage(&msg, w, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, MSG_USER);
    EXPECT_EQ(PeekPostMessage(&msg, w, 0, 0, PM_REMOVE), 0);
    // PeekPostMessage passes over the notify message every time, so it is still waiting for an
    // ordinary fetch.
    EXPECT_EQ(Drain(w), (std::vector<int>{MSG_USER + 9}));
}

// The first fetch takes the whole ring out into the thread's batch; what it
// has not handed out yet still behaves as queued: it takes the ring's room,
// gives way to notify messages and quit, blocks a range that its oldest does
// not pass, and is peeked and cancelled like the ring.
TEST_F(MessageQueueTest, MessagesTakenOutOfTheRingStillCountAsQueued) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    // Odd numbers go to the control and even ones to the main window, which lets the cancelling
    // further down hit every second entry.
    for (int i = 0; i < 63; ++i) ASSERT_EQ(PostMessage(i % 2 ? c : w, MSG_USER + i, i, 0), 0);
    Message msg;
    ASSERT_EQ(GetMessage(&msg, w), 1);
    EXPECT_EQ(msg.message, MSG_USER);
    // One message was handed out and 62 remain in the batch, so the 63 places have space for
    // exactly one more.
    EXPECT_EQ(PostMessage(w, MSG_USER + 63, 63, 0), 0);
    EXPECT_EQ(PostMessage(w, MSG_USER + 64, 64, 0), -2) << "the ring's room counts the batch";

    ASSERT_EQ(SendNotifyMessage(w, MSG_USER + 100, 0, 0), 0);
    ASSERT_EQ(GetMessage(&msg, w), 1);
    EXPECT_EQ(msg.message, MSG_USER + 100);
    // The oldest message left is MSG_USER + 1. It fails the range, so MSG_USER + 2 behind it is
    // not returned.
    EXPECT_EQ(PeekMessage(&msg, w, MSG_USER + 2, MSG_USER + 2, PM_REMOVE), 0);

    ASSERT_EQ(PeekPostMessage(&msg, w, 0, 0, PM_NOREMOVE), 1);
    EXPECT_EQ(msg.message, MSG_USER + 1);
    ASSERT_EQ(PeekPostMessage(&msg, w, MSG_USER + 1, MSG_USER + 1, PM_REMOVE), 1);
    EXPECT_EQ(msg.hwnd, c);
    EXPECT_EQ(PostMessage(w, MSG_USER + 64, 64, 0), 0) << "a peek that removes frees room";
    // The entries of c still held are the odd ones from 3 to 61, which makes 30. MSG_USER + 1 was
    // also for c but has just been removed.
    EXPECT_EQ(ThrowAwayMessages(c), 30);

    ASSERT_EQ(PostQuitMessage(w), 0);
    EXPECT_EQ(GetMessage(&msg, w), 0);
    EXPECT_EQ(msg.message, MSG_QUIT);

    std::vector<std::pair<HWND, int>> expected, fetched;
    // Cancelled entries keep their position, so the odd numbers are expected in sequence with
    // HWND_INVALID in place of c. The two later posts follow, having waited in the ring behind the
    // batch.
    for (int i = 2; i <= 62; ++i) expected.emplace_back(i % 2 ? HWND_INVALID : w, MSG_USER + i);
    expected.emplace_back(w, MSG_USER + 63);
    expected.emplace_back(w, MSG_USER + 64);
    while (PeekMessage(&msg, w, 0, 0, PM_REMOVE)) fetched.emplace_back(msg.hwnd, msg.message);
    EXPECT_EQ(fetched, expected);
}

// A desktop mouse move that was the newest when the ring was taken stays in
// the ring, so the next move still merges into it.
TEST_F(MessageQueueTest, AMoveLeftNewestStillMergesAfterABatchIsTaken) {
    BecomeDesktopThread();
    HWND desk = __gui_hwnd_desktop;
    ASSERT_EQ(PostMessage(desk, MSG_LBUTTONDOWN, 0, 0), 0);
    ASSERT_EQ(PostMessage(desk, MSG_MOUSEMOVE, 0, MAKELPARAM_XY(1, 1)), 0);
    Message msg;
    // This fetch takes the button message into the batch but must leave the move behind, since a
    // move already taken out could no longer be updated.
    ASSERT_EQ(PeekMessage(&msg, desk, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, MSG_LBUTTONDOWN);
    ASSERT_EQ(PostMessage(desk, MSG_MOUSEMOVE, 0, MAKELPARAM_XY(2, 3)), 0);
    ASSERT_EQ(PeekMessage(&msg, desk, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, MSG_MOUSEMOVE);
    EXPECT_EQ(LOSWORD(msg.lParam), 2);
    EXPECT_EQ(HISWORD(msg.lParam), 3);
    // One move came back, carrying the newer position. If the second had not merged, it would be
    // found here.
    EXPECT_EQ(PeekMessage(&msg, desk, 0, 0, PM_REMOVE), 0);
}

TEST_F(MessageQueueTest, PendingAndWaitSeeEverySource) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    Message msg;
    EXPECT_EQ(HavePendingMessage(nullptr), 0);
    EXPECT_EQ(WaitMessage(nullptr, w), 0);
    EXPECT_EQ(WaitMessage(&msg, HWND_INVALID), 0);

    // Each producer fills a different source. The paint one sets only the flag, with no region
    // invalid, and that alone must count as pending.
    const std::function<void()> producers[] = {
        [&] { PostMessage(w, MSG_USER, 0, 0); },
        [&] { SendNotifyMessage(c, MSG_USER, 0, 0); },
        [&] { PostMessage(w, MSG_PAINT, 0, 0); },
        [&] { PostQuitMessage(w); },
        [&] {
            SetTimer(c, 1, 0);
            DispatchTimers(1);
        },
    };
    for (const auto& produce : producers) {
        produce();
        // A null window asks about the calling thread's own queue, and a control is answered for
        // the queue it shares with its main window.
        EXPECT_EQ(HavePendingMessage(nullptr), 1);
        EXPECT_EQ(HavePendingMessage(c), 1);
        EXPECT_EQ(WaitMessage(&msg, w), 1);  // returns at once
        // Waiting reports that something is there without fetching it, so message stays 0 and the
        // source is left for the drain.
        EXPECT_EQ(msg.message, 0);
        KillTimer(c, 0);
        Drain(w);
        Message quit;
        // A fetched quit returns 0 just like an empty queue, so a 0 alone does not prove that
        // nothing is left. This further peek clears a remainder before the last check.
        PeekMessage(&quit, w, 0, 0, PM_REMOVE);
        EXPECT_EQ(HavePendingMessage(nullptr), 0);
    }
}

TEST_F(MessageQueueTest, BroadcastAsksTheDesktopWithThreeWords) {
    BecomeDesktopThread();
    // The procedure has to be a lambda without captures to convert to a function pointer. It can
    // still write to a static array.
    static LPARAM words[3];
    __gui_hwnd_desktop->WinProc = [](HWND, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // An unexpected message or wParam answers -9, which makes the check for 42 fail.
        if (message != MSG_DT_BROADCAST || wParam != 0) return -9;
        const auto* in = reinterpret_cast<const LPARAM*>(lParam);
        // The words are copied during the call, because lParam points at memory that belongs to
        // the sender.
        for (int i = 0; i < 3; ++i) words[i] = in[i];
        return 42;
    };
    EXPECT_EQ(BroadcastMessage(MSG_USER + 1, 2, -3), 42);
    EXPECT_EQ(words[0], MSG_USER + 1);
    EXPECT_EQ(words[1], 2);
    EXPECT_EQ(words[2], -3);
    EXPECT_TRUE(pthread_equal(GetMainWinThread(__gui_hwnd_desktop), pthread_self()));
}

TEST_F(MessageQueueTest, MainWindowThreadIsKnownForMainWindowsOnly) {
    HWND w = NewMainWindow();
    HWND c = NewControl(w);
    EXPECT_TRUE(pthread_equal(GetMainWinThread(w), pthread_self()));
    for (HWND bad : {HWND(nullptr), HWND_INVALID, c}) {
        // A value-initialised pthread_t stands for no thread. The control gets it too, although
        // its main window has a known thread.
        EXPECT_EQ(GetMainWinThread(bad), pthread_t{});
    }
}

TEST_F(MessageQueueTest, QueueRecordsFreeWhatTheyHold) {
    MessageQueue q;
    // A length of 0 asks for the default length.
    ASSERT_EQ(InitMsgQueue(&q, 0), 1);
    EXPECT_EQ(q.ringLength, DEF_MSGQUEUE_LEN);
    // Notify nodes beyond the heap's block go back on destruction (ASan
    // reports them otherwise).
    TestMainWindow w;
    InitTestRecord(&w.rec, WINDOW_TYPE_MAIN);
    w.rec.MainWin = w.hwnd();
    w.rec.MsgQueue = &q;
    // None of these is fetched, so freeing them is left entirely to DestroyMsgQueue.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(SendNotifyMessage(w.hwnd(), MSG_USER, 0, 0), 0);
    DestroyMsgQueue(&q);

    // The same record is set up again after being destroyed, this time with an explicit small
    // length.
    ASSERT_EQ(InitMsgQueue(&q, 4), 1);
    w.rec.MsgQueue = &q;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(PostMessage(w.hwnd(), MSG_USER, 0, 0), 0);
    EXPECT_EQ(PostMessage(w.hwnd(), MSG_USER, 0, 0), -2);
    DestroyMsgQueue(&q);
    UnregisterWindowHandle(w.hwnd());
}

TEST_F(MessageQueueTest, ThreadRecordsAreFoundByThreadAndRemoved) {
    // A thread has no record until it asks for one, so the test must start before any window or
    // queue is created.
    EXPECT_EQ(GetThreadInfo(pthread_self()), nullptr);
    ThreadInfo* info = NewThreadInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(GetThreadInfo(pthread_self()), info);
    // The queue is made together with the thread record, so a caller can use it at once.
    ASSERT_NE(info->queue, nullptr);
    EXPECT_EQ(info->queue->ringLength, 64);
    FreeThreadInfo(info);
    EXPECT_EQ(GetThreadInfo(pthread_self()), nullptr);
    EXPECT_EQ(g_threadTable->entryCount, 0u);

    TerminateThreadTable();  // no table: no record
    EXPECT_EQ(NewThreadInfo(), nullptr);
    // The table is put back so that code running after this test finds one again.
    ASSERT_TRUE(InitThreadTable());
}

TEST(HashTable, InsertReplaceLookupRemove) {
    for (bool ownBuckets : {false, true}) {
        // The array is left uninitialised on purpose of the check: HashTableCreate has to empty
        // the buckets it is given. With a null array and a count of 0 the table brings its own 32.
        HashNode* buckets[4];
        HashTable* t = HashTableCreate(ownBuckets ? nullptr : buckets, ownBuckets ? 0 : 4, TRUE,
                                       nullptr, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->bucketCount, ownBuckets ? 32u : 4u);
        int values[10];
        // Keys 1, 5 and 9 share a bucket of four.
        for (uintptr_t key : {1u, 5u, 9u, 2u}) ASSERT_EQ(HashTableInsert(t, key, &values[key]), 0);
        EXPECT_EQ(t->entryCount, 4u);
        // Inserting an existing key replaces its value in place, so the count stays at 4.
        ASSERT_EQ(HashTableInsert(t, 5, &values[0]), 0);
        EXPECT_EQ(t->entryCount, 4u);
        EXPECT_EQ(HashTableLookup(t, 5), &values[0]);
        EXPECT_EQ(HashTableLookup(t, 9), &values[9]);
        // 13 also falls into the bucket of 1, 5 and 9 when there are four, so the lookup must
        // compare keys and not just find the bucket occupied.
        EXPECT_EQ(HashTableLookup(t, 13), nullptr);
        EXPECT_EQ(HashTableRemove(t, 5), 1);
        EXPECT_EQ(HashTableRemove(t, 5), 0);
        // Removing 5 must leave the rest of its chain linked, so the keys 1 and 9 are looked up
        // again.
        EXPECT_EQ(HashTableLookup(t, 1), &values[1]);
        EXPECT_EQ(HashTableLookup(t, 9), &values[9]);
        EXPECT_EQ(t->entryCount, 3u);
        HashTableDestroy(t);  // frees the remaining nodes (ASan checks)
    }
}

}  // namespace
