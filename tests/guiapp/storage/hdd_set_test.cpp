// The HDD settings dialog: the refusals with their hint and focus, the
// engine calls of a property and a group change, a declined group change,
// network disks' address and path, and chosen rows the dialog refuses.
#include <gtest/gtest.h>

#include <string>

#include "disk_manager.h"
#include "gui_state.h"
#include "hdd_set_dialog.h"
#include "storage_fixture.h"

namespace {

class HddSetTest : public StorageTest {
protected:
    // The row is a position in the disk table, not a disk id: with disks 0 and 3, row 1 is disk 3.
    // The table is loaded here, so a test has to fill g_storage before it calls this.
    void Open(int row, const std::function<void(HWND)>& steps) {
        ReloadDiskTable();
        SetChosenDiskRow(row);
        RunModal([&] { return OpenHddSetDialog(Host()); }, steps);
    }
    // Acts as a click on a radio button: the button is checked first, then the dialog gets the
    // command and can clear the others of its group.
    static void Press(HWND dialog, int id) {
        SendDlgItemMessage(dialog, id, BM_SETCHECK, 1, 0);
        SendMessage(dialog, MSG_COMMAND, static_cast<WPARAM>(id), 0);
    }
    static bool Checked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) == 1; }
    static bool Focused(HWND dialog, int id) { return GetFocusChild(dialog) == GetDlgItem(dialog, id); }
    static bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }
};

// The address has its first octet in the highest byte, so 0x0A000001 is 10.0.0.1. The fields not
// set here stay zero.
NetHddEntry Entry(uint32_t address, const char* path) {
    NetHddEntry e{};
    e.address = address;
    e.type = NET_HDD_TYPE_NAS;
    std::strncpy(e.path, path, sizeof e.path);
    return e;
}

TEST_F(HddSetTest, RefusalsShowTheirHintWithTheFocusOnTheField) {
    struct Case {
        const char* name;
        int row;
        int press;  // a radio to press, 0 none
        // Null leaves both network fields as they are; an empty string is written and tests the
        // missing address.
        const char* address;
        std::string path;
        std::string hint;  // the box text (a part of it)
        int focus;
    } cases[] = {
        {"redundant without another plain disk", 0, IDC_HDDSET_REDUNDANT, nullptr, "", Caption("hddset", "redunderror"),
         IDC_HDDSET_REDUNDANT},
        {"no address", 2, 0, "", "share", Caption("hddset", "nethdd_ip"), IDC_HDDSET_ADDRESS},
        {"empty path", 2, 0, "10.0.0.9", "", Caption("hddset", "nethdd_dir"), IDC_HDDSET_PATH},
        {"a .. component", 2, 0, "10.0.0.9", "share/../etc", Caption("hddset", "nethdd_dir"), IDC_HDDSET_PATH},
        {"a control character", 2, 0, "10.0.0.9", "sh\x01re", Caption("hddset", "nethdd_dir"), IDC_HDDSET_PATH},
        {"the same as another disk", 2, 0, "10.0.0.2", "other", Caption("netset", "nethdd_err_exist"),
         IDC_HDDSET_ADDRESS},
    };
    // The redundant case needs a setting with no second plain disk: disk 1 is read-only and the
    // network disk below is already redundant, so disk 0 is refused.
    HddInfo readOnly = MakeDisk(1);
    readOnly.readOnly = 1;
    // Network disks have ids from 16 on, so id 17 is entry 1, whose server is filled in below.
    g_storage.disks = {MakeDisk(0), readOnly, MakeDisk(17, 0, HDD_TYPE_NFS)};
    g_storage.disks[2].redundancy = 1;
    g_storage.net.entries[1] = Entry(0x0A000001, "mine");
    // The last case types this address and path into the disk of entry 1, and is refused as a
    // duplicate.
    g_storage.net.entries[4] = Entry(0x0A000002, "other");
    // A bit for each entry in use, here 1 and 4.
    g_storage.netMask = (1 << 1) | (1 << 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineCallLog log;
        AnswerNextBox(IDOK);
        Open(c.row, [&](HWND dialog) {
            if (c.press) Press(dialog, c.press);
            if (c.address) SetDlgItemText(dialog, IDC_HDDSET_ADDRESS, c.address);
            // Tied to the address and not to the path, so that an empty path is written into the
            // field as well.
            if (c.address) SetDlgItemText(dialog, IDC_HDDSET_PATH, c.path.c_str());
            SendMessage(dialog, MSG_COMMAND, 4101, 0);
            EXPECT_TRUE(IsWindow(dialog)) << "stays open";
            EXPECT_TRUE(Focused(dialog, c.focus));
        });
        ASSERT_FALSE(Boxes().empty());
        // The box may say more than the hint, so a part of the text is enough.
        EXPECT_NE(Boxes().back().text.find(c.hint), std::string::npos) << Boxes().back().text;
        // A refusal has to come before the first write: no setter and no change of a network entry
        // may be in the log.
        for (const auto& call : log.Take()) {
            EXPECT_EQ(call.op.find("EngineSet"), std::string::npos) << call.op;
            EXPECT_NE(call.op, "EngineModifyNetHdd");
        }
    }
}

TEST_F(HddSetTest, APropertyChangeGoesToTheEngineForThatDisk) {
    g_storage.disks = {MakeDisk(0), MakeDisk(3)};
    EngineCallLog log;
    Open(1, [&](HWND dialog) {
        EXPECT_TRUE(Checked(dialog, IDC_HDDSET_READWRITE));
        EXPECT_FALSE(Shown(dialog, IDC_HDDSET_ADDRESS)) << "a local disk has no server";
        EXPECT_FALSE(Shown(dialog, IDC_HDDSET_PATH));
        Press(dialog, IDC_HDDSET_READONLY);
        // The dialog itself clears the other button; Press only sets the one it is given.
        EXPECT_FALSE(Checked(dialog, IDC_HDDSET_READWRITE));
        Press(dialog, IDC_HDDSET_READONLY);  // pressing it again keeps it on
        EXPECT_TRUE(Checked(dialog, IDC_HDDSET_READONLY));
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // Reads and the screen refresh are left out, which leaves the writing calls in their order:
    // the property is set first, then the change is begun and applied, and the parameters are
    // saved last.
    std::vector<std::string> ops;
    for (const auto& call : log.Take())
        if (call.op.rfind("EngineGet", 0) != 0 && call.op != "EngineRefreshDisplayRect") ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"EngineSetHddReadOnly", "EngineBeginHddChange", "EngineApplyHddChange",
                                             "EngineSaveParams"}));
    log.Take();
    EngineCallLog again;
    // The disk is changed a second time with a fresh log, now to look at the arguments instead of
    // the order.
    Open(1, [&](HWND dialog) {
        Press(dialog, IDC_HDDSET_READONLY);
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
    });
    const auto all = again.Take();
    const auto ro = CallsOf(all, "EngineSetHddReadOnly");
    ASSERT_EQ(ro.size(), 1u);
    EXPECT_EQ(ro[0].args[1], "3") << "the disk id, then 0";
    EXPECT_EQ(ro[0].args[2], "0");
    const auto apply = CallsOf(all, "EngineApplyHddChange");
    ASSERT_EQ(apply.size(), 1u);
    // The change is applied by a mask of disks, not by id: disk 3 gives 1 << 3, which is 8.
    EXPECT_EQ(apply[0].args[0], "8");
}

TEST_F(HddSetTest, AGroupChangeIsAskedAndDeclinedWritesNothing) {
    HddInfo disk = MakeDisk(2);
    disk.group = 1;
    g_storage.disks = {disk};
    g_storage.groupChannels[1] = 0x3;
    g_storage.groupChannels[2] = 0x4;
    // No comes first, so the disk is still in group 1 when the same change is made again and
    // accepted.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        EngineCallLog log;
        AnswerNextBox(answer);
        Open(0, [&](HWND dialog) {
            EXPECT_TRUE(Checked(dialog, IDC_HDDSET_GROUP_FIRST));
            // The group buttons have consecutive ids starting at group 1, so this is group 2.
            Press(dialog, IDC_HDDSET_GROUP_FIRST + 1);
            EXPECT_FALSE(Checked(dialog, IDC_HDDSET_GROUP_FIRST));
            SendMessage(dialog, MSG_COMMAND, 4101, 0);
            // Declining keeps the dialog open, and accepting closes it.
            EXPECT_EQ(IsWindow(dialog), answer == IDNO);
        });
        EXPECT_EQ(Boxes().back().text, Caption("hddset", "setgroupinfo"));
        const auto all = log.Take();
        if (answer == IDNO) {
            for (const auto& call : all) {
                EXPECT_EQ(call.op.find("EngineSet"), std::string::npos) << call.op;
                EXPECT_NE(call.op, "EngineUpdateGroupChannels");
                EXPECT_NE(call.op, "EngineSaveParams");
            }
            continue;
        }
        const auto group = CallsOf(all, "EngineSetHddGroup");
        ASSERT_EQ(group.size(), 1u);
        // Disk 2 moves to group 2, so the disk and the group both read 2.
        EXPECT_EQ(group[0].args[1], "2");
        EXPECT_EQ(group[0].args[3], "2");
        const auto moved = CallsOf(all, "EngineUpdateGroupChannels");
        ASSERT_EQ(moved.size(), 1u);
        // Group 1 has channels 0x3 and group 2 has 0x4. The old and the new group are both
        // affected, so the call gets 0x3 | 0x4 = 7.
        EXPECT_EQ(moved[0].args[0], "7") << "the channels of both groups";
    }
}

TEST_F(HddSetTest, ANetworkDiskShowsAndStoresItsServerAndPath) {
    g_storage.disks = {MakeDisk(0), MakeDisk(18, 0, HDD_TYPE_NFS)};
    // Id 18 is entry 2. The bytes C0, A8, 01 and 05 are 192, 168, 1 and 5, the text expected in
    // the field.
    g_storage.net.entries[2] = Entry(0xC0A80105, "records");
    g_storage.netMask = 1 << 2;
    EngineCallLog log;
    Open(1, [&](HWND dialog) {
        char text[128] = "";
        GetDlgItemText(dialog, IDC_HDDSET_ADDRESS, text, sizeof text);
        EXPECT_STREQ(text, "192.168.1.5");
        GetDlgItemText(dialog, IDC_HDDSET_PATH, text, sizeof text);
        EXPECT_STREQ(text, "records");
        SetDlgItemText(dialog, IDC_HDDSET_ADDRESS, "10.1.2.3");
        SetDlgItemText(dialog, IDC_HDDSET_PATH, "cams");
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
        EXPECT_FALSE(IsWindow(dialog));
    });
    const auto modified = CallsOf(log.Take(), "EngineModifyNetHdd");
    ASSERT_EQ(modified.size(), 1u);
    EXPECT_EQ(modified[0].args[1], "2");
    EXPECT_EQ(modified[0].args[2].substr(0, 8), "0302010a") << "10.1.2.3, first octet high";
}

TEST_F(HddSetTest, IdsOutsideTheNetworkEntriesNameNoEntry) {
    // A disk of id 40 is no network disk: no server, no path, no entry.
    g_storage.disks = {MakeDisk(0), MakeDisk(40, 0, HDD_TYPE_NFS)};
    // With every bit set the mask cannot rule out id 40, so the dialog has to reject it by the
    // range of the ids.
    g_storage.netMask = -1;  // bits above 7 are not entries
    EngineCallLog log;
    Open(1, [&](HWND dialog) {
        EXPECT_FALSE(Shown(dialog, IDC_HDDSET_ADDRESS));
        // Accepting the dialog must not write an entry either, which the empty call list below
        // confirms.
        SendMessage(dialog, MSG_COMMAND, 4101, 0);
    });
    EXPECT_TRUE(CallsOf(log.Take(), "EngineModifyNetHdd").empty());
}

}  // namespace
