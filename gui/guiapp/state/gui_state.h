// The application state store: one DispState per output, the global
// AppState, the cached device records, with their accessors and a few
// utilities every screen uses. The state that the window system reads as
// well (display ids, screen modes, the login and playback-bar windows, the
// live-view tables, the device configuration) is the window system's, in
// output_state.h, which this header brings along.
//
// The store takes no locks: its fields belong to the GUI thread, and the
// sequence states that other threads read are atomics.
#pragma once

#include <cstdint>

#include "common.h"
#include "gui_engine.h"
#include "output_state.h"

enum { PREVIEW_LAYOUT_BASE = 4363, PREVIEW_LAYOUT_ONE = 4364 };
enum { PTZ_CHANNEL_MAX = 32 };

// Per-output state.
void SetPtzMenuWindow(HWND hwnd);
HWND GetPtzMenuWindow();
void SetPtzSetWindow(HWND hwnd);
void SetPreviewLayout(int layout);
int GetPreviewLayout();
void SetPreviewLayoutEx(int dispId, int layout);
int GetPreviewLayoutEx(int dispId);
void SetPlaybackTimeRange(int start, int stop);
void GetPlaybackTimeRange(int* start, int* stop);
void SetPlaybackErrDetail(int number);
int GetPlaybackErrDetail();
void SetPicEditActive(int active);
int GetPicEditActive();
void SetSequenceStateEx(int state, int dispId);
int GetSequenceStateEx(int dispId);

// Global state.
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
void SetLoginRequired(int required);
int GetLoginRequired();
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

// Cached records and shared results.
DeviceAbility* GetDeviceAbility();
UserConfig* GetUserConfig();
LogSearchResult* GetLogSearchResult();
char* GetClearedTextBuffer();
enum { SHARED_TEXT_LEN = 128 };

// Utilities.
int GetCurScreenWidth();
int GetCurScreenHeight();
int GetScreenWidthEx(int dispId);
int GetScreenHeightEx(int dispId);
int GetCurFontHeight();
int GetCurCharSize();
int GetCurMenuWinWidth();
int GetCurMenuWinHeight();
uint16_t GetEngineDeviceType();
// Writes at most FORMAT_DATE_TEXT_LEN bytes, terminator included.
enum { FORMAT_DATE_TEXT_LEN = 16 };
void FormatDateText(char* buffer, int year, int month, int day);
int GetDaysInMonth(int year, int month);
int MaxOf4(int a, int b, int c, int d);
int MinOf4(int a, int b, int c, int d);

// Puts every field back to its initial value, as at program start, the
// window system's output state included (at the stop of a run, and in
// tests).
void ResetStateStore();
