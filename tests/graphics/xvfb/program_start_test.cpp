// The program's start cut short where it meets its display, as a user
// starts it (the program's own binary, from its folder): a display that
// answers the connection's setup and goes while XOpenDisplay is still under
// way, one that drops the connection and never comes, and a video driver
// SDL does not have. Each ends with status 1 and the line that says why and
// names the display or the driver: no abort, no core file, no wait for
// nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "x_display.h"

extern char** environ;

namespace {

constexpr auto kRunLimit = std::chrono::seconds(120);  // only a failing run comes near it

struct Ended {
    bool exited = false;  // by exit, not by a signal
    int status = -1;      // the exit status, or the signal
    std::string output;   // both streams, in the order written
};

// The environment with these names set ("NAME=value") or, without a value
// ("NAME"), taken out.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    auto named = [](const std::string& entry, const std::string& change) {
        const std::string name = change.substr(0, change.find('='));
        return entry.compare(0, name.size() + 1, name + "=") == 0;
    };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        for (const std::string& c : changes) changed = changed || named(entry, c);
        if (!changed) env.push_back(entry);
    }
    for (const std::string& c : changes)
        if (c.find('=') != std::string::npos) env.push_back(c);
    return env;
}

// Runs the program from its folder, as ./run.sh does, until it ends (or
// kills it past the limit).
Ended RunProgram(const std::vector<std::string>& changes) {
    Ended ended;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return ended;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, SVT_RUN_DIR);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<std::string> env = Environment(changes);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = SVT_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) {
        close(out[0]);
        ended.output = std::string("cannot start ") + program + ": " + std::strerror(failed);
        return ended;
    }
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    for (;;) {
        pollfd wait{out[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) == 0) {
            kill(pid, SIGKILL);
            ended.output += "\n[still running after the limit: killed]";
            break;
        }
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        ended.output.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ended.exited = WIFEXITED(status);
    ended.status = ended.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return ended;
}

// Whether the lines stand in the output, in this order.
bool InOrder(const std::string& output, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        at = output.find(line, at);
        if (at == std::string::npos) return false;
        at += line.size();
    }
    return true;
}

// The display answers the setup and goes while XOpenDisplay is still under
// way (before, Xlib's own handler ended the process with exit(), whose
// handlers met the live view's picture thread: "terminate called", an abort
// and a core file, and no line named the display); the display drops the
// connection and never comes up (the wait, then the line); SDL_VIDEODRIVER
// names a driver SDL does not have (before, the program waited for a
// display that had nothing to do with it and then advised xvfb-run). A
// failed start's line is followed by the graphics layer's two.
TEST(ProgramStart, ADisplayLostOrADriverSDLLacksEndsTheStartWithItsLineAndStatusOne) {
    const std::string display = UnusedXDisplay();
    const std::vector<std::string> galLines = {"ZORERA: Does not find matched engine: windib.",
                                               "GDI: Can not get graphics engine information!"};
    struct Case {
        const char* what;
        std::optional<DroppingListener::Drop> server;
        std::vector<std::string> env;
        std::vector<std::string> lines;  // in this order
        bool galFailed;                  // the graphics layer's lines follow
    } cases[] = {
        {"a display lost after the setup", DroppingListener::Drop::AfterTheSetup,
         {"SDL_VIDEODRIVER", "SVTGUI_DISPLAY_WAIT=60"},
         {"ZORERA: the connection to the display " + display +
          " is lost: the window cannot be shown and the program ends"},
         false},
        {"a connection dropped at once, and no display after", DroppingListener::Drop::AtOnce,
         {"SDL_VIDEODRIVER", "SVTGUI_DISPLAY_WAIT=0.3"},
         {"ZORERA: the display " + display + " does not answer; waiting up to 0.3 s for it",
          "ZORERA: no display at " + display + ": the window cannot be shown"},
         true},
        {"a driver SDL lacks", std::nullopt,
         {"SDL_VIDEODRIVER=nonsense", "SVTGUI_DISPLAY_WAIT=60"},
         {"ZORERA: SDL has no video driver SDL_VIDEODRIVER=nonsense: the window cannot be shown; SDL's drivers: "},
         true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<DroppingListener> listener;
        std::future<bool> served;
        if (c.server) {
            listener.emplace(display, *c.server);
            ASSERT_TRUE(listener->Listening());
            served = std::async(std::launch::async, [&] { return listener->DropFirstConnection(); });
        }
        c.env.insert(c.env.end(), {"DISPLAY=" + display, "SVTGUI_EXIT_AFTER_FIRST_FRAME"});
        const Ended ended = RunProgram(c.env);
        if (served.valid()) EXPECT_TRUE(served.get()) << "the program never connected, or the setup was not answered";
        EXPECT_TRUE(ended.exited) << "ended by signal " << ended.status << ":\n" << ended.output;
        EXPECT_EQ(ended.status, 1) << ended.output;
        std::vector<std::string> lines = c.lines;
        if (c.galFailed) lines.insert(lines.end(), galLines.begin(), galLines.end());
        EXPECT_TRUE(InOrder(ended.output, lines)) << ended.output;
        if (!c.galFailed) EXPECT_EQ(ended.output.find("does not answer"), std::string::npos) << ended.output;
        for (const char* fault : {"terminate called", "XIO", "X connection", "Sanitizer"})
            EXPECT_EQ(ended.output.find(fault), std::string::npos) << fault << ":\n" << ended.output;
    }
}

}  // namespace
