// Hints on a real X server (run under xvfb-run with SDL_VIDEODRIVER=x11):
// an OK hint and a Yes/No question on each output, opened as the screens
// open them, and a screenshot of the host window taken by xwd while each box
// is up must show the frame buffer pixel for pixel. With SVT_SHOTS_DIR set,
// the screenshots are kept there as PNG files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "gui_state.h"
#include "hints.h"
#include "screen_harness.h"
#include "window_shot.h"

namespace {

class HintsOnX : public ScreenTest {};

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
