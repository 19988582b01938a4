// The alarm handling sheet: its pages by kind, Cancel putting the record
// back byte for byte, OK and Apply of each page renewing what Cancel puts
// back, the channel grid's "all" boxes, and the arming schedule page.
#include <array>
#include <functional>

#include "alarm_fixture.h"
#include "alarm_handle_sheet.h"
#include "alarm_list.h"
#include "channel_grid.h"
#include "copy_button.h"
#include "linkage_schedule_page.h"
#include "schedule_segments.h"
#include "sheet_input.h"

namespace {

// Drives the alarm handling sheet over two records owned by the fixture, in_ and pic_, which SetUp
// fills and hands over by address, so what the sheet stores can be read straight from these
// members. InSheet chooses the kind of source and opens the sheet, PageOf finds a page, and the
// tests then set controls, press buttons and compare the records. The sheet writes into the
// records while it is still open, and the tests pin down which steps store, which put back and
// which refuse.
constexpr int kOk = 4101;
constexpr int kApply = 4185;

class AlarmHandleTest : public AlarmScreenTest {
protected:
    void SetUp() override {
        AlarmScreenTest::SetUp();
        // Gives neighbouring bytes different values (1, 8, 15, ...), padding and reserved fields
        // included, so that a Cancel that restored only the known fields would fail the memcmp.
        for (size_t i = 0; i < sizeof in_; ++i) reinterpret_cast<uint8_t*>(&in_)[i] = static_cast<uint8_t>(i * 7 + 1);
        for (size_t i = 0; i < sizeof pic_; ++i) reinterpret_cast<uint8_t*>(&pic_)[i] = static_cast<uint8_t>(i * 13 + 3);
        // Valid schedules: the pattern above is not one.
        in_.schedule = WeekSchedule{};
        for (WeekSchedule* s : {&pic_.tamperSchedule, &pic_.motionSchedule, &pic_.videoLossSchedule}) *s = WeekSchedule{};
        // The sheet works on these very records, so they must outlive it; as members of the
        // fixture they do.
        SetAlarmInEditParam(&in_);
        SetPicEditParam(&pic_);
    }
    // The source has to be set before the sheet opens, since its kind decides the pages. Tests
    // that end the sheet themselves with OK, Cancel or Escape leave no window, hence the check
    // before closing.
    void InSheet(int kind, const std::function<void(HWND sheet)>& steps) {
        SetLinkageSource(1, kind);
        RunModal([&] { return OpenAlarmHandleDialog(Host()); }, [&](HWND sheet) {
            steps(sheet);
            if (IsWindow(sheet)) SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
    }
    // The page of the sheet by its procedure.
    static HWND PageOf(HWND sheet, WNDPROC proc) {
        // Searched by procedure because the number of pages changes with the kind; null when the
        // sheet has no such page, which PagesFollowTheKind relies on.
        for (int i = 0; i < PageCount(sheet); ++i)
            if (HWND p = Page(sheet, i); GetWindowCallbackProc(p) == proc) return p;
        return nullptr;
    }
    static void Click(HWND page, int id) { Notify(page, id, BN_CLICKED); }
    // Sets one time segment: start hour and minute, stop hour and minute. A row has four spin
    // boxes with consecutive ids, so row 1 begins at IDC_SEGMENT_FIRST_SPIN + 4. This changes the
    // controls; the record follows on a day change, Apply or OK.
    static void SetRow(HWND page, int row, int h1, int m1, int h2, int m2) {
        const int v[4] = {h1, m1, h2, m2};
        for (int j = 0; j < 4; ++j) {
            const int id = IDC_SEGMENT_FIRST_SPIN + 4 * row + j;
            SendDlgItemMessage(page, id, CB_SETSPINVALUE, v[j], 0);
            Notify(page, id, CBN_EDITCHANGE);
        }
    }

    AlarmInConfig in_{};
    PictureConfig pic_{};
};

// The channel page is what makes the difference between three pages and two: alarm input and
// motion have it, tamper and video loss do not.
TEST_F(AlarmHandleTest, PagesFollowTheKind) {
    const struct Case {
        int kind;
        int pages;
    } cases[] = {{LINKAGE_SOURCE_ALARMIN, 3}, {LINKAGE_SOURCE_MOTION, 3}, {LINKAGE_SOURCE_TAMPER, 2}, {LINKAGE_SOURCE_VIDEOLOSS, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        InSheet(c.kind, [&](HWND sheet) {
            EXPECT_EQ(PageCount(sheet), c.pages);
            EXPECT_EQ(PageOf(sheet, LinkageChannelPageProc) != nullptr, c.pages == 3);
        });
    }
}

TEST_F(AlarmHandleTest, CancelPutsTheRecordBackByteForByte) {
    g_alarm.ipMask = 0x1;
    // IP channel 1 has no inputs and two outputs, besides the two outputs of the device itself.
    g_alarm.ipCounts[1] = {0, 2};
    for (const int kind : {static_cast<int>(LINKAGE_SOURCE_ALARMIN), static_cast<int>(LINKAGE_SOURCE_TAMPER),
                           static_cast<int>(LINKAGE_SOURCE_MOTION), static_cast<int>(LINKAGE_SOURCE_VIDEOLOSS)}) {
        SCOPED_TRACE(kind);
        // Taken anew for each kind, right before the sheet opens, so a failure in one kind does
        // not carry over into the next.
        const AlarmInConfig inBefore = in_;
        const PictureConfig picBefore = pic_;
        InSheet(kind, [&](HWND sheet) {
            HWND schedule = PageOf(sheet, LinkageSchedulePageProc);
            SetRow(schedule, 0, 6, 0, 7, 0);
            Choose(schedule, IDC_LINKAGE_DAY, 2);  // stores Monday into the record
            HWND actions = PageOf(sheet, LinkageActionPageProc);
            SetCheck(actions, IDC_ACTION_ALARMOUT, 1);
            // The steps for the chooser are set up before the click that opens it, as the click
            // returns only when the chooser has closed.
            OnNextDialog([&](HWND chooser) {
                HWND list = GetDlgItem(chooser, IDC_ALARM_LIST);
                SendMessage(list, LVM_TOGGLECHECKALL, 0, 0);
                Notify(chooser, kOk, BN_CLICKED);
            });
            Click(actions, IDC_ACTION_CHOOSE_OUTPUTS);
            // Makes sure there is something to put back; without it a sheet that never wrote would
            // pass. Which record changes depends on the kind, hence the "or".
            EXPECT_TRUE(std::memcmp(&in_, &inBefore, sizeof in_) != 0 || std::memcmp(&pic_, &picBefore, sizeof pic_) != 0)
                << "the day switch and the chooser wrote into the record";
            Click(actions, IDCANCEL);
        });
        EXPECT_EQ(std::memcmp(&in_, &inBefore, sizeof in_), 0);
        EXPECT_EQ(std::memcmp(&pic_, &picBefore, sizeof pic_), 0);
    }
}

// The day switch stores 6 o'clock into the record first, so Escape has a real change to undo. It
// must also close the sheet by itself, not leave that to InSheet.
TEST_F(AlarmHandleTest, EscapeCancelsLikeTheButton) {
    const PictureConfig before = pic_;
    InSheet(LINKAGE_SOURCE_TAMPER, [&](HWND sheet) {
        HWND schedule = PageOf(sheet, LinkageSchedulePageProc);
        SetRow(schedule, 0, 6, 0, 7, 0);
        Choose(schedule, IDC_LINKAGE_DAY, 1);
        ASSERT_EQ(pic_.tamperSchedule.day[0][0].startHour, 6);
        PressKey(KEY_ESC);
        EXPECT_FALSE(IsWindow(sheet));
    });
    EXPECT_EQ(std::memcmp(&pic_, &before, sizeof pic_), 0);
}

// The same pattern on three pages: set a value, Apply, set another, Cancel. The applied value must
// stay and the later one must go, so Cancel returns to the last Apply and not to the state at
// opening.
TEST_F(AlarmHandleTest, ApplyThenCancelKeepsWhatApplyStoredOnEachPage) {
    // Record channels.
    InSheet(LINKAGE_SOURCE_ALARMIN, [&](HWND sheet) {
        HWND channels = PageOf(sheet, LinkageChannelPageProc);
        // Ticks the second of four boxes only, which is bit 1, or 0x2. The box ticked after Apply
        // would make it 0x6 if Cancel failed to drop it.
        for (int i = 0; i < 4; ++i) SetCheck(channels, IDC_CHAN_BOX_FIRST + i, i == 1);
        Click(channels, kApply);
        // Nothing is left to store right after Apply, so its button goes grey until the next
        // change.
        EXPECT_FALSE(Enabled(channels, kApply));
        SetCheck(channels, IDC_CHAN_BOX_FIRST + 2, 1);
        Click(channels, IDCANCEL);
    });
    // Only the four channels of this device are compared.
    EXPECT_EQ(in_.recordChannels & 0xF, 0x2u);
    // Schedule.
    InSheet(LINKAGE_SOURCE_MOTION, [&](HWND sheet) {
        HWND schedule = PageOf(sheet, LinkageSchedulePageProc);
        SetRow(schedule, 0, 1, 0, 2, 0);
        Click(schedule, kApply);
        // 3:00 to 4:00 is never applied, so the record must still say 1:00 to 2:00.
        SetRow(schedule, 0, 3, 0, 4, 0);
        Click(schedule, IDCANCEL);
    });
    EXPECT_EQ(pic_.motionSchedule.day[0][0].startHour, 1);
    // Actions.
    InSheet(LINKAGE_SOURCE_TAMPER, [&](HWND sheet) {
        HWND actions = PageOf(sheet, LinkageActionPageProc);
        // Sets all five boxes, on or off, because the byte pattern from SetUp decides how they
        // start.
        for (const int id : {IDC_ACTION_POPSCREEN, IDC_ACTION_AUDIOOUT, IDC_ACTION_UPLOAD, IDC_ACTION_EMAIL,
                             IDC_ACTION_ALARMOUT})
            SetCheck(actions, id, id == IDC_ACTION_EMAIL || id == IDC_ACTION_POPSCREEN);
        Click(actions, kApply);
        SetCheck(actions, IDC_ACTION_AUDIOOUT, 1);
        Click(actions, IDCANCEL);
    });
    EXPECT_EQ(pic_.tamperLinkage.actions, ALARM_ACTION_EMAIL | ALARM_ACTION_POPUP);
}

TEST_F(AlarmHandleTest, EveryUntickedChannelClearsItsRowsAll) {
    // Both the ability and the engine's channel count are raised; with the engine's left at 4,
    // channels 5 to 16 would count as disabled.
    GetDeviceAbility()->analogChanCount = 16;
    g_alarm.analogChannels = 16;
    in_.recordChannels = 0xFFFF;
    InSheet(LINKAGE_SOURCE_ALARMIN, [&](HWND sheet) {
        HWND channels = PageOf(sheet, LinkageChannelPageProc);
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(i);
            // Each round needs "all" ticked again, because ticking the single box back on does not
            // bring it back.
            SetCheck(channels, IDC_CHAN_ALL_ANALOG, 1);
            ASSERT_TRUE(Checked(channels, IDC_CHAN_BOX_FIRST + i));
            SetCheck(channels, IDC_CHAN_BOX_FIRST + i, 0);
            EXPECT_FALSE(Checked(channels, IDC_CHAN_ALL_ANALOG));
            SetCheck(channels, IDC_CHAN_BOX_FIRST + i, 1);
            EXPECT_FALSE(Checked(channels, IDC_CHAN_ALL_ANALOG)) << "ticking again leaves all";
        }
        Click(channels, kOk);
    });
    // The last round ends with its box ticked again, so all 16 bits are set.
    EXPECT_EQ(in_.recordChannels & 0xFFFF, 0xFFFFu);
    // The IP row of a recorder with IP channels, past the twentieth box.
    g_alarm.hasIp = 1;
    g_alarm.ipMask = 0x30;  // IP channels 5 and 6: channels 21 and 22
    InSheet(LINKAGE_SOURCE_ALARMIN, [&](HWND sheet) {
        HWND channels = PageOf(sheet, LinkageChannelPageProc);
        for (const int channel : {21, 22}) {
            SCOPED_TRACE(channel);
            SetCheck(channels, IDC_CHAN_ALL_IP, 1);
            ASSERT_TRUE(Checked(channels, ChanBoxId(channel)));
            SetCheck(channels, ChanBoxId(channel), 0);
            EXPECT_FALSE(Checked(channels, IDC_CHAN_ALL_IP));
        }
        // The loop leaves channel 21 ticked, by the second "all", and 22 unticked; these two lines
        // turn that round.
        SetCheck(channels, ChanBoxId(21), 0);
        SetCheck(channels, ChanBoxId(22), 1);
        Click(channels, kOk);
    });
    // Channel 22 is bit 21 of the mask; shifted down by 16 it is bit 5, or 0x20.
    EXPECT_EQ(in_.recordChannels >> 16, 0x20u) << "channel 22 only";
}

TEST_F(AlarmHandleTest, TheOutputsButtonFollowsTriggerAlarmOutput) {
    // The pattern from SetUp could have the alarm output bit set, and then the button would start
    // enabled.
    in_.linkage.actions = 0;
    std::string opened;
    InSheet(LINKAGE_SOURCE_ALARMIN, [&](HWND sheet) {
        HWND actions = PageOf(sheet, LinkageActionPageProc);
        EXPECT_FALSE(Enabled(actions, IDC_ACTION_CHOOSE_OUTPUTS));
        SetCheck(actions, IDC_ACTION_ALARMOUT, 1);
        EXPECT_TRUE(Enabled(actions, IDC_ACTION_CHOOSE_OUTPUTS));
        // Keeps the caption of the dialog that opens and closes it at once; the caption is
        // compared after the sheet has ended.
        OnNextDialog([&](HWND email) {
            const char* text = GetWindowCaption(email);
            opened = text ? text : "";
            SendMessage(email, MSG_CLOSE, 0, 0);
        });
        Click(actions, IDC_ACTION_EMAIL_SET);
        EXPECT_TRUE(Enabled(actions, kApply));
    });
    EXPECT_EQ(opened, Caption("netset", "email"));
}

// The queued answers are used up in order, one for each box the page shows. Exactly two boxes are
// expected, so the copy to the whole week and the final OK must pass without a question.
TEST_F(AlarmHandleTest, SchedulePageChecksCopiesAndStores) {
    AnswerNextBox(IDOK);  // the same day
    AnswerNextBox(IDOK);  // the overlap
    InSheet(LINKAGE_SOURCE_VIDEOLOSS, [&](HWND sheet) {
        HWND page = PageOf(sheet, LinkageSchedulePageProc);
        EXPECT_TRUE(Enabled(page, IDC_COPY_BUTTON));
        SetRow(page, 0, 8, 0, 12, 0);
        SendDlgItemMessage(page, IDC_LINKAGE_COPY_TO, CB_SETCURSEL, 0, 0);
        Click(page, IDC_COPY_BUTTON);  // Monday onto Monday
        // Copies the segments on the screen into the other six days; the shown day's own record is
        // not written yet.
        SendDlgItemMessage(page, IDC_LINKAGE_COPY_TO, CB_SETCURSEL, LINKAGE_ALL_WEEK, 0);
        Click(page, IDC_COPY_BUTTON);
        EXPECT_FALSE(Enabled(page, IDC_COPY_BUTTON));
        EXPECT_EQ(pic_.videoLossSchedule.day[0][0].startHour, 0) << "the shown day waits for OK, Apply or a day change";
        for (int d = 1; d < 7; ++d) EXPECT_EQ(pic_.videoLossSchedule.day[d][0].startHour, 8);
        // The first segment runs from 8:00 to 12:00, so a start at 11:59 overlaps it by one minute
        // and the day change is refused. A start at 12:00, set below, only touches it and is
        // accepted.
        SetRow(page, 1, 11, 59, 13, 0);
        Choose(page, IDC_LINKAGE_DAY, 3);
        EXPECT_EQ(SendDlgItemMessage(page, IDC_LINKAGE_DAY, CB_GETCURSEL, 0, 0), 0) << "the day stays";
        SetRow(page, 1, 12, 0, 13, 0);
        Click(page, kOk);
    });
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, Caption("pictureset", "samedate"));
    EXPECT_EQ(Boxes()[1].text, Caption("recordset", "settimeerr"));
    // The second segment of Monday, which reached the record with OK.
    EXPECT_EQ(pic_.videoLossSchedule.day[0][1].startHour, 12);
}

// Puts the helpers for keys, clicks and refused OKs on top of the same records and sheet.
class AlarmHandleOkTest : public SheetInputTest<AlarmHandleTest> {};

TEST_F(AlarmHandleOkTest, OkOnTheActionPageChecksTheScheduleFirstAndThenKeepsBoth) {
    const uint32_t before = pic_.tamperLinkage.actions;
    // The email bit turned over: 0 when it was set, the bit itself when it was not. The tick is
    // thus a real change whatever the pattern put there.
    const uint32_t email = (before & ALARM_ACTION_EMAIL) ^ ALARM_ACTION_EMAIL;  // the other state
    InSheet(LINKAGE_SOURCE_TAMPER, [&](HWND sheet) {
        HWND schedule = PageOf(sheet, LinkageSchedulePageProc), actions = PageOf(sheet, LinkageActionPageProc);
        // The refusal below is expected on page 0, so the schedule has to be that page.
        ASSERT_EQ(schedule, Page(sheet, 0));
        SetRow(schedule, 0, 10, 0, 8, 0);  // ends before it starts
        PressNextPageKey();
        SetCheck(actions, IDC_ACTION_EMAIL, email != 0);
        // OK has to be refused because of the first spin box on page 0, although the user is on
        // the action page.
        ExpectOkRefused(sheet, IDC_HANDLE_SHEET, 1, {0, IDC_SEGMENT_FIRST_SPIN}, Caption("recordset", "settimeerr2"));
        // A fatal failure inside the helper leaves only the helper; without this check the steps
        // would go on with a sheet in an unknown state.
        if (HasFatalFailure()) return;
        EXPECT_EQ(pic_.tamperLinkage.actions, before) << "nothing is kept while one page refuses";
        SetRow(schedule, 0, 8, 0, 10, 0);
        // The refusal has brought the schedule page to the front, so the key leads to the action
        // page once more.
        PressNextPageKey();
        ClickControl(actions, kOk);
        EXPECT_FALSE(IsWindow(sheet));
    });
    EXPECT_EQ(pic_.tamperSchedule.day[0][0].startHour, 8);
    EXPECT_EQ(pic_.tamperSchedule.day[0][0].stopHour, 10);
    // Compares the email bit alone; the other actions come from the byte pattern.
    EXPECT_EQ(pic_.tamperLinkage.actions & ALARM_ACTION_EMAIL, email);
}

}  // namespace
