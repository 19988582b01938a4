// Dragging a window's outline: started by the desktop message 268, moved by
// the pointer, ended by any other input, which tells the window where the
// outline was left (MSG_MOVETORECT).
//
// Desktop thread only. Every visible region stays locked while a drag runs,
// so nothing draws under the outline; the outline itself is XORed on the
// screen DC, which takes no region lock.
#include <cstdio>

#include "gdi.h"
#include "graphics.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

enum {
    DRAG_WHOLE = 33,
    DRAG_TOP = 35,
    DRAG_BOTTOM = 36,
    DRAG_LEFT = 37,
    DRAG_RIGHT = 38,
    DRAG_LEFTTOP = 39,
    DRAG_RIGHTTOP = 40,
    DRAG_LEFTBOTTOM = 41,
    DRAG_RIGHTBOTTOM = 42,
};

struct DragState {
    HWND window;  // NULL: no drag
    Rect outline;
    int code;
    int lastX, lastY;
};

DragState g_drag;

void DrawOutline() {
    SetDCAttr(HDC_SCREEN, DC_ATTR_PEN_COLOR, SysPixelIndex[15]);
    FocusRect(HDC_SCREEN, g_drag.outline.left, g_drag.outline.top, g_drag.outline.right,
              g_drag.outline.bottom);
}

int CursorForCode(int code) {
    switch (code) {
    case DRAG_WHOLE: return 2;
    case DRAG_TOP:
    case DRAG_BOTTOM: return 6;
    case DRAG_LEFT:
    case DRAG_RIGHT: return 5;
    case DRAG_LEFTTOP:
    case DRAG_RIGHTBOTTOM: return 3;
    case DRAG_RIGHTTOP:
    case DRAG_LEFTBOTTOM: return 4;
    default: return -1;
    }
}

// Moves the sides that the location code holds; false for a code outside
// the table.
bool MoveSides(Rect& rc, int code, int dx, int dy) {
    const bool left = code == DRAG_LEFT || code == DRAG_LEFTTOP || code == DRAG_LEFTBOTTOM;
    const bool right = code == DRAG_RIGHT || code == DRAG_RIGHTTOP || code == DRAG_RIGHTBOTTOM;
    const bool top = code == DRAG_TOP || code == DRAG_LEFTTOP || code == DRAG_RIGHTTOP;
    const bool bottom = code == DRAG_BOTTOM || code == DRAG_LEFTBOTTOM || code == DRAG_RIGHTBOTTOM;
    if (code == DRAG_WHOLE) {
        rc = {rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
        return true;
    }
    if (left) rc.left += dx;
    if (right) rc.right += dx;
    if (top) rc.top += dy;
    if (bottom) rc.bottom += dy;
    return left || right || top || bottom;
}

void EndDrag() {
    g_drag.window = nullptr;
    UnlockAllClipInfos();
    SelectClipRect(HDC_SCREEN, &g_rcScr);
    SetCursorIdxEx(0, FALSE);
}

}  // namespace

HWND GetDraggedWindow() { return g_drag.window; }
Rect GetDragOutline() { return g_drag.outline; }

int StartDragWindow(HWND hwnd, const int* codeAndPoint) {
    if (!IsLiveWindowHandle(hwnd) || !(hwnd->Style & STYLE_VISIBLE) || g_drag.window) return -1;
    g_mouseOverWindow = nullptr;
    g_buttonWindow = nullptr;
    g_buttonState = 0;
    LockAllClipInfos();
    g_drag = {hwnd, hwnd->Rect, codeAndPoint[0], codeAndPoint[1], codeAndPoint[2]};
    const int cursor = CursorForCode(g_drag.code);
    if (cursor >= 0)
        SetCursorIdxEx(cursor, FALSE);
    else
        std::fputs("DESKTOP Drag and drop window: bad location\n", stderr);
    DrawOutline();
    return 0;
}

int CancelDragWindow(HWND hwnd) {
    if (!g_drag.window || hwnd != g_drag.window || !(hwnd->Style & STYLE_VISIBLE)) return -1;
    DrawOutline();
    EndDrag();
    return 0;
}

int do_drag_drop_window(int message, int x, int y) {
    // The drag's own start and cancel requests are not input that ends it.
    if (!g_drag.window || message == MSG_DT_STARTDRAG || message == MSG_DT_CANCELDRAG) return 0;
    if (message != MSG_MOUSEMOVE) {
        DrawOutline();
        const Rect& rc = g_drag.outline;
        HWND hwnd = g_drag.window;
        SendNotifyMessage(hwnd, MSG_MOVETORECT, MAKELONG(static_cast<WORD>(rc.left), static_cast<WORD>(rc.top)),
                          MAKELONG(static_cast<WORD>(rc.right), static_cast<WORD>(rc.bottom)));
        EndDrag();
        return 1;
    }
    DrawOutline();
    if (!MoveSides(g_drag.outline, g_drag.code, x - g_drag.lastX, y - g_drag.lastY))
        std::fputs("do_drag_drop_window: bad location\n", stderr);
    DrawOutline();
    g_drag.lastX = x;
    g_drag.lastY = y;
    return 1;
}
