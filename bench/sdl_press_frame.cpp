// The anchor of a press answered: the least an SDL2 program does to show a
// button going down and up. Its window is a push button's size, beside the
// 1024-pixel-wide window of the program; it waits in SDL_WaitEvent, fills the
// window on a press or a release, puts it on the display (SDL's window frame
// buffer, no renderer, as ours) and then writes the time (the monotonic
// clock, in nanoseconds, 8 bytes) to its standard output. It writes one such
// time after its first frame too, when it is ready. BM_PressToPresent sends
// it the same X events as the program's window. SIGTERM ends it.
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {

bool Show(SDL_Window* window, Uint8 grey) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, grey, grey, grey));
    SDL_UpdateWindowSurface(window);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ns = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    return write(1, &ns, sizeof ns) == static_cast<ssize_t>(sizeof ns);
}

}  // namespace

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A press on a window that has just taken the focus counts, as on ours;
    // and no grab of the pointer while a button is held, which costs round
    // trips to the display server that ours does not make either.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_press_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sdl_press_frame", 1030, 0, 104, 28, SDL_WINDOW_SHOWN);
    if (!window || !Show(window, 0xC0)) {
        std::fprintf(stderr, "sdl_press_frame: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Event event;
    bool ok = true;
    while (ok && SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (event.type == SDL_MOUSEBUTTONDOWN) ok = Show(window, 0x80);
        else if (event.type == SDL_MOUSEBUTTONUP) ok = Show(window, 0xC0);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
