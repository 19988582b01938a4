// The input method's window made on the test thread over the window-manager
// fixture, with the small table of ime_fixture.h: composition, full-width
// characters, Chinese punctuation, the symbol page, the left-ctrl switch and
// the keys a hidden window passes on. Output goes to a plain window that
// records what it gets.
#include <gtest/gtest.h>

#include "../font/text_fixture.h"
#include "config/layout_internal.h"
#include "ime_fixture.h"
#include "wm_fixture.h"

namespace {

// Key helpers pass this as the message's lParam, which carries the state of the modifier keys.
constexpr DWORD KS_LEFTCTRL = 0x20;

// Runs the input method and its target on one thread, so nothing moves until a test pumps the
// queue. Char sends straight to the window, Key goes through ImeThreadStep as a queued key would,
// and both pump afterwards so that whatever was posted to the target is recorded in g_wmSeen
// before the test looks.
class ImeWindowTest : public WMTest {
protected:
    void SetUp() override {
        WMTest::SetUp();
        MiniTable{}.WriteTo(dir_, "mini");
        // The configuration in memory: our table and an 8 x 10 raw font as
        // every system font the window draws with.
        savedEtc_ = hGuiEtc;
        const std::string font = dir_.Write("font.bin", RawFontFile(8, 10, 256, TestGlyphs()));
        const std::string cfg = dir_.Write(
            "main.cfg", "[imeinfo]\nimetabpath=" + dir_.Path() + "/\nimenumber=1\nime0=mini\n"
                        "[rawbitmapfonts]\nfont_number=1\nname0=rbf-test-rrncnn-8-10-ISO8859-1\n"
                        "fontfile0=" + font + "\n");
        // The configuration has to be in place before the raw fonts are loaded and the window is
        // created, since the font list and the table names come from it. BuildLogFont in turn
        // needs the loaded raw font.
        hGuiEtc = LoadEtcFile(cfg.c_str());
        ASSERT_NE(hGuiEtc, nullptr);
        ASSERT_EQ(LoadRawBitmapFonts(), 1);
        font_ = BuildLogFont("rbf", "test", "ISO8859-1", fontStyleLettersToBits("rrncnn"), 10, 0);
        ASSERT_NE(font_, nullptr);
        // All four slots share one font object. TearDown therefore clears the slots and destroys
        // the font once through font_.
        for (int slot : {0, 1, 4, 6}) g_SysLogFont[slot] = font_;
        ClearCharWidthCaches();
        ASSERT_EQ(SetKeyboardLayout("default"), 1);
        PlaceStockBitmap("IMEctrlbtn", &picture_.bmp);
        {
            // Captures the "Loading Input Method" line that the start prints, keeping it out of
            // the test output.
            OutputCapture quiet;
            ime_ = CreateImeWindow();
        }
        ASSERT_NE(ime_, HWND_INVALID);
        Pump();
        ASSERT_EQ(g_imeWindow, ime_);
        target_ = Create({100, 100, 400, 300});
        SendMessage(ime_, MSG_IME_SETTARGET, reinterpret_cast<WPARAM>(target_), 0);
        SendMessage(ime_, MSG_IME_SHOW, 0, 0);
        Pump();
        // Drops what the creation and the first show produced, so a test sees only the messages it
        // caused itself.
        g_wmSeen.clear();
    }

    void TearDown() override {
        // The window goes first, because it draws with the font and holds the tables. The screen
        // DC and the system slots then let go of the font before it is destroyed, and the raw
        // fonts it was built from are unloaded last.
        CloseIme();
        PlaceStockBitmap(nullptr, nullptr);
        SelectFont(HDC_SCREEN, nullptr);
        g_screenDC.font = nullptr;
        for (LogFont*& slot : g_SysLogFont) slot = nullptr;
        if (font_) DestroyLogFont(font_);
        UnloadRawBitmapFonts();
        ResetDevFontLists();
        ClearCharWidthCaches();
        if (hGuiEtc) UnloadEtcFile(hGuiEtc);
        hGuiEtc = savedEtc_;
        // The input mode is global and outlives the window, so a test that changed it must not
        // pass its mode on to the next one.
        SetInputMode(0x10);
        WMTest::TearDown();
    }

    // Some tests close the window themselves and TearDown calls this again. Each step looks at the
    // handle's state first, so a repeated call only pumps. The pump between the two steps lets the
    // close finish before the thread's cleanup.
    void CloseIme() {
        if (GetWindowHandleState(ime_) == WINDOW_HANDLE_LIVE) SendMessage(ime_, MSG_CLOSE, 0, 0);
        Pump();
        if (GetWindowHandleState(ime_) == WINDOW_HANDLE_DESTROYED) MainWindowThreadCleanup(ime_);
    }

    void Char(int c) {
        SendMessage(ime_, MSG_CHAR, static_cast<WPARAM>(c), 0);
        Pump();
    }
    void Type(const char* s) {
        for (; *s; ++s) Char(static_cast<unsigned char>(*s));
    }
    // A key as the input method's loop takes it from its queue.
    void Key(int message, int scancode, DWORD status = 0) {
        // The scan code travels in wParam and the modifier state in lParam. ImeThreadStep, not the
        // window procedure, gets the message, because turning keys into characters and watching
        // for left ctrl are part of that loop.
        Message msg{ime_, message, static_cast<WPARAM>(scancode), static_cast<LPARAM>(status), 0, nullptr};
        ImeThreadStep(msg);
        Pump();
    }
    // Items as the tests use them: 1 Chinese input, 2 full-width characters, 3 Chinese
    // punctuation, 4 the number of the current method, 5 window shown, 6 symbol page open.
    LRESULT State(int item) { return SendMessage(ime_, MSG_IME_GETSTATE, static_cast<WPARAM>(item), 0); }

    // What reached the target, by message.
    std::vector<WPARAM> Got(int message) const {
        // The wParams come in order of arrival, and messages that were sent count as well as those
        // that were queued. For MSG_CHAR a two-byte character is one value with its first byte
        // low.
        std::vector<WPARAM> out;
        for (const WmSeen& s : g_wmSeen)
            if (s.hwnd == target_ && s.message == message) out.push_back(s.wParam);
        return out;
    }
    static std::vector<std::string> Candidates() { return CurrentTable::Candidates(); }

    // The input method's loop over what is queued for the test thread.
    void Pump() {
        Message msg;
        g_wmDispatching = true;
        // Runs until the queue is empty, so messages posted while others are handled are delivered
        // too. Those for the input method go through its own loop step; all others, such as the
        // target's, are dispatched normally.
        while (PeekMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == ime_) ImeThreadStep(msg);
            else DispatchMessage(&msg);
        }
        g_wmDispatching = false;
    }

    TempDir dir_;
    // The configuration that was current before the test, put back by TearDown.
    EtcFile* savedEtc_ = nullptr;
    LogFont* font_ = nullptr;
    TestPicture picture_{4, 4, 0};
    HWND ime_ = HWND_INVALID;
    HWND target_ = HWND_INVALID;
};

using W = std::vector<WPARAM>;

TEST_F(ImeWindowTest, TypingChoosesACandidateAndOffersItsAssociations) {
    EXPECT_EQ(State(1), 1) << "Chinese input is on with the table";
    EXPECT_EQ(State(4), 1);
    Type("zhong");
    EXPECT_EQ(g_imeComp.candCount, 4);
    Char('1');
    // 中 is the bytes D6 D0, and with the first byte low that gives 0xD0D6. The whole character
    // arrives as one message, not as two bytes.
    EXPECT_EQ(Got(MSG_CHAR), (W{0xD0D6}));
    EXPECT_EQ(g_imeComp.assocMode, 1);
    EXPECT_EQ(Candidates(), (std::vector<std::string>{"\xB9\xFA", "\xCE\xC4"}));
    Char('2');
    // Got still holds the earlier 中, since the record is not cleared between the two choices.
    EXPECT_EQ(Got(MSG_CHAR), (W{0xD0D6, 0xC4CE})) << "文 follows 中";

    // Space commits the highlighted candidate; arrows move the highlight.
    g_wmSeen.clear();
    Type("z");
    // Character 20 moves the highlight one candidate on, from 中 to 钟, and the space then commits 钟
    // instead of the first candidate.
    Char(20);
    Char(' ');
    EXPECT_EQ(Got(MSG_CHAR), (W{0xD3D6})) << "钟, the second";
}

TEST_F(ImeWindowTest, NoMatchIgnoresDigitsAndErasingSearchesAgain) {
    // The x is stored although no code starts with zhx, so three keys are held while the
    // candidates shown are still those of "zh".
    Type("zhx");
    EXPECT_EQ(g_imeComp.noMatch, 1);
    Char('1');
    EXPECT_TRUE(Got(MSG_CHAR).empty()) << "digits are ignored while nothing matches";
    Char(8);
    EXPECT_EQ(g_imeComp.noMatch, 0);
    EXPECT_EQ(g_imeComp.count, 2);
    // Erasing leaves "zh", which matches records 4 to 8: 中, 钟, 中国, 中文 and 猪.
    EXPECT_EQ(g_imeComp.candCount, 5);
    Char(27);
    EXPECT_EQ(g_imeComp.count, 0);
    Char(8);
    Char(27);
    // The characters 8 and 27 reach the target as key presses, with the scan codes 14 for
    // backspace and 1 for escape. The earlier erase and escape are missing here because the
    // composition used them up.
    EXPECT_EQ(Got(MSG_KEYDOWN), (W{14, 1})) << "without keys, erase and escape go to the target";

    // A sixteenth key is not stored.
    for (int i = 0; i < 16; ++i) Char('a');
    // Already the second a matches nothing, yet keys go on being stored up to this limit, which is
    // longer than the ten keys a code can have.
    EXPECT_EQ(g_imeComp.count, 15);
}

TEST_F(ImeWindowTest, FullWidthCharacters) {
    SendMessage(ime_, MSG_IME_SETSTATE, 3, 0);  // no Chinese punctuation
    SendMessage(ime_, MSG_IME_SETSTATE, 2, 1);
    // Letters and digits keep their place in row A3: A is 0x41 + 0x80 = 0xC1, giving the bytes A3
    // C1 and the value 0xC1A3. The other characters here are exceptions whose full-width forms lie
    // in row A1, so the simple sum would give the wrong character for them.
    const struct {
        int c;
        WPARAM out;
    } cases[] = {{'A', 0xC1A3}, {'1', 0xB1A3}, {'"', 0xB1A1}, {'$', 0xE7A1}, {'[', 0xB2A1},
                 {'_', 0xF5A1}, {'`', 0xAEA1}, {'~', 0xABA1}, {'\'', 0xAFA1}, {']', 0xB3A1}};
    for (const auto& c : cases) {
        g_wmSeen.clear();
        Char(c.c);
        EXPECT_EQ(Got(MSG_CHAR), (W{c.out})) << static_cast<char>(c.c);
    }
    g_wmSeen.clear();
    Char(0x7F);
    // 0x7F + 0x80 would be 0xFF, which is not a valid second byte in GB2312, so two plain spaces
    // go out, as wide as one full-width character.
    EXPECT_EQ(Got(MSG_CHAR), (W{' ', ' '}));
}

TEST_F(ImeWindowTest, ChinesePunctuationAlternatesItsPairs) {
    // Typing the same key again gives the other half of a pair: the second ( comes out as the
    // closing bracket, and the third quotation mark is an opening one again. A single ^ sends two
    // characters, because the Chinese ellipsis is written as two.
    const struct {
        const char* typed;
        W out;
    } cases[] = {
        {"((", {0xA8A3, 0xA9A3}},
        {"\"\"\"", {0xB0A1, 0xB1A1, 0xB0A1}},
        {",.", {0xACA3, 0xA3A1}},
        {"^", {0xADA1, 0xADA1}},
        {">", {'>'}},  // the last two rows are symbols only
    };
    for (const auto& c : cases) {
        g_wmSeen.clear();
        Type(c.typed);
        EXPECT_EQ(Got(MSG_CHAR), c.out) << c.typed;
    }
}

TEST_F(ImeWindowTest, TheSymbolPageChoosesARowAndSwitchesBackToLetters) {
    Key(MSG_KEYDOWN, IME_SYMBOL_KEY);
    Char(IME_SYMBOL_KEY);
    EXPECT_EQ(State(6), 1);
    ASSERT_EQ(g_imeComp.candCount, 5);
    EXPECT_STREQ(g_imeComp.cand[0], "\xa3\xac");
    // The candidate rectangles are filled in by painting, so they can be checked only after an
    // update.
    UpdateWindow(ime_, TRUE);
    for (int i = 0; i < 5; ++i) EXPECT_LT(g_imeState.candRects[i].left, g_imeState.candRects[i].right);
    // The digit counts from 1, so 3 takes row 2 of the first page. With Chinese punctuation on,
    // the row's character goes out: the bytes A3 BA as 0xBAA3.
    Char('3');
    EXPECT_EQ(Got(MSG_CHAR), (W{0xBAA3})) << "row 2, the full-width colon";
    Pump();
    EXPECT_EQ(State(5), 0) << "hidden";
    EXPECT_EQ(State(6), 0);
    EXPECT_EQ(GetInputMode(), 1);
    // Choosing a symbol ends the page, and the target is told that input is back in mode 0x10, the
    // value for which GetInputMode gives 1.
    EXPECT_EQ(Got(MSG_SETINPUTMODE), (W{0x10}));
}

TEST_F(ImeWindowTest, OnTheLastSymbolPageOnlyItsOneRowCanBeChosen) {
    SendMessage(ime_, MSG_IME_SETSTATE, 3, 0);  // symbols go out as their keys
    Key(MSG_KEYDOWN, IME_SYMBOL_KEY);
    Char(IME_SYMBOL_KEY);
    // Character 22 turns one page on. Six pages of five rows lead to row 30, the last of 31, so
    // this page has a single candidate.
    for (int page = 0; page < 6; ++page) Char(22);
    ASSERT_EQ(g_imeComp.curPage, 30);
    ASSERT_EQ(g_imeComp.candCount, 1);
    Char('3');
    // A digit beyond the candidates chooses nothing: it reaches the target as an ordinary
    // character and the page stays open.
    EXPECT_EQ(Got(MSG_CHAR), (W{'3'})) << "no row 32: the digit goes on";
    EXPECT_EQ(State(6), 1);
    Char(22);
    EXPECT_EQ(g_imeComp.curPage, 0) << "the pages wrap";
    // Character 21 turns one page back. Unlike going forward it does not wrap, so on the first
    // page it has no effect.
    Char(21);
    EXPECT_EQ(g_imeComp.curPage, 0);
    g_wmSeen.clear();
    Char('1');
    // Row 0 is the comma. With Chinese punctuation off its plain key, 0x2C, goes out and not the
    // full-width form.
    EXPECT_EQ(Got(MSG_CHAR), (W{0x2C}));
}

TEST_F(ImeWindowTest, LeftCtrlAloneTogglesChineseInput) {
    // The switch happens when the key is released. On the press it is not yet known whether ctrl
    // stands alone or begins a combination.
    Key(MSG_KEYDOWN, 29, KS_LEFTCTRL);
    Key(MSG_KEYUP, 29, 0);
    EXPECT_EQ(State(1), 0);
    Key(MSG_KEYDOWN, 29, KS_LEFTCTRL);
    Key(MSG_KEYUP, 29, 0);
    EXPECT_EQ(State(1), 1);
    // With another key between, nothing changes.
    Key(MSG_KEYDOWN, 29, KS_LEFTCTRL);
    // Scan code 30, pressed while ctrl is held, makes this a combination, so the release that
    // follows must not toggle anything.
    Key(MSG_KEYDOWN, 30, KS_LEFTCTRL);
    Key(MSG_KEYUP, 29, 0);
    EXPECT_EQ(State(1), 1);
    // Ctrl with space, full stop and left shift.
    Key(MSG_KEYDOWN, 57, KS_LEFTCTRL);
    EXPECT_EQ(State(2), 1);
    Key(MSG_KEYDOWN, 52, KS_LEFTCTRL);
    EXPECT_EQ(State(3), 0);
    Key(MSG_KEYDOWN, 42, KS_LEFTCTRL);
    EXPECT_EQ(State(4), 0) << "the next method, cyclically";
    Key(MSG_KEYDOWN, 42, KS_LEFTCTRL);
    EXPECT_EQ(State(4), 1);
}

TEST_F(ImeWindowTest, AShownWindowTranslatesKeysIntoItsComposition) {
    // Only a scan code is given. The loop turns it into z through the keyboard layout set up by
    // the fixture, and the character then starts the composition.
    Key(MSG_KEYDOWN, 44);  // z
    EXPECT_EQ(g_imeComp.count, 1);
    EXPECT_EQ(g_imeComp.candCount, 5);
    Key(MSG_KEYDOWN, 28);  // enter goes on to the target as well
    EXPECT_EQ(Got(MSG_KEYDOWN), (W{28}));
}

TEST_F(ImeWindowTest, AHiddenWindowPassesKeysOnMarked) {
    SendMessage(ime_, MSG_IME_HIDE, 0, 0);
    Pump();
    g_wmSeen.clear();
    Key(MSG_KEYDOWN, 30, 0);
    Key(MSG_KEYUP, 30, 0);
    std::vector<std::pair<int, LPARAM>> got;
    // Only queued messages are counted: a hidden window passes keys on through the target's queue.
    // The 0x200 in lParam marks a key that has already been through the input method.
    for (const WmSeen& s : g_wmSeen)
        if (s.hwnd == target_ && s.queued) got.emplace_back(s.message, s.lParam);
    EXPECT_EQ(got, (std::vector<std::pair<int, LPARAM>>{{MSG_KEYDOWN, 0x200}, {MSG_KEYUP, 0x200}}));
    EXPECT_EQ(g_imeComp.count, 0);
    // A character reaching the hidden window is dropped.
    Char('z');
    EXPECT_EQ(g_imeComp.count, 0);
}

TEST_F(ImeWindowTest, ClicksPageAndChoose) {
    Type("z");
    // Painting also works out which arrows are enabled and where the candidates lie. The clicks
    // below depend on both, so the window has to be updated first.
    UpdateWindow(ime_, TRUE);
    EXPECT_TRUE(g_imeState.nextEnabled);
    EXPECT_FALSE(g_imeState.prevEnabled);
    const int cw = ime_->Client.right - ime_->Client.left;
    // The previous arrow is outlined: the click takes the capture instead.
    SendMessage(ime_, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(cw - 30, 10));
    EXPECT_EQ(GetCapture(), ime_);
    // The button goes up to end the press on the disabled arrow before the other arrow is clicked.
    SendMessage(ime_, MSG_LBUTTONUP, 0, MAKELPARAM_XY(cw - 30, 10));
    SendMessage(ime_, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(cw - 10, 10));
    Pump();
    // curPage is a record index, not a page number: the range of z starts at record 4, and one
    // page on is 4 + 5 = 9.
    EXPECT_EQ(g_imeComp.curPage, 9) << "the next page";
    // The second page has other candidates with other widths, so the rectangles are out of date
    // until the next painting.
    UpdateWindow(ime_, TRUE);
    const Rect rc = g_imeState.candRects[1];
    SendMessage(ime_, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(rc.left + 1, rc.top + 1));
    Pump();
    // Rectangle 1 on this page belongs to record 9 + 1 = 10, which is 走, bytes D7 DF.
    EXPECT_EQ(Got(MSG_CHAR), (W{0xDFD7})) << "走, the second of the page";
}

TEST_F(ImeWindowTest, PaintDrawsTheRuleTheHighlightAndTheArrows) {
    WinElementColors[35] = 0x00A05020;  // bkc_hilight_normal
    WinElementColors[28] = 0x00102030;  // bkc_control_def
    ime_->BkColor = 0x00102030;
    Type("z");
    Char(20);  // the second candidate is highlighted
    UpdateWindow(ime_, TRUE);
    const int cx = ime_->Client.left, cy = ime_->Client.top;
    const int cw = ime_->Client.right - ime_->Client.left;
    const Pixel white = SysPixelIndex[15];
    // The rule lies two pixels below the label's row: with the 10-pixel font that is y = 12. It is
    // sampled at both ends and in the middle to show that it spans the whole client width.
    const int ruleY = GetSysFontHeight(1) + 2;
    for (int x : {0, cw / 2, cw - 1}) EXPECT_EQ(ScreenPixel(cx + x, cy + ruleY), white) << x;
    const Rect& hi = g_imeState.candRects[1];
    ASSERT_LT(hi.left, hi.right);
    // right and bottom lie just outside the rectangle, so this is its last pixel, a corner that
    // shows the background and not the text.
    EXPECT_EQ(ScreenPixel(cx + hi.right - 1, cy + hi.bottom - 1), 0x00A05020u);
    const Rect& plain = g_imeState.candRects[2];
    EXPECT_EQ(ScreenPixel(cx + plain.right - 1, cy + plain.bottom - 1), 0x00102030u);
    // Inside the triangles: the next arrow is filled, the previous one only
    // outlined.
    EXPECT_EQ(ScreenPixel(cx + cw - 20 + 7, cy + 2 + 7), white);
    // The first page has no previous one, so the inside of this arrow keeps the background colour
    // while its outline is white.
    EXPECT_EQ(ScreenPixel(cx + cw - 38 + 10, cy + 2 + 7), 0x00102030u);
    EXPECT_EQ(ScreenPixel(cx + cw - 38 + 16, cy + 2 + 9), white) << "the outline's tip row";
}

// The input method's texts are GB2312 in every UI language. The test's
// system fonts are Latin-1 only, as the English UI's are: the label and
// the candidates are drawn in the language list's font for simplified
// Chinese (here a font twice as tall, which moves the candidate row).
TEST_F(ImeWindowTest, ALatinUIsFontsGiveWayToTheChineseLanguageFont) {
    // Scaled to twice the raw font's 10 pixels ('S').
    LogFont* tall = BuildLogFont("rbf", "test", "ISO8859-1", fontStyleLettersToBits("rrnSnn"), 20, 0);
    ASSERT_NE(tall, nullptr);
    const int chinese = LangCodeToIndex(2);
    LogFont* saved = langbox_font[chinese];
    Type("z");
    UpdateWindow(ime_, TRUE);
    // The candidates start four pixels below the label's font height, so the top shows which font
    // was used: 14 with the 10-pixel system font, 24 with the 20-pixel Chinese one.
    EXPECT_EQ(g_imeState.candRects[0].top, 10 + 4) << "no language font: the system font stays";
    langbox_font[chinese] = tall;
    UpdateWindow(ime_, TRUE);
    EXPECT_EQ(g_imeState.candRects[0].top, 20 + 4);
    // The language list is global, so the old entry goes back before the font is destroyed;
    // otherwise the list would keep a pointer to a freed font.
    langbox_font[chinese] = saved;
    DestroyLogFont(tall);
}

TEST_F(ImeWindowTest, InputModesReachTheWindowAndTheKeyboardFace) {
    SendMessage(ime_, MSG_IME_HIDE, 0, 0);
    Pump();
    // Chinese input is switched off and the window hidden first, so the mode alone has to bring
    // both back.
    SendMessage(ime_, MSG_IME_SETSTATE, 1, 0);
    SetInputMode(0x40);
    Pump();
    EXPECT_EQ(GetInputMode(), 4);
    EXPECT_EQ(State(1), 1);
    EXPECT_EQ(State(5), 1) << "shown";
    HideInputHelpers();
    Pump();
    EXPECT_EQ(State(5), 0);
}

TEST_F(ImeWindowTest, CloseUnregistersAndReleasesTheMethods) {
    CloseIme();
    EXPECT_EQ(g_imeWindow, nullptr);
    // The built-in method in slot 0 is released along with the table.
    for (ImeTable* t : g_imeMethods) EXPECT_EQ(t, nullptr);
}

TEST_F(ImeWindowTest, AFailedStartFailsTheCreation) {
    // The first window has to go, since otherwise g_imeWindow would still name it and the null
    // check at the end would prove nothing.
    CloseIme();
    // Changes only the configuration in memory. With no tables the start fails, and the creation
    // has to report that and register no window.
    SetValueToEtcSec(FindSectionInEtc(hGuiEtc, "imeinfo", FALSE), "imenumber", "0");
    OutputCapture quiet;
    EXPECT_EQ(CreateImeWindow(), HWND_INVALID);
    EXPECT_EQ(g_imeWindow, nullptr);
}

// The soft keyboard's symbol key opens the page through both windows.
class HelpersTogether : public ImeWindowTest {
protected:
    void SetUp() override {
        ImeWindowTest::SetUp();
        // The key boxes of our main configuration file, read from disk.
        EtcFile* etc = hGuiEtc;
        // With no configuration in memory, the key boxes are read from the file that ETCFILEPATH
        // names. Both globals are put back at once, because the base fixture's TearDown still has
        // to unload its own configuration.
        hGuiEtc = nullptr;
        savedPath_ = ETCFILEPATH;
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "../res/conf/1024x768.cfg");
        layout::LoadSkbMetrics();
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", savedPath_.c_str());
        hGuiEtc = etc;
        PlaceStockBitmap("SKBctrlbtn_chr", &letters_.bmp);
        PlaceStockBitmap("SKBctrlbtn_num", &letters_.bmp);
        PlaceStockBitmap("capslock_skb", &picture_.bmp);
        skb_ = CreateSoftKeyboardWindow();
        ASSERT_NE(skb_, HWND_INVALID);
        Pump();
        target_->AddData = 0;
        g_vgaTopMenuWindow = target_;
        SendMessage(skb_, MSG_SKB_SETTARGET, reinterpret_cast<WPARAM>(target_), 0);
        // The input method starts hidden, so the tests can tell that the symbol key or the mode
        // brought it up.
        SendMessage(ime_, MSG_IME_HIDE, 0, 0);
        Pump();
        g_wmSeen.clear();
    }
    // The keyboard is closed and cleaned up first, while the target it sends to still exists. Only
    // then does the base fixture take down the input method and the rest.
    void TearDown() override {
        if (GetWindowHandleState(skb_) == WINDOW_HANDLE_LIVE) SendMessage(skb_, MSG_CLOSE, 0, 0);
        Pump();
        if (GetWindowHandleState(skb_) == WINDOW_HANDLE_DESTROYED) MainWindowThreadCleanup(skb_);
        g_vgaTopMenuWindow = nullptr;
        ImeWindowTest::TearDown();
    }
    TestPicture letters_{482, 188, 0};
    HWND skb_ = HWND_INVALID;
    std::string savedPath_;
};

// Makes the target answer that it wants the input method. Everything else goes to the recording
// procedure, so Got works as before.
LRESULT WantsImeProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_WANTIME) return 1;
    return TestWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(HelpersTogether, TheSymbolKeyOpensTheSymbolPage) {
    target_->WinProc = WantsImeProc;
    // Entry 21 holds the box of the symbol key. Five pixels in from its corner the click falls
    // inside the key and not on its edge.
    const SkbKeyPos& b = g_chSkb_Pos[21];
    SendMessage(skb_, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(b.x + 5, b.y + 5));
    Pump();
    EXPECT_EQ(State(5), 1);
    EXPECT_EQ(State(6), 1);
    EXPECT_EQ(State(1), 0);
    EXPECT_EQ(g_imeComp.candCount, 5);
    EXPECT_EQ(Got(MSG_SETINPUTMODE), (W{0x100}));
    EXPECT_EQ(Got(MSG_KEYDOWN), (W{IME_SYMBOL_KEY})) << "only the input method passes the key on";
    // Keys of the keyboard now go to the input method, which chooses. The
    // drawing of "[ En ]" turned Chinese punctuation off: the colon goes out
    // as its key.
    UpdateWindow(ime_, TRUE);
    // The 3 on the soft keyboard picks the third row, the colon, just as a typed 3 does in the
    // test of the symbol page above, and choosing it hides the window again.
    const SkbKeyPos& three = g_chSkb_Pos[3];
    SendMessage(skb_, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(three.x + 5, three.y + 5));
    Pump();
    EXPECT_EQ(Got(MSG_CHAR), (W{':'}));
    EXPECT_EQ(State(5), 0);
}

}  // namespace

namespace {

TEST_F(HelpersTogether, TheSymbolModeOpensThePageAndTheLettersModeClosesIt) {
    SetInputMode(0x100);
    Pump();
    // GetInputMode gives a small number, not the value passed in: 0x100 reads back as 3 and 0x40
    // as 4.
    EXPECT_EQ(GetInputMode(), 3);
    EXPECT_EQ(SendMessage(skb_, MSG_SKB_GETSTATE, 2, 0), 2) << "the Chinese face";
    EXPECT_EQ(State(5), 1);
    EXPECT_EQ(State(6), 1);
    EXPECT_EQ(g_imeComp.candCount, 5);
    // Going from symbols to Chinese letters hides the window and shows it again. The hiding closes
    // the symbol page, so the window comes back ready for a composition.
    SetInputMode(0x40);
    Pump();
    EXPECT_EQ(GetInputMode(), 4);
    EXPECT_EQ(State(1), 1);
    EXPECT_EQ(State(5), 1);
    EXPECT_EQ(State(6), 0) << "hiding on the way closed the page";
    SetInputMode(0x20);
    Pump();
    // The keyboard leaves the Chinese face, 2, for face 1.
    EXPECT_EQ(SendMessage(skb_, MSG_SKB_GETSTATE, 2, 0), 1);
}

}  // namespace
