// For benchmarks that start the window system: the start reads "../res/..."
// and prints its progress, so it runs from tests/ with its output thrown
// away, and the scope goes back to the old directory and streams afterwards.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

class StartScope {
public:
    StartScope() {
        getcwd(cwd_, sizeof cwd_);
        chdir(SVT_RUN_DIR);
        std::fflush(stdout);
        std::fflush(stderr);
        out_ = dup(1);
        err_ = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        close(null);
    }
    ~StartScope() {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(out_, 1);
        dup2(err_, 2);
        close(out_);
        close(err_);
        chdir(cwd_);
    }
    StartScope(const StartScope&) = delete;
    StartScope& operator=(const StartScope&) = delete;

private:
    char cwd_[PATH_MAX] = ".";
    int out_ = -1;
    int err_ = -1;
};
