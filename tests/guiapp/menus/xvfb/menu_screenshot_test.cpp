// The login dialog, the three menus, the shutdown dialog, the shutdown
// notice and the start-up attention notice on a real X server (run under
// xvfb-run with SDL_VIDEODRIVER=x11), on both outputs where they have their
// own look: a screenshot of the host window taken by xwd must show the
// frame buffer pixel for pixel. With SVT_SHOTS_DIR set, the screenshots are
// kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "app_messages.h"
#include "config.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "login_dialog.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "menu_pictures.h"
#include "panel_open_dialog.h"
#include "screen_harness.h"
#include "shutdown_dialog.h"
#include "shutdown_notice.h"
#include "system_menu.h"
#include "screen_shots.h"
#include "window_shot.h"

namespace {

int TwoUsers(UserConfig* users) {
    *users = UserConfig{};
    std::strcpy(users->rows[0].name, "admin");
    std::strcpy(users->rows[1].name, "operator");
    return 0;
}

class MenusOnX : public ModalShots<ScreenTest> {
};

TEST_F(MenusOnX, EveryScreenOfTheMenusShowsTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    EngineOverride users(&EngineOps::GetUserConfig, TwoUsers);
    Shot([&] { return OpenLoginDialog(Host()); }, "login", [](HWND dialog) {
        SendDlgItemMessage(dialog, IDC_LOGIN_PASSWORD, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("secret"));
    });
    Shot([&] { return OpenMainMenu(Host()); }, "main_menu");
    StandInMenuPictures pictures;
    pictures.Load();
    Shot([&] { return OpenMainMenu(Host()); }, "main_menu_with_pictures");
    Shot([&] { return OpenMaintainMenu(Host()); }, "maintenance_menu", [&](HWND) { PressKey(KEY_DOWN); });
    SetCurUserLogin(1, 2);
    Shot([&] { return OpenSystemMenu(Host()); }, "settings_menu_user");
    SetCurUserLogin(0, 1);
    Shot([&] { return OpenShutdownDialog(Host()); }, "shutdown_dialog");
    StandInMenuPictures::Unload();
    Shot([&] { return RunShutdownNotice(Host(), SHUTDOWN_NOTICE_UPGRADE_REBOOT); }, "shutdown_notice");
    Shot([&] { return OpenPanelOpenDialog(Host()); }, "panel_open_notice");
    UseOutput(DISP_DEV_CVBS);
    Shot([&] { return OpenLoginDialog(Host()); }, "login_second_output");
    Shot([&] { return RunShutdownNotice(Host(), SHUTDOWN_NOTICE_REBOOT); }, "shutdown_notice_second_output");
    Shot([&] { return OpenPanelOpenDialog(Host()); }, "panel_open_notice_second_output");
}

}  // namespace
