// The selected removable device through the engine seam: the combo's
// entries for device tables (none, devices with and without partitions,
// unreadable partitions, hostile records), the selection they give, the
// readiness check with its hint, busy cursor and "0MB", the file list's
// columns and the refused paths of the selected file, and the browser's
// buttons for every mode.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "backup_device.h"
#include "control.h"
#include "engine_fixture.h"
#include "gdi.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

namespace {

// Runs the backup device functions against a fake engine that answers from the device table a test
// puts in g_devices. The fixture sets the fakes into the engine's slots, and a plain dialog
// supplies the combo, the file list, the free-size text and the buttons those functions look up by
// control id. A test fills the table, opens the dialog and calls the functions inside it. It then
// compares the controls, the shared selection state, the message boxes and, in some tests, the
// order of the engine reads. The table has to be set before FillBackupDevCombo or SelectBackupDev,
// because both read the devices anew.
constexpr Rect kDialog{112, 84, 912, 684};

// ---- The engine's devices for a test ----

struct FakePartition {
    std::string name;   // bytes of the name field (up to 40, no terminator when 40)
    std::string mount;  // bytes of the mount path field
    int result = 0;     // the read's answer; -1: nothing written but garbage
};

struct FakeDevice {
    std::string name;
    // Kept apart from partitions.size(), so a device can claim more partitions than it can answer
    // for; the reads past the table then fail.
    int partitionCount = 0;
    std::vector<FakePartition> partitions;
    int kind = 0;           // 1 a disc
    std::string kindText;   // up to 128 bytes, no terminator when 128
    // The answer to the readiness check; 0 makes the device listed and readable but not ready.
    int ready = 1;
};

// The fakes are set as plain function pointers and can capture nothing, so their table and what
// they observe live in globals that SetUp clears for each test.
std::vector<FakeDevice> g_devices;
int g_deviceCount = -1;    // -1: the table's size
bool g_dirtyRecord = false;  // a record reached the engine not cleared
// One cursor index per readiness check, so its length also tells how often the engine was asked.
std::vector<int> g_cursorAtCheck;

bool AllZero(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
}

// The engine numbers devices from 1 and the table from 0: device 1 is g_devices[0]. Number 0, or
// one past the table, gives null, which the fakes answer as a failed read or as not ready.
const FakeDevice* Device(int d) {
    return d >= 1 && d <= static_cast<int>(g_devices.size()) ? &g_devices[d - 1] : nullptr;
}

// A forced count may exceed the table; the extra devices are then counted, but their info reads
// return -1.
int FakeCount() { return g_deviceCount >= 0 ? g_deviceCount : static_cast<int>(g_devices.size()); }

int FakeInfo(int d, BackupDeviceInfo* info) {
    // The flag is only ever raised here, so one uncleared record among many reads still shows when
    // the test ends.
    g_dirtyRecord |= !AllZero(info, sizeof *info);
    const FakeDevice* dev = Device(d);
    if (!dev) return -1;
    // Copies at most the field's size and adds no terminator. A shorter name ends at a zero only
    // because the caller cleared the record, and a name that fills the field has no end of its
    // own.
    std::memcpy(info->name, dev->name.data(), std::min(dev->name.size(), sizeof info->name));
    info->partitionCount = dev->partitionCount;
    return 0;
}

int FakePartitionInfo(int d, int p, BackupPartitionInfo* info) {
    g_dirtyRecord |= !AllZero(info, sizeof *info);
    const FakeDevice* dev = Device(d);
    // Partitions count from 1 as devices do. A number past the table fails without writing, unlike
    // an entry with a nonzero result, which fails after filling the record.
    if (!dev || p < 1 || p > static_cast<int>(dev->partitions.size())) return -1;
    const FakePartition& part = dev->partitions[p - 1];
    if (part.result != 0) {
        std::memset(info, 'G', sizeof *info);  // what an unread record may hold
        return part.result;
    }
    std::memcpy(info->name, part.name.data(), std::min(part.name.size(), sizeof info->name));
    std::memcpy(info->mountPath, part.mount.data(), std::min(part.mount.size(), sizeof info->mountPath));
    return 0;
}

int FakeKind(int d, char* text) {
    g_dirtyRecord |= !AllZero(text, BACKUP_KIND_TEXT_LEN);
    const FakeDevice* dev = Device(d);
    // An unknown device is answered as no disc, with its text left cleared.
    if (!dev) return 0;
    std::memcpy(text, dev->kindText.data(), std::min<size_t>(dev->kindText.size(), BACKUP_KIND_TEXT_LEN));
    return dev->kind;
}

int FakeCheck(int d) {
    // Noted before the device is looked up, so a check of an unknown device is recorded too.
    g_cursorAtCheck.push_back(GetCurrentCursorIdx());
    const FakeDevice* dev = Device(d);
    return dev ? dev->ready : 0;
}

// ---- The dialog ----

const int kButtons[] = {IDC_BACKUP_NEW,    IDC_BACKUP_DELETE, IDC_BACKUP_EXPORT, IDC_BACKUP_IMPORT,
                        IDC_BACKUP_FORMAT, IDC_BACKUP_START,  IDC_UPGRADE_FILE};

LRESULT BrowserLikeProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITDIALOG) {
        CreateWindowEx("combobox", "", 0x4800000B, 0, IDC_BACKUP_DEV_COMBO, 100, 20, 300, 24, hwnd, 0);
        CreateWindowEx("ListView", "List View", 0x484C0000, 0, IDC_BACKUP_FILE_LIST, 0, 60, 800, 400, hwnd, 0);
        CreateWindowEx("static", "", 0x48000000, 0, IDC_BACKUP_FREE_SIZE, 500, 20, 100, 24, hwnd, 0);
        int x = 0;
        for (int id : kButtons) {
            // The common caption "button" matters: the buttons test takes it as proof that the
            // format button's text was left alone.
            CreateWindowEx("button", "button", 0x48020000, 0, id, x, 480, 100, 28, hwnd, 0);
            x += 110;
        }
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

std::vector<std::string> ComboEntries(HWND dialog) {
    std::vector<std::string> entries;
    // The count is signed, so an error answer below zero runs no loop and gives an empty list.
    const LRESULT n = SendDlgItemMessage(dialog, IDC_BACKUP_DEV_COMBO, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // CB_GETLBTEXT is passed an index and a pointer but no size, so the buffer has to be
        // larger than the longest name a test puts in the combo.
        char text[256] = {};
        SendDlgItemMessage(dialog, IDC_BACKUP_DEV_COMBO, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

// The engine's device reads among the calls, as "op(first argument)": the
// combo reads the date format on its own, and the refresh thread hands
// painted rectangles to the engine on its own timer whenever its pass comes.
std::vector<std::string> DeviceReads(const std::vector<EngineCallRecord>& calls) {
    std::vector<std::string> ops;
    // A read without arguments becomes "op()". A partition read shows its device but not its
    // partition, so reading partitions 1 and 2 of device 1 gives the same string twice.
    for (const EngineCallRecord& r : calls)
        if (r.op.starts_with("EngineGetBackup")) ops.push_back(r.op + "(" + (r.args.empty() ? "" : r.args[0]) + ")");
    return ops;
}

std::string DlgText(HWND dialog, int id) {
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

class BackupDeviceTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_devices.clear();
        g_deviceCount = -1;
        g_dirtyRecord = false;
        g_cursorAtCheck.clear();
        // Set after the base class's set-up and, in TearDown, removed in reverse order before the
        // base class's own. As plain members the overrides would be made before SetUp and outlive
        // TearDown, hence the optionals.
        count_.emplace(&EngineOps::GetBackupDeviceCount, FakeCount);
        info_.emplace(&EngineOps::GetBackupDeviceInfo, FakeInfo);
        part_.emplace(&EngineOps::GetBackupPartitionInfo, FakePartitionInfo);
        kind_.emplace(&EngineOps::GetBackupDeviceKind, FakeKind);
        check_.emplace(&EngineOps::CheckBackupDevice, FakeCheck);
    }
    void TearDown() override {
        check_.reset();
        kind_.reset();
        part_.reset();
        info_.reset();
        count_.reset();
        ScreenTest::TearDown();
    }
    void InDialog(const std::function<void(HWND)>& steps) {
        // Each call opens a new dialog with empty controls, while the device table and the shared
        // selection carry over from one call to the next within a test.
        RunModal([&] { return OpenDialog(BrowserLikeProc, kDialog); }, steps);
    }
    static const BackupDevState& State() { return *GetBackupDevState(); }

private:
    std::optional<EngineOverride<int (*)()>> count_;
    std::optional<EngineOverride<int (*)(int, BackupDeviceInfo*)>> info_;
    std::optional<EngineOverride<int (*)(int, int, BackupPartitionInfo*)>> part_;
    std::optional<EngineOverride<int (*)(int, char*)>> kind_;
    std::optional<EngineOverride<int (*)(int)>> check_;
};

// Two devices: a USB disk with two partitions, and a disc used whole.
std::vector<FakeDevice> UsbAndDisc() {
    // Gives three combo entries: 0 is "usb1", 1 is "usb2" and 2 is "dvd". The disc has no
    // partitions, so it is listed under its device name, with partition 0 and an empty root path.
    return {
        {"usb disk", 2, {{"usb1", "/mnt/usb1"}, {"usb2", "/mnt/usb2"}}, 0, "USB", 1},
        {"dvd", 0, {}, 1, "DVD+RW", 1},
    };
}

// ---- Selection ----

struct SelectCase {
    const char* name;
    // Counts from 0 over the flat list of all devices' entries, while devIndex and partition count
    // from 1, with 0 for none. Entry 1 is thus device 1, partition 2.
    int entry;
    int devIndex, partition, isDisc;
    const char* rootPath;
    const char* typeText;
};

TEST_F(BackupDeviceTest, EntriesListEachReadablePartitionOrTheDeviceItself) {
    g_devices = UsbAndDisc();
    const SelectCase cases[] = {
        {"first partition", 0, 1, 1, 0, "/mnt/usb1", "USB"},
        {"second partition", 1, 1, 2, 0, "/mnt/usb2", "USB"},
        {"the disc", 2, 2, 0, 1, "", "DVD+RW"},
        {"past the last entry", 3, 0, 0, 0, "", ""},
    };
    // The last case runs just after the disc was selected, so its zeros and empty strings also
    // show that a fill finding no matching entry drops the earlier selection.
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        InDialog([&](HWND dialog) {
            EngineCallLog log;
            EXPECT_EQ(FillBackupDevCombo(dialog, c.entry), 0);
            EXPECT_EQ(ComboEntries(dialog), (std::vector<std::string>{"usb1", "usb2", "dvd"}));
            EXPECT_EQ(State().devCount, 2);
            EXPECT_EQ(GetBackupDevIndex(), c.devIndex);
            EXPECT_EQ(GetBackupDevPartition(), c.partition);
            EXPECT_EQ(GetBackupDevIsDisc(), c.isDisc);
            EXPECT_STREQ(State().rootPath, c.rootPath);
            EXPECT_STREQ(State().typeText, c.typeText);
            // Each device read once, each partition once, the kind only of the one selected.
            const std::vector<std::string> ops = DeviceReads(log.Take());
            // The order shows that a single pass both lists and selects: the kind is read as soon
            // as the wanted entry is reached, before the next partition or device. For entry 0 it
            // comes between the two partition reads of device 1.
            std::vector<std::string> want = {"EngineGetBackupDeviceCount()", "EngineGetBackupDeviceInfo(1)",
                                             "EngineGetBackupPartitionInfo(1)"};
            if (c.entry == 0) want.push_back("EngineGetBackupDeviceKind(1)");
            want.push_back("EngineGetBackupPartitionInfo(1)");
            if (c.entry == 1) want.push_back("EngineGetBackupDeviceKind(1)");
            want.push_back("EngineGetBackupDeviceInfo(2)");
            if (c.entry == 2) want.push_back("EngineGetBackupDeviceKind(2)");
            EXPECT_EQ(ops, want);
            // Entry 3 has no row in the combo, so there is no current row to compare.
            if (c.entry < 3) {
                EXPECT_EQ(SendDlgItemMessage(dialog, IDC_BACKUP_DEV_COMBO, CB_GETCURSEL, 0, 0), c.entry)
                    << "the combo shows the selected entry";
            }
        });
    }
    EXPECT_FALSE(g_dirtyRecord) << "every record is cleared before the engine fills it";
}

TEST_F(BackupDeviceTest, WithoutADeviceTheComboIsEmptyAndNothingIsSelected) {
    InDialog([&](HWND dialog) {
        // A refill after the devices are gone leaves nothing of the old list.
        g_devices = UsbAndDisc();
        FillBackupDevCombo(dialog, 0);
        g_devices.clear();
        // The answer is queued first because the box opens inside the call that follows.
        AnswerNextBox(IDOK);  // nothing to select is said, checked or not
        EXPECT_EQ(SelectBackupDev(dialog, 0, 0), BACKUP_DEV_NOT_READY);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes().back().text, Caption("searchresult", "nodeviceerrorhint"));
        EXPECT_EQ(DlgText(dialog, IDC_BACKUP_FREE_SIZE), "0MB");
        // Only SelectBackupDev ran since the table was emptied, so the empty combo shows that it
        // reads the devices again instead of trusting the old entries.
        EXPECT_TRUE(ComboEntries(dialog).empty());
        EXPECT_EQ(GetBackupDevIndex(), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_GETITEMCOUNT, 0, 0), 0);
        // A negative count is no device; a huge one is taken up to the limit.
        g_deviceCount = -5;
        FillBackupDevCombo(dialog, 0);
        EXPECT_EQ(State().devCount, 0);
        g_deviceCount = 1000000;
        EngineCallLog log;
        FillBackupDevCombo(dialog, 0);
        EXPECT_EQ(State().devCount, BACKUP_DEVICE_MAX);
        // The table is empty, so every info read fails. A failed read neither ends the loop nor
        // lowers devCount, and no partition is asked for.
        std::vector<std::string> want = {"EngineGetBackupDeviceCount()"};  // the count, then each device's info
        for (int d = 1; d <= BACKUP_DEVICE_MAX; ++d)
            want.push_back("EngineGetBackupDeviceInfo(" + std::to_string(d) + ")");
        EXPECT_EQ(DeviceReads(log.Take()), want);
    });
}

TEST_F(BackupDeviceTest, HostileRecordsAreReadWithinTheirFields) {
    const std::string longKind(BACKUP_KIND_TEXT_LEN, 'K');      // fills the field, no terminator
    const std::string longName(BACKUP_DEVICE_NAME_LEN, 'N');
    const std::string longPartName(BACKUP_PARTITION_NAME_LEN, 'P');
    const std::string longMount = "/" + std::string(BACKUP_MOUNT_PATH_LEN - 1, 'm');  // no terminator either
    const std::string justFits = "/" + std::string(BACKUP_PATH_LEN - 2, 'f');       // 127 bytes
    // The three devices give four entries. A disc without partitions is listed itself, the second
    // device lists three of its four partitions, and the third, which claims partitions but can
    // have none read, is not listed at all.
    g_devices = {
        {longName, 0, {}, 1, longKind, 1},
        {"usb", 4,
         {{longPartName, longMount}, {"unreadable", "/mnt/x", -1}, {"fits", justFits}, {"last", "/mnt/last"}},
         0, "USB", 1},
        {"many partitions", 1000, {}, 0, "", 1},
    };
    InDialog([&](HWND dialog) {
        FillBackupDevCombo(dialog, 0);
        // The 128-byte kind text is kept as 127 bytes and a terminator.
        EXPECT_EQ(std::string(State().typeText), longKind.substr(0, BACKUP_PATH_LEN - 1));
        EXPECT_EQ(GetBackupDevIsDisc(), 1);
        const std::vector<std::string> entries = ComboEntries(dialog);
        // The unreadable partition is left out; a device claiming 1000
        // partitions is read up to the limit, all of them unreadable here.
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[0], longName);
        EXPECT_EQ(entries[1], longPartName);
        EXPECT_EQ(entries[2], "fits");
        EXPECT_EQ(entries[3], "last");

        // The over-long mount path is listed but never selected.
        AnswerNextBox(IDOK);
        EXPECT_EQ(SelectBackupDev(dialog, 1, 1), BACKUP_DEV_NOT_READY);
        EXPECT_EQ(GetBackupDevIndex(), 0);
        EXPECT_STREQ(State().rootPath, "");
        EXPECT_EQ(Boxes().size(), 1u);
        // A path that just fits is taken whole.
        EXPECT_EQ(SelectBackupDev(dialog, 2, 1), 0);
        EXPECT_EQ(GetBackupDevIndex(), 2);
        // The unreadable partition 2 has no entry but keeps its number, so entry 2 is partition 3
        // and entry 3 is partition 4. Counting entries instead would address the wrong partition.
        EXPECT_EQ(GetBackupDevPartition(), 3);
        EXPECT_EQ(std::string(State().rootPath), justFits);
        EXPECT_EQ(SelectBackupDev(dialog, 3, 1), 0);
        EXPECT_EQ(GetBackupDevPartition(), 4);
    });
    EXPECT_FALSE(g_dirtyRecord);
}

// In simplified Chinese the engine's texts are GB2312: a text cut to its
// field or to rootPath/typeText keeps whole characters only.
TEST_F(BackupDeviceTest, DoubleByteTextsAreNeverSplit) {
    constexpr int kChinese = 2;
    // Has to be in force before the dialog fills its combo, since the language decides whether two
    // bytes count as one character when a text is cut.
    LanguageScope chinese(kChinese);
    const std::string pair = "\xB0\xA1";  // one GB2312 character
    // 128 bytes whose last character straddles typeText's terminator.
    const std::string kind = std::string(BACKUP_KIND_TEXT_LEN - 4, 'K') + pair + pair;
    // A 40-byte name field ending in a lead byte whose pair the field cut off.
    const std::string name = std::string(BACKUP_PARTITION_NAME_LEN - 1, 'P') + "\xB0";
    g_devices = {{"usb", 1, {{name, "/mnt/usb1"}}, 0, kind, 1}};
    InDialog([&](HWND dialog) {
        FillBackupDevCombo(dialog, 0);
        // The text is 124 letters and two pairs, 128 bytes. A cut at 127 would keep the first half
        // of the last pair, so that pair goes whole and 126 bytes stay.
        EXPECT_EQ(std::string(State().typeText), kind.substr(0, BACKUP_KIND_TEXT_LEN - 2));
        // The 40-byte field ends in a lead byte without its partner; that byte is dropped and 39
        // letters remain.
        EXPECT_EQ(ComboEntries(dialog), (std::vector<std::string>{name.substr(0, BACKUP_PARTITION_NAME_LEN - 1)}));
    });
}

TEST_F(BackupDeviceTest, ADeviceNotReadyShowsTheHintEmptiesTheListAndGivesTheCursorBack) {
    g_devices = UsbAndDisc();
    g_devices[0].ready = 0;
    InDialog([&](HWND dialog) {
        // The text, the stored number and one list row are set beforehand; otherwise the empty
        // results below would prove nothing.
        SetDlgItemText(dialog, IDC_BACKUP_FREE_SIZE, "1,024MB");
        SetBackupDevFreeSize(1024, 0);
        ListViewItemInfo row{};
        SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&row));
        AnswerNextBox(IDOK);
        // Entry 1 is the second partition of device 1, which is the device made not ready.
        EXPECT_EQ(SelectBackupDev(dialog, 1, 1), BACKUP_DEV_NOT_READY);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, Caption("searchresult", "nodeviceerrorhint"));
        EXPECT_EQ(DlgText(dialog, IDC_BACKUP_FREE_SIZE), "0MB");
        EXPECT_EQ(GetBackupDevFreeSize(), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_GETITEMCOUNT, 0, 0), 0);
        EXPECT_EQ(g_cursorAtCheck, (std::vector<int>{9})) << "the engine is asked under the busy cursor";
        EXPECT_EQ(GetCurrentCursorIdx(), 0);
        // Without check the same device is selected with its (empty) list.
        EXPECT_EQ(SelectBackupDev(dialog, 1, 0), 0);
        EXPECT_EQ(GetBackupDevIndex(), 1);
        EXPECT_EQ(GetCurrentCursorIdx(), 0);
        // A ready device: no hint.
        EXPECT_EQ(SelectBackupDev(dialog, 2, 1), 0);
        EXPECT_EQ(Boxes().size(), 1u);
    });
}

// ---- Readiness (the mend: no device, no "ready") ----

TEST_F(BackupDeviceTest, OnlyASelectedReadyDeviceIsReady) {
    struct Case {
        const char* name;
        std::vector<FakeDevice> devices;
        int entry;
        int result;
        // False where nothing ends up selected: the check then refuses by itself, without a call
        // to the engine.
        bool asked;  // the engine was asked about the device
    };
    std::vector<FakeDevice> notReady = UsbAndDisc();
    notReady[1].ready = 0;
    const Case cases[] = {
        {"no device at all", {}, 0, BACKUP_DEV_NOT_READY, false},
        {"a ready partition", UsbAndDisc(), 1, 0, true},
        {"a ready disc", UsbAndDisc(), 2, 0, true},
        {"a disc not ready", notReady, 2, BACKUP_DEV_NOT_READY, true},
        {"an entry past the list", UsbAndDisc(), 5, BACKUP_DEV_NOT_READY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_devices = c.devices;
        // Cleared before the combo is filled, so the count below also shows that filling never
        // asks about readiness.
        g_cursorAtCheck.clear();
        InDialog([&](HWND dialog) {
            FillBackupDevCombo(dialog, c.entry);
            // Boxes add up over the cases, so each case compares with the count it started from.
            const size_t boxes = Boxes().size();
            if (c.result != 0) AnswerNextBox(IDOK);
            EXPECT_EQ(CheckBackupDevReady(dialog, IDC_BACKUP_EXPORT), c.result);
            EXPECT_EQ(Boxes().size(), boxes + (c.result != 0 ? 1 : 0));
            if (c.result != 0) {
                EXPECT_EQ(Boxes().back().text, Caption("searchresult", "nodeviceerrorhint"));
            }
            EXPECT_EQ(g_cursorAtCheck.size(), c.asked ? 1u : 0u);
        });
    }
    // The "new" button's hint.
    InDialog([&](HWND dialog) {
        AnswerNextBox(IDOK);
        EXPECT_EQ(ShowNoDeviceError(dialog), BACKUP_DEV_NOT_READY);
    });
}

// ---- File list ----

TEST_F(BackupDeviceTest, TheColumnsOfAn800PixelList) {
    InDialog([&](HWND dialog) {
        // The expected widths, 233, 160, 133 and 244, add up to 770 of the 800 pixels given.
        ASSERT_EQ(AddFileListColumns(dialog, IDC_BACKUP_FILE_LIST, 800), 0);
        struct Want {
            const char* key;
            int width;
            uint32_t flags;
            bool sorted;
        };
        const Want want[] = {
            {"filename", 233, 0, true}, {"filesize", 160, 5, false}, {"filetype", 133, 0, false},
            {"modify", 244, 0, false},
        };
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_GETCOLUMNCOUNT, 0, 0), 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(want[i].key);
            char text[64] = {};
            ListViewColumnInfo info{};
            info.text = text;
            info.textMax = sizeof text;
            ASSERT_EQ(SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_GETCOLUMN, i, reinterpret_cast<LPARAM>(&info)), 0);
            EXPECT_EQ(info.width, want[i].width);
            EXPECT_EQ(std::string(text), Caption("searchresult", want[i].key));
            EXPECT_EQ(info.flags, want[i].flags);
            // An equality of two conditions: the name column must have this compare function and
            // the other columns must not.
            EXPECT_EQ(info.compare == CompareFileNames, want[i].sorted);
        }
        // The dialog has no control 4999, and the missing list is reported as -1.
        EXPECT_EQ(AddFileListColumns(dialog, 4999, 800), -1);
    });
}

// Adds a row named name to the file list; its handle.
ListViewItem* AddRow(HWND dialog, const std::string& name, uint32_t data = 0) {
    HWND list = GetDlgItem(dialog, IDC_BACKUP_FILE_LIST);
    ListViewItemInfo row{};
    // The present row count is the next free index, so rows are appended in call order.
    row.index = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    row.itemData = data;
    auto* item = reinterpret_cast<ListViewItem*>(SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&row)));
    ListViewSubItemInfo cell{};
    cell.column = 0;
    // The cell's text field is not const, hence the cast. The caller's string outlives the
    // SendMessage below, even when it is a temporary.
    cell.text = const_cast<char*>(name.c_str());
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
    return item;
}

TEST_F(BackupDeviceTest, TheSelectedFilesPathIsRefusedUnlessItFitsBelowTheRoot) {
    // The second partition's mount path climbs out of its folder. It can still be selected; the
    // refusal comes when a file's path is built.
    g_devices = {{"usb", 2, {{"usb1", "/mnt/usb1"}, {"odd", "/mnt/usb/../../etc"}}, 0, "USB", 1}};
    InDialog([&](HWND dialog) {
        AddFileListColumns(dialog, IDC_BACKUP_FILE_LIST, 800);
        char path[129];
        // The empty list this recorder keeps: nothing selected, the path empty.
        std::memset(path, 'x', sizeof path);
        EXPECT_EQ(GetSelectedDevFile(dialog, path, sizeof path), DEV_FILE_NONE_SELECTED);
        EXPECT_STREQ(path, "");

        FillBackupDevCombo(dialog, 0);
        struct Case {
            const char* name;
            std::string file;
            uint32_t data;
            // The buffer's size with the terminator included: 129 holds a path of 128 characters.
            size_t size;
            int result;
            // Null stands for the root path plus the file name, which spares the table the long
            // names.
            const char* path;
        };
        // The root and its slash, "/mnt/usb1/", take 10 bytes. A name of 118 gives 128 characters
        // and fits 129 with the terminator; 119 gives 129 characters and needs 130. The name of
        // 300 makes 310, which the 1025-byte buffer holds.
        const Case cases[] = {
            {"a file", "config.bin", 0, 129, 0, "/mnt/usb1/config.bin"},
            {"a folder", "logs", DEV_FILE_ROW_FOLDER, 129, DEV_FILE_IS_FOLDER, ""},
            {"just fits", std::string(128 - 10, 'a'), 0, 129, 0, nullptr},
            {"one byte too long", std::string(128 - 9, 'a'), 0, 129, DEV_FILE_PATH_TOO_LONG, ""},
            {"long for play, fine for import", std::string(300, 'b'), 0, 1025, 0, nullptr},
            {"longer than any buffer", std::string(2000, 'c'), 0, 1025, DEV_FILE_PATH_TOO_LONG, ""},
            {"parent folder", "..", 0, 129, DEV_FILE_OUTSIDE_ROOT, ""},
            {"a name with a folder", "../../etc/shadow", 0, 1025, DEV_FILE_OUTSIDE_ROOT, ""},
            {"an absolute name", "/etc/shadow", 0, 1025, DEV_FILE_OUTSIDE_ROOT, ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Leaves the new row as the only one, so no earlier row can still be the selected one.
            SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_DELETEALLITEMS, 0, 0);
            ListViewItem* row = AddRow(dialog, c.file, c.data);
            SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_SELECTITEM, 0, reinterpret_cast<LPARAM>(row));
            std::vector<char> out(c.size + 8, 'x');  // room past the size: nothing may land there
            EXPECT_EQ(GetSelectedDevFile(dialog, out.data(), c.size), c.result);
            const std::string want = c.path ? c.path : "/mnt/usb1/" + c.file;
            // On a refusal the buffer has to hold an empty string, so a caller that ignores the
            // result finds no partial path.
            EXPECT_EQ(std::string(out.data()), c.result == 0 ? want : "");
            EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(c.size), out.end(), [](char b) { return b == 'x'; }));
        }
        // A mount path with ".." steps leaves the device whatever the name.
        FillBackupDevCombo(dialog, 1);
        ASSERT_EQ(GetBackupDevIndex(), 1);
        SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_DELETEALLITEMS, 0, 0);
        SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_SELECTITEM, 0,
                           reinterpret_cast<LPARAM>(AddRow(dialog, "passwd")));
        EXPECT_EQ(GetSelectedDevFile(dialog, path, sizeof path), DEV_FILE_OUTSIDE_ROOT);
        // A null buffer is refused with the too-long code, whatever size comes with it.
        EXPECT_EQ(GetSelectedDevFile(dialog, nullptr, 10), DEV_FILE_PATH_TOO_LONG);
    });
}

TEST_F(BackupDeviceTest, NamesSortByTheirText) {
    InDialog([&](HWND dialog) {
        // The compare function receives two row handles but no list, so it depends on the dialog
        // stored here. With HWND_INVALID stored, as further down, it calls any two rows equal.
        SetFileListDialog(dialog);
        AddFileListColumns(dialog, IDC_BACKUP_FILE_LIST, 800);
        ListViewItem* b = AddRow(dialog, "b.dat");
        ListViewItem* a = AddRow(dialog, "a.dat");
        ListViewItem* a2 = AddRow(dialog, "a.dat");
        EXPECT_GT(CompareFileNames(b, a, nullptr), 0);
        EXPECT_LT(CompareFileNames(a, b, nullptr), 0);
        EXPECT_EQ(CompareFileNames(a, a2, nullptr), 0);
        SetFileListDialog(HWND_INVALID);
        EXPECT_EQ(CompareFileNames(a, b, nullptr), 0);
        // Clearing empties the list; the helpers that would fill it do nothing.
        EXPECT_EQ(ClearBackupFileList(dialog, "/mnt/usb1", 1), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_BACKUP_FILE_LIST, LVM_GETITEMCOUNT, 0, 0), 0);
        EXPECT_EQ(DeleteSelectedDevFile(dialog), 0);
        EXPECT_EQ(RefreshFileListInfo(dialog), 0);
        EXPECT_EQ(RereadDiscFreeSize(), 0);
        HandleFileListKey(GetDlgItem(dialog, IDC_BACKUP_FILE_LIST), IDC_BACKUP_FILE_LIST, 0, 0);
    });
}

// ---- Buttons ----

TEST_F(BackupDeviceTest, TheButtonsOfEveryModeWithAndWithoutADisc) {
    struct Case {
        int mode;
        bool disc;
        // A button in neither list has to stay visible, as it was at the start of the case.
        std::vector<int> shown, hidden;
        const char* formatKey;  // the format button's caption, or NULL: untouched
    };
    const int N = IDC_BACKUP_NEW, D = IDC_BACKUP_DELETE, E = IDC_BACKUP_EXPORT, I = IDC_BACKUP_IMPORT,
              F = IDC_BACKUP_FORMAT, S = IDC_BACKUP_START, U = IDC_UPGRADE_FILE;
    // Modes 0 to 2 hide their buttons for a disc. Mode 3 keeps format and start visible, hides new
    // and delete, and changes the caption from "format" to "erase". Modes 7 and -1 touch nothing,
    // so all seven buttons stay visible.
    const Case cases[] = {
        {0, false, {N, D, E, I}, {}, nullptr},       {0, true, {}, {N, D, E, I}, nullptr},
        {1, false, {U}, {}, nullptr},                {1, true, {}, {U}, nullptr},
        {2, false, {N, E, D}, {}, nullptr},          {2, true, {}, {N, E, D}, nullptr},
        {3, false, {F, S, N, D}, {}, "format"},      {3, true, {F, S}, {N, D}, "erase"},
        {7, false, {}, {}, nullptr},                 {-1, true, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.disc ? " disc" : ""));
        // A device with no partitions gives one entry for itself, so entry 0 selects it in both
        // variants and the disc flag follows its kind alone.
        g_devices = {c.disc ? FakeDevice{"dvd", 0, {}, 1, "DVD", 1} : FakeDevice{"usb", 0, {}, 0, "USB", 1}};
        SetDevFilesMode(c.mode);
        InDialog([&](HWND dialog) {
            // Start from the opposite of what each control should become.
            for (int id : kButtons) ShowWindow(GetDlgItem(dialog, id), SW_SHOWNORMAL);
            // Runs after the loop that shows all the buttons; in the other order that loop would
            // undo the hiding and the case could pass without any change.
            for (int id : c.shown) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
            FillBackupDevCombo(dialog, 0);
            ASSERT_EQ(GetBackupDevIsDisc(), c.disc ? 1 : 0);
            ShowBackupDevButtons(dialog);
            for (int id : kButtons) {
                const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), id) != c.hidden.end();
                EXPECT_EQ(IsWindowVisible(GetDlgItem(dialog, id)) != 0, !hidden) << id;
            }
            // Checked in every mode, so a mode without a format caption also proves that the text
            // was not changed.
            EXPECT_EQ(DlgText(dialog, F), c.formatKey ? Caption("searchresult", c.formatKey) : "button");
        });
    }
}

// ---- Hand-over values ----

TEST_F(BackupDeviceTest, HandOverValuesStartAsTheBrowserExpects) {
    EXPECT_EQ(GetDevFilesMode(), DEV_FILES_CONFIG);
    EXPECT_EQ(GetBackupFromClip(), 0);
    EXPECT_EQ(GetDevFilesSource(), DEV_FILES_FROM_RECORD_RESULTS);
    EXPECT_EQ(GetBackupDevFreeSize(), 0);
    EXPECT_EQ(GetFileListDialog(), HWND_INVALID);
    SetBackupDevFreeSize(5, 2);
    // The low half comes first and the high half second: 5 and 2 give 2 * 4294967296 + 5 =
    // 8589934597.
    EXPECT_EQ(GetBackupDevFreeSize(), (int64_t{2} << 32) + 5);
    SetBackupDevFreeSize(0xFFFFFFFFu, 0x7FFFFFFFu);
    // All low bits and the 31 value bits of the high half give the largest signed value, so the
    // low half must be joined without sign extension.
    EXPECT_EQ(GetBackupDevFreeSize(), INT64_MAX);
    // The setters return the value they were given.
    EXPECT_EQ(SetDevFilesMode(DEV_FILES_BACKUP), DEV_FILES_BACKUP);
    EXPECT_EQ(SetBackupFromClip(1), 1);
    EXPECT_EQ(SetDevFilesSource(DEV_FILES_FROM_EVENT_RESULTS), DEV_FILES_FROM_EVENT_RESULTS);
    // The values set above differ from the starting ones, so the checks after the reset show that
    // it restores them.
    ResetSharedScreenState();
    EXPECT_EQ(GetDevFilesMode(), DEV_FILES_CONFIG);
    EXPECT_EQ(GetDevFilesSource(), DEV_FILES_FROM_RECORD_RESULTS);
    EXPECT_EQ(GetBackupDevFreeSize(), 0);
    // A partition counts as mounted when it can be read and names a path.
    g_devices = UsbAndDisc();
    // The partition can still be read, but its path is now empty; the third one asked for below
    // does not exist. Both count as not mounted.
    g_devices[0].partitions[1].mount = "";
    EXPECT_EQ(IsBackupPartitionMounted(1, 1), 1);
    EXPECT_EQ(IsBackupPartitionMounted(1, 2), 0);
    EXPECT_EQ(IsBackupPartitionMounted(1, 3), 0);
    EXPECT_STREQ(GetBackupFolderPath(), "");
}

}  // namespace
