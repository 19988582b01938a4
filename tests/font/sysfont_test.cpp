// The system fonts: the nine slots per language over the project's
// configuration and small ones, the limits of the font table, the
// language-list fonts, the slot queries, and each font destroyed once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "capture.h"
#include "font_fixture.h"
#include "gui_state.h"

namespace {

const std::string kDrivers =
    "[rawbitmapfonts]\nfont_number=3\n"
    "name0=rbf-fixed-rrncnn-8-16-ISO8859-1\nfontfile0=../res/font/fixed-8x16-iso8859-1.bin\n"
    "name1=rbf-song-rrncnn-16-16-GB2312-0\nfontfile1=../res/font/song-16x16-gb2312.bin\n"
    "name2=rbf-fixed-rrncnn-6-12-ISO8859-1\nfontfile2=../res/font/fixed-6x12-iso8859-1.bin\n"
    "[truetypefonts]\nfont_number=1\n"
    "name0=ttf-dejavu-rrncnn-0-0-ISO8859-1,ISO8859-5\n"
    "fontfile0=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n";

// font_number and the names of nine fonts: the raw fixed font of size 16
// or 12, font1 the raw Chinese font (raw fonts draw at their own size).
std::string SystemFonts(int number, int extras, int size = 16, const std::string& more = "") {
    const std::string fixed = size == 16 ? "rbf-fixed-rrncnn-8-16-ISO8859-1" : "rbf-fixed-rrncnn-6-12-ISO8859-1";
    std::string s = "[systemfont]\nfont_number=" + std::to_string(number) + "\n";
    for (int i = 0; i < SYS_LOGFONT_COUNT; ++i)
        s += "font" + std::to_string(i) + "=" + (i == 1 ? "rbf-song-rrncnn-16-16-GB2312-0" : fixed) + "\n";
    s += "[extrafontsize]\nextra_number=" + std::to_string(extras) + "\n";
    for (int k = 0; k < extras; ++k) s += "extra_font" + std::to_string(k) + "=" + std::to_string(20 + 4 * k) + "\n";
    return s + more;
}

class SysFontTest : public FontTest {
protected:
    void TearDown() override {
        DestroySysLogFonts();
        ResetStateStore();
        FontTest::TearDown();
    }
    // Device fonts and the system fonts of a configuration in a language;
    // the result of CreateSysLogFonts, its lines in out.
    int Make(const std::string& fonts, int language, std::string* out = nullptr) {
        UseConfig(kDrivers + fonts + "[menuinfo]\nlanguage=" + std::to_string(language) + "\n");
        OutputCapture capture;
        EXPECT_EQ(LoadRawBitmapFonts(), 1);
        EXPECT_EQ(LoadTrueTypeFonts(), 1);
        const int rc = CreateSysLogFonts();
        capture.Take();
        if (out) *out = capture.Out() + capture.Err();
        return rc;
    }
    static std::set<LogFont*> Distinct() { return {std::begin(g_SysLogFont), std::end(g_SysLogFont)}; }
    static const char* Sbc(int slot) { return g_SysLogFont[slot]->sbc_devfont->charset_ops->name; }
};

TEST_F(SysFontTest, TheProjectsFilesInEveryKindOfLanguage) {
    struct Case {
        int code;
        const char* charset0;   // slot 0's single-byte charset
        const char* lang;       // the language font's single-byte charset
        const char* mbc;        // its multi-byte charset, or NULL
        bool extras;            // slots 7 and 8 hold fonts of their own
    } cases[] = {
        {1, "ISO8859-1", "ISO8859-1", nullptr, true},
        {2, "ISO8859-1", "ISO8859-1", "GB2312-0", false},
        {20, "ISO8859-5", "ISO8859-5", nullptr, true},
        {4, "ISO8859-1", "ISO8859-1", nullptr, false},
    };
    for (const char* file : {"../res/conf/1024x768.cfg", "../res/conf/720x576.cfg"}) {
        UseConfigFile(file);
        {
            OutputCapture quiet;
            ASSERT_EQ(LoadRawBitmapFonts(), 1);
            ASSERT_EQ(LoadTrueTypeFonts(), 1);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + " language " + std::to_string(c.code));
            SysFontSet* set = BuildSysFontSet(c.code);
            ASSERT_NE(set, nullptr);
            DestroySysFontSet(SwapSysFontSet(set));
            EXPECT_STREQ(Sbc(0), c.charset0);
            EXPECT_STREQ(GetSysCharset(FALSE), c.charset0);
            for (int s = 1; s < SYS_LOGFONT_COUNT; ++s) EXPECT_STREQ(Sbc(s), c.lang) << "slot " << s;
            EXPECT_EQ(g_SysLogFont[5], g_SysLogFont[1]);
            if (c.mbc) {
                EXPECT_STREQ(GetSysCharset(TRUE), c.mbc);
                // The raw ideographs beside the TrueType letters of their family.
                EXPECT_EQ(fontGetTypeFromName(g_SysLogFont[1]->mbc_devfont->name), FONT_TYPE_RBF);
                EXPECT_EQ(fontGetTypeFromName(g_SysLogFont[1]->sbc_devfont->name), FONT_TYPE_TTF);
            } else {
                EXPECT_EQ(GetSysCharset(TRUE), nullptr);
            }
            EXPECT_EQ(g_SysLogFont[7] != g_SysLogFont[6], c.extras);
            EXPECT_EQ(g_SysLogFont[8] != g_SysLogFont[1], c.extras);
            EXPECT_GT(GetSysCharWidth(), 0);
            EXPECT_GT(GetSysFontMaxWidth(4), 0);
        }
        DestroySysFontTable();
        for (LogFont* slot : g_SysLogFont) EXPECT_EQ(slot, nullptr);
        Clean();
    }
}

// Simplified Chinese: font0 stays single-byte ISO8859-1, the language font is
// the first GB2312 font; without one, font0 serves after a line.
TEST_F(SysFontTest, ChineseTakesTheFirstGb2312Font) {
    std::string out;
    ASSERT_EQ(Make(SystemFonts(2, 0, 16), 2, &out), 1);
    EXPECT_EQ(out, "Can't find extra seciton,use defaut extra logical font!\n");
    EXPECT_STREQ(g_SysLogFont[0]->charset, "ISO8859-1");
    EXPECT_STREQ(g_SysLogFont[1]->charset, "GB2312-0");
    EXPECT_EQ(Distinct().size(), 2u) << "a language font of size 16 makes no font for slot 6";
    DestroySysLogFonts();
    Clean();

    ASSERT_EQ(Make("[systemfont]\nfont_number=1\nfont0=ttf-dejavu-rrncnn-0-16-ISO8859-1\n", 2, &out), 1);
    EXPECT_EQ(out.find("Find font id failed,set font0 default!\n"), 0u) << out;
    EXPECT_EQ(g_SysLogFont[1], g_SysLogFont[0]);
}

// A Latin language whose font0 is named in another charset: font0 takes the
// language's charset, and every slot holds it, slot 6 at size 16.
TEST_F(SysFontTest, Iso8859_5LanguageRenamesFontZero) {
    ASSERT_EQ(Make(SystemFonts(1, 0, 12), 20), 1);
    EXPECT_EQ(g_SysLogFont[0]->sbc_devfont->font_ops, g_SysLogFont[6]->sbc_devfont->font_ops)
        << "the raw font has no ISO8859-5: both are the TrueType font";
    EXPECT_STREQ(g_SysLogFont[0]->charset, "ISO8859-5");
    for (int s = 1; s < SYS_LOGFONT_COUNT; ++s)
        if (s != 6) {
            EXPECT_EQ(g_SysLogFont[s], g_SysLogFont[0]) << s;
        }
    EXPECT_NE(g_SysLogFont[6], g_SysLogFont[0]);
    EXPECT_STREQ(g_SysLogFont[6]->charset, "ISO8859-5");
    EXPECT_GT(GetSysFontHeight(6), GetSysFontHeight(0));
}

// The nine places of the table: a sum above nine gives 8 and 0; more than two
// extras are cut to two; a size-16 font that needs a tenth place fails the
// set-up cleanly. ASan watches every place written.
TEST_F(SysFontTest, TheTableNeverPassesItsNinePlaces) {
    struct Case {
        const char* name;
        int number, extras, size;
        int result;
        int distinct;  // fonts in the slots
        const char* line;
    } cases[] = {
        {"7 + 3 gives 8 + 0", 7, 3, 16, 1, 1, "Can't find extra seciton,use defaut extra logical font!\n"},
        {"12 + 0 gives 8 + 0", 12, 0, 16, 1, 1, "Can't find extra seciton,use defaut extra logical font!\n"},
        {"3 + 5 keeps two extras", 3, 5, 16, 1, 3, ""},
        {"7 + 2 at size 16 fits", 7, 2, 16, 1, 3, ""},
        {"7 + 2 needs a tenth place", 7, 2, 12, 0, 0,
         "GDI: No place left for the system font of size 16.\nGDI: Error in creating system logical fonts!\n"},
        {"no fonts", 0, 0, 16, 0, 0, "GDI: Error in creating system logical fonts!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(Make(SystemFonts(c.number, c.extras, c.size), 1, &out), c.result);
        EXPECT_EQ(out, c.line);
        if (c.result) {
            EXPECT_EQ(Distinct().size(), static_cast<size_t>(c.distinct));
        } else {
            EXPECT_EQ(Distinct(), (std::set<LogFont*>{nullptr})) << "nothing of a failed set-up is left in the slots";
        }
        if (c.result && c.distinct == 3) {
            EXPECT_NE(g_SysLogFont[7], g_SysLogFont[8]);
            EXPECT_NE(g_SysLogFont[7], g_SysLogFont[1]);
        }
        DestroySysLogFonts();
        Clean();
    }
}

TEST_F(SysFontTest, BadNamesAndExtrasFailWithTheirLines) {
    const std::string fail = "GDI: Error in creating system logical fonts!\n";
    struct Case {
        const char* name;
        std::string fonts;
        int language;
        std::string lines;
    } cases[] = {
        {"name without fields", "[systemfont]\nfont_number=1\nfont0=dejavu\n", 1,
         "GDI: Invalid system logical font name: dejavu.\n" + fail},
        {"missing font1", "[systemfont]\nfont_number=2\nfont0=ttf-dejavu-rrncnn-0-16-ISO8859-1\n", 1,
         "GDI: Invalid system logical font name: .\n" + fail},
        {"bad style letter", "[systemfont]\nfont_number=1\nfont0=ttf-dejavu-xrncnn-0-16-ISO8859-1\n", 1,
         "GDI: Error when creating system logical font.\n" + fail},
        {"missing extra size",
         "[systemfont]\nfont_number=1\nfont0=ttf-dejavu-rrncnn-0-16-ISO8859-1\n[extrafontsize]\nextra_number=1\n", 1,
         fail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(Make(c.fonts, c.language, &out), 0);
        EXPECT_EQ(out, c.lines);
        EXPECT_EQ(g_SysLogFont[0], nullptr);
        DestroySysLogFonts();
        Clean();
    }
}

// A raw-bitmap language makes no extra fonts: slot 7 is slot 6's font.
TEST_F(SysFontTest, RawBitmapLanguagesShareTheSecondOutputsFont) {
    ASSERT_EQ(Make(SystemFonts(2, 2, 12), 2), 1);
    EXPECT_EQ(g_SysLogFont[7], g_SysLogFont[6]);
    EXPECT_EQ(g_SysLogFont[8], g_SysLogFont[1]);
}

// Without [menuinfo] language the device configuration's language counts.
TEST_F(SysFontTest, TheDeviceConfigurationsLanguageWhenNoneIsConfigured) {
    GetDeviceConfig()->language = 2;
    UseConfig(kDrivers + SystemFonts(2, 0, 16));
    OutputCapture quiet;
    ASSERT_EQ(LoadRawBitmapFonts(), 1);
    ASSERT_EQ(LoadTrueTypeFonts(), 1);
    ASSERT_EQ(CreateSysLogFonts(), 1);
    EXPECT_STREQ(g_SysLogFont[1]->charset, "GB2312-0");
}

TEST_F(SysFontTest, SlotQueriesAnswerOnlyForSlotsThatHoldAFont) {
    for (int slot : {-1, 0, 4, 9, 1000}) {
        EXPECT_EQ(GetSysLogFontByIndex(slot), nullptr) << slot;
        EXPECT_EQ(GetSysFontHeight(slot), 0) << slot;
        EXPECT_EQ(GetSysFontAveWidth(slot), 0) << slot;
        EXPECT_EQ(GetSysFontMaxWidth(slot), 0) << slot;
    }
    EXPECT_EQ(GetSysCharset(FALSE), nullptr);
    EXPECT_EQ(IsSysLogFontRepeated(9), 0);

    ASSERT_EQ(Make(SystemFonts(1, 1, 16), 1), 1);
    for (int slot : {-1, 9}) EXPECT_EQ(GetSysFontHeight(slot), 0);
    EXPECT_EQ(GetSysCharHeight(), g_SysLogFont[0]->size);
    EXPECT_EQ(GetSysCCharWidth(), 2 * GetSysCharWidth()) << "a single-byte slot 1";
    EXPECT_EQ(IsSysLogFontRepeated(0), 0);
    EXPECT_EQ(IsSysLogFontRepeated(5), 1);
    EXPECT_EQ(IsSysLogFontRepeated(7), 0) << "the extra font";
    DestroySysLogFonts();
    Clean();

    ASSERT_EQ(Make(SystemFonts(2, 0, 16), 2), 1);
    LogFont* cn = g_SysLogFont[1];
    EXPECT_EQ(GetSysCCharWidth(), cn->mbc_devfont->font_ops->get_ave_width(cn, cn->mbc_devfont));
}

// Over the project's fonts, which hold every charset of the languages.
TEST_F(SysFontTest, LanguageListFontsOneACharset) {
    UseConfigFile("../res/conf/1024x768.cfg");
    {
        OutputCapture quiet;
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        ASSERT_EQ(LoadTrueTypeFonts(), 1);
        ASSERT_EQ(CreateSysLogFonts(), 1);
    }
    ASSERT_EQ(InitLangBoxFont(), 1);
    for (int i = 0; i < 15; ++i) {
        ASSERT_NE(langbox_font[i], nullptr) << i;
        char charset[LANG_CHARSET_LEN];
        GetLangCharsetName(i, charset);
        EXPECT_STREQ(langbox_font[i]->charset, charset) << i;
        // The list shows its names one under another: every name that is
        // not a raw-font language's reads in the one TrueType face, none
        // falls to the fixed raw font of the same height.
        if (!IsRbfLanguage(i)) {
            const DevFont* face = langbox_font[i]->sbc_devfont;
            ASSERT_NE(face, nullptr) << i;
            EXPECT_EQ(fontGetTypeFromName(face->name), fontTypeNameToCode("ttf")) << i << " " << face->name;
        }
    }
    EXPECT_NE(langbox_font[1]->mbc_devfont, nullptr);
    // Made again, the old ones go first (ASan counts them).
    ASSERT_EQ(InitLangBoxFont(), 1);

    UseConfig(kDrivers);
    OutputCapture out;
    EXPECT_EQ(InitLangBoxFont(), 0);
    EXPECT_EQ(out.Err(), "InitLangBoxFont:GetGuiEtcValue failed\n");
    UseConfig(kDrivers + "[systemfont]\nfont0=ttf-dejavu-rrncnn-0-16\n");
    OutputCapture out2;
    EXPECT_EQ(InitLangBoxFont(), 0);
    EXPECT_EQ(out2.Err(), "InitLangBoxFont:fontGetHeightFromName failed\n");
}

// The font start and stop make and destroy them all, each once.
TEST_F(SysFontTest, TheFontStartMakesThemAndTheStopDestroysEachOnce) {
    UseConfig(kDrivers + SystemFonts(3, 2, 12) + "[menuinfo]\nlanguage=1\n");
    OutputCapture quiet;
    ASSERT_EQ(InitGDIFonts(), 1);
    EXPECT_EQ(Distinct().size(), 4u) << "font0 (also the language font), the size-16 font and two extras";
    EXPECT_NE(langbox_font[0], nullptr);
    TerminateGDIFonts();
    for (LogFont* slot : g_SysLogFont) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(langbox_font[0], nullptr);
}

}  // namespace
