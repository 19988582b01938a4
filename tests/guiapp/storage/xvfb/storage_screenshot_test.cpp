// The disk screens (the disk manager's three pages, the HDD settings of a
// network disk, the network disk dialog after an iSCSI search, a format held
// half-way and its result), opened from the main menu with disks given
// through the engine seam, on a real X server (xvfb-run with
// SDL_VIDEODRIVER=x11): a screenshot of the host window taken by xwd must
// show the frame buffer pixel for pixel. With SVT_SHOTS_DIR set, the
// screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "../storage_fixture.h"
#include "app_messages.h"
#include "format_dialog.h"
#include "gui_state.h"
#include "main_menu.h"
#include "net_hdd_dialog.h"
#include "window_shot.h"

namespace {

std::mutex g_m;
std::condition_variable g_cv;
int g_entered = 0;
bool g_release = false;

int HeldFormat(int, int, int, int) {
    std::unique_lock<std::mutex> lock(g_m);
    ++g_entered;
    g_cv.notify_all();
    g_cv.wait(lock, [] { return g_release; });
    return 0;
}
int Progress(int, int) { return 45; }

class StorageOnX : public StorageTest {
protected:
    // The disk manager from the main menu, steps run in it, then a shot.
    void FromMenu(const char* name, const std::function<void(HWND)>& steps = {}) {
        RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND menu) {
            OnNextDialog([&](HWND screen) {
                if (steps) steps(screen);
                Pump();
                if (name) ExpectWindowShowsFrame(name);
                SendMessage(screen, MSG_CLOSE, 0, 0);
            });
            SendMessage(menu, MSG_COMMAND, IDC_MAIN_DISK, 0);
            SendMessage(menu, MSG_CLOSE, 0, 0);
        });
    }
};

TEST_F(StorageOnX, TheDiskScreensShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    HddInfo ro = MakeDisk(1, 0);
    ro.readOnly = 1;
    ro.group = 2;
    HddInfo nas = MakeDisk(17, 0, HDD_TYPE_NFS);
    nas.capacity = 2 * 1024 * 1024;
    g_storage.disks = {MakeDisk(0), ro, MakeDisk(2, 1), MakeDisk(9, 3), nas, MakeDisk(20, 6, HDD_TYPE_ISCSI)};
    g_storage.net.entries[1].address = 0xC0A80105;
    std::strcpy(g_storage.net.entries[1].path, "nvr/records");
    g_storage.netMask = (1 << 1) | (1 << 4);
    g_storage.groupMask = 0x7E;
    g_storage.groupChannels[1] = 0x0F;
    g_storage.smart.enabled = 1;
    g_storage.targets = {"iqn.2026-01.store:cam1", "iqn.2026-01.store:cam2"};
    g_engineOps.FormatHdd = HeldFormat;
    g_engineOps.GetHddFormatProgress = Progress;

    FromMenu("diskmanager_list", [](HWND d) { CheckRows(Page(d, 0), {0, 2}); });
    FromMenu("diskmanager_smart", [](HWND d) { Page(d, 1); });
    FromMenu("diskmanager_groups", [](HWND d) { Page(d, 2); });
    FromMenu("diskmanager_after_set", [&](HWND d) {
        HWND page = Page(d, 0);
        CheckRows(page, {4});
        OnNextDialog([&](HWND set) {
            Pump();
            ExpectWindowShowsFrame("hddset_network_disk");
            SendMessage(set, MSG_CLOSE, 0, 0);
        });
        SendMessage(page, MSG_COMMAND, IDC_DISK_SET, 0);
    });
    FromMenu(nullptr, [&](HWND d) {
        HWND page = Page(d, 0);
        OnNextDialog([&](HWND add) {
            SendDlgItemMessage(add, IDC_NETHDD_TYPE, CB_SETCURINDEX, NET_HDD_TYPE_ISCSI, 0);
            SendMessage(add, MSG_COMMAND, IDC_NETHDD_TYPE | (CBN_SELCHANGE << 16), 0);
            SetDlgItemText(add, IDC_NETHDD_ADDRESS, "192.168.1.40");
            SendMessage(add, MSG_COMMAND, IDC_NETHDD_SEARCH, 0);
            Pump();
            ExpectWindowShowsFrame("nethdd_iscsi_targets");
            SendMessage(add, MSG_CLOSE, 0, 0);
        });
        SendMessage(page, MSG_COMMAND, IDC_DISK_ADD, 0);
    });
    FromMenu(nullptr, [&](HWND d) {
        HWND page = Page(d, 0);
        CheckRows(page, {0, 2});
        OnNextDialog([&](HWND format) {
            Pump();
            ExpectWindowShowsFrame("format_prompt");
            SendMessage(format, MSG_COMMAND, 4101, 0);
            for (;;) {
                {
                    std::lock_guard<std::mutex> lock(g_m);
                    if (g_entered >= 1) break;
                }
                Pump();
            }
            FireTimer(format, TIMER_REFRESH);
            Pump();
            ExpectWindowShowsFrame("format_running");
            {
                std::lock_guard<std::mutex> lock(g_m);
                g_release = true;
                g_cv.notify_all();
            }
            while (GetFormatState() != FORMAT_STATE_DONE) Pump();
            Pump();
            ExpectWindowShowsFrame("format_done");
            SendMessage(format, MSG_COMMAND, IDCANCEL, 0);
        });
        SendMessage(page, MSG_COMMAND, IDC_DISK_FORMAT, 0);
    });
}

}  // namespace
