// The playback keys, scripted: two-key channel entry and what clears it,
// ignored digits, Enter at 100 %, tile cycling and its way out, Esc while
// zoomed, speed keys.
#include "live_layout_state.h"
#include "playback_bar.h"
#include "playback_bar_buttons.h"
#include "playback_fixture.h"
#include "playback_keys.h"
#include "playback_operations.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

// Sends scripted key codes straight to HandlePlaybackKey and reads the effect from the shared
// playback state, the message boxes and the engine call log. A test first opens a bar on a channel
// selection with OpenBar, which keeps the window in bar_ for Keys and TearDown. Playback is then
// already running on output 3, the number the engine calls and the Ex accessors carry. A
// half-typed channel number is shared state outside the bar, so it can outlive one.
class PlaybackKeys : public PlaybackTest {
protected:
    // Selection and origin go in before the bar is created, so it opens on them. The tests count
    // on playback running afterwards: the first Enter pauses it.
    HWND OpenBar(std::initializer_list<int> channels, int origin = PLAYBACK_FROM_RECORD_SEARCH) {
        Select(channels);
        SetPlaybackOrigin(origin, HWND_INVALID, HWND_INVALID);
        bar_ = CreatePlaybackBar(Host());
        Pump();
        return bar_;
    }
    // A test may have closed the bar itself, by MSG_CLOSE or Esc, while bar_ still holds the old
    // handle. Comparing it with the window registered for output 3 keeps the close from going to a
    // window that is gone.
    void TearDown() override {
        if (bar_ != HWND_INVALID && GetPlaybackBarWindowEx(3) == bar_) SendMessage(bar_, MSG_CLOSE, 0, 0);
        PlaybackTest::TearDown();
    }
    void Keys(std::initializer_list<int> keys) {
        for (int key : keys) HandlePlaybackKey(bar_, MSG_KEYDOWN, key, 0);
    }
    HWND bar_ = HWND_INVALID;
};

// 16 analog and 16 IP channels: more than 8, so two keys make a number.
TEST_F(PlaybackKeys, TwoKeyChannelEntryAndWhatClearsIt) {
    // Keys 131, 132 and 133 type 1, 2 and 3, and 140 types 0, so {131, 140} plays 10. In the last
    // row 00 completes an entry without a switch; had its second 0 stayed pending, the following 5
    // would make 05 and play channel 5.
    struct Case {
        std::vector<int> keys;
        int channel;  // the played channel afterwards (it starts at 1)
    } cases[] = {
        {{131, 132}, 12},      {{140, 133}, 3},       {{140, 140}, 1},  {{131, 140}, 10},
        {{131, 28, 132}, 1},   {{131, 103, 132}, 1},  {{131, 137}, 1},  {{132}, 1},
        {{140, 140, 135, 131}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        OpenBar({1});
        for (int key : c.keys) HandlePlaybackKey(bar_, MSG_KEYDOWN, key, 0);
        EXPECT_EQ(GetSelectedPlaybackChannels()[0], c.channel);
        SendMessage(bar_, MSG_CLOSE, 0, 0);
        // The lone {132} leaves a 2 waiting, which would otherwise join the first key of the next
        // case.
        ClearPendingChannelDigit();
    }
    // The first key of an entry waits; any other key drops it.
    OpenBar({1});
    Keys({131});
    int digit = 0;
    EXPECT_EQ(GetPendingChannelDigit(&digit), 1);
    EXPECT_EQ(digit, 1);
    Keys({150});
    EXPECT_EQ(GetPendingChannelDigit(&digit), 0);
}

TEST_F(PlaybackKeys, DigitsAreIgnoredInMultiChannelAndLogPlayback) {
    // 13 would be a channel number here, but with two channels selected the keys change nothing.
    // The log bar below starts on 4, so a switch by 03 would show.
    OpenBar({1, 2});
    Keys({131, 133});
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 1);
    SendMessage(bar_, MSG_CLOSE, 0, 0);
    OpenBar({4}, PLAYBACK_FROM_LOG);
    Keys({140, 133});
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 4);
}

TEST_F(PlaybackKeys, ASwitchedChannelWithoutRecordAtThatTimeIsSkipped) {
    // The record check answers -1 for whatever channel is asked, so 05 is a complete entry that
    // still must not replace channel 1.
    EngineOverride check(&EngineOps::PlaybackCheckRecord, +[](int, int, int, int, int) { return -1; });
    OpenBar({1});
    Keys({140, 135});
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 1);
    // Over playback the message does not stop it: a box that does not block.
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(BoxText(OpenBoxes()[0]), "Channel A5 has no record at this time");
    SendMessage(OpenBoxes()[0], MSG_CLOSE, 0, 0);
}

TEST_F(PlaybackKeys, EnterPausesResumesAndLeavesAFinishedPlaybackAlone) {
    OpenBar({1});
    EngineCallLog log;
    Keys({28});
    EXPECT_EQ(GetPlaybackState(), PLAYBACK_PAUSED);
    Keys({28});
    EXPECT_EQ(GetPlaybackState(), PLAYBACK_PLAYING);
    // Pausing and resuming both go through the same engine call, hence two. Take also empties the
    // log, so the count after 100 % covers the last Enter alone.
    EXPECT_EQ(Count(log.Take(), "EnginePlaybackPause"), 2);
    SetBarProgress(bar_, 100);
    Keys({28});
    EXPECT_EQ(GetPlaybackState(), PLAYBACK_PLAYING);
    EXPECT_EQ(Count(log.Take(), "EnginePlaybackPause"), 0);
}

TEST_F(PlaybackKeys, SpeedKeysOnlyWhilePlaying) {
    OpenBar({1});
    SetPlaybackState(PLAYBACK_PAUSED);
    EngineCallLog log;
    Keys({164, 103});
    EXPECT_TRUE(CallsOf(log.Take(), {"EnginePlaybackSetSpeed", "EnginePlaybackFaster"}).empty() == false)
        << "up steps the speed unless stopped";
    // Set again because the up key above may have changed the state; key 164 alone must then send
    // no speed while paused.
    SetPlaybackState(PLAYBACK_PAUSED);
    Keys({164});
    EXPECT_TRUE(CallsOf(log.Take(), {"EnginePlaybackSetSpeed"}).empty());
    SetPlaybackState(PLAYBACK_PLAYING);
    Keys({163});
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EnginePlaybackSetSpeed", "EngineShowOutputText"})),
              (std::vector<std::string>{"EnginePlaybackSetSpeed(4, 3)", "EngineShowOutputText(3, X1/8, 0)"}));
    struct Case {
        int key, code;
    } codes[] = {{164, 3}, {166, 2}, {168, 1}, {169, 0}, {171, 5}, {173, 6}, {175, 7}, {177, 8}, {162, 4}, {40, 4}};
    for (const Case& c : codes) EXPECT_EQ(SpeedKeyToCode(c.key), c.code) << c.key;
}

TEST_F(PlaybackKeys, TheTileKeyCyclesThroughTheTilesAndBack) {
    // Four channels give a split view of four tiles. Four presses show tiles 1 to 4 singly, and
    // the fifth returns to the split view, where the single tile reads 0.
    OpenBar({1, 2, 3, 4});
    EXPECT_EQ(GetPlaybackTileCount(), 4);
    for (int tile : {1, 2, 3, 4}) {
        Keys({156});
        EXPECT_EQ(GetPlaybackTileCount(), 1);
        EXPECT_EQ(GetPlaybackSingleTile(), tile);
    }
    Keys({156});
    EXPECT_EQ(GetPlaybackTileCount(), 4);
    EXPECT_EQ(GetPlaybackSingleTile(), 0);
}

// With the engine refusing every tile and the split view, cycling from the
// last tile gives up instead of looping for ever.
TEST_F(PlaybackKeys, ARefusedSplitViewAtTheLastTileEndsTheCycle) {
    OpenBar({1, 2, 3});
    // The single view of tile 2 is set by hand before the engine starts refusing, so any change of
    // view afterwards comes from ShowPlaybackTile.
    SetPlaybackTileCount(1);
    SetPlaybackSingleTile(2);
    EngineOverride single(&EngineOps::PlaybackShowSingleWindow, +[](int*, int, int) { return -1; });
    EngineOverride all(&EngineOps::PlaybackShowAllWindows, +[](int) { return -1; });
    EXPECT_EQ(ShowPlaybackTile(3, 1), -1);
    EXPECT_EQ(ShowPlaybackTile(2, 1), -1);
    EXPECT_EQ(GetPlaybackTileCount(), 1);
    EXPECT_EQ(GetPlaybackSingleTile(), 2) << "the view unchanged";
    EXPECT_EQ(ShowPlaybackTile(0, 1), -1);
    EXPECT_EQ(FindPlaybackTile(3), 3);
    EXPECT_EQ(FindPlaybackTile(9), 0);
}

TEST_F(PlaybackKeys, EscWhileZoomedLeavesPlaybackRunning) {
    OpenBar({1});
    SetPlaybackZoomed(1);
    SetPlaybackZoomTile(1);
    // The shown flag says 1 while the window itself is hidden, as during a zoom. Esc has to bring
    // the window back as well as end the zoom.
    SetPlaybackBarShownEx(3, 1);
    ShowWindow(bar_, SW_HIDE);
    EngineCallLog log;
    Keys({1});
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EnginePlaybackZoomOff"})),
              (std::vector<std::string>{"EnginePlaybackZoomOff(1, 3)"}));
    EXPECT_EQ(IsPlaybackZoomed(), 0);
    EXPECT_EQ(GetPlaybackBarWindowEx(3), bar_);
    EXPECT_TRUE(IsWindowVisible(bar_));
    EXPECT_EQ(GetPlaybackState(), PLAYBACK_PLAYING);
    // Not zoomed, Esc ends playback.
    Keys({1});
    EXPECT_EQ(GetPlaybackBarWindowEx(3), HWND_INVALID);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

TEST_F(PlaybackKeys, AudioAndHideKeys) {
    OpenBar({1});
    EngineCallLog log;
    Keys({150});
    EXPECT_EQ(IsPlaybackAudioOn(), 0);
    EXPECT_TRUE(IsBarItemShown(bar_, IDC_PB_NO_SOUND));
    SetPlaybackReverseEx(3, 1);
    // In reverse the audio key only raises a box. The log checked below spans both presses and so
    // holds a single EnginePlaybackSetAudio.
    Keys({150});
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(BoxText(OpenBoxes()[0]), Caption("playback", "playback_err_voice"));
    SendMessage(OpenBoxes()[0], MSG_CLOSE, 0, 0);
    SetPlaybackReverseEx(3, 0);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EnginePlaybackSetAudio"})),
              (std::vector<std::string>{"EnginePlaybackSetAudio(0, 3)"}));
    Keys({127});
    EXPECT_FALSE(IsWindowVisible(bar_));
    EXPECT_EQ(GetPlaybackBarShownEx(3), 0);
    Keys({127});
    EXPECT_TRUE(IsWindowVisible(bar_));
    EXPECT_EQ(GetPlaybackBarShownEx(3), 1);
}

}  // namespace
