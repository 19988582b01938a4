// The desktop services SDL's start on an X display reaches for and this
// program never uses, turned off for the process before its first thread
// starts (setenv beside a thread that reads the environment is a race, and
// the window system, run by the tests and other hosts too, leaves the
// environment as it finds it). A setting the desktop made is kept. The SDL2
// program a benchmark runs beside ours does the same (bench/sdl_first_frame.cpp),
// so that the two start alike.
//
// - DBUS_SESSION_BUS_ADDRESS: with no session bus named and none listening
//   at $XDG_RUNTIME_DIR/bus, SDL's video start (its screen saver and input
//   method helpers) has the D-Bus library fork the process and look for
//   dbus-launch along the PATH to start one: a copy of the address space and
//   its pages faulted again, for a bus the program has no use for (it has
//   its own input method, and without a bus SDL holds the screen saver off
//   through the X server itself). "disabled:" names no transport the
//   library knows, so its connection fails at once.
// - XCOMPOSEFILE: the X input method SDL opens reads the locale's compose
//   table, some 5,000 lines, a third of the start's instructions. The
//   program takes keys, never the text an X input method composes, so an
//   empty table (/dev/null) is named where none is.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

// True when a session bus listens at $XDG_RUNTIME_DIR/bus, where the D-Bus
// library looks when no address is named.
inline bool SessionBusSocketExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !runtime[0]) return false;
    struct stat found {};
    return stat((std::string(runtime) + "/bus").c_str(), &found) == 0 && S_ISSOCK(found.st_mode);
}

inline void SpareUnusedDesktopServices() {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !SessionBusSocketExists())
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    setenv("XCOMPOSEFILE", "/dev/null", 0);
}
