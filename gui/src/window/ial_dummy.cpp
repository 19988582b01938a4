// The "dummy" input engine: a pointer that stays at (0, 0), no buttons and no
// keys; its wait only lets time pass.
#include <chrono>
#include <thread>

#include "window.h"
#include "window/input_engines.h"

namespace {

// Fills an InputEngine with functions that report these fixed values, so the window code can run
// without an input device. Calls it does not support are left null.
int g_dummyX = 0;
int g_dummyY = 0;
int g_dummyButtons = 0;

int UpdateMouse() { return 1; }

void MousePosition(int* x, int* y) {
    if (x) *x = g_dummyX;
    if (y) *y = g_dummyY;
}

int MouseButtons() { return g_dummyButtons; }
int UpdateKeyboard() { return 0; }
// The null goes with the count of 0 from UpdateKeyboard: there are no states to index.
const uint8_t* KeyStates() { return nullptr; }

int WaitEvent(int, void*, void*, void*, EventTimeout*) {
    // The pause keeps a loop that calls this repeatedly from spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return 0;
}

void Term() {}

}  // namespace

int InitDummyInputEngine(InputEngine* engine, const char*, const char*) {
    engine->term = Term;
    engine->updateMouse = UpdateMouse;
    engine->mousePosition = MousePosition;
    engine->setMousePosition = nullptr;
    engine->mouseButtons = MouseButtons;
    engine->setMouseRange = nullptr;
    engine->updateKeyboard = UpdateKeyboard;
    engine->keyStates = KeyStates;
    engine->setLeds = nullptr;
    engine->waitEvent = WaitEvent;
    g_dummyX = g_dummyY = g_dummyButtons = 0;
    return 1;
}
