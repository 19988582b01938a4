// The record settings (each page, the record options and the schedule edit
// dialog) and the manual record dialog, opened from the menus with records
// given through the engine seam, on a real X server (xvfb-run with
// SDL_VIDEODRIVER=x11): a screenshot of the host window taken by xwd must
// show the frame buffer pixel for pixel. With SVT_SHOTS_DIR set, the
// screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "control.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "main_menu.h"
#include "screen_harness.h"
#include "system_menu.h"
#include "user_rights.h"
#include "window_shot.h"

namespace {

// Feeds a fixed week, compression settings, users and a recording mask to the record screens
// through engine stubs, opens those screens from the menus and compares the X window with the
// frame buffer. FromMenu carries the flow: it runs a menu modally, queues a handler for the dialog
// a button opens, lets the caller's steps act there, takes the shot and closes both. The stubs
// copy the globals when called, so the week and the users must be filled in before the first
// screen opens.
RecordSchedule g_schedule;
int Schedule(int, RecordSchedule* r) {
    *r = g_schedule;
    return 0;
}
int Compress(int, CompressConfig* c) {
    *c = CompressConfig{3, 1, 0, 1, 19, 5, {}};
    return 0;
}
UserConfig g_users;
int Users(UserConfig* users) {
    *users = g_users;
    return 0;
}
// Bits 0, 2 and 8. Bit 2 is also the one the test takes out of the user's local record right, so
// the manual record dialog meets a recording channel outside that right.
uint64_t Recording() { return 0x0105; }

void FillWeek() {
    g_schedule = RecordSchedule{};
    g_schedule.enabled = 1;
    g_schedule.allDay[0] = {1, RECORD_TYPE_TIME, 0};
    // Start minutes are fixed at 0: seg(2, 0, 6, 12, 30, ...) stores {6, 0, 12, 30}, which is
    // 06:00 to 12:30.
    auto seg = [](int d, int s, int h1, int h2, int m2, int type) {
        g_schedule.segments[d][s].time = {static_cast<uint8_t>(h1), 0, static_cast<uint8_t>(h2),
                                          static_cast<uint8_t>(m2)};
        g_schedule.segments[d][s].type = static_cast<uint8_t>(type);
    };
    seg(1, 0, 0, 8, 0, RECORD_TYPE_MOTION);
    seg(1, 1, 8, 18, 0, RECORD_TYPE_TIME);
    seg(2, 0, 6, 12, 30, RECORD_TYPE_ALARM);
    seg(3, 0, 9, 17, 0, RECORD_TYPE_MOTION_OR_ALARM);
    seg(4, 0, 12, 20, 0, RECORD_TYPE_MOTION_AND_ALARM);
    seg(5, 0, 22, 24, 0, RECORD_TYPE_TIME);
    g_schedule.allDay[6] = {1, RECORD_TYPE_MOTION_OR_ALARM, 0};
}

class RecordOnX : public ScreenTest {
protected:
    // The screen a menu button opens, steps run in it, then a screenshot.
    void FromMenu(const std::function<int()>& menu, int button, const char* name,
                  const std::function<void(HWND)>& steps = {}) {
        RunModal(menu, [&](HWND m) {
            // Queued before the command below, because that command is what opens the screen.
            OnNextDialog([&](HWND screen) {
                if (steps) steps(screen);
                Pump();
                ExpectWindowShowsFrame(name);
                SendMessage(screen, MSG_CLOSE, 0, 0);
            });
            SendMessage(m, MSG_COMMAND, static_cast<WPARAM>(button), 0);
            SendMessage(m, MSG_CLOSE, 0, 0);
        });
    }
    // Activates the sheet's page and returns its window, which the tests need because the buttons
    // 5112 and 4204 are commands of the page and not of the dialog.
    static HWND Page(HWND dialog, int index) {
        HWND sheet = GetDlgItem(dialog, 4143);
        SendMessage(sheet, PSM_SETACTIVEINDEX, index, 0);
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, index, 0));
    }
};

TEST_F(RecordOnX, TheRecordScreensShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    FillWeek();
    g_users = UserConfig{};
    std::strcpy(g_users.rows[0].name, "admin");
    // 0xFFFF without bit 2 is 0xFFFB: sixteen channels, the third one left out.
    g_users.rows[0].chanMask[CHAN_RIGHT_LOCAL_RECORD] = 0xFFFF & ~uint64_t{0x4};
    EngineOverride s(&EngineOps::GetRecordSchedule, Schedule);
    EngineOverride c1(&EngineOps::GetRecordCompress, Compress);
    EngineOverride c2(&EngineOps::GetEventCompress, Compress);
    EngineOverride c3(&EngineOps::GetSubStreamCompress, Compress);
    EngineOverride u(&EngineOps::GetUserConfig, Users);
    EngineOverride m(&EngineOps::GetManualRecordMask, Recording);
    auto system = [&] { return OpenSystemMenu(Host()); };
    FromMenu(system, IDC_SYS_RECORD, "record_stream_page");
    FromMenu(system, IDC_SYS_RECORD, "record_advanced_page", [](HWND d) { Page(d, 1); });
    FromMenu(system, IDC_SYS_RECORD, "record_schedule_page", [](HWND d) { Page(d, 2); });
    FromMenu(system, IDC_SYS_RECORD, "record_options", [&](HWND d) {
        HWND page = Page(d, 0);
        OnNextDialog([&](HWND options) {
            Pump();
            ExpectWindowShowsFrame("record_options_dialog");
            SendMessage(options, MSG_CLOSE, 0, 0);
        });
        SendMessage(page, MSG_COMMAND, 5112, 0);
    });
    FromMenu(system, IDC_SYS_RECORD, "record_schedule_page_after_edit", [&](HWND d) {
        HWND page = Page(d, 2);
        OnNextDialog([&](HWND edit) {
            SendDlgItemMessage(edit, 5889, CB_SETCURSEL, 1, 0);
            // The combo's change is notified by hand: code 1 in the high word, the control's id in
            // the low one.
            SendMessage(edit, MSG_COMMAND, (1u << 16) | 5889u, 0);
            Pump();
            ExpectWindowShowsFrame("schedule_edit_dialog");
            SendMessage(edit, MSG_COMMAND, IDCANCEL, 0);
        });
        SendMessage(page, MSG_COMMAND, 4204, 0);
    });
    FromMenu([&] { return OpenMainMenu(Host()); }, IDC_MAIN_RECORD, "manual_record");
    // The output stays switched for the rest of the test, so the shots of the second output come
    // last.
    UseOutput(DISP_DEV_CVBS);
    FromMenu([&] { return OpenMainMenu(Host()); }, IDC_MAIN_RECORD, "manual_record_second_output");
    FromMenu(system, IDC_SYS_RECORD, "record_schedule_page_second_output", [](HWND d) { Page(d, 2); });
}

}  // namespace
