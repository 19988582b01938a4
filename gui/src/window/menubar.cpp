// Menu bars: the band between a main window's caption and its client area,
// its items laid out in a row, painting of the band and of one item (normal,
// hovered, pressed), hit-testing, and opening a bar item's popup.
//
// Runs on the thread that calls it: the window's thread, or the desktop
// thread while a popup is tracked. Drawing goes through pooled window DCs;
// measuring uses the screen DC (menu_look.cpp).
#include "output_state.h"
#include "text.h"
#include "window/menu_internal.h"

namespace {

MenuBar* BarOf(HWND hwnd) {
    // Gives null for anything but a main window with a real bar, so the functions built on it
    // quietly do nothing for other windows. The menu field is read only after the window has
    // passed these tests.
    if (!hwnd || hwnd == HWND_INVALID || hwnd == __gui_hwnd_desktop || !IsMainWindow(hwnd))
        return nullptr;
    HMENU m = hwnd->Menu;
    if (!IsHandleOfCategory(m, MENU_CATEGORY) || m->cls != MENU_CLASS_BAR) return nullptr;
    return AsBar(m);
}

// The item's width in the bar; written into its cached size.
int MeasureBarItem(MenuItem* m) {
    int w = 0;
    if (m->type & MENU_TYPE_BITMAP) {
        w = m->checkedBmp ? static_cast<int>(m->checkedBmp->w) : 0;
    } else if (m->type & MENU_TYPE_SEPARATOR) {
        w = MenuMetric(WM_MENUSEPARATORX);
    } else if (m->type & MENU_TYPE_NODRAW) {
        w = 0;
    } else {
        w = MenuTextWidth(static_cast<const char*>(m->typeData));
        // A picture with text needs room for a square as high as the bar and half an item gap.
        // Text of 50, a bar height of 20 and a gap of 16 make 50 + 20 + 8 = 78.
        if (MenuTextKind(m->type) == MENU_TYPE_BMPTEXT)
            w += MenuMetric(WM_MENUBARY) + MenuMetric(WM_INTERMENUITEMX) / 2;
    }
    m->cachedSize = w;
    return w;
}

const Bitmap* BarBitmap(const MenuItem* m) {
    return (m->state & MENU_STATE_CHECKED) ? m->checkedBmp : m->uncheckedBmp;
}

// Client offsets of the window: b left, t top (window coordinates).
void ClientOffsets(HWND hwnd, int* b, int* t) {
    *b = hwnd->Client.left - hwnd->Rect.left;
    *t = hwnd->Client.top - hwnd->Rect.top;
}

void DrawMenuBarItem(HDC hdc, MenuItem* m, int x, int y, int w, int h) {
    const int half = MenuMetric(WM_INTERMENUITEMX) / 2;
    const int bary = MenuMetric(WM_MENUBARY);
    // The background reaches half a gap to each side, so neighbouring fills meet without
    // overlapping. With a gap of 16, an item at 100 that is 50 wide fills 92 to 158, and the next
    // one, at 166, starts its fill at 158.
    MenuFill(hdc, x - half, y - 4, w + 2 * half, h + 4, MenuColor(WEC_BKC_MENUBAR_NORMAL));
    if (m->type & MENU_TYPE_BITMAP) {
        if (const Bitmap* b = BarBitmap(m)) FillBoxWithBitmap(hdc, x, y, m->cachedSize, bary, b);
        return;
    }
    if (m->type & MENU_TYPE_SEPARATOR) {
        const int cx = x + m->cachedSize / 2;
        MenuLine(hdc, cx, y, cx, y + bary, MenuColor(WEC_3DBOX_DARK));
        MenuLine(hdc, cx + 1, y, cx + 1, y + bary, MenuColor(WEC_3DBOX_LIGHT));
        return;
    }
    if (m->type & MENU_TYPE_NODRAW) return;
    if (MenuTextKind(m->type) == MENU_TYPE_BMPTEXT) {
        if (const Bitmap* b = BarBitmap(m)) {
            FillBoxWithBitmap(hdc, x, y, bary, bary, b);
            // The text moves right only when there is a picture to draw; without one it starts at
            // the item's left edge.
            x += static_cast<int>(b->w) + half;
        }
    }
    SelectFont(hdc, MenuFont());
    SetDCAttr(hdc, DC_ATTR_BK_MODE, 1);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, MenuColor(WEC_FGC_MENUBAR_NORMAL));
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, MenuColor(WEC_BKC_MENUBAR_NORMAL));
    TextOutLen(hdc, x, y, static_cast<const char*>(m->typeData), -1);
}

}  // namespace

int MenuBarItemCount(const MenuBar* bar) {
    int n = 0;
    // Separators and undrawn items count too, so the result matches the positions used by the hit
    // test and by GetMenuBarItemRect.
    for (const MenuItem* m = bar->first; m; m = m->next) ++n;
    return n;
}

// The rectangle is in window coordinates, and rc may be null when only the item is wanted.
// Positions past the end, negative ones and windows without a bar give null.
MenuItem* GetMenuBarItemRect(HWND hwnd, int position, Rect* rc) {
    MenuBar* bar = BarOf(hwnd);
    if (!bar || position < 0) return nullptr;
    int b, t;
    ClientOffsets(hwnd, &b, &t);
    const int top = t - MenuMetric(WM_MENUBARY) - MenuMetric(WM_MENUBAROFFY);
    int x = b + MenuMetric(WM_MENUBAROFFX);
    int i = 0;
    for (MenuItem* m = bar->first; m; m = m->next, ++i) {
        const int w = MeasureBarItem(m);
        if (i == position) {
            // Right and bottom are the last pixels inside: an item at 72 that is 50 wide ends at
            // 121, not 122.
            if (rc) *rc = {x, top, x + w - 1, t - 1};
            return m;
        }
        x += w + MenuMetric(WM_INTERMENUITEMX);
    }
    return nullptr;
}

// Returns 0 when there is no such item and 1 otherwise, even when nothing was drawn because it is
// a separator or no DC was to be had.
int HiliteMenuBarItem(HWND hwnd, int position, int kind) {
    Rect r;
    MenuItem* m = GetMenuBarItemRect(hwnd, position, &r);
    if (!m) return 0;
    if (m->type & MENU_TYPE_SEPARATOR) return 1;
    HDC hdc = GetDC(hwnd);
    if (!hdc) return 1;
    int b, t;
    ClientOffsets(hwnd, &b, &t);
    const Rect band = {b, t - MenuMetric(WM_MENUBARY) - 2 * MenuMetric(WM_MENUBAROFFY),
                       hwnd->Client.right - hwnd->Rect.left, t};
    // The frames reach beyond the item's own rectangle; the clip keeps them off the caption and
    // the client area.
    ClipRectIntersect(hdc, &band);
    const int h = MenuMetric(WM_INTERMENUITEMX) / 2;
    switch (kind) {
    case 1: MenuThinFrame(hdc, r.left - h, r.top - 3, r.right + h, r.bottom - 1, false); break;
    case 2:
        DrawMenuBarItem(hdc, m, r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2);
        MenuThinFrame(hdc, r.left - h, r.top - 2, r.right + h, r.bottom - 2, true);
        break;
    default:
        // The redraw is a little wider than the item, so that its background also covers a frame
        // left by kind 1 or 2.
        DrawMenuBarItem(hdc, m, r.left, r.top, r.right - r.left + 3, r.bottom - r.top + 1);
        break;
    }
    ReleaseDC(hdc);
    return 1;
}

// Takes screen coordinates. With the client area at 100, a bar height of 20 and an offset of 4,
// the rows 76 to 99 count as the bar. A point in the gap between two items gives -1.
int HitTestMenuBar(HWND hwnd, int x, int y) {
    MenuBar* bar = BarOf(hwnd);
    if (!bar) return -1;
    const int top = hwnd->Client.top - MenuMetric(WM_MENUBARY) - MenuMetric(WM_MENUBAROFFY);
    const int bottom = top + MenuMetric(WM_MENUBARY) + MenuMetric(WM_MENUBAROFFY);
    if (y < top || y >= bottom) return -1;
    int left = hwnd->Rect.left + MenuMetric(WM_MENUBAROFFX);
    int i = 0;
    for (MenuItem* m = bar->first; m; m = m->next, ++i) {
        const int w = MeasureBarItem(m);
        if (x >= left && x < left + w) return i;
        left += w + MenuMetric(WM_INTERMENUITEMX);
    }
    return -1;
}

void PaintMenuBar(HWND hwnd, HDC hdc, const Rect* clip) {
    MenuBar* bar = BarOf(hwnd);
    if (!bar) return;
    int b, t;
    ClientOffsets(hwnd, &b, &t);
    const int bary = MenuMetric(WM_MENUBARY), offy = MenuMetric(WM_MENUBAROFFY);
    const int top = t - bary - 2 * offy;
    const int width = hwnd->Rect.right - hwnd->Rect.left - 2 * b;
    const int height = bary + 2 * offy;
    Rect band = {b, top, b + width, top + height};
    // Without a clip the whole band is painted; with one, only the common part, and nothing when
    // they do not meet.
    if (clip && !IntersectRect(&band, &band, clip)) return;
    SelectClipRect(hdc, &band);
    MenuFill(hdc, b, top, width + 4, height + 4, MenuColor(WEC_BKC_MENUBAR_NORMAL));
    int x = b + MenuMetric(WM_MENUBAROFFX);
    const int clientRight = hwnd->Client.right - hwnd->Rect.left;
    // Stops at the first item that starts beyond the client area's right edge, as all later ones
    // lie further right still.
    for (MenuItem* m = bar->first; m && x <= clientRight; m = m->next) {
        const int w = MeasureBarItem(m);
        // top + offy equals the top that GetMenuBarItemRect works out, so a single item redrawn
        // later lands on the same rows.
        DrawMenuBarItem(hdc, m, x, top + offy, w, height);
        x += w + MenuMetric(WM_INTERMENUITEMX);
    }
}

void DrawMenuBar(HWND hwnd) {
    if (!BarOf(hwnd)) return;
    HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    PaintMenuBar(hwnd, hdc, nullptr);
    ReleaseDC(hdc);
}

int TrackMenuBar(HWND hwnd, int position) {
    MenuBar* bar = BarOf(hwnd);
    HMENU sub = bar ? GetSubMenu(bar, position) : nullptr;
    // An item without a popup is refused before the running tracking is ended, so popups already
    // open stay as they are.
    if (!sub) return MENU_ERR_NOT_MENU;
    SendMessage(__gui_hwnd_desktop, MSG_MENU_ENDTRACK, 0, 1);
    Rect r;
    GetMenuBarItemRect(hwnd, position, &r);
    TrackingMenu* t = AllocTrackingMenu();
    if (!t) return -1;
    const int offx = MenuMetric(WM_MENUITEMOFFX);
    const bool cvbsOfVga = GetMainDispDev() == DISP_DEV_VGA && GetCurDispDev() == DISP_DEV_CVBS;
    // Window coordinates become screen coordinates, moved left by half the item offset. An offset
    // of 16 gives 8, or (16 - 6) / 2 = 5 when the current output is CVBS and the main one VGA.
    t->rc.left = hwnd->Rect.left + r.left - (cvbsOfVga ? (offx - 6) / 2 : offx / 2);
    // r.bottom is the last row of the band, so the popup starts one pixel above the client area.
    t->rc.top = hwnd->Rect.top + r.bottom;
    t->menu = AsItem(sub);
    t->menuBar = bar;
    t->barIndex = position;
    t->owner = hwnd;
    // Drawing the item normal first wipes a hover frame before the pressed look goes on. When
    // tracking ends, EndMenuTracking uses barIndex to draw it normal again.
    HiliteMenuBarItem(hwnd, position, 0);
    HiliteMenuBarItem(hwnd, position, 2);
    SendMessage(hwnd, MSG_INITMENUPOPUP, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(sub));
    if (SendMessage(__gui_hwnd_desktop, MSG_MENU_TRACK, 0, reinterpret_cast<LPARAM>(t)) >= 0) return 0;
    FreeTrackingMenu(t);
    return -1;
}

int GetMenuBarHilite(HWND hwnd) {
    MenuBar* bar = BarOf(hwnd);
    return bar ? bar->hilite : -1;
}

void SetMenuBarHilite(HWND hwnd, int position, int hover) {
    MenuBar* bar = BarOf(hwnd);
    if (!bar) return;
    // Only stores the values; drawing the change is left to HiliteMenuBarItem.
    bar->hilite = position;
    bar->hovered = hover;
}
