// The "listbox" control: its records, the item pool and chain, the list-box
// messages and the scroll-bar bookkeeping. Input and painting are in
// listbox_view.cpp; both make one window procedure.
//
// Runs on the GUI thread that owns the control's main window; no locks.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/control_classes.h"
#include "config.h"
#include "controls/listbox_internal.h"
#include "gdi.h"
#include "text.h"
#include "window/window_internal.h"

// Null until RegisterListboxControl has loaded the picture.
const Bitmap* g_listboxCheckmark;
// Makes the text copies for AddItem and ReplaceText. A substitute must give room for length + 1
// bytes, return null on failure, and hand out memory that FreeFixStr can release, since the texts
// are released that way.
char* (*g_listboxTextAlloc)(int length) = FixStrAlloc;

namespace {

constexpr int WEC_3DBOX_LIGHT = 24;

// Size that a row has to fit, or 0 when the window has no font. Callers pass the result through
// SaneHeight or compare it with a height that is already at least 1.
int RowFontSize(HWND hwnd) {
    const LogFont* font = GetWindowFont(hwnd);
    const int own = font ? font->size : 0;
    if (!(hwnd->Style & LBS_LANGFONT)) return own;
    // Rows drawn in their language's font are as high as the tallest of
    // them, or one name runs into the next row; the list's own font draws
    // none of them (the Chinese interface's, taller than the names' fonts,
    // left no room for the fifteenth name on the language page).
    int size = 0;
    for (int tag = 1; tag <= LANG_BOX_STRINGS; ++tag)
        if (const LogFont* lang = LbLangFont(tag)) size = std::max(size, static_cast<int>(lang->size));
    // With no language font found, the list's own font decides after all.
    return size > 0 ? size : own;
}

// ---- Item records: the pool of 16, then the general heap ----

bool IsPoolRecord(const ListboxData* d, const ListboxItem* item) {
    // The address alone tells a pool record from a heap record, so no flag is kept. The range is
    // half open: poolEnd is one past the last record.
    return item >= d->poolStart && item < d->poolEnd;
}

// Rebuilds the free list from the back, so that record 0 is handed out first. It overwrites next
// in every pool record, so no pool record may still be linked in the item chain.
void ChainPool(ListboxData* d) {
    d->freeList = nullptr;
    for (int i = d->poolSize - 1; i >= 0; --i) {
        d->poolStart[i].next = d->freeList;
        d->freeList = &d->poolStart[i];
    }
}

// Takes a pool record while one is free, then falls back to the heap. Either way the record comes
// back zeroed, with null text and image; null means that the heap has no room either.
ListboxItem* TakeRecord(ListboxData* d) {
    ListboxItem* item = d->freeList;
    if (item) {
        // Unhook the record before it is cleared, because clearing wipes its next pointer.
        d->freeList = item->next;
        *item = {};
        return item;
    }
    return static_cast<ListboxItem*>(std::calloc(1, sizeof(ListboxItem)));
}

// Takes back only the record itself. The caller must have released the text and unlinked the item,
// since next is reused here for the free list.
void GiveRecord(ListboxData* d, ListboxItem* item) {
    if (IsPoolRecord(d, item)) {
        item->next = d->freeList;
        d->freeList = item;
    } else {
        std::free(item);
    }
}

// Releases texts and heap records but does not put pool records back on the free list, and leaves
// count and the position table alone. The caller has to run ChainPool and reset the counters, or
// free the whole structure.
void FreeAllItems(ListboxData* d) {
    for (ListboxItem* item = d->first; item;) {
        // Read next first: the record may be gone after the free below.
        ListboxItem* next = item->next;
        FreeFixStr(item->text);
        if (!IsPoolRecord(d, item)) std::free(item);
        item = next;
    }
    d->first = nullptr;
    // An empty chain counts as sorted, so sorted insertion can use its binary search again.
    d->chainSorted = true;
}

// Room in the position table for one item more; false when there is none.
bool RoomForOneMore(ListboxData* d) {
    if (d->count < d->orderRoom) return true;
    // Doubling a larger room would overflow int.
    if (d->orderRoom > INT_MAX / 2) return false;
    // The room goes 0, 64, 128, 256 and so on. The table starts as null, which realloc treats as a
    // first allocation.
    const int room = std::max(d->orderRoom * 2, 64);
    void* grown = std::realloc(d->order, sizeof(ListboxItem*) * static_cast<size_t>(room));
    // A failed realloc leaves the old block valid, so order and orderRoom still agree.
    if (!grown) return false;
    d->order = static_cast<ListboxItem**>(grown);
    d->orderRoom = room;
    return true;
}

// ---- Geometry ----

int ImageWidth(const ListboxItem* item) {
    // The image pointer is untyped; LBIF_IS_BITMAP alone decides whether it is read as a Bitmap or
    // an Icon, so flag and pointer must be set together.
    if (!item->image) return 0;
    if (item->flags & LBIF_IS_BITMAP) return static_cast<int>(static_cast<const Bitmap*>(item->image)->w);
    return static_cast<const Icon*>(item->image)->w;
}

// Pixels the row needs from its left edge. With check boxes, a 16-pixel icon and a text 50 pixels
// wide this is 15 + (16 + 2) + (50 + 2) = 85.
int ItemWidth(HWND hwnd, const ListboxItem* item) {
    int w = (hwnd->Style & LBS_CHECKBOX) ? 15 : 2;
    if ((hwnd->Style & LBS_USEICON) && item->image) w += ImageWidth(item) + 2;
    if (item->text && item->text[0]) {
        SIZE size{};
        HDC hdc = GetClientDC(hwnd);
        GetTabbedTextExtent(hdc, item->text, static_cast<int>(std::strlen(item->text)), &size);
        ReleaseDC(hdc);
        w += size.cx + 2;
    }
    return w;
}

// Measures every item again. AddItem can only widen maxItemWidth, so this is the way to shrink it
// after the widest item has gone.
void RecalcMaxWidth(HWND hwnd, ListboxData* d) {
    d->maxItemWidth = 0;
    for (const ListboxItem* item = d->first; item; item = item->next)
        d->maxItemWidth = std::max(d->maxItemWidth, ItemWidth(hwnd, item));
}

// A row height never below one pixel, so that the row counts stay defined
// whatever the font says.
int SaneHeight(int h) { return std::max(h, 1); }

// Counts whole rows only: a client area 100 pixels high with rows of 16 gives 6. It divides by
// itemHeight, which must therefore stay at 1 or more.
void RecalcVisible(HWND hwnd, ListboxData* d) {
    Rect rc;
    GetClientRect(hwnd, &rc);
    d->visibleCount = (rc.bottom - rc.top) / d->itemHeight;
    d->visibleWidth = rc.right - rc.left;
}

// Moves current into the visible rows.
void ClampCurrentToView(ListboxData* d) {
    // An empty list has no current item, and the clamp below would get an upper bound of -1.
    if (d->count == 0) {
        d->current = -1;
        return;
    }
    // With top 5, 4 visible rows and 7 items, last is 8 but the upper bound becomes 6, so current
    // ends up in 5 to 6. The std::max keeps one row in view when the window is lower than a row.
    const int last = d->top + std::max(d->visibleCount, 1) - 1;
    d->current = std::clamp(d->current, d->top, std::min(last, d->count - 1));
}

// ---- Adding ----

const char* TextOfParam(HWND hwnd, LPARAM lParam, const ListboxItemInfo** info) {
    *info = nullptr;
    // The style fixes what lParam points to: a ListboxItemInfo for lists with check boxes or
    // icons, a plain string for the others. Senders must follow the same rule, as nothing here can
    // tell the two apart.
    if (hwnd->Style & (LBS_CHECKBOX | LBS_USEICON)) {
        *info = reinterpret_cast<const ListboxItemInfo*>(lParam);
        return *info ? (*info)->text : nullptr;
    }
    return reinterpret_cast<const char*>(lParam);
}

// Where sorted insertion puts text: before the first item, when it comes
// before that one; else before the first later item it does not come after,
// or at the end.
int SortedPosition(const ListboxData* d, const char* text) {
    const int n = d->count;
    // SIZE_MAX lifts the length limit of the strncmp-style function, so whole texts are compared.
    auto after = [&](int p) { return d->compare(text, d->order[p]->text, SIZE_MAX) > 0; };
    // A text equal to the first item does not go before it; the search then starts at position 1.
    if (n == 0 || d->compare(text, d->order[0]->text, SIZE_MAX) < 0) return 0;
    int lo = 1, hi = n;
    // Binary search needs an ordered table. Once an item was placed by position or a text was
    // replaced, only the walk from the front still finds the first item that text does not come
    // after.
    if (!d->chainSorted) {
        while (lo < n && after(lo)) ++lo;
        return lo;
    }
    // With "b", "d", "f" and the new text "d": mid 2 is "f", so hi becomes 2; mid 1 is "d", not
    // before the new text, so hi becomes 1 and the new item goes in front of the old "d".
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (after(mid)) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// Links item in (room for it in the table made) and returns its index.
int LinkItem(ListboxData* d, ListboxItem* item, uint32_t style, int position) {
    // A sorted list ignores the position asked for; otherwise a position out of range, such as -1,
    // means the end.
    if (style & LBS_SORT) position = SortedPosition(d, item->text);
    else if (position < 0 || position > d->count) position = d->count;
    // Placement by position may break the order, except for the first item, which is in order by
    // itself.
    if (!(style & LBS_SORT) && d->count > 0) d->chainSorted = false;
    // The chain and the table hold the same items in the same order; both are changed here, and
    // the table supplies the predecessor without a walk.
    if (position == 0) {
        item->next = d->first;
        d->first = item;
    } else {
        ListboxItem* at = d->order[position - 1];
        item->next = at->next;
        at->next = item;
    }
    // The ranges overlap, hence memmove. d->count must still be the old count: with 5 items and
    // position 2, the 3 pointers at 2 to 4 move to 3 to 5.
    std::memmove(d->order + position + 1, d->order + position,
                 sizeof(ListboxItem*) * static_cast<size_t>(d->count - position));
    d->order[position] = item;
    return position;
}

// Obtains table room, record and text before it links anything, so a failure at any of these steps
// leaves the chain, the table and count as they were.
LRESULT AddItem(HWND hwnd, ListboxData* d, int message, WPARAM wParam, LPARAM lParam) {
    const ListboxItemInfo* info;
    const char* text = TextOfParam(hwnd, lParam, &info);
    // A plain list refuses an empty text; a list that passes ListboxItemInfo accepts one, since
    // its row can still show a mark or an image.
    if (!text || (!info && !text[0])) return LB_ERR_ARG;
    ListboxItem* item = RoomForOneMore(d) ? TakeRecord(d) : nullptr;
    if (!item) {
        LbNotify(hwnd, LBN_ERRSPACE);
        return LB_ERR_SPACE;
    }
    const size_t len = std::strlen(text);
    // The limit leaves room for the terminator within an int length.
    item->text = len <= INT_MAX - 1 ? g_listboxTextAlloc(static_cast<int>(len)) : nullptr;
    if (!item->text) {
        GiveRecord(d, item);
        return LB_ERR_SPACE;
    }
    // Nothing is copied for an empty text, so the allocator itself must return a terminated empty
    // string for length 0.
    if (len) std::memcpy(item->text, text, len + 1);
    // wParam serves twice: a value from 1 up becomes the item's tag, and for LB_INSERTSTRING it is
    // also the position.
    const int arg = static_cast<int>(wParam);
    item->tag = arg < 1 ? 0 : arg;
    item->flags = 0;
    if (message == LB_ADDSTRING) item->flags = LBIF_ADDED;
    else if (message == LB_ADDALTSTRING) item->flags = LBIF_ALT;
    else if (message == LB_ADDALLITEM) item->flags = LBIF_ALLCELL;
    // The caller's flags are translated into the record's own bits. If both check flags are given,
    // fully checked wins.
    if (info) {
        if (info->flags & LBIF_CHECKED) item->flags |= LBIF_MARK_CHECKED;
        else if (info->flags & LBIF_PARTCHECKED) item->flags |= LBIF_MARK_PARTLY;
        if (info->flags & LBIF_BITMAP) item->flags |= LBIF_IS_BITMAP;
        // Only the pointer is kept, so the image must outlive its use by the item; deleting an
        // item does not free it.
        item->image = (hwnd->Style & LBS_USEICON) ? info->image : nullptr;
    }
    const int index = LinkItem(d, item, hwnd->Style, message == LB_INSERTSTRING ? arg : -1);
    // Counted only now, because LinkItem works with the old count.
    ++d->count;
    d->maxItemWidth = std::max(d->maxItemWidth, ItemWidth(hwnd, item));
    // Everything from the new item down has shifted. A grid repaints by rows of LB_GRID_COLUMNS
    // cells.
    LbInvalidateFrom(hwnd, d, LbIsGrid(hwnd) ? index / LB_GRID_COLUMNS : index);
    LbUpdateScrollBars(hwnd, d, TRUE);
    return index;
}

// ---- Deleting and resetting ----

LRESULT DeleteItem(HWND hwnd, ListboxData* d, int index) {
    if (index < 0 || index >= d->count) return LB_ERR_ARG;
    ListboxItem* item = d->order[index];
    if (index == 0) d->first = item->next;
    else d->order[index - 1]->next = item->next;
    std::memmove(d->order + index, d->order + index + 1,
                 sizeof(ListboxItem*) * static_cast<size_t>(d->count - index - 1));
    // Measure while the text still exists. If this item set the maximum, the remaining ones have
    // to be measured again; the item is already out of the chain by then.
    const bool widest = ItemWidth(hwnd, item) >= d->maxItemWidth;
    FreeFixStr(item->text);
    GiveRecord(d, item);
    --d->count;
    if (widest) RecalcMaxWidth(hwnd, d);
    // The remaining items all fit, so the view goes back to the start.
    if (d->top != 0 && d->count <= d->visibleCount) {
        d->top = 0;
        LbInvalidateAll(hwnd);
    } else {
        // Invalidate before top changes. With top 5 and index 5 the whole list is repainted; if
        // top were already 4, row 4 would be left out although it now shows another item.
        LbInvalidateFrom(hwnd, d, LbIsGrid(hwnd) ? index / LB_GRID_COLUMNS : index);
        if (index <= d->top) d->top = std::max(d->top - 1, 0);
    }
    if (d->current >= d->count) d->current = d->count - 1;
    ClampCurrentToView(d);
    LbUpdateScrollBars(hwnd, d, TRUE);
    return 0;
}

// The items must be freed before ChainPool runs, since it overwrites the next pointers that
// FreeAllItems follows. The position table keeps its room for the next filling.
void ResetContent(HWND hwnd, ListboxData* d) {
    FreeAllItems(d);
    d->hOffset = d->visibleWidth = d->maxItemWidth = d->count = d->top = 0;
    d->current = -1;
    ChainPool(d);
    LbUpdateScrollBars(hwnd, d, TRUE);
    LbInvalidateAll(hwnd);
}

// ---- Selection ----

LRESULT SetCurSel(HWND hwnd, ListboxData* d, int index) {
    // An index out of range selects the first item instead of failing.
    if (index < 0 || index >= d->count) index = 0;
    if (d->count == 0) {
        if (LbIsMulti(hwnd)) return LB_ERR_ARG;
        int i = 0;
        for (ListboxItem* item = d->first; item; item = item->next, ++i)
            if (item->flags & LBIF_SELECTED) {
                item->flags &= ~LBIF_SELECTED;
                LbInvalidateItem(hwnd, d, i);
                return i;
            }
        return -1;
    }
    const int old = d->current;
    // Puts the new item at the top, unless less than a page would follow. With 20 items and 6
    // rows, index 10 gives top 10, while index 17 gives top 14.
    if (index != old) {
        if (LbIsGrid(hwnd)) d->top = 0;
        else d->top = d->count - index >= d->visibleCount ? index : std::max(d->count - d->visibleCount, 0);
        d->current = index;
        LbUpdateScrollBars(hwnd, d, FALSE);
    }
    // In a multi-selection list only current moves: LbSelectItem would toggle the item's mark
    // there.
    if (!LbIsMulti(hwnd)) LbSelectItem(hwnd, d, index);
    LbInvalidateAll(hwnd);
    return old;
}

// A multi-selection list answers with its current item, whether that is selected or not. A
// single-selection list looks for the marked item and returns LB_ERR_ARG when there is none.
LRESULT GetCurSel(HWND hwnd, const ListboxData* d) {
    if (LbIsMulti(hwnd)) return d->current;
    int i = 0;
    for (const ListboxItem* item = d->first; item; item = item->next, ++i)
        if (item->flags & LBIF_SELECTED) return i;
    return LB_ERR_ARG;
}

// Works as GetCurSel, but gives the item's tag; an item without one (tag 0) reports its index
// instead.
LRESULT GetSelTag(HWND hwnd, const ListboxData* d) {
    if (LbIsMulti(hwnd)) return d->current;
    int i = 0;
    for (const ListboxItem* item = d->first; item; item = item->next, ++i)
        if (item->flags & LBIF_SELECTED) return item->tag > 0 ? item->tag : i;
    return LB_ERR_ARG;
}

// In a single-selection list the walk takes the mark off an item with another tag and puts it on
// one with this tag. Neither current nor top moves, and a multi-selection list is only repainted.
LRESULT SelectTag(HWND hwnd, ListboxData* d, int tag) {
    if (tag < 0) tag = 0;
    if (!LbIsMulti(hwnd)) {
        for (ListboxItem* item = d->first; item; item = item->next) {
            if (item->flags & LBIF_SELECTED) {
                if (item->tag == tag) break;
                item->flags &= ~LBIF_SELECTED;
            } else if (item->tag == tag) {
                item->flags |= LBIF_SELECTED;
            }
        }
    }
    LbInvalidateAll(hwnd);
    return d->current;
}

// For multi-selection lists only. how is -1 to toggle, 0 to clear, and anything else to select.
LRESULT SetSel(HWND hwnd, ListboxData* d, int how, int index) {
    ListboxItem* item = LbItemAt(d, index);
    if (!LbIsMulti(hwnd) || !item) return LB_ERR_ARG;
    if (how == -1) item->flags ^= LBIF_SELECTED;
    else if (how == 0) item->flags &= ~LBIF_SELECTED;
    else item->flags |= LBIF_SELECTED;
    LbInvalidateItem(hwnd, d, index);
    return 0;
}

// Stores the indexes of selected items in list order, or just counts them all when out is null.
// With items 1, 4 and 7 selected and room for 2, it stores 1 and 4 and returns 2.
LRESULT GetSelItems(const ListboxData* d, int maximum, int* out) {
    maximum = std::max(maximum, 0);  // a negative room holds nothing
    int stored = 0, i = 0;
    for (const ListboxItem* item = d->first; item; item = item->next, ++i) {
        if (!(item->flags & LBIF_SELECTED)) continue;
        if (out) {
            // Tested before the store, so a room of 0 writes nothing.
            if (stored >= maximum) return maximum;
            out[stored] = i;
        }
        ++stored;
    }
    return stored;
}

// Keeps the last page full where it can: 20 items and 6 visible rows limit top to 0 through 14.
LRESULT SetTopIndex(HWND hwnd, ListboxData* d, int index) {
    const int top = std::clamp(index, 0, std::max(d->count - d->visibleCount, 0));
    if (top != d->top) {
        d->top = top;
        // The current item follows the view, but a list without one (-1) does not gain one by
        // scrolling.
        if (d->current >= 0) ClampCurrentToView(d);
        LbUpdateScrollBars(hwnd, d, FALSE);
        LbInvalidateAll(hwnd);
    }
    return 0;
}

// ---- Texts and item data ----

LRESULT GetText(HWND hwnd, const ListboxData* d, int index, char* buffer) {
    const ListboxItem* item = LbItemAt(d, index);
    if (!item || !buffer) return LB_ERR_ARG;
    // The size of the buffer is not known here; it must hold the text and its terminator, one byte
    // more than LB_GETTEXTLEN reports.
    std::memcpy(buffer, item->text, std::strlen(item->text) + 1);
    // The language list's owner shows the chosen text in that language's
    // font; set straight in the record, so no font-change message follows.
    if ((hwnd->Style & LBS_LANGFONT) && hwnd->Parent) hwnd->Parent->Font = LbLangFont(item->tag);
    return 0;
}

// Replaces item's text with a copy of text: a text that fits goes over the
// old one, a longer one gets a new string before the old one goes, so a
// failure leaves the item as it was. The chain may be out of order after it.
bool ReplaceText(ListboxData* d, ListboxItem* item, const char* text, bool reuse) {
    // Cleared even if the allocation below fails; that only makes the next sorted insertion walk
    // the list.
    d->chainSorted = false;
    const size_t len = std::strlen(text);
    // Fit is judged by the length of the present text, not by the room it was allocated with:
    // after "abcdef" became "ab", "abcd" takes a new string. An empty old text is never written
    // over.
    if (reuse && len <= std::strlen(item->text) && item->text[0]) {
        std::memcpy(item->text, text, len + 1);
        return true;
    }
    char* copy = len <= INT_MAX - 1 ? g_listboxTextAlloc(static_cast<int>(len)) : nullptr;
    if (!copy) return false;
    if (len) std::memcpy(copy, text, len + 1);
    FreeFixStr(item->text);
    item->text = copy;
    return true;
}

// The same styles as in TextOfParam: lists whose items are described by a ListboxItemInfo.
bool HasItemData(HWND hwnd) { return (hwnd->Style & (LBS_CHECKBOX | LBS_USEICON)) != 0; }

// Fills in flags and image only; info->text is left as the caller had it.
LRESULT GetItemData(HWND hwnd, const ListboxData* d, int index, ListboxItemInfo* info) {
    const ListboxItem* item = LbItemAt(d, index);
    if (!HasItemData(hwnd) || !item || !info) return LB_ERR_ARG;
    info->flags = (item->flags & LBIF_MARK_CHECKED) ? LBIF_CHECKED
                  : (item->flags & LBIF_MARK_PARTLY) ? LBIF_PARTCHECKED
                                                     : 0;
    if (item->flags & LBIF_IS_BITMAP) info->flags |= LBIF_BITMAP;
    info->image = item->image;
    return 0;
}

// A null or empty text in info keeps the item's present text, while check mark and image are
// replaced.
LRESULT SetItemData(HWND hwnd, ListboxData* d, int index, const ListboxItemInfo* info) {
    ListboxItem* item = LbItemAt(d, index);
    if (!HasItemData(hwnd) || !item || !info) return LB_ERR_ARG;
    // The text first: a failed allocation leaves the whole item unchanged.
    if (info->text && info->text[0] && !ReplaceText(d, item, info->text, true)) return LB_ERR_SPACE;
    item->flags &= ~LBIF_MARK_BITS;
    if (info->flags & LBIF_CHECKED) item->flags |= LBIF_MARK_CHECKED;
    if (info->flags & LBIF_PARTCHECKED) item->flags |= LBIF_MARK_PARTLY;
    if (info->flags & LBIF_BITMAP) item->flags |= LBIF_IS_BITMAP;
    item->image = (hwnd->Style & LBS_USEICON) ? info->image : nullptr;
    LbInvalidateItem(hwnd, d, index);
    return 0;
}

// Always takes a new string, even for a shorter text, so pointers to the old one are no longer
// valid after success.
LRESULT SetItemText(HWND hwnd, ListboxData* d, int index, const char* text) {
    ListboxItem* item = LbItemAt(d, index);
    if (!item || !text || !ReplaceText(d, item, text, false)) return LB_ERR_ARG;
    LbInvalidateItem(hwnd, d, index);
    return 0;
}

// Reads the mark when set is null, otherwise sets it. Both ways use 1 for checked and 2 for partly
// checked; setting any other value clears the mark.
LRESULT CheckMark(HWND hwnd, ListboxData* d, int index, const LPARAM* set) {
    ListboxItem* item = LbItemAt(d, index);
    if (!(hwnd->Style & LBS_CHECKBOX) || !item) return LB_ERR_ARG;
    if (!set) {
        if (item->flags & LBIF_MARK_CHECKED) return 1;
        return (item->flags & LBIF_MARK_PARTLY) ? 2 : 0;
    }
    item->flags &= ~LBIF_MARK_BITS;
    if (*set == 1) item->flags |= LBIF_MARK_CHECKED;
    else if (*set == 2) item->flags |= LBIF_MARK_PARTLY;
    LbInvalidateItem(hwnd, d, index);
    return 0;
}

// Returns the height in use, which may exceed the one asked for: 10 with a font of 16 gives 16.
LRESULT SetItemHeight(HWND hwnd, ListboxData* d, int height) {
    if (height != d->itemHeight) {
        d->itemHeight = SaneHeight(std::max(height, RowFontSize(hwnd)));
        RecalcVisible(hwnd, d);
        LbUpdateScrollBars(hwnd, d, FALSE);
        LbInvalidateAll(hwnd);
    }
    return d->itemHeight;
}

// The rectangle is in client coordinates and is not clipped to the view: index 2 with top 5 and
// rows of 16 lies at -48 to -32.
LRESULT GetItemRect(HWND hwnd, const ListboxData* d, int index, Rect* rc) {
    if (d->count == 0 || index > d->count || index < 0 || !rc) return LB_ERR_ARG;
    Rect client;
    GetClientRect(hwnd, &client);
    *rc = {client.left, (index - d->top) * d->itemHeight, client.right, (index - d->top + 1) * d->itemHeight};
    return 0;
}

// ---- Life ----

LRESULT Create(HWND hwnd) {
    // Zeroed memory is the valid empty state for the rest: no items, no position table, top 0.
    auto* d = static_cast<ListboxData*>(std::calloc(1, sizeof(ListboxData)));
    if (!d) return -1;
    d->poolStart = static_cast<ListboxItem*>(std::calloc(LB_POOL_SIZE, sizeof(ListboxItem)));
    if (!d->poolStart) {
        std::free(d);
        return -1;
    }
    d->poolSize = LB_POOL_SIZE;
    d->poolEnd = d->poolStart + LB_POOL_SIZE;
    d->chainSorted = true;
    // Needs poolStart and poolSize, so it comes after both are set.
    ChainPool(d);
    d->compare = std::strncmp;
    d->itemHeight = SaneHeight(RowFontSize(hwnd) + 2);
    d->current = -1;
    // Policy 0 keeps the bars and disables one that is not needed; policy 1 hides it.
    d->scrollPolicy = (hwnd->Style & LBS_SBALWAYS) ? 0 : 1;
    // Stored only when the structure is complete, since the message handlers divide by itemHeight.
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d);
    LbUpdateScrollBars(hwnd, d, FALSE);
    return DefaultControlProc(hwnd, MSG_CREATE, 0, 0);
}

void Destroy(HWND hwnd) {
    ListboxData* d = LbData(hwnd);
    if (!d) return;
    // The items go first: telling pool from heap records needs poolStart and poolEnd, and the
    // chain may run through the pool itself.
    FreeAllItems(d);
    std::free(d->order);
    std::free(d->poolStart);
    std::free(d);
    // Later messages find no data and go to the default procedure.
    hwnd->AddData2 = 0;
}

// The record messages; 0 when the message is not one of them.
int RecordMessage(HWND hwnd, ListboxData* d, int message, WPARAM wParam, LPARAM lParam, LRESULT* r) {
    // wParam is an index for most messages, but the action for LB_SETSEL, the room for
    // LB_GETSELITEMS and the tag for LB_SELECTTAG.
    const int index = static_cast<int>(wParam);
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_ADDALLITEM:
    case LB_ADDALTSTRING: *r = AddItem(hwnd, d, message, wParam, lParam); break;
    case LB_DELETESTRING: *r = DeleteItem(hwnd, d, index); break;
    case LB_RESETCONTENT: ResetContent(hwnd, d); *r = 0; break;
    case LB_SETSEL: *r = SetSel(hwnd, d, index, static_cast<int>(lParam)); break;
    case LB_SETCURSEL:
    case LB_SETCARETINDEX: *r = SetCurSel(hwnd, d, index); break;
    case LB_GETSEL: {
        const ListboxItem* item = LbItemAt(d, index);
        *r = item ? (item->flags & LBIF_SELECTED ? 1 : 0) : LB_ERR_ARG;
        break;
    }
    case LB_GETCURSEL: *r = GetCurSel(hwnd, d); break;
    case LB_GETTEXT: *r = GetText(hwnd, d, index, reinterpret_cast<char*>(lParam)); break;
    case LB_GETTEXTLEN: {
        const ListboxItem* item = LbItemAt(d, index);
        *r = item ? static_cast<LRESULT>(std::strlen(item->text)) : LB_ERR_ARG;
        break;
    }
    case LB_GETCOUNT: *r = d->count; break;
    case LB_GETTOPINDEX: *r = d->top; break;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        *r = LbFindString(d, index, reinterpret_cast<const char*>(lParam), message == LB_FINDSTRINGEXACT);
        break;
    case LB_GETSELCOUNT: *r = GetSelItems(d, 0, nullptr); break;
    case LB_GETSELITEMS: *r = GetSelItems(d, index, reinterpret_cast<int*>(lParam)); break;
    case LB_SETTOPINDEX: *r = SetTopIndex(hwnd, d, index); break;
    case LB_GETITEMRECT: *r = GetItemRect(hwnd, d, index, reinterpret_cast<Rect*>(lParam)); break;
    case LB_GETITEMDATA: *r = GetItemData(hwnd, d, index, reinterpret_cast<ListboxItemInfo*>(lParam)); break;
    case LB_SETITEMDATA:
        *r = SetItemData(hwnd, d, index, reinterpret_cast<const ListboxItemInfo*>(lParam));
        break;
    case LB_GETCARETINDEX: *r = d->current; break;
    // Only the low 16 bits of lParam count as the height.
    case LB_SETITEMHEIGHT: *r = SetItemHeight(hwnd, d, static_cast<int>(lParam & 0xFFFF)); break;
    case LB_GETITEMHEIGHT: *r = d->itemHeight; break;
    case LB_SETTEXT: *r = SetItemText(hwnd, d, index, reinterpret_cast<const char*>(lParam)); break;
    case LB_GETCHECKMARK: *r = CheckMark(hwnd, d, index, nullptr); break;
    case LB_SETCHECKMARK: *r = CheckMark(hwnd, d, index, &lParam); break;
    case LB_GETITEMADDDATA: {
        const ListboxItem* item = LbItemAt(d, index);
        *r = item ? static_cast<LRESULT>(item->addData) : LB_ERR_ARG;
        break;
    }
    case LB_SETITEMADDDATA: {
        ListboxItem* item = LbItemAt(d, index);
        // Keeps the low 32 bits of lParam.
        if (item) item->addData = static_cast<uint32_t>(lParam);
        *r = item ? 0 : LB_ERR_ARG;
        break;
    }
    case LB_SETSTRCMPFUNC:
        // The function can change only while the list is empty: items already placed by another
        // ordering would mislead the binary search in SortedPosition.
        if (d->count != 0 || !lParam) {
            *r = LB_ERR_ARG;
        } else {
            d->compare = reinterpret_cast<LbStrCmpFunc>(lParam);
            *r = 0;
        }
        break;
    case LB_GETSELTAG: *r = GetSelTag(hwnd, d); break;
    case LB_SELECTTAG: *r = SelectTag(hwnd, d, index); break;
    default: return 0;
    }
    return 1;
}

int WindowMessage(HWND hwnd, ListboxData* d, int message, LPARAM lParam, LRESULT* r) {
    switch (message) {
    // Takes the row count and width from the rectangle in the message, before the default
    // procedure has dealt with it.
    case MSG_CLIENTSIZECHANGING:
        if (const auto* rc = reinterpret_cast<const Rect*>(lParam)) {
            d->visibleCount = (rc->bottom - rc->top) / d->itemHeight;
            d->visibleWidth = rc->right - rc->left;
        }
        return 0;  // on to the default procedure
    case MSG_FONTCHANGED:
        // A larger font raises the rows; a smaller one leaves their height as it is.
        if (d->itemHeight < RowFontSize(hwnd)) d->itemHeight = RowFontSize(hwnd);
        RecalcVisible(hwnd, d);
        LbUpdateScrollBars(hwnd, d, TRUE);
        LbInvalidateAll(hwnd);
        *r = 0;
        return 1;
    // As every list: the arrows along it move its current item as soon as
    // it has the focus (a grid's run both ways); Tab, Enter, Esc and the
    // arrows across it are the form's.
    case MSG_GETDLGCODE: *r = LbIsGrid(hwnd) ? kListDlgCode | DLGC_WANTLEFTRIGHT : kListDlgCode; return 1;
    // The window has no text of its own; texts belong to the items and go through the LB_
    // messages.
    case MSG_GETTEXTLENGTH:
    case MSG_GETTEXT:
    case MSG_SETTEXT: *r = -1; return 1;
    default: return 0;
    }
}

// Each group of messages is offered in turn to the records, the window part and the view, and the
// first that handles it supplies the result. What none of them takes goes to the default
// procedure.
LRESULT ListboxProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) return Create(hwnd);
    ListboxData* d = LbData(hwnd);
    // Covers messages that arrive before Create has stored its data or after Destroy has cleared
    // it.
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    if (message == MSG_DESTROY) {
        Destroy(hwnd);
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    LRESULT r = 0;
    if (RecordMessage(hwnd, d, message, wParam, lParam, &r)) return r;
    if (WindowMessage(hwnd, d, message, lParam, &r)) return r;
    if (LbViewMessage(hwnd, message, wParam, lParam, &r)) return r;
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

}  // namespace

// ---- Shared operations ----

ListboxItem* LbItemAt(const ListboxData* d, int index) {
    // Looks the item up in the position table without a walk; -1, the value for no current item,
    // gives null.
    return index < 0 || index >= d->count ? nullptr : d->order[index];
}

// Changes the selection mark only; current and repainting are left to the caller. Multi-selection
// toggles the item and returns its index. Single selection moves the mark and returns where it
// was: from item 2 to item 5 returns 2. With nothing marked before, it returns current.
int LbSelectItem(HWND hwnd, ListboxData* d, int index) {
    ListboxItem* target = LbItemAt(d, index);
    if (!target) {
        std::fputs("ASSERT failed: return value of lstGetItem in lstSelectItem.\n", stderr);
        return d->current;
    }
    if (LbIsMulti(hwnd)) {
        target->flags ^= LBIF_SELECTED;
        return index;
    }
    int i = 0;
    for (ListboxItem* item = d->first; item; item = item->next, ++i) {
        if (!(item->flags & LBIF_SELECTED)) continue;
        if (item == target) return i;
        item->flags &= ~LBIF_SELECTED;
        target->flags |= LBIF_SELECTED;
        return i;
    }
    target->flags |= LBIF_SELECTED;
    return d->current;
}

// Searches from start to the end without wrapping round; a start out of range begins at the first
// item. Upper and lower case differ.
int LbFindString(const ListboxData* d, int start, const char* text, bool exact) {
    if (!text || !text[0]) return LB_ERR_ARG;
    if (start < 0 || start >= d->count) start = 0;
    const size_t len = std::strlen(text);
    int i = start;
    for (const ListboxItem* item = LbItemAt(d, start); item; item = item->next, ++i) {
        if (exact && std::strlen(item->text) != len) continue;
        if (std::strcmp(item->text, text) == 0) return i;
    }
    return LB_ERR_ARG;
}

// Parents hear of events only if the list was given LBS_NOTIFY.
void LbNotify(HWND hwnd, int code) {
    if (hwnd->Style & LBS_NOTIFY) NotifyParentEx(hwnd, hwnd->ID, code, 0);
}

void LbInvalidateItem(HWND hwnd, const ListboxData* d, int row) {
    // Row top + visibleCount is still let through: visibleCount holds whole rows, and part of one
    // more may show at the bottom, such as 4 pixels when 100 are divided into rows of 16.
    if (row < d->top || row > d->top + d->visibleCount) return;
    Rect rc;
    GetClientRect(hwnd, &rc);
    rc.top = (row - d->top) * d->itemHeight;
    rc.bottom = rc.top + d->itemHeight;
    InvalidateRect(hwnd, &rc, TRUE);
}

// For changes that shift all later rows: repaints from row to the bottom of the client area, or
// everything when row is at or above the top.
void LbInvalidateFrom(HWND hwnd, const ListboxData* d, int row) {
    if (row > d->top + d->visibleCount) return;
    if (row <= d->top) {
        LbInvalidateAll(hwnd);
        return;
    }
    Rect rc;
    GetClientRect(hwnd, &rc);
    rc.top = (row - d->top) * d->itemHeight;
    InvalidateRect(hwnd, &rc, TRUE);
}

void LbInvalidateAll(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

namespace {

// One bar by the count it shows against the room it has: a bar that is
// needed gets range, page and position; one that is not goes back to 0 and
// is disabled (bars always kept) or hidden.
void UpdateBar(HWND hwnd, int bar, bool needed, int maxPos, int page, int pos, int policy, BOOL redraw) {
    if (needed) {
        ScrollInfo info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = maxPos;
        // nPage is unsigned, so a negative page would turn into a huge one.
        info.nPage = static_cast<uint32_t>(std::max(page, 0));
        info.nPos = pos;
        SetScrollInfo(hwnd, bar, &info, redraw);
        EnableScrollBar(hwnd, bar, TRUE);
        if (policy == 0) EnableScrollBar(hwnd, bar, TRUE);
        else ShowScrollBar(hwnd, bar, TRUE);
    } else {
        SetScrollPos(hwnd, bar, 0);
        if (policy == 0) EnableScrollBar(hwnd, bar, FALSE);
        else ShowScrollBar(hwnd, bar, FALSE);
    }
}

}  // namespace

// Call it after count, top, the visible sizes or the widest item have changed. For 20 items and 6
// visible rows the vertical bar gets range 0 to 19 and page 6.
void LbUpdateScrollBars(HWND hwnd, const ListboxData* d, BOOL redraw) {
    // The vertical bar first: showing it narrows the client area, and the
    // horizontal bar is judged against the width that is left.
    UpdateBar(hwnd, SB_VERT, d->count > d->visibleCount, d->count - 1, d->visibleCount, d->top,
              d->scrollPolicy, redraw);
    UpdateBar(hwnd, SB_HORZ, d->visibleWidth < d->maxItemWidth, d->maxItemWidth, d->visibleWidth, d->hOffset,
              d->scrollPolicy, redraw);
}

// A checked item loses its mark; an unchecked or partly checked one becomes checked. Repainting is
// left to the caller.
void LbToggleMark(HWND hwnd, ListboxData* d, ListboxItem* item) {
    const bool checked = (item->flags & LBIF_MARK_BITS) == LBIF_MARK_CHECKED;
    item->flags &= ~LBIF_MARK_BITS;
    // Sent after the bits are cleared, so a parent that asks for the mark in its handler gets the
    // new state.
    if (checked) LbNotify(hwnd, LBN_SELCANCEL);
    else item->flags |= LBIF_MARK_CHECKED;
    (void)d;
}

// Returns 1 on success and 0 on failure. The picture is checked first, so without it the class is
// not registered at all.
int RegisterListboxControl() {
    g_listboxCheckmark = GetStockBitmap("checkmark", -1, -1);
    // A picture that did not load (or one configured as "none") is empty.
    if (!g_listboxCheckmark || !g_listboxCheckmark->bits) return 0;
    ControlClassDesc desc{};
    desc.name = "listbox";
    desc.cursor = GetSystemCursor(0);
    // The colour is read once, so WinElementColors has to be filled in before this call.
    desc.bkColor = WinElementColors[WEC_3DBOX_LIGHT];
    desc.proc = ListboxProc;
    // AddNewControlClass reports success as 0, the reverse of this function's result.
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
