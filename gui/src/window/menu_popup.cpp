// Popup layout and drawing: sizing and placing a tracked popup (one to three
// columns, alignment, kept on the screen, even coordinates), the item
// geometry shared by drawing and hit-testing, and painting straight onto the
// screen DC: skinned frame, title, marks, texts cut to their column, scroll
// arrows. Every drawn area goes to the engine aligned to 8 pixels.
//
// Desktop thread only (called from TrackingMenuProc); the desktop has
// already taken the popup's rectangle out of the windows' visible regions.
#include <algorithm>
#include <cstring>

#include "graphics.h"
#include "text.h"
#include "window/menu_internal.h"

// Turns a tracked menu's record list into a rectangle and then into pixels. LoadPopupSkin has to
// run before LayoutPopupMenu, because a first record of bitmap type takes its height from the left
// skin picture. Layout stores record heights in cachedSize and the column count in type bits;
// drawing, scrolling and hit-testing then walk those through ForEachCell, so they agree on where a
// cell lies. With several columns they also depend on g_popupRows, which layout sets and ColumnOf
// reads. Scrolling works through firstVisible and itemArea and leaves the measured sizes alone.
int g_popupRows;

namespace {

// Fetched by LoadPopupSkin and possibly null; the size helpers count a null picture as 0, and
// DrawSkinRow draws nothing without both end pieces.
const Bitmap* g_skinL;
const Bitmap* g_skinM;
const Bitmap* g_skinR;

// Layout reserves this width when an item has a sub menu, and DrawPopupItem places the arrow this
// far from the right margin, so both must use the same value.
constexpr int kArrowWidth = 16;
// Must agree with the bitmap InitMenuSystem creates and with the patterns below, which are read as
// one string at y * kMarkW + x.
constexpr int kMarkW = 16;
constexpr int kMarkH = 12;

// Mark patterns, 16 x 12: '.' mark, '+' background.
constexpr const char* kMarks[3] = {
    // dot (kind 1)
    "++++++++++++++++"
    "++++++++++++++++"
    "++++++....++++++"
    "+++++......+++++"
    "++++........++++"
    "++++........++++"
    "++++........++++"
    "++++........++++"
    "+++++......+++++"
    "++++++....++++++"
    "++++++++++++++++"
    "++++++++++++++++",
    // check (kind 2)
    "++++++++++++++++"
    "++++++++++++..++"
    "+++++++++++...++"
    "++++++++++...+++"
    "+++++++++...++++"
    "++..++++...+++++"
    "++...++...++++++"
    "+++......+++++++"
    "++++....++++++++"
    "+++++..+++++++++"
    "++++++++++++++++"
    "++++++++++++++++",
    // arrow (kind 3)
    "+++++.++++++++++"
    "+++++..+++++++++"
    "+++++...++++++++"
    "+++++....+++++++"
    "+++++.....++++++"
    "+++++......+++++"
    "+++++......+++++"
    "+++++.....++++++"
    "+++++....+++++++"
    "+++++...++++++++"
    "+++++..+++++++++"
    "+++++.++++++++++",
};

int M(int index) { return PopupMetric(index); }

// On the main display the row metric is a lower bound for the font height; on another display the
// font height alone counts.
int RowHeight() {
    const int fh = MenuFontHeight();
    return MenuOnMainDisplay() ? std::max(fh, M(WM_MENUITEMY)) : fh;
}

// Null becomes an empty string, so measuring and strlen can use the result directly.
const char* TextOf(const MenuItem* m) {
    return m->typeData ? static_cast<const char*>(m->typeData) : "";
}

bool IsTextType(const MenuItem* m) {
    const uint32_t k = MenuTextKind(m->type);
    return k == MENU_TYPE_TEXT || k == MENU_TYPE_BMPTEXT || k == MENU_TYPE_SCROLLPOPUP;
}

int BitmapH(const Bitmap* b) { return b ? static_cast<int>(b->h) : 0; }
int BitmapW(const Bitmap* b) { return b ? static_cast<int>(b->w) : 0; }

// Gathered over all records of one layout: width only grows, and a flag once set stays set, so the
// order of measuring does not affect the result.
struct Measured {
    int width = 0;         // the widest candidate
    bool textSeen = false;
    bool arrow = false;
    bool marks = false;    // a text item shows (or may show) a mark
};

// A plain text item with a mark before it (checked, or a radio item that
// may be): its popup gives every text item the mark's column, so all texts
// start at one x whatever is checked.
bool CarriesMark(const MenuItem* m) {
    // Bitmap-and-text items are left out because they bring a picture of their own width, and
    // heads because they are drawn as titles.
    if (!IsTextType(m) || MenuTextKind(m->type) == MENU_TYPE_BMPTEXT || IsPopupHead(m)) return false;
    return (m->state & MENU_STATE_CHECKED) || (m->type & MENU_TYPE_RADIO);
}

bool PopupHasMarks(MenuItem* first) {
    // The first record is tested apart because NextShown steps past it, whether it is a head or an
    // ordinary item.
    if (CarriesMark(first)) return true;
    for (MenuItem* m = NextShown(first); m; m = m->next)
        if (CarriesMark(m)) return true;
    return false;
}

// Where a text starts in its cell when the popup has a mark column.
int MarkColumnTextX() { return 2 * std::max(M(WM_MENUITEMOFFX), kMarkW); }

// The first record of a popup (its title, or the first item).
int MeasureFirst(MenuItem* f, Measured* acc) {
    const int iy = M(WM_INTERMENUITEMY);
    int h = 0;
    if (f->type & MENU_TYPE_NODRAW) {
        h = 0;
    } else if (f->type & MENU_TYPE_SEPARATOR) {
        h = M(WM_MENUSEPARATORY) + 2 * iy;
        acc->width = std::max(acc->width, M(WM_MENUITEMMINX));
    } else if (f->type & MENU_TYPE_BITMAP) {
        h = BitmapH(g_skinL);
    } else if (IsTextType(f)) {
        const int tw = MenuTabbedTextWidth(TextOf(f));
        if (MenuTextKind(f->type) == MENU_TYPE_BMPTEXT) {
            h = std::max(RowHeight(), BitmapH(f->uncheckedBmp)) + 2 * iy;
            acc->width = std::max(acc->width, tw + 4 + BitmapW(f->uncheckedBmp) + 2 * M(WM_MENUITEMOFFX));
        } else {
            h = RowHeight() + 2 * iy;
            acc->width = std::max(acc->width, tw);
        }
        acc->textSeen = true;
        // Room for the two lines under a title. With a row of 20 and a gap of 3 the height is 20 +
        // 6 + 6 = 32; DrawFirstRecord puts the text at 3 and the lines at 26 and 29.
        if (IsPopupHead(f)) h += 2 * iy;
    }
    // A head's subMenu is the popup's own item list, not a further popup, so it calls for no
    // arrow.
    if (f->subMenu && !IsPopupHead(f)) acc->arrow = true;
    f->cachedSize = h;
    return h;
}

// An item after the first record; extraFour: the bitmap-and-text room.
int MeasureItem(MenuItem* m, Measured* acc, bool extraFour) {
    const int iy = M(WM_INTERMENUITEMY);
    int h = 0;
    if (m->type & MENU_TYPE_NODRAW) {
        h = 0;
    } else if (m->type & MENU_TYPE_SEPARATOR) {
        h = M(WM_MENUSEPARATORY) + 2 * iy;
        acc->width = std::max(acc->width, M(WM_MENUITEMMINX));
    } else if (m->type & MENU_TYPE_BITMAP) {
        const Bitmap* b = static_cast<const Bitmap*>(m->typeData);
        h = BitmapH(b);
        acc->width = std::max(acc->width, BitmapW(b));
    } else {
        const int tw = MenuTextWidth(TextOf(m));
        if (MenuTextKind(m->type) == MENU_TYPE_BMPTEXT) {
            h = std::max(RowHeight(), BitmapH(m->uncheckedBmp)) + 2 * iy;
            const int room = (extraFour ? 4 : 0) + BitmapW(m->uncheckedBmp) + 2 * M(WM_MENUITEMOFFX);
            acc->width = std::max(acc->width, tw + room);
        } else {
            h = RowHeight() + 2 * iy;
            acc->width = std::max(acc->width, tw);
            acc->textSeen = true;
        }
    }
    if (m->subMenu) acc->arrow = true;
    // Stored even when it is 0 for a hidden item; the cell walk adds it up without asking for the
    // type.
    m->cachedSize = h;
    return h;
}

// Removes the bits of an earlier layout and gives every shown record the same ones, so
// PopupColumns can be asked about any of them. Text ownership is unaffected, since MenuTextKind
// masks these bits.
void SetColumnBits(MenuItem* f, uint32_t bits) {
    const uint32_t all = MENU_TYPE_TWOCOLUMNS | MENU_TYPE_THREECOLUMNS;
    for (MenuItem* r = f; r; r = NextShown(r)) r->type = (r->type & ~all) | bits;
}

// A head does not count as an item; without a head the first record does.
int CountAfter(MenuItem* f) {
    int n = IsPopupHead(f) ? 0 : 1;
    for (MenuItem* r = NextShown(f); r; r = r->next) ++n;
    return n;
}

void KeepOnScreen(TrackingMenu* t, int w, int h) {
    int sw, sh;
    PopupScreenSize(&sw, &sh);
    Rect& rc = t->rc;
    if (rc.right > sw) {
        // A sub popup that would cross the right edge moves to the left of its parent instead of
        // sliding over it.
        if (const TrackingMenu* p = t->prev) {
            rc.left = p->rc.left - w;
            if (rc.left < 0) {
                // Neither side has room, so the wider side is taken and the popup narrowed to it.
                // On a 720 wide screen with a parent at 100 to 300 and w = 450, the left would be
                // -350; 420 pixels are free on the right, so the popup gets 300 to 720.
                if (sw - p->rc.right < p->rc.left) {
                    w = p->rc.left;
                    rc.left = 0;
                } else {
                    w = sw - p->rc.right;
                    rc.left = p->rc.right;
                }
            }
        } else {
            rc.left = sw - w;
        }
        rc.right = rc.left + w;
        if (rc.left < 0) {
            rc.left = 0;
            rc.right = w;
        }
    }
    if (rc.bottom > sh) {
        // Moved up to end at the screen's edge. One taller than the screen starts at 0 and keeps
        // its full height, which DrawPopupMenu recognises as the need to scroll.
        rc.top = sh - h;
        rc.bottom = rc.top + h;
        if (rc.top < 0) {
            rc.top = 0;
            rc.bottom = h;
        }
    }
}

// Column borders of the item area.
void ColumnBounds(const TrackingMenu* t, int col, int cols, int* left, int* right) {
    // Multiplying before dividing lets neighbouring columns share a border, and the last one ends
    // at the area's edge to take up the remainder: a width of 301 in three columns gives 100, 100
    // and 101.
    const int l = t->itemArea.left, w = t->itemArea.right - t->itemArea.left;
    *left = col == 1 ? l : l + (col - 1) * w / cols;
    *right = col == cols ? t->itemArea.right : l + col * w / cols;
}

int ColumnOf(int k, int cols) {
    if (cols == 1 || g_popupRows <= 0) return 1;
    // k counts from 0 at the first visible record. With 10 rows, 0 to 9 fall in column 1, 10 to 19
    // in column 2 and the rest in column 3, limited to the columns there are.
    const int col = k < g_popupRows ? 1 : k < 2 * g_popupRows ? 2 : 3;
    return std::min(col, cols);
}

// Walks the shown records from the first visible one with their cells;
// stops when fn returns true.
template <class Fn>
void ForEachCell(const TrackingMenu* t, Fn fn) {
    const int cols = PopupColumns(t->menu);
    const int top = t->itemArea.top + M(WM_MENUTOPMARGIN);
    // Before any layout or scrolling has set firstVisible, the walk starts at the popup's first
    // record.
    MenuItem* v = t->firstVisible ? t->firstVisible : t->menu;
    int l, r;
    ColumnBounds(t, 1, cols, &l, &r);
    int y = top, col = 1;
    if (fn(v, Rect{l, y, r, y + v->cachedSize})) return;
    y += v->cachedSize;
    int k = 1;
    for (MenuItem* m = NextShown(v); m; m = m->next, ++k) {
        const int c = ColumnOf(k, cols);
        // A new column starts again at the top, so y does not grow steadily over the whole walk;
        // callers must not take one cell below the area as the end in a popup of several columns.
        if (c != col) {
            col = c;
            y = top;
            ColumnBounds(t, col, cols, &l, &r);
        }
        if (fn(m, Rect{l, y, r, y + m->cachedSize})) return;
        y += m->cachedSize;
    }
}

DeviceContext* Screen() { return HDCToDC(HDC_SCREEN); }

void DrawSkinRow(int x, int y, int right) {
    if (!g_skinL || !g_skinR) return;
    FillBoxWithBitmap(HDC_SCREEN, x, y, 0, 0, g_skinL);
    const int rx = right - BitmapW(g_skinR);
    if (g_skinM)
        for (int mx = x + BitmapW(g_skinL); mx < rx; mx += 2)
            FillBoxWithBitmap(HDC_SCREEN, mx, y, 0, 0, g_skinM);
    // Drawn last, so it covers any middle piece that reaches past rx.
    FillBoxWithBitmap(HDC_SCREEN, rx, y, 0, 0, g_skinR);
}

// A corner picture in its (m + 1)-pixel square of the frame. The popup
// draws on the screen, unclipped, and only its own rectangle is repainted
// when it closes: a picture larger than the frame's margin is cut to the
// square, keeping its outer edges (its right or bottom part at those
// corners).
void DrawCorner(const char* name, int x, int y, int side, bool right, bool bottom) {
    const Bitmap* b = GetStockBitmap(name, -1, -1);
    if (!b || side < 1) return;
    const int bw = BitmapW(b), bh = BitmapH(b);
    // With an 8 pixel wide picture and a side of 5, a right corner is drawn from source column 3
    // onwards, a left corner from column 0.
    const int w = std::min(bw, side), h = std::min(bh, side);
    FillBoxWithBitmapPart(HDC_SCREEN, x, y, w, h, 0, 0, b, right ? bw - w : 0, bottom ? bh - h : 0);
}

void DrawFrameSkin(const TrackingMenu* t) {
    const Rect& a = t->itemArea;
    const int m = M(WM_MENUTOPMARGIN);
    const int L = a.left, T = a.top, R = a.right, B = a.bottom;
    DrawCorner("corners_lt", L, T, m + 1, false, false);
    DrawCorner("corners_rt", R - 1 - m, T, m + 1, true, false);
    DrawCorner("corners_lb", L, B - 1 - m, m + 1, false, true);
    DrawCorner("corners_rb", R - 1 - m, B - 1 - m, m + 1, true, true);
    const int cols = PopupColumns(t->menu);
    // j counts from the outermost line inwards, so the four sides stay parallel; the corner
    // squares are left out because DrawCorner has filled them.
    for (int j = 0; j < m; ++j) {
        Pixel pen;
        if (j < 2)
            pen = RGB2Pixel(HDC_SCREEN, 61, 71, 70);
        else if (j == m - 1)
            pen = SysPixelIndex[16];
        else
            pen = RGB2Pixel(HDC_SCREEN, 125, 131, 131);
        MenuLine(HDC_SCREEN, L + m, T + j, R - 1 - m, T + j, pen);
        MenuLine(HDC_SCREEN, L + m, B - 1 - j, R - 1 - m, B - 1 - j, pen);
        MenuLine(HDC_SCREEN, L + j, T + m, L + j, B - m, pen);
        MenuLine(HDC_SCREEN, R - 1 - j, T + m, R - 1 - j, B - m, pen);
        for (int c = 2; c <= cols; ++c) {
            int cl, cr;
            ColumnBounds(t, c, cols, &cl, &cr);
            // Column dividers grow leftwards from the border, into the m pixels that DrawPopupMenu
            // leaves out of the preceding column's fill.
            MenuLine(HDC_SCREEN, cl - j, T + m, cl - j, B - m, pen);
        }
    }
}

void DrawSeparator(int x, int y, int h, int right) {
    // With y = 100, a height of 10 and a gap of 3 the dark line lies at 100 + 5 - 3 + 1 = 103 and
    // the light one directly below it.
    const int ly = y + h / 2 - M(WM_INTERMENUITEMY) + 1;
    MenuLine(HDC_SCREEN, x, ly, right, ly, MenuColor(WEC_3DBOX_DARK));
    MenuLine(HDC_SCREEN, x, ly + 1, right, ly + 1, MenuColor(WEC_3DBOX_LIGHT));
}

// The popup's first record: title skin, separator, title text or an item.
void DrawFirstRecord(TrackingMenu* t, MenuItem* f, int x, int y) {
    const int right = t->itemArea.right - M(WM_MENURIGHTMARGIN);
    const int inner = t->itemArea.right - t->itemArea.left - 2 * M(WM_MENUTOPMARGIN);
    if (f->type & MENU_TYPE_BITMAP) {
        if ((f->state & MENU_STATE_CHECKED) && f->checkedBmp)
            FillBoxWithBitmap(HDC_SCREEN, x, y, inner, f->cachedSize, f->checkedBmp);
        else
            DrawSkinRow(x, y, x + inner);
    } else if (f->type & MENU_TYPE_SEPARATOR) {
        DrawSeparator(x, y, f->cachedSize, right);
    } else if (IsPopupHead(f)) {
        if (f->type & MENU_TYPE_NODRAW) return;
        const int iy = M(WM_INTERMENUITEMY);
        SelectFont(HDC_SCREEN, MenuFont());
        SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, 1);
        SetDCAttr(HDC_SCREEN, DC_ATTR_TEXT_COLOR, MenuColor(WEC_FGC_PPPMENUTITLE));
        TextOutLen(HDC_SCREEN, x + M(WM_MENUITEMOFFX) / 2, y + iy, TextOf(f), -1);
        const Pixel pen = MenuColor(WEC_FGC_MENUITEM_NORMAL);
        MenuLine(HDC_SCREEN, x, y + f->cachedSize - 2 * iy, right, y + f->cachedSize - 2 * iy, pen);
        MenuLine(HDC_SCREEN, x, y + f->cachedSize - iy, right, y + f->cachedSize - iy, pen);
    } else {
        // An ordinary first item goes through the common path, with its highlight taken from the
        // tracking state.
        DrawPopupItem(t, f, f == t->hilited);
    }
}

void DrawTriangle(const Rect& box, bool down) {
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const Pixel black = SysPixelIndex[16];
    for (int i = 0; i < 5; ++i) {
        // The half width shrinks from 4 to 0 over five rows. Pointing down, the rows run from cy -
        // 2 to cy + 2; pointing up, the same rows are laid in the opposite order.
        const int half = 4 - i;
        const int y = down ? cy - 2 + i : cy + 2 - i;
        MenuLine(HDC_SCREEN, cx - half, y, cx + half, y, black);
    }
}

void ClearScrollState(TrackingMenu* t) {
    t->upBox = t->downBox = Rect{};
    t->upArrow = t->downArrow = 0;
    t->hiliteDropped = 0;
}

}  // namespace

// Each dimension falls back on its own to the second frame's size when the reported extent is not
// positive.
void PopupScreenSize(int* w, int* h) {
    int size[2] = {0, 0};
    GetScreenExtentEx(MenuDisplay(), size);
    *w = size[0] > 0 ? size[0] : SECOND_FRAME_WIDTH;
    *h = size[1] > 0 ? size[1] : SECOND_FRAME_HEIGHT;
}

int PopupColumns(const MenuItem* popup) {
    if (popup->type & MENU_TYPE_THREECOLUMNS) return 3;
    if (popup->type & MENU_TYPE_TWOCOLUMNS) return 2;
    return 1;
}

void LoadPopupSkin() {
    g_skinL = GetStockBitmap("caption_l", -1, -1);
    g_skinM = GetStockBitmap("caption_m", -1, -1);
    g_skinR = GetStockBitmap("caption_r", -1, -1);
}

void LayoutPopupMenu(TrackingMenu* t) {
    MenuItem* f = t->menu;
    const int left = t->rc.left, top = t->rc.top;
    int bottom = top + M(WM_MENUTOPMARGIN);
    Measured acc;
    bottom += MeasureFirst(f, &acc);
    const int n = CountAfter(f);
    // Up to 16 items stay in one column, 17 to 32 take two, and more take three. The row count is
    // rounded up: 20 items in two columns give 10 rows, 33 in three give 11.
    const int cols = n <= 16 ? 1 : n <= 32 ? 2 : 3;
    if (cols > 1) g_popupRows = (n + cols - 1) / cols;
    SetColumnBits(f, cols == 2 ? MENU_TYPE_TWOCOLUMNS : cols == 3 ? MENU_TYPE_THREECOLUMNS : 0);
    int k = 1;
    for (MenuItem* m = NextShown(f); m; m = m->next, ++k) {
        // Only the first column adds to the height. The first record is already in it as row 0, so
        // with 10 rows the records 1 to 9 count; later columns affect just the width.
        const bool counted = cols == 1 || k < g_popupRows;
        const int h = MeasureItem(m, &acc, cols == 1 || k <= g_popupRows);
        if (counted) bottom += h;
    }
    bottom += M(WM_MENUBOTTOMMARGIN);
    // Up to here w is the width of one column: the widest content, the text offset, and the arrow
    // when some item opens a sub menu.
    int w = acc.width + (acc.textSeen ? M(WM_MENUITEMOFFX) : 0) + (acc.arrow ? kArrowWidth : 0);
    // Texts move from offset / 2 to MarkColumnTextX when there are marks, and the column grows by
    // the difference: with an offset of 10 that is 32 - 5 = 27 pixels.
    if (PopupHasMarks(f)) w += MarkColumnTextX() - M(WM_MENUITEMOFFX) / 2;
    w = w * cols + M(WM_MENULEFTMARGIN) + M(WM_MENURIGHTMARGIN);
    t->rc = {left, top, left + w, bottom};
    const int h = bottom - top + 1;
    int dx = 0, dy = 0;
    // The requested point is the top left corner unless a flag moves it. For left = 300 and w =
    // 200, centring starts the popup at 200 and right alignment at 100; if both flags are given,
    // right alignment wins.
    if (t->flags & TPM_CENTERX) dx = w / 2;
    if (t->flags & TPM_RIGHTX) dx = w;
    if (t->flags & TPM_CENTERY) dy = h / 2;
    if (t->flags & TPM_BOTTOMY) dy = h;
    t->rc = {left - dx, top - dy, left - dx + w, bottom - dy};
    KeepOnScreen(t, w, h);
    // Rounded down after the placement, since KeepOnScreen may produce odd values: 301 becomes
    // 300.
    t->rc = {t->rc.left & ~1, t->rc.top & ~1, t->rc.right & ~1, t->rc.bottom & ~1};
    // The item area equals the whole popup until drawing takes room for the scroll arrows, and the
    // first record is again the first visible one.
    t->itemArea = t->rc;
    t->firstVisible = f;
}

// Leaves *cell untouched when it returns false. Records scrolled off above the first visible one
// are not found; one below the item area still gets a cell.
bool PopupItemCell(const TrackingMenu* t, const MenuItem* item, Rect* cell) {
    bool found = false;
    ForEachCell(t, [&](MenuItem* m, const Rect& rc) {
        if (m != item) return false;
        *cell = rc;
        found = true;
        return true;
    });
    return found;
}

MenuItem* HitTestPopupItem(TrackingMenu* t, int x, int y) {
    MenuItem* hit = nullptr;
    ForEachCell(t, [&](MenuItem* m, const Rect& rc) {
        // Goes on rather than stopping, because the next column starts at the top again. A cell
        // hidden below the area cannot be hit.
        if (rc.top >= t->itemArea.bottom) return false;
        // Right and bottom edges are exclusive, so a point on the border of two cells belongs to
        // the later one.
        if (x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom) return false;
        hit = m;
        t->curItemRect = rc;
        return true;
    });
    return hit;
}

// Paints into the one shared bitmap, so the result holds only until the next call: the caller must
// draw it before asking for another mark. Null when the kind is out of range or the bitmap was
// never created.
Bitmap* GetMenuMarkBitmap(int kind, bool hilite) {
    if (kind < 1 || kind > 3 || !g_menuMarkBitmap.bits) return nullptr;
    const Pixel fg = MenuColor(hilite ? WEC_FGC_MENUITEM_HILITE : WEC_FGC_MENUITEM_NORMAL);
    const Pixel bg = MenuColor(hilite ? WEC_BKC_MENUITEM_HILITE : WEC_BKC_MENUITEM_NORMAL);
    const char* pattern = kMarks[kind - 1];
    for (int y = 0; y < kMarkH; ++y)
        for (int x = 0; x < kMarkW; ++x)
            SetPixelInBitmap(&g_menuMarkBitmap, x, y, pattern[y * kMarkW + x] == '.' ? fg : bg);
    LoadGetYUVFromBitmap(&g_menuMarkBitmap);
    return &g_menuMarkBitmap;
}

const Bitmap* GetItemCheckBitmap(const MenuItem* item) {
    const bool checked = item->state & MENU_STATE_CHECKED;
    if (MenuTextKind(item->type) == MENU_TYPE_BMPTEXT)
        return checked ? item->checkedBmp : item->uncheckedBmp;
    if (!checked) return nullptr;
    // Colours follow the item's stored highlight bit, which is why DrawPopupItem updates the state
    // before it asks for the mark.
    return GetMenuMarkBitmap((item->type & MENU_TYPE_RADIO) ? 1 : 2, item->state & MENU_STATE_HILITE);
}

// The buffer must hold 128 bytes: at most 127 characters and the terminator, or at most 124
// characters followed by the dots.
void FitItemText(char* buffer, const TrackingMenu* t, const MenuItem* item) {
    constexpr size_t kMax = 127;
    const char* text = TextOf(item);
    size_t len = std::strlen(text);
    int room = t->itemArea.right - t->itemArea.left;
    // Works on the item itself because SetColumnBits has marked every shown record with the column
    // count.
    room /= PopupColumns(item);
    if (MenuTextWidth(text) > room) {
        const int wW = std::max(1, MenuTextWidth("W"));
        // Estimated from the width of "W" instead of measuring each prefix. With 200 pixels of
        // room and a 12 pixel "W", 200 / 12 gives 16, less 2 leaves 14 characters before the dots.
        // The clamp keeps very narrow columns from going negative.
        int n = ((room / wW) & ~1) - 2;
        n = std::clamp(n, 0, static_cast<int>(std::min(len, kMax - 3)));
        std::memcpy(buffer, text, static_cast<size_t>(n));
        std::memcpy(buffer + n, "...", 4);
        return;
    }
    len = std::min(len, kMax);
    std::memcpy(buffer, text, len);
    buffer[len] = '\0';
}

// Repaints a single cell, background included, so it can switch a highlight on or off without
// redrawing the popup. It needs the sizes of a finished layout and ignores heads, separators and
// records the popup does not show.
void DrawPopupItem(TrackingMenu* t, MenuItem* item, bool hilite) {
    if (IsPopupHead(item)) return;
    Rect cell;
    if (!PopupItemCell(t, item, &cell) || IsSeparator(item)) return;
    if (hilite)
        item->state |= MENU_STATE_HILITE;
    else
        item->state &= ~MENU_STATE_HILITE;
    const int lm = M(WM_MENULEFTMARGIN), rm = M(WM_MENURIGHTMARGIN);
    const int top = cell.top & ~1, bottom = cell.bottom & ~1;
    const Pixel bk = MenuColor(hilite ? WEC_BKC_MENUITEM_HILITE : WEC_BKC_MENUITEM_NORMAL);
    MenuFill(HDC_SCREEN, cell.left + lm, top, cell.right - rm - cell.left - lm, bottom - top, bk);
    const int h = item->cachedSize;
    if (item->type & MENU_TYPE_BITMAP) {
        if ((item->state & MENU_STATE_CHECKED) && item->checkedBmp)
            FillBoxWithBitmap(HDC_SCREEN, cell.left + lm, top, 0, h, item->checkedBmp);
        else if (hilite && item->uncheckedBmp)
            FillBoxWithBitmap(HDC_SCREEN, cell.left + lm, top, 0, h, item->uncheckedBmp);
        else
            DrawSkinRow(cell.left + lm, top, cell.right - rm);
    } else if (!(item->type & MENU_TYPE_NODRAW)) {
        const Bitmap* c = GetItemCheckBitmap(item);
        const int offx = M(WM_MENUITEMOFFX);
        const int mw = std::max(offx, BitmapW(c));
        // Centres the picture in the row. Without one, BitmapH gives 0 and the value is not used
        // for drawing.
        const int dy = (h - BitmapH(c)) / 2;
        if (c) FillBoxWithBitmap(HDC_SCREEN, cell.left + mw / 2 + lm, top + 1 + dy, 0, 0, c);
        const Pixel fg = IsDisabledItem(item) ? MenuColor(WEC_FGC_MENUITEM_DISABLED)
                                              : MenuColor(hilite ? WEC_FGC_MENUITEM_HILITE
                                                                 : WEC_FGC_MENUITEM_NORMAL);
        SelectFont(HDC_SCREEN, MenuFont());
        SetDCAttr(HDC_SCREEN, DC_ATTR_TEXT_COLOR, fg);
        SetDCAttr(HDC_SCREEN, DC_ATTR_BK_COLOR, bk);
        SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, 1);
        char text[128];
        FitItemText(text, t, item);
        const int fh = MenuFontHeight();
        int ty = top + M(WM_INTERMENUITEMY);
        // A picture taller than the font moves the text down, so that both share a middle line.
        if (BitmapH(c) > fh) ty += dy + (BitmapH(c) - fh) / 2;
        // A plain item's mark is kMarkW wide, so a marked item's text starts
        // at MarkColumnTextX, as does every text of a popup with marks.
        const int textX = c ? mw * 2 : PopupHasMarks(t->menu) ? MarkColumnTextX() : offx / 2;
        TextOutLen(HDC_SCREEN, cell.left + lm + textX, ty, text, -1);
    }
    if (item->subMenu) {
        const int ay = top + (h - kMarkH) / 2;
        // Asked for only after the check mark is on the screen, since both come from the same
        // bitmap.
        if (const Bitmap* a = GetMenuMarkBitmap(3, hilite))
            FillBoxWithBitmap(HDC_SCREEN, cell.right - kArrowWidth - rm, ay, 0,
                              std::max(1, h - 2 * ((h - kMarkH) / 2)), a);
    }
    ReportMenuRect(cell.left, top - 4, cell.right - cell.left, h + 4, 8);
}

void DrawDownArrowBox(TrackingMenu* t) {
    const Rect& b = t->downBox;
    MenuThickFrame(HDC_SCREEN, b.left, b.top, b.right - 1, b.bottom - 1, true,
                   MenuColor(WEC_BKC_MENUITEM_NORMAL));
    DrawTriangle(b, true);
    // The box begins where the item area ends, so these two lines lie just above it and close the
    // shortened frame.
    const int y = t->itemArea.bottom;
    MenuLine(HDC_SCREEN, b.left + 1, y - 2, b.right - 2, y - 2, MenuColor(WEC_3DBOX_DARK));
    MenuLine(HDC_SCREEN, b.left + 1, y - 1, b.right - 2, y - 1, MenuColor(WEC_3DBOX_REVERSE));
}

void DrawUpArrowBox(TrackingMenu* t) {
    const Rect& b = t->upBox;
    MenuThickFrame(HDC_SCREEN, b.left, b.top, b.right - 1, b.bottom - 1, true,
                   MenuColor(WEC_BKC_MENUITEM_NORMAL));
    DrawTriangle(b, false);
}

void DrawPopupMenu(TrackingMenu* t) {
    if (!Screen()) return;
    MenuItem* f = t->menu;
    // Every full draw starts from the top: first visible record, item area and scroll state are
    // reset before anything is painted.
    t->firstVisible = f;
    t->itemArea = t->rc;
    t->curItemRect = {t->rc.left, t->rc.top, t->rc.right, t->rc.top + f->cachedSize};
    ClearScrollState(t);
    int sw, sh;
    PopupScreenSize(&sw, &sh);
    // KeepOnScreen leaves only a popup taller than the screen reaching past the bottom. Its item
    // area is then shortened by one system font height, and the strip below becomes the down
    // arrow's box.
    if (t->rc.bottom > sh && t->rc.bottom - t->rc.top > sh) {
        t->itemArea.bottom = sh - GetSysFontHeight(4);
        t->downBox = {t->rc.left, t->itemArea.bottom, t->rc.right, sh};
        t->downArrow = 1;
    }
    DrawFrameSkin(t);
    const int m = M(WM_MENUTOPMARGIN);
    const Rect& a = t->itemArea;
    const int cols = PopupColumns(f);
    for (int c = 1; c <= cols; ++c) {
        int cl, cr;
        ColumnBounds(t, c, cols, &cl, &cr);
        // Outer columns stay m pixels inside the frame, and inner ones stop m short of the next
        // border, so the lines DrawFrameSkin put there are not painted over.
        const int l = c == 1 ? a.left + m : cl, r = c == cols ? a.right - m : cr - m;
        MenuFill(HDC_SCREEN, l, a.top + m, r - l, a.bottom - a.top - 2 * m,
                 MenuColor(WEC_BKC_MENUITEM_NORMAL));
    }
    DrawFirstRecord(t, f, a.left + M(WM_MENULEFTMARGIN), a.top + m);
    ForEachCell(t, [&](MenuItem* item, const Rect& cell) {
        // Already drawn by DrawFirstRecord, which also handles titles and skinned bitmaps.
        if (item == f) return false;
        if (cell.top >= a.bottom) return false;
        if (IsSeparator(item))
            DrawSeparator(cell.left + M(WM_MENULEFTMARGIN), cell.top, item->cachedSize,
                          cell.right - M(WM_MENURIGHTMARGIN));
        else
            DrawPopupItem(t, item, false);
        return false;
    });
    // After the items, so that a row reaching past the shortened area cannot cover the arrow.
    if (t->downArrow) DrawDownArrowBox(t);
    ReportMenuRect(t->rc.left, t->rc.top, t->rc.right - t->rc.left, t->rc.bottom - t->rc.top, 8);
}

// Repaints around the current firstVisible, which the caller moves beforehand together with the
// arrow boxes; here boxes are only taken away when no longer needed.
void ScrollPopupMenu(TrackingMenu* t) {
    // Where the last record would end if all remaining ones were shown. With the up box ending at
    // 30 and 22 rows of 24 left, that is 558; a down box ending at 576 is then not needed and its
    // strip goes to the items.
    int total = t->upBox.bottom;
    for (MenuItem* r = t->firstVisible; r; r = NextShown(r)) total += r->cachedSize;
    if (total <= t->downBox.bottom) {
        t->itemArea.bottom = t->downBox.bottom;
        t->downBox = Rect{};
        t->downArrow = 0;
    }
    // Back at the first record there is nothing above, so the up box's strip returns to the item
    // area.
    if (t->firstVisible == t->menu) {
        t->itemArea.top = t->rc.top;
        t->upBox = Rect{};
        t->upArrow = 0;
    }
    const Rect& a = t->itemArea;
    MenuThickFrame(HDC_SCREEN, a.left, a.top, a.right - 1, a.bottom - 1, true,
                   MenuColor(WEC_BKC_MENUITEM_NORMAL));
    MenuItem* v = t->firstVisible;
    DrawFirstRecord(t, v, a.left + M(WM_MENULEFTMARGIN), a.top + M(WM_MENUTOPMARGIN));
    const int cols = PopupColumns(t->menu);
    ForEachCell(t, [&](MenuItem* item, const Rect& cell) {
        if (item == v) return false;
        // Stopping is possible here, unlike in DrawPopupMenu, because only the first column is
        // drawn while scrolling.
        if (cell.top >= a.bottom) return true;
        if (cols > 1 && cell.left > a.left + (a.right - a.left) / cols) return true;
        if (IsSeparator(item))
            DrawSeparator(cell.left + M(WM_MENULEFTMARGIN), cell.top, item->cachedSize,
                          cell.right - M(WM_MENURIGHTMARGIN));
        else
            DrawPopupItem(t, item, item == t->hilited);
        return false;
    });
    if (t->downArrow) DrawDownArrowBox(t);
    if (t->upArrow) DrawUpArrowBox(t);
    ReportMenuRect(a.left, a.top, a.right - a.left, a.bottom - a.top, 8);
}

void RedrawUnderlyingPopups(TrackingMenu* t) {
    // Limits the repaint to the rectangle of t, so parts of the other popups outside it are left
    // as they are. The clip has to be lifted again after the loop, as the screen DC is shared.
    SelectClipRect(HDC_SCREEN, &t->rc);
    // Follows the list from its start, so popups later in it are painted over earlier ones.
    for (TrackingMenu* p = g_trackedPopupMenu; p; p = p->next) {
        if (p == t || !DoesIntersect(&p->rc, &t->rc)) continue;
        DrawPopupMenu(p);
        // DrawPopupMenu paints its items without highlight, so the highlighted one has to be drawn
        // once more.
        if (p->hilited) DrawPopupItem(p, p->hilited, true);
    }
    SelectClipRect(HDC_SCREEN, nullptr);
}
