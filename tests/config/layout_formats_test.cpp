// Captions used as printf formats: the conversion check, and the check at
// every load that keeps a caption whose conversions differ from its caller's
// arguments from ever being used as a format.
#include <string>

#include "layout_fixture.h"

using namespace layoutfix;

namespace {

// The second argument holds one letter per argument the caller passes: i for %d and %x, s for %s,
// f for %f. Flags, widths and precisions are accepted, and %% takes no argument, so "100%% done"
// matches the empty list.
TEST(CaptionFormat, ConversionsMustMatchExactly) {
    struct Case {
        const char* caption;
        const char* conversions;
        bool ok;
    } cases[] = {
        {"Back in %d s", "i", true},
        {"%d of %d", "ii", true},
        {"%s: %d", "si", true},
        {"%-8s|%05.2f|%x", "sfi", true},
        {"100%% done", "", true},
        {"no conversion", "", true},
        {"%d%%", "i", true},
        {"Back in %d s", "", false},       // one argument too few passed
        {"Back in %s", "i", false},        // a string read from an int
        {"%d %d", "i", false},             // reads past the arguments
        {"%ld", "i", false},               // length modifiers are refused
        {"%*d", "ii", false},              // so are '*' widths
        {"%1$d", "i", false},              // and positional arguments
        {"%n", "i", false},
        {"%p", "i", false},
        {"ends with %", "", false},
        {"%", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout::CaptionMatchesFormat(c.caption, c.conversions), c.ok) << c.caption;
}

// Rows are window, control and argument letters. The last two name a control and a window that the
// fixture lacks; such rows must pass silently, because CheckedAtLoad compares the complete error
// output.
const layout::CaptionFormat kTable[] = {
    {"w", "good", "i"},
    {"w", "bad", "i"},
    {"w", "absent", "s"},
    {"nowin", "x", "i"},
};

// Both languages get the same text, so the checks do not depend on the caption index. "bad" is a
// hint and therefore has no rectangle lines.
std::string FormatWindow(const std::string& good, const std::string& bad) {
    return Win("w", 2,
               "good=static\ngood_cap0=" + good + "\ngood_cap1=" + good +
                   "\ngood_x=1\ngood_y=1\ngood_w=1\ngood_h=1\n"
                   "bad=hint\nbad_cap0=" + bad + "\nbad_cap1=" + bad + "\n");
}

class CaptionFormatTest : public LayoutTest {};

TEST_F(CaptionFormatTest, CheckedAtLoad) {
    // The table has to be set before the build, which runs the check while it loads the captions.
    layout::SetCaptionFormatTable(kTable);
    Files(Head(1) + FormatWindow("%d seconds", "%s seconds"), CvbsHead(0));
    std::string err;
    ASSERT_EQ(Build(nullptr, &err), 1);
    EXPECT_EQ(err,
              "Caption \"%s seconds\" of \"bad\" in window \"w\" does not take the arguments \"i\": "
              "shown as plain text!\n");
    ASSERT_NE(GetCtrlFormat("w", "good"), nullptr);
    EXPECT_STREQ(GetCtrlFormat("w", "good"), "%d seconds");
    EXPECT_EQ(GetCtrlFormat("w", "bad"), nullptr);
    EXPECT_EQ(GetCtrlFormat("w", "absent"), nullptr);
    // A control without a row in the table has no approved arguments, so it gives null just as a
    // mismatch does.
    EXPECT_EQ(GetCtrlFormat("w", "unlisted"), nullptr);
    EXPECT_EQ(GetCtrlFormat(nullptr, "good"), nullptr);
    FreeWinInfo();
    // Approval ends with the tables: after FreeWinInfo even the good caption is no longer handed
    // out as a format.
    EXPECT_EQ(GetCtrlFormat("w", "good"), nullptr);
}

TEST_F(CaptionFormatTest, CheckedAgainAfterAReload) {
    layout::SetCaptionFormatTable(kTable);
    // Captions in this file go by position: the first line under [w] is for "good", the second for
    // "bad". The reload therefore turns the good format into a mismatch, while "bad" keeps a
    // matching one.
    Res("string/gui_value2.cfg", "R\n[winsCaptions]\nW\n[w]\n%s wrong\n%d right\n");
    Files(Head(1, "language=20\n") + FormatWindow("%d seconds", "%d seconds"), CvbsHead(0));
    ASSERT_EQ(Build(), 1);
    EXPECT_NE(GetCtrlFormat("w", "good"), nullptr);
    EXPECT_NE(GetCtrlFormat("w", "bad"), nullptr);
    UnloadGuiEtcFiles();
    SystemInfo.language = 20;
    OutputCapture capture;
    ASSERT_EQ(ReloadWinCaptions(), 1);
    capture.Take();
    EXPECT_EQ(capture.Err(),
              "Caption \"%s wrong\" of \"good\" in window \"w\" does not take the arguments \"i\": "
              "shown as plain text!\n");
    // The approval given at the first load must not outlive the text it was given for.
    EXPECT_EQ(GetCtrlFormat("w", "good"), nullptr);
    EXPECT_STREQ(GetCtrlFormat("w", "bad"), "%d right");
}

}  // namespace
