// The "ListView" control's painting: the header row (or the application's
// own header drawing), then the rows with their stripes, highlight, tree
// signs, images, check boxes, bars and texts; and the flush flag that keeps
// list-view paints off the screen while an application fills a list.
//
// No locks: painting runs on the control's thread; the flush flag is
// atomic, as EndPaint reads it on whichever GUI thread paints.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "control.h"
#include "controls/listview_internal.h"
#include "engine_port.h"
#include "gdi.h"
#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window.h"
#include "window/window_internal.h"

std::atomic<int> g_lvFlushEnabled{1};

int GetListViewFlushEnabled() { return g_lvFlushEnabled.load(); }

namespace {

constexpr int kWecCaptionDisabled = 5;
constexpr int kWecControlNormal = 29;
constexpr int kWecHilightNormal = 35;
constexpr int kDrawnCharsPause = 51;
// Pixels between a cell's text and the column's right border.
constexpr int kCellTextGap = 4;

// DrawTextEx2 formats: one line, vertically centred; left, centred, right.
constexpr uint32_t kFormatLeft = 0x24;
constexpr uint32_t kFormatCentre = 0x25;
constexpr uint32_t kFormatRight = 0x26;

Pixel Black() { return SysPixelIndex[16]; }

void SetFill(HDC hdc, Pixel pixel) {
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, pixel);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, pixel);
}

ListViewColumn* NextColumn(ListViewData* d, ListViewColumn* col) {
    ListViewLink* l = col ? col->link.next : d->columns.link.next;
    return l == &d->columns.link ? nullptr : reinterpret_cast<ListViewColumn*>(l);
}

void DrawHeaderText(HDC hdc, const ListViewColumn* col, int a, int headerHeight) {
    if (!col->text) return;
    const uint32_t format = (col->flags & LVHF_CENTERALIGN) ? kFormatCentre
                            : (col->flags & LVHF_RIGHTALIGN) ? kFormatRight
                                                              : kFormatLeft;
    Rect rc = {a + 2, 2, a + col->width - 4, headerHeight};
    DrawTextEx2(hdc, col->text, -1, &rc, 0, format, nullptr);
}

void DrawHeaderColumn(HWND hwnd, ListViewData* d, HDC hdc, const ListViewColumn* col, int contX) {
    const int X = col->x - contX;
    const int hh = d->headerHeight;
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, Black());
    Rectangle(hdc, X + 1, 0, X + col->width - 1, hh);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, (d->state & LVST_HEADHILIGHT) ? GetWindowElementColorEx(hwnd, kWecHilightNormal)
                                                                    : GetWindowBkColor(hwnd));
    FillBox(hdc, X + 2, 1, col->width - 4, hh - 1);
    int a = X + 2;
    if (col->flags & LVCF_CHECKALL) {
        const Bitmap* box = LvUsable(g_lvCheckBitmap);
        if (!box) return;
        const int qw = static_cast<int>(box->w) / 2, qh = static_cast<int>(box->h) / 2;
        FillBoxWithBitmapPart(hdc, X + 2, (hh - qh) >> 1, qw, qh, 0, 0, box, col->checkState == 1 ? qw : 0, 0);
        a = X + static_cast<int>(box->w) + 2;
    } else if (col->flags & LVHF_FIXED) {
        a = col->x + 2;
    }
    DrawHeaderText(hdc, col, a, hh);
}

// The application draws the whole header when it gave both operations.
bool DrawApplicationHeader(HWND hwnd, ListViewData* d, HDC hdc, int contX) {
    if (!d->headerDrawBackground || !d->headerDrawColumn) return false;
    Rect client{};
    GetClientRect(hwnd, &client);
    const Rect back = {client.left, 0, client.right, d->headerHeight};
    d->headerDrawBackground(hwnd, 0, hdc, &back);
    int i = 0;
    for (ListViewColumn* col = NextColumn(d, nullptr); col; col = NextColumn(d, col), ++i) {
        const Rect rc = {col->x - contX - 1, 0, col->x + col->width - contX, d->headerHeight};
        d->headerDrawColumn(hwnd, i, hdc, &rc);
    }
    return true;
}

// ---- Rows ----

// The row's position, from the row drawn before it when that is its
// predecessor (a paint draws the rows in order).
int RowPosition(ListViewData* d, const ItemListItem* row) {
    int pos;
    if (d->drawnRow && d->drawnRow->next == row)
        pos = d->drawnPos + 1;
    else
        pos = itemlist_get_item_index(&d->svdata.ilist, row);
    d->drawnRow = row;
    d->drawnPos = pos;
    return pos;
}

struct CellBox {
    int left, top, right, bottom;
    int x;           // where the content goes on
    int textTop;     // the top before images and check boxes moved it
    int rowHeight;
};

// Tree indentation and the fold sign of the first cell.
void DrawTreeSign(HDC hdc, const ListViewItem* item, CellBox& c) {
    const Bitmap* fold = LvUsable(g_lvFoldBitmap);
    const int w = fold ? static_cast<int>(fold->w) : 0;
    c.x += fold ? item->depth * 2 * w : item->depth * 10;
    if (!item->firstChild) {
        c.x += fold ? 2 * w : 10;
        return;
    }
    const bool folded = (item->flags & LVIF_FOLD) != 0;
    const Bitmap* sign = fold ? LvUsable(folded ? g_lvFoldBitmap : g_lvUnfoldBitmap) : nullptr;
    const int boxTop = c.textTop + 2, boxBottom = c.bottom - 2;
    if (sign) {
        const int y = boxTop + (boxBottom - boxTop - static_cast<int>(sign->h)) / 2;
        FillBoxWithBitmap(hdc, c.x, y, static_cast<int>(sign->w), static_cast<int>(sign->h), sign);
        c.x += w;
    } else {
        Rect square = {c.x, boxTop, c.x + (boxBottom - boxTop), boxBottom};
        DrawTextEx2(hdc, folded ? "+" : "--", -1, &square, 0, kFormatLeft, nullptr);
    }
    c.x += fold ? w : 10;
}

void DrawCellImage(HDC hdc, const ListViewSubItem* cell, CellBox& c) {
    if (cell->flags & LVFLAG_BITMAP) {
        const Bitmap* bmp = LvUsable(static_cast<const Bitmap*>(cell->image));
        if (!bmp) return;
        const int h = std::min(static_cast<int>(bmp->h), c.rowHeight);
        const int y = c.top + (c.rowHeight - h) / 2;
        FillBoxWithBitmapPart(hdc, c.x, y, static_cast<int>(bmp->w), h, 0, 0, bmp, 0, 0);
        c.x += static_cast<int>(bmp->w) + 2;
        c.top = y;
    } else if (cell->flags & LVFLAG_ICON) {
        auto icon = static_cast<HICON>(cell->image);
        int iw = 0, ih = 0;
        if (!icon || !GetIconSize(icon, &iw, &ih)) return;
        const int h = std::min(ih, c.rowHeight);
        const int y = c.top + (c.rowHeight - h) / 2;
        c.left += 2;
        DrawIcon(hdc, c.left, y, iw, h, icon);
        c.x = c.left + iw + 2;
        c.top = y;
    }
}

void DrawCellCheck(HDC hdc, const ListViewItem* item, CellBox& c) {
    const Bitmap* box = LvUsable(g_lvCheckBitmap);
    if (!box) {
        std::printf("no bmp_checkbox!!!!!\n");
        return;
    }
    const int qw = static_cast<int>(box->w) / 2, qh = static_cast<int>(box->h) / 2;
    const int h = std::min(qh, c.rowHeight);
    const int y = c.top + (c.rowHeight - h) / 2;
    c.left += 2;
    const int xo = !item->enabled ? 0 : item->checked ? qw : 0;
    const int yo = !item->enabled ? qh : 0;
    FillBoxWithBitmapPart(hdc, c.left, y, qw, h, 0, 0, box, xo, yo);
    c.x = c.left + static_cast<int>(box->w) * 3 / 4;
}

// A cell's text that is wider than its room ends in "..." there, clear of
// the next column's text, rather than being cut off against it.
void DrawCellText(HDC hdc, ListViewData* d, const ListViewColumn* col, const ListViewSubItem* cell,
                  const CellBox& c) {
    if (!cell->text || (cell->flags & LVFLAG_COMBOBOX)) return;
    const uint32_t format = (col->flags & LVCF_RIGHTALIGN) ? kFormatRight
                            : (col->flags & LVCF_CENTERALIGN) ? kFormatCentre
                                                               : kFormatLeft;
    Rect rc = {c.x, c.textTop + 2, c.right - kCellTextGap, c.bottom - 2};
    const int room = rc.right - rc.left;
    SIZE size{};
    GetTextExtentEx(hdc, cell->text, -1, &size, GetCurDispDev());
    if (size.cx <= room)
        DrawTextEx2(hdc, cell->text, -1, &rc, 0, format, nullptr);
    else if (room > 0)
        TextOutOmitted(hdc, rc.left, rc.top + (rc.bottom - rc.top - GetFontHeight(hdc)) / 2, cell->text, -1, room);
    // Long lists pause the engine now and then so that its own work goes on.
    d->drawnChars += static_cast<int>(std::strlen(cell->text));
    if (d->drawnChars >= kDrawnCharsPause) {
        d->drawnChars = 0;
        g_enginePort.DelayUs(10);
    }
}

void DrawCell(HWND hwnd, HDC hdc, ListViewData* d, const ListViewItem* item, const ListViewColumn* col,
              const ListViewSubItem* cell, bool first, bool current, int pos, const Rect* rowRc) {
    CellBox c{};
    c.left = rowRc->left + col->x;
    c.right = c.left + col->width + 1;
    c.top = c.textTop = rowRc->top;
    c.bottom = rowRc->bottom;
    c.rowHeight = rowRc->bottom - rowRc->top;
    const Pixel stripe = (pos & 1) ? GetWindowBkColor(hwnd) : Black();
    if (item->enabled) {
        SetFill(hdc, current ? d->hilightPixel : stripe);
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, cell->textPixel);
    } else {
        SetFill(hdc, stripe);
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, GetWindowElementColorEx(hwnd, kWecCaptionDisabled));
    }
    FillBox(hdc, c.left, c.top, c.right - c.left, c.bottom - c.top);
    c.x = c.left + 2;
    if (first) DrawTreeSign(hdc, item, c);
    DrawCellImage(hdc, cell, c);
    // A row whose first column toggles its check mark shows that mark there,
    // or a click would change what nobody can see.
    if ((cell->flags & LVFLAG_CHECKBOX) || (first && (item->flags & LVIF_CHECKCLICK))) DrawCellCheck(hdc, item, c);
    if (cell->flags & LVFLAG_BAR) {
        SetDCAttr(hdc, DC_ATTR_BK_COLOR, Black());
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, cell->barPixel);
        FillBox(hdc, c.left + cell->barStart, c.top, cell->barEnd - cell->barStart, c.bottom - c.top);
    }
    DrawCellText(hdc, d, col, cell, c);
}

}  // namespace

void LvDrawHeader(HWND hwnd, ListViewData* d, HDC hdc) {
    const int contX = d->svdata.scrdata.contX;
    if (DrawApplicationHeader(hwnd, d, hdc, contX)) return;
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, GetWindowBkColor(hwnd));
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, GetWindowElementColorEx(hwnd, kWecControlNormal));
    for (ListViewColumn* col = NextColumn(d, nullptr); col; col = NextColumn(d, col))
        DrawHeaderColumn(hwnd, d, hdc, col, contX);
    Rect client{};
    GetClientRect(hwnd, &client);
    const int right = client.right - client.left;
    const int x = d->totalWidth - contX;
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, Black());
    Rectangle(hdc, x + 1, 0, right + 2, d->headerHeight);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, GetWindowBkColor(hwnd));
    FillBox(hdc, x + 2, 1, right + contX - d->totalWidth - 1, d->headerHeight - 1);
}

void LvDrawRow(HWND hwnd, ItemListItem* row, HDC hdc, const Rect* rc) {
    ListViewData* d = LvData(hwnd);
    ListViewItem* item = LvItemOf(row);
    if (!d || !item || !rc) return;
    ItemList* rows = &d->svdata.ilist;
    const int pos = RowPosition(d, row);
    const bool current = item->enabled && rows->current == row && !(GetWindowStyle(hwnd) & LVS_NOHILIGHT);
    ListViewLink* cl = item->cells.next;
    ListViewColumn* col = NextColumn(d, nullptr);
    for (bool first = true; col && cl != &item->cells; col = NextColumn(d, col), cl = cl->next, first = false)
        DrawCell(hwnd, hdc, d, item, col, reinterpret_cast<ListViewSubItem*>(cl), first, current, pos, rc);
    if (!itemlist_get_next_item(rows, row)) {
        Rect client{};
        GetClientRect(hwnd, &client);
        if (rc->bottom < client.bottom - client.top) {
            SetFill(hdc, GetWindowBkColor(hwnd));
            FillBox(hdc, 0, rc->bottom, client.right - client.left, client.bottom - client.top - rc->bottom);
        }
    }
}

void LvPaint(HWND hwnd, ListViewData* d) {
    HDC hdc = BeginPaint(hwnd);
    const int font = GetCurDispDev() == GetMainDispDev() ? 3 : 6;
    if (g_SysLogFont[font]) SelectFont(hdc, g_SysLogFont[font]);
    if (d->headerHeight > 0) LvDrawHeader(hwnd, d, hdc);
    // The rows pass draws every visible row, whatever part was invalid.
    SelectClipRect(hdc, nullptr);
    d->drawnRow = nullptr;
    scrollview_draw(hwnd, hdc, &d->svdata);
    d->drawnRow = nullptr;
    EndPaint(hwnd, hdc);
}
