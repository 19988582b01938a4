// The "ipedit" class: the address text split into parts and joined again,
// MAC-like parts (padding, hexadecimal filter, lower case), the focus moving
// between parts by typing, Backspace, '.', the arrows and clicks, the range
// check of a part, the width the editor needs, and the part notifications.
#include <cstring>

#include "sledit_fixture.h"

class IpeditTest : public SleditTest {
protected:
    void SetUp() override {
        SleditTest::SetUp();
        ASSERT_EQ(SetKeyboardLayout("default"), 1);  // the editor translates digit keys
    }

    HWND Ip(const char* text, uint32_t style = IPS_IPV4, int width = 220, int x = 10, int y = 100) {
        HWND ip = CreateWindowEx("ipedit", text, STYLE_VISIBLE | style, 0, 7, x, y, width, 24, main_, 0);
        EXPECT_NE(ip, HWND_INVALID);
        if (ip != HWND_INVALID) SetNotificationCallback(ip, RecordSlNote);
        return ip;
    }
    static HWND Part(HWND ip, int k) { return GetDlgItem(ip, 100 + 2 * k); }
    static std::string Address(HWND ip) {
        char buf[32] = {};
        SendMessage(ip, MSG_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    static LRESULT FocusedLength(HWND ip) { return SendMessage(ip, MSG_GETTEXTLENGTH, 0, 0); }
    static int Unit() { return GetCurDispDev() == GetVgaDispDevId() ? GetSysFontHeight(0) / 2 + 1 : 8; }
    static int WidthOf(HWND w) { return w->Rect.right - w->Rect.left; }
    static void Click(HWND ip, int x, int y) {
        SendMessage(ip, MSG_LBUTTONDOWN, 0, (y << 16) | x);
        SendMessage(ip, MSG_LBUTTONUP, 0, 0);
        ReleaseCapture();
    }
};

TEST_F(IpeditTest, AnIpv4TextRoundTrips) {
    HWND ip = Ip("");
    EXPECT_EQ(SendMessage(ip, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("192.168.1.10")), 0);
    char buf[32];
    std::memset(buf, 'X', sizeof buf);
    EXPECT_EQ(SendMessage(ip, MSG_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 12);
    EXPECT_STREQ(buf, "192.168.1.10");
    char part[8];
    std::memset(part, 'X', sizeof part);
    SendMessage(ip, IPM_GETPARTTEXT, 2, reinterpret_cast<LPARAM>(part));
    EXPECT_STREQ(part, "168");
    EXPECT_EQ(SendMessage(ip, MSG_SETTEXT, 0, 0), -1);

    // The caller's buffer bounds the copy.
    std::memset(buf, 'X', sizeof buf);
    EXPECT_EQ(SendMessage(ip, MSG_GETTEXT, 8, reinterpret_cast<LPARAM>(buf)), 7);
    EXPECT_EQ(std::string(buf), "192.168");
    EXPECT_EQ(buf[8], 'X');
    EXPECT_EQ(SendMessage(ip, MSG_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)), 0);

    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"1.2", "1.2.."},
        {"10.20.30.40.50", "10.20.30.40"},
        {"12345.6.7.8", "123.6.7.8"},  // a long segment keeps what the part's limit lets in
        {"1.2.3.4567", "1.2.3.456"},
        {"", "..."},
    };
    for (const Case& c : cases) {
        SendMessage(ip, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(c.in));
        EXPECT_EQ(Address(ip), c.out) << c.in;
    }
    EXPECT_EQ(Address(Ip("10.0.0.1", IPS_IPV4, 220, 10, 140)), "10.0.0.1") << "the caption fills the parts";
}

TEST_F(IpeditTest, MacPartsArePaddedFilteredAndLowered) {
    HWND mac = Ip("", IPS_MAC, 300);
    SendMessage(mac, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("a:1B::ff:0:c"));
    EXPECT_EQ(Address(mac), "0a:1B:00:ff:00:0c") << "one character reads with a leading 0, none as 00";

    HWND first = Part(mac, 0);
    SendMessage(first, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    for (WPARAM c : {WPARAM{'G'}, WPARAM{'z'}, WPARAM{' '}, WPARAM{'B'}, WPARAM{'3'}}) SendMessage(first, MSG_CHAR, c, 0);
    char text[8] = {};
    SendMessage(first, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "b3") << "letters beyond f dropped, A to F lowered";
    SendMessage(first, MSG_CHAR, 0x7F, 0);
    SendMessage(first, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "b") << "0x7F deletes";
    EXPECT_EQ(SendMessage(mac, IPM_GETLASTPART, 0, 0), reinterpret_cast<LRESULT>(Part(mac, 5)));
    HWND v4 = Ip("1.2.3.4");
    EXPECT_EQ(SendMessage(v4, IPM_GETLASTPART, 0, 0), reinterpret_cast<LRESULT>(Part(v4, 3)));
}

TEST_F(IpeditTest, FullPartsMoveOnAndBackspaceComesBack) {
    HWND ip = Ip("");
    SendMessage(ip, MSG_SETFOCUS, 0, 0);
    // Left and Right are the field's (they walk its parts), editing or not.
    EXPECT_EQ(SendMessage(ip, MSG_GETDLGCODE, 0, 0), 0x11 | DLGC_WANTLEFTRIGHT);
    SendMessage(ip, MSG_KEYDOWN, K_ENTER, 0);
    EXPECT_EQ(SendMessage(ip, MSG_GETDLGCODE, 0, 0), 0x9D | DLGC_WANTLEFTRIGHT) << "editing";
    for (int key : {2, 3, 4}) SendMessage(ip, MSG_KEYDOWN, key, 0);  // 1, 2, 3
    EXPECT_EQ(FocusedLength(ip), 0) << "three digits fill the part: the next one has the focus";
    for (int key : {5, 6}) SendMessage(ip, MSG_KEYDOWN, key, 0);  // 4, 5
    EXPECT_EQ(FocusedLength(ip), 2);
    EXPECT_EQ(Address(ip), "123.45..");

    // '.' or space after a digit moves on; at the start of a part it does not.
    SendMessage(Part(ip, 1), MSG_CHAR, '.', 0);
    EXPECT_EQ(FocusedLength(ip), 0);
    SendMessage(Part(ip, 2), MSG_CHAR, ' ', 0);
    EXPECT_EQ(FocusedLength(ip), 0) << "still the third part";
    EXPECT_EQ(Address(ip), "123.45..");

    // Backspace in an empty part goes back, with the text there selected.
    SendMessage(ip, MSG_KEYDOWN, K_BACKSPACE, 0);
    EXPECT_EQ(FocusedLength(ip), 2);
    char sel[8] = {};
    SendMessage(Part(ip, 1), EM_GETSELTEXT, sizeof sel, reinterpret_cast<LPARAM>(sel));
    EXPECT_STREQ(sel, "45");
    SendMessage(ip, MSG_KEYDOWN, K_BACKSPACE, 0);
    EXPECT_EQ(Address(ip), "123...") << "Backspace on the selection removes it";

    SendMessage(ip, MSG_KEYDOWN, K_ENTER, 0);
    EXPECT_EQ(SendMessage(ip, MSG_GETDLGCODE, 0, 0), 0x99 | DLGC_WANTLEFTRIGHT);
    // Not editing (the dialog keeps the arrows), what is typed still goes
    // into the part with the focus.
    SendMessage(ip, MSG_KEYDOWN, 7, 0);
    EXPECT_EQ(Address(ip), "123.6..");
}

// The arrows walk the parts: the caret through a part typed into, and at its
// edge on to the part beside; a part entered whole (its digits selected, to
// be typed over) is left at once. While the field is edited, Left in the
// first part and Right at the end of the last stay in it.
TEST_F(IpeditTest, ArrowsCrossPartsOnlyAtTheirEdges) {
    HWND ip = Ip("1.22.333.4");
    SendMessage(ip, MSG_SETFOCUS, 0, 0);
    EXPECT_EQ(SelText(Part(ip, 0)), "1") << "the field entered: its first part to be typed over";
    SendMessage(ip, MSG_KEYDOWN, K_ENTER, 0);
    SendMessage(ip, EM_SETCARETPOS, 0, 0);
    SendMessage(ip, MSG_KEYDOWN, K_LEFT, 0);
    EXPECT_EQ(FocusedLength(ip), 1) << "Left in the first part never leaves it";
    SendMessage(ip, MSG_KEYDOWN, K_RIGHT, 0);
    EXPECT_EQ(FocusedLength(ip), 1) << "the caret steps over the 1";
    SendMessage(ip, MSG_KEYDOWN, K_RIGHT, 0);
    EXPECT_EQ(FocusedLength(ip), 2) << "Right at the end of a part goes on";
    EXPECT_EQ(SelText(Part(ip, 1)), "22");
    SendMessage(ip, MSG_KEYDOWN, K_RIGHT, 0);
    EXPECT_EQ(FocusedLength(ip), 3) << "a part entered whole is left at once";
    SendMessage(ip, MSG_KEYDOWN, K_RIGHT, 0);
    EXPECT_EQ(FocusedLength(ip), 1) << "the last part";
    SendMessage(ip, MSG_KEYDOWN, K_RIGHT, 0);
    EXPECT_EQ(FocusedLength(ip), 1) << "Right at the end of the last part stays";
    EXPECT_EQ(SendMessage(ip, EM_GETCARETPOS, 0, 0), 1);
    SendMessage(ip, MSG_KEYDOWN, 10, 0);  // 9: typed over the 4
    EXPECT_EQ(Address(ip), "1.22.333.9");
    SendMessage(ip, MSG_KEYDOWN, K_LEFT, 0);
    EXPECT_EQ(FocusedLength(ip), 1) << "Left inside the part typed into moves the caret";
    SendMessage(ip, MSG_KEYDOWN, K_LEFT, 0);
    EXPECT_EQ(FocusedLength(ip), 3) << "Left at its start goes back";
    SendMessage(ip, MSG_KEYDOWN, 3, 0);  // 2: over the whole 333
    EXPECT_EQ(Address(ip), "1.22.2.9");
}

TEST_F(IpeditTest, AnOutOfRangePartIsReplacedAndGetsTheFocusBack) {
    HWND ip = Ip("", IPS_IPV4 | 0x20);
    SendMessage(ip, MSG_SETFOCUS, 0, 0);
    HWND first = Part(ip, 0);
    Type(first, "300");
    EXPECT_EQ(FocusedLength(ip), 0) << "moved on to the second part";
    Repaint(first);
    EXPECT_EQ(Address(ip), "223...");
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "The value 300 is outside 1..223");
    EXPECT_EQ(g_boxes[0].owner, main_) << "the editor's parent, a main window";
    SendMessage(ip, MSG_SETFOCUS, 0, 0);
    EXPECT_EQ(FocusedLength(ip), 3) << "the box closed: back to the part it was about";

    g_boxes.clear();
    HWND plain = Ip("", IPS_IPV4, 220, 10, 140);
    SendMessage(Part(plain, 0), MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("256"));
    SendMessage(Part(plain, 1), MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("0"));
    Repaint(Part(plain, 0));
    Repaint(Part(plain, 1));
    EXPECT_EQ(Address(plain), "255.0..") << "0..255 unless the style narrows the first part";
    EXPECT_EQ(g_boxes.size(), 1u);
}

TEST_F(IpeditTest, EditorsAreWidenedToWhatTheirPartsNeed) {
    const int w = Unit();
    EXPECT_EQ(WidthOf(Ip("", IPS_IPV4, 40)), 15 * w + 18);
    // A MAC part shows hexadecimal letters: its digit unit is at least as
    // wide as the widest of them in the parts' font.
    const Bitmap* icon = GetStockBitmap("switch_chrl", -1, -1);
    ASSERT_NE(icon, nullptr);
    const int strip = static_cast<int>(icon->w);
    HWND macEdit = Ip("", IPS_MAC, 40, 10, 140);
    const int macUnit = (WidthOf(Part(macEdit, 0)) - 4) / 2;
    EXPECT_GE(macUnit, w);
    HDC hdc = HDC_SCREEN;
    LogFont* old = SelectFont(hdc, GetSysLogFontByIndex(3));
    for (const char* c = "0123456789ABCDEF"; *c; ++c) {
        SIZE size{};
        GetTextExtentEx(hdc, c, 1, &size, GetCurDispDev());
        EXPECT_LE(size.cx, macUnit) << *c;
    }
    SelectFont(hdc, old);
    // Too narrow, a MAC editor grows to its narrowest; given less than its
    // roomy layout, it keeps its width and narrows its separators; given
    // more, the last part takes the surplus. The parts and separators follow
    // one another from the left, and the strip of the input-mode icon at the
    // right end lies beside the last part, never over it.
    const int roomySep = (macUnit + 5) & ~1;  // a digit and 4 pixels, even
    const int roomy = 6 * (2 * macUnit + 4) + 5 * roomySep + strip;
    const int narrowest = WidthOf(macEdit);
    EXPECT_LT(narrowest, roomy);
    for (const int given : {40, narrowest + 4, roomy, roomy + 30}) {
        SCOPED_TRACE(given);
        HWND mac = Ip("", IPS_MAC, given, 10, 180);
        EXPECT_EQ(WidthOf(mac), std::max(given, narrowest));
        int x = 0;
        for (int k = 0; k < 11; ++k) {
            HWND child = GetDlgItem(mac, 100 + k);
            ASSERT_NE(child, HWND_INVALID);
            EXPECT_EQ(child->Rect.left, x) << "child " << k;
            x = child->Rect.right;
        }
        // Windows stand at even places: an odd strip leaves a pixel between.
        EXPECT_LE(x, WidthOf(mac) - strip) << "the last part ends where the icon's strip begins";
        EXPECT_GE(x, WidthOf(mac) - strip - 1);
        const int sep = WidthOf(GetDlgItem(mac, 101));
        if (given >= roomy) {
            EXPECT_EQ(sep, roomySep);
            EXPECT_EQ(WidthOf(Part(mac, 5)), (2 * macUnit + 4 + given - roomy) & ~1) << "the surplus goes to the last part";
        } else {
            EXPECT_LT(sep, roomySep);
        }
    }
    HWND wide = Ip("", IPS_IPV4, 15 * w + 18 + 40, 10, 180);
    EXPECT_EQ(WidthOf(Part(wide, 3)), 3 * w + 6 + 40) << "the surplus goes to the last part";
    EXPECT_EQ(WidthOf(Part(wide, 0)), 3 * w + 6);
    HWND other = Ip("", 0x3, 100, 10, 220);
    EXPECT_EQ(Part(other, 0), nullptr) << "other kinds have no parts";
    EXPECT_EQ(SendMessage(other, IPM_GETLASTPART, 0, 0), -1);
}

// The part a click picks is each editor's own: a click on another editor
// that hits no part focuses that editor's first part, not the part last
// clicked elsewhere.
TEST_F(IpeditTest, ClicksPickPartsPerEditor) {
    const int w = Unit();
    HWND a = Ip("1.22.333.4");
    HWND b = Ip("1.22.333.4", IPS_IPV4, 220, 10, 140);
    Click(a, (4 * 1 + 3) * w + 4 * 1 + 6 + 1, 5);  // separator 1
    EXPECT_EQ(FocusedLength(a), 3) << "a separator selects the part after it";
    EXPECT_EQ(SendMessage(a, MSG_GETDLGCODE, 0, 0), 0x99 | DLGC_WANTLEFTRIGHT);
    Click(b, 5, 40);  // below every part
    EXPECT_EQ(FocusedLength(b), 1);
    Click(b, 2 * (4 * w + 4) + 2, 5);
    EXPECT_EQ(FocusedLength(b), 3);
    Click(a, 5, 40);
    EXPECT_EQ(FocusedLength(a), 3) << "a keeps the part it had";
}

TEST_F(IpeditTest, PartNotificationsReachTheParent) {
    HWND quiet = Ip("");
    HWND loud = Ip("", IPS_IPV4 | IPS_NOTIFY, 220, 10, 140);
    for (HWND ip : {quiet, loud}) {
        Type(Part(ip, 0), "1");
        SendMessage(Part(ip, 0), MSG_LBUTTONUP, 0, 0);
        SendMessage(Part(ip, 0), MSG_LBUTTONDBLCLK, 0, 0);
    }
    Pump();
    EXPECT_EQ(Notes(quiet), std::vector<int>{IPN_CLICKED});
    EXPECT_EQ(Notes(loud), (std::vector<int>{IPN_EDITED, IPN_CLICKED, IPN_DBLCLK}));
    EXPECT_EQ(SendMessage(loud, MSG_WANTSKB, 0, 0), 1);
    EXPECT_EQ(SendMessage(loud, MSG_WANTIME, 0, 0), 0);
}

// A selection in the last part of a MAC-like editor repaints the strip at
// the editor's right end, where its input-mode icon is drawn.
TEST_F(IpeditTest, TheLastMacPartRepaintsTheIconStrip) {
    HWND mac = Ip("aa:bb:cc:dd:ee:ff", IPS_MAC, 300);
    EmptyClipRgn(&mac->InvRgn.rgn);
    SendMessage(Part(mac, 5), EM_SETCARETPOS, 0, 2);
    EmptyClipRgn(&mac->InvRgn.rgn);
    EXPECT_EQ(SendMessage(Part(mac, 5), EM_SETSEL, 0, 0), 2);
    const int w = mac->Client.right - mac->Client.left;
    const Rect strip{w - 12, 0, w, mac->Client.bottom - mac->Client.top};
    EXPECT_TRUE(RectInRegion(&mac->InvRgn.rgn, &strip));
    EmptyClipRgn(&mac->InvRgn.rgn);
    SendMessage(Part(mac, 4), EM_SETSEL, 0, 0);
    EXPECT_FALSE(RectInRegion(&mac->InvRgn.rgn, &strip)) << "other parts leave it";
}
