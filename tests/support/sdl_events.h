// The SDL events a hand makes at the host window, for tests that push them
// (SDL_PushEvent) into the host window's thread: input that enters where the
// user's does.
#pragma once

#include <SDL.h>

inline SDL_Event SdlMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// type: SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP; button: SDL_BUTTON_LEFT ...
inline SDL_Event SdlButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// type: SDL_KEYDOWN or SDL_KEYUP.
inline SDL_Event SdlKey(Uint32 type, SDL_Scancode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    return e;
}
