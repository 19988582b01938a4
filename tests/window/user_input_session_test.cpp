// A user's hands on the window system, end to end (the whole system with
// its threads, input posted to the desktop as the event thread posts it):
// keys typed from field to field land in the field that has the focus and
// the fields left behind drop their input-mode icon; an address field
// takes '.' and Backspace across its parts.
//
// Not in a *_threads_test program, for the reasons user_session_test.cpp
// gives.
#include "session_fixture.h"

namespace {

class UserInput : public SessionTest {
protected:
    void SetUp() override { ForgetNotes(); }

    // The strip at the right end of a field where its input-mode icon
    // stands.
    static std::vector<uint32_t> IconStrip(HWND edit) {
        const Rect rc = ScreenRectOf(edit);
        return FrameRect({rc.right - 16, rc.top + 2, rc.right - 1, rc.bottom - 2});
    }
};

// ---- Keys go to the focused field only -----------------------------------------------

TEST_F(UserInput, KeysLandInTheFieldClickedLastAndTheOthersDropTheirIcon) {
    constexpr int kSmtp = 101, kName = 102, kAddress = 103, kUntouched = 104;
    StartSession(1);
    StartInputHelpers();
    auto field = [](int y, int id) {
        return ControlTemplate{"sledit", STYLE_VISIBLE | STYLE_TABSTOP, 20, y, 200, 24, id, "", 0, 0};
    };
    HWND d = OpenDialog({150, 60, 650, 400},
                        {field(20, kSmtp), field(56, kName), field(92, kAddress), field(128, kUntouched)},
                        NotingDialogProc);
    ASSERT_NE(d, HWND_INVALID);
    const struct {
        int id;
        const char* keys;
    } steps[] = {{kSmtp, "abc"}, {kName, "def"}, {kAddress, "ghi"}, {kSmtp, "jkl"}};
    for (const auto& s : steps) {
        const Point at = CentreOf(GetDlgItem(d, s.id));
        Click(at.x, at.y);
        ASSERT_EQ(GetFocusChild(d), GetDlgItem(d, s.id));
        Type(s.keys);
        EXPECT_EQ(GetFocusChild(d), GetDlgItem(d, s.id)) << "after typing " << s.keys;
    }
    EXPECT_EQ(TextOf(GetDlgItem(d, kSmtp)), "abcjkl");
    EXPECT_EQ(TextOf(GetDlgItem(d, kName)), "def");
    EXPECT_EQ(TextOf(GetDlgItem(d, kAddress)), "ghi");
    EXPECT_EQ(TextOf(GetDlgItem(d, kUntouched)), "");
    // Only the field with the focus shows an input mode and its icon.
    for (int id : {kName, kAddress})
        EXPECT_EQ(SendMessage(GetDlgItem(d, id), MSG_GETINPUTMODE, 0, 0), 0) << id;
    EXPECT_NE(SendMessage(GetDlgItem(d, kSmtp), MSG_GETINPUTMODE, 0, 0), 0);
    ParkPointer();
    const std::vector<uint32_t> plain = IconStrip(GetDlgItem(d, kUntouched));
    for (int id : {kName, kAddress})
        EXPECT_EQ(IconStrip(GetDlgItem(d, id)), plain) << id << DumpScreenForTest("left_fields_icons");
    EXPECT_NE(IconStrip(GetDlgItem(d, kSmtp)), plain);
}

// ---- An address field takes '.' ---------------------------------------------------------

TEST_F(UserInput, AnAddressFieldMovesOnWithDotsAndBackWithBackspace) {
    constexpr int kAddressField = 101, kOther = 102;
    StartSession(1);
    const struct {
        const char* what;
        bool enterFirst;
        const char* keys;
        const char* address;
    } cases[] = {
        {"dots after Enter", true, "10.0.0.5", "10.0.0.5"},
        {"straight after the click", false, "10.0.0.5", "10.0.0.5"},
        {"a space as a dot", true, "10 20.30 40", "10.20.30.40"},
        {"a third digit moves on", true, "1921680.1", "192.168.0.1"},
        {"a dot in an empty part stays", true, ".7", "7..."},
        {"Backspace in an empty part goes back with the part selected", true, "192.168\b\b\b\b10.1", "10.1.."},
    };
    for (const auto& c : cases) {
        HWND d = OpenDialog({200, 100, 600, 300},
                            {{"ipedit", STYLE_VISIBLE | STYLE_TABSTOP | IPS_IPV4, 20, 20, 200, 24, kAddressField, "",
                              0, 0},
                             {"button", STYLE_VISIBLE | STYLE_TABSTOP | BS_PUSHBUTTON, 20, 80, 100, 28, kOther, "OK",
                              0, 0}},
                            NotingDialogProc);
        ASSERT_NE(d, HWND_INVALID);
        HWND ip = GetDlgItem(d, kAddressField);
        const Point at = CentreOf(GetDlgItem(ip, 100));  // the first part
        Click(at.x, at.y);
        if (c.enterFirst) Key(28);
        Type(c.keys);
        char text[32] = {};
        SendMessage(ip, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, c.address) << c.what;
        EXPECT_EQ(ClosesAsked(), 0) << c.what;
        DestroyMainWindow(d);
        MainWindowThreadCleanup(d);
        windows_.pop_back();
    }
}

}  // namespace
