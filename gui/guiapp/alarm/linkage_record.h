// The record the alarm handling sheet edits, by linkage source kind: an
// alarm input's AlarmInConfig (GetAlarmInEditParam) or a channel's
// PictureConfig (GetPicEditParam) for tamper, motion and video loss. The
// sheet edits it in place and keeps a backup that Cancel puts back.
// GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common.h"
#include "gui_engine.h"

enum LinkageSourceKind : int {
    LINKAGE_SOURCE_ALARMIN = 3,
    LINKAGE_SOURCE_TAMPER = 5315,
    LINKAGE_SOURCE_MOTION = 5316,
    LINKAGE_SOURCE_VIDEOLOSS = 5317,
};

// The parts of the source record; every pointer NULL when the caller left
// no record (or the kind is unknown), recordChannels NULL for the kinds
// without record channels.
struct LinkageParts {
    void* record;
    size_t size;  // 600 or 1760
    AlarmLinkage* linkage;
    WeekSchedule* schedule;
    uint64_t* recordChannels;
};

// The kind the open sheet edits (read from GetLinkageSource when it opens);
// setting it clears the backups.
int GetLinkageKind();
void SetLinkageKind(int kind);
LinkageParts GetLinkageParts();
// The parts of the record a kind edits.
LinkageParts GetLinkagePartsOf(int kind);
// 1: copies the record into the backup; 0: the backup back into the record.
void BackupLinkageRecord(int flag);
// The backup back into the record, then MSG_CLOSE to the page's sheet.
void CancelLinkageSheet(HWND page);
