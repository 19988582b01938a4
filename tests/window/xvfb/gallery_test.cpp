// The window system on a real X server (run under xvfb-run with a
// 1024 x 768 screen and SDL_VIDEODRIVER=x11), in both UI languages: a
// dialog of every control class, an open popup menu with a checked item, a
// message box over a hosted dialog, and the input method composing. Each
// scene is taken with the X server's own tool and compared with the frame
// buffer, no pixel of the key colour (magenta) may show anywhere, and a
// closed menu leaves the screen as it was. With SVT_SHOTS_DIR set, every
// screenshot is kept there as <language>_<scene>.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../session_fixture.h"
#include "graphics/host_window.h"
#include "xwd_image.h"

namespace {

// Only the controls that a scene later looks up with GetDlgItem get an id of their own; the others
// keep the default 0.
constexpr int kEdit = 201, kList = 202, kMac = 203, kDate = 204;

// The scenes share one session and one dialog, so their order matters. The date and menu scenes
// put the screen back before the next one starts, the box scene removes its box but leaves the
// hosted dialog open, and the input method scene comes last because it ends with text still being
// composed.
class WindowGallery : public SessionTest {
protected:
    void Run(int language, const std::string& name) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
        ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
        name_ = name;
        StartSession(language);
        // A failed ASSERT inside a helper returns from that helper only, so the failure has to be
        // checked here to keep the scenes from running without a session.
        ASSERT_FALSE(HasFatalFailure());
        StartInputHelpers();
        ASSERT_FALSE(HasFatalFailure());

        HWND d = EveryControl();
        ASSERT_NE(d, HWND_INVALID);
        Take("controls");
        DateScene(d);

        // An ASSERT that fails inside a scene ends that scene alone; the ones after it still run
        // on the same dialog.
        MenuScene(d);
        NestedBoxScene(d);
        InputMethodScene(d);
    }

    HWND EveryControl() {
        HWND d = OpenDialog({8, 8, 1016, 600}, {}, nullptr, nullptr, "Every control");
        if (d == HWND_INVALID) return d;
        struct Control {
            const char* cls;
            uint32_t style;
            Rect rc;
            const char* caption;
            int id = 0;
        } controls[] = {
            {"static", SS_LEFT, {10, 10, 150, 34}, "Static text"},
            {"static", SS_GROUPBOX, {160, 4, 470, 150}, "Buttons"},
            {"button", BS_PUSHBUTTON, {170, 30, 270, 58}, "Push"},
            {"button", BS_AUTOCHECKBOX, {280, 30, 380, 58}, "Check"},
            {"button", BS_AUTORADIOBUTTON, {380, 30, 460, 58}, "Radio"},
            {"button", BS_AUTO3STATE, {170, 70, 270, 98}, "Three"},
            {"button", BS_ONOFF, {280, 70, 380, 98}, ""},
            {"button", BS_ARROW, {380, 70, 460, 98}, ""},
            {"sledit", 0, {10, 40, 150, 68}, "Edit \xD6\xD0", kEdit},
            {"sledit", ES_PASSWORD, {10, 76, 150, 104}, "secret"},
            {"ipedit", IPS_IPV4, {480, 10, 700, 38}, ""},
            {"ipedit", IPS_MAC, {480, 46, 760, 74}, "", kMac},
            {"listbox", LBS_NOTIFY, {10, 160, 200, 300}, "", kList},
            {"combobox", CBS_DROPDOWNLIST, {220, 160, 420, 188}, ""},
            {"combobox", CBS_SPINLIST, {220, 200, 420, 228}, ""},
            {"combobox", CBS_DATE, {220, 240, 420, 268}, "", kDate},
            {"combine", 0, {440, 160, 640, 188}, ""},
            {"progressbar", 0, {440, 200, 700, 224}, ""},
            {"trackbar", 0, {440, 240, 700, 270}, ""},
            {"menubutton", 0, {720, 160, 900, 188}, "Menu button"},
            {"propsheet", 0, {10, 320, 300, 560}, ""},
            {"scrollview", 0, {320, 320, 500, 460}, ""},
            {"scrollwnd", 0, {520, 320, 700, 460}, ""},
            {"ListView", 0, {320, 470, 700, 580}, ""},
            {"monthcalendar", 0, {720, 240, 990, 460}, ""},
            {"toolbar", 0, {720, 480, 990, 520}, ""},
        };
        for (const Control& s : controls) {
            // The table holds edges while the call takes a position and a size: the push button
            // {170, 30, 270, 58} is created at (170, 30), 100 wide and 28 high.
            HWND c = CreateWindowEx(s.cls, s.caption, STYLE_VISIBLE | STYLE_BORDER | s.style, 0, s.id, s.rc.left,
                                    s.rc.top, s.rc.right - s.rc.left, s.rc.bottom - s.rc.top, d, 0);
            // A fatal ASSERT needs a function returning void, and this one returns the dialog.
            // EXPECT also lets the loop go on, so one run names each class that failed.
            EXPECT_NE(c, HWND_INVALID) << s.cls;
        }
        HWND list = GetDlgItem(d, kList);
        for (const char* item : {"Channel 1", "Channel 2", "Channel 3", "Channel 4"})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessage(list, LB_SETCURSEL, 1, 0);
        SendMessage(GetDlgItem(d, kMac), MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("AB:CD:EF:DB:8D:0F"));
        Settle();
        ParkPointer();
        return d;
    }

    // The date field's calendar dropped with a click on its button.
    void DateScene(HWND d) {
        const Rect rc = ScreenRectOf(GetDlgItem(d, kDate));
        // The drop button sits at the right end of the field, so the click goes 8 pixels in from
        // the right and top edges.
        Click(rc.right - 8, rc.top + 8);
        ParkPointer();
        Take("date_dropdown");
        // The same click again is there to close the calendar, which would otherwise be part of
        // the picture MenuScene compares against.
        Click(rc.right - 8, rc.top + 8);
        ParkPointer();
    }

    void MenuScene(HWND d) {
        // The pointer is parked at the same spot for this picture and the later one, so it cannot
        // account for a difference between them.
        const std::vector<uint32_t> before = FrameRect({0, 0, 1024, 768});
        MenuItemInfo head{};
        head.type = MENU_TYPE_TEXT;
        head.typeData = const_cast<char*>("Menu");
        HMENU popup = CreatePopupMenu(&head);
        const char* items[] = {"Preview", "Playback", "Record", "Settings"};
        for (int i = 0; i < 4; ++i) {
            MenuItemInfo item{};
            item.type = MENU_TYPE_TEXT;
            item.id = 300 + i;
            item.state = i == 1 ? MENU_STATE_CHECKED : 0;
            item.typeData = const_cast<char*>(items[i]);
            InsertMenuItem(popup, i, TRUE, &item);
        }
        // The call returns while the menu is still open, which is why the shot can follow and
        // EndTrackPopupMenu has to close it. The test does not destroy the popup itself and relies
        // on TPM_DESTROY for that.
        ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 600, 300, d), 0);
        Settle();
        Take("menu");
        EndTrackPopupMenu();
        Settle();
        ParkPointer();
        const std::vector<uint32_t> after = FrameRect({0, 0, 1024, 768});
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
        // The streamed part is evaluated only when the check fails, so a passing run dumps no
        // screen.
        EXPECT_EQ(changed, 0) << "the closed menu left pixels behind" << DumpScreenForTest(name_ + "_menu_closed");
    }

    void NestedBoxScene(HWND d) {
        HWND inner = OpenDialog({200, 150, 700, 450}, {}, nullptr, d, "Hosted dialog");
        ASSERT_NE(inner, HWND_INVALID);
        HWND box = MyMessageBox(inner, "A box over a hosted dialog", "Question", MB_YESNO);
        ASSERT_NE(box, HWND_INVALID);
        windows_.push_back(box);
        Settle();
        ParkPointer();
        Take("nested_box");
        // Destroying comes first and the thread clean-up second, the same order ForceDestroy keeps
        // for the windows of the other tests.
        DestroyMainWindow(box);
        MainWindowThreadCleanup(box);
        Settle();
    }

    void InputMethodScene(HWND d) {
        HWND edit = GetDlgItem(d, kEdit);
        const Point at = CentreOf(edit);
        Click(at.x, at.y);
        const Rect field = ScreenRectOf(edit);
        // The mode is tested before each click, so a field already in mode 4 gets none, and four
        // clicks without reaching it end the loop.
        for (int i = 0; i < 4 && GetInputMode() != 4; ++i) Click(field.right - 6, at.y);
        // In the English UI the icon steps through letters and digits only:
        // Chinese input is set as the keyboard's mode key sets it.
        if (GetInputMode() != 4) SetInputMode(SLEDIT_MODE_CHINESE);
        Settle();
        Type("zhong");
        ParkPointer();
        EXPECT_TRUE(IsWindowVisible(g_imeWindow));
        Take("input_method");
    }

    void ParkPointer() {
        // This point is clear of the dialog, which ends at (1016, 600), so the pointer covers no
        // control in the shots.
        SetCursorPos(1020, 764);
        MoveTo(1020, 764);
        Settle();
    }

    // The window on the X server shows the frame buffer, with no pixel of
    // the key colour.
    void Take(const std::string& scene) {
        // Pending painting must reach the frame buffer before the flush hands it to the host
        // window; the other way round the window could lag behind the copy compared below.
        Settle();
        HostFlush();
        int magenta = 0;
        for (uint32_t p : FrameRect({0, 0, 1024, 768})) magenta += p == 0xFF00FF;
        EXPECT_EQ(magenta, 0) << scene;
        const std::vector<uint32_t> frame = FrameRect({0, 0, 1024, 768});
        xwd::XwdImage shot;
        // Stays -1 until a screenshot of sufficient size has been compared, so a run in which
        // every attempt fails does not pass as zero differences.
        int bad = -1;
        // The X server may show the flushed picture late, so a mismatch is retried: up to 40 shots
        // with 100 ms before each but the first, at most 3.9 seconds of waiting. The frame is read
        // once, so the screen has to stay still meanwhile.
        for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!xwd::Screenshot(world_.File("shot.xwd"), &shot)) continue;
            if (shot.width < 1024 || shot.height < 768) continue;
            bad = 0;
            // A wider shot is accepted and only its top left part compared, so each image needs
            // its own row length: at a shot width of 1280, pixel (5, 2) is entry 2565 of the shot
            // and 2053 of the frame.
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x)
                    bad += shot.rgb[static_cast<size_t>(y) * shot.width + x] != frame[static_cast<size_t>(y) * 1024 + x];
        }
        EXPECT_EQ(bad, 0) << scene << ": the window differs from the frame buffer";
        // The checks above do not return on failure, so the pictures of a failed scene are written
        // too.
        if (const char* dir = std::getenv("SVT_SHOTS_DIR")) {
            if (shot.width > 0)
                WriteRgbImage(shot.rgb, shot.width, shot.height, std::string(dir) + "/" + name_ + "_" + scene + ".png");
            WriteRgbImage(frame, 1024, 768, std::string(dir) + "/" + name_ + "_" + scene + "_frame.png");
        }
    }

    std::string name_;
};

// Each test gets a fresh fixture object, so the second language starts a session of its own.
TEST_F(WindowGallery, English) { Run(1, "english"); }

TEST_F(WindowGallery, Chinese) { Run(2, "chinese"); }

}  // namespace
