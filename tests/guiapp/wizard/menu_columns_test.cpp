// The picture buttons of the main, settings and maintenance menus stand in
// straight columns in every language the language page offers, whatever the
// width of their captions: each language is chosen on the language page as
// a user chooses it (a change of language leaves the single-byte system font
// in the screen DC, which the buttons once measured their captions with),
// the main menu is opened, the other two by clicks on its buttons, and the
// pictures are found in the frame buffer.
#include <map>
#include <string>
#include <vector>

#include "control.h"
#include "glyph_ink.h"
#include "lang_page_fixture.h"
#include "main_menu.h"
#include "maintain_menu.h"
#include "menu_pictures.h"
#include "system_menu.h"

namespace {

const char* const kMenuLanguageNames[] = {"English", "Chinese", "Russian",   "Ukrainian", "Polish",
                                          "Greek",   "French",  "Turkish",   "Czech",     "Hungarian",
                                          "German",  "Romanian", "Italian",  "Spanish",   "Portuguese"};

// A menu's picture buttons: the first id, how many, how many a row.
struct PictureGrid {
    const char* menu;
    int first;
    int count;
    int perRow;
};

constexpr PictureGrid kMainGrid = {"main menu", IDC_MAIN_RECORD, 9, 3};
constexpr PictureGrid kSettingsGrid = {"settings menu", IDC_SYS_DISPLAY, 10, 4};
constexpr PictureGrid kMaintainGrid = {"maintenance menu", IDC_MAINTAIN_UPDATE, 5, 3};

class MenuColumnsTest : public LangPageTest {
protected:
    // The left edge of the button's picture on the screen: the first pixel
    // from the button's left, half-way down the picture, that is not the
    // dialog's ground beside the button.
    static int PictureLeft(HWND button) {
        const Rect rc = ScreenRectOf(button);
        const auto* picture = reinterpret_cast<const Bitmap*>(GetWindowAdditionalData(button));
        const int mid = rc.top + (picture ? static_cast<int>(picture->h) / 2 : 16);
        const uint32_t ground = Pixel(rc.left - 1, mid);
        for (int x = rc.left; x < rc.right; ++x)
            if (Pixel(x, mid) != ground) return x;
        return -1;
    }

    // Every column of the grid shows its pictures at one x; the lines name
    // the buttons and the x of each.
    static void ExpectColumns(HWND dialog, const PictureGrid& grid, const std::string& language) {
        std::map<int, std::vector<std::pair<int, int>>> columns;  // column: (id, x)
        for (int i = 0; i < grid.count; ++i) {
            HWND button = GetDlgItem(dialog, grid.first + i);
            ASSERT_TRUE(button && button != HWND_INVALID) << language << ", " << grid.menu << ": " << grid.first + i;
            columns[i % grid.perRow].emplace_back(grid.first + i, PictureLeft(button));
        }
        for (const auto& [column, pictures] : columns) {
            std::string where;
            bool straight = pictures.front().second >= 0;
            for (const auto& [id, x] : pictures) {
                where += " " + std::to_string(id) + " at x " + std::to_string(x) + ";";
                straight = straight && x == pictures.front().second;
            }
            EXPECT_TRUE(straight) << language << ", " << grid.menu << ", column " << column << ":" << where;
        }
    }

    // Clicks the main menu's button and checks the menu it opens.
    void ExpectColumnsBehind(HWND mainMenu, int button, const PictureGrid& grid, const std::string& language) {
        bool opened = false;
        OnNextDialog([&](HWND menu) {
            opened = true;
            Pump();
            ExpectColumns(menu, grid, language);
            SendMessage(menu, MSG_CLOSE, 0, 0);
        });
        ClickControl(mainMenu, button);
        EXPECT_TRUE(opened) << language << ": the " << grid.menu << " did not open";
    }
};

TEST_F(MenuColumnsTest, EveryMenuShowsItsPicturesInStraightColumnsInEveryLanguage) {
    StandInMenuPictures pictures;
    pictures.Load();
    for (int index = 0; index < static_cast<int>(std::size(kMenuLanguageNames)); ++index) {
        const std::string language = kMenuLanguageNames[index];
        Choose(index);
        ASSERT_EQ(SystemInfo.language, LangIndexToCode(index)) << language;
        RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND menu) {
            Pump();
            ExpectColumns(menu, kMainGrid, language);
            ExpectColumnsBehind(menu, IDC_MAIN_CONFIG, kSettingsGrid, language);
            ExpectColumnsBehind(menu, IDC_MAIN_MAINTENANCE, kMaintainGrid, language);
            SendMessage(menu, MSG_CLOSE, 0, 0);
        });
    }
}

}  // namespace
