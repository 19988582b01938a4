// The record-file channel dialog: only the record search's channels can be
// ticked, the file's channel stays ticked, "all" ticks the searched ones
// only, and OK plays the file's channel and the ticked ones.
#include "channel_grid.h"
#include "playback_bar.h"
#include "playback_fixture.h"
#include "record_search_state.h"
#include "select_chan_dialog.h"
#include "window.h"

namespace {

// Before each test the search list holds channels 1, 3 and 5, so a dialog opened through Run
// offers those three unless the test calls Search again.
class SelectChanTest : public PlaybackTest {
protected:
    // The list is written after the base set-up, so nothing done there can overwrite it.
    void SetUp() override {
        PlaybackTest::SetUp();
        Search({1, 3, 5});
    }
    // Writes the shared search list from index 0 and then sets its length. Entries past the new
    // count keep older values, so the count alone marks the end of the list.
    static void Search(std::initializer_list<int> channels) {
        int i = 0;
        for (int c : channels) GetRecordSearchChannels()[i++] = c;
        SetRecordSearchChannelCount(i);
    }
    // Channels count from 1 and IP channels follow the 16 analog ones, so IP channel 12 is Box(16
    // + 12), which is Box(28).
    static int Box(int channel) { return IDC_SELECTCHAN_BOX_BASE + channel; }
    static bool Ticked(HWND dialog, int id) { return SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == 1; }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
    // A missing control can show up as 0 or as HWND_INVALID, so both are ruled out.
    static bool Exists(HWND dialog, int id) {
        const HWND item = GetDlgItem(dialog, id);
        return item != 0 && item != HWND_INVALID;
    }
    // The pump lets messages posted by the click be handled before the test looks at the boxes.
    void Click(HWND dialog, int id) {
        ClickControl(dialog, id);
        Pump();
    }
    // The steps run while the modal dialog is open and have to close it, by OK or cancel, or the
    // call would not come back.
    int Run(std::function<void(HWND)> steps) {
        return RunModal([&] { return OpenSelectChanDialog(Host()); }, std::move(steps));
    }
};

int FileOfChannel3(int, int, RecordFileInfo* file) {
    file->channel = 3;
    file->start = 1000;
    file->stop = 2000;
    return 0;
}

// What the last start received; the engine hook is a plain function and cannot capture a test's
// locals.
int32_t g_played[48];
int g_playedCount;
// Copies the channel list, which belongs to the caller, for checking after the dialog has closed.
// The full count is kept while the copy stops at 48, so a list that is too long shows in the count
// without overrunning the array. Returning 0 reports a successful start.
int RecordStartByFile(int, int, const int32_t* channels, int count, int, int*, int) {
    g_playedCount = count;
    for (int i = 0; i < count && i < 48; ++i) g_played[i] = channels[i];
    return 0;
}

TEST_F(SelectChanTest, OnlySearchedChannelsCanBeTickedAndOkPlaysThemAfterTheFilesChannel) {
    EngineOverride file(&EngineOps::GetRecordFile, FileOfChannel3);
    EngineOverride start(&EngineOps::PlaybackStartByFile, RecordStartByFile);
    Run([&](HWND dialog) {
        for (int c = 1; c <= 16; ++c)
            EXPECT_EQ(Enabled(dialog, Box(c)), c == 1 || c == 3 || c == 5) << c;
        EXPECT_TRUE(Ticked(dialog, Box(3)));
        // On an ordinary ticked box this click would remove the tick.
        Click(dialog, Box(3));
        EXPECT_TRUE(Ticked(dialog, Box(3))) << "the file's channel stays ticked";
        Click(dialog, Box(5));
        EXPECT_TRUE(Ticked(dialog, Box(5)));
        Click(dialog, IDC_SELECTCHAN_OK);
    });
    // Channel 1 could be ticked but was not, so two channels are played: 3 from the file first,
    // then the ticked 5.
    EXPECT_EQ(g_playedCount, 2);
    EXPECT_EQ(g_played[0], 3);
    EXPECT_EQ(g_played[1], 5);
    EXPECT_EQ(IsChannelSelectCancelled(), 0);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    // The playback range comes from the file's own start and stop.
    int from = 0, to = 0;
    GetPlaybackTimeRange(&from, &to);
    EXPECT_EQ(from, 1000);
    EXPECT_EQ(to, 2000);
    // The successful start switched the screen to playback mode, which has to be undone before the
    // next test.
    LeavePlaybackMode();
}

TEST_F(SelectChanTest, AllTicksAndUnticksTheSearchedChannelsOnly) {
    EngineOverride file(&EngineOps::GetRecordFile, FileOfChannel3);
    Run([&](HWND dialog) {
        Click(dialog, IDC_CHAN_ALL_ANALOG);
        for (int c = 1; c <= 16; ++c) EXPECT_EQ(Ticked(dialog, Box(c)), c == 1 || c == 3 || c == 5) << c;
        // The second click clears 1 and 5 but leaves 3, the file's own channel.
        Click(dialog, IDC_CHAN_ALL_ANALOG);
        for (int c = 1; c <= 16; ++c) EXPECT_EQ(Ticked(dialog, Box(c)), c == 3) << c;
        // Unticking one channel unticks "all".
        Click(dialog, IDC_CHAN_ALL_ANALOG);
        Click(dialog, Box(1));
        EXPECT_FALSE(Ticked(dialog, IDC_CHAN_ALL_ANALOG));
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(IsChannelSelectCancelled(), 1);
}

// The simulated engine leaves the ability record's first-channel byte 0: no
// box lands on id 61449, the boxes start at channel 1.
TEST_F(SelectChanTest, TheBoxesStartAtChannelOneWhateverTheAbilitySays) {
    // Static because a lambda turned into a function pointer cannot capture; it can still read a
    // static local.
    static int first;
    EngineOverride ability(&EngineOps::GetAbility, +[](DeviceAbility* a) {
        a->analogChanCount = 16;
        a->firstChannel = static_cast<uint8_t>(first);
        return 0;
    });
    // 0, 17 and 200 lie outside the 16 analog channels, so the boxes start at 1. 4 lies inside and
    // is used as it is, so box 1 is missing and box 4 is the first.
    for (int f : {0, 17, 200, 4}) {
        first = f;
        Run([&](HWND dialog) {
            EXPECT_FALSE(Exists(dialog, IDC_SELECTCHAN_BOX_BASE)) << f;
            EXPECT_EQ(Exists(dialog, Box(1)), f != 4) << f;
            EXPECT_TRUE(Exists(dialog, Box(4))) << f;
            Click(dialog, IDCANCEL);
        });
    }
}

// Bit n stands for IP channel n + 1: bits 8 to 19 are set, which gives the twelve channels 9 to
// 20.
int TwelveIpChannels(uint32_t* mask) {
    *mask = 0xFFF00;  // IP channels 9..20
    return 0;
}

// Every IP box is handled alike, also those past the first twenty ids.
TEST_F(SelectChanTest, IpBoxesAreHandledAlike) {
    EngineOverride file(&EngineOps::GetRecordFile, FileOfChannel3);
    EngineOverride ip(&EngineOps::GetIpChannelMask, TwelveIpChannels);
    // IP channels 12 and 20 are both in the mask and in the search. Box(27), IP channel 11, is in
    // the mask but not searched, so it exists and stays disabled.
    Search({3, 16 + 12, 16 + 20});
    Run([&](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_CHAN_ALL_IP)));
        EXPECT_TRUE(Enabled(dialog, Box(28)));
        EXPECT_FALSE(Enabled(dialog, Box(27)));
        Click(dialog, IDC_CHAN_ALL_IP);
        EXPECT_TRUE(Ticked(dialog, Box(28)));
        EXPECT_TRUE(Ticked(dialog, Box(36)));
        EXPECT_FALSE(Ticked(dialog, Box(27)));
        Click(dialog, Box(36));  // id 61485
        EXPECT_FALSE(Ticked(dialog, IDC_CHAN_ALL_IP));
        Click(dialog, IDCANCEL);
    });
}

// Each "all" box stands under its "all" label, as in the channel grids, in
// line with the boxes of its row.
TEST_F(SelectChanTest, TheAllBoxesStandUnderTheirLabels) {
    EngineOverride ip(&EngineOps::GetIpChannelMask, TwelveIpChannels);
    Run([&](HWND dialog) {
        int labelX = 0;
        GetChanGridOrigin(&labelX, nullptr);
        // IP channel 9 is the lowest in the mask, so its box is the first of the IP row.
        const std::pair<int, int> rows[] = {{IDC_CHAN_ALL_ANALOG, Box(1)}, {IDC_CHAN_ALL_IP, Box(16 + 9)}};
        for (const auto& [all, first] : rows) {
            SCOPED_TRACE(all);
            Rect box{}, channel{};
            GetWindowRect(GetDlgItem(dialog, all), &box);
            GetWindowRect(GetDlgItem(dialog, first), &channel);
            // The left edge is rounded down to an even number: a label at 101 would put the box at
            // 100.
            EXPECT_EQ(box.left, labelX & ~1);
            EXPECT_EQ(box.top, channel.top);
        }
        Click(dialog, IDCANCEL);
    });
}

TEST_F(SelectChanTest, WithoutIpChannelsTheIpAllBoxIsHidden) {
    Run([&](HWND dialog) {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_CHAN_ALL_IP)));
        Click(dialog, IDCANCEL);
    });
}

TEST_F(SelectChanTest, OkWhileTheOutputHasABarDoesNothing) {
    const HWND bar = OpenWindow({0, 600, 1024, 768});
    // Any registered window counts as the output's bar, so a plain one is enough to make OK
    // refuse.
    SetPlaybackBarWindow(bar);
    EngineCallLog log;
    Run([&](HWND dialog) {
        Click(dialog, IDC_SELECTCHAN_OK);
        EXPECT_TRUE(IsWindow(dialog));
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Count(log.Take(), "EnginePlaybackStartByFile"), 0);
    // The bar handle is shared state; left set, it would make OK refuse in later tests as well.
    SetPlaybackBarWindow(HWND_INVALID);
}

TEST_F(SelectChanTest, AFailedStartLeavesPlaybackAndSaysWhy) {
    EngineOverride file(&EngineOps::GetRecordFile, FileOfChannel3);
    EngineOverride start(&EngineOps::PlaybackStartByFile,
                         +[](int, int, const int32_t*, int, int, int*, int) { return -5; });
    Run([&](HWND dialog) {
        // The answer is queued before the click because the message box opens inside the click's
        // handling and would otherwise wait for a user.
        AnswerNextBox(IDOK);
        Click(dialog, IDC_SELECTCHAN_OK);
        EXPECT_TRUE(IsWindow(dialog));
        Click(dialog, IDCANCEL);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("playback", "playback_err_nochan"));
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    // A failed start keeps the dialog open, and cancelling it afterwards still counts as a
    // cancelled selection.
    EXPECT_EQ(IsChannelSelectCancelled(), 1);
}

TEST(SelectChanLayout, EveryLookupIsAnswered) {
    // The dialog also borrows entries from searchrecord, commons and manualrecord, so a change to
    // those sections can break it too.
    ExpectLayoutLookups({{"selectchan", "state_static"},
                         {"selectchan", "all_static"},
                         {"selectchan", "channo_static"},
                         {"selectchan", "ipcamera"},
                         {"selectchan", "selecthint"},
                         {"searchrecord", "all_static"},
                         {"commons", "ok"},
                         {"commons", "cancel"},
                         {"manualrecord", "hint"}});
}

}  // namespace
