// The start-up wizard with a keyboard alone, as its pages open: Enter on
// the welcome page's Next, Tab to the password, the password typed and
// Enter (the field goes on as Next does), the time page's spin boxes
// stepped with Up and Down and typed, and Enter in one of them going on to
// the disk page. All through the input engine.
#include <string>
#include <vector>

#include "app_startup.h"
#include "control.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "start_guide.h"

namespace {

constexpr int kTab = 15, kEnter = 28, kShift = 42, kUp = 103, kDown = 108;

class GuideKeysTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Nothing starts real input helpers here: they would outlive the test.
        g_previewStartupOps.startIme = [](HWND) { return HWND_INVALID; };
        g_previewStartupOps.startSkb = [](HWND) { return HWND_INVALID; };
        UserConfig users{};
        EngineGetUserConfig(&users);
        password_.assign(users.rows[0].password, strnlen(users.rows[0].password, USER_PASSWORD_LEN));
        SetScreenMode(SCREEN_MODE_GUIDE);
    }
    void TearDown() override {
        ResetPreviewStartupOps();
        SetScreenMode(SCREEN_MODE_LIVE);
        ScreenTest::TearDown();
    }
    static int Spin(HWND page, int id) { return static_cast<int>(SendDlgItemMessage(page, id, CB_GETSPINVALUE, 0, 0)); }

    std::string password_;  // the administrator's, as the engine holds it
};

// Enter in a field goes on at its press, so the page it opens comes up
// with the key still down: each page's steps lift it first, as a hand does.
TEST_F(GuideKeysTest, AKeyboardAloneGetsFromTheWelcomeToTheDiskPage) {
    ASSERT_FALSE(password_.empty());
    bool reachedTime = false, reachedDisk = false;
    RunModal([&] { return OpenStartGuideDialog(Host()); }, [&](HWND welcome) {
        ASSERT_EQ(GetFocusChild(welcome), GetDlgItem(welcome, IDC_GUIDE_NEXT));
        OnNextDialog([&](HWND passwd) {
            ASSERT_EQ(GetFocusChild(passwd), GetDlgItem(passwd, IDC_GUIDE_NEXT));
            PressKey(kTab);  // round from Next to the first field
            ASSERT_EQ(GetFocusChild(passwd), GetDlgItem(passwd, IDC_GUIDE_OLD_PASSWORD));
            Type(password_);
            OnNextDialog([&](HWND time) {
                reachedTime = true;
                KeyUp(kEnter);
                // Shift+Tab from Next: Previous, then the seconds' spin box.
                KeyDown(kShift);
                PressKey(kTab);
                PressKey(kTab);
                KeyUp(kShift);
                ASSERT_EQ(GetFocusChild(time), GetDlgItem(time, IDC_GUIDE_SECOND));
                const int second = Spin(time, IDC_GUIDE_SECOND);
                PressKey(kUp);
                EXPECT_EQ(Spin(time, IDC_GUIDE_SECOND), (second + 1) % 60);
                PressKey(kDown);
                PressKey(kDown);
                EXPECT_EQ(Spin(time, IDC_GUIDE_SECOND), (second + 59) % 60);
                Type("42");
                EXPECT_EQ(Spin(time, IDC_GUIDE_SECOND), 42);
                EXPECT_EQ(GetFocusChild(time), GetDlgItem(time, IDC_GUIDE_SECOND));
                OnNextDialog([&](HWND disk) {
                    reachedDisk = true;
                    KeyUp(kEnter);
                    ClickControl(disk, IDC_GUIDE_PREV);
                });
                KeyDown(kEnter);  // in the spin box: on as Next goes
                EXPECT_TRUE(IsWindow(time));
                EXPECT_EQ(Spin(time, IDC_GUIDE_SECOND), 42);
                ClickControl(time, IDC_GUIDE_PREV);
            });
            KeyDown(kEnter);  // in the password field: on as Next goes
            EXPECT_TRUE(IsWindow(passwd));
            ClickControl(passwd, IDC_GUIDE_PREV);
        });
        PressKey(kEnter);  // on Next: the button takes it
    });
    EXPECT_TRUE(reachedTime);
    EXPECT_TRUE(reachedDisk);
    EXPECT_TRUE(Boxes().empty()) << "the password was taken";
}

}  // namespace
