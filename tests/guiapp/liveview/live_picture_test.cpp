// The live view's picture as a user meets it: each tile of the layout and
// page shown, bordered, with its channel's name, the channel under the
// pointer in a tile the channel named there; one channel alone when one is
// chosen (the Single Channel sub-menu, the channel keys, PTZ control); a
// tile without a camera in the look of no video; in playback the channels
// played, each in its tile named. Driven through the input engine into the
// running live-view window (keys, right clicks and clicks in its popup
// menus), checked in the frame buffer and in the texts drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "control_list.h"
#include "drawn_texts.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_picture.h"
#include "live_view_fixture.h"
#include "output_state.h"
#include "picture_set_state.h"
#include "playback_sight.h"
#include "playback_state.h"
#include "preview_keys.h"
#include "ptz_control.h"
#include "window/menu_internal.h"
#include "window_dialogs.h"

namespace {

constexpr int kMulti = PANEL_KEY_MULTI;
constexpr int kNumLock = 69;

// Where each tile of a layout lies: its cell (column, row) of an n x n grid
// and the cells it spans each way.
struct TilePlace {
    int column, row, span;
};
struct Arrangement {
    int tiles, grid;
    std::vector<TilePlace> places;  // empty: n x n equal tiles, row by row
};
// The layouts as a user sees them: the 6-tile layout's big tile is the
// top-left 2 x 2 cells of a 3 x 3 grid, the 8-tile layout's the top-left
// 3 x 3 of a 4 x 4 grid.
Arrangement ArrangementOf(int tiles) {
    switch (tiles) {
    case 1: return {1, 1, {}};
    case 4: return {4, 2, {}};
    case 6: return {6, 3, {{0, 0, 2}, {2, 0, 1}, {2, 1, 1}, {0, 2, 1}, {1, 2, 1}, {2, 2, 1}}};
    case 8: return {8, 4, {{0, 0, 3}, {3, 0, 1}, {3, 1, 1}, {3, 2, 1}, {0, 3, 1}, {1, 3, 1}, {2, 3, 1}, {3, 3, 1}}};
    case 9: return {9, 3, {}};
    default: return {16, 4, {}};
    }
}

Rect PlaceRect(const Arrangement& a, int tile, int w, int h) {
    const TilePlace p = a.places.empty() ? TilePlace{tile % a.grid, tile / a.grid, 1} : a.places[tile];
    return {w * p.column / a.grid, h * p.row / a.grid, w * (p.column + p.span) / a.grid, h * (p.row + p.span) / a.grid};
}

std::string NameOf(int channel) {
    char name[32];
    std::snprintf(name, sizeof name, "Camera %02d", channel);
    return name;
}

bool Inside(const Rect& in, const Rect& box) {
    return box.left >= in.left && box.top >= in.top && box.right <= in.right && box.bottom <= in.bottom;
}

class LivePictureTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        ClearPendingChannelDigit();
        ResetPtzControl();
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        ClearPendingChannelDigit();
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        SetScreenMode(SCREEN_MODE_LIVE);
        Pump();
        LiveViewTest::TearDown();
    }

    // The pointer on an item (from 0) of the deepest open popup.
    static Point ItemPoint(int index) {
        TrackingMenu* last = g_trackedPopupMenu;
        while (last && last->next) last = last->next;
        if (!last) return {-1, -1};
        MenuItem* item = PopupItems(last->menu);
        for (int i = 0; item && i < index; ++i) item = item->next;
        Rect cell{};
        if (!item || !PopupItemCell(last, item, &cell)) return {-1, -1};
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
    // A right click on the live view, then a click on each item in turn
    // (an item with a sub-menu opens it).
    void Choose(Point at, std::initializer_list<int> items) {
        RightClick(at.x, at.y);
        ASSERT_NE(g_trackedPopupMenu, nullptr) << "the right click opens the menu";
        for (int index : items) {
            const Point p = ItemPoint(index);
            ASSERT_GE(p.x, 0) << "no item " << index;
            MoveMouse(p.x, p.y);
            Click(p.x, p.y);
        }
        MoveMouse(GetCurScreenWidth() - 2, GetCurScreenHeight() - 2);
    }

    // The picture shows these channels (0: an empty tile), tile by tile, in
    // the layout of their count: each tile where the layout puts it, its
    // border drawn round it, its channel's name drawn in it (an empty tile
    // shows none), the channel under its middle the one named there. Texts
    // are those drawn since the last look.
    void ExpectTiles(const std::vector<int>& channels, const char* where) {
        SCOPED_TRACE(where);
        Pump();
        const std::vector<DrawnText> runs = drawn_.Take();
        const int w = GetCurScreenWidth(), h = GetCurScreenHeight();
        LivePictureTile tiles[LIVE_MAX_TILES];
        const int count = GetLivePictureTiles(tiles, LIVE_MAX_TILES);
        ASSERT_EQ(count, static_cast<int>(channels.size()));
        const Arrangement arrangement = ArrangementOf(count);
        for (int t = 0; t < count; ++t) {
            SCOPED_TRACE("tile " + std::to_string(t));
            const Rect& rc = tiles[t].rc;
            const Rect want = PlaceRect(arrangement, t, w, h);
            EXPECT_TRUE(rc.left == want.left && rc.top == want.top && rc.right == want.right && rc.bottom == want.bottom)
                << rc.left << "," << rc.top << "-" << rc.right << "," << rc.bottom;
            EXPECT_EQ(tiles[t].channel, channels[t]);
            const int mx = (rc.left + rc.right) / 2, my = (rc.top + rc.bottom) / 2;
            EXPECT_EQ(Pixel(rc.left, my), LIVE_TILE_BORDER_RGB) << "border on the left";
            EXPECT_EQ(Pixel(mx, rc.top), LIVE_TILE_BORDER_RGB) << "border on top";
            EXPECT_EQ(Pixel(rc.right - 1, my), LIVE_TILE_BORDER_RGB) << "border on the right";
            // What the live view's clicks pick (its menus' playback, zoom and
            // PTZ control act on the channel under the pointer).
            if (GetScreenMode() == SCREEN_MODE_LIVE)
                EXPECT_EQ(GetChannelAtPoint(mx, my), channels[t] > 0 ? channels[t] : LIVE_NO_TILE)
                    << "the channel under the tile's middle";
            int named = 0, others = 0;
            for (const DrawnText& run : runs) {
                if (run.hwnd != View() || !Inside(rc, run.box)) continue;
                if (channels[t] > 0 && run.text == NameOf(channels[t])) ++named;
                else ++others;
            }
            if (channels[t] > 0)
                EXPECT_GT(named, 0) << "no name \"" << NameOf(channels[t]) << "\" drawn in the tile";
            else
                EXPECT_EQ(named + others, 0) << "an empty tile names nothing";
        }
    }

    // The playback picture shows these channels (0: an empty cell), tile by
    // tile, each where the split puts it: bordered, its channel's name and
    // the word for playback drawn in it, on the ground of recorded video
    // (not the live view's placeholder) where the bar and the panel leave it
    // in sight; an empty cell names nothing, on the ground of no video.
    void ExpectPlayed(const std::vector<int>& channels, const char* where) {
        SCOPED_TRACE(where);
        Pump();
        const std::vector<DrawnText> runs = drawn_.Take();
        ASSERT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
        LivePictureTile tiles[LIVE_MAX_TILES];
        const int count = GetLivePictureTiles(tiles, LIVE_MAX_TILES);
        std::vector<int> shown;
        for (int t = 0; t < count; ++t) shown.push_back(tiles[t].channel);
        ASSERT_EQ(shown, channels) << "the channels of the tiles";
        const std::string word = Caption("preview", "playback");
        ASSERT_FALSE(word.empty());
        for (int t = 0; t < count; ++t) {
            SCOPED_TRACE("tile " + std::to_string(t));
            const Rect& rc = tiles[t].rc;
            const int my = (rc.top + rc.bottom) / 2;
            if (PlaybackPictureInSight(rc.left + 4, my)) {
                EXPECT_EQ(Pixel(rc.left, my), LIVE_TILE_BORDER_RGB) << "border on the left";
                EXPECT_EQ(Pixel(rc.left + 4, my) == PLAYBACK_TILE_GROUND_RGB, channels[t] > 0) << "the ground";
            }
            int named = 0, said = 0;
            for (const DrawnText& run : runs) {
                if (run.hwnd != View() || !Inside(rc, run.box)) continue;
                named += channels[t] > 0 && run.text == NameOf(channels[t]);
                said += run.text == word;
            }
            EXPECT_EQ(named > 0, channels[t] > 0) << "the name \"" << NameOf(channels[t]) << "\"";
            EXPECT_EQ(said > 0, channels[t] > 0) << "the word \"" << word << "\"";
        }
    }

    DrawnTexts drawn_;
};

std::vector<int> Channels(int first, int last, int empties = 0) {
    std::vector<int> out;
    for (int c = first; c <= last; ++c) out.push_back(c);
    out.insert(out.end(), static_cast<size_t>(empties), 0);
    return out;
}

// F5 goes through every layout, the arrows through their pages; the
// engine's rows hold channels 1 to 16 in order. (Both outputs through the
// host window: LiveViewProgramTest.EveryLayoutShowsItsTilesOnBothOutputs.)
TEST_F(LivePictureTest, EveryLayoutAndPageShowsItsTilesBorderedAndNamed) {
    SetPreviewLayout(LIVE_LAYOUT_16);
    Repaint();
    ExpectTiles(Channels(1, 16), "16 tiles");
    const struct {
        int key;
        std::vector<int> channels;
        const char* where;
    } steps[] = {
        {kMulti, {1}, "one tile"},
        {kMulti, Channels(1, 4), "4 tiles"},
        {KEY_RIGHT, Channels(5, 8), "4 tiles, next screen"},
        {KEY_DOWN, Channels(9, 12), "4 tiles, the one after"},
        {KEY_LEFT, Channels(5, 8), "4 tiles, back"},
        {kMulti, Channels(1, 6), "6 tiles"},
        {kMulti, Channels(1, 8), "8 tiles"},
        {KEY_RIGHT, Channels(9, 16), "8 tiles, next screen"},
        {kMulti, Channels(1, 9), "9 tiles"},
        {KEY_RIGHT, Channels(10, 16, 2), "9 tiles, next screen: two empty tiles"},
        {KEY_RIGHT, Channels(1, 9), "9 tiles, round to the first screen"},
        {kMulti, Channels(1, 16), "16 tiles again"},
    };
    for (const auto& s : steps) {
        PressKey(s.key);
        ExpectTiles(s.channels, s.where);
    }
}

// The keypad's digits are the channel keys in PTZ control as in the live
// view, whatever control of the panel has the focus: 1 2 shows camera 12
// alone there too (a NumLock between them, as X's test input presses it
// around each keypad key, changes nothing), and with the speed's spin box focused (Tab to it, as a
// keypad's user goes) 0 5 shows camera 5 and leaves the speed, which the
// main row's digits type.
TEST_F(LivePictureTest, InPtzControlTheKeypadsDigitsStayChannelKeys) {
    SetPreviewLayout(LIVE_LAYOUT_16);
    Repaint();
    PressKey(PANEL_KEY_DIGIT_0);
    PressKey(PANEL_KEY_CHANNEL_1 + 2);
    ExpectTiles({3}, "the keys 0, 3");
    PressKey(PANEL_KEY_PTZ);
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_PTZ);
    ASSERT_EQ(GetCurPtzChannel(), 3);
    PressKey(PANEL_KEY_CHANNEL_1);
    PressKey(kNumLock);  // a key of the PC between the digits changes nothing
    PressKey(PANEL_KEY_CHANNEL_1 + 1);
    ExpectTiles({12}, "the keys 1, NumLock, 2 in PTZ control");

    const HWND panel = GetPtzCtrlWindow();
    const HWND speed = GetDlgItem(panel, IDC_PTZ_SPEED);
    for (int i = 0; i < 40 && GetFocusChild(panel) != speed; ++i) PressKey(KEY_TAB);
    ASSERT_EQ(GetFocusChild(panel), speed);
    const LRESULT before = SendMessage(speed, CB_GETSPINVALUE, 0, 0);
    PressKey(PANEL_KEY_DIGIT_0);
    PressKey(PANEL_KEY_CHANNEL_1 + 4);
    ExpectTiles({5}, "the keys 0, 5 with the speed focused");
    EXPECT_EQ(SendMessage(speed, CB_GETSPINVALUE, 0, 0), before) << "the keypad typed into the speed";
    PressKey(7);  // the main row's 6
    EXPECT_EQ(SendMessage(speed, CB_GETSPINVALUE, 0, 0), 6) << "the main row types the speed";
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PTZ);
    SendMessage(View(), MSG_COMMAND, 4425, 0);  // PTZ: Exit
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

// Single Channel -> a camera shows that camera alone, as its channel keys
// do (two keys for channels past 9); the next screen is the next camera;
// Multi-Screen -> a layout shows its tiles again; F4 steers the camera
// shown alone.
TEST_F(LivePictureTest, TheSingleChannelMenuAndTheChannelKeysShowTheCameraChosenAlone) {
    SetPreviewLayout(LIVE_LAYOUT_16);
    Repaint();
    ExpectTiles(Channels(1, 16), "16 tiles");
    Choose({300, 200}, {0, 4});  // Single Channel -> the fifth camera
    ExpectTiles({5}, "Single Channel -> Camera 05");
    EXPECT_EQ(GetChannelAtPoint(900, 700), 5);
    PressKey(KEY_RIGHT);
    ExpectTiles({6}, "the next screen");
    PressKey(PANEL_KEY_CHANNEL_1);
    PressKey(PANEL_KEY_CHANNEL_1 + 1);
    ExpectTiles({12}, "the keys 1, 2");
    PressKey(PANEL_KEY_DIGIT_0);
    PressKey(PANEL_KEY_CHANNEL_1 + 2);
    ExpectTiles({3}, "the keys 0, 3");
    Choose({300, 200}, {1, 3});  // Multi-Screen -> 9 tiles
    ExpectTiles(Channels(1, 9), "Multi-Screen -> 9 tiles");
    Choose({300, 200}, {0, 10});
    ExpectTiles({11}, "Single Channel -> Camera 11");
    // F4 in the single layout steers the camera shown, and it stays in sight.
    PressKey(PANEL_KEY_PTZ);
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_PTZ);
    EXPECT_EQ(GetCurPtzChannel(), 11);
    ExpectTiles({11}, "PTZ control of Camera 11");
    SendMessage(View(), MSG_COMMAND, 4425, 0);  // PTZ: Exit
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

// A right click's PTZ Control steers the camera of the tile clicked, and
// the picture shows that camera alone while it is steered; the PTZ menu's
// channel list steers and shows another; once PTZ control ends the layout
// comes back.
TEST_F(LivePictureTest, PtzControlShowsTheCameraItSteers) {
    SetPreviewLayout(LIVE_LAYOUT_4);
    Repaint();
    ExpectTiles(Channels(1, 4), "4 tiles");
    Choose({800, 600}, {4});  // PTZ Control on the bottom-right tile
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_PTZ);
    EXPECT_EQ(GetCurPtzChannel(), 4);
    ExpectTiles({4}, "PTZ control of the tile clicked");
    Choose({700, 300}, {0, 6});  // PTZ menu: Channel -> the seventh camera
    EXPECT_EQ(GetCurPtzChannel(), 7);
    ExpectTiles({7}, "PTZ menu: Channel -> Camera 07");
    // Esc closes the PTZ panel: live view in the layout it had.
    const HWND panel = GetPtzCtrlWindow();
    ASSERT_NE(panel, HWND_INVALID);
    SendMessage(panel, MSG_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    ExpectTiles(Channels(1, 4), "PTZ control ended");
}

// The picture settings' editors and image adjust show the camera they work
// on alone, as their start asks the engine; the layout comes back after
// (image adjust showed all the tiles behind its sliders, so the user could
// not tell which camera the sliders moved).
TEST_F(LivePictureTest, TheAreaEditorsAndImageAdjustShowTheirCameraAlone) {
    SetPreviewLayout(LIVE_LAYOUT_16);
    const struct {
        int mode;
        const char* name;
    } modes[] = {
        {SCREEN_MODE_OSD_EDIT, "OSD position"}, {SCREEN_MODE_MASK_EDIT, "privacy masks"},
        {SCREEN_MODE_TAMPER_EDIT, "tamper area"}, {SCREEN_MODE_MOTION_EDIT, "motion area"},
        {SCREEN_MODE_IMAGE_ADJUST, "image adjust"},
    };
    for (const auto& m : modes) {
        SetAreaSetupChannel(6);
        SetScreenMode(m.mode);
        Repaint();
        ExpectTiles({6}, m.name);
        SetScreenMode(SCREEN_MODE_LIVE);
        SetAreaSetupChannel(0);
        Repaint();
        ExpectTiles(Channels(1, 16), "back to the layout");
    }
}

// A channel without a camera (channel 3 disabled here) keeps its tile and
// its name, over the dark ground of no video with the words the system
// information uses for it; an empty tile (past the last channel) is that
// ground alone.
int ChannelThreeOff(int channel) { return channel != 3 ? 1 : 0; }

TEST_F(LivePictureTest, ATileWithoutACameraShowsItsNameAndVideoLoss) {
    EngineOverride off(&EngineOps::IsAnalogChannelEnabled, ChannelThreeOff);
    SetPreviewLayout(LIVE_LAYOUT_4);
    Repaint();
    ExpectTiles(Channels(1, 4), "4 tiles");
    Repaint();
    const std::vector<DrawnText> runs = drawn_.Take();
    LivePictureTile tiles[LIVE_MAX_TILES];
    ASSERT_EQ(GetLivePictureTiles(tiles, LIVE_MAX_TILES), 4);
    const std::string loss = Caption("systeminform", "videoloss");
    ASSERT_FALSE(loss.empty());
    for (int t = 0; t < 4; ++t) {
        int lossTexts = 0;
        for (const DrawnText& run : runs) lossTexts += run.hwnd == View() && run.text == loss && Inside(tiles[t].rc, run.box);
        EXPECT_EQ(lossTexts > 0, t == 2) << "tile " << t;
        EXPECT_EQ(tiles[t].camera, t != 2);
    }
    // The ground of the tile without a camera is none of the placeholder's:
    // the same pixel of the tile beside it differs.
    const Rect off3 = tiles[2].rc;
    const Rect on4 = tiles[3].rc;
    const int dy = (off3.bottom - off3.top) / 4;
    EXPECT_NE(Pixel(off3.left + 30, off3.top + dy), Pixel(on4.left + 30, on4.top + dy));
    const uint32_t ground = Pixel(off3.left + 30, off3.top + dy);
    EXPECT_EQ(ground, Pixel(off3.right - 30, off3.bottom - dy)) << "an even ground";
    // The 9-tile layout's second screen: two empty tiles.
    SetPreviewLayout(LIVE_LAYOUT_9);
    PressKey(KEY_RIGHT);
    ExpectTiles(Channels(10, 16, 2), "two empty tiles");
    ASSERT_EQ(GetLivePictureTiles(tiles, LIVE_MAX_TILES), 9);
    EXPECT_FALSE(tiles[8].camera);
    const Rect& empty = tiles[8].rc;
    EXPECT_EQ(Pixel(empty.left + 30, empty.top + 30), ground) << "the same dark ground";
}

// Playback from the live view by keys: the play key plays the page's first
// camera, alone over the output; the panel with Camera 03 and 05 ticked too
// plays the three in a 2 x 2 split whose fourth cell stays empty; a channel
// key shows its camera alone, the tiles key the split again; Esc brings the
// live view's tiles back. (Through the host window, on both outputs and
// after a language change: SecondOutputLanguageTest.PlaybackShowsTheCameras-
// ItPlaysOnBothOutputs.)
TEST_F(LivePictureTest, PlaybackShowsTheCamerasItPlaysEachInItsTileNamed) {
    constexpr int kPanelOpen = 128, kTick = 147, kTilesKey = 156;
    SetPreviewLayout(LIVE_LAYOUT_16);
    Repaint();
    ExpectTiles(Channels(1, 16), "16 tiles");
    PressKey(PANEL_KEY_PLAY);
    ExpectPlayed({1}, "the play key");
    PressKey(kPanelOpen);
    ASSERT_EQ(GetActiveWindow(), GetPbSelectWindow()) << "the panel has the keys";
    for (int key : {KEY_DOWN, KEY_DOWN, kTick, KEY_DOWN, KEY_DOWN, kTick, KEY_ENTER}) PressKey(key);
    ExpectPlayed({1, 3, 5, 0}, "the panel: Camera 01, 03 and 05 ticked, Enter");
    PressKey(PANEL_KEY_DIGIT_0);
    PressKey(PANEL_KEY_CHANNEL_1 + 4);
    ExpectPlayed({5}, "the channel keys 0, 5");
    PressKey(kTilesKey);
    ExpectPlayed({1, 3, 5, 0}, "the tiles key: the split again");
    PressKey(KEY_ESC);
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    ExpectTiles(Channels(1, 16), "playback left");
}

}  // namespace
