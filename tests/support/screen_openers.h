// Screens the whole-screen tables open that need something handed over
// first, each opened as its caller opens it: a log entry of a search, the
// format of the first disk, the device file lists of each use and the
// upgrade sheet (without a removable device they say so as they open), the
// alarm output chooser of each kind, the detection sensitivity of each edit
// mode and the key point dialogs. Each returns what the screen's modal run
// returns, and takes back what it handed over.
#pragma once

#include <cstdint>
#include <cstdio>

#include "alarm_out_chooser.h"
#include "device_file_dialog.h"
#include "disk_manager.h"
#include "engine_fixture.h"
#include "format_dialog.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "log_detail_dialog.h"
#include "ptz_pages.h"
#include "screen_harness.h"
#include "sensitivity_dialog.h"
#include "shared_screen_state.h"
#include "sys_update_dialog.h"

namespace screen_openers {

// A log entry as the engine finds one: a local login by the administrator.
inline void LogLoginEntry(LogEntry* entry, const LogSearchResult* /*result*/, int /*index*/, int /*zero*/) {
    if (entry == nullptr) return;
    entry->major = 3;
    entry->minor = 80;
    std::snprintf(entry->localUser, sizeof entry->localUser, "admin");
}

// The first entry of a log search over every record, read as that login.
inline int OpenLogEntry(HWND host) {
    EngineFindRecordFiles(0, 0, 0, INT32_MAX, GetLogSearchResult());
    SetSelectedLogIndex(0);
    EngineOverride login(&EngineOps::SearchLog, LogLoginEntry);
    return OpenLogDetailDialog(host);
}

inline int OpenFirstDiskFormat(HWND host) {
    ReloadDiskTable();
    SetSelectedDiskMask(1);
    const int result = OpenFormatDialog(host);
    ResetDiskManagerState();
    return result;
}

template <int Mode>
int OpenDeviceFiles(HWND host) {
    SetDevFilesMode(Mode);
    // Without a removable device the browser says so as it opens.
    if (EngineGetBackupDeviceCount() == 0) AnswerBoxOfOpening(IDOK);
    return OpenDeviceFileDialog(host);
}

// The upgrade sheet: without a removable device its local page says so as
// it opens.
inline int OpenUpgrade(HWND host) {
    if (EngineGetBackupDeviceCount() == 0) AnswerBoxOfOpening(IDOK);
    return OpenSysUpdateDialog(host);
}

template <int Mode>
int OpenOutputChooser(HWND host) {
    SetAlarmOutChooserMode(Mode);
    return OpenAlarmOutChooser(host);
}

// The live view opens it over itself, whatever window asks.
template <int Mode>
int OpenSensitivity(HWND /*host*/) {
    static PictureConfig record{};
    SetPicEditParam(&record);
    SetScreenMode(Mode);
    const int result = OpenSensitivityDialog(HWND_INVALID);
    SetScreenMode(SCREEN_MODE_LIVE);
    SetPicEditParam(nullptr);
    return result;
}

template <int Mode>
int OpenKeyPoints(HWND host) { return OpenKeyPointDialog(host, Mode); }

}  // namespace screen_openers
