// The "sledit" class: text messages (terminators, limits, tips, character
// indexes, password masking), keys and characters, overwrite mode, numeric
// filtering, dialog codes, focus notifications, the mouse, input modes with
// their icon, the range check with its message box, and the drawn
// selection and icon in the frame buffer.
#include <cstdlib>
#include <cstring>

#include "config/layout_internal.h"
#include "controls/sledit_internal.h"
#include "frame_dump.h"
#include "sledit_fixture.h"

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

// ---- Text messages ----

TEST_F(SleditTest, GetTextTerminatesOnlyWhenThereIsRoomAndNeverSplitsAPair) {
    UseGb2312Font();
    struct Case {
        const char* text;
        int size;
        int copied;
        bool terminated;
    } const cases[] = {
        {"abcd", 4, 4, false},             // exactly the text: no terminator
        {"abcd", 9, 4, true},              // room to spare: terminated
        {"abcd", 2, 2, false},             // cut, the buffer full
        {"\xB0\xA1\xC4\xE3", 3, 2, true},  // the second pair does not fit whole
        {"\xB0\xA1\xC4\xE3", 1, 0, true},  // not even the first
    };
    for (const Case& c : cases) {
        HWND e = Edit(c.text);
        char buf[16];
        std::memset(buf, 'X', sizeof buf);
        EXPECT_EQ(SendMessage(e, MSG_GETTEXT, c.size, reinterpret_cast<LPARAM>(buf)), c.copied) << c.text << c.size;
        EXPECT_EQ(std::memcmp(buf, c.text, static_cast<size_t>(c.copied)), 0);
        EXPECT_EQ(buf[c.copied], c.terminated ? '\0' : 'X') << c.text << " size " << c.size;
        EXPECT_EQ(buf[c.size], 'X') << "nothing past the buffer";
    }
    HWND e = Edit("abc");
    EXPECT_EQ(SendMessage(e, MSG_GETTEXT, 5, 0), 0) << "no buffer";
    EXPECT_EQ(SendMessage(e, MSG_GETTEXTLENGTH, 0, 0), 3);
    EXPECT_EQ(SendMessage(e, MSG_SETTEXT, 0, 0), -1);
    EXPECT_EQ(Text(e), "abc");
}

TEST_F(SleditTest, LimitTextCutsAtACharacterAndSaysSo) {
    HWND e = Edit("abcdef");
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), -1);
    SendMessage(e, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(Text(e), "abcd");
    EXPECT_EQ(Notes(e), std::vector<int>{EN_MAXTEXT});
    SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 4) << "a negative limit is ignored";

    g_slNotes.clear();
    SendMessage(e, MSG_SETTEXT, 1, reinterpret_cast<LPARAM>("123456789"));
    EXPECT_EQ(Text(e), "1234");
    EXPECT_EQ(Notes(e), std::vector<int>{EN_CHANGED}) << "a long text is cut without EN_MAXTEXT";

    // A full ordinary edit drops a typed character silently.
    g_slNotes.clear();
    Type(e, "5");
    EXPECT_EQ(Text(e), "1234");
    EXPECT_TRUE(Notes(e).empty());

    // A right-aligned edit takes what fits, beeps and says so.
    UseGb2312Font();
    HWND right = Edit("123", ES_RIGHT);
    SendMessage(right, EM_LIMITTEXT, 4, 0);
    Key(right, K_END);
    g_slNotes.clear();
    SendMessage(right, MSG_CHAR, 0xA1B0, 0);
    EXPECT_EQ(Text(right), "123") << "half a pair is not taken";
    EXPECT_EQ(Notes(right), std::vector<int>{EN_MAXTEXT});
    Type(right, "4");
    EXPECT_EQ(Text(right), "1234");

    // A cut leaves the caret inside the text.
    HWND cut = Edit("abcdef");
    Key(cut, K_END);
    SendMessage(cut, EM_LIMITTEXT, 2, 0);
    EXPECT_EQ(Caret(cut), 2);
    Type(cut, "\b");
    EXPECT_EQ(Text(cut), "a");

    // A replaced selection stays replaced even when the new text is refused.
    SendMessage(e, EM_SETCARETPOS, 0, 1);
    SendMessage(e, EM_SETSEL, 0, 2);
    SendMessage(e, MSG_CHAR, 0xA1B0, 0);
    EXPECT_EQ(Text(e), "134");
    EXPECT_EQ(Notes(e), (std::vector<int>{EN_CHANGED, EN_EDITED}));
}

TEST_F(SleditTest, LimitsKeepGb2312PairsWhole) {
    UseGb2312Font();
    struct Case {
        int limit;
        const char* kept;
    } const cases[] = {{2, "a"}, {3, "a\xB0\xA1"}, {4, "a\xB0\xA1"}, {5, "a\xB0\xA1\xC4\xE3"}};
    for (const Case& c : cases) {
        HWND e = Edit("a\xB0\xA1\xC4\xE3");
        SendMessage(e, EM_LIMITTEXT, c.limit, 0);
        EXPECT_EQ(Text(e), c.kept) << c.limit;
        HWND f = Edit("");
        SendMessage(f, EM_LIMITTEXT, c.limit, 0);
        SendMessage(f, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("a\xB0\xA1\xC4\xE3"));
        EXPECT_EQ(Text(f), c.kept) << "set text, limit " << c.limit;
    }
}

TEST_F(SleditTest, TipTextIsCappedAndItsCopyStaysInTheBuffer) {
    HWND plain = Edit("");
    char buf[80];
    EXPECT_EQ(SendMessage(plain, EM_SETTIPTEXT, 3, reinterpret_cast<LPARAM>("tip")), -1);
    EXPECT_EQ(SendMessage(plain, EM_GETTIPTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), -1);

    HWND e = Edit("", ES_TIP);
    EXPECT_EQ(SendMessage(e, EM_SETTIPTEXT, 3, 0), -1);
    const std::string hundred(100, 'q');
    EXPECT_EQ(SendMessage(e, EM_SETTIPTEXT, 100, reinterpret_cast<LPARAM>(hundred.c_str())), 63);
    EXPECT_EQ(SendMessage(e, EM_GETTIPTEXT, 0, 0), 63) << "the length without a buffer";
    std::memset(buf, 'X', sizeof buf);
    EXPECT_EQ(SendMessage(e, EM_GETTIPTEXT, 10, reinterpret_cast<LPARAM>(buf)), 63);
    EXPECT_EQ(std::string(buf), std::string(9, 'q')) << "nine bytes and the terminator";
    EXPECT_EQ(buf[10], 'X');
    EXPECT_EQ(SendMessage(e, EM_SETTIPTEXT, 2, reinterpret_cast<LPARAM>("hello")), 2);
    SendMessage(e, EM_GETTIPTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "he");

    UseGb2312Font();
    const std::string pairs = "ab" + Repeat("\xB0\xA1", 40);
    EXPECT_EQ(SendMessage(e, EM_SETTIPTEXT, pairs.size(), reinterpret_cast<LPARAM>(pairs.c_str())), 62)
        << "the pair across byte 63 is left out";
}

TEST_F(SleditTest, CharacterIndexesCountGb2312Pairs) {
    UseGb2312Font();
    HWND e = Edit("\xB0\xA1\xC4\xE3");
    EXPECT_EQ(SendMessage(e, EM_SETCARETPOS, 0, 1), 2);
    int line = -1, index = -1;
    EXPECT_EQ(SendMessage(e, EM_GETCARETPOS, reinterpret_cast<WPARAM>(&line), reinterpret_cast<LPARAM>(&index)), 2);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(SendMessage(e, EM_SETCARETPOS, 0, 2), 4) << "the count stands for the end";
    EXPECT_EQ(SendMessage(e, EM_SETCARETPOS, 0, 3), -1);
    EXPECT_EQ(SendMessage(e, EM_SETCARETPOS, 0, -1), -1);
    EXPECT_EQ(Caret(e), 4) << "a bad index changes nothing";

    EXPECT_EQ(SendMessage(e, EM_SETSEL, 0, 1), 2) << "from the caret back to character 1";
    EXPECT_EQ(SelText(e), "\xC4\xE3");
    EXPECT_EQ(SendMessage(e, EM_GETSELPOS, reinterpret_cast<WPARAM>(&line), reinterpret_cast<LPARAM>(&index)), 2)
        << "the end away from the caret";
    EXPECT_EQ(index, 1);
    EXPECT_EQ(SendMessage(e, EM_SETSEL, 0, 5), -1);

    Key(e, K_HOME);
    Key(e, K_RIGHT);
    EXPECT_EQ(Caret(e), 2) << "Right steps over a pair";
    Key(e, K_END);
    Type(e, "\b");
    EXPECT_EQ(Text(e), "\xB0\xA1") << "Backspace takes the whole pair";

    HWND empty = Edit("");
    EXPECT_EQ(SendMessage(empty, EM_SETSEL, 0, 0), -1) << "nothing to select";
}

TEST_F(SleditTest, PasswordsStoreOnlyPrintableBytesAndShowOneMarkPerByte) {
    HWND a = Edit("", ES_PASSWORD, {10, 10, 210, 36});
    HWND b = Edit("", ES_PASSWORD, {10, 60, 210, 86});
    SendMessage(a, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("a\xB0\xA1"));
    EXPECT_EQ(Text(a), "a**");
    Key(a, K_END);
    SendMessage(a, MSG_CHAR, 0xA1B0, 0);
    EXPECT_EQ(Text(a), "a****") << "a typed pair is masked too";
    SendMessage(b, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("zzzzz"));
    int mark = 0;
    EXPECT_EQ(SendMessage(a, EM_GETPASSWORDCHAR, 0, reinterpret_cast<LPARAM>(&mark)), 0);
    EXPECT_EQ(mark, '*');
    EXPECT_EQ(SendMessage(a, MSG_FONTCHANGING, 0, 0), -1);

    // Five stored bytes show five marks whatever they are.
    auto differing = [] {
        int n = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 200; ++x) n += ScreenPixel(10 + x, 10 + y) != ScreenPixel(10 + x, 60 + y);
        return n;
    };
    Repaint(a);
    Repaint(b);
    EXPECT_EQ(differing(), 0);
    SendMessage(b, EM_SETPASSWORDCHAR, '#', 0);
    Repaint(b);
    EXPECT_GT(differing(), 0);
}

// A GB2312 field in a UI whose text font is Latin-1 (the English UI): the
// font the application gave the edit draws the text, as the text font of
// a Chinese UI would; without one the same bytes are Latin-1 letters.
TEST_F(SleditTest, AFontOfItsOwnDrawsTheEditsText) {
    LogFont* gb = CreateLogFontByName("rbf-song-rrncnn-16-16-GB2312-0");
    ASSERT_NE(gb, nullptr);
    ASSERT_NE(gb->mbc_devfont, nullptr);
    ASSERT_EQ(GetSysLogFontByIndex(3)->mbc_devfont, nullptr) << "the test's UI is a Latin one";
    const char* text = "\xD6\xD0\xCE\xC4";  // two ideographs
    HWND own = Edit(text, ES_NOSWITCHICON, {10, 10, 210, 36});
    HWND plain = Edit(text, ES_NOSWITCHICON, {10, 60, 210, 86});
    HWND reference = Edit(text, ES_NOSWITCHICON, {10, 110, 210, 136});
    EXPECT_EQ(SetWindowFont(own, gb) != nullptr, true);
    Repaint(own);
    Repaint(plain);
    LogFont* text3 = g_SysLogFont[3];
    g_SysLogFont[3] = gb;  // a Chinese UI's text font, for the reference only
    SendMessage(reference, MSG_FONTCHANGED, 0, 0);
    Repaint(reference);
    g_SysLogFont[3] = text3;
    auto differing = [](int top, int other) {
        int n = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 200; ++x) n += ScreenPixel(10 + x, top + y) != ScreenPixel(10 + x, other + y);
        return n;
    };
    EXPECT_EQ(differing(10, 110), 0) << DumpScreenForTest("sledit_own_font");
    EXPECT_GT(differing(10, 60), 0);
    DestroyWindow(own);
    DestroyLogFont(gb);
}

// What is typed into a password is never shown or handed on: no input
// method opens over it (its window shows the letters being composed), and
// a selection gives nothing out. The soft keyboard still types into it, and
// its dialog still reads it with MSG_GETTEXT.
TEST_F(SleditTest, APasswordTakesNoInputMethodAndGivesNoSelectionOut) {
    HWND pass = Edit("secret", ES_PASSWORD);
    HWND plain = Edit("secret");
    EXPECT_EQ(SendMessage(pass, MSG_WANTIME, 0, 0), 0);
    EXPECT_EQ(SendMessage(plain, MSG_WANTIME, 0, 0), 1);
    EXPECT_EQ(SendMessage(pass, MSG_WANTSKB, 0, 0), 1);
    for (HWND e : {pass, plain}) {
        SendMessage(e, EM_SETCARETPOS, 0, 0);
        SendMessage(e, EM_SETSEL, 0, 6);
    }
    EXPECT_EQ(SelText(pass), "");
    EXPECT_EQ(SelText(plain), "secret");
    EXPECT_EQ(Text(pass), "secret");
}

// ---- Keys and characters ----

TEST_F(SleditTest, KeysMoveTheCaretAndExtendTheSelection) {
    struct Case {
        int key;
        DWORD status;
        int caret;
        const char* selected;
    } const cases[] = {
        {K_LEFT, 0, 2, ""},
        {K_RIGHT, 0, 4, ""},
        {K_HOME, 0, 0, ""},
        {K_END, 0, 6, ""},
        {K_LEFT, KS_LEFTSHIFT, 3, "c"},
        {K_RIGHT, KS_RIGHTSHIFT, 3, "d"},
        {K_HOME, KS_LEFTSHIFT, 3, "abc"},
        {K_END, KS_LEFTSHIFT, 3, "def"},
        {K_A, KS_LEFTCTRL, 3, "abcdef"},
        {K_A, 0, 3, ""},  // the letter itself comes as MSG_CHAR
        {K_UP, 0, 3, ""},
        {K_DOWN, 0, 3, ""},
    };
    for (const Case& c : cases) {
        HWND e = Edit("abcdef");
        SendMessage(e, EM_SETCARETPOS, 0, 3);
        Key(e, c.key, c.status);
        EXPECT_EQ(Caret(e), c.caret) << c.key << " " << c.status;
        EXPECT_EQ(SelText(e), c.selected) << c.key << " " << c.status;
        EXPECT_EQ(Text(e), "abcdef");
    }
    HWND e = Edit("abcdef");
    SendMessage(e, EM_SETCARETPOS, 0, 3);
    Key(e, K_LEFT, KS_LEFTSHIFT);
    Key(e, K_LEFT, KS_LEFTSHIFT);
    EXPECT_EQ(SelText(e), "bc");
    Key(e, K_RIGHT, KS_LEFTSHIFT);
    EXPECT_EQ(SelText(e), "c") << "Shift+Right gives a character back";
    Key(e, K_LEFT);
    EXPECT_EQ(SelText(e), "");
    EXPECT_EQ(Caret(e), 2);
    Key(e, K_HOME);
    Key(e, K_LEFT);
    EXPECT_EQ(Caret(e), 0) << "stays at the start";
    Key(e, K_END);
    Key(e, K_RIGHT);
    EXPECT_EQ(Caret(e), 6) << "stays at the end";
}

TEST_F(SleditTest, DeletingAndOverwriting) {
    HWND e = Edit("abcd");
    Key(e, K_END);
    Type(e, "\b");
    EXPECT_EQ(Text(e), "abc");
    Key(e, K_HOME);
    Key(e, K_DELETE);
    EXPECT_EQ(Text(e), "bc");
    EXPECT_EQ(Caret(e), 0);
    Type(e, "\b");
    EXPECT_EQ(Text(e), "bc") << "Backspace at the start";
    Type(e, std::string(1, '\x7f'));
    EXPECT_EQ(Text(e), "bc") << "0x7F is a Backspace";

    SendMessage(e, EM_SETCARETPOS, 0, 1);
    Key(e, K_INSERT);
    Type(e, "XY");
    EXPECT_EQ(Text(e), "bXY") << "overwrites c, then appends";
    Type(e, "Z");
    EXPECT_EQ(Text(e), "bXYZ");
    Key(e, K_INSERT);
    SendMessage(e, EM_SETCARETPOS, 0, 1);
    Type(e, "q");
    EXPECT_EQ(Text(e), "bqXYZ") << "insert mode again";

    HWND ro = Edit("abc", ES_READONLY);
    Key(ro, K_END);
    EXPECT_EQ(Caret(ro), 3) << "read-only edits still move the caret";
    Type(ro, "x\b");
    Key(ro, K_HOME);
    Key(ro, K_DELETE);
    EXPECT_EQ(Text(ro), "abc");
}

TEST_F(SleditTest, CharactersAreFilteredAndConverted) {
    struct Case {
        uint32_t style;
        const char* typed;
        const char* stored;
    } const cases[] = {
        {ES_NUMBER, "a1-2. 3x", "1-23"},  // letters dropped, space and '.' never inserted
        {ES_UPPERCASE, "abZ", "ABZ"},
        {ES_LOWERCASE, "ABz", "abz"},
        {0, "a\x01\x1b" "b", "ab"},  // control bytes
    };
    for (const Case& c : cases) {
        HWND e = Edit("", c.style);
        Type(e, c.typed);
        EXPECT_EQ(Text(e), c.stored) << c.typed;
    }
    HWND upper = Edit("", ES_UPPERCASE);
    SendMessage(upper, MSG_CHAR, 0xA1B0, 0);
    EXPECT_EQ(Text(upper), "\xB0\xA1") << "two-byte characters are not converted";
    HWND number = Edit("", ES_NUMBER);
    SendMessage(number, MSG_CHAR, 0xA1B0, 0);
    EXPECT_EQ(Text(number), "");
}

TEST_F(SleditTest, EnterAndEscDriveTheDialogCode) {
    HWND e = Edit("abc");
    auto code = [e] { return SendMessage(e, MSG_GETDLGCODE, 0, 0); };
    EXPECT_EQ(code(), 0x99);
    Key(e, K_ENTER);
    EXPECT_EQ(code(), 0x9D) << "editing: the edit takes every key";
    EXPECT_EQ(Notes(e), std::vector<int>{EN_ENTER});
    Key(e, K_ENTER);
    EXPECT_EQ(code(), 0x99);
    Key(e, K_PANEL);
    EXPECT_EQ(code(), 0x9D);
    Key(e, K_PANEL);
    EXPECT_EQ(code(), 0x9D) << "the panel key never ends editing";
    SendMessage(e, MSG_SETINPUTMODE, SLEDIT_MODE_UPPER, 0);
    SendMessage(e, EM_SETCARETPOS, 0, 0);
    SendMessage(e, EM_SETSEL, 0, 2);
    Key(e, K_ESC);
    EXPECT_EQ(code(), 0x99);
    EXPECT_EQ(SelText(e), "") << "Esc drops the selection";
    EXPECT_EQ(SendMessage(e, MSG_GETINPUTMODE, 0, 0), 0) << "and the input mode";
    Key(e, K_ENTER);
    Edit("new");
    EXPECT_EQ(code(), 0x99) << "every new edit ends editing";

    // Enter with a selection: the caret goes to the end and the selection
    // is gone before EN_ENTER.
    static std::string selAtEnter;
    static int caretAtEnter;
    selAtEnter = "?";
    SendMessage(e, EM_SETCARETPOS, 0, 0);
    SendMessage(e, EM_SETSEL, 0, 2);
    SetNotificationCallback(e, [](HWND hwnd, int, int code, DWORD_PTR) {
        if (code != EN_ENTER) return;
        selAtEnter = SelText(hwnd);
        caretAtEnter = Caret(hwnd);
    });
    Key(e, K_ENTER);
    EXPECT_EQ(selAtEnter, "");
    EXPECT_EQ(caretAtEnter, 3);
}

TEST_F(SleditTest, FocusNotificationsComeInOrder) {
    HWND e = Edit("abc");
    SendMessage(e, MSG_SETFOCUS, 0, 0);
    EXPECT_EQ(SelText(e), "abc") << "gaining the focus selects the text";
    Type(e, "x");
    EXPECT_EQ(Text(e), "x") << "typing replaces the selection";
    SendMessage(e, MSG_KILLFOCUS, 0, 0);
    EXPECT_EQ(Notes(e), (std::vector<int>{EN_SETFOCUS, EN_CHANGED, EN_EDITED, EN_KILLFOCUS, EN_CONTENTCHANGED}));

    g_slNotes.clear();
    SendMessage(e, MSG_SETFOCUS, 0, 0);
    SendMessage(e, MSG_SETFOCUS, 0, 0);
    SendMessage(e, MSG_KILLFOCUS, 0, 0);
    SendMessage(e, MSG_KILLFOCUS, 0, 0);
    EXPECT_EQ(Notes(e), (std::vector<int>{EN_SETFOCUS, EN_KILLFOCUS})) << "unchanged, and once each";

    HWND keep = Edit("abc", ES_NOAUTOSELECT);
    SendMessage(keep, MSG_SETFOCUS, 0, 0);
    EXPECT_EQ(SelText(keep), "");
}

// ---- Mouse ----

TEST_F(SleditTest, ClicksPlaceTheCaretAndDoubleClicksSelectAll) {
    HWND e = Edit("abcdef");
    const int x = 2 + Width("ab") + 1;
    SendMessage(e, MSG_LBUTTONDOWN, 0, (10 << 16) | x);
    EXPECT_EQ(Caret(e), 2);
    EXPECT_EQ(GetCapture(), e) << "held for drag selection";
    SendMessage(e, MSG_LBUTTONUP, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Notes(e), std::vector<int>{EN_CLICKED});

    g_slNotes.clear();
    SendMessage(e, MSG_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(SelText(e), "abcdef");
    SendMessage(e, MSG_LBUTTONUP, 0, 0);
    EXPECT_EQ(Notes(e), (std::vector<int>{EN_SETFOCUS, EN_DBLCLK, EN_CLICKED, EN_SELCHANGED}));

    // Outside the text rows the click only reaches the default procedure.
    SendMessage(e, EM_SETCARETPOS, 0, 0);
    SendMessage(e, MSG_LBUTTONDOWN, 0, (40 << 16) | x);
    EXPECT_EQ(Caret(e), 0);

    // In a combo box the caret moves but the mouse is not captured.
    HWND combo = CreateWindowEx("combobox", "", STYLE_VISIBLE, 0, 9, 10, 100, 200, 30, main_, 0);
    ASSERT_NE(combo, HWND_INVALID);
    HWND inner = Edit("abcdef", 0, {0, 0, 150, 26}, combo);
    SendMessage(inner, MSG_LBUTTONDOWN, 0, (10 << 16) | x);
    EXPECT_EQ(Caret(inner), 2);
    EXPECT_NE(GetCapture(), inner);
}

TEST_F(SleditTest, DraggingPastTheRightEdgeExtendsOneCharacterAMove) {
    const std::string text(80, 'w');
    HWND e = Edit(text.c_str());
    // A text wider than the field starts 2 pixels after the left margin.
    SendMessage(e, MSG_LBUTTONDOWN, 0, (10 << 16) | (1 + 3 + Width("w") + 1));
    ASSERT_EQ(Caret(e), 1);
    ASSERT_EQ(GetCapture(), e);
    // Mouse moves of a captured edit come in screen coordinates, with the
    // capture bit and the button held.
    const LPARAM outside = (20 << 16) | (10 + 200 + 15);
    std::vector<size_t> lengths;
    for (int i = 0; i < 4; ++i) {
        SendMessage(e, MSG_MOUSEMOVE, KS_CAPTURED | KS_LEFTBUTTON, outside);
        lengths.push_back(SelText(e).size());
    }
    EXPECT_GT(lengths[0], 10u) << "the first move selects to the edge";
    for (size_t i = 1; i < lengths.size(); ++i) EXPECT_EQ(lengths[i], lengths[i - 1] + 1) << i;
    EXPECT_EQ(Caret(e), 1) << "the caret stays where the drag began";
    SendMessage(e, MSG_LBUTTONUP, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Notes(e), (std::vector<int>{EN_CLICKED, EN_SELCHANGED}));
}

// A move its window routed before the press's capture took hold comes in
// the edit's own coordinates, and a move without the button selects
// nothing: either, read as a drag in screen coordinates, marked the text
// from its start to the caret, and the keys typed next replaced it.
// A move to the edit holding the capture is a screen point, sent as the
// control's messages are documented (no status) or routed by the desktop;
// only the desktop's word that the button is up stops the drag.
TEST_F(SleditTest, OnlyAMoveWithTheButtonHeldDragsAndAtItsScreenPoint) {
    HWND e = Edit("abcdef");
    const int atC = 2 + Width("abc") + 1, atD = 2 + Width("abcd") + 1;
    const auto screen = [e](int x, int y) {
        ClientToScreen(e, &x, &y);
        return static_cast<LPARAM>((y << 16) | (x & 0xFFFF));
    };
    struct Case {
        const char* what;
        WPARAM status;
        LPARAM at;
        const char* selected;
    } const cases[] = {
        {"sent as documented, the pointer where it pressed", 0, screen(atC, 10), ""},
        {"sent as documented, one character on", 0, screen(atD, 10), "d"},
        {"routed to the capture, one character on", KS_CAPTURED | KS_LEFTBUTTON, screen(atD, 10), "d"},
        {"no button held, captured", KS_CAPTURED, screen(atD, 10), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessage(e, MSG_LBUTTONDOWN, KS_LEFTBUTTON, (10 << 16) | atC);
        ASSERT_EQ(Caret(e), 3);
        ASSERT_EQ(GetCapture(), e);
        SendMessage(e, MSG_MOUSEMOVE, c.status, c.at);
        EXPECT_EQ(SelText(e), c.selected);
        SendMessage(e, MSG_LBUTTONUP, 0, 0);
    }
}

TEST_F(SleditTest, ADateComboBoxKeepsItsSeparators) {
    HWND date = CreateWindowEx("combobox", "", STYLE_VISIBLE | 0x4, 0, 9, 10, 100, 200, 30, main_, 0);
    ASSERT_NE(date, HWND_INVALID);
    HWND e = Edit("12-3", 0, {0, 0, 150, 26}, date);
    SendMessage(e, EM_SETCARETPOS, 0, 3);
    Type(e, "\b");
    EXPECT_EQ(Text(e), "12-3");
    SendMessage(e, EM_SETCARETPOS, 0, 4);
    Type(e, "\b");
    EXPECT_EQ(Text(e), "12-");
    EXPECT_EQ(GetEditParentKind(e), 1);
    EXPECT_EQ(GetEditParentKind(Edit("x")), 0);
}

// The question about the last part goes only to address editors: the same
// message number is a list view's text-compare setter.
TEST_F(SleditTest, OnlyAnAddressEditorIsAskedForItsLastPart) {
    HWND other = Ctl(main_, {10, 100, 300, 140}, 0, STYLE_VISIBLE | 0x2);
    ASSERT_NE(other, HWND_INVALID);
    HWND e = Edit("abc", 0, {0, 0, 150, 26}, other);
    g_wmSeen.clear();
    EXPECT_EQ(SendMessage(e, EM_SETSEL, 0, 3), 3);
    SendMessage(e, MSG_SETFOCUS, 0, 0);
    EXPECT_TRUE(SeenOf(other, IPM_GETLASTPART).empty());
}

// ---- Input modes ----

TEST_F(SleditTest, ClicksOnTheIconStepTheInputMode) {
    struct Case {
        int language;
        uint32_t style;
        std::vector<LRESULT> modes;  // after the first click, then after each click on the icon
    } const cases[] = {
        {2, 0, {0x10, 0x40, 0x20, 0x10}},
        {2, ES_PASSWORD, {0x20, 0x10, 0x20}},
        {2, ES_NOCHINESE, {0x10, 0x20, 0x10}},
        {1, 0, {0x10, 0x20, 0x10}},
        // An edit that draws no icon (an address editor's part) has none to
        // click: a click at its right end is a click on its text.
        {1, ES_NOSWITCHICON, {0x10, 0x10, 0x10}},
    };
    for (const Case& c : cases) {
        SystemInfo.language = c.language;
        SetSleditSwitchIconVisible(0);
        HWND e = Edit("abc", c.style);
        auto click = [e](int x) {
            SendMessage(e, MSG_LBUTTONDOWN, 0, (10 << 16) | x);
            SendMessage(e, MSG_LBUTTONUP, 0, 0);
            return SendMessage(e, MSG_GETINPUTMODE, 0, 0);
        };
        std::vector<LRESULT> seen{click(5)};
        for (size_t i = 1; i < c.modes.size(); ++i) seen.push_back(click(195));
        EXPECT_EQ(seen, c.modes) << "language " << c.language << " style " << c.style;
        SendMessage(e, MSG_KILLFOCUS, 0, 0);
    }
}

TEST_F(SleditTest, InputModeMessagesAndTheDrawnIcon) {
    HWND e = Edit("abc");
    EXPECT_EQ(SendMessage(e, MSG_GETINPUTMODE, 0, 0), 0);
    EXPECT_EQ(SendMessage(e, MSG_WANTSKB, 0, 0), 1);
    EXPECT_EQ(SendMessage(e, MSG_WANTIME, 0, 0), 1);
    SendMessage(e, MSG_SETINPUTMODE, SLEDIT_MODE_DIGIT, 0);
    EXPECT_EQ(SendMessage(e, MSG_GETINPUTMODE, 0, 0), 0x20);
    EXPECT_EQ(SendMessage(e, MSG_WANTIME, 0, 0), 0) << "digits need no input method";
    SendMessage(e, MSG_SETFOCUS, 0, 0);
    Repaint(e);
    // "switch_num" at the right edge, centred: client x 188..199, y 8..17.
    EXPECT_EQ(ScreenPixel(10 + 188, 10 + 8), Rgb(0, 0, 250));
    EXPECT_EQ(ScreenPixel(10 + 199, 10 + 17), Rgb(0, 0, 250));
    EXPECT_NE(ScreenPixel(10 + 187, 10 + 8), Rgb(0, 0, 250));
    EXPECT_NE(ScreenPixel(10 + 188, 10 + 18), Rgb(0, 0, 250));

    HWND nochinese = Edit("abc", ES_NOCHINESE);
    SendMessage(nochinese, MSG_SETINPUTMODE, SLEDIT_MODE_LOWER, 0);
    SendMessage(nochinese, MSG_SETINPUTMODE, SLEDIT_MODE_CHINESE, 0);
    EXPECT_EQ(SendMessage(nochinese, MSG_GETINPUTMODE, 0, 0), 0x10);
    SendMessage(nochinese, MSG_SETINPUTMODE, 0, 0);
    EXPECT_EQ(SendMessage(nochinese, MSG_GETINPUTMODE, 0, 0), 0);

    HWND ro = Edit("abc", ES_READONLY);
    EXPECT_EQ(SendMessage(ro, MSG_WANTSKB, 0, 0), 0);
    EXPECT_EQ(SendMessage(Edit("1", ES_NUMBER), MSG_WANTIME, 0, 0), 0);
}

// ---- Range check ----

TEST_F(SleditTest, ANumberOutOfRangeIsReplacedByTheBoundAndReported) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* box;  // "" for none
    } const cases[] = {
        {"300", "255", "The value 300 is outside 1..255"},
        {"0", "1", "The value 0 is outside 1..255"},
        {"-5", "1", "The value -5 is outside 1..255"},
        {"", "", ""},
        {"42", "42", ""},
        {"99999999999999999999", "255", "The value 2147483647 is outside 1..255"},
    };
    for (const Case& c : cases) {
        g_boxes.clear();
        HWND e = Edit(c.typed, ES_NUMBER);
        SendMessage(e, EM_SETNUMRANGE, 1, 255);
        Repaint(e);
        EXPECT_EQ(Text(e), c.shown) << c.typed;
        if (*c.box) {
            ASSERT_EQ(g_boxes.size(), 1u) << c.typed;
            EXPECT_EQ(g_boxes[0].text, c.box);
            EXPECT_EQ(g_boxes[0].caption, "Error");
            EXPECT_EQ(g_boxes[0].owner, main_);
            EXPECT_EQ(g_boxes[0].type, 0u);
            EXPECT_EQ(GetFocusChild(main_), e) << "the edit takes the focus back";
        } else {
            EXPECT_TRUE(g_boxes.empty()) << c.typed;
        }
        Repaint(e);
        EXPECT_LE(g_boxes.size(), 1u) << "once per offending value";
    }
}

// The range box's loop runs the other windows' input too: a key queued for
// the field's window closes it meanwhile (after an output switch, a box over
// a dialog leaves the dialog taking keys). The paint that showed the box
// ends with it, instead of drawing the freed field.
TEST_F(SleditTest, TheFieldsWindowClosedUnderTheRangeBoxEndsThePaint) {
    const HWND window = Main({100, 100, 400, 200});
    ASSERT_NE(window, HWND_INVALID);
    const HWND e = Edit("300", ES_NUMBER, {10, 10, 210, 36}, window);
    SendMessage(e, EM_SETNUMRANGE, 1, 255);
    SetSleditMessageBoxHook(+[](HWND owner, const char* text, const char* caption, DWORD type) {
        RecordBox(owner, text, caption, type);
        DestroyMainWindow(owner);
        return 0;
    });
    Repaint(e);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].owner, window);
    EXPECT_FALSE(IsWindow(e));
}

TEST_F(SleditTest, RangesAreSetOnlyWhenTheyMakeSense) {
    const std::pair<WPARAM, LPARAM> bad[] = {{static_cast<WPARAM>(-1), 5}, {0, -1}, {5, 5}, {6, 5}};
    for (const auto& [lo, hi] : bad) {
        HWND e = Edit("300", ES_NUMBER);
        SendMessage(e, EM_SETNUMRANGE, lo, hi);
        Repaint(e);
        EXPECT_EQ(Text(e), "300") << lo << ".." << hi;
    }
    HWND text = Edit("300");
    SendMessage(text, EM_SETNUMRANGE, 1, 255);
    Repaint(text);
    EXPECT_EQ(Text(text), "300") << "only numeric edits have ranges";
    EXPECT_TRUE(g_boxes.empty());
}

// The range text comes from a file translators edit: it is a format only
// when it carries exactly the three numbers, and both texts are cut to
// their buffers at whole characters.
TEST_F(SleditTest, TheRangeMessageIsFormattedOnlyFromAMatchingCaption) {
    UseGb2312Font();
    layout::Database& db = layout::Db();
    auto setCaption = [&db](const char* control, const std::string& caption) {
        for (CtrlInfo& rec : db.ctrlInfos) {
            if (std::strcmp(rec.name, control) != 0) continue;
            std::free(rec.caption);
            rec.caption = strdup(caption.c_str());
        }
        layout::CheckCaptionFormats();
    };
    auto boxFor = [this](const char* typed) {
        g_boxes.clear();
        HWND e = Edit(typed, ES_NUMBER);
        SendMessage(e, EM_SETNUMRANGE, 1, 255);
        Repaint(e);
        return g_boxes.empty() ? BoxSeen{} : g_boxes[0];
    };
    {
        OutputCapture quiet;
        setCaption("errorip", "Bad %s value %d %d");
    }
    EXPECT_EQ(boxFor("300").text, "Bad %s value %d %d") << "shown as it is";

    const std::string longText = "x" + Repeat("\xB0\xA1", 200);
    setCaption("errorip", longText);
    setCaption("error", "ab" + Repeat("\xC4\xE3", 10));
    const BoxSeen box = boxFor("300");
    EXPECT_EQ(box.text, longText.substr(0, 255)) << "255 bytes end on a whole pair";
    EXPECT_EQ(box.caption, "ab" + Repeat("\xC4\xE3", 6)) << "14 bytes: the pair across 15 left out";
}

// ---- Geometry and drawing ----

TEST_F(SleditTest, TheCaretSitsAfterTheCharactersBeforeIt) {
    HWND e = Edit("abcdef");
    for (int at : {0, 2, 6}) {
        SendMessage(e, EM_SETCARETPOS, 0, at);
        Point pt{};
        ASSERT_EQ(GetCaretPos(e, &pt), 1);
        // Left margin 1, text start 1 in an editable edit.
        EXPECT_EQ(pt.x, 2 + (at ? Width("abcdef", at) : 0)) << at;
    }
    // Centred and right-aligned texts start where the spare room puts them.
    const int visible = 200 - 1 - 4 * 2;
    HWND right = Edit("abc", ES_RIGHT);
    SendMessage(right, EM_SETCARETPOS, 0, 0);
    Point pt{};
    GetCaretPos(right, &pt);
    EXPECT_EQ(pt.x, 1 + visible - Width("abc"));
    HWND centre = Edit("abc", ES_CENTER);
    SendMessage(centre, EM_SETCARETPOS, 0, 0);
    GetCaretPos(centre, &pt);
    EXPECT_EQ(pt.x, 1 + ((visible - Width("abc")) >> 1));
}

TEST_F(SleditTest, ALongTextScrollsToKeepTheCaretInView) {
    const std::string text(80, 'w');
    HWND e = Edit(text.c_str());
    SendMessage(e, EM_SETCARETPOS, 0, 80);
    Point pt{};
    GetCaretPos(e, &pt);
    const int visible = 200 - 1 - 4 * 2;
    EXPECT_EQ(pt.x, 1 + visible) << "the end at the right edge of the text area";
    Key(e, K_HOME);
    GetCaretPos(e, &pt);
    EXPECT_EQ(pt.x, 1 + 1 + 2) << "scrolled back: the text starts after the margin and 2 pixels";
}

TEST_F(SleditTest, TheSelectionIsDrawnOverItsCharactersOnly) {
    HWND e = Edit("abcd");
    SendMessage(e, EM_SETCARETPOS, 0, 1);
    SendMessage(e, EM_SETSEL, 0, 3);
    EXPECT_EQ(SelText(e), "bc");
    Repaint(e);
    const Pixel hilight = WinElementColors[35];
    int left = 9999, right = -1, count = 0;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 200; ++x)
            if (ScreenPixel(10 + x, 10 + y) == hilight) {
                left = std::min(left, x), right = std::max(right, x);
                ++count;
            }
    ASSERT_GT(count, 0);
    EXPECT_EQ(left, 2 + Width("a"));
    EXPECT_EQ(right, 2 + Width("abc") - 1);

    SendMessage(e, EM_SETCARETPOS, 0, 0);
    Repaint(e);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_NE(ScreenPixel(10 + x, 10 + y), hilight) << "no selection, no box";
}

// The soft keyboard follows the input mode: its face (item 2) is letters 0,
// digits 1, Chinese 2. A test control stands for its window.
TEST_F(SleditTest, TheSoftKeyboardFollowsTheModeSteps) {
    HWND skb = Ctl(main_, {300, 200, 400, 260});
    ASSERT_NE(skb, HWND_INVALID);
    g_skbWindow = skb;
    SystemInfo.language = 2;
    auto faces = [skb] {
        std::vector<LPARAM> out;
        for (const WmSeen& s : g_wmSeen)
            if (s.hwnd == skb && s.message == MSG_SKB_SETSTATE && s.wParam == 2) out.push_back(s.lParam);
        g_wmSeen.clear();
        return out;
    };
    auto click = [](HWND e, int x) {
        SendMessage(e, MSG_LBUTTONDOWN, 0, (10 << 16) | x);
        SendMessage(e, MSG_LBUTTONUP, 0, 0);
    };
    HWND e = Edit("abc");
    g_wmSeen.clear();
    click(e, 5);
    EXPECT_EQ(faces(), std::vector<LPARAM>{0}) << "letters first";
    click(e, 195);
    EXPECT_EQ(faces(), std::vector<LPARAM>{2}) << "Chinese";
    click(e, 195);
    EXPECT_EQ(faces(), std::vector<LPARAM>{1}) << "digits";
    SendMessage(e, MSG_KILLFOCUS, 0, 0);

    SetSleditSwitchIconVisible(0);
    HWND password = Edit("", ES_PASSWORD, {10, 60, 210, 86});
    g_wmSeen.clear();
    click(password, 5);
    EXPECT_EQ(faces(), std::vector<LPARAM>{1}) << "a password starts with digits";
}

// ---- Right-aligned fields move their pixels ----

// A right-aligned field keeps the pixels a typed or deleted character leaves
// in place and paints only what the move uncovers; the result equals a paint
// of the whole field in the same state. A marker in the field's margin shows
// whether the field was repainted whole (the erase takes it away).
TEST_F(SleditTest, RightAlignedEditsMoveTheUnchangedPixels) {
    const std::string longText = "The quick brown fox jumps over the lazy dog 0123";
    struct Case {
        const char* what;
        std::string text;
        int caret;   // character index; -1 leaves the caret where creation put it
        int selFrom, selTo;  // a selection made before the edit when selTo > 0
        bool home;   // Home first: a long text scrolled back to its start
        bool overwrite;
        std::string keys;  // characters typed; '\b' backspace, '\x7f' Delete key
        const char* after;
        bool moves;  // false: the field is repainted whole
    } cases[] = {
        {"typed at the end of a short text", "abc", 3, 0, 0, false, false, "W", "abcW", true},
        {"typed inside a short text", "abcdef", 2, 0, 0, false, false, "xy", "abxycdef", true},
        {"backspace inside a short text", "abcdef", 4, 0, 0, false, false, "\b", "abcef", true},
        {"Delete inside a short text", "abcdef", 1, 0, 0, false, false, "\x7f", "acdef", true},
        {"a selection deleted", "abcdef", 1, 1, 4, false, false, "\b", "aef", true},
        {"typed into a scrolled long text", longText, 40, 0, 0, false, false, "Mm", "", true},
        {"backspace in a scrolled long text", longText, 45, 0, 0, false, false, "\b\b", "", true},
        {"Delete in a long text shown from its start", longText, 3, 0, 0, true, false, "\x7f", "", true},
        {"backspace in a long text shown from its start", longText, 5, 0, 0, true, false, "\b", "", true},
        {"a short text growing past the field", "abc", 1, 0, 0, false, false, std::string(40, 'W'), "", false},
        {"a long text shrinking into the field", longText.substr(0, 34), 34, 0, 0, false, false,
         std::string(12, '\b'), "", false},
        {"overwriting inside a text", "abcdef", 2, 0, 0, false, true, "W", "abWdef", false},
    };
    for (const Case& c : cases) {
        HWND e = Edit(c.text.c_str(), ES_RIGHT);
        const sledit::SleditData* d = sledit::Data(e);
        if (c.home) Key(e, K_HOME);
        if (c.caret >= 0) SendMessage(e, EM_SETCARETPOS, 0, c.caret);
        if (c.selTo > 0) SendMessage(e, EM_SETSEL, c.selFrom, c.selTo);
        if (c.overwrite) Key(e, K_INSERT);
        Repaint(e);
        Pump();
        if (c.text == longText) EXPECT_EQ(d->scrollX > 0, !c.home) << c.what << ": scrolled as meant";
        // The marker: the right margin, outside the text rectangle.
        const int mx = d->textRect.right + 2, my = d->textRect.top + 2;
        const Pixel marker = Rgb(1, 2, 3);
        HDC hdc = GetClientDC(e);
        SetPixel(hdc, mx, my, marker);
        ReleaseDC(hdc);
        for (char k : c.keys) {
            if (k == '\x7f') Key(e, K_DELETE);
            else SendMessage(e, MSG_CHAR, static_cast<unsigned char>(k), 0);
            Pump();
            // What the message loop does next with an invalid field.
            SendMessage(e, MSG_PAINT, 0, 0);
        }
        if (*c.after) EXPECT_EQ(Text(e), c.after) << c.what;
        auto shot = [&] {
            std::vector<Pixel> px;
            for (int y = d->textRect.top; y < d->textRect.bottom; ++y)
                for (int x = d->textRect.left; x < d->textRect.right; ++x) {
                    int sx = x, sy = y;
                    ClientToScreen(e, &sx, &sy);
                    px.push_back(ScreenPixel(sx, sy));
                }
            return px;
        };
        const std::vector<Pixel> moved = shot();
        int sx = mx, sy = my;
        ClientToScreen(e, &sx, &sy);
        EXPECT_EQ(ScreenPixel(sx, sy) == marker, c.moves) << c.what << ": repainted whole?";
        Repaint(e);
        Pump();
        const std::vector<Pixel> full = shot();
        EXPECT_TRUE(moved == full) << c.what << ": differs from a full paint";
        DestroyWindow(e);
    }
}

// A password field measures its text in '*' widths; with another password
// character the drawn text does not follow those widths, so the field is
// repainted whole and still ends as a full paint does.
TEST_F(SleditTest, RightAlignedPasswordFieldsWithAnotherCharacterRepaintWhole) {
    for (int ch : {'*', 'W'}) {
        HWND e = Edit("abcdef", ES_RIGHT | ES_PASSWORD);
        SendMessage(e, EM_SETPASSWORDCHAR, ch, 0);
        SendMessage(e, EM_SETCARETPOS, 0, 3);
        Repaint(e);
        Pump();
        auto shot = [&] {
            std::vector<Pixel> px;
            const Rect& t = sledit::Data(e)->textRect;
            for (int y = t.top; y < t.bottom; ++y)
                for (int x = t.left; x < t.right; ++x) {
                    int sx = x, sy = y;
                    ClientToScreen(e, &sx, &sy);
                    px.push_back(ScreenPixel(sx, sy));
                }
            return px;
        };
        for (int k : {int{'x'}, 8, int{'y'}}) {
            SendMessage(e, MSG_CHAR, k, 0);
            Pump();
            SendMessage(e, MSG_PAINT, 0, 0);
        }
        const std::vector<Pixel> edited = shot();
        Repaint(e);
        Pump();
        EXPECT_TRUE(edited == shot()) << static_cast<char>(ch);
        DestroyWindow(e);
    }
}
