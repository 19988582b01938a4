// The daylight-saving and advanced pages of the display settings in the
// running window system: the pages each language offers, what each page
// shows of the stored record and stores back on apply (read back from the
// engine), the names and numbers refused with their hints, a name that
// fills its field, and a user without the settings right.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "display_advance_page.h"
#include "display_dst_page.h"
#include "display_page_kit.h"
#include "display_set_sheet.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "sheet_input.h"

namespace {

// Drives the display sheet with window messages and judges it by its controls, by the device
// record read back from the engine and by the logged engine calls. SetUp seeds a known record, and
// the expected values in the tests are relative to it, so a changed seed changes what they must
// expect. WithPage opens the sheet modally, brings one page forward, runs a test's steps and
// closes the sheet if it is still open. What was stored is mostly checked after that modal run has
// returned.
class DisplayPagesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        DeviceConfig* config = GetDeviceConfig();
        config->language = 1;
        config->display[1].videoStandard = 2;
        config->display[1].brightness = 5;
        config->display[1].menuTransparency = 1;
        config->display[1].lockTime = 3;
        config->eventHint = 1;
        config->outputHint = 0;
        config->display[1].outputEnabled = 1;
        // Nine bytes are the eight letters and the terminator, so the name ends there whatever the
        // field held before.
        std::memcpy(config->deviceName, "recorder", 9);
        config->deviceNo = 7;
        config->dstEnabled = 0;
        // The order is month, week, weekday, hour. The start has weekday 0 and the end weekday 7,
        // so both ways of writing Sunday are in the record.
        config->dstStart = DstPoint{3, 5, 0, 2};
        config->dstEnd = DstPoint{10, 5, 7, 3};
        config->dstBias = 60;
        EngineSetDeviceConfig(GetCurLoginId(), config);
    }
    // Asks the engine for a fresh copy, so a check sees what was really stored and not what a page
    // or the interface still holds.
    static DeviceConfig Stored() {
        DeviceConfig config{};
        EngineGetDeviceConfig(&config);
        return config;
    }
    // Reads, changes and writes the whole record, so the fields a test does not name keep their
    // values from SetUp or from an earlier step.
    static void Store(const std::function<void(DeviceConfig*)>& change) {
        DeviceConfig config = Stored();
        change(&config);
        EngineSetDeviceConfig(GetCurLoginId(), &config);
    }
    // The sheet's page run by proc, or HWND_INVALID.
    HWND PageOf(HWND sheet, WNDPROC proc) {
        HWND control = GetDlgItem(sheet, IDC_DISPLAY_SHEET);
        const int count = static_cast<int>(SendMessage(control, PSM_GETPAGECOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            HWND page = reinterpret_cast<HWND>(SendMessage(control, PSM_GETPAGE, i, 0));
            // The page is known by its window procedure and not by its index, because the index
            // moves: without the daylight-saving page the advanced page comes one place earlier.
            // Null and HWND_INVALID are sorted out before the procedure is asked for.
            if (page && page != HWND_INVALID && GetWindowCallbackProc(page) == proc) {
                // Finding a page also turns the sheet to it, and Pump lets the change take effect
                // before the caller clicks anything on it.
                SendMessage(control, PSM_SETACTIVEINDEX, i, 0);
                Pump();
                return page;
            }
        }
        return HWND_INVALID;
    }
    // The steps run inside the modal loop and may end the sheet themselves, for example by
    // pressing OK, or leave it open for the close below.
    void WithPage(WNDPROC proc, const std::function<void(HWND page)>& steps) {
        RunModal([&] { return OpenDisplaySetDialog(Host()); }, [&](HWND sheet) {
            HWND page = PageOf(sheet, proc);
            // A fatal assertion returns from this lambda only, so the steps never run with an
            // invalid page.
            ASSERT_NE(page, HWND_INVALID);
            steps(page);
            // After an accepted OK the sheet is already gone, so the close goes only to a window
            // that still exists.
            if (IsWindow(sheet)) SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
        EXPECT_EQ(GetDisplaySetWindow(), HWND_INVALID);
    }
    // Selects the entry by the value it carries, not by its position in the list as CB_SETCURSEL
    // does. The page is then told by hand as if the user had chosen: notification code 1 in the
    // high word and the control in the low word, so id 5 would give 0x10005.
    static void Choose(HWND page, int id, int value) {
        SendDlgItemMessage(page, id, CB_SETCURINDEX, value, 0);
        SendMessage(page, MSG_COMMAND, (1u << 16) | static_cast<unsigned>(id), 0);
    }
    // Replaces the whole text in one message and presses no keys, so a text can be set that typing
    // might not allow.
    static void Type(HWND page, int id, const char* text) {
        SendDlgItemMessage(page, id, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    // The 80 bytes hold the longest name used here, 32 characters, with its terminator.
    static std::string Text(HWND page, int id) {
        char text[80] = {};
        GetDlgItemText(page, id, text, sizeof text);
        return text;
    }
    static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)); }
};

// The count and the search by procedure are checked together, so a wrong page cannot hide behind a
// right number: three pages with the daylight-saving page, two without it.
TEST_F(DisplayPagesTest, SimplifiedChineseHasNoDaylightSavingPage) {
    struct Case {
        int language;
        int pages;
        bool dst;
    } cases[] = {{1, 3, true}, {2, 2, false}, {20, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageScope language(c.language);
        RunModal([&] { return OpenDisplaySetDialog(Host()); }, [&](HWND sheet) {
            HWND control = GetDlgItem(sheet, IDC_DISPLAY_SHEET);
            EXPECT_EQ(SendMessage(control, PSM_GETPAGECOUNT, 0, 0), c.pages);
            EXPECT_EQ(PageOf(sheet, DisplayDstPageProc) != HWND_INVALID, c.dst);
            EXPECT_NE(PageOf(sheet, DisplayAdvancePageProc), HWND_INVALID);
            SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
    }
}

TEST_F(DisplayPagesTest, TheDaylightSavingPageShowsTheRecordAndApplyStoresWhatItShows) {
    EngineCallLog log;
    WithPage(DisplayDstPageProc, [&](HWND page) {
        EXPECT_EQ(IsDlgButtonChecked(page, IDC_DST_ENABLE), 0);
        // The loop counts on the control ids running without a gap from the start month to the
        // bias. A control placed inside that range must also follow the enable box.
        for (int id = IDC_DST_START_MONTH; id <= IDC_DST_BIAS; ++id) EXPECT_FALSE(Enabled(page, id)) << id;
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DST_START_MONTH, CB_GETCURINDEX, 0, 0), 3);
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DST_START_WEEKDAY, CB_GETCURINDEX, 0, 0), 7) << "0 shows as Sunday";
        EXPECT_EQ(SendDlgItemMessage(page, IDC_DST_END_HOUR, CB_GETSPINVALUE, 0, 0), 3);
        EXPECT_FALSE(Enabled(page, IDC_DISPLAY_PAGE_APPLY));
        // The stored record has daylight saving off, so this click turns it on, and it alone must
        // free the fields and the apply button.
        ClickControl(page, IDC_DST_ENABLE);
        for (int id = IDC_DST_START_MONTH; id <= IDC_DST_BIAS; ++id) EXPECT_TRUE(Enabled(page, id)) << id;
        EXPECT_TRUE(Enabled(page, IDC_DISPLAY_PAGE_APPLY));
        Choose(page, IDC_DST_START_MONTH, 4);
        Choose(page, IDC_DST_START_WEEK, 2);
        Choose(page, IDC_DST_END_WEEKDAY, 6);
        // The hour and the bias are set without a notification. Apply is already enabled by the
        // steps before, and it has to read these values from the controls themselves.
        SendDlgItemMessage(page, IDC_DST_START_HOUR, CB_SETSPINVALUE, 1, 0);
        // This is a position: the entries are 30, 60, 90 and 120 minutes, so position 3 is stored
        // as 120.
        SendDlgItemMessage(page, IDC_DST_BIAS, CB_SETCURSEL, 3, 0);
        log.Take();
        ClickControl(page, IDC_DISPLAY_PAGE_APPLY);
        EXPECT_FALSE(Enabled(page, IDC_DISPLAY_PAGE_APPLY));
    });
    const DeviceConfig stored = Stored();
    EXPECT_EQ(stored.dstEnabled, 1);
    EXPECT_EQ(stored.dstStart.month, 4);
    EXPECT_EQ(stored.dstStart.week, 2);
    EXPECT_EQ(stored.dstStart.hour, 1);
    EXPECT_EQ(stored.dstEnd.weekday, 6);
    // The end month was never touched, so the 10 from SetUp must come back unchanged beside the
    // edited weekday.
    EXPECT_EQ(stored.dstEnd.month, 10);
    EXPECT_EQ(stored.dstBias, 120u);
    EXPECT_EQ(std::string(stored.deviceName), "recorder") << "the other pages' fields stay";
}

TEST_F(DisplayPagesTest, TheBiasSelectsItsEntry) {
    // The entries stand for 30, 60, 90 and 120 minutes. The values 0 and 15, below the first
    // entry, select 60 and not 30, while 150, above the last, selects nothing. The 150 must stay
    // the last case, because the checks after the loop work on the record it leaves behind.
    struct Case {
        uint32_t bias;
        int entry;  // -1: none
    } cases[] = {{30, 0}, {60, 1}, {90, 2}, {120, 3}, {0, 1}, {15, 1}, {150, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bias);
        Store([&](DeviceConfig* config) { config->dstBias = c.bias; });
        WithPage(DisplayDstPageProc, [&](HWND page) {
            EXPECT_EQ(SendDlgItemMessage(page, IDC_DST_BIAS, CB_GETCURSEL, 0, 0), c.entry);
        });
    }
    // A bias without an entry is kept until the user chooses one.
    WithPage(DisplayDstPageProc, [&](HWND page) { ClickControl(page, IDC_DISPLAY_PAGE_OK); });
    EXPECT_EQ(Stored().dstBias, 150u);
    WithPage(DisplayDstPageProc, [&](HWND page) {
        // Choose selects by value, so here the entry is picked by position, 2 for 90 minutes, and
        // the notification is sent by hand.
        SendDlgItemMessage(page, IDC_DST_BIAS, CB_SETCURSEL, 2, 0);
        SendMessage(page, MSG_COMMAND, (1u << 16) | IDC_DST_BIAS, 0);
        ClickControl(page, IDC_DISPLAY_PAGE_OK);
    });
    EXPECT_EQ(Stored().dstBias, 90u);
}

TEST_F(DisplayPagesTest, TheAdvancedPageStoresWhatItShowsAndReadsItBack) {
    // Replaces the 3 from SetUp with 0, which the page has to show through the entry that carries
    // 65535.
    Store([](DeviceConfig* config) { config->display[1].lockTime = 0; });
    WithPage(DisplayAdvancePageProc, [&](HWND page) {
        EXPECT_EQ(Text(page, IDC_ADV_NAME), "recorder");
        EXPECT_EQ(Text(page, IDC_ADV_NUMBER), "7");
        EXPECT_EQ(SendDlgItemMessage(page, IDC_ADV_LOCK_TIME, CB_GETCURINDEX, 0, 0), 65535) << "0 shows as never";
        EXPECT_EQ(SendDlgItemMessage(page, IDC_ADV_TRANSPARENCY, CB_GETCURINDEX, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(page, IDC_ADV_BRIGHTNESS, TBM_GETPOS, 0, 0), 5);
        EXPECT_FALSE(IsWindow(GetDlgItem(page, IDC_ADV_VIDEO_OUT))) << "no auxiliary output";
        Type(page, IDC_ADV_NAME, "front door");
        // The largest number accepted; the next test has 256 refused.
        Type(page, IDC_ADV_NUMBER, "255");
        SendDlgItemMessage(page, IDC_ADV_BRIGHTNESS, TBM_SETPOS, 9, 0);
        Choose(page, IDC_ADV_TRANSPARENCY, 7);
        Choose(page, IDC_ADV_LOCK_TIME, 4);
        // These three clicks turn each box over from its value in SetUp: the event hint from 1 to
        // 0, the output hint from 0 to 1 and the main output from 1 to 0.
        ClickControl(page, IDC_ADV_EVENT_HINT);
        ClickControl(page, IDC_ADV_OUTPUT_HINT);
        ClickControl(page, IDC_ADV_MAIN_OUT);
        EXPECT_TRUE(Enabled(page, IDC_DISPLAY_PAGE_APPLY));
        ClickControl(page, IDC_DISPLAY_PAGE_APPLY);
        EXPECT_FALSE(Enabled(page, IDC_DISPLAY_PAGE_APPLY));
    });
    const DeviceConfig stored = Stored();
    EXPECT_EQ(std::string(stored.deviceName), "front door");
    EXPECT_EQ(stored.deviceNo, 255u);
    EXPECT_EQ(stored.display[1].brightness, 9);
    EXPECT_EQ(stored.display[1].menuTransparency, 7);
    EXPECT_EQ(stored.display[1].lockTime, 4);
    EXPECT_EQ(stored.eventHint, 0);
    EXPECT_EQ(stored.outputHint, 1);
    EXPECT_EQ(stored.display[1].outputEnabled, 0);
    // Opened again, the page shows what was stored.
    WithPage(DisplayAdvancePageProc, [&](HWND page) {
        EXPECT_EQ(Text(page, IDC_ADV_NAME), "front door");
        // This time the lock time is an ordinary value, so it is shown as stored, unlike the 0 at
        // the first opening.
        EXPECT_EQ(SendDlgItemMessage(page, IDC_ADV_LOCK_TIME, CB_GETCURINDEX, 0, 0), 4);
        EXPECT_EQ(IsDlgButtonChecked(page, IDC_ADV_OUTPUT_HINT), BST_CHECKED);
    });
}

// Each case types a name and a number and presses OK. An empty name is accepted, a slash or a
// percent sign is not, and the number must be digits only, from 1 to 255.
TEST_F(DisplayPagesTest, NamesAndNumbersAreCheckedBeforeAnythingIsStored) {
    struct Case {
        const char* name;
        const char* number;
        const char* hint;  // "" when stored
        // The control that must have the focus after a refusal; 0 where the case is stored and
        // nothing is checked.
        int focus;
    } cases[] = {
        {"hall", "1", "", 0},           {"", "255", "", 0},
        {"a/b", "1", "name", IDC_ADV_NAME}, {"50%", "1", "name", IDC_ADV_NAME},
        {"hall", "0", "number", IDC_ADV_NUMBER}, {"hall", "256", "number", IDC_ADV_NUMBER},
        {"hall", "1a", "number", IDC_ADV_NUMBER}, {"hall", "", "number", IDC_ADV_NUMBER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.number);
        Store([](DeviceConfig* config) {
            // The field is cleared first because the copy below brings eight letters without a
            // terminator; otherwise the end of a longer name could remain behind them.
            std::memset(config->deviceName, 0, sizeof config->deviceName);
            std::memcpy(config->deviceName, "recorder", 8);
            config->deviceNo = 7;
        });
        // The list of boxes grows over the cases, so each case compares with the count it started
        // from.
        const size_t boxes = Boxes().size();
        // The log starts after Store, whose own write would otherwise be counted as the page's.
        EngineCallLog log;
        WithPage(DisplayAdvancePageProc, [&](HWND page) {
            Type(page, IDC_ADV_NAME, c.name);
            Type(page, IDC_ADV_NUMBER, c.number);
            // The answer has to be ready before the click, because the box opens while the click
            // is being handled.
            if (*c.hint) AnswerNextBox(IDOK);
            ClickControl(page, IDC_DISPLAY_PAGE_OK);
            if (*c.hint) {
                // A refused OK leaves the page open with the focus on the field at fault, and
                // WithPage closes the sheet afterwards.
                EXPECT_TRUE(IsWindow(page));
                EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, c.focus));
            }
        });
        bool stored = false;
        for (const EngineCallRecord& r : log.Take()) stored |= r.op == "EngineSetDeviceConfig";
        EXPECT_EQ(stored, !*c.hint);
        if (!*c.hint) {
            // (The engine names a device whose name is empty itself.)
            if (*c.name) {
                EXPECT_EQ(std::string(Stored().deviceName), c.name);
            }
            continue;
        }
        ASSERT_EQ(Boxes().size(), boxes + 1);
        // The text must contain the caption of the refused field, so a hint about the wrong field
        // fails although a box was shown.
        EXPECT_NE(Boxes().back().text.find(Caption("displayset", std::string(c.hint) == "name" ? "devicename"
                                                                                           : "devicenum")),
                  std::string::npos)
            << Boxes().back().text;
        EXPECT_EQ(std::string(Stored().deviceName), "recorder");
    }
}

// Joins the helpers that press keys and tabs on a sheet with the seeded record of the page tests.
class DisplaySheetOkTest : public SheetInputTest<DisplayPagesTest> {};

TEST_F(DisplaySheetOkTest, OkOnTheGeneralPageChecksTheAdvancedPageFirstAndThenStoresBoth) {
    EngineCallLog log;
    // Take empties the log, so each call counts only the writes since the one before.
    auto stores = [&] {
        int n = 0;
        for (const EngineCallRecord& r : log.Take()) n += r.op == "EngineSetDeviceConfig";
        return n;
    };
    RunModal([&] { return OpenDisplaySetDialog(Host()); }, [&](HWND sheet) {
        // The advanced page has index 2 because SetUp's language 1 offers three pages.
        const int advanced = 2;
        HWND page = SheetPage(sheet, IDC_DISPLAY_SHEET, advanced);
        ASSERT_EQ(GetWindowCallbackProc(page), DisplayAdvancePageProc);
        // Two presses lead from the general page over the daylight-saving page to the advanced
        // one, as a user would go.
        PressNextPageKey();
        PressNextPageKey();
        TypeInto(page, IDC_ADV_NUMBER, "0");
        // OK is pressed from the first page, so the refusal has to come from a page that is not in
        // front and has to bring the sheet back to it.
        ClickFirstTab(sheet, IDC_DISPLAY_SHEET);
        ExpectOkRefused(sheet, IDC_DISPLAY_SHEET, 0, {advanced, IDC_ADV_NUMBER}, Caption("displayset", "devicenum"));
        // A fatal failure inside the helper ends only the helper, so it is asked for here before
        // the steps go on.
        if (HasFatalFailure()) return;
        EXPECT_EQ(stores(), 0) << "nothing is stored while one page refuses";
        TypeInto(page, IDC_ADV_NUMBER, "12");
        ClickFirstTab(sheet, IDC_DISPLAY_SHEET);
        ClickControl(SheetPage(sheet, IDC_DISPLAY_SHEET, 0), kSheetOk);
        EXPECT_FALSE(IsWindow(sheet));
    });
    // The pages store one after the other, each with its own write. The count before the
    // correction emptied the log, so these two belong to the second OK alone.
    EXPECT_EQ(stores(), 2) << "the advanced page, then the general page";
    EXPECT_EQ(Stored().deviceNo, 12u);
}

// A name of 32 characters leaves no room for a terminator. The number stored behind it is 8 and
// not 0, so a read past the field would show up as an extra character.
TEST_F(DisplayPagesTest, ANameThatFillsItsFieldIsShownAndStoredWhole) {
    const std::string full(32, 'n');
    Store([&](DeviceConfig* config) {
        std::memcpy(config->deviceName, full.data(), 32);  // no terminator
        config->deviceNo = 8;                               // the byte after it
    });
    WithPage(DisplayAdvancePageProc, [&](HWND page) {
        EXPECT_EQ(Text(page, IDC_ADV_NAME), full);
        ClickControl(page, IDC_DISPLAY_PAGE_APPLY);
    });
    const DeviceConfig stored = Stored();
    // The length is given because the field has no terminator to stop at.
    EXPECT_EQ(std::string(stored.deviceName, sizeof stored.deviceName), full);
    EXPECT_EQ(stored.deviceNo, 8u);
}

TEST_F(DisplayPagesTest, AnAuxiliaryOutputAddsTheVideoOutputRow) {
    // The override lasts until the end of the test. The plus turns the lambda, which captures
    // nothing, into the plain function pointer the table takes.
    EngineOverride aux(&EngineOps::HasAuxOutput, +[] { return 1; });
    WithPage(DisplayAdvancePageProc, [&](HWND page) {
        ASSERT_TRUE(IsWindow(GetDlgItem(page, IDC_ADV_VIDEO_OUT)));
        ClickControl(page, IDC_ADV_VIDEO_OUT);
        ClickControl(page, IDC_DISPLAY_PAGE_OK);
    });
    // The auxiliary output is kept in display[2], while the main output's switch is in display[1].
    EXPECT_EQ(Stored().display[2].outputEnabled, 1);
}

TEST_F(DisplayPagesTest, AUserWithoutTheRightStoresNothingOnEitherPage) {
    SetCurUserLogin(1, 2);
    // The right is checked by each page for itself, so both are tried, each with a fresh log and
    // its own answered box.
    for (WNDPROC proc : {DisplayDstPageProc, DisplayAdvancePageProc}) {
        EngineCallLog log;
        WithPage(proc, [&](HWND page) {
            AnswerNextBox(IDOK);
            ClickControl(page, IDC_DISPLAY_PAGE_OK);
            EXPECT_TRUE(IsWindow(page));
        });
        for (const EngineCallRecord& r : log.Take()) EXPECT_NE(r.op, "EngineSetDeviceConfig");
    }
    // One box from each page; a page that refused silently would leave the count at 1.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
}

// Needs no window: it only asks whether the layout holds each caption that the pages look up, so a
// new caption on a page belongs in this list too.
TEST(DisplayPagesLayout, EveryLookedUpRecordExists) {
    std::vector<LayoutLookup> lookups = {
        {"displayset", "dstset"},      {"displayset", "advanceset"},  {"displayset", "dstenable"},
        {"displayset", "dststart"},    {"displayset", "dstend"},      {"displayset", "dstbias"},
        {"displayset", "minutes_unit"}, {"displayset", "devicename"}, {"displayset", "devicenum"},
        {"displayset", "brightness"},  {"displayset", "contrast"},    {"displayset", "locktime"},
        {"displayset", "eventhint"},   {"displayset", "outputhint"},  {"displayset", "mainout"},
        {"displayset", "videoout"},    {"commons", "ok"},             {"commons", "cancel"},
        {"commons", "apply"},          {"manualrecord", "hint"},      {"useroperation", "name_hint"},
        {"preview", "exceed_range_hint"},
    };
    for (const char* key : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "1st",
                            "2nd", "3rd", "4th", "last", "transparent_11", "transparent_31", "transparent_13",
                            "transparent_no", "idletime_1", "idletime_2", "idletime_5", "idletime_10", "idletime_20",
                            "idletime_30", "idletime_never"})
        lookups.push_back({"displayset", key});
    // The weekday names are looked up under another section than the months and weeks.
    for (const char* key : {"mon", "tue", "wed", "thu", "fri", "sat", "sun"}) lookups.push_back({"handle", key});
    ExpectLayoutLookups(lookups);
}

}  // namespace
