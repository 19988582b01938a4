// The live view's on-screen area editors: loading an editor from the
// picture record the picture settings handed over (SetPicEditTarget), for
// the editor messages of the live-view window. The state they work on is
// area_edit_state.h.
//
// GUI thread only.
#pragma once

#include "common.h"

// The OSD position editor: the two boxes from the record's positions.
void LoadOsdEditor(HWND hwnd);
// The privacy-mask editor (4 regions) and the tamper-area editor (1).
void LoadMaskEditor(HWND hwnd);
void LoadTamperEditor(HWND hwnd);
// The motion-grid editor (the grid, or four rectangles for some IP
// cameras), with the engine's live motion test started.
void LoadMotionEditor(HWND hwnd);

// ---- What the live-view keys and the popup commands use of the editors ----
// 1 when the screen point lies in a set cell of g_motionGrid.
int IsPointOnSetGridCell(int x, int y);
// Slot 0's rectangle set into, or cleared from, both motion grids (the
// edit target's and g_motionGrid); slot 0 is freed. Nothing while slot 0
// is free.
void SetGridCellsFromRegion();
void ClearGridCellsFromRegion();
// The rubber band just finished (g_areaEditRect) stored as a region, or as
// grid cells for an analog channel's motion grid. 0 when a motion-grid
// rectangle was too small (nothing changed on screen), else 1.
int StoreAreaEditRect();
// The motion test's results taken off the picture: the live view selects
// the area-setup channel again and the reported rows are cleared.
void StopMotionTestDisplay();
// The zoom locator moved by (dx, dy) screen pixels and kept within its
// limits; the engine gets the new position and the zoom area is repainted.
void MoveZoomWindow(HWND hwnd, int dx, int dy);
// The editors' popup commands, also reached by keys:
void ExitOsdEditor(HWND hwnd);          // the OSD editor's exit
void AddRegionAtPointer(HWND hwnd);     // mask, tamper: at g_popupPoint
void DeleteRegionAtPointer(HWND hwnd);
void AddAllRegions(HWND hwnd);
void DeleteAllRegions(HWND hwnd);
void ExitAreaEditor(HWND hwnd);         // the mask and tamper editors' exit
// The whole picture, or nothing, as motion area: grid cells for analog
// channels and the cameras that keep a grid, the four rectangles for the
// IP cameras that keep rectangles.
void SetAllMotionCells(HWND hwnd);
void ClearAllMotionCells(HWND hwnd);
void ExitMotionEditor(HWND hwnd);       // the motion editor's exit
