// The upgrade sheet in the running window system, with a removable device,
// a file row and the engine's upgrade given through the engine seam: the
// refusals before a request, an accepted request (busy, progress, what is
// ignored meanwhile), its success and failures through the watcher stepped
// by the test, the sheet closed mid-upgrade, and the FTP page.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app_messages.h"
#include "backup_device.h"
#include "control.h"
#include "engine_fixture.h"
#include "gdi.h"
#include "gui_services.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "live_restart.h"
#include "shutdown_notice.h"
#include "sys_update_dialog.h"
#include "upgrade_device_fake.h"
#include "upgrade_watch.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

std::atomic<int> g_upgrading{0};
std::atomic<int> g_progress{0};
int g_ready = 1;

int Upgrading() { return g_upgrading; }
int Progress() { return g_progress; }
int DeviceReady(int) { return g_ready; }

UserConfig g_updateUsers;
int ServeUpdateUsers(UserConfig* users) {
    *users = g_updateUsers;
    return 0;
}

class SysUpdateTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        TerminateUpgradeWatch();
        SetUpgradeWatchPace(0, 3);  // stepped by the test; three idle polls
        g_upgrading = 0;
        g_progress = 0;
        g_ready = 1;
        g_updateUsers = UserConfig{};
        std::strcpy(g_updateUsers.rows[0].name, "admin");
        std::strcpy(g_updateUsers.rows[1].name, "guest");
        users_.emplace(&EngineOps::GetUserConfig, ServeUpdateUsers);
        upgrading_.emplace(&EngineOps::IsUpgrading, Upgrading);
        progress_.emplace(&EngineOps::GetUpgradeProgress, Progress);
        device_.emplace(DeviceReady);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        TerminateUpgradeWatch();
        device_.reset();
        progress_.reset();
        upgrading_.reset();
        users_.reset();
        SetPowerKeyDownFlag(0);
        ScreenTest::TearDown();
    }

    static HWND Page(HWND dialog, int index) {
        HWND sheet = GetDlgItem(dialog, IDC_UPDATE_SHEET);
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, static_cast<WPARAM>(index), 0));
    }
    // One row in the page's file list, highlighted.
    static void HighlightFile(HWND page, const char* name) {
        HWND list = GetDlgItem(page, IDC_BACKUP_FILE_LIST);
        ListViewItemInfo row{};
        auto* item = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&row)));
        ListViewSubItemInfo cell{};
        cell.text = const_cast<char*>(name);
        SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
        SendMessage(list, LVM_SELECTITEM, 0, reinterpret_cast<LPARAM>(item));
    }
    void InSheet(const std::function<void(HWND dialog, HWND page)>& steps) {
        RunModal([&] { return OpenSysUpdateDialog(Host()); }, [&](HWND dialog) { steps(dialog, Page(dialog, 0)); });
    }
    // A file highlighted and "update" pressed: the request accepted.
    void Request(HWND page) {
        HighlightFile(page, "firmware.bin");
        ClickControl(page, IDC_UPDATE_START);
        ASSERT_EQ(GetUpgradeBusyFlag() & 0xFF, 1);
        ASSERT_EQ(IsUpgradeWatchRunning(), 1);
    }
    // Points of a page's progress bar, on the screen: its middle line, a
    // fifth of the way in and four fifths.
    struct BarPoints {
        int y, early, late;
    };
    static BarPoints BarOf(HWND page) {
        HWND bar = GetDlgItem(page, IDC_UPDATE_PROGRESS);
        Rect rc{};
        GetClientRect(bar, &rc);
        ClientToScreen(bar, &rc.left, &rc.top);
        ClientToScreen(bar, &rc.right, &rc.bottom);
        return {(rc.top + rc.bottom) / 2, rc.left + (rc.right - rc.left) / 5, rc.left + (rc.right - rc.left) * 4 / 5};
    }
    static bool Visible(HWND page, int id) {
        HWND child = GetDlgItem(page, id);
        return child != HWND_INVALID && child && (child->Style & STYLE_VISIBLE);
    }

    std::optional<EngineOverride<decltype(EngineOps::GetUserConfig)>> users_;
    std::optional<EngineOverride<decltype(EngineOps::IsUpgrading)>> upgrading_;
    std::optional<EngineOverride<decltype(EngineOps::GetUpgradeProgress)>> progress_;
    std::optional<upgrade_fake::UsbDevice> device_;
};

TEST_F(SysUpdateTest, UpdateIsRefusedWithoutAFileADeviceTheRightOrWhileTheEngineUpgrades) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no row
        int ready, engineBusy, user;
        const char* section;
        const char* key;
    } cases[] = {
        {"no row", nullptr, 1, 0, 0, "alarmset", "itemselect"},
        {"engine upgrading", "firmware.bin", 1, 1, 0, "sysupdate", "updating_err"},
        {"device not ready", "firmware.bin", 0, 0, 0, "searchresult", "nodeviceerrorhint"},
        {"no right", "firmware.bin", 1, 0, 1, "userset", "permission"},
        {"name leaving the device", "../../etc/passwd", 1, 0, 0, "searchresult", "errinvalidarg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_ready = c.ready;
        g_upgrading = c.engineBusy;
        SetCurUserLogin(c.user, c.user + 1);
        const size_t before = Boxes().size();
        InSheet([&](HWND dialog, HWND page) {
            if (c.file) HighlightFile(page, c.file);
            AnswerNextBox(IDOK);
            ClickControl(page, IDC_UPDATE_START);
            EXPECT_EQ(GetUpgradeBusyFlag() & 0xFF, 0);
            EXPECT_EQ(IsUpgradeWatchRunning(), 0);
            EXPECT_FALSE(Visible(page, IDC_UPDATE_PROGRESS));
            ClickControl(page, IDCANCEL);
            EXPECT_FALSE(IsWindow(dialog)) << "cancel closes the idle sheet";
        });
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().back().text, Caption(c.section, c.key));
    }
}

TEST_F(SysUpdateTest, TheBottomRowButtonsStayOnThePageOfEitherOutput) {
    for (const int output : {GetCvbsDispDev(), GetMainDispDev()}) {  // the main output last: it stays current
        SCOPED_TRACE(output);
        UseOutput(output);
        for (int index : {0, 1}) {
            SCOPED_TRACE(index);
            InSheet([&](HWND dialog, HWND) {
                HWND page = Page(dialog, index);
                Rect client{}, cancel{}, update{};
                ASSERT_TRUE(GetClientRect(page, &client));
                ASSERT_TRUE(GetWindowRect(GetDlgItem(page, IDCANCEL), &cancel));
                ASSERT_TRUE(GetWindowRect(GetDlgItem(page, IDC_UPDATE_START), &update));
                for (const Rect& rc : {cancel, update}) {
                    EXPECT_GE(rc.left, 0);
                    EXPECT_LE(rc.right, client.right);
                    EXPECT_LE(rc.bottom, client.bottom);
                }
                EXPECT_FALSE(DoesIntersect(&cancel, &update)) << update.left << ".." << update.right << " " << cancel.left << ".." << cancel.right;
                SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
        }
    }
}

TEST_F(SysUpdateTest, AnAcceptedRequestKeepsTheSheetOpenAndShowsTheEnginesProgress) {
    InSheet([&](HWND dialog, HWND page) {
        EXPECT_EQ(GetDevFilesMode(), DEV_FILES_UPGRADE);
        EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, IDCANCEL)) << GetDlgCtrlID(GetFocusChild(page));
        Rect listBefore{};
        GetWindowRect(GetDlgItem(page, IDC_BACKUP_FILE_LIST), &listBefore);
        Request(page);
        EXPECT_TRUE(Visible(page, IDC_UPDATE_TEXT));
        EXPECT_TRUE(Visible(page, IDC_UPDATE_PROGRESS));
        {
            // The bar under its text leaves the list's header in sight: the
            // list begins below it and keeps its foot.
            Rect bar{}, list{};
            GetWindowRect(GetDlgItem(page, IDC_UPDATE_PROGRESS), &bar);
            GetWindowRect(GetDlgItem(page, IDC_BACKUP_FILE_LIST), &list);
            EXPECT_FALSE(DoesIntersect(&bar, &list));
            EXPECT_EQ(list.bottom, listBefore.bottom);
            EXPECT_EQ(list.left, listBefore.left);
            EXPECT_EQ(list.right, listBefore.right);
        }
        EXPECT_EQ(GetUpgradePage(), page);
        EXPECT_EQ(GetUpgradeRequested(), 1);
        // Nothing ends the sheet meanwhile.
        ClickControl(page, IDCANCEL);
        PressKey(KEY_ESC);
        SendMessage(dialog, MSG_NCLBUTTONDBLCLK, 0, 0);
        EXPECT_TRUE(IsWindow(dialog));
        // A second press starts nothing new: it is told an upgrade runs.
        AnswerNextBox(IDOK);
        ClickControl(page, IDC_UPDATE_START);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes().back().text, Caption("sysupdate", "updating_err"));
        EXPECT_EQ(GetUpgradePage(), page);
        // The engine takes the request up; its progress reaches the bar on
        // each tick of the page's timer.
        g_upgrading = 1;
        ASSERT_EQ(StepUpgradeWatch(), 1);
        const BarPoints bar = BarOf(page);
        const int y = bar.y, early = bar.early, late = bar.late;
        g_progress = 40;
        FireTimer(page, TIMER_REFRESH);
        const uint32_t filled = Pixel(early, y), empty = Pixel(late, y);
        EXPECT_NE(filled, empty) << "40 %: the bar's left part only";
        g_progress = 90;
        FireTimer(page, TIMER_REFRESH);
        EXPECT_EQ(Pixel(late, y), filled) << "90 %: filled past four fifths";
        // It ends at 100: the restart notice, busy until the interface
        // restarts after it.
        g_progress = 100;
        g_upgrading = 0;
        int noticeKind = -1;
        OnNextDialog([&](HWND notice) {
            noticeKind = g_shutdownNoticeKind;
            EXPECT_EQ(GetPowerKeyDownFlag(), 1);
            PressKey(KEY_ESC);  // keys do not close it
            EXPECT_TRUE(IsWindow(notice));
            FireTimer(notice, TIMER_NOTICE_CLOSE);
        });
        ASSERT_EQ(StepUpgradeWatch(), 1);
        Pump();
        EXPECT_EQ(noticeKind, SHUTDOWN_NOTICE_UPGRADE_REBOOT);
        EXPECT_EQ(GetInterfaceRestartPending(), 1);
        EXPECT_EQ(GetUpgradeBusyFlag() & 0xFF, 0);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    EXPECT_EQ(IsUpgradeWatchRunning(), 0);
}

// A failed upgrade says why over a bar that shows how far the engine got:
// where it stopped, or nothing at all for a request the engine never took
// up (whatever its progress reads meanwhile: the simulated engine's reads
// 100); the "updating" text goes, and the sheet can close again.
TEST_F(SysUpdateTest, AFailedUpgradeShowsWhyOverTheBarOfWhatHappened) {
    struct Case {
        const char* name;
        bool takenUp;
        int progress;  // what the engine's progress reads
        const char* key;
        bool earlyFilled;  // a fifth of the bar in, and four fifths
        bool lateFilled;
    } cases[] = {
        {"stopped at 70", true, 70, "update_failed", true, false},
        {"never taken up", false, 100, "update_notstarted", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_upgrading = 0;
        g_progress = 0;
        InSheet([&](HWND dialog, HWND page) {
            Request(page);
            Pump();
            const BarPoints bar = BarOf(page);
            const int y = bar.y, early = bar.early, late = bar.late;
            const uint32_t empty = Pixel(early, y);
            ASSERT_EQ(Pixel(late, y), empty) << "the bar starts empty";
            g_progress = c.progress;
            if (c.takenUp) {
                g_upgrading = 1;
                StepUpgradeWatch();
                FireTimer(page, TIMER_REFRESH);
                g_upgrading = 0;
                StepUpgradeWatch();
            } else {
                for (int i = 0; i < 3; ++i) {
                    FireTimer(page, TIMER_REFRESH);
                    StepUpgradeWatch();
                }
            }
            EXPECT_EQ(GetUpgradeBusyFlag() & 0xFF, 0) << "cleared before the message arrives";
            EXPECT_TRUE(IsTimerInstalled(page, TIMER_REFRESH));
            bool looked = false;
            AnswerNextBox(IDOK, [&](HWND) {
                looked = true;
                EXPECT_EQ(Pixel(early, y) != empty, c.earlyFilled) << "a fifth in, under the box";
                EXPECT_EQ(Pixel(late, y) != empty, c.lateFilled) << "four fifths in, under the box";
                EXPECT_FALSE(Visible(page, IDC_UPDATE_TEXT)) << "nothing says it is upgrading";
            });
            Pump();
            EXPECT_TRUE(looked);
            EXPECT_FALSE(IsTimerInstalled(page, TIMER_REFRESH)) << "the end stops the progress timer";
            ClickControl(page, IDCANCEL);
            EXPECT_FALSE(IsWindow(dialog));
        });
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, Caption("sysupdate", c.key));
        EXPECT_EQ(IsUpgradeWatchRunning(), 0);
    }
}

// Every press of "update" in one opening of the sheet answers, on both
// pages: one while the request runs is told an upgrade runs, and one after
// a failed request starts the next with its bar, which follows the engine
// and ends with its own answer. A watch that had ended stood in the way of
// the next, and every press after the first answer said nothing at all.
TEST_F(SysUpdateTest, EveryPressOfUpdateAnswersOnBothPagesTheSecondToo) {
    struct Request {
        const char* name;
        bool takenUp;  // else the recorder never starts it
        const char* key;
    } requests[] = {{"never taken up", false, "update_notstarted"}, {"stopped at 70", true, "update_failed"}};
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index == 0 ? "local page" : "FTP page");
        InSheet([&](HWND dialog, HWND) {
            SendMessage(GetDlgItem(dialog, IDC_UPDATE_SHEET), PSM_SETACTIVEINDEX, static_cast<WPARAM>(index), 0);
            HWND page = Page(dialog, index);
            if (index == 0) HighlightFile(page, "firmware.bin");
            else SendMessage(GetDlgItem(page, IDC_UPDATE_FTP_ADDRESS), MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("10.0.0.1"));
            for (const Request& r : requests) {
                SCOPED_TRACE(r.name);
                g_upgrading = 0;
                g_progress = 0;
                const size_t boxes = Boxes().size();
                ClickControl(page, IDC_UPDATE_START);
                ASSERT_EQ(GetUpgradeBusyFlag() & 0xFF, 1) << "the press was not taken up";
                EXPECT_EQ(Boxes().size(), boxes);
                EXPECT_EQ(IsUpgradeWatchRunning(), 1);
                EXPECT_TRUE(IsTimerInstalled(page, TIMER_REFRESH));
                EXPECT_TRUE(Visible(page, IDC_UPDATE_PROGRESS));
                if (index == 0) EXPECT_TRUE(Visible(page, IDC_UPDATE_TEXT));
                Pump();
                const BarPoints bar = BarOf(page);
                const uint32_t empty = Pixel(bar.early, bar.y);
                AnswerNextBox(IDOK);
                ClickControl(page, IDC_UPDATE_START);
                ASSERT_EQ(Boxes().size(), boxes + 1);
                EXPECT_EQ(Boxes().back().text, Caption("sysupdate", "updating_err"));
                if (r.takenUp) {
                    g_upgrading = 1;
                    ASSERT_EQ(StepUpgradeWatch(), 1);
                    g_progress = 70;
                    FireTimer(page, TIMER_REFRESH);
                    EXPECT_NE(Pixel(bar.early, bar.y), empty) << "the bar follows this request's upgrade";
                    g_upgrading = 0;
                    ASSERT_EQ(StepUpgradeWatch(), 1);
                } else {
                    for (int i = 0; i < 3; ++i) ASSERT_EQ(StepUpgradeWatch(), 1);
                }
                AnswerNextBox(IDOK);
                Pump();
                ASSERT_EQ(Boxes().size(), boxes + 2);
                EXPECT_EQ(Boxes().back().text, Caption("sysupdate", r.key));
                EXPECT_EQ(GetUpgradeBusyFlag() & 0xFF, 0);
            }
            ClickControl(page, IDCANCEL);
            EXPECT_FALSE(IsWindow(dialog));
        });
    }
    EXPECT_EQ(IsUpgradeWatchRunning(), 0);
}

TEST_F(SysUpdateTest, TheSheetClosedMidUpgradeStopsTheWatcher) {
    // As the program's end does: the window goes while the engine upgrades.
    InSheet([&](HWND dialog, HWND page) {
        Request(page);
        g_upgrading = 1;
        StepUpgradeWatch();
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    EXPECT_EQ(IsUpgradeWatchRunning(), 0);
    EXPECT_EQ(StepUpgradeWatch(), 0);
    EXPECT_TRUE(Boxes().empty()) << "a stopped watcher reports nothing";
}

TEST_F(SysUpdateTest, WhileBusyTheOutputStaysAndTheIdleTimeoutClosesNothing) {
    const int output = GetCurDispDev();
    SetUpgradeBusyFlag(1);
    // Asked of the desktop and answered before busy goes again: a request
    // still queued would switch later, in the next test.
    SendMessage(__gui_hwnd_desktop, MSG_DT_SWITCHOUTPUT, 0, 0);
    Pump();
    EXPECT_EQ(GetCurDispDev(), output);
    EXPECT_EQ(IsIdleTimeoutAllowed(output), 0);
    SetUpgradeBusyFlag(0);
    EXPECT_EQ(IsIdleTimeoutAllowed(output), 1);
}

// The FTP page's "update" answers as the local page's does: an address
// that is not one is refused with the address hint (the focus on the field),
// a server's address starts the request, and the engine that never takes it
// up is reported. Typed and clicked as a user does.
TEST_F(SysUpdateTest, TheFtpPageHandsOnItsServerAddressOrSaysWhyNot) {
    EngineCallLog log;
    InSheet([&](HWND dialog, HWND) {
        HWND sheet = GetDlgItem(dialog, IDC_UPDATE_SHEET);
        SendMessage(sheet, PSM_SETACTIVEINDEX, 1, 0);
        HWND ftp = Page(dialog, 1);
        HWND field = GetDlgItem(ftp, IDC_UPDATE_FTP_ADDRESS);
        ASSERT_NE(field, HWND_INVALID);
        AnswerNextBox(IDOK);
        ClickControl(ftp, IDC_UPDATE_START);  // the field is empty
        ASSERT_EQ(Boxes().size(), 1u);
        char wanted[160] = {};
        std::snprintf(wanted, sizeof wanted, Caption("useroperation", "validwanted").c_str(),
                      Caption("netset", "ip").c_str());
        EXPECT_EQ(Boxes().back().text, wanted);
        EXPECT_EQ(IsUpgradeWatchRunning(), 0);
        EXPECT_EQ(GetFocusChild(ftp), field);

        SendMessage(field, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("192.168.100.200"));
        char text[64] = {};
        SendMessage(field, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "192.168.100.200");
        EXPECT_LE(std::strlen(text), static_cast<size_t>(FTP_ADDRESS_CHARS));
        ClickControl(ftp, IDC_UPDATE_START);
        EXPECT_EQ(GetUpgradeBusyFlag() & 0xFF, 1);
        EXPECT_EQ(IsUpgradeWatchRunning(), 1);
        EXPECT_EQ(GetUpgradePage(), ftp);
        EXPECT_TRUE(Visible(ftp, IDC_UPDATE_PROGRESS));
        EXPECT_TRUE(Visible(ftp, IDC_UPDATE_FTP_LABEL)) << "the field's label stays";
        // The engine never starts: its progress reading 100 fills nothing.
        Pump();
        const BarPoints bar = BarOf(ftp);
        const int x = bar.early, y = bar.y;
        const uint32_t empty = Pixel(x, y);
        g_progress = 100;
        for (int i = 0; i < 3; ++i) {
            FireTimer(ftp, TIMER_REFRESH);
            StepUpgradeWatch();
        }
        AnswerNextBox(IDOK, [&](HWND) { EXPECT_EQ(Pixel(x, y), empty) << "the bar filled for an upgrade never started"; });
        Pump();
        EXPECT_TRUE(Visible(ftp, IDC_UPDATE_FTP_LABEL));
        EXPECT_EQ(Boxes().back().text, Caption("sysupdate", "update_notstarted"));
        ClickControl(ftp, IDCANCEL);
        EXPECT_FALSE(IsWindow(dialog));
    });
    bool closed = false;
    for (const EngineCallRecord& r : log.Take()) closed |= r.op == "EngineCloseBackupDevices";
    EXPECT_TRUE(closed);
}

// Opened without a removable device, the local page says so at once, over
// the sheet with its empty device list, as the browser of configuration
// files says it; its "Device" says so again. With a device it opens in
// silence. It said nothing: the empty list was all a user saw.
TEST_F(SysUpdateTest, OpenedWithoutADeviceTheLocalPageSaysSoAsTheBrowserOfFilesDoes) {
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device ? "a device" : "no device");
        if (!device) device_.reset();  // the engine's own answer: no removable device
        else device_.emplace(DeviceReady);
        const size_t boxes = Boxes().size();
        bool over = false;
        if (!device)
            AnswerNextBox(IDOK, [&](HWND box) {
                const HWND sheet = GetHosting(box);
                over = sheet && sheet != HWND_INVALID && IsWindowVisible(sheet) && IsWindowVisible(Page(sheet, 0)) &&
                       SendDlgItemMessage(Page(sheet, 0), IDC_BACKUP_DEV_COMBO, CB_GETCOUNT, 0, 0) == 0;
            });
        InSheet([&](HWND dialog, HWND page) {
            ASSERT_EQ(Boxes().size(), boxes + (device ? 0 : 1));
            if (!device) {
                EXPECT_EQ(Boxes().back().text, Caption("searchresult", "nodeviceerrorhint"));
                EXPECT_TRUE(over) << "the box is not over the opened sheet";
                AnswerNextBox(IDOK);
                ClickControl(page, IDC_UPDATE_DEVICE);
                ASSERT_EQ(Boxes().size(), boxes + 2);
                EXPECT_EQ(Boxes().back().text, Caption("searchresult", "nodeviceerrorhint"));
            }
            ClickControl(page, IDCANCEL);
            EXPECT_FALSE(IsWindow(dialog));
        });
    }
}

TEST(SysUpdateLayout, EveryLookupIsAnswered) {
    ExpectLayoutLookups({{"sysupdate", "update"},         {"sysupdate", "updating"},      {"sysupdate", "ftp_static"},
                         {"sysupdate", "ftp_address"},    {"sysupdate", "updating_err"},  {"sysupdate", "update_failed"},
                         {"sysupdate", "update_notstarted"}, {"searchlog", "localupdate"}, {"searchresult", "device"},
                         {"alarmset", "itemselect"},      {"manualrecord", "hint"},       {"commons", "cancel"},
                         {"shutdown", "upgraderebooting"}});
}

}  // namespace
