// Languages: the code table, charsets, the start-up language, the caption
// files of the further languages with the reload of every caption, and the
// language-list strings.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "layout_fixture.h"
#include "text.h"

using namespace layoutfix;

namespace {

const std::string kCvbs = CvbsHead(0);

std::string Main(const std::string& menuinfo) {
    return Head(2, menuinfo) +
           Win("displayset", 3,
               Ctrl("lang_english", "hint") + Ctrl("lang_simp_cn", "hint") + Ctrl("label", "static", 1, 2, 3, 4)) +
           Win("w", 2, Ctrl("a", "static") + Ctrl("b", "button"));
}

// Captions of index 2: a comment, an empty caption and a caption with
// leading blanks among them.
const std::string kIndex2 =
    "# language index 2\n"
    "Russkij\n"
    "[winsCaptions]\n"
    "Ekran\n"
    "Okno ; the window w\n"
    "[displayset]\n"
    "Angliyskiy\n"
    "# a comment takes no place\n"
    "Kitayskiy\n"
    "Metka\n"
    "[w]\n"
    "A ru\n"
    "  B ru = not part of it\n";

TEST(LanguageTable, CodesAndIndexesBothWays) {
    const int codes[LANG_COUNT] = {1, 2, 20, 21, 25, 32, 33, 34, 39, 59, 41, 42, 52, 53, 54, 4};
    for (int i = 0; i < LANG_COUNT; ++i) {
        EXPECT_EQ(LangIndexToCode(i), codes[i]) << i;
        EXPECT_EQ(LangCodeToIndex(codes[i]), i) << codes[i];
    }
    for (int index : {16, -1, 1000}) EXPECT_EQ(LangIndexToCode(index), 1) << index;
    for (int code : {3, 5, 0, -2, 60}) EXPECT_EQ(LangCodeToIndex(code), 0) << code;
}

TEST(LanguageTable, CharsetsAndRawBitmapLanguages) {
    struct Case {
        int index;
        const char* charset;
        int rbf;
    } cases[] = {{0, "ISO8859-1", 0}, {1, "GB2312-0", 1},  {2, "ISO8859-5", 0}, {5, "ISO8859-7", 0},
                 {7, "ISO8859-9", 0}, {9, "ISO8859-2", 0}, {15, "ISO8859-1", 1}, {16, "ISO8859-1", 0},
                 {-1, "ISO8859-1", 0}};
    for (const Case& c : cases) {
        char buf[LANG_CHARSET_LEN];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(GetLangCharsetName(c.index, buf), buf);
        EXPECT_STREQ(buf, c.charset) << c.index;
        EXPECT_EQ(buf[LANG_CHARSET_LEN - 1], '\0');
        EXPECT_EQ(IsRbfLanguage(c.index), c.rbf) << c.index;
    }
    EXPECT_EQ(GetLangCharsetName(0, nullptr), nullptr);
}

// A backslash before "=", ";", "#" or a backslash stands for that
// character: the Greek question mark is a semicolon.
TEST(CaptionLine, KeyOfTheLineWithItsLeadingBlanks) {
    struct Case {
        const char* line;
        const char* caption;
    } cases[] = {
        {"  Open=more text", "  Open"},
        {"Save ;comment", "Save"},
        {"Plain words", "Plain words"},
        {"a#b", "a"},
        {"\tTab\t=", "\tTab"},
        {"=value", ""},
        {"\xD3\xF5\xED\xDD\xF7\xE5\xE9\xE1\\;", "\xD3\xF5\xED\xDD\xF7\xE5\xE9\xE1;"},
        {"a\\=b\\#c\\\\d;e", "a=b#c\\d"},
        {"Ask\\; ;comment", "Ask;"},
        {"back\\slash", "back\\slash"},
        {"end\\", "end\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(layout::CaptionOfLine(c.line), c.caption) << c.line;
}

class LanguageTest : public LayoutTest {
protected:
    // The start with a configured language, ending as the window system's
    // start does when the reload flag is up.
    void StartIn(int code) {
        Files(Main("language=" + std::to_string(code) + "\n"), kCvbs);
        std::string out;
        ASSERT_EQ(Build(&out), 1);
        EXPECT_EQ(out, "s_language_type is " + std::to_string(code) + "\n");
        UnloadGuiEtcFiles();
    }
    std::string WinCaption(const char* window) {
        WinInfo info{};
        OutputCapture quiet;
        return GetWinInfo(window, &info) == 1 ? info.caption : "(none)";
    }
};

TEST_F(LanguageTest, FurtherLanguageIsBuiltInEnglishThenReloaded) {
    Res("string/gui_value2.cfg", kIndex2);
    StartIn(20);
    EXPECT_EQ(IsLangReloadPending(), 1);
    EXPECT_EQ(SystemInfo.language, 1);
    EXPECT_EQ(Caption("w", "a"), "a en");
    char path[ETC_PATH_LEN];
    EXPECT_STREQ(GetLayoutFilePath(path, 0), "../res/conf/1024x768.cfg");

    EXPECT_EQ(LoadConfiguredLanguage(), 20);
    OutputCapture capture;
    EXPECT_EQ(ReloadWinCaptions(), 1);
    capture.Take();
    EXPECT_EQ(capture.Out() + capture.Err(), "");
    EXPECT_EQ(WinCaption("displayset"), "Ekran");
    EXPECT_EQ(WinCaption("w"), "Okno");
    EXPECT_EQ(Caption("w", "a"), "A ru");
    EXPECT_EQ(Caption("w", "b"), "  B ru");
    EXPECT_EQ(Caption("displayset", "label"), "Metka");
    // The list names keep their own captions.
    EXPECT_EQ(Caption("displayset", "lang_english"), "lang_english en");
    EXPECT_EQ(Caption("displayset", "lang_simp_cn"), "lang_simp_cn en");
    // Rectangles stay those of the main configuration.
    EXPECT_EQ(Find("displayset", "label")->w, 3);
    EXPECT_STREQ(GetLayoutFilePath(path, 0), "../res/string/gui_value2.cfg");
    EXPECT_STREQ(GetLayoutFilePath(path, 1), "../res/string/gui_value2.cfg");

    // Back to the first two languages: everything from the main file again.
    for (int code : {2, 1}) {
        SystemInfo.language = code;
        OutputCapture quiet;
        EXPECT_EQ(ReloadWinCaptions(), 1);
        quiet.Take();
        EXPECT_EQ(quiet.Out() + quiet.Err(), "") << code;
    }
    EXPECT_EQ(WinCaption("w"), "w title");
    EXPECT_EQ(Caption("w", "b"), "b en");
    EXPECT_STREQ(GetLayoutFilePath(path, 1), "../res/conf/720x576.cfg");
}

// The language change of the running system: the application writes the new
// code into the main file and hands it to SetValueToGuiEtc, which makes the
// system fonts, the width caches and every caption and control record again,
// under the busy cursor; a change that fails anywhere leaves the system
// wholly in the language it had.
std::string FontSections(const std::string& systemfont) {
    const std::string src = SVT_TEST_RES_DIR;  // the tests' copy, with the rendered fonts
    std::string s = "[rawbitmapfonts]\nfont_number=2\n"
                    "name0=rbf-fixed-rrncnn-8-16-ISO8859-1\nfontfile0=" + src + "/font/fixed-8x16-iso8859-1.bin\n"
                    "name1=rbf-song-rrncnn-16-16-GB2312-0\nfontfile1=" + src + "/font/song-16x16-gb2312.bin\n"
                    "[truetypefonts]\nfont_number=1\n"
                    "name0=ttf-dejavu-rrncnn-0-0-ISO8859-1,ISO8859-5\n"
                    "fontfile0=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
                    "[cursorinfo]\ncursorpath=" + src + "/cursor/\ncursornumber=11\n";
    const char* cursors[] = {"arrow", "textbeam", "move", "size_nwse", "size_nesw", "size_we",
                             "size_ns", "cross", "column", "busy", "noentry"};
    for (int i = 0; i < 11; ++i) s += "cursor" + std::to_string(i) + "=" + cursors[i] + ".cur\n";
    return s + systemfont;
}

const std::string kSystemFonts =
    "[systemfont]\nfont_number=2\nfont0=ttf-dejavu-rrncnn-0-12-ISO8859-1\nfont1=rbf-song-rrncnn-16-16-GB2312-0\n"
    "[extrafontsize]\nextra_number=1\nextra_font0=20\n";

class LanguageChangeTest : public LanguageTest {
protected:
    void TearDown() override {
        TerminateCursor();
        g_screenSurface = savedScreen_;
        TerminateGDIFonts();
        SetLangSwitchState(0);
        LanguageTest::TearDown();
    }
    // The start in a language, with the device fonts, the system fonts and
    // the cursors, ending on the files on disk as the start does.
    void StartWithFonts(int code, const std::string& systemfont = kSystemFonts) {
        const std::string menuinfo = "language=" + std::to_string(code) + "\n";
        StartWithFonts(Head(2, menuinfo, 0, FontSections(systemfont)) + Body(), kCvbs);
    }
    // The same with both files given.
    void StartWithFonts(const std::string& main, const std::string& cvbs) {
        Files(main, cvbs);
        std::string out;
        ASSERT_EQ(Build(&out), 1);
        OutputCapture quiet;
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        ASSERT_EQ(LoadTrueTypeFonts(), 1);
        ASSERT_EQ(CreateSysLogFonts(), 1);
        UnloadGuiEtcFiles();
        // The cursors draw on the graphics layer's screen: the screen DC's
        // surface stands for it here.
        savedScreen_ = g_screenSurface;
        g_screenSurface = screen_;
        ASSERT_TRUE(InitCursor());
        SetCursorIdxEx(0, TRUE);
    }
    static std::string Body() {
        return Win("displayset", 3,
                   Ctrl("lang_english", "hint") + Ctrl("lang_simp_cn", "hint") + Ctrl("label", "static", 1, 2, 3, 4)) +
               Win("w", 2, Ctrl("a", "static") + Ctrl("b", "button"));
    }
    // As the application does: the code into the main file, then the change.
    int Change(int code, std::string* err = nullptr) {
        SetValueToEtcFile(ETCFILEPATH, "menuinfo", "language", std::to_string(code).c_str());
        OutputCapture capture;
        const int rc = SetValueToGuiEtc("menuinfo", "language", std::to_string(code).c_str());
        capture.Take();
        if (err != nullptr) *err = capture.Err();
        return rc;
    }
    Surface* savedScreen_ = g_screenSurface;
    static int FileLanguage() {
        int code = 0;
        GetIntValueFromEtcFile(ETCFILEPATH, "menuinfo", "language", &code);
        return code;
    }
    struct Slots {
        LogFont* font[SYS_LOGFONT_COUNT];
    };
    static Slots SlotsNow() {
        Slots s{};
        for (int i = 0; i < SYS_LOGFONT_COUNT; ++i) s.font[i] = g_SysLogFont[i];
        return s;
    }
    static void ExpectSlots(const Slots& s) {
        for (int i = 0; i < SYS_LOGFONT_COUNT; ++i) EXPECT_EQ(g_SysLogFont[i], s.font[i]) << "slot " << i;
    }
};

TEST_F(LanguageChangeTest, BothWaysUnderTheBusyCursor) {
    Res("string/gui_value2.cfg", kIndex2);
    StartWithFonts(1);
    EXPECT_STREQ(GetSysCharset(FALSE), "ISO8859-1");
    // The cursor while the captions are read again.
    static std::vector<int> seen;
    seen.clear();
    EngineOverride delay(&EngineOps::DelayUs, +[](int) { seen.push_back(GetCurrentCursorIdx()); });

    struct Step {
        int code;
        const char* caption;    // of control a in window w
        const char* window;     // caption of window w
        const char* charset0;   // slot 0's single-byte charset
        const char* charset1;   // slot 1's multi-byte charset, or NULL
    } steps[] = {
        {20, "A ru", "Okno", "ISO8859-5", nullptr},
        {2, "a cn", "w biaoti", "ISO8859-1", "GB2312-0"},
        {1, "a en", "w title", "ISO8859-1", nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        seen.clear();
        EXPECT_EQ(Change(step.code), 0);
        EXPECT_EQ(SystemInfo.language, step.code);
        EXPECT_EQ(GetLangSwitchState(), 1);
        EXPECT_EQ(Caption("w", "a"), step.caption);
        EXPECT_EQ(WinCaption("w"), step.window);
        EXPECT_STREQ(GetSysCharset(FALSE), step.charset0);
        if (step.charset1) {
            EXPECT_STREQ(GetSysCharset(TRUE), step.charset1);
        } else {
            EXPECT_EQ(GetSysCharset(TRUE), nullptr);
        }
        // The second output's font: a size-16 copy beside a TrueType
        // language font (whose size is its line height), the raw 16-pixel
        // font itself for Chinese.
        EXPECT_EQ(g_SysLogFont[6] == g_SysLogFont[1], step.code == 2);
        if (step.code == 2) {
            EXPECT_EQ(GetSysFontHeight(6), 16);
        }
        ASSERT_FALSE(seen.empty());
        for (int idx : seen) EXPECT_EQ(idx, 9) << "busy while the captions are read";
        EXPECT_EQ(GetCurrentCursorIdx(), 0) << "the normal cursor last";
        SetLangSwitchState(0);
    }
}

// A window with a layout of its own on the second output ("preview") in
// both files: the second output's file places its controls elsewhere.
std::string PreviewWindow(int x) {
    return Win("preview", 2, Ctrl("single", "hint") + Ctrl("exit", "button", x, 2, 3, 4));
}

// Its captions in caption file 2, after those of the other windows.
const std::string kIndex2WithPreview = kIndex2 + "[preview]\nOdin\nVyhod\n";

// The second output shows its records' captions (its live-view menu, its
// PTZ panel and menu): a language change, at the start or later, reads them
// with the main output's, from the second output's file for the first two
// languages and from the caption file for the others, and leaves their
// places and their addresses (the live view's menus keep the records).
TEST_F(LanguageChangeTest, TheSecondOutputsCaptionsChangeWithTheMainOutputs) {
    Res("string/gui_value2.cfg", kIndex2WithPreview);
    StartWithFonts(Head(3, "language=20\n", 0, FontSections(kSystemFonts)) + Body() + PreviewWindow(1),
                   CvbsHead(1) + PreviewWindow(700));
    CtrlInfo* single = nullptr;
    CtrlInfo* exit = nullptr;
    ASSERT_EQ(GetCvbsCtrlInfo("preview", "single", &single), 1);
    ASSERT_EQ(GetCvbsCtrlInfo("preview", "exit", &exit), 1);
    const auto cvbs = [](const char* key) {
        CtrlInfo* info = nullptr;
        return GetCvbsCtrlInfo("preview", key, &info) == 1 && info->caption ? std::string(info->caption) : "(none)";
    };

    // The start builds in English and reads the configured language after.
    ASSERT_EQ(IsLangReloadPending(), 1);
    LoadConfiguredLanguage();
    ASSERT_EQ(ReloadWinCaptions(), 1);
    EXPECT_EQ(cvbs("single"), "Odin");
    EXPECT_EQ(cvbs("exit"), "Vyhod");

    struct Step {
        int code;
        const char* single;
        const char* exit;
    } steps[] = {{2, "single cn", "exit cn"}, {20, "Odin", "Vyhod"}, {1, "single en", "exit en"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        std::string err;
        EXPECT_EQ(Change(step.code, &err), 0) << err;
        SetLangSwitchState(0);
        EXPECT_EQ(cvbs("single"), step.single);
        EXPECT_EQ(cvbs("exit"), step.exit);
        EXPECT_EQ(cvbs("exit"), Caption("preview", "exit")) << "the main output says the same";
        CtrlInfo* now = nullptr;
        ASSERT_EQ(GetCvbsCtrlInfo("preview", "exit", &now), 1);
        EXPECT_EQ(now, exit) << "the record stays where it was";
        EXPECT_EQ(now->x, 700) << "the second output's own place";
        EXPECT_EQ(Find("preview", "exit")->x, 1);
    }
    EXPECT_EQ(single->caption, cvbs("single"));
}

// The captions fail after the fonts were made (a window's caption is gone
// from the file): the old fonts, captions, language and file value return.
TEST_F(LanguageChangeTest, AFailedCaptionReloadLeavesTheOldLanguageWhole) {
    StartWithFonts(1);
    const Slots before = SlotsNow();
    std::string main = Read(ETCFILEPATH);
    const std::string gone = "caption_lang1=w biaoti\n";
    main.replace(main.find(gone), gone.size(), "");
    Write("res/conf/1024x768.cfg", main);

    std::string err;
    EXPECT_EQ(Change(2, &err), -1);
    EXPECT_NE(err.find("Load Window w failed!\nCFGFILE: Can not reload window/dialog infos!\n"), std::string::npos) << err;
    EXPECT_EQ(SystemInfo.language, 1);
    EXPECT_EQ(GetLangSwitchState(), 0);
    EXPECT_EQ(GetCurrentCursorIdx(), 0);
    EXPECT_EQ(FileLanguage(), 1) << "the file's language value is put back";
    ExpectSlots(before);
    EXPECT_EQ(WinCaption("displayset"), "displayset title") << "read before the failing window";
    EXPECT_EQ(Caption("displayset", "label"), "label en");
    EXPECT_EQ(Caption("w", "a"), "a en");
}

// A window that shows a caption it looked up before a change (the power
// key's question: its box is built from the text's pointer while the change
// runs on another thread) reads the old language's text, not freed memory:
// the change, done or undone, keeps the captions it replaces until the
// layout goes with the stop.
TEST_F(LanguageChangeTest, ACaptionLookedUpBeforeAChangeStaysReadable) {
    Res("string/gui_value2.cfg", kIndex2);
    StartWithFonts(1);
    CtrlInfo* rec = nullptr;
    ASSERT_EQ(GetCtrlInfo("w", "a", &rec), 1);
    const char* shown = rec->caption;
    ASSERT_STREQ(shown, "a en");

    // A change that fails puts the captions it copied back in place of
    // those it read.
    const std::string main = Read(ETCFILEPATH);
    std::string broken = main;
    const std::string gone = "caption_lang1=w biaoti\n";
    broken.replace(broken.find(gone), gone.size(), "");
    Write("res/conf/1024x768.cfg", broken);
    EXPECT_EQ(Change(2), -1);
    EXPECT_STREQ(shown, "a en");
    Write("res/conf/1024x768.cfg", main);

    for (int code : {20, 2}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Change(code), 0);
        SetLangSwitchState(0);
        EXPECT_STREQ(shown, "a en");
    }
    EXPECT_EQ(Caption("w", "a"), "a cn");
}

// A change that fails (the main file has lost a window caption) leaves the
// records of both outputs in the old language and where they stood: the
// live view's menus keep pointers to them.
TEST_F(LanguageChangeTest, AFailedChangeLeavesEveryRecordWhereItStands) {
    Res("string/gui_value2.cfg", kIndex2WithPreview);
    StartWithFonts(Head(3, "language=1\n", 0, FontSections(kSystemFonts)) + Body() + PreviewWindow(1),
                   CvbsHead(1) + PreviewWindow(700));
    CtrlInfo* exit = nullptr;
    CtrlInfo* mainExit = Find("preview", "exit");
    ASSERT_EQ(GetCvbsCtrlInfo("preview", "exit", &exit), 1);
    ASSERT_NE(mainExit, nullptr);
    // Chinese reads the records of both files whole; the main one has lost
    // the Chinese caption of window w, after which the reload fails.
    std::string main = Read(ETCFILEPATH);
    main.replace(main.find("caption_lang1=w biaoti\n"), 23, "");
    Write("res/conf/1024x768.cfg", main);
    std::string err;
    EXPECT_EQ(Change(2, &err), -1);
    CtrlInfo* now = nullptr;
    ASSERT_EQ(GetCvbsCtrlInfo("preview", "exit", &now), 1);
    EXPECT_EQ(now, exit);
    EXPECT_STREQ(now->caption, "exit en");
    EXPECT_EQ(now->x, 700);
    EXPECT_EQ(Find("preview", "exit"), mainExit);
    EXPECT_STREQ(mainExit->caption, "exit en");
}

// With the main file gone nothing can be read: -1, and the system goes on
// in the language it had, with its normal cursor and switch state 0.
TEST_F(LanguageChangeTest, AChangeWithoutTheMainFileChangesNothing) {
    StartWithFonts(1);
    const Slots before = SlotsNow();
    ASSERT_EQ(std::remove(ETCFILEPATH), 0);
    OutputCapture capture;
    EXPECT_EQ(SetValueToGuiEtc("menuinfo", "language", "2"), -1);
    capture.Take();
    EXPECT_EQ(SystemInfo.language, 1);
    EXPECT_EQ(GetLangSwitchState(), 0);
    EXPECT_EQ(GetCurrentCursorIdx(), 0);
    ExpectSlots(before);
    EXPECT_EQ(Caption("w", "a"), "a en");
    EXPECT_FALSE(std::filesystem::exists(ETCFILEPATH)) << "a missing file is not made for the language";
}

// The fonts of the new language cannot be made (the size-16 font would need
// a tenth place): the old fonts stay in their slots, whole.
TEST_F(LanguageChangeTest, FontsThatCannotBeMadeKeepTheOldOnes) {
    std::string fonts = "[systemfont]\nfont_number=7\nfont0=ttf-dejavu-rrncnn-0-12-ISO8859-1\n"
                        "font1=rbf-song-rrncnn-16-16-GB2312-0\n";
    for (int i = 2; i < 7; ++i) fonts += "font" + std::to_string(i) + "=ttf-dejavu-rrncnn-0-14-ISO8859-1\n";
    fonts += "[extrafontsize]\nextra_number=2\nextra_font0=20\nextra_font1=24\n";
    StartWithFonts(2, fonts);
    const Slots before = SlotsNow();
    EXPECT_EQ(GetSysFontHeight(1), 16) << "Chinese: the raw song font";

    std::string err;
    EXPECT_EQ(Change(1, &err), -1);
    EXPECT_EQ(err, "GDI: No place left for the system font of size 16.\n"
                   "GDI: Error in creating system logical fonts!\n");
    EXPECT_EQ(SystemInfo.language, 2);
    EXPECT_EQ(GetLangSwitchState(), 0);
    EXPECT_EQ(FileLanguage(), 2);
    ExpectSlots(before);
    EXPECT_EQ(Caption("w", "a"), "a cn");
    EXPECT_EQ(GetSysFontHeight(1), 16);
}

// A warm start builds the tables too: a further language then takes only
// its captions from its caption file, and every record stays whole.
TEST_F(LanguageTest, AWarmStartThenAFurtherLanguageTakesItsCaptions) {
    Res("string/gui_value2.cfg", kIndex2);
    EngineOverride warm(&EngineOps::IsWarmStart, +[] { return 1; });
    Files(Main("language=20\n"), kCvbs);
    std::string out;
    ASSERT_EQ(Build(&out), 1);
    UnloadGuiEtcFiles();
    EXPECT_EQ(IsLangReloadPending(), 1);
    EXPECT_EQ(LoadConfiguredLanguage(), 20);
    OutputCapture quiet;
    EXPECT_EQ(ReloadWinCaptions(), 1);
    quiet.Take();
    EXPECT_EQ(WinCaption("w"), "Okno");
    EXPECT_EQ(Caption("w", "a"), "A ru");
    EXPECT_EQ(Caption("displayset", "label"), "Metka");
    EXPECT_EQ(Caption("displayset", "lang_english"), "lang_english en");
}

TEST_F(LanguageTest, FirstTwoLanguagesDoNotRaiseTheFlag) {
    for (int code : {1, 2}) {
        StartIn(code);
        EXPECT_EQ(IsLangReloadPending(), 0) << code;
        EXPECT_EQ(SystemInfo.language, code);
        FreeWinInfo();
    }
}

TEST_F(LanguageTest, MissingLanguageTakesTheDeviceConfiguration) {
    struct Case {
        const char* menuinfo;
        int device;
        int expected;
    } cases[] = {{"", 2, 2}, {"language=0\n", 2, 2}, {"language=-4\n", 21, 21}, {"language=abc\n", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuinfo);
        ResetEngineStore();
        ResetStateStore();
        DeviceConfig config{};
        EngineGetDeviceConfig(&config);
        config.language = static_cast<uint32_t>(c.device);
        EngineSetDeviceConfig(0, &config);
        Files(Main(c.menuinfo), kCvbs);
        EngineCallLog log;
        OutputCapture quiet;
        EXPECT_EQ(LoadConfiguredLanguage(), c.expected);
        quiet.Take();
        EXPECT_EQ(SystemInfo.language, c.expected);
        EXPECT_EQ(GetDeviceConfig()->language, static_cast<uint32_t>(c.expected));
        std::vector<std::string> ops;
        for (const EngineCallRecord& call : log.Take())
            if (call.op != "EngineGetDeviceConfig") ops.push_back(call.op);
        EXPECT_EQ(ops, (std::vector<std::string>{"EngineSetDeviceConfig", "EngineSaveParams"}));
    }
}

TEST_F(LanguageTest, LanguageBelowOneBecomesEnglish) {
    EngineOverride zero(&EngineOps::GetDeviceConfig, +[](DeviceConfig* config) {
        *config = DeviceConfig{};
        return 0;
    });
    Files(Main(""), kCvbs);
    std::string out, err;
    ASSERT_EQ(Build(&out, &err), 1);
    EXPECT_EQ(err, "Language type is error! Set to English language default!\n");
    EXPECT_EQ(out, "s_language_type is 1\n");
    EXPECT_EQ(SystemInfo.language, 1);
    EXPECT_EQ(IsLangReloadPending(), 0);

    SystemInfo.language = -3;
    OutputCapture capture;
    EXPECT_EQ(ReloadWinCaptions(), 1);
    capture.Take();
    EXPECT_EQ(capture.Err(), "Language type is error! Set to English language default!\n");
    EXPECT_EQ(SystemInfo.language, 1);
}

TEST_F(LanguageTest, MissingCaptionFileKeepsTheCaptions) {
    StartIn(25);  // index 4: no gui_value4.cfg
    EXPECT_EQ(LoadConfiguredLanguage(), 25);
    OutputCapture capture;
    EXPECT_EQ(ReloadWinCaptions(), 1);
    capture.Take();
    const std::string line = "file can not find getctrlinfo!\nfile path:../res/string/gui_value4.cfg.\n";
    EXPECT_EQ(capture.Err(), line + line);
    EXPECT_EQ(WinCaption("w"), "w title");
    EXPECT_EQ(Caption("w", "a"), "a en");
}

TEST_F(LanguageTest, ShortCaptionFileLeavesTheRestAsTheyWere) {
    Res("string/gui_value2.cfg",
        "Russkij\n[winsCaptions]\nEkran\n[displayset]\nx\n\nMetka\n[w]\nA ru\n");
    StartIn(20);
    LoadConfiguredLanguage();
    OutputCapture capture;
    EXPECT_EQ(ReloadWinCaptions(), 1);
    capture.Take();
    EXPECT_EQ(capture.Out() + capture.Err(), "");
    EXPECT_EQ(WinCaption("displayset"), "Ekran");
    EXPECT_EQ(WinCaption("w"), "w title");  // [winsCaptions] had one line of two
    EXPECT_EQ(Caption("w", "a"), "A ru");
    EXPECT_EQ(Caption("w", "b"), "b en");
    EXPECT_EQ(Caption("displayset", "label"), "Metka");
}

TEST_F(LanguageTest, EmptyCaptionLineEmptiesTheCaption) {
    Res("string/gui_value2.cfg", "Russkij\n[winsCaptions]\n\nOkno\n[displayset]\nx\ny\n\n[w]\n");
    StartIn(20);
    LoadConfiguredLanguage();
    EXPECT_EQ(ReloadWinCaptions(), 1);
    EXPECT_EQ(WinCaption("displayset"), "");
    EXPECT_EQ(Caption("displayset", "label"), "");
}

TEST_F(LanguageTest, WindowCaptionsFromTheCaptionFile) {
    WinInfo infos[2] = {};
    // While the main configuration is loaded nothing is read.
    Res("string/gui_value2.cfg", kIndex2);
    Files(Main("language=20\n"), kCvbs);
    ASSERT_EQ(Build(), 1);
    EXPECT_EQ(ReadWinCaptionsFromFile("winsCaptions", infos, 2), 0);
    EXPECT_STREQ(infos[0].caption, "");
    UnloadGuiEtcFiles();
    SystemInfo.language = 20;

    EXPECT_EQ(ReadWinCaptionsFromFile("winsCaptions", infos, 2), 0);
    EXPECT_STREQ(infos[1].caption, "Okno");
    EXPECT_EQ(ReadWinCaptionsFromFile("nosection", infos, 2), -2);
    EXPECT_EQ(ReadWinCaptionsFromFile("winsCaptions", infos, 3), -3);  // the next header comes first
    EXPECT_EQ(ReadWinCaptionsFromFile("w", infos, 3), -3);              // the file ends first

    const std::string longCaption(40, 'L');
    Res("string/gui_value2.cfg", "R\n[winsCaptions]\n" + longCaption + "\n");
    OutputCapture capture;
    EXPECT_EQ(ReadWinCaptionsFromFile("winsCaptions", infos, 1), 0);
    capture.Take();
    EXPECT_EQ(capture.Out(), "!!!!!!!!!!!!!!!!!!!!~~~~~~~~~~~caption is too long!\n");
    EXPECT_EQ(std::string(infos[0].caption), std::string(31, 'L'));

    SystemInfo.language = 21;  // index 3: no file
    EXPECT_EQ(ReadWinCaptionsFromFile("winsCaptions", infos, 1), -1);
}

TEST_F(LanguageTest, ChangedCountsOnDiskAreNotTaken) {
    StartIn(1);
    std::string main = Main("language=1\n");
    main.replace(main.find("controlnumber=2"), 15, "controlnumber=5");
    Res("conf/1024x768.cfg", main);
    OutputCapture capture;
    EXPECT_EQ(ReloadWinCaptions(), 1);
    capture.Take();
    EXPECT_EQ(capture.Err(), "Window \"w\": controlnumber is 5 on disk, 2 kept from the start!\n");
    WinInfo info{};
    ASSERT_EQ(GetWinInfo("w", &info), 1);
    EXPECT_EQ(info.controlnumber, 2);
    // A window caption missing on disk fails the reload.
    main.replace(main.find("caption_lang0=w title"), 21, "caption_langX=w title");
    Res("conf/1024x768.cfg", main);
    OutputCapture missing;
    EXPECT_EQ(ReloadWinCaptions(), 0);
    missing.Take();
    EXPECT_NE(missing.Err().find("Load Window w failed!\n"), std::string::npos);
}

TEST_F(LanguageTest, LanguageListStrings) {
    Res("string/gui_value2.cfg", kIndex2);
    Res("string/gui_value5.cfg", "; comments first\n\n   Ellinika = name\n[winsCaptions]\n");
    StartIn(1);
    OutputCapture capture;
    ASSERT_EQ(InitLangBoxStrings(), 1);
    capture.Take();
    const char* text = nullptr;
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "lang_english en"}, {1, "lang_simp_cn en"}, {2, "Russkij"},
        {5, "   Ellinika"},      {7, "Default String"},  {14, "Default String"}};
    for (const auto& [index, name] : expected) {
        ASSERT_EQ(GetLangBoxString(index, &text), 1) << index;
        EXPECT_EQ(std::string(text), name) << index;
    }
    EXPECT_NE(capture.Err().find("langboxstring cfg can't find !\nfile path:../res/string/gui_value7.cfg.\n"),
              std::string::npos);
    EXPECT_EQ(GetLangBoxString(15, &text), 0);
    EXPECT_EQ(GetLangBoxString(-1, &text), 0);
    EXPECT_EQ(GetLangBoxString(0, nullptr), 0);
}

TEST_F(LanguageTest, LanguageListFailsOnAFileWithoutName) {
    struct Case {
        const char* file;
        const char* err;
    } cases[] = {
        {"[winsCaptions]\nEkran\n", "init langboxstring[3] failed!\n"},
        {"# only a comment\n\n", "read langboxstring cfg failed !\ninit langboxstring[3] failed!\n"},
    };
    StartIn(1);
    for (const Case& c : cases) {
        Res("string/gui_value2.cfg", kIndex2);
        {
            OutputCapture quiet;
            ASSERT_EQ(InitLangBoxStrings(), 1);
        }
        Res("string/gui_value3.cfg", c.file);
        OutputCapture capture;
        EXPECT_EQ(InitLangBoxStrings(), 0);
        capture.Take();
        EXPECT_EQ(capture.Err(), c.err);
        const char* text = nullptr;
        EXPECT_EQ(GetLangBoxString(0, &text), 0);  // the strings made are released
        EXPECT_EQ(GetLangBoxString(2, &text), 0);
        std::filesystem::remove("../res/string/gui_value3.cfg");
    }
}

TEST_F(LanguageTest, LanguageListWithoutTheDisplayWindow) {
    Files(Head(0), kCvbs);
    ASSERT_EQ(Build(), 1);
    OutputCapture capture;
    ASSERT_EQ(InitLangBoxStrings(), 1);
    capture.Take();
    const char* text = nullptr;
    ASSERT_EQ(GetLangBoxString(1, &text), 1);
    EXPECT_STREQ(text, "Default String");
    EXPECT_NE(capture.Err().find("3There is no window named \"displayset\"\n"), std::string::npos);
}

}  // namespace
