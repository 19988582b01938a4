// The event search: the sources offered and the condition built from them,
// the dialog's controls, rows and ways of closing, the progress polling the
// engine, the result list's rows and the start of an event's playback.
#include <cstring>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "list_rows.h"
#include "app_messages.h"
#include "busy_cursor.h"
#include "channel_grid.h"
#include "control.h"
#include "event_fixture.h"
#include "event_result_dialog.h"
#include "event_results.h"
#include "event_search_dialog.h"
#include "event_search_progress.h"
#include "grid_ink.h"
#include "playback_operations.h"
#include "playback_state.h"
#include "screen_dialog.h"
#include "search_time.h"
#include "shared_screen_state.h"

namespace {

// Follows an event search from end to end: collecting the alarm inputs on offer, building the
// condition record, the search dialog, the progress polling, the result list and the start of
// playback. The pure steps are checked with tables of cases. The screens run modally with handlers
// queued for the dialogs they open, so a handler has to be in place before the click that needs
// it. EventEngine supplies the engine's data, EngineCallLog shows which calls were made and in
// what order, and EventResultLongTest swaps in its own reading stub to watch a list that fills in
// slices.
class EventSearchTest : public EventScreenTest {};

// Compares whole operation names. The log's Take hands over the calls since the previous Take, so
// a count covers just that stretch.
int CountCalls(const std::vector<EngineCallRecord>& calls, const std::string& op) {
    int n = 0;
    for (const EngineCallRecord& c : calls) n += c.op == op;
    return n;
}

std::string Cell(HWND list, int row, int column) { return ListCellText(list, row, column); }

// ---- The sources and the condition ------------------------------------------------

TEST_F(EventSearchTest, SourcesOfferOnlyWhatTheConditionCanName) {
    struct Case {
        const char* name;
        int alarmIn;
        uint32_t ipMask;
        std::map<int, int> inputs;
        int rows;
        int lastCamera;
        int lastInput;
    };
    // A camera's bit is the recorder's input count plus the camera number minus 1. With 60 inputs,
    // camera 4 gets bit 63 and camera 5 would need bit 64, so rows stop at 60 + 4 = 64. A camera
    // gives at most 8 rows, and 0x103 counts as 3 because the low byte alone is used.
    const Case cases[] = {
        {"recorder inputs only", 3, 0, {}, 3, 0, 3},
        {"a camera with 2 inputs", 2, 1u << 4, {{5, 2}}, 4, 5, 2},
        {"a 12-input camera gives 8 rows", 0, 1u, {{1, 12}}, 8, 1, 8},
        {"the count's high bits are ignored", 0, 1u, {{1, 0x103}}, 3, 1, 3},
        {"cameras whose bit passes 63 are left out", 60, 0xFFu, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, 64, 4,
         1},
        {"the recorder's inputs stop at 64", 70, 1u, {{1, 1}}, 64, 0, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetDeviceAbility()->alarmInCount = static_cast<uint8_t>(c.alarmIn);
        EventEngine::ipMask = c.ipMask;
        EventEngine::cameraInputs = c.inputs;
        const EventAlarmSources s = CollectEventAlarmSources();
        ASSERT_EQ(static_cast<int>(s.rows.size()), c.rows);
        EXPECT_EQ(s.rows.back().camera, c.lastCamera);
        EXPECT_EQ(s.rows.back().input, c.lastInput);
    }
    // An engine that answers without writing offers no camera input.
    GetDeviceAbility()->alarmInCount = 1;
    EventEngine::ipMask = 1;
    EventEngine::writeNothing = true;
    EXPECT_EQ(CollectEventAlarmSources().rows.size(), 1u);
}

TEST_F(EventSearchTest, TheConditionSetsExactlyTheChosenBits) {
    EventAlarmSources sources;
    sources.alarmInCount = 2;
    // Rows are {camera, input}, with camera 0 for the recorder's own inputs. Those take bits 0 and
    // 1, so IP channel 3 has bit 2 + 2 = 4 and IP channel 5 has bit 2 + 4 = 6.
    sources.rows = {{0, 1}, {0, 2}, {3, 1}, {3, 8}, {5, 2}};
    struct Case {
        const char* name;
        int type;
        std::vector<bool> rows;
        uint64_t motion;
        int result;
        uint64_t mask;
        uint8_t camera3;
        uint8_t camera5;
    };
    // Every row chosen sets bits 0, 1, 4 and 6, which is 0b1010011. Inputs 1 and 8 of camera 3
    // make 0x81 and input 2 of camera 5 makes 0x02. Rows without a flag count as unticked, and
    // motion channels past 48 are cut before the check for an empty choice.
    const Case cases[] = {
        {"every row", EVENT_TYPE_ALARM_IN, {1, 1, 1, 1, 1}, 0, 0, 0b1010011, 0x81, 0x02},
        {"the second recorder input", EVENT_TYPE_ALARM_IN, {0, 1, 0, 0, 0}, 0, 0, 0b10, 0, 0},
        {"input 8 of IP channel 3", EVENT_TYPE_ALARM_IN, {0, 0, 0, 1, 0}, 0, 0, 1u << 4, 0x80, 0},
        {"no row", EVENT_TYPE_ALARM_IN, {0, 0, 0, 0, 0}, 0, EVENT_COND_NO_INPUT, 0, 0, 0},
        {"fewer flags than rows", EVENT_TYPE_ALARM_IN, {}, 0, EVENT_COND_NO_INPUT, 0, 0, 0},
        {"motion on an IP channel", EVENT_TYPE_MOTION, {}, 1ull << 20, 0, 1ull << 20, 0, 0},
        {"motion past channel 48 is dropped", EVENT_TYPE_MOTION, {}, 1ull << 50, EVENT_COND_NO_CHANNEL, 0, 0, 0},
        {"motion on no channel", EVENT_TYPE_MOTION, {}, 0, EVENT_COND_NO_CHANNEL, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventSearchChoice choice;
        choice.type = c.type;
        choice.start = 1000;
        choice.end = 2000;
        choice.rowChecked = c.rows;
        choice.motionChannels = c.motion;
        EventSearchCondition out;
        EXPECT_EQ(BuildEventSearchCondition(choice, sources, &out), c.result);
        // The record is compared for accepted choices only; a refused one is judged by its result
        // code.
        if (c.result != 0) continue;
        EXPECT_EQ(out.sources, c.mask);
        // The per-camera input masks are indexed by camera number minus 1.
        EXPECT_EQ(out.ipInputs[2], c.camera3);
        EXPECT_EQ(out.ipInputs[4], c.camera5);
    }
}

TEST_F(EventSearchTest, TheConditionRecordMatchesByteByByte) {
    EventAlarmSources sources;
    sources.alarmInCount = 1;
    sources.rows = {{0, 1}, {2, 3}};
    EventSearchChoice choice;
    choice.start = 0x01020304;
    choice.end = 0x01020304;  // equal times are accepted
    choice.rowChecked = {true, true};
    EventSearchCondition out;
    ASSERT_EQ(BuildEventSearchCondition(choice, sources, &out), 0);
    // Written out as bytes so that a moved or resized field shows up, which comparing by member
    // name would miss. Bytes not set here must be zero in the record as well, padding included.
    uint8_t expected[464] = {};
    for (int i = 0; i < 48; ++i) expected[i * 4] = 1;  // little endian words of 1
    const uint8_t time[4] = {0x04, 0x03, 0x02, 0x01};
    std::memcpy(expected + 196, time, 4);
    std::memcpy(expected + 200, time, 4);
    // The choice's type is left at its default, and 4098 is 0x1002, stored low byte first.
    expected[204] = 0x02;  // 4098
    expected[205] = 0x10;
    expected[208] = 0b101;  // input 1 and IP channel 2 (bit 1 + 1)
    expected[216 + 1] = 1u << 2;  // input 3 of IP channel 2
    EXPECT_EQ(std::memcmp(&out, expected, sizeof expected), 0);

    // One second too early is enough to be refused, while the equal times above passed.
    choice.start = 3000;
    choice.end = 2999;
    EXPECT_EQ(BuildEventSearchCondition(choice, sources, &out), EVENT_COND_END_BEFORE_START);
}

// ---- The dialog ----------------------------------------------------------------------

void SetupInputs() {
    GetDeviceAbility()->alarmInCount = 2;
    EventEngine::ipMask = 1u << 2;  // IP channel 3
    EventEngine::cameraInputs = {{3, 12}};
    // Keys are the engine's input indexes. The recorder's inputs count from 0, and a camera's are
    // camera * 256 + input - 1, so 3 * 256 + 1 is input 2 of IP channel 3. The 40 letters are
    // longer than the name field, to see where reading stops.
    EventEngine::inputNames = {{0, "Door"}, {1, std::string(40, 'W')}, {3 * 256 + 1, "Gate"}};
    EventEngine::addresses = {{3, "192.168.1.64"}};
}

TEST_F(EventSearchTest, TheListShowsEveryOfferedInputChecked) {
    SetupInputs();
    RunModal([&] { return OpenEventSearchDialog(Host()); }, [&](HWND dialog) {
        EXPECT_EQ(GetEventSearchWindow(), dialog);
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
        HWND combo = GetDlgItem(dialog, IDC_EVENT_TYPE);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessage(combo, CB_GETCURINDEX, 0, 0), EVENT_TYPE_ALARM_IN);
        HWND list = GetDlgItem(dialog, IDC_EVENT_INPUT_LIST);
        ASSERT_NE(list, nullptr);
        // Two recorder inputs and 8 of the camera's 12. Rows 0 and 1 are the recorder's, so input
        // n of the camera is row n + 1: row 3 is input 2 and row 9 is input 8.
        ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2 + 8);
        EXPECT_EQ(Cell(list, 0, 0), "A<-1");
        EXPECT_EQ(Cell(list, 0, 1), "Door");
        EXPECT_EQ(Cell(list, 0, 2), Caption("ipcameraset", "local"));
        // The stub fills the name field without an end mark, so text past 32 characters would mean
        // that the screen read on into the next field.
        EXPECT_EQ(Cell(list, 1, 1), std::string(32, 'W')) << "read within the name's field";
        EXPECT_EQ(Cell(list, 3, 0), "D3<-2");
        EXPECT_EQ(Cell(list, 3, 1), "Gate");
        EXPECT_EQ(Cell(list, 3, 2), "192.168.1.64");
        EXPECT_EQ(Cell(list, 9, 0), "D3<-8");
        for (int row = 0; row < 10; ++row) EXPECT_EQ(SendMessage(list, LVM_GETCHECK, row, 0), 1) << row;
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

TEST_F(EventSearchTest, EveryWayOfClosingClearsTheRegistry) {
    enum How { kCancel, kEscape, kClose };
    for (How how : {kCancel, kEscape, kClose}) {
        SCOPED_TRACE(how);
        const int result = RunModal([&] { return OpenEventSearchDialog(Host()); }, [&](HWND d) {
            if (how == kCancel) ClickControl(d, IDCANCEL);
            if (how == kEscape) PressKey(1);
            if (how == kClose) SendMessage(d, MSG_CLOSE, 0, 0);
        });
        // Cancel and Escape both come back as 2 and a plain close message as 0. In each case the
        // registered search window is gone.
        EXPECT_EQ(result, how == kClose ? 0 : 2);
        EXPECT_EQ(GetEventSearchWindow(), HWND_INVALID);
    }
}

TEST_F(EventSearchTest, ErrorsShowTheirHintAndKeepThePreviousCondition) {
    SetupInputs();
    // Cleared so that the condition kept below is known to come from the search in this test.
    std::memset(&g_eventSearchCondition, 0, sizeof g_eventSearchCondition);
    RunModal([&] { return OpenEventSearchDialog(Host()); }, [&](HWND dialog) {
        // A search that worked leaves its condition.
        OnNextDialog([&](HWND progress) { SendMessage(progress, MSG_CLOSE, 0, 0); });
        ClickControl(dialog, IDC_EVENT_SEARCH);
        const EventSearchCondition kept = g_eventSearchCondition;
        EXPECT_EQ(kept.sources, 0b10011u) << "inputs 1, 2 and IP channel 3 (bit 2 + 2)";
        HWND list = GetDlgItem(dialog, IDC_EVENT_INPUT_LIST);
        SendMessage(list, LVM_TOGGLECHECKALL, 0, 0);  // every row unticked
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_EVENT_SEARCH);
        // Start hour 23 and end hour 0 put the end before the start. The rows are still unticked
        // here, yet the time hint is the one expected, so the times are checked before the inputs.
        SendDlgItemMessage(dialog, IDC_SEARCH_START_HOUR, CB_SETSPINVALUE, 23, 0);
        SendDlgItemMessage(dialog, IDC_SEARCH_END_HOUR, CB_SETSPINVALUE, 0, 0);
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_EVENT_SEARCH);
        // Brings the end back to the start's hour, so that the next search gets past the time
        // check and fails on the missing channels.
        SendDlgItemMessage(dialog, IDC_SEARCH_END_HOUR, CB_SETSPINVALUE, 23, 0);
        // Motion with every box unticked.
        SendMessage(GetDlgItem(dialog, IDC_EVENT_TYPE), CB_SETCURINDEX, EVENT_TYPE_MOTION, 0);
        // Sends the combo's change notification after setting the index, and the dialog's handler
        // for it updates g_eventSearchType.
        SendMessage(dialog, MSG_COMMAND, (CBN_SELCHANGE << 16) | IDC_EVENT_TYPE, 0);
        EXPECT_EQ(g_eventSearchType, EVENT_TYPE_MOTION);
        for (int all : {IDC_CHAN_ALL_ANALOG, IDC_CHAN_ALL_IP}) {
            // Setting the check changes just that box. The command after it makes the dialog carry
            // the state over to the row's channels.
            CheckDlgButton(dialog, all, 0);
            SendMessage(dialog, MSG_COMMAND, all, 0);
        }
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDC_EVENT_SEARCH);
        // Three refused searches later the stored condition is still the first one, byte for byte.
        EXPECT_EQ(std::memcmp(&kept, &g_eventSearchCondition, sizeof kept), 0);
        EXPECT_EQ(GetCurrentCursorIdx(), NORMAL_CURSOR);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    std::vector<std::string> texts;
    for (const HarnessBox& b : Boxes()) texts.push_back(b.text);
    EXPECT_EQ(texts, (std::vector<std::string>{Caption("searchevent", "event_noalarmin"),
                                               Caption("searchevent", "timehint"),
                                               Caption("searchevent", "event_notriggerchan")}));
}

TEST_F(EventSearchTest, MotionBoxesFollowTheirAllBoxes) {
    EventEngine::ipMask = 0b11;
    RunModal([&] { return OpenEventSearchDialog(Host()); }, [&](HWND dialog) {
        // The fixture has 4 analog channels, so IP channels 1 and 2 are channels 5 and 6.
        const int ip1 = ChanBoxId(4 + 1), ip2 = ChanBoxId(4 + 2);
        for (int id : {IDC_CHAN_ALL_ANALOG, ChanBoxId(1), ChanBoxId(4), IDC_CHAN_ALL_IP, ip1, ip2})
            EXPECT_EQ(IsDlgButtonChecked(dialog, id), 1) << id;
        CheckDlgButton(dialog, ChanBoxId(2), 0);
        SendMessage(dialog, MSG_COMMAND, ChanBoxId(2), 0);
        // One box unticked clears its own row's all box and leaves the other row's. In the other
        // direction, unticking the IP all box empties the IP row and leaves the analog channels
        // ticked.
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHAN_ALL_ANALOG), 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHAN_ALL_IP), 1);
        CheckDlgButton(dialog, IDC_CHAN_ALL_IP, 0);
        SendMessage(dialog, MSG_COMMAND, IDC_CHAN_ALL_IP, 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ip1), 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, ChanBoxId(1)), 1);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

// The motion grid's numbers stand over their boxes as the record search's
// do, on the analog row and on the IP cameras' row.
TEST_F(EventSearchTest, MotionGridNumbersStandOverTheirBoxes) {
    GetDeviceAbility()->analogChanCount = 16;
    // IP channels 1, 2 and 4, with a gap at 3. Box ids follow the channel number, so the boxes are
    // those of channels 17, 18 and 20, even if they stand side by side.
    EventEngine::ipMask = 0b1011;
    RunModal([&] { return OpenEventSearchDialog(Host()); }, [&](HWND dialog) {
        // The grid belongs to the motion type, so the dialog is switched to it and repainted
        // before the pixels are looked at.
        SendMessage(GetDlgItem(dialog, IDC_EVENT_TYPE), CB_SETCURINDEX, EVENT_TYPE_MOTION, 0);
        SendMessage(dialog, MSG_COMMAND, (CBN_SELCHANGE << 16) | IDC_EVENT_TYPE, 0);
        Pump();
        std::vector<int> analog, ip;
        for (int c = 1; c <= 16; ++c) analog.push_back(ChanBoxId(c));
        for (int k : {1, 2, 4}) ip.push_back(ChanBoxId(16 + k));
        {
            SCOPED_TRACE("analog");
            grid_ink::ExpectNumbersOverTheirBoxes(&Pixel, dialog, analog, 40);
        }
        {
            SCOPED_TRACE("IP cameras");
            grid_ink::ExpectNumbersOverTheirBoxes(&Pixel, dialog, ip, 40);
        }
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
}

// ---- The progress -----------------------------------------------------------------

TEST_F(EventSearchTest, TheProgressPollsEachTickUntil100AndOpensOneList) {
    SetupInputs();
    EventEngine::results = {MakeEvent(EVENT_TYPE_ALARM_IN, 1, 100, 200, 1)};
    // Three ticks are needed: 10, 60, then 100, where polling ends and the result list opens.
    EventEngine::progress = {10, 60, 100};
    int lists = 0;
    EngineCallLog log;
    RunModal([&] { return OpenEventSearchDialog(Host()); }, [&](HWND dialog) {
        OnNextDialog([&](HWND progress) {
            // No poll is made before the first tick. This Take also removes the start's own state
            // call from the log, so the 0 expected at the end stands for no stop being sent.
            EXPECT_EQ(CountCalls(log.Take(), "EngineGetEventSearchProgress"), 0);
            // Nested, because the result list opens from within a timer tick of the progress
            // dialog. Closing it here lets that tick return.
            OnNextDialog([&](HWND list) {
                ++lists;
                EXPECT_EQ(GetEventResultWindow(), list);
                // The list is hosted by the search dialog and not by the progress dialog that
                // opened it, which goes away.
                EXPECT_EQ(GetHosting(list), dialog);
                SendMessage(list, MSG_CLOSE, 0, 0);
            });
            // More ticks than the search needs, so an extra poll or a second list would show. The
            // loop ends once the progress window is gone.
            for (int tick = 0; tick < 5 && IsWindow(progress); ++tick) FireTimer(progress, TIMER_REFRESH);
        });
        ClickControl(dialog, IDC_EVENT_SEARCH);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    const std::vector<EngineCallRecord> calls = log.Take();
    EXPECT_EQ(EventEngine::conditions.size(), 1u);
    EXPECT_EQ(EventEngine::polls, 3u) << "one poll a tick, none after 100";
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(CountCalls(calls, "EngineSetEventSearchState"), 0) << "a finished search is not stopped";
}

TEST_F(EventSearchTest, TheHandOverComesBeforeTheStartAndCancelStops) {
    SetupInputs();
    // Progress stays at 20 however often it is polled, so Cancel falls into a running search.
    EventEngine::progress = {20};
    EngineCallLog log;
    RunModal([&] { return OpenEventSearchProgress(Host()); }, [&](HWND progress) {
        FireTimer(progress, TIMER_REFRESH);
        ClickControl(progress, IDCANCEL);
    });
    std::vector<std::string> ops;
    std::vector<std::string> stateArgs;
    for (const EngineCallRecord& c : log.Take()) {
        if (c.op == "EngineSetEventSearchCondition" || c.op == "EngineSetEventSearchState") ops.push_back(c.op);
        // The second argument tells the two state calls apart: 0 for the start, 1 for the stop.
        if (c.op == "EngineSetEventSearchState") stateArgs.push_back(c.args.at(1));
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"EngineSetEventSearchCondition", "EngineSetEventSearchState",
                                            "EngineSetEventSearchState"}));
    EXPECT_EQ(stateArgs, (std::vector<std::string>{"0", "1"}));
}

// Gives an empty string for a missing control, so a comparison fails with a readable text.
std::string TextOf(HWND hwnd) {
    char text[256] = "";
    if (hwnd) GetWindowText(hwnd, text, sizeof text);
    return text;
}

TEST_F(EventSearchTest, ASearchThatFindsNothingSaysSoAndOpensNoList) {
    EngineCallLog log;
    RunModal([&] { return OpenEventSearchProgress(Host()); }, [&](HWND progress) {
        // With no progress values the stub answers 100 on the first tick, and with no results the
        // count is 0. The dialog then stays open, shows the hint and turns its Cancel button into
        // OK.
        FireTimer(progress, TIMER_REFRESH);
        Pump();
        ASSERT_TRUE(IsWindow(progress));
        EXPECT_EQ(TextOf(GetDlgItem(progress, 0)), Caption("searchevent", "noevent_hint"));
        EXPECT_EQ(TextOf(GetDlgItem(progress, IDCANCEL)), Caption("formating", "ok"));
        ClickControl(progress, IDCANCEL);
    });
    EXPECT_EQ(GetEventResultWindow(), HWND_INVALID);
    const std::vector<EngineCallRecord> calls = log.Take();
    EXPECT_EQ(CountCalls(calls, "EngineGetSearchResult"), 0) << "no list was filled";
    EXPECT_EQ(CountCalls(calls, "EngineSetEventSearchState"), 1) << "only the start: the search had ended";
}

// ---- The result list and playing an event --------------------------------------------

void SetupResults() {
    GetDeviceAbility()->alarmInCount = 2;
    g_eventSearchCondition.type = EVENT_TYPE_ALARM_IN;
    g_eventSearchCondition.end = 90000;
    // Sources are channel bits, and with 4 analog channels IP channel 2 is channel 6, bit 5. The
    // source field counts differently for alarms: 4 is past the 2 recorder inputs, so it means
    // camera 4 - 2 = 2. The last event has two channels, 2 and 4.
    EventEngine::results = {
        MakeEvent(EVENT_TYPE_ALARM_IN, 1u << 0, 3600, 3600 + 61, 1),
        MakeEvent(EVENT_TYPE_ALARM_IN, 1u << 5, 7200, 7300, 4, 2),  // IP channel 2's input 2
        MakeEvent(EVENT_TYPE_MOTION, 1u << 2, 100, 200, 3),
        MakeEvent(EVENT_TYPE_MOTION, 1u << 1 | 1u << 3, 100, 200, 2),
    };
}

TEST_F(EventSearchTest, TheResultListHasARowPerReadableEvent) {
    SetupResults();
    // Event 3 cannot be read and gets no row, so rows 0, 1 and 2 hold events 1, 2 and 4. The rows
    // close up instead of leaving a blank one.
    EventEngine::failingResults = {3};
    RunModal([&] { return OpenEventResultDialog(Host()); }, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_EVENT_RESULT_LIST);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
        EXPECT_EQ(Cell(list, 0, 0), "A<-1 ");
        // The event ends at 3600 + 61 = 3661 seconds, which is 1 hour, 1 minute and 1 second.
        EXPECT_EQ(Cell(list, 0, 2), "01:01:01");
        EXPECT_EQ(Cell(list, 1, 0), "D2<-2 ");
        EXPECT_EQ(Cell(list, 2, 0), "A2") << "a motion row names its channel";
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EVENT_PRE_SECONDS, CB_GETCURINDEX, 0, 0), 30);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_EVENT_POST_SECONDS, CB_GETCOUNT, 0, 0), 8);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    EXPECT_EQ(GetEventResultWindow(), HWND_INVALID);
}

TEST_F(EventSearchTest, ThePlayRangeFollowsTheSecondsAroundTheEvent) {
    g_eventSearchCondition.end = 90000;
    const EventSearchResult e = MakeEvent(EVENT_TYPE_MOTION, 1, 1000, 2000, 1);
    SetEventPreSeconds(5);
    SetEventPostSeconds(600);
    EXPECT_EQ(ComputeEventPlayStart(&e), 995);
    EXPECT_EQ(ComputeEventPlayEnd(&e), 2600);
    // This value is a marker and not a length: the end is then taken from the search condition and
    // the event's own end does not count.
    SetEventPostSeconds(EVENT_POST_TO_SEARCH_END);
    EXPECT_EQ(ComputeEventPlayEnd(&e), 90000);
    // Both functions also leave their result in a global, and the last computed end is the one
    // that stays.
    EXPECT_EQ(g_eventPlayStart, 995);
    EXPECT_EQ(g_eventPlayEnd, 90000);
}

TEST_F(EventSearchTest, MaskHelpersLookAtChannels1To48Only) {
    struct Case {
        uint64_t mask;
        int first;
        int several;
    };
    // Bit 47 is channel 48, the last one looked at. Bits 48 and above are ignored, so 1 << 47
    // together with 1 << 60 still counts as a single channel.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {0b1010, 2, 1}, {1ull << 47, 48, 0}, {1ull << 48 | 1ull << 63, 0, 0},
                          {1ull << 47 | 1ull << 60, 48, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FirstMaskChannel(c.mask), c.first) << c.mask;
        EXPECT_EQ(HasSeveralChannels(c.mask), c.several) << c.mask;
    }
    EXPECT_EQ(IsEventSearchType(EVENT_TYPE_ALARM_IN), 1);
    // Only the low 16 bits decide, so the extra bit above them does not matter.
    EXPECT_EQ(IsEventSearchType(0x10000 | EVENT_TYPE_MOTION), 1);
    EXPECT_EQ(IsEventSearchType(4100), 0);
}

TEST_F(EventSearchTest, PlayingAnEventStartsOnlyWhatTheUserMayPlay) {
    SetupResults();
    // Becomes event 5 and so row 4. Its one channel is 51, beyond what playback looks at.
    EventEngine::results.push_back(MakeEvent(EVENT_TYPE_MOTION, 1ull << 50, 100, 200, 51));
    EventEngine::failingResults = {3};
    EventEngine::users.rows[1].chanMask[3] = 1u << 1;  // channel 2 only
    std::strcpy(EventEngine::users.rows[1].name, "guest");
    SetCurUserLogin(1, 1);
    struct Case {
        const char* name;
        int row;
        int result;
        bool hint;
    };
    // Row r is event r + 1. Row 2 fails while being read and gives no message, while the other two
    // are refused with a hint because no channel is left for a user who may play channel 2 alone.
    const Case cases[] = {
        {"a result the engine cannot read", 2, -1, false},
        {"a channel outside the user's mask", 0, -1, true},
        {"a mask with bits above 47 only", 4, -1, true},
    };
    EngineCallLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t boxes = Boxes().size();
        if (c.hint) AnswerNextBox(IDOK);
        EXPECT_EQ(PlayEventResult(Host(), c.row), c.result);
        EXPECT_EQ(Boxes().size(), boxes + (c.hint ? 1 : 0));
    }
    EXPECT_EQ(CountCalls(log.Take(), "EnginePlaybackStartByTime"), 0);
    EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
}

TEST_F(EventSearchTest, APermittedSingleChannelEventPlaysUnderTheBar) {
    SetupResults();
    g_eventSearchCondition.type = EVENT_TYPE_MOTION;
    EngineCallLog log;
    // Row 2 is event 3, whose mask 1 << 2 is channel 3. A single channel starts without the
    // channel choice, so no handler is queued here.
    EXPECT_EQ(PlayEventResult(Host(), 2), 0);
    EXPECT_EQ(GetSelectedPlaybackChannelCount(), 1);
    EXPECT_EQ(GetSelectedPlaybackChannels()[0], 3);
    EXPECT_EQ(CountCalls(log.Take(), "EnginePlaybackStartByTime"), 1);
    HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
    EXPECT_NE(bar, HWND_INVALID);
    EXPECT_EQ(GetPlaybackOriginKind(), PLAYBACK_FROM_EVENT);
    // A second request while the bar is up changes nothing.
    EXPECT_EQ(PlayEventResult(Host(), 0), 0);
    // The earlier Take emptied the log, so 0 here means that the second request started nothing.
    EXPECT_EQ(CountCalls(log.Take(), "EnginePlaybackStartByTime"), 0);
    StopPlaybackFromDesktop(bar);
}

TEST_F(EventSearchTest, TheChannelRequestCoversTheEventsChannels) {
    g_eventSearchCondition.end = 5000;
    SetEventPreSeconds(10);
    SetEventPostSeconds(EVENT_POST_TO_SEARCH_END);
    // Channels 1 and 21, and a bit beyond 48. The request marks channels by index from 0, so bit
    // 20 is found again in channels[20].
    const EventSearchResult e = MakeEvent(EVENT_TYPE_MOTION, 1u << 0 | 1u << 20 | 1ull << 55, 1000, 2000, 1);
    PlaybackRequest seen{};
    // An engine operation is a plain function pointer, so the lambda cannot capture. It reaches
    // the local record through this static pointer, which is set again on each run.
    static PlaybackRequest* s_seen;
    s_seen = &seen;
    EngineOverride run(&EngineOps::PlaybackSetChannels, +[](const PlaybackRequest* r, int, int*) {
        if (r) *s_seen = *r;
        return 0;
    });
    int exceeded = 0;
    EXPECT_EQ(PlayEventResultChannels(&e, &exceeded), 0);
    EXPECT_EQ(seen.channels[0], 1);
    EXPECT_EQ(seen.channels[20], 1);
    EXPECT_EQ(seen.channels[1], 0);
    EXPECT_EQ(seen.recordType, 255);
    EXPECT_EQ(seen.fileStatus, 255);
    EXPECT_EQ(seen.start, 990);
    EXPECT_EQ(seen.end, 5000);
}

// A long result: the list is on the screen, with its first rows, before
// the engine is asked for the last event; the rest follow in order, each
// event read once. What a user clicks while it fills holds for the rows
// that come after; closed while it fills, the list reads no more.
class EventResultLongTest : public EventSearchTest {
protected:
    static constexpr int kOpening = 256, kSlice = 1024;
    // 256 + 1024 + 3 = 1283 events: the rows of the opening, one full slice and a short one. The
    // first two sizes have to agree with the dialog's own, since the closing test counts reads by
    // them.
    static constexpr int kEvents = kOpening + kSlice + 3;  // the opening's rows, a slice and a few more
    static inline std::vector<int> reads;
    static inline int closeAt = 0;               // the event whose reading closes the dialog
    static inline std::vector<uint32_t> atLast;  // the first row on the screen as the last event is read
    static inline std::function<void(HWND dialog, HWND list)> whileFilling;
    static inline int rowsWhenActing = 0;
    static inline HWND open = nullptr;

    void SetUp() override {
        EventSearchTest::SetUp();
        reads.clear();
        closeAt = 0;
        atLast.clear();
        whileFilling = nullptr;
        rowsWhenActing = 0;
        open = nullptr;
        g_eventSearchCondition.type = EVENT_TYPE_MOTION;
        // Event i is on channel 1 + i % 4, so neighbouring rows differ and a row in the wrong
        // place is noticed. The times are an hour apart.
        for (int i = 1; i <= kEvents; ++i) {
            const int channel = 1 + i % 4;
            EventEngine::results.push_back(
                MakeEvent(EVENT_TYPE_MOTION, 1u << (channel - 1), 3600 * i, 3600 * i + 30, channel));
        }
        g_engineOps.GetSearchResult = Read;
    }

    static int Read(int display, int index, EventSearchResult* r) {
        // The read is noted first, whatever comes of it. The screen is captured before the last
        // event is returned, so the picture shows the list while that event's row cannot be in it
        // yet.
        reads.push_back(index);
        if (index == kEvents && open) atLast = FirstRowBand(GetDlgItem(open, IDC_EVENT_RESULT_LIST));
        // Posted and not sent, so the dialog finishes the slice it is reading before it handles
        // the close.
        if (index == closeAt && open) PostMessage(open, MSG_CLOSE, 0, 0);
        return EventEngine::Result(display, index, r);
    }

    // The frame's pixels across the middle lines of the list's first row,
    // over its source and time columns.
    static std::vector<uint32_t> FirstRowBand(HWND list) {
        // An empty band for a list without rows. If the last event were read before a row was
        // there, the later comparison with the finished list would fail.
        if (!list || list == HWND_INVALID || SendMessage(list, LVM_GETITEMCOUNT, 0, 0) < 1) return {};
        const Point mid = ListRowPoint(list, 0);
        const int left = ScreenRectOf(list).left;
        int width = 0;
        for (int c = 0; c < 3; ++c) width += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
        std::vector<uint32_t> band;
        // Seven lines around the row's middle, across the first three columns.
        for (int y = mid.y - 3; y <= mid.y + 3; ++y)
            for (int x = left; x < left + width; ++x) band.push_back(Pixel(x, y));
        return band;
    }

    // The dialog's own procedure, but whileFilling runs as the first slice
    // after the opening's rows comes up (the list still filling).
    static LRESULT Watched(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
        // Noted before the dialog's own procedure sees the message, so that reads made during its
        // setup already find the window.
        if (message == MSG_INITDIALOG) open = dialog;
        if (message == MSG_EVENT_FILL && whileFilling) {
            const auto act = std::move(whileFilling);
            // Moved out and cleared before it runs, so the action happens once even if its clicks
            // let another fill message through.
            whileFilling = nullptr;
            HWND list = GetDlgItem(dialog, IDC_EVENT_RESULT_LIST);
            rowsWhenActing = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            act(dialog, list);
        }
        return EventResultDialogProc(dialog, message, wParam, lParam);
    }
    void OpenWatched(const std::function<void(HWND dialog, HWND list)>& steps) {
        RunModal(
            [&] {
                // Opens the dialog through the screen runner, so that Watched can stand in front
                // of its procedure.
                return RunScreenDialog(Host(), Watched,
                                       {SystemInfo.win_width, SystemInfo.win_height, "", SCREEN_EXSTYLE_FRAMED});
            },
            [&](HWND dialog) {
                steps(dialog, GetDlgItem(dialog, IDC_EVENT_RESULT_LIST));
                // The steps or a posted close may have ended the dialog already.
                if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
        // Later reads must not look up controls in a window that is gone.
        open = nullptr;
    }
};

TEST_F(EventResultLongTest, ALongResultIsShownAtOnceAndFillsInOrder) {
    OpenWatched([&](HWND, HWND list) {
        Pump();
        ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), kEvents);
        int wrong = 0;
        // Row p holds event p + 1, hence the channel 1 + (p + 1) % 4. Misplaced rows are counted
        // and reported once rather than one failure a row.
        for (int p = 0; p < kEvents; ++p) wrong += Cell(list, p, 0) != "A" + std::to_string(1 + (p + 1) % 4);
        EXPECT_EQ(wrong, 0) << "each row in its place, with its event's source";
        EXPECT_EQ(GetCurrentCursorIdx(), 0);
        // The first row as the screen shows it now, with its texts: the same
        // when the last event was read.
        const std::vector<uint32_t> band = FirstRowBand(list);
        // A blank row would match a blank capture, so the band must first show at least three
        // colours: more than one background and one text colour.
        EXPECT_GE(std::set<uint32_t>(band.begin(), band.end()).size(), 3u) << "the row has its texts";
        EXPECT_EQ(atLast, band) << "the first rows were on the screen before the last event was read";
    });
    std::vector<int> order(kEvents);
    for (int i = 0; i < kEvents; ++i) order[i] = i + 1;
    EXPECT_EQ(reads, order) << "each event once, in order";

    // Closed while the first slice after the opening is added: that slice
    // ends, and no further one is read.
    reads.clear();
    // Event 257 is the first one of the slice after the opening. The close waits until that slice
    // is through, so 256 + 1024 = 1280 events are read and the last 3 are not.
    closeAt = kOpening + 1;
    OpenWatched([&](HWND, HWND) { Pump(); });
    Pump();
    EXPECT_EQ(static_cast<int>(reads.size()), kOpening + kSlice);
    EXPECT_EQ(GetEventResultWindow(), HWND_INVALID);
}

TEST_F(EventResultLongTest, ClicksWhileItFillsHoldForTheRowsAfter) {
    // The first row's check box, then the third row (a click on a row ticks
    // it too): both checked, the third current.
    whileFilling = [&](HWND, HWND list) {
        const Point box = ListCheckBoxPoint(list, 0);
        Click(box.x, box.y);
        const Point row = ListRowPoint(list, 2);
        Click(row.x, row.y);
    };
    OpenWatched([&](HWND, HWND list) {
        Pump();
        EXPECT_GT(rowsWhenActing, 0);
        // Shows that the clicks came during the fill. On a finished list the checks below would
        // prove nothing about rows added later.
        EXPECT_LT(rowsWhenActing, kEvents) << "the list was still filling";
        ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), kEvents);
        EXPECT_EQ(SendMessage(list, LVM_GETCHECK, 0, 0), 1);
        EXPECT_EQ(SendMessage(list, LVM_GETCHECK, 2, 0), 1);
        int checked = 0;
        // Rows 0 and 2 were clicked, so the count starts at 3 and covers rows that were added
        // after the clicks too.
        for (int p = 3; p < kEvents; ++p) checked += SendMessage(list, LVM_GETCHECK, p, 0) == 1;
        EXPECT_EQ(checked, 0) << "the rows after come as they do";
        int current = -1;
        // The list writes the current row through the pointer. The -1 set before it would show
        // that nothing was written.
        SendMessage(list, LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&current));
        EXPECT_EQ(current, 2);
    });

    // The play picture of the second row: that event plays, and the list
    // goes on filling under the bar.
    whileFilling = [&](HWND, HWND list) {
        const Point row = ListRowPoint(list, 1);
        int x = 0;
        // The widths of the first three columns add up to the left edge of the play column, in the
        // list's own coordinates.
        for (int c = 0; c < 3; ++c) x += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
        x += 4;  // on the picture, at the column's start
        int y = 0;
        // Only x needs converting, because row.y is a screen position already; y is there to fill
        // the second argument.
        ClientToScreen(list, &x, &y);
        Click(x, row.y);
    };
    OpenWatched([&](HWND, HWND list) {
        Pump();
        EXPECT_LT(rowsWhenActing, kEvents) << "the list was still filling";
        // Play indexes count from 1, so the second row is 2.
        EXPECT_EQ(GetPlayFileIndex(), 2);
        EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), kEvents);
        HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        EXPECT_NE(bar, HWND_INVALID) << "the event plays";
        // Ends the playback while the dialog is still open, so that it does not carry over into
        // the close and the tests after it.
        if (bar != HWND_INVALID) StopPlaybackFromDesktop(bar);
    });
}

TEST(EventSearchLayout, ScreensLookUpTheirKeys) {
    // Section and key pairs of the search, progress and result screens. A text key changed in one
    // of them has to be changed here too.
    ExpectLayoutLookups({
        {"searchevent", "search"},          {"searchevent", "event_type"},
        {"searchevent", "eventtype_alarm"}, {"searchevent", "eventtype_motion"},
        {"searchevent", "event_start_time"}, {"searchevent", "event_stop_time"},
        {"searchevent", "event_advhint"},   {"searchevent", "event_analog"},
        {"searchevent", "event_all_analog"}, {"searchevent", "event_analog_static"},
        {"searchevent", "event_ipcamera"},  {"searchevent", "event_all_ipc"},
        {"searchevent", "event_ipc_static"}, {"searchevent", "timehint"},
        {"searchevent", "event_notriggerchan"}, {"searchevent", "event_noalarmin"},
        {"searchevent", "eventsearch"},     {"searchevent", "noevent_hint"},
        {"searchevent", "eventoverload"},   {"advancesearch", "sequence"},
        {"advancesearch", "alarmin_name"},  {"advancesearch", "ipaddr"},
        {"eventresult", "eventresult_list"}, {"eventresult", "event_source"},
        {"eventresult", "event_start"},     {"eventresult", "event_end"},
        {"eventresult", "event_play"},      {"eventresult", "eventresult_ahead"},
        {"eventresult", "eventresult_delay"}, {"commons", "delay_value_max"},
        {"commons", "cancel"},              {"formating", "cancel"},
        {"formating", "ok"},                {"formating", "hint"},
        {"manualrecord", "hint"},           {"ipcameraset", "local"},
        {"alarmset", "itemselect"},
    });
}

}  // namespace
