// The list box: 100 to 10,000 items added to a sorted list (each insertion
// searches the list with the compare function and measures its text; goal:
// 10,000 within 30 ms), and a full
// repaint of a 300 x 600 list of 20-pixel rows over them into a screen-sized
// memory DC, texts and cell numbers drawn. The control is a record of our own
// under a hidden main window with no message queue, so invalidations find no
// one to tell. Its font is the program's for English: DejaVu Sans at 16
// pixels through our TrueType driver.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "bench_screen.h"
#include "config.h"
#include "control.h"
#include "controls/listbox_internal.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The TrueType device font, loaded once for the program (device fonts are
// never unloaded while logical fonts may use them); NULL when it cannot be.
LogFont* ListFont() {
    static LogFont* font = [] () -> LogFont* {
        const bool loaded = LoadBenchFonts(
            std::string("[truetypefonts]\nfont_number=1\nname0=ttf-dejavu-rrncnn-0-0-ISO8859-1\nfontfile0=") +
                kFace + "\n",
            [] { return LoadTrueTypeFonts() != 0; });
        return loaded ? CreateLogFontByName("ttf-dejavu-rrncnn-0-16-ISO8859-1") : nullptr;
    }();
    return font;
}

class ListWorld {
public:
    explicit ListWorld(uint32_t style) {
        InitBlockDataHeap(&g_invalidRgnHeap, sizeof(ClipRect), 128);
        InitBitmap(HDC_SCREEN, 33, 11, 0, nullptr, &checkmark_);
        PlaceStockBitmap("checkmark", &checkmark_);
        RegisterListboxControl();
        main_.DataType = WINDOW_DATA_LIVE;
        main_.WinType = WINDOW_TYPE_MAIN;
        main_.MainWin = &main_;
        InitInvalidRegionInfo(&main_);
        RegisterWindowHandle(&main_);
        const Rect mrc = {0, 0, 1024, 768};
        RecalcClientArea(&main_, &mrc, nullptr);
        // A visible region, so that the control gets the DCs it measures
        // its texts with.
        main_.GlobalClip = &main_.ClipInfo;
        pthread_mutex_init(&main_.ClipInfo.lock, nullptr);
        InitClipRgn(&main_.ClipInfo.crgn, &g_clipRectHeap);
        SetClipRgn(&main_.ClipInfo.crgn, &mrc);
        box_.DataType = WINDOW_DATA_LIVE;
        box_.WinType = WINDOW_TYPE_CONTROL;
        box_.Style = STYLE_CHILD | style;
        box_.MainWin = &main_;
        box_.Parent = &main_;
        box_.GlobalClip = main_.GlobalClip;
        box_.WinProc = FindControlClass("listbox")->proc;
        // The program's window DCs take system font 1, and its controls the
        // same language font.
        savedFont_ = g_SysLogFont[1];
        g_SysLogFont[1] = ListFont();
        box_.Font = ListFont();
        main_.FirstChild = &box_;
        InitInvalidRegionInfo(&box_);
        RegisterWindowHandle(&box_);
        const Rect crc = {10, 10, 310, 610};
        RecalcClientArea(&box_, &crc, nullptr);
        box_.WinProc(&box_, MSG_CREATE, 0, 0);
        // What CreateWindowEx sends next: the rows that fit come from here.
        box_.WinProc(&box_, MSG_SIZECHANGED, reinterpret_cast<WPARAM>(&crc), 0);
        box_.WinProc(&box_, LB_SETITEMHEIGHT, 0, 20);
    }
    ~ListWorld() {
        box_.WinProc(&box_, MSG_DESTROY, 0, 0);
        UnregisterWindowHandle(&box_);
        UnregisterWindowHandle(&main_);
        EmptyClipRgn(&box_.InvRgn.rgn);
        EmptyClipRgn(&main_.InvRgn.rgn);
        EmptyClipRgn(&main_.ClipInfo.crgn);
        pthread_mutex_destroy(&main_.ClipInfo.lock);
        DestroyBlockDataHeap(&g_invalidRgnHeap);
        TerminateControlClasses();
        PlaceStockBitmap("checkmark", nullptr);
        UnloadBitmap(&checkmark_);
        g_SysLogFont[1] = savedFont_;
    }
    ListWorld(const ListWorld&) = delete;
    ListWorld& operator=(const ListWorld&) = delete;

    HWND box() { return &box_; }

private:
    LogFont* savedFont_ = nullptr;
    Bitmap checkmark_{};
    MainWindowRecord main_{};
    ControlRecord box_{};
};

// n texts (10,000 at most) in a scrambled order.
std::vector<std::string> Texts(int n = 10000) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Camera %05d", (i * 7919) % 10000);
        out.emplace_back(buf);
    }
    return out;
}

void BM_ListboxAddSorted(benchmark::State& state) {
    BenchScreen screen;
    if (!ListFont()) {
        state.SkipWithError("no DejaVu Sans face");
        return;
    }
    const std::vector<std::string> texts = Texts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ListWorld world(LBS_SORT);
        for (const std::string& t : texts)
            world.box()->WinProc(world.box(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
        benchmark::DoNotOptimize(world.box()->WinProc(world.box(), LB_GETCOUNT, 0, 0));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_ListboxAddSorted)->Arg(100)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ListboxRepaint(benchmark::State& state) {
    BenchMemoryDC mem(32);
    if (!ListFont()) {
        state.SkipWithError("no DejaVu Sans face");
        return;
    }
    // What BeginPaint gives the control: a DC with the window's font.
    SelectFont(mem.dc(), ListFont());
    const std::vector<std::string> texts = Texts();
    ListWorld world(LBS_SORT | static_cast<uint32_t>(state.range(0)));
    HWND box = world.box();
    for (const std::string& t : texts) {
        ListboxItemInfo info{t.c_str(), LBIF_CHECKED, nullptr};
        const LPARAM param = (box->Style & LBS_CHECKBOX) ? reinterpret_cast<LPARAM>(&info)
                                                          : reinterpret_cast<LPARAM>(t.c_str());
        box->WinProc(box, LB_ADDSTRING, 0, param);
    }
    box->WinProc(box, LB_SETCURSEL, 5000, 0);
    for (auto _ : state) LbPaintRows(box, mem.dc());
    state.counters["max_item_width"] = LbData(box)->maxItemWidth;
    state.SetItemsProcessed(state.iterations() * (LbData(box)->visibleCount + 1));
}
// Plain, with check marks, and the grid.
BENCHMARK(BM_ListboxRepaint)->Arg(0)->Arg(LBS_CHECKBOX)->Arg(LBS_GRID);

}  // namespace
