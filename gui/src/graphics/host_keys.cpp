// Host keys to the scan word of a key message: PC set-1 scan codes, with the
// extended-key flag on the keys of the cursor and editing blocks, the right
// control and alt keys, keypad Enter and keypad slash.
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

}  // namespace

uint16_t HostScanWordHigh(int sdlScancode, bool released, bool repeat) {
    if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    const ScanCode key = kPcKeys[sdlScancode];
    if (key.code == 0) return 0;
    uint16_t high = key.code;
    if (key.extended) high |= 1u << 8;          // bit 24 of the key word
    if (released || repeat) high |= 1u << 14;   // bit 30: the key was down before
    if (released) high |= 1u << 15;             // bit 31: transition
    return high;
}
