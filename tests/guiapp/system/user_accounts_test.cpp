// The account list, the add/edit-user dialog and the password change in the
// running window system, over the simulated engine's user table: what each
// writes, the refusals and their hints, the level defaults and cancel, and
// what no screen may show (stored passwords).
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "list_rows.h"
#include "control.h"
#include "control_listview.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "password_edit_dialog.h"
#include "screen_harness.h"
#include "user_edit_dialog.h"
#include "user_rights.h"
#include "user_set_dialog.h"
#include "user_table.h"

namespace {

// Clearing the row first leaves its level, rights and MAC at zero, so a test sets just the fields
// it cares about. The change is made in the caller's table alone; the engine sees it once
// EngineSetUserConfig is called.
void SetRow(UserConfig& users, int row, const char* name, const char* password) {
    users.rows[row] = UserRow{};
    // strncpy pads a short name with zeros but adds no terminator to one that fills all
    // USER_NAME_LEN bytes, so rows are read back through Name() and Password(), which stop at the
    // field's end.
    std::strncpy(users.rows[row].name, name, USER_NAME_LEN);
    std::strncpy(users.rows[row].password, password, USER_PASSWORD_LEN);
}

// Reads the engine's own table anew on each call. GetUserConfig() returns the cached copy the
// screens work on, and the two can differ while a dialog is open, so tests pick the one they mean
// to check.
UserConfig Stored() {
    UserConfig users{};
    EngineGetUserConfig(&users);
    return users;
}

// The length is bounded by the field, so a name without a terminator yields exactly USER_NAME_LEN
// characters and does not run on into the next field.
std::string Name(const UserRow& row) { return std::string(row.name, strnlen(row.name, USER_NAME_LEN)); }
std::string Password(const UserRow& row) {
    return std::string(row.password, strnlen(row.password, USER_PASSWORD_LEN));
}

// Adds each comparison as 0 or 1. An operation that was not called gives 0, which is how the tests
// show that a refusal or a cancel stored nothing.
int Count(const std::vector<EngineCallRecord>& calls, const char* op) {
    int n = 0;
    for (const EngineCallRecord& c : calls) n += c.op == op;
    return n;
}

// The engine's level defaults, given through the seam: level 0 grants the
// local playback bit, level 1 the local record bit too.
int GiveLevelDefaults(UserRow* row, int level) {
    // The bitwise or binds tighter than the conditional, so level 0 gets playback alone and any
    // other level gets both bits. A null row is passed over and still reported as success.
    if (row) row->rights = level == 0 ? USER_RIGHT_LOCAL_PLAYBACK : USER_RIGHT_LOCAL_PLAYBACK | USER_RIGHT_LOCAL_RECORD;
    return 0;
}

// The result lives outside the fixture because the override is a plain function that can hold no
// state. SetUp puts it back to 0, so a failure chosen by one test does not reach the next.
int g_accountsSetResult = 0;
// Returns the chosen result without touching any table, so while it stands in for the engine's
// write the stored accounts stay as they were.
int FailingSet(int, const UserConfig*) { return g_accountsSetResult; }

// Gives each test three accounts, with the administrator in row 0 logged in. The With helpers open
// one dialog as the user would, run the test's steps inside its modal loop and return when it has
// closed, so stored results are checked after them.
class UserAccountsTest : public ScreenTest {
protected:
    // The order matters: the base class brings up the screen first, then the engine gets its
    // table, then the cache is reloaded from it, and last the login names a row of that table.
    void SetUp() override {
        ScreenTest::SetUp();
        UserConfig users{};
        SetRow(users, 0, "admin", "secret0");
        SetRow(users, 1, "alice", "pw1");
        SetRow(users, 2, "bob", "pw2");
        // Bob is at level 1 while alice stays at 0, so both levels an ordinary account is offered
        // occur in the table.
        users.rows[2].level = 1;
        EngineSetUserConfig(0, &users);
        // Without this reload the cached table would still hold what was there before the write,
        // and the dialogs would edit other accounts than the engine stores.
        RefreshUserConfig();
        SetCurUserLogin(0, 1);
        g_accountsSetResult = 0;
    }

    static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    // Sets the whole text at once, replacing what the field held; no key presses are simulated.
    static void Type(HWND dialog, int id, const char* text) { SetWindowText(Item(dialog, id), text); }
    // The buffer starts zeroed and one byte is held back from the length given, so the result is
    // terminated. Text beyond 79 characters would be cut, which is longer than anything compared
    // here.
    static std::string Text(HWND dialog, int id) {
        char text[80] = {};
        SendMessage(Item(dialog, id), MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void Select(HWND list, int position) { SendMessage(list, LVM_SELECTITEM, position, 0); }
    static int Rows(HWND dialog) {
        return static_cast<int>(SendMessage(Item(dialog, IDC_USER_LIST), LVM_GETITEMCOUNT, 0, 0));
    }
    static std::string Cell(HWND dialog, int row, int column) {
        return ListCellText(Item(dialog, IDC_USER_LIST), row, column);
    }
    // The steps may have closed the dialog themselves, so it is closed here only if it still
    // exists. A dialog left open would keep the modal call from returning.
    void WithList(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenUserSetDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // Opens the add/edit dialog for (mode, row) and runs steps in it.
    void WithEdit(int mode, int row, const std::function<void(HWND)>& steps) {
        // The mode and row must be set before the dialog opens, since the opener takes no such
        // arguments and refuses a row outside the table.
        SetEditUser(mode, row);
        RunModal([&] { return OpenUserEditDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    void WithPassword(int row, const std::function<void(HWND)>& steps) {
        // The password change takes its account from the same setting as the edit dialog, so
        // WithEdit and WithPassword each set it anew and do not depend on what ran before.
        SetEditUser(USER_EDIT_OWN_PASSWORD, row);
        RunModal([&] { return OpenEditPasswordDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
};

TEST_F(UserAccountsTest, TheListShowsEveryUsedRowWithItsLevelAndMac) {
    UserConfig users = Stored();
    users.rows[1].mac[0] = 0x1a;
    users.rows[1].mac[5] = 0xff;
    users.rows[2].level = 2;
    // An outside row may fill its 32 name bytes without a terminator.
    std::memset(users.rows[3].name, 'x', USER_NAME_LEN);
    // Rows 0 to 3 now carry a name and the rest are empty, so the list must show four lines and
    // not USER_COUNT.
    EngineSetUserConfig(0, &users);
    WithList([&](HWND dialog) {
        ASSERT_EQ(Rows(dialog), 4);
        // The first column counts from 1, so table row 0 is shown as "1".
        EXPECT_EQ(Cell(dialog, 0, 0), "1");
        EXPECT_EQ(Cell(dialog, 1, 1), "alice");
        EXPECT_EQ(Cell(dialog, 1, 2), Caption("userset", "low"));
        // Each MAC byte is written as two lower-case hex digits with its leading zero: 0x1a, four
        // zero bytes and 0xff give this text.
        EXPECT_EQ(Cell(dialog, 1, 3), "1a:00:00:00:00:ff");
        EXPECT_EQ(Cell(dialog, 2, 2), Caption("userset", "high"));
        EXPECT_EQ(Cell(dialog, 3, 1), std::string(USER_NAME_LEN, 'x'));
        EXPECT_EQ(GetFocusChild(dialog), Item(dialog, IDCANCEL));
    });
}

// The administrator holds every right: the table a recorder ships with lists
// it at the high level, which no other account is offered.
TEST_F(UserAccountsTest, TheShippedAdministratorIsListedHigh) {
    // Drops the three accounts SetUp stored and leaves the engine's own starting table, which
    // holds a single account. The cache must be reloaded afterwards to follow it.
    ResetEngineStore();
    RefreshUserConfig();
    WithList([&](HWND dialog) {
        ASSERT_EQ(Rows(dialog), 1);
        EXPECT_EQ(Cell(dialog, 0, 1), "admin");
        EXPECT_EQ(Cell(dialog, 0, 2), Caption("userset", "high"));
    });
}

TEST_F(UserAccountsTest, AddingWritesTheNewRowWithItsLevelDefaults) {
    EngineOverride levels(&EngineOps::SetUserLevelRights, GiveLevelDefaults);
    EngineCallLog log;
    WithList([&](HWND list) {
        // The handler is registered before the click because the click opens the form modally and
        // does not return until the form has closed.
        OnNextDialog([&](HWND dialog) {
            EXPECT_EQ(GetWindowCaption(dialog), Caption("userset", "adduser"));
            Type(dialog, IDC_USEREDIT_NAME, "carol_2");
            Type(dialog, IDC_USEREDIT_PASSWORD, "abc");
            Type(dialog, IDC_USEREDIT_CONFIRM, "abc");
            Type(dialog, IDC_USEREDIT_MAC, "00:11:22:33:44:55");
            ClickControl(dialog, IDC_USEREDIT_OK);
            EXPECT_FALSE(IsWindow(dialog));
        });
        ClickControl(list, IDC_USER_ADD);
        // Rows 0 to 2 were in use, so carol_2 takes row 3 and the list, still open behind the
        // form, must now count four.
        EXPECT_EQ(Rows(list), 4) << "refilled";
    });
    const std::vector<EngineCallRecord> calls = log.Take();
    EXPECT_EQ(Count(calls, "EngineSetUserLevelRights"), 1);
    EXPECT_EQ(Count(calls, "EngineSetUserConfig"), 1);
    EXPECT_EQ(Count(calls, "EngineSaveParams"), 1);
    const UserConfig users = Stored();
    EXPECT_EQ(Name(users.rows[3]), "carol_2");
    EXPECT_EQ(Password(users.rows[3]), "abc");
    // The new account is at level 0, for which GiveLevelDefaults grants playback and no record
    // bit. This shows that the rights came from the engine's defaults.
    EXPECT_EQ(users.rows[3].rights, USER_RIGHT_LOCAL_PLAYBACK);
    EXPECT_EQ(users.rows[3].level, 0);
    EXPECT_EQ(users.rows[3].mac[5], 0x55);
}

TEST_F(UserAccountsTest, AFullTableRefusesAnotherAccount) {
    UserConfig users = Stored();
    // SetUp filled rows 0 to 2, so filling from 3 to the end leaves no free row. The numbered
    // names keep the accounts distinct.
    for (int i = 3; i < USER_COUNT; ++i) SetRow(users, i, ("u" + std::to_string(i)).c_str(), "");
    EngineSetUserConfig(0, &users);
    WithList([&](HWND list) {
        // The answer is queued before the click, since the message box is modal and the click
        // returns only after it has been answered.
        AnswerNextBox(IDOK);
        ClickControl(list, IDC_USER_ADD);
        EXPECT_EQ(Rows(list), USER_COUNT);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "user_limit_hint"));
}

TEST_F(UserAccountsTest, DeletingMovesTheLaterRowsUpAndKeepsTheAdministrator) {
    struct Case {
        int rows;  // used rows before
        int select;
        bool removed;
    };
    // The cases cover the refused administrator, a short table and a full one. In the full table
    // there is no empty row behind the last to copy from when the later rows move up.
    for (const Case c : {Case{3, 0, false}, Case{3, 1, true}, Case{USER_COUNT, 5, true}, Case{USER_COUNT, 31, true}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, delete " + std::to_string(c.select));
        UserConfig users = Stored();
        // The table read back still carries the previous case's deletion, so every row but the
        // administrator's is rewritten: named below c.rows, emptied from there on.
        for (int i = 1; i < USER_COUNT; ++i)
            if (i < c.rows) SetRow(users, i, ("u" + std::to_string(i)).c_str(), "");
            else users.rows[i] = UserRow{};
        EngineSetUserConfig(0, &users);
        EngineCallLog log;
        // Boxes() keeps the boxes of earlier cases too, so this count marks where the current
        // case's first box will stand.
        const size_t before = Boxes().size();
        WithList([&](HWND list) {
            Select(Item(list, IDC_USER_LIST), c.select);
            AnswerNextBox(IDYES);
            // The administrator's row also asks for confirmation first and is refused only after
            // the yes, so that case needs a second answer for the refusal.
            if (!c.removed) AnswerNextBox(IDOK);
            ClickControl(list, IDC_USER_DELETE);
            EXPECT_EQ(Rows(list), c.removed ? c.rows - 1 : c.rows);
        });
        ASSERT_GT(Boxes().size(), before);
        EXPECT_EQ(Boxes()[before].text, Caption("userset", "deleteuserhint"));
        if (!c.removed) EXPECT_EQ(Boxes().back().text, Caption("userset", "adminhint"));
        EXPECT_EQ(Count(log.Take(), "EngineSetUserConfig"), c.removed ? 1 : 0);
        const UserConfig after = Stored();
        EXPECT_EQ(Name(after.rows[0]), "admin");
        if (c.removed) {
            // Deleting row 1 of three brings u2 up into row 1, and deleting row 5 of a full table
            // brings u6 into row 5. When the last used row is deleted nothing follows it, so there
            // is no name to compare.
            if (c.select + 1 < c.rows) EXPECT_EQ(Name(after.rows[c.select]), "u" + std::to_string(c.select + 1));
            // The row that was last in use must end up empty. If the move did not clear it, the
            // last account would stand in the table twice.
            EXPECT_EQ(Name(after.rows[c.rows - 1]), "");
            EXPECT_EQ(Name(after.rows[USER_COUNT - 1]), "");
        }
    }
}

TEST_F(UserAccountsTest, AnotherUserMayNeitherAddNorDeleteNorEditOthers) {
    // Alice, in row 1, is now the one logged in. Row 2, selected in the loop below, is therefore
    // somebody else's account.
    SetCurUserLogin(1, 2);
    EngineCallLog log;
    WithList([&](HWND list) {
        // The braces turn each control id into an int, so the list has one element type for the
        // loop to deduce.
        for (int id : {int{IDC_USER_ADD}, int{IDC_USER_DELETE}, int{IDC_USER_EDIT}}) {
            Select(Item(list, IDC_USER_LIST), 2);
            AnswerNextBox(IDOK);
            ClickControl(list, id);
            ASSERT_FALSE(Boxes().empty()) << id;
            EXPECT_EQ(Boxes().back().text, Caption("userset", "permission")) << id;
        }
        // His own row opens the password change.
        Select(Item(list, IDC_USER_LIST), 1);
        // The caption is kept and compared after the click, so the test also fails when no dialog
        // opened and the handler never ran.
        std::string opened;
        OnNextDialog([&](HWND dialog) {
            opened = GetWindowCaption(dialog);
            EXPECT_FALSE(IsWindow(Item(dialog, IDC_PASSWD_MAC))) << "no MAC row for him";
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        ClickControl(list, IDC_USER_EDIT);
        EXPECT_EQ(opened, Caption("userset", "editpasswd"));
    });
    EXPECT_EQ(Count(log.Take(), "EngineSetUserConfig"), 0);
}

// A freshly opened list has no selected row. Both buttons must then ask for one, and the two boxes
// are checked in the order of the clicks.
TEST_F(UserAccountsTest, EditWithoutASelectionAsksForOne) {
    WithList([&](HWND list) {
        AnswerNextBox(IDOK);
        ClickControl(list, IDC_USER_EDIT);
        AnswerNextBox(IDOK);
        ClickControl(list, IDC_USER_DELETE);
    });
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, Caption("alarmset", "itemselect"));
    EXPECT_EQ(Boxes()[1].text, Caption("alarmset", "itemselect"));
}

TEST_F(UserAccountsTest, NamesAreCheckedBeforeAnythingIsStored) {
    const struct {
        const char* name;
        int mode;
        int row;
        // The key of the expected hint also decides the rest of the case: with a hint the dialog
        // stays open and nothing is written, without one it closes after a single write.
        const char* hintKey;  // nullptr: accepted
    } cases[] = {
        {"", USER_EDIT_ADD, 3, "validwanted"},
        {"a b", USER_EDIT_ADD, 3, "username_hint"},
        {"a-b", USER_EDIT_ADD, 3, "username_hint"},
        {"bob", USER_EDIT_ADD, 3, "usernameused"},
        {"dave", USER_EDIT_ADD, 3, nullptr},
        {nullptr, USER_EDIT_EDIT, 2, nullptr},  // keeps his own name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(edit)");
        EngineCallLog log;
        WithEdit(c.mode, c.row, [&](HWND dialog) {
            // A case without a name leaves the field as the dialog filled it. Bob saving his own
            // unchanged name must not be refused as a name already in use.
            if (c.name) Type(dialog, IDC_USEREDIT_NAME, c.name);
            if (c.mode == USER_EDIT_ADD) {
                Type(dialog, IDC_USEREDIT_PASSWORD, "pw");
                Type(dialog, IDC_USEREDIT_CONFIRM, "pw");
            }
            if (c.hintKey) AnswerNextBox(IDOK);
            ClickControl(dialog, IDC_USEREDIT_OK);
            EXPECT_EQ(IsWindow(dialog), c.hintKey != nullptr);
            if (c.hintKey) EXPECT_EQ(GetFocusChild(dialog), Item(dialog, IDC_USEREDIT_NAME));
        });
        EXPECT_EQ(Count(log.Take(), "EngineSetUserConfig"), c.hintKey ? 0 : 1);
        if (c.hintKey) {
            ASSERT_FALSE(Boxes().empty());
            std::string expected = Caption("useroperation", c.hintKey);
            // This hint is a format that takes the field's caption, so the expected text is built
            // the same way. The other hints are compared as they stand.
            if (std::strcmp(c.hintKey, "validwanted") == 0) {
                char text[160];
                std::snprintf(text, sizeof text, expected.c_str(), Caption("useroperation", "username").c_str());
                expected = text;
            }
            EXPECT_EQ(Boxes().back().text, expected);
        }
        // Reloads the cache from the engine, so the next case starts from what is really stored
        // and not from what the last form left behind.
        RefreshUserConfig();
    }
}

// The two entries are hidden as they are typed, so the user cannot tell which was wrong. Both are
// emptied and the focus goes back to the first, with the dialog still open.
TEST_F(UserAccountsTest, DifferentPasswordsEmptyBothFields) {
    EngineCallLog log;
    WithEdit(USER_EDIT_ADD, 3, [&](HWND dialog) {
        Type(dialog, IDC_USEREDIT_NAME, "erin");
        Type(dialog, IDC_USEREDIT_PASSWORD, "one");
        Type(dialog, IDC_USEREDIT_CONFIRM, "two");
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_USEREDIT_OK);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(Text(dialog, IDC_USEREDIT_PASSWORD), "");
        EXPECT_EQ(Text(dialog, IDC_USEREDIT_CONFIRM), "");
        EXPECT_EQ(GetFocusChild(dialog), Item(dialog, IDC_USEREDIT_PASSWORD));
    });
    EXPECT_EQ(Boxes().back().text, Caption("setpasswd", "setpasswd_clue"));
    EXPECT_EQ(Count(log.Take(), "EngineSetUserConfig"), 0);
}

// A new password left empty would let anyone log in with nothing: the
// account dialog refuses it for a new account and the password change for
// any, with the hint of an empty password, and nothing is stored. (Editing
// an account with both fields left empty keeps its password: the next test.)
TEST_F(UserAccountsTest, AnEmptyNewPasswordIsRefusedWhereverAPasswordIsSet) {
    struct Case {
        const char* name;
        bool change;          // the password change, else adding an account
        const char* confirm;  // typed into the confirmation; the password stays empty
    } cases[] = {
        {"new account", false, ""},
        {"new account, confirmation typed", false, "abc"},
        {"password change", true, ""},
        {"password change, confirmation typed", true, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineCallLog log;
        // One set of steps serves both dialogs; only the control ids and the first field typed
        // depend on the case.
        const auto steps = [&](HWND dialog) {
            const int password = c.change ? int{IDC_PASSWD_NEW} : int{IDC_USEREDIT_PASSWORD};
            const int confirm = c.change ? int{IDC_PASSWD_CONFIRM} : int{IDC_USEREDIT_CONFIRM};
            // The old password has to be the right one here, because it is checked before the new
            // one and a wrong one would bring up a different hint.
            if (c.change) Type(dialog, IDC_PASSWD_OLD, "secret0");
            else Type(dialog, IDC_USEREDIT_NAME, "erin");
            Type(dialog, confirm, c.confirm);
            AnswerNextBox(IDOK);
            ClickControl(dialog, c.change ? int{IDC_PASSWD_OK} : int{IDC_USEREDIT_OK});
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_EQ(Text(dialog, confirm), "");
            EXPECT_EQ(GetFocusChild(dialog), Item(dialog, password));
        };
        if (c.change) WithPassword(0, steps);
        else WithEdit(USER_EDIT_ADD, 3, steps);
        ASSERT_FALSE(Boxes().empty());
        // In the cases with a typed confirmation the two fields also differ, yet the hint must be
        // the one for an empty password. The empty check therefore has to come before the
        // comparison.
        EXPECT_EQ(Boxes().back().text, Caption("setpasswd", "setpasswd_empty"));
        EXPECT_EQ(Count(log.Take(), "EngineSetUserConfig"), 0);
        RefreshUserConfig();
        const UserConfig users = Stored();
        EXPECT_EQ(Password(users.rows[0]), "secret0");
        EXPECT_EQ(Name(users.rows[3]), "");
    }
}

// The stored password is never put into the form, so empty fields must mean "unchanged". The first
// pass saves them empty and pw1 stays; the second types a new password and it replaces pw1, with
// the name untouched.
TEST_F(UserAccountsTest, EditingShowsNoPasswordAndKeepsTheStoredOne) {
    WithEdit(USER_EDIT_EDIT, 1, [&](HWND dialog) {
        EXPECT_EQ(GetWindowCaption(dialog), Caption("userset", "edituser"));
        EXPECT_EQ(Text(dialog, IDC_USEREDIT_NAME), "alice");
        EXPECT_EQ(Text(dialog, IDC_USEREDIT_PASSWORD), "");
        EXPECT_EQ(Text(dialog, IDC_USEREDIT_CONFIRM), "");
        ClickControl(dialog, IDC_USEREDIT_OK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    EXPECT_EQ(Password(Stored().rows[1]), "pw1");
    WithEdit(USER_EDIT_EDIT, 1, [&](HWND dialog) {
        Type(dialog, IDC_USEREDIT_PASSWORD, "newpw");
        Type(dialog, IDC_USEREDIT_CONFIRM, "newpw");
        ClickControl(dialog, IDC_USEREDIT_OK);
    });
    EXPECT_EQ(Password(Stored().rows[1]), "newpw");
    EXPECT_EQ(Name(Stored().rows[1]), "alice");
}

TEST_F(UserAccountsTest, ALevelChangeThenCancelRestoresTheRights) {
    EngineOverride levels(&EngineOps::SetUserLevelRights, GiveLevelDefaults);
    UserConfig users = Stored();
    // Neither level's defaults include this right, so it can be told at a glance whether the row
    // holds its own rights or the defaults.
    users.rows[1].rights = USER_RIGHT_LOCAL_SETPARAM;
    EngineSetUserConfig(0, &users);
    RefreshUserConfig();
    EngineCallLog log;
    WithEdit(USER_EDIT_EDIT, 1, [&](HWND dialog) {
        EXPECT_EQ(SendMessage(Item(dialog, IDC_USEREDIT_LEVEL), CB_GETCURINDEX, 0, 0), 0);
        // Setting the index by message does not tell the dialog of a choice, so the notification
        // is sent by hand, with the code in the high half of the parameter and the control id in
        // the low half.
        SendMessage(Item(dialog, IDC_USEREDIT_LEVEL), CB_SETCURINDEX, 1, 0);
        SendMessage(dialog, MSG_COMMAND, (CBN_SELCHANGE << 16) | IDC_USEREDIT_LEVEL, 0);
        // The new level's defaults go into the cached row at once, while the dialog is still open.
        // That is why cancel has something to undo.
        EXPECT_EQ(GetUserConfig()->rows[1].rights, USER_RIGHT_LOCAL_PLAYBACK | USER_RIGHT_LOCAL_RECORD);
        ClickControl(dialog, IDCANCEL);
    });
    const std::vector<EngineCallRecord> calls = log.Take();
    EXPECT_EQ(Count(calls, "EngineSetUserLevelRights"), 1);
    EXPECT_EQ(Count(calls, "EngineSetUserConfig"), 0);
    // The engine was never written, so it still holds the old rights and a reload from it on
    // cancel brings them back.
    EXPECT_EQ(GetUserConfig()->rows[1].rights, USER_RIGHT_LOCAL_SETPARAM) << "reloaded";
}

TEST_F(UserAccountsTest, AHighRowKeepsItsLevelAndNoOtherRowIsOfferedIt) {
    UserConfig users = Stored();
    users.rows[2].level = 2;
    EngineSetUserConfig(0, &users);
    RefreshUserConfig();
    EngineOverride levels(&EngineOps::SetUserLevelRights, GiveLevelDefaults);
    EngineCallLog log;
    WithEdit(USER_EDIT_EDIT, 2, [&](HWND dialog) {
        HWND box = Item(dialog, IDC_USEREDIT_LEVEL);
        // The third entry is there because this row is already high. Alice, at level 0, is offered
        // just two in the check at the end.
        EXPECT_EQ(SendMessage(box, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendMessage(box, CB_GETCURINDEX, 0, 0), 2);
        // Choosing it again asks the engine for no defaults.
        SendMessage(dialog, MSG_COMMAND, (CBN_SELCHANGE << 16) | IDC_USEREDIT_LEVEL, 0);
        ClickControl(dialog, IDC_USEREDIT_OK);
    });
    EXPECT_EQ(Count(log.Take(), "EngineSetUserLevelRights"), 0);
    EXPECT_EQ(Stored().rows[2].level, 2);
    WithEdit(USER_EDIT_EDIT, 1, [&](HWND dialog) {
        EXPECT_EQ(SendMessage(Item(dialog, IDC_USEREDIT_LEVEL), CB_GETCOUNT, 0, 0), 2);
    });
}

TEST_F(UserAccountsTest, AFailedWriteKeepsTheEditDialogOpen) {
    // The failure is set before the dialog opens, so the write that OK triggers is the one that
    // fails.
    g_accountsSetResult = -1;
    EngineOverride failing(&EngineOps::SetUserConfig, FailingSet);
    EngineCallLog log;
    WithEdit(USER_EDIT_ADD, 3, [&](HWND dialog) {
        Type(dialog, IDC_USEREDIT_NAME, "frank");
        Type(dialog, IDC_USEREDIT_PASSWORD, "pw");
        Type(dialog, IDC_USEREDIT_CONFIRM, "pw");
        ClickControl(dialog, IDC_USEREDIT_OK);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(Text(dialog, IDC_USEREDIT_NAME), "frank");
    });
    // Saving the parameters comes after a successful write. With the write refused there is
    // nothing new to save.
    EXPECT_EQ(Count(log.Take(), "EngineSaveParams"), 0);
}

TEST_F(UserAccountsTest, TheAdministratorsRightsAreNotEdited) {
    WithEdit(USER_EDIT_EDIT, 0, [&](HWND dialog) {
        // The refusal is a message box, which needs its answer queued, while ExpectNoScreen checks
        // that the click brings up no rights screen besides.
        AnswerNextBox(IDOK);
        ExpectNoScreen([&] { ClickControl(dialog, IDC_USEREDIT_RIGHTS); });  // no rights sheet
    });
    EXPECT_EQ(Boxes().back().text, Caption("userset", "adminhint"));
}

TEST_F(UserAccountsTest, ThePasswordChangeChecksTheOldPasswordFirst) {
    EngineCallLog log;
    WithPassword(0, [&](HWND dialog) {
        EXPECT_TRUE(IsWindow(Item(dialog, IDC_PASSWD_MAC))) << "the administrator binds a MAC";
        EXPECT_EQ(Text(dialog, IDC_PASSWD_NAME), "admin");
        // The old password is wrong and the new ones differ as well, so the hint shows which check
        // runs first: it must speak of the old password.
        Type(dialog, IDC_PASSWD_OLD, "wrong");
        Type(dialog, IDC_PASSWD_NEW, "a");
        Type(dialog, IDC_PASSWD_CONFIRM, "b");
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_PASSWD_OK);
        EXPECT_EQ(Boxes().back().text, Caption("useroperation", "oldpasswd"));
        EXPECT_EQ(Text(dialog, IDC_PASSWD_OLD), "");
        EXPECT_EQ(GetFocusChild(dialog), Item(dialog, IDC_PASSWD_OLD));
        // Only the old password is typed again. The new fields still hold "a" and "b", so this
        // click gets past the first check and stops at the comparison.
        Type(dialog, IDC_PASSWD_OLD, "secret0");
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_PASSWD_OK);
        EXPECT_EQ(Boxes().back().text, Caption("setpasswd", "setpasswd_clue"));
        EXPECT_EQ(Text(dialog, IDC_PASSWD_NEW), "");
        EXPECT_EQ(Text(dialog, IDC_PASSWD_CONFIRM), "");
        EXPECT_EQ(GetFocusChild(dialog), Item(dialog, IDC_PASSWD_NEW));
        Type(dialog, IDC_PASSWD_MAC, "aa:bb:cc:dd:ee:ff");
        // The old password is not typed a third time, so this click succeeds only if the failed
        // comparison left that field filled.
        Type(dialog, IDC_PASSWD_NEW, "secret1");
        Type(dialog, IDC_PASSWD_CONFIRM, "secret1");
        ClickControl(dialog, IDC_PASSWD_OK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // OK was clicked three times, but just the last click passed both checks, so one write is
    // expected.
    EXPECT_EQ(Count(log.Take(), "EngineSetUserConfig"), 1);
    const UserConfig users = Stored();
    EXPECT_EQ(Password(users.rows[0]), "secret1");
    EXPECT_EQ(users.rows[0].mac[0], 0xaa);
    EXPECT_EQ(users.rows[0].mac[5], 0xff);
}

TEST_F(UserAccountsTest, AChangedPasswordLogsIn) {
    SetCurUserLogin(1, 2);
    WithPassword(1, [&](HWND dialog) {
        EXPECT_FALSE(IsWindow(Item(dialog, IDC_PASSWD_MAC)));
        Type(dialog, IDC_PASSWD_OLD, "pw1");
        Type(dialog, IDC_PASSWD_NEW, "fresh");
        Type(dialog, IDC_PASSWD_CONFIRM, "fresh");
        ClickControl(dialog, IDC_PASSWD_OK);
    });
    int id = 0;
    // The old password must be refused as well as the new one accepted; a login that ignored the
    // change would pass only one of these two.
    EXPECT_NE(EngineLogin("alice", "pw1", 0, 0, 0, &id, 0), 0);
    EXPECT_EQ(EngineLogin("alice", "fresh", 0, 0, 0, &id, 0), 0);
    EXPECT_EQ(Stored().rows[1].mac[0], 0) << "his MAC stays";
}

TEST_F(UserAccountsTest, AFailedPasswordWriteKeepsTheDialogAndChangesNothing) {
    g_accountsSetResult = -5;
    EngineOverride failing(&EngineOps::SetUserConfig, FailingSet);
    EngineCallLog log;
    WithPassword(0, [&](HWND dialog) {
        Type(dialog, IDC_PASSWD_OLD, "secret0");
        Type(dialog, IDC_PASSWD_NEW, "x");
        Type(dialog, IDC_PASSWD_CONFIRM, "x");
        ClickControl(dialog, IDC_PASSWD_OK);
        EXPECT_TRUE(IsWindow(dialog));
        // The typed text stays, unlike after a mismatch, so the user can try again without
        // entering it anew.
        EXPECT_EQ(Text(dialog, IDC_PASSWD_NEW), "x");
    });
    EXPECT_EQ(Count(log.Take(), "EngineSaveParams"), 0);
    // If the new password stayed in the cached table after the refused write, a later save from
    // another screen could store it unnoticed.
    EXPECT_EQ(Password(GetUserConfig()->rows[0]), "secret0") << "the cache holds what the engine holds";
}

// Rows -1 and USER_COUNT lie just outside the table on either side. The openers are called
// directly and not through RunModal, because they must return -1 without starting a modal loop.
TEST_F(UserAccountsTest, NoRowToEditOpensNothing) {
    SetEditUser(USER_EDIT_EDIT, -1);
    EXPECT_EQ(OpenUserEditDialog(Host()), -1);
    EXPECT_EQ(OpenEditPasswordDialog(Host()), -1);
    SetEditUser(USER_EDIT_EDIT, USER_COUNT);
    EXPECT_EQ(OpenUserEditDialog(Host()), -1);
}

TEST_F(UserAccountsTest, TheTableHelpersStayInsideTheNameField) {
    UserConfig users{};
    SetRow(users, 0, "admin", "");
    std::memset(users.rows[1].name, 'n', USER_NAME_LEN);
    // The last argument is a row to leave out of the search, and -1 leaves out none. The name
    // fills its field without a terminator and must still match the 32-character text built here.
    EXPECT_EQ(FindUserByName(users, std::string(USER_NAME_LEN, 'n').c_str(), -1), 1);
    // With row 1 left out the same name is not found, which is what lets an account keep its own
    // name when it is edited.
    EXPECT_EQ(FindUserByName(users, std::string(USER_NAME_LEN, 'n').c_str(), 1), -1);
    // A shorter text that merely begins the stored name is no match.
    EXPECT_EQ(FindUserByName(users, "nnnn", -1), -1);
    EXPECT_EQ(FindFreeUserRow(users), 2);
    // Row 0 holds the administrator and is refused like a row outside the table; the table stays
    // as it was.
    EXPECT_EQ(RemoveUserRow(users, 0), -1);
    EXPECT_EQ(RemoveUserRow(users, USER_COUNT), -1);
    EXPECT_EQ(RemoveUserRow(users, 1), 0);
    // Row 1 was the last one in use, so its removal moves nothing up and makes it the first free
    // row, where row 2 was before.
    EXPECT_EQ(FindFreeUserRow(users), 1);
}

// Lists the captions these screens use as pairs of group and key. A caption that a screen starts
// to use belongs here too, so that its lookup is checked on its own.
TEST_F(UserAccountsTest, LayoutLookups) {
    ExpectLayoutLookups({{"userset", "adduser"},        {"userset", "deleteuser"},       {"userset", "edituser"},
                         {"userset", "sequence"},       {"userset", "username"},         {"userset", "priority"},
                         {"userset", "macaddr"},        {"userset", "low"},              {"userset", "middle"},
                         {"userset", "high"},           {"userset", "user_limit_hint"},  {"userset", "adminhint"},
                         {"userset", "deleteuserhint"}, {"userset", "editpasswd"},       {"userset", "permission"},
                         {"useroperation", "username"}, {"useroperation", "user_passwd"},
                         {"useroperation", "user_passwdcheck"}, {"useroperation", "priority"},
                         {"useroperation", "macaddr"},  {"useroperation", "right"},      {"useroperation", "usernameused"},
                         {"useroperation", "username_hint"}, {"useroperation", "oldpasswd"},
                         {"useroperation", "userpasswd_old"}, {"useroperation", "userpasswd_new"},
                         {"useroperation", "userpasswd_confirm"}, {"useroperation", "validwanted"},
                         {"setpasswd", "setpasswd_clue"}, {"setpasswd", "setpasswd_hint"},
                         {"setpasswd", "setpasswd_empty"},
                         {"alarmset", "itemselect"},    {"diskmanager", "hint"},
                         {"commons", "ok"},             {"commons", "cancel"},           {"commons", "cancel_ok"}});
}

}  // namespace
