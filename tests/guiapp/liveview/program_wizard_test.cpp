// The start-up wizard after Maintenance -> Defaults, as a user meets it in
// the program (AppMain, keys and clicks entering at the host window): the
// interface restarts with the language page, another language is chosen
// there and confirmed with Enter, and the wizard's first page follows in
// that language, running as the wizard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include "config.h"
#include "control.h"
#include "gui_state.h"
#include "lang_page_fixture.h"
#include "lang_select_dialog.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "program_run.h"
#include "resource_world.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class DefaultsWizardProgramTest : public ::testing::TestWithParam<TriedLanguage> {
protected:
    void SetUp() override {
        ASSERT_TRUE(world_.Entered());
        program_.emplace();
        program_->Start();
        ASSERT_TRUE(LeaveStartScreens(ProgramLiveViewUp, seconds(30))) << "the live view did not come up";
    }
    void TearDown() override { program_.reset(); }

    // A click on a control of a window, at its centre, once the window (as
    // window() gives it) has the control on show; false when it never has.
    static bool ClickOn(const std::function<HWND()>& window, int id) {
        HWND control = nullptr;
        const bool shown = WaitFor(
            [&] {
                const HWND w = window();
                control = w && w != HWND_INVALID ? GetDlgItem(w, id) : nullptr;
                return control && control != HWND_INVALID && IsWindowVisible(control);
            });
        if (!shown) return false;
        Rect rc{};
        GetWindowRect(control, &rc);
        int x = (rc.right - rc.left) / 2, y = (rc.bottom - rc.top) / 2;
        WindowToScreen(control, &x, &y);
        PushHostClick(x, y, SDL_BUTTON_LEFT);
        return true;
    }
    static HWND LanguageList() {
        const HWND page = GetActiveWindow();
        const HWND list = page && page != HWND_INVALID ? GetDlgItem(page, IDC_LANG_LIST) : HWND_INVALID;
        return list && list != HWND_INVALID ? list : nullptr;
    }

    ResourceWorld world_;  // the program writes the language into its copy
    std::optional<ProgramSession> program_;
};

TEST_P(DefaultsWizardProgramTest, TheWizardFollowsTheLanguageChosenAfterDefaults) {
    PushHostKey(SDL_SCANCODE_F1);
    ASSERT_TRUE(ClickOn(GetMainMenuWindow, IDC_MAIN_MAINTENANCE)) << "no main menu";
    ASSERT_TRUE(ClickOn(GetMaintainMenuWindow, IDC_MAINTAIN_DEFAULT)) << "no maintenance menu";
    // Defaults: the active screen over the maintenance menu, with its OK.
    ASSERT_TRUE(ClickOn(
        [] {
            const HWND active = GetActiveWindow();
            return active != GetMaintainMenuWindow() ? active : HWND_INVALID;
        },
        IDOK))
        << "no Defaults";
    // The restart notice closes itself; the start runs again.
    HWND list = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (list = LanguageList()) != nullptr; }, seconds(30))) << "no language page";
    SendMessage(list, CB_SETCURINDEX, GetParam().index + 1, 0);
    PushHostKey(SDL_SCANCODE_RETURN);  // its focused OK
    const int code = LangIndexToCode(GetParam().index);
    ASSERT_TRUE(WaitFor([code] { return SystemInfo.language == code && GetLangSwitching() == 0; }));
    ASSERT_TRUE(WaitFor([] { return GetGuideWindow() != HWND_INVALID; }))
        << "the live view came back without the wizard";
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_GUIDE);
    CtrlInfo* title = nullptr;
    ASSERT_EQ(GetCtrlInfo("startguide", "guidetitle", &title), 1);
    EXPECT_STREQ(GetWindowCaption(GetGuideWindow()), title->caption);
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultsWizardProgramTest,
                         ::testing::Values(TriedLanguage{2, "Russian"}, TriedLanguage{1, "Chinese"}),
                         [](const ::testing::TestParamInfo<TriedLanguage>& info) { return info.param.name; });

}  // namespace
