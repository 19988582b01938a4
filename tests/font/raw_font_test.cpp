// The raw bitmap font driver over glyph files the tests write themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "capture.h"
#include "font_fixture.h"

namespace {

// A glyph file whose every byte tells its glyph: byte k of glyph i holds
// (i + k) & 0xFF, so a pointer's offset can be checked through its content.
std::string GlyphFile(size_t glyphs, size_t glyph_size) {
    std::string data(glyphs * glyph_size, '\0');
    for (size_t i = 0; i < glyphs; ++i)
        for (size_t k = 0; k < glyph_size; ++k)
            data[i * glyph_size + k] = static_cast<char>((i + k) & 0xFF);
    return data;
}

class RawFontTest : public FontTest {
protected:
    // One font of that name over that file content.
    void Config(const std::string& name, const std::string& file) {
        std::string path = dir_.Write("font.bin", file);
        UseConfig("[rawbitmapfonts]\nfont_number=1\nname0=" + name + "\nfontfile0=" + path + "\n");
    }
    LogFont* Font(const char* family, const char* charset, int size, char other = 'c') {
        return Keep(CreateLogFont("rbf", family, charset, 'r', 'r', 'n', other, 'n', 'n', size, 0));
    }
};

TEST_F(RawFontTest, Latin8x16GlyphOffsetsAndMetrics) {
    Config("rbf-fixed-rrncnn-8-16-ISO8859-1", GlyphFile(256, 16));
    ASSERT_EQ(LoadRawBitmapFonts(), 1);
    ASSERT_EQ(g_sbDevFontCount, 1);
    DevFont* df = g_sbDevFontList;
    LogFont* lf = Font("fixed", "ISO8859-1", 16);
    ASSERT_NE(lf, nullptr);
    const FontOps* ops = df->font_ops;
    const auto* base = ops->get_char_bitmap(lf, df, reinterpret_cast<const unsigned char*>("\0"), 1,
                                            nullptr);
    unsigned short scale = 0;
    const auto* a = ops->get_char_bitmap(lf, df, reinterpret_cast<const unsigned char*>("A"), 1,
                                         &scale);
    EXPECT_EQ(a - base, 1040);  // 0x41 x 16
    EXPECT_EQ(a[0], 0x41);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(ops->get_font_height(lf, df), 16);
    EXPECT_EQ(ops->get_font_descent(lf, df), 2);
    EXPECT_EQ(ops->get_font_ascent(lf, df), 14);
    EXPECT_EQ(ops->get_ave_width(lf, df), 8);
    EXPECT_EQ(ops->get_max_width(lf, df), 8);
    EXPECT_EQ(ops->get_char_pixmap, nullptr);
    EXPECT_EQ(ops->new_instance, nullptr);
    EXPECT_EQ(lf->size, 16);
}

TEST_F(RawFontTest, Gb2312GlyphOffsetIsTheCharsetOffset) {
    // 8178 glyphs of 2 x 12 bytes; B0 A1 is offset 1410, at byte 33840.
    Config("rbf-song-rrncnn-12-12-GB2312-0", GlyphFile(8178, 24));
    ASSERT_EQ(LoadRawBitmapFonts(), 1);
    ASSERT_EQ(g_mbDevFontCount, 1);
    ASSERT_EQ(g_sbDevFontCount, 0);
    DevFont* df = g_mbDevFontList;
    LogFont lf{};
    lf.sbc_scale = lf.mbc_scale = 1;
    const auto* base = df->font_ops->get_char_bitmap(
        &lf, df, reinterpret_cast<const unsigned char*>("\xA1\xA1"), 2, nullptr);
    const auto* ah = df->font_ops->get_char_bitmap(
        &lf, df, reinterpret_cast<const unsigned char*>("\xB0\xA1"), 2, nullptr);
    EXPECT_EQ(ah - base, 33840);
    EXPECT_EQ(ah[0], 1410 & 0xFF);
}

TEST_F(RawFontTest, CharactersOutsideTheFontDrawTheDefaultCharacter) {
    Config("rbf-fixed-rrncnn-8-16-US-ASCII", GlyphFile(128, 16));
    ASSERT_EQ(LoadRawBitmapFonts(), 1);
    DevFont* df = g_sbDevFontList;
    LogFont lf{};
    lf.sbc_scale = lf.mbc_scale = 1;
    const auto* e = df->font_ops->get_char_bitmap(
        &lf, df, reinterpret_cast<const unsigned char*>("\xE9"), 1, nullptr);
    EXPECT_EQ(e[0], 0x20);  // the space glyph
}

TEST_F(RawFontTest, WholeFactorScaleWithTheOtherLetterS) {
    Config("rbf-fixed-rrncnn-8-16-ISO8859-1", GlyphFile(256, 16));
    ASSERT_EQ(LoadRawBitmapFonts(), 1);
    DevFont* df = g_sbDevFontList;
    LogFont* big = Font("fixed", "ISO8859-1", 32, 'S');
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->sbc_scale, 2);
    EXPECT_EQ(big->size, 32);
    EXPECT_EQ(df->font_ops->get_font_height(big, df), 32);
    EXPECT_EQ(df->font_ops->get_font_descent(big, df), 3);
    EXPECT_EQ(df->font_ops->get_font_ascent(big, df), 29);
    EXPECT_EQ(df->font_ops->get_char_width(big, df, reinterpret_cast<const unsigned char*>("A"), 1),
              16);
    unsigned short scale = 0;
    df->font_ops->get_char_bitmap(big, df, reinterpret_cast<const unsigned char*>("A"), 1, &scale);
    EXPECT_EQ(scale, 2);
    // Without "S" the font stays at its own size.
    LogFont* plain = Font("fixed", "ISO8859-1", 32);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->sbc_scale, 1);
    EXPECT_EQ(plain->size, 16);
}

TEST_F(RawFontTest, DescentSteps) {
    struct Case {
        int height, descent;
    } cases[] = {{8, 0}, {9, 0}, {10, 1}, {14, 1}, {15, 2}, {19, 2}, {20, 3}, {39, 3}, {40, 6}};
    for (const Case& c : cases) {
        FontTest::Clean();
        std::string name = "rbf-fixed-rrncnn-8-" + std::to_string(c.height) + "-ISO8859-1";
        Config(name, GlyphFile(256, static_cast<size_t>(c.height)));
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        LogFont lf{};
        lf.sbc_scale = lf.mbc_scale = 1;
        EXPECT_EQ(g_sbDevFontList->font_ops->get_font_descent(&lf, g_sbDevFontList), c.descent)
            << c.height;
    }
}

TEST_F(RawFontTest, BadConfigurationsFailTheWholeDriver) {
    const std::string good = GlyphFile(256, 16);
    struct Case {
        const char* name;
        std::string file;
        const char* line;
    } cases[] = {
        {"rbf-fixed-rrncnn-8-16-ISO8859-1", good.substr(0, 4095), ""},  // one byte short
        {"rbf-fixed-rrncnn-8-16-LATIN1", good, "GDI: Not supported charset: LATIN1.\n"},
        {"rbf-fixed-rrncnn-8-16", good, "GDI: Invalid font name (charset): rbf-fixed-rrncnn-8-16.\n"},
        {"rbf-fixed-rrncnn-x-16-ISO8859-1", good,
         "GDI: Invalid font name (width): rbf-fixed-rrncnn-x-16-ISO8859-1.\n"},
        {"rbf-fixed-rrncnn-8-0-ISO8859-1", good,
         "GDI: Invalid font name (height): rbf-fixed-rrncnn-8-0-ISO8859-1.\n"},
        // Sizes whose product would overflow 32 bits are refused, not wrapped.
        {"rbf-fixed-rrncnn-65536-65536-UTF-8", good,
         "GDI: Invalid font name (width): rbf-fixed-rrncnn-65536-65536-UTF-8.\n"},
    };
    for (const Case& c : cases) {
        Config(c.name, c.file);
        OutputCapture out;
        EXPECT_EQ(LoadRawBitmapFonts(), 0) << c.name;
        EXPECT_EQ(out.Err(), std::string(c.line) + "GDI: Error in loading raw bitmap fonts!\n");
        EXPECT_EQ(g_sbDevFontCount + g_mbDevFontCount, 0);
    }
}

// A file as large as the name asks for is all a font needs to pass the size
// check, and a sparse one costs nothing on disk: the glyph table's own size
// is bounded before it is allocated.
TEST_F(RawFontTest, AGlyphTableBeyondItsBoundIsRefusedBeforeItIsRead) {
    struct Case {
        const char* name;
        uint64_t bytes;  // the table the name asks for
        int loaded;
    } cases[] = {
        {"rbf-fixed-rrncnn-256-256-UTF-8", 65535ull * 32 * 256, 0},
        {"rbf-fixed-rrncnn-65-64-UTF-8", 65535ull * 9 * 64, 0},
        {"rbf-fixed-rrncnn-64-64-UTF-8", 65535ull * 8 * 64, 1},
    };
    for (const Case& c : cases) {
        const std::string path = dir_.Write("sparse.bin", "");
        std::filesystem::resize_file(path, c.bytes);
        UseConfig(std::string("[rawbitmapfonts]\nfont_number=1\nname0=") + c.name + "\nfontfile0=" +
                  path + "\n");
        OutputCapture out;
        EXPECT_EQ(LoadRawBitmapFonts(), c.loaded) << c.name;
        out.Take();
        if (c.loaded) {
            EXPECT_EQ(out.Err(), "");
        } else {
            EXPECT_EQ(out.Err(), "GDI: Raw bitmap font too large (" + std::to_string(c.bytes) +
                                     " bytes of glyphs): " + c.name +
                                     ".\nGDI: Error in loading raw bitmap fonts!\n");
        }
        UnloadRawBitmapFonts();
        ResetDevFontLists();
    }
}

TEST_F(RawFontTest, ConfigurationKeysAndCounts) {
    std::string path = dir_.Write("font.bin", GlyphFile(256, 16));
    // A missing section or count fails; a count below 1 loads nothing.
    UseConfig("[other]\nx=1\n");
    EXPECT_EQ(LoadRawBitmapFonts(), 0);
    UseConfig("[rawbitmapfonts]\nfont_number=0\n");
    EXPECT_EQ(LoadRawBitmapFonts(), 1);
    EXPECT_EQ(g_sbDevFontCount, 0);
    // A huge count allocates nothing ahead: the first missing name stops it.
    UseConfig("[rawbitmapfonts]\nfont_number=2147483647\nname0=rbf-fixed-rrncnn-8-16-ISO8859-1\n"
              "fontfile0=" + path + "\n");
    {
        OutputCapture out;
        EXPECT_EQ(LoadRawBitmapFonts(), 0);
    }
    EXPECT_EQ(g_sbDevFontCount, 0);
    UseConfig("[rawbitmapfonts]\nfont_number=1\nname0=rbf-fixed-rrncnn-8-16-ISO8859-1\n"
              "fontfile0=" + dir_.File("missing.bin") + "\n");
    {
        OutputCapture out;
        EXPECT_EQ(LoadRawBitmapFonts(), 0);
    }
    // A charset name is upper-cased before the exact match.
    UseConfig("[rawbitmapfonts]\nfont_number=1\nname0=rbf-fixed-rrncnn-8-16-iso8859-1\n"
              "fontfile0=" + path + "\n");
    EXPECT_EQ(LoadRawBitmapFonts(), 1);
    EXPECT_STREQ(g_sbDevFontList->charset_ops->name, "ISO8859-1");
}

TEST_F(RawFontTest, TheProjectsRawFontsLoad) {
    UseConfigFile("../res/conf/1024x768.cfg");
    ASSERT_EQ(LoadRawBitmapFonts(), 1);
    EXPECT_EQ(g_sbDevFontCount, 2);
    EXPECT_EQ(g_mbDevFontCount, 2);
    // The generator drew the letters and ideographs, and left the space and
    // the cells GB 2312 leaves undefined blank.
    struct Case {
        const char* bytes;
        bool ink;
    } cases[] = {{"A", true}, {" ", false}, {"\xB0\xA1", true}, {"\xD7\xFA", false}};
    for (DevFont* df = GetNextDevFont(nullptr); df; df = GetNextDevFont(df)) {
        LogFont lf{};
        lf.sbc_scale = lf.mbc_scale = 1;
        int width = df->font_ops->get_ave_width(&lf, df);
        int size = (width + 7) / 8 * df->font_ops->get_font_height(&lf, df);
        for (const Case& c : cases) {
            int len = static_cast<int>(std::strlen(c.bytes));
            if (len != df->charset_ops->bytes_per_char) continue;
            const unsigned char* bits = df->font_ops->get_char_bitmap(
                &lf, df, reinterpret_cast<const unsigned char*>(c.bytes), len, nullptr);
            bool ink = false;
            for (int i = 0; i < size; ++i) ink = ink || bits[i] != 0;
            EXPECT_EQ(ink, c.ink) << df->name << " " << c.bytes;
        }
    }
    UseConfigFile("../res/conf/720x576.cfg");
    Clean();
    ASSERT_EQ(LoadRawBitmapFonts(), 1);
    EXPECT_EQ(g_sbDevFontCount + g_mbDevFontCount, 4);
}

// The ideographs of both raw fonts keep their strokes apart: pairs that
// differ by a stroke or two (通 and 证, 已 and 巳, 日 and 曰) are different
// pictures at 12 as at 16 pixels.
TEST_F(RawFontTest, CloseIdeographsStayApartAtEverySize) {
    UseConfigFile("../res/conf/1024x768.cfg");
    ASSERT_EQ(LoadRawBitmapFonts(), 1);
    const char* pairs[][2] = {{"\xCD\xA8", "\xD6\xA4"}, {"\xD2\xD1", "\xCB\xC8"}, {"\xC8\xD5", "\xD4\xBB"}};
    int fonts = 0;
    for (DevFont* df = GetNextDevFont(nullptr); df; df = GetNextDevFont(df)) {
        if (df->charset_ops->bytes_per_char != 2) continue;
        ++fonts;
        LogFont lf{};
        lf.sbc_scale = lf.mbc_scale = 1;
        const int width = df->font_ops->get_ave_width(&lf, df);
        const size_t size = static_cast<size_t>((width + 7) / 8 * df->font_ops->get_font_height(&lf, df));
        for (const auto& pair : pairs) {
            auto glyph = [&](const char* c) {
                const unsigned char* bits = df->font_ops->get_char_bitmap(
                    &lf, df, reinterpret_cast<const unsigned char*>(c), 2, nullptr);
                return std::string(reinterpret_cast<const char*>(bits), size);
            };
            EXPECT_NE(glyph(pair[0]), glyph(pair[1])) << df->name;
        }
    }
    EXPECT_EQ(fonts, 2);
}

}  // namespace
