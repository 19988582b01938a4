// The shared screen state: every registry entry is empty before its screen
// opens and again after it closes by any road (its own MSG_CLOSE, the
// common cancel step, Escape); hand-over values with their start values and
// refusals; the per-output values; the PTZ run flags.
#include <string>

#include "app_messages.h"
#include "control.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "shared_screen_state.h"
#include "time_zones.h"
#include "user_rights.h"
#include "window/window_internal.h"

namespace {

// One row ties a getter and a setter to the name shown in failure traces. Through these pointers
// one dialog procedure and one test body serve the whole table.
struct RegistryEntry {
    const char* name;
    HWND (*get)();
    void (*set)(HWND);
};

// Both functions of a row must belong to the same entry: ScreenProc writes through set and the
// test reads back through get. An entry without a row here is not run through the closing roads.
const RegistryEntry kRegistry[] = {
    {"record search", GetRecordSearchWindow, SetRecordSearchWindow},
    {"search result", GetSearchResultWindow, SetSearchResultWindow},
    {"event search", GetEventSearchWindow, SetEventSearchWindow},
    {"event result", GetEventResultWindow, SetEventResultWindow},
    {"log search", GetLogSearchWindow, SetLogSearchWindow},
    {"backup list", GetBackupListWindow, SetBackupListWindow},
    {"display settings", GetDisplaySetWindow, SetDisplaySetWindow},
    {"wizard", GetGuideWindow, SetGuideWindow},
    {"wizard password", GetGuidePasswdWindow, SetGuidePasswdWindow},
    {"wizard time", GetGuideTimeWindow, SetGuideTimeWindow},
    {"resolution confirmation", GetResolutionConfirmWindow, SetResolutionConfirmWindow},
};

// A screen as the screens are written: it stores itself at MSG_INITDIALOG,
// clears its entry in its own MSG_CLOSE, and its cancel button (id 2) takes
// the common cancel step.
const RegistryEntry* g_entry = nullptr;

// Works on whichever entry g_entry points to, so g_entry must be set before the dialog opens:
// MSG_INITDIALOG already goes through it.
LRESULT ScreenProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG:
        g_entry->set(hwnd);
        CreateWindowEx("button", "Cancel", STYLE_VISIBLE | BS_PUSHBUTTON, 0, IDCANCEL, 20, 20, 80, 30, hwnd, 0);
        return 0;
    case MSG_CLOSE:
        // The entry is emptied before the dialog ends, and the result 0 marks this road for the
        // test.
        g_entry->set(HWND_INVALID);
        EndDialog(hwnd, 0);
        return 0;
    case MSG_COMMAND:
        if (wParam == IDCANCEL)
            SendMessage(reinterpret_cast<HWND>(GetWindowAdditionalData(hwnd)), MSG_CLOSE, 0, 0);
        // Leaves the switch instead of returning, so DefaultDialogProc gets the command too. The
        // test expects IDCANCEL on this road, not the 0 of MSG_CLOSE.
        break;
    default: break;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

class SharedStateTest : public ScreenTest {};

TEST_F(SharedStateTest, RegistryEntriesAreEmptyBeforeAndAfterEveryClose) {
    enum Road { OWN_CLOSE, CANCEL_BUTTON, ESCAPE };
    for (const RegistryEntry& e : kRegistry) {
        for (Road road : {OWN_CLOSE, CANCEL_BUTTON, ESCAPE}) {
            SCOPED_TRACE(std::string(e.name) + " road " + std::to_string(road));
            g_entry = &e;
            // From the second road on, this also shows that the previous round left nothing behind
            // in the same entry.
            EXPECT_EQ(e.get(), HWND_INVALID) << "before it opens";
            const int result = RunModal([&] { return OpenDialog(ScreenProc, {100, 100, 500, 400}); }, [&](HWND dialog) {
                EXPECT_EQ(e.get(), dialog);
                switch (road) {
                case OWN_CLOSE: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
                case CANCEL_BUTTON: ClickControl(dialog, IDCANCEL); break;
                case ESCAPE: PressKey(KEY_ESC); break;
                }
                // Checked inside the steps because RunModal closes a dialog that is still open
                // afterwards, also with IDCANCEL. The result alone could not tell that from a road
                // that worked.
                EXPECT_FALSE(IsWindow(dialog)) << "closed by the road itself";
            });
            EXPECT_EQ(result, road == OWN_CLOSE ? 0 : IDCANCEL);
            EXPECT_EQ(e.get(), HWND_INVALID) << "after it closed";
        }
    }
}

TEST_F(SharedStateTest, AnEntryNeverNamesAnotherWindowAtTheSameAddress) {
    auto window = [&] { return OpenWindow({0, 0, 100, 100}); };
    HWND first = window();
    SetEventSearchWindow(first);
    EXPECT_EQ(GetEventSearchWindow(), first);
    ASSERT_TRUE(DestroyMainWindow(first));
    // Finishes off the destroyed window before the next one is created, which is what makes reuse
    // of its address possible.
    MainWindowThreadCleanup(first);
    HWND second = window();  // the allocator may well hand out the same record
    // Nobody cleared the entry, so it has to notice by itself that its window is gone. Comparing
    // addresses alone would return the second window if it got the first one's record.
    EXPECT_EQ(GetEventSearchWindow(), HWND_INVALID);
    SetEventSearchWindow(second);
    EXPECT_EQ(GetEventSearchWindow(), second);
    // A null handle reads back as HWND_INVALID, so an empty entry has a single value to compare
    // with.
    SetEventSearchWindow(nullptr);
    EXPECT_EQ(GetEventSearchWindow(), HWND_INVALID);
}

TEST_F(SharedStateTest, HandOverValuesStartValuesAndRefusals) {
    // The start values are read first, since the setters below overwrite some of them.
    EXPECT_EQ(GetRecordSetOrigin(), RECORD_SET_FROM_SYSTEM_MENU);
    EXPECT_EQ(GetCamSourceEditable(), 1);
    EXPECT_EQ(GetDispSwitchEnabled(), 1);
    EXPECT_EQ(GetTimeZoneIndex(), 27);
    EXPECT_EQ(GetChanRightKind(), 0);
    EXPECT_EQ(GetVariantFlag(), 0);
    EXPECT_EQ(SetRecordSetOrigin(RECORD_SET_FROM_GUIDE), 2);
    EXPECT_EQ(GetRecordSetOrigin(), 2);
    EXPECT_EQ(SetCamSourceEditable(0), 0);
    EXPECT_EQ(GetCamSourceEditable(), 0);

    struct Case {
        int value;
        int stored;
    } zones[] = {{0, 0}, {33, 33}, {34, 33}, {-1, 33}, {14, 14}};
    // The rows build on each other: 33 is stored, then 34 and -1 are refused and the setter
    // returns the 33 still held, then 14 replaces it.
    for (const Case& c : zones) EXPECT_EQ(SetTimeZoneIndex(c.value), c.stored) << c.value;
    EXPECT_EQ(GetTimeZoneIndex(), 14);
    const Case kinds[] = {{7, 7}, {8, 7}, {-1, 7}, {CHAN_RIGHT_LOCAL_PLAYBACK, 3}};
    // Same rule with 7 as the highest value taken: 8 and -1 leave the 7 in place.
    for (const Case& c : kinds) EXPECT_EQ(SetChanRightKind(c.value), c.stored) << c.value;
}

TEST_F(SharedStateTest, TheOutputSwitchPermissionReachesTheWindowSystem) {
    EXPECT_EQ(EnableDispSwitch(0), 0);
    EXPECT_EQ(GetDispSwitchEnabled(), 0);
    // The permission is held in a second place, g_switchDispEnabled, and the setter has to keep
    // both in step.
    EXPECT_EQ(g_switchDispEnabled.load(), 0);
    EXPECT_EQ(SwitchDispDev(), 0) << "the interface stays where it is";
    EXPECT_EQ(GetCurDispDev(), DISP_DEV_VGA);
    EnableDispSwitch(1);
    EXPECT_EQ(g_switchDispEnabled.load(), 1);
}

TEST_F(SharedStateTest, PerOutputValuesKeepOneCopyForEachOutput) {
    EXPECT_EQ(GetPbSelectShownEx(DISP_DEV_VGA), 1);
    EXPECT_EQ(GetPlaybackBarShownEx(DISP_DEV_CVBS), 1);
    SetPbSelectShownEx(DISP_DEV_CVBS, 0);
    SetPlaybackBarShownEx(DISP_DEV_VGA, 0);
    EXPECT_EQ(GetPbSelectShownEx(DISP_DEV_VGA), 1);
    EXPECT_EQ(GetPbSelectShownEx(DISP_DEV_CVBS), 0);
    EXPECT_EQ(GetPlaybackBarShownEx(DISP_DEV_VGA), 0);
    EXPECT_EQ(GetPlaybackBarShownEx(DISP_DEV_CVBS), 1);
    // The two copies differ at this point, 1 for VGA and 0 for CVBS, so the 0 shows which one id 2
    // reads.
    EXPECT_EQ(GetPbSelectShownEx(2), 0) << "any id but the main one is the other output";

    // Each output has its own timer id, so the two timers can be told apart.
    EXPECT_EQ(GetPanelOpenTimerId(DISP_DEV_VGA), 9480);
    EXPECT_EQ(GetPanelOpenTimerId(DISP_DEV_CVBS), 9481);
    EXPECT_EQ(SetPanelOpenCountEx(DISP_DEV_VGA, 14), 14);
    EXPECT_EQ(GetPanelOpenCountEx(DISP_DEV_CVBS), 0);
    EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_VGA), HWND_INVALID);
    SetPanelOpenWindowEx(DISP_DEV_CVBS, Host());
    EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_CVBS), Host());
    EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_VGA), HWND_INVALID);

    StorePlaybackBoxIdle(DISP_DEV_CVBS, 0);
    EXPECT_EQ(GetPlaybackBoxIdleEx(DISP_DEV_CVBS), 0);
    EXPECT_EQ(GetPlaybackBoxIdleEx(DISP_DEV_VGA), 1);
}

TEST_F(SharedStateTest, ClearingThePtzRunFlagsOfOneChannelOrAll) {
    // The three setters take no channel and act on the current one, so it has to be selected
    // first.
    auto raise = [](int channel) {
        SetCurPtzChannel(channel);
        SetChanCruiseRunning(1);
        SetChanTrackRunning(1);
        SetChanTrackRecording(1);
    };
    // Counts the raised flags of a channel, 0 to 3, and leaves that channel selected.
    auto raised = [](int channel) {
        SetCurPtzChannel(channel);
        return GetChanCruiseRunning() + GetChanTrackRunning() + GetChanTrackRecording();
    };
    for (int c : {1, 5, 32}) raise(c);
    ClearChanPtzRunStates(33);
    ClearChanPtzRunStates(-1);
    // Three channels with three flags each make 9. The order in which the calls are evaluated does
    // not matter, as each selects its own channel.
    EXPECT_EQ(raised(1) + raised(5) + raised(32), 9) << "other values change nothing";
    ClearChanPtzRunStates(5);
    EXPECT_EQ(raised(5), 0);
    EXPECT_EQ(raised(1), 3);
    EXPECT_EQ(raised(32), 3);
    // Channel 0 stands for all channels. Only 1 and 32 are looked at, because 5 was already clear.
    ClearChanPtzRunStates(0);
    EXPECT_EQ(raised(1) + raised(32), 0);
}

}  // namespace
