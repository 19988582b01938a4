// The pointer ends where the mouse ended: a drag and the moves after its
// release, all made before the event thread reads any of it (the reader
// late on a loaded machine), leave the desktop's pointer, the pointer drawn
// in the frame, its shape and the hover where the mouse stopped, not where
// the button was let go.
#include <vector>

#include "pointer_shape.h"
#include "screen_harness.h"

namespace {

struct SeenMouse {
    int message;
    WPARAM wParam;
    int x, y;  // client coordinates
};
std::vector<SeenMouse> g_formSaw;

LRESULT NotingMouseProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_LBUTTONDOWN || message == MSG_LBUTTONUP || message == MSG_MOUSEMOVE)
        g_formSaw.push_back({message, wParam, LOSWORD(lParam), HISWORD(lParam)});
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

class PointerEndTest : public ScreenTest {};

// A press on a form, moves with the button held, the release at (500, 300)
// and ten moves on to a text field at (700, 400): the pointer is the
// field's (its I-beam, drawn there, and its hover), and the form had the
// release where it was made and then the move that left for the field.
TEST_F(PointerEndTest, MovesAfterAReleaseReadLateTakeThePointerWhereTheMouseStopped) {
    g_formSaw.clear();
    const HWND form = OpenWindow({100, 100, 900, 600}, NotingMouseProc, "form");
    ASSERT_NE(form, HWND_INVALID);
    const HWND field = CreateWindowEx("sledit", "", STYLE_VISIBLE | STYLE_TABSTOP, 0, 101, 540, 280, 200, 28, form, 0);
    ASSERT_NE(field, HWND_INVALID);
    Pump();
    WhileInputUnread([&] {
        Press(200, 150);
        for (Point p : {Point{300, 200}, Point{400, 250}, Point{480, 290}}) MoveMouse(p.x, p.y);
        Release(500, 300);
        for (int i = 1; i <= 10; ++i) MoveMouse(500 + 20 * i, 300 + 10 * i);
    });

    Point at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 700);
    EXPECT_EQ(at.y, 400);
    EXPECT_EQ(form->HoverChild, field) << "the field under the pointer is not hovered";
    EXPECT_EQ(GetCurrentCursorIdx(), pointer_shape::kTextBeam) << "the pointer is not the field's I-beam";
    EXPECT_EQ(pointer_shape::CursorShownAt(Pixel, 1024, 768, 700, 400), pointer_shape::kTextBeam)
        << "the frame shows no I-beam at the pointer";

    ASSERT_FALSE(g_formSaw.empty());
    const SeenMouse& last = g_formSaw.back();
    EXPECT_EQ(last.message, MSG_MOUSEMOVE);
    EXPECT_EQ(last.x, 600);
    EXPECT_EQ(last.y, 300);
    EXPECT_EQ(last.wParam & KS_LEFTBUTTON, 0u) << "the move after the release still holds the button";
    int presses = 0, releases = 0;
    for (const SeenMouse& s : g_formSaw) {
        if (s.message == MSG_LBUTTONDOWN) {
            ++presses;
            EXPECT_EQ(s.x, 100);
            EXPECT_EQ(s.y, 50);
        }
        if (s.message == MSG_LBUTTONUP) {
            ++releases;
            EXPECT_EQ(s.x, 400);
            EXPECT_EQ(s.y, 200);
        }
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

}  // namespace
