// The multi-byte text functions over a logical font's two charsets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text.h"

namespace {

// A logical font whose device fonts carry only their charsets.
class TestFont {
public:
    // The font points into this object's own members, so an instance must stay where it was built;
    // a copy would still point at the original's device fonts. Without a second charset,
    // mbc_devfont stays null from the initializer, which makes a font with a single-byte charset
    // only.
    TestFont(const char* sbCharset, const char* mbCharset = nullptr) {
        sb_.charset_ops = GetCharsetOpsByName(sbCharset);
        font_.sbc_devfont = &sb_;
        if (mbCharset) {
            mb_.charset_ops = GetCharsetOpsByName(mbCharset);
            font_.mbc_devfont = &mb_;
        }
    }
    // Lets the tests write &font where the text functions expect a LogFont pointer.
    const LogFont* operator&() const { return &font_; }

private:
    DevFont sb_{};
    DevFont mb_{};
    LogFont font_{};
};

// Takes the stored size, not the distance to the first zero byte, so zero bytes held inside a
// string are counted.
int Len(const std::string& s) { return static_cast<int>(s.size()); }

TEST(MultiByteText, MixedTextWalksCharacterByCharacter) {
    const TestFont font("ISO8859-1", "GB2312-0");
    // The literal is split before B because B is a hex digit and would otherwise be read as part
    // of the \xA1 escape.
    const std::string text = "A\xB0\xA1" "B";
    int pos[8] = {};
    // Positions are byte offsets: A at 0, the two-byte character at 1 and B at 3.
    EXPECT_EQ(GetTextMCharInfo(&font, text.c_str(), Len(text), pos), 3);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 1);
    EXPECT_EQ(pos[2], 3);
    // Without a position array the call only counts.
    EXPECT_EQ(GetTextMCharInfo(&font, text.c_str(), Len(text), nullptr), 3);
    EXPECT_EQ(GetLastMCharLen(&font, text.c_str(), Len(text)), 1);
    EXPECT_EQ(GetLastMCharLen(&font, text.c_str(), 3), 2);
    EXPECT_EQ(GetLastMCharLen(&font, text.c_str(), 0), 0);

    // A lead byte needs a valid second byte to make a pair. Alone, or followed by 0x41, it is one
    // single-byte character of length 1.
    struct Case {
        std::string text;
        int first;
    } cases[] = {{"A", 1}, {"\xB0\xA1", 2}, {"\xB0", 1}, {"\xB0\x41", 1}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetFirstMCharLen(&font, c.text.c_str(), Len(c.text)), c.first);
    }
}

// The zero byte wins over the given length: of the 5 bytes passed, only "ab" is walked, so the
// last character is b, and a text starting on the zero byte has no first character.
TEST(MultiByteText, AZeroByteEndsTheWalk) {
    const TestFont font("ISO8859-1");
    const char text[] = "ab\0cd";
    int pos[8] = {};
    EXPECT_EQ(GetTextMCharInfo(&font, text, 5, pos), 2);
    EXPECT_EQ(GetLastMCharLen(&font, text, 5), 1);
    EXPECT_EQ(GetFirstMCharLen(&font, text + 2, 3), 0);
    // A lone lead byte at the end is read by the single-byte charset.
    const TestFont mixed("ISO8859-1", "GB2312-0");
    EXPECT_EQ(GetTextMCharInfo(&mixed, "\xB0\xA1\xB0", 3, pos), 2);
    EXPECT_EQ(pos[1], 2);
}

// A multi-byte character is a word of its own, while single-byte characters run on until a blank
// or a multi-byte character. Blanks belong to the single-byte word before them, so "a" followed by
// two blanks has length 1 and 2 delimiters, and the next word starts at 3. After a multi-byte
// character a blank starts an empty word instead: in the third case it is the entry at 4 with
// length 0.
TEST(MultiByteText, WordSplit) {
    struct Word {
        int pos;
        int len;
        unsigned char delimiter;
        int nrDelimiters;
    };
    struct Case {
        const char* mb;
        std::string text;
        std::vector<Word> words;
    } cases[] = {
        {nullptr, "hello world", {{0, 5, ' ', 1}, {6, 5, 0, 0}}},
        {"GB2312-0", "hello world", {{0, 5, ' ', 1}, {6, 5, 0, 0}}},
        {"GB2312-0", "\xB0\xA1\xB0\xA1 ab", {{0, 2, 0, 0}, {2, 2, 0, 0}, {4, 0, ' ', 1}, {5, 2, 0, 0}}},
        {"GB2312-0", "ab\xB0\xA1" "cd", {{0, 2, 0, 0}, {2, 2, 0, 0}, {4, 2, 0, 0}}},
        {"GB2312-0", "a  \xB0\xA1", {{0, 1, ' ', 2}, {3, 2, 0, 0}}},
        {"UTF-8", "ab \xC3\xA9" "cd", {{0, 2, ' ', 1}, {3, 2, 0, 0}, {5, 2, 0, 0}}},
        {nullptr, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TestFont font("ISO8859-1", c.mb);
        int pos[16] = {};
        WordInfo info[16] = {};
        ASSERT_EQ(GetTextWordInfo(&font, c.text.c_str(), Len(c.text), pos, info),
                  static_cast<int>(c.words.size()));
        for (size_t i = 0; i < c.words.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pos[i], c.words[i].pos);
            EXPECT_EQ(info[i].len, c.words[i].len);
            EXPECT_EQ(info[i].delimiter, c.words[i].delimiter);
            EXPECT_EQ(info[i].nr_delimiters, c.words[i].nrDelimiters);
        }
        // With both arrays null the words are only counted, and the count must be the same.
        EXPECT_EQ(GetTextWordInfo(&font, c.text.c_str(), Len(c.text), nullptr, nullptr),
                  static_cast<int>(c.words.size()));
        // Filled with junk so that the empty text shows the length being reset to 0.
        WordInfo first{9, 'x', 9};
        const int firstLen = GetFirstWord(&font, c.text.c_str(), Len(c.text), &first);
        if (c.words.empty()) {
            EXPECT_EQ(firstLen, 0);
            EXPECT_EQ(first.len, 0);
        } else {
            EXPECT_EQ(first.len, c.words[0].len);
            // The result is the step to the next word, blanks included: 1 + 2 = 3 for "a" and two
            // blanks, while the len field holds only the 1.
            EXPECT_EQ(firstLen, c.words[0].len + c.words[0].nrDelimiters);
        }
    }
}

// GB2312 is tried first and takes B0 A1 as 0x554A. Bytes it does not accept go to ISO8859-1, which
// maps each to the same value, so B0 before A becomes 0xB0 with length 1. The length is returned
// even with no output given.
TEST(MultiByteText, MB2WCConvertsTheFirstCharacterWithTheCharsetThatTookIt) {
    const TestFont font("ISO8859-1", "GB2312-0");
    struct Case {
        std::string text;
        int len;
        UChar16 value;
    } cases[] = {{"\xB0\xA1", 2, 0x554A}, {"A", 1, 0x41}, {"\x80", 1, 0x80}, {"\xB0" "A", 1, 0xB0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UChar16 wc = 0;
        EXPECT_EQ(MB2WC(&font, &wc, c.text.c_str(), Len(c.text)), c.len);
        EXPECT_EQ(wc, c.value);
        EXPECT_EQ(MB2WC(&font, nullptr, c.text.c_str(), Len(c.text)), c.len);
    }
    UChar16 untouched = 0x1234;
    // The one byte passed here is the terminating zero, which ends the text just as a length of 0
    // does; neither call writes the output.
    EXPECT_EQ(MB2WC(&font, &untouched, "", 1), 0);
    EXPECT_EQ(MB2WC(&font, &untouched, "A", 0), 0);
    EXPECT_EQ(untouched, 0x1234);
}

// The single-byte charset is asked only when the multi-byte one has no bytes for the value. So
// 0x00E9 becomes A8 A6 with GB2312-0 but falls through to E9 with GBK. A value neither can write,
// such as 0xAC00 with GB2312-0, gives -1.
TEST(MultiByteText, WC2MBAsksTheMultiByteCharsetFirst) {
    struct Case {
        const char* sb;
        const char* mb;
        UChar16 value;
        int result;
        std::string bytes;
    } cases[] = {
        {"ISO8859-1", nullptr, 0x0041, 1, "A"},
        {"ISO8859-1", "GBK", 0x4E00, -1, ""},         // GBK converts nothing to bytes
        {"ISO8859-1", "GBK", 0x00E9, 1, "\xE9"},
        {"ISO8859-1", "GB2312-0", 0x554A, 2, "\xB0\xA1"},
        {"ISO8859-1", "GB2312-0", 0x00E9, 2, "\xA8\xA6"},  // GB 2312 holds e acute too
        {"ISO8859-1", "GB2312-0", 0x0041, 1, "A"},
        {"ISO8859-1", "GB2312-0", 0xAC00, -1, ""},
        {"ISO8859-1", "UTF-8", 0xAC00, 3, "\xEA\xB0\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        const TestFont font(c.sb, c.mb);
        unsigned char out[8] = {};
        EXPECT_EQ(WC2MB(&font, c.value, out), c.result);
        // A result of -1 would turn into a huge length in the string constructor.
        if (c.result > 0) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), c.result), c.bytes);
        }
    }
    const TestFont font("ISO8859-1");
    unsigned char out[4] = {0x55, 0x55, 0x55, 0x55};
    EXPECT_EQ(WC2MB(&font, 0x41, nullptr), 0);
    // The value 0 gives no bytes and leaves the output as it was, so callers must write a
    // terminator themselves.
    EXPECT_EQ(WC2MB(&font, 0, out), 0);
    EXPECT_EQ(out[0], 0x55);
}

// The maximum counts output units, not bytes. A terminator is written only when the input's zero
// byte was reached and a unit is still free, and it is never part of the result: "A" B0 A1 "B"
// gives 3 with a maximum of 8 or 3, but only the first is terminated.
TEST(MultiByteText, MBS2WCSStopsAndTerminatesAsTold) {
    const TestFont font("ISO8859-1", "GB2312-0");
    const char* text = "A\xB0\xA1" "B";
    struct Case {
        const char* text;
        int len;
        int max;
        int result;
        std::vector<UChar16> out;  // what the output holds afterwards (0xEEEE untouched)
    } cases[] = {
        {text, -1, 8, 3, {0x41, 0x554A, 0x42, 0, 0xEEEE}},      // runs to the zero byte, ends it
        {text, -1, 3, 3, {0x41, 0x554A, 0x42, 0xEEEE}},         // no room left for the end
        {text, 3, 8, 2, {0x41, 0x554A, 0xEEEE}},                // stops at the length, no end
        {text, 4, 2, 2, {0x41, 0x554A, 0xEEEE}},                // stops at the maximum
        {"A\0B", 3, 8, 1, {0x41, 0, 0xEEEE}},                   // a zero byte inside the length
        {"", -1, 8, 0, {0, 0xEEEE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.len) + " " + std::to_string(c.max));
        // The filler makes each untouched unit visible, so a terminator that should not be there
        // is noticed.
        std::vector<UChar16> out(8, 0xEEEE);
        EXPECT_EQ(MBS2WCS(&font, out.data(), c.text, c.len, c.max), c.result);
        for (size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(out[i], c.out[i]) << i;
        // Measuring without an output obeys the same length and maximum, so the result matches the
        // writing call.
        EXPECT_EQ(MBS2WCS(&font, nullptr, c.text, c.len, c.max), c.result);
    }
    EXPECT_EQ(MBS2WCS(&font, nullptr, nullptr, 3, 8), -1);
}

// The three equal bytes come out as final, medial and initial form, in that order: the output is
// in visual order, with the last letter first. Converting byte by byte could give neither the
// forms nor the order.
TEST(MultiByteText, MBS2WCSShapesArabicOverTheWholeText) {
    const TestFont font("ISO8859-6");
    UChar16 out[4] = {};
    EXPECT_EQ(MBS2WCS(&font, out, "\xC8\xC8\xC8", 3, 4), 3);
    EXPECT_EQ(out[0], 0xFE90);
    EXPECT_EQ(out[1], 0xFE92);
    EXPECT_EQ(out[2], 0xFE91);
}

// The maximum counts bytes here, and a character is written whole or not at all: with room for 3,
// the second two-byte character no longer fits and the result is 2. The terminator needs the
// input's own zero to be reached and a byte to spare, and is not counted.
TEST(MultiByteText, WCS2MBSStopsBeforeTheMaximumAndRefusesWhatNoCharsetHolds) {
    const TestFont font("ISO8859-1", "GB2312-0");
    const UChar16 two[] = {0x554A, 0x554A, 0};
    struct Case {
        const UChar16* wcs;
        int count;
        int max;
        int result;
        std::string out;  // the bytes afterwards, '#' untouched
    } cases[] = {
        {two, 2, 3, 2, "\xB0\xA1#"},                          // the input did not end: no terminator
        {two, -1, 10, 4, std::string("\xB0\xA1\xB0\xA1\0#", 6)},
        {two, -1, 4, 4, "\xB0\xA1\xB0\xA1#"},                 // no room for the terminator
        {two, 1, 10, 2, "\xB0\xA1#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.max));
        std::string out(8, '#');
        EXPECT_EQ(WCS2MBS(&font, reinterpret_cast<unsigned char*>(out.data()), c.wcs, c.count, c.max),
                  c.result);
        EXPECT_EQ(out.substr(0, c.out.size()), c.out);
        EXPECT_EQ(WCS2MBS(&font, nullptr, c.wcs, c.count, c.max), c.result);
    }
    const UChar16 hangul[] = {0x41, 0xAC00, 0};
    unsigned char out[8];
    // One value that neither charset holds fails the whole call, even though the A before it could
    // be converted.
    EXPECT_EQ(WCS2MBS(&font, out, hangul, -1, 8), -1);
    EXPECT_EQ(WCS2MBS(&font, out, nullptr, 2, 8), -1);
}

// Text converted to UCS-2 and back through a font gives the same bytes.
TEST(MultiByteText, Gb2312AndLatin1TextRoundTrips) {
    const TestFont font("ISO8859-1", "GB2312-0");
    const std::string text = "Channel 1: \xCD\xA8\xB5\xC0 \xD2\xBB, \xA1\xB0ok\xA1\xB1";
    // No character takes less than one byte, so one unit per byte plus one for the terminator is
    // always enough.
    std::vector<UChar16> wide(text.size() + 1);
    const int n = MBS2WCS(&font, wide.data(), text.c_str(), -1, Len(text) + 1);
    // Must stop the test on failure, because n is used as an index next.
    ASSERT_GT(n, 0);
    EXPECT_EQ(wide[n], 0);
    // Prefilled with "#", so the final string comparison holds only if WCS2MBS wrote the
    // terminator itself.
    std::string back(text.size() + 1, '#');
    EXPECT_EQ(WCS2MBS(&font, reinterpret_cast<unsigned char*>(back.data()), wide.data(), -1,
                      Len(back)),
              Len(text));
    EXPECT_STREQ(back.c_str(), text.c_str());
}

// These functions answer 0 for a null font or text, where MBS2WCS and WCS2MBS answer -1 for a null
// text.
TEST(MultiByteText, ANullFontOrTextIsNoText) {
    EXPECT_EQ(GetFirstMCharLen(nullptr, "A", 1), 0);
    EXPECT_EQ(GetTextMCharInfo(nullptr, "A", 1, nullptr), 0);
    EXPECT_EQ(GetTextWordInfo(nullptr, "A", 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetFirstWord(nullptr, "A", 1, nullptr), 0);
    const TestFont font("ISO8859-1");
    EXPECT_EQ(GetLastMCharLen(&font, nullptr, 3), 0);
    EXPECT_EQ(GetTextMCharInfo(&font, nullptr, 3, nullptr), 0);
    EXPECT_EQ(GetFirstMCharLen(&font, nullptr, 3), 0);
}

}  // namespace
