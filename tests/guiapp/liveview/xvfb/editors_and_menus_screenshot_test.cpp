// The live view's popup menus and area editors on a real X server (xvfb-run
// with SDL_VIDEODRIVER=x11): the live-view menu with its layout sub-menu
// open, the PTZ menu, the mask editor with two masks and the keyboard
// cursor, the motion-grid editor, the OSD editor and the zoom locator. A screenshot of the
// host window taken by xwd must show the frame buffer pixel for pixel. With
// SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app_messages.h"
#include "area_edit_state.h"
#include "area_editors.h"
#include "gui_state.h"
#include "live_view_fixture.h"
#include "preview_popups.h"
#include "preview_window.h"
#include "ptz_tables.h"
#include "user_rights.h"
#include "window/window_internal.h"
#include "window_shot.h"
#include "../edit_handover.h"
#include "picture_set_state.h"

namespace {

constexpr int kDown = 108, kRight = 106;

int Names(int channel, PictureConfig* c) {
    std::snprintf(c->name, sizeof c->name, "Camera %02d", channel);
    return 0;
}

class EditorsOnX : public LiveViewTest {
protected:
    void TearDown() override {
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        SetScreenMode(SCREEN_MODE_LIVE);
        HandOverEdit(0, nullptr);
        ResetAreaEditState();
        LiveViewTest::TearDown();
    }
    void Track(HMENU menu, int x, int y) {
        ASSERT_EQ(TrackPopupMenu(menu, 0, x, y, View()), 0);
        Pump();
    }
    void CloseMenu() {
        EndTrackPopupMenu();
        Pump();
    }
    PictureConfig record_{};
};

TEST_F(EditorsOnX, MenusAndEditorsShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    EngineOverride names(&EngineOps::GetPictureConfig, &Names);

    // The live-view menu, its layout sub-menu opened with the keys.
    RebuildPreviewPopups();
    DestroyMenu(g_previewMenus.liveMain);
    g_previewMenus.liveMain = BuildLivePopupVga(0);
    Track(g_previewMenus.liveMain, 200, 150);
    PressKey(kDown);  // the channel item
    PressKey(kDown);  // the layout item
    PressKey(kRight);
    Pump();
    ExpectWindowShowsFrame("live_menu_layouts");
    CloseMenu();

    // The PTZ menu with the presets of channel 1 (1, 3 and 5) open.
    SetCurPtzChannel(1);
    g_ptzPresetSetBits[0][0] = 0x15;
    RefreshPtzChannelSubmenu(g_previewMenus.ptzMain);
    RefreshPtzPresetSubmenu(g_previewMenus.ptzMain);
    Track(g_previewMenus.ptzMain, 300, 120);
    PressKey(kDown);
    PressKey(kDown);  // the preset item
    PressKey(kRight);
    Pump();
    ExpectWindowShowsFrame("ptz_menu");
    CloseMenu();

    // The mask editor: two masks and the keyboard cursor.
    record_.masks[0] = {64, 64, 160, 96};
    record_.masks[2] = {400, 300, 200, 160};
    SetScreenMode(SCREEN_MODE_MASK_EDIT);
    HandOverEdit(1, &record_);
    SendMessage(View(), MSG_EDIT_MASK, 0, 0);
    g_areaKeyCursor = 1;
    g_areaEditRect = {10 * 46, 7 * 42, 11 * 46, 8 * 42};
    Repaint();
    Pump();
    ExpectWindowShowsFrame("mask_editor");
    Track(g_previewMenus.mask, 600, 200);
    ExpectWindowShowsFrame("mask_editor_menu");
    CloseMenu();
    HandleAreaEditorCommand(View(), AREA_CMD_MASK_EXIT);
    EnableWindow(View(), TRUE);

    // The motion-grid editor with some cells set.
    for (int r = 3; r < 9; ++r) record_.motionGrid[r][0] = 0x3F0u << (r % 3);
    SetScreenMode(SCREEN_MODE_MOTION_EDIT);
    HandOverEdit(2, &record_);
    SendMessage(View(), MSG_EDIT_MOTION, 0, 0);
    Repaint();
    Pump();
    ExpectWindowShowsFrame("motion_grid_editor");
    HandleAreaEditorCommand(View(), AREA_CMD_MOTION_EXIT);
    EnableWindow(View(), TRUE);

    // The OSD editor: the name box held at the right edge, its menu open.
    record_.nameX = 600;
    record_.nameY = 64;
    record_.dateX = 32;
    record_.dateY = 480;
    SetScreenMode(SCREEN_MODE_OSD_EDIT);
    HandOverEdit(1, &record_);
    SendMessage(View(), MSG_EDIT_OSD, 0, 0);
    for (int i = 0; i < 20; ++i) MoveOsdEditBox(View(), 16, 0);
    EXPECT_EQ(g_osdNameBox.right, 1024);
    const int nameLeft = g_osdNameBox.left;
    Repaint();
    Pump();
    Track(g_previewMenus.osd, 400, 300);
    ExpectWindowShowsFrame("osd_editor_menu");
    CloseMenu();
    HandleAreaEditorCommand(View(), AREA_CMD_OSD_EXIT);
    EnableWindow(View(), TRUE);
    EXPECT_EQ(record_.nameX, (nameLeft * 704 / 1024) & ~15);

    // The zoom locator.
    SetScreenMode(SCREEN_MODE_ZOOM);
    ResetZoomWindow();
    MoveZoomWindow(View(), 40, 20);
    Repaint();
    Pump();
    ExpectWindowShowsFrame("zoom_locator");
}

}  // namespace
