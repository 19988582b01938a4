// The main of every test program: GoogleTest's own, plus the frame of a
// failing test written to $SVT_FRAME_DIR.
#include <gtest/gtest.h>

#include "frame_dump.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    DumpFramesOfFailingTests();
    return RUN_ALL_TESTS();
}
