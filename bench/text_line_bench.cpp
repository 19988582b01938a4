// Latin text of 10, 100 and 1,000 characters drawn with TextOutLen onto the
// 1024 x 768 x 32 screen, white on whatever lies beneath (transparent
// background), in lines of at most 100 characters, beside anchors linked
// into this program that draw the same characters at the same size:
// - grey glyphs (DejaVu Sans at 16 pixels, weight "k"): SDL2_ttf's blended
//   rendering blitted onto a 32-bit surface, and FreeType's own anti-aliased
//   glyphs, rendered once and kept, blended by a plain loop;
// - 1-bit glyphs (the same face, weight "r"): SDL2_ttf's solid rendering
//   blitted, and FreeType's own 1-bit glyphs, kept, set by a plain loop;
// - the raw 8 x 16 bitmap font: a plain 1-bit loop over the same font file.
// Every run is warm: our fonts, width caches and kept glyphs, SDL2_ttf's
// glyph cache and the anchors' glyphs are reused. Each case reports
// time_over_<anchor> from interleaved rounds (bench_ratio.h).
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "bench_ratio.h"
#include "bench_screen.h"
#include "config.h"
#include "text.h"

#ifdef SVT_HAVE_SDL2_TTF
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#endif

namespace {

constexpr int kPixels = 16;
constexpr int kLineChars = 100;
constexpr int kLineHeight = 20;
constexpr int kLeft = 20, kTop = 40;
constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kRawLatin = SVT_RES_DIR "/font/fixed-8x16-iso8859-1.bin";
constexpr uint32_t kWhite = 0xFFFFFF;

// n characters of a caption-like sentence cut into lines of kLineChars.
std::vector<std::string> Lines(int n) {
    static const std::string sentence =
        "Channel 12 motion alarm at 10:45:07, record to disk 3 (backup pending); ";
    std::vector<std::string> lines;
    for (int done = 0; done < n; done += kLineChars) {
        std::string line;
        for (int i = done; i < n && i < done + kLineChars; ++i)
            line += sentence[static_cast<size_t>(i) % sentence.size()];
        lines.push_back(line);
    }
    return lines;
}

struct Fonts {
    BenchScreen screen;
    LogFont* grey = nullptr;
    LogFont* mono = nullptr;
    LogFont* raw = nullptr;

    Fonts() {
        const std::string cfg = std::string(
                                    "[rawbitmapfonts]\nfont_number=1\n"
                                    "name0=rbf-fixed-rrncnn-8-16-ISO8859-1\nfontfile0=") +
                                kRawLatin +
                                "\n[truetypefonts]\nfont_number=1\n"
                                "name0=ttf-dejavu-rrncnn-0-0-ISO8859-1\nfontfile0=" +
                                kFace + "\n";
        if (!LoadBenchFonts(cfg, [] { return LoadRawBitmapFonts() && LoadTrueTypeFonts(); }))
            return;
        raw = CreateLogFontByName("rbf-fixed-rrncnn-8-16-ISO8859-1");
        g_SysLogFont[0] = raw;
        grey = CreateLogFontByName("ttf-dejavu-krncnn-0-16-ISO8859-1");
        mono = CreateLogFontByName("ttf-dejavu-rrncnn-0-16-ISO8859-1");
        SetDCAttr(HDC_SCREEN, DC_ATTR_TEXT_COLOR, RGB2Pixel(HDC_SCREEN, 255, 255, 255));
        SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    }
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

// The font is selected once before the rounds, as a paint selects it once
// for all its texts.
void DrawOurs(const std::vector<std::string>& lines) {
    int y = kTop;
    for (const std::string& line : lines) {
        benchmark::DoNotOptimize(
            TextOutLen(HDC_SCREEN, kLeft, y, line.data(), static_cast<int>(line.size())));
        y += kLineHeight;
    }
}

// A 32-bit target of the screen's size for the anchors.
struct Target {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(1024 * 768, 0x203040);
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * 1024; }
};

// ---- FreeType's own glyphs, kept and drawn by a plain loop --------------------

struct KeptGlyph {
    int left = 0, top = 0, w = 0, h = 0, pitch = 0, advance = 0;
    std::vector<uint8_t> bits;
};

struct FreeTypeGlyphs {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    int ascent = 0;
    std::array<KeptGlyph, 128> glyphs;
    bool ok = false;

    explicit FreeTypeGlyphs(FT_Render_Mode mode) {
        if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kFace, 0, &face) != 0) return;
        FT_Set_Pixel_Sizes(face, 0, kPixels);
        ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        for (int c = 32; c < 128; ++c) {
            if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_NO_BITMAP) != 0 ||
                FT_Render_Glyph(face->glyph, mode) != 0)
                return;
            const FT_GlyphSlot g = face->glyph;
            KeptGlyph& k = glyphs[static_cast<size_t>(c)];
            k.left = g->bitmap_left;
            k.top = g->bitmap_top;
            k.w = static_cast<int>(g->bitmap.width);
            k.h = static_cast<int>(g->bitmap.rows);
            k.pitch = g->bitmap.pitch;
            k.advance = static_cast<int>(g->advance.x >> 6);
            k.bits.assign(g->bitmap.buffer, g->bitmap.buffer + static_cast<size_t>(k.h) * k.pitch);
        }
        ok = true;
    }
    ~FreeTypeGlyphs() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

inline uint32_t BlendPlain(uint32_t d, uint32_t c, uint32_t a) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t dc = (d >> shift) & 0xFF, sc = (c >> shift) & 0xFF;
        out |= ((sc * a + dc * (255 - a)) / 255) << shift;
    }
    return out;
}

// One glyph of 1-bit rows (most significant bit first) or coverage bytes
// with its top-left at (x, y), pixel by pixel, each checked against the
// target's edges.
template <bool Grey>
void PlainGlyph(const uint8_t* bits, int pitch, int w, int h, int x, int y, Target* t) {
    for (int r = 0; r < h; ++r) {
        if (y + r < 0 || y + r >= 768) continue;
        uint32_t* row = t->Row(y + r);
        const uint8_t* src = bits + static_cast<size_t>(r) * pitch;
        for (int i = 0; i < w; ++i) {
            if (x + i < 0 || x + i >= 1024) continue;
            if constexpr (Grey) {
                if (src[i]) row[x + i] = BlendPlain(row[x + i], kWhite, src[i]);
            } else {
                if (src[i >> 3] & (0x80 >> (i & 7))) row[x + i] = kWhite;
            }
        }
    }
}

template <bool Grey>
void DrawFreeType(const FreeTypeGlyphs& ft, const std::vector<std::string>& lines, Target* t) {
    int base = kTop + ft.ascent;
    for (const std::string& line : lines) {
        int pen = kLeft;
        for (unsigned char c : line) {
            const KeptGlyph& g = ft.glyphs[c & 0x7F];
            PlainGlyph<Grey>(g.bits.data(), g.pitch, g.w, g.h, pen + g.left, base - g.top, t);
            pen += g.advance;
        }
        base += kLineHeight;
    }
    benchmark::DoNotOptimize(t->pixels.data());
}

// ---- The raw font's own bits by a plain loop ----------------------------------

std::vector<uint8_t> RawFontBits() {
    std::ifstream in(kRawLatin, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DrawRawPlain(const std::vector<uint8_t>& font, const std::vector<std::string>& lines,
                  Target* t) {
    int top = kTop;
    for (const std::string& line : lines) {
        int pen = kLeft;
        for (unsigned char c : line) {
            PlainGlyph<false>(font.data() + static_cast<size_t>(c) * 16, 1, 8, 16, pen, top, t);
            pen += 8;
        }
        top += kLineHeight;
    }
    benchmark::DoNotOptimize(t->pixels.data());
}

// ---- SDL2_ttf -----------------------------------------------------------------

#ifdef SVT_HAVE_SDL2_TTF
struct SdlTtf {
    TTF_Font* font = nullptr;
    SDL_Surface* target = nullptr;
    SdlTtf() {
        if (!TTF_WasInit() && TTF_Init() != 0) return;
        font = TTF_OpenFont(kFace, kPixels);
        target = SDL_CreateRGBSurface(0, 1024, 768, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    }
    ~SdlTtf() {
        if (target) SDL_FreeSurface(target);
        if (font) TTF_CloseFont(font);
    }
    void Draw(const std::vector<std::string>& lines, bool blended) {
        const SDL_Color white{255, 255, 255, 255};
        int y = kTop;
        for (const std::string& line : lines) {
            SDL_Surface* s = blended ? TTF_RenderUTF8_Blended(font, line.c_str(), white)
                                     : TTF_RenderUTF8_Solid(font, line.c_str(), white);
            SDL_Rect at{kLeft, y, 0, 0};
            SDL_BlitSurface(s, nullptr, target, &at);
            SDL_FreeSurface(s);
            y += kLineHeight;
        }
    }
};
#endif

void SetRatioItems(benchmark::State& state, const benchratio::Times& t, int chars) {
    state.counters["ours_us"] = t.ours * 1e6;
    state.counters["chars"] = chars;
}

// Grey: SDL2_ttf blended and FreeType's anti-aliased glyphs.
void BM_TextLineGrey(benchmark::State& state) {
    Fonts& f = TheFonts();
    if (!f.grey) return state.SkipWithError("the fonts did not load");
    const int n = static_cast<int>(state.range(0));
    const auto lines = Lines(n);
    static const FreeTypeGlyphs ft(FT_RENDER_MODE_NORMAL);
    if (!ft.ok) return state.SkipWithError("FreeType did not load the face");
    Target target;
    SelectFont(HDC_SCREEN, f.grey);
    for (auto _ : state) DrawOurs(lines);
    const auto ours = [&] { DrawOurs(lines); };
    const auto t = benchratio::Report(state, "freetype", ours,
                                      [&] { DrawFreeType<true>(ft, lines, &target); });
#ifdef SVT_HAVE_SDL2_TTF
    SdlTtf sdl;
    if (sdl.font)
        benchratio::Report(state, "sdl2ttf_blended", ours, [&] { sdl.Draw(lines, true); });
#endif
    SetRatioItems(state, t, n);
}

// 1-bit: SDL2_ttf solid and FreeType's 1-bit glyphs.
void BM_TextLineMono(benchmark::State& state) {
    Fonts& f = TheFonts();
    if (!f.mono) return state.SkipWithError("the fonts did not load");
    const int n = static_cast<int>(state.range(0));
    const auto lines = Lines(n);
    static const FreeTypeGlyphs ft(FT_RENDER_MODE_MONO);
    if (!ft.ok) return state.SkipWithError("FreeType did not load the face");
    Target target;
    SelectFont(HDC_SCREEN, f.mono);
    for (auto _ : state) DrawOurs(lines);
    const auto ours = [&] { DrawOurs(lines); };
    const auto t = benchratio::Report(state, "freetype", ours,
                                      [&] { DrawFreeType<false>(ft, lines, &target); });
#ifdef SVT_HAVE_SDL2_TTF
    SdlTtf sdl;
    if (sdl.font) benchratio::Report(state, "sdl2ttf_solid", ours, [&] { sdl.Draw(lines, false); });
#endif
    SetRatioItems(state, t, n);
}

// The raw 8 x 16 font against a plain 1-bit loop over its own file.
void BM_TextLineRaw(benchmark::State& state) {
    Fonts& f = TheFonts();
    if (!f.raw) return state.SkipWithError("the fonts did not load");
    const int n = static_cast<int>(state.range(0));
    const auto lines = Lines(n);
    static const std::vector<uint8_t> font = RawFontBits();
    if (font.size() < 256 * 16) return state.SkipWithError("the raw font file is short");
    Target target;
    SelectFont(HDC_SCREEN, f.raw);
    for (auto _ : state) DrawOurs(lines);
    const auto t = benchratio::Report(state, "plain_loop", [&] { DrawOurs(lines); },
                                      [&] { DrawRawPlain(font, lines, &target); });
    SetRatioItems(state, t, n);
}

BENCHMARK(BM_TextLineGrey)->ArgName("chars")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLineMono)->ArgName("chars")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLineRaw)->ArgName("chars")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
