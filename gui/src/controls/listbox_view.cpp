// The list box's input and painting: the pointer, keys, typed characters,
// focus and scroll requests, and the list and grid layouts. Works on the
// records of listbox.cpp.
//
// Runs on the GUI thread that owns the control's main window; no locks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "controls/listbox_internal.h"
#include "gdi.h"
#include "output_state.h"
#include "text.h"

namespace {

// Turns pointer, key, focus and scroll messages into changes of the list box's record and paints
// its rows, as a list or as a grid six cells wide. LbViewMessage hands a message to its handler; a
// return of 0 lets the caller carry on with it, 1 ends it with *result. The input handlers find an
// item, select it through LbSelectItem, notify the owner and invalidate rows, and the drawing
// waits for MSG_PAINT. They share top, the first painted row (in the grid a row of six), and
// current, the item the keys start from. The record must exist before a message arrives.
enum : int {
    WEC_FRAME_NORMAL = 6,
    WEC_FGC_CONTROL_NORMAL = 29,
    WEC_BKC_HILIGHT_NORMAL = 35,
    WEC_FGC_HILIGHT_NORMAL = 38,
};

constexpr int kMarkAreaRight = 11;  // a click with 0 < x < 11 is on the mark

// Scancodes of the navigation keys beside the arrows of window.h.
constexpr int kKeyHome = 102, kKeyPageUp = 104, kKeyEnd = 107, kKeyPageDown = 109;

struct ClickPoint {
    int x;
    int y;
};

// The casts through int16_t keep the sign: a low word of 0xFFFE, left of the window, gives -2 and
// not 65534, and HitTest turns it away.
ClickPoint PointOf(LPARAM lParam) {
    return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

int ClientWidth(HWND hwnd) {
    Rect rc;
    GetClientRect(hwnd, &rc);
    return rc.right - rc.left;
}

// Rounds up, so a last row that is not full still counts: 13 items give (13 + 5) / 6 = 3 rows, 12
// give 2 and none give 0.
int GridRows(const ListboxData* d) { return (d->count + LB_GRID_COLUMNS - 1) / LB_GRID_COLUMNS; }

int RowOf(HWND hwnd, int index) { return LbIsGrid(hwnd) ? index / LB_GRID_COLUMNS : index; }

// The item under a client point, or -1.
int HitTest(HWND hwnd, const ListboxData* d, ClickPoint p) {
    // Negative coordinates must end here, because the divisions below round towards zero and would
    // report row or column 0.
    if (d->count == 0 || p.y < 0 || p.x < 0) return -1;
    const int row = p.y / d->itemHeight + d->top;
    if (!LbIsGrid(hwnd)) return row < d->count ? row : -1;
    // The divisor is the cell pitch, a cell with its one-pixel gap. A client width of 305 gives
    // 305 / 6 + 1 = 51, so x = 50 is in column 0 and x = 51 in column 1.
    const int column = p.x / (ClientWidth(hwnd) / LB_GRID_COLUMNS + 1);
    const int index = row * LB_GRID_COLUMNS + column;
    if (row >= GridRows(d) || column >= LB_GRID_COLUMNS || index > d->count - 1) return -1;
    return index;
}

// ---- Pointer ----

bool OnMarkArea(HWND hwnd, ClickPoint p) { return (hwnd->Style & LBS_CHECKBOX) && p.x > 0 && p.x < kMarkAreaRight; }

bool Click(HWND hwnd, ListboxData* d, ClickPoint p) {
    const int i = HitTest(hwnd, d, p);
    if (i < 0) return false;
    const int old = LbSelectItem(hwnd, d, i);
    const bool markClick = OnMarkArea(hwnd, p);
    if (markClick) {
        LbNotify(hwnd, LBN_CLICKCHECKMARK);
        // The toggle comes after LBN_CLICKCHECKMARK and needs LBS_AUTOCHECK; without that style
        // the mark stays as it is here.
        if (hwnd->Style & LBS_AUTOCHECK) LbToggleMark(hwnd, d, LbItemAt(d, i));
        LbInvalidateItem(hwnd, d, RowOf(hwnd, i));
    } else {
        LbNotify(hwnd, LBN_CLICKED);
    }
    if (old != i) LbNotify(hwnd, LBN_SELCHANGE);
    const int last = LbIsGrid(hwnd) ? d->count - 1 : d->top + d->visibleCount;
    if (old >= d->top && old <= last) LbInvalidateItem(hwnd, d, RowOf(hwnd, old));
    // current may name another row than the old selection, because Track selects without touching
    // current, so its row is invalidated separately before current moves.
    if (d->current >= 0) LbInvalidateItem(hwnd, d, RowOf(hwnd, d->current));
    d->current = i;
    LbInvalidateItem(hwnd, d, RowOf(hwnd, i));
    LbUpdateScrollBars(hwnd, d, FALSE);
    return true;
}

// A move over an item selects it without a notification and leaves current alone, so the keys
// still start from current. The old selection is read first, which spares a repaint for moves
// within one item.
bool Track(HWND hwnd, ListboxData* d, ClickPoint p) {
    const int i = HitTest(hwnd, d, p);
    if (i < 0) return false;
    const LRESULT before = SendMessage(hwnd, LB_GETCURSEL, 0, 0);
    LbSelectItem(hwnd, d, i);
    if (before != i) LbInvalidateAll(hwnd);
    return true;
}

// ---- Keys ----

struct Move {
    int n;
    int t;
};

// The new current index and top for a navigation key; false for another key.
bool NavigationMove(int key, const ListboxData* d, Move* m) {
    // Works on copies and leaves the record to ApplyMove. KeyDown has ruled out an empty list, for
    // which count - 1 would give -1.
    const int count = d->count, visible = d->visibleCount;
    int n = d->current, t = d->top;
    switch (key) {
    case kKeyHome: n = t = 0; break;
    case KEY_UP:
    case KEY_LEFT:
        // Up from the first item wraps to the last one and shows the last page: of 20 items with 8
        // visible, n becomes 19 and top 12. Otherwise top follows by one row when the item would
        // leave the view above.
        if (--n < 0) {
            n = count - 1;
            t = std::max(count - visible, 0);
        } else if (n < t) {
            --t;
        }
        break;
    case kKeyPageUp:
        n = std::max(n - visible, 0);
        t = std::max(t - visible, 0);
        break;
    case KEY_RIGHT:
    case KEY_DOWN:
        // Down past the last item wraps to the first. Otherwise top steps once the item lies below
        // the last full row: with top 0 and 8 visible, going to item 8 makes top 1.
        if (++n >= count) n = t = 0;
        else if (n > t + visible - 1) ++t;
        break;
    case kKeyEnd:
        n = count - 1;
        t = count > visible ? count - visible : 0;
        break;
    case kKeyPageDown:
        n = std::min(n + visible, count - 1);
        // The new item becomes the top row while a full page remains, else the last page is shown.
        // With 20 items and 8 visible, item 3 moves to 11 with top 11, and the next press gives 19
        // with top 12.
        t = count - n < visible ? std::max(count - visible, 0) : n;
        break;
    default: return false;
    }
    *m = {n, t};
    return true;
}

void SelectAndTell(HWND hwnd, ListboxData* d, int n) {
    if (LbSelectItem(hwnd, d, n) != n) LbNotify(hwnd, LBN_SELCHANGE);
}

void ApplyMove(HWND hwnd, ListboxData* d, Move m) {
    if (LbIsGrid(hwnd)) {
        if (m.n == d->current) return;
        d->current = m.n;
        SelectAndTell(hwnd, d, m.n);
        LbInvalidateAll(hwnd);
        return;
    }
    if (m.n == d->current) return;
    // With top unchanged, the row left and the row entered are enough to repaint. A
    // multiple-selection list moves current without selecting.
    if (m.t == d->top) {
        if (!LbIsMulti(hwnd)) {
            const int old = LbSelectItem(hwnd, d, m.n);
            if (old != m.n) LbNotify(hwnd, LBN_SELCHANGE);
            if (old >= d->top && old <= d->top + d->visibleCount) LbInvalidateItem(hwnd, d, old);
        } else {
            LbInvalidateItem(hwnd, d, d->current);
        }
        d->current = m.n;
        LbInvalidateItem(hwnd, d, m.n);
    } else {
        // VScroll shifts top by one row for codes 1 and 2, so top is then set outright: a page
        // move from 0 to 11 would otherwise stop at 1.
        SendMessage(hwnd, MSG_VSCROLL, m.t > d->top ? 2 : 1, 0);
        d->top = m.t;
        d->current = m.n;
        if (!LbIsMulti(hwnd)) SelectAndTell(hwnd, d, m.n);
        LbInvalidateAll(hwnd);
    }
    LbUpdateScrollBars(hwnd, d, FALSE);
}

// 1 with *result when the key ends here.
int KeyDown(HWND hwnd, ListboxData* d, WPARAM wParam, LRESULT* result) {
    // An empty list lets the key go on to the caller, as does a navigation key once applied; Enter
    // and other keys end here.
    if (d->count == 0) return 0;
    const int key = static_cast<int>(wParam & 0xFFFF);
    if (key == KEY_ENTER) {
        LbNotify(hwnd, LBN_ENTER);
        *result = 0;
        return 1;
    }
    Move m;
    if (!NavigationMove(key, d, &m)) {
        *result = 0;
        return 1;
    }
    ApplyMove(hwnd, d, m);
    return 0;
}

// ---- Characters ----

void Space(HWND hwnd, ListboxData* d) {
    if (d->count == 0) return;
    const int i = d->current >= 0 ? d->current : 0;
    ListboxItem* item = LbItemAt(d, i);
    if (!item) return;
    if (LbIsMulti(hwnd)) {
        // Flips this item's flag directly, which leaves the flags of the other items as they are.
        item->flags ^= LBIF_SELECTED;
        LbInvalidateItem(hwnd, d, RowOf(hwnd, i));
    } else if (hwnd->Style & LBS_CHECKBOX) {
        LbNotify(hwnd, LBN_CLICKCHECKMARK);
        if (hwnd->Style & LBS_AUTOCHECK) {
            LbToggleMark(hwnd, d, item);
            LbInvalidateItem(hwnd, d, RowOf(hwnd, i));
        }
    }
}

void TypeAhead(HWND hwnd, ListboxData* d, char c) {
    const char text[2] = {c, '\0'};
    // The search starts behind the current item, so repeating a letter steps through the items
    // that match it. A miss, or a current item at the end, leads to a second search from item 0.
    int i = d->current + 1 < d->count ? LbFindString(d, d->current + 1, text, false) : LB_ERR_ARG;
    if (i < 0) i = LbFindString(d, 0, text, false);
    if (i < 0) return;
    d->top = d->count - i >= d->visibleCount ? i : std::max(d->count - d->visibleCount, 0);
    d->current = i;
    if (!LbIsMulti(hwnd)) SelectAndTell(hwnd, d, i);
    LbInvalidateAll(hwnd);
    LbUpdateScrollBars(hwnd, d, FALSE);
}

// ---- Scrolling ----

bool VScroll(HWND hwnd, ListboxData* d, int code, LPARAM lParam, LRESULT* result) {
    int t = d->top;
    switch (code) {
    case 1: if (d->top > 0) t = d->top - 1; break;
    case 2: if (d->top + d->visibleCount - 1 < d->count - 1) t = d->top + 1; break;
    case 5: t = d->top < d->visibleCount ? 0 : d->top - d->visibleCount; break;
    case 6:
        // A page that would run past the end stops at the last full one: with 20 items and 8
        // visible, top goes 0, 8, 12. A list shorter than the view gives a negative value, and the
        // request ends with top unchanged.
        t = d->top + 2 * d->visibleCount > d->count ? d->count - d->visibleCount : d->top + d->visibleCount;
        if (t < 0) {
            *result = 0;
            return true;
        }
        break;
    case 9:
    case 10:
        // Never above the first item, whatever the thumb or a short list says.
        t = std::max(std::min(static_cast<int>(lParam), d->count - d->visibleCount), 0);
        break;
    default: break;
    }
    if (t == d->top) return false;
    d->top = t;
    LbUpdateScrollBars(hwnd, d, TRUE);
    LbInvalidateAll(hwnd);
    *result = 0;
    return true;
}

bool HScroll(HWND hwnd, ListboxData* d, int code, LPARAM lParam) {
    int o = d->hOffset;
    switch (code) {
    case 3: if (d->hOffset > 0) o = d->hOffset - 1; break;
    case 4: if (d->visibleWidth + d->hOffset < d->maxItemWidth) o = d->hOffset + 1; break;
    case 7:
        if (d->hOffset >= d->visibleWidth) o = d->hOffset - d->visibleWidth;
        else if (d->hOffset > 0) o = 0;
        break;
    case 8:
        o = d->hOffset + 2 * d->visibleWidth > d->maxItemWidth ? d->maxItemWidth - d->visibleWidth
                                                               : d->hOffset + d->visibleWidth;
        break;
    case 9:
    // The upper limit is negative when the items are narrower than the view; max is applied last
    // and brings the result back to 0.
    case 10: o = std::max(std::min(static_cast<int>(lParam), d->maxItemWidth - d->visibleWidth), 0); break;
    default: break;
    }
    if (o == d->hOffset) return false;
    d->hOffset = o;
    LbUpdateScrollBars(hwnd, d, TRUE);
    LbInvalidateAll(hwnd);
    return true;
}

// ---- Painting ----

void ItemColours(HWND hwnd, HDC hdc, bool selected, int y, int w, int h) {
    // The device context keeps its attributes from row to row, so both branches set text mode and
    // colour anew. An unselected row is not filled and relies on the background being there
    // already.
    if (selected) {
        const Pixel bk = GetWindowElementColorEx(hwnd, WEC_BKC_HILIGHT_NORMAL);
        SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_OPAQUE);
        SetDCAttr(hdc, DC_ATTR_BK_COLOR, bk);
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, GetWindowElementColorEx(hwnd, WEC_FGC_HILIGHT_NORMAL));
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, bk);
        // The box spares the line at y, where the separator of the row above was drawn (at that
        // row's y + h), and one line at the bottom.
        FillBox(hdc, 0, y + 1, w, h - 2);
    } else {
        SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, GetWindowElementColorEx(hwnd, WEC_FGC_CONTROL_NORMAL));
    }
}

// Returns where the text may start: x unchanged without a picture, else 2 pixels behind the
// picture. LBIF_IS_BITMAP must match the kind of image stored, as it alone decides the type the
// pointer is cast to.
int DrawImage(HWND hwnd, HDC hdc, const ListboxItem* item, int x, int y, int h) {
    if (!(hwnd->Style & LBS_USEICON) || !item->image) return x;
    if (item->flags & LBIF_IS_BITMAP) {
        const auto* bmp = static_cast<const Bitmap*>(item->image);
        FillBoxWithBitmap(hdc, x, y, static_cast<int>(bmp->w), h, bmp);
        x += static_cast<int>(bmp->w);
    } else {
        auto* icon = static_cast<Icon*>(item->image);
        DrawIcon(hdc, x, y, icon->w, h, icon);
        x += icon->w;
    }
    return x + 2;
}

void PaintListRow(HWND hwnd, HDC hdc, const ListboxData* d, const ListboxItem* item, int y, int w) {
    const int h = d->itemHeight;
    if (hwnd->Style & LBS_LANGFONT)
        if (LogFont* font = LbLangFont(item->tag)) SelectFont(hdc, font);
    ItemColours(hwnd, hdc, (item->flags & LBIF_SELECTED) != 0, y, w, h);
    int x = 2 - d->hOffset;
    if ((hwnd->Style & LBS_CHECKBOX) && g_listboxCheckmark) {
        // The picture is read as three marks of 11 pixels side by side: checked at 0, unmarked at
        // 11, partly at 22. An item with both bits shows as checked.
        const int sx = (item->flags & LBIF_MARK_CHECKED) ? 0 : (item->flags & LBIF_MARK_PARTLY) ? 22 : 11;
        FillBoxWithBitmapPart(hdc, x, y + (h - LB_MARK_SIZE) / 2, LB_MARK_SIZE, LB_MARK_SIZE, 0, 0,
                              g_listboxCheckmark, sx, 0);
        x += 13;
    }
    x = DrawImage(hwnd, hdc, item, x, y, h);
    const LogFont* font = GetCurFont(hdc);
    const int size = font ? font->size : 0;
    TextOutLen(hdc, x + 2, y + (h - size) / 2, item->text, -1);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, GetWindowElementColorEx(hwnd, WEC_FRAME_NORMAL));
    MoveTo(hdc, x + 1, y + h);
    LineTo(hdc, x + w - 3, y + h);
}

void PaintList(HWND hwnd, HDC hdc, const ListboxData* d, int w) {
    int y = 1;
    const ListboxItem* item = LbItemAt(d, d->top);
    // One row more than visibleCount is painted, for a last row that is partly visible; the end of
    // the chain stops a short list earlier.
    for (int row = 0; item && row <= d->visibleCount; ++row, item = item->next) {
        PaintListRow(hwnd, hdc, d, item, y, w);
        y += d->itemHeight;
    }
}

struct Bands {
    uint8_t upper[3];
    uint8_t lower[3];
};

// The cell colours of a grid item, or NULL for a plain inserted one.
const Bands* CellBands(const ListboxItem* item) {
    static const Bands kAdded[2] = {{{85, 85, 85}, {64, 64, 64}}, {{83, 126, 171}, {25, 79, 139}}};
    static const Bands kAlt[2] = {{{120, 87, 125}, {111, 74, 117}}, {{138, 184, 217}, {44, 132, 195}}};
    const int selected = (item->flags & LBIF_SELECTED) ? 1 : 0;
    if (item->flags & (LBIF_ADDED | LBIF_ALLCELL)) return &kAdded[selected];
    if (item->flags & LBIF_ALT) return &kAlt[selected];
    return nullptr;
}

void FillBand(HDC hdc, const uint8_t rgb[3], int x, int y, int w, int h) {
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, RGB2Pixel(hdc, rgb[0], rgb[1], rgb[2]));
    FillBox(hdc, x, y, w, h);
}

bool AllCellHasLabel() {
    CtrlInfo* info = nullptr;
    return GetCtrlInfo("manualrecord", "all_static", &info) == 1;
}

void PaintCell(HWND hwnd, HDC hdc, ListboxData* d, const ListboxItem* item, int r, int j, int y, int cw) {
    const int h = d->itemHeight;
    const bool selected = (item->flags & LBIF_SELECTED) != 0;
    const Bands* bands = CellBands(item);
    if (selected || bands) {
        SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
        SetDCAttr(hdc, DC_ATTR_BK_COLOR, GetWindowElementColorEx(hwnd, WEC_BKC_HILIGHT_NORMAL));
    }
    if (bands) {
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, GetWindowElementColorEx(hwnd, WEC_FGC_HILIGHT_NORMAL));
        // The upper band takes two fifths of the height left without the top and bottom lines: for
        // h = 32 that is 60 / 5 = 12. The lower band gets the rest, 30 - 12 = 18, so rounding
        // leaves no gap.
        const int x0 = (cw + 1) * j + 1, y0 = y + 1, hu = (2 * h - 4) / 5;
        FillBand(hdc, bands->upper, x0, y0, cw, hu);
        FillBand(hdc, bands->lower, x0, y0 + hu, cw, h - 2 - hu);
    }
    // The cell shows just a label, so the selected item's own text goes beneath the grid rows: 13
    // items of height 30 put it at 30 * 3 + 2 = 92.
    if (selected) TextOutLen(hdc, 1, h * GridRows(d) + 2, item->text, -1);
    char label[16];
    LbCellLabel(d, item, r, j, label, sizeof label);
    SIZE size{};
    GetTextExtentEx(hdc, label, -1, &size, GetCurDispDev());
    TextOutLen(hdc, (cw + 1) * j + (cw - size.cx) / 2, y + (selected ? 2 : 1), label, -1);
}

void PaintGrid(HWND hwnd, HDC hdc, ListboxData* d, int w) {
    // Six cells leave five one-pixel gaps between them: a width of 305 gives cells of 50.
    const int cw = (w - 5) / LB_GRID_COLUMNS;
    int y = 0;
    const ListboxItem* item = LbItemAt(d, d->top * LB_GRID_COLUMNS);
    for (int r = d->top, painted = 0; item && painted <= d->visibleCount; ++r, ++painted) {
        for (int j = 0; j < LB_GRID_COLUMNS && item; ++j, item = item->next) PaintCell(hwnd, hdc, d, item, r, j, y, cw);
        y += d->itemHeight;
    }
}

void Paint(HWND hwnd) {
    HDC hdc = BeginPaint(hwnd);
    if (!hdc) return;
    LbPaintRows(hwnd, hdc);
    EndPaint(hwnd, hdc);
}

// ---- Focus ----

void SetFocus(HWND hwnd, ListboxData* d) {
    // A repeated focus message is dropped, so LBN_SETFOCUS goes out once until KillFocus clears
    // the flag.
    if (d->flags & LBF_FOCUS) return;
    d->flags |= LBF_FOCUS;
    if (d->current >= 0) LbInvalidateItem(hwnd, d, RowOf(hwnd, d->current));
    LbNotify(hwnd, LBN_SETFOCUS);
}

void KillFocus(HWND hwnd, ListboxData* d) {
    if (d->current >= 0) LbInvalidateItem(hwnd, d, RowOf(hwnd, d->current));
    d->flags &= ~LBF_FOCUS;
    LbNotify(hwnd, LBN_SELCANCEL);
    LbNotify(hwnd, LBN_KILLFOCUS);
}

}  // namespace

void LbCellLabel(ListboxData* d, const ListboxItem* item, int r, int j, char* out, size_t size) {
    if (item->flags & LBIF_ALLCELL) {
        // The flag is raised even when the layout has no label for the cell,
        // so the numbering after an all cell never depends on the layout.
        d->flags |= LBF_ALLCELL_SEEN;
        std::snprintf(out, size, "%s", AllCellHasLabel() ? "O" : "");
        return;
    }
    // Row 2, column 3 reads 2 * 6 + 3 + 1 = 16, or 15 after an all cell was painted. With the all
    // cell in the first place, the cell after it therefore reads 1.
    const int n = r * LB_GRID_COLUMNS + j + ((d->flags & LBF_ALLCELL_SEEN) ? 0 : 1);
    std::snprintf(out, size, "%d", n);
}

void LbPaintRows(HWND hwnd, HDC hdc) {
    ListboxData* d = LbData(hwnd);
    const int w = ClientWidth(hwnd);
    if (LbIsGrid(hwnd)) PaintGrid(hwnd, hdc, d, w);
    else PaintList(hwnd, hdc, d, w);
}

int LbViewMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    ListboxData* d = LbData(hwnd);
    switch (message) {
    case MSG_LBUTTONDOWN: Click(hwnd, d, PointOf(lParam)); return 0;
    case MSG_LBUTTONDBLCLK: LbNotify(hwnd, LBN_DBLCLK); return 0;
    case MSG_WANTDBLCLK: {
        // An item's check mark counts every press; the rest of an item
        // opens on a double click.
        const ClickPoint p = PointOf(lParam);
        *result = wParam == MSG_LBUTTONDBLCLK && !(HitTest(hwnd, d, p) >= 0 && OnMarkArea(hwnd, p));
        return 1;
    }
    case MSG_MOUSEMOVE: Track(hwnd, d, PointOf(lParam)); return 0;
    case MSG_MBUTTONDOWN:
    case MSG_MBUTTONUP:
        // The grid ends button and scroll messages without moving top. A list scrolls one row down
        // on the press and one row up on the release.
        if (LbIsGrid(hwnd)) {
            *result = 0;
            return 1;
        }
        SendMessage(hwnd, MSG_VSCROLL, message == MSG_MBUTTONDOWN ? 2 : 1, 0);
        return 0;
    case MSG_KEYDOWN: return KeyDown(hwnd, d, wParam, result);
    case MSG_CHAR:
        if ((wParam & 0xFF00) == 0) {
            if ((wParam & 0xFF) == ' ') Space(hwnd, d);
            else TypeAhead(hwnd, d, static_cast<char>(wParam & 0xFF));
        }
        return 0;
    case MSG_SETFOCUS: SetFocus(hwnd, d); return 0;
    case MSG_KILLFOCUS: KillFocus(hwnd, d); return 0;
    case MSG_VSCROLL:
        if (LbIsGrid(hwnd)) {
            *result = 0;
            return 1;
        }
        return VScroll(hwnd, d, static_cast<int>(wParam), lParam, result) ? 1 : 0;
    case MSG_HSCROLL:
        if (!HScroll(hwnd, d, static_cast<int>(wParam), lParam)) return 0;
        *result = 0;
        return 1;
    case MSG_PAINT:
        Paint(hwnd);
        *result = 0;
        return 1;
    default: return 0;
    }
}
