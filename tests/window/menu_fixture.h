// Menu tests: the window-manager fixture with the menu module started, the
// menu metrics and colours set to known values, and an 8 x 10 raw test font
// (every character 8 pixels wide) as the menu font of both outputs. Refresh
// rectangles reported to the engine are recorded.
#pragma once

#include <string>
#include <vector>

#include "../font/text_fixture.h"
#include "engine_fixture.h"
#include "gui_engine.h"
#include "window/menu_internal.h"
#include "wm_fixture.h"

// Inline, so that every source file including this header shares one list. SetUp empties it for
// each test.
inline std::vector<RefreshRect> g_menuRefreshes;

// Lends the process-wide metrics, colours, fonts and configuration to one test at a time. SetUp
// saves what it replaces after the base fixture has started; TearDown puts it back before the base
// fixture ends.
class MenuTest : public WMTest {
protected:
    void SetUp() override {
        WMTest::SetUp();
        savedMetrics_.assign(WinMainMetrics, WinMainMetrics + WE_METRICS_COUNT);
        savedColors_.assign(WinElementColors, WinElementColors + WE_COLORS_COUNT);
        // Gives each index its own value, 0x010101 for 0 and 0x020202 for 1, so that a colour
        // taken from the wrong index shows. The named colours must be set after this loop, which
        // would overwrite them.
        for (int i = 0; i < WE_COLORS_COUNT; ++i) WinElementColors[i] = 0x010101u * (i + 1);
        WinElementColors[WEC_BKC_MENUITEM_NORMAL] = kItemBk;
        WinElementColors[WEC_BKC_MENUITEM_HILITE] = kHiliteBk;
        WinElementColors[WEC_FGC_MENUITEM_NORMAL] = kItemFg;
        WinElementColors[WEC_FGC_MENUITEM_HILITE] = kHiliteFg;
        WinElementColors[WEC_BKC_MENUBAR_NORMAL] = kBarBk;
        SetMetric(WM_MENUBARY, 20);
        SetMetric(WM_MENUBAROFFX, 4);
        SetMetric(WM_MENUBAROFFY, 2);
        SetMetric(WM_MENUITEMY, 16);
        SetMetric(WM_INTERMENUITEMX, 10);
        SetMetric(WM_INTERMENUITEMY, 2);
        SetMetric(WM_MENUITEMOFFX, 20);
        SetMetric(WM_MENUTOPMARGIN, 4);
        SetMetric(WM_MENUBOTTOMMARGIN, 4);
        SetMetric(WM_MENULEFTMARGIN, 4);
        SetMetric(WM_MENURIGHTMARGIN, 4);
        SetMetric(WM_MENUITEMMINX, 40);
        SetMetric(WM_MENUSEPARATORY, 4);
        SetMetric(WM_MENUSEPARATORX, 6);
        LoadMenuFont();
        g_menuRefreshes.clear();
        refresh_ = std::make_unique<EngineOverride<decltype(EngineOps::RefreshDisplayRect)>>(
            &EngineOps::RefreshDisplayRect, [](int, const RefreshRect* r) {
                // Stores a copy of the rectangle, since the pointer belongs to the caller.
                g_menuRefreshes.push_back(*r);
                return 0;
            });
    }

    void TearDown() override {
        refresh_.reset();
        // A popup still being tracked is ended while the menu font and the test metrics are in
        // place.
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        // The screen DC and the system font slots must let go of the test font before it is
        // destroyed, or they would keep dangling pointers.
        SelectFont(HDC_SCREEN, nullptr);
        g_screenDC.font = nullptr;
        for (LogFont*& slot : g_SysLogFont) slot = nullptr;
        // Still null if LoadMenuFont stopped at an earlier check.
        if (font_) DestroyLogFont(font_);
        UnloadRawBitmapFonts();
        ResetDevFontLists();
        ClearCharWidthCaches();
        if (hGuiEtc) UnloadEtcFile(hGuiEtc);
        hGuiEtc = savedEtc_;
        std::copy(savedMetrics_.begin(), savedMetrics_.end(), WinMainMetrics);
        std::copy(savedColors_.begin(), savedColors_.end(), WinElementColors);
        WMTest::TearDown();
    }

    static void SetMetric(int index, int value) { WinMainMetrics[index] = value; }

    void LoadMenuFont() {
        savedEtc_ = hGuiEtc;
        // The font file is written first because the configuration has to name its path.
        const std::string path = dir_.Write("font.bin", RawFontFile(8, 10, 256, TestGlyphs()));
        const std::string cfg = "[rawbitmapfonts]\nfont_number=1\nname0=rbf-test-rrncnn-8-10-ISO8859-1\n"
                                "fontfile0=" + path + "\n";
        hGuiEtc = LoadEtcFile(dir_.Write("main.cfg", cfg).c_str());
        ASSERT_NE(hGuiEtc, nullptr);
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        // The arguments repeat the parts of name0 above: type, family, charset, style and height
        // 10.
        font_ = BuildLogFont("rbf", "test", "ISO8859-1", fontStyleLettersToBits("rrncnn"), 10, 0);
        ASSERT_NE(font_, nullptr);
        // Both slots share one font, so TearDown only clears the slots and destroys the font once,
        // through font_.
        g_SysLogFont[4] = g_SysLogFont[6] = font_;
        ClearCharWidthCaches();
    }

    // A text item (or popup head) description.
    static MenuItemInfo Text(const char* text, int id = 0, uint32_t type = MENU_TYPE_TEXT) {
        // The remaining fields start at zero. The text is only pointed to, so it has to live until
        // the menu call has returned.
        MenuItemInfo info{};
        info.type = type;
        info.id = id;
        info.typeData = const_cast<char*>(text);
        return info;
    }

    // A popup head titled "title" with `count` text items "item1".. (ids
    // 1..count) appended.
    HMENU Popup(int count, const char* title = "title") {
        MenuItemInfo head = Text(title);
        HMENU popup = CreatePopupMenu(&head);
        for (int i = 1; i <= count; ++i) {
            texts_.push_back("item" + std::to_string(i));
            // The pointer is used at once, because a later push_back may move the strings.
            MenuItemInfo item = Text(texts_.back().c_str(), i);
            // Position count is never before the end of the list, so each item is appended: with
            // count 3, item1 goes into the empty list at position 3.
            EXPECT_EQ(InsertMenuItem(popup, count, TRUE, &item), 0);
        }
        return popup;
    }

    static std::vector<int> Ids(HMENU menu) {
        std::vector<int> ids;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
        return ids;
    }

    // The five colours differ from one another, so a pixel tells which element painted it.
    static constexpr Pixel kItemBk = 0x203040;
    static constexpr Pixel kHiliteBk = 0x8090A0;
    static constexpr Pixel kItemFg = 0xE0E0E0;
    static constexpr Pixel kHiliteFg = 0x102030;
    static constexpr Pixel kBarBk = 0x405060;

    TempDir dir_;
    LogFont* font_ = nullptr;
    EtcFile* savedEtc_ = nullptr;
    std::vector<std::string> texts_;
    std::vector<int> savedMetrics_;
    std::vector<Pixel> savedColors_;
    // Held by pointer so that SetUp and TearDown decide when the override begins and ends.
    std::unique_ptr<EngineOverride<decltype(EngineOps::RefreshDisplayRect)>> refresh_;
};
