// The area editors' keys (see preview_keys.h): the keyboard cell cursor of
// the mask, tamper and motion editors and the rubber band drawn from it.
// Everything is in screen pixels of the current output; the grid is
// g_gridColumnCount x g_gridRowCount cells.
#include <algorithm>

#include "area_edit_state.h"
#include "area_editors.h"
#include "gui_state.h"
#include "model_checks.h"
#include "preview_keys.h"
#include "window_dialogs.h"
#include "window_paint.h"

namespace {

// The grid and the screen the cursor moves in.
struct CursorFrame {
    int cw, rh;  // one cell
    int wg, hg;  // the grid
    int w, h;    // the screen
    int mode;
};

CursorFrame FrameNow() {
    CursorFrame f{};
    GetGridCellSize(&f.cw, &f.rh);
    f.wg = g_gridColumnCount * f.cw;
    f.hg = g_gridRowCount * f.rh;
    f.w = GetCurScreenWidth();
    f.h = GetCurScreenHeight();
    f.mode = GetScreenMode();
    return f;
}

// The right and bottom limit of the cursor: the grid for the motion editor,
// the whole screen for the mask and tamper editors.
int RightLimit(const CursorFrame& f) { return f.mode == SCREEN_MODE_MOTION_EDIT ? f.wg : f.w; }
int BottomLimit(const CursorFrame& f) { return f.mode == SCREEN_MODE_MOTION_EDIT ? f.hg : f.h; }

void Up(Rect& r, const CursorFrame& f, bool sizing) {
    if (sizing) {
        r.bottom = r.bottom > f.hg ? f.hg : r.bottom - f.rh;
        if (r.bottom <= r.top) r.bottom = r.top + f.rh;
    } else if (r.bottom > f.hg) {
        r.top = f.hg - f.rh, r.bottom = f.hg;
    } else if (r.top - f.rh < 0) {
        r.top = 0, r.bottom = f.rh;
    } else {
        r.top -= f.rh, r.bottom -= f.rh;
    }
}

void Left(Rect& r, const CursorFrame& f, bool sizing) {
    if (sizing) {
        r.right = r.right > f.wg ? f.wg : r.right - f.cw;
        if (r.right <= r.left) r.right = r.left + f.cw;
    } else if (r.right > f.wg) {
        r.left = (g_gridColumnCount - 1) * f.cw, r.right = f.wg;
    } else if (r.left - f.cw < 0) {
        r.left = 0, r.right = f.cw;
    } else {
        r.left -= f.cw, r.right -= f.cw;
    }
}

void Right(Rect& r, const CursorFrame& f, bool sizing) {
    const int limit = RightLimit(f);
    if (sizing) {
        r.right += f.cw;
        if (r.right > f.wg) r.right = limit;
        return;
    }
    r.left += f.cw, r.right += f.cw;
    if (r.right > f.wg) r.left = limit - f.cw, r.right = limit;
}

void Down(Rect& r, const CursorFrame& f, bool sizing) {
    const int limit = BottomLimit(f);
    if (sizing) {
        r.bottom += f.rh;
        if (r.bottom > f.hg) r.bottom = limit;
        return;
    }
    r.top += f.rh, r.bottom += f.rh;
    if (r.bottom > f.hg) r.top = limit - f.rh, r.bottom = limit;
}

// The repaint band of a cursor move: the cursor with its frame, and the
// cell it left.
void MarkDirty(int scancode, const CursorFrame& f) {
    Rect d = g_areaEditRect;
    d.left -= 4, d.right += 4, d.top -= 2, d.bottom += 2;
    if (scancode == KEY_UP) d.bottom += f.rh;
    else if (scancode == KEY_LEFT) d.right += f.cw;
    else if (scancode == KEY_RIGHT) d.left -= f.cw;
    else d.top -= f.rh;
    g_areaDirtyRect = d;
}

// The first used region under a point, -1 for none.
int RegionAt(int x, int y) {
    const int count = std::min<int>(g_areaRegionCount, AREA_REGION_SLOTS);
    for (int k = 0; k < count; ++k) {
        const AreaRegion& r = g_areaRegions[k];
        const Rect rect{r.left, r.top, r.right, r.bottom};
        if (r.used && PtInAreaRect(&rect, x, y)) return k;
    }
    return -1;
}

void StartRubberBand(HWND hwnd) {
    const int x = g_areaEditRect.left, y = g_areaEditRect.top;
    if (const int k = RegionAt(x, y); k >= 0) {
        g_areaRegions[k].used = 0;
        PrevInvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    if (GetScreenMode() == SCREEN_MODE_MOTION_EDIT) {
        const int kind = GetAreaEditCameraKind();
        // Cameras that keep rectangles draw rectangles, not grid cells.
        const bool rectangles = (kind >= 1 && kind <= 6) || kind == 13;
        if (!rectangles) g_gridEraseDrag = IsPointOnSetGridCell(x, y);
    }
    g_areaRubberBand = 1;
}

}  // namespace

void ToggleAreaKeyCursor(HWND hwnd) {
    if (g_areaKeyCursor) {
        g_areaKeyCursor = 0;
        g_areaRubberBand = 0;
        PrevInvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    if (g_areaRubberBand) return;
    int cw = 0, rh = 0;
    GetGridCellSize(&cw, &rh);
    g_areaKeyCursor = 1;
    g_areaDirtyRect = {};
    g_areaDragHandle = 0;
    g_areaEditRect = {10 * cw, 7 * rh, 11 * cw, 8 * rh};
    PrevInvalidateRect(hwnd, &g_areaEditRect, TRUE);
}

void MoveAreaKeyCursor(HWND hwnd, int scancode) {
    if (!g_areaKeyCursor) return;
    const CursorFrame f = FrameNow();
    Rect& r = g_areaEditRect;
    const bool sizing = g_areaRubberBand != 0;
    // A privacy mask is at most 8 cells wide and high.
    const bool mask = f.mode == SCREEN_MODE_MASK_EDIT;
    switch (scancode) {
    case KEY_UP: Up(r, f, sizing); break;
    case KEY_LEFT: Left(r, f, sizing); break;
    case KEY_RIGHT:
        if (mask && r.right - r.left >= 8 * f.cw) return;
        Right(r, f, sizing);
        break;
    case KEY_DOWN:
        if (mask && r.bottom - r.top >= 8 * f.rh) return;
        Down(r, f, sizing);
        break;
    default: return;
    }
    MarkDirty(scancode, f);
    PrevInvalidateRect(hwnd, nullptr, TRUE);
}

void AreaEnterKey(HWND hwnd) {
    if (!g_areaKeyCursor) return;
    if (!g_areaRubberBand) {
        StartRubberBand(hwnd);
        return;
    }
    g_areaKeyCursor = 0;
    g_areaRubberBand = 0;
    if (StoreAreaEditRect()) PrevInvalidateRect(hwnd, nullptr, TRUE);
}
