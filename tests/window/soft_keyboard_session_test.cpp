// The soft keyboard in a whole session (the window system with its threads,
// input posted to the desktop as the event thread posts it): where the
// screen leaves no room clear of the other fields, a click on the field the
// keyboard serves puts it away and the field it covered takes the next
// click; Esc held down with the keyboard up puts only the keyboard away,
// its repeats with it, and the next Esc acts on the dialog.
//
// Not in a *_threads_test program, for the reasons user_session_test.cpp
// gives.
#include "session_fixture.h"

namespace {

class KeyboardSession : public SessionTest {
protected:
    void SetUp() override { ForgetNotes(); }

    static HWND Keyboard() { return g_skbWindow.load(); }
    static bool KeyboardUp() { return Keyboard() && IsWindowVisible(Keyboard()); }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    static bool Inside(const Rect& rc, Point p) {
        return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom;
    }
};

TEST_F(KeyboardSession, WithNoRoomClearOfTheFieldsAClickOnTheFieldServedPutsTheKeyboardAway) {
    StartSession(1);
    StartInputHelpers();
    // Fields from the dialog's top to its foot in three columns: wherever
    // the keyboard stands, it covers some field's middle.
    std::vector<ControlTemplate> fields;
    int id = 101;
    for (int y = 4; y + 28 <= 700; y += 40)
        for (int x : {10, 350, 690}) fields.push_back({"sledit", STYLE_VISIBLE | STYLE_TABSTOP, x, y, 300, 28, id++, "", 0, 0});
    HWND d = OpenDialog({0, 0, 1024, 768}, fields, NotingDialogProc);
    ASSERT_NE(d, HWND_INVALID);
    HWND served = GetDlgItem(d, 101 + 3 * 8 + 1);  // the middle column, half way down
    Point at = CentreOf(served);
    Click(at.x, at.y);
    ASSERT_TRUE(KeyboardUp());
    Rect keys{};
    GetWindowRect(Keyboard(), &keys);
    EXPECT_FALSE(Overlap(keys, ScreenRectOf(served)));
    HWND covered = nullptr;
    for (int i = 101; i < id && !covered; ++i)
        if (Inside(keys, CentreOf(GetDlgItem(d, i)))) covered = GetDlgItem(d, i);
    ASSERT_NE(covered, nullptr) << "the keyboard found room after all";

    Click(at.x, at.y);
    EXPECT_FALSE(KeyboardUp()) << "the click on its field put the keyboard away";
    EXPECT_EQ(GetFocusChild(d), served);
    at = CentreOf(covered);
    Click(at.x, at.y);
    EXPECT_EQ(GetFocusChild(d), covered);
    Type("ok");
    EXPECT_EQ(TextOf(covered), "ok");
    EXPECT_EQ(TextOf(served), "");
}

TEST_F(KeyboardSession, EscHeldWithTheKeyboardUpPutsOnlyTheKeyboardAway) {
    StartSession(1);
    StartInputHelpers();
    HWND d = OpenDialog({200, 100, 700, 300},
                        {{"sledit", STYLE_VISIBLE | STYLE_TABSTOP, 20, 20, 200, 24, 101, "", 0, 0}}, NotingDialogProc);
    ASSERT_NE(d, HWND_INVALID);
    HWND field = GetDlgItem(d, 101);
    const Point at = CentreOf(field);
    Click(at.x, at.y);
    Type("abc");
    Click(at.x, at.y);
    ASSERT_TRUE(KeyboardUp());
    // Held: the key comes down again and again before it comes up.
    for (int i = 0; i < 3; ++i) {
        PostInput(MSG_KEYDOWN, 1, 0);
        Settle();
    }
    PostInput(MSG_KEYUP, 1, 0);
    Settle();
    EXPECT_FALSE(KeyboardUp());
    EXPECT_EQ(ClosesAsked(), 0) << "the held Esc reached the dialog";
    EXPECT_EQ(TextOf(field), "abc");
    Key(1);
    Settle();
    EXPECT_EQ(ClosesAsked(), 1) << "the next Esc acts on the dialog";
}

}  // namespace
