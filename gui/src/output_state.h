// The state of the two outputs that the window system and the application
// share: the display ids, what each output shows (screen mode, the playback
// bar, login and PTZ windows, the live view's layout tables), who is logged
// in, and the device configuration the interface was started with.
//
// The window system reads these on every thread (the desktop picks its
// z-order and menus by them, the output switch moves them); the application's
// screens write them. Values other threads read are atomics; the rest belong
// to the GUI thread. ResetOutputState puts everything back as at start.
#pragma once

#include <cstdint>

#include "common.h"
#include "engine_port.h"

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

enum { FULL_SCREEN_NONE = 255 };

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

// The current output's half, or the half of an output id.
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
void SetLoginWindow(HWND hwnd);
HWND GetLoginWindow();
void SetPtzMenuOpen(int open);
int GetPtzMenuOpen();
void SetPlaybackOrigin(int kind, HWND hidden1, HWND hidden2);
void GetPlaybackOrigin(int* kind, HWND* hidden1, HWND* hidden2);
void SetCurUserLogin(int userIndex, int loginId);
// One output's user and login id (the main or the second id; another id
// changes nothing).
void SetUserLoginEx(int dispId, int userIndex, int loginId);
int GetCurUserIndex();
int GetCurLoginId();

// Both outputs.
void SetPreviewWindow(HWND hwnd);
HWND GetPreviewWindow();
void SetGuiReady(int ready);
int GetGuiReady();
void SetLoginState(int state);
int GetLoginState();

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

// The device configuration, read from the engine on first use.
DeviceConfig* GetDeviceConfig();
PendingDeviceConfig* GetPendingDeviceConfig();
// The screen size of an output under config: 0, or -1 (and 1024 x 768) for
// an unknown main-output mode.
int GetDispScreenSize(DeviceConfig config, int dispId, int* size);
void SetDateFormat(int format);
int GetDateFormat();
int GetDelayedNotifyMode();

// Puts every value above back to its initial value, as at program start.
void ResetOutputState();
