// The charset records: name acceptance, character lengths and offsets, word
// splitting and the conversions to and from UCS-2.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "text.h"

namespace {

// Checks the function records behind the charsets against literal tables, then sweeps whole byte
// and value ranges for what the rows miss. Tests fetch a record by canonical name through Charset;
// a missing name is reported as a failure, yet the ISO8859-1 record is returned so that the
// reference stays valid and the test runs on, which requires that record to exist. ToUnicode and
// FromUnicode carry bytes to a value and back for the conversion and round-trip tests. The Arabic
// tests also depend on state outside the call: the text named by a live CharsetTextScope.
const CharsetOps& Charset(const char* name) {
    const CharsetOps* ops = GetCharsetOpsByName(name);
    if (!ops) ADD_FAILURE() << "no charset " << name;
    return ops ? *ops : *GetCharsetOpsByName("ISO8859-1");
}

// Views the same bytes as unsigned without copying them, so the pointer is good only as long as
// the string it came from.
const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Hands over the whole string as one character, with its size as the length; a two-byte pair
// therefore goes in with length 2.
UChar16 ToUnicode(const CharsetOps& ops, const std::string& bytes) {
    const auto* m = U(bytes.c_str());
    return ops.to_unicode(m, static_cast<int>(bytes.size()));
}

// Keeps exactly the number of bytes the record reports, so the result does not depend on a
// terminating zero. A count of zero or less becomes the empty string, which the tables compare
// against for a refused value.
std::string FromUnicode(const CharsetOps& ops, UChar16 wc) {
    // from_unicode is given no buffer size, so the room must suffice beforehand: eight bytes
    // against the four of the longest character in the table below.
    unsigned char out[8] = {};
    const int n = ops.from_unicode(wc, out);
    return std::string(reinterpret_cast<char*>(out), n > 0 ? static_cast<size_t>(n) : 0);
}

// ---- The table and the look-ups by name ----

TEST(Charsets, EveryRecordIsFoundByItsNameWithItsShape) {
    struct Case {
        const char* name;
        // For the two-byte sets this is rows times columns of the glyph grid: BIG5 has 94 * 157 =
        // 14758, JISX0208-1 has 46 * 189 = 8694, and GB2312-0 has 87 * 94 = 8178.
        int nrChars;
        int bytesPerChar;
        // Differs from bytesPerChar for UTF-8 alone, whose characters vary in length: 2 against 4.
        int maxLen;
        uint32_t defChar;
    } cases[] = {
        {"US-ASCII", 128, 1, 1, 0x20},     {"ISO8859-16", 256, 1, 1, 0x20},
        {"ISO8859-15", 256, 1, 1, 0x20},   {"ISO8859-14", 256, 1, 1, 0x20},
        {"ISO8859-13", 256, 1, 1, 0x20},   {"ISO8859-11", 256, 1, 1, 0x20},
        {"ISO8859-10", 256, 1, 1, 0x20},   {"ISO8859-9", 256, 1, 1, 0x20},
        {"ISO8859-7", 256, 1, 1, 0x20},    {"ISO8859-6", 256, 1, 1, 0x20},
        {"ISO8859-5", 256, 1, 1, 0x20},    {"ISO8859-4", 256, 1, 1, 0x20},
        {"ISO8859-3", 256, 1, 1, 0x20},    {"ISO8859-2", 256, 1, 1, 0x20},
        {"ISO8859-1", 256, 1, 1, 0x20},    {"GBK", 24130, 2, 2, 0xA1A1},
        {"GB2312-0", 8178, 2, 2, 0xA1A1},  {"BIG5", 14758, 2, 2, 0x40A1},
        {"EUC-KR", 8836, 2, 2, 0xA1A1},    {"JISX0201-1", 190, 1, 1, 0x20},
        {"JISX0208-1", 8694, 2, 2, 0x4081}, {"UTF-8", 65535, 2, 4, 0xA1A1},
    };
    // Adding a charset without adding its row here stops the build, so no record can escape this
    // test unnoticed.
    static_assert(std::size(cases) == CHARSET_COUNT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CharsetOps* ops = GetCharsetOpsByName(c.name);
        ASSERT_NE(ops, nullptr);
        EXPECT_STREQ(ops->name, c.name);
        EXPECT_EQ(ops->nr_chars, c.nrChars);
        EXPECT_EQ(ops->bytes_per_char, c.bytesPerChar);
        EXPECT_EQ(ops->bytes_maxlen_char, c.maxLen);
        EXPECT_EQ(ops->def_char, c.defChar);
        // Each canonical name designates its own record; only GB 2312 is
        // taken first by GBK, which reads the same text.
        EXPECT_EQ(MatchCharsetOps(c.name),
                  std::strcmp(c.name, "GB2312-0") == 0 ? GetCharsetOpsByName("GBK") : ops);
        // Unlike the match above, this asks the given record itself, so GB2312-0 needs no
        // exception here.
        EXPECT_EQ(IsCharsetOpsOfName(c.name, ops), 1);
    }
}

TEST(Charsets, MatchAcceptsAliasesAndRefusesOthers) {
    // Matching ignores case and looks for a known name inside the given one, which is why a prefix
    // of X does no harm as long as GBK still lies within the part that counts.
    struct Case {
        const char* name;
        const char* record;  // nullptr: refused
    } cases[] = {
        {"iso8859-15", "ISO8859-15"},  {"LATIN1", "ISO8859-1"},     {"GB2312-0", "GBK"},
        {"SHIFT_JIS", "JISX0208-1"},   {"KOI8-R", nullptr},         {"us-ascii", "US-ASCII"},
        {"ANSI_ASCII", "US-ASCII"},    {"ISO-8859-10", "ISO8859-10"}, {"latin10", "ISO8859-16"},
        {"Latin9", "ISO8859-15"},      {"latin8", "ISO8859-14"},    {"LATIN7", "ISO8859-13"},
        {"TIS-620", "ISO8859-11"},     {"latin6", "ISO8859-10"},    {"latin5", "ISO8859-9"},
        {"greek", "ISO8859-7"},        {"Arabic", "ISO8859-6"},     {"cyrillic", "ISO8859-5"},
        {"LATIN4", "ISO8859-4"},       {"LATIN3", "ISO8859-3"},     {"LATIN2", "ISO8859-2"},
        {"gbk", "GBK"},                {"big5", "BIG5"},            {"KSC5601.1987-0", "EUC-KR"},
        {"euc-kr", "EUC-KR"},          {"KSC5601", nullptr},        {"JISX0201.1976-1", "JISX0201-1"},
        {"jisx0201", nullptr},         {"jisx0208.1983-1", "JISX0208-1"}, {"utf8", "UTF-8"},
        {"ISO8859-8", nullptr},        {"ISO8859-12", "ISO8859-1"},  // holds "8859-1"
        {"", nullptr},                 {"latin", nullptr},
        // Only the first 16 characters count.
        {"XXXXXXXXXXXXXXXXGBK", nullptr}, {"XXXXXXXXXXXXXGBK", "GBK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CharsetOps* ops = MatchCharsetOps(c.name);
        // A refused row must be settled before the other branch, since a null record name cannot
        // be compared as a string.
        if (!c.record) {
            EXPECT_EQ(ops, nullptr);
        } else {
            ASSERT_NE(ops, nullptr);
            EXPECT_STREQ(ops->name, c.record);
        }
    }
    EXPECT_EQ(MatchCharsetOps(nullptr), nullptr);
}

TEST(Charsets, GetByNameWantsTheCanonicalNameInAnyCase) {
    // Comparing addresses and not names shows that a look-up yields the one shared record; other
    // code may therefore compare records by pointer, as the tests here do.
    EXPECT_EQ(GetCharsetOpsByName("gb2312-0"), &Charset("GB2312-0"));
    EXPECT_EQ(GetCharsetOpsByName("utf-8"), &Charset("UTF-8"));
    // The whole name has to agree apart from case: an alias, a missing "-0", one trailing space or
    // a long tail is enough to be refused, even where MatchCharsetOps would accept the name.
    for (const char* refused : {"LATIN1", "GB2312", "ISO8859-1 ", "", "UTF-8XXXXXXXXXXXXXXX"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(GetCharsetOpsByName(refused), nullptr);
    }
    EXPECT_EQ(GetCharsetOpsByName(nullptr), nullptr);
}

// Several records may accept one name. MatchCharsetOps has to settle on one of them, while
// IsCharsetOpsOfName answers for the record it is handed, and the relation is one-way: GBK accepts
// GB2312-0, but GB2312-0 does not accept GBK.
TEST(Charsets, IsOfNameTellsEveryRecordThatAccepts) {
    EXPECT_EQ(IsCharsetOpsOfName("GB2312-0", &Charset("GBK")), 1);
    EXPECT_EQ(IsCharsetOpsOfName("GB2312-0", &Charset("GB2312-0")), 1);
    EXPECT_EQ(IsCharsetOpsOfName("GB2312-0", &Charset("BIG5")), 0);
    EXPECT_EQ(IsCharsetOpsOfName("GBK", &Charset("GB2312-0")), 0);
    // "ISO8859-15" contains "8859-1", so the ISO8859-1 record accepts it as well. MatchCharsetOps
    // still has to return ISO8859-15 for it, so the more specific record must win over the shorter
    // name.
    EXPECT_EQ(IsCharsetOpsOfName("ISO8859-15", &Charset("ISO8859-1")), 1);
    EXPECT_EQ(IsCharsetOpsOfName(nullptr, &Charset("GBK")), 0);
    EXPECT_EQ(IsCharsetOpsOfName("GBK", nullptr), 0);
}

// ---- Character lengths and offsets ----

TEST(Charsets, TwoByteLengthsAndOffsets) {
    struct Case {
        const char* charset;
        const char* bytes;
        int len;        // given length
        // Zero means that the bytes do not begin with a character of the charset: a first or
        // second byte out of range, or a length too short for a pair.
        int first;      // len_first_char
        // Row times columns plus column. GBK has 190 columns and skips 0x7F, so 0x7E is column
        // 0x3E and 0x80 is 0x3F. BIG5 jumps from 0x7E (62) to 0xA1 (63). Shift-JIS keeps 0x7F as a
        // column, and first byte 0xE0 continues with row 31 straight after 0x9F, which is row 30.
        unsigned offset;
    } cases[] = {
        {"GBK", "\x81\x40", 2, 2, 0},
        {"GBK", "\x81\x7E", 2, 2, 0x3E},
        {"GBK", "\x81\x7F", 2, 0, 0},
        {"GBK", "\x81\x80", 2, 2, 0x3F},
        {"GBK", "\xFE\xFE", 2, 2, 125 * 190 + 0xBE - 1},
        {"GBK", "\x80\x40", 2, 0, 0},
        {"GB2312-0", "\xA1\xA1", 2, 2, 0},
        {"GB2312-0", "\xB0\xA1", 2, 2, 15 * 94},
        {"GB2312-0", "\xFE\xFE", 2, 2, 93 * 94 + 93},
        {"GB2312-0", "\xB0\xA1", 1, 0, 0},
        {"GB2312-0", "\xB0\x41", 2, 0, 0},
        {"BIG5", "\xA1\x40", 2, 2, 0},
        {"BIG5", "\xA1\x7E", 2, 2, 62},
        {"BIG5", "\xA1\xA1", 2, 2, 63},
        {"BIG5", "\xFE\xFE", 2, 2, 93 * 157 + 93 + 63},
        {"BIG5", "\xA1\x80", 2, 0, 0},
        {"EUC-KR", "\xB0\xA1", 2, 2, 15 * 94},
        {"EUC-KR", "\xA1\xA0", 2, 0, 0},
        {"JISX0208-1", "\x81\x40", 2, 2, 0},
        {"JISX0208-1", "\x81\x7F", 2, 2, 0x3F},
        {"JISX0208-1", "\x9F\xFC", 2, 2, 30 * 189 + 0xBC},
        {"JISX0208-1", "\xE0\x40", 2, 2, 31 * 189},
        {"JISX0208-1", "\xEE\xFC", 2, 2, 45 * 189 + 0xBC},
        {"JISX0208-1", "\xEF\x40", 2, 0, 0},
        {"JISX0208-1", "\xA0\x40", 2, 0, 0},
        {"JISX0208-1", "\x81\xFD", 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + std::to_string(c.first));
        const CharsetOps& ops = Charset(c.charset);
        EXPECT_EQ(ops.len_first_char(U(c.bytes), c.len), c.first);
        // An offset is asked for accepted pairs only; the 0 in the refused rows is a filler and is
        // not compared.
        if (c.first) {
            EXPECT_EQ(ops.char_offset(U(c.bytes), c.len), c.offset);
        }
    }
    // A zero first byte is no character whatever follows.
    EXPECT_EQ(Charset("GBK").len_first_char(U("\0\x40"), 2), 0);
}

// Every pair a two-byte charset accepts has a glyph of its own: no two pairs
// share an offset, and the offsets stay inside the font (GB 2312 fonts stop
// after row 87; its last rows are drawn as the default character).
TEST(Charsets, EveryAcceptedPairHasAnOffsetOfItsOwn) {
    for (const char* name : {"GBK", "GB2312-0", "BIG5", "EUC-KR", "JISX0208-1"}) {
        SCOPED_TRACE(name);
        const CharsetOps& ops = Charset(name);
        // GB2312-0 accepts first bytes up to 0xFE, so FEFE has offset 93 * 94 + 93 = 8835, beyond
        // its nr_chars of 8178. The bound is therefore the full 94 * 94 grid, while the other sets
        // must stay below their own count.
        const unsigned bound = std::strcmp(name, "GB2312-0") == 0 ? 94 * 94 : ops.nr_chars;
        std::vector<bool> taken(bound);
        for (int f = 0; f < 256; ++f)
            for (int s = 0; s < 256; ++s) {
                const unsigned char pair[2] = {static_cast<unsigned char>(f),
                                               static_cast<unsigned char>(s)};
                // Refused pairs have no meaningful offset, so they must be skipped before
                // char_offset is called.
                if (ops.len_first_char(pair, 2) != 2) continue;
                const unsigned offset = ops.char_offset(pair, 2);
                // This has to stop the test before the next line, which would otherwise index the
                // vector beyond its end.
                ASSERT_LT(offset, bound) << std::hex << f << " " << s;
                ASSERT_FALSE(taken[offset]) << std::hex << f << " " << s;
                taken[offset] = true;
            }
    }
}

TEST(Charsets, TwoByteRunsAndFirstPositions) {
    struct Case {
        const char* charset;
        // Texts holding a zero byte are built with an explicit length, because construction from a
        // plain literal would stop at that zero. Literals are split before "ab" since a hex escape
        // swallows every hex digit that follows it.
        std::string text;
        // Bytes of the unbroken run of pairs at the very start, 0 if the text starts with anything
        // else. An odd byte left at the end is not counted: B0 A1 B0 gives 2.
        int substr;
        // Index of the first pair, or -1 if there is none. The search ends at a zero byte, so a
        // pair behind one is not found.
        int pos;
    } cases[] = {
        {"GB2312-0", "\xB0\xA1\xB0\xA1" "ab", 4, 0},
        {"GB2312-0", "a\xB0\xA1\xB0\xA1", 0, 1},
        {"GB2312-0", std::string("\xB0\xA1\0\xB0\xA1", 5), 2, 0},
        {"GB2312-0", std::string("a\0\xB0\xA1", 4), 0, -1},
        {"GB2312-0", "\xB0\xA1\xB0", 2, 0},
        {"GB2312-0", "ab", 0, -1},
        {"GB2312-0", "\xB0", 0, -1},
        // Shift-JIS leaves 0x7F and 0x80 out of runs although a first
        // character may end in them.
        {"JISX0208-1", "\x81\x7F\x82\xA0", 0, 2},
        {"JISX0208-1", "\x82\xA0\x81\x80", 2, 0},
        {"BIG5", "x\xA4\x40\xA4\x40y", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset + (" " + c.text));
        const CharsetOps& ops = Charset(c.charset);
        const int len = static_cast<int>(c.text.size());
        EXPECT_EQ(ops.len_first_substr(U(c.text.c_str()), len), c.substr);
        EXPECT_EQ(ops.pos_first_char(U(c.text.c_str()), len), c.pos);
    }
}

TEST(Charsets, TwoByteCountsHalveTheLengthAndReportAnOddOne) {
    const CharsetOps& ops = Charset("GB2312-0");
    EXPECT_EQ(ops.nr_chars_in_str(U("\xB0\xA1\xB0\xA1"), 4), 2);
    // The capture must exist before the call, or the message about the odd length would escape it.
    OutputCapture capture;
    // Three bytes count as one character, the odd byte being dropped. This holds in every build,
    // so the length check may report but must not end the program.
    EXPECT_EQ(ops.nr_chars_in_str(U("\xB0\xA1\xB0"), 3), 1);
#ifndef NDEBUG
    // The message is expected only in builds that keep assertions, hence the condition around it.
    EXPECT_NE(capture.Err().find("(mstrlen % 2) == 0"), std::string::npos) << capture.Err();
#endif
}

TEST(Charsets, SingleByteLengths) {
    const CharsetOps& ops = Charset("ISO8859-1");
    EXPECT_EQ(ops.len_first_char(U("a"), 1), 1);
    EXPECT_EQ(ops.len_first_char(U("\xFF"), 1), 1);
    // The length of 1 covers the literal's terminating zero, which is no character; the next line
    // tests the other way to get 0, an empty length.
    EXPECT_EQ(ops.len_first_char(U(""), 1), 0);
    EXPECT_EQ(ops.len_first_char(U("a"), 0), 0);
    EXPECT_EQ(ops.char_offset(U("\xE9"), 1), 0xE9u);
    EXPECT_EQ(ops.nr_chars_in_str(U("abc"), 3), 3);
    EXPECT_EQ(ops.len_first_substr(U("abc"), 3), 3);
    EXPECT_EQ(ops.pos_first_char(U("abc"), 3), 0);
}

TEST(Charsets, Utf8LengthsOffsetsAndCounts) {
    const CharsetOps& ops = Charset("UTF-8");
    struct Case {
        std::string bytes;
        int len;
        // Broken sequences are not refused: the length is still above zero, so a caller that steps
        // by it always moves forward. It never passes the given length, as the row cut to 2 bytes
        // shows.
        int first;
        // The code point itself, not a position in a grid: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        // Values above 0xFFFF are kept whole here, unlike in to_unicode.
        unsigned offset;
    } cases[] = {
        {"a", 1, 1, 'a'},
        {"\xC3\xA9", 2, 2, 0xE9},
        {"\xE4\xB8\x80", 3, 3, 0x4E00},
        {"\xF0\x9F\x98\x80", 4, 4, 0x1F600},
        {"\xE4\xB8\x80", 2, 2, 0x5E},   // cut short: the missing byte breaks it
        {"\xA9", 1, 1, 0x29},            // a lone continuation byte
        {"\xE4\x41\x80", 3, 3, 0x5E},    // a following byte that does not continue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ops.len_first_char(U(c.bytes.c_str()), c.len), c.first);
        // The length passed is the one len_first_char should have returned, as a caller walking
        // through a text would do.
        EXPECT_EQ(ops.char_offset(U(c.bytes.c_str()), c.first), c.offset);
    }
    EXPECT_EQ(ops.nr_chars_in_str(U("a"), 1), 1);  // the zero byte behind is not counted
    EXPECT_EQ(ops.nr_chars_in_str(U("a\xC3\xA9\xE4\xB8\x80"), 6), 3);
    EXPECT_EQ(ops.nr_chars_in_str(U("a\xE4"), 2), 2);  // a character that starts inside counts
    EXPECT_EQ(ops.len_first_substr(U("a\xE4"), 2), 2);
    EXPECT_EQ(ops.pos_first_char(U("a\xE4"), 2), 0);
}

// ---- Word splitting ----

TEST(Charsets, WordSplitting) {
    struct Case {
        const char* charset;
        std::string text;
        bool found;
        // Bytes before the delimiter, 0 when the text starts with one. A multibyte character is a
        // word by itself, so a line may break after it: two GB2312 characters give a first word of
        // 2 bytes, and a run of ASCII letters ends where such a character begins.
        int len;
        unsigned char delimiter;
        // Counts repeats of the same delimiter only. A space followed by a tab gives 1, and "\r\n"
        // gives 1 for the '\r', leaving the '\n' to the next call.
        int nrDelimiters;
    } cases[] = {
        {"ISO8859-1", "ab  cd", true, 2, ' ', 2},
        {"ISO8859-1", "ab \tcd", true, 2, ' ', 1},
        {"ISO8859-1", "abc", true, 3, 0, 0},
        {"ISO8859-1", "  x", true, 0, ' ', 2},
        {"ISO8859-1", "\r\n", true, 0, '\r', 1},
        {"ISO8859-1", "a\t\t\tb", true, 1, '\t', 3},
        {"ISO8859-1", "", false, 0, 0, 0},
        {"UTF-8", "\xC3\xA9 b", true, 2, 0, 0},
        {"UTF-8", "ab\xC3\xA9", true, 2, 0, 0},
        {"UTF-8", "ab \xC3\xA9", true, 2, ' ', 1},
        {"GB2312-0", "\xB0\xA1\xB0\xA1", true, 2, 0, 0},
        {"GB2312-0", "\xB0", false, 0, 0, 0},
        {"BIG5", "\xA4\x40\xA4\x40", true, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset + (" " + c.text));
        const CharsetOps& ops = Charset(c.charset);
        // Filled with values that no row expects, so a field that get_next_word leaves unwritten
        // shows up, also in the rows where it returns null.
        WordInfo word{7, 'x', 7};
        const auto* m = U(c.text.c_str());
        const unsigned char* next = ops.get_next_word(m, static_cast<int>(c.text.size()), &word);
        EXPECT_EQ(word.len, c.len);
        EXPECT_EQ(word.delimiter, c.delimiter);
        EXPECT_EQ(word.nr_delimiters, c.nrDelimiters);
        // The next word starts behind the word and its delimiters: for "ab  cd" at 2 + 2 = 4, the
        // 'c'. At the end of the text the pointer is one past the last byte, not null; null is
        // kept for a text with no word to give.
        if (c.found)
            EXPECT_EQ(next, m + c.len + c.nrDelimiters);
        else
            EXPECT_EQ(next, nullptr);
    }
}

// ---- Conversions ----

TEST(Charsets, ToUnicodePairs) {
    struct Case {
        const char* charset;
        std::string bytes;
        // What an undefined code reads as differs by charset: 0x3000 for GB2312-0 and GBK, 0x3F
        // for BIG5, EUC-KR, JISX0208-1 and US-ASCII, and the byte's own value in the ISO 8859
        // rows.
        UChar16 value;
    } cases[] = {
        {"GB2312-0", "\xB0\xA1", 0x554A},
        {"GB2312-0", "\xA1\xA1", 0x3000},
        {"GB2312-0", "\xA1\xAC", 0x2225},  // the parallel sign, not U+2016
        {"GB2312-0", "\xA8\xA6", 0x00E9},
        {"GB2312-0", "\xF7\xFE", 0x9F44},
        {"GB2312-0", "\xA2\xA1", 0x3000},  // undefined
        {"GBK", "\x81\x40", 0x4E02},
        {"GBK", "\xB0\xA1", 0x554A},
        {"GBK", "\x81\x7F", 0x3000},       // undefined
        {"BIG5", "\xA4\x40", 0x4E00},
        {"BIG5", "\xA3\xC0", 0x3F},        // undefined
        {"EUC-KR", "\xB0\xA1", 0xAC00},
        {"EUC-KR", "\xC9\xA1", 0x3F},      // user-defined area
        {"JISX0208-1", "\x82\xA0", 0x3042},
        {"JISX0208-1", "\x88\x9F", 0x4E9C},
        {"JISX0208-1", "\x85\x40", 0x3F},  // undefined
        {"UTF-8", "\xE4\xB8\x80", 0x4E00},
        {"UTF-8", "\xF0\x9F\x98\x80", 0xF600},  // the low 16 bits
        {"US-ASCII", "A", 0x41},
        {"US-ASCII", "\xE9", 0x3F},
        {"ISO8859-1", "\xE9", 0xE9},
        {"ISO8859-2", "\xA1", 0x0104},
        {"ISO8859-3", "\xA5", 0xA5},       // undefined: the byte itself
        {"ISO8859-4", "\xFF", 0x02D9},
        {"ISO8859-5", "\xA1", 0x0401},
        {"ISO8859-5", "\xAD", 0x00AD},
        {"ISO8859-5", "\xF0", 0x2116},
        {"ISO8859-5", "\xFD", 0x00A7},
        {"ISO8859-5", "\xFF", 0x045F},
        {"ISO8859-7", "\xA1", 0x2018},
        {"ISO8859-7", "\xA4", 0xA4},       // 1987 edition: no euro sign
        {"ISO8859-7", "\xA5", 0xA5},
        {"ISO8859-7", "\xAA", 0xAA},
        {"ISO8859-7", "\xAE", 0xAE},
        {"ISO8859-7", "\xB6", 0x0386},
        {"ISO8859-7", "\xC1", 0x0391},
        {"ISO8859-7", "\xFE", 0x03CE},
        {"ISO8859-7", "\xFF", 0xFF},
        {"ISO8859-9", "\xD0", 0x011E},
        {"ISO8859-9", "\xE9", 0xE9},
        {"ISO8859-10", "\xA1", 0x0104},
        {"ISO8859-11", "\xA1", 0x0E01},
        {"ISO8859-11", "\xDB", 0xDB},      // undefined
        {"ISO8859-13", "\xA1", 0x201D},
        {"ISO8859-14", "\xA1", 0x1E02},
        {"ISO8859-15", "\xA4", 0x20AC},
        {"ISO8859-16", "\xA1", 0x0104},
        {"JISX0201-1", "\x5C", 0x00A5},
        {"JISX0201-1", "\x80", 0x5C},
        {"JISX0201-1", "\xB1", 0xFF71},
        {"JISX0201-1", "A", 0x41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset + (" " + c.bytes));
        EXPECT_EQ(ToUnicode(Charset(c.charset), c.bytes), c.value);
    }
}

// GBK, BIG5, EUC-KR and JISX0208-1 are expected to refuse values that they do read from bytes in
// the test above, so a caller must be ready for a charset that converts one way.
TEST(Charsets, FromUnicodePairs) {
    struct Case {
        // The refusals guard against plain arithmetic. Cyrillic lies 0x360 above its bytes, so
        // 0x0450 would land on 0xF0, which already means 0x2116. Arabic lies 0x560 above, so
        // 0x0660 would give 0x100, which is no byte.
        const char* charset;
        UChar16 value;
        std::string bytes;  // empty: not convertible
    } cases[] = {
        {"GB2312-0", 0x554A, "\xB0\xA1"},
        {"GB2312-0", 0x3000, "\xA1\xA1"},
        {"GB2312-0", 0x2225, "\xA1\xCE"},
        {"GB2312-0", 0x2016, ""},
        {"GB2312-0", 0x00A4, "\xA1\xE8"},
        {"GB2312-0", 0x00A3, ""},
        {"GB2312-0", 0xFFE5, "\xA3\xA4"},
        {"GB2312-0", 0xFFE6, ""},
        {"GB2312-0", 0x0041, ""},
        {"GBK", 0x4E02, ""},
        {"BIG5", 0x4E00, ""},
        {"EUC-KR", 0xAC00, ""},
        {"JISX0208-1", 0x3042, ""},
        {"UTF-8", 0x0041, "A"},
        {"UTF-8", 0x00E9, "\xC3\xA9"},
        {"UTF-8", 0x07FF, "\xDF\xBF"},
        {"UTF-8", 0x0800, "\xE0\xA0\x80"},
        {"UTF-8", 0x4E00, "\xE4\xB8\x80"},
        {"US-ASCII", 0x7F, "\x7F"},
        {"US-ASCII", 0xE9, ""},
        {"ISO8859-1", 0xE9, "\xE9"},
        {"ISO8859-1", 0x0100, ""},
        {"ISO8859-2", 0x0104, "\xA1"},
        {"ISO8859-2", 0x00E9, "\xE9"},
        {"ISO8859-2", 0x00C0, ""},
        {"ISO8859-5", 0x0401, "\xA1"},
        {"ISO8859-5", 0x045F, "\xFF"},
        {"ISO8859-5", 0x2116, "\xF0"},
        {"ISO8859-5", 0x00A7, "\xFD"},
        {"ISO8859-5", 0x00AD, "\xAD"},
        {"ISO8859-5", 0x0450, ""},  // 0xF0 is the numero sign
        {"ISO8859-5", 0x045D, ""},  // 0xFD is the section sign
        {"ISO8859-5", 0x040D, ""},  // 0xAD is the soft hyphen
        {"ISO8859-6", 0x0628, "\xC8"},
        {"ISO8859-6", 0x060C, "\xAC"},
        {"ISO8859-6", 0x061B, "\xBB"},
        {"ISO8859-6", 0x061F, "\xBF"},
        {"ISO8859-6", 0x0041, "A"},
        {"ISO8859-6", 0x0660, ""},
        {"ISO8859-7", 0x0391, "\xC1"},
        {"ISO8859-7", 0x2018, "\xA1"},
        {"ISO8859-7", 0x20AC, ""},
        {"ISO8859-9", 0x011E, "\xD0"},
        {"ISO8859-9", 0x00D0, ""},  // 0xD0 is G with breve
        {"ISO8859-9", 0x00E9, "\xE9"},
        {"ISO8859-15", 0x20AC, "\xA4"},
        {"ISO8859-15", 0x00A4, ""},  // 0xA4 is the euro sign
        {"ISO8859-16", 0x0218, "\xAA"},
        {"ISO8859-16", 0x00AA, ""},
        {"JISX0201-1", 0x00A5, "\x5C"},
        {"JISX0201-1", 0xFF71, "\xB1"},
        {"JISX0201-1", 0x0041, "A"},
        {"JISX0201-1", 0x005C, ""},  // 0x5C is the yen sign
        {"JISX0201-1", 0x0080, ""},  // 0x80 is the backslash
    };
    for (const Case& c : cases) {
        // The trace shows the value in decimal: 0x554A appears as 21834.
        SCOPED_TRACE(std::string(c.charset) + " " + std::to_string(c.value));
        EXPECT_EQ(FromUnicode(Charset(c.charset), c.value), c.bytes);
    }
}

// No value converts to bytes that read back as another character.
TEST(Charsets, EveryConvertedValueReadsBack) {
    // ISO8859-6 is left out because reading it shapes the letters: 0x0628 converts to C8, which
    // reads back as 0xFE8F when it stands alone.
    for (const char* name : {"US-ASCII", "ISO8859-1", "ISO8859-2", "ISO8859-3", "ISO8859-4",
                             "ISO8859-5", "ISO8859-7", "ISO8859-9", "ISO8859-10", "ISO8859-11",
                             "ISO8859-13", "ISO8859-14", "ISO8859-15", "ISO8859-16",
                             "JISX0201-1", "GB2312-0", "UTF-8"}) {
        SCOPED_TRACE(name);
        const CharsetOps& ops = Charset(name);
        int converted = 0;
        // The counter is an int since a 16-bit one would wrap after 0xFFFF and the loop would
        // never end.
        for (int v = 0; v <= 0xFFFF; ++v) {
            unsigned char out[8];
            const int n = ops.from_unicode(static_cast<UChar16>(v), out);
            // Refusing is allowed here; the test judges only the values that do convert.
            if (n == 0) continue;
            ++converted;
            // All the bytes written must form one single character. Value 0 is exempt, as a zero
            // byte has the length 0, but it still has to read back as 0 below.
            ASSERT_EQ(ops.len_first_char(out, n) == n || v == 0, true) << std::hex << v;
            ASSERT_EQ(ops.to_unicode(out, n), v) << std::hex << v;
        }
        // Without this, a charset that refused every value would pass, because each round of the
        // loop would be skipped.
        EXPECT_GT(converted, 100);
    }
}

// Every character of a charset with both directions converts back to its
// own bytes, but for the bytes whose value the charset does not produce.
TEST(Charsets, EveryByteRoundTrips) {
    struct Case {
        const char* name;
        // Inclusive on both ends. US-ASCII reads 0xE9 as 0x3F, which converts to the byte 3F;
        // JISX0201-1 reads 0x80 as 0x5C, which it does not convert at all.
        std::vector<std::pair<int, int>> without;  // byte ranges that do not come back
    } cases[] = {
        {"US-ASCII", {{0x80, 0xFF}}},  {"ISO8859-1", {}},  {"ISO8859-2", {}},
        {"ISO8859-3", {}},             {"ISO8859-4", {}},  {"ISO8859-5", {}},
        {"ISO8859-7", {{0xFF, 0xFF}}}, {"ISO8859-9", {}},  {"ISO8859-10", {}},
        {"ISO8859-11", {}},            {"ISO8859-13", {}}, {"ISO8859-14", {}},
        {"ISO8859-15", {}},            {"ISO8859-16", {}},
        {"JISX0201-1", {{0x80, 0x80}, {0xE0, 0xFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CharsetOps& ops = Charset(c.name);
        // Starts at 1 because a zero byte is no character.
        for (int b = 1; b < 256; ++b) {
            bool excluded = false;
            for (auto [lo, hi] : c.without) excluded = excluded || (b >= lo && b <= hi);
            const std::string byte(1, static_cast<char>(b));
            // The excluded bytes are tested too, for not coming back. If one of them starts to
            // round-trip, its range above has to be taken out.
            if (excluded)
                EXPECT_NE(FromUnicode(ops, ToUnicode(ops, byte)), byte) << std::hex << b;
            else
                EXPECT_EQ(FromUnicode(ops, ToUnicode(ops, byte)), byte) << std::hex << b;
        }
    }
}

TEST(Charsets, EveryGb2312CharacterRoundTrips) {
    const CharsetOps& ops = Charset("GB2312-0");
    int defined = 0;
    // Covers the full grid of 94 * 94 = 8836 pairs.
    for (int f = 0xA1; f <= 0xFE; ++f)
        for (int s = 0xA1; s <= 0xFE; ++s) {
            const std::string pair = {static_cast<char>(f), static_cast<char>(s)};
            const UChar16 v = ToUnicode(ops, pair);
            // 0x3000 is both a real character, A1A1, and the value of every undefined pair, so the
            // bytes have to tell the two apart. An undefined pair comes back as A1A1 and is left
            // out of the count.
            if (v == 0x3000 && pair != "\xA1\xA1") {
                EXPECT_EQ(FromUnicode(ops, v), "\xA1\xA1");
                continue;
            }
            ++defined;
            // A1AC reads as the parallel sign, whose own code is A1CE.
            ASSERT_EQ(FromUnicode(ops, v), pair == "\xA1\xAC" ? "\xA1\xCE" : pair)
                << std::hex << f << " " << s;
        }
    // 6763 ideographs and 682 other characters.
    EXPECT_EQ(defined, 7445);
}

TEST(Charsets, Utf8RoundTripsEveryValue) {
    const CharsetOps& ops = Charset("UTF-8");
    // Starts at 1, as a zero byte has the length 0 and would fail the length check. The range
    // includes 0xD800 to 0xDFFF, which are converted like any other value.
    for (int v = 1; v <= 0xFFFF; ++v) {
        const std::string bytes = FromUnicode(ops, static_cast<UChar16>(v));
        ASSERT_EQ(ops.len_first_char(U(bytes.c_str()), static_cast<int>(bytes.size())),
                  static_cast<int>(bytes.size()));
        ASSERT_EQ(ToUnicode(ops, bytes), v) << std::hex << v;
    }
}

// ---- Arabic shaping ----

TEST(Charsets, ArabicLettersTakeTheirFormFromTheirNeighbours) {
    const CharsetOps& ops = Charset("ISO8859-6");
    struct Case {
        std::string text;
        // One value for each byte. The form depends on which sides have a joining neighbour: for
        // C8, 0xFE8F with none, 0xFE90 with one after it, 0xFE91 with one before it and 0xFE92
        // with both.
        std::vector<UChar16> values;
    } cases[] = {
        {"A\xC8" "A", {'A', 0xFE8F, 'A'}},                       // isolated
        {"\xC8\xC8\xC8", {0xFE90, 0xFE92, 0xFE91}},            // initial, medial, final
        {"\xC7\xC7", {0xFE8E, 0xFE8D}},                        // two forms: final is the base
        {"\xC2\xC3\xC4\xC5", {0xFE82, 0xFE83, 0xFE85, 0xFE87}},
        {"\x81\xCA\xE3", {0xFB57, 0xFE98, 0xFEE3}},
        {"\x80\xC8\x80", {0x80, 0xFE92, 0x80}},                // 0x80 counts for the medial form only
        {"\n\xA1\xBF\xC1", {0x20, 0x060C, 0x061F, 0xFE80}},
        {"\xD7\xE2", {0xD7, 0xE2}},                            // not shaped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto* m = U(c.text.c_str());
        // Names the text whose bytes may be looked at as neighbours; to_unicode gets a single byte
        // and could not know the bounds otherwise. The scope ends with each round, before the next
        // text is named.
        const CharsetTextScope scope(m, static_cast<int>(c.text.size()));
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(ops.to_unicode(m + i, 1), c.values[i]) << i;
    }
}

// Shaping never reads outside the named text: a letter alone in its buffer
// or outside any named text is isolated.
TEST(Charsets, ArabicShapingStaysInsideTheText) {
    const CharsetOps& ops = Charset("ISO8859-6");
    // A vector of one element has no terminating zero behind it, unlike a string, so a look at
    // either neighbour would leave the allocation.
    const std::vector<unsigned char> one(1, 0xC8);
    EXPECT_EQ(ops.to_unicode(one.data(), 1), 0xFE8F);
    {
        // With the text named, the letter is both its first and its last byte, so both ends are
        // tested at once.
        const CharsetTextScope scope(one.data(), 1);
        EXPECT_EQ(ops.to_unicode(one.data(), 1), 0xFE8F);
    }
    const std::string text = "\xC8\xC8\xC8";
    const CharsetTextScope outer(U(text.c_str()), 3);
    {
        // A text inside the named one keeps its neighbours.
        const CharsetTextScope inner(U(text.c_str()) + 1, 1);
        // The inner text is only the middle byte, yet the result is the form with both neighbours.
        // Drawing a part of a line thus shapes its letters as the whole line does.
        EXPECT_EQ(ops.to_unicode(U(text.c_str()) + 1, 1), 0xFE92);
    }
    {
        const CharsetTextScope other(one.data(), 1);
        // A named text elsewhere takes the place of the outer one while it lives, so the middle
        // letter has no known neighbours and is isolated.
        EXPECT_EQ(ops.to_unicode(U(text.c_str()) + 1, 1), 0xFE8F);
    }
    // The outer text is in force again once the other scope has ended, so scopes must nest and end
    // in reverse order. The first letter sees its right-hand neighbour and takes 0xFE90.
    EXPECT_EQ(ops.to_unicode(U(text.c_str()), 1), 0xFE90);
}

}  // namespace
