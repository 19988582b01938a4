// The helpers that read the layout or the fonts of the running window
// system: keyed value tables turned into captions, and text measures.
#include <cstring>

#include "screen_harness.h"
#include "text_helpers.h"

namespace {

class LayoutTextTest : public ScreenTest {};

// Rows of a keyed value table, keys of the message boxes' buttons.
const TypeTextRow kRows[] = {
    {"OK", 1},
    {"Cancel", 2},
    {"Yes", 6},
    {"Yes", 9},  // a second row of one key
    {"nosuchkey", 12},
};

TEST_F(LayoutTextTest, ValuesBecomeTheCaptionsOfTheirKeys) {
    char out[64];
    EXPECT_EQ(LookupTypeText("commons", kRows, 5, 6, out, sizeof out), 0);
    EXPECT_EQ(std::string(out), Caption("commons", "Yes"));
    EXPECT_EQ(LookupTypeText("commons", kRows, 5, 9, out, sizeof out), 0);
    EXPECT_EQ(std::string(out), Caption("commons", "Yes"));
    // A row whose key the layout lacks: found, and the text stays empty.
    std::strcpy(out, "old");
    EXPECT_EQ(LookupTypeText("commons", kRows, 5, 12, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    // No row: the unknown text with the value.
    EXPECT_EQ(LookupTypeText("commons", kRows, 4, 12, out, sizeof out), -1);
    EXPECT_STREQ(out, "Unknown Type Value: 12");
    EXPECT_EQ(LookupTypeText("commons", nullptr, 0, -7, out, sizeof out), -1);
    EXPECT_STREQ(out, "Unknown Type Value: -7");
}

TEST_F(LayoutTextTest, TheCopyKeepsToTheCallersBuffer) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    CaptionOverride longCaption("commons", "OK", std::string(100, 'k'));
    EXPECT_EQ(LookupTypeText("commons", kRows, 5, 1, out, 6), 0);
    EXPECT_STREQ(out, "kkkkk");
    EXPECT_EQ(out[6], 'x') << "nothing past the size given";
    EXPECT_EQ(LookupTypeText("commons", kRows, 5, 99, out, 6), -1);
    EXPECT_STREQ(out, "Unkno");
    // A key that fills its 32 bytes has no end of its own.
    TypeTextRow full{};
    std::memset(full.key, 'q', sizeof full.key);
    full.value = 3;
    char wide[64];
    EXPECT_EQ(LookupTypeText("commons", &full, 1, 3, wide, sizeof wide), 0);
    EXPECT_STREQ(wide, "");
}

TEST_F(LayoutTextTest, MeasuresFollowTheCurrentOutputsFont) {
    EXPECT_EQ(MeasureTextWidth(nullptr, 5), 0);
    EXPECT_EQ(MeasureTextHeight(nullptr, 5), 0);
    const int w1 = MeasureTextWidth("W", 0);
    const int w3 = MeasureTextWidth("WWW", 0);
    EXPECT_GT(w1, 0);
    EXPECT_GT(w3, 2 * w1);
    EXPECT_EQ(MeasureTextWidth("WWW", 7), w3 + 7);
    EXPECT_GT(MeasureTextHeight("W", 0), 0);
    EXPECT_EQ(MeasureTextHeight("W", 2), MeasureTextHeight("W", 0) + 2);
    EXPECT_EQ(MeasureTextWidth("", 4), 4);
}

}  // namespace
