// A camera renamed as a user renames it (Settings -> Camera, its row, Edit:
// the picture settings' name field typed over, OK), driven through the input
// engine from the running live-view window: its tile shows the new name, in
// the frame, as soon as the screens close, and so does every list that
// names the cameras (the live view's channel menus, playback's channel panel
// and its menu, the camera list, the system information). (Both outputs
// through the host window: LiveViewProgramTest.ARenamedCameraIsNamedOnItsTileOnBothOutputs.)
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "camera_source_dialog.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "drawn_texts.h"
#include "gui_state.h"
#include "list_rows.h"
#include "live_layouts.h"
#include "live_picture.h"
#include "live_view_fixture.h"
#include "main_menu.h"
#include "osd_page.h"
#include "picture_set_sheet.h"
#include "playback_bar.h"
#include "playback_panel.h"
#include "preview_keys.h"
#include "preview_window.h"
#include "settings_path.h"
#include "sheet_input.h"
#include "system_info_dialog.h"
#include "system_menu.h"
#include "window/menu_internal.h"

namespace {

constexpr char kNewName[] = "yard 3";
constexpr char kOldName[] = "Camera 03";
constexpr int kRenamed = 3;  // its row in the camera list is 2

bool IsLive(HWND hwnd) { return hwnd && hwnd != HWND_INVALID && IsWindow(hwnd); }

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class RenamedCameraTest : public SheetInputTest<SettingsPathTest<LiveViewTest>> {
protected:
    void SetUp() override {
        SheetInputTest<SettingsPathTest<LiveViewTest>>::SetUp();
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        if (IsLive(GetPlaybackBarWindowEx(GetCurDispDev()))) PressKey(KEY_ESC);
        SetScreenMode(SCREEN_MODE_LIVE);
        LiveViewTest::TearDown();
    }

    // Settings -> Camera from the live view; steps run on the camera list.
    void InCameraList(const std::function<void(HWND)>& steps) { InSettingsScreen(IDC_SYS_PICTURE, steps); }
    static HWND CameraList(HWND dialog) { return GetDlgItem(dialog, IDC_CAMSRC_LIST); }

    // The camera's row clicked, Edit, the name typed over on the picture
    // settings, OK; Esc closes the camera list.
    void Rename(const char* name) {
        InCameraList([&](HWND dialog) {
            const Point row = ListRowPoint(CameraList(dialog), kRenamed - 1);
            Click(row.x, row.y);
            OnNextDialog([&](HWND sheet) {
                const HWND page = SheetPage(sheet, IDC_PICTURE_SHEET, 0);
                ASSERT_EQ(Text(page, IDC_OSD_NAME), kOldName) << "the picture settings of another camera";
                TypeInto(page, IDC_OSD_NAME, name);
                ClickControl(page, kSheetOk);
                EXPECT_FALSE(IsWindow(sheet)) << "OK did not close the picture settings";
            });
            ClickControl(dialog, IDC_CAMSRC_EDIT);
            PressKey(KEY_ESC);
        });
    }

    // The renamed camera's tile (the 16-tile layout):
    // the last name drawn in it is the new one, in white ink on the frame.
    void ExpectTileNamed(const std::string& want, const char* where) {
        SCOPED_TRACE(where);
        Pump();
        LivePictureTile tiles[LIVE_MAX_TILES];
        ASSERT_EQ(GetLivePictureTiles(tiles, LIVE_MAX_TILES), 16);
        const LivePictureTile& tile = tiles[kRenamed - 1];
        ASSERT_EQ(tile.channel, kRenamed);
        std::string last;
        Rect box{};
        for (const DrawnText& r : drawn_.Take()) {
            const bool inTile = r.box.left >= tile.rc.left && r.box.top >= tile.rc.top &&
                                r.box.left < tile.rc.right && r.box.top < tile.rc.bottom;
            if (r.hwnd != View() || !inTile) continue;
            last = r.text;
            box = r.box;
        }
        EXPECT_EQ(last, want) << "the name drawn last in the camera's tile";
        int ink = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) ink += Pixel(x, y) == 0xFFFFFF;
        EXPECT_GT(ink, 0) << "the name is not in the frame";

    }

    // The texts of the live view's menu's sub-menu of item `item`, opened
    // with the keys (Down to the item, Right opens it), as drawn; the menus
    // closed again.
    std::vector<std::string> SubMenuTexts(int item) {
        drawn_.Take();
        RightClick(300, 200);
        for (int i = 0; i <= item; ++i) PressKey(KEY_DOWN);
        PressKey(KEY_RIGHT);
        Pump();
        const std::vector<std::string> texts = TextsOf(drawn_.Take(), nullptr);
        PressKey(KEY_ESC);
        PressKey(KEY_ESC);
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        return texts;
    }

    DrawnTexts drawn_;
};

TEST_F(RenamedCameraTest, TheNewNameShowsOnItsTileAndInEveryList) {
    SetPreviewLayout(LIVE_LAYOUT_16);
    Repaint();
    ExpectTileNamed(kOldName, "before");
    Rename(kNewName);
    // The live view the screens uncover shows it at once.
    ExpectTileNamed(kNewName, "the screens closed");
    Repaint();
    ExpectTileNamed(kNewName, "painted again");
    const struct {
        const char* list;
        std::function<std::vector<std::string>()> texts;
    } lists[] = {
        {"live view: Single Channel", [&] { return SubMenuTexts(0); }},
        {"PTZ control: Channel",
         [&] {
             PressKey(PANEL_KEY_PTZ);
             const std::vector<std::string> texts = SubMenuTexts(0);
             PressKey(KEY_ESC);  // PTZ control ends
             return texts;
         }},
        {"playback: the channel panel",
         [&] {
             PressKey(PANEL_KEY_PLAY);
             std::vector<std::string> texts;
             const HWND sheet = GetDlgItem(GetPbSelectWindow(), IDC_PANEL_SHEET);
             const auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, 0, 0));
             const HWND list = GetDlgItem(page, IDC_PANEL_LIST);
             const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
             for (int r = 0; r < rows; ++r) texts.push_back(ListCellText(list, r, 0));
             return texts;
         }},
        {"playback: its menu's channels",
         [&] {
             const std::vector<std::string> texts = SubMenuTexts(0);
             PressKey(KEY_ESC);  // playback ends
             return texts;
         }},
        {"the camera list",
         [&] {
             std::vector<std::string> texts;
             InCameraList([&](HWND dialog) {
                 for (int r = 0; r < 16; ++r) texts.push_back(ListCellText(CameraList(dialog), r, 1));
                 PressKey(KEY_ESC);
             });
             return texts;
         }},
        {"system information: channels",
         [&] {
             std::vector<std::string> texts;
             RunModal([&] { return OpenSystemInfoDialog(View()); }, [&](HWND dialog) {
                 const HWND page = SheetPage(dialog, IDC_SYSINFO_SHEET, SYSINFO_PAGE_CHANNELS);
                 SendDlgItemMessage(dialog, IDC_SYSINFO_SHEET, PSM_SETACTIVEINDEX, SYSINFO_PAGE_CHANNELS, 0);
                 const HWND list = GetDlgItem(page, IDC_SYSINFO_LIST);
                 for (int r = 0; r < 16; ++r) texts.push_back(ListCellText(list, r, 1));
                 PressKey(KEY_ESC);
             });
             return texts;
         }},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        const std::vector<std::string> texts = l.texts();
        EXPECT_TRUE(Holds(texts, kNewName)) << "the new name is missing";
        EXPECT_FALSE(Holds(texts, kOldName)) << "the old name is still there";
        EXPECT_TRUE(Holds(texts, "Camera 04")) << "the camera beside it lost its own";
    }
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE) << "a list was left open";
}

}  // namespace
