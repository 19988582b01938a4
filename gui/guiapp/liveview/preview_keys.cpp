// The live view's key handler (see preview_keys.h): the sequence, the pages
// and layouts, the channel keys with their two-digit entry, the keys that
// open screens from the live view, and the editors' keys by screen mode.
#include "preview_keys.h"

#include <cstring>

#include "alarm_exception_dialog.h"
#include "app_messages.h"
#include "area_edit_state.h"
#include "area_editors.h"
#include "config.h"
#include "gui_state.h"
#include "hints.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_picture.h"
#include "live_restart.h"
#include "live_sequence.h"
#include "login_dialog.h"
#include "main_menu.h"
#include "manual_record_dialog.h"
#include "model_checks.h"
#include "panel_open_dialog.h"
#include "playback_bar.h"
#include "playback_state.h"
#include "playback_tiles.h"
#include "ptz_control.h"
#include "picture_set_state.h"
#include "sensitivity_dialog.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window_dialogs.h"
#include "window_paint.h"

namespace {

// The three editors that share g_areaRegions, the keyboard cursor and the rubber band. The OSD
// editor is not one of them: Esc, the arrows and PANEL_KEY_NEXT treat it apart.
bool IsAreaEditorMode(int mode) {
    return mode == SCREEN_MODE_MASK_EDIT || mode == SCREEN_MODE_TAMPER_EDIT || mode == SCREEN_MODE_MOTION_EDIT;
}

bool OnMainOutput() { return GetCurDispDev() == GetMainDispDev(); }

int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

const char* Caption(const char* section, const char* key) {
    // Null when the layout has no such record, and also when the record has no caption, so callers
    // test the result before they use it.
    CtrlInfo* info = nullptr;
    return GetCtrlInfo(section, key, &info) == 1 && info ? info->caption : nullptr;
}

// ---- The sequence and the live screens ----

void ToggleSequenceKey(HWND hwnd) {
    const int output = GetCurDispDev();
    PreviewConfig config{};
    EngineGetPreviewConfig(output, &config);
    // A running sequence is stopped before the dwell time is looked at, so it can be ended even
    // when the dwell time has since become 0.
    if (GetSequenceStateEx(output) == 1) {
        SwitchLiveSequence(output, false);
        return;
    }
    // A dwell time of 0 gives the hint on the main output alone; on another output the start goes
    // through to SwitchLiveSequence.
    if (config.dwellTime == 0 && OnMainOutput()) {
        ShowHint(hwnd, "preview", "sequencehint");
        return;
    }
    SwitchLiveSequence(output, true);
}

void StepPageKey(int scancode) {
    // ArrowKey passes nothing but the four arrows here, so whatever is not Up or Left pages
    // forward.
    const bool back = scancode == KEY_UP || scancode == KEY_LEFT;
    StepLivePage(GetPreviewLayout(), GetCurDispDev(), back ? EnginePreviewPrevPage : EnginePreviewNextPage);
}

// ---- Leaving a mode with Esc ----

void LeaveAreaEditor(HWND hwnd, int mode) {
    if (mode == SCREEN_MODE_MOTION_EDIT) {
        // The motion editor's exit stops the test and its timer itself.
        ExitMotionEditor(hwnd);
    } else {
        // The mask and tamper exit does not cover the timer and the motion test, so they are ended
        // here. Clearing the engine's callback keeps it from reporting into an editor that is
        // gone.
        ExitMaskTamperEditor(hwnd);
        KillTimer(hwnd, TIMER_REFRESH);
        StopMotionTestDisplay();
        EngineSetMotionTestCallback(nullptr);
    }
    // The slots are shared by the three editors: a region left marked here would turn up in the
    // next editor opened.
    for (AreaRegion& region : g_areaRegions) region.used = region.saved = 0;
}

void EscapeKey(HWND hwnd, int mode) {
    // Cursor and rubber band are dropped before the exit and in every mode. In live view, playback
    // and PTZ mode this is all that Esc does here.
    g_areaKeyCursor = 0;
    g_areaRubberBand = 0;
    if (mode == SCREEN_MODE_ZOOM) EndLiveZoom(hwnd);
    else if (IsAreaEditorMode(mode)) LeaveAreaEditor(hwnd, mode);
    else if (mode == SCREEN_MODE_OSD_EDIT) ExitOsdEditor(hwnd);
}

// ---- Keys that open screens ----

void MenuKey(HWND hwnd, int mode) {
    // On another output the menu key does nothing, in the editors too.
    if (!OnMainOutput()) return;
    if (mode == SCREEN_MODE_LIVE) {
        if (RequireLogin(hwnd)) OpenMainMenu(hwnd);
    } else if (mode == SCREEN_MODE_MOTION_EDIT || mode == SCREEN_MODE_TAMPER_EDIT) {
        OpenSensitivityDialog(hwnd);
        // The restart takes the sensitivity from the edit target, so it has to follow the dialog.
        // The tamper editor has no test to restart.
        if (mode == SCREEN_MODE_MOTION_EDIT) RestartMotionTest();
    }
}

void NoticeKey(HWND hwnd) {
    // The engine leaves the field unwritten: cleared, the notice is on.
    WizardConfig wizard{};
    EngineGetWizardConfig(&wizard);
    if (wizard.panelNoticeOff == 0) OpenPanelOpenDialog(hwnd);
}

void RecordKey(HWND hwnd) {
    if (!OnMainOutput()) return;
    // The && keeps the order: the right is checked for the user who has just logged in, and a
    // refused login asks for no right. 0 from CheckUserRight means granted.
    if (RequireLogin(hwnd) && CheckUserRight(hwnd, USER_RIGHT_LOCAL_RECORD, 0) == 0) OpenManualRecordDialog(hwnd);
    // Reached on a refused login or right as well as after the dialog, so the live view is told to
    // resume in each case.
    NotifyLiveViewResume();
}

void AlarmKey(HWND hwnd) {
    if (GetDeviceConfig()->eventHint == 0) return;
    // Starts out all zero: if no hint rectangle is filled in, top stays 0 and no dialog opens.
    Rect hint{};
    GetEventHintRect(GetCurDispDev(), &hint);
    if (hint.top > 0) OpenAlarmExceptionDialog(hwnd);
}

// ---- Channel keys ----

// The hint for a channel that is not enabled, told to the PTZ panel when
// it is up.
void ShowChannelHint(HWND hwnd, int channel) {
    char name[CHAN_NAME_TEXT_LEN] = {};
    FormatChanName(channel, name);
    char text[128] = {};
    // The format with the channel's name comes first, the plain caption is the fallback. With
    // neither, the text stays empty.
    if (const char* format = GetCtrlFormat("preview", "channelhint")) FormatTextCut(text, sizeof text, format, name);
    else if (const char* plain = Caption("preview", "channelhint")) CopyTextCut(text, sizeof text, plain);
    // The panel is told of the hint only while no PTZ menu window is open over it.
    const bool ptz = GetScreenMode() == SCREEN_MODE_PTZ && GetPtzMenuWindow() == HWND_INVALID;
    const HWND panel = GetPtzCtrlWindow();
    if (ptz && panel != HWND_INVALID) PostMessage(panel, MSG_PTZ_HINT_BEGIN, 0, 0);
    // The flag is up just for the ShowHintText call. The two messages to the panel are posted, not
    // sent, so the panel handles them when its queue is next served.
    SetPtzHintFlag(1);
    ShowHintText(hwnd, text);
    SetPtzHintFlag(0);
    if (ptz && panel != HWND_INVALID) PostMessage(panel, MSG_PTZ_HINT_END, 0, 0);
}

bool ModeShowsChannels(int mode) {
    // In the other modes, the zoom and the editors, SelectChannelKey and SingleKey skip the test
    // whether the analog channel is enabled.
    return mode == SCREEN_MODE_LIVE || mode == SCREEN_MODE_PLAYBACK || mode == SCREEN_MODE_PTZ;
}

// Two-key entry: more than 9 channels on a panel without doubled digit keys.
bool TwoDigitEntry() {
    // The sum takes the build's analog maximum, not the device's own count. At 9 one key still
    // names every channel; from 10 on two keys are needed.
    return GetPanelDoubledDigit() == 0 && MAX_ANALOG_CHANNELS + EngineGetIpChannelCount() > 9;
}

void TwoDigitKey(HWND hwnd, int scancode, int d) {
    int first = 0;
    if (!GetPendingChannelDigit(&first)) {
        // The 0 key arrives with d = 10 (140 - 130), so it is turned into the digit 0 before it is
        // stored.
        SetPendingChannelDigit(scancode == PANEL_KEY_DIGIT_0 ? 0 : d);
        return;
    }
    // Dropped before the channel is selected: a refused channel then leaves no old digit to be
    // joined with the next key.
    ClearPendingChannelDigit();
    if (first == 0) {
        // A leading 0 makes a one-digit channel: 0 then 5 selects channel 5, while 0 then 0
        // selects nothing.
        if (scancode != PANEL_KEY_DIGIT_0) SelectChannelKey(hwnd, d);
    } else {
        // Keys 1 and 2 give 10 * 1 + 2 = 12; keys 1 and 0 give 10. The 0 key is a case of its own
        // because its d is 10, which would make the second example 20.
        SelectChannelKey(hwnd, scancode == PANEL_KEY_DIGIT_0 ? 10 * first : 10 * first + d);
    }
}

void SingleKey(HWND hwnd, int d, bool ip) {
    const int mode = GetScreenMode();
    // The analog count and the enabled test apply to analog channels alone; for an IP channel
    // ChannelKey has already tested the engine's mask.
    if (!ip && d > AnalogCount()) return;
    if (!ip && ModeShowsChannels(mode) && !EngineIsAnalogChannelEnabled(d)) {
        ShowChannelHint(hwnd, d);
        return;
    }
    // Live view refuses a channel that is not in the current output's layout and says so with a
    // hint. Playback and PTZ mode do not ask this.
    if (mode == SCREEN_MODE_LIVE && !IsChanInLayout(GetCurDispDev(), d)) {
        ShowHint(hwnd, "preview", "chanhint_prevdisable");
        return;
    }
    if (mode == SCREEN_MODE_PTZ && CheckUserRight(hwnd, USER_RIGHT_LOCAL_PTZ, d) != 0) return;
    ShowChannelFullScreen(d);
}

void ChannelKey(HWND hwnd, int scancode) {
    // Numbers the keys from 1: scancode 131 gives 1 and 146 gives 16.
    int d = scancode - (PANEL_KEY_CHANNEL_1 - 1);
    const bool ip = EngineHasIpChannels() != 0;
    if (ip) {
        uint32_t mask = 0;
        EngineGetIpChannelMask(&mask);
        // Bit 0 is IP channel 1. With d between 1 and 16 the shift stays between 0 and 15, inside
        // the 32-bit mask.
        if ((mask >> (d - 1) & 1) == 0) return;
        // IP channels are numbered after the analog ones: with 4 analog channels, key 2 means
        // channel 6.
        d += AnalogCount();
        scancode += AnalogCount();
    }
    if (TwoDigitEntry()) TwoDigitKey(hwnd, scancode, d);
    else SingleKey(hwnd, d, ip);
}

// ---- The editors' keys ----

void MultiKey(HWND hwnd, int mode) {
    if (mode == SCREEN_MODE_LIVE) SwitchLiveLayout(NextLiveLayout(GetPreviewLayout()));
    // As the menu's "whole picture": by camera kind, grid or rectangles.
    else if (mode == SCREEN_MODE_MOTION_EDIT) SetWholeMotionArea(hwnd);
}

void ClearKey(HWND hwnd, int mode) {
    // As the menus' "nothing" (motion), "delete" (tamper: wherever the
    // pointer is) and "delete all" (mask).
    if (mode == SCREEN_MODE_MOTION_EDIT) ClearMotionArea(hwnd);
    else if (mode == SCREEN_MODE_TAMPER_EDIT) DeleteRegionAtPointer(hwnd);
    else if (mode == SCREEN_MODE_MASK_EDIT) DeleteAllRegions(hwnd);
}

// There are two boxes, 0 and 1. Any current value other than 0 leads back to box 0.
void NextBoxKey(HWND hwnd) { SelectOsdEditBox(hwnd, GetOsdEditBox() == 0 ? 1 : 0); }

void ArrowKey(HWND hwnd, int mode, int scancode) {
    if (mode == SCREEN_MODE_LIVE) {
        StepPageKey(scancode);
    } else if (mode == SCREEN_MODE_ZOOM) {
        // A key moves along one axis, the other step being 0: Left gives (-8, 0) and Down gives
        // (0, 2). The sideways step is four times the vertical one.
        const int dx = scancode == KEY_LEFT ? -8 : scancode == KEY_RIGHT ? 8 : 0;
        const int dy = scancode == KEY_UP ? -2 : scancode == KEY_DOWN ? 2 : 0;
        MoveZoomWindow(hwnd, dx, dy);
    } else if (mode == SCREEN_MODE_OSD_EDIT) {
        const int dx = scancode == KEY_LEFT ? -16 : scancode == KEY_RIGHT ? 16 : 0;
        const int dy = scancode == KEY_UP ? -16 : scancode == KEY_DOWN ? 16 : 0;
        MoveOsdEditBox(hwnd, dx, dy);
    } else if (IsAreaEditorMode(mode)) {
        MoveAreaKeyCursor(hwnd, scancode);
    }
}

// The keys of one screen mode; the channel keys and Esc act in every mode.
void ModeKey(HWND hwnd, int mode, int scancode) {
    // Keys that mean something in live view alone are tested against this here. The menu, layout,
    // clear and arrow keys take the mode along and choose for themselves.
    const bool live = mode == SCREEN_MODE_LIVE;
    switch (scancode) {
    case KEY_ENTER:
        if (live) ToggleSequenceKey(hwnd);
        else if (IsAreaEditorMode(mode)) AreaEnterKey(hwnd);
        break;
    case KEY_UP:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_DOWN: ArrowKey(hwnd, mode, scancode); break;
    case PANEL_KEY_MENU: MenuKey(hwnd, mode); break;
    case PANEL_KEY_NOTICE:
        if (live) NoticeKey(hwnd);
        break;
    case PANEL_KEY_SELECT:
        if (IsAreaEditorMode(mode)) ToggleAreaKeyCursor(hwnd);
        break;
    case PANEL_KEY_PLAY:
        if (live) StartLivePlaybackKey(hwnd);
        break;
    case PANEL_KEY_RECORD:
        if (live) RecordKey(hwnd);
        break;
    case PANEL_KEY_PTZ:
        if (live) EnterPtzKey(hwnd);
        break;
    case PANEL_KEY_MULTI: MultiKey(hwnd, mode); break;
    case PANEL_KEY_CLEAR: ClearKey(hwnd, mode); break;
    case PANEL_KEY_NEXT:
        if (mode == SCREEN_MODE_OSD_EDIT) NextBoxKey(hwnd);
        break;
    case PANEL_KEY_ALARM:
        if (live) AlarmKey(hwnd);
        break;
    default: break;
    }
}

// The page's first channel for instant playback and PTZ: 256 (an empty
// page) stands for no channel.
int PageChannel() {
    const int c = GetPageFirstChannel(GetCurDispDev(), LayoutIdToTileCount(GetPreviewLayout()));
    // Passing 256 on would make EnterPtzOnChannel take it for an IP channel, as it lies above the
    // analog count. -2 skips both its right check and its online test.
    return c == LIVE_PAGE_EMPTY ? -2 : c;
}

}  // namespace

void HandlePreviewKey(HWND hwnd, int /*message*/, WPARAM wParam, LPARAM /*lParam*/) {
    const int scancode = static_cast<int>(wParam);
    // Read once, before anything runs: a handler may change the screen mode, yet the key is still
    // treated by the mode it was pressed in.
    const int mode = GetScreenMode();
    if (scancode == KEY_ESC) EscapeKey(hwnd, mode);
    else if (scancode >= PANEL_KEY_CHANNEL_1 && scancode <= PANEL_KEY_CHANNEL_16) ChannelKey(hwnd, scancode);
    else ModeKey(hwnd, mode, scancode);
}

int SelectChannelKey(HWND hwnd, int channel) {
    // IP channels lie above the analog count and so end here with -1, without a hint.
    if (channel > AnalogCount()) return -1;
    const int mode = GetScreenMode();
    if (ModeShowsChannels(mode) && !EngineIsAnalogChannelEnabled(channel)) {
        ShowChannelHint(hwnd, channel);
        return -1;
    }
    if (mode == SCREEN_MODE_PTZ && CheckUserRight(hwnd, USER_RIGHT_LOCAL_PTZ, channel) == -1) return -1;
    ShowChannelFullScreen(channel);
    return 0;
}

int StartLivePlaybackKey(HWND hwnd) {
    const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
    // The bar and the mode are tested before the login, so a key that could not start playback
    // brings up no login. Both HWND_INVALID and null count as no bar.
    if ((bar != HWND_INVALID && bar != nullptr) || GetScreenMode() != SCREEN_MODE_LIVE) return -1;
    if (!RequireLogin(hwnd)) return -1;
    const int c = PageChannel();
    // With no channel on the page there is no right to ask for, and playback is started with -2.
    if (c == -2 || CheckUserRight(hwnd, USER_RIGHT_LOCAL_PLAYBACK, c) == 0) {
        StartInstantPlayback(c);
        CreatePlaybackBar(hwnd);
        return 0;
    }
    // Reached only when the playback right was refused; the earlier returns leave the live view as
    // it was.
    NotifyLiveViewResume();
    return -1;
}

namespace {

// PTZ mode for a channel (-2: none chosen), as the PTZ key and the popup's
// PTZ control enter it: the channel's PTZ right, an IP channel online.
int EnterPtzOnChannel(HWND hwnd, int c, bool byKey) {
    const int analog = AnalogCount();
    if (c != -2 && CheckUserRight(hwnd, USER_RIGHT_LOCAL_PTZ, c) != 0) {
        NotifyLiveViewResume();
        return -1;
    }
    // The engine counts IP channels from 1: with 4 analog channels, channel 6 is tested as IP
    // channel 2. A c of -2 never gets into this test.
    if (c > analog && !EngineIsIpChannelOnline(c - analog)) {
        ShowSwitchChannelHint(hwnd);
        NotifyLiveViewResume();
        return -1;
    }
    // Channel and mode are set before the repaint, because the picture drawn there is that of the
    // camera steered.
    SetCurPtzChannel(c);
    if (byKey) ResetCurFullScreenChannel();
    SetScreenMode(SCREEN_MODE_PTZ);
    // The camera steered fills the output while PTZ control lasts.
    RepaintLivePicture(GetCurDispDev());
    // The overload without arguments, not EnterPtzKey(hwnd) below, which calls this function.
    if (byKey) EnterPtzKey();
    CreatePtzControlWindow(hwnd);
    // Entered by key with GetMouseState at 0, the panel is created but hidden, and a hint on the
    // output takes its place.
    if (byKey && GetMouseState() == 0) {
        const HWND panel = GetPtzCtrlWindow();
        if (panel != HWND_INVALID) ShowWindow(panel, SW_HIDE);
        if (const char* hint = Caption("ptzcontrol", "ptzhint")) EngineShowOutputHint(GetCurDispDev(), hint, 1);
    }
    return 0;
}

}  // namespace

int EnterPtzKey(HWND hwnd) {
    // Outside live view the || stops before the login, so the key asks for none there.
    if (GetScreenMode() != SCREEN_MODE_LIVE || !RequireLogin(hwnd)) return -1;
    return EnterPtzOnChannel(hwnd, PageChannel(), true);
}

int OpenPtzControlAt(HWND hwnd, int x, int y) {
    const int c = GetChannelAtPoint(x, y);
    // A point on no tile falls back to the page's first channel, which may itself be -2. Screen
    // mode and login are not looked at here.
    return EnterPtzOnChannel(hwnd, c != LIVE_NO_TILE ? c : PageChannel(), false);
}

void InvalidateZoomArea(HWND hwnd) {
    const Rect zoomArea = GetZoomPaintArea();
    PrevInvalidateRect(hwnd, &zoomArea, TRUE);
}

void EndLiveZoom(HWND hwnd) {
    const int output = GetCurDispDev();
    // Comes first, so the zoom area is read while the zoom is still on.
    InvalidateZoomArea(hwnd);
    SetScreenMode(SCREEN_MODE_LIVE);
    EnginePreviewZoomOff(GetLiveZoomChannel());
    EngineStopPreview(output);
    // Has to precede ApplyLiveLayout, so that the layout starts again without a channel still
    // marked as full screen.
    ResetCurFullScreenChannel();
    ApplyLiveLayout(output, GetPreviewLayout());
}

void RestartMotionTest() {
    // Runs before the checks below: the display is stopped even when no test is started after it.
    StopMotionTestDisplay();
    int targetChannel = 0;
    const auto* target = static_cast<const PictureConfig*>(GetPicEditTarget(&targetChannel));
    const int channel = GetAreaSetupChannel();
    // IP cameras run their motion test themselves.
    if (!target || channel < 1 || channel > AnalogCount()) return;
    uint8_t result[64] = {};
    EngineStartMotionTest(channel, target->motionSensitivity, result);
}
