// The TrueType driver: small fonts written by the test (exact boxes, pairs
// and broken glyphs) and the project's own fonts from Debian's packages.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "capture.h"
#include "font/truetype_internal.h"
#include "font_fixture.h"
#include "ttf_builder.h"

namespace {

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

class TrueTypeTest : public FontTest {
protected:
    // Loads the font file under that name; 1 or 0 as the driver answers.
    int Load(const std::string& bytes, const std::string& name = "ttf-test-rrncnn-0-0-ISO8859-1") {
        std::string path = dir_.Write("font.ttf", bytes);
        UseConfig("[truetypefonts]\nfont_number=1\nname0=" + name + "\nfontfile0=" + path + "\n");
        return LoadTrueTypeFonts();
    }
    LogFont* Font(int size, const char* letters = "rrncnn", int rotation = 0) {
        return Keep(BuildLogFont("ttf", "test", "ISO8859-1", fontStyleLettersToBits(letters), size,
                                 rotation));
    }
    struct Box {
        int x, y, w, h;
    };
    static Box BoxOf(LogFont* lf, const char* ch, int pen_x = 0, int pen_y = 0) {
        DevFont* df = lf->sbc_devfont;
        Box b{pen_x, pen_y, -1, -1};
        df->font_ops->get_char_bbox(lf, df, U(ch), 1, &b.x, &b.y, &b.w, &b.h);
        return b;
    }
    static int AdvanceOf(LogFont* lf, const char* ch, int* y = nullptr) {
        DevFont* df = lf->sbc_devfont;
        int px = 0, py = 0;
        df->font_ops->get_char_advance(lf, df, U(ch), 1, &px, &py);
        if (y) *y = py;
        return px;
    }
};

TEST_F(TrueTypeTest, BoxAdvanceAndMetricsOfExactGlyphs) {
    ASSERT_EQ(Load(ttf::Build(ttf::TestFont())), 1);
    // 50 pixels for 1000 units: 1 pixel = 20 units.
    LogFont* lf = Font(50);
    ASSERT_NE(lf, nullptr);
    DevFont* df = lf->sbc_devfont;
    ASSERT_NE(df, g_sbDevFontList);  // an instance of its own
    Box a = BoxOf(lf, "A", 100, 200);
    EXPECT_EQ(a.x, 100 + 5);   // xMin 100 units
    EXPECT_EQ(a.y, 200 - 35);  // yMax 700 units above the base line
    EXPECT_EQ(a.w, 20);
    EXPECT_EQ(a.h, 35);
    EXPECT_EQ(AdvanceOf(lf, "A"), 30);
    // From the horizontal header with the 16.16 scale, a hair under 3.2
    // (26.6 units a font unit), each product cut to whole 26.6 units first:
    // ascender 800 gives 39 + 1, descender -200 gives -10 + 1.
    EXPECT_EQ(df->font_ops->get_font_ascent(lf, df), 40);
    EXPECT_EQ(df->font_ops->get_font_descent(lf, df), 9);
    EXPECT_EQ(df->font_ops->get_font_height(lf, df), 49);
    EXPECT_EQ(df->font_ops->get_max_width(lf, df), 44);  // x extent 900 units
    EXPECT_EQ(df->font_ops->get_font_size(lf, df, 37), 37);
    // Widths are measured per glyph index; the space has no outline.
    EXPECT_EQ(df->font_ops->get_char_width(lf, df, U("A"), 1), 20);
    EXPECT_EQ(df->font_ops->get_char_width(lf, df, U(" "), 1), 0);
    // Fewer than 256 glyphs: the average is the sum over the glyph count.
    int glyphs = static_cast<int>(ttf::TestFont().glyphs.size());
    // Glyph 0 is 20 wide too, the space 0, and "!" measures as glyph 0.
    int sum = (glyphs - 1) * 20;
    EXPECT_EQ(df->font_ops->get_ave_width(lf, df), sum / glyphs);
}

TEST_F(TrueTypeTest, BitmapsOfOneBitAndFiveGreyLevels) {
    ASSERT_EQ(Load(ttf::Build(ttf::TestFont())), 1);
    LogFont* lf = Font(50);
    DevFont* df = lf->sbc_devfont;
    Box a = BoxOf(lf, "A");
    unsigned short scale = 0;
    const unsigned char* bits = df->font_ops->get_char_bitmap(lf, df, U("A"), 1, &scale);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(scale, 1);
    // A filled rectangle of 20 x 35: every row is 0xFF 0xFF 0xF0.
    int pitch1 = (a.w + 7) / 8;
    for (int r = 0; r < a.h; ++r) {
        EXPECT_EQ(bits[r * pitch1], 0xFF) << r;
        EXPECT_EQ(bits[r * pitch1 + 2], 0xF0) << r;
    }
    int pitch = 0;
    const unsigned char* grey = df->font_ops->get_char_pixmap(lf, df, U("A"), 1, &pitch, &scale);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(pitch, 20);
    std::set<int> levels;
    for (int i = 0; i < pitch * a.h; ++i) levels.insert(grey[i]);
    EXPECT_EQ(levels, std::set<int>{0xFF});
    // A box of odd width pads its grey rows to 4 bytes.
    LogFont* small = Font(13);
    Box s = BoxOf(small, "A");
    small->sbc_devfont->font_ops->get_char_pixmap(small, small->sbc_devfont, U("A"), 1, &pitch,
                                                  nullptr);
    EXPECT_EQ(pitch % 4, 0);
    EXPECT_GE(pitch, s.w);
    for (int i = 0; i < pitch * s.h; ++i) levels.insert(grey[i]);
    for (int level : levels) EXPECT_TRUE(level == 0 || level == 0x20 || level == 0x40 ||
                                         level == 0x80 || level == 0xFF) << level;
}

TEST_F(TrueTypeTest, AGlyphThatFailsToLoadDrawsNothingAndMovesNothing) {
    ASSERT_EQ(Load(ttf::Build(ttf::TestFont())), 1);
    LogFont* lf = Font(50);
    DevFont* df = lf->sbc_devfont;
    BoxOf(lf, "A");  // a previous glyph whose outline must not be reused
    Box bad = BoxOf(lf, "!", 7, 9);
    EXPECT_EQ(bad.w, 0);
    EXPECT_EQ(bad.h, 0);
    EXPECT_EQ(df->font_ops->get_char_bitmap(lf, df, U("!"), 1, nullptr), nullptr);
    int pitch = 0;
    EXPECT_EQ(df->font_ops->get_char_pixmap(lf, df, U("!"), 1, &pitch, nullptr), nullptr);
    EXPECT_EQ(AdvanceOf(lf, "!"), 0);
    GlyphBitmap g{};
    GetGlyphBitmap(lf, "!", 1, &g);
    EXPECT_EQ(g.bbox_w, 0);
    EXPECT_EQ(g.advance_x, 0);
    EXPECT_EQ(g.bits, nullptr);
    // The next good glyph is whole again.
    GetGlyphBitmap(lf, "A", 1, &g);
    EXPECT_EQ(g.bbox_w, 20);
    EXPECT_EQ(g.advance_x, 30);
    EXPECT_EQ(g.bmp_pitch, 3);
    EXPECT_NE(g.bits, nullptr);
}

TEST_F(TrueTypeTest, KerningIsScaledToPixelsAndStartsAgainPerString) {
    ttf::Font f = ttf::TestFont();
    f.kerning = {{ttf::GlyphOf(f, 'A'), ttf::GlyphOf(f, 'V'), -200}};
    ASSERT_EQ(Load(ttf::Build(f)), 1);
    LogFont* kern = Font(50, "rrnKnn");
    LogFont* plain = Font(50);
    DevFont* df = kern->sbc_devfont;
    auto pen_after = [&](LogFont* lf, const char* text, Box* last) {
        lf->sbc_devfont->font_ops->start_str_output(lf, lf->sbc_devfont);
        int x = 0, y = 0;
        for (const char* p = text; *p; ++p) {
            *last = BoxOf(lf, std::string(1, *p).c_str(), x, y);
            lf->sbc_devfont->font_ops->get_char_advance(lf, lf->sbc_devfont, U(p), 1, &x, &y);
        }
        return x;
    };
    Box k{}, p{};
    // -200 units at 50 pixels for 1000 units is -10 pixels.
    EXPECT_EQ(pen_after(kern, "AV", &k), 60 - 10);
    EXPECT_EQ(pen_after(plain, "AV", &p), 60);
    EXPECT_EQ(k.x, p.x - 10);
    EXPECT_EQ(pen_after(kern, "VA", &k), 60);  // no pair that way round
    // A new string forgets the previous glyph.
    df->font_ops->start_str_output(kern, df);
    int x = 30;
    int y = 0;
    df->font_ops->get_char_bbox(kern, df, U("V"), 1, &x, &y, &k.w, &k.h);
    EXPECT_EQ(x, 30 + 5);
}

TEST_F(TrueTypeTest, RotationOf900) {
    ASSERT_EQ(Load(ttf::Build(ttf::TestFont())), 1);
    LogFont* lf = Font(50, "rrncnn", 900);
    ASSERT_NE(lf, nullptr);
    long m[4] = {};
    ASSERT_EQ(TrueTypeInstanceMatrix(lf->sbc_devfont, m), 1);
    EXPECT_EQ(m[0], 0);        // xx
    EXPECT_EQ(m[1], -65535);   // xy
    EXPECT_EQ(m[2], 65535);    // yx
    EXPECT_EQ(m[3], 0);        // yy
    // The pen goes up the screen by the advance instead of right.
    int y = 0;
    BoxOf(lf, "A");
    EXPECT_EQ(AdvanceOf(lf, "A", &y), 0);
    EXPECT_EQ(y, -30);
    // The rotated box lies on its side: 35 wide, 20 high.
    Box b = BoxOf(lf, "A");
    EXPECT_EQ(b.w, 35);
    EXPECT_EQ(b.h, 20);
}

TEST_F(TrueTypeTest, InstancesOfOneFaceKeepTheirOwnSize) {
    ASSERT_EQ(Load(ttf::Build(ttf::TestFont())), 1);
    LogFont* big = Font(50);
    LogFont* small = Font(10);
    Box b1 = BoxOf(big, "A");
    Box s1 = BoxOf(small, "A");
    Box b2 = BoxOf(big, "A");
    EXPECT_EQ(b1.w, 20);
    EXPECT_EQ(s1.w, 4);
    EXPECT_EQ(b2.w, 20);
    EXPECT_EQ(AdvanceOf(small, "A"), 6);
    EXPECT_EQ(AdvanceOf(big, "A"), 30);
    // A box taken by one instance is not lost to another's glyph load.
    BoxOf(big, "A");
    BoxOf(small, "V");
    const unsigned char* bits =
        big->sbc_devfont->font_ops->get_char_bitmap(big, big->sbc_devfont, U("A"), 1, nullptr);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0xFF);
}

TEST_F(TrueTypeTest, RefusedFaces) {
    ttf::Font mac = ttf::TestFont();
    mac.cmap_platform = 1;
    mac.cmap_encoding = 0;
    ttf::Font unicode = ttf::TestFont();
    unicode.cmap_platform = 0;
    unicode.cmap_encoding = 0;
    ttf::Font empty = ttf::TestFont();
    empty.glyphs.clear();
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        const char* line;
    } cases[] = {
        {"(1,0) map only", ttf::Build(mac), 0,
         "GDI (When Create TTF Font): no unicode map table\nGDI: Error in loading TrueType fonts\n"},
        {"(0,0) map", ttf::Build(unicode), 1, ""},
        {"no glyphs", ttf::Build(empty), 0, "GDI: Error in loading TrueType fonts\n"},
        {"not a font", "hello", 0, "GDI: Error in loading TrueType fonts\n"},
    };
    for (const Case& c : cases) {
        Clean();
        OutputCapture out;
        EXPECT_EQ(Load(c.bytes), c.result) << c.what;
        EXPECT_EQ(out.Err(), c.line) << c.what;
        EXPECT_EQ(g_sbDevFontCount, c.result) << c.what;
    }
    Clean();
    OutputCapture out;
    EXPECT_EQ(Load(ttf::Build(ttf::TestFont()), "ttf-test-rrncnn-0-0-LATIN1"), 0);
    EXPECT_EQ(out.Err(), "GDI: Not supported charset: LATIN1.\nGDI: Error in loading TrueType fonts\n");
}

TEST_F(TrueTypeTest, ExtraCharsetsAddDeviceFonts) {
    ASSERT_EQ(Load(ttf::Build(ttf::TestFont()), "ttf-test-rrncnn-0-0-GB2312-0,ISO8859-1,NOSUCH"), 1);
    ASSERT_EQ(g_mbDevFontCount, 1);
    ASSERT_EQ(g_sbDevFontCount, 1);
    EXPECT_STREQ(g_mbDevFontList->charset_ops->name, "GB2312-0");
    EXPECT_STREQ(g_sbDevFontList->charset_ops->name, "ISO8859-1");
    EXPECT_EQ(g_sbDevFontList->data, g_mbDevFontList->data);
}

TEST_F(TrueTypeTest, UnloadingUnderALiveFontLeavesItHarmless) {
    ASSERT_EQ(Load(ttf::Build(ttf::TestFont())), 1);
    LogFont* lf = BuildLogFont("ttf", "test", "ISO8859-1", 0, 20, 0);
    ASSERT_NE(lf, nullptr);
    UnloadTrueTypeFonts();
    ResetDevFontLists();
    DevFont* df = lf->sbc_devfont;
    EXPECT_EQ(df->font_ops->get_char_bitmap(lf, df, U("A"), 1, nullptr), nullptr);
    EXPECT_EQ(df->font_ops->get_font_height(lf, df), 0);
    DestroyLogFont(lf);
}

TEST_F(TrueTypeTest, TheProjectsFontsFromTheirPackages) {
    UseConfigFile("../res/conf/1024x768.cfg");
    ASSERT_EQ(LoadRawBitmapFonts(), 1);
    ASSERT_EQ(LoadTrueTypeFonts(), 1);
    // Raw: 2 + 2. TrueType: the Latin face in six charsets, the Chinese face
    // in GB2312 and, once more, in ISO8859-1, the Latin face again in six as
    // the language list's family and once more as the letters of the song
    // family.
    EXPECT_EQ(g_sbDevFontCount, 2 + 6 + 1 + 6 + 1);
    EXPECT_EQ(g_mbDevFontCount, 2 + 1);
    LogFont* sys = Keep(CreateLogFont("*", "fixed", "ISO8859-1", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0));
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(fontGetTypeFromName(sys->sbc_devfont->name), FONT_TYPE_RBF);
    g_SysLogFont[0] = sys;
    // A 24-pixel Chinese font: no raw font comes nearer than the TrueType one.
    LogFont* gb = Keep(CreateLogFont("*", "wqy", "GB2312-0", 'r', 'r', 'n', 'c', 'n', 'n', 24, 0));
    ASSERT_NE(gb, nullptr);
    ASSERT_NE(gb->mbc_devfont, nullptr);
    EXPECT_EQ(fontGetTypeFromName(gb->mbc_devfont->name), FONT_TYPE_TTF);
    DevFont* mb = gb->mbc_devfont;
    // An ideograph's glyph index lies beyond the measured 256: the average.
    EXPECT_EQ(mb->font_ops->get_char_width(gb, mb, U("\xB0\xA1"), 2),
              mb->font_ops->get_ave_width(gb, mb));
    GlyphBitmap g{};
    GetGlyphBitmap(gb, "\xB0\xA1", 2, &g);
    EXPECT_GT(g.bbox_w, 12);
    EXPECT_LE(g.bbox_w, 26);
    EXPECT_GT(g.advance_x, 16);
    EXPECT_NE(g.bits, nullptr);
    // The same size at 16 from the raw font listed first, its letters from the
    // TrueType face of the family.
    LogFont* gb16 = Keep(CreateLogFont("*", "song", "GB2312-0", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0));
    ASSERT_NE(gb16, nullptr);
    EXPECT_STREQ(gb16->mbc_devfont->name, "rbf-song-rrncnn-16-16-GB2312-0");
    EXPECT_EQ(fontGetTypeFromName(gb16->sbc_devfont->name), FONT_TYPE_TTF) << gb16->sbc_devfont->name;
}

}  // namespace
