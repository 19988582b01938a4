// The "newtoolbar" class: buttons drawn from the cells of one image (a row
// of cells a button; the columns are normal, hot, pressed and disabled),
// separators and breaks laid out in rows (or columns), texts beside or
// below, check buttons and menu areas handed to a callback. The items are a
// doubly linked list in adding order; the image belongs to the caller.
//
// Runs on the GUI thread that owns the control's main window; no locks.
#include <algorithm>
#include <cstdlib>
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

// Implements a toolbar window class whose procedure keeps one NewToolbarData record, with its list
// of items, in the window's AddData2 from creation to destruction. An item is placed from the one
// before it as it is appended, so a change that alters widths has to go through Relayout. Mouse
// handling mostly sets the hot item and the pressed flag and invalidates; the next paint turns
// that state into an image column and frames. A click counts when press and release fall on the
// same item, with the mouse captured in between, and ends in the item's callback or a notification
// to the parent.
constexpr int WEC_FGC_CONTROL_NORMAL = 29;
constexpr int WEC_CONTROL_DEF = 28;
constexpr int SYS_DARKGREY = 7;
constexpr int SYS_WHITE = 15;
constexpr int SYS_BLACK = 16;

// Null before a successful MSG_CREATE and after MSG_DESTROY; the window procedure tests for that
// once, so the helpers below take a valid record.
NewToolbarData* Data(HWND hwnd) { return reinterpret_cast<NewToolbarData*>(hwnd->AddData2); }

// The flags word holds the kind and the NTBIS_ state bits together, so a kind may only be compared
// after masking.
int Kind(const NewToolbarItem* item) { return item->flags & NTBK_MASK; }
bool IsButton(const NewToolbarItem* item) {
    const int k = Kind(item);
    return k == NTBK_PUSH || k == NTBK_MENU || k == NTBK_CHECK;
}
bool IsBreak(const NewToolbarItem* item) { return Kind(item) == NTBK_BREAK; }
bool Vertical(const NewToolbarData* d) { return d->style & NTBS_VERTICAL; }
bool TextBelow(const NewToolbarData* d) { return (d->style & NTBS_TEXT) && !(d->style & NTBS_TEXTBESIDE); }

// Right and bottom are outside, so an empty rectangle, such as a break's, contains no point.
bool Inside(const Rect& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

// ---- Texts ----

// A text of more than NTB_TEXT_LEN bytes is cut at the last character
// boundary within them (by the control's font), so that no two-byte
// character is split; only the first NTB_TEXT_LEN + 1 bytes of the caller's
// text are ever read.
void StoreText(HWND hwnd, char (&out)[NTB_TEXT_LEN + 1], const char* text) {
    // Looking one byte past the limit is enough to tell a text that just fits from one that is too
    // long.
    const size_t len = text ? strnlen(text, NTB_TEXT_LEN + 1) : 0;
    if (len <= NTB_TEXT_LEN) {
        if (len) std::memcpy(out, text, len);
        out[len] = '\0';
        return;
    }
    const LogFont* font = GetWindowFont(hwnd);
    int cut = 0;
    while (cut < NTB_TEXT_LEN) {
        int n = font ? GetFirstMCharLen(font, text + cut, NTB_TEXT_LEN + 1 - cut) : 1;
        // A length of 0 or less counts as one byte, so the loop always moves on and ends.
        if (n <= 0) n = 1;
        // The next character would cross the limit. With a limit of 5 and two-byte characters, cut
        // goes 2, 4 and stops there, leaving 4 bytes.
        if (cut + n > NTB_TEXT_LEN) break;
        cut += n;
    }
    std::memcpy(out, text, static_cast<size_t>(cut));
    out[cut] = '\0';
}

// A null tip is stored as an empty one; a longer tip is cut at NTB_TIP_LEN bytes.
void StoreTip(char (&out)[NTB_TIP_LEN + 1], const char* tip) {
    const size_t len = tip ? strnlen(tip, NTB_TIP_LEN) : 0;
    if (len) std::memcpy(out, tip, len);
    out[len] = '\0';
}

// The buffer must hold limit + 1 bytes, as the end mark is written after up to limit bytes of
// text. A null buffer is skipped.
void CopyOut(char* out, const char* from, size_t limit) {
    if (!out) return;
    const size_t len = strnlen(from, limit);
    std::memcpy(out, from, len);
    out[len] = '\0';
}

// ---- Layout ----

// The right edge of the column that ends at the break `brk`: its buttons'
// text edges with NTBS_TEXT, else its items' right edges.
int ColumnEdge(const NewToolbarData* d, const NewToolbarItem* brk) {
    int textEdge = 0, itemEdge = 0;
    bool anyText = false;
    // Walks back from the break to the one before it or to the list's head, so it works while the
    // item after the break is not linked yet.
    for (const NewToolbarItem* i = brk->prev; i && !IsBreak(i); i = i->prev) {
        itemEdge = std::max(itemEdge, i->rc_item.right);
        if ((d->style & NTBS_TEXT) && IsButton(i)) {
            textEdge = std::max(textEdge, i->rc_text.right);
            anyText = true;
        }
    }
    return anyText ? textEdge : itemEdge;
}

// Where the item starts; false for a break, which is placed whole here.
bool PlaceOrigin(const NewToolbarData* d, NewToolbarItem* item, const NewToolbarItem* p, int* left, int* top) {
    // Items start 9 pixels along the run and 3 across it, which keeps them clear of the double
    // lines PaintFrame draws at 2 and 5.
    const bool vertical = Vertical(d);
    if (IsBreak(item)) {
        int x = vertical ? 3 : 9, y = vertical ? 9 : 3;
        if (p && vertical) x = p->rc_item.right + 2;
        if (p && !vertical) y = p->rc_item.bottom + 2;
        // A break is an empty rectangle marking where the next row starts. In a horizontal bar
        // with cells 24 high and no text, the first row spans 3 to 28, the break stands at 30, and
        // the item after it takes 30 as its top.
        item->rc_item = {x, y, x, y};
        return false;
    }
    if (!p) {
        *left = vertical ? 3 : 9;
        *top = vertical ? 9 : 3;
    } else if (IsBreak(p)) {
        *left = vertical ? ColumnEdge(d, p) + 2 : 9;
        *top = vertical ? 9 : p->rc_item.top;
    } else {
        *left = vertical ? p->rc_item.left : p->rc_item.right + 2;
        *top = vertical ? p->rc_item.bottom + 2 : p->rc_item.top;
    }
    return true;
}

// Sets both rectangles of a button from its origin. Only with NTBS_TEXTBESIDE does the text's
// width count; a text below gets the width of the cell and the height of the font.
void SizeButton(HWND hwnd, const NewToolbarData* d, NewToolbarItem* item, int left, int top) {
    Rect& rc = item->rc_item;
    rc.left = left;
    rc.top = top;
    item->rc_text = {};
    if (!(d->style & NTBS_TEXT)) {
        rc.right = left + d->w_cell + 1;
        rc.bottom = top + d->h_cell + 1;
        return;
    }
    HDC hdc = GetClientDC(hwnd);
    if (d->style & NTBS_TEXTBESIDE) {
        SIZE size{};
        GetTextExtentEx(hdc, item->text, -1, &size, GetCurDispDev());
        rc.bottom = top + d->h_cell + 1;
        // From left 9 with a cell 24 wide, a text of 40 pixels spans 35 to 75 and the button ends
        // at 78.
        const int x = left + d->w_cell + 2;
        item->rc_text = {x, top, x + static_cast<int>(size.cx), rc.bottom};
        rc.right = item->rc_text.right + 3;
    } else {
        rc.right = left + d->w_cell + 1;
        const int y = top + d->h_cell + 2;
        item->rc_text = {left, y, rc.right, y + GetFontHeight(hdc)};
        rc.bottom = item->rc_text.bottom + 1;
    }
    ReleaseDC(hdc);
}

// Takes the predecessor as an argument instead of reading item->prev, because Append places an
// item before linking it. The predecessor must already be placed.
void PlaceItem(HWND hwnd, const NewToolbarData* d, NewToolbarItem* item, const NewToolbarItem* p) {
    int left = 0, top = 0;
    if (!PlaceOrigin(d, item, p, &left, &top)) return;
    if (IsButton(item)) {
        SizeButton(hwnd, d, item, left, top);
        return;
    }
    // The thickness runs along the bar; across it a separator is as long as a cell.
    const int thickness = (d->style & NTBS_THINSEPARATOR) ? 5 : 10;
    item->rc_text = {};
    item->rc_item = Vertical(d) ? Rect{left, top, left + d->w_cell, top + thickness}
                                : Rect{left, top, left + thickness, top + d->h_cell};
}

// Places the items again from the first, up to and including the first
// break that follows another item.
void Relayout(HWND hwnd, NewToolbarData* d) {
    for (NewToolbarItem* i = d->head; i; i = i->next) {
        PlaceItem(hwnd, d, i, i->prev);
        // A break at the very start has no predecessor and does not end the pass.
        if (IsBreak(i) && i->prev) break;
    }
}

// ---- Painting ----

void HLine(HDC hdc, int x0, int x1, int y, Pixel pixel) {
    // Both ends are part of the line, hence the + 1 in the length. A reversed range, as a very
    // small window gives, draws nothing.
    if (x1 < x0) return;
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, pixel);
    FillBox(hdc, x0, y, x1 - x0 + 1, 1);
}

void VLine(HDC hdc, int x, int y0, int y1, Pixel pixel) {
    if (y1 < y0) return;
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, pixel);
    FillBox(hdc, x, y0, 1, y1 - y0 + 1);
}

// R and B are the last pixel column and row, not the size. Each dark line has a white one beside
// it, which gives an engraved look.
void PaintFrame(HDC hdc, const NewToolbarData* d, int R, int B) {
    const Pixel dark = SysPixelIndex[SYS_DARKGREY], white = SysPixelIndex[SYS_WHITE];
    if (Vertical(d)) {
        VLine(hdc, 0, 0, B, dark);
        VLine(hdc, 1, 0, B, white);
        VLine(hdc, R - 1, 0, B, dark);
        VLine(hdc, R, 0, B, white);
        // Two short double lines at the start of the bar, at 2 and 3 and at 5 and 6, before the
        // first item at 9.
        for (int y : {2, 5}) {
            HLine(hdc, 3, R - 4, y, dark);
            HLine(hdc, 3, R - 4, y + 1, white);
        }
        return;
    }
    HLine(hdc, 0, R, 0, dark);
    HLine(hdc, 0, R, 1, white);
    HLine(hdc, 0, R, B - 1, dark);
    HLine(hdc, 0, R, B, white);
    for (int x : {2, 5}) {
        VLine(hdc, x, 3, B - 4, dark);
        VLine(hdc, x + 1, 3, B - 4, white);
    }
}

// The largest text right edge of the buttons in the separator's column.
int ColumnTextRight(const NewToolbarData* d, const NewToolbarItem* sep) {
    // Looks both ways from the separator up to the nearest breaks, since buttons after it widen
    // the column as well. Without NTBS_TEXT or without any button the separator's own edge is
    // returned.
    int edge = sep->rc_item.right;
    if (!(d->style & NTBS_TEXT)) return edge;
    bool any = false;
    int best = 0;
    auto look = [&](const NewToolbarItem* i) {
        if (!IsButton(i)) return;
        best = any ? std::max(best, i->rc_text.right) : i->rc_text.right;
        any = true;
    };
    for (const NewToolbarItem* i = sep->prev; i && !IsBreak(i); i = i->prev) look(i);
    for (const NewToolbarItem* i = sep->next; i && !IsBreak(i); i = i->next) look(i);
    return any ? best : edge;
}

void PaintSeparator(HDC hdc, const NewToolbarData* d, const NewToolbarItem* item) {
    // A separator without the thin style is just empty space.
    if (!(d->style & NTBS_THINSEPARATOR)) return;
    const Rect& rc = item->rc_item;
    const Pixel dark = SysPixelIndex[SYS_DARKGREY], white = SysPixelIndex[SYS_WHITE];
    if (Vertical(d)) {
        // The line follows the column's texts rather than the separator's own rectangle, which is
        // only one cell wide.
        const int m = ColumnTextRight(d, item);
        HLine(hdc, rc.left, m - 6, rc.top + 1, dark);
        HLine(hdc, rc.left, m - 6, rc.top + 2, white);
    } else {
        VLine(hdc, rc.left + 1, rc.top, rc.bottom, dark);
        VLine(hdc, rc.left + 2, rc.top, rc.bottom - 3, white);
    }
}

// The image column of a button's present look.
int CellColumn(const NewToolbarData* d, const NewToolbarItem* item) {
    // The order of the tests is the priority: disabled, then checked, then hot. An image with
    // fewer columns falls back to a look it has, so a checked button takes column 2 of three,
    // column 1 of two and column 0 of one.
    const int cols = d->nr_cols;
    if (item->flags & NTBIS_DISABLED) return cols == 4 ? 3 : 0;
    if (item->flags & NTBIS_CHECKED) return cols >= 3 ? 2 : (cols == 2 ? 1 : 0);
    if (item != d->hot) return 0;
    // The pressed flag belongs to the whole bar and is read for the hot item alone, which
    // ButtonDown has set to the item under the press.
    if (d->pressed) return cols > 2 ? 2 : 0;
    return cols == 1 ? 0 : 1;
}

void PaintHotFrame(HDC hdc, const NewToolbarData* d, const NewToolbarItem* item) {
    const Rect& rc = item->rc_item;
    // With the text below, the frame goes round the picture only; otherwise it takes in the whole
    // item.
    const int x1 = TextBelow(d) ? rc.left + d->w_cell : rc.right - 1;
    const int y1 = TextBelow(d) ? rc.top + d->h_cell : rc.bottom - 1;
    Pixel light = SysPixelIndex[SYS_WHITE], shade = SysPixelIndex[SYS_DARKGREY];
    // Swapping the light and dark edges makes the raised frame look sunken while the button is
    // held.
    if (d->pressed) std::swap(light, shade);
    HLine(hdc, rc.left, x1, rc.top, light);
    VLine(hdc, rc.left, rc.top, y1, light);
    HLine(hdc, rc.left, x1, y1, shade);
    VLine(hdc, x1, rc.top, y1, shade);
}

void PaintButton(HDC hdc, HWND hwnd, const NewToolbarData* d, const NewToolbarItem* item) {
    const Rect& rc = item->rc_item;
    const int c = CellColumn(d, item);
    // Without pixels or a cell size the picture is left out, but outlines and text are still
    // drawn. Column 2 and bmp_cell 3 with cells of 24 by 24 read the image from (48, 72).
    if (d->image && d->image->bits && d->w_cell > 0 && d->h_cell > 0)
        FillBoxWithBitmapPart(hdc, rc.left, rc.top, d->w_cell, d->h_cell, 0, 0, d->image, c * d->w_cell,
                              item->bmp_cell * d->h_cell);
    // An image of one column has no cell for the checked look, so a black outline shows it.
    if ((item->flags & NTBIS_CHECKED) && !(item->flags & NTBIS_DISABLED) && d->nr_cols == 1) {
        SetDCAttr(hdc, DC_ATTR_PEN_COLOR, SysPixelIndex[SYS_BLACK]);
        Rectangle(hdc, rc.left, rc.top, rc.left + d->w_cell, rc.top + d->h_cell);
    }
    if ((d->style & NTBS_HOTFRAME) && item == d->hot && !(item->flags & NTBIS_DISABLED))
        PaintHotFrame(hdc, d, item);
    if ((d->style & NTBS_TEXT) && item->text[0]) {
        // A copy, because the item is constant here and the drawing call takes a pointer to a
        // changeable rectangle.
        Rect t = item->rc_text;
        SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, GetWindowElementColorEx(hwnd, WEC_FGC_CONTROL_NORMAL));
        DrawTextEx2(hdc, item->text, -1, &t, 0, (d->style & NTBS_TEXTBESIDE) ? 0x24 : 0x25, nullptr);
    }
}

void Paint(HWND hwnd, const NewToolbarData* d) {
    HDC hdc = BeginPaint(hwnd);
    Rect rc;
    GetClientRect(hwnd, &rc);
    PaintFrame(hdc, d, rc.right - 1, rc.bottom - 1);
    for (const NewToolbarItem* i = d->head; i; i = i->next) {
        if (IsBreak(i)) {
            // Only a bar with NTBS_WRAP shows more than its first row or column; without it,
            // painting ends at the first break.
            if (d->style & NTBS_WRAP) continue;
            break;
        }
        if (Kind(i) == NTBK_SEPARATOR) PaintSeparator(hdc, d, i);
        else PaintButton(hdc, hwnd, d, i);
    }
    EndPaint(hwnd, hdc);
}

// ---- Items ----

void InvalidateItem(HWND hwnd, const NewToolbarItem* item) { InvalidateRect(hwnd, &item->rc_item, TRUE); }

// Ids are not checked for being unique: with duplicates the item added first is the one found.
NewToolbarItem* FindItem(const NewToolbarData* d, int id) {
    for (NewToolbarItem* i = d->head; i; i = i->next)
        if (i->id == id) return i;
    return nullptr;
}

// Disabled items are passed over, so they become neither hot nor pressed.
NewToolbarItem* HitTest(const NewToolbarData* d, int x, int y) {
    for (NewToolbarItem* i = d->head; i; i = i->next)
        if (!(i->flags & NTBIS_DISABLED) && Inside(i->rc_item, x, y)) return i;
    return nullptr;
}

// Returns 0, or -1 without changing the list when there is no info or no memory. The list owns the
// new item until Destroy frees it; the texts are copied into it.
LRESULT Append(HWND hwnd, NewToolbarData* d, const NewToolbarItemInfo* info) {
    if (!info) return -1;
    auto* item = static_cast<NewToolbarItem*>(std::calloc(1, sizeof(NewToolbarItem)));
    if (!item) return -1;
    item->flags = info->flags;
    item->id = info->id;
    item->bmp_cell = info->bmp_cell;
    StoreText(hwnd, item->text, info->text);
    StoreTip(item->tip, info->tip);
    item->hotspot_proc = info->hotspot_proc;
    item->rc_hotspot = info->rc_hotspot;
    item->add_data = info->add_data;
    // Must come before the new tail is set, as d->tail is still the predecessor here.
    PlaceItem(hwnd, d, item, d->tail);
    item->prev = d->tail;
    if (d->tail) d->tail->next = item;
    else d->head = item;
    d->tail = item;
    ++d->nr_items;
    InvalidateItem(hwnd, item);
    return 0;
}

// Fills only the fields named in info->which. For texts and tips the caller supplies buffers of
// NTB_TEXT_LEN + 1 and NTB_TIP_LEN + 1 bytes; a null one is skipped.
LRESULT Query(const NewToolbarData* d, int id, NewToolbarItemInfo* info) {
    const NewToolbarItem* item = FindItem(d, id);
    if (!item || !info) return -1;
    if (info->which & NTBIF_FLAGS) info->flags = item->flags;
    if (info->which & NTBIF_ID) info->id = item->id;
    if (info->which & NTBIF_CELL) info->bmp_cell = item->bmp_cell;
    if (info->which & NTBIF_CALLBACK) {
        info->hotspot_proc = item->hotspot_proc;
        info->rc_hotspot = item->rc_hotspot;
    }
    if (info->which & NTBIF_ADDDATA) info->add_data = item->add_data;
    if (info->which & NTBIF_TEXT) CopyOut(info->text, item->text, NTB_TEXT_LEN);
    if (info->which & NTBIF_TIP) CopyOut(info->tip, item->tip, NTB_TIP_LEN);
    return 0;
}

// A text beside its picture changes the button's width and so moves its successors, which takes a
// new layout. A text below keeps its rectangle, so repainting that is enough; without NTBS_TEXT
// nothing visible changes.
void ChangeText(HWND hwnd, NewToolbarData* d, NewToolbarItem* item, const char* text) {
    StoreText(hwnd, item->text, text);
    if (!(d->style & NTBS_TEXT)) return;
    if (d->style & NTBS_TEXTBESIDE) {
        Relayout(hwnd, d);
        InvalidateRect(hwnd, nullptr, TRUE);
    } else {
        InvalidateRect(hwnd, &item->rc_text, TRUE);
    }
}

LRESULT Change(HWND hwnd, NewToolbarData* d, int id, const NewToolbarItemInfo* info) {
    NewToolbarItem* item = FindItem(d, id);
    if (!item || !info) return -1;
    if (info->which & NTBIF_FLAGS) {
        // Replaces the whole word, so the caller must pass the kind along with the state bits.
        item->flags = info->flags;
        InvalidateItem(hwnd, item);
    }
    if (info->which & NTBIF_ID) item->id = info->id;
    if (info->which & NTBIF_CELL) {
        item->bmp_cell = info->bmp_cell;
        InvalidateItem(hwnd, item);
    }
    if (info->which & NTBIF_CALLBACK) {
        item->hotspot_proc = info->hotspot_proc;
        item->rc_hotspot = info->rc_hotspot;
    }
    if (info->which & NTBIF_ADDDATA) item->add_data = info->add_data;
    if (info->which & NTBIF_TIP) StoreTip(item->tip, info->tip);
    if (info->which & NTBIF_TEXT) ChangeText(hwnd, d, item, info->text);
    return 0;
}

LRESULT Enable(HWND hwnd, NewToolbarData* d, int id, bool enable) {
    NewToolbarItem* item = FindItem(d, id);
    if (!item) return -1;
    const bool disabled = item->flags & NTBIS_DISABLED;
    // Already in the wanted state: success with no repaint. The toggle below relies on this test,
    // as it would otherwise turn the state the wrong way.
    if (disabled == !enable) return 0;
    item->flags ^= NTBIS_DISABLED;
    InvalidateItem(hwnd, item);
    return 0;
}

// Takes the image and its grid with the defaults. A grid of no rows or no
// columns gives cells of no size rather than a division by zero.
void TakeImage(NewToolbarData* d, const NewToolbarImageInfo* info) {
    d->image = info->image;
    d->nr_rows = info->nr_rows;
    // Never 0 after this line, so the division for w_cell needs no test of its own.
    d->nr_cols = info->nr_cols > 0 ? info->nr_cols : 4;
    const int w = d->image ? static_cast<int>(d->image->w) : 0;
    const int h = d->image ? static_cast<int>(d->image->h) : 0;
    // Sizes given by the caller win over the computed ones. An image of 96 by 120 with 5 rows and
    // neither columns nor sizes given has cells of 24 by 24.
    d->w_cell = info->w_cell > 0 ? info->w_cell : w / d->nr_cols;
    d->h_cell = info->h_cell > 0 ? info->h_cell : (d->nr_rows > 0 ? h / d->nr_rows : 0);
}

// ---- Mouse ----

void ButtonDown(HWND hwnd, NewToolbarData* d, LPARAM lParam) {
    // The halves are read as signed 16-bit values, so that points left of or above the client area
    // stay negative.
    NewToolbarItem* item = HitTest(d, static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>(lParam >> 16));
    // While one button is held, a press of the other is ignored and the first item stays the
    // pressed one.
    if (!item || GetCapture() == hwnd) return;
    // The capture brings the release here even when it happens outside the toolbar.
    SetCapture(hwnd);
    d->hot = item;
    d->pressed = 1;
    InvalidateItem(hwnd, item);
}

// Ends a completed click in one of two ways: the callback, for a point in a menu button's hotspot,
// or a notification to the parent. The point comes twice, on the screen for the callback and in
// the client area for the test.
void ClickItem(HWND hwnd, NewToolbarItem* item, bool right, int sx, int sy, int x, int y) {
    const Rect& rc = item->rc_item;
    const Rect& area = item->rc_hotspot;
    // The hotspot is stored relative to the item's corner, so it stays right when the item is
    // moved by a new layout.
    const Rect menuArea = {rc.left + area.left, rc.top + area.top, rc.left + area.right, rc.top + area.bottom};
    if (Kind(item) == NTBK_MENU && item->hotspot_proc && Inside(menuArea, x, y)) {
        Rect screen = rc;
        ClientToScreen(hwnd, &screen.left, &screen.top);
        ClientToScreen(hwnd, &screen.right, &screen.bottom);
        // The item is used again after the call, so the callback must not destroy the toolbar.
        item->hotspot_proc(hwnd, item->id, &screen, sx, sy);
        InvalidateItem(hwnd, item);
        return;
    }
    // Toggled before the notification, so that a parent asking for the flags in response gets the
    // new state. A right click leaves the check alone.
    if (!right && Kind(item) == NTBK_CHECK) item->flags ^= NTBIS_CHECKED;
    // A right click is told apart by a bit added to the id, so ids must leave NTB_RIGHT_CLICK
    // free.
    NotifyParentEx(hwnd, hwnd->ID, right ? (item->id | NTB_RIGHT_CLICK) : item->id, 0);
    InvalidateItem(hwnd, item);
}

// The release of the capture's press: a screen point, however it is sent.
void ButtonUp(HWND hwnd, NewToolbarData* d, LPARAM screenPt, bool right) {
    // Cleared even if the capture has gone elsewhere, so that the button does not stay drawn as
    // pressed.
    d->pressed = 0;
    if (GetCapture() != hwnd) return;
    // Released before the click is handled, so the callback or the parent does not run with the
    // mouse still held by the toolbar.
    ReleaseCapture();
    const int sx = static_cast<int16_t>(screenPt & 0xFFFF), sy = static_cast<int16_t>(screenPt >> 16);
    const LPARAM lParam = CaptureClientPoint(hwnd, screenPt);
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>(lParam >> 16);
    NewToolbarItem* item = HitTest(d, x, y);
    // Releasing on the pressed item completes the click and leaves it hot. Anywhere else the press
    // is dropped and the item goes back to its normal look.
    if (item && item == d->hot) {
        ClickItem(hwnd, item, right, sx, sy, x, y);
    } else if (d->hot) {
        InvalidateItem(hwnd, d->hot);
        d->hot = nullptr;
    }
}

void MouseMove(HWND hwnd, NewToolbarData* d, LPARAM lParam) {
    // During a press the hot item stays fixed, because ButtonUp compares the release with it.
    if (GetCapture() == hwnd) return;
    NewToolbarItem* item = HitTest(d, static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>(lParam >> 16));
    // Moving within one item repaints nothing; moving to another repaints the old and the new one.
    if (item && item != d->hot) {
        if (d->hot) InvalidateItem(hwnd, d->hot);
        d->hot = item;
        InvalidateItem(hwnd, item);
    } else if (!item && d->hot) {
        d->hot = nullptr;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void SizeChanging(HWND hwnd, const NewToolbarData* d, const Rect* proposed, Rect* result) {
    if (!proposed || !result) return;
    *result = *proposed;
    // A wrapping bar may take any size, so the proposal stands unchanged.
    if (d->style & NTBS_WRAP) return;
    if (!Vertical(d)) {
        // Cells 24 high give a bar of 30: the items span 3 to 28 and the frame's last two lines
        // follow at 28 and 29.
        result->bottom = result->top + d->h_cell + 6;
        if (TextBelow(d)) {
            const LogFont* font = GetWindowFont(hwnd);
            result->bottom += (font ? font->size : 0) + 2;
        }
    } else if (!(d->style & NTBS_TEXT)) {
        result->right = result->left + d->w_cell + 6;
    }
}

// ---- Life ----

LRESULT Create(HWND hwnd) {
    // The image is the creation's own record; without it there is nothing
    // to draw the buttons from, and the creation is refused.
    const auto* info = reinterpret_cast<const NewToolbarImageInfo*>(hwnd->AddData);
    if (!info) return -1;
    // Zeroed memory is the valid starting state: no items, no hot item, nothing pressed.
    auto* d = static_cast<NewToolbarData*>(std::calloc(1, sizeof(NewToolbarData)));
    if (!d) return -1;
    // The style is copied once, so layout and painting do not see later changes to the window's
    // style.
    d->style = hwnd->Style;
    TakeImage(d, info);
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    return 0;
}

void Destroy(HWND hwnd, NewToolbarData* d) {
    for (NewToolbarItem* i = d->head; i;) {
        // The link has to be read before its item is freed.
        NewToolbarItem* next = i->next;
        std::free(i);
        i = next;
    }
    std::free(d);
    // With the field cleared, later messages go straight to the default procedure.
    hwnd->AddData2 = 0;
}

}  // namespace

LRESULT NewToolbarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    // Handled before the record is fetched, as there is none yet. A failed creation returns -1 and
    // skips the default handling.
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    NewToolbarData* d = Data(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    const int id = static_cast<int>(wParam);
    switch (message) {
    // The record is gone after this, so the case may only go on to the default procedure.
    case MSG_DESTROY: Destroy(hwnd, d); break;
    case MSG_SIZECHANGING:
        SizeChanging(hwnd, d, reinterpret_cast<const Rect*>(wParam), reinterpret_cast<Rect*>(lParam));
        return 0;
    case MSG_FONTCHANGED: {
        // Widths of texts beside and heights of texts below come from the font, so the items are
        // placed again before the window is.
        Relayout(hwnd, d);
        const Rect rc = hwnd->Rect;
        MoveWindow(hwnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
        break;
    }
    case MSG_PAINT: Paint(hwnd, d); return 0;
    // Nothing is drawn outside the client area; the bar's edges are part of PaintFrame.
    case MSG_NCPAINT: return 0;
    // Points are read in the toolbar's client coordinates, the capture's
    // screen ones turned into them; a release is always a screen point.
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN: ButtonDown(hwnd, d, ClientMousePoint(hwnd, wParam, lParam)); break;
    case MSG_LBUTTONUP: ButtonUp(hwnd, d, lParam, false); break;
    case MSG_RBUTTONUP: ButtonUp(hwnd, d, lParam, true); break;
    case MSG_MOUSEMOVE: MouseMove(hwnd, d, ClientMousePoint(hwnd, wParam, lParam)); break;
    case MSG_MOUSEMOVEIN:
        // A wParam of 0 means the pointer has left the toolbar, after which no move message would
        // come to clear the hot item.
        if (wParam == 0 && d->hot) {
            InvalidateItem(hwnd, d->hot);
            d->hot = nullptr;
        }
        break;
    case NTBM_APPENDITEM: return Append(hwnd, d, reinterpret_cast<const NewToolbarItemInfo*>(lParam));
    case NTBM_QUERYITEM: return Query(d, id, reinterpret_cast<NewToolbarItemInfo*>(lParam));
    case NTBM_CHANGEITEM: return Change(hwnd, d, id, reinterpret_cast<const NewToolbarItemInfo*>(lParam));
    case NTBM_ENABLEITEM: return Enable(hwnd, d, id, lParam != 0);
    case NTBM_SETIMAGE:
        if (lParam == 0) return -1;
        TakeImage(d, reinterpret_cast<const NewToolbarImageInfo*>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    default: break;
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

int RegisterNewToolbarControl() {
    ControlClassDesc desc{};
    desc.name = "newtoolbar";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[WEC_CONTROL_DEF];
    desc.proc = NewToolbarControlProc;
    // Turns the class call's 0 for success into 1, and its errors into 0.
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
