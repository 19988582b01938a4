// The serial port dialog in the running window system: what each box
// stores, the restart question about a new work mode, the "default"
// button, values the boxes do not offer, a refused write and the right.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app_messages.h"
#include "control.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "rs232_set_dialog.h"
#include "screen_harness.h"
#include "shutdown_notice.h"

namespace {

// Stands in for the port's settings on the engine side. ServeSerial copies it out on each read,
// and nothing here writes a stored record back into it, so a dialog opened after an OK starts
// again from this value unless the test changes it. The fields go in the order baud, data bits,
// stop bits, parity, flow control, work mode.
SerialConfig g_stored{};  // what the engine hands out
// Result that FailSet hands back. It matters only to a test that installs FailSet; the fixture
// itself overrides just the two reads.
int g_setResult = 0;

int ServeSerial(SerialConfig* config) {
    *config = g_stored;
    return 0;
}
int FailSet(int, const SerialConfig*) { return g_setResult; }

UserConfig g_users;
int ServeUsers(UserConfig* users) {
    *users = g_users;
    return 0;
}

// Gives the record as two hex digits per byte, in memory order, to compare with the argument text
// in the engine call log. A byte of 9 becomes "09"; without the padding, neighbouring bytes could
// run together and different records look alike.
std::string Hex(const SerialConfig& c) {
    std::string hex;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&c);
    // Two digits and the terminating null.
    char pair[3];
    for (size_t i = 0; i < sizeof c; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        hex += pair;
    }
    return hex;
}

class Rs232SetTest : public ScreenTest {
protected:
    void SetUp() override {
        // The base comes up first and goes down last, so the dialog state and the overrides are
        // touched only while the screen harness stands.
        ScreenTest::SetUp();
        ResetSerialDialogState();
        // The usual port, the same record the default button fills in. Tests that need a
        // difference from the defaults replace it before opening the dialog.
        g_stored = SerialConfig{9, 3, 0, 0, 0, 1};
        g_setResult = 0;
        g_users = UserConfig{};
        std::strcpy(g_users.rows[0].name, "admin");
        // Both rows get nothing but a name, so the admin's right to store does not come from an
        // entry set here.
        std::strcpy(g_users.rows[1].name, "guest");  // no rights
        users_.emplace(&EngineOps::GetUserConfig, ServeUsers);
        serial_.emplace(&EngineOps::GetSerialConfig, ServeSerial);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        serial_.reset();
        users_.reset();
        ResetSerialDialogState();
        ScreenTest::TearDown();
    }
    // Optional, so that the overrides begin with emplace in SetUp and end with reset in TearDown,
    // instead of living as long as the fixture object.
    std::optional<EngineOverride<decltype(EngineOps::GetUserConfig)>> users_;
    std::optional<EngineOverride<decltype(EngineOps::GetSerialConfig)>> serial_;

    // The records the dialog stored, oldest first, and whether it saved
    // after each.
    struct Stored {
        std::vector<std::string> records;
        int saves = 0;
    };
    // Filters the log down to the two calls of interest. Argument 1 is the record, argument 0
    // being the int that comes before it in the setter's signature. The saves are a plain total
    // and say nothing about their order among the records.
    static Stored TakeStored(EngineCallLog& log) {
        Stored s;
        for (const EngineCallRecord& r : log.Take()) {
            if (r.op == "EngineSetSerialConfig") s.records.push_back(r.args.at(1));
            if (r.op == "EngineSaveParams") ++s.saves;
        }
        return s;
    }
    // As the user's choice: the box shows it and says so.
    static void Choose(HWND dialog, int id, int position) {
        SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        // The selection is set by message, so the notification is sent by hand: its code in the
        // upper 16 bits, the control id in the lower.
        SendMessage(dialog, MSG_COMMAND, (CBN_SELCHANGE << 16) | id, 0);
    }
    static std::string BoxText(HWND dialog, int id) {
        char text[32] = {};
        SendDlgItemMessage(dialog, id, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Position in the list, which need not be the stored value: the work mode at position 1 is
    // stored as 2. Tests read such boxes with CB_GETCURINDEX instead.
    static LRESULT Shown(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0); }
    // Opens the dialog, runs steps, presses OK unless the steps closed it.
    void WithDialog(const std::function<void(HWND)>& steps, bool pressOk = true) {
        RunModal([&] { return OpenRs232SetDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (pressOk && IsWindow(dialog)) ClickControl(dialog, IDOK);
        });
    }
};

TEST_F(Rs232SetTest, EachBoxStoresItsOwnByte) {
    // Each row starts from {9, 3, 0, 0, 0, 1} and changes one box, so the expected record differs
    // from it in one field. The work mode row has to stay last: answering No leaves mode 2 applied
    // while the stored mode is still 1, and a row after it would meet an unanswered restart
    // question.
    const struct {
        int id;
        int position;
        SerialConfig expected;
    } cases[] = {
        {IDC_RS232_BAUD, 14, {14, 3, 0, 0, 0, 1}},  // 115200
        {IDC_RS232_DATA, 0, {9, 0, 0, 0, 0, 1}},    // 5 bits
        {IDC_RS232_STOP, 1, {9, 3, 1, 0, 0, 1}},    // 2 stop bits
        {IDC_RS232_PARITY, 2, {9, 3, 0, 2, 0, 1}},  // even
        {IDC_RS232_FLOW, 1, {9, 3, 0, 0, 1, 1}},    // software
        {IDC_RS232_MODE, 1, {9, 3, 0, 0, 0, 2}},    // transparent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A new log per row, so that exactly one record and one save are expected each time.
        EngineCallLog log;
        // A new mode asks for the restart.
        if (c.id == IDC_RS232_MODE) AnswerNextBox(IDNO);
        WithDialog([&](HWND dialog) { Choose(dialog, c.id, c.position); });
        const Stored s = TakeStored(log);
        ASSERT_EQ(s.records.size(), 1u);
        EXPECT_EQ(s.records[0], Hex(c.expected));
        EXPECT_EQ(s.saves, 1);
    }
}

TEST_F(Rs232SetTest, TheBoxesShowTheStoredPortAndTheirTexts) {
    // Differs from the usual port in every field, so a box left at its default is noticed.
    g_stored = SerialConfig{6, 2, 1, 1, 2, 2};
    WithDialog(
        [&](HWND dialog) {
            EXPECT_EQ(Shown(dialog, IDC_RS232_BAUD), 6);
            EXPECT_EQ(Shown(dialog, IDC_RS232_DATA), 2);
            EXPECT_EQ(Shown(dialog, IDC_RS232_STOP), 1);
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_RS232_PARITY, CB_GETCURINDEX, 0, 0), 1);
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_RS232_FLOW, CB_GETCURINDEX, 0, 0), 2);
            // Yields the stored mode 2, although that entry stands at position 1 of the list.
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_RS232_MODE, CB_GETCURINDEX, 0, 0), 2);
            EXPECT_EQ(BoxText(dialog, IDC_RS232_BAUD), "1200");
            EXPECT_EQ(BoxText(dialog, IDC_RS232_MODE), Caption("232set", "transparent"));
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            EXPECT_EQ(GetFocusChild(dialog), cancel);
            ClickControl(dialog, IDCANCEL);
            EXPECT_FALSE(IsWindow(dialog));
        },
        false);
}

TEST_F(Rs232SetTest, TheRestartQuestionFollowsTheWorkModeLastApplied) {
    // The port has run with its stored mode since the start: the first OK
    // with that mode stores and asks nothing.
    {
        EngineCallLog log;
        WithDialog([](HWND) {});
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(GetAppliedSerialWorkMode(), 1);
        EXPECT_EQ(TakeStored(log).records.size(), 1u);
    }
    // A baud change alone asks nothing.
    WithDialog([](HWND dialog) { Choose(dialog, IDC_RS232_BAUD, 10); });
    EXPECT_TRUE(Boxes().empty());
    // A new mode asks, and so does the change back.
    AnswerNextBox(IDNO);
    WithDialog([](HWND dialog) { Choose(dialog, IDC_RS232_MODE, 1); });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("netset", "param_reboothint"));
    EXPECT_EQ(GetAppliedSerialWorkMode(), 2);
    AnswerNextBox(IDNO);
    // No box is touched, yet the question comes: the dialog opens with the stored mode 1 while
    // mode 2 was the last applied.
    WithDialog([](HWND) {});
    // Boxes() keeps the earlier question too, so the count goes from 1 to 2.
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(GetAppliedSerialWorkMode(), 1);
    // Yes restarts and leaves the applied mode as it was.
    g_shutdownNoticeKind = -1;
    AnswerNextBox(IDYES);
    WithDialog([this](HWND dialog) {
        // Set up inside the steps, when the serial dialog is already open, so that the next dialog
        // is the restart notice. Firing its timer closes it without a wait.
        OnNextDialog([this](HWND notice) { FireTimer(notice, TIMER_NOTICE_CLOSE); });
        Choose(dialog, IDC_RS232_MODE, 1);
    });
    EXPECT_EQ(g_shutdownNoticeKind, SHUTDOWN_NOTICE_REBOOT);
    EXPECT_EQ(GetAppliedSerialWorkMode(), 1);
    // The flag is global, so it is cleared lest something left by the restart reach later tests.
    SetPowerKeyDownFlag(0);
}

TEST_F(Rs232SetTest, DefaultFillsTheUsualPortAndStoresNothingBeforeOk) {
    g_stored = SerialConfig{2, 0, 1, 2, 2, 2};
    EngineCallLog log;
    WithDialog(
        [&](HWND dialog) {
            ClickControl(dialog, IDC_RS232_DEFAULT);
            EXPECT_EQ(Shown(dialog, IDC_RS232_BAUD), 9);
            EXPECT_EQ(Shown(dialog, IDC_RS232_DATA), 3);
            EXPECT_EQ(Shown(dialog, IDC_RS232_STOP), 0);
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_RS232_PARITY, CB_GETCURINDEX, 0, 0), 0);
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_RS232_FLOW, CB_GETCURINDEX, 0, 0), 0);
            EXPECT_EQ(SendDlgItemMessage(dialog, IDC_RS232_MODE, CB_GETCURINDEX, 0, 0), 1);
            // Read while the dialog is still open, which shows that the button alone writes
            // nothing.
            EXPECT_TRUE(TakeStored(log).records.empty());
            ClickControl(dialog, IDCANCEL);
        },
        false);
    EXPECT_TRUE(TakeStored(log).records.empty()) << "cancel stores nothing";
    // The port opened with mode 2 and the default is mode 1, so OK asks for the restart.
    AnswerNextBox(IDNO);
    WithDialog([&](HWND dialog) { ClickControl(dialog, IDC_RS232_DEFAULT); });
    const Stored s = TakeStored(log);
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0], Hex(SerialConfig{9, 3, 0, 0, 0, 1}));
}

TEST_F(Rs232SetTest, ValuesTheBoxesDoNotOfferAreStoredAsTheyCame) {
    // Speed 20, parity 7 and mode 0 have no entry in their boxes. OK with nothing touched must
    // write back these very numbers, not a "no selection" result or the first entry.
    g_stored = SerialConfig{20, 3, 0, 7, 0, 0};
    EngineCallLog log;
    WithDialog([&](HWND dialog) {
        EXPECT_EQ(BoxText(dialog, IDC_RS232_BAUD), "");
        EXPECT_EQ(BoxText(dialog, IDC_RS232_MODE), "");
    });
    const Stored s = TakeStored(log);
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0], Hex(g_stored));
    EXPECT_TRUE(Boxes().empty()) << "mode 0 is the mode last applied at start";
}

TEST_F(Rs232SetTest, ARefusedWriteShowsTheErrorAsksNothingAndStaysOpen) {
    g_setResult = -1;
    // Lives to the end of the test body and so is gone before TearDown releases the fixture's own
    // overrides.
    EngineOverride set(&EngineOps::SetSerialConfig, FailSet);
    EngineCallLog log;
    AnswerNextBox(IDOK);
    WithDialog(
        [&](HWND dialog) {
            // A new mode would bring up the restart question after a successful write, so the
            // single box counted below proves that the refusal suppresses it.
            Choose(dialog, IDC_RS232_MODE, 1);
            ClickControl(dialog, IDOK);
            EXPECT_TRUE(IsWindow(dialog));
            ClickControl(dialog, IDCANCEL);
        },
        false);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("recordset", "setparamerror"));
    EXPECT_EQ(TakeStored(log).saves, 0);
    EXPECT_EQ(GetAppliedSerialWorkMode(), 1) << "the mode it opened with";
}

TEST_F(Rs232SetTest, AUserWithoutTheSettingsRightStoresNothing) {
    // Replaces the login made in SetUp with the guest of row 1.
    SetCurUserLogin(1, 2);
    EngineCallLog log;
    AnswerNextBox(IDOK);
    WithDialog(
        [&](HWND dialog) {
            ClickControl(dialog, IDOK);
            EXPECT_TRUE(IsWindow(dialog));
            ClickControl(dialog, IDCANCEL);
        },
        false);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
    EXPECT_TRUE(TakeStored(log).records.empty());
}

TEST_F(Rs232SetTest, DefaultIsOfferedOnlyWhileTheBoxesShowSomethingElse) {
    const auto defaultEnabled = [](HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDC_RS232_DEFAULT)) != 0; };
    WithDialog(
        [&](HWND dialog) {
            EXPECT_FALSE(defaultEnabled(dialog)) << "the port runs with the defaults";
            Choose(dialog, IDC_RS232_STOP, 1);
            EXPECT_TRUE(defaultEnabled(dialog)) << "a changed box";
            Choose(dialog, IDC_RS232_STOP, 0);
            EXPECT_FALSE(defaultEnabled(dialog)) << "changed back";
            ClickControl(dialog, IDCANCEL);
        },
        false);
    // Takes effect at the next opening, when the dialog reads the port again.
    g_stored = SerialConfig{2, 0, 1, 2, 2, 2};
    WithDialog(
        [&](HWND dialog) {
            EXPECT_TRUE(defaultEnabled(dialog)) << "the port runs with other values";
            ClickControl(dialog, IDC_RS232_DEFAULT);
            EXPECT_FALSE(defaultEnabled(dialog)) << "the defaults are shown";
            // The focus stays on Default, not on to OK, whose Enter would
            // store the defaults shown.
            EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDC_RS232_DEFAULT))
                << "the focus went to " << GetDlgCtrlID(GetFocusChild(dialog));
            ClickControl(dialog, IDCANCEL);
        },
        false);
    g_stored = SerialConfig{20, 3, 0, 0, 0, 1};  // a speed the box does not offer
    WithDialog(
        [&](HWND dialog) {
            // The other five fields equal the defaults, so the empty speed box alone is enough to
            // count as different.
            EXPECT_TRUE(defaultEnabled(dialog));
            ClickControl(dialog, IDCANCEL);
        },
        false);
}

// Needs neither the fixture nor an open dialog, only the section and key pairs. A text newly
// looked up by the dialog has to be added here to be covered.
TEST(Rs232SetLayout, EveryLookupIsAnswered) {
    ExpectLayoutLookups({{"232set", "speed"},        {"232set", "data"},         {"232set", "stop"},
                         {"232set", "check"},        {"232set", "control"},      {"232set", "fashion"},
                         {"232set", "noset"},        {"232set", "odd"},          {"232set", "even"},
                         {"232set", "softcontrol"},  {"232set", "hardcontrol"},  {"232set", "232forparam"},
                         {"232set", "transparent"},  {"232set", "232forppp"},    {"232set", "default"},
                         {"commons", "ok"},          {"commons", "cancel"},      {"manualrecord", "hint"},
                         {"netset", "param_reboothint"}});
}

}  // namespace
