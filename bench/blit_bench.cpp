// Blits and fills of a 1024 x 768 surface, side by side with SDL2's software
// blitter and with pixman doing the same operation on the same pixel
// layouts. BM_Blit reports our pixels per second and, as counters, our
// throughput over theirs ("vs_sdl", "vs_pixman": above 1 means faster); the
// BM_SdlBlit and BM_PixmanBlit cases show their own rates. Rounding differs
// between the three (ours is the system's rule), the work per pixel does
// not. pixman has no colour key; that row has no pixman figure.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#if SVT_HAVE_PIXMAN
#include <pixman.h>
#endif

#include "graphics.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr uint32_t kKey = 0x00FF00FF;
constexpr uint8_t kSurfaceAlpha = 160;

enum Op { kCopy32, kConvert32To565, kConvert565To32, kKeyedCopy32, kSurfaceAlpha32,
          kPixelAlpha32, kFill32, kFill16, kOpCount };
const char* const kOpNames[kOpCount] = {"copy_32_32",     "convert_32_565", "convert_565_32",
                                        "keyed_copy_32",  "surface_alpha_32",
                                        "pixel_alpha_32", "fill_32",        "fill_16"};

struct OpFormats {
    int srcDepth, dstDepth;
    bool srcAlpha;
};

OpFormats FormatsOf(Op op) {
    switch (op) {
    case kConvert32To565: return {32, 16, false};
    case kConvert565To32: return {16, 32, false};
    case kPixelAlpha32: return {32, 32, true};
    case kFill16: return {16, 16, false};
    default: return {32, 32, false};
    }
}

// Source pixels: random colours (random alpha for the per-pixel blend);
// the keyed copy has every other pixel on the key, in a checkerboard.
void FillSource(uint8_t* pixels, int pitch, int bytes, Op op) {
    std::mt19937 rng(17);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t v = rng();
            if (op == kKeyedCopy32) v = ((x + y) & 1) ? kKey : (v & 0xFFFFFF);
            else if (op != kPixelAlpha32 && bytes == 4) v &= 0xFFFFFF;
            std::memcpy(pixels + y * pitch + x * bytes, &v, bytes);
        }
    }
}

// One operation, set up for the three implementations.
class Bench {
public:
    explicit Bench(Op op) : op_(op) {
        const OpFormats f = FormatsOf(op);
        src_ = CreateSurface(0, kWidth, kHeight, f.srcDepth, 0, 0, 0, f.srcAlpha ? 0xFF000000 : 0);
        dst_ = CreateSurface(0, kWidth, kHeight, f.dstDepth, 0, 0, 0, 0);
        FillSource(src_->pixels, static_cast<int>(src_->pitch), src_->format->bytesPerPixel, op);
        if (!f.srcAlpha) SetSurfaceAlpha(src_, 0, 0);
        if (op == kKeyedCopy32) SetSurfaceColorKey(src_, SURFACE_COLOR_KEY, kKey);
        if (op == kSurfaceAlpha32) SetSurfaceAlpha(src_, SURFACE_ALPHA, kSurfaceAlpha);

        const uint32_t sdlSrc = f.srcDepth == 16 ? SDL_PIXELFORMAT_RGB565
                                : f.srcAlpha     ? SDL_PIXELFORMAT_ARGB8888
                                                 : SDL_PIXELFORMAT_RGB888;
        const uint32_t sdlDst = f.dstDepth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        sdlSrc_ = SDL_CreateRGBSurfaceWithFormatFrom(src_->pixels, kWidth, kHeight, f.srcDepth,
                                                     static_cast<int>(src_->pitch), sdlSrc);
        sdlDst_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, f.dstDepth, sdlDst);
        SDL_SetSurfaceBlendMode(sdlSrc_, f.srcAlpha || op == kSurfaceAlpha32 ? SDL_BLENDMODE_BLEND
                                                                             : SDL_BLENDMODE_NONE);
        if (op == kKeyedCopy32) SDL_SetColorKey(sdlSrc_, SDL_TRUE, kKey);
        if (op == kSurfaceAlpha32) SDL_SetSurfaceAlphaMod(sdlSrc_, kSurfaceAlpha);

#if SVT_HAVE_PIXMAN
        const pixman_format_code_t pSrc = f.srcDepth == 16 ? PIXMAN_r5g6b5
                                          : f.srcAlpha     ? PIXMAN_a8r8g8b8
                                                           : PIXMAN_x8r8g8b8;
        const pixman_format_code_t pDst = f.dstDepth == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
        pixSrc_ = pixman_image_create_bits(pSrc, kWidth, kHeight,
                                           reinterpret_cast<uint32_t*>(src_->pixels),
                                           static_cast<int>(src_->pitch));
        pixDst_ = pixman_image_create_bits(pDst, kWidth, kHeight, nullptr, 0);
        if (op == kSurfaceAlpha32) {
            const uint16_t a = kSurfaceAlpha * 257;
            const pixman_color_t c{0, 0, 0, a};
            pixMask_ = pixman_image_create_solid_fill(&c);
        }
#endif
    }
    ~Bench() {
        SDL_FreeSurface(sdlSrc_);
        SDL_FreeSurface(sdlDst_);
#if SVT_HAVE_PIXMAN
        pixman_image_unref(pixSrc_);
        pixman_image_unref(pixDst_);
        if (pixMask_) pixman_image_unref(pixMask_);
#endif
        FreeSurface(src_);
        FreeSurface(dst_);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    bool IsFill() const { return op_ == kFill32 || op_ == kFill16; }

    void Ours() {
        if (IsFill()) {
            FillSurfaceRect(dst_, nullptr, ++fill_ & 0xFFFF);
            return;
        }
        SurfaceRect at{0, 0, 0, 0};
        GAL_UpperBlit(src_, nullptr, dst_, &at);
    }

    void Sdl() {
        if (IsFill()) {
            SDL_FillRect(sdlDst_, nullptr, ++fill_ & 0xFFFF);
            return;
        }
        SDL_BlitSurface(sdlSrc_, nullptr, sdlDst_, nullptr);
    }

    bool HasPixman() const {
#if SVT_HAVE_PIXMAN
        return op_ != kKeyedCopy32;
#else
        return false;
#endif
    }

    void Pixman() {
#if SVT_HAVE_PIXMAN
        if (IsFill()) {
            const int bpp = op_ == kFill16 ? 16 : 32;
            pixman_fill(pixman_image_get_data(pixDst_), pixman_image_get_stride(pixDst_) / 4, bpp,
                        0, 0, kWidth, kHeight, ++fill_ & 0xFFFF);
            return;
        }
        const pixman_op_t op = op_ == kSurfaceAlpha32 || op_ == kPixelAlpha32 ? PIXMAN_OP_OVER
                                                                              : PIXMAN_OP_SRC;
        pixman_image_composite32(op, pixSrc_, pixMask_, pixDst_, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
#endif
    }

private:
    Op op_;
    Surface* src_ = nullptr;
    Surface* dst_ = nullptr;
    SDL_Surface* sdlSrc_ = nullptr;
    SDL_Surface* sdlDst_ = nullptr;
#if SVT_HAVE_PIXMAN
    pixman_image_t* pixSrc_ = nullptr;
    pixman_image_t* pixDst_ = nullptr;
    pixman_image_t* pixMask_ = nullptr;
#endif
    uint32_t fill_ = 0;
};

// Seconds per call over rounds of about 30 ms each: the best round.
double RoundSeconds(const std::function<void()>& call) {
    int reps = 0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> t{};
    do {
        call();
        benchmark::ClobberMemory();
        ++reps;
        t = std::chrono::steady_clock::now() - start;
    } while (t.count() < 0.03);
    return t.count() / reps;
}

// Their time over ours, the two timed in alternating rounds so that a
// machine that gets busier or quieter meanwhile affects both alike.
double SpeedRatio(const std::function<void()>& ours, const std::function<void()>& theirs) {
    ours();
    theirs();
    double bestOurs = 1e9, bestTheirs = 1e9;
    for (int round = 0; round < 7; ++round) {
        bestOurs = std::min(bestOurs, RoundSeconds(ours));
        bestTheirs = std::min(bestTheirs, RoundSeconds(theirs));
    }
    return bestTheirs / bestOurs;
}

void BM_Blit(benchmark::State& state) {
    const auto op = static_cast<Op>(state.range(0));
    state.SetLabel(kOpNames[op]);
    Bench bench(op);
    for (auto _ : state) {
        bench.Ours();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t{kWidth} * kHeight * state.iterations());
    const auto ours = [&] { bench.Ours(); };
    state.counters["vs_sdl"] = SpeedRatio(ours, [&] { bench.Sdl(); });
    if (bench.HasPixman()) state.counters["vs_pixman"] = SpeedRatio(ours, [&] { bench.Pixman(); });
}

void BM_SdlBlit(benchmark::State& state) {
    const auto op = static_cast<Op>(state.range(0));
    state.SetLabel(kOpNames[op]);
    Bench bench(op);
    for (auto _ : state) {
        bench.Sdl();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t{kWidth} * kHeight * state.iterations());
}

void BM_PixmanBlit(benchmark::State& state) {
    const auto op = static_cast<Op>(state.range(0));
    state.SetLabel(kOpNames[op]);
    Bench bench(op);
    if (!bench.HasPixman()) {
        state.SkipWithError("pixman has no such operation here");
        return;
    }
    for (auto _ : state) {
        bench.Pixman();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t{kWidth} * kHeight * state.iterations());
}

void AllOps(benchmark::internal::Benchmark* b) {
    b->ArgName("op");
    for (int op = 0; op < kOpCount; ++op) b->Arg(op);
}

BENCHMARK(BM_Blit)->Apply(AllOps);
BENCHMARK(BM_SdlBlit)->Apply(AllOps);
BENCHMARK(BM_PixmanBlit)->Apply(AllOps);

}  // namespace
