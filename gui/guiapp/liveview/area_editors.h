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
