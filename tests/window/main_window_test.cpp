// Main windows: the order of creation messages, refusals that leave nothing
// behind, rectangle adjustment, hosting, destruction of hosts with their
// hosted windows and dialogs, clean-up and the thread helpers.
#include <pthread.h>

#include <string>
#include <vector>

#include "capture.h"
#include "wm_fixture.h"

namespace {

using MainWindows = WMTest;

// Flattens g_wmSeen to (window, message) pairs, so that a single comparison checks the order
// across several windows, the desktop included. Message parameters are left out; a test that needs
// them reads g_wmSeen itself.
std::vector<std::pair<HWND, int>> Log() {
    std::vector<std::pair<HWND, int>> out;
    for (const WmSeen& s : g_wmSeen) out.emplace_back(s.hwnd, s.message);
    return out;
}

}  // namespace

TEST_F(MainWindows, CreationSendsItsMessagesInOrder) {
    MainWindowCreateInfo info{};
    info.Caption = "";
    info.WinProc = TestWindowProc;
    // All four edges are odd so that the rounding shows: 11, 21, 201 and 151 become 10, 20, 200
    // and 150. Each edge moves down by one, so the size stays 190 by 130.
    info.Left = 11;
    info.Top = 21;
    info.Right = 201;
    info.Bottom = 151;
    HWND w = CreateMainWindow(&info);
    ASSERT_NE(w, HWND_INVALID);
    created_.push_back(w);
    HWND desk = __gui_hwnd_desktop;
    // The whole log is compared, so an extra message fails too. The desktop adds the window before
    // MSG_CREATE is sent, which is why a refusal of MSG_CREATE has to be undone at the desktop and
    // a refusal of MSG_NCCREATE does not.
    EXPECT_EQ(Log(), (std::vector<std::pair<HWND, int>>{{w, MSG_NCCREATE},
                                                        {w, MSG_SIZECHANGING},
                                                        {w, MSG_SIZECHANGED},
                                                        {desk, MSG_DT_ADDMAINWINDOW},
                                                        {w, MSG_CREATE}}));
    EXPECT_EQ(w->Rect, (Rect{10, 20, 200, 150})) << "coordinates are made even";
    // The rounded coordinates are also written back into the caller's structure.
    EXPECT_EQ(info.Left, 10);
    EXPECT_EQ(info.Bottom, 150);
    // The clip pointer leads to the window's own record, not to a copy.
    EXPECT_EQ(w->GlobalClip, &MainWindowOf(w)->ClipInfo);
    EXPECT_EQ(MainWindowOf(w)->MenuSlot, -1);
    EXPECT_EQ(w->VScroll.status, SBS_DISABLED | SBS_HIDDEN);
    EXPECT_STREQ(w->Caption, "");
    EXPECT_TRUE(pthread_equal(MainWindowOf(w)->OwnerThread, pthread_self()));
}

TEST_F(MainWindows, ScrollBarsStartByStyle) {
    HWND w = Create({0, 0, 100, 100}, STYLE_VSCROLL);
    EXPECT_EQ(w->VScroll.maxPos, 100);
    EXPECT_EQ(w->VScroll.barLen, 10);
    EXPECT_EQ(w->VScroll.status, 0);
    // Only the vertical style was asked for, so the horizontal bar keeps the state that a window
    // without either style starts with.
    EXPECT_EQ(w->HScroll.status, SBS_DISABLED | SBS_HIDDEN);
}

// A private client DC is made last and deleted with the window (the leak
// check sees a DC left behind).
TEST_F(MainWindows, PrivateDCsComeAndGoWithTheWindow) {
    HWND w = Create({100, 100, 200, 200}, STYLE_VISIBLE, EXSTYLE_PRIVATEDC);
    ASSERT_NE(w->PrivCDC, nullptr);
    EXPECT_EQ(GetPrivateClientDC(w), w->PrivCDC);
    // Client pixel (1, 1) of a window placed at (100, 100) must show up at screen pixel (101,
    // 101), which proves that the DC draws with the window's offset.
    SetPixel(w->PrivCDC, 1, 1, 0x00FF00);
    EXPECT_EQ(ScreenPixel(101, 101), 0x00FF00u);
    Destroy(w);
}

// A refusal at either step returns HWND_INVALID and frees everything (the
// sanitizer sees any leak): the thread record made for it too.
TEST_F(MainWindows, RefusedCreationFreesEverything) {
    const struct {
        DWORD_PTR flags;
        std::vector<int> desktopSaw;
    } cases[] = {
        {WM_REFUSE_NCCREATE, {}},
        {WM_REFUSE_CREATE, {MSG_DT_ADDMAINWINDOW, MSG_DT_REMOVEMAINWINDOW, MSG_DT_REFRESHALL}},
    };
    for (const auto& c : cases) {
        // The log is cleared in each round, or the second case would also count the desktop
        // messages of the first.
        g_wmSeen.clear();
        EXPECT_EQ(Create({0, 0, 100, 100}, STYLE_VISIBLE, 0, nullptr, c.flags), HWND_INVALID);
        EXPECT_EQ(SeenBy(__gui_hwnd_desktop), c.desktopSaw);
        EXPECT_EQ(GetThreadInfo(pthread_self()), nullptr) << "the thread record went too";
        EXPECT_EQ(g_vgaZOrder.count, 0);
        // The window was to be visible, so a pointer left here would lead to a freed record.
        EXPECT_EQ(g_vgaTopMenuWindow, nullptr);
    }
    EXPECT_EQ(CreateMainWindow(nullptr), HWND_INVALID);
}

TEST_F(MainWindows, FullScreenWindowsCoverTheScreenAndStay) {
    HWND w = Create({12, 8, 500, 300}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    // Only right and bottom are replaced, by the screen's size: 500 and 300 become 1024 and 768.
    EXPECT_EQ(w->Rect, (Rect{12, 8, 1024, 768})) << "left and top are kept";
    g_wmSeen.clear();
    EXPECT_FALSE(DestroyMainWindow(w));
    EXPECT_TRUE(g_wmSeen.empty()) << "nothing is sent";
    EXPECT_TRUE(IsMainWindow(w));
}

// The program's stop ends its full-screen window with a call of its own,
// which ends no other window.
TEST_F(MainWindows, AFullScreenWindowEndsThroughItsOwnCallOnly) {
    HWND plain = Create({0, 0, 100, 100});
    for (HWND h : {plain, HWND_INVALID, __gui_hwnd_desktop}) EXPECT_FALSE(DestroyFullScreenWindow(h));
    EXPECT_TRUE(IsMainWindow(plain));
    // The plain window has to go first. If it stayed, the next hostless window would be hosted by
    // it and would not be the one that takes the thread's record along.
    Destroy(plain);
    // The thread's first window, as the live view is.
    HWND full = Create({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    g_wmSeen.clear();
    ASSERT_TRUE(DestroyFullScreenWindow(full));
    ASSERT_FALSE(g_wmSeen.empty());
    // Only the first entry is fixed; what follows MSG_DESTROY is left open. The int{} gives the
    // pair the same type as the entries of the log.
    EXPECT_EQ(Log().front(), std::make_pair(full, int{MSG_DESTROY}));
    // Ending a window takes two steps: destruction leaves its record in the destroyed state, and
    // MainWindowThreadCleanup then frees it, after which the handle is unknown.
    EXPECT_EQ(GetWindowHandleState(full), WINDOW_HANDLE_DESTROYED);
    EXPECT_EQ(g_vgaZOrder.count + g_cvbsZOrder.count, 0);
    // The capture starts before the clean-up so that a "not destroyed yet" warning would be
    // caught.
    OutputCapture capture;
    MainWindowThreadCleanup(full);
    EXPECT_EQ(capture.Err(), "");
    EXPECT_EQ(GetWindowHandleState(full), WINDOW_HANDLE_UNKNOWN) << "freed";
    EXPECT_EQ(GetThreadInfo(pthread_self()), nullptr) << "with the thread's record";
    // The handle is freed, so it must not stay in the fixture's list of created windows.
    created_.erase(std::find(created_.begin(), created_.end(), full));
}

TEST_F(MainWindows, HostlessWindowsOfOneThreadShareItsRecord) {
    HWND first = Create({0, 0, 100, 100});
    HWND second = Create({0, 0, 100, 100});
    HWND hosted = Create({0, 0, 50, 50}, STYLE_VISIBLE, 0, second);
    ThreadInfo* info = GetThreadInfo(pthread_self());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->firstMainWin, first);
    EXPECT_EQ(MainWindowOf(first)->Hosting, nullptr);
    EXPECT_EQ(MainWindowOf(first)->ThreadRec, info);
    // The second window named no host, yet it is hosted by the thread's first window; only that
    // first one has a null Hosting.
    EXPECT_EQ(MainWindowOf(second)->Hosting, first);
    EXPECT_EQ(MainWindowOf(hosted)->Hosting, second);
    // A hosted window takes no queue of its own but uses the one in the thread's record.
    EXPECT_EQ(MainWindowOf(hosted)->MsgQueue, info->queue);
    EXPECT_EQ(GetFirstHosted(first), second);
}

// Destroying a host destroys its hosted main windows and ends its hosted
// dialogs with code 2; the dialog's record waits for its loop's clean-up.
TEST_F(MainWindows, DestroyingAHostEndsItsHostedWindows) {
    HWND host = Create({0, 0, 400, 400});
    // Starts at a value other than 2, so that the code written by the host's destruction can be
    // told apart.
    int dialogResult = -1;
    HWND dialog = Create({10, 10, 100, 100}, STYLE_VISIBLE, 0, host, WM_IS_DIALOG);
    // The dialog's end code is delivered through this address, so the variable has to outlive the
    // dialog.
    SetWindowAdditionalData2(dialog, reinterpret_cast<DWORD_PTR>(&dialogResult));
    HWND plain = Create({20, 20, 120, 120}, STYLE_VISIBLE, 0, host);
    // Hosted by the plain window and not by the host itself, so the destruction has to work down
    // through more than one level.
    HWND grandchild = Create({30, 30, 60, 60}, STYLE_VISIBLE, 0, plain);

    ASSERT_TRUE(DestroyMainWindow(host));
    EXPECT_EQ(dialogResult, 2);
    EXPECT_EQ(GetWindowHandleState(dialog), WINDOW_HANDLE_DESTROYED);
    EXPECT_EQ(GetWindowHandleState(plain), WINDOW_HANDLE_UNKNOWN) << "destroyed and freed";
    EXPECT_EQ(GetWindowHandleState(grandchild), WINDOW_HANDLE_UNKNOWN);
    // The host's own record also remains: DestroyMainWindow does not free the window it was called
    // for, only the plain windows hosted below it.
    EXPECT_EQ(GetWindowHandleState(host), WINDOW_HANDLE_DESTROYED);
    EXPECT_EQ(g_vgaZOrder.count, 0);
    EXPECT_EQ(Active(), nullptr);
    // Only the two freed windows leave the list; the host and the dialog still have records.
    for (HWND w : {plain, grandchild}) created_.erase(std::find(created_.begin(), created_.end(), w));
}

TEST_F(MainWindows, RefusedDestructionChangesNothing) {
    HWND w = Create({0, 0, 100, 100}, STYLE_VISIBLE, 0, nullptr, WM_REFUSE_DESTROY);
    EXPECT_FALSE(DestroyMainWindow(w));
    EXPECT_TRUE(IsMainWindow(w));
    // The refusing window also keeps its place in the Z order.
    EXPECT_EQ(g_vgaZOrder.count, 1);
    EXPECT_FALSE(DestroyMainWindow(HWND_INVALID));
    EXPECT_FALSE(DestroyMainWindow(__gui_hwnd_desktop));
}

TEST_F(MainWindows, CleanupOfALiveWindowOnlyWarns) {
    HWND w = Create({0, 0, 100, 100});
    // The cast gives all three list elements the same type, which the braced list needs.
    for (HWND h : {w, HWND_INVALID, static_cast<HWND>(nullptr)}) {
        // A new capture in each round keeps the warnings apart, so each comparison sees exactly
        // one line.
        OutputCapture capture;
        MainWindowThreadCleanup(h);
        char line[160];
        // The expected line is built with the same %p conversion, because the text for a pointer,
        // null included, depends on the C library.
        std::snprintf(line, sizeof line,
                      "SvtGUI Warning: Unexpected calling of (MainWindowThreadCleanup); "
                      "Window (%p) not destroyed yet!\n",
                      static_cast<void*>(h));
        EXPECT_EQ(capture.Err(), line);
    }
    EXPECT_TRUE(IsMainWindow(w));
    EXPECT_STREQ(w->Caption, "test");
}

TEST_F(MainWindows, UpdateWindowPaintsTheInvalidRegionAtOnce) {
    HWND w = Create({100, 100, 300, 200});
    // Handles what creation left pending and then empties the invalid region, so that everything
    // seen below comes from UpdateWindow.
    Pump();
    EmptyClipRgn(&w->InvRgn.rgn);
    g_wmSeen.clear();
    UpdateWindow(w, FALSE);
    EXPECT_EQ(SeenBy(w), (std::vector<int>{MSG_NCPAINT, MSG_PAINT}));
    // MSG_PAINT carries the address of the window's own invalid region, not of a copy.
    EXPECT_EQ(g_wmSeen.back().lParam, reinterpret_cast<LPARAM>(&w->InvRgn.rgn));
    // The region is in client coordinates: 300 - 100 = 200 wide and 200 - 100 = 100 high.
    EXPECT_EQ(InvalidOf(w), (std::vector<Rect>{{0, 0, 200, 100}}));

    g_wmSeen.clear();
    // With TRUE the size message comes first and the background is erased between the frame and
    // the client painting.
    UpdateWindow(w, TRUE);
    EXPECT_EQ(SeenBy(w), (std::vector<int>{MSG_SIZECHANGED, MSG_NCPAINT, MSG_ERASEBKGND, MSG_PAINT}));
    g_wmSeen.clear();
    UpdateWindow(__gui_hwnd_desktop, TRUE);
    UpdateWindow(HWND_INVALID, TRUE);
    EXPECT_TRUE(g_wmSeen.empty());
}

// Threads for main windows are joinable: WaitMainWindowClose joins them.
TEST_F(MainWindows, ThreadsForMainWindowsCanBeJoined) {
    pthread_t thread;
    // Static, because a lambda without captures can still reach it and its address stays valid
    // after the thread has ended.
    static int ran = 0;
    ASSERT_EQ(CreateThreadForMainWindow(&thread, nullptr,
                                        [](void*) -> void* {
                                            ran = 1;
                                            return &ran;
                                        },
                                        nullptr),
              0);
    void* result = nullptr;
    EXPECT_EQ(pthread_join(thread, &result), 0);
    // The thread's return value comes through unchanged.
    EXPECT_EQ(result, &ran);
    EXPECT_EQ(WaitMainWindowClose(HWND_INVALID, nullptr), -1);
    EXPECT_EQ(WaitMainWindowClose(__gui_hwnd_desktop, nullptr), -1);
}
