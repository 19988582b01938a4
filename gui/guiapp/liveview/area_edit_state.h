// The state of the live view's on-screen area editors (OSD boxes, privacy
// masks, tamper area, motion grid and motion rectangles), of the electronic
// zoom locator and of the PTZ mouse drag. The live-view window draws its
// overlays from it; the editors, their popup commands, the live-view keys and
// the mouse handler change it.
//
// One copy for the application (the editors run on the main output only);
// every value belongs to the GUI thread, except the motion-test results that
// the engine's motion callback writes, which the paint only reads on the GUI
// thread after the callback has run there.
//
// Screen rectangles are in pixels of the current output; the picture record
// keeps reference-frame pixels (704 wide, 480 or 576 high).
#pragma once

#include <cstdint>

#include "common.h"
#include "gui_engine.h"

enum {
    AREA_REF_WIDTH = 704,
    AREA_REF_HEIGHT_NTSC = 480,
    AREA_REF_HEIGHT_PAL = 576,
    AREA_REF_CELL = 32,          // a grid cell of the reference frame
    AREA_REGION_SLOTS = 16,
};

// One rectangle of the mask, tamper and motion editors; right and bottom
// are exclusive edges.
struct AreaRegion {
    int used;   // the slot holds a rectangle
    int saved;  // it came from, or was written to, the picture record
    int left;
    int top;
    int right;
    int bottom;
};

// Reference frame.
extern int g_areaRefWidth;
extern int g_areaRefHeight;
extern int g_gridRowCount;
extern int g_gridColumnCount;

// Regions: the editors use the first g_areaRegionCount slots (4 masks,
// 1 tamper area, 1 motion grid rectangle, 4 motion rectangles).
extern AreaRegion g_areaRegions[AREA_REGION_SLOTS];
extern uint8_t g_areaRegionCount;
// The keyboard cursor or the rubber band being drawn, and which of the two
// is shown; both flags are always cleared together.
extern Rect g_areaEditRect;
extern int g_areaKeyCursor;
extern int g_areaRubberBand;
extern int g_areaDragHandle;  // 0 none, 1..8 the edge or corner under the pointer
extern Rect g_areaDirtyRect;  // all zero: nothing changed since the last repaint
extern int g_gridEraseDrag;

// Motion grid, laid out as the picture record's (MOTION_GRID_ROWS rows of
// MOTION_GRID_WORDS words): bit c of word 0 of row r is the cell (column c,
// row r).
extern uint32_t g_motionGrid[MOTION_GRID_ROWS][MOTION_GRID_WORDS];
// Live motion test: the rows in which motion was reported, whether rows
// came that were not drawn yet, and whether the editor shows them.
extern uint32_t g_motionTestRows[MOTION_GRID_ROWS];
extern int g_motionTestHit;
extern int g_motionTestOn;

// The channel-name and the date-time OSD boxes.
extern Rect g_osdNameBox;
extern Rect g_osdTimeBox;

// Electronic zoom locator and its drag; the PTZ drag rectangle.
extern Rect g_zoomWindow;
extern int g_zoomDrag;
extern Point g_zoomLastPoint;
extern Rect g_ptzDragRect;
extern int g_ptzDragActive;
extern uint8_t g_ptzDragDirection;
// Mouse drags of the editors (they never begin in this system).
extern Point g_areaDragOrigin;
extern Point g_osdGrabOffset;
extern int g_osdNameDrag;
extern int g_osdTimeDrag;
extern int g_areaMoved;

// The reference frame from the device configuration's video standard
// (NTSC: 480 lines, else 576): the live-view window sets it at creation and
// every editor message again.
void SetAreaReferenceFrame();

// The grid cell size on the current output: W / columns by H / rows (1 when
// a count is not set yet).
void GetGridCellSize(int* width, int* height);

// g_ptzDragRect back to -1 in all four coordinates.
void ResetPtzDragRect();

// Everything back to its start value (tests).
void ResetAreaEditState();
