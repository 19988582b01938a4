// What lies under the live view's popup menus: the live picture around an
// open popup and its sub-menu stays drawn, and what they covered comes back
// whole as each closes. The menus are opened and walked through the input
// path (a right click and the pointer entering at the host window, routed by
// the desktop), and every check reads the frame buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui_state.h"
#include "live_view_fixture.h"
#include "preview_window.h"
#include "window/menu_internal.h"
#include "window/window_internal.h"

namespace {

class PopupUnderlayTest : public LiveViewTest {
protected:
    // The pointer off the corner where a restarted harness parks it: there
    // the cursor is drawn moved in from the screen's edge, outside the box
    // FirstDamage leaves to it.
    void SetUp() override {
        LiveViewTest::SetUp();
        MoveMouse(512, 384);
    }
    void TearDown() override {
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        Pump();
        LiveViewTest::TearDown();
    }

    static std::vector<Rect> OpenPopups() {
        std::vector<Rect> out;
        for (TrackingMenu* t = g_trackedPopupMenu; t; t = t->next) out.push_back(t->rc);
        return out;
    }

    // The first pixel outside the open popups (and the pointer) that is not
    // the live picture's, as "x,y: got 0x.. want 0x.."; "" when there is none.
    static std::string FirstDamage() {
        const std::vector<Rect> popups = OpenPopups();
        Point pointer{};
        GetCursorPos(&pointer);
        int damaged = 0;
        std::string first;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                bool covered = x >= pointer.x - 2 && x < pointer.x + 24 && y >= pointer.y - 2 && y < pointer.y + 32;
                for (const Rect& r : popups) covered = covered || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                if (covered || Pixel(x, y) == PicturePixel(x, y)) continue;
                if (damaged++ == 0) {
                    char text[80];
                    std::snprintf(text, sizeof text, "%d,%d: got 0x%06x want 0x%06x", x, y, Pixel(x, y),
                                  PicturePixel(x, y));
                    first = text;
                }
            }
        return damaged ? first + " (" + std::to_string(damaged) + " pixels)" : "";
    }

    // The pointer on the item of the deepest popup, as a user moves it.
    Point PointAt(int index) {
        TrackingMenu* last = g_trackedPopupMenu;
        while (last && last->next) last = last->next;
        if (!last) return {0, 0};
        MenuItem* item = PopupItems(last->menu);
        for (int i = 0; item && i < index; ++i) item = item->next;
        Rect cell{};
        if (!item || !PopupItemCell(last, item, &cell)) return {0, 0};
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
};

// The live menu's first item opens the channels, the PTZ menu's first item too.
TEST_F(PopupUnderlayTest, ThePictureAroundAnOpenSubMenuStaysAndComesBackWhole) {
    struct Case {
        const char* name;
        int mode;
    } cases[] = {{"live view: Single Channel", SCREEN_MODE_LIVE}, {"PTZ: Channel", SCREEN_MODE_PTZ}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreenMode(c.mode);
        Repaint();
        ASSERT_EQ(FirstDamage(), "");
        RightClick(300, 200);
        ASSERT_EQ(OpenPopups().size(), 1u);
        EXPECT_EQ(FirstDamage(), "") << "under the popup";
        const Point item = PointAt(0);
        MoveMouse(item.x, item.y);
        Click(item.x, item.y);
        ASSERT_EQ(OpenPopups().size(), 2u);
        EXPECT_EQ(FirstDamage(), "") << "with the sub-menu open";
        InvalidateRect(View(), nullptr, TRUE);
        Pump();
        EXPECT_EQ(FirstDamage(), "") << "the live view repainted under both";
        const Point sub = PointAt(3);
        MoveMouse(sub.x, sub.y);
        EXPECT_EQ(FirstDamage(), "") << "moving in the sub-menu";
        PressKey(1);  // Esc closes the sub-menu
        ASSERT_EQ(OpenPopups().size(), 1u);
        EXPECT_EQ(FirstDamage(), "") << "the sub-menu closed";
        PressKey(1);
        ASSERT_TRUE(OpenPopups().empty());
        EXPECT_EQ(FirstDamage(), "") << "every popup closed";
        SetScreenMode(SCREEN_MODE_LIVE);
    }
}

}  // namespace
