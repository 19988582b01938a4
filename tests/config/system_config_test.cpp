// The window system's configuration files: which files serve the outputs,
// the start-up check, the in-memory copies and their release, the getters,
// the language hook and the mouse pair.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "capture.h"
#include "engine_fixture.h"
#include "etc_fixture.h"

namespace {

// The mouse pair 4 7 and language 1 are the values that the tests look for in the main file. Some
// tests also compare the whole file with this string byte for byte.
const std::string kMain = "[system]\ngal_engine=windib\n[mouse]\nmou_scale=4\nmou_thresh=7\n[menuinfo]\nlanguage=1\n";
const std::string kSystemCvbs = "[system]\ngal_engine=windib\n[menuinfo]\nwin_width=640\n";

// Runs from <scratch>/bin, so "../res/conf/" is the scratch directory's.
class SystemConfigTest : public EtcTest {
protected:
    // SystemInfo is saved before a test can change it, and the bin directory has to exist before
    // chdir. The old working directory is kept because it belongs to the whole process, not to one
    // test.
    void SetUp() override {
        EtcTest::SetUp();
        ResetStateStore();
        savedInfo_ = SystemInfo;
        std::filesystem::create_directories(dir_.File("bin"));
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        cwd_ = cwd;
        ASSERT_EQ(chdir(dir_.File("bin").c_str()), 0);
    }
    // Copies, paths, switch state and SystemInfo are all global, so each is put back here;
    // otherwise the next test would start with this one's configuration. The working directory
    // returns before the base fixture cleans up.
    void TearDown() override {
        TermEtcFiles();
        ETCFILEPATH[0] = '\0';
        CVBSETCFILEPATH[0] = '\0';
        SetLangSwitchState(0);
        SystemInfo = savedInfo_;
        ResetStateStore();
        EXPECT_EQ(chdir(cwd_.c_str()), 0);
        EtcTest::TearDown();
    }
    std::string Conf(const std::string& name, const std::string& text) {
        return Write("res/conf/" + name, text);
    }
    void BothFiles() {
        Conf("1024x768.cfg", kMain);
        Conf("720x576.cfg", kSystemCvbs);
    }

    std::string cwd_;
    MenuInfo savedInfo_{};
};

// Outputs 1 and 2 take the 720x576 file as their main file, so both paths then name the same file.
// The ids 0, 3 and 4 take the 1024x768 file. The second path does not depend on the current
// output.
TEST_F(SystemConfigTest, FilesChosenByTheCurrentOutput) {
    BothFiles();
    struct Case {
        int id;
        const char* main;
    } cases[] = {
        {3, "../res/conf/1024x768.cfg"}, {1, "../res/conf/720x576.cfg"}, {2, "../res/conf/720x576.cfg"},
        {0, "../res/conf/1024x768.cfg"}, {4, "../res/conf/1024x768.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetCurDispDev(c.id);
        EXPECT_EQ(LocateEtcFiles(), 1);
        EXPECT_STREQ(ETCFILEPATH, c.main);
        EXPECT_STREQ(CVBSETCFILEPATH, "../res/conf/720x576.cfg");
    }
}

TEST_F(SystemConfigTest, MainFileMustNameTheGraphicsEngine) {
    struct Case {
        const char* name;
        std::string main;
    } cases[] = {
        {"no gal_engine", "[system]\nial_engine=Win\n"},
        {"gal_engine in another section", "[mouse]\ngal_engine=windib\n[system]\n"},
        {"gal_engine above every header", "gal_engine=windib\n[system]\n"},
        {"no file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous case has to go first, because the "no file" case writes none
        // and would otherwise find it.
        std::filesystem::remove(dir_.File("res/conf/1024x768.cfg"));
        if (!c.main.empty()) Conf("1024x768.cfg", c.main);
        Conf("720x576.cfg", kSystemCvbs);
        // The two marker strings show that a failed start leaves both paths untouched, rather than
        // emptied or half set.
        std::strcpy(ETCFILEPATH, "before");
        std::strcpy(CVBSETCFILEPATH, "before");

        OutputCapture out;
        EXPECT_EQ(InitEtcFiles(), 0);
        EXPECT_EQ(out.Err(), "MISC: Can not locate your configure file or bad files!\n");
        EXPECT_EQ(out.Out(), "");
        EXPECT_STREQ(ETCFILEPATH, "before");
        EXPECT_STREQ(CVBSETCFILEPATH, "before");
        EXPECT_EQ(hGuiEtc, nullptr);
        EXPECT_EQ(hCvbsGuiEtc, nullptr);
    }
}

// A bad main file prints a line, but a missing second file only gives the result 0. The main copy
// loaded before the failure stays in memory, which the second half of the test relies on.
TEST_F(SystemConfigTest, MissingSecondFileFailsSilently) {
    Conf("1024x768.cfg", kMain);
    OutputCapture out;
    EXPECT_EQ(InitEtcFiles(), 0);
    EXPECT_EQ(out.Err(), "");

    // A second try loads only what is missing: the main copy is kept.
    EtcFile* main = hGuiEtc;
    ASSERT_NE(main, nullptr);
    Conf("720x576.cfg", kSystemCvbs);
    EXPECT_EQ(LoadGuiEtcFiles(), 1);
    EXPECT_EQ(hGuiEtc, main);
    EXPECT_NE(hCvbsGuiEtc, nullptr);
    TermEtcFiles();
    EXPECT_EQ(hGuiEtc, nullptr);
    EXPECT_EQ(hCvbsGuiEtc, nullptr);
}

// While the copies are loaded the getters answer from memory; after the
// release every lookup reads the file as it is on disk.
TEST_F(SystemConfigTest, CopiesLiveOnlyDuringTheStart) {
    BothFiles();
    ASSERT_EQ(InitEtcFiles(), 1);
    ASSERT_NE(hGuiEtc, nullptr);
    ASSERT_NE(hCvbsGuiEtc, nullptr);
    EtcFile* loaded = hGuiEtc;
    EXPECT_EQ(LoadGuiEtcFiles(), 1);
    EXPECT_EQ(hGuiEtc, loaded);

    // Both files change on disk while their copies are loaded, so the old values 4 and 640 can
    // only come from memory. After the unload the same lookups give 6 and 600.
    Conf("1024x768.cfg", "[system]\ngal_engine=windib\n[mouse]\nmou_scale=6\n");
    Conf("720x576.cfg", "[system]\ngal_engine=windib\n[menuinfo]\nwin_width=600\n");
    int n = 0;
    EXPECT_EQ(GetGuiEtcIntValue("mouse", "mou_scale", &n), 0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(GetCvbsGuiEtcIntValue("menuinfo", "win_width", &n), 0);
    EXPECT_EQ(n, 640);

    UnloadGuiEtcFiles();
    EXPECT_EQ(hGuiEtc, nullptr);
    EXPECT_EQ(hCvbsGuiEtc, nullptr);
    EXPECT_EQ(GetGuiEtcIntValue("mouse", "mou_scale", &n), 0);
    EXPECT_EQ(n, 6);
    // The getters tell failures apart: -3 for a key missing from a section that exists, -2 for a
    // section that is missing, here [menuinfo] in the rewritten main file.
    EXPECT_EQ(GetGuiEtcIntValue("mouse", "mou_thresh", &n), -3);  // removed on disk
    char buf[16];
    EXPECT_EQ(GetGuiEtcValue("menuinfo", "language", buf, sizeof buf), -2);
    EXPECT_EQ(GetCvbsGuiEtcValue("menuinfo", "win_width", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "600");
    EXPECT_STREQ(ETCFILEPATH, "../res/conf/1024x768.cfg");  // the paths stay
}

// Only the pairs 1 0, 3 5, 4 7 and 6 10 are accepted. Anything else falls back to 2 3, and both
// LoadMouseParams and GetMouseParams then answer 0, though the values are still filled in. With a
// leading zero 010 reads as 8, and 6 8 is no pair.
TEST_F(SystemConfigTest, MousePairFromTheMainFile) {
    struct Case {
        const char* name;
        const char* mouse;
        int result;
        int scale;
        int thresh;
    } cases[] = {
        {"1 0", "mou_scale=1\nmou_thresh=0\n", 1, 1, 0},
        {"3 5", "mou_scale=3\nmou_thresh=5\n", 1, 3, 5},
        {"4 7 hex", "mou_scale=0x4\nmou_thresh=7\n", 1, 4, 7},
        {"6 10", "mou_scale=6\nmou_thresh=10\n", 1, 6, 10},
        {"scale 5", "mou_scale=5\nmou_thresh=5\n", 0, 2, 3},
        {"2 3", "mou_scale=2\nmou_thresh=3\n", 0, 2, 3},
        {"6 010 reads octal", "mou_scale=6\nmou_thresh=010\n", 0, 2, 3},
        {"out of range", "mou_scale=99999999999\nmou_thresh=5\n", 0, 2, 3},
        {"no keys keeps 6 10", "", 1, 6, 10},
        {"only the scale", "mou_scale=4\n", 0, 2, 3},  // (4, 10) is no pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conf("1024x768.cfg", std::string("[system]\ngal_engine=windib\n[mouse]\n") + c.mouse);
        Conf("720x576.cfg", kSystemCvbs);
        ASSERT_EQ(InitEtcFiles(), 1);
        // The pair in force before the load matters, since a key missing from the file keeps its
        // old value. Without keys 6 10 stays and is valid; with only mou_scale=4 the result is 4
        // 10, which is refused.
        ASSERT_EQ(SetMouseParams(6, 10), 1);
        EXPECT_EQ(LoadMouseParams(), c.result);
        int scale = -1, thresh = -1;
        EXPECT_EQ(GetMouseParams(&scale, &thresh), c.result);
        EXPECT_EQ(scale, c.scale);
        EXPECT_EQ(thresh, c.thresh);
        // A loaded copy is kept by later starts, so without this release the next case would still
        // read the file of this one.
        TermEtcFiles();
    }
}

TEST_F(SystemConfigTest, MousePairSetters) {
    struct Case {
        int scale, thresh, valid;
    } cases[] = {{1, 0, 1}, {3, 5, 1}, {4, 7, 1}, {6, 10, 1}, {2, 3, 0},
                 {0, 0, 0}, {3, 7, 0}, {-1, 0, 0}, {10, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.thresh);
        EXPECT_EQ(IsValidMouseParams(c.scale, c.thresh), c.valid);
        // Each case starts from the valid pair 4 7, so a refused pair can be seen to change
        // nothing. The fallback pair 2 3 is itself refused by the setter.
        ASSERT_EQ(SetMouseParams(4, 7), 1);
        EXPECT_EQ(SetMouseParams(c.scale, c.thresh), c.valid);
        int scale = 0, thresh = 0;
        EXPECT_EQ(GetMouseParams(&scale, &thresh), 1);
        EXPECT_EQ(scale, c.valid ? c.scale : 4);
        EXPECT_EQ(thresh, c.valid ? c.thresh : 7);
    }
}

// Saving the pair goes through the language hook, which writes nothing.
TEST_F(SystemConfigTest, SavingTheMousePairLeavesTheFile) {
    BothFiles();
    ASSERT_EQ(LocateEtcFiles(), 1);
    // The pair 1 0 differs from the 4 7 in the file, so a save that did write would show in the
    // comparison.
    ASSERT_EQ(SetMouseParams(1, 0), 1);
    SaveMouseParams();
    EXPECT_EQ(Read(dir_.File("res/conf/1024x768.cfg")), kMain);
}

TEST_F(SystemConfigTest, LanguageHook) {
    BothFiles();
    ASSERT_EQ(LocateEtcFiles(), 1);
    SystemInfo.language = 1;

    // Only the key "language" in the section "menuinfo" acts. A longer key with the same
    // beginning, or the same key in another section, returns 0 and changes nothing.
    EXPECT_EQ(SetValueToGuiEtc("menuinfo", "language_num", "7"), 0);
    EXPECT_EQ(SetValueToGuiEtc("mouse", "language", "7"), 0);
    EXPECT_EQ(SystemInfo.language, 1);
    EXPECT_EQ(GetLangSwitchState(), 0);

    // A change this configuration cannot make fonts for fails whole: the
    // language, the switch state and the file stay as they were (the change
    // itself is tested with fonts in language_test.cpp).
    {
        OutputCapture quiet;
        EXPECT_EQ(SetValueToGuiEtc("menuinfo", "language", "2"), -1);
    }
    EXPECT_EQ(SystemInfo.language, 1);
    EXPECT_EQ(GetLangSwitchState(), 0);
    EXPECT_EQ(Read(dir_.File("res/conf/1024x768.cfg")), kMain);

    EXPECT_EQ(SetLangSwitchState(0), 0);
    EXPECT_EQ(GetLangSwitchState(), 0);
}

// The application writes the language into the main file and the next
// lookup, after the start, sees it.
TEST_F(SystemConfigTest, LanguageWrittenToTheMainFile) {
    BothFiles();
    ASSERT_EQ(InitEtcFiles(), 1);
    // The copies must be released before the write. While they are loaded the getters answer from
    // memory and would still give language 1.
    UnloadGuiEtcFiles();
    ASSERT_EQ(SetValueToEtcFile(ETCFILEPATH, "menuinfo", "language", "2"), 0);
    int language = 0;
    EXPECT_EQ(GetGuiEtcIntValue("menuinfo", "language", &language), 0);
    EXPECT_EQ(language, 2);
    char engine[16];
    // Reading a key of another section shows that writing one value kept the rest of the file.
    EXPECT_EQ(GetGuiEtcValue("system", "gal_engine", engine, sizeof engine), 0);
    EXPECT_STREQ(engine, "windib");
}

}  // namespace
