// The main menu and the display settings in five languages of different
// charsets (French in ISO8859-1, Polish in ISO8859-2, Russian in ISO8859-5,
// Greek in ISO8859-7, simplified Chinese in GB2312), each chosen on the
// language page, on a real X server (run under xvfb-run with
// SDL_VIDEODRIVER=x11): a screenshot of the host window taken by xwd must
// show the frame buffer pixel for pixel. With SVT_SHOTS_DIR set, the
// screenshots are kept there as languages_<language>_<screen>.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "config.h"
#include "control.h"
#include "display_set_sheet.h"
#include "gui_state.h"
#include "lang_page_fixture.h"
#include "lang_select_dialog.h"
#include "live_restart.h"
#include "main_menu.h"
#include "menu_pictures.h"
#include "screen_harness.h"
#include "temp_dir.h"
#include "screen_shots.h"
#include "window_shot.h"

namespace {

class LanguagesOnX : public ModalShots<LangPageTest> {};

TEST_F(LanguagesOnX, TheMainMenuAndTheDisplaySettingsInFiveCharsets) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    const TriedLanguage languages[] = {{6, "french"}, {4, "polish"}, {2, "russian"}, {5, "greek"}, {1, "chinese"}};
    StandInMenuPictures pictures;  // the menu as a user sees it: captions under their pictures
    pictures.Load();
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        Choose(language.index);
        ASSERT_EQ(SystemInfo.language, LangIndexToCode(language.index));
        const std::string prefix = std::string("languages_") + language.name + "_";
        Shot([&] { return OpenMainMenu(Host()); }, prefix + "main_menu");
        Shot([&] { return OpenDisplaySetDialog(Host()); }, prefix + "display_settings");
    }
}

}  // namespace
