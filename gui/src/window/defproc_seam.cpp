// Seam: what the geometry, the non-client area and the default procedures
// call in modules that are not built yet (system resources, scroll bars,
// menu bars and popup menus, the caret, text output, the edits' input-mode
// icons, the message boxes). Each stand-in does the least its callers need
// and says what the real module adds; each goes when its module lands.
//
// No locks of their own; they run on the thread of the window they serve.
#include <cstring>

#include "window.h"
#include "window/window_internal.h"

// ---- Scroll bars ----
// The bar rectangles are plain geometry; thumbs, drawing and tracking come
// with the scroll-bar module (no bar is drawn or tracked until then).
int g_hsbState;
int g_vsbState;

void HScrollBarRect(HWND hwnd, Rect* rc) {
    const int b = GetWindowFrameWidth(hwnd->Style);
    int right = hwnd->Rect.right - b;
    if ((hwnd->Style & STYLE_VSCROLL) && !(hwnd->VScroll.status & SBS_HIDDEN))
        right -= WinMainMetrics[WMM_CXVSCROLL];
    *rc = {hwnd->Client.left, hwnd->Rect.bottom - b - WinMainMetrics[WMM_CYHSCROLL], right, hwnd->Rect.bottom - b};
}

void VScrollBarRect(HWND hwnd, Rect* rc) {
    const int b = GetWindowFrameWidth(hwnd->Style);
    int bottom = hwnd->Rect.bottom - b;
    if ((hwnd->Style & STYLE_HSCROLL) && !(hwnd->HScroll.status & SBS_HIDDEN))
        bottom -= WinMainMetrics[WMM_CYHSCROLL];
    *rc = {hwnd->Rect.right - b - WinMainMetrics[WMM_CXVSCROLL], hwnd->Client.top, hwnd->Rect.right - b, bottom};
}

// Stand-ins for the scroll-bar calls of the scrolled controls: they keep
// the values in the window's bar records (range, page and position, the
// position kept inside the range, and the hidden bit) and draw nothing; the
// client area does not yet give way to a shown bar. They go when the
// scroll-bar module lands.
namespace {
ScrollBarInfo* SeamBar(HWND hwnd, int bar) {
    if (!IsWindow(hwnd)) return nullptr;
    if (bar == SB_HORZ) return &hwnd->HScroll;
    if (bar == SB_VERT) return &hwnd->VScroll;
    return nullptr;
}
void SeamClampPos(ScrollBarInfo* sb) {
    int last = sb->maxPos - (sb->pageStep > 0 ? sb->pageStep - 1 : 0);
    if (last < sb->minPos) last = sb->minPos;
    if (sb->curPos > last) sb->curPos = last;
    if (sb->curPos < sb->minPos) sb->curPos = sb->minPos;
}
}  // namespace

BOOL SetScrollPos(HWND hwnd, int bar, int pos) {
    ScrollBarInfo* sb = SeamBar(hwnd, bar);
    if (!sb) return 0;
    sb->curPos = pos;
    SeamClampPos(sb);
    return 1;
}

BOOL SetScrollInfo(HWND hwnd, int bar, const ScrollInfo* info, BOOL) {
    ScrollBarInfo* sb = SeamBar(hwnd, bar);
    if (!sb || !info) return 0;
    if (info->mask & SIF_RANGE) {
        sb->minPos = info->min < info->max ? info->min : info->max;
        sb->maxPos = info->min < info->max ? info->max : info->min;
    }
    if (info->mask & SIF_PAGE) sb->pageStep = static_cast<int32_t>(info->page);
    if (info->mask & SIF_POS) sb->curPos = info->pos;
    SeamClampPos(sb);
    return 1;
}

BOOL GetScrollInfo(HWND hwnd, int bar, ScrollInfo* info) {
    ScrollBarInfo* sb = SeamBar(hwnd, bar);
    if (!sb || !info) return 0;
    if (info->mask & SIF_RANGE) {
        info->min = sb->minPos;
        info->max = sb->maxPos;
    }
    if (info->mask & SIF_PAGE) info->page = static_cast<uint32_t>(sb->pageStep);
    if (info->mask & SIF_POS) info->pos = sb->curPos;
    return 1;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    ScrollBarInfo* sb = SeamBar(hwnd, bar);
    if (!sb) return 0;
    const bool hidden = sb->status & SBS_HIDDEN;
    if (hidden == !show) return 0;
    sb->status = static_cast<uint8_t>(show ? sb->status & ~SBS_HIDDEN : sb->status | SBS_HIDDEN);
    return 1;
}

void ThumbGeometry(HWND, int, const Rect*) {}
void DrawScrollBars(HWND, HDC) {}
int TrackHScrollBar(HWND, int, int, int) { return 0; }
int TrackVScrollBar(HWND, int, int, int) { return 0; }


// ---- Edits and input helpers ----
void SetSleditSwitchIconVisible(int) {}
void ResetInputHelperState() {}

// ---- Message boxes ----
// Set while the modeless message box is open; the message boxes keep it.
int g_modelessBoxOpen;
