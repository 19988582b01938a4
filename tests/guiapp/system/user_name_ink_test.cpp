// A user name with an underscore, typed into the add-user form with the
// keys, shows whole wherever the name or the name rule is drawn: the row of
// the account list, the name label of the password change, and the hint that
// refuses a bad name ("... digits and _ only"). Each is found in the frame
// buffer as the screen's font draws the text whole (glyph_ink.h): the
// underscore lies on the font's lowest row, which a row or label cut to the
// line's height once cut off.
#include <cstring>
#include <string>

#include "engine_fixture.h"
#include "glyph_ink.h"
#include "gui_state.h"
#include "password_edit_dialog.h"
#include "screen_harness.h"
#include "user_edit_dialog.h"
#include "user_rights.h"
#include "user_set_dialog.h"
#include "user_table.h"

namespace {

constexpr int kShiftKey = 42;
constexpr int kMinusKey = 12;

class UserNameInkTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        UserConfig users{};
        std::strncpy(users.rows[0].name, "admin", USER_NAME_LEN);
        std::strncpy(users.rows[0].password, "secret0", USER_PASSWORD_LEN);
        EngineSetUserConfig(0, &users);
        RefreshUserConfig();
        SetCurUserLogin(0, 1);
    }

    // Text as the keys type it; '_' is Shift and the minus key.
    void TypeName(const std::string& text) {
        for (char c : text) {
            if (c != '_') {
                Type(std::string(1, c));
                continue;
            }
            KeyDown(kShiftKey);
            PressKey(kMinusKey);
            KeyUp(kShiftKey);
        }
    }

    // The add-user form filled with the keys and confirmed with its OK
    // button, from the account list.
    void AddWithKeys(HWND list, const std::string& name) {
        bool opened = false;
        OnNextDialog([&](HWND form) {
            opened = true;
            ClickControl(form, IDC_USEREDIT_NAME);
            TypeName(name);
            ClickControl(form, IDC_USEREDIT_PASSWORD);
            Type("1234");
            ClickControl(form, IDC_USEREDIT_CONFIRM);
            Type("1234");
            ClickControl(form, IDC_USEREDIT_OK);
        });
        ClickControl(list, IDC_USER_ADD);
        EXPECT_TRUE(opened) << "the add-user form did not open";
    }

    // The window shows the text whole, as the font draws it.
    static void ExpectShown(HWND window, LogFont* font, const std::string& text, const char* where) {
        const InkArt shown = ScreenInk(ScreenRectOf(window));
        const InkArt whole = TextInk(font, text);
        EXPECT_TRUE(HoldsInk(shown, whole)) << where << " does not show \"" << text << "\" whole; the font draws\n"
                                            << InkText(whole) << "the screen shows\n"
                                            << InkText(shown);
    }
};

TEST_F(UserNameInkTest, AnUnderscoreTypedIntoANameShowsInTheListTheLabelAndTheHint) {
    RunModal([&] { return OpenUserSetDialog(Host()); }, [&](HWND list) {
        AddWithKeys(list, "bob_1");
        UserConfig users{};
        EngineGetUserConfig(&users);
        ASSERT_STREQ(users.rows[1].name, "bob_1") << "the keys typed another name";
        MoveMouse(1016, 760);
        Pump();
        ExpectShown(GetDlgItem(list, IDC_USER_LIST), GetSysLogFontByIndex(3), "bob_1", "the account list");

        // A space is no letter: the hint says which characters a name holds.
        AnswerNextBox(IDOK, [&](HWND box) {
            ExpectShown(box, GetSysLogFontByIndex(5), "and _", "the hint on the name");
        });
        bool refused = false;
        OnNextDialog([&](HWND form) {
            ClickControl(form, IDC_USEREDIT_NAME);
            TypeName("bob 2");
            ClickControl(form, IDC_USEREDIT_PASSWORD);
            Type("1234");
            ClickControl(form, IDC_USEREDIT_CONFIRM);
            Type("1234");
            ClickControl(form, IDC_USEREDIT_OK);
            refused = IsWindow(form);
            SendMessage(form, MSG_CLOSE, 0, 0);
        });
        ClickControl(list, IDC_USER_ADD);
        EXPECT_TRUE(refused);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, Caption("useroperation", "username_hint"));
        SendMessage(list, MSG_CLOSE, 0, 0);
    });

    // The password change names its user in a label.
    SetCurUserLogin(1, 1);
    SetEditUser(USER_EDIT_OWN_PASSWORD, 1);
    RunModal([&] { return OpenEditPasswordDialog(Host()); }, [&](HWND dialog) {
        MoveMouse(1016, 760);
        Pump();
        HWND label = GetDlgItem(dialog, IDC_PASSWD_NAME);
        ASSERT_TRUE(label && label != HWND_INVALID);
        ExpectShown(label, GetWindowFont(label), "bob_1", "the password change's name label");
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

}  // namespace
