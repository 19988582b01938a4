// Playback operations through the engine seam: the error messages, the
// IP-channel question, file, event and day steps, direction, clips and the
// stop's clip hand-over, and the position callback.
#include <algorithm>
#include <cstring>
#include <vector>

#include "channel_grid.h"
#include "gui_services.h"
#include "hints.h"
#include "live_layout_state.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "live_restart.h"
#include "device_file_dialog.h"
#include "event_channel_select.h"
#include "event_results.h"
#include "playback_bar_buttons.h"
#include "playback_fixture.h"
#include "playback_operations.h"
#include "playback_panel.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

// Runs the playback operations against scripted engine answers and checks their result codes,
// message boxes, shared state and engine calls. EngineOverride takes plain function pointers,
// whose lambdas cannot capture, so answers that vary travel through namespace-level or static
// variables that each test sets before use. An answer to a blocking box is queued with
// AnswerNextBox, and a dialog's script with OnNextDialog, before the operation that opens it.
// Hints that do not block are read from OpenBoxes instead. Functions without an output argument
// work on the current output, which is 3 unless a test changes it.
class PlaybackOperations : public PlaybackTest {};

TEST_F(PlaybackOperations, EveryErrorNumberHasItsMessage) {
    // Three different numbers feed the messages, so a mix-up shows: the engine's limit 5 appears
    // in -2, the error detail 9 in -4 and -9, and the skipped channel 3 in -6 as A3.
    EngineOverride limit(&EngineOps::PlaybackGetSourceLimit, +[] { return 5; });
    SetPlaybackErrDetail(9);
    SetPlaybackSkipChannel(3);
    struct Case {
        int number;
        std::string text;  // "" for no box
    } cases[] = {
        {-1, Caption("playback", "playbackfailed")},
        {-2, "Channel 5 has no video source"},
        {-3, Caption("playback", "720prechint")},
        {-4, "Channel 9 has no video source"},
        {-5, Caption("playback", "playback_err_nochan")},
        {-6, "Channel A3 has no record at this time"},
        {-7, ""},
        {-8, ""},
        {-9, "Too many channels: at most 9 play at once"},
        {-14, Caption("playback", "playback_err_noprev")},
        {-15, Caption("playback", "playback_err_nonext")},
        {-20, Caption("playback", "playback_err_nottriggerchan")},
        {-40, Caption("playback", "norecordhint")},
        {-99, "Unknown Playback Error Number!!!"},
        {3, "Unknown Playback Error Number!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const size_t before = Boxes().size();
        // An answer is queued only where a box is due, so none is left over for a later case. -7
        // and -8 stay silent here because their callers do the talking: StepEventPlayback names
        // the refused channels, and the start asks about the IP channels.
        if (!c.text.empty()) AnswerNextBox(IDOK);
        ShowPlaybackError(Host(), c.number);
        ASSERT_EQ(Boxes().size(), before + (c.text.empty() ? 0 : 1));
        if (!c.text.empty()) EXPECT_EQ(Boxes().back().text, c.text);
    }
}

TEST_F(PlaybackOperations, ACaptionWithAStrayConversionIsShownPlain) {
    // The message normally takes a number, here 7. Formatting an int through %s would be undefined
    // behaviour, so a caption with the wrong conversion has to come out unformatted.
    CaptionOverride broken("playback", "playback_error_exceed", "Limit %s reached");
    SetPlaybackErrDetail(7);
    AnswerNextBox(IDOK);
    ShowPlaybackError(Host(), -9);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Limit %s reached");
}

TEST_F(PlaybackOperations, AFailedStartSpeaksByTheLengthOfItsTimeRange) {
    // Both hints are non-blocking boxes, whatever the mode.
    SetPlaybackTimeRange(1000, 1301);
    ShowPlaybackStartError(Host(), -1);
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(BoxText(OpenBoxes()[0]), Caption("playback", "playbackfailed"));
    // The earlier range was 301 seconds long and this one is 300, so the border lies between them:
    // up to 300 gives the preview hint. The first box was never closed, yet only one is open
    // afterwards, so the new hint takes its place.
    SetPlaybackTimeRange(1000, 1300);
    ShowPlaybackStartError(Host(), -1);
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(BoxText(OpenBoxes()[0]), Caption("playback", "previewpbfailed"));
    SendMessage(OpenBoxes()[0], MSG_CLOSE, 0, 0);
}

// Answers for successive starts: the first call gets entry 0, the second entry 1. g_starts both
// picks the entry and counts the calls, so it must be zero before each run.
int g_startAnswers[2];
int g_starts;
int StartByTimeAnswers(int, const int32_t*, int, int, int, int, int*) { return g_startAnswers[g_starts++ % 2]; }

// The record search's playback restarts by time: -8 asks to close the IP
// channels of the live view; "no" ends with -8 and nothing shown.
TEST_F(PlaybackOperations, TheIpChannelQuestionBothWays) {
    EngineOverride start(&EngineOps::PlaybackStartByTime, StartByTimeAnswers);
    SetPlaybackOrigin(PLAYBACK_FROM_RECORD_SEARCH, HWND_INVALID, HWND_INVALID);
    Select({2});
    // The yes pass leaves playback running and the IP channels hidden, which would spoil the
    // checks of the no pass, so no comes first.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        g_startAnswers[0] = -8;
        g_startAnswers[1] = 0;
        g_starts = 0;
        const size_t before = Boxes().size();
        AnswerNextBox(answer);
        const int result = StartPlaybackFromStop(HWND_INVALID, PLAYBACK_STOPPED);
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back().text, Caption("playback", "playback_err_closeipc"));
        if (answer == IDNO) {
            EXPECT_EQ(result, -8);
            EXPECT_EQ(g_starts, 1);
            EXPECT_EQ(GetPlaybackState(), PLAYBACK_STOPPED);
            // The return value serves as a probe: -1 means the call had nothing to change. Asking
            // to show the channels gives -1 here because none were hidden; asking to hide them in
            // the other branch gives -1 because they already are.
            EXPECT_EQ(HideIpChansInLayout(1, 0), -1) << "nothing hidden";
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(g_starts, 2);
            EXPECT_EQ(GetPlaybackState(), PLAYBACK_PLAYING);
            EXPECT_EQ(HideIpChansInLayout(1, 1), -1) << "the other output's IP channels are hidden";
        }
    }
}

TEST_F(PlaybackOperations, ASecondFailureAfterYesIsShownAndTheChannelsComeBack) {
    EngineOverride start(&EngineOps::PlaybackStartByTime, StartByTimeAnswers);
    SetPlaybackOrigin(PLAYBACK_FROM_RECORD_SEARCH, HWND_INVALID, HWND_INVALID);
    Select({2});
    g_startAnswers[0] = -8;
    // The first start answers -8 and raises the question. After yes the second start fails with
    // -5, which needs its own box, and the hiding has to be undone on both outputs.
    g_startAnswers[1] = -5;
    g_starts = 0;
    AnswerNextBox(IDYES);
    AnswerNextBox(IDOK);
    EXPECT_EQ(StartPlaybackFromStop(HWND_INVALID, PLAYBACK_STOPPED), -5);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Caption("playback", "playback_err_closeipc"),
                                                    Caption("playback", "playback_err_nochan")}));
    for (int output : {1, 2}) EXPECT_EQ(HideIpChansInLayout(output, 0), -1) << output << " shown again";
}

TEST_F(PlaybackOperations, FileStepsStopAtTheFirstAndLastFile) {
    SetPlaybackOrigin(PLAYBACK_FROM_SEARCH_RESULT, HWND_INVALID, HWND_INVALID);
    Select({4});
    // File numbers count from 1 to 3. Direction 1 steps back, so it fails at file 1 with -14;
    // direction 0 steps forward and fails at file 3 with -15. A refused step keeps the index.
    SetPlayFileCount(3);
    struct Case {
        int index, direction, result;
        const char* key;
    } cases[] = {{1, 1, -14, "playback_err_noprev"}, {3, 0, -15, "playback_err_nonext"}};
    for (const Case& c : cases) {
        SetPlayFileIndex(c.index);
        AnswerNextBox(IDOK);
        EXPECT_EQ(PlaybackNextPrevious(HWND_INVALID, c.direction), c.result);
        EXPECT_EQ(Boxes().back().text, Caption("playback", c.key));
        EXPECT_EQ(GetPlayFileIndex(), c.index);
    }
    // A step within the files plays the next file's channel.
    EngineOverride file(&EngineOps::GetRecordFile, +[](int, int, RecordFileInfo* info) {
        info->channel = 7;
        info->start = 100;
        info->stop = 900;
        return 0;
    });
    SetPlayFileIndex(1);
    EngineCallLog log;
    EXPECT_EQ(PlaybackNextPrevious(HWND_INVALID, 0), 0);
    EXPECT_EQ(GetPlayFileIndex(), 2);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 7);
    EXPECT_EQ(GetPlaybackState(), PLAYBACK_PLAYING);
    EXPECT_EQ(Count(log.Take(), "EnginePlaybackStartByFile"), 1);
}

TEST_F(PlaybackOperations, StepsDoNothingWhileZoomedOrForOriginsWithoutFiles) {
    SetPlaybackZoomed(1);
    EXPECT_EQ(PlaybackNextPrevious(HWND_INVALID, 0), -11);
    // Zoom is cleared first so that -12 can only come from the origin.
    SetPlaybackZoomed(0);
    for (int origin : {PLAYBACK_FROM_RECORD_SEARCH, PLAYBACK_FROM_LOG, PLAYBACK_FROM_DEVICE_FILE}) {
        SetPlaybackOrigin(origin, HWND_INVALID, HWND_INVALID);
        EXPECT_EQ(PlaybackNextPrevious(HWND_INVALID, 0), -12) << origin;
    }
    EXPECT_TRUE(Boxes().empty());
}

UserConfig g_users;
// Hands out a copy of g_users at each call, so a test can change rights between two operations
// without another override.
int ServeUsers(UserConfig* users) {
    *users = g_users;
    return 0;
}

TEST_F(PlaybackOperations, AnEventWithNoChannelTheUserMayPlayNamesTheRefused) {
    g_users = UserConfig{};
    std::strcpy(g_users.rows[0].name, "admin");
    std::strcpy(g_users.rows[1].name, "guest");
    // A channel's bit is its number minus one. This mask decides playback, while the clip test
    // further down uses the one at index 7 for backup.
    g_users.rows[1].chanMask[3] = 1u << 4;  // channel 5 only
    EngineOverride users(&EngineOps::GetUserConfig, ServeUsers);
    EngineOverride count(&EngineOps::GetSearchResultCount, +[](int, int) { return 4; });
    EngineOverride result(&EngineOps::GetSearchResult, +[](int, int, EventSearchResult* r) {
        // Bits 0, 2 and 17 are set. With 16 analog channels bit 17 is the second IP channel, named
        // D2. None of them is the guest's bit 4, so the whole event is refused.
        r->sources = 1u | 1u << 2 | 1ull << 17;  // A1, A3 and IP channel 2
        return 0;
    });
    SetCurUserLogin(1, 1);
    SetPlaybackOrigin(PLAYBACK_FROM_EVENT, HWND_INVALID, HWND_INVALID);
    SetPlayFileIndex(1);
    Select({1});
    AnswerNextBox(IDOK);
    EngineCallLog log;
    // -7 tells the caller that the refusal has been shown, and ShowPlaybackError adds no second
    // box for it. The engine is not started and the old selection stays.
    EXPECT_EQ(StepEventPlayback(0), -7);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No playback right on channels A1A3D2"}));
    EXPECT_EQ(Count(log.Take(), "EnginePlaybackStartByTime"), 0);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 1) << "nothing else changed";
}

TEST_F(PlaybackOperations, AnEventWithOnePermittedChannelRestartsWithoutTheDialog) {
    EngineOverride count(&EngineOps::GetSearchResultCount, +[](int, int) { return 4; });
    EngineOverride result(&EngineOps::GetSearchResult, +[](int, int index, EventSearchResult* r) {
        r->sources = 1u << 5;  // channel 6
        r->start = index * 1000;
        r->end = index * 1000 + 100;
        return 0;
    });
    static int started[2];
    EngineOverride start(&EngineOps::PlaybackStartByTime,
                         +[](int, const int32_t*, int, int from, int to, int, int*) {
                             started[0] = from;
                             started[1] = to;
                             return 0;
                         });
    SetPlaybackOrigin(PLAYBACK_FROM_EVENT, HWND_INVALID, HWND_INVALID);
    SetPlayFileIndex(1);
    // The step goes from event 1 to event 2, which lasts from 2000 to 2100. With 10 seconds before
    // and 60 after it, the start must get 1990 and 2160; a start that kept this old range would
    // pass 970 and 1130.
    SetPlaybackTimeRange(970, 1130);  // the event played before
    SetEventPreSeconds(10);
    SetEventPostSeconds(60);
    Select({1});
    EXPECT_EQ(StepEventPlayback(0), 0);  // a channel dialog would wait here for ever
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 1);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 6);
    EXPECT_EQ(GetPlaybackState(), PLAYBACK_PLAYING);
    EXPECT_EQ(GetPlaybackChannelMask(), 1u << 5);
    EXPECT_EQ(started[0], 1990) << "the stepped event's own range";
    EXPECT_EQ(started[1], 2160);
}

// Event i concerns channels 1 and 2 from i * 1000 for 100 seconds.
int TwoChannelEvent(int, int index, EventSearchResult* r) {
    r->sources = 0x3;
    r->start = index * 1000;
    r->end = index * 1000 + 100;
    return 0;
}

TEST_F(PlaybackOperations, ACancelledEventChannelChoiceStepsBack) {
    EngineOverride count(&EngineOps::GetSearchResultCount, +[](int, int) { return 4; });
    // Each event has two channels, so a step cannot choose by itself and opens the channel dialog.
    EngineOverride result(&EngineOps::GetSearchResult, TwoChannelEvent);
    SetEventPreSeconds(30);
    SetEventPostSeconds(30);
    SetPlaybackOrigin(PLAYBACK_FROM_EVENT, HWND_INVALID, HWND_INVALID);
    SetPlayFileIndex(2);
    Select({9});
    // The saved list holds channel 9, the one played before the step, and the selection must be 9
    // again after the cancel.
    SetSavedPlaybackChannelCount(1);
    GetSavedPlaybackChannels()[0] = 9;
    bool asked = false;
    OnNextDialog([&](HWND dialog) {
        asked = true;
        EXPECT_EQ(GetPlayFileIndex(), 3) << "the dialog offers the next event";
        ClickControl(dialog, IDCANCEL);
    });
    // Cancelling also returns 0, so only IsChannelSelectCancelled tells it from a confirmed
    // choice. The index goes from 2 to 3 for the dialog and back to 2, and the range is worked out
    // again for event 2: 2000 - 30 and 2100 + 30.
    EXPECT_EQ(StepEventPlayback(0), 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(IsChannelSelectCancelled(), 1);
    EXPECT_EQ(GetPlayFileIndex(), 2);
    int from = 0, to = 0;
    GetPlaybackTimeRange(&from, &to);
    EXPECT_EQ(from, 1970) << "the event played again has its own range";
    EXPECT_EQ(to, 2130);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 9);
}

TEST_F(PlaybackOperations, AConfirmedEventChannelChoicePlaysTheNextEvent) {
    EngineOverride count(&EngineOps::GetSearchResultCount, +[](int, int) { return 4; });
    EngineOverride result(&EngineOps::GetSearchResult, TwoChannelEvent);
    static std::vector<int> played;
    static int range[2];
    played.clear();
    EngineOverride start(&EngineOps::PlaybackStartByTime,
                         +[](int, const int32_t* channels, int n, int from, int to, int, int*) {
                             // The count is held to 0 through 48 before the copy, so a wrong count
                             // cannot read far past the channel list.
                             played.assign(channels, channels + std::clamp(n, 0, 48));
                             range[0] = from;
                             range[1] = to;
                             return 0;
                         });
    SetEventPreSeconds(30);
    SetEventPostSeconds(30);
    SetPlaybackOrigin(PLAYBACK_FROM_EVENT, HWND_INVALID, HWND_INVALID);
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    SetPlayFileIndex(2);
    Select({9});
    OnNextDialog([&](HWND dialog) {
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE) << "live view behind the choice";
        EXPECT_EQ(GetDispSwitchEnabled(), 0);
        // Ticks channel 2 before pressing OK, so the start gets channel 2 alone and the earlier 9
        // is gone.
        ClickControl(dialog, ChanBoxId(2));
        ClickControl(dialog, IDC_EVENT_CHAN_OK);
    });
    EXPECT_EQ(StepEventPlayback(0), 0);
    EXPECT_EQ(IsChannelSelectCancelled(), 0);
    EXPECT_EQ(GetPlayFileIndex(), 3);
    EXPECT_EQ(played, (std::vector<int>{2}));
    // Event 3 lasts from 3000 to 3100; 30 seconds on either side give 2970 and 3130. The playback
    // screen and the display switch, both off during the choice, are back as well.
    EXPECT_EQ(range[0], 2970);
    EXPECT_EQ(range[1], 3130);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    EXPECT_EQ(GetDispSwitchEnabled(), 1);
    LeavePlaybackMode();
}

TEST_F(PlaybackOperations, DirectionChangesAndTheirRefusals) {
    SetPlaybackState(PLAYBACK_PLAYING);
    Select({1, 2});
    EngineCallLog log;
    // With two channels selected the change is turned down before the engine is asked, and without
    // a box.
    EXPECT_EQ(PlayInDirection(HWND_INVALID, 1), -1);
    EXPECT_EQ(Count(log.Take(), "EnginePlaybackSetReverse"), 0);
    EXPECT_TRUE(Boxes().empty());

    static int answer;
    EngineOverride reverse(&EngineOps::PlaybackSetReverse, +[](int, int) { return answer; });
    struct Case {
        int answer, backward, result;
        std::string text;
        int reverse;
    } cases[] = {
        {4, 1, 4, "Backward play takes at most 4 channels", 0},
        {-3, 1, -3, Caption("playback", "playback_err_backward_nosource"), 0},
        {-2, 1, -2, Caption("playback", "playback_error_changemode"), 0},
        {-7, 1, -7, Caption("playback", "playback_err_backward_fail"), 0},
        {0, 1, 0, "", 1},
        {-7, 0, 0, "", 0},  // back to forward always succeeds
    };
    // The order matters at the end: the case with answer 0 switches to reverse, and the last one
    // must find it on to show that going forward clears it. There the engine's -7 is ignored and
    // the result is 0. A positive answer such as 4 is the number of channels allowed, and goes
    // into the message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        answer = c.answer;
        const size_t before = Boxes().size();
        if (!c.text.empty()) AnswerNextBox(IDOK);
        EXPECT_EQ(SetPlaybackDirection(Host(), c.backward), c.result);
        ASSERT_EQ(Boxes().size(), before + (c.text.empty() ? 0 : 1));
        if (!c.text.empty()) EXPECT_EQ(Boxes().back().text, c.text);
        if (c.result == 0) EXPECT_EQ(IsPlaybackReverseEx(3), c.reverse);
    }
}

TEST_F(PlaybackOperations, ThePositionCallbackKeepsTheStateOfTheOutputItNames) {
    SetCurDispDev(3);
    SetPlaybackState(PLAYBACK_PLAYING);
    SetPlaybackTotal(0);
    // With no total there is no end to compare with, so even position 50 must not move the state.
    PlaybackPositionCallback(0, 50, 0, 0, 0, 3);
    EXPECT_EQ(GetPlaybackStateEx(3), PLAYBACK_PLAYING) << "total 0: nothing";
    SetPlaybackTotal(200);
    // With a total of 200, forward play ends at 200 or beyond, even when paused. In reverse the
    // end is position 0, so 1 still plays. A position back inside the range turns the end state
    // into playing again but leaves a pause alone.
    struct Case {
        int reverse, start, position, state;
    } cases[] = {
        {0, PLAYBACK_PLAYING, 199, PLAYBACK_PLAYING}, {0, PLAYBACK_PLAYING, 200, PLAYBACK_AT_END},
        {0, PLAYBACK_AT_END, 10, PLAYBACK_PLAYING},   {0, PLAYBACK_PAUSED, 10, PLAYBACK_PAUSED},
        {0, PLAYBACK_PAUSED, 250, PLAYBACK_AT_END},   {1, PLAYBACK_PLAYING, 0, PLAYBACK_AT_END},
        {1, PLAYBACK_PLAYING, 1, PLAYBACK_PLAYING},
    };
    for (const Case& c : cases) {
        SetPlaybackReverseEx(3, c.reverse);
        SetPlaybackStateEx(3, c.start);
        PlaybackPositionCallback(0, c.position, 0, 0, 0, 3);
        EXPECT_EQ(GetPlaybackStateEx(3), c.state) << c.reverse << " " << c.position;
    }
    // The second output's copy is left alone.
    EXPECT_EQ(GetPlaybackStateEx(1), PLAYBACK_STOPPED);
}

int g_clips;
TEST_F(PlaybackOperations, StoppingWithCutClipsOffersThemForBackup) {
    EngineOverride clips(&EngineOps::PlaybackGetClipCount, +[](int) { return g_clips; });
    // 5 << 30 bytes are 5 GB. Divided by 1024 that makes 5 << 20 KB, the backup size checked
    // below. The 64-bit type is needed because the byte count does not fit in 32 bits.
    EngineOverride size(&EngineOps::PlaybackGetClipSize, +[](int) -> uint64_t { return 5ull << 30; });
    g_clips = 2;
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        SetPlaybackState(PLAYBACK_PLAYING);
        const size_t first = Boxes().size();
        AnswerNextBox(answer);
        // The browser without a removable device says so as it opens.
        if (answer == IDYES) AnswerNextBox(IDOK);
        // The log starts after the answers are queued and before the stop, and is read once into
        // calls because Take empties it.
        EngineCallLog log;
        bool browser = false;
        if (answer == IDYES)
            OnNextDialog([&](HWND dialog) {
                browser = true;
                EXPECT_EQ(GetDeviceFileState()->kind, DEV_FILES_BACKUP);
                EXPECT_EQ(GetBackupFromClip(), 1);
                SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
        ExpectNoScreen([] { StopPlayback(HWND_INVALID); });  // but the browser on yes
        ASSERT_EQ(Boxes().size(), first + (answer == IDYES ? 2 : 1));
        EXPECT_EQ(Boxes()[first].text, "2 clips were cut. Back them up?");
        if (answer == IDYES) EXPECT_EQ(Boxes()[first + 1].text, Caption("searchresult", "nodeviceerrorhint"));
        const auto calls = log.Take();
        EXPECT_EQ(GetPlaybackState(), PLAYBACK_STOPPED);
        if (answer == IDNO) {
            EXPECT_EQ(Count(calls, "EnginePlaybackClearClips"), 1);
        } else {
            // On yes the clips must survive the stop, since the browser that opens is there to
            // back them up. On no they are cleared at once.
            EXPECT_EQ(Count(calls, "EnginePlaybackClearClips"), 0);
            EXPECT_TRUE(browser) << "the device file browser opened for the clips";
            EXPECT_EQ(GetSearchResultBackupSize(), int64_t{5} << 20) << "in KB";
            EXPECT_EQ(GetDevFilesMode(), 3);
        }
    }
    // No clips, or the power key held: dropped without a word.
    for (int power : {0, 1}) {
        // The first pass has nothing to ask about. The second has 3 clips but the power key held,
        // so the stop must not wait for an answer. Both still clear the clips in the engine.
        g_clips = power ? 3 : 0;
        SetPowerKeyDownFlag(power);
        SetPlaybackState(PLAYBACK_PLAYING);
        const size_t before = Boxes().size();
        EngineCallLog log;
        StopPlayback(HWND_INVALID);
        EXPECT_EQ(Boxes().size(), before);
        EXPECT_EQ(Count(log.Take(), "EnginePlaybackClearClips"), 1);
    }
    // The flag is shared state; left set, it would silence the question for later stops.
    SetPowerKeyDownFlag(0);
}

// The window system stops the other output's playback from its desktop
// thread: no question there, whatever was cut.
TEST_F(PlaybackOperations, TheWindowSystemsStopAsksNothing) {
    EngineOverride clips(&EngineOps::PlaybackGetClipCount, +[](int) { return 4; });
    const HWND other = OpenWindow({0, 0, 100, 100});
    // The setters without an output argument write to the current one, so output 1 is made current
    // to get its bar window and state. Output 3 then becomes current again and plays too, which
    // shows whether the stop reaches the wrong one.
    SetCurDispDev(1);
    SetPlaybackBarWindow(other);
    SetPlaybackState(PLAYBACK_PLAYING);
    SetPlaybackReverseEx(1, 1);
    SetCurDispDev(3);
    SetPlaybackState(PLAYBACK_PLAYING);
    EngineCallLog log;
    // The window alone tells which output to stop, since output 3 is current. Only calls for
    // output 1 may appear, with the stop before the clearing, and its reverse flag is reset.
    StopPlaybackFromDesktop(other);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EnginePlaybackStop", "EnginePlaybackClearClips"})),
              (std::vector<std::string>{"EnginePlaybackStop(1)", "EnginePlaybackClearClips(1)"}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(GetPlaybackStateEx(1), PLAYBACK_STOPPED);
    EXPECT_EQ(IsPlaybackReverseEx(1), 0);
    EXPECT_EQ(GetPlaybackStateEx(3), PLAYBACK_PLAYING);
    // Takes the test's own window off output 1 again before returning to output 3.
    SetCurDispDev(1);
    SetPlaybackBarWindow(HWND_INVALID);
    SetCurDispDev(3);
}

// 48 windows, half of them refused: both lists hold every name (126
// characters on a 16-analog device), within their bounds.
TEST_F(PlaybackOperations, TheClipQuestionOverFortyEightWindowsNamesThemAll) {
    EngineOverride clips(&EngineOps::PlaybackGetClipCount, +[](int) { return 24; });
    EngineOverride channel(&EngineOps::PlaybackGetWindowChannel, +[](int window, int) { return window; });
    SetSelectedPlaybackChannelCount(48);
    PlaybackClipWindow* windows = GetPlaybackClipWindows();
    std::string permitted, refused;
    for (int w = 1; w <= 48; ++w) {
        // Window w shows channel w, with odd ones permitted and even ones refused. The expected
        // lists are built with the same FormatChanName, in window order.
        windows[w - 1] = {w % 2, w};
        char name[16] = {};
        FormatChanName(w, name);
        (w % 2 ? permitted : refused) += name;
    }
    // With this flag at 0 the question also names the refused channels, which gives the longest
    // text.
    SetClipAllPermitted(0);
    SetPlaybackState(PLAYBACK_PLAYING);
    AnswerNextBox(IDNO);
    StopPlayback(HWND_INVALID);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              "24 clips were cut, with no backup right on " + refused + ". Back up " + permitted + "?");
    // A1 to A9 take 18 characters and A10 to A16 take 21. D1 to D9 take 18 and D10 to D32 take 69,
    // which makes 126.
    EXPECT_EQ(permitted.size() + refused.size(), 126u);
    EXPECT_EQ(GetPlaybackClipWindows()[0].channel, 0) << "cleared";
}

TEST_F(PlaybackOperations, ClipsStartOnlyOnWindowsTheUserMayBackUp) {
    g_users = UserConfig{};
    std::strcpy(g_users.rows[0].name, "admin");
    std::strcpy(g_users.rows[1].name, "guest");
    g_users.rows[1].rights = USER_RIGHT_LOCAL_BACKUP;
    // Bit 1 is channel 2. The user needs both the general backup right and the channel's bit here,
    // so channels 1 and 3 are refused.
    g_users.rows[1].chanMask[7] = 1u << 1;  // channel 2
    EngineOverride users(&EngineOps::GetUserConfig, ServeUsers);
    EngineOverride channel(&EngineOps::PlaybackGetWindowChannel, +[](int window, int) { return window; });
    SetCurUserLogin(1, 1);
    Select({1, 2, 3});
    EngineCallLog log;
    // One permitted window is enough for success. Window 2 shows channel 2 and is the only one the
    // engine clips, while the all-permitted flag drops to 0 because the other two were refused.
    EXPECT_EQ(StartPlaybackClip(HWND_INVALID), 0);
    EXPECT_EQ(CallTexts(CallsOf(log.Take(), {"EnginePlaybackStartClip"})),
              (std::vector<std::string>{"EnginePlaybackStartClip(2, 3)"}));
    EXPECT_EQ(IsClipAllPermitted(), 0);
    EXPECT_EQ(GetPlaybackClipWindows()[1].permitted, 1);
    // Without the backup right nothing is clipped and the refusal is shown.
    g_users.rows[1].rights = 0;
    AnswerNextBox(IDOK);
    // ServeUsers now hands out the changed rights. The channel bit is still set but does not help
    // without the general right, and window 2's earlier permission must not linger.
    EXPECT_EQ(StartPlaybackClip(HWND_INVALID), -1);
    EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
    EXPECT_EQ(GetPlaybackClipWindows()[1].permitted, 0);
}

}  // namespace
