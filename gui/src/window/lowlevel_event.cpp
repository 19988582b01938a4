// Low-level events: the input engine in use, the key-state array and the
// key-status word, double clicks, key repeat and the lock keys.
//
// Everything here belongs to the event thread, which alone starts the engine
// and reads events. Other threads read the key-status word, the key states
// and the button bits through GetKeyStatus and GetShiftKeyStatus; those are
// single atomic words, so no lock is needed.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config.h"
#include "gdi.h"
#include "window.h"
#include "window/input_engines.h"

InputEngine* g_inputEngine = nullptr;
EventTimeout g_eventTimeout = {0, 0};

namespace {

constexpr uint32_t kDefaultDblClickTicks = 30;
constexpr long kDefaultRepeatDelay = 300000;    // microseconds before the first repeat
constexpr long kDefaultRepeatInterval = 50000;  // microseconds between repeats
// The tick runs 0 .. MAX_TICK_COUNT and then starts again at 0.
constexpr uint32_t kTickCycle = MAX_TICK_COUNT + 1;

// The engines, "Win" first: the first one stands in for an unknown name.
InputEngine g_engines[] = {
    {"Win", InitWinInputEngine, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, {}, nullptr},
    {"dummy", InitDummyInputEngine, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, {}, nullptr},
};

struct PressTick {
    bool held = false;  // a press waits for its double click
    uint32_t tick = 0;
};

struct LockKey {
    uint8_t scancode;
    bool on;
    bool released;  // a lock flips only on the first down after a release
};

struct LowLevelState {
    std::array<std::atomic<uint8_t>, 256> oldKeys{};
    uint8_t lastScancode = 0;  // the key a scan without change repeats; 0 none
    std::atomic<int> prevButtons{0};
    PressTick left, right;
    std::atomic<uint32_t> status{0};
    bool leftShift = false, rightShift = false;
    bool leftCtrl = false, rightCtrl = false;
    bool leftAlt = false, rightAlt = false;
    LockKey scroll{SCANCODE_SCROLLLOCK, false, true};
    LockKey num{SCANCODE_NUMLOCK, false, true};
    LockKey caps{SCANCODE_CAPSLOCK, false, true};
    uint32_t dblClickTicks = kDefaultDblClickTicks;
    long repeatDelay = kDefaultRepeatDelay;
    long repeatInterval = kDefaultRepeatInterval;
    int idleCount = 0;
    LowLevelEvent saved{};  // the last key or mouse event returned
};

LowLevelState g_ll;

uint32_t Now() { return g_tickCount.load(std::memory_order_relaxed); }

void SetTimeout(long microseconds) { g_eventTimeout = {0, microseconds}; }

// A decimal value of at most `digits` characters; false when the key is
// missing or the text is no number within 32 bits.
bool ReadNumber(const char* section, const char* key, int digits, long* value) {
    char text[16] = {};
    if (digits >= static_cast<int>(sizeof text)) digits = sizeof text - 1;
    if (GetGuiEtcValue(section, key, text, digits + 1) != ETC_OK) return false;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || v < INT32_MIN || v > INT32_MAX) return false;
    *value = static_cast<long>(v);
    return true;
}

void ReadTimingConfig() {
    g_ll.dblClickTicks = kDefaultDblClickTicks;
    long ms = 0;
    if (ReadNumber("mouse", "dblclicktime", 10, &ms) && ms > 0 && ms < 1000)
        g_ll.dblClickTicks = static_cast<uint32_t>(ms / 10);

    g_ll.repeatDelay = kDefaultRepeatDelay;
    g_ll.repeatInterval = kDefaultRepeatInterval;
    long interval = 0, delay = 0;
    if (ReadNumber("event", "repeatusec", 10, &interval) &&
        ReadNumber("event", "timeoutusec", 10, &delay) && interval >= 0 && delay > 0) {
        g_ll.repeatInterval = interval;
        g_ll.repeatDelay = delay;
    }
}

void ClearKeyState() {
    for (auto& key : g_ll.oldKeys) key.store(0, std::memory_order_relaxed);
    g_ll.lastScancode = 0;
    g_ll.status.store(0, std::memory_order_relaxed);
    g_ll.leftShift = g_ll.rightShift = g_ll.leftCtrl = g_ll.rightCtrl = false;
    g_ll.leftAlt = g_ll.rightAlt = false;
    for (LockKey* lock : {&g_ll.scroll, &g_ll.num, &g_ll.caps}) {
        lock->on = false;
        lock->released = true;
    }
    if (g_inputEngine && g_inputEngine->setLeds) g_inputEngine->setLeds(0);
}

// --- Idle reads ---------------------------------------------------------------

int ReadIdle(LowLevelEvent* e) {
    if (g_eventTimeout.seconds != 0 || g_eventTimeout.microseconds != 0) {
        g_ll.saved.type = LLE_TYPE_IDLE;  // the wait was cut short: no repeat is due
        return 0;
    }
    SetTimeout(g_ll.repeatInterval);
    const LowLevelEvent& saved = g_ll.saved;
    if (saved.type == LLE_TYPE_KEY && saved.event == LLE_KEY_DOWN) {
        *e = saved;
        e->y |= KS_REPEATED;
        return 1;
    }
    const bool buttonHeld = saved.type == LLE_TYPE_MOUSE &&
                            (saved.event == LLE_MOUSE_LEFTDOWN || saved.event == LLE_MOUSE_RIGHTDOWN ||
                             saved.event == LLE_MOUSE_THIRDDOWN);
    if (!buttonHeld) SetTimeout(g_ll.repeatDelay);
    e->type = LLE_TYPE_IDLE;
    e->count = ++g_ll.idleCount;
    return 1;
}

// --- Mouse --------------------------------------------------------------------

// An extra button stands for a press or release of its own unless a left or
// right button was down.
int ExtraButtonEvent(int previous, int code) {
    if (previous & ENGINE_BUTTON_LEFT) return LLE_MOUSE_LEFTUP;
    if (previous & ENGINE_BUTTON_RIGHT) return LLE_MOUSE_RIGHTUP;
    return code;
}

// The tick at which the engine had the press: one read late (a busy machine
// kept this thread waiting) counts from when it was made, so two clicks
// that came apart are no double click, and two quick ones stay one.
uint32_t PressedAt() {
    const int age = g_inputEngine && g_inputEngine->buttonsAge ? g_inputEngine->buttonsAge() : 0;
    const auto back = static_cast<uint32_t>(std::clamp(age, 0, static_cast<int>(MAX_TICK_COUNT)));
    const uint32_t now = Now();
    return now >= back ? now - back : now + (kTickCycle - back);
}

// Ticks between one press and the next one read, either way round. The
// engine reads presses in the order the host had them, yet the later one's
// tick may read earlier: its age rounds to whole ticks, and on a busy
// machine the clock falls behind while the reader gets to the press. Two
// presses within the double-click time of each other make a double click
// in either order of their ticks.
uint32_t TicksBetween(uint32_t then, uint32_t at) {
    const uint32_t ahead = at >= then ? at - then : at + (kTickCycle - then);
    return std::min(ahead, kTickCycle - ahead);
}

int LeftPressEvent() {
    const uint32_t at = PressedAt();
    if (g_ll.left.held && TicksBetween(g_ll.left.tick, at) <= g_ll.dblClickTicks) {
        g_ll.left.held = false;
        return LLE_MOUSE_LEFTDBLCLK;
    }
    g_ll.left = {true, at};
    return LLE_MOUSE_LEFTDOWN;
}

// A slow second right press does not start a new wait for a double click.
int RightPressEvent() {
    const uint32_t at = PressedAt();
    if (g_ll.right.held) {
        const bool quick = TicksBetween(g_ll.right.tick, at) <= g_ll.dblClickTicks;
        g_ll.right.held = false;
        return quick ? LLE_MOUSE_RIGHTDBLCLK : LLE_MOUSE_RIGHTDOWN;
    }
    g_ll.right = {true, at};
    return LLE_MOUSE_RIGHTDOWN;
}

// The event of a change from button bits p to b; -1 for none.
int ButtonEvent(int p, int b) {
    if (b & ENGINE_BUTTON_EXTRA1) return ExtraButtonEvent(p, LLE_MOUSE_THIRDDOWN);
    if (b & ENGINE_BUTTON_EXTRA2) return ExtraButtonEvent(p, LLE_MOUSE_THIRDUP);
    if (!(p & ENGINE_BUTTON_LEFT) && (b & ENGINE_BUTTON_LEFT)) return LeftPressEvent();
    if ((p & ENGINE_BUTTON_LEFT) && !(b & ENGINE_BUTTON_LEFT)) return LLE_MOUSE_LEFTUP;
    if (!(p & ENGINE_BUTTON_RIGHT) && (b & ENGINE_BUTTON_RIGHT)) return RightPressEvent();
    if ((p & ENGINE_BUTTON_RIGHT) && !(b & ENGINE_BUTTON_RIGHT)) return LLE_MOUSE_RIGHTUP;
    return -1;
}

uint32_t ButtonStatus(int buttons) {
    uint32_t bits = 0;
    if (buttons & ENGINE_BUTTON_LEFT) bits |= KS_LEFTBUTTON;
    if (buttons & ENGINE_BUTTON_RIGHT) bits |= KS_RIGHTBUTTON;
    if (buttons & (ENGINE_BUTTON_EXTRA1 | ENGINE_BUTTON_EXTRA2)) bits |= KS_EXTRABUTTON;
    return bits;
}

// 1 with a mouse event in e, 0 when the mouse gave none.
int ReadMouse(LowLevelEvent* e) {
    e->type = LLE_TYPE_MOUSE;
    int x = 0, y = 0, b = 0;
    const bool moved = UpdateMouseCursor(&x, &y, &b);
    e->x = x;
    e->y = y;
    const int p = g_ll.prevButtons.load(std::memory_order_relaxed);
    if (moved) {
        e->event = LLE_MOUSE_MOVED;
        g_ll.left.held = g_ll.right.held = false;  // a move cancels a double click
        if (b == p || (p & (ENGINE_BUTTON_EXTRA1 | ENGINE_BUTTON_EXTRA2))) {
            SetTimeout(g_ll.repeatDelay);
            return 1;
        }
    }
    const int code = ButtonEvent(p, b);
    if (code < 0) return 0;
    e->event = code;
    g_ll.prevButtons.store(b, std::memory_order_relaxed);
    uint32_t status = g_ll.status.load(std::memory_order_relaxed) & ~0xF000u;
    status |= ButtonStatus(b);
    g_ll.status.store(status, std::memory_order_relaxed);
    e->keyStatus = static_cast<int32_t>(status);
    g_ll.saved = *e;
    SetTimeout(g_ll.repeatDelay);
    return 1;
}

// --- Keys ---------------------------------------------------------------------

uint32_t ModifierAndLockBits() {
    uint32_t bits = 0;
    if (g_ll.rightShift) bits |= KS_RIGHTSHIFT;
    if (g_ll.leftShift) bits |= KS_LEFTSHIFT;
    if (g_ll.rightAlt) bits |= KS_RIGHTALT;
    if (g_ll.leftAlt) bits |= KS_LEFTALT;
    if (g_ll.rightCtrl) bits |= KS_RIGHTCTRL;
    if (g_ll.leftCtrl) bits |= KS_LEFTCTRL;
    if (g_ll.scroll.on) bits |= KS_SCROLLLOCK;
    if (g_ll.num.on) bits |= KS_NUMLOCK;
    if (g_ll.caps.on) bits |= KS_CAPSLOCK;
    return bits;
}

bool* ModifierFlag(uint8_t scancode) {
    switch (scancode) {
    case SCANCODE_LEFTCTRL: return &g_ll.leftCtrl;
    case SCANCODE_LEFTSHIFT: return &g_ll.leftShift;
    case SCANCODE_RIGHTSHIFT: return &g_ll.rightShift;
    case SCANCODE_LEFTALT: return &g_ll.leftAlt;
    case SCANCODE_RIGHTCTRL: return &g_ll.rightCtrl;
    case SCANCODE_RIGHTALT: return &g_ll.rightAlt;
    default: return nullptr;
    }
}

LockKey* LockOf(uint8_t scancode) {
    for (LockKey* lock : {&g_ll.caps, &g_ll.num, &g_ll.scroll})
        if (lock->scancode == scancode) return lock;
    return nullptr;
}

// The modifiers, locks and LEDs after a key changed.
uint32_t UpdateShiftState(uint8_t scancode, bool down) {
    uint32_t status = g_ll.status.load(std::memory_order_relaxed);
    if (bool* flag = ModifierFlag(scancode)) *flag = down;
    if (LockKey* lock = LockOf(scancode)) {
        if (down && lock->released) {
            lock->on = !lock->on;
            const unsigned leds = (g_ll.scroll.on ? 1u : 0u) | (g_ll.num.on ? 2u : 0u) |
                                  (g_ll.caps.on ? 4u : 0u);
            if (g_inputEngine->setLeds) g_inputEngine->setLeds(leds);
            status = leds << KS_LEDSHIFT;
        }
        lock->released = !down;
    }
    status = (status & ~0xFFFu) | ModifierAndLockBits();
    const int p = g_ll.prevButtons.load(std::memory_order_relaxed);
    if (p & ENGINE_BUTTON_LEFT) status |= KS_LEFTBUTTON;
    else if (p & ENGINE_BUTTON_RIGHT) status |= KS_RIGHTBUTTON;
    return status;
}

// 1 with a key event in e, 0 when there is none. n keys of the engine's
// array are valid.
int ReadKeys(LowLevelEvent* e, int n) {
    e->type = LLE_TYPE_KEY;
    const uint8_t* states = g_inputEngine->keyStates ? g_inputEngine->keyStates() : nullptr;
    if (!states) return 0;
    int changed = 0;
    for (int k = 1; k < n; ++k) {
        const bool was = g_ll.oldKeys[k].load(std::memory_order_relaxed) != 0;
        if (was == (states[k] != 0)) continue;
        changed = k;
        e->event = was ? LLE_KEY_UP : LLE_KEY_DOWN;
        break;
    }
    uint32_t status = g_ll.status.load(std::memory_order_relaxed);
    if (changed) {
        const auto scancode = static_cast<uint8_t>(changed);
        e->x = scancode;
        const bool down = e->event == LLE_KEY_DOWN;
        if (down) g_ll.lastScancode = scancode;
        else if (scancode == g_ll.lastScancode) g_ll.lastScancode = 0;  // nothing left to repeat
        status = UpdateShiftState(scancode, down);
        g_ll.status.store(status, std::memory_order_relaxed);
    } else {
        // No change: the key pressed last is still down and repeats.
        if (g_ll.lastScancode == 0) return 0;
        e->event = LLE_KEY_DOWN;
        e->x = g_ll.lastScancode;
    }
    e->y = static_cast<int32_t>(status);
    for (int k = 0; k < n; ++k) g_ll.oldKeys[k].store(states[k], std::memory_order_relaxed);
    g_ll.saved = *e;
    SetTimeout(g_ll.repeatDelay);
    return 1;
}

}  // namespace

int StartInputEngine(void) {
    char engineName[INPUT_ENGINE_NAME_LEN] = {};
    char device[256] = {};
    char mouseType[16] = {};
    if (GetGuiEtcValue("system", "ial_engine", engineName, sizeof engineName) != ETC_OK ||
        GetGuiEtcValue("system", "mdev", device, sizeof device) != ETC_OK ||
        GetGuiEtcValue("system", "mtype", mouseType, sizeof mouseType) != ETC_OK)
        return -18;
    // The host window is the only input there is, whatever the file says.
    std::snprintf(engineName, sizeof engineName, "%s", "Win");
    std::snprintf(device, sizeof device, "%s", "/dev/mouse");
    std::snprintf(mouseType, sizeof mouseType, "%s", "imps2");

    InputEngine* engine = nullptr;
    for (InputEngine& candidate : g_engines) {
        if (std::strncmp(candidate.name, engineName, INPUT_ENGINE_NAME_LEN) == 0) {
            engine = &candidate;
            break;
        }
    }
    if (!engine) {
        std::fprintf(stderr, "IAL: Does not find the request engine: %s.\n", engineName);
        engine = &g_engines[0];
        std::fprintf(stderr, "IAL: Use the first engine: %s\n", engine->name);
    }
    std::snprintf(engine->devicePath, sizeof engine->devicePath, "%s", device);
    if (!engine->init(engine, engine->devicePath, mouseType)) {
        std::fprintf(stderr, "IAL: Init IAL engine failure.\n");
        return -21;
    }
    g_inputEngine = engine;
    std::fprintf(stderr, "IAL: Use %s engine.\n", engine->name);
    return 0;
}

int InitLowLevelEvents(void) {
    ReadTimingConfig();
    if (StartInputEngine() != 0) return 0;
    g_ll.prevButtons.store(0, std::memory_order_relaxed);
    g_ll.left = g_ll.right = PressTick{};
    ClearKeyState();
    g_ll.idleCount = 0;
    g_ll.saved = LowLevelEvent{};
    SetTimeout(g_ll.repeatDelay);
    return 1;
}

void TerminateLowLevelEvents(void) {
    if (g_inputEngine && g_inputEngine->term) g_inputEngine->term();
}

int ReadLowLevelEvent(int which, LowLevelEvent* e) {
    InputEngine* engine = g_inputEngine;
    if (!e || !engine) return 0;
    which &= INPUT_MOUSE | INPUT_KEYBOARD;
    if ((which & INPUT_MOUSE) && !(engine->updateMouse && engine->updateMouse()))
        which &= ~INPUT_MOUSE;
    int keys = 0;
    if (which & INPUT_KEYBOARD) {
        keys = engine->updateKeyboard ? engine->updateKeyboard() : 0;
        if (keys > 256) keys = 256;
        if (keys <= 0) which &= ~INPUT_KEYBOARD;
    }
    if (which == 0) return ReadIdle(e);

    g_ll.idleCount = 0;
    if (which & INPUT_MOUSE) {
        if (ReadMouse(e)) return 1;
        if (!(which & INPUT_KEYBOARD)) {
            g_ll.saved.type = LLE_TYPE_IDLE;
            return 0;
        }
    }
    return ReadKeys(e, keys);
}

int GetKeyStatus(unsigned int key) {
    if (key & 0xF000u)
        return g_ll.prevButtons.load(std::memory_order_relaxed) & static_cast<int>(key >> 8);
    if (key < 256) return g_ll.oldKeys[key].load(std::memory_order_relaxed);
    return 0;
}

DWORD GetShiftKeyStatus(void) { return g_ll.status.load(std::memory_order_relaxed); }
