// The area editors' state (see area_edit_state.h). GUI thread only.
#include "area_edit_state.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gui_engine.h"
#include "gui_state.h"

// Holds the values that the area editors, the zoom locator and the PTZ drag share, and derives the
// editing grid from them. The video standard sets the reference height, the height and width set
// the row and column counts, and GetGridCellSize turns those counts into cell sizes on the current
// screen. The start values assume PAL until SetAreaReferenceFrame reads the device configuration.
int g_areaRefWidth = AREA_REF_WIDTH;
int g_areaRefHeight = AREA_REF_HEIGHT_PAL;
int g_gridRowCount = AREA_REF_HEIGHT_PAL / AREA_REF_CELL;
int g_gridColumnCount = AREA_REF_WIDTH / AREA_REF_CELL;

AreaRegion g_areaRegions[AREA_REGION_SLOTS] = {};
uint8_t g_areaRegionCount = 1;
Rect g_areaEditRect = {};
int g_areaKeyCursor = 0;
int g_areaRubberBand = 0;
int g_areaDragHandle = 0;
Rect g_areaDirtyRect = {};
int g_gridEraseDrag = 0;

uint32_t g_motionGrid[MOTION_GRID_ROWS][MOTION_GRID_WORDS] = {};
uint32_t g_motionTestRows[MOTION_GRID_ROWS] = {};
int g_motionTestHit = 0;
int g_motionTestOn = 0;

Rect g_osdNameBox = {};
Rect g_osdTimeBox = {};

Rect g_zoomWindow = {};
int g_zoomDrag = 0;
Point g_zoomLastPoint = {};
Rect g_ptzDragRect = {-1, -1, -1, -1};
int g_ptzDragActive = 0;
uint8_t g_ptzDragDirection = 0;
Point g_areaDragOrigin = {};
Point g_osdGrabOffset = {};
int g_osdNameDrag = 0;
int g_osdTimeDrag = 0;
int g_areaMoved = 0;

void SetAreaReferenceFrame() {
    const DeviceConfig* config = GetDeviceConfig();
    g_areaRefWidth = AREA_REF_WIDTH;
    g_areaRefHeight = config->display[1].videoStandard == VIDEO_STANDARD_NTSC ? AREA_REF_HEIGHT_NTSC
                                                                             : AREA_REF_HEIGHT_PAL;
    // Must follow the new height: 576 / 32 gives 18 rows, 480 / 32 gives 15, while the width gives
    // 22 columns either way.
    g_gridRowCount = g_areaRefHeight / AREA_REF_CELL;
    g_gridColumnCount = g_areaRefWidth / AREA_REF_CELL;
}

void GetGridCellSize(int* width, int* height) {
    const int columns = g_gridColumnCount > 0 ? g_gridColumnCount : 1;
    const int rows = g_gridRowCount > 0 ? g_gridRowCount : 1;
    // Rounds down, so the cells may not reach the screen's edge: 1920 / 22 is 87, and 22 cells
    // cover 1914 pixels. Either pointer may be null.
    if (width) *width = GetCurScreenWidth() / columns;
    if (height) *height = GetCurScreenHeight() / rows;
}

void ResetPtzDragRect() { g_ptzDragRect = {-1, -1, -1, -1}; }

// Repeats the initial values above, so a changed start value has to be changed in both places. The
// frame returns to PAL whatever the device configuration says.
void ResetAreaEditState() {
    g_areaRefWidth = AREA_REF_WIDTH;
    g_areaRefHeight = AREA_REF_HEIGHT_PAL;
    g_gridRowCount = AREA_REF_HEIGHT_PAL / AREA_REF_CELL;
    g_gridColumnCount = AREA_REF_WIDTH / AREA_REF_CELL;
    std::memset(g_areaRegions, 0, sizeof g_areaRegions);
    g_areaRegionCount = 1;
    g_areaEditRect = {};
    g_areaKeyCursor = g_areaRubberBand = g_areaDragHandle = g_gridEraseDrag = 0;
    g_areaDirtyRect = {};
    std::memset(g_motionGrid, 0, sizeof g_motionGrid);
    std::memset(g_motionTestRows, 0, sizeof g_motionTestRows);
    g_motionTestHit = g_motionTestOn = 0;
    g_osdNameBox = g_osdTimeBox = {};
    g_zoomWindow = {};
    g_zoomDrag = 0;
    g_zoomLastPoint = {};
    ResetPtzDragRect();
    g_ptzDragActive = 0;
    g_ptzDragDirection = 0;
    g_areaDragOrigin = g_osdGrabOffset = {};
    g_osdNameDrag = g_osdTimeDrag = g_areaMoved = 0;
}
