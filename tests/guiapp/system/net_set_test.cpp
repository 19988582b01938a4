// The network settings sheet: the basic page's record shown and stored
// field by field, its checks, the DHCP / PPPoE question, refused writes, the
// status page read again each time it is shown, and the advanced page's
// buttons.
#include <cstdio>
#include <cstring>

#include "app_messages.h"
#include "email_set_dialog.h"
#include "hints.h"
#include "net_fixture.h"
#include "net_set_dialog.h"
#include "shutdown_notice.h"

namespace {

// Positions of the pages in the sheet, as ShowPage and Page take them.
constexpr int kBasic = 0, kAdvanced = 1, kStatus = 2;

// Two lower-case digits per byte in memory order, the form the call log uses, so records can be
// compared with it as text. The byte is read as unsigned so that 0xC0 gives "c0" and not a
// sign-extended number; pair has room for two digits and the terminator.
std::string Hex(const void* data, size_t size) {
    std::string hex;
    char pair[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<const unsigned char*>(data)[i]);
        hex += pair;
    }
    return hex;
}

// True for "" and for bare dots such as "...", the two ways an address field may read when nothing
// is entered.
bool EmptyAddress(const std::string& text) { return text.find_first_not_of('.') == std::string::npos; }

// Opens the sheet anew for each OnPage call while the engine's record carries over. A test with
// several calls therefore sees what its earlier ones stored.
class NetSetTest : public NetScreenTest {
protected:
    // The sheet open on its basic page; steps get the page.
    void OnPage(int index, const std::function<void(HWND dialog, HWND page)>& steps) {
        InDialog([&] { return OpenNetSetDialog(Host()); }, [&](HWND dialog) {
            // The page is brought to the front before its window is handed out, so the steps start
            // with it active.
            ShowPage(dialog, index);
            steps(dialog, Page(dialog, index));
        });
    }
    // The caption of the field itself; a box complaining about a field is expected to contain it.
    std::string Validwanted(const char* key) const { return Caption("netset", key); }
};

TEST_F(NetSetTest, TheSheetHasThreePagesAndTheBasicPageShowsTheRecord) {
    // Sets the first DNS server and leaves the second at 0, so one opening shows both a filled and
    // an empty address.
    g_netEngine.net.dnsServer1 = 0x08080808;
    OnPage(kBasic, [&](HWND dialog, HWND page) {
        EXPECT_EQ(PageCount(dialog), 3);
        EXPECT_EQ(SendDlgItemMessage(page, IDC_NET_CARDTYPE, CB_GETCURINDEX, 0, 0), 4) << "card type 3 carries 4";
        EXPECT_EQ(Text(page, IDC_NET_CARDTYPE), Caption("netset", "nettype100MALL"));
        EXPECT_FALSE(Checked(page, IDC_NET_DHCP));
        EXPECT_EQ(Text(page, IDC_NET_IP), "192.168.1.5");
        EXPECT_EQ(Text(page, IDC_NET_MASK), "255.255.255.0");
        EXPECT_EQ(Text(page, IDC_NET_GATEWAY), "192.168.1.1");
        EXPECT_EQ(Text(page, IDC_NET_DNS1), "8.8.8.8");
        EXPECT_TRUE(EmptyAddress(Text(page, IDC_NET_DNS2))) << Text(page, IDC_NET_DNS2);
        EXPECT_EQ(Text(page, IDC_NET_MAC), "00:1a:2b:3c:4d:5e");
        EXPECT_TRUE(Enabled(page, IDC_NET_IP));
        // Nothing has been edited yet; Apply becomes available with the first change.
        EXPECT_FALSE(Enabled(page, IDC_NET_APPLY));
    });
    // DHCP or PPPoE on: the addresses are not the user's to edit.
    for (int which : {0, 1}) {
        // Both flags are assigned in each round, so the second round has PPPoE on with DHCP off
        // again rather than both on.
        g_netEngine.net.dhcpEnabled = which == 0;
        g_netEngine.net.pppoeEnabled = which == 1;
        OnPage(kBasic, [&](HWND, HWND page) {
            for (int id : {IDC_NET_IP, IDC_NET_MASK, IDC_NET_GATEWAY, IDC_NET_DNS1, IDC_NET_DNS2})
                EXPECT_FALSE(Enabled(page, id)) << which << " " << id;
        });
    }
}

TEST_F(NetSetTest, ApplyStoresEveryFieldInItsPlace) {
    // Created before the sheet opens, so that the store is among the calls it collects.
    EngineCallLog log;
    OnPage(kBasic, [&](HWND, HWND page) {
        SetText(page, IDC_NET_IP, "10.0.0.7");
        SetText(page, IDC_NET_MASK, "255.0.0.0");
        SetText(page, IDC_NET_GATEWAY, "10.0.0.1");
        SetText(page, IDC_NET_DNS1, "8.8.4.4");
        SetText(page, IDC_NET_DNS2, "1.1.1.1");
        // The sixth entry of the list, counted from 0; it must reach the record as card type 5.
        Select(page, IDC_NET_CARDTYPE, 5);
        EXPECT_TRUE(Enabled(page, IDC_NET_APPLY));
        Press(page, IDC_NET_APPLY);
        EXPECT_FALSE(Enabled(page, IDC_NET_APPLY)) << "disabled after a store";
    });
    ASSERT_EQ(g_netEngine.netWrites.size(), 1u);
    const NetConfig& w = g_netEngine.netWrites[0];
    EXPECT_EQ(w.ipAddress, 0x0A000007u);
    EXPECT_EQ(w.subnetMask, 0xFF000000u);
    EXPECT_EQ(w.gateway, 0x0A000001u);
    EXPECT_EQ(w.dnsServer1, 0x08080404u);
    EXPECT_EQ(w.dnsServer2, 0x01010101u);
    EXPECT_EQ(w.netType, 5);
    EXPECT_EQ(w.dhcpEnabled, 0);
    EXPECT_EQ(w.mtu, 1500u) << "fields the page does not edit keep the engine's values";
    EXPECT_EQ(g_netEngine.saves, 1);
    // The call log holds the very record, the DNS servers at bytes 40 and 44.
    std::string logged;
    // Of the logged store calls the last one wins. Its second argument is the record written out
    // as hex digits.
    for (const EngineCallRecord& r : log.Take())
        if (r.op == "EngineSetNetConfig") logged = r.args.at(1);
    // The log has two digits per byte, so the password's offset in the record is doubled to find
    // its place in the text.
    const size_t password = 2 * offsetof(NetConfig, pppoePassword);
    // Compared up to the password only, because from there on the log deliberately differs from
    // the record.
    EXPECT_EQ(logged.substr(0, password), Hex(&w, sizeof w).substr(0, password));
    // Byte 40 begins at digit 80, and sixteen digits cover both servers. The numbers lie in memory
    // with the lowest byte first, so 0x08080404 reads "04040808"; 0x01010101 looks the same either
    // way.
    EXPECT_EQ(logged.substr(80, 16), "0404080801010101");
    std::string masked;
    // One masked byte for each byte of the field, not of the password, so even its length stays
    // out of the log. The comparison runs to the end of the text, which means nothing may follow
    // the mask.
    for (size_t i = 0; i < sizeof w.pppoePassword; ++i) masked += "2a";
    EXPECT_EQ(logged.substr(password), masked) << "the password never reaches the log";
}

TEST_F(NetSetTest, TypingInAFieldEnablesApply) {
    OnPage(kBasic, [&](HWND, HWND page) {
        // Emptied first so that the typed digit has room, then given the focus, since the keys go
        // to the focused control.
        SetText(page, IDC_NET_GATEWAY, "");
        SetFocusChild(GetDlgItem(page, IDC_NET_GATEWAY));
        PressKey(180);  // the panel's Enter: start editing
        PressKey(2);   // "1"
        Pump();
        EXPECT_TRUE(Enabled(page, IDC_NET_APPLY));
    });
    // Enabling Apply is not a store: closing the sheet afterwards discards the edit.
    EXPECT_TRUE(g_netEngine.netWrites.empty());
}

TEST_F(NetSetTest, OkWithoutEditsStoresTheRecordUnchanged) {
    // Besides ordinary types this includes 9, which must also come back as 9 and not be replaced
    // by some entry of the list.
    for (uint8_t type : {uint8_t{0}, uint8_t{3}, uint8_t{5}, uint8_t{9}}) {
        SCOPED_TRACE(type);
        g_netEngine.net.netType = type;
        g_netEngine.netWrites.clear();
        // Copied before the sheet opens, because a successful write replaces the engine's record
        // and would otherwise be compared with itself.
        const NetConfig before = g_netEngine.net;
        OnPage(kBasic, [&](HWND dialog, HWND page) {
            Press(page, IDC_NET_OK);
            EXPECT_FALSE(IsWindow(dialog)) << "OK closes the sheet";
        });
        ASSERT_EQ(g_netEngine.netWrites.size(), 1u);
        // Compares the record's bytes, so a changed field is noticed even if no control shows it;
        // as hex text, a failure prints where the two differ.
        EXPECT_EQ(Hex(&g_netEngine.netWrites[0], sizeof before), Hex(&before, sizeof before));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetSetTest, RefusedFieldsShowTheirHintAndWriteNothing) {
    const struct {
        int id;
        const char* text;
        std::string hint;
    } cases[] = {
        {IDC_NET_IP, "127.0.0.1", Caption("netset", "ip_err_127")},
        {IDC_NET_IP, "192.168.1.0", Caption("netset", "host_err_0")},
        {IDC_NET_IP, "192.168.1.255", Caption("netset", "host_err_255")},
        {IDC_NET_MASK, "", Validwanted("mask")},
        {IDC_NET_GATEWAY, "127.0.0.1", Caption("netset", "ip_err_127")},
        {IDC_NET_GATEWAY, "10.1.1", Validwanted("gateway")},
        // A gateway the address's subnet cannot reach.
        {IDC_NET_GATEWAY, "172.8.76.1", Caption("netset", "gateway_subnet")},
        {IDC_NET_GATEWAY, "192.168.2.1", Caption("netset", "gateway_subnet")},
        {IDC_NET_DNS1, "8.8", Validwanted("dnsserver1ip")},
        {IDC_NET_DNS2, "1..1.1", Validwanted("dnsserver2ip")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        // One box per case. It opens while Press is running, so its answer has to be waiting by
        // then.
        AnswerNextBox(IDOK);
        OnPage(kBasic, [&](HWND dialog, HWND page) {
            SetText(page, c.id, c.text);
            Press(page, IDC_NET_OK);
            EXPECT_TRUE(IsWindow(dialog)) << "stays open";
            // The focus moves to the field at fault, so the user can correct it at once.
            EXPECT_EQ(GetFocusChild(page), GetDlgItem(page, c.id));
        });
        EXPECT_NE(LastBox().find(c.hint), std::string::npos) << LastBox();
        // Also guards the next rounds: a write that slipped through would change the record they
        // start from.
        EXPECT_TRUE(g_netEngine.netWrites.empty());
    }
    // Empty gateway and DNS servers are accepted and stored as 0.
    OnPage(kBasic, [&](HWND, HWND page) {
        for (int id : {IDC_NET_GATEWAY, IDC_NET_DNS1, IDC_NET_DNS2}) SetText(page, id, "");
        Press(page, IDC_NET_OK);
    });
    // The first write of the test, as none of the refused cases left one behind.
    ASSERT_EQ(g_netEngine.netWrites.size(), 1u);
    EXPECT_EQ(g_netEngine.netWrites[0].gateway, 0u);
}

TEST_F(NetSetTest, DhcpInPlaceOfPppoeAsksAndRestartsOnYes) {
    g_netEngine.net.pppoeEnabled = 1;
    // No: DHCP stays off, PPPoE on, no restart.
    AnswerNextBox(IDNO);
    // The box is ticked and OK pressed in one go; the question belongs to storing, not to ticking.
    OnPage(kBasic, [&](HWND, HWND page) {
        SetCheck(page, IDC_NET_DHCP, true);
        Press(page, IDC_NET_OK);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("netset", "enabledhcp_hint"));
    // No does not cancel the store. The record is still written, with both flags as they were.
    ASSERT_EQ(g_netEngine.netWrites.size(), 1u);
    EXPECT_EQ(g_netEngine.netWrites[0].dhcpEnabled, 0);
    EXPECT_EQ(g_netEngine.netWrites[0].pppoeEnabled, 1u);
    EXPECT_EQ(GetPowerKeyDownFlag(), 0);
    // Yes: DHCP on, PPPoE off, the restart notice with the power key held
    // while it shows.
    g_shutdownNoticeKind = -1;
    AnswerNextBox(IDYES);
    // The record written after No still has PPPoE on, so the question comes up again without
    // further preparation.
    OnPage(kBasic, [&](HWND, HWND page) {
        // Prepared before OK, since the notice opens while Press runs; its timer is fired by hand
        // to end it.
        OnNextDialog([this](HWND notice) { FireTimer(notice, TIMER_NOTICE_CLOSE); });
        SetCheck(page, IDC_NET_DHCP, true);
        SetText(page, IDC_NET_MASK, "");  // not looked at with DHCP on
        Press(page, IDC_NET_OK);
    });
    // Counts the write after No as well, so this run's record is the second one.
    ASSERT_EQ(g_netEngine.netWrites.size(), 2u);
    EXPECT_EQ(g_netEngine.netWrites[1].dhcpEnabled, 1);
    EXPECT_EQ(g_netEngine.netWrites[1].pppoeEnabled, 0u);
    // The kind was set to -1 beforehand, so this value can only come from a notice shown in this
    // run.
    EXPECT_EQ(g_shutdownNoticeKind, SHUTDOWN_NOTICE_REBOOT);
    EXPECT_EQ(GetPowerKeyDownFlag(), 0) << "the interface restarts; the power key asks again";
}

TEST_F(NetSetTest, ARefusedWriteKeepsThePageOpenWithoutSaveOrNotice) {
    const struct {
        int result;
        std::string hint;
    } cases[] = {{-6, Caption("netset", "deviceip_conflict")}, {-1, Caption("recordset", "setparamerror")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Clears the writes and the save count but keeps the network record, so that each case
        // counts from zero.
        g_netEngine = [] { NetEngine e = g_netEngine; e.netWrites.clear(); e.saves = 0; return e; }();
        g_netEngine.setResult = c.result;
        // The question is asked only when DHCP would replace PPPoE, so PPPoE is switched on for
        // each case.
        g_netEngine.net.pppoeEnabled = 1;
        g_shutdownNoticeKind = -1;
        // Two boxes are expected and the answers are used in this order: first the question, then
        // the hint about the refused write.
        AnswerNextBox(IDYES);  // DHCP in place of PPPoE
        AnswerNextBox(IDOK);
        OnPage(kBasic, [&](HWND dialog, HWND page) {
            SetCheck(page, IDC_NET_DHCP, true);
            Press(page, IDC_NET_OK);
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_TRUE(Checked(page, IDC_NET_DHCP)) << "what was typed stays";
        });
        // The last box is the refusal; the question came before it. A conflicting address, -6, has
        // a hint of its own, while -1 gets the general one.
        EXPECT_EQ(LastBox(), c.hint);
        // The fixture notes a write before refusing it, so one attempt is right here. What must
        // not follow is the save and the restart notice.
        EXPECT_EQ(g_netEngine.netWrites.size(), 1u);
        EXPECT_EQ(g_netEngine.saves, 0);
        EXPECT_EQ(g_shutdownNoticeKind, -1);
        EXPECT_EQ(GetPowerKeyDownFlag(), 0);
    }
}

TEST_F(NetSetTest, ApplyNeedsTheRight) {
    // Row 1 is the fixture's "guest", who has no rights. The fields are left alone, so the missing
    // right is the one reason for OK to fail.
    SetCurUserLogin(1, 7);
    AnswerNextBox(IDOK);
    OnPage(kBasic, [&](HWND, HWND page) { Press(page, IDC_NET_OK); });
    EXPECT_EQ(LastBox(), Caption("userset", "permission"));
    EXPECT_TRUE(g_netEngine.netWrites.empty());
}

TEST_F(NetSetTest, TheStatusPageIsReadAgainEachTimeItIsShown) {
    OnPage(kStatus, [&](HWND dialog, HWND page) {
        EXPECT_EQ(Text(page, IDC_NET_DHCP_STATUS), Caption("commons", "no"));
        EXPECT_EQ(Text(page, IDC_NET_DHCP_IP), "192.168.0.10");
        EXPECT_EQ(Text(page, IDC_NET_DHCP_MASK), "255.255.255.0");
        EXPECT_EQ(Text(page, IDC_NET_DHCP_GATEWAY), "192.168.0.1");
        EXPECT_EQ(Text(page, IDC_NET_PPPOE_STATUS), Caption("commons", "no"));
        for (int id : {IDC_NET_PPPOE_IP, IDC_NET_PPPOE_MASK, IDC_NET_PPPOE_GATEWAY}) EXPECT_EQ(Text(page, id), "N/A");
        // DHCP and PPPoE come up while the sheet is open.
        g_netEngine.dhcp = 1;
        g_netEngine.pppoe = 1;
        g_netEngine.dhcpMask = 0xFFFF0000;
        g_netEngine.gateway = 0x0A000001;
        g_netEngine.pppoeIp = 0x64400001;
        g_netEngine.pppoeMask = 0xFFFFFFFF;
        // Leaving the page and coming back is what makes it read the state again. The page's
        // window stays the same, so the handle from before remains usable.
        ShowPage(dialog, kBasic);
        ShowPage(dialog, kStatus);
        EXPECT_EQ(Text(page, IDC_NET_DHCP_STATUS), Caption("commons", "yes"));
        EXPECT_EQ(Text(page, IDC_NET_DHCP_IP), "") << "no operation tells the leased address";
        EXPECT_EQ(Text(page, IDC_NET_DHCP_MASK), "255.255.0.0");
        EXPECT_EQ(Text(page, IDC_NET_DHCP_GATEWAY), "10.0.0.1");
        EXPECT_EQ(Text(page, IDC_NET_PPPOE_STATUS), Caption("commons", "yes"));
        EXPECT_EQ(Text(page, IDC_NET_PPPOE_IP), "100.64.0.1");
        EXPECT_EQ(Text(page, IDC_NET_PPPOE_MASK), "255.255.255.255");
        // The engine reports a single gateway, so this line and the DHCP one show the same
        // 10.0.0.1.
        EXPECT_EQ(Text(page, IDC_NET_PPPOE_GATEWAY), "10.0.0.1");
    });
}

TEST_F(NetSetTest, TheAdvancedPageOpensEachServiceDialog) {
    // Pairs each button with the caption of the dialog it must open; DDNS and NTP are compared as
    // plain text.
    const struct {
        int id;
        std::string caption;
    } cases[] = {
        {IDC_NET_PPPOE_SET, Caption("netset", "pppoe_title")}, {IDC_NET_DDNS_SET, "DDNS"}, {IDC_NET_NTP_SET, "NTP"},
        {IDC_NET_HOST_SET, Caption("netset", "host")},         {IDC_NET_EMAIL_SET, Caption("netset", "email")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Kept outside the sheet's steps because it is filled while the inner dialog is open and
        // compared after both are closed.
        std::string opened;
        OnPage(kAdvanced, [&](HWND, HWND page) {
            EXPECT_EQ(Text(page, c.id), Caption("pictureset", "set"));
            // Runs when the service dialog appears. It has to close that dialog as well, or Press
            // would not return from the modal loop.
            OnNextDialog([&](HWND screen) {
                const char* text = GetWindowCaption(screen);
                opened = text ? text : "";
                SendMessage(screen, MSG_CLOSE, 0, 0);
            });
            Press(page, c.id);
        });
        EXPECT_EQ(opened, c.caption);
    }
    // Its close button closes the sheet.
    OnPage(kAdvanced, [&](HWND dialog, HWND page) {
        Press(page, IDCANCEL);
        EXPECT_FALSE(IsWindow(dialog));
    });
}

// ---- NTP ----

class NtpTest : public NetScreenTest {
protected:
    // Gives the service record a valid NTP setting, so a test that changes one field can fail on
    // that field alone.
    void SetUp() override {
        NetScreenTest::SetUp();
        g_netEngine.service.ntpEnabled = 1;
        g_netEngine.service.ntpInterval = 60;
        g_netEngine.service.ntpPort = 123;
        std::strcpy(g_netEngine.service.ntpServer, "pool.ntp.org");
    }
    void InNtp(const std::function<void(HWND)>& steps) { InDialog([&] { return OpenNtpDialog(Host()); }, steps); }
};

TEST_F(NtpTest, ShowsAndStoresTheRecord) {
    InNtp([&](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, IDC_NTP_ENABLE));
        EXPECT_EQ(Text(dialog, IDC_NTP_INTERVAL), "60");
        EXPECT_EQ(Text(dialog, IDC_NTP_SERVER), "pool.ntp.org");
        EXPECT_EQ(Text(dialog, IDC_NTP_PORT), "123");
        // The upper ends of both ranges: 10080 minutes are seven days of 1440, and 65535 is the
        // largest value of a 16-bit port.
        SetText(dialog, IDC_NTP_INTERVAL, "10080");
        SetText(dialog, IDC_NTP_SERVER, "time.example.net");
        SetText(dialog, IDC_NTP_PORT, "65535");
        Press(dialog, IDC_NET_OK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    ASSERT_EQ(g_netEngine.serviceWrites.size(), 1u);
    const NetServiceConfig& w = g_netEngine.serviceWrites[0];
    EXPECT_EQ(w.ntpEnabled, 1);
    EXPECT_EQ(w.ntpInterval, 10080);
    EXPECT_STREQ(w.ntpServer, "time.example.net");
    EXPECT_EQ(w.ntpPort, 65535);
    EXPECT_EQ(g_netEngine.saves, 1);
}

TEST_F(NtpTest, IntervalAndPortChecks) {
    // The last two columns matter only where stored is true. Empty, zero and too large values are
    // refused, whereas a text with letters is accepted and keeps the stored number: "12a" gives 60
    // and "1x" gives 123.
    const struct {
        const char* interval;
        const char* port;
        bool stored;
        uint16_t interval_;
        uint16_t port_;
    } cases[] = {
        {"0", "123", false, 0, 0},      {"", "123", false, 0, 0},      {"10081", "123", false, 0, 0},
        {"1", "123", true, 1, 123},     {"12a", "123", true, 60, 123}, {"60", "0", false, 0, 0},
        {"60", "65536", false, 0, 0},   {"60", "", false, 0, 0},       {"60", "1x", true, 60, 123},
        {"60", "1", true, 60, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.interval) + " / " + c.port);
        g_netEngine.serviceWrites.clear();
        // An answer is queued only where a box is expected; the accepted values must close the
        // dialog without one.
        if (!c.stored) AnswerNextBox(IDOK);
        InNtp([&](HWND dialog) {
            SetText(dialog, IDC_NTP_INTERVAL, c.interval);
            SetText(dialog, IDC_NTP_PORT, c.port);
            Press(dialog, IDC_NET_OK);
            // An accepted entry closes the dialog and a refused one keeps it open, so the window's
            // existence is the opposite of stored.
            EXPECT_EQ(IsWindow(dialog), !c.stored);
        });
        ASSERT_EQ(g_netEngine.serviceWrites.size(), c.stored ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(g_netEngine.serviceWrites[0].ntpInterval, c.interval_);
            EXPECT_EQ(g_netEngine.serviceWrites[0].ntpPort, c.port_);
            // The successful write has become the engine's record. After the case "1" the interval
            // would stay 1, and "12a" would then keep 1 instead of the expected 60.
            g_netEngine.service.ntpInterval = 60;
            g_netEngine.service.ntpPort = 123;
        } else {
            // In the refused cases an interval of "60" is the valid one, so the port must be at
            // fault; otherwise it is the interval.
            const char* field = std::string(c.interval) == "60" ? "ntpport" : "interval";
            EXPECT_NE(LastBox().find(Caption("netset", field)), std::string::npos) << LastBox();
        }
    }
}

// Synchronisation on needs a server the recorder can reach by its name:
// what is left after the field dropped letters it cannot hold ("ntp.." of
// "ntp.пример.рф") or nothing at all is refused.
TEST_F(NtpTest, TheServerMustBeANameTheServiceCanReach) {
    // Refused are a name with empty parts, no name at all and one with a space inside. A hyphen is
    // allowed, and so is an address in numbers.
    const struct {
        const char* server;
        bool stored;
    } cases[] = {
        {"ntp..", false}, {"", false}, {"ntp .org", false}, {"time-a.example.net", true}, {"10.0.0.123", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        g_netEngine.serviceWrites.clear();
        if (!c.stored) AnswerNextBox(IDOK);
        InNtp([&](HWND dialog) {
            SetText(dialog, IDC_NTP_SERVER, c.server);
            Press(dialog, IDC_NET_OK);
            EXPECT_EQ(IsWindow(dialog), !c.stored);
            // As on the basic page, the refused field gets the focus.
            if (!c.stored) EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDC_NTP_SERVER));
        });
        ASSERT_EQ(g_netEngine.serviceWrites.size(), c.stored ? 1u : 0u);
        if (c.stored)
            EXPECT_STREQ(g_netEngine.serviceWrites[0].ntpServer, c.server);
        else
            EXPECT_NE(LastBox().find(Caption("netset", "ntpserver")), std::string::npos) << LastBox();
    }
}

TEST_F(NtpTest, SwitchingOffStoresWithoutReadingTheFields) {
    InNtp([&](HWND dialog) {
        // SetCheck also sends the click notice, which is what makes the dialog disable its fields.
        SetCheck(dialog, IDC_NTP_ENABLE, false);
        EXPECT_FALSE(Enabled(dialog, IDC_NTP_INTERVAL));
        // An interval of 0 is refused while NTP is on. Here it must neither raise a box nor reach
        // the record, which keeps its 60.
        SetText(dialog, IDC_NTP_INTERVAL, "0");
        Press(dialog, IDC_NET_OK);
    });
    ASSERT_EQ(g_netEngine.serviceWrites.size(), 1u);
    EXPECT_EQ(g_netEngine.serviceWrites[0].ntpEnabled, 0);
    EXPECT_EQ(g_netEngine.serviceWrites[0].ntpInterval, 60);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NtpTest, ARefusedWriteKeepsTheDialogOpen) {
    // Both codes lead to the same general hint; the address conflict text that -6 brings up on the
    // basic page has no place here.
    for (int result : {-6, -1}) {
        SCOPED_TRACE(result);
        g_netEngine.setResult = result;
        AnswerNextBox(IDOK);
        InNtp([&](HWND dialog) {
            SetText(dialog, IDC_NTP_PORT, "124");
            Press(dialog, IDC_NET_OK);
            EXPECT_TRUE(IsWindow(dialog));
            // The edited port is still in the field, so the user can try again without typing it
            // anew.
            EXPECT_EQ(Text(dialog, IDC_NTP_PORT), "124");
        });
        EXPECT_EQ(LastBox(), Caption("recordset", "setparamerror"));
        // Parameters are saved only after an accepted write, and saves adds up over both rounds,
        // so it must stay 0 throughout.
        EXPECT_EQ(g_netEngine.saves, 0);
    }
}

// Gathers the captions and positions of the basic, status, advanced and service dialogs and has
// them checked in one go. A screen that looks up a new key needs it added here to be covered.
TEST(NetSetLayout, EveryKeyTheNetworkScreensLookUpIsAnswered) {
    std::vector<LayoutLookup> lookups;
    for (const char* key :
         {"hint", "baseset", "advanceset", "netstatus", "cardtype", "dhcp", "ip", "mask", "gateway", "dnsserver1ip",
          "dnsserver2ip", "macaddress", "nettype10MB", "nettype10MBALL", "nettype100MT", "nettype100MALL",
          "nettype1000MALL", "nettypeadapt", "enabledhcp_hint", "ip_err_127", "host_err_0", "host_err_255",
          "deviceip_conflict", "pppoe", "DDNS", "NTP", "host", "email", "netstatus_dhcp", "netstatus_dhcp_status",
          "netstatus_dhcp_ipaddr", "netstatus_dhcp_maskaddr", "netstatus_dhcp_gateway", "netstatus_pppoe",
          "netstatus_pppoe_status", "netstatus_pppoe_ipaddr", "netstatus_pppoe_maskaddr", "netstatus_pppoe_gateway",
          "ntpenable", "interval", "ntpserver", "ntpport", "minute", "alarmhostip", "alarmhostport", "serviceport",
          "httpport", "multicastip", "host_mtu", "host_mtu_unit", "http_port_hint", "errormulticastip",
          "port_conflict", "dhcpreboothint", "email_title_base", "email_title_adv", "email_base_servercomfirm",
          "email_base_user", "email_base_passwd", "email_base_server", "email_base_senduser",
          "email_base_senderaddr", "email_base_recieveraddr2", "email_base_reciever", "email_base_recieveraddr",
          "email_test", "email_adv_attach", "email_adv_mailinterval", "email_adv_smtpport", "email_adv_ssl",
          "capture_interval_2", "capture_interval_3", "capture_interval_4", "capture_interval_5", "ddnsenable",
          "ddnstype", "ddnsip", "domainname", "ddnsuser", "ddnspwd", "ddnscheck", "ddns_type_IPServer",
          "ddns_type_DynDns", "ddns_type_peanuthull", "ddns_type_noip", "pppoe_title", "username", "passwd", "check"})
        lookups.push_back({"netset", key});
    // Words shared with other screens live in sections of their own, so they are listed apart from
    // the "netset" keys.
    for (const char* key : {"ok", "cancel", "apply", "cancel_ok", "no", "yes", "notavailable"})
        lookups.push_back({"commons", key});
    lookups.push_back({"setpasswd", "setpasswd_clue"});
    lookups.push_back({"useroperation", "validwanted"});
    lookups.push_back({"preview", "exceed_range_hint"});
    lookups.push_back({"pictureset", "set"});
    lookups.push_back({"searchlog", "attention"});
    lookups.push_back({"recordset", "setparamerror"});
    ExpectLayoutLookups(lookups);
}

}  // namespace
