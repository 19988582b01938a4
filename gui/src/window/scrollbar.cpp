// Window scroll bars: the bar rectangles, the thumb arithmetic, the parts
// under a point, the mouse tracking and the Get/Set calls. The bar numbers
// live in the window record and are touched on the window's thread only;
// the tracking state is process-wide because mouse input is serial.
//
// The thumb arithmetic runs in 64 bits: the track length times a page or an
// offset, and a start times the range, pass 32 bits with large ranges, and
// max - min + 1 itself can wrap to 0.
#include <algorithm>
#include <cstdint>
#include <cmath>

#include "config.h"
#include "gdi.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

inline constexpr int WMM_DEFBARLEN_INDEX = 30;
inline constexpr int SB_THUMBTRACK_CODE = 10;

struct TrackState {
    int pressed = HT_SB_NONE;
    int current = HT_SB_NONE;
    int code = 0;
    int startAtPress = 0;
    int posAtPress = 0;
    int coordAtPress = 0;
    int lastPos = 0;
};

TrackState g_hTrack;
TrackState g_vTrack;

// The bar record a call may use: NULL for the desktop, a handle that is not
// live, or a bar whose style bit is not set.
ScrollBarInfo* BarOf(HWND hwnd, int bar) {
    if (hwnd == nullptr || hwnd == HWND_INVALID || hwnd == __gui_hwnd_desktop ||
        !IsLiveWindowHandle(hwnd))
        return nullptr;
    if (bar == SB_HORZ && (hwnd->Style & STYLE_HSCROLL)) return &hwnd->HScroll;
    if (bar == SB_VERT && (hwnd->Style & STYLE_VSCROLL)) return &hwnd->VScroll;
    return nullptr;
}

int64_t RangeSpan(const ScrollBarInfo& sb) {
    return static_cast<int64_t>(sb.maxPos) - sb.minPos + 1;
}

int Round(double v) { return static_cast<int>(v + 0.5); }

int LargestPos(const ScrollBarInfo& sb) {
    const int64_t top = static_cast<int64_t>(sb.maxPos) - (sb.pageStep >= 2 ? sb.pageStep - 1 : 0);
    return static_cast<int>(std::max<int64_t>(top, sb.minPos));
}

void ClampPos(ScrollBarInfo* sb) {
    sb->curPos = std::max(sb->curPos, sb->minPos);
    sb->curPos = std::min(sb->curPos, LargestPos(*sb));
}

void CutPage(ScrollBarInfo* sb) {
    if (sb->pageStep > 0)
        sb->pageStep = static_cast<int>(std::min<int64_t>(sb->pageStep, RangeSpan(*sb)));
    else
        sb->pageStep = 0;
}

// The bar's rectangle in window coordinates.
Rect BarRectInWindow(HWND hwnd, int bar) {
    Rect rc{};
    if (bar == SB_HORZ)
        HScrollBarRect(hwnd, &rc);
    else
        VScrollBarRect(hwnd, &rc);
    return {rc.left - hwnd->Rect.left, rc.top - hwnd->Rect.top, rc.right - hwnd->Rect.left,
            rc.bottom - hwnd->Rect.top};
}

void Redraw(HWND hwnd) {
    const HDC hdc = GetDC(hwnd);
    DrawScrollBars(hwnd, hdc);
    ReleaseDC(hdc);
}

// The new position of a thumb dragged by `moved` pixels along a trough of
// `trough` pixels; the position at the press for a trough of no length.
int DraggedPos(const ScrollBarInfo& sb, const TrackState& t, int moved, int trough) {
    if (trough <= 0) return t.posAtPress;
    const int64_t start = static_cast<int64_t>(t.startAtPress) + moved;
    const int64_t pos = start * RangeSpan(sb) / trough + sb.minPos;
    return static_cast<int>(std::clamp<int64_t>(pos, sb.minPos, sb.maxPos));
}

struct Axis {
    int bar;
    int message;
    TrackState* track;
    int arrowMetric;
    int lowArrow, highArrow, lowSpace, highSpace;
    int lineLow, lineHigh, pageLow, pageHigh;
};

const Axis kHorz = {SB_HORZ, MSG_HSCROLL, &g_hTrack, WMM_CXHSCROLL, HT_SB_LEFTARROW,
                    HT_SB_RIGHTARROW, HT_SB_LEFTSPACE, HT_SB_RIGHTSPACE, SB_LINELEFT,
                    SB_LINERIGHT, SB_PAGELEFT, SB_PAGERIGHT};
const Axis kVert = {SB_VERT, MSG_VSCROLL, &g_vTrack, WMM_CYVSCROLL, HT_SB_UPARROW,
                    HT_SB_DOWNARROW, HT_SB_UPSPACE, HT_SB_DOWNSPACE, SB_LINEUP,
                    SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};

int PartAt(HWND hwnd, const Axis& a, int x, int y) {
    const ScrollBarInfo* sb = BarOf(hwnd, a.bar);
    if (!sb || (sb->status & (SBS_DISABLED | SBS_HIDDEN))) return HT_SB_NONE;
    Rect rc{};
    if (a.bar == SB_HORZ)
        HScrollBarRect(hwnd, &rc);
    else
        VScrollBarRect(hwnd, &rc);
    if (x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom) return HT_SB_NONE;
    const int arrow = WinMainMetrics[a.arrowMetric];
    const int v = a.bar == SB_HORZ ? x : y;
    const int lo = a.bar == SB_HORZ ? rc.left : rc.top;
    const int hi = a.bar == SB_HORZ ? rc.right : rc.bottom;
    if (v < lo + arrow) return a.lowArrow;
    if (v >= hi - arrow) return a.highArrow;
    if (v < lo + sb->barStart + arrow) return a.lowSpace;
    if (v > lo + sb->barStart + sb->barLen + arrow) return a.highSpace;
    return HT_SB_THUMB;
}

int Track(HWND hwnd, const Axis& a, int message, int x, int y) {
    ScrollBarInfo* sb = BarOf(hwnd, a.bar);
    if (!sb) return 0;
    TrackState& t = *a.track;
    const int part = PartAt(hwnd, a, x, y);
    if (part == HT_SB_NONE && t.pressed == HT_SB_NONE) return 0;
    const int v = a.bar == SB_HORZ ? x : y;
    Rect rc{};
    if (a.bar == SB_HORZ)
        HScrollBarRect(hwnd, &rc);
    else
        VScrollBarRect(hwnd, &rc);
    const int arrow = WinMainMetrics[a.arrowMetric];
    const int trough = (a.bar == SB_HORZ ? rc.right - rc.left : rc.bottom - rc.top) - 2 * arrow;
    switch (message) {
    case MSG_NCLBUTTONDOWN: {
        t = TrackState{part, part, 0, sb->barStart, sb->curPos, v, sb->curPos};
        g_sbButtonHeld = 1;
        if (part == HT_SB_THUMB) {
            t.code = SB_THUMBTRACK_CODE;
            return 1;
        }
        const bool low = part == a.lowArrow || part == a.lowSpace;
        const bool high = part == a.highArrow || part == a.highSpace;
        if (!low && !high) return 1;
        if (low && sb->curPos == sb->minPos) return 1;
        if (high && sb->curPos == sb->maxPos) return 1;
        t.code = part == a.lowArrow ? a.lineLow
                 : part == a.highArrow ? a.lineHigh
                 : low                 ? a.pageLow
                                       : a.pageHigh;
        SendNotifyMessage(hwnd, a.message, static_cast<WPARAM>(t.code), static_cast<LPARAM>(v));
        SetAutoRepeatMessage(hwnd, a.message, static_cast<WPARAM>(t.code), static_cast<LPARAM>(v));
        return 1;
    }
    case MSG_NCLBUTTONUP:
        if (t.code == SB_THUMBTRACK_CODE && t.pressed == HT_SB_THUMB) {
            const int moved = v - t.coordAtPress;
            if (moved != 0)
                PostMessage(hwnd, a.message, SB_THUMBPOSITION,
                            static_cast<LPARAM>(DraggedPos(*sb, t, moved, trough)));
        } else if (t.pressed != HT_SB_NONE) {
            PostMessage(hwnd, a.message, SB_ENDSCROLL, 0);
            SetAutoRepeatMessage(nullptr, 0, 0, 0);
        }
        t = TrackState{};
        return -1;
    case MSG_NCMOUSEMOVE:
        if (t.code == SB_THUMBTRACK_CODE && t.pressed == HT_SB_THUMB) {
            const int pos = DraggedPos(*sb, t, v - t.coordAtPress, trough);
            if (pos != t.lastPos) t.lastPos = pos;
            if (!g_sbButtonHeld) {
                PostMessage(hwnd, a.message, SB_ENDSCROLL, 0);
                SetAutoRepeatMessage(nullptr, 0, 0, 0);
                t = TrackState{};
                return -1;
            }
            return 1;
        }
        t.current = part;
        return 1;
    default: return 1;
    }
}

}  // namespace

void HScrollBarRect(HWND hwnd, Rect* rc) {
    const int b = GetWindowFrameWidth(hwnd->Style);
    int right = hwnd->Rect.right - b;
    if ((hwnd->Style & STYLE_VSCROLL) && !(hwnd->VScroll.status & SBS_HIDDEN))
        right -= WinMainMetrics[WMM_CXVSCROLL];
    *rc = {hwnd->Client.left, hwnd->Rect.bottom - b - WinMainMetrics[WMM_CYHSCROLL], right,
           hwnd->Rect.bottom - b};
}

void VScrollBarRect(HWND hwnd, Rect* rc) {
    const int b = GetWindowFrameWidth(hwnd->Style);
    int bottom = hwnd->Rect.bottom - b;
    if ((hwnd->Style & STYLE_HSCROLL) && !(hwnd->HScroll.status & SBS_HIDDEN))
        bottom -= WinMainMetrics[WMM_CYHSCROLL];
    *rc = {hwnd->Rect.right - b - WinMainMetrics[WMM_CXVSCROLL], hwnd->Client.top,
           hwnd->Rect.right - b, bottom};
}

void ThumbGeometry(HWND hwnd, int bar, const Rect* rc) {
    ScrollBarInfo* sb = bar == SB_HORZ ? &hwnd->HScroll : &hwnd->VScroll;
    if (sb->minPos == sb->maxPos) {
        sb->status |= SBS_HIDDEN;
        return;
    }
    const int track = bar == SB_HORZ ? rc->right - rc->left - 2 * WinMainMetrics[WMM_CXHSCROLL]
                                     : rc->bottom - rc->top - 2 * WinMainMetrics[WMM_CYVSCROLL];
    const int minLen = WinMainMetrics[WMM_MINBARLEN];
    const int64_t span = RangeSpan(*sb);
    if (sb->pageStep == 0) {
        const int def = WinMainMetrics[WMM_DEFBARLEN_INDEX];
        sb->barLen = minLen > track ? minLen : def;
    } else {
        sb->barLen = std::max(Round(static_cast<double>(static_cast<int64_t>(track) * sb->pageStep) /
                                    static_cast<double>(span)),
                              minLen);
    }
    int start = Round(static_cast<double>(static_cast<int64_t>(track) *
                                          (static_cast<int64_t>(sb->curPos) - sb->minPos)) /
                      static_cast<double>(span));
    if (start + static_cast<int64_t>(sb->barLen) > track) start = track - sb->barLen;
    sb->barStart = std::max(start, 0);
}

int HScrollPartAt(HWND hwnd, int x, int y) { return PartAt(hwnd, kHorz, x, y); }
int VScrollPartAt(HWND hwnd, int x, int y) { return PartAt(hwnd, kVert, x, y); }
int TrackHScrollBar(HWND hwnd, int message, int x, int y) { return Track(hwnd, kHorz, message, x, y); }
int TrackVScrollBar(HWND hwnd, int message, int x, int y) { return Track(hwnd, kVert, message, x, y); }

BOOL GetScrollPos(HWND hwnd, int bar, int* pos) {
    const ScrollBarInfo* sb = BarOf(hwnd, bar);
    if (!sb || !pos) return FALSE;
    *pos = sb->curPos;
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    const ScrollBarInfo* sb = BarOf(hwnd, bar);
    if (!sb || !minPos || !maxPos) return FALSE;
    *minPos = sb->minPos;
    *maxPos = sb->maxPos;
    return TRUE;
}

BOOL SetScrollPos(HWND hwnd, int bar, int pos) {
    ScrollBarInfo* sb = BarOf(hwnd, bar);
    if (!sb) return FALSE;
    if (pos == sb->curPos) return TRUE;
    sb->curPos = pos;
    ClampPos(sb);
    const Rect rc = BarRectInWindow(hwnd, bar);
    const int oldStart = sb->barStart;
    ThumbGeometry(hwnd, bar, &rc);
    if (sb->barStart != oldStart) Redraw(hwnd);
    return TRUE;
}

BOOL SetScrollRange(HWND hwnd, int bar, int a, int b) {
    ScrollBarInfo* sb = BarOf(hwnd, bar);
    if (!sb) return FALSE;
    if (a == sb->minPos && b == sb->maxPos) return TRUE;
    sb->minPos = std::min(a, b);
    sb->maxPos = std::max(a, b);
    CutPage(sb);
    ClampPos(sb);
    const Rect rc = BarRectInWindow(hwnd, bar);
    ThumbGeometry(hwnd, bar, &rc);
    Redraw(hwnd);
    return TRUE;
}

BOOL SetScrollInfo(HWND hwnd, int bar, const ScrollInfo* info, BOOL redraw) {
    ScrollBarInfo* sb = BarOf(hwnd, bar);
    if (!sb || !info) return FALSE;
    const bool range = (info->fMask & SIF_RANGE) &&
                       (info->nMin != sb->minPos || info->nMax != sb->maxPos);
    const bool page = (info->fMask & SIF_PAGE) && static_cast<int>(info->nPage) != sb->pageStep;
    const bool pos = (info->fMask & SIF_POS) && info->nPos != sb->curPos;
    if (!range && !page && !pos) return TRUE;
    if (pos && !range && !page) return SetScrollPos(hwnd, bar, info->nPos);
    if (range) {
        sb->minPos = std::min(info->nMin, info->nMax);
        sb->maxPos = std::max(info->nMin, info->nMax);
    }
    if (pos) sb->curPos = info->nPos;
    if (page) sb->pageStep = static_cast<int>(std::min<uint32_t>(info->nPage, INT32_MAX));
    CutPage(sb);
    ClampPos(sb);
    if (redraw) {
        const Rect rc = BarRectInWindow(hwnd, bar);
        ThumbGeometry(hwnd, bar, &rc);
        Redraw(hwnd);
    }
    return TRUE;
}

BOOL GetScrollInfo(HWND hwnd, int bar, ScrollInfo* info) {
    const ScrollBarInfo* sb = BarOf(hwnd, bar);
    if (!sb || !info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = sb->minPos;
        info->nMax = sb->maxPos;
    }
    if (info->fMask & SIF_POS) info->nPos = sb->curPos;
    if (info->fMask & SIF_PAGE) info->nPage = static_cast<uint32_t>(sb->pageStep);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, int bar, BOOL enable) {
    ScrollBarInfo* sb = BarOf(hwnd, bar);
    if (!sb) return FALSE;
    const bool disabled = (sb->status & SBS_DISABLED) != 0;
    if (disabled == !enable) return FALSE;
    if (enable)
        sb->status &= static_cast<uint8_t>(~SBS_DISABLED);
    else
        sb->status |= SBS_DISABLED;
    Rect rc = BarRectInWindow(hwnd, bar);
    CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, reinterpret_cast<LPARAM>(&rc));
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    ScrollBarInfo* sb = BarOf(hwnd, bar);
    if (!sb) return FALSE;
    const bool hidden = (sb->status & SBS_HIDDEN) != 0;
    if (hidden == !show) return FALSE;
    if (show)
        sb->status &= static_cast<uint8_t>(~SBS_HIDDEN);
    else
        sb->status |= SBS_HIDDEN;
    CallWindowProcDirect(hwnd, MSG_SIZECHANGED, 0, 0);
    Rect rc{};
    if (bar == SB_HORZ)
        HScrollBarRect(hwnd, &rc);
    else
        VScrollBarRect(hwnd, &rc);
    rc = {rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1};
    CallWindowProcDirect(hwnd, MSG_NCPAINT, 0, 0);
    if (!show) {
        ScreenToClient(hwnd, &rc.left, &rc.top);
        ScreenToClient(hwnd, &rc.right, &rc.bottom);
        InvalidateRect(hwnd, &rc, TRUE);
    }
    return TRUE;
}
