// The simplified Chinese interface draws every ideograph whole: common
// characters of its menus, drawn through its system fonts (made from the
// project's main configuration as a change to Chinese makes them) and
// through each GB2312 raw font the configuration lists at its own size,
// equal pixel for pixel the bitmap that the raw font's source font holds for
// that size, as FreeType reads it from that file. The raw fonts and their
// sources are the build's own list (SVT_RAW_FONTS in cmake/resources.cmake).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "capture.h"
#include "ink_art.h"
#include "text_fixture.h"

namespace {

// The menus' words the characters come from: main menu, system settings,
// record, playback, alarm, network, and the start-up wizard's buttons; and
// the dash of Chinese text (GB2312 A1AA).
constexpr std::u16string_view kCharacters = u"主菜单系统设置录像回放报警网络开机向导确定取消硬盘管理帮助关―";

// GB2312's dash reads as U+2015; a face drawn for Chinese may hold it as
// U+2014 only.
char16_t InFace(FT_Face face, char16_t ch) {
    return ch == u'\u2015' && FT_Get_Char_Index(face, ch) == 0 ? u'\u2014' : ch;
}

constexpr int kPenX = 8;
constexpr int kPenY = 8;
constexpr int kArea = 48;  // the square drawn into and read back

using Art = InkArt;

std::string Show(const Art& a, const Art& b) {
    std::string out;
    for (size_t r = 0; r < std::max(a.size(), b.size()); ++r) {
        std::string left = r < a.size() ? a[r] : "";
        left.resize(20, ' ');
        out += left + "   " + (r < b.size() ? b[r] : "") + "\n";
    }
    return out;
}

// "file=source,file=source": each raw font file of the build and the font
// file it is rendered from.
std::map<std::string, std::string> RawFontSources() {
    std::map<std::string, std::string> sources;
    std::string_view list = SVT_RAW_FONT_SOURCES;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view entry = list.substr(0, comma);
        const size_t eq = entry.find('=');
        if (eq != std::string_view::npos) sources[std::string(entry.substr(0, eq))] = std::string(entry.substr(eq + 1));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return sources;
}

class ChineseGlyphsTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        hGuiEtc = LoadEtcFile(ETCFILEPATH);
        ASSERT_NE(hGuiEtc, nullptr) << ETCFILEPATH;
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        ASSERT_EQ(LoadTrueTypeFonts(), 1);
        ASSERT_EQ(FT_Init_FreeType(&ft_), 0);
    }
    void TearDown() override {
        for (auto& [path, face] : faces_)
            if (face) FT_Done_Face(face);
        if (ft_) FT_Done_FreeType(ft_);
        DestroySysFontSet(SwapSysFontSet(nullptr));
        TextTest::TearDown();
    }

    // The [rawbitmapfonts] entries: device font name and file.
    static std::vector<std::pair<std::string, std::string>> ConfiguredRawFonts() {
        std::vector<std::pair<std::string, std::string>> fonts;
        int count = 0;
        if (GetGuiEtcIntValue("rawbitmapfonts", "font_number", &count) != ETC_OK) return fonts;
        for (int i = 0; i < count; ++i) {
            char key[32], name[DEVFONT_NAME_LEN + 1] = "", file[256] = "";
            std::snprintf(key, sizeof key, "name%d", i);
            GetGuiEtcValue("rawbitmapfonts", key, name, sizeof name);
            std::snprintf(key, sizeof key, "fontfile%d", i);
            GetGuiEtcValue("rawbitmapfonts", key, file, sizeof file);
            fonts.emplace_back(name, file);
        }
        return fonts;
    }

    // The font file a raw device font is rendered from; "" after a failure.
    static std::string SourceOf(const DevFont* df) {
        for (const auto& [name, file] : ConfiguredRawFonts()) {
            if (name != df->name) continue;
            const std::string base = file.substr(file.rfind('/') + 1);
            const auto sources = RawFontSources();
            const auto it = sources.find(base);
            if (it != sources.end()) return it->second;
            ADD_FAILURE() << base << " is not a raw font the build renders";
            return "";
        }
        ADD_FAILURE() << df->name << " is not in [rawbitmapfonts]";
        return "";
    }

    // The face of the source at its bitmap of `pixels` pixels; NULL after a
    // failure.
    FT_Face SourceFace(const std::string& path, int pixels) {
        FT_Face& face = faces_[path];
        if (!face && FT_New_Face(ft_, path.c_str(), 0, &face) != 0) {
            ADD_FAILURE() << "FreeType cannot open " << path;
            face = nullptr;
            return nullptr;
        }
        for (int k = 0; face && k < face->num_fixed_sizes; ++k) {
            if ((face->available_sizes[k].y_ppem + 32) >> 6 != pixels) continue;
            if (FT_Select_Size(face, k) == 0) return face;
        }
        ADD_FAILURE() << path << " holds no bitmap of its own at " << pixels
                      << " pixels: ideographs scaled down from an outline to that size lose strokes";
        return nullptr;
    }

    // The source font's own bitmap of the character.
    Art SourceGlyph(FT_Face face, char16_t ch) {
        Art art;
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return art;
        const FT_Bitmap& bm = face->glyph->bitmap;
        for (unsigned r = 0; r < bm.rows; ++r) {
            std::string row;
            const unsigned char* bits = bm.buffer + static_cast<long>(r) * bm.pitch;
            for (unsigned c = 0; c < bm.width; ++c) {
                const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (bits[c >> 3] >> (7 - (c & 7))) & 1 : bits[c] >= 128;
                row += on ? '#' : '.';
            }
            art.push_back(row);
        }
        return TrimInk(art);
    }

    // The character drawn with the font in white on black: its ink.
    Art Drawn(LogFont* font, const unsigned char* bytes, int len) {
        FillScreen(kBlack);
        SelectFont(HDC_SCREEN, font);
        TextOutLen(HDC_SCREEN, kPenX, kPenY, reinterpret_cast<const char*>(bytes), len);
        Art art(kArea, std::string(kArea, '.'));
        for (int y = 0; y < kArea; ++y)
            for (int x = 0; x < kArea; ++x)
                if (ScreenPixel(x, y) == kWhite) art[y][x] = '#';
        return TrimInk(art);
    }

    // Draws every character through the font and compares it with the
    // source's bitmap of the raw font's size.
    void ExpectSourceGlyphs(LogFont* font, const std::string& which) {
        ASSERT_NE(font, nullptr) << which;
        const DevFont* df = font->mbc_devfont;
        ASSERT_NE(df, nullptr) << which << " has no GB2312 device font";
        ASSERT_EQ(fontGetTypeFromName(df->name), FONT_TYPE_RBF) << which << ": " << df->name;
        const int pixels = fontGetHeightFromName(df->name);
        const std::string source = SourceOf(df);
        if (source.empty()) return;
        FT_Face face = SourceFace(source, pixels);
        if (!face) return;
        for (char16_t ch : kCharacters) {
            unsigned char bytes[4] = {};
            const int len = df->charset_ops->from_unicode(ch, bytes);
            ASSERT_EQ(len, 2) << which;
            const Art drawn = Drawn(font, bytes, len);
            const Art expected = SourceGlyph(face, InFace(face, ch));
            ASSERT_FALSE(expected.empty()) << source << " has no glyph of U+" << std::hex << int(ch);
            EXPECT_TRUE(drawn == expected) << which << " (" << df->name << ") draws U+" << std::hex << int(ch)
                                       << " unlike " << source << " at " << std::dec << pixels
                                       << " pixels (drawn, then the source's):\n"
                                       << Show(drawn, expected);
        }
    }

    FT_Library ft_ = nullptr;
    std::map<std::string, FT_Face> faces_;
};

TEST_F(ChineseGlyphsTest, TheSystemFontsAndRawFontsDrawTheSourceFontsOwnGlyphs) {
    SysFontSet* set = nullptr;
    {
        OutputCapture quiet;
        set = BuildSysFontSet(2);  // simplified Chinese
    }
    ASSERT_NE(set, nullptr);
    DestroySysFontSet(SwapSysFontSet(set));

    // Every system font that draws Chinese, once (several slots share one).
    std::set<LogFont*> seen;
    for (int slot = 0; slot < SYS_LOGFONT_COUNT; ++slot) {
        LogFont* font = g_SysLogFont[slot];
        if (!font || !font->mbc_devfont || !seen.insert(font).second) continue;
        ExpectSourceGlyphs(font, "system font slot " + std::to_string(slot));
    }
    EXPECT_FALSE(seen.empty()) << "no system font of the Chinese interface draws GB2312";

    // Every GB2312 raw font of the configuration, at its own size.
    int rawFonts = 0;
    for (const auto& [name, file] : ConfiguredRawFonts()) {
        char charset[FONT_FIELD_LEN + 1] = "";
        if (!fontGetCharsetFromName(name.c_str(), charset) || std::string(charset) != "GB2312-0") continue;
        ++rawFonts;
        LogFont* font = CreateLogFontByName(name.c_str());
        if (font) made_.push_back(font);
        ExpectSourceGlyphs(font, name);
    }
    EXPECT_GE(rawFonts, 2) << "the configuration lists its 16- and 12-pixel GB2312 fonts";
}

}  // namespace
