// The weekly record schedule: the edit dialog's segment checks, its day
// switching and what OK and Apply store, the copy to other channels, the
// failed read, and the bars the page paints.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "combo_probe.h"
#include "drawn_texts.h"
#include "layout_buttons.h"
#include "record_fixture.h"
#include "record_schedule_page.h"
#include "record_set_sheet.h"
#include "schedule_edit_dialog.h"
#include "schedule_segments.h"
#include "screen_dialog.h"
#include "text_helpers.h"

namespace {

// Drives the weekly schedule page and its edit dialog, mostly by control messages and in places by
// clicks and keys, against the engine in g_rec. OnSchedulePage opens the settings dialog on this
// page, InEditDialog opens the editor from it, and the stored schedule is compared in g_rec. The
// editor works on a copy that GetScheduleEditCopy returns; leaving an edited day reads the boxes
// into that copy, and OK or Apply writes it to the engine. The days are rows 0 for Monday to 6 for
// Sunday, followed by the whole week.
constexpr int kSchedulePage = 2;
constexpr int kOk = 4101;
constexpr int kApply = 4185;

RecordSegment Seg(int h1, int m1, int h2, int m2, int type) {
    RecordSegment s{};
    // The casts are needed because braces do not allow an int to be narrowed to uint8_t. A stop of
    // 24:00 stands for the end of the day.
    s.time = {static_cast<uint8_t>(h1), static_cast<uint8_t>(m1), static_cast<uint8_t>(h2), static_cast<uint8_t>(m2)};
    s.type = static_cast<uint8_t>(type);
    return s;
}

class ScheduleTest : public RecordScreenTest {
protected:
    // Runs steps on the schedule page of an open record settings dialog.
    void OnSchedulePage(const std::function<void(HWND page)>& steps) {
        RunModal([&] { return OpenRecordSetDialog(Host()); }, [&](HWND dialog) {
            // The page is made the active one and the messages are pumped before the steps run, so
            // they work on a page that is showing.
            SendDlgItemMessage(dialog, 4143, PSM_SETACTIVEINDEX, kSchedulePage, 0);
            Pump();
            steps(Page(dialog, kSchedulePage));
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // Opens the edit dialog from the page and runs steps in it.
    void InEditDialog(HWND page, const std::function<void(HWND edit)>& steps) {
        // The steps are registered before the click, because the click opens the modal editor and
        // returns after it has closed. The steps have to end the editor themselves, by OK or by
        // cancel; nothing here closes it.
        OnNextDialog([&](HWND edit) { steps(edit); });
        Notify(page, IDC_SCHEDULE_EDIT, BN_CLICKED);
    }
    static void SetSegment(HWND edit, int i, int h1, int m1, int h2, int m2) {
        const int values[4] = {h1, m1, h2, m2};
        for (int j = 0; j < 4; ++j) {
            // Each row has four boxes: start hour, start minute, stop hour, stop minute. The stop
            // hour of row 1 is therefore the first id + 4 * 1 + 2 = + 6.
            const int id = IDC_SEGMENT_FIRST_SPIN + 4 * i + j;
            SendDlgItemMessage(edit, id, CB_SETSPINVALUE, values[j], 0);
            // Setting the value is followed by the notice that typing would give, since the editor
            // reacts to it, for instance by limiting the minute after an hour of 24.
            Notify(edit, id, CBN_EDITCHANGE);
        }
    }

    // Where the page paints its bars: x0 and y0 are screen coordinates, w is the width of a whole
    // day, h the row height and pitch the distance from one day to the next.
    struct Geometry {
        int x0, y0, w, h, pitch;
    };

    static Geometry BarGeometry(HWND page) {
        const CtrlInfo* pos = FindOutputRecord("recordset", "schedulepos");
        Rect rc{};
        GetClientRect(page, &rc);
        const int h = GetGlobalDefine(3);
        // Repeats the page's own layout arithmetic, so the two must change together. With h = 40
        // the first row starts 30 below the record's y and the rows follow every 35 pixels; with x
        // = 100 and a client width of 700 a day is 700 - 150 = 550 wide.
        Geometry g{pos->x, pos->y + 3 * h / 4, rc.right - 3 * pos->x / 2, h, 7 * h / 8};
        ClientToScreen(page, &g.x0, &g.y0);
        return g;
    }

    static uint32_t BarPixel(const Geometry& g, int day, int minute, int upper) {
        // Probes the upper or lower half of a bar, since one record type paints the halves
        // differently. With h = 40 the probes lie 15 and 25 pixels below the top of the row.
        const int y = g.y0 + g.pitch * day + g.h / 4 + (upper ? g.h / 8 : 3 * g.h / 8);
        // A day of 1440 minutes is scaled to w: with w = 720, minute 300 falls on 150. The 3 extra
        // pixels keep the probe off the edge where a segment starts.
        return Pixel(g.x0 + minute * g.w / 1440 + 3, y);
    }
    static int Spin(HWND edit, int id) { return static_cast<int>(SendDlgItemMessage(edit, id, CB_GETSPINVALUE, 0, 0)); }
    // After the dialog: the hint of the refusal (one box more than boxes)
    // with nothing written, true; else channel 1 written once, false.
    bool RefusedElseWrittenOnce(const char* hint, size_t boxes) {
        if (hint) {
            EXPECT_EQ(Boxes().size(), boxes + 1);
            // Guarded because the expectation above does not stop the test: with no new box,
            // back() would give an older one or read from an empty list.
            if (Boxes().size() > boxes) EXPECT_EQ(Boxes().back().text, Caption("recordset", hint));
            EXPECT_TRUE(g_rec.scheduleWrites.empty());
            return true;
        }
        // Compares the whole list, so a second write or a write to another channel fails as well.
        EXPECT_EQ(g_rec.scheduleWrites, std::vector<int>{1});
        return false;
    }
};

TEST_F(ScheduleTest, SegmentsAreCheckedBeforeAnythingIsStored) {
    const struct Case {
        const char* what;
        // Each row is start hour, start minute, stop hour, stop minute. Four zeros count as an
        // unused row and pass, while 10:00 to 10:00 is refused, so the check for equal times has
        // to let 00:00 to 00:00 through.
        int segs[2][4];
        const char* hint;  // nullptr: stored
    } cases[] = {
        {"touching segments", {{8, 0, 12, 0}, {12, 0, 18, 0}}, nullptr},
        {"overlapping by a minute", {{8, 0, 12, 0}, {11, 59, 18, 0}}, "settimeerr"},
        {"start equal to stop", {{10, 0, 10, 0}, {0, 0, 0, 0}}, "settimeerr2"},
        {"start after stop", {{12, 0, 8, 0}, {0, 0, 0, 0}}, "settimeerr2"},
        {"an empty segment only", {{0, 0, 0, 0}, {0, 0, 0, 0}}, nullptr},
        {"up to midnight", {{22, 0, 24, 0}, {0, 0, 0, 0}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_rec.scheduleWrites.clear();
        // The cases share one g_rec, so the schedule and the log of the previous case are cleared
        // first.
        g_rec.schedules[1] = RecordSchedule{};
        if (c.hint) AnswerNextBox(IDOK);
        // Boxes collect over the cases, so the number before this one is kept to recognise a new
        // hint.
        const size_t boxes = Boxes().size();
        OnSchedulePage([&](HWND page) {
            InEditDialog(page, [&](HWND edit) {
                Choose(edit, IDC_SCHEDULE_DAY, 0);  // day values are 0: the row is the day
                ChooseRow(edit, IDC_SCHEDULE_DAY, 1);
                for (int i = 0; i < 2; ++i) SetSegment(edit, i, c.segs[i][0], c.segs[i][1], c.segs[i][2], c.segs[i][3]);
                SendDlgItemMessage(edit, IDC_SCHEDULE_SEGMENT_TYPE + 1, CB_SETCURINDEX, 2, 0);
                Notify(edit, kOk, BN_CLICKED);
                if (c.hint) {
                    EXPECT_TRUE(IsWindow(edit)) << "the dialog stays open";
                    EXPECT_EQ(SendDlgItemMessage(edit, IDC_SCHEDULE_DAY, CB_GETCURSEL, 0, 0), 1) << "day kept";
                    EXPECT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN), c.segs[0][0]) << "input kept";
                    // A refused OK leaves the editor open, and the modal call would not return
                    // without this cancel. After a stored OK it has already closed.
                    SendMessage(edit, MSG_COMMAND, IDCANCEL, 0);
                }
            });
        });
        if (RefusedElseWrittenOnce(c.hint, boxes)) continue;
        const RecordSegment& s0 = g_rec.schedules[1].segments[1][0];
        EXPECT_EQ(s0.time.startHour, c.segs[0][0]);
        EXPECT_EQ(s0.time.stopHour, c.segs[0][2]);
        // Expected also where the second row is 00:00 to 00:00: the type is stored even for an
        // unused segment.
        EXPECT_EQ(g_rec.schedules[1].segments[1][1].type, 2);
        EXPECT_EQ(g_rec.schedules[1].segments[0][0].time.stopHour, 0) << "Monday untouched";
    }
}

TEST_F(ScheduleTest, OkRightAfterOpeningStoresOnlyTheEnableSwitch) {
    RecordSchedule& r = g_rec.schedules[1];
    r.allDay[0] = {1, RECORD_TYPE_ALARM, 0};
    r.segments[1][0] = Seg(8, 0, 9, 0, RECORD_TYPE_MOTION);
    r.postRecord = 3;
    // r refers to the engine's own record and shows what OK stores, so the state before the dialog
    // needs this separate copy.
    const RecordSchedule before = r;
    OnSchedulePage([&](HWND page) {
        InEditDialog(page, [&](HWND edit) {
            EXPECT_EQ(SendDlgItemMessage(edit, IDC_SCHEDULE_DAY, CB_GETCURSEL, 0, 0), SCHEDULE_WHOLE_WEEK);
            EXPECT_EQ(SendDlgItemMessage(edit, IDC_SCHEDULE_ALL_DAY, BM_GETCHECK, 0, 0), 1) << "Monday shown";
            // The editor opens on the whole week but displays Monday's values. Changing the switch
            // is no edit of a day, so OK must not spread Monday's all-day alarm over Tuesday's
            // segment.
            SetCheck(edit, IDC_SCHEDULE_ENABLE, 1);
            Notify(edit, kOk, BN_CLICKED);
        });
    });
    ASSERT_EQ(g_rec.scheduleWrites, std::vector<int>{1});
    EXPECT_EQ(r.enabled, 1u);
    EXPECT_EQ(std::memcmp(r.allDay, before.allDay, sizeof r.allDay), 0) << "no day copied from Monday";
    EXPECT_EQ(std::memcmp(r.segments, before.segments, sizeof r.segments), 0);
    EXPECT_EQ(r.postRecord, 3u);
}

TEST_F(ScheduleTest, ChoosingTheWholeWeekAfterEditingADayCopiesThatDayToAll) {
    g_rec.schedules[1].enabled = 1;
    g_rec.schedules[1].segments[1][0] = Seg(8, 0, 9, 0, RECORD_TYPE_MOTION);
    OnSchedulePage([&](HWND page) {
        InEditDialog(page, [&](HWND edit) {
            ChooseRow(edit, IDC_SCHEDULE_DAY, 1);
            EXPECT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN), 8) << "Tuesday shown, nothing read";
            // Looking at another day changes nothing, so Apply must stay off.
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(edit, kApply)));
            SetSegment(edit, 0, 7, 30, 9, 0);
            ChooseRow(edit, IDC_SCHEDULE_DAY, 2);
            // No button was pressed yet: the switch to Wednesday alone has moved 7:30 from the
            // boxes into the edit copy.
            EXPECT_EQ(GetScheduleEditCopy()->segments[1][0].time.startMinute, 30) << "Tuesday read on leaving";
            ChooseRow(edit, IDC_SCHEDULE_DAY, 1);
            // The edit has to count as pending although Tuesday was left and chosen again;
            // otherwise the week would be chosen without copying Tuesday to the other days.
            ChooseRow(edit, IDC_SCHEDULE_DAY, SCHEDULE_WHOLE_WEEK);
            EXPECT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN + 1), 30) << "still showing Tuesday";
            Notify(edit, kOk, BN_CLICKED);
        });
    });
    for (int d = 0; d < SCHEDULE_DAYS; ++d) {
        EXPECT_EQ(g_rec.schedules[1].segments[d][0].time.startHour, 7) << d;
        EXPECT_EQ(g_rec.schedules[1].segments[d][0].type, RECORD_TYPE_MOTION) << d;
    }
}

// Segments typed with the whole week chosen are the week's: choosing one
// day stores them into every day first, so the day shows them and OK keeps
// them; a bad one is refused there and then, with the week still chosen
// and the typing still shown. Typed, and the day chosen from the opened
// list with the keys, as a user does.
TEST_F(ScheduleTest, SegmentsTypedForTheWholeWeekGoToTheDayChosenNext) {
    const struct Case {
        const char* name;
        int start, stop;    // hours typed into segment 1
        const char* hint;   // nullptr: taken
    } cases[] = {
        {"a good segment", 8, 12, nullptr},
        {"stop before start", 10, 5, "settimeerr2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_rec.schedules[1] = RecordSchedule{};
        g_rec.schedules[1].enabled = 1;
        // Differs from the typed hours, so Sunday can show them later only if the week was stored
        // before the day was loaded.
        g_rec.schedules[1].segments[6][0] = Seg(1, 0, 2, 0, RECORD_TYPE_ALARM);  // Sunday's own
        g_rec.scheduleWrites.clear();
        const size_t boxes = Boxes().size();
        if (c.hint) AnswerNextBox(IDOK);
        OnSchedulePage([&](HWND page) {
            InEditDialog(page, [&](HWND edit) {
                ASSERT_EQ(SendDlgItemMessage(edit, IDC_SCHEDULE_DAY, CB_GETCURSEL, 0, 0), SCHEDULE_WHOLE_WEEK);
                // Boxes 0 and 2 are the start and stop hour of the first row. The minutes are not
                // typed and stay at 0.
                for (const auto& [box, hour] : {std::pair{0, c.start}, std::pair{2, c.stop}}) {
                    ClickControl(edit, IDC_SEGMENT_FIRST_SPIN + box);
                    Type(std::to_string(hour));
                    ASSERT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN + box), hour);
                }
                // The list opened on the whole week; the row above is Sunday.
                HWND day = GetDlgItem(edit, IDC_SCHEDULE_DAY);
                const Point button = ComboButtonA(day);
                Click(button.x, button.y);
                // The keys below are meant for the open list; with the list closed they would test
                // something else.
                ASSERT_TRUE(DroppedDown(day));
                PressKey(KEY_UP);
                // In the refused case the hint is expected from the move to Sunday itself, so no
                // Enter follows it.
                if (!c.hint) PressKey(KEY_ENTER);
                Pump();
                if (c.hint) {
                    EXPECT_EQ(SendDlgItemMessage(edit, IDC_SCHEDULE_DAY, CB_GETCURSEL, 0, 0), SCHEDULE_WHOLE_WEEK)
                        << "the week stays chosen";
                    EXPECT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN), c.start) << "the typing stays";
                    EXPECT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN + 2), c.stop);
                    // Esc is sent only while the list is still down, so that it closes the list
                    // and the click below reaches the cancel button.
                    if (DroppedDown(day)) PressKey(KEY_ESC);
                    ClickControl(edit, IDCANCEL);
                    // Leaves just the steps; the hint and the missing write are checked after the
                    // dialogs have closed.
                    return;
                }
                EXPECT_EQ(SendDlgItemMessage(edit, IDC_SCHEDULE_DAY, CB_GETCURSEL, 0, 0), 6);
                EXPECT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN), c.start) << "Sunday shows what was typed";
                EXPECT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN + 2), c.stop);
                ClickControl(edit, kOk);
                EXPECT_FALSE(IsWindow(edit));
            });
        });
        if (RefusedElseWrittenOnce(c.hint, boxes)) continue;
        for (int d = 0; d < SCHEDULE_DAYS; ++d) {
            EXPECT_EQ(g_rec.schedules[1].segments[d][0].time.startHour, c.start) << d;
            EXPECT_EQ(g_rec.schedules[1].segments[d][0].time.stopHour, c.stop) << d;
        }
    }
}

TEST_F(ScheduleTest, AFailedWriteKeepsTheDialogOpenAndReloadsTheEditCopy) {
    g_rec.schedules[1].segments[2][0] = Seg(1, 0, 2, 0, RECORD_TYPE_ALARM);
    // The engine refuses the write for channel 1, the channel the page opens on, while reading it
    // still works.
    g_rec.failScheduleWrite = {1};
    AnswerNextBox(IDOK);
    OnSchedulePage([&](HWND page) {
        InEditDialog(page, [&](HWND edit) {
            ChooseRow(edit, IDC_SCHEDULE_DAY, 2);
            SetSegment(edit, 0, 5, 0, 6, 0);
            Notify(edit, kApply, BN_CLICKED);
            EXPECT_TRUE(IsWindow(edit));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(edit, kApply))) << "nothing stored: Apply stays";
            // The typed 5:00 to 6:00 is gone from the copy, which was read again from the engine
            // after the failure and holds 1:00 once more.
            EXPECT_EQ(GetScheduleEditCopy()->segments[2][0].time.startHour, 1) << "the engine's record again";
            SendMessage(edit, MSG_COMMAND, IDCANCEL, 0);
        });
    });
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Caption("recordset", "setparamerror"));
    EXPECT_TRUE(g_rec.scheduleWrites.empty());
}

TEST_F(ScheduleTest, AnHourOf24LimitsItsMinuteToZero) {
    OnSchedulePage([&](HWND page) {
        InEditDialog(page, [&](HWND edit) {
            ChooseRow(edit, IDC_SCHEDULE_DAY, 3);
            SendDlgItemMessage(edit, IDC_SEGMENT_FIRST_SPIN + 2, CB_SETSPINVALUE, 24, 0);
            Notify(edit, IDC_SEGMENT_FIRST_SPIN + 2, CBN_EDITCHANGE);
            // Starts at -1, so a range query that answers nothing cannot pass for the expected 0.
            int lo = -1, hi = -1;
            SendDlgItemMessage(edit, IDC_SEGMENT_FIRST_SPIN + 3, CB_GETSPINRANGE, reinterpret_cast<WPARAM>(&lo),
                               reinterpret_cast<LPARAM>(&hi));
            EXPECT_EQ(hi, 0);
            SendMessage(edit, MSG_COMMAND, IDCANCEL, 0);
        });
    });
}

// Quick clicks on an hour's arrows each step it, as slow ones do.
TEST_F(ScheduleTest, EveryQuickClickOnAnHourArrowSteps) {
    OnSchedulePage([&](HWND page) {
        InEditDialog(page, [&](HWND edit) {
            HWND hour = GetDlgItem(edit, IDC_SEGMENT_FIRST_SPIN);
            SendMessage(hour, CB_SETSPINVALUE, 3, 0);
            const Point up = ComboButtonA(hour), down = ComboButtonB(hour);
            // 3 and five steps give 8, then four steps down give 4. Both runs stay clear of 0 and
            // 24, so a lost or doubled click shows in the result.
            ClicksInARow(up.x, up.y, 5);
            EXPECT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN), 8);
            ClicksInARow(down.x, down.y, 4);
            EXPECT_EQ(Spin(edit, IDC_SEGMENT_FIRST_SPIN), 4);
            SendMessage(edit, MSG_COMMAND, IDCANCEL, 0);
        });
    });
}

TEST_F(ScheduleTest, CopyKeepsEachTargetsOptionsAndGoesOnPastAFailedWrite) {
    // Gives every channel its own number as expiry days, so an option overwritten by the copy can
    // be told from one that was kept.
    for (int c = 1; c <= 16; ++c) g_rec.schedules[c].expiryDays = static_cast<uint32_t>(c);
    g_rec.schedules[1].enabled = 1;
    g_rec.schedules[1].allDay[4] = {1, RECORD_TYPE_MOTION_AND_ALARM, 0};
    OnSchedulePage([&](HWND page) {
        Choose(page, IDC_SCHEDULE_COPY_TO, 3);
        Notify(page, 4169, BN_CLICKED);
        // Day 4 of channel 3 was empty before, so this type can only have come from channel 1.
        EXPECT_EQ(g_rec.schedules[3].allDay[4].type, RECORD_TYPE_MOTION_AND_ALARM);
        EXPECT_EQ(g_rec.schedules[3].expiryDays, 3u);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 4169)));

        g_rec.scheduleWrites.clear();
        g_rec.failScheduleWrite = {5};
        AnswerNextBox(IDOK);
        // The value 0 in this box means every channel, where 3 above meant channel 3 alone.
        Choose(page, IDC_SCHEDULE_COPY_TO, 0);
        Notify(page, 4169, BN_CLICKED);
    });
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Caption("recordset", "setparamerror"));
    // Channels 6 to 16 show that the copy went on after channel 5 had failed. Channel 1 is the
    // source and is left out.
    for (int c = 2; c <= 16; ++c) {
        if (c == 5) continue;
        EXPECT_EQ(g_rec.schedules[c].enabled, 1u) << c;
        EXPECT_EQ(g_rec.schedules[c].expiryDays, static_cast<uint32_t>(c)) << c;
    }
    EXPECT_EQ(g_rec.schedules[5].enabled, 0u);
}

TEST_F(ScheduleTest, CopyOntoTheShownChannelSaysSo) {
    AnswerNextBox(IDOK);
    OnSchedulePage([&](HWND page) {
        // The page opens on channel 1, so this makes source and target the same.
        Choose(page, IDC_SCHEDULE_COPY_TO, 1);
        Notify(page, 4169, BN_CLICKED);
    });
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Caption("pictureset", "samechan"));
}

TEST_F(ScheduleTest, AFailedReadShowsTheIpCameraHintAndAnEmptyWeek) {
    // The engine's record is enabled, so the 0 expected in the edit copy shows that the failed
    // read left an empty week and not the stored one.
    g_rec.schedules[2].enabled = 1;
    g_rec.failScheduleRead = {2};
    AnswerNextBox(IDOK);
    OnSchedulePage([&](HWND page) {
        Choose(page, IDC_SCHEDULE_CHANNEL, 2);
        EXPECT_EQ(GetScheduleEditCopy()->enabled, 0u);
    });
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, Caption("recordset", "ipcamerahint"));
}

TEST_F(ScheduleTest, ThePagePaintsOneBarADayInTheColoursOfTheRecordTypes) {
    RecordSchedule& r = g_rec.schedules[1];
    r.enabled = 1;
    r.allDay[0] = {1, RECORD_TYPE_ALARM, 0};
    r.segments[1][0] = Seg(0, 0, 12, 0, RECORD_TYPE_MOTION_OR_ALARM);
    r.segments[2][0] = Seg(22, 0, 24, 0, RECORD_TYPE_TIME);
    r.segments[3][0] = Seg(6, 0, 7, 0, RECORD_TYPE_MOTION_AND_ALARM);
    r.segments[4][0] = Seg(6, 0, 6, 0, RECORD_TYPE_ALARM);  // empty: not drawn
    OnSchedulePage([&](HWND page) {
        // The page is repainted and the messages pumped before pixels are read; otherwise the
        // screen could still show an older picture.
        UpdateWindow(page, TRUE);
        Pump();
        const Geometry g = BarGeometry(page);
        EXPECT_EQ(BarPixel(g, 0, 600, 1), 0xE83F42u) << "all-day alarm";
        EXPECT_EQ(BarPixel(g, 1, 300, 1), 0xD7FE87u) << "type 3: motion above";
        EXPECT_EQ(BarPixel(g, 1, 300, 0), 0xE83F42u) << "type 3: alarm below";
        EXPECT_EQ(BarPixel(g, 1, 900, 1), 0xC4C4C4u) << "no record after noon";
        EXPECT_EQ(BarPixel(g, 2, 1430, 1), 0x6577FDu) << "22:00-24:00 reaches the end";
        // A stop of 24:00 is minute 1440, which scales to exactly w, so the very last column of
        // the bar must have the colour too.
        EXPECT_EQ(Pixel(g.x0 + g.w - 1, g.y0 + g.pitch * 2 + g.h / 2), 0x6577FDu);
        // Minute 390 is 6:30, the middle of the one-hour segment.
        EXPECT_EQ(BarPixel(g, 3, 390, 1), 0xB9E2FFu);
        // Minute 360 is 6:00, where the segment with equal start and stop would appear if it were
        // drawn.
        EXPECT_EQ(BarPixel(g, 4, 360, 1), 0xC4C4C4u);
        // Disabled: seven grey bars whatever the days hold.
        g_rec.schedules[1].enabled = 0;
        // The page paints from the copy it has loaded, so the change made in the engine shows only
        // after the channel is loaded again.
        LoadScheduleOfChannel(page, 1);
        UpdateWindow(page, TRUE);
        Pump();
        for (int d = 0; d < 7; ++d) EXPECT_EQ(BarPixel(g, d, 300, 1), 0xC4C4C4u) << d;
    });
}

// The ":" and "--" of every segment row stand between the spin boxes beside
// them, on both outputs.
TEST_F(ScheduleTest, TheSeparatorsOfASegmentRowClearTheBoxesBesideThem) {
    const char* const texts[3] = {":", "--", ":"};
    for (const int output : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
        SCOPED_TRACE(output);
        UseOutput(output);
        OnSchedulePage([&](HWND page) {
            InEditDialog(page, [&](HWND edit) {
                for (int i = 0; i < 8; ++i)
                    for (int j = 0; j < 3; ++j) {
                        SCOPED_TRACE(testing::Message() << "row " << i + 1 << " after box " << j);
                        Rect left{}, right{};
                        ASSERT_TRUE(GetWindowRect(GetDlgItem(edit, IDC_SEGMENT_FIRST_SPIN + 4 * i + j), &left));
                        ASSERT_TRUE(GetWindowRect(GetDlgItem(edit, IDC_SEGMENT_FIRST_SPIN + 4 * i + j + 1), &right));
                        // The position depends on the gap j and not on the row, so the eight rows
                        // must keep their boxes in the same columns.
                        const int x = ScheduleEditSeparatorX(j);
                        EXPECT_GE(x, left.right);
                        // The text may touch a box but not enter it: its start is held against the
                        // right edge of the left box, its start plus measured width against the
                        // left edge of the next.
                        EXPECT_LE(x + MeasureTextWidth(texts[j], 0), right.left);
                    }
                SendMessage(edit, MSG_COMMAND, IDCANCEL, 0);
            });
        });
    }
}

// Every text the page paints (the day names beside their bars, the hours
// above them, the legend's words beside the next colour) ends at least
// LABEL_FIELD_GAP pixels before anything else the frame shows on its line,
// in every language and on both outputs: the Russian "Понедельник" ran
// into its bar.
TEST_F(ScheduleTest, EveryTextOfThePageKeepsAGapToWhatIsDrawnRightOfIt) {
    RecordSchedule& r = g_rec.schedules[1];
    r.enabled = 1;
    // A full day colours each bar from its left end, so the day names have a drawn neighbour as
    // close as it can come.
    for (int d = 0; d < SCHEDULE_DAYS; ++d) r.allDay[d] = {1, RECORD_TYPE_TIME, 0};
    MoveMouse(1, 1);  // the pointer drawn over no text
    std::string problems;
    for (const int output : {DISP_DEV_VGA, DISP_DEV_CVBS})
        for (int index = 0; index < LANG_COUNT; ++index) {
            UseOutput(output);
            InterfaceLanguageScope language(index);
            // Created before the page opens, so that it records the texts from the first paint on,
            // and anew for each language.
            DrawnTexts drawn;
            OnSchedulePage([&](HWND page) {
                UpdateWindow(page, TRUE);
                Pump();
                uint8_t red = 0, green = 0, blue = 0;
                // The background is a pixel value in the screen's format; it is turned into
                // 0xRRGGBB to compare with what the Pixel helper returns.
                Pixel2RGB(HDC_SCREEN, static_cast<::Pixel>(SystemInfo.background), &red, &green, &blue);
                const uint32_t ground = uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
                Rect client{};
                GetClientRect(page, &client);
                ClientToScreen(page, &client.left, &client.top);
                ClientToScreen(page, &client.right, &client.bottom);
                for (const DrawnText& t : drawn.Take()) {
                    // The sheet and the controls draw texts too; those belong to other windows and
                    // are left out.
                    if (t.hwnd != page) continue;
                    // The search ends at the page's edge, so what lies outside the page does not
                    // count as a neighbour.
                    const int right = std::min(t.box.right + LABEL_FIELD_GAP, static_cast<int>(client.right));
                    int gap = LABEL_FIELD_GAP;
                    // Looks for the nearest pixel right of the text that is not background: one
                    // found 2 pixels away makes the gap 2, and with none found it stays at
                    // LABEL_FIELD_GAP and passes.
                    for (int y = t.box.top; y < t.box.bottom - 2; ++y)
                        for (int x = t.box.right; x < right; ++x)
                            if (Pixel(x, y) != ground) gap = std::min(gap, x - t.box.right);
                    // Problems are collected instead of failing at once, so one run names every
                    // text, language and output concerned.
                    if (gap < LABEL_FIELD_GAP)
                        problems += std::string(output == DISP_DEV_VGA ? "main" : "second") + " output, language " +
                                    std::to_string(index) + ": " + QuotedText(t.text) + " " + std::to_string(gap) +
                                    " px from what is drawn right of it\n";
                }
            });
        }
    UseOutput(DISP_DEV_VGA);
    EXPECT_EQ(problems, "");
}

}  // namespace
