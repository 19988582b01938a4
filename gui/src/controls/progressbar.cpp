// The "progressbar" class: a position within a range shown as blocks in a
// sunken frame, or as a continuous bar with its percentage when the blocks
// would be too thin. It takes no input.
//
// Runs on the thread of its main window; the record lives in AddData2 from
// MSG_CREATE to MSG_DESTROY. Range arithmetic is done in 64 bits, so that
// ends at the far sides of the 32-bit range never overflow a difference.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "controls/control_classes.h"

namespace {

// Element colours of the bar.
enum : int {
    WEC_3DBOX_NORMAL = 22,
    WEC_CONTROL_DEF = 28,
    WEC_CONTROL_TEXT = 29,
    WEC_HILIGHT = 35,
    WEC_HILIGHT_LOSTFOCUS = 36,
    WEC_HILIGHT_TEXT = 38,
};

ProgressData* Data(HWND hwnd) { return reinterpret_cast<ProgressData*>(hwnd->AddData2); }

// SetRange refuses equal ends, so a range it accepts has a span of at least 1. The widest one,
// -2147483648 to 2147483647, gives 4294967295, which needs the 64-bit result.
int64_t Span(const ProgressData* d) { return static_cast<int64_t>(d->max) - d->min; }

void Notify(HWND hwnd, int code) {
    if (hwnd->Style & PBS_NOTIFY) NotifyParentEx(hwnd, hwnd->ID, code, 0);
}

// A move past an end stops there and reports the end again, so a screen
// that keeps stepping at the end hears about it every time.
void MoveToPos(HWND hwnd, int64_t p) {
    ProgressData* d = Data(hwnd);
    // Asking for the position already held returns without a notice, even at an end. Stepping on
    // from 100 in a range of 0 to 100 differs: a step of 10 asks for 110, which is not the current
    // position, so the maximum is reported again.
    if (d->max == d->min || p == d->pos) return;
    const int32_t before = d->pos;
    if (p >= d->max) {
        Notify(hwnd, PBN_REACHMAX);
        d->pos = d->max;
    } else if (p <= d->min) {
        Notify(hwnd, PBN_REACHMIN);
        d->pos = d->min;
    } else {
        d->pos = static_cast<int32_t>(p);
    }
    // A move stopped at the end it already stood on changes nothing visible, so it notifies
    // without a repaint.
    if (d->pos != before) InvalidateRect(hwnd, nullptr, TRUE);
}

// The ends are compared as signed numbers: a negative end is the minimum.
LRESULT SetRange(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const auto a = static_cast<int32_t>(wParam), b = static_cast<int32_t>(lParam);
    if (a == b) return -1;
    ProgressData* d = Data(hwnd);
    d->min = a < b ? a : b;
    d->max = a < b ? b : a;
    // The position is pulled into the new range without a notice: 80 becomes 50 when the range
    // shrinks to 0 to 50. PaintBar relies on it, since a position outside the range would give a
    // negative block count or one above the total.
    if (d->pos < d->min) d->pos = d->min;
    if (d->pos > d->max) d->pos = d->max;
    // The cast loses nothing, because the branch is taken only when the span is below a 32-bit
    // step.
    if (d->step > Span(d)) d->step = static_cast<int32_t>(Span(d));
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

void Fill(HDC hdc, Pixel pixel, int x, int y, int w, int h) {
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, pixel);
    FillBox(hdc, x, y, w, h);
}

void Outline(HDC hdc, Pixel pen, int x0, int y0, int x1, int y1) {
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, pen);
    Rectangle(hdc, x0, y0, x1, y1);
}

struct BarBox {
    int x, y, w, h;
};

// s is the pitch of a block and e the pixels left over by the division; each of the first e blocks
// takes one of them as extra gap. With a box 104 wide and 20 blocks, s is 5 and e is 4, so 4 * 6 +
// 16 * 5 = 104. The last block then starts at in.x + 100 and is cut to a size of 4, drawn 3 wide.
void HorizontalBlocks(HDC hdc, const BarBox& in, int64_t done, int s, int e) {
    int bx = in.x + 1;
    for (int64_t i = 0; i < done && bx < in.x + in.w; ++i) {
        const int size = bx + s > in.x + in.w ? in.x + in.w - bx : s;
        FillBox(hdc, bx, in.y + 1, size - 1, in.h - 2);
        bx += s;
        if (e > 0) {
            ++bx;
            --e;
        }
    }
}

// Blocks stack upwards from the bottom edge: by is the lower limit of the next one, and the row
// just above it stays empty as the gap.
void VerticalBlocks(HDC hdc, const BarBox& in, int64_t done, int s, int e) {
    int by = in.y + in.h - 1;
    for (int64_t i = 0; i < done && by > in.y; ++i) {
        const int size = by - s < in.y ? by - in.y : s;
        FillBox(hdc, in.x + 1, by - size, in.w - 2, size - 1);
        by -= s;
        if (e > 0) {
            --by;
            --e;
        }
    }
}

// The percentage over a continuous bar, in two halves: the part over the
// filled bar in the highlight text colour, the rest in the normal one.
void Percentage(HDC hdc, HWND hwnd, const Rect& K, const BarBox& in, int length, double f) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", f * 100.0);
    SIZE size{};
    GetTextExtentEx(hdc, text, -1, &size, GetCurDispDev());
    const int tx = in.x + (in.w - static_cast<int>(size.cx)) / 2;
    const int ty = in.y + (in.h - static_cast<int>(size.cy)) / 2;
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    const Rect filled = {K.left, K.top, length, K.bottom};
    SelectClipRect(hdc, &filled);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, WinElementColors[WEC_HILIGHT_TEXT]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, WinElementColors[WEC_HILIGHT]);
    TextOutLen(hdc, tx, ty, text, -1);
    const Rect rest = {length, K.top, K.right, K.bottom};
    // This clip is still set on return, so anything drawn later in the same paint would be cut to
    // it. PaintBar therefore calls this last.
    SelectClipRect(hdc, &rest);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, WinElementColors[WEC_CONTROL_TEXT]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, hwnd->BkColor);
    TextOutLen(hdc, tx, ty, text, -1);
}

void PaintBar(HDC hdc, HWND hwnd, const Rect& K) {
    const ProgressData* d = Data(hwnd);
    const bool vertical = hwnd->Style & PBS_VERTICAL;
    const BarBox in = {K.left + 2, K.top + 2, K.right - K.left - 4, K.bottom - K.top - 4};
    const int length = vertical ? in.h : in.w;
    if (length <= 0 || in.w <= 0 || in.h <= 0) return;
    // One block stands for 5 units, or for 1 when the span is below 6, so total is at least 1 for
    // any non-empty range. A range of 0 to 100 has 20 blocks, and position 37 fills 7 of them.
    const int64_t unit = Span(d) < 6 ? 1 : 5;
    const int64_t total = Span(d) / unit;
    const int64_t done = (static_cast<int64_t>(d->pos) - d->min) / unit;
    const int s = static_cast<int>(length / total);
    const int e = static_cast<int>(length % total);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, WinElementColors[WEC_HILIGHT]);
    if (s >= 4) {
        if (vertical) VerticalBlocks(hdc, in, done, s, e);
        else HorizontalBlocks(hdc, in, done, s, e);
        return;
    }
    // The fraction comes from whole blocks, not from the position, so it moves in steps: 37 in 0
    // to 100 is 7 / 20, shown as 35%. It stays within 0 to 1, which keeps the text well inside its
    // 16 bytes.
    const double f = static_cast<double>(done) / static_cast<double>(total);
    if (vertical) {
        const int L = static_cast<int>(in.h * f);
        FillBox(hdc, in.x + 1, K.bottom - 2 - L, in.w - 2, L);
        return;
    }
    const int L = static_cast<int>(in.w * f);
    FillBox(hdc, in.x, in.y + 1, L, in.h - 2);
    Percentage(hdc, hwnd, K, in, L, f);
}

void Paint(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    Rect K;
    GetClientRect(hwnd, &K);
    const int l = K.left, t = K.top, r = K.right, b = K.bottom;
    // Three nested one-pixel outlines leave an interior that starts 3 pixels in. PaintBar's box
    // starts 2 pixels in, and the blocks add the third pixel themselves.
    Outline(hdc, WinElementColors[WEC_3DBOX_NORMAL], l, t, r - 1, b - 1);
    Outline(hdc, SysPixelIndex[16], l + 1, t + 1, r - 2, b - 2);
    Outline(hdc, SysPixelIndex[16], l + 2, t + 2, r - 3, b - 3);
    Fill(hdc, WinElementColors[WEC_HILIGHT_LOSTFOCUS], l + 3, t + 3, r - l - 6, b - t - 6);
    if (Data(hwnd)->max != Data(hwnd)->min) {
        SelectFont(hdc, hwnd->Font);
        PaintBar(hdc, hwnd, K);
    }
    EndPaint(hwnd, hdc);
}

LRESULT Create(HWND hwnd) {
    auto* d = static_cast<ProgressData*>(std::calloc(1, sizeof(ProgressData)));
    if (!d) {
        std::fputs("Create progress bar control failure!\n", stderr);
        return -1;
    }
    *d = {0, 100, 0, 10};
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    return 0;
}

}  // namespace

LRESULT ProgressBarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    ProgressData* d = Data(hwnd);
    // No record exists before MSG_CREATE or after MSG_DESTROY, and the helpers use it unchecked,
    // so messages arriving then go straight to the default procedure.
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    switch (message) {
    case MSG_DESTROY:
        std::free(d);
        hwnd->AddData2 = 0;
        break;
    case MSG_PAINT: Paint(hwnd); return 0;
    case MSG_NCPAINT: return 0;
    case MSG_GETDLGCODE: return DLGC_STATIC;
    case MSG_FONTCHANGED: InvalidateRect(hwnd, nullptr, TRUE); break;
    case MSG_GETTEXTLENGTH:
    case MSG_GETTEXT:
    case MSG_SETTEXT: return -1;
    case PBM_SETRANGE: return SetRange(hwnd, wParam, lParam);
    case PBM_SETSTEP:
        // The comparison is signed, so a negative step is accepted and makes PBM_STEPIT move
        // towards the minimum.
        if (static_cast<int32_t>(wParam) > Span(d)) return -1;
        d->step = static_cast<int32_t>(wParam);
        return 0;
    case PBM_SETPOS: MoveToPos(hwnd, static_cast<int32_t>(wParam)); return 0;
    case PBM_DELTAPOS:
        if (static_cast<int32_t>(wParam) != 0) MoveToPos(hwnd, static_cast<int64_t>(d->pos) + static_cast<int32_t>(wParam));
        return 0;
    case PBM_STEPIT:
        if (d->step != 0) MoveToPos(hwnd, static_cast<int64_t>(d->pos) + d->step);
        return 0;
    default: break;
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

int RegisterProgressBarControl() {
    ControlClassDesc desc{};
    desc.name = "progressbar";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[WEC_CONTROL_DEF];
    desc.proc = ProgressBarControlProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
