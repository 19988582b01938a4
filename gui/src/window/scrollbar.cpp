// Window scroll bars: the bar rectangles, the thumb arithmetic, the parts
// under a point, the mouse tracking, the drawing, the Get/Set calls and
// ScrollWindow. The bar numbers live in the window record and are touched on
// the window's thread only; the tracking state is process-wide because mouse
// input is serial.
//
// The thumb arithmetic runs in 64 bits: the track length times a page or an
// offset, and a start times the range, pass 32 bits with large ranges, and
// max - min + 1 itself can wrap to 0.
#include <algorithm>
#include <cstdint>
#include <cmath>

#include "config.h"
#include "gdi.h"
#include "graphics.h"
#include "window.h"
#include "window/window_internal.h"

// Set while a bar's part is pressed; the desktop clears it at the release.
int g_sbButtonHeld;

namespace {

inline constexpr int WMM_DEFBARLEN_INDEX = 30;
inline constexpr int SB_THUMBTRACK_CODE = 10;
// The element colour of the trough and the corner box.
inline constexpr int kTroughColor = 36;
// The system bitmap of the arrows: 4 columns (up, down, left, right) by 2
// rows (enabled, disabled).
inline constexpr int kArrowBitmap = 1;

struct TrackState {
    int pressed = HT_SB_NONE;
    int current = HT_SB_NONE;
    int code = 0;
    int startAtPress = 0;
    int posAtPress = 0;
    int coordAtPress = 0;
    int lastPos = 0;
};

TrackState g_hsbState;
TrackState g_vsbState;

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

// The bars drawn through a window DC clipped to `span` (window coordinates).
void RedrawWithin(HWND hwnd, const Rect& span) {
    const HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    ClipRectIntersect(hdc, &span);
    DrawScrollBars(hwnd, hdc);
    ReleaseDC(hdc);
}

int ArrowLength(int bar) {
    return WinMainMetrics[bar == SB_HORZ ? WMM_CXHSCROLL : WMM_CYVSCROLL];
}

// The first thumb pixel along a bar of rectangle rc (any coordinates).
int ThumbStart(const ScrollBarInfo& sb, const Rect& rc, int bar) {
    const int arrow = ArrowLength(bar);
    const int lo = bar == SB_HORZ ? rc.left : rc.top;
    const int hi = bar == SB_HORZ ? rc.right : rc.bottom;
    const int start = lo + arrow + sb.barStart;
    return start + sb.barLen > hi - arrow ? hi - arrow - sb.barLen : start;
}

// The bar between its arrows, redrawn.
void RedrawTrough(HWND hwnd, int bar) {
    Rect rc = BarRectInWindow(hwnd, bar);
    const int arrow = ArrowLength(bar);
    if (bar == SB_HORZ) {
        rc.left += arrow;
        rc.right -= arrow;
    } else {
        rc.top += arrow;
        rc.bottom -= arrow;
    }
    RedrawWithin(hwnd, rc);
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

const Axis kHorz = {SB_HORZ, MSG_HSCROLL, &g_hsbState, WMM_CXHSCROLL, HT_SB_LEFTARROW,
                    HT_SB_RIGHTARROW, HT_SB_LEFTSPACE, HT_SB_RIGHTSPACE, SB_LINELEFT,
                    SB_LINERIGHT, SB_PAGELEFT, SB_PAGERIGHT};
const Axis kVert = {SB_VERT, MSG_VSCROLL, &g_vsbState, WMM_CYVSCROLL, HT_SB_UPARROW,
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
        // The thumb is tracked until its release comes: the window that holds
        // the capture hands it on, and ends the track itself when a move
        // tells that the button went up elsewhere. (The desktop's flag of a
        // held part tells where the desktop has got to, which on a busy
        // machine is past the release of the moves still to be handled.)
        if (t.code == SB_THUMBTRACK_CODE && t.pressed == HT_SB_THUMB) {
            const int pos = DraggedPos(*sb, t, v - t.coordAtPress, trough);
            if (pos != t.lastPos) t.lastPos = pos;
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
    const int oldStart = ThumbStart(*sb, rc, bar);
    ThumbGeometry(hwnd, bar, &rc);
    const int newStart = ThumbStart(*sb, rc, bar);
    if (newStart == oldStart) return TRUE;
    // Only the span the thumb left and entered is drawn again.
    Rect span = rc;
    const int lo = std::min(oldStart, newStart), hi = std::max(oldStart, newStart) + sb->barLen;
    if (bar == SB_HORZ) {
        span.left = lo;
        span.right = hi;
    } else {
        span.top = lo;
        span.bottom = hi;
    }
    RedrawWithin(hwnd, span);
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
    RedrawTrough(hwnd, bar);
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
        RedrawTrough(hwnd, bar);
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

// ---- Drawing ----

namespace {

// The thumb pictures: a dark box with a lighter outline one pixel inside at
// the top and left, and three grip lines with their light shadows across the
// middle half of the thickness. x runs along the bar, y across it; `place`
// maps (along, across) to the DC.
struct ThumbFrame {
    int along0, len;     // first pixel and length along the bar
    int across0, thick;  // first pixel and thickness across it
    bool vertical;
};

void ThumbBox(HDC hdc, const ThumbFrame& f, int a, int c, int alen, int clen) {
    if (f.vertical)
        FillBox(hdc, f.across0 + c, f.along0 + a, clen, alen);
    else
        FillBox(hdc, f.along0 + a, f.across0 + c, alen, clen);
}

void DrawThumb(HDC hdc, const ThumbFrame& f) {
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, MapRGBForDC(hdc, 16, 16, 16));
    ThumbBox(hdc, f, 0, 0, f.len, f.thick);
    const Pixel light = MapRGBForDC(hdc, 108, 108, 108);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, light);
    // The outline from the second pixel to the last, both ways.
    ThumbBox(hdc, f, 1, 1, f.len - 1, 1);
    ThumbBox(hdc, f, 1, f.thick - 1, f.len - 1, 1);
    ThumbBox(hdc, f, 1, 1, 1, f.thick - 1);
    ThumbBox(hdc, f, f.len - 1, 1, 1, f.thick - 1);
    const int grips[3] = {f.len / 3, f.len * 4 / 9, f.len * 5 / 9};
    const int c0 = f.thick / 4, c1 = f.thick * 3 / 4;
    for (int g : grips) ThumbBox(hdc, f, g, c0, 1, c1 - c0);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, SysPixelIndex[8]);
    for (int g : grips) ThumbBox(hdc, f, g + 1, c0 + 1, 1, c1 - c0);
}

}  // namespace

void DrawHThumb(HDC hdc, int left, int top, int right, int bottom) {
    if (right - left < 1 || bottom - top < 0) return;
    DrawThumb(hdc, {left, right - left, top, bottom - top + 1, false});
}

void DrawVThumb(HDC hdc, int left, int top, int right, int bottom) {
    if (bottom - top < 1 || right - left < 0) return;
    DrawThumb(hdc, {top, bottom - top, left, right - left + 1, true});
}

namespace {

const Bitmap* ArrowBitmap() {
    const Bitmap& b = IsCurrentOutputMain() ? SystemBitmap[kArrowBitmap] : SystemCvbsBitmap[kArrowBitmap];
    return b.bits && b.w >= 4 && b.h >= 2 ? &b : nullptr;
}

// One arrow: column of the bitmap's grid, row 1 when the bar is disabled.
void DrawArrow(HDC hdc, const Bitmap* arrows, int x, int y, int column, bool disabled) {
    const int pw = static_cast<int>(arrows->w / 4), ph = static_cast<int>(arrows->h / 2);
    FillBoxWithBitmapPart(hdc, x, y, pw, ph, 0, 0, arrows, column * pw, disabled ? ph : 0);
}

void FillTrough(HDC hdc, HWND hwnd, int x, int y, int w, int h) {
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, GetWindowElementColorEx(hwnd, kTroughColor));
    FillBox(hdc, x, y, w, h);
}

void DrawHBar(HWND hwnd, HDC hdc, const Rect& r) {
    const ScrollBarInfo& sb = hwnd->HScroll;
    const int arrow = WinMainMetrics[WMM_CXHSCROLL];
    const Bitmap* arrows = ArrowBitmap();
    const bool disabled = (sb.status & SBS_DISABLED) != 0;
    if (arrow != 0 && arrows) {
        DrawArrow(hdc, arrows, r.left, r.top, 2, disabled);
        DrawArrow(hdc, arrows, r.right - arrow, r.top, 3, disabled);
    }
    const int thumb = ThumbStart(sb, r, SB_HORZ);
    const int h = r.bottom - r.top;
    FillTrough(hdc, hwnd, r.left + arrow, r.top, thumb - (r.left + arrow), h);
    FillTrough(hdc, hwnd, thumb + sb.barLen, r.top, r.right - arrow - (thumb + sb.barLen), h);
    DrawHThumb(hdc, thumb, r.top, thumb + sb.barLen, r.bottom - 1);
}

void DrawVBar(HWND hwnd, HDC hdc, const Rect& r) {
    const ScrollBarInfo& sb = hwnd->VScroll;
    const int arrow = WinMainMetrics[WMM_CYVSCROLL];
    const Bitmap* arrows = ArrowBitmap();
    const bool disabled = (sb.status & SBS_DISABLED) != 0;
    if (arrow != 0 && arrows) {
        DrawArrow(hdc, arrows, r.left, r.top, 0, disabled);
        DrawArrow(hdc, arrows, r.left, r.bottom - arrow, 1, disabled);
    }
    const int thumb = ThumbStart(sb, r, SB_VERT);
    const int w = r.right - r.left;
    FillTrough(hdc, hwnd, r.left, r.top + arrow, w, thumb - (r.top + arrow));
    FillTrough(hdc, hwnd, r.left, thumb + sb.barLen, w, r.bottom - arrow - (thumb + sb.barLen));
    DrawVThumb(hdc, r.left, thumb, r.right - 1, thumb + sb.barLen);
}

bool BarShown(HWND hwnd, uint32_t styleBit, const ScrollBarInfo& sb) {
    return (hwnd->Style & styleBit) && !(sb.status & SBS_HIDDEN);
}

}  // namespace

void DrawScrollBars(HWND hwnd, HDC hdc) {
    if (!IsWindow(hwnd) || !hdc) return;
    const bool both = (hwnd->Style & STYLE_HSCROLL) && (hwnd->Style & STYLE_VSCROLL);
    const bool hShown = BarShown(hwnd, STYLE_HSCROLL, hwnd->HScroll);
    const bool vShown = BarShown(hwnd, STYLE_VSCROLL, hwnd->VScroll);
    if (!hShown && !vShown) return;
    Rect h{}, v{};
    HScrollBarRect(hwnd, &h);
    VScrollBarRect(hwnd, &v);
    const int dx = hwnd->Rect.left, dy = hwnd->Rect.top;
    h = {h.left - dx, h.top - dy, h.right - dx, h.bottom - dy};
    v = {v.left - dx, v.top - dy, v.right - dx, v.bottom - dy};
    if (h.bottom & 1) ++h.bottom;
    if (both) FillTrough(hdc, hwnd, v.left, h.top, v.right - v.left, h.bottom - h.top);
    if (hShown && RectVisible(hdc, &h)) DrawHBar(hwnd, hdc, h);
    if (vShown && RectVisible(hdc, &v)) DrawVBar(hwnd, hdc, v);
}

// ---- Scrolling a client area ----

void ScrollWindow(HWND hwnd, int dx, int dy, const Rect* scroll, const Rect* clip) {
    if (dx == 0 && dy == 0) return;
    if (!hwnd || hwnd == HWND_INVALID || hwnd == __gui_hwnd_desktop || !IsLiveWindowHandle(hwnd)) return;
    Rect area = {0, 0, hwnd->Client.right - hwnd->Client.left, hwnd->Client.bottom - hwnd->Client.top};
    if (scroll && !IntersectRect(&area, scroll, &area)) area = {0, 0, 0, 0};
    // A caret the window had hidden itself stays hidden afterwards.
    const bool caretShown = HideCaret(hwnd) != 0;
    for (HWND c = hwnd->FirstChild; c; c = ControlOf(c)->Next) {
        const Rect& rc = c->Rect;
        if (clip && !(rc.left >= clip->left && rc.top >= clip->top && rc.right <= clip->right &&
                      rc.bottom <= clip->bottom))
            continue;
        c->Rect = {rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
        c->Client = {c->Client.left + dx, c->Client.top + dy, c->Client.right + dx, c->Client.bottom + dy};
    }
    // The desktop's record: dx, dy, the scroll rectangle, the clip rectangle
    // (the scroll rectangle when none was given).
    const Rect& cr = clip ? *clip : area;
    const int record[10] = {dx, dy, area.left, area.top, area.right, area.bottom,
                            cr.left, cr.top, cr.right, cr.bottom};
    SendMessage(__gui_hwnd_desktop, MSG_DT_SCROLLWINDOW, reinterpret_cast<WPARAM>(hwnd),
                reinterpret_cast<LPARAM>(record));
    if (caretShown) ShowCaret(hwnd);
}
