// The font start and stop over the project's configuration and broken ones.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "font_fixture.h"

namespace {

using FontInit = FontTest;

// Each pass is a complete start and stop, so the second configuration begins on lists the first
// has already given back. Both must end with the same 16 and 3 device fonts.
TEST_F(FontInit, StartsFromTheProjectsFilesAndStopsClean) {
    for (const char* file : {"../res/conf/1024x768.cfg", "../res/conf/720x576.cfg"}) {
        UseConfigFile(file);
        // Created before the start, so that what InitGDIFonts prints is caught by it.
        OutputCapture out;
        ASSERT_EQ(InitGDIFonts(), 1) << file;
        const std::string& err = out.Err();
        // A match at index 0 makes this a prefix test: nothing may be printed ahead of the list
        // header.
        EXPECT_EQ(err.rfind("============= SBDevFonts ============\n", 0), 0u) << err;
        EXPECT_NE(err.find("  0: rbf-fixed-rrncnn-8-16-ISO8859-1, charsetname: ISO8859-1, style: 0\n"),
                  std::string::npos);
        EXPECT_NE(err.find("charsetname: GB2312-0"), std::string::npos);
        EXPECT_EQ(g_sbDevFontCount, 16);
        EXPECT_EQ(g_mbDevFontCount, 3);
        TerminateGDIFonts();
        EXPECT_EQ(GetNextDevFont(nullptr), nullptr);
    }
}

// Each configuration breaks one stage. In the second the raw section is valid with zero fonts, so
// the start gets as far as TrueType. The third has no raw section at all, which yields only the
// outer line, without the loader's own.
TEST_F(FontInit, AMissingFontFileFailsTheStartWithItsLine) {
    std::string raw = "[rawbitmapfonts]\nfont_number=1\nname0=rbf-fixed-rrncnn-8-16-ISO8859-1\n"
                      "fontfile0=" + dir_.File("none.bin") + "\n";
    std::string ttf = "[truetypefonts]\nfont_number=1\nname0=ttf-x-rrncnn-0-0-ISO8859-1\n"
                      "fontfile0=" + dir_.File("none.ttf") + "\n";
    struct Case {
        std::string config;
        const char* line;
    } cases[] = {
        {raw + "[truetypefonts]\nfont_number=0\n",
         "GDI: Error in loading raw bitmap fonts!\nGDI: Can not initialize raw bitmap fonts!\n"},
        {"[rawbitmapfonts]\nfont_number=0\n" + ttf,
         "GDI: Error in loading TrueType fonts\nGDI: Can not initialize TrueType fonts!\n"},
        {"[truetypefonts]\nfont_number=0\n", "GDI: Can not initialize raw bitmap fonts!\n"},
    };
    for (const Case& c : cases) {
        UseConfig(c.config);
        OutputCapture out;
        EXPECT_EQ(InitGDIFonts(), 0);
        // Compared whole, so a failed start must not print the font lists either.
        EXPECT_EQ(out.Err(), c.line);
        // Stopping has to work after a failed start too, and it clears the way for the next case.
        TerminateGDIFonts();
    }
}

// A count of 0 or below, here -3, is a successful load of nothing, unlike a missing section, which
// fails the start.
TEST_F(FontInit, NoConfiguredFontsLoadNothingAndDumpEmptyLists) {
    UseConfig("[rawbitmapfonts]\nfont_number=0\n[truetypefonts]\nfont_number=-3\n");
    OutputCapture out;
    EXPECT_EQ(LoadRawBitmapFonts(), 1);
    EXPECT_EQ(LoadTrueTypeFonts(), 1);
    DumpDevFonts();
    EXPECT_EQ(out.Err(),
              "============= SBDevFonts ============\n"
              "========== End of SBDevFonts =========\n"
              "\n============= MBDevFonts ============\n"
              "========== End of MBDevFonts =========\n");
    TerminateGDIFonts();
}

}  // namespace
