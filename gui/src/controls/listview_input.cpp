// The "ListView" control's mouse and keys: header presses (sorting and
// check-all), column resizing by the header borders, row clicks (checks,
// fold signs, per-cell reports), right-button and double-click reports, the
// shared dialog code, the focus highlight and the caret marker. Each message
// then goes on to the scroll view, which selects and navigates.
//
// No locks: input runs on the control's thread.
#include <algorithm>

#include "control.h"
#include "controls/listview_internal.h"
#include "gdi.h"
#include "window.h"

namespace {

constexpr int kSizeCursor = 8;
constexpr int kHScrollCaret = 10;  // a code the scroll view does not move for
constexpr int kKeySpace = 57;
constexpr int kKeyLeft = 105;
constexpr int kKeyRight = 106;

struct Point16 {
    int x, y;
};

Point16 PointOf(LPARAM lParam) {
    return {static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
}

int ContentX(ListViewData* d, int x) {
    const ScrolledData& sd = d->svdata.scrdata;
    return x - sd.leftMargin + sd.contX;
}

ListViewColumn* Column(ListViewData* d, ListViewLink* l) {
    return l == &d->columns.link ? nullptr : reinterpret_cast<ListViewColumn*>(l);
}

ListViewColumn* HeaderCellAt(ListViewData* d, Point16 p) {
    if (p.y < 0 || p.y >= d->headerHeight) return nullptr;
    const int cx = ContentX(d, p.x);
    for (ListViewColumn* c = Column(d, d->columns.link.next); c; c = Column(d, c->link.next))
        if (c->x + 1 <= cx && cx < c->x + c->width - 1) return c;
    return nullptr;
}

int BorderAt(ListViewData* d, Point16 p) {
    if (p.y < 0 || p.y > d->headerHeight) return -1;
    const int cx = ContentX(d, p.x);
    int i = 0;
    for (ListViewColumn* c = Column(d, d->columns.link.next); c; c = Column(d, c->link.next), ++i)
        if (c->x + c->width - 1 <= cx && cx <= c->x + c->width) return i;
    return -1;
}

// The row under the point, none above the visible area.
ListViewItem* RowAt(ListViewData* d, Point16 p, int* position) {
    const ScrolledData& sd = d->svdata.scrdata;
    const int vy = p.y - sd.topMargin;
    if (vy < 0) return nullptr;
    ScrollViewItem* row = nullptr;
    const int n = scrollview_is_in_item(&d->svdata, vy + sd.contY, &row, nullptr);
    if (n < 0 || !row) return nullptr;
    if (position) *position = n;
    return LvItemOf(&row->base);
}

ListViewItem* EnabledRowAt(ListViewData* d, Point16 p, int* position = nullptr) {
    ListViewItem* item = RowAt(d, p, position);
    return item && item->enabled ? item : nullptr;
}

void Notify(HWND hwnd, int code, DWORD_PTR data) { NotifyParentEx(hwnd, GetDlgCtrlID(hwnd), code, data); }

Rect HeaderCellRect(ListViewData* d, const ListViewColumn* col) {
    const int X = col->x - d->svdata.scrdata.contX;
    return {X, 0, X + col->width, d->headerHeight};
}

void InvalidateStrip(HWND hwnd, int height) {
    Rect client{};
    GetClientRect(hwnd, &client);
    const Rect rc = {0, 0, client.right - client.left, height};
    InvalidateRect(hwnd, &rc, TRUE);
}

// ---- Presses ----

void PressHeaderCell(HWND hwnd, ListViewData* d, ListViewColumn* col) {
    d->state |= LVST_HEADPRESSED | LVST_INHEAD;
    d->pressedColumn = col;
    if (!(col->flags & LVCF_CHECKALL)) return;
    if (col->checkState == 1) {
        col->checkState = 0;
        LvCheckAllRows(d, false, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, LVN_UNCHECKALL, 0);
    } else if (!d->checkLock && !d->checkAllLock) {
        col->checkState = 1;
        LvCheckAllRows(d, true, true);
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, LVN_CHECKALL, 0);
    }
}

void ClickFoldSign(HWND hwnd, ListViewData* d, ListViewItem* item, int px) {
    const Bitmap* fold = LvUsable(g_lvFoldBitmap);
    if (!item->firstChild || !fold) return;
    const int w = static_cast<int>(fold->w);
    const int from = item->depth * 2 * w;
    if (!(from < px && px < from + 2 * w + 4)) return;
    const bool fold_ = !(item->flags & LVIF_FOLD);
    LvFold(hwnd, d, item, fold_);
    Notify(hwnd, fold_ ? LVN_FOLDED : LVN_UNFOLDED, reinterpret_cast<DWORD_PTR>(item));
}

// The row's check box takes presses at px (content coordinates).
bool OnCheckBox(ListViewData* d, const ListViewItem* item, int px) {
    const ListViewColumn* first = LvFirstColumn(d);
    return (item->flags & LVIF_CHECKCLICK) && first && 0 < px && px < first->width;
}

// Ticks or clears the row's check box, as a click on it does.
void ToggleCheck(HWND hwnd, ListViewData* d, ListViewItem* item, int position) {
    ListViewColumn* first = LvFirstColumn(d);
    first->checkState = 2;
    if (item->checked) {
        item->checked = 0;
        LvInvalidateRow(d, item, FALSE);
        Notify(hwnd, LVN_UNCHECKED, static_cast<DWORD_PTR>(position));
    } else if (!d->checkLock) {
        item->checked = 1;
        LvInvalidateRow(d, item, FALSE);
        Notify(hwnd, LVN_CHECKED, static_cast<DWORD_PTR>(position));
    }
}

void ClickCheck(HWND hwnd, ListViewData* d, ListViewItem* item, int position, int px) {
    if (OnCheckBox(d, item, px)) ToggleCheck(hwnd, d, item, position);
}

void ClickCells(HWND hwnd, ListViewData* d, ListViewItem* item, int position, int px) {
    ListViewLink* cl = item->cells.next;
    int n = 0;
    for (ListViewColumn* c = Column(d, d->columns.link.next); c && cl != &item->cells;
         c = Column(d, c->link.next), cl = cl->next, ++n) {
        if (!(c->x < px && px < c->x + c->width)) continue;
        const auto* cell = reinterpret_cast<const ListViewSubItem*>(cl);
        if (cell->flags & LVFLAG_BITMAP) {
            const auto* image = static_cast<const Bitmap*>(cell->image);
            if ((c->flags & (LVHF_CENTERALIGN | LVHF_RIGHTALIGN)) || !image ||
                px >= c->x + static_cast<int>(image->w))
                continue;
        }
        Notify(hwnd, LVN_CELLCLICK + n, static_cast<DWORD_PTR>(position));
    }
}

void PressRow(HWND hwnd, ListViewData* d, Point16 p) {
    int position = -1;
    ListViewItem* item = RowAt(d, p, &position);
    if (!item) {
        Notify(hwnd, LVN_CLICKOUTSIDE, 0);
        return;
    }
    if (!item->enabled) return;
    if (GetWindowStyle(hwnd) & LVS_UPNOTIFY) d->state |= LVST_ROWPRESSED;
    const int px = ContentX(d, p.x);
    ClickFoldSign(hwnd, d, item, px);
    ClickCheck(hwnd, d, item, position, px);
    ClickCells(hwnd, d, item, position, px);
}

void ButtonDown(HWND hwnd, ListViewData* d, LPARAM lParam) {
    if (GetCapture() == hwnd) return;
    const Point16 p = PointOf(lParam);
    SetCapture(hwnd);
    d->state |= LVST_CAPTURED;
    if (d->headerHeight > 0) {
        if (ListViewColumn* col = HeaderCellAt(d, p)) {
            PressHeaderCell(hwnd, d, col);
            return;
        }
        const int border = BorderAt(d, p);
        if (border >= 0) {
            d->state |= LVST_RESIZING;
            d->resizeColumn = border;
            return;
        }
    }
    PressRow(hwnd, d, p);
}

// ---- Releases and moves ----

void ReleaseHeader(HWND hwnd, ListViewData* d, Point16 p) {
    d->state &= ~(LVST_HEADPRESSED | LVST_INHEAD);
    ListViewColumn* col = d->pressedColumn;
    if (!col || HeaderCellAt(d, p) != col) return;
    col->sortState = col->sortState == 2 ? 1 : 2;
    if (!(GetWindowStyle(hwnd) & LVS_TREEVIEW)) {
        d->sortColumn = LvColumnIndex(d, col);
        LvSort(hwnd, d, col->compare, col->sortState);
    }
    if (col->compare) InvalidateRect(hwnd, nullptr, TRUE);
}

void ButtonUp(HWND hwnd, ListViewData* d, LPARAM lParam) {
    const Point16 p = PointOf(lParam);
    if (GetCapture() == hwnd && (d->state & LVST_CAPTURED)) {
        d->state &= ~LVST_CAPTURED;
        ReleaseCapture();
    }
    if (d->state & LVST_HEADPRESSED) {
        ReleaseHeader(hwnd, d, p);
    } else if (d->state & LVST_RESIZING) {
        d->state &= ~LVST_RESIZING;
        d->resizeColumn = -1;
        scrolled_set_cont_width(hwnd, &d->svdata.scrdata, d->totalWidth);
        // The rows follow the new widths.
        InvalidateRect(hwnd, nullptr, TRUE);
    } else if ((d->state & LVST_ROWPRESSED) && (GetWindowStyle(hwnd) & LVS_UPNOTIFY)) {
        d->state &= ~LVST_ROWPRESSED;
        if (EnabledRowAt(d, p)) Notify(hwnd, LVN_ITEMCLICK, static_cast<DWORD_PTR>(d->caretColumn));
    }
}

LRESULT Move(HWND hwnd, ListViewData* d, LPARAM lParam, bool* stop) {
    const Point16 p = PointOf(lParam);
    if ((d->state & LVST_HEADPRESSED) && GetCapture() == hwnd) {
        ListViewColumn* col = d->pressedColumn;
        if (!col) {
            *stop = true;
            return -1;
        }
        const bool in = HeaderCellAt(d, p) == col;
        Rect rc = HeaderCellRect(d, col);
        if (in && !(d->state & LVST_INHEAD)) {
            d->state |= LVST_INHEAD;
            InvalidateRect(hwnd, &rc, TRUE);
        } else if (!in && (d->state & LVST_INHEAD)) {
            d->state &= ~LVST_INHEAD;
            rc.left -= 1;
            rc.right += 1;
            InvalidateRect(hwnd, &rc, TRUE);
        }
    } else if (d->state & LVST_RESIZING) {
        ListViewColumn* col = LvColumnAt(d, d->resizeColumn);
        const int contX = d->svdata.scrdata.contX;
        if (col && p.x - 1 >= col->x - contX + 10) {
            LvSetColumnWidth(d, col, p.x + contX - col->x);
            HDC hdc = GetClientDC(hwnd);
            LvDrawHeader(hwnd, d, hdc);
            ReleaseDC(hdc);
        }
    }
    return 0;
}

// ---- Keys, focus, caret ----

// Space ticks the check box of the current row, as a click on it does.
void SpaceOnRow(HWND hwnd, ListViewData* d) {
    ItemListItem* row = d->svdata.ilist.current;
    ListViewItem* item = LvItemOf(row);
    if (!item || !item->enabled || !(item->flags & LVIF_CHECKCLICK) || !LvFirstColumn(d)) return;
    ToggleCheck(hwnd, d, item, itemlist_get_item_index(&d->svdata.ilist, row));
}

// Every key is reported; the arrows along the list are its own straight
// away (the shared dialog code says so), so Enter starts no mode of keys.
// Where Left or Right takes the columns: just far enough to show whole the
// next column cut off at that edge (as far as the content goes); the
// visible origin itself when the columns cannot move that way.
int ColumnStop(ListViewData* d, bool right) {
    const ScrolledData& sd = d->svdata.scrdata;
    const int last = std::max(sd.contWidth - sd.visWidth, 0);
    int stop = right ? last : 0;
    for (ListViewColumn* c = Column(d, d->columns.link.next); c; c = Column(d, c->link.next)) {
        const int end = c->x + c->width;
        if (right && end > sd.contX + sd.visWidth) stop = std::min(stop, end - sd.visWidth);
        if (!right && c->x < sd.contX) stop = std::max(stop, c->x);
    }
    return std::clamp(stop, 0, last);
}

void KeyDown(HWND hwnd, ListViewData* d, WPARAM wParam, LPARAM lParam, bool* handled) {
    const DWORD_PTR params[2] = {wParam, static_cast<DWORD_PTR>(lParam)};
    Notify(hwnd, LVN_KEYDOWN, reinterpret_cast<DWORD_PTR>(params));
    const int key = static_cast<int>(wParam);
    if (key == kKeySpace) SpaceOnRow(hwnd, d);
    // Left and Right move the columns a column at a time (the scroll view
    // would page them by the whole width).
    if (key == kKeyLeft || key == kKeyRight) {
        const int x = ColumnStop(d, key == kKeyRight);
        if (x != d->svdata.scrdata.contX) SendMessage(hwnd, MSG_HSCROLL, SB_THUMBPOSITION, x);
        *handled = true;
    }
}

// The dialog code for the key a form is about to route (0: none): the
// columns take Left while some lie past the left edge and Right while some
// lie past the right edge; at either end the key moves on to the next
// field, as it does in a list whose columns all fit.
LRESULT DialogCode(ListViewData* d, WPARAM key) {
    const ScrolledData& sd = d->svdata.scrdata;
    const bool takes = (key == kKeyLeft && sd.contX > 0) || (key == kKeyRight && sd.contX + sd.visWidth < sd.contWidth);
    return takes ? g_listViewDlgCode | DLGC_WANTLEFTRIGHT : g_listViewDlgCode;
}

// The list shows its focus: its current row in the focus colour, or its
// header while no row is current.
void Focus(HWND hwnd, ListViewData* d, bool gained) {
    LvUpdateHilightPixel(hwnd, d);
    if (gained && !d->svdata.ilist.current)
        d->state |= LVST_HEADHILIGHT;
    else
        d->state &= ~LVST_HEADHILIGHT;
    InvalidateStrip(hwnd, d->headerHeight);
    ItemList* rows = &d->svdata.ilist;
    if (rows->current) itemlist_hilight_item(rows, rows->current);
}

void SetCaretPosition(HWND hwnd, ListViewData* d, int column, int offset) {
    d->caretColumn = column;
    d->caretOffset = offset;
    g_lvCaretShown = 1;
    const ListViewColumn* col = LvColumnAt(d, column);
    if (!(GetWindowStyle(hwnd) & LVS_WITHCARET) || !col) return;
    const int c = col->x - d->svdata.scrdata.contX + offset;
    Rect client{};
    GetClientRect(hwnd, &client);
    HideCaret(hwnd);
    if (c > client.right - client.left - 3) {
        SendMessage(hwnd, MSG_HSCROLL, kHScrollCaret, c);
        return;
    }
    SetCaretPos(hwnd, c, LvFontSize(hwnd) + 7);
    ShowCaret(hwnd);
}

void ReportRight(HWND hwnd, ListViewData* d, int message, WPARAM wParam, LPARAM lParam) {
    const Point16 p = PointOf(lParam);
    const DWORD_PTR params[2] = {wParam, static_cast<DWORD_PTR>(lParam)};
    const bool down = message == MSG_RBUTTONDOWN;
    if (HeaderCellAt(d, p))
        Notify(hwnd, down ? LVN_HEADRDOWN : LVN_HEADRUP, reinterpret_cast<DWORD_PTR>(params));
    else if (EnabledRowAt(d, p))
        Notify(hwnd, down ? LVN_ITEMRDOWN : LVN_ITEMRUP, reinterpret_cast<DWORD_PTR>(params));
}

// A double click acts on a row (the owner opens it), except on its check
// box: there every press toggles, however quickly it follows the last, so
// the second press of a pair comes as a press.
bool WantsDoubleClick(ListViewData* d, WPARAM message, LPARAM lParam) {
    if (message != MSG_LBUTTONDBLCLK) return false;
    const Point16 p = PointOf(lParam);
    const ListViewItem* item = EnabledRowAt(d, p);
    return item && !OnCheckBox(d, item, ContentX(d, p.x));
}

bool OverBorder(ListViewData* d, LPARAM lParam) {
    if (d->state & LVST_RESIZING) return true;
    return d->headerHeight > 0 && BorderAt(d, PointOf(lParam)) >= 0;
}

}  // namespace

void LvFollowCurrentRow(HWND hwnd, ListViewData* d) {
    HWND parent = GetParent(hwnd);
    const bool focused = parent && parent != HWND_INVALID && GetFocusChild(parent) == hwnd;
    const bool lit = focused && !d->svdata.ilist.current;
    if (lit == ((d->state & LVST_HEADHILIGHT) != 0)) return;
    d->state ^= LVST_HEADHILIGHT;
    InvalidateStrip(hwnd, d->headerHeight);
}

LRESULT LvInput(HWND hwnd, ListViewData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled) {
    *handled = false;
    switch (message) {
    case MSG_GETDLGCODE: *handled = true; return DialogCode(d, wParam);
    case MSG_KEYDOWN:
        KeyDown(hwnd, d, wParam, lParam, handled);
        return 0;
    case MSG_SETFOCUS: Focus(hwnd, d, true); break;
    case MSG_KILLFOCUS: Focus(hwnd, d, false); break;
    case MSG_SETCURSOR:
        if (OverBorder(d, lParam)) {
            SetCursorEx(GetSystemCursor(kSizeCursor), FALSE);
            *handled = true;
            return 0;
        }
        break;
    case MSG_HSCROLL: InvalidateStrip(hwnd, d->headerHeight + 2); break;
    case MSG_MBUTTONDOWN: SendMessage(hwnd, MSG_VSCROLL, SB_LINEDOWN, 0); break;
    case MSG_MBUTTONUP: SendMessage(hwnd, MSG_VSCROLL, SB_LINEUP, 0); break;
    case MSG_LBUTTONDOWN: ButtonDown(hwnd, d, lParam); break;
    case MSG_LBUTTONUP: ButtonUp(hwnd, d, lParam); break;
    case MSG_MOUSEMOVE: {
        bool stop = false;
        const LRESULT r = Move(hwnd, d, lParam, &stop);
        if (stop) {
            *handled = true;
            return r;
        }
        break;
    }
    case MSG_LBUTTONDBLCLK:
        if (EnabledRowAt(d, PointOf(lParam))) Notify(hwnd, LVN_ITEMDBCLK, 0);
        break;
    case MSG_WANTDBLCLK:
        *handled = true;
        return WantsDoubleClick(d, wParam, lParam) ? 1 : 0;
    case MSG_RBUTTONDOWN:
    case MSG_RBUTTONUP: ReportRight(hwnd, d, message, wParam, lParam); break;
    case LVM_SETCARETPOS:
        SetCaretPosition(hwnd, d, static_cast<int>(wParam), static_cast<int>(lParam));
        *handled = true;
        return 0;
    default: break;
    }
    return 0;
}
