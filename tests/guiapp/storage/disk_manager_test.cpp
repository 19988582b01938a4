// The disk manager: the disk list from disk sets given through the engine
// seam, the rules of its buttons and keys, hostile disk lists, the
// S.M.A.R.T. switch and the disk groups' channels.
#include <gtest/gtest.h>

#include <string>

#include "disk_manager.h"
#include "format_dialog.h"
#include "gui_state.h"
#include "hdd_set_dialog.h"
#include "net_hdd_dialog.h"
#include "storage_fixture.h"

namespace {

// Drives the disk manager dialog as a user would and checks what its three pages show, which boxes
// they raise and which calls reach the engine. Each test puts its disks into g_storage, which the
// fixture serves in place of a real engine, then opens the sheet and sends commands or keys to a
// page: page 0 is the disk list, page 1 S.M.A.R.T. and page 2 the groups. Answers to boxes and
// handlers for further dialogs must be set up before the command that raises them. The engine call
// log then shows what was stored or removed.
class DiskManagerTest : public StorageTest {
protected:
    // Opens the disk manager and runs steps on its list page.
    void OnListPage(const std::function<void(HWND dialog, HWND page, HWND list)>& steps) {
        RunModal([&] { return OpenDiskManagerDialog(Host()); }, [&](HWND dialog) {
            // The page and list handles belong to the open sheet. It is closed by the time
            // OnListPage returns, so steps must not keep them for later.
            HWND page = Page(dialog, 0);
            steps(dialog, page, GetDlgItem(page, IDC_DISK_LIST));
        });
    }
    // Expected texts are looked up by key in the layout, so the tests follow a change of wording
    // there and compare only which text was chosen.
    static std::string Dm(const char* key) { return Caption("diskmanager", key); }
};

TEST_F(DiskManagerTest, TheEngineDefaultsListEightLocalReadWriteDisks) {
    // This drops the disks served from g_storage, so the list is filled from the engine's own
    // defaults.
    ResetEngineOps();
    OnListPage([&](HWND, HWND, HWND list) {
        ASSERT_EQ(Rows(list), 8);
        for (int r = 0; r < 8; ++r) {
            // The first column shows the disk id plus one: ids 0 to 7 appear as 1 to 8.
            EXPECT_EQ(Cell(list, r, 0), std::to_string(r + 1));
            EXPECT_EQ(Cell(list, r, 2), Dm("normal"));
            EXPECT_EQ(Cell(list, r, 3), Dm("readwrite"));
            EXPECT_EQ(Cell(list, r, 4), Dm("type_local"));
            EXPECT_EQ(Cell(list, r, 6), "0");
        }
        EXPECT_EQ(GetDiskCount(), 8);
    });
    EXPECT_EQ(GetDiskCount(), 0) << "the count is forgotten when the sheet closes";
}

TEST_F(DiskManagerTest, CellsShowStateEsataAndNetworkDisks) {
    // The arguments are the id, the state and, if given, the type. State 42 has no caption, so its
    // cell must show the raw number instead of staying empty or reading past a table of names.
    HddInfo odd = MakeDisk(1, 42);
    odd.readOnly = 1;
    odd.group = 3;
    // This disk has the same default type as the one with id 1, yet it is listed as eSATA: the id
    // decides that, not the type field.
    HddInfo esata = MakeDisk(9, 1);
    HddInfo nas = MakeDisk(17, 6, HDD_TYPE_NFS);
    nas.redundancy = 1;
    g_storage.disks = {odd, esata, nas, MakeDisk(20, 3, HDD_TYPE_ISCSI)};
    OnListPage([&](HWND, HWND, HWND list) {
        ASSERT_EQ(Rows(list), 4);
        struct Row {
            const char* number;
            std::string state, property, type, group;
        } want[] = {
            {"2", "Unknown Type Value: 42", Dm("readonly"), Dm("type_local"), "3"},
            {"10", Dm("unformatted"), Dm("readwrite"), Dm("type_esata"), "0"},
            {"18", Dm("notOnline"), Dm("redundancy"), Dm("type_nfs"), "0"},
            {"21", Dm("smartfailed"), Dm("readwrite"), Dm("type_iscsi"), "0"},
        };
        // The property cell shows read-only for the first disk, redundancy for the third, and
        // read-write where neither flag is set. The number is again the id plus one, so id 17
        // shows as 18.
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(Cell(list, r, 0), want[r].number);
            EXPECT_EQ(Cell(list, r, 1), "1GB");
            EXPECT_EQ(Cell(list, r, 2), want[r].state);
            EXPECT_EQ(Cell(list, r, 3), want[r].property);
            EXPECT_EQ(Cell(list, r, 4), want[r].type);
            EXPECT_EQ(Cell(list, r, 5), "512MB");
            EXPECT_EQ(Cell(list, r, 6), want[r].group);
        }
    });
}

// ---- The buttons' rules ----

struct ButtonCase {
    const char* name;
    // These are positions in the list, not disk ids: row 3 below is the disk with id 8.
    std::vector<int> checked;  // list rows
    int button;
    const char* hint;  // "diskmanager" key, "" none, "selectdisk" the select hint
    const char* opens;  // the dialog section that opens, or nullptr
};

TEST_F(DiskManagerTest, ButtonsRefuseWithTheirHintOrOpenTheirDialog) {
    HddInfo readOnly = MakeDisk(2);
    readOnly.readOnly = 1;
    // Rows 0 and 1 are plain local disks, row 2 is read-only, row 3 is eSATA, and rows 4 and 5 are
    // network disks. The cases below pick their rows by this order.
    g_storage.disks = {MakeDisk(0), MakeDisk(1), readOnly, MakeDisk(8), MakeDisk(16, 0, HDD_TYPE_NFS),
                       MakeDisk(17, 0, HDD_TYPE_NFS)};
    // One unsuitable disk refuses the whole action: formatting rows 0 and 2 stops at the read-only
    // one, and removing rows 4 and 0 stops at the local one although row 4 could be removed.
    // Settings take exactly one disk, with separate hints for none and for several.
    const ButtonCase cases[] = {
        {"format none", {}, IDC_DISK_FORMAT, "selectdisk", nullptr},
        {"format read-only", {0, 2}, IDC_DISK_FORMAT, "readonlydisk", nullptr},
        {"format two", {0, 1}, IDC_DISK_FORMAT, "", "formatdisk"},
        {"set none", {}, IDC_DISK_SET, "sethdd_hint", nullptr},
        {"set two", {0, 1}, IDC_DISK_SET, "sethdd_hint2", nullptr},
        {"set one", {1}, IDC_DISK_SET, "", "hddset"},
        {"remove none", {}, IDC_DISK_REMOVE, "selectdisk", nullptr},
        {"remove local", {4, 0}, IDC_DISK_REMOVE, "localhdd", nullptr},
        {"remove esata", {3, 5}, IDC_DISK_REMOVE, "localhdd", nullptr},
        {"add", {}, IDC_DISK_ADD, "", "netset"},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string opened;
        // The record of boxes grows over all the cases, so each one compares with the count from
        // before it started.
        const size_t boxesBefore = Boxes().size();
        if (c.hint[0]) AnswerNextBox(IDOK);
        OnListPage([&](HWND, HWND page, HWND) {
            for (int r : c.checked) CheckRows(page, {r});
            // The handler has to be in place before the button command, because the new dialog
            // runs inside that command and nothing after it would get a turn to close it.
            if (c.opens)
                OnNextDialog([&](HWND screen) {
                    // The caption may be null, and a std::string must not be built from a null
                    // pointer.
                    opened = GetWindowCaption(screen) ? GetWindowCaption(screen) : "";
                    SendMessage(screen, MSG_CLOSE, 0, 0);
                });
            SendMessage(page, MSG_COMMAND, static_cast<WPARAM>(c.button), 0);
        });
        if (c.hint[0]) {
            // This stops the test if no box came up, as the text would otherwise be taken from an
            // earlier case or from an empty list.
            ASSERT_EQ(Boxes().size(), boxesBefore + 1);
            EXPECT_EQ(Boxes().back().text, Dm(c.hint));
        } else {
            EXPECT_EQ(Boxes().size(), boxesBefore);
        }
        if (c.opens) EXPECT_FALSE(opened.empty());
    }
}

TEST_F(DiskManagerTest, RemoveAsksAndRemovesExactlyTheCheckedNetworkDisks) {
    g_storage.disks = {MakeDisk(0), MakeDisk(16, 0, HDD_TYPE_NFS), MakeDisk(17, 0, HDD_TYPE_NFS),
                       MakeDisk(19, 0, HDD_TYPE_ISCSI)};
    // Only entry 3 gets an address, so that the removal call can be seen to carry the engine's own
    // data for that disk.
    g_storage.net.entries[3].address = 0x0A000001;
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        EngineCallLog log;
        AnswerNextBox(answer);
        OnListPage([&](HWND, HWND page, HWND) {
            // Rows 1 and 3 hold the disks with ids 16 and 19. Network disk ids start at 16, so
            // they are network entries 0 and 3, the numbers expected in the calls below.
            CheckRows(page, {1, 3});
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_DISK_REMOVE)));
            SendMessage(page, MSG_COMMAND, IDC_DISK_REMOVE, 0);
            if (answer == IDYES) {
                // Once the disks are removed the selection is cleared too; otherwise the button
                // would stay usable for disks that are gone.
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_DISK_REMOVE)));
                EXPECT_EQ(GetSelectedDiskMask(), 0u);
            }
        });
        EXPECT_EQ(Boxes().back().text, Dm("remove_hint"));
        const auto removed = CallsOf(log.Take(), "EngineRemoveNetHdd");
        if (answer == IDNO) {
            EXPECT_TRUE(removed.empty());
            // After a no there are no calls to look at, and indexing the empty list below would be
            // invalid.
            continue;
        }
        ASSERT_EQ(removed.size(), 2u);
        EXPECT_EQ(removed[0].args[1], "0");
        EXPECT_EQ(removed[1].args[1], "3");
        // The entry is logged as hex bytes in memory order. The address 0x0A000001 is stored low
        // byte first, so it reads 01 00 00 0a.
        EXPECT_EQ(removed[1].args[2].substr(0, 8), "0100000a") << "entry 3 as the engine had it";
    }
}

TEST_F(DiskManagerTest, AddWithEightNetworkDisksShowsTheLimit) {
    // Ids 16 to 23 take up all eight network places, so Add must answer with the hint instead of
    // its dialog.
    for (int id = 16; id < 24; ++id) g_storage.disks.push_back(MakeDisk(id, 0, HDD_TYPE_NFS));
    AnswerNextBox(IDOK);
    OnListPage([&](HWND, HWND page, HWND) { SendMessage(page, MSG_COMMAND, IDC_DISK_ADD, 0); });
    EXPECT_EQ(Boxes().back().text, Dm("maxnas_hint"));
}

TEST_F(DiskManagerTest, KeysToggleRowsAndTheRemoveButtonFollows) {
    g_storage.disks = {MakeDisk(16, 0, HDD_TYPE_NFS), MakeDisk(17, 0, HDD_TYPE_NFS)};
    OnListPage([&](HWND, HWND page, HWND list) {
        HWND remove = GetDlgItem(page, IDC_DISK_REMOVE);
        EXPECT_FALSE(IsWindowEnabled(remove));
        SendMessage(page, MSG_KEYDOWN, DISK_KEY_TOGGLE_ALL, 0);
        // The mask has one bit for each disk id, not for each row: rows 0 and 1 set bits 16 and
        // 17. Code that reads the mask must not take a bit number for a list position.
        EXPECT_EQ(GetSelectedDiskMask(), (uint64_t{1} << 16) | (uint64_t{1} << 17));
        EXPECT_TRUE(IsWindowEnabled(remove));
        SendMessage(page, MSG_KEYDOWN, DISK_KEY_TOGGLE_ALL, 0);
        EXPECT_EQ(GetSelectedDiskMask(), 0u);
        EXPECT_FALSE(IsWindowEnabled(remove));
        // The toggle key works on the highlighted row while the list has the
        // focus.
        SetFocusChild(list);
        // Row 1 is the disk with id 17, so the toggle key must change bit 17 only.
        SendMessage(list, LVM_SELECTITEM, 1, 0);
        SendMessage(page, MSG_KEYDOWN, DISK_KEY_TOGGLE, 0);
        EXPECT_EQ(GetSelectedDiskMask(), uint64_t{1} << 17);
        SendMessage(page, MSG_KEYDOWN, DISK_KEY_TOGGLE, 0);
        EXPECT_EQ(GetSelectedDiskMask(), 0u);
    });
}

// ---- Hostile lists ----

TEST_F(DiskManagerTest, HostileCountsAndIdsStayInsideTheTables) {
    struct Case {
        const char* name;
        int count;
        int rows;  // rows the list shows
    } cases[] = {{"above 33", 40, DISK_TABLE_ROWS}, {"below 0", -5, 0}, {"huge", 0x7FFFFFFF, DISK_TABLE_ROWS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_storage.disks.clear();
        // The table is filled to its last row with real disks, so whatever a larger count asks for
        // lies beyond it.
        for (int i = 0; i < DISK_TABLE_ROWS; ++i) g_storage.disks.push_back(MakeDisk(i));
        // The engine reports this count whatever the number of disks. The list must cut 40 and
        // 0x7FFFFFFF down to the table size and treat -5 as no disks at all.
        g_storage.countOverride = c.count;
        EngineCallLog log;
        OnListPage([&](HWND, HWND page, HWND list) {
            EXPECT_EQ(Rows(list), c.rows);
            SendMessage(page, MSG_KEYDOWN, DISK_KEY_TOGGLE_ALL, 0);
            // No listed disk has id 40, so the search must stop at the end of the table and return
            // NO_DISK_ROW.
            EXPECT_EQ(FindHddRowById(40), NO_DISK_ROW);
        });
        // Opening the sheet and ticking rows only reads: no call whose name contains EngineSet may
        // appear until something is applied.
        for (const auto& call : log.Take()) EXPECT_EQ(call.op.find("EngineSet"), std::string::npos) << call.op;
    }
}

TEST_F(DiskManagerTest, IdsAbove63CannotBeSelected) {
    g_storage.disks = {MakeDisk(0), MakeDisk(64), MakeDisk(130)};
    g_storage.disks[2].bus = 0xFFFF;
    OnListPage([&](HWND, HWND page, HWND list) {
        ASSERT_EQ(Rows(list), 3);
        SendMessage(page, MSG_KEYDOWN, DISK_KEY_TOGGLE_ALL, 0);
        // The mask has 64 bits, so only ids 0 to 63 fit, and shifting by more is undefined in C++.
        // Where the shift wraps, id 64 would land on bit 0 and id 130 on bit 2, selecting disks
        // the user never ticked. Only bit 0 of the real disk 0 may be set.
        EXPECT_EQ(GetSelectedDiskMask(), 1u);
    });
}

TEST_F(DiskManagerTest, SetWithoutAListedRowOpensNothing) {
    // The chosen row of a closed sheet is no disk: the settings refuse it.
    SetChosenDiskRow(NO_DISK_ROW);
    // The call is made directly, without RunModal, because it must return -1 before any dialog
    // opens. The row is checked first, as both values would index outside the disk table.
    EXPECT_EQ(OpenHddSetDialog(Host()), -1);
    SetChosenDiskRow(-1);
    EXPECT_EQ(OpenHddSetDialog(Host()), -1);
}

// ---- S.M.A.R.T. ----

TEST_F(DiskManagerTest, TurningSmartOffAnsweredNoStoresNothing) {
    g_storage.smart.enabled = 1;
    g_storage.disks = {MakeDisk(0), MakeDisk(3)};
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        EngineCallLog log;
        // The answer is queued before the sheet opens, since the question comes up while a command
        // is still being handled.
        AnswerNextBox(answer);
        RunModal([&] { return OpenDiskManagerDialog(Host()); }, [&](HWND dialog) {
            HWND page = Page(dialog, 1);
            EXPECT_EQ(SendDlgItemMessage(page, IDC_SMART_ENABLE, BM_GETCHECK, 0, 0), 1);
            EXPECT_EQ(SendDlgItemMessage(page, IDC_SMART_DISK, CB_GETCURINDEX, 0, 0), 0) << "the first disk's id";
            SendDlgItemMessage(page, IDC_SMART_ENABLE, BM_SETCHECK, 0, 0);
            // Setting the check by message does not tell the page, so the click's command is sent
            // by hand.
            SendMessage(page, MSG_COMMAND, IDC_SMART_ENABLE, 0);
            SendMessage(page, MSG_COMMAND, 4185, 0);
        });
        EXPECT_EQ(Boxes().back().text, Dm("disable_smart_hint"));
        const auto log2 = log.Take();
        const auto sets = CallsOf(log2, "EngineSetSmartConfig");
        // One store is expected after yes and none after no, so a refused change never reaches the
        // engine.
        EXPECT_EQ(sets.size(), answer == IDYES ? 1u : 0u);
        // The logged setting starts out as 1 and must arrive as four zero bytes, that is, switched
        // off.
        if (!sets.empty()) EXPECT_EQ(sets[0].args[1], "00000000");
    }
}

// ---- Groups ----

TEST_F(DiskManagerTest, GroupsComeFromTheEngineMaskAndChannelsAreStoredOnlyWhenChanged) {
    g_storage.disks = {MakeDisk(0)};
    // 127 sets bits 0 to 6. With bit 0 skipped, six groups are left, which is the count expected
    // in the box.
    g_storage.groupMask = 127;  // groups 1..6 (bit 0 names no group)
    // 0x5 has bits 0 and 2 set, so group 1 holds channels 1 and 3. The check boxes 61450 and 61452
    // must be ticked and 61451 between them clear.
    g_storage.groupChannels[1] = 0x5;
    GetDeviceAbility()->analogChanCount = 4;
    EngineCallLog log;
    RunModal([&] { return OpenDiskManagerDialog(Host()); }, [&](HWND dialog) {
        HWND page = Page(dialog, 2);
        HWND box = GetDlgItem(page, IDC_GROUP_BOX);
        EXPECT_EQ(SendMessage(box, CB_GETCOUNT, 0, 0), 6);
        EXPECT_EQ(SendMessage(box, CB_GETCURINDEX, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(page, 61450, BM_GETCHECK, 0, 0), 1);
        EXPECT_EQ(SendDlgItemMessage(page, 61451, BM_GETCHECK, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessage(page, 61452, BM_GETCHECK, 0, 0), 1);
        SendMessage(page, MSG_COMMAND, 4185, 0);  // unchanged: nothing stored
        EXPECT_TRUE(CallsOf(log.Take(), "EngineSetHddGroupChannels").empty());
        SendDlgItemMessage(page, 61451, BM_SETCHECK, 1, 0);
        // The box's command follows the check, as the page must learn of the change before it is
        // asked to store.
        SendMessage(page, MSG_COMMAND, 61451, 0);
        SendMessage(page, MSG_COMMAND, 4185, 0);
        const auto sets = CallsOf(log.Take(), "EngineSetHddGroupChannels");
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].args[1], "1");
        // Ticking the second channel adds bit 1 to the mask 5, which gives 7. The call carries the
        // group's whole new mask, not just the changed channel.
        EXPECT_EQ(sets[0].args[2], "7");
        EXPECT_EQ(sets[0].args[3], "0");
    });
}

// This is a plain TEST without the storage fixture, as it opens no screen and needs no disks.
TEST(DiskManagerLayout, EveryKeyTheDiskScreensLookUpExists) {
    // The pairs are a layout section and a key in it. The list is kept by hand, so a caption that
    // a disk screen newly looks up is covered only once its pair is added here.
    ExpectLayoutLookups({
        {"diskmanager", "baseset"},       {"diskmanager", "disk_advance"},   {"diskmanager", "channelset"},
        {"diskmanager", "diskname"},      {"diskmanager", "size"},           {"diskmanager", "status"},
        {"diskmanager", "diskattr"},      {"diskmanager", "type"},           {"diskmanager", "leftsize"},
        {"diskmanager", "group"},         {"diskmanager", "format"},         {"diskmanager", "add"},
        {"diskmanager", "remove"},        {"diskmanager", "set"},            {"diskmanager", "hint"},
        {"diskmanager", "readonlydisk"},  {"diskmanager", "sethdd_hint"},    {"diskmanager", "sethdd_hint2"},
        {"diskmanager", "localhdd"},      {"diskmanager", "remove_hint"},    {"diskmanager", "maxnas_hint"},
        {"diskmanager", "advance_enable"}, {"diskmanager", "advance_hdd"},   {"diskmanager", "advance_smartinfo"},
        {"diskmanager", "disable_smart_hint"}, {"diskmanager", "belong"},    {"diskmanager", "selectdisk"},
        {"commons", "ok"},                {"commons", "cancel"},             {"commons", "apply"},
        {"commons", "cancel_ok"},         {"commons", "hint"},               {"alarmset", "itemselect"},
        {"hddset", "hddnum"},             {"hddset", "property"},            {"hddset", "property_redundancy"},
        {"hddset", "property_readonly"},  {"hddset", "property_readwrite"},  {"hddset", "group"},
        {"hddset", "group_number"},       {"hddset", "group_control"},       {"hddset", "nethdd_ip"},
        {"hddset", "nethdd_dir"},         {"hddset", "setgroupinfo"},        {"hddset", "redunderror"},
        {"formatdisk", "ok"},             {"formatdisk", "cancel"},          {"formatdisk", "hint"},
        {"formatdisk", "fdisk_static"},   {"formatdisk", "formatcd"},        {"formatdisk", "formatdevice"},
        {"formatdisk", "fdisk_static2"},  {"formatdisk", "fdisk_static3"},   {"formatdisk", "fdisk_static4"},
        {"formatdisk", "fdisk_error"},    {"formatdisk", "formating_error"}, {"formating", "ok"},
        {"formating", "format_static"},   {"formating", "formatcd_over"},    {"formating", "formatdev_over"},
        {"formating", "cdformat_error"},  {"formating", "usbformat_error"},  {"searchresult", "format"},
        {"searchresult", "erase"},        {"netset", "nethdd_title"},        {"netset", "nethdd_num"},
        {"netset", "nethdd_type"},        {"netset", "nethdd_type_nas"},     {"netset", "nethdd_type_iscsi"},
        {"netset", "nethdd_ip"},          {"netset", "nethdd_dir"},          {"netset", "nethdd_iscsi_search"},
        {"netset", "nethdd_iscsi_list"},  {"netset", "iscsi_list_no"},       {"netset", "iscsi_list_dirct"},
        {"netset", "add"},                {"netset", "nethdd_err_exist"},    {"netset", "nethdd_err_maxiscsi"},
        {"netset", "nethdd_err_fail"},    {"netset", "nethdd_noiscsi"},      {"netset", "hint"},
    });
}

}  // namespace
