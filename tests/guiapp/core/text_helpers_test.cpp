// The text and number helpers: bounded caption copies that never split a
// GB2312 character, name checks, sizes with thousands groups, channel names,
// time segments and the small code tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config.h"
#include "engine_fixture.h"
#include "screen_harness.h"
#include "text_helpers.h"

namespace {

// Drives the text helpers with small inputs and compares the returned length or code and the exact
// text left in the buffer. The caption tests first set a language, because the same bytes are cut
// differently under it: in Chinese a high byte and the one after it form one character, while in
// English a byte stands alone. Buffers are filled with other bytes beforehand where a missing
// terminator or an unwanted write has to show. The channel name and delay tests run on the engine
// fixture, since they depend on the device's ability record and on the log of engine calls.
constexpr int kEnglish = 1, kChinese = 2;

// 150 GB2312 characters (300 bytes): each byte from 0xB0 on.
std::string Gb2312Text(size_t characters, const char* prefix = "") {
    std::string text = prefix;
    for (size_t i = 0; i < characters; ++i) text += "\xB5\xC8";
    return text;
}

// The walk has to start at the front, because the second byte of a pair can look like a first one.
// A lone first byte at the end makes the step overshoot: for "a\xB5" n is 2 but i goes 1, then 3,
// so the text counts as split.
bool SplitsAGb2312Character(const char* text) {
    size_t i = 0;
    const size_t n = std::strlen(text);
    while (i < n) i += static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
    return i != n;
}

// A buffer of 128 bytes holds 127 and the terminator. Plain GB2312 text stops at 126, since 127
// would take half of the 64th pair; with one ASCII byte in front, 1 + 63 * 2 fills all 127.
TEST(CaptionCopy, A300ByteCaptionLeavesAtMost127BytesAndNoHalfCharacter) {
    char buffer[128];
    struct Case {
        const char* name;
        int language;
        std::string text;
    } cases[] = {
        {"English", kEnglish, std::string(300, 'x')},
        {"GB2312", kChinese, Gb2312Text(150)},
        {"GB2312 after one ASCII byte", kChinese, Gb2312Text(150, "a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope language(c.language);
        // The fill contains no zero byte, so the end that strlen finds within the buffer was
        // written by the copy.
        std::memset(buffer, 0x55, sizeof buffer);
        const size_t n = CopyTextCut(buffer, sizeof buffer, c.text.c_str());
        EXPECT_EQ(n, std::strlen(buffer));
        EXPECT_LE(n, 127u);
        EXPECT_GE(n, 126u) << "no more is cut than one character";
        EXPECT_FALSE(SplitsAGb2312Character(buffer));
        // Compares the first n bytes of the source with the whole copy, so the copy must be an
        // exact prefix.
        EXPECT_EQ(c.text.compare(0, n, buffer), 0);
    }
}

TEST(CaptionCopy, EdgesOfTheBuffer) {
    char buffer[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(CopyTextCut(buffer, sizeof buffer, nullptr), 0u);
    EXPECT_STREQ(buffer, "");
    // With a size of 0 there is no room even for the terminator.
    EXPECT_EQ(CopyTextCut(buffer, 0, "abc"), 0u);
    EXPECT_EQ(CopyTextCut(buffer, sizeof buffer, "abc"), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(CutTextLength("abcdef", 3), 3u);
    // A Latin-1 accent is one character outside Chinese.
    LanguageScope english(kEnglish);
    EXPECT_EQ(CutTextLength("ab\xE9\xE9", 3), 3u);
    LanguageScope chinese(kChinese);
    // Three bytes would take the first half of the pair, so the cut falls back to 2.
    EXPECT_EQ(CutTextLength("ab\xB5\xC8", 3), 2u);
    // A formatted text is cut the same way.
    char small[5];
    // Five bytes hold the two pairs and the terminator; the 7 no longer fits and is dropped.
    EXPECT_EQ(FormatTextCut(small, sizeof small, "%s%d", "\xB5\xC8\xB5\xC8", 7), 4u);
    EXPECT_STREQ(small, "\xB5\xC8\xB5\xC8");
}

// The text ends at the first zero byte, at the field's size or at the buffer's size less one,
// whichever comes first, and in Chinese a half pair left there is dropped too. For "pair cut by
// the buffer", a size of 5 leaves room for 4 bytes, which are "a", one pair and half of the next,
// so 3 remain. In "whole pairs" the lone byte after the zero is not part of the text.
TEST(CaptionCopy, AFieldsTextIsReadWithinTheFieldAndLosesAPairTheFieldCut) {
    struct Case {
        const char* name;
        int language;
        std::string field;  // the field's bytes (its size)
        size_t out;         // the copy's buffer
        std::string want;
    } cases[] = {
        {"terminated early", kEnglish, std::string("usb\0zzzz", 8), 16, "usb"},
        {"no terminator", kEnglish, "abcdefgh", 16, "abcdefgh"},
        {"no terminator, small buffer", kEnglish, "abcdefgh", 5, "abcd"},
        {"Latin-1 byte at the end", kEnglish, "abc\xE9", 16, "abc\xE9"},
        {"pair cut by the field", kChinese, "\xB5\xC8\xB5\xC8\xB5", 16, "\xB5\xC8\xB5\xC8"},
        {"pair cut by the buffer", kChinese, "a\xB5\xC8\xB5\xC8", 5, "a\xB5\xC8"},
        {"whole pairs", kChinese, std::string("\xB5\xC8\0\xB5", 4), 16, "\xB5\xC8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageScope language(c.language);
        std::vector<char> field(c.field.begin(), c.field.end());  // exactly the field, no end after it
        std::vector<char> out(c.out, 'z');
        EXPECT_EQ(CopyFieldText(out.data(), out.size(), field.data(), field.size()), c.want.size());
        EXPECT_EQ(std::string(out.data()), c.want);
    }
    char out[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(CopyFieldText(out, sizeof out, nullptr, 8), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(CopyFieldText(out, 0, "abc", 3), 0u);
}

// The three checks are independent: "a b" and "a-b" fail the alphanumeric check yet hold no bad
// character, and the GB2312 pair is likewise neither alphanumeric nor bad.
TEST(NameChecks, Table) {
    struct Case {
        const char* text;
        int digits, alnum, bad;
    } cases[] = {
        {"", 1, 1, 0},          {"0123", 1, 1, 0},    {"ab_12", 0, 1, 0},  {"a b", 0, 0, 0},
        {"a-b", 0, 0, 0},       {"a/b", 0, 0, 1},     {"a\\b", 0, 0, 1},   {"50%", 0, 0, 1},
        {"\"x\"", 0, 0, 1},     {"it's", 0, 0, 1},    {"c:", 0, 0, 1},     {"*?<>|", 0, 0, 1},
        {"\xB5\xC8", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsDigitsOnly(c.text), c.digits);
        EXPECT_EQ(IsAlnumUnderscore(c.text), c.alnum);
        EXPECT_EQ(HasBadNameChar(c.text), c.bad);
    }
    // A null text is not a number, and it holds no bad character either.
    EXPECT_EQ(IsDigitsOnly(nullptr), 0);
    EXPECT_EQ(HasBadNameChar(nullptr), 0);
}

// An MB size turns into GB from 1024 on: 1023 stays MB, 2048 / 1024 is a plain 2, and 1536 / 1024
// is written with two decimals as 1.50. KB sizes and sizes without a unit are not converted, only
// grouped by thousands. A negative size is shown as 0. For the largest MB size the expected text
// is the whole part of the quotient.
TEST(SizeText, GroupsUnitsAndGigabytes) {
    struct Case {
        int64_t size;
        const char* unit;
        const char* text;
    } cases[] = {
        {500, "MB", "500MB"},         {1023, "MB", "1,023MB"},     {1024, "MB", "1GB"},
        {1536, "MB", "1.50GB"},       {2048, "MB", "2GB"},         {1048576, "MB", "1,024GB"},
        {2500000, "", "2,500,000"},   {0, "MB", "0MB"},            {-1, "MB", "0MB"},
        {1000, "KB", "1,000KB"},      {1000000, "KB", "1,000,000KB"}, {7, "", "7"},
        {1000001, "", "1,000,001"},   {INT64_MAX, "", "9,223,372,036,854,775,807"},
        {INT64_MAX, "MB", "9,007,199,254,740,991GB"},
    };
    for (const Case& c : cases) {
        char out[SIZE_TEXT_LEN];
        FormatSizeText(out, c.size, c.unit);
        EXPECT_STREQ(out, c.text) << c.size << " " << c.unit;
    }
    char out[SIZE_TEXT_LEN];
    FormatSizeText(out, 5, "MBYTES");  // a longer unit is cut to two characters
    EXPECT_STREQ(out, "5MB");
}

class ChannelNames : public EngineStateTest {};

// Channels count from 1 and the analog ones come first; the IP number is the channel less the
// analog count. With 16 analog channels, 17 becomes D1 and 48 becomes D32; with 4, channel 5 is
// already D1.
TEST_F(ChannelNames, AnalogThenIpByTheAnalogCount) {
    GetDeviceAbility()->analogChanCount = 16;
    char out[CHAN_NAME_TEXT_LEN] = "unchanged";
    EXPECT_EQ(FormatChanName(16, out), 0);
    EXPECT_STREQ(out, "A16");
    EXPECT_EQ(FormatChanName(17, out), 0);
    EXPECT_STREQ(out, "D1");
    EXPECT_EQ(FormatChanName(48, out), 0);
    EXPECT_STREQ(out, "D32");
    // The marker text is put back so that the refused calls can be seen to leave the buffer alone.
    std::strcpy(out, "unchanged");
    EXPECT_EQ(FormatChanName(0, out), -2);
    EXPECT_EQ(FormatChanName(-3, out), -2);
    EXPECT_STREQ(out, "unchanged");
    EXPECT_EQ(FormatChanName(1, nullptr), -1);
    GetDeviceAbility()->analogChanCount = 4;
    EXPECT_EQ(FormatChanName(5, out), 0);
    EXPECT_STREQ(out, "D1");
}

// Starts and ends are minutes of a day, so 0 to 1440 is all of it. A segment may begin where
// another ends, 120 and 120, but one minute earlier is an overlap, -2. A segment from 0 to 0 is
// unused and skipped, while 90 to 90 is an error, -3. When both errors occur, -3 is returned.
TEST(TimeSegments, Table) {
    struct Case {
        const char* name;
        std::vector<int> starts, ends;
        int result;
    } cases[] = {
        {"touching", {60, 120}, {120, 180}, 0},
        {"overlapping", {60, 120}, {121, 180}, -2},
        {"inside", {60, 70}, {180, 80}, -2},
        {"backwards", {120}, {60}, -3},
        {"empty", {90}, {90}, -3},
        {"unused ones ignored", {0, 60, 0}, {0, 120, 0}, 0},
        {"unused between overlapping", {60, 0, 100}, {120, 0, 200}, -2},
        {"backwards wins over overlap", {60, 100, 300}, {120, 200, 200}, -3},
        {"whole day", {0}, {1440}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckTimeSegments(static_cast<int>(c.starts.size()), c.starts.data(), c.ends.data()),
                  c.result)
            << c.name;
    }
    // With a count of 0 the null arrays are accepted; with a count of 2 they give the same -3 as a
    // backwards segment.
    EXPECT_EQ(CheckTimeSegments(0, nullptr, nullptr), 0);
    EXPECT_EQ(CheckTimeSegments(2, nullptr, nullptr), -3);
}

TEST(SmallTables, CodesAndBits) {
    // Sweeping all codes from 0 to 63 also catches a code accepted by mistake, such as 18 between
    // two special resolutions.
    for (int code = 0; code < 64; ++code) {
        EXPECT_EQ(IsSpecialResolution(code), code == 16 || code == 17 || code == 19) << code;
        EXPECT_EQ(IsSpecialIpcType(code), code == 31 || code == 32 || code == 41 || code == 42) << code;
    }
    EXPECT_EQ(IsValidLangIndex(-1), 0);
    EXPECT_EQ(IsValidLangIndex(0), 1);
    EXPECT_EQ(IsValidLangIndex(14), 1);
    EXPECT_EQ(IsValidLangIndex(15), 0);
    const uint8_t bytes[] = {0xFF, 0x01, 0x80, 0x00, 0x55};
    // The terms are the set bits byte by byte, 14 in total; 0x55 has every second bit set and
    // gives 4.
    EXPECT_EQ(CountBits(bytes, 5), 8 + 1 + 1 + 0 + 4);
    EXPECT_EQ(CountBits(bytes, 0), 0);
    EXPECT_EQ(CountBits(nullptr, 5), 0);
}

class EngineDelays : public EngineStateTest {};

TEST_F(EngineDelays, EveryTenthCountPausesTheEngine) {
    EngineCallLog log;
    // Of the counts 0 to 24, those divisible by ten are 0, 10 and 20, hence three delays; a count
    // of 0 pauses too.
    for (int i = 0; i < 25; ++i) DelayEveryTenth(i);
    // The log also takes what other threads of the process ask the engine
    // meanwhile (a helper thread of a test before this one): only the
    // delays count.
    int delays = 0;
    for (const auto& call : log.Take()) {
        if (call.op != "EngineDelayUs") continue;
        ++delays;
        EXPECT_EQ(call.args, std::vector<std::string>{"10"});
    }
    EXPECT_EQ(delays, 3);
}

}  // namespace
