// The pointer's shape follows what lies under it, also when nothing moved:
// whatever changes the window under a still pointer (a dialog closed,
// hidden or ended modally, a window opened over it, a popup menu or a
// message box closed over a field) leaves the shape of the window now
// under it, drawn in the frame: not the I-beam of a field that went, nor
// the arrow of a menu or box over a field that is back.
//
// Not in a *_threads_test program, for the reasons user_session_test.cpp
// gives.
#include <atomic>
#include <string>
#include <thread>

#include "pointer_shape.h"
#include "session_fixture.h"

namespace {

using pointer_shape::kArrow;
using pointer_shape::kTextBeam;

constexpr int kField = 101;

// The modal dialog once it is up, for the thread that plays its user; it
// ends on Esc as the program's screens do.
std::atomic<HWND> g_modalShown{nullptr};

LRESULT NotingShown(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CLOSE) {
        EndDialog(hwnd, IDCANCEL);
        return 0;
    }
    const LRESULT result = DefaultDialogProc(hwnd, message, wParam, lParam);
    if (message == MSG_INITDIALOG) g_modalShown = hwnd;
    return result;
}

class PointerSession : public SessionTest {
protected:
    void PointAt(Point at) {
        SetCursorPos(at.x, at.y);
        MoveTo(at.x, at.y);
        Settle();
    }

    // The cursor the window system has set, and the one the frame shows at
    // the pointer; both must be the one expected.
    static void ExpectShape(int expected, const char* what) {
        Point at{};
        GetCursorPos(&at);
        EXPECT_EQ(GetCurrentCursorIdx(), expected) << what;
        const int shown = pointer_shape::CursorShownAt([](int x, int y) { return FramePixel(x, y); },
                                                       g_screenSurface->w, g_screenSurface->h, at.x, at.y);
        EXPECT_EQ(shown, expected) << what << ": the frame shows another pointer at " << at.x << "," << at.y;
    }

    // A screen with one text field; the pointer on that field, its I-beam.
    HWND FormUnderPointer(Rect rc, HWND host = nullptr) {
        const ControlTemplate field{"sledit", STYLE_VISIBLE | STYLE_TABSTOP, 20, 20, 300, 28, kField, "", 0, 0};
        const HWND form = OpenDialog(rc, {field}, nullptr, host, "Form");
        if (form == HWND_INVALID) return form;
        PointAt(CentreOf(GetDlgItem(form, kField)));
        return form;
    }
};

TEST_F(PointerSession, AClosedDialogLeavesTheShapeOfTheWindowUnderThePointer) {
    StartSession(1);
    const HWND menu = OpenDialog({100, 100, 900, 700}, {}, nullptr, nullptr, "Menu");
    ASSERT_NE(menu, HWND_INVALID);
    for (const char* how : {"destroyed", "hidden"}) {
        SCOPED_TRACE(how);
        const HWND form = FormUnderPointer({200, 200, 700, 500});
        ASSERT_NE(form, HWND_INVALID);
        ExpectShape(kTextBeam, "the field's I-beam");
        if (std::string(how) == "destroyed") {
            DestroyMainWindow(form);
            Settle();
        } else {
            ShowWindow(form, SW_HIDE);
            Settle();
        }
        ExpectShape(kArrow, "the menu's pointer, without a move");
        if (IsWindow(form)) DestroyMainWindow(form);
        Settle();
    }
}

// A modal dialog leaves the pointer to its host while the host is still
// disabled; the host takes it once its dialog has given it back.
TEST_F(PointerSession, AModalDialogEndedByEscLeavesItsHostsShape) {
    StartSession(1);
    const HWND menu = OpenDialog({100, 100, 900, 700}, {}, nullptr, nullptr, "Menu");
    ASSERT_NE(menu, HWND_INVALID);
    ControlTemplate field{"sledit", STYLE_VISIBLE | STYLE_TABSTOP, 20, 20, 300, 28, kField, "", 0, 0};
    DialogTemplate t{};
    t.style = STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER;
    t.x = 200;
    t.y = 200;
    t.w = 500;
    t.h = 300;
    t.caption = "Modal";
    t.controlCount = 1;
    t.controls = &field;
    // The user, while the dialog's loop holds this thread: the pointer on
    // its field (the I-beam), a few letters typed, then Esc.
    int beamSeen = -1;
    g_modalShown = nullptr;
    std::thread user([&beamSeen] {
        WaitFor([] { return g_modalShown.load() != nullptr; });
        const HWND dialog = g_modalShown.load();
        if (!dialog) return;
        const Point at = CentreOf(GetDlgItem(dialog, kField));
        SetCursorPos(at.x, at.y);
        MoveTo(at.x, at.y);
        WaitFor([] { return GetCurrentCursorIdx() == kTextBeam; });
        beamSeen = GetCurrentCursorIdx();
        for (char c : std::string("abc")) {
            PostInput(MSG_KEYDOWN, static_cast<WPARAM>(ScancodeOf(c)), 0);
            PostInput(MSG_KEYUP, static_cast<WPARAM>(ScancodeOf(c)), 0);
        }
        PostInput(MSG_KEYDOWN, 1, 0);  // Esc
        PostInput(MSG_KEYUP, 1, 0);
    });
    DialogBoxIndirectParam(&t, menu, NotingShown, 0);
    user.join();
    Settle();
    EXPECT_EQ(beamSeen, kTextBeam) << "the dialog's field showed no I-beam";
    EXPECT_TRUE(IsWindowEnabled(menu));
    ExpectShape(kArrow, "the menu's pointer after its dialog");
}

// Each change of what lies under a still pointer that stands on a text
// field: what covered the field goes, or something comes over it.
TEST_F(PointerSession, WhatComesOverOrLeavesAFieldUnderAStillPointerGivesItsShape) {
    StartSession(1);
    // Small enough that a box centred on it covers its field.
    const HWND form = FormUnderPointer({100, 100, 500, 220});
    ASSERT_NE(form, HWND_INVALID);
    ExpectShape(kTextBeam, "the field's I-beam");
    Point at{};
    GetCursorPos(&at);

    {
        // Its second button lies under the pointer: the button shapes the
        // pointer, but takes no focus (a screen opened by a key is used by
        // keys, and a button takes the focus when the pointer enters it).
        SCOPED_TRACE("a screen opened over the field");
        const Rect rc{at.x - 100, at.y - 80, at.x + 200, at.y + 150};
        const HWND screen = OpenDialog(rc,
                                       {{"button", STYLE_VISIBLE | STYLE_TABSTOP | BS_PUSHBUTTON, 10, 10, 80, 28, 201,
                                         "First", 0, 0},
                                        {"button", STYLE_VISIBLE | STYLE_TABSTOP | BS_PUSHBUTTON, 60, 40, 120, 80, 202,
                                         "Under", 0, 0}},
                                       nullptr, nullptr, "Over");
        ASSERT_NE(screen, HWND_INVALID);
        const HWND under = GetDlgItem(screen, 202);
        const Rect ur = ScreenRectOf(under);
        ASSERT_TRUE(at.x >= ur.left && at.x < ur.right && at.y >= ur.top && at.y < ur.bottom)
            << "the second button is not under the pointer";
        ExpectShape(kArrow, "the new screen's pointer");
        const HWND focus = GetFocusChild(screen);
        EXPECT_NE(focus, under) << "the still pointer took the focus to the button under it";
        DestroyMainWindow(screen);
        Settle();
        ExpectShape(kTextBeam, "the field's I-beam again");
    }
    {
        SCOPED_TRACE("a message box over the field, answered");
        // Centred on the form (0x80000), over its field.
        const HWND box = MyMessageBox(form, "Over the field", "Box", MB_OK | 0x80000);
        ASSERT_NE(box, HWND_INVALID);
        Rect rc{};
        GetWindowRect(box, &rc);
        ASSERT_TRUE(at.x >= rc.left && at.x < rc.right && at.y >= rc.top && at.y < rc.bottom)
            << "the box does not cover the pointer";
        Settle();
        ExpectShape(kArrow, "the box's pointer");
        Key(28);  // Enter on its OK; the box's record goes with it
        Settle();
        ASSERT_EQ(CountOpenMessageBoxes(false), 0) << "the box did not close";
        ExpectShape(kTextBeam, "the field's I-beam after the box");
    }
    {
        SCOPED_TRACE("a popup menu opened on the field, closed with Esc");
        MenuItemInfo head{};
        head.type = MENU_TYPE_TEXT;
        head.typeData = const_cast<char*>("menu");
        HMENU popup = CreatePopupMenu(&head);
        MenuItemInfo item = head;
        item.id = 1;
        item.typeData = const_cast<char*>("item");
        ASSERT_EQ(InsertMenuItem(popup, 0, TRUE, &item), 0);
        ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, at.x + 40, at.y + 40, form), 0);
        ASSERT_TRUE(WaitFor([] { return IsMenuPopup() != 0; }));
        Settle();
        ExpectShape(kArrow, "the pointer while the menu is up");
        Key(1);  // Esc
        ASSERT_TRUE(WaitFor([] { return IsMenuPopup() == 0; }));
        Settle();
        ExpectShape(kTextBeam, "the field's I-beam after the menu");
    }
}

}  // namespace
