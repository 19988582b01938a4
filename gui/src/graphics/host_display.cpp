// Reaching the display the host window shows on.
//
// SDL, left to itself, takes the first video driver that starts; where no
// display answers that is its "offscreen" driver, which draws into memory
// nobody sees, and the program would run on with no window anywhere and no
// word about it. So SDL is offered only the drivers that show a frame on a
// screen, unless SDL_VIDEODRIVER names one (the tests' headless "dummy").
//
// A display that does not answer may only be late: its server still
// starting (a recorder's program may start before its display), or an X
// server resetting as its last client leaves, which drops a connection made
// meanwhile (on a busy machine the server sees the old client's end and the
// new connection in one go). It is tried again every kRetry for a bounded
// time, said in one line; a display that never answers ends the start with
// a line that names it. Runs on the host-window thread, before the window.
//
// A driver SDL_VIDEODRIVER names that SDL does not have is no late display:
// the start ends at once with a line that names SDL's drivers.
#include "graphics/host_display.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr auto kRetry = std::chrono::milliseconds(100);
constexpr auto kDefaultWait = std::chrono::seconds(10);
constexpr double kLongestWaitSeconds = 3600;
constexpr size_t kLongest = 64;  // of a name taken from the environment, in a line

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// What the lines call the display: the one the drivers will look for.
std::string DisplayName() {
    if (const char* x = NonEmptyEnv("DISPLAY")) return x;
    if (const char* w = NonEmptyEnv("WAYLAND_DISPLAY")) return w;
    return {};
}

// The display the lines name, with the driver SDL_VIDEODRIVER asked for
// and why it did not start: " :987", " :987 (SDL_VIDEODRIVER=x11: ...)".
std::string Named(const std::string& error) {
    const std::string name = DisplayName().substr(0, kLongest);
    std::string text = name.empty() ? std::string(" (DISPLAY is not set)") : " " + name;
    if (const char* driver = NonEmptyEnv("SDL_VIDEODRIVER"))
        text += " (SDL_VIDEODRIVER=" + std::string(driver).substr(0, kLongest) + ": " + error + ")";
    return text;
}

void SayWaiting(std::chrono::milliseconds limit, const std::string& error) {
    std::fprintf(stderr, "ZORERA: the display%s does not answer; waiting up to %g s for it\n",
                 Named(error).c_str(), static_cast<double>(limit.count()) / 1000);
}

void SayUnreached(const std::string& error) {
    std::fprintf(stderr,
                 "ZORERA: no display at%s: the window cannot be shown; start its display server, or run "
                 "without a display: xvfb-run ./run.sh\n",
                 Named(error).c_str());
}

// SDL's video drivers, in its order.
std::vector<std::string> SdlVideoDrivers() {
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* name = SDL_GetVideoDriver(i)) available.emplace_back(name);
    return available;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void SayNoSuchDriver(const char* wanted, const std::vector<std::string>& available) {
    std::string names;
    for (const std::string& name : available) names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "ZORERA: SDL has no video driver SDL_VIDEODRIVER=%s: the window cannot be shown; SDL's drivers: %s\n",
                 std::string(wanted).substr(0, kLongest).c_str(), names.empty() ? "none" : names.c_str());
}

// One start of the video subsystem; on failure SDL's reason goes to error.
bool TryVideo(void (*hints)(), std::string* error) {
    if (hints) hints();
    if (!NonEmptyEnv("SDL_VIDEODRIVER")) {
        const std::vector<std::string> available = SdlVideoDrivers();
        const bool wayland = NonEmptyEnv("WAYLAND_DISPLAY") || NonEmptyEnv("XDG_RUNTIME_DIR");
        const std::string drivers = HostShowingDrivers(available, wayland);
        // With no driver left the hint must still name one, or SDL would
        // try them all: a name no driver has fails the start.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    *error = SDL_GetError();  // before SDL_Quit, which frees it
    // SDL_Quit, not a quit of the subsystem: a failed start may leave others
    // (events) started, and the next try must begin from nothing.
    SDL_Quit();
    return false;
}

}  // namespace

std::string HostShowingDrivers(const std::vector<std::string>& available, bool wayland) {
    std::string list;
    for (const std::string& name : available) {
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !wayland) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

bool HostHasVideoDriver(std::string_view wanted, const std::vector<std::string>& available) {
    // SDL tries each name of a comma-separated list, its case aside.
    for (size_t start = 0; start <= wanted.size();) {
        size_t end = wanted.find(',', start);
        if (end == std::string_view::npos) end = wanted.size();
        const std::string_view name = wanted.substr(start, end - start);
        if (std::any_of(available.begin(), available.end(), [&](const std::string& a) { return SameName(a, name); }))
            return true;
        start = end + 1;
    }
    return false;
}

bool HostMayShowOnX() {
    const char* wanted = NonEmptyEnv("SDL_VIDEODRIVER");
    return !wanted || HostHasVideoDriver(wanted, {"x11"});
}

std::chrono::milliseconds HostDisplayWaitLimit(const char* value) {
    if (!value || !*value) return kDefaultWait;
    char* end = nullptr;
    errno = 0;
    const double seconds = std::strtod(value, &end);
    if (errno || end == value || *end || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestWaitSeconds) {
        std::fprintf(stderr, "ZORERA: SVTGUI_DISPLAY_WAIT=%.32s is no number of seconds from 0 to %g; waiting %lld s\n",
                     value, kLongestWaitSeconds, static_cast<long long>(kDefaultWait.count()));
        return kDefaultWait;
    }
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

bool HostStartVideo(void (*hints)(), const std::function<bool(std::chrono::milliseconds)>& pause) {
    if (const char* wanted = NonEmptyEnv("SDL_VIDEODRIVER")) {
        const std::vector<std::string> available = SdlVideoDrivers();
        if (!HostHasVideoDriver(wanted, available)) {
            SayNoSuchDriver(wanted, available);
            return false;
        }
    }
    std::string error;
    if (TryVideo(hints, &error)) return true;
    const auto limit = HostDisplayWaitLimit(std::getenv("SVTGUI_DISPLAY_WAIT"));
    if (limit.count() > 0) {
        SayWaiting(limit, error);
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (!pause(kRetry)) return false;
            if (TryVideo(hints, &error)) return true;
        }
    }
    SayUnreached(error);
    return false;
}

void HostSayDisplayLost(bool windowShown) {
    std::fprintf(stderr, "ZORERA: the connection to the display%s is lost: %s\n", Named("the connection broke").c_str(),
                 windowShown ? "the window is gone and the program ends" : "the window cannot be shown and the program ends");
}
