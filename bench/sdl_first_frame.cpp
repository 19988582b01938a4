// The anchor of the program's start: the least an SDL2 program does to put
// one 1024 x 768 frame on a window as ours does (SDL's window frame buffer,
// no renderer), then stop. BM_ProgramFirstFrame runs it beside the program;
// it says when its present ended as the program does with
// SVTGUI_EXIT_AFTER_FIRST_FRAME=1 ("First frame on the window: <n> ns", the
// monotonic clock), and what it cost until then as the program does
// ("Processor time to the first frame: <n> ns, page faults: <n>"). It
// spares the desktop services ours spares (desktop_services.h: no session
// bus launched, no compose table read), so that the two start alike.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstring>

#include "desktop_services.h"
#include "start_cost.h"

int main(int, char**) {
    SpareUnusedDesktopServices();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_first_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("SvtGUI", 0, 0, 1024, 768, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "sdl_first_frame: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    timespec shown{};
    clock_gettime(CLOCK_MONOTONIC, &shown);
    std::printf("First frame on the window: %lld ns\n",
                static_cast<long long>(shown.tv_sec) * 1000000000 + shown.tv_nsec);
    PrintStartCost();
    std::fflush(stdout);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
