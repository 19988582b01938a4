// Blits of a 256 x 256 sprite onto a 1024 x 768 screen, run-length encoded
// against the plain blitter of the same sprite: a sparse sprite (a ring,
// about a tenth of it drawn) and a dense one (a rounded square, nearly all
// drawn), keyed at 16 and 32 bits and with per-pixel alpha (soft edges)
// over 16 and 32 bits, whole or cut by the screen's left and top edges.
// BM_RleSprite reports the encoded blit's pixels per second and, as
// counters, its time over the plain blit's of the same sprite
// ("time_over_plain") and over SDL2's run-length-encoded blit
// ("time_over_sdl"); below 1 the encoded blit is faster (see
// bench_ratio.h). BM_PlainSprite shows the plain blit's own rate.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

#include "bench_ratio.h"
#include "graphics.h"

namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kSprite = 256;
constexpr uint32_t kKeyPixel32 = 0x00FF00FF;
constexpr uint32_t kKeyPixel16 = 0xF81F;

enum Shape { kSparse, kDense };
enum Mode { kKey16, kKey32, kAlpha16, kAlpha32, kModeCount };
const char* const kShapeNames[] = {"sparse", "dense"};
const char* const kModeNames[kModeCount] = {"key_16", "key_32", "alpha_argb_on_16",
                                            "alpha_argb_on_32"};

// Coverage 0..1 of the pixel at (x, y): a ring of radius 100 and 12 pixels
// wide, or a square with corners rounded by 24 pixels, each with a 2-pixel
// soft edge.
double Coverage(Shape shape, int x, int y) {
    const double cx = x + 0.5 - kSprite / 2.0;
    const double cy = y + 0.5 - kSprite / 2.0;
    double inside;  // distance inside the edge, negative outside
    if (shape == kSparse) {
        inside = 6.0 - std::abs(std::hypot(cx, cy) - 100.0);
    } else {
        const double half = kSprite / 2.0 - 2.0, r = 24.0;
        const double qx = std::max(std::abs(cx) - (half - r), 0.0);
        const double qy = std::max(std::abs(cy) - (half - r), 0.0);
        inside = r - std::hypot(qx, qy);
    }
    return std::clamp(inside / 2.0 + 0.5, 0.0, 1.0);
}

uint32_t Colour(int x, int y) {
    const auto byte = [](int v) { return static_cast<uint32_t>(v & 0xFF); };
    return byte(x * 7) << 16 | byte(y * 5) << 8 | byte(x + y);
}

// The sprite in a plain or an encoded form, its SDL2 twin and their
// screens.
class SpriteBench {
public:
    SpriteBench(Shape shape, Mode mode, bool rle, bool cut) : mode_(mode) {
        const bool alpha = mode == kAlpha16 || mode == kAlpha32;
        const int depth = mode == kKey16 ? 16 : 32;
        const uint32_t aMask = alpha ? 0xFF000000 : 0;
        sprite_ = CreateSurface(0, kSprite, kSprite, depth, depth == 16 ? 0 : 0xFF0000,
                                depth == 16 ? 0 : 0xFF00, depth == 16 ? 0 : 0xFF, aMask);
        const int screenDepth = mode == kKey16 || mode == kAlpha16 ? 16 : 32;
        screen_ = CreateSurface(0, kScreenW, kScreenH, screenDepth, 0, 0, 0, 0);
        FillSurfaceRect(screen_, nullptr, 0x3333);
        Paint(shape);
        const uint32_t allow = rle ? SURFACE_RLE_ALLOWED : 0;
        SetSurfaceAlpha(sprite_, alpha ? SURFACE_ALPHA | allow : 0, 255);
        const uint32_t key = depth == 16 ? kKeyPixel16 : kKeyPixel32;
        if (!alpha) SetSurfaceColorKey(sprite_, SURFACE_COLOR_KEY | allow, key);
        at_ = cut ? SurfaceRect{-96, -64, 0, 0} : SurfaceRect{300, 200, 0, 0};
        MakeSdl(alpha, depth, screenDepth);
        Blit();  // encodes the sprite
    }
    ~SpriteBench() {
        SDL_FreeSurface(sdlSprite_);
        SDL_FreeSurface(sdlScreen_);
        FreeSurface(sprite_);
        FreeSurface(screen_);
    }
    SpriteBench(const SpriteBench&) = delete;
    SpriteBench& operator=(const SpriteBench&) = delete;

    void Blit() {
        SurfaceRect at = at_;
        GAL_UpperBlit(sprite_, nullptr, screen_, &at);
    }
    void Sdl() {
        SDL_Rect at{at_.x, at_.y, 0, 0};
        SDL_BlitSurface(sdlSprite_, nullptr, sdlScreen_, &at);
    }
    bool Encoded() const { return sprite_->flags & SURFACE_RLE_ACTIVE; }

private:
    void Paint(Shape shape) {
        for (int y = 0; y < kSprite; ++y) {
            for (int x = 0; x < kSprite; ++x) {
                const double c = Coverage(shape, x, y);
                uint32_t v;
                if (mode_ == kAlpha16 || mode_ == kAlpha32)
                    v = static_cast<uint32_t>(std::lround(c * 255)) << 24 | Colour(x, y);
                else if (mode_ == kKey32)
                    v = c >= 0.5 ? Colour(x, y) : kKeyPixel32;
                else
                    v = c >= 0.5 ? (Colour(x, y) & 0xFFFF) | 1 : kKeyPixel16;
                uint8_t* p = sprite_->pixels + y * sprite_->pitch +
                             x * sprite_->format->bytesPerPixel;
                std::memcpy(p, &v, sprite_->format->bytesPerPixel);
            }
        }
    }

    void MakeSdl(bool alpha, int depth, int screenDepth) {
        const uint32_t format = depth == 16 ? SDL_PIXELFORMAT_RGB565
                                : alpha     ? SDL_PIXELFORMAT_ARGB8888
                                            : SDL_PIXELFORMAT_RGB888;
        sdlSprite_ = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, depth, format);
        for (int y = 0; y < kSprite; ++y)
            std::memcpy(static_cast<uint8_t*>(sdlSprite_->pixels) + y * sdlSprite_->pitch,
                        sprite_->pixels + y * sprite_->pitch,
                        static_cast<size_t>(kSprite) * sprite_->format->bytesPerPixel);
        sdlScreen_ = SDL_CreateRGBSurfaceWithFormat(
            0, kScreenW, kScreenH, screenDepth,
            screenDepth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
        SDL_SetSurfaceBlendMode(sdlSprite_, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        if (!alpha) SDL_SetColorKey(sdlSprite_, SDL_TRUE, depth == 16 ? kKeyPixel16 : kKeyPixel32);
        SDL_SetSurfaceRLE(sdlSprite_, 1);
    }

    Mode mode_;
    Surface* sprite_ = nullptr;
    Surface* screen_ = nullptr;
    SDL_Surface* sdlSprite_ = nullptr;
    SDL_Surface* sdlScreen_ = nullptr;
    SurfaceRect at_{};
};

void Label(benchmark::State& state) {
    state.SetLabel(std::string(kShapeNames[state.range(0)]) + " " + kModeNames[state.range(1)] +
                   (state.range(2) ? " cut" : ""));
}

void BM_RleSprite(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const auto mode = static_cast<Mode>(state.range(1));
    const bool cut = state.range(2);
    Label(state);
    SpriteBench rle(shape, mode, true, cut);
    if (!rle.Encoded()) {
        state.SkipWithError("the sprite was not encoded");
        return;
    }
    for (auto _ : state) {
        rle.Blit();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t{kSprite} * kSprite * state.iterations());
    SpriteBench plain(shape, mode, false, cut);
    benchratio::Report(state, "plain", [&] { rle.Blit(); }, [&] { plain.Blit(); });
    benchratio::Report(state, "sdl", [&] { rle.Blit(); }, [&] { rle.Sdl(); });
}

void BM_PlainSprite(benchmark::State& state) {
    Label(state);
    SpriteBench plain(static_cast<Shape>(state.range(0)), static_cast<Mode>(state.range(1)),
                      false, state.range(2));
    for (auto _ : state) {
        plain.Blit();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t{kSprite} * kSprite * state.iterations());
}

void Sprites(benchmark::internal::Benchmark* b) {
    b->ArgNames({"shape", "mode", "cut"});
    for (int shape = 0; shape < 2; ++shape)
        for (int mode = 0; mode < kModeCount; ++mode)
            for (int cut = 0; cut < 2; ++cut) b->Args({shape, mode, cut});
}

BENCHMARK(BM_RleSprite)->Apply(Sprites);
BENCHMARK(BM_PlainSprite)->Apply(Sprites);

}  // namespace
