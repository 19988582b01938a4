// The "edit" class: the length limits and their notification, the caret's
// range, insert and overwrite, GB2312 pairs kept whole, forced case,
// read-only, the text copy bound, and password masking in the frame buffer.
#include "control_keys.h"
#include "../window/control_fixture.h"
#include "capture.h"
#include "window/window_internal.h"
#include "frame_dump.h"
#include "system_fonts.h"

namespace {

// Only the codes are kept, in the order they came; SetUp empties the list for each test.
std::vector<int> g_editNotes;
void RecordEditNote(HWND, int, int code, DWORD_PTR) { g_editNotes.push_back(code); }


}  // namespace

class EditTest : public ControlTest {
protected:
    // The fonts come first, as the tests measure and paint text with them, and main_ must exist
    // before Edit makes a child of it.
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(EnsureSystemFonts());
        g_editNotes.clear();
        FillScreen(0);
        main_ = Main({0, 0, 400, 200});
        Pump();
    }

    // The rectangle holds corners in the main window's client area, while the window call wants a
    // width and a height. The callback is set after creation, so anything notified while the
    // window is being made is not recorded.
    HWND Edit(const char* text, uint32_t style = 0, Rect rc = {10, 10, 210, 40}) {
        HWND e = CreateWindowEx("edit", text, STYLE_VISIBLE | style, 0, 4, rc.left, rc.top, rc.right - rc.left,
                                rc.bottom - rc.top, main_, 0);
        EXPECT_NE(e, HWND_INVALID);
        if (e != HWND_INVALID) SetNotificationCallback(e, RecordEditNote);
        return e;
    }

    static std::string Text(HWND e) {
        // Larger than the 512 bytes an edit holds, so no text of these tests is cut by the copy.
        char buf[600] = {};
        SendMessage(e, MSG_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    static int Caret(HWND e) { return static_cast<int>(SendMessage(e, EM_GETCARETPOS, 0, 0)); }
    static void Key(HWND e, int key) { SendMessage(e, MSG_KEYDOWN, key, 0); }
    static void Type(HWND e, const std::string& s) {
        // Unsigned, or a byte from 0x80 up could reach the message as a negative number. Each byte
        // is a message of its own; a pair in one message is sent directly by the tests.
        for (unsigned char c : s) SendMessage(e, MSG_CHAR, c, 0);
    }

    HWND main_ = nullptr;
};

TEST_F(EditTest, LimitsRefuseWhatDoesNotFitAndSayWhy) {
    HWND e = Edit("ab");
    // A new edit has its caret at 0, where the typed letters would go before "ab".
    SendMessage(e, EM_SETCARETPOS, 0, 2);
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    // With a limit of 3, c fits and d does not, which gives one change and then one refusal.
    Type(e, "cd");
    EXPECT_EQ(Text(e), "abc");
    EXPECT_EQ(g_editNotes, (std::vector<int>{EN_CHANGE, EN_MAXTEXT}));

    // A limit below the current length keeps the text; only typing is refused.
    SendMessage(e, EM_LIMITTEXT, 1, 0);
    EXPECT_EQ(Text(e), "abc");
    Type(e, "x");
    EXPECT_EQ(Text(e), "abc");

    // No limit: the 512-byte buffer is the bound; a longer text keeps its head.
    SendMessage(e, EM_LIMITTEXT, 9999, 0);
    const std::string longText(600, 'q');
    SendMessage(e, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(longText.c_str()));
    EXPECT_EQ(SendMessage(e, MSG_GETTEXTLENGTH, 0, 0), 512);
    SendMessage(e, EM_SETCARETPOS, 0, 10);
    g_editNotes.clear();
    Type(e, "z");
    EXPECT_EQ(g_editNotes, std::vector<int>{EN_MAXTEXT});
    // Insert switches to overwriting: one byte replaces another, so the length stays 512 and the
    // full buffer is no obstacle.
    Key(e, K_INSERT);
    Type(e, "z");
    EXPECT_EQ(g_editNotes.back(), EN_CHANGE) << "overwriting one byte with one still fits";
    EXPECT_EQ(Text(e)[10], 'z');
    // The low byte is the first of the pair, so this is B0 A1. Over a single q it would make the
    // text 513 bytes long.
    SendMessage(e, MSG_CHAR, 0xA1B0, 0);
    EXPECT_EQ(g_editNotes.back(), EN_MAXTEXT) << "a pair over a single byte needs one more";
}

TEST_F(EditTest, CaretStaysWithinTheText) {
    HWND e = Edit("abc");
    // 4 is the first position out of range: the caret may stand after the last of three bytes, at
    // 3, but no further. A refused position leaves it where it was.
    for (LPARAM bad : {LPARAM{-1}, LPARAM{4}, LPARAM{1000}}) EXPECT_EQ(SendMessage(e, EM_SETCARETPOS, 0, bad), -1);
    EXPECT_EQ(Caret(e), 0);
    EXPECT_EQ(SendMessage(e, EM_SETCARETPOS, 0, 3), 0);
    // Both start with values other than the expected ones, so the checks show that the message
    // wrote them.
    int line = 7, pos = -1;
    EXPECT_EQ(SendMessage(e, EM_GETCARETPOS, reinterpret_cast<WPARAM>(&line), reinterpret_cast<LPARAM>(&pos)), 3);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(pos, 3);
    Key(e, K_RIGHT);
    EXPECT_EQ(Caret(e), 3);
    Key(e, K_HOME);
    EXPECT_EQ(Caret(e), 0);
    Key(e, K_LEFT);
    EXPECT_EQ(Caret(e), 0);
    Key(e, K_END);
    EXPECT_EQ(Caret(e), 3);
}

TEST_F(EditTest, InsertAndOverwrite) {
    HWND e = Edit("abc");
    SendMessage(e, EM_SETCARETPOS, 0, 1);
    Type(e, "X");
    EXPECT_EQ(Text(e), "aXbc");
    Key(e, K_INSERT);
    // The caret stands at 2 after the X: Y replaces b, Z replaces c, and W, with nothing left to
    // replace, makes the text longer.
    Type(e, "YZW");
    EXPECT_EQ(Text(e), "aXYZW") << "overwrites b and c, then appends at the end";
    Key(e, K_INSERT);
    SendMessage(e, EM_SETCARETPOS, 0, 0);
    Type(e, std::string("\x01\x7f", 2));
    EXPECT_EQ(Text(e), "aXYZW") << "control bytes are ignored";
}

TEST_F(EditTest, Gb2312PairsStayWhole) {
    // The literal is split after \xA1 because a following b would be read as another hexadecimal
    // digit.
    HWND e = Edit("a\xB0\xA1" "b\xC4\xE3");
    EXPECT_EQ(SendMessage(e, MSG_GETTEXTLENGTH, 0, 0), 6);
    Key(e, K_RIGHT);
    // The first step goes over the a to 1, the second over both bytes of the pair to 3.
    Key(e, K_RIGHT);
    EXPECT_EQ(Caret(e), 3) << "Right steps over a pair";
    Key(e, K_LEFT);
    EXPECT_EQ(Caret(e), 1) << "Left steps back over it";
    Key(e, K_DELETE);
    EXPECT_EQ(Text(e), "ab\xC4\xE3") << "Delete removes both bytes";
    Key(e, K_END);
    Key(e, K_BACKSPACE);
    EXPECT_EQ(Text(e), "ab") << "Backspace removes both bytes";
    EXPECT_EQ(Caret(e), 2);

    // Overwriting a pair with a single byte shortens the text by one.
    SendMessage(e, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("\xB0\xA1z"));
    SendMessage(e, EM_SETCARETPOS, 0, 0);
    Key(e, K_INSERT);
    Type(e, "k");
    EXPECT_EQ(Text(e), "kz");
    // The code is C4 E3 with its first byte in the low half. It replaces the z after the k, so the
    // text grows from 2 bytes to 3.
    SendMessage(e, MSG_CHAR, 0xE3C4, 0);
    EXPECT_EQ(Text(e), "k\xC4\xE3") << "a pair over a single byte";
}

TEST_F(EditTest, CaseReadOnlyAndTheInputHelpers) {
    // With both case styles set, upper case wins. The last field is the answer expected from each
    // of the two messages sent below: 0 for a read-only edit, 1 for the others.
    struct Case {
        uint32_t style;
        const char* typed;
        const char* want;
        LRESULT helpers;
    } cases[] = {
        {0, "aB", "aB", 1},
        {ES_UPPERCASE, "aB", "AB", 1},
        {ES_LOWERCASE, "aB", "ab", 1},
        {ES_UPPERCASE | ES_LOWERCASE, "aB", "AB", 1},
        {ES_READONLY, "aB", "", 0},
    };
    for (const Case& c : cases) {
        HWND e = Edit("", c.style);
        Type(e, c.typed);
        EXPECT_EQ(Text(e), c.want) << std::hex << c.style;
        EXPECT_EQ(SendMessage(e, 336, 0, 0), c.helpers);
        EXPECT_EQ(SendMessage(e, 352, 0, 0), c.helpers);
        DestroyWindow(e);
    }
    HWND ro = Edit("xy", ES_READONLY);
    SendMessage(ro, EM_SETCARETPOS, 0, 2);
    // Backspace at 2 and Delete at 1 would each remove a letter if they were let through; only
    // Left between them has an effect.
    Key(ro, K_BACKSPACE);
    Key(ro, K_LEFT);
    Key(ro, K_DELETE);
    EXPECT_EQ(Text(ro), "xy");
    EXPECT_EQ(Caret(ro), 1) << "the caret still moves";
    SendMessage(ro, EM_SETREADONLY, 0, 0);
    // The caret is still at 1, so the same key that did nothing before now removes the y.
    Key(ro, K_DELETE);
    EXPECT_EQ(Text(ro), "x");
}

TEST_F(EditTest, TextCopiesStayInsideTheCallersBuffer) {
    HWND e = Edit("abcdef");
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    // The size counts the ending zero: 4 bytes are three letters and the zero in buf[3], so buf[4]
    // must keep its mark.
    EXPECT_EQ(GetWindowText(e, buf, 4), 3);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(buf[4], '#') << "nothing past the buffer's size";
    EXPECT_EQ(SendMessage(e, MSG_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)), 0);
    EXPECT_EQ(SendMessage(e, MSG_FONTCHANGING, 0, 0), -1);
    EXPECT_EQ(SendMessage(e, MSG_GETDLGCODE, 0, 0), 0x99);
}

TEST_F(EditTest, FocusShowsTheCaretAtItsCell) {
    ASSERT_GT(GetSysFontMaxWidth(2), 0);
    HWND e = Edit("abc");
    SendMessage(e, EM_SETCARETPOS, 0, 2);
    SendMessage(e, MSG_SETFOCUS, 0, 0);
    const CaretInfo* caret = e->Caret;
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->shown);
    // Two cells for the two bytes before the caret, and one pixel of margin.
    EXPECT_EQ(caret->x, 2 * GetSysFontMaxWidth(2) + 1);
    EXPECT_EQ(caret->y, 1);
    SendMessage(e, MSG_KILLFOCUS, 0, 0);
    EXPECT_FALSE(caret->shown);
    EXPECT_EQ(g_editNotes, (std::vector<int>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST_F(EditTest, PasswordShowsOneMaskPerByte) {
    // Two letters and one pair are 4 bytes, hence the four stars in the second edit. The edits are
    // alike in size and 50 pixels apart, so their pixels can be compared one by one.
    HWND masked = Edit("ab\xB0\xA1", ES_PASSWORD, {10, 10, 210, 40});
    HWND plain = Edit("****", 0, {10, 60, 210, 90});
    HWND shown = Edit("ab\xB0\xA1", 0, {10, 110, 210, 140});
    for (HWND e : {masked, plain, shown}) {
        InvalidateRect(e, nullptr, TRUE);
        // Erase and paint are sent directly, so the pixels are there when the loop below reads
        // them.
        SendMessage(e, MSG_ERASEBKGND, 0, 0);
        SendMessage(e, MSG_PAINT, 0, 0);
    }
    int ox = 10, oy = 10;
    ClientToScreen(main_, &ox, &oy);
    int differ = 0, differShown = 0, ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            const Pixel m = ScreenPixel(ox + x, oy + y);
            differ += m != ScreenPixel(ox + x, oy + 50 + y);
            differShown += m != ScreenPixel(ox + x, oy + 100 + y);
            // Counts text pixels, since two fields that had painted nothing would also be equal.
            ink += m == WinElementColors[29];
        }
    EXPECT_GT(ink, 0) << DumpScreenForTest("edit_password");
    EXPECT_EQ(differ, 0) << "the same pixels as four stars" << DumpScreenForTest("edit_password");
    EXPECT_GT(differShown, 0) << "the text itself is not shown";
    EXPECT_EQ(SendMessage(masked, EM_GETPASSWORDCHAR, 0, 0), '*');
}

TEST_F(EditTest, TheViewFollowsTheCaretAndNeverLeavesIt) {
    const int cw = GetSysFontMaxWidth(2);
    ASSERT_GT(cw, 0);
    // A text area three cells wide.
    HWND e = Edit("", 0, {10, 10, 10 + 3 * cw + 3, 40});
    SendMessage(e, MSG_SETFOCUS, 0, 0);
    const CaretInfo* caret = e->Caret;
    ASSERT_NE(caret, nullptr);
    // The number of cells between the left edge of the view and the caret, after taking off the
    // margin of one pixel.
    auto inView = [&] { return (caret->x - 1) / cw; };
    // Six letters in a space for three force the view to scroll.
    Type(e, "abcdef");
    EXPECT_EQ(Caret(e), 6);
    EXPECT_GE(inView(), 0);
    EXPECT_LE(inView() * cw, 3 * cw) << "the caret stays inside the text area";
    for (int i = 0; i < 6; ++i) {
        Key(e, K_LEFT);
        EXPECT_GE(inView(), 0) << "step " << i;
        // With the caret at 2, for example, three cells before it would mean that the view starts
        // ahead of the text.
        EXPECT_LE(inView(), Caret(e)) << "never more cells than bytes before the caret";
    }
    EXPECT_EQ(Caret(e), 0);
    EXPECT_EQ(inView(), 0);
    Key(e, K_END);
    EXPECT_EQ(Caret(e), 6);
    EXPECT_LE(inView() * cw, 3 * cw);
    Key(e, K_HOME);
    EXPECT_EQ(caret->x, 1);

    // A caret set left of the view brings the view to it.
    Key(e, K_END);
    // After End at most three cells lie before the caret at 6, so the view starts at byte 3 or
    // later and position 1 is left of it. The view then starts at the caret itself, and the next
    // Right moves the caret one cell without scrolling.
    SendMessage(e, EM_SETCARETPOS, 0, 1);
    EXPECT_EQ(caret->x, 1);
    Key(e, K_RIGHT);
    EXPECT_EQ(Caret(e), 2);
    EXPECT_EQ(caret->x, 1 + cw);
}
