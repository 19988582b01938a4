// The device contexts' pixel handlers over screen-sized rows and a single
// pixel through the whole drawing bracket. Row benchmarks report bytes per
// second of the frame written; compare the plain copies with memset and
// memcpy of graphics_fill_bench.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_screen.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void DrawHLine(benchmark::State& state) {
    BenchMemoryDC bench(static_cast<int>(state.range(0)));
    DeviceContext* dc = bench.dc();
    SetRasterOperation(dc, static_cast<uint32_t>(state.range(1)));
    dc->curPixel = 0x00345678;
    int y = 0;
    for (auto _ : state) {
        dc->moveTo(dc, 0, y);
        dc->drawHLine(dc, kWidth);
        y = (y + 1) % kHeight;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * bench.bpp());
}
BENCHMARK(DrawHLine)
    ->ArgNames({"depth", "rop"})
    ->ArgsProduct({{8, 16, 24, 32}, {RASTER_COPY, RASTER_XOR}});

void PutHLine(benchmark::State& state) {
    BenchMemoryDC bench(32);
    DeviceContext* dc = bench.dc();
    dc->attrs[DC_ATTR_BK_MODE] = static_cast<uint32_t>(state.range(0));
    dc->skipPixel = 0x00FF00FF;
    std::vector<uint32_t> src(kWidth);
    for (int i = 0; i < kWidth; ++i) src[i] = i % 7 ? 0x00102030u * i : 0x00FF00FFu;
    int y = 0;
    for (auto _ : state) {
        dc->moveTo(dc, 0, y);
        dc->putHLine(dc, reinterpret_cast<const uint8_t*>(src.data()), kWidth);
        y = (y + 1) % kHeight;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * 4);
}
BENCHMARK(PutHLine)->ArgName("transparent")->Arg(0)->Arg(1);

// One pixel with every step of the bracket: clip test, locks, handler.
void SetPixelBracket(benchmark::State& state) {
    BenchMemoryDC bench(32);
    int i = 0;
    for (auto _ : state) {
        SetPixel(bench.dc(), i % kWidth, (i / kWidth) % kHeight, static_cast<Pixel>(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetPixelBracket);

// The cheapest exported calls: an attribute read and a raster-operation
// change, of the screen DC (HDC 0) and of a memory DC, so the cost of
// turning a handle into its record shows alone.
void AttributeCalls(benchmark::State& state) {
    BenchMemoryDC bench(32);
    HDC hdc = state.range(0) ? bench.dc() : HDC_SCREEN;
    uint32_t sum = 0;
    for (auto _ : state) {
        sum += GetDCAttr(hdc, DC_ATTR_PEN_COLOR);
        SetRasterOperation(hdc, sum & 1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AttributeCalls)->ArgName("memory")->Arg(0)->Arg(1);

}  // namespace
