// X servers and X clients of the tests' own: a server started on a display
// number nobody uses, a listener that drops the first connection as an X
// server resetting does or as a server that goes away in the middle of the
// connection's start, and what the server says of a window and of the
// keyboard's focus. Kept apart from the project's headers: Xlib's names
// (Cursor, None, Bool) clash with ours.
#pragma once

#include <sys/types.h>

#include <string>

// A display number with no X server's lock or socket, from the process id
// up, so that tests run side by side take different ones: ":N".
std::string UnusedXDisplay();
// Starts Xvfb on the display (":N") with a 1024 x 768 screen; its process
// id, or -1. StopXServer ends it and waits for it.
pid_t StartXServer(const std::string& display);
void StopXServer(pid_t server);
// Listens on the display's socket as an X server would, and drops the
// first connection made there: at once (a server resetting), or once it has
// answered the connection's setup as a server with one 1024 x 768 screen and
// the client has sent its first request (a server that goes away while
// XOpenDisplay is still under way, its handshake done and the display not
// yet open: Xlib's handler for a broken connection runs). Then the socket
// is gone again. Waits for that connection: false when none came within the
// limit of the tests' waits, the socket could not be had, or the setup was
// not answered (a client of the other byte order: these tests' clients are
// this machine's).
class DroppingListener {
public:
    enum class Drop { AtOnce, AfterTheSetup };
    explicit DroppingListener(const std::string& display, Drop when = Drop::AtOnce);
    ~DroppingListener();
    DroppingListener(const DroppingListener&) = delete;
    DroppingListener& operator=(const DroppingListener&) = delete;
    bool Listening() const { return fd_ >= 0; }
    bool DropFirstConnection();

private:
    std::string path_;
    Drop when_;
    int fd_ = -1;
};
// Whether a top-level window of that name is viewable on the display.
bool XWindowViewable(const std::string& display, const char* name);
// Whether the keyboard's focus is on the top-level window of that name.
bool XFocusOnWindow(const std::string& display, const char* name);
// Whether the keyboard's focus is on no window at all.
bool XFocusOnNone(const std::string& display);
// A window of another client takes the keyboard's focus (to revert to
// none) and closes, as a dialog of another program on a display without a
// window manager does: the focus is left on no window. False when that
// could not be done.
bool XFocusTakenAndDropped(const std::string& display);
// The X server's own input, as a user's (XTEST): a click of the left
// button at (x, y) of the screen, and a press and release of the key with
// that key symbol name ("a", "Return"). False without the extension.
bool XClick(const std::string& display, int x, int y);
bool XTypeKey(const std::string& display, const char* keysym);
