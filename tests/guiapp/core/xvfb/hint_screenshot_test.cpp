// Hints on a real X server (run under xvfb-run with SDL_VIDEODRIVER=x11):
// an OK hint and a Yes/No question on each output, opened as the screens
// open them, and a screenshot of the host window taken by xwd while each box
// is up must show the frame buffer pixel for pixel. With SVT_SHOTS_DIR set,
// the screenshots are kept there as PNG files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "frame_dump.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "gui_state.h"
#include "hints.h"
#include "screen_harness.h"
#include "temp_dir.h"
#include "xwd_image.h"

namespace {

// The pixels of the window's 1024 x 768 that differ from the frame; the
// first one's place in *x, *y.
int Mismatches(const xwd::XwdImage& shot, const std::vector<uint32_t>& frame, int* x, int* y) {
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

class HintsOnX : public ScreenTest {
protected:
    // The window and the frame buffer agree, once the X server has drawn
    // what the window thread sent.
    void ExpectWindowShowsFrame(const std::string& name) {
        HostFlush();
        const std::vector<uint32_t> frame = SurfaceToRgb(g_screenSurface);
        TempDir dir;
        xwd::XwdImage shot;
        int bad = -1, x = 0, y = 0;
        for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!xwd::Screenshot(dir.File("shot.xwd"), &shot) || shot.width < 1024 || shot.height < 768)
                continue;
            bad = Mismatches(shot, frame, &x, &y);
        }
        ASSERT_GE(shot.width, 1024) << "no screenshot of the window";
        EXPECT_EQ(bad, 0) << name << ": first difference at " << x << "," << y;
        if (const char* out = std::getenv("SVT_SHOTS_DIR")) {
            WriteRgbImage(shot.rgb, shot.width, shot.height, std::string(out) + "/" + name + ".png");
            WriteRgbImage(frame, 1024, 768, std::string(out) + "/" + name + "_frame.png");
        }
    }
};

TEST_F(HintsOnX, AnOkHintAndAQuestionOnBothOutputsShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    for (int output : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
        const std::string where = output == DISP_DEV_VGA ? "main" : "second";
        UseOutput(output);
        AnswerNextBox(IDOK, [&](HWND box) {
            EXPECT_EQ(BoxText(box), Caption("searchrecord", "nochan_hint"));
            ExpectWindowShowsFrame("ok_hint_" + where);
        });
        EXPECT_EQ(ShowNoChanHint(Host()), 0);
        AnswerNextBox(IDYES, [&](HWND box) {
            EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
            EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
            ExpectWindowShowsFrame("question_" + where);
        });
        EXPECT_EQ(AskHint(Host(), "preview", "output_switch"), IDYES);
    }
}

}  // namespace
