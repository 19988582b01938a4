// The main of every test program: GoogleTest's own, run from <build>/tests/bin
// wherever the program is started (the library's "../res/..." paths then
// reach the tests' copy of res/, as under CTest), plus the frame of a failing
// test written to $SVT_FRAME_DIR. The application's engine and screen
// answers are installed in the window system first, as the program does at
// start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "frame_dump.h"
#include "gui_hooks.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    InstallAppHooks();
    // Headless on SDL's dummy driver unless the test's registration names
    // another (the tests on an X server): with no driver named the window
    // would wait for a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::error_code error;
    // A frame folder named relative to where the program was started stays
    // that folder.
    if (const char* frames = std::getenv("SVT_FRAME_DIR"); frames && *frames) {
        const std::filesystem::path dir = std::filesystem::absolute(frames, error);
        if (!error) setenv("SVT_FRAME_DIR", dir.c_str(), 1);
    }
    std::filesystem::current_path(SVT_TEST_RUN_DIR, error);
    if (error) {
        std::fprintf(stderr, "cannot enter %s: %s\n", SVT_TEST_RUN_DIR, error.message().c_str());
        return 1;
    }
    DumpFramesOfFailingTests();
    return RUN_ALL_TESTS();
}
