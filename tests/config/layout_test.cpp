// The layout database from small fixtures of windows: the build and its
// failures, the control grammar, the lookups and their lines, the menu areas
// and colours, the soft-keyboard boxes, the layout constants and the named
// bitmaps of both outputs.
#include <cstring>
#include <string>
#include <vector>

#include "gdi.h"
#include "graphics.h"
#include "layout_fixture.h"

using namespace layoutfix;

namespace {

// A second output's file without windows: win_number 0, key boxes from base 500 and a 640 x 448
// menu area. Tests about the main output use it because both files have to be present for a start.
const std::string kCvbs = CvbsHead(0);

// Two plain windows: "a" with controls x (hint) and y, "b" with z.
std::string TwoWindows(const std::string& menuinfo = "") {
    // The count 2 has to equal the number of window sections that follow, or the build fails.
    // Control x is a hint without rectangle lines, which leaves y as the one control of "a" with a
    // position.
    return Head(2, menuinfo) + Win("a", 2, Ctrl("x", "hint") + Ctrl("y", "static", 10, 20, 30, 40)) +
           Win("b", 1, Ctrl("z", "button", 5, 6, 7, 8));
}

// A 24-bit BMP of w x h pixels, rows top first, colours 0xRRGGBB.
std::string Bmp24(int w, int h, const std::vector<uint32_t>& rgb) {
    // BMP rows are padded to a multiple of four bytes: w = 2 needs 6 bytes and takes 8, w = 1
    // needs 3 and takes 4.
    const int pitch = (w * 3 + 3) & ~3;
    // The pixels follow a 14-byte file header and a 40-byte info header, hence 54. A 1 x 2 picture
    // is 54 + 4 * 2 = 62 bytes.
    const int size = 54 + pitch * h;
    // Filling with zeros settles the row padding and the header fields not set below, among them
    // the compression field, where 0 means uncompressed.
    std::string s(static_cast<size_t>(size), '\0');
    // BMP header numbers are little-endian, so the lowest byte goes first whatever the host's byte
    // order.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    s[0] = 'B';
    s[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    // A positive height declares the rows bottom-up, which is why the loop below mirrors y.
    put32(22, h);
    // The plane count and the bits per pixel are 16-bit fields; both values fit the low byte and
    // the high byte is already 0.
    s[26] = 1;
    s[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgb[y * w + x];
            // The top row goes last in the file. With w = 1 and h = 2 the pitch is 4, so row 0
            // lands at 54 + 4 = 58 and row 1 at 54.
            const int at = 54 + (h - 1 - y) * pitch + x * 3;
            // The file stores blue, green, red, and blue is the low byte of 0xRRGGBB.
            s[at] = static_cast<char>(c & 0xFF);
            s[at + 1] = static_cast<char>((c >> 8) & 0xFF);
            s[at + 2] = static_cast<char>((c >> 16) & 0xFF);
        }
    return s;
}

// Language 1 takes caption_lang0 and the _cap0 lines, language 2 takes caption_lang1 and the _cap1
// lines: the index in the key is the language less one.
TEST_F(LayoutTest, CaptionIndexPicksTheCaptionLines) {
    struct Case {
        int language;
        const char* window;
        const char* x;
        const char* y;
    } cases[] = {{1, "a title", "x en", "y en"}, {2, "a biaoti", "x cn", "y cn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Start(TwoWindows("language=" + std::to_string(c.language) + "\n"), kCvbs);
        WinInfo info{};
        EXPECT_EQ(GetWinInfo("a", &info), 1);
        EXPECT_STREQ(info.caption, c.window);
        EXPECT_EQ(info.controlnumber, 2);
        EXPECT_EQ(Caption("a", "x"), c.x);
        EXPECT_EQ(Caption("a", "y"), c.y);
        // The database is released before the configuration it was built from, the same order as
        // in TearDown, so that the next round starts from nothing.
        FreeWinInfo();
        TermEtcFiles();
    }
}

TEST_F(LayoutTest, RecordsHoldKindAndRectangle) {
    Start(TwoWindows(), kCvbs);
    const CtrlInfo* y = Find("a", "y");
    ASSERT_NE(y, nullptr);
    EXPECT_STREQ(y->kind, "static");
    EXPECT_EQ(std::vector<int>({y->x, y->y, y->w, y->h}), std::vector<int>({10, 20, 30, 40}));
    const CtrlInfo* x = Find("a", "x");
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x->kind, "hint");
    // A hint has no rectangle lines, so its record keeps the zeros it began with.
    EXPECT_EQ(x->w, 0);
    // Hexadecimal and octal numbers read by their prefix.
    FreeWinInfo();
    TermEtcFiles();
    Start(Head(1) + Win("a", 1, "q=static\nq_cap0=Q\nq_cap1=Q\nq_x=0x10\nq_y=010\nq_w=-3\nq_h=7\n"),
          kCvbs);
    const CtrlInfo* q = Find("a", "q");
    ASSERT_NE(q, nullptr);
    // 0x10 gives 16 and 010 is octal 8. A negative width is stored as written, without a message.
    EXPECT_EQ(std::vector<int>({q->x, q->y, q->w, q->h}), std::vector<int>({16, 8, -3, 7}));
}

TEST_F(LayoutTest, MoreControlsDeclaredThanListed) {
    // Window "w" declares five controls and lists three. Reading ends at its bmpnumber line, which
    // is not taken as a control, and the build goes on with a message.
    Files(Head(2) + Win("w", 5, Ctrl("c1", "static") + Ctrl("c2", "hint") + Ctrl("c3", "button")) +
              Win("v", 1, Ctrl("v1", "static", 9, 9, 9, 9)),
          kCvbs);
    std::string out, err;
    ASSERT_EQ(Build(&out, &err), 1);
    EXPECT_EQ(out,
              "s_language_type is 1\n"
              "######## [w]: Ctrl number is larger, the last control is 'c3', the real number is 3. "
              "Please check your set!\n");
    const auto& table = layout::Db().ctrlInfos;
    // Room is reserved by the declared counts, 5 + 1, and not by the three controls found.
    ASSERT_EQ(table.size(), 6u);
    EXPECT_STREQ(table[2].name, "c3");
    for (int r : {3, 4}) {
        EXPECT_STREQ(table[r].name, "");
        EXPECT_EQ(table[r].caption, nullptr);
        EXPECT_EQ(table[r].w, 0);
    }
    // The next window's records start after all five.
    EXPECT_STREQ(table[5].name, "v1");
    // A lookup returns a pointer into the table itself, not a copy, so addresses can be compared
    // here.
    EXPECT_EQ(Find("v", "v1"), &table[5]);
}

TEST_F(LayoutTest, FewerControlsDeclaredThanListed) {
    struct Case {
        // The message depends on the last declared control: one with a rectangle leads to
        // "configfile", a hint to "set". In both cases the two declared controls are kept and the
        // third is dropped.
        const char* last;  // the second control's kind
        const char* line;
    } cases[] = {
        {"button", "######## [w]: Ctrl number is smaller, the last control is 'c2'. Please check your configfile!\n"},
        {"hint", "######## [w]: Ctrl number is smaller, the last control is 'c2'. Please check your set!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        Files(Head(1) + Win("w", 2, Ctrl("c1", "static") + Ctrl("c2", c.last) + Ctrl("c3", "static")),
              kCvbs);
        std::string out;
        ASSERT_EQ(Build(&out), 1);
        EXPECT_EQ(out, std::string("s_language_type is 1\n") + c.line);
        EXPECT_EQ(Find("w", "c3"), nullptr);
        EXPECT_NE(Find("w", "c2"), nullptr);
        FreeWinInfo();
        TermEtcFiles();
    }
}

TEST_F(LayoutTest, KeysThatDoNotNameTheirControlAreReported) {
    // The default language is 1, so the caption comes from c_cap0 and the foreign key d_cap1 goes
    // unreported. The width key e_w is wrong in either language.
    Files(Head(1) + Win("w", 1, "c=static\nc_cap0=C\nd_cap1=D\nc_x=1\nc_y=2\ne_w=3\nc_h=4\n"), kCvbs);
    std::string out;
    ASSERT_EQ(Build(&out), 1);
    EXPECT_EQ(out,
              "s_language_type is 1\n"
              "###### error Ctrl width, Ctrl : c, width_desc : e_w######\n");
    FreeWinInfo();
    Files(Head(1, "language=2\n") + Win("w", 1, "c=static\nc_cap0=C\nd_cap1=D\nc_x=1\nc_y=2\nc_w=3\nc_h=4\n"),
          kCvbs);
    ASSERT_EQ(Build(&out), 1);
    EXPECT_EQ(out,
              "s_language_type is 2\n"
              "###### error Ctrl Captions, Ctrl : c, Cap_desc : d_cap1######\n");
    // A caption key with the wrong name is reported, but its text is still used: captions are
    // taken by position within the control's lines.
    EXPECT_EQ(Caption("w", "c"), "D");
}

TEST_F(LayoutTest, WindowCountMustMatchTheSections) {
    struct Case {
        // The first two cases miss the real number of window sections by one in either direction.
        // In the third the numbers agree, but 129 is one above the limit of 128.
        int declared;
        int present;
        const char* err;
    } cases[] = {
        {2, 1, "GetMenuSectionFromEtc,winnum error,nr=1,winnum=2\nLoad Menu Section failed,errno = -3!\n"},
        {1, 2, "GetMenuSectionFromEtc,winnum error,nr=2,winnum=1\nLoad Menu Section failed,errno = -3!\n"},
        {129, 129, "Windows number is too large!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        std::string windows;
        for (int w = 0; w < c.present; ++w) windows += Win("w" + std::to_string(w), 0, "");
        Files(Head(c.declared) + windows, kCvbs);
        std::string out, err;
        EXPECT_EQ(Build(&out, &err), 0);
        EXPECT_EQ(err, c.err);
        WinInfo info{};
        OutputCapture quiet;
        // A failed build must not leave some of the windows behind, so even the first one is
        // unknown afterwards.
        EXPECT_EQ(GetWinInfo("w0", &info), 0);  // nothing is left to look up
    }
    // Without win_number there is no database either.
    std::string head = Head(0);
    // The 13 characters are the whole line with its line feed. The key is then absent, which is an
    // error, whereas a win_number of 0 is valid and gives an empty database.
    head.erase(head.find("win_number=0\n"), 13);
    Files(head, kCvbs);
    std::string err;
    EXPECT_EQ(Build(nullptr, &err), 0);
    EXPECT_EQ(err, "Windows number is error!\n");
}

TEST_F(LayoutTest, HundredTwentyEightWindowsAreAccepted) {
    std::string windows;
    // Each control's x is its window's index, so the record that is found shows which window it
    // came from.
    for (int w = 0; w < 128; ++w) windows += Win("w" + std::to_string(w), 1, Ctrl("c", "static", w));
    Start(Head(128) + windows, kCvbs);
    const CtrlInfo* last = Find("w127", "c");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->x, 127);
    // With one control per window the last window's record is number 127 of the common table.
    EXPECT_EQ(last, &layout::Db().ctrlInfos[127]);
}

// A window name is stored whole or refused, so a lookup never lands on a
// window whose first fifteen characters merely agree.
TEST_F(LayoutTest, LongWindowNamesAreRefusedAtLoad) {
    // The first name has 15 characters, the longest that is accepted, and the second has 16 and
    // differs only in the last one. Cut to 15, both would be the same window.
    Files(Head(2) + Win("abcdefghijklmno", 1, Ctrl("c", "static", 1)) +
              Win("abcdefghijklmnop", 1, Ctrl("c", "static", 2)),
          kCvbs);
    std::string err;
    EXPECT_EQ(Build(nullptr, &err), 0);
    EXPECT_EQ(err,
              "Window section \"abcdefghijklmnop\" has a name longer than 15 characters!\n"
              "Load Menu Section failed,errno = -4!\n");
    TermEtcFiles();

    Start(Head(1) + Win("abcdefghijklmno", 1, Ctrl("c", "static", 1)), kCvbs);
    EXPECT_NE(Find("abcdefghijklmno", "c"), nullptr);
    // The lookup compares the full name asked for and does not cut it to the stored length.
    EXPECT_EQ(Find("abcdefghijklmnop", "c"), nullptr);
    WinInfo info{};
    OutputCapture quiet;
    EXPECT_EQ(GetWinInfo("abcdefghijklmnop", &info), 0);
}

TEST_F(LayoutTest, LookupsStayWithinTheirWindow) {
    Start(TwoWindows(), kCvbs);
    // The first record is x of window "a", which belongs to neither of the failing lookups below.
    // Both controls do exist, but in the other window.
    const CtrlInfo* first = &layout::Db().ctrlInfos[0];
    CtrlInfo* info = nullptr;
    OutputCapture capture;
    EXPECT_EQ(GetCtrlInfo("b", "x", &info), 0);
    // A failed lookup still sets the pointer, so callers must go by the return value; a non-null
    // pointer does not mean that the control was found.
    EXPECT_EQ(info, first);  // the first record of the whole table
    EXPECT_EQ(GetCtrlInfo("a", "z", &info), 0);
    capture.Take();
    EXPECT_EQ(capture.Err(),
              "4There is no control named \"x\" in window \"b\"\n"
              "4There is no control named \"z\" in window \"a\"\n");
    EXPECT_EQ(capture.Out(), "");
    const CtrlInfo* z = Find("b", "z");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->x, 5);
}

TEST_F(LayoutTest, UnknownWindowGivesItsLinesAndTheFirstRecord) {
    Start(TwoWindows(), kCvbs);
    // The log has to exist before the lookups, since it is used below to count the engine calls
    // they make.
    EngineCallLog log;
    CtrlInfo* info = nullptr;
    WinInfo win{};
    OutputCapture capture;
    EXPECT_EQ(GetCtrlInfo("nowin", "x", &info), 0);
    EXPECT_EQ(GetWinInfo("nowin", &win), 0);
    capture.Take();
    EXPECT_EQ(info, &layout::Db().ctrlInfos[0]);
    EXPECT_STREQ(win.caption, "a title");  // the first window's record
    EXPECT_EQ(capture.Out(), "pSection : nowin\n");
    // The digit in front tells the two lookups apart: 3 comes from GetCtrlInfo and 2 from
    // GetWinInfo. A control missing from a known window is reported with 4 instead.
    EXPECT_EQ(capture.Err(),
              "3There is no window named \"nowin\"\n2There is no window named \"nowin\"\n");
    int delays = 0;
    for (const EngineCallRecord& call : log.Take())
        if (call.op == "EngineDelayUs" && call.args == std::vector<std::string>{"1"}) ++delays;
    // Each of the two failed window lookups asks the engine for one delay of 1 microsecond.
    EXPECT_EQ(delays, 2);
    // No name: nothing written.
    win.controlnumber = 77;
    EXPECT_EQ(GetWinInfo(nullptr, &win), 0);
    EXPECT_EQ(win.controlnumber, 77);
}

TEST_F(LayoutTest, EmptyTablesAnswerWithAnEmptyRecord) {
    // No windows is a valid configuration. There is then no first record to fall back on, so a
    // failed lookup has to answer with a blank one.
    Start(Head(0), kCvbs);
    CtrlInfo* info = nullptr;
    WinInfo win{};
    // The 5 must be overwritten by the blank record's 0; a record left alone would still show it.
    win.controlnumber = 5;
    OutputCapture quiet;
    EXPECT_EQ(GetCtrlInfo("a", "x", &info), 0);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->name, "");
    EXPECT_EQ(info->caption, nullptr);
    EXPECT_EQ(GetWinInfo("a", &win), 0);
    EXPECT_EQ(win.controlnumber, 0);
    // After the stop as well.
    FreeWinInfo();
    // Reset to null so that the next check proves the lookup set the pointer again, now that the
    // tables are gone.
    info = nullptr;
    EXPECT_EQ(GetCtrlInfo("a", "x", &info), 0);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->name, "");
}

TEST_F(LayoutTest, MissingKeysKeepTheirDefaults) {
    std::string head = Head(1);
    // Without its counts a window has no records and no bitmaps.
    Start(head + "[w]\ncaption_lang0=W\ncaption_lang1=W\n", kCvbs);
    WinInfo info{};
    EXPECT_EQ(GetWinInfo("w", &info), 1);
    EXPECT_EQ(info.controlnumber, 0);
    EXPECT_EQ(info.bmpnumber, 0);
    // Constant 28 is cv_onoff_height, whose line in the fixture reads 28 + 1 = 29. That line is
    // removed further down.
    EXPECT_EQ(GetGlobalDefine(28), 29);
    FreeWinInfo();
    TermEtcFiles();

    // A missing layout constant or key line is reported and stays 0 / -1.
    head.erase(head.find("cv_onoff_height=29\n"), std::strlen("cv_onoff_height=29\n"));
    // char_q is key 11, so its y line is 100 + 11 = 111. With that line gone, y stays -1 while x
    // is still read as 11: one missing value does not discard the rest of the box.
    head.erase(head.find("char_q_y=111\n"), std::strlen("char_q_y=111\n"));
    Files(head + "[w]\ncaption_lang0=W\ncaption_lang1=W\n", kCvbs);
    std::string err;
    ASSERT_EQ(Build(nullptr, &err), 1);
    EXPECT_EQ(err,
              "Get chskb char \"char_q_y\" 's position is error!\n"
              "Load global defines \"cv_onoff_height\" failed! Set it to be 0!\n");
    EXPECT_EQ(g_chSkb_Pos[11].x, 11);
    EXPECT_EQ(g_chSkb_Pos[11].y, -1);
    EXPECT_EQ(GetGlobalDefine(28), 0);
    // A missing window caption of the current language fails the build.
    FreeWinInfo();
    TermEtcFiles();
    // The language is 1 and needs caption_lang0. The caption of the other language does not stand
    // in for it.
    Files(Head(1) + "[w]\ncaption_lang1=W\n", kCvbs);
    EXPECT_EQ(Build(nullptr, &err), 0);
    EXPECT_EQ(err, "Load caption of window \"w\" failed!\nLoad Window 0, w failed!\n");
}

TEST_F(LayoutTest, NegativeCountsCountZero) {
    // Added up as it stands, -2 would shift the start of the next window's records. Taken as 0, it
    // leaves "v" with the first record, and its control is found with x = 3.
    Files(Head(2) + Win("w", -2, "") + Win("v", 1, Ctrl("c", "static", 3)), kCvbs);
    std::string err;
    ASSERT_EQ(Build(nullptr, &err), 1);
    EXPECT_EQ(err, "Window \"w\": controlnumber -2 is negative, 0 taken!\n");
    const CtrlInfo* c = Find("v", "c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 3);
}

TEST_F(LayoutTest, GlobalDefinesByIndex) {
    Start(Head(0), kCvbs);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(GetGlobalDefine(i), i + 1) << i;
    OutputCapture capture;
    // Indexes 30 and 258 are within the table but have no key in the file, so they give 0
    // silently. 259 and -1 are outside and give 0 with a message.
    EXPECT_EQ(GetGlobalDefine(30), 0);
    EXPECT_EQ(GetGlobalDefine(258), 0);
    capture.Take();
    EXPECT_EQ(capture.Err(), "");
    OutputCapture bad;
    EXPECT_EQ(GetGlobalDefine(259), 0);
    EXPECT_EQ(GetGlobalDefine(-1), 0);
    bad.Take();
    EXPECT_EQ(bad.Err(), "Error index of global value defines!\nError index of global value defines!\n");
}

TEST_F(LayoutTest, KeyBoxesOfBothOutputs) {
    // The bases keep the four keyboards apart: 0 and 1000 for the main output, 500 and 1500 for
    // the second. The character height is the base plus 9.
    Start(Head(0), CvbsHead(0));
    EXPECT_EQ(g_chSkb_num, 42);
    EXPECT_EQ(g_nuSkb_num, 15);
    EXPECT_EQ(g_chSkb_charh, 9);
    EXPECT_EQ(g_cvbs_chSkb_charh, 509);
    EXPECT_EQ(g_nuSkb_charh, 1009);
    EXPECT_EQ(g_cvbs_nuSkb_charh, 1509);
    // The first, a middle and the last of the 42 keys, so that a shift anywhere in the key list
    // would show.
    for (int k : {0, 21, 41}) {
        EXPECT_EQ(g_chSkb_Pos[k].x, k);
        EXPECT_EQ(g_chSkb_Pos[k].y, 100 + k);
        EXPECT_EQ(g_chSkb_Pos[k].w, 200 + k);
        EXPECT_EQ(g_cvbs_chSkb_Pos[k].x, 500 + k);
    }
    // Key 14 is the last of the number keyboard: 1000 + 200 + 14 = 1214, and 500 more for the
    // second output.
    EXPECT_EQ(g_nuSkb_Pos[14].w, 1214);
    EXPECT_EQ(g_cvbs_nuSkb_Pos[14].w, 1714);
    EXPECT_EQ(g_chSkb_Pos[42].x, -1);  // beyond the keyboard
    EXPECT_EQ(g_nuSkb_Pos[15].x, -1);
}

TEST_F(LayoutTest, WrongKeyCountsLeaveTheBoxesUnset) {
    std::string head = Head(0);
    // One key fewer than the 42 expected. The replaced text is 14 characters long and occurs only
    // in the character keyboard's section.
    head.replace(head.find("char_number=42"), 14, "char_number=41");
    Files(head, kCvbs);
    std::string err;
    ASSERT_EQ(Build(nullptr, &err), 1);
    // The line comes once per output, and the second output's boxes stay unset too, although its
    // own file still says 42. The number keyboard is not affected and loads as usual.
    EXPECT_EQ(err, "Error number of chskb chars!\nError number of chskb chars!\n");
    EXPECT_EQ(g_chSkb_Pos[0].x, -1);
    EXPECT_EQ(g_cvbs_chSkb_Pos[0].x, -1);
    EXPECT_EQ(g_nuSkb_Pos[0].x, 1000);
}

TEST_F(LayoutTest, MenuAreasAreCentred) {
    Start(Head(0), kCvbs);
    EXPECT_EQ(SystemInfo.win_number, 0);
    EXPECT_EQ(SystemInfo.manufactor, 7);
    // (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84. For the second output the margins 32 and 64
    // around 640 x 448 mean an area of 704 x 576.
    EXPECT_EQ(std::vector<int>({SystemInfo.x, SystemInfo.y, SystemInfo.win_width, SystemInfo.win_height}),
              std::vector<int>({112, 84, 800, 600}));
    EXPECT_EQ(std::vector<int>({CVBS_SysInfo.x, CVBS_SysInfo.y, CVBS_SysInfo.win_width,
                                CVBS_SysInfo.win_height}),
              std::vector<int>({32, 64, 640, 448}));
}

TEST_F(LayoutTest, MenuAreaFailures) {
    struct Case {
        // A width of 1025 is one more than the main screen has. An oversized area fails the build
        // on the main output, but on the second output it is reported and the build goes on; a
        // missing width fails it on both.
        const char* menuinfo;  // replaces win_width and win_height
        const char* cvbs;
        int result;
        const char* err;
    } cases[] = {
        {"win_width=1025\nwin_height=600\n", "", 0, "menu size is out of screen!\n"},
        {"win_height=600\n", "", 0, "Load window width failed!\n"},
        {"win_width=800\n", "", 0, "Load window height failed!\n"},
        {"win_width=800\nwin_height=600\n", "win_height=448\n", 0, "Load CVBS's window width failed!\n"},
        {"win_width=800\nwin_height=600\n", "win_width=706\nwin_height=1\n", 1,
         "cvbs menu size is out of screen!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        std::string head = Head(0);
        // The two lines with their line feeds are 14 + 15 = 29 characters. The second output's
        // pair, replaced below, has the same length.
        head.replace(head.find("win_width=800\nwin_height=600\n"), 29, c.menuinfo);
        std::string cvbs = kCvbs;
        // An empty text keeps the second output's valid area, so that the main output's failure is
        // the one under test.
        if (c.cvbs[0] != '\0') cvbs.replace(cvbs.find("win_width=640\nwin_height=448\n"), 29, c.cvbs);
        Files(head, cvbs);
        std::string err;
        EXPECT_EQ(Build(nullptr, &err), c.result);
        EXPECT_EQ(err, c.err);
        FreeWinInfo();
        TermEtcFiles();
    }
}

TEST_F(LayoutTest, BackgroundColourLowestByteIsRed) {
    // In 0x503C28 the low byte 0x28 is red, 0x3C green and 0x50 blue, which gives 0x283C50. 65280
    // is 0x00FF00, so pure green reads the same in both orders.
    struct Case {
        const char* text;
        Pixel expected;  // as 0xRRGGBB, before the graphics layer starts
    } cases[] = {{"255", 0xFF0000}, {"65280", 0x00FF00}, {"0xFF0000", 0x0000FF}, {"0x503C28", 0x283C50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string head = Head(0);
        head.replace(head.find("0x503C28"), 8, c.text);
        Start(head, kCvbs);
        EXPECT_EQ(static_cast<Pixel>(SystemInfo.background), c.expected);
        FreeWinInfo();
        TermEtcFiles();
    }
    // With a screen DC the colour is a pixel of the screen's format.
    Surface* screen = CreateSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    ASSERT_NE(screen, nullptr);
    Surface* saved = g_screenDC.surface;
    // Only the surface of the screen DC is exchanged, because the colour conversion looks at its
    // pixel format. This format has an alpha mask, so the expected value is asked of MapRGBToPixel
    // and not written out.
    g_screenDC.surface = screen;
    std::string head = Head(0);
    head.replace(head.find("0x503C28"), 8, "65280");
    Start(head, kCvbs);
    EXPECT_EQ(static_cast<Pixel>(SystemInfo.background), MapRGBToPixel(screen->format, 0, 255, 0));
    // Put back before the surface is freed; otherwise the screen DC would point at released memory
    // during the builds below and in TearDown.
    g_screenDC.surface = saved;
    FreeSurface(screen);
    FreeWinInfo();
    TermEtcFiles();

    // One value lies just above 0xFFFFFF, the other just below 0. A colour out of range fails the
    // build and is not cut to 24 bits.
    for (const char* bad : {"0x1000000", "-1"}) {
        head = Head(0);
        head.replace(head.find("0x503C28"), 8, bad);
        Files(head, kCvbs);
        std::string err;
        EXPECT_EQ(Build(nullptr, &err), 0) << bad;
        EXPECT_EQ(err, "error bkcolor!\n");
        TermEtcFiles();
    }
}

TEST_F(LayoutTest, SecondOutputRecordsComeFromItsFile) {
    // The same control has an x ten higher in the second file, so the value shows which file a
    // record was read from.
    const std::string main = Head(2) + Win("preview", 2, Ctrl("p1", "static", 1) + Ctrl("p2", "static", 2)) +
                             Win("displayset", 1, Ctrl("d", "static"));
    const std::string cvbs =
        CvbsHead(1) + Win("preview", 2, Ctrl("p1", "static", 11) + Ctrl("p2", "static", 12));
    Start(main, cvbs);
    CtrlInfo* info = nullptr;
    ASSERT_EQ(GetCvbsCtrlInfo("preview", "p2", &info), 1);
    EXPECT_EQ(info->x, 12);
    EXPECT_EQ(Find("preview", "p2")->x, 2);

    // An address that is never read through, only compared. The second output's lookup leaves the
    // caller's pointer alone when it fails, whereas GetCtrlInfo points it at the first record.
    CtrlInfo* untouched = reinterpret_cast<CtrlInfo*>(0x10);
    info = untouched;
    OutputCapture capture;
    // Three ways to fail: a window the second output does not handle, a control missing from a
    // configured window, and a window it handles whose section is not in the file. The first has
    // its own message, the other two share one.
    EXPECT_EQ(GetCvbsCtrlInfo("displayset", "d", &info), 0);
    EXPECT_EQ(GetCvbsCtrlInfo("preview", "nope", &info), 0);
    EXPECT_EQ(GetCvbsCtrlInfo("lock", "p1", &info), 0);  // listed, not configured
    // The question before the lookup says nothing.
    EXPECT_EQ(HasCvbsLayout("preview"), 1);
    // The answer goes by the window's name and not by what was loaded: "lock" has no section in
    // this file and still counts as having a layout.
    EXPECT_EQ(HasCvbsLayout("lock"), 1);
    EXPECT_EQ(HasCvbsLayout("displayset"), 0);
    EXPECT_EQ(HasCvbsLayout("nosuchwindow"), 0);
    EXPECT_EQ(HasCvbsLayout(nullptr), 0);
    capture.Take();
    EXPECT_EQ(info, untouched);
    EXPECT_EQ(capture.Err(),
              "Error Section Name : displayset, ctrlname : d!\n"
              "5There is no Cvbs control named \"nope\" in window \"preview\"\n"
              "5There is no Cvbs control named \"p1\" in window \"lock\"\n");
}

TEST_F(LayoutTest, WindowsMissingFromTheSecondFileStayEmpty) {
    Start(Head(1) + Win("preview", 1, Ctrl("p1", "static", 1)), kCvbs);
    // The table holds a blank record for the missing window, and the build neither fails nor
    // prints anything, as Start checks.
    ASSERT_EQ(layout::Db().cvbsCtrlInfos.size(), 1u);
    EXPECT_STREQ(layout::Db().cvbsCtrlInfos[0].name, "");
}

TEST_F(LayoutTest, NamedBitmapsOfWindowsAndMenus) {
    // One picture is 2 x 1 and the other 1 x 2, so the width or the height is enough to tell which
    // one a lookup returned.
    Res("bmp/red.bmp", Bmp24(2, 1, {0xFF0000, 0x00FF00}));
    Res("bmp/blue.bmp", Bmp24(1, 2, {0x0000FF, 0x123456}));
    const std::string menus =
        "[popupmenu]\nmenu_a=../res/bmp/red.bmp\nmenu_b=../res/bmp/blue.bmp\n"
        "[startmenu]\nstart_a=../res/bmp/blue.bmp\n";
    const std::string main =
        Head(2, "", 0, menus) + Win("a", 1, Ctrl("c", "static"), "pic=../res/bmp/red.bmp\n", 1) +
        Win("preview", 0, "", "one=../res/bmp/red.bmp\ntwo=../res/bmp/blue.bmp\n", 2);
    const std::string cvbs = CvbsHead(1, "[popupmenu]\nmenu_a=../res/bmp/blue.bmp\n") +
                             Win("preview", 0, "", "one=../res/bmp/blue.bmp\ntwo=../res/bmp/blue.bmp\n", 2);
    Start(main, cvbs);

    Bitmap bmp{};
    ASSERT_EQ(GetBmpInfo("a", "pic", &bmp), 1);
    EXPECT_EQ(bmp.w, 2u);
    EXPECT_EQ(bmp.h, 1u);
    ASSERT_NE(bmp.bits, nullptr);
    // The screen surface has 32 bits as 0xRRGGBB, so the file's 24-bit colours come back as the
    // same numbers.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(bmp.bits)[0], 0xFF0000u);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(bmp.bits)[1], 0x00FF00u);
    const uint8_t* shared = bmp.bits;
    ASSERT_EQ(GetBmpInfo("a", "pic", &bmp), 1);
    EXPECT_EQ(bmp.bits, shared);  // the bits are shared, not copied

    // Either menu section finds the bitmaps of both.
    ASSERT_EQ(GetBmpInfo("startmenu", "menu_b", &bmp), 1);
    EXPECT_EQ(bmp.h, 2u);
    ASSERT_EQ(GetBmpInfo("popupmenu", "start_a", &bmp), 1);
    ASSERT_EQ(GetBmpInfo("preview", "two", &bmp), 1);
    EXPECT_EQ(bmp.w, 1u);

    // The second output's tables come from its own file.
    ASSERT_EQ(GetCvbsBmpInfo("preview", "one", &bmp), 1);
    EXPECT_EQ(bmp.w, 1u);
    ASSERT_EQ(GetCvbsBmpInfo("popupmenu", "menu_a", &bmp), 1);
    EXPECT_EQ(bmp.w, 1u);

    OutputCapture capture;
    // These lookups take the different failure paths in turn, and the numbers 6 to 11 in the
    // messages tell them apart. Window "a" is not one the second output handles and gets the line
    // without a number; "lock" is handled but was not configured.
    EXPECT_EQ(GetBmpInfo("popupmenu", "nope", &bmp), 0);
    EXPECT_EQ(GetBmpInfo("nowin", "pic", &bmp), 0);
    EXPECT_EQ(GetBmpInfo("a", "nope", &bmp), 0);
    EXPECT_EQ(GetCvbsBmpInfo("startmenu", "nope", &bmp), 0);
    EXPECT_EQ(GetCvbsBmpInfo("a", "pic", &bmp), 0);
    EXPECT_EQ(GetCvbsBmpInfo("lock", "pic", &bmp), 0);
    EXPECT_EQ(GetCvbsBmpInfo("preview", "nope", &bmp), 0);
    capture.Take();
    EXPECT_EQ(capture.Err(),
              "6There is no bitmap \"nope\" in section \"popupmenu\"\n"
              "7There is no window named \"nowin\"\n"
              "8There is no bitmap named \"nope\" in window \"a\"\n"
              "9There is no bitmap \"nope\" in section \"startmenu\"\n"
              "Error Section Name!\n"
              "10There is no window named \"lock\"\n"
              "11There is no cvbs bitmap named \"nope\" in window \"preview\"\n");
}

TEST_F(LayoutTest, PicturesThatDoNotLoadStayEmpty) {
    Res("bmp/red.bmp", Bmp24(1, 1, {0xFF0000}));
    Files(Head(1) + Win("a", 0, "",
                        "gone=../res/bmp/missing.bmp\nout=/etc/passwd.bmp\nup=../res/../res/bmp/red.bmp\n"
                        "ok=../res/bmp/red.bmp\n",
                        4),
          kCvbs);
    std::string out, err;
    ASSERT_EQ(Build(&out, &err), 1);
    // The missing file adds no line; only the refused paths do. "up" would lead back below res,
    // but a path is judged as it is written, and the step upwards is enough to refuse it.
    EXPECT_EQ(err,
              "Bitmap \"out\" in section \"a\": \"/etc/passwd.bmp\" is not below ../res/, refused!\n"
              "Bitmap \"up\" in section \"a\": \"../res/../res/bmp/red.bmp\" is not below ../res/, refused!\n");
    Bitmap bmp{};
    for (const char* name : {"gone", "out", "up"}) {
        // The entry exists even though its picture did not load, so the lookup succeeds. Callers
        // have to check bits before drawing.
        ASSERT_EQ(GetBmpInfo("a", name, &bmp), 1) << name;
        EXPECT_EQ(bmp.bits, nullptr) << name;
        EXPECT_EQ(bmp.w, 0u) << name;
    }
    ASSERT_EQ(GetBmpInfo("a", "ok", &bmp), 1);
    EXPECT_EQ(bmp.w, 1u);
}

TEST_F(LayoutTest, WithoutAScreenDCPicturesStayEmpty) {
    Res("bmp/red.bmp", Bmp24(1, 1, {0xFF0000}));
    // Without a screen DC there is no pixel format to load a picture into. The entry is still
    // made, and the build succeeds without a message.
    TerminateGDI();
    Files(Head(1) + Win("a", 0, "", "ok=../res/bmp/red.bmp\n", 1), kCvbs);
    std::string err;
    ASSERT_EQ(Build(nullptr, &err), 1);
    EXPECT_EQ(err, "");
    Bitmap bmp{};
    ASSERT_EQ(GetBmpInfo("a", "ok", &bmp), 1);
    EXPECT_EQ(bmp.bits, nullptr);
    FreeWinInfo();
    // Started again because TearDown ends the graphics layer once more; the records are freed
    // first.
    ASSERT_TRUE(InitGDI(screen_));
}

TEST_F(LayoutTest, TooManyBitmapsOrControlsFailTheBuild) {
    // 300 + 213 = 513, one above the limit of 512, though each count alone is within it. Declared
    // counts are enough to fail, as no bitmap is listed.
    Files(Head(2) + Win("a", 0, "", "", 300) + Win("b", 0, "", "", 213), kCvbs);
    std::string err;
    EXPECT_EQ(Build(nullptr, &err), 0);
    EXPECT_EQ(err, "Bmps's number is too large!\n");
    TermEtcFiles();
    // 65536 + 1 is one above the limit for controls, and again neither window exceeds it alone.
    Files(Head(2) + Win("a", 65536, "") + Win("b", 1, ""), kCvbs);
    OutputCapture quiet;
    EXPECT_EQ(InitWinInfo(), 0);
    quiet.Take();
    EXPECT_EQ(quiet.Err(), "Ctrls'number is too large!\n");
}

// Counts near the top of int: each is refused on its own line before the
// windows' records are summed up (the sums would overflow), at the table's
// limit a count is still taken.
TEST_F(LayoutTest, HugeCountsOfOneWindowAreRefusedBeforeTheyAreSummed) {
    // Window "a" always has one bitmap. A count of 511 in "b" makes 512 and is accepted; 512
    // passes the check of the single window but makes 513 and fails on the sum, with the other
    // message.
    struct Case {
        int controls, bitmaps;
        int built;
        const char* err;
    } cases[] = {
        {0, 2000000000, 0, "Window \"b\": bmpnumber 2000000000 is too large!\n"},
        {2147483647, 0, 0, "Window \"b\": controlnumber 2147483647 is too large!\n"},
        {65537, 0, 0, "Window \"b\": controlnumber 65537 is too large!\n"},
        {0, 513, 0, "Window \"b\": bmpnumber 513 is too large!\n"},
        {0, 512, 0, "Bmps's number is too large!\n"},  // the two windows' sum
        {0, 511, 1, ""},
    };
    for (const Case& c : cases) {
        Files(Head(2) + Win("a", 0, "", "", 1) + Win("b", c.controls, "", "", c.bitmaps), kCvbs);
        std::string err;
        EXPECT_EQ(Build(nullptr, &err), c.built) << c.controls << " " << c.bitmaps;
        EXPECT_EQ(err, c.err);
        FreeWinInfo();
        TermEtcFiles();
    }
}

// After the start the records are read from the file on disk by the same
// grammar.
TEST_F(LayoutTest, TheFileOnDiskReadsAsTheLoadedCopy) {
    const std::string main = Head(2) + Win("a", 3, Ctrl("x", "hint") + "# a comment\n" +
                                                       Ctrl("y", "static", 10, 20, 30, 40) +
                                                       Ctrl("w", "button", 0x10, 2, 3, 4)) +
                             Win("b", 1, Ctrl("z", "button", 5, 6, 7, 8));
    Start(main, kCvbs);
    // Drops the loaded copy, so that the reads below have to go to the file. The tables already
    // built stay and serve for comparison.
    UnloadGuiEtcFiles();
    for (const char* window : {"a", "b"}) {
        WinInfo info{};
        ASSERT_EQ(GetWinInfo(window, &info), 1);
        // The caller provides the records, as many as the window declares, and
        // LoadCtrlInfosOfWindow fills them in.
        std::vector<CtrlInfo> fresh(static_cast<size_t>(info.controlnumber));
        OutputCapture capture;
        EXPECT_EQ(LoadCtrlInfosOfWindow(window, info.controlnumber, fresh.data()), 0);
        capture.Take();
        EXPECT_EQ(capture.Out() + capture.Err(), "");
        for (CtrlInfo& rec : fresh) {
            const CtrlInfo* loaded = Find(window, rec.name);
            ASSERT_NE(loaded, nullptr) << rec.name;
            EXPECT_STREQ(rec.kind, loaded->kind);
            EXPECT_STREQ(rec.caption, loaded->caption);
            EXPECT_EQ(std::vector<int>({rec.x, rec.y, rec.w, rec.h}),
                      std::vector<int>({loaded->x, loaded->y, loaded->w, loaded->h}));
        }
        // The captions of records read this way belong to the caller and must be freed before the
        // vector goes out of scope.
        layout::FreeCtrlCaptions(fresh);
    }
}

TEST_F(LayoutTest, ReadingFromDiskFailures) {
    // On disk bmpnumber is not special: "a" lacks a control and runs into
    // the next header.
    Files(Head(2) + Win("a", 2, Ctrl("x", "static")) + Win("b", 0, ""), kCvbs);
    ASSERT_EQ(Build(), 1);
    UnloadGuiEtcFiles();
    std::vector<CtrlInfo> recs(2);
    EXPECT_EQ(LoadCtrlInfosOfWindow("a", 2, recs.data()), -3);
    // The bmpnumber line was taken for the second control's first line, so its name is already
    // stored when the read fails.
    EXPECT_STREQ(recs[1].name, "bmpnumber");
    // An unknown section gives -2, and a count of 0 succeeds without reading a control.
    EXPECT_EQ(LoadCtrlInfosOfWindow("zz", 2, recs.data()), -2);
    EXPECT_EQ(LoadCtrlInfosOfWindow("a", 0, recs.data()), 0);
    layout::FreeCtrlCaptions(recs);

    // The first two languages read the records again from the main
    // configuration the tables were built from, language_num too.
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "../res/conf/other.cfg");
    OutputCapture missing;
    EXPECT_EQ(LoadCtrlInfosOfWindow("a", 2, recs.data()), -3);
    missing.Take();
    EXPECT_EQ(missing.Err(), "Load language number Failed!\n");

    struct Case {
        const char* menuinfo;
        // A missing language_num is reported and gives -3, like the missing file; a value of 0
        // gives -6 without a line.
        int result;
    } cases[] = {{"[menuinfo]\n", -3}, {"[menuinfo]\nlanguage_num=0\n", -6}};
    for (const Case& c : cases) {
        Res("conf/other.cfg", c.menuinfo);
        OutputCapture quiet;
        EXPECT_EQ(LoadCtrlInfosOfWindow("a", 2, recs.data()), c.result) << c.menuinfo;
        quiet.Take();
        EXPECT_EQ(quiet.Err(), c.result == -3 ? "Load language number Failed!\n" : "");
    }
}

TEST_F(LayoutTest, WarmStartReadsOnlyTheWindows) {
    // A marker that must survive the build. Had the key boxes been read, base 7 would have put 7
    // here.
    g_chSkb_Pos[0].x = 12345;
    EngineOverride warm(&EngineOps::IsWarmStart, +[] { return 1; });
    std::string head = Head(1, "", 7);
    // On a cold start a missing win_width fails the build, so success here shows that the menu
    // area was not read at all.
    head.erase(head.find("win_width=800\n"), 14);  // not read on a warm start
    Files(head + Win("preview", 1, Ctrl("p", "static", 5)), kCvbs);
    std::string err;
    ASSERT_EQ(Build(nullptr, &err), 1);
    EXPECT_EQ(err, "");
    EXPECT_EQ(g_chSkb_Pos[0].x, 12345);
    EXPECT_EQ(SystemInfo.win_width, 0);
    EXPECT_EQ(Find("preview", "p")->x, 5);
    // The main control tables are built: a further language takes only its
    // captions from its caption file.
    EXPECT_TRUE(layout::Db().layoutLoaded);
    CtrlInfo* info = nullptr;
    OutputCapture quiet;
    EXPECT_EQ(GetCvbsCtrlInfo("preview", "p", &info), 0);
}

TEST_F(LayoutTest, LongControlNamesAndKindsAreReported) {
    // One character more than the 31 that a control name can hold.
    const std::string name(32, 'n');
    Files(Head(1) + Win("a", 1, name + "=averyverylongkind\n" + name + "_cap0=C\n" + name + "_cap1=C\n" + name +
                                    "_x=1\n" + name + "_y=1\n" + name + "_w=1\n" + name + "_h=1\n"),
          kCvbs);
    std::string out;
    ASSERT_EQ(Build(&out), 1);
    const std::string cut(31, 'n');
    EXPECT_NE(out.find("###### Ctrl name too long, Ctrl : " + name + ", at most 31 characters######\n"),
              std::string::npos);
    // This line shows the cut name because the name is shortened before the kind is checked. The
    // kind has 17 characters and is stored as its first 15.
    EXPECT_NE(out.find("###### Ctrl kind too long, Ctrl : " + cut + ", kind : averyverylongkind######\n"),
              std::string::npos);
    EXPECT_STREQ(layout::Db().ctrlInfos[0].kind, "averyverylongki");
    // A name is looked up whole, so the longer one is not found.
    EXPECT_EQ(Find("a", name.c_str()), nullptr);
}

}  // namespace
