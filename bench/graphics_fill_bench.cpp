// Fills and box puts on a 1024 x 768 screen-sized surface. Fills report
// their share of memset bandwidth ("of_memset", 1.0 = as fast as memset over
// the same bytes); box puts report pixels per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "gdi.h"
#include "graphics.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// memset over a buffer of the given size, bytes per second (best of five
// rounds), measured once per size.
double MemsetBytesPerSecond(size_t bytes) {
    std::vector<uint8_t> buffer(bytes);
    benchmark::DoNotOptimize(buffer.data());
    std::memset(buffer.data(), 1, bytes);  // fault the pages in
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        const int reps = 100;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i) {
            std::memset(buffer.data(), i, bytes);
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double> t = std::chrono::steady_clock::now() - start;
        best = std::max(best, static_cast<double>(bytes) * reps / t.count());
    }
    return best;
}

void ReportFill(benchmark::State& state, size_t bytesPerFill) {
    static std::map<size_t, double> rates;
    auto it = rates.find(bytesPerFill);
    if (it == rates.end()) it = rates.emplace(bytesPerFill, MemsetBytesPerSecond(bytesPerFill)).first;
    const double memsetRate = it->second;
    const double bytes = static_cast<double>(bytesPerFill) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["of_memset"] = benchmark::Counter(bytes / memsetRate, benchmark::Counter::kIsRate);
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

// Whole screen (one run of rows) and an inset box (row by row).
void BM_Fill(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const bool inset = state.range(1) != 0;
    Surface* s = CreateSurface(0, kWidth, kHeight, depth, 0, 0, 0, 0);
    const Pixel pixel = depth == 32 ? 0x00123456 : 0x1234;
    SurfaceRect box{7, 5, kWidth - 13, kHeight - 10};
    const SurfaceRect* rect = inset ? &box : nullptr;
    for (auto _ : state) {
        FillSurfaceRect(s, rect, pixel);
        benchmark::ClobberMemory();
    }
    const size_t pixels = inset ? size_t(box.w) * box.h : size_t{kWidth} * kHeight;
    ReportFill(state, pixels * s->format->bytesPerPixel);
    FreeSurface(s);
}
BENCHMARK(BM_Fill)->ArgNames({"depth", "inset"})->Args({32, 0})->Args({16, 0})->Args({32, 1})->Args({16, 1});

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
