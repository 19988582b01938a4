// Fills and box puts on a 1024 x 768 screen-sized surface. Fills report
// their time over memset's on the same rows ("time_over_memset": below 1
// faster than memset; see bench_ratio.h); box puts report pixels per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "bench_ratio.h"
#include "gdi.h"
#include "graphics.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Our fill against memset over the same rows of a buffer shaped like the
// surface: one run for a whole surface, row by row for an inset box.
void ReportFill(benchmark::State& state, const Surface* s, const SurfaceRect* rect,
                const std::function<void()>& fill) {
    const int bpp = s->format->bytesPerPixel;
    const SurfaceRect area = rect ? *rect : SurfaceRect{0, 0, s->w, s->h};
    const size_t rowBytes = size_t(area.w) * bpp, pitch = s->pitch;
    std::vector<uint8_t> buffer(pitch * s->h);
    int value = 0;
    benchratio::Report(state, "memset", fill, [&] {
        ++value;
        if (!rect) {
            std::memset(buffer.data(), value, buffer.size());
            return;
        }
        uint8_t* row = buffer.data() + area.y * pitch + size_t(area.x) * bpp;
        for (int y = 0; y < area.h; ++y, row += pitch) std::memset(row, value, rowBytes);
    });
    state.SetBytesProcessed(static_cast<int64_t>(rowBytes * area.h) * state.iterations());
}

void BM_Memset(benchmark::State& state) {
    std::vector<uint8_t> buffer(size_t{kWidth} * kHeight * 4);
    for (auto _ : state) {
        std::memset(buffer.data(), 0x5A, buffer.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(buffer.size()) * state.iterations());
}
BENCHMARK(BM_Memset);

// Whole screen (one run of rows) and an inset box (row by row); with 96
// rows instead of 768 the surface stays in the cache between fills.
void BM_Fill(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const bool inset = state.range(1) != 0;
    const int rows = static_cast<int>(state.range(2));
    Surface* s = CreateSurface(0, kWidth, rows, depth, 0, 0, 0, 0);
    const Pixel pixel = depth == 32 ? 0x00123456 : 0x1234;
    SurfaceRect box{7, 5, kWidth - 13, rows - 10};
    const SurfaceRect* rect = inset ? &box : nullptr;
    for (auto _ : state) {
        FillSurfaceRect(s, rect, pixel);
        benchmark::ClobberMemory();
    }
    ReportFill(state, s, rect, [&] { FillSurfaceRect(s, rect, pixel); });
    FreeSurface(s);
}
BENCHMARK(BM_Fill)
    ->ArgNames({"depth", "inset", "rows"})
    ->Args({32, 0, kHeight})
    ->Args({16, 0, kHeight})
    ->Args({32, 1, kHeight})
    ->Args({16, 1, kHeight})
    ->Args({32, 0, 96})
    ->Args({16, 0, 96})
    ->Args({32, 1, 96});

enum BoxKind { kCopy, kColorKey, kAlphaValue, kAlphaChannel, kAlphaValueKey };

// A full-screen bitmap put onto the screen surface: half the pixels keyed,
// alpha values spread over 0..255.
void BM_PutBox(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const auto kind = static_cast<BoxKind>(state.range(1));
    Surface* screen = CreateSurface(0, kWidth, kHeight, depth, 0, 0, 0, 0);
    PixelFormat* own = AllocPixelFormat(depth, depth == 32 ? 0xFF0000 : 0xF000,
                                        depth == 32 ? 0xFF00 : 0x0F00, depth == 32 ? 0xFF : 0x00F0,
                                        depth == 32 ? 0xFF000000 : 0x000F);
    Bitmap bm{};
    uint32_t pitch = 0;
    bm.bits = static_cast<uint8_t*>(std::malloc(GetSurfaceBoxSize(screen, kWidth, kHeight, &pitch)));
    bm.pitch = pitch;
    bm.w = kWidth;
    bm.h = kHeight;
    bm.depth = static_cast<uint8_t>(depth);
    bm.bytesPerPixel = screen->format->bytesPerPixel;
    std::mt19937 rng(7);
    for (size_t i = 0; i < size_t{pitch} * kHeight; ++i) bm.bits[i] = static_cast<uint8_t>(rng());
    const uint32_t key = depth == 32 ? 0x00FF00FF : 0xF81F;
    for (int y = 0; y < kHeight; ++y)
        for (int x = (y & 1); x < kWidth; x += 2)
            std::memcpy(bm.bits + y * pitch + x * bm.bytesPerPixel, &key, bm.bytesPerPixel);
    bm.colorKey = key;
    bm.alpha = 160;
    switch (kind) {
    case kCopy: break;
    case kColorKey: bm.type = BITMAP_COLOR_KEY; break;
    case kAlphaValue: bm.type = BITMAP_ALPHA_VALUE; break;
    case kAlphaValueKey: bm.type = BITMAP_ALPHA_VALUE | BITMAP_COLOR_KEY; break;
    case kAlphaChannel:
        bm.type = BITMAP_ALPHA_PIXELS;
        bm.alphaPixelFormat = own;
        break;
    }
    for (auto _ : state) {
        PutBoxToSurface(screen, nullptr, &bm);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t{kWidth} * kHeight * state.iterations());
    std::free(bm.bits);
    FreePixelFormat(own);
    FreeSurface(screen);
}
BENCHMARK(BM_PutBox)
    ->ArgNames({"depth", "kind"})
    ->Args({32, kCopy})
    ->Args({32, kColorKey})
    ->Args({32, kAlphaValue})
    ->Args({32, kAlphaValueKey})
    ->Args({32, kAlphaChannel})
    ->Args({16, kColorKey})
    ->Args({16, kAlphaValue})
    ->Args({16, kAlphaChannel});

}  // namespace
