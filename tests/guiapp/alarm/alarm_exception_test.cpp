// The alarm and exception status list: the cells of each event kind, an
// engine that lists fewer entries than it counts, addresses without their
// end, and the dialog's size and layout on each output.
#include <cstring>
#include <string>
#include <vector>

#include "alarm_exception_dialog.h"
#include "alarm_fixture.h"
#include "alarm_list.h"
#include "output_state.h"
#include "screen_dialog.h"

namespace {

// Checks the alarm status dialog against a list kept in g_status. Two engine hooks hand out a
// fixed handle and then the entries of a vector; the dialog asks for them when it opens, and the
// tests read its rows back as text. SetUp clears g_status and installs the hooks, so the entries
// have to be given before InDialog opens the dialog. The count and the entries are separate, which
// lets a test promise more entries than it delivers.
struct StatusEngine {
    int count = 0;
    std::vector<AlarmStatusEntry> entries;  // entry n is entries[n - 1]; beyond: NULL
    int outputAsked = -1;
};
StatusEngine g_status;
// The array's address serves as the list handle; ListItem compares pointers, not text.
const char kListHandle[] = "status list";

int StatusList(int output, const void** list) {
    g_status.outputAsked = output;
    *list = kListHandle;
    return g_status.count;
}
const void* ListItem(const void* list, int n) {
    // Entries are numbered from 1: with two entries, n = 0 and n = 3 both give NULL, which is how
    // a list ends short of its count.
    if (list != kListHandle || n < 1 || n > static_cast<int>(g_status.entries.size())) return nullptr;
    return &g_status.entries[n - 1];
}

class AlarmExceptionTest : public AlarmScreenTest {
protected:
    void SetUp() override {
        AlarmScreenTest::SetUp();
        // Clears the previous test's entries and puts outputAsked back to -1, so that a dialog
        // that never asks for the list is noticed.
        g_status = StatusEngine{};
        g_engineOps.GetAlarmStatusList = StatusList;
        g_engineOps.GetListItem = ListItem;
        // The base fixture sets 4 analog channels. With 16, value 17 is the first IP channel (D1)
        // and 18 the second (D2).
        GetDeviceAbility()->analogChanCount = 16;
        GetDeviceAbility()->alarmInCount = 4;
    }
    // Keeps count equal to the number of entries; a test that wants them to differ changes count
    // afterwards.
    void Give(std::vector<AlarmStatusEntry> entries) {
        g_status.entries = std::move(entries);
        g_status.count = static_cast<int>(g_status.entries.size());
    }
    // The steps run while the dialog is open. A failed ASSERT in them returns from their own
    // lambda only, so the close below is still sent and the modal call can end.
    void InDialog(const std::function<void(HWND dialog)>& steps) {
        RunModal([&] { return OpenAlarmExceptionDialog(Host()); }, [&](HWND dialog) {
            steps(dialog);
            if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
    static std::vector<std::string> RowCells(HWND list, int row) {
        std::vector<std::string> cells;
        for (int c = 0; c < 5; ++c) cells.push_back(Cell(list, row, c));
        return cells;
    }
};

// Rows come out in the order of the table, so row r is checked against case r. An alarm input of
// an IP channel has the channel in the high byte: 3 * 256 + 2 gives "D3<-2". Disks count from 0,
// so value 17 shows disk 18. For the last case 0x10003 is 65539, and 65539 - 16 gives "D65523",
// while its low 16 bits, 3, name an analog channel and so no address.
TEST_F(AlarmExceptionTest, EachKindShowsTheColumnsItHas) {
    const std::string ev = "";
    const struct {
        AlarmStatusEntry entry;
        std::vector<std::string> cells;  // event, channel, input, disk, address
    } cases[] = {
        {StatusEntry(11, 18, "10.0.0.18"), {Caption("alarmexception", "event_motion"), "D2", "", "", "10.0.0.18"}},
        {StatusEntry(11, 3, "10.0.0.3"), {Caption("alarmexception", "event_motion"), "A3", "", "", ""}},
        {StatusEntry(0, 31, "10.0.0.31"), {Caption("alarmexception", "event_hdfull"), "", "", "", ""}},
        {StatusEntry(0, 17, "10.0.0.17"), {Caption("alarmexception", "event_hdfull"), "", "", "18", "10.0.0.17"}},
        {StatusEntry(1, 2, "10.0.0.2"), {Caption("alarmexception", "event_hderror"), "", "", "3", ""}},
        {StatusEntry(9, 3, "10.0.0.3"), {Caption("alarmexception", "event_alarmin"), "", "A<-3", "", ""}},
        {StatusEntry(9, 3 * 256 + 2, "10.0.3.2"), {Caption("alarmexception", "event_alarmin"), "", "D3<-2", "", "10.0.3.2"}},
        {StatusEntry(2, 20, "10.0.0.20"), {Caption("alarmexception", "event_netbroken"), "", "", "", ""}},
        {StatusEntry(3, 0, "10.0.0.9"), {Caption("alarmexception", "event_ipconflict"), "", "", "", "10.0.0.9"}},
        {StatusEntry(4, 1, "10.0.0.8"), {Caption("alarmexception", "event_illegalaccess"), "", "", "", "10.0.0.8"}},
        {StatusEntry(32, 17, "10.0.0.7"), {Caption("alarmexception", "event_ipcchanport"), "D1", "", "", "10.0.0.7"}},
        {StatusEntry(99, 1, "10.0.0.6"), {"Unknown Type Value: 99", "A1", "", "", ""}},
        // Only the low 16 bits decide the address; the channel cell names the whole value.
        {StatusEntry(7, 0x10003, "10.0.0.5"), {Caption("alarmexception", "event_loss"), "D65523", "", "", ""}},
    };
    std::vector<AlarmStatusEntry> entries;
    for (const auto& c : cases) entries.push_back(c.entry);
    Give(entries);
    InDialog([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_ALARM_LIST);
        ASSERT_EQ(Rows(list), static_cast<int>(std::size(cases)));
        for (int r = 0; r < Rows(list); ++r) {
            SCOPED_TRACE(std::to_string(cases[r].entry.kind) + "/" + std::to_string(cases[r].entry.value));
            EXPECT_EQ(RowCells(list, r), cases[r].cells);
            // The row's data word holds its number from 0, apart from the text in its cells.
            EXPECT_EQ(RowNumber(list, r), r);
        }
    });
    EXPECT_EQ(g_status.outputAsked, GetCurDispDev());
}

TEST_F(AlarmExceptionTest, StopsAtTheFirstMissingEntryAndReadsAddressesWithinTheirField) {
    AlarmStatusEntry unterminated = StatusEntry(3, 0);
    // Fills the whole field and leaves no terminator; a reader that looked for one would run on
    // into the memory behind it.
    std::memset(unterminated.address, 'x', sizeof unterminated.address);
    Give({unterminated});
    g_status.count = 5;  // more than the engine can give
    InDialog([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_ALARM_LIST);
        ASSERT_EQ(Rows(list), 1);
        EXPECT_EQ(Cell(list, 0, 4), std::string(64, 'x'));
    });
}

TEST_F(AlarmExceptionTest, NoAlarmsLeaveTheListEmpty) {
    // Takes out the hooks SetUp installed, so g_status plays no part here.
    ResetEngineOps();  // the simulated engine: nothing is current
    InDialog([&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_ALARM_LIST);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Rows(list), 0);
        // The five columns are there even when no row is.
        EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNCOUNT, 0, 0), 5);
    });
}

TEST_F(AlarmExceptionTest, TakesTheSizeAndLayoutOfTheOutputItOpensOn) {
    Give({StatusEntry(11, 3)});
    const struct {
        int output;
    } cases[] = {{DISP_DEV_VGA}, {DISP_DEV_CVBS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // The output has to be chosen before the dialog opens, since the sizes expected below are
        // those of the current output.
        UseOutput(c.output);
        InDialog([&](HWND dialog) {
            Rect window{};
            GetWindowRect(dialog, &window);
            EXPECT_EQ(window.right - window.left, GetCurMenuWinWidth());
            EXPECT_EQ(window.bottom - window.top, GetCurMenuWinHeight());
            // Compares the middles of window and screen; both divisions drop a half pixel.
            EXPECT_EQ((window.left + window.right) / 2, GetScreenWidthEx(c.output) / 2);
            Rect client{};
            GetClientRect(dialog, &client);
            const CtrlInfo* close = FindOutputRecord("commons", "cancel_ok");
            ASSERT_NE(close, nullptr);
            Rect button{};
            GetWindowRect(GetDlgItem(dialog, IDCANCEL), &button);
            EXPECT_EQ(button.right - button.left, close->w);
            HWND list = GetDlgItem(dialog, IDC_ALARM_LIST);
            Rect area{};
            GetWindowRect(list, &area);
            // The list takes the client height that the hint line leaves, less 2 pixels.
            EXPECT_EQ(area.bottom - area.top, client.bottom - OutputRecordHeight("alarmexception", "hint") - 2);
            // Multiplied before dividing, as whole numbers: a client 480 wide gives a first column
            // of 480 * 7 / 24 = 140.
            EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), client.right * 7 / 24);
        });
    }
}

}  // namespace
