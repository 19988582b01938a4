// The log search, a search over an engine that holds entries of every kind
// with the result list it opens, and the entry detail (a remote operation
// with its description and a disk S.M.A.R.T. entry) on a real X server
// (run under xvfb-run with SDL_VIDEODRIVER=x11): a screenshot of the host
// window taken by xwd must show the frame buffer pixel for pixel. With
// SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../log_fixture.h"
#include "control.h"
#include "log_detail_dialog.h"
#include "log_result_dialog.h"
#include "log_search_dialog.h"
#include "log_types.h"
#include "screen_shots.h"
#include "window_shot.h"

namespace {

std::vector<LogEntry> EveryKind() {
    const int day = 1765785600;  // 2025-12-15 08:00
    LogEntry remote = MakeEntry(day + 60, 3, 112);
    remote.remoteHost = 0xC0A80117;
    PutText(remote.remoteUser, sizeof remote.remoteUser, "admin");
    remote.paramType = 8;
    remote.descriptionLength = 1;
    PutText(remote.description, sizeof remote.description,
            "Remote login from 192.168.1.23 by admin. The session took the network settings page and left "
            "them as they were.");
    LogEntry local = MakeEntry(day + 120, 3, 82);
    PutText(local.localUser, sizeof local.localUser, "operator");
    local.paramType = 2;
    local.channel = 3;
    LogEntry alarm = MakeEntry(day + 300, 1, 1);
    alarm.alarmIn = 2 * 256 + 1;
    LogEntry disk = MakeEntry(day + 900, 2, 36);
    disk.disk = 1;
    LogEntry smart = MakeEntry(day + 1800, 4, LOG_MINOR_HDD_SMART);
    smart.disk = 2;
    LogEntry motion = MakeEntry(day + 2400, 1, 3);
    motion.channel = 5;
    LogEntry unknown = MakeEntry(day + 3000, 5, 7);
    return {remote, local, alarm, disk, smart, motion, unknown};
}

class LogScreensOnX : public ModalShots<LogScreenTest> {
};

TEST_F(LogScreensOnX, TheSearchTheResultListAndTheDetailShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    LogEngine::entries = EveryKind();
    Shot([&] { return OpenLogSearchDialog(Host()); }, "log_search", [&](HWND dialog) {
        HWND major = GetDlgItem(dialog, IDC_LOG_MAJOR_TYPE);
        SendMessage(major, CB_SETCURINDEX, LOG_MAJOR_OPERATION, 0);
        SendMessage(dialog, MSG_COMMAND, (CBN_SELCHANGE << 16) | IDC_LOG_MAJOR_TYPE, reinterpret_cast<LPARAM>(major));
    });
    // The search's own button opens the list of what the engine found.
    Shot([&] { return OpenLogSearchDialog(Host()); }, "log_search_after", [&](HWND dialog) {
        OnNextDialog([&](HWND list) {
            SendDlgItemMessage(list, IDC_LOG_LIST, LVM_SELECTITEM, 1, 0);
            Pump();
            ExpectWindowShowsFrame("log_results");
            SendMessage(list, MSG_CLOSE, 0, 0);
        });
        ClickControl(dialog, IDC_LOG_SEARCH);
    });
    SetSelectedLogIndex(1);
    Shot([&] { return OpenLogDetailDialog(Host()); }, "log_detail_remote");
    SetSelectedLogIndex(5);
    Shot([&] { return OpenLogDetailDialog(Host()); }, "log_detail_smart");
}

}  // namespace
