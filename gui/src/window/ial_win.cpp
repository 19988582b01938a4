// The "Win" input engine: the mouse and keys of the host window.
//
// The host-window thread records the buttons, the pointer and each key
// message, queues the button states, the runs of moves between them and the
// key records, and signals "MOUSE" or "kbd"; this engine waits on the two
// events on the event thread and takes one queued entry a read, signalling
// its event again while more wait, so nothing typed, clicked or moved
// between two wake-ups is lost, and of keys and the mouse's input both
// waiting, the older first. The codes of the key records come from the host
// layer's key table as they are. The pointer copy, button state and key
// states are the event thread's alone; the pointer copy is also placed by
// the cursor (SetCursorPos, any thread), so it is atomic.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>

#include "graphics/host_window.h"
#include "window.h"
#include "window/input_engines.h"

namespace {

struct WinInput {
    std::atomic<int> x{0};
    std::atomic<int> y{0};
    int32_t buttons = 0;  // host state: 1 left, 2 right, 4 middle, 0 none
    std::chrono::steady_clock::time_point buttonsAt{};  // when the host had them
    std::array<uint8_t, 256> keys{};
    uint8_t lastKey = 0;  // the key whose record came last while down
};

WinInput g_win;

// Each entry comes with the place the window had it at: the pointer may
// have gone on (a quick second click elsewhere, a move after a release)
// before this thread reads it. A button state brings the buttons and when
// the host had them; a run of moves only its place, so a move is read with
// the buttons of the state before it (a move before a release is still a
// drag). The pointer moves only by queued entries: with nothing queued (a
// wake-up whose entry an earlier read took) it stays where the last one put
// it, and the pointer as it stands, which may be a move not yet queued
// behind a key, is never read ahead of its turn. A place outside the window
// keeps the last one inside.
int UpdateMouse() {
    HostMouseInput input{};
    bool more = false;
    if (!TakeHostMouseInput(&input, &more)) return 1;
    if (more) HostSignalEvent(g_hostMouseEvent.load());
    if (!input.moved) {
        g_win.buttons = input.record.state;
        g_win.buttonsAt = input.record.at;
    }
    if (input.record.inside) {
        g_win.x = input.record.x;
        g_win.y = input.record.y;
    }
    return 1;
}

// Ticks (10 ms) since the host had the buttons mouse buttons reports.
int ButtonsAge() {
    const auto age = std::chrono::steady_clock::now() - g_win.buttonsAt;
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(age).count() / 10;
    return static_cast<int>(std::clamp<decltype(ticks)>(ticks, 0, 100000));
}

// The pointer moves only with the host's mouse; the engine's copy of it is
// what the cursor reads, so placing the cursor (the start puts it at the
// screen centre) sets the copy until the host pointer moves.
void SetMousePosition(int x, int y) {
    g_win.x = x;
    g_win.y = y;
}

void MousePosition(int* x, int* y) {
    if (x) *x = g_win.x;
    if (y) *y = g_win.y;
}

int MouseButtons() {
    switch (g_win.buttons) {
    case HOST_BUTTON_LEFT: return ENGINE_BUTTON_LEFT;
    case HOST_BUTTON_RIGHT: return ENGINE_BUTTON_RIGHT;
    case HOST_BUTTON_MIDDLE: return ENGINE_BUTTON_MIDDLE;
    default: return 0;
    }
}

// Every code of the key table counts, the recorder's own keys (up to 189)
// among them, so all 256 states are valid; 0 when no record waits.
int UpdateKeyboard() {
    HostKeyRecord record{};
    bool more = false;
    if (!TakeHostKeyRecord(&record, &more)) return 0;
    if (more) HostSignalEvent(g_hostKeyEvent.load());
    if (record.last != 0) return static_cast<int>(g_win.keys.size());
    const uint32_t high = record.scan >> 16;
    if (high != 0 || record.pressed == 1) {
        const uint8_t code = high & 0xFF;
        g_win.keys[code] = record.pressed;
        if (record.pressed) g_win.lastKey = code;
    } else {
        g_win.keys[g_win.lastKey] = 0;
    }
    return static_cast<int>(g_win.keys.size());
}

const uint8_t* KeyStates() { return g_win.keys.data(); }

// No time limit: a held key repeats through the host's own key repeat.
// With keys and clicks both waiting, the one the window had first is read
// first (a digit typed before a click on OK reaches its field before OK; a
// move over a button before the Enter typed next), and the other event
// stays signalled for the next wait.
int WaitEvent(int, void*, void*, void*, EventTimeout*) {
    HostEvent* mouse = g_hostMouseEvent.load();
    HostEvent* key = g_hostKeyEvent.load();
    const int woke = HostWaitEither(mouse, key, -1);
    if (woke < 0) return 0;
    switch (HostOlderQueuedInput()) {
    case HOST_INPUT_KEY:
        if (woke == 0) HostSignalEvent(mouse);
        return INPUT_KEYBOARD;
    case HOST_INPUT_BUTTON:
        if (woke == 1) HostSignalEvent(key);
        return INPUT_MOUSE;
    default: return woke == 0 ? INPUT_MOUSE : INPUT_KEYBOARD;
    }
}

void Term() { StopHostInputEngine(); }

}  // namespace

int StartHostInputEngine(void) {
    StopHostInputEngine();  // a second start must not leave the first handles open
    HostEvent* mouse = HostCreateEvent("MOUSE");
    if (!mouse) return 0;
    HostEvent* key = HostCreateEvent("kbd");
    if (!key) {
        HostCloseEvent(mouse);
        return -1;
    }
    g_win.x = 0;
    g_win.y = 0;
    g_win.buttons = 0;
    g_win.buttonsAt = {};
    g_win.keys.fill(0);
    g_win.lastKey = 0;
    g_hostMouseButtons.store(0);
    ClearHostInputQueues();
    g_hostMouseEvent.store(mouse);
    g_hostKeyEvent.store(key);
    return 1;
}

void StopHostInputEngine(void) {
    HostCloseEvent(g_hostMouseEvent.exchange(nullptr));
    HostCloseEvent(g_hostKeyEvent.exchange(nullptr));
}

int InitWinInputEngine(InputEngine* engine, const char*, const char*) {
    const int started = StartHostInputEngine();
    if (started != 1) {
        std::fprintf(stderr, started == 0 ? "IAL: Can not open mouse-like device!\n"
                                          : "IAL: Can not open kbd-like device!\n");
        return 0;
    }
    engine->term = Term;
    engine->updateMouse = UpdateMouse;
    engine->mousePosition = MousePosition;
    engine->setMousePosition = SetMousePosition;
    engine->mouseButtons = MouseButtons;
    engine->setMouseRange = nullptr;
    engine->updateKeyboard = UpdateKeyboard;
    engine->keyStates = KeyStates;
    engine->setLeds = nullptr;
    engine->waitEvent = WaitEvent;
    engine->buttonsAge = ButtonsAge;
    return 1;
}
