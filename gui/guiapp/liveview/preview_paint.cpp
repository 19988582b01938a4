// The live-view window's paint: the live picture where the engine draws the
// video (live_picture.h), then the overlay of the current output's screen mode (the
// area editors' boxes and grid, the PTZ drag rectangle, the zoom locator).
// Coordinates called even have their lowest bit cleared, as the engine's
// overlay plane takes them.
#include <algorithm>
#include <atomic>

#include "area_edit_state.h"
#include "config.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_picture.h"
#include "osd_boxes.h"
#include "playback_state.h"
#include "preview_window.h"
#include "picture_set_state.h"
#include "text.h"
#include "text_helpers.h"

namespace {

std::atomic<int> g_paintCount{0};
void (*g_firstFrameHook)() = nullptr;

constexpr int kRed = 12;
constexpr int kWhite = 15;
constexpr int kBlue = 9;
constexpr int kGreen = 10;
constexpr int kOsdLabelPad = 4;  // the label's room at the box's left edge

int Even(int v) { return v & ~1; }

Pixel SysPixel(int index) { return SysPixelIndex[index]; }
Pixel MenuBackground() { return static_cast<Pixel>(SystemInfo.background); }

void SetPen(HDC hdc, Pixel pixel) { SetDCAttr(hdc, DC_ATTR_PEN_COLOR, pixel); }
void SetBrush(HDC hdc, Pixel pixel) { SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, pixel); }

Rect Normalized(Rect rc) {
    NormalizeRect(&rc);
    return rc;
}

void FillRect(HDC hdc, const Rect& rc) { FillBox(hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top); }

// Rectangle2 draws its right and bottom bands on the two pixels from right
// and bottom on: a box that reaches the picture's right or bottom edge (an
// exclusive right of W) would have them drawn off the picture, so they are
// kept on the picture's last two pixels.
void OutlineInside(HDC hdc, const Rect& picture, int left, int top, int right, int bottom) {
    Rectangle2(hdc, left, top, std::min(right, picture.right - 2), std::min(bottom, picture.bottom - 2));
}

void OutlineEven(HDC hdc, const Rect& picture, const Rect& rc) {
    OutlineInside(hdc, picture, Even(rc.left), Even(rc.top), Even(rc.right), Even(rc.bottom));
}

int RegionSlotsInUse() { return std::min<int>(g_areaRegionCount, AREA_REGION_SLOTS); }

int GridRows() { return std::clamp(g_gridRowCount, 0, static_cast<int>(MOTION_GRID_ROWS)); }
int GridColumns() { return std::clamp(g_gridColumnCount, 0, 32); }  // the bits of a row's first word

// ---- OSD boxes ----

// Both boxes with the text each will show: the one the arrows move filled
// red, the other on the menu background; both outlined in white. The box
// below keeps its label in sight: where the edited box covers the label's
// start, the label moves past the edited box, or is left out when the rest
// of the box cannot hold it.
int LabelX(const Rect& box, const Rect* over, const char* text) {
    const int x = box.left + kOsdLabelPad;
    const int mid = (box.top + box.bottom) / 2;
    if (!over || x < over->left || x >= over->right || mid < over->top || mid >= over->bottom) return x;
    const int moved = over->right + kOsdLabelPad;
    return moved + MeasureTextWidth(text, kOsdLabelPad) <= box.right ? moved : -1;
}

void PaintOsdBox(HDC hdc, int box, const Rect* over) {
    const Rect& at = box == 0 ? g_osdNameBox : g_osdTimeBox;
    const int w = at.right - at.left, h = at.bottom - at.top;
    if (w <= 0 || h <= 0) return;
    SetBrush(hdc, over ? MenuBackground() : SysPixel(kRed));
    FillBox(hdc, at.left, at.top, w, h);
    SetPen(hdc, SysPixel(kWhite));
    Rectangle(hdc, at.left, at.top, at.right - 1, at.bottom - 1);
    const char* text = GetOsdBoxText(box);
    const int x = LabelX(at, over, text);
    if (x < 0) return;
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixel(kWhite));
    TextOutLen(hdc, x, at.top + (h - GetFontHeight(hdc)) / 2, text, -1);
}

void PaintOsdEdit(HDC hdc) {
    const int edited = GetOsdEditBox();
    if (edited != 0 && edited != 1) return;
    // The edited box last, over the other where they meet.
    PaintOsdBox(hdc, 1 - edited, edited == 0 ? &g_osdNameBox : &g_osdTimeBox);
    PaintOsdBox(hdc, edited, nullptr);
}

// ---- Mask and tamper regions ----

void PaintRegionBoxes(HDC hdc, const Rect& picture) {
    SetBrush(hdc, MenuBackground());
    SetPen(hdc, SysPixel(kRed));
    for (int slot = 0; slot < RegionSlotsInUse(); ++slot) {
        const AreaRegion& r = g_areaRegions[slot];
        if (!r.used) continue;
        FillBox(hdc, Even(r.left), Even(r.top), Even(r.right - r.left + 1), Even(r.bottom - r.top + 1));
        OutlineInside(hdc, picture, Even(r.left), Even(r.top), Even(r.right), r.bottom);
    }
    if (g_areaRubberBand) {
        const Rect band = Normalized(g_areaEditRect);
        SetBrush(hdc, MenuBackground());
        FillRect(hdc, band);
        OutlineEven(hdc, picture, band);
    } else if (g_areaKeyCursor) {
        SetBrush(hdc, SysPixel(kRed));
        FillRect(hdc, Normalized(g_areaEditRect));
    }
}

// ---- Motion rectangles (IP cameras of kinds 1 to 6) ----

bool UsesMotionRectangles() {
    const int channel = GetAreaSetupChannel();
    const int analog = GetDeviceAbility()->analogChanCount;
    if (channel <= analog) return false;
    const int kind = EngineGetIpCameraType(channel - analog);
    return kind >= 1 && kind <= 6;
}

void PaintMotionRectangles(HDC hdc, const Rect& picture) {
    static constexpr int kSlotColours[] = {kWhite, kBlue, kGreen, kRed};
    SetBrush(hdc, MenuBackground());
    for (int slot = 0; slot < RegionSlotsInUse(); ++slot) {
        const AreaRegion& r = g_areaRegions[slot];
        if (!r.used) continue;
        SetPen(hdc, SysPixel(kSlotColours[slot % 4]));
        OutlineInside(hdc, picture, r.left, r.top, r.right, r.bottom);
    }
    SetPen(hdc, SysPixel(kRed));
    if (g_areaRubberBand) OutlineEven(hdc, picture, Normalized(g_areaEditRect));
    else if (g_areaKeyCursor) FillRect(hdc, Normalized(g_areaEditRect));
}

// ---- Motion grid ----

bool CellSet(const uint32_t* words, int column) { return (words[0] >> column) & 1; }

// Outlines the set cells and fills those the motion test reported; true
// when a cell was filled.
bool PaintGridCells(HDC hdc, int w, int h) {
    const bool showHits = g_motionTestOn && g_motionTestHit;
    bool filled = false;
    SetBrush(hdc, SysPixel(kRed));
    for (int r = 0; r < GridRows(); ++r) {
        for (int k = 0; k < GridColumns(); ++k) {
            if (!CellSet(g_motionGrid[r], k)) continue;
            Rectangle(hdc, w * k, h * r, w * k + w, h * r + h);
            if (showHits && ((g_motionTestRows[r] >> k) & 1)) {
                FillBox(hdc, Even(w * k), Even(h * r), Even(w + 2), Even(h + 1));
                filled = true;
            }
        }
    }
    return filled;
}

void PaintMotionGrid(HDC hdc) {
    int w = 0, h = 0;
    GetGridCellSize(&w, &h);
    SetPen(hdc, SysPixel(kRed));
    const bool filled = PaintGridCells(hdc, w, h);
    // Reported rows are drawn once: the next paint waits for new ones.
    if (g_motionTestHit) {
        std::fill(std::begin(g_motionTestRows), std::end(g_motionTestRows), 0u);
        if (!filled) g_motionTestHit = 0;
    }
    const Rect cursor = Normalized(g_areaEditRect);
    if (g_areaRubberBand) {
        SetBrush(hdc, SysPixel(kRed));
        if (cursor.right - cursor.left >= 32 && cursor.bottom - cursor.top >= 32) FillRect(hdc, cursor);
    } else if (g_areaKeyCursor) {
        // The keyboard cursor is filled red.
        SetBrush(hdc, SysPixel(kRed));
        FillRect(hdc, cursor);
    }
}

// ---- PTZ drag and zoom locator ----

bool Empty(const Rect& rc) { return IsRectEmpty(&rc); }

void PaintPtzDrag(HDC hdc) {
    if (GetPtzDragState() != 1 || Empty(Normalized(g_ptzDragRect))) return;
    const Rect rc = Normalized(g_ptzDragRect);
    SetPen(hdc, SysPixel(kRed));
    Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
}

void PaintZoomWindow(HDC hdc, const Rect& picture) {
    if (Empty(g_zoomWindow)) return;
    SetPen(hdc, SysPixel(kRed));
    OutlineEven(hdc, picture, g_zoomWindow);
}

// picture: the window's client area, which the picture fills.
void PaintOverlay(HDC hdc, const Rect& picture) {
    switch (GetScreenMode()) {
    case SCREEN_MODE_OSD_EDIT: PaintOsdEdit(hdc); break;
    case SCREEN_MODE_MASK_EDIT:
    case SCREEN_MODE_TAMPER_EDIT: PaintRegionBoxes(hdc, picture); break;
    case SCREEN_MODE_MOTION_EDIT:
        if (UsesMotionRectangles()) PaintMotionRectangles(hdc, picture);
        else PaintMotionGrid(hdc);
        break;
    case SCREEN_MODE_PTZ: PaintPtzDrag(hdc); break;
    case SCREEN_MODE_ZOOM: PaintZoomWindow(hdc, picture); break;
    case SCREEN_MODE_PLAYBACK:
        if (IsPlaybackZoomed()) PaintZoomWindow(hdc, picture);
        break;
    default: break;
    }
}

}  // namespace

void OnPreviewPaint(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    const bool whole = PaintLivePicture(hdc);
    Rect picture{};
    GetClientRect(hwnd, &picture);
    PaintOverlay(hdc, picture);
    EndPaint(hwnd, hdc);
    if (whole) InvalidateRect(hwnd, nullptr, TRUE);
    // The hook runs from the paint itself: a dialog opened over the live view
    // at start (the language page) runs its own loop, where the entry's
    // loop would never see the count.
    if (g_paintCount.fetch_add(1) == 0 && g_firstFrameHook) g_firstFrameHook();
}

void SetLiveViewFirstFrameHook(void (*hook)()) { g_firstFrameHook = hook; }

int GetLiveViewPaintCount() { return g_paintCount.load(); }
