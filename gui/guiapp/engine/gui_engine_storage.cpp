// The simulated engine's disks: eight local disks of 0x10000000 MB, disk
// groups 0 to 6 to choose from, no network disk and no iSCSI target. A
// format is finished when it starts; disk properties are accepted and not
// kept.
#include "gui_engine_sim.h"

namespace {

// Groups offered for a disk: 0 to 6.
constexpr uint32_t kSimHddGroups = 0x7F;
// What EngineGetHddGroupMask answers besides the mask.
constexpr int kSimHddGroupMaskResult = 15;

}  // namespace

// Writes the number and capacity of each disk; the other fields stay as the
// caller had them.
int SimGetHddList(HddInfo* rows) {
    if (rows) {
        for (int i = 0; i < kSimDiskCount; ++i) {
            rows[i].number = static_cast<uint16_t>(i);
            rows[i].capacity = kSimDiskCapacity;
        }
    }
    return kSimDiskCount;
}

int SimFormatHdd(int /*loginId*/, int /*zero*/, int /*disk*/, int /*zero2*/) { return 0; }

int SimGetHddFormatProgress(int /*disk*/, int /*zero*/) { return 100; }

int SimIsFormatting() { return 0; }

int SimSetHddReadWrite(int /*loginId*/, int /*disk*/, int /*zero*/, int /*one*/) { return 0; }

int SimSetHddReadOnly(int /*loginId*/, int /*disk*/, int /*zero*/, int /*one*/) { return 0; }

int SimSetHddRedundant(int /*loginId*/, int /*disk*/, int /*zero*/, int /*one*/) { return 0; }

int SimSetHddGroup(int /*loginId*/, int /*disk*/, int /*zero*/, int /*group*/, int /*one*/) {
    return 0;
}

int SimSetHddGroupChannels(int /*loginId*/, int /*group*/, uint32_t /*maskLow*/,
                           uint32_t /*maskHigh*/, int /*one*/) {
    return 0;
}

// No channel records to any group.
int SimGetHddGroupChannels(int /*group*/, uint64_t* channels) {
    if (channels) *channels = 0;
    return 0;
}

int SimGetHddGroupMask(uint32_t* groups) {
    if (groups) *groups = kSimHddGroups;
    return kSimHddGroupMaskResult;
}

void SimBeginHddChange() {}

void SimApplyHddChange(uint32_t /*diskMaskLow*/, uint32_t /*diskMaskHigh*/) {}

int SimUpdateGroupChannels(uint32_t /*maskLow*/, uint32_t /*maskHigh*/) { return 0; }

int SimGetNetHddMask() { return 0; }

int SimAddNetHdd(int /*loginId*/, int /*entryIndex*/, const NetHddEntry* /*entry*/, int /*one*/) {
    return 0;
}

int SimRemoveNetHdd(int /*loginId*/, int /*entryIndex*/, const NetHddEntry* /*entry*/,
                    int /*one*/) {
    return 0;
}

int SimModifyNetHdd(int /*loginId*/, int /*entryIndex*/, const NetHddEntry* /*entry*/,
                    int /*one*/) {
    return 0;
}

int SimIscsiSearch(const char* /*server*/, int /*port*/) { return 0; }

// The search finds no target, so the name comes back empty.
int SimGetIscsiTarget(int /*index*/, char* name) {
    if (name) std::memset(name, 0, ISCSI_TARGET_LEN);
    return 0;
}

int SimEndIscsiSearch() { return 0; }

// The network disk table, eSATA and S.M.A.R.T. records are neither filled
// nor kept: the disk screens show their own copies.
int SimGetNetHddConfig(NetHddConfig* /*config*/) { return 0; }

int SimSetNetHddConfig(int /*loginId*/, const NetHddConfig* /*config*/) { return 0; }

int SimGetEsataConfig(EsataConfig* /*config*/) { return 0; }

int SimSetEsataConfig(int /*loginId*/, const EsataConfig* /*config*/) { return 0; }

int SimGetSmartConfig(SmartConfig* /*config*/) { return 0; }

int SimSetSmartConfig(int /*loginId*/, const SmartConfig* /*config*/) { return 0; }
