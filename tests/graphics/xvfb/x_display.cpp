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

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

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

// Reads exactly n bytes (fewer: the connection ended or nothing came in
// time).
bool ReadAll(int fd, void* buffer, size_t n) {
    auto* at = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, kWaitMs) != 1) return false;
        const ssize_t got = read(fd, at, n);
        if (got <= 0) return false;
        at += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

constexpr size_t Padded(size_t n) { return (n + 3) & ~size_t{3}; }

// The X protocol's words, least significant byte first (the byte order
// the client asked for with 'l').
struct XWords {
    std::vector<uint8_t> bytes;
    void U8(uint8_t v) { bytes.push_back(v); }
    void U8s(std::initializer_list<uint8_t> values) { bytes.insert(bytes.end(), values); }
    void U16s(std::initializer_list<uint16_t> values) {
        for (uint16_t v : values) U8s({static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)});
    }
    void U32s(std::initializer_list<uint32_t> values) {
        for (uint32_t v : values) U16s({static_cast<uint16_t>(v & 0xFFFF), static_cast<uint16_t>(v >> 16)});
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

// The success answer to a connection's setup: X11.0, one pixmap format and
// one 1024 x 768 screen of depth 24 with one TrueColor visual.
std::vector<uint8_t> SetupAnswer() {
    constexpr std::string_view kVendor = "svt";
    constexpr uint32_t kRoot = 0x100, kColormap = 0x20, kVisual = 0x21;
    XWords body;
    body.U32s({0, 0x200000, 0x1FFFFF, 256});  // release, resource ids' base and mask, motion buffer
    body.U16s({kVendor.size(), 65535});       // the vendor's length, the longest request
    // Screens, pixmap formats, image byte and bitmap bit order (least
    // first), scanline unit and pad, key codes.
    body.U8s({1, 1, 0, 0, 32, 32, 8, 255});
    body.Zeros(4);
    for (const char ch : kVendor) body.U8(static_cast<uint8_t>(ch));
    body.Zeros(Padded(kVendor.size()) - kVendor.size());
    body.U8s({24, 32, 32});  // the pixmap format: depth, bits a pixel, scanline pad
    body.Zeros(5);
    // The screen: its root, colour map, white and black pixels, input masks;
    // size in pixels and millimetres; colour maps installed; root visual;
    // backing stores, save unders, depth and number of depths.
    body.U32s({kRoot, kColormap, 0xFFFFFF, 0, 0});
    body.U16s({1024, 768, 270, 203, 1, 1});
    body.U32s({kVisual});
    body.U8s({0, 0, 24, 1});
    body.U8s({24, 0});  // its depth, with one visual: TrueColor, 8 bits a colour
    body.U16s({1});
    body.Zeros(4);
    body.U32s({kVisual});
    body.U8s({4, 8});
    body.U16s({256});
    body.U32s({0xFF0000, 0x00FF00, 0x0000FF});
    body.Zeros(4);
    XWords answer;
    answer.U8s({1, 0});  // success
    answer.U16s({11, 0, static_cast<uint16_t>(body.bytes.size() / 4)});
    answer.bytes.insert(answer.bytes.end(), body.bytes.begin(), body.bytes.end());
    return answer.bytes;
}

// Takes the client's setup and answers it; false when the setup did not
// come whole or is of the other byte order.
bool AnswerSetup(int client) {
    uint8_t head[12];
    if (!ReadAll(client, head, sizeof head) || head[0] != 'l') return false;
    const size_t nameLength = head[6] | head[7] << 8, dataLength = head[8] | head[9] << 8;
    std::vector<uint8_t> rest(Padded(nameLength) + Padded(dataLength));
    if (!ReadAll(client, rest.data(), rest.size())) return false;
    const std::vector<uint8_t> answer = SetupAnswer();
    return write(client, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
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

DroppingListener::DroppingListener(const std::string& display, Drop when)
    : path_(SocketPath(display)), when_(when) {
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
    bool dropped = true;
    if (when_ == Drop::AfterTheSetup) {
        // Its first request after the setup: the client is inside
        // XOpenDisplay still, past the handshake.
        uint8_t request[4];
        dropped = AnswerSetup(client) && ReadAll(client, request, sizeof request);
    }
    close(client);
    close(fd_);
    fd_ = -1;
    unlink(path_.c_str());
    return dropped;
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
