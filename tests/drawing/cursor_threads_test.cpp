// The mouse cursor under threads: an event thread moves the cursor from a fake
// input engine while a second thread keeps filling the area it moves over and
// a third reads pixels there. Under ThreadSanitizer this checks the lock
// order of the cursor and the drawing bracket; on any run, a pixel read
// under the cursor must be the picture beneath it, and once the cursor is
// hidden no trace of it may be left.
#include "dc_fixture.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<int> g_mouseX{0}, g_mouseY{0};

void Position(int* x, int* y) {
    *x = g_mouseX.load(std::memory_order_relaxed);
    *y = g_mouseY.load(std::memory_order_relaxed);
}
int Buttons() { return 0; }

InputEngine MakeEngine() {
    InputEngine engine{};
    engine.name = "threads";
    engine.mousePosition = Position;
    engine.mouseButtons = Buttons;
    return engine;
}

InputEngine g_engine = MakeEngine();

class CursorThreads : public DCTest {
protected:
    void SetUp() override {
        DCTest::SetUp();
        g_inputEngine = &g_engine;
        ASSERT_TRUE(InitCursor());
    }
    void TearDown() override {
        SetCursorEx(nullptr, TRUE);
        TerminateCursor();
        g_inputEngine = nullptr;
        DCTest::TearDown();
    }
};

TEST_F(CursorThreads, MovingDrawingAndReadingLeaveNoTraceOfTheCursor) {
    constexpr Pixel kFill = 0x00123456;
    FillScreen(kFill);
    SetCursorIdxEx(0, TRUE);
    std::atomic<bool> done{false};
    std::atomic<int> wrongReads{0};

    std::thread events([&] {
        for (int i = 0; i < 3000; ++i) {
            g_mouseX.store(20 + (i * 7) % 200, std::memory_order_relaxed);
            g_mouseY.store(20 + (i * 3) % 150, std::memory_order_relaxed);
            int x, y, buttons;
            UpdateMouseCursor(&x, &y, &buttons);
        }
        done.store(true);
    });
    std::thread drawer([&] {
        SetDCAttr(HDC_SCREEN, DC_ATTR_BRUSH_COLOR, kFill);
        for (int i = 0; !done.load(); ++i) FillBox(HDC_SCREEN, (i * 13) % 200, (i * 5) % 150, 40, 40);
    });
    std::thread reader([&] {
        for (int i = 0; !done.load(); ++i)
            if (GetPixel(HDC_SCREEN, 20 + (i * 11) % 230, 20 + (i * 17) % 180) != kFill)
                wrongReads.fetch_add(1, std::memory_order_relaxed);
    });
    events.join();
    drawer.join();
    reader.join();

    EXPECT_EQ(wrongReads.load(), 0) << "a read under the cursor gave the cursor";
    ShowCursor(FALSE);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x) ASSERT_EQ(ScreenPixel(x, y), kFill) << x << "," << y;
    EXPECT_TRUE(NoDrawingLockHeld());
}

}  // namespace
