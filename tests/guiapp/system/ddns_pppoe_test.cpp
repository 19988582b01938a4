// The DDNS and PPPoE dialogs: accounts kept per DDNS type while the user
// switches, the password checks, the PPPoE questions both ways, refused
// writes, and stored passwords that never show.
#include <cstring>

#include "app_messages.h"
#include "control_edit.h"
#include "net_fixture.h"
#include "net_set_dialog.h"
#include "live_restart.h"
#include "shutdown_notice.h"

namespace {

// Drives the two dialogs against a fake engine: each fixture seeds `g_netEngine`, a test opens the
// dialog through a helper that runs its steps on the window, and the checks read what reached
// `serviceWrites` or `netWrites`. Answers to message boxes are queued before the press that raises
// them. Several tests open the dialog twice, so write and box counts there cover both openings.
class DdnsTest : public NetScreenTest {
protected:
    void SetUp() override {
        NetScreenTest::SetUp();
        NetServiceConfig& s = g_netEngine.service;
        s.ddnsEnabled = 1;
        s.ddnsType = 1;
        std::strcpy(s.ddns[1].user, "dynuser");
        // Exactly 16 bytes with no terminator, where strcpy would write a 17th. Checks on this
        // field therefore compare a fixed length instead of reading it as a C string.
        std::memcpy(s.ddns[1].password, "sixteen-chars-pw", 16);  // fills the field
        std::strcpy(s.ddns[1].domain, "cam.dyndns.org");
        std::strcpy(s.ddns[1].server, "members.dyndns.org");
        std::strcpy(s.ddns[2].user, "peanut");
        std::strcpy(s.ddns[2].domain, "cam.oray.net");
    }
    void InDdns(const std::function<void(HWND)>& steps) { InDialog([&] { return OpenDdnsDialog(Host()); }, steps); }
    // The list position equals the type number, 0 to 3, so a type can be passed as the selection
    // index.
    static void ChooseType(HWND dialog, int type) { Select(dialog, IDC_DDNS_TYPE, type); }
};

TEST_F(DdnsTest, ShowsTheCurrentTypeWithoutItsPassword) {
    InDdns([&](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, IDC_DDNS_ENABLE));
        EXPECT_EQ(Selected(dialog, IDC_DDNS_TYPE), 1);
        EXPECT_EQ(Text(dialog, IDC_DDNS_SERVER), "members.dyndns.org");
        EXPECT_EQ(Text(dialog, IDC_DDNS_DOMAIN), "cam.dyndns.org");
        EXPECT_EQ(Text(dialog, IDC_DDNS_USER), "dynuser");
        EXPECT_EQ(Text(dialog, IDC_DDNS_PASSWORD), "");
        EXPECT_EQ(Text(dialog, IDC_DDNS_CONFIRM), "");
        for (int id : {IDC_DDNS_SERVER, IDC_DDNS_DOMAIN, IDC_DDNS_USER, IDC_DDNS_PASSWORD}) EXPECT_TRUE(Enabled(dialog, id));
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_DDNS_TYPE, CB_GETCOUNT, 0, 0), 4);
    });
    // OK keeps the stored password when its fields stay empty; the call
    // log never holds it ("sixteen" in hex).
    EngineCallLog log;
    // A fresh opening with nothing typed, so both password fields are still empty when OK reads
    // them.
    InDdns([&](HWND dialog) { Press(dialog, IDC_NET_OK); });
    ASSERT_EQ(g_netEngine.serviceWrites.size(), 1u);
    EXPECT_EQ(std::memcmp(g_netEngine.serviceWrites[0].ddns[1].password, "sixteen-chars-pw", 16), 0);
    int stores = 0;
    for (const EngineCallRecord& r : log.Take()) {
        // The comparison adds 1 for a store and 0 for any other call, so the log must hold exactly
        // one store.
        stores += r.op == "EngineSetNetServiceConfig";
        // Every argument of every logged call is searched, so a password passed to some other
        // engine call would fail here too.
        for (const std::string& arg : r.args) EXPECT_EQ(arg.find("736978746565"), std::string::npos) << r.op;
    }
    EXPECT_EQ(stores, 1);
}

TEST_F(DdnsTest, AccountsAreKeptAcrossTypesAndStoredTogether) {
    InDdns([&](HWND dialog) {
        // These edits belong to type 1 and are not stored yet; the dialog has to hold them itself
        // while other types are shown.
        SetText(dialog, IDC_DDNS_USER, "typed");
        SetText(dialog, IDC_DDNS_PASSWORD, "secret");
        SetText(dialog, IDC_DDNS_CONFIRM, "secret");
        ChooseType(dialog, 2);  // peanuthull: no server
        EXPECT_FALSE(Enabled(dialog, IDC_DDNS_SERVER));
        EXPECT_EQ(Text(dialog, IDC_DDNS_SERVER), "");
        EXPECT_EQ(Text(dialog, IDC_DDNS_USER), "peanut");
        ChooseType(dialog, 0);  // the server only
        EXPECT_FALSE(Enabled(dialog, IDC_DDNS_USER));
        EXPECT_EQ(Text(dialog, IDC_DDNS_USER), "");
        // Coming back to type 1 shows the typed user, not the seeded "dynuser", which proves that
        // the switch away took the edits along.
        ChooseType(dialog, 1);
        EXPECT_EQ(Text(dialog, IDC_DDNS_USER), "typed");
        EXPECT_EQ(Text(dialog, IDC_DDNS_PASSWORD), "") << "a typed password is not shown again either";
        // A mismatch refuses the switch: the selector stays.
        AnswerNextBox(IDOK);
        // "one" against "two" makes the switch to type 3 fail. The refusal empties the password
        // field, so the OK below finds no new password there and the earlier "secret" stays.
        SetText(dialog, IDC_DDNS_PASSWORD, "one");
        SetText(dialog, IDC_DDNS_CONFIRM, "two");
        ChooseType(dialog, 3);
        EXPECT_EQ(Selected(dialog, IDC_DDNS_TYPE), 1);
        EXPECT_EQ(Text(dialog, IDC_DDNS_PASSWORD), "");
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDC_DDNS_PASSWORD));
        Press(dialog, IDC_NET_OK);
    });
    EXPECT_EQ(LastBox(), Caption("setpasswd", "setpasswd_clue"));
    ASSERT_EQ(g_netEngine.serviceWrites.size(), 1u);
    const NetServiceConfig& w = g_netEngine.serviceWrites[0];
    EXPECT_EQ(w.ddnsType, 1);
    EXPECT_STREQ(w.ddns[1].user, "typed");
    // Only the first six bytes are compared, because the field need not end in a terminator.
    EXPECT_EQ(std::string(w.ddns[1].password, 6), "secret");
    EXPECT_STREQ(w.ddns[2].user, "peanut");
    // The server field was blank under types 2 and 0; that blank must not overwrite the server
    // kept for type 1.
    EXPECT_STREQ(w.ddns[1].server, "members.dyndns.org");
}

TEST_F(DdnsTest, SwitchedOffStoresWithoutReadingAndOddTypesOpenAsTheFirst) {
    InDdns([&](HWND dialog) {
        SetCheck(dialog, IDC_DDNS_ENABLE, false);
        EXPECT_FALSE(Enabled(dialog, IDC_DDNS_TYPE));
        EXPECT_FALSE(Enabled(dialog, IDC_DDNS_USER));
        // The confirm field stays empty, so this would be refused if DDNS were on. With it off, OK
        // stores without a box and the old account is kept.
        SetText(dialog, IDC_DDNS_PASSWORD, "x");  // a mismatch nobody reads
        Press(dialog, IDC_NET_OK);
    });
    ASSERT_EQ(g_netEngine.serviceWrites.size(), 1u);
    EXPECT_EQ(g_netEngine.serviceWrites[0].ddnsEnabled, 0);
    EXPECT_STREQ(g_netEngine.serviceWrites[0].ddns[1].user, "dynuser");
    g_netEngine.service.ddnsEnabled = 1;
    // 200 lies outside the types 0 to 3, so the dialog opens as type 0, and OK then writes 0 in
    // place of 200.
    g_netEngine.service.ddnsType = 200;
    InDdns([&](HWND dialog) {
        EXPECT_EQ(Selected(dialog, IDC_DDNS_TYPE), 0);
        EXPECT_EQ(Text(dialog, IDC_DDNS_SERVER), "");
        // Type 0 needs a server name and its field opened empty, so OK would be refused without
        // this text.
        SetText(dialog, IDC_DDNS_SERVER, "ipserver.example");
        Press(dialog, IDC_NET_OK);
    });
    ASSERT_EQ(g_netEngine.serviceWrites.size(), 2u);
    EXPECT_EQ(g_netEngine.serviceWrites[1].ddnsType, 0);
    EXPECT_STREQ(g_netEngine.serviceWrites[1].ddns[0].server, "ipserver.example");
}

// With DDNS on, the server and domain a type uses must be names the
// service can reach; the fields a type leaves out are not looked at.
TEST_F(DdnsTest, TheNamesATypeUsesAreCheckedOnOk) {
    // Each row is one OK. `refusedKey` names the "netset" caption the box must contain and `focus`
    // the field that must get the focus. For example, type 1 with an empty domain gives
    // "domainname" and the focus on the domain field, while type 0 with an empty domain is stored,
    // since it uses the server only.
    const struct {
        int type;
        const char* server;
        const char* domain;
        const char* refusedKey;  // nullptr: stored
        int focus;
    } cases[] = {
        {1, "members..dyndns.org", "cam.dyndns.org", "ddnsip", IDC_DDNS_SERVER},
        {1, "members.dyndns.org", "", "domainname", IDC_DDNS_DOMAIN},
        {3, "dynupdate.no-ip.com", "my cam", "domainname", IDC_DDNS_DOMAIN},
        {0, "", "", "ddnsip", IDC_DDNS_SERVER},
        {0, "10.1.2.3", "", nullptr, 0},
        {2, "", "cam.oray.net", nullptr, 0},
        {3, "dynupdate.no-ip.com", "cam.ddns.net", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.server + " / " + c.domain);
        // Emptied for each row, so that a count of 1 or 0 below speaks of this row alone.
        g_netEngine.serviceWrites.clear();
        g_netEngine.service.ddnsType = static_cast<uint8_t>(c.type);
        if (c.refusedKey) AnswerNextBox(IDOK);
        InDdns([&](HWND dialog) {
            // Fields the type leaves out are disabled and stay untouched, as they would for a
            // user.
            if (Enabled(dialog, IDC_DDNS_SERVER)) SetText(dialog, IDC_DDNS_SERVER, c.server);
            if (Enabled(dialog, IDC_DDNS_DOMAIN)) SetText(dialog, IDC_DDNS_DOMAIN, c.domain);
            Press(dialog, IDC_NET_OK);
            // The window must still be open exactly when the row is refused; a stored row closes
            // it.
            EXPECT_EQ(IsWindow(dialog), c.refusedKey != nullptr);
            if (c.refusedKey) EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, c.focus));
        });
        if (c.refusedKey) {
            EXPECT_TRUE(g_netEngine.serviceWrites.empty());
            EXPECT_NE(LastBox().find(Caption("netset", c.refusedKey)), std::string::npos) << LastBox();
        } else {
            EXPECT_EQ(g_netEngine.serviceWrites.size(), 1u);
        }
    }
}

TEST_F(DdnsTest, WithTheSecondLanguageTheListHasThreeTypes) {
    // The language is global and outlives the test, so it is put back at the end. Left at 2, it
    // would give three types to tests that count four.
    const int language = SystemInfo.language;
    SystemInfo.language = 2;
    InDdns([&](HWND dialog) { EXPECT_EQ(SendDlgItemMessage(dialog, IDC_DDNS_TYPE, CB_GETCOUNT, 0, 0), 3); });
    SystemInfo.language = language;
}

TEST_F(DdnsTest, ARefusedWriteKeepsTheDialogOpen) {
    // Both failure codes must lead to the same message, with the dialog still open for another
    // try.
    for (int result : {-6, -1}) {
        g_netEngine.setResult = result;
        AnswerNextBox(IDOK);
        InDdns([&](HWND dialog) {
            Press(dialog, IDC_NET_OK);
            EXPECT_TRUE(IsWindow(dialog));
        });
        EXPECT_EQ(LastBox(), Caption("recordset", "setparamerror"));
    }
    EXPECT_EQ(g_netEngine.saves, 0);
}

// ---- PPPoE ----

class PppoeTest : public NetScreenTest {
protected:
    void SetUp() override {
        NetScreenTest::SetUp();
        std::strcpy(g_netEngine.net.pppoeUser, "isp-user");
        std::strcpy(g_netEngine.net.pppoePassword, "isp-pass");
    }
    void InPppoe(const std::function<void(HWND)>& steps) { InDialog([&] { return OpenPppoeDialog(Host()); }, steps); }
    // Must be called from inside the dialog steps, before OK is pressed: it acts on the next
    // dialog to open, which has to be the notice and not the PPPoE dialog. It keeps the title for
    // later checks and fires the close timer by hand, so the test does not wait for it.
    void CloseNotice() {
        OnNextDialog([this](HWND notice) {
            const char* title = GetWindowCaption(notice);
            // A missing caption becomes an empty string, since a std::string must not be assigned
            // from a null pointer.
            noticeTitle_ = title ? title : "";
            FireTimer(notice, TIMER_NOTICE_CLOSE);
        });
    }
    std::string noticeTitle_;
};

TEST_F(PppoeTest, OpensWithoutThePasswordAndOkWithoutChangesAsksNothing) {
    g_netEngine.net.pppoeEnabled = 1;
    InPppoe([&](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, IDC_PPPOE_ENABLE));
        EXPECT_EQ(Text(dialog, IDC_PPPOE_USER), "isp-user");
        EXPECT_EQ(Text(dialog, IDC_PPPOE_PASSWORD), "");
        EXPECT_EQ(Text(dialog, IDC_PPPOE_CONFIRM), "");
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_PPPOE_USER, EM_GETLIMITTEXT, 0, 0), 31);
        Press(dialog, IDC_NET_OK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // PPPoE is on, yet an OK that changes nothing neither asks for a restart nor writes.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(g_netEngine.netWrites.empty());
}

TEST_F(PppoeTest, SwitchingOnAsksForARestartBothWays) {
    // No: the fields go back to what the engine holds, nothing is written.
    AnswerNextBox(IDNO);
    InPppoe([&](HWND dialog) {
        EXPECT_FALSE(Enabled(dialog, IDC_PPPOE_USER));
        SetCheck(dialog, IDC_PPPOE_ENABLE, true);
        SetText(dialog, IDC_PPPOE_USER, "new-user");
        Press(dialog, IDC_NET_OK);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_FALSE(Checked(dialog, IDC_PPPOE_ENABLE));
        EXPECT_EQ(Text(dialog, IDC_PPPOE_USER), "isp-user");
        // The user field is disabled again because the reload also cleared the enable box it
        // depends on.
        EXPECT_FALSE(Enabled(dialog, IDC_PPPOE_USER));
    });
    EXPECT_EQ(LastBox(), Caption("netset", "dhcpreboothint"));
    EXPECT_TRUE(g_netEngine.netWrites.empty());
    EXPECT_EQ(GetPowerKeyDownFlag(), 0);
    // Yes: written with the old password kept, then the restart notice.
    g_shutdownNoticeKind = -1;
    AnswerNextBox(IDYES);
    InPppoe([&](HWND dialog) {
        CloseNotice();
        SetCheck(dialog, IDC_PPPOE_ENABLE, true);
        SetText(dialog, IDC_PPPOE_USER, "new-user");
        Press(dialog, IDC_NET_OK);
        EXPECT_FALSE(IsWindow(dialog));
    });
    ASSERT_EQ(g_netEngine.netWrites.size(), 1u);
    EXPECT_EQ(g_netEngine.netWrites[0].pppoeEnabled, 1u);
    EXPECT_STREQ(g_netEngine.netWrites[0].pppoeUser, "new-user");
    // Both password fields were left empty, which means "keep the stored one", not "clear it".
    EXPECT_STREQ(g_netEngine.netWrites[0].pppoePassword, "isp-pass");
    EXPECT_EQ(g_shutdownNoticeKind, SHUTDOWN_NOTICE_REBOOT);
    // The notice says what happens, under its own title, and it happens:
    // the interface starts again; the power key is free again.
    EXPECT_EQ(noticeTitle_, Caption("shutdown", "reboottitle"));
    EXPECT_EQ(GetInterfaceRestartPending(), 1);
    EXPECT_EQ(GetPowerKeyDownFlag(), 0);
}

// With DHCP on, the DHCP question takes the place of the restart question.
TEST_F(PppoeTest, WithDhcpOnItAsksAboutDhcp) {
    g_netEngine.net.dhcpEnabled = 1;
    AnswerNextBox(IDNO);
    InPppoe([&](HWND dialog) {
        SetCheck(dialog, IDC_PPPOE_ENABLE, true);
        Press(dialog, IDC_NET_OK);
        EXPECT_FALSE(Checked(dialog, IDC_PPPOE_ENABLE));
    });
    EXPECT_EQ(LastBox(), Caption("netset", "enablepppoe_hint"));
    EXPECT_TRUE(g_netEngine.netWrites.empty());
    AnswerNextBox(IDYES);
    InPppoe([&](HWND dialog) {
        CloseNotice();
        SetCheck(dialog, IDC_PPPOE_ENABLE, true);
        SetText(dialog, IDC_PPPOE_PASSWORD, "new-pass");
        SetText(dialog, IDC_PPPOE_CONFIRM, "new-pass");
        Press(dialog, IDC_NET_OK);
    });
    // One box from each opening, the No and the Yes. A restart question after the Yes would make
    // it three.
    EXPECT_EQ(Boxes().size(), 2u) << "no second question";
    ASSERT_EQ(g_netEngine.netWrites.size(), 1u);
    // Yes switches DHCP off in the same write that switches PPPoE on.
    EXPECT_EQ(g_netEngine.netWrites[0].dhcpEnabled, 0);
    EXPECT_STREQ(g_netEngine.netWrites[0].pppoePassword, "new-pass");
}

// Each row breaks one rule only: the first has no user but matching empty passwords, the second
// has a user but "abc" against "abd". A single answer is queued, for the refusal box.
TEST_F(PppoeTest, RefusedFields) {
    const struct {
        const char* user;
        const char* password;
        const char* confirm;
        std::string hint;
    } cases[] = {
        {"", "", "", Caption("netset", "username")},
        {"u", "abc", "abd", Caption("setpasswd", "setpasswd_clue")},
    };
    for (const auto& c : cases) {
        AnswerNextBox(IDOK);
        InPppoe([&](HWND dialog) {
            SetCheck(dialog, IDC_PPPOE_ENABLE, true);
            SetText(dialog, IDC_PPPOE_USER, c.user);
            SetText(dialog, IDC_PPPOE_PASSWORD, c.password);
            SetText(dialog, IDC_PPPOE_CONFIRM, c.confirm);
            Press(dialog, IDC_NET_OK);
            EXPECT_TRUE(IsWindow(dialog));
        });
        EXPECT_NE(LastBox().find(c.hint), std::string::npos) << LastBox();
    }
    EXPECT_TRUE(g_netEngine.netWrites.empty());
}

TEST_F(PppoeTest, ARefusedWriteShowsNoNoticeAndLowersThePowerKey) {
    for (int result : {-6, -1}) {
        SCOPED_TRACE(result);
        g_netEngine.setResult = result;
        g_shutdownNoticeKind = -1;
        // The answers are used in the order the boxes come: Yes to the restart question, then OK
        // on the error message.
        AnswerNextBox(IDYES);
        AnswerNextBox(IDOK);
        InPppoe([&](HWND dialog) {
            SetCheck(dialog, IDC_PPPOE_ENABLE, true);
            Press(dialog, IDC_NET_OK);
            EXPECT_TRUE(IsWindow(dialog));
            // Unlike after a No, the user's choice stays in the dialog when the write fails.
            EXPECT_TRUE(Checked(dialog, IDC_PPPOE_ENABLE));
        });
        EXPECT_EQ(LastBox(), Caption("recordset", "setparamerror"));
        EXPECT_EQ(g_shutdownNoticeKind, -1);
        EXPECT_EQ(GetPowerKeyDownFlag(), 0);
        EXPECT_EQ(g_netEngine.saves, 0);
    }
}

TEST_F(PppoeTest, WithoutTheRestartQuestionNothingIsWrittenAndTheDialogStays) {
    // An empty caption leaves the dialog without a question to ask, and without a Yes it must not
    // write. The object needs a name, as an unnamed one would end, and its override with it, on
    // this line.
    CaptionOverride none("netset", "dhcpreboothint", "");
    InPppoe([&](HWND dialog) {
        SetCheck(dialog, IDC_PPPOE_ENABLE, true);
        Press(dialog, IDC_NET_OK);
        EXPECT_TRUE(IsWindow(dialog)) << "not closed as if stored";
    });
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(g_netEngine.netWrites.empty());
    EXPECT_EQ(GetPowerKeyDownFlag(), 0);
}

}  // namespace
