// The live view's area editors (see area_editors.h): loading, the popup
// commands, the rubber-band store rule, the exits with their hand-back to
// the picture settings, the zoom locator and the mouse handler.
//
// Screen rectangles are in pixels of the current output; the picture record
// keeps reference-frame pixels. Every conversion goes through 64-bit
// arithmetic and every size comes from the state store, never from the
// record alone.
#include "area_editors.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "app_messages.h"
#include "gdi.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "model_checks.h"
#include "osd_boxes.h"
#include "playback_state.h"
#include "preview_input.h"
#include "preview_window.h"
#include "screen_return.h"
#include "picture_set_state.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

constexpr int kMinRegionSide = 32;      // a drawn rectangle smaller than this is dropped
constexpr uint32_t kAllGridColumns = 0x3FFFFF;  // the 22 columns of a grid row
constexpr int kMaskFrameWidth = 640;    // masks of IP camera kinds 1 and 2
constexpr int kMaskFrameHeight = 480;
constexpr int kMotionRectCount = 4;     // the editor's share of the eight rectangles
constexpr int kMaskKindUntouched = 13;  // IP camera kind whose masks are left alone

// The camera kind the open editor loaded.
int g_areaEditKind = 0;

int ScreenW() { return std::max(GetCurScreenWidth(), 1); }
int ScreenH() { return std::max(GetCurScreenHeight(), 1); }
int RefW() { return std::max(g_areaRefWidth, 1); }
int RefH() { return std::max(g_areaRefHeight, 1); }

// a * b / c truncated toward zero, without overflow for any int inputs.
int Scale(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    return static_cast<int>(a * b / c);
}

PictureConfig* EditTarget() { return static_cast<PictureConfig*>(GetPicEditTarget(nullptr)); }

bool IsMotionRectKind(int kind) { return kind >= 1 && kind <= 6; }
bool IsMaskFrameKind(int kind) { return kind == 1 || kind == 2; }

void Invalidate(HWND hwnd) { PrevInvalidateRect(hwnd, nullptr, TRUE); }

void KeyFlagsOff() { g_areaKeyCursor = g_areaRubberBand = 0; }

void ClearAllSlots() { std::memset(g_areaRegions, 0, sizeof g_areaRegions); }

void FreeSlot(AreaRegion& slot) { slot.used = slot.saved = 0; }

// The editor's slots: never more than the table holds, whatever the count.
int SlotCount() { return std::min<int>(g_areaRegionCount, AREA_REGION_SLOTS); }

// An area of the record (x, y, w, h in a frame of fw x fh) as a screen
// rectangle; an edge on the frame's far side lands on the screen's.
void AreaToRegion(const AreaRect16& area, int fw, int fh, AreaRegion& slot) {
    const int w = ScreenW(), h = ScreenH();
    slot.left = Scale(w, area.x, fw);
    slot.top = Scale(h, area.y, fh);
    slot.right = area.x + area.w == fw ? w : slot.left + Scale(w, area.w, fw);
    slot.bottom = area.y + area.h == fh ? h : slot.top + Scale(h, area.h, fh);
}

void LoadAreaSlot(const AreaRect16& area, int kind, AreaRegion& slot) {
    if (area.w == 0 || area.h == 0) {
        FreeSlot(slot);
        return;
    }
    slot.used = slot.saved = 1;
    if (kind == kMaskKindUntouched) return;
    if (IsMaskFrameKind(kind)) AreaToRegion(area, kMaskFrameWidth, kMaskFrameHeight, slot);
    else AreaToRegion(area, RefW(), RefH(), slot);
}

uint16_t ToU16(int v) { return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF)); }

// Slot k written into an area of the record: the add commands' rule.
void WriteSlotArea(const AreaRegion& slot, AreaRect16& area) {
    const int w = ScreenW(), h = ScreenH();
    area.x = ToU16(Scale(slot.left, RefW(), w));
    area.y = ToU16(Scale(slot.top, RefH(), h));
    area.w = ToU16(Scale(slot.right - slot.left, RefW(), w));
    area.h = ToU16(Scale(slot.bottom - slot.top, RefH(), h));
}

// The exits' rule: a field is rewritten only when the stored value no
// longer gives the slot's edge, then aligned (8 across, 2 down).
void ExitWriteArea(const AreaRegion& slot, AreaRect16& area) {
    const int w = ScreenW(), h = ScreenH(), rw = RefW(), rh = RefH();
    int x = area.x, y = area.y, aw = area.w, ah = area.h;
    if (Scale(w, x, rw) != slot.left) x = Scale(slot.left, rw, w);
    if (Scale(h, y, rh) != slot.top) y = Scale(slot.top, rh, h);
    if (slot.left + Scale(w, aw, rw) != slot.right) aw = Scale(slot.right, rw, w) - (x & ~7);
    if (slot.top + Scale(h, ah, rh) != slot.bottom) ah = Scale(slot.bottom, rh, h) - (y & ~1);
    area.x = ToU16(x & ~7);
    area.w = ToU16(aw & ~7);
    area.y = ToU16(y & ~1);
    area.h = ToU16(ah & ~1);
}

// The same for the 640 x 480 masks of IP camera kinds 1 and 2.
void ExitWriteMaskFrameArea(const AreaRegion& slot, AreaRect16& area) {
    const int w = ScreenW(), h = ScreenH();
    int x = area.x, y = area.y, aw = area.w, ah = area.h;
    if (Scale(w, x, kMaskFrameWidth) != slot.left) {
        const int v = Scale(slot.left, kMaskFrameWidth, w);
        x = v - ((v - 160) % 7);
    }
    if (slot.left + Scale(w, aw, kMaskFrameWidth) != slot.right) {
        const int u = Scale(slot.right, kMaskFrameWidth, w) - x;
        aw = std::max(u - (u % 7), kMinRegionSide);
    }
    if (Scale(h, y, kMaskFrameHeight) != slot.top) y = Scale(slot.top, kMaskFrameHeight, h) & ~15;
    if (slot.top + Scale(h, ah, kMaskFrameHeight) != slot.bottom)
        ah = std::max((Scale(slot.bottom, kMaskFrameHeight, h) - y) & ~15, kMinRegionSide);
    area.x = ToU16(x);
    area.y = ToU16(y);
    area.w = ToU16(aw);
    area.h = ToU16(ah);
}

// ---- Motion rectangles of IP cameras (the first grid rows of the record) ----

struct MotionRect {
    uint16_t left, top, right, bottom;
    uint32_t enabled;
};
static_assert(sizeof(MotionRect) == sizeof(uint32_t) * MOTION_GRID_WORDS);

MotionRect ReadMotionRect(const PictureConfig& record, int k) {
    MotionRect r{};
    std::memcpy(&r, record.motionGrid[k], sizeof r);
    return r;
}

void WriteMotionRect(PictureConfig& record, int k, const MotionRect& r) {
    std::memcpy(record.motionGrid[k], &r, sizeof r);
}

// Kind 4 keeps its rectangles in sixteenths of the reference frame.
int SixteenthX(int kind) { return kind == 4 ? std::max(RefW() / 16, 1) : 1; }
int SixteenthY(int kind) { return kind == 4 ? std::max(RefH() / 16, 1) : 1; }

void LoadMotionRects(const PictureConfig& record, int kind) {
    const int w = ScreenW(), h = ScreenH();
    for (int k = 0; k < kMotionRectCount; ++k) {
        const MotionRect r = ReadMotionRect(record, k);
        AreaRegion& slot = g_areaRegions[k];
        if (r.enabled == 0) {
            FreeSlot(slot);
            continue;
        }
        slot.used = slot.saved = 1;
        slot.left = Scale(w, int64_t{r.left} * SixteenthX(kind), RefW());
        slot.top = Scale(h, int64_t{r.top} * SixteenthY(kind), RefH());
        slot.right = Scale(w, int64_t{r.right} * SixteenthX(kind), RefW());
        slot.bottom = Scale(h, int64_t{r.bottom} * SixteenthY(kind), RefH());
    }
}

void StoreMotionRects(PictureConfig& record, int kind) {
    const int w = ScreenW(), h = ScreenH();
    for (int k = 0; k < kMotionRectCount; ++k) {
        MotionRect r = ReadMotionRect(record, k);
        AreaRegion& slot = g_areaRegions[k];
        if (!slot.used) {
            r.enabled = 0;
        } else {
            slot.saved = 1;
            r.enabled = 1;
            r.left = ToU16(Scale(slot.left, RefW(), w) / SixteenthX(kind));
            r.top = ToU16(Scale(slot.top, RefH(), h) / SixteenthY(kind));
            r.right = ToU16(Scale(slot.right, RefW(), w) / SixteenthX(kind));
            r.bottom = ToU16(Scale(slot.bottom, RefH(), h) / SixteenthY(kind));
        }
        WriteMotionRect(record, k, r);
    }
}

// Word 0 of every used grid row, in our grid and the record's.
void FillGridRows(uint32_t bits) {
    PictureConfig* target = EditTarget();
    const int rows = std::clamp(g_gridRowCount, 0, static_cast<int>(MOTION_GRID_ROWS));
    for (int r = 0; r < rows; ++r) {
        g_motionGrid[r][0] = bits;
        if (target) target->motionGrid[r][0] = bits;
    }
}

// ---- The hand-back to the picture settings ----

// The picture settings (under the menus) take the keys again; with them
// closed meanwhile, the live view keeps them.
void HandBack(HWND hwnd, bool invalidateAtEnd) {
    ReturnKeysToScreens(hwnd, {GetMainMenuWindow(), GetSysMenuWindow(), GetCamSourceWindow(), GetPictureSetWindow()});
    if (!invalidateAtEnd) Invalidate(hwnd);
    EngineStartPreview(GetCurDispDev(), GetAreaSetupSavedView(), GetAreaSetupSavedChannel());
    ResetCurFullScreenChannel();
    SetScreenMode(SCREEN_MODE_LIVE);
    EnableDispSwitch(1);
    if (invalidateAtEnd) Invalidate(hwnd);
}

// ---- OSD boxes ----

// A box at its stored place, moved in when it would reach past the
// output's edge (a longer name than before, a box from another frame).
Rect LoadOsdBox(int box, int x, int y) {
    int w = 0, h = 0;
    GetOsdBoxSize(box, &w, &h);
    Rect r{};
    r.left = std::min(Scale(ScreenW(), x, RefW()), ScreenW() - w) & ~1;
    r.top = std::min(Scale(ScreenH(), y, RefH()), ScreenH() - h) & ~1;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

// An unmoved box keeps its stored position; a moved one is stored at a
// multiple of 16 reference pixels.
void StoreOsdBox(const Rect& box, uint16_t& x, uint16_t& y) {
    if ((Scale(ScreenH(), y, RefH()) & ~1) != box.top) y = ToU16(Scale(box.top, RefH(), ScreenH()) & ~15);
    if ((Scale(ScreenW(), x, RefW()) & ~1) != box.left) x = ToU16(Scale(box.left, RefW(), ScreenW()) & ~15);
}

bool IsTamperEditor() { return GetScreenMode() == SCREEN_MODE_TAMPER_EDIT; }
bool IsMotionEditor() { return GetScreenMode() == SCREEN_MODE_MOTION_EDIT; }

// The slot of the mask (or tamper) editor that holds the pointer, -1 none.
int SlotAtPointer() {
    for (int k = 0; k < SlotCount(); ++k) {
        const AreaRegion& s = g_areaRegions[k];
        const Rect r{s.left, s.top, s.right, s.bottom};
        if (s.used && PtInAreaRect(&r, g_popupPoint.x, g_popupPoint.y)) return k;
    }
    return -1;
}

int IpCameraKind(int channel) {
    const int analog = GetDeviceAbility()->analogChanCount;
    if (channel <= analog) return 0;
    return EngineGetIpCameraType(channel - analog);
}

// Fills a slot from a drawn rectangle, 32 pixels at least each way; a
// smaller one zeroes the slot. false when it was too small.
bool FillSlotFromRect(AreaRegion& slot, const Rect& r) {
    slot.used = 1;
    slot.saved = 0;
    auto side = [](int a, int b, int& lo, int& hi) {
        if (a < b && a + kMinRegionSide <= b) lo = a, hi = b;
        else if (b < a && b + kMinRegionSide <= a) lo = b, hi = a;
        else return false;
        return true;
    };
    if (!side(r.top, r.bottom, slot.top, slot.bottom) || !side(r.left, r.right, slot.left, slot.right)) {
        slot = AreaRegion{};
        return false;
    }
    return true;
}

void ChangeGridCells(bool set) {
    AreaRegion& slot = g_areaRegions[0];
    if (!slot.used) return;
    FreeSlot(slot);
    int cw = 0, ch = 0;
    GetGridCellSize(&cw, &ch);
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
    auto ceilDiv = [](int a, int b) { return a / b + (a % b ? 1 : 0); };
    const int c0 = std::max(slot.left / cw, 0), c1 = std::min(ceilDiv(slot.right, cw), g_gridColumnCount);
    const int r0 = std::max(slot.top / ch, 0);
    const int r1 = std::min({ceilDiv(slot.bottom, ch), g_gridRowCount, static_cast<int>(MOTION_GRID_ROWS)});
    PictureConfig* target = EditTarget();
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < std::min(c1, 32); ++c) {
            const uint32_t bit = 1u << c;
            g_motionGrid[r][0] = set ? g_motionGrid[r][0] | bit : g_motionGrid[r][0] & ~bit;
            if (target) target->motionGrid[r][0] = g_motionGrid[r][0];
        }
    }
}

void StartMotionTestFor(int channel, const PictureConfig* target) {
    uint8_t result[64] = {};
    EngineStartMotionTest(channel, target ? target->motionSensitivity : 0, result);
}

}  // namespace

// ---- Loading ----

void LoadOsdEditor(HWND /*hwnd*/) {
    g_osdNameDrag = 0;
    SetOsdEditBox(0);
    const PictureConfig* target = EditTarget();
    if (!target) return;
    OsdBoxLook look{};
    if (!GetOsdBoxLook(&look)) look = OsdBoxLookOf(*target);
    BuildOsdBoxes(look, GetOsdEditChannel());
    g_osdNameBox = LoadOsdBox(0, target->nameX, target->nameY);
    g_osdTimeBox = LoadOsdBox(1, target->dateX, target->dateY);
}

void LoadMaskEditor(HWND /*hwnd*/) {
    KeyFlagsOff();
    g_areaRegionCount = PRIVACY_MASK_COUNT;
    g_areaEditKind = IpCameraKind(GetAreaSetupChannel());
    const PictureConfig* target = EditTarget();
    if (!target) return;
    for (int k = 0; k < PRIVACY_MASK_COUNT; ++k) LoadAreaSlot(target->masks[k], g_areaEditKind, g_areaRegions[k]);
}

void LoadTamperEditor(HWND /*hwnd*/) {
    KeyFlagsOff();
    g_areaRegionCount = 1;
    g_areaEditKind = 0;
    const PictureConfig* target = EditTarget();
    if (!target) return;
    LoadAreaSlot(target->tamperArea, 0, g_areaRegions[0]);
}

void LoadMotionEditor(HWND /*hwnd*/) {
    const int channel = GetAreaSetupChannel();
    const int analog = GetDeviceAbility()->analogChanCount;
    g_areaEditKind = IsAnalogChan(channel) ? 0 : EngineGetIpCameraType(channel - analog);
    g_motionTestHit = g_motionTestOn = 0;
    std::memset(g_motionTestRows, 0, sizeof g_motionTestRows);
    EngineSetMotionTestCallback(MotionTestCallback);
    const PictureConfig* target = EditTarget();
    if (channel <= analog) StartMotionTestFor(channel, target);
    ClearAllSlots();
    g_areaDirtyRect = {};
    if (target) std::memcpy(g_motionGrid, target->motionGrid, sizeof g_motionGrid);
    else std::memset(g_motionGrid, 0, sizeof g_motionGrid);
    KeyFlagsOff();
    g_areaRegionCount = 1;
    if (IsMotionRectKind(g_areaEditKind)) {
        g_areaRegionCount = kMotionRectCount;
        if (target) LoadMotionRects(*target, g_areaEditKind);
    }
}

int GetAreaEditCameraKind() { return g_areaEditKind; }

// ---- Rules the keys use ----

int PtInAreaRect(const Rect* rect, int x, int y) {
    return rect && rect->left <= x && x < rect->right && rect->top <= y && y < rect->bottom ? 1 : 0;
}

int IsPointOnSetGridCell(int x, int y) {
    int cw = 0, ch = 0;
    GetGridCellSize(&cw, &ch);
    const int rows = std::min(g_gridRowCount, static_cast<int>(MOTION_GRID_ROWS));
    const int columns = std::min(g_gridColumnCount, 32);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Rect cell{c * cw, r * ch, (c + 1) * cw, (r + 1) * ch};
            if ((g_motionGrid[r][0] >> c & 1u) && PtInAreaRect(&cell, x, y)) return 1;
        }
    }
    return 0;
}

void SetGridCellsFromRegion() { ChangeGridCells(true); }
void ClearGridCellsFromRegion() { ChangeGridCells(false); }

void SnapRegionToSixteenths(AreaRegion* region) {
    if (!region) return;
    const int sx = std::max(RefW() / 16, 1), sy = std::max(RefH() / 16, 1);
    region->left -= region->left % sx;
    region->top -= region->top % sy;
    region->right = std::min((region->right / sx + 1) * sx, GetCurScreenWidth());
    region->bottom = std::min((region->bottom / sy + 1) * sy, GetCurScreenHeight());
}

int StoreAreaEditRect() {
    if (IsMotionEditor() && g_areaEditKind == 0) {
        AreaRegion& slot = g_areaRegions[0];
        if (!slot.used && !FillSlotFromRect(slot, g_areaEditRect)) return 0;
        if (g_gridEraseDrag) ClearGridCellsFromRegion();
        else SetGridCellsFromRegion();
        return 1;
    }
    for (int k = 0; k < SlotCount(); ++k) {
        AreaRegion& slot = g_areaRegions[k];
        if (slot.used) continue;
        if (FillSlotFromRect(slot, g_areaEditRect) && g_areaEditKind == 4) SnapRegionToSixteenths(&slot);
        return 1;
    }
    return 1;  // a full table: the rectangle is dropped
}

// ---- Commands ----

void SelectOsdEditBox(HWND hwnd, int box) {
    if (box != 0 && box != 1) return;
    if (GetOsdEditBox() == box) return;
    SetOsdEditBox(box);
    Invalidate(hwnd);
}

void ExitOsdEditor(HWND hwnd) {
    SetPicEditActive(1);
    if (PictureConfig* target = EditTarget()) {
        StoreOsdBox(g_osdNameBox, target->nameX, target->nameY);
        StoreOsdBox(g_osdTimeBox, target->dateX, target->dateY);
    }
    KeyFlagsOff();
    SetOsdEditBox(2);
    PrevInvalidateRect(hwnd, &g_osdNameBox, TRUE);
    PrevInvalidateRect(hwnd, &g_osdTimeBox, TRUE);
    HandBack(hwnd, false);
}

void AddRegionAtPointer(HWND hwnd) {
    PictureConfig* target = EditTarget();
    if (!target) return;
    if (IsTamperEditor()) {
        AreaRegion& slot = g_areaRegions[0];
        const Rect r{slot.left, slot.top, slot.right, slot.bottom};
        if (!slot.used || !PtInAreaRect(&r, g_popupPoint.x, g_popupPoint.y)) return;
        slot.saved = 1;
        WriteSlotArea(slot, target->tamperArea);
        Invalidate(hwnd);
        return;
    }
    const int k = SlotAtPointer();
    if (k < 0 || k >= PRIVACY_MASK_COUNT) return;
    g_areaRegions[k].saved = 1;
    WriteSlotArea(g_areaRegions[k], target->masks[k]);
    Invalidate(hwnd);
}

void DeleteRegionAtPointer(HWND hwnd) {
    if (IsTamperEditor()) {
        FreeSlot(g_areaRegions[0]);
        if (PictureConfig* target = EditTarget()) target->tamperArea = AreaRect16{};
        Invalidate(hwnd);
        return;
    }
    const int k = SlotAtPointer();
    if (k < 0) return;
    FreeSlot(g_areaRegions[k]);
    Invalidate(hwnd);
}

void AddAllRegions(HWND hwnd) {
    PictureConfig* target = EditTarget();
    if (target && IsTamperEditor()) {
        g_areaRegions[0].saved = 1;
        WriteSlotArea(g_areaRegions[0], target->tamperArea);
    } else if (target) {
        for (int k = 0; k < PRIVACY_MASK_COUNT; ++k) {
            if (!g_areaRegions[k].used) continue;
            g_areaRegions[k].saved = 1;
            WriteSlotArea(g_areaRegions[k], target->masks[k]);
        }
    }
    KeyFlagsOff();
    Invalidate(hwnd);
}

void DeleteAllRegions(HWND hwnd) {
    if (IsTamperEditor()) {
        DeleteRegionAtPointer(hwnd);
    } else {
        for (int k = 0; k < PRIVACY_MASK_COUNT; ++k) FreeSlot(g_areaRegions[k]);
        if (PictureConfig* target = EditTarget())
            for (AreaRect16& area : target->masks) area = AreaRect16{};
    }
    KeyFlagsOff();
    Invalidate(hwnd);
}

void ExitMaskTamperEditor(HWND hwnd) {
    SetPicEditActive(1);
    PictureConfig* target = EditTarget();
    if (target && IsTamperEditor()) {
        if (g_areaRegions[0].used) ExitWriteArea(g_areaRegions[0], target->tamperArea);
    } else if (target) {
        const int kind = g_areaEditKind;
        for (int k = 0; k < PRIVACY_MASK_COUNT; ++k) {
            AreaRegion& slot = g_areaRegions[k];
            if (!slot.used) {
                target->masks[k] = AreaRect16{};
                continue;
            }
            slot.saved = 1;
            if (IsMaskFrameKind(kind)) ExitWriteMaskFrameArea(slot, target->masks[k]);
            else if (kind != kMaskKindUntouched) ExitWriteArea(slot, target->masks[k]);
        }
        if (!IsMaskFrameKind(kind) && kind != kMaskKindUntouched) {
            // The used masks to the front, in slot order.
            std::array<AreaRect16, PRIVACY_MASK_COUNT> packed{};
            int n = 0;
            for (int k = 0; k < PRIVACY_MASK_COUNT; ++k)
                if (g_areaRegions[k].used) packed[n++] = target->masks[k];
            std::copy(packed.begin(), packed.end(), target->masks);
        }
    }
    ClearAllSlots();
    KeyFlagsOff();
    Invalidate(hwnd);
    HandBack(hwnd, true);
}

void SetWholeMotionArea(HWND hwnd) {
    if (IsMotionRectKind(g_areaEditKind)) {
        g_areaRegions[0] = AreaRegion{1, 1, 0, 0, GetCurScreenWidth(), GetCurScreenHeight()};
        for (int k = 1; k < kMotionRectCount; ++k) g_areaRegions[k] = AreaRegion{};
    } else {
        FreeSlot(g_areaRegions[0]);
        FillGridRows(kAllGridColumns);
    }
    KeyFlagsOff();
    Invalidate(hwnd);
}

void ClearMotionArea(HWND hwnd) {
    if (IsMotionRectKind(g_areaEditKind)) {
        for (int k = 0; k < kMotionRectCount; ++k) g_areaRegions[k] = AreaRegion{};
        if (PictureConfig* target = EditTarget()) {
            for (int k = 0; k < 8; ++k) {
                MotionRect r = ReadMotionRect(*target, k);
                r.left = r.top = r.right = r.bottom = 0;
                WriteMotionRect(*target, k, r);
            }
        }
    } else {
        FreeSlot(g_areaRegions[0]);
        FillGridRows(0);
    }
    KeyFlagsOff();
    Invalidate(hwnd);
}

void ToggleMotionTestDisplay() { g_motionTestOn = !g_motionTestOn; }

void ExitMotionEditor(HWND hwnd) {
    SetPicEditActive(1);
    PictureConfig* target = EditTarget();
    if (IsMotionRectKind(g_areaEditKind)) {
        if (target) StoreMotionRects(*target, g_areaEditKind);
    } else {
        ClearAllSlots();
    }
    KeyFlagsOff();
    Invalidate(hwnd);
    KillTimer(hwnd, TIMER_REFRESH);
    StopMotionTestDisplay();
    EngineSetMotionTestCallback(nullptr);
    HandBack(hwnd, true);
}

bool HandleAreaEditorCommand(HWND hwnd, int id) {
    switch (id) {
    case AREA_CMD_OSD_NAME_BOX: SelectOsdEditBox(hwnd, 0); return true;
    case AREA_CMD_OSD_TIME_BOX: SelectOsdEditBox(hwnd, 1); return true;
    case AREA_CMD_OSD_EXIT: ExitOsdEditor(hwnd); return true;
    case AREA_CMD_ADD_AT_POINTER: AddRegionAtPointer(hwnd); return true;
    case AREA_CMD_DELETE_AT_POINTER: DeleteRegionAtPointer(hwnd); return true;
    case AREA_CMD_ADD_ALL: AddAllRegions(hwnd); return true;
    case AREA_CMD_DELETE_ALL: DeleteAllRegions(hwnd); return true;
    case AREA_CMD_MASK_EXIT: ExitMaskTamperEditor(hwnd); return true;
    case AREA_CMD_MOTION_ALL: SetWholeMotionArea(hwnd); return true;
    case AREA_CMD_MOTION_NONE: ClearMotionArea(hwnd); return true;
    case AREA_CMD_MOTION_TEST_ON:
    case AREA_CMD_MOTION_TEST_OFF: ToggleMotionTestDisplay(); return true;
    case AREA_CMD_MOTION_EXIT: ExitMotionEditor(hwnd); return true;
    default: return false;
    }
}

// ---- OSD box and zoom locator moves ----

void MoveOsdEditBox(HWND hwnd, int dx, int dy) {
    const int box = GetOsdEditBox() == 0 ? 0 : 1;
    Rect& r = box == 0 ? g_osdNameBox : g_osdTimeBox;
    int w = 0, h = 0;
    GetOsdBoxSize(box, &w, &h);
    const int sw = GetCurScreenWidth(), sh = GetCurScreenHeight();
    w = std::min(w, sw);
    h = std::min(h, sh);
    // Left and up stop at 0; right and down stop at the screen's edge and
    // the far side follows, never below 0 (the box is no wider than the
    // screen).
    if (dx < 0) r.left = std::max(r.left + dx, 0);
    if (dx > 0) r.left = std::max(std::min(r.right + dx, sw) - w, 0);
    if (dx != 0) r.right = r.left + w;
    if (dy < 0) r.top = std::max(r.top + dy, 0);
    if (dy > 0) r.top = std::max(std::min(r.bottom + dy, sh) - h, 0);
    if (dy != 0) r.bottom = r.top + h;
    Invalidate(hwnd);
    g_areaDirtyRect = {};
}

void ResetZoomWindow() {
    const int w = GetCurScreenWidth(), h = GetCurScreenHeight();
    g_zoomWindow = {3 * w / 4, 3 * h / 4, 7 * w / 8, 7 * h / 8};
    g_zoomDrag = 0;
}

Rect GetZoomPaintArea() {
    const int w = GetCurScreenWidth(), h = GetCurScreenHeight();
    return {3 * w / 4 - 8, 3 * h / 4 - 2, w, h};
}

void MoveZoomWindow(HWND hwnd, int dx, int dy) {
    const int w = GetCurScreenWidth(), h = GetCurScreenHeight();
    Rect& z = g_zoomWindow;
    z.left = std::clamp(z.left + dx, 3 * w / 4, 7 * w / 8);
    z.top = std::clamp(z.top + dy, 3 * h / 4, 7 * h / 8);
    z.right = z.left + w / 8;
    z.bottom = z.top + h / 8;
    const int x = Scale(z.left - 3 * w / 4, RefW(), std::max(w / 4, 1));
    const int y = Scale(z.top - 3 * h / 4, RefH(), std::max(h / 4, 1));
    if (IsPlaybackZoomed()) EnginePlaybackMoveZoom(GetPlaybackZoomTile(), x, y, 0);
    else EnginePreviewMoveZoom(GetLiveZoomChannel(), x, y, 0);
    const Rect area = GetZoomPaintArea();
    PrevInvalidateRect(hwnd, &area, TRUE);
}

// ---- Motion test ----

void MotionTestCallback(int channel, const uint32_t* rows) {
    if (!rows || channel != GetAreaSetupChannel()) return;
    const int n = std::clamp(g_gridRowCount, 0, static_cast<int>(MOTION_GRID_ROWS));
    std::memcpy(g_motionTestRows, rows, sizeof(uint32_t) * static_cast<size_t>(n));
    g_motionTestHit = 1;
}

void StopMotionTestDisplay() {
    const int channel = GetAreaSetupChannel();
    if (channel == 0 || !IsAnalogChan(channel)) return;
    PictureConfig record{};
    EngineGetPictureConfig(channel, &record);
    if (record.motionEnabled != 0) return;
    EnginePreviewSelectChannel(channel);
    g_motionTestHit = 0;
    std::memset(g_motionTestRows, 0, sizeof g_motionTestRows);
}

// ---- Mouse ----

namespace {

// One row of the edge table: the second test of a band, the cursor and
// the handle it gives.
struct EdgeRow {
    int cursor;
    int handle;
};

// The pointer over one region: the first band (left, right, top, bottom
// edge) that holds it decides; within it the middle, then the two corners.
bool EdgeUnderPointer(const AreaRegion& s, int x, int y, int t, EdgeRow* out) {
    auto within = [](int v, int lo, int hi) { return lo <= v && v <= hi; };
    auto inner = [](int v, int lo, int hi) { return lo < v && v < hi; };
    struct Band {
        bool holds;
        int along;        // the pointer along the edge
        int lo, hi;       // the edge's ends
        EdgeRow middle, nearHi, nearLo;
    };
    const Band bands[] = {
        {inner(x, s.left - t, s.left + t), y, s.top, s.bottom, {5, 2}, {4, 7}, {3, 5}},
        {inner(x, s.right - t, s.right + t), y, s.top, s.bottom, {5, 1}, {3, 8}, {4, 6}},
        {inner(y, s.top - t, s.top + t), x, s.left, s.right, {6, 4}, {4, 6}, {3, 5}},
        {inner(y, s.bottom - t, s.bottom + t), x, s.left, s.right, {6, 3}, {3, 8}, {4, 7}},
    };
    for (const Band& b : bands) {
        if (!b.holds) continue;
        if (inner(b.along, b.lo + t, b.hi - t)) *out = b.middle;
        else if (within(b.along, b.hi - t, b.hi)) *out = b.nearHi;
        else if (within(b.along, b.lo, b.lo + t)) *out = b.nearLo;
        else return false;
        return true;
    }
    return false;
}

bool IsRegionEditor(int mode) {
    return mode == SCREEN_MODE_MASK_EDIT || mode == SCREEN_MODE_TAMPER_EDIT || mode == SCREEN_MODE_MOTION_EDIT;
}

}  // namespace

int HandlePreviewMouseMove(HWND /*hwnd*/, int /*message*/, WPARAM /*wParam*/, LPARAM lParam, int /*flag*/) {
    // The drags a left press would start never begin here (the window takes
    // no left-button input), so a move only changes the cursor.
    if (!IsRegionEditor(GetScreenMode()) || g_areaKeyCursor || g_areaRubberBand) return 0;
    const int x = static_cast<int>(lParam & 0xFFFF), y = static_cast<int>((lParam >> 16) & 0xFFFF);
    const int t = GetCurCharSize() / 3;
    for (int k = 0; k < SlotCount(); ++k) {
        EdgeRow row{};
        if (!g_areaRegions[k].used || !EdgeUnderPointer(g_areaRegions[k], x, y, t, &row)) continue;
        SetCursorEx(GetSystemCursor(row.cursor), FALSE);
        g_areaDragHandle = row.handle;
        return 0;
    }
    return 0;
}
