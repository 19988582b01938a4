// In the simplified Chinese interface, chosen on the language page, the
// letters beside the ideographs are as tall as their size asks and stand on
// the ideographs' base line: the account list's "MAC" beside its ideographs,
// reached through the menus with the mouse, found in the frame buffer. The
// Latin letters once came from a raw font whose glyphs fill two thirds of
// their cell and sit two rows above its base line.
#include <algorithm>
#include <string>

#include "control.h"
#include "font/raw_font_internal.h"
#include "glyph_ink.h"
#include "lang_page_fixture.h"
#include "main_menu.h"
#include "menu_pictures.h"
#include "system_menu.h"
#include "user_set_dialog.h"

namespace {

class ChineseLettersTest : public LangPageTest {};

TEST_F(ChineseLettersTest, LettersBesideIdeographsAreAsTallAsTheirSizeAndOnTheIdeographsBaseLine) {
    StandInMenuPictures pictures;
    pictures.Load();
    Choose(1);  // simplified Chinese
    ASSERT_EQ(SystemInfo.language, LangIndexToCode(1));
    LogFont* font = g_SysLogFont[3];  // the account list's
    ASSERT_TRUE(font && font->mbc_devfont) << "the Chinese text font has ideographs of its own";
    DevFont* ideographs = font->mbc_devfont;
    unsigned char di[4] = {};
    ASSERT_EQ(ideographs->charset_ops->from_unicode(0x5730, di), 2);  // 地, of the list's "MAC地址"
    const std::string ideograph(reinterpret_cast<const char*>(di), 2);

    bool listed = false;
    RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND menu) {
        OnNextDialog([&](HWND settings) {
            OnNextDialog([&](HWND users) {
                listed = true;
                MoveMouse(1016, 760);
                Pump();
                const InkArt shown = ScreenInk(ScreenRectOf(GetDlgItem(users, IDC_USER_LIST)));
                const InkArt letters = TextInk(font, "MAC"), sign = TextInk(font, ideograph);
                const Point atLetters = FindInk(shown, letters), atSign = FindInk(shown, sign);
                ASSERT_GE(atLetters.x, 0) << "no \"MAC\" in the list:\n" << InkText(shown);
                ASSERT_GE(atSign.x, 0) << "no ideograph in the list:\n" << InkText(shown);

                // The ideograph's cell, from the raw glyph's first row of ink,
                // and the base line its font sets in it.
                const auto cell = RawFontGlyphCell(ideographs, di, 2);
                ASSERT_FALSE(cell.empty());
                const size_t pitch = cell.size() / static_cast<size_t>(ideographs->font_ops->get_font_height(font, ideographs));
                int firstInk = 0;
                while (static_cast<size_t>(firstInk + 1) * pitch <= cell.size() &&
                       std::all_of(cell.begin() + firstInk * pitch, cell.begin() + (firstInk + 1) * pitch,
                                   [](unsigned char b) { return b == 0; }))
                    ++firstInk;
                const int baseLine = atSign.y - firstInk + ideographs->font_ops->get_font_ascent(font, ideographs);
                const int lettersBottom = atLetters.y + static_cast<int>(letters.size()) - 1;
                EXPECT_EQ(lettersBottom + 1, baseLine)
                    << "\"MAC\" stands " << baseLine - lettersBottom - 1 << " rows above the ideographs' base line:\n"
                    << InkText(shown);
                EXPECT_GE(3 * letters.size(), 2 * sign.size())
                    << "capitals of " << letters.size() << " rows beside ideographs of " << sign.size();
                SendMessage(users, MSG_CLOSE, 0, 0);
            });
            ClickControl(settings, IDC_SYS_USER);
            SendMessage(settings, MSG_CLOSE, 0, 0);
        });
        ClickControl(menu, IDC_MAIN_CONFIG);
        SendMessage(menu, MSG_CLOSE, 0, 0);
    });
    EXPECT_TRUE(listed) << "the account list did not open";
}

}  // namespace
