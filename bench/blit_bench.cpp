// Blits, box puts and fills of a 1024 x 768 surface, side by side with
// SDL2's software blitter and with pixman doing the same operation on the
// same pixel layouts, with memcpy/memset over the same bytes for copies and
// fills, and (box puts) with the blit doing the same arithmetic. BM_Blit
// reports our pixels per second and, as counters, our time over each
// anchor's ("time_over_sdl", "time_over_pixman", "time_over_memcpy",
// "time_over_memset", "time_over_blit", and for the colour-keyed rows
// "time_over_walk", the same with the vector walk of processors without
// AVX2: below 1 ours is faster; see bench_ratio.h); the BM_SdlBlit and
// BM_PixmanBlit cases show their own
// rates. Rounding differs between the three (ours is the system's rule), the
// work per pixel does not. pixman has no colour key; those rows have no
// pixman figure.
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

#include "bench_ratio.h"
#include "gdi.h"
#include "graphics.h"
#include "graphics/blit.h"
#include "graphics/pixel_vector.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr uint32_t kKey = 0x00FF00FF;
constexpr uint8_t kSurfaceAlpha = 160;

// The box rows put a bitmap of the source's pixels on the destination with
// PutBoxToSurface (what FillBoxWithBitmap runs): whole-bitmap alpha,
// per-pixel alpha, colour key.
enum Op { kCopy32, kConvert32To565, kConvert565To32, kKeyedCopy32, kSurfaceAlpha32,
          kPixelAlpha32, kFill32, kFill16, kBoxSurfaceAlpha32, kBoxPixelAlpha32, kBoxKeyed32,
          kOpCount };
const char* const kOpNames[kOpCount] = {
    "copy_32_32",     "convert_32_565", "convert_565_32",       "keyed_copy_32",
    "surface_alpha_32", "pixel_alpha_32", "fill_32",            "fill_16",
    "box_surface_alpha_32", "box_pixel_alpha_32", "box_keyed_32"};

struct OpFormats {
    int srcDepth, dstDepth;
    bool srcAlpha;
};

OpFormats FormatsOf(Op op) {
    switch (op) {
    case kConvert32To565: return {32, 16, false};
    case kConvert565To32: return {16, 32, false};
    case kPixelAlpha32:
    case kBoxPixelAlpha32: return {32, 32, true};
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
            if (op == kKeyedCopy32 || op == kBoxKeyed32) v = ((x + y) & 1) ? kKey : (v & 0xFFFFFF);
            else if (!FormatsOf(op).srcAlpha && bytes == 4) v &= 0xFFFFFF;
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
        if (op == kKeyedCopy32 || op == kBoxKeyed32)
            SetSurfaceColorKey(src_, SURFACE_COLOR_KEY, kKey);
        if (op == kSurfaceAlpha32 || op == kBoxSurfaceAlpha32)
            SetSurfaceAlpha(src_, SURFACE_ALPHA, kSurfaceAlpha);
        box_.bits = src_->pixels;
        box_.pitch = src_->pitch;
        box_.w = kWidth;
        box_.h = kHeight;
        box_.depth = static_cast<uint8_t>(f.srcDepth);
        box_.bytesPerPixel = src_->format->bytesPerPixel;
        box_.colorKey = kKey;
        box_.alpha = kSurfaceAlpha;
        if (op == kBoxSurfaceAlpha32) box_.type = BITMAP_ALPHA_VALUE;
        if (op == kBoxKeyed32) box_.type = BITMAP_COLOR_KEY;
        if (op == kBoxPixelAlpha32) {
            box_.type = BITMAP_ALPHA_PIXELS;
            box_.alphaPixelFormat = src_->format;
        }

        const uint32_t sdlSrc = f.srcDepth == 16 ? SDL_PIXELFORMAT_RGB565
                                : f.srcAlpha     ? SDL_PIXELFORMAT_ARGB8888
                                                 : SDL_PIXELFORMAT_RGB888;
        const uint32_t sdlDst = f.dstDepth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        sdlSrc_ = SDL_CreateRGBSurfaceWithFormatFrom(src_->pixels, kWidth, kHeight, f.srcDepth,
                                                     static_cast<int>(src_->pitch), sdlSrc);
        sdlDst_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, f.dstDepth, sdlDst);
        const bool surfaceAlpha = op == kSurfaceAlpha32 || op == kBoxSurfaceAlpha32;
        SDL_SetSurfaceBlendMode(sdlSrc_, f.srcAlpha || surfaceAlpha ? SDL_BLENDMODE_BLEND
                                                                    : SDL_BLENDMODE_NONE);
        if (op == kKeyedCopy32 || op == kBoxKeyed32) SDL_SetColorKey(sdlSrc_, SDL_TRUE, kKey);
        if (surfaceAlpha) SDL_SetSurfaceAlphaMod(sdlSrc_, kSurfaceAlpha);

#if SVT_HAVE_PIXMAN
        const pixman_format_code_t pSrc = f.srcDepth == 16 ? PIXMAN_r5g6b5
                                          : f.srcAlpha     ? PIXMAN_a8r8g8b8
                                                           : PIXMAN_x8r8g8b8;
        const pixman_format_code_t pDst = f.dstDepth == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
        pixSrc_ = pixman_image_create_bits(pSrc, kWidth, kHeight,
                                           reinterpret_cast<uint32_t*>(src_->pixels),
                                           static_cast<int>(src_->pitch));
        pixDst_ = pixman_image_create_bits(pDst, kWidth, kHeight, nullptr, 0);
        if (surfaceAlpha) {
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
    bool IsBox() const { return op_ >= kBoxSurfaceAlpha32; }
    bool IsCopy() const { return op_ == kCopy32 || op_ == kKeyedCopy32 || op_ == kBoxKeyed32; }
    bool IsKeyed() const { return op_ == kKeyedCopy32 || op_ == kBoxKeyed32; }

    void Ours() {
        if (IsFill()) {
            FillSurfaceRect(dst_, nullptr, ++fill_ & 0xFFFF);
            return;
        }
        if (IsBox()) {
            PutBoxToSurface(dst_, nullptr, &box_);
            return;
        }
        Blit();
    }

    // The blit itself (for a box put: the blit of the same arithmetic).
    void Blit() {
        SurfaceRect at{0, 0, 0, 0};
        GAL_UpperBlit(src_, nullptr, dst_, &at);
    }

    // memcpy of the frame's bytes for copies, memset for fills.
    void Memory() {
        const size_t bytes = size_t{dst_->pitch} * kHeight;
        if (IsFill())
            std::memset(dst_->pixels, static_cast<int>(++fill_), bytes);
        else
            std::memcpy(dst_->pixels, src_->pixels, bytes);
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
        return op_ != kKeyedCopy32 && op_ != kBoxKeyed32;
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
        const bool blend = op_ == kSurfaceAlpha32 || op_ == kPixelAlpha32 ||
                           op_ == kBoxSurfaceAlpha32 || op_ == kBoxPixelAlpha32;
        const pixman_op_t op = blend ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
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
    Bitmap box_{};
#if SVT_HAVE_PIXMAN
    pixman_image_t* pixSrc_ = nullptr;
    pixman_image_t* pixDst_ = nullptr;
    pixman_image_t* pixMask_ = nullptr;
#endif
    uint32_t fill_ = 0;
};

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
    if (bench.IsFill()) benchratio::Report(state, "memset", ours, [&] { bench.Memory(); });
    if (bench.IsCopy()) benchratio::Report(state, "memcpy", ours, [&] { bench.Memory(); });
    if (bench.IsBox()) benchratio::Report(state, "blit", ours, [&] { bench.Blit(); });
    if (bench.IsKeyed()) {
        // The same with the vector walk that processors without AVX2 run.
        benchratio::Report(state, "walk", ours, [&] {
            gal::g_keyedMaskedStores = false;
            bench.Ours();
            gal::g_keyedMaskedStores = true;
        });
    }
    benchratio::Report(state, "sdl", ours, [&] { bench.Sdl(); });
    if (bench.HasPixman()) benchratio::Report(state, "pixman", ours, [&] { bench.Pixman(); });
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

// The plain copy of the frame as this processor's cache sets the size from
// which copies stream (cache:0), and as a processor with a last-level cache
// of 4 MiB sets it (cache:1: from 1 MiB, so the frame's 3 MiB stream), each
// against memcpy ("time_over_memcpy"); "streams" says whether the copy
// streamed, "streaming_from_mib" from what size. For memcpy to choose as
// such a processor's C library does, run the second with
// GLIBC_TUNABLES=glibc.cpu.x86_non_temporal_threshold=0x100000.
void BM_FrameCopy(benchmark::State& state) {
    const bool smallCache = state.range(0) != 0;
    gal::SetStreamingCopyBytes(smallCache ? gal::StreamingCopyBytesFor(4L << 20) : 0);
    Bench bench(kCopy32);
    for (auto _ : state) {
        bench.Ours();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t{kWidth} * kHeight * state.iterations());
    benchratio::Report(state, "memcpy", [&] { bench.Ours(); }, [&] { bench.Memory(); });
    const size_t from = gal::StreamingCopyBytes();
    state.counters["streams"] = size_t{kWidth} * kHeight * 4 >= from ? 1 : 0;
    state.counters["streaming_from_mib"] =
        from == SIZE_MAX ? -1 : static_cast<double>(from) / (1 << 20);
    gal::SetStreamingCopyBytes(0);
}
BENCHMARK(BM_FrameCopy)->ArgName("cache")->Arg(0)->Arg(1);

void AllOps(benchmark::internal::Benchmark* b) {
    b->ArgName("op");
    for (int op = 0; op < kOpCount; ++op) b->Arg(op);
}

BENCHMARK(BM_Blit)->Apply(AllOps);
BENCHMARK(BM_SdlBlit)->Apply(AllOps);
BENCHMARK(BM_PixmanBlit)->Apply(AllOps);

}  // namespace
