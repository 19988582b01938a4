// The manual alarm output, the exception settings, the alarm status list
// (on both outputs) and the ATM form, with outputs, states, exception
// records and status entries given through the engine seam, on a real X
// server (xvfb-run with SDL_VIDEODRIVER=x11): a screenshot of the host
// window taken by xwd must show the frame buffer pixel for pixel. With
// SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../alarm_fixture.h"
#include "alarm_exception_dialog.h"
#include "alarm_list.h"
#include "alarm_output_dialog.h"
#include "atm_set_dialog.h"
#include "exception_set_dialog.h"
#include "output_state.h"
#include "window_shot.h"

namespace {

std::vector<AlarmStatusEntry> g_entries;
const char kList[] = "entries";
ExceptionConfig g_block;

int Status(int, const void** list) {
    *list = kList;
    return static_cast<int>(g_entries.size());
}
const void* Item(const void*, int n) {
    return n >= 1 && n <= static_cast<int>(g_entries.size()) ? &g_entries[n - 1] : nullptr;
}
int LocalStates() { return 0x5; }
int IpStates(int) { return 0x2; }
int Block(ExceptionConfig* block) { return *block = g_block, 0; }

class AlarmStatusOnX : public AlarmScreenTest {
protected:
    void SetUp() override {
        AlarmScreenTest::SetUp();
        GetDeviceAbility()->alarmOutCount = 4;
        GetDeviceAbility()->analogChanCount = 16;
        g_alarm.ipMask = 0x4;
        g_alarm.ipCounts[3] = {1, 2};
        g_alarm.addresses[3] = "192.168.1.30";
        g_alarm.outs[0] = NamedOut("Siren");
        g_alarm.outs[1] = NamedOut("Strobe");
        g_alarm.outs[3 * 256 + 1] = NamedOut("Gate light");
        g_entries = {StatusEntry(11, 3, ""), StatusEntry(11, 18, "192.168.1.18"), StatusEntry(0, 17, "10.0.0.17"),
                     StatusEntry(9, 2, ""), StatusEntry(3, 0, "192.168.1.77"), StatusEntry(99, 1, "")};
        g_block = ExceptionConfig{};
        g_block.kinds[0].actions = ALARM_ACTION_AUDIO | ALARM_ACTION_ALARM_OUT;
        g_engineOps.GetAlarmStatusList = Status;
        g_engineOps.GetListItem = Item;
        g_engineOps.GetAlarmOutState = LocalStates;
        g_engineOps.GetIpAlarmOutState = IpStates;
        g_engineOps.GetExceptionConfig = Block;
    }
    void Shot(const char* name) {
        Pump();
        ExpectWindowShowsFrame(name);
    }
    void ShotOf(const std::function<int()>& open, const char* name,
                const std::function<void(HWND)>& before = {}) {
        RunModal(open, [&](HWND dialog) {
            if (before) before(dialog);
            Shot(name);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
};

TEST_F(AlarmStatusOnX, TheScreensShowTheFrameBuffer) {
    ShotOf([&] { return OpenAlarmOutputDialog(Host()); }, "alarm_manual_output", [](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_ALARM_LIST);
        SendMessage(list, LVM_SELECTITEM, 2, 0);
        NotifyParentEx(list, IDC_ALARM_LIST, SVN_HILIGHTCHANGE, 0);
    });
    ShotOf([&] { return OpenExceptionSetDialog(Host()); }, "alarm_exception_settings");
    ShotOf([&] { return OpenAlarmExceptionDialog(Host()); }, "alarm_status_list");
    ShotOf([&] { return OpenAtmSetDialog(Host()); }, "alarm_atm_form", [](HWND dialog) {
        SetDlgItemText(dialog, 5697, "10.1.1.9");
        SetDlgItemText(dialog, 5701, "CARD NO.");
    });
    UseOutput(DISP_DEV_CVBS);
    ShotOf([&] { return OpenAlarmExceptionDialog(Host()); }, "alarm_status_list_second_output");
}

}  // namespace
