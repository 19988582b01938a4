// The log search dialog: its controls and combos from the layout, the type
// choice refilling the minor types, the search handing the chosen types and
// times to the engine and its hints, the output switch and cursor after an
// overflowing search, every way of closing, and its painting.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "busy_cursor.h"
#include "combo_probe.h"
#include "control.h"
#include "gdi.h"
#include "log_fixture.h"
#include "log_result_dialog.h"
#include "log_search_dialog.h"
#include "log_types.h"
#include "search_time.h"
#include "shared_screen_state.h"

namespace {

// Adds nothing to the shared log fixture; it gives these tests a name of their own, while the host
// window, the scripted engine and the box records come from the base.
class LogSearchTest : public LogScreenTest {};

// Gives the first record with that operation, or null when there is none, which the tests use to
// show that the engine was not asked. The pointer leads into the caller's vector, so that vector
// must outlive it; this is why the result of log.Take() is kept in a local first.
const EngineCallRecord* FindCall(const std::vector<EngineCallRecord>& calls, const char* op) {
    for (const EngineCallRecord& c : calls)
        if (c.op == op) return &c;
    return nullptr;
}

// Selects an entry by its value, not its position, then sends the dialog the selection command
// itself: notification code in the high word, control id in the low word. That command is what
// makes the dialog refill the minor types after a major choice.
void Choose(HWND dialog, int id, int value) {
    HWND combo = GetDlgItem(dialog, id);
    SendMessage(combo, CB_SETCURINDEX, value, 0);
    SendMessage(dialog, MSG_COMMAND, (CBN_SELCHANGE << 16) | id, reinterpret_cast<LPARAM>(combo));
}

// Sends no command to the dialog, unlike Choose: the number only has to be there when the times
// are read from the controls.
void SetSpin(HWND dialog, int id, int value) { SendDlgItemMessage(dialog, id, CB_SETSPINVALUE, value, 0); }

// Reads the controls as they stand now and turns them into local seconds, so it must be called
// while the dialog is open and after the last SetSpin.
int StartOf(HWND dialog) {
    struct tm tm;
    ReadSearchStartTime(&tm, dialog, 0);
    return static_cast<int>(mktime(&tm));
}

int EndOf(HWND dialog) {
    struct tm tm;
    ReadSearchEndTime(&tm, dialog, 0);
    return static_cast<int>(mktime(&tm));
}

TEST_F(LogSearchTest, OpensWithItsControlsAndAllTypesChosen) {
    // The first callback opens the dialog and supplies the result; the second works on the open
    // window and has to close it, or the modal call would not end.
    const int result = RunModal([&] { return OpenLogSearchDialog(Host()); }, [&](HWND dialog) {
        EXPECT_EQ(GetLogSearchWindow(), dialog);
        for (int id : {IDC_LOG_SEARCH, IDCANCEL, IDC_LOG_MAJOR_TYPE, IDC_LOG_MINOR_TYPE, IDC_SEARCH_START_DATE,
                       IDC_SEARCH_START_HOUR, IDC_SEARCH_START_MINUTE, IDC_SEARCH_START_SECOND, IDC_SEARCH_END_DATE,
                       IDC_SEARCH_END_HOUR, IDC_SEARCH_END_MINUTE, IDC_SEARCH_END_SECOND})
            EXPECT_NE(GetDlgItem(dialog, id), nullptr) << id;
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
        HWND major = GetDlgItem(dialog, IDC_LOG_MAJOR_TYPE);
        // "All" plus the four major types, 1 to 4.
        EXPECT_EQ(SendMessage(major, CB_GETCOUNT, 0, 0), 5);
        EXPECT_EQ(SendMessage(major, CB_GETCURINDEX, 0, 0), LOG_TYPE_ALL);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_LOG_MINOR_TYPE, CB_GETCOUNT, 0, 0), 1);
        // The range runs from 0:00:00 to 23:59:59.
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_START_HOUR, CB_GETSPINVALUE, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_END_HOUR, CB_GETSPINVALUE, 0, 0), 23);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_END_SECOND, CB_GETSPINVALUE, 0, 0), 59);
        // A major choice refills the minor types; "all" leaves the one entry.
        Choose(dialog, IDC_LOG_MAJOR_TYPE, LOG_MAJOR_OPERATION);
        // 58 is the size of the full operation table; the shorter variant for some recorders has
        // 52 rows, so this count also depends on the device type the fixture reports.
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_LOG_MINOR_TYPE, CB_GETCOUNT, 0, 0), 58);
        Choose(dialog, IDC_LOG_MAJOR_TYPE, LOG_TYPE_ALL);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_LOG_MINOR_TYPE, CB_GETCOUNT, 0, 0), 1);
        ClickControl(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    // The registry holds HWND_INVALID, not null, when no search dialog is open.
    EXPECT_EQ(GetLogSearchWindow(), HWND_INVALID);
}

TEST_F(LogSearchTest, EveryWayOfClosingClearsTheRegistry) {
    enum How { kCancel, kEscape, kClose };
    // Each way gets a freshly opened dialog, so a handle left behind by one of them shows in its
    // own pass.
    for (How how : {kCancel, kEscape, kClose}) {
        SCOPED_TRACE(how);
        const int result = RunModal([&] { return OpenLogSearchDialog(Host()); }, [&](HWND d) {
            if (how == kCancel) ClickControl(d, IDCANCEL);
            if (how == kEscape) PressKey(1);
            if (how == kClose) SendMessage(d, MSG_CLOSE, 0, 0);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(GetLogSearchWindow(), HWND_INVALID);
    }
}

TEST_F(LogSearchTest, SearchHandsTheChosenTypesAndTimesToTheEngineAndOpensTheList) {
    // Neither entry has the major type chosen below, yet the list must show both: the scripted
    // engine does not filter, so the filter is checked through the recorded arguments instead.
    LogEngine::entries = {MakeEntry(1000, 3, 80), MakeEntry(2000, 2, 36)};
    EngineCallLog log;
    // Kept outside the callback because the controls they are read from are gone when the
    // arguments are compared.
    int start = 0, end = 0;
    RunModal([&] { return OpenLogSearchDialog(Host()); }, [&](HWND dialog) {
        // The major type has to come first: choosing it refills the minor combo, which would
        // discard a minor type chosen earlier.
        Choose(dialog, IDC_LOG_MAJOR_TYPE, LOG_MAJOR_EXCEPTION);
        Choose(dialog, IDC_LOG_MINOR_TYPE, 36);
        SetSpin(dialog, IDC_SEARCH_START_HOUR, 8);
        SetSpin(dialog, IDC_SEARCH_END_MINUTE, 30);
        start = StartOf(dialog);
        end = EndOf(dialog);
        // Queued before the click, because the click itself opens the list. The handler also
        // closes the list, so that the click can return and the cursor and switch can be checked.
        OnNextDialog([&](HWND list) {
            EXPECT_EQ(g_logResultWindow, list);
            EXPECT_EQ(GetHosting(list), dialog);
            EXPECT_EQ(SendDlgItemMessage(list, IDC_LOG_LIST, LVM_GETITEMCOUNT, 0, 0), 2);
            ClickControl(list, IDCANCEL);
        });
        ClickControl(dialog, IDC_LOG_SEARCH);
        EXPECT_EQ(GetCurrentCursorIdx(), NORMAL_CURSOR);
        EXPECT_EQ(GetDispSwitchEnabled(), 1);
        ClickControl(dialog, IDCANCEL);
    });
    const std::vector<EngineCallRecord> calls = log.Take();
    const EngineCallRecord* find = FindCall(calls, "EngineFindRecordFiles");
    ASSERT_NE(find, nullptr);
    // Stops here if arguments are missing, since the lines below index the first four. They are
    // recorded as text, hence the comparison with strings.
    ASSERT_GE(find->args.size(), 4u);
    EXPECT_EQ(find->args[0], "2");
    EXPECT_EQ(find->args[1], "36");
    EXPECT_EQ(find->args[2], std::to_string(start));
    EXPECT_EQ(find->args[3], std::to_string(end));
    // Only the start hour and the end minute were changed, so the other fields keep their opening
    // values: 8:00:00 to 23:30:59 is 54000 + 1800 + 59 = 55859 seconds.
    EXPECT_EQ(end - start, 15 * 3600 + 30 * 60 + 59) << "8:00:00 to 23:30:59";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LogSearchTest, EachOutcomeOfTheSearchAndItsHint) {
    // The two -2 values differ in meaning. From the engine, -2 reports too many entries, and
    // SearchLogEntries turns it into -1 while the list still opens with what was found. From
    // SearchLogEntries, -2 means that the end lies before the start, and the engine is not called
    // at all.
    const struct {
        const char* name;
        int engine;        // EngineFindRecordFiles' answer
        int entries;       // what the result counts
        bool endFirst;     // the end before the start
        int routine;       // SearchLogEntries' result
        const char* hint;  // "section/key" of the box, nullptr for none
        bool opensList;
    } cases[] = {
        {"found", 0, 3, false, 0, nullptr, true},
        {"nothing", 0, 0, false, 0, "searchlog/nologfile", false},
        {"end before start", 0, 3, true, -2, "searchrecord/timehint", false},
        {"too many", -2, 4, false, -1, "searchlog/logoverload", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogEngine::entries.assign(static_cast<size_t>(c.entries), MakeEntry(500, 1, 3));
        LogEngine::searchResult = c.engine;
        EngineCallLog log;
        // Boxes() keeps growing over the cases and over both searches of a case, so the checks
        // compare with the count at this point.
        const size_t boxesBefore = Boxes().size();
        bool listOpened = false;
        RunModal([&] { return OpenLogSearchDialog(Host()); }, [&](HWND dialog) {
            // Minutes and seconds keep their opening values, so the range becomes 1:00:00 to
            // 0:59:59, an end just one second before the start.
            if (c.endFirst) SetSpin(dialog, IDC_SEARCH_END_HOUR, 0), SetSpin(dialog, IDC_SEARCH_START_HOUR, 1);
            // The answer must be queued before the search that raises the box. One answer serves
            // one box, so the click further down needs its own.
            if (c.hint) AnswerNextBox(IDOK);
            // The routine by itself: its result and hint.
            EXPECT_EQ(SearchLogEntries(dialog), c.routine);
            EXPECT_EQ(GetDispSwitchEnabled(), 1) << "switching allowed again";
            EXPECT_EQ(GetCurrentCursorIdx(), NORMAL_CURSOR);
            if (c.hint) {
                ASSERT_EQ(Boxes().size(), boxesBefore + 1);
                const std::string hint(c.hint);
                const std::string section = hint.substr(0, hint.find('/')), key = hint.substr(hint.find('/') + 1);
                // The overflow hint carries the number of entries, so it cannot equal the plain
                // caption; it is searched for the 4 entries of that case.
                if (key == "logoverload")
                    EXPECT_NE(Boxes().back().text.find("4"), std::string::npos) << Boxes().back().text;
                else
                    EXPECT_EQ(Boxes().back().text, Caption(section.c_str(), key.c_str()));
            } else {
                EXPECT_EQ(Boxes().size(), boxesBefore);
            }
            // The button: the same routine, then the list when it found entries.
            if (c.hint) AnswerNextBox(IDOK);
            // When there are too many entries both are queued, the answer for the hint box and the
            // handler for the list, as one click brings up both.
            if (c.opensList)
                OnNextDialog([&](HWND list) {
                    listOpened = true;
                    SendMessage(list, MSG_CLOSE, 0, 0);
                });
            ClickControl(dialog, IDC_LOG_SEARCH);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        EXPECT_EQ(listOpened, c.opensList);
        const std::vector<EngineCallRecord> calls = log.Take();
        // The log spans the direct call and the click, so with the end before the start neither of
        // them may have reached the engine.
        EXPECT_EQ(FindCall(calls, "EngineFindRecordFiles") != nullptr, !c.endFirst);
    }
}

// At namespace scope because the engine override takes a plain function, which cannot capture a
// local of the test.
UserConfig g_logUsers;

int ServeLogUsers(UserConfig* users) {
    *users = g_logUsers;
    return 0;
}

TEST_F(LogSearchTest, SearchNeedsTheRightToReadTheLog) {
    // Starts from empty rows, so that no right is set for either user except what this test
    // writes.
    g_logUsers = UserConfig{};
    std::strcpy(g_logUsers.rows[0].name, "admin");
    std::strcpy(g_logUsers.rows[1].name, "guest");  // no rights at all
    EngineOverride users(&EngineOps::GetUserConfig, ServeLogUsers);
    SetCurUserLogin(1, 2);
    // The engine has entries to offer, so a list that stays closed is due to the missing right and
    // not to an empty result.
    LogEngine::entries.assign(2, MakeEntry(1, 1, 1));
    EngineCallLog log;
    RunModal([&] { return OpenLogSearchDialog(Host()); }, [&](HWND dialog) {
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_LOG_SEARCH);  // no list opens
        // A refused search leaves the search dialog open and registered.
        EXPECT_EQ(GetLogSearchWindow(), dialog);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
    const std::vector<EngineCallRecord> calls = log.Take();
    EXPECT_EQ(FindCall(calls, "EngineFindRecordFiles"), nullptr);
}

TEST_F(LogSearchTest, AnOverflowInTheLiveViewLeavesSwitchingAllowed) {
    SetScreenMode(SCREEN_MODE_LIVE);
    LogEngine::searchResult = -2;
    LogEngine::entries.assign(2, MakeEntry(1, 1, 1));
    RunModal([&] { return OpenLogSearchDialog(Host()); }, [&](HWND dialog) {
        // The callback runs while the hint box is up, so inside SearchLogEntries: the output
        // switch is still forbidden there and is allowed again only by the time the routine
        // returns.
        AnswerNextBox(IDOK, [&](HWND) { EXPECT_EQ(GetDispSwitchEnabled(), 0) << "forbidden while the engine searched"; });
        EXPECT_EQ(SearchLogEntries(dialog), -1);
        EXPECT_EQ(GetDispSwitchEnabled(), 1);
        EXPECT_EQ(GetCurrentCursorIdx(), NORMAL_CURSOR);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

TEST_F(LogSearchTest, PaintsItsLabelsAndTheBottomBand) {
    RunModal([&] { return OpenLogSearchDialog(Host()); }, [&](HWND dialog) {
        // Lets pending paint messages run first; the pixels below are read from the screen.
        Pump();
        Rect rc{};
        GetWindowRect(dialog, &rc);
        Rect client{};
        GetClientRect(dialog, &client);
        // The band under the buttons, left of the first one.
        EXPECT_EQ(Pixel(rc.left + 20, rc.bottom - 10), 0x282725u);
        // Some white text where the major type's label stands.
        const Point at = CentreOf(GetDlgItem(dialog, IDC_LOG_MAJOR_TYPE));
        int white = 0;
        // Counts white pixels in a strip 16 high that ends 100 short of the combo's centre. Asking
        // for more than 10 shows that text is there without tying the test to a font's shapes.
        for (int x = rc.left + 160; x < at.x - 100; ++x)
            for (int y = at.y - 8; y < at.y + 8; ++y) white += Pixel(x, y) == 0xFFFFFFu;
        EXPECT_GT(white, 10);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

// Esc while a drop-down is open closes the list (or the calendar) and
// leaves the dialog with what was changed; the next Esc closes the dialog.
TEST_F(LogSearchTest, EscClosesAnOpenDropDownBeforeTheDialog) {
    for (int id : {IDC_LOG_MAJOR_TYPE, IDC_SEARCH_START_DATE}) {
        SCOPED_TRACE(id);
        RunModal([&] { return OpenLogSearchDialog(Host()); }, [&](HWND dialog) {
            // A changed value to look for after the first Esc, which must close only the drop-down
            // and leave the 5 in place.
            SetSpin(dialog, IDC_SEARCH_START_HOUR, 5);
            HWND combo = GetDlgItem(dialog, id);
            const Point button = ComboButtonA(combo);
            Click(button.x, button.y);
            // Without an open drop-down the first Esc would go to the dialog, and the checks after
            // it would mean nothing.
            ASSERT_TRUE(DroppedDown(combo));
            PressKey(KEY_ESC);
            ASSERT_TRUE(IsWindow(dialog)) << "the first Esc closed the dialog";
            EXPECT_FALSE(DroppedDown(combo));
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_START_HOUR, CB_GETSPINVALUE, 0, 0), 5);
            PressKey(KEY_ESC);
            EXPECT_FALSE(IsWindow(dialog));
        });
        EXPECT_EQ(GetLogSearchWindow(), HWND_INVALID);
    }
}

// Collects section and key pairs and checks them against the layout in one go, with no dialog
// open. A text newly looked up by the log screens has to be added here by hand, unless it comes
// from a type table.
TEST(LogSearchLayout, EveryRecordTheLogScreensLookUpIsThere) {
    std::vector<LayoutLookup> lookups = {
        {"searchlog", "searchlog"}, {"commons", "cancel"},      {"searchlog", "maintype"},
        {"searchlog", "vicetype"},  {"searchlog", "start_time"}, {"searchlog", "stop_time"},
        {"searchlog", "nologfile"}, {"searchrecord", "timehint"}, {"searchrecord", "recordall"},
        {"searchlog", "logoverload"}, {"manualrecord", "hint"},  {"searchlog", "detail"},
        {"searchlog", "play"},      {"searchlog", "dumpout"},    {"searchlog", "return"},
        {"searchlog", "paratype"},  {"searchlog", "recordtime"}, {"alarmset", "itemselect"},
        {"diskmanager", "hint"},    {"searchlog", "detailtype"}, {"searchlog", "panelusername"},
        {"searchlog", "netusername"}, {"searchlog", "hostaddr"}, {"searchlog", "channelno"},
        {"searchlog", "description"}, {"searchlog", "preinfo"},  {"searchlog", "nextinfo"},
        {"commons", "cancel_ok"},   {"searchlog", "logdetail_title"}, {"searchlog", "param_hddcycle"},
        {"searchlog", "param_recplan"}, {"userset", "permission"},
    };
    for (const char* k : {"serial", "firmware", "model", "alarminno", "alarmoutno", "harddiskno", "transchan",
                          "voicechan", "voicechan_type0", "voicechan_type1", "trans_type1", "trans_type2"})
        lookups.push_back({"searchlog", k});
    // Walks each table up to LOG_TABLE_COUNT, so a new row is covered without a change here. Keys
    // shared by a table and its variants are simply looked up more than once.
    for (int t = 0; t < LOG_TABLE_COUNT; ++t)
        for (const TypeTextRow& r : GetLogTypeTable(static_cast<LogTypeTable>(t))) lookups.push_back({"searchlog", r.key});
    ExpectLayoutLookups(lookups);
}

}  // namespace
