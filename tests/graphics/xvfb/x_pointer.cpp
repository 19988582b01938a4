// The X server's own pointer, moved the way a user's mouse moves it (the
// server then sends the windows their motion events). Kept apart from the
// project's headers: Xlib's names (Cursor, None, Bool) clash with ours.
#include "x_pointer.h"

#include <X11/Xlib.h>

int XScreenWidthForTest() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    const int width = DisplayWidth(display, DefaultScreen(display));
    XCloseDisplay(display);
    return width;
}

bool WarpXPointerForTest(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
