// Fields under threads: the desktop erases a screen's fields on its own
// thread as it repaints the screen, while the screen's thread (the test's)
// is held busy.
#include <functional>
#include <thread>

#include "sledit_fixture.h"

namespace {

// What the test thread's screen has queued, dispatched (the desktop's own
// messages are its thread's).
void Drain(HWND screen) {
    Message msg;
    while (PeekMessage(&msg, screen, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

}  // namespace

// The desktop erases the fields of a screen it repaints (a screen shown
// again, uncovered) on its own thread, in one walk over the screen's
// controls. Had it waited there for the field's thread (asking the field
// whether it is being edited), it would have served what that thread sent
// it meanwhile, the field's removal among it, and gone on erasing the freed
// field. The test thread, the field's, is held busy: the repaint must end
// without it.
TEST_F(SleditTest, TheDesktopErasesAFocusedFieldWithoutWaitingForItsThread) {
    ASSERT_EQ(StartDesktopThread(), 1);
    // The desktop runs on the test thread again for the fixture's clean-up.
    struct Stop {
        std::function<void()> run;
        ~Stop() { run(); }
    } stop{[this] {
        StopDesktopThread();
        TakeDesktopBack();
    }};
    HWND screen = Main({300, 300, 700, 500}, 0);
    ASSERT_NE(screen, HWND_INVALID);
    HWND e = Edit("12", 0, {10, 10, 210, 36}, screen);
    SetFocusChild(e);
    Drain(screen);
    MessageQueue* own = GetWindowMsgQueue(screen);
    ASSERT_NE(own, nullptr);
    bool asked = false, painted = false;
    auto look = [&] {
        pthread_mutex_lock(&own->mutex);
        asked = own->syncHead != nullptr;
        painted = (own->state & QS_PAINT) != 0;
        pthread_mutex_unlock(&own->mutex);
    };
    look();
    ASSERT_FALSE(asked || painted);
    // Shown by the desktop, which repaints it: the screen's paint is posted
    // at the end of the repaint.
    ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_DT_SHOWWINDOW, reinterpret_cast<WPARAM>(screen), 0), 0);
    for (look(); !asked && !painted; look()) std::this_thread::yield();
    EXPECT_FALSE(asked) << "the desktop's erase waited for the field's thread";
    EXPECT_TRUE(painted);
    Drain(screen);  // answers the desktop if it asked
    DestroyWindow(e);
    ForceDestroy(screen);
}
