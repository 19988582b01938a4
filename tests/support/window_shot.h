// The comparison the application's screenshot tests make on a real X server
// (xvfb-run with SDL_VIDEODRIVER=x11): the host window, dumped by xwd, must
// show the frame buffer pixel for pixel. Header-only, so that each test
// program's SVT_XWD (the path of xwd) is the one used.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "frame_dump.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "temp_dir.h"
#include "xwd_image.h"

// The pixels of the window's 1024 x 768 that differ from the frame; the
// first one's place in *x, *y.
inline int CountWindowMismatches(const xwd::XwdImage& shot, const std::vector<uint32_t>& frame, int* x, int* y) {
    int bad = 0;
    for (int row = 0; row < 768; ++row)
        for (int col = 0; col < 1024; ++col) {
            if (shot.rgb[static_cast<size_t>(row) * shot.width + col] == frame[static_cast<size_t>(row) * 1024 + col])
                continue;
            if (bad++ == 0) {
                *x = col;
                *y = row;
            }
        }
    return bad;
}

// Adds a failure unless the window shows the frame, once the X server has
// drawn what the window thread sent (retried for a few seconds). With
// SVT_SHOTS_DIR set, the screenshot and the frame are kept there as
// <name>.png and <name>_frame.png.
inline void ExpectWindowShowsFrame(const std::string& name) {
    HostFlush();
    const std::vector<uint32_t> frame = ShownFrameToRgb();
    TempDir dir;
    xwd::XwdImage shot;
    int bad = -1, x = 0, y = 0;
    for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!xwd::Screenshot(dir.File("shot.xwd"), &shot) || shot.width < 1024 || shot.height < 768) continue;
        bad = CountWindowMismatches(shot, frame, &x, &y);
    }
    ASSERT_GE(shot.width, 1024) << "no screenshot of the window";
    EXPECT_EQ(bad, 0) << name << ": first difference at " << x << "," << y;
    if (const char* out = std::getenv("SVT_SHOTS_DIR")) {
        WriteRgbImage(shot.rgb, shot.width, shot.height, std::string(out) + "/" + name + ".png");
        WriteRgbImage(frame, 1024, 768, std::string(out) + "/" + name + "_frame.png");
    }
}
