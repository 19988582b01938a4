// The host platform layer: named events, key words, and the window under
// SDL's offscreen driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "graphics/host_window.h"
#include "wait_until.h"

namespace {

TEST(HostEvents, AutoResetAndWaitOnEither) {
    HostEvent* mouse = HostCreateEvent("MOUSE");
    HostEvent* key = HostCreateEvent("kbd");
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(HostWaitEither(mouse, key, 0), -1);  // created unsignalled

    HostSignalEvent(key);
    EXPECT_EQ(HostWaitEither(mouse, key, 0), 1);
    EXPECT_EQ(HostWaitEither(mouse, key, 0), -1);  // the wait reset it

    HostSignalEvent(mouse);
    HostSignalEvent(key);
    EXPECT_EQ(HostWaitEither(mouse, key, 0), 0);  // the first wins
    EXPECT_EQ(HostWaitEither(mouse, key, 0), 1);

    HostSignalEvent(nullptr);
    EXPECT_EQ(HostWaitEither(nullptr, nullptr, -1), -1);

    // A second create of the same name opens the same event.
    HostEvent* again = HostCreateEvent("MOUSE");
    EXPECT_EQ(again, mouse);
    HostCloseEvent(again);
    HostSignalEvent(mouse);
    EXPECT_EQ(HostWaitEither(mouse, nullptr, 0), 0);
    HostCloseEvent(mouse);
    HostCloseEvent(key);
}

TEST(HostEvents, WaitWakesOnASignalFromAnotherThread) {
    HostEvent* a = HostCreateEvent("a");
    HostEvent* b = HostCreateEvent("b");
    std::thread signaller([b] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        HostSignalEvent(b);
    });
    EXPECT_EQ(HostWaitEither(a, b, -1), 1);
    signaller.join();
    HostCloseEvent(a);
    HostCloseEvent(b);
}

// The last close wakes a waiter with -1, even one waiting without a time
// limit; the closed record stays valid (a late signal does nothing) and the
// name opens it again.
TEST(HostEvents, ClosingWakesTheWaitersAndTheRecordStays) {
    HostEvent* a = HostCreateEvent("closing-a");
    HostEvent* b = HostCreateEvent("closing-b");
    std::thread waiter([a, b] { EXPECT_EQ(HostWaitEither(a, b, -1), -1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    HostCloseEvent(a);
    waiter.join();
    HostSignalEvent(a);  // a pointer loaded before the close
    EXPECT_EQ(HostWaitEither(a, nullptr, 0), -1);
    HostEvent* again = HostCreateEvent("closing-a");
    EXPECT_EQ(again, a);
    HostSignalEvent(again);
    EXPECT_EQ(HostWaitEither(again, b, 0), 0);
    HostCloseEvent(again);
    HostCloseEvent(b);
}

TEST(HostKeys, ScanWords) {
    struct Case {
        SDL_Scancode key;
        bool released, repeat;
        uint32_t high;
    } cases[] = {
        {SDL_SCANCODE_A, false, false, 0x001E},
        {SDL_SCANCODE_A, false, true, 0x401E},
        {SDL_SCANCODE_A, true, false, 0xC01E},
        {SDL_SCANCODE_ESCAPE, false, false, 0x0001},
        {SDL_SCANCODE_RETURN, false, false, 0x001C},
        {SDL_SCANCODE_KP_ENTER, false, false, 0x011C},
        {SDL_SCANCODE_UP, false, false, 0x0148},
        {SDL_SCANCODE_KP_8, false, false, 0x0048},
        {SDL_SCANCODE_RCTRL, false, false, 0x011D},
        {SDL_SCANCODE_F12, false, false, 0x0058},
        {SDL_SCANCODE_UNKNOWN, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostScanWordHigh(c.key, c.released, c.repeat), c.high) << SDL_GetScancodeName(c.key);
    EXPECT_EQ(HostScanWordHigh(-1, false, false), 0);
    EXPECT_EQ(HostScanWordHigh(SDL_NUM_SCANCODES, false, false), 0);
}

TEST(HostInputQueues, KeepTheNewestInOrder) {
    ClearHostInputQueues();
    HostKeyRecord record{};
    HostMouseInput mouse{};
    bool more = true;
    EXPECT_FALSE(TakeHostKeyRecord(&record, &more));
    EXPECT_FALSE(TakeHostMouseInput(&mouse, &more));
    EXPECT_EQ(HostOlderQueuedInput(), 0);
    // 70 records: the oldest 6 make room for the newest.
    for (int i = 1; i <= 70; ++i) SetHostKeyRecord(0, static_cast<uint16_t>(i), 0, 1, 0);
    for (int i = 7; i <= 70; ++i) {
        ASSERT_TRUE(TakeHostKeyRecord(&record, &more));
        EXPECT_EQ(record.scan >> 16, static_cast<uint32_t>(i));
        EXPECT_EQ(more, i < 70);
    }
    EXPECT_EQ(GetHostKeyRecord().scan >> 16, 70u) << "the last record stays readable";
    SetHostMouseButtons(HOST_BUTTON_LEFT);
    SetHostMouseButtons(0);
    EXPECT_EQ(g_hostMouseButtons.load(), 0);
    ASSERT_TRUE(TakeHostMouseInput(&mouse, &more));
    EXPECT_FALSE(mouse.moved);
    EXPECT_EQ(mouse.record.state, HOST_BUTTON_LEFT);
    EXPECT_TRUE(more);
    SetHostKeyRecord(0, 1, 0, 1, 0);
    ClearHostInputQueues();
    EXPECT_FALSE(TakeHostMouseInput(&mouse, &more));
    EXPECT_FALSE(TakeHostKeyRecord(&record, &more));

    // Across the two queues the oldest input is known: a key, a press and a
    // key are taken key, press, key.
    SetHostKeyRecord(0, 0x1E, 0, 1, 0);
    SetHostMouseButtons(HOST_BUTTON_LEFT);
    SetHostKeyRecord(0, 0x30, 0, 1, 0);
    EXPECT_EQ(HostOlderQueuedInput(), HOST_INPUT_KEY);
    ASSERT_TRUE(TakeHostKeyRecord(&record, &more));
    EXPECT_EQ(HostOlderQueuedInput(), HOST_INPUT_BUTTON);
    ASSERT_TRUE(TakeHostMouseInput(&mouse, &more));
    EXPECT_EQ(HostOlderQueuedInput(), HOST_INPUT_KEY);
    ASSERT_TRUE(TakeHostKeyRecord(&record, &more));
    EXPECT_EQ(HostOlderQueuedInput(), 0);
}

// The window tests share one host window under the offscreen driver.
class HostWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        g_hostCloseHook = [] { s_closes.fetch_add(1); };
        ASSERT_EQ(HostWindowStart("SvtGUI", 1024, 768), 0);
    }
    static void TearDownTestSuite() {
        HostWindowStop();
        HostFreeFrameBuffer();
    }
    void SetUp() override {
        mouse_ = HostCreateEvent("MOUSE");
        key_ = HostCreateEvent("kbd");
        g_hostMouseEvent.store(mouse_);
        g_hostKeyEvent.store(key_);
    }
    void TearDown() override {
        g_hostMouseEvent.store(nullptr);
        g_hostKeyEvent.store(nullptr);
        HostCloseEvent(mouse_);
        HostCloseEvent(key_);
    }
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    HostEvent* mouse_ = nullptr;
    HostEvent* key_ = nullptr;
    static std::atomic<int> s_closes;
};
std::atomic<int> HostWindow::s_closes{0};

TEST_F(HostWindow, FrameBufferReachesTheWindow) {
    HostFrameFormat format{32, 0xFF0000, 0x00FF00, 0x0000FF};
    int pitch = 0;
    uint8_t* pixels = HostSetFrameBuffer(1024, 768, format, &pitch);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pitch, 4096);
    for (int y = 0; y < 768; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * pitch);
        for (int x = 0; x < 1024; ++x) row[x] = (x * 7 + y * 13) & 0xFFFFFF;
    }
    // One rectangle partly off the screen: it is clipped, not dropped.
    const int rects[2][4] = {{0, 0, 1024, 700}, {-50, 650, 2000, 500}};
    HostUpdateRects(rects, 2);
    HostFlush();
    std::vector<uint32_t> shown(1024 * 768);
    ASSERT_TRUE(HostReadWindow(shown.data(), 1024, 768));
    for (int y = 0; y < 768; y += 37)
        for (int x = 0; x < 1024; x += 41)
            ASSERT_EQ(shown[y * 1024 + x], static_cast<uint32_t>((x * 7 + y * 13) & 0xFFFFFF))
                << x << "," << y;
}

TEST_F(HostWindow, SixteenBitFrameBuffer) {
    HostFrameFormat format{16, 0xF800, 0x07E0, 0x001F};
    int pitch = 0;
    uint8_t* pixels = HostSetFrameBuffer(1024, 768, format, &pitch);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pitch, 2048);
    auto* first = reinterpret_cast<uint16_t*>(pixels);
    first[0] = 0xF800;  // pure red
    const int rect[1][4] = {{0, 0, 8, 8}};
    HostUpdateRects(rect, 1);
    HostFlush();
    std::vector<uint32_t> shown(1024 * 768);
    ASSERT_TRUE(HostReadWindow(shown.data(), 1024, 768));
    EXPECT_EQ(shown[0] & 0xF80000, 0xF80000u);
    EXPECT_EQ(shown[0] & 0x00FFFF, 0u);
}

TEST_F(HostWindow, FrameBufferRefusesBadSizes) {
    HostFrameFormat format{32, 0xFF0000, 0x00FF00, 0x0000FF};
    EXPECT_EQ(HostSetFrameBuffer(0, 768, format, nullptr), nullptr);
    EXPECT_EQ(HostSetFrameBuffer(1 << 20, 1 << 20, format, nullptr), nullptr);
    HostFrameFormat odd{15, 0x7C00, 0x03E0, 0x001F};
    EXPECT_EQ(HostSetFrameBuffer(64, 64, odd, nullptr), nullptr);
}

// The second output's frame: shown at the window's top left on black, the
// rectangles queued meanwhile copied from it, and the frame buffer whole
// again when it is shown no more.
TEST_F(HostWindow, TheSecondFrameShowsAtTheTopLeftOnBlack) {
    const HostFrameFormat format{32, 0xFF0000, 0x00FF00, 0x0000FF};
    uint8_t* main = HostSetFrameBuffer(1024, 768, format, nullptr);
    uint8_t* second = HostSetSecondFrame(704, 576, 2816, format);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(second, nullptr);
    const auto fill = [](uint8_t* pixels, int w, int h, int pitch, uint32_t colour) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(pixels + y * pitch)[x] = colour;
    };
    fill(main, 1024, 768, 4096, 0x336699);
    fill(second, 704, 576, 2816, 0x884422);
    const auto window = [] {
        HostFlush();
        std::vector<uint32_t> shown(1024 * 768);
        EXPECT_TRUE(HostReadWindow(shown.data(), 1024, 768));
        return shown;
    };
    HostShowSecondFrame(true);
    EXPECT_TRUE(HostShowsSecondFrame());
    std::vector<uint32_t> shown = window();
    for (SDL_Point p : {SDL_Point{0, 0}, SDL_Point{703, 575}, SDL_Point{350, 300}})
        EXPECT_EQ(shown[p.y * 1024 + p.x], 0x884422u) << p.x << "," << p.y;
    for (SDL_Point p : {SDL_Point{704, 0}, SDL_Point{0, 576}, SDL_Point{1023, 767}})
        EXPECT_EQ(shown[p.y * 1024 + p.x], 0u) << p.x << "," << p.y;

    // A rectangle drawn now comes from the second frame, and stops at its edges.
    fill(second, 704, 576, 2816, 0x115511);
    const int rect[1][4] = {{600, 500, 300, 200}};
    HostUpdateRects(rect, 1);
    shown = window();
    EXPECT_EQ(shown[550 * 1024 + 650], 0x115511u);
    EXPECT_EQ(shown[10 * 1024 + 10], 0x884422u);  // outside the rectangle
    EXPECT_EQ(shown[650 * 1024 + 800], 0u);       // outside the second frame

    HostShowSecondFrame(false);
    EXPECT_FALSE(HostShowsSecondFrame());
    shown = window();
    for (SDL_Point p : {SDL_Point{10, 10}, SDL_Point{800, 650}, SDL_Point{1023, 767}})
        EXPECT_EQ(shown[p.y * 1024 + p.x], 0x336699u) << p.x << "," << p.y;
}

// A frame made anew is black, also where the one it replaces was drawn:
// what a frame shows before anything is drawn into it (the second output's
// until it is first used) is its own zeroed pixels.
TEST_F(HostWindow, ANewFrameIsZeroedWhereTheOldOneWasDrawn) {
    const HostFrameFormat format{32, 0xFF0000, 0x00FF00, 0x0000FF};
    const auto zeroed = [](const uint8_t* pixels, size_t bytes) {
        return std::all_of(pixels, pixels + bytes, [](uint8_t b) { return b == 0; });
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the first frames" : "frames that replace drawn ones");
        int pitch = 0;
        uint8_t* main = HostSetFrameBuffer(1024, 768, format, &pitch);
        uint8_t* second = HostSetSecondFrame(704, 576, 2816, format);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(zeroed(main, size_t{768} * static_cast<size_t>(pitch)));
        EXPECT_TRUE(zeroed(second, size_t{576} * 2816));
        std::memset(main, 0x5A, size_t{768} * static_cast<size_t>(pitch));
        std::memset(second, 0xA5, size_t{576} * 2816);
    }
    HostFreeFrameBuffer();
}

TEST_F(HostWindow, SecondFrameRefusesBadSizes) {
    const HostFrameFormat format{32, 0xFF0000, 0x00FF00, 0x0000FF};
    EXPECT_EQ(HostSetSecondFrame(704, 576, 704, format), nullptr);  // rows shorter than the pixels
    EXPECT_EQ(HostSetSecondFrame(0, 576, 2816, format), nullptr);
    EXPECT_EQ(HostSetSecondFrame(1 << 20, 1 << 20, 1 << 22, format), nullptr);
}

TEST_F(HostWindow, KeysAreRecordedWithModifiers) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_A;
    down.key.keysym.mod = KMOD_RSHIFT;
    // The keyboard state has moved on since (shift already up): the record
    // keeps the modifiers of the key's own event.
    SDL_SetModState(KMOD_NONE);
    Push(down);
    ASSERT_EQ(HostWaitEither(mouse_, key_, 2000), 1);
    HostKeyRecord record = GetHostKeyRecord();
    EXPECT_EQ((record.scan >> 16) & 0xFF, 0x1Eu);
    EXPECT_EQ(record.scan & 0xFFFF, 0u);
    EXPECT_EQ(record.modifiers, static_cast<uint32_t>(HOST_MOD_SHIFT));
    EXPECT_EQ(record.pressed, 1);
    EXPECT_EQ(record.last, 0);

    SDL_Event up = down;
    up.type = SDL_KEYUP;
    SDL_SetModState(KMOD_LCTRL);
    up.key.keysym.mod = KMOD_NONE;
    Push(up);
    ASSERT_EQ(HostWaitEither(mouse_, key_, 2000), 1);
    record = GetHostKeyRecord();
    EXPECT_EQ(record.pressed, 0);
    EXPECT_EQ(record.scan >> 31, 1u);
    EXPECT_EQ(record.modifiers, 0u);

    // Alt+letter is a system key: not recorded, not signalled.
    SDL_Event alt = down;
    alt.key.keysym.mod = KMOD_LALT;
    alt.key.keysym.scancode = SDL_SCANCODE_F;
    Push(alt);
    EXPECT_EQ(HostWaitEither(mouse_, key_, 200), -1);
    EXPECT_EQ(GetHostKeyRecord().pressed, 0);
}

TEST_F(HostWindow, ButtonsGiveOneValueAndOneSignalEach) {
    auto button = [](Uint32 type, Uint8 which) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = 10;
        e.button.y = 20;
        return e;
    };
    struct Step {
        Uint32 type;
        Uint8 button;
        int32_t state;
    } steps[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1},  {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1},  {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0},    {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 4},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0},  {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1},
    };
    for (const Step& s : steps) {
        Push(button(s.type, s.button));
        ASSERT_EQ(HostWaitEither(mouse_, key_, 2000), 0);
        EXPECT_EQ(g_hostMouseButtons.load(), s.state);
        EXPECT_EQ(HostWaitEither(mouse_, key_, 0), -1);  // exactly one signal
    }
    // The side buttons are not the system's: neither their press nor their
    // release touches the held left button.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        Push(button(type, SDL_BUTTON_X1));
        HostFlush();
        EXPECT_EQ(HostWaitEither(mouse_, key_, 100), -1);
        EXPECT_EQ(g_hostMouseButtons.load(), 1);
    }
    Push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    ASSERT_EQ(HostWaitEither(mouse_, key_, 2000), 0);
    int x = 0, y = 0;
    EXPECT_TRUE(GetHostPointerPos(&x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST_F(HostWindow, ClosingCallsTheHook) {
    s_closes.store(0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    HostFlush();
    EXPECT_TRUE(WaitUntil([] { return s_closes.load() > 0; }));
    EXPECT_EQ(s_closes.load(), 1);
}

// An event another thread pushes is there when the window's thread wakes
// for it, however late the pusher gets to finish its push: here the push is
// held, as a busy core holds it, in a watch that SDL runs after the
// window's own, until the window has taken the key (the woken thread found
// SDL's queue empty and slept on, so the key came only once the push was let
// go). And the key is handled once: the copy SDL queues behind it is
// dropped, and the next key comes next.
TEST_F(HostWindow, APushedEventIsThereWhenTheWindowWakesForIt) {
    struct Hold {
        HostEvent* mouse;
        HostEvent* key;
        std::atomic<int> seen{-2};  // the window's signal, while the push was held
    } hold{mouse_, key_};
    const auto watch = [](void* data, SDL_Event* e) -> int {
        auto* h = static_cast<Hold*>(data);
        if (e->type == SDL_KEYDOWN && e->key.keysym.scancode == SDL_SCANCODE_B && h->seen.load() == -2)
            h->seen.store(HostWaitEither(h->mouse, h->key, 10000));
        return 0;
    };
    ClearHostInputQueues();
    SDL_AddEventWatch(watch, &hold);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_B;
    Push(key);
    SDL_DelEventWatch(watch, &hold);
    EXPECT_EQ(hold.seen.load(), 1) << "no key while its push was held";

    key.key.keysym.scancode = SDL_SCANCODE_C;
    Push(key);
    std::vector<uint32_t> scans;  // PC scan codes: B 0x30, C 0x2E
    while (scans.empty() || scans.back() != 0x2E) {
        ASSERT_EQ(HostWaitEither(mouse_, key_, 10000), 1);
        HostKeyRecord record{};
        bool more = false;
        while (TakeHostKeyRecord(&record, &more)) scans.push_back((record.scan >> 16) & 0xFF);
    }
    EXPECT_EQ(scans, (std::vector<uint32_t>{0x30, 0x2E}));
    ClearHostInputQueues();
}

// Closing the last window comes from SDL as the window's close and then a
// quit: one close. A quit of its own (a signal) is a close too.
TEST_F(HostWindow, TheCloseOfTheWindowIsToldOnceThoughAQuitFollowsIt) {
    s_closes.store(0);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};  // handled after them: when it is seen, so are they
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    for (const SDL_Event& event : {close, quit, quit, key}) Push(event);
    ASSERT_EQ(HostWaitEither(mouse_, key_, 2000), 1);
    EXPECT_EQ(s_closes.load(), 2);
    ClearHostInputQueues();
}

// The start launches the window ahead of the graphics layer: a start that
// fails first stops it, even while SDL is still making it, and one that goes
// on takes it with HostWindowStart.
TEST(HostWindowLaunch, ALaunchedWindowIsTakenByTheStartOrEndedByAStop) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    HostWindowLaunch("SvtGUI", 1024, 768);
    HostWindowStop();
    EXPECT_FALSE(HostWindowRunning()) << "stopped before anyone took it";
    HostWindowLaunch("SvtGUI", 1024, 768);
    HostWindowLaunch("SvtGUI", 1024, 768);  // one thread: the second does nothing
    EXPECT_EQ(HostWindowStart("SvtGUI", 1024, 768), 0);
    EXPECT_TRUE(HostWindowRunning());
    EXPECT_EQ(HostWindowStart("SvtGUI", 1024, 768), 0) << "a running window answers at once";
    HostWindowStop();
    EXPECT_FALSE(HostWindowRunning());
}

TEST(HostWindowExit, ClosingTheWindowEndsTheProcessWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            g_hostCloseHook = [] { std::exit(0); };
            if (HostWindowStart("SvtGUI", 64, 64) != 0) std::_Exit(3);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            std::this_thread::sleep_for(kStateWait);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
