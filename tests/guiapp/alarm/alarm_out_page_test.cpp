// The alarm output page: the week as first shown, the grid's checks on day
// changes, copies that keep each output's name, and which commits ask for
// a restart.
#include <functional>

#include "alarm_fixture.h"
#include "alarm_out_page.h"
#include "alarm_settings_sheet.h"
#include "schedule_segments.h"

namespace {

// Drives the alarm output page through its controls and compares what it shows, what it writes to
// the fake engine and which message boxes appear. Each test prepares records in g_alarm, queues
// answers for the boxes it expects, then runs its steps on the open page through OnOutputPage.
// Answers must be queued before the steps that raise the boxes. Records use indexes from 0 while
// the page's output number starts at 1, and day 0 is Monday.
constexpr int kOutApply = 4185;
constexpr int kOutCopy = 4169;

// The casts are needed because brace initialization does not allow an int variable to narrow to
// uint8_t.
ScheduleSegment Seg(int h1, int m1, int h2, int m2) {
    return {static_cast<uint8_t>(h1), static_cast<uint8_t>(m1), static_cast<uint8_t>(h2), static_cast<uint8_t>(m2)};
}

bool Same(const ScheduleSegment& a, const ScheduleSegment& b) {
    return a.startHour == b.startHour && a.startMinute == b.startMinute && a.stopHour == b.stopHour &&
           a.stopMinute == b.stopMinute;
}

// An output whose every day differs: day d has d:00-(d+1):00 in row 0.
AlarmOutConfig WeekOutput(const char* name, int delay) {
    // Only row 0 is filled, so Wednesday, day 2, holds 2:00-3:00. A day copied over another
    // therefore shows up at once.
    AlarmOutConfig r = NamedOut(name, delay);
    for (int d = 0; d < 7; ++d) r.schedule.day[d][0] = Seg(d, 0, d + 1, 0);
    return r;
}

class AlarmOutPageTest : public AlarmScreenTest {
protected:
    // Selects the output before the sheet opens, since the page starts on it. The sheet is closed
    // after the steps without applying, so a test that wants its edits written must press Apply
    // itself.
    void OnOutputPage(int index, const std::function<void(HWND page)>& steps) {
        SetAlarmEditItem(1, index);
        RunModal([&] { return OpenAlarmSettingsSheet(Host()); }, [&](HWND dialog) {
            steps(Page(dialog, 1));
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // A row's four boxes have consecutive ids: row 1 uses the first id plus 4 to 7. The change
    // notification is sent by hand after each value so that the page handles the edit.
    static void SetRow(HWND page, int row, ScheduleSegment s) {
        const int v[4] = {s.startHour, s.startMinute, s.stopHour, s.stopMinute};
        for (int j = 0; j < 4; ++j) {
            const int id = IDC_SEGMENT_FIRST_SPIN + 4 * row + j;
            SendDlgItemMessage(page, id, CB_SETSPINVALUE, v[j], 0);
            Notify(page, id, CBN_EDITCHANGE);
        }
    }
    // Reads what the boxes show now, which need not be what the page has stored or written.
    static ScheduleSegment Row(HWND page, int row) {
        const int id = IDC_SEGMENT_FIRST_SPIN + 4 * row;
        return Seg(Spin(page, id), Spin(page, id + 1), Spin(page, id + 2), Spin(page, id + 3));
    }
};

TEST_F(AlarmOutPageTest, OpensOnTheWholeWeekShowingMondayOfTheChosenOutput) {
    g_alarm.outs[1] = WeekOutput("Siren", 3);
    OnOutputPage(1, [&](HWND page) {
        EXPECT_EQ(Value(page, IDC_ALARMOUT_NUMBER), 2);
        EXPECT_EQ(Text(page, IDC_ALARMOUT_NAME), "Siren");
        EXPECT_EQ(Value(page, IDC_ALARMOUT_DELAY), 3);
        EXPECT_EQ(Value(page, IDC_ALARMOUT_DAY), ALARM_WHOLE_WEEK);
        // With the whole week selected the grid shows Monday's segments, here 0:00-1:00.
        EXPECT_TRUE(Same(Row(page, 0), Seg(0, 0, 1, 0)));
    });
}

// The page opens on the whole week while showing Monday only. Leaving that view unedited must not
// spread Monday over the other days, so each written record still has its own segment per day.
TEST_F(AlarmOutPageTest, LookingAtDaysAndOutputsLeavesTheWeekAsItWas) {
    g_alarm.outs[0] = WeekOutput("A", 0);
    g_alarm.outs[1] = WeekOutput("B", 1);
    OnOutputPage(0, [&](HWND page) {
        Choose(page, IDC_ALARMOUT_DAY, 2);  // Wednesday, before any edit
        EXPECT_TRUE(Same(Row(page, 0), Seg(2, 0, 3, 0)));
        Choose(page, IDC_ALARMOUT_NUMBER, 2);
        Choose(page, IDC_ALARMOUT_NUMBER, 1);
        Notify(page, kOutApply, BN_CLICKED);
    });
    EXPECT_TRUE(Boxes().empty()) << "nothing changed: no restart question";
    // Without at least one write the loop below would check nothing.
    ASSERT_FALSE(g_alarm.outWrites.empty());
    for (const auto& [index, record] : g_alarm.outWrites)
        for (int d = 0; d < 7; ++d) EXPECT_TRUE(Same(record.schedule.day[d][0], Seg(d, 0, d + 1, 0))) << index << " day " << d;
}

// Editing row 1 commits the whole grid shown, so Monday's row 0 goes along with it: Tuesday's
// 1:00-2:00 becomes 0:00-1:00.
TEST_F(AlarmOutPageTest, AnEditedWholeWeekIsWrittenIntoEveryDay) {
    g_alarm.outs[0] = WeekOutput("A", 0);
    AnswerNextBox(IDNO);
    OnOutputPage(0, [&](HWND page) {
        SetRow(page, 1, Seg(12, 0, 13, 0));
        Notify(page, kOutApply, BN_CLICKED);
    });
    ASSERT_EQ(g_alarm.outWrites.size(), 1u);
    for (int d = 0; d < 7; ++d) {
        EXPECT_TRUE(Same(g_alarm.outs[0].schedule.day[d][0], Seg(0, 0, 1, 0)));
        EXPECT_TRUE(Same(g_alarm.outs[0].schedule.day[d][1], Seg(12, 0, 13, 0)));
    }
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("displayset", "reboothint"));
}

// The grid is checked when the day is left. A refused grid raises a hint and keeps Tuesday
// selected; an accepted one is kept by the page and shown again on return.
TEST_F(AlarmOutPageTest, DayChangesCheckTheGridFirst) {
    const struct Case {
        const char* what;
        ScheduleSegment a, b;
        const char* hint;  // nullptr: stored and the day changes
    } cases[] = {
        {"touching", Seg(8, 0, 12, 0), Seg(12, 0, 18, 0), nullptr},
        {"overlapping", Seg(8, 0, 12, 0), Seg(11, 59, 13, 0), "settimeerr"},
        {"empty", Seg(10, 0, 10, 0), Seg(0, 0, 0, 0), "settimeerr2"},
        {"whole day", Seg(0, 0, 24, 0), Seg(0, 0, 0, 0), nullptr},
        {"any order", Seg(18, 0, 20, 0), Seg(8, 0, 9, 0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_alarm.outWrites.clear();
        // Boxes accumulate over the cases, so each case compares with the count at its start.
        const size_t before = Boxes().size();
        if (c.hint) AnswerNextBox(IDOK);
        OnOutputPage(0, [&](HWND page) {
            Choose(page, IDC_ALARMOUT_DAY, 1);  // Tuesday
            SetRow(page, 0, c.a);
            SetRow(page, 1, c.b);
            Choose(page, IDC_ALARMOUT_DAY, 4);
            EXPECT_EQ(Value(page, IDC_ALARMOUT_DAY), c.hint ? 1 : 4);
            if (!c.hint) {
                // Coming back shows the rows in the order they were entered; 18:00-20:00 stays
                // above 8:00-9:00.
                Choose(page, IDC_ALARMOUT_DAY, 1);
                EXPECT_TRUE(Same(Row(page, 0), c.a));
                EXPECT_TRUE(Same(Row(page, 1), c.b));
            }
        });
        if (c.hint) {
            ASSERT_EQ(Boxes().size(), before + 1);
            EXPECT_EQ(Boxes().back().text, Caption("recordset", c.hint));
        } else {
            EXPECT_EQ(Boxes().size(), before);
        }
    }
    // Apply is not pressed in any case, so changing days must not reach the engine.
    EXPECT_TRUE(g_alarm.outWrites.empty());
}

TEST_F(AlarmOutPageTest, AnHourOf24ForcesItsMinuteTo0) {
    OnOutputPage(0, [&](HWND page) {
        Choose(page, IDC_ALARMOUT_DAY, 0);
        // The minute is set to 30 without a notification, so the reset to 0 must come from
        // handling the hour's change.
        SendDlgItemMessage(page, IDC_SEGMENT_FIRST_SPIN + 3, CB_SETSPINVALUE, 30, 0);
        SendDlgItemMessage(page, IDC_SEGMENT_FIRST_SPIN + 2, CB_SETSPINVALUE, 24, 0);
        Notify(page, IDC_SEGMENT_FIRST_SPIN + 2, CBN_EDITCHANGE);
        EXPECT_EQ(Spin(page, IDC_SEGMENT_FIRST_SPIN + 3), 0);
    });
}

// Copying only prepares the targets; the writes wait for Apply. The delay changes from 1 to 6 on
// the current output, so a 6 elsewhere must have come from the copy.
TEST_F(AlarmOutPageTest, CopyToAllSkipsTheCurrentOutputAndKeepsEachName) {
    GetDeviceAbility()->alarmOutCount = 3;
    g_alarm.ipMask = 0x2;
    g_alarm.ipCounts[2] = {0, 2};
    // Three local outputs, then two on a network device, whose indexes start at 2 * 256 = 512.
    const std::vector<int> indexes = {0, 1, 2, 2 * 256, 2 * 256 + 1};
    for (size_t i = 0; i < indexes.size(); ++i) g_alarm.outs[indexes[i]] = WeekOutput(("out" + std::to_string(i)).c_str(), 1);
    AnswerNextBox(IDNO);
    OnOutputPage(1, [&](HWND page) {
        Choose(page, IDC_ALARMOUT_DELAY, 6);
        Choose(page, IDC_ALARMOUT_DAY, 3);
        SetRow(page, 2, Seg(20, 0, 22, 0));
        // Choice 0 means all outputs; any other choice is an output's number, counted from 1.
        Choose(page, IDC_ALARMOUT_COPY_TO, 0);
        Notify(page, kOutCopy, BN_CLICKED);
        EXPECT_TRUE(g_alarm.outWrites.empty());
        Notify(page, kOutApply, BN_CLICKED);
    });
    std::vector<int> written;
    for (const auto& w : g_alarm.outWrites) written.push_back(w.first);
    EXPECT_EQ(written, (std::vector<int>{1, 0, 2, 512, 513})) << "the current output once, then the copies";
    for (size_t i = 0; i < indexes.size(); ++i) {
        const AlarmOutConfig& r = g_alarm.outs[indexes[i]];
        SCOPED_TRACE(indexes[i]);
        EXPECT_EQ(std::string(r.name), "out" + std::to_string(i));
        EXPECT_EQ(r.delay, 6u) << "the copied delay";
        EXPECT_TRUE(Same(r.schedule.day[3][2], Seg(20, 0, 22, 0))) << "the copied schedule";
        EXPECT_TRUE(Same(r.schedule.day[5][0], Seg(5, 0, 6, 0))) << "the copied week";
    }
}

// Choice 2 is the output at index 1. Its delay of 7 gives way to 2 and its week to the source's,
// while "There" survives.
TEST_F(AlarmOutPageTest, CopyToOneTakesTheEnginesNameOnly) {
    g_alarm.outs[0] = WeekOutput("Here", 2);
    g_alarm.outs[1] = NamedOut("There", 7);  // its own delay and week are replaced
    AnswerNextBox(IDNO);
    OnOutputPage(0, [&](HWND page) {
        Choose(page, IDC_ALARMOUT_COPY_TO, 2);
        Notify(page, kOutCopy, BN_CLICKED);
        EXPECT_FALSE(Enabled(page, kOutCopy));
        Notify(page, kOutApply, BN_CLICKED);
    });
    EXPECT_STREQ(g_alarm.outs[1].name, "There");
    EXPECT_EQ(g_alarm.outs[1].delay, 2u);
    EXPECT_TRUE(Same(g_alarm.outs[1].schedule.day[6][0], Seg(6, 0, 7, 0)));
}

// No answer is queued because no box is expected: a new name and delay are written and saved once
// without the restart question.
TEST_F(AlarmOutPageTest, OnlyScheduleChangesAskForARestart) {
    g_alarm.outs[0] = WeekOutput("A", 0);
    OnOutputPage(0, [&](HWND page) {
        SetText(page, IDC_ALARMOUT_NAME, "Bell");
        Choose(page, IDC_ALARMOUT_DELAY, 5);
        Notify(page, kOutApply, BN_CLICKED);
    });
    EXPECT_TRUE(Boxes().empty());
    EXPECT_STREQ(g_alarm.outs[0].name, "Bell");
    EXPECT_EQ(g_alarm.saves, 1);
}

// The bad name is corrected before the second attempt, so the next refusal is due to the segment:
// 9:00-8:00 stops before it starts. That check also blocks a change of output, leaving number 1
// selected.
TEST_F(AlarmOutPageTest, ARefusedNameOrSegmentStoresNothing) {
    AnswerNextBox(IDOK);
    AnswerNextBox(IDOK);
    OnOutputPage(0, [&](HWND page) {
        SetText(page, IDC_ALARMOUT_NAME, "a|b");
        Notify(page, kOutApply, BN_CLICKED);
        EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, IDC_ALARMOUT_NAME));
        SetText(page, IDC_ALARMOUT_NAME, "ab");
        SetRow(page, 0, Seg(9, 0, 8, 0));
        Choose(page, IDC_ALARMOUT_NUMBER, 2);
        EXPECT_EQ(Value(page, IDC_ALARMOUT_NUMBER), 1);
    });
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, Caption("recordset", "settimeerr2"));
    EXPECT_TRUE(g_alarm.outWrites.empty());
}

}  // namespace
