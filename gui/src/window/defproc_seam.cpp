// Seam: what the geometry, the non-client area and the default procedures
// call in modules that are not built yet (system resources, scroll bars,
// menu bars and popup menus, the caret, text output, the edits' input-mode
// icons, painting's refresh queue and menu slots). Each stand-in does the
// least its callers need and says what the real module adds; each goes when
// its module lands.
//
// No locks of their own; they run on the thread of the window they serve.
#include <cstring>

#include "window.h"
#include "window/window_internal.h"

// ---- System resources ----
// Stock bitmaps come from the resource module with the pictures of the
// configuration; until then the table is empty unless something (the tests)
// fills it, and a missing picture answers NULL as a failed load does.
StockBitmapSeam g_stockBitmapSeam[STOCK_BITMAP_SEAM_COUNT];
Bitmap SystemBitmap[6];
Bitmap SystemCvbsBitmap[6];

const Bitmap* GetStockBitmap(const char* name, int, int) {
    if (!name) return nullptr;
    for (const StockBitmapSeam& e : g_stockBitmapSeam)
        if (e.name && e.bitmap && std::strcmp(e.name, name) == 0) return e.bitmap;
    return nullptr;
}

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

void ThumbGeometry(HWND, int, const Rect*) {}
void DrawScrollBars(HWND, HDC) {}
int TrackHScrollBar(HWND, int, int, int) { return 0; }
int TrackVScrollBar(HWND, int, int, int) { return 0; }

// ---- Caption text ----
// Text output comes with the glyph rendering; until then captions are laid
// out as an empty text and nothing is drawn.
void DrawCaptionText(HDC, int, int, const char*) {}
void MeasureCaptionText(HDC, const char*, int* width, int* height) {
    *width = 0;
    *height = 0;
}

// ---- Edits and input helpers ----
void SetSleditSwitchIconVisible(int) {}
void ResetInputHelperState() {}

// ---- Painting ----
// The refresh queue, the full-screen dirty rectangle and the menu slots come
// with painting and output switching; the lock and the switch request are
// the ones they will use.
pthread_mutex_t g_flushLock = PTHREAD_MUTEX_INITIALIZER;
int g_refreshSwitchRequest;
Rect g_fullScreenDirtyRect;
int g_modelessBoxOpen;

int SendRefreshMessage(HWND hwnd, int, WPARAM, LPARAM) {
    return hwnd && hwnd != HWND_INVALID ? 0 : -1;
}
void UpdateMenuSlotForWindow(HWND) {}
void TidyMenuSlotsForHide() {}
int CoversMenuSlot(const Rect*) { return 0; }
int PrevInvalidateRect(HWND hwnd, const Rect* rc, BOOL erase) { return InvalidateRect(hwnd, rc, erase); }
