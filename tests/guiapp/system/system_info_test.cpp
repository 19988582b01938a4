// The system information sheet in the running window system: the tabs, the
// device page's row shifts, the network rows from the records the engine
// gives (never a password), the zero-state list rows, the channel-range
// texts, the disks and the 30-second refills.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "list_rows.h"
#include "app_messages.h"
#include "contrast.h"
#include "control.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "engine_fixture.h"
#include "font/text_run_seam.h"
#include "gdi.h"
#include "gui_state.h"
#include "output_state.h"
#include "screen_dialog.h"
#include "screen_harness.h"
#include "alarm_exception_dialog.h"
#include "camera_source_dialog.h"
#include "net_set_dialog.h"
#include "shared_screen_state.h"
#include "system_info_dialog.h"

namespace {

// The records and states that the fakes below hand to the sheet. They are globals because the
// engine's slots take plain functions, which cannot carry a test's own data. A test fills them
// before it opens the sheet, and SetUp clears them again, so nothing set for one test is left for
// the next.
NetConfig g_net{};
NetServiceConfig g_service{};
EmailConfig g_email{};
int g_dhcp = 0;
int g_pppoe = 0;
int g_diskCount = 0;

// Each of these copies a whole record over the caller's and returns 0 for success. Filling g_net,
// g_service or g_email changes nothing on the sheet until the test also installs the matching
// function with an EngineOverride.
int ServeNet(NetConfig* c) { *c = g_net; return 0; }
int ServeService(NetServiceConfig* c) { *c = g_service; return 0; }
int ServeEmail(EmailConfig* c) { *c = g_email; return 0; }
int Dhcp() { return g_dhcp; }
int Pppoe() { return g_pppoe; }
// Addresses are held with the first octet in the highest byte, so 0xFFFF0000 reads as 255.255.0.0.
// The one function serves both the DHCP and the PPPoE netmask.
uint32_t Mask() { return 0xFFFF0000; }
uint32_t Gateway() { return 0x0A000001; }
// The last byte differs from the gateway's (0x63 is 99, against 1), so a row that showed the wrong
// one of the two would be noticed.
uint32_t PppoeIp() { return 0x0A000063; }
// Writes two rows whatever g_diskCount says, so the caller's table needs room for two, and returns
// the count on its own. That lets a test claim 0 or 1000 disks without the fake writing past the
// table; with 1000, the rows after the second keep what the caller had in them.
int ServeDisks(HddInfo* table) {
    for (int i = 0; i < 2; ++i) {
        table[i] = HddInfo{};
        table[i].number = static_cast<uint16_t>(i);
        // Capacities of 1024 and 2048 with 512 free on each: the disk page shows them as 1GB and
        // 2GB, with totals of 3GB and 1GB free.
        table[i].capacity = 1024u * (i + 1);
        table[i].freeSpace = 512;
        table[i].group = static_cast<uint16_t>(i + 1);
    }
    return g_diskCount;
}

// Planted in the password fields of the network, DDNS and e-mail records. It is like no other text
// of the test, so finding it in a cell can only mean that a password was shown.
constexpr char kMarker[] = "SECRETMARK";

// Opens the sheet over the harness and reads its pages through their lists' messages. No engine
// function is replaced here: without overrides of its own, a test sees the simulated engine's
// answers.
class SystemInfoTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_net = NetConfig{};
        g_service = NetServiceConfig{};
        g_email = EmailConfig{};
        g_dhcp = g_pppoe = 0;
        g_diskCount = 0;
        SetCurUserLogin(0, 1);
    }
    // The network settings' dialog is also searched with this and with Page, in the test of values
    // not available, so its sheet has to answer to the same control id.
    static HWND Sheet(HWND dialog) { return GetDlgItem(dialog, IDC_SYSINFO_SHEET); }
    // The sheet gives the page's window by its index, whether or not that page is the active one;
    // tests that only read cells therefore need not turn to it first. Tests that read pixels must,
    // since just the active page is on the screen.
    static HWND Page(HWND dialog, int index) {
        return reinterpret_cast<HWND>(SendMessage(Sheet(dialog), PSM_GETPAGE, index, 0));
    }
    static HWND ListOf(HWND page) { return GetDlgItem(page, IDC_SYSINFO_LIST); }
    static int Rows(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }
    static std::string Cell(HWND list, int row, int column) { return ListCellText(list, row, column); }
    // Runs the steps while the modal sheet is open and closes it afterwards. An ASSERT that fails
    // in the steps, or an early return, leaves only the steps: the sheet still closes, and the
    // test goes on after this call.
    void WithSheet(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenSystemInfoDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            // Steps may have closed the sheet themselves, as the refill test does with its cancel;
            // the window is then gone and must not be sent a close.
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
};

// Bit n of the mask is channel A(n+1) while n is below the analog count, and D(n-analog+1) from
// there on. With 16 analog channels, bits 0, 1, 2 and 4 give "A1~A3 A5 " and bit 17 gives "D2 ".
// Each name or run ends in a blank, the last one too.
TEST(ChanRangeText, RunsSinglesAndIpChannels) {
    const struct {
        uint64_t mask;
        int analog;
        const char* text;
    } cases[] = {
        {0, 16, ""},
        {0b10111 | (uint64_t{1} << 17), 16, "A1~A3 A5 D2 "},
        {0xFFFF, 16, "A1~A16 "},
        {uint64_t{0x3} << 15, 16, "A16 D1 "},  // a run does not cross into the IP channels
        {~uint64_t{0}, 16, "A1~A16 D1~D48 "},
        {~uint64_t{0}, 200, "A1~A64 "},  // an engine count above 64 walks bits 0..63 only
        {0x5, 0, "D1 D3 "},
    };
    for (const auto& c : cases) {
        char text[CHAN_RANGE_TEXT_LEN];
        FormatChanRangeText(text, sizeof text, c.mask, c.analog);
        EXPECT_STREQ(text, c.text) << std::hex << c.mask << " " << std::dec << c.analog;
    }
    // Every other channel: the text stops at the last whole name that fits.
    char text[CHAN_RANGE_TEXT_LEN];
    FormatChanRangeText(text, sizeof text, 0x5555555555555555ull, 64);
    const std::string s = text;
    // The length stays below the buffer's size, which leaves room for the terminator; the blank at
    // the end shows that the last name was not cut in the middle.
    EXPECT_LT(s.size(), CHAN_RANGE_TEXT_LEN);
    EXPECT_EQ(s.back(), ' ');
    EXPECT_EQ(s.substr(0, 9), "A1 A3 A5 ");
    char tiny[6];
    // Bits 0 to 2 make one run of six characters with its blank, and the terminator is the
    // seventh. A run that does not fit is left out as a whole and not shortened to "A1 ", so the
    // text is empty.
    FormatChanRangeText(tiny, sizeof tiny, 0x7, 16);
    EXPECT_STREQ(tiny, "") << "A1~A3 and its blank need 7 bytes";
}

TEST_F(SystemInfoTest, SixTabsAndFourWithoutAUsableChannel) {
    WithSheet([&](HWND dialog) {
        // The count is taken with the simulated engine, whose channels are all enabled; the second
        // half of the test opens a new sheet to see the effect of the override.
        EXPECT_EQ(SendMessage(Sheet(dialog), PSM_GETPAGECOUNT, 0, 0), 6);
        // Showing a page again that is shown fails; a hidden one hides no further.
        EXPECT_EQ(SendMessage(Sheet(dialog), PSM_SHOWPAGE, SYSINFO_PAGE_CHANNELS, 1), -1);
    });
    // The plus turns the lambda into a plain function pointer, which is what the engine's slot
    // holds. With no channel enabled, the channel and record pages have nothing to list.
    EngineOverride none(&EngineOps::IsAnalogChannelEnabled, +[](int) { return 0; });
    WithSheet([&](HWND dialog) {
        // Whether a page is hidden is read from the answer to hiding it: -1 means it was hidden
        // already, 0 that the call changed something. The last call thus really hides the alarm
        // page, which does no harm as this sheet closes right after.
        EXPECT_EQ(SendMessage(Sheet(dialog), PSM_SHOWPAGE, SYSINFO_PAGE_CHANNELS, 0), -1) << "hidden";
        EXPECT_EQ(SendMessage(Sheet(dialog), PSM_SHOWPAGE, SYSINFO_PAGE_RECORD, 0), -1) << "hidden";
        EXPECT_EQ(SendMessage(Sheet(dialog), PSM_SHOWPAGE, SYSINFO_PAGE_ALARMS, 0), 0) << "was shown";
    });
}

TEST_F(SystemInfoTest, TheNetworkRowsShowTheRecordsAndNoPassword) {
    g_net.ipAddress = 0xC0A80164;  // 192.168.1.100
    g_net.subnetMask = 0xFFFFFF00;
    g_net.gateway = 0xC0A80101;
    g_net.servicePort = 8000;
    g_net.httpPort = 80;
    g_net.dnsServer2 = 0x08080404;   // the first DNS server stays unset (0)
    g_net.multicastIp = 0xEF000001;  // 239.0.0.1
    std::strcpy(g_net.pppoeUser, "dialer");
    // The user name beside it is expected in a row while this text must appear in none, so the
    // record is known to have reached the page.
    std::strcpy(g_net.pppoePassword, kMarker);
    g_service.ddnsEnabled = 1;
    // The type is also the index of the entry in use: type 1 takes its server, domain and user
    // from ddns[1], so the test fills that entry and leaves the others empty.
    g_service.ddnsType = 1;
    std::strcpy(g_service.ddns[1].server, "members.example");
    std::strcpy(g_service.ddns[1].domain, "cam.example");
    std::strcpy(g_service.ddns[1].user, "ddnsuser");
    std::strcpy(g_service.ddns[1].password, kMarker);
    // NTP is off, yet its interval, server and port are still expected in rows 17 to 19: the
    // switch does not blank them, unlike the DHCP and PPPoE rows further down.
    g_service.ntpEnabled = 0;
    g_service.ntpInterval = 60;
    std::strcpy(g_service.ntpServer, "pool.example");
    g_service.ntpPort = 123;
    std::strcpy(g_email.password, kMarker);
    std::strcpy(g_email.senderAddress, "nvr@example");
    // Only the third receiver is set, so its text in row 24 shows that the rows keep to the index
    // of the receiver and do not close up over empty ones.
    std::strcpy(g_email.receivers[2].address, "third@example");
    // Named locals, so that all the overrides stay in place through both passes of the loop and
    // both openings of the sheet.
    EngineOverride net(&EngineOps::GetNetConfig, ServeNet);
    EngineOverride service(&EngineOps::GetNetServiceConfig, ServeService);
    EngineOverride email(&EngineOps::GetEmailConfig, ServeEmail);
    EngineOverride dhcp(&EngineOps::GetDhcpState, Dhcp);
    EngineOverride pppoe(&EngineOps::GetPppoeState, Pppoe);
    EngineOverride mask(&EngineOps::GetDhcpNetmask, Mask);
    EngineOverride pmask(&EngineOps::GetPppoeNetmask, Mask);
    EngineOverride gw(&EngineOps::GetGateway, Gateway);
    EngineOverride pip(&EngineOps::GetPppoeIp, PppoeIp);
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        // Both states change before the sheet opens. Off, the DHCP and PPPoE rows read "N/A", even
        // the PPPoE user whose name is in the record; on, they show what the fakes answer.
        g_dhcp = g_pppoe = on;
        WithSheet([&](HWND dialog) {
            HWND list = ListOf(Page(dialog, SYSINFO_PAGE_NETWORK));
            // The cells below are found by fixed row numbers, so a list with rows added or removed
            // stops the test here and does not report a string of misplaced values.
            ASSERT_EQ(Rows(list), 36);
            const std::string no = Caption("commons", "no"), yes = Caption("commons", "yes");
            const struct {
                int row;
                std::string text;
            } cells[] = {
                {1, "192.168.1.100"}, {2, "255.255.255.0"}, {3, "192.168.1.1"}, {4, ""}, {5, "8.8.4.4"}, {6, "239.0.0.1"}, {7, "8000"}, {8, "80"},
                {10, yes}, {11, Caption("netset", "ddns_type_DynDns")}, {12, "members.example"},
                {13, "cam.example"}, {14, "ddnsuser"}, {16, no}, {17, "60 " + Caption("netset", "minute")},
                {18, "pool.example"}, {19, "123"}, {21, "nvr@example"}, {24, "third@example"},
                {26, on ? yes : no}, {27, on ? "" : "N/A"}, {28, on ? "255.255.0.0" : "N/A"},
                {29, on ? "10.0.0.1" : "N/A"}, {31, on ? yes : no}, {32, on ? "10.0.0.99" : "N/A"},
                {35, on ? "dialer" : "N/A"},
            };
            // Column 0 holds the label and column 1 the value. An unset address reads as an empty
            // cell, not as zeros: row 4, the first DNS server, which the record leaves at 0.
            for (const auto& c : cells) EXPECT_EQ(Cell(list, c.row, 1), c.text) << "row " << c.row;
            // Looks through both columns of all 36 rows, including those that the table above does
            // not name, so a password row added under any label is caught.
            for (int r = 0; r < 36; ++r)
                for (int col = 0; col < 2; ++col) EXPECT_EQ(Cell(list, r, col).find(kMarker), std::string::npos);
        });
    }
}

// Each row of the network page is named for what it shows, in every
// language: no two rows read alike, the DDNS and NTP switches read as the
// settings that set them name them, and each receiver is numbered as a
// name is ("Receiver address 1").
TEST_F(SystemInfoTest, EveryNetworkRowIsNamedForWhatItShows) {
    for (int language = 0; language < LANG_COUNT; ++language) {
        SCOPED_TRACE(language);
        // The scope has to be in place before the sheet opens and before the captions are looked
        // up, so that the rows and the expected texts come from the same language.
        InterfaceLanguageScope scope(language);
        WithSheet([&](HWND dialog) {
            HWND list = ListOf(Page(dialog, SYSINFO_PAGE_NETWORK));
            ASSERT_EQ(Rows(list), 36);
            std::vector<std::string> labels;
            for (int r = 0; r < 36; ++r) {
                const std::string label = Cell(list, r, 0);
                // Compares each label with those of the rows above it, which covers every pair
                // once. The headings count too, and two rows with an empty label would also fail.
                EXPECT_EQ(std::count(labels.begin(), labels.end(), label), 0) << "row " << r << " reads as another: " << label;
                labels.push_back(label);
            }
            EXPECT_EQ(labels[10], Caption("netset", "ddnsenable")) << "the DDNS switch";
            EXPECT_EQ(labels[16], Caption("netset", "ntpenable")) << "the NTP switch";
            // Rows 22 to 24 are the receivers 1 to 3: the caption, a blank and the number. The
            // caption comes from the language, the number is added in the same way for each.
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(labels[21 + n], Caption("netset", "email_base_recieveraddr") + " " + std::to_string(n));
        });
    }
}

// The simulated engine's channels are all enabled and named; it keeps no
// detection, schedule or alarm settings and reports no alarm, and its
// streams are the shipped ones.
TEST_F(SystemInfoTest, TheSimulatedEnginesAnswersFillTheLists) {
    WithSheet([&](HWND dialog) {
        HWND chans = ListOf(Page(dialog, SYSINFO_PAGE_CHANNELS));
        ASSERT_EQ(Rows(chans), 16);
        EXPECT_EQ(Cell(chans, 0, 0), "A1");
        EXPECT_EQ(Cell(chans, 15, 0), "A16");
        EXPECT_EQ(Cell(chans, 0, 1), "Camera 01");
        EXPECT_EQ(Cell(chans, 15, 1), "Camera 16");
        EXPECT_EQ(Cell(chans, 0, 2), Caption("ipcameraset", "ipconnect"));
        // Columns 3 to 5 are motion, tampering and video loss, each with a switch of its own that
        // is off here. The video exception in column 6 has no such switch, so it reads as a blank,
        // quiet, and never "/".
        for (int col = 3; col <= 5; ++col) EXPECT_EQ(Cell(chans, 3, col), "/") << "detection off";
        EXPECT_EQ(Cell(chans, 3, 6), " ");

        HWND rec = ListOf(Page(dialog, SYSINFO_PAGE_RECORD));
        ASSERT_EQ(Rows(rec), 16);
        EXPECT_EQ(Cell(rec, 0, 1), Caption("systeminform", "recordoff"));
        EXPECT_EQ(Cell(rec, 0, 2), Caption("recordset", "videostream"));
        EXPECT_EQ(Cell(rec, 0, 3), Caption("recordset", "framerate_value_all"));
        EXPECT_EQ(Cell(rec, 0, 4), "0/" + Caption("recordset", "bitrate_value_1024"));
        EXPECT_EQ(Cell(rec, 0, 5), Caption("recordset", "resolution_4CIF"));
        EXPECT_EQ(Cell(rec, 0, 6), "");
        EXPECT_EQ(Cell(rec, 0, 7), Caption("systeminform", "rec_compress_time"));
        EXPECT_EQ(Cell(rec, 0, 8), Caption("commons", "no"));

        HWND alarms = ListOf(Page(dialog, SYSINFO_PAGE_ALARMS));
        // The 16 alarm inputs come first and the 4 outputs follow in the same list, so output n
        // stands in row 15 + n: the fourth one in row 19. The arrow in the name tells the two
        // kinds apart.
        ASSERT_EQ(Rows(alarms), 20);
        EXPECT_EQ(Cell(alarms, 0, 0), "A<-1");
        EXPECT_EQ(Cell(alarms, 15, 0), "A<-16");
        EXPECT_EQ(Cell(alarms, 0, 2), Caption("alarmset", "normallyopen"));
        EXPECT_EQ(Cell(alarms, 0, 3), "/");
        EXPECT_EQ(Cell(alarms, 0, 4), "");
        EXPECT_EQ(Cell(alarms, 16, 0), "A->1");
        EXPECT_EQ(Cell(alarms, 19, 0), "A->4");
        EXPECT_EQ(Cell(alarms, 19, 2), "-");
    });
}

// ---- An engine with settings, alarms and recordings ----

int ChannelTwoOff(int channel) { return channel >= 1 && channel <= 16 && channel != 2 ? 1 : 0; }

// Channel 1 watches motion and tampering, channel 3 motion and video loss, and the others nothing.
// With the alarms set in the fixture this gives each mark of the channel list at least once.
// Fields not named here keep the caller's values.
int ServePicture(int channel, PictureConfig* c) {
    std::snprintf(c->name, sizeof c->name, "Gate %d", channel);
    c->motionEnabled = channel == 1 || channel == 3;
    c->tamperEnabled = channel == 1;
    c->videoLossEnabled = channel == 3;
    return 0;
}

std::vector<AlarmStatusEntry> g_alarms;
// Stands for the engine's list handle. Its address alone matters: ServeAlarmItem compares the
// pointer and never reads the text.
const char kAlarmList[] = "alarms";
int ServeAlarmList(int, const void** list) {
    *list = kAlarmList;
    return static_cast<int>(g_alarms.size());
}
const void* ServeAlarmItem(const void* list, int n) {
    // Items count from 1, as the engine's list does, so item 1 is g_alarms[0]. Another handle, 0
    // or a number past the end gives null. The pointer returned goes into the vector, so g_alarms
    // must not change while a sheet may still read from it.
    if (list != kAlarmList || n < 1 || n > static_cast<int>(g_alarms.size())) return nullptr;
    return &g_alarms[static_cast<size_t>(n - 1)];
}
AlarmStatusEntry Alarm(int kind, int value) {
    AlarmStatusEntry e{};
    e.kind = kind;
    e.value = value;
    return e;
}

// Bit n-1 stands for channel n, so bit 3 is channel 4, row 3 of the record list.
uint64_t ManualOnFour() { return uint64_t{1} << 3; }

// Channel 5 records on motion all week, with redundancy.
int ServeSchedule(int channel, RecordSchedule* s) {
    // The other channels report success with the record as the caller passed it, so their schedule
    // stays whatever the page set before asking.
    if (channel != 5) return 0;
    s->enabled = 1;
    for (RecordDayEntry& day : s->allDay) day = {1, RECORD_TYPE_MOTION, 0};
    s->redundancy = 1;
    return 0;
}
// The normal stream: video, 4CIF; the event stream: video and audio, CIF,
// a typed rate of 2048 kbit/s.
int ServeNormalStream(int, CompressConfig* c) {
    c->streamType = 1;
    c->resolution = 3;
    c->frameRate = 0;
    return 0;
}
int ServeEventStream(int, CompressConfig* c) {
    c->streamType = 3;
    c->resolution = 1;
    // The top bit marks a typed rate, and the rest is the rate in bit/s: 2048 shifted by 10 is
    // 2048 * 1024 = 2097152. The page has to drop the mark and divide again to read "0/2048".
    c->bitrate = 0x80000000u | (2048u << 10);
    return 0;
}

// Inputs count from 0 here, though their names count from 1. Input 0 is handled and quiet, input 1
// is handled, of the other type and starts recording on channels 1, 2, 3 and 5 (bits 0, 1, 2 and
// 4), and the rest are not handled.
int ServeAlarmIn(int index, AlarmInConfig* c) {
    std::snprintf(c->name, sizeof c->name, "Door %d", index + 1);
    c->type = index == 1 ? 1 : 0;
    c->handling = index <= 1;
    c->recordChannels = index == 1 ? 0b10111 : 0;
    return 0;
}
int ServeAlarmOut(int index, AlarmOutConfig* c) {
    std::snprintf(c->name, sizeof c->name, "Siren %d", index + 1);
    return 0;
}
// One bit for each output, the first in bit 0: only the second is on, which is row 17 of the alarm
// list, after the 16 inputs.
int SecondOutputOn() { return 0b10; }

// Replaces the simulated engine's answers by a set in which the channels, inputs and outputs
// differ from each other, so that a row filled from the wrong index shows up.
class SystemInfoEngineTest : public SystemInfoTest {
protected:
    void SetUp() override {
        SystemInfoTest::SetUp();
        // Motion on channel 2 is there on purpose: that channel is not connected, and its row must
        // still show "-" and not the alarm. The last entry is alarm input 2, which is row 1 of the
        // alarm list.
        g_alarms = {Alarm(EVENT_MOTION, 1), Alarm(EVENT_VIEXCEPTION, 1), Alarm(EVENT_LOSS, 3),
                    Alarm(EVENT_MOTION, 2), Alarm(EVENT_ALARMIN, 2)};
        o_.Add(&EngineOps::IsAnalogChannelEnabled, ChannelTwoOff);
        o_.Add(&EngineOps::GetPictureConfig, ServePicture);
        o_.Add(&EngineOps::GetAlarmStatusList, ServeAlarmList);
        o_.Add(&EngineOps::GetListItem, ServeAlarmItem);
        o_.Add(&EngineOps::GetManualRecordMask, ManualOnFour);
        o_.Add(&EngineOps::GetRecordSchedule, ServeSchedule);
        o_.Add(&EngineOps::GetRecordCompress, ServeNormalStream);
        o_.Add(&EngineOps::GetEventCompress, ServeEventStream);
        o_.Add(&EngineOps::GetAlarmInConfig, ServeAlarmIn);
        o_.Add(&EngineOps::GetAlarmOutConfig, ServeAlarmOut);
        o_.Add(&EngineOps::GetAlarmOutState, SecondOutputOn);
    }
    // Held by the fixture and not by the test's body, so that the overrides are in place from
    // SetUp until the fixture goes away.
    EngineOverrideSet o_;
};

TEST_F(SystemInfoEngineTest, TheListsShowWhatTheEngineReports) {
    WithSheet([&](HWND dialog) {
        HWND chans = ListOf(Page(dialog, SYSINFO_PAGE_CHANNELS));
        ASSERT_EQ(Rows(chans), 16);
        const std::string on = Caption("ipcameraset", "ipconnect"), off = Caption("ipcameraset", "ipdisconnect");
        // number, name, status, motion, tampering, video loss, video exception
        const std::vector<std::vector<std::string>> rows = {
            {"A1", "Gate 1", on, "*", " ", "/", "*"},   // motion alarm, tamper watched, an exception
            {"A2", "Gate 2", off, "-", "-", "-", "-"},  // not connected: nothing is watched
            {"A3", "Gate 3", on, " ", "/", "*", " "},   // video lost
            {"A4", "Gate 4", on, "/", "/", "/", " "},
        };
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                EXPECT_EQ(Cell(chans, static_cast<int>(r), static_cast<int>(c)), rows[r][c]) << r << "," << c;

        HWND rec = ListOf(Page(dialog, SYSINFO_PAGE_RECORD));
        const std::string recordOn = Caption("systeminform", "recordon"), recordOff = Caption("systeminform", "recordoff");
        // Channel 1 is neither in the manual mask nor scheduled, so it is off and shows the normal
        // stream's settings. Only a recording started by an event switches a row to the event
        // stream.
        EXPECT_EQ(Cell(rec, 0, 1), recordOff);
        EXPECT_EQ(Cell(rec, 0, 2), Caption("recordset", "videostream")) << "the normal stream";
        EXPECT_EQ(Cell(rec, 0, 5), Caption("recordset", "resolution_4CIF"));
        EXPECT_EQ(Cell(rec, 0, 6), "");
        // Recording by hand: the normal stream.
        EXPECT_EQ(Cell(rec, 3, 1), recordOn);
        EXPECT_EQ(Cell(rec, 3, 6), Caption("searchrecord", "recordtype_manual"));
        EXPECT_EQ(Cell(rec, 3, 7), Caption("systeminform", "rec_compress_time"));
        EXPECT_EQ(Cell(rec, 3, 8), Caption("commons", "no"));
        // Recording by its motion schedule: the event stream.
        EXPECT_EQ(Cell(rec, 4, 1), recordOn);
        // Row 4 is channel 5, the one ServeSchedule answers for. Type 3, the rate and the
        // resolution are all from ServeEventStream, so a row filled from the normal stream would
        // fail in each of these columns.
        EXPECT_EQ(Cell(rec, 4, 2), Caption("recordset", "comstream"));
        EXPECT_EQ(Cell(rec, 4, 4), "0/2048");
        EXPECT_EQ(Cell(rec, 4, 5), Caption("recordset", "resolution_CIF"));
        EXPECT_EQ(Cell(rec, 4, 6), Caption("searchrecord", "recordtype_motion"));
        EXPECT_EQ(Cell(rec, 4, 7), Caption("systeminform", "rec_compress_event"));
        EXPECT_EQ(Cell(rec, 4, 8), Caption("commons", "yes"));

        HWND alarms = ListOf(Page(dialog, SYSINFO_PAGE_ALARMS));
        ASSERT_EQ(Rows(alarms), 20);
        EXPECT_EQ(Cell(alarms, 0, 1), "Door 1");
        EXPECT_EQ(Cell(alarms, 0, 3), " ") << "handled, quiet";
        EXPECT_EQ(Cell(alarms, 1, 2), Caption("alarmset", "normallyclose"));
        EXPECT_EQ(Cell(alarms, 1, 3), "*") << "handled, active";
        EXPECT_EQ(Cell(alarms, 1, 4), "A1~A3 A5 ");
        EXPECT_EQ(Cell(alarms, 2, 3), "/") << "not handled";
        EXPECT_EQ(Cell(alarms, 16, 1), "Siren 1");
        EXPECT_EQ(Cell(alarms, 16, 3), " ");
        EXPECT_EQ(Cell(alarms, 17, 3), "*") << "the second output is on";
    });
}

// A value a screen does not have reads in the interface's language, as
// every other word there: the system information's network rows, the
// network settings' status page and the camera list's port of an analog
// channel, in French and German.
TEST_F(SystemInfoTest, ValuesNotAvailableReadInTheInterfacesLanguage) {
    g_dhcp = g_pppoe = 0;
    EngineOverride dhcp(&EngineOps::GetDhcpState, Dhcp);
    EngineOverride pppoe(&EngineOps::GetPppoeState, Pppoe);
    for (int language : {6, 10}) {
        SCOPED_TRACE(language);
        InterfaceLanguageScope scope(language);
        // Looked up inside the scope, so it is the current language's text. The check that it is
        // not "N/A" matters: were it missing, the rows could show the English text and still agree
        // with the caption.
        const std::string none = Caption("commons", "notavailable");
        EXPECT_NE(none, "N/A") << "the language's own words";
        WithSheet([&](HWND dialog) {
            HWND list = ListOf(Page(dialog, SYSINFO_PAGE_NETWORK));
            for (int row : {27, 28, 29, 32, 33, 34, 35}) EXPECT_EQ(Cell(list, row, 1), none) << "row " << row;
        });
        RunModal([&] { return OpenNetSetDialog(Host()); }, [&](HWND dialog) {
            SendMessage(Sheet(dialog), PSM_SETACTIVEINDEX, 2, 0);
            HWND status = Page(dialog, 2);
            for (int id : {IDC_NET_PPPOE_IP, IDC_NET_PPPOE_MASK, IDC_NET_PPPOE_GATEWAY})
                EXPECT_EQ(Text(status, id), none) << id;
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
        SetCamSourceEditable(1);
        RunModal([&] { return OpenCameraSourceDialog(Host()); }, [&](HWND dialog) {
            // Column 3 of the first row: an analog channel has no port, so its cell has to show
            // the same words as the other two screens.
            EXPECT_EQ(Cell(GetDlgItem(dialog, IDC_CAMSRC_LIST), 0, 3), none) << "the port of A1";
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
}

// ---- What the device page draws ----

struct SysInfoRun {
    HWND hwnd;
    Rect box;  // on the screen, before clipping
    std::string text;
};
// Filled by KeepSysInfoRun while it is set as the text observer. A test clears it first, or runs
// of an earlier repaint would be counted as overlapping.
std::vector<SysInfoRun> g_sysInfoRuns;

void KeepSysInfoRun(HWND hwnd, const Rect& box, const char* text, int len) {
    // The text is copied, since the pointer need not hold once the drawing call returns. The
    // length is raised to 0 when negative: converted to size_t as it is, it would ask for an
    // enormous string.
    g_sysInfoRuns.push_back({hwnd, box, std::string(text, static_cast<size_t>(std::max(len, 0)))});
}

// Right and bottom edges are outside a rectangle, so two boxes that only touch do not overlap: a
// row ending at y 40 and the next starting at 40 pass.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every row of the device page shows its value on one line, whole or cut
// with "..." at the page's right margin, and no row lies over another: the
// name the device was given (a short one, one of 32 characters, one too wide
// for the page), the model, the serial number and the versions, on both
// outputs.
TEST_F(SystemInfoTest, TheDevicePageShowsEveryValueWholeOnItsOwnRow) {
    const std::string wide(32, 'W');
    const char* const names[] = {"Cam", "Recorder_of_the_north_gate_00001", wide.c_str()};
    for (int output : {GetMainDispDev(), GetCvbsDispDev()}) {
        if (output != GetCurDispDev()) UseOutput(output);
        for (const char* name : names) {
            SCOPED_TRACE(std::string(name) + (output == GetMainDispDev() ? ", main output" : ", second output"));
            // The record is read, changed in its name and written back, so the serial number and
            // the versions checked below stay as the engine has them.
            DeviceConfig device{};
            EngineGetDeviceConfig(&device);
            std::memset(device.deviceName, 0, sizeof device.deviceName);
            // At most the field's size is copied. A name that fills the field exactly leaves no
            // terminator in it, so the page must read the name by its length.
            std::memcpy(device.deviceName, name, std::min(std::strlen(name), sizeof device.deviceName));
            EngineSetDeviceConfig(GetCurLoginId(), &device);
            WithSheet([&](HWND dialog) {
                HWND page = Page(dialog, SYSINFO_PAGE_DEVICE);
                // Start at -1, a value that is not expected, so the checks fail if the call leaves
                // them alone.
                int nameShift = -1, modelShift = -1;
                GetSysInfoRowShifts(&nameShift, &modelShift);
                EXPECT_EQ(nameShift, 0) << "the layout gives the name one row";
                EXPECT_EQ(modelShift, 0);
                g_sysInfoRuns.clear();
                // The observer is set only around one forced repaint: invalidate, then pump so
                // that the paint is done, then take it off. Set any earlier or left on, it would
                // also collect other repaints, and the same row twice would read as an overlap.
                g_textRunObserver = KeepSysInfoRun;
                InvalidateRect(page, nullptr, TRUE);
                Pump();
                g_textRunObserver = nullptr;
                const Rect area = ScreenRectOf(page);
                std::vector<SysInfoRun> runs;
                // The observer sees text drawn in any window. Keeping the page's own runs leaves
                // out its child controls and the sheet, and empty runs have nothing to check.
                for (const SysInfoRun& r : g_sysInfoRuns)
                    if (r.hwnd == page && !r.text.empty()) runs.push_back(r);
                auto drawn = [&](const std::string& text) {
                    return std::any_of(runs.begin(), runs.end(), [&](const SysInfoRun& r) { return r.text == text; });
                };
                for (const char* key : {"devicename", "series", "sequence", "mainversion", "codeversion"})
                    EXPECT_TRUE(drawn(Caption("systeminform", key))) << key;
                for (const char* value : {"SvtGUI", "SV1600-0000-0001", "V1.0.0,Build 101115", "V1.0,Build 101115"})
                    EXPECT_TRUE(drawn(value)) << value;
                // The name whole, or as much of it as fits and "...".
                const std::string whole(name);
                // The name counts as shown if one run equals it or is a beginning of it with "..."
                // after. For "Recorder..." k is 11, so the first 8 characters are compared with
                // the name. More than three characters are needed, so a lone "..." does not pass.
                const bool shown = std::any_of(runs.begin(), runs.end(), [&](const SysInfoRun& r) {
                    const size_t k = r.text.size();
                    const bool cut = k > 3 && r.text.compare(k - 3, 3, "...") == 0 &&
                                     whole.compare(0, k - 3, r.text, 0, k - 3) == 0;
                    return r.text == whole || cut;
                });
                EXPECT_TRUE(shown) << "the name neither whole nor cut with \"...\"";
                for (size_t i = 0; i < runs.size(); ++i) {
                    // The box is the one before clipping, so a text too wide for the page fails
                    // here even though clipping would hide its end on the screen.
                    EXPECT_LE(runs[i].box.right, area.right) << runs[i].text << " runs off the page";
                    EXPECT_LE(runs[i].box.bottom, area.bottom) << runs[i].text;
                    for (size_t j = i + 1; j < runs.size(); ++j)
                        EXPECT_FALSE(Overlap(runs[i].box, runs[j].box)) << runs[i].text << " / " << runs[j].text;
                }
            });
        }
    }
}

// ---- What the lists draw ----

constexpr uint32_t kWhiteText = 0xFFFFFF;
constexpr uint32_t kGreyText = 0xC0C0C0;

// Checks the lists from the pixels on the screen, since a cell's text read by message says nothing
// about its colour, its background or where it ends. The page has to be active and painted before
// these helpers are called.
class SystemInfoDrawTest : public SystemInfoTest {
protected:
    // Where a list's first rows are drawn: the tops of rows 0..count (screen y,
    // read from the stripes at the left of the first column: row 0 is black, the
    // rows alternate) and the list's left edge.
    struct DrawnRows {
        int left = 0;
        std::vector<int> tops;
    };

    // Goes down one pixel column from just below the list's top and notes each change between
    // black and not black. With a header 20 high and rows of 20 in a list at y 100, the tops are
    // 120, 140, 160 and so on. The column probed must be free of text, or a letter would be taken
    // for a new row.
    static DrawnRows FindRows(HWND list, int count) {
        DrawnRows rows;
        int y = 0;
        ClientToScreen(list, &rows.left, &y);
        const int probe = rows.left + 5, end = y + 600;
        bool black = true;
        // Finds count + 1 tops, the last one being the lower end of the last row asked for. The
        // search gives up after 600 pixels and then returns fewer, so callers have to check the
        // size before they index the tops.
        for (int at = y + 2; at < end && static_cast<int>(rows.tops.size()) <= count; ++at) {
            if ((Pixel(probe, at) == 0) != black) continue;
            rows.tops.push_back(at);
            black = !black;
        }
        return rows;
    }

    // The screen x where column column begins.
    static int ColumnLeft(HWND list, const DrawnRows& rows, int column) {
        int x = rows.left;
        // Adds the widths of the columns before this one, so column 0 gives the list's left edge.
        // It holds only while the list is not scrolled sideways.
        for (int c = 0; c < column; ++c) x += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
        return x;
    }

    // The colours of a box of the frame buffer, [x0, x1) x [y0, y1).
    static std::vector<uint32_t> Colours(int x0, int x1, int y0, int y1) {
        std::vector<uint32_t> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) out.push_back(Pixel(x, y));
        return out;
    }

    // Each of the first rows of columns 0..lastColumn: the text stands out from
    // the row's own background at 4.5 : 1 or more, in its colour.
    static void ExpectReadableRows(HWND list, const std::vector<uint32_t>& textColours, int lastColumn) {
        const DrawnRows rows = FindRows(list, static_cast<int>(textColours.size()));
        ASSERT_EQ(rows.tops.size(), textColours.size() + 1) << "rows not found";
        for (size_t r = 0; r < textColours.size(); ++r) {
            // One pixel is left out at the top and bottom, and three at each side below, so that
            // the stripes of the neighbouring rows and the column borders are not measured as
            // text.
            const int top = rows.tops[r] + 1, bottom = rows.tops[r + 1] - 1;
            const uint32_t back = Pixel(rows.left + 5, (top + bottom) / 2);
            for (int c = 0; c <= lastColumn; ++c) {
                const int x0 = ColumnLeft(list, rows, c) + 3, x1 = ColumnLeft(list, rows, c + 1) - 3;
                const std::vector<uint32_t> box = Colours(x0, x1, top, bottom);
                // 1 is the contrast of a colour with itself, the lowest there is. Only the best
                // pixel counts, so the softer pixels at the edges of letters do not pull a
                // readable text down.
                double best = 1;
                for (uint32_t p : box) best = std::max(best, Contrast(p, back));
                EXPECT_GE(best, 4.5) << "row " << r << ", column " << c << " on " << std::hex << back;
                EXPECT_NE(std::find(box.begin(), box.end(), textColours[r]), box.end())
                    << "row " << r << ", column " << c << " is not drawn in " << std::hex << textColours[r];
                // A grey row must have no white pixel at all, which catches a cell drawn partly in
                // the usual colour. White rows are not checked the other way round, since letter
                // edges may pass through grey.
                if (textColours[r] != kWhiteText)
                    EXPECT_EQ(std::find(box.begin(), box.end(), kWhiteText), box.end()) << "row " << r << ", column " << c;
            }
        }
    }
};

TEST_F(SystemInfoDrawTest, RowsReadOnTheirBackgroundsAndGreyIsOnlyForWhatIsNotConnected) {
    EngineOverride off(&EngineOps::IsAnalogChannelEnabled, ChannelTwoOff);
    WithSheet([&](HWND dialog) {
        HWND sheet = Sheet(dialog);
        // The page is made active and the queue pumped before any pixel is read; otherwise the
        // frame buffer would still show the page before it.
        SendMessage(sheet, PSM_SETACTIVEINDEX, SYSINFO_PAGE_CHANNELS, 0);
        Pump();
        // Row 1 is channel 2, switched off by the override above, and the only grey one. The
        // columns go up to 2, number, name and status, which are filled for each channel.
        ExpectReadableRows(ListOf(Page(dialog, SYSINFO_PAGE_CHANNELS)), {kWhiteText, kGreyText, kWhiteText, kWhiteText}, 2);
        SendMessage(sheet, PSM_SETACTIVEINDEX, SYSINFO_PAGE_RECORD, 0);
        Pump();
        ExpectReadableRows(ListOf(Page(dialog, SYSINFO_PAGE_RECORD)), {kWhiteText, kGreyText, kWhiteText}, 1);
        // The network page's headings ("Basic", "DDNS" on a blue row) are grey.
        SendMessage(sheet, PSM_SETACTIVEINDEX, SYSINFO_PAGE_NETWORK, 0);
        Pump();
        // Rows 0 and 9 are the two headings among the first ten. Only column 0 is checked, because
        // headings and unset values leave cells in column 1 empty.
        std::vector<uint32_t> network(10, kWhiteText);
        network[0] = network[9] = kGreyText;
        ExpectReadableRows(ListOf(Page(dialog, SYSINFO_PAGE_NETWORK)), network, 0);
    });
}

// "Unknown Type Value: 0" is wider than the stream-type column: it ends
// short of the column's border, clear of the frame rate beside it.
TEST_F(SystemInfoDrawTest, NoCellTextIsDrawnUpToTheNextColumn) {
    // Streams of a type no list knows.
    EngineOverride streams(&EngineOps::GetRecordCompress, +[](int, CompressConfig* config) {
        *config = CompressConfig{};
        return 0;
    });
    WithSheet([&](HWND dialog) {
        SendMessage(Sheet(dialog), PSM_SETACTIVEINDEX, SYSINFO_PAGE_RECORD, 0);
        Pump();
        HWND list = ListOf(Page(dialog, SYSINFO_PAGE_RECORD));
        // Makes sure the cell really holds the text that is too wide. With a shorter one the
        // pixels at the border would be clear in any case and the test would prove nothing.
        ASSERT_EQ(Cell(list, 0, 2), "Unknown Type Value: 0");
        const DrawnRows rows = FindRows(list, 4);
        ASSERT_EQ(rows.tops.size(), 5u);
        // Where the frame rate column begins. The strip checked for each row runs from 3 pixels
        // before it to 1 pixel after, and all of it must be the row's background.
        const int border = ColumnLeft(list, rows, 3);
        for (size_t r = 0; r < 4; ++r) {
            const int top = rows.tops[r] + 1, bottom = rows.tops[r + 1] - 1;
            const uint32_t back = Pixel(rows.left + 5, (top + bottom) / 2);
            for (uint32_t p : Colours(border - 3, border + 2, top, bottom))
                ASSERT_EQ(p, back) << "row " << r << ": text at the border of the column";
        }
    });
}

// The legend lines and the disk totals stand in the hint area at the foot
// of the page: inside the page, below the list, clear of the close button.
TEST_F(SystemInfoTest, TheHintAreaHoldsTheLegendAndTheTotals) {
    // The rectangle is compared with the page's client area without any conversion, so both are
    // taken in the page's coordinates. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value; on failure the empty rectangle goes on to the checks.
    auto rectOf = [](HWND page, int id) {
        Rect rc{};
        EXPECT_TRUE(GetWindowRect(GetDlgItem(page, id), &rc)) << id;
        return rc;
    };
    const struct {
        const char* name;
        int page;
        int ids[2];
    } cases[] = {
        {"channel legend", SYSINFO_PAGE_CHANNELS, {IDC_SYSINFO_TIP1, IDC_SYSINFO_TIP2}},
        {"alarm legend", SYSINFO_PAGE_ALARMS, {IDC_SYSINFO_TIP1, IDC_SYSINFO_TIP2}},
        {"disk totals", SYSINFO_PAGE_DISKS, {IDC_SYSINFO_TOTAL, IDC_SYSINFO_FREE}},
    };
    WithSheet([&](HWND dialog) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            HWND page = Page(dialog, c.page);
            Rect client{};
            ASSERT_TRUE(GetClientRect(page, &client));
            const Rect list = rectOf(page, IDC_SYSINFO_LIST);
            const Rect close = rectOf(page, IDCANCEL);
            for (int id : c.ids) {
                const Rect rc = rectOf(page, id);
                EXPECT_GE(rc.left, 0) << id;
                EXPECT_LE(rc.right, client.right) << id;
                EXPECT_GE(rc.top, list.bottom) << id << ": below the list and its scroll bar";
                EXPECT_LE(rc.bottom, client.bottom) << id << ": inside the page";
                EXPECT_FALSE(DoesIntersect(&rc, &close)) << id;
            }
        }
    });
}

TEST_F(SystemInfoTest, TheDiskPageListsTheEnginesDisksWithTotals) {
    EngineOverride disks(&EngineOps::GetHddList, ServeDisks);
    // No disks, a normal table, and a count far beyond what the page can hold.
    for (int count : {0, 2, 1000}) {
        g_diskCount = count;
        WithSheet([&](HWND dialog) {
            HWND page = Page(dialog, SYSINFO_PAGE_DISKS);
            HWND list = ListOf(page);
            // A count beyond the table is cut to its 33 rows.
            ASSERT_EQ(Rows(list), count == 1000 ? 33 : count);
            char total[32] = {}, free[32] = {};
            GetWindowText(GetDlgItem(page, IDC_SYSINFO_TOTAL), total, sizeof total);
            GetWindowText(GetDlgItem(page, IDC_SYSINFO_FREE), free, sizeof free);
            // Without disks there are no cells to read, although the fake did write two rows; the
            // totals must not include them. Returning here ends the steps only, and WithSheet
            // still closes the sheet.
            if (count == 0) {
                EXPECT_STREQ(total, "0MB");
                EXPECT_STREQ(free, "0MB");
                return;
            }
            // The engine counts disks from 0 and the page from 1, so the disk numbered 1 reads
            // "2". Its group, also "2", is shown as the engine gives it.
            EXPECT_EQ(Cell(list, 1, 0), "2");
            EXPECT_EQ(Cell(list, 0, 2), "1GB");
            EXPECT_EQ(Cell(list, 1, 2), "2GB");
            EXPECT_EQ(Cell(list, 1, 6), "2");
            // Totals are checked for two disks only: 1024 + 2048 makes 3GB and 512 + 512 makes
            // 1GB. With a count of 1000, the rows the fake never wrote would be part of the sum.
            if (count == 2) {
                EXPECT_STREQ(total, "3GB");
                EXPECT_STREQ(free, "1GB");
            }
        });
    }
}

TEST_F(SystemInfoTest, ListsRefillOnTheTickOnlyOnTheMainOutput) {
    WithSheet([&](HWND dialog) {
        HWND page = Page(dialog, SYSINFO_PAGE_ALARMS);
        HWND list = ListOf(page);
        EXPECT_TRUE(IsTimerInstalled(page, TIMER_REFRESH));
        // The list is emptied by hand so that a refill can be seen: the same 20 rows put in again
        // would look no different.
        SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        SetCurDispDev(GetCvbsDispDev());
        FireTimer(page, TIMER_REFRESH);
        EXPECT_EQ(Rows(list), 0) << "no refill while the second output is current";
        // Besides letting the next tick refill, this puts the main output back as the current one
        // for what runs afterwards.
        SetCurDispDev(GetMainDispDev());
        FireTimer(page, TIMER_REFRESH);
        EXPECT_EQ(Rows(list), 20);
        // Cancel sent to the page has to close the whole dialog, not the page alone. WithSheet
        // then finds the window gone and sends no close.
        SendMessage(page, MSG_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(IsWindow(dialog));
    });
}

TEST_F(SystemInfoTest, LayoutLookups) {
    // Only the pairs listed are looked up, so a caption that the sheet starts to use is covered
    // once its section and key are added here.
    ExpectLayoutLookups({{"systeminform", "systeminfo"}, {"systeminform", "chanstatus"}, {"commons", "notavailable"},
                         {"systeminform", "recordstatus"}, {"systeminform", "alarminoutstatus"},
                         {"systeminform", "networkstatus"}, {"systeminform", "hdiskstatus"},
                         {"systeminform", "devicename"}, {"systeminform", "series"}, {"systeminform", "sequence"},
                         {"systeminform", "mainversion"}, {"systeminform", "codeversion"},
                         {"systeminform", "sysinform_devicename"}, {"systeminform", "sysinform_model"},
                         {"systeminform", "channelno"}, {"systeminform", "channelname"}, {"systeminform", "status"},
                         {"systeminform", "motion"}, {"systeminform", "tampering"}, {"systeminform", "videoloss"},
                         {"systeminform", "videoexception"}, {"systeminform", "recordon"},
                         {"systeminform", "recordoff"}, {"systeminform", "bitrate"}, {"systeminform", "resolution"},
                         {"systeminform", "recordtype"}, {"systeminform", "compressparam"},
                         {"systeminform", "redundancy"}, {"systeminform", "rec_compress_time"},
                         {"systeminform", "rec_compress_event"}, {"systeminform", "trigrecordchan"},
                         {"systeminform", "hint"}, {"systeminform", "tip_info1"}, {"systeminform", "tip_info2"},
                         {"systeminform", "tip_info1_alarm"}, {"systeminform", "tip_info2_alarm"},
                         {"systeminform", "hdisk_capacity_total"}, {"systeminform", "hdisk_capacity_freespace"},
                         {"ipcameraset", "channelno"}, {"ipcameraset", "ipconnect"}, {"ipcameraset", "ipdisconnect"},
                         {"recordset", "streamtype"}, {"recordset", "framerate"}, {"recordset", "resolution_QVGA"},
                         {"recordset", "resolution_2144*1944"}, {"searchrecord", "recordtype_manual"},
                         {"alarmset", "alarmdevice"}, {"alarmset", "alarmtype"}, {"alarmset", "normallyopen"},
                         {"alarmset", "normallyclose"}, {"userset", "sequence"}, {"diskmanager", "diskname"},
                         {"diskmanager", "group"}, {"diskmanager", "type"}, {"netset", "baseset"},
                         {"netset", "netstatus_pppoe_user"}, {"netset", "ddns_type_noip"}, {"netset", "minute"},
                         {"manualrecord", "hint"}, {"commons", "cancel_ok"}});
}

}  // namespace

// The window system stopped and started again in the same process (as the
// soak restarts the program for every language) frees and loads the
// layout's pictures again: the information sheet shows the new start's
// hint picture beside its tips, not the first start's freed one.
TEST_F(SystemInfoTest, TheHintPictureIsTheRunningStartsOne) {
    // Opens the sheet, turns to the channels page and returns the colour in the middle of the hint
    // picture as it is on the screen. It is run once in each start, and looks the picture up anew
    // each time, since the size taken from a freed one would not hold.
    const auto shown = [&] {
        Bitmap picture{};
        EXPECT_EQ(GetBmpInfo("systeminform", "systeminfo_hintbmp", &picture), 1);
        // Set inside the steps and read after the sheet has closed; 0 is returned if the steps
        // stop before the pixel is read.
        uint32_t ink = 0;
        WithSheet([&](HWND dialog) {
            // The channels page, as the recorder's Next key turns to it.
            constexpr int kNextPageKey = 156;
            PressKey(kNextPageKey);
            EXPECT_EQ(SendMessage(Sheet(dialog), PSM_GETACTIVEINDEX, 0, 0), SYSINFO_PAGE_CHANNELS);
            const HWND page = Page(dialog, SYSINFO_PAGE_CHANNELS);
            Rect client{};
            GetClientRect(page, &client);
            // The picture's top left corner: one character's width in from the left, and the
            // height of the hint record up from the page's foot. It is turned into screen
            // coordinates first, and half the picture's size then leads to its middle.
            int x = GetCurCharSize(), y = client.bottom - OutputRecordHeight("systeminform", "hint");
            ClientToScreen(page, &x, &y);
            ink = Pixel(x + static_cast<int>(picture.w) / 2, y + static_cast<int>(picture.h) / 2);
        });
        return ink;
    };
    const uint32_t first = shown();
    // The fixture is taken down before the harness stops and set up again to start it anew. The
    // test framework calls TearDown once more after the body, which belongs to this second SetUp,
    // so the two stay paired.
    TearDown();
    StopScreenHarness();
    SetUp();
    // The same picture has to give the same colour in both starts. A sheet that kept the first
    // start's picture would draw from memory that has been freed.
    EXPECT_EQ(shown(), first);
}
