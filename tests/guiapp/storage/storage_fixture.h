// What the disk screens' tests share: an engine whose disks, network disks,
// groups and S.M.A.R.T. record live in the test, given through the engine
// override seam, and helpers that read the disk manager's pages.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "list_rows.h"
#include "control.h"
#include "disk_manager.h"
#include "engine_fixture.h"
#include "gui_engine.h"
#include "screen_harness.h"
#include "window.h"

struct StorageEngine {
    std::vector<HddInfo> disks;  // what EngineGetHddList lists
    int countOverride = -1000;   // a count to answer instead of the list's size
    NetHddConfig net{};
    int netMask = 0;
    uint32_t groupMask = 0;
    std::array<uint64_t, 17> groupChannels{};
    SmartConfig smart{};
    int formatting = 0;
    std::vector<std::string> targets;  // iSCSI targets a search finds
};
inline StorageEngine g_storage;

inline HddInfo MakeDisk(int id, uint32_t state = 0, uint32_t type = HDD_TYPE_LOCAL) {
    HddInfo d{};
    d.bus = static_cast<uint16_t>(id / 2);
    d.number = static_cast<uint16_t>(id % 2);
    d.capacity = 1024;
    d.freeSpace = 512;
    d.state = state;
    d.type = type;
    return d;
}

namespace storage_engine {
inline int HddList(HddInfo* rows) {
    const size_t n = std::min<size_t>(g_storage.disks.size(), DISK_TABLE_ROWS);
    for (size_t i = 0; i < n; ++i) rows[i] = g_storage.disks[i];
    return g_storage.countOverride != -1000 ? g_storage.countOverride : static_cast<int>(g_storage.disks.size());
}
inline int NetConfig(NetHddConfig* c) {
    *c = g_storage.net;
    return 0;
}
inline int NetMask() { return g_storage.netMask; }
inline int GroupMask(uint32_t* m) {
    *m = g_storage.groupMask;
    return 0;
}
inline int GroupChannels(int group, uint64_t* m) {
    *m = group >= 0 && group < 17 ? g_storage.groupChannels[static_cast<size_t>(group)] : 0;
    return 0;
}
inline int Smart(SmartConfig* c) {
    *c = g_storage.smart;
    return 0;
}
inline int Formatting() { return g_storage.formatting; }
inline int Search(const char*, int) { return static_cast<int>(g_storage.targets.size()); }
inline int Target(int i, char* name) {
    if (i < 1 || i > static_cast<int>(g_storage.targets.size())) return -1;
    // The engine fills the whole field, without an end when the name is long.
    std::memset(name, 'x', ISCSI_TARGET_LEN);
    const std::string& t = g_storage.targets[static_cast<size_t>(i - 1)];
    std::memcpy(name, t.data(), std::min<size_t>(t.size() + 1, ISCSI_TARGET_LEN));
    return 0;
}
}  // namespace storage_engine

class StorageTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_storage = StorageEngine{};
        g_engineOps.GetHddList = storage_engine::HddList;
        g_engineOps.GetNetHddConfig = storage_engine::NetConfig;
        g_engineOps.GetNetHddMask = storage_engine::NetMask;
        g_engineOps.GetHddGroupMask = storage_engine::GroupMask;
        g_engineOps.GetHddGroupChannels = storage_engine::GroupChannels;
        g_engineOps.GetSmartConfig = storage_engine::Smart;
        g_engineOps.IsFormatting = storage_engine::Formatting;
        g_engineOps.IscsiSearch = storage_engine::Search;
        g_engineOps.GetIscsiTarget = storage_engine::Target;
    }

    // The page of the disk manager's sheet at index.
    static HWND Page(HWND dialog, int index) {
        HWND sheet = GetDlgItem(dialog, IDC_DISK_SHEET);
        SendMessage(sheet, PSM_SETACTIVEINDEX, static_cast<WPARAM>(index), 0);
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, static_cast<WPARAM>(index), 0));
    }
    static std::string Cell(HWND list, int row, int column) { return ListCellText(list, row, column); }
    static int Rows(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }
    // Checks the list rows at the positions given and tells the page, as a
    // click on their check cells does.
    static void CheckRows(HWND page, std::initializer_list<int> rows) {
        HWND list = GetDlgItem(page, IDC_DISK_LIST);
        for (int r : rows) SendMessage(list, LVM_CHECKITEM, static_cast<WPARAM>(r), 0);
        SendMessage(page, MSG_COMMAND, IDC_DISK_LIST, 0);
    }
    static std::vector<EngineCallRecord> CallsOf(const std::vector<EngineCallRecord>& log, const std::string& op) {
        std::vector<EngineCallRecord> out;
        for (const auto& c : log)
            if (c.op == op) out.push_back(c);
        return out;
    }
};
