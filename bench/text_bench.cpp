// Text output on a 1024 x 768 x 32 screen: TextOutLen of 40 GB2312
// characters (from B0 A1 on) at 16 pixels with the Chinese TrueType face
// (1-bit and grey glyphs) and with the raw bitmap font, beside SDL2_ttf
// drawing the same characters with the same face and size onto a 32-bit
// surface (rendered, blitted, freed: what a caller of it does for a
// caption). Runs reuse the font, its width caches, the glyphs kept and
// SDL2_ttf's glyph cache; "cold" measures and rasterises every character
// again. DrawTextEx2 breaks a 1 KB paragraph into a 300-pixel column,
// drawn and only measured (DT_CALCRECT).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_screen.h"
#include "config.h"
#include "font/text_render.h"
#include "text.h"

#ifdef SVT_HAVE_SDL2_TTF
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#endif

namespace {

constexpr int kChars = 40;
constexpr int kPixels = 16;
constexpr const char* kFace = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
constexpr const char* kRawChinese = SVT_RES_DIR "/font/song-16x16-gb2312.bin";
constexpr const char* kRawLatin = SVT_RES_DIR "/font/fixed-8x16-iso8859-1.bin";

struct Texts {
    std::string gb2312;  // kChars pairs
    std::string utf8;    // the same characters
};

void AppendUtf8(std::string* out, unsigned v) {
    if (v < 0x80) {
        *out += static_cast<char>(v);
    } else if (v < 0x800) {
        *out += static_cast<char>(0xC0 | (v >> 6));
        *out += static_cast<char>(0x80 | (v & 0x3F));
    } else {
        *out += static_cast<char>(0xE0 | (v >> 12));
        *out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (v & 0x3F));
    }
}

const Texts& Chars() {
    static const Texts texts = [] {
        Texts t;
        const CharsetOps* gb = GetCharsetOpsByName("GB2312-0");
        for (int i = 0; i < kChars; ++i) {
            const unsigned char c[2] = {static_cast<unsigned char>(0xB0 + i / 94),
                                        static_cast<unsigned char>(0xA1 + i % 94)};
            t.gb2312.append(reinterpret_cast<const char*>(c), 2);
            AppendUtf8(&t.utf8, gb->to_unicode(c, 2));
        }
        return t;
    }();
    return texts;
}

// About 1 KB of words of 2 to 9 letters.
const std::string& Paragraph() {
    static const std::string text = [] {
        static const char* const words[] = {"recorder", "channel", "playback", "of",  "the",
                                            "alarm",    "disk",    "schedule", "to",  "motion",
                                            "camera",   "backup",  "network",  "and", "output"};
        std::string t;
        for (int i = 0; t.size() < 1024; ++i) {
            t += words[(i * 7) % 15];
            t += ' ';
        }
        return t;
    }();
    return text;
}

// The screen and the fonts, made once: the raw fonts the build writes, the
// Chinese TrueType face; system font 0 is the Latin raw font.
struct TextBench {
    BenchScreen screen;
    LogFont* ttf = nullptr;
    LogFont* grey = nullptr;
    LogFont* raw = nullptr;
    LogFont* latin = nullptr;

    TextBench() {
        auto dir = std::filesystem::temp_directory_path() / "svt_text_bench";
        std::filesystem::create_directories(dir);
        auto cfg = dir / "main.cfg";
        std::ofstream(cfg) << "[rawbitmapfonts]\nfont_number=2\n"
                              "name0=rbf-fixed-rrncnn-8-16-ISO8859-1\nfontfile0="
                           << kRawLatin << "\nname1=rbf-song-rrncnn-16-16-GB2312-0\nfontfile1="
                           << kRawChinese
                           << "\n[truetypefonts]\nfont_number=1\n"
                              "name0=ttf-wqy-rrncnn-0-0-GB2312-0,ISO8859-1\nfontfile0="
                           << kFace << "\n";
        EtcFile* etc = LoadEtcFile(cfg.c_str());
        std::filesystem::remove_all(dir);
        EtcFile* saved = hGuiEtc;
        hGuiEtc = etc;
        const bool loaded = etc && LoadRawBitmapFonts() && LoadTrueTypeFonts();
        hGuiEtc = saved;
        if (etc) UnloadEtcFile(etc);
        if (!loaded) return;
        latin = CreateLogFontByName("rbf-fixed-rrncnn-8-16-ISO8859-1");
        g_SysLogFont[0] = latin;
        ttf = CreateLogFontByName("ttf-wqy-rrncnn-0-16-GB2312-0");
        grey = CreateLogFontByName("ttf-wqy-krncnn-0-16-GB2312-0");
        raw = CreateLogFontByName("rbf-song-rrncnn-0-16-GB2312-0");
        SetDCAttr(HDC_SCREEN, DC_ATTR_TEXT_COLOR, RGB2Pixel(HDC_SCREEN, 255, 255, 255));
        SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    }
};

TextBench& Bench() {
    static TextBench bench;
    return bench;
}

void TextOutRun(benchmark::State& state, LogFont* lf, bool cold = false) {
    if (!lf) return state.SkipWithError("the fonts did not load");
    SelectFont(HDC_SCREEN, lf);
    const std::string& text = Chars().gb2312;
    for (auto _ : state) {
        if (cold) {
            // Every width measured and every glyph rasterised again.
            ClearCharWidthCaches();
            FlushGlyphCache(false);
        }
        benchmark::DoNotOptimize(TextOutLen(HDC_SCREEN, 20, 100, text.data(), kChars * 2));
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}

void BM_TextOutTrueType(benchmark::State& state) {
    TextOutRun(state, Bench().ttf, state.range(0) == 1);
}
void BM_TextOutTrueTypeGrey(benchmark::State& state) { TextOutRun(state, Bench().grey); }
void BM_TextOutRawFont(benchmark::State& state) { TextOutRun(state, Bench().raw); }

void BM_DrawTextWordBreak(benchmark::State& state) {
    LogFont* lf = Bench().ttf;
    if (!lf) return state.SkipWithError("the fonts did not load");
    SelectFont(HDC_SCREEN, lf);
    const uint32_t format = DT_WORDBREAK | (state.range(0) ? uint32_t{DT_CALCRECT} : 0u);
    const std::string& text = Paragraph();
    int lines = 0;
    for (auto _ : state) {
        Rect rc{20, 20, 320, 760};
        lines = DrawTextEx2(HDC_SCREEN, text.data(), static_cast<int>(text.size()), &rc, 0, format,
                            nullptr);
        benchmark::DoNotOptimize(rc);
    }
    state.counters["lines"] = lines / GetFontHeight(HDC_SCREEN);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

#ifdef SVT_HAVE_SDL2_TTF
// SDL2_ttf over the same face at the same size, its text rendered (1-bit
// "solid" or anti-aliased "blended") and blitted onto a 32-bit surface.
void BM_SDL2ttf(benchmark::State& state) {
    Bench();
    if (!TTF_WasInit() && TTF_Init() != 0) return state.SkipWithError("TTF_Init failed");
    TTF_Font* font = TTF_OpenFont(kFace, kPixels);
    if (!font) return state.SkipWithError("the face did not open");
    SDL_Surface* target = SDL_CreateRGBSurface(0, 1024, 768, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    const SDL_Color white{255, 255, 255, 255};
    const bool blended = state.range(0) == 1;
    const std::string& text = Chars().utf8;
    for (auto _ : state) {
        SDL_Surface* s = blended ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                                 : TTF_RenderUTF8_Solid(font, text.c_str(), white);
        SDL_Rect at{20, 100, 0, 0};
        SDL_BlitSurface(s, nullptr, target, &at);
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(target);
    TTF_CloseFont(font);
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_SDL2ttf)->ArgName("blended")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK(BM_TextOutTrueType)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextOutTrueTypeGrey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextOutRawFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextWordBreak)->ArgName("calc")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
