// The camera list and the screens it and the output settings open, on a
// real X server (xvfb-run with SDL_VIDEODRIVER=x11): analog and IP
// channels, found devices and output layouts come through the engine seam.
// A screenshot of the host window taken by xwd must show the frame buffer
// pixel for pixel. With SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "analog_group_dialog.h"
#include "../camera_fixture.h"
#include "camera_source_dialog.h"
#include "channel_seq_dialog.h"
#include "ip_channel_dialog.h"
#include "ipc_search_dialog.h"
#include "live_view_fixture.h"
#include "preview_set_dialog.h"
#include "shared_screen_state.h"
#include "window_shot.h"

namespace {

// Builds sample devices and IP channel records, puts them into the shared g_camera state that the
// engine seam reads, then drives the dialogs and compares each screen with the frame buffer. The
// fixture installs the seam and fills g_camera before each test. Each test opens a top dialog
// through RunModal and works its controls by message. A child dialog's handler is registered with
// OnNextDialog before the command that opens it, and the handler takes its shot and closes its own
// dialog.
IpcSearchEntry Device(uint32_t address, int vendor, unsigned type, const char* serial) {
    IpcSearchEntry e{};
    std::snprintf(e.serial, sizeof e.serial, "%s", serial);
    e.address = address;
    // The last byte follows the address, so the three sample devices get different MACs:
    // 0xC0A80140 ends in 0x40, the others in 0x50 and 0x51.
    const uint8_t mac[6] = {0x00, 0x40, 0x8c, 0x12, 0x34, static_cast<uint8_t>(address & 0xFF)};
    std::memcpy(e.mac, mac, 6);
    const uint8_t mask[4] = {255, 255, 255, 0};
    std::memcpy(e.netmask, mask, 4);
    e.port = vendor == 0 ? 8000 : 80;
    e.deviceType = type;
    e.channels = 1;
    std::snprintf(e.firmware, sizeof e.firmware, "V5.2.0 build 140721");
    e.vendor = static_cast<uint16_t>(vendor);
    return e;
}

IpChannelConfig Camera(const char* address, int port, int vendor, const char* user) {
    IpChannelConfig r{};
    std::snprintf(r.address, sizeof r.address, "%s", address);
    r.port = port;
    r.vendor = static_cast<uint16_t>(vendor);
    std::snprintf(r.user, sizeof r.user, "%s", user);
    r.cameraChannel = 1;
    return r;
}

class CameraListOnX : public LiveViewTest {
protected:
    // The base set-up runs first, then the engine scope goes in, and only then are the g_camera
    // records filled.
    void SetUp() override {
        LiveViewTest::SetUp();
        engine_.emplace();
        for (int c = 1; c <= 16; ++c) g_camera.names[c] = "Camera " + std::to_string(c);
        g_camera.disabled = {6, 7};
        // Bits 0 and 2 are set, which matches the two records below, 1 and 3: bit n - 1 stands for
        // record n.
        g_camera.ipMask = 0x5;
        g_camera.ipCount = 8;
        g_camera.ipRecords[1] = Camera("192.168.1.64", 8000, 0, "admin");
        g_camera.ipRecords[3] = Camera("192.168.1.80", 80, 3, "root");
        g_camera.ipStates[1] = 1;
        // The loop above names channels 1 to 16, so 17 is the first number after them; 19 below
        // likewise lines up with record 3.
        g_camera.names[17] = "Gate";
        g_camera.unreadablePictures.insert(19);
        g_camera.found = {Device(0xC0A80140, 0, 0x1001, "DS2CD0123456789"), Device(0xC0A80150, 3, 0x2100, "AX00112233"),
                          Device(0xC0A80151, 5, 0x300, "BO-778899")};
        // The six slots hold 0, 2, 4, 6, 8 and 10, so from the second slot on the stored value
        // differs from the slot's index.
        for (int s = 0; s < 6; ++s) g_camera.previews[GetCurDispDev()].rows[3][s] = static_cast<uint8_t>(s * 2);
        g_camera.previews[GetCurDispDev()].layout = PREVIEW_LAYOUT_6;
        g_camera.previews[GetCurDispDev()].dwellTime = 2;
        SetCamSourceEditable(1);
    }
    // Undoes SetUp in reverse: the engine scope ends while the base fixture is still up.
    void TearDown() override {
        engine_.reset();
        LiveViewTest::TearDown();
    }
    // Returns void because gtest's fatal assertions can only stand in a function without a result.
    static void Check() {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
        ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    }
    // Optional so that TearDown can end the scope itself; a plain member would live until the
    // fixture's destructor, after the base TearDown.
    std::optional<CameraEngineScope> engine_;
};

TEST_F(CameraListOnX, TheCameraListAndItsDialogsShowTheFrameBuffer) {
    Check();
    RunModal([&] { return OpenCameraSourceDialog(View()); }, [&](HWND dialog) {
        // The index counts from zero, so 16 is the seventeenth row, past the sixteen named
        // cameras. The inner message finds the item and the outer one selects it.
        SendDlgItemMessage(dialog, IDC_CAMSRC_LIST, LVM_SELECTITEM, 0,
                           SendDlgItemMessage(dialog, IDC_CAMSRC_LIST, LVM_GETITEMBYINDEX, 16, 0));
        // The list's notification handler is called directly, as if the row had been clicked, so
        // the dialog follows the new selection before the shot.
        CamSourceListNotify(GetDlgItem(dialog, IDC_CAMSRC_LIST), IDC_CAMSRC_LIST, LVN_ITEMCLICK, 0);
        Pump();
        ExpectWindowShowsFrame("camera_list");

        OnNextDialog([&](HWND group) {
            Pump();
            ExpectWindowShowsFrame("analog_group");
            SendMessage(group, MSG_CLOSE, 0, 0);
        });
        SendMessage(dialog, MSG_COMMAND, IDC_CAMSRC_GROUP, 0);

        OnNextDialog([&](HWND edit) {
            Pump();
            ExpectWindowShowsFrame("ip_channel");
            SendMessage(edit, MSG_CLOSE, 0, 0);
        });
        SendMessage(dialog, MSG_COMMAND, IDC_CAMSRC_IPCHANNEL, 0);

        OnNextDialog([&](HWND search) {
            SendMessage(search, MSG_COMMAND, IDC_IPCS_REFRESH, 0);
            SendDlgItemMessage(search, IDC_IPCS_LIST, LVM_SELECTITEM, 0,
                               SendDlgItemMessage(search, IDC_IPCS_LIST, LVM_GETITEMBYINDEX, 1, 0));
            IpcSearchListNotify(GetDlgItem(search, IDC_IPCS_LIST), IDC_IPCS_LIST, LVN_ITEMCLICK, 0);
            Pump();
            ExpectWindowShowsFrame("ipc_search");
            // Registered only now, inside the search handler, so it catches the dialog opened by
            // the double click below and not the search dialog itself.
            OnNextDialog([&](HWND params) {
                Pump();
                ExpectWindowShowsFrame("ipc_net_params");
                SendMessage(params, MSG_CLOSE, 0, 0);
            });
            IpcSearchListNotify(GetDlgItem(search, IDC_IPCS_LIST), IDC_IPCS_LIST, LVN_ITEMDBCLK, 0);
            SendMessage(search, MSG_CLOSE, 0, 0);
        });
        SendMessage(dialog, MSG_COMMAND, IDC_CAMSRC_SEARCH, 0);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

TEST_F(CameraListOnX, TheOutputSettingsAndTheSequenceShowTheFrameBuffer) {
    Check();
    RunModal([&] { return OpenPreviewSetDialog(View()); }, [&](HWND dialog) {
        Pump();
        ExpectWindowShowsFrame("preview_settings");
        OnNextDialog([&](HWND sequence) {
            Pump();
            ExpectWindowShowsFrame("channel_sequence_6");
            SendDlgItemMessage(sequence, IDC_SEQ_LAYOUT, CB_SETCURSEL, 5, 0);
            // A combo box notification carries its code in the high 16 bits and the control id in
            // the low 16. It is sent by hand so that the dialog reacts to the selection set above.
            SendMessage(sequence, MSG_COMMAND, (CBN_SELCHANGE << 16) | IDC_SEQ_LAYOUT, 0);
            Pump();
            ExpectWindowShowsFrame("channel_sequence_16");
            SendMessage(sequence, MSG_COMMAND, IDCANCEL, 0);
        });
        SendMessage(dialog, MSG_COMMAND, IDC_PREVIEW_SEQUENCE, 0);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

}  // namespace
