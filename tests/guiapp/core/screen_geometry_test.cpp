// Dialog placement on the current output and the outline painter: where the
// dialogs land, and which pixels an open, a closed and a banded line draw.
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "screen_geometry.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

namespace {

class ScreenGeometryTest : public ScreenTest {};

void ExpectCentred(HWND dialog, int w, int h) {
    Rect rc{};
    ASSERT_TRUE(GetWindowRect(dialog, &rc));
    const int x = (GetCurScreenWidth() - w) / 2, y = (GetCurScreenHeight() - h) / 2;
    EXPECT_EQ(rc.left, x & ~1);
    EXPECT_EQ(rc.top, y & ~1);
    EXPECT_EQ(rc.right, (x + w) & ~1);
    EXPECT_EQ(rc.bottom, (y + h) & ~1);
}

TEST_F(ScreenGeometryTest, DialogsAreCentredInThreeQuartersOrAllOfTheMenuArea) {
    RunModal([&] { return OpenDialog(DefaultDialogProc, {0, 0, 300, 200}); }, [&](HWND dialog) {
        EXPECT_EQ(CentreDialogThreeQuarters(dialog), 1);
        ExpectCentred(dialog, SystemInfo.win_width * 3 / 4, SystemInfo.win_height * 3 / 4);
        // Without an open display settings dialog nothing moves.
        EXPECT_EQ(CentreDisplaySetDialog(), 0);
        SetDisplaySetWindow(dialog);
        EXPECT_EQ(CentreDisplaySetDialog(), 1);
        ExpectCentred(dialog, SystemInfo.win_width, SystemInfo.win_height);
        SetDisplaySetWindow(HWND_INVALID);
    });
    EXPECT_EQ(CentreDialogThreeQuarters(HWND_INVALID), 0);
    EXPECT_EQ(CentreDialogThreeQuarters(nullptr), 0);
}

TEST_F(ScreenGeometryTest, ThePolylineIsOpenClosedOrABand) {
    // The pointer, where an earlier test left it, is drawn over the lines.
    MoveMouse(1016, 760);
    HWND w = OpenWindow({100, 100, 500, 400});
    const Point triangle[] = {{20, 20}, {120, 20}, {120, 120}};
    const Point pair[] = {{20, 200}, {220, 200}};
    // Client (x, y) of the window on the screen.
    auto at = [&](int x, int y) {
        ClientToScreen(w, &x, &y);
        return Pixel(x, y);
    };
    struct Case {
        const char* name;
        const Point* points;
        int count, closed, band;
        Point on[2];    // drawn
        Point off;      // not drawn
    };
    const Case cases[] = {
        {"open", triangle, 3, 0, 0, {{70, 20}, {120, 70}}, {70, 70}},
        {"closed", triangle, 3, 1, 0, {{70, 70}, {120, 70}}, {100, 60}},
        {"band on two points", pair, 2, 0, 1, {{120, 200}, {120, 210}}, {120, 205}},
        {"two points without band", pair, 2, 0, 0, {{120, 200}, {20, 200}}, {120, 210}},
        {"band flag on three points", triangle, 3, 0, 1, {{70, 20}, {120, 70}}, {70, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDC hdc = GetClientDC(w);
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, 0, 0, 0));
        FillBox(hdc, 0, 0, 400, 300);
        SetDCAttr(hdc, DC_ATTR_PEN_COLOR, RGB2Pixel(hdc, 255, 255, 255));
        DrawScreenPolyline(hdc, c.points, c.count, c.closed, c.band);
        ReleaseDC(hdc);
        for (const Point& p : c.on) EXPECT_EQ(at(p.x, p.y), 0xFFFFFFu) << p.x << "," << p.y;
        EXPECT_EQ(at(c.off.x, c.off.y), 0u);
    }
    // Nothing to draw.
    HDC hdc = GetClientDC(w);
    DrawScreenPolyline(hdc, nullptr, 3, 1, 0);
    DrawScreenPolyline(hdc, triangle, 1, 1, 1);
    ReleaseDC(hdc);
}

}  // namespace
