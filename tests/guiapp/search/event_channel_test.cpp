// The event channel dialog and the several-channel starts of an event: the
// boxes a user and an event allow, "all" over boxes that cannot be ticked,
// the chosen channels' numbers, the start failures with the IP-channel
// question, the screen mode and display switching around the dialog.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "channel_grid.h"
#include "config.h"
#include "event_channel_select.h"
#include "event_fixture.h"
#include "event_result_dialog.h"
#include "event_results.h"
#include "live_restart.h"
#include "output_state.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "shared_screen_state.h"
#include "user_rights.h"
#include "window.h"

namespace {

// Drives the event channel dialog with a stubbed playback start and checks which channels it
// offers, which it hands to the engine and what state it leaves behind. A test describes the event
// with Event, the login with User and the start results with StartEngine::answers, then opens the
// dialog through Run, whose steps click the boxes. StartEngine records the channel list of each
// start, which is what the tests compare. EventPlayTest goes one level up and reaches the same
// dialog from a result list row. The stub's state is static, so SetUp clears it before each test.
struct StartEngine {
    static inline std::vector<int> answers;  // in turn; the last repeats; none: 0
    static inline std::vector<std::vector<int>> started;
    static inline int analog = 4;

    static int Start(int, const int32_t* channels, int count, int, int, int, int*) {
        // The count is held to 0..48 before it is used as a range, so a negative count is recorded
        // as an empty start.
        started.emplace_back(channels, channels + std::max(0, std::min(count, 48)));
        if (answers.empty()) return 0;
        // This call is already in started, hence the - 1. With answers {-8, 0} the first start
        // takes index min(1, 2) - 1 = 0 and gets -8, the second gets 0, and a third gets min(3, 2)
        // - 1 = 1, which is 0 again.
        return answers[std::min(started.size(), answers.size()) - 1];
    }
    static int Ability(DeviceAbility* a) {
        a->analogChanCount = static_cast<uint8_t>(analog);
        return 0;
    }
};

class EventChannelTest : public EventScreenTest {
protected:
    // The base class installs its own stubs first, and the two here are added on top. The play
    // index is 1 because Event leaves a single result and EventEngine::Result counts from 1.
    void SetUp() override {
        EventScreenTest::SetUp();
        StartEngine::answers.clear();
        StartEngine::started.clear();
        StartEngine::analog = 4;
        g_engineOps.PlaybackStartByTime = StartEngine::Start;
        g_engineOps.GetAbility = StartEngine::Ability;
        SetPlayFileIndex(1);
    }
    // IP channels hidden by an accepted question are brought back while the engine stubs are still
    // in place, since the base TearDown resets them.
    void TearDown() override {
        HideIpChannelsForPlayback(0);
        EventScreenTest::TearDown();
    }
    // One event over the channels of the mask, 1000..2000.
    static void Event(uint64_t sources) {
        EventEngine::results = {MakeEvent(EVENT_TYPE_MOTION, sources, 1000, 2000, 1)};
    }
    // The user of row 1 may play back the channels of the mask.
    static void User(uint64_t mask) {
        // Row 0 keeps its name and rights. The login moves to row 1, so the mask given here is the
        // one that limits the boxes.
        std::strcpy(EventEngine::users.rows[1].name, "guest");
        EventEngine::users.rows[1].chanMask[CHAN_RIGHT_LOCAL_PLAYBACK] = mask;
        SetCurUserLogin(1, 1);
    }
    int Run(HWND host, std::function<void(HWND)> steps) {
        return RunModal([&] { return OpenEventChannelSelect(host); }, std::move(steps));
    }
    // Pumps after the click, so that what the click posted is handled before the test looks at the
    // result.
    void Click(HWND dialog, int id) {
        ClickControl(dialog, id);
        Pump();
    }
    static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    static bool Exists(HWND dialog, int id) { return IsWindowHandle(Item(dialog, id)); }
    static bool Enabled(HWND dialog, int id) { return Exists(dialog, id) && IsWindowEnabled(Item(dialog, id)); }
    // False for a box that does not exist as well as for an unticked one, so a test that cares
    // about the difference has to ask Exists too.
    static bool Ticked(HWND dialog, int id) {
        return Exists(dialog, id) && SendMessage(Item(dialog, id), BM_GETCHECK, 0, 0) == 1;
    }
    static int BoxOf(int channel) { return ChanBoxId(channel); }
};

// Channel c is bit c - 1: Bits({2, 4, 7}) is 0b1001010. Channels must lie in 1..64, or the shift
// leaves the mask's width.
uint64_t Bits(std::initializer_list<int> channels) {
    uint64_t mask = 0;
    for (int c : channels) mask |= uint64_t{1} << (c - 1);
    return mask;
}

// ---- Boxes -----------------------------------------------------------------------

TEST_F(EventChannelTest, BoxesComeFromTheUsersMaskAndOnlyTheEventsCanBeTicked) {
    EventEngine::ipMask = 0b101;         // IP channels 1 and 3: channels 5 and 7
    User(Bits({1, 2, 3, 5, 7}));         // not channel 4
    Event(Bits({2, 4, 7}));
    SetEventPreSeconds(10);
    SetEventPostSeconds(60);
    // A leftover from an earlier selection, planted so that the 0 expected below can come only
    // from the dialog clearing it.
    GetSelectedPlaybackChannels()[0] = 9;
    Run(Host(), [&](HWND dialog) {
        for (int c = 1; c <= 8; ++c) {
            SCOPED_TRACE(c);
            // A box exists for a channel in the user's mask, and it is enabled if the event has
            // the channel too. Channel 4 is in the event but not in the mask, so it gets no box,
            // while 1, 3 and 5 get one that cannot be ticked.
            EXPECT_EQ(Exists(dialog, BoxOf(c)), c == 1 || c == 2 || c == 3 || c == 5 || c == 7);
            EXPECT_EQ(Enabled(dialog, BoxOf(c)), c == 2 || c == 7);
            EXPECT_FALSE(Ticked(dialog, BoxOf(c)));
        }
        EXPECT_TRUE(Enabled(dialog, IDC_CHAN_ALL_ANALOG));
        EXPECT_TRUE(Enabled(dialog, IDC_CHAN_ALL_IP));
        EXPECT_TRUE(IsWindowVisible(Item(dialog, IDC_CHAN_ALL_IP)));
        EXPECT_EQ(GetDispSwitchEnabled(), 0);
        EXPECT_EQ(IsChannelSelectCancelled(), 1);
        int start = 0, end = 0;
        GetPlaybackTimeRange(&start, &end);
        // 1000 - 10 seconds before and 2000 + 60 seconds after the event.
        EXPECT_EQ(start, 990);
        EXPECT_EQ(end, 2060);
        EXPECT_EQ(GetSelectedPlaybackChannels()[0], 0) << "the selection starts empty";
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(IsChannelSelectCancelled(), 1);
    EXPECT_TRUE(StartEngine::started.empty());
}

TEST_F(EventChannelTest, AUserWhoMayPlayNoneOfTheEventsChannelsCanTickNothing) {
    EventEngine::ipMask = 0b1;
    User(Bits({1, 2}));  // nothing of the IP row
    Event(Bits({3, 4, 5}));
    // The answer is queued before the dialog opens, because OK with nothing ticked puts up a
    // message box that has to be closed from within the click.
    AnswerNextBox(IDOK);
    Run(Host(), [&](HWND dialog) {
        EXPECT_FALSE(Enabled(dialog, BoxOf(1)));
        EXPECT_FALSE(Enabled(dialog, IDC_CHAN_ALL_ANALOG));
        // The one IP camera is channel 5, which the event has but the user's mask lacks, so the
        // row has no box left.
        EXPECT_FALSE(IsWindowVisible(Item(dialog, IDC_CHAN_ALL_IP))) << "an IP row without boxes";
        Click(dialog, IDC_EVENT_CHAN_OK);
        EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
        Click(dialog, IDCANCEL);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("selectchan", "selectedchan_hint"));
    EXPECT_TRUE(StartEngine::started.empty());
}

// The "all" boxes once ticked the boxes of channels outside the event too,
// and OK then played them.
TEST_F(EventChannelTest, AllTicksOnlyTickableBoxesAndOkTakesOnlyThose) {
    EventEngine::ipMask = 0b11;  // channels 5 and 6
    Event(Bits({1, 3, 6}));
    Run(Host(), [&](HWND dialog) {
        Click(dialog, IDC_CHAN_ALL_ANALOG);
        Click(dialog, IDC_CHAN_ALL_IP);
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(Ticked(dialog, BoxOf(c)), c == 1 || c == 3 || c == 6) << c;
        // A second click on the analog box takes the ticks off channels 1 and 3 and leaves the IP
        // row alone. Channel 6 therefore stays ticked, and with the later click on box 3 the start
        // gets {3, 6}.
        Click(dialog, IDC_CHAN_ALL_ANALOG);
        for (int c = 1; c <= 4; ++c) EXPECT_FALSE(Ticked(dialog, BoxOf(c))) << c;
        // A disabled box takes no tick (the button clears it), so OK gathers
        // the event's ticked channels only.
        SendMessage(Item(dialog, BoxOf(2)), BM_SETCHECK, 1, 0);
        EXPECT_FALSE(Ticked(dialog, BoxOf(2)));
        Click(dialog, BoxOf(3));
        Click(dialog, IDC_EVENT_CHAN_OK);
    });
    ASSERT_EQ(StartEngine::started.size(), 1u);
    EXPECT_EQ(StartEngine::started[0], (std::vector<int>{3, 6}));
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 2);
    LeavePlaybackMode();
}

TEST_F(EventChannelTest, OkPlaysTheChosenChannelsWithIpChannelsAfterTheAnalogOnes) {
    StartEngine::analog = 16;
    EventEngine::ipMask = 0xFFFFFFFF;  // 32 IP channels: 16 get a box
    Event(~0ull);
    const HWND results = OpenWindow({0, 0, 100, 100}, DefaultMainWinProc, "results");
    const HWND search = OpenWindow({0, 0, 100, 100}, DefaultMainWinProc, "search");
    // The two windows are registered so that the playback origin can be checked against them after
    // the start. They are taken out again at the end because the registrations are global.
    SetEventResultWindow(results);
    SetEventSearchWindow(search);
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    const int closed = Run(Host(), [&](HWND dialog) {
        EXPECT_TRUE(Exists(dialog, BoxOf(32)));
        EXPECT_FALSE(Exists(dialog, BoxOf(33))) << "the 17th IP channel has no box";
        // The first and last boxes of the IP row and one analog box: with 16 analog channels, 17
        // is IP channel 1 and 32 is IP channel 16.
        for (int c : {1, 17, 32}) Click(dialog, BoxOf(c));
        Click(dialog, IDC_EVENT_CHAN_OK);
    });
    EXPECT_EQ(closed, 0);
    ASSERT_EQ(StartEngine::started.size(), 1u);
    EXPECT_EQ(StartEngine::started[0], (std::vector<int>{1, 17, 32}));
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 3);
    EXPECT_EQ(GetSavedPlaybackChannelCount(), 3);
    EXPECT_EQ(IsChannelSelectCancelled(), 0);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    int kind = 0;
    HWND first = 0, second = 0;
    GetPlaybackOrigin(&kind, &first, &second);
    EXPECT_EQ(kind, PLAYBACK_FROM_EVENT);
    EXPECT_EQ(first, results);
    EXPECT_EQ(second, search);
    SetEventResultWindow(HWND_INVALID);
    SetEventSearchWindow(HWND_INVALID);
    LeavePlaybackMode();
}

// Unticking a channel unticks its row's "all" box for the grid's first
// sixteen ids and the last IP channel's only.
TEST_F(EventChannelTest, UntickingABoxUnticksItsAllBoxForTheGridsIds) {
    StartEngine::analog = 16;
    EventEngine::ipMask = 1u | 1u << 31;  // channels 17 and 48
    Event(~0ull);
    struct Case {
        int channel;
        int all;
        bool allStays;
    };
    // Channel 4 takes its row's tick away with it, channel 17 leaves the IP row's box ticked, and
    // channel 48, the last IP channel, clears it. Bit 31 of the mask is IP channel 32, which is 16
    // + 32 = 48.
    for (const Case& c : {Case{4, IDC_CHAN_ALL_ANALOG, false}, Case{17, IDC_CHAN_ALL_IP, true},
                          Case{48, IDC_CHAN_ALL_IP, false}}) {
        SCOPED_TRACE(c.channel);
        Run(Host(), [&](HWND dialog) {
            Click(dialog, c.all);
            ASSERT_TRUE(Ticked(dialog, BoxOf(c.channel)));
            Click(dialog, BoxOf(c.channel));
            EXPECT_FALSE(Ticked(dialog, BoxOf(c.channel)));
            EXPECT_EQ(Ticked(dialog, c.all), c.allStays);
            Click(dialog, IDCANCEL);
        });
    }
}

// An ability record naming more channels than playback takes: nothing past
// channel 48 gets a box, and no mask is shifted past its width.
TEST_F(EventChannelTest, ChannelsPastFortyEightGetNoBox) {
    // With 200 analog channels the IP channels would begin at 201, past the limit of 48, so the IP
    // row stays empty although the mask names 32 cameras. The analog row still stops at 16 boxes.
    StartEngine::analog = 200;
    EventEngine::ipMask = 0xFFFFFFFF;
    Event(~0ull);
    Run(Host(), [&](HWND dialog) {
        EXPECT_TRUE(Exists(dialog, BoxOf(16)));
        EXPECT_FALSE(Exists(dialog, BoxOf(17)));
        EXPECT_FALSE(IsWindowVisible(Item(dialog, IDC_CHAN_ALL_IP)));
        Click(dialog, IDC_CHAN_ALL_ANALOG);
        Click(dialog, IDC_EVENT_CHAN_OK);
    });
    ASSERT_EQ(StartEngine::started.size(), 1u);
    EXPECT_EQ(StartEngine::started[0].size(), 16u);
    LeavePlaybackMode();
}

// ---- Failed starts ------------------------------------------------------------------

TEST_F(EventChannelTest, AFailedStartKeepsTheDialogAndTheIpQuestionRetriesOnce) {
    EventEngine::ipMask = 0b1;
    // Not the live view: the screen mode after the dialog is the start's.
    const HWND host = OpenWindow({0, 0, 200, 200});
    Event(Bits({1, 2, 5}));
    struct Case {
        const char* name;
        std::vector<int> answers;
        int question;  // 0: not asked
        size_t starts;
        std::string error;  // "" for none
        bool plays;
        bool ipHidden;
    };
    const std::string failed = Caption("playback", "playbackfailed");
    // The answer -8 brings up the question about closing IP channels, and IDYES leads to one more
    // start with the same channels. Another error goes straight to the failure message, and a
    // declined question ends without one.
    const Case cases[] = {
        {"another error", {-1}, 0, 1, failed, false, false},
        {"-8 declined", {-8}, IDNO, 1, "", false, false},
        {"-8 accepted, the retry fails", {-8, -1}, IDYES, 2, failed, false, false},
        {"-8 accepted, the retry plays", {-8, 0}, IDYES, 2, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine::answers = c.answers;
        StartEngine::started.clear();
        // A count of 5 stands for the previous selection. A failed start has to bring it back,
        // while a successful one leaves the 2 channels chosen here.
        SetSavedPlaybackChannelCount(5);
        // The harness keeps the boxes of earlier cases, so this case's texts start at this index.
        const size_t before = Boxes().size();
        // Answers are queued in the order the boxes appear: first the question, then the failure
        // message.
        if (c.question) AnswerNextBox(c.question);
        if (!c.error.empty()) AnswerNextBox(IDOK);
        Run(host, [&](HWND dialog) {
            Click(dialog, BoxOf(2));
            Click(dialog, BoxOf(5));
            Click(dialog, IDC_EVENT_CHAN_OK);
            EXPECT_EQ(IsWindow(dialog) != 0, !c.plays) << "a failure leaves the dialog open";
            // A successful start has already closed the dialog, so Cancel is clicked just where it
            // stayed open.
            if (IsWindow(dialog)) Click(dialog, IDCANCEL);
        });
        EXPECT_EQ(StartEngine::started.size(), c.starts);
        for (const auto& channels : StartEngine::started) EXPECT_EQ(channels, (std::vector<int>{2, 5}));
        std::vector<std::string> texts;
        for (size_t i = before; i < Boxes().size(); ++i) texts.push_back(Boxes()[i].text);
        std::vector<std::string> expected;
        if (c.question) expected.push_back(Caption("playback", "playback_err_closeipc"));
        if (!c.error.empty()) expected.push_back(c.error);
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(IsChannelSelectCancelled(), c.plays ? 0 : 1);
        EXPECT_EQ(GetSelectedPlaybackChannelCount(), c.plays ? 2 : 5);
        EXPECT_EQ(GetScreenModeEx(GetCurDispDev()), c.plays ? SCREEN_MODE_PLAYBACK : SCREEN_MODE_LIVE);
        // Hiding what is hidden already answers -1.
        EXPECT_EQ(HideIpChansInLayout(GetCvbsDispDev(), 1) == -1, c.ipHidden);
        // Undoes the hiding and the playback mode of this case, so that the next one starts from
        // the live view with its IP channels shown.
        HideIpChannelsForPlayback(0);
        LeavePlaybackMode();
    }
}

// ---- Around the dialog ------------------------------------------------------------

TEST_F(EventChannelTest, TheLiveViewHostSeesLiveViewWhileTheDialogIsOpen) {
    Event(Bits({1, 2}));
    const HWND other = OpenWindow({0, 0, 200, 200});
    for (const HWND host : {Host(), other}) {
        SCOPED_TRACE(host == Host() ? "live view" : "another window");
        SetScreenMode(SCREEN_MODE_PLAYBACK);
        // Display switching is turned on first, so the 0 seen inside the dialog and the 1 seen
        // after it show that the dialog turned it off and restored it.
        EnableDispSwitch(1);
        Run(host, [&](HWND dialog) {
            // Opened over the live view, the dialog sets live mode for as long as it is up. Over
            // another window the playback mode is left as it was, and both hosts end in playback
            // mode again.
            EXPECT_EQ(GetScreenMode(), host == Host() ? SCREEN_MODE_LIVE : SCREEN_MODE_PLAYBACK);
            EXPECT_EQ(GetDispSwitchEnabled(), 0);
            Click(dialog, IDCANCEL);
        });
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
        EXPECT_EQ(GetDispSwitchEnabled(), 1);
    }
    SetScreenMode(SCREEN_MODE_LIVE);
}

TEST_F(EventChannelTest, TheDialogDrawsItsGridAndBottomStrip) {
    EventEngine::ipMask = 0b1;
    Event(Bits({1, 5}));
    Run(Host(), [&](HWND dialog) {
        Pump();
        Rect rc{};
        GetWindowRect(dialog, &rc);
        EXPECT_EQ(Pixel(rc.left + 20, rc.bottom - 10), 0x282725u) << "the bottom strip";
        EXPECT_EQ(GetFocusChild(dialog), Item(dialog, IDCANCEL));
        // The numbers above the boxes: white in the cell above box 1.
        const Point box = CentreOf(Item(dialog, BoxOf(1)));
        const int line = GetGlobalDefine(3);
        bool white = false;
        // Looks at a strip 25 pixels wide around the box's centre, from line pixels above it to 5
        // above it. One white pixel is enough, so the check does not depend on the digit's exact
        // shape.
        for (int y = box.y - line; y < box.y - 4; ++y)
            for (int x = box.x - 12; x <= box.x + 12; ++x) white = white || Pixel(x, y) == 0xFFFFFFu;
        EXPECT_TRUE(white) << "channel number 1";
        Click(dialog, IDCANCEL);
    });
}

// ---- Several-channel events from the result list ----------------------------------------

class EventPlayTest : public EventChannelTest {
protected:
    // PlayEventResult hides its list window when the bar comes up, so these tests give it a window
    // of their own. They register it as the result window too.
    void SetUp() override {
        EventChannelTest::SetUp();
        g_eventSearchCondition.type = EVENT_TYPE_MOTION;
        results_ = OpenWindow({0, 0, 300, 300}, DefaultMainWinProc, "results");
        SetEventResultWindow(results_);
    }
    void TearDown() override {
        // A test that played leaves its bar up. It is stopped here, before the base TearDown takes
        // the engine stubs away.
        if (HWND bar = GetPlaybackBarWindowEx(GetCurDispDev()); IsWindowHandle(bar)) StopPlaybackFromDesktop(bar);
        SetEventResultWindow(HWND_INVALID);
        EventChannelTest::TearDown();
    }
    HWND results_ = 0;
};

TEST_F(EventPlayTest, ASeveralChannelEventPlaysTheChosenChannelsUnderTheBar) {
    Event(Bits({2, 3}));
    // Row 0 is an event over two channels, so PlayEventResult opens the channel choice. The
    // handler must be waiting before that call, which returns once the choice is closed.
    OnNextDialog([&](HWND dialog) {
        Click(dialog, BoxOf(3));
        Click(dialog, IDC_EVENT_CHAN_OK);
    });
    EXPECT_EQ(PlayEventResult(results_, 0), 0);
    ASSERT_EQ(StartEngine::started.size(), 1u);
    EXPECT_EQ(StartEngine::started[0], (std::vector<int>{3}));
    EXPECT_TRUE(IsWindowHandle(GetPlaybackBarWindowEx(GetCurDispDev())));
    EXPECT_FALSE(IsWindowVisible(results_));
    EXPECT_EQ(GetPlaybackOriginKind(), PLAYBACK_FROM_EVENT);
}

TEST_F(EventPlayTest, ACancelledChoiceOrAFailedStartLeavesNoBar) {
    Event(Bits({2, 3}));
    StartEngine::answers = {-1};
    AnswerNextBox(IDOK);
    OnNextDialog([&](HWND dialog) {
        Click(dialog, BoxOf(2));
        Click(dialog, IDC_EVENT_CHAN_OK);  // fails: the dialog stays
        Click(dialog, IDCANCEL);
    });
    // Giving up the choice counts as handled and answers 0, even though a start failed on the way.
    // The single start recorded is the failed one.
    EXPECT_EQ(PlayEventResult(results_, 0), 0);
    EXPECT_EQ(StartEngine::started.size(), 1u);
    EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
    EXPECT_TRUE(IsWindowVisible(results_));
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);

    // One channel whose start fails: the engine's error comes back.
    Event(Bits({4}));
    AnswerNextBox(IDOK);
    EXPECT_EQ(PlayEventResult(results_, 0), -1);
    EXPECT_EQ(Boxes().back().text, Caption("playback", "playbackfailed"));
    EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

// The user's right on a channel past 48 is no right on the event: no
// channel of the list could be ticked.
TEST_F(EventPlayTest, ARightOnlyPastChannelFortyEightOpensNoChoice) {
    // Bit 50 is channel 51, the one channel that the event and the user's mask share. Cut to the
    // first 48 channels nothing is left in common, so the user gets a message box instead of the
    // choice.
    Event(Bits({1, 2}) | uint64_t{1} << 50);
    User(uint64_t{1} << 50);
    AnswerNextBox(IDOK);
    EXPECT_EQ(PlayEventResult(results_, 0), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(StartEngine::started.empty());
}

TEST(EventChannelLayout, TheDialogLooksUpItsKeys) {
    // Section and key pairs of the dialog's texts. A key added to or renamed in the dialog has to
    // be changed here as well.
    ExpectLayoutLookups({
        {"selectchan", "selecthint"},   {"selectchan", "state_static"}, {"selectchan", "channo_static"},
        {"selectchan", "all_static"},   {"selectchan", "ipcamera"},     {"selectchan", "selectedchan_hint"},
        {"commons", "ok"},              {"commons", "cancel"},          {"manualrecord", "hint"},
        {"playback", "playback_err_closeipc"}, {"playback", "playbackfailed"},
    });
}

}  // namespace
