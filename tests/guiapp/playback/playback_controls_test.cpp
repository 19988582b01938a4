// The playback bar answering a user's controls, through the input engine
// into the running live view and its bar: the percentage follows the
// position clicked on the track and playback goes on from there, the speed
// chosen by key or button stands on the bar, and the clip button says what
// is missing when nothing plays.
#include <cstdio>
#include <string>
#include <vector>

#include "control_bar.h"
#include "gui_state.h"
#include "live_view_fixture.h"
#include "playback_bar_buttons.h"
#include "playback_state.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

class PlaybackControlsTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        if (bar != HWND_INVALID && bar) {
            if (const HWND panel = GetPbSelectWindow(); panel != HWND_INVALID && panel) SendMessage(panel, MSG_CLOSE, 0, 0);
            SendMessage(bar, MSG_CLOSE, 0, 0);
        }
        SetScreenMode(SCREEN_MODE_LIVE);
        Pump();
        LiveViewTest::TearDown();
    }
    // The play key in the live view: playback of today on the page's first
    // channel, with its bar.
    HWND StartPlayback() {
        PressKey(150);
        const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        EXPECT_NE(bar, HWND_INVALID);
        return bar;
    }
    // A click on the progress track at a share of its length.
    void ClickTrack(HWND bar, int percent) {
        const HWND track = GetDlgItem(bar, IDC_PB_PROGRESS);
        Rect rc{};
        GetClientRect(track, &rc);
        int x = rc.left + (rc.right - rc.left) * percent / 100, y = (rc.top + rc.bottom) / 2;
        ClientToScreen(track, &x, &y);
        Click(x, y);
    }
    static std::string Percent(int percent) {
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", percent);
        return text;
    }
};

TEST_F(PlaybackControlsTest, ThePercentageFollowsThePositionClickedAndPlaybackGoesOnFromThere) {
    const HWND bar = StartPlayback();
    ASSERT_NE(bar, HWND_INVALID);
    EXPECT_EQ(Text(bar, IDC_PB_PERCENT), "0%");
    int start = 0, stop = 0;
    GetPlaybackTimeRange(&start, &stop);
    ASSERT_LT(start, stop);
    for (int percent : {40, 75, 10}) {
        SCOPED_TRACE(percent);
        EngineCallLog log;
        ClickTrack(bar, percent);
        const int at = GetBarProgress(bar);
        EXPECT_NEAR(at, percent, 3);
        EXPECT_EQ(Text(bar, IDC_PB_PERCENT), Percent(at));
        const int time = static_cast<int>(start + (static_cast<int64_t>(stop) - start) * at / 100);
        EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EnginePlaybackSeekTime"})),
                  (std::vector<std::string>{"EnginePlaybackSeekTime(" + std::to_string(time) + ", 3)"}));
    }
    // Stopped, the thumb and its label go back to the start.
    ClickControl(bar, IDC_PB_STOP);
    EXPECT_EQ(Text(bar, IDC_PB_PERCENT), "0%");
}

TEST_F(PlaybackControlsTest, TheSpeedChosenByKeyOrButtonStandsOnTheBar) {
    const HWND bar = StartPlayback();
    ASSERT_NE(bar, HWND_INVALID);
    EXPECT_EQ(Text(bar, IDC_PB_SPEED), "") << "normal speed shows nothing";
    const struct {
        const char* what;
        int key;     // a key, or 0
        int button;  // else a button of the bar
        const char* label;
    } steps[] = {
        {"x4 key (Shift + keypad 2)", 166, 0, "X4"},
        {"x8 key (Shift + keypad 3)", 168, 0, "X8"},
        {">> button", 0, IDC_PB_FASTER, "XMAX"},
        {">> at the top", 0, IDC_PB_FASTER, "XMAX"},
        {"slower button", 0, IDC_PB_SLOWER, "X8"},
        {"1/4 key", 173, 0, "X1/4"},
        {"normal key (Shift + keypad 0)", 163, 0, ""},
        {"slower from normal", 0, IDC_PB_SLOWER, "X1/2"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.key) {
            Click(300, 300);  // the keys go to the played picture
            PressKey(s.key);
        } else {
            ClickControl(bar, s.button);
        }
        EXPECT_EQ(Text(bar, IDC_PB_SPEED), s.label);
    }
    ClickControl(bar, IDC_PB_STOP);
    EXPECT_EQ(Text(bar, IDC_PB_SPEED), "") << "a stop goes back to normal speed";
    EXPECT_TRUE(Boxes().empty());
}

// The administrator may cut clips: with nothing playing (the engine plays
// no picture), the clip button says that no channel plays, not that a
// right is missing.
TEST_F(PlaybackControlsTest, TheClipButtonSaysWhatIsMissing) {
    const HWND bar = StartPlayback();
    ASSERT_NE(bar, HWND_INVALID);
    ClickControl(bar, IDC_PB_START_CLIP);
    const std::vector<HWND> boxes = OpenBoxes();  // a hint over playback does not hold it
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(BoxText(boxes[0]), Caption("playback", "clip_nochan"));
    SendMessage(boxes[0], MSG_CLOSE, 0, 0);
    EXPECT_EQ(IsPlaybackClipping(), 0);
}

}  // namespace
