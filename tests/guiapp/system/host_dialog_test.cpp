// The host-and-ports dialog: the record's addresses and ports shown and
// stored, the field checks, the restart question after a new service port
// (the old record written back on No), and refused writes.
#include <cstdio>
#include <cstring>

#include "config.h"

#include "app_messages.h"
#include "control_edit.h"
#include "net_fixture.h"
#include "net_set_dialog.h"
#include "shutdown_notice.h"

namespace {

// Adds an alarm host to the network record of the base fixture, which already supplies service
// port 8000, HTTP port 80 and an MTU of 1500. The tests below count on these as the stored values.
class HostDialogTest : public NetScreenTest {
protected:
    void SetUp() override {
        NetScreenTest::SetUp();
        // Addresses are numbers with the first part in the highest byte: 0x0A, 0x00, 0x00, 0x0A.
        g_netEngine.net.alarmHostIp = 0x0A00000A;  // 10.0.0.10
        g_netEngine.net.alarmHostPort = 7200;
        g_netEngine.net.multicastIp = 0;
    }
    void InHost(const std::function<void(HWND)>& steps) { InDialog([&] { return OpenHostDialog(Host()); }, steps); }
};

TEST_F(HostDialogTest, ShowsAndStoresTheRecordWithoutARestartForTheHttpPort) {
    InHost([&](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_HOST_ALARM_IP), "10.0.0.10");
        EXPECT_EQ(Text(dialog, IDC_HOST_ALARM_PORT), "7200");
        EXPECT_EQ(Text(dialog, IDC_HOST_SERVICE_PORT), "8000");
        EXPECT_EQ(Text(dialog, IDC_HOST_HTTP_PORT), "80");
        EXPECT_EQ(Text(dialog, IDC_HOST_MTU), "1500");
        // An empty address field may read as "" or as bare dots; in both cases there is no
        // character other than a dot to find.
        EXPECT_EQ(Text(dialog, IDC_HOST_MULTICAST).find_first_not_of('.'), std::string::npos) << "0 shows empty";
        SetText(dialog, IDC_HOST_ALARM_IP, "192.168.7.9");
        // Zero is accepted for the alarm port, whereas the HTTP port refuses it in the test of
        // refused fields.
        SetText(dialog, IDC_HOST_ALARM_PORT, "0");
        SetText(dialog, IDC_HOST_HTTP_PORT, "8080");
        SetText(dialog, IDC_HOST_MULTICAST, "239.1.2.3");
        SetText(dialog, IDC_HOST_MTU, "9676");
        Press(dialog, IDC_NET_OK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    EXPECT_TRUE(Boxes().empty()) << "the same service port asks nothing";
    ASSERT_EQ(g_netEngine.netWrites.size(), 1u);
    const NetConfig& w = g_netEngine.netWrites[0];
    EXPECT_EQ(w.alarmHostIp, 0xC0A80709u);
    EXPECT_EQ(w.alarmHostPort, 0);
    EXPECT_EQ(w.httpPort, 8080);
    EXPECT_EQ(w.multicastIp, 0xEF010203u);
    EXPECT_EQ(w.mtu, 9676u);
    // The service port was not edited, and the device address has no field in this test; both must
    // come through the store unchanged.
    EXPECT_EQ(w.servicePort, 8000);
    EXPECT_EQ(w.ipAddress, g_netEngine.net.ipAddress);
    EXPECT_EQ(g_netEngine.saves, 1);
}

// The multicast hint: its caption as a format of the first number and the range.
std::string MulticastHint(int first) {
    char text[160] = {};
    std::snprintf(text, sizeof text, GetCtrlFormat("netset", "errormulticastip"), first, 224, 239);
    return text;
}

TEST_F(HostDialogTest, RefusedFields) {
    // MulticastHint passes this caption to snprintf as the format, so the test stops here if there
    // is none.
    ASSERT_NE(GetCtrlFormat("netset", "errormulticastip"), nullptr);
    // The conflict case relies on the fixture's service port 8000. 223 and 240 lie just outside
    // the range 224 to 239 and are named in the hint, while the incomplete "224.0.0" gets the
    // field's own caption. 1999 is one below the 2000 that the restart test stores.
    const struct {
        int id;
        const char* text;
        std::string hint;  // a part of the box's text
    } cases[] = {
        {IDC_HOST_ALARM_IP, "10.0.0", Caption("netset", "alarmhostip")},
        {IDC_HOST_ALARM_PORT, "65536", Caption("netset", "alarmhostport")},
        {IDC_HOST_SERVICE_PORT, "1999", Caption("netset", "serviceport")},
        {IDC_HOST_SERVICE_PORT, "", Caption("netset", "serviceport")},
        {IDC_HOST_HTTP_PORT, "21", Caption("netset", "http_port_hint")},
        {IDC_HOST_HTTP_PORT, "23", Caption("netset", "http_port_hint")},
        {IDC_HOST_HTTP_PORT, "0", Caption("netset", "http_port_hint")},
        {IDC_HOST_HTTP_PORT, "8000", Caption("netset", "port_conflict")},
        {IDC_HOST_MULTICAST, "223.1.1.1", MulticastHint(223)},
        {IDC_HOST_MULTICAST, "240.0.0.1", MulticastHint(240)},
        {IDC_HOST_MULTICAST, "224.0.0", Caption("netset", "multicastip")},
        {IDC_HOST_MTU, "499", Caption("netset", "host_mtu")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        // The answer is queued before the dialog opens, because the box comes up inside Press and
        // has to be answered there.
        AnswerNextBox(IDOK);
        InHost([&](HWND dialog) {
            SetText(dialog, c.id, c.text);
            Press(dialog, IDC_NET_OK);
            EXPECT_TRUE(IsWindow(dialog));
        });
        // Looks for a part of the text, since the box may word the field's caption into a longer
        // sentence.
        EXPECT_NE(LastBox().find(c.hint), std::string::npos) << LastBox();
        EXPECT_TRUE(g_netEngine.netWrites.empty());
    }
}

TEST_F(HostDialogTest, TheMtuFieldTakesFourDigitsAndLettersKeepTheStoredValue) {
    InHost([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_HOST_MTU, EM_GETLIMITTEXT, 0, 0), 4);
        // Letters do not make the value 15 or 0, nor do they raise a box: a text that is not a
        // number leaves the stored 1500 in place, and likewise 7200 for the alarm port.
        SetText(dialog, IDC_HOST_MTU, "15a");
        SetText(dialog, IDC_HOST_ALARM_PORT, "x");
        Press(dialog, IDC_NET_OK);
    });
    ASSERT_EQ(g_netEngine.netWrites.size(), 1u);
    EXPECT_EQ(g_netEngine.netWrites[0].mtu, 1500u);
    EXPECT_EQ(g_netEngine.netWrites[0].alarmHostPort, 7200);
}

TEST_F(HostDialogTest, ANewServicePortAsksForARestart) {
    // No: the old record goes back to the engine and to the field.
    AnswerNextBox(IDNO);
    InHost([&](HWND dialog) {
        SetText(dialog, IDC_HOST_SERVICE_PORT, "9000");
        SetText(dialog, IDC_HOST_HTTP_PORT, "81");
        Press(dialog, IDC_NET_OK);
        EXPECT_TRUE(IsWindow(dialog));
        // The field is back at 8000 although 9000 was typed, so the page agrees with the record
        // that was written back.
        EXPECT_EQ(Text(dialog, IDC_HOST_SERVICE_PORT), "8000");
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("netset", "dhcpreboothint"));
    // The new record is stored before the question is asked. Answering No therefore costs a second
    // write, with the old record, and a second save.
    ASSERT_EQ(g_netEngine.netWrites.size(), 2u);
    EXPECT_EQ(g_netEngine.netWrites[0].servicePort, 9000);
    EXPECT_EQ(g_netEngine.netWrites[1].servicePort, 8000);
    EXPECT_EQ(g_netEngine.netWrites[1].httpPort, 80) << "the whole old record";
    EXPECT_EQ(g_netEngine.saves, 2);
    EXPECT_EQ(GetPowerKeyDownFlag(), 0);
    // Yes: the restart notice, the power key held while it shows.
    g_shutdownNoticeKind = -1;
    AnswerNextBox(IDYES);
    InHost([&](HWND dialog) {
        // Has to be registered before Press, as the notice opens during it. Firing its close timer
        // by hand ends the notice without waiting.
        OnNextDialog([this](HWND notice) { FireTimer(notice, TIMER_NOTICE_CLOSE); });
        // The lowest port accepted, next to the 1999 refused above.
        SetText(dialog, IDC_HOST_SERVICE_PORT, "2000");
        Press(dialog, IDC_NET_OK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    EXPECT_EQ(g_netEngine.net.servicePort, 2000);
    EXPECT_EQ(g_shutdownNoticeKind, SHUTDOWN_NOTICE_REBOOT);
    EXPECT_EQ(GetPowerKeyDownFlag(), 0) << "the interface restarts; the power key asks again";
}

TEST_F(HostDialogTest, ARefusedWriteAsksNothingAndStaysOpen) {
    const struct {
        int result;
        std::string hint;
    } cases[] = {{-6, Caption("netset", "deviceip_conflict")}, {-1, Caption("recordset", "setparamerror")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // With a result other than 0 the fixture notes the write but keeps its own record, so the
        // second case starts from service port 8000 again.
        g_netEngine.setResult = c.result;
        AnswerNextBox(IDOK);
        InHost([&](HWND dialog) {
            SetText(dialog, IDC_HOST_SERVICE_PORT, "9000");
            Press(dialog, IDC_NET_OK);
            EXPECT_TRUE(IsWindow(dialog));
            // After a refusal the typed port stays for correction; this differs from answering No
            // to the restart, which shows the old port again.
            EXPECT_EQ(Text(dialog, IDC_HOST_SERVICE_PORT), "9000");
        });
        EXPECT_EQ(LastBox(), c.hint) << "and no restart question";
        EXPECT_EQ(g_netEngine.saves, 0);
        EXPECT_EQ(GetPowerKeyDownFlag(), 0);
    }
    // One box for each of the two cases; a restart question would have raised the count.
    EXPECT_EQ(Boxes().size(), 2u);
}

}  // namespace
