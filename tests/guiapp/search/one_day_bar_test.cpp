// The one-day record bar opened over a record search dialog: its rows (the
// analog channels, then the checked IP channels, at most 16), the span's
// markers and text, the caption in each date format, cancel and OK, and
// the pixels of the bars, hour ticks, markers, legend and band.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "channel_grid.h"
#include "control.h"
#include "graphics.h"
#include "one_day_bar_dialog.h"
#include "playback_state.h"
#include "record_fixture.h"
#include "record_search_dialog.h"
#include "screen_dialog.h"
#include "search_time.h"

namespace {

class OneDayBarTest : public RecordScreenTest {
protected:
    // The bar over a search dialog prepared by `prepare`; `steps` look at it.
    void OpenBar(const std::function<void(HWND search)>& prepare, const std::function<void(HWND bar)>& steps,
                 int* endCode = nullptr) {
        RunModal([&] { return OpenRecordSearchDialog(Host()); }, [&](HWND search) {
            prepare(search);
            // Queued before the bar is opened, since OpenOneDayBarDialog returns only when the bar
            // has ended.
            OnNextDialog([&](HWND bar) {
                // Has the bar painted before the steps read pixels from it.
                Pump();
                steps(bar);
                // The steps may have closed the bar themselves, as those that click cancel or OK
                // do.
                if (IsWindow(bar)) SendMessage(bar, MSG_CLOSE, 0, 0);
            });
            const int code = OpenOneDayBarDialog(search);
            if (endCode) *endCode = code;
            SendMessage(search, MSG_CLOSE, 0, 0);
        });
    }
    // Takes client coordinates of the bar, as its geometry does, and converts them because Pixel
    // reads the screen.
    static uint32_t At(HWND bar, int x, int y) {
        ClientToScreen(bar, &x, &y);
        return Pixel(x, y);
    }
    // Drops the top byte, so that system colours compare with plain 0xRRGGBB values.
    static uint32_t Rgb(uint32_t p) { return p & 0xFFFFFF; }
    static std::string Text(HWND dialog, int id) {
        char text[64] = "";
        SendDlgItemMessage(dialog, id, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void SetStartDate(HWND search, int y, int m, int d) {
        char text[12];
        FormatComboDate(text, y, m, d, TRUE);
        SendDlgItemMessage(search, IDC_SEARCH_START_DATE, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
};

TEST_F(OneDayBarTest, SixteenAnalogRowsTheMarkersAndTheSpan) {
    // Set before the bar opens. 6:00 and 18:00 are a quarter and three quarters of the day, which
    // gives the markers' places left + b / 4 and left + 3 * b / 4.
    SetSearchDaySpanStart(6, 0);
    SetSearchDaySpanEnd(18, 0);
    // With 16 analog channels, box 20 belongs to an IP channel; the analog rows already use up the
    // limit.
    OpenBar([](HWND search) { SendDlgItemMessage(search, ChanBoxId(20), BM_SETCHECK, 1, 0); }, [&](HWND bar) {
        EXPECT_EQ(Text(bar, IDC_DAYBAR_SPAN), "06:00--18:00");
        const int k = GetGlobalDefine(1), step = OneDayBarRowStep();
        Rect rc{};
        GetClientRect(bar, &rc);
        // The width of the 24 hours: the bars start 3 * k from the left and end 2 * k before the
        // right edge.
        const int b = rc.right - 5 * k, left = 3 * k;
        const OneDayBarGeometry g = GetOneDayBarGeometry();
        EXPECT_EQ(g.left, left);
        EXPECT_EQ(g.startX, left + b / 4);
        EXPECT_EQ(g.endX, left + 3 * b / 4);
        const uint32_t grey = 0xC4C4C4, background = Rgb(static_cast<uint32_t>(SystemInfo.background));
        for (int row = 0; row < 16; ++row) {
            SCOPED_TRACE(row);
            // Rows are two thirds of a step apart, and the last terms move the probe down into the
            // bar. With a step of 30, row 0 is read at 30 + 0 + 7 + 2 = 39 and row 1 at 59.
            const int y = step + step * row * 2 / 3 + step / 4 + 2;
            // b / 48 is half past midnight, halfway between two hour ticks, so the bar's own
            // colour shows. The next check takes hour 3, where a tick cuts through to the
            // background.
            EXPECT_EQ(At(bar, left + b / 48, y), grey) << "the bar";
            EXPECT_EQ(At(bar, left + b * 3 / 24, y), background) << "an hour tick";
            EXPECT_EQ(At(bar, g.startX + 1, y), Rgb(SysPixelIndex[10])) << "the start marker";
            EXPECT_EQ(At(bar, g.endX + 1, y), Rgb(SysPixelIndex[11])) << "the end marker";
        }
        // No seventeenth row, though an IP box is checked.
        EXPECT_EQ(At(bar, left + b / 48, step + step * 16 * 2 / 3 + step / 4 + 2), background);
        EXPECT_EQ(GetSelectedPlaybackChannels()[0], 16) << "the last row's channel";
        EXPECT_EQ(GetRecordSearchChannels()[0], 16);
        // The legend and the band.
        const int legendY = rc.bottom - OutputRecordHeight("recordset", "hint") - GetCurFontHeight();
        EXPECT_EQ(At(bar, left + 2, legendY + 2), 0x6577FDu);
        EXPECT_EQ(At(bar, rc.right - 5, rc.bottom - 3), 0x282725u);
        // The cancel button has the focus.
        EXPECT_EQ(GetFocusChild(bar), GetDlgItem(bar, IDCANCEL));
    });
}

// The span's text stands on the band under the bars' left end, clear of
// the band's edges and of the first button.
TEST_F(OneDayBarTest, TheSpanStandsInsideTheBand) {
    SetSearchDaySpanStart(0, 0);
    SetSearchDaySpanEnd(23, 59);
    OpenBar([](HWND search) { SendDlgItemMessage(search, ChanBoxId(1), BM_SETCHECK, 1, 0); }, [&](HWND bar) {
        HWND span = GetDlgItem(bar, IDC_DAYBAR_SPAN);
        ASSERT_NE(span, HWND_INVALID);
        EXPECT_EQ(Text(bar, IDC_DAYBAR_SPAN), "00:00--23:59");
        Rect client{}, rc{}, button{};
        GetClientRect(bar, &client);
        GetWindowRect(span, &rc);
        GetWindowRect(GetDlgItem(bar, IDC_DAYBAR_PREV), &button);
        // The band's height comes from the layout record, as for the legend, so the margins below
        // follow the layout. The child rectangles are compared with the bar's client area
        // directly.
        const int band = OutputRecordHeight("recordset", "hint");
        EXPECT_EQ(rc.left, GetOneDayBarGeometry().left);
        EXPECT_GE(rc.top - (client.bottom - band), 4) << "below the band's top";
        EXPECT_GE(client.bottom - rc.bottom, 4) << "above the dialog's bottom";
        EXPECT_LE(rc.right + 8, button.left) << "clear of the first button";
        // Its text on the band's colour.
        EXPECT_EQ(At(bar, rc.left - 2, (rc.top + rc.bottom) / 2), 0x282725u);
    });
}

TEST_F(OneDayBarTest, FourAnalogRowsAndTheFirstTwelveCheckedIpChannels) {
    // Static so that the lambda without captures can read it; all bits set makes each IP channel
    // present.
    static uint32_t ipMask = 0xFFFFFFFF;
    EngineOverride ip(&EngineOps::GetIpChannelMask, +[](uint32_t* m) {
        *m = ipMask;
        return 0;
    });
    GetDeviceAbility()->analogChanCount = 4;
    OpenBar(
        [](HWND search) {
            // Checks 20 IP boxes, which follow the 4 analog ones. 16 - 4 leaves 12 rows, so IP
            // channels 13 to 20 must be left out.
            for (int n = 1; n <= 20; ++n) SendDlgItemMessage(search, ChanBoxId(4 + n), BM_SETCHECK, 1, 0);
            SendDlgItemMessage(search, IDC_RECORD_FILE_TYPE, CB_SETCURINDEX, 2, 0);
        },
        [&](HWND bar) {
            EXPECT_EQ(GetSelectedPlaybackChannels()[0], 4 + 12) << "IP channel 12 is the sixteenth row";
            Rect rc{};
            GetClientRect(bar, &rc);
            const int step = OneDayBarRowStep(), left = 3 * GetGlobalDefine(1), b = rc.right - 5 * GetGlobalDefine(1);
            // Row index 15 is the last one allowed; its grey shows that the twelfth IP channel
            // really got a bar.
            EXPECT_EQ(At(bar, left + b / 48, step + step * 15 * 2 / 3 + step / 4 + 2), 0xC4C4C4u);
        });
}

TEST_F(OneDayBarTest, AnEmptySpanPutsBothMarkersAtTheStart) {
    OpenBar([](HWND) {}, [&](HWND bar) {
        // No span is set here, so both ends are minute 0 and both markers fall on the bars' left
        // end.
        EXPECT_EQ(Text(bar, IDC_DAYBAR_SPAN), "00:00--00:00");
        const OneDayBarGeometry g = GetOneDayBarGeometry();
        EXPECT_EQ(g.startX, g.left);
        EXPECT_EQ(g.endX, g.left);
    });
}

TEST_F(OneDayBarTest, CancelClearsThePlaybackRangeAndOkKeepsIt) {
    for (int id : {IDCANCEL, IDC_DAYBAR_OK}) {
        SCOPED_TRACE(id);
        // Set anew in each pass, since cancel clears it.
        SetPlaybackTimeRange(100, 200);
        int code = -1;
        OpenBar([](HWND) {}, [&](HWND bar) { ClickControl(bar, id); }, &code);
        // The dialog ends with 0 either way, so a caller can tell cancel from OK only by the
        // playback range.
        EXPECT_EQ(code, 0);
        // Starts at -1, so that a 0 after cancel is known to have been written.
        int from = -1, to = -1;
        GetPlaybackTimeRange(&from, &to);
        EXPECT_EQ(from, id == IDCANCEL ? 0 : 100);
        EXPECT_EQ(to, id == IDCANCEL ? 0 : 200);
    }
}

TEST_F(OneDayBarTest, TheCaptionIsTheSearchedDayInEachDateFormat) {
    for (int format : {0, 1, 2}) {
        SCOPED_TRACE(format);
        SetDateFormat(format);
        std::string caption;
        // The caption is copied while the bar is open; a null caption counts as empty.
        OpenBar([](HWND search) { SetStartDate(search, 2026, 3, 14); },
                [&](HWND bar) { caption = GetWindowCaption(bar) ? GetWindowCaption(bar) : ""; });
        char expect[FORMAT_DATE_TEXT_LEN];
        FormatDateText(expect, 2026, 3, 14);
        EXPECT_EQ(caption, expect);
        // Keeps the comparison above from passing on two texts that both lack the date.
        EXPECT_NE(caption.find("2026"), std::string::npos);
    }
    SetDateFormat(0);
    // Without a search dialog there is no day to name.
    std::string caption = "x";
    // OpenBar always supplies a search dialog, so this bar is handled by hand. The caption starts
    // as "x", so an empty one at the end shows that the handler ran.
    OnNextDialog([&](HWND bar) {
        caption = GetWindowCaption(bar) ? GetWindowCaption(bar) : "";
        SendMessage(bar, MSG_CLOSE, 0, 0);
    });
    OpenOneDayBarDialog(HWND_INVALID);
    EXPECT_EQ(caption, "");
}

// ---- The day's records and the day buttons ----------------------------------

// Records the engine knows, by channel and local time; a search between two
// times finds those that overlap them, the first one's flags marking an
// event (bit 4).
struct DayRecord {
    int channel;
    std::time_t from, to;
    bool event;
};
// Shared with FindDayRecords, which is installed as a plain function and cannot capture.
std::vector<DayRecord> g_dayRecords;

int FindDayRecords(int32_t* results, int* channel, int, int start, int end) {
    int found = 0;
    for (const DayRecord& r : g_dayRecords) {
        // Touching ends count as overlap. The record on channel 5 from 23:00 on 28 February to
        // 0:29 on 1 March is therefore found from both days.
        if (r.channel != *channel || r.to < start || r.from > end) continue;
        // Only the first match writes its flags, while the count goes on. With no match results
        // stays untouched, so a caller has to look at the count first.
        if (found++ == 0) results[0] = r.event ? 0x10 : 0;
    }
    return found;
}

// tm counts years from 1900 and months from 0, so March 2026 becomes 126 and 2. With tm_isdst at
// -1, mktime works out summer time for that date itself.
std::time_t LocalTime(int y, int m, int d, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class OneDayBarRecordsTest : public OneDayBarTest {
protected:
    void SetUp() override {
        OneDayBarTest::SetUp();
        // A normal record on one day, an event on the next, and a record across midnight at the
        // turn of the month, so that moving the day changes what each row shows.
        g_dayRecords = {
            {2, LocalTime(2026, 3, 1, 6, 0), LocalTime(2026, 3, 1, 7, 0), false},
            {2, LocalTime(2026, 3, 2, 12, 0), LocalTime(2026, 3, 2, 12, 14), true},
            {5, LocalTime(2026, 2, 28, 23, 0), LocalTime(2026, 3, 1, 0, 29), false},
        };
        find_.emplace(&EngineOps::FindRecordInTime, FindDayRecords);  // after the harness's reset
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, before the base tears down the engine beneath it.
        find_.reset();
        OneDayBarTest::TearDown();
    }
    // Optional because the override may only be made once the base SetUp has run, which is later
    // than the construction of members.
    std::optional<EngineOverride<decltype(EngineOps::FindRecordInTime)>> find_;

    // The colour of channel's row (an analog row: channel - 1) at a time of day.
    static uint32_t AtTime(HWND bar, int channel, int hour, int minute) {
        Rect rc{};
        GetClientRect(bar, &rc);
        const int k = GetGlobalDefine(1), step = OneDayBarRowStep();
        const int left = 3 * k, b = rc.right - 5 * k, row = channel - 1;
        // Scales the minute of the day to the bar's width: 6:37 is minute 397, so the probe stands
        // at left + b * 397 / 1440. The height is the same as for the other row probes.
        return At(bar, left + b * (hour * 60 + minute) / 1440, step + step * row * 2 / 3 + step / 4 + 2);
    }
    static std::string Day(int y, int m, int d) {
        char text[FORMAT_DATE_TEXT_LEN];
        FormatDateText(text, y, m, d);
        return text;
    }
    static std::string CaptionOf(HWND bar) { return GetWindowCaption(bar) ? GetWindowCaption(bar) : ""; }
};

// Bars without a record, with a normal one, and with one whose flags mark an event.
constexpr uint32_t kGrey = 0xC4C4C4, kNormal = 0x6577FD, kEvent = 0xFC4040;

TEST_F(OneDayBarRecordsTest, TheDayButtonsMoveADayAndShowThatDaysRecords) {
    OpenBar([](HWND search) { SetStartDate(search, 2026, 3, 1); }, [&](HWND bar) {
        // Each step goes on from the day the one before it left: 1 March, 2 March, back to 1
        // March, then 28 February over the month's end. Channel 1 has no records and must stay
        // grey throughout.
        const struct {
            int button;  // 0: as opened
            std::string caption;
            uint32_t ch2At0637, ch2At1207, ch5At0015, ch5At2330, ch1At0637;
        } steps[] = {
            {0, Day(2026, 3, 1), kNormal, kGrey, kNormal, kGrey, kGrey},
            {IDC_DAYBAR_NEXT, Day(2026, 3, 2), kGrey, kEvent, kGrey, kGrey, kGrey},
            {IDC_DAYBAR_PREV, Day(2026, 3, 1), kNormal, kGrey, kNormal, kGrey, kGrey},
            {IDC_DAYBAR_PREV, Day(2026, 2, 28), kGrey, kGrey, kGrey, kNormal, kGrey},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.caption);
            if (step.button) ClickControl(bar, step.button);
            EXPECT_EQ(CaptionOf(bar), step.caption);
            // The probed times lie within the records and away from full hours, where a tick would
            // show the background instead.
            EXPECT_EQ(AtTime(bar, 2, 6, 37), step.ch2At0637);
            EXPECT_EQ(AtTime(bar, 2, 12, 7), step.ch2At1207);
            EXPECT_EQ(AtTime(bar, 5, 0, 15), step.ch5At0015);
            // 23:37 falls in the part of channel 5's record before midnight, so it shows only on
            // 28 February; 0:15 shows the rest on 1 March.
            EXPECT_EQ(AtTime(bar, 5, 23, 37), step.ch5At2330);
            EXPECT_EQ(AtTime(bar, 1, 6, 37), step.ch1At0637);
        }
        EXPECT_EQ(Boxes().size(), 0u);
    });
}

// Without a search dialog the bar has no day: the day buttons are disabled,
// and a click on one changes nothing.
TEST_F(OneDayBarRecordsTest, WithoutADayTheDayButtonsAreDisabled) {
    OnNextDialog([&](HWND bar) {
        // Opened without OpenBar, so the handler has to do its own painting and closing.
        Pump();
        EXPECT_FALSE(Enabled(bar, IDC_DAYBAR_PREV));
        EXPECT_FALSE(Enabled(bar, IDC_DAYBAR_NEXT));
        ClickControl(bar, IDC_DAYBAR_NEXT);
        EXPECT_EQ(CaptionOf(bar), "");
        // Channel 2 does have a record at this time on 1 March, so grey means that no day's
        // records were drawn.
        EXPECT_EQ(AtTime(bar, 2, 6, 37), kGrey);
        SendMessage(bar, MSG_CLOSE, 0, 0);
    });
    OpenOneDayBarDialog(HWND_INVALID);
}

}  // namespace
