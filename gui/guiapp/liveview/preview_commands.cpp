// The commands the live view's popup menus send back to the live-view
// window (see preview_input.h): the layout items, the editors' commands
// (area_editors.h) and one handler a command of this table, found by id.
// Other ids do nothing.
#include <algorithm>
#include <iterator>

#include "area_edit_state.h"
#include "area_editors.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_restart.h"
#include "live_sequence.h"
#include "login_dialog.h"
#include "main_menu.h"
#include "playback_bar.h"
#include "playback_bar_buttons.h"
#include "playback_state.h"
#include "playback_tiles.h"
#include "preview_input.h"
#include "preview_keys.h"
#include "preview_popups.h"
#include "preview_window.h"
#include "ptz_control.h"
#include "sensitivity_dialog.h"
#include "shared_screen_state.h"
#include "user_rights.h"
#include "window_paint.h"

namespace {

bool Exists(HWND hwnd) { return hwnd != HWND_INVALID && hwnd != nullptr; }

HWND CurrentBar() { return GetPlaybackBarWindowEx(GetCurDispDev()); }

void StartZoomWindow(HWND hwnd) {
    ResetZoomWindow();
    InvalidateZoomArea(hwnd);
}

// ---- Live view ----

void NextScreen(HWND) { StepLivePage(GetPreviewLayout(), GetCurDispDev(), EnginePreviewNextPage); }

void InstantPlayback(HWND hwnd) {
    if (Exists(CurrentBar()) || GetScreenMode() != SCREEN_MODE_LIVE || !RequireLogin(hwnd)) return;
    const int c = GetChannelAtPoint(g_popupPoint.x, g_popupPoint.y);
    if (c != -2 && CheckUserRight(hwnd, USER_RIGHT_LOCAL_PLAYBACK, c) != 0) {
        NotifyLiveViewResume();
        return;
    }
    EnginePlaybackPrepare(c);
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    StartInstantPlayback(c);
    CreatePlaybackBar(hwnd);
    SetPlaybackSingleTile(1);
}

// PTZ control steers the camera right-clicked, guarded as the PTZ key
// guards its channel: a channel 0 would name no camera, and the PTZ menu's
// presets could be neither set nor called.
void PtzControl(HWND hwnd) {
    if (!RequireLogin(hwnd)) {
        NotifyLiveViewResume();
        return;
    }
    OpenPtzControlAt(hwnd, g_popupPoint.x, g_popupPoint.y);
}

void ZoomIn(HWND hwnd) {
    const int c = GetChannelAtPoint(g_popupPoint.x, g_popupPoint.y);
    if (c == -2) return;
    SetScreenMode(SCREEN_MODE_ZOOM);
    if (EnginePreviewMoveZoom(c, 0, 0, 1) == -1) {
        SetScreenMode(SCREEN_MODE_LIVE);
        return;
    }
    SetLiveZoomChannel(c);
    StartZoomWindow(hwnd);
}

void MainMenu(HWND hwnd) {
    if (RequireLogin(hwnd)) OpenMainMenu(hwnd);
}

void Sequence(HWND hwnd) {
    const int output = GetCurDispDev();
    PreviewConfig config{};
    EngineGetPreviewConfig(output, &config);
    if (config.dwellTime == 0) {
        ShowHint(hwnd, "preview", "sequencehint");
    } else if (GetSequenceStateEx(output) == 1) {
        SwitchLiveSequence(output, false);
    } else if (GetSequenceStateEx(output) == 0) {
        SwitchLiveSequence(output, true);
    }
}

// "Other output" asks as the output-switch key does, over the live view
// (the window system's own handling of the key's message).
void OtherOutput(HWND hwnd) { SendMessage(hwnd, MSG_SWITCHOUTPUTKEY, 0, 0); }

void PtzExit(HWND) {
    SetScreenMode(SCREEN_MODE_LIVE);
    const HWND panel = GetPtzCtrlWindow();
    if (Exists(panel)) SendMessage(panel, MSG_CLOSE, 0, 0);
}

// ---- The editors' sensitivity panel (the rest: HandleAreaEditorCommand) ----

void Sensitivity(HWND hwnd) { OpenSensitivityDialog(hwnd); }

void MotionSensitivity(HWND hwnd) {
    OpenSensitivityDialog(hwnd);
    RestartMotionTest();
}

// ---- Playback ----

void HideIfShown(HWND hwnd, int shown) {
    if (shown && Exists(hwnd)) ShowWindow(hwnd, SW_HIDE);
}

void PlaybackZoom(HWND hwnd) {
    const int output = GetCurDispDev();
    const int n = std::max(GetPlaybackTileCount(), 1);
    const int t = PlaybackTileAt(g_popupPoint.x, g_popupPoint.y, n);
    if (t <= 0) return;
    SetPlaybackZoomTile(t);
    if (GetPlaybackState() != PLAYBACK_STOPPED && EnginePlaybackMoveZoom(t, 0, 0, 1) == -1) return;
    SetPlaybackZoomed(1);
    HideIfShown(GetPbSelectWindow(), GetPbSelectShownEx(output));
    HideIfShown(CurrentBar(), GetPlaybackBarShownEx(output));
    StartZoomWindow(hwnd);
}

void PlaybackBarToggle(HWND) {
    const int output = GetCurDispDev();
    const HWND bar = CurrentBar();
    HideIfShown(GetPbSelectWindow(), GetPbSelectShownEx(output));
    SetPbSelectShownEx(output, 0);
    ShowPlaybackPanelButton(bar, 0);
    const int shown = GetPlaybackBarShownEx(output) ? 0 : 1;
    if (Exists(bar)) ShowWindow(bar, shown ? SW_SHOW : SW_HIDE);
    SetPlaybackBarShownEx(output, shown);
}

void PlaybackExit(HWND) {
    if (Exists(GetPbSelectWindow())) SendMessage(GetPbSelectWindow(), MSG_CLOSE, 0, 0);
    if (Exists(CurrentBar())) SendMessage(CurrentBar(), MSG_CLOSE, 0, 0);
}

void ZoomExit(HWND hwnd) {
    if (!IsPlaybackZoomed()) {
        EndLiveZoom(hwnd);
        return;
    }
    const int output = GetCurDispDev();
    InvalidateZoomArea(hwnd);
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    SetPlaybackZoomed(0);
    EngineZoomOff(GetPlaybackZoomTile(), output);
    const HWND bar = CurrentBar();
    if (GetPlaybackBarShownEx(output) && Exists(bar)) ShowWindow(bar, SW_SHOW);
    if (GetPbSelectShownEx(output)) {
        if (Exists(GetPbSelectWindow())) ShowWindow(GetPbSelectWindow(), SW_SHOW);
        ShowPlaybackPanelButton(bar, 1);
    }
}

void RepaintAll(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// A channel item of the live view's Single Channel sub-menu shows that
// channel alone, as its channel key does; in PTZ control the PTZ menu's
// channel list shows it and steers it, with its PTZ right asked for as the
// channel keys ask. Elsewhere (the playback menus) the window is painted
// again only.
void ChannelItem(HWND hwnd, int id) {
    const int channel = id - CHANNEL_MENU_FIRST + 1;
    switch (GetScreenMode()) {
    case SCREEN_MODE_LIVE: ShowChannelFullScreen(channel); break;
    case SCREEN_MODE_PTZ:
        if (CheckUserRight(hwnd, USER_RIGHT_LOCAL_PTZ, channel) == 0) ShowChannelFullScreen(channel);
        break;
    default: RepaintAll(hwnd); break;
    }
}

// ---- The table ----

struct PreviewCommand {
    int first;  // ids first..last
    int last;
    void (*run)(HWND hwnd);
};

constexpr PreviewCommand kCommands[] = {
    {4354, 4354, NextScreen},
    {4355, 4355, InstantPlayback},
    {4356, 4356, PtzControl},
    {4357, 4357, ZoomIn},
    {4358, 4358, MainMenu},
    {4359, 4359, Sequence},
    {LIVE_MENU_OTHER_OUTPUT, LIVE_MENU_OTHER_OUTPUT, OtherOutput},
    {4425, 4425, PtzExit},
    {5316, 5316, Sensitivity},
    {5332, 5332, MotionSensitivity},
    {5889, 5889, PlaybackZoom},
    {5890, 5890, PlaybackBarToggle},
    {5891, 5891, PlaybackExit},
    {10240, 10240, ZoomExit},
    {12627, 12627, RepaintAll},
};

// The channel items: channel c of the sub-menus is CHANNEL_MENU_FIRST + c - 1
// (IP channels after the analog ones, 64 channels at most).
constexpr int kLastChannelItem = CHANNEL_MENU_FIRST + 63;

}  // namespace

void HandlePreviewCommand(HWND hwnd, int id) {
    // The layout items carry their layout id.
    if ((id >= LIVE_LAYOUT_4 && id <= LIVE_LAYOUT_9) || id == LIVE_LAYOUT_16) {
        SwitchLiveLayout(id);
        return;
    }
    if (HandleAreaEditorCommand(hwnd, id)) return;
    if (id >= CHANNEL_MENU_FIRST && id <= kLastChannelItem) {
        ChannelItem(hwnd, id);
        return;
    }
    const auto* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                       [id](const PreviewCommand& c) { return c.first <= id && id <= c.last; });
    if (command == std::end(kCommands)) return;
    command->run(hwnd);
}
