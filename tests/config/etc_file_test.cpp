// Configuration files read into memory and scanned per lookup: the line
// grammar, integers, truncation, the section and key tables, and the result
// codes of the in-memory operations.
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/etc_grammar.h"
#include "etc_fixture.h"

namespace {

// Checks the configuration file functions by writing small texts to disk and comparing what comes
// back with worked tables. A text is read either from an object loaded into memory or straight
// from the file by path, and Lookup runs the same question down both routes so that they cannot
// drift apart. Tests of changes work on the loaded object alone, through its section and key
// tables. The result codes tie the tests together: 0 success, -1 no file, object or buffer, -2 no
// such section, -3 no such key, -6 integer out of range, -7 null handle, -8 read-only.
class EtcFileTest : public EtcTest {
protected:
    // Looks a value up both ways, in a loaded object and in the file, and
    // checks that both agree.
    int Lookup(const std::string& path, const char* section, const char* key, std::string* value) {
        // Both buffers start with a marker, so a failed lookup that writes anything shows up.
        // Tables of failing cases expect this very text back.
        char fromMemory[256] = "untouched";
        char fromFile[256] = "untouched";
        LoadedEtc etc(path);
        // An ASSERT cannot be used in a function that returns a value. After a failed load the
        // lookup below still runs and gets -1 for the null object.
        EXPECT_NE(etc.get(), nullptr);
        const int memoryRc = GetValueFromEtc(etc.get(), section, key, fromMemory, sizeof fromMemory);
        const int fileRc = GetValueFromEtcFile(path.c_str(), section, key, fromFile, sizeof fromFile);
        EXPECT_EQ(memoryRc, fileRc) << "section " << section << " key " << key;
        EXPECT_STREQ(fromMemory, fromFile);
        *value = fromFile;
        return fileRc;
    }
};

TEST_F(EtcFileTest, Grammar) {
    // A key is trimmed on both sides and a value is kept byte for byte: "  \tk \t=  v w  " gives
    // key "k" and value "  v w  ". The marks ; and # cut a line only before the =, so "k;=v" is
    // key "k" with an empty value, while "k=v;w#x" keeps its whole tail. A repeated section is not
    // merged: with "[s]\n[s]\nk=2" the search stops in the first, empty one and answers -3.
    struct Case {
        const char* name;
        std::string file;
        const char* section;
        const char* key;
        int rc;
        const char* value;
    } cases[] = {
        {"plain", "[s]\nk=v\n", "s", "k", 0, "v"},
        {"blanks inside brackets", "[ \t s one \t]\nk=v\n", "s one", "k", 0, "v"},
        {"header without ]", "[s\nk=v\n", "s", "k", 0, "v"},
        {"header ended by ;", "[s;note]\nk=v\n", "s", "k", 0, "v"},
        {"header ended by #", "  [s#x]\nk=v\n", "s", "k", 0, "v"},
        {"blanks around key and value", "[s]\n  \tk \t=  v w  \n", "s", "k", 0, "  v w  "},
        {"; before = ends the key", "[s]\nk;=v\n", "s", "k", 0, ""},
        {"# before = ends the key", "[s]\nk#=v\n", "s", "k", 0, ""},
        {"; after = is value", "[s]\nk=v;w#x\n", "s", "k", 0, "v;w#x"},
        {"key without =", "[s]\nk\n", "s", "k", 0, ""},
        {"empty value", "[s]\nk=\n", "s", "k", 0, ""},
        {"value with =", "[s]\nk=a=b\n", "s", "k", 0, "a=b"},
        {"CRLF", "[s]\r\n\r\nk=v\r\nz=1\r\n", "s", "k", 0, "v"},
        {"CR alone", "[s]\rk=v\rz=1", "s", "z", 0, "1"},
        {"last line without end", "[s]\nk=v", "s", "k", 0, "v"},
        {"comment ;", "[s]\n;k=1\n", "s", "k", -3, "untouched"},
        {"comment # indented", "[s]\n \t#k=1\n", "s", "k", -3, "untouched"},
        {"blank lines skipped", "[s]\n\n \t \nk=v\n", "s", "k", 0, "v"},
        {"first key wins", "[s]\nk=1\nk=2\n", "s", "k", 0, "1"},
        {"first section wins", "[s]\nk=1\n[s]\nk=2\n", "s", "k", 0, "1"},
        {"empty first section wins", "[s]\n[s]\nk=2\n", "s", "k", -3, "untouched"},
        {"next header ends the section", "[a]\n[b]\nk=1\n", "a", "k", -3, "untouched"},
        {"names are case-sensitive", "[S]\nk=1\n", "s", "k", -2, "untouched"},
        {"keys are case-sensitive", "[s]\nK=1\n", "s", "k", -3, "untouched"},
        {"missing section", "[s]\nk=1\n", "t", "k", -2, "untouched"},
        {"empty file", "", "s", "k", -2, "untouched"},
        {"key above the first header", "k=1\n[s]\n", "s", "k", -3, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is overwritten for each row, which works because Lookup loads and
        // opens it anew.
        const std::string path = Write("grammar.cfg", c.file);
        std::string value;
        EXPECT_EQ(Lookup(path, c.section, c.key, &value), c.rc);
        EXPECT_EQ(value, c.value);
    }
}

// A line longer than 1023 bytes is still one line: its tail neither opens a
// section nor adds a key, and the following lines read as usual.
TEST_F(EtcFileTest, LongLinesStayWhole) {
    // With "long=" in front, the 1021 filler bytes put "[x]" at offset 1026, beyond the 1023-byte
    // mark. If the tail were taken as a line of its own, a section x could appear and swallow the
    // k below it.
    const std::string filler(1021, 'x');
    const std::string file = "[s]\nlong=" + filler + "[x]\nk=v\n" + "wide=" + std::string(3000, 'y') +
                             "\nafter=ok\n";
    const std::string path = Write("long.cfg", file);
    std::string value;
    EXPECT_EQ(Lookup(path, "s", "k", &value), 0);
    EXPECT_EQ(value, "v");
    EXPECT_EQ(Lookup(path, "s", "after", &value), 0);
    EXPECT_EQ(value, "ok");
    // The answer must be -2, no section, rather than -3: the bracketed tail has to stay part of
    // the value.
    EXPECT_EQ(Lookup(path, "x", "k", &value), -2);

    // Lookup cuts values at 255 characters, so the 3000-byte value needs a larger buffer and a
    // direct call.
    char buf[4096];
    EXPECT_EQ(GetValueFromEtcFile(path.c_str(), "s", "wide", buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), std::string(3000, 'y'));
}

// A file read in chunks splits into the same lines as the same bytes in
// memory, with every line end (LF, CR LF, CR, NUL), on either side of a
// chunk's end too.
TEST_F(EtcFileTest, AFileSplitsIntoTheLinesItsBytesHold) {
    // One byte short of a chunk, so the first character appended is the last byte of chunk one and
    // the second opens chunk two. With "\r\n" appended, the reader must remember the CR across the
    // refill, or the LF would yield an extra empty line.
    const std::string chunk(4095, 'a');  // the reader takes 4096 bytes at a time
    // The case with a NUL passes its length of 5, since a plain literal would end at the NUL. The
    // 9000-byte line covers two whole chunks and part of a third.
    const std::string cases[] = {
        "",
        "one",
        "a\nb\n",
        "a\r\nb\r\nc",
        "a\rb\r\rc\n\n",
        std::string("a\0b\nc", 5),
        chunk + "\r\nnext\n",  // CR ends a chunk, its LF begins the next
        chunk + "\r\rnext",
        chunk + "\n\nnext",
        chunk + "bc\rd",  // a line across the chunk's end
        std::string(9000, 'z') + "\nend",
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> expected;
        // The in-memory splitter supplies the expected lines, so this test proves agreement
        // between the two splitters, not that either is right alone. Each view is copied into a
        // string because a view owns no bytes.
        etc::LineCursor cursor(cases[i]);
        std::string_view text, raw;
        while (cursor.Next(text, raw)) expected.emplace_back(text);

        // Binary mode keeps the line ends as written on platforms that translate them in text
        // mode.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
            std::fopen(Write("lines.cfg", cases[i]).c_str(), "rb"), &std::fclose);
        ASSERT_NE(file, nullptr);
        std::vector<std::string> read;
        // Declared after the file handle, so it is destroyed before the file is closed.
        etc::StreamLines lines(file.get());
        while (lines.Next(text)) read.emplace_back(text);
        EXPECT_EQ(read, expected);
    }
}

TEST_F(EtcFileTest, KeysAboveTheFirstHeader) {
    const std::string path = Write("top.cfg", "; top\ntop=1\n[s]\nk=v\n");
    char buf[16] = "";
    // A null section name asks for the keys before the first header. The search ends at that
    // header, so k, which lies under [s], gives -3 below.
    EXPECT_EQ(GetValueFromEtcFile(path.c_str(), nullptr, "top", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "1");
    EXPECT_EQ(GetValueFromEtcFile(path.c_str(), nullptr, "k", buf, sizeof buf), -3);

    LoadedEtc etc(path);
    ASSERT_NE(etc.get(), nullptr);
    // The loaded form has no entry for the keys on top: one section with one key is all that
    // remains of the two assignments.
    ASSERT_EQ(etc->section_count, 1);
    EXPECT_STREQ(etc->sections[0].name, "s");
    EXPECT_EQ(etc->sections[0].key_count, 1);
}

TEST_F(EtcFileTest, Integers) {
    // The prefix picks the base: 0x is hexadecimal and a leading 0 octal, so "010" is 8. Leading
    // blanks are skipped, reading stops at the first character that does not fit, and text without
    // digits counts as 0 with success. Out of range gives -6 but still stores the nearest limit:
    // "0xFFFFFFFF" becomes INT_MAX and does not wrap to -1. The longest rows exceed 64 bits too,
    // so a wider intermediate type alone would not be enough.
    struct Case {
        const char* text;
        int rc;
        int value;
    } cases[] = {
        {"0x1F", 0, 31},
        {"0X10", 0, 16},
        {"010", 0, 8},
        {"12abc", 0, 12},
        {"abc", 0, 0},
        {"", 0, 0},
        {"  42", 0, 42},
        {"-0x10", 0, -16},
        {"2147483647", 0, INT_MAX},
        {"-2147483648", 0, INT_MIN},
        {"2147483648", -6, INT_MAX},
        {"-2147483649", -6, INT_MIN},
        {"99999999999", -6, INT_MAX},
        {"0xFFFFFFFF", -6, INT_MAX},
        {"-99999999999999999999999", -6, INT_MIN},
        {"99999999999999999999999", -6, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = Write("int.cfg", std::string("[s]\nn=") + c.text + "\n");
        LoadedEtc etc(path);
        // A value no row expects, so an output that was never written cannot pass.
        int fromMemory = -7777;
        int fromFile = -7777;
        EXPECT_EQ(GetIntValueFromEtc(etc.get(), "s", "n", &fromMemory), c.rc);
        EXPECT_EQ(GetIntValueFromEtcFile(path.c_str(), "s", "n", &fromFile), c.rc);
        EXPECT_EQ(fromMemory, c.value);
        EXPECT_EQ(fromFile, c.value);
        // FALSE asks for a search without creating. The section handle is the third route to the
        // same number and must give the same code and value.
        EtcSection* sec = FindSectionInEtc(etc.get(), "s", FALSE);
        int fromSection = -7777;
        EXPECT_EQ(GetIntValueFromEtcSec(sec, "n", &fromSection), c.rc);
        EXPECT_EQ(fromSection, c.value);
    }
}

TEST_F(EtcFileTest, FailedIntegerLeavesTheOutputAlone) {
    const std::string path = Write("int.cfg", "[s]\nn=5\n");
    LoadedEtc etc(path);
    // One variable goes through all four failing calls and is checked once at the end. Unlike -6,
    // which stores a limit, the codes -1, -2 and -3 store nothing.
    int n = -7777;
    EXPECT_EQ(GetIntValueFromEtc(etc.get(), "s", "missing", &n), -3);
    EXPECT_EQ(GetIntValueFromEtc(etc.get(), "t", "n", &n), -2);
    EXPECT_EQ(GetIntValueFromEtcFile(path.c_str(), "s", "missing", &n), -3);
    EXPECT_EQ(GetIntValueFromEtcFile(dir_.File("none.cfg").c_str(), "s", "n", &n), -1);
    EXPECT_EQ(n, -7777);
}

TEST_F(EtcFileTest, ValueIsCutToTheBuffer) {
    const std::string sixty(60, 'v');
    const std::string path = Write("cut.cfg", "[s]\nk=" + sixty + "\n");
    LoadedEtc etc(path);
    // The length includes the terminating NUL, so 32 leaves room for 31 characters and 1 yields an
    // empty string. The 60-character value loses its last character at 60 and is whole from 61 on.
    // A cut value still returns 0, so the caller cannot tell from the code.
    struct Case {
        int len;
        size_t expected;
    } cases[] = {{32, 31}, {1, 0}, {60, 59}, {61, 60}, {200, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        // Filled well past the largest length, 200, so that the byte just after the stated buffer
        // can be inspected.
        std::string memory(256, '#');
        std::string file(256, '#');
        EXPECT_EQ(GetValueFromEtc(etc.get(), "s", "k", memory.data(), c.len), 0);
        EXPECT_EQ(GetValueFromEtcFile(path.c_str(), "s", "k", file.data(), c.len), 0);
        EXPECT_EQ(std::string(memory.c_str()), sixty.substr(0, c.expected));
        EXPECT_EQ(std::string(file.c_str()), sixty.substr(0, c.expected));
        EXPECT_EQ(memory[c.len], '#');  // nothing written past the buffer
        EXPECT_EQ(file[c.len], '#');
    }
    // Without a buffer the file lookup only tells whether the key is there.
    EXPECT_EQ(GetValueFromEtcFile(path.c_str(), "s", "k", nullptr, 0), 0);
    // A missing key still gives -3 without a buffer, which is what makes the call usable as a test
    // for existence.
    EXPECT_EQ(GetValueFromEtcFile(path.c_str(), "s", "j", nullptr, 0), -3);
}

TEST_F(EtcFileTest, LoadingAndResultCodes) {
    EXPECT_EQ(LoadEtcFile(dir_.File("none.cfg").c_str()), nullptr);
    EXPECT_EQ(LoadEtcFile(dir_.Path().c_str()), nullptr);  // a directory reads as nothing
    EXPECT_EQ(UnloadEtcFile(nullptr), -1);

    // A null path is no error: it gives an empty object to be filled in memory, with room for 16
    // sections from the start.
    LoadedEtc empty(LoadEtcFile(nullptr));
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(empty->section_limit, 16);
    EXPECT_EQ(empty->section_count, 0);

    // An empty file loads as an object without sections, unlike a missing file, which gives null.
    LoadedEtc emptyFile(Write("empty.cfg", ""));
    ASSERT_NE(emptyFile.get(), nullptr);
    EXPECT_EQ(emptyFile->section_count, 0);

    char buf[8];
    EXPECT_EQ(GetValueFromEtc(nullptr, "s", "k", buf, sizeof buf), -1);
    // The object has no section "s", yet the answer is -1 and not -2: the null buffer is noticed
    // before the search.
    EXPECT_EQ(GetValueFromEtc(empty.get(), "s", "k", nullptr, 8), -1);
    EXPECT_EQ(GetValueFromEtcSec(nullptr, "k", buf, sizeof buf), -7);
    // The output pointer is null as well, and the null section decides the code.
    EXPECT_EQ(GetIntValueFromEtcSec(nullptr, "k", nullptr), -7);
    EXPECT_EQ(SetValueToEtcSec(nullptr, "k", "v"), -7);
    EXPECT_EQ(RemoveSectionInEtc(nullptr, "s"), -7);
    EXPECT_EQ(SaveEtcToFile(nullptr, dir_.File("x.cfg").c_str()), -7);
    EXPECT_EQ(FindSectionInEtc(nullptr, "s", TRUE), nullptr);
    EXPECT_EQ(FindSectionInEtc(empty.get(), nullptr, TRUE), nullptr);
    EXPECT_EQ(GetValueFromEtcFile(dir_.File("none.cfg").c_str(), "s", "k", buf, sizeof buf), -1);
}

// Builds numbered sections whose one key holds the section's number: 2 gives
// "[s0]\nk=0\n[s1]\nk=1\n".
std::string Sections(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    return text;
}

TEST_F(EtcFileTest, TablesGrow) {
    // The section table grows as soon as it is full, not when the next section arrives: 15
    // sections leave the limit at 16, the 16th makes it 24. Rounding down, the limits run 16, 24,
    // 36, 54, 81, 121, 181, 271, 406, 609, 913, 1369, and the last is the first above 1000.
    struct Case {
        int sections;
        int limit;
    // Half as much again each time: a file of many sections loads in linear
    // time (the slack stays under half the count).
    } cases[] = {{15, 16}, {16, 24}, {23, 24}, {24, 36}, {40, 54}, {1000, 1369}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        LoadedEtc etc(Write("grow.cfg", Sections(c.sections)));
        ASSERT_NE(etc.get(), nullptr);
        EXPECT_EQ(etc->section_count, c.sections);
        EXPECT_EQ(etc->section_limit, c.limit);
        char buf[8];
        // The last section was added after the final growth, and its value equals its index, so
        // finding it shows that name and content stayed together.
        const std::string last = "s" + std::to_string(c.sections - 1);
        EXPECT_EQ(GetValueFromEtc(etc.get(), last.c_str(), "k", buf, sizeof buf), 0);
        EXPECT_EQ(std::stoi(buf), c.sections - 1);
    }

    std::string keys = "[s]\n";
    for (int i = 0; i < 8; ++i) keys += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    LoadedEtc etc(Write("keys.cfg", keys));
    EtcSection* sec = FindSectionInEtc(etc.get(), "s", FALSE);
    ASSERT_NE(sec, nullptr);
    // The key table, unlike the section table, may be exactly full: eight keys keep the limit of 8
    // and only the ninth raises it to 12.
    EXPECT_EQ(sec->key_limit, 8);
    EXPECT_EQ(SetValueToEtcSec(sec, "k8", "8"), 0);
    EXPECT_EQ(sec->key_limit, 12);
    EXPECT_EQ(sec->key_count, 9);
    // The old keys must survive the move to the larger table along with the new one.
    for (int i = 0; i < 9; ++i) {
        int n = -1;
        EXPECT_EQ(GetIntValueFromEtcSec(sec, ("k" + std::to_string(i)).c_str(), &n), 0);
        EXPECT_EQ(n, i);
    }
    // Continues the growth by half from 12: 18, 27, 40, 60, 90, 135, 202. The 200 keys fit in the
    // last.
    for (int i = 9; i < 200; ++i)
        ASSERT_EQ(SetValueToEtcSec(sec, ("k" + std::to_string(i)).c_str(), "v"), 0);
    EXPECT_EQ(sec->key_limit, 202);
}

TEST_F(EtcFileTest, SettingInMemory) {
    LoadedEtc etc(Write("set.cfg", "[a]\nk=1\n"));
    char value[16] = "2";
    // A length of zero or less turns the lookup into a write: the buffer is then the input, and a
    // missing section or key is created. A caller who passes a computed length of 0 therefore
    // changes the object.
    EXPECT_EQ(GetValueFromEtc(etc.get(), "a", "k", value, 0), 0);  // replaces
    std::strcpy(value, "new");
    EXPECT_EQ(GetValueFromEtc(etc.get(), "b", "n", value, -1), 0);  // creates b
    EXPECT_EQ(etc->section_count, 2);

    char buf[16];
    EXPECT_EQ(GetValueFromEtc(etc.get(), "a", "k", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "2");
    EXPECT_EQ(GetValueFromEtc(etc.get(), "b", "n", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "new");
    EtcSection* b = FindSectionInEtc(etc.get(), "b", FALSE);
    ASSERT_NE(b, nullptr);
    // A section created in memory starts with room for 8 keys.
    EXPECT_EQ(b->key_limit, 8);

    // Reading never creates anything.
    EXPECT_EQ(GetValueFromEtc(etc.get(), "c", "n", buf, sizeof buf), -2);
    EXPECT_EQ(FindSectionInEtc(etc.get(), "c", FALSE), nullptr);
    EXPECT_EQ(etc->section_count, 2);

    // The call on a section handle follows the same rule, length 0 meaning write.
    EXPECT_EQ(GetValueFromEtcSec(b, "n", value, 0), 0);
    EXPECT_EQ(GetValueFromEtcSec(b, "missing", buf, sizeof buf), -3);
}

TEST_F(EtcFileTest, ReadOnlyObjectsAndSections) {
    LoadedEtc etc(Write("ro.cfg", "[a]\nk=1\n"));
    const int32_t limit = etc->section_limit;
    // A limit of 0 marks the object read-only, whatever its count says. The true limit is saved
    // first and put back afterwards.
    etc->section_limit = 0;
    char value[8] = "9";
    EXPECT_EQ(GetValueFromEtc(etc.get(), "b", "k", value, 0), -8);
    EXPECT_EQ(FindSectionInEtc(etc.get(), "b", TRUE), nullptr);  // no code in place of a pointer
    // The refusal must come before any clearing, which the unchanged count and the later lookup of
    // "a" confirm.
    EXPECT_EQ(RemoveSectionInEtc(etc.get(), "a"), -8);
    EXPECT_EQ(etc->section_count, 1);
    // With the object writable again, the -8 answers below can only come from the section's own
    // key limit.
    etc->section_limit = limit;

    EtcSection* a = FindSectionInEtc(etc.get(), "a", FALSE);
    ASSERT_NE(a, nullptr);
    const int32_t keyLimit = a->key_limit;
    a->key_limit = 0;
    EXPECT_EQ(SetValueToEtcSec(a, "k", "2"), -8);
    // Writing through the object respects the limit of the section it reaches, so both ways in are
    // closed.
    EXPECT_EQ(GetValueFromEtc(etc.get(), "a", "k", value, 0), -8);
    char buf[8];
    EXPECT_EQ(GetValueFromEtcSec(a, "k", buf, sizeof buf), 0);  // reading still works
    EXPECT_STREQ(buf, "1");
    a->key_limit = keyLimit;
}

TEST_F(EtcFileTest, RemovedSlotIsReused) {
    LoadedEtc etc(Write("rm.cfg", "[a]\nk=1\n[b]\nk=2\n[c]\nk=3\n[d]\nk=4\n"));
    // Slots are a, b, c, d. Removal empties a slot and moves nothing: its name becomes null and
    // its key count 0. Code that walks the table up to section_count must therefore skip null
    // names.
    EXPECT_EQ(RemoveSectionInEtc(etc.get(), "b"), 0);
    EXPECT_EQ(RemoveSectionInEtc(etc.get(), "c"), 0);
    EXPECT_EQ(RemoveSectionInEtc(etc.get(), "c"), -2);
    EXPECT_EQ(etc->sections[1].name, nullptr);
    EXPECT_EQ(etc->sections[1].key_count, 0);

    char buf[8];
    EXPECT_EQ(GetValueFromEtc(etc.get(), "b", "k", buf, sizeof buf), -2);
    char value[8] = "5";
    EXPECT_EQ(GetValueFromEtc(etc.get(), "e", "k", value, 0), 0);
    // Still 4, as the new section fills a hole instead of extending the table.
    EXPECT_EQ(etc->section_count, 4);
    EXPECT_STREQ(etc->sections[2].name, "e");  // the last removed slot

    const std::string out = dir_.File("saved.cfg");
    EXPECT_EQ(SaveEtcToFile(etc.get(), out.c_str()), 0);
    // Saving follows slot order, not order of creation, so e stands before d. The empty slot of b
    // leaves no trace, and a blank line follows each section.
    EXPECT_EQ(Read(out), "[a]\nk=1\n\n[e]\nk=5\n\n[d]\nk=4\n\n");
}

// ---- Indexed lookups ----

TEST_F(EtcFileTest, LookupsTakeTheFirstOfEqualNamesCaseIncluded) {
    // Enough keys that the index grows past its first tables.
    std::string text = "[s]\n";
    for (int i = 0; i < 300; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    text += "k5=second\nK5=upper\n=empty key\n[S]\nk0=upper section\n[s]\nk0=later section\nonly=later\n";
    const std::string path = Write("dups.cfg", text);
    // Besides duplicates, the rows try near misses: "k" and "k2990" share a prefix with real keys,
    // and "s " is not trimmed as a header in the file would be. The key "only" exists just in the
    // second [s], which the first one hides, hence -3.
    struct Case {
        const char* section;
        const char* key;
        int rc;
        const char* value;
    } cases[] = {
        {"s", "k0", 0, "0"},           {"s", "k299", 0, "299"},       {"s", "k5", 0, "5"},
        {"s", "K5", 0, "upper"},       {"s", "", 0, "empty key"},     {"S", "k0", 0, "upper section"},
        {"s", "only", -3, ""},         {"s", "k300", -3, ""},          {"s", "k", -3, ""},
        {"s", "k2990", -3, ""},        {"s ", "k0", -2, ""},          {"", "k0", -2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        std::string value;
        EXPECT_EQ(Lookup(path, c.section, c.key, &value), c.rc);
        // Failing rows leave the marker from Lookup in the value, not the empty text of the table,
        // so only successes are compared.
        if (c.rc == 0) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST_F(EtcFileTest, KeysAndSectionsChangedInMemoryAreFoundAfterwards) {
    LoadedEtc etc(LoadEtcFile(nullptr));
    ASSERT_NE(etc.get(), nullptr);
    char value[16];
    // Keys set one by one: the arrays move and the index grows under them.
    for (int i = 0; i < 500; ++i) {
        std::snprintf(value, sizeof value, "%d", i);
        ASSERT_EQ(GetValueFromEtc(etc.get(), "a", ("k" + std::to_string(i)).c_str(), value, 0), 0);
        int n = -1;
        // Reading back right after each write catches an index that falls behind at the very step
        // where a table grows.
        ASSERT_EQ(GetIntValueFromEtc(etc.get(), "a", ("k" + std::to_string(i)).c_str(), &n), 0) << i;
        ASSERT_EQ(n, i);
    }
    // A second pass after all the growth checks that earlier entries still lead to their own
    // values.
    for (int i = 0; i < 500; i += 7) {
        int n = -1;
        EXPECT_EQ(GetIntValueFromEtc(etc.get(), "a", ("k" + std::to_string(i)).c_str(), &n), 0);
        EXPECT_EQ(n, i);
    }
    EXPECT_EQ(GetValueFromEtc(etc.get(), "a", "k500", value, sizeof value), -3);

    // Sections made past the array's growth, removed, and made again in a
    // removed slot; a removed section uncovers a later one of its name.
    for (int i = 0; i < 40; ++i) {
        std::snprintf(value, sizeof value, "%d", i);
        ASSERT_EQ(GetValueFromEtc(etc.get(), ("s" + std::to_string(i)).c_str(), "k", value, 0), 0);
    }
    // Taken once all 41 sections exist. Refilling a hole does not grow the table, so the address
    // can be compared with the one found later.
    EtcSection* twin = FindSectionInEtc(etc.get(), "s3", FALSE);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(RemoveSectionInEtc(etc.get(), "s3"), 0);
    EXPECT_EQ(GetValueFromEtc(etc.get(), "s3", "k", value, sizeof value), -2);
    std::strcpy(value, "again");
    EXPECT_EQ(GetValueFromEtc(etc.get(), "s3", "k", value, 0), 0);
    EXPECT_EQ(FindSectionInEtc(etc.get(), "s3", FALSE), twin) << "in its old slot";
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(GetValueFromEtc(etc.get(), ("s" + std::to_string(i)).c_str(), "k", value, sizeof value), 0);
        EXPECT_STREQ(value, i == 3 ? "again" : std::to_string(i).c_str());
    }

    // A holder that shortens a section by hand is answered from what is left.
    EtcSection* a = FindSectionInEtc(etc.get(), "a", FALSE);
    ASSERT_NE(a, nullptr);
    // Key k20 has index 20 and falls outside a count of 10, while k9 is the last inside. An index
    // entry must therefore be checked against the current count before it is believed. Raising the
    // count to 500 brings k20 back, so the failed lookup must not discard its entry.
    a->key_count = 10;
    EXPECT_EQ(GetValueFromEtcSec(a, "k20", value, sizeof value), -3);
    EXPECT_EQ(GetValueFromEtcSec(a, "k9", value, sizeof value), 0);
    a->key_count = 500;
    EXPECT_EQ(GetValueFromEtcSec(a, "k20", value, sizeof value), 0);

    LoadedEtc twins(Write("twins.cfg", "[x]\nk=1\n[y]\nk=y\n[x]\nk=2\n"));
    // Removes only the first x, in slot 0. The name must then lead to slot 2, whose value is 2, so
    // forgetting the name altogether on removal would lose a live section.
    EXPECT_EQ(RemoveSectionInEtc(twins.get(), "x"), 0);
    EXPECT_EQ(GetValueFromEtc(twins.get(), "x", "k", value, sizeof value), 0);
    EXPECT_STREQ(value, "2") << "the removed section uncovers the later one of its name";
}

}  // namespace
