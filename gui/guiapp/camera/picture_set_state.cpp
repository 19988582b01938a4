// The picture settings' shared channels and record extracts (see
// picture_set_state.h).
#include "picture_set_state.h"

#include <atomic>
#include <cstddef>
#include <cstring>

#include "gui_services.h"

namespace {

// Keeps one set of values that the picture pages and the live view share, and copies parts of a
// PictureConfig into small extracts and back. A page takes an extract, changes it through the
// accessors and puts it into a record, whose other fields stay as they were. The detection blocks
// are plain bytes located with offsetof, so that half of the code depends on the record's exact
// layout. The saved channel and view stand outside the struct as atomics, which is why a reset
// handles them separately.
struct PictureSetValues {
    int osdChannel = 0;
    int areaChannel = 0;
    int defaultChannel = 1;
    OsdBoxLook osdLook{};
    bool osdLookSet = false;
};
PictureSetValues g_pictureSet;

// Read by the desktop thread when it ends a set-up on its own.
std::atomic<int> g_savedChannel{1};
std::atomic<int> g_savedView{1};

// The pieces of a record an extract holds: where in the record, how long.
constexpr size_t kEffectAt = offsetof(PictureConfig, videoEffect);
// The block begins at the switch itself, so the switch is at offset 0 of the extract's videoLoss
// bytes. The tamper block is laid out the same way; the motion block begins with the grid and
// needs kMotionOnAt.
constexpr size_t kLossAt = offsetof(PictureConfig, videoLossEnabled);
constexpr size_t kMotionAt = offsetof(PictureConfig, motionGrid);
constexpr size_t kTamperAt = offsetof(PictureConfig, tamperEnabled);

// N comes from the destination array, so the size of the extract's field alone decides how many
// bytes are copied.
template <size_t N>
void CopyOut(uint8_t (&out)[N], const PictureConfig& record, size_t at) {
    static_assert(N <= sizeof(PictureConfig));
    std::memcpy(out, reinterpret_cast<const uint8_t*>(&record) + at, N);
}
template <size_t N>
void CopyIn(const uint8_t (&in)[N], PictureConfig* record, size_t at) {
    std::memcpy(reinterpret_cast<uint8_t*>(record) + at, in, N);
}

// The extract's motion block must end exactly where the tamper block begins. A field added to or
// removed from this part of the record stops the build here instead of shifting bytes between
// blocks.
static_assert(offsetof(PictureConfig, motionGrid) + 1048 == offsetof(PictureConfig, tamperEnabled));
static_assert(offsetof(PictureConfig, tamperEnabled) + 276 == offsetof(PictureConfig, masksEnabled));

// Offsets of fields inside the extract's blocks.
constexpr size_t kMotionOnAt = offsetof(PictureConfig, motionEnabled) - kMotionAt;
constexpr size_t kMotionMaskAt = offsetof(PictureConfig, motionRecordChannels) - kMotionAt;

// Copies instead of casting the pointer, because a byte block gives no alignment for T at that
// offset.
template <class T>
T ReadAt(const uint8_t* block, size_t at) {
    T v;
    std::memcpy(&v, block + at, sizeof v);
    return v;
}
template <class T>
void WriteAt(uint8_t* block, size_t at, T v) {
    std::memcpy(block + at, &v, sizeof v);
}

}  // namespace

int GetPictureSetChannel() { return g_pictureSet.osdChannel; }
void SetPictureSetChannel(int channel) { g_pictureSet.osdChannel = channel; }
int GetAreaSetupChannel() { return g_pictureSet.areaChannel; }
void SetAreaSetupChannel(int channel) { g_pictureSet.areaChannel = channel; }
int GetPictureDefaultChannel() { return g_pictureSet.defaultChannel; }
void SetPictureDefaultChannel(int channel) { g_pictureSet.defaultChannel = channel; }

// With OSD channel 5 this gives 5; with 0 and a default of 1 it gives 1. It can also give -1 while
// the default channel is -1.
int GetOsdEditChannel() {
    return g_pictureSet.osdChannel != 0 ? g_pictureSet.osdChannel : g_pictureSet.defaultChannel;
}

int GetAreaSetupSavedChannel() { return g_savedChannel; }
int GetAreaSetupSavedView() { return g_savedView; }
void SetAreaSetupSaved(int view, int channel) {
    g_savedView = view;
    g_savedChannel = channel;
}

// The values are matched by position, so their order must follow the declaration of OsdSettings;
// two swapped fields of the same type would still compile.
OsdSettings TakeOsdSettings(const PictureConfig& r) {
    return {r.nameShown, r.nameX,      r.nameY,     r.dateShown,    r.dateX,
            r.dateY,     r.dateFormat, r.weekShown, r.osdAttribute, r.hourFormat};
}

void PutOsdSettings(const OsdSettings& o, PictureConfig* r) {
    r->nameShown = o.nameShown;
    r->nameX = o.nameX;
    r->nameY = o.nameY;
    r->dateShown = o.dateShown;
    r->dateX = o.dateX;
    r->dateY = o.dateY;
    r->dateFormat = o.dateFormat;
    r->weekShown = o.weekShown;
    r->osdAttribute = o.osdAttribute;
    r->hourFormat = o.hourFormat;
}

DetectionSettings TakeDetectionSettings(const PictureConfig& r) {
    DetectionSettings d{};
    CopyOut(d.videoEffect, r, kEffectAt);
    CopyOut(d.videoLoss, r, kLossAt);
    CopyOut(d.motion, r, kMotionAt);
    CopyOut(d.tamper, r, kTamperAt);
    d.masksEnabled = r.masksEnabled;
    std::memcpy(d.masks, r.masks, sizeof d.masks);
    return d;
}

void PutDetectionSettings(const DetectionSettings& d, PictureConfig* r) {
    CopyIn(d.videoEffect, r, kEffectAt);
    CopyIn(d.videoLoss, r, kLossAt);
    CopyIn(d.motion, r, kMotionAt);
    CopyIn(d.tamper, r, kTamperAt);
    r->masksEnabled = d.masksEnabled;
    std::memcpy(r->masks, d.masks, sizeof r->masks);
}

uint32_t DetectionMasksOn(const DetectionSettings& d) { return d.masksEnabled; }
uint16_t DetectionTamperOn(const DetectionSettings& d) { return ReadAt<uint16_t>(d.tamper, 0); }
uint8_t DetectionMotionOn(const DetectionSettings& d) { return d.motion[kMotionOnAt]; }
uint32_t DetectionVideoLossOn(const DetectionSettings& d) { return ReadAt<uint32_t>(d.videoLoss, 0); }

// Any nonzero argument is stored as 1. The widths follow the record (tamper 16 bits, motion 8,
// video loss 32), since a wider write would run into the field behind the switch.
void SetDetectionSwitches(DetectionSettings* d, int masks, int tamper, int motion, int videoLoss) {
    d->masksEnabled = masks ? 1 : 0;
    WriteAt<uint16_t>(d->tamper, 0, tamper ? 1 : 0);
    d->motion[kMotionOnAt] = motion ? 1 : 0;
    WriteAt<uint32_t>(d->videoLoss, 0, videoLoss ? 1 : 0);
}

uint64_t DetectionMotionRecordChannels(const DetectionSettings& d) { return ReadAt<uint64_t>(d.motion, kMotionMaskAt); }
void SetDetectionMotionRecordChannels(DetectionSettings* d, uint64_t mask) { WriteAt(d->motion, kMotionMaskAt, mask); }

// Lays the extract over a copy of the record and compares the schedules there, so their offsets
// inside the blocks need not be known. The record itself is not changed.
int DetectionSchedulesDiffer(const DetectionSettings& d, const PictureConfig& r) {
    PictureConfig fromExtract = r;
    PutDetectionSettings(d, &fromExtract);
    return std::memcmp(&fromExtract.videoLossSchedule, &r.videoLossSchedule, sizeof(WeekSchedule)) != 0 ||
           std::memcmp(&fromExtract.motionSchedule, &r.motionSchedule, sizeof(WeekSchedule)) != 0 ||
           std::memcmp(&fromExtract.tamperSchedule, &r.tamperSchedule, sizeof(WeekSchedule)) != 0;
}

int ReadPictureRecord(int channel, PictureConfig* record) {
    std::memset(record, 0, sizeof *record);
    return EngineGetPictureConfig(channel, record);
}

void SetOsdBoxLook(const OsdBoxLook& look) {
    g_pictureSet.osdLook = look;
    g_pictureSet.osdLookSet = true;
}

// A null look only asks whether one was handed over; when none was, the caller's struct is left
// untouched.
bool GetOsdBoxLook(OsdBoxLook* look) {
    if (g_pictureSet.osdLookSet && look) *look = g_pictureSet.osdLook;
    return g_pictureSet.osdLookSet;
}

OsdBoxLook OsdBoxLookOf(const PictureConfig& record) {
    OsdBoxLook look{};
    static_assert(sizeof look.name == sizeof record.name);
    std::memcpy(look.name, record.name, sizeof look.name);
    look.dateFormat = record.dateFormat;
    look.hourFormat = record.hourFormat;
    // The week switch counts only with the date: a record with weekShown 1 but dateShown 0 gives 0
    // here.
    look.weekShown = record.dateShown ? record.weekShown : 0;
    return look;
}

void ResetPictureSetState() {
    // Also clears osdLookSet, so GetOsdBoxLook returns false until the next hand-over.
    g_pictureSet = PictureSetValues{};
    SetAreaSetupSaved(1, 1);
}
