// The help sheets: the text built from the captions (missing keys, the
// unnumbered last playback line, lines and text cut on whole characters),
// the pages of both sheets, the panel pictures chosen by language and placed
// side by side, and the close button.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config.h"
#include "control.h"
#include "engine_fixture.h"
#include "help_dialog.h"
#include "screen_dialog.h"
#include "screen_harness.h"

namespace {

// SystemInfo.language is global and the sheet tests assign it directly, so the fixture keeps the
// value found at SetUp and puts it back in TearDown. Without that, a later test would run in the
// language the last sheet test chose.
class HelpTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        savedLanguage_ = SystemInfo.language;
    }
    void TearDown() override {
        SystemInfo.language = savedLanguage_;
        ScreenTest::TearDown();
    }
    // Builds the help text into a buffer of size usable bytes followed by four spare ones, with
    // the whole buffer filled with 'x'. The returned length must point at the terminator, and the
    // marker at out[size + 1] must survive. The string is made from n rather than from the
    // terminator, so callers compare exactly what the builder reported.
    static std::string Text(const std::vector<const char*>& keys, bool lastUnnumbered = false, size_t size = 2048) {
        std::vector<char> out(size + 4, 'x');
        const size_t n = BuildHelpText(keys, lastUnnumbered, out.data(), size);
        EXPECT_EQ(out[n], '\0');
        EXPECT_EQ(out[size + 1], 'x') << "nothing written past the buffer";
        return std::string(out.data(), n);
    }
    static HWND Page(HWND dialog, int index) {
        HWND sheet = GetDlgItem(dialog, IDC_HELP_SHEET);
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, static_cast<WPARAM>(index), 0));
    }
    // The text sits two windows down: the page holds a scrolling pane, and the pane hands out its
    // label through SVM_GETCTRL. A missing label or caption gives "", so the caller's comparison
    // fails with a readable message instead of reading through a null pointer.
    static std::string PaneText(HWND page, int index) {
        HWND pane = GetDlgItem(page, IDC_HELP_PANE_FIRST + index);
        HWND label = reinterpret_cast<HWND>(SendMessage(pane, SVM_GETCTRL, 0, 0));
        const char* text = label && label != HWND_INVALID ? GetWindowCaption(label) : nullptr;
        return text ? text : "";
    }
    // The screen position of a point of the page's client area.
    static Point OnScreen(HWND page, int x, int y) {
        // The conversion overwrites x and y in place; they are this function's own copies, so the
        // caller's values stay as they were.
        ClientToScreen(page, &x, &y);
        return {x, y};
    }
    int savedLanguage_ = 0;
};

// Walks the bytes and takes a lead byte of 0xA1 or more together with the one after it. "\xD6\xD0"
// passes, while "\xD6" at the end or before a newline fails, which is what a cut through the
// middle of a character would leave. Lower bytes count as one character each.
bool WholeGb2312(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0xA1) {
            if (i + 1 >= s.size() || static_cast<unsigned char>(s[i + 1]) < 0xA1) return false;
            ++i;
        }
    return true;
}

TEST_F(HelpTest, TheTextNumbersEachKeyByItsPlaceAndSkipsMissingOnes) {
    const std::string exit = Caption("help", "panel_exit"), play = Caption("help", "panel_play");
    // The number is the key's position in the list, not a count of printed lines: the unknown
    // second key drops its line and the third still reads "3: ".
    EXPECT_EQ(Text({"panel_exit", "no_such_key", "panel_play"}), "1: " + exit + "\n3: " + play + "\n");
    {
        // An empty caption is treated like a missing key. The braces end the override before the
        // checks that follow.
        CaptionOverride empty("help", "panel_record", "");
        EXPECT_EQ(Text({"panel_exit", "panel_record", "panel_play"}), "1: " + exit + "\n3: " + play + "\n");
    }
    // The playback lists end with the digit keys' line, without a number.
    EXPECT_EQ(Text({"play_exit", "play_number"}, true),
              "1: " + Caption("help", "play_exit") + "\n" + Caption("help", "play_number") + "\n");
    EXPECT_EQ(Text({}), "");
    // A one-byte buffer has room for the terminator alone, so the length is 0 and the 'x' must be
    // replaced by '\0'.
    char one[1] = {'x'};
    EXPECT_EQ(BuildHelpText(std::vector<const char*>{"panel_exit"}, false, one, 1), 0u);
    EXPECT_EQ(one[0], '\0');
}

TEST_F(HelpTest, LinesAndTheTextAreCutOnWholeCharacters) {
    // The captions below are made of two-byte characters, so the test runs in the Chinese setting;
    // the scope object holds it until the test ends.
    LanguageScope chinese(2);
    const std::string pairs = [] {
        std::string s;
        for (int i = 0; i < 150; ++i) s += "\xD6\xD0";  // a two-byte character, 150 times
        return s;
    }();
    // 300 bytes of caption, well over what one line takes, so the builder has to cut.
    CaptionOverride longLine("help", "panel_exit", pairs);
    const std::string line = Text({"panel_exit"});
    EXPECT_LE(line.size(), HELP_LINE_LEN);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.substr(0, 3), "1: ");
    // Drops the three bytes of "1: " and the newline, four in all, leaving the caption part alone
    // to be checked for split characters.
    EXPECT_TRUE(WholeGb2312(line.substr(3, line.size() - 4)));
    // 126 bytes: the prefix, 61 two-byte characters and the newline. A 62nd character would make
    // it 128.
    EXPECT_EQ(line.size(), 3u + 122u + 1u) << "as many whole characters as fit";
    // Twenty-one such lines pass the whole text's limit: cut, never split.
    std::vector<const char*> keys;
    const char* more[] = {"panel_record", "panel_play", "panel_zoom", "panel_input", "panel_edit", "panel_menu",
                          "panel_f1", "panel_f2", "panel_main", "panel_multi", "panel_ptz", "panel_enterkey",
                          "panel_backward", "panel_forward", "panel_up", "panel_down", "panel_out_backward",
                          "panel_out_forward", "panel_in_backward", "panel_in_forward"};
    // An override lasts as long as its object, so the list keeps them alive until the text has
    // been built.
    std::vector<std::unique_ptr<CaptionOverride>> held;
    keys.push_back("panel_exit");
    for (const char* k : more) {
        held.push_back(std::make_unique<CaptionOverride>("help", k, pairs));
        keys.push_back(k);
    }
    const std::string text = Text(keys);
    EXPECT_LE(text.size(), HELP_TEXT_LEN);
    // Cutting before a two-byte character that does not fit wastes one byte at most, hence a lower
    // bound just one below the limit.
    EXPECT_GE(text.size(), HELP_TEXT_LEN - 1);
    EXPECT_TRUE(WholeGb2312(text));
    // A smaller buffer bounds it the same way.
    EXPECT_LE(Text(keys, false, 100).size(), 99u);
}

TEST_F(HelpTest, TheStandardSheetShowsFourPagesWithTheirTextsAndEnglishPanel) {
    SystemInfo.language = 1;
    RunModal([&] { return OpenHelpDialog(Host()); }, [&](HWND dialog) {
        HWND sheet = GetDlgItem(dialog, IDC_HELP_SHEET);
        ASSERT_EQ(SendMessage(sheet, PSM_GETPAGECOUNT, 0, 0), 4);
        // Compares the first line's start alone: three characters of "1: " plus the caption's
        // length.
        EXPECT_EQ(PaneText(Page(dialog, 0), 0).substr(0, 3 + Caption("help", "panel_exit").size()),
                  "1: " + Caption("help", "panel_exit"));
        // The newline directly before the caption proves that no number was put in front of it.
        EXPECT_NE(PaneText(Page(dialog, 1), 1).find("\n" + Caption("help", "play_number") + "\n"), std::string::npos);
        EXPECT_EQ(PaneText(Page(dialog, 2), 2).substr(0, 3 + Caption("help", "sound").size()),
                  "1: " + Caption("help", "sound"));
        EXPECT_NE(PaneText(Page(dialog, 3), 3).find("21: " + Caption("help", "ptz_in_forward")), std::string::npos);
        // The English panel's blue print band, then the pad and the shuttle
        // side by side, 10 pixels apart.
        const CtrlInfo* at = FindMainRecord("help", "ptz_panelbmp");
        ASSERT_NE(at, nullptr);
        HWND page = Page(dialog, 0);
        // The record gives the picture's corner in page coordinates, while Pixel reads the screen,
        // so the point goes through OnScreen first.
        const Point band = OnScreen(page, at->x + 60, at->y + 10);
        EXPECT_EQ(Pixel(band.x, band.y), 0x325AD2u);
        Bitmap panel{};
        ASSERT_EQ(GetBmpInfo("help", "epanel_bmp", &panel), 1);
        // The pad's enter key, in the highlight colour, in its middle.
        const Point enter = OnScreen(page, at->x + static_cast<int>(panel.w) + 10 + 42 + 3, at->y + 42 + 3);
        EXPECT_EQ(Pixel(enter.x, enter.y), 0xE68C28u);
        // The button belongs to the page, yet pressing it must end the whole dialog.
        ClickControl(page, IDCANCEL);
        EXPECT_FALSE(IsWindow(dialog));
    });
}

TEST_F(HelpTest, TheSecondSheetHasItsOwnOrderAndTheChinesePanel) {
    SystemInfo.language = 2;
    RunModal([&] { return OpenHelp09PanelDialog(Host()); }, [&](HWND dialog) {
        // This sheet's first list starts with the enter key, where the standard sheet starts with
        // exit.
        EXPECT_EQ(PaneText(Page(dialog, 0), 0).substr(0, 3 + Caption("help", "panel_enterkey").size()),
                  "1: " + Caption("help", "panel_enterkey"));
        EXPECT_EQ(PaneText(Page(dialog, 3), 3).substr(0, 3 + Caption("help", "ptz_enter").size()),
                  "1: " + Caption("help", "ptz_enter"));
        EXPECT_EQ(GetWindowCallbackProc(Page(dialog, 2)), HelpToolPageProc) << "the same tool-bar page";
        // The pad first, then the Chinese panel with its red band.
        const CtrlInfo* at = FindMainRecord("help", "09panel_bmp_position");
        ASSERT_NE(at, nullptr);
        Bitmap pad{};
        ASSERT_EQ(GetBmpInfo("help", "09panel_direction_bmp", &pad), 1);
        HWND page = Page(dialog, 0);
        // The pictures are in the opposite order here, so it is the pad's width and the gap that
        // are added before the 60 pixels into the panel.
        const Point band = OnScreen(page, at->x + static_cast<int>(pad.w) + 10 + 60, at->y + 10);
        EXPECT_EQ(Pixel(band.x, band.y), 0xD22828u);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

TEST(HelpLayout, EveryLookupIsAnswered) {
    std::vector<LayoutLookup> lookups = {
        {"help", "panel_info"}, {"help", "playback_info"}, {"help", "playback_tool"}, {"help", "ptz_info"},
        {"help", "ptz_panelbmp"}, {"help", "09panel_bmp_position"}, {"help", "playback"},
        {"help", "09panel_tip_position"}, {"help", "play_number"}, {"commons", "cancel_ok"},
        {"manualrecord", "hint"}};
    static const char* kPlaces[] = {"exit", "record", "play", "zoom", "input", "edit", "menu", "f1", "f2", "main",
                                    "multi", "ptz", "backward", "forward", "up", "down", "out_backward",
                                    "out_forward", "in_backward", "in_forward"};
    // The lookups hold plain pointers into these strings. The list is static so that the
    // characters outlast the loops, and it is cleared first so that a repeated run does not add
    // the names twice.
    static std::vector<std::string> names;
    names.clear();
    // Three prefixes with twenty places give 60 keys; the three enter keys and fourteen tool names
    // make 77.
    for (const char* prefix : {"panel_", "play_", "ptz_"})
        for (const char* place : kPlaces) names.push_back(std::string(prefix) + place);
    names.insert(names.end(), {"panel_enterkey", "play_enter", "ptz_enter"});
    for (const char* tool : {"sound", "clip", "upend", "framebackward", "play_backplay", "play", "stop",
                             "frameforward", "fast", "slow", "tofront", "exit", "hide", "down"})
        names.push_back(tool);
    // Taking the pointers has to wait until the list is complete: a push_back that grows the
    // vector moves the strings, and a short string's characters move with it.
    for (const std::string& n : names) lookups.push_back({"help", n.c_str()});
    ExpectLayoutLookups(lookups);
}

}  // namespace
