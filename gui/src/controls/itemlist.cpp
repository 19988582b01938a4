// Item lists: the items of the scroll view and the list view on a ring in
// display order, the selected ones also on a selection ring, and
// DefaultItemViewProc, the base procedure of the item views.
//
// No locks: a list belongs to one control and runs on its thread.
#include <algorithm>
#include <cstdlib>

#include "control.h"
#include "gdi.h"
#include "window.h"

namespace {

// The list embeds its own ring head, a sentinel that is never a real item. An empty list is the
// head linked to itself, so linking and unlinking need no null tests, and a walk ends on reaching
// the head.
ItemListItem* Head(ItemList* list) { return &list->items; }
const ItemListItem* Head(const ItemList* list) { return &list->items; }

// With at as the head, this appends. at->prev must be read before it is overwritten by the last
// line.
void LinkBefore(ItemListItem* item, ItemListItem* at) {
    item->next = at;
    item->prev = at->prev;
    at->prev->next = item;
    at->prev = item;
}

// The links are nulled, so a loop that removes items has to fetch the next one first.
void Unlink(ItemListItem* item) {
    item->prev->next = item->next;
    item->next->prev = item->prev;
    item->next = item->prev = nullptr;
}

// ITEM_SELECTED and membership of the selection ring change together here and in Unmark. The flag
// test keeps an item from being linked twice, and new entries go to the tail, so the ring is in
// order of marking. Setting the flag elsewhere would leave null links for Unmark to follow.
void Mark(ItemList* list, ItemListItem* item) {
    if (item->flags & ITEM_SELECTED) return;
    item->flags |= ITEM_SELECTED;
    ItemListItem* head = &list->selection;
    item->selNext = head;
    item->selPrev = head->selPrev;
    head->selPrev->selNext = item;
    head->selPrev = item;
}

void Unmark(ItemListItem* item) {
    if (!(item->flags & ITEM_SELECTED)) return;
    item->flags &= ~ITEM_SELECTED;
    item->selPrev->selNext = item->selNext;
    item->selNext->selPrev = item->selPrev;
    item->selNext = item->selPrev = nullptr;
}

// ---- The cursor: the last position looked up ----
// Each change of the ring below keeps the cursor's position true or drops
// the cursor; a lookup then starts from the head or the tail.

void DropCursor(const ItemList* list) {
    list->cursor = nullptr;
    list->cursorIndex = 0;
}

// Lookups call this through a const list too, so even a read moves the cursor.
void SetCursor(const ItemList* list, ItemListItem* item, int index) {
    list->cursor = item;
    list->cursorIndex = index;
}

// Before item leaves the ring (count not yet lowered).
void CursorBeforeUnlink(ItemList* list, ItemListItem* item) {
    // The neighbour links tell on which side of the cursor the item stands, so this has to run
    // before Unlink clears them. With the cursor at 4 of 10 items, removing that item leaves the
    // cursor at 4 on its successor; removing the item at 3 lowers it to 3; removing the one at 5
    // changes nothing.
    ItemListItem* c = list->cursor;
    if (!c) return;
    if (item == c) {
        // The next item takes the position; at the end the previous one holds it.
        if (c->next != Head(list)) SetCursor(list, c->next, list->cursorIndex);
        else if (c->prev != Head(list)) SetCursor(list, c->prev, list->cursorIndex - 1);
        else DropCursor(list);
    } else if (item->next == c || list->cursorIndex == list->count - 1) {
        --list->cursorIndex;  // the item stood before the cursor
    } else if (item->prev != c && list->cursorIndex != 0) {
        DropCursor(list);  // before or after it: not known without a walk
    }
}

// After item was linked before at; exact: position is where it now stands.
void CursorAfterLink(ItemList* list, ItemListItem* item, ItemListItem* at, bool exact, int position) {
    ItemListItem* c = list->cursor;
    if (!c || at == Head(list) || item->prev == c) return;  // linked after the cursor
    // An item linked at or before the cursor's position pushes the cursor up by one: with the
    // cursor at 3, a new item at 3 moves it to 4, while one at 5 leaves it alone.
    if (at == c || (exact && position <= list->cursorIndex)) ++list->cursorIndex;
    else if (!exact) DropCursor(list);
}

// Where a new item goes (the item it is linked before) and the position
// reported for it; *exact false when that position is the count before
// adding rather than where the item stands.
ItemListItem* Placement(ItemList* list, ItemListItem* item, ItemListItem* after, ItemListItem* before, int index,
                        int* position, bool* exact) {
    *exact = true;
    // A sorted list ignores after, before and index. The walk stops at the first item that the new
    // one precedes, so an item equal to existing ones goes behind them.
    if ((list->flags & ITEMLIST_SORTED) && list->compare) {
        int n = 0;
        ItemListItem* e = list->items.next;
        for (; e != Head(list); e = e->next, ++n)
            if (list->compare(item, e) < 0) break;
        *position = n;
        return e;
    }
    *position = list->count;
    if (after || before) {
        *exact = false;
        return after ? after->next : before;
    }
    // An index outside the list appends. That includes index equal to count, and any index on an
    // empty list.
    if (index < 0 || index >= list->count) return Head(list);
    *position = index;
    // This lookup leaves the cursor on the item found, so CursorAfterLink then sees at == c and
    // raises the cursor: inserting at 2 leaves it on the same item, now at 3.
    return itemlist_getitem_byindex(list, index);
}

void InvalidateVisible(HWND hwnd, const ScrolledData* sd, BOOL erase) {
    const Rect rc = {sd->leftMargin, sd->topMargin, sd->leftMargin + sd->visWidth, sd->topMargin + sd->visHeight};
    InvalidateRect(hwnd, &rc, erase);
}

ScrolledData* ScrolledOf(HWND hwnd) { return reinterpret_cast<ScrolledData*>(GetWindowAdditionalData2(hwnd)); }

}  // namespace

// The reset must come first, since it would wipe the self-links that make both rings empty.
void itemlist_init(ItemList* list, HWND owner) {
    *list = ItemList{};
    list->items.next = list->items.prev = &list->items;
    list->selection.selNext = list->selection.selPrev = &list->selection;
    list->owner = owner;
}

int itemlist_add_item(ItemList* list, ItemListItem* item, ItemListItem* after, ItemListItem* before, int index,
                      int* position) {
    item->flags = 0;
    item->selNext = item->selPrev = nullptr;
    // init runs before the item is linked, so when it fails the list is unchanged and the item
    // belongs to no ring. The flags are cleared earlier, so init starts from an unmarked item.
    if (list->init && list->init(list->owner, item) < 0) return -1;
    int pos = 0;
    bool exact = true;
    ItemListItem* at = Placement(list, item, after, before, index, &pos, &exact);
    LinkBefore(item, at);
    CursorAfterLink(list, item, at, exact, pos);
    ++list->count;
    if (position) *position = pos;
    return 0;
}

// destroy is called while the item is still linked, and the item's links and flags are used after
// it returns. The callback may release what the item refers to, but not the item itself.
// totalHeight is not touched here.
int itemlist_del_item(ItemList* list, ItemListItem* item) {
    if (list->destroy) list->destroy(list->owner, item);
    CursorBeforeUnlink(list, item);
    Unlink(item);
    --list->count;
    if (list->current == item) list->current = nullptr;
    Unmark(item);
    return 0;
}

// before must be another item of the same list, or null to move to the end. The selection links,
// flags and list->current are left alone, so a moved item stays marked and current.
int itemlist_move_item(ItemList* list, ItemListItem* item, ItemListItem* before) {
    CursorBeforeUnlink(list, item);
    Unlink(item);
    --list->count;
    ItemListItem* at = before ? before : Head(list);
    LinkBefore(item, at);
    CursorAfterLink(list, item, at, false, 0);
    ++list->count;
    return 0;
}

// While the list is frozen only the sum is kept up to date; the thaw in itemlist_freeze passes it
// on to the scroll view.
void itemlist_adjust_items_height(HWND hwnd, ItemList* list, ScrolledData* sd, int delta) {
    list->totalHeight += delta;
    if (list->flags & ITEMLIST_FROZEN) return;
    scrolled_set_cont_height(hwnd, sd, list->totalHeight + 1);
    InvalidateVisible(hwnd, sd, FALSE);
}

ItemListItem* itemlist_getitem_byindex(const ItemList* list, int index) {
    if (index < 0 || index >= list->count) return nullptr;
    // From the nearest of the first item, the last and the cursor.
    ItemListItem* e = list->items.next;
    int at = 0;
    // With 10 items and the cursor at 6, index 8 is reached from the tail in one step, as the
    // cursor is two away. Index 5 is four from the tail but one from the cursor, so the walk
    // starts at the cursor.
    if (list->count - 1 - index < index) {
        e = list->items.prev;
        at = list->count - 1;
    }
    if (list->cursor && std::abs(list->cursorIndex - index) < std::abs(at - index)) {
        e = list->cursor;
        at = list->cursorIndex;
    }
    for (; at < index; ++at) e = e->next;
    for (; at > index; --at) e = e->prev;
    // Remembering the result makes a loop over rising or falling indexes cost one step per lookup.
    SetCursor(list, e, index);
    return e;
}

// item is only compared, never read, so a pointer that is not in this list simply gives -1 after a
// full pass.
int itemlist_get_item_index(const ItemList* list, const ItemListItem* item) {
    if (!item || list->count <= 0) return -1;
    // Two walks that between them pass every position once, outward from
    // the cursor (forward from it, backward from the one before it), else
    // from both ends towards the middle.
    const int mid = list->cursor ? list->cursorIndex : (list->count + 1) / 2;
    ItemListItem* f = list->cursor ? list->cursor : list->items.next;
    int fi = list->cursor ? list->cursorIndex : 0;
    const int fEnd = list->cursor ? list->count - 1 : mid - 1;
    ItemListItem* b = list->cursor ? list->cursor->prev : list->items.prev;
    int bi = list->cursor ? mid - 1 : list->count - 1;
    const int bEnd = list->cursor ? 0 : mid;
    // The walks take turns, so an item near a starting point is found quickly whichever side it is
    // on. The bounds are positions, which keeps the head from being compared as an item.
    while (fi <= fEnd || bi >= bEnd) {
        if (fi <= fEnd) {
            if (f == item) {
                SetCursor(list, f, fi);
                return fi;
            }
            f = f->next;
            ++fi;
        }
        if (bi >= bEnd) {
            if (b == item) {
                SetCursor(list, b, bi);
                return bi;
            }
            b = b->prev;
            --bi;
        }
    }
    return -1;
}

// Null asks for the first item and null comes back after the last, so a walk can begin and end
// with null.
ItemListItem* itemlist_get_next_item(const ItemList* list, const ItemListItem* item) {
    ItemListItem* next = item ? item->next : list->items.next;
    return next == Head(list) ? nullptr : next;
}

ItemListItem* itemlist_get_prev_item(const ItemList* list, const ItemListItem* item) {
    ItemListItem* prev = item ? item->prev : list->items.prev;
    return prev == Head(list) ? nullptr : prev;
}

void itemlist_hilight_item(ItemList* list, ItemListItem* item) {
    if (!item) return;
    ItemListItem* old = list->current;
    list->current = item;
    Mark(list, item);
    // Both refreshes come after current has changed. old may be null, which the refresh ignores.
    itemlist_refresh_item(list, old);
    itemlist_refresh_item(list, item);
}

DWORD_PTR itemlist_get_item_adddata(const ItemListItem* item) { return item ? item->addData : 0; }

DWORD_PTR itemlist_set_item_adddata(ItemListItem* item, DWORD_PTR data) {
    if (!item) return 0;
    const DWORD_PTR old = item->addData;
    item->addData = data;
    return old;
}

// Freezing is a flag and not a count, so one thaw ends any number of freezes, including one set
// before itemlist_sort_items.
void itemlist_freeze(HWND hwnd, ItemList* list, int freeze) {
    if (freeze) {
        list->flags |= ITEMLIST_FROZEN;
        return;
    }
    list->flags &= ~ITEMLIST_FROZEN;
    ScrolledData* sd = ScrolledOf(hwnd);
    // Without scroll data there is no view to update, but the flag is already cleared.
    if (!sd) return;
    scrolled_set_cont_height(hwnd, sd, list->totalHeight);
    InvalidateVisible(hwnd, sd, FALSE);
}

int itemlist_sort_items(ItemList* list, ITEMCMP compare, int form) {
    if (!compare || (form != 0 && form != 1)) return -1;
    auto less = [&](ItemListItem* a, ItemListItem* b) {
        // Form 1 calls compare with the list as an extra first argument, so the function passed
        // must really have the ITEMCMP_EX signature.
        return form == 0 ? compare(a, b) < 0 : reinterpret_cast<ITEMCMP_EX>(reinterpret_cast<void (*)()>(compare))(list, a, b) < 0;
    };
    itemlist_freeze(list->owner, list, 1);
    // Insertion: each item moves before the first earlier one it precedes,
    // so equal items keep their order.
    for (ItemListItem* p = list->items.next; p != Head(list);) {
        // Taken before the move, which relinks p. Everything ahead of p is already in order: 3, 1,
        // 2 becomes 1, 3, 2 and then 1, 2, 3. The time grows with the square of the count.
        ItemListItem* next = p->next;
        for (ItemListItem* q = list->items.next; q != p; q = q->next) {
            if (less(p, q)) {
                itemlist_move_item(list, p, q);
                break;
            }
        }
        p = next;
    }
    itemlist_freeze(list->owner, list, 0);
    return 0;
}

// getRect is asked with TRUE for window coordinates, as InvalidateRect needs, and a negative
// result means there is nothing to repaint.
void itemlist_refresh_item(ItemList* list, ItemListItem* item) {
    if (!item || (list->flags & ITEMLIST_FROZEN) || !list->getRect) return;
    Rect rc{};
    if (list->getRect(list->owner, item, &rc, TRUE) < 0) return;
    InvalidateRect(list->owner, &rc, TRUE);
}

void itemlist_refresh_item_ex(ItemList* list, ItemListItem* item, const Rect* rc) {
    if (!item || !rc || (list->flags & ITEMLIST_FROZEN) || !list->getRect) return;
    Rect itemRc{};
    if (list->getRect(list->owner, item, &itemRc, TRUE) < 0) return;
    // rc is relative to the item's top left corner. For an item at (10,40)-(110,60), rc
    // (90,5)-(130,15) becomes (100,45)-(140,55) and is clipped to (100,45)-(110,55).
    Rect r = {rc->left + itemRc.left, rc->top + itemRc.top, rc->right + itemRc.left, rc->bottom + itemRc.top};
    r = {std::max(r.left, itemRc.left), std::max(r.top, itemRc.top), std::min(r.right, itemRc.right),
         std::min(r.bottom, itemRc.bottom)};
    if (r.left < r.right && r.top < r.bottom) InvalidateRect(list->owner, &r, TRUE);
}

// This draws at once instead of invalidating, and does so even while the list is frozen. The DC is
// fetched after the last early return, so it is always released.
void itemlist_redraw_item(ItemList* list, ItemListItem* item) {
    if (!item || !list->getRect || !list->draw) return;
    Rect rc{};
    if (list->getRect(list->owner, item, &rc, TRUE) < 0) return;
    HDC hdc = GetClientDC(list->owner);
    list->draw(list->owner, item, hdc, &rc);
    ReleaseDC(hdc);
}

void itemlist_make_item_visible(ItemList* list, ScrolledData* sd, ItemListItem* item) {
    if (!item || !list->getRect) return;
    Rect rc{};
    // FALSE asks for content coordinates, to be compared with contX and contY.
    const int r = list->getRect(list->owner, item, &rc, FALSE);
    if (r < 0) return;
    const int x = r == 1 ? -1 : (rc.left < sd->contX ? rc.left : rc.right);
    // The edge that lies outside is the one to show. With contY at 100, an item from 80 to 100
    // gives 80, its top; one from 300 to 320 gives 320, its bottom.
    const int y = rc.top < sd->contY ? rc.top : rc.bottom;
    scrolled_make_pos_visible(list->owner, sd, x, y);
}

ITEMDRAW itemlist_set_itemdraw(ItemList* list, ITEMDRAW draw) {
    const ITEMDRAW old = list->draw;
    list->draw = draw;
    return old;
}

// All five callbacks are replaced, with null where ops has null; compare is kept.
void itemlist_set_itemops(ItemList* list, const ItemListItemOps* ops) {
    if (!ops) return;
    list->init = ops->init;
    list->destroy = ops->destroy;
    list->draw = ops->draw;
    list->getRect = ops->getRect;
    list->hitTest = ops->hitTest;
}

namespace {

// Unmark takes the first entry off the selection ring until the head points to itself. This ends
// only because each entry carries ITEM_SELECTED; Unmark would leave an unflagged one in place.
void ClearHilight(ItemList* list) {
    ItemListItem* old = list->current;
    list->current = nullptr;
    while (list->selection.selNext != &list->selection) Unmark(list->selection.selNext);
    itemlist_refresh_item(list, old);
}

void Click(HWND hwnd, LPARAM lParam, ScrolledData* sd, ItemList* list) {
    // The halves are signed 16-bit values: 0xFFFB is -5, which the bounds test then rejects, and
    // not 65531.
    int x = static_cast<int16_t>(lParam & 0xFFFF);
    int y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    if (x < sd->leftMargin || x >= sd->leftMargin + sd->visWidth || y < sd->topMargin ||
        y >= sd->topMargin + sd->visHeight)
        return;
    x -= sd->leftMargin;
    y -= sd->topMargin;
    // hitTest expects content coordinates, so the margins come off first and the scroll position
    // is applied after.
    scrolled_visible_to_content(sd, &x, &y);
    ItemListItem* item = nullptr;
    const int id = GetDlgCtrlID(hwnd);
    if (list->hitTest(list, x, y, &item, nullptr) < 0) {
        ClearHilight(list);
        NotifyParentEx(hwnd, id, SVN_HILIGHTCHANGE, reinterpret_cast<DWORD_PTR>(item));
        return;
    }
    // The click is reported before the highlight moves, so the parent's handler still finds the
    // old current item. The style silences only this notification, not SVN_HILIGHTCHANGE.
    if (!(GetWindowStyle(hwnd) & SVS_NOCLICKNOTIFY))
        NotifyParentEx(hwnd, id, SVN_ITEMCLICK, reinterpret_cast<DWORD_PTR>(item));
    // Inert items and the item already current report the click but change nothing.
    if (item && item != list->current && !(item->flags & ITEM_INERT)) {
        itemlist_hilight_item(list, item);
        itemlist_make_item_visible(list, sd, item);
        NotifyParentEx(hwnd, id, SVN_HILIGHTCHANGE, reinterpret_cast<DWORD_PTR>(item));
    }
}

// The item that lParam names, else the one at position wParam.
ItemListItem* Named(ItemList* list, WPARAM wParam, LPARAM lParam) {
    // A nonzero lParam is used as it stands, so it must point to an item of this list. Otherwise
    // an index out of range gives null.
    if (lParam) return reinterpret_cast<ItemListItem*>(lParam);
    return itemlist_getitem_byindex(list, static_cast<int>(wParam));
}

template <typename Op>
LRESULT Swap(Op& slot, LPARAM lParam) {
    const Op old = slot;
    slot = reinterpret_cast<Op>(lParam);
    return reinterpret_cast<LRESULT>(old);
}

}  // namespace

LRESULT DefaultItemViewProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, ScrolledData* sd,
                            ItemList* list) {
    const int index = static_cast<int>(wParam);
    switch (message) {
    case MSG_LBUTTONDOWN:
    case MSG_RBUTTONDOWN:
        // The click is handled first, then the break passes the message on to DefaultScrolledProc
        // as well.
        if (list->hitTest) Click(hwnd, lParam, sd, list);
        break;
    case MSG_FREEZECTRL: itemlist_freeze(hwnd, list, static_cast<int>(wParam)); return 0;
    case SVM_SETDRAWOP: return Swap(list->draw, lParam);
    case SVM_SETITEMCALLBACKS:
        // Unlike itemlist_set_itemops, this leaves getRect and hitTest as they are.
        if (const auto* cb = reinterpret_cast<const ItemListCallbacks*>(lParam)) {
            list->init = cb->init;
            list->destroy = cb->destroy;
            list->draw = cb->draw;
        }
        return 0;
    case SVM_GETHILIGHT: return list->current ? itemlist_get_item_index(list, list->current) : -1;
    case SVM_MARKITEM:
        if (ItemListItem* item = itemlist_getitem_byindex(list, index)) lParam ? Mark(list, item) : Unmark(item);
        return 0;
    case SVM_ENSUREVISIBLE: itemlist_make_item_visible(list, sd, Named(list, wParam, lParam)); return 0;
    case SVM_MARKANDSHOW: {
        ItemListItem* item = Named(list, wParam, lParam);
        if (!item) return -1;
        Mark(list, item);
        itemlist_make_item_visible(list, sd, item);
        return 0;
    }
    case SVM_SETHILIGHT:
        if (ItemListItem* item = itemlist_getitem_byindex(list, index)) {
            itemlist_hilight_item(list, item);
            if (lParam) itemlist_make_item_visible(list, sd, item);
        }
        return 0;
    case SVM_SETINITOP: return Swap(list->init, lParam);
    case SVM_SETDESTROYOP: return Swap(list->destroy, lParam);
    // Items already in the list are not reordered. compare is consulted when an item is added, and
    // only if ITEMLIST_SORTED is set.
    case SVM_SETCOMPAREOP: return Swap(list->compare, lParam);
    case SVM_SORTBY:
        // The thaw inside the sort invalidates the visible area without erasing; this repaints the
        // whole window with its background. A null compare fails the sort and repaints nothing.
        if (itemlist_sort_items(list, reinterpret_cast<ITEMCMP>(lParam), 0) == 0) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case SVM_COUNTITEMS: return list->count;
    // A result of 0 means either no such item or data that is 0.
    case SVM_GETITEMDATA: return static_cast<LRESULT>(itemlist_get_item_adddata(Named(list, wParam, lParam)));
    case SVM_SETITEMDATA: itemlist_set_item_adddata(itemlist_getitem_byindex(list, index), lParam); return 0;
    case SVM_REPAINTITEM: itemlist_refresh_item(list, Named(list, wParam, lParam)); return 0;
    default: break;
    }
    return DefaultScrolledProc(hwnd, message, wParam, lParam);
}
