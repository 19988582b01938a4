// The network and e-mail screens' test fixture: the engine's network,
// service and e-mail records and its DHCP and PPPoE state served through
// the override seam, every write kept (and taken as the engine's record
// when it succeeds), and the small steps a user takes on a page.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control.h"
#include "control_list.h"
#include "control_propsheet.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "window_desktop.h"

// Stands in for the engine's state. The get functions copy from the records, the set functions
// append to the write lists and, when setResult is 0, replace the record too. A test can thus tell
// what was attempted from what was accepted.
struct NetEngine {
    NetConfig net{};
    NetServiceConfig service{};
    EmailConfig email{};
    // Shared by the network, service and e-mail setters: 0 accepts, another value is returned as
    // the refusal.
    int setResult = 0;
    int dhcp = 0, pppoe = 0;
    uint32_t dhcpMask = 0, gateway = 0, pppoeIp = 0, pppoeMask = 0;
    // Goes up with each DHCP state query, so a test can see whether a page read the state again.
    int stateReads = 0;
    std::vector<NetConfig> netWrites;
    std::vector<NetServiceConfig> serviceWrites;
    std::vector<EmailConfig> emailWrites;
    int saves = 0;
};
// Global because the overrides are plain function pointers and cannot carry a captured object.
inline NetEngine g_netEngine;

class NetScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A fresh value drops writes, counters and refusals left by the previous test before the
        // defaults are filled in.
        g_netEngine = NetEngine{};
        NetEngine& e = g_netEngine;
        e.net.mtu = 1500;
        e.net.ipAddress = 0xC0A80105;   // 192.168.1.5
        e.net.subnetMask = 0xFFFFFF00;
        e.net.gateway = 0xC0A80101;
        e.net.servicePort = 8000;
        e.net.httpPort = 80;
        // Copied by length: the address begins with a zero byte, at which a string copy would
        // stop.
        std::memcpy(e.net.mac, "\x00\x1a\x2b\x3c\x4d\x5e", 6);
        e.net.netType = 3;
        std::strcpy(g_users.rows[0].name, "admin");
        std::strcpy(g_users.rows[1].name, "guest");  // no rights
        // The plus sign turns the lambda into a function pointer. Hold needs that to deduce one
        // type from both of its arguments.
        Hold(&EngineOps::GetUserConfig, +[](UserConfig* u) { *u = g_users; return 0; });
        Hold(&EngineOps::GetNetConfig, +[](NetConfig* c) { *c = g_netEngine.net; return 0; });
        // The write is noted before the result is considered, so a refused write is counted as
        // well; the stored record changes on success alone.
        Hold(&EngineOps::SetNetConfig, +[](int, const NetConfig* c) {
            g_netEngine.netWrites.push_back(*c);
            if (g_netEngine.setResult == 0) g_netEngine.net = *c;
            return g_netEngine.setResult;
        });
        Hold(&EngineOps::GetNetServiceConfig, +[](NetServiceConfig* c) { *c = g_netEngine.service; return 0; });
        Hold(&EngineOps::SetNetServiceConfig, +[](int, const NetServiceConfig* c) {
            g_netEngine.serviceWrites.push_back(*c);
            if (g_netEngine.setResult == 0) g_netEngine.service = *c;
            return g_netEngine.setResult;
        });
        Hold(&EngineOps::GetEmailConfig, +[](EmailConfig* c) { *c = g_netEngine.email; return 0; });
        Hold(&EngineOps::SetEmailConfig, +[](int, const EmailConfig* c) {
            g_netEngine.emailWrites.push_back(*c);
            if (g_netEngine.setResult == 0) g_netEngine.email = *c;
            return g_netEngine.setResult;
        });
        // The comma counts the call and then returns 0, so saving succeeds whatever setResult
        // says.
        Hold(&EngineOps::SaveParams, +[] { return ++g_netEngine.saves, 0; });
        Hold(&EngineOps::GetDhcpState, +[] { return ++g_netEngine.stateReads, g_netEngine.dhcp; });
        Hold(&EngineOps::GetPppoeState, +[] { return g_netEngine.pppoe; });
        Hold(&EngineOps::GetDhcpNetmask, +[] { return g_netEngine.dhcpMask; });
        Hold(&EngineOps::GetGateway, +[] { return g_netEngine.gateway; });
        Hold(&EngineOps::GetPppoeIp, +[] { return g_netEngine.pppoeIp; });
        Hold(&EngineOps::GetPppoeNetmask, +[] { return g_netEngine.pppoeMask; });
        SetCurUserLogin(0, 1);
        SetPowerKeyDownFlag(0);
    }
    void TearDown() override {
        SetPowerKeyDownFlag(0);
        // Removes the engine overrides before the base fixture is taken down, in the reverse order
        // of SetUp.
        held_.clear();
        ScreenTest::TearDown();
    }

    // Builds the message a control sends its parent: the code in the bits from 16 up, the id below
    // them, and the control's window as the second parameter.
    static void Notify(HWND window, int id, int code) {
        SendMessage(window, MSG_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(id),
                    reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    static void Press(HWND window, int id) { Notify(window, id, BN_CLICKED); }
    // The state is set before the notice goes out, so the handler finds the new state when it
    // reads the box.
    static void SetCheck(HWND window, int id, bool on) {
        SendDlgItemMessage(window, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        Notify(window, id, BN_CLICKED);
    }
    // A failed lookup may come back as null or as HWND_INVALID, so both are tested.
    static bool Exists(HWND window, int id) {
        HWND h = GetDlgItem(window, id);
        return h && h != HWND_INVALID;
    }
    static void SetText(HWND window, int id, const char* text) { SetDlgItemText(window, id, text); }
    // Works like SetCheck: the list moves to the position first, then the change notice is sent by
    // hand.
    static void Select(HWND window, int id, int position) {
        SendDlgItemMessage(window, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        Notify(window, id, CBN_SELCHANGE);
    }
    static LRESULT Selected(HWND window, int id) { return SendDlgItemMessage(window, id, CB_GETCURSEL, 0, 0); }
    // 4143 is the id of the sheet control inside the dialog; PageCount and ShowPage depend on the
    // same number.
    static HWND Page(HWND sheetDialog, int index) {
        return reinterpret_cast<HWND>(SendDlgItemMessage(sheetDialog, 4143, PSM_GETPAGE, static_cast<WPARAM>(index), 0));
    }
    static int PageCount(HWND sheetDialog) {
        return static_cast<int>(SendDlgItemMessage(sheetDialog, 4143, PSM_GETPAGECOUNT, 0, 0));
    }
    // As a click on the tab: the sheet's notice reaches the dialog.
    void ShowPage(HWND sheetDialog, int index) {
        SendDlgItemMessage(sheetDialog, 4143, PSM_SETACTIVEINDEX, static_cast<WPARAM>(index), 0);
        Pump();
    }
    // The text of the last modal box, "" without one.
    std::string LastBox() const { return Boxes().empty() ? std::string() : Boxes().back().text; }
    // A modal dialog opened by open, steps run in it, closed after them.
    void InDialog(const std::function<int()>& open, const std::function<void(HWND)>& steps) {
        RunModal(open, [&](HWND dialog) {
            steps(dialog);
            // Steps that press OK or a close button may have ended the dialog already, so it is
            // closed here only if it still exists.
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }

    static inline UserConfig g_users{};

private:
    // The overrides have different types, one for each function signature. This empty base lets
    // one list own them, and its virtual destructor makes sure the override inside is destroyed
    // too.
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class Fn>
    struct Held : Slot {
        EngineOverride<Fn> o;
        Held(Fn EngineOps::*s, Fn f) : o(s, f) {}
    };
    // Installs fn in the given slot and keeps it there until held_ is cleared in TearDown.
    template <class Fn>
    void Hold(Fn EngineOps::*slot, Fn fn) {
        held_.push_back(std::make_unique<Held<Fn>>(slot, fn));
    }
    std::vector<std::unique_ptr<Slot>> held_;
};
