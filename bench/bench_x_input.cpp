/*
 * Sends input to other clients' windows over one Xlib connection, held from construction to
 * destruction. A window found by its title is the target of the pointer, focus and button calls.
 * Each of those flushes its request at once, since Xlib would otherwise keep it buffered. Check
 * ok() first: only the destructor tests for a null display.
 */
#include "bench_x_input.h"

#include <X11/Xlib.h>

#include <cstring>

namespace {

Display* Of(void* display) { return static_cast<Display*>(display); }

void Send(Display* display, Window window, long mask, XEvent& e) {
    XSendEvent(display, window, False, mask, &e);
    XFlush(display);
}

}  // namespace

XInput::XInput() : display_(XOpenDisplay(nullptr)) {}

XInput::~XInput() {
    if (display_) XCloseDisplay(Of(display_));
}

// XQueryTree lists children from bottom to top and the loop does not stop at a match, so of
// several windows with the same title the topmost is returned.
unsigned long XInput::Find(const char* name) {
    Display* display = Of(display_);
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
    }
    if (children) XFree(children);
    return found;
}

void XInput::Warp(unsigned long window, int x, int y) {
    Display* display = Of(display_);
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XFlush(display);
}

void XInput::Move(unsigned long window, int x, int y) {
    Display* display = Of(display_);
    XEvent e{};
    e.xmotion = XMotionEvent{MotionNotify, 0, True, display, window, DefaultRootWindow(display),
                             0, CurrentTime, x, y, x, y, 0, NotifyNormal, True};
    Send(display, window, PointerMotionMask, e);
}

void XInput::Focus(unsigned long window) {
    Display* display = Of(display_);
    // The window must be viewable, or the server answers with a BadMatch error.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XFlush(display);
}

void XInput::Button(unsigned long window, bool down, int x, int y) {
    Display* display = Of(display_);
    XEvent e{};
    // The state field holds the buttons as they were just before the event: 0 for a press,
    // Button1Mask for a release.
    e.xbutton = XButtonEvent{down ? ButtonPress : ButtonRelease, 0, True, display, window,
                             DefaultRootWindow(display), 0, CurrentTime, x, y, x, y,
                             down ? 0u : static_cast<unsigned>(Button1Mask), Button1, True};
    Send(display, window, down ? ButtonPressMask : ButtonReleaseMask, e);
}
