// The language list reads in every language: with the interface in English,
// Russian, simplified Chinese and Greek (each chosen on the language page),
// the list of the language page and of the display settings is dropped with
// a click on its arrow on a real X server (xvfb-run, SDL_VIDEODRIVER=x11).
// The screenshot must show the frame buffer, and in it each row must hold
// its language's own name as that name looks drawn alone in its language's
// list font, and the field the chosen one's. With SVT_SHOTS_DIR set the
// screenshots are kept as language_list_<interface>_<screen>.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config.h"
#include "control.h"
#include "display_base_page.h"
#include "display_set_sheet.h"
#include "gdi.h"
#include "gui_state.h"
#include "ink_art.h"
#include "lang_page_fixture.h"
#include "lang_select_dialog.h"
#include "text.h"
#include "window_shot.h"

namespace {

// Window element colours the list and its field draw their text in.
constexpr int kControlText = 29;  // fgc_control_normal: rows, and the field
constexpr int kHilightText = 38;  // fgc_hilight_normal: the selected row

using Art = InkArt;

std::string Show(const Art& art) {
    std::string out;
    for (const std::string& row : art) out += row + "\n";
    return out;
}

uint32_t Rgb(Pixel pixel) {
    uint8_t r = 0, g = 0, b = 0;
    Pixel2RGB(HDC_SCREEN, pixel, &r, &g, &b);
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// The name drawn alone in the font, white on black in a DC of its own.
Art InkAlone(LogFont* font, const char* name) {
    constexpr int kW = 320, kH = 48;
    HDC dc = CreateCompatibleDCEx(HDC_SCREEN, kW, kH);
    if (!dc) return {};
    const Pixel white = RGB2Pixel(dc, 255, 255, 255);
    SetDCAttr(dc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(dc, 0, 0, 0));
    FillBox(dc, 0, 0, kW, kH);
    SelectFont(dc, font);
    SetDCAttr(dc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(dc, DC_ATTR_TEXT_COLOR, white);
    TextOutLen(dc, 4, 4, name, -1);
    Art art;
    for (int y = 0; y < kH; ++y) {
        std::string row;
        for (int x = 0; x < kW; ++x) row += GetPixel(dc, x, y) == white ? '#' : '.';
        art.push_back(row);
    }
    DeleteMemDC(dc);
    return TrimInk(art);
}

Rect ScreenRect(HWND hwnd, Rect rc) {
    ClientToScreen(hwnd, &rc.left, &rc.top);
    ClientToScreen(hwnd, &rc.right, &rc.bottom);
    return rc;
}

class LanguageListOnX : public LangPageTest {
protected:
    // The pixels of one colour in a screen rectangle of the frame.
    static Art InkOnScreen(const Rect& rc, uint32_t rgb) {
        Art art;
        for (int y = rc.top; y < rc.bottom; ++y) {
            std::string row;
            for (int x = rc.left; x < rc.right; ++x) row += Pixel(x, y) == rgb ? '#' : '.';
            art.push_back(row);
        }
        return TrimInk(art);
    }

    // Drops the box's list with a click on its arrow, as a user does, and
    // checks the screenshot, every row and the field.
    void DropAndCheck(HWND box, const std::string& shot) {
        ASSERT_TRUE(box && box != HWND_INVALID) << shot;
        Rect client{};
        GetClientRect(box, &client);
        const Rect onScreen = ScreenRect(box, client);
        Click(onScreen.right - 6, onScreen.top + 6);
        Pump();
        HWND edit = nullptr, list = nullptr;
        SendMessage(box, CB_GETCHILDREN, reinterpret_cast<WPARAM>(&edit), reinterpret_cast<LPARAM>(&list));
        ASSERT_TRUE(list && IsWindowVisible(list)) << shot << ": the click on the arrow drops the list";
        ExpectWindowShowsFrame(shot);

        ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), LANG_BOX_STRINGS) << shot;
        const int selected = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        for (int index = 0; index < LANG_BOX_STRINGS; ++index) {
            const char* name = nullptr;
            ASSERT_EQ(GetLangBoxString(index, &name), 1);
            Rect row{};
            ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row)), 0);
            row.bottom += 1;  // rows are painted one pixel below their rectangle
            const uint32_t text = Rgb(GetWindowElementColorEx(list, index == selected ? kHilightText : kControlText));
            const Art shown = InkOnScreen(ScreenRect(list, row), text);
            const Art alone = InkAlone(langbox_font[index], name);
            ASSERT_FALSE(alone.empty()) << index;
            EXPECT_EQ(shown, alone) << shot << ": row " << index << " (shown, then the name alone in its font):\n"
                                    << Show(shown) << "\n"
                                    << Show(alone);
        }
        const char* chosen = nullptr;
        const int current = LangCodeToIndex(SystemInfo.language);
        ASSERT_EQ(GetLangBoxString(current, &chosen), 1);
        Rect field{};
        GetClientRect(edit, &field);
        EXPECT_EQ(InkOnScreen(ScreenRect(edit, field), Rgb(WinElementColors[kControlText])),
                  InkAlone(langbox_font[current], chosen))
            << shot << ": the field shows the chosen language's name in its font";
    }
};

TEST_F(LanguageListOnX, EveryNameReadsInItsOwnScriptWhateverTheInterfaceLanguage) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    const TriedLanguage languages[] = {{0, "english"}, {2, "russian"}, {1, "chinese"}, {5, "greek"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        if (LangCodeToIndex(SystemInfo.language) != language.index) Choose(language.index);
        ASSERT_EQ(SystemInfo.language, LangIndexToCode(language.index));
        const std::string prefix = std::string("language_list_") + language.name + "_";
        RunModal([&] { return OpenLangSelectDialog(Host()); }, [&](HWND page) {
            DropAndCheck(GetDlgItem(page, IDC_LANG_LIST), prefix + "language_page");
            SendMessage(page, MSG_CLOSE, 0, 0);
        });
        RunModal([&] { return OpenDisplaySetDialog(Host()); }, [&](HWND sheet) {
            HWND general =
                reinterpret_cast<HWND>(SendMessage(GetDlgItem(sheet, IDC_DISPLAY_SHEET), PSM_GETPAGE, 0, 0));
            DropAndCheck(GetDlgItem(general, IDC_DISPLAY_LANGUAGE), prefix + "display_settings");
            SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
    }
}

}  // namespace
