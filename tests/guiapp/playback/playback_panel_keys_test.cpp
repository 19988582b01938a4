// Playback from the live view by keys alone, pressed through the input engine
// into the running live-view window: the panel's open key (or Tab) takes the
// keys into the channel and date panel, where the arrows, Select and Tab
// choose the channels and the day and Enter plays them; the digits switch
// the played channel as the live view's do; and a key that cannot act says
// why.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app_messages.h"
#include "control_list.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "list_rows.h"
#include "live_view_fixture.h"
#include "playback_fixture.h"
#include "playback_bar.h"
#include "playback_bar_buttons.h"
#include "playback_panel.h"
#include "playback_state.h"
#include "preview_keys.h"
#include "shared_screen_state.h"
#include "window_dialogs.h"

namespace {

constexpr int kKeyTab = 15;
constexpr int kKeyNumLock = 69;
constexpr int kKeyPanelOpen = 128;
constexpr int kKeySelect = 147;

// What the engine was asked to play by time: the channels and the range.
struct TimePlay {
    std::vector<int> channels;
    int start = 0, end = 0;
};
std::vector<TimePlay> g_plays;

int RecordTimePlay(int, const int32_t* channels, int count, int start, int end, int, int* handle) {
    g_plays.push_back({std::vector<int>(channels, channels + count), start, end});
    if (handle) *handle = 0;
    return 0;
}

class PlaybackPanelKeysTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
        g_plays.clear();
        plays_.emplace(&EngineOps::PlaybackStartByTime, RecordTimePlay);
    }
    void TearDown() override {
        for (HWND box : OpenBoxes()) SendMessage(box, MSG_CLOSE, 0, 0);
        const HWND bar = Bar();
        if (IsWindowHandle(bar)) PressKey(KEY_ESC);
        if (IsWindowHandle(Bar())) PressKey(KEY_ESC);
        plays_.reset();
        ClearPendingChannelDigit();
        LiveViewTest::TearDown();
    }

    static HWND Bar() { return GetPlaybackBarWindowEx(GetCurDispDev()); }
    static bool IsWindowHandle(HWND hwnd) { return hwnd && hwnd != HWND_INVALID && IsWindow(hwnd); }
    static HWND Panel() { return GetPbSelectWindow(); }
    static HWND Calendar() { return GetDlgItem(Panel(), IDC_PANEL_CALENDAR); }
    static HWND AnalogList() {
        const HWND sheet = GetDlgItem(Panel(), IDC_PANEL_SHEET);
        const auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, 0, 0));
        return GetDlgItem(page, IDC_PANEL_LIST);
    }
    // The channel of the list's current row; 0 with none.
    static int CurrentChannel(HWND list) {
        int index = -1;
        if (!SendMessage(list, LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&index))) return 0;
        return static_cast<int>(SendMessage(list, LVM_GETITEMDATA, index, 0));
    }
    static std::vector<int> Ticked() {
        int channels[SELECTED_PLAYBACK_CHANNELS] = {};
        const int n = ReadPanelChannels(channels, SELECTED_PLAYBACK_CHANNELS);
        return std::vector<int>(channels, channels + n);
    }
    // The text of the box a key opened over playback (it does not block),
    // closed again; "" when none opened.
    static std::string TakeBoxText() {
        const std::vector<HWND> boxes = OpenBoxes();
        if (boxes.empty()) return "";
        const std::string text = BoxText(boxes.front());
        SendMessage(boxes.front(), MSG_CLOSE, 0, 0);
        return text;
    }
    static std::string Format(const char* key, int channel) {
        char text[128] = {};
        std::snprintf(text, sizeof text, GetCtrlFormat("playback", key), channel);
        return text;
    }
    // Instant playback of the page's first channel (channel 1) by the play
    // key; the bar has the keys.
    void Play() {
        PressKey(PANEL_KEY_PLAY);
        ASSERT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
        ASSERT_TRUE(IsWindowHandle(Panel()));
        ASSERT_EQ(GetActiveWindow(), Bar());
        ASSERT_EQ(GetSelectedPlaybackChannels()[0], 1);
    }

    std::optional<EngineOverride<decltype(EngineOps::PlaybackStartByTime)>> plays_;
};

// The open key takes the keys into the panel, on the played channel's row;
// Down and Select tick the next channel, Tab goes on to the calendar, where
// Left picks the day before, and Enter plays both channels over that day and
// gives the keys back to the bar, whose Up is the speed again.
TEST_F(PlaybackPanelKeysTest, TheOpenKeyTakesTheKeysIntoThePanelWhereEnterPlaysWhatItShows) {
    Play();
    const HWND list = AnalogList();
    // The row's look while the keys are the bar's, the panel's, then the
    // calendar's: the focus shows only where the keys go.
    // A point of the row's ground, right of its text.
    const auto ground = [&](int index) {
        return Point{ScreenRectOf(list).right - 30, ListRowPoint(list, index).y};
    };
    const Point row = ground(0);
    const uint32_t keysElsewhere = Pixel(row.x, row.y);
    PressKey(kKeyPanelOpen);
    ASSERT_EQ(GetActiveWindow(), Panel());
    EXPECT_EQ(GetFocusChild(GetParent(list)), list);
    EXPECT_EQ(CurrentChannel(list), 1);
    const uint32_t focused = Pixel(row.x, row.y);
    EXPECT_NE(focused, keysElsewhere) << "the list shows the focus once it has the keys";
    PressKey(KEY_DOWN);
    EXPECT_EQ(CurrentChannel(list), 2);
    PressKey(kKeySelect);
    EXPECT_EQ(Ticked(), (std::vector<int>{1, 2}));
    PressKey(kKeyTab);
    EXPECT_EQ(GetFocusChild(Panel()), Calendar()) << "Tab goes on to the calendar";
    const Point row2 = ground(1);
    EXPECT_NE(Pixel(row2.x, row2.y), focused) << "the list's row shows the focus no more";
    int year = 0, month = 0, day = 0;
    ASSERT_EQ(GetPanelDate(&year, &month, &day), 0);
    PressKey(KEY_LEFT);
    int y2 = 0, m2 = 0, d2 = 0;
    GetPanelDate(&y2, &m2, &d2);
    EXPECT_EQ(LocalMidnight(y2, m2, d2), LocalMidnight(year, month, day - 1)) << "Left is the day before";
    g_plays.clear();
    PressKey(KEY_ENTER);
    ASSERT_EQ(g_plays.size(), 1u);
    EXPECT_EQ(g_plays[0].channels, (std::vector<int>{1, 2}));
    EXPECT_EQ(g_plays[0].start, LocalMidnight(y2, m2, d2));
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 2);
    EXPECT_EQ(GetActiveWindow(), Bar()) << "the keys are playback's again";
    EXPECT_FALSE(IsWindowVisible(Panel())) << "playing, the panel makes way as after Play";
    EngineCallLog log;
    PressKey(KEY_UP);
    bool faster = false;
    for (const EngineCallRecord& c : log.Take()) faster = faster || c.op == "EnginePlaybackFaster";
    EXPECT_TRUE(faster);
}

// Esc, or the open key again, gives the keys back unchanged; Tab from the
// bar is a way in too, and one with the panel hidden shows it first.
TEST_F(PlaybackPanelKeysTest, EscGivesTheKeysBackAndTabAlsoTakesThemInShowingTheHiddenPanel) {
    Play();
    for (int out : {KEY_ESC, kKeyPanelOpen}) {
        SCOPED_TRACE(out);
        PressKey(kKeyPanelOpen);
        ASSERT_EQ(GetActiveWindow(), Panel());
        PressKey(KEY_DOWN);
        PressKey(out);
        EXPECT_EQ(GetActiveWindow(), Bar());
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK) << "Esc in the panel does not leave playback";
        EXPECT_EQ(Ticked(), std::vector<int>{1});
    }
    ClickControl(Bar(), IDC_PB_HIDE_PANEL);
    ASSERT_FALSE(IsWindowVisible(Panel()));
    PressKey(kKeyTab);
    EXPECT_TRUE(IsWindowVisible(Panel()));
    EXPECT_EQ(GetActiveWindow(), Panel());
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(Bar(), IDC_PB_HIDE_PANEL)));
}

// Enter with nothing ticked says so and keeps the playback going.
TEST_F(PlaybackPanelKeysTest, EnterWithNoChannelTickedSaysSoAndPlaysOn) {
    Play();
    PressKey(kKeyPanelOpen);
    PressKey(kKeySelect);  // unticks the played channel
    ASSERT_TRUE(Ticked().empty());
    g_plays.clear();
    PressKey(KEY_ENTER);
    EXPECT_EQ(TakeBoxText(), Caption("playback", "playback_err_nochan"));
    EXPECT_TRUE(g_plays.empty());
    EXPECT_EQ(GetPlaybackState(), PLAYBACK_PLAYING);
}

// The digits switch the played channel as the live view's do: two keys
// make a number on this front panel (0 then 2 is channel 2), and a key of
// the PC that playback ignores (NumLock) leaves the first digit waiting;
// they do so with the keys in the panel too.
TEST_F(PlaybackPanelKeysTest, TheDigitsSwitchTheChannelAndAPcLockKeyBetweenThemChangesNothing) {
    Play();
    PressKey(PANEL_KEY_DIGIT_0);
    PressKey(kKeyNumLock);
    PressKey(PANEL_KEY_CHANNEL_1 + 1);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 2);
    EXPECT_EQ(Ticked(), std::vector<int>{2});
    PressKey(PANEL_KEY_CHANNEL_1);
    PressKey(PANEL_KEY_CHANNEL_1 + 1);  // 1 then 2: channel 12
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 12);
    EXPECT_EQ(TakeBoxText(), "");
    // With the keys in the panel's list, the digits still switch the
    // channel: the list takes no characters.
    PressKey(kKeyPanelOpen);
    ASSERT_EQ(GetActiveWindow(), Panel());
    PressKey(PANEL_KEY_DIGIT_0);
    PressKey(PANEL_KEY_CHANNEL_1 + 2);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 3);
    EXPECT_EQ(TakeBoxText(), "");
}

// Keys that cannot act say why, in words that are true here.
TEST_F(PlaybackPanelKeysTest, AKeyThatCannotActSaysWhy) {
    Play();
    // 1 then 7: a channel the device lacks.
    PressKey(PANEL_KEY_CHANNEL_1);
    PressKey(PANEL_KEY_CHANNEL_1 + 6);
    EXPECT_EQ(TakeBoxText(), Format("chan_none", 17));
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 1);
    // Two channels played: a digit shows a played one alone, and says so
    // of one that is not played.
    PressKey(kKeyPanelOpen);
    PressKey(KEY_DOWN);
    PressKey(kKeySelect);
    PressKey(KEY_ENTER);
    ASSERT_EQ(GetSelectedPlaybackChannelCount(), 2);
    PressKey(PANEL_KEY_DIGIT_0);
    PressKey(PANEL_KEY_CHANNEL_1 + 1);
    EXPECT_EQ(TakeBoxText(), "");
    EXPECT_EQ(GetPlaybackTileCount(), 1);
    EXPECT_EQ(GetPlaybackSingleTile(), 2) << "channel 2's tile alone";
    PressKey(PANEL_KEY_DIGIT_0);
    PressKey(PANEL_KEY_CHANNEL_1 + 4);
    EXPECT_EQ(TakeBoxText(), Format("chan_notplayed", 5));
    // The clip key: the simulated engine plays no recording.
    PressKey(kKeySelect);
    EXPECT_EQ(TakeBoxText(), Caption("playback", "clip_nochan"));
}

// A playback of one recording (here a log entry's) has no panel and keeps
// its channel: the keys say so.
TEST_F(PlaybackPanelKeysTest, InAPlaybackOfOneRecordingTheDigitsAndTheOpenKeySayWhyTheyCannotAct) {
    ClearSelectedPlaybackChannels();
    GetSelectedPlaybackChannels()[0] = 4;
    SetSelectedPlaybackChannelCount(1);
    SetPlaybackOrigin(PLAYBACK_FROM_LOG, HWND_INVALID, HWND_INVALID);
    ASSERT_TRUE(IsWindowHandle(CreatePlaybackBar(View())));
    Pump();
    ASSERT_EQ(GetActiveWindow(), Bar());
    PressKey(PANEL_KEY_DIGIT_0);
    EXPECT_EQ(TakeBoxText(), Caption("playback", "chan_onefile"));
    PressKey(kKeyPanelOpen);
    EXPECT_EQ(TakeBoxText(), Caption("playback", "panel_none"));
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 4);
    EXPECT_EQ(GetActiveWindow(), Bar());
}

}  // namespace
