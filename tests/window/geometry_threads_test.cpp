// The stored auto-repeat message under threads: one thread stores and clears
// it the way a held scroll-bar button and the soft keyboard do, another reads
// it the way the idle handling and the event thread do. Every read must see
// the four fields of one store.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "window.h"

namespace {

TEST(AutoRepeatThreads, ReadsNeverMixTwoStores) {
    MainWindowRecord first{}, second{};
    for (MainWindowRecord* r : {&first, &second}) {
        r->DataType = WINDOW_DATA_LIVE;
        r->WinType = WINDOW_TYPE_MAIN;
        r->MainWin = r;
        ASSERT_NE(RegisterWindowHandle(r), 0u);
    }
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            SetAutoRepeatMessage(&first, MSG_USER + 1, 11, 111);
            SetAutoRepeatMessage(&second, MSG_USER + 2, 22, 222);
            if (i % 7 == 0) SetAutoRepeatMessage(nullptr, 0, 0, 0);
        }
        done = true;
    });
    int mixed = 0, seen = 0;
    while (!done) {
        AutoRepeatMessage m;
        if (!GetAutoRepeatMessage(&m)) continue;
        ++seen;
        const bool isFirst = m.hwnd == &first && m.message == MSG_USER + 1 && m.wParam == 11 && m.lParam == 111;
        const bool isSecond = m.hwnd == &second && m.message == MSG_USER + 2 && m.wParam == 22 && m.lParam == 222;
        if (!isFirst && !isSecond) ++mixed;
    }
    writer.join();
    EXPECT_EQ(mixed, 0) << "of " << seen;
    SetAutoRepeatMessage(nullptr, 0, 0, 0);
    UnregisterWindowHandle(&first);
    UnregisterWindowHandle(&second);
}

}  // namespace
