// The serial port dialog, restore defaults, both upgrade pages (one while
// an upgrade runs) and every page of both help sheets on a real X server
// (run under xvfb-run with SDL_VIDEODRIVER=x11): a screenshot of the host
// window taken by xwd must show the frame buffer pixel for pixel. With
// SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app_messages.h"
#include "backup_device.h"
#include "config.h"
#include "control.h"
#include "default_set_dialog.h"
#include "engine_fixture.h"
#include "gui_services.h"
#include "gui_state.h"
#include "help_dialog.h"
#include "rs232_set_dialog.h"
#include "screen_harness.h"
#include "sys_update_dialog.h"
#include "../upgrade_device_fake.h"
#include "upgrade_watch.h"
#include "screen_shots.h"
#include "window_shot.h"

namespace {

// Shoots the serial port, defaults, upgrade and help dialogs, with the engine's answers replaced
// by fixed ones. The running upgrade is staged: a file row is put in the list, start is clicked,
// and then the flag read by Upgrading is raised and the watch stepped by hand. The upgrade
// overrides last until the test ends, while the serial one is set up again in its own block for
// each output. The output is switched last, since every shot after it uses the second one.
int Serial(SerialConfig* c) {
    *c = SerialConfig{9, 3, 0, 2, 1, 1};
    return 0;
}
// Atomic, so the test can raise it while Upgrading is read from another thread. It starts at 0, so
// no upgrade is reported until the test says so.
std::atomic<int> g_upgrading{0};
int Upgrading() { return g_upgrading; }
int Progress() { return 45; }
class SystemOnX : public ModalShots<ScreenTest> {
protected:
    static HWND Sheet(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    // The sheet returns the page's window handle as a message result, hence the cast. Controls on
    // a page are looked up in that page, not in the dialog.
    static HWND Page(HWND dialog, int id, int index) {
        return reinterpret_cast<HWND>(SendMessage(Sheet(dialog, id), PSM_GETPAGE, static_cast<WPARAM>(index), 0));
    }
};

TEST_F(SystemOnX, EverySystemScreenShowsTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    {
        EngineOverride serial(&EngineOps::GetSerialConfig, Serial);
        Shot([&] { return OpenRs232SetDialog(Host()); }, "serial_port");
    }
    Shot([&] { return OpenDefaultSetDialog(Host()); }, "restore_defaults");

    upgrade_fake::UsbDevice device;
    EngineOverride upgrading(&EngineOps::IsUpgrading, Upgrading);
    EngineOverride progress(&EngineOps::GetUpgradeProgress, Progress);
    Shot([&] { return OpenSysUpdateDialog(Host()); }, "upgrade_ftp", [&](HWND dialog) {
        // The FTP page is made active first, so the address typed into it is in the picture.
        SendMessage(Sheet(dialog, IDC_UPDATE_SHEET), PSM_SETACTIVEINDEX, 1, 0);
        HWND field = GetDlgItem(Page(dialog, IDC_UPDATE_SHEET, 1), IDC_UPDATE_FTP_ADDRESS);
        SendMessage(field, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("192.168.1.20"));
    });
    SetUpgradeWatchPace(0, 1000);
    Shot([&] { return OpenSysUpdateDialog(Host()); }, "upgrade_local_running", [&](HWND dialog) {
        HWND page = Page(dialog, IDC_UPDATE_SHEET, 0);
        HWND list = GetDlgItem(page, IDC_BACKUP_FILE_LIST);
        ListViewItemInfo row{};
        // The new row's handle comes back as the result; both the cell text and the selection
        // below need it, so the row is added first.
        auto* item = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&row)));
        ListViewSubItemInfo cell{};
        cell.text = const_cast<char*>("firmware.bin");
        SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
        SendMessage(list, LVM_SELECTITEM, 0, reinterpret_cast<LPARAM>(item));
        ClickControl(page, IDC_UPDATE_START);
        // Raised only after the click, so that start is pressed while the engine still reports no
        // upgrade.
        g_upgrading = 1;
        StepUpgradeWatch();
        // Fires the page's refresh timer by hand after the watch has stepped, so the running state
        // is shown without waiting for a real tick.
        FireTimer(page, TIMER_REFRESH);
    });
    // Ends the watch once the dialog that started it has closed, before the other screens are
    // shot.
    TerminateUpgradeWatch();

    const char* pages[] = {"panel", "playback", "toolbar", "ptz"};
    for (int sheet = 0; sheet < 2; ++sheet)
        for (int i = 0; i < 4; ++i) {
            // Sheet 1 with i at 2 gives help09_toolbar; the differing prefixes keep the two
            // sheets' four names apart.
            const std::string name = std::string(sheet ? "help09_" : "help_") + pages[i];
            Shot([&] { return sheet ? OpenHelp09PanelDialog(Host()) : OpenHelpDialog(Host()); }, name.c_str(),
                 [&](HWND dialog) { SendMessage(Sheet(dialog, IDC_HELP_SHEET), PSM_SETACTIVEINDEX, i, 0); });
        }
    const int saved = SystemInfo.language;
    // This is a language code, not an index of the language page. It is set directly, without
    // going through that page, and put back after the one shot.
    SystemInfo.language = 2;
    Shot([&] { return OpenHelpDialog(Host()); }, "help_panel_chinese_pictures");
    SystemInfo.language = saved;
    UseOutput(DISP_DEV_CVBS);
    {
        EngineOverride serial(&EngineOps::GetSerialConfig, Serial);
        Shot([&] { return OpenRs232SetDialog(Host()); }, "serial_port_second_output");
    }
    Shot([&] { return OpenSysUpdateDialog(Host()); }, "upgrade_local_second_output");
    Shot([&] { return OpenHelpDialog(Host()); }, "help_panel_second_output");
}

}  // namespace
