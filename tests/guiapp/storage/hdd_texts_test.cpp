// How a disk reads on the disk screens: its property, type and state as
// captions of the "diskmanager" section, and its id.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hdd_texts.h"
#include "screen_harness.h"

namespace {

// Each test builds a zeroed disk row, sets just the fields it is about, has a formatter write into
// a buffer on the stack and compares the result with the caption looked up under a key. Codes
// without a caption are compared with a literal fallback that carries the number. The buffer tests
// and the id arithmetic cover the limits, and the last test checks that the layout holds the
// captions the others rely on.
class HddTextsTest : public ScreenTest {};

// Splits an id the way HddIdOf joins it: id 17 becomes bus 8, number 1.
HddInfo Disk(int id) {
    HddInfo row{};
    row.bus = static_cast<uint16_t>(id / 2);
    row.number = static_cast<uint16_t>(id % 2);
    return row;
}

TEST_F(HddTextsTest, PropertyPrefersRedundancyThenReadOnly) {
    struct Case {
        int redundancy, readOnly;
        // The row with both flags set settles the order: a redundant disk that is also read-only
        // still reads as redundancy.
        const char* key;
    } cases[] = {{0, 0, "readwrite"}, {0, 1, "readonly"}, {1, 0, "redundancy"}, {1, 1, "redundancy"}};
    for (const Case& c : cases) {
        HddInfo row = Disk(0);
        row.redundancy = static_cast<uint16_t>(c.redundancy);
        row.readOnly = static_cast<int16_t>(c.readOnly);
        char text[HDD_TEXT_LEN];
        FormatHddPropertyText(text, sizeof text, row);
        EXPECT_EQ(text, Caption("diskmanager", c.key)) << c.key;
    }
}

TEST_F(HddTextsTest, TypeIsEsataForIds8To15WhateverTheCode) {
    struct Case {
        int id;
        // Ids 7 and 16 lie just outside the eSATA range and show their own type, while 8 and 15
        // are its ends and ignore the code, even 77. The code is unsigned in the row but printed
        // signed, so 0xFFFFFFFF reads as -1.
        uint32_t type;
        std::string want;
    } cases[] = {
        {0, HDD_TYPE_LOCAL, Caption("diskmanager", "type_local")},
        {7, HDD_TYPE_NFS, Caption("diskmanager", "type_nfs")},
        {8, HDD_TYPE_LOCAL, Caption("diskmanager", "type_esata")},
        {15, 77, Caption("diskmanager", "type_esata")},
        {16, HDD_TYPE_ISCSI, Caption("diskmanager", "type_iscsi")},
        {17, 3, "Unknown Type Value: 3"},
        {2, 0xFFFFFFFFu, "Unknown Type Value: -1"},
    };
    for (const Case& c : cases) {
        HddInfo row = Disk(c.id);
        row.type = c.type;
        char text[HDD_TEXT_LEN];
        FormatHddTypeText(text, sizeof text, row);
        EXPECT_EQ(text, c.want) << "id " << c.id;
    }
}

TEST_F(HddTextsTest, StateCodesAndAnUnknownOne) {
    // The position in this array is the state code, so the order must not change.
    const char* keys[] = {"normal", "unformatted", "abnormal", "smartfailed", "mismatch", "idle", "notOnline"};
    for (int code = 0; code < 7; ++code) {
        HddInfo row = Disk(0);
        row.state = static_cast<uint32_t>(code);
        char text[HDD_TEXT_LEN];
        FormatHddStateText(text, sizeof text, row);
        EXPECT_EQ(text, Caption("diskmanager", keys[code]));
    }
    HddInfo row = Disk(0);
    // 9 lies past the last captioned code, 6, and falls back to the same wording that an unknown
    // type gets.
    row.state = 9;
    char text[HDD_TEXT_LEN];
    FormatHddStateText(text, sizeof text, row);
    EXPECT_STREQ(text, "Unknown Type Value: 9");
}

TEST_F(HddTextsTest, LongCaptionsStayInsideASmallBuffer) {
    CaptionOverride longer("diskmanager", "readwrite", std::string(300, 'x'));
    char text[16];
    // With no zero byte left in the buffer beforehand, the terminator strlen finds at index 15
    // must come from the formatter.
    std::memset(text, 'Z', sizeof text);
    FormatHddPropertyText(text, sizeof text, Disk(0));
    EXPECT_EQ(std::strlen(text), sizeof text - 1);
}

TEST_F(HddTextsTest, IdIsTwiceTheBusPlusTheNumber) {
    HddInfo row{};
    row.bus = 8;
    row.number = 1;
    EXPECT_EQ(HddIdOf(row), 17);
    // The number is still 1, so the id is 131071, which no longer fits the 16 bits of the bus
    // field; the sum has to be made in a wider type.
    row.bus = 0xFFFF;
    EXPECT_EQ(HddIdOf(row), 2 * 0xFFFF + 1);
}

TEST(HddTextsLayout, EveryDiskTextCaptionExists) {
    ExpectLayoutLookups({{"diskmanager", "normal"},      {"diskmanager", "unformatted"}, {"diskmanager", "abnormal"},
                         {"diskmanager", "smartfailed"}, {"diskmanager", "mismatch"},    {"diskmanager", "idle"},
                         {"diskmanager", "notOnline"},   {"diskmanager", "redundancy"},  {"diskmanager", "readonly"},
                         {"diskmanager", "readwrite"},   {"diskmanager", "type_local"},  {"diskmanager", "type_nfs"},
                         {"diskmanager", "type_iscsi"},  {"diskmanager", "type_esata"}});
}

}  // namespace
