// The alarm handling sheet's source record (see linkage_record.h).
#include "linkage_record.h"

#include <array>
#include <cstring>

#include "gui_state.h"
#include "record_page.h"

namespace {

// Gives the sheet's pages one view of the record being edited, whichever kind of source it belongs
// to. SetLinkageKind chooses the kind, GetLinkageParts finds the record and its parts anew on each
// call, and BackupLinkageRecord copies the whole record to or from the buffers here. Setting the
// kind empties both buffers, so a backup must be taken after it and before a cancel can restore
// anything.
struct LinkageBackup {
    int kind = LINKAGE_SOURCE_ALARMIN;
    std::array<uint8_t, sizeof(AlarmInConfig)> alarmIn{};
    std::array<uint8_t, sizeof(PictureConfig)> picture{};
};
LinkageBackup g_linkage;

// The member pointers let the three picture kinds share one PictureConfig and differ only in which
// linkage and schedule they expose.
LinkageParts PictureParts(PictureConfig* p, AlarmLinkage PictureConfig::*linkage, WeekSchedule PictureConfig::*schedule,
                          uint64_t* channels) {
    return {p, sizeof *p, &(p->*linkage), &(p->*schedule), channels};
}

}  // namespace

int GetLinkageKind() { return g_linkage.kind; }
void SetLinkageKind(int kind) {
    g_linkage = LinkageBackup{};
    g_linkage.kind = kind;
}

LinkageParts GetLinkageParts() { return GetLinkagePartsOf(g_linkage.kind); }

LinkageParts GetLinkagePartsOf(int kind) {
    // Alarm inputs come first because their record has its own edit parameter; the remaining kinds
    // share the picture one.
    if (kind == LINKAGE_SOURCE_ALARMIN) {
        auto* in = static_cast<AlarmInConfig*>(GetAlarmInEditParam());
        if (!in) return {};
        return {in, sizeof *in, &in->linkage, &in->schedule, &in->recordChannels};
    }
    auto* p = static_cast<PictureConfig*>(GetPicEditParam());
    if (!p) return {};
    switch (kind) {
    case LINKAGE_SOURCE_TAMPER: return PictureParts(p, &PictureConfig::tamperLinkage, &PictureConfig::tamperSchedule, nullptr);
    case LINKAGE_SOURCE_MOTION:
        return PictureParts(p, &PictureConfig::motionLinkage, &PictureConfig::motionSchedule, &p->motionRecordChannels);
    case LINKAGE_SOURCE_VIDEOLOSS:
        return PictureParts(p, &PictureConfig::videoLossLinkage, &PictureConfig::videoLossSchedule, nullptr);
    default: return {};
    }
}

void BackupLinkageRecord(int flag) {
    const LinkageParts parts = GetLinkageParts();
    if (!parts.record) return;
    // The buffer is chosen by size alone, which works because the two record types differ in size.
    uint8_t* backup = parts.size == sizeof(AlarmInConfig) ? g_linkage.alarmIn.data() : g_linkage.picture.data();
    if (flag)
        std::memcpy(backup, parts.record, parts.size);
    else
        std::memcpy(parts.record, backup, parts.size);
}

void CancelLinkageSheet(HWND page) {
    BackupLinkageRecord(0);
    CloseRecordSheet(page);
}
