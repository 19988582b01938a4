// The desktop services the program spares before its start: no session bus
// launched where the desktop has none, an empty compose table where none is
// named, and whatever the desktop set kept as it is.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "desktop_services.h"
#include "temp_dir.h"

namespace {

// The variable as it is (nullopt: unset), put back when the scope ends.
class KeptVariable {
public:
    explicit KeptVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~KeptVariable() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }
    KeptVariable(const KeptVariable&) = delete;
    KeptVariable& operator=(const KeptVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

void Set(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A session bus's socket at dir/bus, as a desktop's user session has one.
class BusSocket {
public:
    explicit BusSocket(const std::string& dir) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        const std::string path = dir + "/bus";
        EXPECT_LT(path.size(), sizeof at.sun_path);
        std::strncpy(at.sun_path, path.c_str(), sizeof at.sun_path - 1);
        EXPECT_EQ(bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0) << path;
    }
    ~BusSocket() { close(fd_); }
    BusSocket(const BusSocket&) = delete;
    BusSocket& operator=(const BusSocket&) = delete;

private:
    int fd_;
};

enum class RuntimeBus { None, Socket, PlainFile };

struct Case {
    const char* what;
    std::optional<std::string> busBefore;
    RuntimeBus runtime;
    std::optional<std::string> busAfter;
    std::optional<std::string> composeBefore;
    std::optional<std::string> composeAfter;
};

const Case kCases[] = {
    {"nothing set (a recorder, a bare X server)", std::nullopt, RuntimeBus::None, "disabled:",
     std::nullopt, "/dev/null"},
    {"a desktop's bus named", "unix:path=/run/user/1000/bus", RuntimeBus::None,
     "unix:path=/run/user/1000/bus", std::nullopt, "/dev/null"},
    {"an empty address (no autolaunch either)", "", RuntimeBus::None, "", std::nullopt, "/dev/null"},
    {"a user session's bus at its runtime folder, not named", std::nullopt, RuntimeBus::Socket,
     std::nullopt, std::nullopt, "/dev/null"},
    {"a plain file where the bus would listen", std::nullopt, RuntimeBus::PlainFile, "disabled:",
     std::nullopt, "/dev/null"},
    {"a compose table named", std::nullopt, RuntimeBus::None, "disabled:", "/home/u/.XCompose",
     "/home/u/.XCompose"},
};

TEST(DesktopServices, AreSparedOnlyWhereTheDesktopSetNothing) {
    const KeptVariable bus("DBUS_SESSION_BUS_ADDRESS"), runtime("XDG_RUNTIME_DIR"),
        compose("XCOMPOSEFILE");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::optional<BusSocket> socket;
        if (c.runtime == RuntimeBus::Socket) socket.emplace(dir.Path());
        if (c.runtime == RuntimeBus::PlainFile) dir.Write("bus", "");
        Set("XDG_RUNTIME_DIR", dir.Path());
        Set("DBUS_SESSION_BUS_ADDRESS", c.busBefore);
        Set("XCOMPOSEFILE", c.composeBefore);
        SpareUnusedDesktopServices();
        EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), c.busAfter);
        EXPECT_EQ(Get("XCOMPOSEFILE"), c.composeAfter);
    }
    // No runtime folder at all: nothing listens, so no bus.
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    SpareUnusedDesktopServices();
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
}

}  // namespace
