// The device contexts' pixel handlers over screen-sized rows and a single
// pixel through the whole drawing bracket. Row benchmarks report bytes per
// second of the frame written; compare the plain copies with memset and
// memcpy of graphics_fill_bench.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A DC over a memory surface of the screen's size, clipped to all of it.
class BenchDC {
public:
    explicit BenchDC(int depth) {
        InitBlockDataHeap(&g_clipRectHeap, sizeof(ClipRect), 128);
        surface_ = CreateSurface(0, kWidth, kHeight, depth, 0, 0, 0, 0);
        dc_.category = DC_CATEGORY;
        dc_.type = DC_TYPE_MEMORY;
        dc_.surface = surface_;
        dc_.step = 1;
        dc_.devRect = {0, 0, kWidth, kHeight};
        InitClipRgn(&dc_.effClip, &g_clipRectHeap);
        InitClipRgn(&dc_.localClip, &g_clipRectHeap);
        SetClipRgn(&dc_.effClip, &dc_.devRect);
        SelectDCHandlers(&dc_);
        LatchDCFrame(&dc_);
    }
    ~BenchDC() {
        EmptyClipRgn(&dc_.effClip);
        FreeSurface(surface_);
        DestroyBlockDataHeap(&g_clipRectHeap);
    }
    DeviceContext* dc() { return &dc_; }
    int bpp() const { return surface_->format->bytesPerPixel; }

private:
    Surface* surface_ = nullptr;
    DeviceContext dc_{};
};

void DrawHLine(benchmark::State& state) {
    BenchDC bench(static_cast<int>(state.range(0)));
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
    BenchDC bench(32);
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
    ResetStateStore();
    BenchDC bench(32);
    int i = 0;
    for (auto _ : state) {
        SetPixel(bench.dc(), i % kWidth, (i / kWidth) % kHeight, static_cast<Pixel>(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetPixelBracket);

}  // namespace
