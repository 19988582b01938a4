// The application state store: the display ids, one DispState per output, the
// global AppState, the cached device records and the live-view tables, with
// their accessors and a few utilities every screen uses.
//
// The store takes no locks. Values that other threads read (display ids,
// screen modes, the login and playback-bar windows, the login state) are
// atomics; every other field belongs to the GUI thread.
#pragma once

#include <cstdint>

#include "common.h"
#include "gui_engine.h"

enum { DISP_DEV_CVBS = 1, DISP_DEV_VGA = 3 };

// What an output is showing.
enum ScreenMode {
    SCREEN_MODE_LIVE = 0,
    SCREEN_MODE_GUIDE = 1,
    SCREEN_MODE_PTZ = 2,
    SCREEN_MODE_IMAGE_ADJUST = 3,
    SCREEN_MODE_OSD_EDIT = 4,
    SCREEN_MODE_MASK_EDIT = 6,
    SCREEN_MODE_TAMPER_EDIT = 7,
    SCREEN_MODE_MOTION_EDIT = 8,
    SCREEN_MODE_PLAYBACK = 9,
    SCREEN_MODE_ZOOM = 10,
    SCREEN_MODE_IDLE_RETURN = 11,
    SCREEN_MODE_LOCKED = 12,
};

// Where playback was entered from.
enum {
    PLAYBACK_FROM_LIVE = 0,
    PLAYBACK_FROM_RECORD_SEARCH = 1,
    PLAYBACK_FROM_SEARCH_RESULT = 3,
    PLAYBACK_FROM_DEVICE_FILE = 4,
    PLAYBACK_FROM_LOG = 5,
    PLAYBACK_FROM_EVENT = 7,
};

enum { PREVIEW_LAYOUT_BASE = 4363, PREVIEW_LAYOUT_ONE = 4364 };
enum { PTZ_CHANNEL_MAX = 32, FULL_SCREEN_NONE = 255 };

// The pending device configuration: while valid is non-zero, screen sizes come
// from it.
struct PendingDeviceConfig {
    int32_t valid;
    DeviceConfig config;
};

// Display ids.
int GetCurDispDev();
void SetCurDispDev(int id);
int GetMainDispDev();
void SetMainDispDev(int id);
int GetCvbsDispDev();
void SetCvbsDispDev(int id);
int GetVgaDispDevId();

// Per-output state.
void SetScreenMode(int mode);
int GetScreenMode();
void SetScreenModeEx(int mode, int dispId);
int GetScreenModeEx(int dispId);
void SetPlaybackBarWindow(HWND hwnd);
HWND GetPlaybackBarWindowEx(int dispId);
void SetPbSelectWindow(HWND hwnd);
HWND GetPbSelectWindow();
void SetPtzCtrlWindow(HWND hwnd);
HWND GetPtzCtrlWindow();
void SetPtzMenuWindow(HWND hwnd);
HWND GetPtzMenuWindow();
void SetPtzSetWindow(HWND hwnd);
void SetLoginWindow(HWND hwnd);
HWND GetLoginWindow();
void SetPtzMenuOpen(int open);
int GetPtzMenuOpen();
void SetPreviewLayout(int layout);
int GetPreviewLayout();
void SetPreviewLayoutEx(int dispId, int layout);
int GetPreviewLayoutEx(int dispId);
void SetPlaybackOrigin(int kind, HWND hidden1, HWND hidden2);
void GetPlaybackOrigin(int* kind, HWND* hidden1, HWND* hidden2);
void SetPlaybackTimeRange(int start, int stop);
void GetPlaybackTimeRange(int* start, int* stop);
void SetCurUserLogin(int userIndex, int loginId);
int GetCurUserIndex();
int GetCurLoginId();
void SetPlaybackErrDetail(int number);
int GetPlaybackErrDetail();
void SetPicEditActive(int active);
int GetPicEditActive();
void SetSequenceStateEx(int state, int dispId);
int GetSequenceStateEx(int dispId);

// Global state.
void SetPreviewWindow(HWND hwnd);
HWND GetPreviewWindow();
void SetMainMenuWindow(HWND hwnd);
HWND GetMainMenuWindow();
void SetSysMenuWindow(HWND hwnd);
HWND GetSysMenuWindow();
void SetMaintainMenuWindow(HWND hwnd);
HWND GetMaintainMenuWindow();
void SetCamSourceWindow(HWND hwnd);
HWND GetCamSourceWindow();
void SetPictureSetWindow(HWND hwnd);
HWND GetPictureSetWindow();
void SetSysInfoHddListWindow(HWND hwnd);
void SetGuiReady(int ready);
int GetGuiReady();
void SetLoginRequired(int required);
int GetLoginRequired();
void SetLoginState(int state);
int GetLoginState();
void SetChanMenuDirty(int dirty);
int GetChanMenuDirty();
void SetLangSwitching(int switching);
int GetLangSwitching();
void SetPtzDragState(int state);
int GetPtzDragState();
void SetPtzMenuStartPage(int page);
int GetPtzMenuStartPage();
void SetOsdEditBox(int box);
int GetOsdEditBox();
void SetPlayFileIndex(int index);
int GetPlayFileIndex();
void SetPlayFileCount(int count);
int GetPlayFileCount();
void SetFoundFileCount(int count);
int GetFoundFileCount();
void SetSelectedLogIndex(int index);
int GetSelectedLogIndex();
void SetFormatTarget(int target);
int GetFormatTarget();
void SetAlarmOutChooserMode(int mode);
int GetAlarmOutChooserMode();
void SetAlarmInEditParam(void* record);
void* GetAlarmInEditParam();
void SetPicEditParam(void* record);
void* GetPicEditParam();
void SetMainMenuBitmaps(void* table);
void* GetMainMenuBitmaps();
void SetSystemMenuBitmaps(void* table);
void* GetSystemMenuBitmaps();
void SetShutdownBitmaps(void* table);
void* GetShutdownBitmaps();
void SetResultPlayBitmaps(void* bitmaps);
void* GetResultPlayBitmap();
void SetSearchRecordType(uint8_t type);
void SetSearchFileStatus(uint8_t status);
int GetBackupProgressStyle();
int GetPtzCtrlStartValue();

void SetEditUser(int mode, int row);
int GetEditUser(int* row);
void SetIpcEditChannel(int mode, int channel);
void GetIpcEditChannel(int* mode, int* channel);
void SetAlarmEditItem(int mode, int number);
void GetAlarmEditItem(int* mode, int* number);
int SetLinkageSource(int number, int kind);
int GetLinkageSource(int* number, int* kind);
int SetPicEditTarget(int channel, void* record);
void* GetPicEditTarget(int* channel);

// PTZ run flags of the current output's selected PTZ channel (1..32); a
// channel outside that range is refused: setters do nothing, getters give 0.
void SetChanCruiseRunning(int running);
int GetChanCruiseRunning();
void SetChanTrackRunning(int running);
int GetChanTrackRunning();
void SetChanTrackRecording(int recording);
int GetChanTrackRecording();
// Clears the three flags of one channel 1..32; another channel is refused.
void ClearPtzRunFlags(int channel);

// Live-view tables by output id 1..3; another id is refused and reads as the
// table's initial value.
int GetCurPtzChannel();
int GetOutputPtzChannel(int dispId);
void SetCurPtzChannel(int channel);
int GetOutputLayoutMode(int dispId);
int GetOutputLayoutModeCopy(int dispId);
int GetCurLayoutPage();
int GetOutputLayoutPage(int dispId);
int GetCurFullScreenChannel();
int GetOutputFullScreenChannel(int dispId);
int ResetCurFullScreenChannel();
int GetCurLayoutWindowCount();

// Cached records and shared results.
DeviceAbility* GetDeviceAbility();
UserConfig* GetUserConfig();
DeviceConfig* GetDeviceConfig();
LogSearchResult* GetLogSearchResult();
char* GetClearedTextBuffer();
enum { SHARED_TEXT_LEN = 128 };

// Values the application core keeps in the store.
void SetDateFormat(int format);
int GetDateFormat();
PendingDeviceConfig* GetPendingDeviceConfig();

// Utilities.
int GetCurScreenWidth();
int GetCurScreenHeight();
int GetScreenWidthEx(int dispId);
int GetScreenHeightEx(int dispId);
int GetDispScreenSize(DeviceConfig config, int dispId, int* size);
int GetCurFontHeight();
int GetCurCharSize();
int GetCurMenuWinWidth();
int GetCurMenuWinHeight();
uint16_t GetEngineDeviceType();
int GetDelayedNotifyMode();
// Writes at most FORMAT_DATE_TEXT_LEN bytes, terminator included.
enum { FORMAT_DATE_TEXT_LEN = 16 };
void FormatDateText(char* buffer, int year, int month, int day);
int GetDaysInMonth(int year, int month);
int MaxOf4(int a, int b, int c, int d);
int MinOf4(int a, int b, int c, int d);

// Puts every field back to its initial value, as at program start (tests).
void ResetStateStore();
