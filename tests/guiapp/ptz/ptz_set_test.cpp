// The PTZ settings dialog: the decoder address check of Apply and OK (a table), a refused
// channel change, copies to one and to all channels, the write-out of
// "apply" with the tables of a channel whose protocol changed cleared,
// "cancel" putting the stored protocols back, and the channel it opens on.
#include <array>
#include <cstring>
#include <map>

#include "control_list.h"
#include "copy_button.h"
#include "gui_state.h"
#include "ptz_fixture.h"
#include "ptz_set_dialog.h"
#include "user_rights.h"

namespace {

// Runs the settings dialog against a decoder store held in memory: the engine's reads, writes,
// address limits and IP channel queries are answered from one global, g_dec, which SetUp rebuilds
// for each test. A test arranges g_dec first, opens the dialog through InDialog, works the
// controls inside the callback, and then compares the recorded writes, the per-channel edit copies
// and the logged engine calls. Writes are only recorded and never fed back into the stored
// records, so a dialog opened again in the same test starts from the same data.
struct DecoderStore {
    std::map<int, PtzDecoderConfig> stored;
    std::vector<std::pair<int, PtzDecoderConfig>> writes;
    uint8_t addressMin = 0, addressMax = 255;
    int hasIp = 0;
    // Bit n stands for channel 17 + n, so 0b101 gives channels 17 and 19. It goes with hasIp,
    // which a test has to set as well.
    uint32_t ipMask = 0;
};
// Global because the replacements below are plain functions with no argument that could carry a
// fixture.
DecoderStore g_dec;

// A channel missing from the map gets a zeroed record through operator[], so it reads as protocol
// 0 rather than failing.
int GetDecoder(int channel, PtzDecoderConfig* config) {
    *config = g_dec.stored[channel];
    return 0;
}
// Keeps the order of the writes, which tests rely on when they take writes[0] as the channel the
// dialog opened on. The first argument is dropped, so no test here can check it.
int SetDecoder(int, int channel, const PtzDecoderConfig* config) {
    g_dec.writes.emplace_back(channel, *config);
    return 0;
}
// One pair of limits serves all channels; only the address test changes it, to narrow the range or
// turn it upside down.
uint8_t AddressMin(int) { return g_dec.addressMin; }
uint8_t AddressMax(int) { return g_dec.addressMax; }
int HasIp() { return g_dec.hasIp; }
int IpMask(uint32_t* mask) {
    *mask = g_dec.ipMask;
    return 0;
}
// Reports every IP channel as online, so the mask alone decides which ones a test offers.
int Online(int) { return 1; }

class PtzSetTest : public PtzScreenTest {
protected:
    void SetUp() override {
        PtzScreenTest::SetUp();
        g_dec = DecoderStore{};
        // The address equals the channel number, which lets a test tell from the address box alone
        // whose record is shown: "3" after a switch to channel 3. Protocol and baud rate are alike
        // everywhere, so a test that needs a difference sets it itself.
        for (int c = 1; c <= 48; ++c) {
            PtzDecoderConfig record{};
            record.protocol = 1;
            record.address = static_cast<uint16_t>(c);
            record.baudRate = 9;
            g_dec.stored[c] = record;
        }
        get_.emplace(&EngineOps::GetPtzDecoderConfig, GetDecoder);
        set_.emplace(&EngineOps::SetPtzDecoderConfig, SetDecoder);
        min_.emplace(&EngineOps::GetPtzAddressMin, AddressMin);
        max_.emplace(&EngineOps::GetPtzAddressMax, AddressMax);
        hasIp_.emplace(&EngineOps::HasIpChannels, HasIp);
        mask_.emplace(&EngineOps::GetIpChannelMask, IpMask);
        online_.emplace(&EngineOps::IsIpChannelOnline, Online);
    }
    void TearDown() override {
        // Ends the overrides before the base fixture is torn down, the reverse of the order in
        // SetUp.
        get_.reset(), set_.reset(), min_.reset(), max_.reset(), hasIp_.reset(), mask_.reset(), online_.reset();
        PtzScreenTest::TearDown();
    }
    // Opens the dialog modally and runs the steps while it is up; the call returns once the dialog
    // has closed, so checks placed after it also cover what closing does.
    void InDialog(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenPtzSetDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            // Steps that clicked Cancel have already closed the dialog, and then the lookup of its
            // button fails. Otherwise it is closed here, or the modal call would not return.
            if (GetDlgItem(dialog, IDCANCEL) != HWND_INVALID) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static void SetAddress(HWND dialog, const char* text) { SetWindowText(GetDlgItem(dialog, IDC_PTZSET_ADDRESS), text); }
    // The value is the entry's own number and not its row: 19 picks channel 19 in a list of two
    // entries. The selection message is followed by the change notification, sent by hand, so that
    // the dialog acts as it does after a user's choice.
    static void Choose(HWND dialog, int id, int value) {
        SendMessage(GetDlgItem(dialog, id), CB_SETCURINDEX, value, 0);
        Command(dialog, id, CBN_SELCHANGE);
    }
    // The flag comes back through the second argument; callers that want only the record pass
    // nullptr there.
    static int Edited(int channel) {
        int edited = 0;
        GetPtzSetEditCopy(channel, &edited);
        return edited;
    }

private:
    std::optional<EngineOverride<decltype(EngineOps::GetPtzDecoderConfig)>> get_;
    std::optional<EngineOverride<decltype(EngineOps::SetPtzDecoderConfig)>> set_;
    // Both limits share one type because the two engine entries have the same signature.
    std::optional<EngineOverride<decltype(EngineOps::GetPtzAddressMin)>> min_, max_;
    std::optional<EngineOverride<decltype(EngineOps::HasIpChannels)>> hasIp_;
    std::optional<EngineOverride<decltype(EngineOps::GetIpChannelMask)>> mask_;
    std::optional<EngineOverride<decltype(EngineOps::IsIpChannelOnline)>> online_;
};

// Each case opens a fresh dialog on channel 1 and clicks Apply. An accepted text must reach the
// first write without a box: "255" is written as 255. A refused one, such as "300" against a top
// of 255, must leave the writes empty and put the focus back on the address, first for Apply and
// then for OK.
TEST_F(PtzSetTest, TheAddressIsCheckedBeforeAnythingIsWritten) {
    struct Case {
        const char* text;
        uint8_t min, max;
        int written;       // -1: refused
        const char* hint;  // section/key of the hint's caption; NULL for the range hint
    };
    const Case cases[] = {
        {"12", 0, 255, 12, nullptr},   {"255", 0, 255, 255, nullptr}, {"0", 0, 255, 0, nullptr},
        {"", 0, 255, -1, nullptr},     {"0", 1, 255, -1, nullptr},    {"300", 0, 255, -1, nullptr},
        {"1a", 0, 255, -1, "validwanted"}, {"-1", 0, 255, -1, "validwanted"}, {" 7", 0, 255, -1, "validwanted"},
        {"50", 200, 10, 50, nullptr},  // upside-down range: taken as 0..255
        {"9999", 0, 255, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        g_dec.addressMin = c.min;
        g_dec.addressMax = c.max;
        g_dec.writes.clear();
        // The boxes pile up over the cases of the loop, so each case compares with the count it
        // started from.
        const size_t boxes = Boxes().size();
        InDialog([&](HWND dialog) {
            SetAddress(dialog, c.text);
            // The answer is queued before the click, since the box comes up while the click is
            // still being handled.
            if (c.written < 0) AnswerNextBox(IDOK);
            ClickControl(dialog, IDC_PTZSET_APPLY);
            // An accepted address has nothing more to check in the dialog; InDialog closes it.
            if (c.written >= 0) return;
            EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDC_PTZSET_ADDRESS));
            // OK checks as Apply does, and stays open.
            AnswerNextBox(IDOK);
            ClickControl(dialog, IDC_PTZSET_OK);
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDC_PTZSET_ADDRESS));
        });
        if (c.written < 0) {
            EXPECT_TRUE(g_dec.writes.empty());
            // One box from Apply and one from OK.
            ASSERT_EQ(Boxes().size(), boxes + 2);
            if (c.hint) EXPECT_NE(Boxes().back().text.find(Caption("ptzset", "address")), std::string::npos);
        } else {
            // Stops the test before writes[0] is read from an empty vector.
            ASSERT_FALSE(g_dec.writes.empty());
            EXPECT_EQ(g_dec.writes[0].first, 1);
            EXPECT_EQ(g_dec.writes[0].second.address, c.written);
            EXPECT_EQ(Boxes().size(), boxes);
        }
    }
}

// Leaving a channel first takes the boxes into that channel's edit copy, so the address is checked
// on a channel change too. With "x" the switch from 1 to 3 is refused; with "77" it goes through
// and channel 1's copy holds 77.
TEST_F(PtzSetTest, ABadAddressKeepsTheChannel) {
    InDialog([&](HWND dialog) {
        EXPECT_EQ(g_ptzSetChannel, 1);
        SetAddress(dialog, "x");
        AnswerNextBox(IDOK);
        Choose(dialog, IDC_PTZSET_CHANNEL, 3);
        EXPECT_EQ(g_ptzSetChannel, 1);
        // The list has to go back as well, or it would name channel 3 above the values of channel
        // 1.
        EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDC_PTZSET_CHANNEL), CB_GETCURINDEX, 0, 0), 1);
        SetAddress(dialog, "77");
        Choose(dialog, IDC_PTZSET_CHANNEL, 3);
        EXPECT_EQ(g_ptzSetChannel, 3);
        char text[16] = "";
        GetDlgItemText(dialog, IDC_PTZSET_ADDRESS, text, sizeof text);
        EXPECT_STREQ(text, "3") << "channel 3's own address";
        int edited = 0;
        EXPECT_EQ(GetPtzSetEditCopy(1, &edited)->address, 77);
        EXPECT_EQ(edited, 1);
    });
    // An edited copy alone writes nothing, and closing the dialog drops it.
    EXPECT_TRUE(g_dec.writes.empty());
}

TEST_F(PtzSetTest, CopyToOneAndToAll) {
    InDialog([&](HWND dialog) {
        // Set by row and without a change notification, so the copy below has to read the box
        // itself when the button is clicked.
        SendMessage(GetDlgItem(dialog, IDC_PTZSET_BAUD), CB_SETCURSEL, 4, 0);
        AnswerNextBox(IDOK);
        // Channel 1 is the one being edited, so copying to it only brings up a hint.
        Choose(dialog, IDC_PTZSET_COPYTO, 1);
        ClickControl(dialog, IDC_COPY_BUTTON);
        EXPECT_EQ(Boxes().back().text, Caption("pictureset", "samechan"));
        Choose(dialog, IDC_PTZSET_COPYTO, 6);
        ClickControl(dialog, IDC_COPY_BUTTON);
        EXPECT_EQ(Edited(6), 1);
        EXPECT_EQ(Edited(7), 0);
        EXPECT_EQ(GetPtzSetEditCopy(6, nullptr)->baudRate, 4u);
        EXPECT_EQ(GetPtzSetEditCopy(6, nullptr)->address, 1) << "the address travels too";
        // Entry 0 stands for all channels. Without IP channels the list ends at 16, so 17 must
        // stay untouched.
        Choose(dialog, IDC_PTZSET_COPYTO, 0);
        ClickControl(dialog, IDC_COPY_BUTTON);
        for (int c = 2; c <= 16; ++c) EXPECT_EQ(Edited(c), 1) << c;
        EXPECT_EQ(Edited(17), 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_PTZSET_APPLY)));
    });
}

// Channels 1, 6 and 2 each get preset 4 on route 0. Channel 1 changes from protocol 1 to 2 and is
// copied to 6, so those two are written and lose their tables, while 2 is the control that keeps
// its point.
TEST_F(PtzSetTest, ApplyWritesEveryEditedChannelAndClearsAChangedProtocolsTables) {
    StoreCruisePoint(1, 0, 1, 4, 1, 1, 1);
    StoreCruisePoint(6, 0, 1, 4, 1, 1, 1);
    StoreCruisePoint(2, 0, 1, 4, 1, 1, 1);
    EngineCallLog log;
    InDialog([&](HWND dialog) {
        SendMessage(GetDlgItem(dialog, IDC_PTZSET_PROTOCOL), CB_SETCURINDEX, 2, 0);  // row 1: PELCO-D, id 2
        Command(dialog, IDC_PTZSET_PROTOCOL, CBN_SELCHANGE);
        Choose(dialog, IDC_PTZSET_COPYTO, 6);
        ClickControl(dialog, IDC_COPY_BUTTON);
        // Throws away the calls logged by the choice and the copy, so the count of saves at the
        // end starts with Apply.
        log.Take();
        ClickControl(dialog, IDC_PTZSET_APPLY);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PTZSET_APPLY)));
    });
    ASSERT_EQ(g_dec.writes.size(), 2u);
    EXPECT_EQ(g_dec.writes[0].first, 1);
    EXPECT_EQ(g_dec.writes[1].first, 6);
    for (const auto& [channel, record] : g_dec.writes) EXPECT_EQ(record.protocol, 2) << channel;
    EXPECT_EQ(FindCruisePoint(1, 0, 4)->preset, 0) << "protocol changed: tables cleared";
    EXPECT_EQ(FindCruisePoint(6, 0, 4)->preset, 0);
    EXPECT_EQ(FindCruisePoint(2, 0, 4)->preset, 4) << "channel 2 was not written";
    for (int c = 1; c <= 48; ++c) EXPECT_EQ(Edited(c), 0);
    int saves = 0;
    // Two channels are written but the parameters are saved once, after the whole batch and not
    // per channel.
    for (const EngineCallRecord& call : log.Take()) saves += call.op == "EngineSaveParams";
    EXPECT_EQ(saves, 1);
}

TEST_F(PtzSetTest, CancelPutsTheStoredProtocolsBack) {
    // Makes channel 4 differ from the others, so the restore can be seen to use each channel's own
    // stored protocol.
    g_dec.stored[4].protocol = 3;
    EngineCallLog log;
    InDialog([&](HWND dialog) {
        SendMessage(GetDlgItem(dialog, IDC_PTZSET_PROTOCOL), CB_SETCURINDEX, 2, 0);
        Command(dialog, IDC_PTZSET_PROTOCOL, CBN_SELCHANGE);
        // A chosen protocol goes to the engine at once, before Apply, which is why Cancel has
        // something to undo. Taking the log here also leaves only Cancel's calls for the checks
        // below.
        EXPECT_EQ(PtzLines(log.Take(), "EngineApplyPtzProtocol"), std::vector<std::string>{"EngineApplyPtzProtocol 1 2"});
        ClickControl(dialog, IDCANCEL);
    });
    const std::vector<std::string> lines = PtzLines(log.Take(), "EngineApplyPtzProtocol");
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "EngineApplyPtzProtocol 1 1");
    EXPECT_EQ(lines[3], "EngineApplyPtzProtocol 4 3");
    EXPECT_TRUE(g_dec.writes.empty());
}

TEST_F(PtzSetTest, ItOpensOnThePtzChannelWhenTheListHoldsIt) {
    struct Case {
        int mode;
        int ptz;
        int shown;
    };
    // The PTZ channel counts only in PTZ mode and only if the list holds it. Live mode, -2 and 40,
    // which lies beyond the 16 listed channels, fall back to the first entry.
    for (const Case& c : {Case{SCREEN_MODE_PTZ, 7, 7}, Case{SCREEN_MODE_LIVE, 7, 1}, Case{SCREEN_MODE_PTZ, -2, 1},
                          Case{SCREEN_MODE_PTZ, 40, 1}}) {
        SCOPED_TRACE(c.ptz);
        SetScreenMode(c.mode);
        SetCurPtzChannel(c.ptz);
        InDialog([&](HWND dialog) {
            EXPECT_EQ(g_ptzSetChannel, c.shown);
            EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDC_PTZSET_CHANNEL), CB_GETCURINDEX, 0, 0), c.shown);
        });
    }
    // The screen mode is global and the last case leaves it at PTZ.
    SetScreenMode(SCREEN_MODE_LIVE);
}

TEST_F(PtzSetTest, IpChannelsEditOnlyProtocolAndAddress) {
    g_dec.hasIp = 1;
    g_dec.ipMask = 0b101;  // IP channels 1 and 3: channels 17 and 19
    // Differs from channel 19's 9, so a copy that wrongly carried the baud rate would show.
    g_dec.stored[17].baudRate = 2;
    InDialog([&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_PTZSET_CHANNEL);
        EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 2) << "no analog channel is listed";
        EXPECT_EQ(g_ptzSetChannel, 17);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PTZSET_BAUD)));
        SetAddress(dialog, "33");
        Choose(dialog, IDC_PTZSET_COPYTO, 19);
        ClickControl(dialog, IDC_COPY_BUTTON);
        EXPECT_EQ(GetPtzSetEditCopy(19, nullptr)->address, 33);
        EXPECT_EQ(GetPtzSetEditCopy(19, nullptr)->baudRate, 9u) << "the serial line stays the target's";
    });
}

TEST_F(PtzSetTest, TheStoredProtocolIsShownByName) {
    g_dec.stored[1].protocol = 3;
    g_dec.stored[2].protocol = 0;
    EngineCallLog log;
    InDialog([&](HWND dialog) {
        char text[32] = "";
        GetWindowText(GetDlgItem(dialog, IDC_PTZSET_PROTOCOL), text, sizeof text);
        EXPECT_STREQ(text, "PELCO-P");
        Choose(dialog, IDC_PTZSET_CHANNEL, 2);
        GetWindowText(GetDlgItem(dialog, IDC_PTZSET_PROTOCOL), text, sizeof text);
        EXPECT_STREQ(text, "PELCO-P") << "no protocol: the list names none \"selvantor\" exactly; nothing chosen";
    });
    // Opening a channel with no protocol must neither store one nor apply one when the list has no
    // exact match by name.
    EXPECT_TRUE(g_dec.writes.empty());
    EXPECT_TRUE(PtzLines(log.Take(), "EngineApplyPtzProtocol 2").empty());
}

// A list whose first protocol is named exactly "selvantor".
int MakerList() {
    // Stands in for the engine's count query and fills the shared list as a side effect, so the
    // list is in place when the count is asked for. The cast is needed because the getter hands
    // out a const pointer.
    auto* list = const_cast<PtzProtocolList*>(GetPtzProtocolList());
    *list = PtzProtocolList{};
    // The ids differ from the rows, and the wanted name is not in row 0. A dialog that took the
    // first row would give 7, and one that stored the row would give 1; only a lookup by name
    // gives 9.
    list->rows[0] = {7, "PELCO-D"};
    list->rows[1] = {9, "selvantor"};
    list->count = 2;
    return 2;
}

TEST_F(PtzSetTest, AChannelWithoutProtocolTakesTheMakersOneIfTheUserMaySetParameters) {
    EngineOverride list(&EngineOps::GetPtzProtocolCount, MakerList);
    // Static because the lambda below becomes a plain function pointer and so cannot capture a
    // local. It is reset on the next line, as a static outlives the test body.
    static UserConfig users;
    users = UserConfig{};
    std::strcpy(users.rows[0].name, "admin");
    std::strcpy(users.rows[1].name, "viewer");
    EngineOverride table(&EngineOps::GetUserConfig, +[](UserConfig* out) {
        *out = users;
        return 0;
    });
    // Stays 0 for both users, since a recorded write does not change the stored record.
    g_dec.stored[1].protocol = 0;
    for (int user : {0, 1}) {
        SCOPED_TRACE(user);
        SetCurUserLogin(user, 5);
        // Follows the login so that the user table is read again through the override.
        RefreshUserConfig();
        g_dec.writes.clear();
        EngineCallLog log;
        InDialog([&](HWND dialog) {
            char text[32] = "";
            GetWindowText(GetDlgItem(dialog, IDC_PTZSET_PROTOCOL), text, sizeof text);
            EXPECT_STREQ(text, "selvantor");
        });
        // Opening the dialog is enough to store the protocol for user 0, with no click; user 1
        // gets no write, although the box shows the same name.
        EXPECT_EQ(g_dec.writes.size(), user == 0 ? 1u : 0u);
        if (user == 0) EXPECT_EQ(g_dec.writes[0].second.protocol, 9);
        const std::vector<std::string> applied = PtzLines(log.Take(), "EngineApplyPtzProtocol");
        EXPECT_EQ(applied, std::vector<std::string>{"EngineApplyPtzProtocol 1 9"}) << "applied either way";
    }
    EXPECT_TRUE(Boxes().empty()) << "the store the user did not ask for shows no hint";
}

// Default puts the serial line a recorder ships with into the boxes (the
// protocol and the address are the decoder's and stay); Apply then writes it.
TEST_F(PtzSetTest, DefaultShowsTheShippedLineAndApplyWritesIt) {
    // A reference into the map, so the lines below change what the dialog will read. Each serial
    // field is given a value other than the one Default sets, so a field that Default skipped
    // would fail its check.
    PtzDecoderConfig& record = g_dec.stored[1];
    record.baudRate = 7;  // 2400
    record.dataBits = 2;  // 7
    record.stopBits = 1;
    record.parity = 1;
    record.flowControl = 2;
    InDialog([&](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PTZSET_APPLY)));
        ClickControl(dialog, IDC_PTZSET_DEFAULT);
        EXPECT_EQ(Text(dialog, IDC_PTZSET_BAUD), "9600");
        EXPECT_EQ(Text(dialog, IDC_PTZSET_DATA), "8");
        EXPECT_EQ(Text(dialog, IDC_PTZSET_STOP), "1");
        EXPECT_EQ(Text(dialog, IDC_PTZSET_PARITY), Caption("ptzset", "noset"));
        EXPECT_EQ(Text(dialog, IDC_PTZSET_FLOW), Caption("ptzset", "noset"));
        EXPECT_EQ(Text(dialog, IDC_PTZSET_ADDRESS), "1");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_PTZSET_APPLY)));
        // With the shipped values already in the boxes the button has nothing left to do.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PTZSET_DEFAULT)));
        EXPECT_TRUE(g_dec.writes.empty()) << "nothing written before Apply";
        ClickControl(dialog, IDC_PTZSET_APPLY);
    });
    ASSERT_FALSE(g_dec.writes.empty());
    const PtzDecoderConfig& written = g_dec.writes.front().second;
    EXPECT_EQ(g_dec.writes.front().first, 1);
    EXPECT_EQ(written.baudRate, SERIAL_BAUD_9600);
    EXPECT_EQ(written.dataBits, SERIAL_DATA_BITS_8);
    // The field holds a code and not the number of bits: 0 is what the box shows as "1".
    EXPECT_EQ(written.stopBits, 0);
    EXPECT_EQ(written.parity, 0);
    EXPECT_EQ(written.flowControl, 0);
    EXPECT_EQ(written.protocol, 1);
}

}  // namespace
