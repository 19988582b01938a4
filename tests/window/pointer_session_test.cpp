// The pointer's shape follows what lies under it, also when nothing moved:
// a dialog closed or hidden under the pointer leaves the shape of
// the window now under it, not the I-beam of the field that was there.
//
// Not in a *_threads_test program, for the reasons user_session_test.cpp
// gives.
#include <string>

#include "session_fixture.h"

namespace {

constexpr int kTextBeam = 1;  // the system cursor of text fields
constexpr int kArrow = 0;

class PointerSession : public SessionTest {
protected:
    void PointAt(Point at) {
        SetCursorPos(at.x, at.y);
        MoveTo(at.x, at.y);
        Settle();
    }
};

TEST_F(PointerSession, AClosedDialogLeavesTheShapeOfTheWindowUnderThePointer) {
    StartSession(1);
    const HWND menu = OpenDialog({100, 100, 900, 700}, {}, nullptr, nullptr, "Menu");
    ASSERT_NE(menu, HWND_INVALID);
    for (const char* how : {"destroyed", "hidden"}) {
        SCOPED_TRACE(how);
        const ControlTemplate field{"sledit", STYLE_VISIBLE | STYLE_TABSTOP, 20, 20, 300, 28, 101, "", 0, 0};
        const HWND form = OpenDialog({200, 200, 700, 500}, {field});
        ASSERT_NE(form, HWND_INVALID);
        PointAt(CentreOf(GetDlgItem(form, 101)));
        ASSERT_EQ(GetCurrentCursorIdx(), kTextBeam) << "the field's I-beam";
        if (std::string(how) == "destroyed") {
            DestroyMainWindow(form);
            Settle();
        } else {
            ShowWindow(form, SW_HIDE);
            Settle();
        }
        EXPECT_EQ(GetCurrentCursorIdx(), kArrow) << "the menu's pointer, without a move";
        if (IsWindow(form)) DestroyMainWindow(form);
        Settle();
    }
}

}  // namespace
