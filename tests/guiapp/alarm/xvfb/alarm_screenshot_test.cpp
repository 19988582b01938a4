// The alarm screens (both source lists, both settings pages, the handling
// sheet's pages and the output chooser), opened from the settings menu with
// records and IP channels given through the engine seam, on a real X server
// (xvfb-run with SDL_VIDEODRIVER=x11): a screenshot of the host window taken
// by xwd must show the frame buffer pixel for pixel. With SVT_SHOTS_DIR set,
// the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "../alarm_fixture.h"
#include "alarm_handle_sheet.h"
#include "alarm_in_page.h"
#include "alarm_list.h"
#include "alarm_source_dialog.h"
#include "system_menu.h"
#include "window_shot.h"

namespace {

class AlarmOnX : public AlarmScreenTest {
protected:
    void SetUp() override {
        AlarmScreenTest::SetUp();
        g_alarm.ipMask = 0x5;
        g_alarm.hasIp = 0;
        g_alarm.online = {1};
        g_alarm.ipCounts[1] = {2, 2};
        g_alarm.ipCounts[3] = {1, 10};
        g_alarm.addresses[1] = "192.168.1.64";
        g_alarm.addresses[3] = "10.0.0.3";
        g_alarm.ins[0] = NamedIn("Front door", 0);
        g_alarm.ins[1] = NamedIn("Back door", 1);
        g_alarm.ins[0].handling = 1;
        g_alarm.ins[0].linkage.actions = ALARM_ACTION_POPUP | ALARM_ACTION_ALARM_OUT;
        g_alarm.ins[0].linkage.alarmOutMask = 0x1;
        g_alarm.ins[0].recordChannels = 0x5;
        g_alarm.ins[0].schedule.day[0][0] = {8, 0, 12, 0};
        g_alarm.ins[0].schedule.day[0][1] = {13, 30, 18, 0};
        g_alarm.ins[0].presetEnable[0] = 1;
        g_alarm.ins[0].presetNo[0] = 3;
        g_alarm.outs[0] = NamedOut("Siren", 2);
        g_alarm.outs[0].schedule.day[0][0] = {0, 0, 24, 0};
        g_alarm.outs[1] = NamedOut("Strobe", 7);
        g_alarm.presets[1] = 16;
        g_alarm.tracks[1] = 2;
    }
    // The alarm source dialog from the settings menu, steps in it.
    void InSource(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenSystemMenu(Host()); }, [&](HWND m) {
            OnNextDialog([&](HWND source) {
                steps(source);
                SendMessage(source, MSG_CLOSE, 0, 0);
            });
            SendMessage(m, MSG_COMMAND, static_cast<WPARAM>(IDC_SYS_ALARM), 0);
            SendMessage(m, MSG_CLOSE, 0, 0);
        });
    }
    static HWND Show(HWND dialog, int index) {
        HWND sheet = GetDlgItem(dialog, 4143);
        SendMessage(sheet, PSM_SETACTIVEINDEX, index, 0);
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, index, 0));
    }
    // Opens the settings sheet on row `row` of list page `page`.
    void OnRow(HWND source, int page, int row, const std::function<void(HWND sheet)>& steps) {
        HWND p = Show(source, page);
        SendMessage(GetDlgItem(p, IDC_ALARM_LIST), LVM_SELECTITEM, row, 0);
        OnNextDialog([&](HWND sheet) {
            steps(sheet);
            SendMessage(sheet, MSG_CLOSE, 0, 0);
        });
        SendMessage(p, MSG_COMMAND, IDC_ALARM_SOURCE_SETTINGS, 0);
    }
    void Shot(const char* name) {
        Pump();
        ExpectWindowShowsFrame(name);
    }
};

TEST_F(AlarmOnX, TheAlarmScreensShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    InSource([&](HWND source) {
        Show(source, 0);
        Shot("alarm_input_list");
        Show(source, 1);
        Shot("alarm_output_list");
        OnRow(source, 0, 0, [&](HWND sheet) {
            Shot("alarm_input_page");
            HWND in = Show(sheet, 0);
            OnNextDialog([&](HWND handle) {
                Shot("alarm_handle_channels");
                Show(handle, 1);
                Shot("alarm_handle_schedule");
                HWND actions = Show(handle, 2);
                Shot("alarm_handle_actions");
                OnNextDialog([&](HWND chooser) {
                    Shot("alarm_output_chooser");
                    SendMessage(chooser, MSG_CLOSE, 0, 0);
                });
                SendMessage(actions, MSG_COMMAND, IDC_ACTION_CHOOSE_OUTPUTS, 0);
                SendMessage(actions, MSG_COMMAND, IDCANCEL, 0);
            });
            SendMessage(in, MSG_COMMAND, IDC_ALARMIN_HANDLE, 0);
        });
        OnRow(source, 1, 0, [&](HWND) { Shot("alarm_output_page"); });
    });
    UseOutput(DISP_DEV_CVBS);
    InSource([&](HWND source) {
        Shot("alarm_input_list_second_output");
        OnRow(source, 1, 1, [&](HWND) { Shot("alarm_output_page_second_output"); });
    });
    // The handling sheet of a detection alarm has no channel page; it opens
    // from the picture settings of the main output.
    UseOutput(DISP_DEV_VGA);
    InvalidateRect(Host(), nullptr, TRUE);
    static PictureConfig s_pic;
    SetPicEditParam(&s_pic);
    SetLinkageSource(2, LINKAGE_SOURCE_TAMPER);
    RunModal([&] { return OpenAlarmHandleDialog(Host()); }, [&](HWND handle) {
        Shot("alarm_handle_tamper");
        SendMessage(handle, MSG_CLOSE, 0, 0);
    });
}

}  // namespace
