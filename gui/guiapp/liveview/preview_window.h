// The live-view window: the application's one full-screen main window,
// created at start and alive until the program stops; every other screen
// opens over it. Its procedure draws the live picture (our placeholder
// "./video.jpg" stands where the engine draws the video) and the overlays of
// the area editors, runs the countdowns other screens start on it and takes
// the application's own messages (the wizard, the image adjust, the playback
// panel, the area editors). One window serves both outputs: it acts on the
// current output.
//
// The procedure calls one handler per message; the input handlers (right
// button, keys, power key, commands, mouse) are in preview_input.h.
//
// GUI thread only.
#pragma once

#include "common.h"
#include "gdi.h"
#include "window.h"

LRESULT PreviewWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// The popup menus the window keeps (0 while not built).
struct PreviewMenus {
    HMENU liveMain;
    HMENU liveCvbs;
    HMENU ptzMain;
    HMENU ptzCvbs;
    HMENU osd;
    HMENU mask;
    HMENU tamper;
    HMENU motion;
    HMENU playbackMain;
    HMENU playbackCvbs;
    HMENU zoom;
};
extern PreviewMenus g_previewMenus;

// The placeholder picture, loaded from "./video.jpg" when the window is
// created (empty when the file is missing or unreadable).
extern Bitmap g_liveViewPicture;
// Screen position of the last right-button press in the window.
extern Point g_popupPoint;
// Seconds counted by the resolution-change countdown.
extern int g_resolutionCountdown;

inline constexpr const char kLiveViewPictureFile[] = "./video.jpg";
// The countdown of a changed resolution: its control in the confirmation
// dialog and the seconds before the old resolution returns.
inline constexpr int IDC_RESOLUTION_COUNTDOWN = 12480;
inline constexpr int RESOLUTION_RESTORE_SECONDS = 15;
// The start-up notice closes itself at this count.
inline constexpr int PANEL_OPEN_LAST_COUNT = 15;

// Handlers of the procedure, by message.
LRESULT OnPreviewCreate(HWND hwnd, LPARAM lParam);
// The interface's restart: the window as at its creation, the start-up step
// taken on its own thread (RunRestartStartup).
void RestartPreviewWindow(HWND hwnd);
void OnPreviewPaint(HWND hwnd);
void OnPreviewTimer(HWND hwnd, int id);
void OnPreviewClose(HWND hwnd);
void OnPreviewStartGuide(HWND hwnd);
void OnPreviewEditorMessage(HWND hwnd, int message);

// Paints done by the window since the program started (the entry stops
// after the first with SVTGUI_EXIT_AFTER_FIRST_FRAME).
int GetLiveViewPaintCount();
// Called once, right after the first paint (nullptr: nothing).
void SetLiveViewFirstFrameHook(void (*hook)());

// The resolution countdown back to 0 (the confirmation dialog does it when
// it undoes a change).
void ResetResolutionCountdown();
