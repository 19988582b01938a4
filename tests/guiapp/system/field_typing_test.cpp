// Typing from field to field on the system screens, with the soft keyboard
// and the input method running as the live view starts them: a click on a
// field and the keys typed after it, field after field and back to the
// first, leave each field with its own keys (e-mail, PPPoE, a new user); a
// new user's MAC address typed part by part, and the two password fields
// emptied after they differed.
#include <functional>
#include <string>
#include <vector>

#include "app_startup.h"
#include "common.h"
#include "text.h"
#include "engine_fixture.h"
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

// The users list's Add, run with steps in the new user's dialog; the table
// the dialog writes is kept.
UserConfig g_typedUsers;

class NewUserTypingTest : public FieldTypingTest {
protected:
    void InNewUser(const std::function<void(HWND)>& steps) {
        g_typedUsers = UserConfig{};
        EngineOverride keep(&EngineOps::SetUserConfig, +[](int, const UserConfig* users) {
            g_typedUsers = *users;
            return 0;
        });
        RunModal([&] { return OpenUserSetDialog(Host()); }, [&](HWND list) {
            OnNextDialog([&](HWND add) {
                steps(add);
                if (IsWindow(add)) SendMessage(add, MSG_CLOSE, 0, 0);
            });
            ClickControl(list, IDC_USER_ADD);
            if (IsWindow(list)) SendMessage(list, MSG_CLOSE, 0, 0);
        });
    }
    void TypeInto(HWND target, const char* keys) {
        const Point at = CentreOf(target);
        Click(at.x, at.y);
        Type(keys);
    }
    void TypeNameAndPasswords(HWND add, const char* password, const char* confirm) {
        TypeInto(GetDlgItem(add, IDC_USEREDIT_NAME), "gina");
        TypeInto(GetDlgItem(add, IDC_USEREDIT_PASSWORD), password);
        TypeInto(GetDlgItem(add, IDC_USEREDIT_CONFIRM), confirm);
    }
    // The pixels of text in a rectangle of the frame: light, as the fields
    // draw their text on a dark ground.
    static int InkIn(const Rect& rc) {
        int ink = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) ink += (Pixel(x, y) & 0xC0C0C0) == 0xC0C0C0;
        return ink;
    }
    void ClickOk(HWND add) {
        const Point ok = CentreOf(GetDlgItem(add, IDC_USEREDIT_OK));
        Click(ok.x, ok.y);
    }
};

constexpr int kMacFirstPart = 100;  // the address editor's parts: 100, 102, .. 110

// An address is typed whole: a click on the first part and the pairs typed
// one after another fill the parts in turn (each pair replaced the one
// before, "c3:00:00:00:00:00"); a click on a part takes its two digits and
// what is typed replaces them, in a part typed before too; the input-mode
// icon stands clear of the last part's digits; Enter, not editing, presses
// OK and stores the address typed.
TEST_F(NewUserTypingTest, AMacAddressTakesTheHexDigitsTypedIntoItsParts) {
    InNewUser([&](HWND add) {
        TypeNameAndPasswords(add, "123", "123");
        HWND mac = GetDlgItem(add, IDC_USEREDIT_MAC);
        TypeInto(GetDlgItem(mac, kMacFirstPart), "a1b2c3");
        EXPECT_EQ(Text(add, IDC_USEREDIT_MAC), "a1:b2:c3:00:00:00");
        // The part clicked shows the digits typed into it, the second one
        // too (its text once kept a few pixels of room, the rest given to
        // an icon the part never draws).
        HWND third = GetDlgItem(mac, kMacFirstPart + 4);
        TypeInto(third, "0c");
        MoveMouse(0, 0);  // the pointer's own white off the part
        const Rect part = ScreenRectOf(third);
        EXPECT_GT(InkIn({part.left + (part.right - part.left) / 2, part.top, part.right, part.bottom}), 0)
            << "the part typed into is drawn cut";
        EXPECT_EQ(Text(add, IDC_USEREDIT_MAC), "a1:b2:0c:00:00:00");
        TypeInto(GetDlgItem(mac, kMacFirstPart + 10), "ff");
        EXPECT_EQ(Text(add, IDC_USEREDIT_MAC), "a1:b2:0c:00:00:ff");

        // The last part's digits end left of the icon's strip.
        const Bitmap* icon = GetStockBitmap("switch_chrl", -1, -1);
        ASSERT_NE(icon, nullptr);
        HWND last = GetDlgItem(mac, kMacFirstPart + 10);
        HDC hdc = GetClientDC(last);
        SelectFont(hdc, GetSysLogFontByIndex(3));
        SIZE digits{};
        GetTextExtentEx(hdc, "ff", 2, &digits, GetCurDispDev());
        ReleaseDC(hdc);
        EXPECT_LE(ScreenRectOf(last).left + 2 + digits.cx, ScreenRectOf(mac).right - static_cast<int>(icon->w));

        PressKey(28);  // Enter
        EXPECT_FALSE(IsWindow(add)) << "the new user is stored";
    });
    EXPECT_STREQ(g_typedUsers.rows[2].name, "gina");
    const uint8_t mac[6] = {0xa1, 0xb2, 0x0c, 0x00, 0x00, 0xff};
    EXPECT_EQ(std::memcmp(g_typedUsers.rows[2].mac, mac, sizeof mac), 0);
}

// Keys typed right after a click go to the field clicked, in the order typed,
// however late the screen gets to them: here the desktop has routed every
// click and key before the screen handles the first.
TEST_F(NewUserTypingTest, KeysTypedWhileTheScreenIsBusyFollowTheClickBeforeThem) {
    InNewUser([&](HWND add) {
        HWND name = GetDlgItem(add, IDC_USEREDIT_NAME);
        HWND mac = GetDlgItem(add, IDC_USEREDIT_MAC);
        TypeInto(name, "abc");
        WhileScreenBusy([&] {
            TypeInto(GetDlgItem(add, IDC_USEREDIT_PASSWORD), "xyz");
            TypeInto(name, "de");
            TypeInto(GetDlgItem(add, IDC_USEREDIT_CONFIRM), "12");
            TypeInto(GetDlgItem(mac, kMacFirstPart + 4), "b2");
            TypeInto(GetDlgItem(mac, kMacFirstPart + 10), "7e");
        });
        EXPECT_EQ(Text(add, IDC_USEREDIT_NAME), "abcde");
        EXPECT_EQ(Text(add, IDC_USEREDIT_PASSWORD), "xyz");
        EXPECT_EQ(Text(add, IDC_USEREDIT_CONFIRM), "12");
        EXPECT_EQ(Text(add, IDC_USEREDIT_MAC), "00:00:b2:00:00:7e");
    });
}

// The input-mode icon has a strip of its own right of the last part: a
// click there before the icon shows puts the focus into the last part; once
// it shows, each click on it switches the last part between letters and
// digits. A click at the right end of a part's digits is a click on the
// digits (no part but the last has a mode to switch).
TEST_F(NewUserTypingTest, TheModeIconBesideTheLastPartSwitchesItsMode) {
    InNewUser([&](HWND add) {
        HWND mac = GetDlgItem(add, IDC_USEREDIT_MAC);
        HWND last = GetDlgItem(mac, kMacFirstPart + 10);
        const Bitmap* icon = GetStockBitmap("switch_chrl", -1, -1);
        ASSERT_NE(icon, nullptr);
        const Rect field = ScreenRectOf(mac);
        const Point strip{field.right - static_cast<int>(icon->w) / 2, (field.top + field.bottom) / 2};
        ASSERT_GE(strip.x, ScreenRectOf(last).right) << "the strip lies beside the last part";
        Click(strip.x, strip.y);
        Type("7e");
        EXPECT_EQ(Text(add, IDC_USEREDIT_MAC), "00:00:00:00:00:7e");
        auto mode = [&] { return SendMessage(last, MSG_GETINPUTMODE, 0, 0); };
        EXPECT_EQ(mode(), static_cast<LRESULT>(SLEDIT_MODE_LOWER));
        Click(strip.x, strip.y);
        EXPECT_EQ(mode(), static_cast<LRESULT>(SLEDIT_MODE_DIGIT));
        Click(strip.x, strip.y);
        EXPECT_EQ(mode(), static_cast<LRESULT>(SLEDIT_MODE_LOWER));
        EXPECT_EQ(Text(add, IDC_USEREDIT_MAC), "00:00:00:00:00:7e") << "clicks on the icon type nothing";

        HWND third = GetDlgItem(mac, kMacFirstPart + 4);
        const Rect part = ScreenRectOf(third);
        Click((part.left + part.right) / 2, (part.top + part.bottom) / 2);
        const LRESULT before = SendMessage(third, MSG_GETINPUTMODE, 0, 0);
        for (int i = 0; i < 2; ++i) {
            Click(part.right - 2, (part.top + part.bottom) / 2);
            EXPECT_EQ(SendMessage(third, MSG_GETINPUTMODE, 0, 0), before) << "the click switched the mode";
        }
        Type("c4");
        EXPECT_EQ(Text(add, IDC_USEREDIT_MAC), "00:00:c4:00:00:7e");
    });
}

// The keypad's digits type as the main row's do (on the PC keyboard they are
// the recorder's digit keys, the live view's channel keys): into the name,
// the passwords and the address parts, each clicked first as a user with a
// mouse does, which puts the soft keyboard up; Enter stores what they typed.
TEST_F(NewUserTypingTest, TheKeypadsDigitsTypeTheNamePasswordsAndAddress) {
    const auto onKeypad = [&](HWND target, const char* digits) {
        const Point at = CentreOf(target);
        EXPECT_TRUE(ClickUntil(at.x, at.y, [] { return IsWindowVisible(g_skbWindow.load()) != 0; }))
            << "the click puts the soft keyboard up";
        for (const char* d = digits; *d; ++d) PressKey(*d == '0' ? 140 : 131 + (*d - '1'));
    };
    InNewUser([&](HWND add) {
        HWND mac = GetDlgItem(add, IDC_USEREDIT_MAC);
        onKeypad(GetDlgItem(add, IDC_USEREDIT_NAME), "1203");
        onKeypad(GetDlgItem(add, IDC_USEREDIT_PASSWORD), "80716");
        onKeypad(GetDlgItem(add, IDC_USEREDIT_CONFIRM), "80716");
        onKeypad(GetDlgItem(mac, kMacFirstPart), "123456");
        EXPECT_EQ(Text(add, IDC_USEREDIT_NAME), "1203");
        EXPECT_EQ(Text(add, IDC_USEREDIT_MAC), "12:34:56:00:00:00");
        PressKey(28);  // Enter
        EXPECT_FALSE(IsWindow(add)) << "the new user is stored";
    });
    EXPECT_STREQ(g_typedUsers.rows[2].name, "1203");
    EXPECT_STREQ(g_typedUsers.rows[2].password, "80716");
    const uint8_t mac[6] = {0x12, 0x34, 0x56, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(g_typedUsers.rows[2].mac, mac, sizeof mac), 0);
}

// After "The password and its confirmation differ" both fields are empty on
// the screen, the password field has the focus, and nothing is stored:
// confirmed by a click on OK and by the keys alone (Tab to OK, Enter).
TEST_F(NewUserTypingTest, DifferentPasswordsEmptyBothFields) {
    for (const bool keysOnly : {false, true}) {
        SCOPED_TRACE(keysOnly ? "Tab to OK, Enter" : "a click on OK");
        InNewUser([&](HWND add) {
            TypeNameAndPasswords(add, "one", "two");
            AnswerNextBox(IDOK);
            if (keysOnly) {
                for (int i = 0; i < 8 && GetFocusChild(add) != GetDlgItem(add, IDC_USEREDIT_OK); ++i)
                    PressKey(15);  // Tab
                PressKey(28);      // Enter
            } else {
                ClickOk(add);
            }
            ASSERT_TRUE(IsWindow(add));
            EXPECT_EQ(Text(add, IDC_USEREDIT_PASSWORD), "");
            EXPECT_EQ(Text(add, IDC_USEREDIT_CONFIRM), "");
            EXPECT_EQ(GetFocusChild(add), GetDlgItem(add, IDC_USEREDIT_PASSWORD));
            // No star of the typed passwords is left on the screen.
            for (int id : {IDC_USEREDIT_PASSWORD, IDC_USEREDIT_CONFIRM}) {
                const Rect rc = ScreenRectOf(GetDlgItem(add, id));
                EXPECT_EQ(InkIn({rc.left + 4, rc.top, rc.left + 60, rc.bottom}), 0) << "field " << id;
            }
        });
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, Caption("setpasswd", "setpasswd_clue"));
        EXPECT_EQ(g_typedUsers.rows[2].name[0], '\0') << "nothing stored";
    }
}

}  // namespace
