// The alarm input page: switching inputs keeps edits, copies keep each
// input's name and reach the engine only with the commit, refused names,
// the restart questions, and the PTZ actions per channel.
#include <functional>

#include "alarm_fixture.h"
#include "alarm_handle_sheet.h"
#include "alarm_in_page.h"
#include "alarm_out_page.h"
#include "alarm_settings_sheet.h"
#include "linkage_schedule_page.h"
#include "schedule_segments.h"
#include "sheet_input.h"

namespace {

// Drives the input page of the alarm settings sheet over the engine state in g_alarm. OnInputPage
// picks the input by its engine index, opens the sheet, runs the steps on the first page and
// closes the sheet. Edits and copies are held by the page until Apply or OK, and then show up in
// inWrites, applies and saves. The tests therefore look at these logs at two moments, before the
// commit, when they must be empty, and after it, when their order and number matter.
constexpr int kInOk = 4101;
constexpr int kInApply = 4185;
constexpr int kCopy = 4169;
constexpr char kSectionOfAlarms[] = "alarmset";

class AlarmInPageTest : public AlarmScreenTest {
protected:
    // Runs steps on the input page of the sheet opened on engine index.
    void OnInputPage(int index, const std::function<void(HWND page)>& steps) {
        // The index counts from 0 while the page shows numbers from 1: index 1 opens as input 2.
        // It has to be set before the sheet opens.
        SetAlarmEditItem(0, index);
        RunModal([&] { return OpenAlarmSettingsSheet(Host()); }, [&](HWND dialog) {
            steps(Page(dialog, 0));
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // The engine indices in the order of their writes, repeats included, so a record written twice
    // is noticed.
    static std::vector<int> Written() {
        std::vector<int> v;
        for (const auto& w : g_alarm.inWrites) v.push_back(w.first);
        return v;
    }
    static void Click(HWND page, int id) { Notify(page, id, BN_CLICKED); }
};

// Input 2 is edited, left for input 3 and chosen again. Its new name and type must come from what
// the page kept, since nothing has been written to the engine.
TEST_F(AlarmInPageTest, OpensOnTheChosenInputAndSwitchingKeepsUnsavedEdits) {
    g_alarm.ins[1] = NamedIn("Door", 0);
    g_alarm.ins[2] = NamedIn("Window", 1);
    OnInputPage(1, [&](HWND page) {
        EXPECT_EQ(Value(page, IDC_ALARMIN_NUMBER), 2);
        EXPECT_EQ(Text(page, IDC_ALARMIN_NAME), "Door");
        SetText(page, IDC_ALARMIN_NAME, "Front door");
        Choose(page, IDC_ALARMIN_TYPE, 1);
        Choose(page, IDC_ALARMIN_NUMBER, 3);
        EXPECT_EQ(Text(page, IDC_ALARMIN_NAME), "Window");
        Choose(page, IDC_ALARMIN_NUMBER, 2);
        EXPECT_EQ(Text(page, IDC_ALARMIN_NAME), "Front door");
        EXPECT_EQ(Value(page, IDC_ALARMIN_TYPE), 1);
    });
    EXPECT_TRUE(g_alarm.inWrites.empty()) << "Cancel writes nothing";
    EXPECT_EQ(g_alarm.saves, 0);
}

// The same fixture with typing, page keys and the check for a refused OK added.
class AlarmSheetOkTest : public SheetInputTest<AlarmInPageTest> {};

TEST_F(AlarmSheetOkTest, OkOnTheOutputPageChecksTheInputsNameFirstAndThenStoresBoth) {
    g_alarm.ins[0] = NamedIn("Door");
    g_alarm.outs[0] = NamedOut("Siren");
    SetAlarmEditItem(0, 0);
    RunModal([&] { return OpenAlarmSettingsSheet(Host()); }, [&](HWND dialog) {
        HWND in = Page(dialog, 0), out = Page(dialog, 1);
        // The slash is one of the characters a name may not contain, so the first page has a
        // reason to refuse.
        TypeInto(in, IDC_ALARMIN_NAME, "door/1");
        PressNextPageKey();
        TypeInto(out, IDC_ALARMOUT_NAME, "bell");
        // OK is pressed with the output page in front, yet the refusal must lead back to the name
        // on page 0.
        ExpectOkRefused(dialog, IDC_ALARM_SHEET, 1, {0, IDC_ALARMIN_NAME}, Caption(kSectionOfAlarms, "alarmdevice"));
        // A fatal failure in the helper returns from the helper only, so the steps have to stop
        // here themselves.
        if (HasFatalFailure()) return;
        // The output's name is valid, but it must not be stored ahead of the input that was
        // refused.
        EXPECT_TRUE(g_alarm.inWrites.empty());
        EXPECT_TRUE(g_alarm.outWrites.empty()) << "nothing is stored while one page refuses";
        TypeInto(in, IDC_ALARMIN_NAME, "door 1");
        PressNextPageKey();
        ClickControl(out, kInOk);
        EXPECT_FALSE(IsWindow(dialog));
    });
    EXPECT_STREQ(g_alarm.ins[0].name, "door 1");
    EXPECT_STREQ(g_alarm.outs[0].name, "bell");
}

TEST_F(AlarmInPageTest, CopiesKeepNamesAndReachTheEngineOnlyWithTheCommit) {
    const char* names[] = {"One", "Two", "Three", "Four"};
    for (int i = 0; i < 4; ++i) g_alarm.ins[i] = NamedIn(names[i]);
    g_alarm.ins[2].recordChannels = 0x5;  // replaced by the copy
    OnInputPage(0, [&](HWND page) {
        SetCheck(page, IDC_ALARMIN_HANDLING, 1);
        // The target is chosen by number, so 3 is engine index 2.
        Choose(page, IDC_ALARMIN_COPY_TO, 3);
        Click(page, kCopy);
        EXPECT_FALSE(Enabled(page, kCopy));
        EXPECT_TRUE(Enabled(page, kInApply));
        EXPECT_TRUE(g_alarm.inWrites.empty()) << "a copy writes nothing";
        Click(page, kInApply);
        EXPECT_EQ(Written(), (std::vector<int>{0, 2})) << "the current input, then each pending one, once";
        EXPECT_EQ(g_alarm.ins[2].handling, 1);
        EXPECT_STREQ(g_alarm.ins[2].name, "Three");
        // The copy takes over the source's 0 in place of 0x5; only the name is the target's own.
        EXPECT_EQ(g_alarm.ins[2].recordChannels, 0u);
        // Two records are written, but only the current input, index 0, is applied.
        EXPECT_EQ(g_alarm.applies, (std::vector<int>{0}));
        // Starts the log afresh so that the second commit can be checked alone; applies and saves
        // run on.
        g_alarm.inWrites.clear();

        Choose(page, IDC_ALARMIN_COPY_TO, 0);  // all
        Click(page, kCopy);
        EXPECT_TRUE(g_alarm.inWrites.empty());
        Click(page, kInApply);
        // Copying to all includes the current input, which is still written just once and first.
        EXPECT_EQ(Written(), (std::vector<int>{0, 1, 2, 3}));
    });
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(g_alarm.ins[i].name, names[i]);
        EXPECT_EQ(g_alarm.ins[i].handling, 1);
    }
    // One save for each commit, not for each record: six writes, two saves.
    EXPECT_EQ(g_alarm.saves, 2);
}

// With 240 inputs, a copy to all has more targets than the pending table has places. The table
// fills from index 0, so the commit writes the current input, 238, and then 0 to
// ALARMIN_PENDING_MAX - 1, which makes ALARMIN_PENDING_MAX + 1 writes.
TEST_F(AlarmInPageTest, AFullPendingTableSkipsFurtherTargets) {
    GetDeviceAbility()->alarmInCount = 240;
    OnInputPage(0, [&](HWND page) {
        Choose(page, IDC_ALARMIN_COPY_TO, 0);
        Click(page, kCopy);
        Choose(page, IDC_ALARMIN_NUMBER, 239);  // kept nowhere, but shown
        EXPECT_EQ(Value(page, IDC_ALARMIN_NUMBER), 239);
        Click(page, kInApply);
    });
    const std::vector<int> written = Written();
    ASSERT_EQ(written.size(), static_cast<size_t>(ALARMIN_PENDING_MAX) + 1);
    EXPECT_EQ(written[0], 238) << "the current input first";
    EXPECT_EQ(written[1], 0);
    EXPECT_EQ(written.back(), ALARMIN_PENDING_MAX - 1);
}

// Copying an input onto itself shows a hint and writes nothing, but it counts as a change: Apply
// is enabled afterwards and the copy button goes grey.
TEST_F(AlarmInPageTest, CopyOntoTheSameInputShowsItsHint) {
    AnswerNextBox(IDOK);
    OnInputPage(0, [&](HWND page) {
        Choose(page, IDC_ALARMIN_COPY_TO, 1);
        Click(page, kCopy);
        EXPECT_TRUE(Enabled(page, kInApply));
        EXPECT_FALSE(Enabled(page, kCopy));
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("alarmset", "samealarmno"));
    EXPECT_TRUE(g_alarm.inWrites.empty());
}

TEST_F(AlarmInPageTest, ANameWithARefusedCharacterStoresNothing) {
    // Eleven characters, each tried alone in the middle of a name.
    for (const char c : std::string("\\\"'%/:*?<>|")) {
        SCOPED_TRACE(std::string(1, c));
        const size_t before = Boxes().size();
        const std::string name = std::string("in") + c + "x";
        // The three ways to leave an edited name: Apply, copy, and choosing another input. Each
        // has to refuse with one box, so every character adds three.
        for (const int action : {kInApply, kCopy, static_cast<int>(IDC_ALARMIN_NUMBER)}) {
            AnswerNextBox(IDOK);
            OnInputPage(0, [&](HWND page) {
                SetText(page, IDC_ALARMIN_NAME, name.c_str());
                if (action == IDC_ALARMIN_NUMBER) {
                    Choose(page, IDC_ALARMIN_NUMBER, 2);
                    EXPECT_EQ(Value(page, IDC_ALARMIN_NUMBER), 1) << "the input stays";
                } else {
                    // Names another input as the target, so that the hint for copying onto the
                    // same one does not come into play.
                    if (action == kCopy) Choose(page, IDC_ALARMIN_COPY_TO, 2);
                    Click(page, action);
                }
                // The focus goes to the name, where the user has to correct it.
                EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, IDC_ALARMIN_NAME));
            });
        }
        ASSERT_EQ(Boxes().size(), before + 3);
        // The caption is looked for within the box's text, which may hold more than that.
        EXPECT_NE(Boxes().back().text.find(Caption("alarmset", "alarmdevice")), std::string::npos);
    }
    EXPECT_TRUE(g_alarm.inWrites.empty());
    EXPECT_EQ(g_alarm.saves, 0);
}

TEST_F(AlarmInPageTest, NamesStayWithinTheirField) {
    AlarmInConfig full{};
    std::memset(full.name, 'N', sizeof full.name);  // no terminator from the engine
    g_alarm.ins[0] = full;
    OnInputPage(0, [&](HWND page) {
        EXPECT_EQ(Text(page, IDC_ALARMIN_NAME), std::string(31, 'N')) << "read within 32 bytes, shown within the edit's 31";
        SetText(page, IDC_ALARMIN_NAME, std::string(40, 'a').c_str());
        EXPECT_EQ(Text(page, IDC_ALARMIN_NAME).size(), 31u) << "the edit takes 31 bytes";
        Click(page, kInApply);
    });
    ASSERT_EQ(g_alarm.inWrites.size(), 1u);
    // The name field has 32 bytes: 31 characters and the terminator.
    EXPECT_EQ(g_alarm.inWrites[0].second.name[31], '\0');
    EXPECT_EQ(std::string(g_alarm.inWrites[0].second.name), std::string(31, 'a'));
}

// The two cases expect different questions. Value 1 is the device's own input. Value 256 + 2 = 258
// is input 2 of IP channel 1, at engine index 257, and asks about the camera. The change is
// written in both cases, even when the restart is declined with IDNO.
TEST_F(AlarmInPageTest, AChangedContactTypeAsksForARestart) {
    g_alarm.ipMask = 0x1;
    g_alarm.ipCounts[1] = {2, 0};
    const struct Case {
        int value;  // the input chosen
        const char* section;
        const char* key;
        int answer;
    } cases[] = {{1, "displayset", "reboothint", IDNO}, {256 + 2, "alarmset", "ipcreboot", IDOK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const size_t before = Boxes().size();
        AnswerNextBox(c.answer);
        OnInputPage(c.value - 1, [&](HWND page) {
            Choose(page, IDC_ALARMIN_TYPE, 1);
            Click(page, kInApply);
        });
        // One question per commit, no more and no less.
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back().text, Caption(c.section, c.key));
        EXPECT_EQ(g_alarm.inWrites.back().first, c.value - 1);
    }
    // A name alone asks nothing.
    OnInputPage(0, [&](HWND page) {
        SetText(page, IDC_ALARMIN_NAME, "Gate");
        Click(page, kInApply);
    });
    // Still the two boxes from the loop above.
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(AlarmInPageTest, TheHandlingSheetEditsTheInputAndAChangedScheduleAsksForARestart) {
    // Declines the restart; the schedule must have been written all the same.
    AnswerNextBox(IDNO);
    OnInputPage(0, [&](HWND page) {
        SetCheck(page, IDC_ALARMIN_HANDLING, 1);
        ASSERT_TRUE(Enabled(page, IDC_ALARMIN_HANDLE));
        // Set up before the button is pressed, since the press opens the handling sheet and
        // returns when that has closed.
        OnNextDialog([&](HWND sheet) {
            EXPECT_EQ(PageCount(sheet), 3);
            HWND schedule = Page(sheet, 1);
            const int values[4] = {8, 0, 18, 30};
            for (int j = 0; j < 4; ++j)
                SendDlgItemMessage(schedule, IDC_SEGMENT_FIRST_SPIN + j, CB_SETSPINVALUE, values[j], 0);
            // One notification is enough after all four values are set, as the page then reads the
            // whole row.
            Notify(schedule, IDC_SEGMENT_FIRST_SPIN, CBN_EDITCHANGE);
            // OK here ends the handling sheet and keeps its changes with the input; the engine
            // gets them with the Apply further down, as a single write.
            Notify(schedule, kInOk, BN_CLICKED);
        });
        Notify(page, IDC_ALARMIN_HANDLE, BN_CLICKED);
        EXPECT_TRUE(Enabled(page, kInApply));
        Click(page, kInApply);
    });
    ASSERT_EQ(g_alarm.inWrites.size(), 1u);
    const ScheduleSegment& s = g_alarm.inWrites[0].second.schedule.day[0][0];
    EXPECT_EQ(s.startHour, 8);
    EXPECT_EQ(s.stopHour, 18);
    EXPECT_EQ(s.stopMinute, 30);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("displayset", "reboothint"));
}

TEST_F(AlarmInPageTest, AllPtzChannelsWritesEveryOfferedChannelUpTo32) {
    // 30 analog and 4 IP channels make 34, two more than a record keeps, so only the first two IP
    // channels (31 and 32) can be offered.
    GetDeviceAbility()->analogChanCount = 30;
    g_alarm.analogChannels = 30;
    g_alarm.analogDisabled = {3};
    g_alarm.hasIp = 1;
    g_alarm.ipMask = 0xF;
    g_alarm.online = {1, 2, 3, 4};
    // Gives presets to more channels than are offered, so that a channel is left out only for
    // being disabled or past the limit, not for having no presets.
    for (int c = 1; c <= 40; ++c) g_alarm.presets[c] = 16;
    OnInputPage(0, [&](HWND page) {
        // IP channels are listed as A + k, and only within the 32 kept.
        const LRESULT entries = SendDlgItemMessage(page, IDC_ALARMIN_PTZ, CB_GETCOUNT, 0, 0);
        // One entry for all channels and the two IP channels that fit. The analog ones are not
        // part of this count.
        EXPECT_EQ(entries, 1 + 2);
        // Value 0 stands for all channels.
        Choose(page, IDC_ALARMIN_PTZ, 0);
        SetCheck(page, IDC_ALARMIN_PRESET, 1);
        SendDlgItemMessage(page, IDC_ALARMIN_PRESET_NO, CB_SETSPINVALUE, 5, 0);
        Click(page, kInApply);
    });
    ASSERT_EQ(g_alarm.inWrites.size(), 1u);
    const AlarmInConfig& r = g_alarm.inWrites[0].second;
    for (int c = 1; c <= 32; ++c) {
        SCOPED_TRACE(c);
        const int expected = c == 3 ? 0 : 1;  // analog 3 is disabled
        EXPECT_EQ(r.presetEnable[c - 1], expected);
        EXPECT_EQ(r.presetNo[c - 1], expected ? 5 : 0);
    }
    for (const uint8_t b : r.reserved1[0]) EXPECT_EQ(b, 0) << "nothing past the arrays";
}

TEST_F(AlarmInPageTest, PtzNumberBoxesFollowTheCamerasCounts) {
    // One more preset than a byte can number, so the box has to stop at 255.
    g_alarm.presets[1] = 256;
    g_alarm.cruises[1] = 0;
    g_alarm.tracks[1] = 4;
    g_alarm.ins[0].presetEnable[0] = 1;
    // A number above 127, which would turn negative if it were read as a signed byte.
    g_alarm.ins[0].presetNo[0] = 200;
    OnInputPage(0, [&](HWND page) {
        int lo = -1;
        int hi = -1;
        // The message returns the two limits through pointers; both variables start at -1, so an
        // unanswered message fails the checks.
        SendDlgItemMessage(page, IDC_ALARMIN_PRESET_NO, CB_GETSPINRANGE, reinterpret_cast<WPARAM>(&lo),
                           reinterpret_cast<LPARAM>(&hi));
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, 255) << "a preset number is one byte";
        EXPECT_EQ(Spin(page, IDC_ALARMIN_PRESET_NO), 200);
        EXPECT_TRUE(Checked(page, IDC_ALARMIN_PRESET));
        EXPECT_TRUE(Enabled(page, IDC_ALARMIN_PRESET_NO));
        EXPECT_FALSE(Enabled(page, IDC_ALARMIN_CRUISE)) << "no cruises on this channel";
        EXPECT_FALSE(Enabled(page, IDC_ALARMIN_CRUISE_NO));
        EXPECT_TRUE(Enabled(page, IDC_ALARMIN_TRACK));
        // The three act as one choice.
        SetCheck(page, IDC_ALARMIN_TRACK, 1);
        // Ticking the track clears the preset and disables its number box, so no two of the
        // actions are on together.
        EXPECT_FALSE(Checked(page, IDC_ALARMIN_PRESET));
        EXPECT_FALSE(Enabled(page, IDC_ALARMIN_PRESET_NO));
        EXPECT_TRUE(Enabled(page, IDC_ALARMIN_TRACK_NO));
    });
}

TEST_F(AlarmInPageTest, WithoutPtzChannelsTheChannelBoxIsDisabled) {
    // The engine and the ability both have to report no analog channels; the IP channels are
    // already absent, as SetUp clears their mask.
    g_alarm.analogChannels = 0;
    GetDeviceAbility()->analogChanCount = 0;
    OnInputPage(0, [&](HWND page) { EXPECT_FALSE(Enabled(page, IDC_ALARMIN_PTZ)); });
}

TEST_F(AlarmInPageTest, WithoutTheRightNothingIsCopiedOrStored) {
    // Static because the lambda below captures nothing, which it must not do if it is to become a
    // plain function pointer. A static outlives the test, so it is cleared here before use.
    static UserConfig s_users;
    s_users = UserConfig{};
    std::strcpy(s_users.rows[0].name, "admin");
    std::strcpy(s_users.rows[1].name, "guest");
    // The plus sign turns the lambda into a function pointer, from which the override's type is
    // deduced. The override lasts to the end of this test.
    EngineOverride users(&EngineOps::GetUserConfig, +[](UserConfig* u) { return *u = s_users, 0; });
    // Logs in the user of row 1, "guest", whose remaining fields are all zero, so no right has
    // been granted.
    SetCurUserLogin(1, 7);
    // One answer for the refused copy and one for the refused OK; each shows a box of its own.
    AnswerNextBox(IDOK);
    AnswerNextBox(IDOK);
    OnInputPage(0, [&](HWND page) {
        Choose(page, IDC_ALARMIN_COPY_TO, 2);
        Click(page, kCopy);
        Click(page, kInOk);
    });
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(g_alarm.inWrites.empty());
}

}  // namespace
