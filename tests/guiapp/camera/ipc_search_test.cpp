// The network camera search: the result rows and the add form, device
// texts read within their fields, the network parameters of a found
// device with each check and engine answer, and adding a camera from the
// form with the main output's sequence following.
#include <tuple>

#include "camera_fixture.h"
#include "camera_source_dialog.h"
#include "channel_seq_dialog.h"
#include "ipc_search_dialog.h"
#include "output_state.h"
#include "preview_set_dialog.h"
#include "sheet_input.h"

namespace {

// Builds one search hit from its address, vendor and device type; the other fields are the same
// for each device. The address carries its first octet in the high byte: 0xC0A80140 is 192 (0xC0),
// 168 (0xA8), 1, 64 (0x40), so the list must show 192.168.1.64. The port goes with the vendor,
// 8000 for vendor 0 and 80 for the rest.
IpcSearchEntry Device(uint32_t address, int vendor, unsigned type) {
    IpcSearchEntry e{};
    std::memcpy(e.serial, "SN0123456789ABCD", 16);  // fills its field, no terminator
    e.address = address;
    const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    std::memcpy(e.mac, mac, 6);
    const uint8_t mask[4] = {255, 255, 255, 0};
    std::memcpy(e.netmask, mask, 4);
    e.port = vendor == 0 ? 8000 : 80;
    e.deviceType = type;
    e.channels = 1;
    std::memset(e.firmware, 'V', sizeof e.firmware);  // no terminator either
    e.vendor = static_cast<uint16_t>(vendor);
    // These five values all differ, so the parameter test can tell from the logged engine call
    // which one went into which argument and would notice a swap.
    e.passBack[0] = 0x148;
    e.passBack[1] = 0x152;
    e.passBack[2] = 0x156;
    e.passBackBytes[0] = 0x60;
    e.passBackBytes[1] = 0x61;
    return e;
}

// Each id is one more than the one before it, so the order has to match the controls of the
// parameters dialog: a name put in the middle moves all the ids after it.
enum : int {
    IDC_NP_NUMBER = IDC_NETPARAM_FIRST,
    IDC_NP_MAC,
    IDC_NP_ADDR,
    IDC_NP_MASK,
    IDC_NP_PORT,
    IDC_NP_PASSWORD,
};

// Gives each test four IP channels and two devices to find, and runs the modal dialogs so that a
// test only supplies the steps to take inside them.
class IpcSearchTest : public CameraScreenTest {
protected:
    void SetUp() override {
        CameraScreenTest::SetUp();
        g_camera.ipCount = 4;
        g_camera.found = {Device(0xC0A80140, 0, 0x1001), Device(0xC0A80141, 3, 0x2100)};
    }
    // Opens the search dialog modally and runs the steps while it is up. A step may already have
    // closed it, as a successful add does, so the closing message goes only to a window that still
    // exists.
    void WithDialog(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenIpcSearchDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    // Highlights the row and then calls the list's notification handler directly, as a click
    // would. The position counts from 0, while the list's first column counts from 1.
    static void Select(HWND dialog, int position) {
        Highlight(dialog, IDC_IPCS_LIST, position);
        IpcSearchListNotify(GetDlgItem(dialog, IDC_IPCS_LIST), IDC_IPCS_LIST, LVN_ITEMCLICK, 0);
    }
    // Double-clicks the row and runs steps on the parameters dialog.
    void OnParams(HWND dialog, int position, const std::function<void(HWND)>& steps) {
        // The notification carries no row, so the row has to be highlighted before it is sent.
        Highlight(dialog, IDC_IPCS_LIST, position);
        // The steps are registered before the double click, because the parameters dialog opens
        // inside that call and they have to be waiting for it by then.
        OnNextDialog([&](HWND params) {
            steps(params);
            if (IsWindow(params)) SendMessage(params, MSG_CLOSE, 0, 0);
        });
        IpcSearchListNotify(GetDlgItem(dialog, IDC_IPCS_LIST), IDC_IPCS_LIST, LVN_ITEMDBCLK, 0);
    }
    // Puts the caption of the field in place of the first "%s" of the general "valid value wanted"
    // text. If the caption has no placeholder it is returned as it stands.
    static std::string ValidWanted(const char* key) {
        std::string text = Caption("useroperation", "validwanted");
        const auto at = text.find("%s");
        return at == std::string::npos ? text : text.replace(at, 2, Caption("ipcameraset", key));
    }
};

// The type codes sit on the edges of the ranges: 0x2FFF is still a dome and 0x3000 already a DVR,
// 0x8FFF is a DVR and 0x9000 an IPC. 0x10000 no longer fits in 16 bits and must come out as DVR,
// not be cut down to 0.
TEST_F(IpcSearchTest, FormatsTheDeviceTypeAndTheVendorDefaults) {
    const struct {
        unsigned code;
        const char* text;
    } types[] = {{0x1000, "IPC"}, {0x9000, "IPC"}, {0xFFFF, "IPC"}, {0x2FFF, "IP Dome"}, {0x3000, "DVR"},
                 {0x380, "DVS"},  {0x29, "DVS"},   {0x35, "DVR"},   {0x8FFF, "DVR"},    {0x10000, "DVR"}};
    for (const auto& t : types) EXPECT_STREQ(FormatIpcDeviceType(t.code), t.text) << std::hex << t.code;
    char user[32];
    // The first element names std::tuple and so gives the list its type; the others need only
    // braces. Vendor 4 shares the user "admin" with vendor 0 but not its port.
    for (auto [vendor, port, name] : {std::tuple{0, 8000, "admin"}, {3, 80, "root"}, {5, 80, "service"}, {4, 80, "admin"}}) {
        EXPECT_EQ(GetIpcDefaultPort(vendor), port);
        GetIpcDefaultUser(vendor, user, sizeof user);
        EXPECT_STREQ(user, name);
    }
    // The bytes are printed in memory order and without padding, so the last one reads "7" and not
    // "007".
    const unsigned char mask[4] = {255, 255, 0, 7};
    EXPECT_EQ(FormatIpv4Bytes(mask), "255.255.0.7");
}

// Follows one dialog from opening, through a search, to a change of row and then of vendor, and
// checks after each step what the form took over.
TEST_F(IpcSearchTest, ASearchListsTheDevicesAndFillsTheFormFromTheFirst) {
    EngineCallLog log;
    WithDialog([&](HWND dialog) {
        EXPECT_EQ(RowCount(dialog, IDC_IPCS_LIST), 0) << "no search on opening";
        EXPECT_EQ(Value(dialog, IDC_IPCS_CHANNEL), 1);
        EXPECT_EQ(Count(dialog, IDC_IPCS_CHANNEL), 4);
        Press(dialog, IDC_IPCS_REFRESH);
        ASSERT_EQ(RowCount(dialog, IDC_IPCS_LIST), 2);
        // One text per column of the first row. The serial number and the firmware fill their
        // fields without a terminator, so they come out right only if reading stops at the field's
        // end: 16 characters for the one, 96 for the other.
        const std::vector<std::string> expected = {
            "1", "192.168.1.64", "1", "IPC", Caption("ipcameraset", "ipc_selvantor"), "SN0123456789ABCD",
            "255.255.255.0", "00:1a:2b:3c:4d:5e", "8000", std::string(96, 'V')};
        for (int column = 0; column < 10; ++column)
            EXPECT_EQ(Cell(dialog, IDC_IPCS_LIST, 0, column), expected[column]) << column;
        EXPECT_EQ(Cell(dialog, IDC_IPCS_LIST, 1, 3), "IP Dome");
        // No row has been clicked yet: the search itself fills the form from the first device.
        EXPECT_EQ(Text(dialog, IDC_IPCS_ADDR), "192.168.1.64");
        EXPECT_EQ(Text(dialog, IDC_IPCS_PORT), "8000");
        EXPECT_EQ(Text(dialog, IDC_IPCS_USER), "admin");
        // Clicking the second row replaces address, port, user and vendor together; nothing of the
        // first device may stay behind.
        Select(dialog, 1);
        EXPECT_EQ(Text(dialog, IDC_IPCS_ADDR), "192.168.1.65");
        EXPECT_EQ(Text(dialog, IDC_IPCS_PORT), "80");
        EXPECT_EQ(Text(dialog, IDC_IPCS_USER), "root");
        EXPECT_EQ(Value(dialog, IDC_IPCS_VENDOR), 3);
        // Changing the vendor by hand resets port and user to that vendor's defaults, although the
        // highlighted device is still the one with vendor 3.
        Choose(dialog, IDC_IPCS_VENDOR, 0);
        EXPECT_EQ(Text(dialog, IDC_IPCS_PORT), "8000");
        EXPECT_EQ(Text(dialog, IDC_IPCS_USER), "admin");
    });
    const auto calls = log.Take();
    // Over the whole run the engine is cleared and searched once, by the one press of Refresh;
    // opening the dialog, clicking a row and changing the vendor start no search.
    EXPECT_EQ(Calls(calls, "EngineClearIpcSearch").size(), 1u);
    EXPECT_EQ(Calls(calls, "EngineSearchIpcs").size(), 1u);
}

// A search that finds no camera says so, as the record and the log
// searches do, whatever the form holds; the list stays empty and a double
// click on it does nothing. It said nothing at all: the button looked dead.
TEST_F(IpcSearchTest, AnEmptySearchSaysNoCameraWasFoundAndDoubleClicksDoNothing) {
    // Takes away the two devices that SetUp provides.
    g_camera.found.clear();
    WithDialog([&](HWND dialog) {
        ClickControl(dialog, IDC_IPCS_ADDR);
        Type("192.168.1.70");
        // The answer is queued before the click, since the message box is modal and the click does
        // not return until it has been answered.
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_IPCS_REFRESH);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, Caption("ipcameraset", "noipc_hint"));
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(RowCount(dialog, IDC_IPCS_LIST), 0);
        IpcSearchListNotify(GetDlgItem(dialog, IDC_IPCS_LIST), IDC_IPCS_LIST, LVN_ITEMDBCLK, 0);
        // Opened directly, without a row to describe, the parameters dialog reports -1 instead of
        // coming up.
        EXPECT_EQ(OpenIpcNetParamDialog(dialog), -1);
    });
}

TEST_F(IpcSearchTest, TheParametersDialogChecksItsFieldsInOrder) {
    const struct {
        const char* name;
        const char* address;
        const char* mask;
        const char* port;
        // Empty where the exact text is not compared; for the port cases the upper limit is looked
        // for in the text instead.
        std::string hint;
        int focus;
    } cases[] = {
        {"no address", "", "255.255.255.0", "8000", "", IDC_NP_ADDR},
        {"loopback", "127.0.0.5", "255.255.255.0", "8000", Caption("netset", "ip_err_127"), IDC_NP_ADDR},
        {"empty mask", "192.168.1.9", "", "8000", ValidWanted("maskaddr_menu"), IDC_NP_MASK},
        {"incomplete mask", "192.168.1.9", "255.255.255", "8000", ValidWanted("maskaddr_menu"), IDC_NP_MASK},
        {"host zero", "192.168.1.0", "255.255.255.0", "8000", Caption("netset", "host_err_0"), IDC_NP_ADDR},
        {"host ones", "192.168.1.255", "255.255.255.0", "8000", Caption("netset", "host_err_255"), IDC_NP_ADDR},
        {"port 0", "192.168.1.9", "255.255.255.0", "0", "", IDC_NP_PORT},
        {"port 65536", "192.168.1.9", "255.255.255.0", "65536", "", IDC_NP_PORT},
    };
    WithDialog([&](HWND dialog) {
        Press(dialog, IDC_IPCS_REFRESH);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Boxes() keeps the boxes of the earlier cases too, so the check below compares with
            // the count taken here.
            const size_t before = Boxes().size();
            AnswerNextBox(IDOK);
            EngineCallLog log;
            OnParams(dialog, 0, [&](HWND params) {
                EXPECT_EQ(Text(params, IDC_NP_NUMBER), "1");
                EXPECT_EQ(Text(params, IDC_NP_MAC), "00:1a:2b:3c:4d:5e");
                // All three fields are written in each case, so the values shown from the device
                // play no part in the result.
                SetText(params, IDC_NP_ADDR, c.address);
                SetText(params, IDC_NP_MASK, c.mask);
                SetText(params, IDC_NP_PORT, c.port);
                Press(params, IDOK);
                // Handles the messages still waiting before the window and the focus are looked
                // at.
                Pump();
                EXPECT_TRUE(IsWindow(params));
                EXPECT_TRUE(Focused(params, c.focus));
            });
            ASSERT_EQ(Boxes().size(), before + 1) << ::testing::PrintToString(BoxTexts(Boxes()));
            if (!c.hint.empty()) {
                EXPECT_EQ(Boxes().back().text, c.hint);
            }
            if (c.focus == IDC_NP_PORT) {
                EXPECT_NE(Boxes().back().text.find("65535"), std::string::npos);
            }
            // A refused field stops the change before the engine is asked.
            EXPECT_TRUE(Calls(log.Take(), "EngineTestIpc").empty());
        }
    });
}

// Sets the engine's result, sends the same valid change and compares the hint. Only result 0
// closes the dialog; after the others it stays open for another try.
TEST_F(IpcSearchTest, EachEngineAnswerOfTheParameterChangeHasItsHint) {
    const struct {
        int result;
        const char* key;
        bool closes;
    } cases[] = {{0, "sucess_menu", true},      {-1, "passwdfail_menu", false}, {-2, "netfail_menu", false},
                 {-3, "notsupport_menu", false}, {-9, "fail_menu", false}};
    WithDialog([&](HWND dialog) {
        Press(dialog, IDC_IPCS_REFRESH);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.result);
            g_camera.testResult = c.result;
            const int searches = g_camera.searches;
            AnswerNextBox(IDOK);
            EngineCallLog log;
            // Row 1 is the second device, so the vendor in the logged call must be 3.
            OnParams(dialog, 1, [&](HWND params) {
                SetText(params, IDC_NP_ADDR, "192.168.1.77");
                SetText(params, IDC_NP_PASSWORD, "dev-secret");
                SetText(params, IDC_NP_PORT, "8080");
                Press(params, IDOK);
                Pump();
                EXPECT_EQ(IsWindow(params) != 0, !c.closes);
                if (!c.closes) {
                    // Only -1, the answer about the password, empties that field; after the other
                    // failures the typed password stays. The new address stays in each failed
                    // case.
                    EXPECT_EQ(Text(params, IDC_NP_PASSWORD), c.result == -1 ? "" : "dev-secret");
                    EXPECT_EQ(Text(params, IDC_NP_ADDR), "192.168.1.77");
                }
            });
            EXPECT_EQ(Boxes().back().text, Caption("ipcameraset", c.key));
            // The dialog closes by itself on success and through OnParams otherwise; either way
            // the list is searched again exactly once.
            EXPECT_EQ(g_camera.searches, searches + 1) << "a new search after the dialog closes";
            const auto tests = Calls(log.Take(), "EngineTestIpc");
            ASSERT_EQ(tests.size(), 1u);
            const auto& a = tests[0].args;
            EXPECT_EQ(a.at(0), "3");
            EXPECT_EQ(a.at(1).find("dev-secret"), std::string::npos) << "the password is not logged";
            EXPECT_EQ(a.at(4), "8080");
            // The device's own values go back with the change: the bytes 0x60 and 0x61 as 96 and
            // 97, then the three words in the order second, third, first, which is 0x152, 0x156,
            // 0x148.
            EXPECT_EQ(a.at(6), "96");
            EXPECT_EQ(a.at(7), "97");
            EXPECT_EQ(a.at(8), std::to_string(0x152));
            EXPECT_EQ(a.at(9), std::to_string(0x156));
            EXPECT_EQ(a.at(10), std::to_string(0x148));
            EXPECT_EQ(a.at(11), "1");
        }
    });
}

// The first three cases have an engine that would accept, so the form's own checks must refuse.
// The last three have a valid form and an engine that answers with an error, and each code has its
// own hint.
TEST_F(IpcSearchTest, AddingFromTheFormRefusesWhatIsMissing) {
    const struct {
        const char* name;
        int setResult;
        const char* address;
        const char* port;
        std::string hint;
        int focus;
    } cases[] = {
        {"no address", 0, "", "8000", ValidWanted("ipaddr"), IDC_IPCS_ADDR},
        {"port 0", 0, "10.0.0.5", "0", "", IDC_IPCS_PORT},
        {"port 99999", 0, "10.0.0.5", "99999", "", IDC_IPCS_PORT},
        {"refused", -1, "10.0.0.5", "8000", Caption("ipcameraset", "sethint"), IDC_IPCS_ADDR},
        {"conflict", -4, "10.0.0.5", "8000", Caption("ipcameraset", "ipcadd_conflict"), IDC_IPCS_ADDR},
        {"invalid", -7, "10.0.0.5", "8000", ValidWanted("ipaddr"), IDC_IPCS_ADDR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_camera.setIpcResult = c.setResult;
        AnswerNextBox(IDOK);
        WithDialog([&](HWND dialog) {
            SetText(dialog, IDC_IPCS_ADDR, c.address);
            SetText(dialog, IDC_IPCS_PORT, c.port);
            Press(dialog, IDOK);
            Pump();
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_TRUE(Focused(dialog, c.focus));
        });
        ASSERT_FALSE(Boxes().empty());
        if (!c.hint.empty()) {
            EXPECT_EQ(Boxes().back().text, c.hint);
        }
        // Both start at -1, so the 0 expected below must have been written by the call: a refused
        // add leaves no channel to edit.
        int mode = -1, channel = -1;
        GetIpcEditChannel(&mode, &channel);
        EXPECT_EQ(channel, 0);
    }
    // No free IP channel to offer.
    g_camera.ipMask = 0xF;
    g_camera.setIpcResult = 0;
    // Drops what the cases above may have sent, so the last check sees only this attempt.
    g_camera.setIpc.clear();
    AnswerNextBox(IDOK);
    WithDialog([&](HWND dialog) {
        // The mask 0xF has its four low bits set, one for each of the fixture's four IP channels,
        // so no entry is left to choose.
        EXPECT_EQ(Count(dialog, IDC_IPCS_CHANNEL), 0);
        SetText(dialog, IDC_IPCS_ADDR, "10.0.0.5");
        Press(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
    });
    EXPECT_EQ(Boxes().back().text, ValidWanted("ipchannel"));
    EXPECT_TRUE(g_camera.setIpc.empty());
}

// Keeps the devices and channels of the search fixture but fills the form through TypeInto and
// ClickControl instead of SetText and Press.
class IpcFormTypingTest : public SheetInputTest<IpcSearchTest> {};

// An address of digits and dots is a dotted quad of fields up to 255 (the
// range hint of the address fields names the field over it); any other text
// names the camera's host.
TEST_F(IpcFormTypingTest, ATypedAddressIsCheckedBeforeTheCameraIsAdded) {
    const struct {
        const char* typed;
        // Otherwise a part of the expected text: the field that is too large, or the whole
        // sentence for an address with a missing or empty field.
        std::string hint;  // empty: added
    } cases[] = {
        {"999.1.1.1", "999"},  {"10.0.0.256", "256"}, {"1.2.3", ValidWanted("ipaddr")},
        {"10..0.5", ValidWanted("ipaddr")}, {"10.0.0.5", ""}, {"cam.example.com", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        g_camera.setIpc.clear();
        const size_t boxes = Boxes().size();
        // Queued only where a box is expected, so that no unused answer is left for the next case.
        if (!c.hint.empty()) AnswerNextBox(IDOK);
        WithDialog([&](HWND dialog) {
            TypeInto(dialog, IDC_IPCS_ADDR, c.typed);
            ClickControl(dialog, IDOK);
            EXPECT_EQ(IsWindow(dialog), !c.hint.empty());
            if (!c.hint.empty()) EXPECT_TRUE(Focused(dialog, IDC_IPCS_ADDR));
        });
        if (c.hint.empty()) {
            ASSERT_EQ(g_camera.setIpc.size(), 1u);
            // An accepted text reaches the engine as it was typed, a host name as well as an
            // address.
            EXPECT_STREQ(g_camera.setIpc[0].second.address, c.typed);
            continue;
        }
        EXPECT_TRUE(g_camera.setIpc.empty()) << "nothing added";
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_NE(Boxes().back().text.find(c.hint), std::string::npos) << Boxes().back().text;
        // Besides the wrong field the hint must give the limit, 255.
        if (c.hint == "999") EXPECT_NE(Boxes().back().text.find("255"), std::string::npos);
    }
}

// In the first case the capacity is 4 and no IP channel is shown elsewhere, so the new camera
// takes slot 16 of the main output's rows. In the second the capacity is 1 and another output
// already shows one IP channel: the camera is still added, but the sequence gets no new tile.
TEST_F(IpcSearchTest, AnAddedCameraJoinsTheMainSequenceWhileTheCapacityAllows) {
    const int main = GetMainDispDev();
    const struct {
        const char* name;
        int capacity;
        int otherIp;  // IP channels another output shows
        int expectedSlot;  // -1: none
    } cases[] = {
        {"room", 4, 0, 16},
        {"the other outputs use it up", 1, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetDeviceAbility()->chanCapacity = static_cast<uint8_t>(c.capacity);
        for (auto& p : g_camera.previews) p = AnalogLayout(PREVIEW_LAYOUT_16, 0);
        // Picks an output that cannot be the main one: 3 if the main output is 1, otherwise 1.
        const int other = main == 1 ? 3 : 1;
        // Tile values from 16 on stand for IP channels, so 20 counts against the capacity.
        for (int i = 0; i < c.otherIp; ++i) g_camera.previews[other].rows[6][i] = static_cast<uint8_t>(20 + i);
        g_camera.ipMask = 0x1;  // D1 in use: the form offers D2 first
        g_camera.setIpc.clear();
        EngineCallLog log;
        WithDialog([&](HWND dialog) {
            SetText(dialog, IDC_IPCS_ADDR, "10.0.0.5");
            SetText(dialog, IDC_IPCS_PASSWORD, "cam-secret");
            Choose(dialog, IDC_IPCS_REMOTE, 3);
            Press(dialog, IDOK);
            EXPECT_FALSE(IsWindow(dialog));
        });
        ASSERT_EQ(g_camera.setIpc.size(), 1u);
        EXPECT_EQ(g_camera.setIpc[0].first, 2);
        const IpChannelConfig& r = g_camera.setIpc[0].second;
        EXPECT_STREQ(r.address, "10.0.0.5");
        // Port and user were never entered: they are the defaults of the vendor the form starts
        // with.
        EXPECT_EQ(r.port, 8000);
        EXPECT_EQ(r.cameraChannel, 3);
        EXPECT_STREQ(r.user, "admin");
        // The length is bounded by the field, so a password without a terminator is not read past
        // its end.
        EXPECT_EQ(std::string(r.password, strnlen(r.password, sizeof r.password)), "cam-secret");
        int mode = -1, channel = -1;
        GetIpcEditChannel(&mode, &channel);
        EXPECT_EQ(channel, 2);
        for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) {
            for (int s = 16; s < PREVIEW_ROW_TILES; ++s) {
                // IP channel n has the tile value 16 + n - 1, so channel 2 is 17. The other slots
                // from 16 on must stay empty.
                const int want = s == c.expectedSlot ? 16 + 2 - 1 : PREVIEW_TILE_EMPTY;
                EXPECT_EQ(g_camera.previews[main].rows[row][s], want) << row << " " << s;
            }
        }
        const auto calls = log.Take();
        const auto stored = Calls(calls, "EngineSetPreviewConfig");
        // The layout is stored once, for the main output alone, even where the camera found no
        // room in it.
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].args.at(1), std::to_string(main));
        // The password may not show up in an argument of any logged call, not just the one that
        // adds the camera.
        for (const auto& call : calls)
            for (const auto& arg : call.args) EXPECT_EQ(arg.find("cam-secret"), std::string::npos) << call.op;
    }
}

// Calls the entry points of the camera dialogs with an invalid, a null and a made-up handle. Those
// that return a value must answer -1; the others only have to come back.
TEST_F(IpcSearchTest, WindowsThatAreNotLiveAreRefused) {
    // Zeroed, aligned memory that can be read but is no window, so the handle has to be recognised
    // as dead by more than a test for null.
    alignas(16) unsigned char junk[256] = {};
    const HWND stale[] = {HWND_INVALID, nullptr, reinterpret_cast<HWND>(junk)};
    for (HWND h : stale) {
        RefreshIpcSearch(h);
        IpcSearchListNotify(h, IDC_IPCS_LIST, LVN_ITEMDBCLK, 0);
        CamSourceListNotify(h, IDC_CAMSRC_LIST, LVN_ITEMCLICK, 0);
        EXPECT_EQ(AddIpcFromSearchForm(h), -1);
        EXPECT_EQ(ApplyPreviewSet(h, 0), -1);
        LoadPreviewSetOutput(h, 1);
        FillLayoutModeList(h, IDC_PREVIEW_MODE);
        LayoutSequenceTiles(h, 1);
        FillIpcVendorList(h, IDC_IPCS_VENDOR, 0);
    }
    // None of the three handles may have led to a search or an added camera.
    EXPECT_EQ(g_camera.searches, 0);
    EXPECT_TRUE(g_camera.setIpc.empty());
}

}  // namespace
