// The input engines: "Win" over the host window's records, on its own and
// with the real host window typed and clicked into, and "dummy".
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "config.h"
#include "graphics/host_window.h"
#include "sdl_events.h"
#include "temp_dir.h"
#include "window.h"
#include "window/input_engines.h"

namespace {

class WinEngine : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(saved_, ETCFILEPATH, sizeof saved_);
        const std::string path = dir_.Write(
            "main.cfg", "[system]\ngal_engine=windib\nial_engine=Win\nmdev=/dev/mouse\nmtype=imps2\n");
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
        SetHostKeyRecord(0, 0, 0, 0, 0);
        OutputCapture quiet;
        ASSERT_EQ(InitLowLevelEvents(), 1);
        ASSERT_NE(g_inputEngine, nullptr);
    }
    void TearDown() override {
        TerminateLowLevelEvents();
        g_inputEngine = nullptr;
        g_hostMouseButtons.store(0);
        std::memcpy(ETCFILEPATH, saved_, sizeof saved_);
    }

    // The key word the host window records for a host key.
    static void HostKey(SDL_Scancode key, bool down, bool repeat = false) {
        SetHostKeyRecord(0, HostKeyWordHigh(key, !down, repeat), 0, down ? 1 : 0, 0);
    }
    static int Wait() {
        return g_inputEngine->waitEvent(INPUT_MOUSE | INPUT_KEYBOARD, nullptr, nullptr, nullptr,
                                        &g_eventTimeout);
    }
    static LowLevelEvent Read(int which) {
        LowLevelEvent e{};
        EXPECT_EQ(ReadLowLevelEvent(which, &e), 1);
        return e;
    }

    TempDir dir_;
    char saved_[ETC_PATH_LEN];
};

TEST_F(WinEngine, TheSlotsItFills) {
    const InputEngine& e = *g_inputEngine;
    EXPECT_STREQ(e.name, "Win");
    EXPECT_NE(e.updateMouse, nullptr);
    EXPECT_NE(e.mousePosition, nullptr);
    EXPECT_NE(e.mouseButtons, nullptr);
    EXPECT_NE(e.updateKeyboard, nullptr);
    EXPECT_NE(e.keyStates, nullptr);
    EXPECT_NE(e.waitEvent, nullptr);
    EXPECT_EQ(e.setMouseRange, nullptr);
    EXPECT_EQ(e.setLeds, nullptr);
    EXPECT_NE(g_hostMouseEvent.load(), nullptr);
    EXPECT_NE(g_hostKeyEvent.load(), nullptr);
}

// The host pointer cannot be moved, but the engine's copy of it can: the
// start places the cursor at the screen centre through it.
TEST_F(WinEngine, PlacingThePointerSetsTheCopyTheCursorReads) {
    const InputEngine& e = *g_inputEngine;
    ASSERT_NE(e.setMousePosition, nullptr);
    e.setMousePosition(512, 384);
    int x = 0, y = 0;
    e.mousePosition(&x, &y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
}

TEST_F(WinEngine, HostButtonsBecomeEngineBits) {
    const struct {
        int host;
        int engine;
        int event;
    } cases[] = {
        {HOST_BUTTON_LEFT, ENGINE_BUTTON_LEFT, LLE_MOUSE_LEFTDOWN},
        {0, 0, LLE_MOUSE_LEFTUP},
        {HOST_BUTTON_RIGHT, ENGINE_BUTTON_RIGHT, LLE_MOUSE_RIGHTDOWN},
        {0, 0, LLE_MOUSE_RIGHTUP},
        {HOST_BUTTON_MIDDLE, ENGINE_BUTTON_MIDDLE, -1},
    };
    LowLevelEvent moved{};
    ReadLowLevelEvent(INPUT_MOUSE, &moved);  // the cursor goes to the engine's place
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        SetHostMouseButtons(c.host);
        LowLevelEvent e{};
        const int got = ReadLowLevelEvent(INPUT_MOUSE, &e);
        EXPECT_EQ(got ? e.event : -1, c.event);
        EXPECT_EQ(g_inputEngine->mouseButtons(), c.engine);
    }
}

// The host layer's key table gives the codes; the engine takes them as they
// are, the recorder's own keys above 127 among them.
TEST_F(WinEngine, HostKeysKeepTheirTableCodes) {
    const struct {
        SDL_Scancode key;
        int code;
    } cases[] = {
        {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_F1, 127},
        {SDL_SCANCODE_UP, 103},      {SDL_SCANCODE_KP_5, 135},  {SDL_SCANCODE_KP_MULTIPLY, 189},
        {SDL_SCANCODE_KP_ENTER, 180}, {SDL_SCANCODE_F12, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        HostKey(c.key, true);
        LowLevelEvent e = Read(INPUT_KEYBOARD);
        EXPECT_EQ(e.event, LLE_KEY_DOWN);
        EXPECT_EQ(e.x, c.code);
        EXPECT_NE(GetKeyStatus(c.code), 0);
        // The host repeats a held key: the same key again.
        HostKey(c.key, true, true);
        e = Read(INPUT_KEYBOARD);
        EXPECT_EQ(e.event, LLE_KEY_DOWN);
        EXPECT_EQ(e.x, c.code);
        HostKey(c.key, false);
        e = Read(INPUT_KEYBOARD);
        EXPECT_EQ(e.event, LLE_KEY_UP);
        EXPECT_EQ(e.x, c.code);
        EXPECT_EQ(GetKeyStatus(c.code), 0);
    }
    // Shift then a letter: the letter's event carries the shift.
    HostKey(SDL_SCANCODE_LSHIFT, true);
    Read(INPUT_KEYBOARD);
    HostKey(SDL_SCANCODE_1, true);
    LowLevelEvent e = Read(INPUT_KEYBOARD);
    EXPECT_EQ(e.x, 2);
    EXPECT_EQ(static_cast<uint32_t>(e.y), KS_LEFTSHIFT);
}

TEST_F(WinEngine, ARecordStillBeingWrittenIsIgnored) {
    SetHostKeyRecord(0, 0x1E, 0, 1, 1);
    LowLevelEvent e{};
    EXPECT_EQ(ReadLowLevelEvent(INPUT_KEYBOARD, &e), 0);
    EXPECT_EQ(GetKeyStatus(0x1E), 0);
}

// The host window may handle several messages before the event thread wakes
// once: each still makes its event, in order.
TEST_F(WinEngine, InputBetweenTwoWakeUpsIsNotLost) {
    HostKey(SDL_SCANCODE_A, true);
    HostKey(SDL_SCANCODE_A, false);
    HostKey(SDL_SCANCODE_B, true);
    HostSignalEvent(g_hostKeyEvent.load());
    HostSignalEvent(g_hostKeyEvent.load());
    HostSignalEvent(g_hostKeyEvent.load());
    const struct {
        int event, code;
    } keys[] = {{LLE_KEY_DOWN, 0x1E}, {LLE_KEY_UP, 0x1E}, {LLE_KEY_DOWN, 0x30}};
    for (const auto& k : keys) {
        ASSERT_EQ(Wait(), INPUT_KEYBOARD);
        LowLevelEvent e = Read(INPUT_KEYBOARD);
        EXPECT_EQ(e.event, k.event);
        EXPECT_EQ(e.x, k.code);
    }
    EXPECT_EQ(HostWaitEither(g_hostMouseEvent.load(), g_hostKeyEvent.load(), 0), -1);
    // A wake-up with nothing queued reads no key data.
    LowLevelEvent e{};
    EXPECT_EQ(ReadLowLevelEvent(INPUT_KEYBOARD, &e), 0);

    // A click whose press and release came together.
    LowLevelEvent moved{};
    ReadLowLevelEvent(INPUT_MOUSE, &moved);
    SetHostMouseButtons(HOST_BUTTON_LEFT);
    SetHostMouseButtons(0);
    HostSignalEvent(g_hostMouseEvent.load());
    for (int event : {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTUP}) {
        ASSERT_EQ(Wait(), INPUT_MOUSE);
        EXPECT_EQ(Read(INPUT_MOUSE).event, event);
    }
    EXPECT_EQ(HostWaitEither(g_hostMouseEvent.load(), g_hostKeyEvent.load(), 0), -1);
}

// Keys and clicks that wait together are read in the order the window had
// them, whichever event wakes the reader: a key typed before a click
// reaches its field before the click moves the focus.
TEST_F(WinEngine, KeysAndClicksAreReadInTheOrderTheWindowHadThem) {
    LowLevelEvent moved{};
    ReadLowLevelEvent(INPUT_MOUSE, &moved);
    HostKey(SDL_SCANCODE_A, true);
    HostSignalEvent(g_hostKeyEvent.load());
    SetHostMouseButtons(HOST_BUTTON_LEFT);
    HostSignalEvent(g_hostMouseEvent.load());
    SetHostMouseButtons(0);
    HostSignalEvent(g_hostMouseEvent.load());
    HostKey(SDL_SCANCODE_A, false);
    HostSignalEvent(g_hostKeyEvent.load());
    const struct {
        int which, event;
    } order[] = {{INPUT_KEYBOARD, LLE_KEY_DOWN},
                 {INPUT_MOUSE, LLE_MOUSE_LEFTDOWN},
                 {INPUT_MOUSE, LLE_MOUSE_LEFTUP},
                 {INPUT_KEYBOARD, LLE_KEY_UP}};
    for (const auto& o : order) {
        ASSERT_EQ(Wait(), o.which);
        EXPECT_EQ(Read(o.which).event, o.event);
    }
    EXPECT_EQ(HostWaitEither(g_hostMouseEvent.load(), g_hostKeyEvent.load(), 0), -1);
}

// A press counts from when the window had it and where the pointer was
// then, however late it is read: two clicks that came apart are no double
// click though both are read at once, two quick ones still are, and a press
// is where it was made though the pointer went on.
TEST_F(WinEngine, APressCountsFromWhenAndWhereTheWindowHadIt) {
    using std::chrono::milliseconds;
    const auto now = std::chrono::steady_clock::now();
    const struct {
        const char* what;
        int firstMsAgo, secondMsAgo;
        int second;
    } cases[] = {
        {"0.5 s apart", 600, 100, LLE_MOUSE_LEFTDOWN},
        {"0.1 s apart", 200, 100, LLE_MOUSE_LEFTDBLCLK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LowLevelEvent moved{};
        ReadLowLevelEvent(INPUT_MOUSE, &moved);
        const int x = moved.x == 10 ? 12 : 10;
        SetHostButtonRecord({HOST_BUTTON_LEFT, x, 20, true, now - milliseconds(c.firstMsAgo)});
        SetHostButtonRecord({0, x, 20, true, now - milliseconds(c.firstMsAgo)});
        SetHostButtonRecord({HOST_BUTTON_LEFT, x, 20, true, now - milliseconds(c.secondMsAgo)});
        SetHostButtonRecord({0, x, 20, true, now - milliseconds(c.secondMsAgo)});
        LowLevelEvent first = Read(INPUT_MOUSE);
        EXPECT_EQ(first.event, LLE_MOUSE_LEFTDOWN);
        EXPECT_EQ(first.x, x);
        EXPECT_EQ(first.y, 20);
        EXPECT_EQ(Read(INPUT_MOUSE).event, LLE_MOUSE_LEFTUP);
        EXPECT_EQ(Read(INPUT_MOUSE).event, c.second);
        EXPECT_EQ(Read(INPUT_MOUSE).event, LLE_MOUSE_LEFTUP);
    }
}

TEST_F(WinEngine, StartingAgainKeepsOneOpenOfEachEvent) {
    ASSERT_EQ(StartHostInputEngine(), 1);
    HostEvent* key = g_hostKeyEvent.load();
    StopHostInputEngine();
    EXPECT_EQ(g_hostKeyEvent.load(), nullptr);
    // One stop closed it: a signal finds a closed event.
    HostSignalEvent(key);
    EXPECT_EQ(HostWaitEither(nullptr, key, 0), -1);
}

TEST_F(WinEngine, WaitReportsWhichEventWasSignalled) {
    HostSignalEvent(g_hostKeyEvent.load());
    EXPECT_EQ(g_inputEngine->waitEvent(INPUT_MOUSE | INPUT_KEYBOARD, nullptr, nullptr, nullptr,
                                       &g_eventTimeout),
              INPUT_KEYBOARD);
    HostSignalEvent(g_hostMouseEvent.load());
    EXPECT_EQ(g_inputEngine->waitEvent(INPUT_MOUSE | INPUT_KEYBOARD, nullptr, nullptr, nullptr,
                                       &g_eventTimeout),
              INPUT_MOUSE);
    // The wait leaves the time-out alone: no idle or repeat events arise.
    EXPECT_EQ(g_eventTimeout.microseconds, 300000);
}

// What is typed and clicked into the host window reaches the low-level
// events through the engine's wait.
class WinEngineWithWindow : public WinEngine {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        g_hostCloseHook = [] {};
        ASSERT_EQ(HostWindowStart("SvtGUI", 1024, 768), 0);
    }
    static void TearDownTestSuite() { HostWindowStop(); }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

    static SDL_Event LeftDown(int x, int y) { return SdlButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y); }
    static SDL_Event LeftUp(int x, int y) { return SdlButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y); }

    // Pushes the events at once and lets the window record them all before
    // anything is read, as a reader kept busy finds them; the last must be
    // a key press (the window has everything once it has recorded it). Then
    // reads every low-level event they make, in the order the reader gets
    // them: "press x,y", "release x,y", "move x,y", "key down <code>", "key
    // up <code>".
    static std::vector<std::string> PushedThenRead(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) Push(e);
        const SDL_Event& last = events.back();
        const uint32_t lastWord = HostKeyWordHigh(last.key.keysym.scancode, false, false);
        auto recorded = [&] { return GetHostKeyRecord().scan >> 16 == lastWord && GetHostKeyRecord().pressed == 1; };
        for (int i = 0; i < 100000 && !recorded(); ++i) SDL_Delay(1);
        EXPECT_TRUE(recorded()) << "the window never had the last key";
        std::vector<std::string> read;
        // Every entry queued has its event signalled: the wait returns.
        while (HostOlderQueuedInput() != 0) {
            const int which = Wait();
            LowLevelEvent e{};
            if (ReadLowLevelEvent(which, &e) == 1) read.push_back(Describe(e));
        }
        return read;
    }
    static std::string Describe(const LowLevelEvent& e) {
        if (e.type == LLE_TYPE_KEY)
            return std::string(e.event == LLE_KEY_DOWN ? "key down " : "key up ") + std::to_string(e.x);
        const char* what = e.event == LLE_MOUSE_MOVED      ? "move "
                           : e.event == LLE_MOUSE_LEFTDOWN ? "press "
                           : e.event == LLE_MOUSE_LEFTUP   ? "release "
                                                           : "mouse event ";
        return what + std::to_string(e.x) + "," + std::to_string(e.y);
    }
    // Everything read, and the pointer somewhere none of the tests goes.
    static void Drain() { PushedThenRead({SdlMotion(3, 3), SdlKey(SDL_KEYDOWN, SDL_SCANCODE_F3)}); }
};

TEST_F(WinEngineWithWindow, TypedAndClickedInputArrives) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F2;
    Push(key);
    ASSERT_EQ(Wait(), INPUT_KEYBOARD);
    LowLevelEvent e = Read(INPUT_KEYBOARD);
    EXPECT_EQ(e.event, LLE_KEY_DOWN);
    EXPECT_EQ(e.x, 150);
    key.type = SDL_KEYUP;
    Push(key);
    ASSERT_EQ(Wait(), INPUT_KEYBOARD);
    e = Read(INPUT_KEYBOARD);
    EXPECT_EQ(e.event, LLE_KEY_UP);
    EXPECT_EQ(e.x, 150);

    // The cursor keeps its place from an earlier test in this process, and
    // a read reports a move only away from it: the move goes elsewhere.
    Point cursor{};
    GetCursorPos(&cursor);
    const int toX = cursor.x == 300 ? 310 : 300;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = toX;
    motion.motion.y = 200;
    Push(motion);
    ASSERT_EQ(Wait(), INPUT_MOUSE);
    e = Read(INPUT_MOUSE);
    EXPECT_EQ(e.event, LLE_MOUSE_MOVED);
    EXPECT_EQ(e.x, toX);
    EXPECT_EQ(e.y, 200);

    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = toX;
    button.button.y = 200;
    Push(button);
    ASSERT_EQ(Wait(), INPUT_MOUSE);
    e = Read(INPUT_MOUSE);
    EXPECT_EQ(e.event, LLE_MOUSE_RIGHTDOWN);
    EXPECT_EQ(static_cast<uint32_t>(e.keyStatus), KS_RIGHTBUTTON);
    button.type = SDL_MOUSEBUTTONUP;
    Push(button);
    ASSERT_EQ(Wait(), INPUT_MOUSE);
    EXPECT_EQ(Read(INPUT_MOUSE).event, LLE_MOUSE_RIGHTUP);
}

// A move the window had before a key is read before it, however late the
// reader wakes: the pointer passing over a button and Enter typed next
// reach the desktop in that order (the key was read first, the move after,
// and the next move could overtake it: the button never saw the pointer).
TEST_F(WinEngineWithWindow, AMoveBeforeAKeyIsReadBeforeIt) {
    Point cursor{};
    GetCursorPos(&cursor);
    const int toX = cursor.x == 420 ? 430 : 420;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = toX;
    motion.motion.y = 240;
    Push(motion);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F2;
    Push(key);
    // Both are the window's before the reader looks.
    for (int i = 0; i < 100000 && (GetHostKeyRecord().scan >> 16) == 0; ++i) SDL_Delay(1);
    ASSERT_NE(GetHostKeyRecord().scan >> 16, 0u) << "the window never had the key";
    ASSERT_EQ(Wait(), INPUT_MOUSE);
    LowLevelEvent e = Read(INPUT_MOUSE);
    EXPECT_EQ(e.event, LLE_MOUSE_MOVED);
    EXPECT_EQ(e.x, toX);
    ASSERT_EQ(Wait(), INPUT_KEYBOARD);
    e = Read(INPUT_KEYBOARD);
    EXPECT_EQ(e.event, LLE_KEY_DOWN);
    EXPECT_EQ(e.x, 150);
    key.type = SDL_KEYUP;
    Push(key);
    ASSERT_EQ(Wait(), INPUT_KEYBOARD);
    EXPECT_EQ(Read(INPUT_KEYBOARD).event, LLE_KEY_UP);
}

TEST_F(WinEngineWithWindow, FastTypingKeepsEveryKey) {
    // Messages pushed together reach the window procedure in one batch.
    const struct {
        Uint32 type;
        SDL_Scancode key;
        int event, code;
    } keys[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, LLE_KEY_DOWN, 42}, {SDL_KEYDOWN, SDL_SCANCODE_H, LLE_KEY_DOWN, 0x23},
        {SDL_KEYUP, SDL_SCANCODE_H, LLE_KEY_UP, 0x23},        {SDL_KEYUP, SDL_SCANCODE_LSHIFT, LLE_KEY_UP, 42},
        {SDL_KEYDOWN, SDL_SCANCODE_I, LLE_KEY_DOWN, 0x17},    {SDL_KEYUP, SDL_SCANCODE_I, LLE_KEY_UP, 0x17},
    };
    for (const auto& k : keys) {
        SDL_Event event{};
        event.type = k.type;
        event.key.keysym.scancode = k.key;
        Push(event);
    }
    for (const auto& k : keys) {
        ASSERT_EQ(Wait(), INPUT_KEYBOARD);
        LowLevelEvent e = Read(INPUT_KEYBOARD);
        EXPECT_EQ(e.event, k.event);
        EXPECT_EQ(e.x, k.code);
    }
}

// A press, moves with the button held, the release at (500, 300) and ten
// moves to (700, 400), all recorded before the reader gets to any of it: the
// drag's move is read at its own place before the release, the moves after
// the release after it, and the pointer ends where the mouse ended (the
// last moves were folded into the older move and dropped with the release,
// leaving the pointer at the release). A move out of the window keeps the
// last place in it.
TEST_F(WinEngineWithWindow, MovesAroundAReleaseAreReadInTheirPlaces) {
    Drain();
    std::vector<SDL_Event> hand = {LeftDown(200, 150), SdlMotion(300, 200), SdlMotion(400, 250), SdlMotion(480, 290),
                                   LeftUp(500, 300)};
    for (int i = 1; i <= 10; ++i) hand.push_back(SdlMotion(500 + 20 * i, 300 + 10 * i));
    hand.push_back(SdlMotion(-4, 420));
    hand.push_back(SdlKey(SDL_KEYDOWN, SDL_SCANCODE_F2));
    const std::vector<std::string> expected = {"press 200,150", "move 480,290", "release 500,300", "move 700,400",
                                               "key down 150"};
    EXPECT_EQ(PushedThenRead(hand), expected);
    Point cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 700);
    EXPECT_EQ(cursor.y, 400);
}

// A key typed between moves and clicks keeps its place among them: each run
// of moves is read where it stands in the order, at its own place.
TEST_F(WinEngineWithWindow, AKeyBetweenMovesAndClicksIsReadInItsPlace) {
    Drain();
    const std::vector<SDL_Event> hand = {
        SdlMotion(100, 100),
        SdlKey(SDL_KEYDOWN, SDL_SCANCODE_A),
        SdlMotion(110, 100),
        SdlMotion(120, 100),
        LeftDown(120, 100),
        SdlKey(SDL_KEYUP, SDL_SCANCODE_A),
        SdlMotion(130, 100),
        LeftUp(130, 100),
        SdlKey(SDL_KEYDOWN, SDL_SCANCODE_B),
    };
    const std::vector<std::string> expected = {"move 100,100",    "key down 30", "move 120,100",
                                               "press 120,100",   "key up 30",   "move 130,100",
                                               "release 130,100", "key down 48"};
    EXPECT_EQ(PushedThenRead(hand), expected);
}

// The mouse's queue keeps its newest 64 entries, the runs of moves among
// them: 72 entries (a move, a press, a move, a release, ...) drop the
// oldest 8 and no other.
TEST_F(WinEngineWithWindow, AFullMouseQueueDropsOnlyItsOldest) {
    Drain();
    std::vector<SDL_Event> hand;
    std::vector<std::string> expected;
    for (int i = 0; i < 72; ++i) {
        const int x = 100 + i;
        const char* what = i % 2 == 0 ? "move " : i % 4 == 1 ? "press " : "release ";
        hand.push_back(i % 2 == 0 ? SdlMotion(x, 200) : i % 4 == 1 ? LeftDown(x, 200) : LeftUp(x, 200));
        if (i >= 8) expected.push_back(what + std::to_string(x) + ",200");
    }
    hand.push_back(SdlKey(SDL_KEYDOWN, SDL_SCANCODE_F2));
    expected.push_back("key down 150");
    EXPECT_EQ(PushedThenRead(hand), expected);
}

TEST(DummyEngine, NoInput) {
    InputEngine engine{};
    engine.name = "dummy";
    ASSERT_EQ(InitDummyInputEngine(&engine, "/dev/mouse", "imps2"), 1);
    EXPECT_EQ(engine.setMousePosition, nullptr);
    EXPECT_EQ(engine.setMouseRange, nullptr);
    EXPECT_EQ(engine.setLeds, nullptr);
    int x = -1, y = -1;
    EXPECT_EQ(engine.updateMouse(), 1);
    engine.mousePosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(engine.mouseButtons(), 0);
    EXPECT_EQ(engine.updateKeyboard(), 0);
    EXPECT_EQ(engine.keyStates(), nullptr);
    EXPECT_EQ(engine.waitEvent(3, nullptr, nullptr, nullptr, nullptr), 0);
    engine.term();

    // Under the low-level events: a key read finds no key data.
    g_inputEngine = &engine;
    LowLevelEvent e{};
    g_eventTimeout = {0, 300000};
    EXPECT_EQ(ReadLowLevelEvent(INPUT_KEYBOARD, &e), 0);
    g_inputEngine = nullptr;
}

}  // namespace
