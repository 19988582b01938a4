// The live-view window's procedure, its creation and its closing, and the
// application messages it answers (see preview_window.h). The paint is
// preview_paint.cpp, the timers preview_timers.cpp, the input handlers
// preview_input.h.
#include "preview_window.h"

#include <cstdio>
#include <cstring>

#include "app_messages.h"
#include "app_startup.h"
#include "area_edit_state.h"
#include "area_editors.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_picture.h"
#include "live_sequence.h"
#include "placeholder_prefetch.h"
#include "lang_select_dialog.h"
#include "playback_panel.h"
#include "preview_bitmaps.h"
#include "preview_input.h"
#include "preview_popups.h"
#include "start_guide.h"
#include "window_desktop.h"
#include "video_adjust_panel.h"
#include "shared_screen_state.h"

PreviewMenus g_previewMenus = {};
Bitmap g_liveViewPicture = {};
Point g_popupPoint = {};
int g_resolutionCountdown = 0;

namespace {

LRESULT Default(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

void DestroyMenuOf(HMENU& menu) {
    if (menu) DestroyMenu(menu);
    menu = 0;
}

// A window made again (tests) frees the menus of the one before.
void DestroyPopups() {
    PreviewMenus& m = g_previewMenus;
    for (HMENU* menu : {&m.liveMain, &m.liveCvbs, &m.ptzMain, &m.ptzCvbs, &m.osd, &m.mask, &m.tamper, &m.motion,
                        &m.playbackMain, &m.playbackCvbs, &m.zoom})
        DestroyMenuOf(*menu);
}

void BuildMainPopups(LPARAM lParam) {
    LoadPopupCaptions();
    std::memset(g_motionGrid, 0, sizeof g_motionGrid);
    PreviewMenus& m = g_previewMenus;
    m.liveMain = BuildLivePopupVga(lParam);
    m.ptzMain = BuildPtzPopupVga();
    m.osd = BuildOsdPopup();
    m.mask = BuildMaskPopup();
    m.tamper = BuildTamperPopup();
    m.motion = BuildMotionPopup();
    m.playbackMain = BuildPlaybackPopupVga();
    m.zoom = BuildZoomPopup();
}

void BuildCvbsPopups() {
    PreviewMenus& m = g_previewMenus;
    m.liveCvbs = BuildLivePopupCvbs();
    m.playbackCvbs = BuildPlaybackPopupCvbs();
    m.ptzCvbs = BuildPtzPopupCvbs();
}

void SetDefaultOsdBoxes() {
    const int c = GetCurCharSize();
    g_osdNameBox = {40, 20, 6 * c + 60, 50};
    g_osdTimeBox = {6 * c + 70, 20, 12 * c + 90, 50};
    for (int slot = 0; slot < 4; ++slot) g_areaRegions[slot].used = g_areaRegions[slot].saved = 0;
}

// The channel each output shows first: the first channel of its stored
// layout row. Output 1 is the second output here; output 2 counts only when
// the main output is output 1, output 3 only while it is the main VGA output.
void SelectFirstChannels() {
    for (int output = 1; output <= 3; ++output) {
        const int channel = GetFirstLayoutChannel(output);
        if (channel == LIVE_ROW_EMPTY) continue;
        const bool wanted = output == 1 || (output == 2 && GetMainDispDev() == 1) ||
                            (output == 3 && GetVgaDispDevId() == 3 && GetMainDispDev() == 3);
        if (wanted) SetSelectedTileChannel(output, channel);
    }
}

void LoadLiveViewPicture() {
    // A window made again (tests) does not keep the old picture's pixels,
    // nor what was drawn from them.
    ResetLivePicture();
    UnloadBitmap(&g_liveViewPicture);
    g_liveViewPicture = Bitmap{};
    LoadPlaceholderPicture(HDC_SCREEN, &g_liveViewPicture, kLiveViewPictureFile);
}

// The window's state as at its creation, the start-up step aside.
void SetUpPreviewWindow(HWND hwnd, LPARAM lParam) {
    SetAreaReferenceFrame();
    SetPreviewWindow(hwnd);
    LoadPreviewMenuHead();
    g_resolutionCountdown = 0;
    SetPanelOpenCountEx(GetMainDispDev(), -1);
    SetPanelOpenCountEx(GetCvbsDispDev(), -1);
    ClearLiveLayoutState();
    ApplyStoredLayout(GetMainDispDev());
    ApplyStoredLayout(GetCvbsDispDev());
    LoadPreviewPopupBitmaps();
    DestroyPopups();
    BuildMainPopups(lParam);
    LoadPreviewMenuBitmaps();
    SetDefaultOsdBoxes();
    LoadPreviewCvbsBitmaps();
    BuildCvbsPopups();
    for (int output = 1; output <= 3; ++output) SetScreenModeEx(SCREEN_MODE_LIVE, output);
    // A restart starts with no sequence running, as the program's start.
    StopLiveSequences();
    SelectFirstChannels();
}

}  // namespace

LRESULT OnPreviewCreate(HWND hwnd, LPARAM lParam) {
    SetUpPreviewWindow(hwnd, lParam);
    StartPreviewStartupThread();
    LoadLiveViewPicture();
    return 0;
}

void RestartPreviewWindow(HWND hwnd) {
    SetUpPreviewWindow(hwnd, 0);
    LoadLiveViewPicture();
    RunRestartStartup(hwnd);
}

void OnPreviewClose(HWND hwnd) {
    SetPtzDragState(0);
    SetPreviewWindow(HWND_INVALID);
    DestroyPopups();
    DestroyMainWindow(hwnd);
    PostQuitMessage(hwnd);
    // The picture lives as long as the window.
    ResetLivePicture();
    UnloadBitmap(&g_liveViewPicture);
    g_liveViewPicture = Bitmap{};
}

void OnPreviewStartGuide(HWND hwnd) {
    if (GetScreenMode() != SCREEN_MODE_GUIDE) {
        SetScreenMode(SCREEN_MODE_GUIDE);
        OpenLangSelectDialog(hwnd);
    }
    // A program that is ending (its quit ended the language page) opens no
    // wizard.
    if (IsGuiQuitRequested()) return;
    if (GetPowerKeyDownFlag()) {
        SetScreenMode(SCREEN_MODE_LIVE);
        return;
    }
    // A language chosen on the page closed every window and put the output
    // back in the live view's mode; the wizard that follows runs in its own,
    // as it does after the language kept.
    SetScreenMode(SCREEN_MODE_GUIDE);
    OpenStartGuideDialog(hwnd);
}

void OnPreviewEditorMessage(HWND hwnd, int message) {
    SetAreaReferenceFrame();
    switch (message) {
    case MSG_EDIT_OSD: LoadOsdEditor(hwnd); break;
    case MSG_EDIT_MASK: LoadMaskEditor(hwnd); break;
    case MSG_EDIT_TAMPER: LoadTamperEditor(hwnd); break;
    case MSG_EDIT_MOTION: LoadMotionEditor(hwnd); break;
    default: return;
    }
    PrevInvalidateRect(hwnd, nullptr, TRUE);
    if (message == MSG_EDIT_MOTION) SetTimer(hwnd, TIMER_REFRESH, 3);
}

void ResetResolutionCountdown() { g_resolutionCountdown = 0; }

LRESULT PreviewWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_CREATE:
        OnPreviewCreate(hwnd, lParam);
        break;
    case MSG_PAINT:
        OnPreviewPaint(hwnd);
        break;
    case MSG_COMMAND:
        HandlePreviewCommand(hwnd, static_cast<int>(wParam & 0xFFFF));
        break;
    case MSG_TIMER:
        OnPreviewTimer(hwnd, static_cast<int>(wParam));
        break;
    case MSG_CLOSE:
        OnPreviewClose(hwnd);
        return 0;
    case MSG_MOUSEMOVE:
        HandlePreviewMouseMove(hwnd, message, wParam, lParam, 1);
        return 0;
    case MSG_LBUTTONDOWN:
        if (!HandlePreviewLButtonDown()) return 0;
        break;
    case MSG_RBUTTONDOWN:
        if (!HandlePreviewRButtonDown(hwnd, lParam)) return 0;
        break;
    case MSG_KEYDOWN:
        if (!HandlePreviewKeyDown(hwnd, wParam, lParam)) return 0;
        break;
    case MSG_POWER_KEY:
        HandlePreviewPowerKey(hwnd);
        return 0;
    case MSG_MENU_HIDDEN: {
        const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
        if (bar != HWND_INVALID && bar != nullptr) PrevInvalidateRect(bar, nullptr, TRUE);
        break;
    }
    case MSG_START_GUIDE:
        OnPreviewStartGuide(hwnd);
        break;
    case MSG_OPEN_VIDEO_ADJUST:
        OpenVideoAdjustDialog(hwnd);
        break;
    case MSG_SHOW_PLAYBACK_PANEL:
        CreatePlaybackSelectPanel(hwnd);
        break;
    case MSG_EDIT_OSD:
    case MSG_EDIT_MASK:
    case MSG_EDIT_TAMPER:
    case MSG_EDIT_MOTION:
        OnPreviewEditorMessage(hwnd, message);
        return 0;
    default:
        break;
    }
    return Default(hwnd, message, wParam, lParam);
}
