// Input sent to a window through the X server, as a user's arrives there:
// SDL takes the pointer's place from a motion and the press from a button
// event. Kept apart from the window system's headers, whose names (Cursor,
// Window) Xlib's would meet.
#pragma once

class XInput {
public:
    XInput();  // the display of DISPLAY
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool ok() const { return display_ != nullptr; }
    // The top-level window of that name, 0 when none (no window manager:
    // the windows are the root's children).
    unsigned long Find(const char* name);
    // The pointer put at (x, y) of the window (the X server's own, which
    // tells every window it leaves and enters).
    void Warp(unsigned long window, int x, int y);
    // A motion to (x, y) told to the window alone (SDL drops a window's
    // first press that no motion over it came before).
    void Move(unsigned long window, int x, int y);
    // The keyboard's focus given to the window, as a window manager gives it
    // to the window clicked (SDL takes it some 200 ms later).
    void Focus(unsigned long window);
    // The left button pressed (down) or released at (x, y) of the window.
    void Button(unsigned long window, bool down, int x, int y);

private:
    void* display_;
};
