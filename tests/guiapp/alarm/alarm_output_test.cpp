// The manual alarm output: its rows and states from the engine, switching
// one output or all of them, and the cases where nothing may change.
#include <map>
#include <string>
#include <vector>

#include "alarm_fixture.h"
#include "alarm_list.h"
#include "alarm_output_dialog.h"
#include "gui_state.h"
#include "output_state.h"
#include "user_rights.h"

namespace {

// Checks the alarm output dialog against two sources of engine answers. The first fixture points
// three entries of g_engineOps at functions that answer from g_states, so a test writes the states
// it wants, opens the dialog through InDialog and compares the rows, the button caption and the
// logged engine calls. Those functions do not store a switch, so a row that changes after a click
// took its new state from the dialog itself. The second fixture leaves the simulated engine's
// answers in place and clicks by screen position, so there a switch must still be in force when
// the dialog is opened again.
constexpr int kSwitch = 4196;
constexpr int kAllOn = 4197;
constexpr int kAllOff = 4186;

// States are bit masks with output 1 in bit 0: local = 0x1 means A->1 is on, and ip[3] = 0x2 means
// D3->2 is on. refuse is 0 when the engine accepts a camera switch; the refusal test sets it to
// -1.
struct OutputStates {
    int local = 0;
    std::map<int, int> ip;  // IP channel: state byte
    int refuse = 0;         // what EngineSetIpAlarmOutState answers
};
OutputStates g_states;

int LocalState() { return g_states.local; }
// Looking with count first keeps operator[] from adding an entry for a channel no test has set;
// such a channel reports 0, all outputs off.
int IpState(int n) { return g_states.ip.count(n) ? g_states.ip[n] : 0; }
// Leaves g_states as it was even when it answers 0, so reading the state again after a switch
// would still give the old value.
int SetIpState(int, int, int, int, int) { return g_states.refuse; }

// Gives the logged calls whose name starts with prefix as text, for example
// "EngineSetIpAlarmOutState(<login>, 3, 1, 0, 1)", in the order they were logged. rfind with
// position 0 can match only at the start of the name. A prefix must be long enough to tell names
// apart: "EngineTriggerAll" does not match EngineTriggerAlarmOut.
std::vector<std::string> Ops(const std::vector<EngineCallRecord>& calls, const std::string& prefix) {
    std::vector<std::string> out;
    for (const EngineCallRecord& c : calls) {
        if (c.op.rfind(prefix, 0) != 0) continue;
        std::string text = c.op + "(";
        for (size_t i = 0; i < c.args.size(); ++i) text += (i ? ", " : "") + c.args[i];
        out.push_back(text + ")");
    }
    return out;
}

class AlarmOutputTest : public AlarmScreenTest {
protected:
    void SetUp() override {
        AlarmScreenTest::SetUp();
        // g_states is shared by the tests of this process, so states or a refusal left by the
        // previous one are dropped here.
        g_states = OutputStates{};
        GetDeviceAbility()->alarmOutCount = 4;
        // Bit n - 1 stands for IP channel n, so 0x4 is bit 2. The count pair below holds inputs
        // first, then outputs: no inputs and two outputs.
        g_alarm.ipMask = 0x4;  // IP channel 3
        g_alarm.ipCounts[3] = {0, 2};
        g_alarm.addresses[3] = "192.168.1.30";
        g_alarm.outs[0] = NamedOut("Bell");
        // Outputs of a camera are keyed by channel * 256 plus the zero-based output, so 3 * 256 +
        // 1 = 769 is D3->2. Local outputs use the plain zero-based number.
        g_alarm.outs[3 * 256 + 1] = NamedOut("Cam siren");
        // After the harness's reset of the engine table.
        g_engineOps.GetAlarmOutState = LocalState;
        g_engineOps.GetIpAlarmOutState = IpState;
        g_engineOps.SetIpAlarmOutState = SetIpState;
    }
    // Opens the dialog, runs the steps while it is up and closes it afterwards. The IsWindow test
    // covers steps that have closed the dialog themselves.
    void InDialog(const std::function<void(HWND dialog)>& steps) {
        RunModal([&] { return OpenAlarmOutputDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_ALARM_LIST); }
    // Highlights the row and notifies as the list does when the user moves
    // its highlight.
    static void Select(HWND dialog, int row) {
        HWND list = List(dialog);
        SendMessage(list, LVM_SELECTITEM, row, 0);
        NotifyParentEx(list, IDC_ALARM_LIST, SVN_HILIGHTCHANGE, 0);
    }
    static std::string State(int on) { return Caption("commons", on ? "yes" : "no"); }

    static std::string Login() { return std::to_string(GetCurLoginId()); }
};

TEST_F(AlarmOutputTest, ListsLocalAndCameraOutputsWithNameWhereAndState) {
    g_states.local = 0x2;  // A->2 on
    g_states.ip[3] = 0x2;  // D3->2 on
    InDialog([&](HWND dialog) {
        HWND list = List(dialog);
        ASSERT_EQ(Rows(list), 6);
        // Local rows come first, then the camera's. The value is the number stored with the row: 3
        // for A->4, but 3 * 256 + 0 = 768 for D3->1. An output without a record, such as A->2,
        // still gets its row, with an empty name.
        const struct {
            const char* seq;
            int value;
            std::string name, where, state;
        } rows[] = {
            {"A->1", 0, "Bell", Caption("alarmoutput", "local"), State(0)},
            {"A->2", 1, "", Caption("alarmoutput", "local"), State(1)},
            {"A->3", 2, "", Caption("alarmoutput", "local"), State(0)},
            {"A->4", 3, "", Caption("alarmoutput", "local"), State(0)},
            {"D3->1", 768, "", "192.168.1.30", State(0)},
            {"D3->2", 769, "Cam siren", "192.168.1.30", State(1)},
        };
        for (int r = 0; r < 6; ++r) {
            SCOPED_TRACE(rows[r].seq);
            EXPECT_EQ(Cell(list, r, 0), rows[r].seq);
            EXPECT_EQ(RowNumber(list, r), rows[r].value);
            EXPECT_EQ(Cell(list, r, 1), rows[r].name);
            EXPECT_EQ(Cell(list, r, 2), rows[r].where);
            EXPECT_EQ(Cell(list, r, 3), rows[r].state);
        }
        // No row has been selected yet, so the caption at opening follows output 1 and not a
        // highlighted row.
        EXPECT_EQ(Text(dialog, kSwitch), Caption("alarmoutput", "trigger_single")) << "output 1 is off";
        EXPECT_EQ(Text(dialog, IDCANCEL), Caption("commons", "cancel_ok"));
    });
}

TEST_F(AlarmOutputTest, ListsNoMoreOutputsThanTheStatesCanTell) {
    // The local state is one 32-bit word and a camera's one byte: an output
    // beyond those would show another output's state.
    const struct {
        int local, camera, rows;
        const char* last;
    } cases[] = {{40, 10, 32 + 8, "D3->8"}, {32, 8, 40, "D3->8"}, {0, 3, 3, "D3->3"}, {5, 0, 5, "A->5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.local) + "/" + std::to_string(c.camera));
        // The device ability and the counts must be in place before the dialog opens, because its
        // rows are built from them.
        GetDeviceAbility()->alarmOutCount = static_cast<uint8_t>(c.local);
        g_alarm.ipCounts[3] = {0, c.camera};
        InDialog([&](HWND dialog) {
            HWND list = List(dialog);
            ASSERT_EQ(Rows(list), c.rows);
            EXPECT_EQ(Cell(list, c.rows - 1, 0), c.last);
        });
    }
}

TEST_F(AlarmOutputTest, ACameraTheEngineSaysNothingOfAddsNoRowsAndAddressesStayInTheirField) {
    g_alarm.ipMask |= 0x10;                     // IP channel 5: no counts, no record written
    g_alarm.addresses[3] = std::string(64, 'a');  // fills the field, no end
    InDialog([&](HWND dialog) {
        HWND list = List(dialog);
        // Still the 4 local and 2 camera rows of SetUp: channel 5 is in the mask but contributes
        // none.
        ASSERT_EQ(Rows(list), 6);
        EXPECT_EQ(Cell(list, 5, 0), "D3->2");
        EXPECT_EQ(Cell(list, 5, 2), std::string(64, 'a'));
    });
}

TEST_F(AlarmOutputTest, SelectingAnOutputThatIsOnOffersToClearIt) {
    g_states.local = 0x1;
    g_states.ip[3] = 0x1;
    InDialog([&](HWND dialog) {
        EXPECT_EQ(Text(dialog, kSwitch), Caption("alarmoutput", "clear_single")) << "output 1 is on";
        Select(dialog, 1);  // A->2, off
        EXPECT_EQ(Text(dialog, kSwitch), Caption("alarmoutput", "trigger_single"));
        Select(dialog, 4);  // D3->1, on
        EXPECT_EQ(Text(dialog, kSwitch), Caption("alarmoutput", "clear_single"));
        g_states.ip[3] = 0;  // switched off elsewhere: the next highlight asks again
        // Row 4 is already highlighted, so the test moves away and back to cause a fresh highlight
        // change on it.
        Select(dialog, 5);
        Select(dialog, 4);
        EXPECT_EQ(Text(dialog, kSwitch), Caption("alarmoutput", "trigger_single"));
        EXPECT_EQ(Cell(List(dialog), 4, 3), State(0));
    });
}

TEST_F(AlarmOutputTest, SwitchingTheSelectedOutput) {
    // localState and ipState are what the engine reports before the click; nowOn is what the row
    // must show after it. The expected call names the zero-based output: row 2 is A->3 and sends
    // 2, row 5 is D3->2 and sends channel 3, output 1. For a camera the next argument is the new
    // state, 0 to clear and 1 to trigger.
    const struct {
        const char* name;
        int row;
        int localState, ipState;
        std::string call;
        int nowOn;
    } cases[] = {
        {"local on", 0, 0x1, 0, "EngineClearAlarmOut(" + Login() + ", 0, 1)", 0},
        {"local off", 2, 0x1, 0, "EngineTriggerAlarmOut(" + Login() + ", 2, 1)", 1},
        {"camera on", 5, 0, 0x2, "EngineSetIpAlarmOutState(" + Login() + ", 3, 1, 0, 1)", 0},
        {"camera off", 4, 0, 0x2, "EngineSetIpAlarmOutState(" + Login() + ", 3, 0, 1, 1)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_states.local = c.localState;
        g_states.ip[3] = c.ipState;
        InDialog([&](HWND dialog) {
            Select(dialog, c.row);
            // The log starts after the selection, so it holds what the click caused and not the
            // calls made while opening.
            EngineCallLog log;
            Notify(dialog, kSwitch, BN_CLICKED);
            const auto calls = log.Take();
            // All three kinds of switch are gathered before comparing, so a second call, or one of
            // the wrong kind beside the right one, fails the test too.
            std::vector<std::string> switches = Ops(calls, "EngineClearAlarmOut");
            for (const auto& s : Ops(calls, "EngineTriggerAlarmOut")) switches.push_back(s);
            for (const auto& s : Ops(calls, "EngineSetIpAlarmOutState")) switches.push_back(s);
            EXPECT_EQ(switches, std::vector<std::string>{c.call});
            // The functions in g_engineOps still report the old state at this point, so the cell
            // and the caption must follow from the switch that was accepted.
            EXPECT_EQ(Cell(List(dialog), c.row, 3), State(c.nowOn));
            EXPECT_EQ(Text(dialog, kSwitch), Caption("alarmoutput", c.nowOn ? "clear_single" : "trigger_single"));
            int value = -1;
            EXPECT_EQ(GetSelectedAlarmRow(List(dialog), &value), 1);
            EXPECT_EQ(value, RowNumber(List(dialog), c.row)) << "the row stays highlighted";
        });
    }
}

TEST_F(AlarmOutputTest, ARefusedCameraSwitchChangesNothingOnScreen) {
    g_states.ip[3] = 0x1;
    // D3->1 is on, so the click asks to clear it; the engine's -1 must leave both the caption and
    // the cell showing it as on.
    g_states.refuse = -1;
    InDialog([&](HWND dialog) {
        Select(dialog, 4);
        const std::string caption = Text(dialog, kSwitch);
        Notify(dialog, kSwitch, BN_CLICKED);
        EXPECT_EQ(Text(dialog, kSwitch), caption);
        EXPECT_EQ(Cell(List(dialog), 4, 3), State(1));
    });
}

TEST_F(AlarmOutputTest, NoSelectionGivesTheHintAndSwitchesNothing) {
    // The answer is queued before the click because the hint is modal and has to be answered
    // before Notify can return.
    AnswerNextBox(IDOK);
    InDialog([&](HWND dialog) {
        EngineCallLog log;
        Notify(dialog, kSwitch, BN_CLICKED);
        // With all states at 0 the button offers to trigger, so a trigger is the call that would
        // show up here.
        EXPECT_TRUE(Ops(log.Take(), "EngineTriggerAlarmOut").empty());
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("alarmset", "itemselect"));
}

TEST_F(AlarmOutputTest, AllOutputsOnOrOffAfterTheQuestion) {
    // The IDNO cases expect no engine call and an unchanged caption. After IDYES to all on, the
    // caption must become "clear_single" although g_states still says that everything is off.
    const struct {
        int id;
        const char* section;
        const char* question;
        int answer;
        std::string call;  // "" for none
        const char* caption;
    } cases[] = {
        {kAllOn, "alarmoutput", "triggerall_hint", IDNO, "", "trigger_single"},
        {kAllOff, "mainmenu", "hint", IDNO, "", "trigger_single"},
        {kAllOn, "alarmoutput", "triggerall_hint", IDYES, "EngineTriggerAllAlarmOut(" + Login() + ")", "clear_single"},
        {kAllOff, "mainmenu", "hint", IDYES, "EngineClearAllAlarmOut(" + Login() + ")", "trigger_single"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.question) + (c.answer == IDYES ? " yes" : " no"));
        InDialog([&](HWND dialog) {
            Select(dialog, 1);
            const int rowsBefore = Rows(List(dialog));
            // Boxes() keeps growing over the cases of this test, so the check below counts from
            // here: exactly one new question per click.
            const size_t boxes = Boxes().size();
            AnswerNextBox(c.answer);
            EngineCallLog log;
            Notify(dialog, c.id, BN_CLICKED);
            const auto calls = log.Take();
            std::vector<std::string> all = Ops(calls, "EngineTriggerAll");
            for (const auto& s : Ops(calls, "EngineClearAll")) all.push_back(s);
            EXPECT_EQ(all, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().back().text, Caption(c.section, c.question));
            EXPECT_EQ(Text(dialog, kSwitch), Caption("alarmoutput", c.caption));
            EXPECT_EQ(Rows(List(dialog)), rowsBefore) << "refilled, not doubled";
            if (c.answer == IDNO) {
                int value = -1;
                EXPECT_EQ(GetSelectedAlarmRow(List(dialog), &value), 1) << "the list untouched";
            }
        });
    }
}

TEST_F(AlarmOutputTest, AUserWithoutTheRightGetsTheHintAndNoDialog) {
    SetCurUserLogin(1, 1);  // a user without rights
    AnswerNextBox(IDOK);
    EngineCallLog log;
    // Called without RunModal, as there is no dialog to run steps in. The empty log afterwards
    // shows that the right is checked before any local output state is read.
    EXPECT_EQ(OpenAlarmOutputDialog(Host()), 0);  // returns at once: no dialog ran
    EXPECT_TRUE(Ops(log.Take(), "EngineGetAlarmOutState").empty());
    ASSERT_EQ(Boxes().size(), 1u);
}

// ---- On the simulated engine, clicked as a user clicks ----------------------

// The engine's own answers (4 local outputs, all off at start): what a
// switch tells it, it keeps, so the row, the button and the next opening
// agree with it.
class AlarmOutputClickTest : public ScreenTest {
protected:
    void InDialog(const std::function<void(HWND dialog)>& steps) {
        RunModal([&] { return OpenAlarmOutputDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_ALARM_LIST); }
    // Takes the row's point on the screen and clicks there, so the list itself moves the highlight
    // and notifies; nothing is sent by hand as in Select above.
    void ClickRow(HWND dialog, int row) {
        const Point at = ListRowPoint(List(dialog), row);
        Click(at.x, at.y);
    }
    static std::vector<std::string> States(HWND dialog) {
        std::vector<std::string> states;
        for (int r = 0; r < Rows(List(dialog)); ++r) states.push_back(Cell(List(dialog), r, 3));
        return states;
    }
    static std::string Yes() { return Caption("commons", "yes"); }
    static std::string No() { return Caption("commons", "no"); }
    static std::string Switch(HWND dialog) { return Text(dialog, kSwitch); }
};

TEST_F(AlarmOutputClickTest, TriggerAndClearSwitchTheRowAndTheButtonBackAndForth) {
    InDialog([&](HWND dialog) {
        ASSERT_EQ(Rows(List(dialog)), 4);
        ClickRow(dialog, 1);  // A->2
        EXPECT_EQ(Switch(dialog), Caption("alarmoutput", "trigger_single"));
        // The second round starts from the state the first one left, which shows that the button
        // can go back and forth more than once.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ClickControl(dialog, kSwitch);
            EXPECT_EQ(States(dialog), (std::vector<std::string>{No(), Yes(), No(), No()}));
            EXPECT_EQ(Switch(dialog), Caption("alarmoutput", "clear_single"));
            ClickControl(dialog, kSwitch);
            EXPECT_EQ(States(dialog), (std::vector<std::string>{No(), No(), No(), No()}));
            EXPECT_EQ(Switch(dialog), Caption("alarmoutput", "trigger_single"));
        }
        // Leaves A->2 on, so that the two rows differ for the highlight moves below and the state
        // outlasts the dialog.
        ClickControl(dialog, kSwitch);
        ClickRow(dialog, 0);  // moving the highlight asks the engine: A->1 is off
        EXPECT_EQ(Switch(dialog), Caption("alarmoutput", "trigger_single"));
        ClickRow(dialog, 1);
        EXPECT_EQ(Switch(dialog), Caption("alarmoutput", "clear_single"));
    });
    // Opened again, the output is still on: the engine kept it.
    InDialog([&](HWND dialog) { EXPECT_EQ(States(dialog), (std::vector<std::string>{No(), Yes(), No(), No()})); });
    // Bit 1 alone is A->2, so no other output was switched along the way.
    EXPECT_EQ(EngineGetAlarmOutState(), 0x2);
}

TEST_F(AlarmOutputClickTest, TriggerAllShowsEveryRowOnAndClearAllEveryRowOff) {
    InDialog([&](HWND dialog) {
        AnswerNextBox(IDYES);
        ClickControl(dialog, kAllOn);
        EXPECT_EQ(States(dialog), (std::vector<std::string>(4, Yes())));
        // No row was clicked before this, so the caption changes for output 1 even without a
        // selection.
        EXPECT_EQ(Switch(dialog), Caption("alarmoutput", "clear_single"));
        ClickRow(dialog, 2);  // A->3, on: its switch clears it
        ClickControl(dialog, kSwitch);
        EXPECT_EQ(States(dialog), (std::vector<std::string>{Yes(), Yes(), No(), Yes()}));
        AnswerNextBox(IDNO);  // kept as it is
        ClickControl(dialog, kAllOff);
        EXPECT_EQ(States(dialog), (std::vector<std::string>{Yes(), Yes(), No(), Yes()}));
        AnswerNextBox(IDYES);
        ClickControl(dialog, kAllOff);
        EXPECT_EQ(States(dialog), (std::vector<std::string>(4, No())));
        EXPECT_EQ(Switch(dialog), Caption("alarmoutput", "trigger_single"));
    });
}

}  // namespace
