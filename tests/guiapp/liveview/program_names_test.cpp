// A camera renamed in the program as a user runs it (keys and clicks
// entering at the host window): Settings -> Camera, the camera's row, Edit,
// the name typed over, OK, and Esc back to the live view. The window then
// shows the new name on the camera's tile, and again on the second output
// after the output switch.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "camera_source_dialog.h"
#include "drawn_texts.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "list_rows.h"
#include "live_picture.h"
#include "osd_page.h"
#include "picture_set_sheet.h"
#include "preview_window.h"
#include "program_fixture.h"
#include "program_screens.h"
#include "system_menu.h"

namespace {
namespace names_table {

using namespace program_screens;

constexpr char kNewName[] = "yard 3";
constexpr int kRenamed = 3;

class RenamedCameraProgramTest : public LiveViewProgramTest {
protected:
    // The window shows the current output's frame with the camera's tile
    // named kNewName in white: the last name drawn in the tile, and its ink
    // in the window's pixels.
    bool TileShowsNewName(DrawnTexts& drawn, std::vector<DrawnText>& runs) {
        const std::vector<uint32_t> window = WindowPixels();
        if (window.empty() || window != ShownFrameToRgb()) return false;
        LivePictureTile tiles[LIVE_MAX_TILES];
        if (GetLivePictureTiles(tiles, LIVE_MAX_TILES) < kRenamed) return false;
        const Rect& rc = tiles[kRenamed - 1].rc;
        for (const DrawnText& t : drawn.Take()) runs.push_back(t);
        const DrawnText* last = nullptr;
        for (const DrawnText& r : runs)
            if (r.hwnd == GetPreviewWindow() && r.box.left >= rc.left && r.box.top >= rc.top && r.box.left < rc.right &&
                r.box.top < rc.bottom)
                last = &r;
        if (!last || last->text != kNewName) return false;
        for (int y = std::max(last->box.top, 0); y < std::min(last->box.bottom, kHostH); ++y)
            for (int x = std::max(last->box.left, 0); x < std::min(last->box.right, kHostW); ++x)
                if (At(window, x, y) == 0xFFFFFF) return true;
        return false;
    }
};

TEST_F(RenamedCameraProgramTest, ARenamedCameraIsNamedOnItsTileOnBothOutputs) {
    DrawnTexts drawn;
    const HWND cameras = ClickTo(SettingsMenu(), IDC_SYS_PICTURE, [](HWND w) {
        return FindShown(w, IDC_CAMSRC_LIST) != nullptr;
    });
    ASSERT_NE(cameras, nullptr) << "Settings -> Camera did not open the camera list";
    const Point row = ListRowPoint(FindShown(cameras, IDC_CAMSRC_LIST), kRenamed - 1);
    PushHostClick(row.x, row.y, SDL_BUTTON_LEFT);
    ASSERT_TRUE(SettleProgramInput());
    const HWND sheet = ClickTo(cameras, IDC_CAMSRC_EDIT, [](HWND w) { return w == GetPictureSetWindow(); });
    ASSERT_NE(sheet, nullptr) << "Edit did not open the picture settings";
    ASSERT_TRUE(Click(sheet, IDC_OSD_NAME));
    PushHostKey(SDL_SCANCODE_END);
    for (int i = 0; i < 9; ++i) PushHostKey(SDL_SCANCODE_BACKSPACE);
    for (SDL_Scancode key : {SDL_SCANCODE_Y, SDL_SCANCODE_A, SDL_SCANCODE_R, SDL_SCANCODE_D, SDL_SCANCODE_SPACE,
                             SDL_SCANCODE_3})
        PushHostKey(key);
    ASSERT_TRUE(SettleProgramInput());
    ASSERT_TRUE(Click(sheet, 4101));  // OK
    ASSERT_TRUE(WaitFor([cameras] { return Active() == cameras; }, kLimit)) << "OK did not close the settings";
    PictureConfig stored{};
    EngineGetPictureConfig(kRenamed, &stored);
    ASSERT_STREQ(stored.name, kNewName) << "the name typed was not stored";
    for (int i = 0; i < 3; ++i) PushHostKey(SDL_SCANCODE_ESCAPE);  // the camera list, Settings, the main menu
    ASSERT_TRUE(WaitFor([] { return Active() == GetPreviewWindow(); }, kLimit)) << "Esc did not lead back";

    std::vector<DrawnText> runs;
    EXPECT_TRUE(WaitFor([&] { return TileShowsNewName(drawn, runs); }, kLimit))
        << "the main output's tile does not show the new name";
    runs.clear();
    PushHostKey(SDL_SCANCODE_F9);
    ASSERT_TRUE(AnswerSwitchQuestion()) << "the key did not switch to the second output";
    EXPECT_TRUE(WaitFor([&] { return TileShowsNewName(drawn, runs); }, kLimit))
        << "the second output's tile does not show the new name";
    PushHostKey(SDL_SCANCODE_F9);
    ASSERT_TRUE(AnswerSwitchQuestion()) << "the key did not switch back";
}

}  // namespace names_table
}  // namespace
