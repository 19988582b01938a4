// A page of mixed text for comparing two ways of drawing the same glyphs
// pixel for pixel: the TrueType faces of the configuration (Latin and
// Chinese) and the raw bitmap fonts the build writes, at several sizes, in
// every weight the text output treats apart (plain, bold, grey, smoothed,
// bordered), italic, flipped, rotated, kerned, scaled, underlined and struck
// out, on transparent and opaque backgrounds, through the screen DC and
// memory DCs of 8, 16, 24 and 32 bits (one with an alpha channel, one
// clipped to three rectangles), with extra spacing, a raster operation and
// text that runs off the DC's edges.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config.h"
#include "gdi.h"
#include "graphics.h"
#include "text.h"

namespace text_page {

inline constexpr const char* kLatinFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kChineseFace = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// The configuration that loads the page's device fonts.
inline std::string FontConfig() {
    const std::string dir = SVT_TEST_RES_DIR "/font/";
    return "[rawbitmapfonts]\nfont_number=2\n"
           "name0=rbf-fixed-rrncnn-8-16-ISO8859-1\nfontfile0=" +
           dir + "fixed-8x16-iso8859-1.bin\n" +
           "name1=rbf-song-rrncnn-16-16-GB2312-0\nfontfile1=" + dir +
           "song-16x16-gb2312.bin\n"
           "[truetypefonts]\nfont_number=2\n"
           "name0=ttf-dejavu-rrncnn-0-0-ISO8859-1\nfontfile0=" +
           kLatinFace +
           "\n"
           "name1=ttf-wqy-rrncnn-0-0-GB2312-0,ISO8859-1\nfontfile1=" +
           kChineseFace + "\n";
}

// Latin text with every kind of glyph edge, and GB2312 text with Latin in it.
inline const char* kLatin = "Rec 12: Motion @ 10:45, backup (fjgy) WAVAT ~%&";
inline std::string ChineseText() {
    // "录像 channel 回放 ABC" in GB2312.
    const unsigned char gb[] = {0xC2, 0xBC, 0xCF, 0xF1, ' ', 'c', 'h', 'a', 'n', 'n', 'e', 'l',
                                ' ',  0xBB, 0xD8, 0xB7, 0xC5, ' ', 'A', 'B', 'C'};
    return std::string(reinterpret_cast<const char*>(gb), sizeof gb);
}

struct FontSpec {
    const char* name;
    int rotation;  // tenths of a degree
};

// Every font of the page, by name (style letters: weight, slant, flip,
// other, underline, struck out).
inline const std::vector<FontSpec>& FontSpecs() {
    static const std::vector<FontSpec> specs = {
        {"ttf-dejavu-rrncnn-0-16-ISO8859-1", 0},  {"ttf-dejavu-rrncnn-0-12-ISO8859-1", 0},
        {"ttf-dejavu-rrncnn-0-23-ISO8859-1", 0},  {"ttf-dejavu-brncnn-0-16-ISO8859-1", 0},
        {"ttf-dejavu-rincnn-0-16-ISO8859-1", 0},  {"ttf-dejavu-krncnn-0-16-ISO8859-1", 0},
        {"ttf-dejavu-krncnn-0-12-ISO8859-1", 0},  {"ttf-dejavu-dincnn-0-16-ISO8859-1", 0},
        {"ttf-dejavu-lrncnn-0-16-ISO8859-1", 0},  {"ttf-dejavu-rrHcnn-0-16-ISO8859-1", 0},
        {"ttf-dejavu-rrVcun-0-16-ISO8859-1", 0},  {"ttf-dejavu-krTcns-0-16-ISO8859-1", 0},
        {"ttf-dejavu-rrnKus-0-16-ISO8859-1", 0},  {"ttf-dejavu-rrncnn-0-16-ISO8859-1", 300},
        {"ttf-dejavu-krncnn-0-16-ISO8859-1", 450}, {"ttf-wqy-rrncnn-0-16-GB2312-0", 0},
        {"ttf-wqy-krncnn-0-16-GB2312-0", 0},      {"ttf-wqy-brncun-0-16-GB2312-0", 0},
        {"rbf-fixed-rrncnn-8-16-ISO8859-1", 0},   {"rbf-fixed-brncnn-8-16-ISO8859-1", 0},
        {"rbf-fixed-rincnn-8-16-ISO8859-1", 0},   {"rbf-fixed-krncnn-8-16-ISO8859-1", 0},
        {"rbf-fixed-lrncnn-8-16-ISO8859-1", 0},   {"rbf-fixed-rrHcns-8-16-ISO8859-1", 0},
        {"rbf-fixed-rrnSnn-8-32-ISO8859-1", 0},   {"rbf-fixed-bincun-8-16-ISO8859-1", 0},
        {"rbf-song-rrncnn-16-16-GB2312-0", 0},    {"rbf-song-rrnSnn-16-32-GB2312-0", 0},
        {"rbf-song-kincnn-16-16-GB2312-0", 0},
    };
    return specs;
}

// The logical fonts of FontSpecs(), made by the caller (who destroys them).
// The Chinese fonts take their single-byte part from system font 0, which
// becomes the first raw Latin font.
inline std::vector<LogFont*> MakeFonts() {
    std::vector<LogFont*> fonts;
    g_SysLogFont[0] = CreateLogFontByName("rbf-fixed-rrncnn-8-16-ISO8859-1");
    fonts.push_back(g_SysLogFont[0]);
    for (const FontSpec& s : FontSpecs()) {
        LogFont* lf = CreateLogFontByName(s.name);
        if (lf && s.rotation) {
            LogFont templ = *lf;
            DestroyLogFont(lf);
            templ.rotation = s.rotation;
            lf = CreateLogFontIndirect(&templ);
        }
        fonts.push_back(lf);
    }
    return fonts;
}

// Horizontal bands of colour, so blended pixels show what lay beneath.
inline void FillBands(HDC hdc, int w, int h) {
    static const uint8_t colours[][3] = {{0, 0, 0},      {255, 255, 255}, {40, 90, 160},
                                         {200, 60, 30},  {20, 140, 60},   {128, 128, 128},
                                         {250, 220, 40}, {10, 10, 60}};
    for (int y = 0, i = 0; y < h; y += 13, ++i) {
        const uint8_t* c = colours[i % 8];
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, c[0], c[1], c[2]));
        FillBox(hdc, 0, y, w, 13);
    }
}

struct Colours {
    uint8_t text[3];
    uint8_t bk[3];
    int bkMode;
};

// One font's share of the page: a line of TextOutLen in each colour set and
// background mode, tabbed text, a word-broken and centred paragraph, an
// omitted line, and a line starting left of the DC.
inline void DrawFontLines(HDC hdc, LogFont* lf, const std::string& text, int* y, int w) {
    static const Colours sets[] = {
        {{255, 255, 255}, {0, 0, 255}, BM_TRANSPARENT},
        {{255, 255, 0}, {0, 64, 0}, BM_OPAQUE},
        {{30, 200, 120}, {30, 200, 120}, BM_TRANSPARENT},  // text and background alike
        {{0, 0, 0}, {255, 255, 255}, BM_OPAQUE},
    };
    SelectFont(hdc, lf);
    const int line = GetFontHeight(hdc) + 4;
    int x = 4;
    for (const Colours& c : sets) {
        SetDCAttr(hdc, DC_ATTR_BK_COLOR, RGB2Pixel(hdc, c.bk[0], c.bk[1], c.bk[2]));
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, RGB2Pixel(hdc, c.text[0], c.text[1], c.text[2]));
        SetDCAttr(hdc, DC_ATTR_BK_MODE, static_cast<uint32_t>(c.bkMode));
        x += TextOutLen(hdc, x, *y, text.data(), static_cast<int>(text.size()) / 2) + 3;
    }
    *y += line;
    const std::string tabbed = "a\tb" + text.substr(0, 9) + "\tc\nnext\tline";
    TabbedTextOutLen(hdc, 6, *y, tabbed.data(), static_cast<int>(tabbed.size()));
    *y += 2 * line;
    Rect rc{10, *y, w / 2, *y + 3 * line};
    DrawTextEx2(hdc, text.data(), static_cast<int>(text.size()), &rc, 7, DT_WORDBREAK | DT_CENTER,
                nullptr);
    rc = {w / 2 + 4, *y, w - 4, *y + line};
    DrawTextEx2(hdc, text.data(), static_cast<int>(text.size()), &rc, 0,
                DT_SINGLELINE | DT_RIGHT | DT_VCENTER, nullptr);
    TextOutOmitted(hdc, w / 2 + 4, *y + line, text.data(), static_cast<int>(text.size()), w / 3);
    TextOutLen(hdc, -13, *y + 2 * line, text.data(), static_cast<int>(text.size()));
    *y += 3 * line;
}

// Draws the page into hdc (w x h) with the given fonts from `first` on,
// while they fit; returns the height used.
inline int DrawPage(HDC hdc, int w, int h, const std::vector<LogFont*>& fonts, size_t first = 0) {
    FillBands(hdc, w, h);
    const std::string latin = kLatin;
    const std::string chinese = ChineseText();
    int y = 2;
    for (size_t i = first; i < fonts.size() && y < h; ++i) {
        if (!fonts[i]) continue;
        const bool gb = std::strstr(fonts[i]->charset, "GB") != nullptr;
        // Every third font with spacing between characters and lines.
        const uint32_t extra = i % 3 == 1 ? 2 : 0;
        SetDCAttr(hdc, DC_ATTR_CHAR_EXTRA, extra);
        SetDCAttr(hdc, DC_ATTR_ABOVE_EXTRA, extra);
        DrawFontLines(hdc, fonts[i], gb ? chinese : latin, &y, w);
    }
    SetDCAttr(hdc, DC_ATTR_CHAR_EXTRA, 0);
    SetDCAttr(hdc, DC_ATTR_ABOVE_EXTRA, 0);
    // A raster operation other than copy.
    if (fonts[0]) {
        SetRasterOperation(hdc, RASTER_XOR);
        SelectFont(hdc, fonts[0]);
        SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_OPAQUE);
        TextOutLen(hdc, 30, 5, latin.data(), static_cast<int>(latin.size()));
        SetRasterOperation(hdc, RASTER_COPY);
    }
    return y;
}

// The DCs of the page besides the screen: memory DCs of each depth, one of
// 32 bits with an alpha channel, one clipped to three rectangles.
struct PageDC {
    const char* name;
    HDC hdc;
    int w, h;
};

inline std::vector<PageDC> MakeMemoryDCs() {
    std::vector<PageDC> dcs;
    const int w = 700, h = 2600;
    dcs.push_back({"32-bit", CreateMemDC(w, h, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0), w, h});
    dcs.push_back(
        {"32-bit alpha", CreateMemDC(w, h, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), w, h});
    dcs.push_back({"24-bit", CreateMemDC(w, h, 24, 0, 0xFF0000, 0xFF00, 0xFF, 0), w, h});
    dcs.push_back({"16-bit", CreateMemDC(w, h, 16, 0, 0xF800, 0x7E0, 0x1F, 0), w, h});
    dcs.push_back({"8-bit", CreateMemDC(w, h, 8, 0, 0, 0, 0, 0), w, h});
    HDC clipped = CreateMemDC(w, h, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    if (clipped) {
        const Rect a{0, 0, 300, 900}, b{320, 40, 700, 1300}, c{100, 1400, 500, 2600};
        SelectClipRect(clipped, &a);
        IncludeClipRect(clipped, &b);
        IncludeClipRect(clipped, &c);
    }
    dcs.push_back({"32-bit clipped", clipped, w, h});
    return dcs;
}

// The pixels of a DC's surface, row by row without the padding.
inline std::vector<uint8_t> SurfaceBytes(const Surface* s) {
    std::vector<uint8_t> out;
    if (!s || !s->pixels) return out;
    const size_t row = static_cast<size_t>(s->w) * s->format->bytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* p = s->pixels + static_cast<size_t>(y) * s->pitch;
        out.insert(out.end(), p, p + row);
    }
    return out;
}

}  // namespace text_page
