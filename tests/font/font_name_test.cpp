// Font names: the six fields, the style letters and the type codes.
#include <gtest/gtest.h>

#include <string>

#include "text.h"

namespace {

// Each position has its own bit range, and the results are combined: "bincnn" is 0x02 for b plus
// 0x100 for i, giving 0x102. In "rrTKus" the parts are 0x3000, 0x40000, 0x100000 and 0x1000000,
// together 0x1143000. A "*" sets the full range of its position, except in the third, where it
// gives 0. An unknown letter in the fourth position also gives 0 instead of a refusal.
TEST(StyleLetters, BitsOfEachPositionAndRefusedLetters) {
    struct Case {
        const char* letters;
        uint32_t bits;
    } cases[] = {
        {"rrncnn", 0x0},        {"bincnn", 0x102},      {"rrTKus", 0x1143000},
        {"rr*cnn", 0x0},        {"*rncnn", 0xFF},       {"crncnn", 0x01},
        {"krncnn", 0x04},       {"drncnn", 0x06},       {"lrncnn", 0x10},
        {"mrncnn", 0x20},       {"rincnn", 0x100},      {"roncnn", 0x200},
        {"r*ncnn", 0xF00},      {"rrHcnn", 0x1000},     {"rrVcnn", 0x2000},
        {"rrnSnn", 0x10000},    {"rrnNnn", 0x20000},    {"rrnRnn", 0x60000},
        {"rrnc*n", 0xF00000},   {"rrncn*", 0xF000000},  {"rrnxnn", 0x0},
        // Refused: weight, slant, underline and strike-out know their letters.
        {"rrncxn", FS_INVALID}, {"xrncnn", FS_INVALID}, {"rbncnn", FS_INVALID},
        {"rrncnu", FS_INVALID}, {"Rrncnn", FS_INVALID}, {"rrncn", FS_INVALID},
        {"", FS_INVALID},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontStyleLettersToBits(c.letters), c.bits) << c.letters;
    EXPECT_EQ(fontStyleLettersToBits(nullptr), FS_INVALID);
}

// The first five fields end at a "-", while the charset list takes the rest, with "," between its
// entries. That is why "GB2312-0" keeps its own "-".
TEST(FontName, FieldsOfAFullName) {
    const char* name = "ttf-song-rrncnn-0-16-GB2312-0,ISO8859-1";
    // Sized for the whole charset list, the longest result, so one buffer serves the shorter
    // fields as well.
    char buf[FONT_CHARSET_LIST_LEN + 1];
    EXPECT_EQ(fontGetTypeNameFromName(name, buf), 1);
    EXPECT_STREQ(buf, "ttf");
    EXPECT_EQ(fontGetTypeFromName(name), FONT_TYPE_TTF);
    EXPECT_EQ(fontGetFamilyFromName(name, buf), 1);
    EXPECT_STREQ(buf, "song");
    EXPECT_EQ(fontGetStyleTextFromName(name, buf), 1);
    EXPECT_STREQ(buf, "rrncnn");
    EXPECT_EQ(fontGetStyleFromName(name), 0u);
    EXPECT_EQ(fontGetWidthFromName(name), 0);
    EXPECT_EQ(fontGetHeightFromName(name), 16);
    EXPECT_EQ(fontGetCharsetFromName(name, buf), 1);
    EXPECT_STREQ(buf, "GB2312-0");
    EXPECT_EQ(fontGetSecondCharsetFromName(name, buf), 1);
    EXPECT_STREQ(buf, "ISO8859-1");
    EXPECT_EQ(fontGetCharsetListFromName(name, buf), 1);
    EXPECT_STREQ(buf, "GB2312-0,ISO8859-1");
    // Counts the entries in buf, so it has to follow the call that left the whole list there.
    EXPECT_EQ(fontGetCharsetCount(buf), 2);
}

// A missing field is reported as 0 by the type name, family and charset getters, but as -1 by the
// numbers, the type code and the style text.
TEST(FontName, MissingAndShortFields) {
    char buf[FONT_CHARSET_LIST_LEN + 1];
    // Height as the last field has no "-" behind it.
    EXPECT_EQ(fontGetHeightFromName("rbf-fixed-rrncnn-8-16"), -1);
    // Width is readable in the same name because "-16" stands behind it.
    EXPECT_EQ(fontGetWidthFromName("rbf-fixed-rrncnn-8-16"), 8);
    EXPECT_EQ(fontGetCharsetFromName("rbf-fixed-rrncnn-8-16", buf), 0);
    // A "-" with nothing behind it ends the name.
    EXPECT_EQ(fontGetFamilyFromName("rbf-", buf), 0);
    EXPECT_EQ(fontGetFamilyFromName("rbf", buf), 0);
    // The result is 0 because no "-" closes the type, yet the text read so far is still copied to
    // the buffer.
    EXPECT_EQ(fontGetTypeNameFromName("rbf", buf), 0);
    EXPECT_STREQ(buf, "rbf");
    EXPECT_EQ(fontGetTypeFromName("rbf"), -1);
    // -1 is not zero, so a caller testing the result for plain truth would take a missing style
    // for a found one.
    EXPECT_EQ(fontGetStyleTextFromName("rbf-fixed", buf), -1);
    EXPECT_EQ(fontGetStyleTextFromName("rbf-fixed-", buf), -1);
    EXPECT_EQ(fontGetStyleFromName("rbf-fixed-rrncxn-8-16-ISO8859-1"), FS_INVALID);
    EXPECT_EQ(fontGetSecondCharsetFromName("rbf-fixed-rrncnn-8-16-ISO8859-1", buf), 0);
    // A comma with nothing behind it counts as no second charset, just like no comma.
    EXPECT_EQ(fontGetSecondCharsetFromName("rbf-fixed-rrncnn-8-16-ISO8859-1,", buf), 0);
    // A charset name holds "-": the sixth field runs to the end.
    EXPECT_EQ(fontGetCharsetFromName("rbf-fixed-rrncnn-8-16-ISO8859-1", buf), 1);
    EXPECT_STREQ(buf, "ISO8859-1");
}

// A field that is too long is cut and still reported as found with 1. Family and charset keep 15
// characters, so "averyveryverylongfamilyname" becomes "averyveryverylo", and the array's extra
// byte holds the terminator.
TEST(FontName, CopiesAreBoundedByTheirBuffers) {
    char family[FONT_FIELD_LEN + 1];
    EXPECT_EQ(fontGetFamilyFromName("ttf-averyveryverylongfamilyname-rrncnn-0-0-GBK", family), 1);
    EXPECT_STREQ(family, "averyveryverylo");
    char charset[FONT_FIELD_LEN + 1];
    EXPECT_EQ(fontGetCharsetFromName("ttf-f-rrncnn-0-0-ABCDEFGHIJKLMNOPQRSTUV", charset), 1);
    EXPECT_STREQ(charset, "ABCDEFGHIJKLMNO");
    char list[FONT_CHARSET_LIST_LEN + 1];
    std::string longname = "ttf-f-rrncnn-0-0-" + std::string(200, 'X');
    EXPECT_EQ(fontGetCharsetListFromName(longname.c_str(), list), 1);
    EXPECT_EQ(std::string(list), std::string(FONT_CHARSET_LIST_LEN, 'X'));
    // Absurd numbers saturate instead of overflowing.
    EXPECT_EQ(fontGetHeightFromName("rbf-f-rrncnn-1-99999999999999999999-X"), FONT_MAX_NAME_NUMBER);
}

// Indexes start at 0 and are checked at both ends: with three entries, 3 and -1 give 0.
TEST(FontName, CharsetListEntries) {
    const char* list = "GB2312-0,ISO8859-1,ISO8859-5";
    char buf[FONT_FIELD_LEN + 1];
    EXPECT_EQ(fontGetCharsetCount(list), 3);
    const char* expected[] = {"GB2312-0", "ISO8859-1", "ISO8859-5"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(fontGetCharsetByIndex(list, i, buf), 1) << i;
        EXPECT_STREQ(buf, expected[i]);
    }
    EXPECT_EQ(fontGetCharsetByIndex(list, 3, buf), 0);
    EXPECT_EQ(fontGetCharsetByIndex(list, -1, buf), 0);
    // The second charset of a longer list is the entry, not the rest.
    EXPECT_EQ(fontGetSecondCharsetFromName("ttf-a-rrncnn-0-0-GB2312-0,ISO8859-1,ISO8859-5", buf), 1);
    EXPECT_STREQ(buf, "ISO8859-1");
}

// The whole word must match, in lower case: "TTF" and "ttff" are both unknown and give -1.
TEST(FontName, TypeCodes) {
    struct Case {
        const char* type;
        int code;
    } cases[] = {{"rbf", 1}, {"vbf", 2}, {"ttf", 16}, {"t1f", 17}, {"*", 0xFFFF},
                 {"TTF", -1}, {"", -1},  {"ttff", -1}};
    for (const Case& c : cases) EXPECT_EQ(fontTypeNameToCode(c.type), c.code) << c.type;
}

}  // namespace
