// The IP channel dialog: the record it opens with, each refusal with its
// hint and focus, the stored password kept unless the field was edited,
// vendor defaults, and success.
#include "camera_fixture.h"
#include "ip_channel_dialog.h"
#include "ipc_search_dialog.h"

namespace {

// Opens the IP channel dialog on a stored camera record, changes its fields, presses OK and checks
// what reaches the device or which hint and focus a refusal leaves. SetUp stores a record for D3,
// and WithDialog hands that channel over before each opening, because the dialog takes its channel
// from this shared hand-over. Accepted records collect in g_camera.added, and addResult makes the
// device refuse. Camera builds such a record; its password is cut to the field's size and has no
// terminator when it fills the field.
IpChannelConfig Camera(const char* address, int port, int vendor, const char* user, const char* password) {
    IpChannelConfig r{};
    std::snprintf(r.address, sizeof r.address, "%s", address);
    r.port = port;
    r.vendor = static_cast<uint16_t>(vendor);
    std::snprintf(r.user, sizeof r.user, "%s", user);
    std::memcpy(r.password, password, std::min(std::strlen(password), sizeof r.password));
    r.cameraChannel = 2;
    return r;
}

class IpChannelTest : public CameraScreenTest {
protected:
    void SetUp() override {
        CameraScreenTest::SetUp();
        g_camera.hasIp = 1;
        // Bit 2 is IP channel 3, matching the record index below.
        g_camera.ipMask = 0x4;
        g_camera.ipRecords[3] = Camera("192.168.1.64", 8000, 0, "admin", "secret");
    }
    // Opens the dialog on D3, as the camera list hands it over.
    int WithDialog(const std::function<void(HWND)>& steps) {
        // Set anew for each opening, since a successful OK clears the hand-over to 0. IP channels
        // are handed over as 16 + n, so D3 is 19.
        SetIpcEditChannel(1, 16 + 3);
        return RunModal([&] { return OpenIpChannelEditDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static std::string ValidWanted(const char* key) {
        // Builds the expected hint by putting the field's label in place of "%s"; a template
        // without that mark is returned unchanged.
        std::string text = Caption("useroperation", "validwanted");
        const auto at = text.find("%s");
        return at == std::string::npos ? text : text.replace(at, 2, Caption("ipcameraset", key));
    }
};

TEST_F(IpChannelTest, OpensWithTheChannelsRecordAndAnEmptyPassword) {
    WithDialog([&](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_IPCH_NUMBER), "D3");
        EXPECT_EQ(Text(dialog, IDC_IPCH_ADDR), "192.168.1.64");
        EXPECT_EQ(Text(dialog, IDC_IPCH_PORT), "8000");
        // The remote channel field shows the record's cameraChannel, which Camera sets to 2.
        EXPECT_EQ(Value(dialog, IDC_IPCH_REMOTE), 2);
        EXPECT_EQ(Value(dialog, IDC_IPCH_VENDOR), 0);
        EXPECT_EQ(Text(dialog, IDC_IPCH_USER), "admin");
        EXPECT_EQ(Text(dialog, IDC_IPCH_PASSWORD), "") << "the stored password is never shown";
        EXPECT_TRUE(Focused(dialog, IDCANCEL));
    });
}

TEST_F(IpChannelTest, TheStoredPasswordIsKeptUnlessTheFieldIsEdited) {
    const struct {
        const char* name;
        bool edit;
        const char* typed;
        std::string sent;
    } cases[] = {
        {"untouched", false, "", "secret"},
        {"replaced", true, "n3w", "n3w"},
        {"emptied on purpose", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted records pile up, so the list is emptied to let each case expect exactly one.
        g_camera.added.clear();
        EngineCallLog log;
        WithDialog([&](HWND dialog) {
            SetText(dialog, IDC_IPCH_ADDR, "10.0.0.9");
            if (c.edit) SetText(dialog, IDC_IPCH_PASSWORD, c.typed);
            Press(dialog, IDOK);
            EXPECT_FALSE(IsWindow(dialog));
        });
        ASSERT_EQ(g_camera.added.size(), 1u);
        EXPECT_EQ(g_camera.added[0].first, 3);
        const IpChannelConfig& r = g_camera.added[0].second;
        // The length is bounded by the field, because a password that fills it has no terminator.
        EXPECT_EQ(std::string(r.password, strnlen(r.password, sizeof r.password)), c.sent);
        EXPECT_STREQ(r.address, "10.0.0.9");
        EXPECT_EQ(r.port, 8000);
        EXPECT_EQ(r.cameraChannel, 2);
        const auto calls = log.Take();
        // The stored password must not turn up in any recorded engine argument, not even as part
        // of a longer text.
        for (const EngineCallRecord& call : calls)
            for (const std::string& arg : call.args) EXPECT_EQ(arg.find("secret"), std::string::npos) << call.op;
        EXPECT_EQ(Calls(calls, "EngineStopPreview").size(), 3u) << "the live view of every output restarts";
    }
    int mode = -1, channel = -1;
    // Starting from -1 shows that the zeros below were really written by the getter.
    GetIpcEditChannel(&mode, &channel);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(channel, 0);
}

TEST_F(IpChannelTest, EachRefusalKeepsTheFieldsAndFocusesTheAddress) {
    const struct {
        int result;
        std::string hint;  // "" none
    } cases[] = {
        {-1, Caption("ipcameraset", "beadded_hint")},
        {-4, Caption("ipcameraset", "ipcadd_conflict")},
        {-7, ValidWanted("ipaddr")},
        {-9, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        g_camera.addResult = c.result;
        const size_t before = Boxes().size();
        if (!c.hint.empty()) AnswerNextBox(IDOK);
        WithDialog([&](HWND dialog) {
            // A changed user name tells fields that were kept from fields filled again from the
            // record.
            SetText(dialog, IDC_IPCH_USER, "operator");
            Press(dialog, IDOK);
            Pump();
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_TRUE(Focused(dialog, IDC_IPCH_ADDR));
            EXPECT_EQ(Text(dialog, IDC_IPCH_USER), "operator");
        });
        ASSERT_EQ(Boxes().size(), before + (c.hint.empty() ? 0 : 1));
        if (!c.hint.empty()) {
            EXPECT_EQ(Boxes().back().text, c.hint);
        }
    }
}

TEST_F(IpChannelTest, AddressAndPortAreCheckedBeforeTheEngineIsAsked) {
    // An unset address, which the dialog has to show as an empty field rather than as 0.0.0.0.
    g_camera.ipRecords[3] = Camera("0.0.0.0", 80, 3, "root", "");
    const struct {
        const char* address;
        const char* port;
        int focus;
    } cases[] = {
        {"", "80", IDC_IPCH_ADDR},       {"10.0.0.2", "0", IDC_IPCH_PORT},  {"10.0.0.2", "65536", IDC_IPCH_PORT},
        {"10.0.0.2", "99999", IDC_IPCH_PORT}, {"10.0.0.2", "", IDC_IPCH_PORT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.port);
        AnswerNextBox(IDOK);
        WithDialog([&](HWND dialog) {
            if (c.focus == IDC_IPCH_ADDR) {
                EXPECT_EQ(Text(dialog, IDC_IPCH_ADDR), "") << "0.0.0.0 shows as empty";
            }
            SetText(dialog, IDC_IPCH_ADDR, c.address);
            SetText(dialog, IDC_IPCH_PORT, c.port);
            Press(dialog, IDOK);
            Pump();
            EXPECT_TRUE(Focused(dialog, c.focus));
        });
        ASSERT_FALSE(Boxes().empty());
        if (c.focus == IDC_IPCH_ADDR) {
            EXPECT_EQ(Boxes().back().text, ValidWanted("ipaddr"));
        } else {
            // The port hint is recognised by the upper limit it names, not by its full wording.
            EXPECT_NE(Boxes().back().text.find("65535"), std::string::npos) << Boxes().back().text;
        }
    }
    // Not one of the cases may get as far as adding a channel.
    EXPECT_TRUE(g_camera.added.empty());
}

TEST_F(IpChannelTest, AVendorChoiceOverwritesPortAndUserWithItsDefaults) {
    const struct {
        int vendor;
        const char* port;
        const char* user;
    } cases[] = {{3, "80", "root"}, {5, "80", "service"}, {0, "8000", "admin"}, {2, "80", "admin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vendor);
        WithDialog([&](HWND dialog) {
            SetText(dialog, IDC_IPCH_PORT, "1234");
            SetText(dialog, IDC_IPCH_USER, "typed");
            Choose(dialog, IDC_IPCH_VENDOR, c.vendor);
            EXPECT_EQ(Text(dialog, IDC_IPCH_PORT), c.port);
            EXPECT_EQ(Text(dialog, IDC_IPCH_USER), c.user);
            Press(dialog, IDOK);
        });
        // The list is not emptied between cases, so the last entry is the one this case added.
        ASSERT_FALSE(g_camera.added.empty());
        EXPECT_EQ(g_camera.added.back().second.vendor, c.vendor);
    }
}

TEST_F(IpChannelTest, ABadHandOverOpensNothingAndARefusedRightStoresNothing) {
    // Opened directly here, as WithDialog would overwrite the hand-over with D3. Channel 5 is
    // below the first IP channel, 17, so the call returns -1 without a dialog.
    SetIpcEditChannel(1, 5);  // an analog channel
    EXPECT_EQ(OpenIpChannelEditDialog(Host()), -1);
    SetCurUserLogin(1, 7);  // a user without rights
    AnswerNextBox(IDOK);
    // The right is checked on OK, not on opening: the dialog appears for this user too and stays
    // open after the refusal.
    WithDialog([&](HWND dialog) {
        Press(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
    });
    EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
    EXPECT_TRUE(g_camera.added.empty());
}

}  // namespace
