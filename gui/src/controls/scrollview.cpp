// The "scrollview" control: a vertical list of application-drawn items of
// their own heights on a scrolled area, with a highlighted current item
// that the keys move.
//
// No locks: the control's data runs on its thread.
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "config.h"
#include "control.h"
#include "controls/control_classes.h"
#include "gdi.h"
#include "output_state.h"
#include "text.h"
#include "window.h"

namespace {

// Applied on all four sides, so a client 200 wide leaves a view of 190.
constexpr int kMargin = 5;
constexpr int kDefaultItemHeight = 16;
constexpr int kWecControlDef = 28;
constexpr int kKeyHome = 102;
constexpr int kKeyEnd = 107;

ScrollViewData* DataOf(HWND hwnd) { return reinterpret_cast<ScrollViewData*>(GetWindowAdditionalData2(hwnd)); }
// The casts between the two item types, here and through &item->base, need base to stay at the
// very start of ScrollViewItem.
ScrollViewItem* AsItem(ItemListItem* item) { return reinterpret_cast<ScrollViewItem*>(item); }
const ScrollViewItem* AsItem(const ItemListItem* item) { return reinterpret_cast<const ScrollViewItem*>(item); }

// Sums the heights of the items before this one, in content coordinates; a negative height counts
// as 0. With heights 16, 0 and 20 the third item is at 16. An item that is not in the list, or
// null, gives -1.
int ItemYPos(const ItemList* list, const ItemListItem* item) {
    int y = 0;
    for (const ItemListItem* e = itemlist_get_next_item(list, nullptr); e; e = itemlist_get_next_item(list, e)) {
        if (e == item) return y;
        y += std::max(AsItem(e)->height, 0);
    }
    return -1;
}

int GetRect(HWND hwnd, ItemListItem* item, Rect* rc, BOOL windowCoords) {
    ScrollViewData* data = DataOf(hwnd);
    if (!item || !rc || !data) return -1;
    const ScrolledData& sd = data->scrdata;
    int top = ItemYPos(&data->ilist, item);
    if (top < 0) return -1;
    int left = 0;
    // Content coordinates become window coordinates: top 48 with contY 30 and a top margin of 5
    // gives 23. The width is that of the content, so the rectangle can reach beyond the view.
    if (windowCoords) {
        top = top - sd.contY + sd.topMargin;
        left = left - sd.contX + sd.leftMargin;
    }
    *rc = {left, top, left + sd.contWidth, top + std::max(AsItem(item)->height, 0)};
    return 1;
}

// Takes the list alone and steps back to the record that contains it, so it must be given a list
// embedded in a ScrollViewData. The x coordinate is ignored, and on a miss *item becomes null.
int HitTest(ItemList* list, int, int y, ItemListItem** item, int* top) {
    // The list is the second member of the view's record.
    auto* data = reinterpret_cast<ScrollViewData*>(reinterpret_cast<char*>(list) - offsetof(ScrollViewData, ilist));
    ScrollViewItem* hit = nullptr;
    const int r = scrollview_is_in_item(data, y, &hit, top);
    if (item) *item = hit ? &hit->base : nullptr;
    return r;
}

// Leaves the margins out, since moving the content changes nothing there.
void InvalidateVisible(HWND hwnd, const ScrolledData& sd, BOOL erase) {
    const Rect rc = {sd.leftMargin, sd.topMargin, sd.leftMargin + sd.visWidth, sd.topMargin + sd.visHeight};
    InvalidateRect(hwnd, &rc, erase);
}

void FreeItems(ScrollViewData* data) {
    ItemList* list = &data->ilist;
    // Asks for the first item afresh on each turn, as the one just freed can't lead to the next.
    // Each item is unlinked before its memory goes.
    while (ItemListItem* item = itemlist_get_next_item(list, nullptr)) {
        itemlist_del_item(list, item);
        std::free(item);
    }
}

// Items with no height can't be seen, so the highlight must not land on them.
bool SkippedByKeys(ItemListItem* item) { return AsItem(item)->height <= 0 || (item->flags & ITEM_INERT); }

// The key's target (steps 1 and 2 of the navigation): wrapping for Up and
// Down, then past items without room and inert items, without wrapping.
ItemListItem* KeyTarget(ItemList* list, int key) {
    ItemListItem* cur = list->current;
    ItemListItem* t = nullptr;
    bool forward = true;
    switch (key) {
    // With no current item, cur is null and the search starts at the first item; past the last
    // item it wraps to the first.
    case KEY_DOWN: t = itemlist_get_next_item(list, cur); if (!t) t = itemlist_get_next_item(list, nullptr); break;
    case KEY_UP:
        // Without a current item, or above the first one, Up goes to the last item. Skipping then
        // continues upwards and ends in null if it runs off the top, which makes the key do
        // nothing.
        t = cur ? itemlist_get_prev_item(list, cur) : nullptr;
        if (!t) t = itemlist_get_prev_item(list, nullptr);
        forward = false;
        break;
    case kKeyHome: t = itemlist_get_next_item(list, nullptr); break;
    case kKeyEnd: t = itemlist_get_prev_item(list, nullptr); forward = false; break;
    default: return nullptr;
    }
    while (t && SkippedByKeys(t)) t = forward ? itemlist_get_next_item(list, t) : itemlist_get_prev_item(list, t);
    return t;
}

void KeyDown(HWND hwnd, ScrollViewData* data, int key) {
    ItemList* list = &data->ilist;
    ItemListItem* target = KeyTarget(list, key);
    if (!target) return;
    ItemListItem* cur = list->current;
    if (target != cur) {
        const int id = GetDlgCtrlID(hwnd);
        // The leave notice goes out while the old item is still current, and the change notice
        // once the new one is. With no current item yet, the leave notice carries 0.
        NotifyParentEx(hwnd, id, SVN_LEAVEITEM, reinterpret_cast<DWORD_PTR>(cur));
        itemlist_hilight_item(list, target);
        NotifyParentEx(hwnd, id, SVN_HILIGHTCHANGE, reinterpret_cast<DWORD_PTR>(target));
    }
    // Runs even if the target is already current, so Home or End brings back an item that was
    // scrolled out of view.
    itemlist_make_item_visible(list, &data->scrdata, target);
}

void Paint(HWND hwnd, ScrollViewData* data) {
    HDC hdc = BeginPaint(hwnd);
    const int font = GetCurDispDev() == GetMainDispDev() ? 3 : 6;
    // With no font in that slot, the device context keeps the one it has.
    if (g_SysLogFont[font]) SelectFont(hdc, g_SysLogFont[font]);
    scrollview_draw(hwnd, hdc, data);
    EndPaint(hwnd, hdc);
}

// The record comes from calloc and is released with free on MSG_DESTROY. A result of -1 makes the
// control answer MSG_CREATE with -1.
int OnCreate(HWND hwnd) {
    auto* data = static_cast<ScrollViewData*>(std::calloc(1, sizeof(ScrollViewData)));
    if (!data) return -1;
    scrollview_init(hwnd, data);
    if (GetWindowStyle(hwnd) & SVS_AUTOSORT) data->ilist.flags |= ITEMLIST_SORTED;
    return 0;
}

// wParam may point to a place for the new item; it is written on failure too, with null. The
// answer is the item's index, or -1.
LRESULT AddItemMessage(HWND hwnd, ScrollViewData* data, WPARAM wParam, LPARAM lParam) {
    const auto* info = reinterpret_cast<const ScrollViewItemInfo*>(lParam);
    int index = -1;
    ScrollViewItem* item = info ? scrollview_add_item(hwnd, data, nullptr, info, &index) : nullptr;
    if (wParam) *reinterpret_cast<ScrollViewItem**>(wParam) = item;
    return item ? index : -1;
}

}  // namespace

int scrollview_init(HWND hwnd, ScrollViewData* data) {
    if (!data) return -1;
    // While the slot is empty, ScrollViewCtrlProc hands messages to DefaultControlProc, so nothing
    // can use the half-built record.
    SetWindowAdditionalData2(hwnd, 0);
    ShowScrollBar(hwnd, SB_HORZ, FALSE);
    ShowScrollBar(hwnd, SB_VERT, FALSE);
    ScrolledData* sd = &data->scrdata;
    // Sizes of 0 make it measure the client area, which is why the bars are hidden first.
    scrolled_init(hwnd, sd, 0, 0);
    scrolled_init_margins(sd, kMargin, kMargin, kMargin, kMargin);
    // scrolled_init took the whole client as the view, so both margins come off each axis here.
    // The page steps and content size are then set again, because they were derived from the
    // larger view.
    sd->visWidth = static_cast<uint16_t>(std::max(sd->visWidth - 2 * kMargin, 0));
    sd->visHeight = static_cast<uint16_t>(std::max(sd->visHeight - 2 * kMargin, 0));
    sd->hPage = sd->visWidth;
    sd->vPage = sd->visHeight;
    scrolled_init_contsize(hwnd, sd);
    sd->moveContent = scrollview_set_svlist;
    itemlist_init(&data->ilist, hwnd);
    data->ilist.defItemHeight = kDefaultItemHeight;
    data->ilist.getRect = GetRect;
    data->ilist.hitTest = HitTest;
    // The record becomes reachable through the window here, once the list, its callbacks and the
    // geometry are in place.
    SetWindowAdditionalData2(hwnd, reinterpret_cast<DWORD_PTR>(data));
    scrolled_set_hscrollinfo(hwnd, sd);
    scrolled_set_vscrollinfo(hwnd, sd);
    return 0;
}

// Frees the items but not the record itself, which remains the caller's to release.
void scrollview_destroy(ScrollViewData* data) {
    if (data) FreeItems(data);
}

ScrollViewItem* scrollview_add_item(HWND hwnd, ScrollViewData* data, ScrollViewItem* after,
                                    const ScrollViewItemInfo* info, int* index) {
    return scrollview_add_item_ex(hwnd, data, after, nullptr, info, index);
}

ScrollViewItem* scrollview_add_item_ex(HWND hwnd, ScrollViewData* data, ScrollViewItem* after,
                                       ScrollViewItem* before, const ScrollViewItemInfo* info, int* index) {
    if (!data || !info) return nullptr;
    auto* item = static_cast<ScrollViewItem*>(std::calloc(1, sizeof(ScrollViewItem)));
    if (!item) return nullptr;
    // A height of 0 or less in info means the list's default, so an item can't be added hidden;
    // scrollview_set_item_height can hide it later with 0.
    item->height = info->height > 0 ? info->height : data->ilist.defItemHeight;
    item->base.addData = info->addData;
    if (itemlist_add_item(&data->ilist, &item->base, after ? &after->base : nullptr,
                          before ? &before->base : nullptr, info->index, index) < 0) {
        // A refused item is still owned here and is freed; once accepted, it belongs to the list
        // until deletion or FreeItems.
        std::free(item);
        return nullptr;
    }
    itemlist_adjust_items_height(hwnd, &data->ilist, &data->scrdata, item->height);
    return item;
}

int scrollview_del_item(HWND hwnd, ScrollViewData* data, int index, ScrollViewItem* item) {
    if (!data) return -1;
    // The index counts just when no item is passed. Either way the item must be found in this list
    // before it is freed.
    if (!item) item = AsItem(itemlist_getitem_byindex(&data->ilist, index));
    if (!item || itemlist_get_item_index(&data->ilist, &item->base) < 0) return -1;
    // Read before the item is freed, since the total height is reduced by it afterwards.
    const int height = std::max(item->height, 0);
    itemlist_del_item(&data->ilist, &item->base);
    std::free(item);
    itemlist_adjust_items_height(hwnd, &data->ilist, &data->scrdata, -height);
    return 0;
}

int scrollview_set_item_height(HWND hwnd, ScrollViewItem* item, int height) {
    ScrollViewData* data = DataOf(hwnd);
    if (!data || !item || height < 0 || height == item->height) return -1;
    const int old = item->height;
    item->height = height;
    // The list is told the difference, not the new height: going from 16 to 40 passes 24, and
    // hiding the item again passes -40.
    itemlist_adjust_items_height(hwnd, &data->ilist, &data->scrdata, height - std::max(old, 0));
    return old;
}

int scrollview_get_item_ypos(const ScrollViewData* data, const ScrollViewItem* item) {
    return item ? ItemYPos(&data->ilist, &item->base) : -1;
}

// y is a content coordinate, and an item covers its top edge but not its bottom one. With heights
// 16, 0 and 20, y 16 gives index 2 and top 16: an item without height is never hit but still
// counts. A miss leaves *item and *top unchanged.
int scrollview_is_in_item(const ScrollViewData* data, int y, ScrollViewItem** item, int* top) {
    if (y < 0) return -1;
    int n = 0, pos = 0;
    const ItemList* list = &data->ilist;
    for (ItemListItem* e = itemlist_get_next_item(list, nullptr); e; e = itemlist_get_next_item(list, e), ++n) {
        const int h = std::max(AsItem(e)->height, 0);
        if (y < pos + h) {
            if (item) *item = AsItem(e);
            if (top) *top = pos;
            return n;
        }
        pos += h;
    }
    return -1;
}

int scrollview_get_item_index(HWND hwnd, const ScrollViewItem* item) {
    ScrollViewData* data = DataOf(hwnd);
    return data && item ? itemlist_get_item_index(&data->ilist, &item->base) : -1;
}

DWORD_PTR scrollview_get_item_adddata(const ScrollViewItem* item) { return item ? item->base.addData : 0; }

int scrollview_is_item_hilight(HWND hwnd, const ScrollViewItem* item) {
    ScrollViewData* data = DataOf(hwnd);
    return data && item && data->ilist.current == &item->base ? 1 : 0;
}

int scrollview_is_item_selected(const ScrollViewItem* item) {
    return item && (item->base.flags & ITEM_SELECTED) ? 1 : 0;
}

int scrollview_reset_content(HWND hwnd, ScrollViewData* data) {
    if (!data) return -1;
    FreeItems(data);
    // FreeItems makes no height adjustments, so the total is cleared by hand.
    data->ilist.totalHeight = 0;
    ScrolledData* sd = &data->scrdata;
    if (sd->barMode != SCROLLED_BAR_ALWAYS) {
        ShowScrollBar(hwnd, SB_HORZ, FALSE);
        ShowScrollBar(hwnd, SB_VERT, FALSE);
    }
    // Shrinks the content to the view and returns the origin to 0; the calls after it pass that on
    // to the callback and the bars, which this function does not do itself.
    scrolled_init_contsize(hwnd, sd);
    scrolled_set_visible(hwnd, sd);
    scrolled_set_hscrollinfo(hwnd, sd);
    scrolled_set_vscrollinfo(hwnd, sd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

void scrollview_draw(HWND hwnd, HDC hdc, ScrollViewData* data) {
    const ScrolledData& sd = data->scrdata;
    const ItemList* list = &data->ilist;
    const Rect visible = {sd.leftMargin, sd.topMargin, sd.leftMargin + sd.visWidth, sd.topMargin + sd.visHeight};
    ClipRectIntersect(hdc, &visible);
    Rect rc;
    rc.left = sd.leftMargin - sd.contX;
    rc.right = rc.left + sd.contWidth;
    int top = sd.topMargin - sd.contY;
    for (ItemListItem* e = itemlist_get_next_item(list, nullptr); e; e = itemlist_get_next_item(list, e)) {
        const int h = AsItem(e)->height;
        rc.top = top;
        rc.bottom = top + std::max(h, 0);
        // Moves on before the tests below, so items above the view still push later ones down.
        top = rc.bottom;
        if (rc.bottom < visible.top) continue;
        // Items run from top to bottom, so once one starts below the view the rest can't show.
        if (rc.top > visible.bottom) break;
        if (list->draw && h > 0) list->draw(hwnd, e, hdc, &rc);
    }
}

// The moveContent callback of this control. A changed view repaints the whole window, margins
// included, with erasing, even for a frozen list; a plain move repaints just the view without
// erasing, and not at all while frozen.
void scrollview_set_svlist(HWND hwnd, ScrolledData* sd, BOOL visibleChanged) {
    if (visibleChanged == 1) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    ScrollViewData* data = DataOf(hwnd);
    if (data && (data->ilist.flags & ITEMLIST_FROZEN)) return;
    InvalidateVisible(hwnd, *sd, FALSE);
}

LRESULT ScrollViewCtrlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (OnCreate(hwnd) < 0) return -1;
        return DefaultScrolledProc(hwnd, message, wParam, lParam);
    }
    ScrollViewData* data = DataOf(hwnd);
    if (!data) return DefaultControlProc(hwnd, message, wParam, lParam);
    switch (message) {
    case MSG_DESTROY:
        scrollview_destroy(data);
        // The slot is cleared before the record is freed, so later messages find no data and go to
        // DefaultControlProc.
        SetWindowAdditionalData2(hwnd, 0);
        std::free(data);
        return DefaultControlProc(hwnd, message, wParam, lParam);
    case MSG_GETDLGCODE: return 1;
    // The key goes on to DefaultItemViewProc after the highlight has moved.
    case MSG_KEYDOWN: KeyDown(hwnd, data, static_cast<int>(wParam)); break;
    case MSG_PAINT: Paint(hwnd, data); return 0;
    case SVM_ADDITEM: return AddItemMessage(hwnd, data, wParam, lParam);
    // The operation's own result: a failed delete or an unchanged height
    // answers -1 rather than passing for success.
    case SVM_DELITEM:
        return scrollview_del_item(hwnd, data, static_cast<int>(wParam), reinterpret_cast<ScrollViewItem*>(lParam));
    case SVM_RESETCONTENT: scrollview_reset_content(hwnd, data); return 0;
    case SVM_SETITEMHEIGHT:
        return scrollview_set_item_height(
            hwnd, AsItem(itemlist_getitem_byindex(&data->ilist, static_cast<int>(wParam))), static_cast<int>(lParam));
    default: break;
    }
    return DefaultItemViewProc(hwnd, message, wParam, lParam, &data->scrdata, &data->ilist);
}

int RegisterScrollViewControl() {
    ControlClassDesc desc{};
    desc.name = "scrollview";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[kWecControlDef];
    desc.proc = ScrollViewCtrlProc;
    // AddNewControlClass reports success as 0; this function turns that into 1, and any other
    // result into 0.
    return AddNewControlClass(&desc) == 0 ? 1 : 0;
}
