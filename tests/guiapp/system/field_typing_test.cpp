// Typing from field to field on the system screens, with the soft keyboard
// and the input method running as the live view starts them: a click on a
// field and the keys typed after it, field after field and back to the
// first, leave each field with its own keys (e-mail, PPPoE, a new user).
#include <functional>
#include <string>
#include <vector>

#include "app_startup.h"
#include "email_set_dialog.h"
#include "net_fixture.h"
#include "net_set_dialog.h"
#include "user_edit_dialog.h"
#include "user_set_dialog.h"

namespace {

constexpr int kBasicPage = 0;

class FieldTypingTest : public NetScreenTest {
protected:
    void SetUp() override {
        NetScreenTest::SetUp();
        g_netEngine.net.pppoeEnabled = 1;
        StartInputHelpers();
        Pump();
    }
    void TearDown() override {
        StopInputHelpers();
        NetScreenTest::TearDown();
    }

    // Clicks each field and types into it, then types more into the first:
    // every field holds exactly its own keys.
    void TypeFromFieldToField(HWND where, const std::vector<int>& ids) {
        static const char* const kKeys[] = {"abc", "def", "ghi"};
        ASSERT_LE(ids.size(), std::size(kKeys));
        auto typeInto = [&](int id, const char* keys) {
            const Point at = CentreOf(GetDlgItem(where, id));
            Click(at.x, at.y);
            Type(keys);
        };
        for (size_t i = 0; i < ids.size(); ++i) typeInto(ids[i], kKeys[i]);
        typeInto(ids[0], "jkl");
        EXPECT_EQ(Text(where, ids[0]), "abcjkl");
        for (size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(Text(where, ids[i]), kKeys[i]) << ids[i];
        EXPECT_EQ(GetFocusChild(where), GetDlgItem(where, ids[0]));
    }
};

TEST_F(FieldTypingTest, TheEmailFieldsEachKeepTheirOwnKeys) {
    InDialog([&] { return OpenEmailSetDialog(Host()); }, [&](HWND dialog) {
        ShowPage(dialog, kBasicPage);
        TypeFromFieldToField(Page(dialog, kBasicPage),
                             {IDC_EMAIL_SERVER, IDC_EMAIL_SENDER_NAME, IDC_EMAIL_SENDER_ADDR});
    });
}

TEST_F(FieldTypingTest, ThePppoeUserNameLeavesThePasswordsAlone) {
    InDialog([&] { return OpenPppoeDialog(Host()); }, [&](HWND dialog) {
        TypeFromFieldToField(dialog, {IDC_PPPOE_PASSWORD, IDC_PPPOE_CONFIRM, IDC_PPPOE_USER});
    });
}

TEST_F(FieldTypingTest, ANewUsersNameLeavesThePasswordsAlone) {
    RunModal([&] { return OpenUserSetDialog(Host()); }, [&](HWND list) {
        OnNextDialog([&](HWND add) {
            TypeFromFieldToField(add, {IDC_USEREDIT_PASSWORD, IDC_USEREDIT_CONFIRM, IDC_USEREDIT_NAME});
            SendMessage(add, MSG_CLOSE, 0, 0);
        });
        ClickControl(list, IDC_USER_ADD);
        if (IsWindow(list)) SendMessage(list, MSG_CLOSE, 0, 0);
    });
}

}  // namespace
