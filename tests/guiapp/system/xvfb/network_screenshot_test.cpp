// The network settings' three pages and every dialog they open, and the
// e-mail settings' two pages, on a real X server (run under xvfb-run with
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
#include "control_propsheet.h"
#include "email_set_dialog.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "net_set_dialog.h"
#include "output_state.h"
#include "screen_harness.h"
#include "screen_shots.h"
#include "window_shot.h"

namespace {

// Shoots the network and e-mail dialogs filled with known settings. Seed fills three globals, and
// the Serve functions, put in place of the engine's own getters, copy them out whenever a dialog
// asks, so the pictures do not depend on what the engine holds. The overrides are locals of the
// test and last until it ends, which covers the repeated shots on the second output too. Seed has
// to run before the first dialog opens.
NetConfig g_net{};
NetServiceConfig g_service{};
EmailConfig g_email{};

// Hands out a copy, so a dialog that edits its settings leaves the global, and with it the later
// shots, unchanged.
int ServeNet(NetConfig* c) { *c = g_net; return 0; }
int ServeService(NetServiceConfig* c) { *c = g_service; return 0; }
int ServeEmail(EmailConfig* c) { *c = g_email; return 0; }
int On() { return 1; }
// Addresses carry their first octet in the highest byte: the 24 leading one bits here are the
// network part.
uint32_t Mask() { return 0xFFFFFF00; }
uint32_t Gateway() { return 0xC0A80101; }
// Differs from the seeded ipAddress, so a picture tells which of the two a page has taken.
uint32_t PppoeIp() { return 0x64400017; }

class NetworkOnX : public ModalShots<ScreenTest> {
protected:
    static void Seed() {
        // Starts from zeros, so a field not set below is 0 or an empty text.
        g_net = NetConfig{};
        g_net.mtu = 1500;
        g_net.ipAddress = 0xC0A80140;
        g_net.subnetMask = 0xFFFFFF00;
        g_net.gateway = 0xC0A80101;
        g_net.dnsServer1 = 0x08080808;
        g_net.servicePort = 8000;
        g_net.httpPort = 80;
        g_net.alarmHostIp = 0xC0A80105;
        g_net.multicastIp = 0xEF010101;
        g_net.netType = 5;
        // Copied by length, because the first byte is zero and a string copy would stop there at
        // once. The 6 leaves out the literal's terminator.
        std::memcpy(g_net.mac, "\x00\x1a\x2b\x3c\x4d\x5e", 6);
        g_net.pppoeEnabled = 1;
        std::strcpy(g_net.pppoeUser, "isp-user");
        g_service = NetServiceConfig{};
        g_service.ntpEnabled = 1;
        g_service.ntpInterval = 60;
        g_service.ntpPort = 123;
        std::strcpy(g_service.ntpServer, "pool.ntp.org");
        g_service.ddnsEnabled = 1;
        // The type is 1 and entry 1 is the one filled in below; change the two together.
        g_service.ddnsType = 1;
        std::strcpy(g_service.ddns[1].server, "members.dyndns.org");
        std::strcpy(g_service.ddns[1].domain, "cam.dyndns.org");
        std::strcpy(g_service.ddns[1].user, "dynuser");
        g_email = EmailConfig{};
        g_email.authentication = 1;
        std::strcpy(g_email.user, "mailer");
        std::strcpy(g_email.smtpServer, "smtp.example.com");
        std::strcpy(g_email.senderName, "Recorder");
        std::strcpy(g_email.senderAddress, "nvr@example.com");
        std::strcpy(g_email.receivers[0].name, "Guard");
        std::strcpy(g_email.receivers[0].address, "guard@example.com");
        g_email.attachment = 1;
        g_email.interval = 1;
        g_email.smtpPort = 25;
    }
};

TEST_F(NetworkOnX, EveryNetworkScreenShowsTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    SetCurUserLogin(0, 1);
    Seed();
    EngineOverride net(&EngineOps::GetNetConfig, ServeNet);
    EngineOverride service(&EngineOps::GetNetServiceConfig, ServeService);
    EngineOverride email(&EngineOps::GetEmailConfig, ServeEmail);
    EngineOverride dhcp(&EngineOps::GetPppoeState, On);
    EngineOverride mask(&EngineOps::GetPppoeNetmask, Mask);
    EngineOverride gateway(&EngineOps::GetGateway, Gateway);
    EngineOverride ip(&EngineOps::GetPppoeIp, PppoeIp);
    const char* pages[] = {"net_basic", "net_advanced", "net_status"};
    for (int i = 0; i < 3; ++i)
        Shot([&] { return OpenNetSetDialog(Host()); }, pages[i], [&](HWND dialog) {
            // Each round opens the dialog afresh and turns to page i, so the names above must
            // follow the page order.
            SendMessage(GetDlgItem(dialog, IDC_NET_SHEET), PSM_SETACTIVEINDEX, i, 0);
        });
    Shot([&] { return OpenNtpDialog(Host()); }, "net_ntp");
    Shot([&] { return OpenHostDialog(Host()); }, "net_host");
    Shot([&] { return OpenDdnsDialog(Host()); }, "net_ddns");
    Shot([&] { return OpenPppoeDialog(Host()); }, "net_pppoe");
    const char* emailPages[] = {"email_basic", "email_advanced"};
    for (int i = 0; i < 2; ++i)
        Shot([&] { return OpenEmailSetDialog(Host()); }, emailPages[i], [&](HWND dialog) {
            // The sheet is addressed by a bare number, which has to match the id the dialog gives
            // it; otherwise the page would not turn and both pictures would show the same one.
            SendMessage(GetDlgItem(dialog, 4143), PSM_SETACTIVEINDEX, i, 0);
        });
    // The second output's menu is smaller: the longest pages still fit.
    UseOutput(DISP_DEV_CVBS);
    Shot([&] { return OpenNetSetDialog(Host()); }, "net_status_second_output", [&](HWND dialog) {
        // Page 2 is the status page, as in the list of names above.
        SendMessage(GetDlgItem(dialog, IDC_NET_SHEET), PSM_SETACTIVEINDEX, 2, 0);
    });
    Shot([&] { return OpenEmailSetDialog(Host()); }, "email_basic_second_output");
    Shot([&] { return OpenDdnsDialog(Host()); }, "net_ddns_second_output");
}

}  // namespace
