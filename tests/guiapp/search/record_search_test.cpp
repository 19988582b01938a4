// The record search dialog over an engine that holds record files: its
// controls and filters (a layout without a key), the channel grid's
// commands, every way of closing it with the registry, search, detail and
// play; the request builder with the bytes it hands to the engine, the day
// span and the channel lists; and the hint of every result code.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "channel_grid.h"
#include "control.h"
#include "grid_ink.h"
#include "live_layout_state.h"
#include "one_day_bar_dialog.h"
#include "playback_bar_buttons.h"
#include "playback_state.h"
#include "record_fixture.h"
#include "record_search_dialog.h"
#include "search_result_dialog.h"
#include "search_time.h"
#include "shared_screen_state.h"

namespace {

// A layout key taken out of the database for a scope.
class HiddenKey {
public:
    // GetCtrlInfo hands out a pointer into the layout database, so overwriting the first character
    // of the name there is enough to make later lookups miss it: "file_type" becomes "#ile_type"
    // until this object is destroyed.
    HiddenKey(const char* section, const char* key) {
        if (GetCtrlInfo(section, key, &info_) != 1 || !info_) {
            ADD_FAILURE() << section << " / " << key;
            // A failed lookup is reported as a test failure, and the pointer is nulled so that the
            // destructor has nothing to restore.
            info_ = nullptr;
            return;
        }
        // The original character has to be kept before it is overwritten, since the database
        // record is the one place that holds it.
        saved_ = info_->name[0];
        info_->name[0] = '#';
    }
    // Puts the first character back, so the key is found again by whatever runs after the scope.
    // It does nothing when the constructor did not find the key.
    ~HiddenKey() {
        if (info_) info_->name[0] = saved_;
    }
    // A copy would point at the same record, and whichever object died first would bring the key
    // back while the other still meant to hide it.
    HiddenKey(const HiddenKey&) = delete;
    HiddenKey& operator=(const HiddenKey&) = delete;

private:
    // Borrowed from the layout database and not freed here; null means that no key is hidden.
    CtrlInfo* info_ = nullptr;
    char saved_ = 0;
};

// Names the section and key pairs up front, so a key dropped from the layout shows up here by name
// rather than as a box or caption absent from one of the screens.
TEST(RecordSearchLayout, EveryKeyTheScreensLookUpIsThere) {
    ExpectLayoutLookups({{"searchrecord", "search"},
                         {"searchrecord", "play"},
                         {"searchrecord", "file_type"},
                         {"searchrecord", "file_status"},
                         {"searchrecord", "start_time"},
                         {"searchrecord", "stop_time"},
                         {"searchrecord", "detail"},
                         {"searchrecord", "recordtype_time"},
                         {"searchrecord", "recordtype_motion"},
                         {"searchrecord", "recordtype_alarm"},
                         {"searchrecord", "recordtype_motionalarm"},
                         {"searchrecord", "recordtype_motion_alarm"},
                         {"searchrecord", "recordtype_manual"},
                         {"searchrecord", "recordall"},
                         {"searchrecord", "timehint"},
                         {"searchrecord", "nochan_hint"},
                         {"searchrecord", "recordoverload"},
                         {"searchrecord", "searchrec_exceed_play"},
                         {"searchrecord", "searchrec_detail_maxchan"},
                         {"searchrecord", "lockexpired"},
                         {"searchrecord", "prevday"},
                         {"searchrecord", "nextday"},
                         {"commons", "cancel"},
                         {"commons", "ok"},
                         {"commons", "file_status_unlock"},
                         {"commons", "file_status_lock"},
                         {"commons", "type_all"},
                         {"manualrecord", "hint"},
                         {"recordset", "hint"},
                         {"playback", "record_type_normal"},
                         {"playback", "record_type_event"},
                         {"playback", "playback_err_closeipc"},
                         {"playback", "norecordhint"},
                         {"searchresult", "sequence"},
                         {"searchresult", "hdd"},
                         {"searchresult", "starttime"},
                         {"searchresult", "stoptime"},
                         {"searchresult", "recordsize"},
                         {"searchresult", "record_list_play"},
                         {"searchresult", "record_list_lock"},
                         {"searchresult", "backup"},
                         {"backupset", "totalsize"}});
}

// Helpers that read and fill the form by control messages. The engine behind it is the fixture's,
// emptied and installed anew before each test, so a test sets just the answers it cares about.
class RecordSearchTest : public RecordScreenTest {
protected:
    // CB_GETCURINDEX answers here with the value attached to the selected entry, not its position:
    // the type box has 7 entries and still reads 255 when it stands on the last kind of choice.
    static int Tag(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURINDEX, 0, 0)); }
    // Sets the state of a channel box without the command a click would send, so the dialog's
    // handler does not run. Tests that need the handler send MSG_COMMAND themselves or use
    // ClickControl.
    static void Check(HWND dialog, int channel, int on) {
        SendDlgItemMessage(dialog, ChanBoxId(channel), BM_SETCHECK, on, 0);
    }
    static int Checked(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0)); }
    // Fills one end of the range. The minute and second boxes are reached as hourId + 1 and hourId
    // + 2, so the three control ids must stay consecutive, in that order, for the start and for
    // the end.
    static void SetTime(HWND dialog, int dateId, int hourId, int y, int mo, int d, int h, int mi, int s) {
        char text[12];
        FormatComboDate(text, y, mo, d, TRUE);
        SendDlgItemMessage(dialog, dateId, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessage(dialog, hourId, CB_SETSPINVALUE, h, 0);
        SendDlgItemMessage(dialog, hourId + 1, CB_SETSPINVALUE, mi, 0);
        SendDlgItemMessage(dialog, hourId + 2, CB_SETSPINVALUE, s, 0);
    }
    // Gives the expected time stamp in the machine's own time zone. struct tm counts years from
    // 1900 and months from 0, so 14 March 2026 goes in as 126, 2, 14.
    static time_t Local(int y, int mo, int d, int h, int mi, int s) {
        struct tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        // A negative value makes mktime work out whether daylight saving applies on that date; a
        // fixed 0 could put summer dates an hour off.
        tm.tm_isdst = -1;
        return mktime(&tm);
    }
    // Runs the dialog modally and performs the steps inside it. The modal call returns once the
    // dialog has ended, so the dialog is closed here whenever the steps have left it open.
    void Open(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenRecordSearchDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
};

TEST_F(RecordSearchTest, TheLimitCaptionsAreFormatsAndTheLockIconsLoad) {
    // The two limits' captions are formats of their numbers.
    EXPECT_NE(GetCtrlFormat("searchrecord", "searchrec_exceed_play"), nullptr);
    // EveryErrorCodeShowsItsHint passes both formats straight to snprintf, which needs a valid
    // format string; a null one is caught here first.
    EXPECT_NE(GetCtrlFormat("searchrecord", "searchrec_detail_maxchan"), nullptr);
    Bitmap icon{};
    // The result list has separate icons for odd and even rows, each in a locked and an unlocked
    // form, which makes four bitmaps. Both the lookup and the loaded pixels are checked.
    for (const char* key : {"oddfilelock_bmp", "evenfilelock_bmp", "oddfileunlock_bmp", "evenfileunlock_bmp"}) {
        EXPECT_EQ(GetBmpInfo("searchresult", key, &icon), 1) << key;
        EXPECT_NE(icon.bits, nullptr) << key;
    }
}

TEST_F(RecordSearchTest, OpeningSelectsEveryTypeAndStatusAndBuildsTheGridAndTimes) {
    Open([&](HWND dialog) {
        EXPECT_EQ(GetRecordSearchWindow(), dialog);
        // 255 is the value that stands for no filter in both boxes; it is a value and not a
        // position, as the type box holds 7 entries and the status box 3.
        EXPECT_EQ(Tag(dialog, IDC_RECORD_FILE_TYPE), 255);
        EXPECT_EQ(Tag(dialog, IDC_RECORD_FILE_STATUS), 255);
        // The record types in their order, each with its value.
        const int types[] = {0, 1, 2, 3, 4, 6, 255};
        HWND type = GetDlgItem(dialog, IDC_RECORD_FILE_TYPE);
        EXPECT_EQ(SendMessage(type, CB_GETCOUNT, 0, 0), 7);
        // The values do not run on without a gap: 5 is not among them, and 6 and 255 follow 4.
        // Seven different values that can each be selected and read back, in a box of seven
        // entries, leave no room for an extra or doubled one.
        for (int v : types) {
            EXPECT_EQ(SendMessage(type, CB_SETCURINDEX, v, 0) >= 0, true) << v;
            EXPECT_EQ(Tag(dialog, IDC_RECORD_FILE_TYPE), v);
        }
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_RECORD_FILE_STATUS, CB_GETCOUNT, 0, 0), 3);
        for (int id : {IDC_RECORD_SEARCH, IDC_RECORD_PLAY, IDC_RECORD_DETAIL, IDCANCEL, IDC_CHAN_ALL_ANALOG,
                       ChanBoxId(1), ChanBoxId(16), IDC_SEARCH_START_DATE, IDC_SEARCH_START_SECOND,
                       IDC_SEARCH_END_DATE, IDC_SEARCH_END_SECOND})
            EXPECT_NE(GetDlgItem(dialog, id), nullptr) << id;
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
        // The form opens with its end at the last second of a day, so an untouched end time does
        // not cut off evening recordings.
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_END_HOUR, CB_GETSPINVALUE, 0, 0), 23);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_END_SECOND, CB_GETSPINVALUE, 0, 0), 59);
        // The paint messages have to be handled before the pixel below is read, or the screen
        // would not show the dialog yet.
        Pump();
        Rect rc{};
        GetWindowRect(dialog, &rc);
        EXPECT_EQ(Pixel(rc.left + 20, rc.bottom - 10), 0x282725u) << "the bottom band";
    });
}

TEST_F(RecordSearchTest, AKeyMissingFromTheLayoutLeavesItsBoxOut) {
    // Declared before Open, so the key is hidden while the dialog is built and painted, and comes
    // back after the dialog has closed.
    HiddenKey hidden("searchrecord", "file_type");
    Open([&](HWND dialog) {
        EXPECT_EQ(GetDlgItem(dialog, IDC_RECORD_FILE_TYPE), nullptr);
        EXPECT_NE(GetDlgItem(dialog, IDC_RECORD_FILE_STATUS), nullptr);
        Pump();  // painting skips its caption
        // Without the box the request filters nothing by type.
        Check(dialog, 1, 1);
        // 0 is the builder's success code: it must cope with a form that has no type box to read.
        // The day mode used here needs a ticked channel, which the line above provides.
        EXPECT_EQ(BuildRecordSearchRequest(dialog, RECORD_SEARCH_DAY, 0), 0);
    });
}

TEST_F(RecordSearchTest, TheGridsAllBoxesAndChannelBoxes) {
    // Static because the override below is a plain function pointer, whose lambda cannot capture
    // locals. The two low bits announce IP channels 1 and 2, which come after the four analog ones
    // and so get boxes 5 and 6.
    static uint32_t ipMask = 0x3;
    EngineOverride ip(&EngineOps::GetIpChannelMask, +[](uint32_t* m) {
        *m = ipMask;
        return 0;
    });
    // Set before the dialog opens, because the grid is built from the channel counts at that
    // moment. With 4 analog channels, box 5 is the first IP box.
    GetDeviceAbility()->analogChanCount = 4;
    Open([&](HWND dialog) {
        ASSERT_NE(GetDlgItem(dialog, ChanBoxId(5)), nullptr) << "IP channel 1";
        SendDlgItemMessage(dialog, IDC_CHAN_ALL_ANALOG, BM_SETCHECK, 1, 0);
        // BM_SETCHECK changed the state of the box without telling the dialog, so the command is
        // sent by hand. The handler then reads the new state and spreads it over the analog boxes.
        SendMessage(dialog, MSG_COMMAND, IDC_CHAN_ALL_ANALOG, 0);
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(Checked(dialog, ChanBoxId(c)), 1) << c;
        EXPECT_EQ(Checked(dialog, ChanBoxId(5)), 0) << "no IP box";
        SendDlgItemMessage(dialog, IDC_CHAN_ALL_IP, BM_SETCHECK, 1, 0);
        SendMessage(dialog, MSG_COMMAND, IDC_CHAN_ALL_IP, 0);
        EXPECT_EQ(Checked(dialog, ChanBoxId(5)), 1);
        EXPECT_EQ(Checked(dialog, ChanBoxId(6)), 1);
        // Unchecking an IP box clears the IP "all" box only.
        Check(dialog, 6, 0);
        // The handler looks at the state of the box the command names: box 6 is now unchecked and
        // belongs to the IP group, so just that group's "all" box is cleared.
        SendMessage(dialog, MSG_COMMAND, ChanBoxId(6), 0);
        EXPECT_EQ(Checked(dialog, IDC_CHAN_ALL_IP), 0);
        EXPECT_EQ(Checked(dialog, IDC_CHAN_ALL_ANALOG), 1);
        // An analog one clears the analog "all" box; a checked box clears nothing.
        SendMessage(dialog, MSG_COMMAND, ChanBoxId(1), 0);
        // Box 1 is still checked when its command arrives, so "all analog" keeps its tick; box 2
        // below arrives unchecked and takes the tick away.
        EXPECT_EQ(Checked(dialog, IDC_CHAN_ALL_ANALOG), 1);
        Check(dialog, 2, 0);
        SendMessage(dialog, MSG_COMMAND, ChanBoxId(2), 0);
        EXPECT_EQ(Checked(dialog, IDC_CHAN_ALL_ANALOG), 0);
        // Unchecking "all analog" unchecks every analog box.
        SendMessage(dialog, MSG_COMMAND, IDC_CHAN_ALL_ANALOG, 0);
        // The "all analog" box was already cleared through box 2, so this command carries an
        // unchecked state to boxes 1 to 4. IP box 5 keeps its tick, which shows that the groups do
        // not mix.
        for (int c = 1; c <= 4; ++c) EXPECT_EQ(Checked(dialog, ChanBoxId(c)), 0) << c;
        EXPECT_EQ(Checked(dialog, ChanBoxId(5)), 1);
    });
}

// The numbers of the shared grid stand over their boxes (the event
// search's motion grid is held to the same).
TEST_F(RecordSearchTest, GridNumbersStandOverTheirBoxes) {
    // Sixteen analog channels give boxes 1 to 16, the ids collected below. The count must be set
    // before the dialog lays out its grid.
    GetDeviceAbility()->analogChanCount = 16;
    Open([&](HWND dialog) {
        // The check reads drawn pixels, so the numbers must have been painted before it runs.
        Pump();
        std::vector<int> analog;
        for (int c = 1; c <= 16; ++c) analog.push_back(ChanBoxId(c));
        grid_ink::ExpectNumbersOverTheirBoxes(&Pixel, dialog, analog, 40);
    });
}

TEST_F(RecordSearchTest, EveryWayOfClosingEmptiesTheRegistry) {
    struct Way {
        const char* name;
        int endCode;
    };
    // Cancel and Escape end the dialog with 2, while MSG_CLOSE ends it with 0. The steps below
    // also use the 0 to tell which way to take, so a new way with end code 0 would be closed by
    // MSG_CLOSE.
    const Way ways[] = {{"cancel", 2}, {"escape", 2}, {"MSG_CLOSE", 0}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        const int code = RunModal([&] { return OpenRecordSearchDialog(Host()); }, [&](HWND dialog) {
            EXPECT_EQ(GetRecordSearchWindow(), dialog);
            if (w.endCode == 0) SendMessage(dialog, MSG_CLOSE, 0, 0);
            else if (std::string(w.name) == "cancel") ClickControl(dialog, IDCANCEL);
            else PressKey(1);
        });
        EXPECT_EQ(code, w.endCode);
        // Checked after the modal call has returned: the handle belongs to a destroyed window by
        // then, and code that asks for the search window must get HWND_INVALID and not that old
        // handle.
        EXPECT_EQ(GetRecordSearchWindow(), HWND_INVALID);
    }
}

TEST_F(RecordSearchTest, PlayHandsTheSearchAndTheMenuToThePlaybackBar) {
    SetFoundFileCount(3);  // a search found files
    HWND menu = OpenWindow({10, 10, 200, 200});
    // Play hides the registered main menu together with the form and records both as the place to
    // return to, so a menu window has to be registered before the click.
    SetMainMenuWindow(menu);
    Open([&](HWND dialog) {
        ClickControl(dialog, ChanBoxId(1));
        ClickControl(dialog, IDC_RECORD_PLAY);
        int kind = -1;
        HWND h1 = nullptr, h2 = nullptr;
        // The playback bar keeps where it was opened from as a kind and two windows: the search
        // form first, the main menu second. Closing the bar relies on this to bring the form back.
        GetPlaybackOrigin(&kind, &h1, &h2);
        EXPECT_EQ(kind, PLAYBACK_FROM_RECORD_SEARCH);
        EXPECT_EQ(h1, dialog);
        EXPECT_EQ(h2, menu);
        EXPECT_FALSE(IsWindowVisible(dialog));
        EXPECT_FALSE(IsWindowVisible(menu));
        EXPECT_EQ(IsPlaybackAudioOn(), 1);
        HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        ASSERT_NE(bar, HWND_INVALID) << "the playback bar is up";
        // Playback starts at its start: the engine reports no position yet.
        EXPECT_EQ(GetBarProgress(bar), 0);
        EXPECT_EQ(Text(bar, IDC_PB_PERCENT), "0%");
        SendMessage(bar, MSG_CLOSE, 0, 0);
        // Lets the messages left by the closing bar run, so that the form's return can be checked.
        Pump();
        EXPECT_TRUE(IsWindowVisible(dialog)) << "back from playback";
    });
    // The registered menu is global state. It is cleared before the window is destroyed, so no
    // later test finds a handle to a window that is gone.
    SetMainMenuWindow(HWND_INVALID);
    DestroyMainWindow(menu);
}

// Play plays the channels ticked on the form, and them only, over the
// form's range, as Search searches them: the engine gets the request (the
// form's filters too) and then time playback of those channels. With none
// ticked it says "Please select a channel", as Search and Detail do, and
// nothing plays: Play opened a black playback of no channel, or of the
// channels an earlier playback had, which the form did not show ticked.
// The ticks, Play and the Esc that ends each playback are the user's.
TEST_F(RecordSearchTest, PlayPlaysTheTickedChannelsOrAsksForOne) {
    // Static so that the captureless override can write to it; the channels are copied out during
    // the call.
    static std::vector<int> played;  // the channels of the last time playback asked for
    const EngineOverride<decltype(EngineOps::PlaybackStartByTime)> byTime(
        &EngineOps::PlaybackStartByTime, +[](int, const int32_t* channels, int count, int, int, int, int* handle) {
            // A negative count would put the end of the range before its start, which assign does
            // not allow; it is treated as no channels.
            played.assign(channels, channels + std::max(count, 0));
            if (handle) *handle = 0;
            return 0;
        });
    // The steps build on one another, since clicks toggle boxes that keep their state across
    // playbacks. Clicking 16 and then 1 while 3 is still ticked plays {1, 3, 16}, in channel order
    // and not click order; clicking the same three again leaves none.
    const struct {
        const char* name;
        std::vector<int> clicked;  // channel boxes clicked, ticking or unticking
        std::vector<int> plays;    // empty: the hint, no playback
    } steps[] = {
        {"none ticked", {}, {}},
        {"one ticked", {3}, {3}},
        {"several ticked", {16, 1}, {1, 3, 16}},
        {"all unticked after that playback", {1, 3, 16}, {}},
        {"one ticked after it", {2}, {2}},
    };
    HWND menu = OpenWindow({10, 10, 200, 200});
    SetMainMenuWindow(menu);
    Open([&](HWND dialog) {
        SetTime(dialog, IDC_SEARCH_START_DATE, IDC_SEARCH_START_HOUR, 2026, 3, 14, 8, 30, 0);
        SetTime(dialog, IDC_SEARCH_END_DATE, IDC_SEARCH_END_HOUR, 2026, 3, 14, 9, 0, 0);
        SendDlgItemMessage(dialog, IDC_RECORD_FILE_TYPE, CB_SETCURINDEX, 2, 0);
        const int from = static_cast<int>(Local(2026, 3, 14, 8, 30, 0));
        const int to = static_cast<int>(Local(2026, 3, 14, 9, 0, 0));
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            for (const int channel : step.clicked) ClickControl(dialog, ChanBoxId(channel));
            // -1 is no channel number, so a list left by the step before cannot pass for the one
            // this step should produce.
            played = {-1};
            RecordEngine::requests.clear();
            const size_t boxes = Boxes().size();
            // The hint waits for an answer inside the click, so the answer is lined up beforehand.
            // The other steps line up none, as playback is expected to start without a box.
            if (step.plays.empty()) AnswerNextBox(IDOK);
            // Created anew for each step, just before the click, so it holds the calls of this
            // step. The filter below keeps their order, which the later checks on asked[0] and
            // asked[1] depend on.
            EngineCallLog log;
            ClickControl(dialog, IDC_RECORD_PLAY);
            std::vector<EngineCallRecord> asked;
            for (const EngineCallRecord& c : log.Take())
                if (c.op == "EnginePlaybackSetChannels" || c.op == "EnginePlaybackStartByTime") asked.push_back(c);
            const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
            if (step.plays.empty()) {
                ASSERT_EQ(Boxes().size(), boxes + 1);
                EXPECT_EQ(Boxes().back().text, Caption("searchrecord", "nochan_hint"));
                EXPECT_EQ(bar, HWND_INVALID) << "no playback";
                EXPECT_TRUE(asked.empty()) << "no playback asked of the engine";
                EXPECT_TRUE(IsWindowVisible(dialog));
                continue;
            }
            EXPECT_EQ(Boxes().size(), boxes);
            // The fixture's engine finds 0 files for this request, and the bar must come up all
            // the same: Play does not wait for a search that found something.
            ASSERT_NE(bar, HWND_INVALID) << "the playback bar is up";
            EXPECT_FALSE(IsWindowVisible(dialog));
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_EQ(asked[0].op, "EnginePlaybackSetChannels") << "the request first";
            ASSERT_EQ(RecordEngine::requests.size(), 1u);
            // The request carries one flag per channel, with channel n at index n - 1: for {1, 3,
            // 16} the entries 0, 2 and 15 are 1 and the others 0.
            const PlaybackRequest& r = RecordEngine::requests[0];
            for (int n = 1; n <= PLAYBACK_CHANNEL_MAX; ++n)
                EXPECT_EQ(r.channels[n - 1], std::count(step.plays.begin(), step.plays.end(), n) ? 1 : 0) << n;
            EXPECT_EQ(r.recordType, 2) << "the form's record type";
            EXPECT_EQ(r.start, from);
            EXPECT_EQ(r.end, to);
            ASSERT_EQ(asked[1].op, "EnginePlaybackStartByTime");
            // The indexes follow the parameters of the engine call: output, channel list, count,
            // start, end. The logged list is not compared; the override's own copy in played is.
            EXPECT_EQ(asked[1].args[2], std::to_string(step.plays.size())) << "the channel count";
            EXPECT_EQ(asked[1].args[3], std::to_string(from));
            EXPECT_EQ(asked[1].args[4], std::to_string(to));
            EXPECT_EQ(played, step.plays) << "the ticked channels, and no others";
            EXPECT_EQ(GetPlaybackTileCount(), static_cast<int>(step.plays.size())) << "a tile a channel";
            // Ending playback with the key brings the form back with its ticks, which the next
            // step then changes.
            PressKey(KEY_ESC);
            ASSERT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID) << "Esc ends the playback";
            EXPECT_TRUE(IsWindowVisible(dialog)) << "back on the form";
        }
    });
    SetMainMenuWindow(HWND_INVALID);
    DestroyMainWindow(menu);
}

// A time playback the engine refuses is said, and the form stays with the
// live view behind it: a failure shows its message; the IP channels in the
// way ask first, and "no" leaves it there, "yes" plays once they close.
TEST_F(RecordSearchTest, PlayThatTheEngineRefusesSaysWhyAndStaysOnTheForm) {
    // A queue shared with the captureless override. A call takes the front answer; with the queue
    // empty the engine accepts, so a case lists answers just as far as they matter.
    static std::vector<int> answers;  // StartByTime's, in turn; 0 once used up
    const EngineOverride<decltype(EngineOps::PlaybackStartByTime)> byTime(
        &EngineOps::PlaybackStartByTime, +[](int, const int32_t*, int, int, int, int, int* handle) {
            if (handle) *handle = 0;
            if (answers.empty()) return 0;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    // In the last case the first call is refused with -8, the question is answered with yes, and
    // the second call gets 0, so playback starts. A reply of 0 marks a plain message, which is
    // closed with OK.
    const struct {
        const char* name;
        std::vector<int> answers;
        int reply;  // to the IP channels' question; 0: none asked
        const char* caption;
        bool plays;
    } cases[] = {
        {"a failure", {-1}, 0, "playbackfailed", false},
        {"IP channels in the way, no", {-8}, IDNO, "playback_err_closeipc", false},
        {"IP channels in the way, yes", {-8, 0}, IDYES, "playback_err_closeipc", true},
    };
    Open([&](HWND dialog) {
        ClickControl(dialog, ChanBoxId(4));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // A copy, because the override removes answers as it hands them out while the case
            // itself is constant.
            answers = c.answers;
            const size_t boxes = Boxes().size();
            AnswerNextBox(c.reply ? c.reply : IDOK);
            ClickControl(dialog, IDC_RECORD_PLAY);
            // Exactly one box for one click: after "yes" the repeated request must succeed
            // quietly, and after "no" nothing further may be said.
            ASSERT_EQ(Boxes().size(), boxes + 1) << "the engine's answer said";
            EXPECT_EQ(Boxes().back().text, Caption("playback", c.caption));
            const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
            EXPECT_EQ(bar != HWND_INVALID, c.plays);
            EXPECT_EQ(IsWindowVisible(dialog) != 0, !c.plays);
            if (!c.plays) {
                // A refused playback must not leave the screen mode switched over, so the live
                // view is checked as well as the form.
                EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
                continue;
            }
            SendMessage(bar, MSG_CLOSE, 0, 0);
            Pump();
        }
    });
    // One box for each of the three cases.
    EXPECT_EQ(Boxes().size(), 3u);
}

TEST_F(RecordSearchTest, PlayRefusesARangeThatEndsBeforeItStartsAsSearchDoes) {
    Open([&](HWND dialog) {
        Check(dialog, 1, 1);
        // The start, 20 December, lies five days after the end, 15 December. The channel is ticked
        // first, as the hint for no channel would otherwise come before the one for the range.
        SetTime(dialog, IDC_SEARCH_START_DATE, IDC_SEARCH_START_HOUR, 2026, 12, 20, 0, 0, 0);
        SetTime(dialog, IDC_SEARCH_END_DATE, IDC_SEARCH_END_HOUR, 2026, 12, 15, 23, 59, 59);
        for (const int button : {IDC_RECORD_SEARCH, IDC_RECORD_PLAY}) {
            SCOPED_TRACE(button);
            AnswerNextBox(IDOK);
            ClickControl(dialog, button);
            EXPECT_EQ(Boxes().back().text, Caption("searchrecord", "timehint"));
            EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID) << "no playback";
            EXPECT_TRUE(IsWindowVisible(dialog));
        }
        // A range of one second plays.
        SetTime(dialog, IDC_SEARCH_END_DATE, IDC_SEARCH_END_HOUR, 2026, 12, 20, 0, 0, 1);
        // The end is now one second after the start, the shortest forward range the form can
        // express. No answer is lined up, because no box is expected.
        ClickControl(dialog, IDC_RECORD_PLAY);
        HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        ASSERT_NE(bar, HWND_INVALID);
        SendMessage(bar, MSG_CLOSE, 0, 0);
        Pump();
    });
    // The two boxes are the range hints of Search and Play; the one-second playback adds none.
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(RecordSearchTest, SearchListsTheFilesOrShowsWhyNot) {
    // The start time must not be 0, since a result without one does not count as a recording and
    // the search would say that nothing was found.
    RecordEngine::files = {MakeFile(1, 1700000000, 1700000600, 4096, 0)};
    Open([&](HWND dialog) {
        // No channel: the hint, no list.
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_RECORD_SEARCH);
        EXPECT_EQ(Boxes().back().text, Caption("searchrecord", "nochan_hint"));
        // Files found: the list opens on them.
        Check(dialog, 2, 1);
        // The fixture's engine does not match its files against the request, so the file of
        // channel 1 is served though channel 2 is ticked. The announced count is set apart from
        // the files and has to agree with them.
        RecordEngine::requestFiles = 1;
        int rows = -1;
        // Registered before the click, because the list runs modally inside it: the handler must
        // be there to read the rows and close the list, or the click would not return.
        OnNextDialog([&](HWND list) {
            EXPECT_EQ(GetSearchResultWindow(), list);
            rows = static_cast<int>(SendDlgItemMessage(list, IDC_RESULT_LIST, LVM_GETITEMCOUNT, 0, 0));
            SendMessage(list, MSG_CLOSE, 0, 0);
        });
        ClickControl(dialog, IDC_RECORD_SEARCH);
        EXPECT_EQ(rows, 1);
        // More than can be played: the hint first, then the list.
        RecordEngine::exceeded = 1;
        AnswerNextBox(IDOK);
        // Back to -1, so the 0 set by the next handler proves that the list opened again after the
        // hint. This time it marks the opening and is not a row count.
        rows = -1;
        OnNextDialog([&](HWND list) {
            rows = 0;
            SendMessage(list, MSG_CLOSE, 0, 0);
        });
        ClickControl(dialog, IDC_RECORD_SEARCH);
        EXPECT_EQ(rows, 0);
        // The number is shown with a thousands separator, so the text is searched for "4,000" and
        // not "4000".
        EXPECT_EQ(Boxes().back().text.find("4,000") != std::string::npos, true) << Boxes().back().text;
        // Nothing found: the hint alone.
        RecordEngine::exceeded = 0;
        RecordEngine::requestFiles = 0;
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_RECORD_SEARCH);
        EXPECT_EQ(Boxes().back().text, Caption("playback", "norecordhint"));
    });
    // One box each for no channel, too many files and nothing found; the plain successful search
    // shows none.
    EXPECT_EQ(Boxes().size(), 3u);
}

// The simulated engine answers a search with one result that has no start
// time: no recording, so the search says so and lists nothing to play,
// lock or back up.
TEST_F(RecordSearchTest, ASearchWhoseResultsHoldNoRecordingSaysNoRecord) {
    // Takes away the record engine that SetUp installed, so the calls below reach the simulated
    // engine with its own answer.
    ResetEngineOps();
    Open([&](HWND dialog) {
        ClickControl(dialog, ChanBoxId(1));
        ASSERT_EQ(Checked(dialog, ChanBoxId(1)), 1);
        AnswerNextBox(IDOK);
        // The hint is the sole thing that may appear: the wrapper fails the test if the click
        // opens the result list or another screen.
        ExpectNoScreen([&] { ClickControl(dialog, IDC_RECORD_SEARCH); });
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("playback", "norecordhint"));
    EXPECT_EQ(GetSearchResultWindow(), HWND_INVALID);
}

TEST_F(RecordSearchTest, DetailOpensTheOneDayBarOrShowsTheLimit) {
    Open([&](HWND dialog) {
        // Sixteen is the largest number of channels the day view takes; EveryResultOfTheBuilder
        // shows 17 being turned down with -20.
        for (int c = 1; c <= 16; ++c) Check(dialog, c, 1);
        bool opened = false;
        // The day bar is modal too, so its handler must be in place before the click and must
        // close it.
        OnNextDialog([&](HWND bar) {
            opened = true;
            SendMessage(bar, MSG_CLOSE, 0, 0);
        });
        ClickControl(dialog, IDC_RECORD_DETAIL);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(RecordEngine::requests.empty()) << "a day is not sent to the engine";
    });
}

// ---- The request builder ----

TEST_F(RecordSearchTest, TheRequestsBytesReachTheEngine) {
    Open([&](HWND dialog) {
        Check(dialog, 1, 1);
        Check(dialog, 3, 1);
        Check(dialog, 16, 1);
        SendDlgItemMessage(dialog, IDC_RECORD_FILE_TYPE, CB_SETCURINDEX, 2, 0);
        SendDlgItemMessage(dialog, IDC_RECORD_FILE_STATUS, CB_SETCURINDEX, 1, 0);
        SetTime(dialog, IDC_SEARCH_START_DATE, IDC_SEARCH_START_HOUR, 2026, 3, 14, 8, 30, 5);
        SetTime(dialog, IDC_SEARCH_END_DATE, IDC_SEARCH_END_HOUR, 2026, 3, 15, 17, 45, 0);
        RecordEngine::requestFiles = 7;
        // Seven files to match the announced seven, with a start time: the builder also looks at
        // the files themselves and answers -3 if it finds no start time among them.
        RecordEngine::files.assign(7, MakeFile(1, 1700000000, 1700000600, 4096, 0));
        EngineCallLog log;
        // The last argument, 0, lets the builder store the number of files as the play count,
        // which is why 7 is read back at the end.
        EXPECT_EQ(BuildRecordSearchRequest(dialog, RECORD_SEARCH_PLAY_TIME, 0), 0);
        ASSERT_EQ(RecordEngine::requests.size(), 1u);
        const PlaybackRequest& r = RecordEngine::requests[0];
        for (int n = 0; n < PLAYBACK_CHANNEL_MAX; ++n)
            EXPECT_EQ(r.channels[n], n == 0 || n == 2 || n == 15 ? 1 : 0) << n;
        EXPECT_EQ(r.recordType, 2);
        EXPECT_EQ(r.fileStatus, 1);
        EXPECT_EQ(r.start, Local(2026, 3, 14, 8, 30, 5));
        EXPECT_EQ(r.end, Local(2026, 3, 15, 17, 45, 0));
        EXPECT_EQ(r.reserved1, 0);
        EXPECT_EQ(r.reserved2, 0);
        // The call log holds the 212 bytes as the engine got them.
        std::string hex;
        for (const EngineCallRecord& c : log.Take())
            if (c.op == "EnginePlaybackSetChannels") hex = c.args[0];
        // Two hex digits for each of the 212 bytes. A changed size of PlaybackRequest fails here
        // before any contents are compared.
        ASSERT_EQ(hex.size(), 424u);
        char expect[425] = {};
        const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
        // Each call writes two digits and a terminator, and the next one overwrites that
        // terminator. The last lands at index 424, which the buffer of 425 just holds.
        for (int i = 0; i < 212; ++i) std::snprintf(expect + 2 * i, 3, "%02x", bytes[i]);
        EXPECT_EQ(hex, expect);
        // The lists, the counts, the span and the time range.
        EXPECT_EQ(GetRecordSearchChannelCount(), 3);
        EXPECT_EQ(GetSelectedPlaybackChannelCount(), 3);
        const int* list = GetRecordSearchChannels();
        // The list is packed from the front and followed by 0, so channels 1, 3 and 16 read as 1,
        // 3, 16, 0, whatever their distance in the grid.
        EXPECT_EQ((std::vector<int>{list[0], list[1], list[2], list[3]}), (std::vector<int>{1, 3, 16, 0}));
        const int* selected = GetSelectedPlaybackChannels();
        EXPECT_EQ((std::vector<int>{selected[0], selected[1], selected[2]}), (std::vector<int>{1, 3, 16}));
        int h = 0, m = 0;
        // The span keeps the time of day without date or seconds: 8:30:05 on the 14th gives 830,
        // and 17:45 on the 15th gives 1745.
        GetSearchDaySpanStart(&h, &m);
        EXPECT_EQ(h * 100 + m, 830);
        // Either pointer may be null, for a caller that wants just the hour or just the minute.
        GetSearchDaySpanEnd(&h, nullptr);
        GetSearchDaySpanEnd(nullptr, &m);
        EXPECT_EQ(h * 100 + m, 1745);
        int start = 0, stop = 0;
        GetPlaybackTimeRange(&start, &stop);
        EXPECT_EQ(start, r.start);
        EXPECT_EQ(stop, r.end);
        EXPECT_EQ(GetPlayFileCount(), 7);
        EXPECT_EQ(GetFoundFileCount(), 7);
        EXPECT_EQ(GetDispSwitchEnabled(), 1);
    });
}

TEST_F(RecordSearchTest, EveryResultOfTheBuilder) {
    struct Case {
        const char* name;
        int channels;
        int mode;
        int keep;
        bool backwards;
        int files;
        int exceeded;
        int result;
        int playFileCount;  // -1: unchanged (5)
        bool noStart = false;  // the found files have no start time
    };
    // The rows pin which check wins. A failed channel or range check comes before the engine's
    // answer, and files without a start time turn even "too many" into -3. With keep set, an
    // overload gives -8 in place of -4 and the play count is left alone.
    const Case cases[] = {
        {"no channel", 0, 1, 0, false, 3, 0, -1, -1},
        {"end before start", 1, 1, 0, true, 3, 0, -2, -1},
        {"nothing found", 2, 1, 0, false, 0, 0, -3, -1},
        {"an engine error", 2, 1, 0, false, -6, 0, -3, -1},
        {"too many", 2, 1, 0, false, 4000, 1, -4, 4000},
        {"too many, count kept", 2, 1, 1, false, 4000, 1, -8, -1},
        {"17 channels for a day", 17, 0, 0, false, 3, 0, -20, -1},
        {"16 channels for a day", 16, 0, 0, true, 3, 0, 0, -1},
        {"found", 2, 1, 0, false, 3, 0, 0, 3},
        {"found, count kept", 2, 1, 1, false, 3, 0, 0, -1},
        {"found, none with a start time", 2, 1, 0, false, 3, 0, -3, -1, true},
        {"too many, none with a start time", 2, 1, 0, false, 4000, 1, -3, -1, true},
    };
    // Eight bits for eight IP channels, which give the grid boxes beyond the analog ones; the case
    // of 17 channels needs a seventeenth box to tick.
    static uint32_t ipMask = 0xFF;
    EngineOverride ip(&EngineOps::GetIpChannelMask, +[](uint32_t* m) {
        *m = ipMask;
        return 0;
    });
    Open([&](HWND dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Goes through 24 boxes, ticking the first ones and clearing the rest, so no tick of
            // an earlier case is left over.
            for (int ch = 1; ch <= 24; ++ch) Check(dialog, ch, ch <= c.channels);
            SetTime(dialog, IDC_SEARCH_START_DATE, IDC_SEARCH_START_HOUR, 2026, 5, 2, 10, 0, 0);
            // Just the day differs: backwards ends on 1 May at 11:00, before the start on 2 May at
            // 10:00, and otherwise the range is one hour on 2 May. The 16-channel day case runs
            // backwards and still succeeds, as the day mode ignores the end.
            SetTime(dialog, IDC_SEARCH_END_DATE, IDC_SEARCH_END_HOUR, c.backwards ? 2026 : 2026, c.backwards ? 5 : 5,
                    c.backwards ? 1 : 2, 11, 0, 0);
            RecordEngine::requestFiles = c.files;
            RecordEngine::exceeded = c.exceeded;
            // Three files are held even where 4000 are announced; a request for file 4 or above is
            // answered with -1, and the builder has to cope with that.
            RecordEngine::files.assign(3, MakeFile(1, c.noStart ? 0 : 1700000000, 1700000600, 4096, 0));
            // 5 and 99 are marks that no case produces itself, so a value still standing
            // afterwards shows that the builder did not write it.
            SetPlayFileCount(5);
            SetRecordSearchChannelCount(99);
            EXPECT_EQ(BuildRecordSearchRequest(dialog, c.mode, c.keep), c.result);
            EXPECT_EQ(GetPlayFileCount(), c.playFileCount < 0 ? 5 : c.playFileCount);
            // These three codes come from checks made before the channel count is stored, so an
            // earlier search's count survives a refused one.
            if (c.result == -1 || c.result == -2 || c.result == -20)
                EXPECT_EQ(GetRecordSearchChannelCount(), 99) << "the count stays";
            // The range is checked after the channel lists are filled but before the count is
            // stored, so after -2 the list is new while the count is old.
            if (c.result == -2) EXPECT_EQ(GetRecordSearchChannels()[0], 1) << "the lists are filled already";
        }
    });
}

TEST_F(RecordSearchTest, TheDayModeCoversTheWholeStartDay) {
    Open([&](HWND dialog) {
        Check(dialog, 5, 1);
        SetTime(dialog, IDC_SEARCH_START_DATE, IDC_SEARCH_START_HOUR, 2026, 7, 9, 13, 20, 0);
        // The end is set eight days before the start on purpose: the day mode takes the date of
        // the start alone, and drops its 13:20 as well, so the range is 9 July from 0:00:00 to
        // 23:59:59.
        SetTime(dialog, IDC_SEARCH_END_DATE, IDC_SEARCH_END_HOUR, 2026, 7, 1, 1, 0, 0);
        EXPECT_EQ(BuildRecordSearchRequest(dialog, RECORD_SEARCH_DAY, 0), 0);
        int start = 0, stop = 0;
        GetPlaybackTimeRange(&start, &stop);
        EXPECT_EQ(start, Local(2026, 7, 9, 0, 0, 0));
        EXPECT_EQ(stop, Local(2026, 7, 9, 23, 59, 59));
        int h, m;
        GetSearchDaySpanStart(&h, &m);
        EXPECT_EQ(h * 100 + m, 0);
        GetSearchDaySpanEnd(&h, &m);
        EXPECT_EQ(h * 100 + m, 2359);
        EXPECT_EQ(GetRecordSearchChannels()[0], 5);
    });
}

TEST_F(RecordSearchTest, EveryErrorCodeShowsItsHint) {
    struct Case {
        int code;
        std::string text;
    };
    char exceed[128], maxchan[128];
    // The format takes the limit twice, so the expected text is made from the layout's own caption
    // and stays right when its wording changes.
    std::snprintf(exceed, sizeof exceed, GetCtrlFormat("searchrecord", "searchrec_exceed_play"), 4000, 4000);
    std::snprintf(maxchan, sizeof maxchan, GetCtrlFormat("searchrecord", "searchrec_detail_maxchan"), 16);
    const Case cases[] = {
        {-1, Caption("searchrecord", "nochan_hint")},
        {-2, Caption("searchrecord", "timehint")},
        {-3, Caption("playback", "norecordhint")},
        {-8, exceed},
        {-20, maxchan},
        {0, "Unknown Search Record Error Number!!!"},
        {-5, "Unknown Search Record Error Number!!!"},
    };
    // Codes without a hint of their own, among them 0, fall through to the fixed English text. -4
    // is left to the part below, where the pointer is checked too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        AnswerNextBox(IDOK);
        ShowRecordSearchError(Host(), c.code);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, c.text);
    }
    // The overload hint counts 4000; the pointer is the arrow after it,
    // in the live view and in playback alike (no busy pointer is left
    // standing once the hint is answered).
    AnswerNextBox(IDOK);
    ShowRecordSearchError(Host(), -4);
    EXPECT_NE(Boxes().back().text.find("4,000"), std::string::npos) << Boxes().back().text;
    EXPECT_EQ(GetCurrentCursorIdx(), 0);
    // No answer is lined up after this switch: in playback the call returns with the box still
    // open, so the loop below must close it.
    SetScreenMode(SCREEN_MODE_PLAYBACK);  // the box does not block there
    ShowRecordSearchError(Host(), -4);
    EXPECT_EQ(GetCurrentCursorIdx(), 0);
    for (HWND box : OpenBoxes()) SendMessage(box, MSG_CLOSE, 0, 0);
    // The screen mode is global; it is put back so that whatever follows starts from the live
    // view.
    SetScreenMode(SCREEN_MODE_LIVE);
}

TEST_F(RecordSearchTest, ALongLimitCaptionIsCutOnAWholeCharacter) {
    // The override keeps the two number fields the formatter expects, but places them after 300
    // letters, far beyond the cut.
    CaptionOverride longOne("searchrecord", "searchrec_exceed_play", std::string(300, 'x') + " %d %d");
    AnswerNextBox(IDOK);
    ShowRecordSearchError(Host(), -8);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_LE(Boxes().back().text.size(), 127u);
    // 127 characters are what a 128-byte text holds beside its terminator. Each x takes one byte,
    // so the cut falls exactly there and the numbers are lost.
    EXPECT_EQ(Boxes().back().text, std::string(127, 'x'));
}

}  // namespace
