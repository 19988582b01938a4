// The per-move share of the default procedures: hit-testing a point in a
// captioned, framed main window (client, caption, caption boxes, frame
// corners) and finding the child under a point among 16 controls, as every
// mouse move does twice (once to convert, once to route). Neither may
// allocate.
#include <benchmark/benchmark.h>

#include <array>

#include "window.h"
#include "window/window_internal.h"

namespace {

LRESULT HitProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

LRESULT ControlHitProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

// A main window (100, 100, 500, 400) with a border, a caption of 24 rows,
// three caption boxes and a 4 x 4 grid of bordered controls in its client
// area; entered in the live-handle table.
class HitWorld {
public:
    HitWorld() {
        WinMainMetrics[WMM_BORDER] = 2;
        WinMainMetrics[WMM_SB_WIDTH] = WinMainMetrics[WMM_SB_HEIGHT] = 16;
        WinMainMetrics[WMM_SB_INTERX] = 2;
        WinMainMetrics[WMM_ICONX] = WinMainMetrics[WMM_ICONY] = 16;
        caption_.w = 10;
        caption_.h = 24;
        PlaceStockBitmap("caption_l", &caption_);
        main_.DataType = WINDOW_DATA_LIVE;
        main_.WinType = WINDOW_TYPE_MAIN;
        main_.Style = STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER | STYLE_CAPBOX1 | STYLE_CAPBOX2;
        main_.MainWin = &main_;
        main_.WinProc = HitProc;
        RegisterWindowHandle(&main_);
        const Rect rc = {100, 100, 500, 400};
        RecalcClientArea(&main_, &rc, nullptr);
        ControlRecord* prev = nullptr;
        for (int i = 0; i < 16; ++i) {
            ControlRecord& c = controls_[i];
            c.DataType = WINDOW_DATA_LIVE;
            c.WinType = WINDOW_TYPE_CONTROL;
            c.Style = STYLE_VISIBLE | STYLE_CHILD | STYLE_BORDER;
            c.MainWin = &main_;
            c.Parent = &main_;
            c.WinProc = ControlHitProc;
            c.VScroll.status = c.HScroll.status = SBS_HIDDEN;
            if (prev)
                prev->Next = &c;
            else
                main_.FirstChild = &c;
            prev = &c;
            RegisterWindowHandle(&c);
            const Rect crc = {10 + 90 * (i % 4), 10 + 60 * (i / 4), 90 + 90 * (i % 4), 60 + 60 * (i / 4)};
            RecalcClientArea(&c, &crc, nullptr);
        }
    }
    ~HitWorld() {
        for (ControlRecord& c : controls_) UnregisterWindowHandle(&c);
        UnregisterWindowHandle(&main_);
        PlaceStockBitmap("caption_l", nullptr);
    }
    HitWorld(const HitWorld&) = delete;
    HitWorld& operator=(const HitWorld&) = delete;

    HWND main() { return &main_; }

private:
    Bitmap caption_{};
    MainWindowRecord main_{};
    std::array<ControlRecord, 16> controls_{};
};

void BM_HitTestMainWindow(benchmark::State& state) {
    HitWorld world;
    HWND hwnd = world.main();
    // Client, caption, close box, box 1, frame corner, frame edge.
    const int points[][2] = {{300, 250}, {250, 110}, {485, 110}, {465, 110}, {100, 100}, {499, 250}};
    long long sum = 0;
    for (auto _ : state) {
        for (const auto& p : points)
            sum += DefaultMainWinProc(hwnd, MSG_HITTEST, static_cast<WPARAM>(p[0]), p[1]);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_HitTestMainWindow);

void BM_ChildAtPoint16(benchmark::State& state) {
    HitWorld world;
    HWND hwnd = world.main();
    // First child, last child, between children, outside every child.
    const int points[][2] = {{20, 20}, {340, 220}, {95, 35}, {380, 260}};
    long long found = 0;
    for (auto _ : state) {
        for (const auto& p : points) {
            int code = 0;
            found += ChildAtPoint(hwnd, p[0], p[1], &code) != nullptr;
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_ChildAtPoint16);

}  // namespace
