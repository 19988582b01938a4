// Hints on a real X server (run under xvfb-run with SDL_VIDEODRIVER=x11):
// an OK hint and a Yes/No question on each output, opened as the screens
// open them, and a screenshot of the host window taken by xwd while each box
// is up must show the frame buffer pixel for pixel. With SVT_SHOT_DIR set,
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
#include "xwd_shot.h"

#ifndef SVT_XWD
#define SVT_XWD "xwd"
#endif

namespace {

class HintsOnX : public ScreenTest {
protected:
    // The window and the frame buffer agree, once the X server has drawn
    // what the window thread sent.
    void ExpectWindowShowsFrame(const std::string& name) {
        HostFlush();
        const std::vector<uint32_t> frame = SurfaceToRgb(g_screenSurface);
        TempDir dir;
        XwdImage shot;
        int bad = -1, x = 0, y = 0;
        for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!XwdScreenshot(SVT_XWD, dir.File("shot.xwd"), &shot) || shot.width < 1024 || shot.height < 768)
                continue;
            bad = CountMismatches(shot, frame, 1024, 768, &x, &y);
        }
        ASSERT_GE(shot.width, 1024) << "no screenshot of the window";
        EXPECT_EQ(bad, 0) << name << ": first difference at " << x << "," << y;
        if (const char* out = std::getenv("SVT_SHOT_DIR")) {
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
