// The screens whose words were mended, in English, Russian, Greek,
// simplified Chinese, German, Hungarian and Polish, on a real X server
// (xvfb-run with SDL_VIDEODRIVER=x11): the record schedule's day names and
// legend, the network page of the system information, the disk manager's
// S.M.A.R.T. page, the help sheet of the panel keys, the restore-defaults
// question and the e-mail test's failure on the main output; the PTZ menu's
// cruise page, the key point dialog, the playback panel's calendar and the
// playback bar's legend on both outputs. A screenshot of the host window taken
// by xwd must show the frame buffer pixel for pixel. With SVT_SHOTS_DIR
// set, the screenshots are kept there as words_<language>_<screen>.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "control.h"
#include "control_propsheet.h"
#include "default_set_dialog.h"
#include "disk_manager.h"
#include "email_set_dialog.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "help_dialog.h"
#include "output_state.h"
#include "playback_bar.h"
#include "playback_bar_buttons.h"
#include "playback_panel.h"
#include "ptz_control.h"
#include "ptz_menu.h"
#include "ptz_pages.h"
#include "ptz_tables.h"
#include "record_set_sheet.h"
#include "screen_harness.h"
#include "system_info_dialog.h"
#include "window_shot.h"

namespace {

constexpr int kSheet = 4143;  // every sheet's id

struct ShotLanguage {
    int index;
    const char* name;
};
constexpr ShotLanguage kLanguages[] = {{0, "english"}, {2, "russian"}, {5, "greek"},    {1, "chinese"},
                                       {10, "german"}, {9, "hungarian"}, {4, "polish"}};

// The e-mail settings filled so that the test goes to the engine, which
// answers error 2.
int FilledMail(EmailConfig* e) {
    *e = EmailConfig{};
    std::strcpy(e->smtpServer, "smtp.example.net");
    std::strcpy(e->senderAddress, "nvr@example.com");
    std::strcpy(e->receivers[0].address, "one@example.com");
    e->smtpPort = 25;
    return 0;
}
int RefusedTestMail(int, const EmailConfig*) { return 2; }

class WordsOnX : public ScreenTest {
protected:
    void TearDown() override {
        CloseOpenWindows();
        UseOutput(DISP_DEV_VGA);
        ClearPtzChannelTables(0);
        ResetPtzControl();
        ScreenTest::TearDown();
    }
    void CloseOpenWindows() {
        for (HWND w : {GetPtzMenuWindow(), GetPtzCtrlWindow()})
            if (w != HWND_INVALID && w != nullptr) SendMessage(w, MSG_CLOSE, 0, 0);
        Pump();
    }
    void Shoot(const std::string& name) {
        Pump();
        ExpectWindowShowsFrame(name);
    }
    // A modal screen, a sheet on one of its pages (-1: a screen of no sheet).
    void ShootPage(int (*open)(HWND), int page, const std::string& name) {
        RunModal([&] { return open(Host()); }, [&](HWND dialog) {
            if (page >= 0) SendMessage(GetDlgItem(dialog, kSheet), PSM_SETACTIVEINDEX, page, 0);
            Shoot(name);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // The e-mail settings' Test, refused by the engine with error 2: its box.
    void ShootMailTest(const std::string& name) {
        EngineOverride<decltype(EngineOps::GetEmailConfig)> config(&EngineOps::GetEmailConfig, FilledMail);
        EngineOverride<decltype(EngineOps::SendTestEmail)> test(&EngineOps::SendTestEmail, RefusedTestMail);
        RunModal([&] { return OpenEmailSetDialog(Host()); }, [&](HWND dialog) {
            const auto page = reinterpret_cast<HWND>(SendDlgItemMessage(dialog, kSheet, PSM_GETPAGE, 0, 0));
            AnswerNextBox(IDOK, [&](HWND) { Shoot(name); });
            ClickControl(page, IDC_EMAIL_TEST);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // On the output: the cruise page of the PTZ menu over its panel, the
    // key point dialog of preset 3, then the playback panel's calendar.
    void ShootOutput(int output, const std::string& prefix) {
        UseOutput(output);
        SetCurPtzChannel(1);
        ASSERT_NE(CreatePtzControlWindow(Host()), HWND_INVALID);
        const HWND menu = CreatePtzMenuWindow(Host());
        ASSERT_NE(menu, HWND_INVALID);
        SendMessage(GetDlgItem(menu, IDC_PTZ_MENU_SHEET), PSM_SETACTIVEINDEX, 1, 0);
        Shoot(prefix + "ptz_cruise");
        RunModal([&] { return OpenKeyPointDialog(menu, 0, 3); }, [&](HWND) { Shoot(prefix + "key_point"); });
        CloseOpenWindows();
        const HWND panel = CreatePlaybackSelectPanel(Host());
        ASSERT_NE(panel, HWND_INVALID);
        Shoot(prefix + "playback_calendar");
        SendMessage(panel, MSG_CLOSE, 0, 0);
        Pump();
        const HWND bar = CreatePlaybackBar(Host());
        ASSERT_NE(bar, HWND_INVALID);
        Shoot(prefix + "playback_bar");
        SendMessage(bar, MSG_COMMAND, IDC_PB_EXIT, 0);  // its panel of channels closes with it
        Pump();
        UseOutput(DISP_DEV_VGA);
    }
};

TEST_F(WordsOnX, TheMendedWordsInSixLanguagesOnBothOutputs) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    for (const ShotLanguage& language : kLanguages) {
        SCOPED_TRACE(language.name);
        InterfaceLanguageScope scope(language.index);
        const std::string prefix = std::string("words_") + language.name + "_";
        ShootPage(OpenRecordSetDialog, 2, prefix + "record_schedule");
        ShootPage(OpenSystemInfoDialog, SYSINFO_PAGE_NETWORK, prefix + "system_info_network");
        ShootPage(OpenDiskManagerDialog, 1, prefix + "disk_smart");
        ShootPage(OpenHelpDialog, 0, prefix + "help_panel_keys");
        ShootPage(OpenDefaultSetDialog, -1, prefix + "restore_defaults");
        ShootMailTest(prefix + "email_test_failed");
        ShootOutput(DISP_DEV_VGA, prefix);
        ShootOutput(DISP_DEV_CVBS, prefix + "second_output_");
    }
}

}  // namespace
