// Host keys to the scan word of a key message. Two tables: the PC keys by
// their set-1 scan codes, with the extended-key flag on the keys of the
// cursor and editing blocks, the right control and alt keys, keypad Enter
// and keypad slash; and the recorder's own keys (front panel and remote),
// which a PC keyboard lacks, on the host keys that stand in for them. The
// window procedure asks the second table first.
#include <SDL.h>

#include <array>

#include "host_window.h"

namespace {

struct ScanCode {
    uint8_t code;
    bool extended;
};

constexpr std::array<ScanCode, SDL_NUM_SCANCODES> MakePcKeyTable() {
    std::array<ScanCode, SDL_NUM_SCANCODES> t{};
    auto set = [&t](SDL_Scancode key, uint8_t code, bool extended = false) {
        t[key] = {code, extended};
    };
    set(SDL_SCANCODE_ESCAPE, 0x01);
    const SDL_Scancode digits[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                                   SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8,
                                   SDL_SCANCODE_9, SDL_SCANCODE_0};
    for (int i = 0; i < 10; ++i) set(digits[i], static_cast<uint8_t>(0x02 + i));
    set(SDL_SCANCODE_MINUS, 0x0C);
    set(SDL_SCANCODE_EQUALS, 0x0D);
    set(SDL_SCANCODE_BACKSPACE, 0x0E);
    set(SDL_SCANCODE_TAB, 0x0F);
    const SDL_Scancode row1[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R,
                                 SDL_SCANCODE_T, SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I,
                                 SDL_SCANCODE_O, SDL_SCANCODE_P};
    for (int i = 0; i < 10; ++i) set(row1[i], static_cast<uint8_t>(0x10 + i));
    set(SDL_SCANCODE_LEFTBRACKET, 0x1A);
    set(SDL_SCANCODE_RIGHTBRACKET, 0x1B);
    set(SDL_SCANCODE_RETURN, 0x1C);
    set(SDL_SCANCODE_LCTRL, 0x1D);
    const SDL_Scancode row2[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D,
                                 SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H,
                                 SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L};
    for (int i = 0; i < 9; ++i) set(row2[i], static_cast<uint8_t>(0x1E + i));
    set(SDL_SCANCODE_SEMICOLON, 0x27);
    set(SDL_SCANCODE_APOSTROPHE, 0x28);
    set(SDL_SCANCODE_GRAVE, 0x29);
    set(SDL_SCANCODE_LSHIFT, 0x2A);
    set(SDL_SCANCODE_BACKSLASH, 0x2B);
    const SDL_Scancode row3[] = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V,
                                 SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M};
    for (int i = 0; i < 7; ++i) set(row3[i], static_cast<uint8_t>(0x2C + i));
    set(SDL_SCANCODE_COMMA, 0x33);
    set(SDL_SCANCODE_PERIOD, 0x34);
    set(SDL_SCANCODE_SLASH, 0x35);
    set(SDL_SCANCODE_RSHIFT, 0x36);
    set(SDL_SCANCODE_KP_MULTIPLY, 0x37);
    set(SDL_SCANCODE_LALT, 0x38);
    set(SDL_SCANCODE_SPACE, 0x39);
    set(SDL_SCANCODE_CAPSLOCK, 0x3A);
    for (int i = 0; i < 10; ++i)
        set(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), static_cast<uint8_t>(0x3B + i));
    set(SDL_SCANCODE_NUMLOCKCLEAR, 0x45);
    set(SDL_SCANCODE_SCROLLLOCK, 0x46);
    set(SDL_SCANCODE_KP_7, 0x47);
    set(SDL_SCANCODE_KP_8, 0x48);
    set(SDL_SCANCODE_KP_9, 0x49);
    set(SDL_SCANCODE_KP_MINUS, 0x4A);
    set(SDL_SCANCODE_KP_4, 0x4B);
    set(SDL_SCANCODE_KP_5, 0x4C);
    set(SDL_SCANCODE_KP_6, 0x4D);
    set(SDL_SCANCODE_KP_PLUS, 0x4E);
    set(SDL_SCANCODE_KP_1, 0x4F);
    set(SDL_SCANCODE_KP_2, 0x50);
    set(SDL_SCANCODE_KP_3, 0x51);
    set(SDL_SCANCODE_KP_0, 0x52);
    set(SDL_SCANCODE_KP_PERIOD, 0x53);
    set(SDL_SCANCODE_NONUSBACKSLASH, 0x56);
    set(SDL_SCANCODE_F11, 0x57);
    set(SDL_SCANCODE_F12, 0x58);
    // The extended keys share their codes with the keypad and the left-hand
    // modifiers; bit 24 of the key word tells them apart.
    set(SDL_SCANCODE_KP_ENTER, 0x1C, true);
    set(SDL_SCANCODE_RCTRL, 0x1D, true);
    set(SDL_SCANCODE_KP_DIVIDE, 0x35, true);
    set(SDL_SCANCODE_PRINTSCREEN, 0x37, true);
    set(SDL_SCANCODE_RALT, 0x38, true);
    set(SDL_SCANCODE_HOME, 0x47, true);
    set(SDL_SCANCODE_UP, 0x48, true);
    set(SDL_SCANCODE_PAGEUP, 0x49, true);
    set(SDL_SCANCODE_LEFT, 0x4B, true);
    set(SDL_SCANCODE_RIGHT, 0x4D, true);
    set(SDL_SCANCODE_END, 0x4F, true);
    set(SDL_SCANCODE_DOWN, 0x50, true);
    set(SDL_SCANCODE_PAGEDOWN, 0x51, true);
    set(SDL_SCANCODE_INSERT, 0x52, true);
    set(SDL_SCANCODE_DELETE, 0x53, true);
    set(SDL_SCANCODE_LGUI, 0x5B, true);
    set(SDL_SCANCODE_RGUI, 0x5C, true);
    set(SDL_SCANCODE_APPLICATION, 0x5D, true);
    return t;
}

constexpr auto kPcKeys = MakePcKeyTable();

// The recorder's keys that a PC keyboard lacks. The window system reads only
// bits 16..23 of the key word, so the cursor block's set-1 codes (0xE0 48
// and so on) would reach it as the numeric keypad's; the recorder's
// direction and editing keys carry codes of their own (102..111), which
// every list, edit, spin box and editor tests. The other front-panel and
// remote keys (120 and 127..189) sit on the function keys and the keypad.
// F10 stays the host's system key and is never recorded.
struct PanelKey {
    SDL_Scancode host;
    uint8_t code;
    const char* name;  // the recorder key and what the screens do with it
};

constexpr PanelKey kPanelKeys[] = {
    // Direction and editing keys.
    {SDL_SCANCODE_HOME, 102, "Home: first item, caret to the start, trackbar to its minimum"},
    {SDL_SCANCODE_UP, 103, "Up: previous item, spin up, live view previous page, "
                           "playback faster, PTZ tilt up"},
    {SDL_SCANCODE_PAGEUP, 104, "Page Up: list page up, fast spin"},
    {SDL_SCANCODE_LEFT, 105, "Left: previous item, caret left, live view previous page, "
                             "playback step back, PTZ pan left"},
    {SDL_SCANCODE_RIGHT, 106, "Right: next item, caret right, live view next page, "
                              "playback step forward, PTZ pan right"},
    {SDL_SCANCODE_END, 107, "End: last item, caret to the end, trackbar to its maximum"},
    {SDL_SCANCODE_DOWN, 108, "Down: next item, spin down, live view next page, "
                             "playback slower, PTZ tilt down"},
    {SDL_SCANCODE_PAGEDOWN, 109, "Page Down: list page down, fast spin"},
    {SDL_SCANCODE_INSERT, 110, "Insert: overwrite mode of an edit"},
    {SDL_SCANCODE_DELETE, 111, "Delete: deletes at the caret"},
    // Front-panel keys on the function keys.
    {SDL_SCANCODE_F1, 127, "Menu: main menu from the live view, playback bar shown or "
                           "hidden, PTZ wiper"},
    {SDL_SCANCODE_F2, 150, "Play: instant playback from the live view, playback audio, "
                           "PTZ auto pan"},
    {SDL_SCANCODE_F3, 151, "Record: manual record from the live view, PTZ preset entry"},
    {SDL_SCANCODE_F4, 152, "PTZ: PTZ control from the live view, PTZ zoom out"},
    {SDL_SCANCODE_F5, 153, "Multi-screen: next live layout, all motion cells on, "
                           "PTZ focus far"},
    {SDL_SCANCODE_F6, 154, "Clear: clears the areas of the mask, tamper and motion "
                           "editors, PTZ focus near"},
    {SDL_SCANCODE_F7, 155, "Direction / all: playback direction, toggles every check of "
                           "a chooser list"},
    {SDL_SCANCODE_F8, 156, "Next: next property page, playback single or split view, "
                           "the other OSD box"},
    {SDL_SCANCODE_F9, 157, "Output: moves the interface to the other output, PTZ iris close"},
    {SDL_SCANCODE_F11, 184, "Alarm: alarm and exception list from the live view, "
                            "PTZ iris open"},
    {SDL_SCANCODE_F12, 120, "Power: closes the screens and asks to shut down"},
    // Remote-control keys on the numeric keypad. The digits are channel
    // keys where the live view, playback and PTZ control take them, every
    // channel two digits in a row (0 then 3 is channel 3, 1 then 2 channel
    // 12), as on a panel without doubled digit keys; in a field that takes
    // characters they type their digits (key translation).
    {SDL_SCANCODE_KP_1, 131, "Digit 1: channel 1, PTZ preset digit"},
    {SDL_SCANCODE_KP_2, 132, "Digit 2: channel 2"},
    {SDL_SCANCODE_KP_3, 133, "Digit 3: channel 3"},
    {SDL_SCANCODE_KP_4, 134, "Digit 4: channel 4"},
    {SDL_SCANCODE_KP_5, 135, "Digit 5: channel 5"},
    {SDL_SCANCODE_KP_6, 136, "Digit 6: channel 6"},
    {SDL_SCANCODE_KP_7, 137, "Digit 7: channel 7"},
    {SDL_SCANCODE_KP_8, 138, "Digit 8: channel 8"},
    {SDL_SCANCODE_KP_9, 139, "Digit 9: channel 9"},
    {SDL_SCANCODE_KP_0, 140, "Digit 0: channel 10, or the 0 of a two-digit channel"},
    {SDL_SCANCODE_KP_ENTER, 180, "Panel Enter: starts editing the focused field (a second one "
                                 "ends a spin box's), PTZ zoom in stop"},
    {SDL_SCANCODE_KP_PERIOD, 147, "Select: toggles or opens the highlighted row, keyboard "
                                  "cursor of the area editors, playback clip, PTZ zoom in"},
    {SDL_SCANCODE_KP_MULTIPLY, 189, "All / light: toggles every check of a list, PTZ light"},
    {SDL_SCANCODE_KP_PLUS, 128, "Panel open: the panel-open dialog from the live view"},
    {SDL_SCANCODE_KP_MINUS, 181, "Zoom out stop: PTZ zoom out stop"},
};

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> MakePanelKeyTable() {
    std::array<uint8_t, SDL_NUM_SCANCODES> t{};
    for (const PanelKey& key : kPanelKeys) t[key.host] = key.code;
    return t;
}

constexpr auto kPanelCodes = MakePanelKeyTable();

// The playback keys of the remote that have no key of their own here: the
// speeds and the frame steps, on the numeric keypad with Shift held.
constexpr PanelKey kShiftedPanelKeys[] = {
    {SDL_SCANCODE_KP_0, 163, "Normal speed"},
    {SDL_SCANCODE_KP_1, 164, "Speed x2"},
    {SDL_SCANCODE_KP_2, 166, "Speed x4"},
    {SDL_SCANCODE_KP_3, 168, "Speed x8"},
    {SDL_SCANCODE_KP_4, 169, "Speed max"},
    {SDL_SCANCODE_KP_5, 171, "Speed 1/2"},
    {SDL_SCANCODE_KP_6, 173, "Speed 1/4"},
    {SDL_SCANCODE_KP_7, 175, "Speed 1/8"},
    {SDL_SCANCODE_KP_8, 177, "Single frame"},
    {SDL_SCANCODE_KP_9, 162, "Speed key: normal speed"},
    {SDL_SCANCODE_KP_PLUS, 178, "Frame forward"},
    {SDL_SCANCODE_KP_MINUS, 179, "Frame backward"},
};

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> MakeShiftedKeyTable() {
    std::array<uint8_t, SDL_NUM_SCANCODES> t{};
    for (const PanelKey& key : kShiftedPanelKeys) t[key.host] = key.code;
    return t;
}

constexpr auto kShiftedCodes = MakeShiftedKeyTable();

// The shifted code a host key went down with, so that it comes up with the
// same code whenever Shift is let go. The host window's thread alone.
std::array<uint8_t, SDL_NUM_SCANCODES> g_shiftedDown{};

uint16_t StateBits(bool released, bool repeat) {
    uint16_t bits = 0;
    if (released || repeat) bits |= 1u << 14;  // bit 30: the key was down before
    if (released) bits |= 1u << 15;            // bit 31: transition
    return bits;
}

}  // namespace

uint16_t HostScanWordHigh(int sdlScancode, bool released, bool repeat) {
    if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    const ScanCode key = kPcKeys[sdlScancode];
    if (key.code == 0) return 0;
    uint16_t high = key.code;
    if (key.extended) high |= 1u << 8;  // bit 24 of the key word
    return high | StateBits(released, repeat);
}

int HostPanelKeyCode(int sdlScancode) {
    if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return kPanelCodes[sdlScancode];
}

int HostShiftedPanelKeyCode(int sdlScancode) {
    if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return kShiftedCodes[sdlScancode];
}

uint16_t HostKeyWordHigh(int sdlScancode, bool released, bool repeat, bool shift) {
    if (sdlScancode > 0 && sdlScancode < SDL_NUM_SCANCODES) {
        if (!released && !repeat) g_shiftedDown[sdlScancode] = shift ? kShiftedCodes[sdlScancode] : 0;
        if (int code = g_shiftedDown[sdlScancode]) {
            if (released) g_shiftedDown[sdlScancode] = 0;
            return static_cast<uint16_t>(code | StateBits(released, repeat));
        }
    }
    if (int code = HostPanelKeyCode(sdlScancode))
        return static_cast<uint16_t>(code | StateBits(released, repeat));
    return HostScanWordHigh(sdlScancode, released, repeat);
}
