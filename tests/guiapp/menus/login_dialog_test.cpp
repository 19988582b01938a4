// The login dialog in the running window system: the user list from the
// engine's table (named rows only, each logging in its own row), the
// password handed to the engine whole, the hints of the refusals and the
// three tries, and every way out leaving the login state and window right.
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "button_row.h"
#include "combo_probe.h"
#include "config.h"
#include "control.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "login_dialog.h"
#include "screen_harness.h"
#include "user_rights.h"

namespace {

// What the engine's user table holds for a test, and what EngineLogin saw.
struct FakeUsers {
    // Rows a test leaves alone stay all zero, which reads as a row without a name. FakeGetUsers
    // hands out this table as it is at the moment of the call.
    UserConfig table{};
    std::vector<int> answers;  // EngineLogin's results, in turn; 0 when used up
    // FakeLogin adds to both on each call, so equal positions belong to the same attempt, refused
    // attempts included.
    std::vector<std::string> names, passwords;
};
// At namespace scope because the fakes below are plain functions with no object to keep their
// state in. SetUp replaces it whole, so no attempt or answer leaks into the next test.
FakeUsers g_fake;

// Writes a name the way a fixed-width field holds it: padded with zeros when shorter, cut at
// USER_NAME_LEN when longer. A name that fills the field has no zero after it, a case the list
// test relies on. The row must lie inside the table.
void SetRow(int row, const char* name) {
    // Clears first, so a short name over a longer one keeps no tail: "bob" over "admin" would
    // otherwise read "bobin".
    std::memset(g_fake.table.rows[row].name, 0, USER_NAME_LEN);
    std::memcpy(g_fake.table.rows[row].name, name, std::min<size_t>(std::strlen(name), USER_NAME_LEN));
}

int FakeGetUsers(UserConfig* users) {
    *users = g_fake.table;
    return 0;
}

// Stands in for the engine's login. It notes the attempt before it answers, so a refusal is
// recorded like a success. Both strings are read up to their terminating zero, so the caller has
// to end a full-length name itself.
int FakeLogin(const char* user, const char* password, int, int, int, int* loginId, int) {
    g_fake.names.emplace_back(user);
    g_fake.passwords.emplace_back(password);
    *loginId = 77;
    // An empty queue means acceptance: with answers {1, 1} the first two attempts are refused and
    // the third gets 0.
    if (g_fake.answers.empty()) return 0;
    const int rc = g_fake.answers.front();
    g_fake.answers.erase(g_fake.answers.begin());
    return rc;
}

// Puts two named users and a scripted login behind the dialog. A test changes g_fake before it
// opens the dialog and reads the recorded attempts afterwards.
class LoginTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Before the rows are set, as this wipes the table too.
        g_fake = FakeUsers{};
        SetRow(0, "admin");
        SetRow(1, "bob");
        // After the harness has put the engine back to its defaults.
        users_.emplace(&EngineOps::GetUserConfig, FakeGetUsers);
        login_.emplace(&EngineOps::Login, FakeLogin);
    }
    void TearDown() override {
        // The overrides go in reverse order of their setting and before the base class takes its
        // own state down.
        login_.reset();
        users_.reset();
        ScreenTest::TearDown();
    }
    // Optional, because the fixture's members are built before SetUp runs, while the overrides
    // have to wait for the harness's reset.
    std::optional<EngineOverride<decltype(EngineOps::GetUserConfig)>> users_;
    std::optional<EngineOverride<decltype(EngineOps::Login)>> login_;

    int Open() { return OpenLoginDialog(Host()); }
    static std::string Text(HWND dialog, int id) {
        // Zeroed, so a control that writes nothing reads as an empty string.
        char text[64] = {};
        SendDlgItemMessage(dialog, id, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Sets the text by message, past the keyboard. The test of the typing limit presses keys
    // instead.
    static void SetPassword(HWND dialog, const char* text) {
        SendDlgItemMessage(dialog, IDC_LOGIN_PASSWORD, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    // The entry is a place in the list, not a row of the user table: with names in rows 0, 2 and
    // 5, entry 1 stands for row 2.
    static void ChooseEntry(HWND dialog, int entry) {
        HWND combo = GetDlgItem(dialog, IDC_LOGIN_USER);
        // The selection changes first, so that whoever handles the notification below already
        // finds the new entry.
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        // What the combo box tells its dialog when the user picks an entry.
        SendMessage(dialog, MSG_COMMAND, (CBN_SELCHANGE << 16) | IDC_LOGIN_USER, reinterpret_cast<LPARAM>(combo));
    }
    // Reads the list in its shown order. An error count below zero gives an empty result, like an
    // empty list.
    std::vector<std::string> Entries(HWND dialog) {
        std::vector<std::string> entries;
        const LRESULT count = SendDlgItemMessage(dialog, IDC_LOGIN_USER, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // Declared inside the loop, so no entry can show the rest of the one before. It must
            // hold the longest name and its end.
            char text[64] = {};
            SendDlgItemMessage(dialog, IDC_LOGIN_USER, CB_GETLBTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
};

// Refusals run admin, admin, bob, bob, bob. With one count for both users the dialog would already
// be gone at bob's first refusal, the third in all.
TEST_F(LoginTest, ThreeRefusalsCloseTheDialogButAnotherUserStartsTheCountAgain) {
    // Exactly as many refusals as clicks; a sixth attempt would be accepted.
    g_fake.answers = {1, 1, 1, 1, 1};
    for (int i = 0; i < 5; ++i) AnswerNextBox(IDOK);
    // Starts as logged in, so that the 0 read inside the dialog proves that opening it cleared the
    // state.
    SetLoginState(1);
    RunModal([&] { return Open(); }, [&](HWND dialog) {
        EXPECT_EQ(GetLoginState(), 0) << "nobody is logged in while the dialog asks";
        EXPECT_EQ(GetLoginWindow(), dialog);
        // Set once although code 1 empties the field. The later attempts still reach the engine,
        // as the five recorded names show.
        SetPassword(dialog, "wrong");
        ClickControl(dialog, IDC_LOGIN_OK);
        ClickControl(dialog, IDC_LOGIN_OK);
        ChooseEntry(dialog, 1);
        ClickControl(dialog, IDC_LOGIN_OK);
        ClickControl(dialog, IDC_LOGIN_OK);
        EXPECT_TRUE(IsWindow(dialog)) << "two refusals for each user";
        ClickControl(dialog, IDC_LOGIN_OK);
        EXPECT_FALSE(IsWindow(dialog)) << "the third refusal for bob";
    });
    EXPECT_EQ(g_fake.names, (std::vector<std::string>{"admin", "admin", "bob", "bob", "bob"}));
    // The refusal that closes the dialog shows its hint as well.
    EXPECT_EQ(Boxes().size(), 5u);
    EXPECT_EQ(GetLoginState(), 0);
    EXPECT_EQ(GetLoginWindow(), HWND_INVALID);
}

// Each case opens a dialog of its own and is refused once, so the limit of three tries does not
// come into play.
TEST_F(LoginTest, EachRefusalShowsItsHintAndEmptiesThePasswordOrKeepsIt) {
    struct Case {
        int code;
        const char* key;
        bool emptied;
    } cases[] = {
        {1, "login_err_passwd", true},     {31, "login_err_maxuser", false},  {34, "login_err_netpasswd", true},
        {36, "login_err_mac", false},      {-5, "login_err_passwd", true},
    };
    for (const Case& c : cases) {
        // The code is part of the trace because two cases share the key login_err_passwd.
        SCOPED_TRACE(c.key + std::string(" code ") + std::to_string(c.code));
        g_fake.answers = {c.code};
        AnswerNextBox(IDOK);
        RunModal([&] { return Open(); }, [&](HWND dialog) {
            SetPassword(dialog, "1234");
            ClickControl(dialog, IDC_LOGIN_OK);
            // Boxes pile up over the loop; the last one belongs to this case.
            EXPECT_EQ(Boxes().back().text, Caption("lock", c.key));
            EXPECT_EQ(Text(dialog, IDC_LOGIN_PASSWORD), c.emptied ? "" : "1234");
            // Where the password was emptied, the focus has to be back in its field for the next
            // try. Where it was kept, the focus is left unchecked.
            if (c.emptied) EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDC_LOGIN_PASSWORD));
            ClickControl(dialog, IDCANCEL);
        });
    }
}

TEST_F(LoginTest, ASixteenCharacterPasswordReachesTheEngineWholeAndNoMoreCanBeTyped) {
    RunModal([&] { return Open(); }, [&](HWND dialog) {
        // The keys go to the focused control, so the field needs the focus before the first press.
        SetFocusChild(GetDlgItem(dialog, IDC_LOGIN_PASSWORD));
        const int digits[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};  // 1 .. 0
        // One press more than fits. The index wraps after ten, so the seventeenth press is
        // digits[6], a "7", and it must be missing from the text.
        for (int i = 0; i < 17; ++i) PressKey(digits[i % 10]);
        EXPECT_EQ(Text(dialog, IDC_LOGIN_PASSWORD), "1234567890123456");
        ClickControl(dialog, IDC_LOGIN_OK);
    });
    // Asserted, since the next line reads the first element.
    ASSERT_EQ(g_fake.passwords.size(), 1u);
    EXPECT_EQ(g_fake.passwords[0], "1234567890123456");
    EXPECT_EQ(GetLoginState(), 1);
}

// Named rows 0, 2 and 5 become entries 0, 1 and 2. The gaps make a mix-up of entry and row
// visible: entry 1 taken as a row would be an unnamed one.
TEST_F(LoginTest, TheListHoldsNamedRowsAndTheChosenEntryLogsInItsOwnRow) {
    g_fake.table = UserConfig{};
    SetRow(0, "admin");
    SetRow(2, "bob");
    SetRow(5, "abcdefghijklmnopqrstuvwxyz012345");  // fills its field, no end
    // Set beforehand, so that the 0 after the login shows that the login cleared it.
    SetLoginRequired(1);
    RunModal([&] { return Open(); }, [&](HWND dialog) {
        EXPECT_EQ(Entries(dialog),
                  (std::vector<std::string>{"admin", "bob", "abcdefghijklmnopqrstuvwxyz012345"}));
        EXPECT_EQ(Text(dialog, IDC_LOGIN_USER), "admin") << "starts on the first";
        ChooseEntry(dialog, 1);
        SetPassword(dialog, "pw");
        ClickControl(dialog, IDC_LOGIN_OK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    EXPECT_EQ(g_fake.names, std::vector<std::string>{"bob"});
    EXPECT_EQ(GetCurUserIndex(), 2);
    // The id FakeLogin hands out, passed on to the login state.
    EXPECT_EQ(GetCurLoginId(), 77);
    EXPECT_EQ(GetLoginState(), 1);
    EXPECT_EQ(GetLoginRequired(), 0);
    // The full-length name logs in its row with its 32 characters.
    RunModal([&] { return Open(); }, [&](HWND dialog) {
        // Entry 2 is table row 5.
        ChooseEntry(dialog, 2);
        ClickControl(dialog, IDC_LOGIN_OK);
    });
    // The field in the table has no terminating zero, so this exact match also shows that the name
    // was ended before it went to the engine.
    EXPECT_EQ(g_fake.names.back(), "abcdefghijklmnopqrstuvwxyz012345");
    EXPECT_EQ(GetCurUserIndex(), 5);
}

// The user list drops as tall as its rows and its frame: the one row of a
// fresh recorder (admin) stood over an empty block two rows high. Two rows
// the same; more users than the dialog has room for show the rows that fit,
// with the list's scroll bar. Opened by a click on the arrow; the list's
// window, and the frame under its last row: what the dialog showed there.
TEST_F(LoginTest, TheUserListDropsAsTallAsItsRows) {
    // int{} gives the braced list a single element type, which its deduction needs.
    for (const int users : {1, 2, int{USER_COUNT}}) {
        SCOPED_TRACE(std::to_string(users) + " users");
        g_fake.table = UserConfig{};
        SetRow(0, "admin");
        for (int row = 1; row < users; ++row) SetRow(row, ("user" + std::to_string(row)).c_str());
        RunModal([&] { return Open(); }, [&](HWND dialog) {
            const HWND combo = GetDlgItem(dialog, IDC_LOGIN_USER);
            const ListboxData* rows = LbData(CbData(combo)->list);
            ASSERT_EQ(rows->count, users);
            const Rect under = DropDownPastRows(combo);
            // Taken while the list is still closed; the same area is compared again with the list
            // open.
            const std::vector<uint32_t> before = Pixels(under);
            const Point arrow = ComboButtonA(combo);
            Click(arrow.x, arrow.y);
            ASSERT_TRUE(DroppedDown(combo));
            EXPECT_EQ(DropDownHeightFault(combo), "");
            // One or two rows must be in view together. A full table must leave some rows to
            // scrolling.
            if (users < 3) EXPECT_GE(rows->visibleCount, users) << "every row in view";
            else EXPECT_LT(rows->visibleCount, users) << "more rows than the dialog has room for";
            EXPECT_TRUE(Pixels(under) == before) << "nothing of the list under its last row";
            // Esc takes back the open list and leaves the dialog standing, so Cancel is still
            // there to be clicked.
            PressKey(KEY_ESC);
            ASSERT_FALSE(DroppedDown(combo));
            ClickControl(dialog, IDCANCEL);
        });
    }
}

TEST_F(LoginTest, WithoutANamedRowOkCallsNothing) {
    g_fake.table = UserConfig{};
    // Starts before the dialog opens, so it covers the opening as well as the click.
    EngineCallLog log;
    RunModal([&] { return Open(); }, [&](HWND dialog) {
        EXPECT_TRUE(Entries(dialog).empty());
        ClickControl(dialog, IDC_LOGIN_OK);
        EXPECT_TRUE(IsWindow(dialog));
        ClickControl(dialog, IDCANCEL);
    });
    for (const EngineCallRecord& r : log.Take()) EXPECT_NE(r.op, "EngineLogin");
    EXPECT_TRUE(g_fake.names.empty());
    EXPECT_EQ(GetLoginState(), 0);
}

// Unlike the test above, the table has named rows here; what is missing is a selection.
TEST_F(LoginTest, WithNoEntryShownOkCallsNothing) {
    RunModal([&] { return Open(); }, [&](HWND dialog) {
        SendDlgItemMessage(dialog, IDC_LOGIN_USER, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("nobody"));
        // The premise of the test: a text that matches no entry leaves the combo box at -1. Taken
        // for the first entry, that would log in admin.
        ASSERT_EQ(SendDlgItemMessage(dialog, IDC_LOGIN_USER, CB_GETCURSEL, 0, 0), -1);
        ClickControl(dialog, IDC_LOGIN_OK);
        EXPECT_TRUE(IsWindow(dialog));
        ClickControl(dialog, IDCANCEL);
    });
    EXPECT_TRUE(g_fake.names.empty()) << "no row logs in for a name nobody has";
}

TEST_F(LoginTest, EveryWayOutLeavesNobodyLoggedInAndNoLoginWindow) {
    enum Road { CANCEL, ESCAPE, OWN_CLOSE };
    // The three roads enter differently: a click on a button, a key through the keyboard input and
    // a message straight to the dialog.
    for (Road road : {CANCEL, ESCAPE, OWN_CLOSE}) {
        SCOPED_TRACE(road);
        RunModal([&] { return Open(); }, [&](HWND dialog) {
            switch (road) {
            case CANCEL: ClickControl(dialog, IDCANCEL); break;
            case ESCAPE: PressKey(KEY_ESC); break;
            case OWN_CLOSE: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
            }
            EXPECT_FALSE(IsWindow(dialog));
        });
        EXPECT_EQ(GetLoginState(), 0);
        EXPECT_EQ(GetLoginWindow(), HWND_INVALID);
        EXPECT_TRUE(g_fake.names.empty());
    }
}

TEST_F(LoginTest, RequireLoginRunsTheDialogAndReadsItsOutcome) {
    SetLoginRequired(1);
    // Queued before the call, because RequireLogin returns when its dialog has ended and leaves no
    // later moment to act.
    OnNextDialog([&](HWND dialog) { ClickControl(dialog, IDCANCEL); });
    EXPECT_EQ(RequireLogin(Host()), 0);
    // No answer is queued in g_fake, so the login is accepted, even with an empty password.
    OnNextDialog([&](HWND dialog) { ClickControl(dialog, IDC_LOGIN_OK); });
    EXPECT_EQ(RequireLogin(Host()), 1);
    EXPECT_EQ(GetLoginRequired(), 0);
    EXPECT_EQ(RequireLogin(Host()), 1) << "no dialog once logged in";
}

TEST_F(LoginTest, TheDialogTakesItsOutputsMenuShareAndDrawsItsBand) {
    struct Case {
        int output;
        const MenuInfo* menu;
    } cases[] = {{DISP_DEV_VGA, &SystemInfo}, {DISP_DEV_CVBS, &CVBS_SysInfo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // Before the dialog opens, since its size is taken from the output's menu record.
        UseOutput(c.output);
        RunModal([&] { return Open(); }, [&](HWND dialog) {
            Pump();
            Rect rc{};
            GetWindowRect(dialog, &rc);
            // Three fifths of the menu's width by a third of its height, with one pixel allowed
            // for rounding: a menu 1000 wide gives a dialog of 599 to 601.
            EXPECT_NEAR(rc.right - rc.left, c.menu->win_width * 3 / 5, 1);
            EXPECT_NEAR(rc.bottom - rc.top, c.menu->win_height / 3, 1);
            for (int id : {int{IDC_LOGIN_USER}, int{IDC_LOGIN_PASSWORD}, int{IDC_LOGIN_OK}, IDCANCEL})
                EXPECT_NE(GetDlgItem(dialog, id), HWND_INVALID) << id;
            if (c.output == DISP_DEV_VGA) {
                Rect client{};
                GetClientRect(dialog, &client);
                // Pixel reads screen coordinates, so the client area's lower left corner is
                // converted first.
                ClientToScreen(dialog, &client.left, &client.bottom);
                EXPECT_EQ(Pixel(client.left + 4, client.bottom - 3), 0x282725u) << "the dark band";
            }
            ClickControl(dialog, IDCANCEL);
        });
    }
}

// Puts the button row checks on top of LoginTest, so the dialog opens with the same two users and
// scripted login.
class LoginLayoutTest : public ButtonRowTest<LoginTest> {};

TEST_F(LoginLayoutTest, OkAndCancelStandApartAndClearOfTheRightEdgeOnBothOutputs) {
    for (const int output : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
        SCOPED_TRACE(output);
        UseOutput(output);
        RunModal([&] { return Open(); }, [&](HWND dialog) {
            Pump();
            ExpectButtonRowApart(dialog, {IDC_LOGIN_OK, IDCANCEL}, 8);
            ClickControl(dialog, IDCANCEL);
        });
    }
}

// Needs no open dialog. The four login_err keys are the ones the refusal test expects, so a
// missing text shows up here by name.
TEST(LoginLayout, EveryRecordTheDialogLooksUpIsThere) {
    ExpectLayoutLookups({{"lock", "username"},
                         {"lock", "password"},
                         {"lock", "ok"},
                         {"lock", "cancel"},
                         {"lock", "login_err_maxuser"},
                         {"lock", "login_err_netpasswd"},
                         {"lock", "login_err_mac"},
                         {"lock", "login_err_passwd"},
                         {"setpasswd", "setpasswd_hint"}});
}

}  // namespace
