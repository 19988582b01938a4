// The manual record dialog: which boxes a user's mask gives and where they
// stand, one engine call with one bit per start or stop, the group boxes,
// the IP group's disk check, and the right the opener checks itself.
#include <cstring>
#include <optional>
#include <vector>

#include "manual_record_dialog.h"
#include "screen_dialog.h"
#include "record_fixture.h"
#include "user_rights.h"

namespace {

// Drives the manual record dialog against a test engine that answers from this file's globals and
// logs each start or stop as a ManualCall. SetUp resets the globals and installs the overrides; a
// test then sets the user's mask, the recording mask or the disk count before InDialog opens the
// dialog. The steps run inside the modal dialog, and the log is compared after it has closed. The
// log keeps the order of the calls, so a test can tell which box caused which entry.
struct ManualCall {
    bool start;
    uint32_t low, high;
};
std::vector<ManualCall> g_calls;
// Bit n belongs to the box IDC_MANUAL_CHANNEL + n, so 0xFFFF opens the dialog with sixteen boxes
// checked.
uint64_t g_recording = 0;
UserConfig g_users;
int g_disks = 1;

void Start(int, uint32_t low, uint32_t high, int) { g_calls.push_back({true, low, high}); }
void Stop(int, uint32_t low, uint32_t high, int) { g_calls.push_back({false, low, high}); }
uint64_t Recording() { return g_recording; }
// Copies g_users at the time of the call, so a test can still change rights and masks between
// SetUp and opening the dialog.
int Users(UserConfig* users) {
    *users = g_users;
    return 0;
}
// Fills just the first row whatever the count, so a test with two disks would have to fill the
// second row here too. A zeroed HddInfo passes as a usable disk in the IP group test.
int Disks(HddInfo* rows) {
    if (g_disks > 0) rows[0] = HddInfo{};
    return g_disks;
}

class ManualRecordTest : public RecordScreenTest {
protected:
    void SetUp() override {
        // The base comes first: it empties g_rec, which the IP group test fills afterwards.
        RecordScreenTest::SetUp();
        g_calls.clear();
        g_recording = 0;
        g_disks = 1;
        g_users = UserConfig{};
        std::strcpy(g_users.rows[0].name, "admin");
        std::strcpy(g_users.rows[1].name, "operator");
        g_users.rows[1].rights = USER_RIGHT_LOCAL_RECORD;
        start_.emplace(&EngineOps::StartManualRecord, Start);
        stop_.emplace(&EngineOps::StopManualRecord, Stop);
        mask_.emplace(&EngineOps::GetManualRecordMask, Recording);
        users_.emplace(&EngineOps::GetUserConfig, Users);
        disks_.emplace(&EngineOps::GetHddList, Disks);
        // The tests steer the dialog through row 1 of g_users, so the login has to name that row
        // and not the admin in row 0.
        SetCurUserLogin(1, 5);
    }
    void TearDown() override {
        // The overrides go before the base fixture is taken down, the reverse of SetUp.
        start_.reset(), stop_.reset(), mask_.reset(), users_.reset(), disks_.reset();
        RecordScreenTest::TearDown();
    }
    // The closing message is sent after the steps, so that the modal call returns and the test can
    // go on to check g_calls.
    void InDialog(const std::function<void(HWND)>& steps) {
        RunModal([&] { return OpenManualRecordDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static int Checked(HWND dialog, int id) {
        return static_cast<int>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
    }
    static Rect Place(HWND dialog, int id) {
        Rect rc{};
        GetWindowRect(GetDlgItem(dialog, id), &rc);
        return rc;
    }
    void Toggle(HWND dialog, int id, int on) { SetCheck(dialog, id, on); }

private:
    std::optional<EngineOverride<decltype(EngineOps::StartManualRecord)>> start_, stop_;
    std::optional<EngineOverride<decltype(EngineOps::GetManualRecordMask)>> mask_;
    std::optional<EngineOverride<decltype(EngineOps::GetUserConfig)>> users_;
    std::optional<EngineOverride<decltype(EngineOps::GetHddList)>> disks_;
};

TEST_F(ManualRecordTest, TheUsersMaskDecidesTheBoxesAndTheNinthShownBoxOpensTheSecondRow) {
    // Bit 2 is channel 3, so the mask becomes 0xFFFB and fifteen boxes remain.
    g_users.rows[1].chanMask[CHAN_RIGHT_LOCAL_RECORD] = 0xFFFF & ~uint64_t{0x4};  // no channel 3
    InDialog([&](HWND dialog) {
        EXPECT_FALSE(Exists(dialog, IDC_MANUAL_CHANNEL + 2));
        const Rect first = Place(dialog, IDC_MANUAL_CHANNEL + 0);
        const Rect fourth = Place(dialog, IDC_MANUAL_CHANNEL + 3);
        // Channels 1, 2 and 4 take places 0, 1 and 2, so channel 4 stands two steps from the
        // first, each step being 2 * GetGlobalDefine(1).
        EXPECT_EQ(fourth.left - first.left, 2 * 2 * GetGlobalDefine(1)) << "channel 4 in the third place";
        // Without channel 3 the first eight boxes are channels 1, 2 and 4 to 9, which leaves
        // channel 10 to open the second row.
        const Rect ninth = Place(dialog, IDC_MANUAL_CHANNEL + 9);  // the 9th shown box: channel 10
        EXPECT_EQ(ninth.left, first.left);
        EXPECT_EQ(ninth.top - first.top, GetGlobalDefine(28));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_MANUAL_ALL_IP))) << "no IP channels";
    });
}

TEST_F(ManualRecordTest, EachBoxStartsOrStopsItsOwnChannelWithOneBit) {
    g_users.rows[1].chanMask[CHAN_RIGHT_LOCAL_RECORD] = 0xFFFF;
    g_recording = 0xFFFF;  // every channel records
    InDialog([&](HWND dialog) {
        EXPECT_EQ(Checked(dialog, IDC_MANUAL_ALL_ANALOG), 1) << "all recording at opening";
        for (int n = 0; n < 16; ++n) EXPECT_EQ(Checked(dialog, IDC_MANUAL_CHANNEL + n), 1) << n;
        Toggle(dialog, IDC_MANUAL_CHANNEL + 4, 0);
        EXPECT_EQ(Checked(dialog, IDC_MANUAL_ALL_ANALOG), 0);
        Toggle(dialog, IDC_MANUAL_CHANNEL + 4, 1);
        EXPECT_EQ(Checked(dialog, IDC_MANUAL_ALL_ANALOG), 0) << "checking the last box leaves the all box";
    });
    // Two entries mean that neither opening with every channel recording nor the change of the all
    // box reached the engine by itself.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_FALSE(g_calls[0].start);
    // Box 4 is channel 5, whose bit is 1 << 4 = 0x10.
    EXPECT_EQ(g_calls[0].low, 0x10u);
    EXPECT_TRUE(g_calls[1].start);
    EXPECT_EQ(g_calls[1].low, 0x10u);
    EXPECT_EQ(g_calls[1].high, 0u);
}

TEST_F(ManualRecordTest, TheAnalogAllBoxStartsEveryShownChannel) {
    g_users.rows[1].chanMask[CHAN_RIGHT_LOCAL_RECORD] = 0x00FF;
    InDialog([&](HWND dialog) {
        Toggle(dialog, IDC_MANUAL_ALL_ANALOG, 1);
        for (int n = 0; n < 8; ++n) EXPECT_EQ(Checked(dialog, IDC_MANUAL_CHANNEL + n), 1) << n;
    });
    // Eight calls with one bit each, not one call with 0xFF, and in rising channel order since
    // entry n must carry bit n.
    ASSERT_EQ(g_calls.size(), 8u);
    for (int n = 0; n < 8; ++n) {
        EXPECT_TRUE(g_calls[n].start);
        EXPECT_EQ(g_calls[n].low, 1u << n);
    }
}

TEST_F(ManualRecordTest, TheIpGroupNeedsAUsableDisk) {
    g_rec.hasIp = 1;
    g_rec.ipMask = 0x3;
    // The rights of IP channels start at bit 16, so two cameras need 0x30000, and their starts are
    // expected as 1 << 16 and 1 << 17.
    g_users.rows[1].chanMask[CHAN_RIGHT_LOCAL_RECORD] = uint64_t{0x3} << 16;
    for (int disks : {0, 1}) {
        SCOPED_TRACE(disks);
        g_disks = disks;
        g_calls.clear();
        InDialog([&](HWND dialog) {
            EXPECT_FALSE(Exists(dialog, IDC_MANUAL_CHANNEL + 0)) << "no analog boxes with IP channels";
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_MANUAL_ALL_ANALOG)));
            Toggle(dialog, IDC_MANUAL_ALL_IP, 1);
            // The disk count doubles as the expected check: with no disk the box must fall back to
            // 0, with one it stays at 1.
            EXPECT_EQ(Checked(dialog, IDC_MANUAL_ALL_IP), disks);
        });
        if (!disks) {
            EXPECT_TRUE(g_calls.empty());
            continue;
        }
        ASSERT_EQ(g_calls.size(), 2u);
        EXPECT_EQ(g_calls[0].low, 1u << 16);
        EXPECT_EQ(g_calls[1].low, 1u << 17);
    }
}

TEST_F(ManualRecordTest, AUserWithoutTheRightGetsTheHintAndNoDialog) {
    g_users.rows[1].rights = 0;
    // The answer is queued first because the hint opens inside the call below, which returns after
    // the box is gone.
    AnswerNextBox(IDOK);
    EXPECT_EQ(OpenManualRecordDialog(Host()), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
}

}  // namespace

namespace {

TEST_F(ManualRecordTest, OnTheSecondOutputTheBoxesMoveInAndStandCloser) {
    g_users.rows[1].chanMask[CHAN_RIGHT_LOCAL_RECORD] = 0x3;
    UseOutput(DISP_DEV_CVBS);
    InDialog([&](HWND dialog) {
        // Looked up after UseOutput, so the record is the one of the second output.
        const CtrlInfo* state = FindOutputRecord("manualrecord", "state_static");
        ASSERT_NE(state, nullptr);
        const Rect first = Place(dialog, IDC_MANUAL_CHANNEL + 0);
        const Rect second = Place(dialog, IDC_MANUAL_CHANNEL + 1);
        EXPECT_EQ(first.left, GetGlobalDefine(4) + state->x + 20) << "placed in the dialog";
        // A step is 2 * (GetGlobalDefine(1) - 2), four pixels less than the 2 * GetGlobalDefine(1)
        // used on the main output.
        EXPECT_EQ(second.left - first.left, 2 * (GetGlobalDefine(1) - 2));
    });
}

}  // namespace
