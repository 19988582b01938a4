// Text output over the device contexts' test screen (the fake video driver's
// 1024 x 768 x 32 frame) with fonts of the test's own: raw bitmap fonts
// whose glyphs are drawn as text in the test, and a measuring driver that
// counts how often it is asked for a glyph box.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../drawing/dc_fixture.h"
#include "frame_dump.h"
#include "temp_dir.h"

// Glyph pictures of a raw font: rows of '#' (ink) and anything else (none),
// most significant bit leftmost.
using GlyphArt = std::map<unsigned, std::vector<std::string>>;

// A raw bitmap font file of `count` glyphs of w x h holding the pictures at
// their character offsets; every other glyph is blank.
inline std::string RawFontFile(int w, int h, int count, const GlyphArt& art) {
    const int pitch = (w + 7) / 8;
    std::string data(static_cast<size_t>(count) * pitch * h, '\0');
    for (const auto& [offset, rows] : art) {
        for (size_t r = 0; r < rows.size() && r < static_cast<size_t>(h); ++r) {
            for (size_t c = 0; c < rows[r].size() && c < static_cast<size_t>(w); ++c) {
                if (rows[r][c] != '#') continue;
                data[(offset * h + r) * pitch + c / 8] |= static_cast<char>(0x80 >> (c % 8));
            }
        }
    }
    return data;
}

// The 8 x 10 test font: an "F" (asymmetric both ways, for the flips), a full
// block at "#", and an "L".
inline GlyphArt TestGlyphs() {
    GlyphArt art;
    art['F'] = {"........", ".#####..", ".#......", ".#......", ".####...",
                ".#......", ".#......", ".#......", "........", "........"};
    art['L'] = {"........", ".#......", ".#......", ".#......", ".#......",
                ".#......", ".#......", ".#####..", "........", "........"};
    art['#'] = std::vector<std::string>(10, "########");
    return art;
}

// A measuring driver: glyph boxes and advances whose width tells the font
// and the character, with every box counted.
struct CountingFont {
    int base = 10;  // width of a one-byte character 0
    int boxes = 0;  // glyph boxes asked for
};

inline int CountingWidth(const CountingFont& f, const unsigned char* mchar, int len) {
    return f.base + (mchar[0] & 7) + (len == 2 ? 20 : 0);
}

namespace counting_font {
inline CountingFont& Of(DevFont* df) { return *static_cast<CountingFont*>(df->data); }
inline int CharWidth(LogFont*, DevFont* df, const unsigned char* m, int len) {
    return CountingWidth(Of(df), m, len);
}
inline int Width(LogFont*, DevFont* df) { return Of(df).base; }
inline int Height(LogFont* lf, DevFont*) { return lf->size; }
inline int Size(LogFont*, DevFont*, int expect) { return expect; }
inline int Ascent(LogFont* lf, DevFont*) { return lf->size - 2; }
inline int Descent(LogFont*, DevFont*) { return 2; }
inline unsigned char g_ink[64 * 8];
inline const unsigned char* Bits(LogFont*, DevFont*, const unsigned char*, int, unsigned short* s) {
    if (s) *s = 1;
    std::fill(std::begin(g_ink), std::end(g_ink), 0xFF);
    return g_ink;
}
inline int BBox(LogFont* lf, DevFont* df, const unsigned char* m, int len, int* px, int* py, int* w,
                int* h) {
    ++Of(df).boxes;
    *py -= lf->size - 2;
    *w = CountingWidth(Of(df), m, len) - 1;
    *h = lf->size;
    return *w;
}
inline void Advance(LogFont*, DevFont* df, const unsigned char* m, int len, int* px, int*) {
    *px += CountingWidth(Of(df), m, len);
}
inline const FontOps kOps = {CharWidth, Width,  Width,   Height,  Size,    Ascent,  Descent,
                             Bits,      nullptr, nullptr, BBox,    Advance, nullptr, nullptr};
}  // namespace counting_font

class TextTest : public DCTest {
protected:
    void SetUp() override {
        DCTest::SetUp();
        savedEtc_ = hGuiEtc;
        hGuiEtc = nullptr;
        ClearCharWidthCaches();
        FillScreen(kBlack);
        SetDCAttr(HDC_SCREEN, DC_ATTR_TEXT_COLOR, kWhite);
        SetDCAttr(HDC_SCREEN, DC_ATTR_BK_COLOR, kBlue);
        SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    }
    void TearDown() override {
        SelectFont(HDC_SCREEN, nullptr);
        g_screenDC.font = nullptr;
        for (LogFont*& slot : g_SysLogFont) slot = nullptr;
        for (LogFont* lf : made_) DestroyLogFont(lf);
        made_.clear();
        UnloadTrueTypeFonts();
        UnloadRawBitmapFonts();
        ResetDevFontLists();
        ClearCharWidthCaches();
        if (hGuiEtc) UnloadEtcFile(hGuiEtc);
        hGuiEtc = savedEtc_;
        DCTest::TearDown();
    }

    // Loads raw fonts: each entry a font name and its file's bytes.
    void LoadRawFonts(const std::vector<std::pair<std::string, std::string>>& fonts) {
        std::string cfg = "[rawbitmapfonts]\nfont_number=" + std::to_string(fonts.size()) + "\n";
        for (size_t i = 0; i < fonts.size(); ++i) {
            const std::string path = dir_.Write("font" + std::to_string(i) + ".bin", fonts[i].second);
            cfg += "name" + std::to_string(i) + "=" + fonts[i].first + "\nfontfile" +
                   std::to_string(i) + "=" + path + "\n";
        }
        if (hGuiEtc) UnloadEtcFile(hGuiEtc);
        hGuiEtc = LoadEtcFile(dir_.Write("main.cfg", cfg).c_str());
        ASSERT_NE(hGuiEtc, nullptr);
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
    }
    // The 8 x 10 Latin test font.
    void LoadTestFont() {
        LoadRawFonts({{"rbf-test-rrncnn-8-10-ISO8859-1", RawFontFile(8, 10, 256, TestGlyphs())}});
    }

    // A counting device font of its own, single-byte (ISO8859-1) or
    // multi-byte (GB2312-0); it lives as long as the test.
    DevFont* AddCountingFont(const char* name, int base, bool multiByte) {
        auto& slot = counting_.emplace_back(std::make_unique<Counting>());
        slot->font.base = base;
        DevFont& df = slot->devfont;
        std::snprintf(df.name, sizeof df.name, "%s", name);
        df.font_ops = &counting_font::kOps;
        df.charset_ops = GetCharsetOpsByName(multiByte ? "GB2312-0" : "ISO8859-1");
        df.data = &slot->font;
        if (multiByte)
            AppendMultiByteDevFont(&df);
        else
            AppendSingleByteDevFont(&df);
        return &df;
    }

    LogFont* Font(const char* type, const char* family, const char* charset, const char* letters,
                  int size) {
        LogFont* lf = BuildLogFont(type, family, charset, fontStyleLettersToBits(letters), size, 0);
        if (lf) made_.push_back(lf);
        return lf;
    }

    // The screen rectangle as text, one character a pixel, rows joined by
    // '\n': '#' the text colour, '.' black, 'o' the background colour, '?'
    // anything else.
    static std::string Crop(int x, int y, int w, int h) {
        std::string out;
        for (int r = 0; r < h; ++r) {
            if (r) out += '\n';
            for (int c = 0; c < w; ++c) {
                const uint32_t p = ScreenPixel(x + c, y + r);
                out += p == kWhite ? '#' : p == kBlack ? '.' : p == kBlue ? 'o' : '?';
            }
        }
        return out;
    }
    static std::string Rows(std::initializer_list<const char*> rows) {
        std::string out;
        for (const char* r : rows) {
            if (!out.empty()) out += '\n';
            out += r;
        }
        return out;
    }
    // Pixels of the text colour in the rectangle.
    static int Ink(int x, int y, int w, int h) {
        int n = 0;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) n += ScreenPixel(x + c, y + r) == kWhite;
        return n;
    }

    static constexpr uint32_t kBlack = 0x000000;
    static constexpr uint32_t kWhite = 0xFFFFFF;
    static constexpr uint32_t kBlue = 0x0000FF;

    TempDir dir_;
    std::vector<LogFont*> made_;

private:
    struct Counting {
        CountingFont font;
        DevFont devfont{};
    };
    std::vector<std::unique_ptr<Counting>> counting_;
    EtcFile* savedEtc_ = nullptr;
};
