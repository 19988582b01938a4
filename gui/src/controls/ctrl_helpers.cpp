// Control helpers: the notification path of every control, 3-D, flat and
// skinned frames, embossed text and the background erasers.
//
// They draw through the DC they are given, on the thread of the window they
// serve or, for an erase, on the desktop's as it repaints a screen: what an
// eraser asks of its window it asks without waiting for the window's thread.
// The DC's own locks apply. No state of their own.
#include <strings.h>

#include <algorithm>
#include <utility>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "text.h"
#include "window.h"
// The caret calls (HideCaret, ShowCaret) until the caret module exports them.
#include "window/window_internal.h"

namespace {

// Element colours the helpers read.
enum : int {
    WEC_CAPTION_DISABLED = 4,
    WEC_3D_NORMAL = 22,
    WEC_3D_REVERSE = 23,
    WEC_3D_LIGHT = 24,
    WEC_3D_DARK = 25,
    WEC_FLAT = 26,
    WEC_TIP = 42,
};

Pixel SysColour(int index) { return WinElementColors[index]; }
Pixel WinColour(HWND hwnd, int index) { return GetWindowElementColorEx(hwnd, index); }

// A line with both end points. Axis-parallel lines are filled as one-pixel
// boxes, so that every pixel, ends included, is drawn once; others go
// pixel by pixel.
void Line(HDC hdc, Pixel pixel, int x0, int y0, int x1, int y1) {
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, pixel);
    if (x0 == x1 || y0 == y1) {
        const uint32_t brush = SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, pixel);
        FillBox(hdc, std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1);
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, brush);
        return;
    }
    // The cut corners are diagonals: one pixel a step along the longer axis.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i)
        SetPixel(hdc, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, pixel);
}

// Two joined lines: a -> b -> c.
void Corner(HDC hdc, Pixel pixel, int ax, int ay, int bx, int by, int cx, int cy) {
    Line(hdc, pixel, ax, ay, bx, by);
    Line(hdc, pixel, bx, by, cx, cy);
}

void Outline(HDC hdc, Pixel pixel, int left, int top, int right, int bottom) {
    Corner(hdc, pixel, left, bottom, left, top, right, top);
    Corner(hdc, pixel, left, bottom, right, bottom, right, top);
}

void Fill(HDC hdc, Pixel pixel, int x, int y, int w, int h) {
    if (w < 1 || h < 1) return;
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, pixel);
    FillBox(hdc, x, y, w, h);
}

void Order(int* left, int* top, int* right, int* bottom) {
    if (*left > *right) std::swap(*left, *right);
    if (*top > *bottom) std::swap(*top, *bottom);
}

// ---- Erasing ----

enum class Enabled { Solid, TwoTone };

struct EraseKind {
    int disabledColour;  // a system element colour
    Enabled enabled;
    bool hidesCaret;
};

void FillTwoTone(HDC hdc, const Rect& rc) {
    const int h = rc.bottom - rc.top, w = rc.right - rc.left;
    Fill(hdc, RGB2Pixel(hdc, 75, 80, 76), rc.left, rc.top, w, h >> 1);
    Fill(hdc, RGB2Pixel(hdc, 59, 59, 59), rc.left, rc.top + (h >> 1), w, h - (h >> 1));
}

// The controls a field is made of hand its look to the field: the parts of
// an address field, a drop-down's or spin box's own edit, a combine
// control's spin box.
bool IsFieldClass(HWND w) {
    const char* cls = GetClassName(w);
    if (!cls) return false;
    for (const char* name : {"sledit", "ipedit", "combobox", "combine"})
        if (strcasecmp(cls, name) == 0) return true;
    return false;
}

HWND FieldOf(HWND control) {
    HWND field = control;
    while (field->Parent && IsControl(field->Parent) && IsFieldClass(field->Parent)) field = field->Parent;
    return field;
}

int Erase(HWND hwnd, HDC hdc, const Rect* clipRect, const EraseKind& kind) {
    if (!IsWindow(hwnd) || (GetWindowExStyle(hwnd) & EXSTYLE_TRANSPARENT)) return 0;
    const bool own = hdc == HDC_SCREEN;
    HDC dc = own ? GetClientDC(hwnd) : hdc;
    if (own && !dc) return 0;
    if (clipRect) ClipRectIntersect(dc, clipRect);
    Rect rc;
    GetClientRect(hwnd, &rc);
    const bool shown = kind.hidesCaret && HideCaret(hwnd);
    if (GetWindowStyle(hwnd) & STYLE_DISABLED)
        Fill(dc, SysColour(kind.disabledColour), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    else if (kind.hidesCaret && IsFieldBeingEdited(hwnd))
        Fill(dc, EditedFieldGround(hwnd), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    else if (kind.enabled == Enabled::Solid)
        Fill(dc, SysPixelIndex[16], rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    else
        FillTwoTone(dc, rc);
    if (shown) ShowCaret(hwnd);
    if (own) ReleaseDC(dc);
    return 0;
}

}  // namespace

void NotifyParentEx(HWND hwnd, int id, int code, DWORD_PTR addData) {
    if (!IsWindow(hwnd)) return;
    if (NOTIFPROC callback = hwnd->NotifCallback) {
        callback(hwnd, id, code, addData);
        return;
    }
    const WPARAM wParam = (static_cast<WPARAM>(static_cast<uint32_t>(code) & 0xFFFF) << 16) |
                          (static_cast<uint32_t>(id) & 0xFFFF);
    SendNotifyMessage(hwnd->Parent, MSG_COMMAND, wParam, reinterpret_cast<LPARAM>(hwnd));
}

void Draw3DThickFrameEx(HDC hdc, HWND, int left, int top, int right, int bottom, uint32_t flags,
                        Pixel fillPixel) {
    int r = right, b = bottom;
    if ((flags & 0xF) == 0) {
        r = right - 1;
        b = bottom - 1;
        Outline(hdc, SysColour(WEC_3D_NORMAL), left, top, r, b);
        Outline(hdc, SysColour(WEC_3D_DARK), left, top, r - 1, b - 1);
        Corner(hdc, SysColour(WEC_3D_REVERSE), left, b, r, b, r, top);
        Corner(hdc, SysColour(WEC_3D_LIGHT), left + 1, b - 1, left + 1, top + 1, r - 1, top + 1);
    } else {
        Corner(hdc, SysColour(WEC_3D_DARK), left, b, left, top, r, top);
        Corner(hdc, SysColour(WEC_3D_NORMAL), left + 1, b - 1, left + 1, top + 1, r - 1, top + 1);
        Corner(hdc, SysColour(WEC_3D_NORMAL), left + 1, b - 1, r - 1, b - 1, r - 1, top + 1);
        Corner(hdc, SysColour(WEC_3D_LIGHT), left, b, r, b, r, top);
    }
    if (flags & FRAME_FILL) Fill(hdc, fillPixel, left + 2, top + 2, r - left - 3, b - top - 3);
}

void Draw3DThinFrameEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom, uint32_t flags,
                       Pixel fillPixel) {
    Pixel first = WinColour(hwnd, WEC_3D_DARK), second = WinColour(hwnd, WEC_3D_LIGHT);
    if (flags & 0xF) std::swap(first, second);
    Corner(hdc, first, left, bottom, right, bottom, right, top);
    Corner(hdc, second, left, bottom, left, top, right, top);
    if (flags & FRAME_FILL) Fill(hdc, fillPixel, left + 1, top + 1, right - left - 2, bottom - top - 2);
}

void Draw3DBorderEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom) {
    Outline(hdc, WinColour(hwnd, WEC_3D_LIGHT), left + 1, top + 1, right - 1, bottom - 1);
    Outline(hdc, WinColour(hwnd, WEC_3D_DARK), left, top, right - 2, bottom - 2);
}

void DisabledTextOutEx(HDC hdc, HWND hwnd, int x, int y, const char* text) {
    SetDCAttr(hdc, DC_ATTR_BK_MODE, 1);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, GetWindowBkColor(hwnd));
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, WinColour(hwnd, WEC_3D_LIGHT));
    TextOutLen(hdc, x + 1, y + 1, text, -1);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, WinColour(hwnd, WEC_3D_DARK));
    TextOutLen(hdc, x, y, text, -1);
}

void Draw3DControlFrameEx(HDC hdc, HWND hwnd, int x0, int y0, int x1, int y1, uint32_t flags,
                          Pixel fillPixel) {
    int l = x0, t = y0, r = x1, b = y1;
    Order(&l, &t, &r, &b);
    if (flags & FRAME_FILL) Fill(hdc, fillPixel, l + 1, t + 1, r - l - 1, b - t - 1);
    if ((flags & 0xF) == FRAME_SUNKEN) {
        Corner(hdc, WinColour(hwnd, WEC_3D_REVERSE), l, b, l, t, r, t);
        Corner(hdc, WinColour(hwnd, WEC_3D_LIGHT), l, b, r, b, r, t);
        ++l, ++t, --r, --b;
        Corner(hdc, WinColour(hwnd, WEC_3D_DARK), l, b, l, t, r, t);
        Corner(hdc, WinColour(hwnd, WEC_3D_NORMAL), l, b, r, b, r, t);
    } else {
        Corner(hdc, WinColour(hwnd, WEC_3D_LIGHT), l, b, l, t, r, t);
        Corner(hdc, WinColour(hwnd, WEC_3D_REVERSE), r, t, r, b, l, b);
        ++l, ++t, --r, --b;
        Corner(hdc, WinColour(hwnd, WEC_3D_DARK), l, b, r, b, r, t);
    }
}

void DrawFlatControlFrameEx(HDC hdc, HWND, int x0, int y0, int x1, int y1, int corner, uint32_t flags,
                            Pixel fillPixel) {
    int l = x0, t = y0, r = x1, b = y1;
    Order(&l, &t, &r, &b);
    if (flags & FRAME_FILL) Fill(hdc, fillPixel, l, t, r - l + 1, b - t + 1);
    const Pixel pen = SysColour(WEC_FLAT);
    if (corner < 1) {
        Outline(hdc, pen, l, t, r, b);
        return;
    }
    if ((flags & 0xF) == 0) --r, --b;
    const int c = corner;
    const Point octagon[] = {{l + c, t}, {r - c, t}, {r, t + c}, {r, b - c}, {r - c, b},
                             {l + c, b}, {l, b - c}, {l, t + c}, {l + c, t}};
    for (size_t i = 0; i + 1 < std::size(octagon); ++i)
        Line(hdc, pen, octagon[i].x, octagon[i].y, octagon[i + 1].x, octagon[i + 1].y);
}

void DrawBoxFromBitmap(HDC hdc, const Rect* rc, const Bitmap* bitmap, BOOL horizontal, BOOL clip) {
    if (!rc || !bitmap) return;
    if (clip) ClipRectIntersect(hdc, rc);
    const int bw = static_cast<int>(bitmap->w), bh = static_cast<int>(bitmap->h);
    // A skin under three pixels across its parts has no part to repeat.
    const int part = (horizontal ? bw : bh) / 3;
    if (part < 1) return;
    if (horizontal) {
        const int y = (rc->top + rc->bottom - bh) >> 1;
        FillBoxWithBitmapPart(hdc, rc->left, y, part, bh, 0, 0, bitmap, 0, 0);
        for (int x = rc->left + part; x < rc->right - part; x += part)
            FillBoxWithBitmapPart(hdc, x, y, part, bh, 0, 0, bitmap, part, 0);
        FillBoxWithBitmapPart(hdc, rc->right - part, y, part, bh, 0, 0, bitmap, 2 * part, 0);
    } else {
        const int x = (rc->left + rc->right - bw) >> 1;
        FillBoxWithBitmapPart(hdc, x, rc->top, bw, part, 0, 0, bitmap, 0, 0);
        for (int y = rc->top + part; y < rc->bottom - part; y += part)
            FillBoxWithBitmapPart(hdc, x, y, bw, part, 0, 0, bitmap, 0, part);
        FillBoxWithBitmapPart(hdc, x, rc->bottom - part, bw, part, 0, 0, bitmap, 0, 2 * part);
    }
}

int EraseBkgndSolid(HWND hwnd, HDC hdc, const Rect* clipRect) {
    return Erase(hwnd, hdc, clipRect, {WEC_CAPTION_DISABLED, Enabled::Solid, true});
}

int EraseBkgndTwoTone(HWND hwnd, HDC hdc, const Rect* clipRect) {
    return Erase(hwnd, hdc, clipRect, {WEC_CAPTION_DISABLED, Enabled::TwoTone, false});
}

int EraseBkgndTwoToneCaret(HWND hwnd, HDC hdc, const Rect* clipRect) {
    return Erase(hwnd, hdc, clipRect, {WEC_CAPTION_DISABLED, Enabled::TwoTone, true});
}

int EraseBkgndTwoTone3D(HWND hwnd, HDC hdc, const Rect* clipRect) {
    return Erase(hwnd, hdc, clipRect, {WEC_3D_NORMAL, Enabled::TwoTone, false});
}

// ---- A field being edited ----

BOOL IsFieldBeingEdited(HWND control) {
    if (!IsWindow(control) || !IsControl(control) || !IsFieldClass(control)) return FALSE;
    HWND field = FieldOf(control);
    HWND form = field->Parent;
    if (!form || GetFocusChild(form) != field || (field->Style & STYLE_DISABLED)) return FALSE;
    // A screen under a modal one (disabled while that runs) edits nothing.
    HWND main = GetMainWindowHandle(field);
    if (!IsWindow(main) || !IsWindowEnabled(main)) return FALSE;
    // Asked by a direct call, never by a send. The desktop erases the fields
    // of the screens it repaints on its own thread, in one walk over each
    // screen's controls; waiting there for the field's thread to answer, it
    // would serve what that thread sends it meanwhile, the field's removal
    // from its screen among it, and the field would be freed under the
    // erase and under the walk. The editing the answer tells of is the
    // class's, which the procedure only reads.
    WNDPROC proc = GetWindowCallbackProc(field);
    return proc && (proc(field, MSG_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) != 0;
}

void RepaintEditedField(HWND control) {
    if (!IsWindow(control)) return;
    HWND field = IsControl(control) ? FieldOf(control) : control;
    InvalidateRect(field, nullptr, TRUE);
    // Depth first through the field's own windows (a handful).
    HWND stack[32];
    int n = 0;
    for (HWND c = field->FirstChild; c && n < 32; c = ControlOf(c)->Next) stack[n++] = c;
    while (n > 0) {
        HWND c = stack[--n];
        InvalidateRect(c, nullptr, TRUE);
        for (HWND g = c->FirstChild; g && n < 32; g = ControlOf(g)->Next) stack[n++] = g;
    }
}

Pixel EditedFieldGround(HWND hwnd) { return WinColour(hwnd, WEC_TIP); }
Pixel EditedFieldInk(HWND hwnd) { return WinColour(hwnd, WEC_3D_DARK); }
