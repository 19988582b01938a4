// Playback state per output: each output keeps its own copy, the flags that
// label the bar invalidate only on a change, the file bounds by origin, the
// request hand-over, and the transitions into and out of playback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_restart.h"
#include "live_view_fixture.h"
#include "playback_bar_labels.h"
#include "playback_state.h"
#include "record_search_state.h"
#include "screen_harness.h"

namespace {

// Drives the playback state through its setters and reads it back, mostly without a real playback.
// Plain accessors work on the current output, chosen with SetCurDispDev, while those ending in Ex
// name the output, which lets a test see whether a change spilled over. Where the state code calls
// the engine, a replaced function or the call log shows what was asked. Tests that check a reset
// first store values other than the expected ones, so that leaving a value untouched would fail.
class PlaybackStateTest : public ScreenTest {};

TEST_F(PlaybackStateTest, EachOutputKeepsItsOwnCopy) {
    SetCurDispDev(3);
    SetPlaybackState(PLAYBACK_PLAYING);
    SetPlaybackAudioOn(0);
    SetPlaybackTotal(500);
    SetSelectedPlaybackChannelCount(2);
    GetSelectedPlaybackChannels()[0] = 5;
    SetPlaybackReverseEx(3, 1);

    // Nothing has been stored for this output yet, so the checks below meet the defaults: stopped,
    // sound on, no channels. A value from output 3 appearing here would mean a shared copy.
    SetCurDispDev(1);
    EXPECT_EQ(GetPlaybackState(), PLAYBACK_STOPPED);
    EXPECT_EQ(IsPlaybackAudioOn(), 1);
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 0);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 0);
    SetPlaybackState(PLAYBACK_PAUSED);
    SetPlaybackTotal(9);

    // Read by output number while output 1 is current, so both copies are seen side by side
    // without switching.
    EXPECT_EQ(GetPlaybackStateEx(3), PLAYBACK_PLAYING);
    EXPECT_EQ(GetPlaybackStateEx(1), PLAYBACK_PAUSED);
    EXPECT_EQ(GetPlaybackTotalEx(3), 500u);
    EXPECT_EQ(GetPlaybackTotalEx(1), 9u);
    EXPECT_EQ(IsPlaybackReverseEx(3), 1);
    EXPECT_EQ(IsPlaybackReverseEx(1), 0);
    // Output 2 shares the second copy.
    EXPECT_EQ(GetPlaybackStateEx(2), PLAYBACK_PAUSED);
    // Goes back to output 3, which other tests here take as the current one.
    SetCurDispDev(3);
}

TEST_F(PlaybackStateTest, TheSelectedCountSetsTheTileCountWithinTheList) {
    for (int count : {1, 4, 48}) {
        SetSelectedPlaybackChannelCount(count);
        EXPECT_EQ(GetPlaybackTileCount(), count);
    }
    // Counts are clamped to the 48 entries of the channel list: 60 becomes 48 and -3 becomes 0, so
    // loops over the count stay within the list.
    SetSelectedPlaybackChannelCount(60);
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 48);
    SetSelectedPlaybackChannelCount(-3);
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 0);
    // Clearing the entries keeps the count.
    SetSelectedPlaybackChannelCount(2);
    // The getter returns the list itself, so writing through it changes the state.
    GetSelectedPlaybackChannels()[1] = 9;
    ClearSelectedPlaybackChannels();
    EXPECT_EQ(GetSelectedPlaybackChannels()[1], 0);
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 2);
}

// A window in the bar's place that counts the areas invalidated over it.
int g_paints = 0;
// Counts a paint and then passes it on, because the default procedure has to handle it as usual.
LRESULT CountingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_PAINT) ++g_paints;
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

TEST_F(PlaybackStateTest, FlagSettersRedrawTheirLabelOnlyOnAChange) {
    struct Case {
        const char* name;
        int (*get)();
        void (*set)(int);
    } cases[] = {
        {"audio", IsPlaybackAudioOn, [](int v) { SetPlaybackAudioOn(v); }},
        {"panel", IsPlaybackPanelShown, SetPlaybackPanelShown},
        {"clipping", IsPlaybackClipping, SetPlaybackClipping},
    };
    // Without a bar the value is stored and nothing is drawn.
    for (const Case& c : cases) {
        // Starts from whatever the flag holds, so the test does not depend on its default.
        const int flipped = !c.get();
        c.set(flipped);
        EXPECT_EQ(c.get(), flipped) << c.name;
    }
    const HWND bar = OpenWindow({0, 600, 1024, 768}, CountingProc, "bar");
    SetPlaybackBarWindow(bar);
    // A setter redraws just the rectangle of its own label. The three get separate areas here, as
    // an empty one would give nothing to paint.
    GetBarLabelRects()[BAR_LABEL_AUDIO] = {100, 100, 140, 140};
    GetBarLabelRects()[BAR_LABEL_PANEL] = {900, 100, 940, 140};
    GetBarLabelRects()[BAR_LABEL_CLIP] = {150, 100, 190, 140};
    for (const Case& c : cases) {
        // Paints still waiting from the window's opening or from the previous flag are used up
        // before the count is set to 0; otherwise they would be counted for this one.
        Pump();
        g_paints = 0;
        c.set(c.get());
        Pump();
        EXPECT_EQ(g_paints, 0) << c.name << " unchanged";
        c.set(!c.get());
        Pump();
        EXPECT_EQ(g_paints, 1) << c.name << " changed";
    }
    // The state must not keep the handle of this test's window as the bar.
    SetPlaybackBarWindow(HWND_INVALID);
}

TEST_F(PlaybackStateTest, FileBoundsByOrigin) {
    // The engine's bounds, 4 to 9, differ from the 1 to 12 that the file count gives, so a result
    // tells which source was used.
    EngineOverride index(&EngineOps::GetPlaybackFileIndex, +[](int, int, int* first, int* last) {
        *first = 4;
        *last = 9;
        return 0;
    });
    SetPlayFileCount(12);
    // Only a search result or an event has bounds. A search result with one channel runs from 1 to
    // the file count, and one with several channels asks the engine; an event uses the file count
    // even with three channels.
    struct Case {
        int origin, selected, result, first, last;
    } cases[] = {
        {PLAYBACK_FROM_LIVE, 1, -1, 0, 0},           {PLAYBACK_FROM_RECORD_SEARCH, 1, -1, 0, 0},
        {PLAYBACK_FROM_LOG, 2, -1, 0, 0},            {PLAYBACK_FROM_DEVICE_FILE, 1, -1, 0, 0},
        {PLAYBACK_FROM_SEARCH_RESULT, 1, 0, 1, 12},  {PLAYBACK_FROM_SEARCH_RESULT, 3, 0, 4, 9},
        {PLAYBACK_FROM_EVENT, 3, 0, 1, 12},
    };
    for (const Case& c : cases) {
        SetPlaybackOrigin(c.origin, HWND_INVALID, HWND_INVALID);
        SetSelectedPlaybackChannelCount(c.selected);
        // Neither value is a possible result, so the zeros expected on failure prove that both
        // outputs were written.
        int first = -7, last = -7;
        EXPECT_EQ(GetPlaybackFileBounds(3, 2, &first, &last), c.result) << c.origin;
        EXPECT_EQ(first, c.first) << c.origin;
        EXPECT_EQ(last, c.last) << c.origin;
    }
}

TEST_F(PlaybackStateTest, ARequestIsRunWithTheSwitchForbiddenMeanwhile) {
    // Static because a lambda used as a plain function pointer cannot capture a local variable.
    static int switchSeen;
    EngineOverride set(&EngineOps::PlaybackSetChannels, +[](const PlaybackRequest*, int, int*) {
        switchSeen = GetDispSwitchEnabled();
        return 6;
    });
    PlaybackRequest request{};
    SetFoundFileCount(0);
    // The engine's answer, 6, is both returned and stored as the found count. Switching outputs is
    // forbidden during the call and allowed again after it.
    EXPECT_EQ(RunPlaybackRequest(&request, 3, nullptr), 6);
    EXPECT_EQ(switchSeen, 0);
    EXPECT_EQ(GetDispSwitchEnabled(), 1);
    EXPECT_EQ(GetFoundFileCount(), 6);
    // A failure leaves the found count alone.
    EngineOverride fail(&EngineOps::PlaybackSetChannels, +[](const PlaybackRequest*, int, int*) { return -1; });
    EXPECT_EQ(RunPlaybackRequest(&request, 3, nullptr), -1);
    EXPECT_EQ(GetFoundFileCount(), 6);
}

TEST_F(PlaybackStateTest, RecordSearchChannelsAreThoseCounted) {
    int* channels = GetRecordSearchChannels();
    channels[0] = 1;
    channels[1] = 3;
    channels[2] = 5;
    // The third entry, channel 5, stays in the list but lies outside the count of 2, so it must
    // not be found.
    SetRecordSearchChannelCount(2);
    EXPECT_EQ(IsRecordSearchChannel(3), 1);
    EXPECT_EQ(IsRecordSearchChannel(5), 0);  // beyond the count
    EXPECT_EQ(IsRecordSearchChannel(0), 0);
    SetRecordSearchChannelCount(500);  // a broken count reads the 48 entries only
    EXPECT_EQ(IsRecordSearchChannel(5), 1);
}

TEST_F(PlaybackStateTest, EnteringAndLeavingPlayback) {
    EngineCallLog log;
    EnterPlaybackMode();
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EngineEnterPlaybackMode"})),
              (std::vector<std::string>{"EngineEnterPlaybackMode(3)"}));
    // Real windows are stored as origin and bar, so that their return to HWND_INVALID on leaving
    // can be seen.
    SetPlaybackOrigin(PLAYBACK_FROM_EVENT, Host(), Host());
    SetPlaybackBarWindow(Host());
    LeavePlaybackMode();
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    EXPECT_EQ(GetPlaybackBarWindowEx(3), HWND_INVALID);
    // Starting values that differ from the expected ones, so the getter has to fill them in.
    int kind = -1;
    HWND first = 0, second = 0;
    GetPlaybackOrigin(&kind, &first, &second);
    EXPECT_EQ(kind, PLAYBACK_FROM_LIVE);
    EXPECT_EQ(first, HWND_INVALID);
}

// Hiding again an output already hidden answers -1: that tells which outputs
// HideIpChannelsForPlayback touched.
TEST_F(PlaybackStateTest, IpChannelsAreHiddenOnTheOtherOutputsOnly) {
    HideIpChannelsForPlayback(1);
    EXPECT_EQ(HideIpChansInLayout(1, 1), -1);
    EXPECT_EQ(HideIpChansInLayout(2, 1), -1);
    // Asking to show what is already shown answers -1 as well, so this proves output 3 was left
    // out of the hiding.
    EXPECT_EQ(HideIpChansInLayout(3, 0), -1);  // the current output was never hidden
    // Output 3 is hidden by hand here. The undoing below brings it back too, so it covers the
    // current output although the hiding skipped it.
    HideIpChansInLayout(3, 1);
    HideIpChannelsForPlayback(0);
    for (int output : {1, 2, 3}) EXPECT_EQ(HideIpChansInLayout(output, 0), -1) << output;
}

TEST_F(PlaybackStateTest, ANewBarResetsWhatItShows) {
    // Both outputs play in reverse beforehand, to show that the reset touches the current one,
    // output 3, and leaves output 1 alone.
    SetPlaybackReverseEx(1, 1);
    SetPlaybackReverseEx(3, 1);
    SetPlaybackAudioOn(0);
    SetPlaybackZoomed(1);
    SetPlaybackTotal(7);
    SetPlaybackResumeTime(70);
    SetSavedPlaybackChannelCount(3);
    GetSavedPlaybackChannels()[2] = 9;
    SetClipAllPermitted(0);
    SetPlaybackSkipChannel(4);
    // The last of the 48 entries is used, so a reset that stopped short of the end of the list
    // would be noticed.
    GetPlaybackClipWindows()[47] = {1, 16};
    ResetPlaybackForBar();
    EXPECT_EQ(GetPlaybackReverseEx(3), 0);
    EXPECT_EQ(GetPlaybackReverseEx(1), 1) << "the other output's playback keeps its direction";
    EXPECT_EQ(IsPlaybackAudioOn(), 1);
    EXPECT_EQ(IsPlaybackZoomed(), 0);
    EXPECT_EQ(IsPlaybackClipping(), 0);
    EXPECT_EQ(GetPlaybackTotalEx(3), 0u);
    EXPECT_EQ(GetPlaybackResumeTime(), 0);
    EXPECT_EQ(GetSavedPlaybackChannelCount(), 0);
    EXPECT_EQ(GetSavedPlaybackChannels()[2], 0);
    EXPECT_EQ(IsClipAllPermitted(), 1);
    EXPECT_EQ(GetPlaybackSkipChannel(), 0);
    EXPECT_EQ(GetPlaybackClipWindows()[47].channel, 0);
}

}  // namespace
