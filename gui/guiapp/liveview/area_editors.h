// The live view's on-screen area editors: loading an editor from the
// picture record the picture settings handed over (SetPicEditTarget), the
// commands of the editors' popup menus, the rubber-band store rule and grid
// operations the keys use, the exits that hand the picture back to the
// picture settings, the zoom-locator rules and the window's mouse handler.
// The state they work on is area_edit_state.h; the mouse handler is
// declared with the window's other input handlers (preview_input.h).
//
// GUI thread only (MotionTestCallback excepted: the engine calls it).
#pragma once

#include <cstdint>

#include "area_edit_state.h"
#include "common.h"

// Popup command ids of the editors' menus.
enum AreaEditorCommand {
    AREA_CMD_OSD_NAME_BOX = 5168,
    AREA_CMD_OSD_TIME_BOX = 5169,
    AREA_CMD_OSD_EXIT = 5170,
    AREA_CMD_ADD_AT_POINTER = 5312,
    AREA_CMD_DELETE_AT_POINTER = 5313,
    AREA_CMD_ADD_ALL = 5314,
    AREA_CMD_DELETE_ALL = 5315,
    AREA_CMD_SENSITIVITY = 5316,
    AREA_CMD_MASK_EXIT = 5317,
    AREA_CMD_MOTION_ALL = 5328,
    AREA_CMD_MOTION_NONE = 5329,
    AREA_CMD_MOTION_TEST_ON = 5330,
    AREA_CMD_MOTION_TEST_OFF = 5331,
    AREA_CMD_MOTION_SENSITIVITY = 5332,
    AREA_CMD_MOTION_EXIT = 5333,
};

// The OSD position editor: the two boxes from the record's positions.
void LoadOsdEditor(HWND hwnd);
// The privacy-mask editor (4 regions) and the tamper-area editor (1).
void LoadMaskEditor(HWND hwnd);
void LoadTamperEditor(HWND hwnd);
// The motion-grid editor (the grid, or four rectangles for some IP
// cameras), with the engine's live motion test started.
void LoadMotionEditor(HWND hwnd);

// One editor command by id (the table above, 5316 and 5332 excepted: they
// open the sensitivity panel, which is the window's). true when the id is
// an editor command and was carried out.
bool HandleAreaEditorCommand(HWND hwnd, int id);

// The commands one by one, for the keys that do the same.
void SelectOsdEditBox(HWND hwnd, int box);  // 0 the name box, 1 the time box
void ExitOsdEditor(HWND hwnd);
void AddRegionAtPointer(HWND hwnd);
void DeleteRegionAtPointer(HWND hwnd);
void AddAllRegions(HWND hwnd);
void DeleteAllRegions(HWND hwnd);
void ExitMaskTamperEditor(HWND hwnd);
void SetWholeMotionArea(HWND hwnd);  // every cell, or one whole-picture rectangle
void ClearMotionArea(HWND hwnd);     // no cell, no rectangle
void ToggleMotionTestDisplay();
void ExitMotionEditor(HWND hwnd);

// The camera kind of the area-setup channel: 0 for an analog channel, else
// the engine's IP camera type.
int GetAreaEditCameraKind();

// The keyboard rubber band (g_areaEditRect) finished: stored into a free
// slot, or into the motion grid for an analog channel. 0 when a motion-grid
// rectangle was too small (nothing to repaint), else 1.
int StoreAreaEditRect();
// 1 when left <= x < right and top <= y < bottom.
int PtInAreaRect(const Rect* rect, int x, int y);
int IsPointOnSetGridCell(int x, int y);
void SetGridCellsFromRegion();
void ClearGridCellsFromRegion();
void SnapRegionToSixteenths(AreaRegion* region);

// Moves the edited OSD box (GetOsdEditBox) by dx, dy screen pixels, kept on
// the screen; the whole window is invalidated.
void MoveOsdEditBox(HWND hwnd, int dx, int dy);

// The zoom locator: its start place, a move by dx, dy kept within its
// quarter (the engine told the new position: the live zoom channel, or the
// zoom tile during playback zoom), and the screen area it repaints.
void ResetZoomWindow();
void MoveZoomWindow(HWND hwnd, int dx, int dy);
Rect GetZoomPaintArea();

// The engine's motion-test rows of a channel.
void MotionTestCallback(int channel, const uint32_t* rows);
// Takes the test results off the picture of an analog area-setup channel.
void StopMotionTestDisplay();
