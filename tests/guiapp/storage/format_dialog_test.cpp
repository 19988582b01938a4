// The format dialog and its worker thread on the window system, with the
// engine's formats held and stepped through the seam: the bar and the prompt while the worker
// runs, what is refused meanwhile, the results, the removable device, and
// the worker joined when the dialog closes and when the program stops.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

#include "app_messages.h"
#include "backup_device.h"
#include "format_dialog.h"
#include "gui_services.h"
#include "gui_state.h"
#include "storage_fixture.h"

namespace {

// Formats that wait until the test lets each one end.
struct FormatGate {
    std::mutex m;
    std::condition_variable cv;
    int entered = 0;
    int released = 0;
    std::set<int> failing;  // disk ids whose format fails
    std::vector<int> formatted;
};
FormatGate g_gate;

// Each caller takes the next number as its ticket and sleeps until that many releases are given:
// the second format wakes only when released reaches 2. The wait gives up the mutex, so the test
// thread can count and release meanwhile. A release given before the format arrives still counts,
// because the condition is checked before sleeping.
int Hold() {
    std::unique_lock<std::mutex> lock(g_gate.m);
    const int me = ++g_gate.entered;
    g_gate.cv.notify_all();
    g_gate.cv.wait(lock, [&] { return g_gate.released >= me; });
    return 0;
}

// Hold has dropped the mutex by the time it returns, so taking it again here cannot deadlock. The
// disk is recorded after its release and before the result is chosen, so formatted lists failed
// disks too, in the order they ended.
int HeldFormatHdd(int, int, int disk, int) {
    Hold();
    std::lock_guard<std::mutex> lock(g_gate.m);
    g_gate.formatted.push_back(disk);
    return g_gate.failing.count(disk) ? -1 : 0;
}
// The device and partition formats end with success and leave no entry in formatted; the tests
// that use them look at the engine call log or at Entered instead.
int HeldFormatDevice(int) { return Hold(), 0; }
int HeldFormatPartition(int, int) { return Hold(), 0; }
// The test sets the percentage here and the dialog picks it up at its next timer tick.
std::atomic<int> g_progress{0};
int Progress(int, int) { return g_progress.load(); }

class FormatTest : public StorageTest {
protected:
    // The gate is global and outlives a test. Without this reset the 1000 left by the last
    // TearDown would let every format through unheld, and the ticket numbers would not start at 1.
    void SetUp() override {
        StorageTest::SetUp();
        {
            std::lock_guard<std::mutex> lock(g_gate.m);
            g_gate.entered = g_gate.released = 0;
            g_gate.failing.clear();
            g_gate.formatted.clear();
        }
        g_engineOps.FormatHdd = HeldFormatHdd;
        g_engineOps.FormatBackupDevice = HeldFormatDevice;
        g_engineOps.FormatBackupPartition = HeldFormatPartition;
        g_engineOps.GetHddFormatProgress = Progress;
        g_progress = 0;
        g_storage.disks = {MakeDisk(0), MakeDisk(1), MakeDisk(2), MakeDisk(3)};
        SetFormatTarget(FORMAT_TARGET_DISKS);
    }
    // The release must come before the stop: the stop waits for the worker, and a worker still
    // held in a format would never end. This also covers a test that left early on a failed
    // assertion.
    void TearDown() override {
        ReleaseAll();
        StopFormatWorker();
        StorageTest::TearDown();
    }
    static int Entered() {
        std::lock_guard<std::mutex> lock(g_gate.m);
        return g_gate.entered;
    }
    static void Release() {
        std::lock_guard<std::mutex> lock(g_gate.m);
        ++g_gate.released;
        g_gate.cv.notify_all();
    }
    // 1000 is far above the number of formats a test starts, so the ones that begin later pass the
    // gate without waiting too. Tests that need no look at the running state call this before they
    // start.
    static void ReleaseAll() {
        std::lock_guard<std::mutex> lock(g_gate.m);
        g_gate.released = 1000;
        g_gate.cv.notify_all();
    }
    // Pumps the GUI thread until the worker waits in format n.
    void PumpUntilFormat(int n) {
        while (Entered() < n) Pump();
        // One more pump lets the dialog handle what is still queued before the test reads its
        // texts. The number n counts formats since SetUp, not since this dialog opened.
        Pump();
    }
    void PumpUntilDone() {
        while (GetFormatState() != FORMAT_STATE_DONE) Pump();
        // The state can turn to done before the dialog has handled its last messages, so the queue
        // is pumped once more.
        Pump();
    }
    static std::string Prompt(HWND dialog) {
        char text[256] = "";
        GetDlgItemText(dialog, IDC_FORMAT_PROMPT, text, sizeof text);
        return text;
    }
    // A control that does not exist counts as not visible, whether the lookup gives null or
    // HWND_INVALID.
    static bool Visible(HWND dialog, int id) {
        HWND h = GetDlgItem(dialog, id);
        return h && h != HWND_INVALID && IsWindowVisible(h);
    }
    // Columns of the bar's middle row drawn in its fill colour (orange).
    static int BarFill(HWND dialog) {
        // The row is taken from the control's own centre, but the scan runs over x from 0 to 1023
        // and not just over the bar. The count is therefore useful for comparing two readings, not
        // as a width.
        const int y = CentreOf(GetDlgItem(dialog, IDC_FORMAT_PROGRESS)).y;
        int n = 0;
        for (int x = 0; x < 1024; ++x) {
            const uint32_t p = Pixel(x, y);
            // Red must be above 0xC0 and blue below 0x60, so 0xFF8000 counts and white, with blue
            // 0xFF, does not. Green is not looked at. The comparison adds 1 or 0.
            n += ((p >> 16) & 0xFF) > 0xC0 && (p & 0xFF) < 0x60;  // the bar's orange
        }
        return n;
    }
    static std::string Fd(const char* key) { return Caption("formatdisk", key); }
};

TEST_F(FormatTest, TwoDisksAdvanceUnderTheBarAndEndWithTheResult) {
    // The mask holds disk ids from 0, while the names people see count from 1.
    SetSelectedDiskMask((1u << 0) | (1u << 2));  // disks 1 and 3
    RunModal([&] { return OpenFormatDialog(Host()); }, [&](HWND dialog) {
        EXPECT_EQ(GetFormatState(), FORMAT_STATE_IDLE);
        EXPECT_EQ(GetWindowCaption(dialog), Caption("diskmanager", "format"));
        EXPECT_FALSE(Visible(dialog, IDC_FORMAT_PROGRESS));
        EXPECT_EQ(Prompt(dialog), Fd("fdisk_static"));
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
        // From here the worker is held inside the engine, so the checks of the running state
        // cannot race with the end of the format.
        PumpUntilFormat(1);
        EXPECT_EQ(GetFormatState(), FORMAT_STATE_RUNNING);
        // The first number is the position in the run, not the disk: the second step reads 2/2
        // although it formats id 2, the third disk.
        EXPECT_EQ(Prompt(dialog), Fd("fdisk_static2") + " 1/2:");
        EXPECT_TRUE(Visible(dialog, IDC_FORMAT_PROGRESS));
        EXPECT_FALSE(Visible(dialog, 4101));
        EXPECT_FALSE(Visible(dialog, IDCANCEL));
        // Cancel, the caption's double click and a close are refused.
        SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
        SendMessage(dialog, MSG_NCLBUTTONDBLCLK, 0, 0);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        Pump();
        // An assertion and not an expectation, since the steps that follow all need the window.
        ASSERT_TRUE(IsWindow(dialog));
        // The bar follows the engine's progress once a second.
        g_progress = 20;
        // The tick is fired by hand, so the test does not wait a second for it.
        FireTimer(dialog, TIMER_REFRESH);
        const int at20 = BarFill(dialog);
        g_progress = 80;
        FireTimer(dialog, TIMER_REFRESH);
        EXPECT_EQ(GetFormatProgress(), 80);
        EXPECT_GT(BarFill(dialog), at20);
        // One release frees ticket 1 only; the second disk takes ticket 2 and is held again, which
        // gives time to read its prompt.
        Release();
        PumpUntilFormat(2);
        EXPECT_EQ(Prompt(dialog), Fd("fdisk_static2") + " 2/2:");
        Release();
        PumpUntilDone();
        EXPECT_EQ(Prompt(dialog), Caption("formating", "format_static"));
        EXPECT_FALSE(Visible(dialog, IDC_FORMAT_PROGRESS));
        EXPECT_FALSE(Visible(dialog, 4101));
        ASSERT_TRUE(Visible(dialog, IDCANCEL));
        // The button that was hidden during the run comes back under the same id with the caption
        // for ok, and its command, refused before, now closes the dialog.
        char text[64] = "";
        GetDlgItemText(dialog, IDCANCEL, text, sizeof text);
        EXPECT_EQ(text, Caption("formating", "ok"));
        SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
        Pump();
        EXPECT_FALSE(IsWindow(dialog));
    });
    // Read without the gate's mutex, which relies on the worker having ended with the dialog.
    EXPECT_EQ(g_gate.formatted, (std::vector<int>{0, 2}));
    // Closing the dialog leaves the state at done; it does not go back to idle.
    EXPECT_EQ(GetFormatState(), FORMAT_STATE_DONE);
    EXPECT_EQ(IsFormatWorkerAlive(), 0) << "joined when the dialog closed";
}

TEST_F(FormatTest, TheWindowSystemSeesTheRunningFormat) {
    SetSelectedDiskMask(1);
    RunModal([&] { return OpenFormatDialog(Host()); }, [&](HWND dialog) {
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
        PumpUntilFormat(1);
        EXPECT_EQ(GetFormatState() & 0xFF, FORMAT_STATE_RUNNING);
        const int before = GetCurDispDev();
        // Switching is enabled first, so that the refusal can come only from the running format.
        EnableSwitchDispDev(1);
        SwitchDispDev();
        Pump();
        EXPECT_EQ(GetCurDispDev(), before) << "no output switch while formatting";
        Release();
        PumpUntilDone();
    });
    EXPECT_EQ(GetFormatState(), FORMAT_STATE_DONE);
}

TEST_F(FormatTest, AFailingDiskAmongThreeGivesTheCount) {
    // Bits 0, 1 and 3 are set, so ids 0, 1 and 3 are formatted and id 2 is left out.
    SetSelectedDiskMask(0b1011);
    g_gate.failing = {1};
    ReleaseAll();
    RunModal([&] { return OpenFormatDialog(Host()); }, [&](HWND dialog) {
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
        PumpUntilDone();
        // The leading 1 is how many disks failed; that the failing id is also 1 is a coincidence.
        EXPECT_EQ(Prompt(dialog), "1 " + Fd("fdisk_error"));
    });
    // The failure of id 1 does not end the run: id 3 is still formatted after it.
    EXPECT_EQ(g_gate.formatted, (std::vector<int>{0, 1, 3}));
}

TEST_F(FormatTest, SkippedIdsAreCountedAndNeverAskedAbout) {
    // Disk 5 is not listed: counted in the total, skipped, and the timer
    // asks about no row meanwhile.
    SetSelectedDiskMask((1u << 1) | (1u << 5));
    // Replaces the four disks of SetUp, so disk 1 now sits in row 0 and its id and row differ.
    g_storage.disks = {MakeDisk(1)};
    RunModal([&] { return OpenFormatDialog(Host()); }, [&](HWND dialog) {
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
        PumpUntilFormat(1);
        EXPECT_EQ(Prompt(dialog), Fd("fdisk_static2") + " 1/2:");
        // The log starts after the format has begun, so it holds the calls of this one tick.
        EngineCallLog log;
        FireTimer(dialog, TIMER_REFRESH);
        const auto asked = CallsOf(log.Take(), "EngineGetHddFormatProgress");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].args[0], "1");
        EXPECT_EQ(asked[0].args[1], "0");
        // One release ends a run counted as two, because the skipped disk never reaches the engine
        // and takes no ticket.
        Release();
        PumpUntilDone();
        // A skipped disk is not a failed one: the prompt is the plain success text, without a
        // count.
        EXPECT_EQ(Prompt(dialog), Caption("formating", "format_static"));
    });
    EXPECT_EQ(g_gate.formatted, (std::vector<int>{1}));
}

TEST_F(FormatTest, AFormatAlreadyRunningInTheEngineIsRefused) {
    SetSelectedDiskMask(1);
    g_storage.formatting = 1;
    // The answer is set up before the command, because the box opens and waits inside SendMessage.
    AnswerNextBox(IDOK);
    RunModal([&] { return OpenFormatDialog(Host()); }, [&](HWND dialog) {
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
        EXPECT_EQ(GetFormatState(), FORMAT_STATE_IDLE);
        EXPECT_TRUE(Visible(dialog, 4101));
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Fd("formating_error"));
    // The refusal comes before any engine format is called, not only before the state changes.
    EXPECT_EQ(Entered(), 0);
}

TEST_F(FormatTest, LongCaptionsStayInsideTheTexts) {
    SetSelectedDiskMask(1);
    g_gate.failing = {0};
    CaptionOverride step("formatdisk", "fdisk_static2", std::string(400, 'p'));
    CaptionOverride error("formatdisk", "fdisk_error", std::string(400, 'e'));
    ReleaseAll();
    RunModal([&] { return OpenFormatDialog(Host()); }, [&](HWND dialog) {
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
        PumpUntilDone();
        // Prompt reads into 256 bytes, so a length below 128 shows the limit of the dialog's own
        // text and not that of the helper.
        EXPECT_LT(Prompt(dialog).size(), 128u);
        // The count comes first and the cut falls on the caption's tail, so the number of failures
        // survives however long the caption is.
        EXPECT_EQ(Prompt(dialog).substr(0, 3), "1 e");
    });
}

TEST_F(FormatTest, TheProgramStoppingMidFormatWaitsForTheWorker) {
    SetSelectedDiskMask(1);
    RunModal([&] { return OpenFormatDialog(Host()); }, [&](HWND dialog) {
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
        PumpUntilFormat(1);
        // The gate is opened first, as the stop below blocks this thread until the worker has
        // ended.
        ReleaseAll();
        // Nothing pumps here: the stop answers the worker's last steps itself.
        StopFormatWorker();
        EXPECT_EQ(IsFormatWorkerAlive(), 0);
        EXPECT_EQ(GetFormatState(), FORMAT_STATE_DONE);
        // The result is already on the dialog without a pump.
        EXPECT_EQ(Prompt(dialog), Caption("formating", "format_static"));
    });
}

// ---- The removable device ----

int g_devicePartitions = 0;
int OneDevice() { return 1; }
// Devices are numbered from 1, so 1 is the only valid number here. The partition count is read at
// each call, which lets a test change it between cases.
int DeviceInfo(int d, BackupDeviceInfo* info) {
    if (d != 1) return -1;
    std::memcpy(info->name, "usb", 3);
    info->partitionCount = g_devicePartitions;
    return 0;
}
// Partitions also count from 1: with two of them 1 and 2 are answered, and with none every number
// is refused.
int PartitionInfo(int d, int p, BackupPartitionInfo* info) {
    if (d != 1 || p < 1 || p > g_devicePartitions) return -1;
    std::memcpy(info->name, "part", 4);
    std::memcpy(info->mountPath, "/mnt/p", 6);
    return 0;
}
int Ready(int) { return 1; }

// The least dialog that can own the device combo box. The format dialog for a device is opened
// over it, after the combo box has been filled and an entry chosen.
LRESULT ProbeProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITDIALOG)
        CreateWindowEx("combobox", "", 0x4800000B, 0, IDC_BACKUP_DEV_COMBO, 100, 20, 300, 24, hwnd, 0);
    if (message == MSG_CLOSE) {
        EndDialog(hwnd, 0);
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

TEST_F(FormatTest, ARemovableDeviceIsFormattedWholeOrByPartition) {
    g_engineOps.GetBackupDeviceCount = OneDevice;
    g_engineOps.GetBackupDeviceInfo = DeviceInfo;
    g_engineOps.GetBackupPartitionInfo = PartitionInfo;
    g_engineOps.CheckBackupDevice = Ready;
    // The entry counts from 0 and the engine from 1. Without partitions entry 0 is device 1 as a
    // whole; with two partitions entry 1 is partition 2 of device 1, hence the arguments 1 and 2.
    struct Case {
        const char* name;
        int partitions, entry;
        const char* op;
        std::vector<std::string> args;
    } cases[] = {{"whole", 0, 0, "EngineFormatBackupDevice", {"1"}},
                 {"second partition", 2, 1, "EngineFormatBackupPartition", {"1", "2"}}};
    SetFormatTarget(FORMAT_TARGET_DEVICE);
    ReleaseAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_devicePartitions = c.partitions;
        EngineCallLog log;
        RunModal([&] { return OpenDialog(ProbeProc, {100, 100, 700, 500}); }, [&](HWND probe) {
            // Both cases run in one test with different partition counts, so the device state is
            // reset before the combo box is filled.
            ResetBackupDevState();
            FillBackupDevCombo(probe, c.entry);
            // Registered before the dialog is opened: OpenFormatDialog is called from this thread,
            // and the steps have to run while it is up.
            OnNextDialog([&](HWND dialog) {
                EXPECT_EQ(GetWindowCaption(dialog), Caption("searchresult", "format"));
                EXPECT_EQ(Prompt(dialog), Fd("formatdevice"));
                SendMessage(dialog, MSG_COMMAND, 4101, 0);
                PumpUntilDone();
                EXPECT_EQ(Prompt(dialog), Caption("formating", "formatdev_over"));
                SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
            });
            OpenFormatDialog(probe);
        });
        const auto calls = CallsOf(log.Take(), c.op);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.args);
    }
}

int g_ready = 1;
int ReadyWhenSaid(int) { return g_ready; }

// OK on a device the engine cannot use says so, and the dialog waits in its
// first state; pressed again once the device is back, it formats. The
// first press did nothing at all.
TEST_F(FormatTest, OkOnADeviceThatWentAwaySaysSoAndTheNextPressFormats) {
    g_engineOps.GetBackupDeviceCount = OneDevice;
    g_engineOps.GetBackupDeviceInfo = DeviceInfo;
    g_engineOps.GetBackupPartitionInfo = PartitionInfo;
    g_engineOps.CheckBackupDevice = ReadyWhenSaid;
    g_devicePartitions = 0;
    g_ready = 1;
    SetFormatTarget(FORMAT_TARGET_DEVICE);
    ReleaseAll();
    RunModal([&] { return OpenDialog(ProbeProc, {100, 100, 700, 500}); }, [&](HWND probe) {
        ResetBackupDevState();
        FillBackupDevCombo(probe, 0);
        OnNextDialog([&](HWND dialog) {
            g_ready = 0;  // pulled out while the dialog asks
            AnswerNextBox(IDOK);
            ClickControl(dialog, 4101);
            // The first press must have given exactly one box before its text is read.
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes().back().text, Caption("searchresult", "nodeviceerrorhint"));
            // Still idle, with the button still shown: this is what lets the same dialog take the
            // second press.
            EXPECT_EQ(GetFormatState(), FORMAT_STATE_IDLE);
            EXPECT_TRUE(Visible(dialog, 4101));
            g_ready = 1;
            ClickControl(dialog, 4101);
            PumpUntilDone();
            EXPECT_EQ(Prompt(dialog), Caption("formating", "formatdev_over"));
            ClickControl(dialog, IDCANCEL);
            EXPECT_FALSE(IsWindow(dialog));
        });
        OpenFormatDialog(probe);
    });
    // Two presses but one format: the first never reached the engine.
    EXPECT_EQ(Entered(), 1);
}

}  // namespace

namespace {

// The engine answers the device's progress without writing done and total.
int ProgressWithoutCounts(int*, int*) { return 30; }

// The gate stays closed at the start, unlike in the other device tests, because the tick has to
// fall while the format runs.
TEST_F(FormatTest, TheDeviceProgressShowsZeroCountsWhenTheEngineWritesNone) {
    g_engineOps.GetBackupDeviceCount = OneDevice;
    g_engineOps.GetBackupDeviceInfo = DeviceInfo;
    g_engineOps.CheckBackupDevice = Ready;
    g_engineOps.GetBackupFormatProgress = ProgressWithoutCounts;
    g_devicePartitions = 0;
    SetFormatTarget(FORMAT_TARGET_DEVICE);
    RunModal([&] { return OpenDialog(ProbeProc, {100, 100, 700, 500}); }, [&](HWND probe) {
        ResetBackupDevState();
        FillBackupDevCombo(probe, 0);
        OnNextDialog([&](HWND dialog) {
            SendMessage(dialog, MSG_COMMAND, 4101, 0);
            PumpUntilFormat(1);
            // Before the first tick the prompt carries no counts at all.
            EXPECT_EQ(Prompt(dialog), Fd("fdisk_static3") + ":");
            FireTimer(dialog, TIMER_REFRESH);
            // The engine left both numbers untouched, so the zeros are the values the dialog gave
            // them before the call.
            EXPECT_EQ(Prompt(dialog), Fd("fdisk_static3") + " 0/0:");
            // The percentage is the call's return value and arrives even though the counts do not.
            EXPECT_EQ(GetFormatProgress(), 30);
            Release();
            PumpUntilDone();
            SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
        });
        OpenFormatDialog(probe);
    });
}

}  // namespace
