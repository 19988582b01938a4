// The "trackbar" class: a slider moved by the mouse, the arrow, page, Home
// and End keys and by messages, drawn as a skinned horizontal thumb over a
// groove (with the current label over it on request), a vertical thumb, or
// a row of green cells.
//
// Runs on the thread of its main window; the record lives in AddData2 from
// MSG_CREATE to MSG_DESTROY. The skins are shared by every track bar and
// touched only on the GUI thread.
//
// Keys: with the focus (its outline shows it) a slider takes the arrows
// along it at once, Left and Right (an upright one Up and Down), as a list
// takes Up and Down; the form keeps the two across it, Tab, Enter and Esc.
// Home and End go to its ends, PgUp and PgDn step by a page.
// Positions are worked out in 64 bits and every division by the span or a
// cell width is guarded: a range can be made empty or inverted through its
// single-end messages on older screens, and a control can be narrower than
// its thumb.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "controls/control_classes.h"

namespace {

enum : int {
    KEY_HOME_ = 102,
    KEY_UP_ = 103,
    KEY_PAGEUP_ = 104,
    KEY_LEFT_ = 105,
    KEY_RIGHT_ = 106,
    KEY_END_ = 107,
    KEY_DOWN_ = 108,
    KEY_PAGEDOWN_ = 109,
};

constexpr LRESULT kDlgCode = 0x11;

enum { SK_HSLIDER, SK_VBG, SK_VSLIDER, SK_COUNT };
struct StockEntry {
    const char* name;
    int keyX, keyY;
};
constexpr StockEntry kStock[SK_COUNT] = {
    {"trackbar_hslider", 0, 15}, {"trackbar_vbg", 0, 0}, {"trackbar_vslider", 0, 0}};
const Bitmap* g_trackStock[SK_COUNT];

// Stops at the first missing picture; the later ones are forgotten, since
// an earlier fetch may have come from a table freed since.
void FetchStock() {
    for (int i = 0; i < SK_COUNT; ++i) {
        g_trackStock[i] = GetStockBitmap(kStock[i].name, kStock[i].keyX, kStock[i].keyY);
        if (!g_trackStock[i]) {
            for (int j = i + 1; j < SK_COUNT; ++j) g_trackStock[j] = nullptr;
            std::fputs("Load stock bitmap of Trackbar Error!!\n", stdout);
            return;
        }
    }
}

struct TrackBarData {
    int32_t min;
    int32_t max;
    int32_t pos;
    int32_t lineSize;
    int32_t pageSize;
    char startLabel[TB_LABEL_SIZE];
    char endLabel[TB_LABEL_SIZE];
    char curLabel[TB_LABEL_SIZE];
    int32_t tickFreq;
};

TrackBarData* Data(HWND hwnd) { return reinterpret_cast<TrackBarData*>(hwnd->AddData2); }
int64_t Span(const TrackBarData* d) { return static_cast<int64_t>(d->max) - d->min; }
bool Has(HWND hwnd, uint32_t bit) { return (hwnd->Style & bit) != 0; }
bool Enabled(HWND hwnd) { return !Has(hwnd, STYLE_DISABLED); }

void Notify(HWND hwnd, int code) {
    if (Has(hwnd, TBS_NOTIFY)) NotifyParentEx(hwnd, hwnd->ID, code, 0);
}
void NotifyAlways(HWND hwnd, int code) { NotifyParentEx(hwnd, hwnd->ID, code, 0); }

void CopyLabel(char* to, const char* from) {
    if (!from) return;
    const size_t n = strnlen(from, TB_LABEL_SIZE - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

// ---- Geometry ----

struct Geometry {
    Rect K;  // client
    Rect T;  // track
    Rect B;  // thumb
    int tw, th;
};

Geometry LayOut(HWND hwnd) {
    const TrackBarData* d = Data(hwnd);
    Geometry g{};
    GetClientRect(hwnd, &g.K);
    const int w = g.K.right - g.K.left, h = g.K.bottom - g.K.top;
    const Bitmap* thumb = g_trackStock[Has(hwnd, TBS_VERTICAL) ? SK_VSLIDER : SK_HSLIDER];
    g.tw = thumb ? static_cast<int>(thumb->w) : 0;
    g.th = thumb ? static_cast<int>(thumb->h) : 0;
    const int64_t span = Span(d);
    int left, top;
    if (Has(hwnd, TBS_VERTICAL)) {
        g.T = {0, g.th >> 1, w, h - g.th};
        const double q = span > 0 ? static_cast<double>(static_cast<int64_t>(d->max) - d->pos) * (h - g.th) /
                                        static_cast<double>(span)
                                  : 0.0;
        top = (g.th >> 1) + static_cast<int>(q) - (g.th >> 1);
        left = (w - g.tw) >> 1;
    } else {
        const int L = w - g.tw - 3;
        g.T = {(g.tw >> 1) + 2, 0, L + (g.tw >> 1) + 2, h};
        const double q = span > 0 ? static_cast<double>(L) * (static_cast<int64_t>(d->pos) - d->min) /
                                        static_cast<double>(span)
                                  : 0.0;
        left = (g.tw >> 1) + 2 + static_cast<int>(q) - (g.tw >> 1);
        top = (h - g.th) >> 1;
    }
    g.B = {left, top, left + g.tw, top + g.th};
    return g;
}

// The position under a client point; the current one when no position
// lies there (a control no wider than its thumb, cells under one pixel).
int64_t PointToPos(HWND hwnd, int x, int y) {
    const TrackBarData* d = Data(hwnd);
    const Geometry g = LayOut(hwnd);
    const int64_t span = Span(d);
    if (span <= 0) return d->pos;
    const int w = g.K.right - g.K.left, h = g.K.bottom - g.K.top;
    if (Has(hwnd, TBS_SEGMENTED)) {
        const int64_t cell = (w - 2) / span;
        if (cell < 1) return d->pos;
        if (x < g.K.left) return d->min;
        if (x > g.K.right - 2) return d->max;
        const int64_t dx = x - g.K.left;
        int64_t q = dx / cell;
        if (dx % cell == 0) --q;
        else if (q + 1 > d->pos) ++q;
        return q;
    }
    int64_t a;
    int64_t along;
    if (Has(hwnd, TBS_VERTICAL)) {
        const int half = g.th >> 1;
        along = h - g.th;
        if (along <= 0) return d->pos;
        a = y > g.K.bottom - half ? 0 : y < half ? along : h - half - y;
    } else {
        const int half = g.tw >> 1;
        along = w - g.tw;
        if (along <= 0) return d->pos;
        a = x < half ? 0 : x > g.K.right - half ? along : x - half;
    }
    return d->min + static_cast<int64_t>(static_cast<double>(a) * static_cast<double>(span) /
                                             static_cast<double>(along) + 0.5);
}

// ---- Moving ----

// With TBS_NOTIFY: what the parent hears when the position has changed.
void EndChecks(HWND hwnd) {
    if (!Has(hwnd, TBS_NOTIFY)) return;
    TrackBarData* d = Data(hwnd);
    Notify(hwnd, TBN_CHANGE);
    if (d->pos <= d->min) {
        Notify(hwnd, TBN_REACHMIN);
        d->pos = d->min;
    } else if (d->pos >= d->max) {
        Notify(hwnd, TBN_REACHMAX);
        d->pos = d->max;
    }
}

// The groove between the old and the new thumb of a horizontal slider.
Rect Strip(HWND hwnd, const Geometry& was, const Geometry& now) {
    if (Has(hwnd, TBS_VERTICAL)) return now.T;
    const Rect& o = was.B;
    const Rect& n = now.B;
    if (n.left >= o.right) return {o.right, now.T.top, n.left, now.T.bottom};
    if (o.left >= n.right) return {n.right, now.T.top, o.left, now.T.bottom};
    return {0, 0, 0, 0};
}

// The segmented look and the label follow the position rather than the
// thumb, so they repaint whole even when the thumb stays in place.
void Invalidate(HWND hwnd, const Geometry& was, const Geometry& now) {
    if (Has(hwnd, TBS_TIP) || Has(hwnd, TBS_SEGMENTED)) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    if (EqualRect(&was.B, &now.B)) return;
    InvalidateRect(hwnd, &was.B, TRUE);
    InvalidateRect(hwnd, &now.B, TRUE);
    const Rect strip = Strip(hwnd, was, now);
    if (!IsRectEmpty(&strip)) InvalidateRect(hwnd, &strip, TRUE);
}

void MoveToPos(HWND hwnd, int64_t p) {
    TrackBarData* d = Data(hwnd);
    if (p > d->max) p = d->max;
    if (p < d->min) p = d->min;
    if (p == d->pos) return;
    const Geometry was = LayOut(hwnd);
    d->pos = static_cast<int32_t>(p);
    if (Has(hwnd, TBS_NOTIFY)) EndChecks(hwnd);
    Invalidate(hwnd, was, LayOut(hwnd));
}

void Step(HWND hwnd, int64_t delta) {
    MoveToPos(hwnd, static_cast<int64_t>(Data(hwnd)->pos) + delta);
    Notify(hwnd, TBN_KEYCHANGE);
}

void JumpToEnd(HWND hwnd, bool toMax) {
    TrackBarData* d = Data(hwnd);
    d->pos = toMax ? d->max : d->min;
    EndChecks(hwnd);
    Notify(hwnd, TBN_KEYCHANGE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Key(HWND hwnd, int key) {
    if (!Enabled(hwnd)) return;
    const TrackBarData* d = Data(hwnd);
    switch (key) {
    case KEY_HOME_: JumpToEnd(hwnd, false); break;
    case KEY_END_: JumpToEnd(hwnd, true); break;
    case KEY_UP_:
    case KEY_LEFT_: Step(hwnd, -static_cast<int64_t>(d->lineSize)); break;
    case KEY_RIGHT_:
    case KEY_DOWN_: Step(hwnd, d->lineSize); break;
    case KEY_PAGEUP_: Step(hwnd, d->pageSize); break;
    case KEY_PAGEDOWN_: Step(hwnd, -static_cast<int64_t>(d->pageSize)); break;
    default: break;
    }
}

// ---- Mouse ----

void Press(HWND hwnd, LPARAM lParam) {
    if (GetCapture() == hwnd || !Enabled(hwnd)) return;
    SetCapture(hwnd);
    NotifyAlways(hwnd, TBN_STARTDRAG);
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    MoveToPos(hwnd, PointToPos(hwnd, x, y));
    Notify(hwnd, TBN_DRAG);
}

// Only a held button drags: the capture outlives it until the release is
// handled. A move to the capture is a screen point, however it is sent.
void Drag(HWND hwnd, WPARAM wParam, LPARAM screenPt) {
    if (!CaptureMoveWithButton(wParam) || GetCapture() != hwnd) return;
    const LPARAM lParam = CaptureClientPoint(hwnd, screenPt);
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    if (!Enabled(hwnd) || Has(hwnd, TBS_SEGMENTED)) return;
    MoveToPos(hwnd, PointToPos(hwnd, x, y));
    Notify(hwnd, TBN_DRAG);
}

// The pointer over the slider lets the middle button step it. It takes no
// focus from the field that has it: the outline is the focus's alone, so
// that it always tells which control the keys reach.
void MouseInOut(HWND hwnd, bool in) {
    if (in)
        hwnd->Style |= TBS_HOVER;
    else
        hwnd->Style &= ~TBS_HOVER;
}

// ---- Painting ----

void Line(HDC hdc, int x0, int y0, int x1, int y1) {
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
}

void Pen(HDC hdc, uint8_t r, uint8_t g, uint8_t b) { SetDCAttr(hdc, DC_ATTR_PEN_COLOR, RGB2Pixel(hdc, r, g, b)); }

void PaintSegments(HDC hdc, HWND hwnd, const Rect& K) {
    const TrackBarData* d = Data(hwnd);
    const int64_t span = Span(d);
    if (span <= 0) return;
    const int64_t cell = (K.right - K.left - 2) / span;
    if (cell <= 2) return;  // no cell would have a pixel
    const Pixel on = RGB2Pixel(hdc, 71, 207, 49), off = RGB2Pixel(hdc, 18, 64, 18);
    for (int64_t i = 0; i < span; ++i) {
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, i < d->pos ? on : off);
        FillBox(hdc, static_cast<int>(cell * i + 2), 0, static_cast<int>(cell - 2), K.bottom - K.top);
    }
}

void PaintGroove(HDC hdc, HWND hwnd, const Geometry& g) {
    const Rect& T = g.T;
    const Rect& B = g.B;
    const int y = T.top + (T.bottom - T.top - 6) / 2;
    const bool thin = Has(hwnd, TBS_THINFILL);
    Pen(hdc, 15, 31, 64);
    Line(hdc, T.left + 2, y - 1, T.right - 2, y - 1);
    Line(hdc, T.left + 1, y, T.right, y);
    Line(hdc, T.left, y + 1, T.left + 2, y + 1);
    if (thin) {
        Pen(hdc, 23, 234, 18);
        Line(hdc, T.left + 2, y + 1, B.left, y + 1);
        Line(hdc, T.left + 2, y + 2, B.left, y + 2);
    }
    Pen(hdc, 28, 54, 105);
    Line(hdc, B.right, y + 1, T.right - 2, y + 1);
    Line(hdc, B.right, y + 2, T.right, y + 2);
    Pen(hdc, 164, 199, 227);
    Line(hdc, T.left, y + 2, T.left + 2, y + 2);
    Line(hdc, T.left + 1, y + 3, T.right - 1, y + 3);
    Line(hdc, T.left + 2, y + 4, T.right - 2, y + 4);
    if (!thin) {
        Pen(hdc, 23, 234, 18);
        const int starts[6] = {2, 1, 0, 0, 1, 2};
        for (int i = 0; i < 6; ++i) Line(hdc, T.left + starts[i], y + i, B.left, y + i);
    }
}

// The label is placed by where the position lies within the range.
void PaintLabel(HDC hdc, HWND hwnd, const Geometry& g) {
    const TrackBarData* d = Data(hwnd);
    const int64_t span = Span(d);
    if (d->pos == d->min || d->pos == d->max || span <= 0) return;
    SelectFont(hdc, hwnd->Font);
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, hwnd->BkColor);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, WinElementColors[29]);
    SIZE size{};
    GetTextExtentEx(hdc, d->curLabel, -1, &size, GetCurDispDev());
    const int lw = static_cast<int>(size.cx);
    const int64_t tw = g.T.right - g.T.left;
    int x = g.T.left - 4 + static_cast<int>(tw * (static_cast<int64_t>(d->pos) - d->min) / span);
    if (x + lw > g.T.right) x = g.T.right - lw;
    TextOutLen(hdc, x, g.K.top, d->curLabel, -1);
}

void Paint(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    FetchStock();
    const Geometry g = LayOut(hwnd);
    if (Has(hwnd, TBS_SEGMENTED)) {
        PaintSegments(hdc, hwnd, g.K);
        EndPaint(hwnd, hdc);
        return;
    }
    const bool horizontal = !Has(hwnd, TBS_VERTICAL);
    if (horizontal) PaintGroove(hdc, hwnd, g);
    if (Has(hwnd, TBS_FOCUS)) {
        SetDCAttr(hdc, DC_ATTR_PEN_COLOR, SysPixelIndex[15]);
        Rectangle(hdc, g.K.left, g.K.top, g.K.right - 1, g.K.bottom - 1);
    }
    const Bitmap* thumb = g_trackStock[horizontal ? SK_HSLIDER : SK_VSLIDER];
    if (thumb) FillBoxWithBitmap(hdc, g.B.left, g.B.top, 0, 0, thumb);
    if (horizontal && Has(hwnd, TBS_TIP)) PaintLabel(hdc, hwnd, g);
    EndPaint(hwnd, hdc);
}

// ---- Messages ----

LRESULT Create(HWND hwnd) {
    auto* d = static_cast<TrackBarData*>(std::calloc(1, sizeof(TrackBarData)));
    if (!d) {
        std::fputs("Create trackbar control failure!\n", stderr);
        return -1;
    }
    d->max = 10;
    d->lineSize = 1;
    d->pageSize = 5;
    d->tickFreq = 1;
    CopyLabel(d->startLabel, "Start");
    CopyLabel(d->endLabel, "End");
    CopyLabel(d->curLabel, "Cur");
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    FetchStock();
    return 0;
}

// The stored position is clamped before TBM_SETPOS goes out, so that the
// move finds nothing to do: the range messages do not repaint.
void ClampAndResend(HWND hwnd) {
    TrackBarData* d = Data(hwnd);
    if (d->pos > d->max) d->pos = d->max;
    if (d->pos < d->min) d->pos = d->min;
    SendMessage(hwnd, TBM_SETPOS, static_cast<WPARAM>(static_cast<uint32_t>(d->pos)), 0);
}

LRESULT SetRange(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const auto a = static_cast<int32_t>(wParam), b = static_cast<int32_t>(lParam);
    if (a == b) return -1;
    TrackBarData* d = Data(hwnd);
    d->min = a < b ? a : b;
    d->max = a < b ? b : a;
    ClampAndResend(hwnd);
    return 0;
}

// Both ends are compared as signed numbers, as TBM_SETRANGE orders them,
// so no end can pass the other.
LRESULT SetEnd(HWND hwnd, WPARAM wParam, bool isMax) {
    TrackBarData* d = Data(hwnd);
    const auto v = static_cast<int32_t>(wParam);
    if (isMax ? (v == d->max || v <= d->min) : (v == d->min || v >= d->max)) return -1;
    (isMax ? d->max : d->min) = v;
    ClampAndResend(hwnd);
    return 0;
}

// A size above the range (a negative one reads as a large unsigned
// number) is refused.
LRESULT SetSize(HWND hwnd, WPARAM wParam, int32_t* size) {
    const auto v = static_cast<uint32_t>(wParam);
    const int64_t span = Span(Data(hwnd));
    if (span < 0 || v > static_cast<uint64_t>(span)) return -1;
    *size = static_cast<int32_t>(v);
    return 0;
}

void SetTickFreq(HWND hwnd, WPARAM wParam) {
    TrackBarData* d = Data(hwnd);
    const int64_t span = Span(d);
    uint64_t v = static_cast<uint32_t>(wParam);
    if (span >= 0 && v > static_cast<uint64_t>(span)) v = static_cast<uint64_t>(span);
    d->tickFreq = v < 2 ? 1 : static_cast<int32_t>(v);
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT RangeMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    TrackBarData* d = Data(hwnd);
    switch (message) {
    case TBM_SETRANGE: return SetRange(hwnd, wParam, lParam);
    case TBM_GETMIN: return d->min;
    case TBM_SETPOS: MoveToPos(hwnd, static_cast<int32_t>(wParam)); return 0;
    case TBM_GETPOS: return d->pos;
    case TBM_SETLINESIZE: return SetSize(hwnd, wParam, &d->lineSize);
    case TBM_GETLINESIZE: return d->lineSize;
    case TBM_SETPAGESIZE: return SetSize(hwnd, wParam, &d->pageSize);
    case TBM_GETPAGESIZE: return d->pageSize;
    case TBM_SETTIP:
        CopyLabel(d->startLabel, reinterpret_cast<const char*>(wParam));
        CopyLabel(d->endLabel, reinterpret_cast<const char*>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETCURTIP: CopyLabel(d->curLabel, reinterpret_cast<const char*>(wParam)); return 0;
    case TBM_GETTIP:
        if (wParam) std::memcpy(reinterpret_cast<char*>(wParam), d->startLabel, strlen(d->startLabel) + 1);
        if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), d->endLabel, strlen(d->endLabel) + 1);
        return 0;
    case TBM_SETTICKFREQ: SetTickFreq(hwnd, wParam); return 0;
    case TBM_GETTICKFREQ: return d->tickFreq;
    case TBM_SETMIN: return SetEnd(hwnd, wParam, false);
    case TBM_SETMAX: return SetEnd(hwnd, wParam, true);
    case TBM_GETMAX: return d->max;
    default: return 0;
    }
}

// Input and focus; the default procedure sees every one of them after. A
// mouse message's point is read in the slider's client coordinates, the
// capture's screen ones turned into them.
void InputMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_MOUSEMOVE) return Drag(hwnd, wParam, lParam);
    if (message >= MSG_FIRSTMOUSEMSG && message <= MSG_LASTMOUSEMSG) lParam = ClientMousePoint(hwnd, wParam, lParam);
    switch (message) {
    case MSG_LBUTTONDOWN: Press(hwnd, lParam); break;
    case MSG_LBUTTONUP:
        if (GetCapture() == hwnd) {
            ReleaseCapture();
            NotifyAlways(hwnd, TBN_STOPDRAG);
        }
        break;
    case MSG_MBUTTONDOWN:
        if (Enabled(hwnd) && Has(hwnd, TBS_HOVER)) Step(hwnd, Data(hwnd)->lineSize);
        break;
    case MSG_MBUTTONUP:
        if (Enabled(hwnd) && Has(hwnd, TBS_HOVER)) Step(hwnd, -static_cast<int64_t>(Data(hwnd)->lineSize));
        break;
    case MSG_KEYDOWN: Key(hwnd, static_cast<int>(wParam & 0xFFFF)); break;
    case MSG_SETFOCUS:
        hwnd->Style |= TBS_FOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case MSG_KILLFOCUS:
        hwnd->Style &= ~TBS_FOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case MSG_MOUSEMOVEIN: MouseInOut(hwnd, wParam != 0); break;
    default: break;
    }
}

}  // namespace

LRESULT TrackBarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    if (!Data(hwnd)) return DefaultControlProc(hwnd, message, wParam, lParam);
    if (message >= TBM_SETRANGE && message <= TBM_GETMAX) return RangeMessage(hwnd, message, wParam, lParam);
    switch (message) {
    case MSG_DESTROY:
        std::free(Data(hwnd));
        hwnd->AddData2 = 0;
        break;
    case MSG_ERASEBKGND:
        if (!Has(hwnd, TBS_SEGMENTED))
            EraseBkgndTwoTone3D(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
        return 0;
    case MSG_PAINT: Paint(hwnd); return 0;
    case MSG_NCPAINT: return 0;
    case MSG_GETDLGCODE: return kDlgCode | (Has(hwnd, TBS_VERTICAL) ? DLGC_WANTUPDOWN : DLGC_WANTLEFTRIGHT);
    case MSG_FONTCHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case MSG_GETTEXTLENGTH:
    case MSG_GETTEXT:
    case MSG_SETTEXT: return -1;
    default: InputMessage(hwnd, message, wParam, lParam); break;
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

int RegisterTrackBarControl() {
    FetchStock();
    ControlClassDesc desc{};
    desc.name = "trackbar";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[28];
    desc.proc = TrackBarControlProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
