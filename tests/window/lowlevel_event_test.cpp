// Low-level events: the engine start from the configuration, mouse buttons
// and double clicks on a manual tick, key scans, repeats, modifiers and lock
// keys, the key-status queries and the mouse calibration.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "config.h"
#include "graphics/host_window.h"
#include "temp_dir.h"
#include "window.h"

namespace {

// An engine whose pointer, buttons and keys the test sets.
struct FakeInput {
    static inline int x = 0, y = 0, buttons = 0, keyCount = 256;
    static inline int age = 0;  // ticks since the host had the buttons
    static inline std::array<uint8_t, 256> keys{};
    static inline std::vector<unsigned> leds;

    static int Update() { return 1; }
    static void Position(int* px, int* py) {
        *px = x;
        *py = y;
    }
    static int Buttons() { return buttons; }
    static int Age() { return age; }
    static int UpdateKeys() { return keyCount; }
    static const uint8_t* States() { return keys.data(); }
    static void Leds(unsigned bits) { leds.push_back(bits); }
    static void Reset() {
        x = y = buttons = age = 0;
        keyCount = 256;
        keys.fill(0);
        leds.clear();
    }
    static InputEngine Engine() {
        InputEngine e{};
        e.name = "fake";
        e.updateMouse = Update;
        e.mousePosition = Position;
        e.mouseButtons = Buttons;
        e.buttonsAge = Age;
        e.updateKeyboard = UpdateKeys;
        e.keyStates = States;
        e.setLeds = Leds;
        return e;
    }
};

constexpr const char* kSystem =
    "[system]\ngal_engine=windib\nial_engine=Win\nmdev=/dev/mouse\nmtype=imps2\n";

// Points the main configuration at a file of the test's own.
class ScopedConfig {
public:
    explicit ScopedConfig(const std::string& text) {
        std::memcpy(saved_, ETCFILEPATH, sizeof saved_);
        const std::string path = dir_.Write("main.cfg", text);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
    }
    ~ScopedConfig() { std::memcpy(ETCFILEPATH, saved_, sizeof saved_); }

private:
    TempDir dir_;
    char saved_[ETC_PATH_LEN];
};

// Starts the low-level events over a configuration, then puts the fake engine
// in the started engine's place.
class LowLevel : public ::testing::Test {
protected:
    void SetUp() override { Start(std::string(kSystem) + "[mouse]\ndblclicktime=300\n"); }
    void TearDown() override { Stop(); }

    void Start(const std::string& config) {
        Stop();
        ScopedConfig scoped(config);
        FakeInput::Reset();
        g_tickCount.store(1000);
        {
            OutputCapture quiet;
            ASSERT_EQ(InitLowLevelEvents(), 1);
        }
        started_ = g_inputEngine;
        fake_ = FakeInput::Engine();
        g_inputEngine = &fake_;
        FakeInput::leds.clear();
    }
    void Stop() {
        if (!started_) return;
        g_inputEngine = started_;
        TerminateLowLevelEvents();
        g_inputEngine = nullptr;
        started_ = nullptr;
    }

    static LowLevelEvent Read(int which) {
        LowLevelEvent e{};
        EXPECT_EQ(ReadLowLevelEvent(which, &e), 1);
        return e;
    }
    // The event of a button change at a tick.
    static int Buttons(int bits, uint32_t tick) {
        g_tickCount.store(tick);
        FakeInput::buttons = bits;
        LowLevelEvent e{};
        if (!ReadLowLevelEvent(INPUT_MOUSE, &e)) return -1;
        EXPECT_EQ(e.type, LLE_TYPE_MOUSE);
        return e.event;
    }
    // A press and a release; the press's event.
    static int Click(int bit, uint32_t tick) {
        const int down = Buttons(bit, tick);
        Buttons(0, tick);
        return down;
    }
    static LowLevelEvent Key(int scancode, bool down) {
        FakeInput::keys[scancode] = down ? 1 : 0;
        return Read(INPUT_KEYBOARD);
    }

    InputEngine* started_ = nullptr;
    InputEngine fake_{};
};

TEST_F(LowLevel, DoubleClicksOnTheTick) {
    const int L = ENGINE_BUTTON_LEFT, R = ENGINE_BUTTON_RIGHT;
    struct Case {
        const char* what;
        int button;
        std::vector<uint32_t> ticks;
        std::vector<int> events;
    } cases[] = {
        {"quick second left press, then a third", L, {100, 110, 115},
         {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDBLCLK, LLE_MOUSE_LEFTDOWN}},
        {"left: slow second press restarts the wait", L, {200, 260, 270},
         {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDBLCLK}},
        {"left at exactly the double-click time", L, {300, 330}, {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDBLCLK}},
        {"left one tick late", L, {400, 431}, {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDOWN}},
        {"quick second right press", R, {500, 510}, {LLE_MOUSE_RIGHTDOWN, LLE_MOUSE_RIGHTDBLCLK}},
        {"right: a slow second press clears the wait", R, {600, 660, 670, 675},
         {LLE_MOUSE_RIGHTDOWN, LLE_MOUSE_RIGHTDOWN, LLE_MOUSE_RIGHTDOWN, LLE_MOUSE_RIGHTDBLCLK}},
        {"a press at tick 0 still waits", L, {0, 5}, {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDBLCLK}},
        {"across the tick's wrap", L, {9999995, 3}, {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDBLCLK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(std::string(kSystem) + "[mouse]\ndblclicktime=300\n");
        std::vector<int> got;
        for (uint32_t tick : c.ticks) got.push_back(Click(c.button, tick));
        EXPECT_EQ(got, c.events);
    }
}

// A press counts from when the host had it (the engine's age of the
// buttons). The reader may get to the second press of a quick pair with the
// clock fallen behind (a busy machine) or with the age rounded up to a
// whole tick, and the press then reads earlier than the first: within the
// double-click time of it, it makes the double click all the same.
TEST_F(LowLevel, ASecondPressReadingEarlierThanTheFirstIsItsDoubleClick) {
    const int L = ENGINE_BUTTON_LEFT, R = ENGINE_BUTTON_RIGHT;
    struct Read {
        uint32_t tick;
        int age;
    };
    struct Case {
        const char* what;
        int button;
        std::vector<Read> presses;
        std::vector<int> events;
    } cases[] = {
        {"a tick earlier by its age's rounding", L, {{100, 0}, {100, 1}}, {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDBLCLK}},
        {"read late, the clock behind", L, {{100, 0}, {120, 45}}, {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDBLCLK}},
        {"right", R, {{100, 0}, {100, 2}}, {LLE_MOUSE_RIGHTDOWN, LLE_MOUSE_RIGHTDBLCLK}},
        {"earlier across the tick's wrap", L, {{1, 0}, {1, 3}}, {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDBLCLK}},
        {"earlier by more than the double-click time", L, {{100, 0}, {100, 31}},
         {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDOWN}},
        {"read late, made apart", L, {{100, 0}, {200, 60}}, {LLE_MOUSE_LEFTDOWN, LLE_MOUSE_LEFTDOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(std::string(kSystem) + "[mouse]\ndblclicktime=300\n");
        std::vector<int> got;
        for (const Read& r : c.presses) {
            FakeInput::age = r.age;
            got.push_back(Click(c.button, r.tick));
        }
        EXPECT_EQ(got, c.events);
    }
}

TEST_F(LowLevel, ButtonEventsAndTheirStatusBits) {
    FakeInput::x = 40;
    FakeInput::y = 50;
    LowLevelEvent e = Read(INPUT_MOUSE);  // the first read moves the pointer
    EXPECT_EQ(e.event, LLE_MOUSE_MOVED);
    // The middle button gives neither an event nor a status bit.
    FakeInput::buttons = ENGINE_BUTTON_MIDDLE;
    EXPECT_EQ(ReadLowLevelEvent(INPUT_MOUSE, &e), 0);
    EXPECT_EQ(GetShiftKeyStatus() & 0xF000u, 0u);

    struct Step {
        int buttons;
        int event;
        uint32_t status;
    } steps[] = {
        {ENGINE_BUTTON_LEFT, LLE_MOUSE_LEFTDOWN, KS_LEFTBUTTON},
        {ENGINE_BUTTON_LEFT | ENGINE_BUTTON_RIGHT, LLE_MOUSE_RIGHTDOWN, KS_LEFTBUTTON | KS_RIGHTBUTTON},
        {ENGINE_BUTTON_RIGHT, LLE_MOUSE_LEFTUP, KS_RIGHTBUTTON},
        {0, LLE_MOUSE_RIGHTUP, 0},
        {ENGINE_BUTTON_EXTRA1, LLE_MOUSE_THIRDDOWN, KS_EXTRABUTTON},
        {ENGINE_BUTTON_EXTRA2, LLE_MOUSE_THIRDUP, KS_EXTRABUTTON},
        {ENGINE_BUTTON_LEFT, LLE_MOUSE_LEFTDOWN, KS_LEFTBUTTON},
        // An extra button while the left is down stands for its release.
        {ENGINE_BUTTON_EXTRA1, LLE_MOUSE_LEFTUP, KS_EXTRABUTTON},
    };
    uint32_t tick = 2000;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.buttons);
        g_tickCount.store(tick += 100);
        FakeInput::buttons = s.buttons;
        e = Read(INPUT_MOUSE);
        EXPECT_EQ(e.event, s.event);
        EXPECT_EQ(e.x, 40);
        EXPECT_EQ(e.y, 50);
        EXPECT_EQ(static_cast<uint32_t>(e.keyStatus), s.status);
        EXPECT_EQ(GetShiftKeyStatus() & 0xF000u, s.status);
    }
    // The extra indications are events while they last; their end and an
    // unchanged read give nothing.
    FakeInput::buttons = 0;
    EXPECT_EQ(ReadLowLevelEvent(INPUT_MOUSE, &e), 0);
    EXPECT_EQ(ReadLowLevelEvent(INPUT_MOUSE, &e), 0);
}

TEST_F(LowLevel, AMoveCancelsADoubleClick) {
    EXPECT_EQ(Click(ENGINE_BUTTON_LEFT, 100), LLE_MOUSE_LEFTDOWN);
    FakeInput::x = 7;
    LowLevelEvent e = Read(INPUT_MOUSE);
    EXPECT_EQ(e.event, LLE_MOUSE_MOVED);
    EXPECT_EQ(e.x, 7);
    EXPECT_EQ(Click(ENGINE_BUTTON_LEFT, 105), LLE_MOUSE_LEFTDOWN);

    // A move and a press read together: the press, and no double click.
    EXPECT_EQ(Click(ENGINE_BUTTON_RIGHT, 110), LLE_MOUSE_RIGHTDOWN);
    FakeInput::x = 9;
    EXPECT_EQ(Buttons(ENGINE_BUTTON_RIGHT, 112), LLE_MOUSE_RIGHTDOWN);
}

TEST_F(LowLevel, ConfiguredDoubleClickTime) {
    struct Case {
        const char* value;  // nullptr: no key
        uint32_t ticks;
    } cases[] = {{"450", 45}, {"1", 0}, {"999", 99}, {"0", 30},    {"1000", 30},
                 {"-5", 30},  {"abc", 30}, {nullptr, 30}, {"99999999999", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        std::string config = std::string(kSystem) + "[mouse]\n";
        if (c.value) config += std::string("dblclicktime=") + c.value + "\n";
        Start(config);
        EXPECT_EQ(Click(ENGINE_BUTTON_LEFT, 100), LLE_MOUSE_LEFTDOWN);
        EXPECT_EQ(Click(ENGINE_BUTTON_LEFT, 100 + c.ticks), LLE_MOUSE_LEFTDBLCLK);
        EXPECT_EQ(Click(ENGINE_BUTTON_LEFT, 200), LLE_MOUSE_LEFTDOWN);
        EXPECT_EQ(Click(ENGINE_BUTTON_LEFT, 201 + c.ticks), LLE_MOUSE_LEFTDOWN);
    }
}

TEST_F(LowLevel, RepeatTimesFromTheConfiguration) {
    struct Case {
        const char* event;  // the [event] section's lines
        long delay, interval;
    } cases[] = {
        {"", 300000, 50000},
        {"timeoutusec=200000\nrepeatusec=20000\n", 200000, 20000},
        {"timeoutusec=200000\nrepeatusec=0\n", 200000, 0},
        {"timeoutusec=200000\nrepeatusec=-1\n", 300000, 50000},
        {"timeoutusec=0\nrepeatusec=20000\n", 300000, 50000},
        {"timeoutusec=200000\n", 300000, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Start(std::string(kSystem) + "[event]\n" + c.event);
        EXPECT_EQ(g_eventTimeout.seconds, 0);
        EXPECT_EQ(g_eventTimeout.microseconds, c.delay) << "the first wait";
        LowLevelEvent down = Key(30, true);
        EXPECT_EQ(g_eventTimeout.microseconds, c.delay) << "after a key";
        // The wait ran out: the held key repeats, then at the interval.
        g_eventTimeout = {0, 0};
        LowLevelEvent e = Read(0);
        EXPECT_EQ(e.type, LLE_TYPE_KEY);
        EXPECT_EQ(e.x, 30);
        EXPECT_EQ(static_cast<uint32_t>(e.y), static_cast<uint32_t>(down.y) | KS_REPEATED);
        EXPECT_EQ(g_eventTimeout.microseconds, c.interval);
    }
}

TEST_F(LowLevel, IdleReads) {
    LowLevelEvent e{};
    // A wait that ended early is no idle time.
    g_eventTimeout = {0, 1234};
    EXPECT_EQ(ReadLowLevelEvent(0, &e), 0);

    // Idle events count up until input is read.
    for (int count = 1; count <= 3; ++count) {
        g_eventTimeout = {0, 0};
        e = Read(0);
        EXPECT_EQ(e.type, LLE_TYPE_IDLE);
        EXPECT_EQ(e.count, count);
        EXPECT_EQ(g_eventTimeout.microseconds, 300000);
    }
    Click(ENGINE_BUTTON_LEFT, 100);
    g_eventTimeout = {0, 0};
    EXPECT_EQ(Read(0).count, 1);

    // A held button keeps the idle events at the repeat interval.
    Buttons(ENGINE_BUTTON_LEFT, 500);
    g_eventTimeout = {0, 0};
    e = Read(0);
    EXPECT_EQ(e.type, LLE_TYPE_IDLE);
    EXPECT_EQ(g_eventTimeout.microseconds, 50000);

    // A key that was released does not repeat.
    Buttons(0, 600);
    Key(30, true);
    Key(30, false);
    g_eventTimeout = {0, 0};
    EXPECT_EQ(Read(0).type, LLE_TYPE_IDLE);
}

TEST_F(LowLevel, KeyScans) {
    LowLevelEvent e{};
    // Nothing pressed since the start: an unchanged scan gives nothing.
    EXPECT_EQ(ReadLowLevelEvent(INPUT_KEYBOARD, &e), 0);

    e = Key(30, true);
    EXPECT_EQ(e.type, LLE_TYPE_KEY);
    EXPECT_EQ(e.event, LLE_KEY_DOWN);
    EXPECT_EQ(e.x, 30);
    EXPECT_NE(GetKeyStatus(30), 0);
    // Held: an unchanged scan repeats the key.
    e = Read(INPUT_KEYBOARD);
    EXPECT_EQ(e.event, LLE_KEY_DOWN);
    EXPECT_EQ(e.x, 30);

    e = Key(30, false);
    EXPECT_EQ(e.event, LLE_KEY_UP);
    EXPECT_EQ(GetKeyStatus(30), 0);
    // Released: an unchanged scan must not press it again.
    EXPECT_EQ(ReadLowLevelEvent(INPUT_KEYBOARD, &e), 0);

    // A key still down after another one was released is not repeated
    // either: only the key pressed last repeats.
    Key(42, true);
    Key(31, true);
    Key(31, false);
    EXPECT_EQ(ReadLowLevelEvent(INPUT_KEYBOARD, &e), 0);
    EXPECT_NE(GetKeyStatus(42), 0);

    // The recorder's own keys lie above 127; every code of the array counts.
    for (int code : {127, 150, 180, 189, 255}) {
        SCOPED_TRACE(code);
        e = Key(code, true);
        EXPECT_EQ(e.event, LLE_KEY_DOWN);
        EXPECT_EQ(e.x, code);
        e = Key(code, false);
        EXPECT_EQ(e.event, LLE_KEY_UP);
        EXPECT_EQ(e.x, code);
    }
    // An engine that reports fewer valid keys is scanned that far only.
    FakeInput::keyCount = 128;
    FakeInput::keys[150] = 1;
    EXPECT_EQ(ReadLowLevelEvent(INPUT_KEYBOARD, &e), 0);
}

TEST_F(LowLevel, ModifierBits) {
    const struct {
        int scancode;
        uint32_t bit;
    } cases[] = {{54, KS_RIGHTSHIFT}, {42, KS_LEFTSHIFT}, {100, KS_RIGHTALT},
                 {56, KS_LEFTALT},    {97, KS_RIGHTCTRL}, {29, KS_LEFTCTRL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scancode);
        LowLevelEvent e = Key(c.scancode, true);
        EXPECT_EQ(static_cast<uint32_t>(e.y), c.bit);
        EXPECT_EQ(GetShiftKeyStatus(), c.bit);
        e = Key(c.scancode, false);
        EXPECT_EQ(e.y, 0);
    }
    // Together, and with the left button held.
    Buttons(ENGINE_BUTTON_LEFT, 100);
    Key(42, true);
    LowLevelEvent e = Key(29, true);
    EXPECT_EQ(static_cast<uint32_t>(e.y), KS_LEFTSHIFT | KS_LEFTCTRL | KS_LEFTBUTTON);
    Buttons(0, 200);
    e = Read(INPUT_MOUSE | INPUT_KEYBOARD);  // no button change: the key step repeats ctrl
    EXPECT_EQ(e.type, LLE_TYPE_KEY);
    EXPECT_EQ(e.x, 29);
}

TEST_F(LowLevel, LockKeysToggleOncePerPress) {
    const struct {
        int scancode;
        uint32_t bit;
        unsigned led;
    } locks[] = {{58, KS_CAPSLOCK, 4}, {69, KS_NUMLOCK, 2}, {70, KS_SCROLLLOCK, 1}};
    for (const auto& lock : locks) {
        SCOPED_TRACE(lock.scancode);
        FakeInput::leds.clear();
        LowLevelEvent e = Key(lock.scancode, true);
        EXPECT_EQ(static_cast<uint32_t>(e.y), lock.bit | lock.led << KS_LEDSHIFT);
        // Held down and repeating: still on, the LEDs set once.
        for (int i = 0; i < 3; ++i) {
            e = Read(INPUT_KEYBOARD);
            EXPECT_EQ(e.x, lock.scancode);
            EXPECT_TRUE(GetShiftKeyStatus() & lock.bit);
        }
        e = Key(lock.scancode, false);
        EXPECT_TRUE(static_cast<uint32_t>(e.y) & lock.bit);
        e = Key(lock.scancode, true);
        EXPECT_FALSE(static_cast<uint32_t>(e.y) & lock.bit) << "the second press turns it off";
        EXPECT_EQ(static_cast<uint32_t>(e.y) >> KS_LEDSHIFT, 0u);
        Key(lock.scancode, false);
        EXPECT_EQ(FakeInput::leds, (std::vector<unsigned>{lock.led, 0}));
    }
    // Two locks on: both bits and both LEDs.
    Key(58, true);
    Key(58, false);
    LowLevelEvent e = Key(69, true);
    EXPECT_EQ(static_cast<uint32_t>(e.y), KS_CAPSLOCK | KS_NUMLOCK | 6u << KS_LEDSHIFT);
}

TEST_F(LowLevel, GetKeyStatusQueries) {
    Key(30, true);
    Buttons(ENGINE_BUTTON_EXTRA2 | ENGINE_BUTTON_LEFT, 100);
    const struct {
        unsigned key;
        int expected;
    } cases[] = {
        {30, 1},       {31, 0},      {255, 0},  {256, 0}, {0x1000, ENGINE_BUTTON_EXTRA2},
        {0x400, 0},    {0x1400, ENGINE_BUTTON_EXTRA2 | ENGINE_BUTTON_LEFT},
        {0x8000, 0},   {0xFFFFFFFFu, ENGINE_BUTTON_EXTRA2 | ENGINE_BUTTON_LEFT},
    };
    for (const auto& c : cases) EXPECT_EQ(GetKeyStatus(c.key), c.expected) << std::hex << c.key;
}

TEST(LowLevelStart, ConfigurationKeysOfTheEngine) {
    struct Case {
        const char* system;
        int result;
        const char* err;
    } cases[] = {
        {"ial_engine=Win\nmdev=/dev/mouse\nmtype=imps2\n", 0, ""},
        // Whatever is named, the host window's engine is used.
        {"ial_engine=dummy\nmdev=/dev/input/mice\nmtype=ps2\n", 0, ""},
        {"ial_engine=Win\nmtype=imps2\n", -18, ""},
        {"mdev=/dev/mouse\nmtype=imps2\n", -18, ""},
        {"ial_engine=Win\nmdev=/dev/mouse\n", -18, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        ScopedConfig scoped(std::string("[system]\ngal_engine=windib\n") + c.system);
        OutputCapture capture;
        EXPECT_EQ(StartInputEngine(), c.result);
        if (c.result == 0) {
            ASSERT_NE(g_inputEngine, nullptr);
            EXPECT_STREQ(g_inputEngine->name, "Win");
            EXPECT_STREQ(g_inputEngine->devicePath, "/dev/mouse");
            // A diagnostic line with its area prefix: the error stream.
            EXPECT_NE(capture.Err().find("IAL: Use Win engine.\n"), std::string::npos);
            EXPECT_EQ(capture.Out().find("IAL:"), std::string::npos);
            TerminateLowLevelEvents();
            g_inputEngine = nullptr;
        }
    }
    // A missing key fails the whole start.
    ScopedConfig scoped("[system]\ngal_engine=windib\nial_engine=Win\nmtype=imps2\n");
    EXPECT_EQ(InitLowLevelEvents(), 0);
    EXPECT_EQ(g_inputEngine, nullptr);
}

// --- Calibration ------------------------------------------------------------

class Calibration : public ::testing::Test {
protected:
    void TearDown() override { g_mouseCalibrationHook = nullptr; }
    static Point Map(int x, int y) {
        g_mouseCalibrationHook(&x, &y);
        return {x, y};
    }
};

TEST_F(Calibration, TheMeanOfFourFits) {
    // Screen = 2 * device + (10, -20); device points far enough out that
    // 32-bit products would overflow.
    const Point device[5] = {{0, 0}, {60000, 0}, {60000, 50000}, {0, 50000}, {30000, 20000}};
    Point screen[5];
    for (int i = 0; i < 5; ++i) screen[i] = {2 * device[i].x + 10, 2 * device[i].y - 20};
    ASSERT_EQ(SetMouseCalibrationParameters(device, screen), 1);
    ASSERT_NE(g_mouseCalibrationHook, nullptr);
    const Point cases[] = {{0, 0}, {100, 200}, {59999, 49999}, {-7, 3}};
    for (const Point& p : cases) {
        const Point q = Map(p.x, p.y);
        EXPECT_NEAR(q.x, 2 * p.x + 10, 1) << p.x << "," << p.y;
        EXPECT_NEAR(q.y, 2 * p.y - 20, 1) << p.x << "," << p.y;
    }
    // A swap of the axes.
    for (int i = 0; i < 5; ++i) screen[i] = {device[i].y / 100, device[i].x / 100};
    ASSERT_EQ(SetMouseCalibrationParameters(device, screen), 1);
    const Point q = Map(30000, 10000);
    EXPECT_NEAR(q.x, 100, 1);
    EXPECT_NEAR(q.y, 300, 1);
}

TEST_F(Calibration, ACollinearTripleChangesNothing) {
    const Point device[5] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 40}};
    ASSERT_EQ(SetMouseCalibrationParameters(device, device), 1);
    EXPECT_EQ(Map(37, 61).x, 37);

    // The first three fits succeed, the fourth (0, 3, 4) is collinear: the
    // transform in use keeps all its coefficients.
    const Point bad[5] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}};
    Point doubled[5];
    for (int i = 0; i < 5; ++i) doubled[i] = {bad[i].x * 2, bad[i].y * 2};
    EXPECT_EQ(SetMouseCalibrationParameters(bad, doubled), 0);
    const Point q = Map(37, 61);
    EXPECT_EQ(q.x, 37);
    EXPECT_EQ(q.y, 61);

    EXPECT_EQ(SetMouseCalibrationParameters(nullptr, device), 0);
    EXPECT_EQ(SetMouseCalibrationParameters(device, nullptr), 0);
}

TEST(CalibrationHook, NotInstalledUntilCalibrated) {
    const Point same[5] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
    EXPECT_EQ(SetMouseCalibrationParameters(same, same), 0);
    EXPECT_EQ(g_mouseCalibrationHook, nullptr);
}

}  // namespace
