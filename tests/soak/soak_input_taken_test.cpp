// The soak driver's look at whether its input has all been taken
// (SoakInputTaken, soak_wait.cpp), against the program itself: the desktop
// thread is held in the routing of a key, as a loaded machine holds it, while
// the input after it leaves the host window's queues.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "graphics/host_window.h"
#include "program_run.h"
#include "soak.h"
#include "window.h"

namespace {

constexpr int kMarkerCode = 86;  // kInputMarkerKey as the desktop routes it

// The desktop thread held in the routing of the first key pressed while
// armed, until released; that key, down and up, goes no further.
struct DesktopHold {
    std::mutex lock;
    std::condition_variable changed;
    bool armed = false;
    bool holding = false;
    bool released = false;
    int key = -1;
    MSGHOOK next = nullptr;
};
DesktopHold g_desktopHold;

int HoldingKeyHook(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
    DesktopHold& h = g_desktopHold;
    const int code = static_cast<int>(wParam);
    std::unique_lock hold(h.lock);
    if (message == MSG_KEYDOWN && h.armed && code != kMarkerCode) {
        h.armed = false;
        h.key = code;
        h.holding = true;
        h.changed.notify_all();
        h.changed.wait(hold, [&] { return h.released; });
        h.holding = false;
        return 1;
    }
    if (code == h.key) return 1;
    const MSGHOOK next = h.next;
    hold.unlock();
    return next ? next(hookWindow, target, message, wParam, lParam) : 0;
}

// Arms the hold for the next key; lets the desktop go on and takes the hook
// back when the test ends, however it ends (a held desktop would keep the
// program from closing).
class DesktopHoldScope {
public:
    DesktopHoldScope() {
        const MSGHOOK next = RegisterKeyMsgHook(__gui_hwnd_desktop, HoldingKeyHook);
        std::lock_guard hold(g_desktopHold.lock);
        g_desktopHold.next = next;
        g_desktopHold.armed = true;
    }
    ~DesktopHoldScope() {
        Release();
        RegisterKeyMsgHook(__gui_hwnd_desktop, g_desktopHold.next);
    }
    DesktopHoldScope(const DesktopHoldScope&) = delete;
    DesktopHoldScope& operator=(const DesktopHoldScope&) = delete;

    bool Holding() {
        std::unique_lock hold(g_desktopHold.lock);
        return g_desktopHold.changed.wait_for(hold, kProgramWait, [] { return g_desktopHold.holding; });
    }
    void Release() {
        {
            std::lock_guard hold(g_desktopHold.lock);
            g_desktopHold.armed = false;
            g_desktopHold.released = true;
        }
        g_desktopHold.changed.notify_all();
    }
};

bool HostQueuesEmpty() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0 && HostOlderQueuedInput() == 0;
}

// A key routed late by a busy desktop, and the marker pushed after it gone
// from the host window's queues (in the desktop's queue, or on the event
// thread's way there): none of it has been taken, though no queue the
// driver looks at holds it and the desktop neither holds an input for its
// turn nor is owed one. Once the desktop goes on, all of it is.
TEST(SoakInputTaken, NotWhileTheDesktopHasYetToRouteIt) {
    ProgramSession program;
    program.Start();
    ASSERT_TRUE(LeaveStartScreens(ProgramLiveViewUp, std::chrono::seconds(60))) << "the live view did not come up";
    ASSERT_TRUE(SettleProgramInput());
    DesktopHoldScope desktopHeld;
    PushHostKey(SDL_SCANCODE_F6);
    ASSERT_TRUE(desktopHeld.Holding()) << "the key never reached the desktop's routing";
    const int marker = PushInputMarker();
    ASSERT_TRUE(WaitFor(HostQueuesEmpty)) << "the host window's queues kept the marker";
    EXPECT_FALSE(SoakInputTaken(marker)) << "taken while the desktop had yet to route it";
    desktopHeld.Release();
    EXPECT_TRUE(WaitFor([marker] { return SoakInputTaken(marker); })) << "never taken after the desktop went on";
}

}  // namespace
