// What menu bars and popups share in their look: the current display, the
// menu metrics and colours, the menu font and its measuring on the screen
// DC, the 3-D frames and the report of drawn areas to the engine.
//
// Everything is read again at each use (a language or output switch changes
// it). Measuring selects the menu font into the shared screen DC and puts
// the previous font back; the callers run on one thread at a time (the
// window's thread, or the desktop thread while a popup is tracked).
#include "engine_port.h"
#include "output_state.h"
#include "text.h"
#include "window/menu_internal.h"

int MenuDisplay() { return GetCurDispDev(); }

bool MenuOnMainDisplay() { return GetCurDispDev() == GetMainDispDev(); }

int MenuMetric(int index) { return WinMainMetrics[index]; }

int PopupMetric(int index) {
    const int v = WinMainMetrics[index];
    const bool halve = GetMainDispDev() == DISP_DEV_VGA && GetCurDispDev() == DISP_DEV_CVBS;
    if (halve && (index == WM_MENUITEMOFFX || index == WM_MENUITEMMINX)) return v / 2;
    return v;
}

Pixel MenuColor(int index) { return WinElementColors[index]; }

LogFont* MenuFont() { return g_SysLogFont[MenuOnMainDisplay() ? 4 : 6]; }

int MenuFontHeight() {
    LogFont* f = MenuFont();
    return f ? f->size : 0;
}

int MenuTextWidth(const char* text) {
    if (!text || !*text) return 0;
    LogFont* old = SelectFont(HDC_SCREEN, MenuFont());
    SIZE size{};
    GetTextExtentEx(HDC_SCREEN, text, -1, &size, MenuDisplay());
    SelectFont(HDC_SCREEN, old);
    return size.cx;
}

int MenuTabbedTextWidth(const char* text) {
    if (!text || !*text) return 0;
    LogFont* old = SelectFont(HDC_SCREEN, MenuFont());
    SIZE size{};
    GetTabbedTextExtent(HDC_SCREEN, text, -1, &size);
    SelectFont(HDC_SCREEN, old);
    return size.cx;
}

void ReportMenuRect(int x, int y, int w, int h, int align) {
    const int disp = MenuDisplay();
    if (!SetPixelAlign(disp, &x, &y, &w, &h, align)) return;
    RefreshRect rect{0, x, y, w, h};
    g_enginePort.RefreshDisplayRect(disp, &rect);
}

void MenuLine(HDC hdc, int x0, int y0, int x1, int y1, Pixel pen) {
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, pen);
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
}

void MenuFill(HDC hdc, int x, int y, int w, int h, Pixel brush) {
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, brush);
    FillBox(hdc, x, y, w, h);
}

// Light above and left, dark below and right (swapped: the other way), as
// the control drawing helpers draw their thin frames.
void MenuThinFrame(HDC hdc, int l, int t, int r, int b, bool swapped) {
    const Pixel light = MenuColor(WEC_3DBOX_LIGHT), dark = MenuColor(WEC_3DBOX_DARK);
    const Pixel tl = swapped ? dark : light, br = swapped ? light : dark;
    MenuLine(hdc, l, t, r, t, tl);
    MenuLine(hdc, l, t, l, b, tl);
    MenuLine(hdc, l, b, r, b, br);
    MenuLine(hdc, r, t, r, b, br);
}

void MenuThickFrame(HDC hdc, int l, int t, int r, int b, bool fillIt, Pixel fill) {
    if (fillIt && r - l > 3 && b - t > 3) MenuFill(hdc, l + 2, t + 2, r - l - 3, b - t - 3, fill);
    MenuThinFrame(hdc, l, t, r, b, false);
    const Pixel inner = MenuColor(WEC_3DBOX_REVERSE);
    MenuLine(hdc, l + 1, b - 1, r - 1, b - 1, inner);
    MenuLine(hdc, r - 1, t + 1, r - 1, b - 1, inner);
}
