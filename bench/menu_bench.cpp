// Popup menus: drawing a whole 33-item popup (three columns of 11 rows) and
// moving its highlight one item, on the benchmark screen with the 8 x 16
// Latin raw font as the menu font.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_fonts.h"
#include "bench_screen.h"
#include "config.h"
#include "text.h"
#include "window.h"
#include "window/menu_internal.h"

namespace {

constexpr const char* kRawLatin = SVT_RES_DIR "/font/fixed-8x16-iso8859-1.bin";

// The members build in declaration order before the constructor body runs, so the screen exists by
// the time colours are converted for HDC_SCREEN. A null track is the sign that setup stopped
// early, and both benchmarks test it before drawing.
struct MenuBench {
    BenchScreen screen;
    LogFont* font = nullptr;
    std::vector<std::string> texts;
    HMENU popup = nullptr;
    TrackingMenu* track = nullptr;

    MenuBench() {
        const bool loaded = LoadBenchFonts(std::string("[rawbitmapfonts]\nfont_number=1\n"
                                                       "name0=rbf-fixed-rrncnn-8-16-ISO8859-1\nfontfile0=") +
                                               kRawLatin + "\n",
                                           [] { return LoadRawBitmapFonts() != 0; });
        if (!loaded || !InitMenuSystem()) return;
        font = CreateLogFontByName("rbf-fixed-rrncnn-8-16-ISO8859-1");
        // The font, metrics and colours are all set before LayoutPopupMenu and the first draw.
        g_SysLogFont[4] = g_SysLogFont[6] = font;
        const int metrics[][2] = {{WM_MENUITEMY, 18},       {WM_INTERMENUITEMY, 2},
                                  {WM_MENUITEMOFFX, 20},    {WM_MENUTOPMARGIN, 4},
                                  {WM_MENUBOTTOMMARGIN, 4}, {WM_MENULEFTMARGIN, 4},
                                  {WM_MENURIGHTMARGIN, 4},  {WM_MENUITEMMINX, 40},
                                  {WM_MENUSEPARATORY, 4}};
        for (const auto& m : metrics) WinMainMetrics[m[0]] = m[1];
        WinElementColors[WEC_BKC_MENUITEM_NORMAL] = RGB2Pixel(HDC_SCREEN, 40, 48, 64);
        WinElementColors[WEC_BKC_MENUITEM_HILITE] = RGB2Pixel(HDC_SCREEN, 200, 160, 40);
        WinElementColors[WEC_FGC_MENUITEM_NORMAL] = RGB2Pixel(HDC_SCREEN, 230, 230, 230);
        MenuItemInfo head{};
        head.typeData = const_cast<char*>("Channels");
        popup = CreatePopupMenu(&head);
        // All 33 strings are in place before a c_str() is taken below: a growing vector moves its
        // strings, and a short one keeps its characters inside the object, so earlier pointers
        // would dangle.
        for (int i = 1; i <= 33; ++i) texts.push_back("Camera " + std::to_string(i));
        for (int i = 0; i < 33; ++i) {
            MenuItemInfo item{};
            item.id = i + 1;
            item.typeData = const_cast<char*>(texts[i].c_str());
            // Positions 0, 5, 10 and so on to 30 are checked, 7 of the 33 items.
            if (i % 5 == 0) item.state = MENU_STATE_CHECKED;
            InsertMenuItem(popup, i, TRUE, &item);
        }
        track = AllocTrackingMenu();
        track->rc = {200, 150, 0, 0};
        track->menu = AsItem(popup);
        LayoutPopupMenu(track);
    }
};

// Built on the first call and then shared by both benchmarks, so the setup stays out of the timed
// loops.
MenuBench& Bench() {
    static MenuBench bench;
    return bench;
}

void BM_DrawPopup33(benchmark::State& state) {
    MenuBench& b = Bench();
    if (!b.track) return state.SkipWithError("the menu font did not load");
    for (auto _ : state) DrawPopupMenu(b.track);
    // Reports the column count of the laid-out menu, so a changed layout shows beside the timing.
    state.counters["columns"] = PopupColumns(b.track->menu);
    state.SetItemsProcessed(state.iterations() * 33);
}
BENCHMARK(BM_DrawPopup33);

// One step of Down: the old row drawn normal, the new one highlighted.
void BM_PopupHighlightMove(benchmark::State& state) {
    MenuBench& b = Bench();
    if (!b.track) return state.SkipWithError("the menu font did not load");
    DrawPopupMenu(b.track);
    MenuItem* items = PopupItems(b.track->menu);
    MenuItem* cur = items;
    // The first item starts highlighted, so the first timed step already has a highlight to
    // remove.
    DrawPopupItem(b.track, cur, true);
    for (auto _ : state) {
        // A null next marks the last item, so the step after item 33 goes back to item 1 and the
        // loop can run for any number of iterations.
        MenuItem* next = cur->next ? cur->next : items;
        DrawPopupItem(b.track, cur, false);
        DrawPopupItem(b.track, next, true);
        cur = next;
    }
}
BENCHMARK(BM_PopupHighlightMove);

}  // namespace
