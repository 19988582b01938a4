// Spans and lines through a device context whose clip region has 20
// rectangles (a 5 x 4 grid with gaps between them), against the same DC
// clipped to one rectangle. Spans are the clipped span operations inside one
// bracket; lines and rectangles are the exported calls with the whole
// bracket. Items are spans, lines or rectangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_screen.h"
#include "drawing/dc_span.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A 32-bit memory DC of the screen's size clipped to `rects` rectangles: 1
// (the whole surface) or a 5 x 4 grid of 180 x 170 cells 24 and 22 pixels
// apart.
std::vector<Rect> GridOf(int rects) {
    std::vector<Rect> cells;
    if (rects == 1) return cells;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            cells.push_back({8 + col * 204, 8 + row * 192, 8 + col * 204 + 180, 8 + row * 192 + 170});
    return cells;
}

class BenchDC : public BenchMemoryDC {
public:
    explicit BenchDC(int rects) : BenchMemoryDC(32, GridOf(rects)) {
        dc()->attrs[DC_ATTR_PEN_COLOR] = 0x00345678;
        dc()->attrs[DC_ATTR_BRUSH_COLOR] = 0x00876543;
    }

    int RectCount() {
        int n = 0;
        for (const ClipRect* r = dc()->effClip.head; r; r = r->next) ++n;
        return n;
    }
};

// Spans of the whole width (horizontal) or height (vertical), one a row or
// column, inside one drawing bracket per span as a primitive holds it.
template <bool Horizontal>
void ClippedSpans(benchmark::State& state) {
    BenchDC bench(static_cast<int>(state.range(0)));
    DeviceContext* dc = bench.dc();
    dc->step = static_cast<int>(state.range(1));
    dc->curPixel = 0x00345678;
    int i = 0;
    for (auto _ : state) {
        dc->rcOutput = {0, 0, kWidth, kHeight};
        dc->curClipRect = nullptr;
        if (EnterDCDrawing(dc) == 0) {
            if (Horizontal)
                DrawDCHSpan(dc, 0, kWidth - 1, i % kHeight);
            else
                DrawDCVSpan(dc, 0, kHeight, i % kWidth);
            LeaveDCDrawing(dc);
        }
        ++i;
        benchmark::ClobberMemory();
    }
    state.counters["rects"] = bench.RectCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClippedSpans<true>)
    ->Name("HSpan")
    ->ArgNames({"rects", "step"})
    ->ArgsProduct({{1, 20}, {1, 2}});
BENCHMARK(ClippedSpans<false>)
    ->Name("VSpan")
    ->ArgNames({"rects", "step"})
    ->ArgsProduct({{1, 20}, {1, 2}});

// Lines between random points of the screen (shallow and steep mixed), or
// short lines of at most 16 pixels, each a full LineTo.
void Lines(benchmark::State& state) {
    BenchDC bench(static_cast<int>(state.range(0)));
    const int reach = static_cast<int>(state.range(1));
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), d(-reach, reach);
    std::vector<Point> ends(4096);
    for (size_t k = 0; k < ends.size(); k += 2) {
        ends[k] = {x(rng), y(rng)};
        ends[k + 1] = reach >= kWidth ? Point{x(rng), y(rng)}
                                      : Point{ends[k].x + d(rng), ends[k].y + d(rng)};
    }
    size_t k = 0;
    int64_t length = 0;
    for (auto _ : state) {
        const Point a = ends[k], b = ends[k + 1];
        MoveTo(bench.dc(), a.x, a.y);
        LineTo(bench.dc(), b.x, b.y);
        length += std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        k = (k + 2) % ends.size();
        benchmark::ClobberMemory();
    }
    state.counters["rects"] = bench.RectCount();
    state.counters["px_per_line"] =
        static_cast<double>(length) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Lines)->ArgNames({"rects", "reach"})->ArgsProduct({{1, 20}, {16, kWidth}});

// Rectangle outlines of 300 x 200 moving over the screen: two spans of each
// kind through the clip bands.
void Rectangles(benchmark::State& state) {
    BenchDC bench(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 37) % (kWidth - 300), y = (i * 23) % (kHeight - 200);
        Rectangle(bench.dc(), x, y, x + 300, y + 200);
        ++i;
        benchmark::ClobberMemory();
    }
    state.counters["rects"] = bench.RectCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Rectangles)->ArgName("rects")->Arg(1)->Arg(20);

}  // namespace
