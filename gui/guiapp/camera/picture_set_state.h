// What the picture settings share with the live view, the record settings
// and the window system: the channel each page shows, the sheet's default
// channel, the live-view channel and layout saved when an area set-up
// began, and the two extracts of a picture record that the pages edit.
//
// One set for the program (not per output); GUI thread only, but for the
// saved channel and view, which the desktop thread reads.
#pragma once

#include <cstdint>

#include "common.h"
#include "gui_engine.h"

inline constexpr int PICTURE_CHANNELS = 48;

// The channel the OSD page shows (0: all channels); 0 at start. The record
// settings start on it when the picture settings open them.
int GetPictureSetChannel();
void SetPictureSetChannel(int channel);
// The channel the advanced page shows; 0 before the page exists.
int GetAreaSetupChannel();
void SetAreaSetupChannel(int channel);
// The sheet's default channel: 1 at start, -1 while the advanced page fills
// its list, then the first channel it lists.
int GetPictureDefaultChannel();
void SetPictureDefaultChannel(int channel);
// The OSD page channel, or the default channel while that is 0: the
// channel the live view's OSD editor works on.
int GetOsdEditChannel();
// The live-view channel and layout window count saved at the start of an
// area set-up (1 and 1 at start); whoever ends the set-up restores them.
int GetAreaSetupSavedChannel();
int GetAreaSetupSavedView();
void SetAreaSetupSaved(int view, int channel);

// The OSD values the OSD page edits, copied to and from a picture record.
struct OsdSettings {
    uint32_t nameShown;
    uint16_t nameX;
    uint16_t nameY;
    uint32_t dateShown;
    uint16_t dateX;
    uint16_t dateY;
    uint8_t dateFormat;
    uint8_t weekShown;
    uint8_t osdAttribute;
    uint8_t hourFormat;
};
OsdSettings TakeOsdSettings(const PictureConfig& record);
void PutOsdSettings(const OsdSettings& osd, PictureConfig* record);

// What the OSD boxes show while the live view places them: the channel
// name as the OSD page holds it (typed, perhaps not stored yet) and the
// page's date format (0..5), hour format (0 24 hours, 1 12 hours) and week
// switch. The OSD page hands it over when its set button starts the
// set-up; false when nothing was handed over since the last reset.
struct OsdBoxLook {
    char name[32];  // the record's name field: not always terminated
    uint8_t dateFormat;
    uint8_t hourFormat;
    uint8_t weekShown;
};
void SetOsdBoxLook(const OsdBoxLook& look);
bool GetOsdBoxLook(OsdBoxLook* look);
// The look a picture record gives its OSD boxes.
OsdBoxLook OsdBoxLookOf(const PictureConfig& record);

// The detection blocks the advanced page edits: the video-effect block,
// video loss, motion, tamper, the privacy-mask switch and rectangles, each
// copied whole.
struct DetectionSettings {
    uint8_t videoEffect[64];
    uint8_t videoLoss[268];
    uint8_t motion[1048];
    uint8_t tamper[276];
    uint32_t masksEnabled;
    AreaRect16 masks[PRIVACY_MASK_COUNT];
};
DetectionSettings TakeDetectionSettings(const PictureConfig& record);
void PutDetectionSettings(const DetectionSettings& detection, PictureConfig* record);
// The switches the page shows and the motion record-channel mask, inside
// an extract.
uint32_t DetectionMasksOn(const DetectionSettings& d);
uint16_t DetectionTamperOn(const DetectionSettings& d);
uint8_t DetectionMotionOn(const DetectionSettings& d);
uint32_t DetectionVideoLossOn(const DetectionSettings& d);
void SetDetectionSwitches(DetectionSettings* d, int masks, int tamper, int motion, int videoLoss);
uint64_t DetectionMotionRecordChannels(const DetectionSettings& d);
void SetDetectionMotionRecordChannels(DetectionSettings* d, uint64_t mask);
// 1 when the three arming schedules of the extract differ from the record's.
int DetectionSchedulesDiffer(const DetectionSettings& d, const PictureConfig& record);

// Reads a channel's record into a zeroed record (the engine may write
// nothing); the engine's result.
int ReadPictureRecord(int channel, PictureConfig* record);

// Everything back to its start value (tests, a restart of the application).
void ResetPictureSetState();
