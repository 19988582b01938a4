// Keys and clicks made faster than the screens open and close, as a quick
// hand or a remote's quick presses make them: each reaches the screen that
// the input before it left in front, because the desktop routes an input
// only once the screen has handled the one before. The screen is held busy
// while the whole burst is made (it all waits at the desktop), then gets to
// it; every key and click is then found where it belongs.
#include <string>

#include "camera_source_dialog.h"
#include "display_set_sheet.h"
#include "engine_fixture.h"
#include "main_menu.h"
#include "screen_harness.h"
#include "system_menu.h"
#include "user_edit_dialog.h"
#include "user_set_dialog.h"
#include "window/window_internal.h"

namespace {

constexpr int kEnter = 28, kEsc = 1, kRight = 106, kSwitchKey = 157;

class InputTurnsTest : public ScreenTest {
protected:
    // How many times the engine was asked op since the log began.
    static int Calls(EngineCallLog& log, const char* op) {
        int n = 0;
        for (const EngineCallRecord& r : log.Take()) n += r.op == op;
        return n;
    }
};

// Main Menu with an icon focused; Enter, Esc, Enter, Esc pressed before the
// menu has handled the first (a remote's quick presses): the icon's screen
// opens, the Esc closes it (a search left as a user leaves it), and again;
// then Right moves on to the next icon. The menu is left as it was, with
// the keys.
TEST_F(InputTurnsTest, KeysAheadOfTheMainMenuOpenAndCloseItsScreensInTurn) {
    const struct {
        const char* name;
        int icon;
        const char* openedBy;  // what the screen asks the engine as it opens
    } cases[] = {
        {"Record: Manual Record", IDC_MAIN_RECORD, "EngineGetManualRecordMask"},
        {"Search: Record Search", IDC_MAIN_SEARCH, "EngineGetAbility"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineCallLog log;
        RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND menu) {
            SetFocusChild(GetDlgItem(menu, c.icon));
            Pump();
            log.Take();
            WhileScreenBusy([&] {
                for (int key : {kEnter, kEsc, kEnter, kEsc, kRight}) PressKey(key);
            });
            EXPECT_EQ(Calls(log, c.openedBy), 2) << "the screen did not open and close twice";
            EXPECT_TRUE(IsWindow(menu)) << "an Esc reached the main menu";
            EXPECT_EQ(GetActiveWindow(), menu);
            EXPECT_EQ(GetFocusChild(menu), GetDlgItem(menu, c.icon + 1)) << "Right did not reach the menu";
            EXPECT_EQ(CountOpenModalDialogs(menu), 0) << "a screen is left open over the menu";
            SendMessage(menu, MSG_CLOSE, 0, 0);
        });
        EXPECT_TRUE(Boxes().empty());
    }
}

// Enter on a button that closes a screen (or opens one), then the output
// switch key at once: the key reaches the screen in front once the Enter
// has been handled, and the answer is the one refusal over it.
TEST_F(InputTurnsTest, TheSwitchKeyAfterEnterIsAnsweredByTheScreenInFront) {
    enum class Where { DisplayCancel, CameraClose, CameraIcon };
    const struct {
        const char* name;
        Where where;
    } cases[] = {
        {"Enter on Display's Cancel", Where::DisplayCancel},
        {"Enter on Camera's Close", Where::CameraClose},
        {"Enter on the Camera icon", Where::CameraIcon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t boxesBefore = Boxes().size();
        HWND answeredOver = nullptr, camera = nullptr;
        RunModal([&] { return OpenSystemMenu(Host()); }, [&](HWND menu) {
            const auto burst = [&] {
                AnswerNextBox(IDOK, [&](HWND box) { answeredOver = GetHosting(box); });
                WhileScreenBusy([&] {
                    PressKey(kEnter);
                    PressKey(kSwitchKey);
                });
            };
            switch (c.where) {
            case Where::DisplayCancel:
            case Where::CameraClose:
                OnNextDialog([&](HWND screen) {
                    SetFocusChild(GetDlgItem(screen, IDCANCEL));
                    Pump();
                    burst();
                    EXPECT_FALSE(IsWindow(screen));
                });
                ClickControl(menu, c.where == Where::DisplayCancel ? IDC_SYS_DISPLAY : IDC_SYS_PICTURE);
                EXPECT_EQ(answeredOver, menu) << "the refusal is not over the menu";
                break;
            case Where::CameraIcon:
                SetFocusChild(GetDlgItem(menu, IDC_SYS_PICTURE));
                Pump();
                OnNextDialog([&](HWND screen) {
                    camera = screen;
                    HandleInputMade();
                    EXPECT_EQ(answeredOver, screen) << "the refusal is not over Camera";
                    EXPECT_EQ(GetActiveWindow(), screen) << "Camera did not get the keys back";
                    PressKey(kEsc);
                });
                burst();
                EXPECT_NE(camera, nullptr) << "Enter did not open Camera";
                break;
            }
            EXPECT_EQ(GetActiveWindow(), menu);
            SendMessage(menu, MSG_CLOSE, 0, 0);
        });
        ASSERT_EQ(Boxes().size(), boxesBefore + 1) << "the switch key was lost or answered twice";
        EXPECT_EQ(Boxes().back().text, Caption("preview", "output_close_first"));
    }
}

// Users -> Add clicked, then the new account's User Name clicked and a name
// typed before the list has handled the first click: the Add screen is up
// when the second click's turn comes, and the name lands in its field.
TEST_F(InputTurnsTest, AClickOnAFieldOfAScreenAClickOpensTakesTheKeysTypedAfterIt) {
    RunModal([&] { return OpenUserSetDialog(Host()); }, [&](HWND users) {
        // Where the name field stands once Add has opened its screen.
        Point name{};
        OnNextDialog([&](HWND add) {
            name = CentreOf(GetDlgItem(add, IDC_USEREDIT_NAME));
            SendMessage(add, MSG_CLOSE, 0, 0);
        });
        ClickControl(users, IDC_USER_ADD);
        ASSERT_NE(name.x, 0);

        std::string typed, other;
        OnNextDialog([&](HWND add) {
            HandleInputMade();
            typed = Text(add, IDC_USEREDIT_NAME);
            other = Text(add, IDC_USEREDIT_PASSWORD);
            SendMessage(add, MSG_CLOSE, 0, 0);
        });
        WhileScreenBusy([&] {
            ClickControl(users, IDC_USER_ADD);
            Click(name.x, name.y);
            Type("guest");
        });
        EXPECT_EQ(typed, "guest");
        EXPECT_EQ(other, "");
        SendMessage(users, MSG_CLOSE, 0, 0);
    });
}

}  // namespace
