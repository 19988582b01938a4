// The display settings in the running window system: what apply and OK
// store (each value the general page shows), the changes that follow an
// apply (a new resolution waiting for confirmation, a new standard
// restarting the outputs), the mouse speed tried and put back, a zone and
// time given through the engine seam, the levels the close sends, and a
// user without the settings right.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "display_base_page.h"
#include "display_set_sheet.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "live_restart.h"
#include "live_view_fixture.h"
#include "resolution_confirm_dialog.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "time_zones.h"

namespace {

// Runs the general page of the display settings against a clock the tests control, and checks its
// controls, the stored record, the engine calls and the live pointer speed. While WithSheet runs,
// the page reads its time from g_deviceTime through ServeTime, and a time it writes lands in
// g_setTime through TakeTime, which answers with g_setTimeResult. SetUp resets these three globals
// and seeds the record, and TearDown undoes what would outlast a test. The steps given to
// WithSheet must close the sheet themselves.
SystemTimeRecord g_deviceTime;
// What TakeTime answers: 0 accepts the time, and a test sets -1 to have the page meet a refusal.
int g_setTimeResult = 0;
SystemTimeRecord g_setTime;
// The engine table takes plain functions that cannot capture anything, which is why the served and
// received times are globals.
int ServeTime(SystemTimeRecord* t) {
    *t = g_deviceTime;
    return 0;
}
// The time is noted before the result is returned, so g_setTime also changes when the write is
// refused.
int TakeTime(int, const SystemTimeRecord* t) {
    g_setTime = *t;
    return g_setTimeResult;
}

class DisplaySetTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Read before SetMouseParams below changes the speed, so TearDown can put back the one the
        // program had.
        GetMouseParams(&mouseScale_, &mouseThreshold_);
        // 14 March 2026, 10:20:30, in the zone 8:00.
        g_deviceTime = SystemTimeRecord{2026, 3, 14, 10, 20, 30, 8, 0, 0};
        g_setTime = SystemTimeRecord{};
        g_setTimeResult = 0;
        DeviceConfig* config = GetDeviceConfig();
        config->language = 1;
        config->display[1].videoStandard = 2;
        config->display[1].brightness = 5;
        // Row 3 holds the mode that the resolution list changes; the confirmation test expects
        // this 3 as the mode to go back to.
        DeviceConfigOutputRow(config, 3)->mode = 3;
        config->mouseScale = 3;
        config->mouseThreshold = 5;
        config->dateFormat = 0;
        EngineSetDeviceConfig(GetCurLoginId(), config);
        // The live speed is set to the same 3 and 5 as the record, so a test can tell a tried
        // speed from the stored one.
        SetMouseParams(3, 5);
    }
    void TearDown() override {
        // The pointer speed is the window system's for the whole program:
        // later tests click with the speed they started with.
        SetMouseParams(mouseScale_, mouseThreshold_);
        // A confirmation left pending by one test must not be met by the next.
        SetResolutionPending(0);
        ScreenTest::TearDown();
    }
    int mouseScale_ = 0;
    int mouseThreshold_ = 0;
    static DeviceConfig Stored() {
        DeviceConfig config{};
        EngineGetDeviceConfig(&config);
        return config;
    }
    static HWND BasePage(HWND sheet) {
        return reinterpret_cast<HWND>(SendMessage(GetDlgItem(sheet, IDC_DISPLAY_SHEET), PSM_GETPAGE, 0, 0));
    }
    static void Choose(HWND page, int id, int value) {
        SendDlgItemMessage(page, id, CB_SETCURINDEX, value, 0);
        SendMessage(page, MSG_COMMAND, (1u << 16) | static_cast<unsigned>(id), 0);
    }
    // Moves the bar and sends its notification, code 3 in the high word, since the page tries the
    // speed when it is told. Position 0 gives scale 1, and position 3 gives scale 6 with threshold
    // 10.
    static void MoveMouseBar(HWND page, int position) {
        SendDlgItemMessage(page, IDC_DISPLAY_MOUSE, TBM_SETPOS, position, 0);
        SendMessage(page, MSG_COMMAND, (3u << 16) | IDC_DISPLAY_MOUSE, 0);
    }
    // Both overrides are locals, so the engine's own clock is back when the modal run has
    // returned. Nothing here closes the sheet: steps that do not end with an accepted OK need a
    // cancel or a close message.
    void WithSheet(const std::function<void(HWND sheet, HWND page)>& steps) {
        EngineOverride time(&EngineOps::GetSystemTime, ServeTime);
        EngineOverride setTime(&EngineOps::SetSystemTime, TakeTime);
        RunModal([&] { return OpenDisplaySetDialog(Host()); }, [&](HWND sheet) {
            HWND page = BasePage(sheet);
            ASSERT_NE(page, HWND_INVALID);
            steps(sheet, page);
        });
        EXPECT_EQ(GetDisplaySetWindow(), HWND_INVALID);
    }
};

// Over the simulated engine's own record: the general page shows what the
// interface runs with, the second output's standard (its 704 x 576 frame is
// PAL), the 1024 x 768 VGA mode and the pointer speed in force.
class DisplayOpenTest : public ScreenTest {};

TEST_F(DisplayOpenTest, TheGeneralPageShowsWhatTheInterfaceRunsWith) {
    int scale = 0, threshold = 0;
    ASSERT_EQ(GetMouseParams(&scale, &threshold), 1);
    // The second output's height is checked first, because the PAL expected below follows from its
    // 576 lines.
    int second[2] = {};
    GetScreenExtentEx(GetCvbsDispDev(), second);
    ASSERT_EQ(second[1], 576);
    RunModal([&] { return OpenDisplaySetDialog(Host()); }, [&](HWND sheet) {
        HWND page = reinterpret_cast<HWND>(SendMessage(GetDlgItem(sheet, IDC_DISPLAY_SHEET), PSM_GETPAGE, 0, 0));
        EXPECT_EQ(Text(page, IDC_DISPLAY_STANDARD), "PAL");
        EXPECT_EQ(Text(page, IDC_DISPLAY_RESOLUTION), "1024*768/60HZ");
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DISPLAY_MOUSE, TBM_GETPOS, 0, 0), MouseSpeedPosition(scale));
        // Without this, a bar that was never set and stood at 0 could pass the comparison above.
        EXPECT_NE(MouseSpeedPosition(scale), 0) << "the speed in force is not the slowest";
        SendMessage(sheet, MSG_CLOSE, 0, 0);
    });
}

TEST_F(DisplaySetTest, ApplyStoresEveryValueThePageShows) {
    EngineCallLog log;
    WithSheet([&](HWND, HWND page) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_DISPLAY_APPLY)));
        // SetUp stored standard 2, so choosing 1 is a real change, and it is what enables the
        // apply button.
        Choose(page, IDC_DISPLAY_STANDARD, 1);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_DISPLAY_APPLY)));
        Choose(page, IDC_DISPLAY_DATE_FORMAT, 2);
        MoveMouseBar(page, 3);
        // The two boxes are set without a click and so without a notification; apply must read
        // their state from the controls.
        CheckDlgButton(page, IDC_DISPLAY_OP_PASSWORD, BST_CHECKED);
        CheckDlgButton(page, IDC_DISPLAY_WIZARD, 0);
        ClickControl(page, IDC_DISPLAY_APPLY);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_DISPLAY_APPLY))) << "a stored apply disables it";
        ClickControl(page, IDCANCEL);
    });
    const DeviceConfig stored = Stored();
    EXPECT_EQ(stored.display[1].videoStandard, 1);
    EXPECT_EQ(stored.dateFormat, 2);
    // The bar's position 3 is stored as scale 6 and threshold 10, not as the position itself.
    EXPECT_EQ(stored.mouseScale, 6);
    EXPECT_EQ(stored.mouseThreshold, 10);
    EXPECT_NE(stored.opPassword, 0u);
    EXPECT_EQ(stored.language, 1u);
    int scale = 0, threshold = 0;
    GetMouseParams(&scale, &threshold);
    EXPECT_EQ(scale, 6) << "an applied speed stays after the close";
    bool wizardStored = false;
    // The wizard switch does not go with the device record but through an engine call of its own,
    // so the log is searched for that call.
    for (const EngineCallRecord& r : log.Take()) wizardStored |= r.op == "EngineSetWizardConfig";
    EXPECT_TRUE(wizardStored);
}

TEST_F(DisplaySetTest, ATriedMouseSpeedIsPutBackByEveryClose) {
    // The first round leaves by the cancel button, the second by the sheet's close message.
    for (int way = 0; way < 2; ++way) {
        WithSheet([&](HWND sheet, HWND page) {
            MoveMouseBar(page, 0);
            int scale = 0, threshold = 0;
            GetMouseParams(&scale, &threshold);
            EXPECT_EQ(scale, 1) << "set at once";
            if (way == 0) ClickControl(page, IDCANCEL);
            else SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
        int scale = 0, threshold = 0;
        GetMouseParams(&scale, &threshold);
        // SetUp's 3 and 5 must be in force again, and the record must never have taken the tried
        // scale of 1.
        EXPECT_EQ(scale, 3) << way;
        EXPECT_EQ(threshold, 5) << way;
        EXPECT_EQ(Stored().mouseScale, 3) << way;
    }
}

TEST_F(DisplaySetTest, ANewResolutionWaitsForItsConfirmation) {
    EngineCallLog log;
    WithSheet([&](HWND, HWND page) {
        Choose(page, IDC_DISPLAY_RESOLUTION, 5);
        ClickControl(page, IDC_DISPLAY_OK);
    });
    DeviceConfig stored = Stored();
    // The new mode 5 is already stored while the confirmation is pending, so the old mode 3 has to
    // be kept apart for the way back.
    EXPECT_EQ(DeviceConfigOutputRow(&stored, 3)->mode, 5);
    EXPECT_EQ(GetResolutionPending(), 1);
    EXPECT_EQ(GetSavedResolution(), 3) << "the confirmation's restore puts the old mode back";
}

TEST_F(DisplaySetTest, ANewStandardRestartsTheOutputs) {
    EngineCallLog log;
    WithSheet([&](HWND, HWND page) {
        Choose(page, IDC_DISPLAY_STANDARD, 1);
        // Empties the log so that only the preview starts caused by the apply are counted, not
        // those from opening the sheet.
        log.Take();
        ClickControl(page, IDC_DISPLAY_APPLY);
        int restarts = 0;
        for (const EngineCallRecord& r : log.Take()) restarts += r.op == "EngineStartPreview";
        // At least one start is asked for, so the test does not depend on how many outputs are
        // restarted.
        EXPECT_GE(restarts, 1);
        ClickControl(page, IDCANCEL);
    });
    // A changed standard alone asks for no confirmation; that belongs to a new resolution.
    EXPECT_EQ(GetResolutionPending(), 0);
}

TEST_F(DisplaySetTest, AZoneChangeWritesTheTimeInTheChosenZoneAndAFailureKeepsThePageOpen) {
    WithSheet([&](HWND, HWND page) {
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DISPLAY_HOUR, CB_GETSPINVALUE, 0, 0), 10);
        // The device's date, not the host's.
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DISPLAY_DATE, CB_GETMONTH, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DISPLAY_DATE, CB_GETDAY, 0, 0), 14);
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DISPLAY_ZONE, CB_GETCURSEL, 0, 0), TIME_ZONE_DEFAULT_INDEX);
        Choose(page, IDC_DISPLAY_ZONE, 22);  // 5:30
        // The device's 10:20:30 at 8:00 reads 7:50:30 there.
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DISPLAY_HOUR, CB_GETSPINVALUE, 0, 0), 7);
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DISPLAY_MINUTE, CB_GETSPINVALUE, 0, 0), 50);
        // The zones are 2 hours 30 minutes apart, less than the 10:20 passed since midnight, so
        // the day stays the same.
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DISPLAY_DATE, CB_GETDAY, 0, 0), 14);
        // The refusal is set only now, with the sheet open and the zone chosen, so it meets the
        // write that OK makes.
        g_setTimeResult = -1;
        AnswerNextBox(IDOK);
        ClickControl(page, IDC_DISPLAY_OK);
        EXPECT_TRUE(IsWindow(page)) << "a refused time keeps the page";
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, Caption("recordset", "setparamerror"));
        g_setTimeResult = 0;
        // The same page tries again without a new choice, which shows that the refusal did not
        // lose the zone or the time.
        ClickControl(page, IDC_DISPLAY_APPLY);
        // The time goes out as local time in the new zone together with that zone: 7:50 at 5:30 is
        // the same moment as 10:20 at 8:00.
        EXPECT_EQ(g_setTime.zoneHours, 5);
        EXPECT_EQ(g_setTime.zoneMinutes, 30);
        EXPECT_EQ(g_setTime.year, 2026);
        EXPECT_EQ(g_setTime.hour, 7);
        EXPECT_EQ(g_setTime.minute, 50);
        ClickControl(page, IDCANCEL);
    });
    // The interface's own zone follows once the engine has accepted the time.
    EXPECT_EQ(GetTimeZoneIndex(), 22);
}

TEST_F(DisplaySetTest, TheCloseSendsALevelOnlyForAKnownStandardAndStep) {
    // The level depends on both values: step 3 gives 20 at standard 1 and 26 at standard 2. Step 9
    // still has a level, 63 at standard 1, while steps 10 and 65535 and the standard 3 have none.
    // A level of 0 is a real one and is sent, so -1 marks the cases without a call.
    struct Case {
        int standard;
        int brightness;
        int level;  // -1: none sent
    };
    // A record that holds no standard (0) runs the shipped PAL.
    for (const Case c : {Case{1, 0, 0}, Case{1, 9, 63}, Case{1, 3, 20}, Case{2, 3, 26}, Case{0, 3, 26},
                         Case{3, 3, -1}, Case{2, 10, -1}, Case{1, 65535, -1}}) {
        DeviceConfig* config = GetDeviceConfig();
        config->display[1].videoStandard = static_cast<uint8_t>(c.standard);
        config->display[1].brightness = static_cast<uint16_t>(c.brightness);
        EngineSetDeviceConfig(GetCurLoginId(), config);
        // Opened after the record is written, so the log holds what the sheet does from its
        // opening to its close.
        EngineCallLog log;
        WithSheet([&](HWND sheet, HWND) { SendMessage(sheet, MSG_CLOSE, 0, 0); });
        std::vector<std::string> sent = CallTexts(CallsOf(log.Take(), {"EngineSetVideoOutputMode"}));
        if (c.level < 0) {
            EXPECT_TRUE(sent.empty()) << c.standard << " " << c.brightness;
        } else {
            const std::string level = std::to_string(c.level);
            // The same level goes to output 1 and then to output 2; the comparison also fixes the
            // order and allows no further call.
            EXPECT_EQ(sent, (std::vector<std::string>{"EngineSetVideoOutputMode(1, " + level + ")",
                                                      "EngineSetVideoOutputMode(2, " + level + ")"}));
        }
    }
}

TEST_F(DisplaySetTest, AUserWithoutTheRightStoresNothing) {
    SetCurUserLogin(1, 2);
    EngineCallLog log;
    WithSheet([&](HWND, HWND page) {
        EXPECT_FALSE(IsWindow(GetDlgItem(page, IDC_DISPLAY_OP_PASSWORD))) << "the administrator's row only";
        Choose(page, IDC_DISPLAY_STANDARD, 1);
        AnswerNextBox(IDOK);
        ClickControl(page, IDC_DISPLAY_OK);
        EXPECT_TRUE(IsWindow(page));
        // The refused OK left the sheet open, so the steps have to cancel it for the modal run to
        // end.
        ClickControl(page, IDCANCEL);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
    for (const EngineCallRecord& r : log.Take()) {
        EXPECT_NE(r.op, "EngineSetDeviceConfig");
        EXPECT_NE(r.op, "EngineSetWizardConfig");
    }
    // The list showed 1 when OK was pressed, but the record keeps the 2 from SetUp.
    EXPECT_EQ(Stored().display[1].videoStandard, 2);
}

// A list without a selection keeps the stored value (the language included).
TEST_F(DisplaySetTest, AListWithoutASelectionKeepsItsValue) {
    WithSheet([&](HWND, HWND page) {
        // A position of -1 clears the selection, so the page finds no value to read from the list.
        SendDlgItemMessage(page, IDC_DISPLAY_LANGUAGE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendDlgItemMessage(page, IDC_DISPLAY_STANDARD, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ClickControl(page, IDC_DISPLAY_APPLY);
        ClickControl(page, IDCANCEL);
    });
    EXPECT_EQ(Stored().language, 1u);
    EXPECT_EQ(Stored().display[1].videoStandard, 2);
    // No selected language must not be taken for a new one, which would start a language switch.
    EXPECT_EQ(GetLangSwitching(), 0);
}

TEST(DisplaySetLayout, EveryLookedUpRecordExists) {
    std::vector<LayoutLookup> lookups = {
        {"displayset", "baseset"},      {"displayset", "language"},    {"displayset", "outtype"},
        {"displayset", "ratio"},        {"displayset", "timezone"},    {"displayset", "dateformat"},
        {"displayset", "systemtime"},   {"displayset", "mousespeed"},  {"displayset", "displayset_base_enablewizard"},
        {"displayset", "operationpasswd"}, {"pictureset", "osdype0"}, {"pictureset", "osdype1"},
        {"pictureset", "osdype2"},      {"commons", "ok"},             {"commons", "cancel"},
        {"commons", "apply"},           {"manualrecord", "hint"}};
    // The lookups get pointers into these strings, so the strings have to live as long as the list
    // is used.
    static std::vector<std::string> zones;
    for (int i = 1; i <= TIME_ZONE_COUNT; ++i) zones.push_back("timezone" + std::to_string(i));
    // A loop of its own, run when zones is complete: a push_back that grows the vector moves its
    // strings and could leave pointers taken earlier without their text.
    for (const std::string& key : zones) lookups.push_back({"displayset", key.c_str()});
    ExpectLayoutLookups(lookups);
}

}  // namespace
