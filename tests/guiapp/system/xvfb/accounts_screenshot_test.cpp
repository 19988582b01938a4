// The system information pages, the account list, the add/edit-user
// dialog, the rights pages, the channel chooser and the password change on
// a real X server (run under xvfb-run with SDL_VIDEODRIVER=x11): a
// screenshot of the host window taken by xwd must show the frame buffer
// pixel for pixel. With SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "control.h"
#include "control_propsheet.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "password_edit_dialog.h"
#include "right_set_dialog.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "system_info_dialog.h"
#include "user_edit_dialog.h"
#include "user_rights.h"
#include "user_set_dialog.h"
#include "user_table.h"
#include "screen_shots.h"
#include "window_shot.h"

namespace {

// Seeds three accounts and opens the information, account, rights and password dialogs one after
// another, handing each to Shot with a picture name and, for a sheet, a step that turns to the
// wanted page. The login, the row being edited and the edit mode are shared state set between the
// shots, so the order of the statements decides what each picture shows. SeedUsers has to run
// before the account dialogs, since SetEditUser names its row by index.
class AccountsOnX : public ModalShots<ScreenTest> {
protected:
    static void SeedUsers() {
        UserConfig users{};
        const char* names[] = {"admin", "alice", "bob_2"};
        for (int i = 0; i < 3; ++i) {
            std::strcpy(users.rows[i].name, names[i]);
            // The level alternates with the row: admin gets 0, alice 1 and bob_2 0.
            users.rows[i].level = static_cast<uint8_t>(i % 2);
        }
        users.rows[1].rights = USER_RIGHT_LOCAL_READLOG | USER_RIGHT_REMOTE_ALARM;
        users.rows[1].mac[0] = 0x1a;
        for (uint64_t& m : users.rows[1].chanMask) m = 0x0F;
        // The engine gets the rows before the refresh; in the other order the refresh would run
        // before they exist.
        EngineSetUserConfig(0, &users);
        RefreshUserConfig();
    }
};

TEST_F(AccountsOnX, EveryAccountAndInformationScreenShowsTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // getenv returns null for an unset variable, so the pointer is tested before a string is built
    // from it.
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    SetCurUserLogin(0, 1);
    SeedUsers();
    const char* pages[] = {"info_device", "info_channels", "info_record", "info_alarms", "info_network", "info_disks"};
    // The index picks both the picture's name and the sheet's page, so the names must stay in page
    // order.
    for (int i = 0; i < 6; ++i)
        Shot([&] { return OpenSystemInfoDialog(Host()); }, pages[i], [&](HWND dialog) {
            SendMessage(GetDlgItem(dialog, IDC_SYSINFO_SHEET), PSM_SETACTIVEINDEX, i, 0);
        });
    Shot([&] { return OpenUserSetDialog(Host()); }, "user_list");
    // Rows 0 to 2 are seeded, so 3 is the first free one.
    SetEditUser(USER_EDIT_ADD, 3);
    Shot([&] { return OpenUserEditDialog(Host()); }, "user_add");
    // Row 1 is alice, the one account seeded with rights, a MAC byte and channel masks.
    SetEditUser(USER_EDIT_EDIT, 1);
    Shot([&] { return OpenUserEditDialog(Host()); }, "user_edit");
    const char* rightPages[] = {"rights_local", "rights_remote", "rights_channels"};
    for (int i = 0; i < 3; ++i)
        Shot([&] { return OpenRightSetDialog(Host()); }, rightPages[i], [&](HWND dialog) {
            SendMessage(GetDlgItem(dialog, IDC_RIGHTS_SHEET), PSM_SETACTIVEINDEX, i, 0);
        });
    SetChanRightKind(CHAN_RIGHT_LOCAL_PLAYBACK);
    Shot([&] { return OpenChanRightDialog(Host()); }, "rights_chooser");
    SetEditUser(USER_EDIT_OWN_PASSWORD, 0);
    Shot([&] { return OpenEditPasswordDialog(Host()); }, "password_admin");
    SetCurUserLogin(1, 2);
    SetEditUser(USER_EDIT_OWN_PASSWORD, 1);
    Shot([&] { return OpenEditPasswordDialog(Host()); }, "password_user");
}

}  // namespace
