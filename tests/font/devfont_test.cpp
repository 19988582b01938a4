// Device-font lists and matching, and the logical fonts built on them, over a
// small driver of the test's own whose sizes and instances it controls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "capture.h"
#include "font_fixture.h"

namespace {

// A test font: fixed height (scaled like a raw font) or any size (like a
// TrueType font), with instances counted.
struct FakeFont {
    // Unread when any_size is set, since Height and Size answer before they reach it; AnySize()
    // leaves it at 0.
    int height = 16;
    int descent = 2;
    int width = 8;
    bool any_size = false;
};

// Raised by NewInstance and lowered by DeleteInstance. TearDown expects 0, so a test that builds
// over instanced fonts has to get its logical fonts destroyed by then.
int g_instancesAlive = 0;
// Names in the order of deletion, with "#sb" or "#mb" for the role, kept as copies because the
// device font itself is gone by the time a test looks.
std::vector<std::string> g_deleted;

const FakeFont& Fake(const DevFont* df) { return *static_cast<const FakeFont*>(df->data); }
// Reads back the factor that Size stored in the logical font. Single-byte and multi-byte fonts
// have separate factors, so one logical font can enlarge its two device fonts differently.
int Scale(const LogFont* lf, const DevFont* df) {
    return df->charset_ops->bytes_per_char == 1 ? lf->sbc_scale : lf->mbc_scale;
}
int Width(LogFont* lf, DevFont* df) { return Fake(df).width * Scale(lf, df); }
int CharWidth(LogFont* lf, DevFont* df, const unsigned char*, int) { return Width(lf, df); }
// An any-size font answers with the logical font's current size, so the result changes whenever
// lf->size does.
int Height(LogFont* lf, DevFont* df) {
    return Fake(df).any_size ? lf->size : Fake(df).height * Scale(lf, df);
}
// Settles the height for a request and stores the factor that Width and Height use later. A 12
// high font asked for 24 with the autoscale style stores 2 and returns 24; without that style it
// stores 1 and returns 12. An any-size font accepts the request and leaves the stored factor
// alone.
int Size(LogFont* lf, DevFont* df, int expect) {
    if (Fake(df).any_size) return expect;
    int s = (lf->style & FS_OTHER_AUTOSCALE) ? NearestIntegerScale(Fake(df).height, expect) : 1;
    (df->charset_ops->bytes_per_char == 1 ? lf->sbc_scale : lf->mbc_scale) =
        static_cast<uint16_t>(s);
    return Fake(df).height * s;
}
int Descent(LogFont*, DevFont* df) { return Fake(df).descent; }
int Ascent(LogFont* lf, DevFont* df) { return Height(lf, df) - Descent(lf, df); }
unsigned char g_bits[64];
// Puts the character's first byte into a shared buffer, so a test can check both which character
// was asked for and that the caller got this very pointer.
const unsigned char* Bits(LogFont*, DevFont*, const unsigned char* mchar, int, unsigned short*) {
    g_bits[0] = mchar[0];
    return g_bits;
}
// An instance remembers its role in its style word, which nothing else here
// reads.
DevFont* NewInstance(LogFont*, DevFont* df, BOOL sbc) {
    // The copy shares the data pointer with the listed font, so its metrics still come from the
    // FakeFont that the fixture owns.
    auto* copy = new DevFont(*df);
    copy->style = sbc ? 1 : 2;
    ++g_instancesAlive;
    return copy;
}
void DeleteInstance(DevFont* df) {
    // The name and role have to be read before the delete below.
    g_deleted.push_back(std::string(df->name) + (df->style == 1 ? "#sb" : "#mb"));
    --g_instancesAlive;
    delete df;
}

// With no instance operations, a logical font points at the listed device font itself, which lets
// the tests compare addresses. The missing bounding box operation makes GetGlyphBitmap work from
// the width and height.
const FontOps kFixedOps = {CharWidth, Width, Width, Height, Size, Ascent, Descent, Bits,
                           nullptr,   nullptr, nullptr, nullptr, nullptr, nullptr};
const FontOps kInstancedOps = {CharWidth, Width, Width, Height, Size, Ascent, Descent, Bits,
                               nullptr,   nullptr, nullptr, nullptr, NewInstance, DeleteInstance};

class DevFontTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // These are globals and outlive a test, so each test starts them afresh.
        g_instancesAlive = 0;
        g_deleted.clear();
    }
    void TearDown() override {
        // The base class destroys the kept logical fonts, which returns their instances; counting
        // before that would report live ones. It also empties the device font lists while fonts_
        // still owns the records in them.
        FontTest::TearDown();
        EXPECT_EQ(g_instancesAlive, 0);
    }

    // Adds a device font to the list its charset belongs to.
    DevFont* Add(const char* name, FakeFont fake, bool instanced = false) {
        // Allocated on its own so that the address stored in df->data stays good when the vector
        // grows.
        fakes_.push_back(std::make_unique<FakeFont>(fake));
        auto df = std::make_unique<DevFont>();
        *df = DevFont{};
        std::snprintf(df->name, sizeof df->name, "%s", name);
        char charset[FONT_FIELD_LEN + 1];
        // The charset comes from the end of the name, so the name alone decides the list and the
        // charset matching. It has to be a charset the library knows, as its operations are read
        // below.
        fontGetCharsetFromName(name, charset);
        df->charset_ops = GetCharsetOpsByName(charset);
        df->font_ops = instanced ? &kInstancedOps : &kFixedOps;
        df->data = fakes_.back().get();
        if (df->charset_ops->bytes_maxlen_char < 2)
            AppendSingleByteDevFont(df.get());
        else
            AppendMultiByteDevFont(df.get());
        // The list already holds the plain pointer; moving the owner does not change the address.
        fonts_.push_back(std::move(df));
        return fonts_.back().get();
    }
    // Half as wide as high: Fixed(16) is 8 wide with a descent of 2.
    static FakeFont Fixed(int height) { return FakeFont{height, 2, height / 2, false}; }
    static FakeFont AnySize() { return FakeFont{0, 3, 9, true}; }

    LogFont* Font(const char* type, const char* family, const char* charset, int size,
                  const char* letters = "rrncnn") {
        // Keep passes a null through, so a test can check for a refusal without special handling.
        return Keep(BuildLogFont(type, family, charset, fontStyleLettersToBits(letters), size, 0));
    }

    // Owners of what the lists and DevFont::data refer to by plain pointer; both last until the
    // test object is destroyed.
    std::vector<std::unique_ptr<FakeFont>> fakes_;
    std::vector<std::unique_ptr<DevFont>> fonts_;
};

TEST_F(DevFontTest, ListsKeepOrderCountsAndStyleOfTheName) {
    DevFont* a = Add("rbf-fixed-bincnn-8-16-ISO8859-1", Fixed(16));
    DevFont* m = Add("rbf-song-rrncnn-16-16-GB2312-0", Fixed(16));
    DevFont* b = Add("ttf-times-rrncnn-0-0-ISO8859-2", AnySize());
    EXPECT_EQ(g_sbDevFontCount, 2);
    EXPECT_EQ(g_mbDevFontCount, 1);
    // Add leaves the style at zero, so this value was derived from the letters "bincnn" when the
    // font was appended.
    EXPECT_EQ(a->style, 0x102u);
    // The single-byte list, then the multi-byte one, then the end.
    EXPECT_EQ(GetNextDevFont(nullptr), a);
    // b follows a although m was added between them: order is kept within a list, not across the
    // two.
    EXPECT_EQ(GetNextDevFont(a), b);
    EXPECT_EQ(GetNextDevFont(b), m);
    EXPECT_EQ(GetNextDevFont(m), nullptr);
    ResetDevFontLists();
    EXPECT_EQ(GetNextDevFont(nullptr), nullptr);
    EXPECT_EQ(g_sbDevFontCount + g_mbDevFontCount, 0);
}

TEST_F(DevFontTest, MatchingBySizeTypeFamilyAndListOrder) {
    DevFont* raw16 = Add("rbf-fixed-rrncnn-8-16-ISO8859-1", Fixed(16));
    DevFont* raw20 = Add("rbf-fixed-rrncnn-10-20-ISO8859-1", Fixed(20));
    DevFont* ttf = Add("ttf-fixed-rrncnn-0-0-ISO8859-1", AnySize());
    // At 24 this is one pixel from the request of 23, yet the "nosuch" rows expect the any-size
    // font at distance 0. So the second pass still weighs size, though it ignores type and family.
    DevFont* other = Add("rbf-other-rrncnn-12-24-ISO8859-1", Fixed(24));
    struct Case {
        const char* type;
        const char* family;
        int size;
        DevFont* expected;
    } cases[] = {
        {"*", "fixed", 18, ttf},      // any size beats a raw font of another size
        {"*", "fixed", 20, raw20},    // an exact raw font listed earlier wins the tie
        {"*", "fixed", 16, raw16},
        {"rbf", "fixed", 18, raw16},  // type filters: 16 and 20 are equally near, first wins
        {"*", "nosuch", 23, ttf},     // second pass: charset only
        {"rbf", "nosuch", 23, ttf},   // ... whatever the type
        {"rbf", "other", 23, other},
        {"rbf", "other", 2, other},   // the only font of the first pass, however far
    };
    for (const Case& c : cases) {
        LogFont* lf = Font(c.type, c.family, "ISO8859-1", c.size);
        ASSERT_NE(lf, nullptr) << c.type << " " << c.family << " " << c.size;
        EXPECT_EQ(lf->sbc_devfont, c.expected) << c.type << " " << c.family << " " << c.size;
        EXPECT_EQ(lf->mbc_devfont, nullptr);
    }
}

TEST_F(DevFontTest, NoFontOfTheCharsetFallsBackToSystemFontZero) {
    // Listed first on purpose: a fallback that took the first single-byte font would give this one
    // instead of latin2.
    Add("rbf-fixed-rrncnn-8-16-ISO8859-1", Fixed(16));
    DevFont* latin2 = Add("rbf-fixed-rrncnn-8-16-ISO8859-2", Fixed(16));
    // No system font yet: no single-byte font of the charset means no font.
    EXPECT_EQ(Font("*", "fixed", "ISO8859-5", 16), nullptr);
    LogFont* sys = Font("*", "fixed", "ISO8859-2", 16);
    ASSERT_NE(sys, nullptr);
    g_SysLogFont[0] = sys;
    LogFont* cyr = Font("*", "fixed", "ISO8859-5", 16);
    ASSERT_NE(cyr, nullptr);
    EXPECT_EQ(cyr->sbc_devfont, latin2);
    // The logical font reports the charset it really got, not the ISO8859-5 that was asked for.
    EXPECT_STREQ(cyr->charset, "ISO8859-2");
}

TEST_F(DevFontTest, MultiByteFontsAndTheSystemFontsCharset) {
    DevFont* latin2 = Add("rbf-fixed-rrncnn-8-16-ISO8859-2", Fixed(16));
    Add("rbf-fixed-rrncnn-8-16-ISO8859-1", Fixed(16));
    LogFont* sys = Font("*", "fixed", "ISO8859-2", 16);
    g_SysLogFont[0] = sys;

    // No multi-byte font: the logical font still works, single-byte only.
    LogFont* none = Font("*", "song", "GB2312-0", 16);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->mbc_devfont, nullptr);
    EXPECT_EQ(none->sbc_devfont, latin2);

    // Added after the font above was built, so the same request is now answered with a multi-byte
    // part.
    DevFont* gbk = Add("rbf-song-rrncnn-16-16-GBK", Fixed(16));
    LogFont* gb = Font("*", "song", "GB2312-0", 16);
    ASSERT_NE(gb, nullptr);
    // The GBK record also accepts GB2312 names; the single-byte font is in
    // the charset of system font 0.
    EXPECT_EQ(gb->mbc_devfont, gbk);
    EXPECT_EQ(gb->sbc_devfont, latin2);
    EXPECT_STREQ(gb->charset, "GBK");
    EXPECT_STREQ(gb->family, "song");
}

TEST_F(DevFontTest, BuildClampsTheRequestThenTakesTheDrawnSize) {
    Add("ttf-times-rrncnn-0-0-ISO8859-1", AnySize());
    // The descent is 1 here, unlike the 2 of Fixed, so that it differs from the any-size font's 3
    // and the correction shows in the size.
    Add("rbf-song-rrncnn-16-16-GB2312-0", FakeFont{16, 1, 16, false});
    struct Case {
        int request;
        int size;
    } cases[] = {{2, 4}, {1000, 256}, {30, 30}};
    // The any-size font returns the request unchanged, so lf->size shows the limits 4 and 256
    // directly; a fixed font would hide them behind its own height.
    for (const Case& c : cases) {
        LogFont* lf = Font(nullptr, "times", "ISO8859-1", c.request);
        ASSERT_NE(lf, nullptr);
        EXPECT_STREQ(lf->type, "*");
        EXPECT_EQ(lf->size, c.size) << c.request;
    }
    // Needed before the multi-byte request, whose single-byte part is looked up in this font's
    // charset. It was made at size 4, which does not carry over: the new font is measured at its
    // own 20.
    g_SysLogFont[0] = made_.front();
    // Step 7: the larger height (any-size 20 against 16) plus the descent
    // difference (3 against 1).
    LogFont* both = Font("*", "song", "GB2312-0", 20);
    ASSERT_NE(both, nullptr);
    ASSERT_NE(both->mbc_devfont, nullptr);
    EXPECT_EQ(both->size, 20 + 2);
    EXPECT_STREQ(both->family, "song");
    EXPECT_STREQ(both->charset, "GB2312-0");
}

TEST_F(DevFontTest, CreatorsRefuseBadLettersCharsetsAndNames) {
    Add("rbf-fixed-rrncnn-8-16-ISO8859-1", Fixed(16));
    EXPECT_NE(Keep(CreateLogFont("rbf", "fixed", "ISO8859-1", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0)),
              nullptr);
    // One unknown letter, here the fifth, refuses the whole font, although a device font of that
    // type, family and charset exists.
    EXPECT_EQ(CreateLogFont("rbf", "fixed", "ISO8859-1", 'r', 'r', 'n', 'c', 'x', 'n', 16, 0),
              nullptr);
    EXPECT_EQ(CreateLogFont("rbf", "fixed", "KOI8-R", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0), nullptr);
    EXPECT_NE(Keep(CreateLogFontByName("rbf-fixed-rrncnn-8-16-ISO8859-1")), nullptr);
    // The charset field is missing, and the name is refused rather than given a default.
    EXPECT_EQ(CreateLogFontByName("rbf-fixed-rrncnn-8-16"), nullptr);
    EXPECT_EQ(CreateLogFontByName("rbf-fixed-rrnczn-8-16-ISO8859-1"), nullptr);
    EXPECT_EQ(CreateLogFontByName(nullptr), nullptr);
    EXPECT_EQ(CreateLogFontIndirect(nullptr), nullptr);

    LogFont templ{};
    // Sixteen characters fill the field and leave no room for a terminator.
    std::memcpy(templ.type, "rbfXXXXXXXXXXXXX", 16);  // not terminated: copied bounded
    std::snprintf(templ.family, sizeof templ.family, "fixed");
    std::snprintf(templ.charset, sizeof templ.charset, "ISO8859-1");
    templ.size = 16;
    templ.style = 0x10000;
    LogFont* copy = Keep(CreateLogFontIndirect(&templ));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->style, 0x10000u);
    // One character gave way to the terminator: 16 became 15.
    EXPECT_EQ(std::strlen(copy->type), 15u);
}

TEST_F(DevFontTest, DestroyHandsBackBothInstancesSingleByteFirst) {
    Add("ttf-times-rrncnn-0-0-ISO8859-1", AnySize(), true);
    Add("ttf-song-rrncnn-0-0-GB2312-0", AnySize(), true);
    // Built without Keep, because this test destroys the fonts itself to see the order in which
    // instances come back.
    LogFont* sys = BuildLogFont("*", "times", "ISO8859-1", 0, 16, 0);
    ASSERT_NE(sys, nullptr);
    g_SysLogFont[0] = sys;
    LogFont* lf = BuildLogFont("*", "song", "GB2312-0", 0, 16, 0);
    ASSERT_NE(lf, nullptr);
    // One instance for the system font and two for lf. The single-byte device font is shared by
    // both logical fonts, yet each gets an instance of its own.
    EXPECT_EQ(g_instancesAlive, 3);
    EXPECT_STREQ(lf->sbc_devfont->name, "ttf-times-rrncnn-0-0-ISO8859-1");
    EXPECT_EQ(lf->sbc_devfont->style, 1u);
    EXPECT_STREQ(lf->mbc_devfont->name, "ttf-song-rrncnn-0-0-GB2312-0");
    EXPECT_EQ(lf->mbc_devfont->style, 2u);
    DestroyLogFont(lf);
    ASSERT_EQ(g_deleted.size(), 2u);
    EXPECT_EQ(g_deleted[0], "ttf-times-rrncnn-0-0-ISO8859-1#sb");
    EXPECT_EQ(g_deleted[1], "ttf-song-rrncnn-0-0-GB2312-0#mb");
    // Cleared first so that the global does not point at a destroyed font.
    g_SysLogFont[0] = nullptr;
    DestroyLogFont(sys);
    DestroyLogFont(nullptr);
}

TEST_F(DevFontTest, MetricsOfOneAndOfTwoDeviceFonts) {
    Add("rbf-fixed-rrncnn-8-16-ISO8859-1", FakeFont{16, 2, 8, false});
    LogFont* sb = Font("*", "fixed", "ISO8859-1", 16);
    ASSERT_NE(sb, nullptr);
    FontMetrics m{};
    GetFontMetrics(sb, &m);
    EXPECT_EQ(m.font_height, 16);
    EXPECT_EQ(m.ascent, 14);
    EXPECT_EQ(m.descent, 2);
    EXPECT_EQ(m.max_width, 8);
    EXPECT_EQ(m.ave_width, 8);

    // The multi-byte font below takes its single-byte part from the charset of system font 0, so
    // this has to come first.
    g_SysLogFont[0] = sb;
    Add("rbf-song-rrncnn-16-16-GB2312-0", FakeFont{16, 1, 16, false});
    LogFont* gb = Font("*", "song", "GB2312-0", 16);
    ASSERT_NE(gb, nullptr);
    GetFontMetrics(gb, &m);
    EXPECT_EQ(m.font_height, 17);  // 16 + descent difference 1
    // The larger ascent, 16 - 1 = 15 against 14, joined with the larger descent, 2 against 1,
    // gives the 17 above. Glyphs of both fonts then fit on one baseline.
    EXPECT_EQ(m.ascent, 15);
    EXPECT_EQ(m.descent, 2);
    EXPECT_EQ(m.max_width, 16);
    EXPECT_EQ(m.ave_width, 16);
    // Nothing is checked afterwards: the two calls just have to return when either argument is
    // null.
    GetFontMetrics(nullptr, &m);
    GetFontMetrics(gb, nullptr);
}

TEST_F(DevFontTest, GlyphBitmapPicksTheFontOfTheCharacterAndUndoesTheScale) {
    Add("rbf-fixed-rrncnn-8-16-ISO8859-1", FakeFont{16, 2, 8, false});
    LogFont* sys = Font("*", "fixed", "ISO8859-1", 16);
    g_SysLogFont[0] = sys;
    Add("rbf-song-rrncnn-12-12-GB2312-0", FakeFont{12, 1, 12, false});
    // "S": the raw fonts may enlarge: 12 x 2 = 24 for the multi-byte font.
    LogFont* lf = Font("*", "song", "GB2312-0", 24, "rrnSnn");
    ASSERT_NE(lf, nullptr);
    EXPECT_EQ(lf->mbc_scale, 2);
    GlyphBitmap g{};
    GetGlyphBitmap(lf, "\xB0\xA1", 2, &g);
    // No bbox operation: w is the char width, h the height, both divided by 2.
    EXPECT_EQ(g.bbox_w, 12);
    EXPECT_EQ(g.bbox_h, 12);
    EXPECT_EQ(g.bbox_y, 0);  // descent 1 / 2
    EXPECT_EQ(g.advance_x, 12);
    // Twelve pixels at one bit each take two whole bytes a row, and 12 rows of 2 bytes make the 24
    // below.
    EXPECT_EQ(g.bmp_pitch, 2);
    EXPECT_EQ(g.bmp_size, 24);
    EXPECT_EQ(g.bits, g_bits);
    EXPECT_EQ(g_bits[0], 0xB0);

    GetGlyphBitmap(lf, "A", 1, &g);  // a byte the multi-byte charset does not take
    EXPECT_EQ(g.bbox_w, 8);          // the single-byte font, its scale 2 undone
    EXPECT_EQ(g_bits[0], 'A');
    GlyphBitmap untouched{};
    // A marker value: it survives if the call returns before writing to the result.
    untouched.bbox_w = 77;
    GetGlyphBitmap(lf, nullptr, 1, &untouched);
    EXPECT_EQ(untouched.bbox_w, 77);
}

// The factor is at least 1, even for a request below the height such as 4 against 16. A request of
// 40 is 8 from both 32 and 48, so it goes up to 3.
TEST(NearestIntegerScale, FactorsTiesAndHeightsOfZero) {
    struct Case {
        int height, expect, scale;
    } cases[] = {
        {16, 16, 1}, {16, 32, 2}, {12, 18, 2},  // a tie between 12 and 24 goes up
        {16, 40, 3}, {16, 47, 3}, {16, 4, 1},  {10, 0, 1},
        {0, 16, 1},  {-5, 16, 1},              // would never end
        {1, 256, 256},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestIntegerScale(c.height, c.expect), c.scale) << c.height << " " << c.expect;
}

TEST_F(DevFontTest, DumpListsBothKindsWithOneIndex) {
    Add("rbf-fixed-rrncnn-8-16-ISO8859-1", Fixed(16));
    // Added second but expected at index 2, since numbering runs through the single-byte list
    // before the multi-byte one.
    Add("rbf-song-bincnn-16-16-GB2312-0", Fixed(16));
    Add("ttf-times-rrncnn-0-0-ISO8859-2", AnySize());
    OutputCapture out;
    DumpDevFonts();
    EXPECT_EQ(out.Err(),
              "============= SBDevFonts ============\n"
              "  0: rbf-fixed-rrncnn-8-16-ISO8859-1, charsetname: ISO8859-1, style: 0\n"
              "  1: ttf-times-rrncnn-0-0-ISO8859-2, charsetname: ISO8859-2, style: 0\n"
              "========== End of SBDevFonts =========\n"
              "\n============= MBDevFonts ============\n"
              "  2: rbf-song-bincnn-16-16-GB2312-0, charsetname: GB2312-0, style: 0x102\n"
              "========== End of MBDevFonts =========\n");
}

}  // namespace
