// The list view over 10,000 rows of three cells: the rows added with the
// list frozen and without, sorted by a column, a full paint of a 300 x 600
// view (header and 29 rows) in the middle of the list, and paging through
// the list a page at a time, each page painted. The control is a record of
// our own under a hidden main window with no message queue, so
// invalidations find no one to tell; paints go to a screen-sized memory DC
// with the raw 8 x 16 Latin font, so the cells' texts are drawn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "bench_screen.h"
#include "config.h"
#include "control.h"
#include "controls/listview_internal.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

constexpr int kRows = 10000;
constexpr const char* kRawLatin = SVT_RES_DIR "/font/fixed-8x16-iso8859-1.bin";

// The raw Latin font, loaded once for the program (the device-font list
// keeps pointing at a loaded font).
LogFont* CellFont() {
    static LogFont* font = [] {
        const bool loaded = LoadBenchFonts(std::string("[rawbitmapfonts]\nfont_number=1\n"
                                                       "name0=rbf-fixed-rrncnn-8-16-ISO8859-1\nfontfile0=") +
                                               kRawLatin + "\n",
                                           [] { return LoadRawBitmapFonts() != 0; });
        return loaded ? CreateLogFontByName("rbf-fixed-rrncnn-8-16-ISO8859-1") : nullptr;
    }();
    return font;
}

int ByData(ListViewItem* a, ListViewItem* b, ListViewSortInfo*) {
    return static_cast<int>(a->itemData) - static_cast<int>(b->itemData);
}
// The scrambled order the rows are added in.
int ByScramble(ListViewItem* a, ListViewItem* b, ListViewSortInfo*) {
    return static_cast<int>((a->itemData * 7919) % kRows) - static_cast<int>((b->itemData * 7919) % kRows);
}

class ListViewWorld {
public:
    ListViewWorld() {
        InitBlockDataHeap(&g_invalidRgnHeap, sizeof(ClipRect), 128);
        InitBitmap(HDC_SCREEN, 16, 16, 0, nullptr, &checkbox_);
        PlaceStockBitmap("checkbox", &checkbox_);
        main_.DataType = WINDOW_DATA_LIVE;
        main_.WinType = WINDOW_TYPE_MAIN;
        main_.MainWin = &main_;
        InitInvalidRegionInfo(&main_);
        RegisterWindowHandle(&main_);
        const Rect mrc = {0, 0, 1024, 768};
        RecalcClientArea(&main_, &mrc, nullptr);
        lv_.DataType = WINDOW_DATA_LIVE;
        lv_.WinType = WINDOW_TYPE_CONTROL;
        lv_.Style = STYLE_CHILD | STYLE_VISIBLE;
        lv_.MainWin = &main_;
        lv_.Parent = &main_;
        lv_.WinProc = ListViewCtrlProc;
        main_.FirstChild = &lv_;
        InitInvalidRegionInfo(&lv_);
        RegisterWindowHandle(&lv_);
        const Rect crc = {10, 10, 310, 610};
        RecalcClientArea(&lv_, &crc, nullptr);
        Send(MSG_CREATE);
        Send(LVM_SETHEADERHEIGHT, 20);
        for (int w : {120, 100, 80}) {
            ListViewColumnInfo c{};
            c.index = -1;
            c.width = w;
            c.compare = ByData;
            Send(LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&c));
        }
    }
    ~ListViewWorld() {
        Send(MSG_DESTROY);
        UnregisterWindowHandle(&lv_);
        UnregisterWindowHandle(&main_);
        EmptyClipRgn(&lv_.InvRgn.rgn);
        EmptyClipRgn(&main_.InvRgn.rgn);
        DestroyBlockDataHeap(&g_invalidRgnHeap);
        PlaceStockBitmap("checkbox", nullptr);
        UnloadBitmap(&checkbox_);
    }
    ListViewWorld(const ListViewWorld&) = delete;
    ListViewWorld& operator=(const ListViewWorld&) = delete;

    LRESULT Send(int message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ListViewCtrlProc(&lv_, message, wParam, lParam);
    }

    // kRows rows of three texts, the data in a scrambled order.
    void Fill(bool freeze) {
        if (freeze) Send(MSG_FREEZECTRL, 1);
        char texts[3][24];
        for (int i = 0; i < kRows; ++i) {
            ListViewItemInfo info{};
            info.index = i;
            info.height = 20;
            info.itemData = static_cast<DWORD_PTR>((i * 7919) % kRows);
            const LRESULT item = Send(LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
            std::snprintf(texts[0], sizeof texts[0], "Camera %05d", static_cast<int>(info.itemData));
            std::snprintf(texts[1], sizeof texts[1], "192.168.1.%d", i % 250);
            std::snprintf(texts[2], sizeof texts[2], "%d kbps", 512 + i % 4096);
            for (int c = 0; c < 3; ++c) {
                ListViewSubItemInfo s{};
                s.column = c;
                s.text = texts[c];
                s.textPixel = 0xFFFFFF;
                Send(LVM_SETSUBITEM, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&s));
            }
        }
        if (freeze) Send(MSG_FREEZECTRL, 0);
    }

    void Paint(HDC hdc) {
        SelectFont(hdc, CellFont());
        ListViewData* d = LvData(&lv_);
        LvDrawHeader(&lv_, d, hdc);
        d->drawnRow = nullptr;
        scrollview_draw(&lv_, hdc, &d->svdata);
    }

    HWND lv() { return &lv_; }

private:
    Bitmap checkbox_{};
    MainWindowRecord main_{};
    ControlRecord lv_{};
};

void BM_ListViewAdd(benchmark::State& state) {
    BenchScreen screen;
    const bool freeze = state.range(0) != 0;
    for (auto _ : state) {
        ListViewWorld world;
        world.Fill(freeze);
        benchmark::DoNotOptimize(world.Send(LVM_GETITEMCOUNT));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// Without and with the list frozen (MSG_FREEZECTRL) while it fills.
BENCHMARK(BM_ListViewAdd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ListViewSort(benchmark::State& state) {
    BenchScreen screen;
    ListViewWorld world;
    world.Fill(true);
    for (auto _ : state) {
        // Ascending by data, then back to the scrambled order: two sorts of
        // a list out of order.
        world.Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(ByData));
        world.Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(ByScramble));
    }
    state.SetItemsProcessed(state.iterations() * 2 * kRows);
}
BENCHMARK(BM_ListViewSort)->Unit(benchmark::kMillisecond);

void BM_ListViewPaint(benchmark::State& state) {
    BenchMemoryDC mem(32);
    if (!CellFont()) return state.SkipWithError("the font did not load");
    ListViewWorld world;
    world.Fill(true);
    world.Send(LVM_SELECTANDSHOWITEM, kRows / 2);
    for (auto _ : state) world.Paint(mem.dc());
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_ListViewPaint);

void BM_ListViewPage(benchmark::State& state) {
    BenchMemoryDC mem(32);
    if (!CellFont()) return state.SkipWithError("the font did not load");
    ListViewWorld world;
    world.Fill(true);
    const LRESULT last = world.Send(SVM_GETCONTHEIGHT) - world.Send(SVM_GETVISIBLEHEIGHT);
    for (auto _ : state) {
        if (world.Send(SVM_GETCONTENTY) >= last) world.Send(SVM_SETCONTPOS, static_cast<WPARAM>(-1), 0);
        world.Send(LVM_VSCROLL, SB_PAGEDOWN, 0);
        world.Paint(mem.dc());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListViewPage);

}  // namespace
