// The playback bar: its controls by origin and output, its commands, what
// closing it gives back, and what it draws.
#include "config.h"
#include "control_bar.h"
#include "live_restart.h"
#include "playback_bar.h"
#include "playback_bar_buttons.h"
#include "playback_bar_paint.h"
#include "playback_fixture.h"
#include "playback_keys.h"
#include "playback_operations.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

class PlaybackBarTest : public PlaybackTest {
protected:
    HWND Open(int origin, HWND first = HWND_INVALID, HWND second = HWND_INVALID) {
        SetPlaybackOrigin(origin, first, second);
        const HWND bar = CreatePlaybackBar(Host());
        Pump();
        return bar;
    }
    static void Close(HWND bar) {
        const HWND panel = GetPbSelectWindow();
        if (panel != HWND_INVALID) SendMessage(panel, MSG_CLOSE, 0, 0);
        SendMessage(bar, MSG_CLOSE, 0, 0);
    }
    static bool Exists(HWND bar, int id) { return GetDlgItem(bar, id) != HWND_INVALID && GetDlgItem(bar, id) != 0; }
    static bool Shown(HWND bar, int id) { return IsBarItemShown(bar, id) == 1; }
};

TEST_F(PlaybackBarTest, ControlsByOriginAndOutput) {
    struct Case {
        int origin, output;
        bool fileSteps, clip, panelButtons;
    } cases[] = {
        {PLAYBACK_FROM_LIVE, 3, true, true, true},
        {PLAYBACK_FROM_SEARCH_RESULT, 3, true, true, false},
        {PLAYBACK_FROM_EVENT, 3, true, true, false},
        {PLAYBACK_FROM_RECORD_SEARCH, 3, false, true, false},
        {PLAYBACK_FROM_LOG, 3, false, true, false},
        {PLAYBACK_FROM_DEVICE_FILE, 3, false, false, false},
        {PLAYBACK_FROM_RECORD_SEARCH, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " output " << c.output);
        UseOutput(c.output);
        Select({2});
        const HWND bar = Open(c.origin);
        ASSERT_NE(bar, HWND_INVALID);
        EXPECT_EQ(GetPlaybackBarWindowEx(c.output), bar);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
        for (int id : {IDC_PB_PREV_FILE, IDC_PB_NEXT_FILE, IDC_PB_PREV_FILE_DISABLED, IDC_PB_NEXT_FILE_DISABLED})
            EXPECT_EQ(Exists(bar, id), c.fileSteps) << id;
        EXPECT_EQ(Shown(bar, IDC_PB_START_CLIP), c.clip);
        EXPECT_FALSE(Shown(bar, IDC_PB_END_CLIP));
        EXPECT_EQ(Shown(bar, IDC_PB_HIDE_PANEL), c.panelButtons);
        EXPECT_FALSE(Shown(bar, IDC_PB_SHOW_PANEL));
        EXPECT_EQ(GetPlaybackState(), PLAYBACK_PLAYING);
        EXPECT_TRUE(Shown(bar, IDC_PB_PAUSE));
        EXPECT_EQ(GetPbSelectWindow() != HWND_INVALID, c.origin == PLAYBACK_FROM_LIVE) << "the panel";
        Rect track{};
        GetWindowRect(GetDlgItem(bar, IDC_PB_PROGRESS), &track);  // in the bar's client area
        Rect frame{};
        GetWindowRect(bar, &frame);
        EXPECT_EQ(track.top, c.output == 3 ? 0 : 8);
        if (c.output == 1) {
            EXPECT_EQ(frame.left, 40);
            EXPECT_EQ(frame.right, GetCurScreenWidth() - 40);
            EXPECT_EQ(frame.bottom, GetCurScreenHeight() - 40);
        }
        Close(bar);
        EXPECT_EQ(GetPlaybackBarWindowEx(c.output), HWND_INVALID);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        UseOutput(3);
    }
}

// Closing the bar gives the keys back to the screens playback came from,
// over the live view disabled under the modal screen that hosts them (here
// a stand-in main menu), whose close enables it again. A screen closed
// first (the power key closes every screen in its own order) is not waited
// for: with the menu gone the live view keeps the keys.
TEST_F(PlaybackBarTest, ClosingGivesTheKeysToTheScreensPlaybackCameFromOrToTheLiveView) {
    const HWND live = Host();
    const struct {
        const char* name;
        int origin;
        bool menuClosedFirst;
    } cases[] = {
        {"from the live view", PLAYBACK_FROM_LIVE, false},
        {"from a search's results", PLAYBACK_FROM_SEARCH_RESULT, false},
        {"from an event", PLAYBACK_FROM_EVENT, false},
        {"from the log, the menu closed first", PLAYBACK_FROM_LOG, true},
        {"from a search's results, the menu closed first", PLAYBACK_FROM_SEARCH_RESULT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunModal([&] { return OpenDialog(DefaultDialogProc, {500, 100, 700, 300}); }, [&](HWND menu) {
            SetMainMenuWindow(menu);
            const HWND first = OpenWindow({100, 100, 300, 300});
            const HWND second = OpenWindow({300, 100, 500, 300});
            // Playback lends the live view the keys, its screens hidden.
            for (HWND w : {first, second, menu}) ShowWindow(w, SW_HIDE);
            EnableWindow(live, TRUE);
            Select({1});
            const HWND bar = Open(c.origin, first, second);
            if (c.menuClosedFirst) EndDialog(menu, 0);
            Close(bar);
            Pump();
            const bool back = c.origin != PLAYBACK_FROM_LIVE && !c.menuClosedFirst;
            for (HWND w : {first, second}) EXPECT_EQ(IsWindowVisible(w) != 0, c.origin != PLAYBACK_FROM_LIVE);
            if (back) {
                EXPECT_TRUE(IsWindowVisible(menu));
                EXPECT_EQ(GetActiveWindow(), first);
                EXPECT_FALSE(IsWindowEnabled(live)) << "under the menu again";
            } else {
                EXPECT_TRUE(IsWindowEnabled(live));
            }
            if (c.menuClosedFirst) EXPECT_EQ(GetActiveWindow(), first) << "the screen left open";
            for (HWND w : {first, second}) DestroyMainWindow(w);
            if (IsWindow(menu)) EndDialog(menu, 0);
        });
        EXPECT_TRUE(IsWindowEnabled(live)) << "the menu's close gives the live view its keys";
        int kind = -1;
        GetPlaybackOrigin(&kind, nullptr, nullptr);
        EXPECT_EQ(kind, PLAYBACK_FROM_LIVE);
    }
    SetMainMenuWindow(HWND_INVALID);
}

// The IP channels hidden for playback come back with the last bar only.
TEST_F(PlaybackBarTest, TheLastBarRestoresTheIpChannels) {
    Select({1});
    const HWND bar = Open(PLAYBACK_FROM_RECORD_SEARCH);
    HideIpChannelsForPlayback(1);
    const HWND other = OpenWindow({0, 0, 100, 100});
    SetCurDispDev(1);
    SetPlaybackBarWindow(other);  // the second output plays too
    SetCurDispDev(3);
    Close(bar);
    EXPECT_EQ(HideIpChansInLayout(1, 1), -1) << "still hidden";
    SetCurDispDev(1);
    SetPlaybackBarWindow(HWND_INVALID);
    SetCurDispDev(3);
    Close(Open(PLAYBACK_FROM_RECORD_SEARCH));
    EXPECT_EQ(HideIpChansInLayout(1, 0), -1) << "shown again";
    EXPECT_EQ(HideIpChansInLayout(2, 0), -1);
}

int OneLongFile(int) { return 1; }
int LongFile(PlaybackFileInfo* info, int, int) {
    info->type = 0;
    info->length = 500;
    return 0;
}

TEST_F(PlaybackBarTest, TheLegendAndATimeBarOfAFileLongerThanTheTotal) {
    EngineOverride files(&EngineOps::PlaybackGetFileCount, OneLongFile);
    EngineOverride info(&EngineOps::PlaybackGetFileInfo, LongFile);
    EngineOverride total(&EngineOps::PlaybackGetTotalTime, +[](int) { return 100; });
    Select({1});
    const HWND bar = Open(PLAYBACK_FROM_RECORD_SEARCH);
    InvalidateRect(bar, nullptr, TRUE);
    Pump();
    Rect frame{};
    GetWindowRect(bar, &frame);
    int originX = 0, originY = 0;
    ClientToScreen(bar, &originX, &originY);
    frame.right -= frame.left - originX;
    frame.left = originX;
    frame.top = originY;
    const BarLayout l = ComputeBarLayout(bar);
    const int g = GetGlobalDefine(1);
    const int textY = l.y + (static_cast<int>(GetBarFrameBitmaps()[0].h) - GetCurFontHeight()) / 2;
    EXPECT_EQ(Pixel(frame.left + l.r + g / 2 + 1, frame.top + textY + 1), 0x6577FDu) << "normal";
    const int end = (frame.right - frame.left) - 4 * GetCurCharSize() - 6;
    EXPECT_EQ(Pixel(frame.left + 20, frame.top + 32), 0x627AFEu);
    int last = 0;
    for (int x = 14; x < frame.right - frame.left; ++x)
        if (Pixel(frame.left + x, frame.top + 32) == 0x627AFEu) last = x;
    // One segment, cut at E (the percentage text's left edge covers its end).
    EXPECT_GE(last, end - 6);
    EXPECT_LE(last, end);
    EXPECT_NE(Pixel(frame.left + end + 4, frame.top + 32), 0x627AFEu) << "and not past it";
    Close(bar);
}

// The clip buttons do what the clip key does: the same engine calls, and
// either way ends the clip the other started.
TEST_F(PlaybackBarTest, TheClipKeyAndTheClipButtonsMakeTheSameCalls) {
    EngineOverride channel(&EngineOps::PlaybackGetWindowChannel, +[](int w, int) { return w; });
    std::vector<std::vector<std::string>> runs;
    for (int way = 0; way < 3; ++way) {
        Select({1, 2});
        const HWND bar = Open(PLAYBACK_FROM_RECORD_SEARCH);
        EngineCallLog log;
        auto start = [&] {
            if (way == 0) HandlePlaybackKey(bar, MSG_KEYDOWN, 147, 0);
            else SendMessage(bar, MSG_COMMAND, IDC_PB_START_CLIP, 0);
        };
        auto end = [&] {
            if (way == 1) SendMessage(bar, MSG_COMMAND, IDC_PB_END_CLIP, 0);
            else HandlePlaybackKey(bar, MSG_KEYDOWN, 147, 0);
        };
        start();
        EXPECT_EQ(IsPlaybackClipping(), 1);
        EXPECT_TRUE(Shown(bar, IDC_PB_END_CLIP));
        EXPECT_FALSE(Shown(bar, IDC_PB_START_CLIP));
        end();
        EXPECT_EQ(IsPlaybackClipping(), 0);
        EXPECT_TRUE(Shown(bar, IDC_PB_START_CLIP));
        runs.push_back(Ops(CallsOf(log.Take(), {"EnginePlaybackStartClip", "EnginePlaybackStopClip"})));
        AnswerNextBox(IDNO);  // the clips cut, at the close
        EngineOverride clips(&EngineOps::PlaybackGetClipCount, +[](int) { return 2; });
        Close(bar);
    }
    const std::vector<std::string> expected = {"EnginePlaybackStartClip", "EnginePlaybackStartClip",
                                               "EnginePlaybackStopClip"};
    for (const auto& run : runs) EXPECT_EQ(run, expected);
}

// A bar on each output at once: a bar made and closed on the other output
// while this one plays backward leaves its direction, and on the main output
// (the one that cuts clips) the clip it was cutting, whose End Clip then
// ends it. Each output's bar is the one kept in turn.
TEST_F(PlaybackBarTest, ABarOnTheOtherOutputLeavesThisOnesClipAndDirection) {
    EngineOverride channel(&EngineOps::PlaybackGetWindowChannel, +[](int w, int) { return w; });
    for (int kept : {3, 1}) {
        SCOPED_TRACE(kept);
        const int other = kept == 3 ? 1 : 3;
        const bool clips = kept == 3;
        UseOutput(kept);
        Select({1});  // backward play takes one channel
        const HWND bar = Open(PLAYBACK_FROM_RECORD_SEARCH);
        if (clips) {
            ClickControl(bar, IDC_PB_START_CLIP);
            ASSERT_TRUE(Shown(bar, IDC_PB_END_CLIP));
        }
        ClickControl(bar, IDC_PB_BACK_PLAY);
        ASSERT_EQ(GetPlaybackReverseEx(kept), 1);

        UseOutput(other);
        Select({3});
        const HWND made = Open(PLAYBACK_FROM_RECORD_SEARCH);
        ASSERT_NE(made, HWND_INVALID);
        Close(made);
        UseOutput(kept);
        EXPECT_EQ(GetPlaybackReverseEx(kept), 1) << "this output still plays backward";
        if (clips) {
            EngineCallLog log;
            ClickControl(bar, IDC_PB_END_CLIP);
            EXPECT_EQ(Ops(CallsOf(log.Take(), {"EnginePlaybackStartClip", "EnginePlaybackStopClip"})),
                      std::vector<std::string>{"EnginePlaybackStopClip"});
            EXPECT_TRUE(Shown(bar, IDC_PB_START_CLIP));
        }
        Close(bar);
    }
    UseOutput(3);
}

// A bar shows where the engine says playback stands: at its start (0 %)
// while the engine reports no position, whatever the search found, and the
// share of the end it reports otherwise.
TEST_F(PlaybackBarTest, ABarStartsAtThePositionTheEngineReports) {
    static int position = 0, end = 0;
    EngineOverride reported(&EngineOps::PlaybackGetPosition, +[](int* p, int* e, int) {
        *p = position;
        *e = end;
        return 0;
    });
    struct Case {
        int position, end, percent;
        const char* text;
    } cases[] = {{0, 0, 0, "0%"}, {30, 120, 25, "25%"}, {7, 0, 0, "0%"}, {500, 120, 100, "100%"}, {-5, 120, 0, "0%"}};
    for (int origin : {PLAYBACK_FROM_LIVE, PLAYBACK_FROM_SEARCH_RESULT, PLAYBACK_FROM_EVENT, PLAYBACK_FROM_RECORD_SEARCH,
                       PLAYBACK_FROM_LOG, PLAYBACK_FROM_DEVICE_FILE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "origin " << origin << " at " << c.position << " of " << c.end);
            position = c.position;
            end = c.end;
            Select({2});
            SetFoundFileCount(3);
            const HWND bar = Open(origin);
            ASSERT_NE(bar, HWND_INVALID);
            EXPECT_EQ(GetBarProgress(bar), c.percent);
            EXPECT_EQ(Text(bar, IDC_PB_PERCENT), c.text);
            Close(bar);
        }
    }
}

TEST_F(PlaybackBarTest, TheStopButtonStopsAndShowsThePlayButtons) {
    Select({1});
    const HWND bar = Open(PLAYBACK_FROM_RECORD_SEARCH);
    EngineCallLog log;
    SendMessage(bar, MSG_COMMAND, IDC_PB_STOP, 0);
    EXPECT_EQ(Count(log.Take(), "EnginePlaybackStop"), 1);
    EXPECT_EQ(GetPlaybackState(), PLAYBACK_STOPPED);
    EXPECT_EQ(IsPlaybackStoppedByButton(), 1);
    EXPECT_TRUE(Shown(bar, IDC_PB_PLAY));
    EXPECT_FALSE(Shown(bar, IDC_PB_PAUSE));
    // Steps do nothing while stopped.
    SendMessage(bar, MSG_COMMAND, IDC_PB_FRAME_FORWARD, 0);
    SendMessage(bar, MSG_COMMAND, IDC_PB_FASTER, 0);
    EXPECT_TRUE(CallsOf(log.Take(), {"EnginePlaybackStepForward", "EnginePlaybackFaster"}).empty());
    Close(bar);
}

TEST_F(PlaybackBarTest, SpeedLabels) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {{0, "XMAX"}, {1, "X8"}, {2, "X4"}, {3, "X2"}, {4, "X1/8"}, {5, "X1/2"},
                 {6, "X1/4"}, {7, "X1/8"}, {9, "X1/8"}, {8, "Single frame"}};
    for (const Case& c : cases) {
        char text[PLAYBACK_SPEED_TEXT_LEN] = {};
        FormatPlaybackSpeed(c.code, text);
        EXPECT_STREQ(text, c.text) << c.code;
    }
    EngineCallLog log;
    ShowPlaybackSpeed(4);
    ShowPlaybackSpeed(7);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EngineShowOutputText"})),
              (std::vector<std::string>{"EngineShowOutputText(3, X1/8, 0)", "EngineShowOutputText(3, X1/8, 1)"}));
}

}  // namespace
