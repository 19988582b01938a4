// The picture buttons of the main menu, the settings menu, the maintenance
// menu and the shutdown dialog with the pictures the live view hands them:
// the key colour of their rounded corners never reaches the screen; the
// corners show what lies under the button. The menus are opened as a user
// opens them (the menu key, then clicks on the buttons), and the frame
// buffer is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live_view_fixture.h"
#include "main_menu.h"

namespace {

constexpr uint32_t kKeyColour = 0xFF00FF;

class MenuPicturesTest : public LiveViewTest {
protected:
    // The key colour's pixels on the whole screen.
    static int KeyPixels() {
        int n = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) n += Pixel(x, y) == kKeyColour;
        return n;
    }

    // The top corners of the button's picture show what lies beside the
    // button (the dialog under it), not the picture's key.
    static void ExpectCornersShowTheDialog(HWND dialog, int id, const char* screen) {
        HWND button = GetDlgItem(dialog, id);
        ASSERT_TRUE(button && button != HWND_INVALID) << screen << " " << id;
        Rect rc{};
        GetWindowRect(button, &rc);
        int x = rc.left, y = rc.top;
        ClientToScreen(dialog, &x, &y);
        const int w = rc.right - rc.left;
        // The picture is centred over the caption; its top row is the
        // button's.
        const auto* pictures = static_cast<const Bitmap*>(GetMainMenuBitmaps());
        ASSERT_NE(pictures, nullptr);
        const int pw = static_cast<int>(pictures[id - IDC_MAIN_RECORD].w);
        const int left = x + (w > pw ? (w - pw) / 2 : 0);
        EXPECT_EQ(Pixel(left, y), Pixel(x - 1, y)) << screen << " " << id;
        EXPECT_EQ(Pixel(left + pw - 1, y), Pixel(x + w, y)) << screen << " " << id;
    }
};

TEST_F(MenuPicturesTest, NoMenuScreenShowsTheKeyColour) {
    struct Opened {
        const char* screen;
        int button;  // of the main menu
    } const opened[] = {
        {"settings menu", IDC_MAIN_CONFIG},
        {"maintenance menu", IDC_MAIN_MAINTENANCE},
        {"shutdown dialog", IDC_MAIN_SHUTDOWN},
    };
    bool seen = false;
    OnNextDialog([&](HWND menu) {
        seen = true;
        Pump();
        EXPECT_EQ(KeyPixels(), 0) << "main menu";
        ExpectCornersShowTheDialog(menu, IDC_MAIN_RECORD, "main menu");
        for (const Opened& o : opened) {
            bool shown = false;
            OnNextDialog([&](HWND screen) {
                shown = true;
                Pump();
                EXPECT_EQ(KeyPixels(), 0) << o.screen;
                SendMessage(screen, MSG_CLOSE, 0, 0);
            });
            ClickControl(menu, o.button);
            EXPECT_TRUE(shown) << o.screen;
        }
        SendMessage(menu, MSG_CLOSE, 0, 0);
    });
    PressKey(127);  // the recorder's Menu key
    EXPECT_TRUE(seen);
}

}  // namespace
