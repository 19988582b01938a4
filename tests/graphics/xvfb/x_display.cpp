// X servers and clients for the tests (x_display.h).
#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

extern char** environ;

namespace {

constexpr int kWaitMs = 30000;  // only a failing test waits this long

struct CloseDisplay {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

DisplayPtr Open(const std::string& display) { return DisplayPtr(XOpenDisplay(display.c_str())); }

int Number(const std::string& display) { return std::atoi(display.c_str() + 1); }

std::string SocketPath(const std::string& display) { return "/tmp/.X11-unix/X" + std::to_string(Number(display)); }

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The top-level window of that name, or 0.
Window Named(Display* d, const char* name) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(d, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
    }
    if (children) XFree(children);
    return found;
}

Window Focus(Display* d) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus;
}

}  // namespace

std::string UnusedXDisplay() {
    for (int n = 400 + static_cast<int>(getpid() % 20000);; ++n) {
        const std::string display = ":" + std::to_string(n);
        if (!Exists("/tmp/.X" + std::to_string(n) + "-lock") && !Exists(SocketPath(display))) return display;
    }
}

pid_t StartXServer(const std::string& display) {
    const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

void StopXServer(pid_t server) {
    if (server <= 0) return;
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
}

DroppingListener::DroppingListener(const std::string& display) : path_(SocketPath(display)) {
    // The folder X servers share, as they make it (the umask would take the
    // others' write bit).
    if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 4) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

DroppingListener::~DroppingListener() {
    if (fd_ < 0) return;
    close(fd_);
    unlink(path_.c_str());
}

bool DroppingListener::DropFirstConnection() {
    if (fd_ < 0) return false;
    pollfd wait{fd_, POLLIN, 0};
    if (poll(&wait, 1, kWaitMs) != 1) return false;
    const int client = accept(fd_, nullptr, nullptr);
    if (client < 0) return false;
    close(client);
    close(fd_);
    fd_ = -1;
    unlink(path_.c_str());
    return true;
}

bool XWindowViewable(const std::string& display, const char* name) {
    DisplayPtr d = Open(display);
    if (!d) return false;
    const Window w = Named(d.get(), name);
    XWindowAttributes attributes{};
    return w && XGetWindowAttributes(d.get(), w, &attributes) && attributes.map_state == IsViewable;
}

bool XFocusOnWindow(const std::string& display, const char* name) {
    DisplayPtr d = Open(display);
    if (!d) return false;
    const Window w = Named(d.get(), name);
    return w && Focus(d.get()) == w;
}

bool XFocusOnNone(const std::string& display) {
    DisplayPtr d = Open(display);
    return d && Focus(d.get()) == None;
}

bool XFocusTakenAndDropped(const std::string& display) {
    DisplayPtr d = Open(display);
    if (!d) return false;
    Display* x = d.get();
    const Window other = XCreateSimpleWindow(x, DefaultRootWindow(x), 600, 500, 100, 100, 0, 0, 0);
    XSelectInput(x, other, StructureNotifyMask);
    XMapWindow(x, other);
    XEvent event;
    do XWindowEvent(x, other, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    XSetInputFocus(x, other, RevertToNone, CurrentTime);
    XSync(x, False);
    const bool took = Focus(x) == other;
    XDestroyWindow(x, other);
    XSync(x, False);
    return took && Focus(x) == None;
}

bool XClick(const std::string& display, int x, int y) {
    DisplayPtr d = Open(display);
    int event, error, major, minor;
    if (!d || !XTestQueryExtension(d.get(), &event, &error, &major, &minor)) return false;
    XTestFakeMotionEvent(d.get(), DefaultScreen(d.get()), x, y, CurrentTime);
    XTestFakeButtonEvent(d.get(), 1, True, CurrentTime);
    XTestFakeButtonEvent(d.get(), 1, False, CurrentTime);
    XSync(d.get(), False);
    return true;
}

bool XTypeKey(const std::string& display, const char* keysym) {
    DisplayPtr d = Open(display);
    int event, error, major, minor;
    if (!d || !XTestQueryExtension(d.get(), &event, &error, &major, &minor)) return false;
    const KeyCode code = XKeysymToKeycode(d.get(), XStringToKeysym(keysym));
    if (!code) return false;
    XTestFakeKeyEvent(d.get(), code, True, CurrentTime);
    XTestFakeKeyEvent(d.get(), code, False, CurrentTime);
    XSync(d.get(), False);
    return true;
}
