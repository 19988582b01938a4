// A user's hands on the window system, end to end (the whole system with
// its threads, input posted to the desktop as the event thread posts it):
// keys typed from field to field land in the field that has the focus and
// the fields left behind drop their input-mode icon.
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

}  // namespace
