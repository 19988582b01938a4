// Screens of the program as a user reaches them, for the live view's
// program tests: what has the keys, a box and its text, a control found on
// the screen and clicked at the host window, and the first menus opened by
// key and click. Every wait is for the state wanted, within kLimit.
#pragma once

#include <SDL.h>

#include <chrono>
#include <string>

#include "config.h"
#include "main_menu.h"
#include "program_fixture.h"
#include "system_menu.h"

namespace {
namespace program_screens {

using std::chrono::milliseconds;

constexpr auto kLimit = kProgramWait;

// The main menu's and the maintenance menu's picture buttons.
constexpr int kMainSearch = 4785, kMainEvents = 4786, kMainSettings = 4789, kMainMaintenance = 4790;
constexpr int kMaintenanceLog = 4785;

// ---- What the user sees ----

HWND Active() { return GetActiveWindow(); }

bool IsSet(HWND w) { return w && w != HWND_INVALID && IsWindow(w); }

bool IsBox(HWND w) { return IsSet(w) && (w->Style & STYLE_MSGBOX); }

// A box's text: its static without an id.
std::string BoxText(HWND box) {
    std::string text;
    for (HWND c = GetNextChild(box, nullptr); IsSet(c); c = GetNextChild(box, c))
        if (c->ID == 0 && c->Caption) text = c->Caption;
    return text;
}

std::string Caption(const char* section, const char* key) {
    CtrlInfo* info = nullptr;
    return GetCtrlInfo(section, key, &info) == 1 && info && info->caption ? info->caption : "";
}

// The shown control of that id under w, at any depth (the pages of a sheet
// lie under the sheet).
HWND FindShown(HWND w, int id) {
    for (HWND c = GetNextChild(w, nullptr); IsSet(c); c = GetNextChild(w, c)) {
        if (!(c->Style & STYLE_VISIBLE)) continue;
        if (c->ID == id) return c;
        if (HWND inner = FindShown(c, id)) return inner;
    }
    return nullptr;
}

Rect ScreenRectOf(HWND w) {
    Rect rc{};
    GetClientRect(w, &rc);
    ClientToScreen(w, &rc.left, &rc.top);
    ClientToScreen(w, &rc.right, &rc.bottom);
    return rc;
}

// A left click on the middle of a control, or at (dx, dy) inside it.
bool Click(HWND root, int id, int dx = -1, int dy = -1) {
    const HWND c = FindShown(root, id);
    if (!c) return false;
    const Rect rc = ScreenRectOf(c);
    PushHostClick(dx < 0 ? (rc.left + rc.right) / 2 : rc.left + dx, dy < 0 ? (rc.top + rc.bottom) / 2 : rc.top + dy,
                  SDL_BUTTON_LEFT);
    return true;
}

// The window that has the keys once it is the one wanted; nullptr when it
// never comes.
HWND WaitActive(bool (*wanted)(HWND)) {
    HWND found = nullptr;
    WaitFor(
        [&] {
            const HWND a = Active();
            if (IsSet(a) && (a->Style & STYLE_VISIBLE) && wanted(a)) found = a;
            return found != nullptr;
        },
        kLimit);
    return found;
}

// From the screen that has the keys, a click on its control id opens the
// one wanted.
HWND ClickTo(HWND from, int id, bool (*wanted)(HWND)) {
    if (!from || !Click(from, id)) return nullptr;
    return WaitActive(wanted);
}

HWND MainMenu() {
    PushHostKey(SDL_SCANCODE_F1);
    return WaitActive([](HWND w) { return w == GetMainMenuWindow(); });
}

HWND SettingsMenu() {
    return ClickTo(MainMenu(), kMainSettings, [](HWND w) { return w == GetSysMenuWindow(); });
}

}  // namespace program_screens
}  // namespace
