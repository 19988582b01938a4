// The pictures the live-view window loads when it is created, for its popup
// menus, the main menu, the settings menu, the shutdown dialog and the
// result lists: named bitmaps of the layout (their pixels belong to the
// layout database and live as long as it does). A name the layout lacks
// leaves its picture empty. GUI thread only.
#pragma once

#include "gdi.h"

// Icons of the live-view menu, by item: single channel, layouts, next
// screen, playback, PTZ, zoom, main menu, start sequence, other output, stop
// sequence. The second output's menu has the first five and the output item
// (LIVE_ICON_CVBS_OUTPUT).
enum LiveMenuIcon {
    LIVE_ICON_SINGLE,
    LIVE_ICON_MULTI,
    LIVE_ICON_NEXT_SCREEN,
    LIVE_ICON_PLAYBACK,
    LIVE_ICON_PTZ,
    LIVE_ICON_ZOOM,
    LIVE_ICON_MAIN_MENU,
    LIVE_ICON_START_SEQUENCE,
    LIVE_ICON_OTHER_OUTPUT,
    LIVE_ICON_STOP_SEQUENCE,
    LIVE_ICON_COUNT,
    LIVE_ICON_CVBS_OUTPUT = 5,
    LIVE_ICON_CVBS_COUNT = 6,
};

enum {
    LAYOUT_ICON_COUNT = 5,    // 4, 6, 8, 9 and 16 tiles
    PTZ_ICON_COUNT = 10,
    PLAYBACK_ICON_COUNT = 4,  // channel, zoom, panel, exit
    EDITOR_ICON_COUNT = 6,    // the mask and tamper menu, the motion menu
    OSD_ICON_COUNT = 3,
    MAIN_MENU_BITMAPS = 19,
    SYSTEM_MENU_BITMAPS = 20,
    SHUTDOWN_BITMAPS = 6,
    RESULT_PLAY_BITMAPS = 2,  // even rows, odd rows
};

struct PreviewBitmaps {
    Bitmap menuHead;
    Bitmap resultPlay[RESULT_PLAY_BITMAPS];
    Bitmap livePopupMain[LIVE_ICON_COUNT];
    Bitmap layoutPopupMain[LAYOUT_ICON_COUNT];
    Bitmap ptzPopupMain[PTZ_ICON_COUNT];
    Bitmap playbackPopupMain[PLAYBACK_ICON_COUNT];
    Bitmap maskPopup[EDITOR_ICON_COUNT];
    Bitmap motionPopup[EDITOR_ICON_COUNT];
    Bitmap osdPopup[OSD_ICON_COUNT];
    Bitmap mainMenu[MAIN_MENU_BITMAPS];
    Bitmap systemMenu[SYSTEM_MENU_BITMAPS];
    Bitmap shutdown[SHUTDOWN_BITMAPS];
    Bitmap livePopupCvbs[LIVE_ICON_CVBS_COUNT];
    Bitmap layoutPopupCvbs[LAYOUT_ICON_COUNT];
    Bitmap ptzPopupCvbs[PTZ_ICON_COUNT];
    Bitmap playbackPopupCvbs[PLAYBACK_ICON_COUNT];
};

extern PreviewBitmaps g_previewBitmaps;

// The popup-menu head.
void LoadPreviewMenuHead();
// The result lists' play pictures (handed over with SetResultPlayBitmaps)
// and the main output's popup-menu icons.
void LoadPreviewPopupBitmaps();
// The main menu's, the settings menu's and the shutdown dialog's pictures,
// each table handed over (SetMainMenuBitmaps, SetSystemMenuBitmaps,
// SetShutdownBitmaps).
void LoadPreviewMenuBitmaps();
// The second output's popup-menu icons.
void LoadPreviewCvbsBitmaps();

// One (section, key) the window looks up, for the resource check.
struct PreviewBitmapName {
    const char* section;
    const char* key;
    bool cvbs;
};
// Every picture name above, in load order.
int GetPreviewBitmapNames(const PreviewBitmapName** names);
