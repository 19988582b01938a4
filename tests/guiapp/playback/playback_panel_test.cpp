// The playback channel and date panel: where it stands, which rows it lists
// by the user's rights, the day marks from the engine's record search, and
// that a ticked row marks and plays its own channel.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config.h"
#include "control_list.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "playback_fixture.h"
#include "playback_operations.h"
#include "playback_panel.h"
#include "user_rights.h"
#include "window.h"

namespace {

// Opens the channel and date panel over the fixture's host window and reads it back through the
// window messages of its lists and calendar, or pixel by pixel from the screen. Engine answers for
// users, IP channels, picture names and record searches are replaced for one test at a time, and
// have to be in place before the step that asks for them. Ticks made in the lists then flow
// through ReadPanelChannels and StartPanelPlayback into the playback state, where the tests check
// them. The panel is a single window behind GetPbSelectWindow, so one left open by a test is
// closed before the fixture goes.
class PlaybackPanelTest : public PlaybackTest {
protected:
    // Several tests end with the panel still open. It is closed before the base teardown so that
    // it does not outlive the fixture it was opened on; HWND_INVALID means there is none.
    void TearDown() override {
        const HWND panel = GetPbSelectWindow();
        if (panel != HWND_INVALID) SendMessage(panel, MSG_CLOSE, 0, 0);
        PlaybackTest::TearDown();
    }
    // Pump lets the messages queued by the creation run, so callers read a panel that has settled.
    HWND Open() {
        const HWND panel = CreatePlaybackSelectPanel(Host());
        Pump();
        return panel;
    }
    // Page 0 holds the analog channels and page 1 the IP ones. Both lists carry the same control
    // id, so the list has to be looked up within its page and not in the panel.
    static HWND List(HWND panel, int page) {
        const HWND sheet = GetDlgItem(panel, IDC_PANEL_SHEET);
        const auto p = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, page, 0));
        return GetDlgItem(p, IDC_PANEL_LIST);
    }
    // The item data of a row is its channel number, which differs from the row index as soon as a
    // channel is left out: rows 0 and 1 may be channels 1 and 3.
    static std::vector<int> Rows(HWND list) {
        std::vector<int> channels;
        const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < n; ++r) channels.push_back(static_cast<int>(SendMessage(list, LVM_GETITEMDATA, r, 0)));
        return channels;
    }
    // The buffer starts zeroed, so a row that gives no text reads as an empty string; textMax
    // tells the list how much room there is.
    static std::string RowText(HWND list, int row) {
        char text[64] = {};
        ListViewSubItemInfo cell{};
        cell.row = row;
        cell.column = 0;
        cell.text = text;
        cell.textMax = sizeof text;
        SendMessage(list, LVM_GETSUBITEMTEXT, 0, reinterpret_cast<LPARAM>(&cell));
        return text;
    }
};

// Filled by GuestWithPlaybackOn and handed out by ServePanelUsers. The engine's answer and the
// GUI's own copy thus agree, whichever of them a right is read from.
UserConfig g_panelUsers;
int ServePanelUsers(UserConfig* users) {
    *users = g_panelUsers;
    return 0;
}
// A user who may play channels 1, 3 and IP channels 2 and 32 (channels 18, 48).
void GuestWithPlaybackOn(std::initializer_list<int> channels) {
    // Starting from an empty configuration drops the rights an earlier test gave.
    g_panelUsers = UserConfig{};
    std::strcpy(g_panelUsers.rows[0].name, "admin");
    std::strcpy(g_panelUsers.rows[1].name, "guest");
    // Channel c is bit c - 1, so channel 48 is bit 47; the shifted one has to be 64 bits wide for
    // that.
    for (int c : channels) g_panelUsers.rows[1].chanMask[CHAN_RIGHT_LOCAL_PLAYBACK] |= 1ull << (c - 1);
    *GetUserConfig() = g_panelUsers;
    // Row 1 is the guest, who has just the rights set above; row 0 is the administrator.
    SetCurUserLogin(1, 1);
}
// Bit n stands for IP channel n + 1. Behind the 16 analog channels, bit 1 becomes channel 16 + 2 =
// 18 and bit 31 becomes 16 + 32 = 48.
int IpChannels2And32(uint32_t* mask) {
    *mask = 1u << 1 | 1u << 31;
    return 0;
}
// Analog pictures have names; IP pictures cannot be read.
int Pictures(int channel, PictureConfig* picture) {
    // Failing here leaves the name unwritten, which makes the panel fall back on its general
    // caption for IP rows.
    if (channel > 16) return -1;
    std::snprintf(picture->name, sizeof picture->name, "Cam %d", channel);
    return 0;
}

TEST_F(PlaybackPanelTest, ItStandsAtTheRightEdgeOfEitherOutput) {
    // The expected sizes derive from this define. If it were 220, output 3 would have a panel 224
    // wide ending exactly at the screen's edge, and output 1 one of 220 * 9 / 11 = 180 ending 40
    // short of it.
    const int d = GetGlobalDefine(25);
    struct Case {
        int output;
    } cases[] = {{3}, {1}};
    for (const Case& c : cases) {
        // The output is switched before the panel opens and before the screen size is read, since
        // both depend on it.
        UseOutput(c.output);
        const HWND panel = Open();
        Rect rc{};
        GetWindowRect(panel, &rc);
        const int sw = GetCurScreenWidth(), sh = GetCurScreenHeight();
        if (c.output == 3) {
            EXPECT_EQ(rc.left, sw - d - 4);
            EXPECT_EQ(rc.top, 0);
            EXPECT_EQ(rc.right - rc.left, d + 4);
            EXPECT_EQ(rc.bottom - rc.top, sh - SystemInfo.win_height / 6);
        } else {
            EXPECT_EQ(rc.right - rc.left, d * 9 / 11);
            EXPECT_EQ(rc.left, sw - d * 9 / 11 - 40);
            EXPECT_EQ(rc.top, 14);  // 15, made even by the window system
        }
        // SendMessage returns once the close is handled, so the panel's handle must be reset at
        // once, with no Pump between.
        SendMessage(panel, MSG_CLOSE, 0, 0);
        EXPECT_EQ(GetPbSelectWindow(), HWND_INVALID);
        UseOutput(3);
    }
}

// IP channel 32 of a 16-analog device is channel 48: listed.
TEST_F(PlaybackPanelTest, RowsFollowTheUsersRightsAndUnreadableNamesAreIpCamera) {
    EngineOverride users(&EngineOps::GetUserConfig, ServePanelUsers);
    EngineOverride ip(&EngineOps::GetIpChannelMask, IpChannels2And32);
    EngineOverride pictures(&EngineOps::GetPictureConfig, Pictures);
    GuestWithPlaybackOn({1, 3, 18, 48});
    // Channel 18 is the played one. It belongs to the IP page, so the panel has to open on page 1
    // with that page's first row ticked.
    Select({18});
    const HWND panel = Open();
    const HWND analog = List(panel, 0);
    const HWND ip_ = List(panel, 1);
    EXPECT_EQ(Rows(analog), (std::vector<int>{1, 3}));
    EXPECT_EQ(RowText(analog, 1), "Cam 3");
    EXPECT_EQ(Rows(ip_), (std::vector<int>{18, 48}));
    EXPECT_EQ(RowText(ip_, 1), "IPCamera");
    EXPECT_EQ(SendMessage(ip_, LVM_GETCHECK, 0, 0), 1) << "the played IP channel is ticked";
    EXPECT_EQ(SendMessage(GetDlgItem(panel, IDC_PANEL_SHEET), PSM_GETACTIVEINDEX, 0, 0), 1);
    // The administrator sees every channel.
    SendMessage(panel, MSG_CLOSE, 0, 0);
    SetCurUserLogin(0, 1);
    // Rights are read when a panel is opened, so the change of user shows in a new one. The
    // guest's two analog rows become 16.
    EXPECT_EQ(Rows(List(Open(), 0)).size(), 16u);
}

int g_markChannel;
int g_markCalls;
// Stands in for the search of one day and picks its answer by the day of the month at the start
// time: nothing found on the 1st, a record with a flag on the 2nd, a record without it on the
// other days. It keeps the last channel asked for and counts the calls.
int Marks(int32_t* results, int* channel, int, int start, int) {
    ++g_markCalls;
    g_markChannel = *channel;
    std::time_t when = start;
    std::tm day{};
    localtime_r(&when, &day);
    if (day.tm_mday == 1) return 0;
    results[0] = day.tm_mday == 2 ? 0x10 : 0;
    return 1;
}

// With a channel refused in between, or gaps among the IP channels, a ticked
// row marks and plays the channel it shows.
TEST_F(PlaybackPanelTest, ATickedRowMarksAndPlaysItsOwnChannel) {
    EngineOverride users(&EngineOps::GetUserConfig, ServePanelUsers);
    EngineOverride ip(&EngineOps::GetIpChannelMask, IpChannels2And32);
    EngineOverride marks(&EngineOps::FindRecordInTime, Marks);
    GuestWithPlaybackOn({2, 5, 48});
    // The guest has no right to channel 9, so there is no row for it to tick.
    Select({9});  // nothing ticked at the start
    const HWND panel = Open();
    const HWND calendar = GetDlgItem(panel, IDC_PANEL_CALENDAR);
    EXPECT_EQ(g_markCalls, 0) << "nothing ticked: no search";
    const HWND analog = List(panel, 0);
    ASSERT_EQ(Rows(analog), (std::vector<int>{2, 5}));
    // Row 1 is channel 5. Taking the row index for a channel, or counting the refused channels 3
    // and 4, would give another number.
    SendMessage(analog, LVM_CHECKITEM, 1, 0);  // the row of channel 5
    const int year = static_cast<int>(SendMessage(calendar, MCM_GETCURYEAR, 0, 0));
    const int month = static_cast<int>(SendMessage(calendar, MCM_GETCURMONTH, 0, 0));
    MarkPanelCalendar(panel, year, month);
    EXPECT_EQ(g_markChannel, 5);
    // One search a day, so 30 in June. The count was still 0 before the marking, so this also
    // shows that ticking the row made no search of its own.
    EXPECT_EQ(g_markCalls, GetDaysInMonth(year, month));
    int channels[48] = {};
    EXPECT_EQ(ReadPanelChannels(channels, 48), 1);
    EXPECT_EQ(channels[0], 5);
    // The IP row of IP channel 32 (the second listed) is channel 48.
    SendMessage(analog, LVM_UNCHECKITEM, 1, 0);
    // Channel 18 is not among the guest's rights, so channel 48 is row 0 here although its IP
    // number is 32. Channel 5 was unticked first to leave a single channel.
    SendMessage(List(panel, 1), LVM_CHECKITEM, 0, 0);
    g_markCalls = 0;
    MarkPanelCalendar(panel, year, month);
    EXPECT_EQ(g_markChannel, 48);
    // Created just before the start, so that the count below covers this start alone.
    EngineCallLog log;
    EXPECT_EQ(StartPanelPlayback(), 0);
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 1);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 48);
    EXPECT_EQ(Count(log.Take(), "EnginePlaybackStartByTime"), 1);
    EXPECT_EQ(GetPlaybackYear(), year);
}

TEST_F(PlaybackPanelTest, NoTickedRowMeansNoChannel) {
    Select({});
    Open();
    // With no row ticked both ways of starting answer -5, the step to another day as well as the
    // plain start.
    EXPECT_EQ(StartPanelPlayback(), -5);
    EXPECT_EQ(StepPlaybackDay(0), -5);
}

TEST_F(PlaybackPanelTest, DayStepsCrossMonthsYearsAndLeapDays) {
    // Channel 2 is selected before the panel opens so that its row is ticked; a step without a
    // ticked row fails with -5.
    Select({2});
    const HWND panel = Open();
    struct Case {
        // Direction 0 goes a day forward and 1 a day back. Going back from 1 March gives the 29th
        // in 2024, a leap year, and the 28th in 2023.
        int y, m, d, direction, ny, nm, nd;
    } cases[] = {
        {2025, 12, 31, 0, 2026, 1, 1}, {2024, 3, 1, 1, 2024, 2, 29}, {2023, 3, 1, 1, 2023, 2, 28},
        {2026, 1, 1, 1, 2025, 12, 31}, {2024, 2, 28, 0, 2024, 2, 29}, {2026, 6, 14, 0, 2026, 6, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " dir " << c.direction);
        // The step counts from the playback's own date, set here, and not from the day the
        // calendar happens to show.
        SetPlaybackYear(c.y);
        SetPlaybackMonth(c.m);
        SetPlaybackDay(c.d);
        EngineCallLog log;
        EXPECT_EQ(StepPlaybackDay(c.direction), 0);
        EXPECT_EQ(GetPlaybackYear(), c.ny);
        EXPECT_EQ(GetPlaybackMonth(), c.nm);
        EXPECT_EQ(GetPlaybackDay(), c.nd);
        int start = 0, stop = 0;
        GetPlaybackTimeRange(&start, &stop);
        EXPECT_EQ(start, Midnight(c.ny, c.nm, c.nd));
        // The range is one whole day with both ends included: 24 * 3600 - 1 = 86399 seconds after
        // midnight is 23:59:59.
        EXPECT_EQ(stop, Midnight(c.ny, c.nm, c.nd) + 86399);
        // The calendar has to follow the step, or a later start from the panel would show a
        // different day from the one played.
        int shown[3] = {};
        GetPanelDate(&shown[0], &shown[1], &shown[2]);
        EXPECT_EQ(shown[0], c.ny);
        EXPECT_EQ(shown[1], c.nm);
        EXPECT_EQ(shown[2], c.nd);
        EXPECT_EQ(Count(log.Take(), "EnginePlaybackStartByTime"), 1);
    }
    (void)panel;
}

// The calendar's week-day names stand over their columns of days in every
// length the languages give them: one letter (Portuguese) or two.
TEST_F(PlaybackPanelTest, TheCalendarsWeekdayNamesStandOverTheirColumns) {
    const char* keys[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const std::vector<std::vector<std::string>> languages = {{"D", "S", "T", "Q", "Q", "S", "S"},
                                                             {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}};
    MoveMouse(1000, 10);
    for (const auto& names : languages) {
        SCOPED_TRACE(names[0]);
        // The overrides last as long as this vector, so they are made before the panel opens and
        // go only after it is closed at the end of the round.
        std::vector<std::unique_ptr<CaptionOverride>> captions;
        for (int i = 0; i < 7; ++i) captions.push_back(std::make_unique<CaptionOverride>("commons", keys[i], names[i]));
        const HWND panel = Open();
        const HWND calendar = GetDlgItem(panel, IDC_PANEL_CALENDAR);
        ASSERT_TRUE(IsWindow(calendar));
        Rect rc{};
        GetClientRect(calendar, &rc);
        int left = 0, top = 0;
        // Turns the calendar's origin into screen coordinates, which Pixel expects.
        ClientToScreen(calendar, &left, &top);
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        auto light = [&](int x, int y) {
            // Adds up red, green and blue, at most 765. White passes the limit of 600, while a
            // middle grey of 128 each gives 384 and does not.
            const uint32_t p = Pixel(left + x, top + y);
            return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) > 600;
        };
        // Bands of rows holding light text, top to bottom: the title, the
        // names, then the weeks.
        std::vector<std::pair<int, int>> bands;
        for (int y = 0; y < h; ++y) {
            bool ink = false;
            for (int x = 0; x < w && !ink; ++x) ink = light(x, y);
            if (!ink) continue;
            // A single blank row does not split a band: with ink last seen in row 10, row 12 still
            // joins and row 13 starts a new one.
            if (!bands.empty() && bands.back().second >= y - 2) bands.back().second = y;
            else bands.push_back({y, y});
        }
        // The title, the names and four weeks make six, and the last of them is read below as
        // bands[5].
        ASSERT_GE(bands.size(), 6u);
        // Clusters of light columns within a band: one a name, one a day.
        auto clusters = [&](std::pair<int, int> band) {
            std::vector<std::pair<int, int>> out;
            for (int x = 0; x < w; ++x) {
                bool ink = false;
                for (int y = band.first; y <= band.second && !ink; ++y) ink = light(x, y);
                if (!ink) continue;
                // Up to three blank columns are bridged, which keeps the two letters of a name or
                // the two digits of a day together: after ink in column 20, column 24 joins and
                // column 25 starts the next cluster.
                if (!out.empty() && out.back().second >= x - 4) out.back().second = x;
                else out.push_back({x, x});
            }
            return out;
        };
        const auto heads = clusters(bands[1]);
        // If the first week holds k days, the fourth runs from k + 15 to k + 21, so between 16 and
        // 28. It is full in any month, which gives seven clusters.
        const auto days = clusters(bands[5]);  // the fourth week: two-digit days only
        ASSERT_EQ(heads.size(), 7u);
        ASSERT_EQ(days.size(), 7u);
        // First plus last column is twice the centre, so a difference of 4 allows the centres to
        // be 2 pixels apart. A name over columns 10 to 20 and a day over 12 to 22 give 30 and 34,
        // which still passes.
        for (int c = 0; c < 7; ++c)
            EXPECT_NEAR(heads[c].first + heads[c].second, days[c].first + days[c].second, 4) << "column " << c;
        SendMessage(panel, MSG_CLOSE, 0, 0);
        Pump();
    }
}

// Collects section and key pairs and has them checked together. A key missing from this list is
// not checked, so a text newly looked up by the playback windows needs its entry here.
TEST(PlaybackLayout, EveryLookupIsAnswered) {
    std::vector<LayoutLookup> lookups;
    for (const char* key :
         {"prevfile", "backwardframe", "backwardplay", "backwardpause", "forwardplay", "forwardpause", "stopplay",
          "forwardframe", "speedup", "speeddown", "nextfile", "exithint", "hideselwin", "showselwin", "hidepanel",
          "closevoice", "openvoice", "endclip", "startclip", "playbackfailed", "playback_err_nochan",
          "playback_error_skip", "playback_error_exceed", "playback_err_noprev", "playback_err_nonext",
          "playback_err_nottriggerchan", "norecordhint", "playback_err_closeipc", "playback_error_noright",
          "playback_err_backward_nosource", "playback_error_changemode", "playback_err_backward_fail",
          "maxchan_backplay", "saveclip", "permissionhint", "maxclip", "playback_err_voice", "singlehint",
          "select_title_analog", "select_title_ipc", "record_type_normal", "record_type_event", "calender",
          "720prechint", "previewpbfailed", "nosourcehint", "nosourcehint2", "clip_nochan", "chan_none",
          "chan_notplayed", "chan_onefile", "leavezoom", "panel_none"})
        lookups.push_back({"playback", key});
    lookups.push_back({"searchrecord", "channo_static"});
    lookups.push_back({"searchrecord", "ipcamera"});
    ExpectLayoutLookups(lookups);
}

}  // namespace
