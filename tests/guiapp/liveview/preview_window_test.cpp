// The live-view window in the harness: what its creation sets and asks of
// the engine, what it paints in every screen mode (read back from the frame
// buffer), the timers other screens run on it, its closing and the
// application messages it answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app_messages.h"
#include "area_edit_state.h"
#include "capture.h"
#include "config.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_view_fixture.h"
#include "panel_open_dialog.h"
#include "playback_state.h"
#include "preview_bitmaps.h"
#include "preview_popups.h"
#include "preview_window.h"
#include "engine_fixture.h"
#include "shared_screen_state.h"
#include "temp_dir.h"
#include "edit_handover.h"
#include "picture_set_state.h"
#include "video_adjust_panel.h"

namespace {

// The mask drops the top byte, so colours are compared by their low 24 bits and a difference in
// the byte above cannot fail a test.
uint32_t Rgb(Pixel pixel) { return pixel & 0xFFFFFF; }
uint32_t Red() { return Rgb(SysPixelIndex[12]); }
uint32_t MenuBack() { return Rgb(static_cast<Pixel>(SystemInfo.background)); }

// ---- Creation ----

using PreviewCreation = LiveViewTest;

// Every value planted before Recreate() differs from the one expected after it, so a check can
// pass only if the creation itself cleared or refilled that state. A new global that the creation
// resets needs both a planted value and a check here.
TEST_F(PreviewCreation, CreationClearsAndRefillsTheWindowsState) {
    SetSavedLiveLayoutEx(3, 99);
    SetSelectedTileChannel(1, 99);
    SetLiveZoomChannel(5);
    SetPlaybackZoomTile(3);
    SetPlaybackTileCount(4);
    SetPlaybackChannelMask(1, 2);
    g_resolutionCountdown = 7;
    g_motionGrid[3][0] = 0xFF;
    SetPanelOpenCountEx(3, 9);
    SetScreenModeEx(SCREEN_MODE_PTZ, 1);
    Recreate();
    EXPECT_EQ(GetPreviewWindow(), View());
    EXPECT_EQ(GetSavedLiveLayoutEx(3), LIVE_LAYOUT_16);  // the engine stores code 6
    EXPECT_EQ(GetSavedLiveLayoutEx(1), LIVE_LAYOUT_16);
    EXPECT_EQ(GetSelectedTileChannel(3), 1);  // the engine's rows start with channel 1
    EXPECT_EQ(GetSelectedTileChannel(1), 1);
    EXPECT_EQ(GetLiveZoomChannel(), 0);
    EXPECT_EQ(GetPlaybackZoomTile(), 0);
    EXPECT_EQ(GetPlaybackTileCount(), 0);
    EXPECT_EQ(GetPlaybackChannelMask(), 0u);
    EXPECT_EQ(g_resolutionCountdown, 0);
    EXPECT_EQ(g_motionGrid[3][0], 0u);
    EXPECT_EQ(GetPanelOpenCountEx(3), -1);
    EXPECT_EQ(GetPanelOpenCountEx(1), -1);
    EXPECT_EQ(GetScreenModeEx(1), SCREEN_MODE_LIVE);
    EXPECT_EQ(GetScreenModeEx(3), SCREEN_MODE_LIVE);
    // PAL: a 704 x 576 frame of 22 x 18 cells.
    EXPECT_EQ(g_areaRefWidth, 704);
    // The cells are 32 pixels square in this frame: 704 / 22 = 32 and 576 / 18 = 32.
    EXPECT_EQ(g_areaRefHeight, 576);
    EXPECT_EQ(g_gridRowCount, 18);
    EXPECT_EQ(g_gridColumnCount, 22);
    const int c = GetCurCharSize();
    // Both boxes are six characters plus 20 pixels wide, with a gap of 10 between them. With a
    // character size of 16 the name box runs from 40 to 156 and the time box from 166 to 282.
    EXPECT_EQ(g_osdNameBox.left, 40);
    EXPECT_EQ(g_osdNameBox.right, 6 * c + 60);
    EXPECT_EQ(g_osdTimeBox.left, 6 * c + 70);
    EXPECT_EQ(g_osdTimeBox.right, 12 * c + 90);
    EXPECT_EQ(g_osdTimeBox.bottom, 50);
}

TEST_F(PreviewCreation, TheEngineIsAskedInTheWindowsOrder) {
    // The log is created before Recreate(), so it also holds the very first calls of the creation,
    // whose order is what matters here.
    EngineCallLog log;
    Recreate();
    const auto calls = CallTexts(CallsOf(log.Take(), {"EngineGetPreviewConfig", "EngineGetWizardConfig"}));
    // The start-up thread asks after the creation, and the language page and
    // the wizard's first page it opens ask once more each; the live picture
    // reads the current output's rows at each paint meanwhile.
    std::vector<std::string> configs, wizard;
    // Preview calls are kept only until the first wizard call, because later ones belong to the
    // start-up thread and the pages it opens. The text is cut at the first comma, which leaves the
    // output number and drops the remaining arguments, as in "EngineGetPreviewConfig(3".
    for (const std::string& call : calls) {
        if (call.rfind("EngineGetWizardConfig(", 0) == 0) wizard.push_back(call);
        else if (wizard.empty()) configs.push_back(call.substr(0, call.find(',')));
    }
    EXPECT_EQ(wizard.size(), 3u);
    // The stored layouts of the main and the second output first, the first
    // channels of outputs 1, 2 and 3 at the creation's end (the live-view
    // menus' channel sub-menus ask in between).
    ASSERT_GE(configs.size(), 5u);
    // The first two calls must match exactly. The size check above guarantees two calls here and
    // three more for the search below, so the iterators stay within the vector.
    EXPECT_EQ(std::vector<std::string>(configs.begin(), configs.begin() + 2),
              (std::vector<std::string>{"EngineGetPreviewConfig(3", "EngineGetPreviewConfig(1"}));
    const std::vector<std::string> firstChannels = {"EngineGetPreviewConfig(1", "EngineGetPreviewConfig(2",
                                                    "EngineGetPreviewConfig(3"};
    // std::search wants the three calls next to each other and in this order, but at any place
    // after the first two. Calls by the menus may come before the run, but not inside it.
    EXPECT_NE(std::search(configs.begin() + 2, configs.end(), firstChannels.begin(), firstChannels.end()),
              configs.end());
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    // Every menu the window keeps is built.
    const PreviewMenus& m = g_previewMenus;
    for (HMENU menu : {m.liveMain, m.liveCvbs, m.ptzMain, m.ptzCvbs, m.osd, m.mask, m.tamper, m.motion,
                       m.playbackMain, m.playbackCvbs, m.zoom})
        EXPECT_NE(IsMenu(menu), 0);
    // The wizard's end leaves the live view taking keys.
    EXPECT_EQ(GetGuiReady(), 1);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

TEST_F(PreviewCreation, AnNtscDeviceGetsA480LineFrame) {
    DeviceConfig config{};
    EngineGetDeviceConfig(&config);
    config.display[1].videoStandard = VIDEO_STANDARD_NTSC;
    // The engine and the GUI's own copy of the configuration both get the new standard, so they
    // agree whichever of them the creation reads.
    EngineSetDeviceConfig(0, &config);
    *GetDeviceConfig() = config;
    Recreate();
    // The cell height stays at 32 pixels, so the shorter frame has fewer rows: 480 / 32 = 15.
    EXPECT_EQ(g_areaRefHeight, 480);
    EXPECT_EQ(g_gridRowCount, 15);
}

TEST_F(PreviewCreation, AnEmptyRowLeavesThatOutputsChannelAsItWas) {
    // The row and the saved engine function are static because the replacement below must convert
    // to a plain function pointer, and a lambda that captures locals cannot do that.
    static PreviewConfig empty;
    // Every byte gets the empty marker, which empties all tiles at once. The layout is set
    // afterwards because the fill overwrites it too.
    std::memset(&empty, PREVIEW_TILE_EMPTY, sizeof empty);
    empty.layout = PREVIEW_LAYOUT_16;
    static decltype(EngineOps::GetPreviewConfig) engine;
    // The current function is saved before the override goes in; saved later, it would be the
    // replacement, which would then call itself without end. The assignment stands apart from the
    // static declaration so that it runs on each pass through the test, not just the first.
    engine = g_engineOps.GetPreviewConfig;
    // Only output 1 gets the empty row. The other outputs still reach the saved function, which is
    // why output 3 ends with channel 1 as usual.
    EngineOverride rows(&EngineOps::GetPreviewConfig, +[](int output, PreviewConfig* config) {
        if (output != 1) return engine(output, config);
        *config = empty;
        return 0;
    });
    Recreate();
    EXPECT_EQ(GetSelectedTileChannel(1), 0);  // cleared, then skipped
    EXPECT_EQ(GetSelectedTileChannel(3), 1);
}

TEST_F(PreviewCreation, ThePicturesAreHandedToTheScreensThatShowThem) {
    // The addresses are compared, not the contents: each screen must hold the window's own bitmap
    // array. They are cast to void pointers so that only the address counts.
    EXPECT_EQ(GetResultPlayBitmap(), static_cast<void*>(g_previewBitmaps.resultPlay));
    EXPECT_EQ(GetMainMenuBitmaps(), static_cast<void*>(g_previewBitmaps.mainMenu));
    EXPECT_EQ(GetSystemMenuBitmaps(), static_cast<void*>(g_previewBitmaps.systemMenu));
    EXPECT_EQ(GetShutdownBitmaps(), static_cast<void*>(g_previewBitmaps.shutdown));
    // A width above zero is the sign that a picture was really loaded.
    EXPECT_GT(g_previewBitmaps.menuHead.w, 0u);
    EXPECT_GT(g_previewBitmaps.livePopupCvbs[LIVE_ICON_CVBS_OUTPUT].w, 0u);
    EXPECT_EQ(g_liveViewPicture.w, 1024u);  // "./video.jpg", the main output's size
    EXPECT_EQ(g_liveViewPicture.h, 768u);
}

// Every picture the window loads is named in both configuration files.
TEST_F(PreviewCreation, EveryPictureItLoadsIsInTheLayout) {
    const PreviewBitmapName* names = nullptr;
    const int count = GetPreviewBitmapNames(&names);
    // The lower bound keeps the test from passing on an empty or badly shortened list, for which
    // the loop would check little or nothing.
    ASSERT_GT(count, 100);
    for (int i = 0; i < count; ++i) {
        // What the loader prints is captured for each picture and shown only as part of a failure,
        // so a missing entry is reported together with its own message.
        OutputCapture quiet;
        Bitmap bmp{};
        // The flag of each entry selects the lookup: the second output's pictures go through
        // GetCvbsBmpInfo, the others through GetBmpInfo.
        const int found = names[i].cvbs ? GetCvbsBmpInfo(names[i].section, names[i].key, &bmp)
                                        : GetBmpInfo(names[i].section, names[i].key, &bmp);
        quiet.Take();
        EXPECT_EQ(found, 1) << names[i].section << " / " << names[i].key << (names[i].cvbs ? " (second)" : "")
                            << quiet.Err();
        EXPECT_GT(bmp.w, 0u) << names[i].key;
    }
}

// ---- Paint ----

class PreviewPaint : public LiveViewTest {
protected:
    // The area editors keep their state in globals, so it is reset both before and after each
    // test. The base set-up runs first and the base tear-down last, which keeps the window in
    // place around these resets.
    void SetUp() override {
        LiveViewTest::SetUp();
        ResetAreaEditState();
        SetAreaReferenceFrame();
    }
    void TearDown() override {
        ResetAreaEditState();
        LiveViewTest::TearDown();
    }
    // The mode is set before the repaint because the paint chooses what to draw by it.
    void PaintIn(int mode) {
        SetScreenMode(mode);
        Repaint();
    }
    // True where the frame buffer still shows the live picture, which means that nothing was drawn
    // over this point. The tests use it for the inside of outlines and for places that must stay
    // untouched.
    bool PictureAt(int x, int y) { return Pixel(x, y) == PicturePixel(x, y); }
};

TEST_F(PreviewPaint, TheLiveViewShowsItsPicture) {
    PaintIn(SCREEN_MODE_LIVE);
    ASSERT_GT(g_liveViewPicture.w, 0u);
    for (Point p : {Point{0, 0}, Point{512, 300}, Point{100, 700}, Point{1000, 700}})  // the pointer waits at the bottom right
        EXPECT_TRUE(PictureAt(p.x, p.y)) << p.x << "," << p.y << ": " << std::hex << Pixel(p.x, p.y);
    // Not a blank: a tile's middle differs from its border.
    EXPECT_NE(PicturePixel(0, 0), PicturePixel(128, 100));
}

TEST_F(PreviewPaint, WithoutThePictureFileTheTilesAndTheOverlayAreDrawn) {
    // A working folder without "video.jpg" whose "../res" is the project's.
    TempDir dir;
    // The window runs from "run", where "./video.jpg" does not exist, while "../res" leads through
    // the link to the project's resources. Only the picture is missing, then, and everything else
    // loads as usual.
    std::filesystem::create_directory(dir.File("run"));
    std::filesystem::create_directory_symlink(SVT_SOURCE_DIR "/res", dir.File("res"));
    // The working folder belongs to the whole process. It is remembered here and put back straight
    // after the creation, before any check runs, so a failing check cannot leave later tests in
    // the temporary folder.
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(dir.File("run"));
    OutputCapture quiet;
    Recreate();
    quiet.Take();
    std::filesystem::current_path(back);
    EXPECT_EQ(g_liveViewPicture.bits, nullptr);
    // The zoom locator stands in for the overlay: its top left corner must be red at (768, 576)
    // although there is no picture beneath it.
    g_zoomWindow = {768, 576, 896, 672};
    PaintIn(SCREEN_MODE_ZOOM);
    // The tiles keep their borders and names on the dark ground of no video.
    EXPECT_TRUE(PictureAt(512, 300));
    EXPECT_EQ(Pixel(768, 576), Red());
    Recreate();  // the picture back for the tests after this one
    EXPECT_NE(g_liveViewPicture.bits, nullptr);
}

// Both boxes are drawn, each with the text it will show in white, outlined
// in white; the one the arrows move is filled red, the other with the menu
// background.
TEST_F(PreviewPaint, BothOsdBoxesShowTheirTextsAndTheEditedOneIsRed) {
    PictureConfig record{};
    std::strcpy(record.name, "Camera 01");
    record.nameX = 64;
    record.nameY = 64;
    record.dateX = 64;
    record.dateY = 320;
    SetScreenMode(SCREEN_MODE_OSD_EDIT);
    // The record stays a local of this test and is changed in place further down, so it has to
    // outlive the edit. The last line hands over a null pointer before the record goes out of
    // scope.
    HandOverEdit(2, &record);
    SendMessage(View(), MSG_EDIT_OSD, 0, 0);
    // Counts the white pixels of a box without its outer two pixels on each side. The outline is
    // white as well and would otherwise be counted as text.
    const auto whiteIn = [&](const Rect& r) {
        int n = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x) n += Pixel(x, y) == Rgb(SysPixelIndex[15]);
        return n;
    };
    // Box 0 is the name and box 1 the time. Trying both values shows that the red fill moves with
    // the edited box and that the other one goes back to the menu background.
    for (int edited : {0, 1}) {
        SCOPED_TRACE(edited);
        SetOsdEditBox(edited);
        Repaint();
        const Rect boxes[2] = {g_osdNameBox, g_osdTimeBox};
        for (int box : {0, 1}) {
            const Rect& r = boxes[box];
            // The points sampled below lie a few pixels in from the edges, so they mean something
            // only in a box of reasonable width.
            ASSERT_GT(r.right - r.left, 40);
            // The fill at the box's right end, past its text; the outline.
            EXPECT_EQ(Pixel(r.right - 3, r.bottom - 3), box == edited ? Red() : MenuBack()) << box;
            EXPECT_EQ(Pixel(r.left, (r.top + r.bottom) / 2), Rgb(SysPixelIndex[15])) << box;
            // The right edge is exclusive: the last column of the outline is at right - 1, and at
            // right + 2 the picture must already show again.
            EXPECT_EQ(Pixel(r.right - 1, r.top), Rgb(SysPixelIndex[15])) << box;
            EXPECT_GT(whiteIn(r), 20) << "a label in box " << box;
            EXPECT_TRUE(PictureAt(r.right + 2, r.top + 5)) << box;
        }
    }
    // Both at the record's first place (the engine's zeros): the edited
    // name box covers the date box's start, whose label shows past it.
    record.nameX = record.nameY = record.dateX = record.dateY = 0;
    // The message is sent again so that the editor works out both boxes anew from the changed
    // record.
    SendMessage(View(), MSG_EDIT_OSD, 0, 0);
    Repaint();
    // The strip searched next runs from the name box's right end to the time box's right end, so
    // it exists only if the time box is the wider one.
    ASSERT_LT(g_osdNameBox.right, g_osdTimeBox.right);
    EXPECT_GT(whiteIn({g_osdNameBox.right + 1, 0, g_osdTimeBox.right, g_osdTimeBox.bottom}), 20);
    EXPECT_EQ(Pixel(g_osdNameBox.right - 3, g_osdNameBox.bottom - 3), Red());
    // With a value that names neither box, no box is drawn and the picture shows where the name
    // box was.
    SetOsdEditBox(2);
    Repaint();
    EXPECT_TRUE(PictureAt(g_osdNameBox.left + 10, g_osdNameBox.top + 10));
    HandOverEdit(0, nullptr);
}

TEST_F(PreviewPaint, MaskAndTamperRegionsAreMenuBoxesWithARedOutline) {
    for (int mode : {SCREEN_MODE_MASK_EDIT, SCREEN_MODE_TAMPER_EDIT}) {
        SCOPED_TRACE(mode);
        // The count limits the slots that are looked at, here 0 to 3, and the first field of a
        // slot says whether it is in use. Slot 1 fails the second condition and slot 5 the first,
        // so neither may appear.
        g_areaRegionCount = 4;
        g_areaRegions[0] = {1, 0, 101, 51, 201, 151};
        g_areaRegions[1] = {0, 0, 301, 51, 401, 151};  // a free slot is not drawn
        g_areaRegions[5] = {1, 0, 501, 51, 601, 151};  // past the count
        g_areaKeyCursor = 1;
        // The corners are given in reverse. Put in order they span 600 to 640 and 360 to 400, so
        // the point (620, 380) checked below is the middle.
        g_areaEditRect = {640, 400, 600, 360};  // drawn normalized
        PaintIn(mode);
        // Even left and top: the outline starts at (100, 50), two pixels.
        EXPECT_EQ(Pixel(100, 50), Red());
        EXPECT_EQ(Pixel(101, 51), Red());
        EXPECT_EQ(Pixel(150, 100), MenuBack());
        EXPECT_EQ(Pixel(201, 100), Red());  // even right 200, two pixels
        EXPECT_EQ(Pixel(150, 152), Red());  // the bottom as it is: 151, 152
        EXPECT_TRUE(PictureAt(99, 100));
        EXPECT_TRUE(PictureAt(350, 100));
        EXPECT_TRUE(PictureAt(550, 100));
        EXPECT_EQ(Pixel(620, 380), Red());  // the keyboard cursor
        // A rubber band: a menu box outlined red.
        g_areaRubberBand = 1;
        g_areaEditRect = {700, 400, 801, 501};
        Repaint();
        EXPECT_EQ(Pixel(750, 450), MenuBack());
        EXPECT_EQ(Pixel(700, 450), Red());
        EXPECT_EQ(Pixel(800, 450), Red());
        EXPECT_TRUE(PictureAt(620, 380));
        // The second mode has to start without the rubber band and regions of the first.
        ResetAreaEditState();
    }
}

TEST_F(PreviewPaint, TheMotionGridOutlinesItsCellsAndFillsTheDetectedOnes) {
    // Cells 1024 / 22 = 46 wide, 768 / 18 = 42 high.
    g_motionGrid[0][0] = 1u << 0;
    g_motionGrid[2][0] = 1u << 3;
    g_motionTestOn = 1;
    g_motionTestHit = 1;
    // The detected cells use the same row and bit scheme as the grid, so this marks the cell
    // selected in row 2. The cell at row 0 is selected but not detected and keeps only its
    // outline.
    g_motionTestRows[2] = 1u << 3;
    PaintIn(SCREEN_MODE_MOTION_EDIT);
    EXPECT_EQ(Pixel(0, 0), Red());
    EXPECT_TRUE(PictureAt(20, 20));           // an outlined cell
    EXPECT_EQ(Pixel(3 * 46 + 20, 2 * 42 + 20), Red());  // a detected cell
    EXPECT_TRUE(PictureAt(5 * 46 + 20, 2 * 42 + 20));
    // The paint consumes the detections: it clears the rows and leaves in g_motionTestHit whether
    // it filled a cell. The next paint without new detections finds nothing to fill and sets the
    // flag to 0.
    EXPECT_EQ(g_motionTestRows[2], 0u);  // drawn once
    EXPECT_EQ(g_motionTestHit, 1);       // a cell was filled
    Repaint();
    EXPECT_EQ(g_motionTestHit, 0);
    EXPECT_TRUE(PictureAt(3 * 46 + 20, 2 * 42 + 20));
    EXPECT_EQ(Pixel(3 * 46, 2 * 42), Red());

    // Detection display off: nothing filled, the rows still cleared.
    g_motionTestOn = 0;
    g_motionTestHit = 1;
    g_motionTestRows[2] = 1u << 3;
    Repaint();
    EXPECT_TRUE(PictureAt(3 * 46 + 20, 2 * 42 + 20));
    EXPECT_EQ(g_motionTestRows[2], 0u);
}

TEST_F(PreviewPaint, TheMotionGridsKeyboardCursorIsRedAndASmallRubberBandIsNotFilled) {
    g_areaKeyCursor = 1;
    // The rectangle is 46 by 42, the size of one grid cell.
    g_areaEditRect = {400, 300, 446, 342};
    PaintIn(SCREEN_MODE_MOTION_EDIT);
    EXPECT_EQ(Pixel(420, 320), Red());
    g_areaRubberBand = 1;
    // The height of 100 would be enough, so it is the width of 31 alone that prevents the fill.
    // The second rectangle is 32 by 32 and is filled, which puts the limit at 32 pixels.
    g_areaEditRect = {400, 300, 431, 400};  // 31 wide
    Repaint();
    EXPECT_TRUE(PictureAt(420, 320));
    g_areaEditRect = {400, 300, 432, 332};
    Repaint();
    EXPECT_EQ(Pixel(420, 320), Red());
}

TEST_F(PreviewPaint, MotionRectanglesOfIpCamerasHaveAColourEach) {
    EngineOverride kind(&EngineOps::GetIpCameraType, +[](int) { return 3; });
    // IP channels are numbered after the analog ones, so the analog count plus 2 is the second IP
    // channel. Together with the overridden camera type this makes the paint draw rectangles
    // instead of the cell grid.
    HandOverEdit(GetDeviceAbility()->analogChanCount + 2, nullptr);  // IP channel 2
    g_areaRegionCount = 4;
    // The slots are 100 pixels wide with gaps of 100: slot 0 runs from 100 to 200 and slot 3 from
    // 700 to 800. The left edge then shows the colour and the point 50 further right must still be
    // picture.
    for (int slot = 0; slot < 4; ++slot) g_areaRegions[slot] = {1, 1, 100 + 200 * slot, 100, 200 + 200 * slot, 300};
    PaintIn(SCREEN_MODE_MOTION_EDIT);
    const int colours[] = {15, 9, 10, 12};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(Pixel(100 + 200 * slot, 200), Rgb(SysPixelIndex[colours[slot]])) << slot;
        EXPECT_TRUE(PictureAt(150 + 200 * slot, 200)) << slot;
    }
    // The keyboard cursor here is a menu box.
    g_areaKeyCursor = 1;
    g_areaEditRect = {900, 500, 960, 560};
    Repaint();
    EXPECT_EQ(Pixel(930, 530), MenuBack());
}

TEST_F(PreviewPaint, PtzDragAndZoomLocatorAreRedOutlines) {
    // The start of the drag lies below and to the right of its end, so the outline must come out
    // right for a drag in any direction. Both corners are checked.
    g_ptzDragRect = {400, 300, 300, 200};
    PaintIn(SCREEN_MODE_PTZ);
    EXPECT_TRUE(PictureAt(300, 200));  // no drag in progress
    SetPtzDragState(1);
    Repaint();
    EXPECT_EQ(Pixel(300, 200), Red());
    EXPECT_EQ(Pixel(400, 300), Red());
    EXPECT_TRUE(PictureAt(350, 250));
    SetPtzDragState(0);

    g_zoomWindow = {768, 576, 896, 672};
    PaintIn(SCREEN_MODE_ZOOM);
    // The outline is two pixels thick: the left edge at 768 also covers 769, and the right edge at
    // 896 also covers 897.
    EXPECT_EQ(Pixel(769, 600), Red());
    EXPECT_EQ(Pixel(897, 600), Red());
    EXPECT_TRUE(PictureAt(800, 600));
    // In playback only while playback zoom is on.
    PaintIn(SCREEN_MODE_PLAYBACK);
    EXPECT_TRUE(PictureAt(769, 600));
    SetPlaybackZoomed(1);
    Repaint();
    EXPECT_EQ(Pixel(769, 600), Red());
    SetPlaybackZoomed(0);
}

// ---- Timers ----

class PreviewTimers : public LiveViewTest {
protected:
    // A window in the resolution confirmation's place, with its countdown
    // control.
    HWND OpenConfirmation() {
        HWND dialog = OpenWindow({200, 200, 700, 400});
        // The control starts with an empty text, which lets a test tell that no tick has written
        // to it.
        HWND text = CreateWindowEx("static", "", STYLE_CHILD, 0, IDC_RESOLUTION_COUNTDOWN, 10, 10, 400, 30, dialog, 0);
        EXPECT_NE(text, HWND_INVALID);
        // The timer runs on the live-view window and not on this one, so the window must be
        // registered for a tick to find the control.
        SetResolutionConfirmWindow(dialog);
        return dialog;
    }
    static std::string TextOf(HWND dialog) {
        char text[128] = {};
        GetWindowText(GetDlgItem(dialog, IDC_RESOLUTION_COUNTDOWN), text, sizeof text);
        return text;
    }
    // Storing the device configuration is the visible sign of a restore. Taking the log also
    // empties it, so each call counts only what happened since the one before.
    static int RestoresIn(EngineCallLog& log) {
        int n = 0;
        for (const EngineCallRecord& r : log.Take()) n += r.op == "EngineSetDeviceConfig";
        return n;
    }
    static std::string Expected(int seconds) {
        char text[128];
        // The text is made from the same loaded format that the window uses, so the tests do not
        // depend on the wording or the language.
        std::snprintf(text, sizeof text, GetCtrlFormat("displayset", "resolution_restore"), seconds);
        return text;
    }
};

TEST_F(PreviewTimers, TheResolutionCountdownShowsFifteenToOneAndRestoresOnTheSixteenthTick) {
    HWND dialog = OpenConfirmation();
    for (int tick = 1; tick <= 15; ++tick) {
        FireTimer(View(), TIMER_RESOLUTION_RESTORE);
        // The counter runs upwards while the text runs down: tick 1 shows 16 - 1 = 15 and tick 15
        // shows 1.
        EXPECT_EQ(TextOf(dialog), Expected(16 - tick)) << tick;
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_RESOLUTION_COUNTDOWN)));
    }
    EngineCallLog log;
    // Calls still waiting from the earlier ticks are worked off and dropped, so the one restore
    // counted below belongs to the sixteenth tick.
    Pump();
    log.Take();
    FireTimer(View(), TIMER_RESOLUTION_RESTORE);
    EXPECT_EQ(RestoresIn(log), 1) << "the old resolution is stored again on the sixteenth tick";
    EXPECT_EQ(g_resolutionCountdown, 0);
}

TEST_F(PreviewTimers, WithoutItsCaptionTheCountdownStillRestores) {
    HWND dialog = OpenConfirmation();
    // This caption has no place for a number. The ticks must then leave the text alone but go on
    // counting, or the old resolution would never come back.
    CaptionOverride plain("displayset", "resolution_restore", "no number");
    EngineCallLog log;
    for (int tick = 1; tick <= 15; ++tick) FireTimer(View(), TIMER_RESOLUTION_RESTORE);
    EXPECT_EQ(TextOf(dialog), "");
    EXPECT_EQ(g_resolutionCountdown, 15);
    EXPECT_EQ(RestoresIn(log), 0);
    FireTimer(View(), TIMER_RESOLUTION_RESTORE);
    EXPECT_EQ(RestoresIn(log), 1);
}

TEST_F(PreviewTimers, TheStartupNoticeCountsToFifteenThenCloses) {
    // The notice is modal, so OpenPanelOpenDialog returns only after it has closed. The ticks and
    // checks that need it open run in the second function, the final ones after the call.
    RunModal([&] { return OpenPanelOpenDialog(View()); }, [&](HWND notice) {
        ASSERT_EQ(GetPanelOpenWindowEx(3), notice);
        ASSERT_EQ(GetPanelOpenCountEx(3), -1);
        // The count starts at -1, so sixteen ticks bring it to 15 with the notice still open. It
        // is the seventeenth that closes it.
        for (int tick = 0; tick < 16; ++tick) FireTimer(View(), GetPanelOpenTimerId(3));
        EXPECT_EQ(GetPanelOpenCountEx(3), 15);
        EXPECT_TRUE(IsWindow(notice));
        // The other output's timer while the main output is current: ignored.
        FireTimer(View(), GetPanelOpenTimerId(1));
        EXPECT_EQ(GetPanelOpenCountEx(1), -1);
        EXPECT_TRUE(IsWindow(notice));
        FireTimer(View(), GetPanelOpenTimerId(3));  // at 15: the notice closes
    });
    EXPECT_EQ(GetPanelOpenWindowEx(3), HWND_INVALID);
    EXPECT_EQ(GetPanelOpenCountEx(3), -1);
}

TEST_F(PreviewTimers, ForeignTimersChangeNothing) {
    HWND dialog = OpenConfirmation();
    // The count is put at 4, neither its resting value nor its end, so a tick taken for the
    // notice's own would show as a change.
    SetPanelOpenCountEx(3, 4);
    const int paints = GetLiveViewPaintCount();
    EngineCallLog log;
    ExpectNoScreen([&] {
        // The braces turn the timer constants into int, because a list in a range-based for must
        // have a single element type.
        for (int id : {int{TIMER_PTZ_REPEAT}, int{TIMER_PTZ_MOVE}, int{TIMER_NOTICE_CLOSE}, 9475, 9478, 1, 0x7FFF})
            FireTimer(View(), id);
    });
    EXPECT_EQ(GetPanelOpenCountEx(3), 4);
    EXPECT_EQ(g_resolutionCountdown, 0);
    EXPECT_EQ(TextOf(dialog), "");
    EXPECT_TRUE(log.TakeWithoutRefreshCalls().empty());
    EXPECT_EQ(GetLiveViewPaintCount(), paints);
}

TEST_F(PreviewTimers, TheMotionRefreshRepaintsOnlyWhenMotionWasReported) {
    SetScreenMode(SCREEN_MODE_MOTION_EDIT);
    ResetAreaEditState();
    g_motionGrid[4][0] = 1u << 6;
    // Paints that are still pending are worked off before the count is read, or they would be
    // taken for the timer's doing.
    Pump();
    int paints = GetLiveViewPaintCount();
    FireTimer(View(), TIMER_REFRESH);
    EXPECT_EQ(GetLiveViewPaintCount(), paints);
    g_motionTestOn = 1;
    g_motionTestHit = 1;
    g_motionTestRows[4] = 1u << 6;
    FireTimer(View(), TIMER_REFRESH);
    EXPECT_GT(GetLiveViewPaintCount(), paints);
    // The cell in column 6 of row 4 has its corner at (276, 168), so the point read is (296, 188).
    // Red there shows that the repaint also drew the detection.
    EXPECT_EQ(Pixel(6 * 46 + 20, 4 * 42 + 20), Red());
    ResetAreaEditState();
}

// ---- Messages ----

using PreviewMessages = LiveViewTest;

TEST_F(PreviewMessages, TheEditorMessagesLoadTheirEditorAndTheMotionOneItsTimer) {
    // Each editor leaves its own slot count (the OSD editor none).
    struct Case {
        int message;
        const char* load;
        int regions;
        bool timer;
    } cases[] = {{MSG_EDIT_OSD, "OSD", 7, false},
                 {MSG_EDIT_MASK, "mask", 4, false},
                 {MSG_EDIT_TAMPER, "tamper", 1, false},
                 {MSG_EDIT_MOTION, "motion", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        // Seven is the slot count of none of the editors that set one, so finding it again after
        // the OSD message proves that this editor left the count alone.
        g_areaRegionCount = 7;
        const int paints = GetLiveViewPaintCount();
        EXPECT_EQ(SendMessage(View(), c.message, 0, 0), 0);
        Pump();
        EXPECT_EQ(g_areaRegionCount, c.regions);
        EXPECT_GT(GetLiveViewPaintCount(), paints);  // the whole window again
        EXPECT_EQ(IsTimerInstalled(View(), TIMER_REFRESH) != 0, c.timer);
        // Without this the timer of one editor could still be installed when the next case checks
        // for it.
        KillTimer(View(), TIMER_REFRESH);
    }
}

TEST_F(PreviewMessages, TheImageAdjustAndThePlaybackPanelOpenOverTheLiveView) {
    bool adjusted = false;
    // The handler is set up before the message is sent, because the panel runs inside SendMessage
    // and has to be cancelled from there for the call to return.
    OnNextDialog([&](HWND panel) {
        adjusted = GetWindowCallbackProc(panel) == VideoAdjustPanelProc;
        SendMessage(panel, MSG_COMMAND, IDCANCEL, 0);
    });
    SendMessage(View(), MSG_OPEN_VIDEO_ADJUST, 0, 0);
    EXPECT_TRUE(adjusted) << "the image adjust panel ran";
    SendMessage(View(), MSG_SHOW_PLAYBACK_PANEL, 0, 0);
    // Messages the live view leaves alone open nothing.
    ExpectNoScreen([&] {
        SendMessage(View(), MSG_ATM_CLOSED, 0, 0);
        SendMessage(View(), MSG_CLOSE_MENU, 0, 0);
    });
    // The panel is real: it opened and registered itself.
    const HWND panel = GetPbSelectWindow();
    ASSERT_NE(panel, HWND_INVALID);
    SendMessage(panel, MSG_CLOSE, 0, 0);
    EXPECT_EQ(GetPbSelectWindow(), HWND_INVALID);
}

TEST_F(PreviewMessages, TheGuideRunsTheLanguagePageThenTheWizardUnlessThePowerKeyIsDown) {
    struct Case {
        int modeBefore;
        int powerKey;
        bool languagePage;
        bool wizard;
        int modeAfter;
    } cases[] = {
        {SCREEN_MODE_LIVE, 0, true, true, SCREEN_MODE_LIVE},
        {SCREEN_MODE_GUIDE, 0, false, true, SCREEN_MODE_LIVE},
        {SCREEN_MODE_LIVE, 1, true, false, SCREEN_MODE_LIVE},
    };
    for (const Case& c : cases) {
        SetScreenMode(c.modeBefore);
        SetPowerKeyDownFlag(c.powerKey);
        std::vector<std::string> pages;
        auto welcome = [&](HWND page) {
            pages.push_back("welcome");
            EXPECT_EQ(GetGuideWindow(), page);
            // Cancelling the wizard asks a question first, so the answer has to be prepared before
            // the click.
            AnswerNextBox(IDYES);
            ClickControl(page, IDCANCEL);
        };
        if (c.languagePage) {
            OnNextDialog([&](HWND page) {
                pages.push_back("language");
                EXPECT_EQ(GetScreenMode(), SCREEN_MODE_GUIDE);
                // The handler for the wizard's page is set from within the language page, since
                // OnNextDialog applies to the next dialog and that is the language page itself
                // until it has opened.
                if (c.wizard) OnNextDialog(welcome);
                ClickControl(page, IDCANCEL);
            });
        } else if (c.wizard) {
            OnNextDialog(welcome);
        }
        SendMessage(View(), MSG_START_GUIDE, 0, 0);
        SetPowerKeyDownFlag(0);
        std::vector<std::string> expected;
        if (c.languagePage) expected.push_back("language");
        if (c.wizard) expected.push_back("welcome");
        EXPECT_EQ(pages, expected);
        EXPECT_EQ(GetScreenMode(), c.modeAfter);
    }
}

TEST_F(PreviewMessages, ClosingEndsTheLoopAndForgetsTheWindow) {
    // A drag is left in progress so that the check below can see the closing reset it.
    SetPtzDragState(2);
    EXPECT_EQ(SendMessage(View(), MSG_CLOSE, 0, 0), 0);
    EXPECT_EQ(GetPreviewWindow(), HWND_INVALID);
    EXPECT_EQ(GetPtzDragState(), 0);
    EXPECT_EQ(g_liveViewPicture.bits, nullptr);
    Message msg{};
    // The quit message is delivered together with a return value of 0, so the result alone would
    // look like an empty queue. The message number has to be checked as well.
    EXPECT_EQ(PeekMessage(&msg, View(), 0, 0, PM_REMOVE), 0);
    EXPECT_EQ(msg.message, MSG_QUIT);
}

TEST_F(PreviewMessages, TheSequenceItemTakesTheStartOrStopCaptionAndIcon) {
    // The window's own menu is removed and its handle set to 0, which is the state in which
    // SetSequenceMenuText must report -1 instead of changing an item.
    DestroyMenu(g_previewMenus.liveMain);
    g_previewMenus.liveMain = 0;
    EXPECT_EQ(SetSequenceMenuText(1), -1);  // no menu built
    MenuItemInfo head{};
    head.type = MENU_TYPE_TEXT;
    head.typeData = const_cast<char*>("");
    HMENU menu = CreatePopupMenu(&head);
    MenuItemInfo item{};
    item.type = MENU_TYPE_BMPTEXT;
    item.id = LIVE_MENU_SEQUENCE;
    // The item starts with the stop icon and a caption that is neither of the two expected. As the
    // loop begins with flag 1, both the icon and the text have to change on the first call.
    item.uncheckedBmp = &g_previewBitmaps.livePopupMain[LIVE_ICON_STOP_SEQUENCE];
    item.typeData = const_cast<char*>("x");
    ASSERT_EQ(InsertMenuItem(menu, 0, TRUE, &item), 0);
    g_previewMenus.liveMain = menu;
    for (int flag : {1, 0}) {
        EXPECT_EQ(SetSequenceMenuText(flag), 0);
        MenuItemInfo got{};
        got.mask = MENU_INFO_TYPE | MENU_INFO_BITMAPS;
        ASSERT_EQ(GetMenuItemInfo(menu, LIVE_MENU_SEQUENCE, FALSE, &got), 0);
        EXPECT_EQ(got.type & MENU_TYPE_BMPTEXT, MENU_TYPE_BMPTEXT);
        ASSERT_NE(got.typeData, nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(got.typeData)),
                  Caption("preview", flag ? "startturn" : "stopturn"));
        // Pointers are compared: the item must refer to the window's own bitmap for the state,
        // start for flag 1 and stop for flag 0.
        EXPECT_EQ(got.uncheckedBmp,
                  &g_previewBitmaps.livePopupMain[flag ? LIVE_ICON_START_SEQUENCE : LIVE_ICON_STOP_SEQUENCE]);
    }
    // The handle is cleared before the menu is destroyed, so the global never refers to a menu
    // that is gone.
    g_previewMenus.liveMain = 0;
    DestroyMenu(menu);
}

// Restarts the window system: the last test of the program (the live-view
// window is made once per program).
TEST(PreviewLayout, EveryCaptionTheWindowAndItsMenusLookUpIsThere) {
    // Each entry is a section and a key, and the same key can be needed in several sections:
    // "exit" is listed under preview, pictureset and playback. The list is kept by hand, so a
    // caption that the window newly looks up is covered only once it is added here.
    std::vector<LayoutLookup> lookups = {{"displayset", "resolution_restore"}};
    for (const char* key : {"single", "multi", "nextscreen", "playback", "ptzcontrol", "zoomin", "mainmenu",
                            "startturn", "viceout", "stopturn", "channelsel", "presettransfer", "cruisetransfer",
                            "tracktransfer", "presetset", "cruiseset", "trackset", "domemenu", "ptzset", "exit",
                            "channelpos", "timepos", "mainout", "chan_ipc"})
        lookups.push_back({"preview", key});
    for (const char* key : {"addlocation", "dellocation", "addall", "delall", "sensity", "exit", "addfullscreen",
                            "deletefullscreen", "motiondetecton", "motiondetectoff"})
        lookups.push_back({"pictureset", key});
    for (const char* key : {"playback_rmenu_chan", "zoomin", "controlpanel", "exit"})
        lookups.push_back({"playback", key});
    for (const char* key : {"mode_screen4", "mode_screen6", "mode_screen8", "mode_screen9", "mode_screen16"})
        lookups.push_back({"previewset", key});
    for (const char* key : {"preset", "cruise", "track"}) lookups.push_back({"ptzset", key});
    lookups.push_back({"manualrecord", "channo_static"});
    // The keys and the power key.
    for (const char* key : {"sequencehint", "chanhint_prevdisable", "switchchannel"}) lookups.push_back({"preview", key});
    lookups.push_back({"ptzcontrol", "ptzhint"});
    lookups.push_back({"userset", "permission"});
    lookups.push_back({"shutdown", "shutdownhint"});
    // The OSD editor's date box names the day.
    for (const char* key : {"sun", "mon", "tue", "wed", "thu", "fri", "sat"}) lookups.push_back({"handle", key});
    ExpectLayoutLookups(lookups);
}

}  // namespace
