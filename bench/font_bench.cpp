// Glyphs of 1,000 GB2312 characters (from B0 A1 on) at 16 pixels from the
// Chinese TrueType face of the configuration: our driver (glyph box, 1-bit
// glyph and advance, as a text run asks for them) side by side with FreeType's
// own FT_Load_Char + FT_Render_Glyph on the same face with the same load
// flags. "Cold" starts each run with a new instance (our width table of 256
// glyphs included) or a new FreeType size object; "warm" reuses it. The raw
// bitmap font's lookup of the same characters is the floor.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config.h"
#include "text.h"

namespace {

// In rows of 94 characters this is ten full rows and 60 characters of the eleventh, so the text
// ends at BA DC.
constexpr int kChars = 1000;
constexpr int kPixels = 16;
constexpr const char* kFace = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
constexpr const char* kRawFont = SVT_RES_DIR "/font/song-16x16-gb2312.bin";

// The same characters in two encodings, index for index: character i is bytes[2 * i] and bytes[2 *
// i + 1], and also unicode[i].
struct Text {
    std::vector<unsigned char> bytes;  // kChars pairs
    std::vector<FT_ULong> unicode;
};

// Built on the first call and shared afterwards, so our driver, FreeType and the raw font all work
// through the same characters in the same order.
const Text& Chars() {
    static const Text text = [] {
        Text t;
        const CharsetOps* gb = GetCharsetOpsByName("GB2312-0");
        for (int i = 0; i < kChars; ++i) {
            // Row and cell come from dividing by 94, the cells in a row: i = 100 gives B0 + 1 and
            // A1 + 6, the pair B1 A7.
            unsigned char c[2] = {static_cast<unsigned char>(0xB0 + i / 94),
                                  static_cast<unsigned char>(0xA1 + i % 94)};
            t.bytes.insert(t.bytes.end(), c, c + 2);
            t.unicode.push_back(gb->to_unicode(c, 2));
        }
        return t;
    }();
    return text;
}

// Loads the two Chinese fonts through our drivers once; the main
// configuration comes from a scratch file.
DevFont* LoadOurs(bool raw) {
    static DevFont* fonts[2] = {};
    // Set after the first attempt even if it failed, so a missing font is not tried again and
    // later calls return null at once.
    static bool loaded = false;
    if (!loaded) {
        auto dir = std::filesystem::temp_directory_path() / "svt_font_bench";
        std::filesystem::create_directories(dir);
        auto cfg = dir / "main.cfg";
        // The temporary stream closes at the end of this statement, which puts the whole text on
        // disk before LoadEtcFile reads it.
        std::ofstream(cfg) << "[rawbitmapfonts]\nfont_number=1\n"
                              "name0=rbf-song-rrncnn-16-16-GB2312-0\nfontfile0="
                           << kRawFont
                           << "\n[truetypefonts]\nfont_number=1\nname0=ttf-wqy-rrncnn-0-0-GB2312-0\n"
                              "fontfile0="
                           << kFace << "\n";
        hGuiEtc = LoadEtcFile(cfg.c_str());
        std::filesystem::remove_all(dir);
        if (hGuiEtc && LoadRawBitmapFonts() && LoadTrueTypeFonts()) {
            // The fonts are told apart only by their place in the list: the head is handed out as
            // the raw font and its successor as the TrueType one. Changing the order of the
            // loaders or of the list would swap or lose them.
            fonts[1] = g_mbDevFontList;
            fonts[0] = g_mbDevFontList ? g_mbDevFontList->mbc_next : nullptr;
        }
        loaded = true;
    }
    return fonts[raw ? 1 : 0];
}

LogFont BenchLogFont() {
    LogFont lf{};
    lf.size = kPixels;
    lf.sbc_scale = lf.mbc_scale = 1;
    return lf;
}

// Makes the three driver calls for each character. The box call gets copies of the pen position,
// so only get_char_advance moves x and y. The returned sum depends on the glyph bits and the
// advances, which keeps the work from being optimized away.
int OurRun(LogFont* lf, DevFont* inst) {
    const Text& t = Chars();
    const FontOps* ops = inst->font_ops;
    ops->start_str_output(lf, inst);
    int x = 0, y = 0, sum = 0;
    for (int i = 0; i < kChars; ++i) {
        const unsigned char* c = &t.bytes[2 * i];
        int bx = x, by = y, w = 0, h = 0;
        ops->get_char_bbox(lf, inst, c, 2, &bx, &by, &w, &h);
        const unsigned char* bits = ops->get_char_bitmap(lf, inst, c, 2, nullptr);
        sum += bits ? bits[0] : 0;
        ops->get_char_advance(lf, inst, c, 2, &x, &y);
    }
    return sum + x;
}

void BM_GlyphsOurs(benchmark::State& state) {
    const bool cold = state.range(0) == 1;
    DevFont* df = LoadOurs(false);
    if (!df) return state.SkipWithError("the Chinese TrueType face did not load");
    LogFont lf = BenchLogFont();
    DevFont* inst = cold ? nullptr : df->font_ops->new_instance(&lf, df, FALSE);
    for (auto _ : state) {
        // A cold run times both the creation and the deletion of the instance; a warm run has its
        // single instance made before the loop and deleted after it.
        if (cold) inst = df->font_ops->new_instance(&lf, df, FALSE);
        benchmark::DoNotOptimize(OurRun(&lf, inst));
        if (cold) df->font_ops->delete_instance(inst);
    }
    if (!cold) df->font_ops->delete_instance(inst);
    state.SetItemsProcessed(state.iterations() * kChars);
}

// Library and face stay open for the whole process. If the face fails to open, lib is already set,
// so later calls return null without another try.
FT_Face FreeTypeFace() {
    static FT_Library lib = nullptr;
    static FT_Face face = nullptr;
    if (!lib && FT_Init_FreeType(&lib) == 0) {
        if (FT_New_Face(lib, kFace, 0, &face) != 0) face = nullptr;
    }
    return face;
}

int FreeTypeRun(FT_Face face) {
    int sum = 0;
    for (FT_ULong uc : Chars().unicode) {
        // Embedded bitmaps are refused, so each glyph is scaled from its outline and then rendered
        // to 1 bit. A character that fails to load or render is skipped and adds nothing to the
        // sum.
        if (FT_Load_Char(face, uc, FT_LOAD_NO_BITMAP | FT_LOAD_NO_AUTOHINT) != 0) continue;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) continue;
        sum += face->glyph->bitmap.buffer ? face->glyph->bitmap.buffer[0] : 0;
    }
    return sum;
}

void BM_GlyphsFreeType(benchmark::State& state) {
    const bool cold = state.range(0) == 1;
    FT_Face face = FreeTypeFace();
    if (!face) return state.SkipWithError("the Chinese TrueType face did not open");
    FT_Size size = nullptr;
    // A new size object is not active by itself, and FT_Set_Pixel_Sizes changes the active one, so
    // the order must be create, activate, set.
    FT_New_Size(face, &size);
    FT_Activate_Size(size);
    FT_Set_Pixel_Sizes(face, kPixels, kPixels);
    for (auto _ : state) {
        if (cold) {
            FT_Done_Size(size);
            FT_New_Size(face, &size);
            FT_Activate_Size(size);
            FT_Set_Pixel_Sizes(face, kPixels, kPixels);
        }
        benchmark::DoNotOptimize(FreeTypeRun(face));
    }
    FT_Done_Size(size);
    state.SetItemsProcessed(state.iterations() * kChars);
}

// Times the bitmap lookup alone on the loaded font itself, with no instance, box or advance, hence
// no cold variant.
void BM_GlyphsRawFont(benchmark::State& state) {
    DevFont* df = LoadOurs(true);
    if (!df) return state.SkipWithError("the raw GB2312 font did not load");
    LogFont lf = BenchLogFont();
    const Text& t = Chars();
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < kChars; ++i)
            sum += df->font_ops->get_char_bitmap(&lf, df, &t.bytes[2 * i], 2, nullptr)[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}

BENCHMARK(BM_GlyphsOurs)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlyphsFreeType)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlyphsRawFont)->Unit(benchmark::kMicrosecond);

}  // namespace
