// Input-method tables: loading a ".tab" file with its companions, the key
// ranges, candidates in record order five a page, the phrases and the
// associations, and the refusal of files that do not hold together.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "ime_fixture.h"

namespace {

// GB2312 texts of the fixture's z records, two bytes a character in file order. In MiniTable these
// are records 4 to 11, declared here in that same order, so page tests can compare against them
// directly. kZhongguo and kZhongwen begin with kZhong's bytes, which is why LxBytes lists both
// phrases under 中.
const std::string kZhong = "\xD6\xD0", kZhong2 = "\xD6\xD3", kZhongguo = "\xD6\xD0\xB9\xFA",
                  kZhongwen = "\xD6\xD0\xCE\xC4", kZhu = "\xD6\xED", kZi = "\xD7\xD6",
                  kZou = "\xD7\xDF", kZuo = "\xD7\xF6";

// Each test gets its own folder, so no companion files are left over from another test. The loaded
// table belongs to the caller: it is either passed to FreeImeTable or handed to a CurrentTable,
// whose destructor frees it.
class ImeTableTest : public ::testing::Test {
protected:
    ImeTable* Load(const MiniTable& t) {
        path_ = t.WriteTo(dir_, "mini");
        // The path is kept so that a test can rewrite one companion file afterwards and load the
        // same table a second time.
        return LoadImeTable(path_.c_str());
    }
    TempDir dir_;
    std::string path_;
};

TEST_F(ImeTableTest, LoadingForcesFiveCandidatesAndTheDigitSelectionKeys) {
    ImeTable* t = Load(MiniTable{});
    ASSERT_NE(t, nullptr);
    // MiniTable writes 9 a page and the keys "asdfg", so neither value below can come from the
    // file.
    EXPECT_EQ(t->header.perPage, 5);
    EXPECT_STREQ(t->header.selectKeys, "12345");
    EXPECT_EQ(t->records.size(), 12u);
    EXPECT_TRUE(t->phrases && t->assoc);
    FreeImeTable(t);
}

TEST_F(ImeTableTest, APrefixListsEveryLongerCodeInRecordOrderFiveAPageAndWraps) {
    CurrentTable cur(Load(MiniTable{}));
    ASSERT_NE(cur.table, nullptr);
    CurrentTable::Type("z");
    using V = std::vector<std::string>;
    // The range of "z" is records 4 to 11. Eight records make a page of five starting at 4 and a
    // page of three starting at 9.
    EXPECT_EQ(CurrentTable::Candidates(), (V{kZhong, kZhong2, kZhongguo, kZhongwen, kZhu}));
    EXPECT_EQ(g_imeComp.more, 1);
    CurrentTable::NextPage();
    EXPECT_EQ(CurrentTable::Candidates(), (V{kZi, kZou, kZuo}));
    EXPECT_EQ(g_imeComp.cand[3][0], '\0') << "slots past the page are cleared";
    CurrentTable::NextPage();
    EXPECT_EQ(CurrentTable::Candidates(), (V{kZhong, kZhong2, kZhongguo, kZhongwen, kZhu}))
        << "the last page leads back to the first";

    // Type appends to the keys already held, so without this reset the next code would be
    // "zzhong".
    ResetComposition();
    CurrentTable::Type("zhong");
    EXPECT_EQ(CurrentTable::Candidates(), (V{kZhong, kZhong2, kZhongguo, kZhongwen}));
    // Pack puts five keys of six bits into key1, so the g (7) becomes 7 << 24 in key2. Of the four
    // records that share key1, only zhongguo has that value there.
    CurrentTable::Type("g");
    EXPECT_EQ(CurrentTable::Candidates(), (V{kZhongguo})) << "the sixth key is matched in key2";
}

TEST_F(ImeTableTest, ACodeWithoutRecordsKeepsThePreviousCandidates) {
    CurrentTable cur(Load(MiniTable{}));
    CurrentTable::Type("zh");
    const auto before = CurrentTable::Candidates();
    const int start = g_imeComp.rangeStart;
    // Type calls FillCandidates even after a failed search, so the old list survives only if
    // FindKeyRange leaves rangeStart alone when it finds nothing.
    CurrentTable::Type("x");
    EXPECT_EQ(g_imeComp.noMatch, 1);
    EXPECT_EQ(g_imeComp.count, 3) << "the key stays typed";
    EXPECT_EQ(CurrentTable::Candidates(), before);
    EXPECT_EQ(g_imeComp.rangeStart, start);
    // A key of no first-key range at all behaves the same.
    ResetComposition();
    // No record starts with b. TabBytes therefore writes 4 into both keyIndex[2] and keyIndex[3],
    // an empty range. The composition was just reset, so there are no earlier candidates to keep
    // and the count stays 0.
    CurrentTable::Type("b");
    EXPECT_EQ(g_imeComp.noMatch, 1);
    EXPECT_EQ(g_imeComp.candCount, 0);
}

TEST_F(ImeTableTest, CommittingACharacterOffersItsPhrasesWithoutIt) {
    CurrentTable cur(Load(MiniTable{}));
    CurrentTable::Type("zhong");
    CommitCandidate(g_imeComp.cand[0], 0);
    EXPECT_EQ(g_imeComp.count, 0);
    EXPECT_EQ(g_imeComp.assocMode, 1);
    // Phrases 0 and 2 start with 中. Each is offered without those two bytes, leaving 国 and 文, so
    // choosing one does not repeat the character already committed.
    EXPECT_EQ(CurrentTable::Candidates(), (std::vector<std::string>{"\xB9\xFA", "\xCE\xC4"}));

    // 钟 starts no phrase; a table without phrase files offers nothing.
    CommitCandidate(kZhong2.c_str(), 0);
    EXPECT_EQ(g_imeComp.candCount, 0);
    EXPECT_EQ(g_imeComp.assocMode, 0);
}

TEST_F(ImeTableTest, ATableWithoutCompanionsHasNoPhrasesOrAssociations) {
    MiniTable m;
    // This also makes TabBytes write a phrase count of 0, so the load has no reason to ask for
    // companions. With a count above 0 the missing files would refuse the table, as the lonely.tab
    // case further down shows.
    m.withCompanions = false;
    CurrentTable cur(Load(m));
    ASSERT_NE(cur.table, nullptr);
    EXPECT_FALSE(cur.table->phrases);
    CurrentTable::Type("zhongg");
    // The one match is zhongguo, whose word is phrase number 0 and not a character. With no phrase
    // file to look it up in, the candidate shows the replacement text.
    EXPECT_EQ(CurrentTable::Candidates(), (std::vector<std::string>{"error"}));
    CommitCandidate(kZhong.c_str(), 0);
    EXPECT_EQ(g_imeComp.candCount, 0);
    EXPECT_EQ(g_imeComp.assocMode, 0);
}

TEST_F(ImeTableTest, PhraseNumbersAndLengthsOutsideTheFileReadAsError) {
    MiniTable m;
    // This becomes phrase 3, a number inside the count of 4 and with proper offsets, so only its
    // length can make it fail.
    m.phrases.push_back(std::string(130, 'x'));  // longer than a phrase may be
    CurrentTable cur(Load(m));
    char buf[IME_MAX_PHRASE + 1];
    // The result is the length in bytes: phrase 1 is 安全, two characters of two bytes.
    EXPECT_EQ(ReadPhraseText(cur.table, 1, buf), 4);
    const struct {
        int number;
        const char* why;
    } cases[] = {{3, "130 bytes"}, {4, "past the count"}, {-1, "negative"}, {INT_MAX, "huge"}};
    for (const auto& c : cases) {
        // A failed read still returns the length of what it put in the buffer, here the 5 bytes of
        // "error", so the result alone does not tell failure from success. For INT_MAX an offset
        // of 4 + 4i does not fit in 32 bits, so the number has to be checked before it is used in
        // arithmetic.
        EXPECT_EQ(ReadPhraseText(cur.table, c.number, buf), 5) << c.why;
        EXPECT_STREQ(buf, "error") << c.why;
    }
}

TEST_F(ImeTableTest, LongPhrasesAreCutAtACharacterBoundaryAndShortOnesSkipOnlyWhatTheyHave) {
    MiniTable m;
    // 中 + ten more characters (22 bytes), and a one-byte phrase listed
    // under 中 by a hand-made association file below.
    m.phrases = {kZhong, "x"};
    for (int i = 0; i < 10; ++i) m.phrases[0] += kZi;
    // Both records share one code and hold phrase numbers, so the long and the one-byte phrase
    // appear together as candidates 0 and 1.
    m.recs = {{"zhong", 0}, {"zhong", 1}};
    CurrentTable cur(Load(m));
    ASSERT_NE(cur.table, nullptr);
    CurrentTable::Type("zhong");
    ASSERT_EQ(g_imeComp.candCount, 2);
    EXPECT_EQ(std::strlen(g_imeComp.cand[0]), 18u) << "nine whole characters, not half a tenth";
    EXPECT_STREQ(g_imeComp.cand[1], "x");

    // StoreCandidate on mixed text: an ASCII byte then pairs.
    const std::string mixed = "a" + std::string(kZhong) + kZhong + kZhong + kZhong + kZhong + kZhong +
                              kZhong + kZhong + kZhong + kZhong;
    // The text is 1 + 10 * 2 = 21 bytes and 19 are kept: the a and nine pairs. Cutting at 18, as
    // for the pure pairs above, would split the ninth character, so the boundary has to be found
    // by walking from the start and not by rounding to an even length.
    StoreCandidate(0, mixed.c_str(), static_cast<int>(mixed.size()));
    EXPECT_EQ(std::strlen(g_imeComp.cand[0]), 19u);

    // Association list of 中 naming the one-byte phrase: nothing is read
    // past it.
    std::string lx = m.LxBytes();
    // The index is 38 * 94 + 47 = 3619, the same row and column formula LxBytes uses. LxBytes
    // itself lists only phrase 0 there, because the x of phrase 1 lies below 0xB0.
    const int index = (0xD6 - 0xB0) * 94 + (0xD0 - 0xA1);
    int32_t start = 0;
    std::memcpy(&start, lx.data() + 4 * index, 4);
    int32_t one = 1;
    std::memcpy(lx.data() + 4 * (IME_ASSOC_CHARS + start), &one, 4);
    dir_.Write("mini.tab.lx", lx);
    // Two CurrentTable objects are alive from here on. Each frees its own table, and the later one
    // is destroyed first, so neither table is freed twice.
    CurrentTable again(LoadImeTable(path_.c_str()));
    CommitCandidate(kZhong.c_str(), 0);
    ASSERT_EQ(g_imeComp.candCount, 1);
    // The phrase still takes a candidate slot, but it has nothing left after its first character,
    // so the slot is empty.
    EXPECT_STREQ(g_imeComp.cand[0], "");
}

TEST_F(ImeTableTest, FilesThatDoNotHoldTogetherAreRefusedWithALine) {
    // One way to spoil a valid header, with the part of the error line that must name the spoiled
    // field.
    struct Case {
        const char* why;
        void (*change)(ImeTableHeader&);
        const char* line;
    };
    // The values sit just past the limits where that is possible. With 12 records a key index of
    // 12 is normal, since TabBytes writes it for every key above z, so 13 is the first bad one. A
    // record count of 13 likewise asks for one record more than the bytes that follow.
    const Case cases[] = {
        {"magic", [](ImeTableHeader& h) { std::memcpy(h.magic, "CCEGX", 6); }, "no input-method table"},
        {"key map above 62", [](ImeTableHeader& h) { h.keyMap[static_cast<unsigned char>('q')] = 63; }, "key map"},
        {"key index past the records", [](ImeTableHeader& h) { h.keyIndex[40] = 13; }, "key index"},
        {"negative record count", [](ImeTableHeader& h) { h.recordCount = -1; }, "key records"},
        {"record count whose size overflows", [](ImeTableHeader& h) { h.recordCount = INT_MAX; },
         "key records"},
        {"more records than the file holds", [](ImeTableHeader& h) { h.recordCount = 13; },
         "key records"},
        {"negative phrase count", [](ImeTableHeader& h) { h.phraseCount = -3; }, "phrase count"},
    };
    MiniTable m;
    for (const Case& c : cases) {
        ImeTableHeader h{};
        const std::string good = m.TabBytes();
        std::memcpy(&h, good.data(), sizeof h);
        c.change(h);
        // TabBytesAsIs writes the header untouched, whereas TabBytes would compute the counts and
        // the key index again and undo the change.
        const std::string path = dir_.Write("bad.tab", m.TabBytesAsIs(h));
        OutputCapture out;
        EXPECT_EQ(LoadImeTable(path.c_str()), nullptr) << c.why;
        // No companions are written for bad.tab, so a null result could have another cause. The
        // line on the error output shows that the intended check refused the file.
        EXPECT_NE(out.Err().find(c.line), std::string::npos) << c.why << ": " << out.Err();
    }
    // A table announcing phrases whose companions are missing.
    const std::string path = dir_.Write("lonely.tab", m.TabBytes());
    OutputCapture out;
    EXPECT_EQ(LoadImeTable(path.c_str()), nullptr);
    EXPECT_EQ(out.Out(), "Load Phrase/Assoc File error!\n");
    EXPECT_EQ(LoadImeTable(dir_.File("missing.tab").c_str()), nullptr);
    // Five bytes end before the magic's closing zero, so the file is too short for a header
    // although its beginning looks right.
    const std::string shortFile = dir_.Write("short.tab", "CCEGB");
    EXPECT_EQ(LoadImeTable(shortFile.c_str()), nullptr);
}

TEST(ImeTablePath, NamesStayInTheFolderAndPathsFitWithTheirCompanions) {
    // This has to outlive the case array, which keeps only its c_str() pointer.
    const std::string longName(240, 'n');
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"pinyin", true},  {"../etc/passwd", false}, {"sub/pinyin", false},
                 {"..", false},     {"a..b", false},          {"", false},
                 {longName.c_str(), false}};
    for (const auto& c : cases) {
        char out[IME_PATH_LEN];
        // The result is 0 for an accepted name and -1 for a refused one. Two dots are refused
        // anywhere in a name, even in "a..b", where they would not leave the folder.
        EXPECT_EQ(JoinImeTablePath("../res/ime/", c.name, out, sizeof out) == 0, c.ok) << c.name;
        if (c.ok) {
            EXPECT_STREQ(out, "../res/ime/pinyin.tab");
        }
    }
    // The longest name that still leaves room for ".phr" after ".tab".
    const std::string folder = "../res/ime/";
    // One byte is left for the closing zero and 8 for ".tab" and ".phr". Folder, name, both
    // endings and the zero then fill IME_PATH_LEN exactly, and one more letter has to be refused.
    const std::string fits(IME_PATH_LEN - 1 - folder.size() - 8, 'f');
    char out[IME_PATH_LEN];
    EXPECT_EQ(JoinImeTablePath(folder.c_str(), fits.c_str(), out, sizeof out), 0);
    EXPECT_EQ(JoinImeTablePath(folder.c_str(), (fits + "f").c_str(), out, sizeof out), -1);
}

// The start from the configuration: the built-in method and the tables.
class ImeStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        MiniTable{}.WriteTo(dir_, "mini");
        saved_ = ETCFILEPATH;
        ASSERT_EQ(PlaceStockBitmap("IMEctrlbtn", &picture_.bmp), 1);
    }
    void TearDown() override {
        // The methods are released while the fixture's picture and folder still exist; members are
        // destroyed only after TearDown.
        ReleaseAllInputMethods();
        PlaceStockBitmap("IMEctrlbtn", nullptr);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", saved_.c_str());
    }
    // The caller's lines follow imetabpath and so fall into the same [imeinfo] section. The folder
    // ends in a slash, like the one passed to JoinImeTablePath above. Each call writes main.cfg
    // again and points ETCFILEPATH at it.
    void Configure(const std::string& imeinfo) {
        const std::string cfg = dir_.Write("main.cfg", "[imeinfo]\nimetabpath=" + dir_.Path() + "/\n" + imeinfo);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", cfg.c_str());
    }
    TempDir dir_;
    std::string saved_;
    TestPicture picture_{4, 4, 0};
};

TEST_F(ImeStartTest, TheConfiguredTablesFollowTheBuiltInMethod) {
    Configure("imenumber=1\nime0=mini\n");
    OutputCapture out;
    ASSERT_EQ(StartInputMethods(), 1);
    // The printed number counts the configured tables from 0, while g_imeMethods holds the
    // built-in method at 0 and this table at 1.
    EXPECT_EQ(out.Out(), "IME: Loading Input Method 0: mini\n");
    EXPECT_EQ(g_imeMethodCount, 2);
    EXPECT_EQ(g_imeCurrentMethod, 1);
    EXPECT_EQ(g_imeCurrentTable, g_imeMethods[1]);
    EXPECT_STREQ(g_imeMethods[0]->header.name, "IntCode");
    EXPECT_STREQ(g_imeMethods[0]->header.label, "\xA1\xBE\xC4\xDA\xC2\xEB\xA1\xBF");
    EXPECT_EQ(g_imeState.chinese, 1);
    EXPECT_EQ(g_imeState.punct, 1);

    // The built-in method finds nothing; selecting it turns associations off.
    SelectInputMethod(0);
    EXPECT_EQ(g_imeAssocEnabled, 0);
    ResetComposition();
    // The key code comes from the built-in method's own key map. CurrentTable::Type is not used
    // because it assumes the fixture's a = 1 to z = 26.
    g_imeComp.keys[g_imeComp.count++] = g_imeCurrentTable->header.keyMap[static_cast<unsigned char>('a')];
    FindKeyRange();
    FillCandidates(g_imeComp.rangeStart);
    EXPECT_EQ(g_imeComp.noMatch, 1);
    // Releasing the current method with Chinese input on switches it off.
    SelectInputMethod(1);
    ReleaseInputMethod(1);
    EXPECT_EQ(g_imeState.chinese, 0);
    EXPECT_EQ(g_imeCurrentMethod, 0);
}

TEST_F(ImeStartTest, ABadConfigurationFailsTheWholeStart) {
    const struct {
        const char* imeinfo;
        const char* why;
    } cases[] = {
        {"imenumber=0\nime0=mini\n", "no tables"},
        {"imenumber=2\nime0=mini\n", "ime1 missing"},
        {"imenumber=1\nime0=../mini\n", "a name leaving the folder"},
        {"imenumber=1\nime0=nothere\n", "a table that cannot be read"},
    };
    for (const auto& c : cases) {
        Configure(c.imeinfo);
        OutputCapture out;
        EXPECT_EQ(StartInputMethods(), 0) << c.why;
        // In the "ime1 missing" case ime0 is a good table, so this also checks that a failure
        // partway leaves no earlier method behind, the built-in one included.
        for (ImeTable* t : g_imeMethods) EXPECT_EQ(t, nullptr) << c.why << ": released";
    }
    ETCFILEPATH[0] = '\0';
    OutputCapture out;
    EXPECT_EQ(StartInputMethods(), 0);
    EXPECT_EQ(out.Err(), "IME: Get imetab file path error!\n");
}

TEST_F(ImeStartTest, NineTablesAtMost) {
    std::string info = "imenumber=12\n";
    for (int i = 0; i < 12; ++i) info += "ime" + std::to_string(i) + "=mini\n";
    Configure(info);
    OutputCapture out;
    ASSERT_EQ(StartInputMethods(), 1);
    // The built-in method and nine tables. The other three entries are dropped without failing the
    // start, and repeating the same file is accepted.
    EXPECT_EQ(g_imeMethodCount, 10);
}

TEST(ImeShippedTable, OurPinyinTableLoadsAndFindsCommonWords) {
    // The path is relative, so the tests have to run from a directory that lies beside res.
    ImeTable* t = LoadImeTable("../res/ime/pinyin.tab");
    ASSERT_NE(t, nullptr);
    CurrentTable cur(t);
    CurrentTable::Type("zhongguo");
    ASSERT_GE(g_imeComp.candCount, 1);
    EXPECT_STREQ(g_imeComp.cand[0], kZhongguo.c_str());
    ResetComposition();
    CurrentTable::Type("ni");
    const auto c = CurrentTable::Candidates();
    EXPECT_NE(std::find(c.begin(), c.end(), "\xC4\xE3"), c.end()) << "ni gives 你 on its first page";
    CommitCandidate(kZhong.c_str(), 0);
    EXPECT_EQ(g_imeComp.assocMode, 1) << "our phrases starting with 中 are offered";
}

}  // namespace

// The fuzz target's seed: the small table and its companions in the
// target's input layout.
#include "fuzz_corpus.h"

namespace {

TEST(ImeFuzzSeeds, TheCommittedSeedIsTheFixturesTable) {
    const MiniTable m;
    const std::string tab = m.TabBytes(), phr = m.PhrBytes();
    std::string seed;
    MiniTable::PutInt(seed, static_cast<int32_t>(tab.size()));
    MiniTable::PutInt(seed, static_cast<int32_t>(phr.size()));
    // The layout is two 32-bit sizes, then the three files one after another. The association file
    // has no size of its own: it is whatever follows the first two.
    seed += tab + phr + m.LxBytes();
    if (fuzzcorpus::WriteRequested()) {
        fuzzcorpus::ClearFolders({"imetable"});
        fuzzcorpus::Write("imetable", "mini", seed);
    }
    // Without a write request this compares against the file on disk, so a change to MiniTable
    // fails here until the seed is written again. With one, it checks that the seed just written
    // reads back the same.
    EXPECT_EQ(TempDir::Read((fuzzcorpus::CorpusDir("imetable") / "mini").string()), seed);
}

}  // namespace
