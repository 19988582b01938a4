// The "static" class: captions, icons, bitmaps, frames, filled rectangles
// and group boxes. It owns nothing: the image belongs to its creator.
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

// Draws a control whose look is picked by the type bits of its style, and reports clicks to its
// parent only when the style asks for it. Creation copies the creator's extra data into AddData2,
// which painting later reads as an icon or bitmap handle, and gives some types their own
// background colour. Painting sets the font and text colour once, then branches on the type; types
// without a branch show just their background. Setting a caption or an image stores the new value
// first and then invalidates the control, so the next paint picks it up.
constexpr int MSG_SETBKCOLOR_ = 310;

uint32_t Kind(HWND hwnd) { return hwnd->Style & SS_TYPEMASK; }

void Notify(HWND hwnd, int code) {
    if (hwnd->Style & SS_NOTIFY) NotifyParentEx(hwnd, hwnd->ID, code, 0);
}

// Covers both a null caption and an empty one, so callers can pass the caption on without checking
// it again.
bool HasCaption(HWND hwnd) { return hwnd->Caption && hwnd->Caption[0]; }

void Outline(HDC hdc, Pixel pen, int x0, int y0, int x1, int y1) {
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, pen);
    Rectangle(hdc, x0, y0, x1, y1);
}

// Where an image of iw x ih goes in a w x h control; (0, 0) stretched
// unless the style asks for its own size.
void ImageBox(uint32_t style, int w, int h, int iw, int ih, int* x, int* y, int* dw, int* dh) {
    *x = 0;
    *y = 0;
    *dw = w;
    *dh = h;
    // Centring counts only together with SS_REALSIZEIMAGE. With both, a 32 x 32 image in a 100 x
    // 40 control lands at (34, 4); one larger than the control gets a negative offset and is
    // cropped evenly on both sides.
    if (!(style & SS_REALSIZEIMAGE)) return;
    *dw = iw;
    *dh = ih;
    if (style & SS_CENTERIMAGE) {
        *x = (w - iw) / 2;
        *y = (h - ih) / 2;
    }
}

void PaintText(HDC hdc, HWND hwnd, const Rect& K, uint32_t format) {
    if (hwnd->Style & SS_NOPREFIX) format |= 0x800;
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, hwnd->BkColor);
    Rect rc = K;
    if (HasCaption(hwnd)) DrawTextEx2(hdc, hwnd->Caption, -1, &rc, 0, format, nullptr);
}

// The caption is drawn first, then its box is cut out of the clip region, so the border drawn last
// leaves a gap for it. Excluding the box earlier would clip the caption itself. With font size 16
// and a caption 40 wide, the gap runs from x = 15 to 57 and the top border lies at y = 8. Without
// a font the size counts as 0.
void PaintGroupBox(HDC hdc, HWND hwnd, const Rect& K) {
    const int s = hwnd->Font ? hwnd->Font->size : 0;
    if (HasCaption(hwnd)) {
        SetDCAttr(hdc, DC_ATTR_BK_MODE, (hwnd->ExStyle & EXSTYLE_TRANSPARENT) ? BM_TRANSPARENT : BM_OPAQUE);
        SetDCAttr(hdc, DC_ATTR_BK_COLOR, hwnd->BkColor);
        TextOutLen(hdc, s, 2, hwnd->Caption, -1);
        SIZE size{};
        GetTextExtentEx(hdc, hwnd->Caption, -1, &size, GetCurDispDev());
        const Rect cut = {s - 1, 0, s + 1 + static_cast<int>(size.cx), static_cast<int>(size.cy)};
        ExcludeClipRect(hdc, &cut);
    }
    Draw3DBorderEx(hdc, hwnd, K.left, K.top + s / 2, K.right, K.bottom);
}

void PaintImage(HDC hdc, HWND hwnd, int w, int h) {
    int x, y, dw, dh;
    // AddData2 carries no type of its own: the style decides how it is cast, so the creator must
    // supply the handle that fits the style.
    if (Kind(hwnd) == SS_ICON) {
        const HICON icon = reinterpret_cast<HICON>(hwnd->AddData2);
        int iw = 0, ih = 0;
        // Returning here is harmless to the paint cycle, as Paint still reaches EndPaint.
        if (!icon || !GetIconSize(icon, &iw, &ih)) return;
        ImageBox(hwnd->Style, w, h, iw, ih, &x, &y, &dw, &dh);
        DrawIcon(hdc, x, y, dw, dh, icon);
        return;
    }
    const auto* bmp = reinterpret_cast<const Bitmap*>(hwnd->AddData2);
    if (!bmp) return;
    ImageBox(hwnd->Style, w, h, static_cast<int>(bmp->w), static_cast<int>(bmp->h), &x, &y, &dw, &dh);
    FillBoxWithBitmap(hdc, x, y, dw, dh, bmp);
}

void Paint(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    SelectFont(hdc, hwnd->Font);
    const int w = hwnd->Client.right - hwnd->Client.left, h = hwnd->Client.bottom - hwnd->Client.top;
    const Rect K = {0, 0, w, h};
    // Set before the switch so that each branch drawing a caption inherits the enabled or disabled
    // colour.
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, WinElementColors[(hwnd->Style & STYLE_DISABLED) ? 30 : 29]);
    switch (Kind(hwnd)) {
    case SS_LEFT: PaintText(hdc, hwnd, K, 0x10); break;
    case SS_CENTER: PaintText(hdc, hwnd, K, 0x11); break;
    case SS_RIGHT: PaintText(hdc, hwnd, K, 0x12); break;
    case SS_LEFTNOWORDWRAP: PaintText(hdc, hwnd, K, 0x60); break;
    case SS_ICON:
    case SS_BITMAP: PaintImage(hdc, hwnd, w, h); break;
    case SS_LIGHTFRAME:
        SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
        SetDCAttr(hdc, DC_ATTR_BK_COLOR, WinElementColors[24]);
        if (HasCaption(hwnd)) TextOutLen(hdc, 0, 0, hwnd->Caption, -1);
        Outline(hdc, SysPixelIndex[15], 0, 0, w - 1, h - 1);
        Outline(hdc, SysPixelIndex[16], 1, 1, w - 2, h - 2);
        break;
    case SS_BLACKFRAME: Outline(hdc, SysPixelIndex[16], 0, 0, w - 1, h - 1); break;
    case SS_GRAYFRAME: Outline(hdc, SysPixelIndex[8], 0, 0, w - 1, h - 1); break;
    case SS_WHITEFRAME: Outline(hdc, SysPixelIndex[15], 0, 0, w - 1, h - 1); break;
    case SS_SIMPLE:
        SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
        SetDCAttr(hdc, DC_ATTR_BK_COLOR, hwnd->BkColor);
        if (HasCaption(hwnd)) TextOutLen(hdc, 0, 0, hwnd->Caption, -1);
        break;
    case SS_GROUPBOX: PaintGroupBox(hdc, hwnd, K); break;
    default: break;  // the filled rectangles are the erased background
    }
    EndPaint(hwnd, hdc);
}

void Create(HWND hwnd) {
    hwnd->AddData2 = hwnd->AddData;
    switch (Kind(hwnd)) {
    case SS_BLACKRECT: hwnd->BkColor = SysPixelIndex[16]; break;
    case SS_LIGHTFRAME: hwnd->BkColor = WinElementColors[24]; break;
    case SS_WHITERECT: hwnd->BkColor = SysPixelIndex[15]; break;
    default: break;
    }
}

}  // namespace

// Cases that break still pass the message to DefaultControlProc; those that return keep it from
// there.
LRESULT StaticControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_LBUTTONDOWN: Notify(hwnd, STN_CLICKED); break;
    case MSG_LBUTTONDBLCLK: Notify(hwnd, STN_DBLCLK); break;
    case MSG_HITTEST:
        // Tested before SS_NOTIFY, so a group box gives the same answer with or without that
        // style.
        if (Kind(hwnd) == SS_GROUPBOX) return 3;
        return (hwnd->Style & SS_NOTIFY) ? HT_CLIENT : HT_OUT;
    case MSG_CREATE: Create(hwnd); return 0;
    case MSG_PAINT: Paint(hwnd); return 0;
    case MSG_GETDLGCODE: return DLGC_STATIC;
    case MSG_FONTCHANGED: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case MSG_SETTEXT:
        SetWindowCaption(hwnd, reinterpret_cast<const char*>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case MSG_SETBKCOLOR_: hwnd->BkColor = static_cast<Pixel>(lParam); break;
    case STM_SETIMAGE: {
        // The previous handle goes back to the sender, which can then release it; the control does
        // not free it.
        const DWORD_PTR before = hwnd->AddData2;
        hwnd->AddData2 = wParam;
        // An icon can have see-through pixels, so the background is erased to keep the old icon
        // from showing through.
        InvalidateRect(hwnd, nullptr, Kind(hwnd) == SS_ICON ? TRUE : FALSE);
        return static_cast<LRESULT>(before);
    }
    case STM_GETIMAGE: return static_cast<LRESULT>(hwnd->AddData2);
    default: break;
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

int RegisterStaticControl() {
    ControlClassDesc desc{};
    desc.name = "static";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[28];
    desc.proc = StaticControlProc;
    // Turns the registration's 0 for success into 1, and any other result into 0.
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
