// What the screens share besides the state store: the dialog registry (each
// search, result and settings dialog finds the others through it), the small
// hand-over values one screen leaves for the next, and the values kept once
// per output.
//
// How to use the registry: a screen stores its dialog at MSG_INITDIALOG
// (SetRecordSearchWindow (hDlg)) and HWND_INVALID on its own MSG_CLOSE. A
// stored window counts only while it is the same live window: once it is
// destroyed by any path (the common cancel step, Escape, a close-all) every
// getter answers HWND_INVALID, so a screen that forgot to clear its entry, or
// was ended without its MSG_CLOSE, never leaves a dangling handle behind.
//
// Per-output values: an accessor taking a display id uses the main output's
// copy when the id is GetMainDispDev(), the other copy for every other id;
// an accessor without an id uses the current output (GetCurDispDev()).
//
// Threads: everything here belongs to the GUI thread, except the values the
// desktop thread reads for the output switch and the power key (the switch
// permission, the message-box idle flag and window, the start-up notice
// windows), which are atomics.
#pragma once

#include <cstdint>

#include "common.h"

// ---- Dialog registry ----------------------------------------------------------
// Getters answer HWND_INVALID before the screen opened and after it closed.
HWND GetRecordSearchWindow();
void SetRecordSearchWindow(HWND hwnd);
HWND GetSearchResultWindow();
void SetSearchResultWindow(HWND hwnd);
HWND GetEventSearchWindow();
void SetEventSearchWindow(HWND hwnd);
HWND GetEventResultWindow();
void SetEventResultWindow(HWND hwnd);
HWND GetLogSearchWindow();
void SetLogSearchWindow(HWND hwnd);
// Nothing stores the backup list window in this system: always HWND_INVALID
// unless a test sets it.
HWND GetBackupListWindow();
void SetBackupListWindow(HWND hwnd);
HWND GetDisplaySetWindow();
void SetDisplaySetWindow(HWND hwnd);
// The start-up wizard's first page, its administrator password page and its
// date and time page.
HWND GetGuideWindow();
void SetGuideWindow(HWND hwnd);
HWND GetGuidePasswdWindow();
void SetGuidePasswdWindow(HWND hwnd);
HWND GetGuideTimeWindow();
void SetGuideTimeWindow(HWND hwnd);
HWND GetResolutionConfirmWindow();
void SetResolutionConfirmWindow(HWND hwnd);

// ---- Hand-over values ---------------------------------------------------------
// Setters return the value now stored.

// Where the record settings were opened from.
enum { RECORD_SET_FROM_SYSTEM_MENU = 0, RECORD_SET_FROM_PICTURE_SET = 1, RECORD_SET_FROM_GUIDE = 2 };
int SetRecordSetOrigin(int origin);
int GetRecordSetOrigin();  // 0 at start
// 1: the camera source dialog may edit channels (from the system menu);
// 0: from the start-up wizard. 1 at start.
int SetCamSourceEditable(int editable);
int GetCamSourceEditable();
// Whether the user may move the interface to the other output (1 at start).
// EnableDispSwitch also tells the window system (EnableSwitchDispDev).
int EnableDispSwitch(int enabled);
int GetDispSwitchEnabled();
// The configured time zone, a row of TimeZoneTable (time_zones.h); 27 (8:00)
// at start. An index outside the table is refused and the old one kept.
int SetTimeZoneIndex(int index);
int GetTimeZoneIndex();
// The channel-right kind 0..7 the channel-rights chooser edits (user_rights.h);
// a kind outside 0..7 is refused and the old one kept. 0 at start.
int SetChanRightKind(int kind);
int GetChanRightKind();
// A model-variant flag nothing in this system sets: while 1, VGA output mode
// 10 stands for 1024 x 768 in place of 3. 0 at start.
int GetVariantFlag();
int SetVariantFlag(int flag);

// ---- The removable-device browser -------------------------------------------------
// What the screen that opens the device file browser tells it (written just
// before it opens; read by the browser and, after a device file played, by
// the playback bar). backup_device.h has the device selection itself.

// What the browser is opened for (0 at start).
enum DevFilesMode : int {
    DEV_FILES_CONFIG = 0,      // configuration import and export (maintenance menu)
    DEV_FILES_UPGRADE = 1,     // an upgrade file (upgrade page)
    DEV_FILES_LOG_EXPORT = 2,  // log export (log search results)
    DEV_FILES_BACKUP = 3,      // record backup (record search results, playback clip)
};
int SetDevFilesMode(int mode);
int GetDevFilesMode();
// 1 when the backup comes from a playback clip, 0 from the record search
// results (0 at start).
int SetBackupFromClip(int fromClip);
int GetBackupFromClip();
// Which result screen opened the browser (1 at start).
enum DevFilesSource : int {
    DEV_FILES_FROM_RECORD_RESULTS = 1,
    DEV_FILES_FROM_EVENT_RESULTS = 2,
    DEV_FILES_FROM_BACKUP_LIST = 3,
};
int SetDevFilesSource(int source);
int GetDevFilesSource();
// The selected device's free size in megabytes, 64 bits as two words (0 at
// start).
void SetBackupDevFreeSize(uint32_t low, uint32_t high);
int64_t GetBackupDevFreeSize();
// The dialog whose file list (list view 4155) the name sort compares; the
// browser stores itself when it opens. HWND_INVALID once it is gone.
void SetFileListDialog(HWND dialog);
HWND GetFileListDialog();

// ---- Per-output values ----------------------------------------------------------
// The playback selection panel / the playback bar is shown (1 at start).
int SetPbSelectShownEx(int dispId, int shown);
int GetPbSelectShownEx(int dispId);
int SetPlaybackBarShownEx(int dispId, int shown);
int GetPlaybackBarShownEx(int dispId);
// That output's start-up attention notice (HWND_INVALID: none) and the ticks
// of its countdown.
void SetPanelOpenWindowEx(int dispId, HWND hwnd);
HWND GetPanelOpenWindowEx(int dispId);
int SetPanelOpenCountEx(int dispId, int count);
int GetPanelOpenCountEx(int dispId);
// The notice's countdown timer: TIMER_PANELOPEN for the main output,
// TIMER_PANELOPEN + 1 for the other.
int GetPanelOpenTimerId(int dispId);
// The message boxes over playback (hints.h explains them): the idle flag, 1
// while no non-blocking box is open over playback on that output, and the
// current output's open non-blocking box. SetPlaybackBoxIdle, which also
// clears the playback bar's hints, is in hints.h.
void StorePlaybackBoxIdle(int dispId, int idle);
int GetPlaybackBoxIdleEx(int dispId);
void SetMsgBoxWindow(HWND hwnd);
HWND GetMsgBoxWindow();
HWND GetMsgBoxWindowEx(int dispId);

// ---- PTZ run flags ------------------------------------------------------------
// Clears the cruise, track and track-record flags of channel 1..32, or of
// every channel for 0; any other channel changes nothing.
void ClearChanPtzRunStates(int channel);

// Puts every value above back to its start value (tests, and a restart of
// the application).
void ResetSharedScreenState();
