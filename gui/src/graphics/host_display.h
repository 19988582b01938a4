// Reaching the display the host window shows on (host_display.cpp).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Starts SDL's video subsystem on a driver that shows the frame on a
// screen, or on the one SDL_VIDEODRIVER names. A display that does not
// answer is tried again, every so often, until SVTGUI_DISPLAY_WAIT seconds
// (10 by default) have passed, with one line on the error stream when the
// wait begins and one when it ends in failure. A driver SDL_VIDEODRIVER
// names that SDL lacks fails at once, with a line naming SDL's drivers. hints() runs before every
// try (undoing a failed start makes SDL forget its hints); pause(d) waits d
// and is false when the window was stopped meanwhile (the wait then ends
// without a line). True when the video subsystem runs; on false it is shut
// down again.
bool HostStartVideo(void (*hints)(), const std::function<bool(std::chrono::milliseconds)>& pause);

// The drivers offered to SDL when SDL_VIDEODRIVER names none: those of
// available (SDL's driver names, in SDL's order) that show a frame, comma
// separated. Those that draw into memory nobody sees ("offscreen",
// "dummy" and its "evdev") are left out, and Wayland unless its
// compositor can be found (wayland: WAYLAND_DISPLAY or XDG_RUNTIME_DIR is
// set).
std::string HostShowingDrivers(const std::vector<std::string>& available, bool wayland);

// Whether SDL has a driver of those wanted names (SDL_VIDEODRIVER: one name
// or a comma-separated list, each compared without its case, as SDL does).
bool HostHasVideoDriver(std::string_view wanted, const std::vector<std::string>& available);
// Whether the start may take SDL's X11 driver: SDL_VIDEODRIVER is unset or
// names it.
bool HostMayShowOnX();

// How long a display that does not answer is waited for: the value of
// SVTGUI_DISPLAY_WAIT in seconds (a decimal from 0 to 3600), or 10 s when it
// is unset; a value that is no such number gives 10 s and a line saying so.
std::chrono::milliseconds HostDisplayWaitLimit(const char* value);

// The line said when the display's connection broke, during the start
// (from SDL's first connection on) or while the window was up: it names the
// display.
void HostSayDisplayLost(bool windowShown);
