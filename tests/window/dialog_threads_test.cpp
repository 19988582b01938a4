// Controls and dialogs with the desktop on its own thread, as the window
// system runs them: class lookups, linking, showing and enabling are served
// there while the test thread runs the modal loop, and a key arrives from a
// third thread.
#include <atomic>
#include <thread>

#include "control_fixture.h"

namespace {

std::atomic<HWND> g_openDialog{nullptr};

LRESULT SignallingDialogProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITDIALOG) g_openDialog = hwnd;
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

class DialogThreads : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_openDialog = nullptr;
        ASSERT_EQ(StartDesktopThread(), 1);
    }

    void TearDown() override {
        StopDesktopThread();
        TakeDesktopBack();
        ControlTest::TearDown();
    }
};

TEST_F(DialogThreads, AModalDialogEndsOnAKeyFromAnotherThread) {
    HWND host = Main({0, 0, 600, 500});
    ControlTemplate controls[] = {
        {"testctl", STYLE_VISIBLE | STYLE_TABSTOP, 10, 10, 100, 20, 1, "one", 0, 0},
        {"testctl", STYLE_VISIBLE | STYLE_TABSTOP, 10, 40, 100, 20, IDCANCEL, "cancel", DLGC_PUSHBUTTON, 0},
    };
    DialogTemplate t{};
    t.style = STYLE_VISIBLE;
    t.x = 100;
    t.y = 100;
    t.w = 300;
    t.h = 200;
    t.caption = "threads";
    t.controlCount = 2;
    t.controls = controls;

    std::thread keys([] {
        while (!g_openDialog) std::this_thread::yield();
        PostMessage(g_openDialog, MSG_KEYDOWN, KEY_ESC, 0);
    });
    EXPECT_EQ(DialogBoxIndirectParam(&t, host, SignallingDialogProc, 0), IDCANCEL);
    keys.join();
    EXPECT_FALSE(host->Style & STYLE_DISABLED);
    EXPECT_EQ(FindControlClass("testctl")->useCount, 0) << "the controls went with the dialog";
}

TEST_F(DialogThreads, ClassesAreRegisteredThroughTheDesktopThread) {
    EXPECT_EQ(InitExtendedControls(), 1);
    HWND main = Main({0, 0, 300, 300});
    HWND c = CreateWindowEx("ListView", "", STYLE_VISIBLE, 0, 1, 0, 0, 50, 50, main, 0);
    EXPECT_NE(c, HWND_INVALID);
    EXPECT_FALSE(UnregisterWindowClass("listview")) << "in use";
    EXPECT_TRUE(DestroyWindow(c));
    TerminateExtendedControls();
    EXPECT_EQ(CreateWindowEx("ListView", "", STYLE_VISIBLE, 0, 1, 0, 0, 50, 50, main, 0), HWND_INVALID);
}

}  // namespace
