// The "menubutton" class: its item list (a pool of five records, then the
// heap), the current item, the popup of all items and the painting. The
// down-arrow picture is the stock bitmap "downarrow", fetched once by the
// registration and shared by every menu button.
//
// Runs on the GUI thread that owns the control's main window; no locks.
#include <cstdlib>
#include <cstring>

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "text.h"
#include "window.h"
#include "controls/control_classes.h"

namespace {

// Set by RegisterMenuButtonControl before the class is added. While it is null, LayOut gives the
// arrow no size and Paint draws none.
const Bitmap* g_downArrow;

constexpr int WEC_3DBOX_NORMAL = 22;
constexpr int WEC_FGC_CONTROL_NORMAL = 29;
constexpr int WEC_FGC_CONTROL_DISABLED = 30;
constexpr int SYS_WHITE = 15;

// The record hangs on AddData2, which Create sets and Destroy zeroes, so the result is null
// outside that span and the window procedure tests it before use.
MenuButtonData* Data(HWND hwnd) { return reinterpret_cast<MenuButtonData*>(hwnd->AddData2); }

void Notify(HWND hwnd, int code) { NotifyParentEx(hwnd, hwnd->ID, code, 0); }

// ---- Item records ----

bool IsPoolEntry(const MenuButtonData* d, const MenuButtonEntry* e) {
    // The pool is one array, so the address alone tells a pool record from a heap one. poolEnd is
    // one past the last record.
    return e >= d->poolStart && e < d->poolEnd;
}

// Walks from the last record to the first, so the free list ends up in array order: with five
// records, TakeEntry hands out 0, 1, 2, 3, 4. Every next pointer in the pool is overwritten, so no
// pool record may still be in the item list when this runs.
void ChainPool(MenuButtonData* d) {
    d->freeList = nullptr;
    for (int i = d->poolSize - 1; i >= 0; --i) {
        d->poolStart[i].next = d->freeList;
        d->freeList = &d->poolStart[i];
    }
}

// Takes a pool record while one is free, then falls back to the heap. Both ways give a zeroed
// record: a reused one still holds the freed text pointer and the links of its former item. Null
// only when the heap is exhausted too.
MenuButtonEntry* TakeEntry(MenuButtonData* d) {
    MenuButtonEntry* e = d->freeList;
    if (e) {
        d->freeList = e->next;
        *e = {};
        return e;
    }
    return static_cast<MenuButtonEntry*>(std::calloc(1, sizeof(MenuButtonEntry)));
}

// Returns the record only; its text must have been freed or never set. A pool record goes to the
// head of the free list and is the next one taken, while a heap record goes back to the heap.
void GiveEntry(MenuButtonData* d, MenuButtonEntry* e) {
    if (IsPoolEntry(d, e)) {
        e->next = d->freeList;
        d->freeList = e;
    } else {
        std::free(e);
    }
}

// Frees all texts and the heap records but does not put pool records back on the free list. A
// caller that keeps the control alive must run ChainPool afterwards, as MBM_CLEARENTRIES does;
// Destroy frees the whole pool instead.
void FreeEntries(MenuButtonData* d) {
    for (MenuButtonEntry* e = d->first; e;) {
        // The link is read before the record is freed.
        MenuButtonEntry* next = e->next;
        FreeFixStr(e->text);
        if (!IsPoolEntry(d, e)) std::free(e);
        e = next;
    }
    d->first = nullptr;
    d->count = 0;
}

MenuButtonEntry* EntryAt(const MenuButtonData* d, int index) {
    // An index outside the list gives null, which Paint relies on to fall back to the caption when
    // nothing is selected.
    if (index < 0 || index >= d->count) return nullptr;
    MenuButtonEntry* e = d->first;
    for (int i = 0; i < index && e; ++i) e = e->next;
    return e;
}

// A copy of the caller's text (the shared empty string for NULL or an empty
// text); NULL when memory runs out.
char* CopyText(const char* text) {
    const size_t len = text ? std::strlen(text) : 0;
    // FixStrAlloc takes an int, so a length that would not fit, with room for the terminator, is
    // refused before the cast.
    if (len > static_cast<size_t>(INT32_MAX - 1)) return nullptr;
    char* copy = FixStrAlloc(static_cast<int>(len));
    // Nothing is copied for length 0, since that string is shared and must not be written to.
    // Otherwise len + 1 takes the terminator along.
    if (copy && len > 0) std::memcpy(copy, text, len + 1);
    return copy;
}

// ---- Inserting and deleting ----

// Links e in and returns its index.
int LinkSorted(MenuButtonData* d, MenuButtonEntry* e) {
    // An empty list has no first item to compare with: the new one is the head.
    if (!d->first || d->compare(e->text, d->first->text, SIZE_MAX) < 0) {
        // SIZE_MAX as the length makes a strncmp-like function compare the whole strings.
        e->next = d->first;
        d->first = e;
        return 0;
    }
    MenuButtonEntry* at = d->first;
    int index = 0;
    // Stops before the first later item that is not smaller than the new one. With "b", "d", "f"
    // and a new "e", it moves on to "d", stops at "f" and returns index 2. A text equal to the
    // head goes right behind the head.
    while (at->next && d->compare(at->next->text, e->text, SIZE_MAX) < 0) {
        at = at->next;
        ++index;
    }
    e->next = at->next;
    at->next = e;
    return index + 1;
}

int LinkAt(MenuButtonData* d, MenuButtonEntry* e, int position) {
    // A negative position or one past the end means append. The count does not yet include e, so
    // position == count is the place behind the last item and EntryAt(position - 1) finds a
    // record.
    if (position < 0 || position > d->count) position = d->count;
    if (position == 0) {
        e->next = d->first;
        d->first = e;
        return 0;
    }
    MenuButtonEntry* at = EntryAt(d, position - 1);
    e->next = at->next;
    at->next = e;
    return position;
}

// The record is taken first and the text copied second, so a failed copy only has to give the
// record back; the list and the count are untouched until both have succeeded. A null item inserts
// an empty text with no bitmap and data 0.
LRESULT InsertEntry(HWND hwnd, MenuButtonData* d, int position, const MenuButtonItem* item) {
    MenuButtonEntry* e = TakeEntry(d);
    if (!e) {
        Notify(hwnd, MBN_NOMEMORY);
        return MB_ERR_SPACE;
    }
    e->text = CopyText(item ? item->text : nullptr);
    if (!e->text) {
        GiveEntry(d, e);
        return MB_ERR_SPACE;
    }
    e->bmp = item ? item->bmp : nullptr;
    e->data = item ? item->data : 0;
    // With MBS_SORTED the caller's position is ignored; the returned index tells where the item
    // really went.
    const int index = (hwnd->Style & MBS_SORTED) ? LinkSorted(d, e) : LinkAt(d, e, position);
    ++d->count;
    return index;
}

LRESULT DeleteEntry(HWND hwnd, MenuButtonData* d, int index) {
    if (index < 0 || index >= d->count) return MB_INV_ENTRY;
    // Points at the link that leads to the item, so removing the head needs no case of its own.
    MenuButtonEntry** link = &d->first;
    for (int i = 0; i < index; ++i) link = &(*link)->next;
    MenuButtonEntry* e = *link;
    *link = e->next;
    FreeFixStr(e->text);
    GiveEntry(d, e);
    --d->count;
    // Deleting the current item clears the selection and the button shows its caption again.
    // Deleting one before it moves the index down to stay on the same item: with current 3,
    // deleting item 1 makes it 2.
    if (index == d->current) {
        d->current = MB_NO_SELECTION;
        UpdateWindow(hwnd, TRUE);
    } else if (d->current > 0 && index < d->current) {
        --d->current;
    }
    return MB_OKAY;
}

// Changes only the fields named in which. The position is kept even with MBS_SORTED, so a new text
// does not re-sort the list.
LRESULT SetEntry(HWND hwnd, MenuButtonData* d, int index, const MenuButtonItem* item) {
    MenuButtonEntry* e = EntryAt(d, index);
    if (!e || !item) return MB_INV_ENTRY;
    LRESULT result = MB_OKAY;
    if (item->which & MBIF_TEXT) {
        FreeFixStr(e->text);
        e->text = CopyText(item->text);
        if (!e->text) {
            // The old text is already gone, so the item falls back to the empty string and keeps a
            // valid pointer. The other fields are still applied, and the caller gets MB_ERR_SPACE.
            e->text = FixStrAlloc(0);
            result = MB_ERR_SPACE;
        }
    }
    if (item->which & MBIF_BITMAP) e->bmp = item->bmp;
    if (item->which & MBIF_DATA) e->data = item->data;
    if (index == d->current) InvalidateRect(hwnd, nullptr, TRUE);
    return result;
}

LRESULT GetEntry(const MenuButtonData* d, int index, MenuButtonItem* item) {
    const MenuButtonEntry* e = EntryAt(d, index);
    if (!e || !item) return MB_INV_ENTRY;
    // Hands out the control's own string, not a copy. It is valid only until the item is deleted
    // or its text replaced.
    if (item->which & MBIF_TEXT) item->text = e->text;
    if (item->which & MBIF_BITMAP) item->bmp = e->bmp;
    if (item->which & MBIF_DATA) item->data = e->data;
    return MB_OKAY;
}

// ---- Choosing ----

void Choose(HWND hwnd, MenuButtonData* d, int index) {
    // MSG_COMMAND passes its id less MB_ITEM_ID_BASE, so an id that belongs to no item falls
    // outside the range and is dropped here.
    if (index < 0 || index >= d->count) return;
    if (index != d->current) {
        d->current = index;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, MBN_SELCHANGE);
    }
    // Sent for a repeated choice of the current item too; MBN_SELCHANGE comes first and only on a
    // real change.
    Notify(hwnd, MBN_CHOSEN);
}

bool HasText(const MenuButtonEntry* e) { return e->text && e->text[0]; }

// The popup's record of item n; false for an item with neither text nor
// bitmap.
bool PopupItemOf(const MenuButtonEntry* e, int n, MenuItemInfo* info) {
    *info = {};
    // The id carries the list index; Choose gets it back by subtracting the same base.
    info->id = MB_ITEM_ID_BASE + n;
    if (HasText(e) && e->bmp) {
        info->type = MENU_TYPE_BMPTEXT;
        info->uncheckedBmp = info->checkedBmp = e->bmp;
        info->typeData = e->text;
    } else if (HasText(e)) {
        info->type = MENU_TYPE_TEXT;
        info->typeData = e->text;
    } else if (e->bmp) {
        info->type = MENU_TYPE_BITMAP;
        info->typeData = e->bmp;
    } else {
        return false;
    }
    return true;
}

// Builds a menu headed by the caption, with one entry per list item in list order. One item that
// cannot be shown or inserted gives up the whole popup, and an empty list yields null, so no blank
// menu opens.
HMENU BuildPopup(HWND hwnd, const MenuButtonData* d) {
    MenuItemInfo head{};
    head.type = MENU_TYPE_TEXT;
    head.typeData = const_cast<char*>(hwnd->Caption ? hwnd->Caption : "");
    HMENU menu = CreatePopupMenu(&head);
    if (!menu) return nullptr;
    int n = 0;
    for (const MenuButtonEntry* e = d->first; e; e = e->next, ++n) {
        MenuItemInfo info;
        if (!PopupItemOf(e, n, &info) || InsertMenuItem(menu, n, TRUE, &info) != 0) {
            DestroyMenu(menu);
            return nullptr;
        }
    }
    if (n == 0) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

void OpenMenuButtonMenu(HWND hwnd, MenuButtonData* d) {
    // One popup at a time: a second one would close the first, and the
    // close notice of the first would then destroy the popup being tracked.
    if (d->popup) return;
    HMENU menu = BuildPopup(hwnd, d);
    if (!menu) return;
    int x = 0, y = 0;
    ClientToScreen(hwnd, &x, &y);
    // A nonzero result means the popup did not open: the menu is destroyed at once and the parent
    // hears nothing. On success it is kept in d->popup until MSG_MENU_CLOSED or Destroy.
    if (TrackPopupMenu(GetPopupSubMenu(menu), 0, x, y, hwnd) != 0) {
        DestroyMenu(menu);
        return;
    }
    d->popup = menu;
    Notify(hwnd, MBN_MENUOPEN);
}

void MenuClosed(HWND hwnd, MenuButtonData* d) {
    if (!d->popup) return;
    DestroyMenu(d->popup);
    // Cleared before the notice goes out, so OpenMenuButtonMenu accepts a new popup from then on.
    d->popup = nullptr;
    Notify(hwnd, MBN_MENUCLOSE);
}

// ---- Layout and painting ----

struct Layout {
    Rect frame, text, arrow;
};

// Halves round toward minus infinity, also for negative sums.
int Half(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// Recomputed from the client area for each paint and each release, so drawing and hit testing
// agree. For a 100 by 24 client area and a 9 by 5 arrow on the right, R is 99 and B is 23: the
// text box is (4, 4, 82, 19) and the arrow (86, 9, 95, 14).
Layout LayOut(HWND hwnd) {
    Rect rc;
    GetClientRect(hwnd, &rc);
    const int L = rc.left, T = rc.top, R = rc.right - 1, B = rc.bottom - 1;
    const int aw = g_downArrow ? static_cast<int>(g_downArrow->w) : 0;
    const int ah = g_downArrow ? static_cast<int>(g_downArrow->h) : 0;
    Layout l;
    l.frame = {L, T, R, B};
    if (hwnd->Style & MBS_ARROWLEFT) {
        l.arrow = {L + 4, Half(T + B - ah), L + aw + 4, Half(T + B + ah)};
        l.text = {l.arrow.right + 4, T + 4, R - 4, B - 4};
    } else {
        l.text = {L + 4, T + 4, R - aw - 8, B - 4};
        l.arrow = {l.text.right + 4, Half(T + B - ah), R - 4, Half(T + B + ah)};
    }
    return l;
}

uint32_t TextFormat(uint32_t style) {
    switch (style & MBS_ALIGNMASK) {
    case MBS_TEXTRIGHT: return 0x26;
    case MBS_TEXTCENTER: return 0x25;
    default: return 0x24;
    }
}

// Puts the bitmap on the side of the text box next to the arrow and narrows that box in l, so it
// must run before PaintText. With arrow.left 86 and a bitmap 16 wide, x is 66 and text.right drops
// from 82 to 62, a gap of 4.
void PaintBitmap(HDC hdc, HWND hwnd, const Bitmap* bmp, Layout* l) {
    const int bw = static_cast<int>(bmp->w), bh = static_cast<int>(bmp->h);
    Rect& t = l->text;
    int y = Half(t.top + t.bottom - bh), h = bh;
    // A bitmap taller than the text box starts at its top and loses its lower rows; otherwise it
    // is centred.
    if (t.bottom - t.top < bh) {
        y = t.top;
        h = t.bottom - t.top;
    }
    int x;
    if (hwnd->Style & MBS_ARROWLEFT) {
        x = l->arrow.right + 4;
        t.left += bw + 4;
    } else {
        x = l->arrow.left - bw - 4;
        t.right -= bw + 4;
    }
    FillBoxWithBitmapPart(hdc, x, y, bw, h, 0, 0, bmp, 0, 0);
}

void PaintText(HDC hdc, HWND hwnd, const char* text, Rect t) {
    t.left += 2;
    if (!text || !text[0]) return;
    const uint32_t format = TextFormat(hwnd->Style);
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, hwnd->BkColor);
    if (hwnd->Style & STYLE_DISABLED) {
        // Disabled text is drawn twice: a white copy one pixel right and down, then the grey text
        // over it. The order matters, as the second drawing must lie on top.
        Rect shadow = {t.left + 1, t.top + 1, t.right + 1, t.bottom + 1};
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[SYS_WHITE]);
        DrawTextEx2(hdc, text, -1, &shadow, 0, format, nullptr);
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, GetWindowElementColorEx(hwnd, WEC_FGC_CONTROL_DISABLED));
    } else {
        SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, GetWindowElementColorEx(hwnd, WEC_FGC_CONTROL_NORMAL));
    }
    DrawTextEx2(hdc, text, -1, &t, 0, format, nullptr);
}

void Paint(HWND hwnd, const MenuButtonData* d) {
    HDC hdc = BeginPaint(hwnd);
    Layout l = LayOut(hwnd);
    const MenuButtonEntry* e = EntryAt(d, d->current);
    const char* text = e ? e->text : hwnd->Caption;
    const Bitmap* bmp = e ? e->bmp : nullptr;
    // The frame also fills the background, so it comes before the bitmap, text and arrow.
    if (!(hwnd->Style & MBS_FLAT))
        Draw3DControlFrameEx(hdc, hwnd, l.frame.left, l.frame.top, l.frame.right, l.frame.bottom, FRAME_FILL,
                             hwnd->BkColor);
    if (bmp && bmp->bits) PaintBitmap(hdc, hwnd, bmp, &l);
    PaintText(hdc, hwnd, text, l.text);
    if (g_downArrow && g_downArrow->bits)
        FillBoxWithBitmap(hdc, l.arrow.left, l.arrow.top, static_cast<int>(g_downArrow->w),
                          static_cast<int>(g_downArrow->h), g_downArrow);
    EndPaint(hwnd, hdc);
}

// ---- Input ----

bool Inside(const Rect& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

// The release of the capture's press: a screen point, however it is sent.
void ButtonUp(HWND hwnd, MenuButtonData* d, LPARAM screenPt) {
    // Without the capture the press did not start on this control, or the capture was lost since,
    // so the release is no click.
    if (GetCapture() != hwnd) return;
    ReleaseCapture();
    const LPARAM lParam = CaptureClientPoint(hwnd, screenPt);
    // The cast to 16 signed bits keeps points left of or above the control negative, so they miss
    // both boxes.
    const int x = static_cast<int16_t>(lParam & 0xFFFF);
    const int y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    const Layout l = LayOut(hwnd);
    // The arrow lies inside the frame and must be tested first, or its clicks would count as body
    // clicks.
    if (Inside(l.arrow, x, y)) OpenMenuButtonMenu(hwnd, d);
    else if (Inside(l.frame, x, y)) Notify(hwnd, MBN_BODYCLICK);
}

// ---- Life ----

LRESULT Create(HWND hwnd) {
    // Zeroed memory gives the empty list, the count of 0 and the null popup that the other
    // functions expect.
    auto* d = static_cast<MenuButtonData*>(std::calloc(1, sizeof(MenuButtonData)));
    if (!d) return -1;
    d->poolStart = static_cast<MenuButtonEntry*>(std::calloc(MB_POOL_SIZE, sizeof(MenuButtonEntry)));
    if (!d->poolStart) {
        std::free(d);
        return -1;
    }
    d->poolSize = MB_POOL_SIZE;
    d->poolEnd = d->poolStart + MB_POOL_SIZE;
    ChainPool(d);
    d->compare = std::strncmp;
    d->current = MB_NO_SELECTION;
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    return 0;
}

void Destroy(HWND hwnd, MenuButtonData* d) {
    if (d->popup) {
        // The desktop still tracks the popup: end that before its records go.
        // (Only one popup is tracked at a time, and an open one is ours.)
        SendMessage(__gui_hwnd_desktop, MSG_MENU_ENDTRACK, 0, 0);
        DestroyMenu(d->popup);
    }
    // Needs the pool bounds and the pool records, so it runs before the pool and the record are
    // freed.
    FreeEntries(d);
    std::free(d->poolStart);
    std::free(d);
    // Later messages find no record and go straight to the default procedure.
    hwnd->AddData2 = 0;
}

}  // namespace

LRESULT MenuButtonControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    // Null before MSG_CREATE has succeeded and after MSG_DESTROY; the cases below may rely on a
    // record.
    MenuButtonData* d = Data(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    const int index = static_cast<int>(wParam);
    switch (message) {
    case MSG_DESTROY: Destroy(hwnd, d); break;
    case MSG_LBUTTONDOWN: SetCapture(hwnd); break;
    case MSG_LBUTTONUP: ButtonUp(hwnd, d, lParam); break;
    case MSG_CHAR:
        if (wParam == ' ') OpenMenuButtonMenu(hwnd, d);
        break;
    case MSG_COMMAND: Choose(hwnd, d, index - MB_ITEM_ID_BASE); break;
    case MSG_MENU_CLOSED: MenuClosed(hwnd, d); break;
    case MSG_PAINT: Paint(hwnd, d); return 0;
    case MBM_INSERTENTRY: return InsertEntry(hwnd, d, index, reinterpret_cast<const MenuButtonItem*>(lParam));
    case MBM_DELETEENTRY: return DeleteEntry(hwnd, d, index);
    case MBM_CLEARENTRIES:
        FreeEntries(d);
        // FreeEntries has emptied the list, so every pool record can be chained as free again.
        ChainPool(d);
        d->current = MB_NO_SELECTION;
        InvalidateRect(hwnd, nullptr, TRUE);
        return MB_OKAY;
    case MBM_SETENTRY: return SetEntry(hwnd, d, index, reinterpret_cast<const MenuButtonItem*>(lParam));
    case MBM_GETENTRY: return GetEntry(d, index, reinterpret_cast<MenuButtonItem*>(lParam));
    case MBM_GETSELECTION: return d->current;
    // Answers the previous index, also when the new one is out of range and nothing changes.
    // Unlike Choose, it sends no notice to the parent.
    case MBM_SETSELECTION: {
        const int previous = d->current;
        if (index >= 0 && index < d->count) {
            d->current = index;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return previous;
    }
    case MBM_SETCOMPARE:
        // The order may only change while the list is empty, since LinkSorted relies on the
        // present items being sorted by the same function.
        if (d->count != 0 || lParam == 0) return MB_ERR_COMPARE;
        d->compare = reinterpret_cast<MbStrCmpFunc>(lParam);
        return MB_OKAY;
    default: break;
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

int RegisterMenuButtonControl() {
    g_downArrow = GetStockBitmap("downarrow", -1, -1);
    // A picture that did not load (or one configured as "none") is empty.
    if (!g_downArrow || !g_downArrow->bits) {
        g_downArrow = nullptr;
        return 0;
    }
    ControlClassDesc desc{};
    desc.name = "menubutton";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[WEC_3DBOX_NORMAL];
    desc.proc = MenuButtonControlProc;
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
